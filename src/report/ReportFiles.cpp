/*
 * Writes an export to disk and names the image files made one per page. The naming and the test
 * that recognises such names share the same split of the file name, so a change to the pattern
 * must be made in both.
 */
#include "report/ReportFiles.h"

#include "platform/base/WholeFile.h"

#include <QFile>
#include <QFileInfo>

namespace report {

namespace {

// Always false, so a caller can return it directly; error may be null.
bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// The file name without the folder, split at the last dot of the name.
void splitName(const QString& fileName, QString& base, QString& suffix)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    base = dot < 0 ? name : name.left(dot);
    suffix = dot < 0 ? QString() : name.mid(dot);
}

} // namespace

bool SaveWhole(const QString& fileName, const QByteArray& bytes, QString* error)
{
    // The platform call answers with the reason, empty on success.
    if (const QString reason = talvex::SaveWhole(fileName, bytes); !reason.isEmpty())
        return fail(error, QStringLiteral("No se ha podido escribir todo el fichero (%1)").arg(reason));
    return true;
}

// The index counts from 0: "out/list.png" with 0 gives "out/list_p001.png". From page 1000 on the
// number simply grows wider.
QString PageFileName(const QString& fileName, int index)
{
    QString base;
    QString suffix;
    splitName(fileName, base, suffix);
    const QString name = base + QStringLiteral("_p") + QString::number(index + 1).rightJustified(3, u'0') + suffix;
    const QFileInfo info(fileName);
    return fileName.contains(u'/') ? info.path() + u'/' + name : name;
}

// The candidate is compared as a bare name, without its folder.
bool IsPageFileOf(const QString& fileName, const QString& candidate)
{
    QString base;
    QString suffix;
    splitName(fileName, base, suffix);
    const QString prefix = base + QStringLiteral("_p");
    if (!candidate.startsWith(prefix) || !candidate.endsWith(suffix))
        return false;
    // Three digits at least, as PageFileName pads them; longer numbers pass too.
    const qsizetype digits = candidate.size() - prefix.size() - suffix.size();
    if (digits < 3)
        return false;
    for (qsizetype i = prefix.size(); i < prefix.size() + digits; ++i)
        if (candidate.at(i) < u'0' || candidate.at(i) > u'9')
            return false;
    return true;
}

bool FailIncomplete(QString* error)
{
    if (error)
        *error = QStringLiteral("Las páginas del informe ya no están todas en memoria");
    return false;
}

} // namespace report
