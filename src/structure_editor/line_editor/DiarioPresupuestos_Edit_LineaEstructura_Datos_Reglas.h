#pragma once
// The data pages of the structure line editor without widgets: the state
// every control takes from the record, the header and the user's rights
// (ActualizaControles), the field rules in the order the post runs them,
// the totals panels and the quantity's text.
#include "foundation/enums/Enums_Documents.h"
#include "foundation/general/General_Types.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace talvex::DiarioPresupuestos_Edit_LineaEstructura {

// ---- ActualizaControles ----

// What the controls depend on.
struct TEstadoDatos {
    Datos::TDatosDiarioLinOEstructura DiarioLOE = Datos::ddloe_Unknow;
    Datos::TDatosTipoLinea TipoLinea = Datos::dtlNormal;
    General::TRecordEditMode EditMode = General::rem_Show;
    bool NoCalcular = false; // the record's NOCALCULAR
    bool Fijado = false; // the record's FIJADO
    bool OkCalcLinea = false; // the record's OKCALC
    bool OkCalcCab = false; // the header's OKCALC
    int CabPtjDtoQueC = 0; // the header's PTJDTOQUEC
    int LinPtjDtoQueL = 0; // the record's PTJDTOQUEL
    int ManoQue = 0; // the header's MANOQUE
    int ManoQSeI = 0, ManoQSeE = 0, ManoQRec = 0; // the header's charging modes
    bool Costes = false; // permission 7
};

// Font colours.
enum TColorDatos { cdNinguno, cdTeal, cdRojo, cdAzul };

struct TControlDatos {
    bool Visible = true;
    bool Editable = true;
    TColorDatos Color = cdNinguno;
};

// The state of the form's controls, by objectName. Controls not named keep
// their look (labels follow their controls in the form).
struct TAspectoDatos {
    QString Caption;
    bool CalcVisible = false, CalcEnabled = false, SaveEnabled = false;
    bool NotasEditable = false;
    // Dat1_Button_Fijado at the height of Dat1_EdTotImpCDto (else Dat1_EdTotImp).
    bool FijadoEnCDto = false;
    QHash<QString, TControlDatos> Controles;
    QHash<QString, QString> Hints; // by control
    QHash<QString, QString> Textos; // labels' captions
    const TControlDatos& operator[](const QString& Nombre) const;
};
TAspectoDatos Aspecto(const TEstadoDatos& Estado);

// Every control of "Datos 0" and "Datos 1" that Aspecto names.
const QStringList& ControlesDat0();
const QStringList& ControlesDat1();
// The nine category panels, in order.
const QStringList& PanelesCategorias();

// The line modes offered by the discount-mode combo: the detailed ones only
// with a detailed configuration, or when the header leaves the discount to
// the lines and the line already has one; never for a catalogue record.
bool OfreceDescuentoDetallado(
    Datos::TDatosDiarioLinOEstructura DiarioLOE, int ConfPtjDtoDeta, int CabPtjDtoQueC, int LinPtjDtoQueL);

// ---- Field rules ----

enum TTipoRegla {
    trCodigo, // CODIGO: not blank, not on another record
    trDescripcion, // DESCRIPCIO: not blank for a catalogue record
    trSerie, // SERIE: series lookup
    trEstructura, // ESTRUCTU: loads a catalogue structure into the line
    trMedida, // ANCHO, ALTO, SEPVANO: 0..32767 (what the stored structure holds), kept by the structure
    trVidrio, // VIDRIO: glass lookup, blank accepted
    trVidrioCant, // VIDRIOCANT: a known edge finish
    trOpcion, // the structure's options: set in the structure, no check
    trAcabado, // ACABxxx: finish lookup and its flag
    trSubacabado, // SUBACAxxx: free text
    trHoras, // MANOHxxx: 0..999.99
    trLados, // MANOQSEE, MANOQREC: a known side value
    trCostesMano, // post only: the line's labour rates
    trCantidad, // CANTIDAD: whole 0..999999
    trPtjDtoQueL, // PTJDTOQUEL: zeroes what the mode does not use
    trPtjDtoUni, // PTJDTOUNI1, PTJDTOUNI2: 0..999.99
    trDescDetallados, // post only: the forty detailed percentages
    trTotal, // TOTIMP, TOTIMPCDTO: ±9999999.99
};

