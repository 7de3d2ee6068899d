// The data pages' rules without widgets: the state of the controls by the
// record, header and rights; the field rules' ranges and finish flags; the
// discount mode's zeroing; the quantity's text; the totals.
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Datos_Reglas.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Datos;
namespace LE = talvex::DiarioPresupuestos_Edit_LineaEstructura;

namespace {

enum TProp { V, E }; // visible, editable

// One expectation on one control. A control may appear twice in a row of the table, once for each
// property, and controls that are not listed are not judged.
struct TEsperado {
    const char* Control;
    TProp Prop;
    bool Valor;
};

// A named state and what must hold in it; the name goes into the failure message, since the rows
// share one loop.
struct TFila {
    const char* Caso;
    LE::TEstadoDatos Estado;
    std::vector<TEsperado> Esperado;
};

// Base state for the tables: line and header calculated, costs allowed, no header discount, labour
// kept in the header and charged by the hour. Cases change only what they are about, so altering a
// default here changes the meaning of the rows built on it.
LE::TEstadoDatos estado(
    TDatosDiarioLinOEstructura d, General::TRecordEditMode m = General::rem_Edit, TDatosTipoLinea t = dtlNormal)
{
    LE::TEstadoDatos s;
    s.DiarioLOE = d;
    s.EditMode = m;
    s.TipoLinea = t;
    s.OkCalcLinea = s.OkCalcCab = true;
    s.Costes = true;
    s.CabPtjDtoQueC = dpdqcSinDescuento;
    s.ManoQue = dmodEnCabecera;
    s.ManoQSeI = s.ManoQSeE = s.ManoQRec = dmocPorHora;
    return s;
}

// The state is taken by value, changed by f and returned, so a row can be written as one
// expression and the caller's own state is left alone.
template <class F>
LE::TEstadoDatos con(LE::TEstadoDatos s, F f)
{
    f(s);
    return s;
}

} // namespace

