// ctest: waits
#include "support/EventLimit.h"
#include "support/WindowTest.h"

#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/newCnvBtn.h"
#include "scores/SetScaleScrn.h"
#include "scores/exportInfoScrn.h"
#include "scores/scoresScrn2.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

using namespace Globals;

namespace {
// Each row as it reads: "A = 90 to 100", ..., "F = 59 and below".
QStringList rowsOf(SetScaleScrn *s)
{
    // The parts join without a space after the label, since the label brings its own: "A = " and
    // "90", then " to 100". An empty bound therefore leaves two spaces in a row, as in "C =  to
    // 79".
    QStringList rows;
    for (int n = 0; n < 4; ++n)
        rows << s->theGrFld(n)->text() + s->MyScaleFld(n)->text() + u' ' + s->toFld(n)->text() + u' ' +
                    s->resultFld(n)->text();
    // F has no field to type in. Its number follows the label at once and the words "and below"
    // come from toFld(4), so the order of the last two parts is swapped here.
    rows << s->theGrFld(4)->text() + s->resultFld(4)->text() + u' ' + s->toFld(4)->text();
    return rows;
}

// Types text into field n in place of what it holds, then leaves it with Tab.
void typeAndTab(SetScaleScrn *s, int n, const QString &text)
{
    QLineEdit *f = s->MyScaleFld(n);
    f->setFocus();
    // The focus has to arrive before the typing. If the field never got it, the last check here
    // would pass at once without showing that Tab moved anything.
    VTRY_VERIFY(f->hasFocus());
    f->selectAll();
    QTest::keyClicks(f, text);
    // Leaving the field is what makes the window check the bound, so callers can read the
    // corrected text as soon as this returns.
    QTest::keyClick(f, Qt::Key_Tab);
    VTRY_VERIFY(!f->hasFocus());
}

// Clicks a check box on its box (its caption may end short of the middle).
void toggle(QCheckBox *box)
{
    WindowTest::clickAt(box, QPoint(8, box->height() / 2));
}

// Reads the seven boxes by index, in the same order as the flags from getExData and the values of
// kDesigned, so the three can be compared directly.
QList<bool> ticks(exportInfoScrn *d)
{
    QList<bool> t;
    for (int i = 0; i < 7; ++i)
        t << d->optBox(i)->isChecked();
    return t;
}

// No flags at all turn into an empty list. That never equals a list of seven values, so a dialog
// that was cancelled by mistake fails the comparison instead of reading a missing value.
QList<bool> listOf(const std::optional<exportInfoScrn::Flags> &f)
{
    return f ? QList<bool>(f->begin(), f->end()) : QList<bool>();
}

// The boxes ticked when the dialog opens: the first three of the seven. A change to the dialog's
// starting state has to be made here too.
const QList<bool> kDesigned = {true, true, true, false, false, false, false};
} // namespace

// Both dialogs block their caller, so each test first hands expectModal the steps to run in the
// dialog and then makes the call that opens it. Those steps must also close the dialog, or the
// call does not come back. Several tests count on the scale being 90,80,70,60 when they start.
class TestScoreDialogs : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void checkedBound_data();
    void checkedBound();
    void gradingScale();
    void gradingScaleLimits();
    void gradingScaleClosedOtherwise_data();
    void gradingScaleClosedOtherwise();
    void gradingScaleFromScoresWindow();
    void exportOptions();
    void exportOptionsKeysAndClose();
};

// Fields 0 to 3 are A to D. The rows pin two limits on a typed bound: it stays at least one below
// the bound above it (A stops at 99), and it does not fall under a floor of its own, 50 for A, 40
// for B and 20 for D.
void TestScoreDialogs::checkedBound_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("above");
    // The type has to be the one checkedBound is compared as, because QCOMPARE and QFETCH do not
    // convert between integer types.
    QTest::addColumn<qint64>("bound");
    QTest::newRow("A above 99") << 0 << "120"
                                << "" << qint64(99);
    QTest::newRow("A below 50") << 0 << "30"
                                << "" << qint64(50);
    QTest::newRow("A negative") << 0 << "-7"
                                << "" << qint64(50);
    // Text that is no number is treated like one that is too low and ends at the floor.
    QTest::newRow("A not a number") << 0 << "abc"
                                    << "" << qint64(50);
    // The fraction is cut off, not rounded: 75.9 gives 75, and the space in front does no harm.
    QTest::newRow("A fraction") << 0 << " 75.9"
                                << "" << qint64(75);
    QTest::newRow("B above A") << 1 << "95"
                               << "90" << qint64(89);
    // Equal bounds would leave the lower grade no scores of its own, so 90 under an A of 90
    // becomes 89, just as 95 does.
    QTest::newRow("B equal to A") << 1 << "90"
                                  << "90" << qint64(89);
    QTest::newRow("B below its floor") << 1 << "10"
                                       << "90" << qint64(40);
    // With no number above, even an 80 that would suit B drops to the floor of 40. A whole scale
    // must therefore be checked from A down, so that each field has a checked bound above it.
    QTest::newRow("B under an empty A") << 1 << "80"
                                        << "" << qint64(40);
    QTest::newRow("C kept") << 2 << "70"
                            << "80" << qint64(70);
    QTest::newRow("D below its floor") << 3 << "5"
                                       << "60" << qint64(20);
}

