// The workshop sheet's options dialog: the rules of its line and dimension
// combos as tables, and the dialog driven as the user drives it (the
// document's lines offered, OK refused silently without a kind, a line or a
// level, Exit keeping the options, the rights and journals).
#include "internal/InternoTestSupport.h"

#include "FormFitTestSupport.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_Interno_Opciones.h"
#include "printouts/taller/DiarioPresupuestos_Impreso_HojaTaller.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
using namespace talvex::DiarioPresupuestos_Impreso_Interno;
using talvex::test::DialogScope;
using talvex::test::Find;
namespace HojaTaller = talvex::DiarioPresupuestos_Impreso_HojaTaller;

TEST(HojaTallerOpcionesReglas, LineaYCotas)
{
    const QStringList lineas = {"0001", "0002", "0005"};
    EXPECT_EQ(ItemsLinea(lineas), QStringList({"< Todas >", "0001", "0002", "0005"}));
    // From line number to combo index: -1 stands for all the lines and gives 0, while a number not
    // in the list, such as 3 or 0, gives -1, no choice.
    const struct {
        int Linea;
        int Indice;
    } casos[] = {{-1, 0}, {1, 1}, {5, 3}, {3, -1}, {0, -1}};
    for (const auto& c : casos)
        EXPECT_EQ(IndiceDeLinea(lineas, c.Linea), c.Indice) << c.Linea;
    // The way back loses information: index 0 ("< Todas >"), index -1 (no choice) and index 4
    // (past the end) all give line -1. A missing choice must therefore be caught on the index,
    // before it is converted.
    const struct {
        int Indice;
        int Linea;
    } vuelta[] = {{0, -1}, {1, 1}, {3, 5}, {-1, -1}, {4, -1}};
    for (const auto& c : vuelta)
        EXPECT_EQ(LineaDeIndice(lineas, c.Indice), c.Linea) << c.Indice;
    EXPECT_EQ(QString::fromUtf8(ItemsCotas()[0]), "Ninguna");
    EXPECT_EQ(QString::fromUtf8(ItemsCotas()[3]), "Muchas");

    TDatosEstructura_QueElementos algo;
    algo.Include(deqe_Cajones);
    // Linea and Cotas are combo indexes here, so 0 is a valid choice and -1 is none. The order of
    // the checks matters when several fail: kinds first, then line, then level, so {false, -1, -1}
    // gives trElementos.
    const struct {
        bool Elementos;
        std::optional<int> Linea, Cotas;
        TRechazo Rechazo;
    } rechazos[] = {
        {true, 0, 1, trNinguno},
        {false, 0, 1, trElementos},
        {false, -1, -1, trElementos},
        {true, -1, 1, trLinea},
        {true, -1, -1, trLinea},
        {true, 2, -1, trCotas},
        {true, std::nullopt, std::nullopt, trNinguno},   // a dialog without the combos
    };
    for (const auto& r : rechazos)
        EXPECT_EQ(Rechazo(r.Elementos ? algo : TDatosEstructura_QueElementos{}, r.Linea, r.Cotas), r.Rechazo);
}

class HojaTallerOpciones : public ::testing::Test {
protected:
    void SetUp() override
    {
        Global::Glo_MostrarHints = true;
        LineaInterna l1, l2, l5;
        l2.Linea = 2;
        l2.Tipo = dtlConcepto;
        l5.Linea = 5;
        GuardaDocumento(p, CabeceraInterna{}, {l1, l2, l5});
        HojaTaller::Parametros_Init(P, dd_Presupuestos);
    }
    static QListWidget* lista(TForm& f) { return Find<QListWidget>(f, "EdQueElementos"); }
    // Clicks near the left edge, at half height: a Qt check box reacts over its indicator and
    // text, and the centre of a wide one may lie beyond both.
    static void clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2)); }
    static void clicItem(QListWidget* l, int i)
    {
        // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to
        // the list itself. Each click toggles the item.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(i)).center());
    }
    static TMyComboBox* combo(TForm& f, const char* nombre) { return Find<TMyComboBox>(f, nombre); }
    static QStringList items(TMyComboBox* c)
    {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    }

    CarpetaPrograma p;
    DialogScope dialogos;
    TDiarioPresupuestos_Impreso_HojaTaller_Parametros P;
};

