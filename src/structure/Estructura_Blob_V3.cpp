// Reader of the stored structure of versions 3 and 5, whose model predates
// the module layer: the sub-frame was an element inside the tree, divisor
// profiles sat on the zones' sides, element codes were numbered otherwise,
// and neither costs nor dimension values were stored. After reading, fixed
// conversions bring the structure to the current model. Faults of the data
// raise the silent abort; the caller resets the structure.
#include "foundation/enums/Enums_Routines.h"
#include "catalogue/Datos_CatalogoBlobs.h"
#include "foundation/formatos/FileBinary.h"
#include "foundation/general/General_Abort.h"
#include "structure/Datos_Estructura.h"
#include "structure/Estructura.h"
#include "structure/Estructura_Blob.h"
#include "structure/Estructura_Puntos.h"

#include <cmath>
#include <functional>

namespace talvex {

using namespace Datos;
using General::AbortIf;

namespace {

// Old form code f is the form f + 1; code 16 is a kind that no longer exists.
constexpr int kV3FormaSuprimida = 16;

// Turns the old two-level numbering into one type. The subtype counts for codes 3 and 4 and is
// passed as -1 for the rest; code 4 with subtype 2, for instance, is a tilt-and-turn sash.
// Combinations outside the table give deetUnknow, on which the reader aborts.
TDatosEstructura_ElementoTipo v3Tipo(int codigo, TDatosEstructura_ElementoForma forma, int subtipo)
{
    switch (codigo) {
    // Code 0 covers two kinds, told apart by the form, so the form must be decoded before the
    // type.
    case 0: return forma == deef_Irregular ? deetModulosDivisor : deetHueco;
    case 1: return deetVidrio;
    case 2: return deetLamas;
    case 3:
        switch (subtipo) {
        case 0: return deetTapajuntas;
        case 1: return deetGuia;
        case 2:
        case 3: return deetRecogeVierte;
        case 4:
        case 5:
        case 6: return deetCerco;
        default: return deetUnknow;
        }
    case 4:
        switch (subtipo) {
        case 0: return deetHojaCorredera;
        case 1: return deetHojaAbisagrada;
        case 2: return deetHojaOscilo;
        case 3: return deetHojaPivotante;
        case 4: return deetHojaVaiven;
        case 5: return deetHojaPlegable;
        default: return deetUnknow;
        }
    case 5: return deetJunquillo;
    case 6: return deetCajon;
    case 7: return deetDivisor;
    case 8: return deetModulosDivisor;
    case 9: return deetHueco;
    case 10: return deetModulosPrecerco;
    default: return deetUnknow;
    }
}

QString v3Str(TFileBinary& f) { return f.Read_String(); }

// The side of a profile or accessory record: divisor profiles were stored on
// the sides of the zones they separate.
void v3ConvierteLado(const TEstructuraElementos& els, int E, int& Z, int& S)
{
    // A slot that is free or was dropped leaves zone and side as they are; v3Conserva then rejects
    // the record.
    const TEstructuraElemento* el = els.EnUso(E);
    if (!el)
        return;
    // The right side of one zone and the left side of the next are the same vertical divisor. Both
    // become side 5 of the zone on the left: zone 0 side 3 and zone 1 side 1 each end as zone 0
    // side 5.
    if (el->Forma == deef_DivisorV) {
        if (S == 3)
            S = 5;
        else if (S == 1) {
            S = 5;
            Z -= 1;
        }
    } else if (el->Forma == deef_DivisorH) {
        // Zones count upwards from the bottom, so the top of zone Z and the bottom of zone Z + 1
        // are one horizontal divisor, now side 6 of zone Z.
        if (S == 2)
            S = 6;
        else if (S == 4) {
            S = 6;
            Z -= 1;
        }
    }
}

// Expects the side already converted by v3ConvierteLado, since it asks whether the form has that
// side. Irregular elements keep records on whatever side they name.
bool v3Conserva(const TEstructuraElementos& els, int E, int S)
{
    const TEstructuraElemento* el = els.EnUso(E);
    if (!el)
        return false;
    return el->Forma == deef_Irregular || Datos_Estructura::FormaTieneLado(el->Forma, S);
}

// Old accessory codes: three renamed, three with a left-hand and a right-hand
// version; the third base code is removed from left-hand tilt-and-turn sashes.
struct V3Renombre {
    const char* antiguo;
    const char* nuevo;
};
constexpr V3Renombre kV3Renombrados[] = {
    {"ESCUADRA", "ESCUADRA-AL"},
    {"TOPE", "TOPE-GOMA"},
    {"TAPON", "TAPON-DESAGUE"},
};
// The order matters: ConvierteAccesoriosAntiguos takes the entry at index 2 as the one to remove
// from left-hand tilt-and-turn sashes.
constexpr const char* kV3Mano[] = {"MANILLA", "COMPAS", "RETENEDOR"};

// Units taken off a cut line (removed when they do not exceed what it holds).
void v3RestaUnidades(TEstructuraDesAccesorios& des, int ind, double unidades)
{
    // An index without a line, such as that of a failed search, changes nothing.
    TEstructuraDesAccesorio* l = des.Items(ind);
    if (!l)
        return;
    // A line of 5 units less 3 keeps 2, while a line of 3 less 3 or more disappears. After a
    // removal the index no longer names the same line, so callers must search again.
    if (l->Unidades <= unidades)
        des.Suprime(ind);
    else
        l->Unidades -= unidades;
}

} // namespace

// Reads the blob strictly in stored order and converts at the end, because the conversions need
// the elements, profiles, accessories and cut lists together. Versions 3 and 5 share the layout
// except for the sub-frame flag on profile and accessory cut lines. An abort can leave the members
// partly filled.
void TEstructura::LoadFromFileBinaryV3(TFileBinary& File, bool Loadeds, int Version)
{
    AbortIf(Version != 3 && Version != 5);
    TFileBinary& f = File;

    // ---- Header ----
    FAncho = CatalogoBlobs::LeeReal(f);
    FAlto = CatalogoBlobs::LeeReal(f);
    FSepVano = CatalogoBlobs::LeeReal(f);
    FSerie = v3Str(f);
    FJunquillos = DatosEstructura_Junquillos_DeCodigoAntiguo(v3Str(f));
    FSellado = DatosEstructura_Sellado_DeCodigoAntiguo(v3Str(f));
    FVidrio = v3Str(f);
    v3Str(f);
    // The last two flags also decide which calculated fields are present further on, so they steer
    // the reads even when the calculation as a whole was not complete.
    const bool calcCompleto = f.Read_Boolean();
    const bool hayInf = f.Read_Boolean();
    const bool hayMed = f.Read_Boolean();
    // From here to the two dmolTodos, settings these versions do not store get fixed values, so
    // nothing from a previously loaded structure remains.
    FJuntaCentral = dejcConAngulo;
    FTipoCierre = dece_ConCerradura;
    FCanal16 = dec16_IncluirDeAtornillar;
    FCalidad = deca_Normal;
    FMicroventilacion = false;
    FVidrioCantos = devcNormales;
    FVidrioIntercalario = false;
    FVidrioInc = FPanelInc = 0;
    FMetrosSelladoExtQue = FMetrosRecercadoQue = dmolTodos;
    // Reset before CalcOk is set, or the flag would be lost with the rest.
    FCalc = TEstructuraCalculados();
    // The stored calculation counts as valid only if it was complete and both groups of calculated
    // values are present.
    FCalc.CalcOk = calcCompleto && hayInf && hayMed;
    FElementoPrimero = f.Read_Smallint();
    f.Read_Smallint();
    const int precerco = f.Read_Smallint();
    const int huecos = f.Read_Smallint();
    // Written positively so that a NaN fails.
    AbortIf(!(FAncho >= 1 && FAncho <= 99999) || !(FAlto >= 1 && FAlto <= 99999));
    AbortIf(!(FSepVano >= 0 && FSepVano <= 99999));
    // Slot numbers may be -1 here. For the sub-frame that means there is none; a first element of
    // -1 gets past this test but is refused in v3ConvierteModulos, which needs it in use. The
    // upper bound keeps a damaged count from driving the slot loop.
    AbortIf(FElementoPrimero < -1 || precerco < -1 || huecos < 0 || huecos > 2000);
    // Checks the range only; the slot named may still be a free or dropped one.
    auto leeE = [&] {
        const int E = f.Read_Smallint();
        AbortIf(E < 0 || E >= huecos);
        return E;
    };

    // ---- Element slots ----
    for (int i = 0; i < huecos; ++i) {
        // A used slot begins with its own number and a free one is just -1, with nothing behind
        // it.
        const int E = f.Read_Smallint();
        AbortIf(E < -1 || E >= huecos);
        if (E == -1)
            continue;
        const int codForma = f.Read_Shortint();
        // An element of the dropped kind is still read to its end, since its length depends on its
        // type and zones. Treating it as irregular lets it through the checks without being added.
        const bool suprimido = codForma == kV3FormaSuprimida;
        TDatosEstructura_ElementoForma forma =
            suprimido ? deef_Irregular : DatosEstructura_ElementoForma_DeInteger(codForma + 1);
        const int codTipo = f.Read_Shortint();
        const int subtipo = codTipo == 3 || codTipo == 4 ? f.Read_Shortint() : -1;
        const TDatosEstructura_ElementoTipo tipo = v3Tipo(codTipo, forma, subtipo);
        // The sub-frame is irregular whatever form was stored. This stands before the check below,
        // so a form code that is unknown today does not reject it.
        if (codTipo == 10)
            forma = deef_Irregular;
        AbortIf(forma == deef_Unknow || tipo == deetUnknow);
        TEstructuraElementoInfo info;
        // Each sash type stores its own opening data, and other types store none. A wrong type
        // would therefore misplace all later reads, which is why unknown types were refused first.
        switch (tipo) {
        case deetHojaCorredera:
            // Sliding sashes need a translation table; the other single opening codes are simply
            // one below today's enum, so a stored 0 becomes 1.
            info.HojaCor_Apertura = EstructuraBlob::HojaCorrederaAntigua(f.Read_Shortint());
            AbortIf(info.HojaCor_Apertura == dehcUnknow);
            break;
        case deetHojaAbisagrada:
            info.HojaAbi_Apertura = DatosEstructura_HojaAbisagrada_DeInteger(f.Read_Shortint() + 1);
            AbortIf(info.HojaAbi_Apertura == dehaUnknow);
            break;
        case deetHojaOscilo:
            info.HojaOsc_Apertura = DatosEstructura_HojaOscilo_DeInteger(f.Read_Shortint() + 1);
            AbortIf(info.HojaOsc_Apertura == dehoUnknow);
            break;
        case deetHojaPivotante:
            info.HojaPiv_Apertura = DatosEstructura_HojaPivotante_DeInteger(f.Read_Shortint() + 1);
            AbortIf(info.HojaPiv_Apertura == dehpUnknow);
            break;
        case deetHojaVaiven:
            info.HojaVai_Apertura = DatosEstructura_HojaVaiven_DeInteger(f.Read_Shortint() + 1);
            AbortIf(info.HojaVai_Apertura == dehvUnknow);
            break;
        case deetHojaPlegable:
            info.HojaPle_Interno = f.Read_Boolean();
            info.HojaPle_ManHoja = f.Read_Shortint();
            info.HojaPle_ManIzq = f.Read_Boolean();
            break;
        default: break;
        }
        const int parentE = f.Read_Smallint();
        AbortIf(parentE < -1 || parentE >= huecos);
        const int parentZ = f.Read_Shortint();
        const int zonas = f.Read_Shortint();
        AbortIf(zonas < 0);
        const bool hor = f.Read_Boolean();
        TEstructuraElemento* el = nullptr;
        if (!suprimido) {
            // Parents, children and parts refer to elements by slot number, so the element must
            // land in exactly the slot it names.
            AbortIf(FElementos.Add(E, forma, tipo, info, parentE, parentZ, zonas, hor) != E);
            el = FElementos.Items(E);
        }
        for (int z = 0; z < zonas; ++z) {
            // Read for dropped elements too, where the numbers are checked and then discarded.
            const int hijo = f.Read_Smallint();
            AbortIf(hijo < -1 || hijo >= huecos);
            if (el)
                el->Childs[size_t(z)] = hijo;
        }
        // Old calculated figures, dropped: an element of 3 zones has 7 of them, one without zones
        // has 4.
        for (int k = 0; k < 5 + zonas - 1; ++k)
            f.Read_Double();
    }
    // A child naming a dropped slot is an empty zone.
    for (int e = 0; e < FElementos.Count(); ++e)
        if (TEstructuraElemento* el = FElementos.EnUso(e))
            for (int& h : el->Childs)
                if (h >= 0 && !FElementos.EnUso(h))
                    h = -1;
    // Free slots at the end of the blob add nothing to the list. Adding a placeholder in the last
    // slot and releasing it stretches the list: with 10 slots and 7 the highest in use, slot 9 is
    // added and freed.
    if (FElementos.Count() < huecos && huecos > 0) {
        FElementos.Add(huecos - 1, deef_Hueco, deetHueco, {}, -1, -1, 0, false);
        FElementos.LiberaItem(huecos - 1);
    }
    // Done before the records that hang from the elements are read, so a damaged tree stops the
    // load early.
    EstructuraBlob::CompruebaArbol(FElementos);

    // ---- Dimensions and the obsolete collection ----
    for (int n = f.Read_Smallint(); n > 0; --n) {
        const int E = leeE();
        const int Z = f.Read_Shortint();
        const bool relativa = f.Read_Boolean();
        const double abs = CatalogoBlobs::LeeReal(f);
        const int rel1 = f.Read_Shortint();
        const int rel2 = f.Read_Shortint();
        const QString descripcion = v3Str(f);
        AbortIf(FCotas.Add(E, Z, relativa, abs, rel1, rel2, descripcion) < 0);
    }
    // The obsolete records are discarded, yet an element number out of range in them still aborts.
    for (int n = f.Read_Smallint(); n > 0; --n) {
        leeE();
        f.Read_Smallint();
        v3Str(f);
    }

    // ---- Boxes and fills ----
    for (int n = f.Read_Smallint(); n > 0; --n) {
        const int E = leeE();
        const int ind = FCajones.Add(E, v3Str(f), Loadeds);
        TEstructuraCajon* c = FCajones.Items(ind);
        AbortIf(!c);
        // The flags from the header say whether these values are in the blob at all. If not, the
        // new box keeps the values it was created with.
        if (hayInf) {
            c->CalcInfL = CatalogoBlobs::LeeReal(f);
            c->CalcInfT = CatalogoBlobs::LeeReal(f);
            c->CalcInfR = CatalogoBlobs::LeeReal(f);
            c->CalcInfB = CatalogoBlobs::LeeReal(f);
        }
        if (hayMed) {
            c->CalcMedHueAncho = CatalogoBlobs::LeeReal(f);
            c->CalcMedHueAlto = CatalogoBlobs::LeeReal(f);
            c->CalcMedAncho = f.Read_Smallint();
            c->CalcMedAlto = f.Read_Smallint();
        }
    }
    for (int n = f.Read_Smallint(); n > 0; --n) {
        const int E = leeE();
        const TDatosEstructura_PanelTipo tipo = f.Read_Boolean() ? deptVidrio : deptPanel;
        const QString codigo = v3Str(f);
        f.Read_Boolean();
        const int ind = FPaneles.Add(E, tipo, codigo, QString(), QString(), false, false, 0, 0, Loadeds);
        TEstructuraPanel* p = FPaneles.Items(ind);
        AbortIf(!p);
        // The old element codes have no separate panel type: code 1 is read as glass, and only the
        // fill reveals that the element is a panel.
        if (tipo == deptPanel)
            if (TEstructuraElemento* el = FElementos.EnUso(E); el && el->Tipo == deetVidrio)
                el->Tipo = deetPanel;
        if (hayInf) {
            p->CalcInfL = CatalogoBlobs::LeeReal(f);
            p->CalcInfT = CatalogoBlobs::LeeReal(f);
            p->CalcInfR = CatalogoBlobs::LeeReal(f);
            p->CalcInfB = CatalogoBlobs::LeeReal(f);
        }
        if (hayMed) {
            p->CalcMedAncho = f.Read_Smallint();
            p->CalcMedAlto = f.Read_Smallint();
        }
    }

    // ---- Profiles and accessories ----
    struct Lado {
        int E, Z, S;
        bool conserva;
    };
    auto leeLado = [&] {
        // Braced initialisation evaluates from left to right, so the three reads keep the stored
        // order of element, zone and side.
        Lado l{f.Read_Smallint(), f.Read_Shortint(), f.Read_Shortint(), false};
        v3ConvierteLado(FElementos, l.E, l.Z, l.S);
        l.conserva = v3Conserva(FElementos, l.E, l.S);
        // The range is tested only for records that are kept. One that belongs to a dropped
        // element or a missing side is read and passed over instead of failing the load.
        if (l.conserva)
            AbortIf(l.E < 0 || l.E >= huecos);
        return l;
    };
    for (int n = f.Read_Smallint(); n > 0; --n) {
        const Lado l = leeLado();
        const QString codigo = v3Str(f);
        const TDatosPerfil_Utilizacion uso = DatosPerfil_Utilizacion_DeCodigoAntiguo(v3Str(f));
        const QString subuso = v3Str(f);
        const TDatosPerfil_Corte ci = DatosPerfil_Corte_DeInteger(f.Read_Shortint());
        const TDatosPerfil_Corte cd = DatosPerfil_Corte_DeInteger(f.Read_Shortint());
        const TDatosPerfil_TipoAcabado acabado = DatosPerfil_TipoAcabado_DeInteger(f.Read_Shortint() + 1);
        f.Read_Boolean();
        // Applies to records that will be dropped as well, so an unknown code rejects the
        // structure either way.
        AbortIf(uso == dpuUnknow || ci == dpcUnknow || cd == dpcUnknow || acabado == dptaUnknow);
        TEstructuraPerfil1* p = nullptr;
        if (l.conserva)
            p = FPerfiles1.Items(
                FPerfiles1.Add(l.E, l.Z, l.S, codigo, uso, subuso, ci, cd, false, false, acabado, false, Loadeds));
        // Held in locals because the values must be read even when the profile is not kept and
        // there is nowhere to put them.
        double inf[3] = {0, 0, 0};
        int medida = 0;
        if (hayInf)
            for (double& x : inf)
                x = CatalogoBlobs::LeeReal(f);
        if (hayMed)
            medida = f.Read_Smallint();
        if (p) {
            p->CalcInfI = inf[0];
            p->CalcInfC = inf[1];
            p->CalcInfD = inf[2];
            p->CalcMedMedida = medida;
        }
    }
    for (int n = f.Read_Smallint(); n > 0; --n) {
        const Lado l = leeLado();
        const QString codigo = v3Str(f);
        const TDatosPerfil_Utilizacion uso = DatosPerfil_Utilizacion_DeCodigoAntiguo(v3Str(f));
        const QString subuso = v3Str(f);
        const TDatosPerfil_Corte ci = DatosPerfil_Corte_DeInteger(f.Read_Shortint());
        const TDatosPerfil_Corte cd = DatosPerfil_Corte_DeInteger(f.Read_Shortint());
        const TDatosPerfil_TipoAcabado acabado = DatosPerfil_TipoAcabado_DeInteger(f.Read_Shortint() + 1);
        f.Read_Shortint();
        AbortIf(uso == dpuUnknow || ci == dpcUnknow || cd == dpcUnknow || acabado == dptaUnknow);
        TEstructuraPerfil2* p = nullptr;
        if (l.conserva)
            p = FPerfiles2.Items(FPerfiles2.Add(l.E, l.Z, l.S, codigo, uso, subuso, ci, cd, acabado, false, Loadeds));
        // This second kind of profile stores one central value where the first kind stores three.
        const double infC = hayInf ? CatalogoBlobs::LeeReal(f) : 0;
        const int medida = hayMed ? f.Read_Smallint() : 0;
        if (p) {
            p->CalcInfC = infC;
            p->CalcMedMedida = medida;
        }
    }
    for (int n = f.Read_Smallint(); n > 0; --n) {
        const Lado l = leeLado();
        const QString codigo = v3Str(f);
        const bool deJunquillo = v3Str(f) == QStringLiteral("60"); // old use code of a glazing bead
        v3Str(f);
        // Units were a real number and are now whole: 2.5 becomes 2 and 3.5 becomes 4, as halves
        // go to the even neighbour.
        const int unidades = EstructuraBlob::UnidadesAntiguas(CatalogoBlobs::LeeReal(f));
        const double factor = CatalogoBlobs::LeeReal(f);
        const int medidaDe = f.Read_Smallint();
        const int medidaA = f.Read_Smallint();
        const int asociado = f.Read_Shortint();
        // Accessories with the glazing-bead use are kept only when the sealing is desGoma, so the
        // header must have been read by now. Their calculated units are still read below.
        const bool anade = l.conserva && (!deJunquillo || FSellado == desGoma);
        TEstructuraAccesorio* a = nullptr;
        if (anade)
            a = FAccesorios.Items(FAccesorios.Add(l.E, l.Z, l.S, codigo, unidades, factor, 0, medidaDe, medidaA,
                                                  asociado, false, false, Loadeds));
        const double calcUnidades = hayMed ? CatalogoBlobs::LeeReal(f) : 0;
        if (a)
            a->CalcMedUnidades = calcUnidades;
    }

    // ---- Cut lists ----
    if (hayMed) {
        // The four cut lists are in the blob only when measures were stored; otherwise the blob's
        // data end with the accessories.
        for (int n = f.Read_Smallint(); n > 0; --n) {
            TEstructuraDesCajon c;
            c.Codigo = v3Str(f);
            c.Ancho = f.Read_Smallint();
            c.Alto = f.Read_Smallint();
            c.HueAncho = f.Read_Smallint();
            c.HueAlto = f.Read_Smallint();
            c.Cantidad = f.Read_Smallint();
            FDesCajones.Add(std::move(c), Loadeds);
        }
        for (int n = f.Read_Smallint(); n > 0; --n) {
            TEstructuraDesPanel p;
            p.DesPanelTipo = f.Read_Boolean() ? dedp_Vidrio : dedp_Panel;
            p.PanelCodigo = v3Str(f);
            p.PanelAncho = f.Read_Smallint();
            p.PanelAlto = f.Read_Smallint();
            p.Cantidad = f.Read_Smallint();
            FDesPaneles.Add(std::move(p), Loadeds);
        }
        for (int n = f.Read_Smallint(); n > 0; --n) {
            TEstructuraDesPerfil p;
            // Version 3 cannot tell sub-frame lines apart, so they enter as ordinary ones and
            // MarcaPrecercoEnDespiece separates them later.
            p.EsPrecerco = Version == 5 ? f.Read_Boolean() : false;
            p.Codigo = v3Str(f);
            p.TipoAcabado = DatosPerfil_TipoAcabado_DeInteger(f.Read_Shortint() + 1);
            p.CorteI = DatosPerfil_Corte_DeInteger(f.Read_Shortint());
            p.CorteD = DatosPerfil_Corte_DeInteger(f.Read_Shortint());
            p.Medida = f.Read_Smallint();
            p.Cantidad = f.Read_Smallint();
            AbortIf(p.TipoAcabado == dptaUnknow || p.CorteI == dpcUnknow || p.CorteD == dpcUnknow);
            FDesPerfiles.Add(std::move(p), Loadeds);
        }
        for (int n = f.Read_Smallint(); n > 0; --n) {
            TEstructuraDesAccesorio a;
            a.EsPrecerco = Version == 5 ? f.Read_Boolean() : false;
            a.Codigo = v3Str(f);
            a.Unidades = CatalogoBlobs::LeeReal(f);
            FDesAccesorios.Add(std::move(a), Loadeds);
        }
    }

    // ---- Conversions ----
    v3ConvierteModulos(precerco);
    // The sub-frame now holds the first element: a first element that another
    // element still holds is in two zones, which no stored structure may be.
    EstructuraBlob::CompruebaArbol(FElementos);
    if (FCalc.CalcOk)
        RecalculaCotas();
    if (Version == 3)
        MarcaPrecercoEnDespiece();
    // Must follow the marking above, because it searches the cut list with the sub-frame flag of
    // each accessory's element.
    ConvierteAccesoriosAntiguos();
    if (FCalc.CalcOk)
        EstructuraBlob::CalculaSelladoInt(*this);
}

// Builds one module the size of the structure and moves the sub-frame from inside the tree to
// above the first element. With first element 0, sub-frame 1 and its content 2, the chain 0, 1, 2
// becomes 1, 0, 2.
void TEstructura::v3ConvierteModulos(int Precerco)
{
    FModulosCount = 1;
    FModulosDivisoresHay.clear();
    FModulosCajonHay = false;
    FModulosTapajuntasHay = false;
    FModulosTapajuntasAbajo = true;
    FModulosPrecercoHay = false;
    FModulosPrecercoAbajo = true;
    TEstructuraModulo m;
    m.Ancho = FAncho;
    m.Alto = FAlto;
    FModulos.assign(1, m);
    const int F = FElementoPrimero;
    TEstructuraElemento* primero = FElementos.EnUso(F);
    // Later steps take the first element for granted, so a structure without one is refused here.
    AbortIf(!primero);
    primero->ParentE = -1;
    primero->ParentZ = -1;

    // With no sub-frame, one that is itself the first element, or no zone to relink, the plain
    // single module stands.
    TEstructuraElemento* p = FElementos.EnUso(Precerco);
    if (!p || Precerco == F || p->ZonasCount < 1 || primero->ZonasCount < 1)
        return;
    const int C = p->Childs[0];
    // The sub-frame's content may be an empty zone, -1; then there is no parent to correct and the
    // first element's zone 0 becomes empty.
    if (TEstructuraElemento* c = FElementos.EnUso(C)) {
        c->ParentE = F;
        c->ParentZ = 0;
    }
    primero->Childs[0] = C;
    p->ParentE = -1;
    p->ParentZ = -1;
    // FElementoPrimero is left unchanged: the first element keeps that role and the sub-frame is
    // found as its parent.
    p->Childs[0] = F;
    primero->ParentE = Precerco;
    primero->ParentZ = 0;
    FModulosPrecercoHay = true;
    // The bottom exists if the sub-frame has a main profile on side 4 of its zone 0.
    FModulosPrecercoAbajo = FPerfiles1.IndexOf(Precerco, 0, 4) >= 0;
    const int libre = FModulosPrecercoAbajo ? 0 : 1;
    auto trozo = [&](int S, int CI, int CD) {
        TEstructuraElementoTrozo t;
        t.Z = 0;
        t.S = S;
        t.ZF = 0;
        t.CI = CI;
        t.CD = CD;
        p->Trozos.push_back(t);
    };
    // One piece per side. With a bottom there are four pieces and libre is 0; without it there are
    // three, and sides 1 and 3 carry a 1 on the value that differs between them.
    trozo(1, libre, 0);
    trozo(2, 0, 0);
    trozo(3, 0, libre);
    if (FModulosPrecercoAbajo)
        trozo(4, 0, 0);
}

// Fills the positions of the dimensions, which these versions do not store, by walking the tree
// from the first element and handing each child its rectangle. Coordinates start at the lower
// left, with y growing upwards. It needs the calculated profile values, hence the exit without a
// valid calculation.
void TEstructura::RecalculaCotas()
{
    if (!FCalc.CalcOk)
        return;
    auto infC = [&](int E, int Z, int S) {
        const TEstructuraPerfil1* p = FPerfiles1.Items(FPerfiles1.IndexOf(E, Z, S));
        // A side without a main profile takes nothing off.
        return p ? p->CalcInfC : 0.0;
    };
    int pasos = 0;
    // The step count is shared by the whole walk, not kept per branch. Ten elements allow 4 * 10 +
    // 16 = 56 visits.
    const int limite = 4 * std::max(1, FElementos.Count()) + 16;
    std::function<void(int, double, double, double, double)> recorre = [&](int E, double x1, double y1, double x2,
                                                                           double y2) {
        AbortIf(++pasos > limite); // a damaged tree with a loop
        const TEstructuraElemento* el = FElementos.EnUso(E);
        if (!el)
            return;
        if (el->Tipo == deetModulosDivisor) {
            // Each module supplies its own rectangle in the order left, bottom, right, top, so the
            // one received is ignored here. The double bound covers a count of modules that
            // differs from the count of zones.
            for (int i = 0; i < FModulosCount && i < el->ZonasCount; ++i)
                recorre(el->Childs[size_t(i)], ModuloL(i), ModuloB(i), ModuloR(i), ModuloT(i));
            return;
        }
        if (el->Tipo == deetCajon) {
            // The box takes its height and its top allowance off the upper edge: from 1500, a box
            // of 170 with 5 above leaves 1325 for what is below.
            if (const TEstructuraCajon* c = FCajones.Items(FCajones.IndexOf(E)))
                y2 -= c->CalcMedAlto + c->CalcInfT;
            if (el->ZonasCount > 0)
                recorre(el->Childs[0], x1, y1, x2, y2);
            return;
        }
        if (!Datos_Estructura::FormaConLados(el->Forma))
            return;
        const int n = el->ZonasCount;
        // One boundary between each pair of neighbouring zones, so one fewer than the zones and
        // none for a single zone.
        std::vector<int> limites(size_t(std::max(0, n - 1)), 0);
        if (n > 1) {
            double ini = el->ZonasHor ? x1 : y1;
            double fin = el->ZonasHor ? x2 : y2;
            // Relative dimensions divide the space between the outer profiles, so the first and
            // last zones give up their outer side's value before the split.
            if (el->ZonasHor) {
                ini += infC(E, 0, 1);
                fin -= infC(E, n - 1, 3);
            } else {
                ini += infC(E, 0, 4);
                fin -= infC(E, n - 1, 2);
            }
            for (int i = 0; i + 1 < n; ++i) {
                // Every boundary must have its dimension, looked up by element and by the zone
                // before it.
                TEstructuraCota* c = FCotas.Items(FCotas.IndexOf(E, i));
                AbortIf(!c);
                if (c->EsRelativa) {
                    // A zero denominator would make the division below meaningless, so it aborts.
                    AbortIf(c->ValorRel2 == 0);
                    c->CalcMedValorIni = Estructura::RedondeaMedida(ini);
                    // From 50 to 1050, a dimension of 1/4 falls at 50 + 1000 * 1 / 4 = 300. The
                    // multiplication comes first and in floating point, so the whole-number
                    // fraction is not cut to 0.
                    c->CalcMedValorAbs = Estructura::RedondeaMedida(ini + (fin - ini) * c->ValorRel1 / c->ValorRel2);
                } else {
                    c->CalcMedValorIni = 0;
                    // An absolute dimension is already a coordinate of the structure, not a
                    // distance from the inner edge, which is why its start is 0.
                    c->CalcMedValorAbs = Estructura::RedondeaMedida(c->ValorAbs);
                }
                limites[size_t(i)] = c->CalcMedValorAbs;
            }
        }
        for (int z = 0; z < n; ++z) {
            // A zone keeps the element's outer edges and replaces those facing a neighbour with
            // the boundaries found above.
            double a1 = x1, b1 = y1, a2 = x2, b2 = y2;
            if (el->ZonasHor) {
                if (z > 0)
                    a1 = limites[size_t(z - 1)];
                if (z + 1 < n)
                    a2 = limites[size_t(z)];
            } else {
                if (z > 0)
                    b1 = limites[size_t(z - 1)];
                if (z + 1 < n)
                    b2 = limites[size_t(z)];
            }
            // Divisors pass on the plain boundaries; for other elements the rectangle shrinks by
            // the main profile on each side before the child receives it.
            if (el->Tipo != deetDivisor) {
                a1 += infC(E, z, 1);
                b2 -= infC(E, z, 2);
                a2 -= infC(E, z, 3);
                b1 += infC(E, z, 4);
            }
            recorre(el->Childs[size_t(z)], a1, b1, a2, b2);
        }
    };
    // The modules element takes its rectangles from the modules; any other
    // first element starts from the whole structure.
    recorre(FElementoPrimero, 0, 0, FAncho, FAlto);
}

// Splits the sub-frame's share out of the version 3 cut lists, where its pieces were counted
// together with equal ones of the structure. It uses the calculated measures and units of the
// parts on the sub-frame.
void TEstructura::MarcaPrecercoEnDespiece()
{
    const TEstructuraElemento* primero = FElementos.EnUso(FElementoPrimero);
    if (!primero)
        return;
    // Works only after v3ConvierteModulos, which made the sub-frame the parent of the first
    // element. Without a sub-frame the lists stay as read.
    const int P = primero->ParentE;
    const TEstructuraElemento* pre = FElementos.EnUso(P);
    if (!pre || pre->Tipo != deetModulosPrecerco)
        return;
    auto muevePerfil = [&](const QString& codigo, TDatosPerfil_Corte ci, TDatosPerfil_Corte cd,
                           TDatosPerfil_TipoAcabado acabado, int medida) {
        // Both the search and the new line use the cuts as returned by DatosPerfil_Corte_RectoA0,
        // so the moved piece matches the lines it came from.
        const TDatosPerfil_Corte ri = DatosPerfil_Corte_RectoA0(ci), rd = DatosPerfil_Corte_RectoA0(cd);
        const int ind = FDesPerfiles.IndexOf(codigo, ri, rd, acabado, medida, false);
        TEstructuraDesPerfil* l = FDesPerfiles.Items(ind);
        if (!l)
            return;
        // One piece moves at a time: of a line with 4 equal profiles, one on the sub-frame leaves
        // 3 and adds 1 to the flagged line.
        if (l->Cantidad <= 1)
            FDesPerfiles.Suprime(ind);
        else
            --l->Cantidad;
        FDesPerfiles.Add(codigo, ri, rd, acabado, medida, true, 1, QString(), QString(), QString(), QString(), 0, 0, 0,
                         false);
    };
    for (int z = 0; z < pre->ZonasCount; ++z) {
        for (int s = 1; s <= 4; ++s) {
            if (const TEstructuraPerfil1* p = FPerfiles1.Items(FPerfiles1.IndexOf(P, z, s)))
                muevePerfil(p->Codigo, p->CorteI, p->CorteD, p->TipoAcabado, p->CalcMedMedida);
            // Several secondary profiles can share a side, numbered from 0; the first missing
            // number ends the search. The accessories below work the same way.
            for (int n = 0;; ++n) {
                const TEstructuraPerfil2* p = FPerfiles2.Items(FPerfiles2.IndexOf(P, z, s, n));
                if (!p)
                    break;
                muevePerfil(p->Codigo, p->CorteI, p->CorteD, p->TipoAcabado, p->CalcMedMedida);
            }
            for (int n = 0;; ++n) {
                const TEstructuraAccesorio* a = FAccesorios.Items(FAccesorios.IndexOf(P, z, s, n));
                if (!a)
                    break;
                // Written this way so that a NaN is skipped along with 0 and negative units.
                if (!(a->CalcMedUnidades > 0))
                    continue;
                // Searched anew for each accessory, since a removal in the previous turn may have
                // shifted the lines.
                const int ind = FDesAccesorios.IndexOf(a->Codigo, false, false);
                if (ind < 0)
                    continue;
                v3RestaUnidades(FDesAccesorios, ind, a->CalcMedUnidades);
                FDesAccesorios.Add(a->Codigo, true, false, a->CalcMedUnidades, QString(), QString(), QString(),
                                   QString(), 0, 0, 0, false);
            }
        }
    }
}

// Renames accessories to their current codes and moves their calculated units in the cut list to
// match. The index advances by hand because an entry may be removed on the way.
void TEstructura::ConvierteAccesoriosAntiguos()
{
    const QString quita = QString::fromLatin1(kV3Mano[2]);
    for (int i = 0; i < FAccesorios.Count();) {
        TEstructuraAccesorio& a = *FAccesorios.Items(i);
        const TEstructuraElemento* el = FElementos.EnUso(a.E);
        const bool enPrecerco = el && el->Tipo == deetModulosPrecerco;
        // Found under the old code, before the entry is renamed, because that is how the cut list
        // still names it.
        const int linea = FDesAccesorios.IndexOf(a.Codigo, enPrecerco, false);
        if (a.Codigo == quita && el && el->Tipo == deetHojaOscilo && el->Info.HojaOsc_Apertura == deho1HojaIzq) {
            if (a.CalcMedUnidades > 0 && linea >= 0)
                v3RestaUnidades(FDesAccesorios, linea, a.CalcMedUnidades);
            FAccesorios.Suprime(i);
            continue; // the accessory that moved into its place is next
        }
        QString nuevo;
        for (const V3Renombre& r : kV3Renombrados)
            if (a.Codigo == QLatin1String(r.antiguo))
                nuevo = QString::fromLatin1(r.nuevo);
        // The hand is considered only for codes the table did not rename. In a two-leaf hinged
        // sash, MANILLA in zone 0 becomes MANILLA-IZQ and in zone 1 MANILLA-DER; a place with no
        // hand keeps the old code.
        if (nuevo.isEmpty()) {
            for (const char* base : kV3Mano)
                if (a.Codigo == QLatin1String(base)) {
                    if (EsHojaIzquierda(a.E, a.Z))
                        nuevo = a.Codigo + QStringLiteral("-IZQ");
                    else if (EsHojaDerecha(a.E, a.Z))
                        nuevo = a.Codigo + QStringLiteral("-DER");
                }
        }
        if (!nuevo.isEmpty()) {
            // Units move from the old code's line to the new one: with 3 under MANILLA, an
            // accessory of 1 unit leaves 2 and adds 1 under MANILLA-IZQ. An accessory without
            // calculated units only changes its code.
            if (a.CalcMedUnidades > 0) {
                if (linea >= 0)
                    v3RestaUnidades(FDesAccesorios, linea, a.CalcMedUnidades);
                FDesAccesorios.Add(nuevo, enPrecerco, false, a.CalcMedUnidades, QString(), QString(), QString(),
                                   QString(), 0, 0, 0, false);
            }
            a.Codigo = nuevo;
        }
        ++i;
    }
}

namespace {

enum class V3Mano { Ninguna, Izquierda, Derecha };

// Which hand the leaf in zone Z of a hinged or tilt-and-turn sash is.
V3Mano v3ManoDeHoja(const TEstructuraElemento* el, int Z)
{
    if (!el)
        return V3Mano::Ninguna;
    // Zones run from left to right, so the leaves up to the given zone are left-hand and the rest
    // right-hand. The callers' limits on the zone keep numbers beyond the last leaf from being
    // taken as right-hand.
    auto porZonas = [&](int ultimaIzquierda) { return Z <= ultimaIzquierda ? V3Mano::Izquierda : V3Mano::Derecha; };
    if (el->Tipo == deetHojaAbisagrada) {
        switch (el->Info.HojaAbi_Apertura) {
        case deha1HojaIntIzq:
        case deha1HojaExtIzq: return V3Mano::Izquierda;
        case deha1HojaIntDer:
        case deha1HojaExtDer: return V3Mano::Derecha;
        case deha2HojasInt2:
        case deha2HojasInt1:
        case deha2HojasExt2:
        case deha2HojasExt1: return Z <= 1 ? porZonas(0) : V3Mano::Ninguna;
        // In these three-leaf openings zones 0 and 1 are left-hand and zone 2 right-hand; in the
        // next group only zone 0 is left-hand.
        case deha3HojasInt3:
        case deha3HojasInt2I:
        case deha3HojasExt3:
        case deha3HojasExt2I: return Z <= 2 ? porZonas(1) : V3Mano::Ninguna;
        case deha3HojasInt2D:
        case deha3HojasInt1:
        case deha3HojasExt2D:
        case deha3HojasExt1: return Z <= 2 ? porZonas(0) : V3Mano::Ninguna;
        // Four leaves split evenly: zones 0 and 1 to the left, 2 and 3 to the right.
        case deha4HojasInt3:
        case deha4HojasInt2:
        case deha4HojasExt3:
        case deha4HojasExt2: return Z <= 3 ? porZonas(1) : V3Mano::Ninguna;
        default: return V3Mano::Ninguna;
        }
    }
    if (el->Tipo == deetHojaOscilo) {
        switch (el->Info.HojaOsc_Apertura) {
        case deho1HojaIzq: return V3Mano::Izquierda;
        case deho1HojaDer: return V3Mano::Derecha;
        case deho2Hojas2:
        case deho2Hojas1: return Z <= 1 ? porZonas(0) : V3Mano::Ninguna;
        default: return V3Mano::Ninguna;
        }
    }
    return V3Mano::Ninguna;
}

} // namespace

bool TEstructura::EsHojaIzquierda(int E, int Z) const
{
    // The test for a negative zone is needed because the zone comparison would otherwise count -1
    // as a left-hand leaf.
    return Z >= 0 && v3ManoDeHoja(FElementos.EnUso(E), Z) == V3Mano::Izquierda;
}

// Not the opposite of EsHojaIzquierda: for other element types, unlisted openings or zones outside
// the sash both return false.
bool TEstructura::EsHojaDerecha(int E, int Z) const
{
    return Z >= 0 && v3ManoDeHoja(FElementos.EnUso(E), Z) == V3Mano::Derecha;
}

} // namespace talvex
