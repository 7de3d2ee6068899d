/*
 * Builds the printed sheet from two in-memory datasets: one header record and one record per
 * document line, each holding a grid of texts with categories as rows and value columns across.
 * The category tables and the prefix list drive the field definitions, the cached cell pointers
 * and the filling, so the three stay in step as long as those tables do. For the lines, the
 * document's header record is loaded first, since each line's breakdown is worked out against it;
 * then come the scan for line discounts, the walk that appends one record per line, and the trim
 * and offers rows taken from the header's totals. The walk also leaves behind the last line
 * number, the last source and two flags, which the added rows, the sort order and the report
 * variables use.
 */
#include "printouts/usointerno/DiarioPresupuestos_Impreso_UsoInterno.h"

#include "printouts/internal/DiarioPresupuestos_Impreso_Interno_Pagina.h"
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaCliente.h"
#include "printouts/usointerno/DiarioPresupuestos_Impreso_UsoInterno_Pagina.h"

#include "documents/Datos_DiarioCostesEImportesCabecera.h"
#include "documents/Datos_DiarioCostesEImportesLinea.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Categorias.h"
#include "documents/Documento_Linea.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Exceptions.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "report/ReportMarkup.h"
#include "store/Datos_Configuracion.h"
#include "store/Global_Carpetas.h"
#include "structure/Estructura.h"

#include <array>
#include <cmath>
#include <memory>

