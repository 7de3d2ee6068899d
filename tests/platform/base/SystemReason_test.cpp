// The system's reasons worded in Spanish, and the whole-file writer: all or
// nothing, with the reason.  The source scans keep every message that tells
// a system reason on the one wording and every file the program writes on
// the one writer.
#include "platform/base/SystemReason.h"
#include "platform/base/WholeFile.h"
#include "TestChildProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace talvex;

namespace {

TEST(SystemReason, EveryReasonIsWordedInSpanish)
{
    EXPECT_EQ(SystemReason(ENOSPC), QStringLiteral("No queda espacio en el dispositivo"));
    EXPECT_EQ(SystemReason(EROFS), QStringLiteral("Sistema de ficheros de solo lectura"));
    EXPECT_EQ(SystemReason(EACCES), QStringLiteral("Permiso denegado"));
    EXPECT_EQ(SystemReason(9999), QStringLiteral("Error del sistema 9999"));
    // The system's own words, in English or in the language it runs in,
    // come out in Spanish; any other text as it came.
    EXPECT_EQ(SystemReasonOfText(QStringLiteral("No space left on device")), SystemReason(ENOSPC));
    EXPECT_EQ(SystemReasonOfText(QStringLiteral("Read-only file system")), SystemReason(EROFS));
    EXPECT_EQ(SystemReasonOfText(QString::fromLocal8Bit(std::strerror(EIO))), SystemReason(EIO));
    EXPECT_EQ(SystemReasonOfText(QStringLiteral("fichero dañado")), QStringLiteral("fichero dañado"));
    // Every errno a file operation meets has its own Spanish words.
    std::set<QString> vistos;
    for (int e : {EPERM, ENOENT, EIO, EACCES, EEXIST, EISDIR, ENOTDIR, ENFILE, EMFILE, EFBIG, ENOSPC, EROFS,
                  ENAMETOOLONG, ENOLCK, EDQUOT, ESTALE, EBUSY, ETXTBSY, EXDEV, ENOTEMPTY, ELOOP}) {
        const QString r = SystemReason(e);
        EXPECT_FALSE(r.startsWith(QStringLiteral("Error del sistema"))) << e;
        EXPECT_NE(r, QString::fromLocal8Bit(strerror_l(e, newlocale(LC_ALL_MASK, "C", locale_t(nullptr))))) << e;
        EXPECT_TRUE(vistos.insert(r).second) << r.toStdString();
    }
}

TEST(SystemReason, AFileThatCannotBeOpenedGivesItsReason)
{
    QTemporaryDir dir;
    QFile falta(dir.filePath(QStringLiteral("no/existe.txt")));
    EXPECT_FALSE(falta.open(QIODevice::ReadOnly));
    EXPECT_EQ(FileReason(falta), SystemReason(ENOENT));
    QFile carpeta(dir.path());
    EXPECT_FALSE(carpeta.open(QIODevice::WriteOnly));
    EXPECT_EQ(FileReason(carpeta), SystemReason(EISDIR));
    // A failure the file classes know only by its kind.
    EXPECT_EQ(FileReason(QFile()), QStringLiteral("Error desconocido"));
    EXPECT_EQ(FileReason(QFile(), ENOSPC), SystemReason(ENOSPC));
}

TEST(SystemReason, ASystemAbortTellsTheFileTheActionAndTheReason)
{
    const ESystemAbort e(QStringLiteral("/datos/#TMP_X.SMT"), QStringLiteral("error de escritura"), ENOSPC);
    EXPECT_EQ(e.message(), QStringLiteral("/datos/#TMP_X.SMT: error de escritura (No queda espacio en el dispositivo)"));
    EXPECT_EQ(e.on(QStringLiteral("/datos/CLIENTES.DBF")).message(),
              QStringLiteral("/datos/CLIENTES.DBF: error de escritura (No queda espacio en el dispositivo)"));
    EXPECT_EQ(e.error(), ENOSPC);
}

QString conLimite(qint64 Limite, const std::function<QString()>& Escribe)
{
    return QString::fromUtf8(talvex_test::RunWithFileSizeLimit(Limite, [&] { return Escribe().toUtf8(); }));
}

TEST(WholeFile, AFileThatDoesNotFitIsRefusedWithItsReasonAndTheOldFileKept)
{
    QTemporaryDir dir;
    const QString fichero = dir.filePath(QStringLiteral("DATOS.BIN"));
    {
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antiguo");
    }
    const QByteArray grande(10000, 'x');
    EXPECT_EQ(conLimite(4096, [&] { return SaveWhole(fichero, grande); }), SystemReason(EFBIG));
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("antiguo"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("DATOS.BIN")});
    // What fits is written whole.
    EXPECT_EQ(conLimite(20000, [&] { return SaveWhole(fichero, grande); }), QString());
    // A pipe (as a device) is written where it is, never replaced by a
    // plain file.  One of the test's own, read from here.
    const QString tubo = dir.filePath(QStringLiteral("TUBO"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(tubo).constData(), 0600), 0);
    const int lector = ::open(QFile::encodeName(tubo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(lector, 0);
    EXPECT_EQ(SaveWhole(tubo, QByteArray("por el tubo")), QString());
    char leido[32] = {};
    EXPECT_EQ(::read(lector, leido, sizeof leido), 11);
    ::close(lector);
    EXPECT_EQ(QByteArray(leido), QByteArray("por el tubo"));
    EXPECT_FALSE(QFileInfo(tubo).isFile());
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), grande);
}

