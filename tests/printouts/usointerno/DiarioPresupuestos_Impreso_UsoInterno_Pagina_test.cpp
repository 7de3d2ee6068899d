// The internal-use sheet's layout: what each row kind shows, how a line's
// block stacks under its description and picture, the header's box, the
// hourly labour costs by where labour is kept, the discount band, the groups
// by source document, the amount row and the closing block at the foot of
// the last page; all read from the prepared pages.
#include "UsoInternoTestSupport.h"

#include "TextosCortados.h"

#include <QRegularExpression>
#include "report/PreparedPages.h"
#include "store/Global_Ajustes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace printoutstest;
using namespace talvex::DiarioPresupuestos_Impreso_UsoInterno_Pagina;

// --- Pure rules ------------------------------------------------------------------------------

// Rows PRP .. TOT as a string of 21 flags.
QString filas(const TVisibles& v)
{
    QString s;
    for (bool f : v.Filas)
        s += f ? u'1' : u'0';
    return s;
}

TEST(UsoInternoReglas, VisiblesPorClaseDeFila)
{
    const struct {
        int Tipo;
        bool Mano;
        const char* Filas;
        bool Imagen, Horas, Costes;
    } casos[] = {
        {1, false, "111111111111111111111", true, true, true},    // structure
        {1, true, "111111111111111111111", true, true, false},    // labour kept in the header
        {2, false, "000000000000000011111", false, true, true},   // concept
        {3, false, "111111111111111111111", false, true, true},   // materials
        {3, true, "111111111111111111111", false, true, false},
        {4, false, "000000000000000000101", false, false, false}, // trim
        {5, false, "000000000000000000011", false, false, false}, // offers
        {0, false, "000000000000000000001", false, false, false}, // unknown
        {6, false, "000000000000000000001", false, false, false},
    };
    for (const auto& c : casos) {
        const TVisibles v = Visibles(c.Tipo, c.Mano);
        SCOPED_TRACE(c.Tipo);
        EXPECT_EQ(filas(v), QLatin1String(c.Filas));
        EXPECT_EQ(v.Imagen, c.Imagen);
        EXPECT_EQ(v.Horas, c.Horas);
        EXPECT_EQ(v.Costes, c.Costes);
    }
}

// The description starts 4 down; the picture beside it is as high as the
// description less 4, at least 32; the titles go under the lower of the two,
// then the rows shown, 16 each, and the labour hours 4 lower.
TEST(UsoInternoReglas, ApiladoDelBloque)
{
    // A two-line description (26 high): the picture's minimum decides.
    TApilado a = Apila(Visibles(1, false), 26);
    EXPECT_DOUBLE_EQ(a.ImagenAlto, 32);
    EXPECT_DOUBLE_EQ(a.TitulosTop, 36);
    EXPECT_DOUBLE_EQ(a.FilasTop[0], 52);
    EXPECT_DOUBLE_EQ(a.FilasTop[kFilaTot], 52 + 20 * 16);
    EXPECT_DOUBLE_EQ(a.HorasTop, 52 + 21 * 16 + 4);
    EXPECT_DOUBLE_EQ(a.Alto, 52 + 21 * 16 + 4 + 16);
    // A five-line description (64 high): the picture 60, ending above it.
    a = Apila(Visibles(1, false), 64);
    EXPECT_DOUBLE_EQ(a.ImagenAlto, 60);
    EXPECT_DOUBLE_EQ(a.TitulosTop, 68);
    // A trim row: no picture, its two rows one under the other, no labour.
    a = Apila(Visibles(4, false), 26);
    EXPECT_DOUBLE_EQ(a.ImagenAlto, 0);
    EXPECT_DOUBLE_EQ(a.TitulosTop, 30);
    EXPECT_DOUBLE_EQ(a.FilasTop[kFilaDpt], 46);
    EXPECT_DOUBLE_EQ(a.FilasTop[kFilaTot], 62);
    EXPECT_DOUBLE_EQ(a.FilasTop[0], 0);
    EXPECT_DOUBLE_EQ(a.Alto, 78);
    // A concept: five rows and the labour hours.
    a = Apila(Visibles(2, false), 26);
    EXPECT_DOUBLE_EQ(a.FilasTop[kFilaCov], 46);
    EXPECT_DOUBLE_EQ(a.FilasTop[kFilaTot], 46 + 4 * 16);
    EXPECT_DOUBLE_EQ(a.Alto, 46 + 5 * 16 + 4 + 16);
}

