/*
 * Fills the header record and the line rows of an internal printout, lays its page out and runs
 * it, with the small helpers that build the texts and pictures of a row. GeneraDatos is the core:
 * it recreates both datasets, positions the tables, writes the header record with the cost
 * breakdown, then calls the derived form's GeneraLineas and sets the report variables.
 * GeneraInforme and Prepara both run it before disenyaUnaVez, which lays the page out once per
 * form. The free functions keep no state of their own except the cache of cut pictures.
 */
#include "printouts/internal/DiarioPresupuestos_Impreso_Interno.h"

#include "printouts/internal/DiarioPresupuestos_Impreso_Interno_Pagina.h"

#include "documents/Datos_DiarioCostesEImportesCabecera.h"
#include "documents/Documento_Categorias.h"
#include "documents/Global_Configuracion.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "foundation/enums/Enums_Routines.h"
#include "platform/base/Exceptions.h"
#include "platform/db/Field.h"
#include "report/ReportMarkup.h"
#include "store/Data.h"
#include "store/Global_Ajustes.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Formulas.h"
#include "store/Global_Lookups.h"

#include <QBuffer>
#include <QPainter>
#include <QPolygonF>

#include <array>

namespace talvex::DiarioPresupuestos_Impreso_Interno {

using namespace Datos;
using DiarioPresupuestos_Impreso::PonTexto;
using GeneralTable::TablaCampo_GetAsBoolean;
using GeneralTable::TablaCampo_GetAsFloat;
using GeneralTable::TablaCampo_GetAsInteger;
using GeneralTable::TablaCampo_GetAsString;

// --- The header record ------------------------------------------------------

QStringList DefinicionCabeceras()
{
    // Each entry is name; type; size, and a memo goes without a size. The names are padded to ten
    // characters for alignment only: "CABNOTAS  " here is written as CABNOTAS in LlenaCabecera.
    return {
        QStringLiteral("CABNOMEMPR; String ; 40"), QStringLiteral("CABCLIENTE; String ; 40"),
        QStringLiteral("CABNUMERO ; String ; 13"), QStringLiteral("CABFECHA  ; String ; 10"),
        QStringLiteral("CABFECHAPR; String ; 10"), QStringLiteral("CABABONO  ; String ; 20"),
        QStringLiteral("CABUSUARIO; String ; 20"), QStringLiteral("CABPRIORID; String ; 10"),
        QStringLiteral("CABOPERARI; String ; 20"), QStringLiteral("CABOBSERVA; String ; 80"),
        QStringLiteral("CABNOTAS  ; Memo       "), QStringLiteral("PIETOTALES; Memo       "),
        QStringLiteral("PIEPTJSDTO; Memo       "), QStringLiteral("PIEIMPLINE; String ; 15"),
        QStringLiteral("PIEIMPDTO ; String ; 15"), QStringLiteral("PIEPTJDTO ; String ; 20"),
        QStringLiteral("PIEIMPBASE; String ; 15"), QStringLiteral("PIEIMPIVA ; String ; 15"),
        QStringLiteral("PIEPTJIVA ; String ; 15"), QStringLiteral("PIEIMPRETE; String ; 15"),
        QStringLiteral("PIEPTJRETE; String ; 15"), QStringLiteral("PIEIMPTOTA; String ; 15"),
        QStringLiteral("PIEMENSAJE; Memo       "),
    };
}

// Neither appends nor posts. GeneraDatos does both, so that the PIE fields can still go into the
// same record between this call and Post.
void LlenaCabecera(db::TDataSet& Cabeceras, db::TDataSet* TablaCab)
{
    PonTexto(Cabeceras, QStringLiteral("CABNOMEMPR"), Global::Configuracion_Programa.EmpNombre);
    // The document gives only the customer's code; the name comes back from the lookup through
    // this variable.
    QString cliente;
    Global::Clientes_Nombre(TablaCampo_GetAsString(TablaCab, QStringLiteral("CLIENTE"), QString()), cliente);
    PonTexto(Cabeceras, QStringLiteral("CABCLIENTE"), General::Str_NameCase(cliente));
    DiarioPresupuestos_Impreso::PonCamposDocumento(Cabeceras, TablaCab);
    PonTexto(Cabeceras, QStringLiteral("CABOBSERVA"),
             General::Str_Trim(TablaCampo_GetAsString(TablaCab, QStringLiteral("OBSERVAC"), QString())));
    PonTexto(Cabeceras, QStringLiteral("CABNOTAS"), TablaCampo_GetAsString(TablaCab, QStringLiteral("NOTAS"), QString()));
}

void LlenaPie(db::TDataSet& Cabeceras, const TDatos_DiarioCostesEImportesCabecera& Cab, const TPaleta& Paleta,
              TDatosDiario Diario)
{
    PonTexto(Cabeceras, QStringLiteral("PIETOTALES"), TextoTotales(Paleta, Cab));
    LlenaImportesPie(Cabeceras, Cab, Diario);
}

void LlenaImportesPie(db::TDataSet& Cabeceras, const TDatos_DiarioCostesEImportesCabecera& Cab, TDatosDiario Diario)
{
    // PonImportesPie writes its fields and also returns the totals. The document's total is taken
    // from that result, so it belongs to the same calculation as the other amounts, and gets its
    // euro sign here.
    const TPieDocumento pie = DiarioPresupuestos_Impreso::PonImportesPie(Cabeceras, Cab);
    PonTexto(Cabeceras, QStringLiteral("PIEIMPTOTA"), Global::TextoImporte2Dec(pie.Total) + QStringLiteral(" €"));
    PonTexto(Cabeceras, QStringLiteral("PIEMENSAJE"), DiarioPresupuestos_Impreso::MensajeDiario(Diario, true));
}

// The four partial costs are added from hand-written category lists, while COSTE is read from the
// kTotal entry. A cost category added to the enumeration must therefore also go into one of the
// lists, or the printed pieces no longer add up to COSTE.
QString TextoTotales(const TPaleta& Paleta, const TDatos_DiarioCostesEImportesCabecera& Cab)
{
    using namespace Documento;
    using K = TDatos_DiarioCostesEImportesCabecera;
    // Adds in long double and narrows once at the end, which keeps the rounding error of the
    // partial sums small.
    auto suma = [&Cab](std::initializer_list<TCategoria> cats) {
        long double s = 0;
        for (TCategoria c : cats)
            s += Cab.FCoste[size_t(c)];
        return double(s);
    };
    using DiarioPresupuestos_Edit_Calcular::CifraMostrada;
    // The text ends up as report markup, so the formatted number is escaped like any other text.
    auto importe = [](double v) { return report::EscapaHtml(General::Float_ToStrFixed(-1, 3, CifraMostrada(v, 3))); };
    auto pieza = [&Paleta](const char* etiqueta, const QString& valor, const QString& sufijo = QString()) {
        return DiarioPresupuestos_Impreso::TextoEtiquetado(Paleta, QString::fromUtf8(etiqueta), valor, sufijo);
    };
    QString t;
    t += pieza("COSTES: material ",
               importe(suma({catPrP, catPrA, catPer, catAcc, catMic, catVid, catPan, catCaj, catLib})));
    t += pieza(" + despunte ", importe(suma({catDpO, catDpV, catOfO, catOfV})));
    t += pieza(" + mano de obra ", importe(suma({catEla, catCol, catSeI, catSeE, catRec, catMOt})));
    t += pieza(" + conceptos ", importe(suma({catCoO, catCoV})));
    t += pieza(" = COSTE ", importe(Cab.FCoste[K::kTotal]));
    t += pieza(" + BENEFICIO ", importe(Cab.FBeneficio[K::kTotal]),
               QStringLiteral(" (") + General::Float_ToStrFixed(-1, 2, Cab.FPtjBen[K::kTotal]) +
                   QStringLiteral("%)"));
    // Tested on the stored amount, not on the text: an amount too small to show in three decimals
    // still adds the piece.
    if (Cab.FImporte[size_t(catNoC)] != 0)
        t += pieza(" + IMPORTE NO CALCULADO ", importe(Cab.FImporte[size_t(catNoC)]));
    t += pieza(" = IMPORTE LINEAS ", importe(Cab.FImporte[K::kTotal]));
    return t;
}

bool HayUsuario(TDatosDiario Diario)
{
    // The range test relies on the journal enumerators between dd_Presupuestos and dd_Albaranes
    // standing together in that order.
    return Global::Glo_VariosUsuarios && Diario >= dd_Presupuestos && Diario <= dd_Albaranes;
}

// --- Groups ---------------------------------------------------------------------

QString TextoGrupoDe(const QString& Caso)
{
    static const std::array<const char*, 6> kTitulos = {"PERFILES",          "ACCESORIOS",
                                                        "VIDRIOS/PANELES",   "CAJONES",
                                                        "MATERIALES LIBRES", "ACCESORIOS EN OFERTAS POR PACK"};
    return TituloDeCaso(Caso, kTitulos);
}

QString TituloDeCaso(const QString& Caso, const std::array<const char*, 6>& Titulos)
{
    // "3 " is trimmed to "3" and gives Titulos[2], the glass and panels title in TextoGrupoDe. The
    // size is tested before c[0] is read, so an empty code returns early, and "12" is refused
    // instead of being taken as "1".
    const QString c = Caso.trimmed();
    if (c.size() != 1 || c[0] < u'1' || c[0] > u'6')
        return {};
    return QString::fromUtf8(Titulos[size_t(c[0].unicode() - u'1')]);
}

QVariant FuncionTextoGrupoDe(const QVariantList& Args)
{
    // The arguments come from an expression in the report, so their number can only be checked
    // when it runs.
    if (Args.size() != 1)
        throw EMessageAbort(QStringLiteral("Error en el informe: TextoGrupoDe pide un valor."));
    return TextoGrupoDe(Args[0].toString());
}

// --- End cuts ---------------------------------------------------------------------

int IndiceImagenCortes(TDatosPerfil_Corte CorteI, TDatosPerfil_Corte CorteD)
{
    // By the right end (CorteI) and the left end (CorteD): 0º, 45º, 135º.
    static constexpr int kIndice[3][3] = {{0, 2, 6}, {1, 3, 7}, {5, 8, 4}};
    // Straight cuts are first turned into 0º, so they share row and column 0 of the table. A cut
    // that is none of the three angles gives -1.
    auto columna = [](TDatosPerfil_Corte c) {
        switch (DatosPerfil_Corte_RectoA0(c)) {
        case dpc0: return 0;
        case dpc45: return 1;
        case dpc135: return 2;
        default: return -1;
        }
    };
    // CorteI picks the row and CorteD the column. CorteI 45º with CorteD 135º is kIndice[1][2] =
    // 7, and entry 7 of kExtremos in ImagenCortes is {135, 45}, left end first. The two tables
    // mirror each other and must be changed together. The -1 of an unknown pair gives a null image
    // there and empty bytes in ImagenCortesBmp.
    const int i = columna(CorteI), d = columna(CorteD);
    return i < 0 || d < 0 ? -1 : kIndice[i][d];
}

QImage ImagenCortes(int Indice)
{
    if (Indice < 0 || Indice > 8)
        return {};
    // The cut at each end of the picture: 0 square, 45 lower edge longer,
    // 135 upper edge longer; the left end is CorteD's, the right CorteI's.
    static constexpr int kExtremos[9][2] = {{0, 0},   {0, 45},   {45, 0},  {45, 45}, {135, 135},
                                            {0, 135}, {135, 0}, {135, 45}, {45, 135}};
    const int izquierda = kExtremos[Indice][0], derecha = kExtremos[Indice][1];
    QImage img(kAnchoImagenCortes, kAltoImagenCortes, QImage::Format_RGB32);
    img.fill(Qt::white);
    constexpr double x0 = 2, x1 = kAnchoImagenCortes - 3, y0 = 3, y1 = kAltoImagenCortes - 4;
    // The slant shifts a corner sideways by the bar's own height, which makes a true 45º line.
    // With the 100 × 20 picture the bar runs from x 2 to 97 and y 3 to 16, so the shift is 13: a
    // left end of 45º has its upper corner at x 15 and its lower one at x 2.
    constexpr double sesgo = y1 - y0;
    const QPolygonF barra({
        QPointF(x0 + (izquierda == 45 ? sesgo : 0), y0),    // upper left
        QPointF(x1 - (derecha == 45 ? sesgo : 0), y0),      // upper right
        QPointF(x1 - (derecha == 135 ? sesgo : 0), y1),     // lower right
        QPointF(x0 + (izquierda == 135 ? sesgo : 0), y1),   // lower left
    });
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(192, 192, 192));
    p.drawPolygon(barra);
    return img;
}

