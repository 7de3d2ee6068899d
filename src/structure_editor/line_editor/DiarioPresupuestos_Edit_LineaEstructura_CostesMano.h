#pragma once
// "Costes/hora de mano de obra indicados en linea": the operator and the six
// labour rates of the current journal line, edited in place; choosing an
// operator fills the rates from its record, clearing it from the
// configuration's.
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
class TMyDbEdit;

class TDiarioPresupuestos_Edit_LineaEstructura_CostesMano_Form : public TForm {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_LineaEstructura_CostesMano_Form(QWidget* parent = nullptr);
    ~TDiarioPresupuestos_Edit_LineaEstructura_CostesMano_Form() override;
    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int ModalResult) override;

    Datos::TDatosDiarioLinOEstructura FDiarioLOE = Datos::ddloe_Unknow;
    bool FModificar = false;
    QString FFocusField;
    bool FChanges = false;
    bool FValidar = true;
    QString FLast_ManoCOpe;
    db::TApolloTable* FTabla = nullptr;
    db::TDataSource* FDatasource = nullptr;

    // MANOCOPE then the six rates.
    static const std::array<const char*, 7> kCampos;
    std::array<TMyDbEdit*, 7> FEdits{};
    QWidget* PanManoCOpe = nullptr;
    TMyButton* Button_Exit = nullptr;
    TMyButton* Button_Save = nullptr;

    void Operario_OnValidate();
    void Coste_OnValidate(int Campo);

private:
    std::array<QVariant, 7> FOldValue;
    bool FEnlazado = false;
};

namespace DiarioPresupuestos_Edit_LineaEstructura_CostesMano {
// True when saved in editable mode with the operator or a rate changed.
bool Abrir(Datos::TDatosDiarioLinOEstructura DiarioLOE, bool Modificar, const QString& FocusField);
} // namespace DiarioPresupuestos_Edit_LineaEstructura_CostesMano

} // namespace talvex
