/*
 * Prints the customer offer as a table with one column each for line, description, quantity, price
 * and amount, plus a discounted amount when some line has a discount. The shared form calls the
 * row methods to fill TmpLineas, and Disenya builds the bands that show it. The bands are built
 * once with provisional positions; before each one prints, its handler reads the run's flags from
 * the report variables and places texts and rules on the grid from Columnas. Headings, rows, group
 * rows and closing row all use that grid, which keeps their vertical rules aligned.
 */
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaClienteColu.h"

#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaCliente_Pagina.h"

#include "documents/Datos_DiarioCostesEImportesLinea.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "platform/db/Field.h"
#include "report/ReportMarkup.h"

#include <memory>

namespace talvex::DiarioPresupuestos_Impreso_OfertaClienteColu {

using namespace Datos;

TColumnas Columnas(bool HayDescuentoLineas)
{
    // Each left is the previous left plus the previous width, so changing one width means moving
    // the columns after it. Both grids end at 604 + 95.21 = 699.21. With discounts the description
    // gives up 96 units (412 to 316), which is exactly the width of the amount column that then
    // fits before 604.
    TColumnas c;
    c.LineaLeft = 0;
    c.LineaWidth = 72;
    c.DescripcionLeft = 72;
    c.DescripcionWidth = HayDescuentoLineas ? 316 : 412;
    c.CantidadLeft = HayDescuentoLineas ? 388 : 484;
    c.CantidadWidth = 44;
    c.PrecioLeft = HayDescuentoLineas ? 432 : 528;
    c.PrecioWidth = 76;
    c.ImporteLeft = HayDescuentoLineas ? 508 : 604;
    c.ImporteWidth = HayDescuentoLineas ? 96 : 95.21;
    c.HayImporteCDto = HayDescuentoLineas;
    c.ImporteCDtoLeft = 604;
    c.ImporteCDtoWidth = 95.21;
    return c;
}

bool Imprimir(const TParametros& P, const GlobalFastReport::TFR_Parametros& FR, TDatosDiario Diario)
{
    // The name is what ImprimirOferta checks against the journal; the form itself is created only
    // inside the print callback and lives for that one run.
    return DiarioPresupuestos_Impreso_OfertaCliente::ImprimirOferta<TDiarioPresupuestos_Impreso_OfertaClienteColu_Form>(
        "OfertaClienteColu", P, FR, Diario);
}

} // namespace talvex::DiarioPresupuestos_Impreso_OfertaClienteColu

