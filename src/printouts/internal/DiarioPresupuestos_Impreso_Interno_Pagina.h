#pragma once
// The page of the internal printouts: A4 portrait in two passes; the page
// header (company, date and time of printing, title, page count and the box
// of number, date, expected date, customer, priority, operator, user and
// remarks, reflowed over the fields present), the notes of page 1, the
// column titles on every page, and the closing block (cost summary,
// discounts, amounts, message) at the foot of the last page.  Captions are
// texts of the printout's language set; colours and flags the report's
// variables.  The reflow and the flags are pure functions, tested apart.
#include "report/ReportTypes.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <span>
#include <vector>

namespace db {
class TDataSet;
}
namespace report {
class TBand;
class TBox;
class TDataBand;
class TEngine;
class TGroupBand;
class TMemo;
class TReport;
} // namespace report

namespace talvex::DiarioPresupuestos_Impreso_Interno_Pagina {

// The printable width of the page, in units (185 mm).
inline constexpr double kAncho = 699.21;
// A label or value wider than its cell prints smaller, down to this size.
inline constexpr double kLetraMinima = 5;

// What the header record holds, as the page script reads it.
struct TBanderas {
    bool HayFechaPrevista = false;
    bool HayAbono = false;
    bool HayPrioridad = false;
    bool HayOperario = false;
    bool HayDescuentosPie = false;   // the discount breakdown, where the printout shows it
    bool HayDescuentoPie = false;
    bool HayRetencionPie = false;
    bool HayMensajePie = false;
};
// The flags of the header record (on its one row).
TBanderas Banderas(db::TDataSet& Cabeceras, bool DesglosarDescuentosPie);

// The header box's cells that move: the customer (first row, between the
// expected date and the priority) and the user and remarks (second row,
// after the operator).
struct TCajaCabecera {
    double ClienteLeft = 300, ClienteWidth = 348;
    bool ClienteMarcoDerecho = true;   // its rule against the priority
    double UsuarioLeft = 128;
    double ObservaLeft = 228, ObservaWidth = 471.21;
};
// AnchoNumero is the number's cell (date, expected date and customer follow
// it): the customer starts 200 after it and ends at the priority.
TCajaCabecera CajaCabecera(bool HayFechaPrevista, bool HayPrioridad, bool HayOperario, bool HayUsuario,
                           double AnchoNumero = 100);

struct TPagina {
    int Conjunto = 18;    // the language set of the captions
    bool Notas = true;    // the notes under the header of page 1
    // The header's geometry: the number's cell, the box's top and row
    // height, the band's height; and the name of the band returned.
    double AnchoNumero = 100;
    double CajaTop = 46, AltoFila = 34, Alto = 120;
    const char* Ultima = "BandaLineasColumnas";
};

// Page setup, the page script and the page header BandaCabecera, with the
// notes BandaCabeceraNotas as its child when asked.  Returns the column
// titles' band (Pagina.Ultima, 22 high), the chain's last child, still empty.
report::TBand& DisenyaCabecera(report::TReport& Report, db::TDataSet& Cabeceras, const TPagina& Pagina);

// A column of a printout's rows: its title (a text of the set) and place.
struct TColumna {
    const char* Nombre;
    int Texto;
    double Left, Width;
    report::THAlign Alineacion = report::haLeft;
};
// The titles of the columns in their band ("Titulo" + name), in order.
std::vector<report::TMemo*> DisenyaColumnas(report::TBand& Columnas, int Conjunto, std::span<const TColumna> Lista);
// A cell of a row under its column: the text, in the line colour, smaller
// when it is wider than the cell.
report::TMemo& Celda(report::TBand& Banda, const TColumna& Columna, const QString& Texto, double Top, double Height);

// The rows of a printout: each row's box (LinRec, its frame at its sides, as
// high as the row), the pack's content over the length and height columns,
// the row of a glass's glazing bars under it (code, finish and name under
// the article's, horizontal and vertical counts under the length and
// height), and the closing line after the last row (BandaLineasPie).
report::TBox& MarcoFila(report::TBand& Banda, const QString& Nombre, double Alto);
report::TMemo& CeldaPack(report::TBand& Banda, const TColumna& Largo, const TColumna& Alto, double AltoFila);
struct TFilaBarras {
    report::TBand* Banda = nullptr;
    report::TMemo* Nombre = nullptr;   // its width follows the article's name
};
TFilaBarras DisenyaFilaBarras(report::TDataBand& Lineas, const QString& Nombre, const TColumna& Codigo,
                              const TColumna& Acabado, const TColumna& Descripcion, const TColumna& Largo,
                              const TColumna& Alto, double AltoFila);
void DisenyaPieLineas(report::TDataBand& Lineas);

// The group of a kind of material over the rows (BandaGrupo): its title
// TextoGrupoDe(CASO), and the notices of the pack offers as its children,
// BandaGrupoAviso1 (text 62 of the set) under the accessories when some were
// taken from offers (the variable HayDesgloseOfe) and BandaGrupoAviso2 (text
// 63) under the offers left over.  Clave is the group's key (empty: the
// field CASO); AlImprimir runs at each printing of the header.
report::TGroupBand& DisenyaGrupoCaso(report::TDataBand& Lineas, int Conjunto,
                                     std::function<QVariant()> Clave = {},
                                     std::function<void(report::TEngine&)> AlImprimir = {});

// The closing block: BandaPie and its children BandaPieTotales,
// BandaPieDescuentos, BandaPieTotal and BandaPieMensaje at the foot of the
// last page.
void DisenyaPie(report::TReport& Report, db::TDataSet& Cabeceras, int Conjunto);

} // namespace talvex::DiarioPresupuestos_Impreso_Interno_Pagina
