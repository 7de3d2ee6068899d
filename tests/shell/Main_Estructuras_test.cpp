// The whole road of a catalogue structure, by mouse and keys as a new user
// goes it on the demo folder: the main window's "Ficheros" › "Estructuras",
// FIJO-MONT edited (its transom deleted, a new one inserted and dragged, its
// profile and the upper glass given), calculated, its cut list read, saved,
// and the browse showing the tick and the new preview.
#include "CatalogoTestSupport.h"
#include "ControlsTestSupport.h"

#include "controls/drawing/ImageExt.h"
#include "controls/inputs/MyButton.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/grids/MyDrawGrid.h"
#include "demo/Demo_Codigos.h"
#include "platform/db/DataSetTableModel.h"
#include "platform/db/Field.h"
#include "shell/Main.h"
#include "shell/Shell_Hooks.h"
#include "structure/Estructura.h"
#include "structure_display/Datos_Estructura_Control.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Diario.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Grids_Reglas.h"
#include "structure_editor/design/EstructuraCtrl.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace catalogotest;
using namespace talvex::Datos;
using talvex::test::DialogScope;
using Form = talvex::TDiarioPresupuestos_Edit_LineaEstructura_Form;
namespace LEGrids = talvex::DiarioPresupuestos_Edit_LineaEstructura_Grids;

namespace {

const QString kFijoMont = QStringLiteral("FIJO-MONT");

template <class T>
T* control(QWidget& f, const char* nombre)
{
    T* w = f.findChild<T*>(QLatin1String(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
}

void pulsa(QWidget& f, const char* boton)
{
    auto* b = control<QWidget>(f, boton);
    ASSERT_TRUE(b && b->isEnabled() && b->isVisible()) << boton;
    QTest::mouseClick(b, Qt::LeftButton);
}

// A menu of the bar opened with the mouse, then one of its entries clicked.
void menu(TMainForm& w, const char* grupo, const char* entrada)
{
    QMenuBar* barra = w.menuBar();
    QMenu* m = w.Grupo(QLatin1String(grupo));
    ASSERT_NE(m, nullptr);
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(m->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m->isVisible(); }, 2000)) << grupo;
    QAction* a = w.Accion(QLatin1String(entrada));
    ASSERT_TRUE(a && a->isEnabled() && a->isVisible()) << entrada;
    QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
}

// A page of the editor chosen by clicking its tab.
void pagina(Form& f, QWidget* p)
{
    QTabBar* barra = f.Paginas->tabBar();
    const int i = f.Paginas->indexOf(p);
    ASSERT_GE(i, 0);
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
    ASSERT_EQ(f.Paginas->currentWidget(), p);
}

// The pixel of a drawing point of a view, checked to be inside it.
QPoint pixel(TEstructuraCtrl* c, double x, double y)
{
    c->repaint();
    const QPoint p = c->PixelDeMundo(x, y);
    EXPECT_TRUE(c->rect().contains(p)) << x << ", " << y;
    return p;
}

void clic(TEstructuraCtrl* c, double x, double y)
{
    const QPoint p = pixel(c, x, y);
    QTest::mouseMove(c, p);
    QTest::mouseClick(c, Qt::LeftButton, {}, p);
}

QString codigo(TData& d)
{
    return d.Estructu.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed();
}

// The browse's grid moved down with the arrow keys to Codigo.
bool vaA(QWidget& f, TData& d, const QString& Codigo)
{
    auto* g = control<TMyDbGrid>(f, "Grid");
    QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < d.Estructu.RecordCount() && codigo(d) != Codigo; ++i)
        QTest::keyClick(g, Qt::Key_Down);
    return codigo(d) == Codigo;
}

const TEstructuraElemento* vidrioDe(const TEstructura& e, bool Arriba)
{
    const TEstructuraElemento* r = nullptr;
    for (int i = 0; i < e.Elementos().Count(); ++i)
        if (const TEstructuraElemento* el = e.Elementos().EnUso(i); el && el->Tipo == deetVidrio)
            if (!r || (Arriba ? el->DibY1 > r->DibY1 : el->DibY1 < r->DibY1))
                r = el;
    return r;
}

// The view column of a grid's caption (-1: not shown).
int columna(TMyDrawGrid* g, const QString& Caption)
{
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (g->model()->headerData(c, Qt::Horizontal).toString() == Caption)
            return c;
    return -1;
}

QString celda(TMyDrawGrid* g, int Fila, const char* Caption)
{
    const int c = columna(g, QString::fromUtf8(Caption));
    EXPECT_GE(c, 0) << Caption;
    return g->model()->data(g->model()->index(Fila, c)).toString();
}