// Aspecto gets a whole state and returns the look of the controls by name, with no widget
// involved. The rows start from estado and alter it through con, so each shows the effect of a few
// fields.
TEST(LineaEstructuraDatosReglas, VisibilityAndEditabilityFollowTheState)
{
    const std::vector<TFila> filas = {
        {"quote line, calculated", estado(ddloe_Presupuestos),
            {{"Dat1_PanTotCosPer", V, true}, {"Dat1_PanTotCos", V, true}, {"Dat1_PanSinCalculos", V, false},
                {"Dat1_EdTotImp", E, false}, {"Dat1_EdVersion", V, true}, {"Dat1_EdVieneDeNum", V, false},
                {"Dat1_EdEstructu", V, true}, {"Dat1_EdManoHEla", V, true}, {"Dat1_PanCantidadSe", V, true},
                {"Dat1_EdNumero", E, false}, {"Dat1_EdAncho", E, true}, {"Dat1_Button_NoCalcular", E, true},
                {"Dat1_Button_CostesHoraMano", V, false}, {"Dat0_EdCodigo", V, false}}},
        {"no calculation: panels give way, the amount is typed",
            con(estado(ddloe_Presupuestos), [](auto& s) { s.NoCalcular = true; }),
            {{"Dat1_PanTotCosPer", V, false}, {"Dat1_PanTotCosPro", V, false}, {"Dat1_PanTotCos", V, false},
                {"Dat1_PanSinCalculos", V, true}, {"Dat1_EdTotImp", E, true}, {"Dat1_EdTotImpCDto", E, false},
                {"Dat1_EdManoHEla", V, false}, {"Dat1_LabHorasSeI", V, false}}},
        {"fixed amount with a hidden header discount: the amount after discount is typed",
            con(estado(ddloe_Presupuestos),
                [](auto& s) {
                    // With Fijado set, one of the two amounts becomes editable. A hidden discount
                    // moves that from Dat1_EdTotImp to Dat1_EdTotImpCDto, and the other one stays
                    // read-only.
                    s.Fijado = true;
                    s.CabPtjDtoQueC = dpdqcUnicoOculto;
                }),
            {{"Dat1_EdTotImp", E, false}, {"Dat1_EdTotImpCDto", E, true}, {"Dat1_PanTotCosPer", V, true}}},
        {"fixed amount shown in show mode stays read-only",
            con(estado(ddloe_Presupuestos, General::rem_Show), [](auto& s) { s.Fijado = true; }),
            {{"Dat1_EdTotImp", E, false}, {"Dat1_EdAncho", E, false}, {"Dat1_Button_Importes", E, true},
                {"Dat1_Button_Fijado", E, false}}},
        {"order line: its source number, version and line", estado(ddloe_Pedidos),
            {{"Dat1_EdVieneDeNum", V, true}, {"Dat1_EdVieneDeVer", V, true}, {"Dat1_EdVieneDeLin", V, true},
                {"Dat1_EdVersion", V, false}, {"Dat1_PanCantidadSe", V, true}}},
        {"delivery-note line: number and line", estado(ddloe_Albaranes),
            {{"Dat1_EdVieneDeNum", V, true}, {"Dat1_EdVieneDeVer", V, false}, {"Dat1_EdVieneDeLin", V, true},
                {"Dat1_PanCantidadSe", V, false}, {"Dat1_EdCantidad", V, true}}},
        {"invoice line: the number only, no options, no quantity", estado(ddloe_Facturas, General::rem_Show),
            {{"Dat1_EdVieneDeNum", V, true}, {"Dat1_EdVieneDeVer", V, false}, {"Dat1_EdVieneDeLin", V, false},
                {"Dat1_EdEstructu", V, false}, {"Dat1_EdSepvano", V, false}, {"Dat1_EdSerie", V, true},
                {"Dat1_EdCantidad", V, false}, {"Dat1_Button_Fijado", V, false}}},
        {"without permission 7 no costs", con(estado(ddloe_Presupuestos), [](auto& s) { s.Costes = false; }),
            {{"Dat1_PanTotCos", V, false}, {"Dat1_PanTotBenC", V, false}, {"Dat1_PanTotCosPer", V, true},
                {"Dat1_PanTotDto", V, true}}},
        {"single discount of the line",
            con(estado(ddloe_Presupuestos),
                [](auto& s) {
                    // The line's own mode counts only when the header leaves the discount to the
                    // lines, so both fields have to be set. The single mode shows the two
                    // percentage boxes and hides the button for the detailed ones.
                    s.CabPtjDtoQueC = dpdqcIndicadoEnLineas;
                    s.LinPtjDtoQueL = dpdqlUnicoVisible;
                }),
            {{"Dat1_EdPtjDtoQueL", V, true}, {"Dat1_EdPtjDtoUni1", V, true}, {"Dat1_EdPtjDtoUni2", V, true},
                {"Dat1_Button_PtjDto", V, false}}},
        {"detailed discount of the line",
            con(estado(ddloe_Presupuestos),
                [](auto& s) {
                    // The opposite of the single mode: the percentage box gives way to the button,
                    // which can be pressed.
                    s.CabPtjDtoQueC = dpdqcIndicadoEnLineas;
                    s.LinPtjDtoQueL = dpdqlVariosOcultos;
                }),
            {{"Dat1_EdPtjDtoUni1", V, false}, {"Dat1_Button_PtjDto", V, true}, {"Dat1_Button_PtjDto", E, true}}},
        {"a line mode without the header leaving it to the lines counts for nothing",
            con(estado(ddloe_Presupuestos), [](auto& s) { s.LinPtjDtoQueL = dpdqlVariosVisibles; }),
            {{"Dat1_EdPtjDtoQueL", V, false}, {"Dat1_Button_PtjDto", V, false}}},
        {"materials line: no structure fields", estado(ddloe_Presupuestos, General::rem_Edit, dtlMateriales),
            {{"Dat1_EdSerie", V, false}, {"Dat1_EdEstructu", V, false}, {"Dat1_EdVidrio", V, false},
                {"Dat1_EdAcabPer", V, true}, {"Dat1_EdCantidad", V, true}}},
        {"labour in the lines, sealing outside per metre",
            con(estado(ddloe_Pedidos),
                [](auto& s) {
                    // Only the outside sealing changes to metres. Its metres box appears,
                    // read-only, and its hours label goes, while the inside sealing, still by the
                    // hour, keeps the label and hides the metres.
                    s.ManoQue = dmodEnLineas;
                    s.ManoQSeE = dmocPorMetro;
                }),
            {{"Dat1_Button_CostesHoraMano", V, true}, {"Dat1_EdManoMSeE", V, true}, {"Dat1_EdManoQSeE", V, true},
                {"Dat1_EdManoMSeE", E, false}, {"Dat1_LabHorasSeE", V, false}, {"Dat1_LabHorasSeI", V, true},
                {"Dat1_EdManoMSeI", V, false}}},
        {"catalogue record added: its code is typed, the metres never", estado(ddloe_Estructuras, General::rem_Add),
            {{"Dat0_EdCodigo", E, true}, {"Dat0_EdCodigo", V, true}, {"Dat0_EdManoMSeI", E, false},
                {"Dat0_EdAncho", E, true}, {"Dat1_EdAncho", V, false}}},
        {"catalogue record edited keeps its code", estado(ddloe_Estructuras, General::rem_Edit),
            {{"Dat0_EdCodigo", E, false}, {"Dat0_EdSerie", E, true}}},
    };
    for (const TFila& f : filas) {
        const LE::TAspectoDatos a = LE::Aspecto(f.Estado);
        for (const TEsperado& e : f.Esperado) {
            // A name missing from the map stops the test with the case and the control, so a
            // misspelt name in the table can't pass for a hidden or read-only control.
            ASSERT_TRUE(a.Controles.contains(QLatin1String(e.Control))) << f.Caso << ": " << e.Control;
            const LE::TControlDatos& c = a[QLatin1String(e.Control)];
            // Prop picks which of the two flags is compared, and the message says which one it
            // was.
            EXPECT_EQ(e.Prop == V ? c.Visible : c.Editable, e.Valor)
                << f.Caso << ": " << e.Control << (e.Prop == V ? " visible" : " editable");
        }
    }
}

