#pragma once
// TMyRadioButton: one choice of the radio buttons sharing a parent; it is
// selected as soon as it takes the focus.
#include "controls/inputs/MyCheckBox.h"

namespace talvex {

class TMyRadioButton : public TMyCheckControl {
    Q_OBJECT
public:
    explicit TMyRadioButton(QWidget* parent = nullptr);

    // Checking one unchecks every other radio button of the same parent; no handler runs.
    void SetChecked(bool value) override;
    QChar CheckChar() const { return FCheckChar; }
    void SetCheckChar(QChar value);
    bool CanFocus() const;
    // Takes the focus when it can and selects.
    void Click();

protected:
    Geometry CurrentGeometry() const override;
    QChar MarkChar() const override;
    void UpdateTabStop() override;
    void AcceleratorPressed() override;
    void Select();
    void focusInEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QChar FCheckChar = QChar(0x2718);
};

} // namespace talvex
