// The step table of the data upgrade: one row per conversion step, in the
// order they run.  A step of a later build is one more row here.
#include "upgrade/Actualizar.h"
#include "upgrade/Actualizar_Pasos.h"

#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"

namespace talvex::Actualizar {

// Holds the ordered list of conversion steps and the small helpers the steps share to reach a
// field, store a whole number within its width and log values that did not fit. Each row pairs an
// identifier, a version, a title and the tables concerned with the function that does the work.
// Row order is run order, so a step that prepares data must stand above those that use it.
db::TField* Campo(db::TApolloTable& Tabla, const char* Nombre)
{
    return Tabla.FieldByName(QLatin1String(Nombre));
}

// Width counts characters, sign included: in a field of width 2, 99 and -5 fit, while 100 is
// stored as 0 and returns false. A width of 0 or less sets no limit. Logging is left to the
// caller.
bool PonEntero(db::TField* Campo, int Valor)
{
    const bool cabe = Campo->Width() <= 0 || QString::number(Valor).size() <= Campo->Width();
    Campo->SetAsInteger(cabe ? Valor : 0);
    return cabe;
}

// An empty list logs nothing, so callers may pass their list without testing it.
void AnotaFueraDeRango(TActualizar& A, const QString& Registro, const QStringList& Campos)
{
    if (!Campos.isEmpty())
        A.Log(QStringLiteral("        Valores fuera de rango, se toman los de por defecto: ") + Registro +
              QStringLiteral(" (") + Campos.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

// Carries no padding; callers trim the field before comparing.
QString ProveedorCatalogo()
{
    return QStringLiteral("000000001");
}

const std::vector<TPaso>& Pasos()
{
    auto s = [](const char* t) { return QString::fromUtf8(t); };
    auto diario = [](const QString& id, const QString& titulo, const QString& cabecera, const QString& lineas,
                     int n) {
        // The journals share one function and differ in n, which is captured by value because the
        // step outlives this call.
        return TPaso{id, QStringLiteral("3.07"), titulo, {cabecera, lineas},
                     [n](TActualizar& a) { Reformatear_Diario(a, n); }};
    };
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. "previo" stands before the structures and journals because it loads the profiles, and
    // its table list is empty because it converts none.
    static const std::vector<TPaso> pasos = {
        {s("configuracion"), s("2.76"), s("» REFORMATEANDO CONFIGURACION"), {s("CONFIGUR"), s("TALVEX.INI")}, Reformatear_Configuracion},
        {s("usuarios"), s("3.07"), s("» REFORMATEANDO USUARIOS"), {s("USUARIOS")}, Reformatear_Usuarios},
        {s("operarios"), s("2.76"), s("» REFORMATEANDO OPERARIOS"), {s("OPERARIO")}, Reformatear_Operarios},
        {s("conceptos"), s("2.49"), s("» REFORMATEANDO CONCEPTOS"), {s("CONCEPTO")}, Reformatear_Conceptos},
        {s("proveedores"), s("2.76"), s("» REFORMATEANDO PROVEEDORES"), {s("PROVEEDO")}, Reformatear_Proveedores},
        {s("clientes"), s("2.76"), s("» REFORMATEANDO CLIENTES"), {s("CLIENTES")}, Reformatear_Clientes},
        {s("materiales"), s("2.49"), s("» REFORMATEANDO MATERIALES LIBRES"), {s("MATELIBR"), s("MATELIB2")}, Reformatear_MaterialesLibres},
        {s("vidrios"), s("3.07"), s("» REFORMATEANDO VIDRIOS"), {s("VIDRIOS")}, Reformatear_Vidrios},
        {s("familias"), s("3.16"), s("» REFORMATEANDO FAMILIAS DE VIDRIOS"), {s("VIDRIOSFAM")}, Reformatear_FamiliasVidrios},
        {s("accesorios"), s("3.07"), s("» REFORMATEANDO ACCESORIOS"), {s("ACCESORI")}, Reformatear_Accesorios},
        {s("previo"), s("2.76"), s("» REFORMATEANDO ESTRUCTURAS Y PRESUPUESTOS (PREVIO)"), {}, Reformatear_Previo},
        {s("estructuras"), s("3.07"), s("» REFORMATEANDO ESTRUCTURAS"), {s("ESTRUCTU")}, Reformatear_Estructuras},
        diario(s("presupuestos"), s("» REFORMATEANDO PRESUPUESTOS"), s("PRESUPUE"), s("PRESUPU1"), 1),
        diario(s("pedidos"), s("» REFORMATEANDO PEDIDOS"), s("PEDIDOS"), s("PEDIDOS1"), 2),
        diario(s("albaranes"), s("» REFORMATEANDO ALBARANES"), s("ALBARANE"), s("ALBARAN1"), 3),
        diario(s("facturas"), s("» REFORMATEANDO FACTURAS"), s("FACTURAS"), s("FACTURA1"), 4),
    };
    return pasos;
}

} // namespace talvex::Actualizar
