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
// Equality ("==" and list values) is exact in both.
#include "store/Filtros.h"

namespace Filtros {

// A text as an expression literal: runs of other characters between double
// quotes, each double quote as Chr(34), each apostrophe as Chr(39), each
// control character (below code 32, and 127) as Chr(n), joined with "+";
// an empty text as "".
QString XBaseLiteral(const QString& value);

} // namespace Filtros

class TFiltros_String {
public:
    TFiltros_String() = default;
    explicit TFiltros_String(int padLen) : FPadLen(padLen) {}

    QString Texto() const;
    void SetTexto(const QString& texto);
    bool Vacio() const { return FTextoItemsTipo == ftitVacio; }
    TFiltros_TextoItemsTipo FiltroTipo() const { return FTextoItemsTipo; }
    const TFiltros_Strings& Items() const { return FTextoItems; }
    int PadLen() const { return FPadLen; }
    void SetPadLen(int padLen) { FPadLen = padLen; }
    QString FiltroLower() const;
    QString FiltroUpper() const;
    bool FiltroLowerVacio() const;
    bool FiltroUpperVacio() const;

    void DeControl(QWidget* ed);
    void AControl(QWidget* ed) const;
    void ControlCheck(QWidget* ed) const;
    void ControlCheck(QWidget* ed, TFiltros_Strings& filtros) const;
    void SetTexto_Abort(const QString& texto, const QString& mensajeError);

    bool ValorOk(const QString& valor) const;
    void AddEnTitulo(QString& titulo, const QString& soloLos, const QString& desdeEl, const QString& hastaEl,
                     const QString& del, const QString& al) const;
    void AddEnApolloQuery(QString& query, const QString& campo) const;
    bool AddEnApolloScopes(QString& scopeIni, QString& scopeFin) const;
    bool SetEnApolloScopes(QString& scopeIni, QString& scopeFin, QString& sco, const QString& indice) const;
    bool AddToTableRange(QStringList& keyFrom, QStringList& keyTo, bool inNewElement) const;
    bool IntersectWithOther(const TFiltros_String& other);

private:
    bool keys(QString& lower, QString& upper, QChar lowest, QChar highest) const;

    TFiltros_Strings FTextoItems;
    TFiltros_TextoItemsTipo FTextoItemsTipo = ftitVacio;
    int FPadLen = 0;
};

class TFiltros_Double {
public:
    TFiltros_Double() = default;
    TFiltros_Double(int padLen, int padDecs) : FPadLen(padLen), FPadDecs(padDecs) {}
    TFiltros_Double(int padLen, int padDecs, double min, double max)
        : FPadLen(padLen), FPadDecs(padDecs), FMin(min), FMax(max) {}
    // Pass doubles: two ints select (PadLen, PadDecs).
    TFiltros_Double(double min, double max) : FMin(min), FMax(max) {}

    QString Texto() const;
    void SetTexto(const QString& texto);
    bool Vacio() const { return FTextoItemsTipo == ftitVacio; }
    TFiltros_TextoItemsTipo FiltroTipo() const { return FTextoItemsTipo; }
    const TFiltros_Doubles& Items() const { return FTextoItems; }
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
    bool FiltroLowerVacio() const;
    bool FiltroUpperVacio() const;

    void DeControl(QWidget* ed);
    void AControl(QWidget* ed) const;
    void ControlCheck(QWidget* ed) const;
    void ControlCheck(QWidget* ed, TFiltros_Doubles& filtros) const;
    void SetTexto_Abort(const QString& texto, const QString& mensajeError);

    bool ValorOk(double valor) const;
    void AddEnTitulo(QString& titulo, const QString& soloLos, const QString& desdeEl, const QString& hastaEl,
                     const QString& del, const QString& al) const;
    void AddEnApolloQuery(QString& query, const QString& campo) const;
    bool AddEnApolloScopes(QString& scopeIni, QString& scopeFin) const;
    bool SetEnApolloScopes(QString& scopeIni, QString& scopeFin, QString& sco, const QString& indice) const;
    bool AddToTableRange(QStringList& keyFrom, QStringList& keyTo, bool inNewElement) const;

private:
    bool keys(QString& lower, QString& upper, bool forRange) const;

