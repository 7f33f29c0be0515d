/*
 * Runs a three-step choice of class, student and test in one window: three list panes stand side
 * by side, and a timer slides them so that one is in view. Each list reports its choice by signal;
 * the handlers store it and show or hide the right arrow. Double-click, Enter and the arrow all
 * lead to hndlSelection, which acts on curView: it loads the names, checks the student's password,
 * or starts the test. Starting builds gCurTester from the stored choices, hands the folder tag to
 * the replaceable opener and closes the window. Closing in any other way brings the start window
 * back.
 */
#include "start/testSelectionScrn.h"
#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/getInputScrn.h"
#include "controls/printingLB.h"
#include "model/QuizFolderTag.h"
#include "model/tester.h"
#include "panels/PanelPictures.h"
#include "platform/Fonts.h"
#include "platform/widgets/Canvas.h"
#include "taking/testScrn.h"
#include "start/tsClass.h"
#include "start/tsName.h"
#include "start/tsTest.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

using namespace Globals;

namespace {
// The pane width must match the 400-wide rectangles given to buildControls, since slide targets
// are multiples of it. At 40 a tick, a full slide takes ten moves.
constexpr int kPaneWidth = 400, kStep = 40;
const QColor kArrowColor(0x41, 0x75, 0xBD);

// Index order is view order: entry curView is the pane in view, and entry 0 is the one whose
// position the slide is measured by.
const QString kSelPanes[3] = {QStringLiteral("selCtr1"), QStringLiteral("selCtr2"), QStringLiteral("selCtr3")};

// The student number a list reported: its leading decimal number, 0 for none.
qint64 studentNumber(const QString &text)
{
    // The scan stops at the first character that is not a digit, so "12 Ann" gives 12 and "Ann"
    // leaves an empty text, which converts to 0. A number too large for 64 bits also gives 0, as
    // toLongLong returns 0 on failure.
    qsizetype n = 0;
    while (n < text.size() && text.at(n).isDigit())
        ++n;
    return text.left(n).toLongLong();
}

// Draws an arrow caption on canvas c: 24 points where it fits, shifted by shift from the centre.
void drawArrowCaption(QPainter &g, const QWidget *c, const QString &caption, int shift)
{
    QFont f = c->font();
    // Shifting the centre costs room on one side, so twice the shift is taken off the usable
    // width: a canvas 100 wide with a shift of -12 leaves 76. The size stops falling at 10 even if
    // the caption is still wider than that.
    int size = 24;
    Fonts::setSize(f, size);
    // A wide system font may not fit 24 points beside the shift: step it down.
    while (size > 10 && QFontMetricsF(f).horizontalAdvance(caption) > c->width() - 2 * std::abs(shift))
        Fonts::setSize(f, --size);
    g.setFont(f);
    g.setPen(kArrowColor);
    g.setRenderHint(QPainter::TextAntialiasing);
    // With a canvas 100 wide, a caption 60 wide and a shift of -12, the text starts at x = 20 - 12
    // = 8. The 28 is the baseline, not the top of the text.
    const int tw = int(std::trunc(QFontMetricsF(f).horizontalAdvance(caption)));
    g.drawText(QPointF((c->width() - tw) / 2 + shift, 28), caption);
}
} // namespace

// Returns a reference to one shared function object, made on first use, so an assignment through
// it changes what every later start opens. It may be set empty; startTheTest checks for that.
testSelectionScrn::TestWindowOpener &testSelectionScrn::testWindowOpener()
{
    static TestWindowOpener open = [](const QString &folderTag) { testScrn::openTake(folderTag); };
    return open;
}

