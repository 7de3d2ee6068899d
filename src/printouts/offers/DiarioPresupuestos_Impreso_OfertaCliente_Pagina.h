#pragma once
// The page the five customer-offer layouts share: A4 portrait, the page
// header in its plain-paper and envelope variants, the invoice notes, the
// group bands of the source documents and the foot block (discounts,
// totals, acceptance, message) at the foot of the last page.  Captions are
// language texts of the layout's set; colours and flags are the report's
// variables.  The reflow rules are pure functions, tested apart.
#include <QString>

namespace db {
class TDataSet;
}
namespace report {
class TBand;
class TBox;
class TDataBand;
class TPicture;
class TReport;
} // namespace report

namespace talvex::DiarioPresupuestos_Impreso_OfertaCliente_Pagina {

// The printable width of the page, in units (185 mm).
inline constexpr double kAncho = 699.21;
// In the line boxes with a picture: the left edge of what stands beside it
// (its frame ends 6 units before) and the right edge of the texts.
inline constexpr double kTextosLeft = 170;
inline constexpr double kTextosRight = kAncho - 4;
// The smallest size a caption and a figure of one line print at when they
// are wider than their cell (report::TMemo::SetShrinkToFit).
inline constexpr double kLetraMinimaEtiqueta = 5;
inline constexpr double kLetraMinimaValor = 4;

// The flags the page script computes from the header record.
struct TBanderas {
    bool HayNombreEmpresa = false, HayDireccionEmpresa = false;
    bool HayFechaPrevista = false, HayAbono = false;
    bool HayLugarEntrega = false, HayFormaPago = false, HayObservaciones = false;
    bool HayEmaCliente = false, HayTfnCliente = false, HayNifCliente = false;
    bool HayDescuentosPie = false, HayDescuentoPie = false, HayRetencionPie = false;
    bool HayAceptoPie = false, HayMensajePie = false, HayPartidasPie = false;
    bool CabArribaEsFormaPago = false, HayCabAbajoLugarOForma = false;
};
TBanderas Banderas(db::TDataSet& Cabeceras, int TamanyoLogotipo, int Diario);

// The logo's height beside the company name and address: 64, 88 or 176.
double AltoLogotipo(bool HayNombreEmpresa, bool HayDireccionEmpresa);

// The top row of the data box: number, date, expected date, user and a last
// field to the right edge.
struct TFilaArriba {
    double FechaPrevistaLeft = 0;
    double UsuarioLeft = 0;
    double UltimoLeft = 0, UltimoWidth = 0;
};
TFilaArriba FilaArriba(bool HayFechaPrevista, bool HayUsuario);

// The bottom row: the other of place of delivery and payment method, and
// the remarks.
struct TFilaAbajo {
    bool PrimeroVisible = true, ObservaVisible = true;
    double PrimeroWidth = 0;
    double ObservaLeft = 0, ObservaWidth = 0;
};
TFilaAbajo FilaAbajo(bool HayCabAbajoLugarOForma, bool HayObservaciones);

// The layout of a run: the set of its captions, and whether its foot shows
// the amounts by part (construction company).
struct TPagina {
    int Conjunto = 24;
    bool Partidas = false;
};

// The box of a row with the structure's picture in a frame at its left
// (LinRec, ImagenMarco, Imagen): the normal, summary, extended and
// construction layouts.
struct TCajaLinea {
    report::TDataBand* Banda = nullptr;
    report::TBox* Caja = nullptr;
    report::TBox* Marco = nullptr;
    report::TPicture* Imagen = nullptr;
    // The box Alto high, the picture's frame as high as the area beside it
    // less 8; the band 4 taller than the box.
    void PonAlto(double Alto, double Area) const;
    void PonAlto(double Alto) const { PonAlto(Alto, Alto); }
};
TCajaLinea DisenyaCajaLinea(report::TDataBand& Banda);

// Page setup, the page script and the page header chain: BandaCabecera,
// BandaCabecera1, BandaCabecera2, BandaCabeceraNotas.  Returns the notes
// band: the layout chains its separator or column headings to it.
report::TBand& DisenyaCabecera(report::TReport& Report, db::TDataSet& Cabeceras, const TPagina& Pagina);
// The group bands of the source documents around the rows (the normal,
// summary, extended and construction layouts): BandaGrupo and BandaGrupoPie.
void DisenyaGrupo(report::TDataBand& Lineas, const TPagina& Pagina);
// The foot block: BandaPie and its children at the foot of the last page.
void DisenyaPie(report::TReport& Report, db::TDataSet& Cabeceras, const TPagina& Pagina);

} // namespace talvex::DiarioPresupuestos_Impreso_OfertaCliente_Pagina
