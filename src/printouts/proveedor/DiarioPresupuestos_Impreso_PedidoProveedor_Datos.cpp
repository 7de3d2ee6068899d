/*
 * Turns the calculated material lists into the two datasets behind one supplier's order: a row for
 * each item and a single header record with addresses, logos and totals. GeneraProveedor empties
 * both, then filas walks the six lists and makes a TFila of each item of that supplier. TFilas
 * writes it and adds its amounts to a shared TTotalesPedido. The header is written last because
 * its foot is worked out from those totals. Figures are stored as finished text, so their rounding
 * and format are decided here.
 */
#include "printouts/proveedor/DiarioPresupuestos_Impreso_PedidoProveedor_Datos.h"

#include "printouts/frame/DiarioPresupuestos_Impreso.h"

#include "documents/Documento_Categorias.h"

#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Direcciones.h"
#include "store/Global_Formulas.h"
#include "store/Global_Lookups.h"

namespace talvex::DiarioPresupuestos_Impreso_PedidoProveedor {

using namespace Datos;
using DiarioPresupuestos_Impreso::PonTexto;

QStringList DefinicionCabeceras()
{
    // Apart from the logos, every field is text, the amounts included. The names must match those
    // cabecera writes.
    return {
        QStringLiteral("CABNOMEMPR; String ; 50"), QStringLiteral("CABDIREMPR; Memo       "),
        QStringLiteral("CABNOMPROV; String ; 50"), QStringLiteral("CABDIRPROV; Memo       "),
        QStringLiteral("CABLOGO   ; Blob       "), QStringLiteral("CABLOGO2  ; Blob       "),
        QStringLiteral("CABPEDIDO ; String ; 20"), QStringLiteral("CABFECHA  ; String ; 10"),
        QStringLiteral("CABOBSERVA; String ; 80"), QStringLiteral("CABNUMERO ; String ; 20"),
        QStringLiteral("PIEIMPLINE; String ; 15"), QStringLiteral("PIEPTJDTO ; String ; 20"),
        QStringLiteral("PIEIMPDTO ; String ; 15"), QStringLiteral("PIEIMPBASE; String ; 15"),
        QStringLiteral("PIEPTJIVA ; String ; 20"), QStringLiteral("PIEIMPIVA ; String ; 15"),
        QStringLiteral("PIEIMPTOTA; String ; 15"), QStringLiteral("PIEMENSAJE; Memo       "),
    };
}

QStringList DefinicionLineas()
{
    // Some columns change meaning with the class: MEDIDAOANC is the bar length of a profile but
    // the width of a panel, glass, box or free material, and METROS holds linear metres for
    // profiles and square metres for panels, glass and boxes.
    return {
        QStringLiteral("TIPO      ; String ;  1"), QStringLiteral("CODIGO    ; String ; 13"),
        QStringLiteral("NOMBRE    ; String ; 80"), QStringLiteral("ACABADO   ; String ;  5"),
        QStringLiteral("ACABADONOM; String ; 40"), QStringLiteral("SUBACABADO; String ; 10"),
        QStringLiteral("UNIDADES  ; String ; 15"), QStringLiteral("MEDIDAOANC; String ; 15"),
        QStringLiteral("ALTO      ; String ; 15"), QStringLiteral("METROS    ; String ; 15"),
        QStringLiteral("ALTOHUECO ; String ; 15"), QStringLiteral("LINEA     ; String ; 20"),
        QStringLiteral("COSTE     ; String ; 15"), QStringLiteral("PTJDTO    ; String ; 20"),
        QStringLiteral("IMPORTECD ; String ; 15"), QStringLiteral("TEXTO     ; Memo       "),
    };
}

QString IndiceLineas()
{
    // TIPO leads, so the rows of a class stay together, which group headings need. The fields are
    // strings, so the order within a class is that of text.
    return QStringLiteral("TIPO;CODIGO;ACABADO;SUBACABADO;MEDIDAOANC;ALTO;ALTOHUECO;LINEA");
}

namespace {

const QString kSalto = QStringLiteral("\r\n");
const QString kEuro = QStringLiteral(" €");
const QString kPorUnidad = QStringLiteral(" €/unidad");

// A figure of the texts: three decimals, a whole value without any.
QString numero(double x)
{
    // Differs from medida in that a zero is written as a figure, so a price text never has a gap
    // where a factor should be.
    return General::Float_ToStrShort0(-1, 3, x);
}

// A measure of a row: two decimals, a whole one without; empty for 0.
QString medida(double x)
{
    return General::Float_ToStrShort(-1, 2, x);
}

QString acabado(const QString& Codigo)
{
    QString nombre;
    Global::Acabados_Nombre(Codigo, nombre);
    return nombre;
}

QString entreComillas(const QString& s)
{
    return u'"' + s + u'"';
}

// A price formed from the figures printed beside it, by the one rounding of
// a figure shown (halves away from zero).
QString producto(double x)
{
    // For example, 0,35 m² at 11,75 € makes 4,1125 and prints 4,113.
    return numero(DiarioPresupuestos_Edit_Calcular::RedondeoMostrado(x, 3));
}

// "Precio …: 0,5 m² x 32,5 € = 16,25 €/unidad".
QString precioM2(const QString& Que, double Metros2, double Coste)
{
    return QStringLiteral("Precio ") + Que + QStringLiteral(": ") + numero(Metros2) + QStringLiteral(" m²") +
           QStringLiteral(" x ") + numero(Coste) + kEuro + QStringLiteral(" = ") + producto(Metros2 * Coste) + kPorUnidad;
}

} // namespace

QString TextoMedidaBarra(double Medida)
{
    // A length of 6 is left unprinted, while 6,5 is shown. A length of 0 is blank too, but such a
    // row carries the text of TextoSinBarra, which tells the two apart.
    return Medida == 6 ? QString() : medida(Medida);
}

QString TextoDescuentosFila(double Dto1, double Dto2)
{
    // Both at zero leave the cell empty; a single discount is enough to write the text.
    if (Dto1 == 0 && Dto2 == 0)
        return {};
    QString t;
    Global::TextoDescuentosNegativos(t, Dto1, Dto2, 0, 0);
    return t;
}

QString TextoPanel(const TItemPanel& I, bool Valorado)
{
    // A valued panel gives two lines, for instance: Acabado "Blanco" (ral 9010), then Precio
    // panel: 0,5 m² x 32,5 € = 16,25 €/unidad. A plain order stops after the first.
    QString t = QStringLiteral("Acabado ") + entreComillas(acabado(I.Acabado));
    if (!I.Subacabado.isEmpty())
        t += QStringLiteral(" (ral ") + I.Subacabado + u')';
    if (Valorado)
        t += kSalto + precioM2(QStringLiteral("panel"), I.Metros2, I.Coste);
    return t;
}

QString TextoVidrio(const TItemVidrio& I, bool Valorado)
{
    // The bar's code decides whether there is a glazing bar. Without one, a plain order gets an
    // empty text and a valued one only the glass price.
    const bool barrotillo = !I.BarCodigo.isEmpty();
    QString t;
    if (barrotillo) {
        QString nombre;
        Global::Barrotil_Nombre(I.BarCodigo, nombre);
        t = entreComillas(nombre) + QStringLiteral("  -  ") + General::Int_ToStrGrouped(I.BarHor) +
            QStringLiteral(" horz.") + QStringLiteral(" / ") + General::Int_ToStrGrouped(I.BarVer) +
            QStringLiteral(" vert.");
        // The metres go here only in a plain order; a valued one states them in the bar's price
        // line below.
        if (!Valorado)
            t += QStringLiteral("  -  ") + numero(I.BarMetros) + QStringLiteral(" ml");
        t += QStringLiteral("  -  en acabado ") + entreComillas(acabado(I.BarAcabado));
    }
    if (!Valorado)
        return t;
    // Without a glazing bar nothing has been written yet, and a break here would open the text
    // with an empty line.
    if (!t.isEmpty())
        t += kSalto;
    t += precioM2(QStringLiteral("vidrio"), I.VidMetros2, I.VidCoste);
    if (barrotillo) {
        t += kSalto + QStringLiteral("Precio barrotillo: ") + numero(I.BarMetros) + QStringLiteral(" ml") +
             QStringLiteral(" x ") + numero(I.BarCosteMl) + kEuro;
        // Crossings that cost nothing are not mentioned, and they add 0 to the product below, so
        // the sum still agrees with the factors shown.
        if (I.BarCosteCr != 0)
            t += QStringLiteral(" + ") + General::Int_ToStrGrouped(I.BarCruces) + QStringLiteral(" cruces") +
                 QStringLiteral(" x ") + numero(I.BarCosteCr) + kEuro + QStringLiteral("   ");
        // For example, 4 ml x 2,5 € + 2 cruces x 1,2 € gives 10 + 2,4 = 12,4 €/unidad.
        t += QStringLiteral(" = ") + producto(I.BarMetros * I.BarCosteMl + I.BarCruces * I.BarCosteCr) + kPorUnidad;
    }
    return t;
}

QString TextoCajon(const TItemCajon& I, bool Valorado)
{
    return Valorado ? precioM2(QStringLiteral("cajón"), I.Metros2, I.Coste) : QString();
}

QString TextoSinBarra(const TItemPerfil& I)
{
    return QStringLiteral("Sin medida de barra: se piden ") + numero(I.Metros) + QStringLiteral(" ml");
}

void TTotalesPedido::Add(double Dto1, double Dto2, double Importe, double ImporteCD)
{
    // Comparing with the previous row is enough, since any change along the way clears FComun and
    // nothing here sets it again. Rows of 10 and 5, 10 and 5, then 0 and 0 end without a common
    // discount: a row with no discount counts as different.
    if (FVisto && (Dto1 != FDto1 || Dto2 != FDto2))
        FComun = false;
    FDto1 = Dto1;
    FDto2 = Dto2;
    FVisto = true;
    FImporte += Importe;
    // The discount is gathered as the difference of two amounts, not worked out from the
    // percentages. AddFila passes both already in cents, so the sum matches the printed rows.
    FDescuento += Importe - ImporteCD;
}

QString TTotalesPedido::TextoDescuento() const
{
    // Once the rows differ no single percentage holds for the order, and the foot points to the
    // lines instead. Otherwise the last pair stored is the pair of every row, passed with its sign
    // turned.
    if (!FComun)
        return QStringLiteral("(% en lineas)");
    QString t;
    Global::TextoDescuentos(t, -FDto1, -FDto2, 0, 0);
    return t;
}

namespace {

// A row of TmpLineas; the empty cells are 0 or empty.
struct TFila {
    const char* Tipo = "";
    QString Codigo, Acabado, Subacabado, Linea, Texto;
    double Unidades = 0, MedidaOAncho = 0, Alto = 0, Metros = 0, AltoHueco = 0;
    QString Medida;   // MEDIDAOANC when it is not MedidaOAncho's text
    // Makes AddFila take Medida even when it is empty, as it is for a bar of 6.
    bool ConMedida = false;
    double Coste = 0, Dto1 = 0, Dto2 = 0, Importe = 0, ImporteCD = 0;
};

TDatosArticulo_TipoExtendido articuloDe(const QString& Tipo)
{
    static constexpr TDatosArticulo_TipoExtendido k[] = {datePerfil, dateAccesorio, datePanel,
                                                          dateVidrio, dateCajon,     dateMaterialLibre};
    // "1" to "6" become positions 0 to 5. Text that is not a number converts to 0, so it gives -1
    // and falls to dateUnknow along with anything above "6".
    const int i = Tipo.toInt() - 1;
    return i >= 0 && i < 6 ? k[i] : dateUnknow;
}

// Writing a row and adding it to the totals happen in one call, so the foot cannot miss a row or
// count one twice. It holds references only: the dataset and the totals must outlive it.
class TFilas {
public:
    TFilas(db::TDataSet& Lineas, TTotalesPedido& Totales) : FLineas(Lineas), FTotales(Totales) {}

