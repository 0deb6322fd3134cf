#pragma once
// Helpers of the claim-form tests: full-width digits as the boxes print them; every page of a
// report's preview and closing its window come from ReportPages.h.

#include "LRPageModel.h"
#include "ReportPages.h"

#include <QVector>

namespace ClaimPages {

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
