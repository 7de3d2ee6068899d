#pragma once
// "Opciones del usuario": whether hints show and the screen scale.
#include "controls/runtime/FormRuntime.h"

#include <array>

class QCheckBox;
class QRadioButton;

namespace talvex {
class TMyButton;

class TOpciones_Usuario_Form : public TForm {
    Q_OBJECT
public:
    static constexpr int kEscalas = 11;   // 50 % to 150 % in steps of 10
    explicit TOpciones_Usuario_Form(QWidget* parent = nullptr);
    void Form_OnShow() override;
    bool Form_OnCloseQuery(int modalResult) override;
    // The checked choice, -1 for none.
    int Escala() const;

    QCheckBox* EdMostrarHints = nullptr;
    std::array<QRadioButton*, kEscalas> EdEscala{};
    TMyButton* ButtonSave = nullptr;
    TMyButton* ButtonExit = nullptr;
};

namespace Opciones_Usuario {
void Abrir();
// The choice checked for a scale: one of the eleven when the denominator is
// 100, else "100%" (choice 5).
int EscalaAOpcion(int Numerador, int Denominador);
} // namespace Opciones_Usuario

} // namespace talvex