// A row clicked, scrolled into view first as the wheel would.
void clicFila(TMyDrawGrid* g, int Fila)
{
    const QModelIndex i = g->model()->index(Fila, 0);
    g->scrollTo(i);
    ASSERT_TRUE(g->viewport()->rect().contains(g->visualRect(i).center()));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    ASSERT_EQ(g->LineSelected(), Fila);
}

// The ends of the cut figure as painted in its cell: "|" a square end, "/"
// or "\" the edge leaning as a 45º cut leans it (its top corner moved in by
// the figure's height, so half of it at mid height), read in the picture of
// the grid: ink is what differs from the cell's middle.
QString extremos(const QImage& Img, const QRect& Celda)
{
    const int top = Celda.top() + 5, bottom = Celda.bottom() - 5, h = bottom - top, y = (top + bottom) / 2;
    const QRgb fondo = Img.pixel(Celda.center().x(), y);
    const auto tinta = [&](int x) {
        for (int dx = -1; dx <= 1; ++dx)
            if (Img.pixel(x + dx, y) != fondo)
                return true;
        return false;
    };
    const int izq = Celda.left() + 2, der = Celda.right() - 2, medio = (h + 1) / 2;
    QString r;
    r += tinta(izq) && !tinta(izq + medio) ? '|' : !tinta(izq) && tinta(izq + medio) ? '/' : '?';
    r += tinta(der) && !tinta(der - medio) ? '|' : !tinta(der) && tinta(der - medio) ? '\\' : '?';
    return r;
}

class Camino : public ::testing::Test {
protected:
    Camino()
    {
        Shell::InstallMaestros();
    }
    ~Camino() override { DiarioPresupuestos_Edit_LineaEstructura::SetDialogosDiario(nullptr); }

    Entorno e;
    DialogScope dialogos;
};

} // namespace

