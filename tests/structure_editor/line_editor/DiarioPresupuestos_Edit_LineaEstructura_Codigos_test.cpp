// The code boxes of the structure line editor, typed with blanks around the
// code or in small letters: the line stores each code as its master stores
// it.
#include "EditorTestSupport.h"
#include "TestPrint.h"
#include "LineaEstructuraTestSupport.h"

#include "demo/Demo_Codigos.h"
#include "demo/Demo_Maestros.h"
#include "foundation/general/General_Text.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Lookups.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura.h"

#include <QApplication>
#include <QLineEdit>

#include <utility>
#include <vector>

using namespace lineatest;
using talvex::test::DialogScope;
namespace LE = talvex::DiarioPresupuestos_Edit_LineaEstructura;

namespace {

using Tecleo = std::vector<std::pair<const char*, QString>>;   // box, text typed, in order

struct Caso {
    Tecleo Linea;
    const char* Campo;
    QString Guardado;            // the field as stored, blanks on the right aside
    const char* Boton = nullptr;   // then the dialog this button opens, typed in and saved
    Tecleo Dialogo = {};
};

// Types each text over its box's and leaves the box with Tab.
void teclea(QWidget& f, const Tecleo& t)
{
    for (const auto& [caja, texto] : t) {
        QWidget* w = hijo<QWidget>(f, caja);
        ASSERT_TRUE(w);
        w->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w, texto);
        QTest::keyClick(w, Qt::Key_Tab);
    }
}

// Not saved: says where the focus was left, and leaves.
void guarda(TForm& f)
{
    pulsa(f, "Button_Save");
    if (f.ModalResult() == mrOk)
        return;
    QWidget* foco = QApplication::focusWidget();
    ADD_FAILURE() << f.objectName().toStdString() << " not saved, the focus on "
                  << (foco ? foco->objectName() : QString()).toStdString();
    QTest::keyClick(&f, Qt::Key_Escape);
}

} // namespace

TEST(LineaEstructuraCodigos, TypedCodesAreStoredTrimmedAndInCapitals)
{
    Entorno entorno;
    // The pending quote keeps its labour in the lines: the labour button shows.
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(dd_Presupuestos);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(
        cab, QStringLiteral("NUM"), Global::Diario_ClaveCabecera(Demo::kPresupuestoPendiente, 0, dd_Presupuestos)));
    cab->Edit();
    cab->FieldByName(QStringLiteral("MANOQUE"))->SetAsInteger(dmodEnLineas);
    cab->Post();
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(dd_Presupuestos);
    const QString v2h = QStringLiteral("V2H-PR60");
    const QString bl = Demo::kAcabadoBlanco;   // a line is stored with its profiles' finish
    const Caso casos[] = {
        {{{"Dat1_EdEstructu", " V2H-PR60"}, {"Dat1_EdAcabPer", bl}}, "ESTRUCTU", v2h},
        {{{"Dat1_EdEstructu", "v2h-pr60 "}, {"Dat1_EdAcabPer", bl}}, "ESTRUCTU", v2h},
        {{{"Dat1_EdEstructu", v2h}, {"Dat1_EdSerie", " " + Demo::kSeriePracticable}, {"Dat1_EdAcabPer", bl}}, "SERIE",
         Demo::kSeriePracticable},
        {{{"Dat1_EdEstructu", v2h}, {"Dat1_EdAcabPer", " " + bl.toLower()}}, "ACABPER", bl},
        {{{"Dat1_EdEstructu", v2h}, {"Dat1_EdAcabPer", bl + " "}}, "ACABPER", bl},
        {{{"Dat1_EdEstructu", v2h}, {"Dat1_EdAcabPer", bl}}, "VIDRIO", Demo::kVidrioBajoEmisivo, "Dat1_Button_Vidrio",
         {{"EdVidrio", " " + Demo::kVidrioBajoEmisivo.toLower()}}},
        {{{"Dat1_EdEstructu", v2h}, {"Dat1_EdAcabPer", bl}}, "MANOCOPE", Demo::kOperarioOficial,
         "Dat1_Button_CostesHoraMano", {{"EdManoCOpe", " " + Demo::kOperarioOficial.toLower()}}},
    };
    for (const Caso& c : casos) {
        QString traza;
        for (const Tecleo* t : {&c.Linea, &c.Dialogo})
            for (const auto& [caja, texto] : *t)
                traza += QStringLiteral("%1=«%2» ").arg(QLatin1String(caja), texto);
        SCOPED_TRACE(traza.toStdString());
        DialogScope dialogos;
        dialogos.Then([&](TForm& f) {
            teclea(f, c.Linea);
            if (c.Boton) {
                dialogos.Then([&](TForm& m) {
                    teclea(m, c.Dialogo);
                    guarda(m);
                });
                pulsa(f, c.Boton);
            }
            guarda(f);
        });
        EXPECT_TRUE(LE::Abrir(ddloe_Presupuestos, General::rem_Add, dtlNormal));
        EXPECT_EQ(dialogos.Runner->Runs, c.Boton ? 2 : 1);
        EXPECT_EQ(dialogos.Reporter->messages.size(), 0u) << dialogos.Reporter->messages.join('\n').toStdString();
        EXPECT_EQ(General::Str_TrimRight(lin->FieldByName(QLatin1String(c.Campo))->AsString()), c.Guardado);
        // The stored structure took the codes as stored: its series, its
        // default glass and the glass of its fills.
        TEstructura guardada;
        ASSERT_TRUE(guardada.LoadFromField(lin->FieldByName(QStringLiteral("ESTRUCTURA")), false, false));
        EXPECT_EQ(guardada.Serie(), Demo::kSeriePracticable);
        EXPECT_EQ(guardada.Vidrio(), c.Boton && QLatin1String(c.Campo) == QLatin1String("VIDRIO")
                                         ? c.Guardado
                                         : General::Str_Trim(guardada.Vidrio()));
        for (const TEstructuraPanel& p : guardada.Paneles().Lista())
            EXPECT_EQ(p.Codigo, General::Str_Trim(p.Codigo)) << p.E;
    }
}
