#pragma once
// "Despunte y prorrateo": the eight trim and prorating settings of the
// current header of a quote, order or delivery note, edited in the record
// buffer through data-aware controls under the dialog's own checks (each
// field's handlers are kept and put back).  OK keeps the values and tells
// whether any changed; cancel puts every value back.
#include "controls/runtime/FormRuntime.h"
#include "foundation/Enums_Documents.h"
#include "foundation/GeneralTable_Saved.h"
#include "platform/db/DbTypes.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace db {
class TDataSet;
class TDataSource;
class TField;
} // namespace db

namespace talvex {
class TMyButton;
class TMyPanel;

class TDiarioPresupuestos_Edit_DespunteModo_Form : public TForm {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_DespunteModo_Form(QWidget* parent = nullptr);

    void Form_OnCreate() override;
    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int modalResult) override;

    // The check of field I (silent abort with the focus on its control).
    void Valida(int I);

    Datos::TDatosDiario FDiario = Datos::dd_Unknow;
    bool FModificar = false;
    QString FFocusField;
    bool FChanges = false;
    db::TDataSet* FTabla = nullptr;
    db::TDataSource* FDatasource = nullptr;
    bool FValidar = false;

    TMyPanel* PanelBotones = nullptr;
    TMyButton* Button_Exit = nullptr;
    TMyButton* Button_Save = nullptr;
    std::vector<QWidget*> Controles;   // in the order of the eight fields

private:
    std::vector<db::TField*> FFields;
    // The table's handlers while the dialog has its own on the fields.
    std::optional<GeneralTable::TTableSaved> FEventos;
    std::vector<QVariant> FOldValue;
};

namespace DiarioPresupuestos_Edit_DespunteModo {
// Journals 1 to 3 only; True when closed with OK and a setting changed.
bool Abrir(Datos::TDatosDiario Diario, bool Modificar, const QString& FocusField);
} // namespace DiarioPresupuestos_Edit_DespunteModo

} // namespace talvex