// One state is changed step by step and passed to Aspecto again each time. The result is a
// snapshot, so it has to be asked for anew after a change to the state.
TEST(LineaEstructuraDatosReglas, CaptionsColoursPlacementAndTexts)
{
    struct TCaso {
        LE::TEstadoDatos Estado;
        const char* Caption;
    } casos[] = {
        {estado(ddloe_Presupuestos, General::rem_Add),
            "Añadiendo linea de presupuesto con concepto con una estructura"},
        {estado(ddloe_Albaranes, General::rem_Edit, dtlMateriales),
            "Modificando linea de albarán con concepto con materiales sueltos"},
        {estado(ddloe_Estructuras, General::rem_Show), "Mostrando estructura"},
    };
    // The caption is put together from the edit mode, the journal and the kind of line; a
    // catalogue structure has no line, so its caption stops after the word for the structure.
    for (const TCaso& c : casos)
        EXPECT_EQ(LE::Aspecto(c.Estado).Caption, QString::fromUtf8(c.Caption));

    // Not calculated: metres and totals red; calculated: teal, the amounts blue.
    LE::TEstadoDatos s = estado(ddloe_Presupuestos);
    // The line's flag alone is enough to turn both the metres and the totals red, although the
    // header is still calculated.
    s.OkCalcLinea = false;
    LE::TAspectoDatos a = LE::Aspecto(s);
    EXPECT_EQ(a[QStringLiteral("Dat1_EdManoMSeI")].Color, LE::cdRojo);
    EXPECT_EQ(a[QStringLiteral("Dat1_PanTotCosVid")].Color, LE::cdRojo);
    EXPECT_EQ(a[QStringLiteral("Dat1_EdTotImp")].Color, LE::cdRojo);
    EXPECT_TRUE(a.CalcEnabled);
    s.OkCalcLinea = true;
    s.OkCalcCab = false; // the header not calculated: the totals, not the metres
    a = LE::Aspecto(s);
    EXPECT_EQ(a[QStringLiteral("Dat1_EdManoMSeI")].Color, LE::cdTeal);
    EXPECT_EQ(a[QStringLiteral("Dat1_PanTotUni")].Color, LE::cdRojo);
    // Calculating is offered according to the line's flag, not the header's: here the header is
    // uncalculated and the button is still off.
    EXPECT_FALSE(a.CalcEnabled);
    s.OkCalcCab = true;
    // This snapshot, with line and header calculated and no discount, is also the one used for the
    // first check of the lock further down.
    a = LE::Aspecto(s);
    EXPECT_EQ(a[QStringLiteral("Dat1_PanTotUni")].Color, LE::cdTeal);
    EXPECT_EQ(a[QStringLiteral("Dat1_EdTotImpCDto")].Color, LE::cdAzul);
    // An invoice line counts as calculated.
    LE::TEstadoDatos f = estado(ddloe_Facturas, General::rem_Show);
    // Both flags are cleared on purpose: on another journal they would give red, but the invoice
    // line keeps its blue amount and has no calculate button.
    f.OkCalcLinea = f.OkCalcCab = false;
    EXPECT_EQ(LE::Aspecto(f)[QStringLiteral("Dat1_EdTotImp")].Color, LE::cdAzul);
    EXPECT_FALSE(LE::Aspecto(f).CalcVisible);

    // The lock sits by the amount after discount only with a hidden discount.
    EXPECT_FALSE(a.FijadoEnCDto);
    // The header is set to leave the discount to the lines, without which the hidden mode given to
    // the line on the next statement would not count.
    s.CabPtjDtoQueC = dpdqcIndicadoEnLineas;
    s.LinPtjDtoQueL = dpdqlVariosOcultos;
    EXPECT_TRUE(LE::Aspecto(s).FijadoEnCDto);

    // Texts by journal and by rights.
    const LE::TAspectoDatos ped = LE::Aspecto(estado(ddloe_Pedidos));
    // The same control changes its text with the journal: the number's label reads Pedido here and
    // Albarán for the delivery note below.
    EXPECT_EQ(ped.Textos.value(QStringLiteral("Dat1_LabNumero")), "Pedido");
    EXPECT_EQ(ped.Textos.value(QStringLiteral("Dat1_LabCantidadSe")), "Servidas");
    EXPECT_EQ(
        ped.Hints.value(QStringLiteral("Dat1_EdVieneDeNum")), "Es el presupuesto y versión del que viene la linea");
    EXPECT_EQ(ped.Hints.value(QStringLiteral("Dat1_PanTotCosPro")), "Muestra el coste del prorrateo (despunte)");
    // Without the right to costs, the hints must speak of amounts: the profiles panel says
    // importe, where the order above, with costs, says coste.
    LE::TEstadoDatos sinCostes = estado(ddloe_Albaranes);
    sinCostes.Costes = false;
    const LE::TAspectoDatos alb = LE::Aspecto(sinCostes);
    EXPECT_EQ(alb.Textos.value(QStringLiteral("Dat1_LabNumero")), QString::fromUtf8("Albarán"));
    EXPECT_EQ(alb.Hints.value(QStringLiteral("Dat1_PanTotCosPer")), "Muestra el importe de los perfiles");
    EXPECT_EQ(alb.Hints.value(QStringLiteral("Dat1_EdTotImp")),
        "Muestra el importe final antes de descuentos (la suma de todos los importes anteriores)");
}

