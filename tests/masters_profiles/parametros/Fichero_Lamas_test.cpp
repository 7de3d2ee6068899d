// The slat sets as a user meets them on the demo folder: shown, never
// written.  The demo's LAMAS40 (Demo_Catalogo.cpp): slats every 40 mm, 10 of
// compensator at least, no limits of the opening; slat profile LM40 ("Lama
// fija 40", finish and cut left at their first values "..." and "0º", −4 of
// difference) and side support LM40-S ("Soporte de lamas 40"), the three
// other profiles blank; one accessory TAPA-L ("Tapa de lama") on the slats,
// two of them, whatever the height.
#include "../MastersProfilesTestSupport.h"
#include "catalogue/parametros/Datos_Lamas.h"
#include "catalogue/Inicio_Catalogo.h"
#include "controls/drawing/General_Pictures.h"
#include "controls/drawing/ImageExt.h"
#include "controls/grids/MyDbGrid.h"
#include "demo/Demo_Codigos.h"
#include "masters_common/Maestro.h"
#include "masters_profiles/MastersProfiles.h"
#include "masters_profiles/parametros/Fichero_Lamas.h"

#include <QImage>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace talvex;
using namespace masterstest;

namespace {

// Works like the shutters' fixture, with the models loaded in the constructor body and unloaded
// before the members go, and adds a way to put a picture into the demo set. The tests that compare
// a dump of the table take it after any such change, so that only what the forms do could make a
// difference.
struct Lamas : ::testing::Test {
    Carpeta c;
    test::DialogScope d;
    Lamas()
    {
        MastersProfiles::Instala();
        Global::CargarModelosCatalogo();
    }
    ~Lamas() override { Global::DescargarModelosCatalogo(); }
    TData& data() { return *c.data; }
    static QString Texto(TForm& f, const char* n) { return test::Find<QLineEdit>(f, n)->text(); }
    static bool Visible(TForm& f, const char* n) { return test::Find<QWidget>(f, n)->isVisibleTo(&f); }
    static void Pulsa(TForm& f, const char* boton)
    {
        QTest::mouseClick(test::Find<QWidget>(f, boton), Qt::LeftButton);
        QApplication::processEvents();
    }
    // A picture written into LAMAS40's IMG (or bytes that only look like one).
    void PonImagen(const QByteArray& bytes = QByteArray())
    {
        // ASSERT_TRUE needs a function returning void, and on failure it leaves this helper before
        // the table is touched.
        ASSERT_TRUE(Busca(data().Lamas, Demo::kLamas, 13));
        data().Lamas.Edit();
        // An empty argument means the drawn picture, a green one of 40 by 20, so this helper
        // cannot be used to blank the field. Other bytes go in raw, without passing through an
        // image, which is how a damaged picture gets stored.
        if (bytes.isEmpty()) {
            QImage i(40, 20, QImage::Format_RGB32);
            i.fill(Qt::darkGreen);
            General::Bitmap_SaveField(&i, data().Lamas.FieldByName(QStringLiteral("IMG")));
        } else {
            data().Lamas.FieldByName(QStringLiteral("IMG"))->SetAsBytes(bytes);
        }
        // Edit and Post enclose both ways of filling the field, so the forms opened later read the
        // stored record.
        data().Lamas.Post();
    }
};

} // namespace

