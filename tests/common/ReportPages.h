#pragma once
// What the report tests do with a report window: read every page model of a run, and free the
// window while the test's database still exists.

#include "BaseLRepU.h"

#include <QPointer>

// Renders every page of the report and hands back the models.
inline QVector<LR::PageModel> allPages(TBaseLRep *r)
{
    r->FinishPaging();
    QVector<LR::PageModel> pages;
    for (int i = 1; i <= r->RenderedPages(); ++i)
        pages << r->PreviewPage(i);
    return pages;
}

// Closes the window and frees it now.
inline void closeAndFree(QWidget *w)
{
    QPointer<QWidget> alive(w);
    w->close();
    delete alive.data();
}
