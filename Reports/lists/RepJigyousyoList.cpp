/*
 * Builds and fills a landscape list of establishments in four bands: a title with today's era
 * date, the column captions, a grid whose row template prints the establishments, and a note.
 * loadRows reads the establishments and their service classes into m_rows and gives the master
 * their ids in the same order, so the master's record number indexes m_rows. For each grid row,
 * OnPrintCell records CurrentRow and BeforePrintCell then calls fillRow. fillRow writes texts,
 * spans and bottom lines into the shared template items and moves the master on after an
 * establishment's last row.
 */
#include "RepJigyousyoList.h"

#include "Clock.h"
#include "DataModule1.h"
#include "FbDatabase.h"
#include "ReportStyles.h"
#include "UnitCodeTable.h"
#include "UnitEra.h"

#include <QHash>

using namespace Qt::StringLiterals;
using LR::LineStyle;

namespace {
// The width of every band is the sum of the column widths: 30 + 85 + 200 + 65 + 250 + 90 + 90 + 60
// + 60 + 119 = 1049.
constexpr double W = 1049;

// Column layout of the heads and the rows: name, head caption, width.
struct Column
{
    const char16_t *item;
    const char16_t *caption;
    double width;
};
constexpr Column Columns[] = {
    {u"LRItemNo", u"", 30},
    {u"itmJigyousyoCode", u"事業所番号", 85},
    {u"itmJigyousyoName", u"事業所名称", 200},
    {u"itmPostNo", u"郵便番号", 65},
    {u"itmAddr", u"所在地", 250},
    {u"itmTelNo", u"電話番号", 90},
    {u"itmFaxNo", u"FAX番号", 90},
    {u"itmJigyouKubun", u"事業区分", 60},
    {u"itmTiikiKubun", u"地域区分", 60},
    {u"itmService", u"サービス", 119},
};

// The care-management classes: the first four rows of the service-class table.
bool isCareManagement(int serviceClass)
{
    for (size_t i = 0; i < 4; ++i)
        if (ServiceClassTable[i].ServiceClass == serviceClass)
            return true;
    return false;
}
} // namespace

TrptJigyousyoList::TrptJigyousyoList(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice,
                                     QWidget *owner)
    : TBaseLRep(prompter, notice, owner), m_clock(clock), m_dm(dm)
{
    setWindowTitle(u"事業所一覧"_s);
    LightRep1->setLandscape(true);
    LightRep1->Margins.setLeft(36);
    LightRep1->Title = u"事業所一覧"_s;
    buildLayout();
    dsMast = &m_master;
}

void TrptJigyousyoList::buildLayout()
{
    auto *p1 = LightRep1->addBand(u"LRLayoutPanel1"_s, 33, W);
    LR::TextStyle title;
    title.pt(16).center().setBold();
    p1->addText(u"LRItemTitle"_s, QRectF(300, 0, W - 600, 33), u"事　業　所　一　覧"_s, title);
    LR::TextStyle date;
    date.pt(9).right();
    TLRItem *itmDate = p1->addText(u"itmDate"_s, QRectF(W - 250, 0, 250, 33), QString(), date);
    // This runs as each page renders, so every page shows the clock's date at that moment.
    p1->BeforePrint = [this, itmDate] {
        itmDate->Text = DateToEraParts(m_clock.today().toString(u"yyyyMMdd"_s).toInt()).dateText();
    };

    auto *p2 = LightRep1->addBand(u"LRLayoutPanel2"_s, 25, W);
    double x = 0;
    // Heads and row cells advance x by the same widths, so each caption stands over its column.
    for (const Column &c : Columns) {
        LR::TextStyle head = LR::FramedStyle(12);
        head.pt(9).gothic();
        p2->addText(u"LRItemHead_"_s + QString::fromUtf16(c.item), QRectF(x, 0, c.width, 25), QString::fromUtf16(c.caption),
                    head);
        x += c.width;
    }

    auto *p3 = LightRep1->addBand(u"LRLayoutPanel3"_s, 641, W);
    TLRGridPanel *grid = p3->addGrid(u"LRGridPanel1"_s, QRectF(0, 0, W, 641), RowsPerPage);
    TLRPanel *row = grid->rowTemplate();
    const double rh = grid->cellSize().height();
    x = 0;
    for (const Column &c : Columns) {
        LR::TextStyle s;
        s.pt(9);
        s.margin = 3;
        // The running number is kept out of m_rowItems, so it never spans rows or takes the row's
        // bottom lines.
        if (QStringView(c.item) == u"LRItemNo") {
            m_no = row->addText(QString::fromUtf16(c.item), QRectF(x, 0, c.width, rh), QString(), s.right());
            x += c.width;
            continue;
        }
        TLRItem *it = row->addText(QString::fromUtf16(c.item), QRectF(x, 0, c.width, rh), QString(), s.fit());
        x += c.width;
        m_rowItems << it;
        // m_estItems are the columns shown once per establishment and spanned over its rows. The
        // service column prints one class per row.
        if (QStringView(c.item) != u"itmService")
            m_estItems << it;
    }
    // The head items carry an LRItemHead_ prefix, so these names find the row template's cells.
    m_code = LightRep1->findItem(u"itmJigyousyoCode"_s);
    m_addr = LightRep1->findItem(u"itmAddr"_s);
    m_service = LightRep1->findItem(u"itmService"_s);
    // The grid's own event only notes the row; the row template's fills it.
    grid->OnPrintCell = [this](int r, int) { CurrentRow = r; };
    grid->BeforePrintCell = [this](int, int) { fillRow(); };

    auto *p4 = LightRep1->addBand(u"LRLayoutPanel4"_s, 21, W);
    LR::TextStyle note;
    note.pt(8);
    p4->addText(u"LRItemNote"_s, QRectF(0, 0, W, 21), u"※事業所番号が白抜き文字は非表示の設定がされています。"_s, note);
}

