#pragma once
// Typed filters: one parsed filter text for one kind of value, turned into a
// test of values, a title line, index scope keys, table range keys and a
// query of the table engine's expression language.
//
// Queries: field names come only from the calling code; every value is
// re-written from its parsed form (texts as literals built by
// Filtros::XBaseLiteral, numbers re-formatted, dates as yyyymmdd digits), so
// nothing the user typed is ever read as part of the expression.
//
// Text order: ValorOk compares texts in the program's Spanish collation
// (General::Str_Compare, ICU), while the engine compares keys and query texts
// byte by byte in its own collating sequence (xbase::Collation), on the
// fields as stored (padded with blanks, not trimmed on the left).  Both agree
// on codes of upper-case ASCII letters, digits, blanks and most punctuation
// ("/", ".", "_", "(", ")", quotes), with no leading blanks.  They differ:
//  - apostrophe and hyphen: the engine sorts them before the blank, so with
//    the padding "A1-X" is below "A1"; the Spanish collation puts "A1" first;
//  - letter case: the engine orders "a" just before "A" at the first
//    differing position ("Ab" > "aC"); the Spanish collation looks at case
//    only when the letters are otherwise equal ("Ab" < "aC");
//  - accented letters and "ñ" follow their base letter in both, but the
//    Spanish collation weighs the accent after the letters, the engine at
//    its position;
//  - control characters are ignored by the Spanish collation and sort first
//    in the engine;
//  - number keys written by STR order negative numbers wrongly (a scope over
//    negative numbers misses or adds records); bounds with more decimals
//    than the key are rounded to the key's decimals, so such a scope may
//    hold records ValorOk rejects (callers test each record with ValorOk).
// Equality ("==" and list values) is exact in both.  Keys are 8-bit: a text
// filter holding a character outside Windows-1252 gives no scope (its caller
// walks the table and tests ValorOk).
#include "store/Filtros.h"

#include <functional>

namespace Filtros {

// A text as an expression literal: runs of other characters between double
// quotes, each double quote as Chr(34), each apostrophe as Chr(39), each
// control character (below code 32, and 127) as Chr(n), joined with "+";
// an empty text as "".
QString XBaseLiteral(const QString& value);

// Whether a filter of this kind has a lower (upper) bound.
inline bool TipoConInferior(TFiltros_TextoItemsTipo k)
{
    return k == ftitVarios || k == ftitRangoDe || k == ftitRangoDeA;
}
inline bool TipoConSuperior(TFiltros_TextoItemsTipo k)
{
    return k == ftitVarios || k == ftitRangoA || k == ftitRangoDeA;
}

// Index scopes and table ranges from a filter's bounds (keys: false when it
// has none): added to the keys given, or set with the index.
using TKeysFn = std::function<bool(QString& lower, QString& upper)>;
bool Scopes_Add(const TKeysFn& keys, QString& scopeIni, QString& scopeFin);
bool Scopes_Set(const TKeysFn& keys, QString& scopeIni, QString& scopeFin, QString& sco, const QString& indice);
bool TableRange_Add(const TKeysFn& keys, QStringList& keyFrom, QStringList& keyTo, bool inNewElement);

} // namespace Filtros

// What the four typed filters share: the parsed items with their kind, the
// bounds they have, the round trip through an edit control, index scopes and
// table ranges.  Each filter supplies Texto, SetTexto, CheckTexto (its kind's
// check of a filter text, raising the message abort with mensajeError), and
// for scopes and ranges ScopeKeys and RangeKeys (its bounds as index keys and
// as table range keys; false when it has none).
template <class Filtro, class TItems>
class TFiltros_Base {
public:
    bool Vacio() const { return FTextoItemsTipo == ftitVacio; }
    TFiltros_TextoItemsTipo FiltroTipo() const { return FTextoItemsTipo; }
    const TItems& Items() const { return FTextoItems; }
    bool FiltroLowerVacio() const { return !Filtros::TipoConInferior(FTextoItemsTipo); }
    bool FiltroUpperVacio() const { return !Filtros::TipoConSuperior(FTextoItemsTipo); }

