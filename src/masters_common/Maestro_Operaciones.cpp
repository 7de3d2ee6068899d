/*
 * Deletes, copies and renames a master record together with its detail rows. The routines share
 * one pattern: get the active table or abort, hold the record or the table's turn, open an undo
 * scope before the first write, and commit it as the last step. An exception on the way leaves the
 * scope uncommitted, so record and rows change together. Copy and change of code also use the twin
 * table, a second cursor on the same master that can search without moving the main one.
 */
#include "masters_common/Maestro_Operaciones.h"

#include "platform/db/ControlsOff.h"
#include "controls/dialogs/General_Dialogs.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Turno.h"
#include "foundation/tablas/GeneralTable_Undo.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/UiHooks.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "masters_common/Maestro_Reglas.h"
#include "masters_common/Maestro_Usos.h"
#include "platform/db/Field.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Permisos.h"

#include <optional>

namespace talvex {

namespace {

using MaestroFormas::kCod;
using MaestroFormas::kCodigo;

// Gives callers a table that is open, so they use the reference without testing it again;
// otherwise the operation aborts here.
GeneralApollo::TApolloTable2& principal(const TMaestro& m)
{
    GeneralApollo::TApolloTable2* t = m.TablaPrincipal();
    General::AbortIf(!t || !t->Active());
    return *t;
}

} // namespace

// A list with no entries passes, which is how masters without rights of their own get through.
// Tabla is read only for the SoloAjeno entries and must then stand on the record in question.
void Maestro_CompruebaRequisitos(const std::vector<TMaestro_Requisito>& Requisitos, const db::TDataSet* Tabla)
{
    for (const TMaestro_Requisito& r : Requisitos) {
        if (r.SoloAjeno) {
            // A blank stamp (an upgraded record) is nobody's: the master's
            // right alone, unlike the journals, where it counts another user's.
            if (!Global::SelloUsuario(Tabla).isEmpty())
                Global::CompruebaPermisoSiAjeno(r.Permiso, Tabla);
        } else
            Global::CompruebaPermiso(r.Permiso, false);
    }
}

// The lock lives in the caller's Tomado and so outlasts this call; it goes when the caller resets
// or destroys it. A copy only rereads, since it does not change the source record.
void Maestro_TomaRegistro(const TMaestro& Maestro, bool Renombra, std::optional<GeneralTable::TRegistroTomado>& Tomado)
{
    GeneralApollo::TApolloTable2& tabla = principal(Maestro);
    GeneralTable::Tabla_AbortSiNoEnRegistroValido(&tabla);
    const QString codigo = General::Str_TrimRight(tabla.FieldByName(kCodigo)->AsString());
    if (Renombra)
        Tomado.emplace(&tabla, Maestro.Caption, codigo);
    else
        GeneralTable::Tabla_Relee(&tabla, Maestro.Caption, codigo);
}

// Not all masters have each of these fields, so the list is cut down to those found; a null table
// gives an empty list.
QStringList Maestro_BlobsCopia(const db::TDataSet* Tabla)
{
    static const char* const kBlobs[] = {"DIBBMP",     "DIBDWG",     "DIBINFO",    "IMG",
                                         "PARAMETROS", "PROVEEDCON", "OPTIMIZCOR", "OFERTAS",
                                         "ESTRUCTURA", "MATERIADDS", "CONCEPTOS"};
    QStringList r;
    for (const char* b : kBlobs)
        if (Tabla && Tabla->FindField(QLatin1String(b)))
            r << QLatin1String(b);
    return r;
}

bool Maestro_Borrar(const TMaestro& Maestro)
{
    GeneralApollo::TApolloTable2& tabla = principal(Maestro);
    GeneralTable::Tabla_AbortSiNoEnRegistroValido(&tabla);
    // Checked before the record is taken, so a master that is not maintained never locks anything.
    if (!Maestro.Escribe())
        Global::OperacionNoDisponible();
    // The record taken first: its stamp, code and uses as the file holds
    // them, and nobody changes it while the user answers; a record that
    // cannot be taken keeps its rows.
    GeneralTable::TRegistroTomado tomado(&tabla, Maestro.Caption,
                                         General::Str_TrimRight(tabla.FieldByName(kCodigo)->AsString()));
    // Rights come after the take because the SoloAjeno one depends on the user stamp, which must
    // be the stored one and not what the browse last showed.
    Maestro_CompruebaRequisitos(Maestro_RequisitosBorrar(Maestro), &tabla);
    // Read a second time now that the record is held: the searches for uses and rows below must go
    // by the stored code.
    const QString codigo = General::Str_TrimRight(tabla.FieldByName(kCodigo)->AsString());
    // Uses in documents forbid the deletion; uses elsewhere only add a second question. Answering
    // No to either returns with nothing written, and tomado lets the record go.
    const TMaestro_Usos usos = Maestro_BuscaUsos(Maestro, codigo);
    General::AbortMsgIf(!usos.Documentos.isEmpty(), QStringLiteral("No se puede borrar el registro: su código figura en ") +
                                                        usos.TextoDocumentos() + QLatin1Char('.'));
    if (!General::Msg_Confirm(QStringLiteral("¿ Está seguro de borrar el registro ?")))
        return false;
    if (!usos.Otros.isEmpty() &&
        !General::Msg_Confirm(QStringLiteral("El código figura en ") + usos.Otros.join(QStringLiteral(", ")) +
                              QStringLiteral(", que lo seguirán teniendo.\n¿ Desea borrar el registro ?")))
        return false;
    GeneralApollo::TApolloTable2* detalle = Maestro.TablaDetalle();
    // An optional, so that the wait cursor appears only when there are rows to remove, yet lasts
    // until the end of the routine.
    std::optional<GeneralApollo::TCursorEspera> cursor;
    if (detalle)
        cursor.emplace();
    // The rows, the stamp and the record go together or not at all. The
    // rows go first, while the record is still held: one another workstation
    // holds is waited for, and giving up leaves the record as it was.
    GeneralTable::TUndoScope todo;
    if (detalle)
        GeneralApollo::Apollo_BorraClave(detalle, kCod, Maestro_ClaveFilas(codigo), Maestro.Caption, codigo);
    // The record is stamped and posted before it is deleted, so that the deleted record carries
    // who removed it and when. No Edit is called here because tomado has held the record since
    // before the questions.
    try {
        const QString sello = Maestro.CampoSello();
        if (!sello.isEmpty())
            tabla.FieldByName(sello)->SetAsString(Global::UsuarioActual);
        const QString ahora = Global::SelloAhora();
        if (db::TField* cuando = Maestro.CampoCuando ? tabla.FindField(QLatin1String(Maestro.CampoCuando)) : nullptr)
            cuando->SetAsString(ahora);
        if (Maestro.SellaBorrado)
            Maestro.SellaBorrado(&tabla, Global::UsuarioActual, ahora);
        tabla.Post();
    } catch (...) {
        // The pending edit is dropped before the exception goes on; leaving without Commit then
        // also brings back the rows removed above.
        tabla.Cancel();
        throw;
    }
    GeneralTable::Tabla_BorraReintentando(&tabla, Maestro.Caption, codigo);
    todo.Commit();
    return true;
}

// Asks nothing and checks no rights: it undoes what the record form itself has just added.
void Maestro_BorraNuevo(const TMaestro& Maestro)
{
    GeneralApollo::TApolloTable2& tabla = principal(Maestro);
    // The cancel comes before the code is read below, so a code typed but not saved cannot decide
    // which rows are deleted.
    if (tabla.State() == db::dsEdit || tabla.State() == db::dsInsert)
        tabla.Cancel();
    GeneralTable::Tabla_AbortSiNoEnRegistroValido(&tabla);
    const QString codigo = tabla.FieldByName(kCodigo)->AsString();
    // The rows and the record go together or not at all.
    GeneralTable::TUndoScope todo;
    if (GeneralApollo::TApolloTable2* detalle = Maestro.TablaDetalle()) {
        // A row still being edited is dropped first, so that the deletion by key starts with no
        // edit pending.
        if (detalle->State() == db::dsEdit || detalle->State() == db::dsInsert)
            detalle->Cancel();
        GeneralApollo::Apollo_BorraClave(detalle, kCod, Maestro_ClaveFilas(codigo), Maestro.Caption,
                                         General::Str_TrimRight(codigo));
    }
    GeneralTable::Tabla_BorraReintentando(&tabla, Maestro.Caption, General::Str_TrimRight(codigo));
    todo.Commit();
}

// Searches in the twin, so the main table keeps its record. The twin is left wherever the search
// ends, and callers that need it elsewhere must position it again.
void Maestro_CompruebaCodigoLibre(const TMaestro& Maestro, const QString& CodigoA)
{
    db::TApolloTable* gemela = Maestro.TablaGemela();
    General::AbortIf(!gemela || !gemela->Active());
    // Without the refresh a code just stored by another workstation could be missed.
    gemela->Refresh();
    const QString mensaje = Maestro.MensajeDuplicado.isEmpty()
                                ? QStringLiteral("Ya existe otro registro con este código")
                                : Maestro.MensajeDuplicado;
    General::AbortMsgIf(GeneralApollo::Apollo_Busca(gemela, kCod, Maestro.Clave(CodigoA)), mensaje);
}

void Maestro_Copiar(const TMaestro& Maestro, const QString& CodigoDe, const QString& CodigoA)
{
    GeneralApollo::TApolloTable2& tabla = principal(Maestro);
    db::TApolloTable* gemela = Maestro.TablaGemela();
    General::AbortIf(!gemela || !gemela->Active());
    const std::unique_ptr<Progress> progreso = UiHooks::OpenProgress(QStringLiteral("Copiando registro"), false);
    // The new code is checked and the copy stored under the table's turn.
    GeneralTable::TTurnoClaves turno(&tabla, Maestro.Caption);
    Maestro_CompruebaCodigoLibre(Maestro, CodigoA);
    // This must follow the check of the new code, which moves the same twin. The search leaves it
    // on the source record, from which the copy below reads.
    General::AbortMsgIf(!GeneralApollo::Apollo_Busca(gemela, kCod, Maestro.Clave(CodigoDe)),
                        QStringLiteral("No se encuentra el registro ") + General::Str_Trim(CodigoDe));
    // The record and its rows go together or not at all.
    GeneralTable::TUndoScope todo;
    tabla.Append();
    try {
        // The copy brings the old code along with the other fields, so the new code is set after
        // it and before the Post.
        GeneralTable::TablaRegistro_Copia(gemela, &tabla, {}, Maestro_BlobsCopia(&tabla));
        tabla.FieldByName(kCodigo)->SetAsString(CodigoA);
        tabla.Post();
    } catch (...) {
        tabla.Cancel();
        throw;
    }
    // Once the record is posted the new code is taken for everyone, so the turn need not be held
    // while the rows are copied.
    turno.Suelta();
    GeneralApollo::TApolloTable2* detalle = Maestro.TablaDetalle();
    if (!detalle) {
        todo.Commit();
        return;
    }
    // The rows are read first: the new ones must not come under the twin's cursor.
    db::TApolloTable* detalleGemela = detalle->TablaAux();
    General::AbortIf(!detalleGemela || !detalleGemela->Active());
    const QString clave = Maestro_ClaveFilas(CodigoDe);
    std::vector<int> filas;
    // The search lands on the first row of the code, and the rows with that key follow one
    // another. With keys A, A, B the loop keeps two record numbers and stops at B.
    for (bool hay = GeneralApollo::Apollo_Busca(detalleGemela, kCod, clave); hay && !detalleGemela->Eof();
         detalleGemela->Next()) {
        if (!GeneralApollo::Apollo_ClaveEs(detalleGemela, clave))
            break;
        filas.push_back(detalleGemela->RecNo());
    }
    for (int fila : filas) {
        // Going by record number does not depend on where the appended rows fall in the index.
        detalleGemela->Go(fila);
        detalle->Append();
        try {
            GeneralTable::TablaRegistro_Copia(detalleGemela, detalle, {}, {});
            // The copied row still holds the old code; changing it before the Post hangs the row
            // from the new record.
            detalle->FieldByName(kCodigo)->SetAsString(CodigoA);
            detalle->Post();
        } catch (...) {
            detalle->Cancel();
            throw;
        }
    }
    todo.Commit();
}

void Maestro_Renombrar(const TMaestro& Maestro, const QString& CodigoA)
{
    GeneralApollo::TApolloTable2& tabla = principal(Maestro);
    GeneralTable::Tabla_AbortSiNoEnRegistroValido(&tabla);
    const std::unique_ptr<Progress> progreso = UiHooks::OpenProgress(QStringLiteral("Renombrando registro"), false);
    // Kept now because the field holds the new code after the Post, while the rows must still be
    // found by the old one.
    const QString codigoDe = tabla.FieldByName(kCodigo)->AsString();
    // The new code is checked and stored under the table's turn.
    GeneralTable::TTurnoClaves turno(&tabla, Maestro.Caption);
    Maestro_CompruebaCodigoLibre(Maestro, CodigoA);
    // The record and its rows take the new code together or not at all.
    GeneralTable::TUndoScope todo;
    GeneralTable::Tabla_EditReintentando(&tabla, Maestro.Caption, codigoDe);
    try {
        tabla.FieldByName(kCodigo)->SetAsString(CodigoA);
        tabla.Post();
    } catch (...) {
        tabla.Cancel();
        throw;
    }
    // The record now owns the new code, so others need not wait for its rows to be moved.
    turno.Suelta();
    if (GeneralApollo::TApolloTable2* detalle = Maestro.TablaDetalle()) {
        const GeneralApollo::TCursorEspera cursor;
        // Controls bound to the rows stay still while their key changes, and are switched on again
        // when this goes out of scope.
        const db::TControlsOff apagados(detalle);
        // The rows are found by the old code's key and given CodigoA. A failure here leaves before
        // Commit, so the record's new code is undone too.
        GeneralApollo::Apollo_ModificaClave(detalle, kCod, Maestro_ClaveFilas(codigoDe), kCodigo, {CodigoA}, true,
                                            Maestro.Caption);
    }
    todo.Commit();
}

} // namespace talvex
