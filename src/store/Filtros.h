#pragma once
// Filter texts typed by users: a list ("A1, B7"), a lower bound ("A1 .."),
// an upper bound (".. C3") or a range ("A1 .. C3"), checked for text codes,
// numbers, dates and codes made of formatted parts.
//
// Edit controls are reached through ControlHooks (installed by the widget
// layer), so this module stays free of widgets.
#include "foundation/general/General_Types.h"
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

class QWidget;

enum TFiltros_TextoItemsTipo { ftitError, ftitVacio, ftitVarios, ftitRangoDe, ftitRangoA, ftitRangoDeA };

enum TFiltros_FormatoItemTipo { ffitCaracter, ffitNumeroPadded, ffitNumeroZeroed };

struct TFiltros_FormatoItem {
    TFiltros_FormatoItemTipo Tipo = ffitCaracter;
    int PadLen = 0;
    QString Separador;
};
using TFiltros_FormatoItems = QVector<TFiltros_FormatoItem>;

using TFiltros_Strings = QStringList;
using TFiltros_Doubles = QVector<double>;
using TFiltros_Dates = QVector<General::TDateTime>;

namespace Filtros {

// The grammar alone: the kind and the trimmed item texts (none on error).
TFiltros_TextoItemsTipo TextoItems(const QString& texto, QStringList& items);

// Grammar plus the checks of each kind of value; ftitError leaves no items.
TFiltros_TextoItemsTipo Items_String(const QString& texto, TFiltros_Strings& items, int padLen);
TFiltros_TextoItemsTipo Items_Double(const QString& texto, TFiltros_Doubles& items, double min, double max);
TFiltros_TextoItemsTipo Items_Date(const QString& texto, TFiltros_Dates& items);
TFiltros_TextoItemsTipo Items_StringFormateado(const QString& texto, TFiltros_Strings& items, const QString& formato);

// A number written with "." as decimal mark (sign and exponent allowed).
bool Str_ToDoubleStrict(const QString& text, double& value);
// A whole number: optional sign and digits only.
bool Str_IsWholeNumber(const QString& text);

// Why Items_Double refuses a text, for the user ("" when it takes it): the
// grammar, a value that is no number or lies outside Min … Max (when they
// are not both 0), a range whose ends are not in order, a value twice.
QString Motivo_Double(const QString& texto, double min, double max);
// The same for Items_String: the grammar, a value longer than padLen (when
// it is above 0), a range whose ends are not in order, a value twice.
QString Motivo_String(const QString& texto, int padLen);
// The same for Items_Date (a value that is no date) and for
// Items_StringFormateado (a value that does not fit the format, described).
QString Motivo_Date(const QString& texto);
QString Motivo_StringFormateado(const QString& texto, const QString& formato);

// "C010.N002": groups of kind letter, 3-digit width and separator. False
// (and no items) for an invalid or empty format.
bool Formato_Items(const QString& formato, TFiltros_FormatoItems& items);
// Splits a value by the format; false (no parts) when it does not fit.
bool Formato_Partes(const QString& valor, const TFiltros_FormatoItems& items, QStringList& partes);

QString NormalizaTexto(const QString& texto, bool compacto);

// The checks: an invalid text empties the items and stops the operation
// (message abort with MensajeError, silent when it is blank).
void TextoItems_String(const QString& texto, TFiltros_Strings& items, int padLen, const QString& mensajeError);
void TextoCheck_String(const QString& texto, int padLen, const QString& mensajeError);
void TextoItems_Double(const QString& texto, TFiltros_Doubles& items, double min, double max,
                       const QString& mensajeError);
void TextoCheck_Double(const QString& texto, double min, double max, const QString& mensajeError);
void TextoItems_Date(const QString& texto, TFiltros_Dates& items, const QString& mensajeError);
void TextoCheck_Date(const QString& texto, const QString& mensajeError);
void TextoItems_StringFormateado(const QString& texto, TFiltros_Strings& items, const QString& formato,
                                 const QString& mensajeError);
void TextoCheck_StringFormateado(const QString& texto, const QString& formato, const QString& mensajeError);

// --- edit controls ---------------------------------------------------------
// What the filters need of the edit controls; the widget layer installs its
// own at start-up (FiltrosControls::InstallHooks).  docs/architecture.md: one
// hook style.
class ControlHooks {
public:
    virtual ~ControlHooks() = default;
    // False unless the control is an edit box of the filter kinds and visible.
    virtual bool GetTexto(QWidget* ed, QString& texto) = 0;
    // False unless the control is one of them.
    virtual bool SetTexto(QWidget* ed, const QString& texto) = 0;
    // Focuses a visible control, selecting the tab pages that hold it.
    virtual void SetFocus(QWidget* ed) = 0;
};
// Installs hooks (nullptr: none); returns the ones replaced.
std::shared_ptr<ControlHooks> SetControlHooks(std::shared_ptr<ControlHooks> hooks);

// Without hooks installed no control can be read or written.
bool Control_GetTexto(QWidget* ed, QString& texto);
bool Control_SetTexto(QWidget* ed, const QString& texto);

// As the text checks on the control's text; an unreadable control checks
// nothing.  On failure the control is focused before the operation stops.
void ControlItems_String(QWidget* ed, TFiltros_Strings& items, int padLen, const QString& mensajeError);
void ControlCheck_String(QWidget* ed, int padLen, const QString& mensajeError);
void ControlItems_Double(QWidget* ed, TFiltros_Doubles& items, double min, double max, const QString& mensajeError);
void ControlCheck_Double(QWidget* ed, double min, double max, const QString& mensajeError);
void ControlItems_Date(QWidget* ed, TFiltros_Dates& items, const QString& mensajeError);
void ControlCheck_Date(QWidget* ed, const QString& mensajeError);
void ControlItems_StringFormateado(QWidget* ed, TFiltros_Strings& items, const QString& formato,
                                   const QString& mensajeError);
void ControlCheck_StringFormateado(QWidget* ed, const QString& formato, const QString& mensajeError);

} // namespace Filtros
