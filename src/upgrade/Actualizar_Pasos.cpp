// The step table of the data upgrade: one row per conversion step, in the
// order they run.  A step of a later build is one more row here.
#include "upgrade/Actualizar.h"

namespace talvex::Actualizar {

const std::vector<TPaso>& Pasos()
{
    auto s = [](const char* t) { return QString::fromUtf8(t); };
    static const std::vector<TPaso> pasos = {
        {s("configuracion"), s("2.76"), s("» REFORMATEANDO CONFIGURACION"), {s("CONFIGUR"), s("TALVEX.INI")}, {}},
        {s("usuarios"), s("3.07"), s("» REFORMATEANDO USUARIOS"), {s("USUARIOS")}, {}},
        {s("operarios"), s("2.76"), s("» REFORMATEANDO OPERARIOS"), {s("OPERARIO")}, {}},
        {s("conceptos"), s("2.49"), s("» REFORMATEANDO CONCEPTOS"), {s("CONCEPTO")}, {}},
        {s("proveedores"), s("2.76"), s("» REFORMATEANDO PROVEEDORES"), {s("PROVEEDO")}, {}},
        {s("clientes"), s("2.76"), s("» REFORMATEANDO CLIENTES"), {s("CLIENTES")}, {}},
        {s("materiales"), s("2.49"), s("» REFORMATEANDO MATERIALES LIBRES"), {s("MATELIBR"), s("MATELIB2")}, {}},
        {s("vidrios"), s("3.07"), s("» REFORMATEANDO VIDRIOS"), {s("VIDRIOS")}, {}},
        {s("familias"), s("3.16"), s("» REFORMATEANDO FAMILIAS DE VIDRIOS"), {s("VIDRIOSFAM")}, {}},
        {s("accesorios"), s("3.07"), s("» REFORMATEANDO ACCESORIOS"), {s("ACCESORI")}, {}},
        {s("previo"), s("2.76"), s("» REFORMATEANDO ESTRUCTURAS Y PRESUPUESTOS (PREVIO)"), {}, {}},
        {s("estructuras"), s("3.07"), s("» REFORMATEANDO ESTRUCTURAS"), {s("ESTRUCTU")}, {}},
        {s("presupuestos"), s("3.07"), s("» REFORMATEANDO PRESUPUESTOS"), {s("PRESUPUE"), s("PRESUPU1")}, {}},
        {s("pedidos"), s("3.07"), s("» REFORMATEANDO PEDIDOS"), {s("PEDIDOS"), s("PEDIDOS1")}, {}},
        {s("albaranes"), s("3.07"), s("» REFORMATEANDO ALBARANES"), {s("ALBARANE"), s("ALBARAN1")}, {}},
        {s("facturas"), s("3.07"), s("» REFORMATEANDO FACTURAS"), {s("FACTURAS"), s("FACTURA1")}, {}},
    };
    return pasos;
}

} // namespace talvex::Actualizar
