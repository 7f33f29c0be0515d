// ctest: waits
#include "support/EventLimit.h"
#include "support/RefusedHashing.h"
#include "support/WindowTest.h"

#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/SqlDatabase.h"
#include "app/SqlStatement.h"
#include "app/vdrPrefs.h"
#include "controls/getInputScrn.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "model/QuizFolderTag.h"
#include "model/tester.h"
#include "platform/widgets/Canvas.h"
#include "start/StartButton.h"
#include "start/StartScrn.h"
#include "start/testSelectionScrn.h"
#include "start/tsClass.h"
#include "start/tsName.h"
#include "start/tsTest.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidgetItem>

using namespace Globals;

namespace {
void makeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

QString quizzes()
{
    return gPrefs->getDefaultLocations(0);
}

// The rows of a list as "text|tag", children indented by two blanks.
QStringList rowsOf(QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = list->topLevelItem(i);
        out << row->text(0) + "|" + row->data(0, Qt::UserRole).toString();
        for (int c = 0; c < row->childCount(); ++c)
            out << "  " + row->child(c)->text(0) + "|" + row->child(c)->data(0, Qt::UserRole).toString();
    }
    return out;
}

QRect rowRect(QTreeWidget *list, QTreeWidgetItem *item)
{
    list->scrollToItem(item);
    return list->visualItemRect(item);
}

void clickItem(QTreeWidget *list, QTreeWidgetItem *item)
{
    WindowTest::clickAt(list->viewport(), rowRect(list, item).center());
}

void doubleClickItem(QTreeWidget *list, QTreeWidgetItem *item)
{
    const QPoint at = rowRect(list, item).center();
    WindowTest::clickAt(list->viewport(), at);
    WindowTest::doubleClickAt(list->viewport(), at);
}

// What the test window was handed.
struct HandOver
{
    int count = 0;
    QString tag;
};
} // namespace

class TestTestSelection : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void opensFromTakeATest();
    void noClassesGivesTheErrorRow();
    void viewsSlideBackAndForth();
    void placeholderRowLeadsNowhere();
    void firstNameCanBeChosen();
    void studentPassword();
    void passwordsThatCannotBeChecked();
    void wrongEntriesInARowWait();
    void subFoldersOneLevelDeep();
    void autoSelectedTestInASubFolder();
    void missingStudentRecordStops();

protected:
    void setUpTest() override
    {
        getInputScrn::setRetryWait(200);
        getInputScrn::resetWrongEntries();
        testSelectionScrn::testWindowOpener() = [this](const QString &tag) {
            ++m_handOver.count;
            m_handOver.tag = tag;
        };
        m_handOver = {};
    }
    void tearDownTest() override { testSelectionScrn::testWindowOpener() = {}; }

private:
    HandOver m_handOver;
    qint64 m_ann = 0, m_bob = 0;
    // Math with Ann Lee (id "A-7", password annPassword) and Bob Ray; Art with nobody.
    void addSchool(const QString &annPassword = QString());
    testSelectionScrn *openSelection();
    // Waits until the panes have slid to view.
    static bool settledOn(testSelectionScrn *w, int view);
    // Answers the student password prompt with each text in turn (Return after each); empty list: Cancel.
    void answerStudentPrompt(const QStringList &typed, QStringList *warnings = nullptr);
};

void TestTestSelection::addSchool(const QString &annPassword)
{
    QVERIFY(DBCtrl::insertClass(QStringLiteral("Math")));
    QVERIFY(DBCtrl::insertClass(QStringLiteral("Art")));
    m_ann = DBCtrl::insertName("Ann", "Lee", "A-7", annPassword, "Math", QImage());
    m_bob = DBCtrl::insertName("Bob", "Ray", "", "", "Math", QImage());
    QVERIFY(m_ann > 0 && m_bob > 0);
}

testSelectionScrn *TestTestSelection::openSelection()
{
    auto *w = new testSelectionScrn;
    w->show();
    if (!QTest::qWaitForWindowExposed(w, eventLimitMs()))
        return nullptr;
    return w;
}

