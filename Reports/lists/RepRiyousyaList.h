#pragma once
// 利用者一覧: every recipient (or those shown in the lists) with the certification valid today,
// its planning office and care manager; 20 rows a landscape page. A recipient whose name, address
// or office is too long for one row stands over as many rows as those need, on one page.
// TrptRiyousyaListKaigodo prints the same layout for the certifications ending in a month.
//
// The rows are read into memory when the report starts, so a later change of the masters cannot
// change an open preview.

#include "BaseLRepU.h"
#include "ReportMaster.h"

#include <QHash>
#include <QVector>

class Clock;

class TDM1;

class TrptRiyousyaList : public TBaseLRep
{
    Q_OBJECT
public:
    TrptRiyousyaList(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice = nullptr,
                     QWidget *owner = nullptr);

    // True prints every recipient (with 【現在有効でない利用者も印刷】), false those shown in the lists.
    void ShowReport(bool AllRiyousya);

    // One certification period of a recipient.
    struct Kaigodo
    {
        QString HihokensyaNo;
        int KaigodoCode = 0;
        int Start = 0;
        int End = 0;
        int JigyousyoId = 0; // the planning office, or the entrusted one
        qint64 TantouNo = 0; // its care manager
    };
    // One printed row.
    struct Row
    {
        QString Name, Sex, Nenrei, PostNo, Addr, TelNo;
        QString HihokensyaNo, KaigodoName, YuukouKikan, Kyotaku;
    };
    QVector<Row> Rows;

    // The era date of a yyyymmdd value ("平成27年03月31日"); the open end prints as 期限なし.
    static QString EndDateText(int ymd);

    // The heading band of the recipient lists: the title in the middle, 【…】 (itmAllList) on the
    // left and today's date (itmDate, filled as the page prints) on the right, each side sideWidth
    // wide.
    static void AddHeading(TLRReport &report, double width, double sideWidth, const QString &title,
                           const Clock &clock);

protected:
    // Reads recipients and their periods and builds Rows. Where is the recipients' condition.
    void loadRows(const QString &where);
    // The period printed for a recipient among its periods (latest start first); null for none.
    virtual const Kaigodo *choosePeriod(const QVector<Kaigodo> &periods) const;
    // Whether a recipient without a chosen period is printed.
    virtual bool listsWithoutPeriod() const { return true; }
    // A mark before the name from the printed period.
    virtual QString periodMark(const Kaigodo &) const { return QString(); }
    void ResetRunState() override;
    int today() const;
    TLRItem *item(const char *name) const;

private:
    void buildLayout();
    void fillRow(int gridRow, int rowCount);

    const Clock &m_clock;
    TListMaster m_master;
    int m_rowsLeft = 0; // rows the recipient printed last still stands over
    // The connection the report reads, and fills its work tables in.
    TDM1 &m_dm;
};
