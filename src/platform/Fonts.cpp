#include "platform/Fonts.h"

#include <fontconfig/fontconfig.h>

namespace Fonts {

// fontconfig is safe to call from any thread: were Qt to ask before the read is done, both
// reads would run and one be kept, never a half-read configuration.
ConfigurationReader::ConfigurationReader() : m_reader([] { FcInit(); }) {}

void ConfigurationReader::wait()
{
    if (m_reader.joinable())
        m_reader.join();
}

} // namespace Fonts
