// Two workstations on one quote while the first one is alive in its editor:
// it has pressed "Calcular" (the lines are written at once, the header is
// held until "Guardar") and stays there. The second one prints the customer
// offer, lists the quotes' journal with its lines, shows the quote or passes
// it on (F7). Each waits for the first (its retry box asks; answered, the
// first leaves without saving or saves) and then reads the quote whole as
// stored: what it printed, listed or showed is what it gives on the quote
// the first one never touched, or on the quote as the first one saved it,
// and the order takes the stored prices; never the unsaved lines under the
// stored header. The journals' invariants hold after each case.
#include "JournalTestSupport.h"
#include "TestDosPuestos.h"
#include "TestInvariantesDiarios.h"
#include "TestPdf.h"
#include "catalogue/Inicio_Catalogo.h"
#include "TestRegistroRetenido.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/inputs/MyDbEdit.h"
#include "documents/DiarioPresupuestos_Servido.h"
#include "documents/Documento_Calcular.h"
#include "documents/Documento_Puestos.h"
#include "documents/Global_Configuracion.h"
#include "foundation/general/UiHooks.h"
#include "journal/dialogs/DiarioPresupuestos_Facturar.h"
#include "journal/editor/DiarioPresupuestos_Edit.h"
#include "journal/editor/DiarioPresupuestos_Edit_Cabecera.h"
#include "listings/journals/Listado_Diario_Presupuestos.h"
#include "platform/db/DataSetTableModel.h"
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaClienteNorm.h"

#include <QDir>
#include <QFile>

using namespace talvex;
using namespace talvex::Datos;
using journaltest::Carpeta;
using Canal = talvex_test::ChildProcess::Channel;

namespace {

const QString kNumero = Demo::kPresupuestoPendiente;

// Workstation A (a forked child with its own data module on the folder): the
// quote in the editor, 15 points more profit, "Calcular"; it says so ('p')
// and stays there until the test's word: 's' leaves without saving, 'g'
// saves. It ends with "=k" (or "=!" and why).
int PuestoCalcula(const QString& carpeta, const Canal& ch)
{
    TData d(carpeta);
    Data = &d;
    d.AbreTodas();
    Global::LeerConfiguracion(d);
    if (!Global::CargarModelosCatalogo())
        return 5;
    DiarioPresupuestos_Edit_Calcular::SetAvisosCalculo(nullptr);
    UiHooks::SetProgressFactory(nullptr);
    QString r = QStringLiteral("k");
    try {
        GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(dd_Presupuestos);
        if (!GeneralApollo::Apollo_Busca(cab, QStringLiteral("NUM"),
                                         Global::Diario_ClaveCabecera(kNumero, 0, dd_Presupuestos)))
            return 6;
        TDiarioPresupuestos_Edit_Cabecera e(dd_Presupuestos, General::rem_Edit);
        Global::Diario_EditReintentando(cab);
        TDiarioPresupuestos_EtosPrevio previos;
        DiarioPresupuestos::Previos_Guardar(dd_Presupuestos, previos);
        e.Carga();
        e.Engancha();
        db::TField* f = cab->FieldByName(QStringLiteral("PTJBENUNI1"));
        f->SetAsFloat(f->AsFloat() + 15);
        e.MarcaSinCalcular();
        if (!e.Calcular())
            r = QStringLiteral("!no calcula");
        ch.send('p');
        if (ch.receive() == 'g')
            e.Guarda(&previos);
        else
            e.SalirSinGuardar();
    } catch (const Exception& e) {
        r = QStringLiteral("!") + e.message();
    }
    talvex_test::EnviaFin(ch, r);
    return 0;
}

// The retry box of workstation B: each question kept; the first one lets A
// go on (Fin: 's' or 'g') and waits for its end before answering
// "Reintentar".
class SueltaAlPreguntar : public UiHooks::RetryAsker {
public:
    SueltaAlPreguntar(talvex_test::ChildProcess& A, char Fin) : FA(A), FFin(Fin) {}
    void Retry(const QString& caption, const QString& message, int) override { Textos << caption + u' ' + message; }
    bool RetryCancel(const QString& caption, const QString& message, int) override
    {
        Textos << caption + u' ' + message;
        if (!FSuelto) {
            FSuelto = true;
            FA.send(FFin);
            QString linea;
            talvex_test::LeeHastaParadaOFin(FA, linea);
            FinA = linea;
        }
        return Textos.size() < 20;
    }
    QStringList Textos;
    QString FinA;
    bool Suelto() const { return FSuelto; }

private:
    talvex_test::ChildProcess& FA;
    char FFin;
    bool FSuelto = false;
};

// What workstation B reads of the quote, one way each; or it passes the
// quote on (F7), which reads its lines to make the order's.
enum class TLectura { Oferta, Listado, Vista, Pasa };

const char* nombre(TLectura l)
{
    switch (l) {
    case TLectura::Oferta: return "oferta en PDF";
    case TLectura::Listado: return "listado con líneas";
    case TLectura::Vista: return "vista del presupuesto";
    case TLectura::Pasa: return "F7 del presupuesto";
    }
    return "";
}

// Each quote line's amount for one unit, as the folder's files hold it now.
QString PreciosDelPresupuesto(const QString& carpeta)
{
    const talvex_test::TDiarios d = talvex_test::LeeDiarios(carpeta);
    QString r;
    for (const talvex_test::TLineaLeida& l : talvex_test::LineasDe(d, 0, kNumero, 0))
        r += QStringLiteral("%1: %2\n").arg(l.Linea).arg(l.Cantidad > 0 ? l.TotImp / l.Cantidad : 0, 0, 'f', 3);
    return r;
}

class PuestoVivo : public ::testing::TestWithParam<std::tuple<TLectura, char>> {
protected:
    void SetUp() override
    {
        Global::LeerConfiguracion(*c.data);
        ASSERT_TRUE(Global::CargarModelosCatalogo());
        FEspera = Documento::TLecturaDocumento::SetEsperaCallada(100);
    }
    void TearDown() override
    {
        Documento::TLecturaDocumento::SetEsperaCallada(FEspera);
        Global::DescargarModelosCatalogo();
    }

