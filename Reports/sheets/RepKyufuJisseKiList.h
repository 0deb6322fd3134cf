#pragma once
// 給付実績一覧表: for one service month and each service establishment chosen in the establishment
// selection (the rows of P_JIGYOUSYO), the recipients with planned lines there: birth date, sex,
// care level, certification period and the planned units per service line, with blank columns
// for the establishment to write changes in. Landscape, 7 recipients a page.
//
// Each establishment starts a new page, and so does a change of the planning office, entrusted
// office or care manager that the page header names, so the header is true for every recipient on
// the page. A recipient with more than four lines at an establishment goes on in a further row.

#include "BaseLRepU.h"
#include "CareManagerNames.h"
#include "ReportMaster.h"

#include <vector>

class Clock;

class TDM1;

class TrptKyufuJisseKiList : public TBaseLRep
{
    Q_OBJECT
public:
    static constexpr int GridRows = 7;
    static constexpr int ServiceRows = 4;

    // The header prints clock's today.
    TrptKyufuJisseKiList(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice = nullptr,
                         QWidget *owner = nullptr);

    // KyufuMonth yyyymm. KeikakuJigyousyoId: the planning office chosen in the selection dialog,
    // -1 (or 0) for all; with one chosen only its own plans (kinds 1 and 3, not entrusted) print.
    void ShowReport(int KyufuMonth, int KeikakuJigyousyoId);

    // S32.11.15
    static QString EraShortDate(int date);
    // （１３）訪問介護 — the class in full width, decimal below 100, else two hexadecimal digits.
    static QString ServiceText(int serviceClass);

    struct Line
    {
        int serviceClass = 0;
        int units = 0;
    };
    struct Recipient
    {
        int riyousyaId = 0;
        QString kana, name1, name2;
        int birthday = 0, sex = 0, kaigodo = 0, ninteiStart = 0, ninteiEnd = 0;
        int keikakuId = 0, keikakuTantou = 0, itakuId = 0, itakuTantou = 0;
        std::vector<Line> lines;
    };
    struct Establishment
    {
        int id = 0;
        QString code, name;
        std::vector<Recipient> recipients;
    };
    // A printed recipient row: a recipient's number (0 on a row that continues its lines) and the
    // first of its lines the row shows.
    struct RowRef
    {
        int recipient = 0;
        int firstLine = 0;
        int number = 0;
    };
    struct Page
    {
        int establishment = 0;
        std::vector<RowRef> rows;
    };
    const std::vector<Page> &Pages() const { return m_pages; }

private:
    void buildLayout();
    void load(int kyufuMonth, int keikakuJigyousyoId);
    void planPages();
    void printHeader();
    void printRow(int row);
    void printServiceRow(int serviceRow);
    const Page *currentPage() const;
    const Recipient *rowRecipient(int row, const RowRef **ref = nullptr) const;
    void officeBlock(int officeId, int tantouNo, TLRItem *code, TLRItem *name, TLRItem *tantou) const;
    TLRItem *item(const char *name) const;

    struct Office
    {
        QString code, name, tel, fax;
    };

    const Clock &m_clock;
    TListMaster m_master;
    std::vector<Establishment> m_establishments;
    std::vector<Page> m_pages;
    QHash<int, Office> m_offices;
    TCareManagerNames m_tantou;
    int m_row = -1;                   // the recipient row being printed
    // The connection the report reads, and fills its work tables in.
    TDM1 &m_dm;
};
