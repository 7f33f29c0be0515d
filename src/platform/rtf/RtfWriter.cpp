/*
 * Builds an RTF text in memory from paragraphs, styled runs and pictures. Calls append control
 * words and escaped characters to m_body, while the fonts and colours they use are collected in
 * lists. These tables stand at the start of an RTF text but are complete only at its end, so
 * header makes them at output time. picture moves the body so far into m_texts and its bytes into
 * m_pictures; eachPiece joins these again in order, for finish, finishBytes and writeTo alike.
 */
#include "platform/rtf/RtfWriter.h"

#include <QIODevice>
#include <QSizeF>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// A picture's bytes go out as hex in lines of 64 bytes, each line after a line end.
constexpr qsizetype kHexLine = 64;

constexpr std::array<std::array<char, 2>, 256> kHexPairs = [] {
    constexpr char digits[] = "0123456789abcdef";
    std::array<std::array<char, 2>, 256> pairs{};
    for (int b = 0; b < 256; ++b)
        pairs[b] = {digits[b >> 4], digits[b & 0xf]};
    return pairs;
}();

// Two digits a byte and one line end for each line begun: 65 bytes take 130 + 2 = 132. eachPiece
// sizes its buffer by this, so it must match what writeHex writes.
qsizetype hexSize(qsizetype bytes)
{
    return 2 * bytes + (bytes + kHexLine - 1) / kHexLine;
}

// Writes the hex lines of data, which starts on a line's first byte, to out (hexSize bytes).
void writeHex(QByteArrayView data, char *out)
{
    // Unsigned, so that a byte of 0x80 or more does not index the table below zero.
    const auto *in = reinterpret_cast<const unsigned char *>(data.data());
    const qsizetype n = data.size();
    for (qsizetype line = 0; line < n; line += kHexLine) {
        *out++ = '\n';
        const qsizetype end = std::min(n, line + kHexLine);
        for (qsizetype i = line; i < end; ++i) {
            std::memcpy(out, kHexPairs[in[i]].data(), 2);
            out += 2;
        }
    }
}

// Nothing ends the number here, so what the caller adds next must not be a digit.
void appendWord(QString &out, QLatin1StringView word, int value)
{
    out += word;
    out += QString::number(value);
}

} // namespace

RtfWriter::RtfWriter(const QString &defaultFamily)
{
    // The default family takes index 0, the font that \deff0 in the header names.
    m_fonts.append(defaultFamily);
    m_body.reserve(256);
}

int RtfWriter::fontIndex(const QString &family)
{
    qsizetype i = m_fonts.indexOf(family);
    if (i < 0) {
        i = m_fonts.size();
        m_fonts.append(family);
    }
    return int(i);
}

int RtfWriter::colorIndex(QRgb color)
{
    // Sets alpha to 255, so colours that differ only in alpha share one entry.
    color = qRgb(qRed(color), qGreen(color), qBlue(color));
    qsizetype i = m_colors.indexOf(color);
    if (i < 0) {
        i = m_colors.size();
        m_colors.append(color);
    }
    return int(i) + 1; // entry 0 is the automatic colour
}

void RtfWriter::beginParagraph(int align)
{
    static constexpr const char *kAlign[] = {"", "\\qc", "\\qr", "\\qj"};
    m_body += QLatin1StringView("\\pard");
    m_body += QLatin1StringView(kAlign[align & 3]);
    m_wordOpen = true;
}

void RtfWriter::endParagraph()
{
    m_body += QLatin1StringView("\\par\n");
    m_wordOpen = false;
}

void RtfWriter::pageGeometry(int paperWidth, int paperHeight, int left, int right, int top, int bottom)
{
    m_page.clear();
    appendWord(m_page, QLatin1StringView("\\paperw"), paperWidth);
    appendWord(m_page, QLatin1StringView("\\paperh"), paperHeight);
    appendWord(m_page, QLatin1StringView("\\margl"), left);
    appendWord(m_page, QLatin1StringView("\\margr"), right);
    appendWord(m_page, QLatin1StringView("\\margt"), top);
    appendWord(m_page, QLatin1StringView("\\margb"), bottom);
    m_page += u'\n';
}

void RtfWriter::text(QStringView text, const RtfRunStyle &style)
{
    QString escaped;
    // Escaped first, since a run of only dropped characters, such as U+FFFC, must leave the style
    // and the body as they are.
    appendEscaped(escaped, text);
    if (escaped.isEmpty())
        return; // nothing a reader would see: no style change either
    const qsizetype before = m_body.size();
    // The first run writes all six words; later runs write only what differs from the run before,
    // across paragraphs too, as \pard does not reset the character style.
    if (!m_haveCurrent || style.bold != m_current.bold)
        m_body += QLatin1StringView(style.bold ? "\\b" : "\\b0");
    if (!m_haveCurrent || style.italic != m_current.italic)
        m_body += QLatin1StringView(style.italic ? "\\i" : "\\i0");
    if (!m_haveCurrent || style.underline != m_current.underline)
        m_body += QLatin1StringView(style.underline ? "\\ul" : "\\ulnone");
    if (!m_haveCurrent || style.family != m_current.family)
        appendWord(m_body, QLatin1StringView("\\f"), fontIndex(style.family));
    if (!m_haveCurrent || style.halfPoints != m_current.halfPoints)
        appendWord(m_body, QLatin1StringView("\\fs"), style.halfPoints);
    if (!m_haveCurrent || style.color != m_current.color)
        appendWord(m_body, QLatin1StringView("\\cf"), colorIndex(style.color));
    m_current = style;
    m_haveCurrent = true;
    // Without the space, \b before "old" would read as \bold; with no word open, the space would
    // show as a blank in the text.
    if (m_body.size() != before || m_wordOpen)
        m_body += u' '; // ends the control word before the text
    m_wordOpen = false;
    m_body += escaped;
}

