// The options dialog of the cut list and the cost printouts: its rules as
// tables, and the dialog driven as the user drives it (OK refused silently
// while no kind is selected, "Solo perfiles" only with pictures and read as
// unticked when hidden, the rights and journals of each printout).
#include "InternoTestSupport.h"

#include "FormFitTestSupport.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "printouts/cutlist/DiarioPresupuestos_Impreso_Despiece.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_CostesElemento.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_CostesReagrupa.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_Interno_Opciones.h"

#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
using namespace talvex::DiarioPresupuestos_Impreso_Interno;
using talvex::test::DialogScope;
using talvex::test::Find;

// Checks the dialog's rules without opening it. Each row pairs the six flags, in list order, with
// the kinds they stand for: flags 1, 3 and 5 give accessories, glass and free materials, flags 2
// and 4 panels and drawers. The last row has no flag set, the one case that may not be accepted.
TEST(InternoOpcionesReglas, ElementosYSeleccion)
{
    const struct {
        std::array<bool, 6> Seleccion;
        std::vector<TDatosEstructura_QueElemento> Elementos;
    } casos[] = {
        {{true, false, false, false, false, false}, {deqe_Perfiles}},
        {{false, true, false, true, false, true}, {deqe_Accesorios, deqe_Vidrios, deqe_Libres}},
        {{false, false, true, false, true, false}, {deqe_Paneles, deqe_Cajones}},
        {{}, {}},
    };
    // The set is built from the row's kinds and compared in both directions, so flags to set and
    // set to flags must agree on the same order.
    for (const auto& c : casos) {
        TDatosEstructura_QueElementos e;
        for (TDatosEstructura_QueElemento k : c.Elementos)
            e.Include(k);
        EXPECT_EQ(ElementosDeSeleccion(c.Seleccion), e);
        EXPECT_EQ(SeleccionDeElementos(e), c.Seleccion);
        EXPECT_EQ(PuedeAceptar(e), !c.Elementos.empty());
    }
    // The label at index 5 must belong to the same kind as flag 5 above; reordering one without
    // the other would select the wrong material.
    EXPECT_EQ(QString::fromUtf8(ItemsElementos()[5]), "Mat. libres");
    EXPECT_TRUE(LeeCasilla(true, true));
    // The first argument is whether the box is visible: a ticked box that is hidden still reads as
    // false.
    EXPECT_FALSE(LeeCasilla(false, true));
    EXPECT_FALSE(SoloPerVisible(false));
}

// Shared ground for the dialog tests: a program folder with one saved document without lines, and
// a scope that drives the modal dialogs. Steps are handed over with Then before the call to
// Opciones, because that call does not return until its dialog has closed.
class OpcionesInternas : public ::testing::Test {
protected:
    void SetUp() override
    {
        Global::Glo_MostrarHints = true;
        GuardaDocumento(p, CabeceraInterna{}, {});
    }
    static QListWidget* lista(TForm& f) { return Find<QListWidget>(f, "EdQueElementos"); }
    // Clicks near the left edge, not at the centre: a Qt check box reacts only over its indicator
    // and label, and the centre of a wide one may lie past them.
    static void clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2)); }
    // An item view takes its mouse events in the viewport, and visualItemRect is in that widget's
    // coordinates. A plain click toggles the item and leaves the others as they were.
    static void clicItem(QListWidget* l, int i)
    {
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(i)).center());
    }
    // Declared before dialogos, so the folder is built first and destroyed last.
    CarpetaPrograma p;
    DialogScope dialogos;
};

