/*
 * Turns a text or RTF file into quiz questions. HndlOpeningFile() checks and decodes the file;
 * importLoop() splits a text into blocks at empty lines, each block being a question followed by
 * its answers. For each block startQuestion() chooses the question to fill, the lines are stripped
 * of their markers and stored as RTF, and iCorAns collects the marks for the answer flags and the
 * question type. m_added and m_reused record what the run changed, so that ReinitToStartOver() can
 * take it back.
 */
#include "model/QuestionImporter.h"

#include "app/FileTypes1.h"
#include "app/Globals.h"
#include "app/StyleRecord.h"
#include "model/vdrQuiz.h"
#include "platform/rtf/Rtf.h"

#include <QFile>
#include <QSet>
#include <QStringConverter>
#include <QStringDecoder>

#include <algorithm>
#include <exception>

namespace {
const QString kMark = QStringLiteral("*");
const QString kMarked = QStringLiteral("1");
const QString kUnmarked = QStringLiteral("0");
// SetCorAnsStr() fills the list up to this many flags, whatever the number of answers.
constexpr int kAnswerFlags = 7;

// UTF-8 (or what a byte-order mark names); bytes that are no valid UTF-8 are read as Latin-1.
QString decodeText(const QByteArray &bytes)
{
    // Without a byte-order mark this is empty and UTF-8 is assumed below.
    const auto bom = QStringConverter::encodingForData(bytes);
    // Stateless: a sequence cut off at the end is an error too, not left pending.
    QStringDecoder decoder(bom.value_or(QStringConverter::Utf8), QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

// Nothing in it a teacher wrote or set: no text, no marked answer, no explanation,
// media or web address. Only such a question may take an import's first block.
bool isBlank(const qData &q)
{
    for (int f = 0; f < qData::kFieldCount; ++f)
        if (!q.getQorATextOnly(f).isEmpty())
            return false;
    // Flags such as "0,0,x,x,x,x,x" mark nothing; any other character, such as a "1", makes the
    // question count as used.
    for (const QChar c : q.CorAns())
        if (c != u'0' && c != u'x' && c != u',')
            return false;
    return q.getExplanation().isEmpty() && q.getMediaAsString().isEmpty() && q.getURLData().isEmpty();
}

// The length of a line's beginning when the marker character stands at position 1 or 2
// and a blank follows it; 0 otherwise.
qsizetype markerEnd(const QString &line, QChar marker)
{
    // Only the first marker in the line is looked at. "A)  Paris" has it at index 1 and blanks at
    // 2 and 3, so the result is 4 and "Paris" is left; "A)Paris" has no blank and gives 0.
    const qsizetype at = line.indexOf(marker);
    if (at < 0 || at > 1 || at + 1 >= line.size() || line.at(at + 1) != u' ')
        return 0;
    qsizetype end = at + 1;
    while (end < line.size() && line.at(end) == u' ')
        ++end;
    return end;
}
} // namespace

QuestionImporter::QuestionImporter(std::shared_ptr<vdrQuiz> quiz, const QStringList &style) : m_quiz(std::move(quiz))
{
    // Any other number of settings leaves m_style empty, and styledField() then writes the text
    // without a style of its own.
    if (style.size() != 6)
        return;
    const StyleRecord record = StyleRecord::fromSettings(style);
    RtfRunStyle s;
    s.family = record.font.isEmpty() ? Rtf::defaultFontFamily() : record.font;
    // RTF counts sizes in half points, so 12 becomes 24. A size of 0 or less keeps the default of
    // RtfRunStyle.
    if (record.size > 0)
        s.halfPoints = qBound(1, record.size * 2, 3276);
    s.color = record.colour.rgb();
    s.bold = record.bold;
    s.italic = record.italic;
    s.underline = false; // imported text is never underlined
    m_style = s;
}

namespace {
// The length of the longest line of text, its lines ending at LF or CR.
qsizetype longestLine(QStringView text)
{
    qsizetype longest = 0, start = 0;
    // Runs one step past the last character so that a line without an end is measured too; the
    // test for the end comes first, which keeps text[i] in range. In CR LF the pair only adds an
    // empty line, which cannot be the longest.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u'\n' || text[i] == u'\r') {
            longest = std::max(longest, i - start);
            start = i + 1;
        }
    }
    return longest;
}
} // namespace

