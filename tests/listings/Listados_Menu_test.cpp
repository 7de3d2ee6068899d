// The main menu's listing entries: each one opens its listing's options
// window (the journals' with their own caption), with the program started.
#include "ListadosTestSupport.h"

#include "shell/Main.h"

namespace {

using namespace listadostest;

// Drives the main menu's listing entries and the click codes of printed reports, with a scripted
// runner standing in for the user. Each test queues a script with dialogos.Then before the call
// that opens a window, and the script copies what it sees into locals that are compared once the
// call returns. The fixture behind it supplies the demo folder and the printers, and resets the
// listings' saved state before and after each test.
class ListadosMenu : public ListadoTest {};

TEST_F(ListadosMenu, CadaEntradaAbreSuListado)
{
    const struct {
        const char* Entrada;
        const char* Caption;
    } casos[] = {
        {"Menu_LisDia_Presupuestos", "Listado del diario de presupuestos"},
        {"Menu_LisDia_Pedidos", "Listado del diario de pedidos"},
        {"Menu_LisDia_Albaranes", "Listado del diario de albaranes"},
        {"Menu_LisDia_Facturas", "Listado del diario de facturas"},
        {"Menu_LisFic_Conceptos", "Listado del fichero de conceptos"},
        {"Menu_LisFic_Subutilizaciones", "Listado del fichero de subutilizaciones"},
        {"Menu_LisFic_Reagrupamientos", "Listado del fichero de reagrupamientos"},
        {"Menu_LisFic_Series", "Listado del fichero de series"},
        {"Menu_LisFic_Acabados", "Listado del fichero de acabados"},
        {"Menu_LisFic_Clientes", "Listado del fichero de clientes"},
        {"Menu_LisFic_Proveedores", "Listado del fichero de proveedores"},
        {"Menu_LisFic_Operarios", "Listado del fichero de operarios"},
        {"Menu_LisFic_FormasPago", "Listado del fichero de formas de pago"},
        {"Menu_LisFic_TiposIVA", "Listado del fichero de tipos de IVA"},
        {"Menu_LisFic_Usuarios", "Listado del fichero de usuarios"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Entrada);
        QString visto;
        // visto starts empty on each pass, so an entry that opened no window would fail the
        // caption comparison instead of passing on the previous entry's title.
        dialogos.Then([&](TForm& f) {
            EXPECT_NE(dynamic_cast<Listados::TListado_Form*>(&f), nullptr);
            visto = f.windowTitle();
        });
        EXPECT_TRUE(Main::MainMenu_Accion(QLatin1String(c.Entrada), true));
        EXPECT_EQ(visto, QString::fromUtf8(c.Caption));
    }
    // Checked once after the loop: none of the entries may have left a message behind.
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty());
}

} // namespace

#include "demo/Demo_Maestros.h"
#include "report_ui/GlobalFastReport_Clic.h"

namespace {

// The openers the shell installs: a master's click code opens its record
// form read-only on that record; a code not in the table
// opens nothing and says nothing.
TEST_F(ListadosMenu, ClicEnUnMaestroAbreSuFicha)
{
    // Both installs come before the first click, because the clicks reach the record forms through
    // the openers set up here.
    Shell::InstallMaestros();
    Shell::InstallNavegacionInformes();
    // TagStr is a fixed prefix followed directly by the record's code: "TABLAJUNQUTJ-PR60" must
    // open the record "TJ-PR60". VIDRVID and VIDRFAM share their first four letters and differ in
    // the next three, which tell a glass from a glass family.
    const struct {
        QString TagStr;
        QString Codigo;
    } casos[] = {
        {QStringLiteral("CLIENTE") + Demo::kClienteParticular, Demo::kClienteParticular},
        {QStringLiteral("ACABADO___") + Demo::kAcabadoBlanco, Demo::kAcabadoBlanco},
        {QStringLiteral("REAGRUP") + Demo::kReagrupaPortes, Demo::kReagrupaPortes},
        {QStringLiteral("TABLAJUNQUTJ-PR60"), QStringLiteral("TJ-PR60")},
        {QStringLiteral("VIDRVID") + Demo::kVidrioCamara, Demo::kVidrioCamara},
        {QStringLiteral("VIDRFAM") + Demo::kFamiliaCamara, Demo::kFamiliaCamara},
        {QStringLiteral("PERFILPERFPR60-M"), QStringLiteral("PR60-M")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.TagStr.toStdString());
        QString codigo;
        bool soloLectura = false;
        dialogos.Then([&](TForm& f) {
            // A data-aware edit or a plain one, read-only either way.
            if (auto* e = f.findChild<QLineEdit*>(QStringLiteral("EdCodigo"))) {
                codigo = e->text().trimmed();
                // Asking for the property by name goes through Qt's meta-object, so an edit class
                // that redeclares readOnly answers with its own value; the non-virtual
                // isReadOnly() would miss that.
                soloLectura = e->property("readOnly").toBool();
            }
        });
        const int antes = dialogos.Runner->Runs;
        GlobalFastReport::FR_ClickObjeto(c.TagStr);
        EXPECT_EQ(dialogos.Runner->Runs, antes + 1);
        EXPECT_EQ(codigo, c.Codigo);
        EXPECT_TRUE(soloLectura);
    }
    // With no script queued, an unchanged run count shows that neither the customer code nor the
    // quote code led to a form.
    const int antes = dialogos.Runner->Runs;
    GlobalFastReport::FR_ClickObjeto(QStringLiteral("CLIENTE999999999"));
    GlobalFastReport::FR_ClickObjeto(QStringLiteral("PRESUPC2099/99999 0"));
    EXPECT_EQ(dialogos.Runner->Runs, antes);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty());
}

} // namespace
