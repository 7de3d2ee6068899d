// The profile editors through their entries: refusals, show mode, the field
// steps and the position messages, on the demo folder's catalogue.
#include "EditorTestSupport.h"

#include "ControlsTestSupport.h"
#include "DemoTestSupport.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/perfiles/Datos_Perfiles_Utilizaciones.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyComboBox.h"
#include "platform/db/Field.h"
#include "store/Global_Lookups.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer.h"
#include "structure_editor/contents/EstructuraEditor_Cuales.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace editortest;
using talvex::test::DialogScope;
using Per1 = TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1_Form;
using Per2 = TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer2_Form;
namespace Abre1 = talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1;
namespace Abre2 = talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer2;

namespace {

// The demo catalogue loaded, FIJO-MONT read.
class ContenidoPerForm : public ::testing::Test {
protected:
    // Finds the record by its trimmed code and keeps the indexes of its frame and divider for the
    // tests. A fatal assertion here makes gtest skip the test body, but TearDown still runs.
    void SetUp() override
    {
        carpeta = std::make_unique<demotest::CarpetaDemo>();
        TData& d = *carpeta->D;
        d.AbreTodas();
        ASSERT_TRUE(Datos_Perfil::Inicia());
        // The walk does not stop at the match. If no record carries the code, e stays empty and
        // the index checks at the end of SetUp fail.
        for (d.Estructu.First(); !d.Estructu.Eof(); d.Estructu.Next())
            if (d.Estructu.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed() == QLatin1String("FIJO-MONT")) {
                ASSERT_TRUE(e.LoadFromField(d.Estructu.FieldByName(QStringLiteral("ESTRUCTURA")), false, true));
            }
        e.CalcularDibujo();
        // EnUso gives null for a slot not in use, hence the test before reading Tipo. With several
        // elements of one type the last index wins.
        for (int i = 0; i < e.Elementos().Count(); ++i)
            if (const TEstructuraElemento* el = e.Elementos().EnUso(i)) {
                if (el->Tipo == deetCerco)
                    marco = i;
                if (el->Tipo == deetDivisor)
                    travesano = i;
            }
        ASSERT_GE(marco, 0);
        ASSERT_GE(travesano, 0);
    }
    // The tests install choosers whose lambdas capture their locals by reference. Putting empty
    // functions back keeps a later test from calling one after those locals are gone. Termina runs
    // while the demo folder still exists, since the fixture's members are destroyed after
    // TearDown.
    void TearDown() override
    {
        Global::SetAbrirPerfilesDeUtilizacion({});
        Global::SetAbrirPerfilYSusUtilizaciones({});
        Datos_Perfil::Termina();
    }
    std::unique_ptr<demotest::CarpetaDemo> carpeta;
    TEstructura e;
    // -1 means not found. The entries take element indexes, so indexes are kept rather than
    // pointers.
    int marco = -1, travesano = -1;
};

// Turns the profiles into text so that two states can be compared with one EXPECT_EQ. A secondary
// profile at E 4, Z 0, S 2, N 0 with PR60-I adds "4/0/2/0 PR60-I;". Cuts and the manual flag are
// included for primary profiles only, so a change to a secondary profile's cut would go unnoticed.
// List order counts too.
QByteArray firma(const TEstructura& e)
{
    QByteArray b;
    for (const TEstructuraPerfil1& p : e.Perfiles1().Lista())
        b += QStringLiteral("%1/%2/%3 %4 %5 %6 %7;")
                 .arg(p.E).arg(p.Z).arg(p.S).arg(p.Codigo).arg(int(p.CorteI)).arg(int(p.CorteD)).arg(p.Manual)
                 .toUtf8();
    for (const TEstructuraPerfil2& p : e.Perfiles2().Lista())
        b += QStringLiteral("%1/%2/%3/%4 %5;").arg(p.E).arg(p.Z).arg(p.S).arg(p.N).arg(p.Codigo).toUtf8();
    return b;
}

} // namespace

// Each call spoils one thing: the mode, the structure pointer, the element index, the side or the
// secondary item. The run count of 0 at the end proves that the refusals come before a dialog is
// run, not from one that was cancelled.
TEST_F(ContenidoPerForm, EntriesRefuseWithoutOpening)
{
    DialogScope d;
    EXPECT_FALSE(Abre1::Abrir(General::rem_Add, &e, marco, 0, 2));
    EXPECT_FALSE(Abre1::Abrir(General::rem_Edit, nullptr, marco, 0, 2));
    EXPECT_FALSE(Abre1::Abrir(General::rem_Edit, &e, 9999, 0, 2));
    EXPECT_FALSE(Abre1::Abrir(General::rem_Show, &e, marco, 0, 5));   // no profile there
    EXPECT_FALSE(Abre2::Abrir(General::rem_Show, &e, marco, 0, 2, 0));
    EXPECT_FALSE(Abre2::Abrir(General::rem_Add, nullptr, marco, 0, 2, 0));
    // After this the index is still within the range used before but no longer names an element in
    // use, a different case from 9999 above.
    e.Elementos().Suprime(travesano);
    EXPECT_FALSE(Abre1::Abrir(General::rem_Edit, &e, travesano, 0, 6));
    EXPECT_EQ(d.Runner->Runs, 0);
}

