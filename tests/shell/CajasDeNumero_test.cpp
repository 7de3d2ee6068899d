// Number boxes of the journal's dialogs, the supplier order's options and the
// program options, typed into as the program opens them on the demo folder:
// a grouped number is kept whole, never cut to the box's length into another
// number; taken, it is the number stored; out of the box's range, the save
// refuses it naming the box, with the focus on it.
#include "FormasDelPrograma.h"

#include "controls/General_Controls.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_Labels.h"
#include "platform/db/Field.h"
#include "printouts/dialog/DiarioPresupuestos_Impreso_Dialogo_Reglas.h"
#include "store/Data.h"
#include "store/Datos_Configuracion.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

using namespace talvex;

namespace {

// What one typing gave: the box's text, and the save's answer.
struct TTecleo {
    bool Visto = false;
    QString Mostrado;
    bool Guardado = false;
    QString Enfocado;
    QString Etiqueta;
    double Valor = 0;
};

// Runs the forms on the way to the target as its case does, and in the
// target types the text into the box and presses OK.
class Tecleador : public ModalRunner {
public:
    Tecleador(const test::FormFitCase& c, const char* caja, const char* texto) : FCase(c), FCaja(caja), FTexto(texto) {}

    int Run(TForm& form) override
    {
        form.show();
        QApplication::processEvents();
        if (form.objectName() == QLatin1String(FCase.Name) && !R.Visto) {
            teclea(form);
        } else {
            for (const auto& [name, step] : FCase.Way)
                if (name == form.objectName()) {
                    Guard::run([&] { step(form); });
                    break;
                }
            if (form.objectName() == QLatin1String("DlgConfirmation_Form"))
                form.SetModalResult(mrOk);
            // A refusal said in a message box.
            if (form.objectName() == QLatin1String("DlgMensaje_Form")
                || form.objectName() == QLatin1String("DlgMessageList_Form"))
                for (const QLabel* l : form.findChildren<QLabel*>())
                    Dicho << l->text();
        }
        if (form.ModalResult() == mrNone)
            form.SetModalResult(mrCancel);
        const int r = form.ModalResult();
        form.hide();
        return r;
    }

    TTecleo R;
    QStringList Dicho;

private:
    void teclea(TForm& form)
    {
        auto* caja = form.findChild<QLineEdit*>(QLatin1String(FCaja));
        if (!caja || caja->isHidden())
            return;
        // A box on another page: its page shown.
        for (QWidget* w = caja; w && w != &form; w = w->parentWidget())
            if (auto* pila = qobject_cast<QStackedWidget*>(w->parentWidget())) {
                if (auto* pestanyas = qobject_cast<QTabWidget*>(pila->parentWidget()))
                    pestanyas->setCurrentWidget(w);
                else
                    pila->setCurrentWidget(w);
            }
        QApplication::processEvents();
        if (!caja->isVisible())
            return;
        R.Visto = true;
        // A row of distances is saved with its description.
        if (auto* d = form.findChild<QLineEdit*>(QStringLiteral("EdDescripcion")); d && d->text().trimmed().isEmpty())
            d->setText(QStringLiteral("Prueba"));
        R.Etiqueta = General::Control_Label(caja);
        caja->setFocus();
        caja->selectAll();
        QTest::keyClicks(caja, QLatin1String(FTexto));
        R.Mostrado = caja->text();
        General::ControlAValor_Double(caja, R.Valor, -1, std::nan(""));
        form.SetModalResult(mrOk);
        R.Guardado = form.ModalResult() == mrOk;
        if (!R.Guardado && form.focusWidget())
            R.Enfocado = form.focusWidget()->objectName();
    }

