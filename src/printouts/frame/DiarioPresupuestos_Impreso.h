#pragma once
// What the printouts of a journal document share: the form that holds one
// printout's report and datasets for one run (never shown), the frame of the
// print routine, the report variables and functions every printout sets, and
// the pieces several builders use (company block, logos, source-document
// caption, labelled values, structure picture, file name).
#include "foundation/enums/Enums_Documents.h"
#include "platform/db/ClientDataSet.h"
#include "report/Report.h"
#include "report_ui/GlobalFastReport.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace talvex {
class TEstructura;
class TDatos_DiarioCostesEImportesCabecera;
struct TPieDocumento;
namespace Documento {
class TLecturaDocumento;
}
} // namespace talvex

namespace db {
class TApolloTable;
class TDataSet;
class TField;
} // namespace db

namespace talvex::DiarioPresupuestos_Impreso {

// The colours of a layout by role name ("Texto" reads Color_Texto): the
// report's variables, a missing one a fault of the layout.
class TColores {
public:
    explicit TColores(const report::TReport& Report) : FReport(Report) {}
    QColor operator()(const char* Rol) const;

private:
    const report::TReport& FReport;
};

// The palette of a run by role (index 1 .. 26; 0 unused), Windows colours
// $00BBGGRR as the configuration keeps them.
using TPaleta = std::array<qint32, Datos::dicc_LineasAtenuColumnas + 1>;
// The configuration's palette of the mode; all 0 for dic_Unknow.
TPaleta PaletaDe(Datos::TDatosImpreso_Color Modo);

// A labelled value for texts that interpret HTML tags: empty when Valor is
// blank; else a font tag in the colour of role 15, Etiqueta, a font tag in
// the colour of role 9, Valor, a font tag in the colour of role 15 and
// Sufijo (no tag is closed).  Valor goes in as it is: callers escape data
// with report::EscapaHtml and keep their own tags.
QString TextoEtiquetado(const TPaleta& Paleta, const QString& Etiqueta, const QString& Valor,
                        const QString& Sufijo = QString());

// The journal's word in file names and captions: "Presupuesto", "Pedido",
// "Albarán", "Factura"; empty outside 1..4.
QString NombreDiario(Datos::TDatosDiario Diario);
// The report file name: the journal's word, the document number (and
// version) made safe for a file name, and the printout's suffix
// ("Presupuesto 2024_00012_3 ParaClienteFormatoNormal").
QString NombreFichero(Datos::TDatosDiario Diario, const QString& Numero, int Version, const QString& Sufijo);

// The caption of a line that came from another document: empty unless
// VieneDeNum is neither blank nor "Z" and the journal is 2 to 4; else the
// source journal's name in capitals, a blank, the number (and version) and,
// when that document is in the source journal's auxiliary header table,
// ",  de fecha " and its date.
QString VieneDeTexto(Datos::TDatosDiario Diario, const QString& VieneDeNum, int VieneDeVer);

// The kind and size of the structure pictures of a run.
struct TImagenOpciones {
    bool Color = false;     // the run's mode is dic_Color
    bool Fichero = false;   // the run goes to a file
    bool Bitmap = false;    // PrintBmp: bitmaps instead of vector pictures
    int AnchoBmp = 1200, AltoBmp = 600;   // the printout's INI size
    int NivelCotas = 0;   // dimension lines: 0 none .. 3 many
};
// The bitmap's size: the INI size, a third of each side (towards zero) for
// a colour export to a file.
void TamanyoBitmap(const TImagenOpciones& Opciones, int& Ancho, int& Alto);

// The picture of a structure line (its ESTRUCTURA blob) with the dimension
// lines of Opciones.NivelCotas: with Opciones.Bitmap a bitmap of TamanyoBitmap's size, pen 2,
// 32-bit in colour and 1-bit otherwise, as BMP bytes; else a vector picture,
// pen 4, as a QPicture stream.  Empty for an empty blob or an empty drawing;
// a blob that cannot be read throws.
QByteArray ImagenEstructura(db::TField* Estructura, const TImagenOpciones& Opciones);
// The same for a structure already read.
QByteArray ImagenEstructura(const TEstructura& Estructura, const TImagenOpciones& Opciones);
// The line's ESTRUCTURA blob read into Estructura: false for an empty blob;
// a blob that cannot be read throws ("No se puede leer la estructura de la
// línea.").
bool LeeEstructura(db::TField* Campo, TEstructura& Estructura);

// The form of a printout: its report, its in-memory datasets and the run's
// parameters.  Built for one Imprimir call and freed after it.
class TImpreso_Form {
public:
    explicit TImpreso_Form(const QString& NombreInforme);
    virtual ~TImpreso_Form();
    TImpreso_Form(const TImpreso_Form&) = delete;
    TImpreso_Form& operator=(const TImpreso_Form&) = delete;

    report::TReport Report;
    GlobalFastReport::TFR_Parametros FParametrosFR;
    Datos::TDatosDiario FDiario = Datos::dd_Unknow;
    db::TApolloTable* FTablaCab = nullptr;   // the journal's auxiliary tables
    db::TApolloTable* FTablaLin = nullptr;

