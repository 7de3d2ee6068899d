#pragma once
// The guard of the structure display's walks down the element tree: the walk
// trusts no tree, so a child out of range, a free slot, a slot met a second
// time (a loop) or a depth beyond the slot count ends that branch.
#include "structure_display/EstructuraADisplay.h"

#include <vector>

namespace talvex {

class TEstructuraADisplay::Paso {
public:
    explicit Paso(const TEstructura& Est);
    // True the first time slot E is entered at depth Nivel within the bounds.
    bool Entra(int E, int Nivel);

private:
    std::vector<char> FVisto;
    int FLimite;
};

} // namespace talvex
