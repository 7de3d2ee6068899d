/*
 * Builds a small chain of sales documents in the journal tables, from literal lists of quotes,
 * orders, delivery notes and invoices. The work runs in three passes: headers and lines are
 * written, each of those documents is calculated, and the invoices are then copied from the
 * calculated delivery notes. The order matters, because an invoice takes the amounts its delivery
 * note holds at that moment and is not calculated itself. The calculation works on global state
 * (the data module pointer, the loaded catalogue models, the warning handler), which a scope
 * object sets up and puts back.
 */
#include "demo/Demo_Diarios.h"

#include "demo/Demo.h"
#include "demo/Demo_Codigos.h"
#include "demo/Demo_Maestros.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "documents/Datos_Optimizacion.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Calcular.h"
#include "documents/Documento_Linea.h"
#include "documents/Documento_Ofertas.h"
#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"
#include "foundation/general/General_Dates.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "platform/base/Exceptions.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Carpetas.h"
#include "structure/Estructura.h"

#include <memory>
#include <vector>

namespace talvex::Demo {

using namespace Datos;

namespace {

// A structure line (a catalogue structure) or a visible concept line.
struct TLineaEjemplo {
    // Decides the kind of line: when it is set, Concepto is not looked at; when it is nullptr,
    // Concepto must hold a code, since it is then used without a check.
    const char* Estructura;   // catalogue code; nullptr: a concept line
    const char* Concepto;     // concept code of a concept line
    double Cantidad;
    // Units already passed on to the next document. It is typed by hand and not worked out from
    // the other documents, so it has to agree with the lines that name this one as their source.
    double Servido;
    QString De;   // source document; empty: none
    int DeVersion;
    // Line number within the source document, counted from 1; 0 goes with an empty De.
    int DeLinea;
};

// One header with its lines, filled by position in LlenaDiarios, so a field added or moved here
// shifts the values of every entry in that list.
struct TDocumentoEjemplo {
    TDatosDiario Diario;
    QString Numero;
    int Version;
    QString Cliente;
    int Anyo, Mes, Dia;
    // The state is stored as given; nothing here derives it from the served quantities of the
    // lines.
    TDatosDocumentoEstado Estado;
    TDatosDocumentoPrioridad Prioridad;
    bool OkCalc;           // calculated; else calculated once and changed since
    double TotalFijo;      // a fixed total with VAT; 0: none
    const char* Observaciones;
    const char* Notas;
    const char* Usuario;
    double Pagado;
    std::vector<TLineaEjemplo> Lineas;
};

// An invoice takes the lines and amounts of a delivery note, naming it or
// (a counter sale typed again) not.
struct TFacturaEjemplo {
    QString Numero;
    // Number of a delivery note of version 0 that is already in the tables when the invoice is
    // made; factura raises if it is not found.
    QString Albaran;
    bool NombraAlbaran;
    QString Cliente;
    int Anyo, Mes, Dia;
    const char* Observaciones;
    double Pagado;
};

// The percentage stored in the header next to the VAT code kIvaGeneral. It is a constant and not
// looked up from the code, so the two must be kept in step.
constexpr double kIva = 21;

// Header table of a journal. Any value other than quotes, orders and delivery notes gives the
// invoices.
GeneralApollo::TApolloTable2* cabeceras(TData& data, TDatosDiario d)
{
    switch (d) {
    case dd_Presupuestos: return &data.Presupue;
    case dd_Pedidos: return &data.Pedidos;
    case dd_Albaranes: return &data.Albarane;
    default: return &data.Facturas;
    }
}

// Line table of a journal, with the same fallback to invoices as cabeceras; the two must pair up,
// since callers fetch one of each for the same journal.
GeneralApollo::TApolloTable2* lineas(TData& data, TDatosDiario d)
{
    switch (d) {
    case dd_Presupuestos: return &data.Presupu1;
    case dd_Pedidos: return &data.Pedidos1;
    case dd_Albaranes: return &data.Albaran1;
    default: return &data.Factura1;
    }
}

// The calculation's surroundings: the folder as the data module, the
// catalogue models loaded (freed again when the program had not loaded
// them) and no warning window.
class TParaCalcular {
public:
    // Whether the models need loading is decided before anything is loaded, so that termina frees
    // only what this object brought in and leaves alone models the program was already using.
    explicit TParaCalcular(TData& data) : FAnterior(Data), FCarga(!Datos_Perfil::PerfilCreated())
    {
        Data = &data;
        // Installs no handler and keeps the previous one, which termina puts back.
        FAvisos = DiarioPresupuestos_Edit_Calcular::SetAvisosCalculo(nullptr);
        if (!FCarga)
            return;
        // A constructor that throws gets no destructor call, so the catch below has to undo the
        // global changes itself before passing the error on.
        try {
            if (!Datos_Perfil::Inicia())
                throw EMessageAbort(QStringLiteral("No se ha podido leer el modelo de perfiles."));
            const QStringList ilegibles = DatosTablasJunquillos->Load();
            if (!ilegibles.isEmpty())
                throw EMessageAbort(QStringLiteral("No se han podido leer las tablas de junquillos: ") +
                                    ilegibles.join(QStringLiteral(", ")));
            // The glass distances are read from the current record of the configuration, hence the
            // move to the first one beforehand.
            data.ConfigurAUX.First();
            DatosDistanciasVidrios_Lee(data.ConfigurAUX.FieldByName(QStringLiteral("DISTVIDPAN")));
        } catch (...) {
            termina();
            throw;
        }
    }
    ~TParaCalcular() { termina(); }
    TParaCalcular(const TParaCalcular&) = delete;
    TParaCalcular& operator=(const TParaCalcular&) = delete;

private:
    // Shared by the destructor and the constructor's failure path. The handler and the data module
    // are restored in either case; the models are freed only if they were loaded here.
    void termina()
    {
        if (FCarga) {
            Datos_Perfil::Termina();
            DatosTablasJunquillos->Clear();
            DatosDistanciasVidrios->Clear();
            FCarga = false;
        }
        DiarioPresupuestos_Edit_Calcular::SetAvisosCalculo(FAvisos);
        Data = FAnterior;
    }

