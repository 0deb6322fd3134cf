#pragma once
// 介護予防・日常生活支援総合事業費請求書: the claiming office and the totals of the "7113"
// summaries of the comprehensive-programme work file "tmpYobocareSeikyu.csv": the insurance line
// in the 事業費請求 block, the public-expense lines in the 公費請求 block (a livelihood-protection
// line of class 06 in the row 生保 介護予防ケアマネージメント費). One page per office of
// P_JIGYOUSYO.

#include "RepClaimSummary.h"

#include <array>

class Trpt7113_201504 : public TrptClaimSummary
{
    Q_OBJECT
public:
    Trpt7113_201504(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice = nullptr,
                    QWidget *owner = nullptr);

    // ShowReport reads WorkDataFolder + "tmpYobocareSeikyu.csv".

    // The public-expense summaries by row of the 公費請求 block: 0 生保 訪問型・通所型・その他,
    // 1 生保 介護予防ケアマネージメント費, 2 law 81, 3 law 58, 4 law 25.
    std::array<TKaigoSyukei, 5> KouhiSyukei{};
    // The row of a public-expense summary of that law and 請求情報区分コード; -1 for none.
    static int KouhiRowOf(int law, int seikyuJyouhou);

protected:
    void clearKouhi() override;
    void takeSummary(int row, int law, int kind) override;

private:
    void buildLayout();
    void fillJigyouRow(const QString &prefix, int record);
    void fillKouhiRow(const QString &prefix, int record);
};
