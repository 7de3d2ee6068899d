// The maintenance window and its routine: packing, reindexing and the
// internal check over the 38 tables, rights, tables reopened after a
// failure, and the walk of the check on a demo folder with broken relations.
#include "MantenimientoTestSupport.h"
#include "TestTables.h"
#include "controls/inputs/MyButton.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/Table.h"
#include "shell/Utilidad_Chequeo.h"
#include "TestMessages.h"
#include "platform/xbase/FileHandle.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSet>
#include <QTest>

#include <cerrno>
#include <functional>

using namespace talvex;
using namespace talvex::Datos;
using mantenimientotest::CarpetaDiarios;
using mantenimientotest::Permisos;

namespace {

// The marks the work reports, as "+index" (done) and "-index" (started).
class MarcasChequeo : public TUtilidad_Chequeo_Avisos {
public:
    void Tabla(int i, TMarca m) override
    {
        Tablas << QStringLiteral("%1%2").arg(m == um_Hecha ? '+' : '-').arg(i);
        if (FallaEn == i) {
            if (AlFallar)
                AlFallar();
            throw std::runtime_error("fallo provocado");
        }
    }
    void Grupo(int i, TMarca m) override { Grupos << QStringLiteral("%1%2").arg(m == um_Hecha ? '+' : '-').arg(i); }
    int Hechas() const { return int(Tablas.filter(QStringLiteral("+")).size()); }
    QStringList Tablas, Grupos;
    int FallaEn = -1;
    std::function<void()> AlFallar;
};

QDateTime modificado(const QString& fichero)
{
    return QFileInfo(fichero).lastModified();
}

// Every file's time, to tell which were rewritten.
QHash<QString, QDateTime> tiempos(const QString& carpeta)
{
    QHash<QString, QDateTime> r;
    for (const QFileInfo& f : QDir(carpeta).entryInfoList(QDir::Files))
        r.insert(f.fileName().toUpper(), f.lastModified());
    return r;
}

QStringList cambiados(const QHash<QString, QDateTime>& antes, const QHash<QString, QDateTime>& despues)
{
    QStringList r;
    for (auto i = antes.cbegin(); i != antes.cend(); ++i)
        if (despues.value(i.key()) != i.value())
            r << i.key();
    r.sort();
    return r;
}

bool todasAbiertas(TData& d)
{
    for (GeneralApollo::TApolloTable2* t : d.Tablas())
        if (!t->Active())
            return false;
    return true;
}

} // namespace

TEST(ChequeoTablas, TheListNamesEachTableOfTheDataModuleOnce)
{
    TData d;
    QSet<const GeneralApollo::TApolloTable2*> vistas;
    for (const TUtilidad_Chequeo_Tabla& t : Utilidad_Chequeo::Tablas()) {
        const GeneralApollo::TApolloTable2* tabla = d.Tabla(QLatin1String(t.Componente));
        ASSERT_NE(tabla, nullptr) << t.Componente;
        vistas.insert(tabla);
        const bool fija = tabla == &d.Configur || tabla == &d.KorvaData;
        EXPECT_EQ(t.Mantenible, !fija) << t.Componente;
    }
    EXPECT_EQ(vistas.size(), qsizetype(d.Tablas().size()));
    EXPECT_EQ(Utilidad_Chequeo::Tablas().size(), 38u);
}

TEST(ChequeoVentana, WhatShowsWhileWorkingOrNot)
{
    using Utilidad_Chequeo::Visibles;
    struct TCaso {
        TUtilidad_Chequeo_Operacion Op;
        bool Trabajando;
        bool Botones, Barra1, Barra2, Recalculo;
    };
    const TCaso casos[] = {
        {uco_Comprimir, false, true, false, false, false}, {uco_Comprimir, true, false, true, false, false},
        {uco_Chequeo, false, true, false, false, true},    {uco_Chequeo, true, false, true, true, true},
        {uco_Indexar, true, false, true, true, false},     {uco_IndexarEliminados, true, false, true, true, false},
    };
    for (const TCaso& c : casos) {
        const Utilidad_Chequeo::TVisibles v = Visibles(c.Op, c.Trabajando);
        EXPECT_EQ(v.Botones, c.Botones) << int(c.Op) << c.Trabajando;
        EXPECT_EQ(v.Porcentaje1, c.Barra1) << int(c.Op) << c.Trabajando;
        EXPECT_EQ(v.Porcentaje2, c.Barra2) << int(c.Op) << c.Trabajando;
        EXPECT_EQ(v.Recalculo, c.Recalculo) << int(c.Op) << c.Trabajando;
    }
}