struct TReglaCampo {
    QString Campo; // empty for the post-only rules
    QString Control; // its control's name without the page prefix ("EdAncho")
    TTipoRegla Tipo;
    bool AlCambiar; // change handler (else validate)
    double Min = 0, Max = 0;
};
// In the order the post runs them again.
const std::vector<TReglaCampo>& ReglasCampos();
const TReglaCampo* ReglaDeCampo(const QString& Campo);

// Range checks; Entero: a whole number too.
bool EnRango(double Valor, double Min, double Max, bool Entero = false);

// The flag a finish needs for a field (empty: none) and whether it is required.
QString BanderaAcabado(const QString& Campo);
bool AcabadoObligatorio(const QString& Campo);

// What a new discount mode of the line zeroes; Rechazado for dpdqlUnknow.
struct TCambioPtjDto {
    bool CeroUnicos = false;
    bool CeroDetallados = false;
    bool Rechazado = false;
};
TCambioPtjDto CambioPtjDtoQueL(int Modo);

// The first faulty labour field (empty: none), in order: the operator when
// not blank and unknown, then each rate outside 0..999.999.
QString CampoManoErroneo(const QString& Operario, bool OperarioExiste, const QHash<QString, double>& Costes);
const QStringList& CamposCostesMano();
// The first detailed percentage outside 0..100 (empty: none).
QString CampoDetalladoErroneo(const QHash<QString, double>& Ptj);

// ---- The measures ----

// A measure of the structure in whole millimetres, as the record's field
// stores it and the drawing's dimensions label it: the nearest, halves to
// even (1000,5 is 1000).
int MedidaEntera(double Medida);
// A measure of the record (whole millimetres, as its box shows it) against
// the structure's, which scaling the modules can leave a hair off: equal when
// they show alike, so that the shown value put back is no new size.
bool MismaMedida(double Registro, double Estructura);

// ---- The quantity ----

// Shown: rounded, grouped; edited: rounded, plain; empty for a catalogue record.
QString TextoCantidad(double Cantidad, bool Editando, bool Catalogo);
// Typed text as a whole number, dots and blanks ignored; nothing when it is not one.
std::optional<long long> CantidadDeTexto(const QString& Texto);

// ---- Why a value or a save is refused (the form's status line) ----

// A whole number typed into a measure or the quantity (Texto as typed): not a
// whole number, or outside Min … Max.  Empty when it is accepted.
QString MotivoEntero(const QString& Etiqueta, const QString& Texto, long long Min, long long Max);
// A value outside its field's range Min … Max (shown with Decimales).
QString MotivoRango(const QString& Etiqueta, double Min, double Max, int Decimales);
// A measure the structure could not take (its layout refused it).
QString MotivoMedida(const QString& Etiqueta, long long Valor);
// A finish chosen for a field whose use the finish does not allow (its
// master's flag for that use is off).
QString MotivoAcabado(const QString& Etiqueta, const QString& Acabado);
// "Guardar" stopped on a field whose check said nothing itself (a code left
// empty or not chosen, a blank description).
QString MotivoGuardar(const QString& Etiqueta);

// ---- Code boxes ----

// Whether a field of a document, its lines or a catalogue record holds a
// code (the catalogue code, the series, the glass, the catalogue structure,
// the finishes and subfinishes, the customer, payment term, VAT type,
// operator, concept and regrouping): its box takes it in capitals, the form
// every search seeks codes in.
bool CampoDeCodigo(const QString& Campo);

// ---- Totals ----

// The panels' texts of "Datos 1" (3 decimals, quantities 0), zero empty.
// Valor gives a field of the record (0 when missing).  Without Costes the
// cost and the profit after discount are left empty (their panels hidden).
QHash<QString, QString> Totales(const std::function<double(const QString&)>& Valor, bool Costes);

// ---- Texts ----
extern const QString kMsgCodigoRepetido;
extern const QString kMsgNoCalcular;

} // namespace talvex::DiarioPresupuestos_Edit_LineaEstructura
