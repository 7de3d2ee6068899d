// The demo's catalogue structures, drawn with the structure's editing
// operations as the design control draws them, calculated and costed, and
// stored in ESTRUCTU with their preview as the structure editor stores a
// catalogue structure.
#include "demo/Demo.h"
#include "demo/Demo_Codigos.h"
#include "demo/Demo_Estructuras.h"

#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Abort.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "structure/Estructura.h"
#include "structure_display/Datos_Estructura_Control.h"

namespace talvex::Demo {

namespace {

using namespace Datos;

// Turns any failed drawing, calculation or saving step into an abort. The text in que follows the
// fixed prefix, so it should say which step or which structure failed.
void estructurasExige(bool ok, const QString& que)
{
    if (!ok)
        General::AbortMsg(QStringLiteral("No se ha podido crear la estructura de demostración: ") + que);
}

// Drawing steps over one structure.
class TDibujo {
public:
    explicit TDibujo(TEstructura& est) : E(est) {}

    // Index of the element that now fills zone Z of P. Zones count from 0 and Z is not
    // range-checked here, so it must be below the number of zones P was created with.
    int Hijo(int P, int Z) const { return E.Elementos().Items(P)->Childs[size_t(Z)]; }

    // A new element in the opening of zone Z of P; returns it.
    int Pon(int P, int Z, TDatosEstructura_ElementoForma forma, TDatosEstructura_ElementoTipo tipo, int zonas,
            bool hor, const TEstructuraElementoInfo& info = {})
    {
        // The opening's index is looked up before the edit and the zone is read again after it, so
        // the caller gets whichever element the edit left there. Any state but eeeHecha aborts, so
        // a drawing does not go on from a refused element.
        const TEstructuraEdicion r = E.ElementoAdd(Hijo(P, Z), forma, tipo, info, zonas, hor);
        estructurasExige(r.Estado == eeeHecha, QStringLiteral("un elemento no cabe"));
        return Hijo(P, Z);
    }

    // The primary profile of a side, as the design control sets it.
    void Perfil(int El, int Z, int S, const QString& codigo, TDatosPerfil_Utilizacion uso, TDatosPerfil_Corte corte)
    {
        // A negative index means the side has no profile row yet. Modifying a row that exists
        // keeps one row per side, even when the same side is set twice. The one cut is passed for
        // both cut arguments.
        const int i = E.Perfiles1().IndexOf(El, Z, S);
        if (i >= 0)
            E.Perfiles1().Modifica(i, codigo, uso, QString(), corte, corte, false, false, dptaNormal, false, true);
        else
            E.Perfiles1().Add(El, Z, S, codigo, uso, QString(), corte, corte, false, false, dptaNormal, false, true);
    }

    // Every side of every zone of a framed element.
    void Recuadro(int El, const QString& codigo, TDatosPerfil_Utilizacion uso)
    {
        // Zones run from 0 but sides from 1 to 4. A leaf element with two zones therefore gets 2 x
        // 4 = 8 profiles, all cut at 45 degrees so that the corners meet in a mitre.
        for (int z = 0; z < E.Elementos().Items(El)->ZonasCount; ++z)
            for (int s = 1; s <= 4; ++s)
                Perfil(El, z, s, codigo, uso, dpc45);
    }

    // A frame of the series in zone Z of P.
    int Marco(int P, int Z, const QString& codigo)
    {
        // The frame has a single zone, so whatever it holds is placed in zone 0 of the index
        // returned.
        const int m = Pon(P, Z, deef_Recuadro, deetCerco, 1, true);
        Recuadro(m, codigo, dpuPriCerco);
        return m;
    }

    // A bead element holding a glass in zone Z of P.
    void Acristala(int P, int Z)
    {
        // The bead has one zone and the glass fills it. The glass is created with no zones of its
        // own, so nothing can be nested below it and its index is not kept. No bead profile is set
        // here; Termina updates the beads.
        const int j = Pon(P, Z, deef_Recuadro, deetJunquillo, 1, true);
        Pon(j, 0, deef_Relleno, deetVidrio, 0, false);
    }

    // Hinged leaves side by side in the frame, each glazed.
    int Abisagrada(int marco, int hojas, TDatosEstructura_HojaAbisagrada apertura)
    {
        // The opening type travels with the creation of the element. Leaves side by side are one
        // element with a zone for each leaf, not separate elements, so hojas must agree with
        // apertura: 1 for deha1HojaIntDer, 2 for deha2HojasInt2.
        TEstructuraElementoInfo info;
        info.HojaAbi_Apertura = apertura;
        const int h = Pon(marco, 0, deef_Recuadro, deetHojaAbisagrada, hojas, true, info);
        Recuadro(h, kHojaPR, dpuPriHoja);
        for (int z = 0; z < hojas; ++z)
            Acristala(h, z);
        return h;
    }

