// ctest: busy shares 3 cost 55 full-stacks
#include "platform/WebServers.h"
#include "support/EventLimit.h"
#include "support/FrameAudit.h"
#include "support/TestClock.h"
#include "support/WindowAudit.h"
#include "support/WindowDesigns.h"
#include "support/WindowManager.h"
#include "support/WindowOpenings.h"
#include "support/WindowTest.h"

#include "app/App.h"
#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/PlusMinusContainer.h"
#include "controls/getCountScrn.h"
#include "controls/getInputScrn.h"
#include "controls/getStrInput.h"
#include "controls/newCnvBtn.h"
#include "controls/nwsCheckBox.h"
#include "controls/nwsMsgBox.h"
#include "controls/printingLB.h"
#include "controls/progressScrn.h"
#include "countdown/CDCResultsScrn.h"
#include "countdown/countdownScrn.h"
#include "countdown/gameExplScrn.h"
#include "editor/CloseParams.h"
#include "editor/EditorWindow.h"
#include "editor/LayoutQuiz.h"
#include "editor/ParamsScrn2.h"
#include "editor/PictureScrn.h"
#include "editor/SelectCopiedQScrn.h"
#include "editor/catsToGiveScrn.h"
#include "editor/classesToAllowScrn.h"
#include "editor/create2.h"
#include "editor/customOrderScrn.h"
#include "editor/editCatsScrn.h"
#include "editor/findScrn.h"
#include "editor/giveTypeBtn.h"
#include "editor/selectTestScrn.h"
#include "editor/viewFiltersScrn.h"
#include "exchange/CreateXMLScrn.h"
#include "exchange/SampleDLScrn.h"
#include "exchange/importStartScrn.h"
#include "help/HelpTopics.h"
#include "help/helpScrn2.h"
#include "maintenance/BUSettingsScrn.h"
#include "maintenance/PrefScrn.h"
#include "maintenance/RecoverSandboxData.h"
#include "maintenance/backUpDlog.h"
#include "maintenance/checkVersScrn.h"
#include "maintenance/emailInfoScrn.h"
#include "maintenance/expReporterScrn.h"
#include "maintenance/newAboutScrn.h"
#include "maintenance/newUserWelcomeScrn.h"
#include "model/QuizFolderTag.h"
#include "model/vdrQuiz.h"
#include "model/viewFilter.h"
#include "panels/ExplShowScrn.h"
#include "panels/MultCtr.h"
#include "panels/addURLScrn.h"
#include "panels/seeMediaScrn.h"
#include "platform/rtf/Rtf.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ControlTable.h"
#include "platform/widgets/WidgetPrompter.h"
#include "printing/RTFScrnFind.h"
#include "printing/printerRTFScrn.h"
#include "roster/AddSingleNmScrn.h"
#include "roster/NameScrn2.h"
#include "roster/classCompareScrn.h"
#include "roster/nameListCtr.h"
#include "scores/SetScaleScrn.h"
#include "scores/StScoresScrn.h"
#include "scores/exportInfoScrn.h"
#include "scores/gradeEssayScrn.h"
#include "scores/scoresScrn2.h"
#include "start/StartScrn.h"
#include "start/testSelectionScrn.h"
#include "styles/setStyleScrn.h"
#include "styles/specCharPallet.h"
#include "taking/QuizFiles.h"
#include "taking/preGradeRevScrn.h"
#include "taking/resultsScrn.h"
#include "taking/testScrn.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPromise>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTimer>

using namespace Globals;
using FrameAudit::Close;
using QuizFiles::kEveryKind;

namespace {
using Buttons = WindowAudit::TitleButtons;
constexpr Buttons all{true, true, true}, closeOnly{true, false, false}, none{false, false, false};
} // namespace

// Every window of the audit's list as the window manager (openbox, started by this
// program on its own X server) frames it: the title bar shows the window's own
// title and nothing more, a window without a title bar has no frame, and every
// button openbox draws that the window's layout lacks leads where the layout
// says. Each window passes the rest of the audit there too. Offscreen, with no
// window manager, the rows read what Qt asks the platform for and press nothing.
class tst_windowFrames : public AuditTable
{
    Q_OBJECT

private Q_SLOTS:
    // The editor and the test window on each later question kind, and more windows: a
    // function of its own, so that the table's rows and these each have the whole time a
    // test function may take.
    void moreWindows_data();
    void moreWindows()
    {
        QFETCH(AuditSteps, steps);
        steps();
    }

protected:
    void rows() override;
    void setUpTest() override
    {
        startWithOwnPasswords(QStringLiteral("vendrel-test-windowFrames"));
        m_ann = QuizFiles::setUpTakesForAnn();
        QVERIFY(DBCtrl::insertClass(QStringLiteral("Art")));
    }
    void tearDownTest() override { TestClock::uninstall(); }

private:
    qint64 m_ann = 0;

