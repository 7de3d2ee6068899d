#pragma once
// The category percentages of a record, profit or discount: one dialog over
// two field lists.  Its edits are bound to the current record of a table and
// write into its record buffer under the dialog's range check, which
// replaces each field's own handlers while the dialog is open
// (TDiarioCamposForm).  OK keeps the values (the caller saves the record) and
// tells whether any changed; cancel puts every value back without checks.
#include "foundation/enums/Enums_Documents.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_Dialogos_Reglas.h"
#include "journal/dialogs/Diario_CamposForm.h"

#include <QMap>
#include <QString>
#include <QVariant>

#include <vector>

class QLabel;

namespace talvex {
class TMyDbEdit;

class TDiarioPresupuestos_Edit_Porcentajes_Form : public TDiarioCamposForm {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_Porcentajes_Form(DiarioPresupuestos_Edit_Porcentajes::TLista Lista,
                                                       QWidget* parent = nullptr);

    void Form_OnCreate() override;
    void Form_OnShow() override;

    const DiarioPresupuestos_Edit_Porcentajes::TLista FLista;
    bool FSegundoVisible = true;

    QWidget* PanelDatos = nullptr;
    std::vector<TMyDbEdit*> Edits;        // in the order of the field list
    std::vector<QLabel*> EtiquetasMas;    // the "+" of each row

protected:
    bool Valido(int I, double Valor) const override;
    QString Motivo(int I) const override;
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
