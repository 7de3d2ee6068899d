#pragma once
// "Despunte y prorrateo": the eight trim and prorating settings of the
// current header of a quote, order or delivery note, edited in the record
// buffer through data-aware controls under the dialog's own checks
// (TDiarioCamposForm: each field's handlers are kept and put back).  OK keeps
// the values and tells whether any changed; cancel puts every value back.
#include "foundation/enums/Enums_Documents.h"
#include "journal/dialogs/Diario_CamposForm.h"

#include <QString>

namespace talvex {

class TDiarioPresupuestos_Edit_DespunteModo_Form : public TDiarioCamposForm {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_DespunteModo_Form(QWidget* parent = nullptr);

    void Form_OnCreate() override;
    void Form_OnShow() override;

    Datos::TDatosDiario FDiario = Datos::dd_Unknow;
    std::vector<QWidget*> Controles;   // in the order of the eight fields

protected:
    bool Valido(int I, double Valor) const override;
    QString Motivo(int I) const override;
};

namespace DiarioPresupuestos_Edit_DespunteModo {
// Journals 1 to 3 only; True when closed with OK and a setting changed.
bool Abrir(Datos::TDatosDiario Diario, bool Modificar, const QString& FocusField);
} // namespace DiarioPresupuestos_Edit_DespunteModo

} // namespace talvex
