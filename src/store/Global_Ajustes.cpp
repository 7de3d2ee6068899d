/*
 * Keeps the settings in global variables and converts them to and from INI text through two
 * tables, each row pairing a section and key with the address of a variable. Resetting, writing
 * and reading walk the same tables, so a setting with a row takes part in all three. The date of
 * the last changes seen has no row and is handled by hand beside the loops. Reading resets first
 * and then lays the text's values over the result.
 */
#include "store/Global_Ajustes.h"

#include "foundation/formatos/FileIni.h"

namespace talvex::Global {

// Has no table row, so resetting, saving and loading a user's settings leave it as it is.
bool Glo_VariosUsuarios = false;

bool Glo_MostrarHints = true;
int Glo_ScaleM = 100;
int Glo_ScaleD = 100;
int Glo_DiarioPresupuestosOrden = 0, Glo_DiarioPedidosOrden = 0, Glo_DiarioAlbaranesOrden = 0,
    Glo_DiarioFacturasOrden = 0;
int Glo_FichEstructuOrden = 0, Glo_FichTabJunquOrden = 0, Glo_FichPerfilesOrden = 0, Glo_FichAccesoriOrden = 0,
    Glo_FichVidriosOrden = 0, Glo_FichVidriosFamOrden = 0, Glo_FichPanelesOrden = 0, Glo_FichCajonesOrden = 0,
    Glo_FichClientesOrden = 0, Glo_FichProveedoOrden = 0, Glo_FichConceptoOrden = 0, Glo_FichOperarioOrden = 0,
    Glo_FichSubutiliOrden = 0, Glo_FichReagrupaOrden = 0, Glo_FichSeriesOrden = 0, Glo_FichAcabadosOrden = 0,
    Glo_FichFormasPaOrden = 0, Glo_FichIvasOrden = 0, Glo_FichLamasOrden = 0, Glo_FichFraileroOrden = 0,
    Glo_FichBarrotilOrden = 0, Glo_FichMaterialOrden = 0;
bool Glo_EditEstructuraConGrid = true, Glo_EditPuntosVerPrueba = false, Glo_EditPuntosVerEncuentros = false;
General::TDateTime Glo_UltimosCambiosVistos = 0;

namespace {

const QString kGeneral = QStringLiteral("GENERAL");
const QString kUltimo = QStringLiteral("ULTIMO");

// Valor points at the live global, so the loops read and write the setting itself. Clave is part
// of the stored format: after a rename, values saved under the old key would no longer be found.
struct TAjusteBool {
    const QString& Seccion;
    const char* Clave;
    bool* Valor;
};
struct TAjusteEntero {
    const QString& Seccion;
    const char* Clave;
    int* Valor;
};

// Every key VALORESDEF holds; the text is rebuilt from these alone.
const TAjusteBool kBooleanos[] = {
    {kGeneral, "Glo_MostrarHints", &Glo_MostrarHints},
    {kUltimo, "Glo_EditEstructuraConGrid", &Glo_EditEstructuraConGrid},
    {kUltimo, "Glo_EditPuntosVerPrueba", &Glo_EditPuntosVerPrueba},
    {kUltimo, "Glo_EditPuntosVerEncuentros", &Glo_EditPuntosVerEncuentros},
};

// An integer setting left out here would be neither saved nor reset, and would carry over from one
// user to the next.
const TAjusteEntero kEnteros[] = {
    {kGeneral, "Glo_ScaleM", &Glo_ScaleM},
    {kGeneral, "Glo_ScaleD", &Glo_ScaleD},
    {kUltimo, "Glo_DiarioPresupuestosOrden", &Glo_DiarioPresupuestosOrden},
    {kUltimo, "Glo_DiarioPedidosOrden", &Glo_DiarioPedidosOrden},
    {kUltimo, "Glo_DiarioAlbaranesOrden", &Glo_DiarioAlbaranesOrden},
    {kUltimo, "Glo_DiarioFacturasOrden", &Glo_DiarioFacturasOrden},
    {kUltimo, "Glo_FichEstructuOrden", &Glo_FichEstructuOrden},
    {kUltimo, "Glo_FichTabJunquOrden", &Glo_FichTabJunquOrden},
    {kUltimo, "Glo_FichPerfilesOrden", &Glo_FichPerfilesOrden},
    {kUltimo, "Glo_FichAccesoriOrden", &Glo_FichAccesoriOrden},
    {kUltimo, "Glo_FichVidriosOrden", &Glo_FichVidriosOrden},
    {kUltimo, "Glo_FichVidriosFamOrden", &Glo_FichVidriosFamOrden},
    {kUltimo, "Glo_FichPanelesOrden", &Glo_FichPanelesOrden},
    {kUltimo, "Glo_FichCajonesOrden", &Glo_FichCajonesOrden},
    {kUltimo, "Glo_FichClientesOrden", &Glo_FichClientesOrden},
    {kUltimo, "Glo_FichProveedoOrden", &Glo_FichProveedoOrden},
    {kUltimo, "Glo_FichConceptoOrden", &Glo_FichConceptoOrden},
    {kUltimo, "Glo_FichOperarioOrden", &Glo_FichOperarioOrden},
    {kUltimo, "Glo_FichSubutiliOrden", &Glo_FichSubutiliOrden},
    {kUltimo, "Glo_FichReagrupaOrden", &Glo_FichReagrupaOrden},
    {kUltimo, "Glo_FichSeriesOrden", &Glo_FichSeriesOrden},
    {kUltimo, "Glo_FichAcabadosOrden", &Glo_FichAcabadosOrden},
    {kUltimo, "Glo_FichFormasPaOrden", &Glo_FichFormasPaOrden},
    {kUltimo, "Glo_FichIvasOrden", &Glo_FichIvasOrden},
    {kUltimo, "Glo_FichLamasOrden", &Glo_FichLamasOrden},
    {kUltimo, "Glo_FichFraileroOrden", &Glo_FichFraileroOrden},
    {kUltimo, "Glo_FichBarrotilOrden", &Glo_FichBarrotilOrden},
    {kUltimo, "Glo_FichMaterialOrden", &Glo_FichMaterialOrden},
};

// The key has always been written with three trailing blanks; the store trims them.
const char* const kUltimosCambios = "Glo_UltimosCambiosVistos   ";

} // namespace

// Clears everything through the tables, then puts back the values that are not false or zero; the
// loops must run first or they would wipe those out.
void ResetAjustes(bool mostrarHints)
{
    for (const TAjusteBool& a : kBooleanos)
        *a.Valor = false;
    for (const TAjusteEntero& a : kEnteros)
        *a.Valor = 0;
    Glo_MostrarHints = mostrarHints;
    // The line editor shows its contents grid until the user hides it.
    Glo_EditEstructuraConGrid = true;
    // The integer loop has just zeroed both scales, so their starting value of 100 is restored
    // here.
    Glo_ScaleM = 100;
    Glo_ScaleD = 100;
    Glo_UltimosCambiosVistos = 0;
}

// Writes every row whatever its value, so a grid the user has hidden is stored as an explicit
// false and is not taken for a missing key on reading.
QString AjustesATexto()
{
    TFileIni ini;
    // AjustesDeTexto sets the same format before parsing; the two must change together.
    ini.SetTextFormat(ftf_Ansi8);
    for (const TAjusteBool& a : kBooleanos)
        ini.SetValue_Boolean(a.Seccion, QLatin1String(a.Clave), *a.Valor);
    for (const TAjusteEntero& a : kEnteros)
        ini.SetValue_Integer(a.Seccion, QLatin1String(a.Clave), *a.Valor);
    ini.SetValue_Date(kUltimo, QLatin1String(kUltimosCambios), Glo_UltimosCambiosVistos);
    return ini.AsUnicodeString();
}

void AjustesDeTexto(const QString& texto)
{
    // A missing key is off, hints among them: the user turns them on.
    ResetAjustes(false);
    TFileIni ini;
    ini.SetTextFormat(ftf_Ansi8);
    ini.SetAsUnicodeString(texto);
    // The existence test lets an absent key keep its reset value: without a stored key
    // Glo_EditEstructuraConGrid stays true, while a stored false turns it off.
    for (const TAjusteBool& a : kBooleanos)
        if (ini.ExistsItem(a.Seccion, QLatin1String(a.Clave)))
            *a.Valor = ini.GetValue_Boolean(a.Seccion, QLatin1String(a.Clave));
    for (const TAjusteEntero& a : kEnteros)
        *a.Valor = ini.GetValue_Integer(a.Seccion, QLatin1String(a.Clave));
    Glo_UltimosCambiosVistos = ini.GetValue_Date(kUltimo, QLatin1String(kUltimosCambios));
}

} // namespace talvex::Global
