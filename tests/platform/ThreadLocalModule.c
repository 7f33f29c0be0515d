/* A library opened after start that holds thread-local data, as the program's plugins
   and modules do: each thread that uses it gets a block of its own, allocated by glibc
   on the heap. */
static __thread char value[16];

char *threadLocalValue(void)
{
    return value;
}