QByteArray ImagenCortesBmp(int Indice)
{
    if (Indice < 0 || Indice > 8)
        return {};
    // One entry per picture, kept until the program ends. An empty entry means not drawn yet, so
    // the first request for an index draws and encodes it, and later rows with the same cuts reuse
    // the bytes.
    static std::array<QByteArray, 9> cache;
    QByteArray& bytes = cache[size_t(Indice)];
    if (bytes.isEmpty()) {
        // The buffer writes straight into the cache entry, so nothing has to be copied back after
        // saving.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ImagenCortes(Indice).save(&buffer, "BMP");
    }
    return bytes;
}

// --- Rows ---------------------------------------------------------------------------

QString CodigoArticulo(const QString& TipoArt, const QString& Codigo)
{
    QString c = General::Str_Trim(Codigo);
    // Only accessories carry the pack mark. "AB12 (*)" loses its last three characters and then
    // the blank left before them, giving "AB12"; a code of another kind that ends the same way is
    // kept whole.
    if (TipoArt == QLatin1String("ACC") && c.endsWith(QLatin1String("(*)")))
        c = General::Str_Trim(c.chopped(3));
    return c;
}

QString NombreArticulo(const QString& TipoArt, const QString& Codigo)
{
    QString nombre;
    const QString codigo = CodigoArticulo(TipoArt, Codigo);
    // A blank code is not looked up and gives an empty name.
    if (!codigo.isEmpty())
        Global::Articulo_NombreDeSigla(TipoArt, codigo, nombre);
    return nombre;
}

