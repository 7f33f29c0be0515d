// ctest: half-busy
#include "support/EventLimit.h"
#include "support/WindowTest.h"

#include "LayoutQuiz.h"

#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/PlusMinusContainer.h"
#include "controls/ghostEF.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "editor/ParamsScrn2.h"
#include "editor/catsToGiveScrn.h"
#include "editor/classesToAllowScrn.h"
#include "editor/customOrderScrn.h"
#include "editor/editCatsScrn.h"
#include "editor/giveTypeBtn.h"
#include "maintenance/PrefScrn.h"
#include "model/vdrQuiz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace Globals;

namespace {
// Handed to queueAnswer and queueEscape together with the reply a test wants given when the set
// editor asks about unsaved changes.
const QString kSaveQuestion = QStringLiteral("Do you want to save changes to this list before continuing?");

// Built afresh on each call from default location 2 of the preferences, so gPrefs must be set
// before writeSet or setFile is called.
QString setsFolder()
{
    return gPrefs->getDefaultLocations(2) + QStringLiteral("/VDR_Category Sets");
}

// The bytes go in as given, one category per line with a "\n" after each. Opening with WriteOnly
// empties a file that is already there, so a second call for the same name replaces the set. A
// failing QVERIFY here marks the test failed but returns only from this helper; the calling test
// runs on.
void writeSet(const QString &name, const QByteArray &lines)
{
    QVERIFY(QDir().mkpath(setsFolder()));
    QFile f(setsFolder() + u'/' + name + QStringLiteral(".txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(lines);
}

// A file that cannot be opened gives "(missing)" instead of empty bytes, so a comparison tells a
// set that was never written from one saved with no categories. Nothing is translated on reading,
// so expected values must match the file's line ends exactly.
QByteArray setFile(const QString &name)
{
    QFile f(setsFolder() + u'/' + name + QStringLiteral(".txt"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Replaces gCurQuiz. The reference stays good only while something still holds that quiz, so take
// it again after another call. The name doubles as the file name when savedAndRead reads the quiz
// back.
vdrQuiz &makeQuiz(const QString &layout, const QList<quint8> &cats = {})
{
    return makeLayoutQuiz(QStringLiteral("Sets Quiz.vdr2"), layout, 1, cats);
}

// Runs steps on the window of that object name once it is up, from inside whatever
// modal loop is running then (a dialog opened from a dialog); closes it afterwards if
// the steps left it open. seen tells whether it came.
void onWindow(const QString &name, std::function<void(QWidget *)> steps, bool *seen = nullptr)
{
    auto *poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name, steps, seen] {
        QWidget *w = WindowTest::topWindow(name);
        if (!w)
            return;
        // The timer must stop before the steps run. They may start event loops of their own, by
        // waiting or by opening a dialog, and a timer still ticking there would find the window
        // again and run the steps a second time. It is deleted later because this is its own slot.
        poll->stop();
        poll->deleteLater();
        // Set before the steps, so it says only that the window came up, not that the checks in
        // the steps passed. The variable must outlive the polling, since the timer writes through
        // the pointer.
        if (seen)
            *seen = true;
        // Keys and cell editors need the window in front.
        QApplication::setActiveWindow(w);
        if (!QTest::qWaitForWindowActive(w, eventLimitMs()))
            qWarning("the window did not come to the front");
        // The steps may close the window, and closing may delete it. The guarded pointer turns
        // null in that case, so the check after the steps never touches a dead widget. Closing a
        // window left open ends its modal loop and lets the click that opened it return.
        QPointer<QWidget> alive = w;
        steps(w);
        if (alive && alive->isVisible())
            alive->close();
    });
    poll->start();
}

// visualRect answers in viewport coordinates, so the point is good only for events sent to the
// list's viewport, not to the list itself. The index has no parent, so row counts top-level rows.
QPoint cellCentre(printingLB *list, int row, int column)
{
    return list->visualRect(list->model()->index(row, column)).center();
}

void clickCell(printingLB *list, int row, int column)
{
    WindowTest::clickAt(list->viewport(), cellCentre(list, row, column));
}

// The field of the cell open for typing, or nullptr.
QLineEdit *openCell(printingLB *list)
{
    // An editor that has been closed can remain a child of the viewport until its deferred
    // deletion runs, so only a visible field counts as open.
    for (QLineEdit *e : list->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            return e;
    return nullptr;
}

// Types text into the cell that the click opened, then ends the edit with Return (or leaves it open).
void typeInCell(printingLB *list, int row, int column, const QString &text, bool pressReturn = true)
{
    clickCell(list, row, column);
    QLineEdit *editor = openCell(list);
    QVERIFY(editor);
    // Selecting the old text first makes the typing replace it: 9 typed into a cell holding 2
    // gives 9, not 29. The keys arrive one by one as real key events, so whatever the field
    // refuses is dropped on the way, as "x2,-" ends up as "2".
    editor->selectAll();
    QTest::keyClicks(editor, text);
    if (pressReturn)
        QTest::keyClick(editor, Qt::Key_Return);
    // Lets work queued by the end of the edit run before the caller reads the list.
    QCoreApplication::processEvents();
}

// Returns the whole column, so a single comparison checks the texts, their order and the number of
// rows together.
QStringList column(const printingLB *list, int c)
{
    QStringList out;
    for (int r = 0; r < list->ListCount(); ++r)
        out << list->Cell(r, c);
    return out;
}

// The current quiz saved to its file and read back into a new quiz, as a take reads it.
std::shared_ptr<vdrQuiz> savedAndRead()
{
    // The folder may not exist yet in a fresh test setup, so it is made before saving. A failed
    // save or read gives nullptr, which callers must check before use. The quiz returned is
    // separate from gCurQuiz, so what it holds came through the file.
    QDir().mkpath(gCurQuiz->curFileLocation);
    if (!gCurQuiz->beginSave(false))
        return nullptr;
    auto read = std::make_shared<vdrQuiz>(QString());
    if (read->readFile(QDir(gCurQuiz->curFileLocation).filePath(gCurQuiz->quizName), false) != vdrQuiz::ReadOk)
        return nullptr;
    return read;
}

// Both rows are counted before the drop. With rows 1, 2-4, 5, 6, dragging 3 to 0 gives 6, 1, 2-4,
// 5; dragging 2 to 1 after that gives 6, 2-4, 1, 5.
void dragRow(printingLB *list, int from, int to)
{
    WindowTest::pressAt(list->viewport(), cellCentre(list, from, 1));
    QTest::mouseMove(list->viewport(), cellCentre(list, to, 1));
    WindowTest::releaseAt(list->viewport(), cellCentre(list, to, 1));
}
} // namespace

// Tests the windows that set a quiz's categories, counts to give, allowed classes and custom
// order, driving them with clicks and keys. Each test builds its quiz in gCurQuiz, registers the
// steps for a window, then makes the call that opens it; that call returns only when the window
// has closed, so the steps must be registered first. The results are then read from gCurQuiz, from
// the set files, or from the quiz saved and read back. Replies to questions are queued in
// env->prompter before the action that asks them.
class TestCatSets : public WindowTest
{
    Q_OBJECT

    // Opens the parameters window on gCurQuiz, runs steps and saves it with the give type
    // the steps chose.
    void withParams(std::function<void(ParamsScrn2 *)> steps)
    {
        // The steps run inside the modal loop that showMe starts below. If a check in them fails,
        // it returns only from the steps, and the window is still saved and closed here, so the
        // test does not hang. Steps that closed the window themselves skip the save.
        expectModal(QStringLiteral("ParamsScrn2"), [steps](QWidget *w) {
            QPointer<ParamsScrn2> p = qobject_cast<ParamsScrn2 *>(w);
            QVERIFY(p);
            QApplication::setActiveWindow(p);
            steps(p);
            if (p && p->isVisible())
                p->saveAndClose();
        });
        ParamsScrn2::showMe(nullptr);
    }

    // Joins each message's text and explanation with " / " and leaves out questions, which have
    // another kind. The list covers everything shown since the prompter was last cleared, so a
    // comparison with it also proves that no further message of that sort appeared.
    QStringList messages(bool caution) const
    {
        QStringList out;
        for (const auto &s : env->prompter.shown())
            if (s.kind == QLatin1String("message") && s.caution == caution)
                out << s.text + QStringLiteral(" / ") + s.explanation;
        return out;
    }

private Q_SLOTS:
    void countsPerCategory();
    void anotherSetStartsCountsAfresh();
    void allowedClasses();
    void noClassesKeepsTheQuizsChoice();
    void categorySetScenario();
    void setEditorKeepsEditsAndTheQuizsSet();
    void typedCellLeftByEachWay_data();
    void typedCellLeftByEachWay();
    void setEditorFromPreferences();
    void customOrderScenario();
    void customOrderThatNoLongerFits();
};

void TestCatSets::countsPerCategory()
{
    writeSet(QStringLiteral("Science"), "Physics\nBiology\nChemistry\n");
    // Physics: 1, 2 and 7; Biology: the match group 3-5 and 6; Chemistry: none.
    vdrQuiz &quiz = makeQuiz(QStringLiteral("00[=]00"), {0, 0, 1, 1, 1, 1, 0});
    quiz.myCurCats.initNewCat(QStringLiteral("Science"), QString());
    quiz.myParams.giveMethod = 2;
    bool seen = false;
    withParams([&](ParamsScrn2 *p) {
        QVERIFY(p->giveTypeBtnAt(2)->isChecked());
        QVERIFY(p->selCatsBtn()->isVisible() && p->selCatsBtn()->isEnabled());
        // Started before the click on selCatsBtn, because that click does not return until the
        // dialog has closed. The poll fires inside the dialog's own loop and works it from there;
        // seen is checked once the click is over.
        onWindow(
            QStringLiteral("catsToGiveScrn"),
            [this](QWidget *w) {
                auto *d = qobject_cast<catsToGiveScrn *>(w);
                QVERIFY(d);
                printingLB *list = d->catListBox();
                QCOMPARE(column(list, 0), (QStringList{"Physics", "Biology", "Chemistry"}));
                // A category past the highest one any question uses shows no number.
                QCOMPARE(column(list, 1), (QStringList{"3", "4", ""}));
                QCOMPARE(column(list, 2), (QStringList{"0", "0", "0"}));
                QCOMPARE(d->totQsFld()->text(), QStringLiteral("7"));
                QCOMPARE(d->totGiveFld()->text(), QStringLiteral("0"));
                // Only a "# to Give" cell opens for typing, and it takes digits only.
                clickCell(list, 0, 0);
                QVERIFY(!openCell(list));
                typeInCell(list, 1, 2, QStringLiteral("x2,-"));
                QCOMPARE(list->Cell(1, 2), QStringLiteral("2"));
                QCOMPARE(d->totGiveFld()->text(), QStringLiteral("2"));
                // The match group counts three: Accept refuses two and stays open.
                WindowTest::click(d->acceptBtn());
                QVERIFY(d->isVisible());
                QCOMPARE(messages(true),
                         QStringList{QStringLiteral("The category Biology has more match questions than you have "
                                                    "allotted. / Please raise this total to at least 3")});
                // More than the category holds is brought down to what it holds.
                typeInCell(list, 1, 2, QStringLiteral("9"));
                QCOMPARE(list->Cell(1, 2), QStringLiteral("4"));
                // Retried for a while, because the message may come after the cell already shows
                // the lowered number.
                VTRY_COMPARE(messages(false), QStringList{QStringLiteral("The category Biology holds 4 questions. / "
                                                                         "Its number to give has been set to 4.")});
                WindowTest::click(d->setToMaxBtn());
                // Each count goes to the number of questions in its category. Chemistry has none,
                // so it gets 0 although its question column is blank: 3 + 4 + 0 makes 7, and
                // lowering Physics to 2 then makes 6.
                QCOMPARE(column(list, 2), (QStringList{"3", "4", "0"}));
                QCOMPARE(d->totGiveFld()->text(), QStringLiteral("7"));
                typeInCell(list, 0, 2, QStringLiteral("2"));
                QCOMPARE(d->totGiveFld()->text(), QStringLiteral("6"));
                screenshot(d, QStringLiteral("catsToGiveScrn"));
                WindowTest::click(d->acceptBtn());
                QVERIFY(!d->isVisible());
            },
            &seen);
        click(p->selCatsBtn());
        QVERIFY(seen);
        // One number per category in the set's order, with 0 written out for Chemistry. Accept has
        // already put the counts into gCurQuiz here, while the parameters window is still open;
        // the same check after withParams shows that saving that window leaves them alone.
        QCOMPARE(gCurQuiz->myCurCats.getNumGiveByCatAsString(), QStringLiteral("2,4,0"));
    });
    QCOMPARE(gCurQuiz->myParams.giveMethod, quint8(2));
    QCOMPARE(gCurQuiz->myCurCats.getNumGiveByCatAsString(), QStringLiteral("2,4,0"));

    // A take of the saved quiz gives two Physics questions and the four of Biology, the group whole.
    const std::shared_ptr<vdrQuiz> read = savedAndRead();
    QVERIFY(read);
    read->initForTake();
    const QList<qint64> take = read->getTakeArray();
    // 2 from Physics plus 4 from Biology. The test does not fix which two of the Physics questions
    // 0, 1 and 6 are taken, so the loop below counts those in category 0 instead of naming them.
    QCOMPARE(take.size(), 6);
    int physics = 0;
    for (const qint64 q : take)
        physics += read->getQuesCatIdx(q) == 0;
    QCOMPARE(physics, 2);
    for (const qint64 q : {2, 3, 4, 5})
        QVERIFY(take.contains(q));
    // The take array holds question indices counted from 0, so the match group, questions 3 to 5
    // on screen, is 2, 3, 4. Wherever it lands in the take, its items must stand side by side and
    // in that order.
    const qsizetype group = take.indexOf(2);
    QCOMPARE(take.mid(group, 3), (QList<qint64>{2, 3, 4}));
}

void TestCatSets::anotherSetStartsCountsAfresh()
{
    writeSet(QStringLiteral("Science"), "Physics\nBiology\n");
    writeSet(QStringLiteral("Maths"), "Algebra\nGeometry\n");
    vdrQuiz &quiz = makeQuiz(QStringLiteral("000"), {0, 1, 1});
    quiz.myCurCats = categoryClass();
    // The counts fit the quiz built above: category indices 0, 1, 1 put one question in Physics
    // and two in Biology.
    quiz.myCurCats.initNewCat(QStringLiteral("Science"), QStringLiteral("1,2"));
    withParams([&](ParamsScrn2 *p) {
        // Opening on the quiz's own set keeps its counts.
        QCOMPARE(p->categoriesMenu()->currentText(), QStringLiteral("Science"));
        QCOMPARE(gCurQuiz->myCurCats.getNumGiveByCatAsString(), QStringLiteral("1,2"));
        p->categoriesMenu()->setCurrentIndex(p->categoriesMenu()->findText(QStringLiteral("Maths")));
        QCOMPARE(gCurQuiz->myCurCats.getSetName(), QStringLiteral("Maths"));
        // Counts are stored by position, not by category name. Kept across the change, the 1 and 2
        // meant for Physics and Biology would pass to Algebra and Geometry.
        QVERIFY(gCurQuiz->myCurCats.getNumGiveByCatAsString().isEmpty());
        // Give type 2 then waits for counts of the new set.
        p->giveTypeBtnAt(2)->setChecked(true);
        onWindow(QStringLiteral("catsToGiveScrn"), [](QWidget *w) {
            auto *d = qobject_cast<catsToGiveScrn *>(w);
            QCOMPARE(column(d->catListBox(), 2), (QStringList{"0", "0"}));
            WindowTest::click(d->setToMaxBtn());
            WindowTest::click(d->acceptBtn());
        });
        click(p->selCatsBtn());
    });
    // The same text as before the change, but counted anew: the questions keep their category
    // indices 0, 1, 1, so the maximum is 1 for Algebra and 2 for Geometry. The zeros checked when
    // the dialog opened show that the old counts were not carried over.
    QCOMPARE(gCurQuiz->myCurCats.getNumGiveByCatAsString(), QStringLiteral("1,2"));
    QCOMPARE(gCurQuiz->myCurCats.getSetName(), QStringLiteral("Maths"));
}

void TestCatSets::allowedClasses()
{
    // The dialog lists the classes in this order of insertion, which the row numbers used below
    // depend on.
    for (const char *name : {"Red", "Blue", "Green"})
        QVERIFY(DBCtrl::insertClass(QString::fromLatin1(name)));
    vdrQuiz &quiz = makeQuiz(QStringLiteral("00"));
    // Stored in another letter case, and a class that is gone.
    quiz.setDisallowedClasses(QStringLiteral("BLUE\tGone"));
    withParams([&](ParamsScrn2 *p) {
        p->TabPanel1()->setCurrentIndex(1);
        bool seen = false;
        onWindow(
            QStringLiteral("classesToAllowScrn"),
            [](QWidget *w) {
                auto *d = qobject_cast<classesToAllowScrn *>(w);
                printingLB *list = d->catList();
                QCOMPARE(column(list, 1), (QStringList{"Red", "Blue", "Green"}));
                auto ticks = [list] {
                    QList<bool> out;
                    for (int r = 0; r < list->ListCount(); ++r)
                        out << (list->topLevelItem(r)->checkState(0) == Qt::Checked);
                    return out;
                };
                // A tick means the class is allowed. "BLUE" matches Blue in spite of its case and
                // leaves that row unticked, while "Gone" matches no row at all.
                QCOMPARE(ticks(), (QList<bool>{true, false, true}));
                QVERIFY(!d->selectAllCk()->isChecked());
                WindowTest::clickAt(d->selectAllCk(), QPoint(6, 8));
                QCOMPARE(ticks(), (QList<bool>{true, true, true}));
                // Unticking a class unticks "Select All"; unticking that changes no class.
                list->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
                QVERIFY(!d->selectAllCk()->isChecked());
                list->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
                screenshot(d, QStringLiteral("classesToAllowScrn"));
                // Escape keeps the dialog; Return saves.
                QTest::keyClick(d, Qt::Key_Escape);
                QVERIFY(d->isVisible());
                QTest::keyClick(list, Qt::Key_Return);
                QVERIFY(!d->isVisible());
            },
            &seen);
        click(p->setClassesBtn());
        QVERIFY(seen);
    });
    // The stored list is made from the rows left unticked. Blue was ticked by "Select All" and so
    // is allowed now, and Gone has dropped out because it has no row. Had "Select All" cleared the
    // other rows when it went off, Blue would be listed here too.
    QCOMPARE(gCurQuiz->getDisallowedClasses(), (QStringList{"Red", "Green"}));
    const std::shared_ptr<vdrQuiz> read = savedAndRead();
    QVERIFY(read);
    QCOMPARE(read->getDisallowedClasses(), (QStringList{"Red", "Green"}));
}

void TestCatSets::noClassesKeepsTheQuizsChoice()
{
    vdrQuiz &quiz = makeQuiz(QStringLiteral("0"));
    quiz.setDisallowedClasses(QStringLiteral("Red"));
    expectModal(QStringLiteral("classesToAllowScrn"), [](QWidget *w) {
        auto *d = qobject_cast<classesToAllowScrn *>(w);
        // With no classes the list holds one placeholder row, its text in column 0, where class
        // rows have their tick box. It must not be taken for a class: closing the dialog has to
        // leave the stored "Red" as it was.
        QCOMPARE(d->catList()->ListCount(), 1);
        QCOMPARE(d->catList()->Cell(0, 0), QStringLiteral("No Classes Available"));
        QVERIFY(!d->selectAllCk()->isChecked());
        WindowTest::click(d->closeBtn());
    });
    classesToAllowScrn::showMe(nullptr);
    QCOMPARE(gCurQuiz->getDisallowedClasses(), QStringList{"Red"});
}

void TestCatSets::categorySetScenario()
{
    makeQuiz(QStringLiteral("000"));
    withParams([&](ParamsScrn2 *p) {
        QVERIFY(p->editCatBtn()->isEnabled());
        bool seen = false;
        onWindow(
            QStringLiteral("editCatsScrn"),
            [](QWidget *w) {
                auto *e = qobject_cast<editCatsScrn *>(w);
                QCOMPARE(e->windowTitle(), QStringLiteral("Edit Categories"));
                QCOMPARE(e->catSetsMenu()->count(), 0);
                QCOMPARE(e->newSetBtn()->text(), QStringLiteral("Cancel"));
                QCOMPARE(e->newSetFld()->text(), QStringLiteral("Enter Category Set Name"));
                // The field starts out holding its prompt as real text. The click has to make way
                // for the typing, since the set created below is named just "Biology". Typing
                // turns the button from "Cancel" to "Create", and creating the set turns it back.
                WindowTest::click(e->newSetFld());
                QTest::keyClicks(e->newSetFld(), QStringLiteral("Biology"));
                QCOMPARE(e->newSetBtn()->text(), QStringLiteral("Create"));
                WindowTest::click(e->newSetBtn());
                QCOMPARE(e->catSetsMenu()->currentText(), QStringLiteral("Biology"));
                QCOMPARE(e->newSetBtn()->text(), QStringLiteral("Cancel"));
                // Plus and minus are one control, told apart by where the click lands: x = 10 is
                // plus, and x = 34, used in the later tests, is minus.
                WindowTest::clickAt(e->editCatsPlusMinus(), QPoint(10, 11));
                QLineEdit *cell = openCell(e->catsList());
                QVERIFY(cell);
                QTest::keyClicks(cell, QStringLiteral("Cells"));
                QTest::keyClick(cell, Qt::Key_Return);
                VTRY_COMPARE(e->catsList()->ListCount(), 2);
                // Return in the last row adds a row and opens its cell. The first editor may
                // linger a moment, so the wait goes on until a different field is open; otherwise
                // "Genetics" could be typed into the old one.
                VTRY_VERIFY(openCell(e->catsList()) && openCell(e->catsList()) != cell);
                cell = openCell(e->catsList());
                QTest::keyClicks(cell, QStringLiteral("Genetics"));
                screenshot(e, QStringLiteral("editCatsScrn"));
                // Pressed while the cell with "Genetics" is still open. Attaching must first take
                // over the typed text, then write the set file and give the set to the quiz.
                WindowTest::click(e->attachBtn());
                QVERIFY(!e->isVisible());
            },
            &seen);
        click(p->editCatBtn());
        QVERIFY(seen);
        QCOMPARE(p->categoriesMenu()->currentText(), QStringLiteral("Biology"));
        QVERIFY(p->selCatsBtn()->isEnabled());
    });
    QCOMPARE(setFile(QStringLiteral("Biology")), QByteArray("Cells\nGenetics\n"));
    QCOMPARE(gCurQuiz->myCurCats.getSetName(), QStringLiteral("Biology"));
    QCOMPARE(*gCurQuiz->myCurCats.getCatItemsList(), (QStringList{"Cells", "Genetics"}));
    // Attaching saved the changed list without asking about it.
    QVERIFY(env->prompter.shown().isEmpty());
}

void TestCatSets::setEditorKeepsEditsAndTheQuizsSet()
{
    writeSet(QStringLiteral("Science"), "Physics\nChemistry\n");
    writeSet(QStringLiteral("Art"), "Drawing\n");
    // Another quiz in the quizzes folder follows "Science" too.
    QVERIFY(QDir().mkpath(gPrefs->getDefaultLocations(0)));
    makeQuiz(QStringLiteral("0"));
    gCurQuiz->quizName = QStringLiteral("Lab Quiz.vdr2");
    gCurQuiz->myCurCats.initNewCat(QStringLiteral("Science"), QString());
    QVERIFY(gCurQuiz->beginSave(false));

    // Replaces gCurQuiz, so the "Lab Quiz" is left only as a file. When the label names it as a
    // user of "Science", the name cannot come from the open quiz, which is called "Sets Quiz".
    vdrQuiz &quiz = makeQuiz(QStringLiteral("00"), {0, 1});
    quiz.myCurCats = categoryClass();
    quiz.myCurCats.initNewCat(QStringLiteral("Science"), QStringLiteral("1,1"));
    expectModal(QStringLiteral("editCatsScrn"), [this](QWidget *w) {
        auto *e = qobject_cast<editCatsScrn *>(w);
        QApplication::setActiveWindow(e);
        QCOMPARE(e->catSetsMenu()->currentText(), QStringLiteral("Science"));
        QCOMPARE(column(e->catsList(), 0), (QStringList{"Physics", "Chemistry"}));
        QVERIFY(e->usedByLbl()->text().contains(QStringLiteral("Lab Quiz")));
        // The edit still open, the menu's question takes what was typed.
        typeInCell(e->catsList(), 1, 0, QStringLiteral("Biology"), false);
        QVERIFY(e->listDirty);
        // "Cancel" keeps the list being edited and its set in the menu.
        env->prompter.queueAnswer(Prompter::Cancel, kSaveQuestion);
        // The question comes up during this call, so its answer had to be queued beforehand. The
        // menu has already moved to "Art" when the answer is given and must be put back to
        // "Science", or it would name one set while the list shows another.
        e->catSetsMenu()->setCurrentIndex(e->catSetsMenu()->findText(QStringLiteral("Art")));
        QCOMPARE(e->catSetsMenu()->currentText(), QStringLiteral("Science"));
        QCOMPARE(column(e->catsList(), 0), (QStringList{"Physics", "Biology"}));
        // "Save" writes it before the other set shows; showing a set attaches nothing.
        env->prompter.queueAnswer(Prompter::Action, kSaveQuestion);
        e->catSetsMenu()->setCurrentIndex(e->catSetsMenu()->findText(QStringLiteral("Art")));
        QCOMPARE(setFile(QStringLiteral("Science")), QByteArray("Physics\nBiology\n"));
        QCOMPARE(column(e->catsList(), 0), QStringList{"Drawing"});
        QVERIFY(e->usedByLbl()->text().isEmpty());
        QCOMPARE(gCurQuiz->myCurCats.getSetName(), QStringLiteral("Science"));
        // Removing a row is a change to ask about.
        e->catsList()->setCurrentItem(e->catsList()->topLevelItem(0));
        WindowTest::clickAt(e->editCatsPlusMinus(), QPoint(34, 11));
        QCOMPARE(e->catsList()->ListCount(), 0);
        QVERIFY(e->listDirty);
        // Escape counts as "Cancel": the menu returns to "Art" and the list stays as edited, with
        // its row removed but not saved.
        env->prompter.queueEscape(kSaveQuestion);
        e->catSetsMenu()->setCurrentIndex(e->catSetsMenu()->findText(QStringLiteral("Science")));
        QCOMPARE(e->catSetsMenu()->currentText(), QStringLiteral("Art"));

        // A set name is one plain file name, and no other set's in any letter case.
        for (const QString &name : {QStringLiteral("../Sneaky"), QStringLiteral("sCIENCE")}) {
            // A refused name stays in the field, so the field is selected again each time and the
            // next name replaces it. The last one, "sCIENCE", is still there for the plus click
            // below.
            e->newSetFld()->setFocus();
            e->newSetFld()->selectAll();
            QTest::keyClicks(e->newSetFld(), name);
            WindowTest::click(e->newSetBtn());
            QCOMPARE(e->catSetsMenu()->count(), 2);
        }
        // One message for each refused name. The questions asked earlier in this test are not
        // counted among the messages.
        QCOMPARE(env->prompter.messages().size(), 2);
        QVERIFY(!QFile::exists(setsFolder() + QStringLiteral("/../Sneaky.txt")));
        // Plus while a name waits to be created adds no row.
        WindowTest::clickAt(e->editCatsPlusMinus(), QPoint(10, 11));
        QCOMPARE(e->catsList()->ListCount(), 0);
        QCOMPARE(env->prompter.messages().last(),
                 QStringLiteral("Please click 'Create' or clear the 'Create New Set' field."));
        e->newSetFld()->clear();
        QCOMPARE(e->newSetBtn()->text(), QStringLiteral("Cancel"));
        // Leaves without writing the emptied list: after the window has closed, the "Art" file
        // still holds "Drawing".
        WindowTest::click(e->newSetBtn());
        QVERIFY(!e->isVisible());
    });
    editCatsScrn::showMe(true, nullptr);
    // The quiz keeps its own set, read back as saved, with its counts.
    QCOMPARE(gCurQuiz->myCurCats.getSetName(), QStringLiteral("Science"));
    QCOMPARE(*gCurQuiz->myCurCats.getCatItemsList(), (QStringList{"Physics", "Biology"}));
    QCOMPARE(gCurQuiz->myCurCats.getNumGiveByCatAsString(), QStringLiteral("1,1"));
    QCOMPARE(setFile(QStringLiteral("Art")), QByteArray("Drawing\n"));
}

// Each name selects a branch in the test below. "another cell" has no comparison of its own and
// falls to the final else, so a new row added here needs its own branch or it will run as that
// one.
void TestCatSets::typedCellLeftByEachWay_data()
{
    QTest::addColumn<QString>("way");
    for (const char *way : {"Save", "Attach", "Create", "minus", "another cell"})
        QTest::newRow(way) << QString::fromLatin1(way);
}

// A category typed into a cell still open is kept by every way out of it, and the list
// never hands Qt an editor it has already let go of.
void TestCatSets::typedCellLeftByEachWay()
{
    QFETCH(QString, way);
    // Set before the window opens, so that it covers the whole run. Qt prints this warning when a
    // view is told to commit or close an editor it no longer knows.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to this view")));
    writeSet(QStringLiteral("Science"), "Physics\nChemistry\n");
    vdrQuiz &quiz = makeQuiz(QStringLiteral("00"), {0, 1});
    quiz.myCurCats.initNewCat(QStringLiteral("Science"), QStringLiteral("1,1"));
    bool seen = false;
    expectModal(QStringLiteral("editCatsScrn"), [&](QWidget *w) {
        auto *e = qobject_cast<editCatsScrn *>(w);
        QApplication::setActiveWindow(e);
        QVERIFY(QTest::qWaitForWindowActive(e, eventLimitMs()));
        typeInCell(e->catsList(), 1, 0, QStringLiteral("Biology"), false);
        QVERIFY(openCell(e->catsList()));
        if (way == u"Save") {
            WindowTest::click(e->saveBtn());
        } else if (way == u"Attach") {
            WindowTest::click(e->attachBtn());
        } else if (way == u"Create") {
            WindowTest::click(e->newSetFld());
            QTest::keyClicks(e->newSetFld(), QStringLiteral("Botany"));
            // Creating a set switches the list away from "Science", whose open edit counts as a
            // change, so the save question comes up first. The answer writes "Biology" to the old
            // set before "Botany" is shown.
            env->prompter.queueAnswer(Prompter::Action, kSaveQuestion);
            WindowTest::click(e->newSetBtn());
            QCOMPARE(e->catSetsMenu()->currentText(), QStringLiteral("Botany"));
        } else if (way == u"minus") {
            // The first row selected, then taken away: what was typed in the second stays.
            e->catsList()->setCurrentItem(e->catsList()->topLevelItem(0));
            // The removal shifts the second row up while its editor is still open. The typed text
            // must go to the row it belongs to, leaving "Biology" alone in the list rather than
            // "Chemistry".
            WindowTest::clickAt(e->editCatsPlusMinus(), QPoint(34, 11));
            QCOMPARE(column(e->catsList(), 0), QStringList{"Biology"});
            WindowTest::click(e->saveBtn());
        } else {
            // The click opens a cell in the other row, which must commit the first edit instead of
            // dropping it.
            clickCell(e->catsList(), 0, 0);
            QCOMPARE(column(e->catsList(), 0), (QStringList{"Physics", "Biology"}));
            WindowTest::click(e->saveBtn());
        }
        // Set only after the branch has run through, since a failed check returns from this lambda
        // early and then leaves it false.
        seen = true;
        if (e->isVisible())
            e->close();
    });
    editCatsScrn::showMe(true, nullptr);
    QVERIFY(seen);
    QCOMPARE(setFile(QStringLiteral("Science")),
             way == u"minus" ? QByteArray("Biology\n") : QByteArray("Physics\nBiology\n"));
}

void TestCatSets::setEditorFromPreferences()
{
    // With no quiz open there is nothing to attach a set to, so the editor opened from the
    // preferences must show "Attach" disabled.
    gCurQuiz.reset();
    writeSet(QStringLiteral("Art"), "Drawing\n");
    expectModal(QStringLiteral("PrefScrn"), [](QWidget *w) {
        auto *p = qobject_cast<PrefScrn *>(w);
        QApplication::setActiveWindow(p);
        bool seen = false;
        onWindow(
            QStringLiteral("editCatsScrn"),
            [](QWidget *w) {
                auto *e = qobject_cast<editCatsScrn *>(w);
                QVERIFY(!e->attachBtn()->isEnabled());
                QCOMPARE(e->catSetsMenu()->currentText(), QStringLiteral("Art"));
                WindowTest::click(e->saveBtn());
            },
            &seen);
        click(p->setCatsBtn());
        QVERIFY(seen);
        // The preferences close once they hold a password.
        p->reqPWforPractice()->setChecked(false);
        p->PwordFld()->clear();
        QTest::keyClicks(p->PwordFld(), QStringLiteral("closing"));
        p->hndlSaving();
    });
    PrefScrn::showMe(nullptr);
    QVERIFY(gCurQuiz);
    QCOMPARE(gCurQuiz->quizName, QStringLiteral("Untitled.vdr2"));
    // Showing a set attached nothing.
    QVERIFY(gCurQuiz->myCurCats.getSetName().isEmpty());
}

void TestCatSets::customOrderScenario()
{
    vdrQuiz &quiz = makeQuiz(QStringLiteral("0[=]00"));
    quiz.myParams.giveMethod = 3;
    // Only registers the steps; nothing happens until the button is clicked. It must therefore be
    // called before that click.
    auto dragIntoOrder = [](bool *seen) {
        onWindow(
            QStringLiteral("customOrderScrn"),
            [](QWidget *w) {
                auto *c = qobject_cast<customOrderScrn *>(w);
                QCOMPARE(c->windowTitle(), QStringLiteral("Set Custom Give Order"));
                printingLB *list = c->quesListLB();
                // Column 0 counts questions from 1. A match group takes a single row, "2-4", so a
                // drag moves it whole and cannot split it.
                QCOMPARE(column(list, 0), (QStringList{"1", "2-4", "5", "6"}));
                QCOMPARE(column(list, 1), (QStringList{"Question 1", "[Match Group]", "Question 5", "Question 6"}));
                QVERIFY(!c->setBtn()->isVisible());
                dragRow(list, 3, 0);
                QCOMPARE(column(list, 0), (QStringList{"6", "1", "2-4", "5"}));
                QVERIFY(c->setBtn()->isVisible());
                dragRow(list, 2, 1);
                QCOMPARE(column(list, 0), (QStringList{"6", "2-4", "1", "5"}));
                // Rows stay rows: none became a child of another.
                for (int r = 0; r < list->ListCount(); ++r)
                    QCOMPARE(list->topLevelItem(r)->childCount(), 0);
                screenshot(c, QStringLiteral("customOrderScrn"));
                WindowTest::click(c->setBtn());
                QVERIFY(!c->isVisible());
            },
            seen);
    };
    withParams([&](ParamsScrn2 *p) {
        QVERIFY(p->setCustomOrdBtn()->isVisible() && p->setCustomOrdBtn()->isEnabled());
        bool seen = false;
        dragIntoOrder(&seen);
        click(p->setCustomOrdBtn());
        QVERIFY(seen);
        // The rows 6, 2-4, 1, 5 written as indices from 0, with the group spelled out: 6 gives 5,
        // 2-4 gives 1,2,3, 1 gives 0 and 5 gives 4.
        QCOMPARE(gCurQuiz->myParams.customOrder, QStringLiteral("5,1,2,3,0,4"));
        // Opened again, the window shows the stored order; Cancel keeps it.
        seen = false;
        onWindow(
            QStringLiteral("customOrderScrn"),
            [](QWidget *w) {
                auto *c = qobject_cast<customOrderScrn *>(w);
                QCOMPARE(column(c->quesListLB(), 0), (QStringList{"6", "2-4", "1", "5"}));
                WindowTest::click(c->closeBtn());
            },
            &seen);
        click(p->setCustomOrdBtn());
        QVERIFY(seen);
    });
    QCOMPARE(gCurQuiz->myParams.customOrder, QStringLiteral("5,1,2,3,0,4"));
    const std::shared_ptr<vdrQuiz> read = savedAndRead();
    QVERIFY(read);
    read->initForTake();
    // Give type 3 follows the stored order exactly, entry by entry, after a save and a read.
    QCOMPARE(read->getTakeArray(), (QList<qint64>{5, 1, 2, 3, 0, 4}));
}

void TestCatSets::customOrderThatNoLongerFits()
{
    // Five entries for six questions (one was added since), and an index past the last.
    for (const QString &stored : {QStringLiteral("0,1,2,3,4"), QStringLiteral("9,0,1,2,3,4")}) {
        // The first string fails by its count, five for six questions. The second has the right
        // count and fails only by its 9, since the indices run from 0 to 5, so each pass tests a
        // different check.
        vdrQuiz &quiz = makeQuiz(QStringLiteral("0[=]00"));
        quiz.myParams.customOrder = stored;
        // The messages are compared as a whole list below, so those of the previous pass must go
        // first.
        env->prompter.clear();
        // Each opening builds a new window from the quiz as it is now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!topWindow(QStringLiteral("customOrderScrn")));
        expectModal(QStringLiteral("customOrderScrn"), [](QWidget *w) {
            auto *c = qobject_cast<customOrderScrn *>(w);
            QCOMPARE(c->quesListLB()->ListCount(), 0);
        });
        customOrderScrn::instance()->getCustomOrder();
        QCOMPARE(env->prompter.messages(), QStringList{"There was an error displaying the test questions."});
        // An order that does not fit is thrown away, not repaired, and the list stays empty for
        // that opening.
        QVERIFY(gCurQuiz->myParams.customOrder.isEmpty());
    }
    // Opened again, it shows quiz order.
    expectModal(QStringLiteral("customOrderScrn"), [](QWidget *w) {
        QCOMPARE(column(qobject_cast<customOrderScrn *>(w)->quesListLB(), 0), (QStringList{"1", "2-4", "5", "6"}));
    });
    // Still the quiz of the last pass, its bad order now cleared, so the rows come in the order of
    // the questions and no stored order is needed.
    customOrderScrn::instance()->getCustomOrder();
}

// Stands in for main. The moc output is included after it because the class with Q_OBJECT is
// declared in this source file, not in a header.
VENDREL_WINDOW_TEST_MAIN(TestCatSets)
#include "tst_catSets.moc"