TEST(UsoInternoReglas, AltoDelDesglose)
{
    EXPECT_DOUBLE_EQ(AltoCajaDesglose(false), 500);
    EXPECT_DOUBLE_EQ(AltoCajaDesglose(true), 524);
    EXPECT_DOUBLE_EQ(AltoBandaDesglose(false), 520);
    EXPECT_DOUBLE_EQ(AltoBandaDesglose(true), 544);
}

// --- The page ---------------------------------------------------------------------------------

int cuenta(const report::TPreparedPage& pagina, const char* texto)
{
    return int(Textos(pagina, QString::fromUtf8(texto)).size());
}

// The text item that starts with Inicio.
const report::TPrimitive* empiezaPor(const report::TPreparedPage& pagina, const QString& inicio)
{
    for (const report::TPrimitive& p : pagina.Items)
        if (p.Kind == report::pkText && p.Text && p.Text->Text.startsWith(inicio))
            return &p;
    return nullptr;
}

// The header box's cells of a quote with one user and no expected date,
// priority or operator: the customer from 228 (after number and date) and
// 471,21 wide, the remarks across the box; all present and several users:
// the customer from 328, the remarks from 228.  The header is 104 high and
// the separator 8: the first line's block starts 112 below the margin.
TEST(UsoInternoPagina, CabeceraYCaja)
{
    CarpetaPrograma p;
    const struct {
        bool Todo;
        double Cliente, ClienteAncho, Observa;
    } casos[] = {{false, 228, 471.21, 0}, {true, 328, 320, 228}};
    int n = 0;
    for (const auto& c : casos) {
        CabeceraInterna d;
        d.Numero = QStringLiteral("2026/%1").arg(++n, 5, 10, QLatin1Char('0'));
        d.Observac = QStringLiteral("Entregar por la tarde");
        if (c.Todo) {
            d.FechaPrev = QDate(2026, 4, 1);
            d.Prioridad = dpdAlta;
            d.Operario = Demo::kOperarioOficial;
        }
        GuardaDocumentoUso(p, d, {LineaUso{}});
        Global::Glo_VariosUsuarios = c.Todo;
        auto f = PreparaUso(dd_Presupuestos);
        Global::Glo_VariosUsuarios = false;
        const report::TPreparedPage& pagina = f->Report.PreparedPages().Page(0);
        SCOPED_TRACE(c.Todo);
        auto izquierda = [&](const char* texto) {
            const report::TPrimitive* t = Texto(pagina, QString::fromUtf8(texto));
            return t ? t->Rect.left() - kIzquierda - 4 : -1;
        };
        EXPECT_NEAR(izquierda("Presupuesto"), 0, 0.01);
        EXPECT_NEAR(izquierda("Fecha"), 128, 0.01);
        EXPECT_NEAR(izquierda("Cliente"), c.Cliente, 0.01);
        const report::TPrimitive* cliente = Texto(pagina, QString::fromUtf8("María López García"));
        ASSERT_NE(cliente, nullptr);
        EXPECT_NEAR(cliente->Rect.width(), c.ClienteAncho - 8, 0.01);
        EXPECT_NEAR(izquierda("Observaciones"), c.Observa, 0.01);
        EXPECT_NEAR(izquierda("Entregar por la tarde"), c.Observa, 0.01);
        EXPECT_EQ(izquierda("Fecha prevista") >= 0, c.Todo);
        EXPECT_EQ(izquierda("Prioridad") >= 0, c.Todo);
        EXPECT_EQ(izquierda("Operario") >= 0, c.Todo);
        EXPECT_EQ(izquierda("Usuario") >= 0, c.Todo);
        EXPECT_NE(Texto(pagina, QStringLiteral("Presupuesto a cliente - Uso interno")), nullptr);
        EXPECT_NE(Texto(pagina, QString::fromUtf8("Página 1/1")), nullptr);
        const report::TPrimitive* linea = empiezaPor(pagina, QStringLiteral("Linea: 0001"));
        ASSERT_NE(linea, nullptr);
        EXPECT_NEAR(linea->Rect.top(), kArriba + 104 + 8 + 4, 0.01);
    }
}