    // Sets the journal and its auxiliary header and lines tables; false when
    // the journal has none.
    bool PonDiario(Datos::TDatosDiario Diario);
    // The run's palette (by FParametrosFR.Color).
    const TPaleta& Paleta() const { return FPaleta; }
    void PonParametrosFR(const GlobalFastReport::TFR_Parametros& FR);
    // The structure pictures of this run: colour by its mode, file by its
    // destination, PrintBmp and the printout's INI size (AnchoBmp × AltoBmp).
    TImagenOpciones ImagenOpciones(int AnchoBmp, int AltoBmp) const;

protected:
    // Builder step 3: the dataset rebuilt, empty and open, from its definitions.
    static void RehaceDataset(db::TClientDataSet& Dataset, const QStringList& Definiciones);
    // Builder step 4: the configuration's twin on its first record, the
    // auxiliary header table on the record of the journal's main header
    // table (the document the browser stands on). The document is held for
    // reading first (Documento::TLecturaDocumento: a workstation holding its
    // header to change it is waited for), until SueltaDocumento, the end of
    // GeneraYEjecuta's Datos or the form's end: its header and lines are read
    // as stored, never a live session's lines.
    void PosicionaTablas();
    void SueltaDocumento();
    // The key of the current document's lines (index NUM of the lines table).
    QString ClaveDocumento() const;
    // Builder step 9: every variable removed, then iDiario, the 26 colour
    // variables, and the function Texto registered.
    void PonVariablesComunes();
    // Builder step 10: the report run to FParametrosFR's destination.
    bool Ejecuta(const QString& Fichero);
    // The whole builder around a printout's own steps: Datos under the wait
    // window "Por favor espere, generando datos", then Disenya, then the run
    // under the file name of the document (FTablaCab) and Sufijo; the
    // datasets Cerrar are closed afterwards whatever happens.
    bool GeneraYEjecuta(const std::function<void()>& Datos, const std::function<void()>& Disenya,
                        const QString& Sufijo, const std::vector<db::TClientDataSet*>& Cerrar);

private:
    TPaleta FPaleta{};
    std::unique_ptr<Documento::TLecturaDocumento> FLectura;
};

// Text of set Id1, number Id2, line Linea (all, for Linea 0) of the language
// tables: what the report function Texto answers.
QVariant FuncionTexto(const QVariantList& Args);

// The print routine's frame: nothing (and ResultadoSiNoQuiere) unless the
// printout is wanted for a journal it serves; then the start-up check,
// permissions 9 and 15 ("No tiene permiso para la operación."), and the
// builder.  Any error is shown once through the program's reporter and the
// result is false.
bool Imprimir(bool Quiere, bool ResultadoSiNoQuiere, const std::function<bool()>& Genera);

// The colour a layout reads from its report variable ("Color_Texto"): a
// missing variable is a fault of the layout.
QColor ColorDe(const report::TReport& Report, const QString& Variable);
// A Boolean or integer report variable; a missing one is a fault of the layout.
bool VariableBool(const report::TReport& Report, const QString& Variable);
int VariableInt(const report::TReport& Report, const QString& Variable);

// The page of the printouts: A4 portrait, margins of 15 mm at the left and
// 10 mm elsewhere, prepared in two passes (the page count on every page).
void PonPaginaA4(report::TReport& Report);

// A text field of an in-memory dataset set as Delphi's string fields are:
// cut to the field's size.
void PonTexto(db::TDataSet& Dataset, const QString& Campo, const QString& Texto);
void PonTexto(db::TField* Campo, const QString& Texto);
// Whether a text is a figure: an amount, a quantity, a measure, a
// percentage, a count, a date or number, or several of them with their
// signs, brackets and units ("-10%+5%", "1.234,50 €", "2.000 x 1.500"),
// HTML tags aside. A figure cut prints another figure.
bool EsCifra(const QString& Texto);
// Told whenever PonTexto is about to cut a figure (the field and the whole
// text); no one by default. The row fields are sized for the longest figure
// their values reach, so a call is a fault of the printout.
using TAvisoCifraCortada = std::function<void(const db::TField& Campo, const QString& Texto)>;
void PonTexto_AvisoCifraCortada(TAvisoCifraCortada Aviso);

// The document's fields of a header record, from the record TablaCab stands
// on: CABNUMERO (number and version), CABFECHA, CABFECHAPR (empty for no
// date), CABABONO ("ABONO" for a credit note), CABUSUARIO, CABPRIORID (the
// priority's text, empty when not set) and CABOPERARI (the header's operator
// in name case when labour is stated in the header).  Cabeceras is in
// append or edit state.
void PonCamposDocumento(db::TDataSet& Cabeceras, db::TDataSet* TablaCab);
// The amounts of a foot every printout writes alike: PIEPTJSDTO (the long
// discount text), PIEIMPLINE and PIEIMPBASE, PIEIMPIVA and PIEPTJIVA (VAT and
// surcharge), PIEIMPRETE and PIEPTJRETE (withholding), each figure from
// Cab.Pie() (in cents, as the editor shows them), and the discount with its
// sign as every printout shows it: PIEIMPDTO the amount taken off, negative,
// and PIEPTJDTO the short discount text with its sign (TextoDescuentoPie:
// "- Dcto. -12,35% -161,92"; the internal printouts showed "7,50% 38,41"
// under the same "- Dcto."). The total, which each printout writes its own
// way, is returned with them.
TPieDocumento PonImportesPie(db::TDataSet& Cabeceras, const TDatos_DiarioCostesEImportesCabecera& Cab);
// The discount's percentages beside "- Dcto." with their sign: "12,35%" is
// "-12,35%", a hidden one's "[7,50%]" is "[-7,50%]"; a text without figures
// ("Varios", "Indicado en líneas") stays as it is.
QString TextoDescuentoPie(const QString& Corto);
// The configuration's closing message of the journal, for the customer
// (Interno false) or for internal printouts, when its flag is set; else
// empty.  Reads the configuration's twin where it stands.
QString MensajeDiario(Datos::TDatosDiario Diario, bool Interno);

} // namespace talvex::DiarioPresupuestos_Impreso
