#pragma once
// Control routines: reading, showing and validating values of controls and
// switching them between writable and read-only, class by class, over a
// closed list of control classes (a subclass of a listed class is not
// accepted; anything else is a parameter error naming the routine).
#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;
namespace db {
class TDataSource;
}

namespace General {

using TDateTime = double;

// Raises the parameter error for routine when control is nil or its class
// is not exactly one of classes (class names as the meta-object gives them).
void Control_CheckClass(const QWidget* control, const QString& routine, const QStringList& classes);
QWidget* Control_GetParentForm(QWidget* control);
bool Control_GetEnabled(const QWidget* control);
bool Control_GetWritable(const QWidget* control);
QWidget* Control_GetFirstFocusable(const std::vector<QWidget*>& controls);
void Control_SetFocus(const std::vector<QWidget*>& controls);
void Control_SetVisible(QWidget* control, bool visible);
void Control_SetEnabled(QWidget* control, bool enabled, const QColor& colorReadOnly, const QColor& colorWritable);
void Control_SetReadOnly(QWidget* control, bool writable, const QColor& colorReadOnly, const QColor& colorWritable);
void Control_UpdateTabStop(QWidget* control);
void Control_SetColorByWritable(QWidget* control, const QColor& colorReadOnly, const QColor& colorWritable);
void Control_SetColor(QWidget* control, const QColor& color);
void Control_SetDataSource(QWidget* control, db::TDataSource* source, bool checkField);
void Control_SetParentPanelColor(QWidget* control, const QColor& color);

void ControlAbortSiNo_String(QWidget* control);
void ControlAbortSiNo_Integer(QWidget* control, bool allowBlank, long long min, long long max);
void ControlAbortSiNo_Double(QWidget* control, bool allowBlank, double min, double max);
// A figure typed into a box given a range (Control_SetRange) with more
// decimals than the range keeps: the box shows the figure it keeps, as the
// save reads it.  Nothing for a blank box, a text that is no number, a box
// without a range or one still showing the value it was given.  The last
// step of ControlAbortSiNo_Double; a form checking a box by its own rule
// calls it once the rule has passed.
void ControlMuestraLoQueGuarda(QWidget* control);
void ControlAbortSiNo_Date(QWidget* control, bool allowBlank);
void ControlAbortSiNo_ItemIndex(QWidget* control);
void ControlesAbortSiNo_ItemIndex(const std::vector<QWidget*>& buttons);

// A value put into a box is never cut: a line edit whose maximum length is
// shorter than the text takes the text whole (its checks refuse what does
// not fit, saying why).
void ControlDeValor_String(QWidget* control, const QString& text);
void ControlDeValor_Integer(QWidget* control, long long value, long long blankValue, bool grouped);
// Decimals >= 0: grouped, ties to even (Float_Round's rule); < 0: the general
// format.  The control keeps the value behind the text it shows.
void ControlDeValor_Double(QWidget* control, int decimals, double value, double blankValue);
void ControlDeValor_Date(QWidget* control, TDateTime value, TDateTime blankValue);
void ControlDeValor_Boolean(QWidget* control, bool value);
void ControlDeValor_ItemIndex(QWidget* control, int index);
void ControlesDeValor_ItemIndex(const std::vector<QWidget*>& buttons, int index);

void ControlAValor_String(QWidget* control, QString& text);
void ControlAValor_Integer(QWidget* control, long long& value, long long defaultValue);
// The text read at decimals (>= 0); a text still as ControlDeValor_Double
// showed it gives the value it showed, unrounded.
void ControlAValor_Double(QWidget* control, double& value, int decimals, double defaultValue);
// True, with the value, while the control's text is still the one
// ControlDeValor_Double showed for it.
bool ControlValorMostrado(const QWidget* control, double& value);
void ControlAValor_Date(QWidget* control, TDateTime& value, TDateTime defaultValue);
void ControlAValor_Boolean(QWidget* control, bool& value);
void ControlAValor_ItemIndex(QWidget* control, int& index, int defaultValue);
void ControlesAValor_ItemIndex(const std::vector<QWidget*>& buttons, int& index, int defaultValue);

} // namespace General
