/*
 * Turns a document's lines into rows of materials with net costs, merges equal rows, and copies a
 * finished row to a dataset. MaterialesDelDocumento loads the offers and has RecogeMateriales read
 * each line to be calculated into one reused TFuentesLinea, which AddLinea splits into rows for
 * the kinds chosen. Rows end in Add, accessories passing through AddAccesorio first. The offers
 * are state shared by the whole run: TomaDeOferta lowers what they cover, so earlier lines are
 * served first and AddOfertasSobrantes has to come after the last line.
 */
#include "printouts/internal/DiarioPresupuestos_Impreso_Materiales.h"

#include "printouts/internal/DiarioPresupuestos_Impreso_Interno.h"

#include "documents/Documento_Materiales.h"
#include "documents/Documento_Ofertas.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/General_Text.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "store/Global_Formulas.h"
#include "structure/Estructura.h"

#include <cmath>

namespace talvex::DiarioPresupuestos_Impreso_Materiales {

using namespace Datos;
namespace Interno = DiarioPresupuestos_Impreso_Interno;

namespace {

// Quantities are compared in millionths, so that 3 × 3,3333333 units still
// give 10 whole ones.
double limpia(double x)
{
    return General::Float_Round(x, 6);
}

// The separator keeps neighbouring fields apart, so that "1" and "23" do not read like "12" and
// "3". Referencia, Cortes and Pack are left out: rows differing only in them merge, and a field
// that must keep rows apart has to be added here.
QString clave(const TMaterial& m)
{
    const QChar s(0x1f);
    return QString::number(m.Linea) + s + m.Caso + s + m.TipoArt + s + m.Codigo + s + m.Acabado + s +
           QString::number(m.Largo) + s + QString::number(m.Alto) + s + m.BarCodigo + s + m.BarAcabado + s +
           QString::number(m.BarHor) + s + QString::number(m.BarVer);
}

} // namespace

double CosteNeto(double Coste, double Dto1, double Dto2)
{
    return Global::AplicaDescuentos(Coste, Dto1, Dto2);
}

// On false Elemento is left unset, so the result must be tested before Elemento is read.
bool ElementoDeExtra(TDatosMaterialExtra_Tipo Tipo, TDatosEstructura_QueElemento& Elemento)
{
    switch (Tipo) {
    case dmetMaterialLibre: Elemento = deqe_Libres; return true;
    case dmetPerfil: Elemento = deqe_Perfiles; return true;
    case dmetAccesorio: Elemento = deqe_Accesorios; return true;
    case dmetVidrio: Elemento = deqe_Vidrios; return true;
    case dmetPanel: Elemento = deqe_Paneles; return true;
    case dmetCajon: Elemento = deqe_Cajones; return true;
    default: return false;
    }
}

int Milimetros(double Metros)
{
    // An exact half goes to the even neighbour: 0.0625 m is 62.5 and gives 62, 0.1875 m is 187.5
    // and gives 188.
    return int(General::Float_RoundInt64(static_cast<long double>(Metros) * 1000));
}

QString TextoPack(const TDatos_Ofertas_Item& Oferta)
{
    return QString::number(Oferta.ComponenteUnidades) + u'x' + General::Str_Trim(Oferta.ComponenteCodigo);
}

double PacksSobrantes(const TDatos_Ofertas_Item& Oferta)
{
    // A pack partly used counts as a fraction: 25 units left in packs of 10 are 2.5 packs.
    return Global::Divide(Oferta.ComponenteUnidadesTot, Oferta.ComponenteUnidades);
}

TDatos_Ofertas_Item* TomaDeOferta(TDatos_Ofertas& Ofertas, const QString& Codigo, const QString& Acabado,
                                  double& Unidades, int& Tomadas)
{
    Tomadas = 0;
    // Rounded before the floor below: 9.9999999 would otherwise give 9 whole units and leave
    // almost one more as a rest.
    Unidades = limpia(Unidades);
    for (int n = 0; n < Ofertas.Items_Count(); ++n) {
        TDatos_Ofertas_Item* o = Ofertas.Items_Get(n);
        if (o->ComponenteCodigo != Codigo || o->PackAcabado != Acabado)
            continue;
        // The lesser of what the offer covers and the whole units needed, never below 0. A need of
        // 12.5 against 10 covered takes 10, leaves 2.5 and empties the offer; a later need of 4
        // then takes 0.
        Tomadas = std::max(0, int(std::min<double>(o->ComponenteUnidadesTot, std::floor(Unidades))));
        if (Tomadas > 0) {
            // Rounded again, since the subtraction can leave a tiny remainder that AddAccesorio
            // would list as a row.
            Unidades = limpia(Unidades - Tomadas);
            o->ComponenteUnidadesTot -= Tomadas;
        }
        return o;
    }
    return nullptr;
}

bool OfertasCalculadas(db::TDataSet* TablaCab)
{
    return DatosDptOfertas_Que_DeInteger(
               GeneralTable::TablaCampo_GetAsInteger(TablaCab, QStringLiteral("DPTOFETIP?"), 0)) == ddoqCalcularlas;
}

void CargaOfertas(db::TDataSet* TablaCab, TDatos_Ofertas& Ofertas)
{
    Ofertas.Clear();
    db::TField* blob = GeneralTable::Tabla_FieldByName(TablaCab, QStringLiteral("OFERTAS ?"));
    // The null test comes first because the later ones use the field. The list is cleared again so
    // that a failed load leaves no items behind.
    if (!blob || blob->IsNull() || blob->AsBytes().isEmpty() || !Ofertas.LoadFrom_BlobField(blob))
        Ofertas.Clear();
}

// Sets field values only: opening and posting the record are left to the caller, and so are Coste
// and Cortes, which are not written here.
void PonFila(db::TDataSet& Lineas, const TMaterial& M)
{
    using DiarioPresupuestos_Impreso::PonTexto;
    Lineas.FieldByName(QStringLiteral("LINEA"))->SetAsInteger(M.Linea);
    if (M.Linea >= 0)
        PonTexto(Lineas, QStringLiteral("LINEAYREFE"), Interno::LineaYReferencia(M.Linea, M.Referencia));
    PonTexto(Lineas, QStringLiteral("CASO"), M.Caso);
    PonTexto(Lineas, QStringLiteral("TIPOART"), M.TipoArt);
    PonTexto(Lineas, QStringLiteral("CODIGO"), M.Codigo);
    PonTexto(Lineas, QStringLiteral("NOMBRE"), Interno::NombreArticulo(M.TipoArt, M.Codigo));
    PonTexto(Lineas, QStringLiteral("ACABADO"), M.Acabado);
    PonTexto(Lineas, QStringLiteral("CANTIDAD"), Interno::TextoCantidad(M.Cantidad));
    PonTexto(Lineas, QStringLiteral("LARGO"), General::Int_ToStrGrouped(M.Largo));
    PonTexto(Lineas, QStringLiteral("ALTO"), General::Int_ToStrGrouped(M.Alto));
    PonTexto(Lineas, QStringLiteral("PACK"), M.Pack);
    PonTexto(Lineas, QStringLiteral("BARCODIGO"), M.BarCodigo);
    // The bar is looked up under its own kind, "BAR", because the row's TipoArt is that of the
    // glass that holds it.
    PonTexto(Lineas, QStringLiteral("BARNOMBRE"), Interno::NombreArticulo(QStringLiteral("BAR"), M.BarCodigo));
    PonTexto(Lineas, QStringLiteral("BARACABADO"), M.BarAcabado);
    // The h and v are added whatever the count, so these two texts are not empty even for rows
    // without bars.
    PonTexto(Lineas, QStringLiteral("BARHOR"), General::Int_ToStrGrouped(M.BarHor) + u'h');
    PonTexto(Lineas, QStringLiteral("BARVER"), General::Int_ToStrGrouped(M.BarVer) + u'v');
}

void LeeExtras(db::TDataSet* TablaLin, TDatos_MaterialesExtra& Extras)
{
    Extras.Clear();
    db::TField* extras = GeneralTable::Tabla_FieldByName(TablaLin, QStringLiteral("MATERIADDS ?"));
    // Has to be set before the load below, which is what it governs.
    Extras.SetLoadDescripciones(false);
    if (!extras || extras->IsNull() || extras->AsBytes().isEmpty() || !Extras.LoadFrom_BlobField(extras))
        Extras.Clear();
}

// --- A line's sources ------------------------------------------------------------------

TFuentesLinea::TFuentesLinea()
    : FEstructura(std::make_unique<TEstructura>()), FExtras(std::make_unique<TDatos_MaterialesExtra>())
{
}

// Defined here, where the two classes are complete; the header only declares them, and unique_ptr
// could not delete them there.
TFuentesLinea::~TFuentesLinea() = default;

void TFuentesLinea::Lee(db::TDataSet* TablaLin, TDatosTipoLinea Tipo)
{
    // The object is reused from line to line, so the flag and the extras are reset before any
    // return. The structure itself is not cleared: Estructura() belongs to the current line only
    // while HayEstructura() is true.
    FHayEstructura = false;
    FExtras->Clear();
    if (Tipo != dtlNormal && Tipo != dtlMateriales)
        return;
    if (Tipo == dtlNormal)
        FHayEstructura = FEstructura->LoadFromField(TablaLin->FieldByName(QStringLiteral("ESTRUCTURA")), true, false);
    LeeExtras(TablaLin, *FExtras);
}

// --- The list ---------------------------------------------------------------------------

TListaMateriales::TListaMateriales(const TOpciones& Opciones, TDatos_Ofertas& Ofertas)
    : FOpciones(Opciones), FOfertas(Ofertas)
{
}

void TListaMateriales::Add(const TMaterial& M)
{
    const QString k = clave(M);
    const auto i = FIndice.constFind(k);
    if (i != FIndice.constEnd()) {
        // The index holds positions, not pointers, because FItems may move its rows when it grows.
        // Coste is the total of the row, so it adds up like the quantity: 2 units for 10 and 3 for
        // 15 make 5 for 25.
        TMaterial& m = FItems[size_t(*i)];
        m.Cantidad += M.Cantidad;
        m.Coste += M.Coste;
        return;
    }
    FIndice.insert(k, int(FItems.size()));
    FItems.push_back(M);
}

void TListaMateriales::AddAccesorio(int Linea, const QString& Referencia, const QString& Codigo,
                                    const QString& Acabado, double Unidades, double Q, double CosteUd)
{
    // Trimmed first, as TomaDeOferta compares code and finish exactly.
    const QString codigo = General::Str_Trim(Codigo), acabado = General::Str_Trim(Acabado);
    double total = limpia(Unidades * Q);
    TMaterial m;
    m.Linea = Linea;
    m.Referencia = Referencia;
    m.Caso = QLatin1String(Interno::kCasoAccesorios);
    m.TipoArt = QStringLiteral("ACC");
    int c = 0;
    // A matching offer may have nothing left, so c is tested too. TomaDeOferta lowers total by the
    // units taken: 3.5 units × 4 make 14, and an offer covering 10 leads to a pack row of 10 and a
    // plain row of 4.
    if (FOpciones.DesglosarOfertas)
        if (const TDatos_Ofertas_Item* o = TomaDeOferta(FOfertas, codigo, acabado, total, c); o && c >= 1) {
            FHayDesgloseOfe = true;
            TMaterial pack = m;
            // The mark also enters the merge key, so these units stay apart from a plain row of
            // the same code.
            pack.Codigo = o->PackCodigo + QStringLiteral("(*)");
            pack.Acabado = o->PackAcabado;
            pack.Cantidad = c;
            pack.Pack = TextoPack(*o);
            // Cantidad counts accessories here, not packs, so the pack's cost is divided by its
            // units: a pack of 10 at 20 with 4 units taken costs 8.
            pack.Coste = Global::Divide(o->PackCosteUd, o->ComponenteUnidades) * c;
            Add(pack);
        }
    // A need wholly covered by the offer leaves no second row, and a quantity of zero or less
    // gives no row at all.
    if (total > 0) {
        m.Codigo = codigo;
        m.Acabado = acabado;
        m.Cantidad = total;
        m.Coste = total * CosteUd;
        Add(m);
    }
}

void TListaMateriales::AddLinea(int Linea, const QString& Referencia, const TFuentesLinea& Fuentes, double Q)
{
    TMaterial base;
    base.Linea = Linea;
    base.Referencia = Referencia;
    // The structure goes first, so an extra equal to one of its rows merges into that row and the
    // structure's cut picture stays.
    if (Fuentes.HayEstructura())
        addEstructura(base, Fuentes.Estructura(), Q);
    addExtras(base, Fuentes.Extras(), Q);
}

void TListaMateriales::addEstructura(const TMaterial& Base, const TEstructura& E, double Q)
{
    if (quiere(deqe_Perfiles))
        for (const TEstructuraDesPerfil& p : E.DesPerfiles().Lista()) {
            TMaterial m = Base;
            m.Caso = QLatin1String(Interno::kCasoPerfiles);
            m.TipoArt = QStringLiteral("PER");
            m.Codigo = General::Str_Trim(p.Codigo);
            m.Acabado = General::Str_Trim(p.Presup_Acabado);
            // Two pieces of 1500 mm on a line of quantity 3 give 6 here; at a net 4 per metre the
            // row costs 4 × 1500 / 1000 × 2 × 3 = 36.
            m.Cantidad = p.Cantidad * Q;
            m.Largo = p.Medida;
            m.Cortes = Interno::IndiceImagenCortes(p.CorteI, p.CorteD);
            // The profile's cost is by the metre.
            m.Coste = CosteNeto(p.Presup_ProvCoste, p.Presup_ProvDto1, p.Presup_ProvDto2) * p.Medida / 1000 *
                      p.Cantidad * Q;
            Add(m);
        }
    if (quiere(deqe_Accesorios))
        for (const TEstructuraDesAccesorio& a : E.DesAccesorios().Lista())
            AddAccesorio(Base.Linea, Base.Referencia, a.Codigo, a.Presup_Acabado, a.Unidades, Q,
                         CosteNeto(a.Presup_ProvCoste, a.Presup_ProvDto1, a.Presup_ProvDto2));
    // Glasses and panels come in one list, so each piece is tested against the option of its own
    // type; pieces of other types are skipped.
    for (const TEstructuraDesPanel& p : E.DesPaneles().Lista()) {
        const bool vidrio = p.DesPanelTipo == dedp_Vidrio;
        if (!(vidrio && quiere(deqe_Vidrios)) && !(p.DesPanelTipo == dedp_Panel && quiere(deqe_Paneles)))
            continue;
        TMaterial m = Base;
        m.Caso = QLatin1String(Interno::kCasoVidriosPaneles);
        m.TipoArt = vidrio ? QStringLiteral("VID") : QStringLiteral("PAN");
        m.Codigo = General::Str_Trim(p.PanelCodigo);
        m.Acabado = General::Str_Trim(p.Presup_Panel_Acabado);
        m.Cantidad = p.Cantidad * Q;
        m.Largo = p.PanelAncho;
        m.Alto = p.PanelAlto;
        m.BarCodigo = General::Str_Trim(p.BarroCodigo);
        m.BarAcabado = General::Str_Trim(p.Presup_Barro_Acabado);
        m.BarHor = p.BarroHor;
        m.BarVer = p.BarroVer;
        // The cost is taken per piece, without the measures, unlike the profiles' (by length) and
        // the drawers' (times Presup_M2).
        m.Coste = CosteNeto(p.Presup_ProvCoste, p.Presup_ProvDto1, p.Presup_ProvDto2) * p.Cantidad * Q;
        Add(m);
    }
    if (quiere(deqe_Cajones))
        for (const TEstructuraDesCajon& c : E.DesCajones().Lista()) {
            TMaterial m = Base;
            m.Caso = QLatin1String(Interno::kCasoCajones);
            m.TipoArt = QStringLiteral("CAJ");
            m.Codigo = General::Str_Trim(c.Codigo);
            m.Cantidad = c.Cantidad * Q;
            m.Largo = c.Ancho;
            m.Alto = c.Alto;
            m.Coste = CosteNeto(c.Presup_ProvCoste, c.Presup_ProvDto1, c.Presup_ProvDto2) * c.Cantidad * Q *
                      c.Presup_M2;
            Add(m);
        }
}

void TListaMateriales::addExtras(const TMaterial& Base, const TDatos_MaterialesExtra& M, double Q)
{
    const bool costes = FOpciones.Costes;
    for (int n = 0; n < M.Items_Count(); ++n) {
        const TDatos_MaterialesExtra_Item& i = *M.Items_Get(n);
        const double neto = CosteNeto(i.CalcCoste, i.CalcDto1, i.CalcDto2);
        TMaterial m = Base;
        m.Codigo = General::Str_Trim(i.Codigo);
        m.Cantidad = i.Unidades * Q;
        m.Largo = Milimetros(i.Medida1);
        m.Alto = Milimetros(i.Medida2);
        m.Coste = neto * i.Unidades * Q * i.CalcMedida;
        const QString acabado = General::Str_Trim(i.CalcAcabado);
        TDatosEstructura_QueElemento elemento;
        // The kind is checked before the switch, so only the six known kinds reach it. Elemento is
        // read only when the call has set it.
        if (!ElementoDeExtra(i.MaterialExtraTipo, elemento) || !quiere(elemento))
            continue;
        switch (i.MaterialExtraTipo) {
        case dmetMaterialLibre:
            m.Caso = QLatin1String(Interno::kCasoLibres);
            m.TipoArt = QStringLiteral("MAT");
            m.Acabado = acabado;
            break;
        case dmetPerfil:
            m.Caso = QLatin1String(Interno::kCasoPerfiles);
            m.TipoArt = QStringLiteral("PER");
            m.Acabado = acabado;
            // Drops the second measure: the structure's profiles carry no height, and a value here
            // would keep equal profiles from merging with them.
            m.Alto = 0;
            m.Cortes = 0;   // square ends
            break;
        case dmetAccesorio:
            // Its units are the items' units times the measure of each, as
            // the document costs it.
            AddAccesorio(Base.Linea, Base.Referencia, i.Codigo, i.CalcAcabado, i.Unidades * i.Medida1, Q, neto);
            // AddAccesorio has already added its own rows; going on to the Add below would list
            // the accessory twice.
            continue;
        case dmetVidrio:
            m.Caso = QLatin1String(Interno::kCasoVidriosPaneles);
            m.TipoArt = QStringLiteral("VID");
            // Glasses carry their finish only in the costs, panels and drawers only in the cut
            // list. The finish is part of the merge key, so where it is blank, pieces differing
            // only in it become one row.
            m.Acabado = costes ? acabado : QString();
            break;
        case dmetPanel:
            m.Caso = QLatin1String(Interno::kCasoVidriosPaneles);
            m.TipoArt = QStringLiteral("PAN");
            m.Acabado = costes ? QString() : acabado;
            break;
        // Drawers are the only kind left at this point. A kind added to ElementoDeExtra needs its
        // own case here, or it would be listed as a drawer.
        default:   // dmetCajon
            m.Caso = QLatin1String(Interno::kCasoCajones);
            m.TipoArt = QStringLiteral("CAJ");
            m.Acabado = costes ? QString() : acabado;
            break;
        }
        Add(m);
    }
}

void TListaMateriales::AddOfertasSobrantes()
{
    if (!quiere(deqe_Accesorios))
        return;
    // This does not depend on the split: when it is off no line has taken units, and the offers
    // are listed with all they cover.
    for (int n = 0; n < FOfertas.Items_Count(); ++n) {
        const TDatos_Ofertas_Item& o = *FOfertas.Items_Get(n);
        if (o.ComponenteUnidadesTot <= 0)
            continue;
        TMaterial m;
        m.Linea = FOpciones.Costes ? 0 : -1;
        m.Caso = QLatin1String(Interno::kCasoOfertas);
        m.TipoArt = QStringLiteral("ACC");
        m.Codigo = o.PackCodigo;
        m.Acabado = o.PackAcabado;
        // Counted in packs, not in accessories as in the "(*)" rows, so the cost below uses the
        // whole pack's price: 2.5 packs at 20 make 50.
        m.Cantidad = PacksSobrantes(o);
        m.Pack = TextoPack(o);
        m.Coste = m.Cantidad * o.PackCosteUd;
        Add(m);
    }
}

void RecogeMateriales(Interno::TInterno_Form& Form, TListaMateriales& Lista)
{
    TFuentesLinea fuentes;
    Form.RecorreLineas([&](const Interno::TLineaDocumento& l) {
        if (l.NoCalcular)
            return;
        // Relies on FTablaLin standing on the line being visited, since the blobs are read from
        // the table and not from l.
        fuentes.Lee(Form.FTablaLin, l.Tipo);
        Lista.AddLinea(l.Linea, l.Referencia, fuentes, l.Cantidad);
    });
    Lista.AddOfertasSobrantes();
}

std::vector<TMaterial> MaterialesDelDocumento(Interno::TInterno_Form& Form, TOpciones Opciones, bool& HayDesgloseOfe)
{
    TDatos_Ofertas ofertas;
    CargaOfertas(Form.FTablaCab, ofertas);
    // Opciones is a copy, so switching the split off here does not reach the caller's options.
    Opciones.DesglosarOfertas = Opciones.DesglosarOfertas && OfertasCalculadas(Form.FTablaCab);
    // The list keeps a reference to ofertas, which must therefore outlive it. Being local and
    // loaded anew, the offers start each call with their stored units.
    TListaMateriales lista(Opciones, ofertas);
    RecogeMateriales(Form, lista);
    HayDesgloseOfe = lista.HayDesgloseOfe();
    return lista.Items();
}

} // namespace talvex::DiarioPresupuestos_Impreso_Materiales
