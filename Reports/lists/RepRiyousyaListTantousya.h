#pragma once
// 介護支援専門員別利用者一覧: the recipients with a certification valid today that the office
// plans itself, grouped by care manager and numbered within each group; 18 rows a landscape page.
// The care manager's number and name are printed on the group's first row and again at the top
// of every page. The rows are read into memory when the report starts.

#include "BaseLRepU.h"
#include "ReportMaster.h"

#include <QVector>

class Clock;

class TDM1;

class TrptRiyousyaListTantousya : public TBaseLRep
{
    Q_OBJECT
public:
    TrptRiyousyaListTantousya(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice = nullptr,
                              QWidget *owner = nullptr);

    // AllRiyousya only adds 【現在有効でない利用者も印刷】 to the heading.
    void ShowReport(bool AllRiyousya);

    struct Row
    {
        QString TantouNo;   // eight digits
        QString TantouName; // empty when the number names no care manager of the office
        QString HihokensyaNo, Name, Sex, Nenrei, PostNo, TelNo, Addr, Kaigodo, Start, End;
    };
    QVector<Row> Rows;
    int RowNo = 0;
    QString LastTantouName;

protected:
    void ResetRunState() override;

private:
    void buildLayout();
    void loadRows();
    void fillRow(int gridRow, int rowCount);
    TLRItem *item(const char *name) const;

    const Clock &m_clock;
    TListMaster m_master;
    int m_rowsLeft = 0; // rows the recipient printed last still stands over
    // The connection the report reads, and fills its work tables in.
    TDM1 &m_dm;
};
