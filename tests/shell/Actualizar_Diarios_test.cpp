// `talvex ACTUALIZAR` run as a process on folders of older versions holding
// documents in every journal they had, written by the test writer of old
// layouts; the converted documents then open: every header and line loads
// strictly, each quote, order and delivery note is recalculated, and the
// journal browser lists the quotes of the 2.30 folder and the document
// editor shows one; the internal check completes on each converted folder.
#include "../controls/ControlsTestSupport.h"
#include "../support/TestProcess.h"
#include "../upgrade/EscritorViejo.h"

#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "controls/grids/MyDbGrid.h"
#include "documents/Datos_Optimizacion.h"
#include "documents/Documento_Calcular.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Linea.h"
#include "documents/Documento_Ofertas.h"
#include "foundation/idioma/Global_Idioma.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyDbEdit.h"
#include "documents/Utilidad_Chequeo.h"
#include "journal/browser/DiarioPresupuestos.h"
#include "journal/editor/DiarioPresupuestos_Edit.h"
#include "platform/db/DataSetTableModel.h"
#include "store/Global_Ajustes.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Permisos.h"
#include "structure/Estructura.h"
#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"

using namespace talvex;
using namespace upgradetest;

namespace {

// Every document of every journal carries this one number, so a header or line is told apart only
// by the table it sits in; the loading checks, the browser check and the editor's key all compare
// with it.
const QString kNumero = QStringLiteral("2010/00012");

// One document per journal the version had: a structure line and, from
// 2.25ß, a concept line.
void LlenaDiarios(const QString& carpeta, const QString& version)
{
    // Versions are compared as doubles, so each bound is moved by 1e-9: the version of Beta()
    // itself counts as beta, and 2.76 itself does not count as before 2.76, whatever the rounding.
    const double v = V(version);
    const bool beta = v >= V(Beta()) - 1e-9;
    const bool antes276 = v < 2.76 - 1e-9;
    // A default structure in its saved form is enough here: the line has to load and be
    // recalculated, not to describe a real window.
    const QByteArray estructura = TEstructura().SaveToBytes();
    // Journals 2 to 4 exist only from Beta() on, so a 2.20 folder gets a document in journal 1
    // alone.
    for (int diario = 1; diario <= (beta ? 4 : 1); ++diario) {
        // Before 2.76 each journal had its own name for the number column; from then on it is
        // NUMERO in all of them. Header and lines use the same name, which ties them together.
        const QString numero = antes276 ? QLatin1String(NumeroViejo(diario)) : QStringLiteral("NUMERO");
        Valores cab{{numero, kNumero}, {QStringLiteral("CLIENTE"), QStringLiteral("000000001")}};
        Valores lin1{{numero, kNumero}, {QStringLiteral("LINEA"), 1}, {QStringLiteral("DESCRIPCIO"), QStringLiteral("Ventana")},
                     {QStringLiteral("ESTRUCTURA"), estructura}, {QStringLiteral("TIPO"), antes276 ? 0 : 1}};
        Valores lin2{{numero, kNumero}, {QStringLiteral("LINEA"), 2}, {QStringLiteral("DESCRIPCIO"), QStringLiteral("Transporte")},
                     {QStringLiteral("TIPO"), antes276 ? 1 : 2}};
        // Only journal 1 gets a VERSION, and only from Beta() on. The records elsewhere are
        // written without one, and the test expects those to load as 0.
        if (diario == 1 && beta)
            for (Valores* r : {&cab, &lin1, &lin2})
                (*r)[QStringLiteral("VERSION")] = 3;
        std::vector<Valores> lineas{lin1};
        if (beta)
            lineas.push_back(lin2);
        // Each map is one record, written field by field under the names of the old layout. A
        // field left out of the map is not set, so the callers choose the columns according to the
        // version.
        auto escribe = [&](const char* tabla, const std::vector<Valores>& filas) {
            auto t = GeneralTable::Tabla_Abre(carpeta, QLatin1String(tabla), QString(), QString(), true, false, false,
                                              {QStringLiteral("ESTRUCTURA")});
            for (const Valores& f : filas) {
                t->Append();
                for (const auto& [campo, valor] : f)
                    t->FieldByName(campo)->SetAsVariant(valor);
                t->Post();
            }
            // The table is closed before the function returns, because the upgrade then runs as
            // another process on these same files.
            t->Close();
        };
        escribe(TablaCabecera(diario), {cab});
        escribe(TablaLineas(diario), lineas);
    }
}

// Runs the real program, not the build with a test step. The folder reaches it through the
// environment, and the offscreen platform lets it run without a display.
talvex_test::ToolRun Actualiza(const QString& carpeta)
{
    talvex_test::ToolOptions o;
    o.environment.insert(QStringLiteral("TALVEX_DATOS"), carpeta);
    o.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return talvex_test::RunTool(QStringLiteral("talvex"), {QStringLiteral("ACTUALIZAR")}, o);
}

// The program as started on a folder: the data module on it, a user with
// every right, the language loaded.
class Programa {
public:
    // The order counts: the global Data must point at this module before the tables, the language
    // and the session are set up, since code under test reaches the tables through globals and not
    // through this object.
    explicit Programa(const QString& carpeta) : data(carpeta)
    {
        General::Folder_SetExe(carpeta);
        Anterior = Data;
        Data = &data;
        data.AbreTodas();
        Global::CargarIdioma();
        Global::Sesion_Inicia(QStringLiteral("SUPER"), QStringLiteral("Superusuario"), QString(256, QLatin1Char('S')));
        Global::ProgramaIniciado = true;
        Global::ResetAjustes(false);
    }
    // Undoes the constructor. The tables are closed while Data still points at their module, and
    // only then does the previous module come back, so the next folder of the loop starts from the
    // same global state.
    ~Programa()
    {
        data.CierraTodas();
        Data = Anterior;
        General::Folder_SetExe(QString());
        Global::Sesion_Cierra();
        Global::ProgramaIniciado = false;
        Global::ResetAjustes(true);
    }
    // Built in the initialiser list, so it exists before the constructor's body publishes its
    // address in Data.
    TData data;
    TData* Anterior = nullptr;
};

} // namespace

