#pragma once
// The customer's discount policy without widgets: what a change of the
// header or line discount mode keeps of the 42 percentages, which controls
// show, when the "Varios" modes are offered, and the 40 category
// percentages the save examines.
#include <QString>
#include <QStringList>

namespace talvex::Clientes {

// Header modes (TDatosPtjDescuento_QueCab) and line modes (…_QueLin).
constexpr int kSinDescuento = 1;
constexpr int kUnicoOculto = 2;
constexpr int kUnicoVisible = 3;
constexpr int kVariosOcultos = 4;
constexpr int kVariosVisibles = 5;
constexpr int kIndicadoEnLineas = 6;   // header only: the line mode decides
// The configuration's discount detail (PTJDTODETA) that offers "Varios".
constexpr int kDetalleComponentes = 2;

// Which of the 42 percentages stay: the two single ones (PTJDTOUNI1/2), the
// 38 of the categories PRP .. OFE, the pair of the not-calculated category
// (PTJDTONOC1/2); the others become 0.
struct TConserva {
    bool Unicos = false;
    bool Categorias = false;
    bool NoCalculado = false;
    bool operator==(const TConserva&) const = default;
};

// A change of the header mode from Anterior to Nuevo, the row's line mode
// being QueL: the line mode it leaves (the previous header mode 2..5, else 1,
// when the header turns to 6; unchanged while it stays 6; 0 otherwise), what
// stays, and whether the change is refused (no mode).
struct TCambio {
    int QueL = 0;
    TConserva Conserva;
    bool Refusado = false;
    bool operator==(const TCambio&) const = default;
};
TCambio CambiaModoCabecera(int Anterior, int Nuevo, int QueL);
// A change of the line mode (under header mode 6): the pair of the
// not-calculated category always goes.
TCambio CambiaModoLinea(int Nuevo);

// The mode that decides: the line mode under header mode 6, else the header's.
int ModoEfectivo(int QueC, int QueL);
bool AplicaVarios(int QueC, int QueL);

// The controls beside the header combo, in the order they are laid out.
struct TVisibles {
    bool Linea = false;      // EdPtjDtoQueL
    bool Unicos = false;     // EdPtjDtoUni1, EdPtjDtoUni2
    bool Detalles = false;   // Button_PtjDescuento
    bool operator==(const TVisibles&) const = default;
};
TVisibles Visibles(int QueC, int QueL);

// Whether the combos offer the modes 4 and 5.
bool OfreceVariosCabecera(int Detalle, int QueC);
bool OfreceVariosLinea(int Detalle, int QueC, int QueL);

// The fields of the percentages: the two single ones, the 38 of the
// categories (PTJDTOPRP1, PTJDTOPRP2, … PTJDTOOFE2) and the two of NOC, in
// the table's order.
const QStringList& CamposUnicos();
const QStringList& CamposCategorias();
const QStringList& CamposNoCalculado();
// The 40 the save examines, PRP1 … NOC2.
const QStringList& CamposVarios();
// "Vidrios" for PTJDTOVID1; the field's name for another.
QString NombreCategoria(const QString& Campo);

// A customer's discount is taken by every quote: at most 100 %, the single
// ones as those of the categories.
constexpr double kMaxUnico = 100;
constexpr double kMaxCategoria = 100;

} // namespace talvex::Clientes
