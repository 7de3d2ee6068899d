#pragma once
// The copy of a document (F5 of the browser): the source, the target number
// and version and the lines to copy; the copy itself is
// DiarioPresupuestos::Copiar (documents/Documento_Copiar.h).
#include "controls/runtime/FormRuntime.h"
#include "documents/Documento_Copiar.h"

class QLineEdit;

namespace talvex {
class TMyButton;

class TDiarioPresupuestos_Copiar_Form : public TForm {
    Q_OBJECT
public:
    TDiarioPresupuestos_Copiar_Form(Datos::TDatosDiario Diario, const TDiarioPresupuestos_Copiar_Parametros& P,
                                    QWidget* parent = nullptr);

    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int modalResult) override;
    void EdANumero_OnExit();
    void EdAVersion_OnExit();
    void Button_Select_OnClick();

    Datos::TDatosDiario FDiario;
    TDiarioPresupuestos_Copiar_Parametros FParametros;

    QLineEdit* EdDeNumero = nullptr;
    QLineEdit* EdDeVersion = nullptr;
    QLineEdit* EdANumero = nullptr;
    QLineEdit* EdAVersion = nullptr;
    TMyButton* Button_Select = nullptr;
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;
};

namespace DiarioPresupuestos_Copiar {

// Quotes, orders and delivery notes, while the header table is browsing;
// True when the copy was made.
bool Abrir(Datos::TDatosDiario Diario);

} // namespace DiarioPresupuestos_Copiar

} // namespace talvex
