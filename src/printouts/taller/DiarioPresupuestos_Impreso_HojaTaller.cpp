/*
 * Prints the lines of a document for the workshop, each as a block with its drawing and data
 * followed by a table of its components. recogeLineas reads the document into FLista, llenaDatos
 * writes that list to TmpLineas and TmpComponentes, and GeneraLineas runs both and then links the
 * two datasets by LINEA. DisenyaLineas lays the bands over them and leaves what depends on the
 * parameters or on the row to callbacks, which read the variables set by PonVariablesPropias.
 * Opciones lets the user change the parameters beforehand.
 */
#include "printouts/taller/DiarioPresupuestos_Impreso_HojaTaller.h"

#include "printouts/frame/DiarioPresupuestos_Impreso_Pie.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_Interno_Opciones.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_Interno_Pagina.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_Materiales.h"

#include "documents/Documento_Materiales.h"
#include "documents/Documento_Ofertas.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "report/Report.h"
#include "store/Datos_Configuracion.h"
#include "store/Global_Lookups.h"
#include "structure/Estructura.h"

namespace talvex::DiarioPresupuestos_Impreso_HojaTaller {

using namespace Datos;
namespace Interno = DiarioPresupuestos_Impreso_Interno;

// Works on a copy: P goes into o, the dialog edits o, and the values come back only when it
// returns true, so a cancelled dialog leaves P as it was. An option added here needs both its line
// before the dialog and its line after it.
bool Opciones(TParametros& P, TDatosDiario Diario)
{
    Interno::TOpcionesElementos o;
    o.QueElementos = P.QueElementos;
    // From here on the values go into members that are dereferenced after the dialog, which counts
    // on each of them having been given a value.
    o.DesglosarOfertas = P.DesglosarOfertas;
    o.Imagenes = P.Imagenes;
    o.ImagenesSoloPer = P.ImagenesSoloPer;
    o.LineaXPagina = P.LineaXPagina;
    o.Linea = P.Linea;
    o.Cotas = P.Cotas;
    // Lists the document's lines through a temporary form. Passed as a callback, it walks the
    // document only if AbreOpciones asks for the list.
    auto lineas = [Diario](Interno::TOpcionesElementos& x) {
        TDiarioPresupuestos_Impreso_HojaTaller_Form form;
        form.PonDiario(Diario);
        x.Lineas = form.NumerosDeLinea();
    };
    if (!Interno::AbreOpciones(P.Si && DiarioPresupuestos_Impreso::Sirve("HojaTaller", Diario), 13,
                               QStringLiteral("DiarioPresupuestos_Impreso_HojaTaller"),
                               QString::fromUtf8("Opciones de impresión (hoja de taller)"), o, lineas))
        return false;
    P.QueElementos = o.QueElementos;
    P.DesglosarOfertas = *o.DesglosarOfertas;
    P.Imagenes = *o.Imagenes;
    P.ImagenesSoloPer = *o.ImagenesSoloPer;
    P.LineaXPagina = *o.LineaXPagina;
    P.Linea = *o.Linea;
    P.Cotas = *o.Cotas;
    return true;
}

bool Imprimir(const TParametros& P, const GlobalFastReport::TFR_Parametros& FR, TDatosDiario Diario)
{
    const bool sirve = DiarioPresupuestos_Impreso::Sirve("HojaTaller", Diario);
    return DiarioPresupuestos_Impreso::Imprimir(P.Si && sirve, true, [&] {
        // Created within the callback, and given its parameters, report settings and journal
        // before GeneraInforme, which works from them.
        auto form = std::make_unique<TDiarioPresupuestos_Impreso_HojaTaller_Form>();
        form->FParametros = P;
        form->PonParametrosFR(FR);
        form->PonDiario(Diario);
        return form->GeneraInforme();
    });
}

// A blank code gives an empty text even when there is a sub-finish. Code "BL" with the name
// "Blanco" and sub-finish "Mate" gives "BL - Blanco (Mate)", and without the sub-finish "BL -
// Blanco".
QString TextoAcabado(const QString& Codigo, const QString& Subacabado)
{
    if (General::Str_IsBlank(Codigo))
        return {};
    QString nombre;
    Global::Acabados_Nombre(Codigo, nombre);
    QString t = General::Str_Trim(Codigo) + QStringLiteral(" - ") + nombre;
    if (General::Str_IsNotBlank(Subacabado))
        t += QStringLiteral(" (") + General::Str_Trim(Subacabado) + u')';
    return t;
}

} // namespace talvex::DiarioPresupuestos_Impreso_HojaTaller