void TrptJigyousyoList::loadRows()
{
    m_rows.clear();
    // index maps an establishment id to its position in m_rows. A repeated id keeps the later
    // position.
    QHash<int, int> index;
    TQuery q(m_dm.DB_MORVINT);
    q.SQL << u"SELECT JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, JIGYOUSYO_POST_NO, JIGYOUSYO_ADDR_1,"_s
          << u"  JIGYOUSYO_ADDR_2, TEL_NO, FAX_NO, JIGYOUSYO_KUBUN, TIIKI_KUBUN_2012, NO_LIST_UP"_s
          << u"FROM M_JIGYOUSYO ORDER BY TAJIGYOUSYO, JIGYOUSYO_CODE"_s;
    for (q.open(); !q.eof(); q.next()) {
        Establishment e;
        e.Id = q.fieldByName(u"JIGYOUSYO_ID"_s).asInteger();
        e.Code = q.fieldByName(u"JIGYOUSYO_CODE"_s).asString();
        e.Name = q.fieldByName(u"JIGYOUSYO_NAME"_s).asString();
        e.PostNo = q.fieldByName(u"JIGYOUSYO_POST_NO"_s).asString();
        e.Addr1 = q.fieldByName(u"JIGYOUSYO_ADDR_1"_s).asString();
        e.Addr2 = q.fieldByName(u"JIGYOUSYO_ADDR_2"_s).asString();
        e.TelNo = q.fieldByName(u"TEL_NO"_s).asString();
        e.FaxNo = q.fieldByName(u"FAX_NO"_s).asString();
        e.Kubun = q.fieldByName(u"JIGYOUSYO_KUBUN"_s).asInteger();
        const TField grade = q.fieldByName(u"TIIKI_KUBUN_2012"_s);
        e.HasGrade = !grade.isNull();
        e.Grade = grade.asInteger();
        e.Hidden = q.fieldByName(u"NO_LIST_UP"_s).asInteger() == 1;
        index.insert(e.Id, int(m_rows.size()));
        m_rows << e;
    }
    q.close();
    TQuery s(m_dm.DB_MORVINT);
    s.SQL << u"SELECT JIGYOUSYO_ID, SERVICE_CLASS FROM M_JIGYOUSYO_SERVICE ORDER BY JIGYOUSYO_ID, SERVICE_CLASS"_s;
    for (s.open(); !s.eof(); s.next()) {
        const auto it = index.constFind(s.fieldByName(u"JIGYOUSYO_ID"_s).asInteger());
        if (it == index.constEnd())
            continue;
        Establishment &e = m_rows[*it];
        const int serviceClass = s.fieldByName(u"SERVICE_CLASS"_s).asInteger();
        // ServiceCount counts every class, care management included, while Listed holds only the
        // classes printed one per row.
        ++e.ServiceCount;
        if (!isCareManagement(serviceClass))
            e.Listed << serviceClass;
    }
    s.close();
    QStringList keys;
    for (const Establishment &e : std::as_const(m_rows))
        keys << QString::number(e.Id);
    m_master.Rows = keys;
}

void TrptJigyousyoList::ShowReport()
{
    LastJigyousyoId = -1;
    RowNo = 0;
    try {
        // The master is closed before its rows are replaced. A failure while loading is reported
        // and no preview opens.
        m_master.close();
        loadRows();
    } catch (const std::exception &e) {
        ReportFailed(e);
        return;
    }
    ShowPreview();
}

void TrptJigyousyoList::ResetRunState()
{
    RowNo = 0;
    LastJigyousyoId = -1;
    CurrentRow = 0;
    m_estRow = 0;
    m_estRows = 1;
    m_span = 1;
}

void TrptJigyousyoList::setBottomLines()
{
    const LineStyle line = CurrentRow == RowsPerPage - 1 ? LineStyle::Double : LineStyle::Single;
    for (TLRItem *it : std::as_const(m_rowItems))
        it->setLine(LR::Bottom, line);
}

