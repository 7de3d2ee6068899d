// Start-up to the main window on a data folder of a working workshop: 10,000
// documents with 100,000 lines in the journals.  Measured: the start-up
// sequence (folders, table check, opening every table, the user count, the
// log-in with its password check, the user's and the program's settings, the
// catalogue models) and building the main window with its menu, in this
// process (BM_ArranqueHastaVentanaPrincipal); the program itself from exec
// to its main window ready (BM_ProcesoHastaVentanaPrincipal): the process
// start, Qt and the X connection, the splash, the language, the same
// sequence and the window, under an X server of its own (Xvfb) with the
// log-in typed by xdotool as a user types it; and the program options form
// on the demo folder, from the menu's call to its first paint on a
// 1366 x 768 screen (goal: under 150 ms).  The table check is also measured
// alone (BM_ComprobarTablas).
#include "BenchGoals.h"
#include "platform/base/Exceptions.h"
#include "ClaveBench.h"
#include "controls/runtime/FormRuntime.h"
#include "controls/runtime/General_FormScale.h"
#include "demo/Demo.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Paths.h"
#include "platform/db/Field.h"
#include "shell/Global_Inicio.h"
#include "shell/Global_Tablas.h"
#include "shell/Main.h"
#include "shell/Opciones_Programa.h"
#include "store/Data.h"
#include "store/Datos_Claves.h"
#include "store/PrimerInicio.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace talvex;

const QString kClave = QStringLiteral("clave-de-prueba");

class Ui : public Global::TInicio_Interfaz {
public:
    void Splash_Mostrar() override {}
    void Splash_Estado(const QString&) override {}
    void Splash_Ocultar() override {}
    bool Confirma(const QString&) override { return false; }
    bool Entrada(bool, QString& codigo, QString& clave) override
    {
        codigo = QStringLiteral("SUPER");
        clave = kClave;
        return true;
    }
    bool ClaveSuperusuarioNueva(QString&) override { return false; }
    void UltimosCambios() override {}
};

// The journals spread over the four kinds: 2,500 documents of 10 lines each.
constexpr int kDocumentosDiario = 2500, kLineasDocumento = 10;
void llenaDiarios(TData& d)
{
    const struct {
        GeneralApollo::TApolloTable2* Cab;
        GeneralApollo::TApolloTable2* Lin;
        bool Version;
    } diarios[] = {{&d.Presupue, &d.Presupu1, true},
                   {&d.Pedidos, &d.Pedidos1, false},
                   {&d.Albarane, &d.Albaran1, false},
                   {&d.Facturas, &d.Factura1, false}};
    for (const auto& j : diarios) {
        j.Cab->Abre();
        j.Lin->Abre();
        for (int n = 1; n <= kDocumentosDiario; ++n) {
            const QString numero = QStringLiteral("2026/%1").arg(n, 5, 10, QLatin1Char('0'));
            j.Cab->Append();
            j.Cab->FieldByName(QStringLiteral("NUMERO"))->SetAsString(numero);
            if (j.Version)
                j.Cab->FieldByName(QStringLiteral("VERSION"))->SetAsInteger(0);
            j.Cab->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(QStringLiteral("%1").arg(n % 300, 9, 10, QLatin1Char('0')));
            j.Cab->Post();
            for (int l = 1; l <= kLineasDocumento; ++l) {
                j.Lin->Append();
                j.Lin->FieldByName(QStringLiteral("NUMERO"))->SetAsString(numero);
                if (j.Version)
                    j.Lin->FieldByName(QStringLiteral("VERSION"))->SetAsInteger(0);
                j.Lin->FieldByName(QStringLiteral("LINEA"))->SetAsInteger(l);
                j.Lin->FieldByName(QStringLiteral("CANTIDAD"))->SetAsFloat(l);
                j.Lin->Post();
            }
        }
        j.Lin->Cierra();
        j.Cab->Cierra();
    }
}

