// Bulk changes of glasses and of families over 2,000 glasses, the program
// killed at several moments of the run (after its first write, half way,
// after its last write, and at random moments, inside a write too): at the
// next open of the tables, as the program opens them, every glass and family
// is as before or every one is changed, nothing of a run is left half done,
// no journal is left and every index agrees with its records.
//
// The folder: families F1 … F4, 500 glasses each (V00000 … V01999), glass i
// with a base cost of 100 + i mod 97 and a weight of 10.  The glass change
// adds 10 % to the base cost of every glass (2,000 writes); the family change
// fixes a weight of 33 in every family, which each family passes on to its
// 500 glasses (4 + 2,000 writes).
#include "TestChildProcess.h"
#include "TestTables.h"
#include "VidriosTestSupport.h"
#include "catalogue/vidrios/Datos_VidrioFam.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "catalogue/vidrios/Datos_Vidrios_CambiosMasivos.h"
#include "foundation/tablas/GeneralApollo.h"
#include "platform/base/Guard.h"
#include "platform/db/Field.h"

#include <QDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

namespace {

constexpr int kFamiliasInterrumpidas = 4;
constexpr int kVidriosPorFamilia = 500;
constexpr int kVidriosInterrumpidos = kFamiliasInterrumpidas * kVidriosPorFamilia;

// Each record as stored, without its stamp (the stamp is the time of the run).
using TValores = std::map<QString, QByteArray>;

struct TEstadoCarpeta {
    talvex_test::TablesSnapshot Foto; // VIDRIOS, VIDRIOSFAM
    TValores Vidrios, Familias;
    QString Indices;                  // the first index disagreement, "" when they agree
    QStringList Diarios;              // undo journals left in the folder
    QStringList Avisos;               // what the opens reported
};

QByteArray sinSello(TDatos_Vidrio_Registro& r)
{
    r.SetUltUsuario(QString());
    r.SetUltCuando(QString());
    QByteArray datos;
    EXPECT_TRUE(r.SaveTo_Bytes(datos));
    return datos;
}

// The folder's tables opened writable, as the program opens them at start-up
// (a journal left by a killed run is played back), read and closed again.
TEstadoCarpeta leeCarpeta(const QString& carpeta)
{
    TEstadoCarpeta e;
    auto avisos = std::make_shared<talvex::RecordingReporter>();
    const auto anterior = talvex::Guard::setReporter(avisos);
    {
        TData d(carpeta);
        d.Vidrios.Abre();
        d.VidriosFam.Abre();
        e.Foto = talvex_test::SnapshotTables({&d.Vidrios, &d.VidriosFam});
        for (GeneralApollo::TApolloTable2* t : {&d.Vidrios, &d.VidriosFam}) {
            if (e.Indices.isEmpty())
                e.Indices = talvex_test::IndexDisagreement(*t);
            const bool familias = t == &d.VidriosFam;
            t->SetIndexName(QStringLiteral("COD"));
            for (t->First(); !t->Eof(); t->Next()) {
                const QString codigo = t->FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed();
                if (familias) {
                    TDatos_VidrioFam f;
                    f.LoadFrom_BlobField(t->FieldByName(QStringLiteral("DATOS")));
                    e.Familias[codigo] = sinSello(f);
                } else {
                    // The record and the thickness column written with it.
                    TDatos_VidrioVid v;
                    v.LoadFrom_BlobField(t->FieldByName(QStringLiteral("DATOS")));
                    e.Vidrios[codigo] = sinSello(v) + t->FieldByName(QStringLiteral("ESPESOR"))->AsString().toUtf8();
                }
            }
        }
        d.CierraTodas();
    }
    talvex::Guard::setReporter(anterior);
    e.Diarios = QDir(carpeta).entryList({QStringLiteral("TVXUNDO_*")}, QDir::Files);
    e.Avisos = avisos->messages;
    return e;
}

// How many of the records hold the values of each state.
int iguales(const TValores& a, const TValores& b)
{
    int n = 0;
    for (const auto& [codigo, valores] : a)
        if (auto it = b.find(codigo); it != b.end() && it->second == valores)
            ++n;
    return n;
}

// The child's part: the change of the folder, a message after write number
// Parar (0: never) waiting there for the end, and one when it is over.
int cambiaEnHijo(const QString& carpeta, bool familias, int parar, const talvex_test::ChildProcess::Channel& canal)
{
    TData d(carpeta);
    Data = &d;
    d.Vidrios.Abre();
    d.VidriosFam.Abre();
    int escritas = 0;
    const auto trasEscribir = [&](db::TDataSet*) {
        if (++escritas == parar) {
            canal.send('w');
            canal.receive(); // killed here
        }
    };
    d.Vidrios.SetAfterPost(trasEscribir);
    d.VidriosFam.SetAfterPost(trasEscribir);
    if (familias) {
        TDatos_VidrioFam_Changes c;
        c.SetPeso_Change(true);
        c.SetPeso_Has(true);
        c.SetPeso(33);
        c.DoIt();
    } else {
        TDatos_VidrioVid_Changes c;
        c.SetCoste_M2_Change(true);
        c.SetCoste_M2_Como(2);
        c.SetCoste_M2(10);
        c.DoIt();
    }
    canal.send('c');
    canal.receive();
    return 0;
}

class CambiosMasivosInterrumpidos : public ::testing::Test {
protected:
    // The folder every run starts from, made once.
    static void SetUpTestSuite()
    {
        // The user the runs are made by, with every right.
        talvex::Global::Sesion_Inicia("SUPER", "Superusuario", QString());
        IniciadoAntes = talvex::Global::ProgramaIniciado;
        talvex::Global::ProgramaIniciado = true;
        Original = new QTemporaryDir;
        TData d(Original->path());
        TData* anterior = Data;
        Data = &d;
        for (GeneralApollo::TApolloTable2* t : {&d.Vidrios, &d.VidriosFam}) {
            t->Crea();
            t->Abre();
        }
        for (int f = 1; f <= kFamiliasInterrumpidas; ++f) {
            TDatos_VidrioFam familia;
            familia.SetCodigo(QStringLiteral("F%1").arg(f));
            familia.SetNombre(QStringLiteral("Familia %1").arg(f));
            familia.SaveToDatabase(true);
        }
        for (int i = 0; i < kVidriosInterrumpidos; ++i) {
            TDatos_VidrioVid v;
            v.SetCodigo(QStringLiteral("V%1").arg(i, 5, 10, QChar('0')));
            v.SetNombre(QStringLiteral("Vidrio %1").arg(i));
            v.SetFamilia(QStringLiteral("F%1").arg(i / kVidriosPorFamilia + 1));
            v.SetCoste_M2(100 + i % 97);
            v.SetPeso(10);
            v.SetEspesorTotal(4);
            v.SetUltUsuario(QStringLiteral("ANA"));
            v.SetUltCuando(QStringLiteral("20200101000000"));
            v.SaveToDatabase(true);
        }
        d.CierraTodas();
        Data = anterior;
    }
    static void TearDownTestSuite()
    {
        delete Original;
        Original = nullptr;
        talvex::Global::Sesion_Cierra();
        talvex::Global::ProgramaIniciado = IniciadoAntes;
    }

