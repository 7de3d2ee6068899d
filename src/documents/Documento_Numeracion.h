#pragma once
// Document numbers "aaaa/nnnnn": the year, a slash and a sequence that runs
// per calendar year. One routine proposes the number of a new document for
// the editor, the conversion down the chain and the copy; another the number
// of a new line of a document.
//
// No number is ever stored twice, whatever the workstations sharing the data
// folder do at once: a new document's number is checked (or taken) and its
// header stored under its journal's turn (TTurnoNumeros), a new line's under
// the line table's (TTurnoLineas); see GeneralTable_Turno.h.
#include "foundation/enums/Enums_Documents.h"
#include "foundation/tablas/GeneralTable_Turno.h"

#include <QDate>
#include <QString>

#include <optional>

namespace db {
class TDataSet;
}

namespace talvex::Documento {

inline constexpr int kSecuenciaMaxima = 99999;

// The year text of a proposal: Anyo left-padded with "0" to 4 characters
// (its last 4 when longer); an empty Anyo gives Hoy's year.
QString NumeracionAnyo(const QString& Anyo, const QDate& Hoy);

// The number proposed for a new document of Diario in the year of Anyo:
// "aaaa/00001" in a year without documents, else one above the highest
// sequence of the year held by a header or a line (gaps are not filled).
// Read on the journal's twins, so the editor's cursor stays where it is.
// None when the highest sequence is already 99999: the user has to type a
// number.
std::optional<QString> NumeroNuevo(Datos::TDatosDiario Diario, const QString& Anyo,
                                   const QDate& Hoy = QDate::currentDate());

// Whether a header or a line of Diario holds the key of Numero and Version
// (twins read afresh): a number lines hold is taken, whether or not their
// header is stored.
bool NumeroOcupado(Datos::TDatosDiario Diario, const QString& Numero, int Version);

// A typed number through Global::NumeroDocumento_Normaliza: the year exactly
// 4 digits, the sequence digits whose value fits 5; rewritten zero-padded
// ("2024/7" gives "2024/00007"). None when refused ("24/7", "2024/100000").
std::optional<QString> NumeroNormaliza(const QString& Texto);
// The reason a typed number is refused, as the forms say it.
QString NumeroTextoRechazo();
// Why there is no proposal: Hoy's year has reached its last sequence.
QString NumeroTextoAgotado(const QDate& Hoy = QDate::currentDate());

// The turn of Diario's header table: held from the check (or the taking) of
// a new document's number until its header is stored. Taking it first
// undoes what a workstation that died left on the journals
// (DeshazInterrumpidos), so that no number a dead operation still holds is
// taken, nor its lines.
class TTurnoNumeros : public GeneralTable::TTurnoClaves {
public:
    explicit TTurnoNumeros(Datos::TDatosDiario Diario);
};
// The turn of Diario's line table: held from the check (or the taking) of a
// new line's number until the line is stored.
class TTurnoLineas : public GeneralTable::TTurnoClaves {
public:
    explicit TTurnoLineas(Datos::TDatosDiario Diario);
};

inline constexpr int kLineaMaxima = 9999;
// The last line number of the document (Numero, Version) of Diario, read
// afresh on the line twin; none when it has no lines.
std::optional<int> UltimaLinea(Datos::TDatosDiario Diario, const QString& Numero, int Version);
// The number of a new line after Ultima: one above it, 1 for a document
// without lines (gaps are not filled); none past kLineaMaxima.
std::optional<int> LineaSiguiente(std::optional<int> Ultima);
// Whether the document has a line numbered Linea (line twin, read afresh).
bool LineaExiste(Datos::TDatosDiario Diario, const QString& Numero, int Version, int Linea);
// The refusal when a document already has line kLineaMaxima.
QString LineaTextoAgotada();
// The new line being inserted on Lineas (Diario's line table) keeps its
// LINEA when no other line of its document holds it, else takes the next
// free one (the message abort when none is left). Call it under the line
// turn, just before the line is stored. Returns the number it keeps.
int LineaNueva_TomaLibre(Datos::TDatosDiario Diario, db::TDataSet* Lineas);

} // namespace talvex::Documento
