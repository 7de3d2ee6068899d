/*
 * Prints a document's materials with their costs, grouped by kind, and offers the dialog for its
 * options. GeneraLineas turns the material list into rows of TmpLineas and sorts them;
 * DisenyaLineas lays out the bands and hangs hooks on them that run later, while the report
 * prints. Those hooks share one TEstado, which decides the repeated texts to hide and adds up the
 * group's cost. Both depend on the sort order, since each row is compared with the one printed
 * just before it.
 */
#include "printouts/internal/DiarioPresupuestos_Impreso_CostesElemento.h"

#include "printouts/internal/DiarioPresupuestos_Impreso_Interno_Opciones.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_Interno_Pagina.h"

#include "documents/Documento_Categorias.h"
#include "foundation/general/General_NumberText.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "report/Report.h"
#include "store/Global_Lookups.h"

#include <memory>

namespace talvex::DiarioPresupuestos_Impreso_CostesElemento {

using namespace Datos;

// Works on a copy of the options and writes them back after AbreOpciones has returned true, so a
// cancelled dialog leaves P as it was. DesglosarOfertas is given a value before the call, which
// the dereference at the end relies on.
bool Opciones(TParametros& P, TDatosDiario Diario)
{
    DiarioPresupuestos_Impreso_Interno::TOpcionesElementos o;
    o.QueElementos = P.QueElementos;
    o.DesglosarOfertas = P.DesglosarOfertas;
    if (!DiarioPresupuestos_Impreso_Interno::AbreOpciones(
            P.Si && DiarioPresupuestos_Impreso::Sirve("CostesElemento", Diario), 13,
            QStringLiteral("DiarioPresupuestos_Impreso_CostesElemento"),
            QString::fromUtf8("Opciones de impresión (costes por elemento)"), o))
        return false;
    P.QueElementos = o.QueElementos;
    P.DesglosarOfertas = *o.DesglosarOfertas;
    return true;
}

// The key "CostesElemento" is the one Opciones passes to Sirve; the two must stay the same for
// dialog and printout to agree on the journals.
bool Imprimir(const TParametros& P, const GlobalFastReport::TFR_Parametros& FR, TDatosDiario Diario)
{
    using DiarioPresupuestos_Impreso_Interno::ImprimirInterno;
    return ImprimirInterno<TDiarioPresupuestos_Impreso_CostesElemento_Form>("CostesElemento", P, FR, Diario);
}

} // namespace talvex::DiarioPresupuestos_Impreso_CostesElemento

