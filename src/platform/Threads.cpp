/*
 * Narrows a thread's affinity to the cores the caller may use, minus the one it is running on.
 */
#include "platform/Threads.h"

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

namespace Threads {

void moveOffThisCore(std::thread &thread)
{
#ifdef __linux__
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const int here = sched_getcpu();
    if (here < 0 || sched_getaffinity(0, sizeof cores, &cores) != 0)
        return;
    CPU_CLR(here, &cores);
    // If the caller may use only core 3, the set is now empty and the affinity stays.
    if (CPU_COUNT(&cores) > 0)
        pthread_setaffinity_np(thread.native_handle(), sizeof cores, &cores); // a hint: its failure changes nothing
#else
    (void)thread;
#endif
}

} // namespace Threads
