// Every dialog, printout and listing of the journals on a document of each of
// the four journals of the demo folder: each opens where its journal has it
// (and stays shut where it has not) without an error, and each printout and
// listing writes its file.
#include "JournalTestSupport.h"
#include "catalogue/Inicio_Catalogo.h"
#include "documents/Global_Configuracion.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "demo/Demo_Maestros.h"
#include "journal/Diario_Instala.h"
#include "journal/browser/DiarioPresupuestos.h"
#include "journal/dialogs/DiarioPresupuestos_Buscar.h"
#include "journal/dialogs/DiarioPresupuestos_ChangeColor.h"
#include "journal/dialogs/DiarioPresupuestos_Copiar.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_CopiarLinea.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_CostesEImportes.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_DespunteModo.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_Linea_Descripcion.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_Porcentajes.h"
#include "journal/dialogs/DiarioPresupuestos_Facturar.h"
#include "journal/dialogs/DiarioPresupuestos_Pagar.h"
#include "journal/editor/DiarioPresupuestos_Edit.h"
#include "journal/editor/DiarioPresupuestos_Edit_LineaConceptoVisible.h"
#include "controls/inputs/MyComboBox.h"
#include "listings/frame/Listado_Form.h"
#include "listings/journals/Listado_Diario_Presupuestos.h"
#include "printouts/dialog/DiarioPresupuestos_Impreso_Dialogo.h"
#include "printouts/dialog/DiarioPresupuestos_Impreso_Dialogo_Reglas.h"
#include "report_ui/GlobalFastReport.h"
#include "shell/Shell_Hooks.h"
#include "store/Datos_Configuracion.h"
#include "structure_editor/contents/EstructuraEditor_Instala.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Diario.h"

#include <QDir>

using namespace talvex;
using namespace talvex::Datos;
using journaltest::Carpeta;

namespace {

// Drives the journals' dialogs, printouts and listings from tables: one of sample documents, one
// per journal, and two of dialogs with the journals each belongs to. The fixture sets up global
// configuration and dialog hooks over a temporary folder, and its helpers make a document and a
// line current, because the dialogs get little more than the journal and work on the current
// records. Each check compares a counter before and after the call, dialogs run or files written,
// then expects an empty message list and clears it. That clearing ties a message to the step that
// raised it. Stored changes pile up within one test, since its documents share one folder.
struct TDocumento {
    TDatosDiario Diario;
    const char* Nombre;
    QString Numero;
};

const TDocumento kDocumentos[] = {{dd_Presupuestos, "presupuesto", Demo::kPresupuestoPendiente},
                                  {dd_Pedidos, "pedido", Demo::kPedidoPendiente},
                                  {dd_Albaranes, "albarán", Demo::kAlbaranFacturado},
                                  {dd_Facturas, "factura", Demo::kFacturaPagada}};

// A dialog run on the current document or line, and the journals it opens in
// (bits 1 quotes, 2 orders, 4 delivery notes, 8 invoices).
struct TDialogo {
    const char* Nombre;
    // A sum of the bits below. A journal left out of it is still tried: the test calls Abre there
    // too and expects that no dialog runs.
    int Diarios;
    // Receives the journal only, so the right header and line must be current before it is called.
    std::function<void(TDatosDiario)> Abre;
};
// kTodos is 15 and kPPA is 7, that is, all but the invoices.
constexpr int kP = 1, kPe = 2, kA = 4, kF = 8, kTodos = kP | kPe | kA | kF, kPPA = kP | kPe | kA;

// Turns the journal's number, which starts at 1, into its mask bit: quotes give 1 << 0 = 1 and
// invoices, number 4, give 1 << 3 = 8. The constants above must follow the order of the
// enumeration.
int bit(TDatosDiario d) { return 1 << (int(d) - 1); }

class CuatroDiarios : public ::testing::Test {
protected:
    // Declared first, so it is destroyed last, after the dialog scope and the kept configuration.
    Carpeta c;
    test::DialogScope dialogos;
    // Holds the configuration object found at the start while the test uses a fresh one; TearDown
    // moves it back.
    std::unique_ptr<Datos_Configuracion::TDatos_Configuracion> ConfigAnterior;