// The detailed modes are offered when the document works with detailed discounts, or when the line
// already has such a mode in force, so that its present value remains in the list. Catalogue
// structures never get them.
TEST(LineaEstructuraDatosReglas, DetailedDiscountModesOfferedOnlyWhereAllowed)
{
    // The second and fourth rows differ in who decides: with dpdqcIndicadoEnLineas the line's
    // detailed mode is in force and keeps the offer, while with dpdqcVariosOcultos in the header
    // it does not.
    struct {
        TDatosDiarioLinOEstructura D;
        int Deta, QueC, QueL;
        bool Ofrece;
    } casos[] = {
        {ddloe_Presupuestos, dmodtDetallado, dpdqcSinDescuento, dpdqlSinDescuento, true},
        {ddloe_Presupuestos, dmodtSimple, dpdqcIndicadoEnLineas, dpdqlVariosVisibles, true},
        {ddloe_Presupuestos, dmodtSimple, dpdqcIndicadoEnLineas, dpdqlUnicoVisible, false},
        {ddloe_Pedidos, dmodtSimple, dpdqcVariosOcultos, dpdqlVariosOcultos, false},
        {ddloe_Estructuras, dmodtDetallado, dpdqcIndicadoEnLineas, dpdqlVariosOcultos, false},
    };
    // The enum and modes are printed as numbers, because the rows have no name to tell them apart.
    for (const auto& c : casos)
        EXPECT_EQ(LE::OfreceDescuentoDetallado(c.D, c.Deta, c.QueC, c.QueL), c.Ofrece)
            << int(c.D) << " " << c.Deta << " " << c.QueC << " " << c.QueL;
}

