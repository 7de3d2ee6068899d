#pragma once
// "Parámetros del vidrio por defecto": the default glass, its edges, the
// spacer charge and the glass and panel depths of the record the structure
// line editor keeps in edit state, edited in place.
#include "controls/runtime/FormRuntime.h"
#include "foundation/enums/Enums_Documents.h"

#include <QString>
#include <QVariant>
#include <array>

namespace db {
class TApolloTable;
class TDataSource;
} // namespace db

namespace talvex {

class TMyButton;
class TMyDBCheckBox;
class TMyDbComboBox;
class TMyDbEdit;

class TDiarioPresupuestos_Edit_LineaEstructura_VidrioDef_Form : public TForm {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_LineaEstructura_VidrioDef_Form(QWidget* parent = nullptr);
    ~TDiarioPresupuestos_Edit_LineaEstructura_VidrioDef_Form() override;
    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int ModalResult) override;

    Datos::TDatosDiarioLinOEstructura FDiarioLOE = Datos::ddloe_Unknow;
    bool FModificar = false;
    QString FFocusField;
    bool FChanges = false;
    db::TApolloTable* FTabla = nullptr;
    db::TDataSource* FDatasource = nullptr;

    TMyDbEdit* EdVidrio = nullptr;
    QWidget* PanVidrio = nullptr;
    TMyDbComboBox* EdVidrioCant = nullptr;
    TMyDBCheckBox* EdVidrioInte = nullptr;
    TMyDbEdit* EdVidrioInc = nullptr;
    TMyDbEdit* EdPanelInc = nullptr;
    TMyButton* Button_Exit = nullptr;
    TMyButton* Button_Save = nullptr;

    // The five fields in order.
    static const std::array<const char*, 5> kCampos;
    QWidget* ControlDe(int Campo) const;
    void Valida(int Campo);

private:
    std::array<QVariant, 5> FOldValue;
    bool FEnlazado = false;
};

namespace DiarioPresupuestos_Edit_LineaEstructura_VidrioDef {
// True when saved in editable mode with at least one field changed.
bool Abrir(Datos::TDatosDiarioLinOEstructura DiarioLOE, bool Modificar, const QString& FocusField);
} // namespace DiarioPresupuestos_Edit_LineaEstructura_VidrioDef

} // namespace talvex