    void DeControl(QWidget* ed)
    {
        QString texto;
        if (Filtros::Control_GetTexto(ed, texto))
            filtro().SetTexto(texto);
    }
    void AControl(QWidget* ed) const { Filtros::Control_SetTexto(ed, filtro().Texto()); }
    void SetTexto_Abort(const QString& texto, const QString& mensajeError)
    {
        filtro().CheckTexto(texto, mensajeError);
        filtro().SetTexto(texto);
    }

    bool AddEnApolloScopes(QString& scopeIni, QString& scopeFin) const
    {
        return Filtros::Scopes_Add(scopeKeys(), scopeIni, scopeFin);
    }
    bool SetEnApolloScopes(QString& scopeIni, QString& scopeFin, QString& sco, const QString& indice) const
    {
        return Filtros::Scopes_Set(scopeKeys(), scopeIni, scopeFin, sco, indice);
    }
    bool AddToTableRange(QStringList& keyFrom, QStringList& keyTo, bool inNewElement) const
    {
        return Filtros::TableRange_Add([this](QString& lower, QString& upper) { return filtro().RangeKeys(lower, upper); },
                                       keyFrom, keyTo, inNewElement);
    }

protected:
    TItems FTextoItems;
    TFiltros_TextoItemsTipo FTextoItemsTipo = ftitVacio;

private:
    Filtro& filtro() { return static_cast<Filtro&>(*this); }
    const Filtro& filtro() const { return static_cast<const Filtro&>(*this); }
    Filtros::TKeysFn scopeKeys() const
    {
        return [this](QString& lower, QString& upper) { return filtro().ScopeKeys(lower, upper); };
    }
};

class TFiltros_String : public TFiltros_Base<TFiltros_String, TFiltros_Strings> {
public:
    TFiltros_String() = default;
    explicit TFiltros_String(int padLen) : FPadLen(padLen) {}

    QString Texto() const;
    void SetTexto(const QString& texto);
    int PadLen() const { return FPadLen; }
    void SetPadLen(int padLen) { FPadLen = padLen; }
    QString FiltroLower() const;
    QString FiltroUpper() const;

    void ControlCheck(QWidget* ed) const;
    void ControlCheck(QWidget* ed, TFiltros_Strings& filtros) const;

    bool ValorOk(const QString& valor) const;
    void AddEnTitulo(QString& titulo, const QString& soloLos, const QString& desdeEl, const QString& hastaEl,
                     const QString& del, const QString& al) const;
    void AddEnApolloQuery(QString& query, const QString& campo) const;
    bool IntersectWithOther(const TFiltros_String& other);

private:
    friend class TFiltros_Base<TFiltros_String, TFiltros_Strings>;
    void CheckTexto(const QString& texto, const QString& mensajeError) const;
    bool ScopeKeys(QString& lower, QString& upper) const;
    bool RangeKeys(QString& lower, QString& upper) const;
    bool keys(QString& lower, QString& upper, QChar lowest, QChar highest) const;

    int FPadLen = 0;
};

class TFiltros_Double : public TFiltros_Base<TFiltros_Double, TFiltros_Doubles> {
public:
    TFiltros_Double() = default;
    TFiltros_Double(int padLen, int padDecs) : FPadLen(padLen), FPadDecs(padDecs) {}
    TFiltros_Double(int padLen, int padDecs, double min, double max)
        : FPadLen(padLen), FPadDecs(padDecs), FMin(min), FMax(max) {}
    // Pass doubles: two ints select (PadLen, PadDecs).
    TFiltros_Double(double min, double max) : FMin(min), FMax(max) {}

