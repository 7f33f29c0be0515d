// ctest: waits
#include "support/EventLimit.h"
#include "support/FolderListing.h"
#include "support/WindowTest.h"

#include "app/App.h"
#include "app/DBCtrl.h"
#include "app/DbFixture.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "model/EssayFile.h"
#include "model/TakeQuiz.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "scores/dataFld.h"
#include "scores/gradeEssayScrn.h"
#include "start/StartScrn.h"
#include "taking/resultsScrn.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>

using namespace Globals;

namespace {
// Exercises the essay grading window through real clicks and keys, checking its results in the
// score table, the essay folder, the row list and the recorded prompts. Most tests store a take
// first, write essay files carrying its id, and open the window last, because the list shows the
// files found at opening. Choosing a row loads that file into the fields, and pressing a score
// button then adds the points to the take's row and removes the file. The small helpers below
// supply that sequence, while the prompter in env stands in for the user's dialogs and keeps each
// message for comparison.
const QString kUnableToOpen = QStringLiteral("Unable to open the Essay file.");
const QString kNotFound = QStringLiteral("The original test could not be found in the data file.");

// The preferences are asked on each call, so a path is built from the settings in force at that
// moment rather than from a copy kept at start-up.
QString essayFolder()
{
    return gPrefs->getDefaultLocations(2) + QStringLiteral("/Essays");
}

QString essayPath(const QString &name)
{
    return essayFolder() + u'/' + name;
}

// Stores a take of the quiz as its score row; its take id.
qint64 storeTake(qint64 student, const QString &quiz, const QString &raw, const QString &misses)
{
    TakerInfo t{student, QStringLiteral("Ann Lee"), QStringLiteral("Room 4"), quiz, 19, raw};
    return DBCtrl::sc_InsertScore(t, misses);
}

// Writes the essay of the question (index) as the test taker does once the take's row is
// stored (take above 0) or could not be (0: the older layout); the file's name.
QString writeEssay(qint64 student, const QString &quiz, qint64 question, qint64 points, qint64 take,
                   const QString &text = QStringLiteral("My essay."))
{
    // The question is a zero-based index, while the file name counts from one: index 4 gives
    // "Q#5". The name is asked for with the same take value used for writing, since the take id is
    // part of it. An empty string means the files could not be written.
    tester t(student, QStringLiteral("Ann Lee"), QStringLiteral("Room 4"), QStringLiteral("U-77"), quiz);
    t.addEssay(text, question, points);
    if (!t.writeEssayFiles(take))
        return QString();
    return t.essayFileName(question, take);
}

QByteArray readBytes(const QString &path)
{
    // A file that cannot be opened gives an empty array, the same as an empty file, so a
    // comparison with expected text fails in both cases.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString scoreRow(qint64 take)
{
    // Joins both columns with a slash so one comparison covers score and misses: "16 of 20/3, 7".
    // When no misses are left the slash still ends the text, as in "16 of 20/".
    return DbFixture::sqlite(
        QStringLiteral("SELECT rawScore || '/' || missList FROM ScoreData WHERE TakeID = %1").arg(take));
}

QStringList rows(printingLB *list)
{
    QStringList r;
    for (int i = 0; i < list->ListCount(); ++i)
        r << list->Cell(i, 0);
    return r;
}

int rowOf(printingLB *list, const QString &text)
{
    // The whole cell text must match, and a text not listed gives -1. Tests look rows up by name
    // because they do not rely on the order in which the folder is listed.
    return int(rows(list).indexOf(text));
}

void clickRow(printingLB *list, int row, Qt::KeyboardModifiers mods = {})
{
    // The rectangle is in viewport coordinates, so the click has to go to the viewport and not to
    // the list itself. Passing the Control modifier adds a row to the selection instead of
    // replacing it.
    const QRect r = list->visualItemRect(list->topLevelItem(row));
    WindowTest::clickAt(list->viewport(), r.center(), mods);
}

gradeEssayScrn *openGrader()
{
    // Returns null when the window is not exposed in time, so callers check the pointer first.
    // Files written after this call do not join the list; a test that adds essays later opens
    // another window.
    gradeEssayScrn *w = gradeEssayScrn::showNew();
    if (!QTest::qWaitForWindowExposed(w, eventLimitMs()))
        return nullptr;
    return w;
}

// The essay shown and scored: types the points, then presses the score button.
void score(gradeEssayScrn *w, const QString &points, newCnvBtn *button)
{
    // Emptied first because insert() adds at the cursor: an earlier "4" followed by "2" would
    // otherwise be scored as 42.
    w->pointsFld()->clear();
    w->pointsFld()->insert(points); // as pasted: the key filter lets only digits be typed
    WindowTest::click(button);
}
} // namespace

// Qt Test runs each private slot as a test and feeds a test from the slot of the same name ending
// in _data, once per row. Several tests expect the first stored take to have id 1, so they depend
// on starting with an empty score table.
class TestGradeEssayScrn : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void windowAsBuilt();
    void resizeRules_data();
    void resizeRules();
    void scoreWriteBack_data();
    void scoreWriteBack();
    void pointsGoToTheTakeThatWroteTheEssay();
    void resultsWriteTheEssayFiles();
    void startWindowCountsDown();
    void unreadableEssays();
    void scoreAndSave();
    void failuresKeepTheEssay();
    void deleteWithoutScoring();
    void pointsFieldTakesDigitsOnly();
    void selectionAndLookup();
    void pointsNeverPassToAnotherEssay();

protected:
    // The tests write straight into this folder, and unreadableEssays removes it, so it has to be
    // made again for whatever runs afterwards.
    void setUpTest() override { QDir().mkpath(essayFolder()); }
};

