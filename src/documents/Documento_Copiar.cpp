/*
 * Copies a quote, an order or a delivery note, whole or by chosen lines, to a new number or
 * version. A proposal is built first from the current record, then checked, and the copy repeats
 * that check once it holds the source and the journal's turn, since other workstations may have
 * saved in between. Lines are written before the header, all inside one undo scope that is
 * committed at the very end. The result tells whether the target had to be changed, and a separate
 * text explains that to the user.
 */
#include "documents/Documento_Copiar.h"

#include "documents/Documento_Puestos.h"

#include "documents/DiarioPresupuestos_Servido.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Numeracion.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "foundation/tablas/GeneralTable_Undo.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Exceptions.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "store/Global_Carpetas.h"

#include <algorithm>
#include <vector>

namespace talvex::DiarioPresupuestos {

using namespace Datos;

namespace {

const QString kIndiceNum = QStringLiteral("NUM");
const QStringList kBlobsCabecera{QStringLiteral("PROVEEDCON"), QStringLiteral("OPTIMIZCOR"), QStringLiteral("OFERTAS")};
const QStringList kBlobsLinea{QStringLiteral("ESTRUCTURA"), QStringLiteral("MATERIADDS"), QStringLiteral("CONCEPTOS"),
                              QStringLiteral("IMG")};

// The question mark makes the column optional: where a journal lacks it, the read gives an empty
// text here and 0 in the integer twin below.
QString campoTexto(db::TDataSet* t, const char* campo)
{
    return GeneralTable::TablaCampo_GetAsString(t, QLatin1String(campo) + QLatin1Char('?'), QString());
}

int campoEntero(db::TDataSet* t, const char* campo)
{
    return GeneralTable::TablaCampo_GetAsInteger(t, QLatin1String(campo) + QLatin1Char('?'), 0);
}

// Invoices are left out, and both the proposal and the copy abort for a journal that fails this
// test.
bool copiable(TDatosDiario d)
{
    return d == dd_Presupuestos || d == dd_Pedidos || d == dd_Albaranes;
}

QString palabra(TDatosDiario d)
{
    switch (d) {
    case dd_Presupuestos: return QStringLiteral("presupuesto");
    case dd_Pedidos: return QStringLiteral("pedido");
    // Stands for delivery notes; any journal that is not copiable would get this word too, so
    // callers should have tested it before.
    default: return QStringLiteral("albarán");
    }
}

// The record numbers of the source lines, in key order, read on the twin.
std::vector<int> lineasFuente(TDatosDiario d, const QString& clave)
{
    db::TApolloTable* lin = Global::Diario_TablaLineasAux(d);
    // Refreshed first so that lines just saved by other workstations are seen.
    lin->Refresh();
    std::vector<int> r;
    if (!GeneralApollo::Apollo_Busca(lin, kIndiceNum, clave))
        return r;
    // The walk ends at the first record with another key. Record numbers are gathered before any
    // copying, so moving the twin afterwards cannot disturb the walk.
    for (; !GeneralApollo::Apollo_ClaveEofODistinta(lin, clave); lin->Next())
        r.push_back(lin->RecNo());
    return r;
}

// One version above the quote number's last held by a header or a line (0
// when it has none); the message abort once version 99 is taken.
int versionSiguiente(const QString& numero)
{
    // Starting at -1 makes a number without records give version 0. If the last header has version
    // 3 and the last line has 4, the next one is 5.
    int ultima = -1;
    for (db::TApolloTable* aux :
         {Global::Diario_TablaCabeceraAux(dd_Presupuestos), Global::Diario_TablaLineasAux(dd_Presupuestos)}) {
        aux->Refresh();
        if (GeneralApollo::Apollo_BuscaUltimo(aux, kIndiceNum, Global::Diario_ClaveNumero(numero)))
            ultima = std::max(ultima, campoEntero(aux, "VERSION"));
    }
    if (ultima >= kCopiarVersionMaxima)
        throw EMessageAbort(QStringLiteral("El presupuesto ") + numero.trimmed() +
                            QStringLiteral(" ya tiene la versión 99: no quedan versiones libres"));
    return ultima + 1;
}

// The target of a copy taken again under the turn, the proposal's rule.
void proponDeNuevo(TDatosDiario d, TDiarioPresupuestos_Copiar_Hecha& h, const QDate& hoy)
{
    // A quote keeps its number and moves up one version; the other journals have no version and
    // take a new number.
    if (d == dd_Presupuestos) {
        h.AVersion = versionSiguiente(h.ANumero);
    } else {
        const std::optional<QString> n = Documento::NumeroNuevo(d, QString(), hoy);
        if (!n)
            throw EMessageAbort(Documento::NumeroTextoAgotado(hoy));
        h.ANumero = *n;
    }
    h.Renumerada = true;
}

} // namespace

QString Copiar_TextoLinea(int Linea, int Ancho, int Alto, const QString& Serie, const QString& Descripcio)
{
    // Line breaks become blanks so that the description stays on one row of the list.
    QString descripcion = Descripcio;
    descripcion.replace(u'\r', u' ').replace(u'\n', u' ');
    const QString t = General::Int_ToStrZeros(Linea, 4) + u' ' + General::Int_ToStrRight(Ancho, 5) + u'X' +
                      General::Int_ToStrRight(Alto, 5) + u' ' + General::Str_PadRight(Serie.left(10), 10) + u' ' +
                      General::Str_PadRight(descripcion.left(40), 40);
    return General::Str_TrimRight(t);
}

TDiarioPresupuestos_Copiar_Parametros Copiar_Propuesta(TDatosDiario Diario, const QDate& Hoy)
{
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Diario);
    General::AbortIf(!copiable(Diario) || !cab);
    // The source is whatever record the journal's main table stands on, so it must be a valid one.
    GeneralTable::Tabla_AbortSiNoEnRegistroValido(cab);
    TDiarioPresupuestos_Copiar_Parametros p;
    p.DeNumero = campoTexto(cab, "NUMERO");
    if (Diario == dd_Presupuestos) {
        p.DeVersion = campoEntero(cab, "VERSION");
        p.ANumero = p.DeNumero;
        p.AVersion = versionSiguiente(p.DeNumero);
    } else {
        // When no number is left the proposal is empty instead of an error; Copiar_Comprueba
        // judges whatever number is finally given.
        p.ANumero = Documento::NumeroNuevo(Diario, QString(), Hoy).value_or(QString());
    }
    // Kept apart from the editable target so that Copiar can later tell a proposal left as it was
    // from a target the user typed.
    p.ANumeroPropuesto = p.ANumero;
    p.AVersionPropuesta = p.AVersion;
    db::TApolloTable* lin = Global::Diario_TablaLineasAux(Diario);
    for (int recno : lineasFuente(Diario, Global::Diario_ClaveCabecera(p.DeNumero, p.DeVersion, Diario))) {
        lin->Go(recno);
        // The selection and the text are parallel lists: both grow together here, and the same
        // index means the same line. Every line starts out chosen.
        p.DeLineas_Sel << true;
        p.DeLineas_Text << Copiar_TextoLinea(campoEntero(lin, "LINEA"), campoEntero(lin, "ANCHO"), campoEntero(lin, "ALTO"),
                                             campoTexto(lin, "SERIE"), campoTexto(lin, "DESCRIPCIO"));
    }
    return p;
}