namespace talvex::DiarioPresupuestos_Impreso_UsoInterno {

using namespace Datos;
using namespace Documento;

namespace {

using K = TDatos_DiarioCostesEImportesCabecera;
using L = TDatos_DiarioCostesEImportesLinea;

// Position matters here: ponValores finds the NOC row at index catNoC, so the rows up to NOC must
// stand at the place their category number gives.
constexpr TCategoria kCabecera[] = {
    {"PRP", catPrP}, {"PRA", catPrA}, {"PER", catPer}, {"ACC", catAcc}, {"MIC", catMic}, {"VID", catVid},
    {"PAN", catPan}, {"CAJ", catCaj}, {"LIB", catLib}, {"ELA", catEla}, {"COL", catCol}, {"SEI", catSeI},
    {"SEE", catSeE}, {"REC", catRec}, {"MOT", catMOt}, {"COO", catCoO}, {"COV", catCoV}, {"NOC", catNoC},
    {"DPO", catDpO}, {"DPV", catDpV}, {"OFO", catOfO}, {"OFV", catOfV}, {"TOT", K::kTotal},
};
// Three rules hold for the order: NOC stands at index catNoC, DPT and OFE at L::kDpt and L::kOfe
// because filasSinteticas uses those numbers as grid rows, and TOT comes last because ponValores
// takes the last row as the total.
constexpr TCategoria kLinea[] = {
    {"PRP", catPrP}, {"PRA", catPrA}, {"PER", catPer}, {"ACC", catAcc}, {"MIC", catMic},  {"VID", catVid},
    {"PAN", catPan}, {"CAJ", catCaj}, {"LIB", catLib}, {"ELA", catEla}, {"COL", catCol},  {"SEI", catSeI},
    {"SEE", catSeE}, {"REC", catRec}, {"MOT", catMOt}, {"COO", catCoO}, {"COV", catCoV},  {"NOC", catNoC},
    {"DPT", L::kDpt}, {"OFE", L::kOfe}, {"TOT", L::kTotal},
};
// Indexed by TValor, so the order must follow that enum. The last one, the amount per unit, is
// used by the lines' grid and not by the header's.
constexpr const char* kPrefijos[] = {"COSTE",  "BENEFI", "IMPORT", "DESCUE", "IMPORC",
                                     "BENEFC", "PTJBEN", "PTJDTO", "PTJBEC", "IMPOCU"};

// The breakdowns' families by value column.
constexpr K::TFamilia K::*kFamiliasCabecera[kValoresCabecera] = {
    &K::FCoste, &K::FBeneficio, &K::FImporte, &K::FDescuento, &K::FImporteC,
    &K::FBeneficioC, &K::FPtjBen, &K::FPtjDto, &K::FPtjBenC};
// The first nine follow the header's list column for column. filasSinteticas depends on that when
// it copies header values into the cells of a line record.
constexpr L::TFamilia L::*kFamiliasLinea[kValoresLinea] = {
    &L::FCoste, &L::FBeneficio, &L::FImporte, &L::FDescuento, &L::FImporteC,
    &L::FBeneficioC, &L::FPtjBen, &L::FPtjDto, &L::FPtjBenC, &L::FImporteCU};

// The labour texts by kind, and their fields.
constexpr const char* kManoH[] = {"MANOHELA", "MANOHCOL", "MANOHSEI", "MANOHSEE", "MANOHREC", "MANOHOTR"};
// Entry i is filled from entry i of FCadenaManoC, and likewise kManoH from FCadenaManoH, so
// reordering a list moves texts to the wrong labour kind. The header record has this list and not
// kManoH.
constexpr const char* kManoC[] = {"MANOCELA", "MANOCCOL", "MANOCSEI", "MANOCSEE", "MANOCREC", "MANOCOTR"};

// Pads the name to ten characters before the separator, as in "MANOQUE   ; Integer    "; a longer
// name would be kept whole and push the type to the right.
QString definicion(const QString& Nombre, const char* Tipo)
{
    return Nombre.leftJustified(10) + QStringLiteral("; ") + QLatin1String(Tipo);
}

// A cell's: its name right-aligned (" COSTE_PRP"). The amounts per unit
// and the percentages are quotients of up to 19 characters: 10.999.999,998
// after discount over -0,01 units is -1.099.999.999,800; a profit of
// 9.999.999,998 on a cost of 0,001 is 999.999.999.800,00 % and a loss of
// 999.999,999 on it -99.999.999.900,00 %. Cut at 15 they printed other
// figures.
QString definicionCelda(TValor Valor, const char* Clave)
{
    return QStringLiteral("%1; String ; 20").arg(Campo(Valor, Clave), 10);
}

// Percentages are formatted straight from the quotient, while the other columns are first rounded
// as amounts; TextoValor chooses by this.
bool esPorcentaje(TValor V)
{
    return V == cvPtjBen || V == cvPtjDto || V == cvPtjBenC;
}

// The cells of a dataset's grid, found once (by row, then value column).
template <std::size_t N>
std::vector<db::TField*> celdas(db::TDataSet& Ds, std::span<const TCategoria> Categorias)
{
    // Row f, column v lands at f * N + v, and the users of the vector index it the same way. In
    // the lines' grid N is 10, so the cost of ACC, row 3, is element 30.
    std::vector<db::TField*> r;
    r.reserve(Categorias.size() * N);
    for (const TCategoria& c : Categorias)
        for (std::size_t v = 0; v < N; ++v)
            r.push_back(Ds.FieldByName(Campo(TValor(v), c.Clave)));
    return r;
}

// The cells of a breakdown's rows; the cost, profit and profit percentages
// of the row not calculated only say whether there is one.
template <class D, std::size_t N>
void ponValores(const std::vector<db::TField*>& Celdas, const D& Desglose, std::span<const TCategoria> Categorias,
                typename D::TFamilia D::* const (&Familias)[N], bool Linea, bool NoCalculado)
{
    using DiarioPresupuestos_Impreso::PonTexto;
    // Two indexes are at work: f is the place in the grid, Fila the place in the breakdown's
    // family. Familias[v] picks the member array for the column, which lets one template serve
    // both breakdowns.
    for (std::size_t f = 0; f < Categorias.size(); ++f)
        for (std::size_t v = 0; v < N; ++v)
            PonTexto(Celdas[f * N + v],
                     TextoValor(TValor(v), (Desglose.*Familias[v])[std::size_t(Categorias[f].Fila)], Linea));
    // Being if constexpr on a template argument, the block is not instantiated for the header,
    // whose breakdown therefore needs no FImporteCU.
    if constexpr (N == kValoresLinea) {
        // The amounts per unit are the amounts after discount over the
        // units: each row of the column as its share of the total shown, so
        // that the rows add up to it.
        const std::size_t tot = Categorias.size() - 1;
        // Worked in thousandths because three decimals are shown: a row of 4,115 goes in as 4115.
        // The total row is left out, as it is the figure the others must reach.
        std::vector<long double> exactos;
        for (std::size_t f = 0; f < tot; ++f)
            exactos.push_back(static_cast<long double>(Desglose.FImporteCU[std::size_t(Categorias[f].Fila)]) * 1000);
        // The total is rounded to its printed figure before it is shared out. llround then removes
        // the binary error of the product, so 12,345 becomes 12345 even if the multiplication
        // falls just below it.
        const double total =
            DiarioPresupuestos_Edit_Calcular::CifraMostrada(Desglose.FImporteCU[std::size_t(Categorias[tot].Fila)], 3);
        // When no set of rows comes back, the cells keep the texts written by the loop above, each
        // row rounded on its own. The TOT cell keeps that first text in either case.
        if (const auto filas = DiarioPresupuestos_Edit_Calcular::FilasQueSuman(exactos, std::llround(total * 1000)))
            for (std::size_t f = 0; f < tot; ++f)
                PonTexto(Celdas[f * N + cvImporteCU], TextoValor(cvImporteCU, double((*filas)[f]) / 1000, true));
    }
    // Written after the grid so that these texts replace the figures. With nothing left
    // uncalculated the five cells are emptied, whatever the breakdown holds there; the row's other
    // columns keep their values.
    const QString desconocido = NoCalculado ? QStringLiteral("*Desconocido*") : QString();
    const QString des = NoCalculado ? QStringLiteral("*Des*") : QString();
    const std::size_t noc = std::size_t(catNoC) * N;
    for (TValor v : {cvCoste, cvBeneficio, cvBeneficioC})
        PonTexto(Celdas[noc + v], desconocido);
    for (TValor v : {cvPtjBen, cvPtjBenC})
        PonTexto(Celdas[noc + v], des);
}

} // namespace

std::span<const TCategoria> CategoriasCabecera()
{
    return kCabecera;
}

std::span<const TCategoria> CategoriasLinea()
{
    return kLinea;
}

// Definitions and lookups both take their names from here, so a changed prefix or key reaches both
// at once. Valor is used as an array index without a check.
QString Campo(TValor Valor, const char* Clave)
{
    return QLatin1String(kPrefijos[Valor]) + u'_' + QLatin1String(Clave);
}

QStringList DefinicionCabeceras()
{
    // The shared header record has the cost summary; this one has the grid.
    QStringList d = DiarioPresupuestos_Impreso_Interno::DefinicionCabeceras();
    // Matches by prefix because each entry is a whole definition, with the type after the name.
    d.removeIf([](const QString& s) { return s.startsWith(QLatin1String("PIETOTALES")); });
    for (const TCategoria& c : kCabecera) {
        // Glass and fabrication labour have their amount before their profit.
        const bool importePrimero = qstrcmp(c.Clave, "VID") == 0 || qstrcmp(c.Clave, "ELA") == 0;
        for (int v = 0; v < kValoresCabecera; ++v) {
            TValor valor = TValor(v);
            // For VID and ELA the fields come out as cost, amount, profit instead of cost, profit,
            // amount. Just the order of definition changes: celdas looks the fields up by name, so
            // the filling is not affected.
            if (importePrimero && (valor == cvBeneficio || valor == cvImporte))
                valor = valor == cvBeneficio ? cvImporte : cvBeneficio;
            d << definicionCelda(valor, c.Clave);
        }
    }
    d << definicion(QStringLiteral("MANOQUE"), "Integer    ");
    for (const char* m : kManoC)
        d << definicion(QLatin1String(m), "String ; 20");
    d << definicion(QStringLiteral("IMPORTEMAN"), "Boolean    ");
    return d;
}

QStringList DefinicionLineas()
{
    // Seven fields open the record, the grid adds 21 x 10 = 210 and sixteen more close it, 233 in
    // all. Keep the count in the header file in step when a field is added.
    QStringList d = {
        QStringLiteral("LINEA     ; Integer    "), QStringLiteral("VIENEDE   ; String ; 13"),
        QStringLiteral("VIENEDESTR; String ; 80"), QStringLiteral("TIPO      ; Integer    "),
        QStringLiteral("DESCRIPCIO; Memo       "), QStringLiteral("ESTRUCTURA; Blob       "),
        QStringLiteral("IMAGEN    ; Blob       "),
    };
    for (const TCategoria& c : kLinea)
        for (int v = 0; v < kValoresLinea; ++v)
            d << definicionCelda(TValor(v), c.Clave);
    d << definicion(QStringLiteral("DESCUENTO"), "String ; 30");
    for (const char* m : kManoH)
        d << definicion(QLatin1String(m), "String ; 20");
    for (const char* m : kManoC)
        d << definicion(QLatin1String(m), "String ; 20");
    d << definicion(QStringLiteral("DESCUENTOS"), "Memo       ")
      << definicion(QStringLiteral("IMPORTEMAN"), "Boolean    ")
      << definicion(QStringLiteral("NOCALCULAR"), "Boolean    ");
    return d;
}

QString TextoValor(TValor Valor, double X, bool Linea)
{
    // A percentage is worked out from the amounts and kept nowhere: rounded
    // once; a stored amount as its column keeps it, then shown.
    if (esPorcentaje(Valor))
        return General::Float_ToStrFixedBlank(-1, Linea ? 0 : 2, X);
    // ponValores rounds the per-unit total with the same function and the same three decimals,
    // which is why the printed TOT matches the sum of the rows above it.
    return General::Float_ToStrFixedBlank(-1, 3, DiarioPresupuestos_Edit_Calcular::CifraMostrada(X, 3));
}

QString DescripcionLinea(const TDescripcion& D)
{
    static const QString gris = QStringLiteral("<font color=gray>");
    static const QString negro = QStringLiteral("<font color=black>");
    QString t = gris + QStringLiteral("Linea: ") + negro + General::Int_ToStrZeros(D.Linea, 4);
    if (D.Tipo != dtlDespunte && D.Tipo != dtlOfertas) {
        if (D.Tipo == dtlNormal || D.Tipo == dtlMateriales)
            t += gris + QStringLiteral(",  medidas: ") + negro + General::Int_ToStrGroupedBlank(D.Ancho) + gris +
                 QStringLiteral(" x ") + negro + General::Int_ToStrGroupedBlank(D.Alto);
        t += gris + QStringLiteral(", unidades: ") + negro +
             DiarioPresupuestos_Impreso_OfertaCliente::TextoUnidades(D.Cantidad);
        if (General::Str_IsNotBlank(D.Referencia))
            t += gris + QStringLiteral(",  referencia: ") + negro + report::EscapaHtml(D.Referencia);
    }
    // Both free texts pass through EscapaHtml because the result is read as markup: a "<" typed in
    // a description would otherwise be taken for the start of a tag.
    return t + QStringLiteral("\r\n") + gris + QString::fromUtf8("Descripción: ") + negro +
           report::EscapaHtml(D.Descripcion);
}

bool Imprimir(const TParametros& P, const GlobalFastReport::TFR_Parametros& FR, TDatosDiario Diario)
{
    const bool sirve = DiarioPresupuestos_Impreso::Sirve("UsoInterno", Diario);
    // The form lives inside the callback, so it is freed when the callback returns or throws.
    // Options and document kind must be set before GeneraInforme, because filaLinea reads both
    // while the lines are generated.
    return DiarioPresupuestos_Impreso::Imprimir(P.Si && sirve, false, [&] {
        auto form = std::make_unique<TDiarioPresupuestos_Impreso_UsoInterno_Form>();
        Parametros_Copia(form->FParametros, P);
        form->PonParametrosFR(FR);
        form->PonDiario(Diario);
        return form->GeneraInforme();
    });
}

} // namespace talvex::DiarioPresupuestos_Impreso_UsoInterno

