#pragma once
// The process's resident memory, for the tests of memory given back.
#include <fstream>
#include <string>

namespace talvex_test {

// What the process holds now (VmRSS), in MB; -1 where it cannot be read.
inline double ResidenteMb()
{
    std::ifstream status("/proc/self/status");
    std::string palabra;
    while (status >> palabra)
        if (palabra == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024;
        }
    return -1;
}

} // namespace talvex_test
