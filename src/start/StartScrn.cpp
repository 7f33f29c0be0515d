/*
 * Builds the start window and leads its buttons, menus and opening checks to the other windows
 * through a table of functions, Targets, which the window copies when it is built. A press shifts
 * a start button; the release puts it back, asks for the password where one applies, and runs the
 * target, closing this window if the target replaces it. Two one-shot timers started in the
 * constructor run the opening checks and carry out a pending quit. Pictures and drawn buttons are
 * kept in statics, so a window built later uses them again.
 */
#include "start/StartScrn.h"
#include "app/App.h"
#include "app/BackupRun.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/getInputScrn.h"
#include "controls/menus/MenuBar1.h"
#include "controls/newCnvBtn.h"
#include "controls/nwsCheckBox.h"
#include "controls/progressScrn.h"
#include "editor/create2.h"
#include "exchange/SampleDLScrn.h"
#include "help/helpScrn2.h"
#include "maintenance/PrefScrn.h"
#include "maintenance/RecoverSandboxData.h"
#include "maintenance/backUpDlog.h"
#include "maintenance/checkVersScrn.h"
#include "maintenance/emailInfoScrn.h"
#include "maintenance/newAboutScrn.h"
#include "maintenance/newUserWelcomeScrn.h"
#include "platform/Fonts.h"
#include "platform/Prompter.h"
#include "platform/Resources.h"
#include "platform/Speaker.h"
#include "roster/AddSingleNmScrn.h"
#include "roster/NameScrn2.h"
#include "scores/StScoresScrn.h"
#include "scores/gradeEssayScrn.h"
#include "scores/scoresScrn2.h"
#include "start/StartButton.h"
#include "start/testSelectionScrn.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QFrame>
#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>
#include <QTimer>

#include <cmath>

using namespace Globals;

namespace {
// Becomes null by itself when the window is destroyed, which lets instance() see that a new one is
// needed.
QPointer<StartScrn> g_startScrn;

// The start buttons' places at the built size, by index.
const QRect kStartBtnPlaces[8] = {
    {42, 130, 440, 100},  {530, 130, 440, 100}, {530, 263, 440, 100}, {530, 400, 440, 100},
    {530, 535, 440, 100}, {110, 268, 320, 64},  {110, 362, 320, 64},  {110, 456, 320, 64},
};

// In the order of kStartBtnPlaces and of the cases in buttonTarget; the index ties the three
// together.
const char *const kStartBtnCaptions[8] = {
    "Take A Test",           "Create/Edit A Test",  "Add/Delete Names",  "See Scores By Test",
    "See Scores By Student", "Set The Preferences", "View 'Help' Files", "Add My Own Name",
};

QString startBtnName(int index)
{
    return QStringLiteral("startBtn") + QString::number(index);
}

// A picture of the program's resources, loaded once and kept for the run.
const QImage &keptPicture(const char *name)
{
    // In Qt 6 an insertion into a QHash may move its values, so a returned reference holds only
    // until another picture is first loaded. paintContent therefore draws the ground before it
    // asks for the band.
    static QHash<QByteArray, QImage> pictures;
    auto it = pictures.find(name);
    if (it == pictures.end())
        it = pictures.insert(name, Resources::picture(QString::fromLatin1(name)));
    return *it;
}

QWidget *makeSeparator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

std::function<QWidget *(QWidget *)> makeStartBtn(int index)
{
    return [index](QWidget *parent) -> QWidget * { return new StartButton(index, parent); };
}
} // namespace

