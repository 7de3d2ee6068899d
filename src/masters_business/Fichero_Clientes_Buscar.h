#pragma once
// The customer search (F2 of the customer browse): where to search, the
// text, and whether to continue after the current customer.  The last
// search is kept for the run; a match moves CLIENTES to the customer found.
#include "controls/runtime/FormRuntime.h"

#include <QString>

class QLineEdit;

namespace talvex {

class TMyButton;
class TMyCheckBox;
class TMyRadioButton;

struct TFichero_Clientes_Buscar_Parametros {
    int En = 0;              // ClientesBuscar::TEn
    QString Buscar;
    bool Continuar = false;  // start after the current customer
};

class TFichero_Clientes_Buscar_Form : public TForm {
    Q_OBJECT
public:
    explicit TFichero_Clientes_Buscar_Form(QWidget* parent = nullptr);

    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int ModalResult) override;
    void EdBuscar_OnChange();

    TFichero_Clientes_Buscar_Parametros FParametros;
    TMyRadioButton* EdEn[5] = {};
    QLineEdit* EdBuscar = nullptr;
    TMyCheckBox* EdContinuar = nullptr;
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;

private:
    void DeControles();
};

namespace Fichero_Clientes_Buscar {
// False when CLIENTES is not open; the start-up guard and right 107; True
// when the dialog closed with OK (found or not).
bool Abrir();
// The search of P in the browse's order of CLIENTES, from the first customer
// or (Continuar) after the current one; True when found, CLIENTES then on it;
// "No encontrado" otherwise.
bool Busca(const TFichero_Clientes_Buscar_Parametros& P);
// The parameters kept for the run (first use: "Nombre", empty, not continuing).
const TFichero_Clientes_Buscar_Parametros& Guardados();
void Olvida();
} // namespace Fichero_Clientes_Buscar

} // namespace talvex
