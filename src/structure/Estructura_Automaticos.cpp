// Automatic contents: the glazing beads of glazed openings with their inner
// gasket and corner piece, the related profiles and reducers of each side,
// and the accessories that the profiles' rules give. Items marked Manual
// stay; so does everything on a side whose bead was set by hand.
#include "structure/Estructura.h"

#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "catalogue/perfiles/Global_Perfiles.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Text.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Lookups.h"
#include "structure/Datos_Estructura.h"

namespace talvex {

using namespace Datos;
using Datos_Estructura::FormaTieneLado;

namespace {

// Kinds of filling that beads can hold in place; EspesorRelleno and ActualizaJunquillos both use
// this test, so a kind left out here gets neither a thickness nor beads.
bool automaticosEsRellenoConJunquillo(TDatosEstructura_ElementoTipo t)
{
    return t == deetVidrio || t == deetPanel || t == deetVidrioFrailero;
}

// The kinds whose sides may hold glazing beads.
bool automaticosSostieneJunquillo(TDatosEstructura_ElementoTipo t)
{
    // The middle test is a range, so it depends on the order of the enum: a kind inserted between
    // deetHojaCorredera and deetHojaPlegable would count as a bead holder too.
    return t == deetCerco || t == deetDivisor || (t >= deetHojaCorredera && t <= deetHojaPlegable) ||
           t == deetAcople;
}

// Codes are compared with outer blanks trimmed, so "AE" and "AE " are the same subutilization.
bool automaticosMismoTexto(const QString& a, const QString& b) { return General::Str_Trim(a) == General::Str_Trim(b); }

// The reducer's inner gasket (one per metre of its profile) and corner piece
// (one), as they are added; a manual accessory never matches.
bool automaticosEsJuntaReductor(const TEstructuraAccesorio& a)
{
    // These values must stay equal to the ones automaticosJuntaYEsquinero passes to Add (0 units,
    // factor 1, the rest 0, profile -1). If one side changes alone, old gaskets are no longer
    // recognised and pile up on each run.
    return !a.Manual && a.AsociadoAPerfil == -1 && a.Unidades == 0 && a.Factor == 1 && a.UnidadesMinimas == 0 &&
           a.MedidaDe == 0 && a.MedidaA == 0;
}
bool automaticosEsEsquineroReductor(const TEstructuraAccesorio& a)
{
    // The mirror case of the gasket: 1 unit and factor 0, again matching what
    // automaticosJuntaYEsquinero adds.
    return !a.Manual && a.AsociadoAPerfil == -1 && a.Unidades == 1 && a.Factor == 0 && a.UnidadesMinimas == 0 &&
           a.MedidaDe == 0 && a.MedidaA == 0;
}

// Adds the inner gasket and the corner piece of a bead row to the side's
// primary profile.
void automaticosJuntaYEsquinero(TEstructuraAccesorios& acc, int E, int Z, int S, const QString& JuntaInterna,
                                const QString& Esquinero)
{
    // Units 0 with factor 1 makes the quantity follow the length, while the corner piece below has
    // units 1 and factor 0, a fixed count. The -1 ties both to the primary profile, and the false
    // after it marks them as not manual.
    if (!JuntaInterna.isEmpty())
        acc.Add(E, Z, S, JuntaInterna, 0, 1, 0, 0, 0, -1, false, Global::Accesori_MicroVenti(JuntaInterna), true);
    if (!General::Str_IsBlank(Esquinero))
        acc.Add(E, Z, S, Esquinero, 1, 0, 0, 0, 0, -1, false, Global::Accesori_MicroVenti(Esquinero), true);
}

// Removes secondary profile N of a side with its accessories; the side's
// later profiles and the accessories associated with them move down one.
void automaticosSuprimePerfil2(TEstructuraPerfiles2& p2, TEstructuraAccesorios& acc, int E, int Z, int S, int N)
{
    // N is the profile's number within its side, not its position in the list, so it has to be
    // looked up; an absent number changes nothing.
    const int ind = p2.IndexOf(E, Z, S, N);
    if (ind < 0)
        return;
    p2.Suprime(ind);
    // Walks backwards because Suprime shifts the later items. With N = 1, accessories of profile 1
    // are removed, those of profile 2 become those of profile 1, and those of profile 0 or of the
    // primary (-1) are left alone.
    for (int i = acc.Count() - 1; i >= 0; --i) {
        TEstructuraAccesorio* a = acc.Items(i);
        if (a->E != E || a->Z != Z || a->S != S)
            continue;
        if (a->AsociadoAPerfil == N)
            acc.Suprime(i);
        else if (a->AsociadoAPerfil > N)
            --a->AsociadoAPerfil;
    }
}

// A side copied out of the profile lists, so that these can change while the sides are worked
// through. N is -1 for the primary profile, otherwise the number of a secondary one.
struct TAutomaticosLado {
    int E, Z, S, N;
};

} // namespace

// Looks up the thickness of the glass or panel filling element E. On false, Espesor is 0; true
// only says that the code was found, since Espesor is also 0 when the table has no ESPESOR field.
bool TEstructura::EspesorRelleno(int E, int& Espesor) const
{
    Espesor = 0;
    const TEstructuraElemento* relleno = FElementos.EnUso(E);
    if (!relleno || relleno->Forma != deef_Relleno || !automaticosEsRellenoConJunquillo(relleno->Tipo))
        return false;
    const TEstructuraPanel* panel = FPaneles.Items(FPaneles.IndexOf(E));
    if (!panel || General::Str_IsBlank(panel->Codigo) || !Data)
        return false;
    // Only deetPanel reads the panels table; both glass kinds share the glass table.
    db::TApolloTable* tabla = relleno->Tipo == deetPanel ? &Data->PanelesAUX : &Data->VidriosAUX;
    // A code longer than the key would be cut to it and land on the glass or
    // panel it begins with.
    const QString codigo = General::Str_Trim(panel->Codigo);
    // A successful search leaves the table on the found record, which the field read below relies
    // on. A code of 13 characters is still searched; one of 14 is refused.
    if (codigo.size() > 13 || !Global::BuscaCodigo(tabla, 13, codigo))
        return false;
    const db::TField* f = tabla->FindField(QStringLiteral("ESPESOR"));
    Espesor = f ? f->AsInteger() : 0;
    return true;
}

// ---- Glazing beads ----

void TEstructura::ActualizaJunquillos()
{
    // The whole-structure updates call ClearCalcs once here at the start; the versions for a
    // single panel or side do not call it themselves.
    ClearCalcs();
    for (int e = 0; e < FElementos.Count(); ++e) {
        const TEstructuraElemento* el = FElementos.EnUso(e);
        if (!el || !automaticosEsRellenoConJunquillo(el->Tipo))
            continue;
        const TEstructuraPanel* p = FPaneles.Items(FPaneles.IndexOf(e));
        if (!p || General::Str_IsBlank(p->Codigo) ||
            (p->PanelTipo != deptVidrio && p->PanelTipo != deptPanel && p->PanelTipo != deptVidrioFrailero))
            continue;
        ActualizaJunquillosPanel(e);
    }
}

// Works outwards from filling E over its sides 1 to 4. Where a bead lies next to the filling, it
// steps once more to the profile that holds the bead and refreshes the beads from there; where the
// filling touches another element directly, it refreshes that side's secondary profiles, which
// include the reducers.
void TEstructura::ActualizaJunquillosPanel(int E)
{
    TEstructuraEZSN v, w;
    for (int i = 1; i <= 4; ++i) {
        if (!VecinoExterior(E, 0, i, true, v))
            continue;
        const TEstructuraElemento* j = FElementos.EnUso(v.E);
        // The search restarts from the bead's own side, so w is the element beyond the bead, which
        // is what ActualizaJunquillosPerfil expects.
        if (j && j->Tipo == deetJunquillo && VecinoExterior(v.E, v.Z, v.S, false, w))
            ActualizaJunquillosPerfil(w.E, w.Z, w.S);
    }
    for (int i = 1; i <= 4; ++i) {
        if (!VecinoExterior(E, 0, i, true, v))
            continue;
        const TEstructuraElemento* j = FElementos.EnUso(v.E);
        if (j && j->Tipo != deetJunquillo)
            ActualizaPerfiles2(v.E, v.Z, v.S, false);
    }
}

// Recalculates the beads lying against side S of a holding profile. The holder's code gives the
// bead table, and the filling behind each bead gives the thickness that picks the row. Beads are
// left as they are when the side has no profile, the profile has no table or the bead style is
// dejUnknow.
void TEstructura::ActualizaJunquillosPerfil(int E, int Z, int S)
{
    const TEstructuraElemento* el = FElementos.EnUso(E);
    if (!el || Z < 0 || Z >= el->ZonasCount || !automaticosSostieneJunquillo(el->Tipo) ||
        !FormaTieneLado(el->Forma, S) || !FPerfiles1.HayAlgo(E, Z, S) || FJunquillos == dejUnknow)
        return;
    const QString tabla = Global::Perfil_TablaJunquillos(FPerfiles1.GetEtoCodigo(E, Z, S));
    if (General::Str_IsBlank(tabla))
        return;
    QString sub;
    TDatosPerfil_TipoAcabado acabado = dptaInterno;
    // Only frames, dividers and couplings pass AE on to the bead, with the external finish. A leaf
    // with subutilization AE still gets beads with the internal finish and an empty
    // subutilization.
    if (FPerfiles1.GetEtoSubutilizacion(E, Z, S) == QLatin1String("AE") &&
        (el->Tipo == deetCerco || el->Tipo == deetDivisor || el->Tipo == deetAcople)) {
        sub = QStringLiteral("AE");
        acabado = dptaExterno;
    }
    TEstructuraEZSNs vecinos;
    VecinosLado(E, Z, S, false, false, vecinos);
    // One side may have several beads along it, so each is handled by itself and a failed check
    // skips just that bead.
    for (const TEstructuraEZSN& b : vecinos) {
        const TEstructuraElemento* jq = FElementos.EnUso(b.E);
        if (!jq || jq->Tipo != deetJunquillo || jq->ZonasCount != 1)
            continue;
        // HayAlgo comes first because a bead side without a profile yet has no manual mark to
        // read; such a side goes on and gets its first bead.
        if (FPerfiles1.HayAlgo(b.E, b.Z, b.S) && FPerfiles1.GetEtoManual(b.E, b.Z, b.S))
            continue;
        TEstructuraEZSNs dentro;
        VecinosLado(b.E, b.Z, b.S, false, true, dentro);
        int espesor = 0;
        // The bead must face exactly one filling. With none there is no thickness, and with two or
        // more there would be no single one to look up.
        if (dentro.size() != 1 || !EspesorRelleno(dentro[0].E, espesor))
            continue;
        TDatosEstructura_JunquillosExt tipo = DatosEstructura_JunquillosExt_DeInteger(int(FJunquillos));
        QString j1, j2, junta, esquinero;
        if (!DatosTablasJunquillos ||
            !DatosTablasJunquillos->Get(tabla, tipo, FSellado, espesor, j1, j2, junta, esquinero))
            continue;

        // Some curved styles use the row's second code on certain sides. With
        // dejeCurvoHGrapa45VClipar45, sides 1 and 3 take j2 and the others j1; with
        // dejeCurvoIGrapa45RClipar45, side 2 takes j2 as well.
        const bool segundo = ((S == 1 || S == 3) && tipo == dejeCurvoHGrapa45VClipar45) ||
                             ((S == 1 || S == 2 || S == 3) && tipo == dejeCurvoIGrapa45RClipar45);
        const QString codigo = segundo ? j2 : j1;
        const bool impar = S == 1 || S == 3 || S == 5;
        const bool clipar90 = tipo == dejeRectoClipar90 || tipo == dejeCurvoClipar90;
        // Cuts are 45 unless the style says otherwise. With dejeRectoCliparH0V90, side 1 gets 90
        // and side 2 gets 0; dejeRectoCliparH90V0 gives the reverse, and the two clipar90 styles
        // use dpc9090 on every side.
        TDatosPerfil_Corte corte = dpc45;
        if (tipo == dejeRectoCliparH0V90)
            corte = impar ? dpc90 : dpc0;
        else if (tipo == dejeRectoCliparH90V0)
            corte = impar ? dpc0 : dpc90;
        else if (clipar90)
            corte = dpc9090;
        // An end with no adjoining side in the bead's shape has nothing to meet, so it is cut at 0
        // whatever the style.
        TDatosPerfil_Corte corteI = corte, corteD = corte;
        if (!Datos_Estructura::FormaTieneLadoAnterior(jq->Forma, b.S))
            corteI = dpc0;
        if (!Datos_Estructura::FormaTieneLadoSiguiente(jq->Forma, b.S))
            corteD = dpc0;

        FPerfiles1.Add(b.E, b.Z, b.S, codigo, dpuPriJunquillo, sub, corteI, corteD, false, false, acabado, false,
                       true);
        // Each end also sets the cut of the bead it meets, so the corner fits even if that
        // neighbour is not recalculated in this run. The dpc9090 styles leave the neighbours
        // alone.
        if (!clipar90) {
            ActualizaCortesLado(b.E, b.Z, b.S, corteI, false);
            ActualizaCortesLado(b.E, b.Z, b.S, corteD, true);
        }
        // Goes from the highest number down, so that the numbers still to be looked up do not
        // change as profiles are removed.
        for (int n = FPerfiles2.CuantosHay(b.E, b.Z, b.S) - 1; n >= 0; --n)
            FPerfiles2.Suprime(FPerfiles2.IndexOf(b.E, b.Z, b.S, n));
        for (int i = FAccesorios.Count() - 1; i >= 0; --i) {
            const TEstructuraAccesorio* a = FAccesorios.Items(i);
            if (a->E == b.E && a->Z == b.Z && a->S == b.S)
                FAccesorios.Suprime(i);
        }
        // True is needed in both calls, because they return at once for a calculated bead
        // otherwise. The gasket and corner piece must come last: ActualizaAccesorios with N = -1
        // removes the non-manual accessories of the primary profile, and would take them away
        // again.
        ActualizaPerfiles2(b.E, b.Z, b.S, true);
        ActualizaAccesorios(b.E, b.Z, b.S, -1, true);
        automaticosJuntaYEsquinero(FAccesorios, b.E, b.Z, b.S, junta, esquinero);
    }
}

// Fits the neighbouring side to a cut just given to side S. With Derecho, the right end of S meets
// the left end of the next side; without it, the left end of S meets the right end of the previous
// one. Nothing happens unless both sides exist and have a profile.
void TEstructura::ActualizaCortesLado(int E, int Z, int S, TDatosPerfil_Corte Corte, bool Derecho)
{
    const int otro = Derecho ? Datos_Estructura::LadoSiguiente(S) : Datos_Estructura::LadoAnterior(S);
    const TEstructuraElemento* el = FElementos.EnUso(E);
    if (!el || !FormaTieneLado(el->Forma, S) || !FormaTieneLado(el->Forma, otro) || !FPerfiles1.HayAlgo(E, Z, S) ||
        !FPerfiles1.HayAlgo(E, Z, otro))
        return;
    // 0 and 90 are exchanged because at a square corner one piece runs through and the other butts
    // against it: a 90 on S puts a 0 on the neighbour's meeting end.
    const TDatosPerfil_Corte c = DatosPerfil_Corte_Intercambia0y90(Corte);
    if (Derecho)
        FPerfiles1.SetEtoCorteI(E, Z, otro, c);
    else
        FPerfiles1.SetEtoCorteD(E, Z, otro, c);
}

// ---- Secondary profiles ----

void TEstructura::ActualizaPerfiles2(int E, int Z, int S, bool TambienDeJunquilloCalculado)
{
    if (FPerfiles1.EsJunquilloCalculado(E, Z, S) && !TambienDeJunquilloCalculado)
        return;
    // Manual profiles stay but may be renumbered. With automatic ones at 0 and 2 and a manual one
    // at 1, the manual one ends up as 0 and its accessories follow it.
    for (int n = FPerfiles2.CuantosHay(E, Z, S) - 1; n >= 0; --n) {
        const TEstructuraPerfil2* p = FPerfiles2.Items(FPerfiles2.IndexOf(E, Z, S, n));
        if (p && !p->Manual)
            automaticosSuprimePerfil2(FPerfiles2, FAccesorios, E, Z, S, n);
    }
    // Without a primary profile the side ends here, with its automatic secondary profiles already
    // removed.
    const TEstructuraPerfil1* pri = FPerfiles1.Items(FPerfiles1.IndexOf(E, Z, S));
    if (!pri || General::Str_IsBlank(pri->Codigo))
        return;
    const TEstructuraPerfil1 p1 = *pri; // the adds below may move it

    // Related profiles.
    if (const TDatos_Perfiles_Perfiles* reglas = Datos_Perfil::DatosPerfilesPerfiles) {
        const int primera = reglas->IndexOfFirstItem(p1.Codigo);
        const TDatos_Perfil_Perfiles_Item* r0 = reglas->Items(primera);
        // The rules of one profile stand together in the list, so the walk starts at the first and
        // stops when Perfil changes. A profile without rules gives a null r0 and the loop never
        // runs.
        for (int i = primera; r0 && i < reglas->ItemsCount() && reglas->Items(i)->Perfil == r0->Perfil; ++i) {
            const TDatos_Perfil_Perfiles_Item r = *reglas->Items(i);
            if (r.Utilizacion != p1.Utilizacion || !automaticosMismoTexto(r.Subutilizacion, p1.Subutilizacion))
                continue;
            TDatosPerfil_TipoAcabado acabado =
                Global::Perfil_UtilizacionTipoAcabado(r.PerfilAsociadoCod, r.PerfilAsociadoUti, r.PerfilAsociadoSub);
            // A related profile whose use has no known finish is added with the normal one.
            if (acabado == dptaUnknow)
                acabado = dptaNormal;
            if (!ValidoPerfilPerfil(E, Z, S, r.SiEmparejado, r.SiMecanismo, r.SiApertura, r.SiLado, r.SiTipoCierre,
                                    r.SiCalidad, r.SiCorte))
                continue;
            // The rule decides how each end's cut derives from the primary's cut at that same end,
            // so the primary's cuts must be set before this runs.
            const int ind = FPerfiles2.Add(E, Z, S, r.PerfilAsociadoCod, r.PerfilAsociadoUti, r.PerfilAsociadoSub,
                                           DatosPerfil_Corte_SegunCopiarCorte(p1.CorteI, r.CorteIzq),
                                           DatosPerfil_Corte_SegunCopiarCorte(p1.CorteD, r.CorteDer), acabado,
                                           false, true);
            ActualizaAccesorios(E, Z, S, FPerfiles2.Items(ind)->N, false);
        }
    }

    // Reducers: the bead table's reducer row for the glass held directly.
    QString tabla, sub;
    int espesor = 0;
    TDatosPerfil_TipoAcabado acabado = dptaInterno;
    const bool conTabla = !General::Str_IsBlank(Global::Perfil_TablaJunquillos(p1.Codigo));
    // The previous run's reducer gasket and corner piece go first, so that
    // repeated runs (and a glass of another thickness) leave each once.
    if (conTabla && DatosTablasJunquillos) {
        QStringList juntas, esquineros;
        const QString t = General::Str_Trim(Global::Perfil_TablaJunquillos(p1.Codigo));
        // Reducer rows of every thickness are gathered, since the thickness used in the last run
        // is not kept and the old gasket may come from another row.
        for (const auto& tj : DatosTablasJunquillos->Tablas)
            if (tj->Codigo == t)
                for (const TDatos_TablaJunquillos_Item& it : tj->Items)
                    if (it.TipoJunquillo == dejeReductor) {
                        juntas << it.JuntaInterna;
                        esquineros << it.Esquinero;
                    }
        // Both the quantities and the code must match, so a rule-given accessory with other
        // quantities stays. This runs before the glass is looked for, so a side that no longer
        // holds glass directly loses its reducer pieces too.
        for (int i = FAccesorios.Count() - 1; i >= 0; --i) {
            const TEstructuraAccesorio* a = FAccesorios.Items(i);
            if (a->E == E && a->Z == Z && a->S == S &&
                ((automaticosEsJuntaReductor(*a) && juntas.contains(a->Codigo)) ||
                 (automaticosEsEsquineroReductor(*a) && esquineros.contains(a->Codigo))))
                FAccesorios.Suprime(i);
        }
    }
    if (!conTabla || !DatosJunquilloLado(E, Z, S, tabla, espesor, sub, acabado) || !DatosTablasJunquillos)
        return;
    TDatosEstructura_JunquillosExt tipo = dejeReductor;
    QString j1, j2, junta, esquinero;
    if (!DatosTablasJunquillos->Get(tabla, tipo, FSellado, espesor, j1, j2, junta, esquinero))
        return;
    // A row may give one or two reducer profiles; an empty code means there is none. They are
    // added with both ends cut at 0.
    for (const QString& j : {j1, j2})
        if (!j.isEmpty())
            FPerfiles2.Add(E, Z, S, j, dpuSecAcople, sub, dpc0, dpc0, acabado, false, true);
    // These two hang from the primary profile (-1), not from the reducers, so removing the
    // reducers does not remove them; that is why they are searched for separately above.
    automaticosJuntaYEsquinero(FAccesorios, E, Z, S, junta, esquinero);
}

void TEstructura::ActualizaPerfiles2()
{
    ClearCalcs();
    // This pass also reaches secondary profiles on sides that have no primary one, which the
    // rebuild below never visits.
    for (int i = FPerfiles2.Count() - 1; i >= 0; --i) {
        const TEstructuraPerfil2* p = FPerfiles2.Items(i);
        if (p && !p->Manual && !FPerfiles1.EsJunquilloCalculado(p->E, p->Z, p->S))
            automaticosSuprimePerfil2(FPerfiles2, FAccesorios, p->E, p->Z, p->S, p->N);
    }
    // The sides are copied first because the rebuild adds and removes items in the structure's
    // lists.
    std::vector<TAutomaticosLado> lados;
    for (const TEstructuraPerfil1& p : FPerfiles1.Lista())
        lados.push_back({p.E, p.Z, p.S, -1});
    for (const TAutomaticosLado& l : lados)
        ActualizaPerfiles2(l.E, l.Z, l.S, false);
}

// ---- Accessories ----

void TEstructura::ActualizaAccesorios(int E, int Z, int S, int N, bool TambienDeJunquilloCalculado)
{
    if (FPerfiles1.EsJunquilloCalculado(E, Z, S) && !TambienDeJunquilloCalculado)
        return;
    for (int i = FAccesorios.Count() - 1; i >= 0; --i) {
        const TEstructuraAccesorio* a = FAccesorios.Items(i);
        if (a->E == E && a->Z == Z && a->S == S && a->AsociadoAPerfil == N && !a->Manual)
            FAccesorios.Suprime(i);
    }
    QString codigo, sub;
    TDatosPerfil_Utilizacion uso = dpuUnknow;
    // If the profile is missing, the method returns with its old automatic accessories already
    // removed and adds none.
    if (N == -1) {
        const TEstructuraPerfil1* p = FPerfiles1.Items(FPerfiles1.IndexOf(E, Z, S));
        if (!p || General::Str_IsBlank(p->Codigo))
            return;
        codigo = p->Codigo;
        uso = p->Utilizacion;
        sub = p->Subutilizacion;
    } else {
        const TEstructuraPerfil2* p = FPerfiles2.Items(FPerfiles2.IndexOf(E, Z, S, N));
        if (!p)
            return;
        codigo = p->Codigo;
        uso = p->Utilizacion;
        sub = p->Subutilizacion;
    }
    const TDatos_Perfiles_Accesorios* reglas = Datos_Perfil::DatosPerfilesAccesorios;
    if (!reglas)
        return;
    const int primera = reglas->IndexOfFirstItem(codigo);
    const TDatos_Perfil_Accesorios_Item* r0 = reglas->Items(primera);
    for (int i = primera; r0 && i < reglas->ItemsCount() && reglas->Items(i)->Perfil == r0->Perfil; ++i) {
        const TDatos_Perfil_Accesorios_Item r = *reglas->Items(i);
        if (r.Utilizacion != uso || !automaticosMismoTexto(r.Subutilizacion, sub))
            continue;
        // ValidoPerfilAccesorio decides whether the rule applies and can also set x, the number of
        // times it counts on this side.
        int x = 1;
        if (!ValidoPerfilAccesorio(E, Z, S, r.SiEmparejado, r.SiMecanismo, r.SiApertura, r.SiLado, r.SiXUnidades,
                                   r.SiCanal16, r.SiTipoCierre, r.SiSellado, r.SiJuntaCentral, r.SiCalidad,
                                   r.SiMicroventilacion, x))
            continue;
        // An angle gasket counted per 90° cut goes once per side however many cuts it has.
        if (r.Tipo == dpatJuntaCercoHojaAngulo && r.SiXUnidades == dpasxCadaCorte90Perfil && x > 1)
            x = 1;
        // All three quantities are scaled alike: a rule with 2 units, factor 0 and a minimum of 1
        // that counts 4 times gives 8, 0 and 4.
        FAccesorios.Add(E, Z, S, r.Accesorio, r.Unidades * x, r.Factor * x, r.UnidadesMinimas * x, r.SiMedidaDe,
                        r.SiMedidaA, N, false, Global::Accesori_MicroVenti(r.Accesorio), true);
    }
}

void TEstructura::ActualizaAccesorios()
{
    ClearCalcs();
    // Calculated bead sides are left out here and again in the rebuild, which passes false; their
    // accessories are renewed with the bead in ActualizaJunquillosPerfil.
    for (int i = FAccesorios.Count() - 1; i >= 0; --i) {
        const TEstructuraAccesorio* a = FAccesorios.Items(i);
        if (!a->Manual && !FPerfiles1.EsJunquilloCalculado(a->E, a->Z, a->S))
            FAccesorios.Suprime(i);
    }
    std::vector<TAutomaticosLado> lados;
    for (const TEstructuraPerfil1& p : FPerfiles1.Lista())
        lados.push_back({p.E, p.Z, p.S, -1});
    // Secondary profiles keep their own N, so each gets the accessories of its own rules beside
    // those of the primary.
    for (const TEstructuraPerfil2& p : FPerfiles2.Lista())
        lados.push_back({p.E, p.Z, p.S, p.N});
    for (const TAutomaticosLado& l : lados)
        ActualizaAccesorios(l.E, l.Z, l.S, l.N, false);
}

void TEstructura::ActualizaPerfiles2YAccesorios()
{
    // Profiles go first, because the accessory pass takes its list of secondary profiles from what
    // this call leaves.
    ActualizaPerfiles2();
    ActualizaAccesorios();
}

void TEstructura::ActualizaPerfiles2YAccesorios(int E, int Z, int S, bool TambienDeJunquilloCalculado)
{
    ActualizaPerfiles2(E, Z, S, TambienDeJunquilloCalculado);
    // With N = -1 this call covers the primary profile's accessories only.
    ActualizaAccesorios(E, Z, S, -1, TambienDeJunquilloCalculado);
}

} // namespace talvex
