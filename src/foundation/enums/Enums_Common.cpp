/*
 * Looks up the text of a value in a given Forma, fills combo boxes and joins the four partial
 * lists of enumerations. LlenaCombo hands Texto to LlenaComboOrdinales, which calls it for each
 * row. Unknown values and Formas yield an empty string, not an error.
 */
#include "foundation/enums/Enums_Common.h"
#include "foundation/enums/Enums_Tables.h"
#include "foundation/idioma/Global_Idioma.h"

#include <vector>

namespace talvex::Datos::detail {

QString Texto(const EnumTextos& e, int value, int forma)
{
    if (value < 0 || value > e.Last)
        return {};
    // Texts compiled into the program win over a language reference with the same Forma.
    for (const TextoForma& f : e.Programa)
        if (f.Forma == forma)
            return QString::fromUtf8(f.Textos[std::size_t(value)]);
    for (const TextoIdioma& t : e.Idioma) {
        if (t.Forma != forma)
            continue;
        if (value == 0 && !e.IdiomaValor0)
            return {};
        return Global::Texto(t.Ref.Conjunto, t.Ref.Texto, value + 1);
    }
    return {};
}

void LlenaCombo(const EnumTextos& e, ComboTarget* combo, bool conTodos)
{
    LlenaComboOrdinales(combo, conTodos, 1, e.Last, [&e](int v) { return Texto(e, v, 0); });
}

void LlenaComboOrdinales(ComboTarget* combo, bool conTodos, int primero, int ultimo,
                         const std::function<QString(int)>& texto, const std::function<bool(int)>& incluido)
{
    if (!combo)
        return;
    const bool db = combo->HasStoredValues();
    combo->ClearItems();
    if (db)
        combo->ClearValues();
    if (conTodos) {
        combo->AddItem(QStringLiteral("<Todos>"));
        if (db)
            combo->AddValue(QString());
    }
    for (int v = primero; v <= ultimo; ++v) {
        if (incluido && !incluido(v))
            continue;
        combo->AddItem(texto(v));
        if (db)
            combo->AddValue(QString::number(v));
    }
    combo->SetDropDownCount(combo->ItemCount());
}

std::span<const EnumTextos* const> Enumeraciones()
{
    // Built on the first call; the returned span stays valid because the vector is static and
    // const.
    static const std::vector<const EnumTextos*> all = [] {
        std::vector<const EnumTextos*> v;
        for (auto part : {EnumeracionesPerfiles(), EnumeracionesAccesorios(),
                          EnumeracionesEstructura(), EnumeracionesDocumentos()})
            v.insert(v.end(), part.begin(), part.end());
        return v;
    }();
    return all;
}

} // namespace talvex::Datos::detail
