#pragma once
// What the trim and the percentages dialogs share: fields of the current
// record of a table edited in its record buffer through data-aware controls
// under the dialog's own checks, which replace the table's field handlers
// while it is open (they are kept and put back).  OK keeps the values (the
// caller saves the record) and tells whether any changed; cancel puts every
// value back without checks.  Exit and Save on a bar at the top.
#include "controls/runtime/FormRuntime.h"
#include "foundation/tablas/GeneralTable_Saved.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace db {
class TDataSet;
class TDataSource;
class TField;
} // namespace db

namespace talvex {
class TMyButton;
class TMyPanel;

class TDiarioCamposForm : public TForm {
    Q_OBJECT
public:
    bool Form_OnCloseQuery(int modalResult) override;
    void Form_OnHide() override;

    bool FModificar = false;
    QString FFocusField;
    bool FChanges = false;
    db::TDataSet* FTabla = nullptr;
    db::TDataSource* FDatasource = nullptr;
    bool FValidar = false;

    TMyPanel* PanelBotones = nullptr;
    TMyButton* Button_Exit = nullptr;
    TMyButton* Button_Save = nullptr;

protected:
    // The form with its bar at the top of Raiz, its layout without margins.
    explicit TDiarioCamposForm(QWidget* parent);
    QVBoxLayout* Raiz() const { return FRaiz; }

    // The first step of Form_OnShow: field I of FTabla edited by Controles[I].
    // The table's handlers are kept, then each value (as a number with
    // PorNumero, else as it is); a field Comprobado says runs Valida on
    // validate, and one Numero says reads its typed text as a number (not a
    // number, or out of range while FValidar on a writable control: the
    // silent abort on the control).
    void AbreCampos(const QStringList& Campos, const std::vector<QWidget*>& Controles, bool PorNumero,
                    const std::function<bool(int)>& Comprobado, const std::function<bool(int)>& Numero);
    // Then: the data-aware controls bound to FDatasource, the checks on.
    void EnlazaCampos();
    // Last: the bar and its buttons (Save only with FModificar) and hints,
    // the controls read-only without FModificar, the form laid out, scaled
    // and placed; the focus on the control of FFocusField when it can take it,
    // else on Exit.
    void ColocaCampos();

    // Whether Valor suits field I.
    virtual bool Valido(int I, double Valor) const = 0;
    // Why a value of field I is refused (its range, naming its box).
    virtual QString Motivo(int I) const = 0;
    // The check of field I (silent abort with the focus on its control).
    void Valida(int I);

    std::vector<db::TField*> FFields;
    std::vector<QWidget*> FControles;

private:
    QVBoxLayout* FRaiz = nullptr;
    QStringList FCampos;
    // The table's handlers while the dialog has its own on the fields.
    std::optional<GeneralTable::TTableSaved> FEventos;
    bool FPorNumero = false;
    std::vector<QVariant> FOldValue;
};

} // namespace talvex