    TData* FAnterior;
    // True while this object still has to free the models.
    bool FCarga;
    std::shared_ptr<DiarioPresupuestos_Edit_Calcular::AvisosCalculo> FAvisos;
};

// A new document's pricing, as the configuration gives it to the editor: the
// profit, trim, optimisation level, labour and supplier conditions; no
// discount; VAT 21 %.
void cabeceraNueva(TData& data, TDatos_DiarioCabecera& c)
{
    using namespace GeneralTable;
    db::TApolloTable* cfg = &data.ConfigurAUX;
    cfg->First();
    const auto real = [cfg](const char* n) { return TablaCampo_GetAsFloat(cfg, QLatin1String(n), 0); };
    const auto entero = [cfg](const char* n) { return TablaCampo_GetAsInteger(cfg, QLatin1String(n), 0); };
    const auto logico = [cfg](const char* n) { return TablaCampo_GetAsBoolean(cfg, QLatin1String(n), false); };
    c.FFormaPago = kFormaPagoContado;
    c.FTipoIva = kIvaGeneral;
    c.FPtjIva = kIva;
    c.FPtjBenQue = TDatosPtjBeneficio_Que(entero("PTJBENQUE"));
    // Profit slots are numbered from 1. With the demo configuration, PTJBENUNI1 puts 30 % in slot
    // 1.
    c.SetPtjBen(Documento::ptjUni, 1, real("PTJBENUNI1"));
    c.SetPtjBen(Documento::ptjUni, 2, real("PTJBENUNI2"));
    // Set outright: the configuration's own discount mode, a single visible one in the demo, is
    // not carried over.
    c.FPtjDtoQueC = dpdqcSinDescuento;
    c.FDptPerTip = TDatosDptPerfiles_Que(entero("DPTPERTIP"));
    c.FDptPerPro = logico("DPTPERPRO");
    c.FDptOfeTip = TDatosDptOfertas_Que(entero("DPTOFETIP"));
    c.FDptOfePro = logico("DPTOFEPRO");
    c.FDptProImp = logico("DPTPROIMP");
    c.FDptPtjMed = real("DPTPTJMED");
    c.FDptOptNiv = entero("DPTOPTNIV");
    c.FManoQue = TDatosManoObra_Donde(entero("MANOQUE"));
    c.FManoQSeI = TDatosManoObra_Como(entero("MANOQSEI"));
    c.FManoQSeE = TDatosManoObra_Como(entero("MANOQSEE"));
    c.FManoQRec = TDatosManoObra_Como(entero("MANOQREC"));
    c.FManoCOpe = TablaCampo_GetAsString(cfg, QStringLiteral("MANOCOPE"), QString()).trimmed();
    // The order is the index order of FManoC. The loop runs to the size of that array, so this
    // list needs at least as many names as it has elements.
    const char* const tarifas[] = {"MANOCELA", "MANOCCOL", "MANOCSEI", "MANOCSEE", "MANOCREC", "MANOCOTR"};
    for (size_t i = 0; i < c.FManoC.size(); ++i)
        c.FManoC[i] = real(tarifas[i]);
    // The header gets its own set of supplier conditions, which calcula later reads back and hands
    // to the calculation.
    c.ProveedCon().LoadFrom_BlobField(cfg->FieldByName(QStringLiteral("PROVEEDCON")));
}

// A visible concept line of the concept master.
void lineaConcepto(TData& data, TDatos_DiarioLinea& l, const QString& codigo)
{
    // The search key is padded to 4 characters, while the line keeps the code as it was passed in.
    db::TApolloTable* t = &data.ConceptoAUX;
    t->Refresh();
    if (!GeneralApollo::Apollo_Busca(t, QStringLiteral("COD"), codigo.leftJustified(4)))
        throw EMessageAbort(QStringLiteral("No existe el concepto ") + codigo);
    l.FTipo = dtlConcepto;
    l.FConcepCodi = codigo;
    l.FConcepReag = t->FieldByName(QStringLiteral("REAGRUPAMI"))->AsString().trimmed();
    l.FConcepCost = t->FieldByName(QStringLiteral("COSTEUNIT"))->AsFloat();
    l.FDescripcio = t->FieldByName(QStringLiteral("NOMBRE"))->AsString().trimmed();
}

// Appends the lines first and the header after them, without amounts from a calculation; calcula
// looks the header up again by its key and completes it.
void escribe(TData& data, const TDocumentoEjemplo& d)
{
    GeneralApollo::TApolloTable2* tablaCab = cabeceras(data, d.Diario);
    GeneralApollo::TApolloTable2* tablaLin = lineas(data, d.Diario);
    int numero = 0;
    for (const TLineaEjemplo& e : d.Lineas) {
        TDatos_DiarioLinea lin;
        // LineaDeCatalogo also leaves EstructuAUX on the record it found, and the picture copied
        // further down is read from there. Moving that table in between would store another
        // structure's picture.
        if (e.Estructura)
            LineaDeCatalogo(data, lin, QLatin1String(e.Estructura));
        else
            lineaConcepto(data, lin, QLatin1String(e.Concepto));
        lin.FDiario = d.Diario;
        lin.FNumero = d.Numero;
        lin.FVersion = d.Version;
        lin.FLinea = ++numero;
        lin.FVieneDeNum = e.De;
        lin.FVieneDeVer = e.DeVersion;
        lin.FVieneDeLin = e.DeLinea;
        lin.FCantidad = e.Cantidad;
        lin.FCantidadSe = e.Servido;
        tablaLin->Append();
        lin.Save(tablaLin, d.Diario, true);
        // The line's picture, the catalogue structure's (the line editor
        // draws it at the same configured size).
        if (e.Estructura)
            tablaLin->FieldByName(QStringLiteral("IMG"))
                ->SetAsBytes(data.EstructuAUX.FieldByName(QStringLiteral("IMG"))->AsBytes());
        tablaLin->Post();
    }
    TDatos_DiarioCabecera cab;
    cabeceraNueva(data, cab);
    cab.FNumero = d.Numero;
    cab.FVersion = d.Version;
    cab.FCliente = d.Cliente;
    cab.FFecha = General::Date_Encode(d.Anyo, d.Mes, d.Dia);
    cab.FImpPagado = d.Pagado;
    // A total above 0 fixes the price: 360 stores the flag together with that total, and 0 leaves
    // the document unfixed.
    cab.FFijado = d.TotalFijo > 0;
    cab.FTotImpCIva = d.TotalFijo;
    cab.FPrioridad = d.Prioridad;
    cab.FEstado = d.Estado;
    cab.FObservac = QString::fromUtf8(d.Observaciones);
    cab.FNotas = QString::fromUtf8(d.Notas);
    cab.FUsuario = QString::fromLatin1(d.Usuario);
    tablaCab->Append();
    cab.Save(tablaCab, d.Diario, true);
    tablaCab->Post();
}

// "Calcular" on the document, then saved: a document not calculated was
// changed after it, so it keeps those amounts without its optimisation.
void calcula(TData& data, const TDocumentoEjemplo& d)
{
    using namespace GeneralTable;
    GeneralApollo::TApolloTable2* t = cabeceras(data, d.Diario);
    // The version is part of the key, which tells apart versions 0 and 1 of the second quote.
    if (!GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), Global::Diario_ClaveCabecera(d.Numero, d.Version, d.Diario)))
        throw EMessageAbort(QStringLiteral("No se encuentra el documento de ejemplo ") + d.Numero);
    TDatos_DiarioCabecera c;
    // The loaded header serves only to supply its supplier conditions to the call below.
    c.Load(t, d.Diario, true, false);
    db::TApolloTable* cfg = &data.ConfigurAUX;
    cfg->First();
    DiarioPresupuestos_Edit_Calcular::TCalcularOpciones opciones;
    opciones.OptimizarLineasSeparadas = TablaCampo_GetAsBoolean(cfg, QStringLiteral("DPTOPTSEP"), false);
    opciones.PtjBarraExcesiva = TablaCampo_GetAsFloat(cfg, QStringLiteral("DPTOPTEXC"), 0);
    opciones.PtjAvisoExcesivo = TablaCampo_GetAsFloat(cfg, QStringLiteral("DPTOPTEXTO"), 0);
    TDatos_Optimizacion optimizacion;
    TDatos_Ofertas ofertas;
    // The calculation is given the journal but no table or document number, so the wanted header
    // must be the current record, already in edit, and Data must point to this folder. The Post
    // below then saves the record.
    t->Edit();
    try {
        DiarioPresupuestos_Edit_Calcular::CalcularDocumento(d.Diario, c.ProveedCon(), optimizacion, ofertas, false,
                                                            TEstructuraAcabadosDef{}, true, opciones);
        // Written after the calculation so that the example's own value is the one that stays.
        TablaCampo_SetAsBoolean(t, QStringLiteral("OKCALC"), d.OkCalc);
        if (!d.OkCalc) {
            // Empty objects are saved over both fields, while the amounts in the record are left
            // as they are.
            TDatos_Optimizacion().SaveTo_BlobField(t->FieldByName(QStringLiteral("OPTIMIZCOR")));
            TDatos_Ofertas().SaveTo_BlobField(t->FieldByName(QStringLiteral("OFERTAS")));
        }
        t->Post();
    } catch (...) {
        t->Cancel();
        throw;
    }
}