    // B's browser on the quote.
    void Ve() { ASSERT_TRUE(c.Ve(dd_Presupuestos, kNumero)); }

    // The customer offer printed to PDF, its text.
    QString Oferta()
    {
        const QDir listados(c.dir.filePath(QStringLiteral("Listados")));
        for (const QString& f : listados.entryList({QStringLiteral("*.pdf")}, QDir::Files))
            QFile::remove(listados.filePath(f));
        TDiarioPresupuestos_Impreso_OfertaClienteNorm_Parametros p;
        DiarioPresupuestos_Impreso_OfertaClienteNorm::Parametros_Init(p, dd_Presupuestos);
        GlobalFastReport::TFR_Parametros fr;
        GlobalFastReport::FR_Parametros_Init(fr);
        fr.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
        if (!DiarioPresupuestos_Impreso_OfertaClienteNorm::Imprimir(p, fr, dd_Presupuestos))
            return QStringLiteral("(no impreso)");
        const QStringList pdf = listados.entryList({QStringLiteral("*.pdf")}, QDir::Files);
        if (pdf.size() != 1)
            return QStringLiteral("(%1 ficheros)").arg(pdf.size());
        return talvex_test::PdfText(listados.filePath(pdf[0]));
    }

    // The quotes' journal listed with its lines: the quote's rows.
    QString Listado()
    {
        FormPtr<TListado_Diario_Presupuestos_Form> f = Form_Create<TListado_Diario_Presupuestos_Form>();
        f->PonDiario(dd_Presupuestos);
        f->FGuardarFilas = true;
        f->FParametrosDiario.FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
        f->FParametrosDiario.Detallado = true;
        f->FParametrosDiario.ConLineas = true;
        if (!f->Listar())
            return QStringLiteral("(no listado)");
        QString r;
        for (const auto* filas : {&f->FFilasCabeceras, &f->FFilasLineas})
            for (const QVariantMap& m : *filas)
                if (m.value(QStringLiteral("NUMERO")).toString().trimmed() == kNumero) {
                    QStringList v;
                    for (auto i = m.cbegin(); i != m.cend(); ++i)
                        v << i.key() + u'=' + i.value().toString().simplified();
                    r += v.join(u' ') + u'\n';
                }
        return r;
    }

    // The quote shown (the eye): its header's total and every cell of its
    // lines grid.
    QString Vista()
    {
        QString r = QStringLiteral("(no mostrado)");
        dialogos.Then([&](TForm& e) {
            auto& ed = static_cast<TDiarioPresupuestos_Edit_Form&>(e);
            ed.Paginas->setCurrentWidget(ed.PagLineas);
            QApplication::processEvents();
            r = ed.EdTotImpCIva->text() + u'\n';
            const QAbstractItemModel* m = e.findChild<TMyDbGrid*>(QStringLiteral("Lineas_Grid"))->Model();
            for (int f = 0; f < m->rowCount(); ++f) {
                for (int k = 0; k < m->columnCount(); ++k)
                    r += m->data(m->index(f, k)).toString().simplified() + u'|';
                r += u'\n';
            }
            e.SetModalResult(mrCancel);
        });
        DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Show);
        return r;
    }