    // The whole audit of window, then its frame. Where the window stands is the frame
    // part's to judge here: a window manager places a window the program does not
    // place, and moves what it frames by the frame's width.
    // What the window's design excuses comes with expect, as its own folder's audit has it.
    static void check(QWidget *window, WindowAudit::Expect expect, const FrameAudit::Expect &frame, const QString &name)
    {
        expect.mayMove = true;
        WindowAudit::verify(window, expect, name);
        if (!QTest::currentTestFailed())
            FrameAudit::verify(window, frame, expect.buttons, name);
    }
    static void check(QWidget *window, const WindowAudit::TitleButtons &buttons, const FrameAudit::Expect &frame,
                      const QString &name)
    {
        check(window, WindowAudit::Expect{buttons}, frame, name);
    }
    // Runs steps on the window of that name once call has shown it, also while another
    // modal window's steps run (where the harness's watch of modal windows waits).
    static void nested(const QString &name, std::function<void(QWidget *)> steps, const std::function<void()> &call)
    {
        bool seen = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *w = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->isVisible() && WindowAudit::windowName(top) == name)
                    w = top;
            if (!w || seen)
                return;
            seen = true;
            poll.stop();
            QPointer<QWidget> guard = w;
            steps(w);
            if (guard && guard->isVisible())
                guard->close();
        });
        poll.start();
        call();
        poll.stop();
        if (!seen)
            QTest::qFail(qPrintable(name + QStringLiteral(" never came")), __FILE__, __LINE__);
    }
    // A sheet: no title bar but an edge of its own, over the middle of the window it belongs to
    // (its title bar left out), and its title kept as the window's own, for the window list,
    // though nothing draws it. The edge takes no room: the sheet is as large as its table makes
    // it, each control at its place there.
    static void checkSheet(QWidget *sheet, const QWidget *over, const QString &title, Close close, const QString &name)
    {
        if (over)
            QCOMPARE(sheet->geometry().center(), over->window()->geometry().center());
        for (const ControlTable *table : sheet->findChildren<ControlTable *>()) {
            auto *host = qobject_cast<QWidget *>(table->parent());
            if (host != sheet && host->parentWidget() != sheet)
                continue;
            QCOMPARE(host->size(), table->builtSize());
            for (const QWidget *c : host->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (const QRect built = table->builtGeometry(c->objectName()); built.isValid())
                    QVERIFY2(c->geometry() == built,
                             qPrintable(WindowTest::describe(c) + QStringLiteral(" stands at (%1, %2) %3 x %4")
                                                                      .arg(c->x())
                                                                      .arg(c->y())
                                                                      .arg(c->width())
                                                                      .arg(c->height())));
        }
        check(sheet, none, {title, false, close, nullptr, true}, name);
    }
    // The title the X server holds for w, as xprop reads it ("_NET_WM_NAME(UTF8_STRING) = ..."),
    // or Qt's side of it offscreen.
    static QString titleAsShown(QWidget *w)
    {
        if (!WindowManager::running())
            return QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"%1\"").arg(w->windowHandle()->title());
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"),
                    {QStringLiteral("-id"), QString::number(w->winId()), QStringLiteral("_NET_WM_NAME")});
        if (!xprop.waitForFinished(5000))
            return QStringLiteral("xprop did not answer");
        return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    }
    testScrn *openTake(const QString &name, const QList<QuizFiles::Ques> &questions, bool again, bool review = false)
    {
        return QuizFiles::openTakeFor(m_ann, name, questions, again, review);
    }
    // The editor as the quiz chooser's "new quiz" leaves it, then on quiz.
    static create2 *openEditor(std::shared_ptr<vdrQuiz> quiz, qint64 index = 0)
    {
        create2 *e = showEditor();
        if (!e)
            return nullptr;
        e->initNewQuiz();
        showInEditor(e, std::move(quiz), index);
        // Its sheets come up over it once it stands where the window manager put it.
        (void)waitForEvent([e] { return WindowManager::placeKnown(e); });
        return e;
    }
    // A quiz of plain choice questions, match groups and a survey, as the layout string gives them.
    static std::shared_ptr<vdrQuiz> layoutQuiz(const QString &layout)
    {
        makeLayoutQuiz(QStringLiteral("Audit.vdr2"), layout);
        return gCurQuiz;
    }
    static void press(newCnvBtn *b) { WindowTest::click(b); }
};

