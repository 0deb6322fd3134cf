#pragma once
// 事業所一覧: every establishment, hidden ones included (their number in white on grey), own ones
// first, then by number; one row per service class offered (the care-management classes left
// out), at least one; 24 rows a page, the rows after the last establishment filled with dashes.
// A name or address too long for one row stands over as many rows as it needs (the establishment
// then takes those rows, on one page). The rows are read into memory when the report starts, so
// the preview stays as it was shown.

#include "BaseLRepU.h"
#include "ReportMaster.h"

#include <QList>
#include <QVector>

class Clock;

class TDM1;

class TrptJigyousyoList : public TBaseLRep
{
    Q_OBJECT
public:
    // The header prints clock's today.
    TrptJigyousyoList(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice = nullptr,
                      QWidget *owner = nullptr);

    // Reads the establishments and shows the preview.
    void ShowReport();

    static constexpr int RowsPerPage = 24;

    struct Establishment
    {
        int Id = 0;
        QString Code, Name, PostNo, Addr1, Addr2, TelNo, FaxNo;
        int Kubun = 0;
        bool HasGrade = false;
        int Grade = 0;
        bool Hidden = false;
        int ServiceCount = 0;   // every class stored, the care-management ones included
        QList<int> Listed;      // the classes printed, in class order
    };
    const QList<Establishment> &Establishments() const { return m_rows; }

    // Run state, reset at the start of every run.
    int RowNo = 0;
    int LastJigyousyoId = -1;
    int CurrentRow = 0;

protected:
    void ResetRunState() override;

private:
    const Clock &m_clock;
    void buildLayout();
    void fillRow();
    void dashes();
    void setBottomLines();
    void loadRows();

    QList<Establishment> m_rows;
    TListMaster m_master;
    int m_estRow = 0;  // the row of the current establishment being printed (0 = its first)
    int m_estRows = 1; // the rows it takes: one per listed class, and as many as its texts need
    int m_span = 1;    // the rows its columns stand over from its first row
    QVector<TLRItem *> m_rowItems;  // every row item except LRItemNo
    QVector<TLRItem *> m_estItems;  // the eight establishment columns
    TLRItem *m_no = nullptr;
    TLRItem *m_code = nullptr;
    TLRItem *m_addr = nullptr;
    TLRItem *m_service = nullptr;
    // The connection the report reads, and fills its work tables in.
    TDM1 &m_dm;
};
