// The foot of the printed documents: every figure shown as the editor shows
// the stored one (3 decimals, then cents halves away from zero) and the row
// adding up as printed (lines - discount = base, base + taxes = total), in
// the customer offer, the cut list and the internal-use sheet, and in the
// cost breakdown dialog.
#include "OfertaTestSupport.h"

#include "TestPdf.h"
#include "documents/Datos_DiarioCostesEImportesCabecera.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_CostesEImportes.h"
#include "store/Global_Carpetas.h"
#include "printouts/cutlist/DiarioPresupuestos_Impreso_Despiece.h"
#include "printouts/frame/DiarioPresupuestos_Impreso.h"
#include "printouts/usointerno/DiarioPresupuestos_Impreso_UsoInterno.h"

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;

struct CasoPie {
    const char* Caso;
    double Importe;       // the line's amount as stored
    double Descuento;     // its discount as stored
    double PtjDto;        // the header's single discount
    // The figures printed: lines, discount, base, VAT, total.
    const char *Lineas, *Dto, *Base, *Iva, *Total;
};

// Each case's figures derived by hand from what the tables keep:
const CasoPie kCasos[] = {
    // Lines 100,125 (100,13), discount 10,125, base 90,000 (90,00): the
    // discount is what takes the lines to the base as printed, 10,13 (it
    // printed 10,12 on its own, halves to even); VAT 21 % 18,90, total
    // 108,90.
    {"discount of 10,125", 100.125, 10.125, 0, "100,13", "10,13", "90,00", "18,90", "108,90"},
    // Lines 1.325,075 (1.325,08) less 5 %: 66,25375 kept as 66,254, base
    // 1.258,82125 kept as 1.258,821 (1.258,82); the discount 1.325,08 -
    // 1.258,82 = 66,26 (it printed 66,25); total 1.258,82125 x 1,21 =
    // 1.523,1737 kept as 1.523,174 (1.523,17), VAT 1.523,17 - 1.258,82 =
    // 264,35.
    {"5 % on 1.325,075", 1325.075, 0, 5, "1.325,08", "66,26", "1.258,82", "264,35", "1.523,17"},
    // A total kept before it was formed in cents: 100,004 x 1,21 =
    // 121,00484, kept 121,005 (121,01); the base 100,00, so the VAT is
    // 21,01 as the editor's "+IVA" shows it (it printed 21,00 beside
    // 121,01).
    {"total kept unrounded", 100.004, 0, 0, "100,00", "", "100,00", "21,01", "121,01"},
};

DocumentoPrueba documento(const CasoPie& c, int n)
{
    DocumentoPrueba d;
    d.Numero = QStringLiteral("2026/%1").arg(n, 5, 10, QLatin1Char('0'));
    d.ModoDto = c.Descuento != 0 || c.PtjDto != 0 ? dpdqcUnicoVisible : dpdqcSinDescuento;
    d.PtjDto = c.PtjDto;
    d.Lineas[0].Importe = c.Importe;
    d.Lineas[0].Descuento = c.Descuento;
    return d;
}

// The figure texts of the foot's row in the printed text: the line that
// ends in the total.
QString filaPie(const QStringList& lineas, const QString& total)
{
    for (const QString& l : lineas)
        if (l.endsWith(total + QStringLiteral(" €")))
            return l;
    return QStringLiteral("(no row ends in ") + total + QStringLiteral(" €)");
}

QString fila(std::initializer_list<QString> cifras)
{
    QStringList r;
    for (const QString& c : cifras)
        if (!c.isEmpty())
            r << c;
    return r.join(u' ') + QStringLiteral(" €");
}

double cifra(const QString& t)
{
    QString s = t;
    return s.remove(u'.').replace(u',', u'.').toDouble();
}

