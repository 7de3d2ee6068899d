/*
 * Lists the customers or the suppliers in one of three kinds: plain, with addresses, or with
 * discounts, VAT type and payment terms. One form serves both files, and FProveedores decides the
 * table, the texts, the parameter record and the discount fields. Listar reads the table record by
 * record, applies five filters, stores the accepted records in TablaTmp, sorts them and runs the
 * report of the chosen kind. The kind's number indexes the dataset fields and the columns and
 * picks the report, so these have to change together.
 */
#include "listings/masters/Listado_Fichero_Terceros.h"

#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "platform/db/Field.h"
#include "printouts/frame/DiarioPresupuestos_Impreso.h"
#include "store/Data.h"
#include "store/Global_Formulas.h"
#include "store/Global_Lookups.h"

#include <vector>

namespace talvex {

using namespace Datos;
using DiarioPresupuestos_Impreso::PonTexto;

namespace Listado_Fichero_Terceros {

// Parallel to kOrdenCampos: p.Orden takes the title's caption from here and the sort field from
// there.
const QStringList kOrdenes = {QStringLiteral("Código"), QStringLiteral("Nombre"), QStringLiteral("CIF/NIF")};
// All three kinds of dataset must hold these fields. That is why CIFNIF is also defined for
// addresses and discounts, where no column prints it: order 2 sorts by it.
const QStringList kOrdenCampos = {QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"), QStringLiteral("CIFNIF")};
// The position is the value of p.Listado: 0 normal, 1 addresses, 2 discounts.
const QStringList kListados = {QStringLiteral("Normal"), QStringLiteral("Direcciones"), QStringLiteral("Descuentos")};

// The dataset's field definitions for a kind; a number outside 0 to 2 gives an empty list instead
// of reading past the array.
const QStringList& Definiciones(int Listado)
{
    // In the third list TIPOIVAN and FORMAPAGON hold the names looked up from the codes, not the
    // codes themselves, and the discounts are text so that a zero can be left blank.
    static const QStringList k[3] = {
        {"CODIGO    ; String ; 13", "NOMBRE    ; String ; 50", "CIFNIF    ; String ; 15"},
        {"CODIGO    ; String ; 13", "NOMBRE    ; String ; 50", "DIRECC1   ; String ; 40", "POBLAC    ; String ; 40",
         "PROVIN    ; String ; 40", "TFNO1     ; String ; 15", "CIFNIF    ; String ; 15"},
        {"CODIGO    ; String ; 13", "NOMBRE    ; String ; 50", "PORDTO1   ; String ;  6; 2", "PORDTO2   ; String ;  6; 2",
         "TIPOIVAN  ; String ; 30", "FORMAPAGON; String ; 20", "CIFNIF    ; String ; 15"},
    };
    static const QStringList ninguna;
    return Listado >= 0 && Listado < 3 ? k[Listado] : ninguna;
}

// A customer's two discounts count only when the mode is one of the two single-discount ones.
// Stored values 10 and 5 come out as 10 and 5 under dpdqcUnicoVisible, and as 0 and 0 under any
// other mode, whatever the record holds.
void DescuentosCliente(TDatosPtjDescuento_QueCab Modo, double Uni1, double Uni2, double& Dto1, double& Dto2)
{
    const bool unico = Modo == dpdqcUnicoOculto || Modo == dpdqcUnicoVisible;
    Dto1 = unico ? Uni1 : 0;
    Dto2 = unico ? Uni2 : 0;
}

} // namespace Listado_Fichero_Terceros

namespace {

using Listados::TColumna;

// The texts of each of the two listings.
struct TTerceros {
    // Also the start of the form's object name, which adds "_Form".
    const char* Unidad;
    const char* Titulo;
    const char* Fichero;
    const char* CaptionCodigo;
    Listados::TSelecciona SeleccionaCodigo;
    Listados::TPalabras PalabrasCodigo;
    // The right that the entry routine hands to Listados::Abrir.
    int Permiso;
};

// Customers first, suppliers second: the form uses its bool as the index, and the two entry
// routines use 0 and 1 directly.
const TTerceros kTerceros[2] = {
    {"Listado_Fichero_Clientes", "Listado del fichero de clientes", "Listado - fichero de Clientes", "Cliente",
     &Global::Clientes_Selecciona, {"Solo clientes", "al", "Del cliente", "Hasta el cliente", "Desde el cliente"}, 184},
    {"Listado_Fichero_Proveedores", "Listado del fichero de proveedores", "Listado - fichero de proveedores",
     "Proveedor", &Global::Proveedo_Selecciona,
     {"Solo proveedores", "al", "Del proveedor", "Hasta el proveedor", "Desde el proveedor"}, 185},
};

// The title words of the filters that both files share; the code filter's words differ by file and
// are kept in kTerceros.
const Listados::TPalabras kTercerosCodPos = {"Solo del código postal", "al", "Del código postal",
                                             "Hasta el código postal", "Desde el código postal"};
const Listados::TPalabras kTercerosTipoIva = {"Solo del tipo de IVA", "al", "Del tipo de IVA", "Hasta el tipo de IVA",
                                              "Desde el tipo de IVA"};
const Listados::TPalabras kTercerosFormaPago = {"Solo de la forma de pago", "a la", "De la forma de pago",
                                                "Hasta la forma de pago", "Desde la forma de pago"};
const Listados::TPalabras kTercerosDescuento = {"Solo de los descuentos", "al", "Del descuento",
                                                "Hasta los descuentos", "Desde los descuentos"};

// The index is not checked, so the kind must be 0 to 2; Listar has already returned for any other.
// A column's field must also be defined for the same kind in Definiciones.
const std::vector<TColumna>& columnasTerceros(int Listado)
{
    using report::haRight;
    static const std::vector<TColumna> k[3] = {
        {{"Código", "CODIGO", 1}, {"CIF/NIF", "CIFNIF", 1.2}, {"Nombre", "NOMBRE", 4}},
        {{"Código", "CODIGO", 0.9},
         {"Nombre", "NOMBRE", 2.6},
         {"Dirección", "DIRECC1", 2.4},
         {"Población", "POBLAC", 1.6},
         {"Provincia", "PROVIN", 1.3},
         {"Telefono", "TFNO1", 1.1}},
        {{"Código", "CODIGO", 0.9},
         {"Nombre", "NOMBRE", 2.8},
         {"Dto.1", "PORDTO1", 0.6, haRight},
         {"Dto.2", "PORDTO2", 0.6, haRight},
         {"Tipo de IVA", "TIPOIVAN", 1.7},
         {"Forma de pago", "FORMAPAGON", 1.7}},
    };
    return k[Listado];
}

QString campoTercero(db::TDataSet* t, const char* nombre)
{
    return General::Str_TrimRight(GeneralTable::TablaCampo_GetAsString(t, QLatin1String(nombre), QString()));
}

// A field of the customers' or suppliers' table found once for the whole
// pass; a missing one is read by name at each record, which raises as the
// by-name getters do.
struct TCampoTercero {
    // Campo stays null when the table lacks the field, and nothing is raised until a value is
    // asked for. It belongs to the dataset, so the same object gives the current record's value as
    // the pass moves on. The name is kept as a pointer, so it has to outlive the object, as a
    // literal does.
    TCampoTercero(db::TDataSet* t, const char* nombre) : Tabla(t), Nombre(nombre), Campo(t->FindField(QLatin1String(nombre))) {}
    QString Texto() const { return Campo ? General::Str_TrimRight(Campo->AsString()) : campoTercero(Tabla, Nombre); }
    double Float() const
    {
        return Campo ? Campo->AsFloat() : GeneralTable::TablaCampo_GetAsFloat(Tabla, QLatin1String(Nombre), 0);
    }
    int Entero() const
    {
        return Campo ? Campo->AsInteger() : GeneralTable::TablaCampo_GetAsInteger(Tabla, QLatin1String(Nombre), 0);
    }
    db::TDataSet* Tabla;
    const char* Nombre;
    db::TField* Campo;
};

} // namespace

// The derived records pass in the name and the holder of their own code filter, and the other four
// are common to both. The discount filter gets no length because it is tested against a number,
// not a padded code.
void TListado_Fichero_Terceros_Parametros::CamposTerceros(Listados::TCampos& C, const char* Codigo,
                                                         std::unique_ptr<TFiltros_String>& FilCodigo)
{
    C.Entero("Listado", Listado)
        .Filtro(Codigo, FilCodigo, 9)
        .Filtro("FilCodPos", FilCodPos, 5)
        .Filtro("FilTipoIva", FilTipoIva, 4)
        .Filtro("FilFormaPago", FilFormaPago, 4)
        .Filtro("FilDescuento", FilDescuento);
}

// --- The form -------------------------------------------------------------------------------------

TListado_Fichero_Terceros_Form::TListado_Fichero_Terceros_Form(bool Proveedores, QWidget* parent)
    : TListado_Form(parent), FProveedores(Proveedores), ReportNormal(QString::fromUtf8(kTerceros[Proveedores].Titulo)),
      ReportDireccion(QString::fromUtf8(kTerceros[Proveedores].Titulo)),
      ReportDescuentos(QString::fromUtf8(kTerceros[Proveedores].Titulo))
{
    // Proveedores, a bool, serves as the index here: false is row 0, the customers.
    const TTerceros& t = kTerceros[Proveedores];
    setObjectName(QLatin1String(t.Unidad) + QStringLiteral("_Form"));
    FCaption = QString::fromUtf8(t.Titulo);
    FOrdenes = Listado_Fichero_Terceros::kOrdenes;
    FListados = Listado_Fichero_Terceros::kListados;
    AddCombo(QStringLiteral("EdListado"), QStringLiteral("Listado"));
    const QString hint = QString::fromUtf8(Listados::kHintFiltro);
    // The edit's name depends on the file, EdFilCliente or EdFilProveedor, as the code filter is
    // the one that differs between them.
    AddFiltro(Proveedores ? QStringLiteral("EdFilProveedor") : QStringLiteral("EdFilCliente"),
              QString::fromUtf8(t.CaptionCodigo), hint, t.SeleccionaCodigo);
    // No master of postal codes, and the discount is computed: no Find buttons.
    AddFiltro(QStringLiteral("EdFilCodPos"), QStringLiteral("Cod.postal"), hint);
    AddFiltro(QStringLiteral("EdFilTipoIva"), QStringLiteral("Tipo IVA"), hint, &Global::Ivas_Selecciona);
    AddFiltro(QStringLiteral("EdFilFormaPago"), QStringLiteral("Forma pago"), hint, &Global::Formaspa_Selecciona);
    AddFiltro(QStringLiteral("EdFilDescuento"), QStringLiteral("Descuento"), hint);
    FGuardado = Proveedores ? &Listado_Fichero_Proveedores::Guardado() : &Listado_Fichero_Clientes::Guardado();
    // Parametros() chooses by FProveedores, which the initialiser list has already set at this
    // point.
    FParametros = &Parametros();
}

TListado_Fichero_Terceros_Form::~TListado_Fichero_Terceros_Form() = default;

// The form reaches its record through this method, so the filters created, used and released are
// those of one and the same record.
TListado_Fichero_Terceros_Parametros& TListado_Fichero_Terceros_Form::Parametros()
{
    if (FProveedores)
        return FParametrosProveedores;
    return FParametrosClientes;
}

// Has to run before Listar, which calls the filters without testing for null.
void TListado_Fichero_Terceros_Form::Form_OnCreate() { Listados::Parametros_Crea(Parametros()); }

void TListado_Fichero_Terceros_Form::Form_OnDestroy() { Listados::Parametros_Libera(Parametros()); }

bool TListado_Fichero_Terceros_Form::Listar()
{
    using namespace Listado_Fichero_Terceros;
    const TTerceros& t = kTerceros[FProveedores];
    TListado_Fichero_Terceros_Parametros& p = Parametros();
    // Closes TablaTmp however the method ends, whether by the early return, an exception or the
    // normal way. On the normal way that is after the report has run, since the report reads from
    // it.
    struct Cierre {
        db::TClientDataSet& T;
        ~Cierre() { T.Close(); }
    } cierre{TablaTmp};
    const int listado = p.Listado;
    // A kind without a report lists nothing.
    report::TReport* report = listado == 0   ? &ReportNormal
                              : listado == 1 ? &ReportDireccion
                              : listado == 2 ? &ReportDescuentos
                                             : nullptr;
    if (!report)
        return false;
    Listados::TEspera espera;
    // The fields depend on the kind, so the dataset is set up again at each run, and before any of
    // its fields are looked up below.
    GeneralTable::ClientDataset_Initialize(&TablaTmp, Definiciones(listado));
    GeneralApollo::TApolloTable2* tabla = Data ? (FProveedores ? &Data->Proveedo : &Data->Clientes) : nullptr;
    // A missing Data ends up here as a null table and raises, before aux is taken from it.
    General::RaiseParamErrorIf(!tabla, QStringLiteral("TListado_Fichero_Terceros_Form.Listar"), QStringLiteral("Tabla=nil"));
    db::TApolloTable* aux = tabla->TablaAux();
    // The fields, found once for the pass.
    const TCampoTercero codigoT(aux, "CODIGO"), codPosT(aux, "CODPOS"), tipoIvaT(aux, "TIPOIVA"),
        formaPagoT(aux, "FORMAPAGO"), nombreT(aux, "NOMBRE"), cifNifT(aux, "CIFNIF");
    // Suppliers keep their discounts under other field names than customers. dtoQueT is built for
    // both but read for customers only; a table without that field does no harm to the suppliers,
    // as a missing field matters only when it is read.
    const TCampoTercero dto1T(aux, FProveedores ? "PORDTO1" : "PTJDTOUNI1"),
        dto2T(aux, FProveedores ? "PORDTO2" : "PTJDTOUNI2"), dtoQueT(aux, "PTJDTOQUEC");
    // Pairs of destination and source for the address fields. They exist only in the dataset of
    // kind 1; for the others the vector stays empty and the copying loop in the pass does nothing.
    std::vector<std::pair<db::TField*, TCampoTercero>> direccion;
    if (listado == 1)
        for (const char* n : {"DIRECC1", "POBLAC", "PROVIN", "TFNO1"})
            direccion.emplace_back(TablaTmp.FieldByName(QLatin1String(n)), TCampoTercero(aux, n));
    // These three are defined for all kinds, so they can be fetched once without looking at the
    // kind.
    db::TField* const codigoD = TablaTmp.FieldByName(QStringLiteral("CODIGO"));
    db::TField* const nombreD = TablaTmp.FieldByName(QStringLiteral("NOMBRE"));
    db::TField* const cifNifD = TablaTmp.FieldByName(QStringLiteral("CIFNIF"));
    // The code filter alone bounds the pass; the other four are decided on the record's values.
    // FLeidos takes the pass's result, not the number of rows added to TablaTmp.
    FLeidos = Listados::Recorre(aux, Listados::PasadaDe(QStringLiteral("COD"), p.FilCodigo()), &espera, [&] {
        // The values to be filtered are read before Append, so a rejected record leaves no
        // half-filled row behind.
        const QString codigo = codigoT.Texto();
        const QString codPos = codPosT.Texto();
        const QString tipoIva = tipoIvaT.Texto();
        const QString formaPago = formaPagoT.Texto();
        double dto1 = 0, dto2 = 0;
        // A supplier's discounts are taken as stored, whereas a customer's go through the mode in
        // PTJDTOQUEC first and may become zero.
        if (FProveedores) {
            dto1 = dto1T.Float();
            dto2 = dto2T.Float();
        } else {
            DescuentosCliente(DatosPtjDescuento_QueCab_DeInteger(dtoQueT.Entero()), dto1T.Float(), dto2T.Float(), dto1,
                              dto2);
        }
        // The filter compares one figure worked out from both discounts, not either of them alone.
        // For a customer whose mode is not a single discount, it is worked out from zeros.
        const double equivalente = Global::DescuentoEquivalente(dto1, dto2, 0, 0);
        // All five must accept the record. The code is tested again here although it already
        // bounds the pass.
        if (!p.FilCodigo()->ValorOk(codigo) || !p.FilCodPos->ValorOk(codPos) || !p.FilTipoIva->ValorOk(tipoIva) ||
            !p.FilFormaPago->ValorOk(formaPago) || !p.FilDescuento->ValorOk(equivalente))
            return;
        TablaTmp.Append();
        PonTexto(codigoD, codigo);
        PonTexto(nombreD, nombreT.Texto());
        PonTexto(cifNifD, cifNifT.Texto());
        for (const auto& [destino, origen] : direccion)
            PonTexto(destino, origen.Texto());
        // These four fields exist only in the dataset of kind 2, so writing them for another kind
        // would look for fields that are not there. A discount of 12.5 is written with two
        // decimals, and 0 as blank.
        if (listado == 2) {
            PonTexto(TablaTmp, QStringLiteral("PORDTO1"), General::Float_ToStrFixedBlank(0, 2, dto1));
            PonTexto(TablaTmp, QStringLiteral("PORDTO2"), General::Float_ToStrFixedBlank(0, 2, dto2));
            // One variable serves both lookups, so the VAT name has to be stored before the
            // payment term's name replaces it.
            QString nombre;
            Global::Ivas_Nombre(tipoIva, nombre);
            PonTexto(TablaTmp, QStringLiteral("TIPOIVAN"), nombre);
            Global::Formaspa_Nombre(formaPago, nombre);
            PonTexto(TablaTmp, QStringLiteral("FORMAPAGON"), nombre);
        }
        TablaTmp.Post();
    });
    // An order outside the list sorts by code.
    TablaTmp.SetIndexFieldNames(kOrdenCampos.value(p.Orden, kOrdenCampos[0]));
    // The rows are copied once the sort is set and while the dataset is still open. First comes
    // afterwards, so the report starts from the first row in either case.
    if (FGuardarFilas)
        FFilas = Listados::Filas(TablaTmp);
    TablaTmp.First();
    // Ends the wait before the report opens; left to its scope, it would last until the report
    // returned.
    espera.Cierra();


    FTitulo = Listados::Titulo_Empresa();
    Listados::Titulo_AddOrden(FTitulo, FOrdenes.value(p.Orden), true);
    // The code filter comes first and brings its words from the file's own row, so the title
    // speaks of customers or of suppliers.
    Listados::Titulo_AddFiltro(FTitulo, p.FilCodigo(), t.PalabrasCodigo);
    Listados::Titulo_AddFiltro(FTitulo, p.FilCodPos.get(), kTercerosCodPos);
    Listados::Titulo_AddFiltro(FTitulo, p.FilTipoIva.get(), kTercerosTipoIva);
    Listados::Titulo_AddFiltro(FTitulo, p.FilFormaPago.get(), kTercerosFormaPago);
    Listados::Titulo_AddFiltro(FTitulo, p.FilDescuento.get(), kTercerosDescuento);

    report->ClearDesign();   // designed anew at each run
    // The dataset and the columns were both chosen by the same listado, so the columns find their
    // fields. The last value leaves the layout uncoloured by the variables.
    Listados::Plantilla(*report, TablaTmp, {QString::fromUtf8(t.Titulo), columnasTerceros(listado), false});
    Listados::PonVariables(*report, FTitulo, p.FR.Color);
    Listados::PonClic(*report);
    return GlobalFastReport::FR_Ejecutar(*report, p.FR, QString::fromUtf8(t.Fichero), true);
}

// --- The entries ------------------------------------------------------------------------------------

namespace Listado_Fichero_Clientes {

// The two files have separate parameter types, so customers and suppliers do not share a saved
// record.
Listados::TGuardado& Guardado() { return Listados::Guardado<TListado_Fichero_Clientes_Parametros>(); }

bool Abrir()
{
    // Data is tested before its table is touched, so a null Data simply gives false.
    return Listados::Abrir(Data && Data->Clientes.Active(), kTerceros[0].Permiso,
                           [](QWidget* owner) -> FormPtr<Listados::TListado_Form> {
                               // The false makes it the customers' form, and has to agree with the
                               // table and the kTerceros row passed above.
                               return Form_Create<TListado_Fichero_Terceros_Form>(false, owner);
                           });
}

} // namespace Listado_Fichero_Clientes

namespace Listado_Fichero_Proveedores {

Listados::TGuardado& Guardado() { return Listados::Guardado<TListado_Fichero_Proveedores_Parametros>(); }

bool Abrir()
{
    // The suppliers' counterpart: table, row 1 and the true given to the form must all name the
    // same file.
    return Listados::Abrir(Data && Data->Proveedo.Active(), kTerceros[1].Permiso,
                           [](QWidget* owner) -> FormPtr<Listados::TListado_Form> {
                               return Form_Create<TListado_Fichero_Terceros_Form>(true, owner);
                           });
}

} // namespace Listado_Fichero_Proveedores

} // namespace talvex
