#include "upgrade/Actualizar_Diario.h"

#include "foundation/General_Abort.h"

#include <QFile>
#include <QSaveFile>

namespace talvex::Actualizar {

namespace {

const QByteArray kCabecera = "TALVEX-DiarioActualizacion 1";
// Bounded: a journal holds a few dozen short lines.
constexpr qint64 kTamanyoMaximo = 1 << 20;

} // namespace

void TDiarioActualizacion::Lee(const QString& Fichero)
{
    *this = TDiarioActualizacion();
    const QString error = QStringLiteral("El diario de la actualización no se puede leer: ") + Fichero;
    QFile f(Fichero);
    General::AbortMsgIf(!f.open(QIODevice::ReadOnly) || f.size() > kTamanyoMaximo, error);
    const QList<QByteArray> lineas = f.readAll().split('\n');
    General::AbortMsgIf(lineas.isEmpty() || lineas.first().trimmed() != kCabecera, error);
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        const QString linea = QString::fromUtf8(lineas[i]).trimmed();
        if (linea.isEmpty())
            continue;
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        General::AbortMsgIf(igual <= 0, error);
        const QString clave = linea.left(igual);
        const QString valor = linea.mid(igual + 1);
        if (clave == QLatin1String("Desde"))
            Desde = valor;
        else if (clave == QLatin1String("Hacia"))
            Hacia = valor;
        else if (clave == QLatin1String("Empezada"))
            Empezada = valor;
        else if (clave == QLatin1String("Copia"))
            Copia = valor;
        else if (clave == QLatin1String("Estado"))
            Estado = valor;
        else if (clave == QLatin1String("Hecho"))
            Hechos << valor;
        else if (clave == QLatin1String("Pendiente"))
            Pendiente = valor;
        else if (clave == QLatin1String("Sustituye")) {
            const qsizetype barra = valor.indexOf(QLatin1Char('|'));
            General::AbortMsgIf(barra <= 0, error);
            Sustituciones.emplace_back(valor.left(barra), valor.mid(barra + 1));
        } else
            General::AbortMsg(error);
    }
    General::AbortMsgIf(Estado != kEnCurso && Estado != kTerminada, error);
    // The backup folder stays inside the data folder.
    General::AbortMsgIf(Copia.isEmpty() || Copia.contains(QLatin1String("..")) || Copia.startsWith(QLatin1Char('/')),
                        error);
}

void TDiarioActualizacion::Escribe(const QString& Fichero) const
{
    QByteArray texto = kCabecera + '\n';
    auto linea = [&texto](const char* clave, const QString& valor) {
        texto += clave;
        texto += '=';
        texto += valor.toUtf8();
        texto += '\n';
    };
    linea("Desde", Desde);
    linea("Hacia", Hacia);
    linea("Empezada", Empezada);
    linea("Copia", Copia);
    linea("Estado", Estado);
    for (const QString& h : Hechos)
        linea("Hecho", h);
    if (!Pendiente.isEmpty())
        linea("Pendiente", Pendiente);
    for (const auto& [fichero, temporal] : Sustituciones)
        linea("Sustituye", fichero + QLatin1Char('|') + temporal);
    QSaveFile f(Fichero);
    const bool ok = f.open(QIODevice::WriteOnly) && f.write(texto) == texto.size() && f.commit();
    General::AbortMsgIf(!ok, QStringLiteral("No se ha podido escribir el diario de la actualización: ") + Fichero);
}

} // namespace talvex::Actualizar
