// Two workstations on one folder, as processes: one killed in the middle of
// a copy while the other, already open, copies the same document and passes
// its copy on (or deletes the original); a document deleted on one while the
// other passes it on; F7 on the same document on both. After each round, and
// again once the folder is opened afresh (the next start), every line
// belongs to a stored header, no key is stored twice (also a record whose
// keys the index lacks), and each quote and order line counts as served
// what the later documents take from it; the survivor's documents hold the
// lines they were given, and whichever of two workstations comes second
// waits for the first and is asked or refused as it would be alone.
#include "JournalTestSupport.h"
#include "TestDosPuestos.h"
#include "TestInvariantesDiarios.h"
#include "TestPrint.h"
#include "controls/runtime/FormRuntime.h"
#include "documents/Datos_DiarioSeleccion.h"
#include "documents/DiarioPresupuestos_Servido.h"
#include "documents/Documento_Copiar.h"
#include "documents/FacturarProceso.h"
#include "documents/Global_Configuracion.h"
#include "foundation/general/UiHooks.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "journal/browser/DiarioPresupuestos.h"
#include "journal/browser/DiarioPresupuestos_Reglas.h"
#include "journal/dialogs/DiarioPresupuestos_Facturar.h"
#include "journal/editor/DiarioPresupuestos_Edit_Cabecera.h"
#include "platform/base/Guard.h"
#include "platform/db/TableUndo.h"

#include <QElapsedTimer>
#include <QLabel>

#include <cmath>
#include <map>
#include <optional>
#include <set>

#include <unistd.h>

using namespace talvex;
using namespace talvex::Datos;
using journaltest::AlbaranPendienteCalculado;
using journaltest::Carpeta;

namespace {

using Canal = talvex_test::ChildProcess::Channel;
using talvex_test::ChildProcess;

const QString kNum = QStringLiteral("NUM");

QString texto(db::TDataSet* t, const char* c)
{
    return GeneralTable::TablaCampo_GetAsString(t, QLatin1String(c) + u'?', QString()).trimmed();
}
int entero(db::TDataSet* t, const char* c)
{
    return GeneralTable::TablaCampo_GetAsInteger(t, QLatin1String(c) + u'?', 0);
}
double cantidad(db::TDataSet* t, const char* c)
{
    return GeneralTable::TablaCampo_GetAsFloat(t, QLatin1String(c) + u'?', 0);
}

QString palabra(TDatosDiario d)
{
    static const char* const k[] = {"Presupuestos", "Pedidos", "Albaranes", "Facturas"};
    return QLatin1String(k[d - 1]);
}

// Every visible record of a twin in the data file's order, so that a record
// whose keys never reached the index is seen too.
template <class F>
void cadaRegistro(db::TApolloTable* t, F Cada)
{
    GeneralTable::TTableSaved guardada(t, GeneralTable::tso_RestoreIndexAndFilter | GeneralTable::tso_RestorePosition);
    t->Refresh();
    t->SetIndexName(QString());
    for (t->First(); !t->Eof(); t->Next())
        Cada();
}

// What must hold whatever was done to the journals, as the program on this
// process sees the folder: each finding one text.
QStringList Incoherencias()
{
    QStringList r;
    // Quantity taken from each source line by the lines naming it.
    std::map<QString, double> tomado;
    for (TDatosDiario d : {dd_Presupuestos, dd_Pedidos, dd_Albaranes, dd_Facturas}) {
        std::map<QString, int> cabeceras, lineas;
        cadaRegistro(Global::Diario_TablaCabeceraAux(d), [&] {
            db::TApolloTable* t = Global::Diario_TablaCabeceraAux(d);
            ++cabeceras[Global::Diario_ClaveCabecera(texto(t, "NUMERO"), entero(t, "VERSION"), d)];
        });
        cadaRegistro(Global::Diario_TablaLineasAux(d), [&] {
            db::TApolloTable* t = Global::Diario_TablaLineasAux(d);
            const QString cab = Global::Diario_ClaveCabecera(texto(t, "NUMERO"), entero(t, "VERSION"), d);
            const QString clave = Global::Diario_ClaveLinea(texto(t, "NUMERO"), entero(t, "VERSION"), entero(t, "LINEA"), d);
            if (!cabeceras.count(cab))
                r << palabra(d) + QStringLiteral(": línea sin cabecera ") + clave.simplified();
            ++lineas[clave];
            const QString de = texto(t, "VIENEDENUM");
            if ((d == dd_Pedidos || d == dd_Albaranes) && !de.isEmpty())
                tomado[Global::Diario_ClaveLinea(de, d == dd_Pedidos ? entero(t, "VIENEDEVER") : 0,
                                                 entero(t, "VIENEDELIN"), TDatosDiario(int(d) - 1))] +=
                    cantidad(t, "CANTIDAD");
        });
        for (const auto* m : {&cabeceras, &lineas})
            for (const auto& [clave, veces] : *m)
                if (veces > 1)
                    r << palabra(d) + QStringLiteral(": clave guardada %1 veces ").arg(veces) + clave.simplified();
    }
    for (TDatosDiario d : {dd_Presupuestos, dd_Pedidos})
        cadaRegistro(Global::Diario_TablaLineasAux(d), [&] {
            db::TApolloTable* t = Global::Diario_TablaLineasAux(d);
            const QString clave = Global::Diario_ClaveLinea(texto(t, "NUMERO"), entero(t, "VERSION"), entero(t, "LINEA"), d);
            const double servido = cantidad(t, "CANTIDADSE");
            const double lleva = tomado.count(clave) ? tomado[clave] : 0;
            if (std::fabs(servido - lleva) > 0.001)
                r << palabra(d) + QStringLiteral(": %1 servido %2, lo que llevan %3").arg(clave.simplified()).arg(servido).arg(lleva);
        });
    return r;
}

// A column of each line of a document (its LINEA unless Campo says), in
// key order.
QStringList Lineas(TDatosDiario d, const QString& numero, int version, const char* Campo = "LINEA")
{
    QStringList r;
    db::TApolloTable* l = Global::Diario_TablaLineasAux(d);
    l->Refresh();
    const QString clave = Global::Diario_ClaveCabecera(numero, version, d);
    if (GeneralApollo::Apollo_Busca(l, kNum, clave))
        for (; !GeneralApollo::Apollo_ClaveEofODistinta(l, clave); l->Next())
            r << QString::number(l->FieldByName(QLatin1String(Campo))->AsFloat(), 'g', 15);
    return r;
}

int Documentos(TDatosDiario d)
{
    int n = 0;
    cadaRegistro(Global::Diario_TablaCabeceraAux(d), [&] { ++n; });
    return n;
}

// The folder of one round: a copy of the demo folder.
class Ronda {
public:
    explicit Ronda(const QString& Desde)
    {
        for (const QString& f : QDir(Desde).entryList(QDir::Files))
            QFile::copy(QDir(Desde).filePath(f), QDir(FDir.path()).filePath(f));
    }
    QString Carpeta() const { return FDir.path(); }