    void AddFila(const TFila& F)
    {
        db::TDataSet& d = FLineas;
        const QString tipo = QLatin1String(F.Tipo);
        QString nombre;
        Global::Articulo_Nombre(articuloDe(tipo), F.Codigo, nombre);
        d.Append();
        PonTexto(d, QStringLiteral("TIPO"), tipo);
        PonTexto(d, QStringLiteral("CODIGO"), F.Codigo);
        PonTexto(d, QStringLiteral("NOMBRE"), nombre);
        PonTexto(d, QStringLiteral("ACABADO"), F.Acabado);
        PonTexto(d, QStringLiteral("ACABADONOM"), acabado(F.Acabado));
        PonTexto(d, QStringLiteral("SUBACABADO"), F.Subacabado);
        PonTexto(d, QStringLiteral("UNIDADES"), General::Float_ToStrShort0(-1, 2, F.Unidades));
        // Profiles bring their measure as text; for the other classes the width is formatted here,
        // and a 0 left by a class without measures gives a blank cell.
        PonTexto(d, QStringLiteral("MEDIDAOANC"), F.ConMedida ? F.Medida : medida(F.MedidaOAncho));
        PonTexto(d, QStringLiteral("ALTO"), medida(F.Alto));
        PonTexto(d, QStringLiteral("METROS"), medida(F.Metros));
        PonTexto(d, QStringLiteral("ALTOHUECO"), medida(F.AltoHueco));
        PonTexto(d, QStringLiteral("LINEA"), F.Linea);
        PonTexto(d, QStringLiteral("COSTE"), General::Float_ToStrFixed(-1, 3, F.Coste));
        PonTexto(d, QStringLiteral("PTJDTO"), TextoDescuentosFila(F.Dto1, F.Dto2));
        // Each row's amounts in cents, before and after its discounts: the
        // base is the sum of the amounts printed in the rows, and the lines
        // are the sum of the rows' amounts before discount, so an order
        // without discounts shows none. The amounts are products worked out
        // here, kept nowhere: rounded once, to cents (taken to thousandths
        // first, 7 bars of 6,50 at 1,800 less 10 and 5 %, 70,0245, printed
        // 70,03).
        const double importe = DiarioPresupuestos_Edit_Calcular::ImporteCentimos(F.Importe);
        const double importeCD = DiarioPresupuestos_Edit_Calcular::ImporteCentimos(F.ImporteCD);
        PonTexto(d, QStringLiteral("IMPORTECD"), General::Float_ToStrFixed(-1, 2, importeCD));
        PonTexto(d, QStringLiteral("TEXTO"), F.Texto);
        d.Post();
        // The totals receive the rounded amounts, not F.Importe and F.ImporteCD. In the example
        // above, 81,90 and 70,02 go in, and the discount grows by 11,88.
        FTotales.Add(F.Dto1, F.Dto2, importe, importeCD);
    }

private:
    db::TDataSet& FLineas;
    TTotalesPedido& FTotales;
};

// The rows of the items of Proveedor in Lista: Llena writes what its class shows.
template <class T, class F>
void filasDe(TFilas& Filas, const std::vector<T>& Lista, const QString& Proveedor, const char* Tipo, F Llena)
{
    for (const T& i : Lista) {
        // An exact comparison without trimming, so Proveedor must be spelled as the items have it.
        if (i.Proveedor != Proveedor)
            continue;
        TFila f;
        f.Tipo = Tipo;
        f.Dto1 = i.Dto1;
        f.Dto2 = i.Dto2;
        f.Importe = i.Importe;
        f.ImporteCD = i.ImporteCD;
        // Runs after the common fields are set and has to fill Codigo, which AddFila needs to look
        // up the name.
        Llena(f, i);
        Filas.AddFila(f);
    }
}

template <class T>
void articulo(TFila& F, const T& I)
{
    // Serves the classes whose items carry a finish of their own; glass and boxes set only the
    // code, so their finish cells stay empty.
    F.Codigo = I.Codigo;
    F.Acabado = I.Acabado;
    F.Subacabado = I.Subacabado;
}

void filas(TFilas& Filas, const TListas& L, const QString& Proveedor, bool Valorado)
{
    // The lists are walked class by class, but the printed order comes from the index set
    // afterwards, not from this sequence.
    filasDe(Filas, L.FListaPerfiles, Proveedor, kTipoPerfiles, [](TFila& f, const TItemPerfil& i) {
        articulo(f, i);
        f.Unidades = i.Barras;
        f.ConMedida = true;
        f.Medida = TextoMedidaBarra(i.Medida);
        f.Metros = i.Metros;
        f.Coste = i.Coste;
        // A measure of 0 means that the bar length is not known, so the row says how many metres
        // are ordered.
        if (i.Medida == 0)
            f.Texto = TextoSinBarra(i);
    });
    filasDe(Filas, L.FListaAccesorios, Proveedor, kTipoAccesorios, [](TFila& f, const TItemAccesorio& i) {
        articulo(f, i);
        f.Unidades = i.Unidades;
        f.Coste = i.Coste;
    });
    filasDe(Filas, L.FListaPaneles, Proveedor, kTipoPaneles, [Valorado](TFila& f, const TItemPanel& i) {
        articulo(f, i);
        f.Linea = i.Linea;
        f.Unidades = i.Unidades;
        f.MedidaOAncho = i.Ancho;
        f.Alto = i.Alto;
        f.Metros = i.Metros2;
        f.Coste = i.Coste;
        f.Texto = TextoPanel(i, Valorado);
    });
    filasDe(Filas, L.FListaVidrios, Proveedor, kTipoVidrios, [Valorado](TFila& f, const TItemVidrio& i) {
        // The finish cells are left empty for glass; the glazing bar's finish appears inside the
        // text.
        f.Codigo = i.VidCodigo;
        f.Linea = i.Linea;
        f.Unidades = i.Unidades;
        f.MedidaOAncho = i.VidAncho;
        f.Alto = i.VidAlto;
        f.Metros = i.VidMetros2;
        f.Coste = i.VidCoste;
        f.Texto = TextoVidrio(i, Valorado);
    });
    filasDe(Filas, L.FListaCajones, Proveedor, kTipoCajones, [Valorado](TFila& f, const TItemCajon& i) {
        f.Codigo = i.Codigo;
        f.Linea = i.Linea;
        f.Unidades = i.Unidades;
        f.MedidaOAncho = i.Ancho;
        f.Alto = i.Alto;
        f.Metros = i.Metros2;
        // Boxes are the only class that fills ALTOHUECO.
        f.AltoHueco = i.HueAlto;
        f.Coste = i.Coste;
        f.Texto = TextoCajon(i, Valorado);
    });
    filasDe(Filas, L.FListaMateriales, Proveedor, kTipoMateriales, [](TFila& f, const TItemMaterial& i) {
        articulo(f, i);
        f.Unidades = i.Unidades;
        f.MedidaOAncho = i.Ancho;
        f.Alto = i.Alto;
        // A free material puts its own Medida in the METROS column, not an area worked out here.
        f.Metros = i.Medida;
        f.Coste = i.Coste;
    });
}

void cabecera(db::TDataSet& Cab, const TTotalesPedido& T, const QString& Proveedor, const TParametros& P,
              db::TApolloTable* TablaCab, TDatosDiario Diario, bool Color)
{
    using namespace GeneralTable;
    db::TApolloTable* cfg = &Data->ConfigurAUX;
    Cab.Append();
    QString nombre, bloque;
    Global::Empresa_BloqueDireccion(Diario, nombre, bloque);
    PonTexto(Cab, QStringLiteral("CABNOMEMPR"), nombre);
    PonTexto(Cab, QStringLiteral("CABDIREMPR"), bloque);
    // The company block seeks the configuration's twin: back on its record.
    cfg->First();
    Global::Proveedo_BloqueDireccion(Proveedor, Diario, nombre, bloque);
    PonTexto(Cab, QStringLiteral("CABNOMPROV"), nombre);
    PonTexto(Cab, QStringLiteral("CABDIRPROV"), bloque);
    // The logos are copied from the configuration's current record, so this must stay after the
    // First above. Colour printing takes one pair of images and the rest the BN pair.
    TablaCampo_CopiaBlob(cfg, &Cab, Color ? QStringLiteral("EMPLOGO") : QStringLiteral("EMPLOGOBN"),
                         QStringLiteral("CABLOGO"));
    TablaCampo_CopiaBlob(cfg, &Cab, Color ? QStringLiteral("EMPLOGO2") : QStringLiteral("EMPLOGO2BN"),
                         QStringLiteral("CABLOGO2"));
    PonTexto(Cab, QStringLiteral("CABPEDIDO"), P.Pedido);
    // A date of 0 stands for none chosen and prints today's.
    PonTexto(Cab, QStringLiteral("CABFECHA"), General::Date_ToStr(P.Fecha != 0 ? P.Fecha : General::Date_Today()));
    PonTexto(Cab, QStringLiteral("CABOBSERVA"), P.Observaciones);
    PonTexto(Cab, QStringLiteral("CABNUMERO"),
             Global::Diario_NumeroYVersion(
                 General::Str_Trim(TablaCampo_GetAsString(TablaCab, QStringLiteral("NUMERO"), QString())),
                 TablaCampo_GetAsInteger(TablaCab, QStringLiteral("VERSION?"), 0)));

    const double iva = TablaCampo_GetAsFloat(TablaCab, QStringLiteral("PTJIVA"), 0);
    const double rec = TablaCampo_GetAsFloat(TablaCab, QStringLiteral("PTJREC"), 0);
    // The totals must be complete by now, which is why GeneraProveedor writes the rows before this
    // header.
    const TImportesPie pie = ImportesPie(T, iva, rec);
    QString ptjIva;
    Global::TextoDescuentos(ptjIva, iva, rec, 0, 0);
    // Lines, base and total print a 0 when there is nothing, while the discount and tax amounts go
    // blank, so an order without discount shows no figure there.
    PonTexto(Cab, QStringLiteral("PIEIMPLINE"), General::Float_ToStrShort0(-1, 2, pie.Lineas));
    PonTexto(Cab, QStringLiteral("PIEPTJDTO"), T.TextoDescuento());
    // The amount taken off with its sign, as every printout shows it.
    PonTexto(Cab, QStringLiteral("PIEIMPDTO"), General::Float_ToStrShort(-1, 2, -pie.Descuento));
    PonTexto(Cab, QStringLiteral("PIEIMPBASE"), General::Float_ToStrShort0(-1, 2, pie.Base));
    PonTexto(Cab, QStringLiteral("PIEPTJIVA"), ptjIva);
    PonTexto(Cab, QStringLiteral("PIEIMPIVA"), General::Float_ToStrShort(-1, 2, pie.Iva));
    PonTexto(Cab, QStringLiteral("PIEIMPTOTA"), General::Float_ToStrShort0(-1, 2, pie.Total));
    PonTexto(Cab, QStringLiteral("PIEMENSAJE"), DiarioPresupuestos_Impreso::MensajeDiario(Diario, false));
    Cab.Post();
}

} // namespace

TImportesPie ImportesPie(const TTotalesPedido& T, double PtjIva, double PtjRec)
{
    // The routine that forms a document's total and the offers' foot: the
    // base in cents, each tax in cents on it, the total their sum.
    namespace Calc = DiarioPresupuestos_Edit_Calcular;
    // With a base of 70,02, a PtjIva of 21 and a PtjRec of 5,2, the taxes are 14,70 and 3,64 and
    // the total is 88,36.
    const Calc::TImportesConImpuestos t = Calc::ImportesConImpuestos(Calc::ImporteMostrado(T.Base()), PtjIva, PtjRec, 0);
    TImportesPie p;
    p.Lineas = Calc::ImporteMostrado(T.Importe());
    p.Base = t.Base;
    // Taken from the two figures printed, so lines less discount gives the base to the cent: 81,90
    // less 70,02 is 11,88.
    p.Descuento = Calc::DiferenciaCentimos(p.Lineas, p.Base);
    // The foot has one amount for both taxes, 18,34 in that example; rounding again removes any
    // binary residue of the addition.
    p.Iva = Calc::ImporteCentimos(t.Iva + t.Rec);
    p.Total = t.Total;
    return p;
}

void GeneraProveedor(db::TClientDataSet& Cabeceras, db::TClientDataSet& Lineas, const TListas& Listas,
                     const QString& Proveedor, bool Valorado, const TParametros& P, db::TApolloTable* TablaCab,
                     TDatosDiario Diario, bool Color)
{
    // Only the records go; the datasets must already have been created by GeneraDatos.
    Cabeceras.EmptyDataSet();
    Lineas.EmptyDataSet();
    // The index is dropped while rows are added, so they are not sorted at each Post, and it is
    // set once when all are in.
    Lineas.SetIndexFieldNames(QString());
    TTotalesPedido totales;
    TFilas f(Lineas, totales);
    filas(f, Listas, Proveedor, Valorado);
    cabecera(Cabeceras, totales, Proveedor, P, TablaCab, Diario, Color);
    Lineas.SetIndexFieldNames(IndiceLineas());
    // Leaves the cursor on the first row in index order, ready for the report.
    Lineas.First();
}

} // namespace talvex::DiarioPresupuestos_Impreso_PedidoProveedor