StartScrn::Targets StartScrn::programTargets()
{
    Targets t;
    t.testSelection = [] { (new testSelectionScrn)->show(); };
    t.editor = [] {
        // Making the editor takes a moment; a new one closes the busy window as it opens.
        progressScrn::instance();
        create2::instance()->show();
        progressScrn::closeBusy();
    };
    t.names = [] { NameScrn2::instance()->show(); };
    t.addName = [] { AddSingleNmScrn::showModal(); };
    t.scoresByTest = [] { scoresScrn2::instance()->show(); };
    t.scoresByStudent = [] { StScoresScrn::instance()->show(); };
    t.help = [](int topic) { helpScrn2::showTopic(topic); };
    t.newVersion = [](const QStringList &lines) { (new checkVersScrn(lines))->show(); };
    t.backup = [] { backUpDlog::showBackup(); };
    // g_startScrn is read when the preferences are opened, not when the table is made, so the
    // window current at that moment is passed, or null if there is none.
    t.preferences = [] { PrefScrn::showMe(g_startScrn.data()); };
    t.welcome = [] { newUserWelcomeScrn::instance()->show(); };
    t.about = [] { newAboutScrn::showAbout(); };
    t.emailSettings = [] { emailInfoScrn::showMe(); };
    t.olderEditionFound = [] { return RecoverSandboxData::LookForSandboxedData(); };
    t.olderEditionTransfer = [] { RecoverSandboxData::askTransData(); };
    t.samples = [] { SampleDLScrn::showSamples(); };
    t.essays = [] { gradeEssayScrn::showNew(); };
    return t;
}

// One table for the whole run, made at the first call. It can be changed through the reference,
// but a window already built keeps the copy it took in m_targets.
StartScrn::Targets &StartScrn::targets()
{
    static Targets t = programTargets();
    return t;
}

StartScrn *StartScrn::instance()
{
    // A window that is closing may still exist for a while; it counts as gone, so that callers are
    // not handed one about to vanish.
    if (!g_startScrn || g_startScrn->isClosing()) {
        // The pointer is set only after the constructor returns, so nothing called from the
        // constructor may use instance(): it would find null and build a second window.
        g_startScrn = new StartScrn;
        g_startScrn->show();
    }
    return g_startScrn.data();
}

void StartScrn::makeHub()
{
    setStartWindowShower([] { instance()->show(); });
}

StartScrn::StartScrn()
    : VendrelWindow("StartScrn", Frame{Kind::Document, QString(), QSize(1000, 725)}), m_targets(targets())
{
    // Must come before AddMenuHandlers, which works on this bar.
    m_menuBar = installMenuBar<MenuBar1>();
    const QString none;
    buildControls({
        {"startBtn0", makeStartBtn(0), kStartBtnPlaces[0]},
        {"startBtn1", makeStartBtn(1), kStartBtnPlaces[1]},
        {"startBtn2", makeStartBtn(2), kStartBtnPlaces[2]},
        {"startBtn3", makeStartBtn(3), kStartBtnPlaces[3]},
        {"startBtn4", makeStartBtn(4), kStartBtnPlaces[4]},
        {"startBtn5", makeStartBtn(5), kStartBtnPlaces[5]},
        {"startBtn6", makeStartBtn(6), kStartBtnPlaces[6]},
        {"Canvas1", make<Canvas>(), QRect(130, 14, 740, 84)},
        {"practModeBox", make<nwsCheckBox>(), QRect(140, 555, 258, 28)},
        {"soundOnBox", make<nwsCheckBox>(), QRect(140, 609, 258, 28)},
        // Hidden until the opening checks have counted the essays: no empty button flashes up.
        {"gradeEssayBtn", make<newCnvBtn>(), QRect(670, 657, 160, 29), Lock::TopLeft, none, 0, false, false},
        {"Separator1", makeSeparator, QRect(50, 534, 440, 4)},
        {"startBtn7", makeStartBtn(7), kStartBtnPlaces[7]},
        {"downloadSamplesBtn", make<newCnvBtn>(), QRect(140, 657, 258, 29)},
    });

    for (int i = 0; i < 8; ++i) {
        StartButton *b = startBtn(i);
        // Above the other controls, none of which they overlap.
        b->raise();
        b->setCursor(Qt::PointingHandCursor);
        // An empty target converts to false and disables its button. This is settled once, here,
        // from the window's own copy of the table.
        b->setEnabled(bool(buttonTarget(i)));
        connect(b, &StartButton::MouseEnter, this, [this, i] { startBtn_MouseEnter(i); });
        connect(b, &StartButton::MouseExit, this, [this, i] { startBtn_MouseExit(i); });
        connect(b, &Canvas::Paint, this, [this, i](QPainter &g) { startBtn_Paint(i, g); });
        connect(b, &Canvas::MouseDown, this, [this, i](int, int) { startBtn_MouseDown(i); });
        connect(b, &Canvas::MouseUp, this, [this, i](int, int) { startBtn_MouseUp(i); });
    }
    connect(Canvas1(), &Canvas::Paint, this, &StartScrn::Canvas1_Paint);
    connect(Canvas1(), &Canvas::MouseUp, this, [this](int, int) { Canvas1_MouseUp(); });
    connect(practModeBox(), &nwsCheckBox::Open, this, &StartScrn::practModeBox_Open);
    connect(practModeBox(), &nwsCheckBox::MouseUp, this, &StartScrn::practModeBox_MouseUp);
    connect(soundOnBox(), &nwsCheckBox::Open, this, &StartScrn::soundOnBox_Open);
    connect(soundOnBox(), &nwsCheckBox::MouseUp, this, &StartScrn::soundOnBox_MouseUp);
    connect(gradeEssayBtn(), &newCnvBtn::MouseUp, this, &StartScrn::gradeEssayBtn_MouseUp);
    connect(downloadSamplesBtn(), &newCnvBtn::Open, this, &StartScrn::downloadSamplesBtn_Open);
    connect(downloadSamplesBtn(), &newCnvBtn::MouseUp, this, &StartScrn::downloadSamplesBtn_MouseUp);
    gradeEssayBtn()->setEnabled(bool(m_targets.essays));
    downloadSamplesBtn()->setEnabled(bool(m_targets.samples));

    // Both timers count from the moment the window is built, once each.
    m_startTimer = new QTimer(this);
    m_startTimer->setObjectName(QStringLiteral("startTimer"));
    m_startTimer->setSingleShot(true);
    m_startTimer->setInterval(50);
    connect(m_startTimer, &QTimer::timeout, this, &StartScrn::startTimer_Action);
    m_quitStatusTimer = new QTimer(this);
    m_quitStatusTimer->setObjectName(QStringLiteral("quitStatusTimer"));
    m_quitStatusTimer->setSingleShot(true);
    // Ten times the 50 ms of the start timer, so the opening checks fall due first. While this
    // timer is active, Event_Activate does not look for a pending quit.
    m_quitStatusTimer->setInterval(500);
    connect(m_quitStatusTimer, &QTimer::timeout, this, &StartScrn::quitStatusTimer_Action);
    m_startTimer->start();
    m_quitStatusTimer->start();

    AddMenuHandlers();
    // Sets the captions that lookOf draws from, before the window is first painted.
    Event_Open();
}

