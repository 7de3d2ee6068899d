// The codes the content editors store, typed with blanks around them or in
// small letters, on the demo folder's catalogue: each is stored as its master
// stores it (trimmed, in capitals), so the calculation and the cut list see
// one code, and the exact sub-use checks match.
#include "EditorTestSupport.h"
#include "TestPrint.h"

#include "ControlsTestSupport.h"
#include "DemoTestSupport.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/perfiles/Datos_Perfiles_Utilizaciones.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "controls/inputs/MyComboBox.h"
#include "controls/runtime/General_Focus.h"
#include "controls/inputs/MyButton.h"
#include "platform/db/Field.h"
#include "store/Global_Lookups.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer.h"

#include <QLineEdit>
#include <QTest>

#include <utility>
#include <vector>

using namespace editortest;
using talvex::test::DialogScope;

namespace {

// Gives the lowest index whose element is in use and has this type, or -1 when there is none.
// Slots not in use come back null from EnUso and are skipped.
int primeroTipo(const TEstructura& e, TDatosEstructura_ElementoTipo tipo)
{
    for (int i = 0; i < e.Elementos().Count(); ++i)
        if (const TEstructuraElemento* el = e.Elementos().EnUso(i); el && el->Tipo == tipo)
            return i;
    return -1;
}

enum class Dialogo { Perfil1, Perfil2, Panel, Cajon, Accesorio };

// One dialog run: which editor to open, what to type and what the structure must hold afterwards.
// Sub stays empty for the panel, drawer and accessory cases, which never read a sub-use back.
struct Caso {
    Dialogo Que;
    std::vector<std::pair<const char*, QString>> Tecleo;   // edit, text typed, in order
    QString Codigo, Sub;                                     // as stored
};

} // namespace

