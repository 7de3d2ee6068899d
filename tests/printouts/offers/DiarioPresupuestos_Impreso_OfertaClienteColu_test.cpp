// The by-columns layout: the column grid, the headings, the dotted rules
// between rows and the closing row down to the foot block.
#include "OfertaTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
using namespace talvex::DiarioPresupuestos_Impreso_OfertaClienteColu;
using Colu = TDiarioPresupuestos_Impreso_OfertaClienteColu_Form;

TEST(OfertaClienteColumnas, RejillaDeColumnas)
{
    const TColumnas con = Columnas(true), sin = Columnas(false);
    // With line discounts: description 316 wide, quantity, price and amount
    // from 388, 432 and 508, the amount 96 wide, the discounted amount last.
    EXPECT_EQ(con.LineaLeft, 0);
    EXPECT_EQ(con.DescripcionLeft, 72);
    EXPECT_EQ(con.DescripcionWidth, 316);
    EXPECT_EQ(con.CantidadLeft, 388);
    EXPECT_EQ(con.PrecioLeft, 432);
    EXPECT_EQ(con.ImporteLeft, 508);
    EXPECT_EQ(con.ImporteWidth, 96);
    EXPECT_TRUE(con.HayImporteCDto);
    EXPECT_EQ(con.ImporteCDtoLeft, 604);
    EXPECT_NEAR(con.ImporteCDtoLeft + con.ImporteCDtoWidth, 699.21, 1e-9);
    // Without: description 412, the columns from 484, 528 and 604, the amount
    // filling the place of the missing column.
    EXPECT_EQ(sin.DescripcionWidth, 412);
    EXPECT_EQ(sin.CantidadLeft, 484);
    EXPECT_EQ(sin.PrecioLeft, 528);
    EXPECT_EQ(sin.ImporteLeft, 604);
    EXPECT_NEAR(sin.ImporteWidth, 95.21, 1e-9);
    EXPECT_FALSE(sin.HayImporteCDto);
    // Each grid tiles the width.
    for (const TColumnas& c : {con, sin}) {
        EXPECT_EQ(c.LineaLeft + c.LineaWidth, c.DescripcionLeft);
        EXPECT_EQ(c.DescripcionLeft + c.DescripcionWidth, c.CantidadLeft);
        EXPECT_EQ(c.CantidadLeft + c.CantidadWidth, c.PrecioLeft);
        EXPECT_EQ(c.PrecioLeft + c.PrecioWidth, c.ImporteLeft);
    }
}

// Turning line discounts on adds the discounted column and narrows the
// description from 412 to 316 units.
TEST(OfertaClienteColumnas, CabecerasConYSinDescuentosDeLinea)
{
    CarpetaPrograma p;
    for (const bool dto : {false, true}) {
        DocumentoPrueba d;
        d.Numero = dto ? QStringLiteral("2026/00401") : QStringLiteral("2026/00400");
        d.ModoDto = dto ? dpdqcIndicadoEnLineas : dpdqcSinDescuento;
        d.Lineas[0].ModoDto = dpdqlUnicoVisible;
        d.Lineas[0].PtjDto = 10;
        d.Lineas[0].Descuento = 10;
        Guarda(p, d);
        Colu f;
        f.PonParametros(printoutstest::Columnas(dd_Presupuestos));
        f.PonDiario(dd_Presupuestos);
        ASSERT_TRUE(f.Prepara());
        const report::TPreparedPage& pagina = f.Report.PreparedPages().Page(0);
        const report::TPrimitive* desc = Texto(pagina, QString::fromUtf8("Descripción"));
        ASSERT_NE(desc, nullptr);
        EXPECT_NEAR(desc->Rect.left(), kIzquierda + 72 + 3, 0.01);
        EXPECT_NEAR(desc->Rect.width(), (dto ? 316 : 412) - 6, 0.01);
        EXPECT_EQ(Texto(pagina, "Importe c/dto.") != nullptr, dto);
        EXPECT_EQ(Texto(pagina, "90,000") != nullptr, dto);   // 100 less 10
    }
}

