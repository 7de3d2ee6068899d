#include "demo/Demo.h"
namespace talvex::Demo {
void LlenaMaestros(TData&) {}
}