bool TestTestSelection::settledOn(testSelectionScrn *w, int view)
{
    // Each step of the slide runs as soon as the test looks again, not after the timer's interval.
    return waitForEvent([&] {
               fireTimer(w, QStringLiteral("animateTimer"));
               return !w->animateTimer()->isActive();
           }) &&
           w->curView == view && w->selCtr1()->geometry().left() == -400 * view &&
           w->selCtr2()->geometry().left() == 400 - 400 * view && w->selCtr3()->geometry().left() == 800 - 400 * view;
}

void TestTestSelection::answerStudentPrompt(const QStringList &typed, QStringList *warnings)
{
    expectModal(QStringLiteral("getInputScrn"), [typed, warnings](QWidget *d) {
        auto *p = qobject_cast<getInputScrn *>(d);
        QVERIFY(p);
        QCOMPARE(p->promptTxt()->text(), QStringLiteral("Please enter your student password."));
        QVERIFY(!p->setPWBox()->isVisible());
        QCOMPARE(p->theMsgFld()->echoMode(), QLineEdit::Password);
        if (typed.isEmpty()) {
            click(p->cancelBtn());
            return;
        }
        for (const QString &t : typed) {
            VTRY_VERIFY(p->theMsgFld()->isEnabled());
            p->theMsgFld()->clear();
            QTest::keyClicks(p->theMsgFld(), t);
            QTest::keyClick(p->theMsgFld(), Qt::Key_Return);
            if (warnings && p->isVisible() && p->sorryWarn()->isVisible())
                *warnings << p->sorryWarn()->text();
        }
        if (p->isVisible())
            click(p->cancelBtn());
    });
}

void TestTestSelection::opensFromTakeATest()
{
    addSchool();
    StartScrn *s = StartScrn::instance();
    QVERIFY(QTest::qWaitForWindowExposed(s, eventLimitMs()));
    QVERIFY(s->startBtn(0)->isEnabled());
    click(s->startBtn(0));
    VTRY_VERIFY(topWindow(QStringLiteral("testSelectionScrn")));
    VTRY_VERIFY(!topWindow(QStringLiteral("StartScrn")));
    auto *w = qobject_cast<testSelectionScrn *>(topWindow(QStringLiteral("testSelectionScrn")));
    QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
    QCOMPARE(w->windowTitle(), QStringLiteral("Testing Start Screen"));
    QCOMPARE(w->content()->size(), QSize(400, 640));
    QCOMPARE(w->selCtr1()->Label1()->text(), QStringLiteral("Select Your Class"));
    QCOMPARE(rowsOf(w->selCtr1()->classLB()), (QStringList{"Math|", "Art|"}));
    QVERIFY(w->selCtr1()->classLB()->topLevelItem(0)->isSelected());
    QCOMPARE(w->curSelClass, QStringLiteral("Math"));
    QVERIFY(w->RArrow()->isVisible() && !w->LArrow()->isVisible() && w->cancel()->isVisible());
    QCOMPARE(w->RArrow()->geometry(), QRect(270, 592, 100, 40));
    screenshot(w, QStringLiteral("testSelection-classes"));

    // Cancel, Escape and the close box bring the start window back.
    click(w->cancel());
    VTRY_VERIFY(topWindow(QStringLiteral("StartScrn")));
    QVERIFY(!topWindow(QStringLiteral("testSelectionScrn")));
    for (int way = 0; way < 2; ++way) {
        click(StartScrn::instance()->startBtn(0));
        VTRY_VERIFY(topWindow(QStringLiteral("testSelectionScrn")));
        w = qobject_cast<testSelectionScrn *>(topWindow(QStringLiteral("testSelectionScrn")));
        VTRY_VERIFY(!topWindow(QStringLiteral("StartScrn")));
        if (way == 0)
            QTest::keyClick(w, Qt::Key_Escape);
        else
            w->close();
        VTRY_VERIFY(topWindow(QStringLiteral("StartScrn")));
    }

    // The whole road: class, name, test, and the take is handed over.
    makeFile(quizzes() + "/Algebra.vdr2");
    click(StartScrn::instance()->startBtn(0));
    VTRY_VERIFY(topWindow(QStringLiteral("testSelectionScrn")));
    w = qobject_cast<testSelectionScrn *>(topWindow(QStringLiteral("testSelectionScrn")));
    QTest::keyClick(w->selCtr1()->classLB(), Qt::Key_Return);
    QVERIFY(settledOn(w, 1));
    QTest::keyClick(w->selCtr2()->nameLB(), Qt::Key_Return);
    QVERIFY(settledOn(w, 2));
    clickItem(w->selCtr3()->testLB(), w->selCtr3()->testLB()->topLevelItem(0));
    QCOMPARE(w->curSelTest, QStringLiteral("Algebra"));
    QTest::keyClick(w->selCtr3()->testLB(), Qt::Key_Return);
    QCOMPARE(m_handOver.count, 1);
    QCOMPARE(m_handOver.tag, QuizFolderTag::topLevel());
    QCOMPARE(gCurTester->ID, m_ann);
    QCOMPARE(gCurTester->quizName, QStringLiteral("Algebra.vdr2"));
    VTRY_VERIFY(!topWindow(QStringLiteral("testSelectionScrn")));
    QVERIFY(!topWindow(QStringLiteral("StartScrn")));
}