    // The folder opened afresh, as the next start opens it (every table
    // writable: what a dead workstation left is undone then).
    QStringList IncoherenciasTrasArrancar() const
    {
        TData* anterior = Data;
        QStringList r;
        {
            TData d(FDir.path());
            Data = &d;
            d.AbreTodas();
            r = Incoherencias();
            d.CierraTodas();
        }
        Data = anterior;
        return r;
    }

private:
    QTemporaryDir FDir;
};

// A workstation in a child: the program on the folder, its reporter kept.
class Programa {
public:
    explicit Programa(const QString& carpeta) : FDatos(carpeta)
    {
        Data = &FDatos;
        FDatos.AbreTodas();
        UiHooks::SetProgressFactory(nullptr);
        Guard::setReporter(Mensajes);
    }
    bool Ve(TDatosDiario d, const QString& numero, int version)
    {
        return GeneralApollo::Apollo_Busca(Global::Diario_TablaCabecera(d), kNum,
                                           Global::Diario_ClaveCabecera(numero, version, d));
    }
    std::shared_ptr<RecordingReporter> Mensajes = std::make_shared<RecordingReporter>();

private:
    TData FDatos;
};

// The retry box of a workstation that waits: each question told to the
// test ('b'), which says when to try again ('c'); its texts kept.
class Espera : public UiHooks::RetryAsker {
public:
    explicit Espera(const Canal& ch) : FCanal(ch) {}
    void Retry(const QString&, const QString& m, int) override { anota(m); }
    bool RetryCancel(const QString&, const QString& m, int) override
    {
        anota(m);
        return true;
    }
    QStringList Textos;

private:
    void anota(const QString& m)
    {
        if (!Textos.contains(m))
            Textos << m;
        FCanal.send('b');
        FCanal.receive();
    }
    Canal FCanal;
};

// The message boxes answered "Sí", their texts kept; with Para, the first
// one waits for the test's word ('q', then 'c').
class Respuestas : public ModalRunner {
public:
    Respuestas(const Canal& ch, bool Para) : FCanal(ch), FPara(Para) {}
    int Run(TForm& f) override
    {
        const auto* l = f.findChild<QLabel*>(QStringLiteral("Label_Message"));
        Textos << (l ? l->text() : f.objectName());
        f.SetModalResult(mrOk);
        if (FPara && Textos.size() == 1) {
            FCanal.send('q');
            FCanal.receive();
        }
        return mrOk;
    }
    QStringList Textos;

private:
    Canal FCanal;
    bool FPara;
};

// X told to start, then Y once X stopped (at its first write, a question
// or a retry box) or ended; X goes on first, Y once X ended or waits for Y.
// The lines both ended with ("!" when one ended without one).
std::pair<QString, QString> PrimeroX(ChildProcess& x, ChildProcess& y)
{
    struct Estado {
        bool Parado = false, Esperando = false, Hecho = false;
        QString Linea;
    } e[2];
    ChildProcess* h[] = {&x, &y};
    const auto lee = [&](int i) {
        if (e[i].Hecho || e[i].Parado || !h[i]->readable(20))
            return;
        const char c = h[i]->receive();
        if (c == 'w' || c == 'q' || c == 'b') {
            e[i].Parado = true;
            e[i].Esperando = c == 'b';
        } else if (c == '=') {
            QByteArray linea;
            for (char ch = h[i]->receive(); ch != '\n' && ch != '\0'; ch = h[i]->receive())
                linea += ch;
            e[i].Linea = QString::fromUtf8(linea);
            e[i].Hecho = true;
        } else {
            e[i].Linea = QStringLiteral("!");
            e[i].Hecho = true;
        }
    };
    const auto sigue = [&](int i) {
        e[i].Parado = e[i].Esperando = false;
        h[i]->send('c');
    };
    QElapsedTimer reloj;
    reloj.start();
    const auto aTiempo = [&] { return reloj.elapsed() < 60000; };
    x.send('g');
    while (!e[0].Parado && !e[0].Hecho && aTiempo())
        lee(0);
    y.send('g');
    while (!e[1].Parado && !e[1].Hecho && aTiempo())
        lee(1);
    while (!(e[0].Hecho && e[1].Hecho) && aTiempo()) {
        if (e[0].Parado)
            sigue(0);
        lee(0);
        // Y goes on once X ended, or waits for Y.
        if (e[1].Parado && (e[0].Hecho || (e[0].Parado && e[0].Esperando)))
            sigue(1);
        lee(1);
    }
    return {e[0].Hecho ? e[0].Linea : QStringLiteral("!sin acabar"), e[1].Hecho ? e[1].Linea : QStringLiteral("!sin acabar")};
}

// A child let go to its end: the line it ended with.
QString Fin(ChildProcess& h)
{
    for (;;) {
        const char c = h.receive();
        if (c == 'w' || c == 'q' || c == 'b') {
            h.send('c');
        } else if (c == '=') {
            return talvex_test::RecibeFin(h);
        } else if (c != 'b') {
            return QStringLiteral("!");
        }
    }
}

// The line a child ends with: fields joined by tabs.
QString Campos(const QStringList& c)
{
    QString r = c.join(u'\t');
    r.replace(u'\n', u' ');
    return r;
}

class DosPuestosCadena : public ::testing::Test {
protected:
    Carpeta c;

