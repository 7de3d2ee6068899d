#pragma once
// The common routines of the program. Include a single General_*.h where
// only one concern is needed.
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Aliases.h"
#include "foundation/general/General_Arrays.h"
#include "foundation/general/General_Compare.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_Files.h"
#include "foundation/general/General_Filters.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/General_Paths.h"
#include "foundation/general/General_System.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Types.h"