TEST(Chequeo, PackingRemovesDeletedRecordsButNeverTouchesTheTwoFixedTables)
{
    shelltest::Carpeta c;
    Global::AbrirTablas(*c.data);
    Global::Sesion_Inicia(QStringLiteral("SUPER"), QStringLiteral("Superusuario"), QString());
    GeneralApollo::TApolloTable2& clientes = c.data->Clientes;
    const int antes = clientes.RecCount();
    clientes.Append();
    clientes.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("BORRADO"));
    clientes.Post();
    clientes.Delete();
    ASSERT_EQ(clientes.RecCount(), antes + 1);
    const QDateTime configur = modificado(c.Fichero(QStringLiteral("CONFIGUR.DBF")));
    const QDateTime korva = modificado(c.Fichero(QStringLiteral("KorvaData.dbf")));
    QTest::qWait(1100);   // file times in seconds on some file systems

    MarcasChequeo marcas;
    Utilidad_Chequeo::Ejecutar(*c.data, uco_Comprimir, &marcas);
    EXPECT_EQ(marcas.Hechas(), 38);
    EXPECT_TRUE(marcas.Grupos.isEmpty());
    EXPECT_TRUE(todasAbiertas(*c.data));
    EXPECT_EQ(clientes.RecCount(), antes);
    EXPECT_EQ(modificado(c.Fichero(QStringLiteral("CONFIGUR.DBF"))), configur);
    EXPECT_EQ(modificado(c.Fichero(QStringLiteral("KorvaData.dbf"))), korva);
}

// The pack of a table keeps the tags its index file holds: an index of one
// tag (or none, or not the table's) is built from the declared tags before
// the table is packed.  Before, the customers were packed into a table whose
// index had that one tag, which the next start then had to rebuild.
TEST(Chequeo, PackingFirstRebuildsAnIndexThatIsNotTheTables)
{
    shelltest::Carpeta c;
    GeneralApollo::TApolloTable2& clientes = c.data->Clientes;
    const QString dbf = c.Fichero(QStringLiteral("CLIENTES.DBF"));
    QFile::remove(xbase::NsxIndex::structuralPath(dbf));
    {
        xbase::Table t;
        t.open(dbf, {true, false, {}});
        xbase::NsxIndex idx(t);
        ASSERT_EQ(idx.indexTag({}, QStringLiteral("COD"), QStringLiteral("CODIGO"), 0, false, {}), 1);
    }
    ASSERT_FALSE(clientes.DistintoIndices().isEmpty());
    Global::Sesion_Inicia(QStringLiteral("SUPER"), QStringLiteral("Superusuario"), QString());
    Utilidad_Chequeo::Ejecutar(*c.data, uco_Comprimir, nullptr);
    EXPECT_TRUE(todasAbiertas(*c.data));
    EXPECT_EQ(clientes.DistintoIndices(), QString());
    clientes.Abre();
    EXPECT_EQ(talvex_test::IndexDisagreement(clientes), QString());
    clientes.Cierra();
}

TEST(Chequeo, ReindexingMissingIndexesRebuildsOnlyThoseAndMarksAll)
{
    shelltest::Carpeta c;
    const auto original = tiempos(c.dir.path());
    QTest::qWait(1100);
    MarcasChequeo marcas;
    Utilidad_Chequeo::Ejecutar(*c.data, uco_IndexarEliminados, &marcas);
    EXPECT_EQ(marcas.Hechas(), 38);
    const auto sinCambios = tiempos(c.dir.path());
    EXPECT_EQ(cambiados(original, sinCambios).filter(QStringLiteral(".NSX")), QStringList());

    for (const char* f : {"PEDIDOS.NSX", "IVAS.NSX"})
        ASSERT_TRUE(QFile::remove(c.Fichero(QLatin1String(f))));
    QTest::qWait(1100);
    Utilidad_Chequeo::Ejecutar(*c.data, uco_IndexarEliminados, nullptr);
    EXPECT_TRUE(QFile::exists(c.Fichero(QStringLiteral("PEDIDOS.NSX"))));
    EXPECT_TRUE(QFile::exists(c.Fichero(QStringLiteral("IVAS.NSX"))));
    const QStringList rehechos = cambiados(sinCambios, tiempos(c.dir.path())).filter(QStringLiteral(".NSX"));
    EXPECT_FALSE(rehechos.contains(QStringLiteral("CLIENTES.NSX"))) << rehechos.join(u' ').toStdString();
    EXPECT_TRUE(todasAbiertas(*c.data));
}