namespace talvex {

using namespace Datos;
using namespace report;
using namespace DiarioPresupuestos_Impreso_HojaTaller;
namespace Interno = DiarioPresupuestos_Impreso_Interno;
namespace Pagina = DiarioPresupuestos_Impreso_Interno_Pagina;
namespace Materiales = DiarioPresupuestos_Impreso_Materiales;
using DiarioPresupuestos_Impreso::ColorDe;
using DiarioPresupuestos_Impreso::PonTexto;
using DiarioPresupuestos_Impreso::VariableBool;
using DiarioPresupuestos_Impreso_Pie::TextoInforme;
using GeneralTable::TablaCampo_GetAsFloat;
using GeneralTable::TablaCampo_GetAsInteger;
using GeneralTable::TablaCampo_GetAsString;

namespace {

constexpr double kAltoFila = 20;
constexpr double kAltoFilaImagen = 50;
// The wider description is 180 plus the 76 of the picture column, so it ends at 380 in both cases,
// where the quantity begins.
constexpr double kAnchoNombre = 180, kAnchoNombreSinImagen = 256;
constexpr double kAltoLinea = 244;

// The components' columns, left to right; the description takes the
// picture's place when there are no pictures.
const Pagina::TColumna kCodigo{"CODIGO", 51, 0, 84};
// Each column starts where the one before it ends (84 + 40 = 124, 124 + 180 = 304 and so on), so a
// change of width moves all those to its right.
const Pagina::TColumna kAcabado{"ACABADO", 52, 84, 40};
const Pagina::TColumna kNombre{"NOMBRE", 53, 124, kAnchoNombre};
const Pagina::TColumna kImagen{"IMAGEN", 54, 304, 76};
const Pagina::TColumna kCantidad{"CANTIDAD", 55, 380, 90, haRight};
const Pagina::TColumna kLargo{"LARGO", 56, 470, 52, haRight};
const Pagina::TColumna kAlto{"ALTO", 57, 522, 52, haRight};
const Pagina::TColumna kPosicion{"POSICION", 58, 574, 20, haCenter};
const Pagina::TColumna kCortes{"CORTES", 59, 594, Pagina::kAncho - 594, haCenter};
// The order matters beyond the page: DisenyaLineas picks the titles of NOMBRE and IMAGEN by their
// positions 2 and 3 in this list.
const Pagina::TColumna kColumnas[] = {kCodigo,   kAcabado, kNombre,    kImagen, kCantidad,
                                      kLargo,    kAlto,    kPosicion,  kCortes};

QString texto(db::TDataSet* t, const char* campo)
{
    return TablaCampo_GetAsString(t, QLatin1String(campo), QString());
}

} // namespace

TDiarioPresupuestos_Impreso_HojaTaller_Form::TDiarioPresupuestos_Impreso_HojaTaller_Form()
    : TInterno_Form(QStringLiteral("HojaTaller"), kConjunto), FOfertas(std::make_unique<TDatos_Ofertas>())
{
    DiarioPresupuestos_Impreso_HojaTaller::Parametros_Init(FParametros, dd_Presupuestos);
    // Gives FLista a list from the start, so the pointer is not null before recogeLineas puts the
    // real one in its place.
    FLista = std::make_unique<TListaLineas>(TOpcionesComponentes{}, *FOfertas);
    Report.AddDataSet(TmpComponentes, QStringLiteral("TmpComponentes_FR"));
}

// Takes the link off before the members and the base form are destroyed, so that TmpComponentes
// does not point to TmpLineas_DS while they go.
TDiarioPresupuestos_Impreso_HojaTaller_Form::~TDiarioPresupuestos_Impreso_HojaTaller_Form()
{
    TmpComponentes.SetMasterSource(nullptr);
}

// Needs only the journal set: it positions the tables itself and touches no dataset. The numbers
// have the same four digits with leading zeros as the LINEA key.
QStringList TDiarioPresupuestos_Impreso_HojaTaller_Form::NumerosDeLinea()
{
    PosicionaTablas();
    QStringList numeros;
    RecorreLineas([&](const Interno::TLineaDocumento& l) { numeros << General::Int_ToStrZeros(l.Linea, 4); });
    return numeros;
}

// The measures and the quantity are strings because llenaDatos stores them already formatted for
// printing. LINEA has the same type and width as in TmpComponentes, as the link between the two
// requires.
QStringList TDiarioPresupuestos_Impreso_HojaTaller_Form::DefinicionLineas() const
{
    return {
        QStringLiteral("LINEA     ; String ;  4"), QStringLiteral("REFERENCIA; String ; 20"),
        QStringLiteral("TIPO      ; Integer    "), QStringLiteral("SERIE     ; String ; 10"),
        QStringLiteral("ANCHO     ; String ;  6"), QStringLiteral("ALTO      ; String ;  6"),
        QStringLiteral("CANTIDAD  ; String ; 15"), QStringLiteral("DESCRIPCIO; Memo       "),
        QStringLiteral("ACABADOPER; String ; 80"), QStringLiteral("ACABADOPEI; String ; 80"),
        QStringLiteral("ACABADOPEE; String ; 80"), QStringLiteral("DIBUJO    ; Blob       "),
    };
}

// Deals with the components only; the link goes first so that the dataset is not closed while it
// follows its master.
void TDiarioPresupuestos_Impreso_HojaTaller_Form::CierraDatos()
{
    TmpComponentes.SetMasterSource(nullptr);
    TmpComponentes.Close();
}

// Rebuilds the components, gathers the lines, writes both datasets and only then sets the indexes
// and the link. TmpLineas is not created here: it has to be open with the fields of
// DefinicionLineas, and the document's tables positioned, before this is called.
void TDiarioPresupuestos_Impreso_HojaTaller_Form::GeneraLineas()
{
    TmpComponentes.SetMasterSource(nullptr);
    RehaceDataset(TmpComponentes,
                  {
                      QStringLiteral("LINEA     ; String ;  4"), QStringLiteral("CASO      ; String ;  1"),
                      QStringLiteral("TIPOART   ; String ;  3"), QStringLiteral("CODIGO    ; String ; 13"),
                      QStringLiteral("NOMBRE    ; String ; 40"), QStringLiteral("ACABADO   ; String ;  5"),
                      QStringLiteral("CANTIDAD  ; String ; 30"), QStringLiteral("LARGO     ; String ;  9"),
                      QStringLiteral("ALTO      ; String ;  9"), QStringLiteral("PACK      ; String ; 20"),
                      QStringLiteral("POSICION  ; String ;  1"), QStringLiteral("BARCODIGO ; String ; 13"),
                      QStringLiteral("BARNOMBRE ; String ; 40"), QStringLiteral("BARACABADO; String ;  5"),
                      QStringLiteral("BARHOR    ; String ;  8"), QStringLiteral("BARVER    ; String ;  8"),
                      QStringLiteral("CORTES    ; Blob       "), QStringLiteral("CORTESVAL ; Integer    "),
                      QStringLiteral("IMAGEN    ; Blob       "), QStringLiteral("IMAGENHAY ; Boolean    "),
                  });
    // A named variable so that it lives until the method returns and spans both the gathering and
    // the writing; an unnamed temporary would be destroyed at once.
    const Global::TCacheConsultas cache;
    recogeLineas();
    llenaDatos();

    // The key is padded with zeros, so sorting it as text gives the numeric order: "0002" comes
    // before "0010".
    TmpLineas.SetIndexFieldNames(QStringLiteral("LINEA"));
    // The measures and quantities sort as texts.
    TmpComponentes.SetIndexFieldNames(QStringLiteral(
        "LINEA;CASO;TIPOART;CODIGO;ACABADO;LARGO;ALTO;CORTESVAL;POSICION;CANTIDAD;BARCODIGO;BARACABADO;BARHOR;BARVER"));
    // The link uses LINEA, which is why the index above starts with it. CASO follows, so that the
    // components of one case stand together for the grouping in DisenyaLineas.
    TmpComponentes.SetMasterFields(QStringLiteral("LINEA"));
    TmpComponentes.SetMasterSource(&TmpLineas_DS);
}

// Gathers the components without writing them to a dataset; the result stays in FLista and
// HayDesgloseOfe. Unlike GeneraLineas it positions the tables itself.
void TDiarioPresupuestos_Impreso_HojaTaller_Form::GeneraComponentes()
{
    PosicionaTablas();
    const Global::TCacheConsultas cache;
    recogeLineas();
}

// Walks the document's lines and turns each one that qualifies into an item of a new FLista,
// adding first the components of its structure and then its extra materials. The offers are loaded
// before the list is made because the list is built on them.
void TDiarioPresupuestos_Impreso_HojaTaller_Form::recogeLineas()
{
    Materiales::CargaOfertas(FTablaCab, *FOfertas);
    TOpcionesComponentes o;
    o.QueElementos = FParametros.QueElementos;
    // The breakdown takes both the user's wish and a document whose offers have been calculated;
    // if either fails the list is made without it.
    o.DesglosarOfertas = FParametros.DesglosarOfertas && Materiales::OfertasCalculadas(FTablaCab);
    // A new list replaces the earlier one, so a second run does not add to the results of the
    // first.
    FLista = std::make_unique<TListaLineas>(o, *FOfertas);
    TDatos_MaterialesExtra extras;
    db::TApolloTable* t = FTablaLin;
    const int soloLinea = FParametros.Linea;
    RecorreLineas([&](const Interno::TLineaDocumento& l) {
        if ((l.Tipo != dtlNormal && l.Tipo != dtlMateriales) || l.NoCalcular || (soloLinea != -1 && soloLinea != l.Linea))
            return;
        TItemLinea e;
        e.Linea = General::Int_ToStrZeros(l.Linea, 4);
        e.Tipo = l.Tipo;
        // The texts come straight from the table, so it has to stand on the same line that
        // RecorreLineas is handing over in l.
        e.Referencia = texto(t, "REFERENCIA");
        e.Serie = texto(t, "SERIE");
        e.Ancho = TablaCampo_GetAsInteger(t, QStringLiteral("ANCHO"), 0);
        e.Alto = TablaCampo_GetAsInteger(t, QStringLiteral("ALTO"), 0);
        e.Cantidad = l.Cantidad;
        e.Descripcio = texto(t, "DESCRIPCIO");
        e.AcabadoPer = texto(t, "ACABPER");
        e.AcabadoPeI = texto(t, "ACABPERI");
        e.AcabadoPeE = texto(t, "ACABPERE");
        e.SubacabadoPer = texto(t, "SUBACAPER");
        e.SubacabadoPeI = texto(t, "SUBACAPERI");
        e.SubacabadoPeE = texto(t, "SUBACAPERE");
        // Lines of the other type keep an empty Estructura, so their components come from the
        // extras. AddEstructura is called for them too and has to accept an item without one.
        if (l.Tipo == dtlNormal) {
            // A structure that does not read leaves the line without
            // components and drawing, silently.
            auto estructura = std::make_unique<TEstructura>();
            // The tests run from left to right, so the bytes are asked for only when the field
            // exists and is not null. The structure moves into the item only after a successful
            // load; one that fails is dropped with the local pointer.
            db::TField* blob = t->FindField(QStringLiteral("ESTRUCTURA"));
            if (blob && !blob->IsNull() && !blob->AsBytes().isEmpty() && estructura->LoadFromField(blob, false, false))
                e.Estructura = std::move(estructura);
        }
        const int ventanas = Ventanas(l.Cantidad);
        // The move leaves e emptied, so its data must be complete by this point. Afterwards the
        // line is reached by its index i.
        const int i = FLista->ListaLineas_Add(std::move(e));
        FLista->AddEstructura(i, ventanas);
        // The same object serves all the lines, which relies on LeeExtras replacing what the
        // previous line left in it.
        Materiales::LeeExtras(t, extras);
        FLista->AddExtras(i, extras, ventanas);
    });
    // Comes after the walk because what is left over from the offers depends on the components of
    // all the lines. HayDesgloseOfe is read afterwards to take these additions into account.
    FLista->AddOfertasSobrantes();
    HayDesgloseOfe = FLista->HayDesgloseOfe();
}

// Writes a TmpLineas record for each gathered line and, right after it, a TmpComponentes record
// for each of its components, all with the line's LINEA. Both datasets must be open and not yet
// linked.
void TDiarioPresupuestos_Impreso_HojaTaller_Form::llenaDatos()
{
    // Without a configuration the drawing is made at 2000 by 1000. This sets only the size of the
    // image; its place on the page is fixed in DisenyaLineas.
    const auto& cfg = Datos_Configuracion::Configuracion;
    DiarioPresupuestos_Impreso::TImagenOpciones dibujo =
        ImagenOpciones(cfg ? cfg->PrintBmp_HojaTaller_W : 2000, cfg ? cfg->PrintBmp_HojaTaller_H : 1000);
    dibujo.NivelCotas = int(FParametros.Cotas);
    const bool imagenes = FParametros.Imagenes, soloPer = FParametros.ImagenesSoloPer;
    for (const TItemLinea& e : FLista->Lineas()) {
        TmpLineas.Append();
        PonTexto(TmpLineas, QStringLiteral("LINEA"), e.Linea);
        PonTexto(TmpLineas, QStringLiteral("REFERENCIA"), e.Referencia);
        TmpLineas.FieldByName(QStringLiteral("TIPO"))->SetAsInteger(int(e.Tipo));
        PonTexto(TmpLineas, QStringLiteral("SERIE"), e.Serie);
        PonTexto(TmpLineas, QStringLiteral("ANCHO"), General::Int_ToStrGroupedBlank(e.Ancho));
        PonTexto(TmpLineas, QStringLiteral("ALTO"), General::Int_ToStrGroupedBlank(e.Alto));
        PonTexto(TmpLineas, QStringLiteral("CANTIDAD"), General::Float_ToStrShort0(-1, 2, e.Cantidad));
        PonTexto(TmpLineas, QStringLiteral("DESCRIPCIO"), e.Descripcio);
        PonTexto(TmpLineas, QStringLiteral("ACABADOPER"), TextoAcabado(e.AcabadoPer, e.SubacabadoPer));
        PonTexto(TmpLineas, QStringLiteral("ACABADOPEI"), TextoAcabado(e.AcabadoPeI, e.SubacabadoPeI));
        PonTexto(TmpLineas, QStringLiteral("ACABADOPEE"), TextoAcabado(e.AcabadoPeE, e.SubacabadoPeE));
        // A line without a structure, or whose drawing comes out empty, leaves DIBUJO unset and is
        // still written.
        if (e.Estructura) {
            const QByteArray bytes = DiarioPresupuestos_Impreso::ImagenEstructura(*e.Estructura, dibujo);
            if (!bytes.isEmpty())
                TmpLineas.FieldByName(QStringLiteral("DIBUJO"))->SetAsBytes(bytes);
        }
        TmpLineas.Post();

        for (const TItemComponente& c : e.Componentes) {
            TmpComponentes.Append();
            // Repeats the key of the line just written; the link shows a component under its line
            // through this value alone.
            PonTexto(TmpComponentes, QStringLiteral("LINEA"), e.Linea);
            PonTexto(TmpComponentes, QStringLiteral("CASO"), c.Caso);
            PonTexto(TmpComponentes, QStringLiteral("TIPOART"), c.TipoArt);
            PonTexto(TmpComponentes, QStringLiteral("CODIGO"), c.Codigo);
            PonTexto(TmpComponentes, QStringLiteral("NOMBRE"), Interno::NombreArticulo(c.TipoArt, c.Codigo));
            PonTexto(TmpComponentes, QStringLiteral("ACABADO"), c.Acabado);
            PonTexto(TmpComponentes, QStringLiteral("CANTIDAD"), TextoCantidad(c.Ventanas, c.Unidades));
            PonTexto(TmpComponentes, QStringLiteral("LARGO"), General::Int_ToStrGroupedBlank(c.Largo));
            PonTexto(TmpComponentes, QStringLiteral("ALTO"), General::Int_ToStrGroupedBlank(c.Alto));
            PonTexto(TmpComponentes, QStringLiteral("PACK"), c.Pack);
            PonTexto(TmpComponentes, QStringLiteral("POSICION"), c.Posicion);
            PonTexto(TmpComponentes, QStringLiteral("BARCODIGO"), c.BarCodigo);
            PonTexto(TmpComponentes, QStringLiteral("BARNOMBRE"), Interno::NombreArticulo(QStringLiteral("BAR"), c.BarCodigo));
            PonTexto(TmpComponentes, QStringLiteral("BARACABADO"), c.BarAcabado);
            // The letter tells the two counts apart on paper: 2 and 3 print as "2h" and "3v". They
            // are stored for every component, also without bars, because the band that shows them
            // is hidden in that case.
            PonTexto(TmpComponentes, QStringLiteral("BARHOR"), General::Int_ToStrGrouped(c.BarHor) + u'h');
            PonTexto(TmpComponentes, QStringLiteral("BARVER"), General::Int_ToStrGrouped(c.BarVer) + u'v');
            const QByteArray cortes = Interno::ImagenCortesBmp(c.Cortes);
            if (!cortes.isEmpty())
                TmpComponentes.FieldByName(QStringLiteral("CORTES"))->SetAsBytes(cortes);
            // The value behind the picture is kept as a number too, since the index of
            // TmpComponentes sorts by it and not by the image.
            TmpComponentes.FieldByName(QStringLiteral("CORTESVAL"))->SetAsInteger(c.Cortes);
            // The image is looked up only when the options want one for this type of article. The
            // result goes to IMAGENHAY, which later decides the height of the row.
            const bool imagen =
                Interno::QuiereImagen(c.TipoArt, imagenes, soloPer) &&
                Interno::PonImagenArticulo(c.TipoArt, c.Codigo, TmpComponentes.FieldByName(QStringLiteral("IMAGEN")));
            TmpComponentes.FieldByName(QStringLiteral("IMAGENHAY"))->SetAsBoolean(imagen);
            TmpComponentes.Post();
        }
    }
}

// Sets the values that the layout reads back while printing. HayDesgloseOfe is worked out by
// recogeLineas, so this has to come after the lines are gathered.
void TDiarioPresupuestos_Impreso_HojaTaller_Form::PonVariablesPropias()
{
    report::TVariables& v = Report.Variables();
    v.Set(QStringLiteral("HayDesgloseOfe"), HayDesgloseOfe);
    v.Set(QStringLiteral("HayImagenes"), FParametros.Imagenes);
    v.Set(QStringLiteral("UnaPorPag"), FParametros.LineaXPagina);
    // Makes the function known by name to the report's expressions, so it has to be registered
    // before the report runs.
    Report.AddFunction(QStringLiteral("TextoGrupoDe"), &Interno::FuncionTextoGrupoDe);
}

// Nests the bands: the line holds its components, a component is followed by the row of its
// glazing bars, and a footer closes the line. Sizes and visibility given here are starting values
// that the two callbacks at the end adjust.
void TDiarioPresupuestos_Impreso_HojaTaller_Form::DisenyaLineas(TBand& Columnas)
{
    TReport& r = Report;
    auto color = [&r](const char* rol) { return ColorDe(r, QStringLiteral("Color_") + QLatin1String(rol)); };
    // No column titles under the page header: the components carry theirs.
    Columnas.SetVisible(false);

    // The line: its drawing at the left, its data at the right, each value
    // under its label.
    TDataBand& lineas = r.Master(TmpLineas, QStringLiteral("BandaLineas")).SetHeight(kAltoLinea);
    // A line can end up with no components, for instance when its structure does not read and it
    // has no extras; its block prints all the same.
    lineas.SetPrintIfDetailEmpty(true);
    lineas.Box(QStringLiteral("CajaLinea"), 0, 4, Pagina::kAncho, kAltoLinea - 4)
        .SetFill(color("Fondo"))
        .SetFrame(fsAll, color("Lineas"));
    lineas.Picture(QStringLiteral("DIBUJO"), 2, 6, 412, 232).SetField(QStringLiteral("DIBUJO"));
    lineas.Line(QStringLiteral("SeparaDibujo"), 416, 4, 0, kAltoLinea - 4).SetColor(color("LineasAtenu"));
    struct TDato {
        const char* Campo;
        int Texto;
        double Left, Top, Width, Height;
    };
    // The data starts 6 to the right of the separator at 416 and stops 4 short of the page's edge.
    constexpr double x = 422, ancho = Pagina::kAncho - x - 4;
    // Field, number of the label's text, and position; the height is the value's, which prints 12
    // below Top under its label. DESCRIPCIO has its label at 64 and its value from 76 to 146,
    // exactly where the label of ACABADOPER begins.
    static const TDato kDatos[] = {
        {"LINEA", 81, x, 8, 60, 14},
        {"SERIE", 82, x + 64, 8, 90, 14},
        {"REFERENCIA", 83, x + 158, 8, ancho - 158, 14},
        {"ANCHO", 84, x, 36, 60, 14},
        {"ALTO", 85, x + 64, 36, 60, 14},
        {"CANTIDAD", 86, x + 128, 36, ancho - 128, 14},
        {"DESCRIPCIO", 87, x, 64, ancho, 70},
        {"ACABADOPER", 88, x, 146, ancho, 14},
        {"ACABADOPEI", 89, x, 176, ancho, 14},
        {"ACABADOPEE", 90, x, 206, ancho, 14},
    };
    for (const TDato& d : kDatos) {
        const QString campo = QLatin1String(d.Campo);
        lineas.Memo(QStringLiteral("Etiq") + campo, d.Left, d.Top, d.Width, 12, TextoInforme(kConjunto, d.Texto))
            .SetFont(QStringLiteral("Arial"), 7, false, true)
            .SetTextColor(color("Etiqueta"))
            .SetWordWrap(false);
        // A height above 14 marks a value of several lines: it wraps and keeps its letter size.
        // The others stay on one line and shrink down to kLetraMinima before being clipped. Only
        // DESCRIPCIO, with 70, is of the first kind.
        lineas.Memo(campo, d.Left, d.Top + 12, d.Width, d.Height, QLatin1Char('[') + campo + QLatin1Char(']'))
            .SetFont(QStringLiteral("Arial"), 9, true)
            .SetTextColor(color("Texto"))
            .SetWordWrap(d.Height > 14)
            .SetShrinkToFit(d.Height > 14 ? 0 : Pagina::kLetraMinima)
            .SetClipped(true);
    }

    // The components, their column titles on every page.
    TDataBand& componentes = lineas.Detail(TmpComponentes, QStringLiteral("BandaComponentes")).SetHeight(kAltoFila);
    componentes.SetReprintHeader(true);
    TBand& titulos = componentes.Header(QStringLiteral("BandaComponentesCabecera")).SetHeight(26);
    const std::vector<TMemo*> t = Pagina::DisenyaColumnas(titulos, kConjunto, kColumnas);
    for (TMemo* m : t)
        m->SetTop(8);
    // These follow the order of kColumnas, where 2 is NOMBRE and 3 is IMAGEN. The pointers are
    // kept for the start callback, which resizes one and hides the other.
    TMemo* tituloNombre = t[2];
    TMemo* tituloImagen = t[3];

    Pagina::DisenyaGrupoCaso(componentes, kConjunto);

    db::TDataSet* ds = &TmpComponentes;
    // Captures the dataset pointer by value, so the callback that takes a copy of it can go on
    // using it after this method has returned.
    auto campo = [ds](const char* nombre) { return ds->FieldByName(QLatin1String(nombre))->AsString(); };
    TBox& marco = componentes.Box(QStringLiteral("CompRec"), 0, 0, Pagina::kAncho, kAltoFila);
    marco.SetFill(color("Fondo")).SetFrame(fsLeft | fsRight | fsBottom, color("LineasAtenu"));
    Pagina::Celda(componentes, kCodigo, QStringLiteral("[CODIGO]"), 0, kAltoFila);
    Pagina::Celda(componentes, kAcabado, QStringLiteral("[ACABADO]"), 0, kAltoFila);
    TMemo& nombre = Pagina::Celda(componentes, kNombre, QStringLiteral("[NOMBRE]"), 0, kAltoFila);
    TPicture& imagen =
        componentes.Picture(QStringLiteral("IMAGEN"), kImagen.Left + 1, 1, kImagen.Width - 2, kAltoFila - 2);
    imagen.SetField(QStringLiteral("IMAGEN"));
    Pagina::Celda(componentes, kCantidad, QStringLiteral("[CANTIDAD]"), 0, kAltoFila);
    TMemo& largo = Pagina::Celda(componentes, kLargo, QStringLiteral("[LARGO]"), 0, kAltoFila);
    TMemo& alto = Pagina::Celda(componentes, kAlto, QStringLiteral("[ALTO]"), 0, kAltoFila);
    // Lies over the LARGO and ALTO columns, from 470 to 574. The row callback decides by the type
    // of article which of the three memos are seen.
    TMemo& pack = componentes.Memo(QStringLiteral("PACK"), kLargo.Left, 0, kLargo.Width + kAlto.Width, kAltoFila,
                                   QStringLiteral("[PACK]"));
    pack.SetFont(QStringLiteral("Arial"), 8)
        .SetTextColor(color("Texto"))
        .SetHAlign(haCenter)
        .SetWordWrap(false)
        .SetShrinkToFit(Pagina::kLetraMinima)
        .SetClipped(true)
        .SetGaps(3, 2);
    Pagina::Celda(componentes, kPosicion, QStringLiteral("[POSICION]"), 0, kAltoFila);
    TPicture& cortes = componentes.Picture(QStringLiteral("CORTES"), kCortes.Left + 2, 1, kCortes.Width - 4, kAltoFila - 2);
    cortes.SetField(QStringLiteral("CORTES"));

    // The glazing bars of a glass, under it.
    TBand& barras = componentes.Child(QStringLiteral("BandaComponentes2")).SetHeight(kAltoFila);
    barras.Box(QStringLiteral("CompRec2"), 0, 0, Pagina::kAncho, kAltoFila)
        .SetFill(color("Fondo"))
        .SetFrame(fsLeft | fsRight | fsBottom, color("LineasAtenu"));
    Pagina::Celda(barras, kAcabado, QStringLiteral("[BARACABADO]"), 0, kAltoFila);
    TMemo& nombre2 = Pagina::Celda(barras, kNombre, QStringLiteral("[BARNOMBRE]"), 0, kAltoFila);
    // The quantity column of 90 is split into two halves of 45: BARHOR from 380 to 425 and BARVER
    // from 425 to 470.
    const double mitad = kCantidad.Width / 2;
    Pagina::Celda(barras, {"BARHOR", 0, kCantidad.Left, mitad, haRight}, QStringLiteral("[BARHOR]"), 0, kAltoFila);
    Pagina::Celda(barras, {"BARVER", 0, kCantidad.Left + mitad, mitad, haRight}, QStringLiteral("[BARVER]"), 0,
                  kAltoFila);

    TBand& pie = lineas.Footer(QStringLiteral("BandaLineasPie")).SetHeight(8);
    pie.Line(QStringLiteral("Cierre"), 0, 4, Pagina::kAncho, 0).SetColor(color("Lineas")).SetPenWidth(2);

    // The page: a line per page when asked; the picture column only with
    // pictures, the description wider without.
    r.SetOnStartReport([&r, &lineas, tituloNombre, tituloImagen, &nombre, &nombre2, &imagen](TEngine&) {
        // The variables are read when the report starts and not while laying out, so the same
        // bands follow the parameters of each run.
        lineas.SetStartNewPage(VariableBool(r, QStringLiteral("UnaPorPag")));
        const bool imagenes = VariableBool(r, QStringLiteral("HayImagenes"));
        const double ancho = imagenes ? kAnchoNombre : kAnchoNombreSinImagen;
        // The title and both name cells change width together; otherwise the bar's name would be
        // cut at a different place from the glass's. The wide form covers the picture's column,
        // which is why the picture is hidden with it.
        tituloNombre->SetWidth(ancho);
        tituloImagen->SetVisible(imagenes);
        nombre.SetWidth(ancho);
        nombre2.SetWidth(ancho);
        imagen.SetVisible(imagenes);
    });
    componentes.SetOnBeforePrint(
        [&r, &componentes, &barras, &marco, &imagen, &cortes, &largo, &alto, &pack, campo, ds](TEngine&) {
            // The views keep what the previous row set on them, so each property is assigned on
            // every row, in both directions, and never only when it has to change.
            const QString tipo = campo("TIPOART");
            // Only a component of type VID with a bar code gets the second row.
            barras.SetVisible(tipo == QLatin1String("VID") && !campo("BARCODIGO").isEmpty());
            largo.SetVisible(Interno::MuestraLargo(tipo));
            alto.SetVisible(Interno::MuestraAlto(tipo));
            pack.SetVisible(Interno::MuestraPack(tipo));
            // Both conditions are needed for a tall row: with pictures on, a component that has
            // none still takes 20 instead of 50.
            const bool conImagen = VariableBool(r, QStringLiteral("HayImagenes")) &&
                                   ds->FieldByName(QStringLiteral("IMAGENHAY"))->AsBoolean();
            imagen.SetVisible(VariableBool(r, QStringLiteral("HayImagenes")));
            const double altoFila = conImagen ? kAltoFilaImagen : kAltoFila;
            // The frame and the picture have to follow the band's height. The text cells are left
            // alone and stay in the top 20 of a tall row.
            componentes.SetHeight(altoFila);
            marco.SetHeight(altoFila);
            imagen.SetHeight(altoFila - 2);
            // Centres the cuts' picture, whose own height stays at 18: its top is 1 in a row of 20
            // and (50 - 20) / 2 + 1 = 16 in one of 50.
            cortes.SetTop((altoFila - kAltoFila) / 2 + 1);
        });
}

} // namespace talvex
