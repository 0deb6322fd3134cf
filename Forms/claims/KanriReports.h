#pragma once
// The printed forms of the benefit-management data screen: both read the work copy
// "tmpKyufu.csv" the logic has just written. The screen plugs in the report windows; tests record
// which form was asked for.

#include "SubmissionFileTypes.h"

class KanriReports
{
public:
    virtual ~KanriReports() = default;
    // One of the forms of "821" (SubmissionFileTypes.h).
    void ShowForm(SubmissionForm form, int SeikyuMonth, int KyufuMonth)
    {
        if (form == SubmissionForm::Rpt8211)
            Show8211(SeikyuMonth, KyufuMonth);
        else
            Show8222(KyufuMonth, form == SubmissionForm::Rpt8222_201504);
    }
    // 様式第十一, the sheets: the form before April 2015 or the one from April 2015.
    virtual void Show8222(int KyufuMonth, bool From201504) = 0;
    // 給付管理総括票, the cover sheet.
    virtual void Show8211(int SeikyuMonth, int KyufuMonth) = 0;
};
