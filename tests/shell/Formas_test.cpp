// The configuration record, the latest changes, the user options, the log-in
// and first-start forms and the 3-D label.
#include "ShellTestSupport.h"
#include "TestProcess.h"
#include "foundation/general/General_Dates.h"
#include "platform/base/Exceptions.h"
#include "shell/Dlg_About.h"
#include "controls/inputs/MyConsoleOut.h"
#include "shell/Dlg_Entrada.h"
#include "shell/Dlg_PrimerInicio.h"
#include "shell/Dlg_UltimosCambios.h"
#include "documents/Global_Configuracion.h"
#include "shell/Label3D.h"
#include "shell/Main.h"
#include "graphics/RtfText.h"
#include "printouts/dialog/DiarioPresupuestos_Impreso_Dialogo_Reglas.h"
#include "shell/Opciones_Usuario.h"
#include "store/Data_Schema.h"
#include "store/Global_Lookups.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QRadioButton>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace talvex;
using shelltest::Carpeta;

namespace {

// Writes the given values into the first configuration record. The table stays open afterwards, so
// a caller that goes on to use the folder through another data module closes it first, as the logo
// size test does with CierraTodas.
void PonConfiguracion(TData& d, const QList<QPair<QString, QVariant>>& valores)
{
    d.Configur.Abre();
    d.Configur.First();
    d.Configur.Edit();
    for (const auto& v : valores)
        d.Configur.FieldByName(v.first)->SetAsVariant(v.second);
    // The values reach the table only with Post. LeerConfiguracion works from the record, so the
    // tests call it again after each change made here.
    d.Configur.Post();
}

} // namespace

TEST(Configuracion, EmptyTableGetsANewRecord)
{
    Carpeta c;
    // The folder comes with one configuration record. Deleting it leaves the table empty, so the
    // count of 1 below can only be a record that the reading itself added.
    c.data->Configur.Abre();
    c.data->Configur.First();
    c.data->Configur.Delete();
    Global::LeerConfiguracion(*c.data);
    EXPECT_EQ(c.data->Configur.RecordCount(), 1);
    EXPECT_EQ(c.data->Configur.FieldByName("VERSION")->AsString(), QStringLiteral("3.19"));
    const Global::TConfiguracionPrograma& v = Global::Configuracion_Programa;
    // The added record carries the version and little else: the discount detail reads as unknown,
    // the bar measure as 0 and the company name as empty text.
    EXPECT_EQ(v.PtjDtoDeta, Datos::dpddUnknow);
    EXPECT_EQ(v.DptMedBar, 0);
    EXPECT_TRUE(v.EmpNombre.isEmpty());
    // Modes not offered by a simple detail fall back in memory.
    EXPECT_EQ(v.ManoQue, Datos::dmodEnCabecera);
}

