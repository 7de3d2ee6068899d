// The profiles as a user meets them on the demo folder: browsed and shown,
// never written.
//
// The demo (Demo_Catalogo.cpp): PR60-M ("Marco PR60") of series PR60
// ("Practicable 60 RPT"), supplier 000000002 ("Perfiles del Sur, S.A."),
// bead table TJ-PR60 ("Junquillos PR60"), used as a frame; its white cost
// 8,40 a metre times each finish's factor, rounded to cents: BL 1,00 → 8,40;
// MA 1,35 → 11,34; NG 1,15 → 9,66; PL 1,08 → 9,072 → 9,07; shown with three
// decimals.  PR60-H ("Hoja PR60") brings the inverter PR60-I ("Inversora
// PR60") and has, among its accessory lines, two hinges BIS-PR ("Bisagra de
// dos palas") of the type "hinge, normal casement".
#include "../MastersProfilesTestSupport.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/perfiles/Datos_Perfil_Arbol.h"
#include "catalogue/Inicio_Catalogo.h"
#include "foundation/idioma/Global_Idioma.h"
#include "controls/drawing/General_Pictures.h"
#include "controls/drawing/ImageExt.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/inputs/MyDbEdit.h"
#include "demo/Demo_Codigos.h"
#include "foundation/formatos/FileBinary.h"
#include "masters_profiles/MastersProfiles.h"
#include "masters_profiles/perfiles/Fichero_Perfiles.h"
#include "masters_profiles/perfiles/Fichero_Perfiles_Edit_Clipboard.h"
#include "masters_profiles/perfiles/Fichero_Perfiles_Edit_Filas.h"
#include "masters_profiles/perfiles/Perfiles_Arbol.h"

#include <QClipboard>
#include <functional>
#include <QImage>
#include <QMimeData>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace talvex;
using namespace masterstest;
namespace C = talvex::Fichero_Perfiles_Edit_Clipboard;

