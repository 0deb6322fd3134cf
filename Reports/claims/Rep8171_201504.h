#pragma once
// 様式第七の三 (介護予防・日常生活支援総合事業費明細書): one page per recipient of the
// comprehensive-programme work file "tmpYobocareSeikyu.csv": basic data, service lines, the
// 住所地特例 band and the claim totals. P_KYUFU_SEIKYU holds one row per recipient (its "01"
// record) and gives the page order; everything printed is read from the file.

#include "BaseLRepU.h"
#include "ClaimReportParts.h"
#include "CsvFile.h"
#include "ReportMaster.h"

class TDM1;

class Trpt8171_201504 : public TBaseLRep
{
    Q_OBJECT
public:
    Trpt8171_201504(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice = nullptr,
                    QWidget *owner = nullptr);

    // Loads WorkDataFolder + "tmpYobocareSeikyu.csv", refills P_KYUFU_SEIKYU, commits and shows
    // the preview.
    void ShowReport();
    void ShowReportFile(const QString &fileName);

    int KihonRow = 0; // file row of the current recipient's "01" record
    int CsvRow = 0;   // file row being read

private:
    void buildLayout();
    bool onKihon();
    void fillHeader();
    void fillKihon();
    void fillService(int row);
    void fillJusyo();
    void fillSyukei();
    TLRItem *item(const char *name) const;
    QVector<TLRItem *> boxes(const char *prefix, int n) const;

    TCsvFile CsvFile1;
    QVector<ClaimParts::StatementRow> m_rows;
    TListMaster m_master;
    // The connection the report reads, and fills its work tables in.
    TDM1 &m_dm;
};
