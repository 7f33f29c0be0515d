#include "controls/progressScrn.h"
#include "controls/ControlMakers.h"
#include "controls/ProgressWheel.h"
#include "controls/newCnvBtn.h"
#include "platform/widgets/ControlTable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {
QPointer<progressScrn> g_busy;

// Work that ends within this shows no window: it would only flash.
constexpr int kMomentMs = 500;
// The window while it follows work: the bar under the text, the wheel beside Cancel.
constexpr QSize kWorkSize(260, 124);
} // namespace

progressScrn *progressScrn::instance()
{
    if (!g_busy || g_busy->m_closed) {
        g_busy = new progressScrn;
        g_busy->showNow();
    }
    return g_busy.data();
}

void progressScrn::closeBusy()
{
    if (g_busy && !g_busy->m_closed)
        g_busy->close();
}

void progressScrn::whileBusy(const std::function<void()> &work)
{
    struct Closer
    {
        ~Closer() { progressScrn::closeBusy(); }
    } closer;
    instance()->showNow();
    work();
}

bool progressScrn::whileRunning(QFuture<void> work)
{
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(work);
    if (!work.isFinished()) {
        // The moment passes as a short step on this thread would: windows are painted,
        // and what the user types or clicks meanwhile comes after it.
        QTimer moment;
        moment.setSingleShot(true);
        QObject::connect(&moment, &QTimer::timeout, &loop, &QEventLoop::quit);
        moment.start(kMomentMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!work.isFinished()) {
        QWidget *over = QApplication::activeWindow();
        if (qobject_cast<progressScrn *>(over))
            over = nullptr; // a busy window of other work, which gives way to this one
        closeBusy();
        progressScrn *w = new progressScrn;
        g_busy = w;
        w->followWork(work, over);
        QProgressBar *bar = w->progressBar();
        QObject::connect(&watcher, &QFutureWatcherBase::progressRangeChanged, bar, &QProgressBar::setRange);
        QObject::connect(&watcher, &QFutureWatcherBase::progressValueChanged, bar, &QProgressBar::setValue);
        bar->setRange(work.progressMinimum(), work.progressMaximum());
        bar->setValue(work.progressValue());
        // The window goes the moment the work ends, also where this wait runs beneath
        // another (a modal window's own), which returns here only after it.
        const auto goes = [w] {
            if (g_busy == w) {
                w->m_work = QFuture<void>();
                closeBusy();
            }
        };
        QObject::connect(&watcher, &QFutureWatcherBase::finished, w, goes);
        w->showNow();
        w->activateWindow(); // Escape reaches it
        if (!work.isFinished())
            loop.exec();
        goes();
    }
    work.waitForFinished();
    return !work.isCanceled();
}

progressScrn::progressScrn()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Please Wait..."));
    setFixedSize(200, 74);
    m_controls = new ControlTable(this, QSize(200, 74));
    m_controls->build({
        {"StaticText1", ControlMakers::label(Qt::AlignHCenter), QRect(20, 22, 160, 20)},
        {"ProgressWheel1", make<ProgressWheel>(), QRect(165, 53, 16, 16)},
    });
    StaticText1_Open();
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

QLabel *progressScrn::StaticText1() const
{
    return m_controls->get<QLabel>(QStringLiteral("StaticText1"));
}
ProgressWheel *progressScrn::ProgressWheel1() const
{
    return m_controls->get<ProgressWheel>(QStringLiteral("ProgressWheel1"));
}

QProgressBar *progressScrn::progressBar() const
{
    return m_controls->get<QProgressBar>(QStringLiteral("progressBar"));
}
newCnvBtn *progressScrn::cancelBtn() const
{
    return m_controls->get<newCnvBtn>(QStringLiteral("cancelBtn"));
}

void progressScrn::followWork(const QFuture<void> &work, QWidget *parent)
{
    m_work = work;
    m_following = true;
    setFixedSize(kWorkSize);
    m_controls->setBuiltSize(kWorkSize);
    m_controls->place(StaticText1(), QRect(20, 16, 220, 20));
    m_controls->place(ProgressWheel1(), QRect(20, 89, 16, 16));
    m_controls->add({"progressBar", make<QProgressBar>(), QRect(20, 46, 220, 20)});
    m_controls->add({"cancelBtn", make<newCnvBtn>(), QRect(120, 80, 120, 29)});
    connect(cancelBtn(), &newCnvBtn::Open, this, &progressScrn::cancelBtn_Open);
    connect(cancelBtn(), &newCnvBtn::MouseUp, this, &progressScrn::cancelBtn_MouseUp);
    // Nothing else is to change while the work runs, and the window stays with the one it blocks.
    setWindowModality(Qt::ApplicationModal);
    if (parent && parent->window() != this) {
        winId();
        parent->window()->winId();
        windowHandle()->setTransientParent(parent->window()->windowHandle());
    }
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    setFocusPolicy(Qt::StrongFocus);
}

void progressScrn::cancelWork()
{
    if (m_work.isFinished() || m_work.isCanceled())
        return;
    m_work.cancel();
    cancelBtn()->setEnabled(false); // taken: the work ends once its running steps are done
}

void progressScrn::showNow()
{
    show();
    raise();
    // The work that follows holds the interface thread, so draw now rather than at the next event pass.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!m_painted)
        repaint();
}

void progressScrn::paintEvent(QPaintEvent *)
{
    m_painted = true;
    QPainter g(this);
    g.fillRect(rect(), palette().window());
}

void progressScrn::closeEvent(QCloseEvent *e)
{
    // Closed while it follows work, the window cancels it and stays until the work has ended.
    if (!m_work.isFinished()) {
        cancelWork();
        e->ignore();
        return;
    }
    // Else only the code that showed it closes it: it has no close box, and the close a
    // window manager offers anyway (a request from outside) leaves it where it is.
    if (e->spontaneous() && !m_following) {
        e->ignore();
        return;
    }
    m_closed = true;
    QWidget::closeEvent(e);
}

void progressScrn::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && !m_work.isFinished()) {
        cancelWork();
        return;
    }
    QWidget::keyPressEvent(e);
}

void progressScrn::StaticText1_Open()
{
    StaticText1()->setText(QStringLiteral("One moment ..."));
}

void progressScrn::cancelBtn_Open()
{
    cancelBtn()->setCaption(QStringLiteral("Cancel"), false, 0, false);
}

void progressScrn::cancelBtn_MouseUp(int, int)
{
    cancelBtn()->hndlMouseUp();
    cancelWork();
}
