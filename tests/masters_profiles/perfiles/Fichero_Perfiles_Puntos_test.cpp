// The profile form's points, as a user meets them on the demo folder, and the
// two dialogs of the points and of the section.
//
// The demo (Demo_Catalogo.cpp, Demo_Secciones.cpp): PR60-M ("Marco PR60"),
// 60 x 55, a frame whose point against its sash lies at X = 50 (Y = 0) on
// its face; PR60-H ("Hoja PR60"), 68 x 72, whose point against its frame
// lies at X = 8.  Each PR60 section is a DXF drawing of W x H from the
// origin, placed unturned on (0, 0, W, H), with its picture.  Both profiles
// are used unturned (no turn of the other either), so the sash is placed at
// (50 − 8, 0 − 0) = (42, 0): its left side runs along x = 42 from y = 0 to
// 72, and its point (8, 0) lands on (50, 0), the frame's.
#include "../MastersProfilesTestSupport.h"
#include "TestRender.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/perfiles/Datos_Perfil_Arbol.h"
#include "catalogue/Inicio_Catalogo.h"
#include "controls/drawing/DwgDraw.h"
#include "controls/grids/MyDbGrid.h"
#include "demo/Demo_Codigos.h"
#include "demo/Demo_Secciones.h"
#include "foundation/formatos/FileBinary.h"
#include "foundation/idioma/Global_Idioma.h"
#include "masters_profiles/MastersProfiles.h"
#include "masters_profiles/perfiles/Fichero_Perfiles.h"
#include "masters_profiles/perfiles/Fichero_Perfiles_Edit.h"
#include "masters_profiles/perfiles/Fichero_Perfiles_Edit_Clipboard.h"
#include "masters_profiles/perfiles/Fichero_Perfiles_Edit_Filas.h"
#include "masters_profiles/perfiles/Perfiles_Arbol.h"
#include "store/Global_Carpetas.h"

#include <QBuffer>
#include <QClipboard>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace talvex;
using namespace masterstest;
namespace DP = talvex::Datos_Perfil;
namespace C = talvex::Fichero_Perfiles_Edit_Clipboard;

namespace {

struct Puntos : ::testing::Test {
    Carpeta c;
    test::DialogScope d;
    Puntos()
    {
        MastersProfiles::Instala();
        Global::CargarModelosCatalogo();
        Global::CargarIdioma();
        Fichero_Perfiles_Edit::RecuerdoPuntos() = {};
    }
    ~Puntos() override { Global::DescargarModelosCatalogo(); }
    TData& data() { return *c.data; }
    static void Pulsa(TForm& f, const char* boton)
    {
        QWidget* b = test::Find<QWidget>(f, boton);
        ASSERT_NE(b, nullptr) << boton;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    static void Pagina(TForm& f, const char* nombre)
    {
        test::Find<QTabWidget>(f, "Paginas")->setCurrentWidget(test::Find<QWidget>(f, nombre));
        QApplication::processEvents();
    }
    // The user clicks the point of the tree that is Caso at X.
    static bool EligePunto(TForm& f, Datos::TDatosPerfilPunto_Caso caso, double x)
    {
        auto* t = test::Find<TPerfilesArbol>(f, "Puntos_Tree");
        QAbstractItemModel* m = t->model();
        std::function<bool(const QModelIndex&)> busca = [&](const QModelIndex& padre) {
            for (int r = 0; r < m->rowCount(padre); ++r) {
                const QModelIndex i = m->index(r, 0, padre);
                if (m->rowCount(i) > 0) {
                    if (busca(i))
                        return true;
                    continue;
                }
                t->setFocus();
                t->setCurrentIndex(i);
                QApplication::processEvents();
                const TDatos_Perfil_Puntos_Item* p = DP::DatosPerfilPuntos->Items(t->Modelo()->TreeViewSelectedItem());
                if (p && p->Caso == caso && p->X == x)
                    return true;
            }
            return false;
        };
        return busca(QModelIndex());
    }
    static QStringList Temporales() { return QDir(Global::CarpetaTemp()).entryList(QDir::Files | QDir::Hidden); }
};

// Whether a pixel mostly of this colour (one channel well above the other
// two, the lines being smoothed) lies within 3 pixels of the world point, in
// the bitmap the control shows.
bool colorCerca(const DwgDraw::TDwgsControl* control, const General::TPointDouble& mundo, QColor color)
{
    const auto domina = [](QColor c, QColor como) {
        const int v[3] = {c.red(), c.green(), c.blue()};
        const int k = como == QColor(Qt::blue) ? 2 : como == QColor(Qt::red) ? 0 : 1;
        return v[k] > v[(k + 1) % 3] + 60 && v[k] > v[(k + 2) % 3] + 60;
    };
    QPoint p;
    control->DwgsSurface()->WorldToPixel(mundo, p);
    const QImage* img = control->Bitmap();
    if (!img)
        return false;
    const int y = img->height() - 1 - p.y();
    // Six pixels around: the point's mark is a red ring of five.
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx) {
            const int px = p.x() + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < img->width() && py < img->height() && domina(QColor(img->pixel(px, py)), color))
                return true;
        }
    return false;
}

} // namespace