    void SetUp() override
    {
        Global::LeerConfiguracion(*c.data);
        ASSERT_TRUE(Global::CargarModelosCatalogo());
        // A default-built configuration keeps the result independent of whatever ran before in the
        // same process.
        ConfigAnterior = std::exchange(Datos_Configuracion::Configuracion,
                                       std::make_unique<Datos_Configuracion::TDatos_Configuracion>());
        EstructuraEditor::InstalaEditores();
        Diario::InstalaDialogos();
        Shell::InstallDiarioDialogos();
        // The print dialog's state lives outside the fixture, so it is reset here and again in
        // TearDown; otherwise choices made in one test would carry over to the next.
        DiarioPresupuestos_Impreso::Estado_Init();
    }
    void TearDown() override
    {
        DiarioPresupuestos_Impreso::Estado_Init();
        // This hook is global as well; a null leaves nothing of this test's set for the next one.
        DiarioPresupuestos_Edit_LineaEstructura::SetDialogosDiario(nullptr);
        Datos_Configuracion::Configuracion = std::move(ConfigAnterior);
        Global::DescargarModelosCatalogo();
        Global::Configuracion_Programa = {};
    }

    // The document and its first line current; several profit and discount
    // percentages, so that their dialogs open.
    void Situa(const TDocumento& d)
    {
        ASSERT_TRUE(c.Ve(d.Diario, d.Numero)) << d.Nombre;
        GeneralApollo::TApolloTable2* cab = c.Cab(d.Diario);
        cab->Edit();
        // Invoices are left out here, which agrees with the profit percentages dialog being
        // expected in the other three journals only. The discount field below is set in all four,
        // as its dialog is.
        if (d.Diario != dd_Facturas)
            cab->FieldByName(QStringLiteral("PTJBENQUE"))->SetAsInteger(dpbqVarios);
        cab->FieldByName(QStringLiteral("PTJDTOQUEC"))->SetAsInteger(dpdqcVariosVisibles);
        cab->Post();
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(c.Lin(d.Diario), QStringLiteral("NUM"),
                                                Global::Diario_ClaveLinea(d.Numero, 0, 1, d.Diario)))
            << d.Nombre;
    }
    // A visible-concept line 9 added to the current document, and current.
    void LineaConcepto(const TDocumento& d)
    {
        GeneralApollo::TApolloTable2* lin = c.Lin(d.Diario);
        lin->Append();
        // The new record is tied to its document by hand. The search at the end asks for version
        // 0, so the line must be stored under that version.
        GeneralTable::TablaCampo_SetAsString(lin, QStringLiteral("NUMERO"), d.Numero);
        lin->FieldByName(QStringLiteral("LINEA"))->SetAsInteger(9);
        lin->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(dtlConcepto);
        GeneralTable::TablaCampo_SetAsString(lin, QStringLiteral("CONCEPCODI?"), Demo::kConceptoColocacion);
        lin->FieldByName(QStringLiteral("DESCRIPCIO"))->SetAsString(QStringLiteral("Colocación"));
        lin->FieldByName(QStringLiteral("CANTIDAD"))->SetAsFloat(1);
        lin->Post();
        // Searching by key after the Post proves that the line can be found through the index and
        // makes it current.
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"),
                                                Global::Diario_ClaveLinea(d.Numero, 0, 9, d.Diario)));
    }
    // Returns a copy, so emptying the list has to be done on the reporter itself.
    QStringList Mensajes() const { return dialogos.Reporter->messages; }
};