// Copies a delivery note, header and lines, into the invoice journal under a new number. Nothing
// is recalculated, so the delivery note must have gone through calcula first.
void factura(TData& data, const TFacturaEjemplo& f)
{
    GeneralApollo::TApolloTable2* cabA = cabeceras(data, dd_Albaranes);
    GeneralApollo::TApolloTable2* linA = lineas(data, dd_Albaranes);
    const QString clave = Global::Diario_ClaveCabecera(f.Albaran, 0, dd_Albaranes);
    if (!GeneralApollo::Apollo_Busca(cabA, QStringLiteral("NUM"), clave))
        throw EMessageAbort(QStringLiteral("No se encuentra el albarán de ejemplo ") + f.Albaran);
    TDatos_DiarioCabecera cab;
    cab.Load(cabA, dd_Albaranes, false, false);
    std::vector<std::unique_ptr<TDatos_DiarioLinea>> lista;
    // The search stops at the first line under the header's key and the loop goes on until the key
    // changes. Delivery note 1 yields two lines; a note without lines would give an invoice with
    // only a header.
    for (bool hay = GeneralApollo::Apollo_Busca(linA, QStringLiteral("NUM"), clave);
         hay && !GeneralApollo::Apollo_ClaveEofODistinta(linA, clave); linA->Next()) {
        auto l = std::make_unique<TDatos_DiarioLinea>();
        l->Load(linA, dd_Albaranes, true, false, false, false);
        lista.push_back(std::move(l));
    }
    GeneralApollo::TApolloTable2* linF = lineas(data, dd_Facturas);
    for (const auto& l : lista) {
        l->FDiario = dd_Facturas;
        if (f.NombraAlbaran) {
            l->FVieneDeNum = f.Albaran;
            l->FVieneDeVer = 0;
            // The copied line keeps its number, so the same number also identifies its source
            // line. This replaces the link to the order that the delivery note's line carried.
            l->FVieneDeLin = l->FLinea;
        } else {
            // Clears whatever source the loaded line had, so the invoice shows no origin.
            l->FVieneDeNum.clear();
            l->FVieneDeVer = 0;
            l->FVieneDeLin = 0;
        }
        l->FNumero = f.Numero;
        l->FVersion = 0;
        l->FCantidadSe = 0;
        linF->Append();
        l->Save(linF, dd_Facturas, true);
        linF->Post();
    }
    cab.FDiario = dd_Facturas;
    cab.FNumero = f.Numero;
    cab.FVersion = 0;
    cab.FCliente = f.Cliente;
    cab.FFecha = General::Date_Encode(f.Anyo, f.Mes, f.Dia);
    cab.FEstado = dedUnknow;
    cab.FPrioridad = dpdUnknow;
    // Set whatever the delivery note says: the second one is marked as not calculated, yet its
    // amounts were kept and are copied here.
    cab.FOkCalc = true;
    cab.FObservac = QString::fromUtf8(f.Observaciones);
    cab.FNotas.clear();
    cab.FImpPagado = f.Pagado;
    cab.FUsuario = QStringLiteral("SUPER");
    GeneralApollo::TApolloTable2* cabF = cabeceras(data, dd_Facturas);
    cabF->Append();
    cab.Save(cabF, dd_Facturas, false);
    cabF->Post();
}

} // namespace

