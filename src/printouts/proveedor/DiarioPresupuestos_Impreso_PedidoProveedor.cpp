/*
 * Prints the purchase orders of the document the journal stands on, one report run per supplier,
 * and shows the options dialog that goes before it. Both entry points pass the same check first,
 * and the form does the work. GeneraDatos calculates the material lists once and leaves the
 * suppliers found in FProveedores; GeneraInforme then walks them, and GeneraProveedor refills the
 * same two datasets from the lists for each one. GeneraDatos must therefore come first, and the
 * layout, built once per form, serves every supplier of the run.
 */
#include "printouts/proveedor/DiarioPresupuestos_Impreso_PedidoProveedor.h"

#include "printouts/internal/DiarioPresupuestos_Impreso_Interno.h"
#include "printouts/proveedor/DiarioPresupuestos_Impreso_PedidoProveedor_Datos.h"
#include "printouts/proveedor/DiarioPresupuestos_Impreso_PedidoProveedor_Diseno.h"
#include "printouts/proveedor/DiarioPresupuestos_Impreso_PedidoProveedor_Opciones.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/dialogs/DlgMessage.h"
#include "controls/dialogs/DlgWorking.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Exceptions.h"
#include "store/Data.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"

#include <array>

namespace talvex::DiarioPresupuestos_Impreso_PedidoProveedor {

using namespace Datos;

namespace {

bool sirve(const TParametros& P, TDatosDiario Diario)
{
    return P.Si && DiarioPresupuestos_Impreso::Sirve("PedidoProveedor", Diario);
}

} // namespace

bool Opciones(TParametros& P, TDatosDiario Diario)
{
    if (!sirve(P, Diario))
        return false;
    return Dlg_Run([&] {
        Global::CompruebaIniciado();
        Global::CompruebaPermiso(9, false);
        Global::CompruebaPermiso(15, false);
        QStringList documento, nombres;
        {
            // This form only reads the suppliers of the document; the block destroys it before the
            // options dialog opens.
            TDiarioPresupuestos_Impreso_PedidoProveedor_Form datos;
            datos.PonDiario(Diario);
            documento = datos.ProveedoresDelDocumento();
        }
        const QStringList codigos = ProveedoresDelDialogo(documento, P.SoloProveedor);
        for (int i = 0; i < codigos.size(); ++i) {
            // Relies on ProveedoresDelDialogo keeping the document's suppliers first and adding
            // the stored one after them: with three in the document, index 3 is the first that may
            // fall back on its code. The names stay parallel to the codes, one for each, even when
            // blank.
            QString n;
            Global::Proveedo_Nombre(codigos[i], n);
            // The stored supplier the master does not know, by its code.
            if (i >= documento.size() && General::Str_IsBlank(n))
                n = General::Str_Trim(codigos[i]);
            nombres << n;
        }
        auto form =
            Form_Create<TDiarioPresupuestos_Impreso_PedidoProveedor_Opciones_Form>(P, codigos, nombres, Dlg_Owner());
        if (form->ShowModal() != mrOk)
            return false;
        P = form->FParametros;
        return true;
    });
}

bool Imprimir(const TParametros& P, const GlobalFastReport::TFR_Parametros& FR, TDatosDiario Diario)
{
    return DiarioPresupuestos_Impreso::Imprimir(sirve(P, Diario), false, [&] {
        TDiarioPresupuestos_Impreso_PedidoProveedor_Form form;
        // The constructor leaves default options, so the options, the report parameters and the
        // journal must all be set before GeneraInforme reads them.
        form.FParametros = P;
        form.PonParametrosFR(FR);
        form.PonDiario(Diario);
        return form.GeneraInforme();
    });
}

QString TextoGrupoDe(const QString& Tipo)
{
    // The position is the class code less one, so "4" gives "Vidrios". The order has to match
    // articuloDe, which maps the same codes to article types.
    static const std::array<const char*, 6> kTitulos = {"Perfiles", "Accesorios", "Paneles",
                                                        "Vidrios",  "Cajones",    "Otros materiales"};
    return DiarioPresupuestos_Impreso_Interno::TituloDeCaso(Tipo, kTitulos);
}

QVariant FuncionTextoGrupoDe(const QVariantList& Args)
{
    // Checked before Args[0] is read, which needs at least one value.
    if (Args.size() != 1)
        throw EMessageAbort(QStringLiteral("Error en el informe: TextoGrupoDe pide un valor."));
    return TextoGrupoDe(Args[0].toString());
}

QString Sufijo(const QString& Proveedor)
{
    const QString codigo = General::Str_Trim(Proveedor);
    // A blank code leaves the bare word, without a trailing space.
    if (codigo.isEmpty())
        return QStringLiteral("PedidoAProveedor");
    QString seguro;
    Global::NombreFicheroValido(codigo, QLatin1Char('_'), seguro);
    return QStringLiteral("PedidoAProveedor ") + seguro;
}

QString AvisoNadaQuePedir(const QString& SoloProveedor)
{
    const QString codigo = General::Str_Trim(SoloProveedor);
    QString proveedor;
    if (!codigo.isEmpty()) {
        QString nombre;
        Global::Proveedo_Nombre(codigo, nombre);
        nombre = General::Str_Trim(nombre);
        // This piece brings its own leading space and is empty when no supplier was asked for, so
        // the sentence reads whole either way.
        proveedor = QStringLiteral(" del proveedor ") + codigo +
                    (nombre.isEmpty() ? QString() : QStringLiteral(" \"") + nombre + QStringLiteral("\""));
    }
    return QStringLiteral("No se imprime el pedido a proveedor: el documento no tiene materiales") + proveedor +
           QStringLiteral(" en los elementos elegidos.");
}

QString AvisoSinBarra(const QStringList& Perfiles)
{
    // Expects at least one profile, which GeneraInforme checks before asking for the text; one
    // takes the singular and several are joined with commas.
    return QString::fromUtf8("No se conoce la medida de barra de %1: se piden sus metros sin redondear a barras.")
        .arg(Perfiles.size() == 1 ? QStringLiteral("el perfil ") + Perfiles[0]
                                  : QStringLiteral("los perfiles ") + Perfiles.join(QStringLiteral(", ")));
}

} // namespace talvex::DiarioPresupuestos_Impreso_PedidoProveedor

