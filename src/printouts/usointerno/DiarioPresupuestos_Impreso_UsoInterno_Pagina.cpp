/*
 * Lays out the internal-use sheet on a report: a block per line with its cost grid, then a closing
 * block. The views are created once, at design time; handlers set on the bands later decide what
 * shows and how high it is. For a line, the before-print handler derives the visible pieces from
 * TIPO and the after-height handler stacks them under the stretched description, so the two share
 * one block of view pointers. In the closing block, BandaPie's handler reads the header record and
 * its child bands use the flags it leaves. Visibles and Apila hold the rules and touch no report.
 */
#include "printouts/usointerno/DiarioPresupuestos_Impreso_UsoInterno_Pagina.h"

#include "printouts/frame/DiarioPresupuestos_Impreso.h"
#include "printouts/frame/DiarioPresupuestos_Impreso_Pie.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_Interno_Pagina.h"
#include "printouts/usointerno/DiarioPresupuestos_Impreso_UsoInterno.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "report/Report.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace talvex::DiarioPresupuestos_Impreso_UsoInterno_Pagina {

using namespace report;
using namespace DiarioPresupuestos_Impreso_UsoInterno;
using DiarioPresupuestos_Impreso::ColorDe;
using DiarioPresupuestos_Impreso::VariableBool;
using DiarioPresupuestos_Impreso_Interno_Pagina::kAncho;
using DiarioPresupuestos_Impreso_Pie::CampoCabecera;
using DiarioPresupuestos_Impreso_Pie::TextoInforme;

