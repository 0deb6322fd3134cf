#pragma once
// 様式第七の二 (介護予防支援介護給付費明細票) before April 2009: the statement records ("8123",
// "8122") of the work file "tmpKyufuSeikyu.csv", copied into P_KYUFU_SEIKYU and printed sorted
// by insurer and public payer, five one-line statement blocks a sheet; a sheet holds one insurer
// and payer only.

#include "BaseLRepU.h"
#include "ClaimReportParts.h"
#include "CsvFile.h"
#include "ReportMaster.h"

class Trpt8122_8123 : public TBaseLRep
{
    Q_OBJECT
public:
    Trpt8122_8123(Prompter &prompter, TReportNotice *notice = nullptr, QWidget *owner = nullptr);
    ~Trpt8122_8123() override;

    // Loads WorkDataFolder + "tmpKyufuSeikyu.csv", refills P_KYUFU_SEIKYU and shows the preview.
    // Month is not used.
    void ShowReport(int Month);
    void ShowReportFile(const QString &fileName);

    int ItemNo = 0;
    QString PrevHokensyaNo;
    QString PrevKouhiFutanNo;
    bool BlankBlock = false;

protected:
    void ResetRunState() override;

private:
    void buildLayout();
    void fillHeader();
    void fillOffice();
    void fillBlock(int cell);
    void blankBlock();
    const ClaimParts::StatementRow *current() const;
    TLRItem *item(const char *name) const;
    QVector<TLRItem *> boxes(const char *prefix, int n) const;

    TCsvFile CsvFile1;
    QVector<ClaimParts::StatementRow> m_rows;
    QString m_officeCode;
    TListMaster m_master;
};

extern Trpt8122_8123 *rpt8122_8123;
