// The inner-shutter sets as a user meets them on the demo folder: shown,
// never written.  The demo's FRA-PR60 (Demo_Catalogo.cpp): both leaf rows
// are the sash PR60-H ("Hoja PR60") cut at 45º with −6 of difference, the
// finish left at "..."; no infill profile; one accessory BIS-FRA ("Bisagra de
// contraventana"), two, no factor, not horizontal.
#include "../MastersProfilesTestSupport.h"
#include "catalogue/parametros/Datos_Frailero.h"
#include "catalogue/Inicio_Catalogo.h"
#include "controls/drawing/ImageExt.h"
#include "controls/grids/MyDbGrid.h"
#include "demo/Demo_Codigos.h"
#include "masters_profiles/MastersProfiles.h"
#include "masters_profiles/parametros/Fichero_Fraileros.h"

#include <QToolButton>
#include <gtest/gtest.h>

using namespace talvex;
using namespace masterstest;

namespace {

// The members are built before the constructor body and destroyed after the destructor body, so
// the catalogue models are loaded and unloaded while both still exist. Scripts are queued with
// Then before the call that opens a form, because that call comes back only when the form has
// closed; what they read is kept in locals and checked afterwards.
struct Fraileros : ::testing::Test {
    Carpeta c;
    test::DialogScope d;
    Fraileros()
    {
        MastersProfiles::Instala();
        Global::CargarModelosCatalogo();
    }
    ~Fraileros() override { Global::DescargarModelosCatalogo(); }
    TData& data() { return *c.data; }
    static QString Texto(TForm& f, const char* n) { return test::Find<QLineEdit>(f, n)->text(); }
    // isVisibleTo asks whether the widget would show if f did, so the answer depends on what the
    // form has hidden and not on the state of its window.
    static bool Visible(TForm& f, const char* n) { return test::Find<QWidget>(f, n)->isVisibleTo(&f); }
    // Pending events are handled before returning, so the next line of a script reads the form
    // after the click has taken effect.
    static void Pulsa(TForm& f, const char* boton)
    {
        QTest::mouseClick(test::Find<QWidget>(f, boton), Qt::LeftButton);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(Fraileros, FRAPR60ShowsItsLeafProfilesAndItsHinge)
{
    // Dumped before a form opens and compared at the end, so a write made on the way through the
    // three forms would show.
    const QStringList antes = Volcado(data().Frailero);
    QString caption, titulo, etiqueta;
    QStringList valores, accesorios;
    // These flags start at the opposite of what is expected, so a script that does not run makes
    // the test fail.
    bool rellenoOculto = false, hojaVisible = false, soloLectura = false, imagen = true;
    QString tituloAcc, cantidad, factor, nombreAcc;
    bool horizontal = true, accSoloLectura = false;
    d.Then([&](TForm& f) {
        caption = f.windowTitle();
        for (const char* b : {"Button_Add", "Button_Edit", "Button_Delete", "Button_UserF3", "Button_UserF4"})
            EXPECT_FALSE(test::Find<QToolButton>(f, b)->isEnabled()) << b;
        // The set's form opens inside this click and the second script runs there; Esc reaches
        // this grid only after that form has closed.
        Pulsa(f, "Button_Show");
        QTest::keyClick(test::Find<TMyDbGrid>(f, "Grid"), Qt::Key_Escape);
    });
    d.Then([&](TForm& f) {
        titulo = f.windowTitle();
        etiqueta = test::Find<QLabel>(f, "LabCodigo")->text();
        // Name and finish come from the horizontal leaf row, cut and difference from the vertical
        // one, so both rows are read although they hold the same profile. The order must match the
        // seven texts expected below.
        valores << Texto(f, "EdCodigo") << Texto(f, "EdPerfil_HojaHor_Cod")
                << test::Find<QLabel>(f, "PanPerfil_HojaHor_Cod")->text()
                << test::Find<TMyComboBox>(f, "EdPerfil_HojaHor_Aca")->currentText()
                << test::Find<TMyComboBox>(f, "EdPerfil_HojaVer_Cor")->currentText() << Texto(f, "EdPerfil_HojaVer_Dif")
                << Texto(f, "EdPerfil_Fraile_Cod");
        // The infill row without a code: only its code edit.
        rellenoOculto = Visible(f, "EdPerfil_Fraile_Cod");
        // The flag holds only if the code edit shows and each of these six does not: a single
        // visible one turns it false for good.
        for (const char* n : {"PanPerfil_Fraile_Cod", "EdPerfil_Fraile_Aca", "EdPerfil_Fraile_Cor", "EdPerfil_Fraile_Anc",
                              "EdPerfil_Fraile_DifH", "EdPerfil_Fraile_DifV"})
            rellenoOculto = rellenoOculto && !Visible(f, n);
        hojaVisible = Visible(f, "EdPerfil_HojaVer_Dif") && Visible(f, "PanPerfil_HojaVer_Cod");
        soloLectura = SoloLectura(test::Find<QWidget>(f, "PaginaParametros")->findChildren<QWidget*>());
        imagen = !test::Find<TMyImage>(f, "EdImagen")->Picture().Empty();
        TMyDrawGrid* g = test::Find<TMyDrawGrid>(f, "GridAccesorios");
        accesorios = Celdas(g);
        Captura(f, "Fraileros_Edit");
        g->setFocus();
        g->SetLineSelected(0);
        Pulsa(f, "Grid_Button_Show");
        Pulsa(f, "Button_Exit");
    });
    d.Then([&](TForm& f) {
        tituloAcc = f.windowTitle();
        cantidad = Texto(f, "EdCantidad");
        factor = Texto(f, "EdFactor");
        horizontal = test::Find<TMyCheckBox>(f, "EdHorizontal")->Checked();
        nombreAcc = test::Find<QLabel>(f, "PanCodigo")->text();
        accSoloLectura = SoloLectura(f.findChildren<QWidget*>()) && !test::Find<QWidget>(f, "Button_Save")->isEnabled();
        Captura(f, "Fraileros_Edit_EditAccesorio");
        Pulsa(f, "Button_Exit");
    });
    // Returns after the three nested forms have closed, so the locals are ready to be checked from
    // here on.
    EXPECT_FALSE(Fichero_Fraileros::Abrir(General::tem_Edit));
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    EXPECT_EQ(caption, QStringLiteral("Conjuntos de fraileros"));
    EXPECT_EQ(titulo, QStringLiteral("Mostrando conjunto de fraileros"));
    EXPECT_EQ(etiqueta, QStringLiteral("Frailero"));
    // Differences with one decimal.
    EXPECT_EQ(valores, (QStringList{"FRA-PR60", "PR60-H", "Hoja PR60", "...", "45º", "-6,0", ""}));
    EXPECT_TRUE(rellenoOculto);
    EXPECT_TRUE(hojaVisible);
    EXPECT_TRUE(soloLectura);
    EXPECT_FALSE(imagen);
    // Code, quantity, factor and horizontal, joined by bars: factor 0 and an accessory that is not
    // horizontal both leave their cell empty.
    EXPECT_EQ(accesorios, QStringList{"BIS-FRA|2||"});
    EXPECT_EQ(tituloAcc, QStringLiteral("Mostrando accesorio de frailero"));
    EXPECT_EQ(cantidad, QStringLiteral("2"));
    EXPECT_EQ(factor, QString());
    EXPECT_FALSE(horizontal);
    EXPECT_EQ(nombreAcc, QStringLiteral("Bisagra de contraventana"));
    EXPECT_TRUE(accSoloLectura);
    EXPECT_EQ(Volcado(data().Frailero), antes);
}

TEST_F(Fraileros, TheAccessoryDialogShowsFactorsAndRefusesALineBeyondTheList)
{
    TDatos_Frailero f;
    f.Accesorios_Add(QStringLiteral("BIS-FRA"), 0, 1.5, true);
    // With one accessory the valid index is 0, so 1 is the first line past the end. Both this and
    // the null set must be refused before a form is run, which the count of runs confirms.
    int item = 1;
    EXPECT_FALSE(Fichero_Fraileros_Edit_EditAccesorio::Abrir(General::rem_Show, &f, item));
    EXPECT_FALSE(Fichero_Fraileros_Edit_EditAccesorio::Abrir(General::rem_Show, nullptr, item));
    EXPECT_EQ(d.Runner->Runs, 0);
    QString cantidad, factor;
    bool horizontal = false;
    d.Then([&](TForm& k) {
        cantidad = Texto(k, "EdCantidad");
        factor = Texto(k, "EdFactor");
        horizontal = test::Find<TMyCheckBox>(k, "EdHorizontal")->Checked();
        QTest::keyClick(&k, Qt::Key_Return);   // Enter presses Exit: Save is off
    });
    item = 0;
    // False even though the form did open: showing stores nothing, so the result alone does not
    // tell a refusal from a normal visit.
    EXPECT_FALSE(Fichero_Fraileros_Edit_EditAccesorio::Abrir(General::rem_Show, &f, item));
    EXPECT_EQ(item, 0);
    EXPECT_FALSE(d.Runner->StillOpenAfterScript);
    EXPECT_EQ(cantidad, QString());
    // A factor with decimals is written with four of them and a comma, 1.5 as 1,5000, while the
    // quantity 0 above shows empty.
    EXPECT_EQ(factor, QStringLiteral("1,5000"));
    EXPECT_TRUE(horizontal);
}

TEST_F(Fraileros, OnlyShowOpensAndShowNeedsItsRight)
{
    // Abrir takes no code, so the set is found in the table first; the refusals that follow then
    // come from the mode or the right, not from a missing set.
    ASSERT_TRUE(Busca(data().Frailero, Demo::kFrailero, 13));
    EXPECT_FALSE(Fichero_Fraileros_Edit::Abrir(General::rem_Edit));
    EXPECT_FALSE(Fichero_Fraileros_Edit::Abrir(General::rem_Add));
    EXPECT_EQ(d.Runner->Runs, 0);
    EXPECT_TRUE(d.Reporter->messages.isEmpty());
    c.Entra(QStringLiteral("ANA"), Permisos({222}));
    EXPECT_FALSE(Fichero_Fraileros_Edit::Abrir(General::rem_Show));
    // Exactly one message: the refusals of editing and adding were silent, and only the missing
    // right is told to the user.
    EXPECT_EQ(d.Reporter->messages, QStringList{"No tiene permiso para la operación."});
    // Without the open right the chooser says nothing, the menu says why.
    c.Entra(QStringLiteral("ANA"), Permisos({227}));
    // The earlier refusal is dropped so that the two checks below count only what the chooser and
    // the menu say.
    d.Reporter->messages.clear();
    EXPECT_FALSE(Fichero_Fraileros::Abrir(General::tem_SelectOne));
    EXPECT_TRUE(d.Reporter->messages.isEmpty());
    EXPECT_FALSE(Fichero_Fraileros::Abrir(General::tem_Edit));
    EXPECT_EQ(d.Reporter->messages, QStringList{"No tiene permiso para la operación."});
}

// The sets are shown, never written: the accessory's row form asked to edit
// or add an accessory opens nothing and never says it stored one.
TEST_F(Fraileros, TheAccessoryDialogRefusesEditingAndAdding)
{
    TDatos_Frailero f;
    f.Accesorios_Add(QStringLiteral("BIS-FRA"), 2, 0, false);
    for (const General::TRecordEditMode modo : {General::rem_Edit, General::rem_Add}) {
        SCOPED_TRACE(int(modo));
        // A refused form leaves its script in the queue, so the one from the first pass is removed
        // before the next is added.
        d.Runner->Scripts.clear();
        // Were it shown, Save would close it with OK.
        d.Then([](TForm& k) { Pulsa(k, "Button_Save"); });
        int item = 0;
        EXPECT_FALSE(Fichero_Fraileros_Edit_EditAccesorio::Abrir(modo, &f, item));
        EXPECT_EQ(item, 0);
    }
    EXPECT_EQ(d.Runner->Runs, 0);
    // An add that went through would have left two accessories here.
    EXPECT_EQ(f.Accesorios_Count(), 1);
}
