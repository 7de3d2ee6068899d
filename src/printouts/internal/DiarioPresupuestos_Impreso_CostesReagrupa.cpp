/*
 * Adds up a document's net costs by regrouping code, for each line and for the whole document, and
 * prints them in one group per line. GeneraLineas feeds the amounts of the pack offers and of each
 * line's materials to a TLista, whose Suma files them and whose Filas rounds them at the end. The
 * resulting rows go to TmpLineas, sorted so that offers and document totals follow the lines.
 * DisenyaLineas then groups them by LINEA, with a running total shared by the band hooks.
 */
#include "printouts/internal/DiarioPresupuestos_Impreso_CostesReagrupa.h"

#include "printouts/internal/DiarioPresupuestos_Impreso_Interno_Opciones.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_Interno_Pagina.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_Materiales.h"

#include "documents/Documento_Categorias.h"
#include "documents/Documento_Materiales.h"
#include "documents/Documento_Ofertas.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Exceptions.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "report/Report.h"
#include "store/Global_Lookups.h"
#include "structure/Estructura.h"

#include <map>
#include <memory>

namespace talvex::DiarioPresupuestos_Impreso_CostesReagrupa {

using namespace Datos;

// P changes after AbreOpciones has returned true, and keeps its values otherwise. SoloTotales is
// filled in before the call because it is dereferenced afterwards.
bool Opciones(TParametros& P, TDatosDiario Diario)
{
    DiarioPresupuestos_Impreso_Interno::TOpcionesElementos o;
    o.QueElementos = P.QueElementos;
    o.SoloTotales = P.SoloTotales;
    if (!DiarioPresupuestos_Impreso_Interno::AbreOpciones(
            P.Si && DiarioPresupuestos_Impreso::Sirve("CostesReagrupa", Diario), 12,
            QStringLiteral("DiarioPresupuestos_Impreso_CostesReagrupa"),
            QString::fromUtf8("Opciones de impresión (costes por reagrupamiento)"), o))
        return false;
    P.QueElementos = o.QueElementos;
    P.SoloTotales = *o.SoloTotales;
    return true;
}

bool Imprimir(const TParametros& P, const GlobalFastReport::TFR_Parametros& FR, TDatosDiario Diario)
{
    using DiarioPresupuestos_Impreso_Interno::ImprimirInterno;
    return ImprimirInterno<TDiarioPresupuestos_Impreso_CostesReagrupa_Form>("CostesReagrupa", P, FR, Diario);
}

namespace {

// Finds the row by line and regrouping code and adds to it, or appends a new one. The reference is
// not compared: the first one given for a row stays. Amounts of 10 and 5 for line "0001" and code
// "A" end as a single row of 15.
void acumula(std::vector<TItem>& Items, const QString& Linea, const QString& Referencia, const QString& Reagrupa,
             double Importe)
{
    for (TItem& i : Items)
        if (i.Linea == Linea && i.Reagrupa == Reagrupa) {
            i.Importe += Importe;
            return;
        }
    Items.push_back({Linea, Referencia, Reagrupa, Importe});
}

} // namespace

void TLista::Acumula(const QString& Linea, const QString& Referencia, const QString& Reagrupa, double Importe)
{
    acumula(FItems, Linea, Referencia, Reagrupa, Importe);
}

// Files an amount under its own line, unless just the totals are wanted, and under the document's
// row. FGrupos gets it by line in both cases, because Filas needs the separate line amounts to
// work out the document's totals; so these come out the same with or without SoloTotales.
void TLista::Suma(const QString& Linea, const QString& Referencia, double Importe, const QString& Reagrupa)
{
    if (!FSoloTotales)
        Acumula(Linea, Referencia, Reagrupa, Importe);
    Acumula(QLatin1String(kLineaTotales), QString(), Reagrupa, Importe);
    acumula(FGrupos, Linea, Referencia, Reagrupa, Importe);
}

// Rounds through Mostrado, leaving the stored amounts untouched. The document's rows are not their
// own sum rounded but the sum of the rounded line amounts. If Mostrado rounds to cents, two lines
// of 1.004 with the same code count 100 cents each and give 2.00, as the printed rows do, where
// rounding 2.008 would give 2.01.
std::vector<TItem> TLista::Filas(const std::function<double(double)>& Mostrado) const
{
    // In cents, so the sum is exact.
    std::map<QString, qint64> documento;
    for (const TItem& g : FGrupos)
        documento[g.Reagrupa] += std::llround(Mostrado(g.Importe) * 100);
    std::vector<TItem> r = FItems;
    // The document's row takes just its code from FItems; the amount accumulated there is
    // replaced. Suma adds each code to FGrupos too, so the lookup finds it.
    for (TItem& i : r)
        i.Importe = i.Linea == QLatin1String(kLineaTotales) ? double(documento[i.Reagrupa]) / 100.0
                                                            : Mostrado(i.Importe);
    return r;
}

// The two special keys are tested first, as they stand for no document line. Otherwise line "0003"
// with reference " V1 " gives "Linea 0003: V1", and with a blank reference just "Linea 0003",
// without the colon.
QString TextoGrupoDe(TDatosDiario Diario, const QString& Linea, const QString& Referencia)
{
    if (Linea == QLatin1String(kLineaTotales))
        return DiarioPresupuestos_Impreso::NombreDiario(Diario);
    if (Linea == QLatin1String(kLineaOfertas))
        return QStringLiteral("Ofertas de accesorios en cajas");
    QString t = QStringLiteral("Linea ") + Linea;
    if (!Referencia.trimmed().isEmpty())
        t += QStringLiteral(": ") + Referencia.trimmed();
    return t;
}

} // namespace talvex::DiarioPresupuestos_Impreso_CostesReagrupa

