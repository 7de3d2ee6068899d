#pragma once
// TMyCheckBox and the shared drawing of the program's check marks: a mark
// character of the control's font in a drawn box, a ReadOnly state that keeps
// the look but refuses input, and a Checked write that fires no handler.
#include <QColor>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>

#include "controls/ControlTypes.h"
#include "controls/inputs/DbFieldControl.h"

namespace talvex {

class TMyCheckControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)
public:
    struct Geometry {
        QRect box;
        QRect captionArea;
        int radius = 0;
    };
    // Box and caption area in a W x H client (gap of 3 pixels), clipped.
    static Geometry CalcGeometry(int w, int h, TLeftRight alignment, int pctWidthOfHeight,
                                 int pctHeightOfHeight);

    TLeftRight Alignment() const { return FAlignment; }
    void SetAlignment(TLeftRight value);
    bool Checked() const { return FChecked; }
    virtual void SetChecked(bool value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    int CheckPctFontOfFont() const { return FCheckPctFontOfFont; }
    void SetCheckPctFontOfFont(int value);
    int CheckPctHeightOfHeight() const { return FCheckPctHeightOfHeight; }
    void SetCheckPctHeightOfHeight(int value);
    QColor ColorCheckMark() const { return FColorCheckMark; }
    void SetColorCheckMark(const QColor& value);
    QColor ColorEditing() const { return FColorEditing; }
    void SetColorEditing(const QColor& value);
    QColor ColorEditingFocused() const { return FColorEditingFocused; }
    void SetColorEditingFocused(const QColor& value);
    QColor Color() const { return FColor; }
    void SetColor(const QColor& value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    void SetEnabled(bool value);

    const std::function<void()>& OnClick() const { return FOnClick; }
    void SetOnClick(std::function<void()> handler) { FOnClick = std::move(handler); }

    // The forms' usual height (28 pixels at the design font) and the caption's width.
    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    explicit TMyCheckControl(QWidget* parent, bool round);
    virtual Geometry CurrentGeometry() const = 0;
    virtual QChar MarkChar() const = 0;
    virtual void UpdateTabStop();
    void FireClick();
    bool Editable() const { return isEnabled() && !FReadOnly; }

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    virtual void AcceleratorPressed() = 0;

    TLeftRight FAlignment = taLeftJustify;
    bool FChecked = false;
    int FCheckPctFontOfFont = 120;
    int FCheckPctHeightOfHeight = 100;
    QColor FColorCheckMark;
    QColor FColorEditing;
    QColor FColorEditingFocused;
    QColor FColor;
    bool FReadOnly = false;
    QString FCaption;
    bool FRound = false;
    int FShortcutId = 0;
    std::function<void()> FOnClick;
};

class TMyCheckBox : public TMyCheckControl {
    Q_OBJECT
public:
    explicit TMyCheckBox(QWidget* parent = nullptr);

    QChar UncheckedChar() const { return FUncheckedChar; }
    void SetUncheckedChar(QChar value);
    QChar zCheckedChar() const { return FCheckedChar; }
    void SetzCheckedChar(QChar value);
    int CheckPctWidthOfHeight() const { return FCheckPctWidthOfHeight; }
    void SetCheckPctWidthOfHeight(int value);

    // Inverts Checked (no handler).
    virtual void Toggle();
    // The user's click: toggles, takes the focus, then runs OnClick.
    void Click();

protected:
    Geometry CurrentGeometry() const override;
    QChar MarkChar() const override;
    void AcceleratorPressed() override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QChar FUncheckedChar = QChar(0);
    QChar FCheckedChar = QChar(0x2713);
    int FCheckPctWidthOfHeight = 80;
};

// The check box bound to a field: a logical field holds the state, any
// other field one of the ";"-separated texts of ValueChecked/ValueUnchecked.
class TMyDBCheckBox : public TMyCheckBox, public TDbFieldControl {
    Q_OBJECT
public:
    explicit TMyDBCheckBox(QWidget* parent = nullptr);
    ~TMyDBCheckBox() override;

    bool DbReadOnly() const;
    void SetDbReadOnly(bool value);
    QString ValueChecked() const { return FValueCheck; }
    void SetValueChecked(const QString& value);
    QString ValueUnchecked() const { return FValueUncheck; }
    void SetValueUnchecked(const QString& value);
    bool SaveOnChange() const { return FSaveOnChange; }
    void SetSaveOnChange(bool value) { FSaveOnChange = value; }

    // Puts the record in edit state first; a refusal leaves the state.
    void Toggle() override;
    void LoadFromField();
    void StoreIntoField();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString FValueCheck = QStringLiteral("True");
    QString FValueUncheck = QStringLiteral("False");
    bool FSaveOnChange = false;
};

} // namespace talvex
