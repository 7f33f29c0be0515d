#include "platform/LargeArrays.h"

#include <sys/mman.h>

#include <cstdint>

namespace LargeArrays {

void preferLargePages(void *data, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t kLarge = uintptr_t(2) << 20;
    const auto start = reinterpret_cast<uintptr_t>(data);
    // Only whole large pages inside the block can be large; below that nothing is asked.
    const uintptr_t from = (start + kLarge - 1) & ~(kLarge - 1);
    const uintptr_t to = (start + bytes) & ~(kLarge - 1);
    if (to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE); // a hint: its failure changes nothing
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace LargeArrays
