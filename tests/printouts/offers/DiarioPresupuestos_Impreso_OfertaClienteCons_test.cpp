// The construction-company layout: its rows (category amounts, square
// metres, prices), its trim and offer rows, the amounts by part in the
// header, and the figures row of its line band.
#include "OfertaTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
using namespace talvex::DiarioPresupuestos_Impreso_OfertaClienteCons;
using Cons = TDiarioPresupuestos_Impreso_OfertaClienteCons_Form;

TEST(OfertaClienteConstructora, MetrosCuadrados)
{
    const struct {
        int Ancho, Alto;
        double Cantidad, M2;
    } casos[] = {{1200, 1500, 2, 3.6}, {1000, 1000, 1, 1}, {800, 600, 0.5, 0.24}, {0, 1500, 3, 0}, {1200, 1500, 0, 0}};
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(Metros2(c.Ancho, c.Alto, c.Cantidad), c.M2) << c.Ancho << "x" << c.Alto;
}

// The figures row by row kind: units and unit price for structures,
// concepts and materials; square metres and their price for structures;
// the amount always, right-aligned beside the amount after discounts, or
// widened by 159.21 over its place and centred.
TEST(OfertaClienteConstructora, FilaDeCifras)
{
    // "CAMPO@left+width" of the visible cells, "*" after a centred one.
    auto cifras = [](TDatosTipoLinea tipo, bool dto) {
        QStringList r;
        for (const TCifra& c : Cifras(tipo, dto))
            if (c.Visible)
                r << QStringLiteral("%1@%2+%3%4").arg(QLatin1String(c.Campo)).arg(c.Left).arg(c.Width).arg(
                         c.Centrada ? "*" : "");
        return r.join(u' ');
    };
    const struct {
        TDatosTipoLinea Tipo;
        bool Dto;
        const char* Cifras;
    } casos[] = {
        {dtlNormal, true,
         "UNIDADES@0+80 METROS2@80+80 PRECIOUD@160+100 PRECIOM2@260+100 IMPORTE@360+180 IMPORTECDT@540+159.21"},
        {dtlNormal, false, "UNIDADES@0+80 METROS2@80+80 PRECIOUD@160+100 PRECIOM2@260+100 IMPORTE@360+339.21*"},
        {dtlMateriales, false, "UNIDADES@0+80 PRECIOUD@160+100 IMPORTE@360+339.21*"},
        {dtlConcepto, true, "UNIDADES@0+80 PRECIOUD@160+100 IMPORTE@360+180 IMPORTECDT@540+159.21"},
        {dtlDespunte, false, "IMPORTE@360+339.21*"},
        {dtlOfertas, true, "IMPORTE@360+180 IMPORTECDT@540+159.21"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(cifras(c.Tipo, c.Dto), c.Cifras) << c.Tipo << " " << c.Dto;
}

// A structure line of 1200 x 1500 mm, two units, amount 720: 3,6 m² printed
// as 4, 720 / 3,6 = 200 a square metre; the document's stored amounts are
// all in the sundries category.  A trim and an offer row after it.
TEST(OfertaClienteConstructora, FilasDeLineasYSinteticas)
{
    CarpetaPrograma p;
    DocumentoPrueba d;
    LineaPrueba estructura;
    estructura.Linea = 4;
    estructura.Tipo = dtlNormal;
    estructura.Descripcion = "Ventana";
    estructura.Referencia = "SALON";
    estructura.Ancho = 1200;
    estructura.Alto = 1500;
    estructura.Cantidad = 2;
    estructura.Importe = 720;
    LineaPrueba concepto;
    concepto.Linea = 5;
    concepto.Cantidad = 1500;
    concepto.Importe = 30;
    d.Lineas = {estructura, concepto};
    d.Despunte = 12.5;
    d.Ofertas = 7;
    Guarda(p, d);
    auto f = GeneraDatos<Cons>(dd_Presupuestos, Constructora(dd_Presupuestos));
    const std::vector<QVariantMap> filas = Filas(f->TmpLineas);
    ASSERT_EQ(filas.size(), 4u);
    const struct {
        int Linea, Tipo;
        const char *Var, *Unidades, *M2, *PrecioUd, *PrecioM2, *Importe;
    } esperado[] = {
        // 1200 x 1500 x 2 = 3,6 square metres, printed with their decimals
        // (the Part prints them whole, "4", beside a price worked out on
        // 3,6): 720 / 3,6 = 200.
        {4, 1, "720,000", "2", "3,600", "360,000", "200,000", "720,000"},
        // 1.500 units of a concept; no measures: no square metres, price 0.
        {5, 2, "30,000", "1.500", "", "0,020", "0,000", "30,000"},
        {6, 4, "", "", "", "", "", "12,500"},
        {7, 5, "", "", "", "", "", "7,000"},
    };
    const Fuentes fu;
    for (size_t i = 0; i < filas.size(); ++i) {
        const QVariantMap& r = filas[i];
        const auto& e = esperado[i];
        SCOPED_TRACE(e.Linea);
        EXPECT_EQ(r["LINEA"].toInt(), e.Linea);
        EXPECT_EQ(r["TIPO"].toInt(), e.Tipo);
        EXPECT_EQ(r["TOTIMPVAR"].toString(), e.Var);
        for (const char* campo : {"TOTIMPPRE", "TOTIMPVEN", "TOTIMPCAJ", "TOTIMPVID", "TOTIMPPAN", "TOTIMPELA",
                                  "TOTIMPCOL", "TOTIMPSEI", "TOTIMPSEE", "TOTIMPREC", "TOTIMPMOT"})
            EXPECT_EQ(r[campo].toString(), "") << campo;
        EXPECT_EQ(r["UNIDADES"].toString(), e.Unidades);
        EXPECT_EQ(r["METROS2"].toString(), e.M2);
        EXPECT_EQ(r["PRECIOUD"].toString(), e.PrecioUd);
        EXPECT_EQ(r["PRECIOM2"].toString(), e.PrecioM2);
        EXPECT_EQ(r["IMPORTE"].toString(), e.Importe);
        EXPECT_EQ(r["IMPORTECDT"].toString(), e.Importe);
        EXPECT_EQ(r["DESCUENTOS"].toString(), "");
        if (e.Tipo != dtlNormal) {
            EXPECT_TRUE(r["IMAGEN"].toByteArray().isEmpty());
        }
    }
    // The text holds no figures; a line without structure lists no component.
    EXPECT_EQ(filas[0]["CONTENIDOT"].toString(), fu.L(QString::fromUtf8("Descripción: "), "Ventana") +
                                                     fu.L("\r\nLinea ", "0004") + fu.L(" referencia ", "SALON") +
                                                     fu.L(", medidas ", "1.200") + fu.L(" x ", "1.500"));
    EXPECT_EQ(filas[1]["CONTENIDOT"].toString(),
              fu.L(QString::fromUtf8("Descripción: "), "Concepto") + fu.L("\r\nLinea ", "0005"));
    EXPECT_EQ(filas[2]["CONTENIDOT"].toString(),
              fu.L(QString::fromUtf8("Descripción: "), "despunte perfiles") + fu.L("\r\nLinea ", "0006"));
    // The amounts by part: sundries, trim and offers of the header.
    EXPECT_EQ(Campo(f->TmpCabeceras, "PIETOTPART"),
              fu.L(", varios lineas=", "750") + fu.L(", despunte global perfiles=", "12,500") +
                  fu.L(", ofertas globales accesorios=", "7"));
}

// Square metres and a price per square metre past 15 characters print
// whole: 99.999 x 99.999 mm x 500.000,05 units are 4.999.900.500,490 m²; an
// amount of 9.999.999,980 over 1.000 x 1 mm (0,001 m²).
TEST(OfertaClienteConstructora, MetrosYPrecioPorMetroMayoresEnteros)
{
    CarpetaPrograma p;
    DocumentoPrueba d;
    d.PtjIva = 0;
    LineaPrueba grande;
    grande.Tipo = dtlNormal;
    grande.Ancho = 99999;
    grande.Alto = 99999;
    grande.Cantidad = 500000.05;
    grande.Importe = 0.01;
    LineaPrueba pequenya = grande;
    pequenya.Linea = 2;
    pequenya.Ancho = 1000;
    pequenya.Alto = 1;
    pequenya.Cantidad = 1;
    pequenya.Importe = 9999999.98;
    d.Lineas = {grande, pequenya};
    Guarda(p, d);
    auto f = GeneraDatos<Cons>(dd_Presupuestos, Constructora(dd_Presupuestos));
    const std::vector<QVariantMap> filas = Filas(f->TmpLineas);
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0]["METROS2"].toString(), "4.999.900.500,490");
    EXPECT_EQ(filas[0]["PRECIOM2"].toString(), "0,000");
    EXPECT_EQ(filas[1]["METROS2"].toString(), "0,001");
    EXPECT_EQ(filas[1]["PRECIOM2"].toString(), "9.999.999.980,000");
}