void TestTestSelection::noClassesGivesTheErrorRow()
{
    testSelectionScrn *w = openSelection();
    QVERIFY(w);
    QCOMPARE(rowsOf(w->selCtr1()->classLB()), QStringList{"There was an error in listing the Classes.|"});
    QVERIFY(w->selCtr1()->classLB()->topLevelItem(0)->isSelected());
    // Handed on like a class: the name list then has nobody to show.
    QTest::keyClick(w->selCtr1()->classLB(), Qt::Key_Return);
    QVERIFY(settledOn(w, 1));
    QCOMPARE(rowsOf(w->selCtr2()->nameLB()), QStringList{"No names for the selected Class|"});
}

void TestTestSelection::viewsSlideBackAndForth()
{
    addSchool();
    makeFile(quizzes() + "/Algebra.vdr2");
    testSelectionScrn *w = openSelection();
    QVERIFY(w);
    printingLB *classes = w->selCtr1()->classLB();
    // A single click only stores the choice.
    clickItem(classes, classes->topLevelItem(1));
    QCOMPARE(w->curSelClass, QStringLiteral("Art"));
    QCOMPARE(w->curView, 0);
    clickItem(classes, classes->topLevelItem(0));
    QCOMPARE(w->curSelClass, QStringLiteral("Math"));

    // "Next >" fills the names and slides; "< Back" shows at once, and "Next >" for the first name.
    click(w->RArrow());
    QCOMPARE(w->curView, 1);
    QVERIFY(w->LArrow()->isVisible());
    QVERIFY(w->RArrow()->isVisible());
    QVERIFY(w->animateTimer()->isActive());
    QVERIFY(settledOn(w, 1));
    tsName *names = w->selCtr2();
    QCOMPARE(names->Label1()->text(), QStringLiteral("Select Your Name"));
    QCOMPARE(rowsOf(names->nameLB()),
             (QStringList{"Ann Lee|" + QString::number(m_ann), "Bob Ray|" + QString::number(m_bob)}));
    QCOMPARE(w->curStID, QString::number(m_ann)); // the first row, selected when the list was filled
    screenshot(w, QStringLiteral("testSelection-names"));

    // "< Back" slides back to the classes, where both arrows hide at the end.
    click(w->LArrow());
    QVERIFY(settledOn(w, 0));
    QVERIFY(!w->LArrow()->isVisible() && !w->RArrow()->isVisible());

    // A double click moves on; so does Return on a student without a password.
    doubleClickItem(classes, classes->topLevelItem(0));
    QVERIFY(settledOn(w, 1));
    clickItem(names->nameLB(), names->nameLB()->topLevelItem(1));
    QCOMPARE(w->curStID, QString::number(m_bob));
    QVERIFY(w->RArrow()->isVisible());
    QTest::keyClick(names->nameLB(), Qt::Key_Return);
    QVERIFY(settledOn(w, 2));
    tsTest *tests = w->selCtr3();
    QCOMPARE(tests->Label1()->text(), QStringLiteral("Select Your Test To Take"));
    QVERIFY(w->curSelTest.isEmpty());
    clickItem(tests->testLB(), tests->testLB()->topLevelItem(0));
    QVERIFY(w->RArrow()->isVisible());
    screenshot(w, QStringLiteral("testSelection-tests"));
    QCOMPARE(m_handOver.count, 0);
    // "Begin" starts the test chosen.
    click(w->RArrow());
    QCOMPARE(m_handOver.count, 1);
    QCOMPARE(m_handOver.tag, QuizFolderTag::topLevel());
    QCOMPARE(gCurTester->name, QStringLiteral("Bob Ray"));
    QCOMPARE(gCurTester->quizName, QStringLiteral("Algebra.vdr2"));
    VTRY_VERIFY(!topWindow(QStringLiteral("testSelectionScrn")));
    QVERIFY(!topWindow(QStringLiteral("StartScrn"))); // the test window takes the start window's place
}

