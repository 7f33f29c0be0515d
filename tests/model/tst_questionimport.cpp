// ctest: busy
#include "QuizFixture.h"
#include "support/TestBase.h"

#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "model/QuestionImporter.h"
#include "model/vdrQuiz.h"
#include "platform/Errors.h"
#include "platform/rtf/Rtf.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

using namespace QuizFixture;

namespace {
// Turns typed or loaded question text into quiz questions through QuestionImporter and checks the
// quiz that results. textOf joins lines into an input text, newQuiz supplies a quiz in a known
// state, and describe or textsOf turns the outcome into short strings that can be compared. A test
// sets the importer's line end and chosen kind, then runs importLoop. Failed runs and
// ReinitToStartOver are judged by comparing fileData bytes from before and after, or by the list
// of question texts. The last tests cover text styling and the opening of files.
const QString kTooMany =
    QStringLiteral("There are too many answers for question %1. Line endings may be in the wrong "
                   "place or you may simply have an extra <Return> at the end of the answer list.");
const QString kTooManyFix = QStringLiteral("Please fix this problem then click 'Import' again.");

// The lines of a text, "" standing for a blank line, joined by the line end.
QString textOf(const QStringList &lines, const QString &eol = QStringLiteral("\n"))
{
    // The line end goes between lines and not after the last, so a closing "" is needed to make a
    // text end in one: {"A", ""} gives "A" and one line end.
    return lines.join(eol);
}

// An empty line separates the two blocks, the first line of a block is its question, and a leading
// "*" marks a right answer.
const QStringList kScenario = {QStringLiteral("1) What is the capital of France?"),
                               QStringLiteral("a) Berlin"),
                               QStringLiteral("*b) Paris"),
                               QStringLiteral("c) Rome"),
                               QString(),
                               QStringLiteral("2) Which are prime numbers?"),
                               QStringLiteral("*A) 2"),
                               QStringLiteral("B) 4"),
                               QStringLiteral("*C) 5")};

// One question as the tests read it back: plain fields (up to the last non-empty one),
// correct answers, kind, points and category.
QString describe(vdrQuiz &quiz, qint64 question)
{
    const qData &q = quiz.getMyData(question);
    QStringList fields;
    for (int f = 0; f < qData::kFieldCount; ++f)
        fields << q.getQorATextOnly(f);
    // Trims from the end only, so an empty field between two filled ones still shows, as in
    // "Q//b".
    while (!fields.isEmpty() && fields.constLast().isEmpty())
        fields.removeLast();
    return QStringLiteral("%1 | %2 | kind %3 | %4 pt | cat %5")
        .arg(fields.join(u'/'), q.CorAns())
        .arg(q.QType())
        .arg(q.QPts())
        .arg(q.QCat());
}

QStringList describeAll(vdrQuiz &quiz, qint64 from = 0)
{
    QStringList out;
    // getTotalQs is the index of the last question and -1 for an empty quiz, hence the "<=".
    for (qint64 i = from; i <= quiz.getTotalQs(); ++i)
        out << describe(quiz, i);
    return out;
}

std::shared_ptr<vdrQuiz> newQuiz(const QString &layout = QString())
{
    // With an empty layout the quiz starts without any question, not with a blank one.
    auto quiz = std::make_shared<vdrQuiz>(QStringLiteral("t.vdr2"));
    fill(*quiz, layout);
    return quiz;
}

// A quiz whose correct-answer store fails at its nth use: a fault in the middle of a run.
class FailingQuiz : public vdrQuiz
{
public:
    explicit FailingQuiz(int failAt) : vdrQuiz(QStringLiteral("f.vdr2")), m_failAt(failAt) {}
    void setCorAns(const QString &text) override
    {
        // Counts calls from 1 and throws before the base class stores anything, so with 2 the
        // first call goes through and the second changes nothing.
        if (++m_calls == m_failAt)
            throw OutOfBoundsException(QStringLiteral("test"));
        vdrQuiz::setCorAns(text);
    }

private:
    int m_failAt;
    int m_calls = 0;
};
} // namespace

