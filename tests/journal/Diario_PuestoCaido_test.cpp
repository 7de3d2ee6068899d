// A workstation dies, or stops, at every write of every operation a user's
// action reaches on a document, and another workstation, already open on the
// same folder, then acts on the same document: opens it (and saves it as it
// found it), recalculates it, copies it, passes it on (F7, F8), takes the
// next number of its journal or deletes it; or on a document up or down the
// chain from it (its source, one made from it): deletes it, saves it or
// passes it on.
//
// The doomed workstation (a forked child) runs the operation until write n
// of the table layer, before anything of it reaches the file or once its
// record is written and before its index follows; killed there, nothing of
// the operation was ever saved, so what the survivor does and finds must be
// what it does and finds on the folder the operation never touched. Stopped
// there instead (racing), it is let go once the survivor ends or waits for
// it, and each must end as in one of the two orders, one after the other.
// After each round the folder's files, and after the next start (every table
// opened as the program opens them: a dead workstation's unfinished work put
// back) the whole state, are checked: the journals' invariants
// (TestInvariantesDiarios.h), the documents the survivor made holding the
// lines it was given, and every document as the serial order leaves it.
//
// TALVEX_PUESTO_CAIDO=todo runs every operation at every write, both ways,
// with every action (the actions on its neighbours at its first and middle
// write); by default each write gets one action in turn (killed), the middle
// write of each operation is raced against the delete and the passing on of
// its document, and against each action on each neighbour (and killed there
// with one of them in turn).
#include "JournalTestSupport.h"
#include "TestDosPuestos.h"
#include "TestInvariantesDiarios.h"
#include "TestTables.h"
#include "catalogue/Inicio_Catalogo.h"
#include "catalogue/vidrios/Datos_Vidrios_CambiosMasivos.h"
#include "demo/Demo_Codigos.h"
#include "documents/Datos_DiarioSeleccion.h"
#include "documents/DiarioPresupuestos_Servido.h"
#include "documents/Documento_CambiarAcabados.h"
#include "documents/Documento_Calcular.h"
#include "documents/Documento_Copiar.h"
#include "documents/Documento_Linea.h"
#include "documents/Documento_Numeracion.h"
#include "documents/FacturarProceso.h"
#include "documents/Global_Configuracion.h"
#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"
#include "controls/dialogs/General_Dialogs.h"
#include "foundation/general/UiHooks.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Turno.h"
#include "journal/browser/DiarioPresupuestos.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_CopiarLinea.h"
#include "journal/dialogs/DiarioPresupuestos_Facturar.h"
#include "journal/dialogs/DiarioPresupuestos_Pagar.h"
#include "journal/editor/DiarioPresupuestos_Edit_Cabecera.h"
#include "platform/base/Guard.h"
#include "platform/base/ProgramLog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>
#include <QThread>

#include <iostream>
#include <map>
#include <optional>
#include <tuple>
#include <mutex>

using namespace talvex;
using namespace talvex::Datos;
using journaltest::Carpeta;
using Canal = talvex_test::ChildProcess::Channel;

namespace {

// ---------------------------------------------------------------------------
// What a workstation does, in the child processes.

struct TDoc {
    TDatosDiario Diario;
    QString Numero;
    int Version = 0;
};

QString texto(db::TDataSet* t, const char* c)
{
    return GeneralTable::TablaCampo_GetAsString(t, QLatin1String(c) + u'?', {}).trimmed();
}
double numero(db::TDataSet* t, const char* c)
{
    return GeneralTable::TablaCampo_GetAsFloat(t, QLatin1String(c) + u'?', 0);
}
QString cifra(double v)
{
    return QString::number(v, 'f', 3);
}

// A document as the workstation reads it now (its tables' twins read
// afresh): the header's figures and each line's; its number left out.
QString Contenido(TDatosDiario d, const QString& Numero, int Version)
{
    db::TApolloTable* cab = Global::Diario_TablaCabeceraAux(d);
    db::TApolloTable* lin = Global::Diario_TablaLineasAux(d);
    cab->Refresh();
    lin->Refresh();
    const QString clave = Global::Diario_ClaveCabecera(Numero, Version, d);
    QString r;
    if (!GeneralApollo::Apollo_Busca(cab, QStringLiteral("NUM"), clave))
        r = QStringLiteral("(sin cabecera)");
    else
        r = QStringLiteral("total %1/%2 calc %3 estado %4 pagado %5 obs \"%6\"")
                .arg(cifra(numero(cab, "TOTIMP")), cifra(numero(cab, "TOTIMPCDTO")), texto(cab, "OKCALC"),
                     texto(cab, "ESTADO"), cifra(numero(cab, "IMPPAGADO")), texto(cab, "OBSERVAC"));
    if (GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"), clave))
        for (; !GeneralApollo::Apollo_ClaveEofODistinta(lin, clave); lin->Next())
            r += QStringLiteral(" | %1 t%2 \"%3\" %4x (%5 servidas) %6 de %7.%8-%9 %10")
                     .arg(texto(lin, "LINEA"), texto(lin, "TIPO"), texto(lin, "DESCRIPCIO").left(40),
                          cifra(numero(lin, "CANTIDAD")), cifra(numero(lin, "CANTIDADSE")), cifra(numero(lin, "TOTIMP")),
                          texto(lin, "VIENEDENUM"), texto(lin, "VIENEDEVER"), texto(lin, "VIENEDELIN"),
                          texto(lin, "ACABPER"));
    return r;
}

// The descriptions of a document's lines, as the invariants name them.
QStringList Descripciones(TDatosDiario d, const QString& Numero, int Version)
{
    db::TApolloTable* lin = Global::Diario_TablaLineasAux(d);
    lin->Refresh();
    const QString clave = Global::Diario_ClaveCabecera(Numero, Version, d);
    QStringList r;
    if (GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"), clave))
        for (; !GeneralApollo::Apollo_ClaveEofODistinta(lin, clave); lin->Next())
            r << lin->FieldByName(QStringLiteral("DESCRIPCIO"))->AsString().trimmed();
    return r;
}

// The other workstation's browser already stands on the document when
// the first one acts: its action starts from the record as it read it then.
bool gEnFila = false;

// The header of Doc current on its journal's table, as the user chooses it
// in the browser; a document gone says so.
void Ve(const TDoc& Doc)
{
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Doc.Diario);
    if (gEnFila && cab->State() == db::dsBrowse && GeneralTable::Tabla_EnRegistroValido(cab) &&
        texto(cab, "NUMERO") == Doc.Numero && GeneralTable::TablaCampo_GetAsInteger(cab, QStringLiteral("VERSION?"), 0) == Doc.Version)
        return;
    if (!GeneralApollo::Apollo_Busca(cab, QStringLiteral("NUM"),
                                     Global::Diario_ClaveCabecera(Doc.Numero, Doc.Version, Doc.Diario)))
        throw EMessageAbort(QStringLiteral("no está"));
}

// A message box answered "Sí", its text kept.
class TRespondeSi : public ModalRunner {
public:
    int Run(TForm& f) override
    {
        if (auto* l = f.findChild<QLabel*>(QStringLiteral("Label_Message")))
            Textos << l->text().simplified();
        else
            Textos << f.objectName();
        f.SetModalResult(mrOk);
        return mrOk;
    }
    QStringList Textos;
};

// The program started on the folder in a child: its tables, the
// configuration and the catalogue models; message boxes answered yes,
// messages and retry boxes recorded.
class TPuesto {
public:
    TPuesto(const QString& Carpeta_, const Canal& ch) : FData(Carpeta_)
    {
        Data = &FData;
        FData.AbreTodas();
        Global::LeerConfiguracion(FData);
        Global::CargarModelosCatalogo();
        DiarioPresupuestos_Edit_Calcular::SetAvisosCalculo(nullptr);
        UiHooks::SetProgressFactory(nullptr);
        Reintentos = std::make_shared<talvex_test::ReintentoAvisado>(ch);
        UiHooks::SetRetryAsker(Reintentos);
        GeneralTable::Turno_SetEsperaCallada(100);
        Preguntas = std::make_shared<TRespondeSi>();
        FormRuntime::SetModalRunner(Preguntas);
        Avisos = std::make_shared<RecordingReporter>();
        Guard::setReporter(Avisos);
    }
    // What was asked and said besides the result.
    QString Dichos() const
    {
        QString r;
        if (!Preguntas->Textos.isEmpty())
            r += QStringLiteral(" ¿") + Preguntas->Textos.join(QStringLiteral("? ¿")) + u'?';
        if (!Avisos->messages.isEmpty())
            r += QStringLiteral(" «") + Avisos->messages.join(QStringLiteral("» «")) + QStringLiteral("»");
        return r;
    }
    std::shared_ptr<talvex_test::ReintentoAvisado> Reintentos;
    std::shared_ptr<TRespondeSi> Preguntas;
    std::shared_ptr<RecordingReporter> Avisos;

private:
    TData FData;
};

// What an action or an operation did: the line told to the test, "\t"
// between its parts: the result (without document numbers), the new
// document's key for the invariants ("" when none), its lines'
// descriptions ("\x1f" between them).
struct THecho {
    QString Resultado;
    QString Nuevo;
    QStringList Lineas;
    QString Linea() const { return Resultado + u'\t' + Nuevo + u'\t' + Lineas.join(QChar(0x1f)); }
    static THecho De(const QString& Linea)
    {
        const QStringList p = Linea.split(u'\t');
        THecho h;
        h.Resultado = p.value(0);
        h.Nuevo = p.value(1);
        if (!p.value(2).isEmpty())
            h.Lineas = p.value(2).split(QChar(0x1f));
        return h;
    }
};

THecho Nuevo(TDatosDiario d, const QString& Numero, int Version, const QString& Que)
{
    THecho h;
    h.Resultado = Que + u' ' + Contenido(d, Numero, Version);
    h.Nuevo = talvex_test::EsperadaClave(int(d) - 1, Numero.trimmed(), Version);
    h.Lineas = Descripciones(d, Numero, Version);
    return h;
}

// The document editor on Doc (edit mode) as the form opens it: read
// afresh, its header taken, the chain's snapshot, the validators; Cambia
// then "Guardar" (or, without Guardar, "Salir" without saving).
void Editor(const TDoc& Doc, const std::function<void(TDiarioPresupuestos_Edit_Cabecera&)>& Cambia,
            bool Guardar = true)
{
    Ve(Doc);
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Doc.Diario);
    Global::Diario_Relee(cab);
    TDiarioPresupuestos_Edit_Cabecera e(Doc.Diario, General::rem_Edit);
    Global::Diario_EditReintentando(cab);
    TDiarioPresupuestos_EtosPrevio previos;
    DiarioPresupuestos::Previos_Guardar(Doc.Diario, previos);
    e.Carga();
    e.Engancha();
    try {
        Cambia(e);
        if (Guardar)
            e.Guarda(&previos);
        else
            e.SalirSinGuardar();
    } catch (...) {
        if (cab->State() != db::dsBrowse)
            cab->Cancel();
        throw;
    }
}

// Line Linea of Doc current on its journal's line table, or the last line.
void VeLinea(const TDoc& Doc, int Linea)
{
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(Doc.Diario);
    if (Linea <= 0)
        Linea = Documento::UltimaLinea(Doc.Diario, Doc.Numero, Doc.Version).value_or(0);
    if (!GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"),
                                     Global::Diario_ClaveLinea(Doc.Numero, Doc.Version, Linea, Doc.Diario)))
        throw EMessageAbort(QStringLiteral("no está la línea %1").arg(Linea));
}

