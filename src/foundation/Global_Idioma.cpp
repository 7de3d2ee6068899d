/*
 * Loads the global language object and serves its identifier and texts; until that object exists,
 * both queries return an empty string.
 */
#include "foundation/Global_Idioma.h"

#include "foundation/Idioma.h"
#include "foundation/MainHooks.h"
#include "platform/base/Exceptions.h"

namespace talvex::Global {

void CargarIdioma()
{
    TIdioma_Idioma& idioma = Idioma::IdiomaGlobal_Crea();
    const QString id = QStringLiteral("ES");
    if (!idioma.LoadFn(id, false))
        throw EMessageAbort(QStringLiteral("Error leyendo idioma 'IDIOMA.") + id + QStringLiteral("'"));
    // Reached only after a successful load; a failed one throws and leaves the menu as it was.
    Main::Menu_AplicaPermisos();
}

QString IdiomaActual()
{
    const TIdioma_Idioma* idioma = Idioma::IdiomaGlobal();
    return idioma ? idioma->Id() : QString();
}

QString Texto(int Conjunto, int Id, int Linea)
{
    const TIdioma_Idioma* idioma = Idioma::IdiomaGlobal();
    if (!idioma)
        return {};
    const QString texto = idioma->GetTexto(Conjunto, Id);
    if (Linea <= 0)
        return texto;
    // Line Linea (1-based) of the CR LF separated text.
    qsizetype start = 0;
    for (int n = 1; n < Linea; ++n) {
        const qsizetype brk = texto.indexOf(QStringLiteral("\r\n"), start);
        if (brk < 0)
            return {};
        start = brk + 2;
    }
    const qsizetype end = texto.indexOf(QStringLiteral("\r\n"), start);
    return texto.mid(start, end < 0 ? -1 : end - start);
}

} // namespace talvex::Global