void TestGradeEssayScrn::windowAsBuilt()
{
    const qint64 take = storeTake(12, "Chapter 4 Quiz.vdr2", "12 of 20", "3, 5, 7");
    // Accents, a dash, a line break and thirty Chinese characters must come back unchanged from
    // the file, which a one-byte encoding could not manage.
    const QString name = writeEssay(12, "Chapter 4 Quiz.vdr2", 4, 4, take,
                                    QString::fromUtf8("Zoë wrote:\nLes élèves — ") + QString(30, QChar(0x4E2D)));
    // Four entries lie in the folder but two rows are expected. The suffix counts whatever its
    // case, so b.VSY is listed, while notes.txt has the wrong suffix and sub.vsy is a folder.
    FolderListing::writeFile(essayPath("b.VSY"), EssayFile().toBytes());
    FolderListing::writeFile(essayPath("notes.txt"), "not an essay");
    QDir().mkpath(essayPath("sub.vsy"));
    gradeEssayScrn *w = openGrader();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Essay Grader"));
    QVERIFY(!w->bar()); // no menu bar of its own
    QCOMPARE(w->content()->minimumSize(), QSize(800, 600));
    QCOMPARE(w->fileList()->Heading(0), QStringLiteral("Ungraded Essays"));
    QCOMPARE(w->fileList()->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(rows(w->fileList()).size(), 2);
    QVERIFY(rows(w->fileList()).contains(name));
    QVERIFY(rows(w->fileList()).contains("b.VSY"));
    // With no essay chosen there is nothing to score or look up, so those buttons start hidden,
    // and the points label carries no number yet.
    QVERIFY(!w->scoreNDeleteBtn()->isVisible());
    QVERIFY(!w->scoreNSaveBtn()->isVisible());
    QVERIFY(!w->lookupBtn()->isVisible());
    QVERIFY(w->deleteBtn()->isVisible());
    QVERIFY(w->deleteNotice()->isVisible());
    QCOMPARE(w->availPtsFld()->text(), QStringLiteral("Points Available:"));
    QCOMPARE(w->scoreNDeleteBtn()->toolTip(),
             QStringLiteral("The essay text will be deleted and cannot be recovered."));
    QCOMPARE(w->closeBtn()->myCaption, QStringLiteral("Close Screen"));
    QVERIFY(w->scoreNSaveBtn()->isActBtn);
    for (int i = 0; i < 4; ++i)
        QVERIFY(w->dataFld(i)->isReadOnly());

    clickRow(w->fileList(), rowOf(w->fileList(), name));
    QCOMPARE(w->dataFld(0)->text(), QStringLiteral("Ann Lee"));
    QCOMPARE(w->dataFld(1)->text(), QStringLiteral("Room 4"));
    // The quiz field drops the .vdr2 ending, although the file and the score row keep the full
    // quiz name.
    QCOMPARE(w->dataFld(2)->text(), QStringLiteral("Chapter 4 Quiz"));
    QVERIFY(!w->dataFld(3)->text().isEmpty());
    QCOMPARE(w->essayFld()->toPlainText(), QString::fromUtf8("Zoë wrote:\nLes élèves — ") + QString(30, QChar(0x4E2D)));
    QCOMPARE(w->availPtsFld()->text(), QStringLiteral("Points Available: 4"));
    QVERIFY(w->scoreNDeleteBtn()->isVisible());
    QVERIFY(w->scoreNSaveBtn()->isVisible());
    // Student 12, question index 4 shown as 5, take 1, then the quiz name with its blanks and dot
    // removed. The take id of 1 holds because this is the first row stored in the test.
    QCOMPARE(name, QStringLiteral("st#12_Q#5_T#1_Chapter4Quizvdr2.vsy"));
    screenshot(w, QStringLiteral("gradeEssayScrn_essay"));

    // An essay of zero bytes still shows its buttons.
    clickRow(w->fileList(), rowOf(w->fileList(), "b.VSY"));
    QCOMPARE(w->essayFld()->toPlainText(), QString());
    QVERIFY(w->scoreNDeleteBtn()->isVisible());
}

// The list takes a quarter of the width and the essay 66 percent, both cut to whole pixels: 803
// gives 200 (from 200.75) and 529 (from 529.98). The right-hand area starts 12 pixels after the
// list, which itself starts at 30, so 30 + 200 + 12 = 242, and 292 for a list of 250.
void TestGradeEssayScrn::resizeRules_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("listWidth");
    QTest::addColumn<int>("essayWidth");
    QTest::addColumn<int>("left"); // of the right-hand area
    QTest::newRow("800") << 800 << 200 << 528 << 242;
    QTest::newRow("803") << 803 << 200 << 529 << 242;
    QTest::newRow("1000") << 1000 << 250 << 660 << 292;
}

