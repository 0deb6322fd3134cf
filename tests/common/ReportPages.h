#pragma once
// What the report tests do with a report window: read every page model of a run, and free the
// window while the test's database still exists; and what their tables of data shapes share.

#include "BaseLRepU.h"

#include <QMetaType>
#include <QPointer>
#include <QString>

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

// `n` characters made of `pattern` over and over: a text at the length of its column.
inline QString full(int n, const QString &pattern)
{
    QString out;
    while (out.size() < n)
        out += pattern;
    return out.left(n);
}

// Where a reader finds a record: the page (from 1), its first grid row (from 0), the rows it
// stands over.
struct Place
{
    int page = 1, row = 0, rows = 1;
};

Q_DECLARE_METATYPE(Place)
