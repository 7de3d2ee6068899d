#pragma once
// The element insertion dialog ("Insertar elemento de estructura base"):
// the type, zones and opening of the element the next clicks on the design
// view insert, for the form of the chosen tool.
#include "controls/runtime/FormRuntime.h"
#include "foundation/enums/Enums_Structure.h"
#include "structure/Estructura_Elementos.h"

#include <array>

class QLabel;
class QLineEdit;
class QWidget;

namespace talvex {

class TMyButton;
class TMyCheckBox;
class TMyRadioButton;

class TDiarioPresupuestos_Edit_LineaEstructura_DisenyoEto_Form : public TForm {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_LineaEstructura_DisenyoEto_Form(QWidget* parent = nullptr);
    ~TDiarioPresupuestos_Edit_LineaEstructura_DisenyoEto_Form() override;

    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int ModalResult) override;

    QLabel* ImagenForma = nullptr;
    std::array<TMyRadioButton*, 18> EdTipo{};   // in the order of the rules' table
    QWidget* PanelDivisiones = nullptr;
    QLineEdit* EdZonasNum = nullptr;
    TMyCheckBox* EdZonasHor = nullptr;
    TMyCheckBox* EdHojaPle_Interno = nullptr;
    QLineEdit* EdHojaPle_ManHoja = nullptr;
    TMyCheckBox* EdHojaPle_ManIzq = nullptr;
    QWidget* PanelAperturas = nullptr;
    std::array<TMyButton*, 24> Button_Apertura{};
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;

    Datos::TDatosEstructura_ElementoForma FForma = Datos::deef_Unknow;
    Datos::TDatosEstructura_ElementoTipo FTipo = Datos::deetUnknow;
    TEstructuraElementoInfo FInfo;
    int FZonasNum = 1;
    bool FZonasHor = true;

    // The type of the first enabled, checked button; deetUnknow for none.
    Datos::TDatosEstructura_ElementoTipo TipoElegido() const;
    // The first visible opening button that is down; 0 for none.
    int AperturaElegida() const;
    void EdTipo_OnClick(TMyRadioButton* Sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* FLabZonasNum = nullptr;
    QWidget* FLabManHoja = nullptr;
};

namespace DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto {
// True with the four answers on OK; Exit (or a reported failure) False,
// leaving them as they were.
bool Abrir(Datos::TDatosEstructura_ElementoForma Forma, Datos::TDatosEstructura_ElementoTipo& Tipo, int& ZonasNum,
           bool& ZonasHor, TEstructuraElementoInfo& Info);
} // namespace DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto

} // namespace talvex
