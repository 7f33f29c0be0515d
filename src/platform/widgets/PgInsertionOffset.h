#pragma once

class QTextDocument;

// A place in a paged document: a paragraph (from 0) and a character offset in it.
class PgInsertionOffset
{
public:
    PgInsertionOffset() = default;
    PgInsertionOffset(const QTextDocument *doc, int paragraph, int offset);
    // The place of a position counted over the whole document (paragraph ends count one).
    static PgInsertionOffset fromPosition(const QTextDocument *doc, int position);

    int paragraph = 0;
    int offset = 0;

    // The position counted over the whole document, clamped to the document.
    int position() const;
    // The place n characters on (back for a negative n), clamped to the document.
    PgInsertionOffset operator+(int n) const;
    bool operator==(const PgInsertionOffset &o) const { return paragraph == o.paragraph && offset == o.offset; }

private:
    const QTextDocument *m_doc = nullptr;
};