// The controls and their first state; OK refused without a kind, a line or
// a level (each taking the focus); the choices read back on OK.
TEST_F(HojaTallerOpciones, ElegirYAceptar)
{
    // The steps are queued here and run while the Opciones call below has the dialog open; they
    // must be queued before that call.
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(f.objectName(), "DiarioPresupuestos_Impreso_HojaTaller_Form");
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Opciones de impresión (hoja de taller)"));
        EXPECT_EQ(lista(f)->selectedItems().size(), 6);
        EXPECT_EQ(f.focusWidget(), lista(f));
        TMyCheckBox* imagenes = Find<TMyCheckBox>(f, "EdImagenes");
        TMyCheckBox* soloPer = Find<TMyCheckBox>(f, "EdImagenesSoloPer");
        TMyCheckBox* porPagina = Find<TMyCheckBox>(f, "EdLineaXPagina");
        // A failed ASSERT inside the lambda leaves only the lambda; the test itself goes on after
        // Opciones returns.
        ASSERT_TRUE(imagenes && soloPer && porPagina);
        EXPECT_NE(Find<TMyCheckBox>(f, "EdDesglosarOfertas"), nullptr);
        EXPECT_EQ(Find<TMyCheckBox>(f, "EdSoloTotales"), nullptr);
        EXPECT_EQ(porPagina->Caption(), QString::fromUtf8("Linea x página"));
        EXPECT_TRUE(porPagina->Checked());
        EXPECT_FALSE(imagenes->Checked());
        EXPECT_FALSE(soloPer->isVisible());
        // Every line of the document, in four digits.
        TMyComboBox* linea = combo(f, "EdLinea");
        TMyComboBox* cotas = combo(f, "EdCotas");
        ASSERT_TRUE(linea && cotas);
        EXPECT_EQ(items(linea), QStringList({"< Todas >", "0001", "0002", "0005"}));
        EXPECT_EQ(linea->ItemIndex(), 0);
        EXPECT_EQ(items(cotas), QStringList({"Ninguna", "Pocas", "Medio", "Muchas"}));
        EXPECT_EQ(cotas->ItemIndex(), 1);
        EXPECT_EQ(Find<QLabel>(f, "LabLinea")->text(), "Linea");
        EXPECT_EQ(Find<QLabel>(f, "LabCotas")->text(), "Cotas");

        // No kind: refused, the list focused.
        for (int i = 0; i < 6; ++i)
            clicItem(lista(f), i);
        // The six kinds start selected, so one click on each has emptied the selection.
        clic(Find<TMyButton>(f, "Button_Save"));
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(f.focusWidget(), lista(f));
        clicItem(lista(f), 0);
        // No line, then no level: refused, each focused.
        linea->SetItemIndex(-1);
        // With a kind selected again and the level still valid, only the missing line can cause
        // this refusal.
        clic(Find<TMyButton>(f, "Button_Save"));
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(f.focusWidget(), linea);
        // Index 3 is "0005". Restoring a valid line matters because the line is checked before the
        // level and would hide the refusal wanted next.
        linea->SetItemIndex(3);
        cotas->SetItemIndex(-1);
        clic(Find<TMyButton>(f, "Button_Save"));
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(f.focusWidget(), cotas);
        cotas->SetItemIndex(3);
        // Checked after the three refusals: the focus is the only sign the user gets.
        EXPECT_TRUE(dialogos.Reporter->messages.isEmpty());
        // Pictures of profiles only; one line per page off.
        clic(imagenes);
        EXPECT_TRUE(soloPer->isVisible());
        // The box appears already ticked, with no click on it.
        EXPECT_TRUE(soloPer->Checked());
        clic(porPagina);
        clic(Find<TMyButton>(f, "Button_Save"));
    });
    ASSERT_TRUE(HojaTaller::Opciones(P, dd_Presupuestos));
    // Only item 0 was selected again after the list was emptied, so the set holds the profiles
    // alone.
    TDatosEstructura_QueElementos perfiles;
    perfiles.Include(deqe_Perfiles);
    EXPECT_EQ(P.QueElementos, perfiles);
    EXPECT_EQ(P.Linea, 5);
    EXPECT_EQ(P.Cotas, deqc_Muchas);
    EXPECT_TRUE(P.Imagenes);
    EXPECT_TRUE(P.ImagenesSoloPer);
    EXPECT_FALSE(P.LineaXPagina);
    EXPECT_FALSE(P.DesglosarOfertas);

    // Opened again on line 5 and "Muchas"; "< Todas >" gives -1.  A hidden
    // "Solo perfiles" reads as unticked.
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(combo(f, "EdLinea")->currentText(), "0005");
        EXPECT_EQ(combo(f, "EdCotas")->currentText(), "Muchas");
        combo(f, "EdLinea")->SetItemIndex(0);
        // Unticking the pictures hides "Solo perfiles", which was ticked until now; its false
        // value below comes from being hidden, not from a click.
        clic(Find<TMyCheckBox>(f, "EdImagenes"));
        clic(Find<TMyButton>(f, "Button_Save"));
    });
    ASSERT_TRUE(HojaTaller::Opciones(P, dd_Presupuestos));
    EXPECT_EQ(P.Linea, -1);
    EXPECT_FALSE(P.Imagenes);
    EXPECT_FALSE(P.ImagenesSoloPer);
}

