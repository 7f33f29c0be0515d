/* Preloaded into a test: notes the mode each file is made with inside the folder that
   VENDREL_CREATION_FOLDER names, as the system gives it the moment the file exists
   (the mode asked for less the process's umask), before any later change of its mode.
   One line a file, "<mode in octal> <path>", is added to the file VENDREL_CREATION_LOG
   names. The test sets both while it runs; without them nothing is noted. */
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

static void note(const char *path, int flags, unsigned mode)
{
    const char *folder = getenv("VENDREL_CREATION_FOLDER");
    const char *log = getenv("VENDREL_CREATION_LOG");
    if (!folder || !log || !path || !makesAFile(flags))
        return;
    const size_t n = strlen(folder);
    if (strncmp(path, folder, n) != 0 || (path[n] != '/' && path[n] != '\0'))
        return;
    FILE *out = fopen(log, "a");
    if (!out)
        return;
    fprintf(out, "%04o %s\n", mode & ~umaskNow() & 07777, path);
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
    note(path, flags, mode);
    int (*real)(const char *, int, ...) = (int (*)(const char *, int, ...))dlsym(RTLD_NEXT, "open");
    return real(path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    MODE_ARGUMENT(flags)
    note(path, flags, mode);
    int (*real)(const char *, int, ...) = (int (*)(const char *, int, ...))dlsym(RTLD_NEXT, "open64");
    return real(path, flags, mode);
}

int openat(int dir, const char *path, int flags, ...)
{
    MODE_ARGUMENT(flags)
    note(path, flags, mode);
    int (*real)(int, const char *, int, ...) = (int (*)(int, const char *, int, ...))dlsym(RTLD_NEXT, "openat");
    return real(dir, path, flags, mode);
}

int openat64(int dir, const char *path, int flags, ...)
{
    MODE_ARGUMENT(flags)
    note(path, flags, mode);
    int (*real)(int, const char *, int, ...) = (int (*)(int, const char *, int, ...))dlsym(RTLD_NEXT, "openat64");
    return real(dir, path, flags, mode);
}