TEST_F(Puntos, ACouplingPointShowsTheSashPlacedOnItInBlue)
{
    QStringList lista;
    bool listaVisible = false, listaOcultaEnVano = true;
    QString infoOtro, ancho, alto, x, y;
    int dwgsConCompo = -1, dwgsSinCompo = -1, dibujosAntes = -1, dwgsDeNuevo = -1;
    bool azulDeNuevo = false;
    DwgDraw::TExtents colocacion{};
    bool azulEnSuLado = false, azulSinCompo = true, puntoMarcado = false;
    bool zoomMenos = true, zoomMas = false;
    int anchoColumna = -1;
    QString elegido;
    d.Then([&](TForm& f) {
        // The code typed into the grid's search, then Show.
        TMyDbGrid* g = test::Find<TMyDbGrid>(f, "Grid");
        g->setFocus();
        Teclea(g, Demo::kMarcoPR);
        elegido = Campo(data().Perfiles, "CODIGO");
        Pulsa(f, "Button_Show");
        QTest::keyClick(g, Qt::Key_Escape);
    });
    d.Then([&](TForm& f) {
        // Nothing drawn until the page is shown.
        DwgDraw::TDwgsSurface* antes = test::Find<DwgDraw::TDwgsControl>(f, "Puntos_Dibujo")->DwgsSurface();
        dibujosAntes = antes->DwgsCount() + antes->PicturesCount();
        Pagina(f, "PagPuntos");
        ancho = test::Find<QLabel>(f, "Puntos_PanelW")->text();
        alto = test::Find<QLabel>(f, "Puntos_PanelH")->text();
        // A point that couples with no profile: no list.
        EXPECT_TRUE(EligePunto(f, Datos::dptcVano, -10));
        listaOcultaEnVano = !test::Find<QWidget>(f, "Puntos_Encuentros_Panel")->isVisibleTo(&f);
        EXPECT_TRUE(EligePunto(f, Datos::dptcAcoplaPerfil, 50));
        listaVisible = test::Find<QWidget>(f, "Puntos_Encuentros_Panel")->isVisibleTo(&f);
        auto* l = test::Find<QListView>(f, "Puntos_Encuentros");
        for (int r = 0; r < l->model()->rowCount(); ++r)
            lista << l->model()->index(r, 0).data().toString();
        infoOtro = test::Find<QLabel>(f, "Puntos_Encuentros_PanelInfo")->text();
        auto* dibujo = test::Find<DwgDraw::TDwgsControl>(f, "Puntos_Dibujo");
        dibujo->repaint();
        DwgDraw::TDwgsSurface* s = dibujo->DwgsSurface();
        dwgsConCompo = s->DwgsCount();
        if (s->DwgsCount() > 1)
            colocacion = s->Dwgs(1)->VirtualExtents;
        azulEnSuLado = colorCerca(dibujo, {42, 36}, QColor(Qt::blue));
        puntoMarcado = colorCerca(dibujo, {50, 0}, QColor(Qt::red));
        // The pointer over the selected point.
        QPoint px;
        s->WorldToPixel({50, 0}, px);
        const QPoint en(px.x() + dibujo->RectBitmap().Left, dibujo->RectBitmap().Bottom - px.y());
        QMouseEvent mueve(QEvent::MouseMove, QPointF(en), dibujo->mapToGlobal(QPointF(en)), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(dibujo, &mueve);
        x = test::Find<QLabel>(f, "Puntos_PanelX")->text();
        y = test::Find<QLabel>(f, "Puntos_PanelY")->text();
        Captura(f, "Perfiles_Edit_Puntos");
        // "Compo" up: only the frame with its point.
        Pulsa(f, "Puntos_Button_Otro");
        dibujo->repaint();
        dwgsSinCompo = s->DwgsCount();
        azulSinCompo = colorCerca(dibujo, {42, 36}, QColor(Qt::blue));
        // Down again: the sash as before (its section read once for the form).
        Pulsa(f, "Puntos_Button_Otro");
        dibujo->repaint();
        dwgsDeNuevo = s->DwgsCount();
        azulDeNuevo = colorCerca(dibujo, {42, 36}, QColor(Qt::blue));
        Pulsa(f, "Puntos_Button_Otro");
        // Zoom- from 990: 1000, and no further.
        Fichero_Perfiles_Edit::RecuerdoPuntos().Margen = 990;
        Pulsa(f, "Puntos_Button_ZoomOut");
        zoomMenos = test::Find<QToolButton>(f, "Puntos_Button_ZoomOut")->isEnabled();
        zoomMas = test::Find<QToolButton>(f, "Puntos_Button_ZoomIn")->isEnabled();
        test::Find<QSplitter>(f, "Puntos_Splitter")->setSizes({420, 700});
        anchoColumna = test::Find<QSplitter>(f, "Puntos_Splitter")->sizes().front();
        Pulsa(f, "Button_Exit");
    });
    EXPECT_FALSE(Fichero_Perfiles::Abrir(General::tem_Edit));
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    EXPECT_EQ(elegido, Demo::kMarcoPR);
    EXPECT_EQ(dibujosAntes, 0);
    EXPECT_EQ(ancho, QStringLiteral("60"));
    EXPECT_EQ(alto, QStringLiteral("55"));
    EXPECT_TRUE(listaOcultaEnVano);
    EXPECT_TRUE(listaVisible);
    EXPECT_EQ(lista, QStringList{Demo::kHojaPR});
    EXPECT_EQ(infoOtro, QStringLiteral("Hoja PR60"));
    EXPECT_EQ(dwgsConCompo, 2);
    EXPECT_DOUBLE_EQ(colocacion.x, 42);
    EXPECT_DOUBLE_EQ(colocacion.y, 0);
    EXPECT_DOUBLE_EQ(colocacion.w, 68);
    EXPECT_DOUBLE_EQ(colocacion.h, 72);
    EXPECT_TRUE(azulEnSuLado);
    EXPECT_TRUE(puntoMarcado);
    EXPECT_EQ(x, QStringLiteral("50"));
    EXPECT_EQ(y, QStringLiteral("0"));
    EXPECT_EQ(dwgsSinCompo, 1);
    EXPECT_FALSE(azulSinCompo);
    EXPECT_EQ(dwgsDeNuevo, 2);
    EXPECT_TRUE(azulDeNuevo);
    EXPECT_FALSE(zoomMenos);
    EXPECT_TRUE(zoomMas);
    // Kept for the run.
    const Fichero_Perfiles_Edit::TRecuerdoPuntos& r = Fichero_Perfiles_Edit::RecuerdoPuntos();
    EXPECT_EQ(r.Margen, 1000);
    EXPECT_FALSE(r.Compo);
    EXPECT_TRUE(r.Lista);
    EXPECT_EQ(r.Ancho, anchoColumna);
    EXPECT_TRUE(Temporales().isEmpty()) << Temporales().join(' ').toStdString();
}

// Space on a matching point adds its profile to the point's codes, again takes
// it out, while the points may be changed; on read-only points it does
// nothing. Esc on the list closes the form.
TEST_F(Puntos, SpaceOnAMatchingPointTogglesItsCodeWhileThePointsAreEditable)
{
    QList<QStringList> codigos;
    int resultado = mrNone;
    d.Then([&](TForm& f) {
        TMyDbGrid* g = test::Find<TMyDbGrid>(f, "Grid");
        g->setFocus();
        Teclea(g, Demo::kMarcoPR);
        Pulsa(f, "Button_Show");
        QTest::keyClick(g, Qt::Key_Escape);
    });
    d.Then([&](TForm& f) {
        Pagina(f, "PagPuntos");
        ASSERT_TRUE(EligePunto(f, Datos::dptcAcoplaPerfil, 50));
        TArbolPerfilModelo* arbol = test::Find<TPerfilesArbol>(f, "Puntos_Tree")->Modelo();
        const int punto = arbol->TreeViewSelectedItem();
        auto* l = test::Find<QListView>(f, "Puntos_Encuentros");
        ASSERT_EQ(l->model()->rowCount(), 1);
        l->setFocus();
        const auto espacio = [&] {
            QTest::keyClick(l, Qt::Key_Space);
            codigos << DP::DatosPerfilPuntos->Items(punto)->OtrosCodigos;
        };
        espacio(); // read-only
        arbol->SetTreeViewReadOnly(false);
        espacio();
        espacio();
        QTest::keyClick(l, Qt::Key_Escape);
        resultado = f.ModalResult();
        Pulsa(f, "Button_Exit");
    });
    EXPECT_FALSE(Fichero_Perfiles::Abrir(General::tem_Edit));
    const QList<QStringList> esperados{{}, {Demo::kHojaPR}, {}};
    EXPECT_EQ(codigos, esperados);
    EXPECT_EQ(resultado, mrCancel);
}

TEST_F(Puntos, ThePointDialogShowsTheCouplingPointsPanelsAndCopiesItsLists)
{
    QString titulo, serie;
    bool elOtro = false, incluir = false, y = false, pegar = true, copiar = false;
    QByteArray bloque;
    d.Then([&](TForm& f) {
        Pagina(f, "PagPuntos");
        EXPECT_TRUE(EligePunto(f, Datos::dptcAcoplaPerfil, 50));
        QTest::keyClick(test::Find<TPerfilesArbol>(f, "Puntos_Tree"), Qt::Key_Space);
        Pulsa(f, "Button_Exit");
    });
    d.Then([&](TForm& f) {
        titulo = f.windowTitle();
        elOtro = test::Find<QWidget>(f, "PanelOtro")->isVisibleTo(&f);
        incluir = test::Find<QWidget>(f, "PanelIncluir")->isVisibleTo(&f);
        y = test::Find<QWidget>(f, "EdY")->isVisibleTo(&f) && test::Find<QWidget>(f, "EdGirarOtro")->isVisibleTo(&f);
        serie = test::Find<TMyDrawGrid>(f, "GridSeries")->CellText(0, 0);
        pegar = test::Find<QWidget>(f, "Otros_Button_ClipPaste")->isEnabled() ||
                test::Find<QWidget>(f, "Otros_Button_Clear")->isEnabled();
        copiar = test::Find<QWidget>(f, "Otros_Button_ClipCopy")->isEnabled();
        EXPECT_TRUE(SoloLectura(f.findChildren<QWidget*>()));
        Captura(f, "Perfiles_Edit_EditPunto");
        Pulsa(f, "Otros_Button_ClipCopy");
        bloque = QGuiApplication::clipboard()->mimeData()->data(C::kMimePuntoOtros);
        Pulsa(f, "Button_Exit");
    });
    ASSERT_TRUE(Busca(data().Perfiles, Demo::kMarcoPR, 13));
    EXPECT_FALSE(Fichero_Perfiles_Edit::Abrir(General::rem_Show));
    EXPECT_EQ(titulo, QStringLiteral("Mostrando punto de perfil"));
    EXPECT_TRUE(elOtro);
    EXPECT_TRUE(incluir);
    EXPECT_TRUE(y);
    EXPECT_EQ(serie, Demo::kSeriePracticable);
    EXPECT_FALSE(pegar);
    EXPECT_TRUE(copiar);
    // Not "Todos", the one series PR60, no codes.
    EXPECT_EQ(bloque, QByteArray::fromHex("1200") + "TALVEX-PUNTOSOTROS" + QByteArray::fromHex("00 01000000 0400") + "PR60" +
                          QByteArray::fromHex("00000000"));
}

TEST_F(Puntos, WithTodosOneSeriesAndNoCodesCopyIsThirtyThreeBytes)
{
    TDatos_Perfil_Puntos v;
    v.SetPerfil(QStringLiteral("P"));
    TDatos_Perfil_Puntos_Item p;
    p.Perfil = QStringLiteral("P");
    p.Utilizacion = Datos::dpuPriCerco;
    p.Caso = Datos::dptcAcoplaLamas;
    p.X = 12.5;
    p.OtrosTodos = true;
    p.OtrosSeries = {QStringLiteral("S1")};
    p.OtrosCodigos = {QStringLiteral("LAMAS40"), QStringLiteral("AAA")};
    QByteArray conCodigos, sinCodigos;
    QStringList codigos;
    bool elOtro = true, incluir = false;
    QString x;
    d.Then([&](TForm& f) {
        elOtro = test::Find<QWidget>(f, "PanelOtro")->isVisibleTo(&f);
        incluir = test::Find<QWidget>(f, "PanelIncluir")->isVisibleTo(&f);
        x = test::Find<QLineEdit>(f, "EdX")->text();
        codigos = Celdas(test::Find<TMyDrawGrid>(f, "GridCodigos"));
        Pulsa(f, "Otros_Button_ClipCopy");
        conCodigos = QGuiApplication::clipboard()->mimeData()->data(C::kMimePuntoOtros);
        Pulsa(f, "Button_Exit");
    });
    EXPECT_FALSE(Fichero_Perfiles_Edit_EditPunto::Abrir(&v, General::rem_Show, p));
    // Slats: "Incluir" but not "El otro"; the codes sorted and named as slat sets.
    EXPECT_FALSE(elOtro);
    EXPECT_TRUE(incluir);
    EXPECT_EQ(x, QStringLiteral("12,5"));
    EXPECT_EQ(codigos, (QStringList{"AAA|", "LAMAS40|Lamas fijas 40"}));
    EXPECT_TRUE(conCodigos.endsWith(QByteArray::fromHex("02000000 0300") + "AAA" + QByteArray::fromHex("0700") + "LAMAS40"));

    p.OtrosCodigos.clear();
    d.Then([&](TForm& f) {
        Pulsa(f, "Otros_Button_ClipCopy");
        sinCodigos = QGuiApplication::clipboard()->mimeData()->data(C::kMimePuntoOtros);
        Pulsa(f, "Button_Exit");
    });
    EXPECT_FALSE(Fichero_Perfiles_Edit_EditPunto::Abrir(&v, General::rem_Show, p));
    EXPECT_EQ(sinCodigos.size(), 33);
    EXPECT_EQ(sinCodigos, QByteArray::fromHex("1200") + "TALVEX-PUNTOSOTROS" + QByteArray::fromHex("01 01000000 0200") +
                              "S1" + QByteArray::fromHex("00000000"));
}

// The point dialog whole at 1366 x 768 (the work area 1366 x 728): a
// coupling of PR60-M with a sash, at X = 1234,5 and Y = −1050,25, including
// the series PR60 and the profile PR60-H ("Hoja PR60"), not "Todos".
// X and Y show one decimal, grouped by thousands, rounded by the program's
// one rule (ties to even): "1.234,5" and "-1.050,2" (seven and eight characters: no box may cut
// them to six).  Every control shown is at least as wide as its contents:
// "Todos" with its caption, each grid with all its columns, each label and
// name panel with its text, each box with its figure; and the dialog lies
// inside the work area.  The user clicks "Todos" where it shows: in show
// mode it keeps the point's value (read-only), in edit mode it is ticked;
// Copy carries what the box then holds (the flag byte after the mark).
TEST_F(Puntos, ThePointDialogIsWholeAndItsTodosIsClickedWhereItShows)
{
    TDatos_Perfil_Puntos v;
    v.SetPerfil(Demo::kMarcoPR);
    TDatos_Perfil_Puntos_Item p;
    p.Perfil = Demo::kMarcoPR;
    p.Utilizacion = Datos::dpuPriCerco;
    p.Caso = Datos::dptcAcoplaPerfil;
    p.OtroUtilizacion = Datos::dpuPriHoja;
    p.X = 1234.5;
    p.Y = -1050.25;
    p.OtrosSeries = {Demo::kSeriePracticable};
    p.OtrosCodigos = {Demo::kHojaPR};
    struct Caso {
        General::TRecordEditMode modo;
        bool todos; // "Todos" after the click
    };
    // Read-only in every mode: the click reaches the check box, which stays as it was.
    for (const Caso caso : {Caso{General::rem_Show, false}, Caso{General::rem_Edit, false}}) {
        SCOPED_TRACE(int(caso.modo));
        QString x, y, codigo;
        QStringList cortados;
        bool dentro = false, visible = false, bajoElRaton = false, marcado = !caso.todos;
        int ancho = 0, anchoPedido = 0;
        QByteArray bloque;
        d.Then([&](TForm& f) {
            x = test::Find<QLineEdit>(f, "EdX")->text();
            y = test::Find<QLineEdit>(f, "EdY")->text();
            codigo = test::Find<TMyDrawGrid>(f, "GridCodigos")->CellText(0, 1);
            dentro = QRect(0, 0, 1366, 728).contains(f.frameGeometry());
            for (QWidget* w : f.findChildren<QWidget*>()) {
                if (!w->isVisibleTo(&f))
                    continue;
                const QString nombre = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                                 : w->objectName();
                if (auto* e = qobject_cast<QLineEdit*>(w)) {
                    // The figure, and its frame and margins of 4 pixels a side.
                    if (e->fontMetrics().horizontalAdvance(e->text()) + 8 > e->width())
                        cortados << nombre;
                } else if (auto* g = qobject_cast<TMyDrawGrid*>(w)) {
                    int columnas = 0;
                    for (int k = 0; k < g->model()->columnCount(); ++k)
                        columnas += g->columnWidth(k);
                    if (columnas > g->viewport()->width())
                        cortados << nombre;
                } else if (auto* l = qobject_cast<QLabel*>(w)) {
                    if (l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width())
                        cortados << nombre;
                } else if (qobject_cast<TMyCheckBox*>(w)) {
                    if (w->width() < w->sizeHint().width())
                        cortados << nombre;
                }
            }
            auto* todos = test::Find<TMyCheckBox>(f, "EdOtrosTodos");
            visible = todos->isVisibleTo(&f);
            ancho = todos->width();
            anchoPedido = todos->sizeHint().width();
            if (caso.modo == General::rem_Show) {
                EXPECT_TRUE(talvex_test::RenderMatches(f.grab().toImage(), QStringLiteral("punto_perfil"), {48, 1500}));
            }
            Captura(f, caso.modo == General::rem_Show ? "Perfiles_Edit_EditPunto_Entero" : "Perfiles_Edit_EditPunto_Editando");
            // The click where the caption shows, through the dialog: whatever
            // lies there takes it.
            const QPoint enLaCaja(ancho - 6, todos->height() / 2);
            QWidget* bajo = f.childAt(todos->mapTo(&f, enLaCaja));
            bajoElRaton = bajo == todos;
            if (bajo)
                QTest::mouseClick(bajo, Qt::LeftButton, Qt::NoModifier, bajo->mapFromGlobal(todos->mapToGlobal(enLaCaja)));
            QApplication::processEvents();
            marcado = todos->Checked();
            Pulsa(f, "Otros_Button_ClipCopy");
            bloque = QGuiApplication::clipboard()->mimeData()->data(C::kMimePuntoOtros);
            Pulsa(f, "Button_Exit");
        });
        EXPECT_FALSE(Fichero_Perfiles_Edit_EditPunto::Abrir(&v, caso.modo, p));
        EXPECT_EQ(x, QStringLiteral("1.234,5"));
        EXPECT_EQ(y, QStringLiteral("-1.050,2"));   // one decimal, ties to even
        EXPECT_EQ(codigo, QStringLiteral("Hoja PR60"));
        EXPECT_TRUE(dentro);
        EXPECT_TRUE(cortados.isEmpty()) << cortados.join(' ').toStdString();
        EXPECT_TRUE(visible);
        EXPECT_GE(ancho, anchoPedido);
        EXPECT_GT(ancho, 40);
        EXPECT_TRUE(bajoElRaton);
        EXPECT_EQ(marcado, caso.todos);
        // "TALVEX-PUNTOSOTROS" after its length, then the flag.
        ASSERT_GT(bloque.size(), 20);
        EXPECT_EQ(bloque.at(20), caso.todos ? '\x01' : '\x00');
        EXPECT_TRUE(bloque.endsWith(QByteArray::fromHex("01000000 0600") + "PR60-H"));
    }
}

TEST_F(Puntos, ThePlansShowOpensTheSectionWithItsSizesAndWritesNothing)
{
    const QStringList antes = Volcado(data().Perfiles);
    QString titulo, anchoOld, altoNew, giro;
    int dwgs = -1;
    bool soloLectura = false, guardar = true;
    d.Then([&](TForm& f) {
        Pulsa(f, "DibBmp_Button_Show");
        Pulsa(f, "Button_Exit");
    });
    d.Then([&](TForm& f) {
        titulo = f.windowTitle();
        anchoOld = test::Find<QLineEdit>(f, "EdWidthOld")->text();
        altoNew = test::Find<QLineEdit>(f, "EdHeightNew")->text();
        giro = test::Find<TMyComboBox>(f, "EdGiro")->currentText();
        dwgs = test::Find<DwgDraw::TDwgsControl>(f, "Dibujo")->DwgsSurface()->DwgsCount();
        soloLectura = SoloLectura(f.findChildren<QWidget*>());
        guardar = test::Find<QWidget>(f, "Button_Save")->isEnabled();
        Captura(f, "Perfiles_Edit_EditDibujo");
        Pulsa(f, "Button_Exit");
    });
    ASSERT_TRUE(Busca(data().Perfiles, Demo::kMarcoPR, 13));
    EXPECT_FALSE(Fichero_Perfiles_Edit::Abrir(General::rem_Show));
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    EXPECT_EQ(titulo, QStringLiteral("Mostrando dibujo vectorial del perfil PR60-M"));
    EXPECT_EQ(anchoOld, QStringLiteral("60,0"));
    EXPECT_EQ(altoNew, QStringLiteral("55,0"));
    EXPECT_EQ(giro, QStringLiteral("Normal"));
    EXPECT_EQ(dwgs, 1);
    EXPECT_TRUE(soloLectura);
    EXPECT_FALSE(guardar);
    EXPECT_EQ(Volcado(data().Perfiles), antes);
    EXPECT_TRUE(Temporales().isEmpty());
}

TEST_F(Puntos, ADwgSectionShowsItsPictureOrNothingButTheMessage)
{
    // Two profiles whose drawing is a DWG file: one with its picture, one without.
    const QByteArray dwg = QByteArray("AC1018") + QByteArray(500, '\x02');
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        Demo::SeccionImagen(40, 30, {10}).save(&b, "PNG");
    }
    for (const char* codigo : {"DWG-IMG", "DWG-SIN"}) {
        data().Perfiles.Append();
        data().Perfiles.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QLatin1String(codigo));
        data().Perfiles.FieldByName(QStringLiteral("DIBDWG"))->SetAsBytes(dwg);
        if (QByteArray(codigo) == "DWG-IMG")
            data().Perfiles.FieldByName(QStringLiteral("DIBBMP"))->SetAsBytes(png);
        Global::TInfoDibujo info;
        info.OriginalExtents = {20, 15, 40, 30};
        info.Rotated = {drNormal, 40, 30};
        info.VirtualExtents = {0, 0, 40, 30};
        Global::InfoDibujo_Guarda(info, &data().Perfiles);
        data().Perfiles.Post();
    }
    int imagenes = -1, dwgs = -1;
    QString ancho;
    d.Then([&](TForm& f) {
        DwgDraw::TDwgsSurface* s = test::Find<DwgDraw::TDwgsControl>(f, "Dibujo")->DwgsSurface();
        imagenes = s->PicturesCount();
        dwgs = s->DwgsCount();
        ancho = test::Find<QLineEdit>(f, "EdWidthNew")->text();
        Captura(f, "Perfiles_Edit_EditDibujo_Imagen");
        f.SetModalResult(mrCancel);
    });
    ASSERT_TRUE(Busca(data().Perfiles, QStringLiteral("DWG-IMG"), 13));
    EXPECT_FALSE(Fichero_Perfiles_Edit_EditDibujo::Abrir(QString(), nullptr));
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    EXPECT_EQ(imagenes, 1);
    EXPECT_EQ(dwgs, 0);
    EXPECT_EQ(ancho, QStringLiteral("40,0"));
    EXPECT_TRUE(Temporales().isEmpty());

    QString mensaje;
    EsperaMensaje(d, &mensaje);
    d.Then([&](TForm& f) {
        DwgDraw::TDwgsSurface* s = test::Find<DwgDraw::TDwgsControl>(f, "Dibujo")->DwgsSurface();
        imagenes = s->PicturesCount();
        dwgs = s->DwgsCount();
        ancho = test::Find<QLineEdit>(f, "EdWidthNew")->text();
        f.SetModalResult(mrCancel);
    });
    ASSERT_TRUE(Busca(data().Perfiles, QStringLiteral("DWG-SIN"), 13));
    EXPECT_FALSE(Fichero_Perfiles_Edit_EditDibujo::Abrir(QString(), nullptr));
    EXPECT_EQ(mensaje, QStringLiteral("Imposible cargar el dibujo"));
    EXPECT_EQ(imagenes + dwgs, 0);
    EXPECT_EQ(ancho, QString());
    EXPECT_TRUE(Temporales().isEmpty());
}

