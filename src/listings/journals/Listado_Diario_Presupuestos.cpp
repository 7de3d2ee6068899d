#include "listings/journals/Listado_Diario_Presupuestos.h"

#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "documents/Datos_DiarioCostesEImportesCabecera.h"
#include "documents/Datos_DiarioCostesEImportesLinea.h"
#include "foundation/Enums_Routines.h"
#include "foundation/GeneralApollo.h"
#include "foundation/GeneralTable.h"
#include "foundation/General_Abort.h"
#include "foundation/General_Dates.h"
#include "foundation/General_NumberText.h"
#include "foundation/General_Numbers.h"
#include "foundation/General_Text.h"
#include "foundation/Global_Idioma.h"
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
using DiarioPresupuestos_Impreso::PonTexto;
using GeneralTable::TablaCampo_GetAsBoolean;
using GeneralTable::TablaCampo_GetAsDate;
using GeneralTable::TablaCampo_GetAsFloat;
using GeneralTable::TablaCampo_GetAsInteger;
using GeneralTable::TablaCampo_GetAsString;

namespace Listado_Diario_Presupuestos {

const QStringList kDefCabeceras = {
    "NUMERO    ; String  ; 10", "VERSION   ; String  ;  2", "NUMEROVERS; String  ; 13", "FECHA     ; String  ; 10",
    "FECHA_D   ; Date        ", "DESCRIPCIO; Memo        ", "CIFNIF    ; String  ; 15", "CLIENTE   ; String  ; 50",
    "CLIENTE_C ; String  ;  9", "ESTADO    ; String  ;  6", "ESTADO_N  ; Smallint    ", "PRIORIDAD ; String  ;  6",
    "FECHAPREV ; String  ; 10", "OKCALC    ; String  ;  1", "FIJADO    ; String  ;  1", "IMPORTE   ; String  ; 15",
    "IMPORTE_N ; Float       ", "PENDIENT  ; String  ; 15", "PENDIENT_N; Float       ", "DESCUENTOS; Memo        ",
    "TAGSTR    ; String  ; 19",
};

const QStringList kDefLineas = {
    "NUMERO    ; String  ; 10", "VERSION   ; String  ;  2", "LINEA     ; String  ;  4", "DESCRIPCIO; Memo        ",
    "ANCHO     ; String  ;  6", "ALTO      ; String  ;  6", "CANTIDAD  ; String  ; 10", "OKCALC    ; String  ;  1",
    "FIJADO    ; String  ;  1", "NOCALCULAR; String  ;  1", "DESCUENTOS; Memo        ", "TAGSTR    ; String  ; 23",
};

Listados::TGuardado& Guardado(TDatosDiario Diario)
{
    return Listados::Guardado<TListado_Diario_Presupuestos_Parametros, dd_Facturas + 1>(int(Diario));
}

bool Abrir(TDatosDiario Diario)
{
    const TConstantesDiario* k = Constantes(Diario);
    if (!k)
        return false;
    return Listados::Abrir(true, k->Permiso, [Diario](QWidget* owner) -> FormPtr<Listados::TListado_Form> {
        auto form = Form_Create<TListado_Diario_Presupuestos_Form>(owner);
        form->PonDiario(Diario);
        return form;
    });
}

} // namespace Listado_Diario_Presupuestos

namespace {

const QChar kSinCalcular(0x00CB);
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

QString textoDiario(db::TDataSet* t, const char* campo)
{
    return General::Str_TrimRight(TablaCampo_GetAsString(t, QLatin1String(campo), QString()));
}

QString fechaDiario(General::TDateTime d) { return d == 0 ? QString() : General::Date_ToStrDMY(d); }

bool esDiario13(TDatosDiario d) { return d >= dd_Presupuestos && d <= dd_Albaranes; }
bool esDiario12(TDatosDiario d) { return d == dd_Presupuestos || d == dd_Pedidos; }

} // namespace

// --- The record ---------------------------------------------------------------------------------

void TListado_Diario_Presupuestos_Parametros::Campos(Listados::TCampos& C)
{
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
    setObjectName(QStringLiteral("Listado_Diario_Presupuestos_Form"));
    EdConLineas = AddCasilla(QStringLiteral("EdConLineas"), QStringLiteral("Con lineas"));
    EdDetallado = AddCasilla(QStringLiteral("EdDetallado"), QStringLiteral("Detallado"));
    EdConCostes = AddCasilla(QStringLiteral("EdConCostes"), QStringLiteral("Incluir costes"));
    EdDetallado->SetOnClick([this] { EdDetallado_OnClick(); });
    const QString valor = QString::fromUtf8(kHintValor);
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
    FParametros = &FParametrosDiario;
}