namespace {

// The grid's columns, left to right: the value, its title (line of text 54
// of the lines' grid, 102 of the document's) and its width in each grid.
struct TColumnaGrid {
    // The entries of kColumnas are filled by position, so they must follow this order of fields. A
    // document width of 0 leaves the column out of the document's grid, as for cvImporteCU.
    TValor Valor;
    int Titulo;
    double AnchoLinea, AnchoDocumento;
};
constexpr TColumnaGrid kColumnas[] = {
    {cvCoste, 1, 72, 77},      {cvPtjBen, 7, 28, 36},   {cvBeneficio, 2, 72, 77}, {cvImporte, 3, 72, 77},
    {cvPtjDto, 8, 28, 36},     {cvDescuento, 4, 72, 77}, {cvImporteC, 5, 72, 77},  {cvPtjBenC, 9, 32, 36},
    {cvBeneficioC, 6, 72, 77}, {cvImporteCU, 10, 72, 0},
};
constexpr double kIzquierda = 4;       // the grids' left edge inside their box
// With the left edge of 4, the first value column starts at 104 in a line's grid and at 120 in the
// document's.
constexpr double kAnchoEtiqueta = 100; // the row labels' column
constexpr double kAnchoEtiquetaDocumento = 116;
constexpr double kAltoHoras = 4;       // the gap above the labour-hours row
constexpr double kLetraMinima = 4;     // a caption or figure wider than its cell prints smaller, down to this

// The document's grid.
constexpr double kCajaDesgloseTop = 8, kAltoFilaDesglose = 20, kAltoSinMano = 500, kAltoMano = 24;
constexpr double kMargenDesglose = 12;

// The line number is passed as a key in text form: texto(54, 7) asks for key "7" of text 54.
QString texto(int Id, int Linea)
{
    return TextoInforme(kConjunto, Id, QString::number(Linea));
}

// Builds the variable's name from a role: c("Fondo") reads Color_Fondo. The colour is read at the
// call, during design, so the variables must be set before DisenyaLineas and DisenyaPie run. The
// handlers capture colours in no form; a later change of a variable does not reach views already
// made.
struct TColores {
    explicit TColores(const TReport& r) : R(r) {}
    QColor operator()(const char* rol) const { return ColorDe(R, QStringLiteral("Color_") + QLatin1String(rol)); }
    const TReport& R;
};

// The colours of a grid's captions and of its values.
struct TEstilo {
    // The styles are filled by position and five fields in a row are colours, so two of them
    // swapped would still compile.
    QColor FondoTitulo, MarcoTitulo, TextoTitulo, MarcoValor, TextoValor;
    double Fuente;
};

// Returns the memo itself, so that callers can chain further settings or keep its address for a
// handler that moves or hides it.
TMemo& titulo(TBand& b, const QString& nombre, double left, double top, double width, double height,
              const QString& t, const TEstilo& e, THAlign alineacion = haLeft)
{
    return b.Memo(nombre, left, top, width, height, t)
        .SetFont(QStringLiteral("Arial"), e.Fuente, true)
        .SetFill(e.FondoTitulo)
        .SetFrame(fsAll, e.MarcoTitulo)
        .SetTextColor(e.TextoTitulo)
        .SetHAlign(alineacion)
        .SetWordWrap(false)
        .SetShrinkToFit(kLetraMinima)
        .SetClipped(true)
        .SetGaps(2, 1);
}

// The value's counterpart of titulo: no fill, not bold, aligned right by default. Callers that
// need a flowing text chain SetWordWrap and SetStretch afterwards, and those later calls override
// the single line set here.
TMemo& valor(TBand& b, const QString& nombre, double left, double top, double width, double height,
             const QString& t, const TEstilo& e, THAlign alineacion = haRight)
{
    return b.Memo(nombre, left, top, width, height, t)
        .SetFont(QStringLiteral("Arial"), e.Fuente)
        .SetFrame(fsAll, e.MarcoValor)
        .SetTextColor(e.TextoValor)
        .SetHAlign(alineacion)
        .SetWordWrap(false)
        .SetShrinkToFit(kLetraMinima)
        .SetClipped(true)
        .SetGaps(2, 1);
}

// A labour row: its caption, then six label and value pairs over the
// values' width.
struct TFilaMano {
    // Plain pointers to views made by the band. A copy of the struct acts on the same views, which
    // is why a handler can capture it by value.
    std::vector<TView*> Vistas;
    void Muestra(bool visible) const
    {
        for (TView* v : Vistas)
            v->SetVisible(visible);
    }
    void Coloca(double top) const
    {
        for (TView* v : Vistas)
            v->SetTop(top);
    }
};

// Creates the views and hands them back so that the caller can hide or move the row as a whole.
// The fields come as an array of exactly six, which the parameter's type enforces at compile time.
TFilaMano filaMano(TBand& b, const QString& nombre, double top, double alto, double anchoTitulo, double anchoValores,
                   int id, const char* const (&campos)[6], const QString& prefijoCampo, const TEstilo& e)
{
    TFilaMano f;
    f.Vistas.push_back(
        &titulo(b, QStringLiteral("Etiq") + nombre, kIzquierda, top, anchoTitulo, alto, texto(id, 1), e));
    // In a line, 592 / 6 gives pairs about 98.7 wide, 44 for the label and 54.7 for the value. In
    // the document, 570 / 6 = 95 leaves 51 for the value. The total must stay above 264, or the
    // values would have no width.
    const double par = anchoValores / 6, etiqueta = 44;
    for (int i = 0; i < 6; ++i) {
        const double left = kIzquierda + anchoTitulo + i * par;
        const QString campo = QLatin1String(campos[i]);
        f.Vistas.push_back(&valor(b, QStringLiteral("Etiq") + campo, left, top, etiqueta, alto, texto(id, i + 2), e,
                                  haLeft));
        // The memo's text is the field in brackets: the prefix "TmpCabeceras_FR." with MANOCELA
        // gives [TmpCabeceras_FR.MANOCELA].
        f.Vistas.push_back(&valor(b, campo, left + etiqueta, top, par - etiqueta, alto,
                                  u'[' + prefijoCampo + campo + u']', e));
    }
    return f;
}

constexpr const char* kHoras[] = {"MANOHELA", "MANOHCOL", "MANOHSEI", "MANOHSEE", "MANOHREC", "MANOHOTR"};
constexpr const char* kCostes[] = {"MANOCELA", "MANOCCOL", "MANOCSEI", "MANOCSEE", "MANOCREC", "MANOCOTR"};

// Summed from the columns so that the labour and discount rows end where the grid does, at 104 +
// 592 = 696.
double anchoValoresLinea()
{
    double w = 0;
    for (const TColumnaGrid& c : kColumnas)
        w += c.AnchoLinea;
    return w;
}

// The frame of a line block's band: left and right rules, and the top or
// the bottom ones where the block starts or ends.
TBox& marco(TBand& b, unsigned lados, const TColores& c)
{
    // Takes the band's height as it is now, so callers set that height first; bands that grow
    // later must resize the box themselves. The box is filled and covers the band, so callers add
    // it before the band's other views.
    TBox& caja = b.Box(QStringLiteral("Marco") + b.Name(), 0, 0, kAncho, b.Height());
    caja.SetFill(c("Fondo")).SetFrame(lados, c("Lineas"));
    return caja;
}

// The views of a line's block.
struct TBloque {
    // Filled in by disenyaBloque and then shared by the two handlers of BandaLineas. Filas is
    // indexed like TVisibles::Filas and TApilado::FilasTop, and the first memo of a row is its
    // caption.
    TMemo* Descripcion = nullptr;
    TPicture* Imagen = nullptr;
    TBox* Marco = nullptr;
    std::vector<TMemo*> Titulos;
    std::array<std::vector<TMemo*>, kFilas> Filas;
    TFilaMano Horas;
    TVisibles Visibles;
};

bool manoEnCabecera(db::TDataSet& Cabeceras)
{
    return Cabeceras.FieldByName(QStringLiteral("MANOQUE"))->AsInteger() == 1;
}

// Creates the views for the 21 possible rows once; the handlers then adapt the same views to the
// line being printed. The data sets are kept by address, so they must outlive the report's run.
void disenyaBloque(TDataBand& b, db::TDataSet& Cabeceras, db::TDataSet& Lineas, const TColores& c)
{
    auto k = std::make_shared<TBloque>();
    const TEstilo columnas{c("FondoColumnas"), c("LineasAtenuColumnas"), c("TextoColumnas"), c("LineasAtenu"),
                           c("Texto"), 7};
    // 4 + 16 + 2 * 16 = 52, the height Apila gives for a one-line description with just the titles
    // and the total row.
    b.SetHeight(kDescripcionTop + 16 + 2 * kAltoFila);
    k->Marco = &marco(b, fsLeft | fsTop | fsRight, c);
    k->Descripcion = &b.Memo(QStringLiteral("Descripcion"), kDescripcionTop, kDescripcionTop, kDescripcionAncho, 16,
                             QStringLiteral("[DESCRIPCIO]"))
                          .SetMarkup(true)
                          .SetStretch(true)
                          .SetFont(QStringLiteral("Arial"), 8)
                          .SetTextColor(c("Texto"))
                          .SetGaps(2, 1);
    k->Imagen = &b.Picture(QStringLiteral("LinPicVentana"), kImagenLeft, kDescripcionTop, kImagenAncho, kImagenMinimo)
                     .SetField(QStringLiteral("IMAGEN"))
                     .SetCenter(true);
    // The tops are left at 0 from here on, because they depend on the description's height; the
    // lefts and widths are final.
    double left = kIzquierda + kAnchoEtiqueta;
    for (const TColumnaGrid& col : kColumnas) {
        k->Titulos.push_back(&titulo(b, QStringLiteral("Titulo%1").arg(col.Titulo), left, 0, col.AnchoLinea,
                                     kAltoFila, texto(54, col.Titulo), columnas, haRight));
        left += col.AnchoLinea;
    }
    // The position of a category decides its caption line in text 55 and its index in the
    // visibility rules, so the order of CategoriasLinea must agree with the kFila constants.
    const auto categorias = CategoriasLinea();
    for (int f = 0; f < kFilas; ++f) {
        const char* clave = categorias[size_t(f)].Clave;
        std::vector<TMemo*>& fila = k->Filas[size_t(f)];
        fila.push_back(&titulo(b, QStringLiteral("Etiq") + QLatin1String(clave), kIzquierda, 0, kAnchoEtiqueta,
                               kAltoFila, texto(55, f + 1), columnas));
        left = kIzquierda + kAnchoEtiqueta;
        for (const TColumnaGrid& col : kColumnas) {
            const QString campo = Campo(col.Valor, clave);
            fila.push_back(&valor(b, campo, left, 0, col.AnchoLinea, kAltoFila, u'[' + campo + u']', columnas));
            left += col.AnchoLinea;
        }
    }
    k->Horas = filaMano(b, QStringLiteral("Horas"), 0, kAltoFila, kAnchoEtiqueta, anchoValoresLinea(), 56, kHoras,
                        QString(), columnas);

    // The after-height handler holds this plain pointer; the block stays alive through the shared
    // pointer captured by the before-print handler. The two handlers must therefore be kept or
    // replaced together.
    TBloque* p = k.get();
    db::TDataSet* cab = &Cabeceras;
    db::TDataSet* lin = &Lineas;
    // Runs with the data set on the line to print. Visibility has to be settled here, before
    // heights are calculated, since the stacking below reads Visibles.
    b.SetOnBeforePrint([k, cab, lin](TEngine&) {
        k->Visibles = Visibles(lin->FieldByName(QStringLiteral("TIPO"))->AsInteger(), manoEnCabecera(*cab));
        k->Imagen->SetVisible(k->Visibles.Imagen);
        for (int f = 0; f < kFilas; ++f)
            for (TMemo* m : k->Filas[size_t(f)])
                m->SetVisible(k->Visibles.Filas[size_t(f)]);
        k->Horas.Muestra(k->Visibles.Horas);
    });
    b.SetOnAfterCalcHeight([p, &b](TEngine&) {
        const TApilado a = Apila(p->Visibles, p->Descripcion->Height());
        // ImagenAlto is 0 when the line has no picture; the hidden view then goes back to its
        // design height instead of keeping that of an earlier line.
        p->Imagen->SetHeight(a.ImagenAlto > 0 ? a.ImagenAlto : kImagenMinimo);
        for (TMemo* m : p->Titulos)
            m->SetTop(a.TitulosTop);
        // Hidden rows have a top of 0 in the result, so they are skipped and keep whatever
        // position they had.
        for (int f = 0; f < kFilas; ++f)
            if (p->Visibles.Filas[size_t(f)])
                for (TMemo* m : p->Filas[size_t(f)])
                    m->SetTop(a.FilasTop[size_t(f)]);
        if (p->Visibles.Horas)
            p->Horas.Coloca(a.HorasTop);
        // The frame was sized at design time and has to follow the band, or the side rules would
        // not match the block's real height.
        b.SetHeight(a.Alto);
        p->Marco->SetHeight(a.Alto);
    });
}

// BandaLineas2: the line's hourly labour costs (labour kept in the lines).
TBand& disenyaCostes(TBand& anterior, db::TDataSet& Cabeceras, db::TDataSet& Lineas, const TColores& c)
{
    const TEstilo columnas{c("FondoColumnas"), c("LineasAtenuColumnas"), c("TextoColumnas"), c("LineasAtenu"),
                           c("Texto"), 7};
    // The discount and closing bands hang from this one, so the chain has to go on where this band
    // is hidden; otherwise the frame would lose its bottom rule.
    TBand& b = anterior.Child(QStringLiteral("BandaLineas2")).SetHeight(kAltoFila + 2);
    b.SetKeepChild(true).SetPrintChildIfHidden(true);
    marco(b, fsLeft | fsRight, c);
    filaMano(b, QStringLiteral("Costes"), 2, kAltoFila, kAnchoEtiqueta, anchoValoresLinea(), 104, kCostes, QString(),
             columnas);
    db::TDataSet* cab = &Cabeceras;
    db::TDataSet* lin = &Lineas;
    // Capturing b by reference is valid after the function returns: b is itself a reference, so
    // the capture refers to the band and not to a local.
    b.SetOnBeforePrint([&b, cab, lin](TEngine&) {
        b.SetVisible(Visibles(lin->FieldByName(QStringLiteral("TIPO"))->AsInteger(), manoEnCabecera(*cab)).Costes);
    });
    return b;
}

// BandaLineas3: the line's discount text, on every row when some line has one.
TBand& disenyaDescuento(TBand& anterior, const TColores& c)
{
    const TEstilo columnas{c("FondoColumnas"), c("LineasAtenuColumnas"), c("TextoColumnas"), c("LineasAtenu"),
                           c("Texto"), 7};
    TBand& b = anterior.Child(QStringLiteral("BandaLineas3")).SetHeight(kAltoFila + 4);
    b.SetKeepChild(true).SetPrintChildIfHidden(true);
    TBox& caja = marco(b, fsLeft | fsRight, c);
    TMemo& etiqueta = titulo(b, QStringLiteral("EtiqDescuentos"), kIzquierda, 2, kAnchoEtiqueta, kAltoFila,
                             texto(56, 8), columnas);
    // Wraps and grows, unlike the other cells, because the discount text may need several lines.
    TMemo& descuentos = valor(b, QStringLiteral("Descuentos"), kIzquierda + kAnchoEtiqueta, 2, anchoValoresLinea(),
                              kAltoFila, QStringLiteral("[DESCUENTOS]"), columnas, haLeft)
                            .SetWordWrap(true)
                            .SetStretch(true);
    TReport& r = b.Report();
    b.SetOnBeforePrint([&b, &r](TEngine&) { b.SetVisible(VariableBool(r, QStringLiteral("HayDescuentoLineas"))); });
    // Only the text stretches by itself; the label, band and frame copy its size. A text 32 high
    // at top 2 ends at 34 and makes the band 36.
    b.SetOnAfterCalcHeight([&b, &caja, &etiqueta, &descuentos](TEngine&) {
        etiqueta.SetHeight(descuentos.Height());
        b.SetHeight(descuentos.Bottom() + 2);
        caja.SetHeight(b.Height());
    });
    return b;
}

void disenyaGrupo(TDataBand& Lineas, const TColores& c)
{
    TReport& r = Lineas.Report();
    TGroupBand& grupo = Lineas.Group(QStringLiteral("VIENEDE"), QStringLiteral("BandaGrupo"));
    grupo.SetHeight(26);
    grupo.Memo(QStringLiteral("VieneDe"), 0, 4, kAncho, 20, QStringLiteral("[VIENEDESTR]"))
        .SetFont(QStringLiteral("Arial"), 9, true)
        .SetTextColor(c("TextoGrupo"))
        .SetFill(c("FondoGrupo"))
        .SetFrame(fsAll, c("Lineas"))
        .SetHAlign(haCenter)
        .SetGaps(6, 3);
    TBand& pie = grupo.Footer(QStringLiteral("BandaGrupoPie")).SetHeight(8);
    pie.Box(QStringLiteral("VieneDePie"), 0, 0, kAncho, 4).SetFill(c("FondoGrupo")).SetFrame(fsAll, c("Lineas"));
    // The cast gives the two elements one type, which the braced list needs. Header and footer
    // test the same variable, so a group never shows one without the other.
    for (TBand* b : {static_cast<TBand*>(&grupo), &pie})
        b->SetOnBeforePrint([b, &r](TEngine&) { b->SetVisible(VariableBool(r, QStringLiteral("HayVariosVieneDe"))); });
}

} // namespace

