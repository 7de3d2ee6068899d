#pragma once
// Where a master's code is used: the code fields of other tables that hold
// it, sought by a tag that starts with the field where there is one, the
// lists kept in blobs, the structures, extra materials and hidden concepts
// stored in blobs (the catalogue's and the journal lines'), and the supplier
// conditions, accessory offers and optimised bars stored in blobs (the
// journal headers' and, for the conditions, the configuration's).  A use
// in a journal header or in a blob refuses a delete or a change of code
// (they keep nothing of the record but its code, and a calculation would go
// on without it); other uses are named in a question.
#include "store/Global_Lookups.h"

#include <QString>
#include <QStringList>
#include <vector>

class TData;

namespace db {
class TApolloTable;
}

namespace talvex {

class TMaestro;

struct TMaestro_Uso {
    db::TApolloTable TData::*Tabla;   // the twin of the table that refers (searching never moves the main one)
    const char* Campo;
    const char* Tag;                  // a tag whose key starts with Campo; "": the table is read through
    bool Documento;                   // refuses: a journal header, or a list kept in a blob
    const char* Texto;                // how the use is named: "Presupuestos"
    // A use kept inside a blob or a model, not in a field: how many times it
    // holds the code (Tabla, Campo and Tag unused).
    int (*Cuenta)(const QString& Codigo) = nullptr;
};

// The uses of a master's code (empty for a master no field refers to).
const std::vector<TMaestro_Uso>& Maestro_TablaUsos(Global::TFicheroMaestro Fichero);

struct TMaestro_Usos {
    QStringList Documentos;       // texts of the journal headers that hold the code
    QList<int> CuentaDocumentos;  // how many headers of each hold it
    QStringList Otros;            // texts of the other tables that hold it
    bool Vacio() const { return Documentos.isEmpty() && Otros.isEmpty(); }
    // "Presupuestos (3), Facturas (1)".
    QString TextoDocumentos() const;
};
// The open tables that hold Codigo (trimmed; compared with the field's value
// without its trailing blanks), the journal headers counted.  Each twin's
// order and position are put back.
TMaestro_Usos Maestro_BuscaUsos(const TMaestro& Maestro, const QString& Codigo);

} // namespace talvex