QString carpetaDeTaller()
{
    static QTemporaryDir dir;
    static bool hecha = false;
    if (!hecha) {
        TData d(dir.path());
        bench::ClaveFija r(kClave);
        PrimerInicio::Inicializa(d, r);
        llenaDiarios(d);
        d.CierraTodas();
        hecha = true;
    }
    return dir.path();
}

void BM_ArranqueHastaVentanaPrincipal(benchmark::State& state)
{
    const QString carpeta = carpetaDeTaller();
    General::Folder_SetExe(carpeta);
    TData data(carpeta);
    Ui ui;
    // The journals each start-up opened (their tables closed again after
    // it), the fewest of the passes.
    talvex::bench::EachPass documentosCada, lineasCada;
    for (auto _ : state) {
        bool ok = Global::Inicio(data, ui, {}, QStringLiteral("talvex"));
        TMainForm ventana(data);
        ventana.Menu_AplicaPermisos();
        ventana.Empresa_Muestra();
        benchmark::DoNotOptimize(ok);
        if (!ok)
            state.SkipWithError("la secuencia de inicio falló");
        state.PauseTiming();
        int documentos = 0, lineas = 0;
        for (auto* t : {&data.Presupue, &data.Pedidos, &data.Albarane, &data.Facturas})
            documentos += t->RecordCount();
        for (auto* t : {&data.Presupu1, &data.Pedidos1, &data.Albaran1, &data.Factura1})
            lineas += t->RecordCount();
        documentosCada.did(documentos);
        lineasCada.did(lineas);
        Global::CerrarTablas(data);
        state.ResumeTiming();
    }
    documentosCada.set(state, "documentos");
    lineasCada.set(state, "lineas");
    General::Folder_SetExe(QString());
}
BENCHMARK(BM_ArranqueHastaVentanaPrincipal)->Unit(benchmark::kMillisecond)->Iterations(10);

// The files of a folder opened while it is watched (inotify), by this
// process or any other: read after the work, the kernel's record of it.
class AperturasEnCarpeta {
public:
    explicit AperturasEnCarpeta(const QString& Carpeta)
        : FFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (FFd >= 0 && inotify_add_watch(FFd, QFile::encodeName(Carpeta).constData(), IN_OPEN) < 0) {
            close(FFd);
            FFd = -1;
        }
    }
    ~AperturasEnCarpeta()
    {
        if (FFd >= 0)
            close(FFd);
    }
    AperturasEnCarpeta(const AperturasEnCarpeta&) = delete;
    AperturasEnCarpeta& operator=(const AperturasEnCarpeta&) = delete;
    bool Vigila() const { return FFd >= 0; }
    // The names of the files opened since the last call, each once (in
    // capitals); events lost to an overflowing queue make it empty.
    QSet<QString> Abiertos()
    {
        QSet<QString> r;
        bool perdidos = false;
        alignas(inotify_event) char buf[64 * 1024];
        for (;;) {
            const ssize_t n = FFd >= 0 ? read(FFd, buf, sizeof buf) : -1;
            if (n <= 0)
                break;
            for (ssize_t i = 0; i < n;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(buf + i);
                perdidos |= (ev->mask & IN_Q_OVERFLOW) != 0;
                if (ev->len > 0 && (ev->mask & IN_OPEN))
                    r.insert(QFile::decodeName(ev->name).toUpper());
                i += ssize_t(sizeof(inotify_event) + ev->len);
            }
        }
        return perdidos ? QSet<QString>() : r;
    }

private:
    int FFd = -1;
};


