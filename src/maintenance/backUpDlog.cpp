/*
 * Shows a small window that runs a backup on a worker thread and reports how it went. Constructing
 * the window already starts the copy, through Event_Open and startBackUp. The thread's
 * copyComplete signal leads to cleanUpThread, which swaps the banner for the results and starts a
 * countdown to closing if every line reports success. Closing, destroying the window and quitting
 * the program all go through stopRun, so no copy outlives its window.
 */
#include "maintenance/backUpDlog.h"
#include "app/BackupRun.h"
#include "app/Globals.h"
#include "app/copyThread.h"
#include "app/vdrPrefs.h"
#include "controls/ControlMakers.h"
#include "controls/ProgressWheel.h"
#include "platform/Resources.h"
#include "platform/widgets/Canvas.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

using namespace Globals;

// Stands outside the unnamed namespace because Q_INIT_RESOURCE can't be used inside a namespace.
static void initBackupResources()
{
    Q_INIT_RESOURCE(backup_resources);
}

namespace {
// A QPointer becomes null by itself when the window is deleted, so it never points at a dead
// window.
QPointer<backUpDlog> g_backUpDlog;

// Loaded at the first call and kept, so later repaints don't read the picture again. The resources
// must be registered before the lookup.
const QImage &banner()
{
    static const QImage picture = [] {
        initBackupResources();
        return Resources::picture(QStringLiteral("BUDlog_Pic2"));
    }();
    return picture;
}

QWidget *makeResultFld(QWidget *parent)
{
    auto *f = new QTextEdit(parent);
    f->setAcceptRichText(false);
    f->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    f->setFrameShape(QFrame::Box);
    QPalette p = f->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    f->setPalette(p);
    return f;
}

QWidget *makeCloseBtn(QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setAutoDefault(false);
    return b;
}

// Both ends must match, as in "Backup of Essays was successful"; any other line counts as a
// failure. The test depends on the wording of the thread's result lines, so the two must change
// together.
bool isSuccess(const QString &line)
{
    return line.startsWith(QLatin1String("Backup of ")) && line.endsWith(QLatin1String(" was successful"));
}
} // namespace

backUpDlog *backUpDlog::instance()
{
    return oneAtATime(g_backUpDlog, [] { return new backUpDlog; });
}

void backUpDlog::showBackup()
{
    // Creating the window starts the backup, so it may already be closing when it is returned
    // here.
    backUpDlog *w = instance();
    // A backup that could not start has said why and closed.
    if (w->isClosing())
        return;
    w->show();
    w->raise();
    w->activateWindow();
}

bool backUpDlog::backupIfDue()
{
    if (!gPrefs || BackupRun::dueAction(*gPrefs) == BackupRun::DueAction::None)
        return false;
    // Due with a location that cannot be reached: the new window says so and closes.
    showBackup();
    return true;
}

backUpDlog::backUpDlog()
    : VendrelWindow("backUpDlog", [] {
          Frame f;
          f.kind = Kind::Floating;
          f.title = QStringLiteral("Backing Up");
          f.size = QSize(364, 202);
          f.resizable = false;
          f.minimiseBox = false;
          f.maximiseBox = false;
          f.centred = false;
          return f;
      }())
{
    const QString none;
    buildControls({
        {"displayCnv", make<Canvas>(), QRect(0, 0, 364, 132)},
        {"resultFld", makeResultFld, QRect(20, 20, 324, 104), Lock::TopLeft, none, 10, false, false},
        {"Label1", ControlMakers::label(Qt::AlignHCenter), QRect(77, 136, 219, 19), Lock::TopLeft,
         QStringLiteral("Backing up your data...")},
        {"ProgressWheel1", make<ProgressWheel>(), QRect(49, 163, 16, 16)},
        {"Label2", ControlMakers::label(Qt::AlignHCenter), QRect(104, 163, 156, 19), Lock::TopLeft,
         QStringLiteral("One Moment Please"), 10},
        {"CloseBtn", makeCloseBtn, QRect(272, 167, 80, 22), Lock::TopLeft, QStringLiteral("Close"), 0, false, false},
    });
    connect(displayCnv(), &Canvas::Paint, this, &backUpDlog::displayCnv_Paint);
    connect(CloseBtn(), &QPushButton::clicked, this, &backUpDlog::CloseBtn_Action);

    // Must exist before Event_Open below, which can close the window at once, and closed() uses
    // the timer.
    m_closeTimer = new QTimer(this);
    m_closeTimer->setObjectName(QStringLiteral("closeTimer"));
    m_closeTimer->setInterval(1000);
    connect(m_closeTimer, &QTimer::timeout, this, &backUpDlog::closeTimer_Action);

    // The program does not end under a running copy: it stops between items first.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &backUpDlog::stopRun);
    Event_Open();
}

backUpDlog::~backUpDlog()
{
    stopRun();
}

