#pragma once
// For the enumeration sources only: the registries of their text tables and
// the definition of the per-enumeration text and combo routines.
#include "foundation/enums/Enums_Common.h"

namespace talvex::Datos::detail {

std::span<const EnumTextos* const> EnumeracionesPerfiles();
std::span<const EnumTextos* const> EnumeracionesAccesorios();
std::span<const EnumTextos* const> EnumeracionesEstructura();
std::span<const EnumTextos* const> EnumeracionesDocumentos();

} // namespace talvex::Datos::detail

// Defines Routine_Texto(Value, Forma) and Routine_LlenaCombo(Combo, ConTodos)
// over the text table Desc.
#define TALVEX_DATOS_ENUM_TEXTS(Routine, Type, Desc)                                             \
    QString Routine##_Texto(Type Value, int Forma) { return detail::Texto(Desc, Value, Forma); } \
    void Routine##_LlenaCombo(ComboTarget* Combo, bool ConTodos)                                 \
    {                                                                                            \
        detail::LlenaCombo(Desc, Combo, ConTodos);                                               \
    }

// Defines Routine_Texto(Value, Forma) alone, for enumerations without a filler.
#define TALVEX_DATOS_ENUM_TEXTO(Routine, Type, Desc)                                             \
    QString Routine##_Texto(Type Value, int Forma) { return detail::Texto(Desc, Value, Forma); }