TEST_F(Camino, FromTheMainMenuToTheSavedCatalogueStructure)
{
    TData& d = e.D();
    TMainForm ventana(d);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    ASSERT_TRUE(e.EnEstructura(kFijoMont));
    const QImage previaAntes = QImage::fromData(d.Estructu.FieldByName(QStringLiteral("IMG"))->AsBytes(), "BMP")
                                   .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(previaAntes.isNull());

    // The cut list's rows as the grid shows them, cells joined by blanks.
    QStringList perfiles, vidrios;
    bool editado = false;
    QImage previaNueva;
    QString marca;
    dialogos.Then([&](TForm& browse) {
        EXPECT_EQ(browse.windowTitle(), "Estructuras");
        ASSERT_TRUE(vaA(browse, d, kFijoMont));
        dialogos.Then([&](TForm& forma) {
            auto& f = static_cast<Form&>(forma);
            editado = true;
            EXPECT_EQ(f.FEditMode, General::rem_Edit);

            // Diseño: Delete, a click on the stored transom (a third from
            // the top of the frame's drawn inside 30 … 1470: at 990).
            pagina(f, f.Dise_Pagina);
            TEstructuraCtrl* c = f.FControlDise;
            pulsa(f, "Dise_Button_Delete");
            clic(c, 500, 990);
            EXPECT_EQ(vidrioDe(*f.FEstructura, true), vidrioDe(*f.FEstructura, false));   // one light left
            // Tool "H", its dialog's 2 zones taken with Enter, a click on the
            // light's bead (drawn 10 mm wide inside the frame's 30: x 30 … 40).
            dialogos.Then([&](TForm& eto) { QTest::keyClick(&eto, Qt::Key_Return); });
            pulsa(f, "Dise_Button_DivisorH");
            clic(c, 35, 750);
            int t = -1;
            for (int i = 0; i < f.FEstructura->Elementos().Count(); ++i)
                if (const TEstructuraElemento* el = f.FEstructura->Elementos().EnUso(i); el && el->Tipo == deetDivisor)
                    t = i;
            ASSERT_GE(t, 0);
            EXPECT_NE(vidrioDe(*f.FEstructura, true), vidrioDe(*f.FEstructura, false));
            // Cotas: the new transom halves the inside, its sizer drawn at
            // 30 + 1440 / 2 = 750; dragged up to 1000.
            pulsa(f, "Dise_Button_Cotas");
            const QPoint desde = pixel(c, 500, 750), hasta = pixel(c, 500, 1000);
            QTest::mousePress(c, Qt::LeftButton, {}, desde);
            QTest::mouseMove(c, hasta);
            QTest::mouseRelease(c, Qt::LeftButton, {}, hasta);
            const TEstructuraCota* k = f.FEstructura->Cotas().Items(f.FEstructura->Cotas().IndexOf(t, 0));
            ASSERT_NE(k, nullptr);
            EXPECT_FALSE(k->EsRelativa);
            EXPECT_EQ(k->ValorAbs, 1000);

            // Contenido with its grid: Per1.
            pagina(f, f.Cont_Pagina);
            TEstructuraCtrl* cc = f.FControlCont;
            TMyDrawGrid* g = f.Cont_Grid;
            // A new user sees the grid beside the view.
            ASSERT_TRUE(g->isVisible());
            EXPECT_FALSE(g->viewport()->rect().isEmpty());
            pulsa(f, "Cont_Ctrl_Button_Perfiles1");
            // Four frame sides, the transom, four beads a light. Two rows
            // read "[NO DEFINIDO]": the transom's (after the frame's, the
            // elements in order), and the upper light's bead against it,
            // which takes its code from the transom profile's bead table.
            ASSERT_EQ(g->LinesCount(), 13);
            std::vector<int> sinDefinir;
            for (int i = 0; i < g->LinesCount(); ++i)
                if (celda(g, i, "Código") == QLatin1String("[NO DEFINIDO]"))
                    sinDefinir.push_back(i);
            ASSERT_EQ(sinDefinir.size(), 2u);
            const int fila = sinDefinir[0];
            EXPECT_EQ(fila, 4);
            EXPECT_EQ(LEGrids::FilaContenido(*f.FEstructura, demcPerfiles1, fila).E, t);
            EXPECT_EQ(celda(g, fila, "Utilización"), QString());
            clicFila(g, fila);
            // Selecting it picks its place on the contents view.
            EXPECT_EQ(cc->ConSelectedE, t);
            dialogos.Then([&](TForm& per) {
                auto& fp = static_cast<TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form&>(per);
                EXPECT_EQ(fp.FEditMode, General::rem_Edit);
                QTest::mouseClick(fp.EdPerfil, Qt::LeftButton);
                QTest::keyClicks(fp.EdPerfil, Demo::kTravesanoPR);
                pulsa(per, "Button_Save");
            });
            const int antes = dialogos.Runner->Runs;
            QTest::keyClick(g, Qt::Key_Return);
            EXPECT_EQ(dialogos.Runner->Runs, antes + 1);
            EXPECT_EQ(celda(g, fila, "Código").trimmed(), Demo::kTravesanoPR);
            EXPECT_EQ(celda(g, fila, "Descripción").trimmed(), "Travesaño y montante PR60");
            EXPECT_EQ(celda(g, sinDefinir[1], "Código").trimmed(), Demo::kJunquilloPR);
            // Vid: the upper glass clicked on the drawing, this one only, 4MATE-16-4.
            pulsa(f, "Cont_Ctrl_Button_Paneles");
            pulsa(f, "Cont_Ctrl_Button_Edit");
            dialogos.Then([&](TForm& pan) {
                auto& fp = static_cast<TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Form&>(pan);
                pulsa(pan, "Button_CualesEste");
                QTest::mouseClick(fp.EdCodigo, Qt::LeftButton);
                QTest::keyClick(fp.EdCodigo, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(fp.EdCodigo, Demo::kVidrioMate);
                pulsa(pan, "Button_Save");
            });
            const TEstructuraElemento* arriba = vidrioDe(*f.FEstructura, true);
            ASSERT_NE(arriba, nullptr);
            clic(cc, (arriba->DibX1 + arriba->DibX2) / 2, (arriba->DibY1 + arriba->DibY2) / 2);
            QStringList rellenos;
            for (int i = 0; i < g->LinesCount(); ++i)
                rellenos << celda(g, i, "Tipo").trimmed() + ' ' + celda(g, i, "Código").trimmed();
            rellenos.sort();
            EXPECT_EQ(rellenos, (QStringList{"Vidrio 4-16-4", "Vidrio 4MATE-16-4"}));

            pulsa(f, "Button_Calc");
            EXPECT_TRUE(f.FEstructura->CalcOk());
            EXPECT_TRUE(f.FTabla->FieldByName(QStringLiteral("OKCALC"))->AsBoolean());
            pagina(f, f.Desp_Pagina);
            TMyDrawGrid* dg = f.Desp_Grid;
            ASSERT_TRUE(dg->isVisible());
            dg->repaint();
            const QImage dibujo = dg->viewport()->grab().toImage();
            const int cortes = columna(dg, QStringLiteral("Cortes"));
            ASSERT_GE(cortes, 0);
            for (int i = 0; i < dg->LinesCount(); ++i)
                perfiles << QStringList{celda(dg, i, "Código").trimmed(),
                                        extremos(dibujo, dg->visualRect(dg->model()->index(i, cortes))),
                                        celda(dg, i, "Medida"), celda(dg, i, "Cantida")}
                                .join(' ');
            // Not priced yet: no finish nor cost columns.
            EXPECT_LT(columna(dg, QStringLiteral("Acab")), 0);
            EXPECT_LT(columna(dg, QStringLiteral("Coste tot")), 0);
            pulsa(f, "Desp_Button_Paneles");
            for (int i = 0; i < dg->LinesCount(); ++i)
                vidrios << QStringList{celda(dg, i, "Tipo").trimmed(), celda(dg, i, "Código").trimmed(),
                                       celda(dg, i, "Ancho"), celda(dg, i, "Alto"), celda(dg, i, "Cantida")}
                               .join(' ');
            pulsa(f, "Button_Save");
        });
        pulsa(browse, "Button_Edit");
        // Back in the browse, on the saved record.
        EXPECT_EQ(codigo(d), kFijoMont);
        auto* g = control<TMyDbGrid>(browse, "Grid");
        for (int col = 0; col < g->Model()->columnCount(); ++col)
            if (g->ColumnField(col)->FieldName() == QLatin1String("OKCALCStr"))
                marca = g->Model()->data(g->Model()->index(g->currentIndex().row(), col)).toString();
        previaNueva = control<TMyImage>(browse, "Imagen")->Picture().Graphic().convertToFormat(QImage::Format_RGB32);
        QTest::keyClick(g, Qt::Key_Escape);
    });
    menu(ventana, "Menu_Ficheros", "Menu_Fic_Estructuras");
    ASSERT_TRUE(editado);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();

    // The cut list, from the demo catalogue's profiles and points:
    // - Frame PR60-M, mitred at the four corners: its "vano" point −10 sets
    //   its face 10 mm in from the outline, its mitre point 10 gives the 10
    //   back at each end, so its bars are the outer sizes: 2 × 1500, 2 × 1000.
    //   The frame's inside runs 10 … 990 across and 10 … 1490 up.
    // - Transom PR60-T across the inside, 980, less the frame's "recto 90"
    //   point against the transom, 55, at each end: 980 − 2 × 55 = 870, once.
    //   Its axis is the dragged 1000: lower light 10 … 1000, upper 1000 … 1490.
    // - Beads PR60-J (table TJ-PR60, straight clipped, "horizontales largos":
    //   horizontal beads, cut at 0, run through, vertical ones, cut at 90,
    //   stop at them). Face offsets: against the frame, the frame's coupling
    //   point with the bead 55 less the bead's with the frame 5 = 50; against
    //   the transom, a divisor measured from its middle 60 / 2 = 30,
    //   |30 − 30| − 5 = −5 (5 mm past the axis). Horizontal: 980 less, at
    //   each end, the vertical bead's 50 and the bead's "recto 0" point 5
    //   (its seat): 980 − 2 × 55 = 870, two a light. Vertical: the height
    //   less, at each end, the horizontal bead's face and its "recto 90"
    //   point 20 (its inner edge): lower 990 − (50 + 20) − (−5 + 20) = 905,
    //   upper 490 − (−5 + 20) − (50 + 20) = 405, two each.
    // Rows by code, then length; each: code, the cut figure's two ends
    // ("|" square, "/" and "\\" the 45º mitres leaning in at the top), length,
    // quantity. The cut list folds straight cuts to square ends: only the
    // frame's mitres lean.
    EXPECT_EQ(perfiles, (QStringList{"PR60-J || 405 2", "PR60-J || 870 4", "PR60-J || 905 2",
                                     "PR60-M /\\ 1000 2", "PR60-M /\\ 1500 2", "PR60-T || 870 1"}));
    // The glass sits 8 mm in from each bead face (the bead's glass point 20
    // less the configuration's glass distance 12): 980 − 2 × 50 − 2 × 8 =
    // 864 wide; lower from 10 + 50 + 8 = 68 to 1000 + 5 − 8 = 997, 929 high
    // (the structure's 4-16-4); upper from 1000 − 5 + 8 = 1003 to
    // 1490 − 50 − 8 = 1432, 429 high (4MATE-16-4).
    EXPECT_EQ(vidrios, (QStringList{"Vidrio 4-16-4 864 929 1", "Vidrio 4MATE-16-4 864 429 1"}));

    // Saved: calculated, the browse's tick, and the preview is the new design's.
    ASSERT_TRUE(e.EnEstructura(kFijoMont));
    EXPECT_TRUE(d.Estructu.FieldByName(QStringLiteral("OKCALC"))->AsBoolean());
    EXPECT_EQ(marca, Estructuras_OKCALCStr(true));
    TEstructura guardada;
    ASSERT_TRUE(guardada.LoadFromField(d.Estructu.FieldByName(QStringLiteral("ESTRUCTURA")), false, true));
    guardada.CalcularDibujo();
    const QByteArray img = d.Estructu.FieldByName(QStringLiteral("IMG"))->AsBytes();
    EXPECT_EQ(img, Datos_Estructura_Control::EstructuraToBmp(&guardada, 400, 300));
    const QImage nueva = QImage::fromData(img, "BMP").convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(nueva, previaAntes);
    EXPECT_EQ(previaNueva.size(), nueva.size());
    EXPECT_EQ(previaNueva, nueva);
}
