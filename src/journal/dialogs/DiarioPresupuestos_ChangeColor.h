#pragma once
// The change of finish of a document (F6 of the browser): the finish and
// sub-finish per article kind, taken from the document's first line; on OK
// the document is recalculated with them (documents/Documento_CambiarAcabados.h).
#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"
#include "controls/runtime/FormRuntime.h"
#include "foundation/enums/Enums_Documents.h"

#include <array>

class QLabel;
class QLineEdit;

namespace talvex {
class TMyButton;

class TDiarioPresupuestos_ChangeColor_Form : public TForm {
    Q_OBJECT
public:
    TDiarioPresupuestos_ChangeColor_Form(Datos::TDatosDiario Diario, const TEstructuraAcabadosDef& Acabados,
                                         QWidget* parent = nullptr);

    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int modalResult) override;
    // The check of the finish edit of kind I (0 profiles .. 7 free materials).
    void EdAcabado_OnExit(int I);
    // The sub-finish edit of kind I: refused with a character the lines
    // cannot store.
    void EdSubacabado_OnExit(int I);

    Datos::TDatosDiario FDiario;
    TEstructuraAcabadosDef FAcabados;

    std::array<QLineEdit*, 8> EdAcabado{};
    std::array<QLineEdit*, 8> EdSubacabado{};
    std::array<QLabel*, 8> PanNombre{};
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;
};

namespace DiarioPresupuestos_ChangeColor {

// Quotes, orders and delivery notes, while the header table is browsing;
// True when the finishes were applied and the document recalculated.
bool Abrir(Datos::TDatosDiario Diario);

// The component names of the eight kinds: finish edit, sub-finish edit,
// name panel, label text.
struct TFila {
    const char* Acabado;
    const char* Subacabado;
    const char* Nombre;
    const char* Etiqueta;
};
extern const std::array<TFila, 8> kFilas;


} // namespace DiarioPresupuestos_ChangeColor

} // namespace talvex
