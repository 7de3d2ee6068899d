#pragma once
// What the masters ask of the journals, through one hook the journal library
// installs at start-up (docs/architecture.md, "Calling upwards"): the journal
// browser restricted to one customer, and the dialog of the per-category
// discount percentages.  Until it is installed both answer False and the
// forms that offer them keep their buttons disabled.
#include "foundation/enums/Enums_Documents.h"

#include <QString>

#include <memory>

namespace talvex::Global {

// The record whose percentages the dialog edits (its Kind): the current
// CLIENTES record.
constexpr int kDescuentoPorcentajes_Cliente = 9;

class TDiarioHooks {
public:
    virtual ~TDiarioHooks() = default;
    // DiarioPresupuestos.Abrir: the browser of journal Diario (1..4) showing
    // only the documents of the customer (code padded to 9); True when it
    // closed with OK.
    virtual bool Diario_AbrirCliente(Datos::TDatosDiario Diario, const QString& Cliente) = 0;
    // DiarioPresupuestos_Edit_DescuentoPorcentajes.Abrir: the 40 percentages
    // PTJDTOPRP1 .. PTJDTONOC2 of the record of Caso, editable when
    // Modificar, the focus on field Campo when given; True when values changed.
    virtual bool DescuentoPorcentajes_Abrir(int Caso, bool Modificar, const QString& Campo) = 0;
};

// Installs the hooks (nullptr uninstalls); returns the ones replaced.
std::shared_ptr<TDiarioHooks> SetDiarioHooks(std::shared_ptr<TDiarioHooks> Hooks);
bool DiarioHooks_Instalados();

// Through the installed hooks; False when none is installed.
bool Diario_AbrirCliente(Datos::TDatosDiario Diario, const QString& Cliente);
bool DescuentoPorcentajes_Abrir(int Caso, bool Modificar, const QString& Campo);

} // namespace talvex::Global