void TestTestSelection::placeholderRowLeadsNowhere()
{
    addSchool();
    testSelectionScrn *w = openSelection();
    QVERIFY(w);
    printingLB *classes = w->selCtr1()->classLB();
    doubleClickItem(classes, classes->topLevelItem(1)); // Art: nobody
    QVERIFY(settledOn(w, 1));
    printingLB *names = w->selCtr2()->nameLB();
    QCOMPARE(rowsOf(names), QStringList{"No names for the selected Class|"});
    QVERIFY(names->topLevelItem(0)->isSelected());
    QVERIFY(w->curStID.isEmpty());
    QVERIFY(!w->RArrow()->isVisible());
    // Return and a double click on the placeholder do nothing.
    QTest::keyClick(names, Qt::Key_Return);
    doubleClickItem(names, names->topLevelItem(0));
    QTest::qWait(120); // the slide does not move in this time
    QCOMPARE(w->curView, 1);
    QVERIFY(!w->RArrow()->isVisible());
}

// The name list opens with its first name chosen and "Next >" offered; a click on that name,
// the one selected, chooses it (again), also after "Next >" was hidden by a step back.
void TestTestSelection::firstNameCanBeChosen()
{
    addSchool();
    makeFile(quizzes() + "/Algebra.vdr2");
    testSelectionScrn *w = openSelection();
    QVERIFY(w);
    QTest::keyClick(w->selCtr1()->classLB(), Qt::Key_Return);
    QVERIFY(settledOn(w, 1));
    printingLB *names = w->selCtr2()->nameLB();
    QVERIFY(names->topLevelItem(0)->isSelected());
    QCOMPARE(w->curStID, QString::number(m_ann));
    QVERIFY(w->RArrow()->isVisible());
    clickItem(names, names->topLevelItem(0));
    QCOMPARE(w->curStID, QString::number(m_ann));
    QVERIFY(w->RArrow()->isVisible());
    screenshot(w, QStringLiteral("testSelection-firstName"));

    // On to the tests and back: the names view ends with "Next >" hidden; a click on the
    // selected first name offers it again, and "Next >" goes on with Ann.
    click(w->RArrow());
    QVERIFY(settledOn(w, 2));
    click(w->LArrow());
    QVERIFY(settledOn(w, 1));
    QVERIFY(!w->RArrow()->isVisible());
    QVERIFY(names->topLevelItem(0)->isSelected());
    clickItem(names, names->topLevelItem(0));
    QVERIFY(w->RArrow()->isVisible());
    QCOMPARE(w->curStID, QString::number(m_ann));
    click(w->RArrow());
    QVERIFY(settledOn(w, 2));
    clickItem(w->selCtr3()->testLB(), w->selCtr3()->testLB()->topLevelItem(0));
    click(w->RArrow());
    QCOMPARE(m_handOver.count, 1);
    QCOMPARE(gCurTester->ID, m_ann);
}

