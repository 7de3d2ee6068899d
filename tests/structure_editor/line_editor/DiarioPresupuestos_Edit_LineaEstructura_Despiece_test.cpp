// The cut-list views on the demo's costed V2H-PR60: the frame profile's
// figures and formula texts, the glass view, the cost sections hidden
// without the right to see costs or without costing, the refused entries.
#include "CatalogoTestSupport.h"
#include "ControlsTestSupport.h"
#include "FormFitTestSupport.h"

#include "demo/Demo_Codigos.h"
#include "demo/Demo_Estructuras.h"
#include "documents/Documento_Conceptos.h"
#include "documents/Documento_Materiales.h"
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_EditConcepto.h"
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_EditMaterialExtra.h"
#include "structure/Estructura.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Despiece.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using namespace catalogotest;
using talvex::test::DialogScope;

namespace {

// The catalogue's V2H-PR60 read and costed in white.
void costeada(Entorno& e, TEstructura& est)
{
    // A failed ASSERT returns only from this helper, not from the test that called it; gtest also
    // requires the function to return void, which is why the structure comes back through the
    // reference. Each step needs the one before: find the record, load its structure, cost it, and
    // only then ask whether the costing holds.
    ASSERT_TRUE(e.EnEstructura(QStringLiteral("V2H-PR60")));
    ASSERT_TRUE(est.LoadFromField(e.D().Estructu.FieldByName(QStringLiteral("ESTRUCTURA")), false, true));
    QStringList avisos;
    Demo::CalculaEstructuraDemo(est, avisos);
    ASSERT_TRUE(est.CalcPresupOk());
}

TEstructuraDesPerfil* marco(TEstructura& est)
{
    // Codes are compared trimmed, and the first match wins. The result points into the structure's
    // own list, so it must not outlive est; nullptr means that no line carries the code, and
    // callers have to check for it.
    for (int i = 0; i < est.DesPerfiles().Count(); ++i)
        if (est.DesPerfiles().Items(i)->Codigo.trimmed() == Demo::kMarcoPR)
            return est.DesPerfiles().Items(i);
    return nullptr;
}

QString texto(QWidget& f, const char* nombre)
{
    // Looks through all descendants by object name. A missing widget marks the test as failed but
    // does not stop it: both casts of a null pointer give null, and the empty string is returned.
    QWidget* w = f.findChild<QWidget*>(QLatin1String(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    // A widget that is neither a line edit nor a label also ends in the empty string, but without
    // a failure of its own.
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    return QString();
}

bool visible(QWidget& f, const char* nombre)
{
    // isVisibleTo asks whether the widget would show if the form did, so a hidden section also
    // hides what lies inside it, and the answer does not depend on the form being on screen. A
    // misspelt name returns false but fails the check above, so it cannot pass for a hidden
    // section.
    QWidget* w = f.findChild<QWidget*>(QLatin1String(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w && w->isVisibleTo(&f);
}

} // namespace

TEST(DespieceVistas, FrameProfileOfACostedStructure)
{
    Entorno e;
    TEstructura est;
    costeada(e, est);
    TEstructuraDesPerfil* l = marco(est);
    // Stops here if the frame is not found, as the lines below dereference the pointer.
    ASSERT_NE(l, nullptr);
    // The 1200 × 1200 frame: four mitred bars of 1200 mm, PR60-M at
    // 8,40 €/m in white, from Perfiles del Sur at 10 % and 5 %.
    EXPECT_EQ(l->Medida, 1200);
    EXPECT_EQ(l->Cantidad, 4);
    DialogScope dialogos;
    // The checks are handed over before the view is opened, since they have to run while Abrir has
    // the form up.
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), "Mostrando datos de despiece de un perfil");
        EXPECT_EQ(texto(f, "PanCodigo"), "Marco PR60");
        // Here the dot separates thousands: 1.200 mm. EdMedidaM below shows the same length in
        // metres as 1,200, with a decimal comma.
        EXPECT_EQ(texto(f, "EdMedida"), "1.200");
        EXPECT_EQ(texto(f, "EdTipoAcabado"), "Normal");
        EXPECT_TRUE(visible(f, "Button_Exit"));
        EXPECT_TRUE(visible(f, "PanCoste"));
        EXPECT_EQ(texto(f, "EdCosteM"), "8,400");
        EXPECT_EQ(texto(f, "EdMedidaM"), "1,200");
        // 1,2 m × 8,40 €/m = 10,08.
        EXPECT_EQ(texto(f, "EdCosteBruto"), "10,080");
        EXPECT_EQ(texto(f, "PanCosteBruto"), "8,400 €/m x 1,200 m");
        // 10,08 × 0,90 × 0,95 = 8,6184.
        EXPECT_EQ(texto(f, "EdCosteUd"), "8,618");
        EXPECT_EQ(texto(f, "PanFin_CosteUd"), "10,080 €/ud. - 10 %dto. - 5 %dto.");
        // The total below multiplies the unrounded unit cost. From the 8,618 on screen it would be
        // 34,472 and not 34,474.
        EXPECT_EQ(texto(f, "EdUnidades"), "4");
        // 4 × 8,6184 = 34,4736.
        EXPECT_EQ(texto(f, "EdCosteTotal"), "34,474");
        EXPECT_EQ(texto(f, "PanProveedor"), "Perfiles del Sur, S.A.");
        // Closes the form, so that Abrir returns and the test can go on.
        f.SetModalResult(mrCancel);
    });
    DiarioPresupuestos_Edit_LineaEstructura_DespiecePer::Abrir(&est, l);
    // The checks above live inside the callback and would be skipped silently if no form opened;
    // this count proves that it ran.
    EXPECT_EQ(dialogos.Runner->Runs, 1);