testSelectionScrn::testSelectionScrn()
    : VendrelWindow("testSelectionScrn", Frame{Kind::Document, QStringLiteral("Testing Start Screen"), QSize(400, 640),
                                               QSize(64, 64), QSize(32000, 32000), true, true, true, true, true, false})
{
    const QString none;
    // The controls must exist before the connections and list openings below, which fetch them by
    // these names. The panes start at x = 0, 400 and 800, so only the first lies within the
    // 400-wide window.
    buildControls({
        {"selCtr1", make<tsClass>(), QRect(0, 0, 400, 580)},
        {"selCtr2", make<tsName>(), QRect(400, 0, 400, 580)},
        {"selCtr3", make<tsTest>(), QRect(800, 0, 400, 580)},
        {"RArrow", make<Canvas>(), QRect(270, 592, 100, 40), Lock::TopLeft, none, 0, false, false},
        {"LArrow", make<Canvas>(), QRect(30, 592, 100, 40), Lock::TopLeft, none, 0, false, false},
        {"cancel", make<Canvas>(), QRect(150, 592, 100, 40)},
    });
    // The timer ticks every 50 ms and only while a slide runs. Ten ticks move the panes and one
    // more finds them at the target and stops, about 550 ms in all.
    m_animateTimer = new QTimer(this);
    m_animateTimer->setObjectName(QStringLiteral("animateTimer"));
    m_animateTimer->setInterval(50);
    connect(m_animateTimer, &QTimer::timeout, this, &testSelectionScrn::animateTimer_Action);

    // The signals are connected before the lists are opened further down; otherwise the first
    // class selection would be reported to nobody, leaving curSelClass unset and the arrow hidden.
    connect(selCtr1(), &tsClass::LBSelection, this, &testSelectionScrn::selCtr1_LBSelection);
    connect(selCtr1(), &tsClass::enterPressed, this, &testSelectionScrn::selCtr1_enterPressed);
    connect(selCtr2(), &tsName::LBSelection2, this, &testSelectionScrn::selCtr2_LBSelection2);
    connect(selCtr2(), &tsName::enterPressed, this, &testSelectionScrn::selCtr2_enterPressed);
    connect(selCtr3(), &tsTest::LBSelection3, this, &testSelectionScrn::selCtr3_LBSelection3);
    connect(selCtr3(), &tsTest::enterPressed, this, &testSelectionScrn::selCtr3_enterPressed);
    for (Canvas *c : {RArrow(), LArrow()})
        c->setCursor(Qt::PointingHandCursor);
    connect(RArrow(), &Canvas::Paint, this, &testSelectionScrn::RArrow_Paint);
    connect(RArrow(), &Canvas::MouseUp, this, [this](int, int) { RArrow_MouseUp(); });
    connect(LArrow(), &Canvas::Paint, this, &testSelectionScrn::LArrow_Paint);
    connect(LArrow(), &Canvas::MouseUp, this, [this](int, int) { LArrow_MouseUp(); });
    connect(cancel(), &Canvas::Paint, this, &testSelectionScrn::cancel_Paint);
    connect(cancel(), &Canvas::MouseUp, this, [this](int, int) { cancel_MouseUp(); });

    // The lists open with the window: the classes select their first row, which
    // stores that class and shows "Next >".
    selCtr3()->testLB_Open();
    selCtr1()->classLB_Open();
    selCtr1()->classLB()->setFocus();
}

// ---- Controls ------------------------------------------------------------------------

tsClass *testSelectionScrn::selCtr1() const
{
    return control<tsClass>(kSelPanes[0]);
}
tsName *testSelectionScrn::selCtr2() const
{
    return control<tsName>(kSelPanes[1]);
}
tsTest *testSelectionScrn::selCtr3() const
{
    return control<tsTest>(kSelPanes[2]);
}
Canvas *testSelectionScrn::RArrow() const
{
    return control<Canvas>(QStringLiteral("RArrow"));
}
Canvas *testSelectionScrn::LArrow() const
{
    return control<Canvas>(QStringLiteral("LArrow"));
}
Canvas *testSelectionScrn::cancel() const
{
    return control<Canvas>(QStringLiteral("cancel"));
}

// ---- Sliding views ---------------------------------------------------------------------

void testSelectionScrn::advanceView()
{
    // The target is computed from curView before it is raised: leaving view 0 gives -400 and
    // leaving view 1 gives -800. It does not depend on where the panes are now, so an unfinished
    // slide still ends on a pane boundary.
    targetLeft = -kPaneWidth * (curView + 1);
    viewInc = -kStep;
    m_animateTimer->start();
    ++curView;
    // Cleared before setVisibles so that the right arrow disappears at once. A choice the new list
    // reports during the slide sets it again, and the setVisibles call at the end of the slide
    // then keeps the arrow shown.
    m_choiceInView = false;
    setVisibles();
}

void testSelectionScrn::setVisibles()
{
    LArrow()->setVisible(curView > 0);
    RArrow()->setVisible(m_choiceInView);
    RArrow()->update();
    // The list in view takes the keys once it is there.
    if (!m_animateTimer->isActive()) {
        // The bound keeps the index within the three pane names whatever curView holds.
        const QString pane = kSelPanes[qBound(0, int(curView), 2)];
        control<SelectionPane>(pane)->list()->setFocus();
    }
}

