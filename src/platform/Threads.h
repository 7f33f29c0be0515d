#pragma once

#include <thread>

namespace Threads {

// Lets a thread just made start on another core than the calling thread's, where the
// system has another. A new thread is queued on its maker's core and, with that core
// busy, waits until it is given up or until another core's idle wakes for it: here up to
// several milliseconds, all of the head start the thread was made for. Kept to the other
// cores, it starts at once. For a thread of short work only: it stays off that core.
void moveOffThisCore(std::thread &thread);

} // namespace Threads
