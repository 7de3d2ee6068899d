#pragma once
// The rules suppliers and customers share, without widgets: the nine-digit
// code, the tax id (normalised for Spain, the question it raises) and the
// province filled from a Spanish postal code.
#include <QString>

namespace talvex::Terceros {

constexpr int kAnchoCodigo = 9;
constexpr int kAnchoCifNif = 15;

// A code as typed: blank becomes Siguiente (the next free code); a trimmed
// code shorter than nine characters is left-padded with "0".  Valido when the
// result is exactly nine decimal digits.
struct TCodigo {
    QString Codigo;
    bool Valido = false;
    bool operator==(const TCodigo&) const = default;
};
TCodigo Codigo_Normaliza(const QString& Texto, const QString& Siguiente);
// Why a code that is not valid is refused, the box named by Label; "" for a
// blank one when there is no next free code.
QString Codigo_Motivo(const QString& Label, const QString& Texto);

// What a tax id asks before it is kept: nothing, "empty" or "incorrect"
// (the Spanish rules, for Spain only; other countries' ids are never
// incorrect).  The duplicate question comes after these, from the table.
enum TCifNif_Pregunta { cnp_Ninguna, cnp_Vacio, cnp_Incorrecto };
struct TCifNif {
    QString Texto;                 // for Spain the normal form, else as typed
    TCifNif_Pregunta Pregunta = cnp_Ninguna;
    bool operator==(const TCifNif&) const = default;
};
TCifNif CifNif_Revisa(const QString& Texto, const QString& Pais);

inline const QString kPreguntaCifNifVacio =
    QStringLiteral("El CIF/NIF está vacio. ¿ Está seguro de dejarlo así ?");
inline const QString kPreguntaCifNifIncorrecto =
    QStringLiteral("El CIF/NIF es incorrecto. ¿ Está seguro de dejarlo así ?");
// "Ya existe otro proveedor con ese CIF/NIF (name) ¿ Quiere dejarlo así de
// todas formas ?"; Palabra "proveedor" or "cliente".
QString PreguntaCifNifRepetido(const QString& Palabra, const QString& Nombre);

// The province a changed postal code writes: that of its first two digits
// when the code differs from the last one seen, the country is Spain and the
// code is not blank; empty when nothing is to be written.
QString Provincia_DeCambio(const QString& CodPosAnterior, const QString& CodPos, const QString& Pais);

} // namespace talvex::Terceros