    const test::FormFitCase& FCase;
    const char* FCaja;
    const char* FTexto;
};

double Pagado()
{
    return Global::Diario_TablaCabecera(Datos::dd_Facturas)->FieldByName(QStringLiteral("IMPPAGADO"))->AsFloat();
}

TEST(CajasDeNumero, AGroupedNumberIsKeptWholeAndStoredOrRefusedNamingItsBox)
{
    struct Caso {
        const char* Forma;
        const char* Caja;
        const char* Tecleado;
        std::optional<double> Guardado;     // none: refused
        double (*Almacenado)() = nullptr;   // the stored value, where the test can read it
    };
    const auto articulo = [] { return double(Datos_Configuracion::Configuracion->Previsual_Articulo_W); };
    const auto dwg = [] { return double(Datos_Configuracion::Configuracion->Conversion_Dwg_W); };
    const Caso casos[] = {
        {"DiarioPresupuestos_Edit_CopiarLinea_Form", "EdALinea", "10.000", std::nullopt},
        {"DiarioPresupuestos_Edit_CopiarLinea_Form", "EdALinea", "99999999999", std::nullopt},
        {"DiarioPresupuestos_Copiar_Form", "EdAVersion", "1.000", std::nullopt},
        {"DiarioPresupuestos_Copiar_Form", "EdAVersion", "1.000.000", std::nullopt},
        {"DiarioPresupuestos_Copiar_Form", "EdAVersion", "99999999999", std::nullopt},
        {"DiarioPresupuestos_Pagar_Form", "EdPagado", "1.000", 1000, &Pagado},
        {"DiarioPresupuestos_Pagar_Form", "EdPagado", "1.000.000.000.000", std::nullopt},
        {"DiarioPresupuestos_Pagar_Form", "EdPagado", "99999999999", std::nullopt},
        {"DiarioPresupuestos_Impreso_PedidoProveedor_Form", "EdDespuntePtje", "1.000", std::nullopt},
        {"DiarioPresupuestos_Impreso_PedidoProveedor_Form", "EdDespuntePtje", "100.000.000", std::nullopt},
        {"DiarioPresupuestos_Impreso_PedidoProveedor_Form", "EdDespuntePtje", "99999999999", std::nullopt},
        {"DiarioPresupuestos_Impreso_PedidoProveedor_Form", "EdDespuntePtje", "12,5", 12.5},
        {"Opciones_Programa_Form", "EdArticulo_W", "1.000", 1000, +articulo},
        {"Opciones_Programa_Form", "EdDwg_W", "1.000", 1000, +dwg},
        {"Opciones_Programa_Form", "EdEstructura_H", "10.000", std::nullopt},
        {"Opciones_Programa_Form", "EdDwg_H", "99999999999", std::nullopt},
        {"Opciones_Programa_EditDistanciaVidrio_Form", "EdVidrios", "1.000", std::nullopt},
        {"Opciones_Programa_EditDistanciaVidrio_Form", "EdPaneles", "1.000.000", std::nullopt},
        {"Opciones_Programa_EditDistanciaVidrio_Form", "EdPaneles", "99999999999", std::nullopt},
    };
    formas::ProgramaDemo programa;
    ASSERT_TRUE(programa.Iniciado);
    std::vector<test::FormFitCase> todas = formas::Todas();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.Forma) + " · " + c.Caja + " · " + c.Tecleado);
        const auto forma = std::find_if(todas.begin(), todas.end(),
                                        [&](const test::FormFitCase& f) { return QLatin1String(f.Name) == QLatin1String(c.Forma); });
        ASSERT_NE(forma, todas.end());
        // The print dialog as the program starts: its options taken from the
        // document (the box shown by its profile margin's mode).
        DiarioPresupuestos_Impreso::Estado_Init();
        auto tecleador = std::make_shared<Tecleador>(*forma, c.Caja, c.Tecleado);
        auto avisos = std::make_shared<RecordingReporter>();
        auto runner = FormRuntime::SetModalRunner(tecleador);
        auto reporter = Guard::setReporter(avisos);
        auto oyente = General::Control_SetReasonListener([&](QWidget*, const QString& r) { tecleador->Dicho << r; });
        Guard::run(forma->Open);
        General::Control_SetReasonListener(oyente);
        FormRuntime::SetModalRunner(runner);
        Guard::setReporter(reporter);
        const QString dicho = (tecleador->Dicho + avisos->messages).join(QLatin1Char('\n'));
        const TTecleo& r = tecleador->R;
        ASSERT_TRUE(r.Visto);
        EXPECT_EQ(r.Mostrado, QLatin1String(c.Tecleado));
        if (c.Guardado) {
            EXPECT_TRUE(r.Guardado) << dicho.toStdString();
            EXPECT_DOUBLE_EQ(r.Valor, *c.Guardado);
            if (c.Almacenado) {
                EXPECT_DOUBLE_EQ(c.Almacenado(), *c.Guardado);
            }
        } else {
            EXPECT_FALSE(r.Guardado);
            EXPECT_EQ(r.Enfocado, QLatin1String(c.Caja));
            ASSERT_FALSE(r.Etiqueta.isEmpty());
            EXPECT_TRUE(dicho.contains(r.Etiqueta, Qt::CaseInsensitive)) << r.Etiqueta.toStdString() << ": " << dicho.toStdString();
        }
    }
}

} // namespace
