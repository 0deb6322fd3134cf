#pragma once
// The printed forms of the claim-data screen, as the screen's logic opens them: each reads the
// work copy the logic has just written (or P_RIYOUSYA, for the claim list). The screen plugs in
// the report windows; tests record which form was asked for.

#include "SubmissionFileTypes.h"

class ClaimReports
{
public:
    // The statements and claim forms of "711" and "71R" (SubmissionFileTypes.h).
    using Form = SubmissionForm;
    virtual ~ClaimReports() = default;
    // Creates the form's window once and shows the month's preview.
    virtual void ShowForm(Form form, int KyufuMonth) = 0;
    // 請求一覧表: the recipients of P_RIYOUSYA.
    virtual void ShowSeikyuList(int JigyousyoId, int KyufuMonth, int SeikyuMonth) = 0;
};