TCopiarRechazo Copiar_Comprueba(TDatosDiario Diario, const TDiarioPresupuestos_Copiar_Parametros& P)
{
    const std::optional<QString> numero = Documento::NumeroNormaliza(P.ANumero);
    // The number must already be in its normal form. One that would only become valid after
    // normalising is refused, because the copy stores the text exactly as it is given.
    if (!numero || *numero != P.ANumero)
        return TCopiarRechazo::NumeroNoValido;
    // Journals without versions are checked with 0, whatever the parameters carry.
    const int version = Diario == dd_Presupuestos ? P.AVersion : 0;
    if (version < 0 || version > kCopiarVersionMaxima)
        return TCopiarRechazo::VersionNoValida;
    // Tested before the lines, so a taken key is reported even if nothing is chosen. Copiar
    // depends on a second check of the lines for that reason.
    if (Documento::NumeroOcupado(Diario, P.ANumero, version))
        return TCopiarRechazo::ClaveExiste;
    if (!P.DeLineas_Sel.contains(true))
        return TCopiarRechazo::SinLineas;
    return TCopiarRechazo::Ninguno;
}

QString Copiar_TextoRechazo(TCopiarRechazo Rechazo)
{
    switch (Rechazo) {
    case TCopiarRechazo::Ninguno: return {};
    case TCopiarRechazo::NumeroNoValido:
        return Documento::NumeroTextoRechazo();
    case TCopiarRechazo::VersionNoValida: return QStringLiteral("La versión debe estar entre 0 y 99");
    case TCopiarRechazo::ClaveExiste: return QStringLiteral("Ya existe un documento con esta numeración");
    case TCopiarRechazo::SinLineas: return QStringLiteral("No hay ninguna línea seleccionada para copiar");
    }
    return {};
}