// A new line of the document, stored as the line editors store it: its
// number taken under the line table's turn.
void LineaNueva(const TDoc& Doc, TDatos_DiarioLinea& l)
{
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(Doc.Diario);
    l.FNumero = Doc.Numero;
    l.FVersion = Doc.Version;
    l.FLinea = Documento::LineaSiguiente(Documento::UltimaLinea(Doc.Diario, Doc.Numero, Doc.Version)).value_or(1);
    lin->Append();
    try {
        l.Save(lin, Doc.Diario, true);
        const Documento::TTurnoLineas turno(Doc.Diario);
        Documento::LineaNueva_TomaLibre(Doc.Diario, lin);
        lin->Post();
    } catch (...) {
        lin->Cancel();
        throw;
    }
}

// A new document through the editor's header: the customer, the key stored
// (a number stored meanwhile refused once: the number emptied, the one
// proposed taken), one concept line named Marca, "Guardar".
THecho NuevoDocumento(TDatosDiario d, const QString& Marca)
{
    TDiarioPresupuestos_Edit_Cabecera e(d, General::rem_Add);
    e.Nuevo();
    e.Carga();
    e.Engancha();
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(d);
    try {
        cab->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(QStringLiteral("3"));
        for (int intento = 0;; ++intento) {
            try {
                e.GuardaClave();
                break;
            } catch (const ERechazo& r) {
                if (intento > 0 || r.Campo() != QLatin1String("NUMERO"))
                    throw;
            }
            try {
                cab->FieldByName(QStringLiteral("NUMERO"))->SetAsString(QString());
                e.Numero_OnChange();
            } catch (const ERechazo&) {
            }
        }
        const QString num = texto(cab, "NUMERO");
        TDatos_DiarioLinea l;
        l.FTipo = dtlConcepto;
        l.FDescripcio = Marca;
        l.FCantidad = 1;
        l.FConcepCost = 10;
        LineaNueva({d, num, 0}, l);
        e.Guarda();
        return Nuevo(d, num, 0, QStringLiteral("nuevo"));
    } catch (...) {
        if (cab->State() != db::dsBrowse)
            cab->Cancel();
        throw;
    }
}

// The copy dialog as the other workstation opened it before the first one
// acted, when a round asks for it: its lines chosen from the document as it
// was then.
std::optional<TDiarioPresupuestos_Copiar_Parametros> gPropuesta;

THecho CopiaDocumento(const TDoc& Doc)
{
    Ve(Doc);
    Global::Diario_Relee(Global::Diario_TablaCabecera(Doc.Diario));
    const TDiarioPresupuestos_Copiar_Hecha h = DiarioPresupuestos::Copiar(
        Doc.Diario, gPropuesta ? *gPropuesta : DiarioPresupuestos::Copiar_Propuesta(Doc.Diario));
    return Nuevo(Doc.Diario, h.ANumero, h.AVersion, QStringLiteral("copia"));
}

THecho PasaDocumento(const TDoc& Doc)
{
    Ve(Doc);
    if (!DiarioPresupuestos_Facturar::PasarActual(Doc.Diario))
        return {QStringLiteral("no pasado"), {}, {}};
    const TDatosDiario k = TDatosDiario(int(Doc.Diario) + 1);
    return Nuevo(k, texto(Global::Diario_TablaCabecera(k), "NUMERO"), 0, QStringLiteral("pasado"));
}

// F8's choice as the other workstation made it before the first one acted,
// when a round asks for it.
std::unique_ptr<TDatos_DiarioSeleccion> gSeleccion;

