/*
 * Runs the window in which a student takes a quiz, from its opening up to the point where the
 * questions can begin. openTake() constructs it; the constructor builds the controls, connects
 * their signals and reads the quiz file into gCurQuiz through scrnSetup() and openTest(). A short
 * timer then leads to checkIfTestAvailable(), which settles whether this tester may take the quiz
 * and whether the take is resumed, limited to earlier misses or fresh, and hands over to
 * initTest(). These steps share gCurTester and gCurQuiz, and a step that fails ends the window
 * through closeWindow().
 */
#include "taking/testScrn.h"
#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "app/widgets/WindowPlacement.h"
#include "controls/ControlMakers.h"
#include "controls/ExpandingLabel.h"
#include "controls/menus/testMenu.h"
#include "controls/newCnvBtn.h"
#include "controls/nwsCheckBox.h"
#include "model/QuizFolderTag.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "panels/MatchCtr.h"
#include "panels/MatchInstrCtr.h"
#include "panels/MultCtr.h"
#include "panels/SurveyCtr.h"
#include "platform/Keys.h"
#include "platform/Prompter.h"
#include "platform/Resources.h"
#include "platform/SoundCues.h"
#include "platform/Speaker.h"
#include "platform/widgets/Canvas.h"

#include <QFrame>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

using namespace Globals;

// The side panel's picture lies with the editor's, which shares it.
static void initTestWindowPictures()
{
    // The macro declares a function of its own and so cannot stand inside a namespace, which is
    // why this helper sits outside the unnamed one below. It registers the picture data in case
    // the resources are linked in from a static library, where they might otherwise not be found.
    Q_INIT_RESOURCE(editor_resources);
}