namespace talvex {

using namespace Datos;
using namespace DiarioPresupuestos_Impreso_UsoInterno;
using DiarioPresupuestos_Impreso::PonTexto;
using GeneralTable::TablaCampo_GetAsInteger;
using GeneralTable::TablaCampo_GetAsString;
namespace Interno = DiarioPresupuestos_Impreso_Interno;

TDiarioPresupuestos_Impreso_UsoInterno_Form::TDiarioPresupuestos_Impreso_UsoInterno_Form()
    : TInterno_Form(QStringLiteral("Presupuesto - Uso interno"), kConjunto)
{
}

// Defined here and not in the class because FDocumento is a unique_ptr to a type the header only
// declares; deleting it needs the full type, included above.
TDiarioPresupuestos_Impreso_UsoInterno_Form::~TDiarioPresupuestos_Impreso_UsoInterno_Form() = default;

QStringList TDiarioPresupuestos_Impreso_UsoInterno_Form::DefinicionCabecera() const
{
    return DiarioPresupuestos_Impreso_UsoInterno::DefinicionCabeceras();
}

QStringList TDiarioPresupuestos_Impreso_UsoInterno_Form::DefinicionLineas() const
{
    // The namespace must be written out: the member has the same name, and an unqualified call
    // would find the member and recurse without end.
    return DiarioPresupuestos_Impreso_UsoInterno::DefinicionLineas();
}

void TDiarioPresupuestos_Impreso_UsoInterno_Form::LlenaCabeceraPropia(const TDatos_DiarioCostesEImportesCabecera& Cab)
{
    // Fields are set without Append or Post, so the caller must already have the header record
    // open for writing.
    db::TClientDataSet& t = TmpCabeceras;
    Interno::LlenaImportesPie(t, Cab, FDiario);
    // The cells are looked up on the spot, as this runs for a single record; the lines keep theirs
    // in FCeldas. A single uncalculated line is enough to mark the document's NOC row.
    ponValores(celdas<kValoresCabecera>(t, kCabecera), Cab, kCabecera, kFamiliasCabecera, false,
               Cab.FHayLineasNoCalcular);
    t.FieldByName(QStringLiteral("MANOQUE"))->SetAsInteger(Cab.FManoQue);
    for (std::size_t i = 0; i < std::size(kManoC); ++i)
        PonTexto(t, QLatin1String(kManoC[i]), Cab.FCadenaManoC[i]);
    t.FieldByName(QStringLiteral("IMPORTEMAN"))->SetAsBoolean(Cab.FImporteManual);
}

void TDiarioPresupuestos_Impreso_UsoInterno_Form::GeneraLineas()
{
    const TDatos_DiarioCostesEImportesCabecera& cab = *Cabecera();
    // The header record, read once for the lines' breakdowns.
    FDocumento = std::make_unique<TDatos_DiarioCabecera>();
    // This has to come before escaneaDescuentos and the walk, since cargaLinea dereferences
    // FDocumento.
    FDocumento->Load(FTablaCab, FDiario, false, false);
    FDocumento->FDiario = FDiario;
    HayVariosVieneDe = false;
    HayDescuentoLineas = false;
    FUltimaLinea = 0;
    // "Z" stands for no line seen yet, so the first line is not taken for a change of source. The
    // flags and the last number are reset as well, in case the form generates more than once.
    FUltimoVieneDe = QStringLiteral("Z");
    escaneaDescuentos(cab);
    FCeldas = celdas<kValoresLinea>(TmpLineas, kLinea);
    TDatos_DiarioCostesEImportesLinea lin;
    RecorreLineas([&](const Interno::TLineaDocumento& l) {
        cargaLinea(lin);
        filaLinea(l, lin);
    });
    // Must follow the walk: the added rows continue its numbering and depend on whether several
    // sources were found.
    filasSinteticas(cab);
    // With one source the records stay in the order they were appended. With several they are
    // grouped by source, and the added rows, carrying "Z", form a group of their own.
    if (HayVariosVieneDe)
        TmpLineas.SetIndexFieldNames(QStringLiteral("VIENEDE;LINEA"));
}

void TDiarioPresupuestos_Impreso_UsoInterno_Form::escaneaDescuentos(const TDatos_DiarioCostesEImportesCabecera& Cab)
{
    // Unless the document takes its discounts from the lines, the flag stays false and the extra
    // pass over the table is saved.
    if (Cab.FPtjDtoQueC != dpdqcIndicadoEnLineas)
        return;
    TDatos_DiarioCostesEImportesLinea lin;
    RecorreLineas([&](const Interno::TLineaDocumento&) {
        // One discounted line settles the answer; the walk still goes on, but without loading
        // further breakdowns.
        if (HayDescuentoLineas)
            return;
        cargaLinea(lin);
        HayDescuentoLineas = !lin.FCadenaDescuentoMixta.isEmpty();
    });
}

void TDiarioPresupuestos_Impreso_UsoInterno_Form::cargaLinea(TDatos_DiarioCostesEImportesLinea& D) const
{
    // As the breakdown reads both tables, without reading the header again.
    TDatos_DiarioLinea l;
    // The last two arguments say whether this document keeps labour and discounts in its lines.
    // The line is read from wherever FTablaLin stands, so this is to be called from within
    // RecorreLineas.
    l.Load(FTablaLin, FDiario, false, false, FDocumento->FManoQue == dmodEnLineas,
           FDocumento->FPtjDtoQueC == dpdqcIndicadoEnLineas);
    D.Load(*FDocumento, l, false);
}

void TDiarioPresupuestos_Impreso_UsoInterno_Form::filaLinea(const Interno::TLineaDocumento& Li,
                                                           const TDatos_DiarioCostesEImportesLinea& D)
{
    db::TApolloTable* t = FTablaLin;
    const QString num = General::Str_Trim(TablaCampo_GetAsString(t, QStringLiteral("VIENEDENUM?"), QString()));
    const int ver = TablaCampo_GetAsInteger(t, QStringLiteral("VIENEDEVER?"), 0);
    const QString vieneDe = Global::Diario_NumeroYVersion(num, ver);
    // Delivery notes only: grouped as soon as two lines' sources differ (a
    // line from nowhere is a source of its own).
    if (FDiario == dd_Albaranes && FParametros.SepararPorVieneDe && vieneDe != FUltimoVieneDe &&
        FUltimoVieneDe != QLatin1String("Z"))
        HayVariosVieneDe = true;
    // Updated for the other document kinds too, because filasSinteticas gives its rows the last
    // source when there is one group. Comparing neighbours is enough: with sources A, A, B the
    // flag is set at the third line and stays set.
    FUltimoVieneDe = vieneDe;
    FUltimaLinea = Li.Linea;

    db::TClientDataSet& f = TmpLineas;
    f.Append();
    f.FieldByName(QStringLiteral("LINEA"))->SetAsInteger(Li.Linea);
    PonTexto(f, QStringLiteral("VIENEDE"), vieneDe);
    PonTexto(f, QStringLiteral("VIENEDESTR"), DiarioPresupuestos_Impreso::VieneDeTexto(FDiario, num, ver));
    f.FieldByName(QStringLiteral("TIPO"))->SetAsInteger(Li.Tipo);
    TDescripcion d;
    d.Linea = Li.Linea;
    d.Tipo = Li.Tipo;
    d.Ancho = TablaCampo_GetAsInteger(t, QStringLiteral("ANCHO"), 0);
    d.Alto = TablaCampo_GetAsInteger(t, QStringLiteral("ALTO"), 0);
    d.Cantidad = Li.Cantidad;
    d.Referencia = Li.Referencia;
    d.Descripcion = TablaCampo_GetAsString(t, QStringLiteral("DESCRIPCIO"), QString());
    PonTexto(f, QStringLiteral("DESCRIPCIO"), DescripcionLinea(d));
    db::TField* estructura = t->FieldByName(QStringLiteral("ESTRUCTURA"));
    // Copied for each kind of line, whether or not a picture is drawn below.
    GeneralTable::TablaCampo_CopiaBlob(estructura, f.FieldByName(QStringLiteral("ESTRUCTURA")));
    if (Li.Tipo == dtlNormal) {
        // A blob that cannot be read prints as an empty structure, without a
        // message; a drawing that fails ends the printout.
        TEstructura est;
        bool leida = false;
        // EMessageAbort alone is caught; another exception leaves the function and the walk with
        // it. The drawing stands outside the try, so its errors are not swallowed here.
        try {
            leida = DiarioPresupuestos_Impreso::LeeEstructura(estructura, est);
        } catch (const EMessageAbort&) {
            leida = false;
        }
        const auto& c = Datos_Configuracion::Configuracion;
        // The picture size comes from the configuration, or is 1200 by 600 when none is loaded. A
        // structure that was not read gives empty bytes, and IMAGEN is then not set.
        const QByteArray imagen =
            leida ? DiarioPresupuestos_Impreso::ImagenEstructura(
                        est, ImagenOpciones(c ? c->PrintBmp_UsoInterno_W : 1200, c ? c->PrintBmp_UsoInterno_H : 600))
                  : QByteArray();
        if (!imagen.isEmpty())
            f.FieldByName(QStringLiteral("IMAGEN"))->SetAsBytes(imagen);
    }
    // The cached fields write to the dataset's current record, so this must stay between Append
    // and Post.
    ponValores(FCeldas, D, kLinea, kFamiliasLinea, true, D.FNoCalcular);
    for (std::size_t i = 0; i < std::size(kManoH); ++i) {
        PonTexto(f, QLatin1String(kManoH[i]), D.FCadenaManoH[i]);
        PonTexto(f, QLatin1String(kManoC[i]), D.FCadenaManoC[i]);
    }
    PonTexto(f, QStringLiteral("DESCUENTOS"), D.FCadenaDescuentoMixta);
    f.FieldByName(QStringLiteral("IMPORTEMAN"))->SetAsBoolean(D.FImporteManual);
    f.FieldByName(QStringLiteral("NOCALCULAR"))->SetAsBoolean(D.FNoCalcular);
    f.Post();
}

void TDiarioPresupuestos_Impreso_UsoInterno_Form::filasSinteticas(const TDatos_DiarioCostesEImportesCabecera& Cab)
{
    using namespace DiarioPresupuestos_Impreso_OfertaCliente;
    const struct {
        TDatosTipoLinea Tipo;
        Documento::TCategoria Cat;
        int Fila;   // of the lines' grid
        const char16_t* Texto;
    } filas[] = {{dtlDespunte, Documento::catDpV, L::kDpt, kTextoDespunte},
                 {dtlOfertas, Documento::catOfV, L::kOfe, kTextoOfertas}};
    db::TClientDataSet& f = TmpLineas;
    for (const auto& s : filas) {
        // A document without visible trim or offers gets no row for it, and the number is not used
        // up either.
        if (Cab.FImporte[size_t(s.Cat)] == 0)
            continue;
        // The new number is stored back, so an offers row is numbered after the trim row when both
        // are present.
        FUltimaLinea = LineaSiguiente(FUltimaLinea);
        f.Append();
        f.FieldByName(QStringLiteral("LINEA"))->SetAsInteger(FUltimaLinea);
        PonTexto(f, QStringLiteral("VIENEDE"), HayVariosVieneDe ? QStringLiteral("Z") : FUltimoVieneDe);
        f.FieldByName(QStringLiteral("TIPO"))->SetAsInteger(s.Tipo);
        TDescripcion d;
        d.Linea = FUltimaLinea;
        d.Tipo = s.Tipo;
        d.Descripcion = QString::fromUtf16(s.Texto);
        PonTexto(f, QStringLiteral("DESCRIPCIO"), DescripcionLinea(d));
        // The row's own category and its total, from the header's visible
        // trim or offers; the amount per unit is the amount after discount.
        for (const int fila : {s.Fila, int(L::kTotal)}) {
            // The row number is used as a grid position, ten cells per row. Nine columns are
            // copied from the header's families and the tenth is set apart, since the header has
            // no per-unit column; the cells of the other categories are not written.
            db::TField* const* celda = &FCeldas[size_t(fila) * kValoresLinea];
            for (int v = 0; v < kValoresCabecera; ++v)
                PonTexto(celda[v], TextoValor(TValor(v), (Cab.*kFamiliasCabecera[v])[size_t(s.Cat)], true));
            PonTexto(celda[cvImporteCU], TextoValor(cvImporteCU, Cab.FImporteC[size_t(s.Cat)], true));
        }
        f.Post();
    }
}

void TDiarioPresupuestos_Impreso_UsoInterno_Form::PonVariablesPropias()
{
    // The values are those left by GeneraLineas, so the variables must be set after the lines are
    // generated.
    report::TVariables& v = Report.Variables();
    v.Set(QStringLiteral("HayVariosVieneDe"), HayVariosVieneDe);
    v.Set(QStringLiteral("HayDescuentoLineas"), HayDescuentoLineas);
}

DiarioPresupuestos_Impreso_Interno_Pagina::TPagina TDiarioPresupuestos_Impreso_UsoInterno_Form::PaginaCabecera() const
{
    return DiarioPresupuestos_Impreso_UsoInterno_Pagina::PaginaCabecera();
}

void TDiarioPresupuestos_Impreso_UsoInterno_Form::DisenyaLineas(report::TBand& Separador)
{
    DiarioPresupuestos_Impreso_UsoInterno_Pagina::DisenyaLineas(Report, Separador, TmpCabeceras, TmpLineas);
}

// The closing block receives the header dataset alone, so a figure it prints has to be defined in
// DefinicionCabeceras and filled with the header record.
void TDiarioPresupuestos_Impreso_UsoInterno_Form::DisenyaPie()
{
    DiarioPresupuestos_Impreso_UsoInterno_Pagina::DisenyaPie(Report, TmpCabeceras);
}

} // namespace talvex
