/*
 * Works out and checks document and line numbers by searching the twins of a journal's header and
 * line tables, each refreshed first so that records stored meanwhile count. A document proposal is
 * one above the highest sequence found in either table, and a line number is one above the last
 * line under its document's key. Nothing here reserves a number: an answer holds only while the
 * caller keeps the matching turn, TTurnoNumeros for documents or TTurnoLineas for lines, from the
 * check until the record is stored.
 */
#include "documents/Documento_Numeracion.h"

#include "documents/Documento_Puestos.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "foundation/general/General_NumberText.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "platform/base/Exceptions.h"
#include "store/Global_Carpetas.h"

#include <algorithm>
#include <memory>

namespace talvex::Documento {

namespace {

// Callers keep the result in a named variable for as long as they search, as a temporary would end
// the guard at once. Null when the journal has no line twin, which the search loops skip as well.
std::unique_ptr<GeneralTable::TTableSaved> guardaLineas(Datos::TDatosDiario Diario)
{
    db::TApolloTable* aux = Global::Diario_TablaLineasAux(Diario);
    if (!aux)
        return nullptr;
    return std::make_unique<GeneralTable::TTableSaved>(aux, GeneralTable::tso_RestoreIndexAndFilter |
                                                                GeneralTable::tso_RestorePosition);
}

} // namespace

QString NumeracionAnyo(const QString& Anyo, const QDate& Hoy)
{
    if (Anyo.isEmpty())
        return General::Int_ToStrZeros(Hoy.year(), 4);
    if (Anyo.size() > 4)
        return Anyo.right(4);
    // "24" becomes "0024", not "2024": no century is supplied.
    return QString(4 - Anyo.size(), u'0') + Anyo;
}

std::optional<QString> NumeroNuevo(Datos::TDatosDiario Diario, const QString& Anyo, const QDate& Hoy)
{
    const QString anyo = NumeracionAnyo(Anyo, Hoy);
    // A number a line holds is not free either (lines left by a copy that
    // never stored its header): the highest of headers and lines.
    int ultima = 0;
    // The line twin's record stays where its reader left it.
    const auto lineas = guardaLineas(Diario);
    for (db::TApolloTable* aux : {Global::Diario_TablaCabeceraAux(Diario), Global::Diario_TablaLineasAux(Diario)}) {
        if (!aux)
            continue;
        aux->Refresh();
        // The slash too: only numbers of this year, "aaaa/".
        if (GeneralApollo::Apollo_BuscaUltimo(aux, QStringLiteral("NUM"), anyo + u'/')) {
            // In "aaaa/nnnnn" position 5 is the first character after the slash, so "2024/00007"
            // gives "00007" and then 7.
            const QString numero = aux->FieldByName(QStringLiteral("NUMERO"))->AsString();
            ultima = std::max(ultima, General::Str_ToInt(numero.mid(5, 5).trimmed()));
        }
    }
    if (ultima >= kSecuenciaMaxima)
        return std::nullopt;
    // Five padded digits make the order of the text the order of the numbers ("00009" before
    // "00010"), which finding the last key of the year depends on.
    return anyo + u'/' + General::Int_ToStrZeros(ultima + 1, 5);
}

bool NumeroOcupado(Datos::TDatosDiario Diario, const QString& Numero, int Version)
{
    const QString clave = Global::Diario_ClaveCabecera(Numero, Version, Diario);
    // Taken before the loop so that the early return inside it also puts the line twin back.
    const auto lineas = guardaLineas(Diario);
    for (db::TApolloTable* aux : {Global::Diario_TablaCabeceraAux(Diario), Global::Diario_TablaLineasAux(Diario)}) {
        if (!aux)
            continue;
        aux->Refresh();
        // A line's key starts with its header's.
        if (GeneralApollo::Apollo_Busca(aux, QStringLiteral("NUM"), clave))
            return true;
    }
    return false;
}

std::optional<QString> NumeroNormaliza(const QString& Texto)
{
    // The normaliser rewrites its argument, so it works on a copy and a refused text leaves the
    // caller's untouched.
    QString numero = Texto;
    if (!Global::NumeroDocumento_Normaliza(numero))
        return std::nullopt;
    return numero;
}

QString NumeroTextoRechazo()
{
    return QStringLiteral("El número debe tener el formato aaaa/nnnnn: un año de 4 cifras y un número de hasta 5");
}

QString NumeroTextoAgotado(const QDate& Hoy)
{
    return QStringLiteral("Se ha llegado al número %1/%2 este año: no quedan números para el nuevo documento.")
        .arg(General::Int_ToStrZeros(Hoy.year(), 4))
        .arg(kSecuenciaMaxima);
}

TTurnoNumeros::TTurnoNumeros(Datos::TDatosDiario Diario)
    : TTurnoClaves(Global::Diario_TablaCabecera(Diario),
                   Global::Diario_NombreRegistro(Global::Diario_TablaCabecera(Diario)).Nombre)
{
    // What a workstation that died left half done goes before any number
    // is checked or taken.
    DeshazInterrumpidos();
}

// Unlike TTurnoNumeros, this constructor makes no call of its own to DeshazInterrumpidos.
TTurnoLineas::TTurnoLineas(Datos::TDatosDiario Diario)
    : TTurnoClaves(Global::Diario_TablaLineas(Diario),
                   Global::Diario_NombreRegistro(Global::Diario_TablaLineas(Diario)).Nombre)
{
}

std::optional<int> UltimaLinea(Datos::TDatosDiario Diario, const QString& Numero, int Version)
{
    db::TApolloTable* aux = Global::Diario_TablaLineasAux(Diario);
    // None also covers a journal without a line twin, which the caller can't tell from a document
    // without lines.
    if (!aux)
        return std::nullopt;
    aux->Refresh();
    if (!GeneralApollo::Apollo_BuscaUltimo(aux, QStringLiteral("NUM"),
                                           Global::Diario_ClaveCabecera(Numero, Version, Diario)))
        return std::nullopt;
    return aux->FieldByName(QStringLiteral("LINEA"))->AsInteger();
}

std::optional<int> LineaSiguiente(std::optional<int> Ultima)
{
    // A negative last number counts as 0, so -3 gives 1; 9998 gives 9999 and 9999 gives none.
    const int siguiente = Ultima ? std::max(*Ultima, 0) + 1 : 1;
    if (siguiente > kLineaMaxima)
        return std::nullopt;
    return siguiente;
}

bool LineaExiste(Datos::TDatosDiario Diario, const QString& Numero, int Version, int Linea)
{
    db::TApolloTable* aux = Global::Diario_TablaLineasAux(Diario);
    if (!aux)
        return false;
    aux->Refresh();
    return GeneralApollo::Apollo_Busca(aux, QStringLiteral("NUM"),
                                       Global::Diario_ClaveLinea(Numero, Version, Linea, Diario));
}

QString LineaTextoAgotada()
{
    return QStringLiteral(
        "No se pueden añadir más líneas a este documento: ya tiene la línea 9999, la última posible.");
}

int LineaNueva_TomaLibre(Datos::TDatosDiario Diario, db::TDataSet* Lineas)
{
    const QString numero = Lineas->FieldByName(QStringLiteral("NUMERO"))->AsString();
    // VERSION is read for Presupuestos alone; in other journals the keys are built with version 0.
    const int version =
        Diario == Datos::dd_Presupuestos ? Lineas->FieldByName(QStringLiteral("VERSION"))->AsInteger() : 0;
    db::TField* linea = Lineas->FieldByName(QStringLiteral("LINEA"));
    if (!LineaExiste(Diario, numero, version, linea->AsInteger()))
        return linea->AsInteger();
    const std::optional<int> libre = LineaSiguiente(UltimaLinea(Diario, numero, version));
    // Thrown before LINEA is written, so the pending record keeps the number it had.
    if (!libre)
        throw EMessageAbort(LineaTextoAgotada());
    linea->SetAsInteger(*libre);
    return *libre;
}

} // namespace talvex::Documento
