// The journal listing's rules without tables: the index the pass takes by
// the filters and its bounds, amounts, pending amounts and the paid filter,
// the click codes and the detailed texts (without colours, to read them).
#include "listings/journals/Listado_Diario_Presupuestos_Reglas.h"

#include "store/Filtros_Classes.h"

#include <gtest/gtest.h>

namespace {

using namespace talvex;
using namespace talvex::Datos;
using namespace talvex::Listado_Diario_Presupuestos;

// The highest and lowest characters of the engine's key order fill the open
// ends of a text bound; the tests compare the bounds up to them.
QString sinRelleno(const QString& k)
{
    QString r = k;
    while (!r.isEmpty() && (r.back().unicode() < 32 || r.back().unicode() > 126))
        r.chop(1);
    return r;
}

TEST(ListadoDiarioReglas, IndiceDeLaPasada)
{
    const struct {
        TDatosDiario Diario;
        const char* Numero;
        const char* Fecha;
        const char* Cliente;
        int Estado;
        const char* Indice;
        const char* Desde;
        const char* Hasta;
    } casos[] = {
        // The number first: one value or a range, on NUM; the quotes' key holds the version.
        {dd_Presupuestos, "2024/00012.3", "01/01/2024", "000000003", 2, "NUM", "2024/00012 3", "2024/00012 3"},
        {dd_Presupuestos, "2024/00012", "", "", 0, "NUM", "2024/00012", "2024/00012"},
        {dd_Pedidos, "2024/00012 .. 2024/00020", "", "", 0, "NUM", "2024/00012", "2024/00020"},
        {dd_Facturas, "2024/00012.1", "", "", 0, "NUM", "2024/00012", "2024/00012"},
        // A list of numbers gives no bounds: the date is next.
        {dd_Pedidos, "2024/00012, 2024/00020", "01/02/2024 .. 29/02/2024", "", 0, "FEC", "20240201", "20240229"},
        {dd_Albaranes, "", "05/03/2026", "000000003", 1, "FEC", "20260305", "20260305"},
        {dd_Albaranes, "", "", "000000003 .. 000000005", 1, "CLI", "000000003", "000000005"},
        {dd_Albaranes, "", "", "000000003, 000000005", 3, "EST", "3", "3"},
        {dd_Presupuestos, "", "", "", 1, "EST", "1", "1"},
        // Invoices have no state index; nothing bounds: the whole journal by date.
        {dd_Facturas, "", "", "", 2, "FEC", "", ""},
        {dd_Presupuestos, "", "", "", 0, "FEC", "", ""},
        {dd_Pedidos, "", "01/03/2026 ..", "", 0, "FEC", "20260301", "99999999"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Numero) + " | " + c.Fecha + " | " + c.Cliente);
        TFiltros_StringFormateado numero(QStringLiteral("C010.N002"));
        TFiltros_Date fecha;
        TFiltros_String cliente(9);
        numero.SetTexto(QLatin1String(c.Numero));
        fecha.SetTexto(QLatin1String(c.Fecha));
        cliente.SetTexto(QLatin1String(c.Cliente));
        const Listados::TPasada p = Pasada(c.Diario, &numero, &fecha, &cliente, std::uint8_t(c.Estado));
        EXPECT_EQ(p.Indice, QLatin1String(c.Indice));
        EXPECT_EQ(sinRelleno(p.Desde), QLatin1String(c.Desde));
        EXPECT_EQ(sinRelleno(p.Hasta), QLatin1String(c.Hasta));
        if (QLatin1String(c.Indice) == QLatin1String("NUM")) {
            EXPECT_EQ(p.Desde.size(), c.Diario == dd_Presupuestos ? 12 : 10);
            EXPECT_EQ(p.Hasta.size(), c.Diario == dd_Presupuestos ? 12 : 10);
        }
    }
}