// Two structure lines, the second with a long description: each picture
// as high as its description less 4 (at least 32), and the grid under the
// lower of the two; its total row 20 rows down, the labour hours 4 below.
TEST(UsoInternoPagina, BloqueBajoDescripcionEImagen)
{
    CarpetaPrograma p;
    CabeceraInterna d;
    LineaUso corta;
    corta.Estructura = QStringLiteral("V2H-PR60");
    LineaUso larga = corta;
    larga.Linea = 2;
    larga.Referencia = QStringLiteral("DORMITORIO");
    GuardaDocumentoUso(p, d, {corta});
    {
        // The long description replaces the catalogue's.
        TDatos_DiarioCabecera c;
        c.FDiario = d.Diario;
        c.FNumero = d.Numero;
        TDatos_DiarioLinea l;
        p.LineaEstructura(l, c, 2, larga.Estructura, 1, larga.Referencia);
        l.FDescripcio = QString(QStringLiteral("Ventana de dos hojas con herrajes de seguridad y manilla con llave, ")
                                    .repeated(6));
        l.FOkCalc = true;
        p.GuardaLinea(l);
        p.Selecciona(d.Diario, d.Numero);
    }
    auto f = PreparaUso(dd_Presupuestos, false, Pdf(dic_Color));
    const report::TPreparedPages& pp = f->Report.PreparedPages();
    int vistos = 0;
    for (int i = 0; i < pp.Count(); ++i) {
        const report::TPreparedPage& pagina = pp.Page(i);
        for (const char* linea : {"Linea: 0001", "Linea: 0002"}) {
            const report::TPrimitive* desc = empiezaPor(pagina, QLatin1String(linea));
            if (!desc)
                continue;
            ++vistos;
            SCOPED_TRACE(linea);
            const QRectF d = desc->Rect;
            const report::TPrimitive* imagen = nullptr;
            for (const report::TPrimitive& it : pagina.Items)
                if ((it.Kind == report::pkVector || it.Kind == report::pkImage) && std::abs(it.Rect.top() - d.top()) < 0.01)
                    imagen = &it;
            ASSERT_NE(imagen, nullptr);
            EXPECT_NEAR(imagen->Rect.height(), std::max(32.0, d.height() - 4), 0.01);
            const double grid = std::max(d.bottom(), imagen->Rect.bottom());
            // The first column title and the total row below this description.
            auto debajo = [&](const char* texto) {
                double y = 1e9;
                for (const report::TPrimitive* t : Textos(pagina, QLatin1String(texto)))
                    if (t->Rect.top() >= d.top())
                        y = std::min(y, t->Rect.top());
                return y;
            };
            EXPECT_NEAR(debajo("Coste"), grid, 0.01);
            EXPECT_NEAR(debajo("TOTAL"), grid + 16 * 21, 0.01);
            EXPECT_NEAR(debajo("Cantidad m.obra:"), grid + 16 * 22 + 4, 0.01);
            if (QLatin1String(linea) == QLatin1String("Linea: 0002"))
                EXPECT_GT(d.height() - 4, 32.0);   // the long description decides
            else
                EXPECT_LT(d.height() - 4, 32.0);
        }
    }
    EXPECT_EQ(vistos, 2);
}