// PIETOTPART comes after the logos; the other layouts have none.
TEST(OfertaClienteConstructora, CabeceraConTotalesPorPartidas)
{
    CarpetaPrograma p;
    Guarda(p, DocumentoPrueba{});
    auto f = GeneraDatos<Cons>(dd_Presupuestos, Constructora(dd_Presupuestos));
    db::TClientDataSet& c = f->TmpCabeceras;
    ASSERT_NE(c.FindField("PIETOTPART"), nullptr);
    EXPECT_EQ(c.FieldByName("PIETOTPART")->Index(), c.FieldByName("CABLOGO2")->Index() + 1);
    EXPECT_EQ(c.FieldByName("CABOBSERVA")->Size(), 80);
    EXPECT_EQ(f->TmpLineas.FieldCount(), 26);
    auto n = GeneraDatos<TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form>(dd_Presupuestos, Normal(dd_Presupuestos));
    EXPECT_EQ(n->TmpCabeceras.FindField("PIETOTPART"), nullptr);
}

// A materials row shows units, unit price and amount, and neither square
// metres nor category amounts; without line discounts its amount spreads
// over the place of the amount after them.
TEST(OfertaClienteConstructora, BandaDeUnaFilaDeMateriales)
{
    CarpetaPrograma p;
    DocumentoPrueba d;
    d.Lineas[0].Tipo = dtlMateriales;
    d.Lineas[0].Cantidad = 4;
    d.Lineas[0].Ancho = 1000;
    d.Lineas[0].Alto = 1000;
    d.Lineas[0].Importe = 80;
    Guarda(p, d);
    Cons f;
    f.PonParametros(Constructora(dd_Presupuestos));
    f.PonDiario(dd_Presupuestos);
    ASSERT_TRUE(f.Prepara());
    const report::TPreparedPage& pagina = f.Report.PreparedPages().Page(0);
    const QStringList t = TextosDe(pagina);
    for (const char* visible : {"Unidades", "Precio ud.", "Importe", "4", "20,000", "80,000"})
        EXPECT_EQ(t.count(QString::fromUtf8(visible)), 1) << visible;
    for (const char* oculto : {"M2", "Precio m2", "Precercos", "Varios", "Importe c/dto.", "Descuentos"})
        EXPECT_EQ(t.count(QString::fromUtf8(oculto)), 0) << oculto;
    const report::TPrimitive* importe = Texto(pagina, "80,000");
    ASSERT_NE(importe, nullptr);
    EXPECT_NEAR(importe->Rect.left() - kIzquierda, 360, 0.01);
    EXPECT_NEAR(importe->Rect.width(), 339.21, 0.01);
    EXPECT_EQ(importe->Text->HAlign, report::haCenter);
    // The sums of the foot: in the parts box too.
    EXPECT_EQ(t.count("Totales por partidas"), 1);
}