TEST_F(Puntos, ATableWithoutTheBlobFieldsOpensNoDrawing)
{
    // The drawing dialog needs the three blobs of PERFILES; a closed table has none.
    ASSERT_TRUE(Busca(data().Perfiles, Demo::kMarcoPR, 13));
    data().Perfiles.Cierra();
    EXPECT_FALSE(Fichero_Perfiles_Edit_EditDibujo::Abrir(QString(), nullptr));
    EXPECT_EQ(d.Reporter->messages,
              QStringList{"Error en el formato del dibujo vectorial guardado en la base de datos"});
    EXPECT_EQ(d.Runner->Runs, 0);
    data().Perfiles.Abre();
}

// Opened to edit or add, the point dialog takes Save, but nothing goes back
// into the point: it never ends True.  Before, Save ended it True with the
// caller's point unchanged.
TEST_F(Puntos, ThePointDialogNeverSaysItStoredThePoint)
{
    TDatos_Perfil_Puntos v;
    v.SetPerfil(Demo::kMarcoPR);
    TDatos_Perfil_Puntos_Item p;
    p.Perfil = Demo::kMarcoPR;
    p.Utilizacion = Datos::dpuPriCerco;
    p.Caso = Datos::dptcAcoplaPerfil;
    p.X = 12.5;
    for (const General::TRecordEditMode modo : {General::rem_Edit, General::rem_Add}) {
        SCOPED_TRACE(int(modo));
        d.Then([&](TForm& f) {
            test::Find<QLineEdit>(f, "EdX")->setText(QStringLiteral("99"));
            Pulsa(f, "Button_Save");
            if (f.ModalResult() == mrNone)
                f.SetModalResult(mrCancel);
        });
        TDatos_Perfil_Puntos_Item q = p;
        EXPECT_FALSE(Fichero_Perfiles_Edit_EditPunto::Abrir(&v, modo, q));
        EXPECT_DOUBLE_EQ(q.X, 12.5);
    }
}