namespace talvex {

using namespace Datos;
using namespace DiarioPresupuestos_Impreso_OfertaCliente;
using DiarioPresupuestos_Impreso::PonTexto;
using namespace DiarioPresupuestos_Impreso_OfertaClienteColu;
namespace Pagina = DiarioPresupuestos_Impreso_OfertaCliente_Pagina;

TDiarioPresupuestos_Impreso_OfertaClienteColu_Form::TDiarioPresupuestos_Impreso_OfertaClienteColu_Form()
    : TOfertaCliente_Form(QStringLiteral("Oferta para cliente - formato columnas"), 21)
{
    // Set in the constructor because PonParametros does not touch this option.
    FOpciones.MostrarSerie = false;
}

TDiarioPresupuestos_Impreso_OfertaClienteColu_Form::~TDiarioPresupuestos_Impreso_OfertaClienteColu_Form() = default;

QString TDiarioPresupuestos_Impreso_OfertaClienteColu_Form::Sufijo() const
{
    return QStringLiteral("ParaClienteFormatoColumnas");
}

QStringList TDiarioPresupuestos_Impreso_OfertaClienteColu_Form::DefinicionLineas() const
{
    // The rows are filled by field name, so a name changed here must change in FilaLinea,
    // FilaSintetica and the bracketed expressions of Disenya as well.
    return {
        QStringLiteral("LINEA     ; Integer    "), QStringLiteral("LINEAOREFE; String ; 20"),
        QStringLiteral("VIENEDENUM; String ; 13"), QStringLiteral("VIENEDESTR; String ; 80"),
        QStringLiteral("TIPO      ; Integer    "), QStringLiteral("CONTENIDOT; Memo       "),
        QStringLiteral("CONTENIDOD; Memo       "), QStringLiteral("UNIDADES  ; String ; 15"),
        // The price per unit takes up to 19 characters: 9.999.999,999 over -0,01
        // units is -999.999.999,900, -20.999.799.997,900 with the taxes in the
        // prices; cut at 15 it printed another figure.
        QStringLiteral("PRECIO    ; String ; 20"), QStringLiteral("IMPORTE   ; String ; 15"),
        QStringLiteral("IMPORTECDT; String ; 15"), QStringLiteral("ESTRUCTURA; Blob       "),
        QStringLiteral("IMAGEN    ; Blob       "),
    };
}

QString TDiarioPresupuestos_Impreso_OfertaClienteColu_Form::lineaORefe(int Linea, const QString& Referencia) const
{
    if (!HayReferenciasLineas)
        return LineaStr(Linea);
    return General::Str_IsNotBlank(Referencia) ? Referencia : QStringLiteral("Linea ") + LineaStr(Linea);
}

void TDiarioPresupuestos_Impreso_OfertaClienteColu_Form::FilaLinea(const TLinea& Li,
                                                                    const TDatos_DiarioCostesEImportesLinea& D,
                                                                    db::TField* Estructura)
{
    using K = TDatos_DiarioCostesEImportesLinea;
    db::TClientDataSet& t = TmpLineas;
    PonClaveFila(Li.Linea, Li.VieneDeNum, Li.VieneDeStr, Li.Tipo);
    PonTexto(t, QStringLiteral("LINEAOREFE"), lineaORefe(Li.Linea, Li.Referencia));
    // The description is escaped because the memo that shows CONTENIDOT interprets markup; a plain
    // < in the text would otherwise be read as the start of a tag.
    const QString descripcion = Etiquetado(QString(), report::EscapaHtml(Li.Descripcio));
    QString contenido = descripcion;
    if (Li.Tipo == dtlNormal || Li.Tipo == dtlMateriales) {
        // The break is added only after a real description; without this test a line with measures
        // alone would start with an empty row.
        if (General::Str_IsNotBlank(Li.Descripcio))
            contenido += QStringLiteral("\r\n");
        // Two labelled values are joined into one text: a width of 800 and a height of 600 read as
        // Medidas: 800 x 600.
        contenido += Etiquetado(QStringLiteral("Medidas: "), General::Int_ToStrGrouped(Li.Ancho)) +
                     Etiquetado(QStringLiteral(" x "), General::Int_ToStrGrouped(Li.Alto));
    }
    PonTexto(t, QStringLiteral("CONTENIDOT"), contenido);
    // Left unset for a line without discount, even when other lines have one; the row band hides
    // the discount memo when this field is empty.
    if (HayDescuentoLineas && !D.FCadenaDescuentoMixta.isEmpty())
        PonTexto(t, QStringLiteral("CONTENIDOD"),
                 Etiquetado(QStringLiteral("Descuentos: "),
                            TextoDescuentoLinea(D.FDescuento[K::kTotal], D.FCadenaDescuentoMixta)));
    PonTexto(t, QStringLiteral("UNIDADES"), TextoUnidades(Li.Cantidad));
    PonTexto(t, QStringLiteral("PRECIO"), TextoImporte3(D.FImporteU[K::kTotal]));
    PonTexto(t, QStringLiteral("IMPORTE"), TextoImporte3(D.FImporte[K::kTotal]));
    // Filled whether or not the run shows discounts, since visibility of the column is settled by
    // the grid at print time.
    PonTexto(t, QStringLiteral("IMPORTECDT"), TextoImporte3(D.FImporteC[K::kTotal]));
    // The blob is copied directly instead of through PonEstructura, so no picture is drawn for
    // this layout's rows.
    GeneralTable::TablaCampo_CopiaBlob(Estructura, t.FieldByName(QStringLiteral("ESTRUCTURA")));
}

void TDiarioPresupuestos_Impreso_OfertaClienteColu_Form::FilaSintetica(const TFilaSintetica& F)
{
    db::TClientDataSet& t = TmpLineas;
    // There is no source caption to give, so a group made up of these rows has an empty title.
    PonClaveFila(F.Linea, F.VieneDeNum, QString(), F.Tipo);
    // With no reference to offer, the row shows its number, with the Linea prefix when the
    // document uses references.
    PonTexto(t, QStringLiteral("LINEAOREFE"), lineaORefe(F.Linea, QString()));
    PonTexto(t, QStringLiteral("CONTENIDOT"), Etiquetado(QString(), report::EscapaHtml(F.Texto)));
    // The price repeats the amount because the row stands for a single lump sum, and UNIDADES is
    // left blank.
    PonTexto(t, QStringLiteral("PRECIO"), TextoImporte3(F.Importe));
    PonTexto(t, QStringLiteral("IMPORTE"), TextoImporte3(F.Importe));
    PonTexto(t, QStringLiteral("IMPORTECDT"), TextoImporte3(F.ImporteC));
}

void TDiarioPresupuestos_Impreso_OfertaClienteColu_Form::PonVariablesPropias()
{
    // The heading band reads this variable at print time to choose the caption of its first
    // column, so it has to be set on each run.
    Report.Variables().Set(QStringLiteral("HayReferenciasLineas"), HayReferenciasLineas);
}

namespace {

using namespace report;

// One row of the table: a cell per column with the rules between them,
// placed on the grid of the run (with or without the discounted amount).
class TFilaColumnas {
public:
    // The rules are created at position zero and mean nothing until Coloca runs. The prefix keeps
    // their names distinct, as in ColRegla0 and LinRegla0. The estirar argument is true for bands
    // whose height can grow, so that the rules reach the bottom edge.
    TFilaColumnas(TBand& b, const QString& prefijo, const QColor& regla, bool estirar) : B(b)
    {
        for (int i = 0; i < kColumnas; ++i) {
            Reglas[i] = &b.Line(prefijo + QStringLiteral("Regla%1").arg(i), 0, 0, 0, b.Height()).SetColor(regla);
            Reglas[i]->SetStretchToBand(estirar);
        }
    }