// Checks from cheap to costly: type, opening, size, and only then the content. Each refusal shows
// its own message and returns nullopt, so a caller need not report it again.
std::optional<QuestionImporter::OpenedFile> QuestionImporter::HndlOpeningFile(const QString &path)
{
    const QString type = FileTypes1::typeNameOf(path);
    const bool rtf = type == FileTypes1::Rtf().Name;
    if (!rtf && type != FileTypes1::Text().Name) {
        Globals::gShowMsg(true, QStringLiteral("The file was not in RTF or TEXT format."),
                          QStringLiteral("The text was left as it was."));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Globals::gShowMsg(true, QStringLiteral("The file could not be opened."),
                          QStringLiteral("The text was left as it was."));
        return std::nullopt;
    }
    // One byte past the limit is read, so a file that grows or lies about its size is refused too.
    const bool large = file.size() > kMaxFileBytes;
    // A file already known to be too large is not read at all.
    const QByteArray bytes = large ? QByteArray() : file.read(kMaxFileBytes + 1);
    if (large || bytes.size() > kMaxFileBytes) {
        Globals::gShowMsg(true, QStringLiteral("This file is too large to import."),
                          QStringLiteral("Only files of up to 20 MB can be imported."));
        return std::nullopt;
    }
    OpenedFile opened;
    opened.isRtf = rtf;
    const QString text = decodeText(bytes);
    if (rtf && !Rtf::isRtf(text)) {
        Globals::gShowMsg(true, QStringLiteral("This RTF file could not be read."),
                          QStringLiteral("The text was left as it was."));
        return std::nullopt;
    }
    opened.text = rtf ? Rtf::plainText(text) : text;
    if (rtf)
        opened.rtf = text;
    // Measured on the plain text, so long lines of RTF markup do not count against the limit.
    if (longestLine(opened.text) > kMaxLineChars) {
        Globals::gShowMsg(true, QStringLiteral("This file has a line too long to import."),
                          QStringLiteral("No line may be longer than 100,000 characters. The file may have been "
                                         "saved without its line ends."));
        return std::nullopt;
    }
    return opened;
}

bool QuestionImporter::importLoop(const QString &text)
{
    // Forgets the previous run first; otherwise a failure in this one would make
    // ReinitToStartOver() remove questions imported earlier.
    m_added.clear();
    m_reused.reset();
    iCorAns.clear();
    try {
        // An empty separator would make split() cut between all the characters, so without a line
        // end the whole text is one block of one line. With "\n", the text "Q1\n*A\nB\n\nQ2" gives
        // two blocks.
        const QStringList blocks = myEOL.isEmpty() ? QStringList{text} : text.split(myEOL + myEOL);
        bool first = true;
        for (qsizetype n = 0; n < blocks.size(); ++n) {
            const QStringList lines = myEOL.isEmpty() ? QStringList{blocks.at(n)} : blocks.at(n).split(myEOL);
            // Tested before startQuestion(), so the block that is refused has not touched the
            // quiz; the blocks before it are taken back by tooManyAnswers().
            if (lines.size() > kMaxLines) {
                tooManyAnswers(n + 1);
                return false;
            }
            // A block of empty lines (extra line ends) is no question.
            if (std::all_of(lines.begin(), lines.end(), [](const QString &l) { return l.isEmpty(); }))
                continue;
            // Must come before the setters below: they take no question number and work on the
            // question that curQNum points to.
            startQuestion(first);
            first = false;
            // Counts only lines with text, so an empty line left at a block's start does not shift
            // the fields. Field 0 is the question, the following ones its answers.
            quint8 k = 0;
            for (const QString &line : lines) {
                if (line.isEmpty())
                    continue;
                // setAns() has to run before parseAns(): "*A) Paris" loses its star first, which
                // puts the ")" at index 1, where it is recognised, and "Paris" is stored. With the
                // star still there it would stand at index 2 and stay in the text. The question
                // line has no mark to look for.
                m_quiz->setQuizFlds(k, styledField(parseAns(k > 0 ? setAns(line) : line)));
                ++k;
            }
            m_quiz->setCorAns(SetCorAnsStr());
            mySetQuesType(iCorAns);
            m_quiz->setQuesPts(1);
            m_quiz->setQuesCat(0);
            // The flags belong to one question; left in place they would be counted for the next
            // one.
            iCorAns.clear();
        }
    } catch (const std::exception &) {
        Globals::gShowMsg(true, QStringLiteral("There was an error importing the test."),
                          QStringLiteral("Please check the text then try again."));
        // Questions finished before the error go as well, so a failed import leaves no part of
        // itself behind.
        ReinitToStartOver();
        return false;
    }
    return true;
}

