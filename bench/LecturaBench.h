#pragma once
// What a file a benchmark wrote holds, read back apart from the code that
// wrote it: poppler's pdftotext for a PDF, unzip for a spreadsheet's sheet,
// the text as it is.  A tool that is not installed here leaves the benchmark
// not measured; a tool that ran and found the file empty or broken fails it,
// and its goals are missed.
#include "BenchGoals.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace talvex::bench {

// The standard output of a tool run on a file; empty with the reason when it
// did not give one, and `sinHerramienta` set when the tool is not installed.
inline QByteArray salidaDe(const QString& programa, const QStringList& argumentos, QString& error,
                           bool* sinHerramienta = nullptr)
{
    if (sinHerramienta)
        *sinHerramienta = false;
    if (QStandardPaths::findExecutable(programa).isEmpty()) {
        error = programa + QStringLiteral(": no está instalado");
        if (sinHerramienta)
            *sinHerramienta = true;
        return {};
    }
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const bool noArranca = p.error() == QProcess::FailedToStart;
        error = programa + QStringLiteral(": ")
                + (noArranca ? QStringLiteral("no se puede ejecutar")
                             : QString::fromUtf8(p.readAllStandardError()).simplified());
        if (sinHerramienta)
            *sinHerramienta = noArranca;
        return {};
    }
    return p.readAllStandardOutput();
}

// What a file prints: the distinct matches of a pattern's first group (the
// documents) and the pages.
struct Leido {
    int Distintos = 0;
    int Paginas = 0;
    QString Error;
    bool SinHerramienta = false;   // the tool that reads it is not installed
};

inline Leido lee(const QString& fichero, const QRegularExpression& patron)
{
    Leido l;
    QByteArray bytes;
    const QString sufijo = QFileInfo(fichero).suffix().toLower();
    if (sufijo == QLatin1String("pdf")) {
        bytes = salidaDe(QStringLiteral("pdftotext"),
                         {QStringLiteral("-enc"), QStringLiteral("UTF-8"), fichero, QStringLiteral("-")}, l.Error,
                         &l.SinHerramienta);
        l.Paginas = int(bytes.count('\f'));   // one after every page
    } else if (sufijo == QLatin1String("xlsx")) {
        bytes = salidaDe(QStringLiteral("unzip"),
                         {QStringLiteral("-p"), fichero, QStringLiteral("xl/worksheets/sheet1.xml")}, l.Error,
                         &l.SinHerramienta);
        l.Paginas = -1;   // the sheet's page breaks stop at Excel's limit
    } else {
        QFile f(fichero);
        if (f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
        else
            l.Error = fichero + QStringLiteral(": ") + f.errorString();
        l.Paginas = bytes.isEmpty() ? 0 : int(bytes.count('\f')) + 1;   // between pages
    }
    if (l.Error.isEmpty() && bytes.isEmpty())
        l.Error = fichero + QStringLiteral(": vacío");
    QSet<QString> vistos;
    for (auto it = patron.globalMatch(QString::fromUtf8(bytes)); it.hasNext();)
        vistos.insert(it.next().captured(1));
    l.Distintos = int(vistos.size());
    return l;
}

// A read-back that gave nothing: the benchmark not measured when the tool
// is not installed, failed otherwise (its goals missed with the reason).
inline void lecturaFallida(benchmark::State& state, const QString& fichero, const QString& error,
                           bool sinHerramienta)
{
    const std::string por = ("no se ha leído " + QFileInfo(fichero).fileName() + ": " + error).toStdString();
    if (sinHerramienta)
        skip(state, por);
    else
        state.SkipWithError(por.c_str());
}

inline void lecturaFallida(benchmark::State& state, const QString& fichero, const Leido& l)
{
    lecturaFallida(state, fichero, l.Error, l.SinHerramienta);
}

// The text of a PDF as pdftotext gives it; a failed read-back reported on
// the benchmark (lecturaFallida) gives an empty text and `leido` false.
inline QString textoPdf(benchmark::State& state, const QString& fichero, bool& leido)
{
    QString error;
    bool sinHerramienta = false;
    const QByteArray bytes =
        salidaDe(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), fichero, QStringLiteral("-")},
                 error, &sinHerramienta);
    leido = error.isEmpty() && !bytes.isEmpty();
    if (!leido)
        lecturaFallida(state, fichero, error.isEmpty() ? QStringLiteral("vacío") : error, sinHerramienta);
    return QString::fromUtf8(bytes);
}

// The times the texts occur, all added, in what a PDF prints (pdftotext's
// text): the rows of a listing that prints one of them in each.  A failed
// read-back is reported on the benchmark (lecturaFallida) and gives -1.
inline int vecesEnPdf(benchmark::State& state, const QString& fichero, const QStringList& textos)
{
    bool leido = false;
    const QString texto = textoPdf(state, fichero, leido);
    if (!leido)
        return -1;
    int n = 0;
    for (const QString& t : textos)
        n += int(texto.count(t));
    return n;
}

// The pages of a PDF file as Qt's writer marks them ("/Type /Page" objects,
// not "/Type /Pages"); 0 when there is no such file.  Cheap enough to count
// what each timed pass wrote.
inline int paginasPdf(const QString& fichero)
{
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = f.readAll();
    static const QByteArray pagina("/Page"), tipo("/Type");
    int n = 0;
    for (qsizetype i = bytes.indexOf(pagina); i >= 0; i = bytes.indexOf(pagina, i + pagina.size())) {
        const qsizetype tras = i + pagina.size();
        if (tras < bytes.size() && bytes[tras] == 's')
            continue;
        qsizetype antes = i;
        while (antes > 0 && QChar::isSpace(uchar(bytes[antes - 1])))
            --antes;
        n += antes >= tipo.size() && bytes.mid(antes - tipo.size(), tipo.size()) == tipo;
    }
    return n;
}

} // namespace talvex::bench
