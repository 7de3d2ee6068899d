// Two workstations on one folder give out document numbers at the same
// instant: a new document of each journal through the editor's header, a
// copy (F5) of a quote, an order and a delivery note, and each step of F7
// (quote to order, order to delivery note, delivery note to invoice). The
// two processes run each operation in step: each stops at its first write,
// and the test lets them write only once both got there, or once the other
// one says it waits for this one (its retry box). No number is stored
// twice, each document has its own lines, and the workstation that waits
// for the other's number says so through the retry box.
#include "JournalTestSupport.h"
#include "TestDosPuestos.h"
#include "documents/Datos_DiarioSeleccion.h"
#include "documents/Documento_Copiar.h"
#include "documents/Documento_Linea.h"
#include "documents/FacturarProceso.h"
#include "documents/Global_Configuracion.h"
#include "foundation/general/UiHooks.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Turno.h"
#include "journal/editor/DiarioPresupuestos_Edit_Cabecera.h"
#include "store/Global_Lookups.h"
#include "platform/db/TableUndo.h"

#include <map>
#include <set>

using namespace talvex;
using namespace talvex::Datos;
using journaltest::AlbaranPendienteCalculado;
using journaltest::Carpeta;

namespace {

using Canal = talvex_test::ChildProcess::Channel;

enum class TOperacion { Nuevo, Copia, PasaAlSiguiente };

struct TPaso {
    const char* Que;
    TOperacion Operacion;
    TDatosDiario Diario;       // the journal worked on
    QString Numero;            // the source (copies, F7)
    int Version;
    int Lineas;                // the lines the new document must have
    // F7: workstation B passes this source on (A the one above), so that
    // the two meet only at the next journal's number: one document passed
    // on at once on both is held by the first (Diario_DosPuestosCadena).
    QString NumeroB = {};
    int LineasB = 0;
};

TDatosDiario destino(const TPaso& p)
{
    return p.Operacion == TOperacion::PasaAlSiguiente ? TDatosDiario(int(p.Diario) + 1) : p.Diario;
}

const std::vector<TPaso>& Pasos()
{
    static const std::vector<TPaso> pasos = {
        {"presupuesto nuevo", TOperacion::Nuevo, dd_Presupuestos, {}, 0, 1},
        {"pedido nuevo", TOperacion::Nuevo, dd_Pedidos, {}, 0, 1},
        {"albarán nuevo", TOperacion::Nuevo, dd_Albaranes, {}, 0, 1},
        {"copia de un presupuesto", TOperacion::Copia, dd_Presupuestos, Demo::kPresupuestoServido, 0, 2},
        {"copia de un pedido", TOperacion::Copia, dd_Pedidos, Demo::kPedidoServido, 0, 2},
        {"copia de un albarán", TOperacion::Copia, dd_Albaranes, Demo::kAlbaranFacturado, 0, 2},
        {"F7 presupuesto a pedido", TOperacion::PasaAlSiguiente, dd_Presupuestos, Demo::kPresupuestoNoPendiente, 0, 1,
         Demo::kPresupuestoSinCalcular, 1},
        {"F7 pedido a albarán", TOperacion::PasaAlSiguiente, dd_Pedidos, Demo::kPedidoPendiente, 0, 1,
         Demo::kPedidoServido, 2},
        {"F7 albarán a factura", TOperacion::PasaAlSiguiente, dd_Albaranes, Demo::kAlbaranFacturado, 0, 2,
         Demo::kAlbaranPendiente, 1},
    };
    return pasos;
}

QString campo(db::TDataSet* t, const char* c)
{
    return t->FieldByName(QLatin1String(c))->AsString().trimmed();
}

// A new document through the editor's header: the customer typed, the key
// stored (the number proposed, when another workstation stored it first,
// gives way to the next free one and the user is told: Aviso), one line
// marked with the workstation, "Guardar".
QString nuevo(TDatosDiario d, const QString& marca, QString& Aviso)
{
    TDiarioPresupuestos_Edit_Cabecera e(d, General::rem_Add);
    e.OnAviso = [&](const QString& t) { Aviso = t; };
    e.Nuevo();
    e.Carga();
    e.Engancha();
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(d);
    cab->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(QStringLiteral("3"));
    e.GuardaClave();
    const QString numero = campo(cab, "NUMERO");
    TDatos_DiarioLinea l;
    l.FNumero = numero;
    l.FLinea = 1;
    l.FTipo = dtlConcepto;
    l.FDescripcio = marca;
    l.FCantidad = 1;
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(d);
    lin->Append();
    l.Save(lin, d, true);
    lin->Post();
    e.Guarda();
    return numero;
}

QString copia(const TPaso& p)
{
    EXPECT_TRUE(GeneralApollo::Apollo_Busca(Global::Diario_TablaCabecera(p.Diario), QStringLiteral("NUM"),
                                            Global::Diario_ClaveCabecera(p.Numero, p.Version, p.Diario)));
    const TDiarioPresupuestos_Copiar_Hecha h =
        DiarioPresupuestos::Copiar(p.Diario, DiarioPresupuestos::Copiar_Propuesta(p.Diario));
    return Global::Diario_ClaveCabecera(h.ANumero, h.AVersion, p.Diario).trimmed();
}

QString pasa(const TPaso& p, char nombre)
{
    TDatos_DiarioSeleccion s(p.Diario);
    s.CabeceraAdd(nombre == 'B' && !p.NumeroB.isEmpty() ? p.NumeroB : p.Numero, p.Version, true);
    return FacturarProceso_EjecutarSiguiente(true, s);
}

// A workstation: the program on the folder; each step begins at the test's
// word, stops at its first write until the test lets it go on, and ends
// with "=" + the new document's key, the times it showed the turn's retry
// box, the last text it showed and what it was told (or "=!" + the
// refusal).
int Puesto(const QString& carpeta, char nombre, const Canal& ch)
{
    TData d(carpeta);
    Data = &d;
    d.AbreTodas();
    UiHooks::SetProgressFactory(nullptr);
    auto espera = std::make_shared<talvex_test::EsperaAvisada>(ch);
    UiHooks::SetRetryAsker(espera);
    GeneralTable::Turno_SetEsperaCallada(300);
    for (const TPaso& p : Pasos()) {
        if (ch.receive() != 'g')
            return 5;
        espera->Veces = 0;
        espera->Texto.clear();
        const talvex_test::ParadaPrimeraEscritura parada(ch);
        QString r, aviso;
        try {
            switch (p.Operacion) {
            case TOperacion::Nuevo: r = nuevo(p.Diario, QStringLiteral("Puesto ") + QLatin1Char(nombre), aviso); break;
            case TOperacion::Copia: r = copia(p); break;
            case TOperacion::PasaAlSiguiente: r = pasa(p, nombre); break;
            }
        } catch (const EMessageAbort& e) {
            r = QStringLiteral("!") + e.message();
        } catch (const EAbort&) {
            r = QStringLiteral("!(abandonado)");
        }
        talvex_test::EnviaFin(ch, r.trimmed() + u'\t' + QString::number(espera->Veces) + u'\t' + espera->Texto + u'\t' +
                                      aviso);
    }
    return 0;
}

class Numeracion : public ::testing::Test {
protected:
    Carpeta c;