    // The contents that follow from the options and the rules, as after an edit.
    void Termina(const QString& vidrio)
    {
        // Each drawing function calls this last, when its elements and primary profiles are in
        // place, because the updates work from them. The glass is set before the beads, secondary
        // profiles and accessories are updated, so those updates already find it.
        E.CalcularDibujo();
        E.SetVidrio(vidrio);
        E.ActualizaJunquillos();
        E.ActualizaPerfiles2YAccesorios();
    }

    // Not owned: the structure must outlive this object. It is public because capas works on the
    // structure directly as well as through Perfil.
    TEstructura& E;
};

// Prepares a structure of one module with its series, bead, sealing and surround options. It has
// to run before a TDibujo draws, since drawing starts from ElementoPrimero. Width and height are
// in millimetres, as in 700 x 1000 for the single-leaf window.
void nuevaEstructura(TEstructura& est, const QString& serie, double ancho, double alto, bool cajon, bool capas)
{
    TEstructuraModulo m;
    m.Ancho = ancho;
    m.Alto = alto;
    // The capas flag fills two arguments, so both options are switched on or off together, while
    // cajon is independent of them.
    est.SetModulos(1, {}, cajon, capas, false, capas, false, {m});
    est.SetSerie(serie);
    est.SetJunquillos(dejRectoCliparH0V90);
    est.SetSellado(desGoma);
    est.SetMetrosSelladoExtQue(dmolTodos);
    est.SetMetrosRecercadoQue(dmolExceptoAbajo);
}

// The outer layers: the box on the box layer, the cover strip and the
// sub-frame on every piece of theirs.
void capas(TDibujo& d)
{
    TEstructura& est = d.E;
    // The layers enclose the first element, so the walk starts at its parent and climbs outwards.
    // It ends when EnUso gives null for an index.
    int L = est.Elementos().Items(est.ElementoPrimero())->ParentE;
    while (const TEstructuraElemento* capa = est.Elementos().EnUso(L)) {
        if (capa->Tipo == deetModulosCajon) {
            // Only the box code is put on this layer's entry in Cajones; the box takes no primary
            // profile here.
            est.Cajones().Modifica(est.Cajones().IndexOf(L), kCajon, true);
        } else if (capa->Tipo == deetModulosTapajuntas || capa->Tipo == deetModulosPrecerco) {
            const bool tapa = capa->Tipo == deetModulosTapajuntas;
            // The pieces are taken from the layer itself, with their own zone and side, instead of
            // assuming four sides as Recuadro does.
            for (const TEstructuraElementoTrozo& t : capa->Trozos)
                d.Perfil(L, t.Z, t.S, tapa ? kTapajuntasPR : kPrecercoPR, tapa ? dpuPriTapajuntas : dpuPriPrecerco,
                         dpc45);
        }
        // Done for every type of layer, so one that matches neither branch is passed over and the
        // climb goes on.
        L = capa->ParentE;
    }
}

// Draws from the outside in: frame, leaves, then glazing. The flag is called capasHay because a
// parameter named capas would hide the function called below.
void ventanaAbisagrada(TEstructura& est, double ancho, double alto, int hojas, TDatosEstructura_HojaAbisagrada ap,
                       bool cajon, bool capasHay, const QString& vidrio)
{
    nuevaEstructura(est, kSeriePracticable, ancho, alto, cajon, capasHay);
    TDibujo d(est);
    d.Abisagrada(d.Marco(est.ElementoPrimero(), 0, kMarcoPR), hojas, ap);
    // The outer layers get their codes before Termina, so the final update of secondary profiles
    // and accessories sees them too.
    if (cajon || capasHay)
        capas(d);
    d.Termina(vidrio);
}

void corredera(TEstructura& est, double ancho, double alto)
{
    nuevaEstructura(est, kSerieCorredera, ancho, alto, false, false);
    TDibujo d(est);
    const int marco = d.Marco(est.ElementoPrimero(), 0, kMarcoCR);
    TEstructuraElementoInfo info;
    // This opening has two leaves, which must match the two zones asked for in Pon and the two
    // passes of the glazing loop.
    info.HojaCor_Apertura = dehc2Carriles2HojasEI;
    const int h = d.Pon(marco, 0, deef_Recuadro, deetHojaCorredera, 2, true, info);
    d.Recuadro(h, kHojaCR, dpuPriHoja);
    for (int z = 0; z < 2; ++z)
        d.Acristala(h, z);
    d.Termina(kVidrioCamara);
}

// A fixed light under a fanlight: a transom across the frame, a third of the
// height from the top.
void fijoConMontante(TEstructura& est, double ancho, double alto)
{
    nuevaEstructura(est, kSeriePracticable, ancho, alto, false, false);
    TDibujo d(est);
    const int marco = d.Marco(est.ElementoPrimero(), 0, kMarcoPR);
    const int t = d.Pon(marco, 0, deef_DivisorH, deetDivisor, 2, false);
    // A divider carries its profile on side 6 of its zone 0, not on sides 1 to 4 as a frame does,
    // and is cut square because it runs between two frame members.
    d.Perfil(t, 0, 6, kTravesanoPR, dpuPriDivisor, dpc90);
    estructurasExige(est.SetCota(t, 0, true, 0, 2, 3, QString()).Estado == eeeHecha, QStringLiteral("la cota"));
    // Both lights hang from the transom's zones. The frame's only zone now holds the transom
    // itself, so glazing the frame would address the wrong element.
    for (int z = 0; z < 2; ++z)
        d.Acristala(t, z);
    d.Termina(kVidrioCamara);
}

// A frame holding fixed slats.
void celosia(TEstructura& est, double ancho, double alto)
{
    nuevaEstructura(est, kSeriePracticable, ancho, alto, false, false);
    TDibujo d(est);
    const int marco = d.Marco(est.ElementoPrimero(), 0, kMarcoPR);
    // The slats are a filling without zones, placed straight in the frame with no bead or glass
    // around them. Their panel row is then found by this element's index, so the element must
    // exist first.
    const int l = d.Pon(marco, 0, deef_Relleno, deetLamas, 0, false);
    est.Paneles().Modifica(est.Paneles().IndexOf(l), deptLamas, kLamas, QString(), QString(), true, true, 0, 0, true);
    d.Termina(kVidrioCamara);
}

} // namespace

// The list is built on the first call and lives until the program ends, so references to it stay
// valid. Each entry draws only when its Dibuja is called.
const std::vector<TEstructuraDemo>& EstructurasDemo()
{
    // The two numbers after the series are the hours of fabrication and of installation. The
    // series given here should be the one the drawing function sets, because LlenaEstructuras
    // stores the series of the structure and not this field.
    static const std::vector<TEstructuraDemo> k = {
        {QStringLiteral("V1H-PR60"), QStringLiteral("Ventana practicable 1 hoja PR60"), kSeriePracticable, 1.0, 0.8,
         [](TEstructura& e) { ventanaAbisagrada(e, 700, 1000, 1, deha1HojaIntDer, false, false, kVidrioCamara); }},
        {QStringLiteral("V2H-PR60"), QStringLiteral("Ventana practicable 2 hojas PR60"), kSeriePracticable, 1.5, 1.0,
         [](TEstructura& e) { ventanaAbisagrada(e, 1200, 1200, 2, deha2HojasInt2, false, false, kVidrioCamara); }},
        {QStringLiteral("BAL2H-PR60"), QStringLiteral("Balconera 2 hojas PR60, vidrio de seguridad"),
         kSeriePracticable, 2.0, 1.5,
         [](TEstructura& e) { ventanaAbisagrada(e, 1400, 2200, 2, deha2HojasInt2, false, false, kVidrioLaminar); }},
        {QStringLiteral("COR2H-CR70"), QStringLiteral("Corredera 2 hojas CR70"), kSerieCorredera, 1.2, 1.0,
         [](TEstructura& e) { corredera(e, 1600, 1200); }},
        {QStringLiteral("FIJO-MONT"), QStringLiteral("Fijo con montante superior PR60"), kSeriePracticable, 1.0, 1.0,
         [](TEstructura& e) { fijoConMontante(e, 1000, 1500); }},
        {QStringLiteral("V2H-CAJON"), QStringLiteral("Ventana 2 hojas PR60 con cajón de persiana"), kSeriePracticable,
         2.0, 1.5,
         [](TEstructura& e) { ventanaAbisagrada(e, 1200, 1400, 2, deha2HojasInt2, true, false, kVidrioBajoEmisivo); }},
        {QStringLiteral("V2H-OBRA"), QStringLiteral("Ventana 2 hojas PR60 con precerco y tapajuntas"),
         kSeriePracticable, 2.0, 1.5,
         [](TEstructura& e) { ventanaAbisagrada(e, 1200, 1200, 2, deha2HojasInt2, false, true, kVidrioCamara); }},
        {QStringLiteral("CELOSIA"), QStringLiteral("Celosía de lamas fijas PR60"), kSeriePracticable, 1.0, 0.5,
         [](TEstructura& e) { celosia(e, 800, 1000); }},
    };
    return k;
}

// Success is not reported here: the caller checks CalcOk and CalcPresupOk afterwards. Costing
// comes second because it prices what Calcular worked out. Messages are added to avisos without
// clearing it.
void CalculaEstructuraDemo(TEstructura& est, QStringList& avisos)
{
    est.Calcular(avisos);
    TEstructuraAcabadosDef acabados;
    acabados.AcabadoPer = kAcabadoBlanco;
    acabados.AcabadoAcc = kAcabadoBlanco;
    acabados.AcabadoPan = kAcabadoBlanco;
    Datos_Estructura_CalcCosteArticulo::TListasCoste listas;
    est.CalcularPresupuesto(acabados, nullptr, avisos, listas);
    for (const QStringList* l : {&listas.Ceros, &listas.Alterados, &listas.SinStock, &listas.Desaparecidos})
        avisos += *l;
}

void LlenaEstructuras(TData& d)
{
    for (const TEstructuraDemo& def : EstructurasDemo()) {
        // A new structure on each pass, so no option, element or result carries over from the
        // previous one.
        TEstructura est;
        def.Dibuja(est);
        QStringList avisos;
        CalculaEstructuraDemo(est, avisos);
        // Warnings alone do not stop the filling; only a failed calculation or costing does. The
        // warnings are then joined after the code, so the message tells which structure failed and
        // why.
        estructurasExige(est.CalcOk() && est.CalcPresupOk(), def.Codigo + QStringLiteral(": ") + avisos.join(u' '));

        GeneralApollo::TApolloTable2& t = d.Estructu;
        t.Append();
        // Enumerated options are converted to int by the callers below, since the fields hold
        // their numeric values.
        auto pon = [&](const char* campo, const QVariant& v) { t.FieldByName(QLatin1String(campo))->SetAsVariant(v); };
        pon("CODIGO", def.Codigo);
        pon("DESCRIPCOP", def.Descripcion);
        pon("DESCRIPCIO", def.Descripcion);
        pon("SERIE", est.Serie());
        pon("ANCHO", est.Ancho());
        pon("ALTO", est.Alto());
        pon("SEPVANO", est.SepVano());
        pon("VIDRIO", est.Vidrio());
        pon("VIDRIOCANT", int(est.VidrioCantos()));
        pon("VIDRIOINTE", est.VidrioIntercalario());
        pon("VIDRIOINC", est.VidrioInc());
        pon("PANELINC", est.PanelInc());
        pon("JUNQUILLOS", int(est.Junquillos()));
        pon("SELLADO", int(est.Sellado()));
        pon("ANGUJUNTAC", int(est.JuntaCentral()));
        pon("PUERTACERR", int(est.TipoCierre()));
        pon("CANAL16", int(est.Canal16()));
        pon("CALIDAD", int(est.Calidad()));
        pon("MICROVENTI", est.Microventilacion());
        // Labour: hours of fabrication and installation; sealing and surround
        // by the metres the calculation gives.
        pon("MANOHELA", def.HorasFabricacion);
        pon("MANOHCOL", def.HorasColocacion);
        pon("MANOMSEI", est.MetrosSelladoInt());
        pon("MANOMSEE", est.MetrosSelladoExt());
        pon("MANOMREC", est.MetrosRecercado());
        pon("MANOQSEE", int(est.MetrosSelladoExtQue()));
        pon("MANOQREC", int(est.MetrosRecercadoQue()));
        // Can be a constant because the check above has already aborted when the calculation or
        // the costing failed.
        pon("OKCALC", true);
        pon("USUARIO", QStringLiteral("SUPER"));
        // The whole structure goes into its own field beside the summary fields above. This
        // happens before Post, so a failed save aborts before the row is posted.
        estructurasExige(est.SaveToField(t.FieldByName(QStringLiteral("ESTRUCTURA"))), def.Codigo);
        // The preview at the configured size, as the structure editor saves it.
        Datos_Estructura_Control::EstructuraToField(&est, t.FieldByName(QStringLiteral("IMG")), 0, 0);
        t.Post();
    }
    // Done once, after all the rows are posted, so that this table shows them.
    d.EstructuAUX.Refresh();
}

} // namespace talvex::Demo
