// libFuzzer target for the sample catalogue reader: any text must end in a
// reading or an error, never both; every component must belong to an entry
// read before it, and the entries' names and descriptions must pair up.
#include "exchange/SampleCatalogue.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const SampleCatalogue cat = SampleCatalogue::read(text);
    if (!cat.error.isEmpty() && (!cat.names.isEmpty() || !cat.descs.isEmpty() || !cat.comps.isEmpty()))
        __builtin_trap();
    if (cat.names.size() != cat.descs.size())
        __builtin_trap();
    int last = 0;
    for (const xmlComponents &c : cat.comps) {
        if (c.appID < last || c.appID >= cat.names.size())
            __builtin_trap();
        last = c.appID;
    }
    // The file name of any address is one part of it: no "/" inside.
    for (const xmlComponents &c : cat.comps)
        if (SampleCatalogue::getFileName(c.url).contains(u'/'))
            __builtin_trap();
    return 0;
}