    TFiltros_Doubles FTextoItems;
    TFiltros_TextoItemsTipo FTextoItemsTipo = ftitVacio;
    int FPadLen = 0;
    int FPadDecs = 0;
    double FMin = 0;
    double FMax = 0;
};

class TFiltros_Date {
public:
    TFiltros_Date() = default;

    QString Texto() const;
    void SetTexto(const QString& texto);
    bool Vacio() const { return FTextoItemsTipo == ftitVacio; }
    TFiltros_TextoItemsTipo FiltroTipo() const { return FTextoItemsTipo; }
    const TFiltros_Dates& Items() const { return FTextoItems; }
    General::TDateTime FiltroLower() const;
    General::TDateTime FiltroUpper() const;
    bool FiltroLowerVacio() const;
    bool FiltroUpperVacio() const;

    void DeControl(QWidget* ed);
    void AControl(QWidget* ed) const;
    void ControlCheck(QWidget* ed) const;
    void ControlCheck(QWidget* ed, TFiltros_Dates& filtros) const;
    void SetTexto_Abort(const QString& texto, const QString& mensajeError);

    bool ValorOk(General::TDateTime valor) const;
    void AddEnTitulo(QString& titulo, const QString& soloLos, const QString& desdeEl, const QString& hastaEl,
                     const QString& del, const QString& al) const;
    void AddEnApolloQuery(QString& query, const QString& campo) const;
    bool AddEnApolloScopes(QString& scopeIni, QString& scopeFin) const;
    bool SetEnApolloScopes(QString& scopeIni, QString& scopeFin, QString& sco, const QString& indice) const;
    bool AddToTableRange(QStringList& keyFrom, QStringList& keyTo, bool inNewElement) const;

private:
    bool keys(QString& lower, QString& upper, bool forRange) const;

    TFiltros_Dates FTextoItems;
    TFiltros_TextoItemsTipo FTextoItemsTipo = ftitVacio;
};

class TFiltros_StringFormateado {
public:
    TFiltros_StringFormateado() = default;
    explicit TFiltros_StringFormateado(const QString& formato) : FFormato(formato) {}

    QString Texto() const;
    void SetTexto(const QString& texto);
    bool Vacio() const { return FTextoItemsTipo == ftitVacio; }
    TFiltros_TextoItemsTipo FiltroTipo() const { return FTextoItemsTipo; }
    const TFiltros_Strings& Items() const { return FTextoItems; }
    const QString& Formato() const { return FFormato; }
    // Raises the parameter error for an invalid format (left unchanged).
    void SetFormato(const QString& formato);

    void DeControl(QWidget* ed);
    void AControl(QWidget* ed) const;
    void ControlCheck(QWidget* ed) const;
    void ControlCheck(QWidget* ed, TFiltros_Strings& filtros) const;
    void SetTexto_Abort(const QString& texto, const QString& mensajeError);

    // One text per part of the format.
    bool ValorOk(const QStringList& valor) const;
    void AddEnTitulo(QString& titulo, const QString& soloLos, const QString& desdeEl, const QString& hastaEl,
                     const QString& del, const QString& al) const;
    void AddEnApolloQuery(QString& query, const QStringList& campos) const;
    bool AddEnApolloScopes(QString& scopeIni, QString& scopeFin) const;
    bool SetEnApolloScopes(QString& scopeIni, QString& scopeFin, QString& sco, const QString& indice) const;

private:
    bool keys(QString& lower, QString& upper) const;
    int compare(const QStringList& valor, const QString& item, const TFiltros_FormatoItems& format) const;

    TFiltros_Strings FTextoItems;
    TFiltros_TextoItemsTipo FTextoItemsTipo = ftitVacio;
    QString FFormato;
};