// F8 on the document: its pending lines chosen (or the delivery note
// whole), OK; what another workstation passed on meanwhile taken off and
// asked about, as the dialog asks.
THecho F8Documento(const TDoc& Doc)
{
    Ve(Doc);
    // The dialog starts from the browser's current record, read afresh.
    Global::Diario_Relee(Global::Diario_TablaCabecera(Doc.Diario));
    std::unique_ptr<TDatos_DiarioSeleccion> nueva;
    if (!gSeleccion) {
        nueva = std::make_unique<TDatos_DiarioSeleccion>(Doc.Diario);
        nueva->CabeceraAdd(Doc.Numero, Doc.Version, false);
    }
    TDatos_DiarioSeleccion& s = gSeleccion ? *gSeleccion : *nueva;
    if (s.CabecerasElegidas() == 0)
        return {QStringLiteral("nada que pasar"), {}, {}};
    const QString n = FacturarProceso_EjecutarSiguiente(true, s, [](const QString& t) { return General::Msg_Confirm(t); });
    return Nuevo(TDatosDiario(int(Doc.Diario) + 1), n, 0, QStringLiteral("F8"));
}

void BorraDocumento(const TDoc& Doc)
{
    Ve(Doc);
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Doc.Diario);
    const Global::TNombreRegistro nombre = Global::Diario_NombreRegistro(cab);
    const GeneralTable::TRegistroTomado tomado(cab, nombre.Nombre, nombre.Detalle);
    DiarioPresupuestos::BorrarActual(Doc.Diario);
}

// F9 (dedNoValido) or F10 (dedNoPendiente) on the document, its question
// answered yes.
THecho ConmutaDocumento(const TDoc& Doc, TDatosDocumentoEstado Marca)
{
    Ve(Doc);
    Global::Diario_Relee(Global::Diario_TablaCabecera(Doc.Diario));
    const bool hecho = DiarioPresupuestos::Conmutar(Doc.Diario, Marca);
    return {(hecho ? QStringLiteral("conmutado ") : QStringLiteral("no conmutado "))
                + Contenido(Doc.Diario, Doc.Numero, Doc.Version),
            {}, {}};
}

// The change of finish of the document: its first line's finishes with
// the profiles' finish black.
THecho CambiaAcabado(const TDoc& Doc)
{
    Ve(Doc);
    Global::Diario_Relee(Global::Diario_TablaCabecera(Doc.Diario));
    TEstructuraAcabadosDef a = DiarioPresupuestos::Acabados_PrimeraLinea(Doc.Diario);
    a.AcabadoPer = Demo::kAcabadoNegro;
    DiarioPresupuestos::CambiarAcabados(Doc.Diario, a);
    return {QStringLiteral("acabado cambiado ") + Contenido(Doc.Diario, Doc.Numero, Doc.Version), {}, {}};
}

// ---------------------------------------------------------------------------
// The operations and the actions.

struct TOperacion {
    QString Nombre;
    TDoc Doc;   // the document it works on, or one of the journal of the one it makes
    // All or nothing (one undo scope): killed half way, nothing of it stays.
    bool Ambito = true;
    std::function<THecho(const TDoc&)> Ejecuta;
    // Doc is the document it changes: the other workstation also acts on
    // the documents up and down the chain from it.
    bool ConVecinos = true;
};

enum class TAccion { Abre, Calcula, Copia, Pasa, F8, Nuevo, Borra, F9, F10, Acabado };
constexpr TAccion kAcciones[] = {TAccion::Abre, TAccion::Calcula, TAccion::Copia, TAccion::Pasa, TAccion::F8,
                                 TAccion::Nuevo, TAccion::Borra, TAccion::F9, TAccion::F10, TAccion::Acabado};

const char* nombre(TAccion a)
{
    switch (a) {
    case TAccion::Abre: return "abre y guarda";
    case TAccion::Calcula: return "calcula y guarda";
    case TAccion::Copia: return "copia";
    case TAccion::Pasa: return "pasa (F7)";
    case TAccion::F8: return "F8";
    case TAccion::Nuevo: return "número siguiente";
    case TAccion::Borra: return "borra";
    case TAccion::F9: return "F9";
    case TAccion::F10: return "F10";
    case TAccion::Acabado: return "cambio de acabado";
    }
    return "";
}

bool aplica(TAccion a, TDatosDiario d)
{
    switch (a) {
    case TAccion::Abre:
    case TAccion::Borra: return true;
    default: return d != dd_Facturas;
    }
}

THecho Actua(TAccion a, const TDoc& Doc)
{
    switch (a) {
    case TAccion::Abre: {
        QString visto;
        Editor(Doc, [&](TDiarioPresupuestos_Edit_Cabecera&) { visto = Contenido(Doc.Diario, Doc.Numero, Doc.Version); });
        return {QStringLiteral("ve ") + visto, {}, {}};
    }
    case TAccion::Calcula:
        Editor(Doc, [&](TDiarioPresupuestos_Edit_Cabecera& e) {
            e.MarcaSinCalcular();
            e.Calcular();
        });
        return {QStringLiteral("calculado ") + Contenido(Doc.Diario, Doc.Numero, Doc.Version), {}, {}};
    case TAccion::Copia: return CopiaDocumento(Doc);
    case TAccion::Pasa: return PasaDocumento(Doc);
    case TAccion::F8: return F8Documento(Doc);
    case TAccion::Nuevo: return NuevoDocumento(Doc.Diario, QStringLiteral("Puesto vivo"));
    case TAccion::Borra:
        BorraDocumento(Doc);
        return {QStringLiteral("borrado"), {}, {}};
    case TAccion::F9: return ConmutaDocumento(Doc, dedNoValido);
    case TAccion::F10: return ConmutaDocumento(Doc, dedNoPendiente);
    case TAccion::Acabado: return CambiaAcabado(Doc);
    }
    return {};
}

const TDoc kP1{dd_Presupuestos, Demo::kPresupuestoServido, 0};
const TDoc kP2{dd_Presupuestos, Demo::kPresupuestoPendiente, 0};
const TDoc kA1{dd_Pedidos, Demo::kPedidoServido, 0};
const TDoc kA2{dd_Pedidos, Demo::kPedidoPendiente, 0};
const TDoc kD1{dd_Albaranes, Demo::kAlbaranFacturado, 0};
const TDoc kD2{dd_Albaranes, Demo::kAlbaranPendiente, 0};
const TDoc kF1{dd_Facturas, Demo::kFacturaPagada, 0};
const TDoc kP5{dd_Presupuestos, Demo::kPresupuestoFijado, 0};   // nothing of it passed on
const TDoc kF2{dd_Facturas, Demo::kFacturaSobrepagada, 0};

// The documents up and down the chain from Doc: its source and those made
// from it.
std::vector<TDoc> Vecinos(const TDoc& Doc)
{
    const auto es = [&](const TDoc& d) { return d.Diario == Doc.Diario && d.Numero == Doc.Numero && d.Version == Doc.Version; };
    if (es(kP1))
        return {kA1};
    if (es(kP2))
        return {kA2};
    if (es(kA1))
        return {kP1, kD1};
    if (es(kA2))
        return {kP2};
    if (es(kD1))
        return {kA1, kF1};
    if (es(kF1))
        return {kD1};
    return {};
}

THecho guardado(const TDoc& d)
{
    return {QStringLiteral("guardado ") + Contenido(d.Diario, d.Numero, d.Version), {}, {}};
}

// A line of each kind, stored in the editor's session on Doc.
std::function<THecho(const TDoc&)> conLinea(const std::function<void(const TDoc&)>& Pon)
{
    return [Pon](const TDoc& d) {
        Editor(d, [&](TDiarioPresupuestos_Edit_Cabecera& e) {
            Pon(d);
            e.MarcaSinCalcular();
        });
        return guardado(d);
    };
}