    void SetUp() override
    {
        Global::LeerConfiguracion(*c.data);
        GeneralTable::Turno_SetEsperaCallada(200);
        AlbaranPendienteCalculado();
        c.data->CierraTodas();
    }
    void TearDown() override
    {
        c.data->AbreTodas();
        Global::Configuracion_Programa = {};
    }
};

// ---- A copy killed halfway --------------------------------------------------------

enum class TSuperviviente { CopiaYPasa, BorraElOriginal };

struct TCopiaMuerta {
    const char* Que;
    TDatosDiario Diario;
    QString Numero;
    TSuperviviente Luego;
};

// The workstation killed: copies the document and, at write n of the copy
// (before anything of it reaches the file, or once its record is written
// and before its keys), says 'k' and stops until it is killed; '=' when the
// copy has no write n.
int CopiaQueMuere(const QString& carpeta, const TCopiaMuerta& caso, int n, bool escrito, const Canal& ch)
{
    Programa p(carpeta);
    if (ch.receive() != 'g' || !p.Ve(caso.Diario, caso.Numero, 0))
        return 5;
    const TDiarioPresupuestos_Copiar_Parametros propuesta = DiarioPresupuestos::Copiar_Propuesta(caso.Diario);
    const db::TWriteFailure vigia(0, [&](int w, bool hecha) {
        if (w == n && hecha == escrito) {
            ch.send('k');
            for (;;)
                ::pause();
        }
    });
    DiarioPresupuestos::Copiar(caso.Diario, propuesta);
    talvex_test::EnviaFin(ch, QStringLiteral("acabada"));
    return 0;
}

// The workstation that lives on, open before the other one died: once told,
// copies the document and passes its copy on (the lines of its copy, those
// of the document passed on), or deletes the document; then what it finds
// incoherent and what it was told.
int Superviviente(const QString& carpeta, const TCopiaMuerta& caso, const Canal& ch)
{
    Programa p(carpeta);
    FormRuntime::SetModalRunner(std::make_shared<Respuestas>(ch, false));
    ch.send('r');
    if (ch.receive() != 'g' || !p.Ve(caso.Diario, caso.Numero, 0))
        return 5;
    QStringList r;
    try {
        if (caso.Luego == TSuperviviente::CopiaYPasa) {
            const TDiarioPresupuestos_Copiar_Hecha h =
                DiarioPresupuestos::Copiar(caso.Diario, DiarioPresupuestos::Copiar_Propuesta(caso.Diario));
            r << Lineas(caso.Diario, h.ANumero, h.AVersion).join(u',');
            TDatos_DiarioSeleccion s(caso.Diario);
            s.CabeceraAdd(h.ANumero, h.AVersion, true);
            const QString nuevo = FacturarProceso_EjecutarSiguiente(true, s);
            r << Lineas(TDatosDiario(int(caso.Diario) + 1), nuevo, 0).join(u',');
        } else {
            r << (DiarioPresupuestos::Borrar(caso.Diario) ? QStringLiteral("borrado") : QStringLiteral("no")) << QString();
        }
    } catch (const Exception& e) {
        r << QStringLiteral("!") + e.message() << QString();
    }
    r << Incoherencias().join(u'|') << p.Mensajes->messages.join(u'|');
    talvex_test::EnviaFin(ch, Campos(r));
    return 0;
}

TEST_F(DosPuestosCadena, ACopyKilledAtAnyWriteLeavesNothingTheOtherWorkstationTakes)
{
    std::vector<TCopiaMuerta> casos = {
        {"copia de un presupuesto", dd_Presupuestos, Demo::kPresupuestoServido, TSuperviviente::CopiaYPasa},
        {"copia de un pedido", dd_Pedidos, Demo::kPedidoServido, TSuperviviente::CopiaYPasa},
        {"copia de un pedido, el original borrado", dd_Pedidos, Demo::kPedidoServido, TSuperviviente::BorraElOriginal},
    };
    // The delivery note's copy (its served counts on an order's lines, as
    // the order's on a quote's) on demand: TALVEX_DOS_PUESTOS=todo.
    if (qEnvironmentVariable("TALVEX_DOS_PUESTOS") == QLatin1String("todo"))
        casos.push_back({"copia de un albarán", dd_Albaranes, Demo::kAlbaranFacturado, TSuperviviente::CopiaYPasa});
    for (const TCopiaMuerta& caso : casos) {
        SCOPED_TRACE(caso.Que);
        int rondas = 0;
        bool acabada = false;
        for (int n = 1; !acabada; ++n)
            for (bool escrito : {false, true}) {
                SCOPED_TRACE(QStringLiteral("muere en la escritura %1 %2")
                                 .arg(n)
                                 .arg(escrito ? "escrita" : "sin escribir")
                                 .toStdString());
                const Ronda ronda(c.dir.path());
                const QString carpeta = ronda.Carpeta();
                ChildProcess vivo([&](const Canal& ch) { return Superviviente(carpeta, caso, ch); });
                ASSERT_EQ(vivo.receive(), 'r');
                {
                    ChildProcess muerto([&](const Canal& ch) { return CopiaQueMuere(carpeta, caso, n, escrito, ch); });
                    muerto.send('g');
                    if (muerto.receive() != 'k') {
                        acabada = true;
                        break;
                    }
                    muerto.kill();
                }
                ++rondas;
                vivo.send('g');
                const QString linea = Fin(vivo);
                const QStringList r = linea.split(u'\t');
                ASSERT_EQ(r.size(), 4) << linea.toStdString();
                if (caso.Luego == TSuperviviente::CopiaYPasa) {
                    // The copy and what it was passed on to hold the source's lines, no others.
                    EXPECT_EQ(s(r[0]), "1,2");
                    EXPECT_EQ(s(r[1]), "1,2");
                } else {
                    EXPECT_EQ(s(r[0]), "borrado");
                }
                EXPECT_EQ(s(r[2]), "") << "antes de arrancar de nuevo";
                EXPECT_EQ(s(r[3]), "");
                EXPECT_EQ(s(ronda.IncoherenciasTrasArrancar().join(u'|')), "") << "tras arrancar de nuevo";
                EXPECT_EQ(vivo.wait(), 0);
            }
        EXPECT_GE(rondas, 6);
    }
}

// ---- Two workstations on one document at once --------------------------------------

enum class TAccion { Borra, Convierte, F7 };

struct TDocumento {
    const char* Que;
    TDatosDiario Diario;
    QString Numero;
    int Version;
};

TDatosDiario siguiente(TDatosDiario d)
{
    return TDatosDiario(int(d) + 1);
}

// A workstation: once told, the browser's delete of the document, its
// conversion (F7's, whole, the next number) or F7 itself, stopped at its
// first write (and, with Para, at its first question) until the test says
// so; its retry boxes wait for the test's word. Ends with what it did (the
// new document, "borrado", "pasado", "no" or "!" and the refusal), the
// questions it was asked, the retry boxes it showed, what it finds
// incoherent and what it was told.
int Puesto(const QString& carpeta, TAccion accion, const TDocumento& doc, bool Para, const Canal& ch)
{
    Programa p(carpeta);
    auto espera = std::make_shared<Espera>(ch);
    UiHooks::SetRetryAsker(espera);
    auto respuestas = std::make_shared<Respuestas>(ch, Para);
    FormRuntime::SetModalRunner(respuestas);
    if (ch.receive() != 'g' || !p.Ve(doc.Diario, doc.Numero, doc.Version))
        return 5;
    QString r;
    {
        const talvex_test::ParadaPrimeraEscritura parada(ch);
        try {
            switch (accion) {
            case TAccion::Borra:
                r = DiarioPresupuestos::Borrar(doc.Diario) ? QStringLiteral("borrado") : QStringLiteral("no");
                break;
            case TAccion::Convierte: {
                TDatos_DiarioSeleccion s(doc.Diario);
                s.CabeceraAdd(doc.Numero, doc.Version, true);
                r = FacturarProceso_EjecutarSiguiente(true, s);
                break;
            }
            case TAccion::F7:
                r = DiarioPresupuestos_Facturar::PasarActual(doc.Diario)
                        ? texto(Global::Diario_TablaCabecera(siguiente(doc.Diario)), "NUMERO")
                        : QStringLiteral("no");
                break;
            }
        } catch (const Exception& e) {
            r = QStringLiteral("!") + e.message();
        }
    }
    talvex_test::EnviaFin(ch, Campos({r, respuestas->Textos.join(u'|'), espera->Textos.join(u'|'),
                                      Incoherencias().join(u'|'), p.Mensajes->messages.join(u'|')}));
    return 0;
}

// The documents of journal d and the lines of document n of it, with the
// folder opened afresh.
struct TTrasArrancar {
    QStringList Incoherencias;
    int Documentos = 0;
    QStringList Lineas;
    QStringList Unidades; // each line's CANTIDAD
};
TTrasArrancar TrasArrancar(const Ronda& ronda, TDatosDiario d, const QString& n)
{
    TData* anterior = Data;
    TTrasArrancar r;
    {
        TData datos(ronda.Carpeta());
        Data = &datos;
        datos.AbreTodas();
        r.Incoherencias = Incoherencias();
        r.Documentos = Documentos(d);
        r.Lineas = Lineas(d, n, 0);
        r.Unidades = Lineas(d, n, 0, "CANTIDAD");
        datos.CierraTodas();
    }
    Data = anterior;
    return r;
}

QString bloqueado(const TDocumento& doc)
{
    return QStringLiteral("Registro bloqueado en \"%1\" (\"%2\")")
        .arg(palabra(doc.Diario), Global::Diario_NumeroYVersion(doc.Numero, doc.Version));
}

// A document deleted on one workstation while the other passes it on: the
// conversion holds the document for its whole length, as the delete holds
// it. Whichever comes second waits for the first (its retry box): the
// delete then asks about the document as passed on, the conversion is
// refused naming the document deleted; never a document made from one
// that no longer exists. Before, the conversion held nothing: deleted
// meanwhile, its source gave a document without lines (an invoice holding
// a number and nothing else), and a delete after it asked nothing about
// what had been passed on.
TEST_F(DosPuestosCadena, ADocumentDeletedWhileAnotherWorkstationPassesItOn)
{
    const std::vector<TDocumento> documentos = {
        {"albarán a factura", dd_Albaranes, Demo::kAlbaranPendiente, 0},
        {"pedido a albarán", dd_Pedidos, Demo::kPedidoPendiente, 0},
        {"presupuesto a pedido", dd_Presupuestos, Demo::kPresupuestoPendiente, 0},
    };
    for (const TDocumento& doc : documentos)
        for (bool pasaPrimero : {true, false}) {
            SCOPED_TRACE(std::string(doc.Que) + (pasaPrimero ? ", pasado primero" : ", borrado primero"));
            const Ronda ronda(c.dir.path());
            const QString carpeta = ronda.Carpeta();
            const TTrasArrancar antes = TrasArrancar(ronda, siguiente(doc.Diario), QString());
            const int lineas = [&] {
                TData* anterior = Data;
                TData datos(carpeta);
                Data = &datos;
                datos.AbreTodas();
                const int n = int(Lineas(doc.Diario, doc.Numero, doc.Version).size());
                datos.CierraTodas();
                Data = anterior;
                return n;
            }();
            ASSERT_GT(lineas, 0);
            ChildProcess pasa([&](const Canal& ch) { return Puesto(carpeta, TAccion::Convierte, doc, false, ch); });
            ChildProcess borra([&](const Canal& ch) { return Puesto(carpeta, TAccion::Borra, doc, false, ch); });
            const auto [x, y] = pasaPrimero ? PrimeroX(pasa, borra) : PrimeroX(borra, pasa);
            const QStringList p = (pasaPrimero ? x : y).split(u'\t');
            const QStringList b = (pasaPrimero ? y : x).split(u'\t');
            ASSERT_EQ(p.size(), 5) << s(p.join(u'|'));
            ASSERT_EQ(b.size(), 5) << s(b.join(u'|'));
            EXPECT_EQ(s(b[0]), "borrado");
            const TTrasArrancar despues = TrasArrancar(ronda, siguiente(doc.Diario), p[0]);
            if (pasaPrimero) {
                // Passed on whole; the delete waited, then asked about it.
                EXPECT_FALSE(p[0].startsWith(u'!')) << s(p[0]);
                EXPECT_EQ(despues.Lineas.size(), lineas);
                EXPECT_EQ(despues.Documentos, antes.Documentos + 1);
                EXPECT_EQ(s(b[1]), s(Campos({DiarioPresupuestos_Reglas::PreguntasBorrar(doc.Diario, dedServido).join(u'|')})));
                EXPECT_EQ(s(b[2]), s(bloqueado(doc)));
            } else {
                // The conversion waited, then was refused naming the document.
                EXPECT_EQ(s(p[0]), s(QStringLiteral("!Otro puesto ha borrado el registro de \"%1\" (\"%2\")")
                                         .arg(palabra(doc.Diario), Global::Diario_NumeroYVersion(doc.Numero, doc.Version))));
                EXPECT_EQ(despues.Documentos, antes.Documentos);
                EXPECT_EQ(s(b[1]), s(Campos({DiarioPresupuestos_Reglas::PreguntasBorrar(doc.Diario, dedPendiente).join(u'|')})));
                EXPECT_EQ(s(p[2]), s(bloqueado(doc)));
            }
            for (const QStringList* r : {&p, &b}) {
                EXPECT_EQ(s((*r)[3]), "");
                EXPECT_EQ(s((*r)[4]), "");
            }
            EXPECT_EQ(s(despues.Incoherencias.join(u'|')), "");
            EXPECT_EQ(pasa.wait(), 0);
            EXPECT_EQ(borra.wait(), 0);
        }
}

// F7 on one quote, or one order, on two workstations at once: the second
// waits while the first one's user answers and its document is written,
// then is asked about the lines now passed on, as a single workstation is
// the second time. Before, both read the served quantities with nothing
// held, before either had written: neither was asked.
TEST_F(DosPuestosCadena, F7OnOneDocumentOnTwoWorkstationsAsksTheSecondAboutWhatTheFirstPassedOn)
{
    const std::vector<TDocumento> documentos = {
        {"presupuesto", dd_Presupuestos, Demo::kPresupuestoNoPendiente, 0},
        {"pedido", dd_Pedidos, Demo::kPedidoPendiente, 0},
    };
    for (const TDocumento& doc : documentos) {
        SCOPED_TRACE(doc.Que);
        const DiarioPresupuestos_Facturar::TTextos* t = DiarioPresupuestos_Facturar::Textos(doc.Diario);
        const Ronda ronda(c.dir.path());
        const QString carpeta = ronda.Carpeta();
        const TTrasArrancar antes = TrasArrancar(ronda, siguiente(doc.Diario), QString());
        // A stops at its first question, B answers at once.
        ChildProcess a([&](const Canal& ch) { return Puesto(carpeta, TAccion::F7, doc, true, ch); });
        ChildProcess b([&](const Canal& ch) { return Puesto(carpeta, TAccion::F7, doc, false, ch); });
        const auto [x, y] = PrimeroX(a, b);
        const QStringList ra = x.split(u'\t'), rb = y.split(u'\t');
        ASSERT_EQ(ra.size(), 5) << s(x);
        ASSERT_EQ(rb.size(), 5) << s(y);
        EXPECT_FALSE(ra[0].startsWith(u'!')) << s(ra[0]);
        EXPECT_FALSE(rb[0].startsWith(u'!')) << s(rb[0]);
        EXPECT_NE(ra[0], rb[0]);
        EXPECT_EQ(s(ra[1]), t->Pregunta);
        EXPECT_EQ(s(rb[1]), std::string(t->Pregunta) + "|" + t->PreguntaServido);
        EXPECT_EQ(s(rb[2]), s(bloqueado(doc)));
        for (const QStringList* r : {&ra, &rb}) {
            EXPECT_EQ(s((*r)[3]), "");
            EXPECT_EQ(s((*r)[4]), "");
        }
        const TTrasArrancar despues = TrasArrancar(ronda, siguiente(doc.Diario), QString());
        EXPECT_EQ(despues.Documentos, antes.Documentos + 2);
        EXPECT_EQ(s(despues.Incoherencias.join(u'|')), "");
        EXPECT_EQ(a.wait(), 0);
        EXPECT_EQ(b.wait(), 0);
    }
}

// ---- A document's neighbours up and down the chain ---------------------------------

enum class TVecina { F7, Borra, GuardaSinUltimaLinea };

// A workstation: once told, F7 of the document (stopped at its first
// question until the test says so, with Para), its delete, or the editor on
// it with its last line deleted and "Guardar"; its retry boxes wait for the
// test's word. Ends with what it did, the questions, the retry boxes and
// what it was told.
int PuestoVecino(const QString& carpeta, TVecina que, const TDocumento& doc, bool Para, const Canal& ch)
{
    Programa p(carpeta);
    auto espera = std::make_shared<Espera>(ch);
    UiHooks::SetRetryAsker(espera);
    auto respuestas = std::make_shared<Respuestas>(ch, Para);
    FormRuntime::SetModalRunner(respuestas);
    if (ch.receive() != 'g' || !p.Ve(doc.Diario, doc.Numero, doc.Version))
        return 5;
    QString r;
    try {
        switch (que) {
        case TVecina::F7:
            r = DiarioPresupuestos_Facturar::PasarActual(doc.Diario) ? QStringLiteral("pasado") : QStringLiteral("no");
            break;
        case TVecina::Borra:
            r = DiarioPresupuestos::Borrar(doc.Diario) ? QStringLiteral("borrado") : QStringLiteral("no");
            break;
        case TVecina::GuardaSinUltimaLinea: {
            // The editor as the form opens it: the header taken, the chain's
            // snapshot; the line deleted, "Guardar".
            GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(doc.Diario);
            TDiarioPresupuestos_Edit_Cabecera e(doc.Diario, General::rem_Edit);
            Global::Diario_EditReintentando(cab);
            TDiarioPresupuestos_EtosPrevio previos;
            DiarioPresupuestos::Previos_Guardar(doc.Diario, previos);
            e.Carga();
            e.Engancha();
            try {
                const QStringList lineas = Lineas(doc.Diario, doc.Numero, doc.Version);
                GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(doc.Diario);
                if (lineas.isEmpty() ||
                    !GeneralApollo::Apollo_Busca(
                        lin, kNum, Global::Diario_ClaveLinea(doc.Numero, doc.Version, lineas.last().toInt(), doc.Diario)))
                    throw EMessageAbort(QStringLiteral("sin líneas"));
                Global::Diario_BorraReintentando(lin);
                e.MarcaSinCalcular();
                e.Guarda(&previos);
            } catch (...) {
                if (cab->State() != db::dsBrowse)
                    cab->Cancel();
                throw;
            }
            r = QStringLiteral("guardado");
            break;
        }
        }
    } catch (const Exception& e) {
        r = QStringLiteral("!") + e.message();
    }
    talvex_test::EnviaFin(ch, Campos({r, respuestas->Textos.join(u'|'), espera->Textos.join(u'|'),
                                      p.Mensajes->messages.join(u'|')}));
    return 0;
}

// Reads a child until it stops at a question ('q') or a retry box ('b')
// and answers that, or until it ends ('=' and its line, or '!').
char HastaParada(ChildProcess& h, QString& Linea)
{
    for (;;) {
        const char c = h.receive();
        if (c == 'q' || c == 'b')
            return c;
        if (c == '=') {
            Linea = talvex_test::RecibeFin(h);
            return '=';
        }
        if (c != 'w') {
            Linea = QStringLiteral("!");
            return '!';
        }
    }
}

struct TVecinos {
    const char* Que;
    TDocumento Fuente;     // passed on (F7) while its user answers
    TVecina Accion;        // what the other workstation does meanwhile
    TDocumento Vecino;     // to the document made from it
    const char* Hecho;     // what that one ends with
    TVecina AccionFuente = TVecina::F7;
    const char* HechoFuente = "pasado";
};

// A source's state is worked out from its lines once its header is held.
// Workstation A passes a document on (F7) and holds it while its user
// answers; B deletes or changes a document made from it, takes back from
// the source's lines what that one took and waits for the source's header.
// A then passes the source on and marks it as its lines are; B, let go,
// must mark it as the lines are then. Before, B wrote the state it had
// worked out before its wait: the quote or order left pending with every
// line served, the delivery note pending while the new invoice names it.
// A source A deleted meanwhile is left alone: B's delete goes on.
TEST_F(DosPuestosCadena, ASourcesStateIsWorkedOutFromItsLinesOnceItsHeaderIsHeld)
{
    const TDocumento p1{"presupuesto 1", dd_Presupuestos, Demo::kPresupuestoServido, 0};
    const TDocumento a1{"pedido 1", dd_Pedidos, Demo::kPedidoServido, 0};
    const TDocumento d1{"albarán 1", dd_Albaranes, Demo::kAlbaranFacturado, 0};
    const TDocumento f1{"factura 1", dd_Facturas, Demo::kFacturaPagada, 0};
    const std::vector<TVecinos> casos = {
        {"F7 de un presupuesto, su pedido borrado", p1, TVecina::Borra, a1, "borrado"},
        {"F7 de un pedido, su albarán borrado", a1, TVecina::Borra, d1, "borrado"},
        {"F7 de un presupuesto, su pedido guardado sin una línea", p1, TVecina::GuardaSinUltimaLinea, a1, "guardado"},
        {"F7 de un albarán, su factura borrada", d1, TVecina::Borra, f1, "borrado"},
        // The source deleted meanwhile: nothing of it to mark, the delete
        // of the order goes on.
        {"presupuesto borrado, su pedido borrado", {"presupuesto 2", dd_Presupuestos, Demo::kPresupuestoPendiente, 0},
         TVecina::Borra, {"pedido 2", dd_Pedidos, Demo::kPedidoPendiente, 0}, "borrado", TVecina::Borra, "borrado"},
    };
    for (const TVecinos& caso : casos) {
        SCOPED_TRACE(caso.Que);
        const Ronda ronda(c.dir.path());
        const QString carpeta = ronda.Carpeta();
        ChildProcess a([&](const Canal& ch) { return PuestoVecino(carpeta, caso.AccionFuente, caso.Fuente, true, ch); });
        ChildProcess b([&](const Canal& ch) { return PuestoVecino(carpeta, caso.Accion, caso.Vecino, false, ch); });
        QString x, y;
        a.send('g');
        ASSERT_EQ(HastaParada(a, x), 'q') << s(x);
        b.send('g');
        ASSERT_EQ(HastaParada(b, y), 'b') << s(y);
        a.send('c');
        x = Fin(a);
        EXPECT_EQ(a.wait(), 0);
        b.send('c');
        y = Fin(b);
        EXPECT_EQ(b.wait(), 0);
        const QStringList ra = x.split(u'\t'), rb = y.split(u'\t');
        ASSERT_EQ(ra.size(), 4) << s(x);
        ASSERT_EQ(rb.size(), 4) << s(y);
        EXPECT_EQ(s(ra[0]), caso.HechoFuente);
        EXPECT_EQ(s(rb[0]), caso.Hecho);
        EXPECT_EQ(s(rb[2]), s(bloqueado(caso.Fuente)));
        EXPECT_EQ(s(ra[3]), "");
        EXPECT_EQ(s(rb[3]), "");
        EXPECT_EQ(s(talvex_test::Incoherencias(talvex_test::LeeDiarios(carpeta)).join(u'\n')), "");
        EXPECT_EQ(s(ronda.IncoherenciasTrasArrancar().join(u'|')), "") << "tras arrancar de nuevo";
        EXPECT_EQ(s(talvex_test::Incoherencias(talvex_test::LeeDiarios(carpeta)).join(u'\n')), "")
            << "tras arrancar de nuevo";
    }
}

// ---- Two F8 on one choice ------------------------------------------------------

struct TEleccion {
    TDocumento Doc;
    int Linea;           // 0: the document's pending lines, or a delivery note whole
    double Cantidad;     // typed for Linea
};

// A workstation with F8's dialog open: its choice made once told ('g'),
// then it says so ('q') and waits for its OK ('c'): the conversion to the
// number given, what it was told of the choice asked (and answered "Sí").
// Ends with the new document or the refusal and what it was told.
int PuestoF8(const QString& carpeta, const TEleccion& e, const QString& numero, const Canal& ch)
{
    Programa p(carpeta);
    auto espera = std::make_shared<Espera>(ch);
    UiHooks::SetRetryAsker(espera);
    if (ch.receive() != 'g')
        return 5;
    TDatos_DiarioSeleccion s(e.Doc.Diario);
    s.CabeceraAdd(e.Doc.Numero, e.Doc.Version, false);
    if (e.Linea > 0) {
        for (const QString& l : Lineas(e.Doc.Diario, e.Doc.Numero, e.Doc.Version))
            s.LineaSetCantidad(e.Doc.Numero, e.Doc.Version, l.toInt(), 0);
        s.LineaSetCantidad(e.Doc.Numero, e.Doc.Version, e.Linea, e.Cantidad);
    }
    ch.send('q');
    ch.receive();
    QString r, dicho;
    try {
        r = FacturarProceso_Ejecutar(numero, true, s, [&](const QString& t) {
            dicho = t;
            return true;
        });
    } catch (const Exception& x) {
        r = QStringLiteral("!") + x.message();
    }
    talvex_test::EnviaFin(ch, Campos({r, dicho, p.Mensajes->messages.join(u'|')}));
    return 0;
}

struct TDosF8 {
    const char* Que;
    TEleccion A, B;
    const char* Quitado;   // what B is told was taken off its choice
    bool Resto;            // B still converts the rest
    double Servido;        // the source line's served quantity at the end
};

// Both workstations open F8's dialog on one document and choose what is
// pending; A presses OK, then B. B's choice is judged again once it holds
// the source: what A took is taken off and told, the rest passed on (asked)
// or, with nothing left, the conversion refused naming it; never passed on
// twice. Before, B converted what its dialog showed: the quote's line of 1
// unit read 2 served, the delivery note invoiced twice.
TEST_F(DosPuestosCadena, TwoF8OnOneDocumentTakeOffWhatTheOtherPassedOnAndSayIt)
{
    const TDocumento p5{"presupuesto 5", dd_Presupuestos, Demo::kPresupuestoFijado, 0};
    const TDocumento p2{"presupuesto 2", dd_Presupuestos, Demo::kPresupuestoPendiente, 0};
    const TDocumento d2{"albarán 2", dd_Albaranes, Demo::kAlbaranPendiente, 0};
    const std::vector<TDosF8> casos = {
        {"una línea de 1 unidad en los dos", {p5, 0, 0}, {p5, 0, 0},
         "Presupuesto 2026/00005, línea 1: 1", false, 1},
        {"1 de 2 pendientes en uno, las 2 en el otro", {p2, 1, 1}, {p2, 0, 0},
         "Presupuesto 2026/00002, línea 1: 1", true, 3},
        {"un albarán en los dos", {d2, 0, 0}, {d2, 0, 0}, "Albarán 2026/00002", false, -1},
    };
    for (const TDosF8& caso : casos) {
        SCOPED_TRACE(caso.Que);
        const Ronda ronda(c.dir.path());
        const QString carpeta = ronda.Carpeta();
        const TDatosDiario k = siguiente(caso.A.Doc.Diario);
        const TTrasArrancar antes = TrasArrancar(ronda, k, QString());
        ChildProcess a([&](const Canal& ch) { return PuestoF8(carpeta, caso.A, QStringLiteral("2026/00101"), ch); });
        ChildProcess b([&](const Canal& ch) { return PuestoF8(carpeta, caso.B, QStringLiteral("2026/00102"), ch); });
        QString x, y;
        a.send('g');
        ASSERT_EQ(HastaParada(a, x), 'q') << s(x);
        b.send('g');
        ASSERT_EQ(HastaParada(b, y), 'q') << s(y);
        a.send('c');
        x = Fin(a);
        EXPECT_EQ(a.wait(), 0);
        b.send('c');
        y = Fin(b);
        EXPECT_EQ(b.wait(), 0);
        const QStringList ra = x.split(u'\t'), rb = y.split(u'\t');
        ASSERT_EQ(ra.size(), 3) << s(x);
        ASSERT_EQ(rb.size(), 3) << s(y);
        EXPECT_EQ(s(ra[0]), "2026/00101");
        EXPECT_EQ(s(ra[1]), "");
        // What the child ends with has its line breaks as blanks.
        const QString quitado = QStringLiteral("Otro puesto ha pasado ya parte de lo elegido, que se quita: ") +
                                QString::fromUtf8(caso.Quitado);
        if (caso.Resto) {
            EXPECT_EQ(s(rb[0]), "2026/00102");
            EXPECT_EQ(s(rb[1]), s(quitado));
        } else {
            EXPECT_EQ(s(rb[0]), s(u'!' + quitado + QStringLiteral(" No queda nada que pasar.")));
            EXPECT_EQ(s(rb[1]), "");
        }
        EXPECT_EQ(s(ra[2]), "");
        EXPECT_EQ(s(rb[2]), "");
        const TTrasArrancar despues = TrasArrancar(ronda, k, QString());
        EXPECT_EQ(despues.Documentos, antes.Documentos + (caso.Resto ? 2 : 1));
        const talvex_test::TDiarios d = talvex_test::LeeDiarios(carpeta);
        EXPECT_EQ(s(talvex_test::Incoherencias(d).join(u'\n')), "");
        if (caso.Servido >= 0) {
            const std::vector<talvex_test::TLineaLeida> l =
                talvex_test::LineasDe(d, int(caso.A.Doc.Diario) - 1, caso.A.Doc.Numero, caso.A.Doc.Version);
            ASSERT_FALSE(l.empty());
            EXPECT_DOUBLE_EQ(l[0].CantidadSe, caso.Servido);
        }
    }
}

// A delivery note chosen for F8, then changed on another workstation (its
// last line deleted, saved not calculated) before the OK: the OK refuses it
// as the dialog refuses a note not calculated, and nothing is made. Before,
// the check was made only when the choice was, and the invoice kept the
// note's old totals over the lines left.
TEST_F(DosPuestosCadena, ADeliveryNoteLeftUncalculatedAfterItWasChosenIsRefusedAtTheOk)
{
    const TDocumento d2{"albarán 2", dd_Albaranes, Demo::kAlbaranPendiente, 0};
    const Ronda ronda(c.dir.path());
    const QString carpeta = ronda.Carpeta();
    const TTrasArrancar antes = TrasArrancar(ronda, dd_Facturas, QString());
    ChildProcess a([&](const Canal& ch) { return PuestoF8(carpeta, {d2, 0, 0}, QStringLiteral("2026/00101"), ch); });
    ChildProcess b([&](const Canal& ch) { return PuestoVecino(carpeta, TVecina::GuardaSinUltimaLinea, d2, false, ch); });
    QString x, y;
    a.send('g');
    ASSERT_EQ(HastaParada(a, x), 'q') << s(x);
    b.send('g');
    y = Fin(b);
    EXPECT_EQ(b.wait(), 0);
    a.send('c');
    x = Fin(a);
    EXPECT_EQ(a.wait(), 0);
    const QStringList ra = x.split(u'\t'), rb = y.split(u'\t');
    ASSERT_EQ(rb.size(), 4) << s(y);
    EXPECT_EQ(s(rb[0]), "guardado");
    ASSERT_EQ(ra.size(), 3) << s(x);
    EXPECT_EQ(s(ra[0]), s(u'!' + Global::Texto(14, 201)));
    const TTrasArrancar despues = TrasArrancar(ronda, dd_Facturas, QString());
    EXPECT_EQ(despues.Documentos, antes.Documentos);
    EXPECT_EQ(s(talvex_test::Incoherencias(talvex_test::LeeDiarios(carpeta)).join(u'\n')), "");
}

} // namespace