// ---- Controls ------------------------------------------------------------------------

StartButton *StartScrn::startBtn(int index) const
{
    return control<StartButton>(startBtnName(index));
}
Canvas *StartScrn::Canvas1() const
{
    return control<Canvas>(QStringLiteral("Canvas1"));
}
nwsCheckBox *StartScrn::practModeBox() const
{
    return control<nwsCheckBox>(QStringLiteral("practModeBox"));
}
nwsCheckBox *StartScrn::soundOnBox() const
{
    return control<nwsCheckBox>(QStringLiteral("soundOnBox"));
}
newCnvBtn *StartScrn::gradeEssayBtn() const
{
    return control<newCnvBtn>(QStringLiteral("gradeEssayBtn"));
}
QFrame *StartScrn::Separator1() const
{
    return control<QFrame>(QStringLiteral("Separator1"));
}
newCnvBtn *StartScrn::downloadSamplesBtn() const
{
    return control<newCnvBtn>(QStringLiteral("downloadSamplesBtn"));
}

// ---- Window events ---------------------------------------------------------------------

void StartScrn::Event_Open()
{
    SetScrnTitle();
    setBtnCaptions();
}

void StartScrn::SetScrnTitle()
{
    setWindowTitle(App::instance().getLongVers());
}

void StartScrn::setBtnCaptions()
{
    for (int i = 0; i < 8; ++i)
        startBtnCaptions[i] = QString::fromLatin1(kStartBtnCaptions[i]);
}

void StartScrn::Event_Activate()
{
    // Without loaded preferences the button for adding a name stays hidden.
    startBtn(7)->setVisible(gPrefs && gPrefs->prAllowAddName);
    // Quit chosen in a window over this one (the help window) that left it open:
    // the program ends now rather than when some later start window is built.
    if (!m_quitStatusTimer->isActive())
        quitStatusTimer_Action();
}