// The dialogs of the browser and the editor, each opened on the document of
// each journal and closed with Esc.
TEST_F(CuatroDiarios, EveryDialogOpensWhereItsJournalHasIt)
{
    namespace Lin = DiarioPresupuestos_Edit_LineaEstructura;
    const TDialogo dialogosDiario[] = {
        {"Diario", kTodos, [](TDatosDiario d) { DiarioPresupuestos::Abrir(d, QString()); }},
        {"Impresión", kTodos, [](TDatosDiario d) { DiarioPresupuestos_Impreso::Abrir(d); }},
        {"Buscar", kPPA, [](TDatosDiario d) { DiarioPresupuestos_Buscar::Abrir(d); }},
        {"Cambiar acabado", kPPA, [](TDatosDiario d) { DiarioPresupuestos_ChangeColor::Abrir(d); }},
        {"Copiar documento", kPPA, [](TDatosDiario d) { DiarioPresupuestos_Copiar::Abrir(d); }},
        {"Pasar", kPPA, [](TDatosDiario d) { DiarioPresupuestos_Facturar::Abrir(d); }},
        {"Pagado", kF, [](TDatosDiario d) { DiarioPresupuestos_Pagar::Abrir(d); }},
        {"Editor", kTodos, [](TDatosDiario d) { DiarioPresupuestos_Edit::Abrir(d, General::rem_Show); }},
        {"Costes e importes", kTodos, [](TDatosDiario d) { DiarioPresupuestos_Edit_CostesEImportes::Abrir(d); }},
        {"Costes e importes de la línea", kTodos,
         [](TDatosDiario d) { DiarioPresupuestos_Edit_Linea_CostesEImportes::Abrir(d); }},
        {"Porcentajes de beneficio", kPPA,
         [](TDatosDiario d) {
             // The cast goes through int, so it relies on the four journals having the same values
             // in this wider enumeration. The other casts in these tables rely on the same thing.
             DiarioPresupuestos_Edit_BeneficioPorcentajes::Abrir(TDatosDiarioCabOConfiguracion(int(d)), true, {});
         }},
        {"Porcentajes de descuento", kTodos,
         [](TDatosDiario d) {
             DiarioPresupuestos_Edit_DescuentoPorcentajes::Abrir(TDatosDiarioCabLinOCliente(int(d)), true, {});
         }},
        {"Despunte", kPPA, [](TDatosDiario d) { DiarioPresupuestos_Edit_DespunteModo::Abrir(d, true, {}); }},
        {"Copiar línea", kPPA, [](TDatosDiario d) { DiarioPresupuestos_Edit_CopiarLinea::Abrir(d); }},
        {"Descripción", kTodos,
         [](TDatosDiario d) {
             DiarioPresupuestos_Edit_Linea_Descripcion::Abrir(TDatosDiarioLinOEstructura(int(d)), false);
         }},
        {"Línea de estructura", kTodos,
         [](TDatosDiario d) { Lin::Abrir(TDatosDiarioLinOEstructura(int(d)), General::rem_Show, dtlNormal); }},
    };
    const TDialogo dialogosConcepto[] = {
        {"Línea de concepto", kTodos,
         [](TDatosDiario d) { DiarioPresupuestos_Edit_LineaConceptoVisible::Abrir(d, General::rem_Show); }},
        {"Descripción del concepto", kTodos,
         [](TDatosDiario d) {
             DiarioPresupuestos_Edit_Linea_Descripcion::Abrir(TDatosDiarioLinOEstructura(int(d)), false);
         }},
        {"Costes e importes del concepto", kTodos,
         [](TDatosDiario d) { DiarioPresupuestos_Edit_Linea_CostesEImportes::Abrir(d); }},
        {"Copiar la línea de concepto", kPPA, [](TDatosDiario d) { DiarioPresupuestos_Edit_CopiarLinea::Abrir(d); }},
    };
    for (const TDocumento& d : kDocumentos) {
        Situa(d);
        LineaConcepto(d);
        for (const TDialogo& k : dialogosConcepto) {
            SCOPED_TRACE(std::string(k.Nombre) + " / " + d.Nombre);
            // Searched again before each dialog, because the one before may have left the table on
            // another line.
            ASSERT_TRUE(GeneralApollo::Apollo_Busca(c.Lin(d.Diario), QStringLiteral("NUM"),
                                                    Global::Diario_ClaveLinea(d.Numero, 0, 9, d.Diario)));
            const int antes = dialogos.Runner->Runs;
            k.Abre(d.Diario);
            // For the copy of a concept line the mask is 7: a delivery note gives 7 & 4, not zero,
            // so one run is expected; an invoice gives 7 & 8 = 0, so none.
            EXPECT_EQ(dialogos.Runner->Runs - antes, (k.Diarios & bit(d.Diario)) ? 1 : 0);
            EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
            dialogos.Reporter->messages.clear();
        }
    }
    for (const TDocumento& d : kDocumentos) {
        for (const TDialogo& k : dialogosDiario) {
            SCOPED_TRACE(std::string(k.Nombre) + " / " + d.Nombre);
            Situa(d);
            const int antes = dialogos.Runner->Runs;
            k.Abre(d.Diario);
            EXPECT_EQ(dialogos.Runner->Runs - antes, (k.Diarios & bit(d.Diario)) ? 1 : 0);
            EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
            dialogos.Reporter->messages.clear();
        }
    }
}