// ---- A document open in the editor while its order is deleted ---------------------

// The quote open in the editor: its first line two units more, then, once the test says so, "Salir" without saving (its lines put back
// as the editor read them). Ends with what it did and what it was told.
int EditorSinGuardar(const QString& carpeta, const TDocumento& doc, const Canal& ch, bool ParaAlSalir = false)
{
    Programa p(carpeta);
    auto espera = std::make_shared<Espera>(ch);
    UiHooks::SetRetryAsker(espera);
    auto respuestas = std::make_shared<Respuestas>(ch, false);
    FormRuntime::SetModalRunner(respuestas);
    if (ch.receive() != 'g' || !p.Ve(doc.Diario, doc.Numero, doc.Version))
        return 5;
    QString r = QStringLiteral("salido");
    try {
        GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(doc.Diario);
        Global::Diario_Relee(cab);
        TDiarioPresupuestos_Edit_Cabecera e(doc.Diario, General::rem_Edit);
        Global::Diario_EditReintentando(cab);
        e.Carga();
        e.Engancha();
        GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(doc.Diario);
        if (!GeneralApollo::Apollo_Busca(lin, kNum, Global::Diario_ClaveLinea(doc.Numero, doc.Version, 1, doc.Diario)))
            throw EMessageAbort(QStringLiteral("no está la línea 1"));
        Global::Diario_EditReintentando(lin);
        db::TField* cantidad = lin->FieldByName(QStringLiteral("CANTIDAD"));
        cantidad->SetAsFloat(cantidad->AsFloat() + 2);
        lin->Post();
        e.MarcaSinCalcular();
        ch.send('w');
        ch.receive();
        // With ParaAlSalir, "Salir" stops before it puts back its first
        // write ('p').
        bool parado = false;
        std::optional<db::TUndoWriteWatch> parada;
        if (ParaAlSalir)
            parada.emplace([&] {
                if (!std::exchange(parado, true)) {
                    ch.send('p');
                    ch.receive();
                }
            });
        e.SalirSinGuardar();
    } catch (const Exception& x) {
        r = QStringLiteral("!") + x.message();
    }
    talvex_test::EnviaFin(ch, Campos({r, respuestas->Textos.join(u'|'), espera->Textos.join(u'|'),
                                      Incoherencias().join(u'|'), p.Mensajes->messages.join(u'|')}));
    return 0;
}