const std::vector<TOperacion>& Operaciones()
{
    static const std::vector<TOperacion> ops = [] {
        std::vector<TOperacion> r;
        const auto nuevo = [](TDatosDiario d) {
            return [d](const TDoc&) { return NuevoDocumento(d, QStringLiteral("Puesto caído")); };
        };
        r.push_back({QStringLiteral("presupuesto nuevo"), kP2, true, nuevo(dd_Presupuestos), false});
        r.push_back({QStringLiteral("pedido nuevo"), kA2, true, nuevo(dd_Pedidos), false});
        r.push_back({QStringLiteral("albarán nuevo"), kD2, true, nuevo(dd_Albaranes), false});
        // A changed document: its remarks and its first line (one more unit;
        // an invoice's line only its description), "Guardar".
        const auto cambiado = [](const TDoc& d) {
            Editor(d, [&](TDiarioPresupuestos_Edit_Cabecera& e) {
                Global::Diario_TablaCabecera(d.Diario)->FieldByName(QStringLiteral("OBSERVAC"))->SetAsString(
                    QStringLiteral("Cambiado por el puesto caído"));
                VeLinea(d, 1);
                GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(d.Diario);
                Global::Diario_EditReintentando(lin);
                if (d.Diario == dd_Facturas)
                    lin->FieldByName(QStringLiteral("DESCRIPCIO"))->SetAsString(QStringLiteral("Línea cambiada"));
                else
                    lin->FieldByName(QStringLiteral("CANTIDAD"))->SetAsFloat(numero(lin, "CANTIDAD") + 1);
                lin->Post();
                e.MarcaSinCalcular();
            });
            return guardado(d);
        };
        for (const TDoc& d : {kP2, kA2, kD1, kF1})
            r.push_back({QStringLiteral("%1 cambiado").arg(QLatin1String(talvex_test::kDiarioPalabras[d.Diario - 1])), d,
                         true, cambiado});
        // "Calcular" with 15 points more profit, then "Guardar".
        const auto calcula = [](const TDoc& d) {
            Editor(d, [&](TDiarioPresupuestos_Edit_Cabecera& e) {
                db::TField* f = Global::Diario_TablaCabecera(d.Diario)->FieldByName(QStringLiteral("PTJBENUNI1"));
                f->SetAsFloat(f->AsFloat() + 15);
                e.MarcaSinCalcular();
                e.Calcular();
            });
            return guardado(d);
        };
        for (const TDoc& d : {kP2, kA2, kD1})
            r.push_back({QStringLiteral("\"Calcular\" y \"Guardar\" de un %1")
                             .arg(QLatin1String(talvex_test::kDiarioPalabras[d.Diario - 1])),
                         d, true, calcula});
        for (const TDoc& d : {kP1, kA1, kD1})
            r.push_back({QStringLiteral("copia de un %1").arg(QLatin1String(talvex_test::kDiarioPalabras[d.Diario - 1])),
                         d, true, [](const TDoc& x) { return CopiaDocumento(x); }});
        for (const TDoc& d : {kP5, kA2, kD1})
            r.push_back({QStringLiteral("F7 de un %1").arg(QLatin1String(talvex_test::kDiarioPalabras[d.Diario - 1])), d,
                         true, [](const TDoc& x) { return PasaDocumento(x); }});
        // Passed on with a document made from it: the other workstation's
        // delete or change of that one waits for the source.
        for (const TDoc& d : {kP2, kA1})
            r.push_back({QStringLiteral("F7 de un %1 ya pasado").arg(QLatin1String(talvex_test::kDiarioPalabras[d.Diario - 1])),
                         d, true, [](const TDoc& x) { return PasaDocumento(x); }});
        r.push_back({QStringLiteral("F8 de un presupuesto"), kP2, true, [](const TDoc& x) { return F8Documento(x); }});
        for (const TDoc& d : {kP2, kA2, kD1, kF1})
            r.push_back({QStringLiteral("borrado de un %1").arg(QLatin1String(talvex_test::kDiarioPalabras[d.Diario - 1])),
                         d, true, [](const TDoc& x) {
                             BorraDocumento(x);
                             return THecho{QStringLiteral("borrado"), {}, {}};
                         }});
        for (const TDoc& d : {kP1, kA1, kD1})
            r.push_back({QStringLiteral("línea borrada de un %1").arg(QLatin1String(talvex_test::kDiarioPalabras[d.Diario - 1])),
                         d, true, conLinea([](const TDoc& x) {
                             VeLinea(x, 0);
                             Global::Diario_BorraReintentando(Global::Diario_TablaLineas(x.Diario));
                         })});
        const auto concepto = conLinea([](const TDoc& x) {
            TDatos_DiarioLinea l;
            l.FTipo = dtlConcepto;
            l.FDescripcio = QStringLiteral("Concepto del puesto caído");
            l.FCantidad = 2;
            l.FConcepCost = 50;
            LineaNueva(x, l);
        });
        for (const TDoc& d : {kP2, kA2, kD2})
            r.push_back({QStringLiteral("línea de concepto nueva en un %1").arg(QLatin1String(talvex_test::kDiarioPalabras[d.Diario - 1])),
                         d, true, concepto});
        r.push_back({QStringLiteral("línea de estructura nueva en un presupuesto"), kP2, true, conLinea([](const TDoc& x) {
                         TDatos_DiarioLinea l;
                         Demo::LineaDeCatalogo(*Data, l, QStringLiteral("V2H-PR60"));
                         l.FCantidad = 1;
                         LineaNueva(x, l);
                     })});
        r.push_back({QStringLiteral("línea de materiales nueva en un presupuesto"), kP2, true, conLinea([](const TDoc& x) {
                         TDatos_DiarioLinea l;
                         l.FTipo = dtlMateriales;
                         l.FDescripcio = QStringLiteral("Materiales del puesto caído");
                         l.FCantidad = 1;
                         LineaNueva(x, l);
                     })});
        r.push_back({QStringLiteral("línea copiada (F3) en un pedido"), kA1, true, conLinea([](const TDoc& x) {
                         TDiarioPresupuestos_Edit_CopiarLinea_Parametros p;
                         p.Numero = x.Numero;
                         p.Version = x.Version;
                         p.DeLinea = 1;
                         p.ALinea = p.ALineaPropuesta =
                             DiarioPresupuestos_Edit_CopiarLinea::LineaPropuesta(x.Diario, x.Numero, x.Version).value_or(0);
                         if (!DiarioPresupuestos_Edit_CopiarLinea::Copia(x.Diario, p))
                             throw EMessageAbort(QStringLiteral("no se ha copiado la línea"));
                     })});
        // The payment: one write, kept as soon as it is written.
        r.push_back({QStringLiteral("pago de una factura (F11)"), kF1, false, [](const TDoc& x) {
                         Ve(x);
                         GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(x.Diario);
                         {
                             const Global::TNombreRegistro n = Global::Diario_NombreRegistro(cab);
                             const GeneralTable::TRegistroTomado tomado(cab, n.Nombre, n.Detalle);
                             DiarioPresupuestos_Pagar::Guarda(cab, numero(cab, "IMPPAGADO") + 500);
                         }
                         return guardado(x);
                     }});
        for (const TDoc& d : {kP2, kA2, kD2})
            r.push_back({QStringLiteral("cambio de acabado de un %1").arg(QLatin1String(talvex_test::kDiarioPalabras[d.Diario - 1])),
                         d, true, CambiaAcabado});
        // F9 and F10: the state, one write, kept as soon as it is written.
        for (const TDoc& d : {kP2, kA1})
            r.push_back({QStringLiteral("F9 de un %1").arg(QLatin1String(talvex_test::kDiarioPalabras[d.Diario - 1])), d,
                         false, [](const TDoc& x) { return ConmutaDocumento(x, dedNoValido); }});
        for (const TDoc& d : {kA2, kD2})
            r.push_back({QStringLiteral("F10 de un %1").arg(QLatin1String(talvex_test::kDiarioPalabras[d.Diario - 1])), d,
                         false, [](const TDoc& x) { return ConmutaDocumento(x, dedNoPendiente); }});
        // Lines changed and "Calcular" in the editor's session, then
        // "Salir" without saving: the document as it was stored.
        const auto sinGuardar = [](const TDoc& d) {
            Editor(
                d,
                [&](TDiarioPresupuestos_Edit_Cabecera& e) {
                    VeLinea(d, 1);
                    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(d.Diario);
                    Global::Diario_EditReintentando(lin);
                    lin->FieldByName(QStringLiteral("CANTIDAD"))->SetAsFloat(numero(lin, "CANTIDAD") + 2);
                    lin->Post();
                    e.MarcaSinCalcular();
                    e.Calcular();
                },
                false);
            return THecho{QStringLiteral("sin guardar ") + Contenido(d.Diario, d.Numero, d.Version), {}, {}};
        };
        for (const TDoc& d : {kP2, kA2})
            r.push_back({QStringLiteral("\"Salir\" sin guardar de un %1")
                             .arg(QLatin1String(talvex_test::kDiarioPalabras[d.Diario - 1])),
                         d, true, sinGuardar});
        r.push_back({QStringLiteral("cambio de varios vidrios"), kP2, true, [](const TDoc&) {
                         TDatos_VidrioVid_Changes c;
                         c.SetCoste_M2_Change(true);
                         c.SetCoste_M2(10);
                         c.SetCoste_M2_Como(2);
                         const TDatos_Vidrios_Cambios_Resultado h = c.DoIt();
                         return THecho{QStringLiteral("vidrios %1").arg(h.Modificados.size()), {}, {}};
                     }, false});
        return r;
    }();
    return ops;
}

