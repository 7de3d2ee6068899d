#include "demo/Demo.h"
namespace talvex::Demo {
void LlenaEstructuras(TData&) {}
}
