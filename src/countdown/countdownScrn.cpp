// The countdown window's face: its controls, their drawing, the player's
// clicks and keys, the media corner, and the window's opening and closing.
#include "countdown/countdownScrn.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/ControlMakers.h"
#include "controls/ExpandingLabel.h"
#include "controls/Prev_NextCtr.h"
#include "controls/menus/MenuBar1.h"
#include "controls/newCnvBtn.h"
#include "countdown/AnsFld.h"
#include "countdown/CDC_player.h"
#include "countdown/CountdownClock.h"
#include "countdown/CountdownPictures.h"
#include "countdown/blockedAnsMgr.h"
#include "countdown/blockingCnv.h"
#include "countdown/gameExplScrn.h"
#include "model/tester.h"
#include "panels/PanelMedia.h"
#include "panels/PanelPictures.h"
#include "panels/StyledField.h"
#include "panels/mediaManager.h"
#include "panels/thumbNailCtr.h"
#include "platform/Keys.h"
#include "platform/Prompter.h"
#include "platform/widgets/Canvas.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTextEdit>
#include <QTimer>

using namespace Globals;

namespace {
// One row for each of the letters a to g; the doors carry the same numbers as their rows.
constexpr int kGameRows = 7;

// Builds the name under which a numbered control is made and found again: "AnsFld" and 3 give
// "AnsFld3".
QString countdownRowName(const char *set, int index)
{
    return QString::fromLatin1(set) + QString::number(index);
}

std::function<QWidget *(QWidget *)> gameLabel(QColor colour = Qt::black)
{
    return ControlMakers::label(Qt::AlignHCenter, colour);
}

// The question can be read but not edited, and refuses the focus so that a click on it leaves the
// keys with stlFocus.
QWidget *makeQuestionArea(QWidget *parent)
{
    auto *area = static_cast<QTextEdit *>(StyledField::makeArea(parent));
    area->setReadOnly(true);
    area->setFocusPolicy(Qt::NoFocus);
    return area;
}

// Returns a maker that is called later with the parent. The index is captured by value, because it
// has to outlive this call, and comes back in the row's MouseUp signal.
std::function<QWidget *(QWidget *)> makeAnswerRow(int index)
{
    return [index](QWidget *parent) -> QWidget * {
        auto *row = new AnsFld(parent);
        row->index = index;
        return row;
    };
}

std::function<QWidget *(QWidget *)> makeDoor(int index)
{
    return [index](QWidget *parent) -> QWidget * {
        auto *d = new blockingCnv(parent);
        d->index = index;
        return d;
    };
}

// A bare canvas that takes no focus; what it shows comes from the Paint handlers set up in
// connectControls().
std::function<QWidget *(QWidget *)> makeGameCanvas()
{
    return [](QWidget *parent) -> QWidget * {
        auto *c = new Canvas(parent);
        c->setFocusPolicy(Qt::NoFocus);
        return c;
    };
}

QWidget *makeCatchKeys(QWidget *parent)
{
    auto *f = static_cast<QLineEdit *>(ControlMakers::field()(parent));
    f->setFocusPolicy(Qt::StrongFocus);
    // It only holds the focus for the game's keys: the Edit menu's paste never lands in it.
    f->setReadOnly(true);
    return f;
}

// Without focus of its own, the media bar can be clicked while the game goes on receiving keys.
QWidget *makeGameMediaBar(QWidget *parent)
{
    auto *bar = new Prev_NextCtr(parent);
    bar->setFocusPolicy(Qt::NoFocus);
    return bar;
}

QWidget *makeGameThumb(QWidget *parent)
{
    auto *thumb = new thumbNailCtr(parent);
    thumb->setFocusPolicy(Qt::NoFocus);
    return thumb;
}

} // namespace

// Builds the window and shows it, or returns null after a message when the setup has found no
// question to play. The constructor runs the whole setup, so the flag is settled before anything
// is shown, and a caller must be ready for null.
countdownScrn *countdownScrn::play(Take take)
{
    auto *w = new countdownScrn(take);
    if (w->m_nothingToPlay) {
        gShowMsg(true, QStringLiteral("This test has no single answer Multiple Choice questions to play."),
                 QStringLiteral("Please see the test administrator."));
        w->close();
        return nullptr;
    }
    w->show();
    return w;
}

