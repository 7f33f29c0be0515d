#include "platform/Fonts.h"

#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

#include <future>
#include <thread>

namespace Fonts {

struct WarmUp::Thread
{
    // True once the application is made, false when it is gone without a window.
    std::promise<bool> application;
    bool told = false;
    // fontconfig and Qt's font database are safe to use from any thread: were Qt to
    // ask first, both reads would run and one be kept, never a half-read list.
    std::thread reader{[ready = application.get_future()]() mutable {
        FcInit();
        if (ready.get())
            QFontDatabase::families();
    }};

    void tell(bool made)
    {
        if (!told)
            application.set_value(made);
        told = true;
    }
};

WarmUp::WarmUp() : m_thread(new Thread) {}

WarmUp::~WarmUp()
{
    m_thread->tell(false);
    wait();
    delete m_thread;
}

void WarmUp::applicationReady()
{
    m_thread->tell(true);
}

void WarmUp::wait()
{
    if (m_thread->reader.joinable())
        m_thread->reader.join();
}

} // namespace Fonts