    // Rules at the left of every column but the first.
    void Coloca(const TColumnas& c)
    {
        // The order matters: the last entry must be the discounted amount, since the loop below
        // treats the last rule as the optional one.
        const double lefts[kColumnas] = {c.DescripcionLeft, c.CantidadLeft, c.PrecioLeft, c.ImporteLeft,
                                         c.ImporteCDtoLeft};
        for (int i = 0; i < kColumnas; ++i) {
            Reglas[i]->SetLeft(lefts[i]);
            // Rules 0 to 3 are shown in both grids; rule 4, at 604, appears only with the
            // discounted amount.
            Reglas[i]->SetVisible(i < kColumnas - 1 || c.HayImporteCDto);
        }
    }

    // Five rules separate at most six columns. Adding a column means changing this count, the list
    // of lefts and the grid together.
    static constexpr int kColumnas = 5;
    TBand& B;
    TLine* Reglas[kColumnas] = {};
};

// A text of a column, placed by the grid.
struct TTextoColumna {
    TMemo* Memo;
    // Pointers to members name which field of the grid to use, so one list built at design time
    // can be placed on whichever grid the run needs.
    double TColumnas::*Left;
    double TColumnas::*Width;
};

void colocaTextos(const std::vector<TTextoColumna>& textos, const TColumnas& c)
{
    // Leaves 3 units free on each side of the rules: the description at 72 with width 316 is
    // placed at 75 with width 310.
    for (const TTextoColumna& t : textos)
        t.Memo->SetLeft(c.*t.Left + 3).SetWidth(c.*t.Width - 6);
}

// Shared by the handlers of the heading, row and group bands; it decides whether a row needs the
// dotted rule that separates it from the one above.
struct TTablaColumnas {
    bool TrasCabecera = true;   // the next row follows the headings or a group row
};

} // namespace

void TDiarioPresupuestos_Impreso_OfertaClienteColu_Form::Disenya()
{
    const Pagina::TPagina pagina{Conjunto()};
    TReport& r = Report;
    // Colours are looked up while the layout is being built, unlike the flags, which the handlers
    // read again at each print.
    auto color = [&](const char* rol) {
        return DiarioPresupuestos_Impreso::ColorDe(r, QStringLiteral("Color_") + QLatin1String(rol));
    };
    auto estado = std::make_shared<TTablaColumnas>();
    // The handlers hold their own shared copies of this state, and the form's member keeps it
    // alive as well, so it outlasts this function.
    FBandaLineas = estado;
    const double ancho = Pagina::kAncho;
    // Produces an expression for the report to evaluate, such as [Texto(21,55,0)]. The 21 is
    // written out here and must agree with the set passed to the constructor.
    auto texto = [](int id) { return QStringLiteral("[Texto(21,%1,0)]").arg(id); };

    // Column headings, under the page header on every page.
    TBand& notas = Pagina::DisenyaCabecera(r, TmpCabeceras, pagina);
    // As a child of the last header band it prints directly after it. The frame starts at 8 in a
    // height of 30, which leaves a gap above the headings.
    TBand& cabecera = notas.Child(QStringLiteral("BandaCabeceraColumnas")).SetHeight(30);
    cabecera.Memo(QStringLiteral("ColMarco"), 0, 8, ancho, 22).SetFill(color("FondoColumnas")).SetFrame(fsAll, color("Lineas"));
    auto titulo = [&](const char* nombre, const QString& t, THAlign a) -> TMemo& {
        // The left of 0 and width of 10 are provisional; the handler sets the real ones before the
        // band prints.
        return cabecera.Memo(QLatin1String(nombre), 0, 8, 10, 22, t)
            .SetFont(QStringLiteral("Arial"), 8, true)
            .SetTextColor(color("TextoColumnas"))
            .SetHAlign(a)
            .SetVAlign(vaCenter)
            .SetWordWrap(false)
            .SetShrinkToFit(Pagina::kLetraMinimaEtiqueta);
    };
    std::vector<TTextoColumna> titulos = {
        {&titulo("ColLinea", QString(), haLeft), &TColumnas::LineaLeft, &TColumnas::LineaWidth},
        {&titulo("ColDescripcion", texto(55), haLeft), &TColumnas::DescripcionLeft, &TColumnas::DescripcionWidth},
        {&titulo("ColCantidad", texto(56), haRight), &TColumnas::CantidadLeft, &TColumnas::CantidadWidth},
        {&titulo("ColPrecio", texto(57), haRight), &TColumnas::PrecioLeft, &TColumnas::PrecioWidth},
        {&titulo("ColImporte", texto(58), haRight), &TColumnas::ImporteLeft, &TColumnas::ImporteWidth},
    };
    // Kept out of the list because it needs its visibility set along with its position; the
    // matching row cell is handled the same way.
    TMemo& colCDto = titulo("ColImporteCDto", texto(59), haRight);
    auto reglasCabecera = std::make_shared<TFilaColumnas>(cabecera, QStringLiteral("Col"), color("LineasAtenuColumnas"),
                                                          false);
    // The rules were created from the top of the band at its full height, so they are cut to the
    // frame, which runs from 8 to 30.
    for (TLine* l : reglasCabecera->Reglas)
        l->SetTop(8).SetHeight(22);
    TMemo* colLinea = titulos[0].Memo;
    // r and colCDto are captured by reference because a copy capture would copy the objects they
    // refer to; the lists and the shared rules are captured by value so that they survive this
    // function. Reading the flags here lets a layout that was built once serve a later run with
    // another grid.
    cabecera.SetOnBeforePrint([=, &r, &colCDto](TEngine&) {
        const TColumnas c = Columnas(DiarioPresupuestos_Impreso::VariableBool(r, QStringLiteral("HayDescuentoLineas")));
        colocaTextos(titulos, c);
        colCDto.SetLeft(c.ImporteCDtoLeft + 3).SetWidth(c.ImporteCDtoWidth - 6).SetVisible(c.HayImporteCDto);
        reglasCabecera->Coloca(c);
        // The last argument selects the caption variant: 2 when the column can show references, 1
        // when it shows line numbers only.
        colLinea->SetText(QStringLiteral("[Texto(21,54,%1)]")
                              .arg(DiarioPresupuestos_Impreso::VariableBool(r, QStringLiteral("HayReferenciasLineas"))
                                       ? 2
                                       : 1));
    });
    cabecera.SetOnAfterPrint([estado](TEngine&) { estado->TrasCabecera = true; });

    // The rows.
    TDataBand& lineas = r.Master(TmpLineas, QStringLiteral("BandaLineas"));
    // 20 is the starting height; a longer description or a discount text makes the row grow, and
    // the frame and rules stretch with it.
    lineas.SetHeight(20).SetStretch(true);
    lineas.Memo(QStringLiteral("LinMarco"), 0, 0, ancho, 20)
        .SetFill(color("Fondo"))
        .SetFrame(fsLeft | fsRight, color("Lineas"))
        .SetStretchToBand(true);
    TLine& punteada = lineas.Line(QStringLiteral("ReglaPunteada"), 0, 0, ancho, 0)
                          .SetColor(color("LineasAtenuColumnas"))
                          .SetStyle(lsDot);
    auto celda = [&](const char* nombre, const QString& t, THAlign a) -> TMemo& {
        return lineas.Memo(QLatin1String(nombre), 0, 2, 10, 16, t)
            .SetFont(QStringLiteral("Arial"), 9)
            .SetTextColor(color("Texto"))
            .SetHAlign(a)
            .SetWordWrap(false)
            .SetShrinkToFit(Pagina::kLetraMinimaValor);
    };
    TMemo& contenido = lineas.Memo(QStringLiteral("Contenido"), 0, 2, 10, 16, QStringLiteral("[CONTENIDOT]"))
                           .SetMarkup(true)
                           .SetStretch(true)
                           .SetFont(QStringLiteral("Arial"), 9)
                           .SetTextColor(color("Texto"));
    // Starts at 18, where the one-line description above it ends (2 + 16).
    TMemo& descuentos = lineas.Memo(QStringLiteral("ContenidoDto"), 0, 18, 10, 14, QStringLiteral("[CONTENIDOD]"))
                            .SetMarkup(true)
                            .SetStretch(true)
                            .SetFont(QStringLiteral("Arial"), 8)
                            .SetTextColor(color("Texto"));
    // Moves the discount text down when the description grows, so that the two do not overlap.
    descuentos.SetShiftMode(smAlways);
    std::vector<TTextoColumna> celdas = {
        {&celda("LineaORefe", QStringLiteral("[LINEAOREFE]"), haLeft), &TColumnas::LineaLeft, &TColumnas::LineaWidth},
        {&contenido, &TColumnas::DescripcionLeft, &TColumnas::DescripcionWidth},
        {&descuentos, &TColumnas::DescripcionLeft, &TColumnas::DescripcionWidth},
        {&celda("Unidades", QStringLiteral("[UNIDADES]"), haRight), &TColumnas::CantidadLeft, &TColumnas::CantidadWidth},
        {&celda("Precio", QStringLiteral("[PRECIO]"), haRight), &TColumnas::PrecioLeft, &TColumnas::PrecioWidth},
        {&celda("Importe", QStringLiteral("[IMPORTE]"), haRight), &TColumnas::ImporteLeft, &TColumnas::ImporteWidth},
    };
    TMemo& cdto = celda("ImporteCDto", QStringLiteral("[IMPORTECDT]"), haRight);
    auto reglasLineas = std::make_shared<TFilaColumnas>(lineas, QStringLiteral("Lin"), color("LineasAtenuColumnas"), true);
    db::TDataSet* ds = &TmpLineas;
    // ds is a pointer to the form's dataset, so the handler sees the row being printed rather than
    // a copy of the data.
    lineas.SetOnBeforePrint([=, &r, &descuentos, &cdto](TEngine&) {
        const TColumnas c = Columnas(DiarioPresupuestos_Impreso::VariableBool(r, QStringLiteral("HayDescuentoLineas")));
        colocaTextos(celdas, c);
        cdto.SetLeft(c.ImporteCDtoLeft + 3).SetWidth(c.ImporteCDtoWidth - 6).SetVisible(c.HayImporteCDto);
        reglasLineas->Coloca(c);
        descuentos.SetVisible(!ds->FieldByName(QStringLiteral("CONTENIDOD"))->AsString().isEmpty());
    });
    // A row that does not fit moves to a new page, under the headings; one
    // taller than a page starts under the row before.
    lineas.SetOnAfterCalcHeight([estado, &lineas, &punteada](TEngine& e) {
        // Decided after the height is known. A row of 60 with 40 units left that is not to be
        // split goes to the next page, where the headings sit directly above it, so the rule is
        // hidden. TrasCabecera alone would miss this, as the new headings have not been printed
        // yet.
        punteada.SetVisible(!estado->TrasCabecera &&
                            (lineas.Height() <= e.FreeSpace() || e.Splits(lineas.Height())));
    });
    lineas.SetOnAfterPrint([estado](TEngine&) { estado->TrasCabecera = false; });

    // A group row per source document: its caption in the description column.
    TGroupBand& grupo = lineas.Group(QStringLiteral("VIENEDENUM"), QStringLiteral("BandaGrupo"));
    grupo.SetHeight(22);
    grupo.Memo(QStringLiteral("GrupoMarco"), 0, 0, ancho, 22)
        .SetFill(color("FondoGrupo"))
        .SetFrame(fsAll, color("Lineas"));
    TMemo& vieneDe = grupo.Memo(QStringLiteral("VieneDe"), 0, 3, 10, 16, QStringLiteral("[VIENEDESTR]"))
                         .SetFont(QStringLiteral("Arial"), 9, true)
                         .SetTextColor(color("TextoGrupo"))
                         .SetWordWrap(false);
    auto reglasGrupo = std::make_shared<TFilaColumnas>(grupo, QStringLiteral("Grupo"), color("LineasAtenuColumnas"),
                                                       true);
    grupo.SetOnBeforePrint([=, &r, &grupo, &vieneDe](TEngine&) {
        const TColumnas c = Columnas(DiarioPresupuestos_Impreso::VariableBool(r, QStringLiteral("HayDescuentoLineas")));
        // The group band is always part of the layout; this hides it in runs with a single source
        // or without the option.
        grupo.SetVisible(DiarioPresupuestos_Impreso::VariableBool(r, QStringLiteral("HayVariosVieneDe")));
        vieneDe.SetLeft(c.DescripcionLeft + 3).SetWidth(c.DescripcionWidth - 6);
        reglasGrupo->Coloca(c);
    });
    // A group row has its own full frame, so the row after it needs no dotted rule, just as after
    // the headings.
    grupo.SetOnAfterPrint([estado](TEngine&) { estado->TrasCabecera = true; });

    // The closing row: empty cells down to the foot block.
    TBand& fin = lineas.Footer(QStringLiteral("BandaFin")).SetHeight(4);
    // Stretching to the foot carries the side borders and column rules down, so a short document
    // still shows a full-height table.
    fin.SetStretchToFoot(true);
    fin.Memo(QStringLiteral("FinMarco"), 0, 0, ancho, 4)
        .SetFill(color("Fondo"))
        .SetFrame(fsLeft | fsRight | fsBottom, color("Lineas"))
        .SetStretchToBand(true);
    auto reglasFin = std::make_shared<TFilaColumnas>(fin, QStringLiteral("Fin"), color("LineasAtenuColumnas"), true);
    fin.SetOnBeforePrint([=, &r](TEngine&) {
        // Placed on the same grid as the rows, so the rules continue without a step into the empty
        // part.
        reglasFin->Coloca(Columnas(DiarioPresupuestos_Impreso::VariableBool(r, QStringLiteral("HayDescuentoLineas"))));
    });

    // Uses the same page description as the header, so both take their captions from the same
    // language set.
    Pagina::DisenyaPie(r, TmpCabeceras, pagina);
}

} // namespace talvex
