#pragma once
// Small datasets built in code and readers of prepared pages for the report
// engine's tests.
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "report/PreparedPages.h"
#include "report/Report.h"

#include <QImage>
#include <QRegularExpression>
#include <QStringList>

#include <memory>
#include <vector>

namespace reporttest {

// A page of 100 x 100 mm without margins: 377.95 units each way.
inline void SmallPage(report::TReport& r, double heightMm = 100)
{
    auto& p = r.Page();
    p.PaperWidth = 100;
    p.PaperHeight = heightMm;
    p.LeftMargin = p.TopMargin = p.RightMargin = p.BottomMargin = 0;
}

// A checkerboard of 8-pixel squares, side pixels each way: a bitmap whose
// scaling and compression show.
inline QImage Checker(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, ((x / 8 + y / 8) % 2) ? 0xFFCC3300 : 0xFFFFFFFF);
    return image;
}

// Rows (CODIGO, SERIE, IMPORTE) in the order given.
inline std::unique_ptr<db::TClientDataSet> Rows(const std::vector<std::tuple<QString, QString, double>>& rows,
                                                const QString& name = QStringLiteral("Lineas"))
{
    auto ds = std::make_unique<db::TClientDataSet>(name);
    ds->FieldDefs().Add(QStringLiteral("CODIGO"), db::ftString, 100);
    ds->FieldDefs().Add(QStringLiteral("SERIE"), db::ftString, 10);
    ds->FieldDefs().Add(QStringLiteral("IMPORTE"), db::ftFloat);
    ds->CreateDataSet();
    for (const auto& [codigo, serie, importe] : rows) {
        ds->Append();
        ds->FieldByName(QStringLiteral("CODIGO"))->SetAsString(codigo);
        ds->FieldByName(QStringLiteral("SERIE"))->SetAsString(serie);
        ds->FieldByName(QStringLiteral("IMPORTE"))->SetAsFloat(importe);
        ds->Post();
    }
    ds->First();
    return ds;
}

// N rows "R1" … "RN".
inline std::unique_ptr<db::TClientDataSet> Numbered(int n, const QString& name = QStringLiteral("Lineas"))
{
    std::vector<std::tuple<QString, QString, double>> rows;
    for (int i = 1; i <= n; ++i)
        rows.emplace_back(QStringLiteral("R%1").arg(i), QString(), i);
    return Rows(rows, name);
}

struct PlacedText {
    QString Text;
    int Page = 0;      // 1-based
    double Top = 0;    // of the view's box, units from the paper's top
    double Height = 0;
    double Left = 0;   // units from the paper's left edge
};

// Every text printed, page by page, in printing order (line breaks as "\n").
inline std::vector<PlacedText> Texts(const report::TPreparedPages& pages)
{
    std::vector<PlacedText> r;
    for (int p = 0; p < pages.Count(); ++p)
        for (const auto& item : pages.Page(p).Items)
            if (item.Kind == report::pkText && item.Text)
                r.push_back({QString(item.Text->Text).replace(QChar(0x2028), u'\n'), p + 1, item.Rect.top(),
                             item.Rect.height(), item.Rect.left()});
    return r;
}

// The texts of one page joined by "|".
inline QString PageText(const report::TPreparedPages& pages, int page)
{
    QStringList t;
    for (const auto& x : Texts(pages))
        if (x.Page == page)
            t << x.Text;
    return t.join(u'|');
}

inline QString AllText(const report::TPreparedPages& pages)
{
    QStringList t;
    for (int p = 1; p <= pages.Count(); ++p)
        t << PageText(pages, p);
    return t.join(QStringLiteral(" || "));
}

// The first text placed that equals text.
inline const PlacedText* Find(const std::vector<PlacedText>& texts, const QString& text)
{
    for (const auto& t : texts)
        if (t.Text == text)
            return &t;
    return nullptr;
}

} // namespace reporttest
