#pragma once
// Click navigation of the preview: a report view's click code names a
// document, a document line, a catalogue structure or a master record, and
// a click opens it read-only in its own form.  The forms belong to libraries
// above this one: the shell installs the routines that open them at
// start-up; a kind without one opens nothing.
#include "foundation/enums/Enums_Documents.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace GlobalFastReport {

// What a click code opens.
enum TFR_Clic : std::uint8_t {
    fclNada,
    fclDocumento,        // the document editor (AbrirClave)
    fclLinea,            // the line editor (AbrirClave)
    fclEstructura,       // the line editor on a catalogue structure
    fclReagrupamiento,   // the masters' record forms (AbrirCodigo) …
    fclCliente,
    fclProveedor,
    fclVidrio,
    fclVidrioFam,
    fclAccesorio,
    fclPerfil,
    fclTablaJunquillos,
    fclAcabado,
};
constexpr int kFR_Clics = fclAcabado + 1;

// A click code read: what it opens and the key cut out of it.
struct TFR_ClicClave {
    TFR_Clic Clic = fclNada;
    talvex::Datos::TDatosDiario Diario = talvex::Datos::dd_Unknow;   // documents and lines
    QString Codigo;    // the document number, the structure's or the master's code
    int Version = 0;
    int Linea = 0;
};

// Decodes a click code: a seven-character code and the key cut by position
// ("PRESUPC" + number 1-10 + version 11-12, "CLIENTE" + code 1-9 …), else a
// ten-character code and the rest of the text ("ACABADO___" + code).  A
// text that starts with a ten-character code is read by it ("PROVEEDOR_"
// would otherwise be taken for "PROVEED").  Numbers are read with
// General::Str_ToInt (0 when blank or not a number), codes keep their
// blanks on the left.  fclNada for any other text.
TFR_ClicClave FR_ClickDecodifica(const QString& TagStr);

// The routines that open a record read-only; each gives false when it does
// not open (a record that is not there, a closed table).
using TFR_AbrirDocumento = std::function<bool(talvex::Datos::TDatosDiario Diario, const QString& Numero, int Version)>;
using TFR_AbrirLinea = std::function<bool(talvex::Datos::TDatosDiarioLinOEstructura DiarioLOE, const QString& Numero,
                                          int Version, int Linea)>;
using TFR_AbrirCodigo = std::function<bool(const QString& Codigo)>;
// Each installs its routine (an empty one: none) and gives back the one it
// replaces.  Lines and catalogue structures share the line routine.
TFR_AbrirDocumento FR_SetAbrirDocumento(TFR_AbrirDocumento Abrir);
TFR_AbrirLinea FR_SetAbrirLinea(TFR_AbrirLinea Abrir);
TFR_AbrirCodigo FR_SetAbrirCodigo(TFR_Clic Maestro, TFR_AbrirCodigo Abrir);

// Opens what the clicked view's click code names; a blank text, a text no
// code stands for, a kind without a routine or a record not found opens
// nothing and says nothing.
void FR_ClickObjeto(const QString& TagStr);

} // namespace GlobalFastReport