void tst_windowFrames::rows()
{
    // ---- The start window, the test selection, the test and what follows it ----------------
    QTest::newRow("start window") << AuditSteps([=] {
        StartScrn *s = StartScrn::instance();
        s->show();
        QVERIFY(QTest::qWaitForWindowExposed(s, eventLimitMs()));
        const int version = App::instance().curAppVersion;
        check(s, all, {QStringLiteral("Vendrel v. %1.%2").arg(version / 10).arg(version % 10)}, "StartScrn");
        // The password prompt, over the window it guards: a close box and a minimise box.
        onModal(
            QStringLiteral("getInputScrn"),
            [](QWidget *d) {
                check(d, Buttons{true, true, false}, {QStringLiteral("Information")}, "getInputScrn");
            },
            [] {
                getInputScrn::instance()->showMessage(QStringLiteral("Please enter the administrative password."),
                                                      QStringLiteral("secret"), QString(), QStringLiteral("Accept"),
                                                      QStringLiteral("Cancel"), true);
            });
    });
    QTest::newRow("test selection") << AuditSteps([=] {
        auto *w = new testSelectionScrn;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
        check(w, all, {QStringLiteral("Testing Start Screen")}, "testSelectionScrn");
    });
    QTest::newRow("test window, a test taken once") << AuditSteps([=, this] {
        testScrn *w = openTake(QStringLiteral("Every Kind.vdr2"), kEveryKind, false);
        QVERIFY(w);
        click(w->beginTestBtn());
        // No close box: a close from the frame is refused as Quit is, with its message.
        check(w, Buttons{false, true, true}, {QStringLiteral("Every Kind")}, "testScrn_once");
        QVERIFY(w->testInProgress);
        if (WindowManager::running())
            QCOMPARE(env->prompter.messages(), QStringList{QStringLiteral("You must finish the test before quitting")});
    });
    QTest::newRow("test window, a test taken again") << AuditSteps([=, this] {
        testScrn *w = openTake(QStringLiteral("Again.vdr2"), {QuizFiles::kCapital}, true);
        QVERIFY(w);
        check(w, all, {QStringLiteral("Again")}, "testScrn_again");
    });
    QTest::newRow("pre-grading prompt and results") << AuditSteps([=, this] {
        QPointer<testScrn> w = openTake(QStringLiteral("Check First.vdr2"), {QuizFiles::kCapital}, false, true);
        QVERIFY(w);
        click(w->beginTestBtn());
        bool prompted = false, results = false;
        expectModal(QStringLiteral("preGradeRevScrn"), [&](QWidget *p) {
            prompted = true;
            // A sheet whose three choices are its only ways out: the frame's close is refused.
            checkSheet(p, nullptr, QStringLiteral("Review/Grade Test"), Close::Refused, "preGradeRevScrn");
            QTest::keyClick(p, Qt::Key_Return);
        });
        expectModal(QStringLiteral("resultsScrn"), [&](QWidget *r) {
            results = true;
            QCOMPARE(r->windowHandle()->transientParent(), w->windowHandle());
            // However the results close, they close as "Close Results" does.
            check(r, none, {QStringLiteral("Quiz Results"), true, Close::Closes}, "resultsScrn");
        });
        click(w->testMultCtr()->ansBtn(1));
        click(w->testMultCtr()->enterBtn());
        QVERIFY(waitForEvent([&] { return results; }));
        QVERIFY(prompted);
        QVERIFY(waitForEvent([&] { return !w || w->isClosing(); }));
    });
    QTest::newRow("essay grader") << AuditSteps([=] {
        gradeEssayScrn *w = gradeEssayScrn::showNew();
        QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
        check(w, all, {QStringLiteral("Essay Grader")}, "gradeEssayScrn");
    });
    QTest::newRow("countdown game, instructions and result") << AuditSteps([=, this] {
        countdownScrn *w = WindowOpenings::playCountdown({QStringLiteral("Question?")});
        QVERIFY(w && QTest::qWaitForWindowExposed(w, eventLimitMs()));
        check(w, WindowDesigns::countdownScrn(), {QStringLiteral("Countdown Challenge")}, "countdownScrn");
        // The instructions, a sheet over the game: their one button is their only way out,
        // and a close request goes as it does, taking the box's choice with it.
        (void)waitForEvent([w] { return WindowManager::placeKnown(w); });
        onModal(
            QStringLiteral("gameExplScrn"),
            [&](QWidget *sheet) {
                find<QCheckBox>(sheet, QStringLiteral("NoShowCheck"))->setChecked(false);
                checkSheet(sheet, w, QStringLiteral("Instructions"), Close::Closes, "gameExplScrn");
            },
            [&] { gameExplScrn::showInstructions(QStringLiteral("OK"), w); });
        QVERIFY(!gPrefs->prNoShowCDCInstr);
        // The result card has no title bar; Finish, Return and Enter close it, and so does a close request.
        onModal(
            QStringLiteral("CDCResultsScrn"),
            [&](QWidget *card) {
                check(card, none, {QString(), false, Close::Closes}, "CDCResultsScrn");
            },
            [&] {
                CDCResultsScrn::showResult(w, QStringLiteral("Ann Lee"), QStringLiteral("800 OF 1000 POINTS"), 0.8);
            });
        w->close();
    });

    // ---- The quiz editor and its windows ------------------------------------------------------
    QTest::newRow("editor, kind 0, its prompt and palette") << AuditSteps([=] {
        create2 *e = openEditor(quizOf({0, 0}));
        QVERIFY(e);
        check(e, all, {QStringLiteral("Create Quiz: Untitled")}, "create2");
        // The question-number prompt, from the next button with Option held.
        bool asked = false;
        expectModal(QStringLiteral("getCountScrn"), [&](QWidget *d) {
            asked = true;
            check(d, Buttons{true, true, false}, {QStringLiteral("Go to question")}, "getCountScrn");
        });
        click(e->nextBtn(), Qt::AltModifier);
        VTRY_VERIFY(asked);
        // The special-character palette floats over the editor.
        chooseMenu(e, QStringLiteral("ControlShowSpecial")); // "Show Special Chars"
        auto *palette = qobject_cast<specCharPallet *>(e->specWin.data());
        QVERIFY(palette && QTest::qWaitForWindowExposed(palette, eventLimitMs()));
        check(palette, Buttons{true, true, false}, {QStringLiteral("Special Characters"), true, Close::Refused, e},
              "specCharPallet");
    });
    QTest::newRow("quiz parameters and their two sheets") << AuditSteps([=, this] {
        create2 *e = openEditor(layoutQuiz(QStringLiteral("00[=]0570")));
        QVERIFY(e);
        onModal(
            QStringLiteral("ParamsScrn2"),
            [&](QWidget *w) {
                QPointer<ParamsScrn2> p = qobject_cast<ParamsScrn2 *>(w);
                QVERIFY(p);
                // Its sheets open from its buttons, once it stands where the window manager put it.
                QVERIFY(waitForEvent([&] { return WindowManager::placeKnown(p); }));
                // The counts by category: no title bar, Accept its one way out; it comes up
                // over the middle of the parameters' content.
                nested(
                    QStringLiteral("catsToGiveScrn"),
                    [&](QWidget *c) { checkSheet(c, p, QString(), Close::Closes, "catsToGiveScrn"); },
                    [&] { catsToGiveScrn::showMe(p); });
                // The allowed classes: no title bar, and a close saves as "Save" does.
                nested(
                    QStringLiteral("classesToAllowScrn"),
                    [&](QWidget *c) {
                        auto *list = qobject_cast<classesToAllowScrn *>(c)->catList();
                        for (int row = 0; row < list->topLevelItemCount(); ++row)
                            if (list->topLevelItem(row)->text(1) == QLatin1String("Art"))
                                list->topLevelItem(row)->setCheckState(0, Qt::Unchecked);
                        checkSheet(c, p, QString(), Close::Closes, "classesToAllowScrn");
                    },
                    [&] { classesToAllowScrn::showMe(p); });
                QCOMPARE(gCurQuiz->getDisallowedClasses(), QStringList{QStringLiteral("Art")});
                // A sheet over the editor; saving is its one way out: a close request saves.
                readyToSave(p);
                checkSheet(p, e, QStringLiteral("Quiz Parameters"), Close::Closes, "ParamsScrn2");
            },
            [&] { ParamsScrn2::showMe(e); });
        QCOMPARE(gCurQuiz->quizName, QStringLiteral("Closing.vdr2"));
    });
    QTest::newRow("media window") << AuditSteps([=, this] {
        create2 *e = openEditor(quizOf({0}));
        QVERIFY(e);
        onModal(
            QStringLiteral("PictureScrn"),
            [e](QWidget *w) {
                // A sheet over the editor; its Close event stores the media however it closes.
                checkSheet(w, e, QStringLiteral("Add Media Screen"), Close::Closes, "PictureScrn");
            },
            [e] { PictureScrn::editMedia(e); });
    });
    QTest::newRow("custom order") << AuditSteps([=, this] {
        create2 *e = openEditor(layoutQuiz(QStringLiteral("00[=]0570")));
        QVERIFY(e);
        onModal(
            QStringLiteral("customOrderScrn"),
            [](QWidget *w) { check(w, closeOnly, {QStringLiteral("Set Custom Give Order")}, "customOrderScrn"); },
            [] { customOrderScrn::instance()->getCustomOrder(); });
    });
    QTest::newRow("category set editor") << AuditSteps([=, this] {
        create2 *e = openEditor(layoutQuiz(QStringLiteral("000")));
        QVERIFY(e);
        onModal(
            QStringLiteral("editCatsScrn"),
            [e](QWidget *w) {
                // A sheet over the editor; a close request leaves the quiz's set as it was.
                checkSheet(w, e, QStringLiteral("Edit Categories"), Close::Closes, "editCatsScrn");
            },
            [e] { editCatsScrn::showMe(true, e); });
    });
    QTest::newRow("find and replace") << AuditSteps([=] {
        create2 *e = openEditor(quizOf({0, 3, 5}));
        QVERIFY(e);
        e->openFindWindow();
        auto *w = qobject_cast<findScrn *>(e->findWin.data());
        QVERIFY(w && QTest::qWaitForWindowExposed(w, eventLimitMs()));
        check(w, closeOnly, {QStringLiteral("Find"), true, Close::Refused, e}, "findScrn");
    });
    QTest::newRow("view filters") << AuditSteps([=, this] {
        create2 *e = openEditor(layoutQuiz(QStringLiteral("00[=]0570")));
        QVERIFY(e);
        viewFilter filter;
        // Apply or Cancel: a close from the frame is the window's Cancel.
        onModal(
            QStringLiteral("viewFiltersScrn"),
            [](QWidget *w) {
                check(w, none, {QStringLiteral("Apply View Filters"), true, Close::Closes}, "viewFiltersScrn");
            },
            [&] { viewFiltersScrn::instance(e)->set_GetFilters(filter); });
    });
    QTest::newRow("quiz chooser") << AuditSteps([=, this] {
        create2 *e = openEditor(quizOf({0}));
        QVERIFY(e);
        // A sheet over the editor; a close request leaves it as Escape does, with nothing chosen.
        onModal(
            QStringLiteral("selectTestScrn"),
            [e](QWidget *w) { checkSheet(w, e, QStringLiteral("Select Action"), Close::Closes, "selectTestScrn"); },
            [e] { QCOMPARE(selectTestScrn::getSelQuiz(e, false), QString()); });
    });
    QTest::newRow("copied-question picker") << AuditSteps([=, this] {
        create2 *e = openEditor(quizOf({0}));
        QVERIFY(e);
        const QStringList files = WindowOpenings::writeCopiedQuestions(env->home());
        QVERIFY(!files.isEmpty());
        onModal(
            QStringLiteral("SelectCopiedQScrn"),
            [](QWidget *w) { check(w, closeOnly, {QStringLiteral("Select Question")}, "SelectCopiedQScrn"); },
            [&] { SelectCopiedQScrn::pickCopy(files, e); });
    });

    // ---- Import, the catalogue entry, help ------------------------------------------------------
    QTest::newRow("import") << AuditSteps([=] {
        gCurQuiz = std::make_shared<vdrQuiz>(QStringLiteral("Fractions.vdr2"));
        importStartScrn *w = importStartScrn::openImport();
        QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
        check(w, Buttons{true, true, false}, {QStringLiteral("Import Screen")}, "importStartScrn");
    });
    QTest::newRow("catalogue entry") << AuditSteps([=] {
        gCurQuiz = std::make_shared<vdrQuiz>(QStringLiteral("Fractions.vdr2"));
        gCurQuiz->setParamsDefault();
        CreateXMLScrn *w = CreateXMLScrn::showEntry();
        QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
        check(w, all, {QStringLiteral("Admin Use Only")}, "CreateXMLScrn");
    });
    QTest::newRow("help") << AuditSteps([=] {
        App::instance().isNewLaunch = false;
        helpScrn2 *w = helpScrn2::showTopic(int(HelpTopic::Index));
        QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
        check(w, all, {QStringLiteral("Help")}, "helpScrn2");
    });

    // ---- Backups, preferences, e-mail settings, welcome, About, error report ---------------------
    QTest::newRow("backup window") << AuditSteps([=, this] {
        QPointer<backUpDlog> w = WindowOpenings::finishedBackup(env->home());
        QVERIFY(w);
        check(w, closeOnly, {QStringLiteral("Backing Up")}, "backUpDlog");
    });
    QTest::newRow("preferences and backup settings") << AuditSteps([=, this] {
        // Not a first launch: no welcome window comes up over the sheets.
        App::instance().isNewLaunch = false;
        StartScrn *s = StartScrn::instance();
        s->show();
        QVERIFY(QTest::qWaitForWindowExposed(s, eventLimitMs()));
        (void)waitForEvent([s] { return WindowManager::placeKnown(s); });
        onModal(
            QStringLiteral("PrefScrn"),
            [&](QWidget *w) {
                QPointer<PrefScrn> p = qobject_cast<PrefScrn *>(w);
                // A sheet over the preferences; Escape or a close request leaves it storing nothing.
                nested(
                    QStringLiteral("BUSettingsScrn"),
                    [&](QWidget *b) {
                        checkSheet(b, p, QStringLiteral("Backup Settings"), Close::Closes, "BUSettingsScrn");
                    },
                    [&] { BUSettingsScrn::showMe(p); });
                // The default text style: a close box and a minimise box.
                nested(
                    QStringLiteral("setStyleScrn"),
                    [](QWidget *st) {
                        VTRY_VERIFY(!qobject_cast<setStyleScrn *>(st)->openTimer()->isActive());
                        check(st, Buttons{true, true, false}, {QStringLiteral("Set Default Style")}, "setStyleScrn");
                    },
                    [&] { press(p->setStylBtn()); });
                p->reqPWforPractice()->setChecked(false);
                p->PwordFld()->clear();
                QTest::keyClicks(p->PwordFld(), QStringLiteral("closing"));
                // A sheet over the start window; it closes by saving, a close request too.
                checkSheet(p, s, QStringLiteral("Vendrel Preferences"), Close::Closes, "PrefScrn");
            },
            [&] { PrefScrn::showMe(s); });
        QVERIFY(gPrefs->hasAdminPassword());
    });
    QTest::newRow("e-mail settings") << AuditSteps([=, this] {
        StartScrn *s = StartScrn::instance();
        s->show();
        QVERIFY(QTest::qWaitForWindowExposed(s, eventLimitMs()));
        QApplication::setActiveWindow(s);
        onModal(
            QStringLiteral("emailInfoScrn"),
            [](QWidget *w) {
                check(w, Buttons{true, true, false}, {QStringLiteral("My Email Settings")}, "emailInfoScrn");
            },
            [] { emailInfoScrn::showMe(); });
    });
    QTest::newRow("welcome") << AuditSteps([=] {
        App::instance().SetStartUpMsg(QStringLiteral("The program made its folders."), true);
        newUserWelcomeScrn *w = newUserWelcomeScrn::instance();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
        // No title bar, but an edge of its own as a sheet has, over a desktop that draws no shadow;
        // however it closes, it closes as "Continue" does.
        check(w, none, {QString(), false, Close::Closes, nullptr, true}, "newUserWelcomeScrn");
    });
    QTest::newRow("About and the licence") << AuditSteps([=] {
        newAboutScrn *a = newAboutScrn::showAbout();
        QVERIFY(QTest::qWaitForWindowExposed(a, eventLimitMs()));
        check(a, closeOnly, {QStringLiteral("About Vendrel")}, "newAboutScrn");
        click(a->licenseBtn());
        VTRY_VERIFY(topWindow(QStringLiteral("viewLicenseScrn")));
        QWidget *v = topWindow(QStringLiteral("viewLicenseScrn"));
        QVERIFY(QTest::qWaitForWindowExposed(v, eventLimitMs()));
        check(v, closeOnly, {QStringLiteral("EULA")}, "viewLicenseScrn");
    });
    QTest::newRow("error report") << AuditSteps([=, this] {
        // Its frame alone: the window is not on the audit's list. No close box: a close
        // request goes on as "Ignore", Return and Escape do.
        onModal(
            QStringLiteral("expReporterScrn"),
            [](QWidget *w) {
                FrameAudit::verify(w, {QStringLiteral("Error Reporting"), true, Close::Closes}, none,
                                   "expReporterScrn");
            },
            [] { expReporterScrn::showReport(QStringLiteral("Error: std::runtime_error")); });
    });

    // ---- The message box, the busy window ----------------------------------------------------------
    QTest::newRow("message box in its looks") << AuditSteps([=, this] {
        // A movable box with no title text and no title-bar buttons; a close from the
        // frame closes it as Close does.
        const QString file = QStringLiteral("Class_list_for_the_spring_term_").repeated(4) + QStringLiteral(".rtf");
        const struct
        {
            bool caution;
            QString message, explanation, name;
        } looks[] = {
            {false, QStringLiteral("Incorrect input"), QStringLiteral("See 'Help' for further details."),
             QStringLiteral("nwsMsgBox")},
            {true, QStringLiteral("The file ") + file + QStringLiteral(" is not a text file."),
             QStringLiteral("No names were imported from ") + file + u'.', QStringLiteral("nwsMsgBox_caution")},
        };
        for (const auto &look : looks)
            onModal(
                QStringLiteral("nwsMsgBox"),
                [&](QWidget *box) {
                    check(box, none, {QString(), true, Close::Closes}, look.name);
                },
                [&] {
                    nwsMsgBox box(look.caution, look.message, look.explanation);
                    box.exec();
                });
    });
    QTest::newRow("busy window, alone and following work") << AuditSteps([=, this] {
        // It floats with its title and no title-bar buttons; the work that opened it closes it.
        progressScrn *busy = progressScrn::instance();
        QVERIFY(QTest::qWaitForWindowExposed(busy, eventLimitMs()));
        check(busy, none, {QStringLiteral("Please Wait...")}, "progressScrn");
        progressScrn::closeBusy();
        // Following work on other threads it has a bar and Cancel, and a close from the
        // frame cancels the work as Cancel does, the window going when the work has ended.
        QPromise<void> work;
        work.setProgressRange(0, 1000);
        work.start();
        work.setProgressValue(400);
        QTimer stopsWhenCancelled;
        connect(&stopsWhenCancelled, &QTimer::timeout, this, [&] {
            if (work.isCanceled()) {
                stopsWhenCancelled.stop();
                work.finish();
            }
        });
        stopsWhenCancelled.start(10);
        onModal(
            QStringLiteral("progressScrn"),
            [&](QWidget *d) {
                check(d, none, {QStringLiteral("Please Wait..."), true, Close::Closes}, "progressScrn_work");
                if (!work.future().isFinished())
                    work.finish();
            },
            [&] { progressScrn::whileRunning(work.future()); });
        if (WindowManager::running())
            QVERIFY(work.future().isCanceled());
    });

    // ---- The printed document and its dialogs ----------------------------------------------------
    QTest::newRow("printed document, question headings, margins, find") << AuditSteps([=, this] {
        // The headings' only way out is Continue: a close from the frame continues with the choice made.
        expectModal(QStringLiteral("getQuesHeaderScrn"), [](QWidget *d) {
            click(find<QRadioButton>(d, QStringLiteral("OptionBtn1")));
            checkSheet(d, d->parentWidget(), QStringLiteral("Question Headers"), Close::Closes, "getQuesHeaderScrn");
        });
        // Opened as a teacher opens it, from the editor's Print command: modal to the editor.
        bool opened = false;
        expectModal(QStringLiteral("printerRTFScrn"), [&](QWidget *d) {
            opened = true;
            auto *w = qobject_cast<printerRTFScrn *>(d);
            QVERIFY(w && QTest::qWaitForWindowExposed(w, eventLimitMs()));
            check(w, Buttons{true, true, false}, {QStringLiteral("Vendrel Full View Screen")}, "printerRTFScrn");
            onModal(
                QStringLiteral("DocumentMarginsWindow"),
                [](QWidget *m) { check(m, closeOnly, {QStringLiteral("Margins")}, "DocumentMarginsWindow"); },
                [&] { press(w->findChild<newCnvBtn *>(QStringLiteral("marginsBtn"))); });
            press(w->findChild<newCnvBtn *>(QStringLiteral("findReplaceBtn")));
            QVERIFY(w->myFindScrn && QTest::qWaitForWindowExposed(w->myFindScrn, eventLimitMs()));
            check(w->myFindScrn, closeOnly, {QStringLiteral("Search and Replace"), true, Close::Refused, w},
                  "RTFScrnFind");
        });
        create2 *e = openEditor(quizOf({0, 0}));
        QVERIFY(e);
        chooseMenu(e, QStringLiteral("FilePrint"));
        VTRY_VERIFY(opened);
    });

    // ---- Names and scores ----------------------------------------------------------------------
    QTest::newRow("names window and add one student") << AuditSteps([=, this] {
        NameScrn2 *w = NameScrn2::instance();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
        check(w, all, {QStringLiteral("Names and Classes Editor")}, "NameScrn2");
        // The one-line text prompt, from the class list's plus.
        nameListCtr *pane = w->myNameListCtr();
        VTRY_VERIFY(pane->ClassAddDelete()->isLive());
        onModal(
            QStringLiteral("getStrInput"),
            [](QWidget *d) {
                check(d, Buttons{true, true, false}, {QStringLiteral("Information")}, "getStrInput");
            },
            [&] { clickAt(pane->ClassAddDelete(), QPoint(11, 11)); });
        w->close();
        StartScrn *s = StartScrn::instance();
        s->show();
        QVERIFY(QTest::qWaitForWindowExposed(s, eventLimitMs()));
        onModal(
            QStringLiteral("AddSingleNmScrn"),
            [](QWidget *d) { check(d, closeOnly, {QStringLiteral("Add Name")}, "AddSingleNmScrn"); },
            [] { AddSingleNmScrn::showModal(); });
    });
    QTest::newRow("scores by test, class comparison, export, grading scale") << AuditSteps([=, this] {
        scoresScrn2 *w = scoresScrn2::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
        check(w, all, {QStringLiteral("Vendrel Scores")}, "scoresScrn2");
        classCompareScrn *c = classCompareScrn::open(QStringLiteral("Unit 3.vdr2"));
        QVERIFY(c && QTest::qWaitForWindowExposed(c, eventLimitMs()));
        check(c, WindowDesigns::classCompareScrn(), {QStringLiteral("Compare Scores of All Classes")},
              "classCompareScrn");
        onModal(
            QStringLiteral("exportInfoScrn"),
            [](QWidget *d) { check(d, closeOnly, {QStringLiteral("Untitled")}, "exportInfoScrn"); },
            [&] { exportInfoScrn::getExData(w); });
        // A sheet over the scores; "Set Scale" is its one way out: a close request stores what is typed.
        gPrefs->prGrScale = QStringLiteral("90,80,70,60");
        onModal(
            QStringLiteral("SetScaleScrn"),
            [w](QWidget *d) {
                auto *s = qobject_cast<SetScaleScrn *>(d);
                s->MyScaleFld(3)->setText(QStringLiteral("65"));
                checkSheet(d, w, QStringLiteral("Set Grading Scale"), Close::Closes, "SetScaleScrn");
            },
            [&] { SetScaleScrn::edit(w); });
        QCOMPARE(gPrefs->prGrScale, QStringLiteral("90,80,70,65"));
    });
    QTest::newRow("scores by student") << AuditSteps([=] {
        StScoresScrn *w = StScoresScrn::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
        // No title-bar buttons: a close from the frame is its own Close, back to the start window.
        check(w, none, {QStringLiteral("Scores By Student"), true, Close::Closes}, "StScoresScrn");
        if (WindowManager::running())
            QVERIFY(topWindow(QStringLiteral("StartScrn")));
    });
}