QString Copiar_TextoRenumerada(TDatosDiario Diario, const TDiarioPresupuestos_Copiar_Parametros& P,
                               const TDiarioPresupuestos_Copiar_Hecha& Hecha)
{
    const bool presupuesto = Diario == dd_Presupuestos;
    const QString pedido = Global::Diario_NumeroYVersion(P.ANumero.trimmed(), presupuesto ? P.AVersion : 0);
    const QString dado = Global::Diario_NumeroYVersion(Hecha.ANumero.trimmed(), presupuesto ? Hecha.AVersion : 0);
    return QStringLiteral("Otro puesto ha guardado el ") + palabra(Diario) + u' ' + pedido +
           QStringLiteral(" mientras tanto: la copia es el ") + palabra(Diario) + u' ' + dado + u'.';
}

TDiarioPresupuestos_Copiar_Hecha Copiar(TDatosDiario Diario, const TDiarioPresupuestos_Copiar_Parametros& P,
                                        const QDate& Hoy)
{
    General::AbortIf(!copiable(Diario));
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Diario);
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(Diario);
    db::TApolloTable* cabAux = Global::Diario_TablaCabeceraAux(Diario);
    db::TApolloTable* linAux = Global::Diario_TablaLineasAux(Diario);
    General::AbortIf(!cab || !lin || !cabAux || !linAux);
    const bool presupuesto = Diario == dd_Presupuestos;
    // True only while the target is still the one proposed. Such a target may be replaced by the
    // next free one if someone took it; a number or version typed by the user is refused instead,
    // since it was a deliberate choice.
    const bool propuesta = !P.ANumeroPropuesto.isEmpty() && P.ANumero == P.ANumeroPropuesto &&
                           (!presupuesto || P.AVersion == P.AVersionPropuesta);

    // The source held for the whole copy, and read only once held, as a
    // conversion holds its sources: a document another workstation is
    // editing, passing on or deleting is copied as that one leaves it (this
    // one waits through the retry box, before it takes the journal's turn),
    // never half changed; one deleted meanwhile is refused.
    const QString claveDe = Global::Diario_ClaveCabecera(P.DeNumero, P.DeVersion, Diario);
    Documento::TDocumentosRetenidos retenida(Diario);
    if (!retenida.Retiene(claveDe))
        throw EMessageAbort(QStringLiteral("No existe el ") + palabra(Diario) + u' ' + P.DeNumero.trimmed());

    // The target is checked, and taken again when it was the proposal, under
    // the journal's turn, held until the copy's header is stored.
    Documento::TTurnoNumeros turno(Diario);
    TCopiarRechazo rechazo = Copiar_Comprueba(Diario, P);
    // Begins as the target asked for; only proponDeNuevo changes it, and from here on the copy
    // uses these values and not those of P.
    TDiarioPresupuestos_Copiar_Hecha hecha{P.ANumero, presupuesto ? P.AVersion : 0, false};
    if (rechazo == TCopiarRechazo::ClaveExiste && propuesta) {
        proponDeNuevo(Diario, hecha, Hoy);
        // Clearing the rejection also skips the test for chosen lines, which Copiar_Comprueba had
        // not reached; the empty check further down makes up for it.
        rechazo = TCopiarRechazo::Ninguno;
    }
    if (rechazo != TCopiarRechazo::Ninguno)
        throw EMessageAbort(Copiar_TextoRechazo(rechazo));

    const int version = hecha.AVersion;

    // Positions first: they come back after the scope has undone a failure.
    GeneralTable::TTablesSaved posiciones;
    // The filters come off as well, so the searches and key walks below see every record and not
    // just those on the user's screen.
    for (db::TDataSet* t : {static_cast<db::TDataSet*>(cab), static_cast<db::TDataSet*>(lin),
                            static_cast<db::TDataSet*>(cabAux), static_cast<db::TDataSet*>(linAux)})
        posiciones.Add(t, GeneralTable::tso_ClearFilter | GeneralTable::tso_RestoreIndexAndFilter |
                              GeneralTable::tso_RestorePosition);

    cabAux->Refresh();
    if (!GeneralApollo::Apollo_Busca(cabAux, kIndiceNum, claveDe))
        throw EMessageAbort(QStringLiteral("No existe el ") + palabra(Diario) + u' ' + P.DeNumero.trimmed());
    // Remembered because the header is copied last, after the lines.
    const int recnoCab = cabAux->RecNo();

    // The chosen lines by the line number heading their text.
    QStringList elegidas;
    // Stops at the shorter of the two lists, so a selection and a text of different lengths cannot
    // be read past their end.
    for (qsizetype i = 0; i < P.DeLineas_Text.size() && i < P.DeLineas_Sel.size(); ++i)
        if (P.DeLineas_Sel[i])
            elegidas << P.DeLineas_Text[i].left(4);
    std::vector<int> copiar;
    int fuente = 0;
    // The lines are read again now that the source is held. A chosen line that has since been
    // deleted drops out, and one added since the proposal is counted in fuente but not copied.
    for (int recno : lineasFuente(Diario, claveDe)) {
        ++fuente;
        linAux->Go(recno);
        if (elegidas.contains(General::Int_ToStrZeros(campoEntero(linAux, "LINEA"), 4)))
            copiar.push_back(recno);
    }
    // Covers a selection whose lines are all gone, and the renumbered case where the earlier check
    // was cut short.
    if (copiar.empty())
        throw EMessageAbort(Copiar_TextoRechazo(TCopiarRechazo::SinLineas));
    // With 5 lines in the source and 3 copied this is false, and the header's totals are cleared
    // below.
    const bool todas = int(copiar.size()) == fuente;

    // Everything posted from here on is undone if the function leaves before Commit.
    GeneralTable::TUndoScope scope;
    for (int recno : copiar) {
        linAux->Go(recno);
        lin->Append();
        // A failed line leaves a pending insert in the table, which has to be cancelled before the
        // exception goes on to the undo.
        try {
            GeneralTable::TablaRegistro_Copia(linAux, lin, {}, kBlobsLinea);
            // Written after the record copy, which brought the source's number along; the version
            // follows the same order.
            GeneralTable::TablaCampo_SetAsString(lin, QStringLiteral("NUMERO"), hecha.ANumero);
            if (presupuesto)
                GeneralTable::TablaCampo_SetAsInteger(lin, QStringLiteral("VERSION"), version);
            // The copy of a quote or an order starts with nothing ordered or served, whatever the
            // source had reached.
            if (Diario != dd_Albaranes)
                GeneralTable::TablaCampo_SetAsFloat(lin, QStringLiteral("CANTIDADSE"), 0);
            lin->Post();
        } catch (...) {
            lin->Cancel();
            throw;
        }
    }

    cabAux->Go(recnoCab);
    cab->Append();
    try {
        GeneralTable::TablaRegistro_Copia(cabAux, cab, {}, kBlobsCabecera);
        GeneralTable::TablaCampo_SetAsString(cab, QStringLiteral("NUMERO"), hecha.ANumero);
        if (presupuesto)
            GeneralTable::TablaCampo_SetAsInteger(cab, QStringLiteral("VERSION"), version);
        // The copy takes the given day and goes back to the dedNoValido state, even if the source
        // was further along.
        GeneralTable::TablaCampo_SetAsDate(cab, QStringLiteral("FECHA"), General::Date_FromQDate(Hoy));
        GeneralTable::TablaCampo_SetAsInteger(cab, QStringLiteral("ESTADO"), int(dedNoValido));
        if (!todas) {
            // The source's totals include lines the copy lacks.
            TDatos_DiarioCabecera totales;
            // Loaded from the record being inserted, which already holds the source's values, then
            // cleared and saved back into it before the post.
            totales.Load(cab, Diario, false, false);
            totales.ClearParcial(true, true, true, true);
            totales.SaveParcial(cab, Diario, true, true, true, true);
        }
        cab->Post();
    } catch (...) {
        cab->Cancel();
        throw;
    }
    // The number is the copy's from here on: the other workstations see it.
    turno.Suelta();

    // The copy's lines keep their sources: what they pass on is counted.
    if (Diario != dd_Presupuestos)
        ActualizarServido(Diario, true);
    // Committed after the served quantities are updated, so a failure there undoes the copied
    // document too.
    scope.Commit();
    return hecha;
}

} // namespace talvex::DiarioPresupuestos
