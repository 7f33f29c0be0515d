// libFuzzer target for the essay file reader: reads the input as an essay file and,
// when it is one, checks that writing it back in its own layout reads the same again.
#include "model/EssayFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<EssayFile> essay = EssayFile::fromBytes(bytes);
    if (!essay)
        return 0;
    const std::optional<EssayFile> again = EssayFile::fromBytes(essay->toBytes());
    // The names are left out: bytes that are no UTF-8 may not fit their count once mended.
    if (!again || again->version != essay->version || again->takeID != essay->takeID ||
        again->studentNumber != essay->studentNumber || again->points != essay->points ||
        again->question != essay->question || again->essay != essay->essay)
        __builtin_trap();
    (void)essay->fileName();
    return 0;
}