// Calls the static function directly, so neither a window nor the stored scale plays a part in the
// result.
void TestScoreDialogs::checkedBound()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, above);
    QFETCH(qint64, bound);
    QCOMPARE(SetScaleScrn::checkedBound(field, text, above), bound);
}

// Shows the window twice in a row: the second showing must start from what the first one stored,
// and each must correct a bound that is too high.
void TestScoreDialogs::gradingScale()
{
    QCOMPARE(gPrefs->prGrScale, QStringLiteral("90,80,70,60"));
    // Cleared first, so that finding it set afterwards proves that storing the scale marked the
    // preferences as changed.
    gPrefs->prefFileDirty = false;
    expectModal(QStringLiteral("SetScaleScrn"), [](QWidget *w) {
        auto *s = qobject_cast<SetScaleScrn *>(w);
        QVERIFY(s);
        QCOMPARE(s->windowTitle(), QStringLiteral("Set Grading Scale"));
        QCOMPARE(s->StaticText1()->text(), QStringLiteral("Current Grading Scale"));
        QCOMPARE(rowsOf(s),
                 (QStringList{"A = 90 to 100", "B = 80 to 89", "C = 70 to 79", "D = 60 to 69", "F = 59 and below"}));
        // The text of A is selected on opening, so typing replaces it at once.
        QCOMPARE(s->MyScaleFld(0)->selectedText(), QStringLiteral("90"));
        QCOMPARE(s->setScaleBtn()->myCaption, QStringLiteral("Set Scale"));
        // 95 does not fit under an A of 90 and becomes 89. The row below follows: the top of C is
        // one less than the new B, 88.
        typeAndTab(s, 1, QStringLiteral("95"));
        QCOMPARE(s->MyScaleFld(1)->text(), QStringLiteral("89"));
        QCOMPARE(s->resultFld(2)->text(), QStringLiteral("88"));
        QVERIFY(s->MyScaleFld(2)->hasFocus()); // Tab went on to C
        WindowTest::screenshot(s, QStringLiteral("SetScaleScrn"));
        WindowTest::click(s->setScaleBtn());
    });
    QVERIFY(SetScaleScrn::edit());
    QCOMPARE(gPrefs->prGrScale, QStringLiteral("90,89,70,60"));
    QVERIFY(gPrefs->prefFileDirty);

    expectModal(QStringLiteral("SetScaleScrn"), [](QWidget *w) {
        auto *s = qobject_cast<SetScaleScrn *>(w);
        // B is left with the single score 89, since A starts at 90 and B's own bound is 89.
        QCOMPARE(rowsOf(s),
                 (QStringList{"A = 90 to 100", "B = 89 to 89", "C = 70 to 88", "D = 60 to 69", "F = 59 and below"}));
        typeAndTab(s, 0, QStringLiteral("120"));
        QCOMPARE(s->MyScaleFld(0)->text(), QStringLiteral("99"));
        QCOMPARE(s->resultFld(1)->text(), QStringLiteral("98"));
        WindowTest::click(s->setScaleBtn());
    });
    QVERIFY(SetScaleScrn::edit());
    QCOMPARE(gPrefs->prGrScale, QStringLiteral("99,89,70,60"));
    // 89.5 lies between the B bound of 89 and the A bound of 99, so the new scale gives a B.
    QCOMPARE(gPrefs->determineLetterGrade(89.5), QStringLiteral("B"));
}

