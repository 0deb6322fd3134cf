#pragma once
// 様式第七の二 from April 2009: the statement report over the records "8125" and "8124", two
// blocks a sheet with up to nine service lines and the totals. Created once into its global.

#include "RepStatement.h"

class Trpt8124_8125 : public TrptStatement
{
    Q_OBJECT
public:
    Trpt8124_8125(Prompter &prompter, const Clock &clock, TReportNotice *notice = nullptr, QWidget *owner = nullptr);
    ~Trpt8124_8125() override;
};

extern Trpt8124_8125 *rpt8124_8125;