// For example, type 4 shows the rows Dpt and Tot and nothing else, type 2 shows the last five rows
// and the hours, and type 3 shows what type 1 does except the picture. A type outside 1 to 5
// leaves just the total.
TVisibles Visibles(int Tipo, bool ManoCosteEnCabecera)
{
    const bool linea = Tipo >= 1 && Tipo <= 3;   // structure, concept, materials
    TVisibles v;
    v.Imagen = Tipo == 1;
    // The rows before kFilaCov are the detailed ones, 0 to 15; type 2 goes without them.
    for (int f = 0; f < kFilaCov; ++f)
        v.Filas[size_t(f)] = Tipo == 1 || Tipo == 3;
    v.Filas[kFilaCov] = v.Filas[kFilaNoc] = linea;
    v.Filas[kFilaDpt] = linea || Tipo == 4;
    v.Filas[kFilaOfe] = linea || Tipo == 5;
    v.Filas[kFilaTot] = true;
    v.Horas = linea;
    v.Costes = linea && !ManoCosteEnCabecera;
    return v;
}

// Walks down with t as the next free top. For type 1 with a description 16 high, the picture is 32
// and ends at 36, the titles go at 36, the 21 rows run from 52 to 388, the hours go at 392 and the
// height is 408.
TApilado Apila(const TVisibles& V, double DescripcionAlto)
{
    TApilado a;
    double t = kDescripcionTop + DescripcionAlto;
    if (V.Imagen) {
        a.ImagenAlto = std::max(kImagenMinimo, DescripcionAlto - 4);
        // The picture can be lower than a short description, so the titles start under whichever
        // ends last. With a description 60 high the picture is 56 and ends at 60, and the
        // description's end at 64 decides.
        t = std::max(t, kDescripcionTop + a.ImagenAlto);
    }
    a.TitulosTop = t;
    t += kAltoFila;
    for (int f = 0; f < kFilas; ++f)
        if (V.Filas[size_t(f)]) {
            a.FilasTop[size_t(f)] = t;
            t += kAltoFila;
        }
    if (V.Horas) {
        t += kAltoHoras;
        a.HorasTop = t;
        t += kAltoFila;
    }
    a.Alto = t;
    return a;
}