// The check and the reindex take permission 207; packing 207 as well as
// the menu's 208.  A refusal shows the message and leaves every table open
// as it was.
TEST(Chequeo, EachOperationChecksItsOwnRight)
{
    struct TCaso {
        TUtilidad_Chequeo_Operacion Op;
        std::initializer_list<int> Concedidos;
        bool Corre;
    };
    const TCaso casos[] = {{uco_Comprimir, {207, 208}, true}, {uco_Comprimir, {208}, false},
                           {uco_Comprimir, {207}, false},     {uco_Chequeo, {207}, true},
                           {uco_Chequeo, {208}, false},       {uco_Indexar, {208}, false}};
    for (const TCaso& k : casos) {
        shelltest::Carpeta c;
        Global::AbrirTablas(*c.data);
        Global::Sesion_Inicia(QStringLiteral("ANA"), QStringLiteral("Ana"), Permisos(k.Concedidos));
        MarcasChequeo marcas;
        const bool corrio = Guard::run([&] { Utilidad_Chequeo::Ejecutar(*c.data, k.Op, &marcas); });
        EXPECT_EQ(corrio, k.Corre) << int(k.Op) << " con " << *k.Concedidos.begin() << " de " << k.Concedidos.size();
        EXPECT_EQ(marcas.Hechas(), k.Corre ? 38 : 0);
        EXPECT_TRUE(todasAbiertas(*c.data));
    }
}

TEST(Chequeo, ARefusedRightShowsTheMessageAndOpensNoWindow)
{
    shelltest::Carpeta c;
    Global::AbrirTablas(*c.data);
    Global::ProgramaIniciado = true;
    Global::Sesion_Inicia(QStringLiteral("ANA"), QStringLiteral("Ana"), Permisos({207}));
    test::DialogScope dialogos;
    EXPECT_FALSE(Utilidad_Chequeo::Abrir(*c.data, uco_Comprimir));
    EXPECT_EQ(dialogos.Runner->Runs, 0);
    EXPECT_EQ(dialogos.Reporter->messages, QStringList{QStringLiteral("No tiene permiso para la operación.")});
}

// A failure halfway (here while the eleventh table is in hand) ends the run,
// and every table is open again afterwards.
TEST(Chequeo, TablesAreReopenedAfterAFailure)
{
    shelltest::Carpeta c;
    Global::AbrirTablas(*c.data);
    Global::Sesion_Inicia(QStringLiteral("SUPER"), QStringLiteral("Superusuario"), QString());
    for (TUtilidad_Chequeo_Operacion op : {uco_Comprimir, uco_Chequeo}) {
        MarcasChequeo marcas;
        marcas.FallaEn = 10;
        EXPECT_THROW(Utilidad_Chequeo::Ejecutar(*c.data, op, &marcas), std::runtime_error);
        EXPECT_EQ(marcas.Hechas(), 10);
        EXPECT_TRUE(todasAbiertas(*c.data));
        EXPECT_EQ(c.data->Usuarios.IndexName(), QStringLiteral("COD"));
    }
}