// The editor (EditorSinGuardar) to its stop; the other workstation let go
// until it waits for the editor (or ends); then the editor to its end, then
// the other. Parada: the line the editor ended with before its stop.
struct TTrasEditor {
    QString Parada;
    bool Espera = false;
    QString Editor, Otro;
};
TTrasEditor EditorYOtro(ChildProcess& editor, ChildProcess& otro)
{
    TTrasEditor r;
    editor.send('g');
    if (const char c = editor.receive(); c != 'w') {
        const QString linea = c == '=' ? talvex_test::RecibeFin(editor) : QString();
        r.Parada = linea.isEmpty() ? QStringLiteral("!") : linea;
        return r;
    }
    otro.send('g');
    for (;;) {
        const char c = otro.receive();
        if (c == 'w' || c == 'q') {
            otro.send('c');
            continue;
        }
        r.Espera = c == 'b';
        break;
    }
    if (!r.Espera)
        return r;
    editor.send('c');
    r.Editor = Fin(editor);
    otro.send('c');
    r.Otro = Fin(otro);
    return r;
}

// The quote open in one workstation's editor, changed, not saved; the
// other deletes the order made from it, which gives the quote's line back
// what the order took. The quantities go back once the editor
// let the quote go, so its leaving without saving (which puts its lines
// back as it read them) does not put the served quantity back with them.
// Before, the delete wrote them at once and waited only for the quote's
// state: the editor's leaving could not undo the line another workstation
// had changed since («… ha cambiado después y no se ha deshecho»), and the
// two units the user left without saving stayed stored.
TEST_F(DosPuestosCadena, AnOrderDeletedWhileItsQuoteIsOpenInTheEditorGivesItsQuantitiesBack)
{
    const TDocumento presupuesto{"presupuesto", dd_Presupuestos, Demo::kPresupuestoPendiente, 0};
    const TDocumento pedido{"pedido", dd_Pedidos, Demo::kPedidoPendiente, 0};
    const Ronda ronda(c.dir.path());
    const QString carpeta = ronda.Carpeta();
    ChildProcess editor([&](const Canal& ch) { return EditorSinGuardar(carpeta, presupuesto, ch); });
    ChildProcess borra([&](const Canal& ch) { return Puesto(carpeta, TAccion::Borra, pedido, false, ch); });
    const TTrasEditor t = EditorYOtro(editor, borra);
    ASSERT_EQ(s(t.Parada), "") << "the editor ended before its stop";
    ASSERT_TRUE(t.Espera) << "the delete did not wait for the quote open in the editor";
    const QString& e = t.Editor;
    const QString& b = t.Otro;
    // The editor left as it read the quote: nothing it could not undo,
    // nothing incoherent as it saw the folder, nothing told.
    EXPECT_EQ(s(e), s(Campos({QStringLiteral("salido"), {}, {}, {}, {}})));
    EXPECT_TRUE(b.startsWith(QStringLiteral("borrado"))) << s(b);
    EXPECT_EQ(s(ronda.IncoherenciasTrasArrancar().join(u'\n')), "");
}

