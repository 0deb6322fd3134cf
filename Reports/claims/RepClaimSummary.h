#pragma once
// The claim forms over the summary records of a work file: the claiming office and the totals of
// the records of one kind, split into the insurance block and the public-expense block. One page
// per office of P_JIGYOUSYO (the control record's office). The forms (様式第一 with "7111", the
// comprehensive programme's with "7113") differ in their layout and public-expense rows only:
// each form places its own and takes the public-expense summaries into its rows.

#include "BaseLRepU.h"
#include "ClaimModel.h"
#include "ClaimReportParts.h"
#include "CsvFile.h"
#include "ReportMaster.h"
#include "SubmissionFileTypes.h"

#include <array>

class TDM1;

class TrptClaimSummary : public TBaseLRep
{
    Q_OBJECT
public:
    // Loads WorkDataFolder + the form's work file, fills P_JIGYOUSYO and shows the preview; the
    // service month comes from the file.
    void ShowReport();
    // The same with the file named (tests, benchmarks).
    void ShowReportFile(const QString &fileName);

    int TeikyouMonth = 0;
    int SeikyuMonth = 0; // claim month of the control record (era of the claim date)
    std::array<TKaigoSyukei, 2> HokenSyukei{};

protected:
    // Type: the submission file whose work copy (in WorkDataFolder) and summary records the form
    // reads.
    TrptClaimSummary(TDM1 &dm, const SubmissionFileType &type, Prompter &prompter, const Clock &clock,
                     TReportNotice *notice,
                     QWidget *owner);

    // Called by the form once its layout stands: the boxes of the month, the office number and
    // the postcode, and one page per office.
    void finishLayout();
    // Empties the public-expense summaries (every print starts from empty totals).
    virtual void clearKouhi() = 0;
    // A summary of the kind other than the insurance one (law 0, kind 1): the form keeps it in its
    // public-expense rows or passes it by.
    virtual void takeSummary(int row, int law, int kind) = 0;

    // The service month's era and boxes.
    void fillMonth();
    // The claim date's era and the office block of the current page.
    void fillOffice();
    TLRItem *item(const char *name) const;

    TCsvFile CsvFile1;

private:
    const SubmissionFileType &m_type;
    QVector<ClaimParts::Office> m_offices;
    TListMaster m_master;
    QVector<TLRItem *> TeikyouMonthItems, JigyousyoNoItems, PostNoItems;
    // The connection the report reads, and fills its work tables in.
    TDM1 &m_dm;
};
