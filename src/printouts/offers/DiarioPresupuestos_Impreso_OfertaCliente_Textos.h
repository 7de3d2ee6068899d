#pragma once
// The composed texts of the summary, extended and construction-company
// offers: one text per line joined from labelled values (a part whose value
// is blank is left out), the list of a structure's components, and the
// construction layout's amounts by part.  Labels come from the layout's
// language set; data pasted into the texts is escaped for the markup.
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaCliente.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace talvex {
class TEstructura;
class TDatos_DiarioCostesEImportesCabecera;
} // namespace talvex

namespace talvex::DiarioPresupuestos_Impreso_OfertaCliente_Textos {

using DiarioPresupuestos_Impreso::TPaleta;
using DiarioPresupuestos_Impreso_OfertaCliente::TFilaSintetica;
using DiarioPresupuestos_Impreso_OfertaCliente::TLinea;

enum TFormato { tfResumido, tfExtendido, tfConstructora };

// The eight component lists, in the order they are written.
enum TLista { tlPrecerco, tlTapajuntas, tlGuia, tlCajon, tlVidrio, tlPanel, tlLama, tlFrailero };
inline constexpr int kNumListas = 8;

// The labels of a layout's composed texts (empty where the layout has none).
struct TEtiquetas {
    QString Descripcion, Acabado, Linea, Referencia, Medidas, Por;
    QString Unidades, Precio, Importe, ImporteCDto, Vidrio, Descuentos;
    std::array<QString, kNumListas> Componentes;
};
TEtiquetas Etiquetas(TFormato Formato);

// The keys of each list, each once in the order first met: the code padded
// to 13; for glass the glass code and the glazing-bar code, each padded to
// 13, joined.
struct TComponentes {
    std::array<std::vector<QString>, kNumListas> Claves;
};
TComponentes Componentes(const TEstructura& Estructura);

// The name a key prints: the article's name; a glass followed by
// " con barrotillo" when it has a glazing bar.
using TNombreComponente = std::function<QString(TLista, const QString& Clave)>;
QString NombreComponente(TLista Lista, const QString& Clave);

// Each entry on a line of its own: the list's caption and the name between
// double quotes.
QString TextoComponentes(const TComponentes& C, const TEtiquetas& E, const TPaleta& Paleta,
                         const TNombreComponente& Nombre = NombreComponente);

// The figures of a line that its composed text shows.
struct TImportes {
    double ImporteU = 0, Importe = 0, ImporteC = 0;
};

// CONTENIDOT of a document line; Componentes is the component list's text
// (extended and construction layouts).
QString Contenido(TFormato Formato, const TEtiquetas& E, const TPaleta& Paleta, const TLinea& L,
                  const TImportes& I, const QString& Componentes, bool HayDescuentoLineas);
// CONTENIDOT of a trim or offer row.
QString ContenidoSintetica(TFormato Formato, const TEtiquetas& E, const TPaleta& Paleta, const TFilaSintetica& F,
                           bool HayDescuentoLineas);
// CONTENIDOD of the summary and extended layouts: the labelled discount
// text, when the document has line discounts and the line one.
QString ContenidoDescuento(const TEtiquetas& E, const TPaleta& Paleta, double Descuento, const QString& Cadena,
                           bool HayDescuentoLineas);

// PIETOTPART: the document's amounts by part (after discounts when the
// discounts are stated in the lines), a part with no amount left out.
QString TotalesPorPartidas(const TDatos_DiarioCostesEImportesCabecera& Cab, const TPaleta& Paleta);

// Number texts of these layouts.
QString TextoHasta3(double Valor);         // up to three decimals, "0" for 0
QString TextoImporte3Blanco(double Valor); // three decimals, empty for 0

} // namespace talvex::DiarioPresupuestos_Impreso_OfertaCliente_Textos
