/*
 * Prints the listing of a document journal for one TDatosDiario at a time: an options window
 * gathers filters and switches, and a builder turns the journal's tables into a report. Abrir
 * creates the form and calls PonDiario, which fixes the tables, texts and orders that the later
 * methods read through FDiario, FTablaCab and FTablaLin. Listar then walks the headers, drops
 * those that fail a filter, and copies the rest with their lines into two temporary datasets,
 * TmpCabeceras and TmpLineas. These are sorted, joined as master and detail, and handed to the
 * report with its title and variables. Listar raises an error if PonDiario has not run first.
 */
#include "listings/journals/Listado_Diario_Presupuestos.h"

#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "documents/Datos_DiarioCostesEImportesCabecera.h"
#include "documents/Documento_Puestos.h"
#include "documents/Datos_DiarioCostesEImportesLinea.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/General_Text.h"
#include "foundation/idioma/Global_Idioma.h"
#include "listings/frame/Listado_Datos.h"
#include "listings/journals/Listado_Diario_Presupuestos_Reglas.h"
#include "platform/db/Field.h"
#include "printouts/frame/DiarioPresupuestos_Impreso.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>

namespace talvex {

using namespace Datos;

namespace Listado_Diario_Presupuestos {

// Columns of the header dataset as name, type and, for strings, size. Dates and amounts are kept
// twice, as printed text and as a typed value (FECHA and FECHA_D, IMPORTE and IMPORTE_N), because
// text in day-month-year form does not sort by date, nor formatted amounts by value. Names here
// must match the ones TFilaCabecera asks for.
const QStringList kDefCabeceras = {
    "NUMERO    ; String  ; 10", "VERSION   ; String  ;  2", "NUMEROVERS; String  ; 13", "FECHA     ; String  ; 10",
    "FECHA_D   ; Date        ", "DESCRIPCIO; Memo        ", "CIFNIF    ; String  ; 15", "CLIENTE   ; String  ; 50",
    "CLIENTE_C ; String  ;  9", "ESTADO    ; String  ;  6", "ESTADO_N  ; Smallint    ", "PRIORIDAD ; String  ;  6",
    "FECHAPREV ; String  ; 10", "OKCALC    ; String  ;  1", "FIJADO    ; String  ;  1", "IMPORTE   ; String  ; 15",
    "IMPORTE_N ; Float       ", "PENDIENT  ; String  ; 15", "PENDIENT_N; Float       ", "DESCUENTOS; Memo        ",
    "TAGSTR    ; String  ; 19",
};

// Columns of the line dataset. NUMERO and VERSION have the same type and size as in kDefCabeceras
// because they link each line to its header; change them in both lists together. TFilaLinea looks
// these names up.
const QStringList kDefLineas = {
    "NUMERO    ; String  ; 10", "VERSION   ; String  ;  2", "LINEA     ; String  ;  4", "DESCRIPCIO; Memo        ",
    "ANCHO     ; String  ;  6", "ALTO      ; String  ;  6", "CANTIDAD  ; String  ; 10", "OKCALC    ; String  ;  1",
    "FIJADO    ; String  ;  1", "NOCALCULAR; String  ;  1", "DESCUENTOS; Memo        ", "TAGSTR    ; String  ; 23",
};

// The saved options, one slot per journal, indexed by its enum value. The array has dd_Facturas +
// 1 slots, so dd_Facturas is the last valid index; a journal numbered above it would need a larger
// size here.
Listados::TGuardado& Guardado(TDatosDiario Diario)
{
    return Listados::Guardado<TListado_Diario_Presupuestos_Parametros, dd_Facturas + 1>(int(Diario));
}

// Opens the options window for a journal, with the permission taken from that journal's constants.
bool Abrir(TDatosDiario Diario)
{
    // A journal without constants has no listing: the answer is false and no window is made.
    // PonDiario raises an error for the same case, so the test here comes first.
    const TConstantesDiario* k = Constantes(Diario);
    if (!k)
        return false;
    // The factory prepares the form for its journal before handing it back, because the methods
    // that fill and show the window already read FDiario.
    return Listados::Abrir(true, k->Permiso, [Diario](QWidget* owner) -> FormPtr<Listados::TListado_Form> {
        auto form = Form_Create<TListado_Diario_Presupuestos_Form>(owner);
        form->PonDiario(Diario);
        return form;
    });
}

} // namespace Listado_Diario_Presupuestos

namespace {

// Written to OKCALC when the flag is false; a true flag writes a space instead.
const QChar kSinCalcular(0x00CB);
// Written to FIJADO when the flag is true, the opposite sense to kSinCalcular; a false flag writes
// a space.
const QChar kFijado(0x00CF);

const char* const kHintFecha =
    "Puede indicar una fecha \"Fecha\", o varias fechas \"Fecha1, Fecha2\", o incluso un rango de fechas \"FechaDe .. "
    "FechaA\". Las fechas vienen en el formato 'dd/mm/yyyy'";
const char* const kHintImporte =
    "Puede indicar un importe \"Importe\", o varios importes \"Importe1, Importe2\", o incluso un rango de importes "
    "\"ImporteDe .. ImporteA\". Si hay decimales se usa el punto para separarlos (la coma se usa para separar "
    "importes)";
const char* const kHintValor =
    "Puede indicar un valor \"Valor\", o varios valores \"Valor1, Valor2\", o incluso un rango de valores \"ValorDe .. "
    "ValorA\"";

// Day 0 stands for no date and prints as an empty text.
QString fechaDiario(General::TDateTime d) { return d == 0 ? QString() : General::Date_ToStrDMY(d); }

// A text field set as the original's string fields are: cut to its size.
void ponTexto(db::TField* f, const QString& texto) { DiarioPresupuestos_Impreso::PonTexto(f, texto); }

// A field the table does not have gives 0, the same value fechaDiario prints as blank, so a
// missing FECHAPREV column needs no special case later.
General::TDateTime fechaDe(const db::TField* f) { return f ? General::Date_FromQDate(f->AsDate()) : 0; }

db::TField* campo(db::TDataSet* t, const char* nombre) { return t->FieldByName(QLatin1String(nombre)); }
// The pointer may be null, so each read of an optional field tests it first and falls back to 0,
// false or an empty text.
db::TField* opcional(db::TDataSet* t, const char* nombre) { return t->FindField(QLatin1String(nombre)); }

// The header's fields the listing reads; OKCALC and FIJADO outside the
// invoices, OBSERVAC and TIPOIVA for the detailed texts.
struct TCamposCabecera {
    // OkCalc and Fijado stay null for invoices, Observac and TipoIva stay null without the
    // detailed texts. Listar reads the last two without a null test, which holds only because it
    // does so inside its own branch on the same detallado flag.
    TCamposCabecera(db::TDataSet* t, bool facturas, bool detallado)
        : Numero(campo(t, "NUMERO")), Version(opcional(t, "VERSION")), Fecha(campo(t, "FECHA")),
          FechaPrev(opcional(t, "FECHAPREV")), Cliente(campo(t, "CLIENTE")), FormaPago(campo(t, "FORMAPAGO")),
          ManoQue(opcional(t, "MANOQUE")), ManoCope(opcional(t, "MANOCOPE")), TotImpCIva(campo(t, "TOTIMPCIVA")),
          ImpPagado(opcional(t, "IMPPAGADO")), Estado(opcional(t, "ESTADO")), Prioridad(opcional(t, "PRIORIDAD")),
          OkCalc(facturas ? nullptr : campo(t, "OKCALC")), Fijado(facturas ? nullptr : campo(t, "FIJADO")),
          Observac(detallado ? campo(t, "OBSERVAC") : nullptr), TipoIva(detallado ? campo(t, "TIPOIVA") : nullptr)
    {
    }
    db::TField *Numero, *Version, *Fecha, *FechaPrev, *Cliente, *FormaPago, *ManoQue, *ManoCope, *TotImpCIva,
        *ImpPagado, *Estado, *Prioridad, *OkCalc, *Fijado, *Observac, *TipoIva;
};

struct TCamposLinea {
    // Here too the invoices leave OkCalc and Fijado null, and the reader must test them; the other
    // fields are required in every journal.
    TCamposLinea(db::TDataSet* t, bool facturas)
        : Tipo(campo(t, "TIPO")), Linea(campo(t, "LINEA")), Referencia(campo(t, "REFERENCIA")), Ancho(campo(t, "ANCHO")),
          Alto(campo(t, "ALTO")), Cantidad(campo(t, "CANTIDAD")), Descripcion(campo(t, "DESCRIPCIO")),
          OkCalc(facturas ? nullptr : campo(t, "OKCALC")), Fijado(facturas ? nullptr : campo(t, "FIJADO")),
          NoCalcular(campo(t, "NOCALCULAR"))
    {
    }
    db::TField *Tipo, *Linea, *Referencia, *Ancho, *Alto, *Cantidad, *Descripcion, *OkCalc, *Fijado, *NoCalcular;
};

// The datasets' fields.
struct TFilaCabecera {
    // Looks each column up by name, so it must be built after ClientDataset_Initialize has created
    // the columns from kDefCabeceras.
    explicit TFilaCabecera(db::TDataSet* t)
        : Numero(campo(t, "NUMERO")), Version(campo(t, "VERSION")), NumeroVers(campo(t, "NUMEROVERS")),
          Fecha(campo(t, "FECHA")), FechaD(campo(t, "FECHA_D")), Descripcion(campo(t, "DESCRIPCIO")),
          CifNif(campo(t, "CIFNIF")), Cliente(campo(t, "CLIENTE")), ClienteC(campo(t, "CLIENTE_C")),
          Estado(campo(t, "ESTADO")), EstadoN(campo(t, "ESTADO_N")), Prioridad(campo(t, "PRIORIDAD")),
          FechaPrev(campo(t, "FECHAPREV")), OkCalc(campo(t, "OKCALC")), Fijado(campo(t, "FIJADO")),
          Importe(campo(t, "IMPORTE")), ImporteN(campo(t, "IMPORTE_N")), Pendient(campo(t, "PENDIENT")),
          PendientN(campo(t, "PENDIENT_N")), Descuentos(campo(t, "DESCUENTOS")), TagStr(campo(t, "TAGSTR"))
    {
    }
    db::TField *Numero, *Version, *NumeroVers, *Fecha, *FechaD, *Descripcion, *CifNif, *Cliente, *ClienteC, *Estado,
        *EstadoN, *Prioridad, *FechaPrev, *OkCalc, *Fijado, *Importe, *ImporteN, *Pendient, *PendientN, *Descuentos,
        *TagStr;
};

struct TFilaLinea {
    // Like TFilaCabecera, needs the dataset already initialised, here from kDefLineas.
    explicit TFilaLinea(db::TDataSet* t)
        : Numero(campo(t, "NUMERO")), Version(campo(t, "VERSION")), Linea(campo(t, "LINEA")),
          Descripcion(campo(t, "DESCRIPCIO")), Ancho(campo(t, "ANCHO")), Alto(campo(t, "ALTO")),
          Cantidad(campo(t, "CANTIDAD")), OkCalc(campo(t, "OKCALC")), Fijado(campo(t, "FIJADO")),
          NoCalcular(campo(t, "NOCALCULAR")), Descuentos(campo(t, "DESCUENTOS")), TagStr(campo(t, "TAGSTR"))
    {
    }
    db::TField *Numero, *Version, *Linea, *Descripcion, *Ancho, *Alto, *Cantidad, *OkCalc, *Fijado, *NoCalcular,
        *Descuentos, *TagStr;
};

// A range test on the enum: it relies on the order of the enumerators, so a journal inserted
// between dd_Presupuestos and dd_Albaranes would also get the operator and state filters.
bool esDiario13(TDatosDiario d) { return d >= dd_Presupuestos && d <= dd_Albaranes; }
// The two journals that show the expected date and priority filters; Listar uses the same test
// before it applies the priority.
bool esDiario12(TDatosDiario d) { return d == dd_Presupuestos || d == dd_Pedidos; }

} // namespace

// --- The record ---------------------------------------------------------------------------------

void TListado_Diario_Presupuestos_Parametros::Campos(Listados::TCampos& C)
{
    // Ties each option to its name and to its control. The two Control calls are there because
    // those controls are spelled with another case than their filters: FilFechaPrev goes with
    // EdFilFechaprev, and FilFormaPago with EdFilFormapago. Object names in Qt are case sensitive,
    // so keep both spellings in step with the constructor.
    C.Booleano("Detallado", Detallado)
        .Booleano("ConCostes", ConCostes)
        .Booleano("ConLineas", ConLineas)
        .Filtro("FilFecha", FilFecha)
        .Filtro("FilFechaPrev", FilFechaPrev)
        .Control("EdFilFechaprev")
        .Filtro("FilNumero", FilNumero, QStringLiteral("C010.N002"))
        .Filtro("FilCliente", FilCliente, 9)
        .Filtro("FilFormaPago", FilFormaPago, 4)
        .Control("EdFilFormapago")
        .Filtro("FilOperario", FilOperario, 4)
        .Filtro("FilImporte", FilImporte)
        .Byte("FilEstado", FilEstado)
        .Byte("FilPrioridad", FilPrioridad)
        .Entero("FilPagadas", FilPagadas, 0);
}

// --- The options window -----------------------------------------------------------------------------

TListado_Diario_Presupuestos_Form::TListado_Diario_Presupuestos_Form(QWidget* parent) : TListado_Form(parent)
{
    // Creates the controls for all journals at once; AlMostrar later hides those that the current
    // journal does not use. The object names are looked up as text in AlMostrar and in Campos, so
    // a renamed control must be changed there too.
    setObjectName(QStringLiteral("Listado_Diario_Presupuestos_Form"));
    EdConLineas = AddCasilla(QStringLiteral("EdConLineas"), QStringLiteral("Con lineas"));
    EdDetallado = AddCasilla(QStringLiteral("EdDetallado"), QStringLiteral("Detallado"));
    EdConCostes = AddCasilla(QStringLiteral("EdConCostes"), QStringLiteral("Incluir costes"));
    EdDetallado->SetOnClick([this] { EdDetallado_OnClick(); });
    const QString valor = QString::fromUtf8(kHintValor);
    // The caption is left empty because it depends on the journal; AlMostrar fills it from
    // CaptionNumero.
    AddFiltro(QStringLiteral("EdFilNumero"), QString(), valor);
    AddFiltro(QStringLiteral("EdFilCliente"), QStringLiteral("Cliente"), valor, &Global::Clientes_Selecciona,
              QStringLiteral("BtnFilCliente"));
    AddFiltro(QStringLiteral("EdFilFecha"), QStringLiteral("Fecha"), QString::fromUtf8(kHintFecha));
    AddFiltro(QStringLiteral("EdFilFechaprev"), QStringLiteral("Fecha prevista"), QString::fromUtf8(kHintFecha));
    AddFiltro(QStringLiteral("EdFilFormapago"), QStringLiteral("Forma pago"), valor, &Global::Formaspa_Selecciona,
              QStringLiteral("BtnFilFormaPago"));
    AddFiltro(QStringLiteral("EdFilOperario"), QStringLiteral("Operario"), valor, &Global::Operario_Selecciona,
              QStringLiteral("BtnFilOperario"));
    AddFiltro(QStringLiteral("EdFilImporte"), QStringLiteral("Importe"), QString::fromUtf8(kHintImporte));
    EdFilEstado = AddCombo(QStringLiteral("EdFilEstado"), QStringLiteral("Estado"));
    EdFilPrioridad = AddCombo(QStringLiteral("EdFilPrioridad"), QStringLiteral("Prioridad"));
    EdFilPagadas = AddCombo(QStringLiteral("EdFilPagadas"), QStringLiteral("Pagadas"));
    // Lets the base window work on this form's own record. Its contents are created in
    // Form_OnCreate and released in Form_OnDestroy.
    FParametros = &FParametrosDiario;
}

TListado_Diario_Presupuestos_Form::~TListado_Diario_Presupuestos_Form() = default;

// Leaves the form without a journal. The null tables are what Listar tests to find out that
// PonDiario was never called.
void TListado_Diario_Presupuestos_Form::Form_OnCreate()
{
    Listados::Parametros_Crea(FParametrosDiario);
    FDiario = dd_Unknow;
    FTablaCab = FTablaLin = nullptr;
}

void TListado_Diario_Presupuestos_Form::Form_OnDestroy() { Listados::Parametros_Libera(FParametrosDiario); }

// Binds the form to one journal: its tables, saved options, caption and list of orders. An unknown
// journal raises an error before any member is changed.
void TListado_Diario_Presupuestos_Form::PonDiario(TDatosDiario Diario)
{
    using namespace Listado_Diario_Presupuestos;
    const TConstantesDiario* k = Constantes(Diario);
    General::RaiseParamErrorIf(!k, QStringLiteral("TListado_Diario_Presupuestos_Form.PonDiario"),
                               QStringLiteral("Diario=%1").arg(int(Diario)));
    FDiario = Diario;
    FTablaCab = Global::Diario_TablaCabeceraAux(Diario);
    FTablaLin = Global::Diario_TablaLineasAux(Diario);
    FGuardado = &Guardado(Diario);
    FCaption = QString::fromUtf8(k->Caption);
    // Cleared first so that a second call does not append to the orders of the previous journal.
    // The position in this list is the p.Orden that Listar uses to index kOrdenCampos, so both
    // must keep the same sequence.
    FOrdenes.clear();
    for (const char* o : k->Ordenes)
        FOrdenes << QString::fromUtf8(o);
}

// Needs FDiario already set, since the states offered depend on the journal. For the paid combo
// the position is the meaning: Listar takes 0 as no filter, 1 as paid and any other value as not
// paid, so kPagadas must keep that order.
void TListado_Diario_Presupuestos_Form::LlenaCombos()
{
    using namespace Listado_Diario_Presupuestos;
    DatosDocumentoEstado_LlenaCombo(EdFilEstado, true, FDiario);
    DatosDocumentoPrioridad_LlenaCombo(EdFilPrioridad, true);
    Combo_LlenaDeTextos(EdFilPagadas, kPagadas);
}

void TListado_Diario_Presupuestos_Form::AlMostrar()
{
    using namespace Listado_Diario_Presupuestos;
    // The constants are used without a null test; PonDiario has already refused a journal that has
    // none.
    Etiqueta(QStringLiteral("EdFilNumero"))->setText(QString::fromUtf8(Constantes(FDiario)->CaptionNumero));
    // Shows or hides a control together with its label. The label may be missing, but the control
    // must exist under exactly this name, as the result of findChild is used directly.
    const auto muestra = [this](const QString& control, bool visible) {
        findChild<QWidget*>(control)->setVisible(visible);
        if (QLabel* l = Etiqueta(control))
            l->setVisible(visible);
    };
    muestra(QStringLiteral("EdFilFechaprev"), esDiario12(FDiario));
    muestra(QStringLiteral("EdFilOperario"), esDiario13(FDiario));
    // The operator filter has a selection button beside it, which muestra does not touch, so it is
    // hidden separately.
    FiltroBoton(QStringLiteral("FilOperario"))->setVisible(esDiario13(FDiario));
    muestra(QStringLiteral("EdFilEstado"), esDiario13(FDiario));
    muestra(QStringLiteral("EdFilPrioridad"), esDiario12(FDiario));
    muestra(QStringLiteral("EdFilPagadas"), FDiario == dd_Facturas);
    // Sets the costs box to match the current state of EdDetallado, since no click has happened
    // yet when the window appears.
    EdDetallado_OnClick();
}

void TListado_Diario_Presupuestos_Form::EdDetallado_OnClick()
{
    // Costs are for the users who see them in the documents (right 7).
    EdConCostes->setVisible(EdDetallado->Checked() && Global::Permiso(7));
}

std::vector<QWidget*> TListado_Diario_Presupuestos_Form::ControlesFoco() const { return {EdDestino, Button_Exit}; }

// --- The builder ----------------------------------------------------------------------------------

bool TListado_Diario_Presupuestos_Form::Listar()
{
    using namespace Listado_Diario_Presupuestos;
    TListado_Diario_Presupuestos_Parametros& p = FParametrosDiario;
    General::RaiseParamErrorIf(!FTablaCab || !FTablaLin, QStringLiteral("TListado_Diario_Presupuestos_Form.Listar"),
                               QStringLiteral("Diario=%1").arg(int(FDiario)));
    // Undoes the dataset setup on each way out of Listar, an exception included. The lines are
    // unlinked first, so closing the headers does not move a detail still tied to them. As it runs
    // on return, the datasets stay open while the report is executed.
    struct Cierre {
        TListado_Diario_Presupuestos_Form& F;
        ~Cierre()
        {
            F.TmpLineas.SetMasterSource(nullptr);
            F.TmpLineas.Close();
            F.TmpCabeceras.Close();
        }
    } cierre{*this};
    Listados::TEspera espera;
    TDatos_DiarioCostesEImportesCabecera desgloseCab;
    TDatos_DiarioCostesEImportesLinea desgloseLin;
    GeneralTable::ClientDataset_Initialize(&TmpCabeceras, kDefCabeceras);
    GeneralTable::ClientDataset_Initialize(&TmpLineas, kDefLineas);

    const bool facturas = FDiario == dd_Facturas;
    const bool detallado = p.Detallado;
    // Hiding the box is not enough, because a stored ConCostes can still be true. With Detallado
    // and ConCostes both true but right 7 missing, this gives false and no costs reach the texts
    // or the report.
    const bool conCostes = detallado && p.ConCostes && Global::Permiso(7);
    const TColoresTexto colores = ColoresTexto(p.FR.Color);
    // Customers are looked up once each.
    QHash<QString, std::pair<QString, QString>> clientes;
    db::TApolloTable* cab = FTablaCab;
    db::TApolloTable* lin = FTablaLin;

    // The fields, found once: those the tables must have raise when absent,
    // the optional ones (older tables) are null.
    const TCamposCabecera c(cab, facturas, detallado);
    const TCamposLinea l(lin, facturas);
    // These pointers come after both ClientDataset_Initialize calls above, which create the
    // columns they refer to.
    const TFilaCabecera fc(&TmpCabeceras);
    const TFilaLinea fl(&TmpLineas);

    // Copies the lines of one document to TmpLineas. It expects cab to be still on that document's
    // header and, when detailed, desgloseCab to be already loaded from it, so it may be called
    // only from the header pass, after that load.
    const auto lineas = [&](const QString& numero, int version) {
        const QString clave = Global::Diario_ClaveCabecera(numero, version, FDiario);
        // Seeks the first line by the document's key in the index NUM; the loop then runs until
        // the key changes. A document without lines adds no rows.
        if (!GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"), clave))
            return;
        for (; !GeneralApollo::Apollo_ClaveEofODistinta(lin, clave); lin->Next()) {
            TTextosLinea t;
            t.Tipo = DatosTipoLinea_DeInteger(l.Tipo->AsInteger());
            const int linea = l.Linea->AsInteger();
            t.Referencia = General::Str_TrimRight(l.Referencia->AsString());
            t.Ancho = l.Ancho->AsInteger();
            t.Alto = l.Alto->AsInteger();
            t.Cantidad = l.Cantidad->AsFloat();
            t.Descripcion = l.Descripcion->AsString();
            t.OkCalc = l.OkCalc && l.OkCalc->AsBoolean();
            t.Fijado = l.Fijado && l.Fijado->AsBoolean();
            t.NoCalcular = l.NoCalcular->AsBoolean();
            // Without detail the stored description is printed as it is and the discounts stay
            // empty; with detail both are composed below.
            QString descripcion = t.Descripcion, descuentos;
            if (detallado) {
                desgloseLin.Load(cab, lin, FDiario, false);
                for (size_t i = 0; i < t.ManoH.size(); ++i)
                    t.ManoH[i] = desgloseLin.FCadenaManoH[i];
                // Read from the header's breakdown, not the line's: the header decides whether the
                // discount is given line by line.
                t.DescuentoEnLineas = desgloseCab.FPtjDtoQueC == dpdqcIndicadoEnLineas;
                t.DescuentoCorta = desgloseLin.FCadenaDescuentoCorta;
                t.DescuentoLarga = desgloseLin.FCadenaDescuentoLarga;
                descripcion = DescripcionLinea(colores, t, conCostes);
                descuentos = DescuentosLinea(colores, t);
            }
            TmpLineas.Append();
            ponTexto(fl.Numero, numero);
            ponTexto(fl.Version, General::Int_ToStrRight(version, 2));
            ponTexto(fl.Linea, General::Int_ToStrZeros(linea, 4));
            fl.Descripcion->SetAsString(descripcion);
            ponTexto(fl.Ancho, General::Int_ToStrGroupedBlank(t.Ancho));
            ponTexto(fl.Alto, General::Int_ToStrGroupedBlank(t.Alto));
            ponTexto(fl.Cantidad, General::Float_ToStrShort(0, 2, t.Cantidad));
            ponTexto(fl.OkCalc, t.OkCalc ? QStringLiteral(" ") : QString(kSinCalcular));
            ponTexto(fl.Fijado, t.Fijado ? QString(kFijado) : QStringLiteral(" "));
            ponTexto(fl.NoCalcular, t.NoCalcular ? QStringLiteral("x") : QStringLiteral(" "));
            fl.Descuentos->SetAsString(descuentos);
            ponTexto(fl.TagStr, TagStrLinea(FDiario, numero, version, linea));
            TmpLineas.Post();
        }
    };

    // Invoices pass 0 as state, since their state filter does not apply. The number, date,
    // customer and state are tested again on each row below, so a pass that lets too many headers
    // through still gives the right list.
    const Listados::TPasada pasada =
        Pasada(FDiario, p.FilNumero.get(), p.FilFecha.get(), p.FilCliente.get(), facturas ? 0 : p.FilEstado);
    // With lines, each document is read as stored: held for reading while its
    // header and lines are read, a workstation changing it waited for.
    Documento::TLecturaDocumento lectura(FDiario);
    FLeidos = Listados::Recorre(cab, pasada, &espera, [&] {
        if (p.ConLineas)
            lectura.Toma(cab->RecNo(), General::Str_TrimRight(c.Numero->AsString()),
                         c.Version ? c.Version->AsInteger() : 0);
        const QString numero = General::Str_TrimRight(c.Numero->AsString());
        // Tables without the VERSION column count as version 0.
        const int version = c.Version ? c.Version->AsInteger() : 0;
        const General::TDateTime fecha = fechaDe(c.Fecha);
        const General::TDateTime fechaPrev = fechaDe(c.FechaPrev);
        const QString cliente = General::Str_TrimRight(c.Cliente->AsString());
        const QString formaPago = General::Str_TrimRight(c.FormaPago->AsString());
        // The operator belongs to the header only in the mode dmodEnCabecera. In other modes the
        // code stays empty, even if MANOCOPE holds one, and it is that empty text the operator
        // filter tests.
        const TDatosManoObra_Donde manoQue = DatosManoObra_Donde_DeInteger(c.ManoQue ? c.ManoQue->AsInteger() : 0);
        const QString operario =
            manoQue == dmodEnCabecera && c.ManoCope ? General::Str_TrimRight(c.ManoCope->AsString()) : QString();
        // As the browser and the paid amount dialog show them.
        const double importe = Importe(c.TotImpCIva->AsFloat());
        // Worked out from the stored total, not from importe. A table without IMPPAGADO counts as
        // nothing paid.
        const double pendiente = Pendiente(c.TotImpCIva->AsFloat(), c.ImpPagado ? c.ImpPagado->AsFloat() : 0);
        const TDatosDocumentoEstado estado = DatosDocumentoEstado_DeInteger(c.Estado ? c.Estado->AsInteger() : 0);
        const TDatosDocumentoPrioridad prioridad =
            DatosDocumentoPrioridad_DeInteger(c.Prioridad ? c.Prioridad->AsInteger() : 0);
        // The filters come before the breakdown and the name lookups, so a rejected header costs
        // only the reading of its fields.
        if (!p.FilFecha->ValorOk(fecha) || !p.FilFechaPrev->ValorOk(fechaPrev) ||
            !p.FilNumero->ValorOk({numero, QString::number(version)}) || !p.FilCliente->ValorOk(cliente) ||
            !p.FilFormaPago->ValorOk(formaPago) || !p.FilOperario->ValorOk(operario) || !p.FilImporte->ValorOk(importe))
            return;
        // 0 in the combo means any state; otherwise the combo's value is compared directly with
        // the enum's, so both must be numbered alike. The priority test below works the same way.
        if (!facturas && p.FilEstado != 0 && p.FilEstado != estado)
            return;
        if (esDiario12(FDiario) && p.FilPrioridad != 0 && p.FilPrioridad != prioridad)
            return;
        if (facturas && !PasaPagadas(p.FilPagadas, pendiente))
            return;

        const bool okCalc = c.OkCalc && c.OkCalc->AsBoolean();
        const bool fijado = c.Fijado && c.Fijado->AsBoolean();
        QString descripcion, descuentos;
        if (detallado) {
            // Loaded before lineas is called for this header, which reads FPtjDtoQueC from it.
            desgloseCab.Load(cab, FDiario, false);
            TTextosCabecera t;
            t.Observaciones = General::Str_TrimRight(c.Observac->AsString());
            Global::Formaspa_Nombre(formaPago, t.FormaPago);
            Global::Ivas_Nombre(General::Str_TrimRight(c.TipoIva->AsString()), t.TipoIva);
            t.Despunte = desgloseCab.FCadenaDespunte;
            t.Operario = operario;
            if (!operario.isEmpty())
                Global::Operario_Nombre(operario, t.OperarioNombre);
            for (size_t i = 0; i < t.ManoC.size(); ++i)
                t.ManoC[i] = desgloseCab.FCadenaManoC[i];
            t.BeneficioCorta = desgloseCab.FCadenaBeneficioCorta;
            t.BeneficioLarga = desgloseCab.FCadenaBeneficioLarga;
            t.DescuentoCorta = desgloseCab.FCadenaDescuentoCorta;
            t.DescuentoLarga = desgloseCab.FCadenaDescuentoLarga;
            descripcion = DescripcionCabecera(colores, t, conCostes);
            descuentos = DescuentosCabecera(colores, t, conCostes);
        }
        // The result is stored even if the lookups leave both texts empty, so an unknown customer
        // with many documents is not searched for again.
        auto cl = clientes.find(cliente);
        if (cl == clientes.end()) {
            QString nombre, cif;
            Global::Clientes_Nombre(cliente, nombre);
            Global::Clientes_CifNif(cliente, cif);
            cl = clientes.insert(cliente, {nombre, cif});
        }

        TmpCabeceras.Append();
        ponTexto(fc.Numero, numero);
        ponTexto(fc.Version, General::Int_ToStrRight(version, 2));
        ponTexto(fc.NumeroVers, Global::Diario_NumeroYVersion(numero, version));
        ponTexto(fc.Fecha, fechaDiario(fecha));
        // Without a date FECHA_D is left unset, rather than storing day 0 as if it were a real
        // date.
        if (fecha != 0)
            fc.FechaD->SetAsDate(General::Date_ToQDate(fecha));
        fc.Descripcion->SetAsString(descripcion);
        ponTexto(fc.CifNif, cl->second);
        ponTexto(fc.Cliente, cl->first);
        ponTexto(fc.ClienteC, cliente);
        ponTexto(fc.Estado, DatosDocumentoEstado_Texto(estado, FDiario, 6));
        fc.EstadoN->SetAsInteger(int(estado));
        ponTexto(fc.Prioridad, DatosDocumentoPrioridad_Texto(prioridad, 6));
        ponTexto(fc.FechaPrev, fechaDiario(fechaPrev));
        ponTexto(fc.OkCalc, okCalc ? QStringLiteral(" ") : QString(kSinCalcular));
        ponTexto(fc.Fijado, fijado ? QString(kFijado) : QStringLiteral(" "));
        // Kept because the pending amount often has the same text. The exact comparison further
        // down is enough: if two nearly equal values differ, the text is simply formatted again.
        const QString textoImporte = General::Float_ToStrShort(0, 2, importe);
        ponTexto(fc.Importe, textoImporte);
        fc.ImporteN->SetAsFloat(importe);
        // Mostly nothing is paid: the pending amount is the amount.
        ponTexto(fc.Pendient, pendiente == importe ? textoImporte : General::Float_ToStrShort(0, 2, pendiente));
        fc.PendientN->SetAsFloat(pendiente);
        fc.Descuentos->SetAsString(descuentos);
        ponTexto(fc.TagStr, TagStrDocumento(FDiario, numero, version));
        TmpCabeceras.Post();
        // Reached only by headers that passed the filters and were posted, so TmpLineas holds no
        // line without its header. NUMERO and VERSION are written by the same calls in both
        // datasets, and the link compares those texts.
        if (p.ConLineas)
            lineas(numero, version);
        lectura.Suelta();
    });

    // A stored order outside the list falls back to the first one instead of failing.
    TmpCabeceras.SetIndexFieldNames(kOrdenCampos.value(p.Orden, kOrdenCampos[0]));
    // Starts with the two link fields, as the master link needs, and ends with LINEA so that each
    // document's lines come out in order.
    TmpLineas.SetIndexFieldNames(QStringLiteral("NUMERO;VERSION;LINEA"));
    // The rows are copied before the datasets are linked: afterwards TmpLineas would show only the
    // lines of the current header.
    if (FGuardarFilas) {
        FFilasCabeceras = Listados::Filas(TmpCabeceras);
        FFilasLineas = Listados::Filas(TmpLineas);
    }
    TmpCabeceras.First();
    // Without lines the detail stays empty: no link to follow at every header.
    if (p.ConLineas) {
        // From here on TmpLineas follows the current header, showing the lines with its NUMERO and
        // VERSION.
        TmpLineas.SetMasterSource(&TmpCabeceras_DS);
        TmpLineas.SetMasterFields(QStringLiteral("NUMERO;VERSION"));
    }
    // Ended explicitly, because espera would otherwise last until Listar returns, which is after
    // the report has run.
    espera.Cierra();

    // The title.
    FTitulo = Listados::Titulo_Empresa();
    Listados::Titulo_AddOrden(FTitulo, FOrdenes.value(p.Orden).toLower(), false);
    Listados::Titulo_AddFiltro(FTitulo, p.FilNumero.get(), Constantes(FDiario)->PalabrasNumero);
    Listados::Titulo_AddFiltro(FTitulo, p.FilCliente.get(), kPalabrasCliente);
    Listados::Titulo_AddFiltro(FTitulo, p.FilFecha.get(), kPalabrasFecha);
    Listados::Titulo_AddFiltro(FTitulo, p.FilFechaPrev.get(), kPalabrasFechaPrev);
    Listados::Titulo_AddFiltro(FTitulo, p.FilFormaPago.get(), kPalabrasFormaPago);
    Listados::Titulo_AddFiltro(FTitulo, p.FilOperario.get(), kPalabrasOperario);
    Listados::Titulo_AddFiltro(FTitulo, p.FilImporte.get(), kPalabrasImporte);
    // The same conditions as in the header pass, so the title names a state, priority or payment
    // filter just when it was applied.
    if (!facturas && p.FilEstado != 0)
        Listados::Titulo_AddLinea(FTitulo, QStringLiteral("Solo en estado \"") +
                                               DatosDocumentoEstado_Texto(TDatosDocumentoEstado(p.FilEstado), FDiario, 0) +
                                               u'"');
    if (esDiario12(FDiario) && p.FilPrioridad != 0)
        Listados::Titulo_AddLinea(FTitulo, QStringLiteral("Solo con prioridad \"") +
                                               DatosDocumentoPrioridad_Texto(TDatosDocumentoPrioridad(p.FilPrioridad), 0) +
                                               u'"');
    if (facturas && p.FilPagadas != 0)
        Listados::Titulo_AddLinea(FTitulo, p.FilPagadas == 1 ? QStringLiteral("Solo las pagadas")
                                                             : QStringLiteral("Solo las no pagadas"));

    // The report.
    disenya();
    Listados::PonVariables(Report, FTitulo, p.FR.Color);
    report::TVariables& v = Report.Variables();
    // The report gets the effective values, not the stored options: ConCostes already includes the
    // Detallado switch and the user's right.
    v.Set(QStringLiteral("iDiario"), int(FDiario));
    v.Set(QStringLiteral("Detallado"), detallado);
    v.Set(QStringLiteral("ConCostes"), conCostes);
    v.Set(QStringLiteral("ConLineas"), p.ConLineas);
    // Report is a member and outlives one listing, so functions from an earlier run are removed
    // first. The clearing must stay ahead of the registrations that follow, or it would drop them.
    Report.ClearFunctions();
    Report.AddFunction(QStringLiteral("Texto"), &DiarioPresupuestos_Impreso::FuncionTexto);
    Listados::PonFuncionMarca(Report);
    Listados::PonClic(Report);
    return GlobalFastReport::FR_Ejecutar(Report, p.FR, Global::Texto(116, 501, int(FDiario)), false);
}

} // namespace talvex
