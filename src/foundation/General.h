#pragma once
// The common routines of the program. Include a single General_*.h where
// only one concern is needed.
#include "foundation/General_Abort.h"
#include "foundation/General_Aliases.h"
#include "foundation/General_Arrays.h"
#include "foundation/General_Compare.h"
#include "foundation/General_Dates.h"
#include "foundation/General_Files.h"
#include "foundation/General_Filters.h"
#include "foundation/General_NumberText.h"
#include "foundation/General_Numbers.h"
#include "foundation/General_Paths.h"
#include "foundation/General_System.h"
#include "foundation/General_Text.h"
#include "foundation/General_Types.h"
