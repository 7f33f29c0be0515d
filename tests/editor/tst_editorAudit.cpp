// ctest: busy cost 25 full-stacks
#include "support/EventLimit.h"
#include "support/WindowAudit.h"
#include "support/WindowOpenings.h"
#include "support/WindowTest.h"

#include "CloseParams.h"
#include "EditorWindow.h"
#include "LayoutQuiz.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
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
#include "model/viewFilter.h"
#include "styles/setStyleScrn.h"
#include "styles/specCharPallet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace Globals;

// The quiz editor and the windows it opens pass the window audit in their main states.
class tst_editorAudit : public AuditTable
{
    Q_OBJECT
protected:
    // Each row streams a callable into the table, so the steps run with the row and not while the
    // table is being filled. Whatever a step needs must therefore be captured by value or outlive
    // this function.
    void rows() override;

private:
    // The quiz parameters on the page given, audited; then saved and closed.
    void paramsPage(int page);
    // Static, so that the handlers that capture nothing can call it without a test object.
    static void press(newCnvBtn *b) { WindowTest::click(b); }
};

// The three arguments of onModal are the window's name, the steps to take on it and the call that
// opens it. The handler has to end by closing the window, because showMe is the call that brought
// it up.
void tst_editorAudit::paramsPage(int page)
{
    makeLayoutQuiz(QStringLiteral("Audit.vdr2"), QStringLiteral("00[=]0570"));
    onModal(
        QStringLiteral("ParamsScrn2"),
        [page](QWidget *w) {
            // The guarded pointer turns null if the window is destroyed while the steps run. A
            // failed QVERIFY here leaves only this lambda, not paramsPage.
            QPointer<ParamsScrn2> p = qobject_cast<ParamsScrn2 *>(w);
            QVERIFY(p);
            QApplication::setActiveWindow(p);
            // The page is turned before the audit, since only the current tab is visible. Its
            // number goes into the audit name to keep the two states apart: page 1 gives
            // "ParamsScrn2_1".
            p->TabPanel1()->setCurrentIndex(page);
            // No title-bar buttons: the parameters close only by saving.
            WindowAudit::verify(p, {{false, false, false}}, QStringLiteral("ParamsScrn2_%1").arg(page));
            closeParams(p);
        },
        [] { ParamsScrn2::showMe(nullptr); });
}