    QString copia()
    {
        const QString carpeta = Copias.filePath(QString::number(++FCopias));
        QDir().mkpath(carpeta);
        for (const QString& f : QDir(Original->path()).entryList(QDir::Files))
            QFile::copy(Original->filePath(f), carpeta + QLatin1Char('/') + f);
        return carpeta;
    }

    // Every glass and family as before or every one changed, and the check
    // of the tables clean.
    void esperaTodoONada(const TEstadoCarpeta& e, const std::string& cuando)
    {
        SCOPED_TRACE(cuando);
        EXPECT_TRUE(e.Diarios.isEmpty()) << e.Diarios.join(' ').toStdString();
        EXPECT_TRUE(e.Avisos.isEmpty()) << e.Avisos.join('\n').toStdString();
        EXPECT_EQ(e.Indices, QString());
        ASSERT_EQ(e.Vidrios.size(), size_t(kVidriosInterrumpidos));
        ASSERT_EQ(e.Familias.size(), size_t(kFamiliasInterrumpidas));
        const int vidriosAntes = iguales(e.Vidrios, Antes.Vidrios);
        const int familiasAntes = iguales(e.Familias, Antes.Familias);
        const int vidriosDespues = iguales(e.Vidrios, Despues.Vidrios);
        const int familiasDespues = iguales(e.Familias, Despues.Familias);
        const bool nada = vidriosAntes == kVidriosInterrumpidos && familiasAntes == kFamiliasInterrumpidas;
        const bool todo = vidriosDespues == kVidriosInterrumpidos && familiasDespues == kFamiliasInterrumpidas;
        EXPECT_TRUE(nada || todo) << "glasses: " << vidriosAntes << " as before, " << vidriosDespues
                                  << " as changed; families: " << familiasAntes << " as before, "
                                  << familiasDespues << " as changed";
        if (nada) {
            EXPECT_EQ(talvex_test::SnapshotDifference(Antes.Foto, e.Foto), QString());
        }
        Deshechas += nada;
    }