// Showing the window and activating it both lead here, so Event_Activate can run twice in a row
// and must be harmless to repeat.
bool StartScrn::event(QEvent *e)
{
    // The add-name preference may have changed in a window over this one.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        Event_Activate();
    return VendrelWindow::event(e);
}

// ---- Start buttons ---------------------------------------------------------------------

std::function<void()> StartScrn::buttonTarget(int index) const
{
    // An empty function means that the button has nothing to open: the constructor then disables
    // it, and startBtn_MouseUp returns early.
    switch (index) {
    case 0:
        return m_targets.testSelection;
    case 1:
        return m_targets.editor;
    case 2:
        return m_targets.names;
    case 3:
        return m_targets.scoresByTest;
    case 4:
        return m_targets.scoresByStudent;
    case 5:
        return m_targets.preferences;
    case 6:
        // The lambda below is never empty itself, so a missing help target has to be caught before
        // it is wrapped.
        if (!m_targets.help)
            return {};
        return [help = m_targets.help] { help(0); };
    case 7:
        return m_targets.addName;
    default:
        return {};
    }
}

void StartScrn::startBtn_MouseEnter(int index)
{
    startBtn(index)->setCursor(Qt::PointingHandCursor);
    inWhichBtn = index;
    startBtn(index)->update();
}

void StartScrn::startBtn_MouseExit(int index)
{
    startBtn(index)->setCursor(Qt::ArrowCursor);
    // Cleared only if it still names this button, so a leave that arrives after the next button's
    // enter does not put out that button's light.
    if (inWhichBtn == index)
        inWhichBtn = -1;
    startBtn(index)->update();
}

namespace {

// A start button's look: its face stretched smoothly to size with its caption on it,
// shadowed, at the caption's size for a large or small button, plain or lit, in font.
// A look is drawn once and kept; a repaint only copies it. The caption is shaped once
// and drawn twice.
QImage drawLook(const QImage &face, QSize size, const QString &caption, bool large, bool lit, const QFont &font)
{
    QImage look(size, QImage::Format_ARGB32_Premultiplied);
    look.fill(Qt::transparent);
    QPainter g(&look);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(look.rect(), face, face.rect());
    g.setRenderHint(QPainter::TextAntialiasing);
    const int W = look.width(), H = look.height();
    // Lighting adds 8 pixels: 32 becomes 40 on a large button, 24 becomes 32 on a small one.
    int pixels = lit ? (large ? 40 : 32) : (large ? 32 : 24);
    QFont f = font;
    f.setBold(false);
    f.setItalic(false);
    QTextLayout layout(caption);
    // Lays the caption out afresh at the present value of pixels and returns its width. The one
    // line is given no width limit, so the caption is measured in full and not wrapped.
    const auto layOut = [&layout, &f, &pixels] {
        Fonts::setSize(f, pixels);
        layout.setFont(f);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        return layout.lineAt(0).naturalTextWidth();
    };
    qreal advance = layOut();
    // A wide system font may not fit the caption at the given size: step it down.
    while (pixels > 10 && advance > W - 12) {
        // The caption may take the button's width less 12: on a button 320 wide, 308 pixels. The
        // loop ends at 10 pixels even if the caption is still wider.
        --pixels;
        advance = layOut();
    }
    // Centres the caption: one 200 wide on a button 440 wide starts at 120.
    const int x = (W - int(std::trunc(advance))) / 2;
    // The layout is drawn from its top, so the ascent is taken off the wanted baseline. On a
    // button 100 high that baseline is at 60, or at 64 when lit.
    const double top = H - 0.4 * H + (lit ? 4 : 0) - layout.lineAt(0).ascent();
    g.setPen(lit ? QColor(0x79, 0x79, 0x79) : QColor(0xFD, 0xF7, 0xEE));
    layout.draw(&g, QPointF(x, top));
    // The shadow is already down; the caption proper goes over it, 2 pixels up and to the left.
    g.setPen(lit ? QColor(0xF3, 0xED, 0xE3) : QColor(0x8A, 0x23, 0x90));
    layout.draw(&g, QPointF(x - 2, top - 2));
    return look;
}

// A start button's look as drawn, with what it was drawn for.
struct Look
{
    QImage image;
    QString caption;
    QFont font;
};

} // namespace

