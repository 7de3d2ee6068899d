#pragma once
// Small vocabulary shared by the program's controls.

namespace talvex {

// Where a control sits in its parent, as the forms lay their bars and buttons out.
enum TAlign : unsigned char { alNone, alTop, alBottom, alLeft, alRight, alClient };

enum TLeftRight : unsigned char { taLeftJustify, taRightJustify };

} // namespace talvex
