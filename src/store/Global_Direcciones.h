#pragma once
// Tax ids, places, telephones, address blocks, colours and rich text (unit Global).
// Colours are Windows colour values $00BBGGRR held in a qint32.
#include "foundation/enums/Enums_Documents.h"

#include <QString>
#include <QtGlobal>

namespace db {
class TDataSet;
}

namespace talvex::Global {

// ---- Tax ids ----

// Tax-id kinds: invalid, not checked (country not Spain), company, person, foreigner.
constexpr qint8 kCifNif_Invalido = -1;
constexpr qint8 kCifNif_NoComprobado = 0;
constexpr qint8 kCifNif_Cif = 1;
constexpr qint8 kCifNif_Nif = 2;
constexpr qint8 kCifNif_Nie = 3;

// Country "ES" without regard to case.
bool EsEspanya(const QString& Pais);
// Trimmed, upper-cased, brought to 9 characters with zeros (in front of a
// number, after the first character otherwise); longer texts stay as they are.
void CifNif_Normaliza(const QString& Texto, QString& Resultado);
// Control letter of a personal id number.
void Nif_Letra(const QString& Numero, QString& Letra);
// Control character of the seven middle digits of a company id.
void Cif_Control(const QString& Digitos, bool ComoLetra, QString& Control);
qint8 CifNif_Tipo(const QString& Id, const QString& Pais);
// "CIF: ", "NIF: ", "NIE: " or "CIF/NIF: " and the id; empty for a blank id.
void CifNif_ConPrefijo(const QString& Id, const QString& Pais, QString& Texto);

// ---- Places and telephones ----

void ProvinciaDeCodigoPostal(const QString& CodPos, QString& Provincia);
void CodigoPostalYProvincia(const QString& CodPos, const QString& Provincia, QString& Texto);
void FormateaTelefono(const QString& Telefono, QString& Texto);
// Drops empty and blank lines; a kept line keeps its CR LF.
void QuitaLineasVacias(const QString& Texto, QString& Resultado);

// ---- Address blocks ----

// The fields an address block is made of, read from the company, a customer
// or a supplier record.
struct TDireccionCampos {
    QString Nombre;
    QString Direccion1;
    QString Direccion2;
    QString Poblacion;
    QString CodigoPostal;
    QString Provincia;
    QString Pais;
    QString CifNif;
    QString Email;
    QString Telefono1;
    QString Telefono2;
    QString Fax;
    QString Persona;
};

// "Tfno.: …" line of the block; empty when the first telephone is blank.
QString LineaTelefonos(const QString& Tfno1, const QString& Tfno2, const QString& Fax);
// The blocks from fields already read. NifEnPresupYPedido is the configuration's option.
void Empresa_BloqueDe(const TDireccionCampos& Campos, Datos::TDatosDiario Diario, bool NifEnPresupYPedido,
                      QString& Bloque);
void Clientes_BloqueDe(const TDireccionCampos& Campos, Datos::TDatosDiario Diario, bool SoloDireccion,
                       bool ConNif, QString& Bloque);
void Proveedo_BloqueDe(const TDireccionCampos& Campos, Datos::TDatosDiario Diario, QString& Bloque);

// The blocks of the company (first record of Configur), a customer and a
// supplier (code padded to 9), read from the twins; both texts empty when the
// record is not found.
void Empresa_BloqueDireccion(Datos::TDatosDiario Diario, QString& Nombre, QString& Bloque);
void Clientes_BloqueDireccion(const QString& Codigo, Datos::TDatosDiario Diario, QString& Nombre, QString& Bloque,
                              bool SoloDireccion, bool ConNif);
void Proveedo_BloqueDireccion(const QString& Codigo, Datos::TDatosDiario Diario, QString& Nombre, QString& Bloque);

// ---- Colours ----

enum TFontStyle : quint8 { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = quint8;

// Windows system colours (high byte 0x80 or 0xFF) turned into their RGB value.
qint32 ColorToRGB(qint32 Color);
// <font color="#RRGGBB">
void ColorAHtmlFont(qint32 Color, QString& Texto);
qint32 Articulo_ColorEstado(int Estado);
TFontStyles Articulo_EstiloEstado(int Estado);
void Articulo_ColoresEstado(Datos::TDatosArticulo_Estado Estado, bool Seleccionado, qint32& ColorFuente,
                            qint32& ColorFondo, TFontStyles& Estilo);
void Articulo_ColorEstadoFijo(Datos::TDatosArticulo_Estado Estado, bool Seleccionado, qint32& Color,
                              TFontStyles& Estilo);
// Colour of a role in the configuration's printout palette of the mode; black
// for another mode or without a configuration.
qint32 ColorImpreso(Datos::TDatosImpreso_Color Modo, Datos::TDatosImpreso_ColorCual Indice);

// ---- Rich text ----

// The plain text of an RTF text (paragraphs joined by CR LF), trimmed; a text
// that is not RTF comes back trimmed; a damaged one gives an empty text.
void RtfATexto(const QString& Texto, QString& Resultado);
// Field CampoOri of TablaOri's current record, as plain text, into CampoDes of
// TablaDes's current record (cleared when blank). The destination must be in
// edit state; errors reach the caller. Into a table's (8-bit) field, a \u
// character outside Windows-1252 is written as the substitute the text gives.
void CampoRtfATexto(const db::TDataSet* TablaOri, const db::TDataSet* TablaDes, const QString& CampoOri,
                    const QString& CampoDes);

} // namespace talvex::Global
