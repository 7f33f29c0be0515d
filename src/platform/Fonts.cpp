#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <fontconfig/fontconfig.h>

#include <future>
#include <thread>

namespace Fonts {

struct WarmUp::Thread
{
    std::promise<QFont> font;
    // fontconfig is safe to call from any thread: were Qt to ask first, both reads
    // would run and one be kept, never a half-read configuration. Qt's font database
    // is shared by all threads behind its own lock; the faces it opens here are this
    // thread's, but the list of fonts and each family's fallbacks are read once for all.
    std::thread reader{[made = font.get_future()]() mutable {
        FcInit();
        const QFont f = made.get();
        if (f.family().isEmpty())
            return;
        QFontDatabase::families();
        QFontMetricsF(f).horizontalAdvance(QStringLiteral("Vendrel"));
    }};
    bool told = false;
};

WarmUp::WarmUp() : m_thread(new Thread) {}

WarmUp::~WarmUp()
{
    wait();
    delete m_thread;
}

void WarmUp::applicationMade(const QFont &font)
{
    if (!m_thread->told) {
        m_thread->told = true;
        m_thread->font.set_value(font);
    }
}

void WarmUp::wait()
{
    applicationMade(QFont(QString()));
    if (m_thread->reader.joinable())
        m_thread->reader.join();
}

} // namespace Fonts
