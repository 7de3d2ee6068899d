#include "demo/Demo.h"
namespace talvex::Demo {
void LlenaCatalogo(TData&) {}
}
