/* Preloaded into a test: the data folder on a file system that keeps no locks, as
   some network mounts of a home folder, where every flock on its lock file fails.
   Locks elsewhere (the runtime folder) work as ever, unless VENDREL_NO_LOCKS_AT_ALL
   is set: then no flock succeeds anywhere. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

int flock(int fd, int operation)
{
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    static const char name[] = "/vendrel.lock";
    if (getenv("VENDREL_NO_LOCKS_AT_ALL") ||
        (n >= (ssize_t)(sizeof name - 1) && memcmp(path + n - (sizeof name - 1), name, sizeof name - 1) == 0)) {
        errno = ENOLCK;
        return -1;
    }
    int (*real)(int, int) = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
    return real(fd, operation);
}