// The prompter comes from the env of the base class. Tests compare what it was shown, and those
// that expect a message clear it after the check.
class TestQuestionImport : public VendrelTest
{
    Q_OBJECT

    void expectTooMany(int block)
    {
        // Exactly one message is expected, since the import has to stop at the first faulty block.
        // A failed comparison leaves this helper, not the test that called it.
        QCOMPARE(env->prompter.shown().size(), 1);
        const ScriptedPrompter::Shown shown = env->prompter.shown().constFirst();
        QCOMPARE(shown.text, kTooMany.arg(block));
        QCOMPARE(shown.explanation, kTooManyFix);
        QVERIFY(shown.caution);
        // Emptied so that a later import in the same test can be checked for showing nothing.
        env->prompter.clear();
    }

private Q_SLOTS:
    void initTestCase()
    {
        Globals::gPrefs = std::make_shared<vdrPrefs>();
        // The data folder must exist beforehand; mkpath also succeeds when it is there already.
        QVERIFY(QDir().mkpath(Globals::gPrefs->getDefaultLocations(2)));
    }

    void scenario_data()
    {
        QTest::addColumn<QString>("eol");
        QTest::newRow("LF") << QStringLiteral("\n");
        QTest::newRow("CR LF") << QStringLiteral("\r\n");
        QTest::newRow("CR") << QStringLiteral("\r");
    }

    // The teacher's example: one single-answer and one multiple-answer question.
    void scenario()
    {
        QFETCH(QString, eol);
        auto quiz = newQuiz();
        quiz->getMyData().append(qData()); // a new quiz's one blank question
        quiz->curQNum = 0;
        QuestionImporter importer(quiz, {});
        // Has to match the line end used in the text, because the importer recognises lines and
        // blocks by it.
        importer.myEOL = eol;
        importer.curSelQType = 1;
        QVERIFY(importer.importLoop(textOf(kScenario, eol)));
        // The blank question takes the first block, so there are two questions and not three. "*b)
        // Paris" loses its mark and "b) " and sets the second flag. Two marks in the second block
        // make it kind 1 instead of 0. Flags of unused fields stay x.
        QCOMPARE(
            describeAll(*quiz),
            QStringList({"What is the capital of France?/Berlin/Paris/Rome | 0,1,0,x,x,x,x | kind 0 | 1 pt | cat 0",
                         "Which are prime numbers?/2/4/5 | 1,0,1,x,x,x,x | kind 1 | 1 pt | cat 0"}));
        // The fields are stored as RTF; describe shows their plain text.
        QVERIFY(Rtf::isRtf(quiz->getQuizFldTextByIndex(0, 0, false)));
        // A successful import leaves its last question as the current one.
        QCOMPARE(quiz->curQNum, qint64(1));
        QVERIFY(env->prompter.shown().isEmpty());
        QVERIFY(QuestionImporter::finishText().startsWith(QStringLiteral("The importing was successful!\n")));
    }