void TestGradeEssayScrn::resizeRules()
{
    QFETCH(int, width);
    QFETCH(int, listWidth);
    QFETCH(int, essayWidth);
    QFETCH(int, left);
    gradeEssayScrn *w = openGrader();
    QVERIFY(w);
    w->resize(width, 600);
    // The new size may arrive after resize() returns, so the geometry is read once the content has
    // reached it. Without a menu bar the content is as large as the window.
    VTRY_COMPARE(w->content()->size(), QSize(width, 600));
    // The right-hand controls are checked as offsets from left, so the same numbers hold for all
    // three widths. The delete button stays under the list and does not move with the width.
    QCOMPARE(w->fileList()->geometry(), QRect(30, 30, listWidth, 500));
    QCOMPARE(w->essayFld()->geometry(), QRect(left, 112, essayWidth, 350));
    QCOMPARE(w->StaticText1()->x(), left);
    QCOMPARE(w->dataFld(1)->x(), left + 80);
    QCOMPARE(w->StaticText4()->x(), left + 308);
    QCOMPARE(w->dataFld(2)->x(), left + 344);
    QCOMPARE(w->StaticText6()->x(), left + 120);
    QCOMPARE(w->pointsFld()->geometry(), QRect(left + 212, 468, 50, 22));
    QCOMPARE(w->scoreNSaveBtn()->x(), left + 40);
    QCOMPARE(w->closeBtn()->geometry(), QRect(left + 308, 548, 140, 29));
    QCOMPARE(w->deleteBtn()->geometry(), QRect(32, 534, 22, 22));

    // Taller: the list and the essay grow, the bottom rows move down, the top rows stay.
    w->resize(width, 700);
    // A hundred pixels more go entirely into the list (500 to 600) and the essay (350 to 450). The
    // points field moves from 468 to 568 and the close button from 548 to 648, each keeping its
    // distance from the bottom edge.
    VTRY_COMPARE(w->content()->height(), 700);
    QCOMPARE(w->fileList()->height(), 600);
    QCOMPARE(w->essayFld()->height(), 450);
    QCOMPARE(w->pointsFld()->y(), 568);
    QCOMPARE(w->closeBtn()->y(), 648);
    QCOMPARE(w->deleteNotice()->y(), 636);
    QCOMPARE(w->dataFld(3)->y(), 60);
}

// Each row gives the text in the points field, what the question is worth, the score row before,
// and the row expected after. Points are capped at the worth and the total at the possible score.
// The question's number leaves the miss list once the full worth is given.
void TestGradeEssayScrn::scoreWriteBack_data()
{
    QTest::addColumn<QString>("points");
    QTest::addColumn<qint64>("worth");
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("misses");
    QTest::addColumn<QString>("stored");
    // Question 5 (index 4).
    QTest::newRow("full points") << "4" << qint64(4) << "12 of 20"
                                 << "3, 5, 7"
                                 << "16 of 20/3, 7";
    // 12 + 3 = 15, and since 3 is below the worth of 4, question 5 stays among the misses.
    QTest::newRow("fewer points") << "3" << qint64(4) << "12 of 20"
                                  << "3, 5, 7"
                                  << "15 of 20/3, 5, 7";
    // The 9 is cut to the worth of 4 before it is added, so the result equals that for full
    // points.
    QTest::newRow("more than worth") << "9" << qint64(4) << "12 of 20"
                                     << "3, 5, 7"
                                     << "16 of 20/3, 7";
    // 18 + 8 would be 26, so the total stops at 20. The essay still earned its full 8 points, so
    // its number goes and the miss list ends up empty.
    QTest::newRow("never above possible") << "8" << qint64(8) << "18 of 20"
                                          << "5"
                                          << "20 of 20/";
    // Zero points for a question worth zero count as full points, so 5 is dropped although the
    // score does not change. The 15 stays, as whole numbers are compared and not digits.
    QTest::newRow("nothing for nothing") << "0" << qint64(0) << "12 of 20"
                                         << "5, 12, 15"
                                         << "12 of 20/12, 15";
    // The digits at the front are used and the rest is ignored: 12 + 7 = 19, and 7 is below 8, so
    // the miss remains. In the next row "2.9" counts as 2 in the same way and is not rounded up.
    QTest::newRow("pasted 7abc") << "7abc" << qint64(8) << "12 of 20"
                                 << "5"
                                 << "19 of 20/5";
    QTest::newRow("pasted 2.9") << "2.9" << qint64(8) << "12 of 20"
                                << "5"
                                << "14 of 20/5";
    // Text without leading digits counts as 0 and the essay is still graded and removed. This
    // differs from an empty field, which brings up a note and leaves the essay alone.
    QTest::newRow("no number") << "abc" << qint64(8) << "12 of 20"
                               << "5"
                               << "12 of 20/5";
    // Only the entry equal to 5 goes; 15 and 25 end in the same digit and must stay. The entry
    // stands last here, so its separator has to go with it.
    QTest::newRow("number ends alike") << "4" << qint64(4) << "12 of 20"
                                       << "15, 25, 5"
                                       << "16 of 20/15, 25";
}

void TestGradeEssayScrn::scoreWriteBack()
{
    QFETCH(QString, points);
    QFETCH(qint64, worth);
    QFETCH(QString, raw);
    QFETCH(QString, misses);
    const qint64 take = storeTake(12, "Unit 3.vdr2", raw, misses);
    const QString name = writeEssay(12, "Unit 3.vdr2", 4, worth, take);
    gradeEssayScrn *w = openGrader();
    QVERIFY(w);
    clickRow(w->fileList(), 0);
    score(w, points, w->scoreNDeleteBtn());
    // Reads the row back from the database and compares it with the "stored" column, so the value
    // checked is the one written and not what the window shows.
    QTEST(scoreRow(take), "stored");
    QVERIFY(!QFile::exists(essayPath(name)));
    QCOMPARE(w->fileList()->ListCount(), 0);
    QVERIFY(w->dataFld(0)->text().isEmpty());
    QVERIFY(!w->scoreNDeleteBtn()->isVisible());
    QVERIFY(w->pointsFld()->text().isEmpty()); // the next essay starts without points
    QCOMPARE(env->prompter.messages(), QStringList());
}