TEST(ActualizarDiarios, ProcessOnFoldersOfOlderVersions)
{
    const QStringList versiones = {QStringLiteral("2.20"), Beta(), QStringLiteral("2.30"), QStringLiteral("2.50"),
                                   QStringLiteral("2.76"), QStringLiteral("2.80")};
    // No window may open: the recalculation warns in none (a window opened
    // here, with no runner, would wait for ever).
    test::DialogScope dialogos;
    for (const QString& version : versiones) {
        SCOPED_TRACE(version.toStdString());
        // A new folder for each version. It is declared before the Programa below, so it is
        // destroyed after it: the tables are closed by the time the folder is removed.
        QTemporaryDir dir;
        const QString carpeta = QDir(dir.path()).filePath(QStringLiteral("d"));
        EscribeCarpetaVieja(carpeta, version);
        LlenaDiarios(carpeta, version);
        const talvex_test::ToolRun r = Actualiza(carpeta);
        ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();

        Programa p(carpeta);
        // Must be the same test as in LlenaDiarios, for it decides how many documents and lines
        // are expected.
        const bool beta = V(version) >= V(Beta()) - 1e-9;
        for (int n = 1; n <= 4; ++n) {
            const auto diario = Datos::TDatosDiario(n);
            GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(diario);
            GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(diario);
            // Reads as (n == 1 or beta) ? 1 : 0. For 2.20 the journals 2 to 4 must exist in
            // today's layout but be empty; from Beta() on each holds one header.
            ASSERT_EQ(cab->RecordCount(), n == 1 || beta ? 1 : 0) << n;
            if (cab->RecordCount() == 0)
                continue;
            cab->First();
            TDatos_DiarioCabecera c;
            EXPECT_NO_THROW(c.Load(cab, diario, true, true)) << n;
            EXPECT_EQ(c.FNumero, kNumero);
            EXPECT_EQ(c.FVersion, n == 1 && beta ? 3 : 0);
            ASSERT_EQ(lin->RecordCount(), beta ? 2 : 1) << n;
            for (lin->First(); !lin->Eof(); lin->Next()) {
                TDatos_DiarioLinea l;
                EXPECT_NO_THROW(l.Load(lin, diario, true, true, false, false)) << n;
                EXPECT_EQ(l.FNumero, kNumero);
                EXPECT_EQ(l.FTipo, l.FLinea == 1 ? Datos::dtlNormal : Datos::dtlConcepto);
            }
            // Invoices are loaded and checked but not recalculated.
            if (diario == Datos::dd_Facturas)
                continue;
            // The recalculation runs on the converted document.
            TDatos_CondicionesProveedores condiciones;
            TDatos_Optimizacion optimizacion;
            TDatos_Ofertas ofertas;
            // CalcularDocumento is given the journal and no table, so the header is placed on its
            // record and put in edit state first; Post then stores the result and ends the edit.
            cab->First();
            cab->Edit();
            EXPECT_NO_THROW(DiarioPresupuestos_Edit_Calcular::CalcularDocumento(
                diario, condiciones, optimizacion, ofertas, false, TEstructuraAcabadosDef{}, true))
                << n;
            cab->Post();
        }
        // The internal check completes on the converted folder and finds
        // nothing to mend: every line keeps its document.
        std::vector<int> lineas;
        // Line counts of the four journals, kept at index n - 1, to be compared after the check
        // has run.
        for (int n = 1; n <= 4; ++n)
            lineas.push_back(Global::Diario_TablaLineas(Datos::TDatosDiario(n))->RecordCount());
        // The check is given the module with its tables closed, and they are opened again
        // afterwards so that the counts are read from what it left on disk.
        p.data.CierraTodas();
        EXPECT_NO_THROW(Utilidad_Chequeo::Procesa(p.data, uco_Chequeo, nullptr));
        p.data.AbreTodas();
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(Global::Diario_TablaLineas(Datos::TDatosDiario(n))->RecordCount(), lineas[n - 1]) << n;
    }
    // Looked at once, after the loop, so a window or message from any of the versions fails the
    // test.
    EXPECT_EQ(dialogos.Runner->Runs, 0);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
}