TListado_Diario_Presupuestos_Form::~TListado_Diario_Presupuestos_Form() = default;

void TListado_Diario_Presupuestos_Form::Form_OnCreate()
{
    Listados::Parametros_Crea(FParametrosDiario);
    FDiario = dd_Unknow;
    FTablaCab = FTablaLin = nullptr;
}

void TListado_Diario_Presupuestos_Form::Form_OnDestroy() { Listados::Parametros_Libera(FParametrosDiario); }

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
    FOrdenes.clear();
    for (const char* o : k->Ordenes)
        FOrdenes << QString::fromUtf8(o);
}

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
    Etiqueta(QStringLiteral("EdFilNumero"))->setText(QString::fromUtf8(Constantes(FDiario)->CaptionNumero));
    const auto muestra = [this](const QString& control, bool visible) {
        findChild<QWidget*>(control)->setVisible(visible);
        if (QLabel* l = Etiqueta(control))
            l->setVisible(visible);
    };
    muestra(QStringLiteral("EdFilFechaprev"), esDiario12(FDiario));
    muestra(QStringLiteral("EdFilOperario"), esDiario13(FDiario));
    FiltroBoton(QStringLiteral("FilOperario"))->setVisible(esDiario13(FDiario));
    muestra(QStringLiteral("EdFilEstado"), esDiario13(FDiario));
    muestra(QStringLiteral("EdFilPrioridad"), esDiario12(FDiario));
    muestra(QStringLiteral("EdFilPagadas"), FDiario == dd_Facturas);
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
    const bool conCostes = detallado && p.ConCostes && Global::Permiso(7);
    const TColoresTexto colores = ColoresTexto(p.FR.Color);
    // Customers are looked up once each.
    QHash<QString, std::pair<QString, QString>> clientes;
    db::TApolloTable* cab = FTablaCab;
    db::TApolloTable* lin = FTablaLin;

    const auto lineas = [&](const QString& numero, int version) {
        const QString clave = Global::Diario_ClaveCabecera(numero, version, FDiario);
        if (!GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"), clave))
            return;
        for (; !GeneralApollo::Apollo_ClaveEofODistinta(lin, clave); lin->Next()) {
            TTextosLinea l;
            l.Tipo = DatosTipoLinea_DeInteger(TablaCampo_GetAsInteger(lin, QStringLiteral("TIPO"), 0));
            const int linea = TablaCampo_GetAsInteger(lin, QStringLiteral("LINEA"), 0);
            l.Referencia = textoDiario(lin, "REFERENCIA");
            l.Ancho = TablaCampo_GetAsInteger(lin, QStringLiteral("ANCHO"), 0);
            l.Alto = TablaCampo_GetAsInteger(lin, QStringLiteral("ALTO"), 0);
            l.Cantidad = TablaCampo_GetAsFloat(lin, QStringLiteral("CANTIDAD"), 0);
            l.Descripcion = TablaCampo_GetAsString(lin, QStringLiteral("DESCRIPCIO"), QString());
            l.OkCalc = !facturas && TablaCampo_GetAsBoolean(lin, QStringLiteral("OKCALC"), false);
            l.Fijado = !facturas && TablaCampo_GetAsBoolean(lin, QStringLiteral("FIJADO"), false);
            l.NoCalcular = TablaCampo_GetAsBoolean(lin, QStringLiteral("NOCALCULAR"), false);
            QString descripcion = l.Descripcion, descuentos;
            if (detallado) {
                desgloseLin.Load(cab, lin, FDiario, false);
                for (size_t i = 0; i < l.ManoH.size(); ++i)
                    l.ManoH[i] = desgloseLin.FCadenaManoH[i];
                l.DescuentoEnLineas = desgloseCab.FPtjDtoQueC == dpdqcIndicadoEnLineas;
                l.DescuentoCorta = desgloseLin.FCadenaDescuentoCorta;
                l.DescuentoLarga = desgloseLin.FCadenaDescuentoLarga;
                descripcion = DescripcionLinea(colores, l, conCostes);
                descuentos = DescuentosLinea(colores, l);
            }
            TmpLineas.Append();
            PonTexto(TmpLineas, QStringLiteral("NUMERO"), numero);
            PonTexto(TmpLineas, QStringLiteral("VERSION"), General::Int_ToStrRight(version, 2));
            PonTexto(TmpLineas, QStringLiteral("LINEA"), General::Int_ToStrZeros(linea, 4));
            TmpLineas.FieldByName(QStringLiteral("DESCRIPCIO"))->SetAsString(descripcion);
            PonTexto(TmpLineas, QStringLiteral("ANCHO"), General::Int_ToStrGroupedBlank(l.Ancho));
            PonTexto(TmpLineas, QStringLiteral("ALTO"), General::Int_ToStrGroupedBlank(l.Alto));
            PonTexto(TmpLineas, QStringLiteral("CANTIDAD"), General::Float_ToStrShort(0, 2, l.Cantidad));
            PonTexto(TmpLineas, QStringLiteral("OKCALC"), l.OkCalc ? QStringLiteral(" ") : QString(kSinCalcular));
            PonTexto(TmpLineas, QStringLiteral("FIJADO"), l.Fijado ? QString(kFijado) : QStringLiteral(" "));
            PonTexto(TmpLineas, QStringLiteral("NOCALCULAR"), l.NoCalcular ? QStringLiteral("x") : QStringLiteral(" "));
            TmpLineas.FieldByName(QStringLiteral("DESCUENTOS"))->SetAsString(descuentos);
            PonTexto(TmpLineas, QStringLiteral("TAGSTR"), TagStrLinea(FDiario, numero, version, linea));
            TmpLineas.Post();
        }
    };

    const Listados::TPasada pasada =
        Pasada(FDiario, p.FilNumero.get(), p.FilFecha.get(), p.FilCliente.get(), facturas ? 0 : p.FilEstado);
    FLeidos = Listados::Recorre(cab, pasada, &espera, [&] {
        const QString numero = textoDiario(cab, "NUMERO");
        const int version = TablaCampo_GetAsInteger(cab, QStringLiteral("VERSION?"), 0);
        const General::TDateTime fecha = TablaCampo_GetAsDate(cab, QStringLiteral("FECHA"), 0);
        const General::TDateTime fechaPrev = TablaCampo_GetAsDate(cab, QStringLiteral("FECHAPREV?"), 0);
        const QString cliente = textoDiario(cab, "CLIENTE");
        const QString formaPago = textoDiario(cab, "FORMAPAGO");
        const TDatosManoObra_Donde manoQue =
            DatosManoObra_Donde_DeInteger(TablaCampo_GetAsInteger(cab, QStringLiteral("MANOQUE?"), 0));
        const QString operario = manoQue == dmodEnCabecera ? textoDiario(cab, "MANOCOPE?") : QString();
        const double importe = Importe(TablaCampo_GetAsFloat(cab, QStringLiteral("TOTIMPCIVA"), 0));
        const double pendiente =
            Pendiente(importe, General::Float_Round(TablaCampo_GetAsFloat(cab, QStringLiteral("IMPPAGADO?"), 0), 2));
        const TDatosDocumentoEstado estado =
            DatosDocumentoEstado_DeInteger(TablaCampo_GetAsInteger(cab, QStringLiteral("ESTADO?"), 0));
        const TDatosDocumentoPrioridad prioridad =
            DatosDocumentoPrioridad_DeInteger(TablaCampo_GetAsInteger(cab, QStringLiteral("PRIORIDAD?"), 0));
        if (!p.FilFecha->ValorOk(fecha) || !p.FilFechaPrev->ValorOk(fechaPrev) ||
            !p.FilNumero->ValorOk({numero, QString::number(version)}) || !p.FilCliente->ValorOk(cliente) ||
            !p.FilFormaPago->ValorOk(formaPago) || !p.FilOperario->ValorOk(operario) || !p.FilImporte->ValorOk(importe))
            return;
        if (!facturas && p.FilEstado != 0 && p.FilEstado != estado)
            return;
        if (esDiario12(FDiario) && p.FilPrioridad != 0 && p.FilPrioridad != prioridad)
            return;
        if (facturas && !PasaPagadas(p.FilPagadas, pendiente))
            return;

        const bool okCalc = !facturas && TablaCampo_GetAsBoolean(cab, QStringLiteral("OKCALC"), false);
        const bool fijado = !facturas && TablaCampo_GetAsBoolean(cab, QStringLiteral("FIJADO"), false);
        QString descripcion, descuentos;
        if (detallado) {
            desgloseCab.Load(cab, FDiario, false);
            TTextosCabecera t;
            t.Observaciones = textoDiario(cab, "OBSERVAC");
            Global::Formaspa_Nombre(formaPago, t.FormaPago);
            Global::Ivas_Nombre(textoDiario(cab, "TIPOIVA"), t.TipoIva);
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
        auto c = clientes.find(cliente);
        if (c == clientes.end()) {
            QString nombre, cif;
            Global::Clientes_Nombre(cliente, nombre);
            Global::Clientes_CifNif(cliente, cif);
            c = clientes.insert(cliente, {nombre, cif});
        }

        TmpCabeceras.Append();
        PonTexto(TmpCabeceras, QStringLiteral("NUMERO"), numero);
        PonTexto(TmpCabeceras, QStringLiteral("VERSION"), General::Int_ToStrRight(version, 2));
        PonTexto(TmpCabeceras, QStringLiteral("NUMEROVERS"), Global::Diario_NumeroYVersion(numero, version));
        PonTexto(TmpCabeceras, QStringLiteral("FECHA"), fechaDiario(fecha));
        if (fecha != 0)
            TmpCabeceras.FieldByName(QStringLiteral("FECHA_D"))
                ->SetAsDateTime(QDateTime(General::Date_ToQDate(fecha), QTime(0, 0)));
        TmpCabeceras.FieldByName(QStringLiteral("DESCRIPCIO"))->SetAsString(descripcion);
        PonTexto(TmpCabeceras, QStringLiteral("CIFNIF"), c->second);
        PonTexto(TmpCabeceras, QStringLiteral("CLIENTE"), c->first);
        PonTexto(TmpCabeceras, QStringLiteral("CLIENTE_C"), cliente);
        PonTexto(TmpCabeceras, QStringLiteral("ESTADO"), DatosDocumentoEstado_Texto(estado, FDiario, 6));
        TmpCabeceras.FieldByName(QStringLiteral("ESTADO_N"))->SetAsInteger(int(estado));
        PonTexto(TmpCabeceras, QStringLiteral("PRIORIDAD"), DatosDocumentoPrioridad_Texto(prioridad, 6));
        PonTexto(TmpCabeceras, QStringLiteral("FECHAPREV"), fechaDiario(fechaPrev));
        PonTexto(TmpCabeceras, QStringLiteral("OKCALC"), okCalc ? QStringLiteral(" ") : QString(kSinCalcular));
        PonTexto(TmpCabeceras, QStringLiteral("FIJADO"), fijado ? QString(kFijado) : QStringLiteral(" "));
        PonTexto(TmpCabeceras, QStringLiteral("IMPORTE"), General::Float_ToStrShort(0, 2, importe));
        TmpCabeceras.FieldByName(QStringLiteral("IMPORTE_N"))->SetAsFloat(importe);
        PonTexto(TmpCabeceras, QStringLiteral("PENDIENT"), General::Float_ToStrShort(0, 2, pendiente));
        TmpCabeceras.FieldByName(QStringLiteral("PENDIENT_N"))->SetAsFloat(pendiente);
        TmpCabeceras.FieldByName(QStringLiteral("DESCUENTOS"))->SetAsString(descuentos);
        PonTexto(TmpCabeceras, QStringLiteral("TAGSTR"), TagStrDocumento(FDiario, numero, version));
        TmpCabeceras.Post();
        if (p.ConLineas)
            lineas(numero, version);
    });

    TmpCabeceras.SetIndexFieldNames(kOrdenCampos.value(p.Orden, kOrdenCampos[0]));
    TmpLineas.SetIndexFieldNames(QStringLiteral("NUMERO;VERSION;LINEA"));
    if (FGuardarFilas) {
        FFilasCabeceras = Listados::Filas(TmpCabeceras);
        FFilasLineas = Listados::Filas(TmpLineas);
    }
    TmpCabeceras.First();
    TmpLineas.SetMasterSource(&TmpCabeceras_DS);
    TmpLineas.SetMasterFields(QStringLiteral("NUMERO;VERSION"));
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
    v.Set(QStringLiteral("iDiario"), int(FDiario));
    v.Set(QStringLiteral("Detallado"), detallado);
    v.Set(QStringLiteral("ConCostes"), conCostes);
    v.Set(QStringLiteral("ConLineas"), p.ConLineas);
    Report.ClearFunctions();
    Report.AddFunction(QStringLiteral("Texto"), &DiarioPresupuestos_Impreso::FuncionTexto);
    Listados::PonFuncionMarca(Report);
    Listados::PonClic(Report);
    return GlobalFastReport::FR_Ejecutar(Report, p.FR, Global::Texto(116, 501, int(FDiario)), false);
}

} // namespace talvex