// Packing on a full disk, simulated at the engine's writes: the copy of a
// table cannot be written (the disk fills while it is made), or no write at
// all goes through (the reopening after the failure fails alike).  Either
// way the user is told once, the table named with the system's reason (the
// copy's failure named the copy's temporary file; the reopening repeated
// the first message), and no record is lost:
// with the disk free again every table opens with its records.
TEST(Chequeo, PackingOnAFullDiskIsToldOnceWithTheFileAndTheReason)
{
    for (const bool todo : {false, true}) {
        SCOPED_TRACE(todo ? "every write" : "the copy");
        shelltest::Carpeta c;
        Global::AbrirTablas(*c.data);
        Global::Sesion_Inicia(QStringLiteral("SUPER"), QStringLiteral("Superusuario"), QString());
        const int clientes = c.data->Clientes.RecCount();
        test::DialogScope dialogos;
        const auto anterior = xbase::setWriteFault([todo](const QString& p, qint64, qint64) {
            return todo || QFileInfo(p).fileName().startsWith(QLatin1Char('#')) ? ENOSPC : 0;
        });
        const QString lanzado =
            talvex_test::MessageOrSilent([&] { Utilidad_Chequeo::Ejecutar(*c.data, uco_Comprimir, nullptr); });
        xbase::setWriteFault(anterior);
        QStringList dichos = dialogos.Reporter->messages;
        if (lanzado != QStringLiteral("<silent>"))
            dichos << lanzado;
        ASSERT_EQ(dichos.size(), 1) << dichos.join('\n').toStdString();
        EXPECT_TRUE(dichos[0].contains(c.dir.path()) && dichos[0].endsWith(u')')) << dichos[0].toStdString();
        if (!todo) {
            // Told on the table packed, not on its copy's temporary name.
            EXPECT_TRUE(dichos[0].startsWith(c.dir.path()) && !dichos[0].contains(u'#') &&
                        dichos[0].endsWith(QStringLiteral(".DBF: no se ha podido comprimir (No queda espacio en el "
                                                          "dispositivo)")))
                << dichos[0].toStdString();
            EXPECT_TRUE(todasAbiertas(*c.data));
        }
        Global::CerrarTablas(*c.data);
        Global::AbrirTablas(*c.data);
        EXPECT_TRUE(todasAbiertas(*c.data));
        EXPECT_EQ(c.data->Clientes.RecCount(), clientes);
    }
}