TEST_F(ContenidoPerForm, ShowModeOffersOnlyExitAndWritesNothing)
{
    DialogScope d;
    const QByteArray antes = firma(e);
    // The script is queued first and runs while Abrir holds the dialog open, so Then has to
    // precede the call it serves. The cast relies on that call opening the primary editor.
    d.Then([&](TForm& f) {
        auto& p = static_cast<Per1&>(f);
        EXPECT_EQ(f.windowTitle(), "Mostrando perfil primario");
        EXPECT_FALSE(p.Button_Save->isEnabled());
        EXPECT_TRUE(p.EdPerfil->isReadOnly());
        EXPECT_TRUE(p.Button_Corte[1]->ReadOnly());
        EXPECT_FALSE(p.FCuales->LabCuales->isVisible());
        EXPECT_FALSE(p.FCuales->Button_CualesTodos->isVisible());
        EXPECT_EQ(f.focusWidget(), p.Button_Exit);
        QTest::mouseClick(p.Button_Corte[2], Qt::LeftButton);   // read-only
        EXPECT_TRUE(p.Button_Corte[1]->Down());
        // Sets the result directly, going round the disabled Save button: the form itself must
        // turn mrOk back into mrNone. Escape is then what ends the dialog.
        f.SetModalResult(mrOk);   // Save cannot close it
        EXPECT_EQ(f.ModalResult(), mrNone);
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_FALSE(Abre1::Abrir(General::rem_Show, &e, marco, 0, 2));
    EXPECT_EQ(firma(e), antes);

    // The secondary editor in show mode, on an item there.
    e.Perfiles2().Add(marco, 0, 2, QStringLiteral("PR60-I"), dpuSecInversora, QString(), dpc0, dpc0, dptaNormal,
                      true, true);
    d.Then([&](TForm& f) {
        auto& p = static_cast<Per2&>(f);
        EXPECT_EQ(f.windowTitle(), "Mostrando perfil secundario");
        EXPECT_EQ(p.EdPerfil->text(), "PR60-I");
        // The combo has no entry for the enumeration's first value, so its index is the value less
        // one. Note the two enumerations: dpus... for the combo, dpu... for the stored item.
        EXPECT_EQ(p.EdUtilizacion->currentIndex(), int(dpusSecInversora) - 1);
        EXPECT_TRUE(p.EdUtilizacion->ReadOnly());
        EXPECT_FALSE(p.Button_Save->isEnabled());
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    // The item number is 0 because this side had no secondary profile before the Add, as the
    // refusal test shows for the same position.
    EXPECT_FALSE(Abre2::Abrir(General::rem_Show, &e, marco, 0, 2, 0));
    EXPECT_EQ(d.Runner->Runs, 2);
}

TEST_F(ContenidoPerForm, SaveNeedsACutInEachGroup)
{
    // A side stored with a cut no button stands for.
    e.Perfiles1().SetEtoCorteI(marco, 0, 2, dpc135);
    DialogScope d;
    d.Then([&](TForm& f) {
        auto& p = static_cast<Per1&>(f);
        // Buttons 0 to 3 are the left end's group and 4 to 7 the right end's. With dpc135 stored,
        // none of the left four can be down.
        for (int b = 0; b < 4; ++b)
            EXPECT_FALSE(p.Button_Corte[size_t(b)]->Down()) << b;
        p.FCuales->Button_CualesEste->Click();
        QTest::mouseClick(p.Button_Save, Qt::LeftButton);
        EXPECT_EQ(f.ModalResult(), mrNone);
        // Refused saying why, on the group's first button.
        EXPECT_EQ(d.Reporter->messages, QStringList{QStringLiteral("«Cortes»: elija el corte izquierdo.")});
        QWidget* primero = nullptr;
        // Counting down leaves the lowest enabled button in primero: with 1 and 2 enabled, 2 is
        // assigned first and then replaced by 1.
        for (int b = 3; b >= 0; --b)
            if (p.Button_Corte[size_t(b)]->isEnabled())
                primero = p.Button_Corte[size_t(b)];
        EXPECT_EQ(f.focusWidget(), primero);
        QTest::mouseClick(p.Button_Corte[3], Qt::LeftButton);   // 90-90 at the left end
        QTest::mouseClick(p.Button_Save, Qt::LeftButton);
    });
    EXPECT_TRUE(Abre1::Abrir(General::rem_Edit, &e, marco, 0, 2));
    // Still one message: the second Save, with a left cut chosen, went through without another
    // complaint.
    EXPECT_EQ(d.Reporter->messages.size(), 1);
    EXPECT_EQ(e.Perfiles1().GetEtoCorteI(marco, 0, 2), dpc9090);
}

TEST_F(ContenidoPerForm, PositionMessagesKeepTheDialogOpen)
{
    // A sash profile also given the frame's use, allowed only on hinged
    // sashes, then only on top sides.
    auto* u = Datos_Perfil::DatosPerfilesUtilizaciones;
    // The two items fail in different ways on the left side of the frame. This one, without a
    // sub-use, accepts any side but wants a hinged sash; the SUP one accepts any opening but wants
    // the top. Each Save therefore meets one known obstacle and its own message.
    ASSERT_GE(u->ItemAdd(QStringLiteral("PR60-H"), dpuPriCerco, QString(), dpgNinguno, dptaNormal,
                         dpusaHojaAbisagrada, dpuslIndiferente, dpuc_Solo45),
              0);
    ASSERT_GE(u->ItemAdd(QStringLiteral("PR60-H"), dpuPriCerco, QStringLiteral("SUP"), dpgNinguno, dptaNormal,
                         dpusaIndiferente, dpuslSuperior, dpuc_Solo45),
              0);
    DialogScope d;
    const QByteArray antes = firma(e);
    QString focos;
    d.Then([&](TForm& f) {
        auto& p = static_cast<Per1&>(f);
        p.EdPerfil->setText(QStringLiteral("PR60-H"));
        // QLineEdit::setText clears the modified flag, so it is set by hand to make the text look
        // typed by the user.
        p.EdPerfil->setModified(true);
        QTest::mouseClick(p.Button_Save, Qt::LeftButton);
        EXPECT_EQ(f.ModalResult(), mrNone);
        // The focus is noted inside the script, because it can no longer be read from the form
        // once Abrir has returned.
        focos += f.focusWidget()->objectName() + ' ';
        // The sub-use for top sides only, on the left side: the side's message.
        p.EdSubutilizacion->setText(QStringLiteral("SUP"));
        p.EdSubutilizacion->setModified(true);
        QTest::mouseClick(p.Button_Save, Qt::LeftButton);
        EXPECT_EQ(f.ModalResult(), mrNone);
        focos += f.focusWidget()->objectName();
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_FALSE(Abre1::Abrir(General::rem_Edit, &e, marco, 0, 1));
    // Both refusals lead back to the profile code, even the second one, where the sub-use was the
    // last field changed.
    EXPECT_EQ(focos, "EdPerfil EdPerfil");
    ASSERT_EQ(d.Reporter->messages.size(), 2);
    EXPECT_EQ(d.Reporter->messages[0],
              QString::fromUtf8("Este perfil no puede ir colocado en la posición que pretende.\r\nSolo puede ir en: \"")
                  + DatosPerfil_Utilizacion_SiApertura_Texto(dpusaHojaAbisagrada, 0) + "\"");
    EXPECT_EQ(d.Reporter->messages[1],
              QString::fromUtf8("Este perfil no puede ir colocado en la posición que pretende.\r\nSolo puede ir en: \"")
                  + DatosPerfil_Utilizacion_SiLado_Texto(dpuslSuperior, 0) + "\"");
    // Without this check an empty side text would let the comparison above pass with nothing
    // between the quotes.
    EXPECT_FALSE(DatosPerfil_Utilizacion_SiLado_Texto(dpuslSuperior, 0).isEmpty());
    EXPECT_EQ(firma(e), antes);
}

TEST_F(ContenidoPerForm, ACancelledSelectionKeepsTheFocusInTheCode)
{
    int pedidas = 0;
    // The comma expression counts the request and then answers false, which the editor takes as a
    // cancelled choice.
    Global::SetAbrirPerfilesDeUtilizacion([&](TDatosPerfil_Utilizacion, const TDatosPerfil_Utilizacion_SiAperturas&,
                                              const TDatosPerfil_Utilizacion_SiLados&, const QString&, QString&,
                                              QString&) { return ++pedidas, false; });
    DialogScope d;
    d.Then([&](TForm& f) {
        auto& p = static_cast<Per1&>(f);
        p.EdPerfil->clear();
        // Real key presses set the modified flag themselves, so no setModified is needed here.
        QTest::keyClicks(p.EdPerfil, QStringLiteral("NOEXISTE"));
        QTest::keyClick(p.EdPerfil, Qt::Key_Tab);   // the step runs, the chooser is cancelled
        EXPECT_EQ(pedidas, 1);
        EXPECT_EQ(f.focusWidget(), p.EdPerfil);
        QTest::mouseClick(p.Button_Save, Qt::LeftButton);
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(f.focusWidget(), p.EdPerfil);
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_FALSE(Abre1::Abrir(General::rem_Edit, &e, marco, 0, 2));
    // One request came from Tab and at least one more from Save, which repeats the step for the
    // unresolved code. The exact number is left open.
    EXPECT_GE(pedidas, 2);
    EXPECT_EQ(e.Perfiles1().GetEtoCodigo(marco, 0, 2), "PR60-M");
}

TEST_F(ContenidoPerForm, SubUseChooserAndSecondaryCutRules)
{
    // The cover strip as a secondary profile whose rule is "only 90": the
    // secondary editor allows only a straight cut and proposes it.
    auto* u = Datos_Perfil::DatosPerfilesUtilizaciones;
    // The "only 90" rule is about a straight end, which the profile stores as dpc0, not as a 90
    // value.
    ASSERT_GE(u->ItemAdd(QStringLiteral("PR60-TJ"), dpuSecTapajuntas, QStringLiteral("EXT"), dpgNinguno, dptaExterno,
                         dpusaIndiferente, dpuslIndiferente, dpuc_Solo90),
              0);
    QString perfilPedido;
    // Stands in for the user picking the EXT item: it records what was asked, returns the same use
    // with that sub-use and answers true for accepted.
    Global::SetAbrirPerfilYSusUtilizaciones([&](const QString& perfil, TDatosPerfil_Utilizacion uso,
                                                const TDatosPerfil_Utilizacion_SiAperturas&,
                                                const TDatosPerfil_Utilizacion_SiLados&,
                                                TDatosPerfil_Utilizacion& elegido, QString& sub) {
        perfilPedido = perfil + "|" + QString::number(int(uso));
        elegido = uso;
        sub = QStringLiteral("EXT");
        return true;
    });
    DialogScope d;
    d.Then([&](TForm& f) {
        auto& p = static_cast<Per2&>(f);
        EXPECT_EQ(f.windowTitle(), "Modificando perfil secundario");
        // Nothing typed yet: 0 and 45 allowed, both ends at 0.
        EXPECT_TRUE(p.Button_Corte[0]->Down());
        // The right group is mirrored: its cut of 0 is button 7, as the left one's is button 0.
        EXPECT_TRUE(p.Button_Corte[7]->Down());
        EXPECT_TRUE(p.Button_Corte[1]->isEnabled());
        EXPECT_FALSE(p.Button_Corte[2]->isEnabled());
        EXPECT_FALSE(p.Button_Corte[3]->isEnabled());
        // The use is set before the code is typed, so that the sub-use step asks for this profile
        // under the cover-strip use.
        p.EdUtilizacion->setCurrentIndex(int(dpusSecTapajuntas) - 1);
        p.EdPerfil->setFocus();
        QTest::keyClicks(p.EdPerfil, QStringLiteral("PR60-TJ"));
        QTest::keyClick(p.EdPerfil, Qt::Key_Tab);
        // The sub-use step: PR60-TJ has no plain cover-strip item: chooser.
        QTest::keyClick(p.EdSubutilizacion, Qt::Key_Tab);
        EXPECT_EQ(p.EdSubutilizacion->text(), "EXT");
        EXPECT_EQ(p.EdTipoAcabado->currentIndex(), int(dptaExterno) - 1);
        // Only the two cuts of 0 remain, one for each end: the 45 allowed when the dialog opened
        // has been withdrawn by the item's rule.
        for (int b = 0; b < 8; ++b)
            EXPECT_EQ(p.Button_Corte[size_t(b)]->isEnabled(), b == 0 || b == 7) << b;
        EXPECT_TRUE(p.Button_Corte[0]->Down());
        QTest::mouseClick(p.Button_Save, Qt::LeftButton);
    });
    // Edit mode opens although the side holds no secondary profile yet, and Save then creates item
    // 0. Show mode refuses the same position.
    EXPECT_TRUE(Abre2::Abrir(General::rem_Edit, &e, marco, 0, 2, 0));
    EXPECT_EQ(perfilPedido, "PR60-TJ|" + QString::number(int(dpuSecTapajuntas)));
    // Looked up only after the dialog has closed, since the item did not exist before. The null
    // check must be fatal because the following lines read through the pointer.
    const TEstructuraPerfil2* s = e.Perfiles2().Items(e.Perfiles2().IndexOf(marco, 0, 2, 0));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Codigo, "PR60-TJ");
    EXPECT_EQ(s->Subutilizacion, "EXT");
    EXPECT_EQ(s->TipoAcabado, dptaExterno);
    EXPECT_EQ(s->CorteI, dpc0);
    EXPECT_EQ(s->CorteD, dpc0);
    EXPECT_TRUE(s->Manual);
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
}