TEST_F(Lamas, LAMAS40ShowsItsValuesProfilesAndAccessory)
{
    // Must come before the dump below: the picture is the test's own change and would otherwise
    // count as a write by the forms.
    PonImagen();
    const QStringList antes = Volcado(data().Lamas);
    QString caption, titulo, pagina;
    QStringList valores, nombres, accesorios, habilitados;
    // Flags expected true start false and the other way round, so a script that is skipped cannot
    // pass for a good reading.
    bool imagenBrowse = false, imagenFicha = false, sinCompensador = false, conLama = false, soloLectura = false,
         abierta = true, botonesImagen = true;
    QString tituloAcc, posicion, cantidad, factor, nombreAcc, estadoBusqueda, hintMostrar;
    bool accSoloLectura = false;
    int resultadoEsc = mrNone;
    d.Then([&](TForm& f) {
        caption = f.windowTitle();
        for (const char* b : {"Button_Add", "Button_Edit", "Button_Delete", "Button_UserF3", "Button_UserF4"})
            EXPECT_FALSE(test::Find<QToolButton>(f, b)->isEnabled()) << b;
        imagenBrowse = !test::Find<TMyImage>(f, "Imagen")->Picture().Empty();
        Captura(f, "Lamas");
        // Opens the set's form and runs the second script to its end; Esc then closes this list.
        Pulsa(f, "Button_Show");
        QTest::keyClick(test::Find<TMyDbGrid>(f, "Grid"), Qt::Key_Escape);
    });
    d.Then([&](TForm& f) {
        titulo = f.windowTitle();
        pagina = test::Find<QTabWidget>(f, "Paginas")->tabText(0);
        // The eight texts read here come first in the expected list and the two combos last. The
        // limits of the opening are 0 in the set and show empty, as does the code of the blank
        // compensator.
        for (const char* n : {"EdLamasDistancia", "EdLamasDistanciaInicial", "EdHuecoMinimo", "EdHuecoMaximo",
                              "EdPerfil_Lama_Codigo", "EdPerfil_Lama_MedidaDif", "EdPerfil_SoporteLamas_Codigo",
                              "EdPerfil_CompensadorSup_Codigo"})
            valores << Texto(f, n);
        valores << test::Find<TMyComboBox>(f, "EdPerfil_Lama_Acabado")->currentText()
                << test::Find<TMyComboBox>(f, "EdPerfil_Lama_Cortes")->currentText();
        nombres << test::Find<QLabel>(f, "PanPerfil_Lama_Codigo")->text()
                << test::Find<QLabel>(f, "PanPerfil_SoporteLamas_Codigo")->text();
        // A blank profile row shows only its code: no name, no combos, no difference.
        sinCompensador = !Visible(f, "PanPerfil_CompensadorSup_Codigo") && !Visible(f, "EdPerfil_CompensadorSup_Acabado") &&
                         !Visible(f, "EdPerfil_CompensadorSup_Cortes") && !Visible(f, "EdPerfil_CompensadorSup_MedidaDif") &&
                         Visible(f, "EdPerfil_CompensadorSup_Codigo");
        conLama = Visible(f, "PanPerfil_Lama_Codigo") && Visible(f, "EdPerfil_Lama_Acabado");
        // EdAbierta is asked through its own DbReadOnly as well as being swept with the page's
        // other widgets.
        soloLectura = SoloLectura(test::Find<QWidget>(f, "PaginaParametros")->findChildren<QWidget*>()) &&
                      test::Find<TMyDBCheckBox>(f, "EdAbierta")->DbReadOnly();
        abierta = test::Find<TMyDBCheckBox>(f, "EdAbierta")->Checked();
        // Joined with "or", so one enabled picture button is enough to fail the check.
        botonesImagen = test::Find<QWidget>(f, "Imagen_Button_Add")->isEnabled() ||
                        test::Find<QWidget>(f, "Imagen_Button_Delete")->isEnabled();
        imagenFicha = !test::Find<TMyImage>(f, "EdImagen")->Picture().Empty();
        // Collects the names of the enabled buttons instead of a flag, so a failure tells which
        // one is wrong; only the grid's Show may be left.
        for (const char* b : {"Grid_Button_Add", "Grid_Button_Delete", "Grid_Button_Edit", "Grid_Button_Show",
                              "Button_Save"})
            if (test::Find<QWidget>(f, b)->isEnabled())
                habilitados << QLatin1String(b);
        TMyDrawGrid* g = test::Find<TMyDrawGrid>(f, "GridAccesorios");
        accesorios = Celdas(g);
        Captura(f, "Lamas_Edit");
        g->setFocus();
        g->SetLineSelected(0);
        // Space does what the Show button does for the selected line, as that button's hint says.
        // The third script runs inside this key press, so the search below starts with the
        // accessory form already closed.
        QTest::keyClick(g, Qt::Key_Space);
        // Typing searches the codes (the state label shows it); Esc in the
        // grid closes the form as its Exit does.
        QTest::keyClicks(g, "ta");
        estadoBusqueda = test::Find<QLabel>(f, "Grid_ControlState")->text();
        Captura(f, "Lamas_Edit_Busqueda");
        hintMostrar = test::Find<QWidget>(f, "Grid_Button_Show")->toolTip();
        QTest::keyClick(g, Qt::Key_Escape);
        // Read inside the script, while the form is certain to exist; it starts as mrNone, so
        // mrCancel proves that Esc in the grid set it.
        resultadoEsc = f.ModalResult();
    });
    d.Then([&](TForm& f) {
        tituloAcc = f.windowTitle();
        // The form writes the position in full, Lama, where the grid's cell has the short LAM for
        // the same accessory.
        posicion = test::Find<TMyComboBox>(f, "EdPosicion")->currentText();
        cantidad = Texto(f, "EdCantidad");
        factor = Texto(f, "EdFactor");
        nombreAcc = test::Find<QLabel>(f, "PanCodigo")->text();
        accSoloLectura = SoloLectura(f.findChildren<QWidget*>()) && !test::Find<QWidget>(f, "Button_Save")->isEnabled();
        Captura(f, "Lamas_Edit_EditAccesorio");
        Pulsa(f, "Button_Exit");
    });
    // Back from the list with its forms closed; false, since it was left with Esc.
    EXPECT_FALSE(Fichero_Lamas::Abrir(General::tem_Edit));
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    EXPECT_EQ(caption, QStringLiteral("Conjuntos de lamas"));
    EXPECT_TRUE(imagenBrowse);
    EXPECT_EQ(titulo, QStringLiteral("Mostrando conjunto de lamas"));
    EXPECT_EQ(pagina, QStringLiteral("Parámetros"));
    EXPECT_EQ(valores, (QStringList{"40", "10", "", "", "LM40", "-4", "LM40-S", "", "...", "0º"}));
    EXPECT_EQ(nombres, (QStringList{"Lama fija 40", "Soporte de lamas 40"}));
    EXPECT_TRUE(sinCompensador);
    EXPECT_TRUE(conLama);
    EXPECT_TRUE(soloLectura);
    EXPECT_FALSE(abierta);
    EXPECT_FALSE(botonesImagen);
    EXPECT_TRUE(imagenFicha);
    EXPECT_EQ(habilitados, QStringList{"Grid_Button_Show"});
    // Six cells: code, position, the two limits, quantity and factor. The limits and the factor
    // are 0 and show empty, which leaves only the 2 after the position.
    EXPECT_EQ(accesorios, QStringList{"TAPA-L|LAM|||2|"});
    EXPECT_EQ(estadoBusqueda, "ta");
    EXPECT_EQ(hintMostrar, QStringLiteral("Pulse para ver el registro (<Espacio>)"));
    EXPECT_EQ(resultadoEsc, mrCancel);
    EXPECT_EQ(tituloAcc, QStringLiteral("Mostrando accesorio de lamas"));
    EXPECT_EQ(posicion, QStringLiteral("Lama"));
    EXPECT_EQ(cantidad, QStringLiteral("2"));
    EXPECT_EQ(factor, QString());
    EXPECT_EQ(nombreAcc, QStringLiteral("Tapa de lama"));
    EXPECT_TRUE(accSoloLectura);
    EXPECT_EQ(Volcado(data().Lamas), antes);
}

