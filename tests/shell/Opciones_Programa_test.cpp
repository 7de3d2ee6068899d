// The program options: the rules as tables, the distance row editor, a round
// trip of every page through save and reload, cancel and a failed save that
// leave the files as they were, pages by permission.
#include "ShellTestSupport.h"
#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "controls/inputs/DbRichEditExt.h"
#include "controls/drawing/ImageExt.h"
#include "controls/inputs/MyButton.h"
#include "controls/grids/MyDrawGrid.h"
#include "graphics/RtfText.h"
#include "foundation/formatos/FileIni.h"
#include "foundation/general/UiHooks.h"
#include "platform/base/Exceptions.h"
#include "documents/Global_Configuracion.h"
#include "shell/Opciones_Programa.h"
#include "shell/Opciones_Programa_EditDistanciaVidrio.h"
#include "store/Datos_Configuracion.h"
#include "store/Global_Lookups.h"
#include "structure/Estructura.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Opciones_Programa;
using shelltest::Carpeta;
using test::Find;

namespace {

// Valida returns an empty string when the text is accepted and otherwise the reason, so the table
// compares only emptiness with Ok. It takes the field's name and the raw text, which lets the
// rules be checked with no form, no data folder and no login.
TEST(OpcionesProgramaReglas, FieldValidators)
{
    // Rows come in pairs around a limit, as 999,99 and 1000 or 9999 and 10000. The comma is the
    // decimal mark and the dot groups thousands: "6.500" is accepted for DPTMEDBAR as 6500, while
    // "1.000" fails for PTJBENUNI1 because it counts as a thousand. Blank is accepted for
    // PTJBENUNI2, and EMPNOMBRE takes free text.
    const struct {
        const char* Campo;
        const char* Texto;
        bool Ok;
    } casos[] = {
        {"MANODETA", "1", true},        {"MANODETA", "2", true},        {"MANODETA", "0", false},
        {"MANODETA", "3", false},       {"PTJDTOQUEC", "6", true},      {"PTJDTOQUEC", "7", false},
        {"JUNQUILLOS", "8", true},      {"JUNQUILLOS", "9", false},     {"CANAL16", "3", true},
        {"EMPLOGOTAM", "4", false},     {"EMPLOGOTAM", "x", false},     {"PTJBENUNI1", "999,99", true},
        {"PTJBENUNI1", "999.99", false}, {"PTJBENUNI1", "1000", false},  {"PTJBENUNI1", "-0,01", false},
        {"DPTMEDBAR", "6.500", true},   {"DPTMEDBAR", "1.000", true},   {"PTJBENUNI1", "1.000", false},
        {"PTJBENUNI2", "", true},       {"DPTPTJMED", "12,5", true},    {"DPTOPTEXTO", "abc", false},
        {"MANOCELA", "999,999", true},  {"MANOCOTR", "1000", false},    {"MANOCSEI", "1e2", false},
        {"DPTOPTNIV", "0", true},       {"DPTOPTNIV", "8", true},       {"DPTOPTNIV", "9", false},
        {"DPTOPTNIV", "2,5", false},    {"DPTMEDBAR", "9999", true},    {"DPTMEDBAR", "10000", false},
        {"DPTMEDSIE", "-1", false},     {"DPTMEDDES", "6,5", false},    {"EMPNOMBRE", "cualquiera", true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Valida(QLatin1String(c.Campo), QString::fromUtf8(c.Texto)).isEmpty(), c.Ok)
            << c.Campo << " = " << c.Texto;
    // Each says why, naming its box, numbers as the boxes show them.
    EXPECT_EQ(Valida("PTJBENUNI1", "1000", "%Beneficio"), QStringLiteral("«%Beneficio» tiene que estar entre 0 y 999,99."));
    // With no label given the sentence starts with "El valor". The text "1.000" gets the range
    // message and not the "escriba un número" one, which shows that it was understood as 1000 and
    // then found to be above 999,99.
    EXPECT_EQ(Valida("PTJBENUNI1", "1.000"), QStringLiteral("El valor tiene que estar entre 0 y 999,99."));
    // Here 2,5 is a number but not a whole one, so the wording differs from that of "1e2" below,
    // which is not taken as a number at all. Both quote the text just as it was typed.
    EXPECT_EQ(Valida("DPTMEDBAR", "2,5", "Medida barra"),
              QStringLiteral("«Medida barra»: escriba un número entero («2,5» no lo es)."));
    EXPECT_EQ(Valida("MANOCSEI", "1e2", "Sellado int."), QStringLiteral("«Sellado int.»: escriba un número («1e2» no lo es)."));
    // Fields with a fixed list of values have messages of their own in place of the general range
    // sentence: the level names its limits, and MANODETA simply says that the value is not valid.
    EXPECT_EQ(Valida("DPTOPTNIV", "9", "Nivel"), QStringLiteral("«Nivel»: Niveles de optimización disponibles: 0 a 8"));
    EXPECT_EQ(Valida("MANODETA", "3", "Detalle"), QStringLiteral("«Detalle»: Valor no válido"));
}

TEST(OpcionesProgramaReglas, SizesAndNumbers)
{
    // Sizes are whole numbers from 0 to 9999. Blank counts as 0 and surrounding spaces are
    // ignored, so " 0 " passes. The last row holds Arabic-Indic digits, which are digits in
    // Unicode but must be refused here.
    const struct {
        const char* Texto;
        bool Ok;
        int Valor;
    } casos[] = {{"", true, 0},  {" 0 ", true, 0},  {"9999", true, 9999}, {"10000", false, 0},
                 {"-1", false, 0}, {"12a", false, 0}, {"1,5", false, 0},   {"١٢", false, 0}};
    for (const auto& c : casos) {
        // Starting at -7, a value no accepted row expects, exposes a call that returns true
        // without writing its result. After a refusal the content of v is not checked, so callers
        // should not rely on it.
        int v = -7;
        EXPECT_EQ(Tamanyo_DeTexto(QString::fromUtf8(c.Texto), v), c.Ok) << c.Texto;
        if (c.Ok) {
            EXPECT_EQ(v, c.Valor) << c.Texto;
        }
    }
}

TEST(OpcionesProgramaReglas, DerivedFields)
{
    // AplicaDerivados changes the map in place, given the field that has just changed. MANODETA at
    // 1 pulls the four dependent modes from 2 down to 1; at 2 it leaves MANOQUE as it was.
    TValores v{{"MANODETA", 1}, {"MANOQUE", 2}, {"MANOQSEI", 2}, {"MANOQSEE", 2}, {"MANOQREC", 2}};
    AplicaDerivados(v, "MANODETA");
    for (const char* c : {"MANOQUE", "MANOQSEI", "MANOQSEE", "MANOQREC"})
        EXPECT_EQ(v.value(c).toInt(), 1) << c;
    v = {{"MANODETA", 2}, {"MANOQUE", 2}};
    AplicaDerivados(v, "MANODETA");
    EXPECT_EQ(v.value("MANOQUE").toInt(), 2);

    // With PTJBENDETA at 1 the percentages ending in 2 are cleared, so 5 and 10 become 0, while
    // PTJBENVID1 keeps its 7. Old second values must not linger once there is a single one.
    v = {{"PTJBENDETA", 1}, {"PTJBENUNI2", 5.0}, {"PTJBENVID2", 10.0}, {"PTJBENVID1", 7.0}};
    AplicaDerivados(v, "PTJBENDETA");
    EXPECT_EQ(v.value("PTJBENUNI2").toDouble(), 0.0);
    EXPECT_EQ(v.value("PTJBENVID2").toDouble(), 0.0);
    EXPECT_EQ(v.value("PTJBENVID1").toDouble(), 7.0);

    // Discount mode kept within what the detail offers.
    const struct {
        // Detail 1 keeps modes 3 and 6 and turns 4, 5 and 7 into 1. Detail 2 also keeps 5, but 0
        // is no mode there either and becomes 1. The fallback is thus 1 in both cases.
        int Detalle, Modo, Resultado;
    } dto[] = {{1, 4, 1}, {1, 5, 1}, {1, 6, 6}, {1, 3, 3}, {2, 5, 5}, {2, 0, 1}, {1, 7, 1}};
    for (const auto& d : dto) {
        v = {{"PTJDTODETA", d.Detalle}, {"PTJDTOQUEC", d.Modo}};
        AplicaDerivados(v, "PTJDTODETA");
        EXPECT_EQ(v.value("PTJDTOQUEC").toInt(), d.Resultado) << d.Detalle << "/" << d.Modo;
    }

    // PTJBENQUE decides which group of percentages survives. At 1 the general one stays (20) and
    // the category ones go to 0; at 2, further down, both general ones go to 0 and the category
    // value 7 stays. The two groups are not kept filled at the same time.
    v = {{"PTJBENQUE", 1}, {"PTJBENUNI1", 20.0}, {"PTJBENVID1", 7.0}, {"PTJBENOFE2", 3.0}};
    AplicaDerivados(v, "PTJBENQUE");
    EXPECT_EQ(v.value("PTJBENUNI1").toDouble(), 20.0);
    EXPECT_EQ(v.value("PTJBENVID1").toDouble(), 0.0);
    EXPECT_EQ(v.value("PTJBENOFE2").toDouble(), 0.0);
    v = {{"PTJBENQUE", 2}, {"PTJBENUNI1", 20.0}, {"PTJBENUNI2", 4.0}, {"PTJBENVID1", 7.0}};
    AplicaDerivados(v, "PTJBENQUE");
    EXPECT_EQ(v.value("PTJBENUNI1").toDouble(), 0.0);
    EXPECT_EQ(v.value("PTJBENUNI2").toDouble(), 0.0);
    EXPECT_EQ(v.value("PTJBENVID1").toDouble(), 7.0);

    // Category percentages are checked only while profit is broken down.
    EXPECT_TRUE(CategoriaFueraDeRango({{"PTJBENQUE", 1}, {"PTJBENVID1", 1000.0}}).isEmpty());
    // The result is the name of the offending field, or empty when there is none. With PTJBENQUE
    // at 1 a category value of 1000 is ignored, at 2 it is reported, and 999.99 is still inside
    // the range.
    EXPECT_EQ(CategoriaFueraDeRango({{"PTJBENQUE", 2}, {"PTJBENVID2", 1000.0}}), QStringLiteral("PTJBENVID2"));
    EXPECT_TRUE(CategoriaFueraDeRango({{"PTJBENQUE", 2}, {"PTJBENVID2", 999.99}}).isEmpty());
}

TEST(OpcionesProgramaDistancia, RowChecks)
{
    using namespace Opciones_Programa_EditDistanciaVidrio;
    // One row, "Hojas" with filter "P1", is already in the table, so the cases can meet a
    // duplicate. Description and filter together make the key; the increments 3 and 3 differ from
    // the stored 10 and 12 and the row still counts as a repeat.
    TDatos_DistanciasVidrios d;
    d.Items_Add(QStringLiteral("Hojas"), QStringLiteral("P1"), 10, 12);
    const struct {
        int Modo;
        const char* Desc;
        const char* Filtro;
        const char* Vid;
        const char* Pan;
        bool Ok;
        bool Duplicado;
    } casos[] = {
        {modoAnyadir, "Marcos", "", "", "", true, false},
        {modoAnyadir, "  ", "", "1", "1", false, false},
        {modoAnyadir, "Marcos", "P1-P9", "999", "0", true, false},
        {modoAnyadir, "Marcos", "ABCDEFGHIJKLMNOPQ", "1", "1", false, false},
        {modoAnyadir, "Marcos", "", "1000", "1", false, false},
        {modoAnyadir, "Marcos", "", "1", "-1", false, false},
        {modoAnyadir, "Marcos", "", "1,5", "1", false, false},
        {modoAnyadir, "Hojas", "P1", "3", "3", true, true},
        {modoEditar, "Hojas", "P1", "3", "3", true, false},
    };
    // A refusal and a duplicate are separate results. Adding "Hojas"/"P1" again gives no error
    // text but sets dup, and the caller has to look at both. In edit mode the same pair is the row
    // being edited, so dup stays false. Blank increments pass, 999 passes and 1000 does not.
    for (const auto& c : casos) {
        int vid = -1, pan = -1;
        bool dup = false;
        const QString e = Valida(d, c.Modo, QString::fromUtf8(c.Desc), QString::fromUtf8(c.Filtro),
                                 QString::fromUtf8(c.Vid), QString::fromUtf8(c.Pan), vid, pan, dup);
        EXPECT_EQ(e.isEmpty(), c.Ok) << c.Desc << " " << c.Filtro << " " << c.Vid << " " << c.Pan;
        EXPECT_EQ(dup, c.Duplicado) << c.Desc;
    }
}

// A started program logged in as the superuser (or a user with Permisos).
struct OpcionesPrograma : ::testing::Test {
    Carpeta c;
    test::DialogScope dialogos;

    void SetUp() override
    {
        // The scripted login holds one answer, the superuser's key, and Global::Inicio takes it as
        // a user would type it. If the start fails, the ASSERT in SetUp keeps the test body from
        // running, and the reported messages are printed with the failure.
        shelltest::UiFalsa ui;
        ui.Entradas = {{true, QString(), shelltest::kClaveSuper}};
        ASSERT_TRUE(Global::Inicio(*c.data, ui, {}, QStringLiteral("talvex")))
            << dialogos.Reporter->messages.join('\n').toStdString();
        // The hooks are not members of the fixture and outlive it. Clearing them here gives each
        // test the state in which no other dialog is installed, whatever ran before.
        Opciones_Programa::SetElegirColor({});
        Opciones_Programa::SetAbrirCondicion({});
        Opciones_Programa::SetAbrirBeneficios({});
    }
    void TearDown() override
    {
        // The tests install lambdas that capture their local variables by reference. Those locals
        // are gone once the body ends, so the hooks must be dropped before anything can call them
        // again.
        Opciones_Programa::SetElegirColor({});
        Opciones_Programa::SetAbrirCondicion({});
        Opciones_Programa::SetAbrirBeneficios({});
    }
    // Every file of the data folder with its bytes.
    QMap<QString, QByteArray> Ficheros() const
    {
        // Names are the keys, so two snapshots can be compared first by their key lists, which
        // QMap keeps sorted, and then by content. Subfolders are not entered, and the bytes are
        // read raw, with no conversion of letters or line ends.
        QMap<QString, QByteArray> r;
        for (const QString& n : QDir(c.dir.path()).entryList(QDir::Files)) {
            QFile f(c.Fichero(n));
            f.open(QIODevice::ReadOnly);
            r.insert(n, f.readAll());
        }
        return r;
    }
    QVariant Campo(const char* n)
    {
        // Reads the program's own table and not the form, so a test sees what was stored. First()
        // places the table on the record, since an earlier step may have left it elsewhere.
        c.data->Configur.First();
        return c.data->Configur.FieldByName(QLatin1String(n))->AsVariant();
    }
    // The next confirmation answered.
    void Responde(bool si)
    {
        // The step is queued and runs when the next dialog opens, so call this before the action
        // that raises the question. The answer is captured by value because the function has
        // returned by then.
        dialogos.Then([si](TForm& f) { f.SetModalResult(si ? mrOk : mrCancel); });
    }
};

void ponCombo(TForm& f, const QString& campo, int valor)
{
    // The item is looked up by its data, the stored number, and not by its text or position. An
    // ASSERT in a helper leaves just the helper: the failure is recorded, but the calling test
    // goes on with the combo unchanged.
    auto* c = f.findChild<QComboBox*>(QStringLiteral("Ed_") + campo);
    ASSERT_NE(c, nullptr) << campo.toStdString();
    const int i = c->findData(valor);
    ASSERT_GE(i, 0) << campo.toStdString() << " " << valor;
    c->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user. It is
    // emitted by hand so that whatever the form hangs on that signal, such as the derived fields,
    // runs as it would after a click.
    emit c->activated(i);
}

void ponTexto(TForm& f, const QString& nombre, const QString& texto)
{
    auto* e = f.findChild<QLineEdit*>(nombre);
    ASSERT_NE(e, nullptr) << nombre.toStdString();
    // setText emits textChanged but neither textEdited nor editingFinished. Tests that use this
    // helper therefore do not exercise code bound to the typing itself or to leaving the box.
    e->setText(texto);
}

QString escribeImagen(const QString& carpeta, const char* nombre, const char* formato, QColor color)
{
    // The format is passed explicitly, so the extension in the name does not decide how the image
    // is written. The path is returned whether or not the format could be written; a caller asking
    // for one that Qt may lack has to check that the file exists.
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(color);
    const QString f = QDir(carpeta).filePath(QLatin1String(nombre));
    img.save(f, formato);
    return f;
}

QByteArray bytesDe(const QString& fichero)
{
    QFile f(fichero);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST_F(OpcionesPrograma, EveryPageRoundTripsThroughSaveAndReload)
{
    // A key of the INI file that the options do not own survives the save.
    {
        TFileIni ini;
        ini.SetValue_String("Perfiles", "Clave", "ABC");
        ini.SaveTo_File(c.Fichero("TALVEX.INI"), false);
    }
    QTemporaryDir imagenes;
    const QString logos[4] = {escribeImagen(imagenes.path(), "a.png", "PNG", Qt::red),
                              escribeImagen(imagenes.path(), "b.bmp", "BMP", Qt::black),
                              escribeImagen(imagenes.path(), "c.jpg", "JPEG", Qt::blue),
                              escribeImagen(imagenes.path(), "d.png", "PNG", Qt::green)};
    int condiciones = 0;
    // An add in the grid calls the hook again after each success until it is refused. The counter
    // lets the first call through and stops the second, which leaves one row. A mode other than 2
    // returns before the counter is touched.
    Opciones_Programa::SetAbrirCondicion([&](TDatos_CondicionesProveedores& l, int modo, int& item) {
        if (modo != 2 || condiciones++ > 0)
            return false;
        item = l.Items_Add(Datos::dcptPerfilDescuento, "PROV", "PERF1", "S1", "", 12.5, 3);
        return true;
    });
    Opciones_Programa::SetElegirColor([](qint32& v) {
        v = 0x00123456;
        return true;
    });
    // The step is queued first and runs inside Abrir, with the form on show, in place of the user.
    // It can use the test's locals by reference because Abrir returns before they go out of scope.
    dialogos.Then([&](TForm& tf) {
        auto& f = static_cast<TOpciones_Programa_Form&>(tf);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Opciones del programa"));
        EXPECT_EQ(f.Paginas->count(), 10);
        EXPECT_EQ(f.Paginas->currentWidget()->objectName(), QStringLiteral("PaginaGeneral1"));
        auto* nivel = Find<QComboBox>(f, "Ed_DPTOPTNIV");
        ASSERT_EQ(nivel->count(), 9);
        EXPECT_EQ(nivel->itemText(8), QStringLiteral("8"));
        // General 1
        ponCombo(f, "PTJDTODETA", 2);
        ponCombo(f, "PTJDTOQUEC", 5);
        ponCombo(f, "MANODETA", 2);
        ponCombo(f, "MANOQUE", 2);
        ponCombo(f, "MANOQSEE", 2);
        ponCombo(f, "PTJBENDETA", 2);
        ponCombo(f, "PTJBENQUE", 1);
        ponCombo(f, "DPTPERTIP", 2);
        ponCombo(f, "DPTOFETIP", 2);
        ponCombo(f, "DPTOPTNIV", 8);
        ponCombo(f, "JUNQUILLOS", 5);
        ponCombo(f, "SELLADO", 2);
        ponCombo(f, "CANAL16", 3);
        ponCombo(f, "CALIDAD", 2);
        // A detail of 2 must bring up the second percentage box. isHidden asks about the box
        // itself, whereas isVisible would also depend on its tab page and the window being shown.
        EXPECT_FALSE(Find<QWidget>(f, "Ed_PTJBENUNI2")->isHidden());
        ponTexto(f, "Ed_PTJBENUNI1", "25,5");
        ponTexto(f, "Ed_PTJBENUNI2", "3");
        ponTexto(f, "Ed_DPTPTJMED", "4,25");
        ponTexto(f, "Ed_DPTMEDBAR", "6500");
        ponTexto(f, "Ed_DPTMEDSIE", "4");
        ponTexto(f, "Ed_MANOCELA", "21,125");
        Find<QCheckBox>(f, "Ed_DPTOPTSEP")->setChecked(true);
        Find<QCheckBox>(f, "Ed_MICROVENTI")->setChecked(true);
        // General 2
        f.Grid_Operacion(f.Proveedores_Grid, dgeoAdd, -1);
        EXPECT_EQ(f.Proveedores_Grid->LinesCount(), 1);
        // The cell joins both discounts of the row, 12.5 and 3, each with two decimals and a
        // decimal comma.
        EXPECT_EQ(f.Proveedores_Grid->CellText(0, 5), QStringLiteral("12,50% 3,00%"));
        // Queued ahead of Grid_Operacion, which opens the row editor modally and does not return
        // until the editing is over. The editor's boxes are filled and accepted here as the user
        // would do it.
        dialogos.Then([](TForm& d) {
            Find<QLineEdit>(d, "EdDescripcion")->setText("Marcos");
            Find<QPlainTextEdit>(d, "EdPerfiles")->setPlainText("P1-P9");
            Find<QLineEdit>(d, "EdVidrios")->setText("14");
            Find<QLineEdit>(d, "EdPaneles")->setText("9");
            d.SetModalResult(mrOk);
        });
        f.Grid_Operacion(f.Distancias_Grid, dgeoAdd, -1);   // the repeat is cancelled
        ASSERT_EQ(f.Distancias_Grid->LinesCount(), 1);
        EXPECT_EQ(f.Distancias_Grid->CellText(0, 1), QStringLiteral("14"));
        // Empresa
        ponTexto(f, "Ed_EMPNOMBRE", "Aluminios Núñez");
        ponTexto(f, "Ed_EMPNIF", "B12345678");
        ponTexto(f, "Ed_EMPPOBLAC", "Córdoba");
        ponTexto(f, "Ed_EMPEMAIL", "taller@example.com");
        ponCombo(f, "EMPLOGOTAM", 3);
        Find<QCheckBox>(f, "EdNifEnPresupYPedido")->setChecked(true);
        for (int i = 0; i < 4; ++i)
            f.Logo_Carga(i, logos[i]);
        EXPECT_FALSE(f.Logos[0]->Picture().Empty());
        // Footers
        for (int i = 0; i < 9; ++i)
            f.Pies[size_t(i)]->Editor()->setPlainText(QStringLiteral("Pie número %1").arg(i));
        Find<QCheckBox>(f, "Ed_MENSPREEXL")->setChecked(true);
        Find<QCheckBox>(f, "Ed_MENSFACEXL")->setChecked(true);
        // Carpetas, Apariencia
        ponTexto(f, "EdFolder_ImgLogos", "Logos");
        ponTexto(f, "EdArticulo_W", "321");
        // A blank size is allowed and is saved as 0, which Conversion_Dwg_H confirms after the
        // save.
        ponTexto(f, "EdDwg_H", "");
        // Clearing the box and ticking it again makes sure that its change is seen, whatever state
        // it opened in. Afterwards the print sizes read 2000 and 600, although no step of the test
        // typed them.
        Find<QCheckBox>(f, "EdPrintBmp")->setChecked(false);
        Find<QCheckBox>(f, "EdPrintBmp")->setChecked(true);
        EXPECT_EQ(Find<QLineEdit>(f, "EdHojaTaller_W")->text(), QStringLiteral("2000"));
        EXPECT_EQ(Find<QLineEdit>(f, "EdUsoInterno_H")->text(), QStringLiteral("600"));
        // Colores
        f.Colores_Grid[0]->SetLineSelected(0);
        f.Colores_Grid[0]->RunOperation(dgeoEdit);
        f.Colores_Grid[3]->SetLineSelected(25);
        f.Colores_Grid[3]->RunOperation(dgeoEdit);
        f.SetModalResult(mrOk);
    });
    // Abrir returns true once the options are saved and false when the user leaves without saving.
    // The reported messages are added to the failure because a refused save explains itself there.
    ASSERT_TRUE(Opciones_Programa::Abrir()) << dialogos.Reporter->messages.join('\n').toStdString();

    // The record.
    EXPECT_EQ(Campo("PTJDTODETA").toInt(), 2);
    EXPECT_EQ(Campo("PTJDTOQUEC").toInt(), 5);
    EXPECT_EQ(Campo("MANOQUE").toInt(), 2);
    EXPECT_EQ(Campo("MANOQSEE").toInt(), 2);
    EXPECT_EQ(Campo("DPTOPTNIV").toInt(), 8);
    EXPECT_EQ(Campo("JUNQUILLOS").toInt(), 5);
    EXPECT_EQ(Campo("CANAL16").toInt(), 3);
    EXPECT_DOUBLE_EQ(Campo("PTJBENUNI1").toDouble(), 25.5);
    EXPECT_DOUBLE_EQ(Campo("PTJBENUNI2").toDouble(), 3);
    EXPECT_DOUBLE_EQ(Campo("DPTPTJMED").toDouble(), 4.25);
    EXPECT_DOUBLE_EQ(Campo("MANOCELA").toDouble(), 21.125);
    EXPECT_EQ(Campo("DPTMEDBAR").toInt(), 6500);
    EXPECT_TRUE(Campo("DPTOPTSEP").toBool());
    EXPECT_TRUE(Campo("MICROVENTI").toBool());
    EXPECT_EQ(Campo("EMPNOMBRE").toString().trimmed(), QStringLiteral("Aluminios Núñez"));
    EXPECT_EQ(Campo("EMPPOBLAC").toString().trimmed(), QStringLiteral("Córdoba"));
    EXPECT_EQ(Campo("EMPLOGOTAM").toInt(), 3);
    EXPECT_TRUE(Campo("MENSPREEXL").toBool());
    // MENSPREINL was not ticked, unlike its neighbours. Finding it false shows that each mark goes
    // to a field of its own and that they are not all written with the same value.
    EXPECT_FALSE(Campo("MENSPREINL").toBool());
    EXPECT_TRUE(Campo("MENSFACEXL").toBool());
    // The order has to match the footer editors, 0 to 8. Every footer was given its own index as
    // text, so two fields stored the wrong way round would show up as, say, number 3 where 4 is
    // expected.
    const char* pies[9] = {"MENSPREEXT", "MENSPREINT", "MENSPREPRT", "MENSPEDEXT", "MENSPEDINT",
                           "MENSPEDPRT", "MENSALBEXT", "MENSALBINT", "MENSFACEXT"};
    for (int i = 0; i < 9; ++i) {
        // The footers are stored as RTF, not as plain text, so both the format and the readable
        // content are checked. The ú of "número" must come back through PlainText, and the trim
        // drops the closing paragraph break.
        const QByteArray rtf = Campo(pies[i]).toString().toLatin1();
        EXPECT_TRUE(Rtf::IsRtf(rtf)) << pies[i];
        EXPECT_EQ(Rtf::PlainText(rtf).trimmed(), QStringLiteral("Pie número %1").arg(i)) << pies[i];
    }
    // Same order as the logo slots. What is stored must equal the chosen file byte for byte,
    // whether PNG, BMP or JPEG: the picture is kept as it came and is not encoded again.
    const char* camposLogo[4] = {"EMPLOGO", "EMPLOGOBN", "EMPLOGO2", "EMPLOGO2BN"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c.data->Configur.FieldByName(camposLogo[i])->AsBytes(), bytesDe(logos[i])) << camposLogo[i];
    TDatos_CondicionesProveedores cond;
    // The supplier conditions travel inside the options record as a blob, so they are decoded from
    // the field here. The glass distances are checked further down through the program's shared
    // list.
    ASSERT_TRUE(cond.LoadFrom_BlobField(c.data->Configur.FieldByName("PROVEEDCON")));
    ASSERT_EQ(cond.Items_Count(), 1);
    EXPECT_EQ(cond.Items_Get(0)->Codigo.trimmed(), QStringLiteral("PERF1"));

    // The program's settings were read again.
    EXPECT_EQ(Global::Configuracion_Programa.DptOptNiv, 8);
    EXPECT_EQ(Global::Configuracion_Programa.EmpNombre.trimmed(), QStringLiteral("Aluminios Núñez"));
    ASSERT_EQ(DatosDistanciasVidrios->Items_Count(), 1);
    EXPECT_EQ(DatosDistanciasVidrios->Items_Get(0)->VidrioInc, 14);
    EXPECT_EQ(DatosDistanciasVidrios->Items_Get(0)->PanelInc, 9);
    const auto& cfg = *Datos_Configuracion::Configuracion;
    EXPECT_TRUE(cfg.Empresa_NifEnPresupYPedido);
    EXPECT_EQ(cfg.Folder_ImgLogos, QStringLiteral("Logos"));
    EXPECT_EQ(cfg.Previsual_Articulo_W, 321);
    EXPECT_EQ(cfg.Conversion_Dwg_H, 0);
    EXPECT_TRUE(cfg.PrintBmp);
    EXPECT_EQ(cfg.PrintBmp_HojaTaller_W, 2000);
    EXPECT_EQ(cfg.PrintBmp_OfertaCliente_H, 600);
    EXPECT_EQ(cfg.Colores_EstructuraPan_Get(1), 0x00123456);
    EXPECT_EQ(cfg.Colores_ImpresoGris_Get(26), 0x00123456);
    TFileIni ini;
    ini.LoadFrom_File(c.Fichero("TALVEX.INI"), false);
    EXPECT_EQ(ini.GetValue_String("Perfiles", "Clave"), QStringLiteral("ABC"));

    // Opened again, the form shows what was saved.
    dialogos.Then([&](TForm& tf) {
        auto& f = static_cast<TOpciones_Programa_Form&>(tf);
        EXPECT_EQ(Find<QComboBox>(f, "Ed_DPTOPTNIV")->currentData().toInt(), 8);
        EXPECT_EQ(Find<QComboBox>(f, "Ed_PTJDTOQUEC")->currentData().toInt(), 5);
        // Numbers are shown in the format of their field, not as they were typed: "25,5" comes
        // back as "25,50" with two decimals, while a labour cost keeps three and stays "21,125".
        EXPECT_EQ(Find<QLineEdit>(f, "Ed_PTJBENUNI1")->text(), QStringLiteral("25,50"));
        EXPECT_EQ(Find<QLineEdit>(f, "Ed_MANOCELA")->text(), QStringLiteral("21,125"));
        EXPECT_EQ(Find<QLineEdit>(f, "Ed_EMPNOMBRE")->text(), QStringLiteral("Aluminios Núñez"));
        EXPECT_EQ(Find<QLineEdit>(f, "EdArticulo_W")->text(), QStringLiteral("321"));
        EXPECT_TRUE(Find<QCheckBox>(f, "EdPrintBmp")->isChecked());
        EXPECT_EQ(f.Pies[8]->Editor()->toPlainText().trimmed(), QStringLiteral("Pie número 8"));
        // A footer's text may be copied out; its bar has no file buttons.
        f.Pies[8]->Editor()->selectAll();
        EXPECT_TRUE(f.Pies[8]->ActionEnabled(rebCopy));
        EXPECT_EQ(f.Pies[8]->Button(rebSave), nullptr);
        EXPECT_EQ(f.Pies[8]->Button(rebSep1), nullptr);
        EXPECT_NE(f.Pies[8]->Button(rebNew), nullptr);
        EXPECT_EQ(f.Distancias_Grid->LinesCount(), 1);
        EXPECT_EQ(f.Proveedores_Grid->LinesCount(), 1);
        EXPECT_FALSE(f.Logos[3]->Picture().Empty());
        f.SetModalResult(mrCancel);
    });
    // Queued after the form's own step, so it answers the question raised by the mrCancel in that
    // step. With a yes the form closes, and Abrir returns false since nothing was saved.
    Responde(true);
    EXPECT_FALSE(Opciones_Programa::Abrir());
}

// TALVEX.INI is a Windows-1252 text: a folder with "ñ" and a key of the file
// that the options do not own keep their letters through a save, and every
// key after them stays a key of its own.
TEST_F(OpcionesPrograma, AccentedFoldersAndForeignKeysKeepTheirLetters)
{
    {
        TFileIni ini;
        ini.SetTextFormat(General::ftf_Ansi8);
        ini.SetValue_String("Otros", "Taller", QStringLiteral("Peña"));
        ini.SaveTo_File(c.Fichero("TALVEX.INI"), false);
    }
    const QString logos = QStringLiteral("C:/Diseño/Logos"), materiales = QStringLiteral("C:/Año 2024/Imágenes");
    dialogos.Then([&](TForm& f) {
        ponTexto(f, "EdFolder_ImgLogos", logos);
        ponTexto(f, "EdFolder_ImgMateriales", materiales);
        f.SetModalResult(mrOk);
    });
    ASSERT_TRUE(Opciones_Programa::Abrir()) << dialogos.Reporter->messages.join('\n').toStdString();

    // A separate object reads the file from disk, so these checks do not depend on what the
    // program holds in memory. The shared Configuracion is then compared as well, to see that both
    // agree.
    Datos_Configuracion::TDatos_Configuracion l;
    l.LoadFrom_IniFile(c.Fichero("TALVEX.INI"));
    EXPECT_EQ(l.Folder_ImgLogos, logos);
    EXPECT_EQ(l.Folder_ImgMateriales, materiales);
    EXPECT_EQ(Datos_Configuracion::Configuracion->Folder_ImgLogos, logos);
    TFileIni ini;
    // The format is set before loading, as it was before the file was first written, so that the
    // single byte of "ñ" is read back as that letter.
    ini.SetTextFormat(General::ftf_Ansi8);
    ini.LoadFrom_File(c.Fichero("TALVEX.INI"), false);
    QString taller;
    // This overload returns whether the key was found and gives the text apart, so a key lost from
    // the file is told from one that is merely empty.
    EXPECT_TRUE(ini.GetValue_String("Otros", "Taller", taller));
    EXPECT_EQ(taller, QStringLiteral("Peña"));
    // Looks at the raw bytes: in Windows-1252 "ñ" is the one byte F1, where UTF-8 would have
    // written C3 B1. The escape ends before the "o" because that letter is not a hexadecimal
    // digit.
    EXPECT_TRUE(bytesDe(c.Fichero("TALVEX.INI")).contains("Dise\xF1o"));
}

TEST_F(OpcionesPrograma, ExitLeavesEveryFileAsItWas)
{
    const QMap<QString, QByteArray> antes = Ficheros();
    QTemporaryDir imagenes;
    const QString logo = escribeImagen(imagenes.path(), "a.png", "PNG", Qt::red);
    bool seguiaAbierto = false;
    dialogos.Then([&](TForm& tf) {
        auto& f = static_cast<TOpciones_Programa_Form&>(tf);
        ponCombo(f, "MANODETA", 2);
        ponTexto(f, "Ed_EMPNOMBRE", "Otro nombre");
        f.Pies[0]->Editor()->setPlainText("Texto nuevo");
        f.Logo_Carga(0, logo);
        ponTexto(f, "EdArticulo_W", "55");
        // Changes are also pushed past the boxes: the settings are applied and a row goes straight
        // into the form's distance list. On leaving without saving these must be lost too, like
        // the typed text and the logo.
        f.Configuracion_Aplica();
        f.Distancias().Items_Add("Nueva", "", 3, 3);
        // "No" keeps the form open with what was typed.
        Responde(false);
        // The question is asked inside SetModalResult. After a "No" the result is back to mrNone
        // when the call returns, and that is how the tests recognise a form that stays open. The
        // second attempt, answered yes, does close it.
        f.SetModalResult(mrCancel);
        seguiaAbierto = f.ModalResult() == mrNone;
        EXPECT_EQ(Find<QLineEdit>(f, "Ed_EMPNOMBRE")->text(), QStringLiteral("Otro nombre"));
        Responde(true);
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Opciones_Programa::Abrir());
    EXPECT_TRUE(seguiaAbierto);
    // The tables are closed before the second snapshot so that the comparison is made on what they
    // leave on disk. The key lists catch a file created or removed, and the loop a change of
    // content.
    c.data->Configur.Cierra();
    c.data->CierraTodas();
    const QMap<QString, QByteArray> despues = Ficheros();
    EXPECT_EQ(despues.keys(), antes.keys());
    for (auto it = antes.cbegin(); it != antes.cend(); ++it)
        EXPECT_TRUE(despues.value(it.key()) == it.value()) << it.key().toStdString();
}

TEST_F(OpcionesPrograma, AFailedSaveWritesNothing)
{
    // TALVEX.INI cannot be replaced: the record must not be stored either.
    QFile::remove(c.Fichero("TALVEX.INI"));
    // A folder bearing the name of the INI file makes its replacement fail whatever the user's
    // rights. The real file has to be removed first, or mkdir could not create the folder.
    ASSERT_TRUE(QDir(c.dir.path()).mkdir("TALVEX.INI"));
    const QByteArray dbf = bytesDe(c.Fichero("CONFIGUR.DBF"));
    bool seguiaAbierto = false;
    dialogos.Then([&](TForm& tf) {
        auto& f = static_cast<TOpciones_Programa_Form&>(tf);
        ponTexto(f, "Ed_EMPNOMBRE", "No se guarda");
        f.SetModalResult(mrOk);
        seguiaAbierto = f.ModalResult() == mrNone;
        Responde(true);
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Opciones_Programa::Abrir());
    EXPECT_TRUE(seguiaAbierto);
    // Told once, naming the file and the system's reason.
    ASSERT_EQ(dialogos.Reporter->messages.size(), 1) << dialogos.Reporter->messages.join('\n').toStdString();
    const QString mensaje = dialogos.Reporter->messages[0];
    const QString inicio = QStringLiteral("No se han podido guardar las opciones del programa: ") +
                           c.Fichero("TALVEX.INI") + QStringLiteral(" (");
    // The text must be the prefix with the path, an opening bracket, a reason and a closing
    // bracket. An empty reason would give exactly inicio.size() + 1 characters, so the length has
    // to be greater than that.
    EXPECT_TRUE(mensaje.startsWith(inicio) && mensaje.endsWith(u')') && mensaje.size() > inicio.size() + 1)
        << mensaje.toStdString();
    // The record is checked twice: here through the program's table, and below, once the tables
    // are closed, as the bytes of the DBF against the copy taken before the form opened.
    EXPECT_NE(Campo("EMPNOMBRE").toString().trimmed(), QStringLiteral("No se guarda"));
    c.data->CierraTodas();
    EXPECT_EQ(bytesDe(c.Fichero("CONFIGUR.DBF")), dbf);
}

TEST_F(OpcionesPrograma, AnOperatorBringsItsLabourCostsAndUnknownCodesAreRefused)
{
    // The operator has labour costs of 18.5 and 9.25. The test later types just the code OP1 and
    // leaves the cost boxes alone, so finding those two figures in the record shows that they came
    // from the operator.
    GeneralApollo::TApolloTable2& op = c.data->Operario;
    op.Append();
    op.FieldByName("CODIGO")->SetAsString("OP1");
    op.FieldByName("NOMBRE")->SetAsString("Juan");
    op.FieldByName("MANOCELA")->SetAsFloat(18.5);
    op.FieldByName("MANOCOTR")->SetAsFloat(9.25);
    op.Post();
    bool rechazado = false;
    dialogos.Then([&](TForm& tf) {
        ponTexto(tf, "Ed_FORMAPAGO", "ZZZ");   // no such payment term and no chooser
        tf.SetModalResult(mrOk);
        // The window need not be the active one (other windows of a test run).
        rechazado = tf.ModalResult() == mrNone && tf.focusWidget() == Find<QLineEdit>(tf, "Ed_FORMAPAGO");
        // A blank payment term is accepted, unlike an unknown one, so the second attempt can save.
        // The refusal left the form open with its contents, and the same step carries on from
        // there.
        ponTexto(tf, "Ed_FORMAPAGO", "");
        ponTexto(tf, "Ed_MANOCOPE", "OP1");
        tf.SetModalResult(mrOk);
    });
    ASSERT_TRUE(Opciones_Programa::Abrir()) << dialogos.Reporter->messages.join('\n').toStdString();
    EXPECT_TRUE(rechazado);
    EXPECT_EQ(Campo("MANOCOPE").toString().trimmed(), QStringLiteral("OP1"));
    EXPECT_DOUBLE_EQ(Campo("MANOCELA").toDouble(), 18.5);
    EXPECT_DOUBLE_EQ(Campo("MANOCOTR").toDouble(), 9.25);
    EXPECT_TRUE(Campo("FORMAPAGO").toString().trimmed().isEmpty());
}

// A character the record cannot keep is refused in its box, named as the
// user knows it; a code typed in small letters is the stored one.
TEST_F(OpcionesPrograma, ABoxIsNamedByItsLabelAndACodeInSmallLettersIsFound)
{
    GeneralApollo::TApolloTable2& fp = c.data->Formaspa;
    fp.Append();
    fp.FieldByName("CODIGO")->SetAsString("G21");
    fp.FieldByName("NOMBRE")->SetAsString("Giro a 21 días");
    fp.Post();
    // Refreshed after the post so that FormaspaAUX also has the new code before the options form
    // looks it up.
    c.data->FormaspaAUX.Refresh();
    bool rechazado = false;
    dialogos.Then([&](TForm& tf) {
        // Ł does not exist in Windows-1252. Of the characters in the word that cannot be kept, the
        // message names the first, and it calls the box "Nombre", as on the page, instead of
        // EMPNOMBRE.
        ponTexto(tf, "Ed_EMPNOMBRE", QString::fromUtf8("Łódź"));
        tf.SetModalResult(mrOk);
        rechazado = tf.ModalResult() == mrNone && tf.focusWidget() == Find<QLineEdit>(tf, "Ed_EMPNOMBRE");
        ponTexto(tf, "Ed_EMPNOMBRE", QStringLiteral("Lodz"));
        ponTexto(tf, "Ed_FORMAPAGO", QStringLiteral("g21"));
        tf.SetModalResult(mrOk);
    });
    ASSERT_TRUE(Opciones_Programa::Abrir()) << dialogos.Reporter->messages.join('\n').toStdString();
    EXPECT_TRUE(rechazado);
    // A single message for the whole session: the refused name gives one, and "g21" is matched
    // with G21 without adding another.
    ASSERT_EQ(dialogos.Reporter->messages.size(), 1) << dialogos.Reporter->messages.join('\n').toStdString();
    EXPECT_EQ(dialogos.Reporter->messages[0], QString::fromUtf8("«Nombre» no admite el carácter \"Ł\"."));
    EXPECT_EQ(Campo("EMPNOMBRE").toString().trimmed(), QStringLiteral("Lodz"));
    EXPECT_EQ(Campo("FORMAPAGO").toString().trimmed(), QStringLiteral("G21"));
}

TEST_F(OpcionesPrograma, DistanceRowsAreAddedDeletedAndNeverDuplicated)
{
    bool duplicadoAbierto = false;
    dialogos.Then([&](TForm& tf) {
        auto& f = static_cast<TOpciones_Programa_Form&>(tf);
        // Queues one run of the row editor. The arguments are captured by value because fila
        // returns long before the editor opens; the copied pointers stay valid since they point to
        // string literals.
        const auto fila = [&](const char* desc, const char* filtro, const char* vid) {
            dialogos.Then([=](TForm& d) {
                Find<QLineEdit>(d, "EdDescripcion")->setText(desc);
                Find<QPlainTextEdit>(d, "EdPerfiles")->setPlainText(filtro);
                Find<QLineEdit>(d, "EdVidrios")->setText(vid);
                d.SetModalResult(mrOk);
            });
        };
        fila("Marcos", "", "10");
        fila("Hojas", "H1-H9", "12");
        // The same description and filter again: refused without a message.
        dialogos.Then([&](TForm& d) {
            Find<QLineEdit>(d, "EdDescripcion")->setText("Hojas");
            Find<QPlainTextEdit>(d, "EdPerfiles")->setPlainText("H1-H9");
            d.SetModalResult(mrOk);
            duplicadoAbierto = d.ModalResult() == mrNone;
            d.SetModalResult(mrCancel);
        });
        // One add serves all three queued editors, because the editor opens again after each
        // accepted row. "Marcos" and "Hojas" go in, the repeat is refused and then cancelled, and
        // that cancel ends the add with two rows.
        f.Grid_Operacion(f.Distancias_Grid, dgeoAdd, -1);
        ASSERT_EQ(f.Distancias_Grid->LinesCount(), 2);
        EXPECT_EQ(f.Distancias_Grid->CellText(0, 0), QStringLiteral("Hojas"));   // kept in order
        EXPECT_EQ(f.Distancias_Grid->LineSelected(), 0);   // the last row added
        // Edit changes the increments only.
        dialogos.Then([](TForm& d) {
            EXPECT_TRUE(Find<QLineEdit>(d, "EdDescripcion")->isReadOnly());
            Find<QLineEdit>(d, "EdVidrios")->setText("15");
            d.SetModalResult(mrOk);
        });
        f.Grid_Operacion(f.Distancias_Grid, dgeoEdit, 0);
        EXPECT_EQ(f.Distancias_Grid->CellText(0, 1), QStringLiteral("15"));
        Responde(false);
        // Row 1 is "Marcos". A "No" to the question keeps both rows and a "Yes" leaves "Hojas"
        // alone, which is the row found in the shared list after the save.
        f.Grid_Operacion(f.Distancias_Grid, dgeoDelete, 1);
        EXPECT_EQ(f.Distancias_Grid->LinesCount(), 2);
        Responde(true);
        f.Grid_Operacion(f.Distancias_Grid, dgeoDelete, 1);
        EXPECT_EQ(f.Distancias_Grid->LinesCount(), 1);
        f.SetModalResult(mrOk);
    });
    ASSERT_TRUE(Opciones_Programa::Abrir()) << dialogos.Reporter->messages.join('\n').toStdString();
    EXPECT_TRUE(duplicadoAbierto);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty());
    ASSERT_EQ(DatosDistanciasVidrios->Items_Count(), 1);
    EXPECT_EQ(DatosDistanciasVidrios->Items_Get(0)->Descripcion, QStringLiteral("Hojas"));
    EXPECT_EQ(DatosDistanciasVidrios->Items_Get(0)->VidrioInc, 15);
}

TEST_F(OpcionesPrograma, AfterChangingTheDiscountDetailAnUnknownCodeStillOpensTheChooser)
{
    GeneralApollo::TApolloTable2& fp = c.data->Formaspa;
    fp.Append();
    fp.FieldByName("CODIGO")->SetAsString("CON");
    fp.FieldByName("NOMBRE")->SetAsString("Contado");
    fp.Post();
    int abierto = 0;
    Global::SetAbrirFichero(Global::fm_FormasPago, [&](General::TTableEditMode) {
        ++abierto;
        // The hook stands in for the payment terms window and leaves the table on the chosen row.
        // On true the form takes the code of that row, so "ZZ" turns into "CON" and the same save
        // goes on to the end.
        c.data->Formaspa.First();
        return true;
    });
    dialogos.Then([&](TForm& tf) {
        ponCombo(tf, "PTJDTODETA", 2);
        ponTexto(tf, "Ed_FORMAPAGO", "ZZ");
        tf.SetModalResult(mrOk);
    });
    const bool guardado = Opciones_Programa::Abrir();
    // Removed before the ASSERT, which may leave the test at once. The hook captures abierto by
    // reference and TearDown does not clear this one, so it must not outlive the body.
    Global::SetAbrirFichero(Global::fm_FormasPago, {});
    ASSERT_TRUE(guardado) << dialogos.Reporter->messages.join('\n').toStdString();
    EXPECT_EQ(abierto, 1);
    EXPECT_EQ(Campo("FORMAPAGO").toString().trimmed(), QStringLiteral("CON"));
    EXPECT_EQ(Campo("PTJDTODETA").toInt(), 2);
}

TEST_F(OpcionesPrograma, RefusedValuesKeepTheFormOpen)
{
    const struct {
        const char* Control;
        const char* Texto;
    } casos[] = {{"Ed_PTJBENUNI1", "1000"}, {"Ed_DPTMEDBAR", "99999"}, {"Ed_MANOCOTR", "x"}, {"EdArticulo_W", "-3"}};
    // The form is opened afresh for each case, so a value refused in one cannot influence the
    // next. The four cases are a percentage over 999,99, a measure over 9999, a text that is no
    // number and a negative size.
    for (const auto& caso : casos) {
        bool seguiaAbierto = false;
        dialogos.Then([&](TForm& tf) {
            ponTexto(tf, QLatin1String(caso.Control), QLatin1String(caso.Texto));
            tf.SetModalResult(mrOk);
            seguiaAbierto = tf.ModalResult() == mrNone;
            // The refusal must take the user to the box at fault. The boxes are on different
            // pages, and a control on a tab that is not showing cannot have the focus, so the form
            // has to turn to the right page first.
            EXPECT_TRUE(tf.findChild<QWidget*>(QLatin1String(caso.Control))->hasFocus()) << caso.Control;
            Responde(true);
            tf.SetModalResult(mrCancel);
        });
        EXPECT_FALSE(Opciones_Programa::Abrir());
        EXPECT_TRUE(seguiaAbierto) << caso.Control;
    }
}

TEST_F(OpcionesPrograma, LogosAreCheckedBeforeTheyAreTaken)
{
    QTemporaryDir d;
    const QString texto = QDir(d.path()).filePath("a.png");
    {
        // Plain text in a file named .png: the content decides whether it is an image, not the
        // extension.
        QFile f(texto);
        f.open(QIODevice::WriteOnly);
        f.write("esto no es una imagen");
    }
    const QString gif = escribeImagen(d.path(), "b.gif", "GIF", Qt::red);
    const QString grande = QDir(d.path()).filePath("c.bmp");
    {
        QFile f(grande);
        f.open(QIODevice::WriteOnly);
        f.write("BM");
        // The file begins with the letters of a BMP and is then stretched to one byte over
        // kLogoBytesMaximo, the smallest size beyond the limit.
        f.resize(kLogoBytesMaximo + 1);
    }
    dialogos.Then([&](TForm& tf) {
        auto& f = static_cast<TOpciones_Programa_Form&>(tf);
        for (const QString& fichero : {texto, grande, QDir(d.path()).filePath("no-existe.png")})
            EXPECT_THROW(f.Logo_Carga(0, fichero), EMessageAbort) << fichero.toStdString();
        // Qt may have no writer for GIF, and then no file was created. The check is made when
        // there is one, so that a missing file, already tried above, does not pass for a refused
        // format.
        if (QFile::exists(gif)) {
            EXPECT_THROW(f.Logo_Carga(0, gif), EMessageAbort);
        }
        // The refused files must leave slot 0 as it was, empty. Slot 1 then takes a real JPEG and
        // is emptied again, which shows that a slot can be filled and cleared apart from the
        // others.
        EXPECT_TRUE(f.Logos[0]->Picture().Empty());
        f.Logo_Carga(1, escribeImagen(d.path(), "d.jpg", "JPEG", Qt::blue));
        EXPECT_FALSE(f.Logos[1]->Picture().Empty());
        f.Logo_Borra(1);
        EXPECT_TRUE(f.Logos[1]->Picture().Empty());
        Responde(true);
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Opciones_Programa::Abrir());
}

TEST_F(OpcionesPrograma, PagesFollowThePermissions)
{
    // 197 and 202 only: the colours page alone.
    QString permisos(256, QLatin1Char('N'));
    permisos[197] = permisos[202] = QLatin1Char('S');
    Global::Sesion_Inicia(QStringLiteral("ANA"), QStringLiteral("Ana"), permisos);
    dialogos.Then([this](TForm& tf) {
        auto& f = static_cast<TOpciones_Programa_Form&>(tf);
        EXPECT_EQ(f.Paginas->count(), 1);
        EXPECT_EQ(f.Paginas->widget(0)->objectName(), QStringLiteral("PaginaColores"));
        Responde(true);
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Opciones_Programa::Abrir());
    EXPECT_EQ(dialogos.Runner->Runs, 2);   // the form and the question
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join("\n").toStdString();

    // 197 alone: nothing opens, silently; without 197 the message.
    permisos[202] = QLatin1Char('N');
    Global::Sesion_Inicia(QStringLiteral("ANA"), QStringLiteral("Ana"), permisos);
    // Permission 197 lets the user into the options, but with no page permitted there is nothing
    // to show, so Abrir returns false with no window and no message.
    EXPECT_FALSE(Opciones_Programa::Abrir());
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty());
    permisos[197] = QLatin1Char('N');
    // Granting 198 does not make up for the missing 197: the operation is refused with the
    // message. The run count, still 2, shows that neither of these last two calls opened a window.
    permisos[198] = QLatin1Char('S');
    Global::Sesion_Inicia(QStringLiteral("ANA"), QStringLiteral("Ana"), permisos);
    EXPECT_FALSE(Opciones_Programa::Abrir());
    EXPECT_EQ(dialogos.Reporter->messages, QStringList{QStringLiteral("No tiene permiso para la operación.")});
    EXPECT_EQ(dialogos.Runner->Runs, 2);
}

// The buttons of the other modules' dialogs: off until their hook is
// installed (a click, a key or a grid operation then does nothing at all),
// and with a hook each one calls it with its mode.
TEST_F(OpcionesPrograma, ButtonsOfMissingDialogsAreOffAndCallTheirHookOnceInstalled)
{
    const struct {
        const char* Boton;
        int Modo;   // the supplier condition's mode; -1 the profit breakdown
    } botones[] = {{"Proveedores_Grid_ADD", 2}, {"Proveedores_Grid_EDIT", 1}, {"Proveedores_Grid_SHOW", 0},
                   {"ButtonDesglose", -1}};
    std::vector<int> llamadas;
    // The pass without hooks has to come first, on the state left by SetUp, because the second
    // pass installs them and nothing removes them until TearDown.
    for (const bool conGanchos : {false, true}) {
        SCOPED_TRACE(conGanchos ? "with the hooks" : "without the hooks");
        llamadas.clear();
        if (conGanchos) {
            Opciones_Programa::SetAbrirCondicion([&](TDatos_CondicionesProveedores& l, int modo, int& item) {
                // The mode is recorded before deciding, so refused calls are counted too. An add
                // succeeds only on an empty list, which makes its automatic repeat end at once;
                // edit and show always return false and change nothing.
                llamadas.push_back(modo);
                if (modo != 2 || l.Items_Count() > 0)
                    return false;
                item = l.Items_Add(Datos::dcptPerfilDescuento, "PROV", "PERF1", "S1", "", 12.5, 3);
                return true;
            });
            Opciones_Programa::SetAbrirBeneficios([&](TValores&, const QString& campo) {
                // Opened from its button, the profit breakdown gets no field name. A name is
                // passed when a save finds a percentage out of range and the dialog has to open on
                // it.
                EXPECT_TRUE(campo.isEmpty());
                llamadas.push_back(-1);
                return false;
            });
        }
        dialogos.Then([&](TForm& tf) {
            auto& f = static_cast<TOpciones_Programa_Form&>(tf);
            ponCombo(f, "PTJBENQUE", int(Datos::dpbqVarios));   // shows "Desglose"
            for (const auto& b : botones) {
                TMyButton* boton = Find<TMyButton>(f, b.Boton);
                EXPECT_EQ(boton->isEnabled(), conGanchos) << b.Boton;
                // Turns to the page that holds the button, so that it is clicked where a user
                // could reach it. The supplier buttons and the breakdown button need not share a
                // page.
                for (int i = 0; i < f.Paginas->count(); ++i)
                    if (f.Paginas->widget(i)->isAncestorOf(boton))
                        f.Paginas->setCurrentIndex(i);
                // Edit and show work on a selected row. By the time they are clicked with the
                // hooks installed, the add button has already put one in the list.
                f.Proveedores_Grid->SetLineSelected(0);
                boton->Click();
            }
            // The keyboard's way: the grid's own operations.
            f.Proveedores_Grid->RunOperation(dgeoAdd);
            Responde(true);
            f.SetModalResult(mrCancel);
        });
        EXPECT_FALSE(Opciones_Programa::Abrir());
        // With the hooks the add button gives 2 twice, the accepted call and its refused repeat;
        // edit gives 1, show 0 and the breakdown -1. The last 2 is the grid's own add, refused at
        // once because the list already has a row.
        if (conGanchos)
            EXPECT_EQ(llamadas, (std::vector<int>{2, 2, 1, 0, -1, 2}));
        else
            EXPECT_TRUE(llamadas.empty());
        EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join("\n").toStdString();
    }
}

// After the options are saved, new structures take the structure defaults
// just stored.
TEST_F(OpcionesPrograma, ASaveGivesNewStructuresTheNewDefaults)
{
    // The structure defaults are shared by the whole program. They are kept here and put back at
    // the end so that structures built by later tests do not take this test's values.
    const TEstructuraValoresDefecto antes = ValoresDefectoEstructura;
    dialogos.Then([&](TForm& tf) {
        auto& f = static_cast<TOpciones_Programa_Form&>(tf);
        ponCombo(f, "JUNQUILLOS", int(Datos::dejRectoClipar45));
        ponCombo(f, "SELLADO", int(Datos::desSilicona));
        ponCombo(f, "ANGUJUNTAC", int(Datos::dejcSinAngulo));
        ponCombo(f, "PUERTACERR", int(Datos::dece_SinCerradura));
        ponCombo(f, "CANAL16", int(Datos::dec16_NoIncluir));
        ponCombo(f, "CALIDAD", int(Datos::deca_Alta));
        Find<QCheckBox>(f, "Ed_MICROVENTI")->setChecked(true);
        f.SetModalResult(mrOk);
    });
    ASSERT_TRUE(Opciones_Programa::Abrir()) << dialogos.Reporter->messages.join('\n').toStdString();
    // Built after the save and with no arguments, so whatever it holds comes from the defaults in
    // force at this moment.
    const TEstructura e;
    EXPECT_EQ(e.Junquillos(), Datos::dejRectoClipar45);
    EXPECT_EQ(e.Sellado(), Datos::desSilicona);
    EXPECT_EQ(e.JuntaCentral(), Datos::dejcSinAngulo);
    EXPECT_EQ(e.TipoCierre(), Datos::dece_SinCerradura);
    EXPECT_EQ(e.Canal16(), Datos::dec16_NoIncluir);
    EXPECT_EQ(e.Calidad(), Datos::deca_Alta);
    EXPECT_TRUE(e.Microventilacion());
    ValoresDefectoEstructura = antes;
}

} // namespace

// A stored category percentage out of range refuses the save: with the
// profit dialog installed it opens on that field and a corrected value is
// then saved; without it a message says which field.
TEST_F(OpcionesPrograma, AnOutOfRangeCategoryPercentageOpensItsDialogOnTheField)
{
    // The value is written straight into the table, since the form would not accept it. PTJBENQUE
    // is set to the broken-down mode as well, because category percentages are checked in that
    // mode alone and -5 would otherwise go unnoticed.
    c.data->Configur.First();
    c.data->Configur.Edit();
    c.data->Configur.FieldByName(QStringLiteral("PTJBENQUE"))->SetAsInteger(int(Datos::dpbqVarios));
    c.data->Configur.FieldByName(QStringLiteral("PTJBENOFE2"))->SetAsFloat(-5);
    c.data->Configur.Post();

    // Without the dialog: the message, and the form stays open.
    bool seguiaAbierto = false;
    dialogos.Then([&](TForm& tf) {
        tf.SetModalResult(mrOk);
        seguiaAbierto = tf.ModalResult() == mrNone;
        Responde(true);
        tf.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Opciones_Programa::Abrir());
    EXPECT_TRUE(seguiaAbierto);
    ASSERT_EQ(dialogos.Reporter->messages.size(), 1);
    EXPECT_TRUE(dialogos.Reporter->messages[0].endsWith(QStringLiteral("PTJBENOFE2")))
        << dialogos.Reporter->messages[0].toStdString();
    // Emptied so that the check at the end speaks for the second half alone, where the dialog
    // takes the place of the message.
    dialogos.Reporter->messages.clear();

    // With it: opened on the field, the first save refused, the second saved.
    QStringList campos;
    // The hook receives the form's values and the name of the field, puts 15 in it and returns
    // true. The save that opened it is refused all the same, and it takes a second OK to store the
    // corrected value.
    Opciones_Programa::SetAbrirBeneficios([&](TValores& v, const QString& campo) {
        campos << campo;
        v.insert(campo, 15.0);
        return true;
    });
    std::vector<bool> abiertos;
    dialogos.Then([&](TForm& tf) {
        tf.SetModalResult(mrOk);
        abiertos.push_back(tf.ModalResult() == mrNone);
        tf.SetModalResult(mrOk);
        abiertos.push_back(tf.ModalResult() == mrNone);
    });
    EXPECT_TRUE(Opciones_Programa::Abrir());
    EXPECT_EQ(campos, QStringList{QStringLiteral("PTJBENOFE2")});
    // First OK: the form is still open. Second OK: closed and saved. The dialog was called once,
    // so the corrected 15 passed the check the second time.
    EXPECT_EQ(abiertos, (std::vector<bool>{true, false}));
    EXPECT_DOUBLE_EQ(Campo("PTJBENOFE2").toDouble(), 15.0);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join("\n").toStdString();
}

// The options' single record held by another workstation: the retry box names
// the options (not the file), and giving up opens nothing and writes nothing.
TEST_F(OpcionesPrograma, ARecordHeldElsewhereAsksByTheOptionsNameAndCancelOpensNothing)
{
    // Takes the place of the retry box: it keeps the text shown and answers at once that the user
    // gives up, so the test does not wait for the lock to be released.
    class Reintentos : public UiHooks::RetryAsker {
    public:
        void Retry(const QString&, const QString& m, int) override { Textos << m; }
        bool RetryCancel(const QString&, const QString& m, int) override
        {
            Textos << m;
            return false;
        }
        QStringList Textos;
    };
    TData otro(c.dir.path());
    otro.Configur.Abre();
    otro.Configur.First();
    // A second set of tables on the same folder plays the other workstation. Its Edit holds the
    // record until the Cancel further down, so the program finds it locked when Abrir tries to
    // edit it.
    otro.Configur.Edit();
    const QByteArray dbf = bytesDe(c.Fichero("CONFIGUR.DBF"));
    auto reintentos = std::make_shared<Reintentos>();
    const auto anterior = UiHooks::SetRetryAsker(reintentos);
    EXPECT_FALSE(Opciones_Programa::Abrir());
    // The previous asker is put back before the checks, so it is restored whatever they find.
    UiHooks::SetRetryAsker(anterior);
    EXPECT_EQ(dialogos.Runner->Runs, 0);
    EXPECT_EQ(reintentos->Textos, QStringList{QStringLiteral("Registro bloqueado en \"Opciones del programa\"")});
    // The failed attempt must leave the table browsing, with no edit half begun that a later step
    // could post by accident.
    EXPECT_EQ(c.data->Configur.State(), db::dsBrowse);
    otro.Configur.Cancel();
    otro.CierraTodas();
    c.data->CierraTodas();
    EXPECT_EQ(bytesDe(c.Fichero("CONFIGUR.DBF")), dbf);
}