// The order of the steps matters: buildControls() makes the controls and timers that
// connectControls() and the help timer use, and the player must exist before scrnSetup() runs.
countdownScrn::countdownScrn(Take take)
    : VendrelWindow("countdownScrn", [] {
          Frame f;
          f.title = QStringLiteral("Countdown Challenge");
          f.size = QSize(960, 724);
          f.showsStartOnClose = true;
          return f;
      }())
{
    CountdownPictures::registerSounds();
    m_menuBar = installMenuBar<MenuBar1>();
    // Every key here answers the question: Alt alone leaves the keyboard with it, so a
    // Return after it never runs File > Close.
    m_menuBar->leaveAltKeyAlone();
    buildControls();
    connectControls();
    AddMenuHandlers();
    // The instructions open by themselves two seconds after the window, unless the player turned them off.
    if (!gPrefs || !gPrefs->prNoShowCDCInstr)
        m_helpTimer->start();
    // The game plays with its own copy of the taker, so its points never reach gCurTester. With no
    // current tester a blank one stands in, and m_player is still not null.
    m_player = std::make_unique<CDC_player>(gCurTester ? *gCurTester : tester());
    scrnSetup(take);
}

// Defined here, where the included headers make CDC_player a complete type, as destroying an
// owning pointer to it needs.
countdownScrn::~countdownScrn() = default;

