#include "platform/spelling/SpellHighlighter.h"

#include "platform/spelling/SpellChecker.h"

namespace {
bool isApostrophe(QChar c)
{
    return c == u'\'' || c == u'\u2019';
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}
} // namespace

SpellHighlighter::SpellHighlighter(QTextDocument *document, SpellChecker &checker)
    : QSyntaxHighlighter(document), m_checker(checker)
{
    m_misspelled.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    m_misspelled.setUnderlineColor(Qt::red);
}

void SpellHighlighter::highlightBlock(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (!isWordChar(text.at(i))) {
            ++i;
            continue;
        }
        // A word runs over letters, digits and marks, and over an apostrophe
        // between two of them ("don't"), so a contraction is checked whole.
        const qsizetype start = i;
        bool hasDigit = false;
        while (i < n) {
            const QChar c = text.at(i);
            if (isWordChar(c)) {
                hasDigit = hasDigit || c.isNumber();
                ++i;
            } else if (isApostrophe(c) && i + 1 < n && isWordChar(text.at(i + 1))) {
                ++i;
            } else {
                break;
            }
        }
        // Numbers, answer labels and codes ("2b", "A4") are not words to spell.
        if (hasDigit)
            continue;
        QString word = text.mid(start, i - start);
        word.replace(u'\u2019', u'\'');
        if (!m_checker.isCorrect(word))
            setFormat(int(start), int(i - start), m_misspelled);
    }
}
