/*
 * Hands the command line to runVendrel and returns its result as the exit code.
 */
#include "shell/Launcher.h"

int main(int argc, char **argv)
{
    return runVendrel(argc, argv);
}
