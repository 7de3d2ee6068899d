// The line editor's rules: rights, discount defaults, the values of a new
// record, line numbers, pressed states and the contents tool bar.
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Reglas.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Datos_Reglas.h"
#include "foundation/general/General_NumberText.h"

#include <gtest/gtest.h>

#include <map>

using namespace talvex;
using namespace talvex::Datos;
namespace R = talvex::DiarioPresupuestos_Edit_LineaEstructura;

namespace {

// Turns the field and value pairs of Defectos into a map for lookups by name. The count is checked
// before the assignment because m[k] = x silently replaces an earlier value: a list that writes
// PTJDTOUNI1 twice fails here even when both values are equal. The check is an EXPECT because an
// ASSERT cannot be used in a function that returns a value.
std::map<QString, QVariant> mapa(const std::vector<std::pair<QString, QVariant>>& v)
{
    std::map<QString, QVariant> m;
    for (const auto& [k, x] : v) {
        EXPECT_EQ(m.count(k), 0u) << "written twice: " << k.toStdString();
        m[k] = x;
    }
    return m;
}

} // namespace

// Checks Requisitos against a table of kind, mode and line type. A combination that is not offered
// comes back with Valido false and both permission numbers 0, so a caller must look at Valido
// before it uses a number.
TEST(LineaEstructuraReglas, RequisitosByKindAndMode)
{
    struct Caso {
        TDatosDiarioLinOEstructura Diario;
        // A plain int, so the table can hold modes outside the enumeration, such as 3 and -1,
        // without a cast.
        int Modo;
        TDatosTipoLinea Tipo;
        bool Valido;
        // Permiso is the right for the operation itself. Ajeno is the second number that comes
        // only with editing: a quote edit gives 3 and 4, while adding or showing a quote leaves
        // the second at 0.
        int Permiso, Ajeno;
    };
    // The line type matters when adding: a materials line is accepted in quotes and refused in the
    // catalogue, and a concept line is refused in quotes. The last rows pass kinds and modes
    // outside the known ones, which must be refused and not fall into a neighbouring case.
    const Caso casos[] = {
        {ddloe_Presupuestos, General::rem_Add, dtlNormal, true, 2, 0},
        {ddloe_Presupuestos, General::rem_Add, dtlMateriales, true, 2, 0},
        {ddloe_Presupuestos, General::rem_Add, dtlConcepto, false, 0, 0},
        {ddloe_Presupuestos, General::rem_Edit, dtlNormal, true, 3, 4},
        {ddloe_Presupuestos, General::rem_Show, dtlNormal, true, 6, 0},
        {ddloe_Pedidos, General::rem_Add, dtlNormal, true, 230, 0},
        {ddloe_Pedidos, General::rem_Edit, dtlMateriales, true, 231, 232},
        {ddloe_Pedidos, General::rem_Show, dtlNormal, true, 234, 0},
        {ddloe_Albaranes, General::rem_Add, dtlNormal, true, 237, 0},
        {ddloe_Albaranes, General::rem_Edit, dtlNormal, true, 238, 239},
        {ddloe_Albaranes, General::rem_Show, dtlNormal, true, 241, 0},
        // Invoices are only shown.
        {ddloe_Facturas, General::rem_Add, dtlNormal, false, 0, 0},
        {ddloe_Facturas, General::rem_Edit, dtlNormal, false, 0, 0},
        {ddloe_Facturas, General::rem_Show, dtlNormal, true, 248, 0},
        {ddloe_Estructuras, General::rem_Add, dtlNormal, true, 24, 0},
        {ddloe_Estructuras, General::rem_Add, dtlMateriales, false, 0, 0},
        {ddloe_Estructuras, General::rem_Edit, dtlNormal, true, 25, 26},
        {ddloe_Estructuras, General::rem_Show, dtlNormal, true, 28, 0},
        {ddloe_Unknow, General::rem_Show, dtlNormal, false, 0, 0},
        {TDatosDiarioLinOEstructura(6), General::rem_Show, dtlNormal, false, 0, 0},
        {ddloe_Presupuestos, 3, dtlNormal, false, 0, 0},
        {ddloe_Presupuestos, -1, dtlNormal, false, 0, 0},
    };
    for (const Caso& c : casos) {
        const R::TRequisitos r = R::Requisitos(c.Diario, c.Modo, c.Tipo);
        // All rows share the same three expectations, so the trace is what tells which row failed.
        SCOPED_TRACE(testing::Message() << "kind " << int(c.Diario) << " mode " << c.Modo << " type " << int(c.Tipo));
        EXPECT_EQ(r.Valido, c.Valido);
        EXPECT_EQ(r.Permiso, c.Permiso);
        EXPECT_EQ(r.PermisoAjeno, c.Ajeno);
    }
}

