#pragma once
// 介護給付費請求書 (様式第一): the claiming office and the totals of the claim's "7111" summary
// records of the work file "tmpKyufuSeikyu.csv", split into the insurance block and the
// public-expense block. One page per office of P_JIGYOUSYO (the control record's office).
// Trpt7111 prints service months before 2015-04, Trpt7111_201504 the months from 2015-04 on
// (claim mode 1); they differ in the rows of the public-expense block.

#include "RepClaimSummary.h"

#include <array>

class Trpt7111 : public TrptClaimSummary
{
    Q_OBJECT
public:
    Trpt7111(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice = nullptr,
             QWidget *owner = nullptr);

    // ShowReport reads WorkDataFolder + "tmpKyufuSeikyu.csv".

    // One public-expense row of the form: its law number ("" for none) and its title.
    struct KouhiRow
    {
        int law = -1; // -1: a blank row
        QString number;
        QString title;
        double titlePt = 8;
    };
    // The rows 0-14 of the public-expense block (row 15 is 合計).
    const QVector<KouhiRow> &KouhiRows() const { return m_kouhiRows; }

    std::array<TKaigoSyukei, 15> KouhiSyukei{};

protected:
    Trpt7111(TDM1 &dm, bool from201504, Prompter &prompter, const Clock &clock, TReportNotice *notice, QWidget *owner);
    void clearKouhi() override;
    void takeSummary(int row, int law, int kind) override;

private:
    void buildLayout();
    void fillHeader();
    void fillHokenRow(int row);
    void fillKouhiRow(int row);
    void afterKouhiRow(int row);

    QVector<KouhiRow> m_kouhiRows;
};

class Trpt7111_201504 : public Trpt7111
{
    Q_OBJECT
public:
    Trpt7111_201504(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice = nullptr,
                    QWidget *owner = nullptr);
};
