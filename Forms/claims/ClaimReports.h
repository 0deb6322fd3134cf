#pragma once
// The printed forms of the claim-data screen, as the screen's logic opens them: each reads the
// work copy the logic has just written (or P_RIYOUSYA, for the claim list). The screen plugs in
// the report windows; tests record which form was asked for.

class ClaimReports
{
public:
    enum class Form {
        Rpt8122_8123,    // 様式第七 statements, service months before 200904
        Rpt8124_8125,    // 様式第七の二 statements, from 200904 (and care benefit from 201504)
        Rpt8171_201504,  // comprehensive-programme statements, from 201504
        Rpt7111,         // 様式第一 claim form, before 201504
        Rpt7111_201504,  // 様式第一 claim form of care benefit, from 201504
        Rpt7113_201504,  // comprehensive-programme claim form, from 201504
    };
    virtual ~ClaimReports() = default;
    // Creates the form's window once and shows the month's preview.
    virtual void ShowForm(Form form, int KyufuMonth) = 0;
    // 請求一覧表: the recipients of P_RIYOUSYA.
    virtual void ShowSeikyuList(int JigyousyoId, int KyufuMonth, int SeikyuMonth) = 0;
};