// The doomed workstation: the operation, stopped at write Escritura (its
// record written with Hecha) or, with Escritura 0 and Fin, once it is done;
// it ends telling its writes and what it did.
int Caido(const QString& Carpeta_, int Op, int Escritura, bool Hecha, bool Fin, const Canal& ch)
{
    TPuesto puesto(Carpeta_, ch);
    const TOperacion& op = Operaciones()[size_t(Op)];
    THecho h;
    int escrituras = 0;
    {
        const talvex_test::ParadaEnEscritura parada(ch, Escritura, Hecha);
        try {
            h = op.Ejecuta(op.Doc);
        } catch (const EMessageAbort& e) {
            h.Resultado = QStringLiteral("!") + e.message();
        } catch (const EAbort&) {
            h.Resultado = QStringLiteral("!(abandonado)");
        }
        escrituras = parada.Escrituras();
    }
    if (Fin) {
        ch.send('p');
        ch.receive();
    }
    h.Resultado = QString::number(escrituras) + u' ' + h.Resultado + puesto.Dichos();
    talvex_test::EnviaFin(ch, h.Linea());
    return 0;
}

// The other workstation: open on the folder ('r'), it acts at the test's
// word ('g') and tells what it did. With DialogoAntes, its copy dialog was
// opened before 'r'.
int Vivo(const QString& Carpeta_, TAccion Accion, const TDoc& Doc, const Canal& ch, bool DialogoAntes = false)
{
    TPuesto puesto(Carpeta_, ch);
    try {
        Ve(Doc);
        if (DialogoAntes && Accion == TAccion::Copia)
            gPropuesta = DiarioPresupuestos::Copiar_Propuesta(Doc.Diario);
        if (DialogoAntes && Accion == TAccion::F8) {
            Global::Diario_Relee(Global::Diario_TablaCabecera(Doc.Diario));
            gSeleccion = std::make_unique<TDatos_DiarioSeleccion>(Doc.Diario);
            gSeleccion->CabeceraAdd(Doc.Numero, Doc.Version, false);
        }
    } catch (const EMessageAbort&) {
    }
    gEnFila = true;
    ch.send('r');
    if (ch.receive() != 'g')
        return 5;
    THecho h;
    try {
        h = Actua(Accion, Doc);
    } catch (const EMessageAbort& e) {
        h.Resultado = QStringLiteral("!") + e.message();
    } catch (const EAbort&) {
        h.Resultado = QStringLiteral("!(abandonado)");
    }
    // Its next look at the journals, as a browser's.
    Global::Diario_TablaCabeceraAux(Doc.Diario)->Refresh();
    h.Resultado += puesto.Dichos();
    talvex_test::EnviaFin(ch, h.Linea());
    return 0;
}

// ---------------------------------------------------------------------------
// The test's side.

// Every document of the four journals as text, the number of one the base
// folder lacks left out (those are sorted), so that two folders that hold
// the same documents compare equal whatever number a new one took.
QStringList Huella(const talvex_test::TDiarios& D, const talvex_test::TDiarios& Base)
{
    QStringList conocidos, nuevos;
    for (int d = 0; d < 4; ++d)
        for (const talvex_test::TCabeceraLeida& c : D.D[d].Cabeceras) {
            // Known: the base folder's own record (a new document may take
            // the number of one deleted, and does so in one order only).
            const talvex_test::TCabeceraLeida* base = talvex_test::CabeceraDe(Base, d, c.Numero, c.Version);
            const bool conocido = base && base->Registro == c.Registro;
            QString t = QStringLiteral("%1 %2: total %3/%4 calc %5 estado %6 pagado %7 \"%8\"")
                            .arg(QLatin1String(talvex_test::kDiarioPalabras[d]),
                                 conocido ? talvex_test::DiarioClave(d, c.Numero, c.Version) : QStringLiteral("nuevo"),
                                 cifra(c.TotImp), cifra(c.TotImpCDto))
                            .arg(c.OkCalc)
                            .arg(c.Estado)
                            .arg(cifra(c.Pagado), c.Observaciones);
            for (const talvex_test::TLineaLeida& l : talvex_test::LineasDe(D, d, c.Numero, c.Version))
                t += QStringLiteral(" | %1 t%2 \"%3\" %4x (%5) %6 de %7.%8-%9 %10")
                         .arg(l.Linea)
                         .arg(l.Tipo)
                         .arg(l.Descripcion.left(40), cifra(l.Cantidad), cifra(l.CantidadSe), cifra(l.TotImp),
                              l.VieneDeNum)
                         .arg(l.VieneDeVer)
                         .arg(l.VieneDeLin)
                         .arg(l.Acabado);
            (conocido ? conocidos : nuevos) << t;
        }
    nuevos.sort();
    return conocidos + nuevos;
}

// Source lines served beyond their units where the base folder had none:
// the rounds choose only what is pending, so one pending unit passed on
// twice (two conversions each taking it) shows here, where the chain's own
// sums still agree.
QStringList ServidoDeMas(const talvex_test::TDiarios& D, const talvex_test::TDiarios& Base)
{
    QStringList r;
    for (int d = 0; d < 2; ++d)
        for (const talvex_test::TLineaLeida& l : D.D[d].Lineas) {
            if (l.CantidadSe <= l.Cantidad + 0.005)
                continue;
            bool antes = false;
            for (const talvex_test::TLineaLeida& b : talvex_test::LineasDe(Base, d, l.Numero, l.Version))
                antes = antes || (b.Linea == l.Linea && b.CantidadSe > b.Cantidad + 0.005);
            if (!antes)
                r << QStringLiteral("%1 %2: %3 served of %4")
                         .arg(QLatin1String(talvex_test::kDiarioPalabras[d]),
                              talvex_test::DiarioClave(d, l.Numero, l.Version) + QStringLiteral(" línea ") +
                                  QString::number(l.Linea),
                              cifra(l.CantidadSe), cifra(l.Cantidad));
        }
    return r;
}

QString primeraDiferencia(const QStringList& a, const QStringList& b)
{
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            return QStringLiteral("«%1» where «%2»").arg(a.value(i, QStringLiteral("(nothing)")),
                                                       b.value(i, QStringLiteral("(nothing)")));
    return {};
}

// The program's log, kept while a folder is opened.
class TLogGuardado : public LogSink {
public:
    void write(const QString& line) override
    {
        const std::lock_guard<std::mutex> l(FMutex);
        Lineas << line;
    }
    QStringList Lineas;

private:
    std::mutex FMutex;
};