// Opened to edit or add, the point dialog only shows, as the profile form's
// other row dialogs do: every box, combo and check read-only, Save, Paste and
// Clear off, Copy on.  Before, an edit or add mode left its boxes editable
// and Save on, though nothing typed went back into the point.
TEST_F(Puntos, ThePointDialogAskedToEditOrAddOnlyShows)
{
    TDatos_Perfil_Puntos v;
    v.SetPerfil(Demo::kMarcoPR);
    TDatos_Perfil_Puntos_Item p;
    p.Perfil = Demo::kMarcoPR;
    p.Utilizacion = Datos::dpuPriCerco;
    p.Caso = Datos::dptcAcoplaPerfil;
    p.OtroUtilizacion = Datos::dpuPriHoja;
    p.X = 12.5;
    p.OtrosSeries = {Demo::kSeriePracticable};
    for (const General::TRecordEditMode modo : {General::rem_Edit, General::rem_Add}) {
        SCOPED_TRACE(int(modo));
        bool soloLectura = false, guardar = true, pegar = true, vaciar = true, copiar = false;
        d.Then([&](TForm& f) {
            soloLectura = SoloLectura(f.findChildren<QWidget*>());
            guardar = test::Find<QWidget>(f, "Button_Save")->isEnabled();
            pegar = test::Find<QWidget>(f, "Otros_Button_ClipPaste")->isEnabled();
            vaciar = test::Find<QWidget>(f, "Otros_Button_Clear")->isEnabled();
            copiar = test::Find<QWidget>(f, "Otros_Button_ClipCopy")->isEnabled();
            Pulsa(f, "Button_Save");
            if (f.ModalResult() == mrNone)
                f.SetModalResult(mrCancel);
        });
        TDatos_Perfil_Puntos_Item q = p;
        EXPECT_FALSE(Fichero_Perfiles_Edit_EditPunto::Abrir(&v, modo, q));
        EXPECT_TRUE(soloLectura);
        EXPECT_FALSE(guardar);
        EXPECT_FALSE(pegar);
        EXPECT_FALSE(vaciar);
        EXPECT_TRUE(copiar);
        EXPECT_DOUBLE_EQ(q.X, 12.5);
    }
}