    QString Texto() const;
    void SetTexto(const QString& texto);
    int PadLen() const { return FPadLen; }
    void SetPadLen(int v) { FPadLen = v; }
    int PadDecs() const { return FPadDecs; }
    void SetPadDecs(int v) { FPadDecs = v; }
    double Min() const { return FMin; }
    void SetMin(double v) { FMin = v; }
    double Max() const { return FMax; }
    void SetMax(double v) { FMax = v; }
    double FiltroLower() const;
    double FiltroUpper() const;

    void ControlCheck(QWidget* ed) const;
    void ControlCheck(QWidget* ed, TFiltros_Doubles& filtros) const;

    bool ValorOk(double valor) const;
    void AddEnTitulo(QString& titulo, const QString& soloLos, const QString& desdeEl, const QString& hastaEl,
                     const QString& del, const QString& al) const;
    void AddEnApolloQuery(QString& query, const QString& campo) const;

private:
    friend class TFiltros_Base<TFiltros_Double, TFiltros_Doubles>;
    void CheckTexto(const QString& texto, const QString& mensajeError) const;
    bool ScopeKeys(QString& lower, QString& upper) const;
    bool RangeKeys(QString& lower, QString& upper) const;
    bool keys(QString& lower, QString& upper, bool forRange) const;

    int FPadLen = 0;
    int FPadDecs = 0;
    double FMin = 0;
    double FMax = 0;
};

class TFiltros_Date : public TFiltros_Base<TFiltros_Date, TFiltros_Dates> {
public:
    TFiltros_Date() = default;

    QString Texto() const;
    void SetTexto(const QString& texto);
    General::TDateTime FiltroLower() const;
    General::TDateTime FiltroUpper() const;

    void ControlCheck(QWidget* ed) const;
    void ControlCheck(QWidget* ed, TFiltros_Dates& filtros) const;

    bool ValorOk(General::TDateTime valor) const;
    void AddEnTitulo(QString& titulo, const QString& soloLos, const QString& desdeEl, const QString& hastaEl,
                     const QString& del, const QString& al) const;
    void AddEnApolloQuery(QString& query, const QString& campo) const;

private:
    friend class TFiltros_Base<TFiltros_Date, TFiltros_Dates>;
    void CheckTexto(const QString& texto, const QString& mensajeError) const;
    bool ScopeKeys(QString& lower, QString& upper) const;
    bool RangeKeys(QString& lower, QString& upper) const;
    bool keys(QString& lower, QString& upper, bool forRange) const;

};

class TFiltros_StringFormateado : public TFiltros_Base<TFiltros_StringFormateado, TFiltros_Strings> {
public:
    TFiltros_StringFormateado() = default;
    explicit TFiltros_StringFormateado(const QString& formato) : FFormato(formato) {}

    QString Texto() const;
    void SetTexto(const QString& texto);
    const QString& Formato() const { return FFormato; }
    // Raises the parameter error for an invalid format (left unchanged).
    void SetFormato(const QString& formato);

    void ControlCheck(QWidget* ed) const;
    void ControlCheck(QWidget* ed, TFiltros_Strings& filtros) const;

    // One text per part of the format.
    bool ValorOk(const QStringList& valor) const;
    void AddEnTitulo(QString& titulo, const QString& soloLos, const QString& desdeEl, const QString& hastaEl,
                     const QString& del, const QString& al) const;
    void AddEnApolloQuery(QString& query, const QStringList& campos) const;
    // Sets the scope with the index as given, blank or not.
    bool SetEnApolloScopes(QString& scopeIni, QString& scopeFin, QString& sco, const QString& indice) const;

private:
    friend class TFiltros_Base<TFiltros_StringFormateado, TFiltros_Strings>;
    void CheckTexto(const QString& texto, const QString& mensajeError) const;
    bool ScopeKeys(QString& lower, QString& upper) const;
    bool keys(QString& lower, QString& upper) const;
    int compare(const QStringList& valor, const QString& item, const TFiltros_FormatoItems& format) const;

    QString FFormato;
};
