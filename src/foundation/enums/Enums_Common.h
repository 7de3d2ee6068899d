#pragma once
// Machinery shared by the domain enumerations of module Datos.
//
// Every enumeration numbers its values from 0; value 0 (…Unknow) means "not set
// or not readable". Stored numbers pass through a range clamp: 1..last gives
// that value, anything else (0, negative, too large, compared as a whole int)
// gives value 0. Writers store the ordinal as one signed byte.
//
// Display texts are chosen by a Forma: 0 = full text, N > 0 = abbreviation of
// at most N characters, -1 = short form for lists of conditions. Each
// enumeration answers only its own Formas; any other gives an empty text.
// The texts live in constant tables (EnumTextos), either held by the program
// or taken from the language tables (one text per Forma, one line per value).
#include <QString>

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace talvex {

// A (set, text) pair of the language tables that the program asks for. Every
// such pair written in the sources as IdiomaRef{set, text} (or as a literal
// Global::Texto(set, text, …) call) must exist in the shipped Idioma.ES; a
// test scans the sources for them.
struct IdiomaRef {
    int Conjunto;
    int Texto;
};

namespace Datos {

// A combo box filled from an enumeration. Implemented by the controls layer
// for its combo kinds; model code sees only this interface.
class ComboTarget {
public:
    virtual ~ComboTarget() = default;
    // True for a data-aware combo (TMyDbComboBox) whose items carry the
    // stored values written to its field.
    virtual bool HasStoredValues() const = 0;
    virtual void ClearItems() = 0;
    virtual void AddItem(const QString& text) = 0;
    virtual int ItemCount() const = 0;
    // Only called when HasStoredValues().
    virtual void ClearValues() = 0;
    virtual void AddValue(const QString& value) = 0;
    // Rows shown by the drop-down list without scrolling.
    virtual void SetDropDownCount(int count) = 0;
};

// A set of an enumeration: bit n stands for the value with ordinal n.
template <typename E, std::size_t N>
class EnumSet {
public:
    constexpr EnumSet() = default;
    void Include(E v) { if (ok(v)) bits_.set(std::size_t(v)); }
    void Exclude(E v) { if (ok(v)) bits_.reset(std::size_t(v)); }
    bool Contains(E v) const { return ok(v) && bits_.test(std::size_t(v)); }
    bool Empty() const { return bits_.none(); }
    std::size_t Count() const { return bits_.count(); }
    void Clear() { bits_.reset(); }
    const std::bitset<N>& Bits() const { return bits_; }
    std::bitset<N>& Bits() { return bits_; }
    bool operator==(const EnumSet&) const = default;

private:
    static bool ok(E v) { return int(v) >= 0 && std::size_t(int(v)) < N; }
    std::bitset<N> bits_;
};

namespace detail {

template <typename E, E Last>
constexpr E Clamp(int value)
{
    return (value >= 1 && value <= int(Last)) ? E(value) : E(0);
}

// Program-held texts of one Forma, one entry per ordinal (UTF-8).
struct TextoForma {
    int Forma;
    std::span<const char* const> Textos;
};

// Language-table text of one Forma: line n + 1 belongs to ordinal n.
struct TextoIdioma {
    int Forma;
    IdiomaRef Ref;
};

struct EnumTextos {
    const char* Nombre;
    int Last;
    std::span<const TextoForma> Programa;
    std::span<const TextoIdioma> Idioma;
    // True: value 0 also reads line 1 of its language text; false: value 0
    // gives the empty text without asking.
    bool IdiomaValor0;
};

template <int Last, std::size_t N>
constexpr TextoForma Forma(int forma, const char* const (&textos)[N])
{
    static_assert(N == std::size_t(Last) + 1, "one text per ordinal");
    return {forma, std::span<const char* const>(textos, N)};
}

QString Texto(const EnumTextos& e, int value, int forma);
void LlenaCombo(const EnumTextos& e, ComboTarget* combo, bool conTodos);
// Fills the combo with the ordinals primero..ultimo that incluido accepts
// (all without it), each shown by texto; with conTodos "<Todos>" (stored
// value empty) comes first.
void LlenaComboOrdinales(ComboTarget* combo, bool conTodos, int primero, int ultimo,
                         const std::function<QString(int)>& texto,
                         const std::function<bool(int)>& incluido = nullptr);

// Every text table of the enumerations, for tests and the language editor.
std::span<const EnumTextos* const> Enumeraciones();

} // namespace detail
} // namespace Datos
} // namespace talvex
