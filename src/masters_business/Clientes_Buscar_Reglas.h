#pragma once
// What the customer search compares, without widgets or tables: the columns
// of each place, the folding of texts to 7-bit capitals, containment and
// equal telephone digits.  Values are compared in code, never turned into a
// query.
#include <QString>
#include <QStringList>

namespace talvex::ClientesBuscar {

// Where to search (TFichero_Clientes_Buscar_Parametros.En).
enum TEn { en_Nombre, en_Direccion, en_Poblacion, en_CodigoPostal, en_Telefono, en_Cuantos };

// The CLIENTES columns each place compares.
const QStringList& Columnas(int En);

// A text as the search compares it: accents and other marks dropped (á → A,
// ñ → N, ç → C, º → O), a–z in capitals, any other character beyond 7 bits
// "?".
QString Pliega(const QString& Texto);
QString Digitos(const QString& Texto);

// The searched text made ready once: folded, or the digits of a telephone.
QString Prepara(int En, const QString& Buscar);
// Whether one column's value matches the prepared text: containment of the
// folded text (En 0..3), equal digits (En 4); an empty value (or one without
// digits) never matches.
bool Coincide(int En, const QString& Preparado, const QString& Valor);

// Why the dialog would not close with OK: no place chosen, a text blank or
// folding to blanks, a telephone without digits.  True when the search may run.
bool Valida(int En, const QString& Buscar);
// Why Valida refuses, empty when it does not.
QString Motivo(int En, const QString& Buscar);

} // namespace talvex::ClientesBuscar