// The walk: the check run from its window on the demo folder after these
// documents were written with their relations broken:
//   quote 2026/90001 (pending): line 1 of 10 units, 3 stored as passed on;
//   quote 2026/90002 (served): line 1 of 8 units, 8 stored, nothing refers;
//   order 2026/90011 (served): line 1 of 4 units and line 2 of 6 units, both
//     from quote line 90001/1; 0 stored on both;
//   order lines of 2026/90019, whose header does not exist;
//   delivery note 2026/90021 (not pending by the user): line 1 of 4 units
//     from order line 90011/1; invoice 2026/90031 names it;
//   delivery note 2026/90022 (served), no invoice names it.
// By hand: quote line 90001/1 = 4 + 6 = 10 of 10, the quote is served;
// quote line 90002/1 = 0 of 8, pending; order line 90011/1 = 4 of 4 and
// 90011/2 = 0 of 6, the order is pending; the lines of 90019 are deleted;
// 90021 stays not pending although invoiced; 90022 is pending again.
TEST(ChequeoVentana, TheCheckRepairsTheChainOfTheDemoFolder)
{
    CarpetaDiarios c;
    const QString Q1 = QStringLiteral("2026/90001"), Q2 = QStringLiteral("2026/90002");
    const QString O1 = QStringLiteral("2026/90011"), O9 = QStringLiteral("2026/90019");
    const QString D1 = QStringLiteral("2026/90021"), D2 = QStringLiteral("2026/90022");
    const QString F1 = QStringLiteral("2026/90031");
    const QDate dia(2026, 11, 3);
    c.Documento(dd_Presupuestos, Q1, 0, dedPendiente, dia, {{1, 10, 3}});
    c.Documento(dd_Presupuestos, Q2, 0, dedServido, dia, {{1, 8, 8}});
    c.Documento(dd_Pedidos, O1, 0, dedServido, dia, {{1, 4, 0, Q1, 0, 1}, {2, 6, 0, Q1, 0, 1}});
    c.Linea(dd_Pedidos, O9, 0, {1, 2});
    c.Linea(dd_Pedidos, O9, 0, {2, 2});
    c.Documento(dd_Albaranes, D1, 0, dedNoPendiente, dia, {{1, 4, 0, O1, 0, 1}});
    c.Documento(dd_Albaranes, D2, 0, dedServido, dia, {{1, 1}});
    c.Documento(dd_Facturas, F1, 0, dedUnknow, dia, {{1, 4, 0, D1}});
    ASSERT_EQ(c.Lineas(dd_Pedidos, O9), 2);
    // The first demo quote's first line (V2H-PR60 x 4 = 1.225,051) rewritten
    // alone to 1.600,00: its lines add up to 1.600,00 + 872,237 = 2.472,24
    // against the header's 2.097,29.
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(dd_Presupuestos);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"),
                                            Global::Diario_ClaveLinea(Demo::kPresupuestoServido, 0, 1, dd_Presupuestos)));
    lin->Edit();
    for (const char* n : {"TOTIMP", "TOTIMPCDTO"})
        lin->FieldByName(QLatin1String(n))->SetAsFloat(1600);
    lin->Post();

    test::DialogScope dialogos;
    QStringList marcas, reparado, descuadres;
    QString titulo;
    dialogos.Then([&](TForm& f) {
        titulo = f.windowTitle();
        auto* panel = test::Find<QWidget>(f, "PanelRecalculo");
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_FALSE(test::Find<QProgressBar>(f, "Porcentaje1")->isVisible());
        for (QStringList* lista : {&reparado, &descuadres})
            dialogos.Then([&, lista](TForm& l) {
                *lista << test::Find<QLabel>(l, "Label_Caption")->text()
                       << test::Find<QPlainTextEdit>(l, "Memo_Message")->toPlainText().split(u'\n');
                QTest::keyClick(&l, Qt::Key_Escape);
            });
        QTest::mouseClick(test::Find<TMyButton>(f, "Button_Save"), Qt::LeftButton);
        for (int i = 1; i <= 38; ++i)
            marcas << test::Find<QLabel>(f, QStringLiteral("MarcaTabla%1").arg(i).toLatin1().constData())->text();
        for (int g = 1; g <= 4; ++g)
            marcas << test::Find<QLabel>(f, QStringLiteral("MarcaGrupo%1").arg(g).toLatin1().constData())->text();
    });
    EXPECT_TRUE(Utilidad_Chequeo::Abrir(uco_Chequeo));
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
    EXPECT_EQ(titulo, QStringLiteral("Chequeo interno"));
    EXPECT_EQ(marcas, QStringList(42, Utilidad_Chequeo::Marca_Hecha()));
    EXPECT_TRUE(todasAbiertas(*c.data));
    // What it corrected, first; before, in silence.
    EXPECT_EQ(reparado, (QStringList{
                            QStringLiteral("El chequeo ha corregido las relaciones entre documentos:"),
                            QStringLiteral("Linea 1 del pedido 2026/90019 borrada: ese documento no existe"),
                            QStringLiteral("Linea 2 del pedido 2026/90019 borrada: ese documento no existe"),
                            QStringLiteral("Presupuesto 2026/90001, linea 1: cantidad servida 3,00 corregida a 10,00"),
                            QStringLiteral("Presupuesto 2026/90002, linea 1: cantidad servida 8,00 corregida a 0,00"),
                            QStringLiteral("Presupuesto 2026/90001: estado pendiente corregido a servido"),
                            QStringLiteral("Presupuesto 2026/90002: estado servido corregido a pendiente"),
                            QStringLiteral("Pedido 2026/90011, linea 1: cantidad servida 0,00 corregida a 4,00"),
                            QStringLiteral("Pedido 2026/90011: estado servido corregido a pendiente"),
                            QStringLiteral("Albarán 2026/90022: estado servido corregido a pendiente"),
                        }))
        << reparado.join('\n').toStdString();
    EXPECT_EQ(descuadres, (QStringList{QStringLiteral("Documentos calculados cuyas lineas no suman lo que su "
                                                      "cabecera: vuelva a calcularlos"),
                                       QStringLiteral("Presupuesto 2026/00001: sus lineas suman 2.472,24 y su "
                                                      "cabecera 2.097,29")}));

    EXPECT_DOUBLE_EQ(c.Servido(dd_Presupuestos, Q1, 0, 1), 10);
    EXPECT_EQ(c.Estado(dd_Presupuestos, Q1), dedServido);
    EXPECT_DOUBLE_EQ(c.Servido(dd_Presupuestos, Q2, 0, 1), 0);
    EXPECT_EQ(c.Estado(dd_Presupuestos, Q2), dedPendiente);
    EXPECT_DOUBLE_EQ(c.Servido(dd_Pedidos, O1, 0, 1), 4);
    EXPECT_DOUBLE_EQ(c.Servido(dd_Pedidos, O1, 0, 2), 0);
    EXPECT_EQ(c.Estado(dd_Pedidos, O1), dedPendiente);
    EXPECT_EQ(c.Lineas(dd_Pedidos, O9), 0);
    EXPECT_EQ(c.Estado(dd_Albaranes, D1), dedNoPendiente);
    EXPECT_EQ(c.Estado(dd_Albaranes, D2), dedPendiente);
    EXPECT_EQ(c.Lineas(dd_Facturas, F1), 1);
}