// Two things are held here: the order of the rule list, which is the order in which a post checks
// the fields, and the limits each rule carries.
TEST(LineaEstructuraDatosReglas, FieldRulesRangesInPostOrder)
{
    // The post runs the rules in this order: the code before the measures,
    // the labour check after the sides, the detailed discounts after the
    // line's percentages, the amounts last.
    QStringList orden;
    // Rules that belong to no single field have an empty Campo, so they are listed by the number
    // of their type and can be found in the same list.
    for (const LE::TReglaCampo& r : LE::ReglasCampos())
        orden << (r.Campo.isEmpty() ? QString::number(int(r.Tipo)) : r.Campo);
    EXPECT_EQ(orden.first(), "CODIGO");
    EXPECT_LT(orden.indexOf("ESTRUCTU"), orden.indexOf("ANCHO"));
    // The + 1 asks for the very next place: the joint labour check must follow the last of the
    // labour fields, with nothing between them.
    EXPECT_EQ(orden.indexOf(QString::number(LE::trCostesMano)), orden.indexOf("MANOQREC") + 1);
    EXPECT_EQ(orden.indexOf(QString::number(LE::trDescDetallados)), orden.indexOf("PTJDTOUNI2") + 1);
    EXPECT_EQ(orden.last(), "TOTIMPCDTO");

    // The limits are tried on both sides. They are inclusive: a width of 32767 passes and 32768
    // does not, a percentage of 100 passes and 100.01 does not. Amounts may be negative, down to
    // -9999999.99.
    struct {
        const char* Campo;
        double Valor;
        bool Vale;
    } casos[] = {
        {"ANCHO", 0, true},
        {"ANCHO", 32767, true},
        {"ANCHO", 32768, false},
        {"ALTO", 40000, false},
        {"SEPVANO", 32767, true},
        {"ANCHO", -1, false},
        {"SEPVANO", 12.5, false},
        {"MANOHELA", 999.99, true},
        {"MANOHOTR", 1000, false},
        {"MANOHSEI", -0.01, false},
        {"CANTIDAD", 999999, true},
        {"CANTIDAD", 1000000, false},
        {"CANTIDAD", 2.5, false},
        {"PTJDTOUNI1", 100, true},
        {"PTJDTOUNI2", 100.01, false},
        {"TOTIMP", -9999999.99, true},
        {"TOTIMPCDTO", 10000000, false},
    };
    for (const auto& c : casos) {
        const LE::TReglaCampo* r = LE::ReglaDeCampo(QLatin1String(c.Campo));
        // A field without a rule gives null, so this must stop the test before the rule is read.
        ASSERT_NE(r, nullptr) << c.Campo;
        // Measures and quantities must be whole. That is why 12.5 fails for SEPVANO and 2.5 for
        // CANTIDAD although both lie within the limits, while 999.99 is good for the hours.
        const bool entero = r->Tipo == LE::trMedida || r->Tipo == LE::trCantidad;
        EXPECT_EQ(LE::EnRango(c.Valor, r->Min, r->Max, entero), c.Vale) << c.Campo << " " << c.Valor;
    }
}

// Each finish field is tied to the flag a finish must carry to be used there. ACABPERI and
// ACABPERE share one flag, ACABBAR and ACABLIB have none, and only ACABPER has to be filled in.
TEST(LineaEstructuraDatosReglas, FinishFlagsAndTheRequiredProfileFinish)
{
    struct {
        const char* Campo;
        const char* Bandera;
        bool Obligatorio;
    } casos[] = {{"ACABPER", "ENPERFILES", true}, {"ACABPERI", "ENPERFILEI", false}, {"ACABPERE", "ENPERFILEI", false},
        {"ACABPERM", "ENPERFILEM", false}, {"ACABACC", "ENACCESORI", false}, {"ACABPAN", "ENPANELES", false},
        {"ACABBAR", "", false}, {"ACABLIB", "", false}};
    for (const auto& c : casos) {
        EXPECT_EQ(LE::BanderaAcabado(QLatin1String(c.Campo)), QLatin1String(c.Bandera)) << c.Campo;
        EXPECT_EQ(LE::AcabadoObligatorio(QLatin1String(c.Campo)), c.Obligatorio) << c.Campo;
        // Having no flag does not take a field out of the group: ACABBAR and ACABLIB follow the
        // finish rule too.
        EXPECT_EQ(LE::ReglaDeCampo(QLatin1String(c.Campo))->Tipo, LE::trAcabado);
    }
}