// The start-up's table check alone on the same folder, its tables closed:
// every data and memo file there, every index looked at against its table.
// Before each pass (outside the timing) the quotes' index is taken away, as
// a copy of the folder without it leaves it: the check must find it among
// the 38 tables and ask about it (answered no: the start-up ends there); it
// is put back after the pass.
void BM_ComprobarTablas(benchmark::State& state)
{
    const QString carpeta = carpetaDeTaller();
    General::Folder_SetExe(carpeta);
    TData data(carpeta);
    const QString indice = QDir(carpeta).filePath(QStringLiteral("PRESUPUE.NSX"));
    const QString aparte = QDir(carpeta).filePath(QStringLiteral("aparte.nsx"));
    // Every index of the folder's tables is looked at: the index files the
    // pass opened, of those the tables declare and the folder holds.
    AperturasEnCarpeta aperturas(carpeta);
    if (!aperturas.Vigila()) {
        state.SkipWithError("no se pueden vigilar las aperturas de la carpeta (inotify)");
        return;
    }
    talvex::bench::EachPass halladas, indicesMirados, indicesDeLaCarpeta;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::rename(indice, aparte);
        int preguntas = 0, porEse = 0;
        QSet<QString> indices;
        for (const GeneralApollo::TApolloTable2* t : data.Tablas())
            if (const QString nsx = GeneralApollo::Apollo_NombreFicheroNSX(t);
                !t->DefsTags().isEmpty() && QFile::exists(nsx))
                indices.insert(QFileInfo(nsx).fileName().toUpper());
        aperturas.Abiertos();
        state.ResumeTiming();
        try {
            Global::ComprobarTablas(data, [&](const QString& pregunta) {
                ++preguntas;
                porEse += pregunta.contains(QStringLiteral("PRESUPUE.NSX"), Qt::CaseInsensitive);
                return false;
            });
        } catch (const talvex::Exception& e) {
            if (!e.isSilent())
                state.SkipWithError("la comprobación ha dado un error");
        }
        state.PauseTiming();
        halladas.did(preguntas == 1 && porEse == 1);
        indicesMirados.did(double((aperturas.Abiertos() & indices).size()));
        indicesDeLaCarpeta.did(double(indices.size()));
        QFile::remove(indice);
        QFile::rename(aparte, indice);
        state.ResumeTiming();
    }
    halladas.set(state, "halladas");
    indicesMirados.set(state, "indices_mirados");
    indicesDeLaCarpeta.set(state, "indices_de_la_carpeta");
    state.counters["tablas"] = double(data.Tablas().size());
    General::Folder_SetExe(QString());
}
BENCHMARK(BM_ComprobarTablas)->Unit(benchmark::kMillisecond)->Iterations(20);
TALVEX_GOAL_MS("BM_ComprobarTablas", "<", 50, "start-up table check, 38 tables");
TALVEX_WORK_IS("BM_ComprobarTablas", "tablas", 38, "tables of the folder, its 38");
TALVEX_WORK_EXPECTED("BM_ComprobarTablas", "indices_mirados", "==", "indices_de_la_carpeta",
                     "index files each check opened, every one the folder's tables declare and it holds (the fewest)");
TALVEX_WORK_IS("BM_ComprobarTablas", "halladas", 1,
               "checks that asked about the index taken away and nothing else, every pass");
TALVEX_WORK_IS("BM_ArranqueHastaVentanaPrincipal", "documentos", 4 * kDocumentosDiario,
               "documents in the journals opened, those written");
TALVEX_WORK_IS("BM_ArranqueHastaVentanaPrincipal", "lineas", 4 * kDocumentosDiario * kLineasDocumento,
               "lines in the journals opened, those written");

// --- The program as a process -------------------------------------------------

double ahoraMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// CPU time (user + system, every thread) a running process has used so far,
// in ms; -1 when it cannot be read.
double cpuMs(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // The fields after the command's name, which is in parentheses and may hold blanks.
    const QList<QByteArray> campos = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (campos.size() < 13)
        return -1;
    // utime and stime are the 14th and 15th fields of the line, 12th and 13th here.
    const double ticks = campos[11].toDouble() + campos[12].toDouble();
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// xdotool on the display; its standard output.
QByteArray xdotool(const QString& display, const QStringList& argumentos, int* salida = nullptr)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(e);
    p.start(QStringLiteral("xdotool"), argumentos);
    p.waitForFinished(10000);
    if (salida)
        *salida = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput().trimmed();
}