    // F7 of the quote (its questions answered yes): each line of the new
    // order that comes from the quote, with its amount for one unit.
    QString Pasa()
    {
        for (int i = 0; i < 3; ++i)
            dialogos.Then(journaltest::Responde(&preguntas, mrOk));
        const bool pasado = DiarioPresupuestos_Facturar::PasarActual(dd_Presupuestos);
        dialogos.Runner->Scripts.clear();
        if (!pasado)
            return QStringLiteral("(no pasado)");
        const talvex_test::TDiarios d = talvex_test::LeeDiarios(c.dir.path());
        const QString pedido = c.Cab(dd_Pedidos)->FieldByName(QStringLiteral("NUMERO"))->AsString().trimmed();
        QString r;
        for (const talvex_test::TLineaLeida& l : talvex_test::LineasDe(d, 1, pedido, 0))
            if (l.VieneDeNum.trimmed() == kNumero)
                r += QStringLiteral("%1: %2\n").arg(l.VieneDeLin).arg(l.Cantidad > 0 ? l.TotImp / l.Cantidad : 0, 0,
                                                                     'f', 3);
        return r;
    }

    QString Lee(TLectura l)
    {
        Ve();
        switch (l) {
        case TLectura::Oferta: return Oferta();
        case TLectura::Listado: return Listado();
        case TLectura::Vista: return Vista();
        case TLectura::Pasa: return Pasa();
        }
        return {};
    }

    Carpeta c;
    test::DialogScope dialogos;
    QStringList preguntas;
    int FEspera = 0;
};

// B reads while A stays after "Calcular": it waits, and reads the stored
// quote whole: as before A when A leaves without saving, as A saved it when
// A saves (the same as B reads it afterwards, and not as before).
TEST_P(PuestoVivo, AReaderWaitsForTheLiveWorkstationAndReadsTheStoredDocument)
{
    const auto [lectura, fin] = GetParam();
    // F7 passes the quote on once: its order is compared with the quote's
    // lines as stored, before A and once A is gone.
    const QString antes = lectura == TLectura::Pasa ? PreciosDelPresupuesto(c.dir.path()) : Lee(lectura);
    ASSERT_FALSE(antes.isEmpty() || antes.startsWith(u'(')) << antes.toStdString();

    const QString carpeta = c.dir.path();
    talvex_test::ChildProcess a([&](const Canal& ch) { return PuestoCalcula(carpeta, ch); });
    QString linea;
    ASSERT_FALSE(talvex_test::LeeHastaParadaOFin(a, linea)) << linea.toStdString();

    auto reintento = std::make_shared<SueltaAlPreguntar>(a, fin);
    QString leido;
    {
        const talvex_test::PreguntaReintento pregunta(reintento);
        leido = Lee(lectura);
    }
    if (!reintento->Suelto()) {
        a.send(fin);
        talvex_test::LeeHastaParadaOFin(a, reintento->FinA);
    }
    EXPECT_EQ(a.wait(), 0);
    EXPECT_EQ(reintento->FinA, QStringLiteral("k"));
    const std::string caso = std::string(nombre(lectura)) + (fin == 'g' ? ", A guarda" : ", A sale sin guardar");
    EXPECT_TRUE(reintento->Textos.value(0).contains(
        QStringLiteral("Registro bloqueado en \"Presupuestos\" (\"%1\")").arg(kNumero)))
        << caso << ": no esperó al otro puesto (" << reintento->Textos.value(0).toStdString() << ")";
    QString esperado = antes;
    if (fin == 'g') {
        esperado = lectura == TLectura::Pasa ? PreciosDelPresupuesto(c.dir.path()) : Lee(lectura);
        EXPECT_NE(esperado, antes) << caso << ": el otro puesto no cambió nada";
    }
    if (lectura == TLectura::Pasa) {
        // The order takes the lines still pending, each at the quote's price.
        const QStringList pasadas = leido.split(u'\n', Qt::SkipEmptyParts);
        const QStringList guardadas = esperado.split(u'\n', Qt::SkipEmptyParts);
        EXPECT_FALSE(pasadas.isEmpty()) << caso << ": " << leido.toStdString();
        for (const QString& l : pasadas)
            EXPECT_TRUE(guardadas.contains(l)) << caso << ": " << l.toStdString() << " de " << esperado.toStdString();
    } else {
        EXPECT_EQ(leido, esperado) << caso;
    }
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
    EXPECT_EQ(talvex_test::Incoherencias(talvex_test::LeeDiarios(c.dir.path())).join(u'\n'), QString()) << caso;
}

std::string nombreCaso(const ::testing::TestParamInfo<std::tuple<TLectura, char>>& info)
{
    static const char* const n[] = {"Oferta", "Listado", "Vista", "Pasa"};
    return std::string(n[int(std::get<0>(info.param))]) +
           (std::get<1>(info.param) == 'g' ? "_AGuarda" : "_ASaleSinGuardar");
}

INSTANTIATE_TEST_SUITE_P(Lecturas, PuestoVivo,
                         ::testing::Combine(::testing::Values(TLectura::Oferta, TLectura::Listado, TLectura::Vista,
                                                              TLectura::Pasa),
                                            ::testing::Values('s', 'g')),
                         nombreCaso);

} // namespace