    void kinds_data()
    {
        // The kind stored depends on the choice and, for two choices, on the marks. Choice 1 gives
        // 0, or 1 when several answers are marked; choice 2 gives 3 with one mark and 4 with all
        // marked. Choices 3 and 4 give 5 and 6 whatever the marks are.
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("expected");
        const QStringList colours = {"Name a colour", "*red", "blue", "yellow"};
        const QStringList allMarked = {"Name the colours", "*red", "*blue", "*yellow"};
        QTest::newRow("multiple choice, none marked")
            << 1 << QStringList{"Q", "a) one", "b) two"} << "Q/one/two | 0,0,x,x,x,x,x | kind 0 | 1 pt | cat 0";
        QTest::newRow("short answer, first marked")
            << 2 << colours << "Name a colour/red/blue/yellow | 1,0,0,x,x,x,x | kind 3 | 1 pt | cat 0";
        QTest::newRow("short answer, all marked")
            << 2 << allMarked << "Name the colours/red/blue/yellow | 1,1,1,x,x,x,x | kind 4 | 1 pt | cat 0";
        // The "*" is still taken off the answer line and kept as a flag, although an essay has no
        // right answer.
        QTest::newRow("essay keeps its answer lines")
            << 3 << QStringList{"Discuss.", "*Hint"} << "Discuss./Hint | 1,x,x,x,x,x,x | kind 5 | 1 pt | cat 0";
        QTest::newRow("essay with rubric, marks play no part")
            << 4 << allMarked << "Name the colours/red/blue/yellow | 1,1,1,x,x,x,x | kind 6 | 1 pt | cat 0";
        QTest::newRow("question alone") << 4 << QStringList{"Discuss."}
                                        << "Discuss. | x,x,x,x,x,x,x | kind 6 | 1 pt | cat 0";
        // Without a choice the kind stays 0 even with three marks, which would make it 1 under
        // choice 1.
        QTest::newRow("no kind chosen") << 0 << allMarked
                                        << "Name the colours/red/blue/yellow | 1,1,1,x,x,x,x | kind 0 | 1 pt | cat 0";
        // Eight lines, one question and seven answers, are the most a block may have.
        QTest::newRow("question and seven answers") << 1 << QStringList{"Q", "*1", "2", "3", "4", "5", "6", "*7"}
                                                    << "Q/1/2/3/4/5/6/7 | 1,0,0,0,0,0,1 | kind 1 | 1 pt | cat 0";
        QTest::newRow("a trailing empty line fills no field")
            << 1 << QStringList{"Q", "a", "*b", ""} << "Q/a/b | 0,1,x,x,x,x,x | kind 0 | 1 pt | cat 0";
        // The question line keeps its "*", and with it "Q: ", since the marker no longer stands at
        // the beginning. " Paris" keeps its blank because no marker was removed there. "b)Nice"
        // stays whole for want of a blank after the bracket.
        QTest::newRow("marks and beginnings") << 1 << QStringList{"*Q: Why?", "* Paris", "*b)  Lyon", "b)Nice"}
                                              << "*Q: Why?/ Paris/Lyon/b)Nice | 1,1,0,x,x,x,x | kind 1 | 1 pt | cat 0";
    }

    void kinds()
    {
        QFETCH(int, chosen);
        QFETCH(QStringList, lines);
        QFETCH(QString, expected);
        // The quiz already has a filled question, so the import adds its own at index 1 and the
        // comparison starts there.
        auto quiz = newQuiz(QStringLiteral("0"));
        QuestionImporter importer(quiz, {});
        importer.myEOL = QStringLiteral("\n");
        importer.curSelQType = quint8(chosen);
        QVERIFY(importer.importLoop(textOf(lines)));
        QCOMPARE(describeAll(*quiz, 1), QStringList{expected});
    }

    void lineBeginnings_data()
    {
        // The sign has to be the first or second character. So ") x" and "a) Paris" lose their
        // beginnings, while "10) Name" and "(a) Paris", where the bracket comes third, are kept
        // whole.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("kept");
        QTest::newRow("letter") << "a) Paris"
                                << "Paris";
        QTest::newRow("number") << "1) What is it?"
                                << "What is it?";
        QTest::newRow("colon") << "Q: Why?"
                               << "Why?";
        QTest::newRow("several blanks") << "b)   Two"
                                        << "Two";
        QTest::newRow("bracket alone") << ") x"
                                       << "x";
        QTest::newRow("no blank after the bracket") << "a)Paris is right"
                                                    << "a)Paris is right";
        // Without a blank after the colon this is no marker, which keeps times of day intact.
        QTest::newRow("a time") << "9:00 am"
                                << "9:00 am";
        QTest::newRow("two digits") << "10) Name"
                                    << "10) Name";
        QTest::newRow("opening bracket") << "(a) Paris"
                                         << "(a) Paris";
        QTest::newRow("colon late") << "New York: the city"
                                    << "New York: the city";
        QTest::newRow("bracket decides before colon") << "a)b: c"
                                                      << "a)b: c";
        QTest::newRow("tab is no blank") << "a)\tParis"
                                         << "a)\tParis";
        // Cutting the marker may leave nothing, and the result is then an empty text.
        QTest::newRow("marker only") << "a) "
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    // Only the marker, its ")" or ":" and the blanks after it go, and only when a blank follows.
    void lineBeginnings()
    {
        QFETCH(QString, line);
        QFETCH(QString, kept);
        QCOMPARE(QuestionImporter::parseAns(line), kept);
    }

    // Only a completely blank last question takes the first block; anything a teacher
    // put into it, or any text, makes the import start a new question.
    void whereTheFirstBlockGoes_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("reused");
        QTest::newRow("blank question") << "" << true;
        QTest::newRow("no question at all") << "none" << false;
        QTest::newRow("answers without a question") << "answer" << false;
        QTest::newRow("a marked answer") << "marked" << false;
        QTest::newRow("an explanation") << "explanation" << false;
        QTest::newRow("media") << "media" << false;
    }

