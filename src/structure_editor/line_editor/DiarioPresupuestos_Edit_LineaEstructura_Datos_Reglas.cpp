/*
 * Decides how the data pages of a structure or document line look and which values they accept,
 * without touching a widget or a database. Aspecto turns a state snapshot into a complete
 * description of captions, visibility, editability, colours and texts, starting from the control
 * lists and refining them in steps whose order matters. The field table, EnRango and the error
 * finders judge values, and the Motivo functions phrase the refusals. Totales fills the category
 * panels through a value-reading callback. The lists and tables are function-local statics built
 * on first use; otherwise results depend on the arguments, and some arrays must stay in step with
 * PanelesCategorias.
 */
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Datos_Reglas.h"

#include "documents/Datos_DiarioSeleccion.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Typed.h"
#include "structure/Estructura_Blob.h"
#include "structure_editor/contents/EstructuraEditor_Campos.h"

#include <QRegularExpression>

#include <cmath>

namespace talvex::DiarioPresupuestos_Edit_LineaEstructura {

using namespace Datos;

const QString kMsgCodigoRepetido = QStringLiteral("Ya existe otra estructura con este código");
const QString kMsgNoCalcular =
    QStringLiteral("¿ Está seguro de activar que no se calcule el desglose interno, y que además el importe final lo "
                   "indique usted");

namespace {

// Joins the prefix to each name and keeps the given order, which matters to PanelesCategorias
// because other arrays are matched to it by index.
QStringList prefijados(const char* Prefijo, std::initializer_list<const char*> Nombres)
{
    QStringList l;
    for (const char* n : Nombres)
        l << QLatin1String(Prefijo) + QLatin1String(n);
    return l;
}

// Kept apart from ControlesDat1 for readability; these finish boxes get no later rule in Aspecto,
// so they show for a line of any of the four journals.
const QStringList& acabadosDat1()
{
    static const QStringList l = prefijados("Dat1_Ed",
        {"AcabPer", "SubacaPer", "AcabPerI", "SubacaPerI", "AcabPerE", "SubacaPerE", "AcabPerM", "SubacaPerM",
            "AcabAcc", "SubacaAcc", "AcabPan", "SubacaPan", "AcabBar", "SubacaBar", "AcabLib", "SubacaLib"});
    return l;
}

// Aspecto hides this group as a block on invoices and on lines of loose materials, so a control
// added here inherits that rule.
const QStringList& opcionesDat1()
{
    static const QStringList l = prefijados("Dat1_",
        {"EdEstructu", "EdSepvano", "Button_Vidrio", "EdVidrioCant", "EdVidrioInte", "EdJunquillos", "EdSellado",
            "EdAnguJuntaC", "EdPuertaCerr", "EdCanal16", "EdCalidad", "EdMicroventi"});
    return l;
}

// Hour boxes that disappear together when the line is marked as not calculated.
const QStringList& horasDat1()
{
    static const QStringList l =
        prefijados("Dat1_Ed", {"ManoHEla", "ManoHCol", "ManoHSeI", "ManoHSeE", "ManoHRec", "ManoHOtr"});
    return l;
}

// Journal texts by journal (quotes, orders, delivery notes, invoices).
QString porDiario(TDatosDiario D, const char* const (&Textos)[4])
{
    // The journal is turned into an index by subtracting the first one, so the four texts must
    // follow the enum order from quotes to invoices. A journal outside that range gives an empty
    // text instead of reading past the array. The literals hold accents, hence fromUtf8.
    return D >= dd_Presupuestos && D <= dd_Facturas ? QString::fromUtf8(Textos[D - dd_Presupuestos]) : QString();
}

} // namespace

// An unknown name yields a reference to one shared default entry and adds nothing to the table, so
// reading a misspelt control fails silently with default values.
const TControlDatos& TAspectoDatos::operator[](const QString& Nombre) const
{
    static const TControlDatos kNinguno;
    const auto i = Controles.constFind(Nombre);
    return i == Controles.constEnd() ? kNinguno : *i;
}

// The order is a contract: the hint texts in Aspecto and the sums in Totales are paired with these
// nine names by position. Inserting or moving a panel means changing both arrays the same way.
const QStringList& PanelesCategorias()
{
    static const QStringList l =
        prefijados("Dat1_PanTotCos", {"Per", "Acc", "Vid", "Pan", "Caj", "Mat", "Man", "Con", "Pro"});
    return l;
}

const QStringList& ControlesDat0()
{
    static const QStringList l = prefijados("Dat0_",
        {"EdCodigo", "EdSerie", "EdDescripcio", "EdObservac", "EdAncho", "EdAlto", "EdSepvano", "EdVidrio",
            "EdVidrioCant", "EdVidrioInte", "EdJunquillos", "EdSellado", "EdAnguJuntaC", "EdPuertaCerr", "EdCanal16",
            "EdCalidad", "EdMicroventi", "EdManoHEla", "EdManoHCol", "EdManoHSeI", "EdManoHSeE", "EdManoHRec",
            "EdManoHOtr", "EdManoMSeI", "EdManoMSeE", "EdManoMRec", "EdManoQSeE", "EdManoQRec"});
    return l;
}

const QStringList& ControlesDat1()
{
    // The lambda runs once, on the first call, and joins the partial lists. A control absent from
    // here misses the baseline pass in Aspecto and exists there only if a later rule names it.
    static const QStringList l = [] {
        QStringList r = prefijados("Dat1_",
            {"EdNumero", "EdVersion", "EdLinea", "EdVieneDeNum", "EdVieneDeVer", "EdVieneDeLin", "EdReferencia",
                "EdSerie", "EdDescripcio", "EdAncho", "EdAlto", "EdVidrio"});
        r << opcionesDat1() << acabadosDat1() << horasDat1();
        r << prefijados("Dat1_",
            {"EdManoMSeI", "EdManoMSeE", "EdManoMRec", "EdManoQSeE", "EdManoQRec", "Button_CostesHoraMano",
                "EdCantidad", "PanCantidadSe", "PanCantidadPn", "EdPtjDtoQueL", "EdPtjDtoUni1", "EdPtjDtoUni2",
                "Button_PtjDto", "EdTotImp", "EdTotImpCDto", "PanTotCos", "PanTotUni", "PanTotDto", "PanTotBenC",
                "PanSinCalculos", "Button_NoCalcular", "Button_Fijado", "Button_Importes", "LabHorasSeI", "LabHorasSeE",
                "LabHorasRec"});
        r << PanelesCategorias();
        return r;
    }();
    return l;
}

// Works by overwriting: a baseline is set for whole groups and later calls refine single controls.
// Moving a general rule below a specific one would undo the specific one.
TAspectoDatos Aspecto(const TEstadoDatos& s)
{
    TAspectoDatos a;
    // The cast relies on both enums giving the four journals the same numbers. A state outside the
    // quote to invoice range becomes dd_Unknow, which switches off the journal rules below.
    const TDatosDiario d =
        s.DiarioLOE >= ddloe_Presupuestos && s.DiarioLOE <= ddloe_Facturas ? TDatosDiario(int(s.DiarioLOE)) : dd_Unknow;
    const bool diario = d != dd_Unknow;
    const bool catalogo = s.DiarioLOE == ddloe_Estructuras;
    // Journals other than invoices, where the line can still be calculated and its options and
    // quantity are shown.
    const bool j123 = diario && d != dd_Facturas;
    const bool estructura = catalogo || s.TipoLinea == dtlNormal;
    const bool edit = s.EditMode != General::rem_Show;
    // Both flags count only for a journal line; for a catalogue structure they are ignored even if
    // set in the state.
    const bool nc = diario && s.NoCalcular;
    const bool fij = diario && s.Fijado;
    // An invoice line counts as up to date whatever the flag says, so it is not painted red and
    // its calculate button stays disabled.
    const bool lineaOk = s.OkCalcLinea || d == dd_Facturas;
    // The catalogue has no document header to recalculate, so the header is taken as up to date
    // there too.
    const bool cabOk = s.OkCalcCab || d == dd_Facturas || catalogo;
    const bool enLineas = s.CabPtjDtoQueC == dpdqcIndicadoEnLineas;
    // The line's own discount mode matters only when the header leaves discounts to the lines;
    // otherwise -1 replaces it, so a mode still stored in the line has no effect.
    const int modoLinea = enLineas ? s.LinPtjDtoQueL : -1;
    // True when the discount is hidden, whether the header decides it or the line does. It later
    // selects which of the two total boxes can be typed in.
    const bool oculto = s.CabPtjDtoQueC == dpdqcUnicoOculto || s.CabPtjDtoQueC == dpdqcVariosOcultos ||
        modoLinea == dpdqlUnicoOculto || modoLinea == dpdqlVariosOcultos;
    const bool unico = modoLinea == dpdqlUnicoOculto || modoLinea == dpdqlUnicoVisible;
    const bool detallado = modoLinea == dpdqlVariosOcultos || modoLinea == dpdqlVariosVisibles;

    // 1. Caption.
    static const char* const kModos[] = {"Mostrando ", "Modificando ", "Añadiendo "};
    static const char* const kTipos[] = {"linea de presupuesto con concepto", "linea de pedido con concepto",
        "linea de albarán con concepto", "linea de factura con concepto"};
    // The clamp keeps an unexpected mode value inside the three-entry array; the texts must follow
    // the numeric order of the edit modes.
    a.Caption = QString::fromUtf8(kModos[std::clamp(int(s.EditMode), 0, 2)]);
    if (diario)
        a.Caption += porDiario(d, kTipos) +
            (s.TipoLinea == dtlNormal ? QStringLiteral(" con una estructura")
                                      : QStringLiteral(" con materiales sueltos"));
    else
        a.Caption += QStringLiteral("estructura");
    // 2, 3.
    a.SaveEnabled = edit;
    // Needs a structure to calculate: shown in the catalogue and on normal lines of quotes, orders
    // and delivery notes, but not on invoices or for loose materials.
    a.CalcVisible = (j123 || catalogo) && estructura;
    // Enabled only while the calculation is out of date, so a line already calculated offers
    // nothing to press.
    a.CalcEnabled = edit && !lineaOk;
    a.NotasEditable = edit;

    // 4. "Datos 0".
    for (const QString& c : ControlesDat0()) {
        TControlDatos& x = a.Controles[c];
        x.Visible = catalogo;
        // The EdManoM boxes are never typed in. Their colour tells whether they match the last
        // calculation: teal when current, red when not.
        x.Editable = edit && !c.startsWith(QLatin1String("Dat0_EdManoM"));
        if (c.startsWith(QLatin1String("Dat0_EdManoM")))
            x.Color = lineaOk ? cdTeal : cdRojo;
    }
    // The code can be typed only while adding; modifying an existing structure keeps it fixed.
    // This must follow the loop, which had made it editable in both cases.
    a.Controles[QStringLiteral("Dat0_EdCodigo")].Editable = s.EditMode == General::rem_Add;

    // 5, 6. "Datos 1".
    const auto pon = [&](const QString& c, bool visible) {
        // Visibility and editability are both rewritten on each call, so the exceptions to
        // editability have to come after the last use of this helper.
        TControlDatos& x = a.Controles[c];
        x.Visible = visible;
        x.Editable = edit;
    };
    // Baseline: the whole page shows for a journal line and hides for the catalogue. The calls
    // below only narrow this.
    for (const QString& c : ControlesDat1())
        pon(c, diario);
    const bool porMetro = diario && !nc;
    for (const char* c : {"Dat1_EdVersion"})
        pon(QLatin1String(c), d == dd_Presupuestos);
    // The origin shrinks with the journal: an order shows number, version and line, a delivery
    // note number and line, an invoice only the number, and a quote none.
    pon(QStringLiteral("Dat1_EdVieneDeNum"), d == dd_Pedidos || d == dd_Albaranes || d == dd_Facturas);
    pon(QStringLiteral("Dat1_EdVieneDeVer"), d == dd_Pedidos);
    pon(QStringLiteral("Dat1_EdVieneDeLin"), d == dd_Pedidos || d == dd_Albaranes);
    pon(QStringLiteral("Dat1_EdSerie"), diario && estructura);
    // Glass stays visible on invoices, unlike the glass options and button handled in the next
    // loop.
    pon(QStringLiteral("Dat1_EdVidrio"), diario && estructura);
    for (const QString& c : opcionesDat1())
        pon(c, j123 && estructura);
    for (const QString& c : horasDat1())
        pon(c, diario && !nc);
    // Each of the three labour types is judged on its own, so one may be charged by metre while
    // another goes by hours.
    const bool mSeI = porMetro && s.ManoQSeI == dmocPorMetro;
    const bool mSeE = porMetro && s.ManoQSeE == dmocPorMetro;
    const bool mRec = porMetro && s.ManoQRec == dmocPorMetro;
    pon(QStringLiteral("Dat1_EdManoMSeI"), mSeI);
    pon(QStringLiteral("Dat1_EdManoMSeE"), mSeE);
    pon(QStringLiteral("Dat1_EdManoQSeE"), mSeE);
    pon(QStringLiteral("Dat1_EdManoMRec"), mRec);
    pon(QStringLiteral("Dat1_EdManoQRec"), mRec);
    // Complements the by-metre boxes. With calculation on and ManoQSeI by metre, EdManoMSeI shows
    // and this label hides; otherwise the reverse. On an uncalculated line both are hidden.
    pon(QStringLiteral("Dat1_LabHorasSeI"), diario && !nc && !mSeI);
    pon(QStringLiteral("Dat1_LabHorasSeE"), diario && !nc && !mSeE);
    pon(QStringLiteral("Dat1_LabHorasRec"), diario && !nc && !mRec);
    // Labour costs can be opened from the line only when the document sets them per line.
    pon(QStringLiteral("Dat1_Button_CostesHoraMano"), j123 && !nc && s.ManoQue == dmodEnLineas);
    pon(QStringLiteral("Dat1_EdCantidad"), j123);
    pon(QStringLiteral("Dat1_Button_Fijado"), j123);
    // Served and pending quantities are shown for quotes and orders only, which is why the later
    // journals need no real text for them.
    pon(QStringLiteral("Dat1_PanCantidadSe"), d == dd_Presupuestos || d == dd_Pedidos);
    pon(QStringLiteral("Dat1_PanCantidadPn"), d == dd_Presupuestos || d == dd_Pedidos);
    pon(QStringLiteral("Dat1_EdPtjDtoQueL"), diario && enLineas);
    // The two single percentages and the detailed button exclude each other, since one line mode
    // cannot be both single and detailed. When the header decides the discount, neither is shown.
    pon(QStringLiteral("Dat1_EdPtjDtoUni1"), diario && unico);
    pon(QStringLiteral("Dat1_EdPtjDtoUni2"), diario && unico);
    pon(QStringLiteral("Dat1_Button_PtjDto"), diario && detallado);
    for (const QString& c : PanelesCategorias())
        pon(c, diario && !nc);
    // Cost and profit need the costs flag as well as a calculated line; the category panels stay
    // visible without it and show amounts instead.
    pon(QStringLiteral("Dat1_PanTotCos"), diario && !nc && s.Costes);
    pon(QStringLiteral("Dat1_PanTotBenC"), diario && !nc && s.Costes);
    pon(QStringLiteral("Dat1_PanSinCalculos"), diario && nc);
    // Never editable; always.
    for (const char* c : {"Dat1_EdNumero", "Dat1_EdVersion", "Dat1_EdLinea", "Dat1_EdVieneDeNum", "Dat1_EdVieneDeVer",
             "Dat1_EdVieneDeLin", "Dat1_EdManoMSeI", "Dat1_EdManoMSeE", "Dat1_EdManoMRec"})
        a.Controles[QLatin1String(c)].Editable = false;
    // Enabled even in show mode, where pon had disabled them. Visibility is left as decided above,
    // so a hidden button stays hidden.
    for (const char* c :
        {"Dat1_Button_CostesHoraMano", "Dat1_Button_PtjDto", "Dat1_Button_Importes", "Dat1_Button_Vidrio"})
        a.Controles[QLatin1String(c)].Editable = true;
    // A total is typed by hand only if it is fixed or not calculated, and then in exactly one box.
    // For a fixed line being edited with a hidden discount, oculto is true, so EdTotImpCDto opens
    // and EdTotImp stays locked; with a visible discount it is the other way round.
    a.Controles[QStringLiteral("Dat1_EdTotImp")].Editable = edit && (fij || nc) && !oculto;
    a.Controles[QStringLiteral("Dat1_EdTotImpCDto")].Editable = edit && (fij || nc) && oculto;

    // 7. Placement.
    a.FijadoEnCDto = oculto;

    // 8. Colours.
    for (const char* c : {"Dat1_EdManoMSeI", "Dat1_EdManoMSeE", "Dat1_EdManoMRec"})
        a.Controles[QLatin1String(c)].Color = lineaOk ? cdTeal : cdRojo;
    QStringList totales = PanelesCategorias();
    totales << QStringLiteral("Dat1_PanTotCos") << QStringLiteral("Dat1_PanTotDto") << QStringLiteral("Dat1_PanTotBenC")
            << QStringLiteral("Dat1_PanTotUni");
    // Totals depend on the header as well as on the line, so either one being out of date turns
    // them red. The labour boxes above look at the line alone.
    for (const QString& c : totales)
        a.Controles[c].Color = lineaOk && cabOk ? cdTeal : cdRojo;
    for (const char* c : {"Dat1_EdTotImp", "Dat1_EdTotImpCDto"})
        a.Controles[QLatin1String(c)].Color = lineaOk && cabOk ? cdAzul : cdRojo;

    // 9. Texts by journal.
    static const char* const kNumero[] = {"Presupuesto", "Pedido", "Albarán", "Factura"};
    static const char* const kHintNumero[] = {"Es el presupuesto y versión al que pertenece está linea",
        "Es el pedido al que pertenece está linea", "Es el albarán al que pertenece está linea",
        "Es la factura al que pertenece está linea"};
    // The asterisk only fills the slot of a journal whose control is hidden, here quotes, which
    // have no origin. It keeps the index aligned.
    static const char* const kHintViene[] = {"*", "Es el presupuesto y versión del que viene la linea",
        "Es el pedido del que viene la linea", "Es el albarán del que viene la linea"};
    static const char* const kCantidadSe[] = {"Pedidas", "Servidas", "Facturadas", "*"};
    static const char* const kHintCantidadSe[] = {"Muestra cuantas unidades presupuestadas nos han pedido ya",
        "Muestra cuantas unidades pedidas hemos servido ya", "Muestra cuantas unidades servidas hemos facturado ya",
        "*"};
    // For the catalogue these entries are not created at all, whereas the panel hints below are
    // filled in every case.
    if (diario) {
        a.Textos[QStringLiteral("Dat1_LabNumero")] = porDiario(d, kNumero);
        a.Textos[QStringLiteral("Dat1_LabVieneDe")] = QStringLiteral("Viene de");
        a.Textos[QStringLiteral("Dat1_LabCantidadSe")] = porDiario(d, kCantidadSe);
        for (const char* c : {"Dat1_EdNumero", "Dat1_EdVersion", "Dat1_EdLinea"})
            a.Hints[QLatin1String(c)] = porDiario(d, kHintNumero);
        for (const char* c : {"Dat1_EdVieneDeNum", "Dat1_EdVieneDeVer"})
            a.Hints[QLatin1String(c)] = porDiario(d, kHintViene);
        a.Hints[QStringLiteral("Dat1_PanCantidadSe")] = porDiario(d, kHintCantidadSe);
    }
    // 10. Panel hints.
    static const char* const kQue[] = {"de los perfiles", "de los accesorios", "de los vidrios", "de los paneles",
        "de los cajones", "de los materiales libres", "de la mano de obra", "de los conceptos ocultos",
        "del prorrateo (despunte)"};
    // Pairs each panel with its phrase by position. With costs on, the first panel reads "Muestra
    // el coste de los perfiles"; with costs off, "Muestra el importe de los perfiles".
    for (int i = 0; i < PanelesCategorias().size(); ++i)
        a.Hints[PanelesCategorias()[i]] =
            (s.Costes ? QStringLiteral("Muestra el coste ") : QStringLiteral("Muestra el importe ")) +
            QString::fromUtf8(kQue[i]);
    a.Hints[QStringLiteral("Dat1_PanTotCos")] =
        QStringLiteral("Muestra el coste final (la suma de todos los costes anteriores)");
    a.Hints[QStringLiteral("Dat1_EdTotImp")] = s.Costes
        ? QStringLiteral("Muestra el importe final antes de descuentos")
        : QStringLiteral("Muestra el importe final antes de descuentos (la suma de todos los importes "
                         "anteriores)");
    return a;
}

// A detailed setting in the configuration is enough by itself for a journal line. Otherwise the
// header must leave discounts to the lines and the line must be in one of its two detailed modes.
// The catalogue never offers it.
bool OfreceDescuentoDetallado(
    TDatosDiarioLinOEstructura DiarioLOE, int ConfPtjDtoDeta, int CabPtjDtoQueC, int LinPtjDtoQueL)
{
    if (DiarioLOE < ddloe_Presupuestos || DiarioLOE > ddloe_Facturas)
        return false;
    return ConfPtjDtoDeta == dmodtDetallado ||
        (CabPtjDtoQueC == dpdqcIndicadoEnLineas &&
            (LinPtjDtoQueL == dpdqlVariosOcultos || LinPtjDtoQueL == dpdqlVariosVisibles));
}

// ---- Field rules ----

const std::vector<TReglaCampo>& ReglasCampos()
{
    // Built once and never changed afterwards, so pointers handed out by ReglaDeCampo stay valid.
    static const std::vector<TReglaCampo> r = [] {
        std::vector<TReglaCampo> v;
        // Limits left out become 0 and 0, which for the rules without a numeric range means
        // nothing; do not run EnRango on those.
        const auto add = [&](const char* campo, const char* control, TTipoRegla tipo, bool cambio, double mn = 0,
                             double mx = 0) {
            v.push_back({QLatin1String(campo), QLatin1String(control), tipo, cambio, mn, mx});
        };
        add("CODIGO", "EdCodigo", trCodigo, false);
        add("DESCRIPCIO", "EdDescripcio", trDescripcion, false);
        add("SERIE", "EdSerie", trSerie, true);
        add("ESTRUCTU", "EdEstructu", trEstructura, true);
        add("ANCHO", "EdAncho", trMedida, false, 0, EstructuraBlob::kMedidaMaxima);
        add("ALTO", "EdAlto", trMedida, false, 0, EstructuraBlob::kMedidaMaxima);
        add("SEPVANO", "EdSepvano", trMedida, false, 0, EstructuraBlob::kMedidaMaxima);
        add("VIDRIO", "EdVidrio", trVidrio, true);
        add("VIDRIOCANT", "EdVidrioCant", trVidrioCant, false);
        add("VIDRIOINTE", "EdVidrioInte", trOpcion, false);
        // Spelling out std::pair on the first element fixes the type, so the remaining ones can be
        // plain braces.
        for (const auto& [c, e] : {std::pair{"JUNQUILLOS", "EdJunquillos"}, {"SELLADO", "EdSellado"},
                 {"ANGUJUNTAC", "EdAnguJuntaC"}, {"PUERTACERR", "EdPuertaCerr"}, {"CANAL16", "EdCanal16"},
                 {"CALIDAD", "EdCalidad"}, {"MICROVENTI", "EdMicroventi"}})
            add(c, e, trOpcion, false);
        for (const auto& [c, e] : {std::pair{"ACABPER", "EdAcabPer"}, {"ACABPERI", "EdAcabPerI"},
                 {"ACABPERE", "EdAcabPerE"}, {"ACABPERM", "EdAcabPerM"}, {"ACABACC", "EdAcabAcc"},
                 {"ACABPAN", "EdAcabPan"}, {"ACABBAR", "EdAcabBar"}, {"ACABLIB", "EdAcabLib"}})
            add(c, e, trAcabado, true);
        for (const auto& [c, e] : {std::pair{"SUBACAPER", "EdSubacaPer"}, {"SUBACAPERI", "EdSubacaPerI"},
                 {"SUBACAPERE", "EdSubacaPerE"}, {"SUBACAPERM", "EdSubacaPerM"}, {"SUBACAACC", "EdSubacaAcc"},
                 {"SUBACAPAN", "EdSubacaPan"}, {"SUBACABAR", "EdSubacaBar"}, {"SUBACALIB", "EdSubacaLib"}})
            add(c, e, trSubacabado, false);
        for (const auto& [c, e] :
            {std::pair{"MANOHELA", "EdManoHEla"}, {"MANOHCOL", "EdManoHCol"}, {"MANOHSEI", "EdManoHSeI"},
                {"MANOHSEE", "EdManoHSeE"}, {"MANOHREC", "EdManoHRec"}, {"MANOHOTR", "EdManoHOtr"}})
            add(c, e, trHoras, false, 0, 999.99);
        add("MANOQSEE", "EdManoQSeE", trLados, false);
        add("MANOQREC", "EdManoQRec", trLados, false);
        // A rule without field or control names stands for a group of values; ReglaDeCampo skips
        // it. CamposCostesMano lists the labour cost fields.
        add("", "", trCostesMano, false);
        add("CANTIDAD", "EdCantidad", trCantidad, false, 0, 999999);
        add("PTJDTOQUEL", "EdPtjDtoQueL", trPtjDtoQueL, true);
        // A discount, as every other of a document: at most 100 %.
        add("PTJDTOUNI1", "EdPtjDtoUni1", trPtjDtoUni, true, 0, 100);
        add("PTJDTOUNI2", "EdPtjDtoUni2", trPtjDtoUni, true, 0, 100);
        add("", "", trDescDetallados, false);
        // Negative totals are accepted, unlike measures, hours, quantities and discounts, whose
        // lower limit is 0.
        add("TOTIMP", "EdTotImp", trTotal, false, -9999999.99, 9999999.99);
        add("TOTIMPCDTO", "EdTotImpCDto", trTotal, false, -9999999.99, 9999999.99);
        return v;
    }();
    return r;
}

// Exact, case-sensitive search that returns null for an unknown field, so callers must check. The
// empty-name test stops an empty Campo from matching one of the group rules.
const TReglaCampo* ReglaDeCampo(const QString& Campo)
{
    for (const TReglaCampo& r : ReglasCampos())
        if (!r.Campo.isEmpty() && r.Campo == Campo)
            return &r;
    return nullptr;
}

bool EnRango(double Valor, double Min, double Max, bool Entero)
{
    // Half a unit of the last decimal of the limits: 999.99 stored as 999.9899999.
    constexpr double kTol = 1e-7;
    // The finite test is needed because NaN compares false with both limits and would otherwise
    // pass. The tolerance absorbs binary rounding: with a maximum of 100, 100.00000005 is accepted
    // and 100.001 is not.
    if (!std::isfinite(Valor) || Valor < Min - kTol || Valor > Max + kTol)
        return false;
    // Whole numbers are judged with the same tolerance, so 2.99999999 counts as 3 while 2.5 is
    // refused.
    return !Entero || std::abs(Valor - std::round(Valor)) < kTol;
}

// Gives the flag field that a finish must have set for this use. ACABPERI and ACABPERE share one
// flag. Fields not in the table, such as ACABBAR and ACABLIB, return an empty name, meaning there
// is no flag to check.
QString BanderaAcabado(const QString& Campo)
{
    static const QHash<QString, QString> kBanderas = {
        {QStringLiteral("ACABPER"), QStringLiteral("ENPERFILES")},
        {QStringLiteral("ACABPERI"), QStringLiteral("ENPERFILEI")},
        {QStringLiteral("ACABPERE"), QStringLiteral("ENPERFILEI")},
        {QStringLiteral("ACABPERM"), QStringLiteral("ENPERFILEM")},
        {QStringLiteral("ACABACC"), QStringLiteral("ENACCESORI")},
        {QStringLiteral("ACABPAN"), QStringLiteral("ENPANELES")},
    };
    return kBanderas.value(Campo);
}

bool AcabadoObligatorio(const QString& Campo)
{
    return Campo == QLatin1String("ACABPER");
}

// Tells which percentages to clear when the line's discount mode changes, so those of the old mode
// do not linger. Choosing dpdqlUnicoVisible keeps the single ones, clears the detailed ones and is
// accepted. A mode outside the range is rejected with both clear flags set, so look at Rechazado
// first.
TCambioPtjDto CambioPtjDtoQueL(int Modo)
{
    TCambioPtjDto c;
    c.CeroUnicos = Modo != dpdqlUnicoOculto && Modo != dpdqlUnicoVisible;
    c.CeroDetallados = Modo != dpdqlVariosOcultos && Modo != dpdqlVariosVisibles;
    c.Rechazado = Modo <= dpdqlUnknow || Modo > dpdqlVariosVisibles;
    return c;
}

const QStringList& CamposCostesMano()
{
    static const QStringList l = {QStringLiteral("MANOCELA"), QStringLiteral("MANOCCOL"), QStringLiteral("MANOCSEI"),
        QStringLiteral("MANOCSEE"), QStringLiteral("MANOCREC"), QStringLiteral("MANOCOTR")};
    return l;
}

// Returns the first wrong field, or an empty name when all is well. A blank operator is allowed;
// one that is filled in but does not exist is reported before the costs are looked at. A cost
// absent from the table reads as 0 and passes.
QString CampoManoErroneo(const QString& Operario, bool OperarioExiste, const QHash<QString, double>& Costes)
{
    if (!Operario.trimmed().isEmpty() && !OperarioExiste)
        return QStringLiteral("MANOCOPE");
    for (const QString& c : CamposCostesMano())
        if (!EnRango(Costes.value(c), 0, 999.999))
            return c;
    return {};
}

QString CampoDetalladoErroneo(const QHash<QString, double>& Ptj)
{
    // The fixed list makes the reported field predictable, since a QHash has no defined order.
    // Twenty categories with two discounts each give forty names, from PTJDTOPRP1 and PTJDTOPRP2
    // onwards.
    static const QStringList orden = [] {
        QStringList l;
        for (const char* c : {"PRP", "PRA", "PER", "ACC", "MIC", "VID", "PAN", "CAJ", "LIB", "ELA", "COL", "SEI", "SEE",
                 "REC", "MOT", "COO", "COV", "DPT", "OFE", "NOC"})
            for (int k = 1; k <= 2; ++k)
                l << QStringLiteral("PTJDTO%1%2").arg(QLatin1String(c)).arg(k);
        return l;
    }();
    // A percentage missing from the table counts as 0 and is accepted.
    for (const QString& c : orden)
        if (!EnRango(Ptj.value(c), 0, 100))
            return c;
    return {};
}

// ---- The quantity ----

QString TextoCantidad(double Cantidad, bool Editando, bool Catalogo)
{
    if (Catalogo)
        return {};
    // Quantities are shown as whole units, with halves rounded away from zero: 2.5 becomes 3.
    // While editing, the digits are left ungrouped so the box holds a plain number.
    const auto n = static_cast<long long>(std::llround(Cantidad));
    return Editando ? QString::number(n) : General::Int_ToStrGrouped(n);
}

// A blank box means 0, while text that is not an integer gives nullopt; callers must keep the two
// apart, because only the second is an error.
std::optional<long long> CantidadDeTexto(const QString& Texto)
{
    if (General::Str_IsBlank(Texto))
        return 0;
    long long n = 0;
    if (!General::Str_ReadInteger(Texto, n))
        return std::nullopt;
    return n;
}

// ---- Why a value or a save is refused ----

namespace {
QString nombre(const QString& Etiqueta)
{
    return QStringLiteral("«") + Etiqueta + QStringLiteral("»");
}
} // namespace

// An empty result means the text is accepted. Blank text is checked as 0, so with limits 1 to 10
// an empty box gets the range message, not the one about not being a number.
QString MotivoEntero(const QString& Etiqueta, const QString& Texto, long long Min, long long Max)
{
    const std::optional<long long> n = CantidadDeTexto(Texto);
    if (!n)
        return General::Motivo_NoEsNumero(Etiqueta, Texto, true);
    if (*n < Min || *n > Max)
        return MotivoRango(Etiqueta, double(Min), double(Max), 0);
    return {};
}

int MedidaEntera(double Medida)
{
    return EstructuraEditor::RedondeaEntero(Medida);
}

// Compares after rounding both sides in the same way, so decimals that vanish in the rounding do
// not count as a change of measure.
bool MismaMedida(double Registro, double Estructura)
{
    return MedidaEntera(Registro) == MedidaEntera(Estructura);
}

QString MotivoRango(const QString& Etiqueta, double Min, double Max, int Decimales)
{
    return General::Motivo_FueraDeRango(Etiqueta, Min, Max, Decimales);
}

QString MotivoMedida(const QString& Etiqueta, long long Valor)
{
    return nombre(Etiqueta) + QStringLiteral(": la estructura no admite la medida ") + General::Int_ToStrGrouped(Valor) +
           QLatin1Char('.');
}

QString MotivoAcabado(const QString& Etiqueta, const QString& Acabado)
{
    return nombre(Etiqueta) + QStringLiteral(": el acabado «") + Acabado +
           QStringLiteral("» no está marcado para este uso en el fichero de acabados.");
}

// Without a label to name, the message points to the field holding the cursor.
QString MotivoGuardar(const QString& Etiqueta)
{
    if (Etiqueta.isEmpty())
        return QStringLiteral("No se ha guardado: revise el campo en el que está el cursor.");
    return QStringLiteral("No se ha guardado: revise ") + nombre(Etiqueta) + QLatin1Char('.');
}

// ---- Code boxes ----

bool CampoDeCodigo(const QString& Campo)
{
    static const QStringList codigos = {QStringLiteral("CODIGO"),    QStringLiteral("SERIE"),
                                        QStringLiteral("VIDRIO"),    QStringLiteral("ESTRUCTU"),
                                        QStringLiteral("CLIENTE"),   QStringLiteral("FORMAPAGO"),
                                        QStringLiteral("TIPOIVA"),   QStringLiteral("MANOCOPE"),
                                        QStringLiteral("CONCEPCODI"), QStringLiteral("CONCEPREAG")};
    // The prefixes cover the finish and subfinish fields, so a new ACAB or SUBACA field is treated
    // as a code without extending the list.
    return codigos.contains(Campo) || Campo.startsWith(QLatin1String("ACAB")) || Campo.startsWith(QLatin1String("SUBACA"));
}

// ---- Totals ----

QHash<QString, QString> Totales(const std::function<double(const QString&)>& Valor, bool Costes)
{
    // The base chooses cost or amount fields for the category sums alone: PRP is read from
    // TOTCOSPRP with costs and from TOTIMPPRP without them.
    const QString base = Costes ? QStringLiteral("TOTCOS") : QStringLiteral("TOTIMP");
    const auto suma = [&](std::initializer_list<const char*> categorias) {
        double s = 0;
        for (const char* c : categorias)
            s += Valor(base + QLatin1String(c));
        return s;
    };
    const auto texto = [](double x, int decimales) { return General::Float_ToStrFixedBlank(0, decimales, x); };
    QHash<QString, QString> r;
    // Each sum belongs to the panel at the same position in PanelesCategorias. The first adds PRP
    // and PER, so 12.5 and 30 show as 42.5 in the profiles panel.
    const double categorias[] = {suma({"PRP", "PER"}), suma({"PRA", "ACC", "MIC"}), suma({"VID"}), suma({"PAN"}),
        suma({"CAJ"}), suma({"LIB"}), suma({"ELA", "COL", "SEI", "SEE", "REC", "MOT"}), suma({"COO", "COV"}),
        suma({"DPO", "DPV", "OFO", "OFV"})};
    for (int i = 0; i < PanelesCategorias().size(); ++i)
        r.insert(PanelesCategorias()[i], texto(categorias[i], 3));
    // These are read whatever Costes says; the cost and profit panels decide afterwards whether to
    // use them.
    const double cos = Valor(QStringLiteral("TOTCOS")), cdto = Valor(QStringLiteral("TOTIMPCDTO"));
    const double cantidad = Valor(QStringLiteral("CANTIDAD")), servidas = Valor(QStringLiteral("CANTIDADSE"));
    // The cost and the profit after discount are hidden without the costs
    // right: their panels are given nothing then.
    r.insert(QStringLiteral("Dat1_PanTotCos"), Costes ? texto(cos, 3) : QString());
    r.insert(QStringLiteral("Dat1_PanTotDto"), texto(Valor(QStringLiteral("TOTDTO")), 3));
    r.insert(QStringLiteral("Dat1_PanTotBenC"), Costes ? texto(cdto - cos, 3) : QString());
    // The unit price comes from the total after discount: 150 over 4 units gives 37.5. A quantity
    // of 0 gives 0 instead of a division by zero.
    r.insert(QStringLiteral("Dat1_PanTotUni"), texto(cantidad == 0 ? 0 : cdto / cantidad, 3));
    // Whole units without decimals, blank for none; a part of a unit with
    // the quantity's decimals.
    const auto unidades = [](double v) {
        return General::Float_ToStrShort(0, TDatos_DiarioSeleccion::kDecimalesCantidad, v);
    };
    r.insert(QStringLiteral("Dat1_PanCantidadSe"), unidades(servidas));
    // The pending quantity comes from the shared document rule, not from a subtraction here, so
    // this panel follows that rule if it changes.
    r.insert(QStringLiteral("Dat1_PanCantidadPn"), unidades(TDatos_DiarioSeleccion::Pendiente(cantidad, servidas)));
    return r;
}

} // namespace talvex::DiarioPresupuestos_Edit_LineaEstructura