    // Without right 7 the data only.
    e.Entra(Permisos({23, 28}));
    // Each flag starts at the opposite of what is expected, so the test fails if the callback
    // never sets them.
    bool coste = true, fin = true, datos = false;
    dialogos.Then([&](TForm& f) {
        coste = visible(f, "PanCoste");
        fin = visible(f, "PanFin");
        datos = visible(f, "PanDatos");
        f.SetModalResult(mrCancel);
    });
    DiarioPresupuestos_Edit_LineaEstructura_DespiecePer::Abrir(&est, l);
    EXPECT_FALSE(coste);
    EXPECT_FALSE(fin);
    EXPECT_TRUE(datos);

    // Nil arguments open nothing.
    DiarioPresupuestos_Edit_LineaEstructura_DespiecePer::Abrir(nullptr, l);
    DiarioPresupuestos_Edit_LineaEstructura_DespiecePer::Abrir(&est, nullptr);
    // Still the two runs from before: neither call with a null argument opened a form.
    EXPECT_EQ(dialogos.Runner->Runs, 2);
}

TEST(DespieceVistas, GlassViewAndTheWrongKind)
{
    Entorno e;
    TEstructura est;
    costeada(e, est);
    TEstructuraDesPanel* vid = nullptr;
    // There is no break, so with several glass lines the last one is used.
    for (int i = 0; i < est.DesPaneles().Count(); ++i)
        if (est.DesPaneles().Items(i)->DesPanelTipo == Datos::dedp_Vidrio)
            vid = est.DesPaneles().Items(i);
    ASSERT_NE(vid, nullptr);
    DialogScope dialogos;
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), "Mostrando datos de despiece de un vidrio");
        EXPECT_TRUE(visible(f, "PanVidC"));
        EXPECT_TRUE(visible(f, "PanFin"));
        // No glazing bar: both of its sections hidden, the final formula
        // is the glass unit cost alone.
        EXPECT_FALSE(visible(f, "PanBarD"));
        EXPECT_FALSE(visible(f, "PanBarC"));
        EXPECT_TRUE(texto(f, "PanFin_CosteUd").endsWith(" €/ud.vid.")) << texto(f, "PanFin_CosteUd").toStdString();
        // Parentheses would mean a second term beside the glass. Together with the ending checked
        // above, this shows a single term with no discount tail.
        EXPECT_FALSE(texto(f, "PanFin_CosteUd").startsWith("( "));
        f.SetModalResult(mrCancel);
    });
    DiarioPresupuestos_Edit_LineaEstructura_DespieceVid::Abrir(&est, vid);
    // A glass line refused by the panel view.
    DiarioPresupuestos_Edit_LineaEstructura_DespiecePan::Abrir(&est, vid);
    // The count has not moved from the glass view's single run, so the panel view opened nothing.
    EXPECT_EQ(dialogos.Runner->Runs, 1);

    // With a glazing bar both of its sections show, beside the glass, and the
    // dialog still fits a 1366 × 768 screen.
    vid->BarroCodigo = QStringLiteral("BAR-18");
    // The bar is written straight into the line of the already costed structure, with no new
    // costing run, and the view is then opened on that same line.
    vid->BarroCruces = 2;
    vid->Presup_Barro_Metros = 2;
    vid->Presup_Barro_ProvCoste_M = 3;
    QSize tamano;
    bool barD = false, barC = false;
    dialogos.Then([&](TForm& f) {
        barD = visible(f, "PanBarD");
        barC = visible(f, "PanBarC");
        // Taken inside the callback, while the form exists and its bar sections are laid out. It
        // is the size the layout asks for, not the one the window happens to have.
        tamano = f.sizeHint();
        f.SetModalResult(mrCancel);
    });
    DiarioPresupuestos_Edit_LineaEstructura_DespieceVid::Abrir(&est, vid);
    EXPECT_TRUE(barD);
    EXPECT_TRUE(barC);
    // The height limit leaves 40 of the 768 pixels free, while the width may use all 1366.
    EXPECT_LE(tamano.height(), 728);
    EXPECT_LE(tamano.width(), 1366);

    // Costing cleared: data only, the final section hidden too.
    est.ClearCalcsPresup();
    // Both start as true so that only a real reading can turn them false. The line in vid is used
    // again after the clearing, which therefore has to leave the panels themselves in place.
    bool vidC = true, fin = true;
    dialogos.Then([&](TForm& f) {
        vidC = visible(f, "PanVidC");
        fin = visible(f, "PanFin");
        f.SetModalResult(mrCancel);
    });
    DiarioPresupuestos_Edit_LineaEstructura_DespieceVid::Abrir(&est, vid);
    EXPECT_FALSE(vidC);
    EXPECT_FALSE(fin);
}