// The extra 24 makes room for the gap of 2 and the cost row of 20. The 500 is fixed while
// DisenyaPie places a row of 20 for each category, so a change in the categories needs this height
// changed too.
double AltoCajaDesglose(bool ManoCosteEnCabecera)
{
    return ManoCosteEnCabecera ? kAltoSinMano + kAltoMano : kAltoSinMano;
}

// 8 + 500 + 12 = 520, or 544 with the cost row.
double AltoBandaDesglose(bool ManoCosteEnCabecera)
{
    return kCajaDesgloseTop + AltoCajaDesglose(ManoCosteEnCabecera) + kMargenDesglose;
}

DiarioPresupuestos_Impreso_Interno_Pagina::TPagina PaginaCabecera()
{
    DiarioPresupuestos_Impreso_Interno_Pagina::TPagina p;
    p.Conjunto = kConjunto;
    p.AnchoNumero = 128;
    // The same height at which DisenyaLineas ends the title, top 18 plus 24, so the two have to
    // move together.
    p.CajaTop = 42;
    p.AltoFila = 30;
    p.Alto = 104;
    p.Ultima = "BandaCabeceraSep";
    return p;
}

// The page header must already be designed, since its memos are looked up by name and moved. The
// order of calls after that builds the chain of child bands, each one hanging from the band
// returned by the step before.
void DisenyaLineas(TReport& Report, TBand& Separador, db::TDataSet& Cabeceras, db::TDataSet& Lineas)
{
    const TColores c(Report);
    // The header's first rows as this sheet has them: the company and the
    // time of printing, then the title and the page.
    if (TBand* cabecera = Report.PageHeaderBand()) {
        const struct {
            const char* Vista;
            double Left, Top, Width, Height;
            THAlign Alineacion;
        } vistas[] = {{"Empresa", 0, 0, 460, 20, haLeft},
                      {"FechaImpresion", 460, 4, kAncho - 460, 14, haRight},
                      {"Titulo", 0, 18, 560, 24, haLeft},
                      {"Pagina", 560, 26, kAncho - 560, 14, haRight}};
        // A view that is not found, or is not a memo, is left alone; the check of its kind is what
        // makes the static cast valid.
        for (const auto& v : vistas)
            if (TView* vista = cabecera->FindView(QLatin1String(v.Vista)); vista && vista->Kind() == vkMemo)
                static_cast<TMemo*>(vista)->SetBounds(v.Left, v.Top, v.Width, v.Height).SetHAlign(v.Alineacion);
    }
    Separador.SetHeight(8);
    TDataBand& lineas = Report.Master(Lineas, QStringLiteral("BandaLineas"));
    lineas.SetKeepChild(true);
    disenyaBloque(lineas, Cabeceras, Lineas, c);
    TBand& costes = disenyaCostes(lineas, Cabeceras, Lineas, c);
    TBand& descuento = disenyaDescuento(costes, c);
    // Ends the block's frame: BandaLineas draws the top rule, the bands between just the sides,
    // and this one the bottom. As a band of its own it closes the frame whether or not the costes
    // and descuento bands are shown.
    TBand& cierre = descuento.Child(QStringLiteral("BandaLineas4")).SetHeight(4);
    marco(cierre, fsLeft | fsRight | fsBottom, c);
    disenyaGrupo(lineas, c);
}

