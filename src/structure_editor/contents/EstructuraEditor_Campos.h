#pragma once
// What the editor's dialogs read from their edits, as plain values, so that
// their checks are pure functions: an edit's text and whether it is shown
// (a hidden edit is never checked and reads as 0).
#include <QString>

#include <optional>

namespace talvex::EstructuraEditor {

struct TCampo {
    QString Texto;
    bool Visible = true;
};

// The integer an edit holds, read as the controls read it: blanks and the
// thousands "." dropped; nothing for a blank or non-numeric text.
std::optional<long long> LeeEntero(const QString& Texto);
// The value of a shown edit, else Defecto (hidden or not a number).
long long ValorEntero(const TCampo& Campo, long long Defecto = 0);
// The check of an integer edit: blank only when PermiteBlanco, a number, and
// within Min … Max unless the two are equal. A hidden edit passes.
bool EnteroValido(const TCampo& Campo, bool PermiteBlanco, long long Min, long long Max);
// Why EnteroValido refuses the edit, for the dialog to say (empty: it does not).
QString MotivoEntero(const TCampo& Campo, bool PermiteBlanco, long long Min, long long Max);

// A refused edit of a dialog: its name and why (both empty when none is).
struct TRechazo {
    QString Control;
    QString Motivo;
};

// The number an edit holds: blanks and the thousands "." dropped, "," the
// decimal mark; nothing for a blank, non-numeric or non-finite text.
std::optional<double> LeeReal(const QString& Texto);
// The check of a decimal edit: blank when PermiteBlanco, else a number within
// Min … Max. A hidden edit passes.
bool RealValido(const TCampo& Campo, bool PermiteBlanco, double Min, double Max);
// Why RealValido refuses the edit (empty: it does not), the ends written
// with Decimales decimals.
QString MotivoReal(const TCampo& Campo, bool PermiteBlanco, double Min, double Max, int Decimales);
// The value of a shown decimal edit, else Defecto.
double ValorReal(const TCampo& Campo, double Defecto = 0);

// Nearest integer, halves to even, in extended precision.
int RedondeaEntero(long double Valor);
// What to store from an integer edit that showed Guardado rounded: Guardado
// itself while the edit still holds that integer (accepting a dialog
// unchanged keeps the stored value), else the integer typed.
double EnteroConservado(long long Tecleado, double Guardado);

} // namespace talvex::EstructuraEditor