TEST(DespieceVistas, TheLinesDialogsFitSmallScreens)
{
    Entorno e;
    TEstructura est;
    costeada(e, est);
    TEstructuraDesPanel* vid = nullptr;
    for (int i = 0; i < est.DesPaneles().Count(); ++i)
        if (est.DesPaneles().Items(i)->DesPanelTipo == Datos::dedp_Vidrio)
            vid = est.DesPaneles().Items(i);
    ASSERT_NE(vid, nullptr);
    vid->BarroCodigo = QStringLiteral("BAR-18");
    // The concept and material dialogs are opened in edit mode, so each list first gets one line
    // for index 0 to refer to.
    TDatos_Conceptos conceptos;
    conceptos.Items_Add(1, QStringLiteral("COLO"), QStringLiteral("Colocación"), 2, QStringLiteral("MONT"), 35, false);
    TDatos_MaterialesExtra materiales;
    materiales.Items_Add(1, Datos::dmetVidrio, false, Demo::kVidrioCamara, Datos::dptaUnknow, 2, 1, 1);
    // Each entry pairs a form's name with the call that opens it. The lambdas capture by
    // reference, so the structure, the lists and vid have to stay alive until this call is over.
    test::ExpectFormsFit({
        {"DiarioPresupuestos_Edit_EditConcepto_Form",
         [&] {
             int i = 0;
             DiarioPresupuestos_Edit_EditConcepto::Abrir(General::rem_Edit, &conceptos, i, true, 0, false);
         }},
        {"DiarioPresupuestos_Edit_EditMaterialExtra_Form",
         [&] {
             int i = 0;
             DiarioPresupuestos_Edit_EditMaterialExtra::Abrir(General::rem_Edit, &materiales, i, true, 0, false);
         }},
        {"DiarioPresupuestos_Edit_LineaEstructura_DespiecePer_Form",
         [&] { DiarioPresupuestos_Edit_LineaEstructura_DespiecePer::Abrir(&est, est.DesPerfiles().Items(0)); }},
        {"DiarioPresupuestos_Edit_LineaEstructura_DespieceVid_Form",
         [&] { DiarioPresupuestos_Edit_LineaEstructura_DespieceVid::Abrir(&est, vid); }},
    });
}