const QImage &StartScrn::lookOf(int index, bool lit)
{
    // Kept for the run: index, then plain (0) or lit (1).
    static std::array<std::array<Look, 2>, 8> looks;
    StartButton *b = startBtn(index);
    const QString &caption = startBtnCaptions[size_t(index)];
    Look &look = looks[size_t(index)][lit ? 1 : 0];
    // The kept image is drawn again when size, caption or font differ from those it was made for.
    // A slot not used yet holds an image of size 0 x 0, so its first use draws it too. Indexes 0
    // to 4 are the buttons built 440 x 100, which take the large caption.
    if (look.image.size() != b->size() || look.caption != caption || look.font != b->font())
        look = {drawLook(keptPicture("StartBtn2"), b->size(), caption, index <= 4, lit, b->font()), caption, b->font()};
    return look.image;
}

void StartScrn::paintContent(QPainter &g)
{
    const int W = content()->width(), H = content()->height();
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage &ground = keptPicture("CustomGrayBkg");
    g.drawImage(QRect(0, 0, W, H), ground, ground.rect());
    const QImage &band = keptPicture("NameBtnBkg");
    // Only a strip 4 rows high, from row 22 of the picture, is stretched across the top edge.
    g.drawImage(QRect(0, 0, W, 4), band, QRect(0, 22, band.width(), 4));
}

void StartScrn::startBtn_Paint(int index, QPainter &g)
{
    StartButton *b = startBtn(index);
    // Opacity works on what is drawn afterwards, so it is set before the image. The kept look
    // itself is not dimmed, and one image serves both states.
    if (!b->isEnabled())
        g.setOpacity(0.45);
    // The pointer may rest on a disabled button, which is still drawn plain.
    g.drawImage(0, 0, lookOf(index, index == inWhichBtn && b->isEnabled()));
}

void StartScrn::startBtn_MouseDown(int index)
{
    // Moves the button 2 units right and down while it is pressed. startBtn_MouseUp returns it to
    // its place before anything else, so it does not stay shifted when the password is refused.
    place(startBtnName(index), kStartBtnPlaces[index].translated(2, 2));
}

void StartScrn::startBtn_MouseUp(int index)
{
    place(startBtnName(index), kStartBtnPlaces[index]);
    // A copy of the function, so the call below does not depend on the window's own table once
    // close() has run.
    const std::function<void()> open = buttonTarget(index);
    if (!open)
        return;
    // Asked for the editor, the names, both scores windows and the preferences. Taking a test, the
    // help and adding one's own name open without it. A refusal returns before anything is closed.
    if (index >= 1 && index <= 5 && !AllowContinue())
        return;
    // The test selection, the editor, the names and the two scores windows take
    // the start window's place; the others open over or beside it.
    const bool replaces = index <= 4;
    // For 1 to 4 the start window closes before the new one opens; the test selection is opened
    // first and the start window closed after it.
    if (replaces && index != 0)
        close();
    open();
    if (index == 0)
        close();
}

bool StartScrn::AllowContinue()
{
    // Nothing is asked when there are no preferences, when gPasswordSet is already true, or when
    // no administrator password exists. Otherwise the answer in the dialog decides.
    if (!gPrefs || gPasswordSet || !gPrefs->hasAdminPassword())
        return true;
    return getInputScrn::askAdminPassword();
}

// ---- Title, practice mode and speech ---------------------------------------------------

void StartScrn::Canvas1_Paint(QPainter &g)
{
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage &title = keptPicture("VDR19Title");
    g.drawImage(QRect(0, 0, Canvas1()->width(), Canvas1()->height()), title, title.rect());
}

void StartScrn::Canvas1_MouseUp()
{
    const Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
    // Shift is looked at first and always returns, so with Shift and Alt held together the welcome
    // window does not open.
    if (mods & Qt::ShiftModifier) {
        // Taking over the older edition's data replaces the data there is now.
        if (!m_targets.olderEditionFound || !m_targets.olderEditionTransfer)
            return;
        // The search comes before the password, so nobody is asked for one when there is nothing
        // to take over.
        if (!m_targets.olderEditionFound())
            return;
        if (AllowContinue())
            m_targets.olderEditionTransfer();
        return;
    }
    if ((mods & Qt::AltModifier) && m_targets.welcome)
        m_targets.welcome();
}

