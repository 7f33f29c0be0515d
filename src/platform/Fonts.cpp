#include "platform/Fonts.h"

#include <fontconfig/fontconfig.h>

#include <thread>

namespace Fonts {

struct WarmUp::Thread
{
    // fontconfig is safe to call from any thread: were Qt to ask first, both reads
    // would run and one be kept, never a half-read configuration.
    std::thread reader{[] { FcInit(); }};
};

WarmUp::WarmUp() : m_thread(new Thread) {}

WarmUp::~WarmUp()
{
    wait();
    delete m_thread;
}

void WarmUp::wait()
{
    if (m_thread->reader.joinable())
        m_thread->reader.join();
}

} // namespace Fonts