// The line's discount mode is settled in two steps. The document header decides first; only with
// dpdqcIndicadoEnLineas is the customer looked at, whose header mode is translated to a line mode
// or, if it also defers to the lines, replaced by the customer's own line mode.
TEST(LineaEstructuraReglas, LineDiscountModeFromHeaderAndCustomer)
{
    struct Caso {
        int Cabecera;
        bool Encontrado;
        // Kept as int because 0, meaning nothing was given, is among the tested values.
        int ClienteQueC, ClienteQueL;
        TDatosPtjDescuento_QueLin Esperado;
    };
    const Caso casos[] = {
        // The header does not leave it to the lines: no discount whatever the customer.
        {dpdqcSinDescuento, true, dpdqcUnicoVisible, 0, dpdqlSinDescuento},
        {dpdqcUnicoVisible, true, dpdqcUnicoVisible, 0, dpdqlSinDescuento},
        {dpdqcVariosOcultos, true, dpdqcIndicadoEnLineas, dpdqlVariosOcultos, dpdqlSinDescuento},
        // Left to the lines, customer not found (blank or unknown code).
        {dpdqcIndicadoEnLineas, false, dpdqcUnicoVisible, 0, dpdqlSinDescuento},
        // The customer's header mode as a line mode.
        {dpdqcIndicadoEnLineas, true, dpdqcSinDescuento, 0, dpdqlSinDescuento},
        {dpdqcIndicadoEnLineas, true, dpdqcUnicoOculto, 0, dpdqlUnicoOculto},
        {dpdqcIndicadoEnLineas, true, dpdqcUnicoVisible, 0, dpdqlUnicoVisible},
        {dpdqcIndicadoEnLineas, true, dpdqcVariosOcultos, 0, dpdqlVariosOcultos},
        {dpdqcIndicadoEnLineas, true, dpdqcVariosVisibles, 0, dpdqlVariosVisibles},
        // The customer too leaves it to the lines: its own line mode; none given is 1.
        {dpdqcIndicadoEnLineas, true, dpdqcIndicadoEnLineas, dpdqlVariosVisibles, dpdqlVariosVisibles},
        {dpdqcIndicadoEnLineas, true, dpdqcIndicadoEnLineas, 0, dpdqlSinDescuento},
        {dpdqcIndicadoEnLineas, true, 0, 0, dpdqlSinDescuento},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "header " << c.Cabecera << " customer " << c.ClienteQueC << "/"
                                        << c.ClienteQueL);
        // The braces build the customer argument in the order found, header mode, line mode. With
        // a deferring header, {true, dpdqcVariosOcultos, 0} gives dpdqlVariosOcultos, while
        // {false, dpdqcUnicoVisible, 0} gives dpdqlSinDescuento because the customer was not
        // found.
        EXPECT_EQ(R::ModoDescuentoLinea(c.Cabecera, {c.Encontrado, c.ClienteQueC, c.ClienteQueL}), c.Esperado);
    }
}

