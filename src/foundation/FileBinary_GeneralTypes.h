#pragma once
// The shared enumerations and text routines of General that the file formats use.
#include "foundation/General_Text.h"
#include "foundation/General_Types.h"