// The converted 2.30 folder: the journal browser lists its quote.
TEST(ActualizarDiarios, BrowserListsTheConvertedQuotes)
{
    QTemporaryDir dir;
    const QString carpeta = QDir(dir.path()).filePath(QStringLiteral("d"));
    EscribeCarpetaVieja(carpeta, QStringLiteral("2.30"));
    LlenaDiarios(carpeta, QStringLiteral("2.30"));
    ASSERT_EQ(Actualiza(carpeta).exitCode, 0);

    Programa p(carpeta);
    test::DialogScope dialogos;
    // Starts at -1 so that a window that never came up is told apart from an empty grid, which
    // would give 0.
    int filas = -1;
    QString numero, version;
    // Queued before the window is opened: Abrir does not return until the window closes, so the
    // reading and the closing happen in this handler, and the results are checked from the
    // captured variables afterwards.
    dialogos.Then([&](TForm& f) {
        auto* grid = f.findChild<TMyDbGrid*>(QStringLiteral("Grid"));
        ASSERT_TRUE(grid);
        filas = grid->Model()->rowCount();
        // The columns are found by field name, so the test does not depend on their order in the
        // grid.
        for (int c = 0; c < grid->Model()->columnCount(); ++c) {
            const QString campo = grid->ColumnField(c)->FieldName();
            if (campo == QLatin1String("NUMERO"))
                numero = grid->Model()->data(grid->Model()->index(0, c)).toString();
            if (campo == QLatin1String("VERSION"))
                version = grid->Model()->data(grid->Model()->index(0, c)).toString();
        }
        f.close();
    });
    DiarioPresupuestos::Abrir(Datos::dd_Presupuestos, QString());
    EXPECT_EQ(filas, 1);
    EXPECT_EQ(numero, kNumero);
    EXPECT_EQ(version.trimmed(), QStringLiteral("3"));

    // The document editor shows the converted quote found by its key.
    QString enEditor, clienteEnEditor;
    // Takes the texts while the editor is still up, then leaves by its own exit button. Number and
    // version are joined with a dot, giving 2010/00012.3.
    dialogos.Then([&](TForm& e) {
        enEditor = e.findChild<TMyDbEdit*>(QStringLiteral("EdNumero"))->text() + u'.' +
                   e.findChild<TMyDbEdit*>(QStringLiteral("EdVersion"))->text();
        clienteEnEditor = e.findChild<TMyDbEdit*>(QStringLiteral("EdCliente"))->text().trimmed();
        QTest::mouseClick(e.findChild<TMyButton*>(QStringLiteral("Button_Exit")), Qt::LeftButton);
    });
    // The 3 is the VERSION LlenaDiarios wrote in journal 1, so the key finds the quote only if the
    // upgrade kept both parts.
    DiarioPresupuestos_Edit::AbrirClave(Datos::dd_Presupuestos, kNumero, 3);
    EXPECT_EQ(enEditor, kNumero + QStringLiteral(".3"));
    EXPECT_EQ(clienteEnEditor, QStringLiteral("000000001"));
}