TEST(ImpresoPie, CadaPieSumaComoSeImprime)
{
    CarpetaPrograma p;
    int n = 400;
    for (const CasoPie& c : kCasos) {
        SCOPED_TRACE(c.Caso);
        const DocumentoPrueba d = documento(c, ++n);
        Guarda(p, d);
        const QString numero = d.Numero;
        const QString base = p.Listados() + QStringLiteral("/Presupuesto ") + QString(numero).replace(u'/', u'_');
        const QString dto = QString::fromUtf8(c.Dto);
        const QString lineas = QString::fromUtf8(c.Lineas), baseImp = QString::fromUtf8(c.Base),
                      iva = QString::fromUtf8(c.Iva), total = QString::fromUtf8(c.Total);

        // The figures add up as printed.
        EXPECT_EQ(qRound64(cifra(lineas) * 100) - qRound64(cifra(dto) * 100), qRound64(cifra(baseImp) * 100));
        EXPECT_EQ(qRound64(cifra(baseImp) * 100) + qRound64(cifra(iva) * 100), qRound64(cifra(total) * 100));

        // The customer offer and the internal printouts: the discount with
        // its sign, one way on every printout.
        ASSERT_TRUE(DiarioPresupuestos_Impreso_OfertaClienteNorm::Imprimir(Normal(dd_Presupuestos), Pdf(),
                                                                          dd_Presupuestos));
        const QStringList oferta =
            LineasTexto(talvex_test::PdfText(base + QStringLiteral(" ParaClienteFormatoNormal.pdf")));
        EXPECT_EQ(filaPie(oferta, total),
                  fila({lineas, dto.isEmpty() ? QString() : u'-' + dto, dto.isEmpty() ? QString() : baseImp, iva,
                        total}));

        // The cut list's closing block and the internal-use sheet's.
        TDiarioPresupuestos_Impreso_Despiece_Parametros despiece;
        DiarioPresupuestos_Impreso_Despiece::Parametros_Init(despiece, dd_Presupuestos);
        ASSERT_TRUE(DiarioPresupuestos_Impreso_Despiece::Imprimir(despiece, Pdf(), dd_Presupuestos));
        TDiarioPresupuestos_Impreso_UsoInterno_Parametros uso;
        DiarioPresupuestos_Impreso_UsoInterno::Parametros_Init(uso, dd_Presupuestos);
        ASSERT_TRUE(DiarioPresupuestos_Impreso_UsoInterno::Imprimir(uso, Pdf(), dd_Presupuestos));
        for (const char* sufijo : {" Despiece.pdf", " ParaClienteDeUsoInterno.pdf"}) {
            const QStringList interno = LineasTexto(talvex_test::PdfText(base + QLatin1String(sufijo)));
            EXPECT_EQ(filaPie(interno, total),
                      fila({lineas, dto.isEmpty() ? QString() : u'-' + dto, dto.isEmpty() ? QString() : baseImp, iva,
                            total}))
                << sufijo;
        }

        // The cost breakdown dialog of the document shows the same figures.
        TDatos_DiarioCostesEImportesCabecera cab;
        cab.Load(Global::Diario_TablaCabecera(dd_Presupuestos), dd_Presupuestos, false);
        namespace CeI = DiarioPresupuestos_Edit_CostesEImportes;
        const int tot = TDatos_DiarioCostesEImportesCabecera::kTotal;
        EXPECT_EQ(CeI::Celda(cab, QStringLiteral("Imp"), tot), lineas);
        EXPECT_EQ(CeI::Celda(cab, QStringLiteral("Dto"), tot), dto);
        EXPECT_EQ(CeI::Celda(cab, QStringLiteral("Imc"), tot), baseImp);
        EXPECT_EQ(CeI::CeldaImpuestos(cab, QStringLiteral("EdTotIvas")), iva);
        EXPECT_EQ(CeI::CeldaImpuestos(cab, QStringLiteral("EdTotImpCIva")), total);
    }
}

// The discount's percentages beside "- Dcto." with their sign, inside the
// brackets of a hidden one; a text without figures takes none.
TEST(ImpresoPie, PorcentajeDelDescuentoConSuSigno)
{
    const std::pair<const char*, const char*> casos[] = {
        {"12,35%", "-12,35%"}, {"10+5%", "-10+5%"}, {"[7,50%]", "[-7,50%]"},
        {"Varios", "Varios"},   {"[Varios]", "[Varios]"}, {"", ""},
    };
    for (const auto& [corto, impreso] : casos)
        EXPECT_EQ(talvex::DiarioPresupuestos_Impreso::TextoDescuentoPie(QString::fromUtf8(corto)),
                  QString::fromUtf8(impreso))
            << corto;
}

} // namespace