    void SetUp() override
    {
        Global::LeerConfiguracion(*c.data);
        AlbaranPendienteCalculado();
    }
    void TearDown() override { Global::Configuracion_Programa = {}; }

    // Every key of a journal's header or line table (lines: Lineas), counted.
    static std::map<QString, int> Claves(TDatosDiario d, bool lineas)
    {
        std::map<QString, int> r;
        db::TApolloTable* t = lineas ? Global::Diario_TablaLineasAux(d) : Global::Diario_TablaCabeceraAux(d);
        t->Refresh();
        for (t->First(); !t->Eof(); t->Next()) {
            const QString numero = campo(t, "NUMERO");
            const int version = GeneralTable::TablaCampo_GetAsInteger(t, QStringLiteral("VERSION?"), 0);
            const int linea = GeneralTable::TablaCampo_GetAsInteger(t, QStringLiteral("LINEA?"), 0);
            ++r[lineas ? Global::Diario_ClaveLinea(numero, version, linea, d)
                       : Global::Diario_ClaveCabecera(numero, version, d)];
        }
        return r;
    }
    // The lines of a document: their DESCRIPCIO, in key order.
    static QStringList Lineas(TDatosDiario d, const QString& numero, int version)
    {
        QStringList r;
        db::TApolloTable* l = Global::Diario_TablaLineasAux(d);
        l->Refresh();
        const QString clave = Global::Diario_ClaveCabecera(numero, version, d);
        if (GeneralApollo::Apollo_Busca(l, QStringLiteral("NUM"), clave))
            for (; !GeneralApollo::Apollo_ClaveEofODistinta(l, clave); l->Next())
                r << campo(l, "DESCRIPCIO");
        return r;
    }
};

} // namespace