bool QuiereImagen(const QString& TipoArt, bool Imagenes, bool ImagenesSoloPer)
{
    return Imagenes && (TipoArt == QLatin1String("PER") || (!ImagenesSoloPer && TipoArt == QLatin1String("ACC")));
}

bool PonImagenArticulo(const QString& TipoArt, const QString& Codigo, db::TField* Imagen)
{
    db::TApolloTable* tabla = nullptr;
    QString campo;
    if (TipoArt == QLatin1String("PER")) {
        tabla = Data ? &Data->PerfilesAUX : nullptr;
        campo = QStringLiteral("DIBBMP");
    } else if (TipoArt == QLatin1String("ACC")) {
        tabla = Data ? &Data->AccesoriAUX : nullptr;
        campo = QStringLiteral("IMG");
    }
    // Catches several cases at once: a kind without pictures, the data module not created, its
    // table closed, and a row without the picture field.
    if (!tabla || !tabla->Active() || !Imagen)
        return false;
    // The key is filled with blanks to 13 characters for the search in COD. The pack mark comes
    // off first, so a pack row finds the picture of its plain accessory.
    if (!GeneralApollo::Apollo_Busca(tabla, QStringLiteral("COD"),
                                     General::Str_PadRight(CodigoArticulo(TipoArt, Codigo), 13, QLatin1Char(' '))))
        return false;
    db::TField* origen = tabla->FindField(campo);
    // Checked before the copy, so that an article without a picture leaves Imagen as it was.
    if (!origen || origen->IsNull() || origen->AsBytes().isEmpty())
        return false;
    return GeneralTable::TablaCampo_CopiaBlob(origen, Imagen);
}

