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

struct Caso {
    std::vector<std::pair<const char*, QString>> Tecleo;   // box, text typed, in order
    const char* Campo;
    QString Guardado;   // the field as stored, blanks on the right aside
};

} // namespace

TEST(LineaEstructuraCodigos, TypedCodesAreStoredTrimmedAndInCapitals)
{
    Entorno entorno;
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
    };
    for (const Caso& c : casos) {
        QString traza;
        for (const auto& [caja, texto] : c.Tecleo)
            traza += QStringLiteral("%1=«%2» ").arg(QLatin1String(caja), texto);
        SCOPED_TRACE(traza.toStdString());
        DialogScope dialogos;
        dialogos.Then([&](TForm& f) {
            for (const auto& [caja, texto] : c.Tecleo) {
                QWidget* w = hijo<QWidget>(f, caja);
                ASSERT_TRUE(w);
                w->activateWindow();
                w->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(w, texto);
                QTest::keyClick(w, Qt::Key_Tab);
            }
            pulsa(f, "Button_Save");
            if (f.ModalResult() != mrOk) {
                QWidget* foco = QApplication::focusWidget();
                ADD_FAILURE() << "not saved; focus on " << (foco ? foco->objectName() : QString()).toStdString();
                QTest::keyClick(&f, Qt::Key_Escape);
            }
        });
        EXPECT_TRUE(LE::Abrir(ddloe_Presupuestos, General::rem_Add, dtlNormal));
        EXPECT_EQ(dialogos.Reporter->messages.size(), 0u) << dialogos.Reporter->messages.join('\n').toStdString();
        EXPECT_EQ(General::Str_TrimRight(lin->FieldByName(QLatin1String(c.Campo))->AsString()), c.Guardado);
    }
}
