#pragma once
// The read-only breakdowns of a document by cost category: the header's
// (with the tax line) and one line's (with the amounts per unit).  They
// load the stored breakdown of the current records and show it; nothing is
// computed or written.
#include "controls/runtime/FormRuntime.h"
#include "foundation/enums/Enums_Documents.h"

#include <QColor>
#include <QString>

#include <memory>
#include <span>

class QLabel;

namespace talvex {
class TDatos_DiarioCostesEImportesCabecera;
class TDatos_DiarioCostesEImportesLinea;
class TMyButton;
class TMyPanel;

namespace DiarioPresupuestos_Edit_CostesEImportes {

struct TColumna {
    const char* Clave;     // "Cos": the cells are "Ed" + key + row key
    const char* Titulo;
    int Decimales;
    bool SoloCostes;       // shown only with permission 7
    bool ColorEstado;      // blue / red by the calculated state
};
struct TFila {
    const char* Clave;     // "PrP", "Tot"
    const char* Titulo;    // UTF-8
    const char* Panel;
};

std::span<const TColumna> ColumnasCabecera();
std::span<const TFila> FilasCabecera();
std::span<const TColumna> ColumnasLinea();
std::span<const TFila> FilasLinea();

// The text of a cell (column key, row index; the last row is the total): a
// number with the column's decimals and an empty text for 0, or the marks
// of the not-calculated row.
QString Celda(const TDatos_DiarioCostesEImportesCabecera& D, const QString& Columna, int Fila);
QString Celda(const TDatos_DiarioCostesEImportesLinea& D, const QString& Columna, int Fila);
// The tax line: "EdPtjIva", "EdPtjRec", "EdPtjRet", "EdTotIvas", "EdTotImpCIva".
QString CeldaImpuestos(const TDatos_DiarioCostesEImportesCabecera& D, const QString& Celda);

// The calculated state and the two text colours it gives.
bool Calculado(const TDatos_DiarioCostesEImportesCabecera& D);
bool Calculado(const TDatos_DiarioCostesEImportesLinea& D);
QColor ColorEstado(bool Calculado);
QColor ColorNormal(bool Calculado);

// The header breakdown of the journal's current document.
void Abrir(Datos::TDatosDiario Diario);

} // namespace DiarioPresupuestos_Edit_CostesEImportes

namespace DiarioPresupuestos_Edit_Linea_CostesEImportes {
// The breakdown of the journal's current line (of the current document and
// version only).
void Abrir(Datos::TDatosDiario Diario);
} // namespace DiarioPresupuestos_Edit_Linea_CostesEImportes

// One form for both: rows of cells under the column captions.
class TDiarioPresupuestos_Edit_CostesEImportes_Form : public TForm {
    Q_OBJECT
public:
    // Linea: the line's layout (ten columns, twenty rows, no tax line).
    explicit TDiarioPresupuestos_Edit_CostesEImportes_Form(bool Linea, QWidget* parent = nullptr);
    ~TDiarioPresupuestos_Edit_CostesEImportes_Form() override;

    void Form_OnCreate() override;
    void Form_OnShow() override;
    void Form_OnDestroy() override;

    const bool FLinea;
    Datos::TDatosDiario FDiario = Datos::dd_Unknow;
    std::unique_ptr<TDatos_DiarioCostesEImportesCabecera> FCostes;
    std::unique_ptr<TDatos_DiarioCostesEImportesLinea> FCostesLinea;

    TMyPanel* PanelBotones = nullptr;
    TMyButton* Button_Exit = nullptr;

private:
    QLabel* celda(const QString& Nombre);
};

} // namespace talvex