void TestGradeEssayScrn::pointsGoToTheTakeThatWroteTheEssay()
{
    // Two takes of one quiz by one student, and a take of a quiz whose name differs only
    // in its blank: each essay scores into its own take.
    const qint64 first = storeTake(12, "Unit 3.vdr2", "10 of 20", "5");
    const qint64 second = storeTake(12, "Unit 3.vdr2", "12 of 20", "5");
    const qint64 other = storeTake(12, "Unit3.vdr2", "1 of 20", "5");
    // Both quiz names shrink to "Unit3vdr2" in the file name, so the take id is what keeps these
    // two files apart and stops the second from replacing the first.
    const QString secondEssay = writeEssay(12, "Unit 3.vdr2", 4, 4, second);
    const QString otherEssay = writeEssay(12, "Unit3.vdr2", 4, 4, other);
    // An essay file of the older layout names no take: the earliest stored take gets it.
    const QString older = writeEssay(12, "Unit 3.vdr2", 4, 4, 0);
    QCOMPARE(older, QStringLiteral("st#12_Q#5_Unit3vdr2.vsy"));
    gradeEssayScrn *w = openGrader();
    QVERIFY(w);
    clickRow(w->fileList(), rowOf(w->fileList(), secondEssay));
    score(w, "4", w->scoreNDeleteBtn());
    clickRow(w->fileList(), rowOf(w->fileList(), otherEssay));
    score(w, "2", w->scoreNDeleteBtn());
    QCOMPARE(scoreRow(first), QStringLiteral("10 of 20/5"));
    QCOMPARE(scoreRow(second), QStringLiteral("16 of 20/"));
    QCOMPARE(scoreRow(other), QStringLiteral("3 of 20/5"));
    clickRow(w->fileList(), rowOf(w->fileList(), older));
    // The blank in "Unit 3" is missing from the file name, so the title must have been read from
    // inside the file.
    QCOMPARE(w->dataFld(2)->text(), QStringLiteral("Unit 3"));
    score(w, "1", w->scoreNDeleteBtn());
    // 10 + 1 = 11. The older file matches two takes of this quiz, and the first stored receives
    // the point while the second keeps its 16.
    QCOMPARE(scoreRow(first), QStringLiteral("11 of 20/5"));
    QCOMPARE(w->fileList()->ListCount(), 0);

    // A take deleted since, or another student's row under the take id, gets nothing.
    DBCtrl::sc_DeleteSingleScore(QString::number(second));
    // The orphan must not fall back to the earliest take of the same student and quiz, as a file
    // without a take id does. The stranger carries an existing take id but another student number,
    // so the id alone is not enough to match.
    const QString orphan = writeEssay(12, "Unit 3.vdr2", 4, 4, second);
    const QString stranger = writeEssay(77, "Unit 3.vdr2", 4, 4, first);
    // A new window is needed because these two files were written after the first one had listed
    // the folder.
    gradeEssayScrn *again = openGrader();
    QVERIFY(again);
    for (const QString &name : {orphan, stranger}) {
        clickRow(again->fileList(), rowOf(again->fileList(), name));
        score(again, "4", again->scoreNDeleteBtn());
        QVERIFY(QFile::exists(essayPath(name)));
    }
    QCOMPARE(env->prompter.messages(), (QStringList{kNotFound, kNotFound}));
    QCOMPARE(scoreRow(first), QStringLiteral("11 of 20/5"));
}

void TestGradeEssayScrn::resultsWriteTheEssayFiles()
{
    // The results window stores the take, then the essays are written with its take id;
    // when the row cannot be stored they are written as before, without one.
    for (bool stored : {true, false}) {
        // Builds a quiz and answers three questions, the middle one with essay text worth 4
        // points. Its index of 1 is why both expected file names carry "Q#2".
        auto quiz = TakeQuiz::make(QStringLiteral("050"), QStringLiteral("Unit 3.vdr2"));
        quiz->setBooleanParams(4, true);
        quiz->getMyData()[1].setQPts(4);
        quiz->initForTake();
        for (const QString &a : {QStringLiteral("0"), QStringLiteral("An essay."), QStringLiteral("0")}) {
            quiz->setStudentAns(a);
            quiz->incTakeNum();
        }
        gCurQuiz = quiz;
        TakeQuiz::takeAs(quiz->quizName);
        quiz->gradeTheTest();
        // Grading alone must not write essay files, because the take id they carry does not exist
        // until the results window has tried to store the row.
        QVERIFY(QDir(essayFolder()).entryList(QDir::Files).isEmpty());
        if (!stored)
            DbFixture::readOnlyDatabase();
        // Arranged before setUpResults because the window is closed from inside that call. In the
        // pass that is not stored, the answer to the close question also has to be queued before
        // the click that raises it.
        expectModal(QStringLiteral("resultsScrn"), [&](QWidget *r) {
            // A take not stored is closed only when the student says so.
            if (!stored)
                env->prompter.queueAnswer(Prompter::Action,
                                          QStringLiteral("Your score has not been saved. Close anyway?"));
            click(qobject_cast<resultsScrn *>(r)->closeBtn());
        });
        resultsScrn::instance()->setUpResults(true);
        const QStringList files = QDir(essayFolder()).entryList(QDir::Files);
        if (stored) {
            QCOMPARE(files, QStringList{"st#12_Q#2_T#1_Unit3vdr2.vsy"});
            const std::optional<EssayFile> e = EssayFile::read(essayPath(files.first()));
            QVERIFY(e);
            QCOMPARE(e->takeID, qint64(1));
            QCOMPARE(e->points, qint64(4));
            QCOMPARE(e->essay, QStringLiteral("An essay."));
            // Clears the folder for the second pass, which again expects no files after grading.
            // The stored pass comes first because nothing here makes the database writable again.
            QVERIFY(QFile::remove(essayPath(files.first())));
        } else {
            QCOMPARE(files, QStringList{"st#12_Q#2_Unit3vdr2.vsy"});
            QCOMPARE(EssayFile::read(essayPath(files.first()))->version, quint16(1));
            // 8 is SQLite's result code for an attempt to write to a read-only database.
            QCOMPARE(env->prompter.messages(), QStringList{"Database Error: 8"});
        }
        gCurTester.reset();
    }
}

