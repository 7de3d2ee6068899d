#pragma once
// The options dialog of the supplier order: what to order and how (the
// kinds of material, "<Todos>" or one of the document's suppliers, valued,
// the rounding of profiles and its "%"), and the order's own data (pack
// offers, order number, date, remarks).  OK closes only after the silent
// check: a kind, a supplier and a rounding chosen, a valid date or none, a
// "%" from 0 to 99,99 or none when it shows.  The "%" shows only when the
// dialog opens with that rounding saved.  The rules are below; the form
// only binds them.
#include "controls/runtime/FormRuntime.h"
#include "printouts/frame/DiarioPresupuestos_Impreso_Parametros.h"

#include <QString>
#include <QStringList>

#include <array>

class QLabel;
class QLineEdit;
class QListWidget;

namespace talvex {
class TMyButton;
class TMyCheckBox;
class TMyComboBox;
class TMyPanel;
} // namespace talvex

namespace talvex::DiarioPresupuestos_Impreso_PedidoProveedor {

// The rounding modes' captions, in the order of their values.
const std::array<const char*, 3>& ItemsDespunte();
// The item of the suppliers' list for SoloProveedor: 0 "<Todos>" when it is
// blank or not among Codigos, else its place in Codigos plus 1.
int IndiceProveedor(const QStringList& Codigos, const QString& SoloProveedor);
// The suppliers the dialog lists after "<Todos>": the document's, then the
// stored SoloProveedor when it is not among them, so that the dialog shows
// the supplier the options hold (and OK keeps it).
QStringList ProveedoresDelDialogo(const QStringList& Documento, const QString& SoloProveedor);
// The supplier of an item: blank for "<Todos>" (0) or no item.
QString ProveedorDeIndice(const QStringList& Codigos, int Indice);
// The "%" shows only for the rounding by metres plus the percentage.
bool PtjVisible(TDiarioPresupuestos_Impreso_PedidoProveedor_Despunte Modo);
// The highest trim percentage the dialog accepts.
inline constexpr double kPtjMaximo = 99.99;

} // namespace talvex::DiarioPresupuestos_Impreso_PedidoProveedor

namespace talvex {

class TDiarioPresupuestos_Impreso_PedidoProveedor_Opciones_Form : public TForm {
    Q_OBJECT
public:
    // Codigos and Nombres: the document's suppliers, index for index.
    TDiarioPresupuestos_Impreso_PedidoProveedor_Opciones_Form(
        const TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros& Parametros, const QStringList& Codigos,
        const QStringList& Nombres, QWidget* parent = nullptr);

    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int modalResult) override;

    TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros FParametros;
    QStringList FListaProveedoresCod, FListaProveedoresNom;

    TMyPanel* PanelBotones = nullptr;
    TMyButton* Button_Exit = nullptr;
    TMyButton* Button_Save = nullptr;
    QWidget* PanelQueImprimirYComo = nullptr;
    QWidget* PanelOpciones = nullptr;
    QListWidget* EdQueElementos = nullptr;
    QListWidget* EdProveedor = nullptr;
    TMyCheckBox* EdValorado = nullptr;
    TMyComboBox* EdDespunteModo = nullptr;
    QLabel* LabDespuntePtje = nullptr;
    QLineEdit* EdDespuntePtje = nullptr;
    TMyCheckBox* EdOfertas = nullptr;
    QLineEdit* EdPedido = nullptr;
    QLineEdit* EdFecha = nullptr;
    QLineEdit* EdObservaciones = nullptr;

private:
    std::array<bool, 6> seleccion() const;
};

} // namespace talvex