// Reads the same stored modes under two detail settings. A mode that the detail does not allow is
// replaced in the global structure while the record keeps it, so a later change of detail brings
// the user's old choice back.
TEST(Configuracion, DetailRulesApplyInMemoryOnly)
{
    Carpeta c;
    // With the details at 1, the discount mode 5, the second glass profit of 10.0 and the labour
    // mode 2 are not allowed, while the first profit of 7.5 is. SELLADO 9 lies outside its list of
    // values whatever the detail.
    PonConfiguracion(*c.data, {{"PTJDTODETA", 1}, {"PTJDTOQUEC", 5}, {"PTJBENDETA", 1}, {"PTJBENVID2", 10.0},
                               {"PTJBENVID1", 7.5}, {"MANODETA", 1}, {"MANOQUE", 2}, {"MANOQSEI", 2},
                               {"EMPNOMBRE", "Aluminios del Sur"}, {"DPTMEDBAR", 6000}, {"SELLADO", 9}});
    Global::LeerConfiguracion(*c.data);
    const Global::TConfiguracionPrograma& v = Global::Configuracion_Programa;
    // The profit percentages are arrays in the order of ClavesBeneficio, so the place of the glass
    // key is looked up there instead of being written as a number that a new key would shift.
    const int vid = int(DataSchema::ClavesBeneficio().indexOf(QStringLiteral("VID")));
    EXPECT_EQ(v.PtjDtoQueC, Datos::dpdqcSinDescuento);
    EXPECT_EQ(v.PtjBen2[size_t(vid)], 0.0);
    EXPECT_EQ(v.PtjBen1[size_t(vid)], 7.5);
    EXPECT_EQ(v.ManoQue, Datos::dmodEnCabecera);
    EXPECT_EQ(v.ManoQSeI, Datos::dmocPorHora);
    EXPECT_EQ(v.Sellado, Datos::desUnknow);   // out of range: value 0
    EXPECT_EQ(v.EmpNombre.trimmed(), QStringLiteral("Aluminios del Sur"));
    // The reading also hands the bar length to a second global, MedidasBarraConfiguracion, which
    // has to follow the record together with the main structure.
    EXPECT_EQ(Global::MedidasBarraConfiguracion.Barra, 6000);
    // Memory now says "no discount", yet the record still holds 5. If the reading wrote its
    // fallback to the table, the second half of this test would find nothing to bring back.
    EXPECT_EQ(c.data->Configur.FieldByName("PTJDTOQUEC")->AsInteger(), 5);

    // Only the three details change. The values stored earlier now apply: 5 becomes several
    // visible discounts, the second glass profit is 10.0 again and labour goes in the lines. The
    // reference v names the global structure, so it shows the new reading without being taken
    // again.
    PonConfiguracion(*c.data, {{"PTJDTODETA", 2}, {"PTJBENDETA", 2}, {"MANODETA", 2}});
    Global::LeerConfiguracion(*c.data);
    EXPECT_EQ(v.PtjDtoQueC, Datos::dpdqcVariosVisibles);
    EXPECT_EQ(v.PtjBen2[size_t(vid)], 10.0);
    EXPECT_EQ(v.ManoQue, Datos::dmodEnLineas);
}

TEST(UltimosCambios, NewWhenNeverSeenOrSeenOnOrBeforeTheFileDay)
{
    // Dates are day numbers with the time as a fraction, so 46000.7 is an afternoon of day 46000.
    // Seen on day 46000 still counts as new, because the file may have changed later that day;
    // seen on 46001 does not.
    const General::TDateTime dia = 46000;
    EXPECT_TRUE(Dlg_UltimosCambios::HayNuevos(dia + 0.7, 0));
    EXPECT_TRUE(Dlg_UltimosCambios::HayNuevos(dia + 0.7, dia));
    EXPECT_FALSE(Dlg_UltimosCambios::HayNuevos(dia + 0.7, dia + 1));
    // With no file date there is nothing to show, even to a user who never saw the list. Zero
    // therefore needs its own answer: a plain "seen on or before the file's day" would be true for
    // 0 and 0.
    EXPECT_FALSE(Dlg_UltimosCambios::HayNuevos(0, 0));
}