namespace talvex {

using namespace Datos;
using namespace report;
using namespace DiarioPresupuestos_Impreso_CostesReagrupa;
namespace Interno = DiarioPresupuestos_Impreso_Interno;
namespace Materiales = DiarioPresupuestos_Impreso_Materiales;
namespace Pagina = DiarioPresupuestos_Impreso_Interno_Pagina;
using Materiales::CosteNeto;

namespace {

constexpr int kConjunto = Interno::kConjuntoCostesReagrupa;
constexpr double kAltoFila = 18;

// The columns adjoin: 0 + 60 = 60, 60 + 500 = 560, and the amount takes what is left of the page.
// The group's foot reuses the last two positions, so it follows a change made here.
const Pagina::TColumna kReagrupa{"REAGRUPA", 51, 0, 60};
const Pagina::TColumna kNombre{"REAGRUPAT", 52, 60, 500};
const Pagina::TColumna kImporte{"IMPORTET", 53, 560, Pagina::kAncho - 560, haRight};
const Pagina::TColumna kColumnas[] = {kReagrupa, kNombre, kImporte};

} // namespace

TDiarioPresupuestos_Impreso_CostesReagrupa_Form::TDiarioPresupuestos_Impreso_CostesReagrupa_Form()
    : TInterno_Form(QStringLiteral("Costes por reagrupamiento"), kConjunto)
{
    DiarioPresupuestos_Impreso_CostesReagrupa::Parametros_Init(FParametros, dd_Presupuestos);
}

TDiarioPresupuestos_Impreso_CostesReagrupa_Form::~TDiarioPresupuestos_Impreso_CostesReagrupa_Form() = default;

// LINEA is a text because it also holds the keys of the offers and of the document's totals.
// IMPORTE is the number the group's total adds up, IMPORTET the same amount as printed.
QStringList TDiarioPresupuestos_Impreso_CostesReagrupa_Form::DefinicionLineas() const
{
    return {
        QStringLiteral("LINEA     ; String ;  4"), QStringLiteral("REFERENCIA; String ; 20"),
        QStringLiteral("REAGRUPA  ; String ;  4"), QStringLiteral("REAGRUPAT ; String ; 80"),
        QStringLiteral("IMPORTE   ; Float      "), QStringLiteral("IMPORTET  ; String ; 15"),
    };
}

// Collects everything unrounded in lista first and writes the table afterwards, since the
// document's rows can be worked out only when the last line has been added. An element the options
// leave out adds nothing, neither to its line nor to the totals.
void TDiarioPresupuestos_Impreso_CostesReagrupa_Form::GeneraLineas()
{
    const TDatosEstructura_QueElementos& que = FParametros.QueElementos;
    TLista lista(FParametros.SoloTotales);
    // Trims the code so that "A" and "A " fall into the same row; acumula compares the texts
    // exactly.
    auto suma = [&lista](const QString& l, const QString& r, double importe, const QString& reagrupa) {
        lista.Suma(l, r, importe, General::Str_Trim(reagrupa));
    };

    // The packs cost less than the same units bought one by one.
    if (que.Contains(deqe_Accesorios)) {
        TDatos_Ofertas ofertas;
        Materiales::CargaOfertas(FTablaCab, ofertas);
        for (int n = 0; n < ofertas.Items_Count(); ++n) {
            const TDatos_Ofertas_Item& o = *ofertas.Items_Get(n);
            // The difference between the packs and the same units at their single price, negative
            // when the packs are cheaper. For 2 packs at 8 holding 10 units of 1 each: 2 * 8 - 2 *
            // 10 * 1 = -4. The lines below count accessories by the unit, and this row corrects
            // that for the document.
            suma(QLatin1String(kLineaOfertas), QString(),
                 o.PackUnidades * o.PackCosteUd - double(o.PackUnidades) * o.ComponenteUnidades * o.ComponenteCosteUd,
                 o.PackReagrupamiento);
        }
    }

    Materiales::TFuentesLinea fuentes;
    RecorreLineas([&](const Interno::TLineaDocumento& l) {
        if (l.NoCalcular)
            return;
        // Must come before HayEstructura, Estructura and Extras, which are asked about the line
        // read here; fuentes itself is reused from one line to the next.
        fuentes.Lee(FTablaLin, l.Tipo);
        // Padded with zeros because LINEA sorts as a text: "0012" comes before "0100", while "12"
        // would come after "100".
        const QString L = General::Int_ToStrZeros(l.Linea, 4);
        const QString& R = l.Referencia;
        const double Q = l.Cantidad;
        if (fuentes.HayEstructura()) {
            const TEstructura& e = fuentes.Estructura();
            // The cost counts per 1000 of Medida. A net cost of 4 with a Medida of 1500, 2 pieces
            // and a line quantity of 3 gives 4 * 1500 / 1000 * 2 * 3 = 36.
            if (que.Contains(deqe_Perfiles))
                for (const TEstructuraDesPerfil& p : e.DesPerfiles().Lista())
                    suma(L, R,
                         CosteNeto(p.Presup_ProvCoste, p.Presup_ProvDto1, p.Presup_ProvDto2) * p.Medida / 1000 *
                             p.Cantidad * Q,
                         p.Presup_Reagrupa);
            if (que.Contains(deqe_Accesorios))
                for (const TEstructuraDesAccesorio& a : e.DesAccesorios().Lista())
                    suma(L, R, CosteNeto(a.Presup_ProvCoste, a.Presup_ProvDto1, a.Presup_ProvDto2) * a.Unidades * Q,
                         a.Presup_Reagrupa);
            // Glass and panels share one list, so the option is checked for each piece by its
            // type; a piece of another type is left out. The cost is multiplied by the count
            // alone, with no measure.
            for (const TEstructuraDesPanel& p : e.DesPaneles().Lista())
                if ((p.DesPanelTipo == dedp_Vidrio && que.Contains(deqe_Vidrios)) ||
                    (p.DesPanelTipo == dedp_Panel && que.Contains(deqe_Paneles)))
                    suma(L, R, CosteNeto(p.Presup_ProvCoste, p.Presup_ProvDto1, p.Presup_ProvDto2) * p.Cantidad * Q,
                         p.Presup_Reagrupa);
            // Presup_M2 is a further factor here: a net cost of 20, 2 drawers, 0.5 and a line
            // quantity of 1 give 20.
            if (que.Contains(deqe_Cajones))
                for (const TEstructuraDesCajon& c : e.DesCajones().Lista())
                    suma(L, R,
                         CosteNeto(c.Presup_ProvCoste, c.Presup_ProvDto1, c.Presup_ProvDto2) * c.Cantidad *
                             c.Presup_M2 * Q,
                         c.Presup_Reagrupa);
        }
        // Outside the block above on purpose of the result: a line without a structure still adds
        // its extra materials.
        const TDatos_MaterialesExtra& extras = fuentes.Extras();
        for (int n = 0; n < extras.Items_Count(); ++n) {
            const TDatos_MaterialesExtra_Item& i = *extras.Items_Get(n);
            TDatosEstructura_QueElemento elemento;
            // The order of the two tests matters: elemento has no value until ElementoDeExtra has
            // returned true.
            if (Materiales::ElementoDeExtra(i.MaterialExtraTipo, elemento) && que.Contains(elemento))
                suma(L, R, CosteNeto(i.CalcCoste, i.CalcDto1, i.CalcDto2) * i.Unidades * i.CalcMedida * Q,
                     i.CalcReagrupa);
        }
    });
    // The amounts as shown, so that a group's total is the sum of its rows
    // as printed, and the document's rows the sums of the groups' as printed.
    FLista = lista.Filas([](double Importe) { return DiarioPresupuestos_Edit_Calcular::ImporteMostrado(Importe); });

    for (const TItem& i : FLista) {
        TmpLineas.Append();
        DiarioPresupuestos_Impreso::PonTexto(TmpLineas, QStringLiteral("LINEA"), i.Linea);
        DiarioPresupuestos_Impreso::PonTexto(TmpLineas, QStringLiteral("REFERENCIA"), i.Referencia);
        DiarioPresupuestos_Impreso::PonTexto(TmpLineas, QStringLiteral("REAGRUPA"), i.Reagrupa);
        // Declared inside the loop, so it starts empty for each row and cannot carry over the name
        // of the previous code.
        QString nombre;
        Global::Reagrupa_Nombre(i.Reagrupa, nombre);
        DiarioPresupuestos_Impreso::PonTexto(TmpLineas, QStringLiteral("REAGRUPAT"), nombre);
        const double importe = i.Importe;
        TmpLineas.FieldByName(QStringLiteral("IMPORTE"))->SetAsFloat(importe);
        DiarioPresupuestos_Impreso::PonTexto(TmpLineas, QStringLiteral("IMPORTET"),
                                             General::Float_ToStrFixed(-1, 2, importe));
        TmpLineas.Post();
    }
    // The lines in order, then "YYYY", then "ZZZZ".
    TmpLineas.SetIndexFieldNames(QStringLiteral("LINEA;REAGRUPA"));
}

void TDiarioPresupuestos_Impreso_CostesReagrupa_Form::PonVariablesPropias()
{
    // Copied so that the registered function holds the journal itself and not a pointer to this
    // form.
    const TDatosDiario diario = FDiario;
    Report.AddFunction(QStringLiteral("TextoGrupoDe"), [diario](const QVariantList& Args) -> QVariant {
        // The heading's expression passes LINEA and REFERENCIA; the check comes before Args is
        // indexed, so a call with another number of values stops with a message.
        if (Args.size() != 2)
            throw EMessageAbort(QStringLiteral("Error en el informe: TextoGrupoDe pide dos valores."));
        return TextoGrupoDe(diario, Args[0].toString(), Args[1].toString());
    });
}

void TDiarioPresupuestos_Impreso_CostesReagrupa_Form::DisenyaLineas(TBand& Columnas)
{
    TReport& r = Report;
    const DiarioPresupuestos_Impreso::TColores color(r);
    Pagina::DisenyaColumnas(Columnas, kConjunto, kColumnas);
    // Shared by the hooks below, which run after this method has returned and so cannot use a
    // plain local variable.
    auto total = std::make_shared<double>(0);
    r.SetOnStartReport([total](TEngine&) { *total = 0; });

    TDataBand& lineas = r.Master(TmpLineas, QStringLiteral("BandaLineas")).SetHeight(kAltoFila);
    // A new group starts when LINEA changes from one row to the next, which is why GeneraLineas
    // puts that field first in the index.
    TGroupBand& grupo = lineas.Group(QStringLiteral("LINEA"), QStringLiteral("BandaGrupo")).SetHeight(26);
    grupo.Memo(QStringLiteral("Grupo"), 0, 6, Pagina::kAncho, 20, QStringLiteral("[TextoGrupoDe(LINEA,REFERENCIA)]"))
        .SetFont(QStringLiteral("Arial"), 9, true)
        .SetTextColor(color("TextoGrupo"))
        .SetFill(color("FondoGrupo"))
        .SetFrame(fsAll, color("Lineas"))
        .SetGaps(6, 3);
    grupo.SetOnBeforePrint([total](TEngine& e) {
        // When the heading is merely repeated on a following page the sum goes on, so the foot
        // covers the rows of all the group's pages.
        if (!e.Reprinting())
            *total = 0;
    });

    Pagina::MarcoFila(lineas, QStringLiteral("LinRec"), kAltoFila);
    // The column's name doubles as the field its cell shows, [REAGRUPA] for the first, so a column
    // added to kColumnas needs a field of that name in DefinicionLineas.
    for (const Pagina::TColumna& k : kColumnas)
        Pagina::Celda(lineas, k, QStringLiteral("[%1]").arg(QLatin1String(k.Nombre)), 0, kAltoFila);
    db::TDataSet* ds = &TmpLineas;
    lineas.SetOnBeforePrint(
        [total, ds](TEngine&) { *total += ds->FieldByName(QStringLiteral("IMPORTE"))->AsFloat(); });

    Pagina::DisenyaPieLineas(lineas);

    // The group's total: nothing for a sum of 0.
    TBand& pieGrupo = grupo.Footer(QStringLiteral("BandaGrupoPie")).SetHeight(22);
    // The box gives the whole foot its fill and frame; caption and amount are laid over it without
    // any of their own.
    pieGrupo.Box(QStringLiteral("CajaTotal"), 0, 0, Pagina::kAncho, 20)
        .SetFill(color("FondoGrupo"))
        .SetFrame(fsAll, color("Lineas"));
    pieGrupo.Memo(QStringLiteral("EtiqTotal"), kNombre.Left, 0, kNombre.Width, 20, QStringLiteral("[Texto(17,57,0)]"))
        .SetFont(QStringLiteral("Arial"), 9, true)
        .SetTextColor(color("TextoGrupo"))
        .SetHAlign(haRight)
        .SetWordWrap(false)
        .SetGaps(6, 3);
    TMemo& suma = pieGrupo.Memo(QStringLiteral("TotalGrupo"), kImporte.Left, 0, kImporte.Width, 20);
    suma.SetFont(QStringLiteral("Arial"), 9, true)
        .SetTextColor(color("TextoGrupo"))
        .SetHAlign(haRight)
        .SetWordWrap(false)
        .SetGaps(3, 3);
    // The foot prints after its group's rows, so the sum is complete by now; setting the text each
    // time also replaces that of the previous group.
    pieGrupo.SetOnBeforePrint([&suma, total](TEngine&) {
        suma.SetText(*total == 0 ? QString() : General::Float_ToStrFixed(-1, 2, *total));
    });
}

} // namespace talvex