// Defectos copies just the group of percentages that belongs to the resolved discount mode and
// writes the other group as 0: the PTJDTOUNI pair for a single discount, the detailed fields for
// several.
TEST(LineaEstructuraReglas, NewRecordTakesThePercentagesOfItsDiscountMode)
{
    R::TOrigenDefectos o;
    o.DiarioLOE = ddloe_Presupuestos;
    o.CabeceraPtjDtoQueC = dpdqcIndicadoEnLineas;
    // The customer holds both groups at once, 10 and 5 as single discounts, 7 and 3 as detailed
    // ones. Copying the wrong group therefore shows up as a wrong number and not as a harmless 0.
    o.ClientePtj = {{QStringLiteral("PTJDTOUNI1"), 10.0}, {QStringLiteral("PTJDTOUNI2"), 5.0},
                    {QStringLiteral("PTJDTOVID1"), 7.0}, {QStringLiteral("PTJDTONOC2"), 3.0}};
    struct Caso {
        int ClienteQueC;
        int Modo;
        double Uni1, Vid1, Noc2;
    };
    const Caso casos[] = {
        {dpdqcUnicoVisible, dpdqlUnicoVisible, 10, 0, 0},
        {dpdqcUnicoOculto, dpdqlUnicoOculto, 10, 0, 0},
        {dpdqcVariosVisibles, dpdqlVariosVisibles, 0, 7, 3},
        {dpdqcSinDescuento, dpdqlSinDescuento, 0, 0, 0},
    };
    for (const Caso& c : casos) {
        // Only the customer changes from row to row. Its line mode stays 0, as none of these
        // header modes defers to the lines.
        o.Cliente = {true, c.ClienteQueC, 0};
        auto m = mapa(R::Defectos(o));
        SCOPED_TRACE(c.ClienteQueC);
        EXPECT_EQ(m[QStringLiteral("PTJDTOQUEL")].toInt(), c.Modo);
        EXPECT_EQ(m[QStringLiteral("PTJDTOUNI1")].toDouble(), c.Uni1);
        // The second single discount follows the first: 5 when Uni1 is 10, and 0 when the mode
        // leaves the single group out.
        EXPECT_EQ(m[QStringLiteral("PTJDTOUNI2")].toDouble(), c.Uni1 == 0 ? 0 : 5);
        EXPECT_EQ(m[QStringLiteral("PTJDTOVID1")].toDouble(), c.Vid1);
        EXPECT_EQ(m[QStringLiteral("PTJDTONOC2")].toDouble(), c.Noc2);
    }
    // Forty detailed percentages, each written once.
    EXPECT_EQ(R::CamposPtjDetallados().size(), 40);
    // The two ends pin the order of the list as well as its length.
    EXPECT_EQ(R::CamposPtjDetallados().first(), "PTJDTOPRP1");
    EXPECT_EQ(R::CamposPtjDetallados().last(), "PTJDTONOC2");
}

