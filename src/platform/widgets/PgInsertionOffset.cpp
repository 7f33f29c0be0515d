/*
 * Converts between a paragraph with an offset and a position counted over the whole document;
 * stepping by characters goes through that position, so it crosses paragraph ends.
 */
#include "platform/widgets/PgInsertionOffset.h"

#include <QTextBlock>
#include <QTextDocument>

PgInsertionOffset::PgInsertionOffset(const QTextDocument *doc, int paragraph, int offset)
    : paragraph(paragraph), offset(offset), m_doc(doc)
{
}

PgInsertionOffset PgInsertionOffset::fromPosition(const QTextDocument *doc, int position)
{
    if (!doc)
        return {};
    // characterCount() counts the last paragraph's end too: for the paragraphs "ab" and "cd" it is
    // 6, so 9 becomes 5.
    position = qBound(0, position, doc->characterCount() - 1);
    const QTextBlock b = doc->findBlock(position);
    return PgInsertionOffset(doc, b.blockNumber(), position - b.position());
}

int PgInsertionOffset::position() const
{
    if (!m_doc)
        return offset;
    const QTextBlock b = m_doc->findBlockByNumber(qBound(0, paragraph, m_doc->blockCount() - 1));
    // length() counts the paragraph end, so too large an offset stops at the end of its own
    // paragraph.
    return b.position() + qBound(0, offset, b.length() - 1);
}

PgInsertionOffset PgInsertionOffset::operator+(int n) const
{
    if (!m_doc)
        return PgInsertionOffset(nullptr, paragraph, offset + n);
    return fromPosition(m_doc, position() + n);
}