// The X server the program's windows go to, one for the whole run: every
// pass finds it running and answering, so that no pass races with the one
// before it for a display.  -displayfd makes the server pick a display no
// other server holds and write it once it accepts connections; a client is
// then asked to connect until it does.  Empty display, with the reason, when
// no server answers.
class ServidorX {
public:
    static ServidorX& Uno()
    {
        static ServidorX x;
        x.Asegura();
        return x;
    }
    const QString& Display() const { return FDisplay; }
    const QString& Causa() const { return FCausa; }
    ~ServidorX() { Para(); }

private:
    ServidorX() = default;

    bool Responde() const
    {
        int salida = -1;
        xdotool(FDisplay, {QStringLiteral("getdisplaygeometry")}, &salida);
        return salida == 0;
    }
    void Asegura()
    {
        if (!FDisplay.isEmpty() && FProceso.state() == QProcess::Running && Responde())
            return;
        Para();
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            FCausa = QStringLiteral("Xvfb no está instalado (scripts/packages.txt)");
            return;
        }
        FProceso.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("1280x960x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")});
        if (!FProceso.waitForStarted(10000)) {
            FCausa = QStringLiteral("Xvfb no arranca");
            return;
        }
        // On a loaded machine the server may take many seconds.
        const double fin = ahoraMs() + 60000;
        while (!FProceso.canReadLine() && FProceso.state() == QProcess::Running && ahoraMs() < fin)
            FProceso.waitForReadyRead(200);
        const QByteArray n = FProceso.readLine().trimmed();
        if (n.isEmpty()) {
            FCausa = QStringLiteral("Xvfb no ha dicho su pantalla: ") +
                     QString::fromLocal8Bit(FProceso.readAllStandardError().trimmed());
            Para();
            return;
        }
        FDisplay = QStringLiteral(":") + QString::fromLatin1(n);
        while (!Responde()) {
            if (FProceso.state() != QProcess::Running || ahoraMs() > fin) {
                FCausa = QStringLiteral("la pantalla %1 de Xvfb no responde").arg(FDisplay);
                Para();
                return;
            }
            QThread::msleep(100);
        }
        FCausa.clear();
    }
    void Para()
    {
        FDisplay.clear();
        if (FProceso.state() != QProcess::NotRunning) {
            FProceso.terminate();
            if (!FProceso.waitForFinished(10000))
                FProceso.kill();
            FProceso.waitForFinished(10000);
        }
    }

    QProcess FProceso;
    QString FDisplay, FCausa;
};


// Waits until a window whose name matches is shown; its id (empty after
// SegundosMax or when the program ended).
QByteArray esperaVentana(const QString& display, const QString& nombre, QProcess& programa, double SegundosMax)
{
    const double fin = ahoraMs() + SegundosMax * 1000;
    while (ahoraMs() < fin && programa.state() == QProcess::Running) {
        const QByteArray id =
            xdotool(display, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), nombre})
                .split('\n')
                .value(0);
        if (!id.isEmpty())
            return id;
    }
    return {};
}