// A dotted rule between consecutive rows, none on the first row after the
// column headings or a group row.
TEST(OfertaClienteColumnas, ReglasPunteadas)
{
    CarpetaPrograma p;
    DocumentoPrueba d;
    d.Diario = dd_Albaranes;
    d.Lineas.clear();
    const char* origenes[] = {"2026/00001", "2026/00001", "2026/00002", "2026/00001"};
    for (int i = 0; i < 4; ++i) {
        LineaPrueba l;
        l.Linea = i + 1;
        l.VieneDeNum = QLatin1String(origenes[i]);
        d.Lineas.push_back(l);
    }
    Guarda(p, d);
    const struct {
        bool Separar;
        int Punteadas;
    } casos[] = {{false, 3}, {true, 2}};   // grouped: 00001 with three rows, 00002 with one
    for (const auto& c : casos) {
        auto P = printoutstest::Columnas(dd_Albaranes);
        P.SepararPorVieneDe = c.Separar;
        Colu f;
        f.PonParametros(P);
        f.PonDiario(dd_Albaranes);
        ASSERT_TRUE(f.Prepara());
        int punteadas = 0;
        for (const report::TPrimitive& i : f.Report.PreparedPages().Page(0).Items)
            punteadas += i.Kind == report::pkLine && i.Frame.Style == report::lsDot;
        EXPECT_EQ(punteadas, c.Punteadas) << c.Separar;
        EXPECT_EQ(TextosDe(f.Report.PreparedPages().Page(0)).contains("PEDIDO 2026/00002"), c.Separar);
    }
}

// Over several pages: no dotted rule on the first row of a page either.
TEST(OfertaClienteColumnas, ReglasPunteadasEnVariasPaginas)
{
    CarpetaPrograma p;
    DocumentoPrueba d;
    d.Lineas.clear();
    for (int i = 1; i <= 70; ++i) {
        LineaPrueba l;
        l.Linea = i;
        d.Lineas.push_back(l);
    }
    Guarda(p, d);
    Colu f;
    f.PonParametros(printoutstest::Columnas(dd_Presupuestos));
    f.PonDiario(dd_Presupuestos);
    ASSERT_TRUE(f.Prepara());
    const report::TPreparedPages& pp = f.Report.PreparedPages();
    ASSERT_GE(pp.Count(), 2);
    int filas = 0;
    for (int n = 0; n < pp.Count(); ++n) {
        int enPagina = 0, punteadas = 0;
        for (const QString& t : TextosDe(pp.Page(n)))
            enPagina += t.size() == 4 && t.toInt() >= 1 && t.toInt() <= 70;
        for (const report::TPrimitive& i : pp.Page(n).Items)
            punteadas += i.Kind == report::pkLine && i.Frame.Style == report::lsDot;
        EXPECT_EQ(punteadas, std::max(0, enPagina - 1)) << "page " << n + 1;
        filas += enPagina;
    }
    EXPECT_EQ(filas, 70);
}

// A document with a few short lines draws the table's empty cells down to the
// top of the totals block on its single page.
TEST(OfertaClienteColumnas, FilaDeCierreHastaElPie)
{
    PresupuestoDemo p;
    p.Selecciona(dd_Presupuestos, PresupuestoDemo::kNumero);
    Colu f;
    f.PonParametros(printoutstest::Columnas(dd_Presupuestos));
    f.PonDiario(dd_Presupuestos);
    ASSERT_TRUE(f.Prepara());
    ASSERT_EQ(f.Report.PreparedPages().Count(), 1);
    const report::TPreparedPage& pagina = f.Report.PreparedPages().Page(0);
    const report::TPrimitive* cierre = nullptr;
    const report::TPrimitive* total = Texto(pagina, "= Total");
    for (const report::TPrimitive& i : pagina.Items)
        if (i.Frame.Sides == (report::fsLeft | report::fsRight | report::fsBottom) && i.Rect.height() > 100)
            cierre = &i;
    ASSERT_TRUE(cierre && total);
    // The foot block: the thin band (4), then the totals band, whose box
    // starts 4 below its top and the label 4 below that.
    EXPECT_NEAR(cierre->Rect.bottom(), total->Rect.top() - 4 - 4 - 4, 0.01);
    // The grid's four inner rules (no discounted column) reach down as far.
    int reglas = 0;
    for (const report::TPrimitive& i : pagina.Items)
        if (i.Kind == report::pkLine && i.Rect.width() == 0 && std::abs(i.Rect.top() - cierre->Rect.top()) < 0.01) {
            ++reglas;
            EXPECT_NEAR(i.Rect.bottom(), cierre->Rect.bottom(), 0.01);
        }
    EXPECT_EQ(reglas, 4);
}

} // namespace