    void whereTheFirstBlockGoes()
    {
        QFETCH(QString, change);
        QFETCH(bool, reused);
        auto quiz = newQuiz(QStringLiteral("00"));
        qData last(3);
        // Points alone do not make a question count as filled: the row without a change has 5
        // points and is still reused.
        last.setQPts(5);
        if (change == u"answer")
            last.setCurrentText(1, Rtf::fromPlainText(QStringLiteral("A")));
        // Flags of 0 and x mark no answer, so the question still counts as blank; a single 1 is
        // enough to keep it.
        last.setCorAns(change == u"marked" ? QStringLiteral("0,1,x,x,x,x,x") : QStringLiteral("0,0,x,x,x,x,x"));
        if (change == u"explanation")
            last.setExplanation(QStringLiteral("why"));
        if (change == u"media")
            last.setMediaAsArray(QStringLiteral("p.png"));
        // Clears the two filled questions as well, so the import meets an empty quiz.
        if (change == u"none")
            quiz->getMyData().clear();
        else
            quiz->getMyData().append(last);
        // The number of questions: 3, or 0 in the row "none".
        const qint64 before = quiz->getTotalQs() + 1;
        const QByteArray file = quiz->fileData();

        QuestionImporter importer(quiz, {});
        importer.myEOL = QStringLiteral("\n");
        importer.curSelQType = 1;
        QVERIFY(importer.importLoop(textOf(kScenario)));
        // The text has two blocks. A reused blank question takes one of them, so 3 questions
        // become 4; otherwise they become 5.
        QCOMPARE(quiz->getTotalQs() + 1, before + (reused ? 1 : 2));
        QCOMPARE(quiz->getQuizFldTextByIndex(reused ? before - 1 : before, 0, true),
                 QStringLiteral("What is the capital of France?"));

        // Start-over gives the quiz back as it was, a filled blank question included.
        importer.ReinitToStartOver();
        QCOMPARE(quiz->fileData(), file);
        // An empty quiz has no current question, which is -1; otherwise start-over goes to the
        // first one.
        QCOMPARE(quiz->curQNum, quiz->getTotalQs() < 0 ? qint64(-1) : qint64(0));
    }

    // Extra line ends between or after questions make no empty question; the block
    // numbers of a later caution still count every block.
    void extraLineEnds()
    {
        auto quiz = newQuiz(QStringLiteral("0"));
        QuestionImporter importer(quiz, {});
        importer.myEOL = QStringLiteral("\r\n");
        importer.curSelQType = 2;
        // Three empty lines after "*a" are four line ends in a row, which is two separators with
        // an empty block between them. Two empty lines leave one line end over, at the start of
        // the next block. Neither these nor the line ends at the close add a question.
        QVERIFY(importer.importLoop(
            textOf({"A", "*a", "", "", "", "B", "*b", "", "", "C", "*c", "", "", "", "", ""}, QStringLiteral("\r\n"))));
        QCOMPARE(textsOf(*quiz), QStringLiteral("Q0 A B C"));
        QCOMPARE(quiz->getTotalQs(), qint64(3));
        QCOMPARE(quiz->getMyData(2).getQorATextOnly(1), QStringLiteral("b"));

        const QStringList nine = {"D", "1", "2", "3", "4", "5", "6", "7", "8"};
        // "A" is block 1, the empty block between the two separators is 2 and the nine lines are
        // 3, which is the number the caution must name.
        QVERIFY(!importer.importLoop(textOf(QStringList{"A", "", "", ""} + nine, QStringLiteral("\r\n"))));
        expectTooMany(3);
        // The failed run takes back its own "A" and leaves the three questions of the earlier
        // successful run alone.
        QCOMPARE(textsOf(*quiz), QStringLiteral("Q0 A B C"));
    }

