/*
 * Turns the reader's calls into edits of a QTextDocument through one cursor. Text gathers in
 * m_pending while its character style stays the same, and flush() inserts it as one piece in
 * m_format. A paragraph end only aligns the current block and sets m_pendingBlock; the next block
 * is inserted when content or another paragraph follows, so a closing \par adds no empty block.
 * Waiting text must be flushed before a picture goes in or m_format changes, and finish() has to
 * come last to insert what remains.
 */
#include "platform/rtf/RtfDocumentSink.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

RtfDocumentSink::RtfDocumentSink(QTextDocument &doc, const RtfTables &tables)
    : m_doc(doc), m_tables(tables), m_cursor(&doc)
{
}

QTextCharFormat RtfDocumentSink::charFormat(const RtfState &st) const
{
    QTextCharFormat f;
    if (const RtfFont *font = m_tables.font(st.font); font && !font->name.isEmpty()) {
        // The name exactly as written: fontconfig substitutes when it is drawn.
        f.setFontFamilies(QStringList{font->name});
    }
    f.setFontPointSize(st.halfPoints / 2.0);
    f.setFontWeight(st.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(st.italic);
    f.setFontUnderline(st.underline);
    // Index 0, an index past the table and an entry without red, green or blue (stored by the
    // parser with alpha 0) all leave the foreground unset.
    if (st.color > 0 && st.color < m_tables.colors.size()) {
        const QRgb rgb = m_tables.colors.at(st.color);
        if (qAlpha(rgb) != 0)
            f.setForeground(QColor(rgb));
    }
    return f;
}

void RtfDocumentSink::flush()
{
    if (m_pending.isEmpty())
        return;
    m_cursor.insertText(m_pending, m_format);
    m_pending.clear();
}

void RtfDocumentSink::beginContent(const RtfState &st)
{
    if (m_pendingBlock) {
        flush();
        m_cursor.insertBlock(QTextBlockFormat(), charFormat(st));
        m_pendingBlock = false;
    }
    if (!m_haveFormat || !st.sameCharacterStyle(m_formatState)) {
        flush();
        m_format = charFormat(st);
        m_formatState = st;
        m_haveFormat = true;
    }
    m_blockEmpty = false;
}

void RtfDocumentSink::text(QStringView t, const RtfState &st)
{
    beginContent(st);
    m_pending.append(t);
}

void RtfDocumentSink::applyAlignment(const RtfState &st)
{
    static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    QTextBlockFormat bf = m_cursor.blockFormat();
    // The array follows the parser's numbering: 0 \ql, 1 \qc, 2 \qr, 3 \qj.
    bf.setAlignment(kAlign[st.align & 3]);
    m_cursor.setBlockFormat(bf);
    // An empty block has no characters to carry the style, so the block itself takes it.
    if (m_blockEmpty)
        m_cursor.setBlockCharFormat(charFormat(st));
}

void RtfDocumentSink::paragraph(const RtfState &st)
{
    // Two paragraph ends in a row make an empty paragraph: "a\par\par b" gives the blocks "a", ""
    // and "b", the second opened here.
    if (m_pendingBlock) {
        m_cursor.insertBlock(QTextBlockFormat(), charFormat(st));
        m_pendingBlock = false;
        m_blockEmpty = true;
    }
    flush();
    applyAlignment(st);
    m_pendingBlock = true;
    m_blockEmpty = true;
}

void RtfDocumentSink::finish(const RtfState &st)
{
    flush();
    // With a block pending, the cursor still stands in the paragraph that paragraph() has already
    // aligned.
    if (!m_pendingBlock)
        applyAlignment(st);
}

QSize RtfDocumentSink::pictureSize(const QByteArray &data, bool *png)
{
    static const QByteArray kPng("\x89PNG\r\n\x1a\n", 8);
    static const QByteArray kJpeg("\xff\xd8\xff", 3);
    *png = data.startsWith(kPng);
    if (!*png && !data.startsWith(kJpeg))
        return QSize();
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, *png ? "png" : "jpeg");
    // The signature names the format: no other image plugin needs to be loaded to ask.
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return QSize();
    return size;
}

void RtfDocumentSink::picture(const RtfPicture &pict, const RtfState &st)
{
    bool png = false;
    // Tested before beginContent(), so a dropped picture does not open the pending block.
    if (!pictureSize(pict.data, &png).isValid())
        return;

    beginContent(st);
    flush();
    // Named by a hash of its bytes, a picture that occurs twice uses one resource name.
    const QString name = QStringLiteral("rtfimage:") +
                         QString::fromLatin1(QCryptographicHash::hash(pict.data, QCryptographicHash::Sha1).toHex()) +
                         (png ? QStringLiteral(".png") : QStringLiteral(".jpg"));
    m_doc.addResource(QTextDocument::ImageResource, QUrl(name), pict.data);
    QTextImageFormat image;
    image.setName(name);
    // Twips to pixels at 96 dots an inch.
    if (pict.goalWidth > 0)
        image.setWidth(pict.goalWidth / 15.0);
    if (pict.goalHeight > 0)
        image.setHeight(pict.goalHeight / 15.0);
    m_cursor.insertImage(image);
}