TEST(UltimosCambios, ShownOnceAndMarkedSeen)
{
    Carpeta c;
    test::DialogScope dialogos;
    Global::ProgramaIniciado = true;
    // Without the file: nothing at start-up, an error from the menu.
    Dlg_UltimosCambios::Abrir(true);
    EXPECT_EQ(dialogos.Runner->Runs, 0);
    // The same missing file is handled by who asks: the start-up call stays silent so as not to
    // disturb every start, while a user who chose the menu entry is told.
    Dlg_UltimosCambios::Abrir(false);
    EXPECT_EQ(dialogos.Reporter->messages.size(), 1);

    QFile f(c.Fichero(QStringLiteral("TALVEX.rtf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The escape \'f3 is the ó of the ANSI code page. The text expected below has the real letter,
    // so this also checks that the viewer decodes the RTF instead of showing its source.
    f.write("{\\rtf1\\ansi {\\b Versi\\'f3n 3.20}\\par Nuevo listado de usuarios.\\par}");
    f.close();
    // The date is set in a second opening, after the text has been written and closed, because
    // writing would bring the modification time back to now. ReadWrite keeps the contents, where
    // WriteOnly would empty the file.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Three days back makes today's "seen" mark later than the file's day. With a file of today
    // the second start-up call would show the list again, since the same day counts as new.
    f.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime);
    f.close();
    QString texto;
    // The script runs while the dialog is open and copies the text out, so that it can be compared
    // once Abrir has returned.
    dialogos.Then([&](TForm& form) {
        texto = test::Find<QTextEdit>(form, "EdTexto")->toPlainText();
        EXPECT_TRUE(test::Find<QTextEdit>(form, "EdTexto")->isReadOnly());
        form.SetModalResult(mrCancel);
    });
    Dlg_UltimosCambios::Abrir(true);
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Versión 3.20"))) << texto.toStdString();
    // Leaving the dialog with Cancel is enough to mark the list as seen; the mark is the current
    // day and not the file's.
    EXPECT_EQ(Global::Glo_UltimosCambiosVistos, General::Date_Today());
    // The second start-up call finds the mark later than the file's day and opens nothing, so the
    // runner's count stays at the one dialog shown before.
    Dlg_UltimosCambios::Abrir(true);
    EXPECT_EQ(dialogos.Runner->Runs, 1);
}

// A new install has the program's own change list: installed beside the
// program, kept (with its date) while it is the same, replaced when not.
TEST(UltimosCambios, TheProgramInstallsItsOwnList)
{
    Carpeta c;
    test::DialogScope dialogos;
    Global::ProgramaIniciado = true;
    ASSERT_TRUE(Dlg_UltimosCambios::Instala());
    QFile f(Dlg_UltimosCambios::Fichero());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Dlg_UltimosCambios::Incluido());
    f.close();
    // The installed file is made three days old so that the two outcomes can be told apart: a copy
    // left alone keeps that day, one written again would carry today's.
    const QDateTime antes = QDateTime::currentDateTime().addDays(-3);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(antes, QFileDevice::FileModificationTime);
    f.close();
    // Instala answers true also when it has nothing to write. Keeping the old date matters because
    // the date decides whether users see the list again.
    ASSERT_TRUE(Dlg_UltimosCambios::Instala());
    EXPECT_EQ(QFileInfo(f.fileName()).lastModified().date(), antes.date());

    QString texto;
    dialogos.Then([&](TForm& form) {
        texto = test::Find<QTextEdit>(form, "EdTexto")->toPlainText();
        form.SetModalResult(mrCancel);
    });
    Dlg_UltimosCambios::Abrir(false);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("TALVEX: últimos cambios del programa"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Versión 0.01"))) << texto.toStdString();

    // Another program's list is replaced, and its new date shows it again.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Any difference in content is enough for the replacement, which gives the file today's date;
    // HayNuevos then answers true for a user who saw the earlier list.
    f.write("{\\rtf1 otra}");
    f.close();
    ASSERT_TRUE(Dlg_UltimosCambios::Instala());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Dlg_UltimosCambios::Incluido());
    EXPECT_EQ(QFileInfo(f.fileName()).lastModified().date(), QDate::currentDate());
    Global::ProgramaIniciado = false;
}

// The carried list is the first text a new workshop reads: it names every
// master and listing the menu can show and the printouts of the print
// dialog, and never says they are disabled.
TEST(UltimosCambios, TheCarriedListDescribesThisVersion)
{
    // The text and the names searched for in it are both put in lower case, so a caption matches
    // wherever it stands in a sentence. The accents still have to agree.
    const QString texto = Rtf::PlainText(Dlg_UltimosCambios::Incluido()).toLower();
    ASSERT_TRUE(texto.startsWith(QStringLiteral("talvex: últimos cambios del programa"))) << texto.toStdString();
    const QStringList grupos = {"Menu_Ficheros", "Menu_Fic_Materiales", "Menu_Lis_Diarios", "Menu_Lis_Ficheros",
                                "Menu_LisFic_Materiales"};
    // Missing names are gathered and reported together at the end, so that one run lists
    // everything the carried text lacks. A new visible menu entry in these groups or a new
    // printout makes the test fail until the text names it.
    QStringList faltan;
    for (const Main::TMenuEntrada& e : Main::Entradas()) {
        const QString nombre = QString::fromUtf8(e.Texto).toLower();
        // Entries marked as never visible are left out, since the list need not speak of what the
        // menu cannot show. The group goes into the report because two groups can hold the same
        // caption.
        if (grupos.contains(QLatin1String(e.Grupo)) && e.Visible != Main::mv_Nunca && !texto.contains(nombre))
            faltan << QLatin1String(e.Grupo) + QLatin1Char('/') + nombre;
    }
    // "Presupuesto a cliente, normal": the printout, then its variant.
    for (const DiarioPresupuestos_Impreso::TImpresoDialogo& i :
         DiarioPresupuestos_Impreso::ImpresosDialogo())
        for (const QString& parte : QString::fromUtf8(i.Caption).toLower().split(QStringLiteral(", ")))
            if (!texto.contains(parte))
                faltan << QStringLiteral("impreso/") + parte;
    for (const char* palabra : {"listados", "impresos", "f4"})
        if (!texto.contains(QLatin1String(palabra)))
            faltan << QLatin1String(palabra);
    EXPECT_TRUE(faltan.isEmpty()) << faltan.join(QStringLiteral(", ")).toStdString();
    // The first entry is a stem, so it catches "desactivado", "desactivada" and their plurals. The
    // words are read as UTF-8 because of the accent in the second.
    for (const char* falso : {"desactivad", "aún no disponible"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(falso))) << falso;
}

TEST(OpcionesUsuario, ScaleChoices)
{
    // Options go in steps of ten points from 50 %, so 150 is (150 - 50) / 10 = 10. A scale that is
    // not a choice gets option 5, which is 100 %: 75 falls between two steps, and 60 over 50,
    // though it equals 120 %, is not given over 100.
    EXPECT_EQ(Opciones_Usuario::EscalaAOpcion(50, 100), 0);
    EXPECT_EQ(Opciones_Usuario::EscalaAOpcion(150, 100), 10);
    EXPECT_EQ(Opciones_Usuario::EscalaAOpcion(75, 100), 5);
    EXPECT_EQ(Opciones_Usuario::EscalaAOpcion(60, 50), 5);
    // Stored scales: every choice of the form comes back at the next start
    // (70 % and 110 % to 150 % were lost), and 75 of older settings.
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(Global::EscalaAlCargar(50 + 10 * i), 50 + 10 * i);
    EXPECT_EQ(Global::EscalaAlCargar(75), 75);
    // Anything else stored loads as 100: zero and negative values, those below 50 or above 150,
    // and 65, which is within the range but between steps. Only 75 is kept off the steps.
    for (int e : {0, -5, 40, 65, 155, 160, 1000})
        EXPECT_EQ(Global::EscalaAlCargar(e), 100) << e;
}

TEST(OpcionesUsuario, SaveAppliesHintsAndScale)
{
    test::DialogScope dialogos;
    Global::ProgramaIniciado = true;
    Global::Glo_MostrarHints = true;
    // 75 % has no button of its own, so the form has to open with button 5 (100 %) ticked, as the
    // script checks first.
    General::Form_SetScale(75, 100);
    dialogos.Then([](TForm& f) {
        EXPECT_TRUE(test::Find<QRadioButton>(f, "EdEscala5")->isChecked());
        test::Find<QCheckBox>(f, "EdMostrarHints")->setChecked(false);
        // Button 7 stands for 50 + 7 * 10 = 120 %, the value expected from Form_GetScale once the
        // form is accepted.
        test::Find<QRadioButton>(f, "EdEscala7")->setChecked(true);
        f.SetModalResult(mrOk);
    });
    Opciones_Usuario::Abrir();
    int m = 0, d = 0;
    General::Form_GetScale(m, d);
    EXPECT_EQ(m, 120);
    EXPECT_FALSE(Global::Glo_MostrarHints);
    // The second visit picks 50 % but cancels. The scale must still be 120, which shows that the
    // form applies its choices on acceptance and not as they are clicked.
    dialogos.Then([](TForm& f) {
        test::Find<QRadioButton>(f, "EdEscala0")->setChecked(true);
        f.SetModalResult(mrCancel);
    });
    Opciones_Usuario::Abrir();
    General::Form_GetScale(m, d);
    EXPECT_EQ(m, 120);
    // Scale, hints and the started flag are global to the test program, so they are put back for
    // the tests that run after this one.
    General::Form_SetScale(100, 100);
    Global::Glo_MostrarHints = true;
    Global::ProgramaIniciado = false;
}

TEST(Entrada, BlankCodeIsRefusedAndPasswordOnlyHidesTheCode)
{
    test::DialogScope dialogos;
    dialogos.Then([](TForm& f) {
        auto* e = qobject_cast<TDlg_Entrada_Form*>(&f);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Entrada al programa"));
        EXPECT_EQ(e->EdClave->echoMode(), QLineEdit::Password);
        // Spaces alone count as no code. The form refuses the acceptance by setting its result
        // back to mrNone, which keeps it open, so the same script can go on, type a real code and
        // accept again.
        e->EdUsuario->setText(QStringLiteral("   "));
        f.SetModalResult(mrOk);
        EXPECT_EQ(f.ModalResult(), mrNone);
        e->EdUsuario->setText(QStringLiteral("ANA"));
        e->EdClave->setText(QStringLiteral("x"));
        f.SetModalResult(mrOk);
    });
    QString codigo, clave;
    EXPECT_TRUE(Dlg_Entrada::Abrir(false, codigo, clave));
    EXPECT_EQ(codigo, QStringLiteral("ANA"));
    EXPECT_EQ(clave, QStringLiteral("x"));
    dialogos.Then([](TForm& f) {
        EXPECT_FALSE(test::Find<QLineEdit>(f, "EdUsuario")->isVisible());
        f.SetModalResult(mrOk);
    });
    // Each script queued with Then serves one dialog. This call uses the last one; the next finds
    // none and ends as if the user had cancelled, giving false.
    EXPECT_TRUE(Dlg_Entrada::Abrir(true, codigo, clave));
    EXPECT_FALSE(Dlg_Entrada::Abrir(true, codigo, clave));   // cancelled
}

TEST(PrimerInicioForm, NewFolderAsksThePasswordTwiceThenCreatesTheTables)
{
    QTemporaryDir dir;
    // The folder is named but not created, so its absence after the cancelled call shows that
    // nothing is made before the user accepts.
    const QString carpeta = QDir(dir.path()).filePath(QStringLiteral("nueva"));
    TData d(carpeta);
    test::DialogScope dialogos;
    // Cancelled: nothing is made.
    EXPECT_THROW(PrimerInicio_Ejecuta(d), talvex::EAbort);
    EXPECT_FALSE(QDir(carpeta).exists());

    QString error;
    // The passwords differ at first, so accepting opens a message box while this script is still
    // running. That box takes the next queued script, which is why the form's script has to be
    // queued before the one that reads the message.
    dialogos.Then([](TForm& f) {
        EXPECT_TRUE(test::Find<QRadioButton>(f, "EdContenidoVacia")->isChecked());
        EXPECT_TRUE(test::Find<QLabel>(f, "LabCarpeta")->text().endsWith(QStringLiteral("nueva")));
        test::Find<QLineEdit>(f, "EdClave1")->setText(QStringLiteral("una"));
        test::Find<QLineEdit>(f, "EdClave2")->setText(QStringLiteral("otra"));
        f.SetModalResult(mrOk);
        EXPECT_EQ(f.ModalResult(), mrNone);
        test::Find<QLineEdit>(f, "EdClave2")->setText(QStringLiteral("una"));
        f.SetModalResult(mrOk);
    });
    dialogos.Then([&](TForm& f) {
        error = f.findChild<QLabel*>(QStringLiteral("Label_Message"))->text();
        f.SetModalResult(mrOk);
    });
    ASSERT_TRUE(PrimerInicio_Ejecuta(d));
    EXPECT_EQ(error, QStringLiteral("Las dos claves nuevas no coinciden."));
    EXPECT_TRUE(QFile::exists(QDir(carpeta).filePath(QStringLiteral("USUARIOS.DBF"))));
    d.Usuarios.Abre();
    d.Usuarios.First();
    // The password typed in the form is checked against the stored user record, so this covers the
    // whole way from the edit box to the users table.
    EXPECT_TRUE(DatosClaves::Usuario_VerificaClave(&d.Usuarios, QStringLiteral("una")));
    d.Usuarios.Cierra();
    // Once the folder has its tables the first start answers false without asking anything; a
    // second run must not replace the users or their passwords.
    EXPECT_FALSE(PrimerInicio_Ejecuta(d));   // never again
}

TEST(PrimerInicioForm, TheDemoChoiceFillsTheFolderWhoseDefaultsTheProgramReadsUnchanged)
{
    QTemporaryDir dir;
    TData d(dir.path());
    test::DialogScope dialogos;
    dialogos.Then([](TForm& f) {
        auto* demo = test::Find<QRadioButton>(f, "EdContenidoDemo");
        EXPECT_TRUE(demo->text().startsWith(QStringLiteral("Carpeta con el catálogo de demostración")));
        demo->setChecked(true);
        test::Find<QLineEdit>(f, "EdClave1")->setText(QStringLiteral("demo"));
        test::Find<QLineEdit>(f, "EdClave2")->setText(QStringLiteral("demo"));
        f.SetModalResult(mrOk);
    });
    ASSERT_TRUE(PrimerInicio_Ejecuta(d));
    d.Clientes.Abre();
    EXPECT_GT(d.Clientes.RecordCount(), 0);
    d.Clientes.Cierra();
    // The modes stored are ones the reading keeps (it falls back on others).
    Global::LeerConfiguracion(d);
    const Global::TConfiguracionPrograma& c = Global::Configuracion_Programa;
    EXPECT_EQ(c.EmpNombre.trimmed(), QStringLiteral("Carpintería Demo, S.L."));
    EXPECT_EQ(c.PtjBenQue, Datos::dpbqUnico);
    EXPECT_GT(c.PtjBen1[0], 0);
    EXPECT_EQ(c.PtjDtoQueC, Datos::dpdqcUnicoVisible);
    EXPECT_EQ(c.DptPerTip, Datos::ddpqPorcentajeFijo);
    EXPECT_GT(c.DptPtjMed, 0);
    EXPECT_EQ(c.ManoQue, Datos::dmodEnCabecera);
    EXPECT_GT(c.ManoCEla, 0);
    // The name starts empty, so text in it can only come from the lookup: the operator code in the
    // demo configuration has to exist among the demo operators.
    QString nombre;
    d.Operario.Abre();
    Global::Operario_Nombre(c.ManoCOpe, nombre);
    EXPECT_FALSE(nombre.isEmpty());
    d.CierraTodas();
}

// A customer document prints the company's name and address when no logo is
// big enough to carry them ("Pequeño, con nombre y dirección"), and a new
// folder has no logo: every way of making one starts with that size; an
// existing folder keeps the size it has.
TEST(PrimerInicioForm, EveryNewFolderPrintsTheCompanysNameAndAddress)
{
    // Takes the name of a radio button and gives back a function that makes a folder through the
    // first-start form. It uses a data module of its own and closes its tables, so the caller can
    // then open the folder with another. On a folder already made the script stays unused and the
    // result is false.
    const auto formulario = [](const char* contenido) {
        return [contenido](const QString& carpeta) {
            TData d(carpeta);
            test::DialogScope dialogos;
            dialogos.Then([contenido](TForm& f) {
                test::Find<QRadioButton>(f, contenido)->setChecked(true);
                test::Find<QLineEdit>(f, "EdClave1")->setText(QStringLiteral("clave"));
                test::Find<QLineEdit>(f, "EdClave2")->setText(QStringLiteral("clave"));
                f.SetModalResult(mrOk);
            });
            const bool hecho = PrimerInicio_Ejecuta(d);
            d.CierraTodas();
            return hecho;
        };
    };
    // The same for a command line tool: the password goes in through standard input, and
    // TALVEX_DATOS is removed so that a value set on the machine running the tests cannot take
    // part. Exit code 0 counts as made.
    const auto herramienta = [](const char* nombre) {
        return [nombre](const QString& carpeta) {
            talvex_test::ToolOptions o;
            o.input = "clave\n";
            o.environment.remove(QStringLiteral("TALVEX_DATOS"));
            return talvex_test::RunTool(QLatin1String(nombre), {carpeta}, o).exitCode == 0;
        };
    };
    // The form and tool lambdas have different types; std::function lets both stand in one column.
    // A new way of making a folder needs a row here to be held to the same rule.
    const struct {
        const char* Como;
        std::function<bool(const QString&)> Crea;
    } casos[] = {
        {"primer inicio, vacía", formulario("EdContenidoVacia")},
        {"primer inicio, demostración", formulario("EdContenidoDemo")},
        {"talvex-init", herramienta("talvex-init")},
        {"talvex-demo", herramienta("talvex-demo")},
    };
    // Reads the size straight from the record, without LeerConfiguracion, so the loop can check
    // the stored value and the value read into memory separately: a fallback in the reading would
    // otherwise hide a wrong record.
    const auto tamanyo = [](TData& d) {
        d.Configur.Abre();
        d.Configur.First();
        const int t = d.Configur.FieldByName(QStringLiteral("EMPLOGOTAM"))->AsInteger();
        d.Configur.Cierra();
        return t;
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Como);
        QTemporaryDir dir;
        const QString carpeta = QDir(dir.path()).filePath(QStringLiteral("datos"));
        ASSERT_TRUE(caso.Crea(carpeta));
        TData d(carpeta);
        EXPECT_EQ(tamanyo(d), int(Datos::deltPequenyo));
        Global::LeerConfiguracion(d);
        EXPECT_EQ(Global::Configuracion_Programa.EmpLogoTam, Datos::deltPequenyo);
        d.CierraTodas();
    }

    // A folder already made keeps the size it was given.
    QTemporaryDir dir;
    TData d(dir.path());
    ASSERT_TRUE(formulario("EdContenidoVacia")(dir.path()));
    // A size other than the starting one is stored, and the tables are closed before the first
    // start runs again on the folder through its own module. The start must refuse, and the medium
    // size must still be there.
    PonConfiguracion(d, {{"EMPLOGOTAM", int(Datos::deltMediano)}});
    d.CierraTodas();
    EXPECT_FALSE(formulario("EdContenidoVacia")(dir.path()));
    EXPECT_EQ(tamanyo(d), int(Datos::deltMediano));
    d.CierraTodas();
}