    void tooManyLines_data()
    {
        QTest::addColumn<QStringList>("block");
        QTest::newRow("nine lines") << QStringList{"Q", "1", "2", "3", "4", "5", "6", "7", "8"};
        // Three line ends before it: the third begins the block with an empty line.
        QTest::newRow("nine lines, one of them empty") << QStringList{"", "Q", "1", "2", "3", "4", "5", "6", "7"};
    }

    // A block of more than eight lines stops the import in block 3 of a quiz of ten
    // questions: the two questions already stored go again, the ten stay as they were.
    void tooManyLines()
    {
        QFETCH(QStringList, block);
        auto quiz = newQuiz(QStringLiteral("0123456789"));
        // Not the first question, so that the check for 0 after the failed run shows a real
        // change.
        quiz->curQNum = 4;
        const QByteArray file = quiz->fileData();
        QuestionImporter importer(quiz, {});
        importer.myEOL = QStringLiteral("\n");
        importer.curSelQType = 1;
        // "A" and "B" are valid and get stored before the faulty block is reached; "E" comes after
        // it and must not be imported.
        const QStringList lines = QStringList{"A", "*a", "", "B", "*b", ""} + block + QStringList{"", "E", "e"};
        QVERIFY(!importer.importLoop(textOf(lines)));
        expectTooMany(3);
        QCOMPARE(quiz->fileData(), file);
        QCOMPARE(quiz->curQNum, qint64(0));
        // Flags left over from the faulty block would otherwise be mixed into the first question
        // of the next run.
        QVERIFY(importer.iCorAns.isEmpty());

        // Mended, the text imports once: the failed run left nothing behind to repeat.
        block.removeLast();
        // With its last line gone the block has eight lines. In the second row the leading empty
        // line is one of them, and "Q" still becomes the question.
        QVERIFY(importer.importLoop(textOf(QStringList{"A", "*a", "", "B", "*b", ""} + block)));
        QCOMPARE(textsOf(*quiz), QStringLiteral("Q0 Q1 Q2 Q3 Q4 Q5 Q6 Q7 Q8 Q9 A B Q"));
        QVERIFY(env->prompter.shown().isEmpty());
    }

    // A fault of the quiz in the middle of a run: its message, and the quiz as it was.
    void faultInTheMiddle()
    {
        // The first use of setCorAns succeeds and the second throws, so there is already a changed
        // question to put back.
        auto quiz = std::make_shared<FailingQuiz>(2);
        quiz->getMyData().append(qData());
        quiz->curQNum = 0;
        const QByteArray file = quiz->fileData();
        QuestionImporter importer(quiz, {});
        importer.myEOL = QStringLiteral("\n");
        importer.curSelQType = 1;
        QVERIFY(!importer.importLoop(textOf(kScenario)));
        // A fault within the quiz gets a general message, unlike the caution that names a block.
        QCOMPARE(env->prompter.messages(), QStringList{QStringLiteral("There was an error importing the test.")});
        QCOMPARE(env->prompter.shown().constFirst().explanation,
                 QStringLiteral("Please check the text then try again."));
        env->prompter.clear();
        QCOMPARE(quiz->fileData(), file);
    }