bool MuestraLargo(const QString& TipoArt)
{
    // Profiles are the one kind with a length and no height; the other kinds with a length are
    // those of MuestraAlto.
    return TipoArt == QLatin1String("PER") || MuestraAlto(TipoArt);
}

bool MuestraAlto(const QString& TipoArt)
{
    for (const char* t : {"VID", "PAN", "CAJ", "MAT"})
        if (TipoArt == QLatin1String(t))
            return true;
    return false;
}

bool MuestraPack(const QString& TipoArt)
{
    return TipoArt == QLatin1String("ACC");
}

QString TextoCantidad(double Cantidad)
{
    return General::Float_ToStr2Aligned(false, Cantidad);
}

QString LineaYReferencia(int Linea, const QString& Referencia)
{
    QString t = General::Int_ToStrZeros(Linea, 4);
    if (General::Str_IsNotBlank(Referencia))
        t += QStringLiteral(": ") + General::Str_Trim(Referencia);
    return t;
}

// --- The form -------------------------------------------------------------------------

TInterno_Form::TInterno_Form(const QString& NombreInforme, int Conjunto)
    : TImpreso_Form(NombreInforme), FConjunto(Conjunto)
{
    // The report is bound to the two member datasets once, here. GeneraDatos refills these same
    // objects on each run, so the binding needs no renewal.
    Report.AddDataSet(TmpCabeceras, QStringLiteral("TmpCabeceras_FR"));
    Report.AddDataSet(TmpLineas, QStringLiteral("TmpLineas_FR"));
}

