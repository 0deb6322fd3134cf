#pragma once
// 介護給付費請求書 (様式第一): the claiming office and the totals of the claim's "7111" summary
// records of the work file "tmpKyufuSeikyu.csv", split into the insurance block and the
// public-expense block. One page per office of P_JIGYOUSYO (the control record's office).
// Trpt7111 prints service months before 2015-04, Trpt7111_201504 the months from 2015-04 on
// (claim mode 1); they differ in the rows of the public-expense block.

#include "BaseLRepU.h"
#include "ClaimReportParts.h"
#include "ClaimModel.h"
#include "CsvFile.h"
#include "ReportMaster.h"

#include <array>

class Trpt7111 : public TBaseLRep
{
    Q_OBJECT
public:
    Trpt7111(Prompter &prompter, TReportNotice *notice = nullptr, QWidget *owner = nullptr);
    ~Trpt7111() override;

    // Loads WorkDataFolder + "tmpKyufuSeikyu.csv", fills P_JIGYOUSYO and shows the preview. Month
    // is not used: the service month comes from the file.
    void ShowReport(int Month);
    // The same with the file named (tests, benchmarks).
    void ShowReportFile(const QString &fileName);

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

    int TeikyouMonth = 0;
    int SeikyuMonth = 0; // claim month of the control record (era of the claim date)
    std::array<TKaigoSyukei, 2> HokenSyukei{};
    std::array<TKaigoSyukei, 15> KouhiSyukei{};

protected:
    Trpt7111(bool from201504, Prompter &prompter, TReportNotice *notice, QWidget *owner);

private:
    void buildLayout();
    void fillHeader();
    void fillHokenRow(int row);
    void fillKouhiRow(int row);
    void afterKouhiRow(int row);
    TLRItem *item(const char *name) const;

    const bool m_201504;
    QVector<KouhiRow> m_kouhiRows;
    TCsvFile CsvFile1;
    QVector<ClaimParts::Office> m_offices;
    TListMaster m_master;
    QVector<TLRItem *> TeikyouMonthItems, JigyousyoNoItems, PostNoItems;
};

class Trpt7111_201504 : public Trpt7111
{
    Q_OBJECT
public:
    Trpt7111_201504(Prompter &prompter, TReportNotice *notice = nullptr, QWidget *owner = nullptr);
    ~Trpt7111_201504() override;
};

extern Trpt7111 *rpt7111;
extern Trpt7111_201504 *rpt7111_201504;