    // Start-over takes out exactly the questions its own run added, after the editor and a
    // second import have changed the quiz around them.
    void startOverAfterOtherChanges()
    {
        auto quiz = newQuiz(QStringLiteral("00"));
        QuestionImporter first(quiz, {});
        first.myEOL = QStringLiteral("\n");
        first.curSelQType = 1;
        QVERIFY(first.importLoop(textOf({"A", "a", "", "B", "b"})));

        // The quiz is now Q0 Q1 A B. A question inserted after Q0 moves "A" and "B" from indexes 2
        // and 3 to 3 and 4, so remembered indexes would point at Q1 and "A".
        quiz->curQNum = 0;
        quiz->insertQues(0); // the editor inserts before the imported questions...
        quiz->setQuizFlds(0, Rtf::fromPlainText(QStringLiteral("New")));
        quiz->curQNum = 4; // ...and edits one of them
        quiz->setQuizFlds(1, Rtf::fromPlainText(QStringLiteral("edited")));

        QuestionImporter second(quiz, {});
        second.myEOL = QStringLiteral("\n");
        second.curSelQType = 2;
        // The second importer has its own record, and its question "C" goes to the end.
        QVERIFY(second.importLoop(textOf({"C", "*c"})));
        QCOMPARE(textsOf(*quiz), QStringLiteral("Q0 New Q1 A B C"));

        first.ReinitToStartOver();
        // "B" goes although its answer was edited, so its old content cannot be what identifies
        // it; "C" belongs to the other importer and stays.
        QCOMPARE(textsOf(*quiz), QStringLiteral("Q0 New Q1 C"));
        QCOMPARE(quiz->curQNum, qint64(0));
        second.ReinitToStartOver();
        QCOMPARE(textsOf(*quiz), QStringLiteral("Q0 New Q1"));
    }

    void noLineEnd()
    {
        auto quiz = newQuiz();
        QuestionImporter importer(quiz, {});
        // The line end is left unset here, and the whole text must still import as one question
        // without answers.
        importer.curSelQType = 1;
        QVERIFY(importer.importLoop(QStringLiteral("1) One line only")));
        QCOMPARE(describeAll(*quiz), QStringList{"One line only | x,x,x,x,x,x,x | kind 0 | 1 pt | cat 0"});
    }

    void style_data()
    {
        QTest::addColumn<QStringList>("style");
        QTest::addColumn<bool>("styled");
        // The parts are a font, three switches, a size and a colour; the checks below expect bold
        // and italic but no underline.
        QTest::newRow("six parts, underline not applied")
            << QStringList{"DejaVu Serif", "True", "True", "True", "14", "&cFF0000"} << true;
        // With one part missing the whole style is dropped, font and size included, rather than
        // applied in part.
        QTest::newRow("five parts: unstyled") << QStringList{"DejaVu Serif", "True", "True", "True", "14"} << false;
    }

    void style()
    {
        QFETCH(QStringList, style);
        QFETCH(bool, styled);
        auto quiz = newQuiz();
        QuestionImporter importer(quiz, style);
        importer.myEOL = QStringLiteral("\n");
        importer.curSelQType = 1;
        // Braces and the backslash are control characters in RTF, so they must be escaped on
        // storing to come back as text; the accented letter tests characters beyond ASCII.
        QVERIFY(importer.importLoop(QStringLiteral("Q {x}\\\n*a) caf\u00e9")));
        for (int f = 0; f < 2; ++f) {
            const QString stored = quiz->getQuizFldTextByIndex(0, f, false);
            if (!styled) {
                // Unstyled text must match the plain conversion exactly, not merely look the same.
                QCOMPARE(stored, Rtf::fromPlainText(f == 0 ? QStringLiteral("Q {x}\\") : QStringLiteral("caf\u00e9")));
                continue;
            }
            QTextDocument doc;
            QVERIFY(Rtf::toDocument(stored, doc));
            QCOMPARE(doc.toPlainText(), f == 0 ? QStringLiteral("Q {x}\\") : QStringLiteral("caf\u00e9"));
            QTextCursor c(&doc);
            // charFormat reports the character before the cursor, so at the end of the document it
            // gives the look of the last one.
            c.movePosition(QTextCursor::End);
            const QTextCharFormat look = c.charFormat();
            // value(0) gives an empty text when no family is set, so the comparison fails in the
            // normal way instead of reading past the list.
            QCOMPARE(look.fontFamilies().toStringList().value(0), QStringLiteral("DejaVu Serif"));
            QVERIFY(look.fontWeight() > QFont::Medium);
            QVERIFY(look.fontItalic());
            QVERIFY(!look.fontUnderline());
            QCOMPARE(qRound(look.fontPointSize()), 14);
            QCOMPARE(look.foreground().color(), QColor(Qt::red));
        }
    }

