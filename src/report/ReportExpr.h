#pragma once
// Texts of report views: "[...]" parts are replaced when the band prints.
// Inside the brackets:
//   PAGE#, TOTALPAGES (or TOTALPAGES#), DATE, TIME, LINE#   the run's values
//   FIELD, Name                a field of the band's dataset (or of the data
//                              bands being printed, innermost first), else a
//                              variable, else a field of a dataset the
//                              report knows
//   DataSet.FIELD, DataSet."FIELD"   a field of a named dataset
//   Function(arg, ...)         a user function; arguments are numbers,
//                              'texts' ('' for a quote), names or calls
// A name that is none of these is a fault of the layout: the run stops with
// a message.  The values put into the text are never expanded again.
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace db {
class TDataSet;
class TField;
} // namespace db

namespace report {

class TReport;

// What names resolve against while a band prints.
struct TExprScope {
    const TReport* Report = nullptr;
    std::vector<db::TDataSet*> DataSets;   // innermost first
    int PageNo = 0;
    int TotalPages = 0;
    int LineNo = 0;
    QDateTime Now;
};

// A text split into literal parts and expressions, parsed once.
class TTextTemplate {
public:
    explicit TTextTemplate(const QString& text);
    ~TTextTemplate();
    TTextTemplate(TTextTemplate&&) noexcept;
    TTextTemplate& operator=(TTextTemplate&&) noexcept;
    // The text holds no expression.
    bool IsLiteral() const;
    // Some expression reads the page number or the page count.
    bool UsesPage() const;
    // Some expression calls one of the report's functions, with arguments or
    // by a bare name.
    bool MayCallFunctions(const TReport& report) const;
    QString Expand(const TExprScope& scope, const QString& displayFormat) const;
    // The value of a text that is one expression alone (typed), else the
    // expanded text.
    QVariant Value(const TExprScope& scope) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A field's value as the texts see it: texts as text (null: ""), numbers
// and dates typed, blobs as bytes.
QVariant FieldValue(const db::TField& field);

QString ExpandText(const QString& text, const TExprScope& scope, const QString& displayFormat = QString());

// Display formats, with the Spanish separators (decimal ",", thousands ".").
// Numbers: up to three sections "positive;negative;zero"; 0 a digit always
// shown, # a digit shown when significant, "." the decimal point, "," (in
// the integer part) thousands grouping, other characters and 'quoted' or
// "quoted" texts printed as they stand.  Ties round to even.
QString FormatNumber(const QString& format, double value);
// Dates and times: d dd m mm yy yyyy h hh n nn s ss ("n" minutes), other
// characters as they stand.
QString FormatDateTime(const QString& format, const QDateTime& value);
// A value as text: numbers and dates through the format when one is given;
// without one, numbers in the general Spanish form and dates "dd/mm/yyyy".
QString FormatValue(const QVariant& value, const QString& format = QString());

} // namespace report
