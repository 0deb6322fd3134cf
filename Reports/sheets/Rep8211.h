#pragma once
// 給付管理総括票, the cover sheet of a month's benefit-management submission: the submitting
// office, the submission month, the plan-creator kind and the table of sheet and case counts.
// One page per office of P_JIGYOUSYO (the control record's office of "tmpKyufu.csv").
//
// The count table keeps its 24 counters at 0 and prints them empty: which lines would count as
// 訪問通所 or 短期入所, and sheets against cases, is not settled for this office's data.

#include "BaseLRepU.h"
#include "CsvFile.h"
#include "FbDatabase.h"
#include "ReportMaster.h"

#include <array>

class Trpt8211 : public TBaseLRep
{
    Q_OBJECT
public:
    Trpt8211(Prompter &prompter, TReportNotice *notice = nullptr, QWidget *owner = nullptr);
    ~Trpt8211() override;

    // SeikyuMonth (yyyymm) is the submission month printed; KyufuMonth is not used.
    void ShowReport(int SeikyuMonth, int KyufuMonth);
    void ShowReportFile(int SeikyuMonth, const QString &fileName);

    // The submission-month text: 平成１９年　２月提出分.
    static QString TeisyutuText(int seikyuMonth);
    // The names of the 24 count items, in the order of the counters.
    static QStringList CountItemNames();
    // The office codes the preview pages over (tests).
    QStringList MasterRows() const { return m_master.Rows; }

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
};

extern Trpt8211 *rpt8211;