void StartScrn::practModeBox_Open()
{
    practModeBox()->myText = QStringLiteral("Practice Mode");
    // Taken from the global, so a start window built later shows the mode as it was left.
    practModeBox()->value = gPracticeMode;
    practModeBox()->update();
}

void StartScrn::practModeBox_MouseUp()
{
    nwsCheckBox *box = practModeBox();
    // The box already holds its new value here while gPracticeMode still has the old one. Only
    // switching the mode on can ask for the password; switching it off goes straight to the last
    // line.
    if (!gPracticeMode && gPrefs && gPrefs->prReqPracticePW && gPrefs->hasAdminPassword()) {
        if (getInputScrn::askAdminPassword()) {
            gPracticeMode = box->value;
        } else {
            // Refused: the global was not touched, so the box is set back to agree with it.
            box->value = false;
            box->update();
        }
        return;
    }
    gPracticeMode = box->value;
}

void StartScrn::soundOnBox_Open()
{
    soundOnBox()->myText = QStringLiteral("Speak The Text");
    soundOnBox()->value = gSpeechOn;
    soundOnBox()->update();
}

void StartScrn::soundOnBox_MouseUp()
{
    // Set before doSpeak, which picks its sentence by this value.
    gSpeechOn = soundOnBox()->value;
    doSpeak();
}

void StartScrn::doSpeak()
{
    Speaker::instance().say(gSpeechOn ? QStringLiteral("Speech is on.") : QStringLiteral("Speech is off."));
}

// ---- Opening checks ----------------------------------------------------------------------

void StartScrn::startTimer_Action()
{
    App &app = App::instance();
    // The checks below find the start-up done, even where the window came up more slowly
    // than this timer.
    app.finishOpening();
    if (app.isNewLaunch) {
        // Cleared at once, so a start window that is built again during the same run neither shows
        // the welcome nor asks for updates.
        app.isNewLaunch = false;
        const QString msg = app.GetStartUpMsg();
        if (!msg.isEmpty() && m_targets.welcome)
            m_targets.welcome();
        sendUpdateRequest();
    }
    // Outside the test above, so each new start window counts the files afresh and the button
    // follows what is in the folder now.
    checkForEssays();
    // A due backup whose location cannot be reached opens the window too, which says
    // so; the check answers that once per run, not every time the window comes back.
    if (gPrefs && m_targets.backup && BackupRun::dueAction(*gPrefs) != BackupRun::DueAction::None)
        m_targets.backup();
}

void StartScrn::checkForEssays()
{
    const QString data = gPrefs ? gPrefs->getDefaultLocations(2) : QString();
    // An empty data location must stay empty: with the suffix added it would become "/Essays", a
    // folder at the root of the disk.
    const QString folder = data.isEmpty() ? QString() : data + QStringLiteral("/Essays");
    newCnvBtn *btn = gradeEssayBtn();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        btn->setVisible(false);
        btn->update();
        return;
    }
    qint64 count = 0;
    // Every file whose name ends in ".vsy", in any letter case; sub-folders are passed over.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().endsWith(QLatin1String(".vsy"), Qt::CaseInsensitive))
            ++count;
    }
    // The button was built hidden, so it appears only here. Three files give the caption "Grade 3
    // Essays".
    if (count > 0) {
        btn->setCaption(QStringLiteral("Grade ") + QString::number(count) + QStringLiteral(" Essays"), false, 0, true);
        btn->setVisible(true);
    } else {
        btn->setVisible(false);
    }
    btn->update();
}

void StartScrn::quitStatusTimer_Action()
{
    App &app = App::instance();
    if (!app.quitFromSecondaryScrn)
        return;
    // Cleared before the call, so the next activation does not ask for the same quit again if the
    // window is still there.
    app.quitFromSecondaryScrn = false;
    endProgram();
}

void StartScrn::gradeEssayBtn_MouseUp()
{
    // The button finishes its own handling of the release first, before a password dialog can open
    // or the window closes.
    gradeEssayBtn()->hndlMouseUp();
    if (!m_targets.essays || !AllowContinue())
        return;
    // The window closes only after the essays have been opened, and not at all if the password was
    // refused.
    m_targets.essays();
    close();
}