namespace {
// The side panel's place in the window; its controls are given in window
// coordinates at the built size and made inside the panel at their offsets.
constexpr int kSideLeft = 730, kSideTop = 6;

const QString kBeginCaption = QStringLiteral("Begin The Quiz");
const QString kResumeCaption = QStringLiteral("Resume The Quiz");
const QString kPauseCaption = QStringLiteral("Pause Test");

// The side panel while its controls are made.
QPointer<QWidget> g_takeSidePanel;

// A picture of the program's resources, loaded once and kept for the run.
const QImage &takePicture(const char *name)
{
    static QHash<QByteArray, QImage> kept;
    auto it = kept.find(name);
    // Whatever the first lookup of a name gave is kept, so the same name is not loaded again by a
    // later repaint.
    if (it == kept.end()) {
        initTestWindowPictures();
        it = kept.insert(name, Resources::picture(QString::fromLatin1(name)));
    }
    // This refers into the hash, where a later insert may move the entries: draw with the picture
    // before asking for another name, as paintContent() does.
    return *it;
}

QRect onSidePanel(int left, int top, int width, int height)
{
    // Turns window coordinates into offsets within the panel: the begin button's 743, 14 becomes
    // 13, 8.
    return QRect(left - kSideLeft, top - kSideTop, width, height);
}

// A control made inside the side panel.
std::function<QWidget *(QWidget *)> inSidePanel(std::function<QWidget *(QWidget *)> make)
{
    // The parent handed in is ignored in favour of the panel. g_takeSidePanel is read when the
    // maker runs, not when it is wrapped, because the whole table is put together before
    // makeSidePanel() has run. The panel's entry must therefore be made ahead of the controls
    // wrapped here, or they would be given a null parent.
    return [make = std::move(make)](QWidget *) { return make(g_takeSidePanel.data()); };
}

QWidget *makeSidePanel(QWidget *parent)
{
    auto *c = new Canvas(parent);
    // From here on the makers wrapped by inSidePanel() find their parent.
    g_takeSidePanel = c;
    return c;
}

QWidget *makeTakeSeparator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QWidget *makeTakeField(QWidget *parent)
{
    // The cast relies on ControlMakers::field() making a QLineEdit. The focus has to be refused
    // here, because the focus loop in buildControls() leaves line edits out.
    auto *f = static_cast<QLineEdit *>(ControlMakers::field()(parent));
    f->setReadOnly(true);
    f->setFocusPolicy(Qt::NoFocus);
    return f;
}

std::function<QWidget *(QWidget *)> makeTakeBar(int value, int maximum)
{
    // Both numbers are copied into the maker, which runs after this function has returned.
    return [value, maximum](QWidget *parent) -> QWidget * {
        auto *bar = new QProgressBar(parent);
        // The range goes first, as QProgressBar ignores a value outside the range it has. The
        // difficulty bar's 16 of 160 fills a tenth of it, which reads as 1 on its scale from 0 to
        // 10.
        bar->setRange(0, maximum);
        bar->setValue(value);
        bar->setTextVisible(false);
        return bar;
    };
}

QWidget *makeTakeExpanding(QWidget *parent)
{
    auto *l = new ExpandingLabel(parent);
    // The student and quiz names are shown as typed, not taken for rich text if they happen to
    // hold tags.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

std::function<QWidget *(QWidget *)> takeLabel(Qt::Alignment align, QColor colour = Qt::black, bool wrap = false)
{
    // Callers give the horizontal place only; the vertical centring is added here.
    return ControlMakers::label(align | Qt::AlignVCenter, colour, wrap);
}

// The quiz's name as the side panel shows it: its first 20 characters and "..." when longer.
QString shortQuizName(const QString &name)
{
    // A name of 20 characters stays whole, while one of 21 is shown as 20 plus the dots. The
    // window title keeps the full name.
    return name.size() > 20 ? name.left(20) + QStringLiteral("...") : name;
}
} // namespace

// Gives null when the window has already closed itself in the constructor, for instance over a
// quiz file that could not be read, so callers have to test the result. A window returned is no
// promise of a take: the availability checks run later, from the timer, and may still close it.
testScrn *testScrn::openTake(const QString &folderTag)
{
    auto *w = new testScrn(folderTag);
    if (w->isClosing())
        return nullptr;
    w->show();
    return w;
}

// The order of the steps matters: the signals need the controls, and the folder tag has to be
// stored before scrnSetup(), whose openTest() builds the quiz's path from it. scrnSetup() comes
// last because it can close the window again.
testScrn::testScrn(const QString &folderTag)
    : VendrelWindow("testScrn", [] {
          // The frame is filled in a lambda because the base class takes it before the
          // constructor's body runs.
          Frame f;
          f.title = QStringLiteral("Vendrel");
          f.size = QSize(960, 800);
          f.minSize = QSize(960, 640);
          // No close box until the checks find that the quiz lets a student leave a take.
          f.closeBox = false;
          return f;
      }())
{
    initTestWindowPictures();
    m_menuBar = installMenuBar<testMenu>();
    // Every key here answers the question: Alt alone leaves the keyboard with it, so a
    // Return after it never runs File > Close.
    m_menuBar->leaveAltKeyAlone();
    buildControls();
    connectControls();
    Event_Open();
    myQuizSubF = folderTag;
    scrnSetup();
}

// Hands the base class one table of controls, then adds the focus rules, the timers and the first
// caption. The names are keys: the accessors further down look their controls up by the same text
// and as a given type, so a name or maker changed here has to be changed there too. The positions
// hold for the built size of 960 by 800.
void testScrn::buildControls()
{
    const QString none;
    const unsigned all = Lock::All;
    auto side = [](std::function<QWidget *(QWidget *)> make) { return inSidePanel(std::move(make)); };
    const auto centre = Qt::AlignHCenter;
    // The three question panels cover nearly the same area, so they cannot usefully be shown
    // together, and scrnSetup() hides them all at first. testMatchCtr starts 30 lower than the
    // other two, which leaves room above it for testMatchInstr, from 5 to 45. loadingTxt lies
    // within the place of beginTestBtn in the same way.
    VendrelWindow::buildControls({
        {"testMultCtr", make<MultCtr>(), QRect(10, 20, 700, 730), all},
        {"backingCnv", makeSidePanel, QRect(kSideLeft, kSideTop, 210, 630), Lock::Top | Lock::Right | Lock::Bottom},
        {"beginTestBtn", side(make<newCnvBtn>()), onSidePanel(743, 14, 184, 39), Lock::TopLeft, none, 0, false, false},
        {"Separator1", side(makeTakeSeparator), onSidePanel(740, 114, 190, 4)},
        {"StaticText1", side(takeLabel(centre)), onSidePanel(743, 123, 184, 18), Lock::TopLeft,
         QStringLiteral("Welcome")},
        {"studNameFld", side(makeTakeExpanding), onSidePanel(743, 149, 184, 20)},
        {"StaticText2", side(takeLabel(centre)), onSidePanel(743, 183, 184, 18), Lock::TopLeft,
         QStringLiteral("You Are Taking...")},
        {"quizNameFld", side(makeTakeExpanding), onSidePanel(743, 209, 184, 20)},
        {"quesTimeNotice", side(takeLabel(centre)), onSidePanel(743, 351, 184, 16), Lock::TopLeft,
         QStringLiteral("Time Limit per Question:"), 10},
        {"quesMinFld", side(makeTakeField), onSidePanel(768, 377, 32, 22), Lock::TopLeft, none, 0, false, false},
        {"StaticText4", side(takeLabel(Qt::AlignLeft)), onSidePanel(802, 380, 30, 18), Lock::TopLeft,
         QStringLiteral("mins."), 10, false, false},
        {"quesSecFld", side(makeTakeField), onSidePanel(837, 378, 32, 22), Lock::TopLeft, none, 0, false, false},
        {"StaticText5", side(takeLabel(Qt::AlignLeft)), onSidePanel(871, 380, 30, 18), Lock::TopLeft,
         QStringLiteral("secs."), 10, false, false},
        {"quesTimeCtDown", side(makeTakeBar(100, 100)), onSidePanel(743, 410, 184, 20), Lock::TopLeft, none, 0, false,
         false},
        {"StaticText6", side(takeLabel(Qt::AlignLeft)), onSidePanel(871, 482, 30, 18), Lock::TopLeft,
         QStringLiteral("secs."), 10, false, false},
        {"quizSecFld", side(makeTakeField), onSidePanel(837, 480, 32, 22), Lock::TopLeft, none, 0, false, false},
        {"StaticText7", side(takeLabel(Qt::AlignLeft)), onSidePanel(802, 482, 30, 18), Lock::TopLeft,
         QStringLiteral("mins."), 10, false, false},
        {"quizMinFld", side(makeTakeField), onSidePanel(768, 480, 32, 22), Lock::TopLeft, none, 0, false, false},
        {"quizTimeNotice", side(takeLabel(centre)), onSidePanel(743, 453, 184, 16), Lock::TopLeft,
         QStringLiteral("Time Limit for Quiz:"), 10},
        {"quizTimeCtDown", side(makeTakeBar(100, 100)), onSidePanel(743, 512, 184, 20), Lock::TopLeft, none, 0, false,
         false},
        {"noticeFld", side(takeLabel(centre, Qt::black, true)), onSidePanel(743, 584, 184, 36), Lock::TopLeft, none,
         10},
        {"loadingTxt", side(takeLabel(centre, QColor(0xFF, 0, 0))), onSidePanel(743, 27, 184, 20), Lock::TopLeft,
         QStringLiteral("Loading...")},
        {"speechBtn", side(make<nwsCheckBox>()), onSidePanel(750, 544, 174, 24)},
        {"QCatFld", side(makeTakeExpanding), onSidePanel(743, 272, 184, 20), Lock::TopLeft,
         QStringLiteral("No Category"), 10},
        {"StaticText8", side(takeLabel(centre)), onSidePanel(743, 250, 184, 16), Lock::TopLeft,
         QStringLiteral("Question Category"), 10},
        {"prevQBtn", side(make<Canvas>()), onSidePanel(763, 62, 32, 32), Lock::TopLeft, none, 0, false, false},
        {"nextQBtn", side(make<Canvas>()), onSidePanel(875, 62, 32, 32), Lock::TopLeft, none, 0, false, false},
        {"navLabel", side(takeLabel(centre)), onSidePanel(800, 68, 70, 20), Lock::TopLeft, QStringLiteral("Navigation"),
         10, false, false},
        {"Label1", side(takeLabel(centre)), onSidePanel(743, 300, 184, 16), Lock::TopLeft,
         QStringLiteral("Question Difficulty"), 10},
        {"diffIndicator", side(makeTakeBar(16, 160)), onSidePanel(755, 317, 160, 20)},
        {"Label2", side(takeLabel(Qt::AlignRight)), onSidePanel(730, 318, 16, 18), Lock::TopLeft, QStringLiteral("0"),
         10},
        {"Label3", side(takeLabel(Qt::AlignLeft)), onSidePanel(919, 318, 16, 18), Lock::TopLeft, QStringLiteral("10"),
         10},
        {"testMatchCtr", make<MatchCtr>(), QRect(10, 50, 700, 730), all},
        {"testSurvCtr", make<SurveyCtr>(), QRect(10, 20, 700, 730), all},
        {"testMatchInstr", make<MatchInstrCtr>(), QRect(10, 5, 700, 40), Lock::Left | Lock::Top | Lock::Right, none, 0,
         false, false},
        {"timeWarnFld", takeLabel(centre, QColor(0xF1, 0x04, 0x17)), QRect(730, 646, 210, 32),
         Lock::Right | Lock::Bottom, QStringLiteral("Time Warning"), 24, false, false},
    });
    // Lets go of the panel once its controls are in it, so a wrapped maker run later cannot add a
    // control to this window.
    g_takeSidePanel = nullptr;
    // The separator line is drawn opaque; the side panel's controls take no focus.
    for (QWidget *w : backingCnv()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QLineEdit *>(w))
            w->setFocusPolicy(Qt::NoFocus);
    // This concerns the panels themselves, not the widgets inside them, which keep their own
    // policy. The list's type is written out because three different pointer types leave the
    // compiler nothing to deduce.
    for (QWidget *panel : std::initializer_list<QWidget *>{testMultCtr(), testMatchCtr(), testSurvCtr()})
        panel->setFocusPolicy(Qt::NoFocus);

    auto timer = [this](const char *name, int period) {
        // The window is the timer's parent and so deletes it. No timer is started here.
        auto *t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(period);
        return t;
    };
    m_openTimer = timer("openTimer", 200);
    // The two countdowns repeat once a second; the other three timers are made single-shot below
    // and only put a short pause before their step.
    m_perQuizTimer = timer("perQuizTimer", 1000);
    m_perQuesTimer = timer("perQuesTimer", 1000);
    m_postResultsTimer = timer("postResultsTimer", 300);
    m_hndlResultsTimer = timer("hndlResultsTimer", 400);
    for (QTimer *t : {m_openTimer, m_postResultsTimer, m_hndlResultsTimer})
        t->setSingleShot(true);
    // The countdowns tick in step with their deadlines, never early.
    for (QTimer *t : {m_perQuizTimer, m_perQuesTimer})
        t->setTimerType(Qt::PreciseTimer);

    // The caption the button has before any check changes it.
    setBeginCaption(kBeginCaption);
}

// Needs the controls and timers of buildControls(). The three question panels share one handler
// for a chosen answer, but each has its own for Enter. Resizing, suspending the question timer and
// the review signals are connected for MultCtr and MatchCtr, not for SurveyCtr.
void testScrn::connectControls()
{
    connect(backingCnv(), &Canvas::Paint, this, &testScrn::backingCnv_Paint);
    connect(beginTestBtn(), &newCnvBtn::MouseUp, this, &testScrn::beginTestBtn_MouseUp);
    connect(speechBtn(), &nwsCheckBox::Open, this, &testScrn::speechBtn_Open);
    connect(speechBtn(), &nwsCheckBox::MouseUp, this, &testScrn::speechBtn_MouseUp);
    connect(m_openTimer, &QTimer::timeout, this, &testScrn::openTimer_Action);
    connect(m_hndlResultsTimer, &QTimer::timeout, this, &testScrn::hndlResultsTimer_Action);

    MultCtr *mult = testMultCtr();
    connect(mult, &MultCtr::hndlEnterClicked, this, &testScrn::testMultCtr_hndlEnterClicked);
    connect(mult, &MultCtr::resizeMyParent, this, &testScrn::panel_resizeMyParent);
    connect(mult, &MultCtr::answerChosen, this, &testScrn::panel_answerChosen);
    connect(mult, &MultCtr::suspendQuesTimer, this, &testScrn::panel_suspendQuesTimer);
    MatchCtr *match = testMatchCtr();
    connect(match, &MatchCtr::hndlEnterClicked, this, &testScrn::testMatchCtr_hndlEnterClicked);
    connect(match, &MatchCtr::seeAnsClicked, this, &testScrn::testMatchCtr_seeAnsClicked);
    connect(match, &MatchCtr::resizeMyParent, this, &testScrn::panel_resizeMyParent);
    connect(match, &MatchCtr::answerChosen, this, &testScrn::panel_answerChosen);
    connect(match, &MatchCtr::suspendQuesTimer, this, &testScrn::panel_suspendQuesTimer);
    connect(match, &MatchCtr::showLongQues, this, &testScrn::testMatchCtr_showLongQues);
    connect(match, &MatchCtr::hideLongQues, this, &testScrn::testMatchCtr_hideLongQues);
    SurveyCtr *survey = testSurvCtr();
    connect(survey, &SurveyCtr::hndlEnterClicked, this, &testScrn::testSurvCtr_hndlEnterClicked);
    connect(survey, &SurveyCtr::answerChosen, this, &testScrn::panel_answerChosen);

    connect(mult, &MultCtr::endReview, this, &testScrn::panel_endReview);
    connect(mult, &MultCtr::revArrowClicked, this, &testScrn::panel_revArrowClicked);
    connect(match, &MatchCtr::endReview, this, &testScrn::panel_endReview);
    connect(match, &MatchCtr::revArrowClicked, this, &testScrn::panel_revArrowClicked);
    connect(match, &MatchCtr::returnToPreGRev, this, &testScrn::HndlShowResults);
    connect(m_postResultsTimer, &QTimer::timeout, this, &testScrn::postResultsTimer_Action);
    connect(m_perQuesTimer, &QTimer::timeout, this, &testScrn::perQuesTimer_Action);
    connect(m_perQuizTimer, &QTimer::timeout, this, &testScrn::perQuizTimer_Action);

    Canvas *prev = prevQBtn();
    Canvas *next = nextQBtn();
    const QString optionTip = QStringLiteral("Hold down the <OPT> key to select a question number.");
    prev->setToolTip(optionTip);
    next->setToolTip(optionTip);
    connect(prev, &Canvas::Paint, this, &testScrn::prevQBtn_Paint);
    connect(next, &Canvas::Paint, this, &testScrn::nextQBtn_Paint);
    // The first argument picks the arrow, 0 for the previous and 1 for the next; the second marks
    // it as pressed. The release goes to each arrow's own handler.
    connect(prev, &Canvas::MouseDown, this, [this] { arrowPressed(0, true); });
    connect(next, &Canvas::MouseDown, this, [this] { arrowPressed(1, true); });
    connect(prev, &Canvas::MouseUp, this, &testScrn::prevQBtn_MouseUp);
    connect(next, &Canvas::MouseUp, this, &testScrn::nextQBtn_MouseUp);

    // The menu's tick starts from the shared gSpeechOn, so a new window shows the setting already
    // in force.
    m_menuBar->setChecked(u"ActionSpeechOn", gSpeechOn);
    addMenuHandlers();
}

// ---- Controls ------------------------------------------------------------------------------

MultCtr *testScrn::testMultCtr() const
{
    // This and the accessors below find the control by its name in the table of buildControls(),
    // so they are of use only after that has run.
    return control<MultCtr>(QStringLiteral("testMultCtr"));
}
Canvas *testScrn::backingCnv() const
{
    return control<Canvas>(QStringLiteral("backingCnv"));
}
newCnvBtn *testScrn::beginTestBtn() const
{
    return control<newCnvBtn>(QStringLiteral("beginTestBtn"));
}
QFrame *testScrn::Separator1() const
{
    return control<QFrame>(QStringLiteral("Separator1"));
}
QLabel *testScrn::StaticText1() const
{
    return control<QLabel>(QStringLiteral("StaticText1"));
}
ExpandingLabel *testScrn::studNameFld() const
{
    return control<ExpandingLabel>(QStringLiteral("studNameFld"));
}
QLabel *testScrn::StaticText2() const
{
    return control<QLabel>(QStringLiteral("StaticText2"));
}
ExpandingLabel *testScrn::quizNameFld() const
{
    return control<ExpandingLabel>(QStringLiteral("quizNameFld"));
}
QLabel *testScrn::quesTimeNotice() const
{
    return control<QLabel>(QStringLiteral("quesTimeNotice"));
}
QLineEdit *testScrn::quesMinFld() const
{
    return control<QLineEdit>(QStringLiteral("quesMinFld"));
}
QLabel *testScrn::StaticText4() const
{
    return control<QLabel>(QStringLiteral("StaticText4"));
}
QLineEdit *testScrn::quesSecFld() const
{
    return control<QLineEdit>(QStringLiteral("quesSecFld"));
}
QLabel *testScrn::StaticText5() const
{
    return control<QLabel>(QStringLiteral("StaticText5"));
}
QProgressBar *testScrn::quesTimeCtDown() const
{
    return control<QProgressBar>(QStringLiteral("quesTimeCtDown"));
}
QLabel *testScrn::StaticText6() const
{
    return control<QLabel>(QStringLiteral("StaticText6"));
}
QLineEdit *testScrn::quizSecFld() const
{
    return control<QLineEdit>(QStringLiteral("quizSecFld"));
}
QLabel *testScrn::StaticText7() const
{
    return control<QLabel>(QStringLiteral("StaticText7"));
}
QLineEdit *testScrn::quizMinFld() const
{
    return control<QLineEdit>(QStringLiteral("quizMinFld"));
}
QLabel *testScrn::quizTimeNotice() const
{
    return control<QLabel>(QStringLiteral("quizTimeNotice"));
}
QProgressBar *testScrn::quizTimeCtDown() const
{
    return control<QProgressBar>(QStringLiteral("quizTimeCtDown"));
}
QLabel *testScrn::noticeFld() const
{
    return control<QLabel>(QStringLiteral("noticeFld"));
}
QLabel *testScrn::loadingTxt() const
{
    return control<QLabel>(QStringLiteral("loadingTxt"));
}
nwsCheckBox *testScrn::speechBtn() const
{
    return control<nwsCheckBox>(QStringLiteral("speechBtn"));
}
ExpandingLabel *testScrn::QCatFld() const
{
    return control<ExpandingLabel>(QStringLiteral("QCatFld"));
}
QLabel *testScrn::StaticText8() const
{
    return control<QLabel>(QStringLiteral("StaticText8"));
}
Canvas *testScrn::prevQBtn() const
{
    return control<Canvas>(QStringLiteral("prevQBtn"));
}
Canvas *testScrn::nextQBtn() const
{
    return control<Canvas>(QStringLiteral("nextQBtn"));
}
QLabel *testScrn::navLabel() const
{
    return control<QLabel>(QStringLiteral("navLabel"));
}
QLabel *testScrn::Label1() const
{
    return control<QLabel>(QStringLiteral("Label1"));
}
QProgressBar *testScrn::diffIndicator() const
{
    return control<QProgressBar>(QStringLiteral("diffIndicator"));
}
QLabel *testScrn::Label2() const
{
    return control<QLabel>(QStringLiteral("Label2"));
}
QLabel *testScrn::Label3() const
{
    return control<QLabel>(QStringLiteral("Label3"));
}
MatchCtr *testScrn::testMatchCtr() const
{
    return control<MatchCtr>(QStringLiteral("testMatchCtr"));
}
SurveyCtr *testScrn::testSurvCtr() const
{
    return control<SurveyCtr>(QStringLiteral("testSurvCtr"));
}
MatchInstrCtr *testScrn::testMatchInstr() const
{
    return control<MatchInstrCtr>(QStringLiteral("testMatchInstr"));
}
QLabel *testScrn::timeWarnFld() const
{
    return control<QLabel>(QStringLiteral("timeWarnFld"));
}

// ---- Painting and closing ------------------------------------------------------------------

void testScrn::paintContent(QPainter &g)
{
    // Cleared before the call is queued, so a further repaint cannot queue the cue a second time.
    // The queued call runs from the event loop, after this painting has returned.
    if (m_soundToStart) {
        m_soundToStart = false;
        // Once this first picture of the window is on screen; unheard.
        QMetaObject::invokeMethod(
            this, [] { SoundCues::play(QStringLiteral("btnClick"), 0); }, Qt::QueuedConnection);
    }
    const int W = content()->width(), H = content()->height();
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage &bkg = takePicture("CustomGrayBkg");
    g.drawImage(QRect(0, 0, W, H), bkg, bkg.rect());
    const QImage &band = takePicture("NameBtnBkg");
    // Rows 22 to 25 of the band picture, stretched over the window's width as a strip 4 high. It
    // is drawn after the background because it lies on top of it.
    g.drawImage(QRect(0, 0, W, 4), band, QRect(0, 22, band.width(), 4));
}

void testScrn::backingCnv_Paint(QPainter &g)
{
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage &pic = takePicture("CtrlPanelBkg3");
    // The picture is stretched over the whole canvas, as the panel is locked to the window's top
    // and bottom and its height can change.
    g.drawImage(QRect(0, 0, backingCnv()->width(), backingCnv()->height()), pic, pic.rect());
}

// Showing is refused once the window is closing, so a late show() cannot bring it back; hiding
// still goes through to the base class.
void testScrn::setVisible(bool visible)
{
    if (visible && isClosing())
        return;
    VendrelWindow::setVisible(visible);
}

// m_closeBox is set by checkIfTestAvailable() for a quiz that may be left, and m_closingItself by
// closeWindow(). Until those checks have run, a close asked for by the user is therefore refused
// with the message, even for a quiz that allows it afterwards.
bool testScrn::canClose()
{
    // A quiz that lets the student leave has a close box; otherwise the window
    // manager's close is refused as Quit is, so a take is never ended unsaved.
    if (m_closingItself || m_closeBox)
        return true;
    gShowMsg(true, QStringLiteral("You must finish the test before quitting"),
             QStringLiteral("See the test admin for details"));
    return false;
}

// Winds the take up. All five timers are stopped, so none can call a handler of a window that is
// going away, and the start window comes back unless supressStartSrn is set. Stopping a timer that
// never ran does nothing, so this also holds when openTest() gives up early.
void testScrn::closed()
{
    // What the take was reading out, or the results after it, ends with the take,
    // however it ended: no question goes on being read over the start window.
    Speaker::instance().stop();
    m_openTimer->stop();
    m_perQuesTimer->stop();
    m_perQuizTimer->stop();
    m_hndlResultsTimer->stop();
    m_postResultsTimer->stop();
    testInProgress = false;
    if (!supressStartSrn)
        showStartWindow();
}

// The way out for the window's own decisions. The flag has to be set before close(), or canClose()
// would refuse and tell the student to finish the test.
void testScrn::closeWindow()
{
    m_closingItself = true;
    close();
}

// ---- Opening a take ------------------------------------------------------------------------

void testScrn::Event_Open()
{
    // setScrnSize() goes first, so that the position passed on to the MatchCtr panel, top before
    // left, is the one it leaves.
    setScrnSize(this);
    testMatchCtr()->getMyParentsParams(y(), x());
}

// Fills in the names and hides the question panels, so no question shows before the checks are
// through. openTest() has to come last, since it may close the window.
void testScrn::scrnSetup()
{
    const QString name = gCurTester ? gStripFileExt(gCurTester->quizName) : QString();
    setWindowTitle(name);
    studNameFld()->setText(gCurTester ? gCurTester->name : QString());
    quizNameFld()->setText(shortQuizName(name));
    testMultCtr()->hide();
    gIsTesting = true;
    testMatchCtr()->hide();
    testSurvCtr()->hide();
    openTest();
}

// Reads the quiz and starts the pause before the checks. Each failure closes the window and
// returns before the timer starts, so the checks do not run on a quiz that could not be used.
// gCurQuiz is replaced by a new object right away, even if the reading then fails.
void testScrn::openTest()
{
    const QString fileName = gCurTester ? gCurTester->quizName : QString();
    gCurQuiz = std::make_shared<vdrQuiz>(fileName);
    const QString quizzes = gPrefs ? gPrefs->getDefaultLocations(0) : QString();
    // A null gCurTester gives an empty file name and so ends here, which is why gCurTester can be
    // used without a test further down.
    if (quizzes.isEmpty() || fileName.isEmpty()) {
        gShowMsg(true, QStringLiteral("Unable to get the path to the Quizzes folder. The test cannot be taken."),
                 QStringLiteral("A network may not be available."));
        closeWindow();
        return;
    }
    errType = gCurQuiz->readFile(QuizFolderTag::quizPath(quizzes, myQuizSubF, fileName), false);
    // A file that was not read whole is reported as what it is, never as a quiz without questions.
    if (errType != vdrQuiz::ReadOk) {
        // A missing category set is reported without the quiz's file name; any other error passes
        // the name along.
        respondToErrors(errType, errType == vdrQuiz::CategorySetMissing ? QString() : fileName);
        closeWindow();
        return;
    }
    // getTotalQs() is the last question's index rather than a count: 0 stands for one question and
    // a value below zero for none. savedMissesList() relies on the same meaning in its range test.
    if (gCurQuiz->getTotalQs() < 0 || gCurQuiz->CheckForEmptyQs()) {
        gShowMsg(true, QStringLiteral("This quiz appears to have no questions."),
                 QStringLiteral("Please see the test administrator."));
        closeWindow();
        return;
    }
    gCurTester->quizTotalQs = gCurQuiz->getTotalQs();
    // Fires once, 200 ms later and from the event loop, so the constructor has returned and
    // openTake() has shown the window before the checks put up a message.
    m_openTimer->start();
    // Until a run's first cue, the sound output is still to be started (the sound server's
    // first stream made): that is done while the opening pause runs, so that the checks'
    // click waits no longer than in any later take.
    m_soundToStart = !SoundCues::hasPlayed();
}

void testScrn::openTimer_Action()
{
    checkIfTestAvailable();
}

// Decides in turn whether the quiz is open at all, whether the tester's class is shut out and
// whether another take is allowed; the first refusal closes the window and returns. gCurQuiz and
// gCurTester are used without a null test, because openTest() starts the timer only when both are
// in place.
void testScrn::checkIfTestAvailable()
{
    vdrQuiz &quiz = *gCurQuiz;
    const tester &taker = *gCurTester;
    const QString notAvailable = QStringLiteral("Please see the teacher or test administrator.");
    if (!quiz.getBooleanParams(5)) {
        gShowMsg(true, QStringLiteral("This test is not available."), notAvailable);
        closeWindow();
        return;
    }
    for (const QString &excluded : quiz.getDisallowedClasses()) {
        // Whole names are compared without regard to case: an entry "biology 2" shuts out the
        // class "Biology 2" but not "Biology 21".
        if (excluded.compare(taker.stClass, Qt::CaseInsensitive) == 0) {
            gShowMsg(true, QStringLiteral("This test is not available for your class."), notAvailable);
            closeWindow();
            return;
        }
    }
    // Parameter 1 splits the rest: when it is set, the quiz may be left and taken again, so
    // earlier state is looked for; when it is not, an earlier grade ends the matter.
    if (quiz.getBooleanParams(1)) {
        // A paused take goes before a misses list: while one is saved the list is not looked up,
        // even if the student starts over. So at most one of isResumedTake and isMissesTake is set
        // to true here.
        if (DBCtrl::hasSavedTestInProg(taker.ID, taker.quizName)) {
            isResumedTake = askResume();
            if (isResumedTake) {
                setBeginCaption(kResumeCaption);
            } else {
                // A fresh take: the paused one goes, so no later resume finds it stale.
                quiz.deleteSavedState();
            }
        } else {
            const QString misses = DBCtrl::hasReviewTest(taker.ID, taker.quizName);
            if (!misses.isEmpty()) {
                isMissesTake = askDoMissesTake();
                if (isMissesTake)
                    quiz.setMissesOnlyList(misses);
            }
        }
        // The flag makes canClose() agree and the frame button gives the student the means, so the
        // two have to change together.
        m_closeBox = true;
        setFrameButton(Qt::WindowCloseButtonHint, true);
    } else if (DBCtrl::sc_CheckPrevTake(QString::number(taker.ID), gStripFileExt(taker.quizName))) {
        // The lookup behind this refusal takes the ID as text and the quiz name without its
        // extension, unlike the saved-take and misses lookups above, which use the name as stored.
        gShowMsg(false, QStringLiteral("You already have a grade for this quiz."),
                 QStringLiteral("Multiple takes are not allowed."));
        closeWindow();
        return;
    }
    // Reached only when no check has closed the window. The student's answers, kept in the two
    // flags and in the quiz, are settled before initTest() runs.
    initSound(QStringLiteral("btnClick"));
    initTest();
}

// True for Resume. Whatever else comes back counts as Start Over, after which the caller deletes
// the saved state, so the default answer matters.
bool testScrn::askResume()
{
    Prompter::Question q;
    q.message = QStringLiteral("You have a saved incomplete score for this test. Click <Resume> to continue where "
                               "you left off");
    q.explanation = QStringLiteral("Click <Start Over> to discard your progress and restart the test. ");
    q.action = QStringLiteral("Resume");
    q.alternate = QStringLiteral("Start Over");
    // Escape keeps the paused take.
    q.escape = Prompter::Action;
    return Prompter::instance().ask(q) == Prompter::Action;
}

// True only for Misses Only. Escape counts as Whole Test, which leaves the list alone: the caller
// hands it to the quiz only on true and does not remove it from the database.
bool testScrn::askDoMissesTake()
{
    Prompter::Question q;
    q.message = QStringLiteral("You have a saved 'Misses' list for this quiz. Do you want the whole test or just "
                               "your previous misses?");
    q.explanation = QStringLiteral("If you click 'whole test', your miss list will still be available next time. ");
    q.action = QStringLiteral("Misses Only");
    q.cancel = QStringLiteral("Whole Test");
    q.escape = Prompter::Cancel;
    return Prompter::instance().ask(q) == Prompter::Action;
}
