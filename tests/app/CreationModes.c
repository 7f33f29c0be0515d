/* Preloaded into a test: notes the mode each file and folder is made with inside the
   folders that VENDREL_CREATION_FOLDER names (separated by ':'), as the system gives it
   the moment it exists (the mode asked for less the process's umask), before any later
   change of its mode. One line each, "<mode in octal> <path>" (a folder's path ending
   in '/'), is added to the file VENDREL_CREATION_LOG names. The test sets both while it runs; without them nothing
   is noted. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

/* The process's umask, read where reading it changes nothing for other threads. */
static unsigned umaskNow(void)
{
    unsigned mask = 022;
    FILE *status = fopen("/proc/self/status", "r");
    if (!status)
        return mask;
    char line[256];
    while (fgets(line, sizeof line, status))
        if (sscanf(line, "Umask: %o", &mask) == 1)
            break;
    fclose(status);
    return mask;
}

static int makesAFile(int flags)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
}

/* True when path is one of the folders, or inside one. */
static int inFolders(const char *path, const char *folders)
{
    while (*folders) {
        const char *end = strchr(folders, ':');
        const size_t n = end ? (size_t)(end - folders) : strlen(folders);
        if (n && strncmp(path, folders, n) == 0 && (path[n] == '/' || path[n] == '\0'))
            return 1;
        if (!end)
            break;
        folders = end + 1;
    }
    return 0;
}

static void note(const char *path, int makes, unsigned mode, const char *end)
{
    const char *folders = getenv("VENDREL_CREATION_FOLDER");
    const char *log = getenv("VENDREL_CREATION_LOG");
    if (!folders || !log || !path || !makes || !inFolders(path, folders))
        return;
    FILE *out = fopen(log, "a");
    if (!out)
        return;
    fprintf(out, "%04o %s%s\n", mode & ~umaskNow() & 07777, path, end);
    fclose(out);
}

#define MODE_ARGUMENT(flags)                                                                                           \
    unsigned mode = 0;                                                                                                 \
    if (makesAFile(flags)) {                                                                                           \
        va_list args;                                                                                                  \
        va_start(args, flags);                                                                                         \
        mode = va_arg(args, unsigned);                                                                                 \
        va_end(args);                                                                                                  \
    }

int open(const char *path, int flags, ...)
{
    MODE_ARGUMENT(flags)
    note(path, makesAFile(flags), mode, "");
    int (*real)(const char *, int, ...) = (int (*)(const char *, int, ...))dlsym(RTLD_NEXT, "open");
    return real(path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    MODE_ARGUMENT(flags)
    note(path, makesAFile(flags), mode, "");
    int (*real)(const char *, int, ...) = (int (*)(const char *, int, ...))dlsym(RTLD_NEXT, "open64");
    return real(path, flags, mode);
}

int openat(int dir, const char *path, int flags, ...)
{
    MODE_ARGUMENT(flags)
    note(path, makesAFile(flags), mode, "");
    int (*real)(int, const char *, int, ...) = (int (*)(int, const char *, int, ...))dlsym(RTLD_NEXT, "openat");
    return real(dir, path, flags, mode);
}

int openat64(int dir, const char *path, int flags, ...)
{
    MODE_ARGUMENT(flags)
    note(path, makesAFile(flags), mode, "");
    int (*real)(int, const char *, int, ...) = (int (*)(int, const char *, int, ...))dlsym(RTLD_NEXT, "openat64");
    return real(dir, path, flags, mode);
}

int mkdir(const char *path, mode_t mode)
{
    note(path, 1, mode, "/");
    int (*real)(const char *, mode_t) = (int (*)(const char *, mode_t))dlsym(RTLD_NEXT, "mkdir");
    return real(path, mode);
}

int mkdirat(int dir, const char *path, mode_t mode)
{
    note(path, 1, mode, "/");
    int (*real)(int, const char *, mode_t) = (int (*)(int, const char *, mode_t))dlsym(RTLD_NEXT, "mkdirat");
    return real(dir, path, mode);
}