void tst_editorAudit::rows()
{
    // The three flags stand for the close box, the minimise box and resizing, in that order. The
    // editor is expected to have them all.
    const WindowAudit::Expect editor{{true, true, true}};
    // The editor on a question of each kind, a match group and a survey among them.
    for (quint8 kind = 0; kind <= 10; ++kind) {
        // Kind 2 needs neighbours of its own kind to form a group, so it gets three questions and
        // is opened at index 1, inside the group. Kind 5, for instance, gets the list {5} and
        // index 0.
        const QList<quint8> kinds = kind == 2 ? QList<quint8>{2, 2, 2} : QList<quint8>{kind};
        // Captured by value because kind and kinds are gone once the loop moves on. The temporary
        // string behind qPrintable is fine as a tag, since newRow keeps its own copy.
        QTest::newRow(qPrintable(QStringLiteral("editor, kind %1").arg(kind))) << AuditSteps([=] {
            create2 *e = showEditor();
            QVERIFY(e);
            showInEditor(e, quizOf(kinds), kind == 2 ? 1 : 0);
            WindowAudit::verify(e, editor, QStringLiteral("create2_kind%1").arg(kind));
        });
    }
    QTest::newRow("media window") << AuditSteps([] {
        create2 *e = showEditor();
        QVERIFY(e);
        showInEditor(e, quizOf({0}), 0);
        PictureScrn *w = PictureScrn::instance(e);
        // Set before show(), because a change of modality has no effect on a window that is
        // already visible. Non-modal, the window does not block the editor.
        w->setWindowModality(Qt::NonModal);
        w->show();
        // show() returns before the window system has put the window on screen, so the audit waits
        // for the exposure.
        QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
        // No title-bar buttons: new media that waits is attached or dismissed first.
        WindowAudit::verify(w, {{false, false, false}}, QStringLiteral("PictureScrn"));
    });
    QTest::newRow("quiz parameters, first page") << AuditSteps([this] { paramsPage(0); });
    QTest::newRow("quiz parameters, second page") << AuditSteps([this] { paramsPage(1); });
    QTest::newRow("default text style") << AuditSteps([this] {
        makeLayoutQuiz(QStringLiteral("Audit.vdr2"), QStringLiteral("000"));
        onModal(
            QStringLiteral("ParamsScrn2"),
            [this](QWidget *w) {
                QPointer<ParamsScrn2> p = qobject_cast<ParamsScrn2 *>(w);
                QVERIFY(p);
                QApplication::setActiveWindow(p);
                // "Change Default Style" on the first page opens the style window over the parameters.
                onModal(
                    QStringLiteral("setStyleScrn"),
                    [](QWidget *st) {
                        auto *style = qobject_cast<setStyleScrn *>(st);
                        QVERIFY(style);
                        // The audit waits until the window's opening timer has stopped, so that it
                        // does not catch the window while that timer is still pending.
                        VTRY_VERIFY(!style->openTimer()->isActive());
                        // A close box and a minimise box; it is not resized.
                        WindowAudit::verify(style, {{true, true, false}}, QStringLiteral("setStyleScrn"));
                        // The largest size, chosen from its menu by keys, as a user does.
                        style->sizeMenu()->setFocus();
                        // End goes to the last entry of the menu. The comparison below ties that
                        // entry to "36", so a larger size added at the end makes this row fail.
                        QTest::keyClick(style->sizeMenu(), Qt::Key_End);
                        QCOMPARE(style->sizeMenu()->currentText(), QStringLiteral("36"));
                        WindowAudit::verify(style, {{true, true, false}}, QStringLiteral("setStyleScrn_36"));
                        click(style->saveBtn());
                    },
                    [p] { click(p->chgStyleBtn()); });
                // Comes after the nested onModal, since the style window lies over the parameters
                // and has to be dealt with first.
                closeParams(p);
            },
            [] { ParamsScrn2::showMe(nullptr); });
    });
    // The lambda copies just the pointer, which stays valid because string literals live as long
    // as the program.
    for (const char *block : {"Basic Latin", "Mathematical Operators", "Dingbats"}) {
        QTest::newRow(qPrintable(QStringLiteral("special characters, ") + QLatin1String(block))) << AuditSteps([block] {
            create2 *e = showEditor();
            QVERIFY(e);
            showInEditor(e, quizOf({0}), 0);
            chooseMenu(e, QStringLiteral("ControlShowSpecial")); // "Show Special Chars"
            // The cast gives null both when no window was opened and when it is of another type,
            // so one check covers both.
            auto *palette = qobject_cast<specCharPallet *>(e->specWin.data());
            QVERIFY(palette);
            QVERIFY(QTest::qWaitForWindowExposed(palette, eventLimitMs()));
            // The block is chosen from the menu by its name, as a user types it.
            QComboBox *menu = palette->whichSetMenu();
            const int row = menu->findText(QLatin1String(block));
            // findText returns -1 for an absent name. Without this check the loop below would
            // never end, because Key_Up stops at row 0 and the index never reaches -1.
            QVERIFY(row >= 0);
            menu->setFocus();
            // Moves one row per key and picks the direction anew each time: from row 0 to row 3 it
            // sends Down three times.
            while (menu->currentIndex() != row)
                QTest::keyClick(menu, menu->currentIndex() < row ? Qt::Key_Down : Qt::Key_Up);
            // setNum counts from 1 and menu rows from 0, so row 0 must give set 1.
            QCOMPARE(palette->setNum, row + 1);
            WindowAudit::verify(palette, {{true, true, false}}, QStringLiteral("specCharPallet_%1").arg(row));
            palette->close();
        });
    }
    QTest::newRow("categories to give") << AuditSteps([this] {
        makeLayoutQuiz(QStringLiteral("Audit.vdr2"), QStringLiteral("000"));
        onModal(
            QStringLiteral("catsToGiveScrn"),
            [](QWidget *w) {
                WindowAudit::verify(w, {{false, false, false}}, QStringLiteral("catsToGiveScrn"));
                press(qobject_cast<catsToGiveScrn *>(w)->acceptBtn());
            },
            [] { catsToGiveScrn::showMe(nullptr); });
    });
    QTest::newRow("classes to allow") << AuditSteps([this] {
        makeLayoutQuiz(QStringLiteral("Audit.vdr2"), QStringLiteral("000"));
        onModal(
            QStringLiteral("classesToAllowScrn"),
            [](QWidget *w) {
                WindowAudit::verify(w, {{false, false, false}}, QStringLiteral("classesToAllowScrn"));
                press(qobject_cast<classesToAllowScrn *>(w)->closeBtn());
            },
            [] { classesToAllowScrn::showMe(nullptr); });
    });
    QTest::newRow("custom order") << AuditSteps([this] {
        makeLayoutQuiz(QStringLiteral("Audit.vdr2"), QStringLiteral("00[=]0570"));
        onModal(
            QStringLiteral("customOrderScrn"),
            [](QWidget *w) {
                WindowAudit::verify(w, {{true, false, false}}, QStringLiteral("customOrderScrn"));
                press(qobject_cast<customOrderScrn *>(w)->closeBtn());
            },
            [] { customOrderScrn::instance()->getCustomOrder(); });
    });
    QTest::newRow("category set editor") << AuditSteps([this] {
        makeLayoutQuiz(QStringLiteral("Audit.vdr2"), QStringLiteral("000"));
        onModal(
            QStringLiteral("editCatsScrn"),
            [](QWidget *w) {
                // A sheet: no title bar and so no buttons; its three buttons are its ways out.
                WindowAudit::verify(w, {{false, false, false}}, QStringLiteral("editCatsScrn"));
            },
            [] { editCatsScrn::showMe(true, nullptr); });
    });
    QTest::newRow("find and replace") << AuditSteps([] {
        create2 *e = showEditor();
        QVERIFY(e);
        showInEditor(e, quizOf({0, 3, 5}), 0);
        e->openFindWindow();
        auto *w = qobject_cast<findScrn *>(e->findWin.data());
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
        WindowAudit::verify(w, {{true, false, false}}, QStringLiteral("findScrn"));
    });
    // The value picks the row's tag, decides whether a type filter button is clicked before the
    // audit, and ends the audit name, "viewFiltersScrn_0" or "viewFiltersScrn_1".
    for (int shown : {0, 1}) {
        QTest::newRow(shown ? "view filters, lists shown" : "view filters") << AuditSteps([this, shown] {
            makeLayoutQuiz(QStringLiteral("Audit.vdr2"), QStringLiteral("00[=]0570"));
            viewFilter filter;
            onModal(
                QStringLiteral("viewFiltersScrn"),
                [shown](QWidget *w) {
                    auto *v = qobject_cast<viewFiltersScrn *>(w);
                    if (shown)
                        click(v->TypeFilterBtn(1));
                    WindowAudit::verify(v, {{false, false, false}}, QStringLiteral("viewFiltersScrn_%1").arg(shown));
                    press(v->applyBtn());
                },
                [&] { viewFiltersScrn::instance()->set_GetFilters(filter); });
        });
    }
    QTest::newRow("quiz chooser") << AuditSteps([this] {
        const QString quizzes = gPrefs->getDefaultLocations(0);
        // mkpath also creates missing parent folders, so this one call makes the quiz folder as
        // well as "Term 2" inside it.
        QVERIFY(QDir().mkpath(quizzes + QStringLiteral("/Term 2")));
        for (const QString &name : {QStringLiteral("/Algebra.vdr2"), QStringLiteral("/Term 2/Fractions.vdr2")}) {
            QFile f(quizzes + name);
            // Opening for writing is enough to create the file. It stays empty and is closed when
            // f goes out of scope.
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        create2 *e = showEditor();
        QVERIFY(e);
        onModal(
            QStringLiteral("selectTestScrn"),
            [](QWidget *w) {
                // A static cast checks nothing at run time. It relies on the window name given to
                // onModal, so the two must change together.
                auto *c = static_cast<selectTestScrn *>(w);
                WindowAudit::verify(c, {{false, false, false}}, QStringLiteral("selectTestScrn"));
                // The action is selected before Return is sent, so that it is already in place
                // when the key arrives.
                c->selectActionBtn(1)->setChecked(true);
                QTest::keyClick(c, Qt::Key_Return);
            },
            [e] { selectTestScrn::getSelQuiz(e, false); });
    });
    QTest::newRow("copied-question picker") << AuditSteps([this] {
        // The files must exist before the picker is opened, as their paths are what pickCopy is
        // given. An empty list ends the row here.
        const QStringList files = WindowOpenings::writeCopiedQuestions(env->home());
        QVERIFY(!files.isEmpty());
        onModal(
            QStringLiteral("SelectCopiedQScrn"),
            [](QWidget *w) {
                WindowAudit::verify(w, {{true, false, false}}, QStringLiteral("SelectCopiedQScrn"));
            },
            [&] { SelectCopiedQScrn::pickCopy(files); });
    });
}

// The include after this line brings in moc's output, which is needed because the Q_OBJECT class
// is declared in a .cpp file.
VENDREL_WINDOW_TEST_MAIN(tst_editorAudit)
#include "tst_editorAudit.moc"