// Each band is the child of the one before, so they print in the order in which they are created
// here.
void DisenyaPie(TReport& Report, db::TDataSet& Cabeceras)
{
    namespace Interno = DiarioPresupuestos_Impreso_Interno_Pagina;
    const TColores c(Report);
    // Both are shared with the handlers, which run long after this function has returned. They
    // hold nothing useful until BandaPie's handler has filled them.
    auto estado = std::make_shared<Interno::TBanderas>();
    auto mano = std::make_shared<bool>(false);
    TBand& pie = Report.Summary(QStringLiteral("BandaPie")).AtPageFoot().SetHeight(8);
    pie.SetPrintChildIfHidden(true).SetKeepChild(true);
    // Must run before the children's handlers, which read the flags and not the data set. First()
    // puts the data set on its first record before it is read.
    pie.SetOnBeforePrint([&Cabeceras, estado, mano](TEngine&) {
        Cabeceras.First();
        *estado = Interno::Banderas(Cabeceras, true);
        *mano = manoEnCabecera(Cabeceras);
    });

    // The document's grid.
    TBand& desglose = pie.Child(QStringLiteral("BandaPieDesglose")).SetHeight(AltoBandaDesglose(false));
    desglose.SetPrintChildIfHidden(true);
    const TEstilo cabecera{c("FondoCabeceraOsc"), c("LineasAtenuCabeceraOsc"), c("TextoCabeceraOsc"),
                           c("LineasAtenuCabeceraCla"), c("TextoCabeceraCla"), 8};
    TBox& caja = desglose.Box(QStringLiteral("CajaDesglose"), 0, kCajaDesgloseTop, kAncho, AltoCajaDesglose(false));
    caja.SetFill(c("FondoCabeceraCla")).SetFrame(fsAll, c("Lineas"));
    double top = kCajaDesgloseTop;
    desglose
        .Memo(QStringLiteral("TituloDesglose"), 0, top, kAncho, kAltoFilaDesglose,
              QStringLiteral("- ") + TextoInforme(kConjunto, 101, QStringLiteral("iDiario")) + u' ' +
                  CampoCabecera("CABNUMERO") + QStringLiteral(" -"))
        .SetFont(QStringLiteral("Arial"), 9, true)
        .SetTextColor(c("TextoCabeceraCla"))
        .SetHAlign(haCenter)
        .SetVAlign(vaCenter)
        .SetWordWrap(false);
    top += kAltoFilaDesglose;
    // The titles and the value rows start from the same left and skip the same columns, which
    // keeps them aligned.
    double left = kIzquierda + kAnchoEtiquetaDocumento;
    for (const TColumnaGrid& col : kColumnas) {
        if (col.AnchoDocumento <= 0)
            continue;
        titulo(desglose, QStringLiteral("TituloDesglose%1").arg(col.Titulo), left, top, col.AnchoDocumento,
               kAltoFilaDesglose, texto(102, col.Titulo), cabecera, haRight);
        left += col.AnchoDocumento;
    }
    const auto categorias = CategoriasCabecera();
    for (size_t f = 0; f < categorias.size(); ++f) {
        top += kAltoFilaDesglose;
        const char* clave = categorias[f].Clave;
        titulo(desglose, QStringLiteral("EtiqDesglose") + QLatin1String(clave), kIzquierda, top,
               kAnchoEtiquetaDocumento, kAltoFilaDesglose, texto(103, int(f) + 1), cabecera);
        left = kIzquierda + kAnchoEtiquetaDocumento;
        for (const TColumnaGrid& col : kColumnas) {
            if (col.AnchoDocumento <= 0)
                continue;
            const QString campo = Campo(col.Valor, clave);
            // The byte array made by toLatin1 lives until the whole call ends, so the pointer is
            // good while CampoCabecera uses it.
            valor(desglose, QStringLiteral("Desglose") + campo, left, top, col.AnchoDocumento, kAltoFilaDesglose,
                  CampoCabecera(campo.toLatin1().constData()), cabecera);
            left += col.AnchoDocumento;
        }
    }
    top += kAltoFilaDesglose + 2;
    double anchoValores = 0;
    for (const TColumnaGrid& col : kColumnas)
        anchoValores += col.AnchoDocumento;
    // Created in any case and shown or hidden at print time, because where the labour is kept is
    // not known until the header is read.
    const TFilaMano costes = filaMano(desglose, QStringLiteral("CostesDesglose"), top, kAltoFilaDesglose,
                                      kAnchoEtiquetaDocumento, anchoValores, 104, kCostes,
                                      QStringLiteral("TmpCabeceras_FR."), cabecera);
    // Without header labour the row is hidden and the box is 500 in a band of 520; with it, 524 in
    // 544. The three must change together for the frame to fit.
    desglose.SetOnBeforePrint([&desglose, &caja, costes, mano](TEngine&) {
        costes.Muestra(*mano);
        caja.SetHeight(AltoCajaDesglose(*mano));
        desglose.SetHeight(AltoBandaDesglose(*mano));
    });

    // The discounts in words: the text 28 high at least, the label, the box
    // and the band as high as the text.
    TBand& descuentos = desglose.Child(QStringLiteral("BandaPieDescuentos")).SetHeight(28);
    descuentos.SetPrintChildIfHidden(true).SetKeepChild(true);
    const TEstilo claro{c("FondoCabeceraCla"), c("LineasAtenuCabeceraCla"), c("EtiquetaCabeceraCla"),
                        c("LineasAtenuCabeceraCla"), c("TextoCabeceraCla"), 8};
    TBox& cajaDescuentos = descuentos.Box(QStringLiteral("CajaDescuentos"), 0, 0, kAncho, 28);
    cajaDescuentos.SetFill(c("FondoCabeceraCla")).SetFrame(fsAll, c("Lineas"));
    TMemo& etiqDescuentos = descuentos.Memo(QStringLiteral("EtiqDescuentos"), 0, 0, 140, 28, texto(105, 0))
                                .SetFont(QStringLiteral("Arial"), 7)
                                .SetTextColor(c("EtiquetaCabeceraCla"))
                                .SetFrame(fsRight, c("LineasAtenuCabeceraCla"))
                                .SetGaps(6, 4);
    // The calls after valor replace its frame, alignment to a single line and gaps, so they have
    // to stay after it.
    TMemo& textoDescuentos = valor(descuentos, QStringLiteral("Descuentos"), 140, 0, kAncho - 140, 28,
                                   CampoCabecera("PIEPTJSDTO"), claro, haLeft)
                                 .SetFrame(fsNone)
                                 .SetWordWrap(true)
                                 .SetStretch(true)
                                 .SetGaps(6, 4);
    descuentos.SetOnBeforePrint([&descuentos, estado](TEngine&) { descuentos.SetVisible(estado->HayDescuentosPie); });
    descuentos.SetOnAfterCalcHeight([&descuentos, &cajaDescuentos, &etiqDescuentos, &textoDescuentos](TEngine&) {
        const double alto = textoDescuentos.Height();
        etiqDescuentos.SetHeight(alto);
        cajaDescuentos.SetHeight(alto);
        descuentos.SetHeight(alto);
    });

    // The amounts, "ABONO" beside the total's label.
    TBand& total = descuentos.Child(QStringLiteral("BandaPieTotal"));
    total.SetPrintChildIfHidden(true).SetKeepChild(true);
    QStringList etiquetas;
    for (int i = 1; i <= 6; ++i)
        etiquetas << texto(106, i);
    const DiarioPresupuestos_Impreso_Pie::TFilaImportes fila =
        DiarioPresupuestos_Impreso_Pie::DisenyaFilaImportes(total, etiquetas, kAncho);
    // DisenyaFilaImportes has to run first, as this moves a view looked up in the band it has just
    // laid out.
    if (TView* abono = total.FindView(QStringLiteral("Abono")); abono && abono->Kind() == vkMemo)
        static_cast<TMemo*>(abono)->SetBounds(kAncho - 136, 7, 70, 14).SetFont(QStringLiteral("Arial"), 8, true);
    total.SetOnBeforePrint([fila, estado](TEngine&) {
        fila.Pon(estado->HayDescuentoPie, estado->HayRetencionPie, estado->HayAbono);
    });

    // The configuration's message.
    TBand& mensaje = total.Child(QStringLiteral("BandaPieMensaje")).SetHeight(28);
    mensaje.Memo(QStringLiteral("Mensaje"), 0, 6, kAncho, 20, CampoCabecera("PIEMENSAJE"))
        .SetRtf(true)
        .SetStretch(true);
    // Set on the band as well as on the memo, so that the two can grow with a long message.
    mensaje.SetStretch(true);
    mensaje.SetOnBeforePrint([&mensaje, estado](TEngine&) { mensaje.SetVisible(estado->HayMensajePie); });
}

} // namespace talvex::DiarioPresupuestos_Impreso_UsoInterno_Pagina
