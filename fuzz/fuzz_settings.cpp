// libFuzzer target for the settings file reader: reads the input in the current
// layout and in the older one, through bytes in memory and through a device, and
// checks that both paths agree.
#include "SilentPrompter.h"
#include "app/vdrPrefs.h"
#include "platform/BinaryReader.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

namespace {
// Reads bytes as the settings file of the given layout, from memory or from a device.
bool readAs(vdrPrefs &prefs, const QByteArray &bytes, bool older, bool device)
{
    if (!device) {
        BinaryReader in(bytes);
        return older ? prefs.readV13Prefs(in) : prefs.readCurrentPrefs(in);
    }
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    BinaryReader in(&buffer, buffer.size());
    return older ? prefs.readV13Prefs(in) : prefs.readCurrentPrefs(in);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SilentPrompter::installOnce();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    for (bool older : {false, true}) {
        vdrPrefs inMemory{vdrPrefs::NoLoad{}}, fromDevice{vdrPrefs::NoLoad{}};
        const bool a = readAs(inMemory, bytes, older, false);
        const bool b = readAs(fromDevice, bytes, older, true);
        if (a != b || inMemory.prMacroSet != fromDevice.prMacroSet ||
            inMemory.prRecentFiles != fromDevice.prRecentFiles || inMemory.prBULocation != fromDevice.prBULocation)
            __builtin_trap();
    }
    return 0;
}
