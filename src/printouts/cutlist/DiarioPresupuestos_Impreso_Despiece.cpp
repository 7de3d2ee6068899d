/*
 * Prints the cut list of a quote or an order and opens its options dialog. The form first turns
 * the document's materials into records of TmpLineas, then draws the bands over that table, and
 * handlers called by the report engine adjust each row while it prints. The sort order set after
 * filling the table keeps the rows of one kind and article together, and the group bands depend on
 * it. The code, finish and description cells double as shared state: their visibility tells the
 * handlers whether the row is the first of its article.
 */
#include "printouts/cutlist/DiarioPresupuestos_Impreso_Despiece.h"

#include "printouts/internal/DiarioPresupuestos_Impreso_Interno_Opciones.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_Interno_Pagina.h"

#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "report/Report.h"
#include "store/Global_Lookups.h"

#include <memory>

namespace talvex::DiarioPresupuestos_Impreso_Despiece {

using namespace Datos;

// Works on a copy of the choices: P is written only after the dialog reports true, so cancelling
// leaves it as it was. DesglosarOfertas, Imagenes and ImagenesSoloPer are filled before the call
// because they are dereferenced afterwards.
bool Opciones(TParametros& P, TDatosDiario Diario)
{
    DiarioPresupuestos_Impreso_Interno::TOpcionesElementos o;
    o.QueElementos = P.QueElementos;
    o.DesglosarOfertas = P.DesglosarOfertas;
    o.Imagenes = P.Imagenes;
    o.ImagenesSoloPer = P.ImagenesSoloPer;
    // The first argument joins two conditions, the tick of this printout and whether it serves the
    // journal. With P.Si false, Sirve is not even called.
    if (!DiarioPresupuestos_Impreso_Interno::AbreOpciones(P.Si && DiarioPresupuestos_Impreso::Sirve("Despiece", Diario),
                                                          13, QStringLiteral("DiarioPresupuestos_Impreso_Despiece"),
                                                          QString::fromUtf8("Opciones de impresión (despiece)"), o))
        return false;
    P.QueElementos = o.QueElementos;
    P.DesglosarOfertas = *o.DesglosarOfertas;
    P.Imagenes = *o.Imagenes;
    P.ImagenesSoloPer = *o.ImagenesSoloPer;
    return true;
}

// The run itself is in the shared template, which receives this form's class; what is special to
// the cut list comes from the overrides below.
bool Imprimir(const TParametros& P, const GlobalFastReport::TFR_Parametros& FR, TDatosDiario Diario)
{
    using DiarioPresupuestos_Impreso_Interno::ImprimirInterno;
    return ImprimirInterno<TDiarioPresupuestos_Impreso_Despiece_Form>("Despiece", P, FR, Diario);
}

} // namespace talvex::DiarioPresupuestos_Impreso_Despiece

