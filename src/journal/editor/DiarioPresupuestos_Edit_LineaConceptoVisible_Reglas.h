#pragma once
// The visible-concept line editor's rules, without widgets or tables: the
// journal's texts, who may open it, a new line's values, the checks before
// it is stored, the discount modes offered, what each control shows and
// lets write, and the figures of the panels.
#include "foundation/enums/Enums_Documents.h"
#include "foundation/general/General_Types.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace talvex::DiarioPresupuestos_Edit_LineaConceptoVisible_Reglas {

using Datos::TDatosDiario;

struct TTextos {
    const char* Titulo;          // after "Mostrando ", "Modificando ", "Añadiendo "
    const char* LabNumero;
    const char* HintNumero;
    const char* HintVieneDe;
    const char* LabCantidadSe;
    const char* HintCantidadSe;
};
const TTextos* Textos(TDatosDiario Diario);   // nullptr outside 1..4
QString Titulo(TDatosDiario Diario, General::TRecordEditMode Modo);

// Invoices are shown only.
bool PuedeAbrir(TDatosDiario Diario, General::TRecordEditMode Modo);

inline constexpr double kCantidadMaxima = 999999.99;
inline constexpr double kPtjMaximo = 100;          // a discount above 100 % has no meaning
inline constexpr double kImporteMaximo = 9999999.99;
// The largest cost the document's total columns hold (11 characters with 3
// decimals): a line of units × unit cost above it is refused as typed.
inline constexpr double kCosteLineaMaximo = 9999999.999;
// Why the line's cost is refused, empty when it fits.
QString MotivoCosteLinea(double Unidades, double CosteUnitario);

// The customer of the header as the customers' file gives it.
struct TCliente {
    bool Encontrado = false;
    int PtjDtoQueC = 0;
    int PtjDtoQueL = 0;
    QHash<QString, double> Ptj;   // PTJDTOUNI1/2 and the 40 per-category columns
};
// The values of a new concept line after its record was emptied: key,
// LINEA one above the document's last (1 for the first), TIPO concept,
// quantity 1, calculated, and the discount mode and percentages from the
// customer when the header leaves the discount to the lines.
std::vector<std::pair<QString, QVariant>> Defectos(const QString& Numero, int Version,
                                                   std::optional<int> UltimaLinea, int CabPtjDtoQueC,
                                                   const TCliente& Cliente);

// The first message of the before-post list, empty when none applies.
struct TAntesDeGuardar {
    bool NoCalcular = false;
    bool Fijado = false;
    bool CabFijado = false;
    int CabPtjDtoQueC = 0;
    int LinPtjDtoQueL = 0;
    bool LineaRepetida = false;
};
QString MensajeAntesDeGuardar(const TAntesDeGuardar& A);

// The first per-category percentage outside 0..100, in the columns' order.
std::optional<QString> PtjCategoriaFuera(const std::function<double(const QString&)>& Valor);

// The line discount modes the combo offers.
std::vector<Datos::TDatosPtjDescuento_QueLin> ModosOfrecidos(int PtjDtoDeta, int CabPtjDtoQueC, int LinPtjDtoQueL);

struct TEntradaEstado {
    TDatosDiario Diario = Datos::dd_Presupuestos;
    General::TRecordEditMode Modo = General::rem_Show;
    bool Permiso7 = true;
    int CabPtjDtoQueC = 0;
    int LinPtjDtoQueL = 0;
    bool NoCalcular = false;
    bool Fijado = false;
    bool ConcepFija = false;
    bool CabOkCalc = true;
    bool LinOkCalc = true;
};
enum class TColor { Azul, Teal, Rojo };
struct TEstado {
    QSet<QString> Visibles;      // control names
    QSet<QString> Escribibles;   // edits and combos; buttons: enabled
    bool FijadoEnFilaCDto = false;   // Button_Fijado on the row of TOTIMPCDTO
    TColor Editables = TColor::Azul;
    TColor Paneles = TColor::Teal;
    TColor Concepto = TColor::Rojo;   // regrouping and unit cost
    bool ConcepFijaAbajo = false, NoCalcularAbajo = false, FijadoAbajo = false;
};
TEstado Estado(const TEntradaEstado& E);

struct TCifras {
    QString CantidadSe, CantidadPn, Conceptos, Prorrateo, Costes, Descuento, BenCDto, ImpUnit;
};
// Campo reads a column of the line (0 when missing).  Without Permiso7 the
// cost and the profit after discount are left empty (their panels hidden).
TCifras Cifras(const std::function<double(const QString&)>& Campo, bool Permiso7);

} // namespace talvex::DiarioPresupuestos_Edit_LineaConceptoVisible_Reglas