// Amounts to two decimals; nothing pending below zero; paid is nothing
// pending, an overpaid invoice included.
TEST(ListadoDiarioReglas, ImportesYPagadas)
{
    const struct {
        double Total, Pagado;
        double Importe, Pendiente;
        bool Pagada;
    } casos[] = {
        {1000, 0, 1000, 1000, false},
        {1000, 1000, 1000, 0, true},
        {1000, 1200, 1000, 0, true},
        {2525.524, 2525.52, 2525.52, 0, true},
        {100.004, 100, 100, 0, true},
        {100.006, 100, 100.01, 0.01, false},
        {0, 0, 0, 0, true},
        // Stored figures whose third decimal is 5 show rounded away from
        // zero, as the browser, the editor and the paid dialog show them:
        // 1.144,585 is 1.144,59 (1.144,58 halves to even); 1.200 less a paid
        // 55,425 (55,43) leaves 1.144,57 (1.144,58 with the paid amount
        // taken to 55,42 first).
        {1144.585, 0, 1144.59, 1144.59, false},
        {1200, 55.425, 1200, 1144.57, false},
        {1200.005, 1200.005, 1200.01, 0, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Total);
        const double importe = Importe(c.Total);
        EXPECT_DOUBLE_EQ(importe, c.Importe);
        const double pendiente = Pendiente(c.Total, c.Pagado);
        EXPECT_NEAR(pendiente, c.Pendiente, 1e-9);
        EXPECT_TRUE(PasaPagadas(0, pendiente));
        EXPECT_EQ(PasaPagadas(1, pendiente), c.Pagada);
        EXPECT_EQ(PasaPagadas(2, pendiente), !c.Pagada);
    }
}

TEST(ListadoDiarioReglas, CodigosDeClic)
{
    EXPECT_EQ(TagStrDocumento(dd_Presupuestos, QStringLiteral("2024/00012"), 3), "PRESUPC2024/00012 3");
    EXPECT_EQ(TagStrDocumento(dd_Pedidos, QStringLiteral("2024/7"), 0), "PEDIDOC2024/7     0");
    EXPECT_EQ(TagStrDocumento(dd_Facturas, QStringLiteral("2025/00100"), 0).size(), 19);
    EXPECT_EQ(TagStrLinea(dd_Presupuestos, QStringLiteral("2024/00012"), 3, 12), "PRESUPL2024/00012 3  12");
    EXPECT_EQ(TagStrLinea(dd_Albaranes, QStringLiteral("2024/00012"), 0, 1).size(), 23);
    EXPECT_EQ(TagStrDocumento(dd_Unknow, QStringLiteral("2024/00012"), 0), "");
}

TEST(ListadoDiarioReglas, ConstantesPorDiario)
{
    const struct {
        TDatosDiario Diario;
        int Permiso;
        const char* Prefijo;
        int Ordenes;
    } casos[] = {{dd_Presupuestos, 174, "PRESUP", 5},
                 {dd_Pedidos, 250, "PEDIDO", 5},
                 {dd_Albaranes, 251, "ALBARA", 5},
                 {dd_Facturas, 252, "FACTUR", 4}};
    for (const auto& c : casos) {
        const TConstantesDiario* k = Constantes(c.Diario);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->Permiso, c.Permiso);
        EXPECT_STREQ(k->Prefijo, c.Prefijo);
        int n = 0;
        for (const char* o : k->Ordenes)
            n += *o ? 1 : 0;
        EXPECT_EQ(n, c.Ordenes);
    }
    EXPECT_EQ(Constantes(dd_Unknow), nullptr);
    EXPECT_EQ(Constantes(TDatosDiario(5)), nullptr);
}

const TColoresTexto kSinColores{};

