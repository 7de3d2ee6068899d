/*
 * Builds the marked-up texts of the rows of a customer offer, and the amounts by part, for the
 * summary, extended and construction layouts. Etiquetas first loads the captions of one layout.
 * Componentes gathers from a structure the distinct codes of its parts, and TextoComponentes turns
 * them into a block that the caller hands to Contenido, which puts it between the finish and the
 * line number. Contenido, ContenidoSintetica and TotalesPorPartidas each fill a local TTexto,
 * which appends in call order, so the order of the calls is the printed order. Nothing is kept
 * between calls.
 */
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaCliente_Textos.h"

#include "catalogue/perfiles/Global_Perfiles.h"
#include "documents/Datos_DiarioCostesEImportesCabecera.h"
#include "foundation/enums/Enums_Common.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "foundation/idioma/Global_Idioma.h"
#include "report/ReportMarkup.h"
#include "store/Global_Lookups.h"
#include "structure/Estructura.h"

#include <algorithm>
#include <initializer_list>

namespace talvex::DiarioPresupuestos_Impreso_OfertaCliente_Textos {

using namespace Datos;
using DiarioPresupuestos_Impreso_OfertaCliente::LineaStr;
using DiarioPresupuestos_Impreso_OfertaCliente::TextoDescuentoLinea;
using DiarioPresupuestos_Impreso_OfertaCliente::TextoImporte3;

namespace {

// Both characters count: TTexto::Texto looks for this exact pair when it drops an opening break.
const QString kSalto = QStringLiteral("\r\n");
// Width of one code inside a component key. Glass keys hold two codes, so the second begins at
// position 13; clave writes with this width and NombreComponente cuts with it.
constexpr int kAnchoClave = 13;

// The labels' texts by layout: summary (set 25), extended (23), construction
// (22); none (IdiomaRef{}) where the layout has none.
struct TEtiquetaIdioma {
    // A pointer to member, so that one loop in Etiquetas can fill every caption of the table.
    QString TEtiquetas::*Campo;
    // Indexed directly by TFormato, so the order of the three entries must follow the values of
    // that enum.
    IdiomaRef Ref[3];
};
// An empty entry leaves the caption blank in that layout. Vidrio has a text in the summary layout
// alone because Contenido prints it only there; the other two list the components instead.
const TEtiquetaIdioma kEtiquetas[] = {
    {&TEtiquetas::Descripcion, {IdiomaRef{25, 80}, IdiomaRef{23, 80}, IdiomaRef{22, 80}}},
    {&TEtiquetas::Acabado, {IdiomaRef{25, 81}, IdiomaRef{23, 81}, IdiomaRef{22, 81}}},
    {&TEtiquetas::Linea, {IdiomaRef{25, 82}, IdiomaRef{23, 82}, IdiomaRef{22, 82}}},
    {&TEtiquetas::Referencia, {IdiomaRef{25, 83}, IdiomaRef{23, 83}, IdiomaRef{22, 83}}},
    {&TEtiquetas::Medidas, {IdiomaRef{25, 84}, IdiomaRef{23, 84}, IdiomaRef{22, 84}}},
    {&TEtiquetas::Por, {IdiomaRef{25, 85}, IdiomaRef{23, 85}, IdiomaRef{22, 85}}},
    {&TEtiquetas::Unidades, {IdiomaRef{25, 86}, IdiomaRef{23, 86}, IdiomaRef{}}},
    {&TEtiquetas::Precio, {IdiomaRef{25, 87}, IdiomaRef{23, 87}, IdiomaRef{}}},
    {&TEtiquetas::Importe, {IdiomaRef{25, 88}, IdiomaRef{23, 88}, IdiomaRef{}}},
    {&TEtiquetas::ImporteCDto, {IdiomaRef{25, 89}, IdiomaRef{23, 89}, IdiomaRef{}}},
    {&TEtiquetas::Vidrio, {IdiomaRef{25, 90}, IdiomaRef{}, IdiomaRef{}}},
    {&TEtiquetas::Descuentos, {IdiomaRef{25, 91}, IdiomaRef{23, 91}, IdiomaRef{}}},
};
// The captions of the component lists, by TLista: extended and construction.
const IdiomaRef kCaptionsComponentes[kNumListas][2] = {
    {IdiomaRef{23, 92}, IdiomaRef{22, 92}}, {IdiomaRef{23, 93}, IdiomaRef{22, 93}},
    {IdiomaRef{23, 94}, IdiomaRef{22, 94}}, {IdiomaRef{23, 95}, IdiomaRef{22, 95}},
    {IdiomaRef{23, 96}, IdiomaRef{22, 96}}, {IdiomaRef{23, 97}, IdiomaRef{22, 97}},
    {IdiomaRef{23, 98}, IdiomaRef{22, 98}}, {IdiomaRef{23, 99}, IdiomaRef{22, 99}},
};

// Set 0 means that the layout has no such caption: the result is empty and no language text is
// looked up.
QString texto(const IdiomaRef& r)
{
    return r.Conjunto ? Global::Texto(r.Conjunto, r.Texto) : QString();
}

// For plain data from the records. Text that already carries markup, such as the result of negrita
// or of TextoComponentes, must not pass through here or its tags would be printed.
QString esc(const QString& s)
{
    return report::EscapaHtml(General::Str_Trim(s));
}

QString negrita(double Importe)
{
    return QStringLiteral("<b>") + TextoImporte3(Importe) + QStringLiteral("</b>");
}

// A composed text: labelled values one after the other.
class TTexto {
public:
    // The palette is held by reference, so it must outlive the object; a temporary would leave it
    // dangling.
    explicit TTexto(const TPaleta& Paleta) : FPaleta(Paleta) {}
    TTexto& L(const QString& Etiqueta, const QString& Valor, const QString& Sufijo = QString())
    {
        FTexto += DiarioPresupuestos_Impreso::TextoEtiquetado(FPaleta, Etiqueta, Valor, Sufijo);
        return *this;
    }
    // Appends a part as it stands, without label or escaping, so it must already be valid markup.
    TTexto& Pon(const QString& Parte)
    {
        FTexto += Parte;
        return *this;
    }
    QString Crudo() const { return FTexto; }
    // The text; a line break that would open it (its first parts were
    // empty) is left out.
    QString Texto() const
    {
        // Line breaks are passed as the start of a label, so one that opens the text sits just
        // behind the first tag and not at position 0. Hence the search for the first closing
        // bracket; a text without one comes back unchanged.
        QString t = FTexto;
        const qsizetype etiqueta = t.indexOf(u'>');
        if (etiqueta >= 0 && QStringView(t).mid(etiqueta + 1, kSalto.size()) == kSalto)
            t.remove(etiqueta + 1, kSalto.size());
        return t;
    }

private:
    const TPaleta& FPaleta;
    QString FTexto;
};

// Keeps the order of first appearance, which is the order of printing. The search is linear.
void anyadeClave(std::vector<QString>& Lista, const QString& Clave)
{
    if (std::find(Lista.begin(), Lista.end(), Clave) == Lista.end())
        Lista.push_back(Clave);
}

// Pads with blanks on the right: a code of 4 characters gets 9 more. Longer codes are not cut, so
// a code must fit in 13 characters for the second half of a glass key to start where
// NombreComponente expects it.
QString clave(const QString& Codigo)
{
    return Codigo.leftJustified(kAnchoClave);
}

// The line's amounts and, with line discounts, its amount after them.
void importes(TTexto& t, const TEtiquetas& E, const TImportes& I, bool HayDescuentoLineas)
{
    t.L(E.Importe, negrita(I.Importe));
    if (HayDescuentoLineas)
        t.L(E.ImporteCDto, negrita(I.ImporteC));
}

} // namespace

TEtiquetas Etiquetas(TFormato Formato)
{
    TEtiquetas e;
    for (const TEtiquetaIdioma& k : kEtiquetas)
        e.*k.Campo = texto(k.Ref[Formato]);
    // The summary layout has no component captions, so they stay as default constructed. In the
    // table's second index, false picks the extended column and true the construction one.
    if (Formato != tfResumido)
        for (int i = 0; i < kNumListas; ++i)
            e.Componentes[size_t(i)] = texto(kCaptionsComponentes[i][Formato == tfConstructora]);
    return e;
}

TComponentes Componentes(const TEstructura& Estructura)
{
    TComponentes c;
    auto& k = c.Claves;
    for (const TEstructuraPerfil1& p : Estructura.Perfiles1().Lista()) {
        switch (p.Utilizacion) {
        case dpuPriPrecerco: anyadeClave(k[tlPrecerco], clave(p.Codigo)); break;
        case dpuPriTapajuntas: anyadeClave(k[tlTapajuntas], clave(p.Codigo)); break;
        case dpuPriGuia: anyadeClave(k[tlGuia], clave(p.Codigo)); break;
        default: break;
        }
    }
    // Adds to the same lists as the first profiles, so a code used in both collections is still
    // listed once.
    for (const TEstructuraPerfil2& p : Estructura.Perfiles2().Lista()) {
        switch (p.Utilizacion) {
        case dpuSecTapajuntas: anyadeClave(k[tlTapajuntas], clave(p.Codigo)); break;
        case dpuSecGuia: anyadeClave(k[tlGuia], clave(p.Codigo)); break;
        default: break;
        }
    }
    for (const TEstructuraCajon& b : Estructura.Cajones().Lista())
        anyadeClave(k[tlCajon], clave(b.Codigo));
    for (const TEstructuraPanel& p : Estructura.Paneles().Lista()) {
        switch (p.PanelTipo) {
        // The key joins glass and glazing bar, so the same glass with and without bars gives two
        // entries, while two panes with the same pair give one.
        case deptVidrio: anyadeClave(k[tlVidrio], clave(p.Codigo) + clave(p.CodigoBarrotillo)); break;
        case deptPanel: anyadeClave(k[tlPanel], clave(p.Codigo)); break;
        case deptLamas: anyadeClave(k[tlLama], clave(p.Codigo)); break;
        // One panel feeds two lists here: its glass, with the same key as a plain pane, and its
        // shutter under its own code.
        case deptVidrioFrailero:
            anyadeClave(k[tlVidrio], clave(p.Codigo) + clave(p.CodigoBarrotillo));
            anyadeClave(k[tlFrailero], clave(p.CodigoFrailero));
            break;
        default: break;
        }
    }
    return c;
}

QString NombreComponente(TLista Lista, const QString& Clave)
{
    // Undoes the padding of clave before the lookup. In a glass key this takes the glass code
    // alone; what follows position 13 only tells whether there are bars.
    const QString codigo = General::Str_Trim(Clave.left(kAnchoClave));
    QString nombre;
    switch (Lista) {
    case tlPrecerco:
    case tlTapajuntas:
    case tlGuia: nombre = Global::Perfil_Nombre(codigo); break;
    case tlCajon: Global::Cajones_Nombre(codigo, nombre); break;
    case tlVidrio:
        Global::Vidrios_Nombre(codigo, nombre);
        if (General::Str_IsNotBlank(Clave.mid(kAnchoClave)))
            nombre += QStringLiteral(" con barrotillo");
        break;
    case tlPanel: Global::Paneles_Nombre(codigo, nombre); break;
    case tlLama: Global::Lamas_Nombre(codigo, nombre); break;
    case tlFrailero: Global::Frailero_Nombre(codigo, nombre); break;
    }
    return nombre;
}

// Each component goes on its own line, with the name in quotes: the opening quote ends the label
// and the closing one is the suffix. Nombre must return plain text, since its result is escaped
// here.
QString TextoComponentes(const TComponentes& C, const TEtiquetas& E, const TPaleta& Paleta,
                         const TNombreComponente& Nombre)
{
    TTexto t(Paleta);
    const QString comillas(u'"');
    for (int i = 0; i < kNumListas; ++i)
        for (const QString& k : C.Claves[size_t(i)])
            t.L(kSalto + E.Componentes[size_t(i)] + comillas, report::EscapaHtml(Nombre(TLista(i), k)), comillas);
    // Its first line break stays: the text it joins decides.
    return t.Crudo();
}

QString Contenido(TFormato Formato, const TEtiquetas& E, const TPaleta& Paleta, const TLinea& L,
                  const TImportes& I, const QString& Componentes, bool HayDescuentoLineas)
{
    // Three groups of line types share this layout code; a type outside them gives an empty text.
    // Componentes is used only for structures outside the summary layout.
    TTexto t(Paleta);
    const bool estructura = L.Tipo == dtlNormal;
    const bool conceptoOMateriales = L.Tipo == dtlConcepto || L.Tipo == dtlMateriales;
    const bool otra = L.Tipo == dtlDespunte || L.Tipo == dtlOfertas;
    if (!estructura && !conceptoOMateriales && !otra)
        return {};
    t.L(E.Descripcion, esc(L.Descripcio));
    if (estructura) {
        t.L(kSalto + E.Acabado, esc(L.Acabado));
        if (Formato == tfResumido)
            t.L(kSalto + E.Vidrio, esc(L.Vidrio));
        else
            t.Pon(Componentes);
    }
    t.L(kSalto + E.Linea, LineaStr(L.Linea));
    // The construction layout ends here, so units, price and amounts are never added to its rows;
    // reference and measures appear for structures alone.
    if (Formato == tfConstructora) {
        if (estructura)
            t.L(E.Referencia, esc(L.Referencia))
                .L(E.Medidas, General::Int_ToStrGrouped(L.Ancho))
                .L(E.Por, General::Int_ToStrGrouped(L.Alto));
        return t.Texto();
    }
    if (estructura || conceptoOMateriales) {
        t.L(E.Referencia, esc(L.Referencia));
        if (estructura)
            t.L(E.Medidas, General::Int_ToStrGrouped(L.Ancho)).L(E.Por, General::Int_ToStrGrouped(L.Alto));
        // The units with their decimals, so that the price and the amount
        // printed beside them agree (0,67 units printed as 1 beside an amount
        // that is 0,67 times the price).
        const bool decimales = Formato == tfResumido && conceptoOMateriales;
        t.L(kSalto + E.Unidades, decimales ? TextoHasta3(L.Cantidad) : General::Float_ToStrShort0(-1, 2, L.Cantidad));
        t.L(E.Precio, TextoHasta3(I.ImporteU));
    }
    importes(t, E, I, HayDescuentoLineas);
    return t.Texto();
}

QString ContenidoSintetica(TFormato Formato, const TEtiquetas& E, const TPaleta& Paleta, const TFilaSintetica& F,
                           bool HayDescuentoLineas)
{
    TTexto t(Paleta);
    t.L(E.Descripcion, esc(F.Texto)).L(kSalto + E.Linea, LineaStr(F.Linea));
    // The leading 0 fills the unit price, which importes does not read.
    if (Formato != tfConstructora)
        importes(t, E, TImportes{0, F.Importe, F.ImporteC}, HayDescuentoLineas);
    return t.Texto();
}

QString ContenidoDescuento(const TEtiquetas& E, const TPaleta& Paleta, double Descuento, const QString& Cadena,
                           bool HayDescuentoLineas)
{
    if (!HayDescuentoLineas || Cadena.isEmpty())
        return {};
    return DiarioPresupuestos_Impreso::TextoEtiquetado(Paleta, E.Descuentos, TextoDescuentoLinea(Descuento, Cadena));
}

QString TotalesPorPartidas(const TDatos_DiarioCostesEImportesCabecera& Cab, const TPaleta& Paleta)
{
    using namespace Documento;
    // With the discount shown in the lines, the totals start from the discounted amounts, so that
    // they match the rows. One array serves all the parts.
    const auto& f = Cab.FPtjDtoQueC == dpdqcIndicadoEnLineas ? Cab.FImporteC : Cab.FImporte;
    // A category must stand in one row only: listed twice it would be added twice, and left out it
    // would be missing from the foot. The rows print in this order.
    const struct {
        IdiomaRef Etiqueta;
        std::initializer_list<TCategoria> Categorias;
    } partes[] = {
        {IdiomaRef{22, 110}, {catPrP, catPrA}},
        {IdiomaRef{22, 111}, {catPer, catAcc, catMic}},
        {IdiomaRef{22, 112}, {catCaj}},
        {IdiomaRef{22, 113}, {catVid}},
        {IdiomaRef{22, 114}, {catPan}},
        {IdiomaRef{22, 115}, {catEla}},
        {IdiomaRef{22, 116}, {catCol}},
        {IdiomaRef{22, 117}, {catSeI}},
        {IdiomaRef{22, 118}, {catSeE}},
        {IdiomaRef{22, 119}, {catRec}},
        {IdiomaRef{22, 120}, {catMOt}},
        {IdiomaRef{22, 121}, {catCoO, catCoV, catLib, catNoC}},
        {IdiomaRef{22, 122}, {catDpV}},
        {IdiomaRef{22, 123}, {catOfV}},
    };
    TTexto t(Paleta);
    for (const auto& p : partes) {
        // Adds up the categories of one part: with 100, 20 and 5 in catPer, catAcc and catMic, the
        // second part shows 125.
        long double suma = 0;
        for (TCategoria c : p.Categorias)
            suma += f[size_t(c)];
        t.L(texto(p.Etiqueta), General::Float_ToStrShort(-1, 3, double(suma)));
    }
    return t.Texto();
}

// Contenido uses this both for the unit price and for the units of concepts and materials in the
// summary layout, so a change of the 3 alters both.
QString TextoHasta3(double Valor)
{
    return General::Float_ToStrShort0(-1, 3, Valor);
}

QString TextoImporte3Blanco(double Valor)
{
    return General::Float_ToStrFixedBlank(-1, 3, Valor);
}

} // namespace talvex::DiarioPresupuestos_Impreso_OfertaCliente_Textos
