#include "controls/progressScrn.h"
#include "controls/ControlMakers.h"
#include "controls/ProgressWheel.h"
#include "platform/widgets/ControlTable.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace {
QPointer<progressScrn> g_busy;
}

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
    m_closed = true;
    QWidget::closeEvent(e);
}

void progressScrn::StaticText1_Open()
{
    StaticText1()->setText(QStringLiteral("One moment ..."));
}