void TestGradeEssayScrn::startWindowCountsDown()
{
    const qint64 take = storeTake(12, "Unit 3.vdr2", "12 of 20", "5");
    writeEssay(12, "Unit 3.vdr2", 4, 4, take);
    // A second question of the same take makes a second file, and the start window counts files,
    // hence "Grade 2 Essays" for one take.
    writeEssay(12, "Unit 3.vdr2", 6, 4, take);
    App::instance().isNewLaunch = false; // no welcome and no update check
    StartScrn *s = StartScrn::instance();
    QVERIFY(QTest::qWaitForWindowExposed(s, eventLimitMs()));
    VTRY_VERIFY(s->gradeEssayBtn()->isVisible());
    QCOMPARE(s->gradeEssayBtn()->myCaption, QStringLiteral("Grade 2 Essays"));
    QVERIFY(s->gradeEssayBtn()->isEnabled());
    click(s->gradeEssayBtn());
    VTRY_VERIFY(topWindow("gradeEssayScrn"));
    auto *w = qobject_cast<gradeEssayScrn *>(topWindow("gradeEssayScrn"));
    QVERIFY(s->isClosing());
    QCOMPARE(w->fileList()->ListCount(), 2);
    clickRow(w->fileList(), 0);
    score(w, "4", w->scoreNDeleteBtn());
    click(w->closeBtn());
    VTRY_VERIFY(topWindow("StartScrn"));
    // The first start window was already closing when the grader opened, so the window is looked
    // up again instead of using the old pointer. Its caption shows the count after one essay was
    // scored and its file removed.
    auto *again = qobject_cast<StartScrn *>(topWindow("StartScrn"));
    VTRY_COMPARE(again->gradeEssayBtn()->myCaption, QStringLiteral("Grade 1 Essays"));
    QVERIFY(again->gradeEssayBtn()->isVisible());

    // Closed by its close box, it hands over to the start window too: the program stays.
    click(again->gradeEssayBtn());
    VTRY_VERIFY(topWindow("gradeEssayScrn"));
    topWindow("gradeEssayScrn")->close();
    VTRY_VERIFY(topWindow("StartScrn"));
    QCOMPARE(programEnds, 0);
}

void TestGradeEssayScrn::unreadableEssays()
{
    const qint64 take = storeTake(12, "Unit 3.vdr2", "12 of 20", "5");
    const QString good = writeEssay(12, "Unit 3.vdr2", 4, 4, take);
    // A file of the older layout as the previous version wrote it, Base64 lines in CR LF.
    EssayFile old;
    old.version = 1;
    old.studentNumber = 12;
    old.points = 4;
    old.question = 4;
    old.studentName = QStringLiteral("Bo Kim");
    old.quizName = QStringLiteral("Unit 3.vdr2");
    old.essay = QString(100, u'x');
    // "eHh4" is Base64 for "xxx", so its first occurrence marks the start of the essay text. The
    // hundred letters become 136 characters, and the carriage return goes in after the first 76,
    // ahead of the line feed.
    QByteArray oldBytes = old.toBytes();
    const qsizetype b64 = oldBytes.indexOf("eHh4");
    oldBytes.insert(b64 + 76, "\r");
    // The byte just before the text is the last of its length count. With 136 characters and their
    // line breaks the count is well below 255, so adding one cannot carry into the byte before.
    oldBytes[b64 - 1] = char(oldBytes[b64 - 1] + 1); // the count holds the CR
    FolderListing::writeFile(essayPath("old.vsy"), oldBytes);
    // Built again from the fields, so it lacks the inserted carriage return; cutting the last five
    // bytes leaves a file that ends too early to be read.
    QByteArray damaged = EssayFile(old).toBytes();
    damaged.chop(5);
    FolderListing::writeFile(essayPath("damaged.vsy"), damaged);

    gradeEssayScrn *w = openGrader();
    QVERIFY(w);
    clickRow(w->fileList(), rowOf(w->fileList(), "old.vsy"));
    QCOMPARE(w->dataFld(0)->text(), QStringLiteral("Bo Kim"));
    QCOMPARE(w->essayFld()->toPlainText(), QString(100, u'x'));

    // A readable essay is shown first so that there is something on screen for the failed load to
    // clear away.
    clickRow(w->fileList(), rowOf(w->fileList(), good));
    QVERIFY(w->scoreNDeleteBtn()->isVisible());
    clickRow(w->fileList(), rowOf(w->fileList(), "damaged.vsy"));
    QCOMPARE(env->prompter.messages(), QStringList{kUnableToOpen});
    QCOMPARE(env->prompter.shown().first().explanation,
             QStringLiteral("Permissions may not allow this account to access this file. "));
    // Nothing of the essay before stays to be scored against the damaged one.
    QVERIFY(w->dataFld(0)->text().isEmpty());
    QVERIFY(!w->scoreNDeleteBtn()->isVisible());
    QVERIFY(!w->scoreNSaveBtn()->isVisible());
    QVERIFY(QFile::exists(essayPath("damaged.vsy")));
    QCOMPARE(scoreRow(take), QStringLiteral("12 of 20/5"));

    // A file gone since the listing is reported the same way.
    QVERIFY(QFile::remove(essayPath(good)));
    // The row is still listed although its file is gone, because the list is not refreshed while
    // the window is open.
    clickRow(w->fileList(), rowOf(w->fileList(), good));
    QCOMPARE(env->prompter.messages(), (QStringList{kUnableToOpen, kUnableToOpen}));

    // No essay folder: one row that opens nothing.
    QDir(essayFolder()).removeRecursively();
    gradeEssayScrn *none = openGrader();
    QVERIFY(none);
    QCOMPARE(rows(none->fileList()), QStringList{"Unable to get Essays"});
    clickRow(none->fileList(), 0);
    QVERIFY(!none->scoreNDeleteBtn()->isVisible());
    // Still the two messages from before: clicking the placeholder row does not try to open a
    // file, so no new one appears.
    QCOMPARE(env->prompter.messages().size(), 2);
    env->prompter.clear();
}

