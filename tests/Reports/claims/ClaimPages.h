#pragma once
// Helpers of the claim-form tests: every page of a report's preview, full-width digits, and
// closing a report window while the test's database still exists.

#include "BaseLRepU.h"
#include "LRPageModel.h"

#include <QPointer>
#include <QVector>

namespace ClaimPages {

inline QVector<LR::PageModel> allPages(TBaseLRep *r)
{
    r->FinishPaging();
    QVector<LR::PageModel> pages;
    for (int i = 1; i <= r->RenderedPages(); ++i)
        pages << r->PreviewPage(i);
    return pages;
}

inline void closeAndFree(QWidget *w)
{
    QPointer<QWidget> alive(w);
    w->close();
    delete alive.data();
}

// Half-width digits, letters and spaces as the boxes print them.
inline QString wide(const QString &text)
{
    QString out;
    for (QChar c : text)
        out += c == u' ' ? QChar(0x3000) : QChar(c.unicode() - 0x21 + 0xFF01);
    return out;
}

inline QString spaces(int n)
{
    return QString(n, QChar(0x3000));
}

} // namespace ClaimPages
