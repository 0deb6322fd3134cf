#pragma once
// 給付請求一覧表, the checking list of one claim: one line per recipient-month of the recipients
// the claim-data screen put into P_RIYOUSYA, joined with their sheet and claim of the service
// month, ordered by kana; 34 lines a page and the totals (all and 公費) on the first page, added up
// from the lines listed. The payer number and the 公費 totals are those of the claims made from
// the public expense alone (SeikyuHoubetu), as the claim file has them.

#include "BaseLRepU.h"
#include "ReportMaster.h"

class Clock;

class TDM1;

class TrptKyufuSeikyuList : public TBaseLRep
{
    Q_OBJECT
public:
    // The clock gives the date printed at the top right.
    TrptKyufuSeikyuList(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice = nullptr,
                        QWidget *owner = nullptr);

    // JigyousyoId: the claiming office; KyufuMonth: the service month (yyyymm) whose records are
    // listed; SeikyuMonth: the claim month (yyyymm) printed in the header.
    void ShowReport(int JigyousyoId, int KyufuMonth, int SeikyuMonth);

    struct Line
    {
        int riyousyaId = 0;
        QString name1, name2, kana;
        int kyufuMonth = 0;
        QString hokensyaNo, hihokensyaNo, kouhiFutanNo, hokensyaName;
        int kaigodo = 0;
        qint64 syokiKasanTani = 0, rensyouKasanTani = 0, tanisu = 0, seikyuGaku = 0;
    };
    struct Totals
    {
        bool valid = false;
        qint64 count = 0, tanisu = 0, seikyuGaku = 0;
    };

    // The date text of the header: era name + era year + "年" + month + "月" + day + "日".
    static QString DateText(const QDate &date);
    // The claim-month text in full width with two-digit parts: 令和０５年０１月請求分.
    static QString SeikyuBunText(int seikyuMonth);
    // The units of a line: from April 2009 with the additions' units.
    static qint64 lineUnits(const Line &l);

    int PrevRiyousyaId = -1;

protected:
    void ResetRunState() override;

private:
    void buildLayout();
    void fillLine(int row);
    void fillTotals();
    TLRItem *item(const char *name) const;

    const Clock &m_clock;
    QVector<Line> m_lines;
    Totals m_hoken, m_kouhi;
    TListMaster m_master;
    int m_rowsLeft = 0; // rows the line printed last still stands over
    double m_sumPanelHeight = 66;
    // The connection the report reads, and fills its work tables in.
    TDM1 &m_dm;
};
