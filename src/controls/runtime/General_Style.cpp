/*
 * Gives buttons and panels a common look and picks readable text colours. The standard buttons are
 * described by constant records that loadStandard applies, while setPair and setRoles decide which
 * of two buttons answers Enter and Escape. The routines that load a pair first dress each button
 * and then set the roles, because dressing resets the enabled, default and cancel states. Null
 * buttons or panels raise EParamError naming the routine, and a glyph that is not found raises
 * EMessageAbort.
 */
#include "controls/runtime/General_Style.h"

#include "controls/inputs/ButtonGlyphs.h"
#include "controls/runtime/FormRuntime.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyPanel.h"
#include "foundation/general/General_Numbers.h"
#include "platform/base/Exceptions.h"

#include <QIcon>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

using talvex::EParamError;
using talvex::TMyButton;
using talvex::TMyPanel;

namespace General {

// The same colour as colorEnd(), with red in the lowest byte and blue in the third.
const unsigned int MyStyle_ColorEnd = 0x00FFE8CA;

namespace {

QColor colorEnd() { return QColor(0xCA, 0xE8, 0xFF); }

// Routine and nilText only feed the error for a null button. The texts are read as UTF-8, since
// the hints contain accented letters.
struct StandardButton {
    const char* routine;
    const char* nilText;
    const char* glyph;
    const char* caption;
    const char* hint;
    int modalResult;
    bool isDefault;
    bool isCancel;
};

const StandardButton kExit{"MyStyle_LoadButton_Exit", "ButtonExit = nil", "BUTTON_EXIT", "Salir",
                           "Pulse para salir sin hacer nada", talvex::mrCancel, false, true};
const StandardButton kOk{"MyStyle_LoadButton_Ok", "ButtonOk = nil", "BUTTON_OK", "Aceptar",
                         "Pulse para realizar la operación", talvex::mrOk, true, false};
const StandardButton kSave{"MyStyle_LoadButton_Save", "ButtonSave = nil", "BUTTON_SAVE", "Guardar",
                           "Pulse para salir guardando los cambios", talvex::mrOk, true, false};
const StandardButton kPrint{"MyStyle_LoadButton_Print", "ButtonPrint = nil", "BUTTON_PRINT", "Imprimir",
                            "Pulse para imprimir", talvex::mrOk, true, false};

// For a fixed-size button the limit is taken, since it holds even before the button has been laid
// out.
QSize buttonSize(const QWidget* w)
{
    return w->minimumSize() == w->maximumSize() ? w->minimumSize() : w->size();
}

// Only the order in which the two sides are passed to Int_NearlyEqual depends on byHeight.
bool nearlySquare(const QWidget* w, bool byHeight)
{
    const QSize s = buttonSize(w);
    return byHeight ? General::Int_NearlyEqual(s.height(), s.width(), 5)
                    : General::Int_NearlyEqual(s.width(), s.height(), 5);
}

void loadStandard(TMyButton* button, const StandardButton& spec, bool accelerator)
{
    if (!button)
        throw EParamError(QString::fromUtf8(spec.routine), QString::fromUtf8(spec.nilText));
    QPixmap glyph;
    // Loaded before the button is touched, so a missing resource throws and leaves it unchanged.
    Bitmap_LoadResource(glyph, QString::fromLatin1(spec.glyph));
    button->SetNumGlyphs(2);
    button->SetGlyph(glyph);
    button->SetTransparent(true);
    button->SetOld3D(false);
    const QString caption = QString::fromUtf8(spec.caption);
    // A nearly square button has room for the glyph alone. The shape is judged now, so the button
    // must have its size before this call. With accelerator, "Salir" becomes "&Salir" and its
    // first letter is the mnemonic.
    button->SetCaption(nearlySquare(button, true) ? QString()
                                                  : (accelerator ? QStringLiteral("&") : QString()) + caption);
    button->setToolTip(QString::fromUtf8(spec.hint));
    button->SetModalResult(spec.modalResult);
    button->setVisible(true);
    button->SetEnabled(true);
    button->SetDefault(spec.isDefault);
    button->SetCancel(spec.isCancel);
}

// The other button is the default while it is enabled; if it is disabled, Exit becomes both
// default and cancel. With setDefaults false, all four flags are cleared.
void setRoles(TMyButton* exitButton, TMyButton* other, bool setDefaults, bool exitEnabled, bool otherEnabled)
{
    exitButton->SetDefault(setDefaults && exitEnabled && !otherEnabled);
    other->SetDefault(setDefaults && otherEnabled);
    exitButton->SetCancel(setDefaults && exitEnabled);
    other->SetCancel(false);
}

void setPair(const char* routine, const char* exitNil, const char* otherNil, TMyButton* exitButton,
             TMyButton* other, bool setDefaults, bool exitEnabled, bool otherEnabled)
{
    // Both pointers are checked before either button changes, so an error leaves the pair as it
    // was.
    if (!exitButton)
        throw EParamError(QString::fromUtf8(routine), QString::fromUtf8(exitNil));
    if (!other)
        throw EParamError(QString::fromUtf8(routine), QString::fromUtf8(otherNil));
    exitButton->SetModalResult(talvex::mrCancel);
    other->SetModalResult(talvex::mrOk);
    exitButton->setVisible(true);
    other->setVisible(true);
    exitButton->SetEnabled(exitEnabled);
    other->SetEnabled(otherEnabled);
    setRoles(exitButton, other, setDefaults, exitEnabled, otherEnabled);
}

} // namespace

// Takes the enabled states from the buttons themselves, so call it again after enabling or
// disabling one of them.
void MyStyle_SetButtons_Roles(TMyButton* buttonExit, TMyButton* buttonOther, bool setDefaults)
{
    if (!buttonExit)
        throw EParamError(QStringLiteral("MyStyle_SetButtons_Roles"), QStringLiteral("ButtonExit = nil"));
    if (!buttonOther)
        throw EParamError(QStringLiteral("MyStyle_SetButtons_Roles"), QStringLiteral("ButtonOther = nil"));
    setRoles(buttonExit, buttonOther, setDefaults, buttonExit->isEnabled(), buttonOther->isEnabled());
}

// An empty name clears the bitmap. A failed load throws before the assignment, so the caller keeps
// its old bitmap.
void Bitmap_LoadResource(QPixmap& bitmap, const QString& resourceName)
{
    if (resourceName.isEmpty()) {
        bitmap = QPixmap();
        return;
    }
    QPixmap loaded = talvex::ButtonGlyphs::Load(resourceName);
    if (loaded.isNull())
        throw talvex::EMessageAbort(QStringLiteral("No se encuentra el recurso ") + resourceName);
    bitmap = loaded;
}

void Bitmap_LoadResource_Alias(QPixmap& bitmap, const QString& resourceName)
{
    Bitmap_LoadResource(bitmap, resourceName);
}

void MyStyle_LoadPanel(TMyPanel* panel)
{
    if (!panel)
        throw EParamError(QStringLiteral("MyStyle_LoadPanel"), QStringLiteral("Panel = nil"));
    // Only a bottom-aligned panel gets the downward variant; every other alignment gets the upward
    // one.
    panel->SetGradientType(panel->Align() == talvex::alBottom ? talvex::mpgtHorizontalEndDown
                                                              : talvex::mpgtHorizontalEndUp);
    // The palette colour is copied now, so a later palette change needs another call.
    panel->SetColor(panel->palette().color(QPalette::Button));
    panel->SetColorEnd(colorEnd());
}

namespace {
// A null caption means none was given, which differs from an empty one: an empty caption is set as
// such.
void loadButton(QWidget* button, const QString& name, const QString* caption, const QString& hint)
{
    if (!button)
        throw EParamError(QStringLiteral("MyStyle_LoadButton"), QStringLiteral("Button = nil"));
    // The prefix is added only when missing, and case is ignored: "exit" and "button_exit" both
    // give "BUTTON_EXIT".
    const QString resource = name.startsWith(QLatin1String("BUTTON_"), Qt::CaseInsensitive)
        ? name.toUpper()
        : QStringLiteral("BUTTON_") + name.toUpper();
    if (auto* tool = qobject_cast<QToolButton*>(button)) {
        QPixmap glyph;
        Bitmap_LoadResource(glyph, resource);
        QIcon icon;
        // The glyph holds two images side by side, so a 32 x 16 pixmap yields a normal 16 x 16
        // icon from its left half and a disabled one from its right half.
        icon.addPixmap(glyph.copy(0, 0, glyph.width() / 2, glyph.height()), QIcon::Normal);
        icon.addPixmap(glyph.copy(glyph.width() / 2, 0, glyph.width() / 2, glyph.height()), QIcon::Disabled);
        tool->setIcon(icon);
        tool->setIconSize(QSize(glyph.width() / 2, glyph.height()));
        tool->setToolTip(hint);
        // Tool buttons show the icon only, so a caption passed in is ignored.
        tool->setText(QString());
        return;
    }
    auto* mine = qobject_cast<TMyButton*>(button);
    if (!mine)
        throw EParamError(QStringLiteral("MyStyle_LoadButton"), QStringLiteral("Button de tipo incorrecto"));
    QPixmap glyph;
    Bitmap_LoadResource(glyph, resource);
    mine->SetNumGlyphs(2);
    mine->SetGlyph(glyph);
    mine->setToolTip(hint);
    // Without a given caption, the present one is kept unless the button is stretched or nearly
    // square.
    if (caption)
        mine->SetCaption(*caption);
    else if (mine->Stretch() || nearlySquare(mine, false))
        mine->SetCaption(QString());
}
} // namespace

// In this overload the third argument is the hint. To set a caption, use the four-argument form,
// where the caption comes before the hint.
void MyStyle_LoadButton(QWidget* button, const QString& name, const QString& hint)
{
    loadButton(button, name, nullptr, hint);
}

void MyStyle_LoadButton(QWidget* button, const QString& name, const QString& caption, const QString& hint)
{
    loadButton(button, name, &caption, hint);
}

void MyStyle_LoadButton_Exit(TMyButton* button, bool accelerator) { loadStandard(button, kExit, accelerator); }
void MyStyle_LoadButton_Ok(TMyButton* button, bool accelerator) { loadStandard(button, kOk, accelerator); }
void MyStyle_LoadButton_Save(TMyButton* button, bool accelerator) { loadStandard(button, kSave, accelerator); }
void MyStyle_LoadButton_Print(TMyButton* button, bool accelerator) { loadStandard(button, kPrint, accelerator); }

void MyStyle_SetButtons_ExitOk(TMyButton* buttonExit, TMyButton* buttonOk, bool setDefaults, bool exitEnabled,
                               bool okEnabled)
{
    setPair("MyStyle_SetButtons_ExitOk", "ButtonExit = nil", "ButtonOk = nil", buttonExit, buttonOk,
            setDefaults, exitEnabled, okEnabled);
}

void MyStyle_SetButtons_ExitSave(TMyButton* buttonExit, TMyButton* buttonSave, bool setDefaults,
                                 bool exitEnabled, bool saveEnabled)
{
    setPair("MyStyle_SetButtons_ExitSave", "ButtonExit = nil", "ButtonSave = nil", buttonExit, buttonSave,
            setDefaults, exitEnabled, saveEnabled);
}

void MyStyle_SetButtons_ExitPrint(TMyButton* buttonExit, TMyButton* buttonPrint, bool setDefaults,
                                  bool exitEnabled, bool printEnabled)
{
    setPair("MyStyle_SetButtons_ExitPrint", "ButtonExit = nil", "ButtonPrint = nil", buttonExit, buttonPrint,
            setDefaults, exitEnabled, printEnabled);
}

void MyStyle_LoadButtons_ExitOk(TMyButton* buttonExit, TMyButton* buttonOk, bool okEnabled)
{
    MyStyle_LoadButton_Exit(buttonExit, true);
    MyStyle_LoadButton_Ok(buttonOk, true);
    // Must come last: loading has just enabled both buttons and made OK the default, which
    // okEnabled may have to undo.
    MyStyle_SetButtons_ExitOk(buttonExit, buttonOk, true, true, okEnabled);
}

void MyStyle_LoadButtons_ExitSave(TMyButton* buttonExit, TMyButton* buttonSave, bool saveEnabled)
{
    MyStyle_LoadButton_Exit(buttonExit, true);
    MyStyle_LoadButton_Save(buttonSave, true);
    MyStyle_SetButtons_ExitSave(buttonExit, buttonSave, true, true, saveEnabled);
}

void MyStyle_LoadButtons_ExitPrint(TMyButton* buttonExit, TMyButton* buttonPrint, bool printEnabled)
{
    MyStyle_LoadButton_Exit(buttonExit, true);
    MyStyle_LoadButton_Print(buttonPrint, true);
    MyStyle_SetButtons_ExitPrint(buttonExit, buttonPrint, true, true, printEnabled);
}

namespace {

// Relative luminance of an sRGB colour, from 0 for black to 1 for white. Each channel is made
// linear before weighting, as the ratio in Color_Contraste expects.
double luminancia(const QColor& c)
{
    const auto canal = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
}

// Blends channel by channel: t = 0 gives a and t = 1 gives b. Alpha is not carried over, so the
// result is opaque.
QColor mezcla(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

} // namespace

// The order of the colours does not matter. Equal luminances give 1, and black against white gives
// 1.05 / 0.05 = 21, the highest possible.
double Color_Contraste(const QColor& A, const QColor& B)
{
    const double a = luminancia(A), b = luminancia(B);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Returns the text colour itself when it already reaches the ratio, otherwise the blend towards
// white or black that changes it least.
QColor Color_Legible(const QColor& Texto, const QColor& Fondo, double Contraste)
{
    if (Color_Contraste(Texto, Fondo) >= Contraste)
        return Texto;
    // The least blend towards each end that reaches the ratio (the contrast
    // grows steadily along the way once past the background's luminance).
    std::optional<std::pair<double, QColor>> mejor;
    for (const QColor& extremo : {QColor(Qt::white), QColor(Qt::black)}) {
        if (Color_Contraste(extremo, Fondo) < Contraste)
            continue;
        // Bisection in which alto is always a blend that meets the test. It starts at 1, the end
        // colour already known to reach the ratio, so the result is valid whenever the loop stops.
        double bajo = 0, alto = 1;
        for (int i = 0; i < 30; ++i) {
            const double medio = (bajo + alto) / 2;
            // The blend must also lie on the same side of the background as the end colour. Light
            // text going to black over a darker background first loses contrast as it nears the
            // background, and its early blends could pass the ratio on the wrong side and mislead
            // the search.
            const bool llega = Color_Contraste(mezcla(Texto, extremo, medio), Fondo) >= Contraste &&
                               (luminancia(mezcla(Texto, extremo, medio)) > luminancia(Fondo)) ==
                                   (luminancia(extremo) > luminancia(Fondo));
            (llega ? alto : bajo) = medio;
        }
        // The comparison is strict, so white, tried first, wins a tie.
        if (!mejor || alto < mejor->first)
            mejor = std::make_pair(alto, mezcla(Texto, extremo, alto));
    }
    if (mejor)
        return mejor->second;
    // Reached when neither end meets the ratio. With a ratio of 7 on a background of luminance
    // 0.18, white gives about 4.57 and black 4.6, so black is returned.
    return Color_Contraste(Qt::white, Fondo) >= Color_Contraste(Qt::black, Fondo) ? QColor(Qt::white)
                                                                                  : QColor(Qt::black);
}

} // namespace General