TEST_F(OpcionesInternas, DespieceElegirYAceptar)
{
    auto P = TDiarioPresupuestos_Impreso_Despiece_Parametros{};
    DiarioPresupuestos_Impreso_Despiece::Parametros_Init(P, dd_Presupuestos);
    // These steps run while the dialog is open. An ASSERT in here leaves only the lambda, not the
    // test.
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(f.objectName(), "DiarioPresupuestos_Impreso_Despiece_Form");
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Opciones de impresión (despiece)"));
        QListWidget* l = lista(f);
        ASSERT_EQ(l->count(), 6);
        EXPECT_EQ(l->selectedItems().size(), 6);
        EXPECT_EQ(f.focusWidget(), l);
        // Two columns of three.
        EXPECT_EQ(l->visualItemRect(l->item(0)).left(), l->visualItemRect(l->item(2)).left());
        EXPECT_LT(l->visualItemRect(l->item(0)).left(), l->visualItemRect(l->item(3)).left());
        TMyCheckBox* imagenes = Find<TMyCheckBox>(f, "EdImagenes");
        TMyCheckBox* soloPer = Find<TMyCheckBox>(f, "EdImagenesSoloPer");
        EXPECT_FALSE(imagenes->Checked());
        EXPECT_FALSE(soloPer->isVisible());
        EXPECT_NE(Find<TMyCheckBox>(f, "EdDesglosarOfertas"), nullptr);
        // Find gives nullptr for a box this printout does not have.
        EXPECT_EQ(Find<TMyCheckBox>(f, "EdSoloTotales"), nullptr);
        // Nothing selected: OK does not close, saying why beside the list.
        for (int i = 0; i < 6; ++i)
            clicItem(l, i);
        EXPECT_TRUE(l->selectedItems().isEmpty());
        EXPECT_EQ(talvex::test::SaidWhy(&f, [&] { clic(Find<TMyButton>(f, "Button_Save")); }),
                  QString::fromUtf8("«Elementos»: elija al menos un tipo de material."));
        // Still mrNone: the refused OK has not closed the dialog, so the same steps can go on with
        // it.
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(f.focusWidget(), l);
        // The reason appears in the form itself and does not pass through the reporter of
        // messages.
        EXPECT_TRUE(dialogos.Reporter->messages.isEmpty());
        // Profiles and glass; pictures of profiles only, then no pictures:
        // the hidden box reads as unticked.
        clicItem(l, 0);
        clicItem(l, 3);
        // The first click shows soloPer, the next ticks it, and the third hides it again while it
        // is still ticked.
        clic(imagenes);
        EXPECT_TRUE(soloPer->isVisible());
        clic(soloPer);
        clic(imagenes);
        EXPECT_FALSE(soloPer->isVisible());
        clic(Find<TMyCheckBox>(f, "EdDesglosarOfertas"));
        clic(Find<TMyButton>(f, "Button_Save"));
    });
    ASSERT_TRUE(DiarioPresupuestos_Impreso_Despiece::Opciones(P, dd_Presupuestos));
    TDatosEstructura_QueElementos esperados;
    esperados.Include(deqe_Perfiles);
    esperados.Include(deqe_Vidrios);
    EXPECT_EQ(P.QueElementos, esperados);
    EXPECT_FALSE(P.Imagenes);
    // False although the box was ticked, since it was hidden when OK read it.
    EXPECT_FALSE(P.ImagenesSoloPer);
    EXPECT_TRUE(P.DesglosarOfertas);

    // Cancelled: the options stay.
    const auto antes = P;
    // Accessories are added to the selection before leaving, so an edit that leaked into P would
    // show in the comparison below.
    dialogos.Then([&](TForm& f) {
        clicItem(lista(f), 1);
        clic(Find<TMyButton>(f, "Button_Exit"));
    });
    EXPECT_FALSE(DiarioPresupuestos_Impreso_Despiece::Opciones(P, dd_Presupuestos));
    EXPECT_EQ(P.QueElementos, antes.QueElementos);
}

// The dialog opens with the focus in the list of elements, a plain list
// box: Enter there saves and Esc leaves.
TEST_F(OpcionesInternas, IntroYEscapeDesdeLaLista)
{
    auto P = TDiarioPresupuestos_Impreso_Despiece_Parametros{};
    DiarioPresupuestos_Impreso_Despiece::Parametros_Init(P, dd_Presupuestos);
    // The order matters, as both rounds share P. Return saves the list without accessories; the
    // Escape round then selects them again and drops the change, so they must still be absent
    // after the loop.
    for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Escape}) {
        const bool guarda = tecla == Qt::Key_Return;
        int resultado = mrNone;
        dialogos.Then([&](TForm& f) {
            ASSERT_EQ(f.focusWidget(), lista(f));
            clicItem(lista(f), 1);
            QTest::keyClick(lista(f), tecla);
            // Read before the fallback below. If Escape did nothing, Button_Exit would also make
            // Opciones return false, and only this value would tell the two apart.
            resultado = f.ModalResult();
            // Closes the dialog when the key did not, so that the test fails instead of waiting in
            // the modal loop.
            if (resultado == mrNone)
                clic(Find<TMyButton>(f, "Button_Exit"));
        });
        EXPECT_EQ(DiarioPresupuestos_Impreso_Despiece::Opciones(P, dd_Presupuestos), guarda) << tecla;
        EXPECT_EQ(resultado, guarda ? mrOk : mrCancel) << tecla;
    }
    EXPECT_FALSE(P.QueElementos.Contains(deqe_Accesorios));
}

