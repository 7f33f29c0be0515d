/* Opens the thread-local library (argv[1]) and has this thread's block of it allocated
   at offset 16 of a page, the place clang 14's leak check misread; then ends, and the
   leak check runs at exit. With "leak" (argv[2]) it also loses a block, which the check
   must report. Prints the block's offset in its page. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void *kept[1024];
static void *volatile lost;

int main(int argc, char **argv)
{
    if (argc < 2)
        return 3;
    void *library = dlopen(argv[1], RTLD_NOW);
    if (!library)
        return 3;
    char *(*value)(void) = (char *(*)(void))dlsym(library, "threadLocalValue");
    if (!value)
        return 3;
    /* Blocks of the thread-local block's size come one after another from the
       allocator: the next one after a block at 0xff0 is at 0x010 of the next page. */
    for (int n = 0; n < 1024; ++n) {
        kept[n] = malloc(16);
        if (((uintptr_t)kept[n] & 0xfff) == 0xff0)
            break;
    }
    const uintptr_t offset = (uintptr_t)value() & 0xfff;
    printf("%#lx\n", (unsigned long)offset);
    fflush(stdout); /* the check may end the process before stdio would */
    if (argc > 2 && strcmp(argv[2], "leak") == 0) {
        lost = malloc(24);
        lost = NULL;
    }
    return 0;
}