void TestGradeEssayScrn::scoreAndSave()
{
    const qint64 take = storeTake(12, "Chapter 4 Quiz.vdr2", "12 of 20", "3, 5, 7");
    const QString first = writeEssay(12, "Chapter 4 Quiz.vdr2", 4, 4, take, QStringLiteral("First essay"));
    const QString second = writeEssay(12, "Chapter 4 Quiz.vdr2", 6, 4, take, QStringLiteral("Second essay"));
    // Read now because scoring deletes the essay file, and the date is needed later to check the
    // text copy.
    const QString date = EssayFile::read(essayPath(first))->takeDate;
    gradeEssayScrn *w = openGrader();
    QVERIFY(w);
    clickRow(w->fileList(), rowOf(w->fileList(), first));

    // A cancelled dialog adds nothing and keeps the essay.
    env->prompter.queuePath(QString());
    // An empty path stands for a cancelled dialog. Saving comes before scoring, so without a copy
    // neither the score row nor the essay file may change.
    score(w, "4", w->scoreNSaveBtn());
    QCOMPARE(scoreRow(take), QStringLiteral("12 of 20/3, 5, 7"));
    QVERIFY(QFile::exists(essayPath(first)));
    QVERIFY(w->scoreNSaveBtn()->isVisible());
    // A place whose folder does not exist: the copy fails, nothing is added, the dialog comes again next time.
    const QString copies = env->home() + QStringLiteral("/Copies");
    env->prompter.queuePath(copies + QStringLiteral("/missing/any name.txt"));
    // Pressed without typing the points again: the 4 from the cancelled attempt must still be in
    // the field, and it is this 4 that is scored in the end.
    click(w->scoreNSaveBtn());
    QCOMPARE(env->prompter.messages(), QStringList{"Error in saving the file"});
    QCOMPARE(scoreRow(take), QStringLiteral("12 of 20/3, 5, 7"));
    QVERIFY(QFile::exists(essayPath(first)));

    // The copy is named after the essay file whatever name was typed, then the points go in.
    QVERIFY(QDir().mkpath(copies));
    env->prompter.queuePath(copies + QStringLiteral("/typed name.txt"));
    // The copy is taken from the text field and not from the file, so anything the teacher adds on
    // screen must be in it.
    w->essayFld()->appendPlainText(QStringLiteral("Teacher's note."));
    click(w->scoreNSaveBtn());
    QCOMPARE(env->prompter.shown().last().kind, QStringLiteral("save"));
    QCOMPARE(env->prompter.shown().last().text, QStringLiteral("Save the essay as text."));
    const QString copy = copies + u'/' + QString(first).replace(".vsy", ".txt");
    // The copy starts with name, room, quiz title without its ending, and date, one to a line,
    // followed by an empty line and the essay.
    QCOMPARE(QString::fromUtf8(readBytes(copy)), QStringLiteral("Ann Lee\nRoom 4\nChapter 4 Quiz\n") + date +
                                                     QStringLiteral("\n\nFirst essay\nTeacher's note."));
    QVERIFY(!QFile::exists(copies + QStringLiteral("/typed name.txt")));
    QCOMPARE(scoreRow(take), QStringLiteral("16 of 20/3, 7"));
    QVERIFY(!QFile::exists(essayPath(first)));
    QCOMPARE(rows(w->fileList()), QStringList{second});

    // The second copy goes into the same folder without a dialog, over an older copy of its name.
    const QString secondCopy = copies + u'/' + QString(second).replace(".vsy", ".txt");
    FolderListing::writeFile(secondCopy, "an older copy");
    clickRow(w->fileList(), 0);
    // No path is queued because the folder of the last successful save is used again. 16 + 1 = 17,
    // and question 7 stays missed as 1 is below its worth of 4.
    score(w, "1", w->scoreNSaveBtn());
    QVERIFY(QString::fromUtf8(readBytes(secondCopy)).endsWith(QStringLiteral("\n\nSecond essay")));
    QCOMPARE(scoreRow(take), QStringLiteral("17 of 20/3, 7"));
    QCOMPARE(w->fileList()->ListCount(), 0);
    QCOMPARE(env->prompter.messages(), QStringList{"Error in saving the file"});
}

void TestGradeEssayScrn::failuresKeepTheEssay()
{
    const qint64 take = storeTake(12, "Unit 3.vdr2", "12 of 20", "5");
    const QString name = writeEssay(12, "Unit 3.vdr2", 4, 4, take);
    // Written without a take id for a quiz that has no score row, so the search by student and
    // quiz finds nothing to add to.
    const QString noRow = writeEssay(12, "Never Stored.vdr2", 0, 4, 0);
    gradeEssayScrn *w = openGrader();
    QVERIFY(w);
    clickRow(w->fileList(), rowOf(w->fileList(), name));
    click(w->scoreNDeleteBtn()); // no points typed
    QCOMPARE(env->prompter.messages(), QStringList{"Please enter a score for this essay."});
    QVERIFY(!env->prompter.shown().last().caution);

    clickRow(w->fileList(), rowOf(w->fileList(), noRow));
    score(w, "4", w->scoreNDeleteBtn());
    QCOMPARE(env->prompter.messages().last(), kNotFound);
    QCOMPARE(env->prompter.shown().last().explanation, QStringLiteral("Score cannot be adjusted."));
    QVERIFY(QFile::exists(essayPath(noRow)));

    // The update fails: the database says why and the essay stays listed.
    DbFixture::readOnlyDatabase();
    // The database became read-only after the rows were stored, so the take is found and it is the
    // update that fails. The file may be deleted only after a successful update, otherwise the
    // essay would be lost without its points.
    clickRow(w->fileList(), rowOf(w->fileList(), name));
    score(w, "4", w->scoreNDeleteBtn());
    QCOMPARE(env->prompter.messages().last(), QStringLiteral("Database Error: 8"));
    QVERIFY(QFile::exists(essayPath(name)));
    QVERIFY(rows(w->fileList()).contains(name));
    QVERIFY(w->scoreNDeleteBtn()->isVisible());
    QCOMPARE(scoreRow(take), QStringLiteral("12 of 20/5"));
}

