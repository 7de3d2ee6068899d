#pragma once
// The profile clipboard: a profile's related-profile lines, accessory lines
// and points, and one point's other profiles, each put on the clipboard as
// one private block (a binary record in UTF-8 whose first string names it),
// under a MIME type of its own.  A copy replaces whatever the clipboard
// held, so at most one of the four blocks is there at a time.  Nothing reads
// them back: the system offers no paste (a reader, if one is ever added, must
// bound every count by the bytes left).
#include <QString>
#include <QStringList>

namespace talvex {

class TFileBinary;
class TDatos_Perfil_Accesorios;
class TDatos_Perfil_Perfiles;
class TDatos_Perfil_Puntos;

namespace Fichero_Perfiles_Edit_Clipboard {

inline const QString kMimePerfiles = QStringLiteral("application/x-talvex-perfiles");
inline const QString kMimeAccesorios = QStringLiteral("application/x-talvex-accesorios");
inline const QString kMimePuntos = QStringLiteral("application/x-talvex-puntos");
inline const QString kMimePuntoOtros = QStringLiteral("application/x-talvex-puntootros");

inline const QString kCabeceraPerfiles = QStringLiteral("TALVEX-PERFILES");
inline const QString kCabeceraAccesorios = QStringLiteral("TALVEX-ACCESORIOS");
inline const QString kCabeceraPuntos = QStringLiteral("TALVEX-PUNTOS");
inline const QString kCabeceraPuntoOtros = QStringLiteral("TALVEX-PUNTOSOTROS");

// The blocks, appended to Binary: the header, the count, then each line in
// the view's order (enumerations as one signed byte, line numbers and
// integers in 16 bits).  Points: a flag telling that only the marked ones
// follow (when any is marked), then those or all.  A point's other profiles:
// "Todos", the series and the codes with their trailing blanks cut.
void Escribe_Perfiles(TFileBinary& Binary, const TDatos_Perfil_Perfiles& Vista);
void Escribe_Accesorios(TFileBinary& Binary, const TDatos_Perfil_Accesorios& Vista);
void Escribe_Puntos(TFileBinary& Binary, const TDatos_Perfil_Puntos& Vista);
void Escribe_PuntoOtros(TFileBinary& Binary, bool OtrosTodos, const QStringList& OtrosSeries,
                        const QStringList& OtrosCodigos);

// Puts the bytes of Binary on the clipboard as the one content, under Mime;
// false (nothing changed) for an empty stream or when there is no clipboard.
bool Clipboard_PonerFileBinary(const QString& Mime, const TFileBinary& Binary);

// The lists of the profile open in the profile form (its views), copied;
// nothing without the view.  Failures end the copy without a message.
void Clipboard_CopiarPerfiles();
void Clipboard_CopiarAccesorios();
void Clipboard_CopiarPuntos();
bool Clipboard_CopiarPuntoOtros(bool OtrosTodos, const QStringList& OtrosSeries, const QStringList& OtrosCodigos);

} // namespace Fichero_Perfiles_Edit_Clipboard
} // namespace talvex
