#pragma once
// The modules dialog ("Módulos"): how many modules stand side by side, their
// sizes and floor distances, the divisors between them and the layers round
// them; Save hands the layout to TEstructura::ChangeModulos.
#include "controls/runtime/FormRuntime.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_Modulos_Reglas.h"

#include <array>

class QLabel;
class QLineEdit;

namespace talvex {

class TEstructura;
class TMyButton;
class TMyCheckBox;

class TDiarioPresupuestos_Edit_LineaEstructura_Modulos_Form : public TForm {
    Q_OBJECT
public:
    static constexpr int kModulos = DiarioPresupuestos_Edit_LineaEstructura_Modulos::kModulosMax;

    explicit TDiarioPresupuestos_Edit_LineaEstructura_Modulos_Form(QWidget* parent = nullptr);
    ~TDiarioPresupuestos_Edit_LineaEstructura_Modulos_Form() override;

    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int ModalResult) override;

    QLineEdit* EdCount = nullptr;
    TMyCheckBox* EdPrecercoHay = nullptr;
    TMyCheckBox* EdPrecercoAbajo = nullptr;
    TMyCheckBox* EdTapajuntasHay = nullptr;
    TMyCheckBox* EdTapajuntasAbajo = nullptr;
    TMyCheckBox* EdCajonHay = nullptr;
    std::array<QLabel*, kModulos> Lab{};
    std::array<QLineEdit*, kModulos> EdAncho{}, EdAlto{}, EdSuelo{};
    std::array<TMyCheckBox*, kModulos - 1> EdDivisor{};
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;

    TEstructura* FEstructura = nullptr;
    DiarioPresupuestos_Edit_LineaEstructura_Modulos::TParametros FParametros;

    // The visibility of the fields for the count typed and the checks.
    void Refresca();
    // The edits and checks as the rules read them.
    DiarioPresupuestos_Edit_LineaEstructura_Modulos::TPantalla Pantalla() const;

private:
    QLabel* FLabDivisor = nullptr;
    QLabel* FLabSuelo = nullptr;
};

namespace DiarioPresupuestos_Edit_LineaEstructura_Modulos {
// False at once for no structure; True when the layout was saved and applied.
// A refused layout is reported and leaves the structure as it was.
bool Abrir(TEstructura* Estructura);
} // namespace DiarioPresupuestos_Edit_LineaEstructura_Modulos

} // namespace talvex