TEST(Label3D, PassesFollowTheEffect)
{
    TLabel3D l;
    l.SetColorTexto(Qt::black);
    l.SetColorLuz(Qt::white);
    l.SetColorSombra(Qt::gray);
    EXPECT_EQ(l.Pasadas().size(), 0);   // depth 0: a plain label
    l.SetProfundidad(4);
    auto p = l.Pasadas();
    ASSERT_EQ(p.size(), 3);
    // At depth 4 the first pass is moved by half the depth, 2 right and 2 up, and the second by
    // the whole depth, 4 left and 4 down. The pass in the text's own colour comes last and is not
    // moved.
    EXPECT_EQ(std::make_pair(p[0].X, p[0].Y), std::make_pair(2, -2));
    EXPECT_EQ(std::make_pair(p[1].X, p[1].Y), std::make_pair(-4, 4));
    EXPECT_EQ(p[2].Color, QColor(Qt::black));
    l.SetEfecto(l3dRodeado);
    p = l.Pasadas();
    // The surrounding effect has a pass for every offset from -4 to 4 on both axes, 9 * 9 = 81,
    // and the text itself as number 82.
    EXPECT_EQ(p.size(), 9 * 9 + 1);
    EXPECT_EQ(std::make_pair(p[1].X, p[1].Y), std::make_pair(-4, -3));   // x is the outer loop
    // Text with tags is shown as typed: a company name holding "<b>" must not be taken for rich
    // text.
    l.setText(QStringLiteral("<b>Empresa</b>"));
    EXPECT_EQ(l.textFormat(), Qt::PlainText);
    // Windows keeps colours as 0x00BBGGRR, so the bytes are swapped: FF is the blue, 80 the green
    // and 00 the red.
    EXPECT_EQ(Label3D_ColorWin(0x00FF8000), QColor(0x00, 0x80, 0xFF));
}