namespace talvex {

using namespace Datos;
using namespace report;
using namespace DiarioPresupuestos_Impreso_Materiales;
namespace Interno = DiarioPresupuestos_Impreso_Interno;
namespace Pagina = DiarioPresupuestos_Impreso_Interno_Pagina;
using DiarioPresupuestos_Impreso::VariableBool;

namespace {

// The two description widths differ by exactly the picture column: 196 + 72 = 268. Changing the
// picture's width means changing kAnchoNombreSinImagen too, or the text would overlap the length
// column or leave a gap.
constexpr int kConjunto = Interno::kConjuntoDespiece;
constexpr double kAltoFila = 20;
constexpr double kAltoFilaImagen = 50;
constexpr double kAnchoNombre = 196, kAnchoNombreSinImagen = 268;

// The columns, left to right; the description takes the picture's place
// when there are no pictures.
const Pagina::TColumna kCodigo{"CODIGO", 51, 0, 80};
// Each column starts where the one before ends, for instance 80 + 40 = 120 and 120 + 196 = 316. A
// new width therefore moves the left edge of all the columns to its right; the last one takes what
// remains of the page.
const Pagina::TColumna kAcabado{"ACABADO", 52, 80, 40};
const Pagina::TColumna kNombre{"NOMBRE", 53, 120, kAnchoNombre};
const Pagina::TColumna kImagen{"IMAGEN", 54, 316, 72};
const Pagina::TColumna kLargo{"LARGO", 55, 388, 48, haRight};
const Pagina::TColumna kAlto{"ALTO", 56, 436, 48, haRight};
const Pagina::TColumna kCantidad{"CANTIDAD", 57, 484, 60, haRight};
const Pagina::TColumna kCortes{"CORTES", 58, 544, 84, haCenter};
const Pagina::TColumna kLinea{"LINEAYREFE", 59, 628, Pagina::kAncho - 628};
// The order counts: DisenyaLineas picks the description and picture titles by their position in
// this array.
const Pagina::TColumna kColumnas[] = {kCodigo, kAcabado, kNombre, kImagen, kLargo, kAlto, kCantidad, kCortes, kLinea};

} // namespace

// The constructor knows no journal yet, so the starting parameters are the ones for quotes.
TDiarioPresupuestos_Impreso_Despiece_Form::TDiarioPresupuestos_Impreso_Despiece_Form()
    : TInterno_Form(QStringLiteral("Despiece"), kConjunto)
{
    DiarioPresupuestos_Impreso_Despiece::Parametros_Init(FParametros, dd_Presupuestos);
}

TDiarioPresupuestos_Impreso_Despiece_Form::~TDiarioPresupuestos_Impreso_Despiece_Form() = default;

// Each entry gives a field's name, type and, for texts, length. The names are repeated as plain
// strings in the sort index, the group key, the handlers and the bracketed cell texts, so a
// renamed field must be changed in all of them. IMAGENHAY tells the row handler whether a picture
// was stored, without reading the blob.
QStringList TDiarioPresupuestos_Impreso_Despiece_Form::DefinicionLineas() const
{
    return {
        QStringLiteral("LINEA     ; Integer    "), QStringLiteral("LINEAYREFE; String ; 30"),
        QStringLiteral("CASO      ; String ;  1"), QStringLiteral("TIPOART   ; String ;  3"),
        QStringLiteral("CODIGO    ; String ; 13"), QStringLiteral("NOMBRE    ; String ; 40"),
        QStringLiteral("ACABADO   ; String ;  5"), QStringLiteral("CANTIDAD  ; String ; 15"),
        QStringLiteral("LARGO     ; String ;  6"), QStringLiteral("ALTO      ; String ;  6"),
        QStringLiteral("PACK      ; String ; 20"), QStringLiteral("BARCODIGO ; String ; 13"),
        QStringLiteral("BARNOMBRE ; String ; 40"), QStringLiteral("BARACABADO; String ;  5"),
        QStringLiteral("BARHOR    ; String ;  8"), QStringLiteral("BARVER    ; String ;  8"),
        QStringLiteral("IMAGEN    ; Blob       "), QStringLiteral("IMAGENHAY ; Boolean    "),
        QStringLiteral("CORTES    ; Blob       "),
    };
}

// Writes one record per material, in the order of FLista, and sets the index at the end. LINEA
// closes the index, so rows equal in everything else follow the order of the document lines.
void TDiarioPresupuestos_Impreso_Despiece_Form::GeneraLineas()
{
    // Declared first so that it lives through both the gathering of the materials and the picture
    // lookups in the loop.
    const Global::TCacheConsultas cache;
    TOpciones o;
    o.QueElementos = FParametros.QueElementos;
    o.DesglosarOfertas = FParametros.DesglosarOfertas;
    // HayDesgloseOfe goes along with the options and is published later as a report variable, so
    // the rows must be generated before PonVariablesPropias can give its final value.
    FLista = MaterialesDelDocumento(*this, o, HayDesgloseOfe);

    const bool imagenes = FParametros.Imagenes, soloPer = FParametros.ImagenesSoloPer;
    for (const TMaterial& m : FLista) {
        TmpLineas.Append();
        PonFila(TmpLineas, m);
        db::TField* campoImagen = TmpLineas.FieldByName(QStringLiteral("IMAGEN"));
        // PonImagenArticulo is called only if a picture is wanted for this kind, and it writes
        // straight into the field of the record being appended. IMAGENHAY is true only when both
        // steps succeed.
        const bool imagen = Interno::QuiereImagen(m.TipoArt, imagenes, soloPer) &&
                            Interno::PonImagenArticulo(m.TipoArt, m.Codigo, campoImagen);
        TmpLineas.FieldByName(QStringLiteral("IMAGENHAY"))->SetAsBoolean(imagen);
        const QByteArray cortes = Interno::ImagenCortesBmp(m.Cortes);
        // Without end cuts to draw, the field is left unset.
        if (!cortes.isEmpty())
            TmpLineas.FieldByName(QStringLiteral("CORTES"))->SetAsBytes(cortes);
        TmpLineas.Post();
    }
    // The measures sort as texts.
    TmpLineas.SetIndexFieldNames(
        QStringLiteral("CASO;TIPOART;CODIGO;ACABADO;LARGO;ALTO;BARCODIGO;BARACABADO;BARHOR;BARVER;LINEA"));
}

// Hands the report the values its expressions and handlers ask for by name. HayImagenes is read
// back through VariableBool in DisenyaLineas, so both spellings must agree.
void TDiarioPresupuestos_Impreso_Despiece_Form::PonVariablesPropias()
{
    report::TVariables& v = Report.Variables();
    v.Set(QStringLiteral("HayDesgloseOfe"), HayDesgloseOfe);
    v.Set(QStringLiteral("HayImagenes"), FParametros.Imagenes);
    Report.AddFunction(QStringLiteral("TextoGrupoDe"), &Interno::FuncionTextoGrupoDe);
}

// Draws the bands once, then attaches the handlers that change them during printing. The handlers
// hold references to the bands and cells owned by the report, and run after this method has
// returned.
void TDiarioPresupuestos_Impreso_Despiece_Form::DisenyaLineas(TBand& Columnas)
{
    TReport& r = Report;
    const DiarioPresupuestos_Impreso::TColores color(r);
    const std::vector<TMemo*> titulos = Pagina::DisenyaColumnas(Columnas, kConjunto, kColumnas);
    // Positions 2 and 3 of kColumnas, counting from zero: the description and the picture.
    TMemo* tituloNombre = titulos[2];
    TMemo* tituloImagen = titulos[3];

    TDataBand& lineas = r.Master(TmpLineas, QStringLiteral("BandaLineas")).SetHeight(kAltoFila);

    // The group of a kind, with the notices of the pack offers.
    Pagina::DisenyaGrupoCaso(lineas, kConjunto);
    db::TDataSet* ds = &TmpLineas;
    // Reads a field of the current record as text. It keeps its own copy of the pointer, so the
    // handlers can carry it beyond the end of this method.
    auto campo = [ds](const char* nombre) { return ds->FieldByName(QLatin1String(nombre))->AsString(); };

    // A new article: a thin framed separator.  Glass with glazing bars is an
    // article of its own in each document line.
    TGroupBand& articulo = lineas.Group(
        [campo, ds]() -> QVariant {
            // The separator character keeps different articles from giving the same key: code 12
            // with finish 3 and code 1 with finish 23 would otherwise both read 123.
            QString k = campo("CASO") + u'\x1f' + campo("TIPOART") + u'\x1f' + campo("CODIGO") + u'\x1f' +
                        campo("ACABADO");
            // With glazing bars the line number joins the key, so a change of document line starts
            // a new group even for the same glass.
            if (!campo("BARCODIGO").isEmpty())
                k += u'\x1f' + QString::number(ds->FieldByName(QStringLiteral("LINEA"))->AsInteger());
            return k;
        },
        QStringLiteral("BandaGrupo2"));
    articulo.SetHeight(2);
    articulo.Box(QStringLiteral("Separador2"), 0, 0, Pagina::kAncho, 2)
        .SetFill(color("Lineas"))
        .SetFrame(fsAll, color("Lineas"));

    // The row.
    TBox& marco = Pagina::MarcoFila(lineas, QStringLiteral("LinRec"), kAltoFila);
    // Lies at the top edge of the row and parts it from the previous row of the same article; the
    // group handler hides it for the first row, where the separator already does that.
    TLine& punteada = lineas.Line(QStringLiteral("Punteada"), 0, 0, Pagina::kAncho, 0);
    punteada.SetColor(color("LineasAtenu")).SetStyle(lsDot);
    TMemo& codigo = Pagina::Celda(lineas, kCodigo, QStringLiteral("[CODIGO]"), 0, kAltoFila);
    TMemo& acabado = Pagina::Celda(lineas, kAcabado, QStringLiteral("[ACABADO]"), 0, kAltoFila);
    TMemo& nombre = Pagina::Celda(lineas, kNombre, QStringLiteral("[NOMBRE]"), 0, kAltoFila);
    // One unit inside the column on every side: left 317, width 70 and height 18 in a plain row.
    TPicture& imagen = lineas.Picture(QStringLiteral("IMAGEN"), kImagen.Left + 1, 1, kImagen.Width - 2, kAltoFila - 2);
    imagen.SetField(QStringLiteral("IMAGEN"));
    TMemo& largo = Pagina::Celda(lineas, kLargo, QStringLiteral("[LARGO]"), 0, kAltoFila);
    TMemo& alto = Pagina::Celda(lineas, kAlto, QStringLiteral("[ALTO]"), 0, kAltoFila);
    // Placed over the same two columns as the length and height cells; the row handler sets the
    // visibility of all three from the kind of material.
    TMemo& pack = Pagina::CeldaPack(lineas, kLargo, kAlto, kAltoFila);
    Pagina::Celda(lineas, kCantidad, QStringLiteral("[CANTIDAD]"), 0, kAltoFila);
    lineas.Picture(QStringLiteral("CORTESIMG"), kCortes.Left + 2, 1, kCortes.Width - 4, kAltoFila - 2)
        .SetField(QStringLiteral("CORTES"));
    Pagina::Celda(lineas, kLinea, QStringLiteral("[LINEAYREFE]"), 0, kAltoFila);
    // A row with a picture is taller than its text, and these cells stay at its top.
    for (TMemo* m : {&codigo, &acabado, &nombre})
        m->SetVAlign(vaTop);

    // The glazing bars of a glass, under it.
    const Pagina::TFilaBarras barras2 = Pagina::DisenyaFilaBarras(lineas, QStringLiteral("BandaLineas2"), kCodigo,
                                                                  kAcabado, kNombre, kLargo, kAlto, kAltoFila);
    // The band and the cell are taken out of the local struct, which ends with this method while
    // the handlers go on using them.
    TBand& barras = *barras2.Banda;
    TMemo* nombre2 = barras2.Nombre;
    Pagina::DisenyaPieLineas(lineas);

    // The page: the picture column only with pictures, the description
    // wider without.
    r.SetOnStartReport([&r, tituloNombre, tituloImagen, &nombre, nombre2, &imagen](TEngine&) {
        // Decided when the report starts and not while drawing, from the variable's value at that
        // moment. The title, the row cell and the glazing bar cell change width together, 196 with
        // pictures and 268 without, so the column stays aligned.
        const bool imagenes = VariableBool(r, QStringLiteral("HayImagenes"));
        const double ancho = imagenes ? kAnchoNombre : kAnchoNombreSinImagen;
        tituloNombre->SetWidth(ancho);
        tituloImagen->SetVisible(imagenes);
        nombre.SetWidth(ancho);
        nombre2->SetWidth(ancho);
        imagen.SetVisible(imagenes);
    });
    // Runs ahead of the first row of each article: it undoes what the row's after-print handler
    // left, so the article is named once and without a dotted line above.
    articulo.SetOnBeforePrint([&punteada, &codigo, &acabado, &nombre](TEngine&) {
        punteada.SetVisible(false);
        for (TMemo* m : {&codigo, &acabado, &nombre})
            m->SetVisible(true);
    });
    lineas.SetOnBeforePrint([&r, &lineas, &barras, &marco, &imagen, &largo, &alto, &pack, &nombre, campo,
                             ds](TEngine&) {
        const QString tipo = campo("TIPOART");
        // The second band prints only for glass that has a bar code in BARCODIGO; other rows would
        // leave an empty strip.
        barras.SetVisible(tipo == QLatin1String("VID") && !campo("BARCODIGO").isEmpty());
        largo.SetVisible(Interno::MuestraLargo(tipo));
        alto.SetVisible(Interno::MuestraAlto(tipo));
        pack.SetVisible(Interno::MuestraPack(tipo));
        // The description is visible only in the first row of an article, so the picture prints
        // once per article. This handler must read it before the after-print handler hides the
        // cell.
        const bool conImagen = VariableBool(r, QStringLiteral("HayImagenes")) && nombre.Visible() &&
                               ds->FieldByName(QStringLiteral("IMAGENHAY"))->AsBoolean();
        imagen.SetVisible(conImagen);
        // Set again for every row, since the height of the previous one would remain. With a
        // picture the row and its frame are 50 high and the picture 48; without one, 20 and 18.
        const double altoFila = conImagen ? kAltoFilaImagen : kAltoFila;
        lineas.SetHeight(altoFila);
        marco.SetHeight(altoFila);
        imagen.SetHeight(altoFila - 2);
    });
    // From here to the next article the rows show only their own data: the repeated code, finish
    // and description are hidden and the dotted line appears.
    lineas.SetOnAfterPrint([&punteada, &codigo, &acabado, &nombre](TEngine&) {
        punteada.SetVisible(true);
        for (TMemo* m : {&codigo, &acabado, &nombre})
            m->SetVisible(false);
    });
}

} // namespace talvex