TInterno_Form::~TInterno_Form() = default;

void TInterno_Form::GeneraDatos()
{
    try {
        // Both datasets are rebuilt at the start, so a second run does not add to the rows of the
        // first.
        RehaceDataset(TmpCabeceras, DefinicionCabecera());
        RehaceDataset(TmpLineas, DefinicionLineas());
        PosicionaTablas();

        // Local to this block. FCabecera points at it while the rows are generated, so nothing may
        // keep that pointer after GeneraDatos returns.
        TDatos_DiarioCostesEImportesCabecera cab;
        if (ConPie())
            cab.Load(FTablaCab, FDiario, false);
        TmpCabeceras.Append();
        LlenaCabecera(TmpCabeceras, FTablaCab);
        // Must come between Append and Post, since it writes into the record that is still being
        // added.
        if (ConPie())
            LlenaCabeceraPropia(cab);
        TmpCabeceras.Post();

        HayUsuario = DiarioPresupuestos_Impreso_Interno::HayUsuario(FDiario);
        FCabecera = ConPie() ? &cab : nullptr;
        // Clears FCabecera on leaving the block, also when GeneraLineas throws. It is declared
        // after cab and so destroyed before it, which means the pointer never outlives the
        // breakdown.
        struct Suelta {
            const TDatos_DiarioCostesEImportesCabecera*& Cabecera;
            ~Suelta() { Cabecera = nullptr; }
        } suelta{FCabecera};
        GeneraLineas();
        TmpLineas.First();

        // The shared variables go first and the printout's own last, so a derived form can add to
        // them or replace one.
        PonVariablesComunes();
        report::TVariables& v = Report.Variables();
        v.Set(QStringLiteral("HayUsuario"), HayUsuario);
        v.Set(QStringLiteral("DesglosarDescuentosPie"), DesglosarDescuentosPie());
        PonVariablesPropias();
    } catch (...) {
        // Closes everything and passes the same exception on, so the caller still receives the
        // original error.
        CierraDatos();
        TmpLineas.Close();
        TmpCabeceras.Close();
        throw;
    }
}