namespace talvex {

using namespace Datos;
namespace Pedido = DiarioPresupuestos_Impreso_PedidoProveedor;

TDiarioPresupuestos_Impreso_PedidoProveedor_Form::TDiarioPresupuestos_Impreso_PedidoProveedor_Form()
    : TImpreso_Form(QStringLiteral("PedidoAProveedor"))
{
    Pedido::Parametros_Init(FParametros, dd_Presupuestos);
    Report.AddDataSet(TmpCabeceras, QStringLiteral("TmpCabeceras_FR"));
    Report.AddDataSet(TmpLineas, QStringLiteral("TmpLineas_FR"));
}

TDiarioPresupuestos_Impreso_PedidoProveedor_Form::~TDiarioPresupuestos_Impreso_PedidoProveedor_Form() = default;

void TDiarioPresupuestos_Impreso_PedidoProveedor_Form::GeneraDatos()
{
    // A failure halfway closes both datasets and goes on to the caller. Prepara has no closing
    // guard of its own, so it depends on this.
    try {
        RehaceDataset(TmpCabeceras, Pedido::DefinicionCabeceras());
        RehaceDataset(TmpLineas, Pedido::DefinicionLineas());
        // CalculaListas is handed the two tables as they stand, so they must be on the document by
        // now. The lists are emptied next so that a second run of the same form starts from
        // nothing.
        PosicionaTablas();
        FListas.Clear();
        const Global::TCacheConsultas cache;
        const Pedido::TResultadoListas r = Pedido::CalculaListas(FTablaCab, FTablaLin, FDiario, FParametros, FListas);
        FProveedores = r.Proveedores;
        FSinBarra = r.SinBarra;
    } catch (...) {
        TmpLineas.Close();
        TmpCabeceras.Close();
        throw;
    }
}

void TDiarioPresupuestos_Impreso_PedidoProveedor_Form::GeneraProveedor(const QString& Proveedor)
{
    const Global::TCacheConsultas cache;
    // Needs the open datasets and the lists left by GeneraDatos. The previous supplier's records
    // are emptied inside, so calls can follow one another.
    Pedido::GeneraProveedor(TmpCabeceras, TmpLineas, FListas, Proveedor, FParametros.Valorado, FParametros, FTablaCab,
                            FDiario, FParametrosFR.Color == dic_Color);
    PonVariablesComunes();
    // Read from the same configuration table whose record the header step puts back in place; 0 is
    // the fallback size.
    Report.Variables().Set(QStringLiteral("TamanyoLogotipo"),
                           int(DatosEmpresaLogo_Tamanyo_DeInteger(GeneralTable::TablaCampo_GetAsInteger(
                               &Data->ConfigurAUX, QStringLiteral("EMPLOGOTAM?"), 0))));
    Report.AddFunction(QStringLiteral("TextoGrupoDe"), &Pedido::FuncionTextoGrupoDe);
}

bool TDiarioPresupuestos_Impreso_PedidoProveedor_Form::Prepara(const QString& Proveedor)
{
    // Unlike GeneraInforme, this leaves the datasets open when it succeeds, and closing them is
    // left to the caller.
    GeneraDatos();
    GeneraProveedor(Proveedor);
    disenyaUnaVez();
    return Report.Prepare();
}

bool TDiarioPresupuestos_Impreso_PedidoProveedor_Form::GeneraInforme()
{
    // The destructor closes the datasets on every way out: the normal return, the abort when
    // nothing is ordered, and an error in any supplier's run.
    struct Cierra {
        db::TClientDataSet& Cabeceras;
        db::TClientDataSet& Lineas;
        ~Cierra()
        {
            Lineas.Close();
            Cabeceras.Close();
        }
    } cierra{TmpCabeceras, TmpLineas};
    {
        // The wait window lasts only for the calculation; the block ends it before any message or
        // report appears.
        TDlgWorking espera(QStringLiteral("Por favor espere, generando datos"), false);
        GeneraDatos();
    }
    // FTablaCab is still read below for the number and version, and again for each supplier's
    // header, so its record has to stay on the document after this call.
    SueltaDocumento();
    // A run that orders nothing says why, instead of ending without a word.
    if (FProveedores.isEmpty())
        throw EMessageAbort(Pedido::AvisoNadaQuePedir(FParametros.SoloProveedor));
    // Shown once for the whole run, ahead of the loop, and the printing goes on afterwards.
    if (!FSinBarra.isEmpty())
        DlgMessage_Show(Pedido::AvisoSinBarra(FSinBarra), 1);
    using namespace GeneralTable;
    const QString numero = TablaCampo_GetAsString(FTablaCab, QStringLiteral("NUMERO"), QString());
    const int version = TablaCampo_GetAsInteger(FTablaCab, QStringLiteral("VERSION?"), 0);
    bool resultado = false;
    // A destination that failed (told once) would fail for every supplier.
    const GlobalFastReport::TFR_Tanda tanda;
    for (const QString& proveedor : FProveedores) {
        // Asked before each supplier, so the remaining ones are skipped once the destination has
        // failed, and the result stays that of the last run made.
        if (tanda.DestinoFallido())
            break;
        GeneraProveedor(proveedor);
        disenyaUnaVez();
        resultado =
            Ejecuta(DiarioPresupuestos_Impreso::NombreFichero(FDiario, numero, version, Pedido::Sufijo(proveedor)));
    }
    return resultado;
}

QStringList TDiarioPresupuestos_Impreso_PedidoProveedor_Form::ProveedoresDelDocumento()
{
    // The options play no part in this call: the dialog gets the suppliers of the document, not
    // those of a chosen kind or supplier.
    PosicionaTablas();
    return Pedido::ProveedoresDelDocumento(FTablaCab, FTablaLin, FDiario);
}

void TDiarioPresupuestos_Impreso_PedidoProveedor_Form::disenyaUnaVez()
{
    // Valorado is fixed by the first design: changing it later on the same form would alter the
    // data but not the layout. The flag is set after Disenya returns, so a design that throws is
    // not taken as done.
    if (FDisenyado)
        return;
    Pedido::Disenya(Report, TmpCabeceras, TmpLineas, FParametros.Valorado);
    FDisenyado = true;
}

} // namespace talvex