void StartScrn::downloadSamplesBtn_Open()
{
    downloadSamplesBtn()->setCaption(QStringLiteral("Download Sample Tests"), false, 14, true);
}

void StartScrn::downloadSamplesBtn_MouseUp()
{
    downloadSamplesBtn()->hndlMouseUp();
    // The samples open beside the start window, which stays; here too the password is asked only
    // if there is something to open.
    if (m_targets.samples && AllowContinue())
        m_targets.samples();
}

// ---- Update check ------------------------------------------------------------------------

void StartScrn::sendUpdateRequest()
{
    // One check per request; it goes when its outcome has been handled.
    auto *check = new VersionCheck(App::instance().curAppVersion, this);
    // Connected before start(), so no outcome can be missed. The window is both parent of the
    // check and context of the connection: if it is destroyed first, the check goes with it and
    // the handler does not run.
    connect(check, &VersionCheck::finished, this, [this, check](const VersionCheck::Result &result) {
        // The check is still emitting its signal at this point, so it is deleted once control is
        // back in the event loop, and result stays valid for the call below.
        check->deleteLater();
        checkVersSocket_Finished(result);
    });
    check->start();
}

void StartScrn::checkVersSocket_Finished(const VersionCheck::Result &result)
{
    // The check at opening says nothing unless there is something new.
    const bool report = userSelectedUpgrade;
    // Failure is settled first, so the code further down deals only with a reply that held a
    // version.
    if (result.outcome == VersionCheck::Result::Failed) {
        if (!report)
            return;
        // A missing connection gets a message of its own, without a status number.
        if (result.noConnection()) {
            Prompter::instance().alert(QStringLiteral("ERROR: No internet connection found."));
            return;
        }
        // A reply that came but holds no version is reported with its status,
        // never as "the latest version".
        const int code = result.failure == VersionCheck::Result::NotAVersion ? result.http.status : result.code();
        Prompter::instance().alert(QStringLiteral("An error occurred while checking version. Type: ") +
                                   QString::number(code) + QStringLiteral(" (") + result.describe() + QLatin1Char(')'));
        return;
    }
    const quint16 skipped = gPrefs ? gPrefs->prSkippedVersion : 0;
    // A newer version that equals the one stored as skipped does not open the window. Without
    // preferences the comparison is with 0.
    if (result.outcome == VersionCheck::Result::Newer && result.newest != skipped) {
        if (m_targets.newVersion)
            m_targets.newVersion(result.lines);
        return;
    }
    if (report)
        Prompter::instance().alert(QStringLiteral("You have the latest version."));
}

// ---- Menus -------------------------------------------------------------------------------

void StartScrn::AddMenuHandlers()
{
    MenuBar1 *bar = m_menuBar;
    auto handle = [bar](const char *item, std::function<void()> run) {
        // An empty function sets no handler for its item. Otherwise the function is wrapped so
        // that the handler reports true after it has run.
        if (run)
            bar->setHandler(QString::fromLatin1(item), [run] {
                run();
                return true;
            });
    };
    handle("HelpAboutVendrel", m_targets.about);
    handle("FilePageSetup", [] { obtainPrinterSettings(); });
    handle("FileBackupNow", m_targets.backup);
    // Tested here because the wrapping lambda would look filled to handle() even with no help
    // target behind it.
    if (m_targets.help)
        handle("HelpHelp", [help = m_targets.help] { help(0); });
    // The menu asks for the password just as button 5 does, so neither way to the preferences goes
    // round it.
    if (m_targets.preferences)
        handle("EditPreferences", [this] {
            if (AllowContinue())
                m_targets.preferences();
        });
    handle("HelpCheckForUpgrade", [this] {
        // Set before the request is sent, because checkVersSocket_Finished reads it to decide
        // whether a failure or an unchanged version is worth a message.
        userSelectedUpgrade = true;
        sendUpdateRequest();
    });
    handle("HelpSetEmail", m_targets.emailSettings);
    // Comes last, so the items are updated with all the handlers in place.
    bar->updateMenuItems();
}
