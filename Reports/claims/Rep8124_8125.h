#pragma once
// 様式第七の二 from April 2009: the statement report over the records "8125" and "8124", two
// blocks a sheet with up to nine service lines and the totals.

#include "RepStatement.h"

class Trpt8124_8125 : public TrptStatement
{
    Q_OBJECT
public:
    Trpt8124_8125(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice = nullptr,
                  QWidget *owner = nullptr);
};