// The program's sources, comments and string literals left out.
struct Fuente {
    QString Ruta;     // relative to src
    QString Codigo;
};

std::vector<Fuente> fuentes()
{
    static const QRegularExpression comentarioOCadena(QStringLiteral(
        R"re(R"([^()\\\s]{0,16})\([\s\S]*?\)\1"|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'|//[^\n]*|/\*[\s\S]*?\*/)re"));
    std::vector<Fuente> v;
    const QDir src(QStringLiteral(TALVEX_SOURCE_DIR "/src"));
    QDirIterator it(src.path(), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString texto = QString::fromUtf8(f.readAll());
        QString codigo;
        qsizetype desde = 0;
        for (auto m = comentarioOCadena.globalMatch(texto); m.hasNext();) {
            const auto hit = m.next();
            codigo += QStringView(texto).mid(desde, hit.capturedStart() - desde);
            codigo += QStringLiteral("\"\"");
            desde = hit.capturedEnd();
        }
        codigo += QStringView(texto).mid(desde);
        v.push_back({src.relativeFilePath(f.fileName()), codigo});
    }
    return v;
}

// A reason the system gives reaches the user through SystemReason.h only:
// no message takes the system's text (strerror, the file classes' error
// string) as it comes.
TEST(SystemReasonScan, NoMessageTakesTheSystemsTextAsItComes)
{
    static const QRegularExpression crudo(QStringLiteral(R"(\b\w*strerror\w*\s*\(|\berrorString\s*\(\s*\))"));
    // A system's text handed to the rewording is no raw text.
    static const QRegularExpression reformulado(QStringLiteral(R"(SystemReasonOfText\s*\([^;]*?errorString\s*\(\s*\)\s*\))"));
    const std::vector<Fuente> v = fuentes();
    ASSERT_GT(v.size(), 500u) << "the scan found too few sources";
    for (const Fuente& f : v) {
        if (f.Ruta == QLatin1String("platform/base/SystemReason.cpp"))
            continue;
        QString codigo = f.Codigo;
        codigo.remove(reformulado);
        for (auto m = crudo.globalMatch(codigo); m.hasNext();) {
            const auto hit = m.next();
            ADD_FAILURE() << f.Ruta.toStdString() << ": " << hit.captured().toStdString();
        }
    }
}

// Every file the program writes whole is written by the whole-file writer
// (WholeFile.h): all or nothing, with the reason.  Files opened for writing
// elsewhere are in-memory buffers, the table engine's own files (written
// with its own crash safety), the log (appended line by line) and the
// download (streamed into a save file that only a complete body commits).
TEST(WholeFileScan, EveryFileWrittenWholeGoesThroughTheWholeFileWriter)
{
    static const QRegularExpression abre(
        QStringLiteral(R"(([\w.\->]+?)\s*(?:\.|->)\s*open\s*\(([^;]*?(?:WriteOnly|ReadWrite|Append)[^;]*?)\))"));
    static const QRegularExpression guardado(QStringLiteral(R"(\bQSaveFile\b)"));
    const std::set<QString> propios = {
        QStringLiteral("platform/base/WholeFile.cpp"),      // the writer
        QStringLiteral("foundation/general/MyLog.cpp"),     // the log, appended
        QStringLiteral("graphics/General_Http.cpp"),        // the download, streamed
    };
    int buffers = 0;
    for (const Fuente& f : fuentes()) {
        if (f.Ruta.startsWith(QLatin1String("platform/xbase/")) || propios.count(f.Ruta))
            continue;
        if (guardado.match(f.Codigo).hasMatch())
            ADD_FAILURE() << f.Ruta.toStdString() << ": a save file of its own";
        for (auto m = abre.globalMatch(f.Codigo); m.hasNext();) {
            const auto hit = m.next();
            QString nombre = hit.captured(1);
            nombre = nombre.mid(nombre.lastIndexOf(QRegularExpression(QStringLiteral("[.>]"))) + 1);
            // Declared as a buffer in the same file, or handed one.
            const QRegularExpression buffer(QStringLiteral(R"(\bQBuffer\s*[*&]?\s*%1\b|%1\s*=\s*(?:new\s+QBuffer|std::make_unique<QBuffer>|qobject_cast<QBuffer\s*\*>))")
                                                .arg(QRegularExpression::escape(nombre)));
            if (buffer.match(f.Codigo).hasMatch()) {
                ++buffers;
                continue;
            }
            if (hit.captured(2).contains(QLatin1String("FileHandle::Mode")))
                continue;   // the engine's file handle (journals, turns)
            ADD_FAILURE() << f.Ruta.toStdString() << ": " << hit.captured().toStdString();
        }
    }
    EXPECT_GT(buffers, 5) << "the scan found too few opens";
}

} // namespace