void TrptJigyousyoList::dashes()
{
    // Styles stay on the shared template items, so a dash row undoes the previous establishment's
    // colours and address size.
    m_no->Text = u"-"_s;
    for (TLRItem *it : std::as_const(m_rowItems)) {
        it->Text = u"-"_s;
        it->RowSpan = 1;
    }
    m_code->Style.background = Qt::transparent;
    m_code->Style.color = Qt::black;
    m_addr->Style.pt(9);
    setBottomLines();
}

void TrptJigyousyoList::fillRow()
{
    if (m_master.eof()) {
        dashes();
        return;
    }
    m_no->Text.clear();
    for (TLRItem *it : std::as_const(m_rowItems))
        it->RowSpan = 1;
    // Black on the paper; no background of its own, which would cover the rows above.
    m_code->Style.background = Qt::transparent;
    m_code->Style.color = Qt::black;
    const Establishment &e = m_rows.at(m_master.recNo());
    // A new id starts an establishment; the same id means a further row of the one already being
    // printed.
    if (e.Id != LastJigyousyoId) {
        LastJigyousyoId = e.Id;
        // An establishment that would end exactly on the page's last row starts one row later.
        if (e.ServiceCount + CurrentRow + 1 == RowsPerPage) {
            dashes();
            LastJigyousyoId = -1;
            return;
        }
        m_code->Text = e.Code;
        LightRep1->findItem(u"itmJigyousyoName"_s)->Text = e.Name;
        LightRep1->findItem(u"itmPostNo"_s)->Text = e.PostNo;
        if (e.Addr2.isEmpty()) {
            m_addr->Text = e.Addr1;
            m_addr->Style.pt(9);
        } else {
            m_addr->Text = e.Addr1 + e.Addr2;
            m_addr->Style.pt(7);
        }
        LightRep1->findItem(u"itmTelNo"_s)->Text = e.TelNo;
        LightRep1->findItem(u"itmFaxNo"_s)->Text = e.FaxNo;
        LightRep1->findItem(u"itmJigyouKubun"_s)->Text = GetJigyousyoKubunName(e.Kubun + 1);
        LightRep1->findItem(u"itmTiikiKubun"_s)->Text = e.HasGrade ? GetTiikiKubunName201204(e.Grade) : QString();
        // Texts longer than a row stand over the rows below, all on this page.
        const double rh = LightRep1->findGrid(u"LRGridPanel1"_s)->cellSize().height();
        m_span = 1;
        for (TLRItem *it : std::as_const(m_estItems))
            m_span = qMax(m_span, it->RowsToFit(it->Text, rh, RowsPerPage));
        // A group that does not fit below the current row prints dashes and retries on each
        // following row, so the rest of the page is dashed. At row 0 it prints even when it does
        // not fit, and RowsToFit caps its span at one page.
        if (m_span > RowsPerPage - CurrentRow && CurrentRow > 0) {
            dashes();
            LastJigyousyoId = -1;
            return;
        }
        ++RowNo;
        m_no->Text = QString::number(RowNo);
        if (e.Hidden) {
            m_code->Style.background = QColor(128, 128, 128); // 8421504
            m_code->Style.color = Qt::white;
        }
        m_estRow = 0;
        // The group takes the larger of its listed-class count and its span, and at least one row.
        m_estRows = qMax(m_span, qMax(1, int(e.Listed.size())));
    } else {
        ++m_estRow;
        // Further rows leave the establishment texts empty; the first row's spanning cells show
        // them.
        for (TLRItem *it : std::as_const(m_estItems))
            it->Text.clear();
    }
    m_service->Text = m_estRow < e.Listed.size() ? GetServiceClassName201504(e.Listed.at(m_estRow)) : QString();
    const bool last = m_estRow >= m_estRows - 1;
    setBottomLines();
    // The establishment's columns run on without a line until its last row; on its first row they
    // stand over the rows its texts need.
    if (m_estRow == 0) {
        // The span is cut at the page's end. Example: span 3 with 2 listed classes gives 3 rows,
        // so the spanning cells close the group with a line and rows 1 and 2 draw none under them.
        const int span = qMin(m_span, RowsPerPage - CurrentRow);
        const bool closes = m_span >= m_estRows;
        const LineStyle line = CurrentRow + span == RowsPerPage ? LineStyle::Double : LineStyle::Single;
        for (TLRItem *it : std::as_const(m_estItems)) {
            it->RowSpan = span;
            it->setLine(LR::Bottom, closes ? line : LineStyle::None);
        }
    } else if (m_estRow < m_span || !last) {
        for (TLRItem *it : std::as_const(m_estItems))
            it->setLine(LR::Bottom, LineStyle::None);
    }
    // Moving only after the group's last row keeps the same record and id for every row of the
    // group, including rows that continue on the next page.
    if (last)
        m_master.next();
}