// The same origin is run through Defectos three times, changing the line type, where labour is
// kept and finally the kind of record, to see which configuration values each combination lets
// through.
TEST(LineaEstructuraReglas, MaterialsLineAndStructureLineDefaults)
{
    R::TOrigenDefectos o;
    o.DiarioLOE = ddloe_Pedidos;
    o.Numero = QStringLiteral("2026/00007");
    o.Version = 0;
    o.Linea = 8;
    o.ManoEnLineas = false;
    // No configured value is blank, zero or false, so a blank in the result can only mean that
    // Defectos left the value out.
    o.Configuracion = {{QStringLiteral("VIDRIO"), QStringLiteral("4-12-4")},
                       {QStringLiteral("JUNQUILLOS"), 3},
                       {QStringLiteral("MICROVENTI"), true},
                       {QStringLiteral("MANOCOPE"), QStringLiteral("OPE1")},
                       {QStringLiteral("MANOCELA"), 21.5}};

    o.TipoLinea = dtlMateriales;
    auto m = mapa(R::Defectos(o));
    // A materials line: no structure options, nothing to calculate.
    EXPECT_EQ(m[QStringLiteral("VIDRIO")].toString(), "");
    EXPECT_EQ(m[QStringLiteral("JUNQUILLOS")].toInt(), 0);
    EXPECT_FALSE(m[QStringLiteral("MICROVENTI")].toBool());
    EXPECT_TRUE(m[QStringLiteral("OKCALC")].toBool());
    EXPECT_EQ(m[QStringLiteral("TIPO")].toInt(), int(dtlMateriales));
    // Labour kept in the header: no operator or rates.
    EXPECT_EQ(m[QStringLiteral("MANOCOPE")].toString(), "");
    EXPECT_EQ(m[QStringLiteral("MANOCELA")].toDouble(), 0);

    // Both switches turn together: the line type brings the structure options back and
    // ManoEnLineas the operator and the rates, from the same configuration as before.
    o.TipoLinea = dtlNormal;
    o.ManoEnLineas = true;
    m = mapa(R::Defectos(o));
    EXPECT_EQ(m[QStringLiteral("VIDRIO")].toString(), "4-12-4");
    EXPECT_EQ(m[QStringLiteral("JUNQUILLOS")].toInt(), 3);
    EXPECT_TRUE(m[QStringLiteral("MICROVENTI")].toBool());
    EXPECT_FALSE(m[QStringLiteral("OKCALC")].toBool());
    EXPECT_EQ(m[QStringLiteral("MANOCOPE")].toString(), "OPE1");
    EXPECT_EQ(m[QStringLiteral("MANOCELA")].toDouble(), 21.5);
    EXPECT_EQ(m[QStringLiteral("NUMERO")].toString(), "2026/00007");
    EXPECT_EQ(m[QStringLiteral("LINEA")].toInt(), 8);
    // Width and height are not in the configuration above; a new line starts with these 1000 ×
    // 1000.
    EXPECT_EQ(m[QStringLiteral("ANCHO")].toInt(), 1000);
    EXPECT_EQ(m[QStringLiteral("ALTO")].toInt(), 1000);
    EXPECT_EQ(m[QStringLiteral("VIDRIOCANT")].toInt(), int(devcNormales));
    EXPECT_EQ(m[QStringLiteral("MANOQSEE")].toInt(), int(dmolTodos));
    EXPECT_EQ(m[QStringLiteral("CANTIDAD")].toDouble(), 1);
    EXPECT_EQ(m[QStringLiteral("SUBACAPERI")].toString(), "");
    EXPECT_EQ(m[QStringLiteral("TOTCOSOFV")].toDouble(), 0);
    EXPECT_EQ(m[QStringLiteral("TOTIMPNOC")].toDouble(), 0);
    // Presence is asked with count because operator[] would add a missing field with a blank
    // value.
    EXPECT_EQ(m.count(QStringLiteral("TOTDTO")), 1u);
    EXPECT_EQ(m.count(QStringLiteral("TOTIMPCDTO")), 1u);

    // A catalogue record: no journal key, never calculated.
    o.DiarioLOE = ddloe_Estructuras;
    m = mapa(R::Defectos(o));
    EXPECT_EQ(m[QStringLiteral("NUMERO")].toString(), "");
    EXPECT_FALSE(m[QStringLiteral("OKCALC")].toBool());
}

// The argument is the highest line in use, or no value for a document without lines, which starts
// at 1. From 9999 on there is no next number: the result is empty, and the caller has to refuse
// the new line.
TEST(LineaEstructuraReglas, NextLineStopsAtTheKeysFourDigits)
{
    EXPECT_EQ(R::SiguienteLinea(std::nullopt), 1);
    EXPECT_EQ(R::SiguienteLinea(7), 8);
    EXPECT_EQ(R::SiguienteLinea(9998), 9999);
    EXPECT_EQ(R::SiguienteLinea(9999), std::nullopt);
    EXPECT_EQ(R::SiguienteLinea(12000), std::nullopt);
}

// Pulsado answers with an optional: true for pressed, false for released, and no value for a
// button that has no pressed state and must be left as it is.
TEST(LineaEstructuraReglas, PressedStates)
{
    R::TEstadoBotones e;
    e.ModoDisenyo = demgDisInsSeparadorH;
    e.ModoContenidoCon = demcPaneles;
    e.ModoContenidoOpe = demgConModificar;
    e.ModoDespiece = demdAccesorios;
    e.VerGridCont = false;
    e.Fijado = true;
    std::vector<int> pulsados;
    // Button numbers start at 1 and kBotones is itself a valid number. Here value_or(false) joins
    // released buttons with those without a condition; the loop further down tells the two apart.
    for (int n = 1; n <= R::kBotones; ++n)
        if (R::Pulsado(n, e).value_or(false))
            pulsados.push_back(n);
    // Fijado, the H tool, Vid, Edit, the accessories' cut list.
    EXPECT_EQ(pulsados, (std::vector<int>{9, 30, 34, 38, 42}));
    // Buttons without a condition are not touched.
    for (int n : {1, 2, 7, 10, 11, 12, 13})
        EXPECT_FALSE(R::Pulsado(n, e).has_value()) << n;
    // One button serves both measure modes, so 15 must be down whether the measures are only
    // looked at or can be changed, and 14 must not follow it.
    e.ModoDisenyo = demgDisVerCotas;
    EXPECT_TRUE(*R::Pulsado(15, e));
    e.ModoDisenyo = demgDisModCotas;
    EXPECT_TRUE(*R::Pulsado(15, e));
    EXPECT_FALSE(*R::Pulsado(14, e));
}

