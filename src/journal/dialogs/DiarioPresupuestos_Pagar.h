#pragma once
// The paid amount of an invoice (F11 of the invoices browser): the amount
// paid of the current invoice, stored in IMPPAGADO; the browser shows the
// pending amount from it.
#include "controls/runtime/FormRuntime.h"
#include "foundation/enums/Enums_Documents.h"

#include <QString>

class QLabel;
class QLineEdit;

namespace GeneralApollo {
class TApolloTable2;
}

namespace talvex {
class TMyButton;

struct TDiarioPresupuestos_Pagar_Parametros {
    double Importe = 0;
    double Pagado = 0;
};

class TDiarioPresupuestos_Pagar_Form : public TForm {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Pagar_Form(Datos::TDatosDiario Diario, QWidget* parent = nullptr);

    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int modalResult) override;
    void EdPagado_OnExit();

    Datos::TDatosDiario FDiario;
    GeneralApollo::TApolloTable2* FTablaCab = nullptr;
    TDiarioPresupuestos_Pagar_Parametros FParametros;

    QLineEdit* EdImporte = nullptr;
    QLineEdit* EdPagado = nullptr;
    QLabel* PanPendiente = nullptr;
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;
};

namespace DiarioPresupuestos_Pagar {

// Invoices only; True when the amount was stored.
bool Abrir(Datos::TDatosDiario Diario);

constexpr double kPagadoMaximo = 9999999.999;

// The pending amount as the dialog shows it: max(total - paid, 0), both in
// cents, with two decimals and thousands separators ("0,00" for nothing
// pending).
QString PendienteTexto(double Importe, double Pagado);
// Why the paid amount typed is refused, for the user ("" when it is taken):
// no amount (blanks and dots are thousands separators, the comma the decimal
// mark), or outside 0 … kPagadoMaximo.
QString MotivoPagado(const QString& Texto);
// The decimals the paid amount is shown with: 2, or 3 when it was typed with
// a third (shown rounded, it would be written back changed).
int DecimalesPagado(double Pagado);

// Writes the paid amount into the current invoice (edit, post); a failure
// cancels the edit and goes on.
void Guarda(GeneralApollo::TApolloTable2* TablaCab, double Pagado);

} // namespace DiarioPresupuestos_Pagar

} // namespace talvex
