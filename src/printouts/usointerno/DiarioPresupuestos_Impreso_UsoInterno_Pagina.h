#pragma once
// The layout of the internal-use sheet: the internal printouts' page header
// (its number cell 128 wide, 104 high), the groups by source document, the
// block of each row (description, picture, cost grid, labour hours, hourly
// labour costs, discount) and the closing block at the foot of the last
// page (the document's grid, discounts, amounts, message).  Captions are
// texts of set 27; colours and flags the report's variables.  What a row
// shows and how its block stacks are pure functions, tested apart.
#include <QString>

#include <array>

namespace db {
class TDataSet;
}
namespace report {
class TBand;
class TReport;
} // namespace report
namespace talvex::DiarioPresupuestos_Impreso_Interno_Pagina {
struct TPagina;
}

namespace talvex::DiarioPresupuestos_Impreso_UsoInterno_Pagina {

// The rows of a line's grid, as DiarioPresupuestos_Impreso_UsoInterno::CategoriasLinea.
inline constexpr int kFilas = 21;
inline constexpr int kFilaCov = 16, kFilaNoc = 17, kFilaDpt = 18, kFilaOfe = 19, kFilaTot = 20;

// What a row of a kind (TIPO: 1 structure .. 5 offers, 0 unknown) shows.
struct TVisibles {
    bool Imagen = false;
    std::array<bool, kFilas> Filas{};
    bool Horas = false;    // the labour-hours row
    bool Costes = false;   // BandaLineas2, the hourly labour costs
};
TVisibles Visibles(int Tipo, bool ManoCosteEnCabecera);

// Geometry of a line's block (units).
inline constexpr double kDescripcionTop = 4, kDescripcionAncho = 543;
inline constexpr double kImagenLeft = 551, kImagenAncho = 144, kImagenMinimo = 32;
inline constexpr double kAltoFila = 16;

// Where a block's pieces go once the description's height is known: the
// picture as high as the description less 4 (32 at least), the column
// titles under the lower of the two, the rows shown one under the other,
// the labour hours 4 lower; hidden rows take no room.
struct TApilado {
    double ImagenAlto = 0;
    double TitulosTop = 0;
    std::array<double, kFilas> FilasTop{};   // rows not shown: 0
    double HorasTop = 0;
    double Alto = 0;                         // the band and its frame
};
TApilado Apila(const TVisibles& V, double DescripcionAlto);

// The document's grid: its box and band, 24 higher with the hourly labour
// costs (labour kept in the header).
double AltoCajaDesglose(bool ManoCosteEnCabecera);
double AltoBandaDesglose(bool ManoCosteEnCabecera);

// The page header's geometry.
DiarioPresupuestos_Impreso_Interno_Pagina::TPagina PaginaCabecera();
// The groups and the line blocks, after the header's separator (8 high).
void DisenyaLineas(report::TReport& Report, report::TBand& Separador, db::TDataSet& Cabeceras,
                   db::TDataSet& Lineas);
// The closing block: BandaPie and its children BandaPieDesglose,
// BandaPieDescuentos, BandaPieTotal and BandaPieMensaje.
void DisenyaPie(report::TReport& Report, db::TDataSet& Cabeceras);

} // namespace talvex::DiarioPresupuestos_Impreso_UsoInterno_Pagina