// With line discounts: the amount after them and the discount text show,
// the amount right-aligned in its own place.
TEST(OfertaClienteConstructora, BandaConDescuentosEnLineas)
{
    CarpetaPrograma p;
    DocumentoPrueba d;
    d.ModoDto = dpdqcIndicadoEnLineas;
    d.Lineas[0].ModoDto = dpdqlUnicoVisible;
    d.Lineas[0].PtjDto = 10;
    d.Lineas[0].Descuento = 10;
    Guarda(p, d);
    Cons f;
    f.PonParametros(Constructora(dd_Presupuestos));
    f.PonDiario(dd_Presupuestos);
    ASSERT_TRUE(f.Prepara());
    ASSERT_TRUE(f.HayDescuentoLineas);
    const report::TPreparedPage& pagina = f.Report.PreparedPages().Page(0);
    const QStringList t = TextosDe(pagina);
    EXPECT_EQ(t.count("Importe c/dto."), 1);
    EXPECT_EQ(t.count("Descuentos"), 1);
    EXPECT_EQ(t.count("90,000"), 1);
    // The unit price and the amount are both 100.
    const auto cien = Textos(pagina, "100,000");
    ASSERT_EQ(cien.size(), 2u);
    const report::TPrimitive* importe = cien[1];
    EXPECT_NEAR(importe->Rect.left() - kIzquierda, 360, 0.01);
    EXPECT_NEAR(importe->Rect.width(), 180, 0.01);
    EXPECT_EQ(importe->Text->HAlign, report::haRight);
    EXPECT_EQ(Campo(f.TmpLineas, "DESCUENTOS"), "<b>10</b> (10%)");
    // The discounted amounts by part: after the line discounts.
    EXPECT_EQ(Campo(f.TmpCabeceras, "PIETOTPART"), Fuentes().L(", varios lineas=", "90"));
}

} // namespace