TEST(About, WithoutNetworkShowsTheEmptyWebVersionAndScrollsTheText)
{
    test::DialogScope dialogos;
    Global::ProgramaIniciado = true;
    QString web;
    QStringList filas, ultimas;
    int visibles = 0, ancho = 0;
    dialogos.Then([&](TForm& f) {
        auto* a = qobject_cast<TDlg_About_Form*>(&f);
        web = a->LabVersionWeb->text();
        EXPECT_EQ(a->LabVersionWeb->textFormat(), Qt::PlainText);
        EXPECT_TRUE(a->Timer->isActive());
        // The console of the program's own kind, measured once shown.
        EXPECT_EQ(a->Texto->ScreenLines(), a->LineasVisibles());
        visibles = a->LineasVisibles();
        ancho = a->Ancho();
        // The script calls the tick handler itself, so the test does not depend on real time. Two
        // ticks put two lines on the console: with 10 visible rows, rows 0 to 7 are still empty
        // and row 8 holds the first line.
        a->Timer_OnTimer();
        a->Timer_OnTimer();
        filas = a->Texto->ScreenRows();
        // The handler stops the timer once the last line is out, which is what ends this loop;
        // FLinea must by then equal the number of lines.
        while (a->Timer->isActive())
            a->Timer_OnTimer();
        EXPECT_EQ(a->FLinea, a->FLineas.size());
        ultimas = a->Texto->ScreenRows();
        f.SetModalResult(mrCancel);
    });
    Dlg_About::Abrir();
    Global::ProgramaIniciado = false;
    EXPECT_EQ(web, QStringLiteral("Versión web:   //"));
    // Empty rows first, then the text from its first line, one line a tick,
    // each cut to the console's width; the last line ends at the bottom.
    ASSERT_GE(visibles, 3);
    ASSERT_EQ(filas.size(), visibles) << filas.join("|").toStdString();
    for (int i = 0; i < visibles - 2; ++i)
        EXPECT_TRUE(filas[i].isEmpty()) << i;
    EXPECT_TRUE(filas[visibles - 2].startsWith(QStringLiteral("TALVEX es el programa"))) << filas[visibles - 2].toStdString();
    ASSERT_EQ(ultimas.size(), visibles);
    EXPECT_EQ(ultimas.last(), QStringLiteral("Gracias por confiar en nosotros."));
    for (const QString& fila : ultimas)
        EXPECT_LE(fila.size(), ancho) << fila.toStdString();
}