// Changing the mode clears the percentages that the new mode does not read, so no old figure stays
// behind unseen. Single modes clear the detailed ones, detailed modes clear the single ones, and
// no discount clears both.
TEST(LineaEstructuraDatosReglas, LineDiscountModeZeroesWhatItDoesNotUse)
{
    struct {
        int Modo;
        bool Unicos, Detallados, Rechazado;
    } casos[] = {
        {dpdqlSinDescuento, true, true, false},
        {dpdqlUnicoOculto, false, true, false},
        {dpdqlUnicoVisible, false, true, false},
        {dpdqlVariosOcultos, true, false, false},
        {dpdqlVariosVisibles, true, false, false},
        {dpdqlUnknow, true, true, true},
    };
    for (const auto& c : casos) {
        const LE::TCambioPtjDto r = LE::CambioPtjDtoQueL(c.Modo);
        EXPECT_EQ(r.CeroUnicos, c.Unicos) << c.Modo;
        EXPECT_EQ(r.CeroDetallados, c.Detallados) << c.Modo;
        // The refusal is a separate flag: the unknown mode clears both groups just like no
        // discount, and this flag is all that tells the two apart.
        EXPECT_EQ(r.Rechazado, c.Rechazado) << c.Modo;
    }
}

// Both checks return the name of the first faulty field, or an empty string when all is well, so
// the caller can put the focus there.
TEST(LineaEstructuraDatosReglas, PostChecksNameTheFirstFaultyField)
{
    QHash<QString, double> costes;
    // The field names come from the rules themselves, so the map starts with a valid cost for each
    // field that will be checked.
    for (const QString& c : LE::CamposCostesMano())
        costes.insert(c, 12.5);
    // An empty operator is accepted although the second argument says it was not found: that
    // argument matters only once a code is given, as XX shows next.
    EXPECT_EQ(LE::CampoManoErroneo(QString(), false, costes), QString());
    EXPECT_EQ(LE::CampoManoErroneo(QStringLiteral("XX"), false, costes), "MANOCOPE");
    // Costs take three decimals and stop just below 1000: 999.999 is still good, and the 1000 set
    // below is not.
    costes[QStringLiteral("MANOCSEE")] = 999.999;
    EXPECT_EQ(LE::CampoManoErroneo(QStringLiteral("OF1"), true, costes), QString());
    costes[QStringLiteral("MANOCREC")] = 1000;
    costes[QStringLiteral("MANOCOTR")] = -1;
    // MANOCREC and MANOCOTR are both wrong now. The answer follows the fixed order of the check
    // and not the map, since a QHash keeps no order.
    EXPECT_EQ(LE::CampoManoErroneo(QStringLiteral("OF1"), true, costes), "MANOCREC");

    QHash<QString, double> ptj;
    ptj.insert(QStringLiteral("PTJDTOVID1"), 100);
    // Only one percentage is in the map; those that are absent count as valid, and 100 is still
    // within the limit.
    EXPECT_EQ(LE::CampoDetalladoErroneo(ptj), QString());
    ptj.insert(QStringLiteral("PTJDTONOC2"), 100.5);
    ptj.insert(QStringLiteral("PTJDTOPER1"), -2);
    // PTJDTONOC2 was put in first, yet PTJDTOPER1 is named, because the fields are gone through in
    // the order of the rules.
    EXPECT_EQ(LE::CampoDetalladoErroneo(ptj), "PTJDTOPER1");
}

