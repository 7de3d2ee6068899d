// The demo check of the supplier order (draft).
#include "PedidoTestSupport.h"

#include "ControlsTestSupport.h"
#include "TestPdf.h"
#include "TestRender.h"
#include "report/ReportRender.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;

TEST(PedidoDemoBorrador, Texto)
{
    PresupuestoDemo p;
    p.Selecciona(dd_Presupuestos, PresupuestoDemo::kNumero);
    auto o = OpcionesPedido();
    o.Valorado = true;
    o.Fecha = General::Date_Encode(2026, 3, 9);
    o.Pedido = "P-17";
    talvex::test::DialogScope d;
    const bool ok = Pedido::Imprimir(o, Pdf(), dd_Presupuestos);
    for (const auto& m : d.Reporter->messages)
        std::cout << "MSG " << m.toStdString() << "\n";
    ASSERT_TRUE(ok);
    for (const QString& f : QDir(p.Listados()).entryList(QDir::Files)) {
        std::cout << f.toStdString() << "\n";
        std::cout << talvex_test::PdfText(p.Listados() + "/" + f).toStdString() << "\n";
    }
    for (bool valorado : {true, false}) {
        TPedidoForm f;
        o.Valorado = valorado;
        f.FParametros = o;
        f.PonParametrosFR(Pdf(dic_Color));
        f.PonDiario(dd_Presupuestos);
        ASSERT_TRUE(f.Prepara(kPerfisur));
        report::TRenderer r;
        r.RenderImage(f.Report.PreparedPages().Page(0), 80).save(valorado ? "/tmp/p92-valorado.png" : "/tmp/p92-normal.png");
    }
}

} // namespace