// Makes the controls from one table of names, makers and places, then the media helper, the clock
// and the timers. The table's names are the keys the accessors further down search by, so a name
// changed here must be changed there too.
void countdownScrn::buildControls()
{
    const QString none;
    const unsigned ltr = Lock::Left | Lock::Top | Lock::Right;
    const unsigned tr = Lock::Top | Lock::Right;
    const QColor blue(0x41, 0x75, 0xBD);
    // The key field stlFocus starts at y 736, below the 724 high window, so it is out of view at
    // the opening size. It is placed there and not hidden, because a hidden widget cannot hold the
    // focus.
    VendrelWindow::buildControls({
        {"ControlBkgCnv", makeGameCanvas(), QRect(771, 318, 160, 291)},
        {"QuizFld", makeQuestionArea, QRect(20, 30, 720, 80), ltr},
        {"AnsFld0", makeAnswerRow(0), QRect(89, 136, 646, 55), ltr},
        {"quesNumFld", gameLabel(QColor(0xAA, 0x06, 0xA1)), QRect(110, 8, 550, 20), ltr},
        {"AnsFld1", makeAnswerRow(1), QRect(89, 204, 646, 55), ltr},
        {"AnsFld2", makeAnswerRow(2), QRect(89, 274, 646, 55), ltr},
        {"AnsFld3", makeAnswerRow(3), QRect(89, 344, 646, 55), ltr},
        {"AnsFld4", makeAnswerRow(4), QRect(89, 414, 646, 55), ltr},
        {"AnsFld5", makeAnswerRow(5), QRect(89, 484, 646, 55), ltr},
        {"AnsFld6", makeAnswerRow(6), QRect(89, 554, 646, 55), ltr},
        {"CDCActionBtn", make<newCnvBtn>(), QRect(780, 230, 140, 29)},
        {"Label1", gameLabel(), QRect(771, 30, 160, 16), Lock::TopLeft, QStringLiteral("Current Quiz Name:"), 10},
        {"quizNameFld", gameLabel(blue), QRect(771, 50, 160, 20)},
        {"Label3", gameLabel(), QRect(771, 84, 160, 16), Lock::TopLeft, QStringLiteral("Current Player:"), 10},
        {"studNameFld", gameLabel(blue), QRect(771, 104, 160, 20)},
        {"QCatFld", make<ExpandingLabel>(), QRect(756, 177, 184, 20), tr, QStringLiteral("No Category"), 10},
        {"StaticText8", gameLabel(), QRect(756, 155, 184, 16), tr, QStringLiteral("Question Category"), 10},
        {"CDC_PrevNextCtr", makeGameMediaBar, QRect(584, 637, 148, 40), tr, none, 0, false, false},
        {"notFoundTxt", gameLabel(QColor(0xFF, 0, 0)), QRect(584, 684, 148, 20), tr,
         QStringLiteral("Picture Not Found"), 10, false, false},
        {"myThumbCtr", makeGameThumb, QRect(625, 637, 64, 64), tr, none, 0, false, false},
        {"PtsAvailCnv", makeGameCanvas(), QRect(790, 366, 120, 32)},
        {"PtsLabel", gameLabel(blue), QRect(790, 340, 120, 20), Lock::TopLeft, QStringLiteral("Current Points")},
        {"PtsLabel1", gameLabel(blue), QRect(790, 430, 120, 20), Lock::TopLeft, QStringLiteral("Points Earned")},
        {"PtsLabel2", gameLabel(blue), QRect(790, 520, 120, 20), Lock::TopLeft, QStringLiteral("Player's Total")},
        {"blockingCnv0", makeDoor(0), QRect(69, 134, 20, 55)},
        {"blockingCnv1", makeDoor(1), QRect(69, 204, 20, 55)},
        {"blockingCnv2", makeDoor(2), QRect(69, 274, 20, 55)},
        {"blockingCnv3", makeDoor(3), QRect(69, 344, 20, 55)},
        {"blockingCnv4", makeDoor(4), QRect(69, 414, 20, 55)},
        {"blockingCnv5", makeDoor(5), QRect(69, 484, 20, 55)},
        {"blockingCnv6", makeDoor(6), QRect(69, 554, 20, 55)},
        {"PtsEarnedCnv", makeGameCanvas(), QRect(790, 456, 120, 32)},
        {"PtsTotalCnv", makeGameCanvas(), QRect(790, 546, 120, 32)},
        {"showCorrectCnv", makeGameCanvas(), QRect(35, 726, 32, 32)},
        {"stlFocus", makeCatchKeys, QRect(313, 736, 80, 22)},
        {"helpCnv", makeGameCanvas(), QRect(69, 637, 32, 32)},
        {"clickNoticeLbl", gameLabel(), QRect(607, 698, 100, 21), Lock::Right | Lock::Bottom,
         QStringLiteral("Click to enlarge"), 9, false, false},
    });
    m_media = new mediaManager(this);
    m_media->setObjectName(QStringLiteral("CDC_mediaMgr"));
    // The helper gets the controls the table has just made, so this has to follow the table.
    PanelMedia::Controls media;
    media.media = m_media;
    media.navigator = CDC_PrevNextCtr();
    media.thumb = myThumbCtr();
    media.clickNotice = clickNoticeLbl();
    media.notFound = notFoundTxt();
    m_panelMedia = new PanelMedia(content(), media, false);

    // Made after the table on purpose: relayout() takes a missing clock as the sign that rows and
    // doors are not all there yet.
    m_clock = new CountdownClock(this);
    m_clock->setObjectName(QStringLiteral("countdownClock"));
    // Each timer is a child of the window and goes with it. It fires once per start and does not
    // run until something starts it.
    auto timer = [this](const char *name, int period) {
        auto *t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(period);
        t->setSingleShot(true);
        return t;
    };
    m_closeTimer = timer("closeTimer", 50);
    m_helpTimer = timer("helpTimer", 2000);
    helpCnv()->setCursor(Qt::PointingHandCursor);
    // A category name is the author's text, centred under its caption.
    QCatFld()->setTextFormat(Qt::PlainText);
    QCatFld()->setAlignment(Qt::AlignCenter);
    // Earlier calls returned at once for want of a clock, so the doors get their first cover
    // widths here.
    relayout(content()->size());
}