void TestTestSelection::studentPassword()
{
    addSchool(QStringLiteral("cat"));
    gPrefs->setAdminPassword(QStringLiteral("boss"));
    testSelectionScrn *w = openSelection();
    QVERIFY(w);
    QTest::keyClick(w->selCtr1()->classLB(), Qt::Key_Return);
    QVERIFY(settledOn(w, 1));
    printingLB *names = w->selCtr2()->nameLB();

    // Cancel keeps the student list, with Ann still chosen.
    answerStudentPrompt({});
    QTest::keyClick(names, Qt::Key_Return);
    QCOMPARE(w->curView, 1);
    QCOMPARE(w->curStID, QString::number(m_ann));

    // Letter case counts; the administrator password opens the way too.
    QStringList warnings;
    gPasswordSet = true;
    answerStudentPrompt({QStringLiteral("Cat"), QStringLiteral("boss")}, &warnings);
    QTest::keyClick(names, Qt::Key_Return);
    QCOMPARE(warnings, QStringList{"Sorry! Password Invalid."});
    QVERIFY(settledOn(w, 2));
    QVERIFY(!gPasswordSet); // the administrator gate asks again later

    // The student's own password, back on the list.
    click(w->LArrow());
    QVERIFY(settledOn(w, 1));
    answerStudentPrompt({QStringLiteral("cat")});
    QTest::keyClick(names, Qt::Key_Return);
    QVERIFY(settledOn(w, 2));

    // Bob has no password: no prompt.
    click(w->LArrow());
    QVERIFY(settledOn(w, 1));
    doubleClickItem(names, names->topLevelItem(1));
    QVERIFY(settledOn(w, 2));
}

void TestTestSelection::wrongEntriesInARowWait()
{
    addSchool(QStringLiteral("cat"));
    testSelectionScrn *w = openSelection();
    QVERIFY(w);
    QTest::keyClick(w->selCtr1()->classLB(), Qt::Key_Return);
    QVERIFY(settledOn(w, 1));
    bool waited = false, acceptedAfter = false;
    expectModal(QStringLiteral("getInputScrn"), [&](QWidget *d) {
        auto *p = qobject_cast<getInputScrn *>(d);
        for (int i = 0; i < getInputScrn::kTriesBeforeWait; ++i) {
            QVERIFY(p->theMsgFld()->isEnabled());
            p->theMsgFld()->setText(QStringLiteral("dog"));
            QTest::keyClick(p->theMsgFld(), Qt::Key_Return);
        }
        // The fifth wrong entry makes the next try wait.
        waited = !p->theMsgFld()->isEnabled() && !p->acceptBtn()->isEnabled();
        VTRY_VERIFY(p->theMsgFld()->isEnabled());
        p->theMsgFld()->setText(QStringLiteral("cat"));
        click(p->acceptBtn());
        acceptedAfter = !p->isVisible();
    });
    QTest::keyClick(w->selCtr2()->nameLB(), Qt::Key_Return);
    QVERIFY(waited);
    QVERIFY(acceptedAfter);
    QVERIFY(settledOn(w, 2));
}

