/*
 * Turns RTF into paragraphs whose characters each carry an index into a shared list of pieces,
 * edits that text, and writes it back as RTF. read has an RtfParser feed a sink that fills the
 * paragraphs, and gives nullopt if the sink met text it cannot hold exactly. replaceAll edits a
 * paragraph's text and its indices in step, and toRtf gathers neighbouring characters of equal
 * index into runs for an RtfWriter.
 */
#include "platform/rtf/RtfRuns.h"

#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfDocumentSink.h"
#include "platform/rtf/RtfParser.h"

#include <QColor>

namespace {

// The characters QTextCursor::insertText turns into a paragraph break.
bool breaksParagraph(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1;
}

bool anyBreaksParagraph(QStringView text)
{
    for (const QChar c : text)
        if (breaksParagraph(c))
            return true;
    return false;
}

} // namespace

// Gathers the runs as RtfDocumentSink builds its document: a paragraph is opened by
// the first content after a paragraph mark, a run's look is worked out when the
// character style changes, and a picture is kept when it is a PNG or JPEG of a size
// the document takes.
class RtfRunSink
{
public:
    static constexpr bool kStyled = true;

    RtfRunSink(RtfRuns &runs, const RtfTables &tables) : m_runs(runs), m_tables(tables) {}

    bool exact() const { return m_exact; }

    void text(QStringView t, const RtfState &st)
    {
        // One such character makes the whole reading inexact for good: the text is still stored,
        // but read throws the runs away at the end.
        if (anyBreaksParagraph(t))
            m_exact = false;
        beginContent(st);
        RtfRuns::Paragraph &p = m_runs.m_paragraphs.last();
        p.text.append(t);
        p.pieceOf.insert(p.pieceOf.size(), t.size(), m_piece);
    }
    void character(QChar c, const RtfState &st) { text(QStringView(&c, 1), st); }
    void lineBreak(const RtfState &st) { character(QChar::LineSeparator, st); }

    void paragraph(const RtfState &st)
    {
        // A mark with no content since the last one still stands for a paragraph: a, mark, mark, b
        // gives "a", an empty paragraph and "b".
        if (m_pendingBlock)
            m_runs.m_paragraphs.append(RtfRuns::Paragraph());
        m_runs.m_paragraphs.last().align = st.align & 3;
        // The next paragraph is opened only by what follows, so a final mark leaves no empty one
        // behind.
        m_pendingBlock = true;
    }

    void finish(const RtfState &st)
    {
        // Text that ends without a mark takes its alignment from the closing state; after a mark
        // the last paragraph already has its own.
        if (!m_pendingBlock)
            m_runs.m_paragraphs.last().align = st.align & 3;
    }

    void picture(const RtfPicture &pict, const RtfState &st)
    {
        bool png = false;
        const QSize size = RtfDocumentSink::pictureSize(pict.data, &png);
        // Leaving before beginContent means a picture that is not kept opens no paragraph.
        if (!size.isValid())
            return;
        beginContent(st);
        RtfRuns::Piece piece;
        piece.picture = true;
        piece.png = png;
        piece.data = pict.data;
        piece.pixels = size;
        // Twips to pixels at 96 dots an inch, as the document keeps the picture's size.
        piece.shown = QSizeF(pict.goalWidth > 0 ? pict.goalWidth / 15.0 : size.width(),
                             pict.goalHeight > 0 ? pict.goalHeight / 15.0 : size.height());
        m_runs.m_pieces.append(std::move(piece));
        RtfRuns::Paragraph &p = m_runs.m_paragraphs.last();
        p.text.append(QChar::ObjectReplacementCharacter);
        // m_piece still names the text piece, so text after the picture in the same style goes on
        // using it.
        p.pieceOf.append(int(m_runs.m_pieces.size() - 1));
    }

private:
    void beginContent(const RtfState &st)
    {
        if (m_pendingBlock) {
            m_runs.m_paragraphs.append(RtfRuns::Paragraph());
            m_pendingBlock = false;
        }
        if (m_piece < 0 || !st.sameCharacterStyle(m_pieceState)) {
            RtfRuns::Piece piece;
            piece.style = styleOf(st);
            m_runs.m_pieces.append(std::move(piece));
            m_piece = int(m_runs.m_pieces.size() - 1);
            m_pieceState = st;
        }
    }