// Joins clicks, clock events and painting to their handlers. It looks the controls up by name, so
// it must follow buildControls(), and it must run only once, since a second connection would make
// each handler run twice per signal.
void countdownScrn::connectControls()
{
    for (int i = 0; i < kGameRows; ++i)
        connect(ansFld(i), &AnsFld::MouseUp, this, &countdownScrn::AnsFld_MouseUp);
    connect(CDCActionBtn(), &newCnvBtn::Open, this, &countdownScrn::CDCActionBtn_Open);
    connect(CDCActionBtn(), &newCnvBtn::MouseUp, this, &countdownScrn::CDCActionBtn_MouseUp);
    connect(helpCnv(), &Canvas::MouseUp, this, &countdownScrn::helpCnv_MouseUp);
    connect(m_clock, &CountdownClock::pauseTimer_Action, this, &countdownScrn::pauseTimer_Action);
    connect(m_clock, &CountdownClock::countdownTimer_Action, this, &countdownScrn::countdownTimer_Action);
    connect(m_closeTimer, &QTimer::timeout, this, &countdownScrn::closeTimer_Action);
    connect(m_helpTimer, &QTimer::timeout, this, &countdownScrn::showMyHelp);
    // The filter sees the field's key presses before the field does, which is how the game gets
    // its letters.
    stlFocus()->installEventFilter(this);

    connect(ControlBkgCnv(), &Canvas::Paint, this, [this](QPainter &g) {
        const QImage &pic = CountdownPictures::picture(QStringLiteral("CtrlPanelBkg3"));
        g.drawImage(ControlBkgCnv()->rect(), pic, pic.rect());
    });
    connect(PtsAvailCnv(), &Canvas::Paint, this, [this](QPainter &g) {
        // Colour and figure are both read from curPtTotal while painting, so a new value shows
        // only after the canvas is repainted.
        g.fillRect(PtsAvailCnv()->rect(), bandColour(curPtTotal));
        drawPoints(PtsAvailCnv(), g, curPtTotal);
    });
    for (Canvas *box : {PtsEarnedCnv(), PtsTotalCnv()}) {
        // One handler serves both boxes. The loop variable is captured by value, as a reference to
        // it would be dead when painting starts, and comparing it with PtsEarnedCnv() picks the
        // question's points or the total.
        connect(box, &Canvas::Paint, this, [this, box](QPainter &g) {
            const QImage &pic = CountdownPictures::picture(QStringLiteral("PtCnvBkg"));
            g.drawImage(box->rect(), pic, pic.rect());
            // Outside a running countdown the boxes show their background without a figure.
            if (countdownInProg)
                drawPoints(box, g, box == PtsEarnedCnv() ? m_player->ptsThisQ : m_player->runningPtTotal);
        });
    }
    connect(showCorrectCnv(), &Canvas::Paint, this, [this](QPainter &g) {
        const QImage &pic = CountdownPictures::picture(QStringLiteral("checkColor"));
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.drawImage(showCorrectCnv()->rect(), pic, pic.rect());
    });
    connect(helpCnv(), &Canvas::Paint, this, [this](QPainter &g) {
        const QImage &pic = CountdownPictures::picture(QStringLiteral("helpIcon"));
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.drawImage(helpCnv()->rect(), pic, pic.rect());
    });
}

void countdownScrn::AddMenuHandlers()
{
    m_menuBar->setHandler(u"FileQuit", [this] {
        quitFromHere();
        return true;
    });
    m_menuBar->updateMenuItems();
}

// ---- Controls ------------------------------------------------------------------------------

