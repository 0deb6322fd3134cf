#pragma once
// 様式第七の二 (介護予防支援介護給付費明細票): the statement records of one kind in the work file
// "tmpKyufuSeikyu.csv", copied into P_KYUFU_SEIKYU so that they come sorted by insurer and public
// payer; a sheet holds one insurer and payer only. Before April 2009 the records are "8123" and
// "8122" and a sheet has five one-line blocks (service code, units, amount, remarks); from April
// 2009 they are "8125" and "8124" and a sheet has two blocks, each with up to nine service lines
// and the totals.

#include "BaseLRepU.h"
#include "ClaimReportParts.h"
#include "CsvFile.h"
#include "ReportMaster.h"

class TDM1;

class TrptStatement : public TBaseLRep
{
    Q_OBJECT
public:
    enum class Kind {
        Records8122_8123, // before April 2009: one-line blocks
        Records8124_8125, // from April 2009: blocks of service lines
    };

    TrptStatement(TDM1 &dm, Kind kind, Prompter &prompter, const Clock &clock, TReportNotice *notice = nullptr,
                  QWidget *owner = nullptr);

    // Loads WorkDataFolder + "tmpKyufuSeikyu.csv", refills P_KYUFU_SEIKYU and shows the preview.
    void ShowReport();
    void ShowReportFile(const QString &fileName);

    int ItemNo = 0;
    QString PrevHokensyaNo;
    QString PrevKouhiFutanNo;
    bool BlankBlock = false;
    bool TotalDone = false; // lined blocks: the recipient's total line is printed

protected:
    void ResetRunState() override;

private:
    // The header (BuildHeader's heights), its fill and the office's, and the band that holds the
    // blocks down to the page's end, which both layouts begin with.
    TLRPanel *buildHeaderAndBody(double W, double monthHeight, double numberHeight);
    void buildOneLineLayout();
    void buildLinedLayout();
    void fillHeader();
    void fillOffice();
    void fillBlock(int cell);
    void blankBlock();
    void fillLine(int row);
    const ClaimParts::StatementRow *current() const;
    TLRItem *item(const char *name) const;
    QVector<TLRItem *> boxes(const char *prefix, int n) const;

    const Kind m_kind;
    TCsvFile CsvFile1;
    QVector<ClaimParts::StatementRow> m_rows;
    QString m_officeCode;
    TListMaster m_master;
    int m_gridRows = 9;
    // The connection the report reads, and fills its work tables in.
    TDM1 &m_dm;
};
