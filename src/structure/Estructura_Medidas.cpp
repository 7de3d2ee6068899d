// Sizes of the contents of a zone: the offsets of fills and boxes from the
// junction points (first pass), their sizes and cut-list lines (second pass),
// the profiles and accessories of slat sets and inner shutters, and the
// sealing and surround metres.
#include "structure/Datos_Estructura.h"
#include "structure/Estructura.h"

#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "catalogue/parametros/Datos_Frailero.h"
#include "catalogue/parametros/Datos_Lamas.h"
#include "catalogue/perfiles/Datos_Perfil_Comun.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Numbers.h"
#include "platform/base/Exceptions.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Lookups.h"
#include "structure/Estructura_Puntos.h"

#include <algorithm>
#include <cmath>

namespace talvex {

using namespace Datos;
using DatosPerfilComun::Recorta;
using Estructura::RedondeaMedida;

namespace {

const QString kMedidasVacio = QStringLiteral("Uno de los elementos de la estructura no contiene nada");

// Seeks a code of a master table on its read-only twin; False when the table
// is not open or the code is blank or absent. A code longer than the key
// would be cut to it and land on the record it begins with.
bool medidasBusca(db::TApolloTable TData::*Twin, const QString& Codigo, db::TApolloTable*& Tabla)
{
    // Tabla is set even when the search then fails, so callers may read from it only after a true
    // result; by then the search has placed the table on the record.
    Tabla = Data ? &(Data->*Twin) : nullptr;
    const QString c = Recorta(Codigo);
    if (!Tabla || !Tabla->Active() || c.isEmpty() || c.size() > 13)
        return false;
    return GeneralApollo::Apollo_Busca(Tabla, QStringLiteral("COD"), Global::ClaveCodigo(c, 13));
}

double medidasReal(db::TApolloTable* Tabla, const QString& Campo)
{
    // A field the table does not have reads as 0.
    const db::TField* f = Tabla->FindField(Campo);
    return f ? f->AsFloat() : 0;
}

bool medidasLamasAbierta(const QString& Codigo)
{
    db::TApolloTable* t = nullptr;
    // A set that cannot be found counts as closed, so the caller then measures it on all four
    // sides.
    if (!medidasBusca(&TData::LamasAUX, Codigo, t))
        return false;
    const db::TField* f = t->FindField(QStringLiteral("ABIERTA"));
    return f && f->AsBoolean();
}

void medidasCorto(const QString& Codigo, int Medida)
{
    // A measure of exactly 0 is refused too; callers run this before adding the line, so no such
    // piece gets into the list.
    if (Medida <= 0)
        General::AbortMsg(QStringLiteral("El perfil ") + Recorta(Codigo) +
                          QStringLiteral(" se va a quedar demasiado corto.") + Estructura::kSaltoLinea +
                          QStringLiteral("Revise la estructura a ver si alguna parte es demasiado pequeña."));
}

} // namespace

bool TEstructura::RellenaEtoContenido(const QString& Caso, int E, bool Avisar, TInfEto& Eto) const
{
    // The output is reset first, so a failed lookup leaves no code of an earlier element behind;
    // the caller learns of the failure from the return value or, with Avisar, through the abort.
    Eto = TInfEto();
    Eto.E = E;
    Eto.Z = 0;
    Eto.S = 0;
    Eto.N = -1;
    Eto.Caso = Caso;
    if (const TEstructuraElemento* el = FElementos.EnUso(E)) {
        Eto.EtoForma = el->Forma;
        Eto.EtoTipo = el->Tipo;
    }
    // IndexOf may find no record for E; the pointer from Items is tested before use, leaving the
    // code blank in that case.
    if (Caso == u"C") {
        if (const TEstructuraCajon* c = FCajones.Items(FCajones.IndexOf(E))) {
            Eto.TipoArticulo = Caso;
            Eto.Codigo = c->Codigo;
        }
    } else if (Caso == u"N" || Caso == u"V" || Caso == u"L" || Caso == u"F") {
        if (const TEstructuraPanel* p = FPaneles.Items(FPaneles.IndexOf(E))) {
            Eto.TipoArticulo = Caso;
            // An inner shutter shares the panel record of its glass, so the case F picks the
            // record's second code.
            Eto.Codigo = Caso == u"F" ? p->CodigoFrailero : p->Codigo;
        }
    }
    const bool hay = !Recorta(Eto.Codigo).isEmpty();
    if (!hay && Avisar)
        General::AbortMsg(kMedidasVacio);
    return hay;
}

bool TEstructura::BuscarCajon(const QString& Codigo, double& Alto, double& DistHueX, bool Avisar)
{
    // Zeroed before the search, so both outputs are defined even when the box is not found and
    // Avisar is false.
    Alto = 0;
    DistHueX = 0;
    db::TApolloTable* t = nullptr;
    if (medidasBusca(&TData::CajonesAUX, Codigo, t)) {
        Alto = medidasReal(t, QStringLiteral("ALTO"));
        DistHueX = medidasReal(t, QStringLiteral("DISTHUEX"));
        return true;
    }
    if (Avisar)
        General::AbortMsg(kMedidasVacio);
    return false;
}

int TEstructura::DistanciaVidrioOPanel(const TInfEto& Eto, bool EsPanel) const
{
    // The clearance applies only where the neighbour is an article of type P; against anything
    // else, or without the distances table loaded, it is 0.
    if (Eto.TipoArticulo != u"P" || !DatosDistanciasVidrios)
        return 0;
    return DatosDistanciasVidrios->GetDistancia(Eto.Codigo, !EsPanel, EsPanel ? FPanelInc : FVidrioInc);
}

// ---- First pass ----

void TEstructura::CalcularInfCajon(int E, const TInfEtos4& Etos)
{
    TInfEto b;
    RellenaEtoContenido(QStringLiteral("C"), E, true, b);
    // What follows dereferences c directly, which relies on AbortSilent not returning.
    TEstructuraCajon* c = FCajones.Items(FCajones.IndexOf(E));
    if (!c)
        General::AbortSilent();
    const QString ac = QStringLiteral("AC");
    // Sides run 1 left, 2 top, 3 right, 4 bottom, and Etos is indexed the same way, with its entry
    // 0 unused here.
    Distancia(ac, Etos[1], b, true, c->CalcInfL);
    Distancia(ac, Etos[2], b, true, c->CalcInfT);
    Distancia(ac, Etos[3], b, true, c->CalcInfR);
    // Nothing measured below the box counts as 0.
    Distancia(ac, Etos[4], b, false, c->CalcInfB);
    // Height and side allowance come from the catalogue and not from the opening; the second pass
    // reads them from the record.
    BuscarCajon(b.Codigo, c->CalcInfA, c->CalcInfD, true);
}

void TEstructura::CalcularInfCajonCapa(int E)
{
    TEstructuraCajon* c = FCajones.Items(FCajones.IndexOf(E));
    if (!c || Recorta(c->Codigo).isEmpty())
        General::AbortMsg(kMedidasVacio);
    // With no offsets the box opening becomes the whole rectangle of the second pass. The reset
    // also clears offsets left by an earlier calculation.
    c->CalcInfL = c->CalcInfT = c->CalcInfR = c->CalcInfB = 0;
    BuscarCajon(c->Codigo, c->CalcInfA, c->CalcInfD, true);
}

void TEstructura::CalcularInfRelleno(int E, const TInfEtos4& Etos)
{
    const TEstructuraElemento* el = FElementos.EnUso(E);
    if (!el)
        General::AbortSilent();
    const bool esPanel = el->Tipo == deetPanel;
    const bool esLamas = el->Tipo == deetLamas;
    // The letter selects the code in RellenaEtoContenido and, after an A, names the distance asked
    // for: AN, AL or AV. A glass with inner shutter goes as V here and gets its shutter offsets
    // further down.
    const QString letra = esPanel ? QStringLiteral("N") : esLamas ? QStringLiteral("L") : QStringLiteral("V");
    TInfEto f;
    RellenaEtoContenido(letra, E, true, f);
    TEstructuraPanel* p = FPaneles.Items(FPaneles.IndexOf(E));
    if (!p)
        General::AbortSilent();
    // An open slat set is measured only on the sides its slats end at.
    const bool abierta = esLamas && medidasLamasAbierta(p->Codigo);
    // Entry 0 is a filler so that the side number indexes the array directly; inf below follows
    // the same scheme.
    bool avisar[5] = {false, true, true, true, true};
    if (abierta) {
        // Horizontal slats end at the left and right, sides 1 and 3; vertical ones at the top and
        // bottom, sides 2 and 4.
        avisar[1] = avisar[3] = p->Horizontal;
        avisar[2] = avisar[4] = !p->Horizontal;
    }
    // Points into the panel record, so the loops write CalcInfL, T, R and B in place.
    double* inf[5] = {nullptr, &p->CalcInfL, &p->CalcInfT, &p->CalcInfR, &p->CalcInfB};
    const QString codigo = QStringLiteral("A") + letra;
    for (int s = 1; s <= 4; ++s)
        Distancia(codigo, Etos[s], f, avisar[s], *inf[s]);
    // The offsets ending in 3 keep the measured distance and must be copied before the clearance
    // is taken off. A measured 50 with a clearance of 5 leaves CalcInfL3 = 50 and CalcInfL = 45,
    // so the fill comes out larger than the outline used for the sealing.
    if (!esLamas) {
        p->CalcInfL3 = p->CalcInfL;
        p->CalcInfT3 = p->CalcInfT;
        p->CalcInfR3 = p->CalcInfR;
        p->CalcInfB3 = p->CalcInfB;
        for (int s = 1; s <= 4; ++s)
            *inf[s] -= DistanciaVidrioOPanel(Etos[s], esPanel);
    }
    // The shutter is measured on its own, with its own code, and no glass clearance is subtracted
    // from its offsets.
    if (el->Tipo == deetVidrioFrailero) {
        TInfEto f2;
        RellenaEtoContenido(QStringLiteral("F"), E, true, f2);
        double* inf2[5] = {nullptr, &p->CalcInfL2, &p->CalcInfT2, &p->CalcInfR2, &p->CalcInfB2};
        for (int s = 1; s <= 4; ++s)
            Distancia(QStringLiteral("AF"), Etos[s], f2, avisar[s], *inf2[s]);
    }
}

// ---- Second pass ----

void TEstructura::CalcularMedCajon(int E, const TEstructuraRect& Rect)
{
    // Needs the offsets and catalogue values left by CalcularInfCajon or CalcularInfCajonCapa.
    TEstructuraCajon* c = FCajones.Items(FCajones.IndexOf(E));
    if (!c)
        General::AbortSilent();
    c->CalcMedHueAncho = Rect.x2 - c->CalcInfR - (Rect.x1 + c->CalcInfL);
    c->CalcMedHueAlto = Rect.y2 - c->CalcInfT - (Rect.y1 + c->CalcInfB);
    // The side allowance is added twice, once for each end. A zone 1000 wide with offsets of 50
    // has an opening of 900, and an allowance of 10 makes the box 920. The height ignores the
    // opening and is the catalogue's own.
    c->CalcMedAncho = RedondeaMedida(c->CalcInfD * 2 + c->CalcMedHueAncho);
    c->CalcMedAlto = RedondeaMedida(c->CalcInfA);
    FDesCajones.Add(c->Codigo, c->CalcMedAncho, c->CalcMedAlto, RedondeaMedida(c->CalcMedHueAncho),
                    RedondeaMedida(c->CalcMedHueAlto), 1, 0, QString(), QString(), 0, 0, 0, true);
}

namespace {

void medidasPerfil(TEstructuraDesPerfiles& Lista, const QString& Codigo, TDatosPerfil_Corte Corte,
                   TDatosPerfil_TipoAcabado Acabado, int Medida, int Cantidad)
{
    // The single cut is passed twice, so both ends of the piece are cut alike.
    Lista.Add(Codigo, Corte, Corte, Acabado, Medida, false, Cantidad, QString(), QString(), QString(), QString(), 0, 0,
              0, true);
}

void medidasAccesorio(TEstructuraDesAccesorios& Lista, const QString& Codigo, double Unidades)
{
    Lista.Add(Codigo, false, false, Unidades, QString(), QString(), QString(), QString(), 0, 0, 0, true);
}

void medidasVidrio(TEstructuraDesPaneles& Lista, const TEstructuraPanel& P, TDatosEstructura_DesPanelTipo Tipo)
{
    // Passes the total bar length and the number of crossings. Two horizontal bars and one
    // vertical in a 600 x 400 pane give 2 * 600 + 1 * 400 = 1600 of bar and 2 * 1 = 2 crossings.
    Lista.Add(Tipo, P.Codigo, P.CalcMedAncho, P.CalcMedAlto, P.CodigoBarrotillo, P.BarrotillosHor, P.BarrotillosVer,
              P.BarrotillosHor * P.CalcMedAncho + P.BarrotillosVer * P.CalcMedAlto,
              P.BarrotillosHor * P.BarrotillosVer, 1, true);
}

// The slat set's profiles and accessories over an opening a wide (the slat
// length) and b high (the span the slats are stacked over).
void medidasLamas(const QString& Codigo, double a, double b, TEstructuraDesPerfiles& Perfiles,
                  TEstructuraDesAccesorios& Accesorios)
{
    // The lookup places the table on the slat record, and its parameter field is unpacked into l,
    // which drives everything below.
    db::TApolloTable* t = nullptr;
    if (!medidasBusca(&TData::LamasAUX, Codigo, t))
        General::AbortMsg(QStringLiteral("No se ha encontrado ficha de lamas ") + Recorta(Codigo));
    TDatos_Lamas l;
    l.LoadFrom_BlobField(t->FindField(QStringLiteral("PARAMETROS")));
    // The span against the limits as a decimal (to 6 places): the binary
    // difference of the zone's sides and offsets can fall a hair off it.
    const double hueco = General::Float_Round(b, 6);
    // Both limits at 0 switch the check off.
    if ((l.HuecoMinimo != 0 || l.HuecoMaximo != 0) && (hueco < l.HuecoMinimo || hueco > l.HuecoMaximo))
        General::AbortMsg(QStringLiteral("La medida del hueco donde van las lamas es demasiado grande o pequeña"));
    // A zero pitch cannot be counted: refused rather than dividing by it.
    if (l.LamasDistancia == 0)
        General::AbortMsg(QStringLiteral("La ficha de lamas ") + Recorta(Codigo) +
                          QStringLiteral(" no tiene distancia entre lamas; no se pueden contar las lamas."));
    // Whole slats only: a span of 1000 with an initial distance of 40 and a pitch of 75 gives 960
    // / 75 = 12.8, so 12. A span shorter than the initial distance gives 0 and not a negative
    // count.
    const int n = std::max(0, General::Float_DivTrunc(b - l.LamasDistanciaInicial, l.LamasDistancia));

    // A blank profile code means the set has no such part; the same holds for each profile below.
    if (!Recorta(l.Perfil_SoporteLamas_Codigo).isEmpty()) {
        const int m = RedondeaMedida(l.Perfil_SoporteLamas_MedidaDif + b);
        if (m > 0) {
            // With a piece distance the support is made of short pieces of fixed length, rounded
            // up: 1000 at every 300 needs 4. Without one, two supports run the full height.
            if (l.Perfil_SoporteLamas_TrozosDistancia > 0)
                medidasPerfil(Perfiles, l.Perfil_SoporteLamas_Codigo, l.Perfil_SoporteLamas_Cortes,
                              l.Perfil_SoporteLamas_Acabado, l.Perfil_SoporteLamas_TrozosMedidaCorte,
                              General::Float_DivCeil(m, l.Perfil_SoporteLamas_TrozosDistancia));
            else
                medidasPerfil(Perfiles, l.Perfil_SoporteLamas_Codigo, l.Perfil_SoporteLamas_Cortes,
                              l.Perfil_SoporteLamas_Acabado, m, 2);
        }
    }
    if (!Recorta(l.Perfil_SoporteCompensador_Codigo).isEmpty()) {
        // These supports run along the slats, hence a and not b; one that comes out with no length
        // is left out without a message.
        const int m = RedondeaMedida(l.Perfil_SoporteCompensador_MedidaDif + a);
        if (m > 0)
            medidasPerfil(Perfiles, l.Perfil_SoporteCompensador_Codigo, l.Perfil_SoporteCompensador_Cortes,
                          l.Perfil_SoporteCompensador_Acabado, m, 2);
    }
    // Compensators and slats of no length are refused, not listed.
    if (!Recorta(l.Perfil_CompensadorSup_Codigo).isEmpty()) {
        // The difference is added before rounding, and the result is checked before it is listed.
        const int m = RedondeaMedida(l.Perfil_CompensadorSup_MedidaDif + a);
        medidasCorto(l.Perfil_CompensadorSup_Codigo, m);
        medidasPerfil(Perfiles, l.Perfil_CompensadorSup_Codigo, l.Perfil_CompensadorSup_Cortes,
                      l.Perfil_CompensadorSup_Acabado, m, 1);
    }
    if (!Recorta(l.Perfil_CompensadorInf_Codigo).isEmpty()) {
        const int m = RedondeaMedida(l.Perfil_CompensadorInf_MedidaDif + a);
        medidasCorto(l.Perfil_CompensadorInf_Codigo, m);
        medidasPerfil(Perfiles, l.Perfil_CompensadorInf_Codigo, l.Perfil_CompensadorInf_Cortes,
                      l.Perfil_CompensadorInf_Acabado, m, 1);
    }
    // With no slats to cut, the length check is skipped as well, so a low opening does not abort
    // here.
    if (!Recorta(l.Perfil_Lama_Codigo).isEmpty() && n > 0) {
        const int m = RedondeaMedida(l.Perfil_Lama_MedidaDif + a);
        medidasCorto(l.Perfil_Lama_Codigo, m);
        medidasPerfil(Perfiles, l.Perfil_Lama_Codigo, l.Perfil_Lama_Cortes, l.Perfil_Lama_Acabado, m, n);
    }
    for (const TDatos_Lamas_Accesorio& acc : l.Accesorios()) {
        // Positions 0 and 1 are measured along the slat, the others along the stacking span.
        const int v = RedondeaMedida(acc.Posicion == 0 || acc.Posicion == 1 ? a : b);
        // An accessory applies when the measure lies between De and A, both included; De and A
        // both 0 mean any measure.
        if (!((acc.De == 0 && acc.A == 0) || (acc.De <= v && v <= acc.A)))
            continue;
        // Position 0 is counted once for each slat, the other positions once for the set.
        const double k = acc.Posicion == 0 ? n : 1;
        // A fixed quantity wins over the factor, which is units per metre. With v = 1500 and a
        // factor of 2 that is 3 units, and at position 0 with 12 slats 36.
        medidasAccesorio(Accesorios, acc.Codigo, k * (acc.Cantidad != 0 ? acc.Cantidad : v * acc.Factor / 1000));
    }
}

// The inner shutter's leaf, boards and accessories over its opening a2 x b2.
void medidasFrailero(const TEstructuraPanel& P, double a2, double b2, TEstructuraDesPerfiles& Perfiles,
                     TEstructuraDesAccesorios& Accesorios)
{
    db::TApolloTable* t = nullptr;
    if (!medidasBusca(&TData::FraileroAUX, P.CodigoFrailero, t))
        General::AbortMsg(QStringLiteral("No se ha encontrado ficha de frailero ") + Recorta(P.CodigoFrailero));
    TDatos_Frailero f;
    f.LoadFrom_BlobField(t->FindField(QStringLiteral("PARAMETROS")));
    // w and h are first the size of the shutter's leaf, derived from the opening, and later become
    // that of the boarded field.
    double w = a2 + f.Perfil_HojaHor_Dif;
    double h = b2 + f.Perfil_HojaVer_Dif;
    // Accessories are measured on the leaf, so this loop has to run before the board differences
    // are added to w and h.
    for (const TDatos_Frailero_Accesorio& acc : f.Accesorios())
        medidasAccesorio(Accesorios, acc.Codigo,
                         acc.Cantidad != 0 ? acc.Cantidad : (acc.Horizontal ? w : h) * acc.Factor / 1000);
    // Leaf profiles go in pairs, two across and two upright; a blank code or a rounded length of 0
    // or less leaves the pair out.
    if (!Recorta(f.Perfil_HojaHor_Cod).isEmpty() && RedondeaMedida(w) > 0)
        medidasPerfil(Perfiles, f.Perfil_HojaHor_Cod, f.Perfil_HojaHor_Cor, f.Perfil_HojaHor_Aca, RedondeaMedida(w), 2);
    if (!Recorta(f.Perfil_HojaVer_Cod).isEmpty() && RedondeaMedida(h) > 0)
        medidasPerfil(Perfiles, f.Perfil_HojaVer_Cod, f.Perfil_HojaVer_Cor, f.Perfil_HojaVer_Aca, RedondeaMedida(h), 2);
    // From here on w and h are the field covered by boards.
    w += f.Perfil_Fraile_DifH;
    h += f.Perfil_Fraile_DifV;
    if (Recorta(f.Perfil_Fraile_Cod).isEmpty())
        return;
    // Boards of no width cannot be counted: refused rather than dividing by it.
    if (!(f.Perfil_Fraile_Anc > 0))
        General::AbortMsg(QStringLiteral("La ficha de frailero ") + Recorta(P.CodigoFrailero) +
                          QStringLiteral(" no tiene ancho de tabla; no se pueden contar las tablas."));
    // Horizontal boards are stacked over the height and cut to the width; upright ones the other
    // way round.
    const double span = P.Horizontal ? h : w;
    // Rounded up so the boards cover the whole field: a span of 950 with boards 100 wide takes 10.
    const int n = General::Float_DivCeil(span, f.Perfil_Fraile_Anc);
    const int m = RedondeaMedida(P.Horizontal ? w : h);
    if (n > 0)
        medidasPerfil(Perfiles, f.Perfil_Fraile_Cod, f.Perfil_Fraile_Cor, f.Perfil_Fraile_Aca, m, n);
}

} // namespace

// Turns the offsets of the first pass into sizes and cut-list lines, so CalcularInfRelleno must
// have run for the same element. Three openings are kept apart: the fill itself, the inner shutter
// (2) and the outline for the sealing (3).
void TEstructura::CalcularMedRelleno(int E, const TEstructuraRect& Rect)
{
    const TEstructuraElemento* el = FElementos.EnUso(E);
    TEstructuraPanel* p = FPaneles.Items(FPaneles.IndexOf(E));
    if (!el || !p || !Datos_Estructura::EsRelleno(el->Tipo))
        General::AbortSilent();
    // The unrounded values are kept alongside the rounded ones in the record, because slats and
    // shutters add their own differences before rounding.
    const double a = Rect.x2 - p->CalcInfR - (Rect.x1 + p->CalcInfL);
    const double b = Rect.y2 - p->CalcInfT - (Rect.y1 + p->CalcInfB);
    const double a2 = Rect.x2 - p->CalcInfR2 - (Rect.x1 + p->CalcInfL2);
    const double b2 = Rect.y2 - p->CalcInfT2 - (Rect.y1 + p->CalcInfB2);
    const double a3 = Rect.x2 - p->CalcInfR3 - (Rect.x1 + p->CalcInfL3);
    const double b3 = Rect.y2 - p->CalcInfT3 - (Rect.y1 + p->CalcInfB3);
    p->CalcMedAncho = RedondeaMedida(a);
    p->CalcMedAlto = RedondeaMedida(b);
    if (el->Tipo == deetVidrioFrailero) {
        p->CalcMedAncho2 = RedondeaMedida(a2);
        p->CalcMedAlto2 = RedondeaMedida(b2);
    }
    if (el->Tipo == deetLamas) {
        // a is always the slat length, b the span they are stacked over.
        medidasLamas(p->Codigo, p->Horizontal ? a : b, p->Horizontal ? b : a, FDesPerfiles, FDesAccesorios);
        // Slats end here: they have no sealing outline and add no pane line.
        return;
    }
    p->CalcMedAncho3 = RedondeaMedida(a3);
    p->CalcMedAlto3 = RedondeaMedida(b3);
    // Adds the outline's perimeter in metres to a running total: 600 x 400 contributes 1.2 + 0.8 =
    // 2. Calling this twice for one element would count it twice.
    FCalc.MetrosSelladoInt += p->CalcMedAncho3 * 2 / 1000.0 + p->CalcMedAlto3 * 2 / 1000.0;
    if (el->Tipo == deetVidrioFrailero) {
        // With an inner shutter the pane is listed as glass whatever PanelTipo holds, and the
        // shutter's parts are added from its own opening.
        medidasVidrio(FDesPaneles, *p, dedp_Vidrio);
        medidasFrailero(*p, a2, b2, FDesPerfiles, FDesAccesorios);
    } else
        medidasVidrio(FDesPaneles, *p, DatosEstructura_PanelTipo_ADesPanelTipo(p->PanelTipo));
}

// ---- Metres ----

double TEstructura::DistanciaDivisorModulos(int K) const
{
    // Modules joined without a divider have no offset, so the profile is not even looked up.
    if (!ModulosDivisoresHay(K))
        return 0;
    // The divider's profile is stored under the first element, with the module index as zone and 5
    // as side.
    const TEstructuraPerfil1* p = FPerfiles1.Items(FPerfiles1.IndexOf(FElementoPrimero, K, 5));
    if (!p || Recorta(p->Codigo).isEmpty())
        General::AbortMsg(kMedidasVacio);
    double v = 0;
    Estructura::DistanciaComienzoCajonMedio(p->Codigo, p->Utilizacion, p->Subutilizacion,
                                            SiLadosPunto(FElementoPrimero, K, 5), true, v);
    // v stays 0 if the distance routine leaves it untouched.
    return v;
}

void TEstructura::CalcularMetrosExteriores()
{
    // Walks the outline of the joined modules, across the tops from left to right and back along
    // the bottoms. q collects everything off the floor line and f the bottoms lying on it. Widths
    // 1000 and 800 with heights 2000 and 1500, both on the floor and without divider, give q =
    // 2000 + 1000 + 500 + 800 + 1500 = 5800 and f = 1800.
    const int n = FModulosCount;
    FCalc.MetrosSelladoExt = 0;
    FCalc.MetrosRecercado = 0;
    // The totals are already zeroed, so a structure without its modules ends with 0 metres.
    if (n <= 0 || int(FModulos.size()) < n)
        return;
    auto T = [this](int i) { return ModuloT(i); };
    auto B = [this](int i) { return ModuloB(i); };
    auto ancho = [this](int i) { return FModulos[size_t(i)].Ancho; };
    // The divisor's offset, with the sign the outline step gives it.
    auto borde = [this](bool aplica, int k, bool suma) {
        // A divider matters only where the neighbouring edges differ in height; level edges pass
        // aplica as false.
        if (!aplica || !ModulosDivisoresHay(k))
            return 0.0;
        const double d = DistanciaDivisorModulos(k);
        return suma ? d : -d;
    };
    // Starts with the left side of the first module; the right side of the last one is added
    // between the two loops.
    double q = FModulos[0].Alto, f = 0;
    for (int i = 0; i < n; ++i) {
        // A step up is added by the module that rises, a step down by the one before it, so each
        // step is counted once.
        if (i > 0 && T(i - 1) < T(i))
            q += T(i) - T(i - 1);
        // At a step the lower module's top gains the divider's offset and the higher one loses it.
        const double l = borde(i > 0 && T(i) != T(i - 1), i - 1, i > 0 && T(i) < T(i - 1));
        const double r = borde(i < n - 1 && T(i) != T(i + 1), i, i < n - 1 && T(i) < T(i + 1));
        q += l + ancho(i) + r;
        if (i < n - 1 && T(i + 1) < T(i))
            q += T(i) - T(i + 1);
    }
    q += FModulos[size_t(n - 1)].Alto;
    for (int i = n - 1; i >= 0; --i) {
        if (i < n - 1 && B(i + 1) > B(i))
            q += B(i + 1) - B(i);
        // At the bottom the raised module gains the offset and the lower one loses it. Widths 1000
        // on the floor and 800 raised, with an offset of 20, put 980 in f and 820 in q.
        const double l = borde(i > 0 && B(i) != B(i - 1), i - 1, i > 0 && B(i) > B(i - 1));
        const double r = borde(i < n - 1 && B(i) != B(i + 1), i, i < n - 1 && B(i) > B(i + 1));
        (B(i) != 0 ? q : f) += l + ancho(i) + r;
        if (i > 0 && B(i - 1) > B(i))
            q += B(i - 1) - B(i);
    }
    auto metros = [q, f](TDatosManoObra_Lados Que) {
        // Any setting other than all sides or all but the bottom gives 0 metres.
        return Que == dmolTodos ? (q + f) / 1000 : Que == dmolExceptoAbajo ? q / 1000 : 0.0;
    };
    FCalc.MetrosSelladoExt = metros(FMetrosSelladoExtQue);
    FCalc.MetrosRecercado = metros(FMetrosRecercadoQue);
}

void TEstructura::CalcularMetrosSelladoInt()
{
    try {
        // The total is rebuilt from the panels' stored sizes, replacing what CalcularMedRelleno
        // had added up.
        FCalc.MetrosSelladoInt = 0;
        for (TEstructuraPanel& p : FPaneles.Lista()) {
            const TEstructuraElemento* el = FElementos.EnUso(p.E);
            // Slat sets are passed over, as they are in the second pass.
            if (!el || (el->Tipo != deetVidrio && el->Tipo != deetPanel && el->Tipo != deetVidrioFrailero))
                continue;
            const int c = DatosDistanciasVidrios
                              ? DatosDistanciasVidrios->GetDistancia(QString(), el->Tipo != deetPanel, 0)
                              : 0;
            // Goes from the fill's offsets back to the sealing outline with one general clearance
            // for all sides, not one for each neighbouring profile. Offsets grow by c and sizes
            // shrink by 2 * c: with c = 5, a pane 600 wide has an outline of 590.
            p.CalcInfL3 = p.CalcInfL + c;
            p.CalcInfT3 = p.CalcInfT + c;
            p.CalcInfR3 = p.CalcInfR + c;
            p.CalcInfB3 = p.CalcInfB + c;
            p.CalcMedAncho3 = p.CalcMedAncho - 2 * c;
            p.CalcMedAlto3 = p.CalcMedAlto - 2 * c;
            FCalc.MetrosSelladoInt += p.CalcMedAncho3 * 2 / 1000.0 + p.CalcMedAlto3 * 2 / 1000.0;
        }
        // Inside the try block, so a failure in the outer metres also discards the inner ones.
        CalcularMetrosExteriores();
    } catch (const Exception&) {
        // The three totals are cleared together, so no partial sum is left; the exception ends
        // here, and panels already handled keep their new outline values.
        FCalc.MetrosSelladoInt = 0;
        FCalc.MetrosSelladoExt = 0;
        FCalc.MetrosRecercado = 0;
    }
}

} // namespace talvex
