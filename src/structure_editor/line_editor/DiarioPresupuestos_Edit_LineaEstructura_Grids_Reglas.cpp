/*
 * Turns structure, material and concept data into what the line editor's four grids draw and act
 * on, without widgets or state kept between calls. Column numbers tie the parts together: the
 * Columnas functions fix the order, and the Texto functions and ColumnaCortes rely on the same
 * positions, so they must change together. Rows are looked up by index on each call, and a missing
 * row gives an empty result. For a contents operation, AccionContenido checks OperacionesGrid,
 * takes the place from FilaContenido or, when adding, from the view, and names the editor to open.
 */
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Grids_Reglas.h"

#include "documents/Documento_Conceptos.h"
#include "documents/Documento_Materiales.h"
#include "foundation/enums/Enums_Accessories.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "store/Global_Formulas.h"
#include "structure/Estructura.h"

namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_Grids {

using namespace Datos;

// The extern declaration in the header gives this constant external linkage; a namespace-scope
// const would otherwise be private to this file.
const QString kMsgBorrarRegistro = QStringLiteral("¿ Está seguro de borrar el registro ?");

namespace {

constexpr Qt::Alignment kIzqGR = Qt::AlignLeft;
constexpr Qt::Alignment kCenGR = Qt::AlignHCenter;
constexpr Qt::Alignment kDerGR = Qt::AlignRight;

const QString kNoDefinidoGR = QStringLiteral("[NO DEFINIDO]");

// Captions are decoded as UTF-8 because several hold accents or the signs ± and µ. A column that
// must not show is still built, with Visible false, so that the columns after it keep their
// numbers.
TColumna colGR(const char* Caption, int Ancho, Qt::Alignment Alineacion, bool Visible = true)
{
    return {QString::fromUtf8(Caption), Ancho, Alineacion, Visible};
}

QString marcaGR(bool Si, const char* Texto)
{
    return Si ? QString::fromUtf8(Texto) : QString();
}

QString enteroGR(int Valor)
{
    return QString::number(Valor);
}

QString acabado3GR(TDatosPerfil_TipoAcabado T)
{
    return DatosPerfil_TipoAcabado_Texto(T, 3);
}

QString cortoGR(double Valor, int Decimales)
{
    return General::Float_ToStrShort(0, Decimales, Valor);
}

// The profile rows of the contents grid (primary and secondary share them).
template <class P>
QString textoPerfilGR(const P& p, int Columna)
{
    // Column 2 has no case on purpose: it is the cut figure's column, which ColumnaCortes reports
    // and CortesFila feeds, so its text stays empty.
    switch (Columna) {
    case 0: return p.Codigo;
    case 1: return marcaGR(p.Manual, "±");
    case 3: return DatosPerfil_Utilizacion_Texto(p.Utilizacion, 0);
    case 4: return p.Subutilizacion;
    case 5: return acabado3GR(p.TipoAcabado);
    case 6: return p.LoadedDescripcion;
    default: return {};
    }
}

QString textoAccesorioGR(const TEstructuraAccesorio& a, int Columna)
{
    switch (Columna) {
    case 0: return a.Codigo;
    case 1: return marcaGR(a.Manual, "±");
    case 2: return marcaGR(a.Microventilacion, "µ");
    // A fixed number of units wins. With Unidades 0 the quantity is shown as a factor instead: "x"
    // and Factor with up to 4 decimals, then the minimum if there is one. UnidadesMinimas 4 adds "
    // (min.4)".
    case 3: {
        if (a.Unidades != 0)
            return General::Int_ToStrGrouped(a.Unidades);
        QString t = QStringLiteral("x") + cortoGR(a.Factor, 4);
        if (a.UnidadesMinimas != 0)
            t += QStringLiteral(" (min.") + enteroGR(a.UnidadesMinimas) + QStringLiteral(")");
        return t;
    }
    // The cell is empty only when both limits are 0. With just one of them set the dots still
    // appear, so an open range can be told from no range.
    case 4:
        if (a.MedidaDe == 0 && a.MedidaA == 0)
            return {};
        return General::Int_ToStrGroupedBlank(a.MedidaDe) + QStringLiteral("...") +
               General::Int_ToStrGroupedBlank(a.MedidaA);
    case 5: return a.LoadedDescripcion;
    default: return {};
    }
}

// Builds the text from up to three pieces in a fixed order: inner shutter code, orientation,
// glazing bars. The first two end in a space so that the next can follow directly; a type that
// matches none of them gives an empty text.
QString informacionPanelGR(const TEstructuraPanel& p)
{
    const bool frailero = p.PanelTipo == deptVidrioFrailero;
    QString t;
    if (frailero)
        t += QStringLiteral("Frailero ") + General::Str_TrimRight(p.CodigoFrailero) + u' ';
    if (frailero || p.PanelTipo == deptLamas)
        t += (p.Horizontal ? QStringLiteral("Horizontal") : QStringLiteral("Vertical")) + u' ';
    // Both counts must be non-zero here: 2 horizontal and 3 vertical bars end in "2h*3v", while 2
    // and 0 add nothing. The cut list's Barrotillo column is looser and needs only one of them.
    if ((frailero || p.PanelTipo == deptVidrio) && p.BarrotillosHor != 0 && p.BarrotillosVer != 0)
        t += QStringLiteral("Barrotillo ") + General::Str_TrimRight(p.CodigoBarrotillo) + u' ' +
             General::Int_ToStrGrouped(p.BarrotillosHor) + QStringLiteral("h*") +
             General::Int_ToStrGrouped(p.BarrotillosVer) + u'v';
    return t;
}

QString textoPanelGR(const TEstructuraPanel& p, int Columna)
{
    switch (Columna) {
    case 0: return p.Codigo;
    case 1: return marcaGR(p.Manual, "±");
    case 2: return DatosEstructura_PanelTipo_Texto(p.PanelTipo, 0);
    case 3: return informacionPanelGR(p);
    case 4: return p.LoadedDescripcion;
    default: return {};
    }
}

double netoGR(double Coste, double Dto1, double Dto2)
{
    return Global::AplicaDescuentos(Coste, Dto1, Dto2);
}

} // namespace

// Only formats. Callers apply the discounts and multiply by quantity and measure first, so
// rounding to 3 decimals happens once, on the final amount.
QString TextoCoste(double Valor)
{
    return General::Float_ToStrFixedBlank(0, 3, Valor);
}

// ---- Columns ----

std::vector<TColumna> ColumnasContenido(TDatosEstructura_ModoContenidos Modo)
{
    // The position in each list is the column number TextoContenido receives. Moving or inserting
    // a column here means renumbering the cases of the matching text function, and for profiles
    // also the 2 returned by ColumnaCortes.
    switch (Modo) {
    case demcPerfiles1:
    case demcPerfiles2:
        return {colGR("Código", 11, kIzqGR),      colGR("±", 1, kCenGR),   colGR("Cortes", 6, kCenGR), colGR("Utilización", 11, kIzqGR),
                colGR("Subu", 4, kIzqGR),         colGR("Aca", 3, kIzqGR), colGR("Descripción", 40, kIzqGR)};
    case demcAccesorios:
        return {colGR("Código", 13, kIzqGR),   colGR("±", 1, kCenGR), colGR("µ", 1, kCenGR), colGR("Unidades", 8, kIzqGR),
                colGR("Medida de...a", 13, kIzqGR), colGR("Descripción", 40, kIzqGR)};
    case demcPaneles:
        return {colGR("Código", 13, kIzqGR), colGR("±", 1, kCenGR), colGR("Tipo", 6, kIzqGR),
                colGR("Información adicional", 50, kIzqGR), colGR("Descripción", 40, kIzqGR)};
    case demcCajones: return {colGR("Código", 13, kIzqGR), colGR("Descripción", 40, kIzqGR)};
    default: return {};
    }
}

std::vector<TColumna> ColumnasDespiece(TDatosEstructura_ModoDespiece Modo, const TEstadoColumnas& e)
{
    // The finish needs only a priced structure; the cost also needs the right to see costs. Both
    // columns stay in the list when hidden, so TextoDespiece can use fixed numbers whatever the
    // state.
    const bool acab = e.CalcPresupOk;
    const bool coste = e.CalcPresupOk && e.Costes;
    switch (Modo) {
    case demdPerfiles:
        return {colGR("Código", 13, kIzqGR), colGR("Pre", 3, kCenGR),     colGR("Aca", 3, kIzqGR),
                colGR("Cortes", 6, kCenGR),  colGR("Medida", 10, kDerGR), colGR("Cantida", 7, kDerGR),
                colGR("Acab", 4, kIzqGR, acab), colGR("Coste tot", 10, kDerGR, coste), colGR("Descripción", 40, kIzqGR)};
    case demdAccesorios:
        return {colGR("Código", 13, kIzqGR),    colGR("Pre", 3, kCenGR),  colGR("Mic", 3, kCenGR),
                colGR("Unidades", 13, kDerGR),  colGR("Acab", 4, kIzqGR, acab), colGR("Coste tot", 10, kDerGR, coste),
                colGR("Descripción", 40, kIzqGR)};
    case demdPaneles:
        return {colGR("Tipo", 6, kIzqGR),        colGR("Código", 13, kIzqGR),       colGR("Ancho", 9, kDerGR),
                colGR("Alto", 9, kDerGR),        colGR("Cantida", 7, kDerGR),       colGR("Barrotillo", 30, kIzqGR),
                colGR("Acab", 4, kIzqGR, acab),  colGR("Coste tot", 10, kDerGR, coste), colGR("Descripción", 40, kIzqGR)};
    // Drawers have no finish column, so their cost is column 6, not 7 as for profiles and panels.
    case demdCajones:
        return {colGR("Código", 13, kIzqGR), colGR("Ancho", 5, kDerGR),  colGR("Alto", 5, kDerGR),
                colGR("HueAnc", 6, kDerGR),  colGR("HueAlt", 6, kDerGR), colGR("Canti", 5, kDerGR),
                colGR("Coste tot", 10, kDerGR, coste), colGR("Descripción", 40, kIzqGR)};
    default: return {};
    }
}

std::vector<TColumna> ColumnasMateriales(const TEstadoColumnas& e)
{
    const bool calc = e.MateMostrarCalculos;
    // The last caption of the calculated group follows MateIncluirBeneficio. TextoMaterial gets
    // its own IncluirBeneficio argument, and the two must agree or the heading will not describe
    // the amount below it.
    return {colGR("Linea", 4, kDerGR),        colGR("Tipo", 6, kIzqGR),         colGR("Aca", 3, kIzqGR),
            colGR("µ", 1, kCenGR),            colGR("Codigo", 13, kIzqGR),      colGR("Unids", 6, kDerGR),
            colGR("Medid/ancho", 11, kDerGR), colGR("Alto", 11, kDerGR),        colGR("Acab", 4, kIzqGR, calc),
            colGR("Unidad", 6, kIzqGR, calc), colGR("Medida", 11, kDerGR, calc),
            colGR(e.MateIncluirBeneficio ? "Importe" : "Coste", 11, kDerGR, calc), colGR("Descripción", 40, kIzqGR)};
}

std::vector<TColumna> ColumnasConceptos(const TEstadoColumnas& e)
{
    // As with materials, the caption depends on the profit flag, and TextoConcepto must be given
    // the same value. Only the amount column can be hidden.
    return {colGR("Linea", 4, kDerGR), colGR("Codigo", 5, kIzqGR), colGR("Descripción", 40, kIzqGR), colGR("Unidades", 10, kDerGR),
            colGR(e.ConcIncluirBeneficio ? "Importe" : "Coste", 14, kDerGR, e.ConcMostrarCalculos)};
}

// ---- Rows ----

int LineasContenido(const TEstructura& E, TDatosEstructura_ModoContenidos Modo)
{
    switch (Modo) {
    case demcPerfiles1: return E.Perfiles1().Count();
    case demcPerfiles2: return E.Perfiles2().Count();
    case demcAccesorios: return E.Accesorios().Count();
    case demcPaneles: return E.Paneles().Count();
    case demcCajones: return E.Cajones().Count();
    default: return 0;
    }
}

int LineasDespiece(const TEstructura& E, TDatosEstructura_ModoDespiece Modo)
{
    switch (Modo) {
    case demdPerfiles: return E.DesPerfiles().Count();
    case demdAccesorios: return E.DesAccesorios().Count();
    case demdPaneles: return E.DesPaneles().Count();
    case demdCajones: return E.DesCajones().Count();
    default: return 0;
    }
}

QString TextoContenido(const TEstructura& E, TDatosEstructura_ModoContenidos Modo, int Linea, int Columna)
{
    // A row whose code is blank shows the placeholder in column 0 and nothing elsewhere, unless
    // SiempreTexto is set. Texto is an argument, so it has been worked out before the code is
    // looked at; the cell functions must therefore cope with rows that have no code.
    const auto conCodigo = [&](const QString& Codigo, const QString& Texto, bool SiempreTexto = false) {
        if (!General::Str_IsBlank(Codigo) || SiempreTexto)
            return Texto;
        return Columna == 0 ? kNoDefinidoGR : QString();
    };
    switch (Modo) {
    case demcPerfiles1:
        if (const TEstructuraPerfil1* p = E.Perfiles1().Items(Linea))
            return conCodigo(p->Codigo, textoPerfilGR(*p, Columna));
        break;
    case demcPerfiles2:
        if (const TEstructuraPerfil2* p = E.Perfiles2().Items(Linea))
            return conCodigo(p->Codigo, textoPerfilGR(*p, Columna));
        break;
    case demcAccesorios:
        if (const TEstructuraAccesorio* a = E.Accesorios().Items(Linea))
            return conCodigo(a->Codigo, textoAccesorioGR(*a, Columna));
        break;
    case demcPaneles:
        // Column 2, the panel type, is shown even without a code, so a place still undefined tells
        // what kind of panel it holds.
        if (const TEstructuraPanel* p = E.Paneles().Items(Linea))
            return conCodigo(p->Codigo, textoPanelGR(*p, Columna), Columna == 2);
        break;
    case demcCajones:
        if (const TEstructuraCajon* c = E.Cajones().Items(Linea))
            return conCodigo(c->Codigo, Columna == 0 ? c->Codigo : Columna == 1 ? c->LoadedDescripcion : QString());
        break;
    default: break;
    }
    return {};
}

// A column without a case leaves the inner switch, then the outer one, and ends at the empty text
// at the bottom. Profile column 3 takes that path because the cut figure is drawn there.
QString TextoDespiece(const TEstructura& E, TDatosEstructura_ModoDespiece Modo, int Linea, int Columna)
{
    switch (Modo) {
    case demdPerfiles:
        if (const TEstructuraDesPerfil* p = E.DesPerfiles().Items(Linea)) {
            switch (Columna) {
            case 0: return p->Codigo;
            case 1: return marcaGR(p->EsPrecerco, "Pre");
            case 2: return acabado3GR(p->TipoAcabado);
            case 4: return enteroGR(p->Medida);
            case 5: return enteroGR(p->Cantidad);
            case 6: return p->Presup_Acabado;
            // The net price is per 1000 units of Medida: a net cost of 10, Medida 1500 and
            // Cantidad 2 give 10 * 1500 / 1000 * 2 = 30. Starting from the double keeps the whole
            // product in floating point, so no integer division cuts off the fraction.
            case 7:
                return TextoCoste(netoGR(p->Presup_ProvCoste, p->Presup_ProvDto1, p->Presup_ProvDto2) * p->Medida /
                                  1000.0 * p->Cantidad);
            case 8: return p->LoadedDescripcion;
            default: break;
            }
        }
        break;
    case demdAccesorios:
        if (const TEstructuraDesAccesorio* a = E.DesAccesorios().Items(Linea)) {
            switch (Columna) {
            case 0: return a->Codigo;
            case 1: return marcaGR(a->EsPrecerco, "Pre");
            case 2: return marcaGR(a->EsMicroventilacion, "Mic");
            case 3: return cortoGR(a->Unidades, 3);
            case 4: return a->Presup_Acabado;
            // Unidades can be fractional, as column 3 shows it with up to 3 decimals, and it
            // multiplies the net cost directly with no measure involved.
            case 5: return TextoCoste(netoGR(a->Presup_ProvCoste, a->Presup_ProvDto1, a->Presup_ProvDto2) * a->Unidades);
            case 6: return a->LoadedDescripcion;
            default: break;
            }
        }
        break;
    case demdPaneles:
        if (const TEstructuraDesPanel* p = E.DesPaneles().Items(Linea)) {
            switch (Columna) {
            case 0: return DatosEstructura_DesPanelTipo_Texto(p->DesPanelTipo, 0);
            case 1: return p->PanelCodigo;
            case 2: return enteroGR(p->PanelAncho);
            case 3: return enteroGR(p->PanelAlto);
            case 4: return enteroGR(p->Cantidad);
            // One direction with bars is enough here, so 2 horizontal and 0 vertical read "2h*0v"
            // followed by the bar code in brackets. Only two zeros leave the cell empty.
            case 5:
                if (p->BarroHor == 0 && p->BarroVer == 0)
                    return {};
                return enteroGR(p->BarroHor) + QStringLiteral("h*") + enteroGR(p->BarroVer) + QStringLiteral("v (Barrotillo ") +
                       General::Str_TrimRight(p->BarroCodigo) + u')';
            case 6: return p->Presup_Panel_Acabado;
            // Priced per piece: the panel's width and height do not enter this product.
            case 7: return TextoCoste(netoGR(p->Presup_ProvCoste, p->Presup_ProvDto1, p->Presup_ProvDto2) * p->Cantidad);
            case 8: return p->LoadedDescripcion;
            default: break;
            }
        }
        break;
    case demdCajones:
        if (const TEstructuraDesCajon* c = E.DesCajones().Items(Linea)) {
            switch (Columna) {
            case 0: return c->Codigo;
            case 1: return enteroGR(c->Ancho);
            case 2: return enteroGR(c->Alto);
            case 3: return enteroGR(c->HueAncho);
            case 4: return enteroGR(c->HueAlto);
            case 5: return enteroGR(c->Cantidad);
            // Presup_M2 multiplies the cost as well as the quantity: a net cost of 20, 2 pieces
            // and a Presup_M2 of 1.5 give 60.
            case 6:
                return TextoCoste(netoGR(c->Presup_ProvCoste, c->Presup_ProvDto1, c->Presup_ProvDto2) * c->Cantidad *
                                  c->Presup_M2);
            case 7: return c->LoadedDescripcion;
            default: break;
            }
        }
        break;
    default: break;
    }
    return {};
}

QString TextoMaterial(const TDatos_MaterialesExtra& M, int Linea, int Columna, double PtjBeneficio,
                      bool IncluirBeneficio)
{
    // Linea is an index into the list. The number printed in column 0 is the item's own Linea
    // field, which need not be equal to it.
    const TDatos_MaterialesExtra_Item* m = M.Items_Get(Linea);
    if (!m)
        return {};
    switch (Columna) {
    case 0: return General::Int_ToStrRight(m->Linea, 4);
    case 1: return DatosMaterialExtra_Tipo_Texto(m->MaterialExtraTipo, 6);
    // Finish and microventilation each belong to one kind of material, so the type is tested first
    // and a value left in the field of another kind is not shown.
    case 2: return m->MaterialExtraTipo == dmetPerfil ? acabado3GR(m->TipoAcabado) : QString();
    case 3: return marcaGR(m->MaterialExtraTipo == dmetAccesorio && m->Microventilacion, "µ");
    case 4: return m->Codigo;
    case 5: return General::Int_ToStrGrouped(m->Unidades);
    case 6: return cortoGR(m->Medida1, 3);
    case 7: return cortoGR(m->Medida2, 3);
    case 8: return m->CalcAcabado;
    case 9: return DatosAccesorio_Unidad_Texto(m->CalcUnidad, 6);
    case 10: return cortoGR(m->CalcMedida, 3);
    // Net cost times units times measure, with the profit added last: 10 * 3 * 2 = 60, and a
    // PtjBeneficio of 25 makes it 60 * 1.25 = 75. CalcMedida is a factor, so a measure of 0 makes
    // the amount 0.
    case 11: {
        double importe = netoGR(m->CalcCoste, m->CalcDto1, m->CalcDto2) * m->Unidades * m->CalcMedida;
        if (IncluirBeneficio)
            importe *= 1 + PtjBeneficio / 100;
        return General::Float_ToStrFixed(0, 3, importe);
    }
    case 12: return m->LoadedDescripcion;
    default: return {};
    }
}

QString TextoConcepto(const TDatos_Conceptos& C, int Linea, int Columna, double PtjBeneficio, bool IncluirBeneficio)
{
    const TDatos_Conceptos_Item* c = C.Items_Get(Linea);
    if (!c)
        return {};
    switch (Columna) {
    case 0: return General::Int_ToStrRight(c->Linea, 4);
    case 1: return c->Codigo;
    case 2: return c->Descripcion;
    case 3: return General::Float_ToStrFixed(0, 2, c->Unidades);
    case 4:
        // Concepts carry no discounts, so the cost is used as it is: 2 units at 50 with 10 percent
        // profit give 110. The blank format leaves a zero amount empty, unlike the materials grid,
        // which uses the plain fixed one.
        return General::Float_ToStrFixedBlank(0, 4,
                                              c->Unidades * c->CalcCoste * (IncluirBeneficio ? 1 + PtjBeneficio / 100 : 1));
    default: return {};
    }
}

// ---- Cut figure ----

int ColumnaCortes(TGrid Grid, int Modo)
{
    // Modo is a plain int because its meaning depends on Grid: a contents kind for one, a cut-list
    // kind for the other. Grid must be compared too, since the same number can stand for different
    // kinds. The results are positions in ColumnasContenido and ColumnasDespiece.
    if (Grid == gContenido && (Modo == demcPerfiles1 || Modo == demcPerfiles2))
        return 2;
    if (Grid == gDespiece && Modo == demdPerfiles)
        return 3;
    return -1;
}

// Contents rows with a blank code give no figure, in line with the placeholder text of
// TextoContenido; cut-list rows are not tested for a code. Callers must handle the empty optional
// before drawing.
std::optional<TCortesFila> CortesFila(const TEstructura& E, TGrid Grid, int Modo, int Linea)
{
    if (Grid == gContenido && Modo == demcPerfiles1) {
        const TEstructuraPerfil1* p = E.Perfiles1().Items(Linea);
        if (!p || General::Str_IsBlank(p->Codigo))
            return std::nullopt;
        // Only primary profiles pass through the inverse flags; the other two branches hand over
        // the stored cuts unchanged. The values are placed by position, CorteD into Izquierda and
        // CorteI into Derecha, so swapping them would mirror the figure.
        return TCortesFila{DatosPerfil_Corte_Aplica135(p->CorteD, p->InversoD),
                           DatosPerfil_Corte_Aplica135(p->CorteI, p->InversoI)};
    }
    if (Grid == gContenido && Modo == demcPerfiles2) {
        const TEstructuraPerfil2* p = E.Perfiles2().Items(Linea);
        if (!p || General::Str_IsBlank(p->Codigo))
            return std::nullopt;
        return TCortesFila{p->CorteD, p->CorteI};
    }
    if (Grid == gDespiece && Modo == demdPerfiles) {
        const TEstructuraDesPerfil* p = E.DesPerfiles().Items(Linea);
        if (!p)
            return std::nullopt;
        return TCortesFila{p->CorteD, p->CorteI};
    }
    return std::nullopt;
}

std::array<QPoint, 4> FiguraCorte(const QRect& Celda, TDatosPerfil_Corte Izquierda, TDatosPerfil_Corte Derecha)
{
    // The cell's right and bottom edges are exclusive (left + width).
    const int l = Celda.left(), t = Celda.top(), r = Celda.left() + Celda.width(), b = Celda.top() + Celda.height();
    // The figure keeps 2 pixels from the sides and 5 from top and bottom. A cell at (0, 0) of 100
    // by 20 starts as (2, 5), (2, 15), (98, 15), (98, 5).
    QPoint ti(l + 2, t + 5), bi(l + 2, b - 5), bd(r - 2, b - 5), td(r - 2, t + 5);
    // Moving a corner sideways by exactly the figure's height is what makes the slope 45º. In the
    // 100 by 20 cell h is 10, so a left dpc45 moves the top corner to (12, 5) and a right dpc135
    // moves the bottom one to (88, 15). The cell must be over 10 pixels high for h to be positive.
    const int h = (b - 5) - (t + 5);
    if (Izquierda == dpc45)
        ti.rx() += h;
    else if (Izquierda == dpc135)
        bi.rx() += h;
    if (Derecha == dpc45)
        td.rx() -= h;
    else if (Derecha == dpc135)
        bd.rx() -= h;
    // The corners go round the outline in order, so joining them one after another and closing the
    // shape does not cross the middle.
    return {ti, bi, bd, td};
}

// ---- Row selection ----

TFilaArticulo FilaContenido(const TEstructura& E, TDatosEstructura_ModoContenidos Modo, int Linea)
{
    // Starts as no row: unless an item is found, Valido stays false and E stays -1. A row found
    // with a blank code is still valid, because its place is what the editors need.
    TFilaArticulo f;
    switch (Modo) {
    case demcPerfiles1:
        if (const TEstructuraPerfil1* p = E.Perfiles1().Items(Linea))
            f = {true, p->Codigo, datePerfil, p->E, p->Z, p->S, -1};
        break;
    case demcPerfiles2:
        if (const TEstructuraPerfil2* p = E.Perfiles2().Items(Linea))
            f = {true, p->Codigo, datePerfil, p->E, p->Z, p->S, p->N};
        break;
    case demcAccesorios:
        if (const TEstructuraAccesorio* a = E.Accesorios().Items(Linea))
            f = {true, a->Codigo, dateAccesorio, a->E, a->Z, a->S, a->N};
        break;
    case demcPaneles:
        if (const TEstructuraPanel* p = E.Paneles().Items(Linea)) {
            // The inner shutter is sought among the inner shutters, not the glass.
            if (p->PanelTipo == deptVidrioFrailero)
                f = {true, p->CodigoFrailero, dateFrailero, p->E, 0, 0, -1};
            else
                f = {true, p->Codigo, Estructura::PanelTipo_ATipoExtendido(p->PanelTipo), p->E, 0, 0, -1};
        }
        break;
    case demcCajones:
        // Drawers have only E of their own; Z 0 and S 2 are fixed values that AccionContenido
        // passes on as the place.
        if (const TEstructuraCajon* c = E.Cajones().Items(Linea))
            f = {true, c->Codigo, dateCajon, c->E, 0, 2, -1};
        break;
    default: break;
    }
    return f;
}

TFilaArticulo FilaDespiece(const TEstructura& E, TDatosEstructura_ModoDespiece Modo, int Linea)
{
    // Cut-list rows stand for an article but for no place, so only the first three members are
    // given and E, Z, S and N keep their defaults.
    TFilaArticulo f;
    switch (Modo) {
    case demdPerfiles:
        if (const TEstructuraDesPerfil* p = E.DesPerfiles().Items(Linea))
            f = {true, p->Codigo, datePerfil};
        break;
    case demdAccesorios:
        if (const TEstructuraDesAccesorio* a = E.DesAccesorios().Items(Linea))
            f = {true, a->Codigo, dateAccesorio};
        break;
    case demdPaneles:
        if (const TEstructuraDesPanel* p = E.DesPaneles().Items(Linea))
            f = {true, p->PanelCodigo, Estructura::DesPanelTipo_ATipoExtendido(p->DesPanelTipo)};
        break;
    case demdCajones:
        if (const TEstructuraDesCajon* c = E.DesCajones().Items(Linea))
            f = {true, c->Codigo, dateCajon};
        break;
    default: break;
    }
    return f;
}

std::optional<TTablaArticulo> TablaArticulo(TDatosArticulo_TipoExtendido Tipo)
{
    // The key width is 13 unless a case gives another; only ESTRUCTU does, with 15. An empty
    // picture name means the table has no picture field.
    const auto t = [](const char* Tabla, const char* Imagen, int Ancho = 13) {
        return TTablaArticulo{QString::fromLatin1(Tabla), QString::fromLatin1(Imagen), Ancho};
    };
    switch (Tipo) {
    case dateMaterialLibre: return t("MATELIBR", "");
    case datePerfil: return t("PERFILES", "DIBBMP");
    case dateAccesorio: return t("ACCESORI", "IMG");
    case dateVidrio: return t("VIDRIOS", "");
    case datePanel: return t("PANELES", "");
    case dateCajon: return t("CAJONES", "");
    case dateBarrotillo: return t("BARROTIL", "IMG");
    case dateTablaJunquillos: return t("TABJUNQU", "");
    case dateLamas: return t("LAMAS", "IMG");
    case dateFrailero: return t("FRAILERO", "IMG");
    case dateEstructura: return t("ESTRUCTU", "IMG", 15);
    default: return std::nullopt;
    }
}

int LineaDeLugar(const TEstructura& E, TDatosEstructura_ModoContenidos Modo, int PE, int PZ, int PS)
{
    // A negative PE means the view has no place selected, so no list is searched.
    if (PE < 0)
        return -1;
    switch (Modo) {
    case demcPerfiles1: return E.Perfiles1().IndexOf(PE, PZ, PS);
    // Several items can share a place here, told apart by the fourth index; 0 asks for the first.
    // Panels and drawers are found by PE alone, and PZ and PS are ignored for them.
    case demcPerfiles2: return E.Perfiles2().IndexOf(PE, PZ, PS, 0);
    case demcAccesorios: return E.Accesorios().IndexOf(PE, PZ, PS, 0);
    case demcPaneles: return E.Paneles().IndexOf(PE);
    case demcCajones: return E.Cajones().IndexOf(PE);
    default: return -1;
    }
}

// N is not compared, so each item at the view's place is marked, not just the first one that
// LineaDeLugar finds.
bool LineaMarcada(const TEstructura& E, TDatosEstructura_ModoContenidos Modo, int Linea, int PE, int PZ, int PS)
{
    if (Modo != demcPerfiles2 && Modo != demcAccesorios)
        return false;
    const TFilaArticulo f = FilaContenido(E, Modo, Linea);
    return f.Valido && f.E == PE && f.Z == PZ && f.S == PS;
}

// ---- Operations ----

bool GridEditable(TGrid Grid, bool EditMode)
{
    return Grid != gDespiece && EditMode;
}

unsigned OperacionesGrid(TGrid Grid, bool EditMode, TDatosEstructura_ModoContenidos Modo)
{
    // Show is allowed in each grid and mode, so the cut list gives 1. An editable contents grid
    // gives 15 for secondary profiles and accessories, and 11 (no Add) for the other kinds.
    unsigned ops = 1u << opShow;
    if (GridEditable(Grid, EditMode)) {
        ops |= (1u << opEdit) | (1u << opDelete);
        // In the contents grid, Add is limited to the two kinds that can hold several items at one
        // place. Modo has no effect on the other grids.
        if (Grid != gContenido || Modo == demcPerfiles2 || Modo == demcAccesorios)
            ops |= 1u << opAdd;
    }
    return ops;
}

TAccionContenido AccionContenido(const TEstructura& E, TDatosEstructura_ModoContenidos Modo, bool EditMode,
                                 TOperacion Op, int Linea, int PE, int PZ, int PS)
{
    TAccionContenido a;
    // Checked again here and not only where the operations are offered, so a call with a forbidden
    // operation returns the default action, which opens nothing.
    if (!(OperacionesGrid(gContenido, EditMode, Modo) & (1u << Op)))
        return a;
    // Add works on the view's place and ignores Linea, so it also works on an empty grid. N is -1
    // because no existing item is meant.
    if (Op == opAdd) {
        if (PE < 0)
            return a;
        a.E = PE;
        a.Z = PZ;
        a.S = PS;
        a.N = -1;
    } else {
        const TFilaArticulo f = FilaContenido(E, Modo, Linea);
        // The other operations need a real row with a place; a row outside the list or a negative
        // E ends here with nothing to open.
        if (!f.Valido || f.E < 0)
            return a;
        a.E = f.E;
        a.Z = f.Z;
        a.S = f.S;
        a.N = f.N;
    }
    // Indexed by the kind itself, so the order must follow the enum from demcPerfiles1 to
    // demcCajones, with slot 0 for no kind. A kind added to the enum needs an entry here, and the
    // range test on the next line keeps other values from reading past the table.
    static constexpr TEditorContenido kEditor[] = {ecNinguno, ecPerfil1, ecPerfil2, ecAccesorio, ecPanel, ecCajon};
    a.Editor = Modo >= demcPerfiles1 && Modo <= demcCajones ? kEditor[Modo] : ecNinguno;
    switch (Op) {
    case opShow: a.Modo = General::rem_Show; break;
    case opEdit: a.Modo = General::rem_Edit; break;
    case opAdd: a.Modo = General::rem_Add; break;
    // Delete replaces the kind's editor with the removal one, whatever the kind, and passes it the
    // edit mode.
    case opDelete: a.Editor = ecSuprimir; a.Modo = General::rem_Edit; break;
    }
    // Must come after the switch, because Delete changes Editor there. Show never marks the pages
    // as changed.
    a.Marca = Op != opShow && a.Editor != ecNinguno;
    // Clears the place and mode already filled in, so that "nothing to open" is always the same
    // default value.
    if (a.Editor == ecNinguno)
        a = {};
    return a;
}

// Accepting twice and then cancelling returns 2, with Reconstruye called twice. Both functions
// must be set: calling an empty std::function throws.
int BucleAnyadir(const std::function<bool(int& Item)>& Dialogo, const std::function<void(int Item)>& Reconstruye)
{
    int n = 0;
    for (;;) {
        // Set back to -1 on each round, so the dialog does not start from the index of the item
        // added before.
        int item = -1;
        if (!Dialogo(item))
            return n;
        ++n;
        // Runs before the dialog opens again, so the grid can already show the new item while the
        // user enters the next one.
        Reconstruye(item);
    }
}

} // namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_Grids
