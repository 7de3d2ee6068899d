// The listings' PDF drawn while their reports are prepared: the demo quotes
// journal detailed with its lines and the demo customers listing write the
// file the export alone writes of their prepared pages, byte for byte
// (apart from the moment it was made), and are drawn while preparing.
#include "ListadosTestSupport.h"
#include "TestPdf.h"

#include "documents/Global_Configuracion.h"
#include "foundation/idioma/Idioma.h"
#include "listings/journals/Listado_Diario_Presupuestos.h"
#include "listings/masters/Listado_Fichero_Terceros.h"
#include "report/PreparedPages.h"
#include "report/ReportPdf.h"

#include <QTemporaryDir>

namespace {

using namespace listadostest;

// The listing's file against the export of its prepared pages, with the
// options FR_Ejecutar gives it.
void MismoFichero(const report::TReport& Report, const QString& fichero, bool ParaImprimir)
{
    // Drawn while preparing (by the preparing thread itself on one processor).
    EXPECT_TRUE(GlobalFastReport::FR_PdfAlPreparar());
    report::TPdfOptions o;
    o.Author = Report.Author().isEmpty() ? Global::Configuracion_Programa.EmpNombre : Report.Author();
    o.ForPrinting = ParaImprimir;
    QTemporaryDir dir;
    const QString solo = dir.filePath(QStringLiteral("solo.pdf"));
    ASSERT_TRUE(report::ExportPdf(Report.PreparedPages(), solo, o));
    const QByteArray escrito = talvex_test::PdfBytesWithoutDate(fichero);
    ASSERT_GT(escrito.size(), 1000) << fichero.toStdString();
    EXPECT_EQ(escrito, talvex_test::PdfBytesWithoutDate(solo));
}

using ListadoPdfDemo = ListadoTestDe<printoutstest::PresupuestoDemo>;

// The quotes journal detailed with its lines (one page: the demo quote and
// its six lines), not for printing.
TEST_F(ListadoPdfDemo, DiarioDePresupuestosConLineas)
{
    FormPtr<TListado_Diario_Presupuestos_Form> f = Form_Create<TListado_Diario_Presupuestos_Form>();
    f->PonDiario(dd_Presupuestos);
    f->Report.SetNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    f->FParametrosDiario.FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
    f->FParametrosDiario.Detallado = true;
    f->FParametrosDiario.ConLineas = true;
    ASSERT_TRUE(f->Listar());
    EXPECT_EQ(f->Report.PreparedPages().Count(), 1);
    MismoFichero(f->Report, Pdf(Global::Texto(116, 501, int(dd_Presupuestos))), false);
}

// The customers' list (the six demo customers), for printing.
TEST_F(ListadoPdfDemo, FicheroDeClientes)
{
    FormPtr<TListado_Fichero_Terceros_Form> f = Form_Create<TListado_Fichero_Terceros_Form>(false);
    f->Parametros().FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
    ASSERT_TRUE(f->Listar());
    EXPECT_EQ(f->ReportNormal.PreparedPages().Count(), 1);
    MismoFichero(f->ReportNormal, Pdf(QStringLiteral("Listado - fichero de Clientes")), true);
}

} // namespace