struct TReferencia {
    THecho Vivo;        // what the other workstation did
    THecho Caido;       // what the operation did (with its writes first)
    QStringList Huella;
    bool Hecha = false;
};

struct TRonda {
    int Op;
    int Escritura;   // 0 with Fin: once the operation is done
    bool Hecha;
    bool Fin;
    TAccion Accion;
    bool Carrera;    // stopped and let go, not killed
    int Vecino = -1; // the action on Vecinos(Doc)[Vecino], not on Doc
};

TDoc Objetivo(const TRonda& r)
{
    const TDoc& d = Operaciones()[size_t(r.Op)].Doc;
    return r.Vecino < 0 ? d : Vecinos(d)[size_t(r.Vecino)];
}

// A folder of the rounds: in memory where the system has it (every round
// writes the folder afresh), else in the temporary folder.
QString enMemoria()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? QStringLiteral("/dev/shm/talvex-puesto-XXXXXX") : QString();
}

class PuestoCaido : public ::testing::Test {
protected:
    Carpeta c;
    QTemporaryDir pristina{enMemoria()};
    std::unique_ptr<QTemporaryDir> FTrabajo = std::make_unique<QTemporaryDir>(enMemoria());
    std::unique_ptr<TData> datos;
    // The folder of the rounds (each worker's own).
    QString Trabajo() const { return FTrabajo->path(); }

    void SetUp() override
    {
        ASSERT_TRUE(pristina.isValid() && FTrabajo->isValid());
        Global::LeerConfiguracion(*c.data);
        // F7 and F8 pass on the pending delivery note too.
        journaltest::AlbaranPendienteCalculado();
        c.data->CierraTodas();
        for (const QString& f : QDir(c.dir.path()).entryList(QDir::Files))
            QFile::copy(QDir(c.dir.path()).filePath(f), QDir(pristina.path()).filePath(f));
        Base = talvex_test::LeeDiarios(pristina.path());
        // This process's own look at the folder: the next start's.
        datos = std::make_unique<TData>(Trabajo());
        Data = datos.get();
    }
    void TearDown() override
    {
        datos.reset();
        Data = c.data.get();
        c.data->AbreTodas();
        Global::Configuracion_Programa = {};
    }