// "Salir" without saving puts the lines back while the editor still holds
// the document: a conversion waiting for the quote, let try again while the
// editor is stopped before its first write of leaving, still waits, and once
// the editor has gone it takes the line as stored. Before, the editor let
// the header go first: the conversion took the quote with the unsaved line
// of 5 units, and the editor could not put the line back.
TEST_F(DosPuestosCadena, LeavingTheEditorWithoutSavingPutsItsLinesBackBeforeLettingTheDocumentGo)
{
    const TDocumento presupuesto{"presupuesto", dd_Presupuestos, Demo::kPresupuestoPendiente, 0};
    const Ronda ronda(c.dir.path());
    const QString carpeta = ronda.Carpeta();
    ChildProcess editor([&](const Canal& ch) { return EditorSinGuardar(carpeta, presupuesto, ch, true); });
    ChildProcess pasa([&](const Canal& ch) { return Puesto(carpeta, TAccion::Convierte, presupuesto, false, ch); });
    // The conversion's next stop: its retry box ('b') or its end ('='),
    // its first write and questions let go.
    QString linea;
    const auto siguiente = [&] {
        for (;;) {
            const char c = pasa.receive();
            if (c == 'w' || c == 'q') {
                pasa.send('c');
                continue;
            }
            if (c == '=')
                linea = talvex_test::RecibeFin(pasa);
            return c;
        }
    };
    editor.send('g');
    ASSERT_EQ(editor.receive(), 'w');
    pasa.send('g');
    ASSERT_EQ(siguiente(), 'b') << "the conversion did not wait for the quote open in the editor";
    editor.send('c');
    ASSERT_EQ(editor.receive(), 'p') << "the editor's leaving put nothing back";
    pasa.send('c');
    const char c = siguiente();
    EXPECT_EQ(c, 'b') << "the conversion took the quote while the editor's lines were not put back: " << s(linea);
    editor.send('c');
    const QString e = Fin(editor);
    if (c == 'b') {
        pasa.send('c');
        linea = Fin(pasa);
    }
    EXPECT_EQ(s(e), s(Campos({QStringLiteral("salido"), {}, {}, {}, {}})));
    const QStringList p = linea.split(u'\t');
    ASSERT_EQ(p.size(), 5) << s(linea);
    ASSERT_FALSE(p[0].startsWith(u'!')) << s(p[0]);
    const TTrasArrancar despues = TrasArrancar(ronda, dd_Pedidos, p[0]);
    EXPECT_EQ(s(despues.Unidades.join(u' ')), "3");
    EXPECT_EQ(s(despues.Incoherencias.join(u'\n')), "");
}

