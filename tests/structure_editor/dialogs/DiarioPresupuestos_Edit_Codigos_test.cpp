// The codes the hidden concept and extra material dialogs store, typed with
// blanks around them or in small letters: stored as the masters store them.
#include "CatalogoTestSupport.h"
#include "ControlsTestSupport.h"
#include "TestPrint.h"

#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyComboBox.h"
#include "demo/Demo_Codigos.h"
#include "demo/Demo_Maestros.h"
#include "documents/Documento_Conceptos.h"
#include "documents/Documento_Materiales.h"
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_EditConcepto.h"
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_EditMaterialExtra.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace catalogotest;
using talvex::test::DialogScope;
namespace EC = talvex::DiarioPresupuestos_Edit_EditConcepto;
namespace EM = talvex::DiarioPresupuestos_Edit_EditMaterialExtra;

namespace {

// One typed code and what must be stored. Edit is the object name of the box to type in, and
// Reagrupa stays empty for materials, which have no regrouping to check.
struct Caso {
    bool Material;       // else a concept
    const char* Edit;
    QString Tecleado;
    QString Codigo, Reagrupa;   // as stored
};

} // namespace

// Each case opens the real dialog on an empty list, types the code with key events, saves, and
// reads back the stored item. The dialog is modal, so the typing is done by a handler queued
// before Abrir is called.
TEST(DialogosCodigos, TypedCodesAreStoredTrimmedAndInCapitals)
{
    Entorno e;
    const QString colo = Demo::kConceptoColocacion, mont = Demo::kReagrupaMontaje;
    // A concept's code fills its box: no room for blanks.
    const Caso casos[] = {
        {false, "EdCodigo", colo.toLower(), colo, mont},
        {true, "EdCodigo", Demo::kMarcoPR.toLower() + " ", Demo::kMarcoPR, {}},
        {true, "EdCodigo", "  " + Demo::kMarcoPR, Demo::kMarcoPR, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1=«%2»").arg(QLatin1String(c.Edit), c.Tecleado).toStdString());
        DialogScope dialogos;
        bool guardado = false;
        dialogos.Then([&](TForm& f) {
            if (c.Material) {
                // The other boxes get the same values in each material case, so the code is what
                // differs between them.
                f.findChild<TMyComboBox*>(QStringLiteral("EdMaterialExtraTipo"))->setCurrentIndex(1);   // profile
                f.findChild<QLineEdit*>(QStringLiteral("EdMedida1"))->setText(QStringLiteral("1500"));
                f.findChild<QLineEdit*>(QStringLiteral("EdUnidades"))->setText(QStringLiteral("2"));
            }
            // Types as a user does: the selected text is replaced, the keys pass through the box's
            // own input rules, and Tab leaves it so that its exit handling runs before the save.
            // Setting the text directly would skip the key events.
            auto teclea = [&](const char* nombre, const QString& texto) {
                auto* edit = f.findChild<QLineEdit*>(QLatin1String(nombre));
                // This ASSERT leaves just the lambda, not the test, so the handler still goes on
                // to the save and closes the form.
                ASSERT_NE(edit, nullptr) << nombre;
                edit->setFocus(Qt::OtherFocusReason);
                edit->selectAll();
                QTest::keyClicks(edit, texto);
                QTest::keyClick(edit, Qt::Key_Tab);
            };
            teclea(c.Edit, c.Tecleado);
            QTest::mouseClick(f.findChild<TMyButton*>(QStringLiteral("Button_Save")), Qt::LeftButton);
            guardado = f.ModalResult() == mrOk;
            // A refused save leaves the form open and Abrir would not return. The failure names
            // the focused box, a hint at what was refused, and Escape then closes the form.
            if (!guardado) {
                QWidget* foco = QApplication::focusWidget();
                ADD_FAILURE() << "not saved, the focus on " << (foco ? foco->objectName() : QString()).toStdString();
                QTest::keyClick(&f, Qt::Key_Escape);
            }
        });
        // Abrir takes the index by reference and sets it to the new item, which is how the stored
        // codes are found below.
        int item = -1;
        QString codigo, reagrupa;
        if (c.Material) {
            TDatos_MaterialesExtra materiales;
            EXPECT_TRUE(EM::Abrir(General::rem_Add, &materiales, item, true, 0, false));
            if (const TDatos_MaterialesExtra_Item* m = materiales.Items_Get(item))
                codigo = m->Codigo;
        } else {
            TDatos_Conceptos conceptos;
            EXPECT_TRUE(EC::Abrir(General::rem_Add, &conceptos, item, true, 0, false));
            if (const TDatos_Conceptos_Item* k = conceptos.Items_Get(item))
                codigo = k->Codigo, reagrupa = k->CalcReagrupa;
        }
        EXPECT_TRUE(guardado);
        EXPECT_EQ(codigo, c.Codigo);
        EXPECT_EQ(reagrupa, c.Reagrupa);
        // Catches an error that was reported although the save went through.
        EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
    }
}
