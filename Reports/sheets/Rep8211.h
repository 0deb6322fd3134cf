#pragma once
// 給付管理総括票, the cover sheet of a month's benefit-management submission: the submitting
// office, the submission month, the plan-creator kind and the table of sheet and case counts.
// One page per office of P_JIGYOUSYO (the control record's office of "tmpKyufu.csv").
//
// The count table: every recipient-month of the file (service month and insured number) is one
// sheet (枚) and each of its service lines one case (件), counted by its 作成区分 (新規, 修正,
// 取消) under 自県分 when its insurer lies in the office's prefecture, else under 他県分, and
// all under 訪問通所サービス: short stays no longer have a limit, nor a sheet, of their own.

#include "BaseLRepU.h"
#include "CsvFile.h"
#include "FbDatabase.h"
#include "ReportMaster.h"

#include <array>

class TDM1;

class Trpt8211 : public TBaseLRep
{
    Q_OBJECT
public:
    Trpt8211(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice = nullptr,
             QWidget *owner = nullptr);

    // The submission month printed is the claim month of the file's control record; SeikyuMonth
    // (yyyymm) only stands in for a file without one.
    void ShowReport(int SeikyuMonth);
    void ShowReportFile(int SeikyuMonth, const QString &fileName);

    // The submission-month text: 平成１９年　２月提出分.
    static QString TeisyutuText(int seikyuMonth);
    // The names of the 24 count items, in the order of the counters.
    static QStringList CountItemNames();
    // The office codes the preview pages over (tests).
    QStringList MasterRows() const { return m_master.Rows; }
    // The counter of a sheet's 枚 (its 件 follows it) for its insurer number, the prefecture (two
    // digits) of the office and its 作成区分; -1 for a 作成区分 other than 1, 2 or 3.
    static int CountIndex(const QString &hokenNo, const QString &officePrefecture, int sakuseiKubun);

    int CsvRow = 0;
    std::array<int, 24> Counters{};

protected:
    void ResetRunState() override;

private:
    void buildLayout();
    void buildCountBlock(TLRPanel *band, const QString &heading, const QString &prefix);
    void fillOffice();
    void fillCounts();
    TLRItem *item(const char *name) const;

    TCsvFile CsvFile1;
    // The offices of P_JIGYOUSYO with their master data, read when the report is shown; the master
    // pages over their codes.
    struct Office
    {
        QString code;
        bool known = false; // found in M_JIGYOUSYO
        QString name;
        QString address; // first address line + "\n\r" + telephone
    };
    QVector<Office> m_offices;
    TListMaster m_master;
    QVector<TLRItem *> itmJigyousyoNo;
    // The connection the report reads, and fills its work tables in.
    TDM1 &m_dm;
};
