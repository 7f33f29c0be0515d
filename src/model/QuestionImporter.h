#pragma once

#include "model/qData.h"
#include "platform/rtf/RtfWriter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class vdrQuiz;

// Turns a teacher's text of questions into questions at the end of a quiz: blocks
// split by a blank line, the question on a block's first line and up to seven
// answers on the lines after it, "*" before each correct answer. The import window
// owns one, hands it the text, the line end and the chosen kind, and shows the result.
// Reports go through the program's message box.
class QuestionImporter
{
public:
    // What a file read for importing gave.
    struct OpenedFile
    {
        bool isRtf = false;
        QString text; // the plain text the parser reads
        QString rtf;  // an RTF file's own text, for showing it with its styles; empty for plain text
    };

    // The largest file HndlOpeningFile reads.
    static constexpr qint64 kMaxFileBytes = 20 * 1024 * 1024;
    // The longest line HndlOpeningFile accepts, in characters: the text area lays a
    // line out whole, and a file read without its line ends would hold the window for
    // many seconds for a text that cannot be imported anyway.
    static constexpr qsizetype kMaxLineChars = 100000;
    // The most lines a block may have: the question and seven answers, empty lines included.
    static constexpr int kMaxLines = 8;

    // An importer into quiz whose fields take the default text style of six parts
    // (font, bold, italic, underline, size, colour); any other style leaves them unstyled.
    QuestionImporter(std::shared_ptr<vdrQuiz> quiz, const QStringList &style);

    // The chosen kind: 1 multiple choice, 2 short answer, 3 essay, 4 essay with rubric.
    quint8 curSelQType = 0;
    // The line end of the text; empty: the whole text is one line.
    QString myEOL;
    // The correct-answer flags of the block being parsed, "1" or "0" per answer line.
    QStringList iCorAns;

    // Reads a plain-text (UTF-8, else Latin-1) or RTF file for importing. Nothing (after a
    // message) for a file that cannot be read, is over kMaxFileBytes, has a line over
    // kMaxLineChars or is of another type.
    std::optional<OpenedFile> HndlOpeningFile(const QString &path);

    // Parses text and appends its questions to the quiz, the first into the quiz's last
    // question when that is completely blank. True when every block was stored; on a
    // failure (after its message) the quiz is as it was before the run.
    bool importLoop(const QString &text);
    // The line without its beginning: one or two characters up to a ")" (or else ":") and
    // the blanks after it, when a blank follows; otherwise the line whole.
    static QString parseAns(const QString &line);
    // Records in iCorAns whether the answer line is marked "*"; the line without the mark.
    QString setAns(const QString &line);
    // The flags of iCorAns padded with "x" to seven, joined by ",".
    QString SetCorAnsStr() const;
    // True when iCorAns marks two answers or more.
    bool isMoreThanOneCorrect() const;
    // Gives the current question the kind that curSelQType and the marked flags call for.
    void mySetQuesType(const QStringList &flags);
    // Takes the questions the last run added out of the quiz again and restores the blank
    // question it filled, whatever else changed in the quiz meanwhile; the first question
    // becomes current.
    void ReinitToStartOver();

    // The text the window shows once an import has succeeded.
    static QString finishText();

private:
    // The question the next block is written into: the blank last question for the
    // run's first block, else a new one at the end.
    void startQuestion(bool first);
    // The stored RTF of one line in the import style.
    QString styledField(const QString &text) const;
    void tooManyAnswers(qint64 block);

    std::shared_ptr<vdrQuiz> m_quiz;
    std::optional<RtfRunStyle> m_style; // none: fields are stored unstyled

    // The questions the last run appended, and the blank question it filled as it was.
    QList<quint64> m_added;
    std::optional<qData> m_reused;
};