// The second argument tells whether the record is being edited. A button that is not allowed gives
// demgUnknow for the design and an empty optional for the contents.
TEST(LineaEstructuraReglas, DesignAndContentsButtonsByMode)
{
    // Show mode: only Show and Cotas, Cotas only to look.
    EXPECT_EQ(R::ModoDisenyoBoton(15, false), demgDisVerCotas);
    EXPECT_EQ(R::ModoDisenyoBoton(15, true), demgDisModCotas);
    EXPECT_EQ(R::ModoDisenyoBoton(16, false), demgUnknow);
    EXPECT_EQ(R::Herramientas().size(), 14u);
    // Tool buttons are looked up by their number: 30 carries the shape it inserts, 17 the graphic
    // mode it starts.
    EXPECT_EQ(R::Herramienta(30)->Forma, deef_DivisorH);
    EXPECT_EQ(R::Herramienta(17)->Modo, demgDisInsRelleno);
    // Add only for secondary profiles and accessories, only when editing.
    EXPECT_TRUE(R::OperacionPermitida(36, true, demcAccesorios).has_value());
    // Adding needs both conditions: button 36 is refused for main profiles even when editing, and
    // for secondary profiles when only showing.
    EXPECT_FALSE(R::OperacionPermitida(36, true, demcPerfiles1).has_value());
    EXPECT_FALSE(R::OperacionPermitida(36, false, demcPerfiles2).has_value());
    EXPECT_FALSE(R::OperacionPermitida(37, false, demcPerfiles1).has_value());
    EXPECT_FALSE(R::OperacionPermitida(38, false, demcPerfiles1).has_value());
    // Show is the one contents operation here that works without editing.
    EXPECT_EQ(R::OperacionPermitida(39, false, demcPerfiles1), demgConMostrar);
    EXPECT_EQ(R::OperacionPermitida(38, true, demcCajones), demgConModificar);
}

TEST(LineaEstructuraReglas, MeasuresOverTheDesign)
{
    EXPECT_EQ(R::TextoMedida(QStringLiteral("Ancho="), 1199.6), "Ancho=1.200");
    EXPECT_EQ(R::TextoMedida(QStringLiteral("Alto="), 850), "Alto=850");
    EXPECT_EQ(R::TextoMedida(QStringLiteral("Alto="), 12345), "Alto=12.345");
    // Halves to even, as the record's field stores a measure and the drawing
    // labels it: the text, the stored integer and the comparison agree.
    struct Caso {
        double Medida;
        int Entera;
    } casos[] = {{1000.5, 1000}, {1001.5, 1002}, {1002.5, 1002}, {999.5, 1000}, {1199.6, 1200}, {600.49, 600}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Medida);
        EXPECT_EQ(R::MedidaEntera(c.Medida), c.Entera);
        EXPECT_EQ(R::TextoMedida(QStringLiteral("Ancho="), c.Medida),
                  QStringLiteral("Ancho=") + General::Int_ToStrGrouped(c.Entera));
        EXPECT_TRUE(R::MismaMedida(c.Entera, c.Medida));
        // A whole number one higher must not pass as the same measure, even when it is equally
        // near: 1000.5 is stored as 1000, and 1001 counts as a different width although it is also
        // half a millimetre away.
        EXPECT_FALSE(R::MismaMedida(c.Entera + 1, c.Medida));
    }
}
