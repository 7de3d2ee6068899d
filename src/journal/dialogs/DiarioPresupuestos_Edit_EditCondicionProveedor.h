#pragma once
// "Editar condición": one supplier condition of a list shown, edited or
// added.  The list changes only when the dialog closes with OK in edit or
// add mode; the condition then goes to its sorted place.
#include "controls/runtime/FormRuntime.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/general/General_Types.h"

#include <QString>

class QLabel;
class QLineEdit;

namespace talvex {
class TDatos_CondicionesProveedores;
class TMyButton;
class TMyComboBox;
class TMyPanel;

struct TDiarioPresupuestos_Edit_EditCondicionProveedor_Parametros {
    Datos::TDatosCondicionesProveedores_Tipo Tipo = Datos::dcptPerfilDescuento;
    QString Proveedor;
    QString Codigo;
    QString Serie;
    QString Acabados;
    double Dato1 = 0;
    double Dato2 = 0;
};

class TDiarioPresupuestos_Edit_EditCondicionProveedor_Form : public TForm {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_EditCondicionProveedor_Form(QWidget* parent = nullptr);

    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int modalResult) override;

    // The kind selected in the combo.
    Datos::TDatosCondicionesProveedores_Tipo TipoElegido() const;
    // Rows, captions and hints for the kind selected.
    void Disposicion();
    // The checks run when a control is left (silent abort, focus on it).
    void Tipo_Valida();
    void Proveedor_Valida();
    void Codigo_Valida();
    void Serie_Valida();
    void Acabados_Valida();
    void Dato1_Valida();
    void Dato2_Valida();

    TDatos_CondicionesProveedores* FCondiciones = nullptr;
    General::TRecordEditMode FEditMode = General::rem_Show;
    int FItem = -1;
    TDiarioPresupuestos_Edit_EditCondicionProveedor_Parametros FParametros;

    TMyPanel* PanelBotones = nullptr;
    TMyButton* Button_Exit = nullptr;
    TMyButton* Button_Save = nullptr;
    TMyComboBox* EdTipo = nullptr;
    QLineEdit *EdProveedor = nullptr, *EdCodigo = nullptr, *EdSerie = nullptr, *EdAcabados = nullptr,
              *EdDato1 = nullptr, *EdDato2 = nullptr;
    QLabel *LabCodigo = nullptr, *LabSerie = nullptr, *LabAcabados = nullptr, *LabDato1 = nullptr,
           *LabDato2 = nullptr;
    QLabel *PanProveedor = nullptr, *PanCodigo = nullptr, *PanSerie = nullptr;

private:
    bool escribible() const { return FEditMode != General::rem_Show; }
    // The decimals EdDato1 shows its figure with (those of the kind shown).
    int FDato1Decimales = -1;
    void nombres();
};

namespace DiarioPresupuestos_Edit_EditCondicionProveedor {

// Shows (rem_Show), edits or adds (rem_Add) condition Item of the list;
// True when a condition was stored, Item then its index.
bool Abrir(TDatos_CondicionesProveedores* Condiciones, General::TRecordEditMode Mode, int& Item);
// Adds conditions one after another until the dialog is cancelled; the
// number added, Item the last one.
int Anyadir(TDatos_CondicionesProveedores* Condiciones, int& Item);
// Deletes condition Item after "¿ Desea borrar el registro ?"; True when
// deleted.
bool Borrar(TDatos_CondicionesProveedores* Condiciones, int Item);

} // namespace DiarioPresupuestos_Edit_EditCondicionProveedor

} // namespace talvex