// From exec to the main window ready: the start-up ends with the latest
// changes shown (a TALVEX.rtf of today is new every time), so their window
// marks the end. The log-in dialog's password is typed and confirmed as a
// user does; the typing itself (xdotool) is not counted. Counters: ms to the
// log-in dialog, ms from the log-in to the end, and the program's own CPU
// time (user + system, read from /proc before it is killed; medians of the
// runs): to the log-in dialog and in all, the password check included (it
// is measured alone by BM_VerificaClave). Each run is killed at the end:
// nothing has been written to the tables by then.
void BM_ProcesoHastaVentanaPrincipal(benchmark::State& state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        talvex::bench::skip(state, "xdotool no está instalado (scripts/packages.txt)");
        return;
    }
    const QString carpeta = carpetaDeTaller();
    {
        QFile rtf(QDir(carpeta).filePath(QStringLiteral("TALVEX.rtf")));
        rtf.open(QIODevice::WriteOnly);
        rtf.write("{\\rtf1\\ansi Cambios de la versi\\'f3n.\\par}");
    }
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
        talvex::bench::skip(state, "Xvfb no está instalado (scripts/packages.txt)");
        return;
    }
    // An X server installed that does not start or answer fails the run.
    const ServidorX& x = ServidorX::Uno();
    if (x.Display().isEmpty()) {
        state.SkipWithError(x.Causa().toUtf8().constData());
        return;
    }
    const QString talvex = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("talvex"));
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("DISPLAY"), x.Display());
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    entorno.insert(QStringLiteral("TALVEX_DATOS"), carpeta);
    double hastaEntrada = 0, trasEntrada = 0;
    std::vector<double> cpuEntrada, cpuTotal;
    for (auto _ : state) {
        QProcess programa;
        programa.setProcessEnvironment(entorno);
        programa.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const double t0 = ahoraMs();
        programa.start(talvex, {});
        programa.waitForStarted(10000);
        const QByteArray entrada = esperaVentana(x.Display(), QStringLiteral("^Entrada al programa$"), programa, 60);
        const double t1 = ahoraMs();
        const double cpu1 = cpuMs(programa.processId());
        if (entrada.isEmpty()) {
            const bool termino = programa.state() != QProcess::Running;
            qWarning() << "talvex:" << programa.state() << programa.exitCode() << programa.readAllStandardOutput()
                       << xdotool(x.Display(), {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral(".")});
            programa.kill();
            programa.waitForFinished(5000);
            const std::string causa =
                termino ? QStringLiteral("talvex ha terminado con el código %1 antes de la entrada al programa")
                              .arg(programa.exitCode())
                              .toStdString()
                        : std::string("no ha aparecido la entrada al programa en 60 s");
            state.SkipWithError(causa.c_str());
            break;
        }
        xdotool(x.Display(), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::fromLatin1(entrada)});
        xdotool(x.Display(), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("0"), kClave});
        xdotool(x.Display(), {QStringLiteral("key"), QStringLiteral("Return")});
        const double t2 = ahoraMs();
        const QByteArray fin = esperaVentana(x.Display(), QStringLiteral("cambios del programa$"), programa, 60);
        const double t3 = ahoraMs();
        const double cpu3 = cpuMs(programa.processId());
        programa.kill();
        programa.waitForFinished(5000);
        if (fin.isEmpty()) {
            state.SkipWithError("la ventana principal no ha terminado de arrancar");
            break;
        }
        hastaEntrada += t1 - t0;
        trasEntrada += t3 - t2;
        cpuEntrada.push_back(cpu1);
        cpuTotal.push_back(cpu3);
        state.SetIterationTime((t1 - t0 + t3 - t2) / 1000);
    }
    const double n = double(std::max<size_t>(1, cpuTotal.size()));
    state.counters["hasta_entrada_ms"] = hastaEntrada / n;
    state.counters["tras_entrada_ms"] = trasEntrada / n;
    state.counters["cpu_hasta_entrada_ms"] = mediana(cpuEntrada);
    state.counters["cpu_total_ms"] = mediana(cpuTotal);
    state.counters["arranques"] = double(cpuTotal.size());
}
BENCHMARK(BM_ProcesoHastaVentanaPrincipal)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
TALVEX_GOAL_MS("BM_ProcesoHastaVentanaPrincipal", "<", 1000, "start-up, exec to main window");
TALVEX_GOAL_COUNTER("BM_ProcesoHastaVentanaPrincipal", "cpu_total_ms", "<=", 500, "start-up CPU, exec to main window");
TALVEX_WORK_IS("BM_ProcesoHastaVentanaPrincipal", "arranques", 5, "start-ups run to the latest changes' window, the five");

