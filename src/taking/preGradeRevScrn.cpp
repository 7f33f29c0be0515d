/*
 * Asks a student who has finished a test whether to grade it or review the answers, and returns
 * the choice as a number. getRevChoice() fills in the names, swaps the grade button for the
 * unanswered-questions button when answers are missing, and runs the window modally. Clicks and
 * keys both end in choose(), which records the choice and lets the window close; until then
 * closeEvent() refuses.
 */
#include "taking/preGradeRevScrn.h"
#include "app/Globals.h"
#include "controls/ControlMakers.h"
#include "controls/VendrelWindow.h"
#include "controls/newCnvBtn.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "platform/Keys.h"
#include "platform/Resources.h"
#include "platform/Speaker.h"
#include "platform/widgets/ControlTable.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

using namespace Globals;

namespace {
QPointer<preGradeRevScrn> g_preGradePrompt;

QWidget *makeGradeButton(QWidget *parent)
{
    auto *b = new newCnvBtn(parent);
    // Qt uses Tab to move the focus when another widget can take it. With no button accepting
    // focus, Tab reaches keyPressEvent(), where it means reviewing all answers, and Enter stays
    // with the window too.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
} // namespace

preGradeRevScrn *preGradeRevScrn::instance()
{
    return oneAtATime(g_preGradePrompt, [] { return new preGradeRevScrn; });
}

preGradeRevScrn::preGradeRevScrn() : PromptWindow(QStringLiteral("Review/Grade Test"), QSize(400, 396))
{
    setObjectName(QStringLiteral("preGradeRevScrn"));
    // A sheet: no title bar, and only a choice closes it.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(400, 396);
    VendrelWindow::giveSheetEdge(this);
    m_controls = new ControlTable(this, QSize(400, 396));
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    m_controls->build({
        {"studentNameFld", ControlMakers::label(left), QRect(50, 30, 300, 20), Lock::TopLeft, QStringLiteral("name")},
        {"StaticText1", ControlMakers::label(left), QRect(50, 70, 300, 20), Lock::TopLeft,
         QStringLiteral("You have completed ...")},
        {"testFld", ControlMakers::label(left), QRect(50, 110, 300, 20), Lock::TopLeft, QStringLiteral("test")},
        {"warnNoAnsLbl", ControlMakers::label(Qt::AlignLeft | Qt::AlignTop, QColor(0xE1, 0x00, 0x52), true),
         QRect(40, 142, 320, 37)},
        {"unansRevBtn", makeGradeButton, QRect(115, 204, 170, 39), Lock::TopLeft, QString(), 0, false, false},
        {"allRevBtn", makeGradeButton, QRect(115, 258, 170, 39)},
        {"gradeBtn", makeGradeButton, QRect(115, 312, 170, 39)},
    });
    gradeBtn()->setCaption(QStringLiteral("Grade My Test"), true, 0, false);
    allRevBtn()->setCaption(QStringLiteral("Review All Answers"), false, 0, false);
    unansRevBtn()->setCaption(QStringLiteral("See Unanswered Q's"), false, 0, false);
    connect(gradeBtn(), &newCnvBtn::MouseUp, this, [this] {
        // Called before choose(), which closes the window this button belongs to.
        gradeBtn()->hndlMouseUp();
        choose(GradeNow);
    });
    connect(allRevBtn(), &newCnvBtn::MouseUp, this, [this] {
        allRevBtn()->hndlMouseUp();
        choose(ReviewAll);
    });
    connect(unansRevBtn(), &newCnvBtn::MouseUp, this, [this] {
        unansRevBtn()->hndlMouseUp();
        choose(ReviewUnanswered);
    });
    // Lets the window itself take the focus that getRevChoice() gives it before the modal run.
    setFocusPolicy(Qt::StrongFocus);
}

QLabel *preGradeRevScrn::studentNameFld() const
{
    return m_controls->get<QLabel>(QStringLiteral("studentNameFld"));
}
QLabel *preGradeRevScrn::StaticText1() const
{
    return m_controls->get<QLabel>(QStringLiteral("StaticText1"));
}
QLabel *preGradeRevScrn::testFld() const
{
    return m_controls->get<QLabel>(QStringLiteral("testFld"));
}
newCnvBtn *preGradeRevScrn::gradeBtn() const
{
    return m_controls->get<newCnvBtn>(QStringLiteral("gradeBtn"));
}
newCnvBtn *preGradeRevScrn::allRevBtn() const
{
    return m_controls->get<newCnvBtn>(QStringLiteral("allRevBtn"));
}
QLabel *preGradeRevScrn::warnNoAnsLbl() const
{
    return m_controls->get<QLabel>(QStringLiteral("warnNoAnsLbl"));
}
newCnvBtn *preGradeRevScrn::unansRevBtn() const
{
    return m_controls->get<newCnvBtn>(QStringLiteral("unansRevBtn"));
}

// Blocks until the prompt ends, so the labels, buttons, speech and focus are all set up before
// runModal().
qint64 preGradeRevScrn::getRevChoice()
{
    studentNameFld()->setText(gCurTester ? gCurTester->name : QString());
    testFld()->setText(gCurTester ? gStripFileExt(gCurTester->quizName) : QString());
    // Without a current quiz the count is 0 and grading stays on offer.
    const qsizetype n = gCurQuiz ? gCurQuiz->checkForUnansQs().size() : 0;
    if (n >= 1) {
        // A count of 1 gives "There is 1 unanswered question", a count of 3 "There are 3
        // unanswered questions".
        const QString first = n == 1 ? QStringLiteral("There is 1 unanswered question in this quiz.")
                                     : QStringLiteral("There are %1 unanswered questions in this quiz.").arg(n);
        warnNoAnsLbl()->setText(first + QLatin1Char('\n') +
                                QStringLiteral("You MUST answer all questions before grading."));
        // Hiding the button also stops Enter from grading, as Event_KeyDown() checks whether it is
        // hidden.
        gradeBtn()->hide();
        unansRevBtn()->show();
    }
    if (gSpeechOn)
        doSpeak();
    setFocus();
    runModal();
    return RevChoice;
}

void preGradeRevScrn::doSpeak()
{
    // Takes the names from the labels, so getRevChoice() must have set them first.
    Speaker::instance().say(studentNameFld()->text() + gPause + QStringLiteral("You have completed ") +
                            testFld()->text() + gPause + QStringLiteral("To review your answers, press tab") + gPause +
                            QStringLiteral("To have your test graded, press enter."));
}

void preGradeRevScrn::choose(qint64 choice)
{
    RevChoice = choice;
    // Must be set before accept(), or closeEvent() would ignore a close that accept() leads to.
    m_chosen = true;
    accept();
}

void preGradeRevScrn::keyPressEvent(QKeyEvent *e)
{
    if (Event_KeyDown(Keys::keyText(e))) {
        e->accept();
        return;
    }
    PromptWindow::keyPressEvent(e);
}

// Returns true when the key is used up; keyPressEvent() then keeps it from the base class.
bool preGradeRevScrn::Event_KeyDown(const QString &key)
{
    if (key == QStringLiteral("\t")) {
        choose(ReviewAll);
        return true;
    }
    if (gIsEnterKey(key)) {
        // With unanswered questions there is no grading: Return and Enter do nothing.
        if (!gradeBtn()->isHidden())
            choose(GradeNow);
        // Enter counts as used even when grading is unavailable, so it does not go on to the base
        // class's own key handling.
        return true;
    }
    return false;
}

void preGradeRevScrn::closeEvent(QCloseEvent *e)
{
    // Only the three choices end the prompt; a close from the window manager is ignored.
    if (!m_chosen) {
        // Ignoring the event keeps the window open, and getRevChoice() goes on waiting.
        e->ignore();
        return;
    }
    PromptWindow::closeEvent(e);
}

void preGradeRevScrn::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    // Loaded on the first paint and kept for the rest of the program's run.
    static const QImage bkg = Resources::picture(QStringLiteral("PlatnBkgNew"));
    g.drawImage(rect(), bkg, bkg.rect());
}
