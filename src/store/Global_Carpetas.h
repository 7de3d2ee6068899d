#pragma once
// Folders, document numbers and journal keys, time stamps, safe file names,
// the upgrade parameter and the profile drawing record (unit Global).
#include "foundation/enums/DwgRotation.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/general/General_Types.h"

#include <QString>
#include <QStringList>

namespace db {
class TApolloTable;
class TDataSet;
class TDataSource;
} // namespace db
namespace GeneralApollo {
class TApolloTable2;
}
namespace xbase {
class RecordView;
}

namespace talvex::Global {

// Every folder ends with the path separator.
QString CarpetaPrograma();
QString CarpetaDatos();
QString CarpetaListados();
QString CarpetaLogs();
QString CarpetaTemp();
QString CarpetaActualizaciones();
// The configured folders resolved against the program folder.
QString CarpetaImgLogos();
QString CarpetaDibPerfiles();
QString CarpetaImgAccesorios();

// Reserves a new empty "TMP_????????.DWG" in the Temp folder (created when
// missing); empty when no name could be created.
void FicheroTemporalDwg(QString& Nombre);

// "aaaa/nnnnn", the one check of a typed document number. True when Numero
// has a "/", exactly four digits before it and digits after it (each part
// trimmed); Numero is rewritten with leading zeros in every case. A part whose
// value does not fit its width (a year above 9999, a sequence above 99999, a
// negative value) gives False and leaves Numero as it was.
bool NumeroDocumento_Normaliza(QString& Numero);

QString Diario_ClaveNumero(const QString& Numero);
QString Diario_ClaveCabecera(const QString& Numero, int Version, Datos::TDatosDiario Diario);
QString Diario_ClaveLinea(const QString& Numero, int Version, int Linea, Datos::TDatosDiario Diario);
QString Diario_NumeroYVersion(const QString& Numero, int Version);

// The tables and data sources of a journal; nullptr for a kind outside 1..4
// or without a data module.
GeneralApollo::TApolloTable2* Diario_TablaCabecera(Datos::TDatosDiario Diario);
GeneralApollo::TApolloTable2* Diario_TablaLineas(Datos::TDatosDiario Diario);
db::TApolloTable* Diario_TablaCabeceraAux(Datos::TDatosDiario Diario);
db::TApolloTable* Diario_TablaLineasAux(Datos::TDatosDiario Diario);
db::TDataSource* Diario_DataSourceCabecera(Datos::TDatosDiario Diario);
db::TDataSource* Diario_DataSourceLineas(Datos::TDatosDiario Diario);

// How the messages about a record of a journal's table (header or lines, or
// their twins) name it: the journal and the document on the record
// ("Presupuestos", "2026/00002"; "Presupuestos - lineas", "2026/00002.1
// linea 3"). Any other table: its name and the record's NUMERO.
struct TNombreRegistro {
    QString Nombre;
    QString Detalle;
};
TNombreRegistro Diario_NombreRegistro(db::TDataSet* Tabla);
// The same for a record of a journal's table read from its file (FileName:
// "PRESUPU1.DBF"), as one text ("Presupuestos - lineas 2026/00002 linea
// 3"); empty for a file of no journal. How the log names what a dead
// workstation's unfinished work had changed (db::Undo::SetRecordNamer).
QString Diario_NombreRegistroLeido(const QString& FileName, const xbase::RecordView& Registro);
// Tabla_EditReintentando, Tabla_BorraReintentando and Tabla_Relee
// (GeneralTable_Fields.h) on a journal's record, named so.
void Diario_EditReintentando(db::TDataSet* Tabla);
void Diario_BorraReintentando(db::TDataSet* Tabla);
void Diario_Relee(db::TDataSet* Tabla);

// "yyyymmddhhnnss"; empty for 0.
void FechaHoraASello(General::TDateTime FechaHora, QString& Sello);
// The stamp of the current date and time.
QString SelloAhora();
// "dd/mm/yyyy hh:nn:ss" by position; empty for an empty stamp.
void SelloATexto(const QString& Sello, QString& Texto);

// Texto as a part of a file name: path, wildcard and reserved characters and
// full stops become Caracter (an underscore when Caracter is itself one of
// them or a control character); control characters are dropped.
void NombreFicheroValido(const QString& Texto, QChar Caracter, QString& Resultado);

// Exactly one parameter, "ACTUALIZAR" in any case. Parametros: the command
// line without the program name.
bool ParametroActualizar(const QStringList& Parametros);
bool ParametroActualizar();

struct TDwgRotated {
    TDwgRotation Rotation = drNormal;
    double w = 0;
    double h = 0;
};

// Where a profile's section drawing is placed (blob DIBINFO, 81 bytes).
struct TInfoDibujo {
    General::TExtents OriginalExtents;
    TDwgRotated Rotated;
    General::TExtents VirtualExtents;
};

constexpr int kInfoDibujo_Bytes = 81;

bool InfoDibujo_Lee(TInfoDibujo& Info, const db::TDataSet* Tabla);
// The record must be in edit or insert state.
bool InfoDibujo_Guarda(const TInfoDibujo& Info, const db::TDataSet* Tabla);
void InfoDibujo_SinEfecto(TInfoDibujo& Info);

} // namespace talvex::Global