// Each printout's boxes, journals and rights: the cut list for quotes and
// orders with right 13, the costs by element for journals 1 to 3 with 13,
// the costs by regrouping with 12.
TEST_F(OpcionesInternas, CajasDiariosYPermisos)
{
    auto despiece = TDiarioPresupuestos_Impreso_Despiece_Parametros{};
    DiarioPresupuestos_Impreso_Despiece::Parametros_Init(despiece, dd_Albaranes);
    despiece.Si = true;
    EXPECT_FALSE(DiarioPresupuestos_Impreso_Despiece::Opciones(despiece, dd_Albaranes));
    // The journal is refused before any dialog is run, even with Si set.
    EXPECT_EQ(dialogos.Runner->Runs, 0);

    auto elemento = TDiarioPresupuestos_Impreso_CostesElemento_Parametros{};
    DiarioPresupuestos_Impreso_CostesElemento::Parametros_Init(elemento, dd_Albaranes);
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Opciones de impresión (costes por elemento)"));
        EXPECT_NE(Find<TMyCheckBox>(f, "EdDesglosarOfertas"), nullptr);
        EXPECT_EQ(Find<TMyCheckBox>(f, "EdImagenes"), nullptr);
        EXPECT_EQ(Find<TMyCheckBox>(f, "EdSoloTotales"), nullptr);
        clic(Find<TMyButton>(f, "Button_Save"));
    });
    EXPECT_TRUE(DiarioPresupuestos_Impreso_CostesElemento::Opciones(elemento, dd_Albaranes));

    auto reagrupa = TDiarioPresupuestos_Impreso_CostesReagrupa_Parametros{};
    DiarioPresupuestos_Impreso_CostesReagrupa::Parametros_Init(reagrupa, dd_Presupuestos);
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Opciones de impresión (costes por reagrupamiento)"));
        TMyCheckBox* solo = Find<TMyCheckBox>(f, "EdSoloTotales");
        ASSERT_NE(solo, nullptr);
        EXPECT_EQ(solo->toolTip(), "Marque si quiere que salgan solo los totales, es decir sin lineas");
        EXPECT_EQ(Find<TMyCheckBox>(f, "EdDesglosarOfertas"), nullptr);
        clic(solo);
        clic(Find<TMyButton>(f, "Button_Save"));
    });
    EXPECT_TRUE(DiarioPresupuestos_Impreso_CostesReagrupa::Opciones(reagrupa, dd_Presupuestos));
    EXPECT_TRUE(reagrupa.SoloTotales);

    // Without right 13 the cut list and the costs by element refuse; the
    // costs by regrouping ask for 12.
    QString permisos(256, QLatin1Char('S'));
    // Rights are looked up by position, counting from 0: every one is granted except 13.
    permisos[13] = u'N';
    Global::Sesion_Inicia(QStringLiteral("ANA"), QStringLiteral("Ana"), permisos);
    // Dialogs already run in this test are counted too, so the checks below compare with this
    // figure.
    const int antes = dialogos.Runner->Runs;
    auto d2 = TDiarioPresupuestos_Impreso_Despiece_Parametros{};
    DiarioPresupuestos_Impreso_Despiece::Parametros_Init(d2, dd_Presupuestos);
    EXPECT_FALSE(DiarioPresupuestos_Impreso_Despiece::Opciones(d2, dd_Presupuestos));
    EXPECT_FALSE(DiarioPresupuestos_Impreso_CostesElemento::Opciones(elemento, dd_Presupuestos));
    // One message for each of the two refusals.
    EXPECT_EQ(dialogos.Reporter->messages, QStringList(2, QString::fromUtf8("No tiene permiso para la operación.")));
    EXPECT_EQ(dialogos.Runner->Runs, antes);
    dialogos.Then([&](TForm& f) { clic(Find<TMyButton>(f, "Button_Exit")); });
    EXPECT_FALSE(DiarioPresupuestos_Impreso_CostesReagrupa::Opciones(reagrupa, dd_Presupuestos));
    // Cancelling and being refused both return false; the extra run shows that this dialog did
    // open with right 12.
    EXPECT_EQ(dialogos.Runner->Runs, antes + 1);
}

TEST_F(OpcionesInternas, CabenEnLaPantalla)
{
    auto despiece = TDiarioPresupuestos_Impreso_Despiece_Parametros{};
    DiarioPresupuestos_Impreso_Despiece::Parametros_Init(despiece, dd_Presupuestos);
    auto reagrupa = TDiarioPresupuestos_Impreso_CostesReagrupa_Parametros{};
    DiarioPresupuestos_Impreso_CostesReagrupa::Parametros_Init(reagrupa, dd_Presupuestos);
    // Each entry pairs a form's object name with the call that opens it. The lambdas hold the
    // parameters by reference, and what Opciones returns does not matter here.
    talvex::test::ExpectFormsFit({
        {"DiarioPresupuestos_Impreso_Despiece_Form",
         [&] { DiarioPresupuestos_Impreso_Despiece::Opciones(despiece, dd_Presupuestos); }},
        {"DiarioPresupuestos_Impreso_CostesReagrupa_Form",
         [&] { DiarioPresupuestos_Impreso_CostesReagrupa::Opciones(reagrupa, dd_Presupuestos); }},
    });
}

} // namespace