// What each row kind shows, counted on the single page of a document: the
// document's grid adds one of each of its captions ("Conceptos visibles",
// "TOTAL"; "Despunte oculto" … rather than "Despunte").  Labour kept in the
// lines: the line's hourly costs; kept in the header: the document grid's,
// its box 24 higher.
TEST(UsoInternoPagina, FilasSegunLaClaseDeLinea)
{
    CarpetaPrograma p;
    const struct {
        const char* Numero;
        TDatosTipoLinea Tipo;   // dtlUnknow: no line, only the trim row
        bool ManoEnCabecera;
        int Perfiles, Conceptos, Despunte, Ofertas, Total, Cantidad, Coste;
        double Caja;
    } casos[] = {
        {"2026/00101", dtlConcepto, false, 1, 2, 1, 1, 2, 1, 1, 500},
        {"2026/00102", dtlConcepto, true, 1, 2, 1, 1, 2, 1, 1, 524},
        {"2026/00103", dtlMateriales, false, 2, 2, 1, 1, 2, 1, 1, 500},
        {"2026/00104", dtlUnknow, false, 1, 1, 1, 0, 2, 0, 0, 500},
    };
    for (const auto& c : casos) {
        CabeceraInterna d;
        d.Numero = QLatin1String(c.Numero);
        d.Importes = {{catCoV, 100}};
        if (c.Tipo == dtlUnknow)
            d.Importes[catDpV] = 10;
        if (c.ManoEnCabecera)
            d.Operario = Demo::kOperarioOficial;
        std::vector<LineaUso> lineas;
        if (c.Tipo != dtlUnknow) {
            LineaUso l;
            l.Tipo = c.Tipo;
            l.Importes = {{catCoV, 100}};
            lineas.push_back(l);
        }
        GuardaDocumentoUso(p, d, lineas);
        auto f = PreparaUso(dd_Presupuestos);
        // Every page's texts and boxes (the materials' block leaves no room
        // for the closing block).
        report::TPreparedPage pagina;
        for (const report::TPreparedPage& pp : f->Report.PreparedPages().Pages())
            pagina.Items.insert(pagina.Items.end(), pp.Items.begin(), pp.Items.end());
        SCOPED_TRACE(c.Numero);
        EXPECT_EQ(cuenta(pagina, "Perfiles"), c.Perfiles);
        EXPECT_EQ(cuenta(pagina, "Conceptos visibles"), c.Conceptos);
        EXPECT_EQ(cuenta(pagina, "Despunte"), c.Despunte);
        EXPECT_EQ(cuenta(pagina, "Ofertas"), c.Ofertas);
        EXPECT_EQ(cuenta(pagina, "TOTAL"), c.Total);
        EXPECT_EQ(cuenta(pagina, "Cantidad m.obra:"), c.Cantidad);
        EXPECT_EQ(cuenta(pagina, "Coste m.obra:"), c.Coste);
        EXPECT_EQ(cuenta(pagina, "Descuento:"), 0);
        int cajas = 0;
        for (const report::TPrimitive& it : pagina.Items)
            cajas += it.Kind == report::pkRect && std::abs(it.Rect.height() - c.Caja) < 0.01 &&
                     std::abs(it.Rect.width() - 699.21) < 0.01;
        EXPECT_EQ(cajas, 1);
        EXPECT_NE(Texto(pagina, QStringLiteral("- Totales presupuesto %1 -").arg(d.Numero)), nullptr);
    }
}

