#pragma once
// The data upgrade run by the parameter ACTUALIZAR (unit Utilidad_Actualizar,
// without its window): the version checks, the conversion steps of the step
// table, the merge of the update folder's catalogue, the obsolete files and
// the marker "Ok".  The window implements TActualizar_Interfaz; tests answer
// it themselves.
//
// Every step replaces whole files: the files it replaces are first copied to
// the run's dated backup folder, the new tables are built under temporary
// names and swapped in by the table layer's journaled swap, and the step
// journal (ACTUALIZA.JNL in the data folder) records each finished step.  A
// run stopped anywhere (an error, a killed process) is resumed by the next
// run at the step that did not finish, never converting a table twice; a
// finished upgrade is recorded and a second run refuses.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace db {
class TApolloTable;
}
namespace talvex {
class TEstructura;
class TLogFile;
}

namespace talvex::Actualizar {

class TActualizar;

// What the upgrade shows and asks.  Every member has a silent default.
class TActualizar_Interfaz {
public:
    virtual ~TActualizar_Interfaz() = default;
    virtual void Titulo(const QString&) {}
    // A line of the log (the log file gets it too, with its time stamp).
    virtual void Linea(const QString&) {}
    // The log file Linea writes each line to (a console that keeps its own
    // log); null: the upgrade writes the lines to its own log file.  Either
    // is named and opened by the upgrade.
    virtual TLogFile* FicheroLog() { return nullptr; }
    virtual void Estado1(const QString&) {}
    virtual void Estado2(const QString&) {}
    // 0..100; -1 hides the bar.
    virtual void Porcentaje(int) {}
    virtual void ProcesaMensajes() {}
    // The version of a folder that records none, chosen among Versiones;
    // False when nobody chooses.
    virtual bool ElegirVersion(const QStringList& /*Versiones*/, QString& /*Version*/) { return false; }
};

// One row of the step table.  A step runs when the old version is below
// Umbral and the journal does not record it as done.
struct TPaso {
    QString Id;          // the journal's name of the step; unique
    QString Umbral;      // "2.76": runs when old < Umbral
    QString Titulo;      // "» REFORMATEANDO CONFIGURACION"
    // Files the step replaces (tables without extension, other files with
    // it): they are copied to the backup folder before the step.
    QStringList Ficheros;
    // Builds the new files (ConvierteTabla, CreaTablaVacia, SustituyeFichero);
    // empty: this build cannot do the step, and a folder that needs it is
    // refused before anything is touched.
    std::function<void(TActualizar&)> Ejecuta;
};

// The steps of the program, in the order they run.
const std::vector<TPaso>& Pasos();

// The table-conversion pattern: the old table copied record by record into
// a new one in the declared layout.
struct TConversion {
    QString Tabla;              // "CLIENTES"
    QString Indice;             // tag of the old table giving the order; empty: record order
    QStringList Blobs;          // byte blob fields (copied raw)
    QStringList Excluidos;      // fields not copied
    bool Copiar = true;         // False: no field is copied (Registro fills the record)
    // False leaves the old record out.
    std::function<bool(db::TApolloTable& Viejo)> Incluir;
    // The step's conversions on the new record (in insert state).
    std::function<void(db::TApolloTable& Viejo, db::TApolloTable& Nuevo)> Registro;
};

struct TActualizar_Opciones {
    QString CarpetaDatos;           // empty: Global::CarpetaDatos()
    QString CarpetaActualizaciones; // empty: Global::CarpetaActualizaciones()
    QString CarpetaLogs;            // empty: Global::CarpetaLogs()
    QString FicheroIni;             // empty: TALVEX.INI of the program folder
    QByteArray ClavePerfiles;       // the profiles table's password
    std::vector<TPaso> Pasos;       // empty: Pasos()
    // Tests: called at each point where a killed process must resume
    // ("copia:<id>", "construido:<id>", "sustituido:<fichero>", "hecho:<id>"),
    // once the upgrade is recorded as finished ("terminada"), and where a
    // step reports a point of its own (Hito).
    std::function<void(const QString&)> Hito;
};

// The version of a version text: the number it reads as ("2.76"), a text
// ending in "ß" (a pre-release) 0.005 below ("2.25ß" is 2.245); 0 for what
// is no number.
double VersionValor(const QString& Version);
// The versions offered for a folder that records none, oldest first.
const QStringList& VersionesConocidas();

// The step journal's file in a data folder.
QString FicheroDiario(const QString& CarpetaDatos);

class TActualizar {
public:
    TActualizar(TActualizar_Interfaz& Ui, TActualizar_Opciones Opciones);
    ~TActualizar();
    TActualizar(const TActualizar&) = delete;
    TActualizar& operator=(const TActualizar&) = delete;

