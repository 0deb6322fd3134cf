#pragma once
// 様式第七の二 (介護予防支援介護給付費明細票) from April 2009: the statement records ("8125",
// "8124") of the work file "tmpKyufuSeikyu.csv", copied into P_KYUFU_SEIKYU so that they come
// sorted by insurer and public payer. Two statement blocks a sheet, each with the recipient's
// data, up to nine service lines and the totals; a sheet holds one insurer and payer only.

#include "BaseLRepU.h"
#include "ClaimReportParts.h"
#include "CsvFile.h"
#include "ReportMaster.h"

class Trpt8124_8125 : public TBaseLRep
{
    Q_OBJECT
public:
    Trpt8124_8125(Prompter &prompter, TReportNotice *notice = nullptr, QWidget *owner = nullptr);
    ~Trpt8124_8125() override;

    // Loads WorkDataFolder + "tmpKyufuSeikyu.csv", refills P_KYUFU_SEIKYU and shows the preview.
    // Month is not used.
    void ShowReport(int Month);
    void ShowReportFile(const QString &fileName);

    int ItemNo = 0;
    QString PrevHokensyaNo;
    QString PrevKouhiFutanNo;
    bool BlankBlock = false;
    bool TotalDone = false;

protected:
    void ResetRunState() override;

private:
    void buildLayout();
    void fillHeader();
    void fillOffice();
    void fillBlock(int cell);
    void blankBlock();
    void fillLine(int row);
    const ClaimParts::StatementRow *current() const;
    TLRItem *item(const char *name) const;
    QVector<TLRItem *> boxes(const char *prefix, int n) const;

    TCsvFile CsvFile1;
    QVector<ClaimParts::StatementRow> m_rows;
    QString m_officeCode;
    TListMaster m_master;
    int m_gridRows = 9;
};

extern Trpt8124_8125 *rpt8124_8125;