Canvas *countdownScrn::ControlBkgCnv() const
{
    // Like the accessors below, this searches by name on each call, so the spelling must match the
    // table in buildControls().
    return control<Canvas>(QStringLiteral("ControlBkgCnv"));
}
QTextEdit *countdownScrn::QuizFld() const
{
    return control<QTextEdit>(QStringLiteral("QuizFld"));
}
AnsFld *countdownScrn::ansFld(int index) const
{
    // Only 0 to 6 name a row that exists; the key handler and the loops over kGameRows keep to
    // that range.
    return control<AnsFld>(countdownRowName("AnsFld", index));
}
QLabel *countdownScrn::quesNumFld() const
{
    return control<QLabel>(QStringLiteral("quesNumFld"));
}
newCnvBtn *countdownScrn::CDCActionBtn() const
{
    return control<newCnvBtn>(QStringLiteral("CDCActionBtn"));
}
QLabel *countdownScrn::Label1() const
{
    return control<QLabel>(QStringLiteral("Label1"));
}
QLabel *countdownScrn::quizNameFld() const
{
    return control<QLabel>(QStringLiteral("quizNameFld"));
}
QLabel *countdownScrn::Label3() const
{
    return control<QLabel>(QStringLiteral("Label3"));
}
QLabel *countdownScrn::studNameFld() const
{
    return control<QLabel>(QStringLiteral("studNameFld"));
}
ExpandingLabel *countdownScrn::QCatFld() const
{
    return control<ExpandingLabel>(QStringLiteral("QCatFld"));
}
QLabel *countdownScrn::StaticText8() const
{
    return control<QLabel>(QStringLiteral("StaticText8"));
}
Prev_NextCtr *countdownScrn::CDC_PrevNextCtr() const
{
    return control<Prev_NextCtr>(QStringLiteral("CDC_PrevNextCtr"));
}
QLabel *countdownScrn::notFoundTxt() const
{
    return control<QLabel>(QStringLiteral("notFoundTxt"));
}
thumbNailCtr *countdownScrn::myThumbCtr() const
{
    return control<thumbNailCtr>(QStringLiteral("myThumbCtr"));
}
Canvas *countdownScrn::PtsAvailCnv() const
{
    return control<Canvas>(QStringLiteral("PtsAvailCnv"));
}
QLabel *countdownScrn::PtsLabel() const
{
    return control<QLabel>(QStringLiteral("PtsLabel"));
}
QLabel *countdownScrn::PtsLabel1() const
{
    return control<QLabel>(QStringLiteral("PtsLabel1"));
}
QLabel *countdownScrn::PtsLabel2() const
{
    return control<QLabel>(QStringLiteral("PtsLabel2"));
}
blockingCnv *countdownScrn::door(int index) const
{
    return control<blockingCnv>(countdownRowName("blockingCnv", index));
}
Canvas *countdownScrn::PtsEarnedCnv() const
{
    return control<Canvas>(QStringLiteral("PtsEarnedCnv"));
}
Canvas *countdownScrn::PtsTotalCnv() const
{
    return control<Canvas>(QStringLiteral("PtsTotalCnv"));
}
Canvas *countdownScrn::showCorrectCnv() const
{
    return control<Canvas>(QStringLiteral("showCorrectCnv"));
}
QLineEdit *countdownScrn::stlFocus() const
{
    return control<QLineEdit>(QStringLiteral("stlFocus"));
}
Canvas *countdownScrn::helpCnv() const
{
    return control<Canvas>(QStringLiteral("helpCnv"));
}
QLabel *countdownScrn::clickNoticeLbl() const
{
    return control<QLabel>(QStringLiteral("clickNoticeLbl"));
}

// ---- Drawing -------------------------------------------------------------------------------

QColor countdownScrn::bandColour(qint64 points)
{
    // The limits themselves fall in the lower band: 451 is green, 450 and 201 are yellow, 200 and
    // less are red. The tests go from the top down, so each needs only its lower limit.
    if (points > 450)
        return QColor(0x97, 0xFF, 0x2C);
    if (points > 200)
        return QColor(0xFD, 0xFF, 0x90);
    return QColor(0xF9, 0x34, 0x3E);
}

void countdownScrn::drawPoints(Canvas *canvas, QPainter &g, qint64 value) const
{
    QFont f = canvas->font();
    f.setPointSize(24);
    // Set before the text is measured, because fontMetrics() answers for the painter's current
    // font.
    g.setFont(f);
    g.setPen(QColor(0x34, 0x34, 0x34));
    const QString text = QString::number(value);
    // Centres the figure by its own width: text 48 wide in a box of 120 starts at 36. A figure
    // wider than its box gets a negative start and is cut evenly on both sides.
    const int left = (canvas->width() - int(g.fontMetrics().horizontalAdvance(text))) / 2;
    // The 26 is the baseline of the text, not its top, which leaves 6 pixels below it in a box 32
    // high.
    g.drawText(left, 26, text);
}

void countdownScrn::paintContent(QPainter &g)
{
    const QImage &bkg = CountdownPictures::picture(QStringLiteral("Chem3_bkg"));
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    // The background is stretched over the whole content, so it follows the window's size without
    // keeping its proportions.
    g.drawImage(QRect(QPoint(0, 0), content()->size()), bkg, bkg.rect());
}

// Gives each door the distance from its own left edge to its row's right edge. At the opening size
// a row at x 89, 646 wide, has right() 734, since Qt counts the last pixel inside; adding 1 and
// taking off the door's x of 69 gives 666. The size passed in is not used: the rows' geometry is
// read, so they must already be in place.
void countdownScrn::relayout(QSize)
{
    if (!m_clock)
        return; // the controls are still being made
    // A shut door covers its whole row, however wide the window makes the row.
    for (int i = 0; i < kGameRows; ++i)
        door(i)->setCoverWidth(ansFld(i)->geometry().right() + 1 - door(i)->x());
}

