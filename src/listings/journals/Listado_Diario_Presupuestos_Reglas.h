#pragma once
// The rules of the journal listing without widgets or tables: the facts of
// each journal, the index the pass takes by the filters, amounts, pending
// amounts and the paid filter, the click codes, and the detailed texts of a
// document and of a line (labels and values in their palette colours).
#include "foundation/enums/Enums_Documents.h"
#include "listings/frame/Listado_Datos.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class TFiltros_Date;
class TFiltros_String;
class TFiltros_StringFormateado;

namespace talvex::Listado_Diario_Presupuestos {

struct TConstantesDiario {
    const char* Caption;                  // the window caption
    const char* CaptionNumero;            // the number filter's label
    std::array<const char*, 5> Ordenes;   // the order captions (an empty one is skipped)
    const char* Prefijo;                  // of the click codes
    int Permiso;
    Listados::TPalabras PalabrasNumero;
};
// The facts of journal 1 to 4; null for any other.
const TConstantesDiario* Constantes(Datos::TDatosDiario Diario);

// The dataset field lists of the orders, 0 to 4.
extern const QStringList kOrdenCampos;
// The paid filter's list: "<Todas>", "Pagadas", "Pendientes".
extern const QStringList kPagadas;
// The title words of the other filters.
extern const Listados::TPalabras kPalabrasCliente, kPalabrasFecha, kPalabrasFechaPrev, kPalabrasFormaPago,
    kPalabrasOperario, kPalabrasImporte;

// The pass over the journal's header twin, the first that applies: the
// number's bounds on NUM (cut to the key's width outside the quotes, whose
// key holds the version), the date's on FEC, the customer's on CLI, a state
// on EST (not for invoices), else the whole journal on FEC.
Listados::TPasada Pasada(Datos::TDatosDiario Diario, const TFiltros_StringFormateado* Numero,
                         const TFiltros_Date* Fecha, const TFiltros_String* Cliente, std::uint8_t Estado);

// The amount listed: the stored total with VAT shown in cents, as the editor
// and the browser show it (DiarioPresupuestos_Edit_Calcular::ImporteMostrado).
double Importe(double TotImpCIva);
// What is left to pay of the stored total and paid amount: never below zero,
// in cents, as the browser and the paid amount dialog show it.
double Pendiente(double TotImpCIva, double Pagado);
// The paid filter: 0 all, 1 paid (nothing pending), 2 with an amount pending.
bool PasaPagadas(int FilPagadas, double Pendiente);

// The click code of a document (19 characters) and of a line (23): the
// journal's prefix, "C" or "L", the number padded to 10, the version
// right-aligned in 2, the line right-aligned in 4.
QString TagStrDocumento(Datos::TDatosDiario Diario, const QString& Numero, int Version);
QString TagStrLinea(Datos::TDatosDiario Diario, const QString& Numero, int Version, int Linea);

// The font tags of the labels and of the values of the detailed texts.
struct TColoresTexto {
    QString Etiqueta;
    QString Valor;
};
TColoresTexto ColoresTexto(Datos::TDatosImpreso_Color Color);

// What a document's detailed texts are made of (names already looked up).
struct TTextosCabecera {
    QString Observaciones;
    QString FormaPago, TipoIva;                 // the names
    QString Despunte;
    QString Operario, OperarioNombre;           // empty unless labour is kept in the header
    std::array<QString, 5> ManoC;               // fabrication, fitting, inner and outer sealing, surround
    QString BeneficioCorta, BeneficioLarga, DescuentoCorta, DescuentoLarga;
};
QString DescripcionCabecera(const TColoresTexto& C, const TTextosCabecera& T, bool ConCostes);
QString DescuentosCabecera(const TColoresTexto& C, const TTextosCabecera& T, bool ConCostes);

struct TTextosLinea {
    QString Descripcion;
    double Cantidad = 0;
    Datos::TDatosTipoLinea Tipo = Datos::dtlUnknow;
    int Ancho = 0, Alto = 0;
    QString Referencia;
    bool OkCalc = true, Fijado = false, NoCalcular = false;
    std::array<QString, 5> ManoH;                // the line's labour hours, as ManoC
    bool DescuentoEnLineas = false;              // the header gives its discounts in the lines
    QString DescuentoCorta, DescuentoLarga;
};
QString DescripcionLinea(const TColoresTexto& C, const TTextosLinea& T, bool ConCostes);
QString DescuentosLinea(const TColoresTexto& C, const TTextosLinea& T);

} // namespace talvex::Listado_Diario_Presupuestos