void TestGradeEssayScrn::deleteWithoutScoring()
{
    QStringList names;
    // Take 7 has no score row, which does not matter here: deleting without scoring works on files
    // alone.
    for (int q = 0; q < 5; ++q)
        names << writeEssay(12, "Unit 3.vdr2", q, 4, 7);
    gradeEssayScrn *w = openGrader();
    QVERIFY(w);
    printingLB *list = w->fileList();
    // Rows 1 and 3 chosen: row 1 is the one shown.
    clickRow(list, 1);
    // Adding a row further down leaves the topmost chosen row on show, which curQues confirms
    // against the file of row 1.
    clickRow(list, 3, Qt::ControlModifier);
    const std::optional<EssayFile> shown = EssayFile::read(essayPath(list->Cell(1, 0)));
    QCOMPARE(w->availPtsFld()->text(), QStringLiteral("Points Available: 4"));
    QCOMPARE(w->curQues, shown->question);
    clickRow(list, 4, Qt::ControlModifier);
    const QStringList chosen{list->Cell(1, 0), list->Cell(3, 0), list->Cell(4, 0)};
    // The middle one of three is made to fail, so the test shows that the loop goes on after an
    // error. Two of five rows go, leaving three, with the failed one still listed.
    QVERIFY(QFile::remove(essayPath(chosen.at(1)))); // gone since the listing
    click(w->deleteBtn());
    QCOMPARE(env->prompter.messages(), QStringList{"Error in deleting the " + chosen.at(1) + " file"});
    QCOMPARE(rows(list).size(), 3);
    QVERIFY(rows(list).contains(chosen.at(1)));
    QVERIFY(!QFile::exists(essayPath(chosen.at(0))));
    QVERIFY(!QFile::exists(essayPath(chosen.at(2))));
    QVERIFY(list->selectedItems().isEmpty());
    QVERIFY(!w->deleteBtn()->isVisible());
    QVERIFY(!w->deleteNotice()->isVisible());
    QVERIFY(w->dataFld(0)->text().isEmpty());

    // Scoring with several rows chosen takes only the essay on show.
    const qint64 take = storeTake(12, "Unit 3.vdr2", "0 of 20", "");
    QCOMPARE(take, qint64(1));
    // Indexes 10 and 11 give file names different from those left over in the folder from the
    // first half of this test.
    const QString a = writeEssay(12, "Unit 3.vdr2", 10, 4, take), b = writeEssay(12, "Unit 3.vdr2", 11, 4, take);
    gradeEssayScrn *w2 = openGrader();
    clickRow(w2->fileList(), rowOf(w2->fileList(), a));
    clickRow(w2->fileList(), rowOf(w2->fileList(), b), Qt::ControlModifier);
    // The listing order is not assumed, so the essay on show is worked out as the one in the upper
    // of the two rows.
    const QString shownName = w2->fileList()->Cell(qMin(rowOf(w2->fileList(), a), rowOf(w2->fileList(), b)), 0);
    score(w2, "2", w2->scoreNDeleteBtn());
    QCOMPARE(scoreRow(take), QStringLiteral("2 of 20/"));
    QVERIFY(!QFile::exists(essayPath(shownName)));
    const QString other = shownName == a ? b : a;
    QVERIFY(QFile::exists(essayPath(other)));
    QVERIFY(rows(w2->fileList()).contains(other));
}

void TestGradeEssayScrn::pointsFieldTakesDigitsOnly()
{
    gradeEssayScrn *w = openGrader();
    QVERIFY(w);
    QLineEdit *f = w->pointsFld();
    f->setFocus();
    QTest::keyClicks(f, "12a");
    QCOMPARE(f->text(), QStringLiteral("12"));
    QCOMPARE(env->prompter.beeps(), 1);
    // Each of these seven keys beeps and changes nothing, even Backspace, Delete and Left, which
    // brings the count from 1 to 8.
    for (Qt::Key k : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Return, Qt::Key_Space, Qt::Key_Minus,
                      Qt::Key_Period})
        QTest::keyClick(f, k);
    QCOMPARE(f->text(), QStringLiteral("12"));
    QCOMPARE(env->prompter.beeps(), 8);
    // With the whole text selected, a typed digit replaces it, so a wrong entry can be corrected
    // although the erasing keys are refused.
    f->selectAll();
    QTest::keyClicks(f, "7");
    QCOMPARE(f->text(), QStringLiteral("7"));
    QCOMPARE(env->prompter.beeps(), 8);
}

