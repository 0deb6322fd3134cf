#pragma once
// 様式第七の二 before April 2009: the statement report over the records "8123" and "8122", five
// one-line blocks a sheet.

#include "RepStatement.h"

class Trpt8122_8123 : public TrptStatement
{
    Q_OBJECT
public:
    Trpt8122_8123(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice = nullptr,
                  QWidget *owner = nullptr);
};
