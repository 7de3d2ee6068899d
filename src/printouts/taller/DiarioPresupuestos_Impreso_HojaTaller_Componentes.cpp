/*
 * Builds the component list of each printed line: profile pieces, accessories, glass and panels,
 * boxes and free materials. A caller first registers a line with ListaLineas_Add, then hands its
 * index to AddEstructura and AddExtras, which turn the source rows into components and pass them
 * to Componentes_Add, where equal ones merge. Accessories take a detour through the offers, whose
 * remaining units are shared by the whole list and go down as lines are added. So lines that come
 * earlier draw on an offer first, and AddOfertasSobrantes gives the true remainder only after the
 * last line.
 */
#include "printouts/taller/DiarioPresupuestos_Impreso_HojaTaller_Componentes.h"

#include "printouts/internal/DiarioPresupuestos_Impreso_Interno.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_Materiales.h"

#include "documents/Documento_Materiales.h"
#include "documents/Documento_Ofertas.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/General_Text.h"
#include "structure/Estructura.h"

#include <algorithm>
#include <cmath>

namespace talvex {

// Two components are the same when everything printed about them matches except Unidades, which
// Componentes_Add sums instead. Ventanas takes part, so 2 units in 3 windows and 6 units in 1
// window stay as separate entries although both total 6. A field added to the component that tells
// pieces apart must be compared here too, or different pieces will merge.
bool TDiarioPresupuestos_Impreso_HojaTaller_ItemComponente::MismoComponente(
    const TDiarioPresupuestos_Impreso_HojaTaller_ItemComponente& o) const
{
    return Caso == o.Caso && TipoArt == o.TipoArt && Codigo == o.Codigo && Acabado == o.Acabado &&
           Ventanas == o.Ventanas && Largo == o.Largo && Alto == o.Alto && Cortes == o.Cortes &&
           Posicion == o.Posicion && Pack == o.Pack && BarCodigo == o.BarCodigo && BarAcabado == o.BarAcabado &&
           BarHor == o.BarHor && BarVer == o.BarVer;
}

} // namespace talvex

