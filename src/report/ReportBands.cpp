/*
 * Builds the tree of bands that a report layout is made of: data bands own their details, groups,
 * header and footer, and a band owns its views and its child band. The builder methods hand out
 * references to objects held by unique_ptr, so a reference stays good while more bands or views
 * are added. The data band that supplies the rows is passed down as the owner pointer, which a
 * child copies from its parent on construction and which DataSet() follows. An owner therefore has
 * to be set before the first Child() call. Setters return the band itself so that calls can be
 * chained.
 */
#include "report/ReportBands.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "report/ReportExpr.h"

#include <algorithm>

namespace report {

namespace {

QString orDefault(const QString& name, const QString& fallback)
{
    return name.isEmpty() ? fallback : name;
}

} // namespace

TBand::TBand(TReport& report, TBandKind kind, const QString& name, TBand* parent)
    : FReport(report), FKind(kind), FName(name), FParent(parent)
{
    // Copied once: a later SetOwner on the parent does not reach children that already exist.
    if (parent)
        FOwner = parent->FOwner;
}

TBand::~TBand() = default;

TBand& TBand::SetHeight(double v)
{
    // A negative height becomes 0, so printing the band cannot move the print position back up.
    FHeight = std::max(0.0, v);
    return *this;
}
TBand& TBand::SetVisible(bool v)
{
    FVisible = v;
    return *this;
}
TBand& TBand::SetStretch(bool v)
{
    FStretch = v;
    return *this;
}
TBand& TBand::SetStartNewPage(bool v)
{
    FStartNewPage = v;
    return *this;
}
TBand& TBand::SetKeepChild(bool v)
{
    FKeepChild = v;
    return *this;
}
TBand& TBand::SetPrintChildIfHidden(bool v)
{
    FPrintChildIfHidden = v;
    return *this;
}
TBand& TBand::SetMinRows(int n)
{
    // With 0, the default, a footer prints whatever the number of its rows.
    FMinRows = std::max(0, n);
    return *this;
}
TBand& TBand::SetStretchToFoot(bool v)
{
    FStretchToFoot = v;
    return *this;
}
TBand& TBand::AtPageFoot(bool v)
{
    FAtPageFoot = v;
    return *this;
}
TBand& TBand::SetOnBeforePrint(TEvent e)
{
    FOnBeforePrint = std::move(e);
    return *this;
}
TBand& TBand::SetOnAfterCalcHeight(TEvent e)
{
    FOnAfterCalcHeight = std::move(e);
    return *this;
}
TBand& TBand::SetOnAfterPrint(TEvent e)
{
    FOnAfterPrint = std::move(e);
    return *this;
}

// The name counts only on the call that creates the child; later calls return the same band and
// ignore it. Without a name, the child of a band "Rows" is "Rows_Child".
TBand& TBand::Child(const QString& name)
{
    if (!FChild)
        FChild = std::make_unique<TBand>(FReport, bkChild, orDefault(name, FName + QStringLiteral("_Child")), this);
    return *FChild;
}

// Data bands override this with their own dataset, which ends the chain. They are their own owner,
// so this version would call itself without end on them.
db::TDataSet* TBand::DataSet() const
{
    return FOwner ? FOwner->DataSet() : nullptr;
}

template <class V>
V& TBand::add(std::unique_ptr<V> v, double left, double top, double width, double height)
{
    v->SetBounds(left, top, width, height);
    // Taken before the move, which leaves v empty; the view itself does not move in memory when
    // FViews grows.
    V& r = *v;
    FViews.push_back(std::move(v));
    return r;
}

TMemo& TBand::Memo(const QString& name, double left, double top, double width, double height, const QString& text)
{
    TMemo& m = add(std::make_unique<TMemo>(*this, name), left, top, width, height);
    m.SetText(text);
    return m;
}
TPicture& TBand::Picture(const QString& name, double left, double top, double width, double height)
{
    return add(std::make_unique<TPicture>(*this, name), left, top, width, height);
}
TLine& TBand::Line(const QString& name, double left, double top, double width, double height)
{
    return add(std::make_unique<TLine>(*this, name), left, top, width, height);
}
TBox& TBand::Box(const QString& name, double left, double top, double width, double height)
{
    return add(std::make_unique<TBox>(*this, name), left, top, width, height);
}

// Linear search that ignores case; of views with equal names the one added first is found.
TView* TBand::FindView(const QString& name) const
{
    for (const auto& v : FViews)
        if (v->Name().compare(name, Qt::CaseInsensitive) == 0)
            return v.get();
    return nullptr;
}

// --- TDataBand ----------------------------------------------------------------------

TDataBand::TDataBand(TReport& report, TBandKind kind, db::TDataSet& dataSet, const QString& name)
    : TBand(report, kind, orDefault(name, dataSet.Name()), nullptr), FDataSet(dataSet)
{
    SetOwner(this);
}

TDataBand::~TDataBand() = default;

// Each call adds another band, unlike Header() and Footer(), which create theirs once.
TDataBand& TDataBand::Detail(db::TDataSet& dataSet, const QString& name)
{
    FDetails.push_back(std::make_unique<TDataBand>(Report(), bkDetail, dataSet, name));
    return *FDetails.back();
}

TDataBand& TDataBand::SetPrintIfDetailEmpty(bool v)
{
    FPrintIfDetailEmpty = v;
    return *this;
}

TDataBand& TDataBand::SetKeepTogether(bool v)
{
    FKeepTogether = v;
    return *this;
}

TDataBand& TDataBand::SetColumns(int n, double width)
{
    // SetColumns(0, -5) leaves one column and width 0, the value for a shared width.
    FColumns = std::max(1, n);
    FColumnWidth = std::max(0.0, width);
    return *this;
}

TDataBand& TDataBand::SetReprintHeader(bool v)
{
    FReprintHeader = v;
    return *this;
}

TBand& TDataBand::Header(const QString& name)
{
    if (!FHeader) {
        FHeader = std::make_unique<TBand>(Report(), bkDataHeader, orDefault(name, Name() + QStringLiteral("_Header")));
        // Set before the caller gets the band, so that children added to the header inherit it.
        FHeader->SetOwner(this);
    }
    return *FHeader;
}

TBand& TDataBand::Footer(const QString& name)
{
    if (!FFooter) {
        FFooter = std::make_unique<TBand>(Report(), bkDataFooter, orDefault(name, Name() + QStringLiteral("_Footer")));
        FFooter->SetOwner(this);
    }
    return *FFooter;
}

TGroupBand& TDataBand::Group(const QString& fieldName, const QString& name)
{
    db::TDataSet* ds = &FDataSet;
    // The field is looked up at each reading of the key. A name the dataset lacks gives an invalid
    // QVariant on every row; these compare equal, so all rows form one group.
    return Group([ds, fieldName]() -> QVariant {
        const db::TField* f = ds->FindField(fieldName);
        return f ? FieldValue(*f) : QVariant();
    },
                 orDefault(name, Name() + QStringLiteral("_") + fieldName));
}

TGroupBand& TDataBand::Group(std::function<QVariant()> key, const QString& name)
{
    // The number is taken before the group is added: the first unnamed group of "Rows" is
    // "Rows_Group1".
    FGroups.push_back(std::make_unique<TGroupBand>(
        Report(), *this, std::move(key),
        orDefault(name, Name() + QStringLiteral("_Group") + QString::number(FGroups.size() + 1))));
    return *FGroups.back();
}

// --- TGroupBand ------------------------------------------------------------------------

TGroupBand::TGroupBand(TReport& report, TDataBand& data, std::function<QVariant()> key, const QString& name)
    : TBand(report, bkGroupHeader, name), FData(data), FKey(std::move(key))
{
    SetOwner(&data);
}

TGroupBand::~TGroupBand() = default;

db::TDataSet* TGroupBand::DataSet() const
{
    return FData.DataSet();
}

QVariant TGroupBand::Key() const
{
    return FKey ? FKey() : QVariant();
}

TBand& TGroupBand::Footer(const QString& name)
{
    if (!FFooter) {
        FFooter = std::make_unique<TBand>(Report(), bkGroupFooter, orDefault(name, Name() + QStringLiteral("_Footer")));
        // The owner is the data band, as for the group header, so the footer reads the same
        // dataset.
        FFooter->SetOwner(&FData);
    }
    return *FFooter;
}

TGroupBand& TGroupBand::SetReprintOnNewPage(bool v)
{
    FReprintOnNewPage = v;
    return *this;
}

} // namespace report
