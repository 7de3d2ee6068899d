#pragma once
// The declared layout of the program's 38 tables: every field (name, type,
// width, decimals, default column title) and every index tag, in the order the
// data module binds them.  The repeated families of percentage and total
// fields are generated from the cost-category keys.
#include <QString>
#include <QStringList>
#include <vector>

namespace DataSchema {

struct TCampo {
    QString Nombre;
    char Tipo = 'C';     // C N L D M B
    int Ancho = 0;
    int Decimales = 0;
    QString Titulo;      // default column title; empty: none
    bool Anyadido = false;   // added by this program to the historic layout
};

struct TTag {
    QString Nombre;
    QString Expresion;
    // Its key names one record (a master's code): two records with one key
    // are a fault the start-up check tells of when it rebuilds the index.
    bool Unica = false;
};

struct TCalculado {
    QString Nombre;
    int Tamanyo = 0;     // 0: a figure (floating point)
    QString Titulo;
};

struct TTabla {
    QString Componente;  // "Presupue": the table object's name in the data module
    QString Fichero;     // "PRESUPUE.DBF"
    bool Gemela = true;  // has a read-only twin and data sources
    bool AutoCalcFields = false;
    bool ComprobarMemo = false;   // the start-up check requires its memo file
    std::vector<TCampo> Campos;
    std::vector<TTag> Tags;
    std::vector<TCalculado> Calculados;
};

// The 38 tables in catalogue order.
const std::vector<TTabla>& Tablas();
// nullptr when there is no such table (by component name, case ignored).
const TTabla* Tabla(const QString& componente);

// Cost-category keys of the field families.
const QStringList& ClavesBeneficio();   // PTJBEN..1/2
const QStringList& ClavesDescuento();   // PTJDTO..1/2
const QStringList& ClavesCoste();       // TOTCOS..
const QStringList& ClavesImporte();     // TOTIMP.., TOTDTO.., TOTDTOO.., TOTDTOV..

// Declaration strings of the table layer: "NOMBRE    ; N;   6; 2".
QString DefCampo(const TCampo& campo);
QString DefTag(const TTag& tag);
QStringList DefsCampos(const TTabla& tabla);
QStringList DefsTags(const TTabla& tabla);
// The expressions of the tags whose key names one record.
QStringList ClavesUnicas(const TTabla& tabla);

// The added field of the users table holding the password hash.
inline const char* const CampoClaveHash = "CLAVEHASH";

} // namespace DataSchema