namespace talvex::DiarioPresupuestos_Impreso_HojaTaller {

using namespace Datos;
namespace Interno = DiarioPresupuestos_Impreso_Interno;
namespace Materiales = DiarioPresupuestos_Impreso_Materiales;

namespace {

// Quantities compared in millionths, so that 3 × 3,3333333 units still
// make 10 whole ones.
double limpia(double x)
{
    return General::Float_Round(x, 6);
}

// Trims code and finish at the start, so that padding in the source data doesn't keep equal
// components from merging. Measures, cuts, position, pack and bars keep their defaults until the
// caller fills them in.
TItemComponente componente(const char* Caso, const char* TipoArt, const QString& Codigo, const QString& Acabado,
                           int Ventanas, double Unidades)
{
    TItemComponente c;
    c.Caso = QLatin1String(Caso);
    c.TipoArt = QLatin1String(TipoArt);
    c.Codigo = General::Str_Trim(Codigo);
    c.Acabado = General::Str_Trim(Acabado);
    c.Ventanas = Ventanas;
    c.Unidades = Unidades;
    return c;
}

} // namespace

// Rounds the line's quantity to whole windows, since components are counted per window and then
// multiplied by this number. A quantity close to zero gives 0 windows.
int Ventanas(double Cantidad)
{
    return int(General::Float_RoundInt64(static_cast<long double>(Cantidad)));
}

// Sides 1, 3, 5, 7, 8, 11 and 12 are vertical; any other number, even an unknown one, counts as
// horizontal.
QString PosicionDeLado(int S)
{
    switch (S) {
    case 1:
    case 7:
    case 8:
    case 3:
    case 11:
    case 12:
    case 5: return QStringLiteral("V");
    default: return QStringLiteral("H");
    }
}

int CortesAIndice(TDatosPerfil_Corte CorteI, TDatosPerfil_Corte CorteD)
{
    return Interno::IndiceImagenCortes(CorteI, CorteD);
}

// With one window the units stand alone; otherwise the product is spelled out, so 2 units in 3
// windows read "2*3=6". The units allow three decimals and the total two.
QString TextoCantidad(int Ventanas, double Unidades)
{
    QString t = General::Float_ToStrShort0(-1, 3, Unidades);
    if (Ventanas != 1)
        t += u'*' + General::Int_ToStrGrouped(Ventanas) + u'=' + General::Float_ToStrShort0(-1, 2, Ventanas * Unidades);
    return t;
}

// --- The list --------------------------------------------------------------------------

TListaLineas::TListaLineas(const TOpcionesComponentes& Opciones, TDatos_Ofertas& Ofertas)
    : FOpciones(Opciones), FOfertas(Ofertas)
{
}

TListaLineas::~TListaLineas() = default;

// The units already taken from the offers are not given back here, so a new run needs offers with
// their full counts.
void TListaLineas::Clear()
{
    FLineas.clear();
    FHayDesgloseOfe = false;
}

// Line numbers are unique: a repeated one returns the index of the existing entry and the new item
// is dropped. Entries are only appended, so an index stays good until Clear. Components that come
// with the item are discarded, as the list fills them itself.
int TListaLineas::ListaLineas_Add(TItemLinea Linea)
{
    for (size_t i = 0; i < FLineas.size(); ++i)
        if (FLineas[i].Linea == Linea.Linea)
            return int(i);
    Linea.Componentes.clear();
    FLineas.push_back(std::move(Linea));
    return int(FLineas.size()) - 1;
}

// An index outside the list is ignored. The linear search keeps components in the order of their
// first appearance.
void TListaLineas::Componentes_Add(int Indice, const TItemComponente& C)
{
    if (Indice < 0 || Indice >= int(FLineas.size()))
        return;
    std::vector<TItemComponente>& lista = FLineas[size_t(Indice)].Componentes;
    for (TItemComponente& c : lista)
        if (c.MismoComponente(C)) {
            c.Unidades = limpia(c.Unidades + C.Unidades);
            return;
        }
    lista.push_back(C);
}

// Places one piece of a side by finding a cut piece of the structure with the same code, length
// and end cuts, and taking one unit from it. The finish comes from that cut piece, as the side
// does not supply it. When nothing matches nothing is added, and AddEstructura later lists the
// piece without a position.
void TListaLineas::Componentes_AddPerfil(int Indice, const QString& Codigo, TEstructura& Estructura,
                                         TDatosPerfil_Corte CorteI, TDatosPerfil_Corte CorteD, int Lado, int Largo,
                                         int Ventanas)
{
    TEstructuraDesPerfiles& cortes = Estructura.DesPerfiles();
    for (int i = 0; i < cortes.Count(); ++i) {
        TEstructuraDesPerfil& p = *cortes.Items(i);
        if (p.Codigo != Codigo || p.Medida != Largo || p.CorteI != CorteI || p.CorteD != CorteD || p.Cantidad <= 0)
            continue;
        // Spends the unit in the structure itself, so that two equal sides cannot claim the same
        // piece and what is left over can be told afterwards.
        --p.Cantidad;
        TItemComponente c = componente(Interno::kCasoPerfiles, "PER", Codigo, p.Presup_Acabado, Ventanas, 1);
        c.Largo = Largo;
        c.Cortes = CortesAIndice(CorteI, CorteD);
        c.Posicion = PosicionDeLado(Lado);
        Componentes_Add(Indice, c);
        return;
    }
}

// Writes a quantity as windows times units when it may not divide evenly. 10 units over 3 windows
// become 3 units in 3 windows plus 1 unit in 1 window; 2 units over 3 windows become just 2 in 1
// window.
void TListaLineas::addParte(int Indice, const QString& Codigo, const QString& Acabado, double Cantidad, int Ventanas,
                            double UnidadesVentana, const QString& Pack)
{
    TItemComponente c = componente(Interno::kCasoAccesorios, "ACC", Codigo, Acabado, Ventanas, UnidadesVentana);
    c.Pack = Pack;
    double q = limpia(Cantidad);
    // The full need of the line keeps its units per window, even fractional: 3 windows of
    // 3,3333333 stay one entry instead of being split into 3 × 3 and 1.
    if (q == limpia(Ventanas * UnidadesVentana)) {
        Componentes_Add(Indice, c);
        return;
    }
    const double n = Ventanas > 0 ? std::trunc(q / Ventanas) : 0;
    if (n > 0) {
        c.Unidades = n;
        Componentes_Add(Indice, c);
        q = limpia(q - n * Ventanas);
    }
    if (q > 0) {
        c.Ventanas = 1;
        c.Unidades = q;
        Componentes_Add(Indice, c);
    }
}

// Takes what it can from the offer and lists the rest under the accessory's own code. With 3
// windows of 4 units and 10 units on offer, 10 go under the pack's code marked "(*)" and the other
// 2 under the plain code.
void TListaLineas::Componentes_AddAccesorio(int Indice, const QString& Codigo, const QString& Acabado, int Ventanas,
                                            double UnidadesVentana)
{
    const QString codigo = General::Str_Trim(Codigo), acabado = General::Str_Trim(Acabado);
    double total = limpia(Ventanas * UnidadesVentana);
    if (FOpciones.DesglosarOfertas) {
        // Only the first offer of the code and finish is looked at.
        for (int n = 0; n < FOfertas.Items_Count(); ++n) {
            TDatos_Ofertas_Item& o = *FOfertas.Items_Get(n);
            if (o.ComponenteCodigo != codigo || o.PackAcabado != acabado)
                continue;
            // Offers give whole units only, hence the floor; a fraction stays in the rest. The
            // lower bound of 0 covers an offer already used up.
            const int tomadas = std::max(0, int(std::min<double>(o.ComponenteUnidadesTot, std::floor(total))));
            if (tomadas > 0) {
                FHayDesgloseOfe = true;
                total = limpia(total - tomadas);
                o.ComponenteUnidadesTot -= tomadas;
                addParte(Indice, o.PackCodigo + QStringLiteral("(*)"), o.PackAcabado, tomadas, Ventanas,
                         UnidadesVentana, Materiales::TextoPack(o));
            }
            break;
        }
    }
    if (total > 0)
        addParte(Indice, codigo, acabado, total, Ventanas, UnidadesVentana, QString());
}

// Works on one structure, whose quantities are per window. The sides go first because they use up
// the piece counts in DesPerfiles: of 4 equal pieces with two vertical sides and one horizontal, 2
// print as V, 1 as H and 1 without position. The structure is left with those lowered counts, so
// adding it again would not place its pieces the same way.
void TListaLineas::AddEstructura(int Indice, int Ventanas)
{
    if (Indice < 0 || Indice >= int(FLineas.size()) || !FLineas[size_t(Indice)].Estructura)
        return;
    TEstructura& e = *FLineas[size_t(Indice)].Estructura;
    if (quiere(deqe_Perfiles)) {
        // Each side's pieces, with the primary profile's reversed ends.
        auto corte = [](TDatosPerfil_Corte c, bool inverso) {
            // The search in Componentes_AddPerfil compares cuts exactly, so a side's cuts must be
            // brought to the form the cut pieces use before looking.
            return DatosPerfil_Corte_RectoA0(DatosPerfil_Corte_Aplica135(c, inverso));
        };
        for (const TEstructuraPerfil1& p : e.Perfiles1().Lista()) {
            Componentes_AddPerfil(Indice, p.Codigo, e, corte(p.CorteI, p.InversoI), corte(p.CorteD, p.InversoD), p.S,
                                  p.CalcMedMedida, Ventanas);
            // Several secondary profiles can hang from the same side, numbered from 0. They have
            // their own code, cuts and length but take the reversal flags of their primary.
            const int secundarios = e.Perfiles2().CuantosHay(p.E, p.Z, p.S);
            for (int n = 0; n < secundarios; ++n) {
                const TEstructuraPerfil2* q = e.Perfiles2().Items(e.Perfiles2().IndexOf(p.E, p.Z, p.S, n));
                if (!q)
                    continue;
                Componentes_AddPerfil(Indice, q->Codigo, e, corte(q->CorteI, p.InversoI), corte(q->CorteD, p.InversoD),
                                      q->S, q->CalcMedMedida, Ventanas);
            }
        }
        // The pieces no side took, without a position.
        for (const TEstructuraDesPerfil& p : e.DesPerfiles().Lista()) {
            if (p.Cantidad <= 0)
                continue;
            TItemComponente c = componente(Interno::kCasoPerfiles, "PER", p.Codigo, p.Presup_Acabado, Ventanas, p.Cantidad);
            c.Largo = p.Medida;
            c.Cortes = CortesAIndice(p.CorteI, p.CorteD);
            Componentes_Add(Indice, c);
        }
    }
    if (quiere(deqe_Accesorios))
        for (const TEstructuraDesAccesorio& a : e.DesAccesorios().Lista())
            Componentes_AddAccesorio(Indice, a.Codigo, a.Presup_Acabado, Ventanas, a.Unidades);
    // Kinds other than glass and panel are skipped, and each of the two follows its own option.
    // Glazing bars travel inside the component, so equal panes with different bars stay apart.
    for (const TEstructuraDesPanel& p : e.DesPaneles().Lista()) {
        const bool vidrio = p.DesPanelTipo == dedp_Vidrio;
        if (!(vidrio && quiere(deqe_Vidrios)) && !(p.DesPanelTipo == dedp_Panel && quiere(deqe_Paneles)))
            continue;
        TItemComponente c = componente(Interno::kCasoVidriosPaneles, vidrio ? "VID" : "PAN", p.PanelCodigo,
                                       p.Presup_Panel_Acabado, Ventanas, p.Cantidad);
        c.Largo = p.PanelAncho;
        c.Alto = p.PanelAlto;
        c.BarCodigo = General::Str_Trim(p.BarroCodigo);
        c.BarAcabado = General::Str_Trim(p.Presup_Barro_Acabado);
        c.BarHor = p.BarroHor;
        c.BarVer = p.BarroVer;
        Componentes_Add(Indice, c);
    }
    if (quiere(deqe_Cajones))
        for (const TEstructuraDesCajon& k : e.DesCajones().Lista()) {
            TItemComponente c = componente(Interno::kCasoCajones, "CAJ", k.Codigo, QString(), Ventanas, k.Cantidad);
            c.Largo = k.Ancho;
            c.Alto = k.Alto;
            Componentes_Add(Indice, c);
        }
}

// Adds the extra materials with the same merging as the structure's parts. Kinds that
// ElementoDeExtra does not recognise, or whose element is not wanted, are left out.
void TListaLineas::AddExtras(int Indice, const TDatos_MaterialesExtra& Extras, int Ventanas)
{
    for (int n = 0; n < Extras.Items_Count(); ++n) {
        const TDatos_MaterialesExtra_Item& i = *Extras.Items_Get(n);
        TDatosEstructura_QueElemento elemento;
        if (!Materiales::ElementoDeExtra(i.MaterialExtraTipo, elemento) || !quiere(elemento))
            continue;
        const int largo = Materiales::Milimetros(i.Medida1), alto = Materiales::Milimetros(i.Medida2);
        TItemComponente c;
        switch (i.MaterialExtraTipo) {
        case dmetMaterialLibre:
            c = componente(Interno::kCasoLibres, "MAT", i.Codigo, i.CalcAcabado, Ventanas, i.Unidades);
            c.Largo = largo;
            c.Alto = alto;
            break;
        case dmetPerfil:
            c = componente(Interno::kCasoPerfiles, "PER", i.Codigo, i.CalcAcabado, Ventanas, i.Unidades);
            c.Largo = largo;
            // An extra profile carries no cuts of its own, so both ends are given as 90; it has no
            // position either.
            c.Cortes = CortesAIndice(dpc90, dpc90);
            break;
        case dmetAccesorio:
            Componentes_AddAccesorio(Indice, i.Codigo, i.CalcAcabado, Ventanas, i.Unidades);
            // The accessory has already been added, perhaps in several parts, so the common
            // Componentes_Add below must be skipped.
            continue;
        case dmetVidrio:
            c = componente(Interno::kCasoVidriosPaneles, "VID", i.Codigo, QString(), Ventanas, i.Unidades);
            c.Largo = largo;
            c.Alto = alto;
            break;
        case dmetPanel:
            c = componente(Interno::kCasoVidriosPaneles, "PAN", i.Codigo, i.CalcAcabado, Ventanas, i.Unidades);
            c.Largo = largo;
            c.Alto = alto;
            break;
        default:   // dmetCajon
            c = componente(Interno::kCasoCajones, "CAJ", i.Codigo, i.CalcAcabado, Ventanas, i.Unidades);
            break;
        }
        Componentes_Add(Indice, c);
    }
}

// Lists the offers that still have units, as packs, under one extra line with no structure. That
// line is created only when the first such offer turns up, so no empty section appears.
void TListaLineas::AddOfertasSobrantes()
{
    if (!quiere(deqe_Accesorios))
        return;
    int indice = -1;
    for (int n = 0; n < FOfertas.Items_Count(); ++n) {
        const TDatos_Ofertas_Item& o = *FOfertas.Items_Get(n);
        // An offer of packs without units cannot be counted in packs.
        if (o.ComponenteUnidadesTot <= 0 || o.ComponenteUnidades <= 0)
            continue;
        if (indice < 0) {
            TItemLinea zzzz;
            zzzz.Linea = QLatin1String(kLineaOfertas);
            zzzz.Tipo = dtlUnknow;
            zzzz.Cantidad = 1;
            indice = ListaLineas_Add(std::move(zzzz));
        }
        TItemComponente c = componente(Interno::kCasoOfertas, "ACC", o.PackCodigo, o.PackAcabado, 1,
                                       Materiales::PacksSobrantes(o));
        c.Pack = Materiales::TextoPack(o);
        Componentes_Add(indice, c);
    }
}

} // namespace talvex::DiarioPresupuestos_Impreso_HojaTaller