namespace talvex {

using namespace Datos;
using namespace report;
using namespace DiarioPresupuestos_Impreso_Materiales;
namespace Interno = DiarioPresupuestos_Impreso_Interno;
namespace Pagina = DiarioPresupuestos_Impreso_Interno_Pagina;
using DiarioPresupuestos_Impreso::VariableBool;

namespace {

constexpr int kConjunto = Interno::kConjuntoCostesElemento;
constexpr double kAltoFila = 18;

// The line column holds a line's number with a reference of 20 characters.
const Pagina::TColumna kLinea{"LINEAYREFE", 51, 0, 120};
// Each column starts where the previous one ends: 0 + 120 = 120, 120 + 80 = 200, and so on up to
// 602, from where the cost takes the rest of the page width. Widening one means moving those to
// its right.
const Pagina::TColumna kCodigo{"CODIGO", 52, 120, 80};
const Pagina::TColumna kAcabado{"ACABADO", 53, 200, 40};
const Pagina::TColumna kNombre{"NOMBRE", 54, 240, 202};
const Pagina::TColumna kCantidad{"CANTIDAD", 55, 442, 60, haRight};
const Pagina::TColumna kLargo{"LARGO", 56, 502, 50, haRight};
const Pagina::TColumna kAlto{"ALTO", 57, 552, 50, haRight};
const Pagina::TColumna kCoste{"COSTET", 58, 602, Pagina::kAncho - 602, haRight};
const Pagina::TColumna kColumnas[] = {kLinea, kCodigo, kAcabado, kNombre, kCantidad, kLargo, kAlto, kCoste};

// What the line band remembers from one row to the next, and the group's
// cost; back to the start at each group and each pass.
struct TEstado {
    double TotCoste = 0;
    // No line yet: -1 differs from the number of a real line, so the first row of a group shows
    // its line, article and finish.
    int UltLinea = -1;
    QString UltCodigo, UltAcabado;
    void Reinicia() { *this = TEstado{}; }
};

} // namespace

TDiarioPresupuestos_Impreso_CostesElemento_Form::TDiarioPresupuestos_Impreso_CostesElemento_Form()
    : TInterno_Form(QStringLiteral("Costes por elemento"), kConjunto)
{
    DiarioPresupuestos_Impreso_CostesElemento::Parametros_Init(FParametros, dd_Presupuestos);
}

TDiarioPresupuestos_Impreso_CostesElemento_Form::~TDiarioPresupuestos_Impreso_CostesElemento_Form() = default;

// Amounts and measures are texts, stored as they will print. The cost is there twice: COSTE as a
// number for the group's total and COSTET as the text of the cell. The fields starting with BAR
// belong to the extra row printed under a glass.
QStringList TDiarioPresupuestos_Impreso_CostesElemento_Form::DefinicionLineas() const
{
    return {
        QStringLiteral("LINEA     ; Integer    "), QStringLiteral("LINEAYREFE; String ; 30"),
        QStringLiteral("CASO      ; String ;  1"), QStringLiteral("TIPOART   ; String ;  3"),
        QStringLiteral("CODIGO    ; String ; 13"), QStringLiteral("NOMBRE    ; String ; 40"),
        QStringLiteral("ACABADO   ; String ;  5"), QStringLiteral("CANTIDAD  ; String ; 15"),
        QStringLiteral("LARGO     ; String ;  6"), QStringLiteral("ALTO      ; String ;  6"),
        QStringLiteral("PACK      ; String ; 20"), QStringLiteral("COSTE     ; Float      "),
        QStringLiteral("COSTET    ; String ; 15"), QStringLiteral("BARCODIGO ; String ; 13"),
        QStringLiteral("BARNOMBRE ; String ; 40"), QStringLiteral("BARACABADO; String ;  5"),
        QStringLiteral("BARHOR    ; String ;  8"), QStringLiteral("BARVER    ; String ;  8"),
    };
}

void TDiarioPresupuestos_Impreso_CostesElemento_Form::GeneraLineas()
{
    const Global::TCacheConsultas cache;
    TOpciones o;
    o.QueElementos = FParametros.QueElementos;
    o.DesglosarOfertas = FParametros.DesglosarOfertas;
    o.Costes = true;
    FLista = MaterialesDelDocumento(*this, o, HayDesgloseOfe);

    for (const TMaterial& m : FLista) {
        TmpLineas.Append();
        PonFila(TmpLineas, m);
        // The cost as shown, so that a group's total is the sum of its rows as printed.
        const double coste = DiarioPresupuestos_Edit_Calcular::ImporteMostrado(m.Coste);
        // COSTE and COSTET come from the same rounded value; taking either from m.Coste directly
        // could make the total differ from the printed rows.
        TmpLineas.FieldByName(QStringLiteral("COSTE"))->SetAsFloat(coste);
        DiarioPresupuestos_Impreso::PonTexto(TmpLineas, QStringLiteral("COSTET"), General::Float_ToStrFixed(-1, 2, coste));
        TmpLineas.Post();
    }
    // The document line right after the group; the measures sort as texts.
    TmpLineas.SetIndexFieldNames(
        QStringLiteral("CASO;LINEA;TIPOART;CODIGO;ACABADO;LARGO;ALTO;BARCODIGO;BARACABADO;BARHOR;BARVER"));
}

void TDiarioPresupuestos_Impreso_CostesElemento_Form::PonVariablesPropias()
{
    // Uses the flag that GeneraLineas passed to MaterialesDelDocumento, so the rows have to be
    // generated before this runs.
    Report.Variables().Set(QStringLiteral("HayDesgloseOfe"), HayDesgloseOfe);
    Report.AddFunction(QStringLiteral("TextoGrupoDe"), &Interno::FuncionTextoGrupoDe);
}

void TDiarioPresupuestos_Impreso_CostesElemento_Form::DisenyaLineas(TBand& Columnas)
{
    TReport& r = Report;
    const DiarioPresupuestos_Impreso::TColores color(r);
    Pagina::DisenyaColumnas(Columnas, kConjunto, kColumnas);
    // The hooks below run after this method has returned, so the state is held by a shared pointer
    // that each of them copies. The memos they capture by reference belong to the report's bands,
    // not to this scope.
    auto estado = std::make_shared<TEstado>();
    r.SetOnStartReport([estado](TEngine&) { estado->Reinicia(); });
    db::TDataSet* ds = &TmpLineas;
    auto campo = [ds](const char* nombre) { return ds->FieldByName(QLatin1String(nombre)); };

    TDataBand& lineas = r.Master(TmpLineas, QStringLiteral("BandaLineas")).SetHeight(kAltoFila);

    // The group of a kind, with the notices of the pack offers and its cost
    // total.
    TGroupBand& grupo = Pagina::DisenyaGrupoCaso(lineas, kConjunto, {}, [estado](TEngine& e) {
        // A heading repeated on a new page must not clear the state. With rows of 10 and 20 on one
        // page and 5 on the next, a reset there would print a group total of 5 instead of 35, and
        // show the line's texts a second time.
        if (!e.Reprinting())
            estado->Reinicia();
    });
    TBand& pieGrupo = grupo.Footer(QStringLiteral("BandaGrupoPie")).SetHeight(22);
    TMemo& total = pieGrupo.Memo(QStringLiteral("TotalGrupo"), 0, 0, Pagina::kAncho, 20);
    total.SetFont(QStringLiteral("Arial"), 9, true)
        .SetTextColor(color("TextoGrupo"))
        .SetFill(color("FondoGrupo"))
        .SetFrame(fsAll, color("Lineas"))
        .SetHAlign(haRight)
        .SetWordWrap(false)
        .SetGaps(6, 3);
    // The text is put together at print time, when the group's rows have been added. The caption
    // stays a report expression in brackets for the report to resolve, while the amount goes in
    // already formatted.
    pieGrupo.SetOnBeforePrint([&total, estado](TEngine&) {
        total.SetText(QStringLiteral(" [Texto(16,64,0)] = ") + General::Float_ToStrFixed(-1, 2, estado->TotCoste));
    });

    // The row.
    Pagina::MarcoFila(lineas, QStringLiteral("LinRec"), kAltoFila);
    TMemo& linea = Pagina::Celda(lineas, kLinea, QStringLiteral("[LINEAYREFE]"), 0, kAltoFila);
    TMemo& codigo = Pagina::Celda(lineas, kCodigo, QStringLiteral("[CODIGO]"), 0, kAltoFila);
    TMemo& acabado = Pagina::Celda(lineas, kAcabado, QStringLiteral("[ACABADO]"), 0, kAltoFila);
    TMemo& nombre = Pagina::Celda(lineas, kNombre, QStringLiteral("[NOMBRE]"), 0, kAltoFila);
    Pagina::Celda(lineas, kCantidad, QStringLiteral("[CANTIDAD]"), 0, kAltoFila);
    TMemo& largo = Pagina::Celda(lineas, kLargo, QStringLiteral("[LARGO]"), 0, kAltoFila);
    TMemo& alto = Pagina::Celda(lineas, kAlto, QStringLiteral("[ALTO]"), 0, kAltoFila);
    // The pack text is given the length and height columns, so it shares their room. The row's
    // hook decides by the article's kind which of the three cells show.
    TMemo& pack = Pagina::CeldaPack(lineas, kLargo, kAlto, kAltoFila);
    Pagina::Celda(lineas, kCoste, QStringLiteral("[COSTET]"), 0, kAltoFila);

    // The glazing bars of a glass, under it.
    TBand& barras = *Pagina::DisenyaFilaBarras(lineas, QStringLiteral("BandaLineasChild"), kCodigo, kAcabado, kNombre,
                                               kLargo, kAlto, kAltoFila)
                         .Banda;
    Pagina::DisenyaPieLineas(lineas);

    lineas.SetOnBeforePrint(
        [&barras, &linea, &codigo, &acabado, &nombre, &largo, &alto, &pack, campo, estado](TEngine&) {
            const QString tipo = campo("TIPOART")->AsString();
            // Set for each row, also to false, because the band keeps its last visibility:
            // otherwise the bars of one glass would leave an extra row under the next material.
            barras.SetVisible(tipo == QLatin1String("VID") && !campo("BARCODIGO")->AsString().isEmpty());
            // The line's text once per line, the article's once per line
            // and article, the finish once per line, article and finish.
            const int numero = campo("LINEA")->AsInteger();
            const QString cod = campo("CODIGO")->AsString(), acab = campo("ACABADO")->AsString();
            const bool otraLinea = numero != estado->UltLinea;
            // A change of line counts as a change of article, and that as a change of finish. For
            // the rows (1, A, X), (1, A, Y), (2, A, Y) the first shows everything, the second just
            // its finish Y, and the third everything again although article and finish are the
            // same.
            const bool otroCodigo = otraLinea || cod != estado->UltCodigo;
            linea.SetVisible(otraLinea);
            codigo.SetVisible(otroCodigo);
            nombre.SetVisible(otroCodigo);
            acabado.SetVisible(otroCodigo || acab != estado->UltAcabado);
            largo.SetVisible(Interno::MuestraLargo(tipo));
            alto.SetVisible(Interno::MuestraAlto(tipo));
            pack.SetVisible(Interno::MuestraPack(tipo));
            // Stored after the comparisons above; any earlier and each row would be compared with
            // itself and its texts hidden.
            estado->UltLinea = numero;
            estado->UltCodigo = cod;
            estado->UltAcabado = acab;
            // Added for each row whatever cells are hidden, since hiding concerns repeated texts
            // and not amounts.
            estado->TotCoste += campo("COSTE")->AsFloat();
        });
}

} // namespace talvex
