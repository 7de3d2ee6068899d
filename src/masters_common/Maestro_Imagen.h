#pragma once
// The picture of an article (accessories, free materials): a file chosen by
// the user is recognised by its bytes, never by its name, and stored as it
// is (PNG, JPEG, BMP read back to be sure; WMF and EMF kept, shown as a
// placeholder) or, for a DXF drawing, as a BMP converted in a private
// temporary file that is removed on every path.  DWG drawings and anything
// else are refused with a message.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace db {
class TField;
}

namespace talvex {

class TMyImage;

enum TMaestro_ClaseImagen {
    mci_Desconocida,
    mci_Png,
    mci_Jpeg,
    mci_Bmp,
    mci_Wmf,
    mci_Emf,
    mci_Dxf,
    mci_Dwg,
};

// The kind of a file by its first bytes (a few hundred are enough).
TMaestro_ClaseImagen Maestro_ClaseImagen(const QByteArray& Bytes);

// The largest picture stored (and file read): 8 MB.
inline constexpr qint64 kMaestro_ImagenMaxima = 8 * 1024 * 1024;

// The file extensions offered, in the order the code's own file is looked for.
QStringList Maestro_ExtensionesImagen();

// The part of a code that may name a picture file: trailing blanks dropped,
// only what follows the last "/" or "\"; empty for nothing left, "." or "..".
QString Maestro_NombreImagen(const QString& Codigo);

// The code's own picture in Carpeta: the first file named the code's name
// part plus one of the extensions (in their order), letter case ignored;
// its name as the folder has it, empty when there is none.  Only the
// folder's listing is compared: the code never becomes a path.
QString Maestro_ImagenInicial(const QString& Carpeta, const QString& Codigo);

// A file read as a picture: the bytes the picture field takes, or empty with
// the reason (empty too when the drawing library has already said it).
struct TMaestro_ImagenLeida {
    TMaestro_ClaseImagen Clase = mci_Desconocida;
    QByteArray Bytes;
    QString Mensaje;
    bool Ok() const { return !Bytes.isEmpty(); }
};
// Reads Fichero: a picture up to kMaestro_ImagenMaxima that reads back; a
// metafile as it is; a DXF drawing converted into an Ancho x Alto bitmap in
// CarpetaTemp (created when missing) behind a progress window.
TMaestro_ImagenLeida Maestro_LeeImagen(const QString& Fichero, int Ancho, int Alto, const QString& CarpetaTemp);

inline const QString kMaestro_ImagenDemasiadoGrande =
    QStringLiteral("La imagen es demasiado grande: no puede pasar de 8 MB.");
inline const QString kMaestro_ImagenDanyada = QStringLiteral("La imagen está dañada o no se puede leer");
inline const QString kMaestro_ImagenDesconocida =
    QStringLiteral("El fichero no es una imagen PNG, JPG, BMP, WMF o EMF ni un dibujo DXF.");

// Shows a picture field in a picture box: a metafile as a placeholder, a
// damaged or unknown picture as nothing.
void Maestro_MuestraImagen(TMyImage* Imagen, const db::TField* Campo);

// The picture field's file chosen, read and stored: the open-file box titled
// Titulo on the configured accessory picture folder with the code's own
// file chosen; a refused file shows why.  True when the field changed.
bool Maestro_CargaImagen(const QString& Titulo, const QString& Codigo, db::TField* Campo);

} // namespace talvex
