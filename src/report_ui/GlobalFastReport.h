#pragma once
// The program's one layer over the report engine: where a run goes
// (TFR_Parametros), the run itself (FR_Ejecutar) and report-variable texts.
#include "foundation/enums/Enums_Documents.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QWidget;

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
// --- The printer list ---------------------------------------------------------
// One list for the program, refilled from the system by FR_CargarImpresoras:
// the printers' names and the current one.

// Refills the list from the system behind the wait window "Obteniendo lista
// de impresoras"; the system's default printer becomes current.
void FR_CargarImpresoras();
// The current printer's name; empty when the system has no printer.
QString FR_ImpresoraActual();
// The names of the list, in the system's order.
QStringList FR_Impresoras();
// Makes the named printer current when the list holds it (exact name);
// false, and the current printer kept, otherwise.
bool FR_SeleccionarImpresora(const QString& Nombre);

// What the system reports: its printers and the default one (empty: none).
struct TFR_ImpresorasSistema {
    QStringList Nombres;
    QString PorDefecto;
};
// Where FR_CargarImpresoras asks (QPrinterInfo by default; tests give their
// own list).  Returns the previous source; an empty function puts
// QPrinterInfo back.
using TFR_FuenteImpresoras = std::function<TFR_ImpresorasSistema()>;
TFR_FuenteImpresoras FR_SetFuenteImpresoras(TFR_FuenteImpresoras Fuente);

// --- The destination controls ---------------------------------------------------
// Any control may be null: its step is skipped.  The combos are QComboBox
// (or TMyComboBox), the duplex box a QCheckBox or TMyCheckBox.

// Shows P: the eight destinations, the printers (P's, else the current one,
// else none), the colours "B/N", "Gris", "Color", the copies grouped (empty
// for 0) and the duplex box (its click handler not run).  The printer, copies
// and duplex controls and their labels are enabled only for the printer.
void FR_Parametros_AControl(const TFR_Parametros& P, QComboBox* EdDestino, QComboBox* EdImpresora,
                            QLabel* LabCopias, QLabel* LabImpresora, QWidget* EdDuplex, QLineEdit* EdCopias,
                            QComboBox* EdColor);
// Reads the controls into P, cleared first (Color dic_Unknow).  Without a
// destination combo nothing is read; the printer, copies and duplex only with
// a printer combo.  Copies are read without blanks and dots ("1.000" is
// 1000); empty, hidden or not a number gives 0.
void FR_Parametros_DeControl(TFR_Parametros& P, QComboBox* EdDestino, QComboBox* EdImpresora, QComboBox* EdColor,
                             QLineEdit* EdCopias, QWidget* EdDuplex);
// Checks, in order, that the destination, printer and colour combos have an
// item selected and that the copies are empty or 0 to 999; only controls that
// can take the focus are checked.  The first wrong control takes the focus
// and the silent abort is raised.
void FR_Parametros_ControlCheck(QComboBox* EdDestino, QComboBox* EdImpresora, QComboBox* EdColor,
                                QLineEdit* EdCopias);
// After a click on the destination combo: the printer, copies and duplex
// controls and their labels enabled only for the printer; the colour combo
// always enabled.
void FR_Parametros_ControlEnable(QComboBox* EdDestino, QComboBox* EdImpresora, QComboBox* EdColor,
                                 QLineEdit* EdCopias, QWidget* EdDuplex, QLabel* LabImpresora, QLabel* LabCopias);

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

// Deletes an earlier export to Fichero: the file itself and, for the image
// destinations, its page files ("<name>_p001.png" …); no other file.
void FR_BorraExportacion(TFR_Destino Destino, const QString& Fichero);

// Prepares the report and sends it where P says: the screen (the modal
// preview, which prints with P's printer settings), the printer (P's when
// listed, else the current one; P's copies and duplex; no print dialog), or a
// file in Listados: PDF (ParaImprimir: pictures for printing), page images at
// 300 dpi (JPEG quality 90, PNG), text, RTF (under ".doc") or XLSX.
// True when the report was prepared and delivered; false when it could not
// be prepared (nothing shown, printed or written), or when it could not be
// printed or written (the message says why).  With a blank Fichero the path
// written (an image export's first page) is told.  Errors of the layout pass
// on to the caller.  A PDF is drawn while the report is prepared
// (report::TPdfStream): the file is the one its export would write.
bool FR_Ejecutar(report::TReport& Report, const TFR_Parametros& P, const QString& Fichero, bool ParaImprimir);
// Whether the last PDF FR_Ejecutar wrote was drawn while the report was
// prepared (false: exported after it).
bool FR_PdfAlPreparar();

// A run of several reports to one destination (the printouts the print
// dialog runs): once FR_Ejecutar has found the destination failing (the
// Listados folder or the file that cannot be written, the printer that
// refuses), it has said so, and the reports after would fail alike.
class TFR_Tanda {
public:
    TFR_Tanda();
    // The destination failed since the run began.
    bool DestinoFallido() const;

private:
    int FFallos;
};

// The text as a report-expression string literal: 'Ana'+''''+'s' for Ana's.
// Texts with line breaks are quoted as well.
QString FR_TextoAVariable(const QString& Texto);

} // namespace GlobalFastReport
