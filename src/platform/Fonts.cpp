#include "platform/Fonts.h"
#include "platform/Threads.h"

#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

#include <future>
#include <thread>

namespace Fonts {

struct WarmUp::Thread
{
    explicit Thread(std::function<void(const std::function<bool()> &)> work) : meanwhile(std::move(work)) {}

    struct Made
    {
        QFont font;
        std::function<void()> then;
    };
    std::promise<Made> made;
    std::promise<void> read;
    std::future<void> readFuture = read.get_future();
    std::function<void(const std::function<bool()> &)> meanwhile;
    // fontconfig is safe to call from any thread: were Qt to ask first, both reads
    // would run and one be kept, never a half-read configuration. Qt's font database
    // is shared by all threads behind its own lock; the faces it opens here are this
    // thread's, but the list of fonts and each family's fallbacks are read once for all.
    std::thread reader{[this, future = made.get_future()]() mutable {
        FcInit();
        if (meanwhile)
            meanwhile([&future] { return future.wait_for(std::chrono::seconds(0)) != std::future_status::ready; });
        Made app = future.get();
        // The first window is built as soon as the list of fonts is read: its own thread
        // opens the faces it draws with itself (each thread keeps its own), and the work
        // below opens this thread's.
        if (!app.font.family().isEmpty())
            QFontDatabase::families();
        read.set_value();
        if (app.then && !app.font.family().isEmpty())
            app.then();
    }};
    bool told = false;
};

WarmUp::WarmUp(std::function<void(const std::function<bool()> &)> meanwhile)
    : m_thread(new Thread(std::move(meanwhile)))
{
    // Kept off this thread's core, which goes on at once with the application object: queued
    // behind it, the font thread would start its reading late.
    Threads::moveOffThisCore(m_thread->reader);
}

WarmUp::~WarmUp()
{
    wait();
    m_thread->reader.join();
    delete m_thread;
}

void WarmUp::applicationMade(const QFont &font, std::function<void()> then)
{
    if (!m_thread->told) {
        m_thread->told = true;
        m_thread->made.set_value({font, std::move(then)});
    }
}

void WarmUp::wait()
{
    applicationMade(QFont(QString()), {});
    if (m_thread->readFuture.valid())
        m_thread->readFuture.wait();
}

bool WarmUp::ready() const
{
    return m_thread->readFuture.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace Fonts