    void mataEnVariosMomentos(bool familias)
    {
        Antes = leeCarpeta(Original->path());
        // Once to its end: the state after the change, and how long it takes.
        const QString entera = copia();
        QElapsedTimer reloj;
        reloj.start();
        {
            talvex_test::ChildProcess hijo([&](const auto& c) { return cambiaEnHijo(entera, familias, 0, c); });
            ASSERT_EQ(hijo.receive(), 'c') << "the change did not run to its end";
            hijo.send('g');
            ASSERT_EQ(hijo.wait(), 0);
        }
        const qint64 duracionUs = std::max<qint64>(reloj.nsecsElapsed() / 1000, 2000);
        Despues = leeCarpeta(entera);
        const int escrituras = kVidriosInterrumpidos + (familias ? kFamiliasInterrumpidas : 0);
        ASSERT_EQ(iguales(Despues.Vidrios, Antes.Vidrios), 0);
        ASSERT_EQ(iguales(Despues.Familias, Antes.Familias), familias ? 0 : kFamiliasInterrumpidas);

        // Killed right after a write: the first, one half way, the last.
        for (int tras : {1, escrituras / 2, escrituras}) {
            const QString carpeta = copia();
            talvex_test::ChildProcess hijo([&](const auto& c) { return cambiaEnHijo(carpeta, familias, tras, c); });
            ASSERT_EQ(hijo.receive(), 'w') << "no write " << tras;
            hijo.kill();
            hijo.wait();
            esperaTodoONada(leeCarpeta(carpeta), "killed after write " + std::to_string(tras));
        }
        EXPECT_EQ(Deshechas, 3) << "a run killed before its end was not undone";

        // Killed at any moment of the run.
        std::mt19937 azar(familias ? 125 : 123);
        for (int vez = 0; vez < 6; ++vez) {
            const QString carpeta = copia();
            const auto momento = std::chrono::microseconds(azar() % duracionUs);
            talvex_test::ChildProcess hijo([&](const auto& c) { return cambiaEnHijo(carpeta, familias, 0, c); });
            std::this_thread::sleep_for(momento);
            hijo.kill();
            hijo.wait();
            esperaTodoONada(leeCarpeta(carpeta), "killed after " + std::to_string(momento.count()) + " µs");
        }
    }

    static QTemporaryDir* Original;
    static bool IniciadoAntes;
    QTemporaryDir Copias;
    int FCopias = 0;
    TEstadoCarpeta Antes, Despues;
    int Deshechas = 0;
};

QTemporaryDir* CambiosMasivosInterrumpidos::Original = nullptr;
bool CambiosMasivosInterrumpidos::IniciadoAntes = false;

TEST_F(CambiosMasivosInterrumpidos, AGlassChangeKilledAtAnyMomentIsAllOrNothingAtTheNextOpen)
{
    mataEnVariosMomentos(false);
}

TEST_F(CambiosMasivosInterrumpidos, AFamilyChangeKilledAtAnyMomentIsAllOrNothingAtTheNextOpen)
{
    mataEnVariosMomentos(true);
}

} // namespace
