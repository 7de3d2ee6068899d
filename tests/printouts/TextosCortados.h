#pragma once
// The texts of prepared pages that do not fit their memo: a line of one
// that is wider than the memo's inner width, whose characters the clip or
// the next cell would cut off.
#include "report/PreparedPages.h"
#include "report/ReportText.h"

#include <QStringList>

namespace printoutstest {

inline QStringList TextosCortados(const report::TPreparedPages& Paginas)
{
    QStringList r;
    for (int i = 0; i < Paginas.Count(); ++i)
        for (const report::TPrimitive& p : Paginas.Page(i).Items) {
            if (p.Kind != report::pkText || !p.Text)
                continue;
            for (const report::TTextLine& l : report::TextBlockLines(*p.Text))
                if (l.Box.width() > p.Content.width() + 0.01)
                    r << p.Text->Text.mid(l.Start, l.Length);
        }
    return r;
}

} // namespace printoutstest