void testSelectionScrn::LArrow_MouseUp()
{
    // The left arrow is not hidden until the slide ends, so a further click can arrive when
    // curView is already 0. Without this test the target would become 400 and push the first pane
    // out of view.
    if (curView <= 0)
        return;
    // Moves the previous target, not the present position: going back from view 2 during its slide
    // turns -800 into -400, wherever the panes are at that moment.
    targetLeft += kPaneWidth;
    viewInc = kStep;
    m_animateTimer->start();
    --curView;
    // The view gone back to offers "Next >" again once its list reports a choice.
    m_choiceInView = false;
}

void testSelectionScrn::animateTimer_Action()
{
    // The first pane's position speaks for all three, because each tick moves them by the same
    // step and so keeps their spacing.
    const int left = controls().builtGeometry(kSelPanes[0]).left();
    if (left != targetLeft) {
        // A slide ends when the panes reach or pass the target, whichever way they travel.
        int step = int(viewInc);
        // The step is cut to the remaining distance when a full one would overshoot: at -380 with
        // target -400, a step of -40 becomes -20. If the step points away from the target, the
        // whole distance is covered in one move, so the slide cannot run on for ever.
        if ((step < 0 && left + step < targetLeft) || (step > 0 && left + step > targetLeft) ||
            (step < 0) != (targetLeft < left))
            step = int(targetLeft - left);
        for (const QString &pane : kSelPanes)
            place(pane, controls().builtGeometry(pane).translated(step, 0));
        return;
    }
    // Stopped first, because setVisibles moves the keyboard focus only while the timer is
    // inactive.
    m_animateTimer->stop();
    setVisibles();
}

void testSelectionScrn::RArrow_Paint(QPainter &g)
{
    drawArrowCaption(g, RArrow(), curView == 2 ? QStringLiteral("Begin") : QStringLiteral("Next >"), -12);
}

void testSelectionScrn::LArrow_Paint(QPainter &g)
{
    drawArrowCaption(g, LArrow(), QStringLiteral("< Back"), 12);
}

void testSelectionScrn::RArrow_MouseUp()
{
    // Empty arguments tell hndlSelection to use the choice already stored for the current view.
    hndlSelection(QString(), QString());
}

void testSelectionScrn::cancel_Paint(QPainter &g)
{
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage face = PanelPictures::picture(QStringLiteral("newCancelBtn"));
    g.drawImage(QRect(0, 0, cancel()->width(), cancel()->height()), face, face.rect());
    QFont f = cancel()->font();
    Fonts::setSize(f, 16);
    g.setFont(f);
    g.setPen(Qt::black);
    g.drawText(QRect(0, 0, cancel()->width(), cancel()->height()), Qt::AlignCenter, QStringLiteral("Cancel"));
}

void testSelectionScrn::cancel_MouseUp()
{
    close();
}

void testSelectionScrn::keyPressEvent(QKeyEvent *e)
{
    // Escape leaves the selection as "Cancel" does: nothing is lost.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    VendrelWindow::keyPressEvent(e);
}

void testSelectionScrn::closed()
{
    // Cancel, Escape and the close box bring the start window back; a take handed over does not.
    if (!m_handedOver)
        showStartWindow();
}

void testSelectionScrn::paintContent(QPainter &g)
{
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage bkg = PanelPictures::picture(QStringLiteral("CustomGrayBkg"));
    g.drawImage(QRect(0, 0, content()->width(), content()->height()), bkg, bkg.rect());
}

// ---- Choices -----------------------------------------------------------------------------

void testSelectionScrn::showRArrow(bool shown)
{
    // The flag is kept beside the widget's own visibility because setVisibles reapplies it when a
    // slide ends.
    m_choiceInView = shown;
    RArrow()->setVisible(shown);
    RArrow()->update();
}

void testSelectionScrn::selCtr1_LBSelection(const QString &className, bool doubleClick)
{
    // An empty report hides the arrow and also clears the stored class, so the two stay in step.
    // The class is stored before a double-click is passed on.
    showRArrow(!className.isEmpty());
    curSelClass = className;
    if (!className.isEmpty() && doubleClick)
        hndlSelection(className, QString());
}

void testSelectionScrn::selCtr1_enterPressed(const QString &className)
{
    hndlSelection(className, QString());
}

void testSelectionScrn::selCtr2_LBSelection2(const QString &student, bool doubleClick)
{
    showRArrow(!student.isEmpty());
    curStID = student;
    if (!student.isEmpty() && doubleClick)
        hndlSelection(student, QString());
}

void testSelectionScrn::selCtr2_enterPressed(const QString &student)
{
    // The placeholder row ("No names for the selected Class") names no student.
    if (student.isEmpty())
        return;
    hndlSelection(student, QString());
}