void tst_windowFrames::moreWindows_data()
{
    QTest::addColumn<AuditSteps>("steps");
    // The editor on a question of each kind, a match group and a survey among them.
    for (quint8 kind = 1; kind <= 10; ++kind) {
        const QList<quint8> kinds = kind == 2 ? QList<quint8>{2, 2, 2} : QList<quint8>{kind};
        QTest::newRow(qPrintable(QStringLiteral("editor, kind %1").arg(kind))) << AuditSteps([=] {
            create2 *e = openEditor(quizOf(kinds), kind == 2 ? 1 : 0);
            QVERIFY(e);
            check(e, all, {QStringLiteral("Create Quiz: Untitled")}, QStringLiteral("create2_kind%1").arg(kind));
        });
    }
    // Each later kind alone, on its panel (a match group of two).
    for (quint8 kind = 1; kind <= 10; ++kind) {
        QList<QuizFiles::Ques> questions;
        for (const QuizFiles::Ques &q : kEveryKind)
            if (q.kind == kind)
                questions << q;
        QTest::newRow(qPrintable(QStringLiteral("test window, kind %1").arg(kind))) << AuditSteps([=, this] {
            const QString title = QStringLiteral("Kind %1").arg(kind);
            testScrn *w = openTake(title + QStringLiteral(".vdr2"), questions, false);
            QVERIFY(w);
            click(w->beginTestBtn());
            QVERIFY(w->testInProgress);
            check(w, Buttons{false, true, true}, {title}, QStringLiteral("testScrn_kind%1").arg(kind));
            QVERIFY(w->testInProgress);
        });
    }
    // The viewers a question's panel opens beside the take: the explanation floats with its
    // title and no buttons of its own, the pictures' viewer with a close and a minimise box.
    QTest::newRow("explanation and media viewers") << AuditSteps([=] {
        gCurQuiz = std::make_shared<vdrQuiz>(QStringLiteral("Viewers.vdr2"));
        gCurQuiz->setParamsDefault();
        gCurQuiz->newQues();
        gCurQuiz->setExplData(Rtf::fromPlainText(QStringLiteral("Paris has been the capital since 987.")));
        QPointer<ExplShowScrn> expl = new ExplShowScrn(12);
        expl->setAttribute(Qt::WA_DeleteOnClose);
        expl->show();
        QVERIFY(QTest::qWaitForWindowExposed(expl, eventLimitMs()));
        // The panel that opened it closes it: a close from the frame is refused.
        check(expl, none, {QStringLiteral("Explanation")}, "ExplShowScrn");
        if (expl)
            expl->close();
        QPointer<seeMediaScrn> viewer = new seeMediaScrn;
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        QVERIFY(QTest::qWaitForWindowExposed(viewer, eventLimitMs()));
        check(viewer, Buttons{true, true, false}, {QStringLiteral("Graphics Viewer")}, "seeMediaScrn");
        if (viewer)
            viewer->close();
    });
    QTest::newRow("Add URL") << AuditSteps([=, this] {
        create2 *e = openEditor(quizOf({0}));
        QVERIFY(e);
        // The editor's "Include URL" box opens it; "Add" and "Clear" are its ways out, and a
        // close request leaves the stored link as "Clear" does.
        bool seen = false;
        expectModal(QStringLiteral("addURLScrn"), [&](QWidget *w) {
            seen = true;
            QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
            checkSheet(w, e, QStringLiteral("Add URL"), Close::Closes, "addURLScrn");
        });
        click(e->urlBtn());
        VTRY_VERIFY(seen);
        VTRY_VERIFY(!topWindow(QStringLiteral("addURLScrn")));
        // Opening it marked the quiz changed; this quiz is not to be saved.
        e->quizDirty = e->questionDirty = false;
    });
    QTest::newRow("sample quizzes") << AuditSteps([=] {
        // The catalogue from a web server of the test's own, as the start window's button opens it.
        WebServers::PythonServer web;
        QVERIFY2(web.start(), "python3 -m http.server did not start");
        web.put(QStringLiteral("Vendrel_Samples/samplesIndex.xml"),
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Samples>\n"
                "  <Quiz name=\"Capitals\" desc=\"World capitals\"/>\n</Samples>\n");
        qputenv("VENDREL_SERVER_URL", web.url().toString().toUtf8());
        const auto unset = qScopeGuard([] { qunsetenv("VENDREL_SERVER_URL"); });
        App::instance().isNewLaunch = false;
        SampleDLScrn::showSamples();
        SampleDLScrn *w = SampleDLScrn::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
        VTRY_COMPARE(w->quizList()->count(), 1);
        check(w, all, {QStringLiteral("Sample Quizzes")}, "SampleDLScrn");
    });
    QTest::newRow("version check") << AuditSteps([=] {
        auto *w = new checkVersScrn(QStringLiteral("20200\nFaster printing\n&&\n").split(u'\n'));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
        check(w, all, {QStringLiteral("Check Version")}, "checkVersScrn");
    });
    // ---- The platform's own dialogs, as the running program shows them ------------------------------
    QTest::newRow("platform question, alert, file and folder dialogs") << AuditSteps([=, this] {
        // The older edition's folders beside this one's data: the program offers to take them over.
        const QString older =
            QFileInfo(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).absolutePath() +
            QStringLiteral("/Containers/com.norwend.vdrsb/Data/Library/Application Support/NWS");
        QVERIFY(QDir().mkpath(older + QStringLiteral("/VDR_Data/Essays")));
        StartScrn *s = StartScrn::instance();
        s->show();
        QVERIFY(QTest::qWaitForWindowExposed(s, eventLimitMs()));
        QApplication::setActiveWindow(s);
        WidgetPrompter real;
        Prompter *scripted = Prompter::install(&real);
        const auto back = qScopeGuard([scripted] { Prompter::install(scripted); });
        // The questions and the alert have no title text: their title bar shows a blank, never
        // the program's name; a close request answers as Escape does, with the choice that keeps data.
        const QString blank = QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \" \"");
        const Prompter::Question two{.message =
                                         QStringLiteral("Delete the Big Two class and all students from this class?"),
                                     .explanation = QStringLiteral("Click cancel to leave the class as is."),
                                     .action = QStringLiteral("Delete"),
                                     .cancel = QStringLiteral("Cancel"),
                                     .caution = true};
        const Prompter::Question three{.message = QStringLiteral("Would you like to save your quiz before closing?"),
                                       .explanation = QStringLiteral("If you don't save, your changes will be lost. "),
                                       .action = QStringLiteral("Save"),
                                       .cancel = QStringLiteral("Cancel"),
                                       .alternate = QStringLiteral("Don't Save"),
                                       .caution = true};
        const struct
        {
            QString name;
            std::function<void()> show;
        } boxes[] = {
            {QStringLiteral("question_two_buttons"), [&] { QCOMPARE(real.ask(two), Prompter::Cancel); }},
            {QStringLiteral("question_three_buttons"), [&] { QCOMPARE(real.ask(three), Prompter::Cancel); }},
            {QStringLiteral("alert"), [&] { real.alert(QStringLiteral("That file was not found")); }},
            {QStringLiteral("olderDataTransfer"), [] { RecoverSandboxData::askTransData(); }},
        };
        for (const auto &box : boxes)
            onModal(
                QStringLiteral("QMessageBox"),
                [&](QWidget *d) {
                    QVERIFY(QTest::qWaitForWindowExposed(d, eventLimitMs()));
                    QCOMPARE(titleAsShown(d), blank);
                    FrameAudit::verify(d, {QString(), true, Close::Closes}, closeOnly, box.name);
                },
                box.show);
        // The transfer's close request was its Cancel: nothing was taken over.
        if (WindowManager::running())
            QVERIFY(!QFileInfo::exists(gPrefs->getDefaultLocations(2) + QStringLiteral("/Essays")));
        // The file and folder dialogs show the title their caller gives, and nothing after it.
        const struct
        {
            QString name, title;
            std::function<QString()> show;
        } files[] = {
            {QStringLiteral("open_dialog"), QStringLiteral("Select a Sound"),
             [&] {
                 return real.openFile(QStringLiteral("Select a Sound"), QStringLiteral("Select a sound file."),
                                      env->home(), QStringLiteral("Sounds (*.wav)"), QStringLiteral("Select"));
             }},
            {QStringLiteral("save_dialog"), QStringLiteral("Export As RTF"),
             [&] {
                 return real.saveFile(QStringLiteral("Export As RTF"), QString(), env->home(),
                                      QStringLiteral("Biology.rtf"), QStringLiteral("RTF (*.rtf)"));
             }},
            {QStringLiteral("folder_dialog"), QStringLiteral("Backup Location"),
             [&] {
                 return real.chooseFolder(QStringLiteral("Backup Location"),
                                          QStringLiteral("Select the directory where the backed up folders should "
                                                         "be stored."),
                                          env->home(), QStringLiteral("Back Up Here"));
             }},
        };
        for (const auto &file : files)
            onModal(
                QStringLiteral("QFileDialog"),
                [&](QWidget *d) {
                    QVERIFY(QTest::qWaitForWindowExposed(d, eventLimitMs()));
                    QCOMPARE(titleAsShown(d), QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"%1\"").arg(file.title));
                    FrameAudit::verify(d, {file.title}, all, file.name);
                    qobject_cast<QDialog *>(d)->reject();
                },
                [&] { QCOMPARE(file.show(), QString()); });
    });
}

VENDREL_WINDOW_MANAGER_TEST_MAIN(tst_windowFrames)
#include "tst_windowFrames.moc"
