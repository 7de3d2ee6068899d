#pragma once
// The eight rotations and reflections of a placed DWG drawing, stored as one
// byte. Declared here so that the profile model can name a profile's turn as
// a rotation; the drawing layer applies them.
#include <cstdint>

namespace talvex {

enum TDwgRotation : std::int8_t {
    drNormal, drNormal90, drNormal180, drNormal270, drInvert, drInvert90, drInvert180, drInvert270
};

} // namespace talvex
