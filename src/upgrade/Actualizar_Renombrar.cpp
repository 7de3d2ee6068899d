/*
 * Brings the codes and old text values of a stored structure up to date, working from row tables
 * that the caller passes or from the built-in ones. The renamings change the structure's own lists
 * in place, compare codes with their outer blanks trimmed, and report whether they set something.
 * Accessory ranges rely on the renaming done earlier in the same call. The two converters at the
 * end touch no structure and only turn a text value into a number.
 */
#include "upgrade/Actualizar_Renombrar.h"

#include "foundation/enums/Enums_Structure.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "structure/Estructura.h"

namespace talvex::Utilidad_Actualizar {

const std::vector<TCodigoLama>& CodigosLamas()
{
    static const std::vector<TCodigoLama> t;
    return t;
}

const std::vector<TCodigoAccesorio>& CodigosAccesorios()
{
    static const std::vector<TCodigoAccesorio> t;
    return t;
}

const std::vector<TRangoAccesorio>& RangosAccesorios()
{
    static const std::vector<TRangoAccesorio> t;
    return t;
}

namespace {

bool igual(const QString& a, const QString& b)
{
    return General::Str_Trim(a) == General::Str_Trim(b);
}

// The result points into tabla, so it holds only while that vector lives unchanged. An unmarked
// row is passed over, so a later marked row with the same old code can still match.
const TCodigoAccesorio* filaAccesorio(const std::vector<TCodigoAccesorio>& tabla, const QString& codigo)
{
    for (const TCodigoAccesorio& f : tabla)
        if (igual(f.Viejo, codigo) && !General::Str_Trim(f.Marca).isEmpty())
            return &f;
    return nullptr;
}

} // namespace

bool RenombrarCodigosLamas(TEstructura& Estructura, const std::vector<TCodigoLama>& Tabla)
{
    bool hecho = false;
    for (TEstructuraPanel& p : Estructura.Paneles().Lista()) {
        if (p.PanelTipo != Datos::deptLamas)
            continue;
        // The break allows one step per fill: with rows A to B and B to C, a fill A ends as B. A
        // second call on the same structure would take it on to C.
        for (const TCodigoLama& f : Tabla)
            if (igual(f.Viejo, p.Codigo)) {
                p.Codigo = f.Nuevo;
                hecho = true;
                break;
            }
    }
    return hecho;
}

bool RenombrarCodigosAccesorios(TEstructura& Estructura, bool Aplicar, const std::vector<TCodigoAccesorio>& Codigos,
                                const std::vector<TRangoAccesorio>& Rangos)
{
    if (!Aplicar)
        return false;
    bool hecho = false;
    for (TEstructuraAccesorio& a : Estructura.Accesorios().Lista())
        if (const TCodigoAccesorio* f = filaAccesorio(Codigos, a.Codigo)) {
            a.Codigo = f->Nuevo;
            hecho = true;
        }
    // The cut list is kept in code order: renamed lines are put back in place.
    TEstructuraDesAccesorios& des = Estructura.DesAccesorios();
    bool desCambiado = false;
    // This is a copy because Clear empties the list it came from. The list is rebuilt only when a
    // line matched, and otherwise stays untouched.
    std::vector<TEstructuraDesAccesorio> lineas = des.Lista();
    for (TEstructuraDesAccesorio& l : lineas)
        if (const TCodigoAccesorio* f = filaAccesorio(Codigos, l.Codigo)) {
            l.Codigo = f->Nuevo;
            desCambiado = true;
        }
    if (desCambiado) {
        des.Clear();
        for (const TEstructuraDesAccesorio& l : lineas)
            des.Add(l, false);
        hecho = true;
    }
    for (TEstructuraAccesorio& a : Estructura.Accesorios().Lista()) {
        // One positive bound is enough to count as a range: 0 to 1200 goes on, 0 to 0 is left
        // alone.
        if (a.MedidaDe <= 0 && a.MedidaA <= 0)
            continue;
        // Rows are looked up by the code as already renamed above, so this loop must stay after
        // the renaming.
        for (const TRangoAccesorio& r : Rangos) {
            if (!igual(r.Codigo, a.Codigo))
                continue;
            const int de = General::Str_ToInt(r.MedidaDe);
            const int hasta = General::Str_ToInt(r.MedidaA);
            if (de != a.MedidaDe || hasta != a.MedidaA) {
                a.MedidaDe = de;
                a.MedidaA = hasta;
                hecho = true;
            }
            break;
        }
    }
    return hecho;
}

int JunquillosDeTipoJun(const QString& TipoJun, bool Desde246)
{
    const QString t = General::Str_TrimRight(TipoJun);
    int valor = 1;
    // Blank text, longer text and characters outside the band's set keep 1. With Desde246, digits
    // 0 to 7 give 1 to 8. Without it, 0 to 2 give 1 to 3 and 3 to 6 give 5 to 8, skipping 4: "3"
    // becomes 4 in the newer band and 3 + 1 + 1 = 5 in the older.
    if (t.size() == 1) {
        const QChar c = t[0];
        const int digito = c.digitValue();
        if (Desde246 && QStringLiteral("01234567").contains(c))
            valor = digito + 1;
        else if (!Desde246 && QStringLiteral("0123456").contains(c))
            valor = digito + 1 + (QStringLiteral("3456").contains(c) ? 1 : 0);
    }
    return int(Datos::DatosEstructura_Junquillos_DeInteger(valor));
}

int SelladoDeUsaGoma(const QString& UsaGoma)
{
    // Case counts: "g" gives 2, as blank text does.
    return General::Str_Trim(UsaGoma) == QLatin1String("G") ? 1 : 2;
}

} // namespace talvex::Utilidad_Actualizar