TEST_F(Lamas, ADamagedPictureOrBlobShowsNothingAndSaysNothing)
{
    // Bytes that start as a PNG and end there; a parameter blob of rubbish.
    PonImagen(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(20, '\0'));
    data().Lamas.Edit();
    // Thirteen bytes, the twelve letters of the text and one more, with nothing after them to read
    // values from.
    data().Lamas.FieldByName(QStringLiteral("PARAMETROS"))->SetAsBytes(QByteArray("TALVEX-Lamas\x01", 13));
    data().Lamas.Post();
    // Neither "?" nor -1 can come from an empty set, so the empty text and the 0 lines checked
    // below must have been read from the form.
    QString distancia = QStringLiteral("?");
    int lineas = -1;
    bool imagen = true;
    d.Then([&](TForm& f) {
        distancia = Texto(f, "EdLamasDistancia");
        lineas = test::Find<TMyDrawGrid>(f, "GridAccesorios")->LinesCount();
        imagen = !test::Find<TMyImage>(f, "EdImagen")->Picture().Empty();
        f.SetModalResult(mrCancel);
    });
    // Opened by its code, without going through the list. The form must still come up with a
    // damaged record; false is the result of the script's cancel.
    EXPECT_FALSE(Fichero_Lamas_Edit::AbrirCodigo(Demo::kLamas));
    EXPECT_EQ(distancia, QString());
    EXPECT_EQ(lineas, 0);
    EXPECT_FALSE(imagen);
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
}

