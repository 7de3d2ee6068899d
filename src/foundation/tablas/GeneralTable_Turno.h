#pragma once
// A table's turn to store new keys: one workstation at a time checks that the
// key of a new record (a document's number, a line's number, a master's
// code) is free and stores the record, so that no key is ever stored twice
// by two processes sharing the data folder.
//
//   GeneralTable::TTurnoClaves turno(Tabla, QStringLiteral("Presupuestos"));
//   ... the key checked (or the next free one taken) on the twin ...
//   Tabla->Post();
//   turno.Suelta();   // or at the end of the object's life
//
// The turn is a write lock on one byte of the table's data file beyond every
// offset an engine of the family locks (xbase::LockOffsets::kKeyTurn), held
// through an open of its own; the table, its indexes and what other engines
// see of the files are untouched. Turns nest within a process (the lock is
// taken once per file). A workstation whose turn is held elsewhere waits
// briefly in silence, then through the retry box naming the table; Cancel
// there gives up (silent abort), so a workstation that died never hangs
// another: its lock goes with it.
#include <QString>

namespace db {
class TDataSet;
}

namespace GeneralTable {

class TTurnoClaves {
public:
    // Tabla: an engine table open shared (any other dataset, a closed table
    // or one open exclusive needs no turn and takes none). Nombre names it
    // in the retry box ("Presupuestos", "Clientes").
    TTurnoClaves(db::TDataSet* Tabla, const QString& Nombre);
    ~TTurnoClaves();
    TTurnoClaves(const TTurnoClaves&) = delete;
    TTurnoClaves& operator=(const TTurnoClaves&) = delete;

    // Gives the turn back before the object ends; once only.
    void Suelta() noexcept;

private:
    QString FFichero;
};

// The retry box's texts while another workstation holds Nombre's turn.
QString Turno_TituloEspera();
QString Turno_TextoEspera(const QString& Nombre);
// How long a turn held elsewhere is waited for before the retry box shows;
// returns the previous value (tests shorten it).
int Turno_SetEsperaCallada(int Milisegundos);

} // namespace GeneralTable
