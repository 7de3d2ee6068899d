#pragma once
// The step journal of the data upgrade (ACTUALIZA.JNL in the data folder): a
// small text file, replaced whole at every change, that tells a later run
// where the upgrade stands.
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace talvex::Actualizar {

struct TDiarioActualizacion {
    static inline const QString kEnCurso = QStringLiteral("EnCurso");
    static inline const QString kTerminada = QStringLiteral("Terminada");

    QString Desde;          // the data's version when the upgrade began
    QString Hacia;          // the version it upgrades to
    QString Empezada;       // when ("dd/mm/yyyy hh:mm:ss")
    QString Copia;          // the backup folder, relative to the data folder
    QString Estado;         // kEnCurso, kTerminada
    QStringList Hechos;     // finished steps
    QString Pendiente;      // the step whose new files were being swapped in
    // Its replacements: (table name or file name, temporary file name), all
    // of the data folder.
    std::vector<std::pair<QString, QString>> Sustituciones;

    // Raises a message when the file cannot be read or is not a journal, or
    // when a replacement names a file outside the data folder (the
    // journal's) or the backup folder is outside it.
    void Lee(const QString& Fichero);
    // Replaces the file in one step (written aside, then renamed over it).
    void Escribe(const QString& Fichero) const;
    // Read and written only as a regular file of the data folder: why a
    // file of that name is not one (a symbolic link, a folder, a pipe), or
    // empty.
    static QString FicheroAjeno(const QString& Fichero);
    // Whether anything is at that name (a link whose target is missing too).
    static bool Existe(const QString& Fichero);
};

} // namespace talvex::Actualizar
