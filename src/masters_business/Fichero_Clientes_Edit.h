#pragma once
// The customer's record form: the shared form of suppliers and customers
// with the discount policy (header and line modes, the single percentages,
// "Detalles") and the four journal buttons.
#include "masters_business/Fichero_Terceros_Edit.h"

class QHBoxLayout;

namespace talvex {

class TMyButton;
class TMyDbComboBox;
class TMyDbEdit;

class TFichero_Clientes_Edit_Form : public TFichero_Terceros_Edit_Form {
    Q_OBJECT
public:
    TFichero_Clientes_Edit_Form(const TMaestro& Maestro, QWidget* parent = nullptr);

    void Form_OnCreate() override;
    void ActualizaControles() override;
    void PtjDtoQueC_OnChange(db::TField* Sender);
    void PtjDtoQueL_OnChange(db::TField* Sender);

    int FLast_PTJDTOQUEC = 0;
    int FLast_PTJDTOQUEL = 0;

    TMyDbComboBox* EdPtjDtoQueC = nullptr;
    TMyDbComboBox* EdPtjDtoQueL = nullptr;
    TMyDbEdit* EdPtjDtoUni1 = nullptr;
    TMyDbEdit* EdPtjDtoUni2 = nullptr;
    TMyButton* Button_PtjDescuento = nullptr;
    TMyButton* Button_Presupuestos = nullptr;
    TMyButton* Button_Pedidos = nullptr;
    TMyButton* Button_Albaranes = nullptr;
    TMyButton* Button_Facturas = nullptr;

protected:
    void IniciaRegistro(db::TDataSet* Tabla) override;
    void InstalaEventos(db::TDataSet* Tabla) override;
    void ValidaResto(db::TDataSet* Tabla) override;

private:
    void Conserva(db::TDataSet* Tabla, bool Unicos, bool Categorias, bool NoCalculado);
    void LlenaModos();
    void Detalles();
    void Diario(int Diario);
};

} // namespace talvex