    void openingFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");    // the text read; empty when refused
        QTest::addColumn<QString>("message"); // the message shown; empty when none
        const QString left = QStringLiteral("The text was left as it was.");
        // The three leading bytes are the UTF-8 byte order mark, which must not end up in the
        // text.
        QTest::newRow("UTF-8 text") << "q.txt" << QByteArray("\xEF\xBB\xBFQ caf\xC3\xA9\n*a") << "Q caf\u00e9\n*a"
                                    << "";
        // E9 on its own is not valid UTF-8, so the bytes are read as Latin-1. The capitals show
        // that the case of the extension does not matter.
        QTest::newRow("Latin-1 text") << "q.TXT" << QByteArray("Q caf\xE9") << "Q caf\u00e9"
                                      << "";
        QTest::newRow("RTF") << "q.rtf" << QByteArray("{\\rtf1\\ansi {\\b Q}\\par *a\\par caf\\'e9}")
                             << "Q\n*a\ncaf\u00e9"
                             << "";
        // The extension decides how a file is read, and the content must then really be RTF; it is
        // not taken as plain text instead.
        QTest::newRow("RTF that is not") << "q.rtf" << QByteArray("plain") << ""
                                         << "This RTF file could not be read.";
        QTest::newRow("other type") << "q.doc" << QByteArray("Q") << ""
                                    << "The file was not in RTF or TEXT format.";
        QTest::newRow("missing") << "" << QByteArray() << ""
                                 << "The file could not be opened.";
        // One byte above the limit; the row "largest" has exactly the limit and is accepted.
        QTest::newRow("too large") << "big.txt" << QByteArray(QuestionImporter::kMaxFileBytes + 1, 'x') << ""
                                   << "This file is too large to import.";
        QByteArray largest(QuestionImporter::kMaxFileBytes, 'x');
        // Line ends at 999, 1999 and so on keep the lines at 999 characters, so that the line
        // limit does not decide this row.
        for (qsizetype i = 999; i < largest.size(); i += 1000)
            largest[i] = '\n';
        QTest::newRow("largest") << "big.txt" << largest << QString::fromLatin1(largest) << "";
        const QByteArray longest(QuestionImporter::kMaxLineChars, 'x');
        // Two lines of the greatest length, parted by a lone CR: the limit holds for a line, not
        // for the text, and CR ends a line too.
        QTest::newRow("longest line") << "line.txt" << longest + "\r" + longest
                                      << QString::fromLatin1(longest + "\r" + longest) << "";
        // The second line is one character over the limit, so looking at the first line alone
        // would miss it.
        QTest::newRow("a line too long") << "line.txt"
                                         << "a\n" + longest + "x\nb"
                                         << ""
                                         << "This file has a line too long to import.";
    }

    void openingFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QString, message);
        // Stays in use for the row without a name, and no file is ever written there.
        QString path = env->home() + QStringLiteral("/missing.txt");
        if (!name.isEmpty()) {
            path = env->home() + u'/' + name;
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(bytes), bytes.size());
        }
        QuestionImporter importer(newQuiz(), {});
        const auto opened = importer.HndlOpeningFile(path);
        // A refusal and a message go together: the result is empty exactly when something was
        // shown.
        QCOMPARE(opened.has_value(), message.isEmpty());
        QCOMPARE(env->prompter.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        env->prompter.clear();
        if (!opened)
            return;
        QCOMPARE(opened->text, text);
        QCOMPARE(opened->isRtf, name.endsWith(QStringLiteral(".rtf")));
        // The RTF source is handed on beside its plain text and is empty for text files. Latin-1
        // reproduces it exactly because the row's bytes are all ASCII.
        QCOMPARE(opened->rtf, opened->isRtf ? QString::fromLatin1(bytes) : QString());
    }
};

VENDREL_TEST_MAIN(TestQuestionImport, QGuiApplication)
#include "tst_questionimport.moc"
