#pragma once
// The "preparing" notice a report window puts up while it gathers its data. The program plugs in
// its shared progress window; tests record what was shown.

#include <QString>

class TReportNotice
{
public:
    virtual ~TReportNotice() = default;
    virtual void showNotice(const QString &text) = 0;
    virtual void closeNotice() = 0;
};
