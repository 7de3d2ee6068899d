#pragma once
// The program's one layer over the report engine: where a run goes
// (TFR_Parametros), the run itself (FR_Ejecutar) and report-variable texts.
#include "foundation/Enums_Documents.h"

#include <QString>
#include <cstdint>

namespace report {
class TReport;
}

namespace GlobalFastReport {

enum TFR_Destino : std::uint8_t {
    FR_Destino_Pantalla,
    FR_Destino_Impresora,
    FR_Destino_FicheroPDF,
    FR_Destino_FicheroJPG,
    FR_Destino_FicheroPNG,
    FR_Destino_FicheroTexto,
    FR_Destino_FicheroWord,
    FR_Destino_FicheroExcel,
};
constexpr int kFR_Destinos = 8;

struct TFR_Parametros {
    TFR_Destino Destino = FR_Destino_Pantalla;
    QString Impresora;
    talvex::Datos::TDatosImpreso_Color Color = talvex::Datos::dic_Gris;
    std::int32_t Copias = 0;
    bool Duplex = false;
};

void FR_Parametros_Init(TFR_Parametros& P);
void FR_Parametros_Copia(TFR_Parametros& Target, const TFR_Parametros& Source);
// The caption of the destination combo ("Pantalla", "Fichero Acrobat .PDF" …).
QString FR_TextoDestino(TFR_Destino Destino);
// ".pdf", ".jpg" … (empty for screen and printer).
QString FR_ExtensionDestino(TFR_Destino Destino);

// The file an export to Destino writes: the Listados folder, the file-name
// part of Fichero (any folder dropped, its extension replaced, made safe by
// Global::NombreFicheroValido) and the destination's extension.  A blank
// Fichero (or one with nothing left of its name) gives a new name of eight
// characters 0-9 and A-Z, created empty so it is ours; Nuevo tells which.
// Empty when no name could be made (100 tries) or the folder is missing and
// cannot be created.
QString FR_FicheroDestino(TFR_Destino Destino, const QString& Fichero, bool& Nuevo);

// Prepares the report and sends it where P says: the screen (the modal
// preview) or a PDF file in Listados (ParaImprimir: pictures for printing).
// True when the report was prepared and delivered; false when it could not
// be prepared (nothing shown or written), or when its file could not be
// written (the message says why).  With a blank Fichero the path written is
// told.  Errors of the layout pass on to the caller.
bool FR_Ejecutar(report::TReport& Report, const TFR_Parametros& P, const QString& Fichero, bool ParaImprimir);

// The text as a report-expression string literal: 'Ana'+''''+'s' for Ana's.
// Texts with line breaks are quoted as well.
QString FR_TextoAVariable(const QString& Texto);

} // namespace GlobalFastReport