void QuestionImporter::startQuestion(bool first)
{
    // Used as the index of the last question, negative when the quiz has none.
    const qint64 last = m_quiz->getTotalQs();
    if (first && last >= 0 && isBlank(m_quiz->getMyData(last))) {
        // Kept as it was before the import fills it, for ReinitToStartOver() to put back.
        m_reused = m_quiz->getMyData(last);
        m_quiz->curQNum = last;
        return;
    }
    m_quiz->curQNum = last;
    m_quiz->newQues();
    // Read after newQues(), when curQNum points to the new question. The serial is noted, not the
    // index, because indexes shift when questions are removed.
    m_added.append(m_quiz->getMyData(m_quiz->curQNum).serial());
}

QString QuestionImporter::styledField(const QString &text) const
{
    // Both ways return a whole RTF text; with a style it is a single paragraph in one run.
    if (!m_style)
        return Rtf::fromPlainText(text);
    RtfWriter w(m_style->family);
    w.beginParagraph(0);
    w.text(text, *m_style);
    w.endParagraph();
    return w.finish();
}

void QuestionImporter::tooManyAnswers(qint64 block)
{
    Globals::gShowMsg(true,
                      QStringLiteral("There are too many answers for question ") + QString::number(block) +
                          QStringLiteral(". Line endings may be in the wrong place or you may simply have an extra "
                                         "<Return> at the end of the answer list."),
                      QStringLiteral("Please fix this problem then click 'Import' again."));
    ReinitToStartOver();
}

QString QuestionImporter::parseAns(const QString &line)
{
    // A ")" at position 1 or 2 decides, with or without its blank; only otherwise may a ":".
    const qsizetype paren = line.indexOf(u')');
    return line.mid(markerEnd(line, paren >= 0 && paren <= 1 ? u')' : u':'));
}

// Adds one flag for each answer, so it must be called once per answer and in their order; the
// flag's place in iCorAns is what ties it to the answer.
QString QuestionImporter::setAns(const QString &line)
{
    const bool marked = line.startsWith(kMark);
    iCorAns.append(marked ? kMarked : kUnmarked);
    return marked ? line.mid(1) : line;
}

QString QuestionImporter::SetCorAnsStr() const
{
    // Works on a copy, so the "x" fillers never reach iCorAns. Three answers with the first marked
    // give "1,0,0,x,x,x,x".
    QStringList flags = iCorAns;
    while (flags.size() < kAnswerFlags)
        flags.append(QStringLiteral("x"));
    return flags.join(u',');
}

bool QuestionImporter::isMoreThanOneCorrect() const
{
    return iCorAns.count(kMarked) >= 2;
}

void QuestionImporter::mySetQuesType(const QStringList &flags)
{
    // Two or more marks choose the other kind in cases 1 and 2: with curSelQType 2, one mark or
    // none gives 3 and two give 4. Cases 3 and 4 ignore the marks, and any other selection gives
    // 0.
    const bool several = flags.count(kMarked) >= 2;
    quint8 kind = 0;
    switch (curSelQType) {
    case 1:
        kind = several ? 1 : 0;
        break;
    case 2:
        kind = several ? 4 : 3;
        break;
    case 3:
        kind = 5;
        break;
    case 4:
        kind = 6;
        break;
    default:
        break;
    }
    m_quiz->setQuesType(kind);
}

// The records are still there after a successful importLoop(), so until the next run this can also
// discard a finished import. A second call finds them empty and only resets curQNum.
void QuestionImporter::ReinitToStartOver()
{
    QList<qData> &data = m_quiz->getMyData();
    if (!m_added.isEmpty()) {
        const QSet<quint64> added(m_added.cbegin(), m_added.cend());
        data.removeIf([&](const qData &q) { return added.contains(q.serial()); });
    }
    if (m_reused) {
        // Found by serial, since its index may have changed; if the question is no longer in the
        // quiz, nothing is put back.
        for (qData &q : data)
            if (q.serial() == m_reused->serial()) {
                q = *m_reused;
                break;
            }
    }
    m_added.clear();
    m_reused.reset();
    iCorAns.clear();
    // The old index may lie past the end now, so the first question becomes current, or -1 when
    // none is left.
    m_quiz->curQNum = data.isEmpty() ? -1 : 0;
}

QString QuestionImporter::finishText()
{
    return QStringLiteral("The importing was successful!") + Globals::EOL +
           QStringLiteral("Click 'Finish' to return to the quiz creation screen. Please check your test to make sure "
                          "all went as planned. ") +
           QStringLiteral("If necessary, you can discard the imported test and try the process again.");
}