// Every printout of the print dialog that serves a journal, to PDF, and the
// journal's listing: each writes its file, none reports an error.
TEST_F(CuatroDiarios, EveryPrintoutAndListingPrints)
{
    using namespace DiarioPresupuestos_Impreso;
    // The folder is listed anew at each count; if it does not exist yet, the list is empty and the
    // count is 0.
    const QDir listados(QDir(c.dir.path()).filePath(QStringLiteral("Listados")));
    for (const TDocumento& d : kDocumentos) {
        SCOPED_TRACE(d.Nombre);
        Situa(d);
        // One set of parameters serves all the printouts and options dialogs of this document.
        TParametrosImpresos p = Parametros_Init(d.Diario);
        p.PedidoProveedor.SoloProveedor.clear();   // every supplier
        GlobalFastReport::TFR_Parametros fr;
        GlobalFastReport::FR_Parametros_Init(fr);
        fr.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
        for (int i = 0; i < kNumImpresos; ++i) {
            // The index is used both here and as a TImpreso below, so the table must keep the
            // order of that enumeration.
            const TImpresoDialogo& impreso = ImpresosDialogo()[std::size_t(i)];
            SCOPED_TRACE(impreso.Nombre);
            // A printout whose panel is hidden for this journal is skipped, without checking that
            // it refuses to print.
            if (!VistaPanel(TImpreso(i), p, d.Diario).Visible)
                continue;
            ASSERT_TRUE(impreso.Imprimir);
            const int ficheros = int(listados.entryList(QDir::Files).size());
            EXPECT_TRUE(impreso.Imprimir(p, fr, d.Diario));
            // More files, not exactly one more, since a printout may write several. Writing over
            // an existing file would not raise the count and would fail here.
            EXPECT_GT(int(listados.entryList(QDir::Files).size()), ficheros);
            EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
            dialogos.Reporter->messages.clear();
            // Options are optional. They are opened after printing, so they cannot affect the
            // printout just checked.
            if (impreso.Opciones) {
                const int antes = dialogos.Runner->Runs;
                impreso.Opciones(p, d.Diario);
                EXPECT_EQ(dialogos.Runner->Runs - antes, 1);
                EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
                dialogos.Reporter->messages.clear();
            }
        }
        const int ficheros = int(listados.entryList(QDir::Files).size());
        // Given before Abrir, because the listing's form is filled in and accepted while that call
        // is running.
        dialogos.Then([](TForm& f) {
            // A cast to a reference throws if another form opens, so the wrong dialog cannot pass
            // unnoticed.
            auto& l = dynamic_cast<Listados::TListado_Form&>(f);
            l.EdDestino->setCurrentIndex(int(GlobalFastReport::FR_Destino_FicheroPDF));
            // Setting the index from code does not emit activated, which Qt keeps for the user's
            // choice, so it is emitted by hand to let the form react to the new destination.
            emit l.EdDestino->activated(int(GlobalFastReport::FR_Destino_FicheroPDF));
            l.SetModalResult(mrOk);
        });
        EXPECT_TRUE(Listado_Diario_Presupuestos::Abrir(d.Diario));
        // Stricter than for the printouts: with 5 files before, there must be exactly 6 after.
        EXPECT_EQ(int(listados.entryList(QDir::Files).size()), ficheros + 1);
        EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
        dialogos.Reporter->messages.clear();
    }
}

} // namespace
