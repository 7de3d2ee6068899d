#include "report/PreparedPages.h"

namespace report {

TPreparedPage& TPreparedPages::Add(double width, double height)
{
    FPages.emplace_back();
    TPreparedPage& p = FPages.back();
    p.Width = width;
    p.Height = height;
    return p;
}

const TPrimitive* TPreparedPages::HitTest(int page, const QPointF& point, bool wantClickCode) const
{
    if (page < 0 || page >= Count())
        return nullptr;
    const auto& items = FPages[std::size_t(page)].Items;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const QString& what = wantClickCode ? it->ClickCode : it->Hint;
        if (!what.isEmpty() && it->Rect.normalized().contains(point))
            return &*it;
    }
    return nullptr;
}

} // namespace report