bool TInterno_Form::GeneraInforme()
{
    // Runs on every way out. When GeneraDatos fails it has already called CierraDatos itself, so
    // an override must accept being called twice, and must not throw because it runs inside a
    // destructor.
    struct Cierra {
        TInterno_Form& Form;
        ~Cierra() { Form.CierraDatos(); }
    } cierra{*this};
    return GeneraYEjecuta([this] { GeneraDatos(); }, [this] { disenyaUnaVez(); }, Sufijo(),
                          {&TmpLineas, &TmpCabeceras});
}

bool TInterno_Form::Prepara()
{
    // Unlike GeneraInforme, nothing is closed here after a success: the datasets stay open for the
    // prepared report.
    GeneraDatos();
    disenyaUnaVez();
    return Report.Prepare();
}

void TInterno_Form::RecorreLineas(const std::function<void(const TLineaDocumento&)>& Linea)
{
    DiarioPresupuestos_Impreso_Interno::RecorreLineas(FTablaLin, ClaveDocumento(), Linea);
}

void RecorreLineas(db::TApolloTable* TablaLin, const QString& Clave,
                   const std::function<void(const TLineaDocumento&)>& Linea)
{
    const QString& clave = Clave;
    db::TApolloTable* t = TablaLin;
    // The result is not needed: when the document has no lines, the loop's test on the key ends it
    // before the first call.
    GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), clave);
    while (!GeneralApollo::Apollo_ClaveEofODistinta(t, clave)) {
        TLineaDocumento l;
        l.Linea = TablaCampo_GetAsInteger(t, QStringLiteral("LINEA"), 0);
        l.Tipo = DatosTipoLinea_DeInteger(TablaCampo_GetAsInteger(t, QStringLiteral("TIPO"), 0));
        l.Cantidad = TablaCampo_GetAsFloat(t, QStringLiteral("CANTIDAD"), 0);
        l.Referencia = General::Str_Trim(TablaCampo_GetAsString(t, QStringLiteral("REFERENCIA"), QString()));
        l.NoCalcular = TablaCampo_GetAsBoolean(t, QStringLiteral("NOCALCULAR?"), false);
        // The callback may read TablaLin but must leave it on this record, because Next steps on
        // from wherever the table stands.
        Linea(l);
        t->Next();
    }
}

void TInterno_Form::disenyaUnaVez()
{
    // A second run with the same form reuses the bands; laying out again would add them twice.
    if (FDisenyado)
        return;
    namespace Pagina = DiarioPresupuestos_Impreso_Interno_Pagina;
    Pagina::TPagina pagina = PaginaCabecera();
    // The notes need both the page's own wish and ConPie, whatever an override of PaginaCabecera
    // asks for.
    pagina.Notas = pagina.Notas && ConPie();
    // The header has to exist first, since it returns the band into which DisenyaLineas puts the
    // column titles.
    report::TBand& columnas = Pagina::DisenyaCabecera(Report, TmpCabeceras, pagina);
    DisenyaLineas(columnas);
    if (ConPie())
        DisenyaPie();
    // Set last, so the layout counts as done only when all its steps finished.
    FDisenyado = true;
}

QStringList TInterno_Form::DefinicionCabecera() const
{
    return DefinicionCabeceras();
}

void TInterno_Form::LlenaCabeceraPropia(const TDatos_DiarioCostesEImportesCabecera& Cab)
{
    LlenaPie(TmpCabeceras, Cab, Paleta(), FDiario);
}

DiarioPresupuestos_Impreso_Interno_Pagina::TPagina TInterno_Form::PaginaCabecera() const
{
    // The default page with just the language set filled in; an override can start from this and
    // change the rest.
    DiarioPresupuestos_Impreso_Interno_Pagina::TPagina p;
    p.Conjunto = FConjunto;
    return p;
}

void TInterno_Form::DisenyaPie()
{
    DiarioPresupuestos_Impreso_Interno_Pagina::DisenyaPie(Report, TmpCabeceras, FConjunto);
}

} // namespace talvex::DiarioPresupuestos_Impreso_Interno