// Runs each case through the real dialog: loads a demo structure, queues the typing, opens the
// editor, then reads the stored code back from the structure with the same key the editor was
// given.
TEST(ContenidosCodigos, TypedCodesAreStoredTrimmedAndInCapitals)
{
    demotest::CarpetaDemo carpeta;
    TData& d = *carpeta.D;
    d.AbreTodas();
    ASSERT_TRUE(Datos_Perfil::Inicia());
    ASSERT_TRUE(DatosTablasJunquillos->Load().isEmpty());
    d.Configur.First();
    ASSERT_EQ(DatosDistanciasVidrios_Lee(d.Configur.FieldByName(QStringLiteral("DISTVIDPAN"))), QString());
    // Clears the globals on every way out from here on, a failed ASSERT included. It is declared
    // after carpeta, so it runs while the folder still exists. The choosers must go because their
    // lambdas hold a reference to the local counter.
    struct Fin {
        ~Fin()
        {
            Global::SetAbrirPerfilesDeUtilizacion({});
            Global::SetAbrirPerfilYSusUtilizaciones({});
            Datos_Perfil::Termina();
            DatosTablasJunquillos->Clear();
            DatosDistanciasVidrios->Clear();
        }
    } fin;
    // The frame and the turning strip with the sub-use the beads' finish
    // looks for.
    auto* u = Datos_Perfil::DatosPerfilesUtilizaciones;
    // The add answers with an index, so a negative value means the sub-use AE was not added and
    // the cases that type it could not pass.
    ASSERT_GE(u->ItemAdd(QStringLiteral("PR60-M"), dpuPriCerco, QStringLiteral("AE"), dpgNinguno, dptaNormal,
                         dpusaIndiferente, dpuslIndiferente, dpuc_Indiferente),
              0);
    ASSERT_GE(u->ItemAdd(QStringLiteral("PR60-I"), dpuSecInversora, QStringLiteral("AE"), dpgNinguno, dptaNormal,
                         dpusaIndiferente, dpuslIndiferente, dpuc_Indiferente),
              0);
    // No chooser answers: a code the step does not find keeps the dialog open.
    int elecciones = 0;
    // The comma counts the call and then answers false, as a user who chooses nothing. The counter
    // lets each case prove that the typed code was found without asking.
    Global::SetAbrirPerfilesDeUtilizacion([&](auto&&...) { return ++elecciones, false; });
    Global::SetAbrirPerfilYSusUtilizaciones([&](auto&&...) { return ++elecciones, false; });

    // Cases that type only EdSubutilizacion leave the profile as the demo structure has it, so
    // they also check that PR60-M survives the edit.
    const Caso casos[] = {
        {Dialogo::Perfil1, {{"EdPerfil", "PR60-M "}}, "PR60-M", ""},
        {Dialogo::Perfil1, {{"EdPerfil", "  PR60-M"}}, "PR60-M", ""},
        {Dialogo::Perfil1, {{"EdPerfil", "pr60-m"}}, "PR60-M", ""},
        {Dialogo::Perfil1, {{"EdSubutilizacion", "AE "}}, "PR60-M", "AE"},
        {Dialogo::Perfil1, {{"EdSubutilizacion", " AE"}}, "PR60-M", "AE"},
        {Dialogo::Perfil1, {{"EdSubutilizacion", "ae"}}, "PR60-M", "AE"},
        {Dialogo::Perfil2, {{"EdPerfil", "PR60-I "}, {"EdSubutilizacion", " ae "}}, "PR60-I", "AE"},
        {Dialogo::Perfil2, {{"EdPerfil", " pr60-i"}}, "PR60-I", ""},
        {Dialogo::Panel, {{"EdCodigo", "4-16-4be "}}, "4-16-4BE", ""},
        {Dialogo::Panel, {{"EdCodigo", " 4MATE-16-4"}}, "4MATE-16-4", ""},
        {Dialogo::Cajon, {{"EdCodigo", " caj180 "}}, "CAJ180", ""},
        {Dialogo::Accesorio, {{"EdCodigo", "man-pr "}}, "MAN-PR", ""},
        {Dialogo::Accesorio, {{"EdCodigo", " MAN-PR"}}, "MAN-PR", ""},
    };
    for (const Caso& c : casos) {
        // Names the edits and the typed text in any failure; the guillemets make leading and
        // trailing blanks visible.
        QString traza;
        for (const auto& [edit, texto] : c.Tecleo)
            traza += QStringLiteral("%1=«%2» ").arg(QLatin1String(edit), texto);
        SCOPED_TRACE(traza.toStdString());
        const char* estructura = c.Que == Dialogo::Perfil1 || c.Que == Dialogo::Perfil2 ? "FIJO-MONT"
                                 : c.Que == Dialogo::Cajon                              ? "V2H-CAJON"
                                                                                        : "V2H-PR60";
        // A fresh structure for each case, so that a code stored by one case cannot make the next
        // one pass.
        TEstructura e;
        bool cargada = false;
        // Codes are compared trimmed, since the table's text may carry padding. When no row
        // matches, cargada stays false and the test stops before any dialog opens.
        for (d.Estructu.First(); !d.Estructu.Eof(); d.Estructu.Next())
            if (d.Estructu.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed() == QLatin1String(estructura))
                cargada = e.LoadFromField(d.Estructu.FieldByName(QStringLiteral("ESTRUCTURA")), false, true);
        ASSERT_TRUE(cargada);
        e.CalcularDibujo();
        // A structure need not have all four elements: those missing give -1, and each case uses
        // only the index its own dialog needs.
        const int marco = primeroTipo(e, deetCerco);
        const int vidrio = primeroTipo(e, deetVidrio);
        const int cajon = primeroTipo(e, deetModulosCajon);
        const int hoja = primeroTipo(e, deetHojaAbisagrada);

        DialogScope dialogos;
        bool guardado = false;
        // Queued before Abrir is called, because Abrir does not return until the dialog closes;
        // the typing has to happen from inside it.
        dialogos.Then([&](TForm& f) {
            // The list's rows start at enum value 1, so the row is the value less one.
            if (c.Que == Dialogo::Perfil2)
                f.findChild<TMyComboBox*>(QStringLiteral("EdUtilizacion"))->setCurrentIndex(int(dpusSecInversora) - 1);
            for (const auto& [nombre, texto] : c.Tecleo) {
                auto* edit = f.findChild<QLineEdit*>(QLatin1String(nombre));
                ASSERT_NE(edit, nullptr) << nombre;
                General::Control_SetFocus(edit);
                // Selecting everything makes the typed text replace the code already in the edit
                // instead of being added to it.
                edit->selectAll();
                QTest::keyClicks(edit, texto);
                // Tab takes the focus out of the edit, so whatever it does on leaving is done
                // before the next edit or the save button.
                QTest::keyClick(edit, Qt::Key_Tab);
            }
            QTest::mouseClick(f.findChild<TMyButton*>(QStringLiteral("Button_Save")), Qt::LeftButton);
            guardado = f.ModalResult() == mrOk;
            // A refused save leaves the dialog open. Escape closes it so that Abrir returns and
            // the case fails on guardado instead of hanging.
            if (!guardado)
                QTest::keyClick(&f, Qt::Key_Escape);
        });
        QString codigo, sub;
        switch (c.Que) {
        case Dialogo::Perfil1:
            EXPECT_TRUE(DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1::Abrir(General::rem_Edit, &e, marco, 0, 2));
            // Frame, zone 0 and side 2 are the key passed to Abrir. If no profile is found, codigo
            // stays empty and the comparison below fails.
            if (const TEstructuraPerfil1* p = e.Perfiles1().Items(e.Perfiles1().IndexOf(marco, 0, 2)))
                codigo = p->Codigo, sub = p->Subutilizacion;
            break;
        case Dialogo::Perfil2:
            EXPECT_TRUE(
                DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer2::Abrir(General::rem_Edit, &e, marco, 0, 2, 0));
            if (const TEstructuraPerfil2* p = e.Perfiles2().Items(e.Perfiles2().IndexOf(marco, 0, 2, 0)))
                codigo = p->Codigo, sub = p->Subutilizacion;
            break;
        case Dialogo::Panel:
            EXPECT_TRUE(DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan::Abrir(General::rem_Edit, &e, vidrio));
            if (const TEstructuraPanel* p = e.Paneles().Items(e.Paneles().IndexOf(vidrio)))
                codigo = p->Codigo;
            break;
        case Dialogo::Cajon:
            EXPECT_TRUE(DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj::Abrir(General::rem_Edit, &e, cajon));
            if (const TEstructuraCajon* p = e.Cajones().Items(e.Cajones().IndexOf(cajon)))
                codigo = p->Codigo;
            break;
        case Dialogo::Accesorio:
            EXPECT_TRUE(
                DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc::Abrir(General::rem_Add, &e, hoja, 0, 3, 0));
            // This case adds instead of editing, so the new accessory is taken as the last at its
            // place: with 3 there after the add, n is 2.
            const int n = e.Accesorios().CuantosHay(hoja, 0, 3) - 1;
            if (const TEstructuraAccesorio* a = e.Accesorios().Items(e.Accesorios().IndexOf(hoja, 0, 3, n)))
                codigo = a->Codigo;
            break;
        }
        EXPECT_TRUE(guardado);
        // Exactly one form ran: the editor itself, with no further dialog raised by the save.
        EXPECT_EQ(dialogos.Runner->Runs, 1);
        EXPECT_EQ(codigo, c.Codigo);
        EXPECT_EQ(sub, c.Sub);
        EXPECT_EQ(elecciones, 0);
        EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
        // Reset so that a chooser call in one case is not reported again in those that follow.
        elecciones = 0;
    }
}
