/*
 * Holds the lifecycle of a structure: reset to a new one, change of options, and discarding of
 * results that no longer hold. An option setter ignores an unchanged value, stores a new one, then
 * either refreshes the contents that depend on it or clears results directly. Results go at two
 * depths: ClearCalcs drops the measures, cut lists and costs together, while ClearCalcsPresup
 * drops only the costs. ClearAll leaves no modules at all, so the constructor and Clear follow it
 * with SetModulos to get a usable element tree.
 */
#include "structure/Estructura.h"

#include "foundation/general/General_Text.h"

namespace talvex {

using namespace Datos;

// Read each time options are restored, so a later change here reaches new or reset structures but
// not those already built.
TEstructuraValoresDefecto ValoresDefectoEstructura;

TEstructura::TEstructura()
{
    ClearAll(true);
    // With one module there are Count - 1 = 0 divisors, so the empty divisor list is long enough.
    SetModulos(1, {}, false, false, true, false, true, {TEstructuraModulo{1000, 1000, 0, QString()}});
}

// Only the glass code and the options from beads to micro-ventilation come from the program-wide
// defaults; the rest take fixed values. The opening gap and the series count as options here, so
// ClearAll(false) keeps them.
void TEstructura::restauraOpciones()
{
    const TEstructuraValoresDefecto& d = ValoresDefectoEstructura;
    FSepVano = 0;
    FSerie.clear();
    FVidrio = d.Vidrio;
    FVidrioCantos = devcNormales;
    FVidrioIntercalario = false;
    FVidrioInc = FPanelInc = 0;
    FJunquillos = d.Junquillos;
    FSellado = d.Sellado;
    FJuntaCentral = d.JuntaCentral;
    FTipoCierre = d.TipoCierre;
    FCanal16 = d.Canal16;
    FCalidad = d.Calidad;
    FMicroventilacion = d.Microventilacion;
    FMetrosSelladoExtQue = FMetrosRecercadoQue = dmolTodos;
}

void TEstructura::ClearAll(bool RestaurarOpciones)
{
    if (RestaurarOpciones)
        restauraOpciones();
    FAncho = FAlto = 1000;
    // Replacing the whole record also sets CalcOk and CalcPresupOk to false.
    FCalc = TEstructuraCalculados();
    FElementoPrimero = -1;
    FModulosCount = 0;
    FModulosDivisoresHay.clear();
    FModulos.clear();
    // The box flag is left to SetModulos, which sets it.
    FModulosTapajuntasHay = false;
    FModulosTapajuntasAbajo = true;
    FModulosPrecercoHay = false;
    FModulosPrecercoAbajo = true;
    FElementos.Clear();
    FCotas.Clear();
    FPerfiles1.Clear();
    FPerfiles2.Clear();
    FAccesorios.Clear();
    FPaneles.Clear();
    FCajones.Clear();
    FDesPerfiles.Clear();
    FDesAccesorios.Clear();
    FDesPaneles.Clear();
    FDesCajones.Clear();
}

void TEstructura::Clear()
{
    // ClearAll does not touch the undo snapshot, so it has to be dropped here.
    FBackup.clear();
    ClearAll(true);
    SetModulos(1, {}, false, false, true, false, true, {TEstructuraModulo{1000, 1000, 0, QString()}});
}

// Keeps the design contents and zeroes only their calculated fields. The cost totals live in FCalc
// too, so no separate ClearCalcsPresup is needed.
void TEstructura::ClearCalcs()
{
    FCalc = TEstructuraCalculados();
    for (TEstructuraPerfil1& p : FPerfiles1.Lista()) {
        p.CalcInfI = p.CalcInfC = p.CalcInfD = 0;
        p.CalcMedMedida = 0;
    }
    for (TEstructuraPerfil2& p : FPerfiles2.Lista()) {
        p.CalcInfC = 0;
        p.CalcMedMedida = 0;
    }
    for (TEstructuraAccesorio& a : FAccesorios.Lista())
        a.CalcMedUnidades = 0;
    for (TEstructuraPanel& p : FPaneles.Lista())
        p.ClearCalcs();
    for (TEstructuraCajon& c : FCajones.Lista())
        c.ClearCalcs();
    FDesPerfiles.Clear();
    FDesAccesorios.Clear();
    FDesPaneles.Clear();
    FDesCajones.Clear();
}

// CalcOk, the metres and the cut-list lines stay, so the structure can be priced again without a
// new calculation.
void TEstructura::ClearCalcsPresup()
{
    FCalc.CalcPresupOk = false;
    FCalc.PresupCostePrP = FCalc.PresupCostePrA = FCalc.PresupCostePer = FCalc.PresupCosteAcc = 0;
    FCalc.PresupCosteMic = FCalc.PresupCosteVid = FCalc.PresupCostePan = FCalc.PresupCosteCaj = 0;
    FDesPerfiles.ClearPresup();
    FDesAccesorios.ClearPresup();
    FDesPaneles.ClearPresup();
    FDesCajones.ClearPresup();
    FDesPerfiles.SetPresupOk(false);
    FDesAccesorios.SetPresupOk(false);
    FDesPaneles.SetPresupOk(false);
    FDesCajones.SetPresupOk(false);
}

// ---- Option setters: a change refreshes what depends on it ----

void TEstructura::SetVidrio(const QString& Val)
{
    if (Val == FVidrio)
        return;
    // Stored before the refresh, because ActualizaVidrios copies FVidrio into the panels.
    FVidrio = Val;
    ActualizaVidrios();
    ActualizaJunquillos();
}

void TEstructura::SetVidrioCantos(TDatosEstructura_VidrioCantos Val)
{
    if (Val == FVidrioCantos)
        return;
    FVidrioCantos = Val;
    ClearCalcsPresup();
}

void TEstructura::SetVidrioIntercalario(bool Val)
{
    if (Val == FVidrioIntercalario)
        return;
    FVidrioIntercalario = Val;
    ClearCalcsPresup();
}

void TEstructura::SetVidrioInc(int Val)
{
    if (Val == FVidrioInc)
        return;
    FVidrioInc = Val;
    ClearCalcs();
}

void TEstructura::SetPanelInc(int Val)
{
    if (Val == FPanelInc)
        return;
    FPanelInc = Val;
    ClearCalcs();
}

void TEstructura::SetJunquillos(TDatosEstructura_Junquillos Val)
{
    if (Val == FJunquillos)
        return;
    FJunquillos = Val;
    ActualizaJunquillos();
}

void TEstructura::SetSellado(TDatosEstructura_Sellado Val)
{
    if (Val == FSellado)
        return;
    FSellado = Val;
    ActualizaJunquillos();
    ActualizaAccesorios();
}

void TEstructura::SetJuntaCentral(TDatosEstructura_JuntaCentral Val)
{
    if (Val == FJuntaCentral)
        return;
    FJuntaCentral = Val;
    ActualizaAccesorios();
}

void TEstructura::SetTipoCierre(TDatosEstructura_Cerradura Val)
{
    if (Val == FTipoCierre)
        return;
    FTipoCierre = Val;
    ActualizaPerfiles2YAccesorios();
}

void TEstructura::SetCanal16(TDatosEstructura_Canal16 Val)
{
    if (Val == FCanal16)
        return;
    FCanal16 = Val;
    ActualizaAccesorios();
}

void TEstructura::SetCalidad(TDatosEstructura_Calidad Val)
{
    if (Val == FCalidad)
        return;
    FCalidad = Val;
    ActualizaPerfiles2YAccesorios();
}

void TEstructura::SetMicroventilacion(bool Val)
{
    if (Val == FMicroventilacion)
        return;
    FMicroventilacion = Val;
    ActualizaPerfiles2YAccesorios();
}

void TEstructura::SetMetrosSelladoExtQue(TDatosManoObra_Lados Val)
{
    if (Val == FMetrosSelladoExtQue)
        return;
    FMetrosSelladoExtQue = Val;
    // The metres are kept in FCalc, so a new choice of sides discards the whole calculation.
    ClearCalcs();
}

void TEstructura::SetMetrosRecercadoQue(TDatosManoObra_Lados Val)
{
    if (Val == FMetrosRecercadoQue)
        return;
    FMetrosRecercadoQue = Val;
    ClearCalcs();
}

// ---- Refreshes ----

void TEstructura::ActualizaVidrios()
{
    // Done before the blank test, so clearing the glass code also discards the calculation, though
    // the panels keep their codes.
    ClearCalcs();
    if (General::Str_IsBlank(FVidrio))
        return;
    for (TEstructuraPanel& p : FPaneles.Lista()) {
        const TEstructuraElemento* el = FElementos.EnUso(p.E);
        if (!el || (el->Tipo != deetVidrio && el->Tipo != deetVidrioFrailero))
            continue;
        // The element and its panel must both be of a glass kind, and a panel marked Manual keeps
        // its own code.
        if ((p.PanelTipo == deptVidrio || p.PanelTipo == deptVidrioFrailero) && !p.Manual)
            p.Codigo = FVidrio;
    }
}


// ---- Module access ----

bool TEstructura::ModulosDivisoresHay(int Ind) const
{
    // Divisors stand between modules: with 3 modules only 0 and 1 are valid, and with 0 or 1
    // modules none is.
    return Ind >= 0 && Ind < FModulosCount - 1 && Ind < int(FModulosDivisoresHay.size()) &&
           FModulosDivisoresHay[size_t(Ind)];
}

const TEstructuraModulo* TEstructura::Modulos(int Ind) const
{
    // The pointer refers into FModulos, so it must not be kept across a change of modules or a
    // ClearAll.
    return Ind >= 0 && Ind < int(FModulos.size()) ? &FModulos[size_t(Ind)] : nullptr;
}

// ---- Element tree helpers ----

void TEstructura::ElementoContenidosSuprime(int E)
{
    // Element E itself and its children stay in the tree, and ClearCalcs is not called here.
    FCotas.SuprimeVarios(E);
    FPerfiles1.SuprimeVarios(E);
    FPerfiles2.SuprimeVarios(E);
    FAccesorios.SuprimeVarios(E);
    FPaneles.SuprimeVarios(E);
    FCajones.SuprimeVarios(E);
}

} // namespace talvex
