#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class SpellChecker;

// Marks the words of a document that its checker finds misspelled with the wavy
// red underline. The marks are display formats only: the document's text and
// stored character formats stay as they are, and the marks follow every edit,
// setPlainText included, for as long as the highlighter is on the document.
class SpellHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    SpellHighlighter(QTextDocument *document, SpellChecker &checker);

protected:
    void highlightBlock(const QString &text) override;

private:
    SpellChecker &m_checker;
    QTextCharFormat m_misspelled;
};