// Fills only what comes from the catalogue; journal, number, line number and quantities are left
// to the caller. On return EstructuAUX stands on the structure's record, which escribe depends on.
void LineaDeCatalogo(TData& data, TDatos_DiarioLinea& Linea, const QString& Codigo)
{
    db::TApolloTable* e = &data.EstructuAUX;
    e->Refresh();
    // The key is padded to 15 characters, so "V2H-PR60" is searched with seven trailing spaces;
    // FEstructu keeps the code as given.
    if (!GeneralApollo::Apollo_Busca(e, QStringLiteral("COD"), Codigo.leftJustified(15)))
        throw EMessageAbort(QStringLiteral("No existe la estructura ") + Codigo);
    auto campo = [e](const char* n) { return e->FieldByName(QLatin1String(n)); };
    Linea.FTipo = dtlNormal;
    if (!Linea.Estructura().LoadFromField(campo("ESTRUCTURA"), false, true))
        throw EMessageAbort(QStringLiteral("No se puede leer la estructura ") + Codigo);
    Linea.FDescripcio = campo("DESCRIPCIO")->AsString().trimmed();
    Linea.FSerie = campo("SERIE")->AsString().trimmed();
    Linea.FEstructu = Codigo;
    Linea.FAncho = campo("ANCHO")->AsInteger();
    Linea.FAlto = campo("ALTO")->AsInteger();
    Linea.FVidrio = campo("VIDRIO")->AsString().trimmed();
    Linea.FManoH[lmEla] = campo("MANOHELA")->AsFloat();
    Linea.FManoH[lmCol] = campo("MANOHCOL")->AsFloat();
    // Finishes are set for these positions whatever the catalogue record holds.
    for (TLineaAcabado a : {laPer, laPerI, laPerE, laPerM, laAcc, laPan, laBar, laLib})
        Linea.FAcab[size_t(a)] = kAcabadoBlanco;
}