// CantidadDeTexto reads what was typed and TextoCantidad writes what is shown. Dots and blanks are
// taken as grouping and dropped, so a shown 1.234 can be read back as 1234.
TEST(LineaEstructuraDatosReglas, QuantityIsAWholeNumberGroupedWhileShown)
{
    EXPECT_EQ(LE::CantidadDeTexto(QStringLiteral("1.234")), 1234);
    EXPECT_EQ(LE::CantidadDeTexto(QStringLiteral(" 12 345 ")), 12345);
    // An empty box means 0, whereas text that is no whole number gives nullopt; a caller has to
    // keep the two apart.
    EXPECT_EQ(LE::CantidadDeTexto(QString()), 0);
    EXPECT_EQ(LE::CantidadDeTexto(QStringLiteral("2,5")), std::nullopt);
    EXPECT_EQ(LE::CantidadDeTexto(QStringLiteral("abc")), std::nullopt);
    EXPECT_EQ(LE::TextoCantidad(1234, false, false), "1.234");
    // With the second argument true the grouping is left out, which gives a plain figure to type
    // over.
    EXPECT_EQ(LE::TextoCantidad(1234, true, false), "1234");
    // A quantity with decimals is rounded to the nearest whole number, not cut: 2.6 becomes 3.
    EXPECT_EQ(LE::TextoCantidad(2.6, true, false), "3");
    // With the third argument true the text is empty whatever the value is.
    EXPECT_EQ(LE::TextoCantidad(5, false, true), QString());
}

// A refused value says why in the status line, naming its field; a save
// stopped by a field that says nothing itself names that field.
TEST(LineaEstructuraDatosReglas, RefusalsSayWhy)
{
    // An empty Motivo means the text is accepted. The text is first read as a number and then held
    // against the limits, so 2,5 gets the whole number message while -5 gets the one about the
    // range.
    const struct {
        const char* Texto;
        long long Max;
        const char* Motivo;
    } enteros[] = {
        {"1.200", 99999, ""},
        {"0", 99999, ""},   // a zero measure is the structure's to refuse
        {"abc", 99999, "«Ancho»: escriba un número entero («abc» no lo es)."},
        {"2,5", 999999, "«Ancho»: escriba un número entero («2,5» no lo es)."},
        {"-5", 99999, "«Ancho» tiene que estar entre 0 y 99.999."},
        {"100.000", 99999, "«Ancho» tiene que estar entre 0 y 99.999."},
        {"1.000.000", 999999, "«Ancho» tiene que estar entre 0 y 999.999."},
    };
    // The expected messages hold accents and angle quotes in UTF-8 and need fromUtf8; the typed
    // texts are plain ASCII, for which QLatin1String is enough.
    for (const auto& k : enteros)
        EXPECT_EQ(LE::MotivoEntero(QStringLiteral("Ancho"), QLatin1String(k.Texto), 0, k.Max), QString::fromUtf8(k.Motivo))
            << k.Texto;
    // The last argument is the number of decimals, used to write the limit: 999.99 appears as
    // 999,99 and the 0 stays bare.
    EXPECT_EQ(LE::MotivoRango(QStringLiteral("Elaboración"), 0, 999.99, 2),
              QStringLiteral("«Elaboración» tiene que estar entre 0 y 999,99."));
    // Zero passes the whole number check above, so the structure's refusal of it needs a message
    // of its own.
    EXPECT_EQ(LE::MotivoMedida(QStringLiteral("Alto"), 0), QStringLiteral("«Alto»: la estructura no admite la medida 0."));
    EXPECT_EQ(LE::MotivoGuardar(QStringLiteral("Serie")), QStringLiteral("No se ha guardado: revise «Serie»."));
    // With no name to give, the message points to the field that holds the cursor, so it makes
    // sense only if the focus has been left there.
    EXPECT_EQ(LE::MotivoGuardar(QString()),
              QStringLiteral("No se ha guardado: revise el campo en el que está el cursor."));
}