TEST(ListadoDiarioReglas, TextosDeUnDocumento)
{
    TTextosCabecera t;
    t.Observaciones = QStringLiteral("Urgente <ya>");
    t.FormaPago = QStringLiteral("Contado");
    t.TipoIva = QStringLiteral("General 21%");
    t.Despunte = QStringLiteral("8%");
    t.Operario = QStringLiteral("OF1");
    t.OperarioNombre = QStringLiteral("Oficial");
    t.ManoC = {QStringLiteral("22"), QStringLiteral("24"), QString(), QString(), QStringLiteral("5")};
    t.BeneficioCorta = QStringLiteral("30");
    t.DescuentoCorta = QString();
    EXPECT_EQ(DescripcionCabecera(kSinColores, t, true),
              "Observaciones: Urgente &lt;ya&gt;\r\n"
              "Forma pago: Contado,    Tipo IVA: General 21%\r\n"
              "Despunte: 8%\r\n"
              "Operario: OF1 - Oficial\r\n"
              "Mano de obra: elaboración=22  colocación=24  recercado=5\r\n"
              "%Beneficio: 30,    %Descuento: &lt;Sin descuento&gt;");
    // Without costs: no operator, labour or profit.  Data is escaped for the markup views.
    EXPECT_EQ(DescripcionCabecera(kSinColores, t, false),
              "Observaciones: Urgente &lt;ya&gt;\r\n"
              "Forma pago: Contado,    Tipo IVA: General 21%\r\n"
              "Despunte: 8%\r\n"
              "%Descuento: &lt;Sin descuento&gt;");
    EXPECT_EQ(DescuentosCabecera(kSinColores, t, true), "");

    // Long percentages go to the discounts text; an empty item adds nothing.
    TTextosCabecera l;
    l.TipoIva = QStringLiteral("Exento");
    l.BeneficioLarga = QStringLiteral("Perfiles 30, Vidrios 20");
    l.DescuentoLarga = QStringLiteral("Perfiles 10");
    EXPECT_EQ(DescripcionCabecera(kSinColores, l, true), "Tipo IVA: Exento");
    EXPECT_EQ(DescuentosCabecera(kSinColores, l, true), "%Beneficios: Perfiles 30, Vidrios 20\r\n%Descuentos: Perfiles 10");
    EXPECT_EQ(DescuentosCabecera(kSinColores, l, false), "%Descuentos: Perfiles 10");
    l.BeneficioLarga.clear();
    EXPECT_EQ(DescripcionCabecera(kSinColores, l, true), "Tipo IVA: Exento\r\n%Beneficio: &lt;sin beneficio&gt;");
}

TEST(ListadoDiarioReglas, TextosDeUnaLinea)
{
    TTextosLinea t;
    t.Descripcion = QStringLiteral("Ventana");
    t.Cantidad = 2;
    t.Tipo = dtlNormal;
    t.Ancho = 1200;
    t.Alto = 1500;
    t.Referencia = QStringLiteral("SALON");
    t.OkCalc = false;
    t.Fijado = true;
    t.ManoH = {QStringLiteral("1,5"), QString(), QString(), QString(), QString()};
    EXPECT_EQ(DescripcionLinea(kSinColores, t, true),
              "Descripcion: Ventana\r\n"
              "Cantidad = 2,  Ancho x alto = 1.200 x 1.500,  Referencia = SALON,  [PdteCalcular],  [ImporteFijado]\r\n"
              "Mano de obra: elaboración=1,5");
    // A concept: no measures; a quantity of 0 is written; no labour without costs.
    t.Tipo = dtlConcepto;
    t.Cantidad = 0;
    t.Referencia.clear();
    t.OkCalc = true;
    t.Fijado = false;
    t.NoCalcular = true;
    EXPECT_EQ(DescripcionLinea(kSinColores, t, false), "Descripcion: Ventana\r\nCantidad = 0,  [NoCalcular]");
    // Discounts given in the lines: the short one in the description, the long one apart.
    t.DescuentoEnLineas = true;
    EXPECT_EQ(DescripcionLinea(kSinColores, t, false),
              "Descripcion: Ventana\r\nCantidad = 0,  [NoCalcular]\r\n%Descuento: &lt;Sin descuento&gt;");
    EXPECT_EQ(DescuentosLinea(kSinColores, t), "");
    t.DescuentoLarga = QStringLiteral("Perfiles 5");
    EXPECT_EQ(DescuentosLinea(kSinColores, t), "%Descuentos: Perfiles 5");
    EXPECT_FALSE(DescripcionLinea(kSinColores, t, false).contains("%Descuento"));
    t.DescuentoEnLineas = false;
    EXPECT_EQ(DescuentosLinea(kSinColores, t), "");
}

// Labels and values in their colours: each label after the label tag, each
// value after the value tag.
TEST(ListadoDiarioReglas, EtiquetasYValoresEnSusColores)
{
    const TColoresTexto c{QStringLiteral("<E>"), QStringLiteral("<V>")};
    TTextosCabecera t;
    t.FormaPago = QStringLiteral("Contado");
    t.TipoIva = QStringLiteral("G21");
    EXPECT_EQ(DescripcionCabecera(c, t, false),
              "<E>Forma pago: <V>Contado<E>,    <E>Tipo IVA: <V>G21\r\n<E>%Descuento: <V>&lt;Sin descuento&gt;");
}

} // namespace