// The password check alone (PBKDF2, 120,000 rounds): the share of the log-in.
void BM_VerificaClave(benchmark::State& state)
{
    const QString hash = DatosClaves::Clave_Hash(kClave);
    // The right password and a wrong one in turn: a check that accepted
    // without checking would accept them all.
    int aceptadas = 0, rechazadas = 0, n = 0;
    for (auto _ : state) {
        const bool buena = n++ % 2 == 0;
        const bool aceptada = DatosClaves::Clave_Verifica(buena ? kClave : kClave + QStringLiteral("x"), hash);
        aceptadas += buena && aceptada;
        rechazadas += !buena && !aceptada;
    }
    state.counters["aceptadas"] = aceptadas;
    state.counters["rechazadas"] = rechazadas;
}
BENCHMARK(BM_VerificaClave)->Unit(benchmark::kMillisecond)->Iterations(10);
TALVEX_WORK_IS("BM_VerificaClave", "aceptadas", 5, "the right password accepted, the five times it was typed");
TALVEX_WORK_IS("BM_VerificaClave", "rechazadas", 5, "a wrong one refused, the five times it was typed");

// Shows the options form, waits for its first paint, notes the time and
// cancels it.  Cancelling asks whether to leave without saving: that
// question is answered no, untimed (the time noted is the options form's).
class PrimeraPintura : public ModalRunner, public QObject {
public:
    explicit PrimeraPintura(const QElapsedTimer& reloj) : FReloj(reloj) {}
    int Run(TForm& form) override
    {
        const bool opciones = qobject_cast<TOpciones_Programa_Form*>(&form);
        if (!opciones) {
            ++Preguntas;
            form.SetModalResult(mrCancel);
            return mrCancel;
        }
        FPintado = false;
        form.installEventFilter(this);
        form.show();
        for (int i = 0; i < 1000 && !FPintado; ++i)
            QCoreApplication::processEvents();
        Ms = FReloj.nsecsElapsed() / 1e6;
        Pintadas += FPintado;
        form.removeEventFilter(this);
        form.SetModalResult(mrCancel);
        return mrCancel;
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            FPintado = true;
        return false;
    }
    double Ms = 0;
    int Pintadas = 0;     // the options form's first paints
    int Preguntas = 0;    // questions on leaving it

private:
    const QElapsedTimer& FReloj;
    bool FPintado = false;
};

void BM_OpcionesProgramaHastaPrimeraPintura(benchmark::State& state)
{
    static QTemporaryDir dir;
    {
        TData d(dir.path());
        bench::ClaveFija r(kClave);
        if (PrimerInicio::CarpetaNueva(d))
            PrimerInicio::Inicializa(d, r, &Demo::Llena);
    }
    General::Folder_SetExe(dir.path());
    General::Form_SetDesignSize(1024, 768);
    General::Screen_SetWorkAreaOverride(QRect(0, 0, 1366, 728));
    TData data(dir.path());
    Ui ui;
    if (!Global::Inicio(data, ui, {}, QStringLiteral("talvex"))) {
        state.SkipWithError("la secuencia de inicio falló");
        return;
    }
    QElapsedTimer reloj;
    auto runner = std::make_shared<PrimeraPintura>(reloj);
    auto anterior = FormRuntime::SetModalRunner(runner);
    for (auto _ : state) {
        reloj.start();
        Opciones_Programa::Abrir();
        state.SetIterationTime(runner->Ms / 1000.0);
    }
    state.counters["pintadas"] = runner->Pintadas;
    state.counters["preguntas"] = runner->Preguntas;
    FormRuntime::SetModalRunner(anterior);
    Global::CerrarTablas(data);
    General::Screen_SetWorkAreaOverride(QRect());
    General::Folder_SetExe(QString());
}
BENCHMARK(BM_OpcionesProgramaHastaPrimeraPintura)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
TALVEX_GOAL_MS("BM_OpcionesProgramaHastaPrimeraPintura", "<", 150, "program options to first paint");
TALVEX_WORK_IS("BM_OpcionesProgramaHastaPrimeraPintura", "pintadas", 20,
               "options forms that reached their first paint, the 20 opened");
TALVEX_WORK_IS("BM_OpcionesProgramaHastaPrimeraPintura", "preguntas", 20,
               "questions on leaving without saving, one for each of the 20");

} // namespace

TALVEX_BENCHMARK_QT_MAIN()
