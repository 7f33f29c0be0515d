#pragma once

#include "platform/rtf/RtfCodePage.h"
#include "platform/rtf/RtfKeyword.h"
#include "platform/rtf/RtfState.h"

#include <QByteArray>
#include <QStringView>
#include <QVarLengthArray>

#include <array>
#include <climits>

// What a picture group held once it closes.
struct RtfPicture
{
    enum Kind : quint8 { None, Png, Jpeg, Other };
    Kind kind = None;
    bool tooBig = false;
    bool highNibble = true;
    int goalWidth = 0; // twips, scale applied
    int goalHeight = 0;
    int scaleX = 100;
    int scaleY = 100;
    QByteArray data;
};

// A single-pass RTF reader that hands what it reads to a Sink:
//   static constexpr bool kStyled  - whether colour tables, font names and pictures matter
//   void text(QStringView, const RtfState &), void character(QChar, const RtfState &)
//   void paragraph(const RtfState &), void lineBreak(const RtfState &)
//   void picture(const RtfPicture &, const RtfState &) (only when kStyled)
//   void finish(const RtfState &)
// and may have bool enough() const, true once it needs no more of the input.
// It never allocates from a length written in the input: group nesting has a
// fixed depth (deeper groups are skipped), \bin lengths are clamped to the
// bytes that are there, and pictures and tables have a ceiling.
template <class Sink> class RtfParser
{
public:
    static constexpr int kMaxDepth = 128;
    static constexpr qsizetype kMaxPictureBytes = 16 * 1024 * 1024;
    static constexpr int kMaxFonts = 1024;
    static constexpr int kMaxColors = 1024;
    static constexpr int kMaxFontName = 256;

    // tables receives the font and colour tables as they are read.
    RtfParser(QStringView input, Sink &sink, RtfTables &tables) : m_in(input), m_sink(sink), m_tables(tables) {}

    // Reads the whole input and calls the sink's finish.
    void run()
    {
        const qsizetype end = m_in.size();
        while (m_pos < end && !m_done && !sinkHasEnough()) {
            const char16_t c = m_in[m_pos].unicode();
            if (c == '{') {
                ++m_pos;
                openGroup();
            } else if (c == '}') {
                ++m_pos;
                closeGroup();
            } else if (c == '\\') {
                controlSequence();
            } else if (c < 0x20 && c != '\t') {
                ++m_pos; // line ends and other control characters in the source are not text
            } else {
                const qsizetype start = m_pos;
                while (m_pos < end && !endsText(m_in[m_pos].unicode()))
                    ++m_pos;
                textRun(m_in.sliced(start, m_pos - start));
            }
        }
        flushBytes();
        m_sink.finish(m_state);
    }

private:
    // A sink that knows its answer before the end (it has a bool enough()) ends the reading.
    bool sinkHasEnough() const
    {
        if constexpr (requires(const Sink &s) { s.enough(); })
            return m_sink.enough();
        else
            return false;
    }

    // --- groups -----------------------------------------------------------
    void openGroup()
    {
        flushBytes();
        m_skip = 0;
        if (m_depth >= kMaxDepth) {
            skipGroup(); // too deep to follow: its content is dropped, with its closing brace
            if (m_pos < m_in.size())
                ++m_pos;
            return;
        }
        m_stack.append(m_state);
        ++m_depth;
        m_star = false;
    }

    void closeGroup()
    {
        flushBytes();
        m_skip = 0;
        m_star = false;
        if (m_depth == 0) {
            m_done = true; // a stray closing brace ends the document
            return;
        }
        const RtfState outer = m_stack.last();
        if (m_state.dest == RtfDestination::FontTable)
            commitFont();
        if (m_state.dest == RtfDestination::Picture && outer.dest != RtfDestination::Picture)
            finishPicture();
        m_state = outer;
        m_stack.removeLast();
        --m_depth;
        if (m_depth == 0)
            m_done = true;
    }

    // Sets the current group's destination; a skipped group is passed over at once.
    void setDestination(RtfDestination dest)
    {
        m_state.dest = dest;
        if (dest == RtfDestination::Skip)
            skipGroup();
    }

    // Moves to the brace that closes the current group, past nested groups,
    // escaped braces and \bin data, without reading anything.
    void skipGroup()
    {
        const qsizetype end = m_in.size();
        int level = 1;
        while (m_pos < end) {
            const char16_t c = m_in[m_pos].unicode();
            if (c == '{') {
                ++level;
                ++m_pos;
            } else if (c == '}') {
                if (--level == 0)
                    return; // the caller's loop closes the group
                ++m_pos;
            } else if (c == '\\') {
                ++m_pos;
                if (m_pos < end && isLetter(m_in[m_pos].unicode())) {
                    const QStringView name = readName();
                    bool hasParam = false;
                    const int param = readParam(&hasParam);
                    if (hasParam && param > 0 && name == u"bin")
                        m_pos += qMin<qsizetype>(param, end - m_pos);
                } else if (m_pos < end) {
                    ++m_pos;
                }
            } else {
                ++m_pos;
            }
        }
    }

    // True for the characters that end a run of literal text: a brace, a backslash, or a
    // control character other than the tab. One look-up in a table, as this runs on every
    // character of the text.
    static bool endsText(char16_t c)
    {
        static constexpr std::array<bool, 128> kEnds = [] {
            std::array<bool, 128> ends{};
            for (int i = 0; i < 0x20; ++i)
                ends[i] = i != '\t';
            ends['\\'] = ends['{'] = ends['}'] = true;
            return ends;
        }();
        return c < 128 && kEnds[c];
    }

    // --- control words and symbols -------------------------------------------
    static bool isLetter(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char16_t c) { return c >= '0' && c <= '9'; }

    QStringView readName()
    {
        const qsizetype start = m_pos;
        const qsizetype end = m_in.size();
        while (m_pos < end && isLetter(m_in[m_pos].unicode()))
            ++m_pos;
        return m_in.sliced(start, m_pos - start);
    }

    // Reads an optional signed decimal parameter, clamped to int, and the space that may end it.
    int readParam(bool *hasParam)
    {
        const qsizetype end = m_in.size();
        bool negative = false;
        if (m_pos + 1 < end && m_in[m_pos] == u'-' && isDigit(m_in[m_pos + 1].unicode())) {
            negative = true;
            ++m_pos;
        }
        long long value = 0;
        *hasParam = false;
        while (m_pos < end && isDigit(m_in[m_pos].unicode())) {
            *hasParam = true;
            if (value <= (long long)INT_MAX)
                value = value * 10 + (m_in[m_pos].unicode() - '0');
            ++m_pos;
        }
        if (m_pos < end && m_in[m_pos] == u' ')
            ++m_pos;
        if (negative)
            value = -value;
        return int(qBound<long long>(INT_MIN, value, (long long)INT_MAX));
    }

    static int hexValue(char16_t c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    void controlSequence()
    {
        const qsizetype end = m_in.size();
        ++m_pos; // the backslash
        if (m_pos >= end)
            return;
        const char16_t c = m_in[m_pos].unicode();
        if (isLetter(c)) {
            // The letters are packed as they are read: most words are looked up by that number alone.
            const qsizetype start = m_pos;
            quint64 packed = 0;
            while (m_pos < end && isLetter(m_in[m_pos].unicode())) {
                packed = packed << 8 | m_in[m_pos].unicode();
                ++m_pos;
            }
            const qsizetype letters = m_pos - start;
            bool hasParam = false;
            const int param = readParam(&hasParam);
            const bool star = m_star;
            m_star = false;
            const RtfKeyword kw =
                letters <= kShortKeywordLetters ? rtfShortKeyword(packed) : rtfKeyword(m_in.sliced(start, letters));
            if (m_skip > 0 && kw != RtfKeyword::Bin) {
                --m_skip; // a control word stands for one fallback character
                return;
            }
            controlWord(kw, hasParam, param, star);
            return;
        }
        ++m_pos;
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            while (digits < 2 && m_pos < end) {
                const int h = hexValue(m_in[m_pos].unicode());
                if (h < 0)
                    break;
                value = value * 16 + h;
                ++digits;
                ++m_pos;
            }
            if (m_skip > 0) {
                --m_skip;
                return;
            }
            if (digits == 2)
                byte(static_cast<unsigned char>(value));
            return;
        }
        if (c == '*') {
            m_star = true;
            return;
        }
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        switch (c) {
        case '\\':
        case '{':
        case '}':
            character(QChar(c));
            break;
        case '~':
            character(QChar(0x00A0));
            break;
        case '-':
            character(QChar(0x00AD));
            break;
        case '_':
            character(QChar(0x2011));
            break;
        case '\t':
            character(QChar(u'\t'));
            break;
        case '\n':
        case '\r':
            paragraph();
            break;
        default:
            break; // \: \| and symbols we do not use
        }
    }

    void controlWord(RtfKeyword kw, bool hasParam, int param, bool star)
    {
        using K = RtfKeyword;
        const bool on = !hasParam || param != 0;
        if (star && kw != K::ShpPict && kw != K::Ud) {
            setDestination(RtfDestination::Skip); // an optional destination we do not know
            return;
        }
        switch (m_state.dest) {
        case RtfDestination::FontTable:
            fontTableWord(kw, hasParam, param);
            return;
        case RtfDestination::ColorTable:
            colorTableWord(kw, param);
            return;
        case RtfDestination::Picture:
            pictureWord(kw, hasParam, param);
            return;
        default:
            break;
        }
        switch (kw) {
        case K::Unknown:
        case K::ShpPict:
        case K::Ud:
            break;
        case K::Ansi:
            m_codePage = RtfCodePage::Windows1252;
            break;
        case K::Mac:
            m_codePage = RtfCodePage::MacRoman;
            break;
        case K::Pc:
            m_codePage = 437;
            break;
        case K::Pca:
            m_codePage = 850;
            break;
        case K::AnsiCpg:
            if (hasParam && param > 0)
                m_codePage = param;
            break;
        case K::Deff:
            if (hasParam)
                m_tables.defaultFont = param;
            break;
        case K::U:
            if (hasParam)
                unicode(param);
            break;
        case K::Uc:
            m_state.uc = quint8(qBound(0, param, 16));
            break;
        case K::FontTable:
            setDestination(RtfDestination::FontTable);
            break;
        case K::ColorTable:
            setDestination(Sink::kStyled ? RtfDestination::ColorTable : RtfDestination::Skip);
            break;
        case K::Pict:
            m_picture = RtfPicture();
            setDestination(Sink::kStyled ? RtfDestination::Picture : RtfDestination::Skip);
            break;
        case K::SkipDestination:
            setDestination(RtfDestination::Skip);
            break;
        case K::Bin:
            skipBinary(param);
            break;
        case K::Plain:
            m_state.bold = m_state.italic = m_state.underline = false;
            m_state.font = -1;
            m_state.halfPoints = 24;
            m_state.color = 0;
            m_state.codePage = 0;
            break;
        case K::B:
            m_state.bold = on;
            break;
        case K::I:
            m_state.italic = on;
            break;
        case K::Ul:
            m_state.underline = on;
            break;
        case K::UlNone:
            m_state.underline = false;
            break;
        case K::F:
            if (hasParam) {
                flushBytes();
                m_state.font = param;
                const RtfFont *f = m_tables.font(param);
                m_state.codePage = f ? f->codePage : 0;
            }
            break;
        case K::Fs:
            m_state.halfPoints = (hasParam && param > 0) ? qMin(param, 3276) : 24;
            break;
        case K::Cf:
            m_state.color = qMax(0, param);
            break;
        case K::Pard:
            m_state.align = 0;
            break;
        case K::Ql:
            m_state.align = 0;
            break;
        case K::Qc:
            m_state.align = 1;
            break;
        case K::Qr:
            m_state.align = 2;
            break;
        case K::Qj:
            m_state.align = 3;
            break;
        case K::Par:
            paragraph();
            break;
        case K::Line:
            flushBytes();
            if (m_state.dest == RtfDestination::Text)
                m_sink.lineBreak(m_state);
            break;
        case K::Tab:
        case K::Cell:
            character(QChar(u'\t'));
            break;
        case K::EmDash:
            character(QChar(0x2014));
            break;
        case K::EnDash:
            character(QChar(0x2013));
            break;
        case K::EmSpace:
            character(QChar(0x2003));
            break;
        case K::EnSpace:
            character(QChar(0x2002));
            break;
        case K::QmSpace:
            character(QChar(0x2005));
            break;
        case K::Bullet:
            character(QChar(0x2022));
            break;
        case K::LQuote:
            character(QChar(0x2018));
            break;
        case K::RQuote:
            character(QChar(0x2019));
            break;
        case K::LDblQuote:
            character(QChar(0x201C));
            break;
        case K::RDblQuote:
            character(QChar(0x201D));
            break;
        case K::Zwj:
            character(QChar(0x200D));
            break;
        case K::Zwnj:
            character(QChar(0x200C));
            break;
        case K::Zwbo:
            character(QChar(0x200B));
            break;
        case K::LtrMark:
            character(QChar(0x200E));
            break;
        case K::RtlMark:
            character(QChar(0x200F));
            break;
        default:
            break; // table, colour and picture words outside their tables
        }
    }

    void unicode(int param)
    {
        const int value = param < 0 ? param + 65536 : param;
        if (value >= 0x20 && value <= 0xFFFF)
            character(QChar(char16_t(value)));
        else if (value == '\t')
            character(QChar(u'\t'));
        m_skip = m_state.uc;
    }

    void skipBinary(int length)
    {
        const qsizetype n = qMin<qsizetype>(qMax(0, length), m_in.size() - m_pos);
        if constexpr (Sink::kStyled) {
            if (m_state.dest == RtfDestination::Picture) {
                for (qsizetype i = 0; i < n && !m_picture.tooBig; ++i)
                    pictureByte(char(m_in[m_pos + i].unicode() & 0xFF));
            }
        }
        m_pos += n;
    }

    // --- font table -------------------------------------------------------------
    void fontTableWord(RtfKeyword kw, bool hasParam, int param)
    {
        switch (kw) {
        case RtfKeyword::F:
            commitFont();
            if (hasParam)
                m_font.number = param;
            break;
        case RtfKeyword::FCharset:
            if (const int cp = RtfCodePage::fromCharset(param); cp != 0 && !m_fontCpg)
                m_font.codePage = cp == m_codePage ? 0 : cp;
            break;
        case RtfKeyword::Cpg:
            m_font.codePage = param > 0 ? param : 0;
            m_fontCpg = true;
            break;
        case RtfKeyword::U:
            if (hasParam)
                unicode(param);
            break;
        case RtfKeyword::Uc:
            m_state.uc = quint8(qBound(0, param, 16));
            break;
        case RtfKeyword::SkipDestination:
        case RtfKeyword::Pict:
            setDestination(RtfDestination::Skip);
            break;
        default:
            break;
        }
    }

    void commitFont()
    {
        if (m_font.number >= 0 && m_tables.fonts.size() < kMaxFonts) {
            if constexpr (Sink::kStyled) {
                qsizetype n = m_font.name.size();
                while (n > 0 && m_font.name.at(n - 1).isSpace())
                    --n;
                m_font.name.truncate(n);
            }
            bool replaced = false;
            for (RtfFont &f : m_tables.fonts) {
                if (f.number == m_font.number) {
                    f = m_font;
                    replaced = true;
                }
            }
            if (!replaced)
                m_tables.fonts.append(m_font);
        }
        m_font = RtfFont();
        m_fontCpg = false;
    }

    // Literal text of a font entry: a semicolon ends the entry.
    void fontNameText(QStringView text)
    {
        for (QChar c : text) {
            if (c == u';')
                commitFont();
            else
                fontNameCharacter(c);
        }
    }

    // A character of a font name, however it was written (escaped ones never end the entry).
    void fontNameCharacter(QChar c)
    {
        if constexpr (Sink::kStyled) {
            if (m_font.name.size() < kMaxFontName && c.unicode() >= 0x20 && !(m_font.name.isEmpty() && c == u' '))
                m_font.name.append(c);
        }
    }

    // --- colour table -----------------------------------------------------------
    void colorTableWord(RtfKeyword kw, int param)
    {
        const int v = qBound(0, param, 255);
        switch (kw) {
        case RtfKeyword::Red:
            m_red = v;
            m_colorSet = true;
            break;
        case RtfKeyword::Green:
            m_green = v;
            m_colorSet = true;
            break;
        case RtfKeyword::Blue:
            m_blue = v;
            m_colorSet = true;
            break;
        case RtfKeyword::SkipDestination:
            setDestination(RtfDestination::Skip);
            break;
        default:
            break;
        }
    }

    void colorTableText(QStringView text)
    {
        for (QChar c : text) {
            if (c != u';')
                continue;
            if (m_tables.colors.size() < kMaxColors)
                m_tables.colors.append(m_colorSet ? qRgb(m_red, m_green, m_blue) : qRgba(0, 0, 0, 0));
            m_red = m_green = m_blue = 0;
            m_colorSet = false;
        }
    }

    // --- pictures ---------------------------------------------------------------
    void pictureWord(RtfKeyword kw, bool hasParam, int param)
    {
        switch (kw) {
        case RtfKeyword::PngBlip:
            m_picture.kind = RtfPicture::Png;
            break;
        case RtfKeyword::JpegBlip:
            m_picture.kind = RtfPicture::Jpeg;
            break;
        case RtfKeyword::OtherBlip:
            m_picture.kind = RtfPicture::Other;
            setDestination(RtfDestination::Skip); // a format we cannot show: pass its data over
            break;
        case RtfKeyword::PicWGoal:
            m_picture.goalWidth = qBound(0, param, 1 << 24);
            break;
        case RtfKeyword::PicHGoal:
            m_picture.goalHeight = qBound(0, param, 1 << 24);
            break;
        case RtfKeyword::PicScaleX:
            m_picture.scaleX = hasParam ? qBound(1, param, 10000) : 100;
            break;
        case RtfKeyword::PicScaleY:
            m_picture.scaleY = hasParam ? qBound(1, param, 10000) : 100;
            break;
        case RtfKeyword::Bin:
            skipBinary(param);
            break;
        case RtfKeyword::SkipDestination:
            setDestination(RtfDestination::Skip);
            break;
        default:
            break;
        }
    }

    void pictureByte(char b)
    {
        if (m_picture.data.size() >= kMaxPictureBytes) {
            m_picture.tooBig = true;
            return;
        }
        m_picture.data.append(b);
    }

    void pictureText(QStringView text)
    {
        if (m_picture.tooBig)
            return;
        for (QChar c : text) {
            const int h = hexValue(c.unicode());
            if (h < 0)
                continue;
            if (m_picture.highNibble) {
                m_nibble = h;
            } else {
                pictureByte(char((m_nibble << 4) | h));
                if (m_picture.tooBig)
                    return;
            }
            m_picture.highNibble = !m_picture.highNibble;
        }
    }

    void finishPicture()
    {
        if constexpr (Sink::kStyled) {
            if (!m_picture.tooBig && !m_picture.data.isEmpty()) {
                // The scaled size keeps the bound of the goal itself, so what the writer
                // makes of it reads back as the same size.
                m_picture.goalWidth =
                    int(qBound<qint64>(0, qint64(m_picture.goalWidth) * m_picture.scaleX / 100, qint64(1) << 24));
                m_picture.goalHeight =
                    int(qBound<qint64>(0, qint64(m_picture.goalHeight) * m_picture.scaleY / 100, qint64(1) << 24));
                const RtfState outer = m_stack[m_depth - 1];
                m_sink.picture(m_picture, outer);
            }
        }
        m_picture = RtfPicture();
    }

    // --- text -------------------------------------------------------------------
    void textRun(QStringView text)
    {
        flushBytes();
        m_star = false;
        if (m_skip > 0) {
            const qsizetype n = qMin<qsizetype>(m_skip, text.size());
            m_skip -= int(n);
            text = text.sliced(n);
            if (text.isEmpty())
                return;
        }
        switch (m_state.dest) {
        case RtfDestination::Text:
            m_sink.text(text, m_state);
            break;
        case RtfDestination::FontTable:
            fontNameText(text);
            break;
        case RtfDestination::ColorTable:
            colorTableText(text);
            break;
        case RtfDestination::Picture:
            pictureText(text);
            break;
        case RtfDestination::Skip:
            break;
        }
    }

    void character(QChar c)
    {
        flushBytes();
        if (c.unicode() < 0x20 && c != u'\t')
            return; // as in literal text, control characters are not text
        if (m_state.dest == RtfDestination::Text)
            m_sink.character(c, m_state);
        else if (m_state.dest == RtfDestination::FontTable)
            fontNameCharacter(c);
    }

    void paragraph()
    {
        flushBytes();
        if (m_state.dest == RtfDestination::Text)
            m_sink.paragraph(m_state);
    }

    RtfCodePage currentCodePage() const
    {
        if (m_state.dest == RtfDestination::FontTable && m_font.codePage != 0)
            return RtfCodePage(m_font.codePage);
        return RtfCodePage(m_state.codePage != 0 ? m_state.codePage : m_codePage);
    }

    // A byte given as \'hh: single-byte code pages map it at once; others gather
    // the run of bytes so that multi-byte characters decode whole.
    void byte(unsigned char b)
    {
        const RtfCodePage cp = currentCodePage();
        if (cp.isSingleByte()) {
            const QChar c = cp.decodeByte(b);
            if (b < 0x20 && b != '\t')
                return;
            if (m_state.dest == RtfDestination::Text)
                m_sink.character(c, m_state);
            else if (m_state.dest == RtfDestination::FontTable)
                fontNameCharacter(c);
            return;
        }
        if (m_bytes.size() >= 256)
            flushBytes();
        m_bytes.append(char(b));
    }

    // Called before every other kind of content, so the common case (no bytes) stays inline.
    void flushBytes()
    {
        if (!m_bytes.isEmpty())
            decodeBytes();
    }

    void decodeBytes()
    {
        QString decoded;
        currentCodePage().decode(m_bytes, decoded);
        decoded.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t'; });
        m_bytes.clear();
        if (m_state.dest == RtfDestination::Text)
            m_sink.text(decoded, m_state);
        else if (m_state.dest == RtfDestination::FontTable)
            for (QChar c : decoded)
                fontNameCharacter(c);
    }

    QStringView m_in;
    Sink &m_sink;
    qsizetype m_pos = 0;
    bool m_done = false;
    bool m_star = false;
    int m_skip = 0; // fallback characters still to drop after \uN
    int m_depth = 0;
    int m_codePage = RtfCodePage::Windows1252;
    RtfState m_state;
    // The states of the open groups; nothing is made for the depth a text never reaches.
    QVarLengthArray<RtfState, 32> m_stack;
    RtfTables &m_tables;
    RtfFont m_font; // the font table entry being read
    bool m_fontCpg = false;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;
    RtfPicture m_picture;
    int m_nibble = 0;
    QByteArray m_bytes;
};
