#pragma once
// The category percentages of a record, profit or discount: one dialog over
// two field lists.  Its edits are bound to the current record of a table and
// write into its record buffer under the dialog's range check, which
// replaces each field's own handlers while the dialog is open.  OK keeps the
// values (the caller saves the record) and tells whether any changed; cancel
// puts every value back without checks.
#include "controls/runtime/FormRuntime.h"
#include "foundation/Enums_Documents.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_Dialogos_Reglas.h"
#include "foundation/GeneralTable_Saved.h"
#include "platform/db/DbTypes.h"

#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

class QLabel;

namespace db {
class TDataSet;
class TDataSource;
class TField;
} // namespace db

namespace talvex {
class TMyButton;
class TMyDbEdit;
class TMyPanel;

class TDiarioPresupuestos_Edit_Porcentajes_Form : public TForm {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_Porcentajes_Form(DiarioPresupuestos_Edit_Porcentajes::TLista Lista,
                                                       QWidget* parent = nullptr);

    void Form_OnCreate() override;
    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int modalResult) override;

    // The range check of field I (silent abort with the focus on its edit).
    void ValidarPorcentaje(int I);

    const DiarioPresupuestos_Edit_Porcentajes::TLista FLista;
    bool FModificar = false;
    QString FFocusField;
    bool FChanges = false;
    bool FSegundoVisible = true;
    db::TDataSet* FTabla = nullptr;
    db::TDataSource* FDatasource = nullptr;
    bool FValidar = false;

    TMyPanel* PanelBotones = nullptr;
    QWidget* PanelDatos = nullptr;
    TMyButton* Button_Exit = nullptr;
    TMyButton* Button_Save = nullptr;
    std::vector<TMyDbEdit*> Edits;        // in the order of the field list
    std::vector<QLabel*> EtiquetasMas;    // the "+" of each row

private:
    QStringList FCampos;
    std::vector<db::TField*> FFields;
    // The table's handlers while the dialog has its own on the fields.
    std::optional<GeneralTable::TTableSaved> FEventos;
    std::vector<double> FOldValue;
};

namespace DiarioPresupuestos_Edit_BeneficioPorcentajes {
// The 38 profit percentages of the current header of a quote, order or
// delivery note, or of the configuration, when its PTJBENQUE is several.
bool Abrir(Datos::TDatosDiarioCabOConfiguracion DiarioCOC, bool Modificar, const QString& FocusField);
// The same on the values of the program options (field name → value): they
// are edited in a copy and written back on OK.
bool AbrirValores(QMap<QString, QVariant>& Valores, bool Modificar, const QString& FocusField);
} // namespace DiarioPresupuestos_Edit_BeneficioPorcentajes

namespace DiarioPresupuestos_Edit_DescuentoPorcentajes {
// The 40 discount percentages of a header, a line or the current customer
// whose discount modes ask for them.
bool Abrir(Datos::TDatosDiarioCabLinOCliente DiarioCLOC, bool Modificar, const QString& FocusField);
} // namespace DiarioPresupuestos_Edit_DescuentoPorcentajes

} // namespace talvex