    // The folder as the template left it: every file of a round gone.
    void Restaura()
    {
        QDir dir(Trabajo());
        for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden))
            dir.remove(f);
        for (const QString& f : QDir(pristina.path()).entryList(QDir::Files))
            QFile::copy(QDir(pristina.path()).filePath(f), dir.filePath(f));
    }

    // The next start: every table opened as the program opens them, the
    // folder read and checked, the tables closed again. Adds to Fallos.
    QStringList Arranca(const QString& Ronda, QStringList& Fallos, const std::map<QString, QStringList>& Esperadas)
    {
        const int diarios = QDir(Trabajo()).entryList({QStringLiteral("TVXUNDO_*")}, QDir::Files).size();
        auto log = std::make_shared<TLogGuardado>();
        auto avisos = std::make_shared<RecordingReporter>();
        const auto logAnterior = ProgramLog::setSink(log);
        const auto avisosAnterior = Guard::setReporter(avisos);
        datos->AbreTodas();
        for (TDatosDiario d : {dd_Presupuestos, dd_Pedidos, dd_Albaranes, dd_Facturas})
            for (db::TApolloTable* t : {c.Cab(d), c.Lin(d)})
                if (const QString e = talvex_test::IndexDisagreement(*t); !e.isEmpty())
                    Fallos << Ronda + QStringLiteral(" → after the next start: ") + e;
        // The glass table whole: its index agrees with its records, and a
        // bulk change is in every glass it takes or in none.
        if (const QString e = talvex_test::IndexDisagreement(datos->Vidrios); !e.isEmpty())
            Fallos << Ronda + QStringLiteral(" → after the next start, the glasses: ") + e;
        QStringList vidrios;
        for (datos->Vidrios.First(); !datos->Vidrios.Eof(); datos->Vidrios.Next())
            vidrios << texto(&datos->Vidrios, "CODIGO") + u'=' + cifra(numero(&datos->Vidrios, "COSTEM2"));
        datos->CierraTodas();
        ProgramLog::setSink(logAnterior);
        Guard::setReporter(avisosAnterior);
        const talvex_test::TDiarios d = talvex_test::LeeDiarios(Trabajo());
        for (const QString& e : talvex_test::Incoherencias(d, Esperadas))
            Fallos << Ronda + QStringLiteral(" → after the next start: ") + e;
        for (const QString& a : avisos->messages)
            Fallos << Ronda + QStringLiteral(" → the next start says «") + a + QStringLiteral("»");
        if (diarios > 0 && log->Lineas.filter(QStringLiteral("sin terminar")).isEmpty())
            Fallos << Ronda + QStringLiteral(" → the next start put back what a dead workstation left unfinished "
                                             "and its log says nothing of it");
        if (!QDir(Trabajo()).entryList({QStringLiteral("TVXUNDO_*")}, QDir::Files).isEmpty())
            Fallos << Ronda + QStringLiteral(" → undo journals left after the next start");
        return Huella(d, Base) << QStringLiteral("vidrios: ") + vidrios.join(u' ');
    }

    // The operation alone (Accion none), or the action alone (Op -1), or one
    // after the other, on the folder as the template left it. With
    // DialogoAntes, the action's dialog is opened before the operation and
    // accepted after it.
    TReferencia Referencia(int Op, std::optional<TAccion> Accion, const TDoc& Doc, bool AccionPrimero = false,
                           bool DialogoAntes = false)
    {
        const auto clave = std::make_tuple(Op, Accion ? int(*Accion) : -1,
                                           Accion || Op < 0 ? Doc.Numero + QString::number(Doc.Diario) : QString(),
                                           AccionPrimero, DialogoAntes);
        if (auto it = FReferencias.find(clave); it != FReferencias.end())
            return it->second;
        Restaura();
        const QString carpeta = Trabajo();
        TReferencia r;
        const auto opera = [&] {
            talvex_test::ChildProcess d([&](const Canal& ch) { return Caido(carpeta, Op, 0, false, false, ch); });
            QString linea;
            talvex_test::LeeHastaParadaOFin(d, linea);
            r.Caido = THecho::De(linea);
            d.wait();
        };
        std::unique_ptr<talvex_test::ChildProcess> s;
        const auto abre = [&] {
            s = std::make_unique<talvex_test::ChildProcess>(
                [&](const Canal& ch) { return Vivo(carpeta, *Accion, Doc, ch, DialogoAntes); });
            s->receive();
        };
        const auto actua = [&] {
            if (!s)
                abre();
            s->send('g');
            QString linea;
            talvex_test::LeeHastaParadaOFin(*s, linea);
            r.Vivo = THecho::De(linea);
            s->wait();
        };
        if (Accion && DialogoAntes)
            abre();
        if (Accion && AccionPrimero)
            actua();
        if (Op >= 0)
            opera();
        if (Accion && !AccionPrimero)
            actua();
        QStringList fallos;
        r.Huella = Arranca(QStringLiteral("reference"), fallos, {});
        r.Hecha = true;
        FReferencias[clave] = r;
        return r;
    }

    // The operation's writes, from its run alone; an operation refused or
    // abandoned alone is a finding (its rounds would test nothing).
    int Escrituras(int Op)
    {
        const TReferencia r = Referencia(Op, std::nullopt, Operaciones()[size_t(Op)].Doc);
        if (sinEscrituras(r.Caido.Resultado).startsWith(u'!'))
            FSolas << Operaciones()[size_t(Op)].Nombre + QStringLiteral(" alone → ") + r.Caido.Resultado;
        if (!qEnvironmentVariableIsEmpty("TALVEX_PUESTO_CAIDO_TRAZA"))
            std::cerr << Operaciones()[size_t(Op)].Nombre.toStdString() << ": " << r.Caido.Resultado.toStdString()
                      << "\n";
        return r.Caido.Resultado.section(u' ', 0, 0).toInt();
    }

    static QString sinEscrituras(const QString& r) { return Normaliza(r.section(u' ', 1)); }
    // One refusal for a document gone: the harness's own look ("no está")
    // and the program's, which says another workstation deleted it.
    static QString Normaliza(const QString& r)
    {
        qsizetype fin = r.size();
        for (const QString& marca : {QStringLiteral(" ¿"), QStringLiteral(" «")})
            if (const qsizetype i = r.indexOf(marca); i >= 0)
                fin = std::min(fin, i);
        const QString principal = r.left(fin);
        if (principal.startsWith(u'!') &&
            (principal.contains(QStringLiteral("borrado")) || principal.startsWith(QStringLiteral("!No existe el "))))
            return QStringLiteral("!no está") + r.mid(fin);
        return r;
    }

    // Rounds in which a line may be served beyond its units as the user
    // asked: F7 passes a document whole over what was served, a copy and F3
    // copy lines with their source, and a changed line may hold more units.
    static bool SirveDeMas(const TRonda& r)
    {
        if (r.Accion == TAccion::Pasa || r.Accion == TAccion::Copia)
            return true;
        const QString& op = Operaciones()[size_t(r.Op)].Nombre;
        for (const char* n : {"F7", "copia", "cambiado"})
            if (op.contains(QLatin1String(n), Qt::CaseInsensitive))
                return true;
        return false;
    }

    // What F8 told of its choice taken off: it depends on when the user
    // chose against the operation's writes (an editor's unsaved units seen
    // or not), which no order one after the other can give; what it made is
    // compared still.
    static QString SinQuitado(const QString& r)
    {
        static const QRegularExpression quitado(QStringLiteral(" ¿Otro puesto ha pasado ya parte de lo elegido[^?]*\\?"));
        return QString(r).remove(quitado);
    }

    QString NombreRonda(const TRonda& r) const
    {
        const TOperacion& op = Operaciones()[size_t(r.Op)];
        const QString donde = r.Fin ? QStringLiteral("once done")
                                    : QStringLiteral("%1 write %2").arg(r.Hecha ? QStringLiteral("after") : QStringLiteral("before")).arg(r.Escritura);
        const QString sobre = r.Vecino < 0 ? QString()
                                           : QStringLiteral(" of %1 %2").arg(QLatin1String(talvex_test::kDiarioPalabras[Objetivo(r).Diario - 1]),
                                                                             Objetivo(r).Numero);
        return QStringLiteral("%1 %2 %3 × %4%5").arg(op.Nombre, r.Carrera ? QStringLiteral("stopped") : QStringLiteral("killed"),
                                                    donde, QLatin1String(nombre(r.Accion)), sobre);
    }

    void Juega(const TRonda& r, QStringList& Fallos)
    {
        const QString ronda = NombreRonda(r);
        const TOperacion& op = Operaciones()[size_t(r.Op)];
        // What the action does alone; after the operation (needed unless the
        // operation, all or nothing, was killed half way); before it (racing).
        const bool medio = !r.Fin && !r.Carrera && op.Ambito;
        const TDoc objetivo = Objetivo(r);
        const TReferencia solo = Referencia(-1, r.Accion, objetivo);
        const TReferencia trasOp = medio ? TReferencia{} : Referencia(r.Op, r.Accion, objetivo);
        const TReferencia antesOp = r.Carrera ? Referencia(r.Op, r.Accion, objetivo, true) : TReferencia{};
        // Racing, the copy dialog or F8's choice was opened (its lines
        // chosen) before the operation went on, and waits for the document:
        // the copy copies the lines the user chose, the new document's
        // totals cleared when the source holds more; F8 takes off what the
        // operation passed on meanwhile and says so.
        const bool dialogo = r.Carrera && (r.Accion == TAccion::Copia || r.Accion == TAccion::F8);
        const TReferencia dialogoAntes = dialogo ? Referencia(r.Op, r.Accion, objetivo, false, true) : TReferencia{};
        Restaura();
        const QString carpeta = Trabajo();
        QString lineaVivo, lineaCaido;
        {
            talvex_test::ChildProcess s([&](const Canal& ch) { return Vivo(carpeta, r.Accion, objetivo, ch); });
            if (s.receive() != 'r') {
                Fallos << ronda + QStringLiteral(" → the other workstation did not start");
                return;
            }
            talvex_test::ChildProcess d(
                [&](const Canal& ch) { return Caido(carpeta, r.Op, r.Escritura, r.Hecha, r.Fin, ch); });
            if (talvex_test::LeeHastaParadaOFin(d, lineaCaido)) {
                Fallos << ronda + QStringLiteral(" → the operation ended before the stop: ") + lineaCaido;
                return;
            }
            bool parado = true;
            if (!r.Carrera) {
                d.kill();
                parado = false;
            }
            s.send('g');
            talvex_test::LeeHastaParadaOFin(s, lineaVivo, [&] {
                if (parado) {
                    d.send('c');
                    parado = false;
                }
            });
            if (r.Carrera) {
                if (parado)
                    d.send('c');
                talvex_test::LeeHastaParadaOFin(d, lineaCaido);
            }
            s.wait();
            d.wait();
        }
        const THecho vivo = THecho::De(lineaVivo);
        const THecho caido = THecho::De(lineaCaido);
        // The folder as the round left it.
        std::map<QString, QStringList> esperadas;
        if (!vivo.Nuevo.isEmpty())
            esperadas[vivo.Nuevo] = vivo.Lineas;
        {
            const talvex_test::TDiarios tras = talvex_test::LeeDiarios(carpeta);
            QStringList e = talvex_test::Incoherencias(tras, esperadas);
            if (!SirveDeMas(r))
                e += ServidoDeMas(tras, Base);
            for (const QString& x : e)
                Fallos << ronda + QStringLiteral(" → after the round: ") + x;
        }
        // The next start.
        const QStringList huella = Arranca(ronda, Fallos, esperadas);

        // One order, one after the other, explains the whole round: what the
        // other workstation did, what the operation made (racing, when it is
        // a new document: one it changed may be read after the other acted)
        // and every document after the next start. Killed half way, the
        // operation was never saved (its one write kept, if it has no
        // scope); killed once done, it came first.
        struct TOrden {
            const char* Nombre;
            const TReferencia* Ref;
            bool ConCaido;
            bool SinQuitado = false;
        };
        std::vector<TOrden> ordenes;
        if (r.Carrera)
            ordenes = {{"after the operation", &trasOp, true}, {"before the operation", &antesOp, true}};
        else if (r.Fin)
            ordenes = {{"after the operation", &trasOp, false}};
        else if (op.Ambito)
            ordenes = {{"alone", &solo, false}};
        else
            ordenes = {{"alone", &solo, false}, {"after the operation", &trasOp, false}};
        if (dialogo)
            ordenes.push_back({"its lines chosen before the operation, copied or passed on after it", &dialogoAntes, true,
                               r.Accion == TAccion::F8});
        const bool comparaCaido = r.Carrera && !caido.Nuevo.isEmpty();
        const auto explica = [&](const TOrden& o) {
            const auto texto = [&](const QString& x) { return o.SinQuitado ? SinQuitado(Normaliza(x)) : Normaliza(x); };
            return texto(vivo.Resultado) == texto(o.Ref->Vivo.Resultado) &&
                   (!comparaCaido || sinEscrituras(caido.Resultado) == sinEscrituras(o.Ref->Caido.Resultado)) &&
                   huella == o.Ref->Huella;
        };
        if (std::none_of(ordenes.begin(), ordenes.end(), explica)) {
            QStringList dice;
            for (const TOrden& o : ordenes) {
                QStringList d;
                if (Normaliza(vivo.Resultado) != Normaliza(o.Ref->Vivo.Resultado))
                    d << QStringLiteral("the other workstation «%1» where «%2»").arg(vivo.Resultado, o.Ref->Vivo.Resultado);
                if (comparaCaido && sinEscrituras(caido.Resultado) != sinEscrituras(o.Ref->Caido.Resultado))
                    d << QStringLiteral("the operation «%1» where «%2»")
                             .arg(sinEscrituras(caido.Resultado), sinEscrituras(o.Ref->Caido.Resultado));
                if (huella != o.Ref->Huella)
                    d << QStringLiteral("after the next start ") + primeraDiferencia(huella, o.Ref->Huella);
                dice << QLatin1String(o.Nombre) + QStringLiteral(": ") + d.join(QStringLiteral("; "));
            }
            Fallos << ronda + QStringLiteral(" → as no order leaves it; ") + dice.join(QStringLiteral(" | "));
        }
    }

    std::vector<TRonda> Rondas()
    {
        const bool todo = qgetenv("TALVEX_PUESTO_CAIDO") == "todo";
        std::vector<TRonda> r;
        int turno = 0;
        const QString soloOp = qEnvironmentVariable("TALVEX_PUESTO_CAIDO_OP");
        for (int op = 0; op < int(Operaciones().size()); ++op) {
            if (!soloOp.isEmpty() && !Operaciones()[size_t(op)].Nombre.contains(soloOp))
                continue;
            const TDatosDiario d = Operaciones()[size_t(op)].Doc.Diario;
            std::vector<TAccion> acciones;
            for (TAccion a : kAcciones)
                if (aplica(a, d))
                    acciones.push_back(a);
            const int n = Escrituras(op);
            std::vector<std::tuple<int, bool, bool>> puntos;
            // By default each write is met once, before it or (every other
            // one) once its record is written, and the last both ways.
            for (int w = 1; w <= n; ++w)
                for (bool hecha : {false, true})
                    if (todo || hecha == (w % 2 == 0) || w == n)
                        puntos.emplace_back(w, hecha, false);
            puntos.emplace_back(0, false, true);
            for (const auto& [w, hecha, fin] : puntos) {
                if (todo) {
                    for (TAccion a : acciones)
                        for (bool carrera : {false, true})
                            if (!(carrera && fin))
                                r.push_back({op, w, hecha, fin, a, carrera});
                } else {
                    r.push_back({op, w, hecha, fin, acciones[size_t(turno++) % acciones.size()], false});
                }
            }
            // F8 raced on quotes and orders (a delivery note goes whole).
            if (!todo && n > 0)
                for (TAccion a : {TAccion::Borra, TAccion::Pasa, TAccion::F8})
                    if (aplica(a, d) && (a != TAccion::F8 || d != dd_Albaranes))
                        for (int w = 1; w <= (n + 1) / 2; w = std::max(w + 1, (n + 1) / 2))
                            r.push_back({op, w, false, false, a, true});
            // The documents up and down the chain: each deleted, saved,
            // passed on (F7, F8) while the operation is stopped at its
            // middle write, and killed there with one of them in turn;
            // everything at its first and middle write with "todo".
            const std::vector<TDoc> vecinos = Operaciones()[size_t(op)].ConVecinos ? Vecinos(Operaciones()[size_t(op)].Doc)
                                                                                   : std::vector<TDoc>{};
            for (int v = 0; n > 0 && v < int(vecinos.size()); ++v) {
                std::vector<TAccion> sobre;
                for (TAccion a : {TAccion::Borra, TAccion::Abre, TAccion::Pasa, TAccion::F8})
                    if (aplica(a, vecinos[size_t(v)].Diario))
                        sobre.push_back(a);
                for (int w = todo ? 1 : (n + 1) / 2; w <= (n + 1) / 2; w = std::max(w + 1, (n + 1) / 2))
                    for (TAccion a : sobre) {
                        r.push_back({op, w, false, false, a, true, v});
                        if (todo)
                            r.push_back({op, w, false, false, a, false, v});
                    }
                // The copy, F9, F10 and the change of finish take their
                // turn among them (with "todo", every one of them raced too).
                std::vector<TAccion> turnos = sobre;
                for (TAccion a : {TAccion::Copia, TAccion::F9, TAccion::F10, TAccion::Acabado})
                    if (aplica(a, vecinos[size_t(v)].Diario)) {
                        turnos.push_back(a);
                        if (todo)
                            r.push_back({op, (n + 1) / 2, false, false, a, true, v});
                    }
                if (!todo)
                    r.push_back({op, (n + 1) / 2, false, false, turnos[size_t(turno++) % turnos.size()], false, v});
            }
        }
        return r;
    }

    talvex_test::TDiarios Base;
    QStringList FSolas;
    std::map<std::tuple<int, int, QString, bool, bool>, TReferencia> FReferencias;
};

} // namespace