void TestScoreDialogs::gradingScaleLimits()
{
    // A short stored scale shows empty fields; Set Scale checks every field from A
    // down, also the one still being edited, so what it stores always falls from A to D.
    gPrefs->prGrScale = QStringLiteral("90,80");
    expectModal(QStringLiteral("SetScaleScrn"), [](QWidget *w) {
        auto *s = qobject_cast<SetScaleScrn *>(w);
        // Each upper end is the bound above less one. The empty C counts as 0 there, so D ends at
        // -1, and F shows -1 for the empty D in the same way.
        QCOMPARE(rowsOf(s),
                 (QStringList{"A = 90 to 100", "B = 80 to 89", "C =  to 79", "D =  to -1", "F = -1 and below"}));
        QLineEdit *a = s->MyScaleFld(0);
        a->setFocus();
        a->selectAll();
        QTest::keyClicks(a, QStringLiteral("120"));
        WindowTest::click(s->setScaleBtn()); // the focus stays in A
    });
    QVERIFY(SetScaleScrn::edit());
    // From A down: 120 is cut to 99, 80 fits under it and stays, and the empty C and D take their
    // floors, 30 and 20.
    QCOMPARE(gPrefs->prGrScale, QStringLiteral("99,80,30,20"));
}

void TestScoreDialogs::gradingScaleClosedOtherwise_data()
{
    QTest::addColumn<bool>("escape");
    // False leaves the typed field with the focus, so its text has not yet been checked when the
    // window is closed.
    QTest::addColumn<bool>("leftWithTab");
    QTest::addColumn<QString>("scale"); // stored before
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // "Set Scale" is the window's one way out, so Escape and the window manager's close
    // (a close box drawn anyway, Alt+F4) check and store the scale as it does, also the
    // bound still being typed.
    const QString scale = QStringLiteral("90,80,70,60");
    // 70 in D meets a C of 70, so what is stored is one less, 69.
    QTest::newRow("Escape") << true << true << scale << 3 << "70"
                            << "90,80,70,69";
    QTest::newRow("Escape in the field being typed in") << true << false << scale << 3 << "70"
                                                        << "90,80,70,69";
    QTest::newRow("the window manager's close") << false << true << scale << 3 << "70"
                                                << "90,80,70,69";
    // An A lowered below the bounds under it takes them down with it, each one below the
    // one above, so no B is ever stored above its A (the four texts as they stand would
    // give 50,85,75,65).
    QTest::newRow("A lowered below B, Escape in its field")
        << true << false << QStringLiteral("93,85,75,65") << 0 << "45"
        << "50,49,48,47";
}

void TestScoreDialogs::gradingScaleClosedOtherwise()
{
    QFETCH(bool, escape);
    QFETCH(bool, leftWithTab);
    QFETCH(QString, scale);
    QFETCH(int, field);
    QFETCH(QString, typed);
    gPrefs->prGrScale = scale;
    gPrefs->prefFileDirty = false;
    expectModal(QStringLiteral("SetScaleScrn"), [=](QWidget *w) {
        auto *s = qobject_cast<SetScaleScrn *>(w);
        if (leftWithTab) {
            typeAndTab(s, field, typed);
        } else {
            QLineEdit *f = s->MyScaleFld(field);
            f->setFocus();
            VTRY_VERIFY(f->hasFocus());
            f->selectAll();
            QTest::keyClicks(f, typed);
        }
        // The close may delete the window, and the guarded pointer then turns null. The wait below
        // accepts that as well as a window that is only hidden.
        const QPointer<QWidget> window = s; // closed, it goes
        if (escape)
            QTest::keyClick(s->windowHandle(), Qt::Key_Escape); // to the field that has the focus
        else
            s->close();
        VTRY_VERIFY(!window || !window->isVisible());
    });
    const bool stored = SetScaleScrn::edit();
    // The scale is compared before the returned flag, so a failing row shows the bounds it stored.
    // For 45 typed over an A of 93, A rises to its floor of 50, then 85, 75 and 65 are cut to 49,
    // 48 and 47.
    QTEST(gPrefs->prGrScale, "stored");
    QVERIFY(stored);
    QVERIFY(gPrefs->prefFileDirty);
}