void TestTestSelection::subFoldersOneLevelDeep()
{
    addSchool();
    const QString q = quizzes();
    makeFile(q + "/Algebra.vdr2");
    makeFile(q + "/notes.txt");
    makeFile(q + "/Term 1/Quiz A.vdr2");
    makeFile(q + "/Term 1/Quiz B.vdr2");
    makeFile(q + "/Term 1/Old/Deep.vdr2");
    makeFile(q + "/topLevel/Geo.vdr2");
    testSelectionScrn *w = openSelection();
    QVERIFY(w);
    printingLB *tests = w->selCtr3()->testLB();
    QCOMPARE(rowsOf(tests), (QStringList{"Algebra|topLevel", "Term 1|folder", "topLevel|folder"}));
    QVERIFY(tests->selectedItems().isEmpty());

    QTest::keyClick(w->selCtr1()->classLB(), Qt::Key_Return);
    QVERIFY(settledOn(w, 1));
    QTest::keyClick(w->selCtr2()->nameLB(), Qt::Key_Return);
    QVERIFY(settledOn(w, 2));

    // A folder row opens to its quizzes, one level deep; choosing it starts nothing.
    QTreeWidgetItem *term = tests->topLevelItem(1), *sub = tests->topLevelItem(2);
    clickItem(tests, term);
    QVERIFY(!w->RArrow()->isVisible());
    QTest::keyClick(tests, Qt::Key_Return);
    QVERIFY(!w->RArrow()->isVisible());
    QCOMPARE(m_handOver.count, 0);
    term->setExpanded(true);
    sub->setExpanded(true);
    QCOMPARE(rowsOf(tests), (QStringList{"Algebra|topLevel", "Term 1|folder", "  Quiz A|/Term 1", "  Quiz B|/Term 1",
                                         "topLevel|folder", "  Geo|/topLevel"}));
    screenshot(w, QStringLiteral("testSelection-subfolders"));
    // Closed and opened again, the sub-folder is read afresh.
    makeFile(q + "/Term 1/Quiz C.vdr2");
    term->setExpanded(false);
    QCOMPARE(term->childCount(), 0);
    term->setExpanded(true);
    QCOMPARE(term->childCount(), 3);

    // The quiz of the sub-folder called "topLevel" is taken from that folder, not the top level.
    doubleClickItem(tests, sub->child(0));
    QCOMPARE(m_handOver.count, 1);
    QCOMPARE(m_handOver.tag, QuizFolderTag::subFolder("topLevel"));
    QCOMPARE(QuizFolderTag::subFolderName(m_handOver.tag), QStringLiteral("topLevel"));
    QCOMPARE(gCurTester->quizName, QStringLiteral("Geo.vdr2"));
    QVERIFY(QFileInfo::exists(QuizFolderTag::quizPath(q, m_handOver.tag, gCurTester->quizName)));
    QCOMPARE(gCurTester->ID, m_ann);
    QCOMPARE(gCurTester->name, QStringLiteral("Ann Lee"));
    QCOMPARE(gCurTester->stClass, QStringLiteral("Math"));
    QCOMPARE(gCurTester->num, QStringLiteral("A-7"));
    VTRY_VERIFY(!topWindow(QStringLiteral("testSelectionScrn")));
}

void TestTestSelection::autoSelectedTestInASubFolder()
{
    addSchool();
    const QString q = quizzes();
    makeFile(q + "/Term 1/Quiz B.vdr2");
    gPrefs->prAutoSelTest = gPrefs->createGSI(q + "/Term 1/Quiz B.vdr2");
    testSelectionScrn *w = openSelection();
    QVERIFY(w);
    QTest::keyClick(w->selCtr1()->classLB(), Qt::Key_Return);
    QVERIFY(settledOn(w, 1));
    QTest::keyClick(w->selCtr2()->nameLB(), Qt::Key_Return);
    // Straight to the take: the test list is never shown.
    QCOMPARE(m_handOver.count, 1);
    QCOMPARE(w->curView, 1);
    QCOMPARE(m_handOver.tag, QuizFolderTag::subFolder("Term 1"));
    QCOMPARE(gCurTester->quizName, QStringLiteral("Quiz B.vdr2"));
    QVERIFY(QFileInfo::exists(QuizFolderTag::quizPath(q, m_handOver.tag, gCurTester->quizName)));
    // One in the quizzes folder itself is taken from there.
    QCOMPARE(QuizFolderTag::ofQuizFile(q, q + "/Algebra.vdr2"), QuizFolderTag::topLevel());
}