// The demo folder itself holds every invariant: what the rounds find is the
// rounds' doing.
TEST_F(PuestoCaido, TheFolderTheRoundsStartFromIsWhole)
{
    EXPECT_EQ(talvex_test::Incoherencias(Base).join(u'\n'), QString());
    for (int d = 0; d < 4; ++d)
        EXPECT_FALSE(Base.D[d].Lineas.empty()) << d;
}

// The rounds run by up to three workers at once (forked, each on a folder
// of its own, the operations shared out among them); each sends its
// findings, one line each, and ends with an empty line.
TEST_F(PuestoCaido, NothingADeadOrStoppedWorkstationLeavesIsTakenByTheOther)
{
    QElapsedTimer reloj;
    reloj.start();
    const std::vector<TRonda> rondas = Rondas();
    const bool traza = !qEnvironmentVariableIsEmpty("TALVEX_PUESTO_CAIDO_TRAZA");
    const int obreros = std::clamp(QThread::idealThreadCount(), 1, 3);
    std::vector<std::unique_ptr<talvex_test::ChildProcess>> hijos;
    for (int k = 0; k < obreros; ++k)
        hijos.push_back(std::make_unique<talvex_test::ChildProcess>([&, k](const Canal& ch) {
            // A folder of its own; the test's stays the test's to remove
            // (the child ends with _exit, so it removes its own here).
            (void)FTrabajo.release();
            FTrabajo = std::make_unique<QTemporaryDir>(enMemoria());
            datos = std::make_unique<TData>(Trabajo());
            Data = datos.get();
            for (const TRonda& r : rondas) {
                if (r.Op % obreros != k)
                    continue;
                QStringList fallos;
                Juega(r, fallos);
                if (traza)
                    std::cerr << reloj.elapsed() << " ms " << NombreRonda(r).toStdString() << ": " << fallos.size()
                              << "\n";
                for (QString f : fallos)
                    talvex_test::EnviaFin(ch, f.replace(u'\n', QStringLiteral(" / ")));
            }
            datos.reset();
            FTrabajo.reset();
            talvex_test::EnviaFin(ch, QString());
            return 0;
        }));
    QStringList fallos = FSolas;
    for (auto& h : hijos) {
        for (QString linea; talvex_test::LeeHastaParadaOFin(*h, linea) && !linea.isEmpty();) {
            if (linea == QLatin1String("!")) {
                fallos << QStringLiteral("a worker ended before its rounds did");
                break;
            }
            fallos << linea;
        }
        EXPECT_EQ(h->wait(), 0);
    }
    std::cout << rondas.size() << " rounds by " << obreros << " workers in " << reloj.elapsed() << " ms\n";
    EXPECT_TRUE(fallos.isEmpty()) << fallos.size() << " findings:\n" << fallos.join(u'\n').toStdString();
}
