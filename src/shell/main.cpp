// The talvex executable.
#include "shell/Shell_Programa.h"

int main(int argc, char** argv)
{
    return Shell::Programa(argc, argv);
}