TEST(ChequeoVentana, LeavingWithExitRunsNothing)
{
    CarpetaDiarios c;
    c.Documento(dd_Presupuestos, QStringLiteral("2026/90002"), 0, dedServido, QDate(2026, 11, 3), {{1, 8, 0}});
    test::DialogScope dialogos;
    dialogos.Then([](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Comprimir ficheros"));
        EXPECT_FALSE(test::Find<QWidget>(f, "PanelRecalculo")->isVisible());
        QTest::mouseClick(test::Find<TMyButton>(f, "Button_Exit"), Qt::LeftButton);
    });
    EXPECT_FALSE(Utilidad_Chequeo::Abrir(uco_Comprimir));
    EXPECT_EQ(c.Estado(dd_Presupuestos, QStringLiteral("2026/90002")), dedServido);
    EXPECT_TRUE(todasAbiertas(*c.data));
}


// A pack whose swap of files fails once the old ones were set aside (the
// disk fills as the swap's journal marks the renames done): the copies set aside
// ("#OLD_…") are gone once every table opened again, the user is told once,
// and no record is lost.  A copy set aside before the run is not the run's
// and stays.
TEST(Chequeo, AFailedPackLeavesNoCopiesSetAsideAndSaysItOnce)
{
    shelltest::Carpeta c;
    Global::AbrirTablas(*c.data);
    Global::Sesion_Inicia(QStringLiteral("SUPER"), QStringLiteral("Superusuario"), QString());
    const int usuarios = c.data->Usuarios.RecCount();
    const QString previo = c.Fichero(QStringLiteral("#OLD_PREVIO.DBF"));
    {
        QFile f(previo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    test::DialogScope dialogos;
    int swp = 0;
    const auto anterior = xbase::setWriteFault([&](const QString& p, qint64, qint64) {
        return p.endsWith(QStringLiteral(".SWP")) && ++swp == 3 ? ENOSPC : 0;
    });
    const QString lanzado =
        talvex_test::MessageOrSilent([&] { Utilidad_Chequeo::Ejecutar(*c.data, uco_Comprimir, nullptr); });
    xbase::setWriteFault(anterior);
    QStringList dichos = dialogos.Reporter->messages;
    if (lanzado != QStringLiteral("<silent>"))
        dichos << lanzado;
    ASSERT_EQ(dichos.size(), 1) << dichos.join('\n').toStdString();
    EXPECT_TRUE(dichos[0].contains(QStringLiteral("USUARIOS.SWP"))) << dichos[0].toStdString();
    EXPECT_EQ(QDir(c.dir.path()).entryList({QStringLiteral("#OLD_*")}, QDir::Files),
              QStringList{QStringLiteral("#OLD_PREVIO.DBF")});
    EXPECT_TRUE(todasAbiertas(*c.data));
    EXPECT_EQ(c.data->Usuarios.RecCount(), usuarios);
}

// A run that fails and whose reopening fails too, saying something else:
// one message with both reasons, not two.
TEST(Chequeo, AFailureAndAFailedReopeningAreToldInOneMessage)
{
    shelltest::Carpeta c;
    Global::AbrirTablas(*c.data);
    Global::Sesion_Inicia(QStringLiteral("SUPER"), QStringLiteral("Superusuario"), QString());
    test::DialogScope dialogos;
    MarcasChequeo marcas;
    marcas.FallaEn = 10;
    bool cerrar = false;
    // Once the run failed, no table can be opened for writing.
    marcas.AlFallar = [&] { cerrar = true; };
    const auto anterior = xbase::setOpenFault([&](const QString&) { return cerrar ? EACCES : 0; });
    const QString lanzado =
        talvex_test::MessageOrSilent([&] { Utilidad_Chequeo::Ejecutar(*c.data, uco_Comprimir, &marcas); });
    xbase::setOpenFault(anterior);
    QStringList dichos = dialogos.Reporter->messages;
    if (lanzado != QStringLiteral("<silent>"))
        dichos << lanzado;
    ASSERT_EQ(dichos.size(), 1) << dichos.join(QStringLiteral(" || ")).toStdString();
    EXPECT_TRUE(dichos[0].startsWith(QStringLiteral("fallo provocado\n"))) << dichos[0].toStdString();
    EXPECT_GT(dichos[0].size(), QStringLiteral("fallo provocado\n").size());
    Global::CerrarTablas(*c.data);
    Global::AbrirTablas(*c.data);
    EXPECT_TRUE(todasAbiertas(*c.data));
}
