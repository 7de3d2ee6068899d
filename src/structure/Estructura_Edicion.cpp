// The editing operations: overall size, separator positions, inserting an
// element into an opening or around another, removing an element, and the
// contents that belong to an element. The geometry edits are transactions:
// the change, the layout pass and ClearCalcs succeed together, or the
// structure goes back to its undo point and the caller gets the refusal.
#include "structure/Estructura.h"
#include "structure/Estructura_Blob.h"

#include "foundation/enums/Enums_Routines.h"
#include "foundation/general/General_Abort.h"
#include "platform/base/Exceptions.h"
#include "structure/Datos_Estructura.h"

#include <algorithm>
#include <cmath>

namespace talvex {

using namespace Datos;

namespace {

// A zone number must fit the packed zone-side code (Z in 0..127).
constexpr int kEdicionMaxZonas = 127;

// Exact on purpose: redistribuye stops at a rectangle that did not change, and any tolerance here
// would leave small moves unapplied.
bool edicionRectIgual(const TEstructuraRect& a, const TEstructuraRect& b)
{
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

bool edicionTipoCapa(TDatosEstructura_ElementoTipo Tipo)
{
    return Tipo == deetModulosDivisor || Datos_Estructura::EsCapa(Tipo);
}

} // namespace

// ---- The transaction ----

// The undo snapshot the editor keeps is taken at the start of every
// transaction; a refused change is undone from an exact copy, which also
// brings back what the stored form does not keep (a current calculation).
TEstructura TEstructura::edicionGuarda()
{
    // The undo point is saved first, so the copy returned here is made after it.
    SaveToBackup();
    return *this;
}

void TEstructura::edicionRestaura(TEstructura&& Guardada) { *this = std::move(Guardada); }

TEstructuraEdicion TEstructura::edicionTransaccion(const std::function<void()>& Cambio)
{
    // The copy exists before the change runs, so a failure in the change, the layout or ClearCalcs
    // puts everything back. An Exception becomes a refusal with its message; anything else is
    // thrown on after the restore.
    TEstructura guardada = edicionGuarda();
    try {
        Cambio();
        CalcularDibujo();
        ClearCalcs();
        return {};
    } catch (const Exception& e) {
        edicionRestaura(std::move(guardada));
        return {eeeRechazada, e.message()};
    } catch (...) {
        edicionRestaura(std::move(guardada));
        throw;
    }
}

// ---- Size and separators ----

TEstructuraEdicion TEstructura::SetAnchoAltoSep(double Ancho, double Alto, double SepVano)
{
    // An equal size returns before the transaction, so it leaves the calculation and the undo
    // point alone.
    if (Ancho == FAncho && Alto == FAlto && SepVano == FSepVano)
        return {eeeSinCambios, {}};
    return edicionTransaccion([&] {
        // Only the gap is stored directly. FAncho and FAlto are worked out again from the scaled
        // modules, and for that reason the storage check comes after Redistribuye.
        FSepVano = SepVano;
        Redistribuye(FElementoPrimero, {0, 0, FAncho, FAlto}, {0, 0, Ancho, Alto});
        // A size the stored form cannot hold would give a line that never loads again.
        General::AbortIf(!EstructuraBlob::MedidasGuardables(FAncho, FAlto, FSepVano));
    });
}

void TEstructura::Redistribuye(int E, const TEstructuraRect& OldRect, const TEstructuraRect& NewRect)
{
    redistribuye(E, OldRect, NewRect, 0);
}

void TEstructura::redistribuye(int E, const TEstructuraRect& OldRect, const TEstructuraRect& NewRect,
                               int Profundidad)
{
    const TEstructuraElemento* el = FElementos.EnUso(E);
    // An unchanged rectangle ends the walk here, so that part of the tree keeps its exact values.
    if (edicionRectIgual(OldRect, NewRect) || !el)
        return;
    // A damaged tree with a loop ends in a refusal.
    General::AbortIf(Profundidad > FElementos.Count());

    if (el->Tipo == deetModulosDivisor && E == FElementoPrimero) {
        // A module that starts with no width or height cannot be scaled.
        General::AbortIf((NewRect.x2 != OldRect.x2 && OldRect.x2 == 0) ||
                         (NewRect.y2 != OldRect.y2 && OldRect.y2 == 0));
        // The old module rectangles are taken before the scaling, because the children need both
        // the old and the new one.
        std::vector<TEstructuraRect> antes;
        for (int m = 0; m < FModulosCount; ++m)
            antes.push_back({ModuloL(m), ModuloB(m), ModuloR(m), ModuloT(m)});
        // Each module keeps its share: going from 2000 to 2500 multiplies widths by 1.25, so 800
        // becomes 1000. The floor height scales with the module height, which keeps steps in
        // proportion.
        for (TEstructuraModulo& m : FModulos) {
            if (NewRect.x2 != OldRect.x2)
                m.Ancho *= NewRect.x2 / OldRect.x2;
            if (NewRect.y2 != OldRect.y2) {
                m.Alto *= NewRect.y2 / OldRect.y2;
                m.Suelo *= NewRect.y2 / OldRect.y2;
            }
        }
        // The total is rebuilt from the modules: widths add up, and the height is that of the
        // highest top, not of the tallest module.
        FAncho = 0;
        FAlto = 0;
        for (const TEstructuraModulo& m : FModulos) {
            FAncho += m.Ancho;
            FAlto = std::max(FAlto, m.Suelo + m.Alto);
        }
        const std::vector<int> hijos = el->Childs;
        for (int m = 0; m < FModulosCount && m < int(hijos.size()); ++m)
            redistribuye(hijos[size_t(m)], antes[size_t(m)], {ModuloL(m), ModuloB(m), ModuloR(m), ModuloT(m)},
                         Profundidad + 1);
        return;
    }
    if (!Datos_Estructura::FormaConLados(el->Forma))
        return;

    const int n = el->ZonasCount;
    const bool hor = el->ZonasHor;
    const double a = hor ? OldRect.x1 : OldRect.y1;
    const double b = hor ? OldRect.x2 : OldRect.y2;
    const double a2 = hor ? NewRect.x1 : NewRect.y1;
    const double b2 = hor ? NewRect.x2 : NewRect.y2;
    // Only the axis along which the zones follow each other moves separators; a change on the
    // other axis just passes through to the children.
    const bool mueve = a != a2 || b != b2;
    std::vector<double> antes(size_t(std::max(n - 1, 0))), despues(antes.size());
    for (int j = 0; j + 1 < n; ++j) {
        TEstructuraCota* c = FCotas.Items(FCotas.IndexOf(E, j));
        // Every separator has its dimension; without one nothing can be placed.
        General::AbortIf(!c || !c->Valida());
        const double viejo = c->Posicion(a, b);
        double nuevo = viejo;
        if (mueve) {
            General::AbortIf(b == a);
            // Keeps the proportion: in an element that grows from 0 to 1000 into 0 to 1500, a
            // separator at 400 goes to 600.
            nuevo = a2 + (viejo - a) * (b2 - a2) / (b - a);
        }
        // A relative dimension keeps its stored values and follows the rectangle. An absolute one
        // is rewritten, and its calculated measures go back to -1 because they belonged to the old
        // position.
        if (!c->EsRelativa) {
            General::AbortIf(!std::isfinite(nuevo));
            c->ValorAbs = nuevo;
            c->CalcMedValorIni = c->CalcMedValorAbs = -1;
        }
        antes[size_t(j)] = viejo;
        despues[size_t(j)] = nuevo;
    }
    // Cuts a zone out of R along the zone axis only; the other axis comes from R unchanged, so a
    // new height reaches children that stand side by side.
    auto zona = [&](const TEstructuraRect& R, const std::vector<double>& seps, double desde, double hasta, int z) {
        TEstructuraRect r = R;
        double& x1 = hor ? r.x1 : r.y1;
        double& x2 = hor ? r.x2 : r.y2;
        x1 = z > 0 ? seps[size_t(z - 1)] : desde;
        x2 = z < n - 1 ? seps[size_t(z)] : hasta;
        return r;
    };
    const std::vector<int> hijos = el->Childs;
    for (int z = 0; z < n && z < int(hijos.size()); ++z)
        redistribuye(hijos[size_t(z)], zona(OldRect, antes, a, b, z), zona(NewRect, despues, a2, b2, z),
                     Profundidad + 1);
}

TEstructuraEdicion TEstructura::SetCota(int E, int Z, bool Relativa, double ValorAbs, int ValorRel1, int ValorRel2,
                                        const QString& Descripcion)
{
    // Z -1 would find the element's first dimension: it names no separator.
    const int ind = Z >= 0 ? FCotas.IndexOf(E, Z) : -1;
    if (ind < 0)
        return {eeeSinCambios, {}};
    // Bad values are refused before the transaction starts, so neither the undo point nor the
    // calculation changes, and the refusal has no message.
    if (!TEstructuraCota::ValoresValidos(Relativa, ValorAbs, ValorRel1, ValorRel2))
        return {eeeRechazada, {}};
    // The same dimension again keeps the calculation and the undo point.
    const TEstructuraCota* c = FCotas.Items(ind);
    if (c->EsRelativa == Relativa && c->ValorAbs == ValorAbs && c->ValorRel1 == ValorRel1 &&
        c->ValorRel2 == ValorRel2 && c->Descripcion == Descripcion)
        return {eeeSinCambios, {}};
    return edicionTransaccion([&] {
        const TEstructuraElemento* el = FElementos.EnUso(E);
        General::AbortIf(!el || Z + 1 >= el->ZonasCount);
        const bool hor = el->ZonasHor;
        // Zones run left to right, sides 1 to 3, or bottom to top, sides 4 to 2.
        const int inicio = hor ? 1 : 4;
        const int fin = hor ? 3 : 2;
        // r0 is the zone before the separator and r1 the one after it. The edge they share is the
        // end side of zone Z, read as the start of r1.
        auto rects = [&](TEstructuraRect& r0, TEstructuraRect& r1) {
            r0 = r1 = GetRectAbs(E);
            (hor ? r0.x1 : r0.y1) = GetCotaAbsLado(E, Z, inicio);
            (hor ? r0.x2 : r0.y2) = GetCotaAbsLado(E, Z, fin);
            (hor ? r1.x1 : r1.y1) = GetCotaAbsLado(E, Z, fin);
            (hor ? r1.x2 : r1.y2) = GetCotaAbsLado(E, Z + 1, fin);
        };
        TEstructuraRect antes0, antes1, despues0, despues1;
        // The positions come from the stored dimensions, so the old ones have to be read before
        // Modifica and the new ones after it.
        rects(antes0, antes1);
        FCotas.Modifica(ind, Relativa, ValorAbs, ValorRel1, ValorRel2, Descripcion);
        rects(despues0, despues1);
        const std::vector<int> hijos = el->Childs;
        // Only the two zones that touch the separator are rescaled: moving it from 400 to 600 in a
        // width of 1000 turns 0 to 400 into 0 to 600, and 400 to 1000 into 600 to 1000.
        Redistribuye(hijos[size_t(Z)], antes0, despues0);
        Redistribuye(hijos[size_t(Z + 1)], antes1, despues1);
    });
}

// ---- Inserting ----

TEstructuraEdicion TEstructura::ElementoAdd(int E, TDatosEstructura_ElementoForma Forma,
                                            TDatosEstructura_ElementoTipo Tipo, const TEstructuraElementoInfo& Info,
                                            int ZonasCount, bool ZonasHor)
{
    const TEstructuraElemento* el = FElementos.EnUso(E);
    // Layers, the modules element and openings cannot be inserted this way, and a filling goes
    // only into an opening. These checks abort before the transaction starts, so they reach the
    // caller as an exception and not as a refusal.
    General::AbortIf(!el || el->Forma == deef_Irregular || edicionTipoCapa(Tipo) || Tipo == deetHueco ||
                     (Forma == deef_Relleno && el->Forma != deef_Hueco) || ZonasCount < 0 ||
                     ZonasCount > kEdicionMaxZonas);
    if (el->Forma == deef_Hueco)
        return edicionTransaccion([&] {
            // The place in the tree is read first, because removing the opening gives up its slot.
            // ElementoAddHijo then links the new element into that same place, and each of its
            // zones gets an opening.
            const int padreE = el->ParentE;
            const int padreZ = el->ParentZ;
            ElementoElimina(E, false);
            const int nuevo = ElementoAddHijo(-1, Forma, ZonasHor, ZonasCount, padreZ, padreE, Info, Tipo);
            General::AbortIf(nuevo < 0);
            for (int z = 0; z < ZonasCount; ++z)
                General::AbortIf(ElementoAddHijo(-1, deef_Hueco, false, 0, z, nuevo, {}, deetHueco) < 0);
        });
    return edicionTransaccion([&] {
        // E goes into zone 0 of the new element, which needs one.
        General::AbortIf(ZonasCount < 1);
        const int padreE = el->ParentE;
        const int padreZ = el->ParentZ;
        // Linking the new element overwrites the parent's reference to E without removing E, which
        // is then hung in zone 0.
        const int nuevo = ElementoAddHijo(-1, Forma, ZonasHor, ZonasCount, padreZ, padreE, Info, Tipo);
        General::AbortIf(nuevo < 0);
        // Fetched again by index, since the add may have moved the elements and left el pointing
        // at the old place.
        TEstructuraElemento* movido = FElementos.Items(E);
        movido->ParentE = nuevo;
        movido->ParentZ = 0;
        FElementos.Items(nuevo)->Childs[0] = E;
        if (ZonasCount > 1) {
            // The copies get evenly spaced relative dimensions from ContenidoActualiza, so E is
            // given the same ones first and all the zones end up alike.
            CotasRelativasIguales(E);
            for (int z = 1; z < ZonasCount; ++z)
                ElementoCopia(E, nuevo, z);
        }
    });
}

void TEstructura::CotasRelativasIguales(int E) { cotasRelativasIguales(E, 0); }

void TEstructura::cotasRelativasIguales(int E, int Profundidad)
{
    const TEstructuraElemento* el = FElementos.EnUso(E);
    if (!el)
        return;
    General::AbortIf(Profundidad > FElementos.Count());
    const int n = el->ZonasCount;
    for (int i = 0; i + 1 < n; ++i) {
        const TEstructuraCota* c = FCotas.Items(FCotas.IndexOf(E, i));
        // The fractions are i + 1 out of n: three zones get 1 of 3 and 2 of 3. The old absolute
        // position is dropped and only the description is kept.
        FCotas.Add(E, i, true, 0, i + 1, n, c ? c->Descripcion : QString());
    }
    const std::vector<int> hijos = el->Childs;
    for (int h : hijos)
        cotasRelativasIguales(h, Profundidad + 1);
}

void TEstructura::ElementoCopia(int E, int Destino, int Zona) { elementoCopia(E, Destino, Zona, 0); }

void TEstructura::elementoCopia(int E, int Destino, int Zona, int Profundidad)
{
    const TEstructuraElemento* el = FElementos.EnUso(E);
    if (!el)
        return;
    General::AbortIf(Profundidad > FElementos.Count());
    // Read before adding: the add may move the slots.
    const TEstructuraElemento origen = *el;
    // Shape, type, info and zones are copied; profiles, panels and dimensions are not.
    // ElementoAddHijo creates new default ones for each copy.
    const int nuevo = ElementoAddHijo(-1, origen.Forma, origen.ZonasHor, origen.ZonasCount, Zona, Destino,
                                      origen.Info, origen.Tipo);
    General::AbortIf(nuevo < 0);
    for (int z = 0; z < int(origen.Childs.size()); ++z)
        elementoCopia(origen.Childs[size_t(z)], nuevo, z, Profundidad + 1);
}

int TEstructura::ElementoAddHijo(int E, TDatosEstructura_ElementoForma Forma, bool ZonasHor, int ZonasCount,
                                 int ParentZ, int ParentE, const TEstructuraElementoInfo& Info,
                                 TDatosEstructura_ElementoTipo Tipo)
{
    // A parent of -1 is allowed and leaves the element without a parent; any other parent has to
    // be in use. Callers see a failure as -1 and have to test for it.
    if (ParentE != -1 && !FElementos.EnUso(ParentE))
        return -1;
    const int nuevo = FElementos.Add(E, Forma, Tipo, Info, ParentE, ParentZ, ZonasCount, ZonasHor);
    if (nuevo < 0)
        return -1;
    // The default contents are made here, so an element added this way already has its dimensions
    // and blank profiles.
    ContenidoActualiza(nuevo, true);
    // Whatever the parent's slot held before is replaced, not removed; ElementoAdd relies on this
    // when it puts a new element around an existing one.
    if (TEstructuraElemento* padre = FElementos.EnUso(ParentE);
        padre && ParentZ >= 0 && ParentZ < int(padre->Childs.size()))
        padre->Childs[size_t(ParentZ)] = nuevo;
    return nuevo;
}

int TEstructura::ElementoHuecoAdd(int ParentE, int ParentZ)
{
    return ElementoAddHijo(-1, deef_Hueco, false, 0, ParentZ, ParentE, {}, deetHueco);
}

// ---- Removing ----

void TEstructura::ElementoElimina(int E, bool ConHijos)
{
    if (!FElementos.EnUso(E))
        return;
    // The subtree, each slot once, so that a damaged tree with a loop ends.
    std::vector<int> quitar{E};
    std::vector<bool> visto(size_t(FElementos.Count()), false);
    visto[size_t(E)] = true;
    // The list grows while it is being read, so parents come before their children. Without
    // ConHijos only E goes, and its children stay in use with a parent that is gone until the
    // caller links them again.
    for (size_t i = 0; ConHijos && i < quitar.size(); ++i)
        for (int h : FElementos.Items(quitar[i])->Childs)
            if (FElementos.EnUso(h) && !visto[size_t(h)]) {
                visto[size_t(h)] = true;
                quitar.push_back(h);
            }
    const TEstructuraElemento* el = FElementos.Items(E);
    // The parent's slot is cleared only while it still points to E, so a newer child in that place
    // is not lost.
    if (TEstructuraElemento* padre = FElementos.EnUso(el->ParentE);
        padre && el->ParentZ >= 0 && el->ParentZ < int(padre->Childs.size()) &&
        padre->Childs[size_t(el->ParentZ)] == E)
        padre->Childs[size_t(el->ParentZ)] = -1;
    // Children before their parents.
    for (auto it = quitar.rbegin(); it != quitar.rend(); ++it) {
        // The contents go while the element is still in use, before its slot is given up.
        ElementoContenidosSuprime(*it);
        FElementos.Suprime(*it);
    }
    ClearCalcs();
}

void TEstructura::ElementoSuprime(int E)
{
    const TEstructuraElemento* el = FElementos.EnUso(E);
    if (!el || el->Forma == deef_Irregular || el->Forma == deef_Hueco)
        return;
    const int padreE = el->ParentE;
    const int padreZ = el->ParentZ;
    // A filling leaves an opening in its place.
    if (el->Forma == deef_Relleno) {
        ElementoElimina(E, false);
        ElementoHuecoAdd(padreE, padreZ);
    } else {
        const std::vector<int> hijos = el->Childs;
        // Only the child of zone 0 survives and takes the place of E; the other zones go with all
        // they contain. This undoes the wrapping done by ElementoAdd, where zone 0 holds the
        // original and the rest are copies.
        for (int z = 1; z < int(hijos.size()); ++z)
            ElementoElimina(hijos[size_t(z)], true);
        const int queda = hijos.empty() ? -1 : hijos[0];
        // Breaks the links downwards, so E no longer refers to the survivor when it is removed.
        FElementos.Items(E)->Childs.assign(hijos.size(), -1);
        ElementoElimina(E, false);
        if (TEstructuraElemento* h = FElementos.EnUso(queda)) {
            h->ParentE = padreE;
            h->ParentZ = padreZ;
            if (TEstructuraElemento* padre = FElementos.EnUso(padreE);
                padre && padreZ >= 0 && padreZ < int(padre->Childs.size()))
                padre->Childs[size_t(padreZ)] = queda;
        } else {
            ElementoHuecoAdd(padreE, padreZ);
        }
    }
    // The survivor now fills the place of E, so its rectangles have to be worked out again before
    // anything is drawn or hit.
    CalcularDibujo();
    ClearCalcs();
}

// ---- Contents of an element ----

void TEstructura::ContenidoActualiza(int E, bool Add)
{
    // With Add false the contents are removed and no new ones are made.
    if (!Add) {
        ElementoContenidosSuprime(E);
        ClearCalcs();
        return;
    }
    const TEstructuraElemento* el = FElementos.EnUso(E);
    if (!el) {
        ClearCalcs();
        return;
    }
    const int n = el->ZonasCount;
    // Zones start out equal: four zones get separators at 1, 2 and 3 quarters. With fewer than two
    // zones there is none.
    for (int i = 0; i + 1 < n; ++i)
        FCotas.Add(E, i, true, 0, i + 1, n, QString());
    const TDatosEstructura_ElementoTipo tipo = el->Tipo;
    // A record without a code holds the place of a side until a profile is chosen, so that IndexOf
    // can already find it.
    auto perfilVacio = [&](int Z, int S, bool InversoI, bool InversoD) {
        FPerfiles1.Add(E, Z, S, QString(), dpuUnknow, QString(), dpcUnknow, dpcUnknow, InversoI, InversoD,
                       dptaUnknow, false, false);
    };
    switch (tipo) {
    case deetModulosCajon:
    case deetCajon:
        FCajones.Add(E, QString(), false);
        break;
    case deetVidrio:
    case deetVidrioFrailero:
        FPaneles.Add(E, tipo == deetVidrio ? deptVidrio : deptVidrioFrailero, FVidrio, QString(), QString(), false,
                     tipo == deetVidrio, 0, 0, false);
        break;
    case deetPanel:
        FPaneles.Add(E, deptPanel, QString(), QString(), QString(), false, true, 0, 0, false);
        break;
    case deetLamas:
        FPaneles.Add(E, deptLamas, QString(), QString(), QString(), false, true, 0, 0, false);
        break;
    case deetModulosDivisor:
    case deetModulosTapajuntas:
    case deetModulosPrecerco:
        // The outline pieces give the sides here. A joint of 2, an inner corner, marks that end of
        // the profile as inverted.
        for (const TEstructuraElementoTrozo t : el->Trozos)
            perfilVacio(t.Z, t.S, t.CI == 2, t.CD == 2);
        break;
    default:
        if ((tipo >= deetGuia && tipo <= deetJunquillo) || tipo == deetAcople) {
            // A divider has a profile for each separator, not for each zone: three zones make two.
            // Numbering them from 0 agrees with the zone that the hit test reports.
            const int zonas = tipo == deetDivisor ? n - 1 : n;
            const TDatosEstructura_ElementoForma forma = el->Forma;
            for (int z = 0; z < zonas; ++z)
                for (int s = 1; s <= 6; ++s)
                    if (Datos_Estructura::FormaTieneLado(forma, s))
                        perfilVacio(z, s, false, false);
        }
        break;
    }
    ClearCalcs();
}

bool TEstructura::ContenidoSup(int E, int Z, int S, int N, TDatosEstructura_ModoContenidos ModoCon)
{
    // Runs before any check, so the calculation is dropped even when the element is not in use and
    // the answer is false.
    ClearCalcs();
    const TEstructuraElemento* el = FElementos.EnUso(E);
    if (!el)
        return false;
    switch (ModoCon) {
    case demcPerfiles1:
        // The profile is blanked, not removed, because the side must keep its record. What hangs
        // from it is brought up to date straight afterwards.
        FPerfiles1.Modifica(FPerfiles1.IndexOf(E, Z, S), QString(), dpuUnknow, QString(), dpcUnknow, dpcUnknow,
                            false, false, dptaUnknow, false, false);
        ActualizaPerfiles2YAccesorios();
        break;
    case demcPerfiles2: {
        const int ind = FPerfiles2.IndexOf(E, Z, S, N);
        if (ind < 0)
            break;
        FPerfiles2.Suprime(ind);
        // The removed profile's accessories go; those of later profiles follow their renumbering.
        for (int i = 0; i < FAccesorios.Count();) {
            // i stays where it is after a removal, because the next accessory moves into that
            // index. With profile 1 removed, an accessory tied to 1 goes, one tied to 2 is now
            // tied to 1, and one tied to 0 stays.
            TEstructuraAccesorio& a = *FAccesorios.Items(i);
            if (a.E == E && a.Z == Z && a.S == S && a.AsociadoAPerfil == N) {
                FAccesorios.Suprime(i);
                continue;
            }
            if (a.E == E && a.Z == Z && a.S == S && a.AsociadoAPerfil > N)
                --a.AsociadoAPerfil;
            ++i;
        }
        break;
    }
    case demcAccesorios:
        FAccesorios.Suprime(FAccesorios.IndexOf(E, Z, S, N));
        break;
    case demcPaneles:
        // The element always keeps a panel: a blank one of the kind that matches its type takes
        // the place of the old, and only then are the beads updated.
        FPaneles.Add(E, DatosEstructura_ElementoTipo_APanelTipo(el->Tipo), QString(), QString(), QString(), false,
                     true, 0, 0, false);
        ActualizaJunquillosPanel(E);
        break;
    case demcCajones:
        FCajones.Modifica(FCajones.IndexOf(E), QString(), false);
        break;
    default:
        break;
    }
    // True means that the element is in use, not that something was removed: a secondary profile
    // that is not found also ends here.
    return true;
}

} // namespace talvex