void TestTestSelection::missingStudentRecordStops()
{
    addSchool();
    makeFile(quizzes() + "/Algebra.vdr2");
    auto previous = std::make_shared<tester>();
    gCurTester = previous;
    testSelectionScrn *w = openSelection();
    QVERIFY(w);
    QTest::keyClick(w->selCtr1()->classLB(), Qt::Key_Return);
    QVERIFY(settledOn(w, 1));
    QTest::keyClick(w->selCtr2()->nameLB(), Qt::Key_Return);
    QVERIFY(settledOn(w, 2));
    QVERIFY(DBCtrl::deleteName(QString::number(m_ann)));
    printingLB *tests = w->selCtr3()->testLB();
    clickItem(tests, tests->topLevelItem(0));
    QTest::keyClick(tests, Qt::Key_Return);
    QCOMPARE(env->prompter.messages(), QStringList{"There was an error in reading the student's data"});
    QCOMPARE(env->prompter.shown().last().explanation, QStringLiteral("Please start again."));
    QCOMPARE(m_handOver.count, 0);
    QCOMPARE(gCurTester, previous);
    QVERIFY(w->isVisible());
}

// Where OpenSSL refuses the derivation (start/tst_testSelection_nullProvider), a stored hash
// cannot be checked: the student is told so, in OpenSSL's own words, and never that the
// password is wrong; an older scrambled password, checked without OpenSSL, still opens.
void TestTestSelection::passwordsThatCannotBeChecked()
{
    if (!RefusedHashing::refused())
        QSKIP("OpenSSL derives hashes here; run with OPENSSL_CONF naming the null provider");
    addSchool();
    SqlStatement st = DBCtrl::VDRData().prepare("UPDATE StudentData SET PW = ? WHERE StID = ?");
    st.bind(1, RefusedHashing::hashMadeByQt(QStringLiteral("cat"))).bind(2, m_ann);
    QVERIFY(st.exec());
    SqlStatement older = DBCtrl::VDRData().prepare("UPDATE StudentData SET PW = ? WHERE StID = ?");
    older.bind(1, scrambleStr(QStringLiteral("dog"))).bind(2, m_bob);
    QVERIFY(older.exec());
    testSelectionScrn *w = openSelection();
    QVERIFY(w);
    QTest::keyClick(w->selCtr1()->classLB(), Qt::Key_Return);
    QVERIFY(settledOn(w, 1));
    printingLB *names = w->selCtr2()->nameLB();

    // Ann types her right password: the prompt closes with the reason, and she stays on the list.
    QStringList warnings;
    answerStudentPrompt({QStringLiteral("cat")}, &warnings);
    QTest::keyClick(names, Qt::Key_Return);
    QVERIFY(warnings.isEmpty());
    QCOMPARE(env->prompter.messages(), QStringList{"Passwords cannot be checked on this computer."});
    const QString explanation = env->prompter.shown().constLast().explanation;
    QVERIFY2(
        explanation.startsWith(QStringLiteral("OpenSSL, the system's encryption library, answered: error:")) &&
            explanation.endsWith(QStringLiteral("Whoever looks after this computer can check its OpenSSL settings.")),
        qPrintable(explanation));
    QVERIFY(!topWindow(QStringLiteral("getInputScrn")));
    QCOMPARE(w->curView, 1);
    QCOMPARE(m_handOver.count, 0);

    // Bob's older password goes on opening the way, and stays as it was.
    clickItem(names, names->topLevelItem(1));
    answerStudentPrompt({QStringLiteral("dog")}, &warnings);
    QTest::keyClick(names, Qt::Key_Return);
    QVERIFY(settledOn(w, 2));
    QVERIFY(warnings.isEmpty());
    QVERIFY(DBCtrl::checkStudentPassword(m_bob, QStringLiteral("dog")));
}

VENDREL_WINDOW_TEST_MAIN(TestTestSelection)
#include "tst_testSelection.moc"
