#pragma once
// The forked child of the engine's tests: the shared helper.
#include "TestChildProcess.h"

namespace xbase_test {
using talvex_test::ChildProcess;
}