// ---- Input ---------------------------------------------------------------------------------

void countdownScrn::AnsFld_MouseUp(int index)
{
    // Clicks and letter keys meet in hndlFieldSelection(), so a rule for picking a row belongs
    // there and not in either input path.
    hndlFieldSelection(index);
}

void countdownScrn::CDCActionBtn_Open()
{
    // The caption is more than a label: a click and Return both hand it to HndlActionBtn(), so a
    // change of wording changes what that method receives.
    setActionCaption(QStringLiteral("Start Timer"));
}

void countdownScrn::CDCActionBtn_MouseUp()
{
    CDCActionBtn()->hndlMouseUp();
    HndlActionBtn(CDCActionBtn()->myCaption);
}

void countdownScrn::helpCnv_MouseUp()
{
    gameExplScrn::showInstructions(QStringLiteral("OK"), this);
    // The instructions may have taken the focus, and letters reach the game only while this field
    // has it.
    stlFocus()->setFocus();
}

// Runs when the help timer fires. It differs from a click on the help icon only in the button's
// text, "Begin" and not "OK".
void countdownScrn::showMyHelp()
{
    gameExplScrn::showInstructions(QStringLiteral("Begin"), this);
    stlFocus()->setFocus();
}

bool countdownScrn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == stlFocus() && event->type() == QEvent::KeyPress) {
        // Every key is the game's; nothing is ever typed into the field.
        stlFocus_KeyDown(Keys::keyText(static_cast<QKeyEvent *>(event)));
        // Returning true ends the event here, so not even Tab acts on the field and moves the
        // focus away.
        return true;
    }
    return VendrelWindow::eventFilter(watched, event);
}

// Turns a key into a move: Return and Enter stand for the action button, a to g in either case
// pick rows 0 to 6, and other keys are dropped without a sound. Each path returns true, and the
// event filter does not look at the result.
bool countdownScrn::stlFocus_KeyDown(const QString &key)
{
    if (gIsEnterKey(key)) {
        HndlActionBtn(CDCActionBtn()->myCaption);
        return true;
    }
    // Empty text and text of several characters pick no row; the test also makes sure that at(0)
    // below has a character to read.
    if (key.size() != 1)
        return true;
    const QChar letter = key.at(0).toLower();
    if (letter < u'a' || letter > u'g')
        return true;
    // The letter's distance from a is the row's number: c gives 2, the third row from the top.
    const int position = letter.unicode() - u'a';
    // The rows a question leaves unused refuse their letters with a beep; a and b are always passed on.
    if (position >= 2 && ansFld(position)->isHidden()) {
        Prompter::instance().beep();
        return true;
    }
    // No look at the state of the game is taken here; letters are passed on just as clicks are,
    // whether or not a countdown is running.
    hndlFieldSelection(position);
    return true;
}

// Qt sends WindowBlocked when a modal window shuts this one off and WindowUnblocked when it is
// free again. With a tick 200 ms away, a message left open for four seconds still leaves 200 ms to
// go afterwards.
bool countdownScrn::event(QEvent *e)
{
    // A modal window over the game (the instructions, the result, a message) stops its clock until it goes.
    if (e->type() == QEvent::WindowBlocked)
        m_clock->hold(true);
    else if (e->type() == QEvent::WindowUnblocked)
        m_clock->hold(false);
    // The base class gets these events too; holding the clock is done in addition to its own
    // handling.
    return VendrelWindow::event(e);
}

// ---- Closing -------------------------------------------------------------------------------

void countdownScrn::closeTimer_Action()
{
    close();
}

void countdownScrn::closed()
{
    // Closing a window does not by itself stop its timers, so what could still fire is stopped
    // here: the pause, the ticks, the instructions due to open and a pending close. Stopping one
    // that is not running does no harm, so the state of the game need not be checked.
    m_clock->stopPause();
    m_clock->stopTicks();
    m_helpTimer->stop();
    m_closeTimer->stop();
    closeOpenPicScrn();
}
