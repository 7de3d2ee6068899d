/*
 * Turns the choices of the structure line editor into plain answers computed from arguments and
 * constant tables. Requisitos decides whether a journal, mode and line type go together and which
 * rights they call for. Defectos builds the field list of a new record, with the discount mode
 * from ModoDescuentoLinea and many of its field names from the shared lists above it. The button
 * functions are joined only by number: the tool table, the mode lookups, Pulsado and
 * BotonesDePagina must keep to the same numbering, so a renumbered button has to change in each of
 * them.
 */
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Reglas.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Datos_Reglas.h"

#include "documents/Documento_Numeracion.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/general/General_NumberText.h"

#include <cmath>

namespace talvex::DiarioPresupuestos_Edit_LineaEstructura {

using namespace Datos;

// Filled by a call while the program starts, so static initialisers in other source files can't
// count on it being set yet.
const QString kMsgLineaMaxima = Documento::LineaTextoAgotada();

// The result starts as a refusal and Valido turns true only after the combination has passed its
// checks. Each early return therefore hands back a refusal with both rights at 0.
TRequisitos Requisitos(TDatosDiarioLinOEstructura DiarioLOE, int EditMode, TDatosTipoLinea TipoLinea)
{
    TRequisitos r;
    if (DiarioLOE < ddloe_Presupuestos || DiarioLOE > ddloe_Estructuras || EditMode < General::rem_Show ||
        EditMode > General::rem_Add)
        return r;
    const bool anyadir = EditMode == General::rem_Add;
    // Structures have to be settled before the rights table is read, because the table has rows
    // for the four journals only. A new structure must be of type dtlNormal, while edit and show
    // take any type.
    if (DiarioLOE == ddloe_Estructuras) {
        if (anyadir && TipoLinea != dtlNormal)
            return r;
        r.Valido = true;
        switch (EditMode) {
        case General::rem_Add: r.Permiso = 24; break;
        case General::rem_Edit: r.Permiso = 25, r.PermisoAjeno = 26; break;
        default: r.Permiso = 28; break;
        }
        return r;
    }
    // Invoice lines can only be shown, which is why the first three rights of their row below are
    // never used.
    if (DiarioLOE == ddloe_Facturas && EditMode != General::rem_Show)
        return r;
    // The line type limits new lines only. An existing line of another type can still be edited or
    // shown.
    if (anyadir && TipoLinea != dtlNormal && TipoLinea != dtlMateriales)
        return r;
    // Add, edit, edit another's, show; by journal.
    static constexpr int kPermisos[4][4] = {{2, 3, 4, 6}, {230, 231, 232, 234}, {237, 238, 239, 241}, {0, 0, 0, 248}};
    // The row is the distance from the first journal. Editing a line of Presupuestos reads row 0
    // and gives Permiso 3 and PermisoAjeno 4; showing it gives Permiso 6 and leaves PermisoAjeno
    // at 0.
    const int* p = kPermisos[DiarioLOE - ddloe_Presupuestos];
    r.Valido = true;
    switch (EditMode) {
    case General::rem_Add: r.Permiso = p[0]; break;
    case General::rem_Edit: r.Permiso = p[1], r.PermisoAjeno = p[2]; break;
    default: r.Permiso = p[3]; break;
    }
    return r;
}

const QStringList& CamposPtjDetallados()
{
    // Built on the first call and kept for the life of the program, so callers may hold on to the
    // reference.
    static const QStringList campos = [] {
        QStringList l;
        // Each code yields two names in a row, PTJDTOPRP1 then PTJDTOPRP2, so 20 codes make the 40
        // fields. This list isn't interchangeable with CategoriasTotales, which has DPO, DPV, OFO
        // and OFV where this one has DPT and OFE, and has no NOC.
        for (const char* c : {"PRP", "PRA", "PER", "ACC", "MIC", "VID", "PAN", "CAJ", "LIB", "ELA", "COL", "SEI",
                              "SEE", "REC", "MOT", "COO", "COV", "DPT", "OFE", "NOC"})
            for (int k = 1; k <= 2; ++k)
                l << QStringLiteral("PTJDTO%1%2").arg(QLatin1String(c)).arg(k);
        return l;
    }();
    return campos;
}

const QStringList& CategoriasTotales()
{
    static const QStringList categorias = {
        QStringLiteral("PRP"), QStringLiteral("PRA"), QStringLiteral("PER"), QStringLiteral("ACC"),
        QStringLiteral("MIC"), QStringLiteral("VID"), QStringLiteral("PAN"), QStringLiteral("CAJ"),
        QStringLiteral("LIB"), QStringLiteral("ELA"), QStringLiteral("COL"), QStringLiteral("SEI"),
        QStringLiteral("SEE"), QStringLiteral("REC"), QStringLiteral("MOT"), QStringLiteral("COO"),
        QStringLiteral("COV"), QStringLiteral("DPO"), QStringLiteral("DPV"), QStringLiteral("OFO"),
        QStringLiteral("OFV")};
    return categorias;
}

// Builds a fresh list at each call: 22 names for TOTCOS, 23 each for TOTIMP and TOTDTO, and
// TOTIMPCDTO, 69 in all.
QStringList CamposTotales()
{
    QStringList l;
    for (const QString& c : CategoriasTotales())
        l << QStringLiteral("TOTCOS") + c;
    l << QStringLiteral("TOTCOS");
    for (const char* t : {"TOTIMP", "TOTDTO"}) {
        for (const QString& c : CategoriasTotales())
            l << QLatin1String(t) + c;
        // NOC is added by hand here because only these two groups have it; putting it in
        // CategoriasTotales would also produce a TOTCOSNOC.
        l << QLatin1String(t) + QStringLiteral("NOC") << QLatin1String(t);
    }
    l << QStringLiteral("TOTIMPCDTO");
    return l;
}

const QStringList& CamposOpcionesConfiguracion()
{
    static const QStringList campos = {QStringLiteral("VIDRIO"),     QStringLiteral("JUNQUILLOS"),
                                       QStringLiteral("SELLADO"),    QStringLiteral("ANGUJUNTAC"),
                                       QStringLiteral("PUERTACERR"), QStringLiteral("CANAL16"),
                                       QStringLiteral("CALIDAD"),    QStringLiteral("MICROVENTI")};
    return campos;
}

const QStringList& CamposManoConfiguracion()
{
    static const QStringList campos = {QStringLiteral("MANOCOPE"), QStringLiteral("MANOCELA"),
                                       QStringLiteral("MANOCCOL"), QStringLiteral("MANOCSEI"),
                                       QStringLiteral("MANOCSEE"), QStringLiteral("MANOCREC"),
                                       QStringLiteral("MANOCOTR")};
    return campos;
}

TDatosPtjDescuento_QueLin ModoDescuentoLinea(int CabeceraPtjDtoQueC, const TClienteDescuento& Cliente)
{
    if (CabeceraPtjDtoQueC != dpdqcIndicadoEnLineas || !Cliente.Encontrado)
        return dpdqlSinDescuento;
    // The customer's two modes are stored as integers of different enumerations, so each goes
    // through its own conversion before they can share one result type.
    const TDatosPtjDescuento_QueLin modo =
        Cliente.PtjDtoQueC == dpdqcIndicadoEnLineas
            ? DatosPtjDescuento_QueLin_DeInteger(Cliente.PtjDtoQueL)
            : DatosPtjDescuento_QueCab_AQueLin(DatosPtjDescuento_QueCab_DeInteger(Cliente.PtjDtoQueC));
    return modo == dpdqlUnknow ? dpdqlSinDescuento : modo;
}

bool DescuentoUnico(TDatosPtjDescuento_QueLin Modo)
{
    return Modo == dpdqlUnicoOculto || Modo == dpdqlUnicoVisible;
}

bool DescuentoDetallado(TDatosPtjDescuento_QueLin Modo)
{
    return Modo == dpdqlVariosOcultos || Modo == dpdqlVariosVisibles;
}

// Collects the pairs in a vector, not a map, so that the writing order is kept. Nothing is looked
// up here: whatever depends on the header, customer or configuration must already be in the
// origin.
std::vector<std::pair<QString, QVariant>> Defectos(const TOrigenDefectos& o)
{
    std::vector<std::pair<QString, QVariant>> v;
    const auto pon = [&v](const QString& campo, QVariant valor) { v.emplace_back(campo, std::move(valor)); };
    const auto pons = [&](std::initializer_list<const char*> campos, const QVariant& valor) {
        for (const char* c : campos)
            pon(QLatin1String(c), valor);
    };
    const bool linea = EsLineaDiario(o.DiarioLOE);
    const bool normal = o.TipoLinea == dtlNormal;
    // The configuration's value is used only when the condition holds and the record has the
    // field. Otherwise the given blank is written, which also fixes the type of the value, so it
    // must suit the field.
    const auto config = [&](const QString& campo, bool cuando, const QVariant& vacio) {
        pon(campo, cuando && o.Configuracion.contains(campo) ? o.Configuracion.value(campo) : vacio);
    };

    pon(QStringLiteral("CODIGO"), QString());
    // A structure belongs to no document, so it gets a blank number and version 0 whatever the
    // origin holds.
    pon(QStringLiteral("NUMERO"), linea ? o.Numero : QString());
    pon(QStringLiteral("VERSION"), linea ? o.Version : 0);
    pon(QStringLiteral("LINEA"), o.Linea);
    pons({"DESCRIPCIO", "DESCRIPCOP", "VIENEDENUM", "REFERENCIA", "SERIE", "ESTRUCTU", "CONCEPCODI", "CONCEPREAG"},
         QString());
    pons({"VIENEDEVER", "VIENEDELIN"}, 0);
    pon(QStringLiteral("CONCEPCOST"), 0.0);
    pon(QStringLiteral("CONCEPFIJA"), false);
    pon(QStringLiteral("TIPO"), int(o.TipoLinea));
    pons({"ANCHO", "ALTO"}, 1000);
    pons({"SEPVANO", "VIDRIOINC", "PANELINC"}, 0);
    config(QStringLiteral("VIDRIO"), normal, QString());
    pon(QStringLiteral("VIDRIOCANT"), int(devcNormales));
    pon(QStringLiteral("VIDRIOINTE"), false);
    // VIDRIO was written above with a blank text as its fallback, so it is skipped here to avoid a
    // second entry. Of the rest, MICROVENTI falls back to false and the others to 0.
    for (const QString& c : CamposOpcionesConfiguracion())
        if (c != QLatin1String("VIDRIO"))
            config(c, normal, c == QLatin1String("MICROVENTI") ? QVariant(false) : QVariant(0));
    // Each finish field has a partner named by swapping its first four letters, so ACABPERI gives
    // SUBACAPERI. A name added here must begin with ACAB.
    for (const char* c : {"ACABPER", "ACABPERI", "ACABPERE", "ACABPERM", "ACABACC", "ACABPAN", "ACABBAR", "ACABLIB"}) {
        pon(QLatin1String(c), QString());
        pon(QStringLiteral("SUBACA") + QLatin1String(c).mid(4), QString());
    }
    pons({"MANOHELA", "MANOHCOL", "MANOHSEI", "MANOHSEE", "MANOHREC", "MANOHOTR", "MANOMSEI", "MANOMSEE", "MANOMREC"},
         0.0);
    pons({"MANOQSEE", "MANOQREC"}, int(dmolTodos));
    // Labour values come from the configuration only when ManoEnLineas is set. The operator
    // MANOCOPE falls back to a text, the rates to 0.
    for (const QString& c : CamposManoConfiguracion())
        config(c, o.ManoEnLineas, c == QLatin1String("MANOCOPE") ? QVariant(QString()) : QVariant(0.0));
    pon(QStringLiteral("CANTIDAD"), 1.0);
    pon(QStringLiteral("CANTIDADSE"), 0.0);

    // This mode also decides which customer percentages are copied below. A single mode fills only
    // PTJDTOUNI1 and PTJDTOUNI2, a detailed one only the forty by category, and with
    // dpdqlSinDescuento all of them are 0.
    const TDatosPtjDescuento_QueLin modo = ModoDescuentoLinea(o.CabeceraPtjDtoQueC, o.Cliente);
    pon(QStringLiteral("PTJDTOQUEL"), int(modo));
    // A percentage missing from the customer's set counts as 0, so the field is still written.
    const auto ptj = [&](const QString& campo, bool cuando) {
        pon(campo, cuando ? o.ClientePtj.value(campo, 0.0) : 0.0);
    };
    ptj(QStringLiteral("PTJDTOUNI1"), DescuentoUnico(modo));
    ptj(QStringLiteral("PTJDTOUNI2"), DescuentoUnico(modo));
    for (const QString& c : CamposPtjDetallados())
        ptj(c, DescuentoDetallado(modo));
    for (const QString& c : CamposTotales())
        pon(c, 0.0);
    pons({"FIJADO", "NOCALCULAR"}, false);
    // Starts true only for a journal line of a type other than dtlNormal; a normal line and any
    // structure start with false.
    pon(QStringLiteral("OKCALC"), linea && !normal);
    return v;
}

std::optional<int> SiguienteLinea(std::optional<int> UltimaLinea)
{
    return Documento::LineaSiguiente(UltimaLinea);
}

// ---- Buttons ----

const std::vector<THerramienta>& Herramientas()
{
    // Modo is what Pulsado compares with the current design mode, so no two rows may share one or
    // two buttons would show as pressed together.
    static const std::vector<THerramienta> h = {
        {17, "Relleno", demgDisInsRelleno, deef_Relleno, "BUTTON_DISENYO_MODORELLENO",
         "Pulse para poner el diseño en modo relleno"},
        {18, "Recuadro", demgDisInsRecuadro, deef_Recuadro, "BUTTON_DISENYO_MODORECUADRO",
         "Pulse para poner el diseño en modo recuadro completo"},
        {19, "LTR", demgDisInsLadosLTR, deef_LadosLTR, "BUTTON_DISENYO_MODOLADOSLTR",
         "Pulse para poner el diseño en modo lados izquierdo + superior + derecho"},
        {20, "LBR", demgDisInsLadosLBR, deef_LadosLBR, "BUTTON_DISENYO_MODOLADOSLBR",
         "Pulse para poner el diseño en modo lados izquierdo + inferior + derecho"},
        {21, "TLB", demgDisInsLadosTLB, deef_LadosTLB, "BUTTON_DISENYO_MODOLADOSTLB",
         "Pulse para poner el diseño en modo lados izquierdo + superior + inferior"},
        {22, "TRB", demgDisInsLadosTRB, deef_LadosTRB, "BUTTON_DISENYO_MODOLADOSTRB",
         "Pulse para poner el diseño en modo lados superior + derecho + inferior"},
        {23, "LR", demgDisInsLadosLR, deef_LadosLR, "BUTTON_DISENYO_MODOLADOSLR",
         "Pulse para poner el diseño en modo lados izquierdo + derecho"},
        {24, "TB", demgDisInsLadosTB, deef_LadosTB, "BUTTON_DISENYO_MODOLADOSTB",
         "Pulse para poner el diseño en modo lados superior + inferior"},
        {25, "L", demgDisInsLadoL, deef_LadoL, "BUTTON_DISENYO_MODOLADOSL",
         "Pulse para poner el diseño en modo lados izquierdo"},
        {26, "T", demgDisInsLadoT, deef_LadoT, "BUTTON_DISENYO_MODOLADOST",
         "Pulse para poner el diseño en modo lados superior"},
        {27, "R", demgDisInsLadoR, deef_LadoR, "BUTTON_DISENYO_MODOLADOSR",
         "Pulse para poner el diseño en modo lados derecho"},
        {28, "B", demgDisInsLadoB, deef_LadoB, "BUTTON_DISENYO_MODOLADOSB",
         "Pulse para poner el diseño en modo lados inferior"},
        {29, "V", demgDisInsSeparadorV, deef_DivisorV, "BUTTON_DISENYO_MODODIVISORV",
         "Pulse para poner el diseño en modo divisor vertical"},
        {30, "H", demgDisInsSeparadorH, deef_DivisorH, "BUTTON_DISENYO_MODODIVISORH",
         "Pulse para poner el diseño en modo divisor horizontal"},
    };
    return h;
}

// Gives a pointer into the static table, which stays valid and must not be freed. Any number
// outside 17 to 30 gives null, and Pulsado relies on that to go on to its later ranges.
const THerramienta* Herramienta(int Numero)
{
    for (const THerramienta& h : Herramientas())
        if (h.Numero == Numero)
            return &h;
    return nullptr;
}

TDatosEstructura_ModoGrafico ModoDisenyoBoton(int Numero, bool Editable)
{
    switch (Numero) {
    case 14: return demgDisMostrar;
    case 15: return Editable ? demgDisModCotas : demgDisVerCotas;
    case 16: return Editable ? demgDisSuprimir : demgUnknow;
    default: return demgUnknow;
    }
}

TDatosEstructura_ModoContenidos ContenidoBoton(int Numero)
{
    // The cast depends on the order of the enumeration: button 31 becomes value 1 and button 35
    // value 5. Reordering the kinds would change what the buttons select.
    return Numero >= 31 && Numero <= 35 ? TDatosEstructura_ModoContenidos(Numero - 30) : demcUnknow;
}

TDatosEstructura_ModoGrafico OperacionBoton(int Numero)
{
    switch (Numero) {
    case 36: return demgConInsertar;
    case 37: return demgConSuprimir;
    case 38: return demgConModificar;
    case 39: return demgConMostrar;
    default: return demgUnknow;
    }
}

bool AddHabilitado(bool Editable, TDatosEstructura_ModoContenidos Contenido)
{
    return Editable && (Contenido == demcPerfiles2 || Contenido == demcAccesorios);
}

std::optional<TDatosEstructura_ModoGrafico> OperacionPermitida(int Numero, bool Editable,
                                                                 TDatosEstructura_ModoContenidos Contenido)
{
    const TDatosEstructura_ModoGrafico op = OperacionBoton(Numero);
    // Without edit rights only button 39 gets through, so 38 is refused but 39 gives
    // demgConMostrar. By the last test Editable is known to be true for button 36, hence the
    // literal; with demcAccesorios it gives demgConInsertar, with demcPerfiles1 nothing.
    if (op == demgUnknow || (!Editable && Numero != 39) || (Numero == 36 && !AddHabilitado(true, Contenido)))
        return std::nullopt;
    return op;
}

// An empty result differs from false: it means the button has no pressed state at all, as with 10,
// and not that it should be raised.
std::optional<bool> Pulsado(int Numero, const TEstadoBotones& e)
{
    if (Numero == 8)
        return e.NoCalcular;
    if (Numero == 9)
        return e.Fijado;
    if (Numero == 14)
        return e.ModoDisenyo == demgDisMostrar;
    // Both forms of the dimension mode count, since ModoDisenyoBoton returns one or the other for
    // this button depending on Editable.
    if (Numero == 15)
        return e.ModoDisenyo == demgDisVerCotas || e.ModoDisenyo == demgDisModCotas;
    if (Numero == 16)
        return e.ModoDisenyo == demgDisSuprimir;
    if (const THerramienta* h = Herramienta(Numero))
        return e.ModoDisenyo == h->Modo;
    if (Numero >= 31 && Numero <= 35)
        return e.ModoContenidoCon == ContenidoBoton(Numero);
    if (Numero >= 36 && Numero <= 39)
        return e.ModoContenidoOpe == OperacionBoton(Numero);
    if (Numero == 40)
        return e.VerGridCont;
    // As with the contents kinds, the number is turned straight into the enumeration, 41 to value
    // 1 and 44 to value 4.
    if (Numero >= 41 && Numero <= 44)
        return e.ModoDespiece == TDatosEstructura_ModoDespiece(Numero - 40);
    return std::nullopt;
}

std::vector<int> BotonesDePagina(int Pagina)
{
    // Both ends are included, so page 0 gives 2 and 3 and page 1 gives 4 to 10. Button 1 is on no
    // page.
    static const std::pair<int, int> kRangos[] = {{2, 3}, {4, 10}, {11, 30}, {31, 40}, {41, 44}};
    // The limit is the number of rows above and must grow with them. A page outside it gives an
    // empty list.
    if (Pagina < 0 || Pagina >= 5)
        return {};
    std::vector<int> r;
    for (int n = kRangos[Pagina].first; n <= kRangos[Pagina].second; ++n)
        r.push_back(n);
    return r;
}

QString TextoMedida(const QString& Prefijo, double Valor)
{
    return Prefijo + General::Int_ToStrGrouped(MedidaEntera(Valor));
}

} // namespace talvex::DiarioPresupuestos_Edit_LineaEstructura
