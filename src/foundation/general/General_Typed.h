#pragma once
// Numbers as the user types them into a box, and why a box refuses what was
// typed. One rule for every box of every form, the bound fields and the
// grids (the platform's TypedText): "." is a thousands mark, "," the decimal
// point. Typed dates are read by Str_ToDate.
#include <QString>

namespace General {

// Blanks and every "." (thousands marks) dropped, "," the decimal point, an
// optional sign: "1.234,5" reads 1234.5, "1.000" 1000, "2.5" 25. False
// (value untouched) for a blank text or one that is no such number.
bool Str_ReadNumber(const QString& text, double& value);
// The same for whole numbers: "1.000" reads 1000; a "," is refused.
bool Str_ReadInteger(const QString& text, long long& value);

// Why a box refuses what was typed, naming the box by its label, numbers
// written as the boxes show them: "«Label»: escriba un número («x» no lo
// es)." (a whole number for whole values) and "«Label» tiene que estar entre
// 0 y 1.000,5." (Min and Max with up to decimals decimals). A blank label
// leaves the box unnamed.
QString Motivo_NoEsNumero(const QString& label, const QString& text, bool integer);
// The same with the range the box takes: "«Label»: escriba un número entero
// entre 0 y 9.999 («2,5» no lo es)."
QString Motivo_NoEsNumero(const QString& label, const QString& text, bool integer, double min, double max,
                          int decimals);
QString Motivo_FueraDeRango(const QString& label, double min, double max, int decimals);
// "«Label»: escriba una fecha como 31/12/2024 («x» no lo es)." and "«Label»
// no puede quedar vacío."
QString Motivo_NoEsFecha(const QString& label, const QString& text);
QString Motivo_Vacio(const QString& label);
// "«Label» admite como mucho 13 caracteres."
QString Motivo_Largo(const QString& label, int max);
// A code that names no record: "«Label»: no existe el código «X»."; a blank
// one, which had to be given, as Motivo_Vacio.
QString Motivo_NoExiste(const QString& label, const QString& code);
// A reason that names the box: Motivo with "«Label»: " in front ("«Forma
// pago»: no existe la forma de pago X"), unless it names the box already
// («Label» in it, or the label starting it) or the label is blank.
QString Motivo_ConNombre(const QString& label, const QString& motivo);
// A text with a character the tables' one-byte texts cannot hold: "«Label»
// no admite el carácter "x"."; empty when every character can be stored.
QString Motivo_NoAdmite(const QString& label, const QString& text);

} // namespace General