// With discounts stated in the lines, every line's block ends with its
// discount band, also where the text is empty.
TEST(UsoInternoPagina, DescuentoEnCadaLinea)
{
    CarpetaPrograma p;
    CabeceraInterna d;
    d.Importes = {{catCoV, 200}};
    d.Ajuste = [](TDatos_DiarioCabecera& c) { c.FPtjDtoQueC = dpdqcIndicadoEnLineas; };
    LineaUso con, sin;
    con.Importes = sin.Importes = {{catCoV, 100}};
    con.ModoDto = dpdqlUnicoVisible;
    con.PtjDto = 10;
    con.Descuentos = {{catCoV, 10}};
    sin.Linea = 2;
    GuardaDocumentoUso(p, d, {con, sin});
    auto f = PreparaUso(dd_Presupuestos);
    const report::TPreparedPage& pagina = f->Report.PreparedPages().Page(0);
    EXPECT_EQ(cuenta(pagina, "Descuento:"), 2);
    EXPECT_EQ(cuenta(pagina, "10%"), 1);
    // The band sits under the hourly costs of its line.
    const auto costes = Textos(pagina, QStringLiteral("Coste m.obra:"));
    const auto descuentos = Textos(pagina, QStringLiteral("Descuento:"));
    ASSERT_EQ(costes.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_NEAR(descuentos[i]->Rect.top(), costes[i]->Rect.bottom() + 2, 0.01);
}

// A delivery note from two orders, grouped: each group under a box with its
// source, centred; the trim row last, under a box of its own without text.
TEST(UsoInternoPagina, GruposPorOrigen)
{
    CarpetaPrograma p;
    CabeceraInterna d;
    d.Diario = dd_Albaranes;
    d.Importes = {{catCoV, 200}, {catDpV, 10}};
    LineaUso a, b;
    a.VieneDeNum = QStringLiteral("2026/00031");
    b.VieneDeNum = QStringLiteral("2026/00032");
    b.Linea = 2;
    GuardaDocumentoUso(p, d, {b, a});
    for (const bool separar : {true, false}) {
        auto f = PreparaUso(dd_Albaranes, separar, Pdf(dic_Color));
        const report::TPreparedPage& pagina = f->Report.PreparedPages().Page(0);
        SCOPED_TRACE(separar);
        const report::TPrimitive* ga = Texto(pagina, QStringLiteral("PEDIDO 2026/00031"));
        const report::TPrimitive* gb = Texto(pagina, QStringLiteral("PEDIDO 2026/00032"));
        const QColor fondo = talvex::DiarioPresupuestos_Impreso::ColorDe(f->Report, QStringLiteral("Color_FondoGrupo"));
        int cajas = 0;
        for (const report::TPrimitive& it : pagina.Items)
            cajas += it.Fill == fondo && std::abs(it.Rect.height() - 20) < 0.01;
        if (!separar) {
            EXPECT_EQ(ga, nullptr);
            EXPECT_EQ(gb, nullptr);
            EXPECT_EQ(cajas, 0);
            continue;
        }
        ASSERT_NE(ga, nullptr);
        ASSERT_NE(gb, nullptr);
        EXPECT_EQ(ga->Text->HAlign, report::haCenter);
        EXPECT_NEAR(ga->Rect.width(), 699.21, 0.01);
        EXPECT_EQ(cajas, 3);
        const report::TPrimitive* l1 = empiezaPor(pagina, QStringLiteral("Linea: 0001"));
        const report::TPrimitive* l2 = empiezaPor(pagina, QStringLiteral("Linea: 0002"));
        const report::TPrimitive* dpt = empiezaPor(pagina, QStringLiteral("Linea: 0003"));
        ASSERT_TRUE(l1 && l2 && dpt);
        EXPECT_LT(ga->Rect.top(), l1->Rect.top());
        EXPECT_LT(l1->Rect.top(), gb->Rect.top());
        EXPECT_LT(gb->Rect.top(), l2->Rect.top());
        EXPECT_LT(l2->Rect.top(), dpt->Rect.top());
    }
}

// The amount row: no discount cells without a discount; a credit note's
// "ABONO" beside "= Total".
TEST(UsoInternoPagina, FilaDeImportes)
{
    CarpetaPrograma p;
    CabeceraInterna d;
    d.Diario = dd_Albaranes;
    d.Abono = true;
    d.Importes = {{catCoV, 100}};
    GuardaDocumentoUso(p, d, {LineaUso{}});
    auto f = PreparaUso(dd_Albaranes);
    const report::TPreparedPage& pagina = f->Report.PreparedPages().Page(0);
    const QStringList t = TextosDe(pagina);
    EXPECT_TRUE(t.contains("Lineas")) << t.join(" | ").toStdString();
    EXPECT_TRUE(t.contains("+ IVA 21%"));
    EXPECT_TRUE(t.contains(QString::fromUtf8("121,00 €")));
    EXPECT_FALSE(t.contains("- Dcto."));
    EXPECT_FALSE(t.contains("= Base imponible"));
    EXPECT_FALSE(t.contains("+ Ret. 0%"));
    EXPECT_FALSE(t.contains("Desglose descuentos"));
    const report::TPrimitive* abono = Texto(pagina, QStringLiteral("ABONO"));
    const report::TPrimitive* total = Texto(pagina, QStringLiteral("= Total"));
    ASSERT_TRUE(abono && total);
    EXPECT_NEAR(abono->Rect.center().y(), total->Rect.center().y(), 2);
    EXPECT_LT(abono->Rect.right(), total->Rect.right());
    EXPECT_GT(abono->Rect.left(), kIzquierda + 699.21 - 140);
    EXPECT_NE(Texto(pagina, QString::fromUtf8("Albarán a cliente - Uso interno")), nullptr);
    EXPECT_NE(Texto(pagina, QString::fromUtf8("- Totales albarán 2026/00060 -")), nullptr);
}

// The closing block ends at the foot of the last page: under the lines when
// it fits, else on a page of its own; the notes on page 1 only.
TEST(UsoInternoPagina, PieAlFinalDeLaUltimaPagina)
{
    CarpetaPrograma p;
    const struct {
        const char* Numero;
        bool Estructura;
        int Paginas;
    } casos[] = {{"2026/00110", false, 1}, {"2026/00111", true, 2}};
    for (const auto& c : casos) {
        CabeceraInterna d;
        d.Numero = QLatin1String(c.Numero);
        d.Notas = QStringLiteral("{\\rtf1\\ansi Notas internas\\par}");
        d.Importes = {{catCoV, 100}};
        LineaUso l;
        if (c.Estructura)
            l.Estructura = QStringLiteral("V2H-PR60");
        GuardaDocumentoUso(p, d, {l});
        auto f = PreparaUso(dd_Presupuestos);
        const report::TPreparedPages& pp = f->Report.PreparedPages();
        SCOPED_TRACE(c.Numero);
        ASSERT_EQ(pp.Count(), c.Paginas);
        for (int i = 0; i < pp.Count(); ++i) {
            const report::TPreparedPage& pagina = pp.Page(i);
            const bool ultima = i == pp.Count() - 1;
            bool notas = false;
            for (const report::TPrimitive& it : pagina.Items)
                notas |= it.Rich != nullptr;
            EXPECT_EQ(notas, i == 0);
            EXPECT_EQ(Texto(pagina, QStringLiteral("= Total")) != nullptr, ultima);
            EXPECT_EQ(empiezaPor(pagina, QStringLiteral("Linea: 0001")) != nullptr, i == 0);
            EXPECT_NE(Texto(pagina, QString::fromUtf8("Página %1/%2").arg(i + 1).arg(pp.Count())), nullptr);
        }
        // The amounts' box 2 above the end of its band, at the foot.
        double fondo = 0;
        for (const report::TPrimitive& it : pp.Page(pp.Count() - 1).Items)
            fondo = std::max(fondo, it.Rect.bottom());
        EXPECT_NEAR(fondo, kAbajo - 2, 1e-6);
    }
}

// A figure or caption wider than its cell prints smaller instead of losing
// its first characters: the operator's name in the header's box, a profit
// of thousands per cent in the grids (two decimals in the document's), the
// grid's titles and the hourly labour labels.
TEST(UsoInternoPagina, NingunTextoCortado)
{
    CarpetaPrograma p;
    CabeceraInterna d;
    d.Numero = QStringLiteral("2026/00112");
    d.Operario = Demo::kOperarioOficial;
    d.Costes = {{catPer, 10}, {catAcc, 1}};
    d.Importes = {{catPer, 1000}, {catAcc, 6.4738}};
    LineaUso l;
    l.Tipo = dtlMateriales;
    l.Cantidad = 999999.99;
    l.Costes = {{catPer, 10}, {catAcc, 1}};
    l.Importes = {{catPer, 1000}, {catAcc, 6.4738}};
    GuardaDocumentoUso(p, d, {l});
    auto f = PreparaUso(dd_Presupuestos);
    EXPECT_EQ(TextosCortados(f->Report.PreparedPages()), QStringList());
}

// A profit percentage of a cost of a thousandth (-80.000.000.100 % on the
// line, -80.000.000.100,00 % in the document's grid) fits no cell even at
// the smallest size: it prints as marks, where it lost its first digits
// and read as another figure.
TEST(UsoInternoPagina, UnPorcentajeQueNoCabeNiAlMinimoSaleConMarcas)
{
    CarpetaPrograma p;
    CabeceraInterna d;
    d.Numero = QStringLiteral("2026/00113");
    d.Costes = {{catPer, 0.001}};
    d.Importes = {{catPer, -800000}};
    LineaUso l;
    l.Tipo = dtlMateriales;
    l.Cantidad = 1;
    l.Costes = {{catPer, 0.001}};
    l.Importes = {{catPer, -800000}};
    GuardaDocumentoUso(p, d, {l});
    auto f = PreparaUso(dd_Presupuestos);
    const report::TPreparedPages& paginas = f->Report.PreparedPages();
    EXPECT_EQ(TextosCortados(paginas), QStringList());
    int marcas = 0;
    for (int i = 0; i < paginas.Count(); ++i)
        for (const report::TPrimitive& t : paginas.Page(i).Items) {
            if (t.Kind != report::pkText || !t.Text)
                continue;
            marcas += QRegularExpression(QStringLiteral("^\\*+$")).match(t.Text->Text).hasMatch();
            EXPECT_FALSE(t.Text->Text.contains(QStringLiteral("000.000.1"))) << t.Text->Text.toStdString();
        }
    // The line's and the document's profit percentages, before and after discount.
    EXPECT_GE(marcas, 4);
}

} // namespace