void RtfWriter::picture(const QByteArray &data, bool png, QSize pixels, QSizeF shown)
{
    m_body += QLatin1StringView(png ? "{\\pict\\pngblip" : "{\\pict\\jpegblip");
    appendWord(m_body, QLatin1StringView("\\picw"), pixels.width());
    appendWord(m_body, QLatin1StringView("\\pich"), pixels.height());
    // 15 twips to a pixel at 96 dots an inch: 100 pixels give 1500.
    appendWord(m_body, QLatin1StringView("\\picwgoal"), qRound(shown.width() * 15));
    appendWord(m_body, QLatin1StringView("\\pichgoal"), qRound(shown.height() * 15));
    // The picture's group stays open here: eachPiece puts the hex after this text, and the new
    // body starts with the brace that closes it. Both lists grow together, so entry i of one
    // belongs to entry i of the other.
    m_texts << m_body;
    m_pictures << data;
    m_body = QStringLiteral("\n}");
    m_wordOpen = false;
}

void RtfWriter::appendEscaped(QString &out, QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case '\\':
            out += QLatin1StringView("\\\\");
            continue;
        case '{':
            out += QLatin1StringView("\\{");
            continue;
        case '}':
            out += QLatin1StringView("\\}");
            continue;
        case '\t':
            out += QLatin1StringView("\\tab ");
            continue;
        case 0x2028:
            out += QLatin1StringView("\\line ");
            continue;
        case 0x00A0:
            out += QLatin1StringView("\\~");
            continue;
        case 0x00AD:
            out += QLatin1StringView("\\-");
            continue;
        case 0x2011:
            out += QLatin1StringView("\\_");
            continue;
        case 0xFFFC:
            continue; // an object's place holder carries no text
        default:
            break;
        }
        if (u < 0x20)
            continue;
        if (u < 0x80) {
            out += c;
            continue;
        }
        out += QLatin1StringView("\\u");
        out += QString::number(u > 0x7FFF ? int(u) - 0x10000 : int(u));
        out += u'?';
    }
}

QString RtfWriter::header() const
{
    QString out;
    out += QLatin1StringView("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl");
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        appendWord(out, QLatin1StringView("{\\f"), int(i));
        out += QLatin1StringView("\\fnil ");
        // A semicolon would end the name early; as \u59 it stays part of it.
        const QStringList parts = m_fonts.at(i).split(u';');
        for (qsizetype p = 0; p < parts.size(); ++p) {
            if (p > 0)
                out += QLatin1StringView("\\u59?");
            appendEscaped(out, parts.at(p));
        }
        out += QLatin1StringView(";}");
    }
    // The lone semicolon is the empty entry 0, which is why colorIndex counts from 1.
    out += QLatin1StringView("}\n{\\colortbl;");
    for (QRgb c : m_colors) {
        appendWord(out, QLatin1StringView("\\red"), qRed(c));
        appendWord(out, QLatin1StringView("\\green"), qGreen(c));
        appendWord(out, QLatin1StringView("\\blue"), qBlue(c));
        out += u';';
    }
    out += QLatin1StringView("}\n");
    out += m_page;
    out += QLatin1StringView("\\plain\n");
    return out;
}

QString RtfWriter::finish() const
{
    return QString::fromLatin1(finishBytes());
}

bool RtfWriter::eachPiece(const std::function<bool(QByteArrayView)> &put) const
{
    // Every character written is 7-bit, so Latin-1 is the text's bytes unchanged.
    if (!put(header().toLatin1()))
        return false;
    // A picture's hex is made a run of lines at a time in one buffer, never whole: a
    // document with pictures holds tens of megabytes of it.
    constexpr qsizetype kRun = 1024 * kHexLine;
    QByteArray hex;
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        if (!put(m_texts.at(i).toLatin1()))
            return false;
        const QByteArrayView data(m_pictures.at(i));
        // kRun is a whole number of hex lines, so each run starts on a line's first byte, as
        // writeHex needs.
        for (qsizetype at = 0; at < data.size(); at += kRun) {
            const QByteArrayView run = data.sliced(at, std::min(kRun, data.size() - at));
            hex.resize(hexSize(run.size()));
            writeHex(run, hex.data());
            if (!put(hex))
                return false;
        }
    }
    return put(m_body.toLatin1()) && put("}");
}

QByteArray RtfWriter::finishBytes() const
{
    // The 2048 leaves room for the header; a longer one only makes out grow.
    qsizetype size = m_body.size() + 1 + 2048;
    for (qsizetype i = 0; i < m_texts.size(); ++i)
        size += m_texts.at(i).size() + hexSize(m_pictures.at(i).size());
    QByteArray out;
    out.reserve(size);
    eachPiece([&out](QByteArrayView piece) {
        out += piece;
        return true;
    });
    return out;
}

// A short write counts as failure and stops the output; what was written before it is not taken
// back.
bool RtfWriter::writeTo(QIODevice &out) const
{
    return eachPiece([&out](QByteArrayView piece) { return out.write(piece.data(), piece.size()) == piece.size(); });
}