Canvas *backUpDlog::displayCnv() const
{
    return control<Canvas>(QStringLiteral("displayCnv"));
}
QTextEdit *backUpDlog::resultFld() const
{
    return control<QTextEdit>(QStringLiteral("resultFld"));
}
QLabel *backUpDlog::Label1() const
{
    return control<QLabel>(QStringLiteral("Label1"));
}
ProgressWheel *backUpDlog::ProgressWheel1() const
{
    return control<ProgressWheel>(QStringLiteral("ProgressWheel1"));
}
QLabel *backUpDlog::Label2() const
{
    return control<QLabel>(QStringLiteral("Label2"));
}
QPushButton *backUpDlog::CloseBtn() const
{
    return control<QPushButton>(QStringLiteral("CloseBtn"));
}
copyThread *backUpDlog::buThread() const
{
    return m_thread.data();
}

void backUpDlog::Event_Open()
{
    startBackUp();
}

void backUpDlog::startBackUp()
{
    const BackupRun::Start start = gPrefs ? BackupRun::prepare(*gPrefs) : BackupRun::Start();
    if (!start.ready) {
        gShowMsg(true, start.message, start.explanation);
        close();
        return;
    }
    // The window is the thread's parent, but stopRun normally deletes it earlier, while the window
    // is still whole.
    m_thread = new copyThread(this);
    m_thread->setObjectName(QStringLiteral("buThread"));
    // Connected before the run starts, so that even a very short copy can't finish unnoticed.
    connect(m_thread, &copyThread::copyComplete, this, &backUpDlog::cleanUpThread);
    m_thread->startRun(start.job);
}

void backUpDlog::cleanUpThread()
{
    // The lines are copied out before the thread object is given up.
    const QStringList lines = m_thread ? m_thread->myErrStr : QStringList();
    // Released with deleteLater, not delete, because this method is called by the thread object's
    // own signal.
    if (m_thread)
        m_thread->deleteLater();
    m_thread = nullptr;
    // From here on the closing keys in keyPressEvent take effect.
    m_finished = true;

    // The result field lies within the banner's area, so the banner makes way for it.
    displayCnv()->hide();
    resultFld()->setPlainText(BackupRun::resultsText(lines));
    resultFld()->show();
    ProgressWheel1()->hide();
    Label1()->setText(QStringLiteral("Backup process completed."));
    CloseBtn()->show();
    // The teacher reads a failure before the window goes.
    if (std::all_of(lines.begin(), lines.end(), isSuccess)) {
        // Shows the starting number before the first tick, so it stays up for a full second. An
        // empty list of lines also comes here, since all_of is true for it.
        showCountdown();
        m_closeTimer->start();
    } else {
        // The wheel's place is free now: the note takes the width beside "Close".
        place(QStringLiteral("Label2"), QRect(20, 163, 244, 19));
        Label2()->setText(QStringLiteral("Some folders were not backed up."));
        raise();
    }
}

void backUpDlog::closeTimer_Action()
{
    // One tick a second: at 1, the count drops to 0, "Closing in 0 secs." is set, and the window
    // closes in the same tick.
    --closeCt;
    showCountdown();
    if (closeCt <= 0) {
        m_closeTimer->stop();
        close();
    }
}

void backUpDlog::showCountdown()
{
    Label2()->setText(QStringLiteral("Closing in ") + QString::number(closeCt) + QStringLiteral(" secs."));
}

void backUpDlog::CloseBtn_Action()
{
    close();
}

void backUpDlog::displayCnv_Paint(QPainter &g)
{
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage &picture = banner();
    // Stretches the whole picture over the canvas, whatever the picture's own size.
    g.drawImage(QRect(0, 0, displayCnv()->width(), displayCnv()->height()), picture, picture.rect());
}

void backUpDlog::paintContent(QPainter &g)
{
    g.fillRect(content()->rect(), QColor(238, 232, 189));
}

void backUpDlog::keyPressEvent(QKeyEvent *e)
{
    // Once the results are shown, Return, Enter and Escape close the window like
    // "Close"; while the copy runs no key ends it (the close box does, safely).
    const bool closingKey = e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (closingKey) {
        // Accepted during the copy as well, so the base class doesn't get these keys and can't act
        // on them.
        e->accept();
        if (m_finished)
            close();
        return;
    }
    VendrelWindow::keyPressEvent(e);
}

void backUpDlog::closed()
{
    // Stops the countdown, so that no tick calls close() again on a closed window.
    m_closeTimer->stop();
    stopRun();
}

// Deletes the thread at once instead of later, so the copy has ended when this returns;
// aboutToQuit relies on that. It may be called repeatedly, or after cleanUpThread: the pointer is
// then null, and deleting null does nothing.
void backUpDlog::stopRun()
{
    // The copy's own stop keeps every older copy whole and removes what it had begun.
    delete m_thread.data();
    m_thread = nullptr;
}