// Exit keeps the options, whatever was changed; a line no longer in the
// document leaves the combo without a choice (OK then refused).
TEST_F(HojaTallerOpciones, SalirYLineaDesaparecida)
{
    P.Linea = 7;
    P.Cotas = deqc_Medio;
    const auto antes = P;
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(combo(f, "EdLinea")->ItemIndex(), -1);
        EXPECT_EQ(combo(f, "EdCotas")->currentText(), "Medio");
        // The kinds and the level are valid at this point, so the refusal comes from the line
        // alone.
        clic(Find<TMyButton>(f, "Button_Save"));
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(f.focusWidget(), combo(f, "EdLinea"));
        combo(f, "EdCotas")->SetItemIndex(0);
        // Deselects the third kind, so that Exit has a changed list to discard as well as a
        // changed level.
        clicItem(lista(f), 2);
        clic(Find<TMyButton>(f, "Button_Exit"));
    });
    EXPECT_FALSE(HojaTaller::Opciones(P, dd_Presupuestos));
    // Even the line that is gone stays at 7: Exit does not correct it.
    EXPECT_EQ(P.Linea, antes.Linea);
    EXPECT_EQ(P.Cotas, antes.Cotas);
    EXPECT_EQ(P.QueElementos, antes.QueElementos);
}

// Quotes and orders only, rights 9 and 13.
TEST_F(HojaTallerOpciones, DiariosYPermisos)
{
    // P.Si is still true in this copy, so the refusal comes from the journal passed in the call.
    auto albaran = P;
    EXPECT_FALSE(HojaTaller::Opciones(albaran, dd_Albaranes));
    // The opposite case: a valid journal, with Si alone stopping the dialog.
    P.Si = false;
    EXPECT_FALSE(HojaTaller::Opciones(P, dd_Presupuestos));
    EXPECT_EQ(dialogos.Runner->Runs, 0);
    P.Si = true;
    // Each right is the character at its own number, 'S' granted and 'N' denied; all are granted
    // except 13.
    QString permisos(256, QLatin1Char('S'));
    permisos[13] = u'N';
    Global::Sesion_Inicia(QStringLiteral("ANA"), QStringLiteral("Ana"), permisos);
    EXPECT_FALSE(HojaTaller::Opciones(P, dd_Presupuestos));
    EXPECT_EQ(dialogos.Runner->Runs, 0);
    // The reporter has gathered messages since the test began, so a single one shows that the
    // wrong journal and Si = false were refused silently and only the missing right is reported.
    EXPECT_EQ(dialogos.Reporter->messages, QStringList{QString::fromUtf8("No tiene permiso para la operación.")});
}

TEST_F(HojaTallerOpciones, CabeEnLaPantalla)
{
    // The dialog is opened through its normal entry, so it is measured with its combos filled from
    // the document.
    talvex::test::ExpectFormsFit({
        {"DiarioPresupuestos_Impreso_HojaTaller_Form", [&] { HojaTaller::Opciones(P, dd_Presupuestos); }},
    });
}

} // namespace