void testSelectionScrn::selCtr3_LBSelection3(const QString &name, const QString &tag, bool doubleClick)
{
    // A folder row or a row without a tag is stored but offers no "Begin". Double-clicking one
    // still reaches hndlSelection, which turns it away.
    showRArrow(!name.isEmpty() && !QuizFolderTag::isFolderRow(tag) && !tag.isEmpty());
    curSelTest = name;
    curSelTag = tag;
    if (!name.isEmpty() && doubleClick)
        hndlSelection(name, tag);
}

void testSelectionScrn::selCtr3_enterPressed(const QString &name, const QString &tag)
{
    hndlSelection(name, tag);
}

bool testSelectionScrn::studentPasses(qint64 number)
{
    // A student without a password passes without being asked.
    if (!DBCtrl::studentHasPassword(number))
        return true;
    // The administrator's password opens it too.
    return getInputScrn::instance()->showChecked(
        QStringLiteral("Please enter your student password."),
        [number](const QString &typed) {
            // The administrator's branch needs gPrefs and a password that has been set, so with
            // none set the typed text is compared with the student's alone.
            return DBCtrl::checkStudentPassword(number, typed) ||
                   (gPrefs && gPrefs->hasAdminPassword() && gPrefs->checkAdminPassword(typed));
        },
        QStringLiteral("Accept"), QStringLiteral("Cancel"));
}

// An empty value means "take the stored choice", as the arrow sends it; any other value replaces
// that choice first. What happens next depends on curView alone, not on which list called.
void testSelectionScrn::hndlSelection(const QString &value, const QString &folderTag)
{
    switch (curView) {
    case 0:
        if (!value.isEmpty())
            curSelClass = value;
        // The step first, then the names: the first one, chosen as the list fills, offers "Next >" at once.
        advanceView();
        selCtr2()->setNameList(curSelClass);
        return;
    case 1: {
        if (!value.isEmpty())
            curStID = value;
        // The stored text starts with the student number, which is the key for the password check
        // here and for the database lookup in startTheTest. A refused password leaves the view
        // where it is, so another student can be chosen.
        const qint64 number = studentNumber(curStID);
        if (!studentPasses(number))
            return;
        // Without preferences the name is empty and the test list is shown. A name that is not
        // empty therefore proves gPrefs is set, which the branch below relies on. Copying the
        // empty name also drops a test chosen on an earlier visit to the list.
        const QString autoSel = gPrefs ? gPrefs->getAutoSelTestName() : QString();
        curSelTest = autoSel;
        if (!autoSel.isEmpty()) {
            // The auto-selected test is taken where it lies, in a sub-folder too.
            curSelTag =
                QuizFolderTag::ofQuizFile(gPrefs->getDefaultLocations(0), gPrefs->parseGSI(gPrefs->prAutoSelTest));
            startTheTest(curSelTag);
            return;
        }
        curSelTag.clear();
        advanceView();
        return;
    }
    case 2: {
        // "Begin" carries the folder of the test chosen last.
        const QString tag = value.isEmpty() ? curSelTag : folderTag;
        if (!value.isEmpty()) {
            curSelTest = value;
            curSelTag = tag;
        }
        // A folder row and the error row name no quiz.
        if (curSelTest.isEmpty() || tag.isEmpty() || QuizFolderTag::isFolderRow(tag))
            return;
        startTheTest(tag);
        return;
    }
    default:
        return;
    }
}

void testSelectionScrn::startTheTest(const QString &folderTag)
{
    // Both a failed query and an empty result end the start here, before gCurTester is replaced,
    // and the window stays open.
    std::optional<RecordSet> student = DBCtrl::getStudentInfoFromID(studentNumber(curStID));
    if (!student || student->rowCount() == 0) {
        gShowMsg(true, QStringLiteral("There was an error in reading the student's data"),
                 QStringLiteral("Please start again."));
        return;
    }
    const QString name =
        student->text(QStringLiteral("FName")) + QLatin1Char(' ') + student->text(QStringLiteral("LName"));
    // The tester is set before the opener runs, since the opener is handed only the folder tag and
    // none of the other choices.
    gCurTester =
        std::make_shared<tester>(studentNumber(curStID), name, curSelClass, student->text(QStringLiteral("UniqueID")),
                                 gAddExt(curSelTest, QStringLiteral(".vdr2")));
    const TestWindowOpener &open = testWindowOpener();
    if (!open)
        return; // no test window to hand the take to yet
    open(folderTag);
    // Set before close, because closed reads it to decide whether the start window returns.
    m_handedOver = true;
    close();
}