// The quote chosen whole for a conversion while another workstation's
// editor holds it with its line two units more, not saved: the conversion
// waits for the editor, and once it left without saving, the units that
// were there only in the editor's unsaved change are taken off the choice.
// Before, the choice kept them (judged against the line's quantity as it
// read once the editor had gone, they looked chosen beyond what was
// pending): the order took 5 units of a line of 3.
TEST_F(DosPuestosCadena, AChoiceMadeWhileTheQuoteIsOpenInTheEditorTakesOnlyWhatIsStored)
{
    const TDocumento presupuesto{"presupuesto", dd_Presupuestos, Demo::kPresupuestoPendiente, 0};
    const Ronda ronda(c.dir.path());
    const QString carpeta = ronda.Carpeta();
    ChildProcess editor([&](const Canal& ch) { return EditorSinGuardar(carpeta, presupuesto, ch); });
    ChildProcess pasa([&](const Canal& ch) { return Puesto(carpeta, TAccion::Convierte, presupuesto, false, ch); });
    const TTrasEditor t = EditorYOtro(editor, pasa);
    ASSERT_EQ(s(t.Parada), "") << "the editor ended before its stop";
    ASSERT_TRUE(t.Espera) << "the conversion did not wait for the quote open in the editor";
    const QString& e = t.Editor;
    const QStringList p = t.Otro.split(u'\t');
    ASSERT_EQ(p.size(), 5) << s(p.join(u'|'));
    ASSERT_FALSE(p[0].startsWith(u'!')) << s(p[0]);
    // The quote chosen whole: its line of 3 units as stored, not the 5 the
    // editor held.
    EXPECT_EQ(s(e), s(Campos({QStringLiteral("salido"), {}, {}, {}, {}})));
    const TTrasArrancar despues = TrasArrancar(ronda, dd_Pedidos, p[0]);
    EXPECT_EQ(s(despues.Unidades.join(u' ')), "3");
    EXPECT_EQ(s(despues.Incoherencias.join(u'\n')), "");
}