// Totales does not read a record: it asks a function for each field by name and returns the panel
// texts by control name. The amounts have three decimals, with a comma for decimals and a dot for
// thousands.
TEST(LineaEstructuraDatosReglas, TotalsAreTheSumsOfTheirCategories)
{
    // Costs: profiles 10.5 + 2 (PRP) = 12.5; accessories 1 + 2 + 0.25 = 3.25;
    // labour 1+2+3+4+5+6 = 21; proration 0.1+0.2+0.3+0.4 = 1; glass 0.
    // Amount after discount 300 over 4 units = 75; benefit 300 - 120 = 180.
    // Pending 4 - 1 = 3.
    QHash<QString, double> v = {
        {"TOTCOSPRP", 2},
        {"TOTCOSPER", 10.5},
        {"TOTCOSPRA", 1},
        {"TOTCOSACC", 2},
        {"TOTCOSMIC", 0.25},
        {"TOTCOSELA", 1},
        {"TOTCOSCOL", 2},
        {"TOTCOSSEI", 3},
        {"TOTCOSSEE", 4},
        {"TOTCOSREC", 5},
        {"TOTCOSMOT", 6},
        {"TOTCOSDPO", 0.1},
        {"TOTCOSDPV", 0.2},
        {"TOTCOSOFO", 0.3},
        {"TOTCOSOFV", 0.4},
        {"TOTCOSCOO", 7},
        {"TOTCOS", 120},
        {"TOTIMPCDTO", 300},
        {"TOTDTO", 1234.5},
        {"CANTIDAD", 4},
        {"CANTIDADSE", 1},
        {"TOTIMPPER", 99},
    };
    // The map is captured by reference, so later changes to v reach the next call without a new
    // lambda. A name that is not in it gives 0, which is how the glass total comes to nothing.
    const auto valor = [&](const QString& n) { return v.value(n); };
    // The second argument is the right to see costs; it chooses whether the category panels add up
    // the TOTCOS fields or the TOTIMP ones.
    QHash<QString, QString> t = LE::Totales(valor, true);
    EXPECT_EQ(t.value("Dat1_PanTotCosPer"), "12,500");
    EXPECT_EQ(t.value("Dat1_PanTotCosAcc"), "3,250");
    // A total of zero is shown as an empty panel, not as 0,000.
    EXPECT_EQ(t.value("Dat1_PanTotCosVid"), QString());
    EXPECT_EQ(t.value("Dat1_PanTotCosMan"), "21,000");
    EXPECT_EQ(t.value("Dat1_PanTotCosCon"), "7,000");
    EXPECT_EQ(t.value("Dat1_PanTotCosPro"), "1,000");
    EXPECT_EQ(t.value("Dat1_PanTotCos"), "120,000");
    EXPECT_EQ(t.value("Dat1_PanTotDto"), "1.234,500");
    EXPECT_EQ(t.value("Dat1_PanTotBenC"), "180,000");
    EXPECT_EQ(t.value("Dat1_PanTotUni"), "75,000");
    // Whole quantities are written without decimals, unlike the amounts.
    EXPECT_EQ(t.value("Dat1_PanCantidadSe"), "1");
    EXPECT_EQ(t.value("Dat1_PanCantidadPn"), "3");
    // Without costs the panels sum the amounts.
    EXPECT_EQ(LE::Totales(valor, false).value("Dat1_PanTotCosPer"), "99,000");
    // ... and the cost and the profit after discount, hidden, are not given.
    EXPECT_EQ(LE::Totales(valor, false).value("Dat1_PanTotCos"), QString());
    EXPECT_EQ(LE::Totales(valor, false).value("Dat1_PanTotBenC"), QString());
    // The unit amount comes from the sale side, 300 / 4, so it is given with or without the right
    // to costs.
    EXPECT_EQ(LE::Totales(valor, false).value("Dat1_PanTotUni"), "75,000");
    // No units: no unit amount; more passed on than ordered: nothing pending.
    v["CANTIDAD"] = 0;
    // Pending would be 0 - 5 = -5, and a negative figure must not be shown. The quantity of 0 also
    // tests that the unit amount is left empty instead of being divided by zero.
    v["CANTIDADSE"] = 5;
    t = LE::Totales(valor, true);
    EXPECT_EQ(t.value("Dat1_PanTotUni"), QString());
    EXPECT_EQ(t.value("Dat1_PanCantidadPn"), QString());
    // Parts of a unit with the quantity's decimals, pending as stored.
    v["CANTIDAD"] = 1.1;
    // 1.1 - 0.2 is not exactly 0.9 in binary floating point; with two decimals the text must still
    // read 0,90. The fractions also bring in the decimals that the whole quantities above went
    // without.
    v["CANTIDADSE"] = 0.2;
    t = LE::Totales(valor, true);
    EXPECT_EQ(t.value("Dat1_PanCantidadSe"), "0,20");
    EXPECT_EQ(t.value("Dat1_PanCantidadPn"), "0,90");
}