    // The look the writer gives the character format the document makes of st.
    RtfRunStyle styleOf(const RtfState &st) const
    {
        RtfRunStyle s;
        const RtfFont *font = m_tables.font(st.font);
        s.family = font && !font->name.isEmpty() ? font->name : Rtf::defaultFontFamily();
        s.halfPoints = qBound(1, st.halfPoints, 3276);
        // Index 0, an index outside the table and an entry of alpha 0 all leave the style's own
        // default colour.
        if (st.color > 0 && st.color < m_tables.colors.size() && qAlpha(m_tables.colors.at(st.color)) != 0)
            s.color = QColor(m_tables.colors.at(st.color)).rgb();
        s.bold = st.bold;
        s.italic = st.italic;
        s.underline = st.underline;
        return s;
    }

    RtfRuns &m_runs;
    const RtfTables &m_tables;
    int m_piece = -1; // the piece of the present character style
    RtfState m_pieceState;
    bool m_pendingBlock = false;
    bool m_exact = true;
};

std::optional<RtfRuns> RtfRuns::read(const QString &rtf)
{
    qsizetype i = 0;
    while (i < rtf.size() && rtf[i].isSpace())
        ++i;
    const QStringView body = QStringView(rtf).sliced(i);
    if (!body.startsWith(QLatin1StringView("{\\rtf")))
        return std::nullopt;
    RtfRuns runs;
    RtfTables tables;
    RtfRunSink sink(runs, tables);
    RtfParser<RtfRunSink> parser(body, sink, tables);
    parser.run();
    if (!sink.exact())
        return std::nullopt;
    return runs;
}

bool RtfRuns::replaceAll(const QString &find, const QString &replace)
{
    if (find.contains(QChar::ObjectReplacementCharacter) || anyBreaksParagraph(replace))
        return false;
    // An empty find would match at every position and the loop below would never end.
    if (find.isEmpty())
        return true;
    for (Paragraph &p : m_paragraphs) {
        qsizetype from = 0;
        for (;;) {
            // The document's search sees a no-break space as a blank.
            const bool noBreak = p.text.contains(QChar::Nbsp);
            // The swap is one character for one, so a position found in the copy holds in p.text
            // too.
            const qsizetype at =
                noBreak ? QString(p.text).replace(QChar::Nbsp, u' ').indexOf(find, from, Qt::CaseInsensitive)
                        : p.text.indexOf(find, from, Qt::CaseInsensitive);
            if (at < 0)
                break;
            // Taken before the indices are removed: a two-character match with indices 3, 4
            // replaced by three characters leaves 3, 3, 3.
            const int piece = p.pieceOf.at(at);
            p.text.replace(at, find.size(), replace);
            p.pieceOf.remove(at, find.size());
            p.pieceOf.insert(at, replace.size(), piece);
            // Going on after the inserted text lets "a" become "aa" without matching itself again.
            // Likewise, removing "ab" from "aabb" leaves the "ab" that the removal joins together.
            from = at + replace.size();
        }
    }
    return true;
}

QString RtfRuns::toRtf() const
{
    RtfWriter w(Rtf::defaultFontFamily());
    for (const Paragraph &p : m_paragraphs) {
        w.beginParagraph(p.align);
        const qsizetype n = p.text.size();
        for (qsizetype i = 0; i < n;) {
            const Piece &piece = m_pieces.at(p.pieceOf.at(i));
            if (piece.picture) {
                w.picture(piece.data, piece.png, piece.pixels, piece.shown);
                ++i;
                continue;
            }
            qsizetype end = i + 1;
            // Indices 0, 0, 1, 0 give runs of two, one and one characters.
            while (end < n && p.pieceOf.at(end) == p.pieceOf.at(i))
                ++end;
            w.text(QStringView(p.text).sliced(i, end - i), piece.style);
            i = end;
        }
        w.endParagraph();
    }
    return w.finish();
}
