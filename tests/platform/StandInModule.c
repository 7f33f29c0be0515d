/* A module that is not the program's, put where a program must never look for one, or
   named as a module of another version. Opened at all, its constructor leaves a marker
   file beside it (its own path with ".loaded" added): its code ran. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>

__attribute__((constructor)) static void markLoaded(void)
{
    Dl_info info;
    if (!dladdr((void *)&markLoaded, &info) || !info.dli_fname)
        return;
    char path[4096];
    snprintf(path, sizeof path, "%s.loaded", info.dli_fname);
    FILE *marker = fopen(path, "w");
    if (marker)
        fclose(marker);
}
