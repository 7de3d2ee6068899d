// The normal layout's line band: the fields of each row kind, the empty
// ruled cells, the series row, the amount without line discounts.
#include "OfertaTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
using namespace talvex::DiarioPresupuestos_Impreso_OfertaClienteNorm;
using Norm = TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form;

// "CAMPO@left+width" per cell, row by row ("" for an empty ruled cell).
QStringList celdas(const std::vector<TFila>& filas)
{
    QStringList r;
    for (const TFila& f : filas) {
        QStringList c;
        for (const TCelda& k : f.Celdas)
            c << QStringLiteral("%1@%2+%3").arg(k.Campo).arg(k.Left).arg(k.Width);
        r << QString::number(f.Fila) + QStringLiteral(": ") + c.join(u' ');
    }
    return r;
}

TEST(OfertaClienteNormal, FilasPorTipoDeLinea)
{
    // Fields start at 170 and end at 695.21 (the box's right edge less 4).
    const struct {
        TDatosTipoLinea Tipo;
        bool Serie, Dto;
        QStringList Filas;
    } casos[] = {
        {dtlNormal, true, true,
         {"2: LINEASTR@170+90 REFERENCIA@260+190 ACABADO@450+245.21",
          "3: ANCHO@170+90 ALTO@260+90 VIDRIO@350+345.21", "4: SERIE@170+180 ESTRUCTU@350+345.21",
          "5: UNIDADES@170+90 PRECIO@260+135 IMPORTE@395+140 IMPORTECDT@535+160.21"}},
        // Without the series row; without line discounts the amount spreads
        // over the place of the amount after them.
        {dtlNormal, false, false,
         {"2: LINEASTR@170+90 REFERENCIA@260+190 ACABADO@450+245.21",
          "3: ANCHO@170+90 ALTO@260+90 VIDRIO@350+345.21", "5: UNIDADES@170+90 PRECIO@260+135 IMPORTE@395+300.21"}},
        // A concept: no finish (an empty ruled cell) and no measures.
        {dtlConcepto, true, false,
         {"2: LINEASTR@170+90 REFERENCIA@260+190 @450+245.21", "5: UNIDADES@170+90 PRECIO@260+135 IMPORTE@395+300.21"}},
        {dtlMateriales, true, true,
         {"2: LINEASTR@170+90 REFERENCIA@260+190 ACABADO@450+245.21",
          "5: UNIDADES@170+90 PRECIO@260+135 IMPORTE@395+140 IMPORTECDT@535+160.21"}},
        // Trim and offers: no units row; the amounts move up beside the line number.
        {dtlDespunte, true, false, {"2: LINEASTR@170+90 @260+135 IMPORTE@395+300.21"}},
        {dtlOfertas, true, true, {"2: LINEASTR@170+90 @260+135 IMPORTE@395+140 IMPORTECDT@535+160.21"}},
        {dtlUnknow, false, false, {"2: LINEASTR@170+90 @260+135 IMPORTE@395+300.21"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(celdas(FilasLinea(c.Tipo, c.Serie, c.Dto)), c.Filas) << c.Tipo;
    // The amount's label widens by 20 without line discounts.
    EXPECT_EQ(FilasLinea(dtlNormal, true, true).back().Celdas[2].AnchoEtiqueta + 20,
              FilasLinea(dtlNormal, true, false).back().Celdas[2].AnchoEtiqueta);
}

// A concept row shows its description, line number, reference, units, price
// and amount; a trim row only its description, line number and amount.
TEST(OfertaClienteNormal, FilasDeConceptoYDeDespunte)
{
    CarpetaPrograma p;
    DocumentoPrueba d;
    d.Lineas[0].Referencia = QStringLiteral("PORTAL");
    d.Lineas[0].Cantidad = 2;
    d.Despunte = 15;
    Guarda(p, d);
    Norm f;
    f.PonParametros(Normal(dd_Presupuestos));
    f.PonDiario(dd_Presupuestos);
    ASSERT_TRUE(f.Prepara());
    const report::TPreparedPage& pagina = f.Report.PreparedPages().Page(0);
    const QStringList t = TextosDe(pagina);
    EXPECT_EQ(t.count("Linea"), 2);
    EXPECT_EQ(t.count("Referencia"), 1);
    EXPECT_EQ(t.count("PORTAL"), 1);
    EXPECT_EQ(t.count("Acabado"), 0);
    EXPECT_EQ(t.count("Ancho"), 0);
    EXPECT_EQ(t.count("Unidades"), 1);
    EXPECT_EQ(t.count("Precio"), 1);
    EXPECT_EQ(t.count("Importe"), 2);
    EXPECT_EQ(t.count("Importe c/dto."), 0);
    EXPECT_EQ(t.count("0002"), 1);                   // the trim row, after line 1
    EXPECT_EQ(t.count("despunte perfiles"), 0);      // its text is labelled
    EXPECT_EQ(t.count(QString::fromUtf8("Descripción: despunte perfiles")), 1);
    // Concept: 100 for 2 units, 50 each; trim 15.
    EXPECT_EQ(t.count("50,000"), 1);
    EXPECT_EQ(t.count("100,000"), 1);
    EXPECT_EQ(t.count("15,000"), 1);
    // The trim row's amount stands on its line-number row.
    const report::TPrimitive* linea = Texto(pagina, "0002");
    const report::TPrimitive* importe = Texto(pagina, "15,000");
    ASSERT_TRUE(linea && importe);
    EXPECT_NEAR(linea->Rect.top(), importe->Rect.top(), 0.01);
}

// "Mostrar serie/estructura" off: no series row, every structure box 20 shorter.
TEST(OfertaClienteNormal, SinSerieLasCajasSonMasBajas)
{
    PresupuestoDemo p;
    p.Selecciona(dd_Presupuestos, PresupuestoDemo::kNumero);
    std::vector<double> altos[2];
    for (const bool serie : {true, false}) {
        auto P = Normal(dd_Presupuestos);
        P.MostrarSerie = serie;
        Norm f;
        f.PonParametros(P);
        f.PonDiario(dd_Presupuestos);
        ASSERT_TRUE(f.Prepara());
        const report::TPreparedPage& pagina = f.Report.PreparedPages().Page(0);
        EXPECT_EQ(TextosDe(pagina).count("Serie"), serie ? 5 : 0);
        EXPECT_EQ(TextosDe(pagina).count("Estructura"), serie ? 5 : 0);
        // The line boxes: full width, below the header and above the foot block.
        const report::TPrimitive* total = Texto(pagina, "= Total");
        const double pie = total ? total->Rect.top() - 12 : kAbajo;
        for (const report::TPrimitive& i : pagina.Items)
            if (i.Kind == report::pkRect && std::abs(i.Rect.left() - kIzquierda) < 0.01 &&
                std::abs(i.Rect.width() - 699.21) < 0.01 && i.Rect.top() > kArriba + 270 && i.Rect.bottom() < pie)
                altos[serie ? 0 : 1].push_back(i.Rect.height());
    }
    ASSERT_EQ(altos[0].size(), 6u);
    ASSERT_EQ(altos[1].size(), 6u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(altos[0][i] - altos[1][i], 20, 0.01) << i;
    EXPECT_NEAR(altos[0][5], altos[1][5], 0.01);   // the concept has no series row
}

// A description with HTML tags prints with the whitelist's tags applied and
// everything else as written: nothing is fetched.
TEST(OfertaClienteNormal, DescripcionConEtiquetas)
{
    CarpetaPrograma p;
    DocumentoPrueba d;
    d.Lineas[0].Descripcion = QStringLiteral("Ventana <b>oscilobatiente</b> <img src=\"http://x/y.png\"> &amp; <i>RAL</i>");
    Guarda(p, d);
    Norm f;
    f.PonParametros(Normal(dd_Presupuestos));
    f.PonDiario(dd_Presupuestos);
    ASSERT_TRUE(f.Prepara());
    const QStringList t = TextosDe(f.Report.PreparedPages().Page(0));
    EXPECT_TRUE(t.contains("Ventana oscilobatiente <img src=\"http://x/y.png\"> & RAL")) << t.join(" | ").toStdString();
}

} // namespace
