#pragma once
// Document numbers "aaaa/nnnnn": the year, a slash and a sequence that runs
// per calendar year. One routine proposes the number of a new document for
// the editor, the conversion down the chain and the copy.
#include "foundation/enums/Enums_Documents.h"

#include <QDate>
#include <QString>

#include <optional>

namespace talvex::Documento {

inline constexpr int kSecuenciaMaxima = 99999;

// The year text of a proposal: Anyo left-padded with "0" to 4 characters
// (its last 4 when longer); an empty Anyo gives Hoy's year.
QString NumeracionAnyo(const QString& Anyo, const QDate& Hoy);

// The number proposed for a new document of Diario in the year of Anyo:
// "aaaa/00001" in a year without documents, else one above the highest
// sequence of the year (gaps are not filled). Read on the journal's header
// twin, so the editor's cursor stays where it is. None when the highest
// sequence is already 99999: the user has to type a number.
std::optional<QString> NumeroNuevo(Datos::TDatosDiario Diario, const QString& Anyo,
                                   const QDate& Hoy = QDate::currentDate());

// A typed number through Global::NumeroDocumento_Normaliza: the year exactly
// 4 digits, the sequence digits whose value fits 5; rewritten zero-padded
// ("2024/7" gives "2024/00007"). None when refused ("24/7", "2024/100000").
std::optional<QString> NumeroNormaliza(const QString& Texto);
// The reason a typed number is refused, as the forms say it.
QString NumeroTextoRechazo();

} // namespace talvex::Documento
