/*
 * Loads the base language into the shared language object and gives the rest of the program its id
 * and texts. CarregarIdioma has to run first; until then the two readers return empty texts.
 */
#include "foundation/idioma/Global_Idioma.h"

#include "foundation/general/General_Text.h"
#include "foundation/idioma/Idioma.h"
#include "foundation/general/MainHooks.h"
#include "platform/base/Exceptions.h"

namespace talvex::Global {

void CargarIdioma()
{
    // The first load is the start-up's: the list of language files is taken
    // with it.
    if (!Idioma::IdiomaGlobal())
        Idioma::Idiomas_Busca();
    // Creation comes after the test above, which would otherwise find the object and skip the file
    // list.
    TIdioma_Idioma& idioma = Idioma::IdiomaGlobal_Crea();
    const QString id = QStringLiteral("ES");
    if (!idioma.LoadFn(id, false))
        throw EMessageAbort(QStringLiteral("Error leyendo idioma 'IDIOMA.") + id + QStringLiteral("'"));
    // Reached only after a successful load, so the menu is not rebuilt on a language that failed.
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
    return Linea > 0 ? General::Str_GetLine(texto, Linea) : texto;
}

} // namespace talvex::Global