void TestScoreDialogs::gradingScaleFromScoresWindow()
{
    scoresScrn2 *w = scoresScrn2::instance();
    QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
    QCOMPARE(w->changeScaleBtn()->myCaption, QStringLiteral("Change Scale"));
    expectModal(QStringLiteral("SetScaleScrn"), [](QWidget *d) {
        auto *s = qobject_cast<SetScaleScrn *>(d);
        QVERIFY(s);
        // 65 is under the C bound of 70 and above the floor of D, so it is stored as typed.
        typeAndTab(s, 3, QStringLiteral("65"));
        WindowTest::click(s->setScaleBtn());
    });
    click(w->changeScaleBtn());
    QCOMPARE(gPrefs->prGrScale, QStringLiteral("90,80,70,65"));
    // Only the scale dialog closes; the scores window that opened it stays.
    QVERIFY(w->isVisible());
    w->close();
}

void TestScoreDialogs::exportOptions()
{
    // Every showing starts from the designed boxes, whatever the last one ended with.
    expectModal(QStringLiteral("exportInfoScrn"), [](QWidget *w) {
        auto *d = qobject_cast<exportInfoScrn *>(w);
        QVERIFY(d);
        QCOMPARE(d->StaticText1()->text(), QStringLiteral("Include in Exported File..."));
        QCOMPARE(d->inclText(2)->text(), QStringLiteral("Students with scores"));
        QCOMPARE(d->optBox(6)->text(), QStringLiteral("Missed question #'s"));
        QCOMPARE(ticks(d), kDesigned);
        QCOMPARE(d->exTextBtn()->myCaption, QStringLiteral("Export to Text"));
        QCOMPARE(d->cancelBtn()->myCaption, QStringLiteral("Cancel"));
        WindowTest::screenshot(d, QStringLiteral("exportInfoScrn"));
        // Unticks the three boxes that start ticked, then ticks the last, so every box changed
        // here ends opposite to its starting state.
        for (int i = 0; i < 3; ++i)
            toggle(d->optBox(i));
        toggle(d->optBox(6));
        WindowTest::click(d->exTextBtn());
    });
    QCOMPARE(listOf(exportInfoScrn::getExData()), (QList<bool>{false, false, false, false, false, false, true}));

    expectModal(QStringLiteral("exportInfoScrn"), [](QWidget *w) {
        auto *d = qobject_cast<exportInfoScrn *>(w);
        QCOMPARE(ticks(d), kDesigned);
        WindowTest::click(d->exTextBtn());
    });
    QCOMPARE(listOf(exportInfoScrn::getExData()), kDesigned);

    expectModal(QStringLiteral("exportInfoScrn"), [](QWidget *w) {
        auto *d = qobject_cast<exportInfoScrn *>(w);
        QCOMPARE(ticks(d), kDesigned);
        // A box is changed before Cancel to show that the change is dropped along with the rest:
        // the call below gives no flags at all.
        toggle(d->optBox(4));
        WindowTest::click(d->cancelBtn());
    });
    QVERIFY(!exportInfoScrn::getExData());
}

void TestScoreDialogs::exportOptionsKeysAndClose()
{
    // Escape leaves the dialog open; Return exports with the boxes as they stand.
    expectModal(QStringLiteral("exportInfoScrn"), [](QWidget *w) {
        auto *d = qobject_cast<exportInfoScrn *>(w);
        QCOMPARE(ticks(d), kDesigned);
        toggle(d->optBox(3));
        QTest::keyClick(d->optBox(3), Qt::Key_Escape);
        // A fixed wait, because there is no event to wait for when the point is that nothing
        // happens. Without it the check could run before a late close.
        QTest::qWait(50); // it does not close in this time
        QVERIFY(d->isVisible());
        QTest::keyClick(d->optBox(3), Qt::Key_Return);
    });
    // The fourth flag comes from the box ticked before Escape, so Escape neither closed the dialog
    // nor reset its boxes.
    QCOMPARE(listOf(exportInfoScrn::getExData()), (QList<bool>{true, true, true, true, false, false, false}));

    // The close box hands back nothing: no file is written.
    expectModal(QStringLiteral("exportInfoScrn"), [](QWidget *w) {
        auto *d = qobject_cast<exportInfoScrn *>(w);
        QCOMPARE(ticks(d), kDesigned);
        d->close();
    });
    QVERIFY(!exportInfoScrn::getExData());
}

// The moc include has to stay after the class, because a Q_OBJECT class declared in a .cpp file
// gets its generated code that way.
VENDREL_WINDOW_TEST_MAIN(TestScoreDialogs)
#include "tst_scoreDialogs.moc"