// Every document is written before the first is calculated, and the invoices come last. An error
// in any step stops the run and reaches the caller.
void LlenaDiarios(TData& data)
{
    // P1, A1 and D1 hold the same text, "2026/00001", as each journal numbers on its own; only the
    // journal tells them apart.
    const QString P1 = kPresupuestoServido, P2 = kPresupuestoPendiente;
    const QString A1 = kPedidoServido, A2 = kPedidoPendiente, D1 = kAlbaranFacturado, D2 = kAlbaranPendiente;
    const char* ventana = "V2H-PR60";     // 1200 x 1200
    const char* conCajon = "V2H-CAJON";   // 1200 x 1400 under a shutter box
    const char* corredera = "COR2H-CR70"; // 1600 x 1200
    const std::vector<TDocumentoEjemplo> documentos = {
        // Quotes: 1 ordered whole; 2 one unit of three ordered (its version 1
        // not valid); 3 set aside; 4 not calculated; 5 fixed, another user's.
        {dd_Presupuestos, P1, 0, kClienteConstructora, 2026, 11, 2, dedServido, dpdMedia, true, 0,
         "Obra calle Mayor 12: ventanas y ventanas con persiana", "", "SUPER", 0,
         {{ventana, nullptr, 4, 4, {}, 0, 0}, {conCajon, nullptr, 2, 2, {}, 0, 0}}},
        {dd_Presupuestos, P2, 0, kClienteParticular, 2026, 11, 10, dedPendiente, dpdAlta, true, 0,
         "Cambiar las ventanas del salón", "La puerta de la terraza va aparte", "SUPER", 0,
         {{corredera, nullptr, 3, 1, {}, 0, 0}}},
        {dd_Presupuestos, P2, 1, kClienteParticular, 2026, 11, 12, dedNoValido, dpdMedia, false, 0,
         "Versión con persiana", "", "SUPER", 0, {{conCajon, nullptr, 3, 0, {}, 0, 0}}},
        {dd_Presupuestos, kPresupuestoNoPendiente, 0, kClienteFerreteria, 2026, 11, 15, dedNoPendiente, dpdBaja, true,
         0, "PUERTA del almacén: un fijo con montante, presupuesto orientativo", "", "SUPER", 0, {{"FIJO-MONT", nullptr, 1, 0, {}, 0, 0}}},
        {dd_Presupuestos, kPresupuestoSinCalcular, 0, kClienteComunidad, 2026, 11, 20, dedPendiente, dpdBaja, false, 0,
         "Portal de la comunidad", "", "SUPER", 0, {{"V2H-OBRA", nullptr, 2, 0, {}, 0, 0}}},
        {dd_Presupuestos, kPresupuestoFijado, 0, kClienteVarios, 2026, 11, 25, dedPendiente, dpdMedia, true,
         kTotalFijado, "Ventana de baño, precio cerrado", "", "ANA", 0, {{ventana, nullptr, 1, 0, {}, 0, 0}}},
        // Orders: 1 from quote 1, delivered whole; 2 one unit of quote 2.
        {dd_Pedidos, A1, 0, kClienteConstructora, 2026, 11, 5, dedServido, dpdMedia, true, 0,
         "Pedido de la obra calle Mayor 12", "", "SUPER", 0,
         {{ventana, nullptr, 4, 4, P1, 0, 1}, {conCajon, nullptr, 2, 2, P1, 0, 2}}},
        {dd_Pedidos, A2, 0, kClienteParticular, 2026, 11, 12, dedPendiente, dpdAlta, true, 0,
         "Salón: primera corredera", "", "SUPER", 0, {{corredera, nullptr, 1, 0, P2, 0, 1}}},
        // Delivery notes: 1 from order 1, invoiced; 2 a counter sale.
        {dd_Albaranes, D1, 0, kClienteConstructora, 2026, 11, 20, dedServido, dpdMedia, true, 0, "Entrega en obra", "",
         "SUPER", 0, {{ventana, nullptr, 4, 0, A1, 0, 1}, {conCajon, nullptr, 2, 0, A1, 0, 2}}},
        {dd_Albaranes, D2, 0, kClienteVarios, 2026, 11, 28, dedPendiente, dpdMedia, false, 0,
         "Sellado suelto de mostrador", "", "SUPER", 0,
         {{nullptr, "SILI", 6, 0, {}, 0, 0}}},
    };
    // Invoices: 1 of delivery note 1, 1.000 paid; 2 the counter sale typed
    // again, paid above its total.
    const std::vector<TFacturaEjemplo> facturas = {
        {kFacturaPagada, D1, true, kClienteConstructora, 2026, 11, 30, "Factura de la obra calle Mayor 12", 1000},
        {kFacturaSobrepagada, D2, false, kClienteVarios, 2026, 12, 1, "Venta de mostrador", 50},
    };
    {
        // The inner block ends this object's life before the refresh below, so the models, the
        // handler and Data are already restored by then.
        TParaCalcular calculo(data);
        for (const TDocumentoEjemplo& d : documentos)
            escribe(data, d);
        for (const TDocumentoEjemplo& d : documentos)
            calcula(data, d);
        for (const TFacturaEjemplo& f : facturas)
            factura(data, f);
    }
    // Brings the auxiliary tables up to date with the new records; a table without one, or whose
    // auxiliary is not open, is passed over.
    for (TDatosDiario d : {dd_Presupuestos, dd_Pedidos, dd_Albaranes, dd_Facturas})
        for (GeneralApollo::TApolloTable2* t : {cabeceras(data, d), lineas(data, d)})
            if (t->TablaAux() && t->TablaAux()->Active())
                t->TablaAux()->Refresh();
}

} // namespace talvex::Demo