namespace {

// The folder and the dialog scope are members, so they exist before the constructor body runs and
// outlive the destructor body. The catalogue models are therefore loaded over an open folder and
// released while that folder is still there. Tests queue one handler per dialog with d.Then; the
// dialogs take them in the order they open, nested ones included.
struct Perfiles : ::testing::Test {
    Carpeta c;
    test::DialogScope d;
    Perfiles()
    {
        MastersProfiles::Instala();
        Global::CargarModelosCatalogo();
        // The texts of the states and uses are the language's.
        Global::CargarIdioma();
        // The saved order is a global that outlives the test.
        // TheBrowseOffersShowAndKeepsTheSeriesOrder leaves it at 2, so without this reset the
        // result of a test could depend on which ran before it.
        Global::Glo_FichPerfilesOrden = 0;
    }
    ~Perfiles() override { Global::DescargarModelosCatalogo(); }
    TData& data() { return *c.data; }
    // Returns nothing because ASSERT_NE needs a void function, and a failure there leaves Pulsa
    // only: the handler that called it goes on. When the click opens a modal dialog, Pulsa comes
    // back after that dialog has closed, so the next queued handler has already run by then.
    static void Pulsa(TForm& f, const char* boton)
    {
        QWidget* b = test::Find<QWidget>(f, boton);
        ASSERT_NE(b, nullptr) << boton;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Brings a page to the front before its widgets are used. A tree on a hidden page cannot take
    // the keyboard focus that EligeLinea asks for.
    static void Pagina(TForm& f, const char* nombre)
    {
        test::Find<QTabWidget>(f, "Paginas")->setCurrentWidget(test::Find<QWidget>(f, nombre));
        QApplication::processEvents();
    }
    // The user clicks the line of a tree that shows Texto.
    static bool EligeLinea(TPerfilesArbol* t, const QString& texto)
    {
        QAbstractItemModel* m = t->model();
        for (int g = 0; g < m->rowCount(); ++g) {
            const QModelIndex grupo = m->index(g, 0);
            for (int l = 0; l < m->rowCount(grupo); ++l) {
                const QModelIndex i = m->index(l, 0, grupo);
                if (i.data(TArbolPerfilModelo::RolTextoLinea).toString().contains(texto)) {
                    t->setFocus();
                    // Making the line current is what the panels and the Show button then work
                    // from; the events are run so that both are up to date when the caller reads
                    // them.
                    t->setCurrentIndex(i);
                    QApplication::processEvents();
                    return true;
                }
            }
        }
        return false;
    }
    // Abrir works on the record where the table stands, hence the search first. Handlers must be
    // queued before this call, since it returns once the form has closed. A failed search ends
    // Abre alone, and the caller then compares the starting values of its variables.
    void Abre(const QString& codigo)
    {
        ASSERT_TRUE(Busca(data().Perfiles, codigo, 13));
        EXPECT_FALSE(Fichero_Perfiles_Edit::Abrir(General::rem_Show));
    }
};

// The first fields of a block taken back from the clipboard: its header,
// its count, and one string of each line read by Lee.
struct Bloque {
    QString Cabecera;
    // Stays at -1 when the clipboard does not hold the expected block, which tells that case from
    // a block that was read and has no lines.
    qint32 Cuenta = -1;
    QStringList Codigos;
};
// Lee must read one whole line, every field in the order and width it was written, and return the
// code. The fields carry no marks of their own, so one read too many or too few shifts all that
// follows.
Bloque leeBloque(const QString& mime, const std::function<QString(TFileBinary&)>& lee)
{
    Bloque r;
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    // The block has to be the only format on the clipboard: a plain text copy beside it would also
    // give the empty result.
    if (!m || m->formats() != QStringList{mime})
        return r;
    TFileBinary b;
    // Set before the first string is read, for the bytes of the header and of each code are taken
    // as UTF-8.
    b.SetCharFormat(fcf_UTF8);
    const QByteArray bytes = m->data(mime);
    b.Write_Buffer(bytes.constData(), qint32(bytes.size()));
    r.Cabecera = b.Read_String();
    r.Cuenta = b.Read_Longint();
    for (int i = 0; i < r.Cuenta; ++i)
        r.Codigos << lee(b);
    // Bytes left over mean that the line reader and the copied layout disagree, even if the codes
    // happened to come out right.
    EXPECT_TRUE(b.ReadedAll()) << mime.toStdString();
    return r;
}

// The code is the third field of the line. The reads after it are thrown away, but they are needed
// to leave the buffer at the start of the next line.
QString leePerfil(TFileBinary& b)
{
    b.Read_Shortint();
    b.Read_String();
    const QString codigo = b.Read_String();
    b.Read_Shortint();
    b.Read_String();
    b.Read_Smallint();
    for (int i = 0; i < 9; ++i)
        b.Read_Shortint();
    return codigo;
}

// As leePerfil, for a longer line: here the code is the fifth field, after two numbers and two
// strings, and seventeen numeric fields follow it.
QString leeAccesorio(TFileBinary& b)
{
    b.Read_Shortint();
    b.Read_String();
    b.Read_Shortint();
    b.Read_String();
    const QString codigo = b.Read_String();
    b.Read_Smallint();
    b.Read_Smallint();
    b.Read_Double();
    for (int i = 0; i < 3; ++i)
        b.Read_Smallint();
    for (int i = 0; i < 11; ++i)
        b.Read_Shortint();
    return codigo;
}

} // namespace

// Opens the browse three times: to choose an order, to find it kept, and as a chooser. Each
// opening takes the next of the three queued handlers.
TEST_F(Perfiles, TheBrowseOffersShowAndKeepsTheSeriesOrder)
{
    QStringList habilitados, hints;
    int runsIntro = -1;
    QString caption;
    d.Then([&](TForm& f) {
        caption = f.windowTitle();
        for (const char* b : {"Button_Add", "Button_Edit", "Button_Delete", "Button_Show", "Button_Order",
                              "Button_UserF3", "Button_UserF4", "Button_UserF5"})
            if (test::Find<QToolButton>(f, b)->isEnabled())
                habilitados << QLatin1String(b);
        for (const char* b : {"Button_UserF3", "Button_UserF4", "Button_UserF5"})
            hints << test::Find<QToolButton>(f, b)->toolTip();
        TMyDbGrid* g = test::Find<TMyDbGrid>(f, "Grid");
        // Runs counts the dialogs opened so far. The difference after the six keys is zero only if
        // neither Enter, Insert, Delete nor the function keys opened anything, a question box
        // included.
        const int antes = d.Runner->Runs;
        for (int tecla : {int(Qt::Key_Return), int(Qt::Key_Insert), int(Qt::Key_Delete), int(Qt::Key_F3),
                          int(Qt::Key_F4), int(Qt::Key_F5)})
            QTest::keyClick(g, Qt::Key(tecla));
        runsIntro = d.Runner->Runs - antes;
        Captura(f, "Perfiles");
        // The user chooses the order "Serie+código".
        g->SetIndexNo(2);
        // Escape closes the browse with order 2 on the grid. That is enough for the order to be
        // saved, as the global checked after the call shows; no line has to be chosen.
        QTest::keyClick(g, Qt::Key_Escape);
    });
    // Starting at -1, a value that is no order, a handler that did not run cannot pass for order 0
    // or 2.
    int orden = -1, ordenSeleccion = -1;
    QString titulo;
    d.Then([&](TForm& f) {
        orden = test::Find<TMyDbGrid>(f, "Grid")->IndexNo();
        titulo = test::Find<QLabel>(f, "LabTitulo")->text();
        f.SetModalResult(mrCancel);
    });
    d.Then([&](TForm& f) {
        ordenSeleccion = test::Find<TMyDbGrid>(f, "Grid")->IndexNo();
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Perfiles::Abrir(General::tem_Edit));
    EXPECT_EQ(caption, QStringLiteral("Perfiles"));
    EXPECT_EQ(habilitados, (QStringList{"Button_Show", "Button_Order"}));
    EXPECT_EQ(hints, (QStringList{"Pulse para hacer una copia del accesorio (<F3>)",
                                  "Pulse para renombrar el código (<F4>)",
                                  "Pulse para quitar/poner el filtro por serie (<F5>)"}));
    EXPECT_EQ(runsIntro, 0);
    EXPECT_EQ(Global::Glo_FichPerfilesOrden, 2);
    EXPECT_FALSE(Fichero_Perfiles::Abrir(General::tem_Edit));
    EXPECT_EQ(orden, 2);
    EXPECT_TRUE(titulo.contains(QStringLiteral("Serie+código"))) << titulo.toStdString();
    // A chooser starts by code whatever order was saved.
    EXPECT_FALSE(Fichero_Perfiles::Abrir(General::tem_SelectOne));
    // The saved order is still 2 at this point, so a 0 here can only come from the chooser's own
    // start.
    EXPECT_EQ(ordenSeleccion, 0);
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
}

// Opens three forms from one call: the profile, then from inside its handler the finish and the
// use. The handlers only collect values; most comparisons wait until all the forms have closed.
TEST_F(Perfiles, PR60MShowsItsNamesFinishesAndUse)
{
    const QStringList antes = Volcado(data().Perfiles);
    QString titulo, serie, proveedor, tabla, estado;
    QStringList acabados, utilizaciones, habilitados;
    // Each flag starts as the opposite of what is expected, so that a handler that does not run
    // makes the test fail.
    bool peso = true, soloLectura = false, enterAbre = true;
    QString tituloAcabado, coste, nombreAcabado, tituloUso, uso;
    d.Then([&](TForm& f) {
        titulo = f.windowTitle();
        serie = test::Find<QLabel>(f, "PanSerie")->text();
        proveedor = test::Find<QLabel>(f, "PanProveedor")->text();
        tabla = test::Find<QLabel>(f, "PanTabjunqcod")->text();
        // isVisibleTo asks whether the field would show once the form does, so the answer does not
        // depend on the window being on the screen.
        peso = test::Find<QWidget>(f, "EdPeso")->isVisibleTo(&f);
        soloLectura = test::Find<TMyDbEdit>(f, "EdSerie")->ReadOnly() && test::Find<TMyDbEdit>(f, "EdNombre")->ReadOnly();
        estado = test::Find<QComboBox>(f, "EdEstado")->currentText();
        acabados = Celdas(test::Find<TMyDrawGrid>(f, "Acabados_Grid"));
        utilizaciones = Celdas(test::Find<TMyDrawGrid>(f, "Utilizaciones_Grid"));
        // The leading underscore in the filter keeps the buttons of the lists and leaves out the
        // form's own, such as Button_Exit. Pages that are not in front are searched too.
        for (QToolButton* b : f.findChildren<QToolButton*>())
            if (b->isEnabled() && b->objectName().contains(QLatin1String("_Button_")))
                habilitados << b->objectName();
        // findChildren follows the order of the widget tree; sorting by name keeps the comparison
        // free of the form's layout.
        habilitados.sort();
        Captura(f, "Perfiles_Edit_General");
        TMyDrawGrid* g = test::Find<TMyDrawGrid>(f, "Acabados_Grid");
        g->setFocus();
        // Lines count from 0, so this is the second finish, MA. The finish dialog must then show
        // 11,340 and the name of that finish.
        g->SetLineSelected(1);
        Pulsa(f, "Acabados_Button_Show");
        TMyDrawGrid* u = test::Find<TMyDrawGrid>(f, "Utilizaciones_Grid");
        u->setFocus();
        u->SetLineSelected(0);
        // Enter asks for Edit, which the grid does not offer; the space bar shows.
        const int abiertas = d.Runner->Runs;
        // If Enter opened a dialog it would use up the handler meant for the use, and the space
        // bar would then find none. The count is compared between the two keys so that the failure
        // points at Enter.
        QTest::keyClick(u, Qt::Key_Return);
        enterAbre = d.Runner->Runs != abiertas;
        QTest::keyClick(u, Qt::Key_Space);
        Pulsa(f, "Button_Exit");
    });
    d.Then([&](TForm& f) {
        tituloAcabado = f.windowTitle();
        coste = test::Find<QLineEdit>(f, "EdCoste")->text();
        nombreAcabado = test::Find<QLabel>(f, "PanAcabado")->text();
        EXPECT_TRUE(SoloLectura(f.findChildren<QWidget*>()));
        EXPECT_FALSE(test::Find<QWidget>(f, "Button_Save")->isEnabled());
        Captura(f, "Perfiles_Edit_EditAcabado");
        Pulsa(f, "Button_Exit");
    });
    d.Then([&](TForm& f) {
        tituloUso = f.windowTitle();
        uso = test::Find<TMyComboBox>(f, "EdUtilizacion")->currentText();
        Captura(f, "Perfiles_Edit_EditUtilizacion");
        Pulsa(f, "Button_Exit");
    });
    Abre(Demo::kMarcoPR);
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    EXPECT_EQ(titulo, QStringLiteral("Mostrando perfil"));
    EXPECT_EQ(serie, QStringLiteral("Practicable 60 RPT"));
    EXPECT_EQ(proveedor, QStringLiteral("Perfiles del Sur, S.A."));
    EXPECT_EQ(tabla, QStringLiteral("Junquillos PR60"));
    EXPECT_EQ(estado, Datos::DatosArticulo_Estado_Texto(Datos::daeOk, 0));
    EXPECT_FALSE(estado.isEmpty());
    EXPECT_FALSE(peso);
    EXPECT_TRUE(soloLectura);
    // PL tells the two roundings apart: the cost is first rounded to cents, 9,072 to 9,07, and
    // then shown with three decimals as 9,070. Without the first step the cell would read 9,072.
    EXPECT_EQ(acabados, (QStringList{"BL|8,400", "MA|11,340", "NG|9,660", "PL|9,070"}));
    // The bar at the end separates a second, empty cell: this use has no sub-use.
    EXPECT_EQ(utilizaciones, QStringList{Datos::DatosPerfil_Utilizacion_Texto(Datos::dpuPriCerco, 0) + "|"});
    // Each list shows and copies; the points page's toggles and zoom; the
    // section's drawing.  Nothing adds, changes, clears or pastes; the points'
    // Show and Sel wait for a point.
    EXPECT_EQ(habilitados,
              (QStringList{"Acabados_Button_Show", "Accesorios_Button_ClipCopy", "Accesorios_Button_Show",
                           "DibBmp_Button_Show", "Perfiles_Button_ClipCopy", "Perfiles_Button_Show",
                           "Puntos_Button_ClipCopy", "Puntos_Button_Encuentros", "Puntos_Button_Otro",
                           "Puntos_Button_ZoomIn", "Puntos_Button_ZoomOut", "Utilizaciones_Button_Show"}));
    EXPECT_EQ(tituloAcabado, QStringLiteral("Mostrando acabado de perfil"));
    EXPECT_EQ(coste, QStringLiteral("11,340"));
    EXPECT_EQ(nombreAcabado, QStringLiteral("Imitación madera"));
    EXPECT_FALSE(enterAbre);
    EXPECT_EQ(tituloUso, QStringLiteral("Mostrando utilización de perfil"));
    EXPECT_EQ(uso, Datos::DatosPerfil_Utilizacion_Texto(Datos::dpuPriCerco, 0));
    // The dump taken before opening is compared with one taken after three forms were shown and
    // closed, so a change to any field it covers would be seen.
    EXPECT_EQ(Volcado(data().Perfiles), antes);
    // The views are let go when the form closes.
    EXPECT_EQ(Datos_Perfil::DatosPerfilAcabados->ItemsCount(), 0);
}

TEST_F(Perfiles, WithoutTheRightToSeeCostsNoCostIsShown)
{
    // The user changes before the form opens, as the grid's columns and the cost field are settled
    // from the rights in force. These two rights together still allow showing;
    // EntriesRefuseQuietlyButForTheShowRight signs in with 35 alone and is refused.
    c.Entra(QStringLiteral("ANA"), Permisos({35, 40}));
    int visibles = -1;
    bool costeVisible = true;
    QString coste = QStringLiteral("?");
    d.Then([&](TForm& f) {
        TMyDrawGrid* g = test::Find<TMyDrawGrid>(f, "Acabados_Grid");
        // The same grid gives two cells a line in PR60MShowsItsNamesFinishesAndUse, code and cost.
        // One visible column means that the cost column is gone.
        visibles = g->ColumnsVisible_Count();
        g->SetLineSelected(0);
        Pulsa(f, "Acabados_Button_Show");
        Pulsa(f, "Button_Exit");
    });
    d.Then([&](TForm& f) {
        costeVisible = test::Find<QWidget>(f, "EdCoste")->isVisibleTo(&f);
        // Read even though the field is hidden: the cost must not be in the widget at all. The
        // starting "?" shows that the empty text came from the dialog.
        coste = test::Find<QLineEdit>(f, "EdCoste")->text();
        Pulsa(f, "Button_Exit");
    });
    Abre(Demo::kMarcoPR);
    EXPECT_EQ(visibles, 1);
    EXPECT_FALSE(costeVisible);
    EXPECT_EQ(coste, QString());
}

// Goes through both list pages in one handler. The accessory dialog opens from the Show button and
// the related profile's from the space bar, in that order, which is also the order of the two
// handlers queued after it.
TEST_F(Perfiles, PR60HShowsItsHingeAndInverterAndCopiesEachList)
{
    // A picture for the hinge.
    ASSERT_TRUE(Busca(data().Accesori, QStringLiteral("BIS-PR"), 13));
    data().Accesori.Edit();
    QImage i(30, 30, QImage::Format_RGB32);
    i.fill(Qt::darkRed);
    General::Bitmap_SaveField(&i, data().Accesori.FieldByName(QStringLiteral("IMG")));
    data().Accesori.Post();
    // The picture is posted through one dataset, and this second one over the accessories has to
    // read again before it can give the new picture to the form.
    data().AccesoriAUX.Refresh();

    QString infoAcc, infoPerfil, tituloAcc, tituloPerfil, unidades, nombreAcc, asociado;
    bool imagenAcc = false, tipoVisible = false, descripcionVisible = true;
    Bloque accesorios, perfiles;
    int lineasAccesorios = -1;
    d.Then([&](TForm& f) {
        Pagina(f, "PagAccesorios");
        auto* t = test::Find<TPerfilesArbol>(f, "Accesorios_Tree");
        EXPECT_TRUE(EligeLinea(t, QStringLiteral("BIS-PR")));
        infoAcc = test::Find<QLabel>(f, "Accesorios_PanelInfo")->text();
        imagenAcc = !test::Find<TMyImage>(f, "Accesorios_Imagen")->Picture().Empty();
        Captura(f, "Perfiles_Edit_Accesorios");
        // The accessory dialog opens and closes within this click; the line chosen above is the
        // one it shows.
        Pulsa(f, "Accesorios_Button_Show");
        Pulsa(f, "Accesorios_Button_ClipCopy");
        // Counted while the form is open, because the shared views are emptied when it closes.
        lineasAccesorios = Datos_Perfil::DatosPerfilAccesorios->ItemsCount();
        // Read back at once: the copy of the profiles further down replaces what the clipboard
        // holds.
        accesorios = leeBloque(C::kMimeAccesorios, &leeAccesorio);
        Pagina(f, "PagPerfiles");
        auto* p = test::Find<TPerfilesArbol>(f, "Perfiles_Tree");
        // Chosen by code, which is part of the line's text; the panel below must then give the
        // profile's name instead.
        EXPECT_TRUE(EligeLinea(p, Demo::kInversoraPR));
        infoPerfil = test::Find<QLabel>(f, "Perfiles_PanelInfo")->text();
        Captura(f, "Perfiles_Edit_Perfiles");
        // Space shows the line, as Show does.
        QTest::keyClick(p, Qt::Key_Space);
        Pulsa(f, "Perfiles_Button_ClipCopy");
        perfiles = leeBloque(C::kMimePerfiles, &leePerfil);
        Pulsa(f, "Button_Exit");
    });
    d.Then([&](TForm& f) {
        tituloAcc = f.windowTitle();
        tipoVisible = test::Find<QWidget>(f, "EdTipo")->isVisibleTo(&f);
        descripcionVisible = test::Find<QWidget>(f, "EdTipoExtendido")->isVisibleTo(&f);
        unidades = test::Find<QLineEdit>(f, "EdUnidades")->text();
        nombreAcc = test::Find<QLabel>(f, "PanAccesorio")->text();
        EXPECT_TRUE(SoloLectura(f.findChildren<QWidget*>()));
        Captura(f, "Perfiles_Edit_EditAccesorio");
        Pulsa(f, "Button_Exit");
    });
    d.Then([&](TForm& f) {
        tituloPerfil = f.windowTitle();
        asociado = test::Find<QLabel>(f, "PanPerfilAsociadoCod")->text();
        Captura(f, "Perfiles_Edit_EditPerfil");
        Pulsa(f, "Button_Exit");
    });
    Abre(Demo::kHojaPR);
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    EXPECT_EQ(infoAcc, QStringLiteral("Bisagra de dos palas"));
    EXPECT_TRUE(imagenAcc);
    EXPECT_EQ(tituloAcc, QStringLiteral("Mostrando accesorio asociado a perfil"));
    // For a line of the hinge type the type box is shown and the extended description is not.
    EXPECT_TRUE(tipoVisible);
    EXPECT_FALSE(descripcionVisible);
    // The two hinges are one line with 2 units, not two lines. That is why the copied block has 4
    // lines in all and not 5.
    EXPECT_EQ(unidades, QStringLiteral("2"));
    EXPECT_EQ(nombreAcc, QStringLiteral("Bisagra de dos palas"));
    EXPECT_EQ(infoPerfil, QStringLiteral("Inversora PR60"));
    EXPECT_EQ(tituloPerfil, QStringLiteral("Mostrando perfil asociado a perfil"));
    EXPECT_EQ(asociado, QStringLiteral("Inversora PR60"));
    // Each copy, read back: PR60-H's accessory lines (cleat, hinge, handle,
    // gasket) and its one related profile.
    EXPECT_EQ(accesorios.Cabecera, C::kCabeceraAccesorios);
    // The count written in the block is held against the view it was copied from, and the codes
    // actually read against the fixed number, so neither can hide an error in the other.
    EXPECT_EQ(accesorios.Cuenta, lineasAccesorios);
    EXPECT_TRUE(accesorios.Codigos.contains(QStringLiteral("BIS-PR")));
    EXPECT_EQ(accesorios.Codigos.size(), 4);
    EXPECT_EQ(perfiles.Cabecera, C::kCabeceraPerfiles);
    EXPECT_EQ(perfiles.Codigos, QStringList{Demo::kInversoraPR});
}

// Two kinds of refusal: a wrong mode, code or row returns false in silence, while a lack of rights
// also gives a message. No handler is queued, as no dialog may open in either.
TEST_F(Perfiles, EntriesRefuseQuietlyButForTheShowRight)
{
    // The table stands on a profile that exists, so the two refusals that follow come from the
    // mode asked and not from the record.
    ASSERT_TRUE(Busca(data().Perfiles, Demo::kMarcoPR, 13));
    EXPECT_FALSE(Fichero_Perfiles_Edit::Abrir(General::rem_Edit));
    EXPECT_FALSE(Fichero_Perfiles_Edit::Abrir(General::rem_Add));
    EXPECT_FALSE(Fichero_Perfiles_Edit::AbrirCodigo(QStringLiteral(" ")));
    EXPECT_FALSE(Fichero_Perfiles_Edit::AbrirCodigo(QStringLiteral("NO-EXISTE")));
    // The row dialogs: no view, or no row there.
    int item = 0;
    EXPECT_FALSE(Fichero_Perfiles_Edit_EditAcabado::Abrir(nullptr, General::rem_Show, item));
    EXPECT_FALSE(Fichero_Perfiles_Edit_EditUtilizacion::Abrir(nullptr, General::rem_Show, item));
    // A view with no profile set has no rows, so position 0 is already out of range.
    TDatos_Perfil_Acabados vacia;
    EXPECT_FALSE(Fichero_Perfiles_Edit_EditAcabado::Abrir(&vacia, General::rem_Show, item));
    TDatos_Perfil_Accesorios_Item accesorio;
    EXPECT_FALSE(Fichero_Perfiles_Edit_EditAccesorio::Abrir(nullptr, General::rem_Show, accesorio));
    EXPECT_EQ(d.Runner->Runs, 0);
    EXPECT_TRUE(d.Reporter->messages.isEmpty());
    // The user changes only now, after the silent refusals were counted under the first user's
    // rights.
    c.Entra(QStringLiteral("ANA"), Permisos({35}));
    EXPECT_FALSE(Fichero_Perfiles_Edit::AbrirCodigo(Demo::kMarcoPR));
    // The list must be equal, not just contain the text: one message, given once.
    EXPECT_EQ(d.Reporter->messages, QStringList{"No tiene permiso para la operación."});
    EXPECT_EQ(d.Runner->Runs, 0);
}

// Works on a view of its own, filled by hand, so that a sub-use unknown to the catalogue can be
// put in it without touching the demo.
TEST_F(Perfiles, LeavingASubUseThatIsGoneOpensTheSubUsesBrowse)
{
    TDatos_Perfil_Utilizaciones v;
    v.SetPerfil(Demo::kMarcoPR);
    ASSERT_GE(v.ItemAdd(Datos::dpuPriCerco, QStringLiteral("ZZ"), Datos::dpgNinguno, Datos::dptaNormal,
                        Datos::dpusaIndiferente, Datos::dpuslIndiferente, Datos::dpuc_Indiferente),
              0);
    ASSERT_GE(v.ItemAdd(Datos::dpuPriHoja, QString(), Datos::dpgNinguno, Datos::dptaNormal, Datos::dpusaIndiferente,
                        Datos::dpuslIndiferente, Datos::dpuc_Indiferente),
              0);
    // Both positions are looked up after the second addition, since adding a row may move one that
    // was already there. A position kept from the first ItemAdd could point to the other row.
    const int zz = v.ItemIndex(Datos::dpuPriCerco, QStringLiteral("ZZ"));
    const int vacia = v.ItemIndex(Datos::dpuPriHoja, QString());
    QString sub, panel = QStringLiteral("?");
    QString tituloBrowse;
    d.Then([&](TForm& f) {
        auto* e = test::Find<QLineEdit>(f, "EdSubutilizacion");
        e->setFocus();
        // Moving the focus away is what makes the dialog check the sub-use. The browse opens
        // during this step and takes the second handler, so the text and the name are read after
        // it was cancelled.
        test::Find<QWidget>(f, "EdUtilizacion")->setFocus();
        QApplication::processEvents();
        sub = e->text();
        panel = test::Find<QLabel>(f, "PanSubutilizacion")->text();
        Pulsa(f, "Button_Exit");
    });
    // The sub-uses browse, cancelled.
    d.Then([&](TForm& f) {
        tituloBrowse = f.objectName();
        f.SetModalResult(mrCancel);
    });
    int item = zz;
    EXPECT_FALSE(Fichero_Perfiles_Edit_EditUtilizacion::Abrir(&v, General::rem_Show, item));
    EXPECT_EQ(tituloBrowse, QStringLiteral("Fichero_Subutilizaciones_Form"));
    EXPECT_EQ(sub, QStringLiteral("ZZ"));
    EXPECT_EQ(panel, QString());
    // The code was refused by the catalogue and the browse was cancelled, yet the row keeps the
    // code it came with.
    EXPECT_EQ(v.Items(zz)->Subutilizacion, QStringLiteral("ZZ"));

    // A blank sub-use: tabbing through it opens nothing, its name stays empty.
    const int runs = d.Runner->Runs;
    d.Then([&](TForm& f) {
        auto* e = test::Find<QLineEdit>(f, "EdSubutilizacion");
        e->setFocus();
        test::Find<QWidget>(f, "EdUtilizacion")->setFocus();
        QApplication::processEvents();
        panel = test::Find<QLabel>(f, "PanSubutilizacion")->text();
        Pulsa(f, "Button_Exit");
    });
    item = vacia;
    EXPECT_FALSE(Fichero_Perfiles_Edit_EditUtilizacion::Abrir(&v, General::rem_Show, item));
    // One more run is the dialog itself; a browse would make it two.
    EXPECT_EQ(d.Runner->Runs, runs + 1);
    EXPECT_EQ(panel, QString());
}

// A finish kept in small letters is the stored one in capitals: leaving its
// box shows the stored code and its name, no browse opened.
TEST_F(Perfiles, AFinishInSmallLettersIsTheStoredOneWithoutTheBrowse)
{
    TDatos_Perfil_Acabados acabados;
    acabados.SetPerfil(Demo::kMarcoPR);
    // The view takes the code in small letters as given; the dialog is what has to find the stored
    // one.
    ASSERT_GE(acabados.ItemAdd(Demo::kAcabadoNegro.toLower(), 8.4), 0);
    QString codigo, panel;
    d.Then([&](TForm& f) {
        auto* e = test::Find<QLineEdit>(f, "EdAcabado");
        e->setFocus();
        test::Find<QWidget>(f, "EdPerfil")->setFocus();
        QApplication::processEvents();
        codigo = e->text();
        panel = test::Find<QLabel>(f, "PanAcabado")->text();
        Pulsa(f, "Button_Exit");
    });
    const int antes = d.Runner->Runs;
    int item = 0;
    EXPECT_FALSE(Fichero_Perfiles_Edit_EditAcabado::Abrir(&acabados, General::rem_Show, item));
    EXPECT_EQ(d.Runner->Runs, antes + 1);   // the dialog alone
    EXPECT_EQ(codigo, Demo::kAcabadoNegro);
    QString nombre;
    Global::Acabados_Nombre(Demo::kAcabadoNegro, nombre);
    // Without this check an empty name would match an empty panel and the last comparison would
    // prove nothing.
    EXPECT_FALSE(nombre.isEmpty());
    EXPECT_EQ(panel, nombre);
}

// The row dialogs of a use, a finish, an accessory line and an associated
// profile only show, in whatever mode they are asked: every field read-only,
// Save off, and never True, for nothing goes back into the view.  Before, an
// edit or add mode made them editable and Save ended them True, the view
// unchanged.
TEST_F(Perfiles, RowDialogsAskedToEditOrAddOnlyShow)
{
    TDatos_Perfil_Utilizaciones usos;
    usos.SetPerfil(Demo::kMarcoPR);
    ASSERT_GE(usos.ItemAdd(Datos::dpuPriCerco, QString(), Datos::dpgNinguno, Datos::dptaNormal,
                           Datos::dpusaIndiferente, Datos::dpuslIndiferente, Datos::dpuc_Indiferente),
              0);
    TDatos_Perfil_Acabados acabados;
    acabados.SetPerfil(Demo::kMarcoPR);
    ASSERT_GE(acabados.ItemAdd(QStringLiteral("BL"), 8.4), 0);
    // This view and that of the profiles stay empty: their dialogs receive the row itself as an
    // item, while those of the use and the finish look up a row by its position in the view.
    TDatos_Perfil_Accesorios accesorios;
    TDatos_Perfil_Accesorios_Item accesorio;
    accesorio.Perfil = Demo::kMarcoPR;
    TDatos_Perfil_Perfiles perfiles;
    TDatos_Perfil_Perfiles_Item perfil;
    perfil.Perfil = Demo::kMarcoPR;
    // The four dialogs take different arguments; the function hides that, so the loop below varies
    // only the mode. The lambdas refer to the views above, which outlive the loop.
    struct Caso {
        const char* nombre;
        std::function<bool(General::TRecordEditMode)> abre;
    };
    const Caso casos[] = {
        {"utilización",
         [&](General::TRecordEditMode m) {
             int i = 0;
             return Fichero_Perfiles_Edit_EditUtilizacion::Abrir(&usos, m, i);
         }},
        {"acabado",
         [&](General::TRecordEditMode m) {
             int i = 0;
             return Fichero_Perfiles_Edit_EditAcabado::Abrir(&acabados, m, i);
         }},
        {"accesorio", [&](General::TRecordEditMode m) { return Fichero_Perfiles_Edit_EditAccesorio::Abrir(&accesorios, m, accesorio); }},
        {"perfil", [&](General::TRecordEditMode m) { return Fichero_Perfiles_Edit_EditPerfil::Abrir(&perfiles, m, perfil); }},
    };
    for (const Caso& k : casos) {
        for (const General::TRecordEditMode modo : {General::rem_Edit, General::rem_Add}) {
            SCOPED_TRACE(std::string(k.nombre) + " " + std::to_string(int(modo)));
            bool soloLectura = false, guardar = true;
            d.Then([&](TForm& f) {
                soloLectura = SoloLectura(f.findChildren<QWidget*>());
                guardar = test::Find<QWidget>(f, "Button_Save")->isEnabled();
                Pulsa(f, "Button_Save");
                // A click on a disabled button does nothing, so the form would stay open and the
                // test would hang. The result is set only if Save left none; had Save closed the
                // form as accepted, that result would stand and the check on k.abre would fail.
                if (f.ModalResult() == mrNone)
                    f.SetModalResult(mrCancel);
            });
            EXPECT_FALSE(k.abre(modo));
            EXPECT_TRUE(soloLectura);
            EXPECT_FALSE(guardar);
        }
    }
    // Two modes for each view, so an add that went through would leave a count above 1.
    EXPECT_EQ(usos.ItemsCount(), 1);
    EXPECT_EQ(acabados.ItemsCount(), 1);
    EXPECT_DOUBLE_EQ(acabados.Items(0)->Coste, 8.4);
}