    // The whole upgrade; raises on any failure (checks through Error).
    void Actualizar();

    // --- For the steps ---
    const QString& OldVersion() const { return FOldVersion; }
    const QString& NewVersion() const { return FNewVersion; }
    bool VersionIgual(const QString& v) const;
    bool VersionMenor(const QString& v) const;
    bool VersionMayor(const QString& v) const;
    bool VersionMayorOIgual(const QString& v) const;
    // The update folder holds a catalogue to merge.
    bool HayCatalogo() const { return FHayCatalogo; }

    QString CarpetaDatos() const;      // with the separator
    QString CarpetaActualizaciones() const;
    QString FicheroIni() const;
    const QByteArray& ClavePerfiles() const;
    TActualizar_Interfaz& Ui() { return FUi; }

    void Log(const QString& Linea);
    void Porcentaje(int Valor);
    void ProcesaMensajes();
    // Logs "        **** MENSAJE ****" and raises Mensaje, when Condicion.
    void Error(bool Condicion, const QString& Mensaje);
    // A point inside a step, for the tests' Hito ("registro:<tabla>:<n>").
    void Hito(const QString& Punto);

    // The table-conversion pattern; the new table replaces the old one when
    // the step ends well.
    void ConvierteTabla(const TConversion& Conversion);
    // An empty table in its declared layout, replacing any of that name.
    void CreaTablaVacia(const QString& Tabla);
    // A temporary table in the data folder for Tabla, in the declared layout
    // without index tags; any earlier one is removed first.  Its data file.
    QString CreaTemporal(const QString& Tabla);
    // The temporary table's indexes built from the declared tags.
    void IndexaTemporal(const QString& Tabla, const QString& Temporal);
    // The profile model read from KorvaData once per run (the data module's
    // table, pointed at the data folder), for the steps that read and write
    // structures.
    void CargaPerfiles();
    // The catalogue preview IMG of the new record: Estructura drawn in black
    // and white, 400 x 300; without a structure (an unreadable blob) the old
    // picture is kept.
    void Previsualiza(const TEstructura* Estructura, db::TApolloTable& Viejo, db::TApolloTable& Nuevo);
    // When the step ends well, Temporal (a table's data file, or a plain
    // file) replaces Fichero of the data folder (a table without extension,
    // or a file name).
    void Sustituye(const QString& Fichero, const QString& Temporal);

private:
    struct Impl;
    void leeVersion();
    void compruebaCatalogo();
    void cambiarFormato();
    void mezclarDatos();
    void mezclarTabla(const QString& Tabla, const QString& Detalle, const QString& Mensaje, int Ancho);
    void eliminarFicheros();
    void ejecutaPaso(const QString& Id, const QStringList& Ficheros, const std::function<void()>& Construye);

    TActualizar_Interfaz& FUi;
    std::unique_ptr<Impl> d;
    QString FOldVersion;
    QString FNewVersion;
    bool FHayCatalogo = false;
    bool FPerfilesCargados = false;
};

} // namespace talvex::Actualizar