TEST_F(Lamas, OnlyShowOpensAndShowNeedsItsRight)
{
    const QStringList antes = Volcado(data().Lamas);
    // The set is found first because Abrir takes no code; with it in place, the silent refusals of
    // editing and adding are due to the mode.
    ASSERT_TRUE(Busca(data().Lamas, Demo::kLamas, 13));
    EXPECT_FALSE(Fichero_Lamas_Edit::Abrir(General::rem_Edit));
    EXPECT_FALSE(Fichero_Lamas_Edit::Abrir(General::rem_Add));
    EXPECT_EQ(d.Runner->Runs, 0);
    EXPECT_TRUE(d.Reporter->messages.isEmpty());
    // The accessory's row form: no set, or no accessory at the line.
    int item = 0;
    EXPECT_FALSE(Fichero_Lamas_Edit_EditAccesorio::Abrir(General::rem_Show, nullptr, item));
    TDatos_Lamas uno;
    uno.Accesorios_Add(QStringLiteral("TAPA-L"), 0, 0, 0, 2, 0);
    // The set holds one accessory, at 0, so 1 lies just past it. The caller's index must come back
    // unchanged from the refusal.
    item = 1;
    EXPECT_FALSE(Fichero_Lamas_Edit_EditAccesorio::Abrir(General::rem_Show, &uno, item));
    EXPECT_EQ(item, 1);
    EXPECT_EQ(d.Runner->Runs, 0);

    // From here on the user's rights let the list open but not a set: its Show button is off, and
    // calling the set's form directly is refused too.
    c.Entra(QStringLiteral("ANA"), Permisos({216}));
    bool mostrar = true;
    d.Then([&](TForm& f) {
        mostrar = test::Find<QToolButton>(f, "Button_Show")->isEnabled();
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Lamas::Abrir(General::tem_Edit));
    EXPECT_FALSE(mostrar);
    EXPECT_FALSE(Fichero_Lamas_Edit::Abrir(General::rem_Show));
    // One message for the whole test: only the direct call without the right speaks, neither the
    // refused modes nor the list.
    EXPECT_EQ(d.Reporter->messages, QStringList{"No tiene permiso para la operación."});
    EXPECT_EQ(Volcado(data().Lamas), antes);
}

// The sets are shown, never written: the accessory's row form asked to edit
// or add an accessory opens nothing and never says it stored one.
TEST_F(Lamas, TheAccessoryDialogRefusesEditingAndAdding)
{
    TDatos_Lamas uno;
    uno.Accesorios_Add(QStringLiteral("TAPA-L"), 0, 0, 0, 2, 0);
    for (const General::TRecordEditMode modo : {General::rem_Edit, General::rem_Add}) {
        SCOPED_TRACE(int(modo));
        // The script of the first pass was not used up, since no form ran; without this the queue
        // would grow with each mode.
        d.Runner->Scripts.clear();
        // Were it shown, Save would close it with OK.
        d.Then([](TForm& f) { Pulsa(f, "Button_Save"); });
        // A line that exists, so neither refusal can be put down to the index.
        int item = 0;
        EXPECT_FALSE(Fichero_Lamas_Edit_EditAccesorio::Abrir(modo, &uno, item));
        EXPECT_EQ(item, 0);
    }
    EXPECT_EQ(d.Runner->Runs, 0);
    // Still the one accessory added above: asking to add has not appended another.
    EXPECT_EQ(uno.Accesorios_Count(), 1);
}
