/*
 * Keeps workstations that share the journals from changing or reading a document while another one
 * is changing it. Before an operation starts, the writes of dead workstations are undone; a holder
 * then keeps a header's record in edit through a private open, and a reader takes a shared lock on
 * the same record's byte. A process-wide list of holds links these parts: a second holder finds
 * the first one's hold there, a reader skips a lock its own process already has, and a temporary
 * release finds the hold to drop and take again.
 */
#include "documents/Documento_Puestos.h"

#include "foundation/general/General_Abort.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "platform/base/Guard.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/DbErrors.h"
#include "platform/xbase/FileHandle.h"
#include "platform/xbase/RecordLocked.h"
#include "platform/xbase/Table.h"
#include "store/Global_Carpetas.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <utility>

namespace talvex::Documento {

using namespace Datos;

struct TDocumentosRetenidos::TRetenido {
    TDatosDiario Diario;
    QString Clave;
    // The header table's data file opened for the hold alone: its record
    // lock is the one the browser's delete and the editor take. Without
    // the index, which a writer killed between a record and its keys may
    // have left refused to new opens while others keep the table open.
    xbase::Table Motor;
    // True while Motor is in edit and so has the record's lock. A hold let go by TRetenidoSuelto
    // stays in the list with this false.
    bool Tomado = false;
};

namespace {

const QString kIndicePuestos = QStringLiteral("NUM");

// The headers this process holds, whoever holds them.
std::vector<TDocumentosRetenidos::TRetenido*>& retenidos()
{
    // Borrowed pointers: each hold is owned by the TDocumentosRetenidos that took it, which takes
    // it off this list before freeing it.
    static std::vector<TDocumentosRetenidos::TRetenido*> r;
    return r;
}

TDocumentosRetenidos::TRetenido* retenido(TDatosDiario Diario, const QString& Clave)
{
    for (TDocumentosRetenidos::TRetenido* r : retenidos())
        if (r->Diario == Diario && r->Clave == Clave)
            return r;
    return nullptr;
}

bool escribible(db::TApolloTable* t)
{
    // Callers read false in two ways: DeshazInterrumpidos skips the table, and Retiene answers
    // true without locking.
    return t && t->Active() && !t->Exclusive() && !t->Engine().isReadOnly();
}

} // namespace

void DeshazInterrumpidos()
{
    for (int d = dd_Presupuestos; d <= dd_Facturas; ++d)
        for (GeneralApollo::TApolloTable2* t :
             {Global::Diario_TablaCabecera(TDatosDiario(d)), Global::Diario_TablaLineas(TDatosDiario(d))}) {
            if (!escribible(t))
                continue;
            // Each message is only reported, so a record that cannot be undone does not keep the
            // remaining tables from being recovered.
            for (const QString& m : t->RecoverOrphanJournals())
                Guard::report(m);
        }
}

TDocumentosRetenidos::TDocumentosRetenidos(TDatosDiario Diario) : FDiario(Diario) {}

TDocumentosRetenidos::~TDocumentosRetenidos()
{
    auto& r = retenidos();
    for (const auto& h : FRetenidos) {
        // Off the shared list before the table closes, so that no later lookup meets a freed hold.
        std::erase(r, h.get());
        try {
            if (h->Motor.isOpen()) {
                // Cancel drops the lock without writing the record; a hold already let go is back
                // in Browse and is only closed.
                if (h->Motor.state() != xbase::Table::State::Browse)
                    h->Motor.cancel();
                h->Motor.close();
            }
        } catch (...) {
        }
    }
}

bool TDocumentosRetenidos::Retiene(const QString& Clave)
{
    // The existing hold is not added to FRetenidos, so destroying this object leaves it in place.
    if (retenido(FDiario, Clave))
        return true;
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(FDiario);
    db::TApolloTable* aux = Global::Diario_TablaCabeceraAux(FDiario);
    General::AbortIf(!cab || !aux || !cab->Active());
    // The search runs on the twin, which leaves the current record of the main header table where
    // it was.
    aux->Refresh();
    if (!GeneralApollo::Apollo_Busca(aux, kIndicePuestos, Clave))
        return false;
    if (!escribible(cab))
        return true;   // nobody else has the table: nothing to hold
    // Record numbers belong to the data file, so the one found through the twin also positions the
    // private open below.
    const quint32 registro = quint32(aux->RecNo());
    const QString numero = GeneralTable::TablaCampo_GetAsString(aux, QStringLiteral("NUMERO"), QString()).trimmed();
    const int version = GeneralTable::TablaCampo_GetAsInteger(aux, QStringLiteral("VERSION?"), 0);
    const QString nombre = Global::Diario_NombreRegistro(cab).Nombre;
    const QString detalle = Global::Diario_NumeroYVersion(numero, version);

    auto h = std::make_unique<TRetenido>();
    h->Diario = FDiario;
    h->Clave = Clave;
    xbase::OpenOptions opciones;
    opciones.password = cab->Password();
    h->Motor.open(cab->Engine().path(), opciones);
    h->Motor.go(registro);
    GeneralTable::Tabla_Reintentando(nombre, detalle, [&] { h->Motor.edit(); });
    // Taken, and read again: deleted meanwhile, it is no longer there (a
    // record number is never given to another record while the table is
    // shared).
    if (h->Motor.isDeleted()) {
        // The hold is not listed yet, so dropping the lock is all there is to undo.
        h->Motor.cancel();
        throw db::ERecordChanged(QStringLiteral("Otro puesto ha borrado el registro de \"%1\" (\"%2\")").arg(nombre, detalle));
    }
    h->Tomado = true;
    // The listed address stays valid after the move below, which passes on ownership and not the
    // object.
    retenidos().push_back(h.get());
    FRetenidos.push_back(std::move(h));
    return true;
}

namespace {
int esperaLectura = 1000;
// Milliseconds between tries: with a wait of 1000, at most about 50 tries before the retry box.
constexpr int kPausaLectura = 20;
} // namespace

TLecturaDocumento::TLecturaDocumento(TDatosDiario Diario) : FDiario(Diario) {}

TLecturaDocumento::~TLecturaDocumento()
{
    Suelta();
}

int TLecturaDocumento::SetEsperaCallada(int Milisegundos)
{
    return std::exchange(esperaLectura, Milisegundos);
}

void TLecturaDocumento::Suelta() noexcept
{
    // Only the lock goes; the file stays open for the next Toma. FByte at -1 means nothing is
    // held, so a repeated call does nothing.
    if (FFichero && FByte >= 0)
        FFichero->unlock(FByte, 1);
    FByte = -1;
}

void TLecturaDocumento::Toma(int Registro, const QString& Numero, int Version)
{
    Suelta();
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(FDiario);
    if (!cab || !cab->Active() || Registro <= 0)
        return;
    // This process's own hold (its editor, a conversion) needs no other.
    const bool propio = (cab->State() == db::dsEdit && cab->RecNo() == Registro) ||
                        retenido(FDiario, Global::Diario_ClaveCabecera(Numero, Version, FDiario));
    if (!propio && !cab->Exclusive()) {
        if (!FFichero) {
            auto f = std::make_unique<xbase::FileHandle>();
            f->open(cab->Engine().path(), xbase::FileHandle::Mode::ReadOnly);
            FFichero = std::move(f);
        }
        const qint64 byte = xbase::LockOffsets::record(quint32(Registro));
        const auto intenta = [&] { return FFichero->tryLock(byte, 1, xbase::FileHandle::LockKind::Read); };
        bool tomado = intenta();
        // A free header is taken at the first try, without showing the wait cursor.
        if (!tomado) {
            const GeneralApollo::TCursorEspera cursor;
            QElapsedTimer reloj;
            reloj.start();
            while (!tomado && reloj.elapsed() < esperaLectura) {
                QThread::msleep(kPausaLectura);
                tomado = intenta();
            }
        }
        if (!tomado)
            GeneralTable::Tabla_Reintentando(Global::Diario_NombreRegistro(cab).Nombre,
                                             Global::Diario_NumeroYVersion(Numero.trimmed(), Version), [&] {
                                                 // The exception is what tells the retry routine that
                                                 // the record is still locked.
                                                 if (!intenta())
                                                     throw xbase::ERecordLocked(QString());
                                             });
        // Set only once the lock is held: if the wait is abandoned by an exception, FByte is still
        // -1 and Suelta unlocks nothing.
        FByte = byte;
    }
    // The stored document: what a dead workstation left put back, then read.
    for (db::TApolloTable* t : {Global::Diario_TablaCabeceraAux(FDiario), Global::Diario_TablaLineasAux(FDiario)})
        if (t && t->Active() && t->State() == db::dsBrowse)
            t->Refresh();
}

TRetenidoSuelto::TRetenidoSuelto(TDatosDiario Diario, const QString& Clave) : FRetenido(retenido(Diario, Clave))
{
    // With no hold of this process on the header there is nothing to let go.
    if (!FRetenido || !FRetenido->Tomado)
        return;
    FRetenido->Motor.cancel();
    FRetenido->Tomado = false;
}

TRetenidoSuelto::~TRetenidoSuelto()
{
    if (!FRetenido)
        return;
    try {
        // Taken without the retry box, since a destructor must not throw; on failure Tomado stays
        // false. The holder has to outlive this object, which keeps only a pointer to its hold.
        FRetenido->Motor.edit();
        FRetenido->Tomado = true;
    } catch (...) {
        // Taken by another workstation in between: no longer held.
    }
}

} // namespace talvex::Documento
