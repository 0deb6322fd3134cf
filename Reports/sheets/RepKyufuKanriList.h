#pragma once
// 給付管理表確認リスト: every benefit-management sheet of one service month with its service lines,
// the units per line, the recipient's total and monthly limit, for checking before submission.
// Landscape, 24 rows a page; grouped by support office, each office starting a new page, when
// asked. A recipient's lines stay together on one page; one with more lines than a page holds
// starts on a fresh page and continues on the next with its number and name repeated. A name too
// long for the recipient's rows stands over as many rows as it needs.

#include "BaseLRepU.h"
#include "ReportMaster.h"

#include <vector>

class Clock;

class TDM1;

class TrptKyufuKanriList : public TBaseLRep
{
    Q_OBJECT
public:
    static constexpr int GridRows = 24;

    // The header prints clock's today.
    TrptKyufuKanriList(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice = nullptr,
                       QWidget *owner = nullptr);

    // KyufuMonth yyyymm; ByJigyousyo 1 groups and breaks pages by support office.
    void ShowReport(int KyufuMonth, int ByJigyousyo);

    // 提供月：平成１９年０１月分
    static QString TeikyouMonthText(int kyufuMonth);
    // 平成18年04月 ～ 平成19年03月; empty when either end is no calendar date.
    static QString GendogakuKikanText(int startDate, int endDate);
    // Decimal below 100, else two hexadecimal digits (175 prints AF).
    static QString ServiceClassText(int serviceClass);

    // What a run prints, read from the database when ShowReport starts.
    struct Line
    {
        int serviceClass = 0;
        QString jigyousyoCode;
        QString jigyousyoName;
        int units = 0;
    };
    struct Sheet
    {
        int riyousyaId = 0;
        QString hihokensyaNo;
        QString name;
        int gendogakuStart = 0;
        int gendogakuEnd = 0;
        int gendogaku = 0;
        int office = 0; // the group: the entrusted office when entrusted and grouped, else the planning office
        QString officeName;
        qint64 unitTotal = 0;
        std::vector<Line> lines;
    };
    const std::vector<Sheet> &Sheets() const { return m_sheets; }

protected:
    void ResetRunState() override;

private:
    void buildLayout();
    void loadSheets(int kyufuMonth);
    void printHeader();
    void printRow(int row);
    void setRowLines(bool full, int row);
    static bool isRecipientColumn(const TLRItem *it);
    void clearRow();
    const Sheet *current() const;
    void nextSheet();
    TLRItem *item(const char *name) const;

    const Clock &m_clock;
    TListMaster m_master;
    std::vector<Sheet> m_sheets;
    int ByJigyousyo = 0;
    int LastRiyousyaId = -1;
    int GroupJigyousyoId = 0;
    size_t m_line = 0; // the current sheet's next service line
    int m_recRow = 0;  // the row of the current recipient on this page (0 = its first)
    int m_recRows = 1; // the rows it takes here: its lines, and as many as its name needs
    int m_span = 1;    // the rows its number, name and period stand over
    QVector<TLRItem *> m_rowItems;
    // The connection the report reads, and fills its work tables in.
    TDM1 &m_dm;
};