TEST_F(Numeracion, TwoWorkstationsAtOnceNeverStoreOneNumberTwice)
{
    const QString carpeta = c.dir.path();
    c.data->CierraTodas();
    std::vector<std::pair<QString, QString>> resultados;
    {
        talvex_test::ChildProcess a([&](const Canal& ch) { return Puesto(carpeta, 'A', ch); });
        talvex_test::ChildProcess b([&](const Canal& ch) { return Puesto(carpeta, 'B', ch); });
        for (size_t i = 0; i < Pasos().size(); ++i)
            resultados.push_back(talvex_test::PasoALaVez(a, b));
        EXPECT_EQ(a.wait(), 0);
        EXPECT_EQ(b.wait(), 0);
    }
    c.data->AbreTodas();

    // Not one key twice in any header or line table.
    for (TDatosDiario d : {dd_Presupuestos, dd_Pedidos, dd_Albaranes, dd_Facturas})
        for (bool lineas : {false, true})
            for (const auto& [clave, veces] : Claves(d, lineas))
                EXPECT_EQ(veces, 1) << d << (lineas ? " lineas" : " cabeceras") << " '" << clave.toStdString() << "'";

    for (size_t i = 0; i < Pasos().size(); ++i) {
        const TPaso& p = Pasos()[i];
        SCOPED_TRACE(p.Que);
        const TDatosDiario k = destino(p);
        const QString nombre = Global::Diario_NombreRegistro(Global::Diario_TablaCabecera(k)).Nombre;
        std::set<QString> numeros;
        int esperas = 0;
        QStringList avisos;
        for (const QString* e : {&resultados[i].first, &resultados[i].second}) {
            const QStringList r = e->split(u'\t');
            ASSERT_EQ(r.size(), 4) << e->toStdString();
            if (!r[3].isEmpty())
                avisos << r[3];
            // Both workstations got a document: the one that came second
            // took the next free number.
            ASSERT_FALSE(r[0].startsWith(u'!')) << r[0].toStdString();
            numeros.insert(r[0]);
            esperas += r[1].toInt();
            if (r[1].toInt() > 0) {
                EXPECT_EQ(r[2], GeneralTable::Turno_TextoEspera(nombre));
            }
            // Each document has its own lines, as many as its source.
            const QString numero = r[0].left(10);
            const int version = k == dd_Presupuestos ? r[0].mid(10).trimmed().toInt() : 0;
            const QStringList lineas = Lineas(k, numero, version);
            const bool b = e == &resultados[i].second;
            EXPECT_EQ(lineas.size(), b && p.LineasB ? p.LineasB : p.Lineas) << r[0].toStdString();
            if (p.Operacion == TOperacion::Nuevo && lineas.size() == 1) {
                const bool a = e == &resultados[i].first;
                EXPECT_EQ(lineas[0], a ? QStringLiteral("Puesto A") : QStringLiteral("Puesto B"));
            }
        }
        EXPECT_EQ(numeros.size(), 2u);
        // The one that waited for the other's number said so. Two copies of
        // one source wait for the source instead (the copy holds it before
        // the journal's turn), as briefly as the other's copy lasts.
        if (p.Operacion != TOperacion::Copia) {
            EXPECT_GT(esperas, 0) << resultados[i].first.toStdString() << " / " << resultados[i].second.toStdString();
        }
        // A new document: the one that came second gave its proposal, the
        // other's number, way to the next free one, and was told so.
        if (p.Operacion == TOperacion::Nuevo && numeros.size() == 2) {
            const QString primero = *numeros.begin(), segundo = *numeros.rbegin();
            EXPECT_EQ(avisos, QStringList{TDiarioPresupuestos_Edit_Cabecera::TextoRenumerado(k, primero, segundo)});
        }
    }
}

// A new quote's save whose customer does not exist opens the customers'
// browse with the journal's turn free: while it is open another workstation
// takes the turn to number a document of its own.  Before, the browse opened
// under the turn and the other workstation waited behind "Numeración
// ocupada" until the user chose.
TEST_F(Numeracion, AnotherWorkstationNumbersWhileTheCustomerIsChosen)
{
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(dd_Presupuestos);
    bool buscado = false, otroTomo = false;
    Global::SetAbrirFichero(Global::fm_Clientes, [&](General::TTableEditMode) {
        buscado = true;
        talvex_test::ChildProcess otro([cab](const Canal&) {
            class Abandona : public UiHooks::RetryAsker {
            public:
                void Retry(const QString&, const QString&, int) override {}
                bool RetryCancel(const QString&, const QString&, int) override { return false; }
            };
            UiHooks::SetRetryAsker(std::make_shared<Abandona>());
            GeneralTable::Turno_SetEsperaCallada(200);
            try {
                const GeneralTable::TTurnoClaves turno(cab, QStringLiteral("Presupuestos"));
            } catch (const EAbort&) {
                return 1;
            }
            return 0;
        });
        otroTomo = otro.wait() == 0;
        return false;
    });
    const int total = cab->RecordCount();
    {
        TDiarioPresupuestos_Edit_Cabecera e(dd_Presupuestos, General::rem_Add);
        e.Nuevo();
        e.Carga();
        // A customer no file holds, left unchecked until the save.
        cab->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(QStringLiteral("999"));
        e.Engancha();
        EXPECT_FALSE(buscado);
        EXPECT_ANY_THROW(e.GuardaClave());
        cab->Cancel();
    }
    Global::SetAbrirFichero(Global::fm_Clientes, {});
    EXPECT_TRUE(buscado);
    EXPECT_TRUE(otroTomo);
    EXPECT_EQ(cab->RecordCount(), total);
}