void TestGradeEssayScrn::selectionAndLookup()
{
    // Each essay is worth a different number of points, 1 to 5, so the points label tells which
    // one was loaded last.
    for (int q = 0; q < 5; ++q)
        writeEssay(12, "Unit 3.vdr2", q, q + 1, 3, QStringLiteral("The mitochondria is the powerhouse"));
    // A dictionary application for "dict:" addresses.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    FolderListing::writeFile(config + QStringLiteral("/mimeapps.list"),
                             "[Default Applications]\nx-scheme-handler/dict=dictionary.desktop\n");
    gradeEssayScrn *w = openGrader();
    QVERIFY(w);
    printingLB *list = w->fileList();
    clickRow(list, 2);
    const QString points = w->availPtsFld()->text();
    // The striped rows: even unselected rows light blue, the selected one the list's own.
    QImage shot(screenshot(w, QStringLiteral("gradeEssayScrn_rows")));
    const auto rowColour = [&](int row) {
        // Samples a point near the right end of the row, away from the text. The rectangle is in
        // viewport coordinates and the picture shows the whole window, so the point is mapped
        // before reading the pixel.
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        const QPoint p = list->viewport()->mapTo(w, QPoint(r.right() - 4, r.center().y()));
        return shot.pixelColor(p);
    };
    QCOMPARE(rowColour(0), printingLB::stripeColor());
    QCOMPARE(rowColour(4), printingLB::stripeColor());
    QVERIFY(rowColour(1) != printingLB::stripeColor());
    QVERIFY(rowColour(2) != printingLB::stripeColor());

    // A word selected offers "Lookup", which asks the dictionary for it.
    QTextCursor c = w->essayFld()->textCursor();
    // Position 4 follows "The " and 16 is twelve letters on, which selects exactly "mitochondria".
    c.setPosition(4);
    c.setPosition(16, QTextCursor::KeepAnchor);
    w->essayFld()->setTextCursor(c);
    QVERIFY(w->lookupBtn()->isVisible());
    click(w->lookupBtn());
    QCOMPARE(LinkRecorder::instance().opened(), QList<QUrl>{QUrl("dict:///mitochondria")});
    c.clearSelection();
    w->essayFld()->setTextCursor(c);
    QVERIFY(!w->lookupBtn()->isVisible());

    // A click below the last row empties the fields and the points typed; the points available stay.
    w->pointsFld()->setText(QStringLiteral("3"));
    // Five short rows leave the bottom of the list empty, so this click hits no item and clears
    // the selection.
    WindowTest::clickAt(list->viewport(), QPoint(20, list->viewport()->height() - 5));
    QVERIFY(list->selectedItems().isEmpty());
    QVERIFY(w->dataFld(0)->text().isEmpty());
    QVERIFY(w->essayFld()->toPlainText().isEmpty());
    QVERIFY(!w->scoreNDeleteBtn()->isVisible());
    QVERIFY(!w->deleteBtn()->isVisible());
    QCOMPARE(w->availPtsFld()->text(), points);
    QVERIFY(w->pointsFld()->text().isEmpty());
}

// Points typed for one essay stay with it: choosing another essay empties them, and a score
// button pressed then gives the note and scores nothing. Adding a row to the selection keeps
// the essay shown, and its points.
void TestGradeEssayScrn::pointsNeverPassToAnotherEssay()
{
    const qint64 take = storeTake(12, "Unit 3.vdr2", "12 of 20", "5, 7");
    const QString first = writeEssay(12, "Unit 3.vdr2", 4, 4, take, QStringLiteral("First essay"));
    const QString second = writeEssay(12, "Unit 3.vdr2", 6, 4, take, QStringLiteral("Second essay"));
    gradeEssayScrn *w = openGrader();
    QVERIFY(w);
    printingLB *list = w->fileList();
    clickRow(list, rowOf(list, first));
    QVERIFY(w->essayFld()->toPlainText().startsWith(QStringLiteral("First essay")));
    w->pointsFld()->setFocus();
    QTest::keyClicks(w->pointsFld(), "4");
    clickRow(list, rowOf(list, second), Qt::ControlModifier);
    // The lower of the rows chosen is the one shown.
    const bool firstShown = rowOf(list, first) < rowOf(list, second);
    // Either order is accepted: if the first essay is listed higher it stays on show with its 4,
    // otherwise the second one takes its place and the field is emptied.
    QCOMPARE(w->pointsFld()->text(), firstShown ? QStringLiteral("4") : QString());
    clickRow(list, rowOf(list, second));
    QVERIFY(w->essayFld()->toPlainText().startsWith(QStringLiteral("Second essay")));
    QVERIFY(w->pointsFld()->text().isEmpty());
    for (newCnvBtn *button : {w->scoreNDeleteBtn(), w->scoreNSaveBtn()}) {
        // Cleared on each round so that both buttons are shown to give the note, exactly once
        // each.
        env->prompter.clear();
        click(button);
        QCOMPARE(env->prompter.messages(), QStringList{"Please enter a score for this essay."});
        QCOMPARE(env->prompter.shown().last().explanation, QStringLiteral("Continue when finished."));
    }
    QCOMPARE(scoreRow(take), QStringLiteral("12 of 20/5, 7"));
    QCOMPARE(rows(list).size(), 2);

    // Scored, the essay goes; the one shown next starts empty too.
    score(w, "2", w->scoreNDeleteBtn());
    // 12 + 2 = 14. Question 7 stays among the misses as 2 is below 4, and the 4 typed earlier for
    // the other essay has left no trace.
    QCOMPARE(scoreRow(take), QStringLiteral("14 of 20/5, 7"));
    QVERIFY(w->pointsFld()->text().isEmpty());
    clickRow(list, 0);
    QVERIFY(w->essayFld()->toPlainText().startsWith(QStringLiteral("First essay")));
    QVERIFY(w->pointsFld()->text().isEmpty());
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included here, after the class, for its slots to be linked.
VENDREL_WINDOW_TEST_MAIN(TestGradeEssayScrn)
#include "tst_gradeEssayScrn.moc"
