/*
 * Builds the recipient list report and fills it from rows read in advance. The constructor lays
 * out a heading, a column-head band, a grid of cell rows and a footer, and makes m_master the
 * report's master dataset. ShowReport has loadRows read offices, care managers, certification
 * periods and recipients into Rows, then shows the preview. As each grid row prints, fillRow takes
 * the Rows entry at m_master's record number and advances m_master, and m_rowsLeft lets a tall
 * recipient stand over the rows below. choosePeriod, listsWithoutPeriod and periodMark are the
 * hooks a subclass overrides to pick, filter and mark recipients.
 */
#include "RepRiyousyaList.h"

#include "CareManagerNames.h"
#include "Clock.h"
#include "DataModule1.h"
#include "FbDatabase.h"
#include "UnitCodeTable.h"
#include "UnitEra.h"

#include <iterator>

using namespace Qt::StringLiterals;
using LR::LineStyle;

namespace {
// Column x positions and widths of the list, 1049 wide.
struct ListColumn
{
    // item names the cell in the grid's row template and title is the head text; one table drives
    // both bands, so heads and cells stay aligned.
    const char *item;
    const char *title;
    double width;
};
// The widths add up to 1049, the W of buildLayout, so the columns laid out left to right fill the
// band exactly.
constexpr ListColumn Columns[] = {
    {"itmHiHokensyaNo", "被保険者番号", 100}, {"itmName", "氏　　名", 130},   {"itmSex", "性別", 36},
    {"itmNenrei", "年齢", 36},              {"itmKaigodo", "要介護状態\n区分", 80}, {"itmYuukouKikan", "有効期限", 120},
    {"itmPostNo", "郵便番号", 76},          {"itmAddr", "住　　所", 250},   {"itmTelNo", "電話番号", 100},
    {"itmKyotaku", "居宅事業所名", 121},
};
} // namespace

TrptRiyousyaList::TrptRiyousyaList(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice,
                                   QWidget *owner)
    : TBaseLRep(prompter, notice, owner), m_clock(clock), m_dm(dm)
{
    LightRep1->setLandscape(true);
    LightRep1->Margins = QMarginsF(36, 36, 36, 36);
    LightRep1->Title = u"利用者一覧"_s;
    buildLayout();
    dsMast = &m_master;
    // AddHeading leaves the left caption empty; ShowReport of this class or its subclass sets it
    // before each preview.
    item("itmAllList")->Text.clear();
}

// Looked up by name through the whole report on every call; fillRow uses it for each cell of each
// row.
TLRItem *TrptRiyousyaList::item(const char *name) const
{
    return LightRep1->findItem(QString::fromLatin1(name));
}

int TrptRiyousyaList::today() const
{
    return YmdOfDate(m_clock.today());
}

// 99999999 is the open end; a value that DateOfYmd does not make a valid date prints as an empty
// string rather than an era date.
QString TrptRiyousyaList::EndDateText(int ymd)
{
    if (ymd == 99999999)
        return u"期限なし"_s;
    return DateOfYmd(ymd).isValid() ? DateToEraParts(ymd).dateText() : QString();
}

// Static, so the per-manager list builds the same heading with its own width and side width.
void TrptRiyousyaList::AddHeading(TLRReport &report, double width, double sideWidth, const QString &title,
                                  const Clock &clock)
{
    auto *p1 = report.addBand(u"LRLayoutPanel1"_s, 36, width);
    LR::TextStyle heading;
    heading.px(22).center().setBold();
    p1->addText(u"LRItemTitle"_s, QRectF(sideWidth, 0, width - 2 * sideWidth, 36), title, heading);
    LR::TextStyle small;
    small.px(12).left();
    p1->addText(u"itmAllList"_s, QRectF(0, 10, sideWidth, 26), QString(), small);
    LR::TextStyle right = small;
    right.right();
    p1->addText(u"itmDate"_s, QRectF(width - sideWidth, 10, sideWidth, 26), QString(), right);
    // The date is computed each time the band prints, not when the layout is built, so a preview
    // printed later shows that day; the report and clock are captured by pointer and must outlive
    // the band.
    p1->BeforePrint = [report = &report, clock = &clock] {
        report->findItem(u"itmDate"_s)->Text = DateToEraParts(YmdOfDate(clock->today())).dateText() + u" 現在"_s;
    };
}

void TrptRiyousyaList::buildLayout()
{
    const double W = 1049;
    // With sideWidth 300 the centred title gets the middle 1049 - 600 = 449 points.
    AddHeading(*LightRep1, W, 300, u"利　用　者　一　覧"_s, m_clock);

    auto *p2 = LightRep1->addBand(u"LRLayoutPanel2"_s, 40, W);
    LR::TextStyle head;
    head.px(12).center().wrap().frame(LineStyle::Single);
    // The head cells are framed, with a double line under them to set the heads apart from the
    // first data row.
    head.edges[LR::Bottom] = LineStyle::Double;
    double x = 0;
    int n = 0;
    for (const ListColumn &c : Columns) {
        // Heads are named LRItemHead1, LRItemHead2 and so on, in column order.
        p2->addText(u"LRItemHead%1"_s.arg(++n), QRectF(x, 0, c.width, 40), QString::fromUtf8(c.title), head);
        x += c.width;
    }

    auto *p3 = LightRep1->addBand(u"LRLayoutPanel3"_s, 612, W);
    auto *grid = p3->addGrid(u"LRGridPanel1"_s, QRectF(0, 0, W, 612), 20);
    TLRPanel *row = grid->rowTemplate();
    const double rh = grid->cellSize().height();
    LR::TextStyle cell;
    cell.px(11).left().fit();
    cell.margin = 3;
    x = 0;
    for (const ListColumn &c : Columns) {
        LR::TextStyle s = cell;
        const QString name = QString::fromLatin1(c.item);
        // Sex, age and care level are short codes, so they are centred; address and office get a
        // smaller face because they may hold a second line.
        if (name == u"itmSex"_s || name == u"itmNenrei"_s || name == u"itmKaigodo"_s)
            s.center();
        if (name == u"itmAddr"_s || name == u"itmKyotaku"_s)
            s.px(10);
        row->addText(name, QRectF(x, 0, c.width, rh), QString(), s);
        x += c.width;
    }
    // The column argument is ignored: fillRow sets every item of the row template for the grid row
    // given.
    grid->BeforePrintCell = [this, grid](int r, int) { fillRow(r, grid->RowCount); };

    auto *p5 = LightRep1->addBand(u"LRLayoutPanel5"_s, 32, W);
    LR::TextStyle foot;
    foot.px(11).left();
    // The Kaigodo subclass replaces this text and hides it unless it lists periods up to a month.
    p5->addText(u"itmFooter"_s, QRectF(0, 0, W, 16), u"　 介護保険情報が有効期限切れの場合は空欄になります。"_s, foot);
    p5->addText(u"LRItemFooter2"_s, QRectF(0, 16, W, 16),
                u"※ 氏名欄に＊が付加されている場合は利用者情報が『一覧に表示しない』になっています。"_s, foot);
}

void TrptRiyousyaList::fillRow(int gridRow, int rowCount)
{
    static const char *const names[] = {"itmHiHokensyaNo", "itmName", "itmSex",  "itmNenrei", "itmKaigodo",
                                        "itmYuukouKikan",  "itmPostNo", "itmAddr", "itmTelNo",  "itmKyotaku"};
    // Only the page's last grid row gets a double line; rows above it get single lines.
    const LineStyle line = gridRow == rowCount - 1 ? LineStyle::Double : LineStyle::Single;
    // The items are shared by every grid row, so continuation rows must blank them, or the texts
    // and lines of the row above would print again.
    if (m_rowsLeft > 0) {
        // Under the recipient printed above: its cells stand over this row.
        --m_rowsLeft;
        for (const char *name : names) {
            TLRItem *it = item(name);
            it->Text.clear();
            it->RowSpan = 1;
            it->setLines(LineStyle::None);
        }
        return;
    }
    // Past the last recipient a default Row gives empty texts, so the rest of the page prints as
    // blank framed rows.
    bool hasRow = !m_master.eof();
    // m_master's record number indexes Rows, since loadRows gives m_master one key per row in Rows
    // order; value() yields an empty Row for an out-of-range index.
    Row r = hasRow ? Rows.value(m_master.recNo()) : Row();
    const QString texts[] = {r.HihokensyaNo, r.Name,    r.Sex,         r.Nenrei, r.KaigodoName,
                             r.YuukouKikan,  r.PostNo,  r.Addr,        r.TelNo,  r.Kyotaku};
    int span = 1;
    const double rh = LightRep1->findGrid(u"LRGridPanel1"_s)->cellSize().height();
    // The span is the largest count of rows any column needs for its text, at least one.
    for (size_t i = 0; i < std::size(names); ++i)
        span = qMax(span, item(names[i])->RowsToFit(texts[i], rh, rowCount));
    // A recipient taller than the rest of the page starts the next one.
    if (span > rowCount - gridRow && gridRow > 0) {
        hasRow = false;
        span = 1;
    }
    span = qMin(span, rowCount - gridRow);
    for (size_t i = 0; i < std::size(names); ++i) {
        TLRItem *it = item(names[i]);
        it->Text = hasRow ? texts[i] : QString();
        it->RowSpan = span;
        it->setLines(LineStyle::None);
        // The double line goes under the span when it reaches the page's last row.
        it->setLine(LR::Bottom, gridRow + span == rowCount ? LineStyle::Double : line);
    }
    if (hasRow) {
        // The next span - 1 calls take the continuation branch above.
        m_rowsLeft = span - 1;
        m_master.next();
    }
}

void TrptRiyousyaList::ResetRunState()
{
    // Rewinding lets a reprint of the same preview start again at the first recipient.
    m_master.first();
    m_rowsLeft = 0;
}

// Periods come latest start first, so this picks the latest-starting period that contains today.
// The pointer points into periods and is valid only while that vector lives.
const TrptRiyousyaList::Kaigodo *TrptRiyousyaList::choosePeriod(const QVector<Kaigodo> &periods) const
{
    const int day = today();
    for (const Kaigodo &k : periods)
        if (k.Start <= day && k.End >= day)
            return &k;
    return nullptr;
}

void TrptRiyousyaList::loadRows(const QString &where)
{
    Rows.clear();
    QHash<int, QString> offices;
    TQuery q(m_dm.DB_MORVINT);
    q.SQL = QStringList{u"SELECT JIGYOUSYO_ID, JIGYOUSYO_NAME FROM M_JIGYOUSYO"_s};
    for (q.open(); !q.eof(); q.next())
        offices.insert(q.fieldByName(u"JIGYOUSYO_ID"_s).asInteger(), q.fieldByName(u"JIGYOUSYO_NAME"_s).asString());
    q.close();
    TCareManagerNames managers;
    managers.load(m_dm);
    // Grouped by recipient; the query's order keeps each group latest start first, as choosePeriod
    // expects.
    QHash<int, QVector<Kaigodo>> periods;
    q.SQL = QStringList{u"SELECT RIYOUSYA_ID, HIHOKENSYA_NO, KAIGODO, SUPPLY_START_DATE, SUPPLY_END_DATE, ITAKU_SIEN,"_s,
                        u"  ITAKU_JIGYOUSYO_ID, ITAKU_TANTOUSYA_NO, KEIKAKU_JIGYOUSYO_ID, KEIKAKU_TANTOUSYA_NO"_s,
                        u"FROM M_RIYOUSYA_KAIGODO"_s, u"ORDER BY RIYOUSYA_ID, SUPPLY_START_DATE DESC"_s};
    for (q.open(); !q.eof(); q.next()) {
        Kaigodo k;
        k.HihokensyaNo = q.fieldByName(u"HIHOKENSYA_NO"_s).asString();
        k.KaigodoCode = q.fieldByName(u"KAIGODO"_s).asInteger();
        k.Start = q.fieldByName(u"SUPPLY_START_DATE"_s).asInteger();
        k.End = q.fieldByName(u"SUPPLY_END_DATE"_s).asInteger();
        // An entrusted period takes the entrusted office and manager columns, any other the
        // planning ones.
        const bool itaku = q.fieldByName(u"ITAKU_SIEN"_s).asInteger() != 0;
        k.JigyousyoId = q.fieldByName(itaku ? u"ITAKU_JIGYOUSYO_ID"_s : u"KEIKAKU_JIGYOUSYO_ID"_s).asInteger();
        k.TantouNo = q.fieldByName(itaku ? u"ITAKU_TANTOUSYA_NO"_s : u"KEIKAKU_TANTOUSYA_NO"_s).asInt64();
        periods[q.fieldByName(u"RIYOUSYA_ID"_s).asInteger()] << k;
    }
    q.close();

    q.SQL = QStringList{u"SELECT RIYOUSYA_ID, RIYOUSYA_NAME1, RIYOUSYA_NAME2, RIYOUSYA_SEX, RIYOUSYA_BIRTHDAY,"_s,
                        u"  RIYOUSYA_POSTNO, RIYOUSTA_ADDR1, RIYOUSTA_ADDR2, RIYOUSYA_TELNO, LIST_UP"_s,
                        u"FROM M_RIYOUSYA"_s};
    // The condition goes between FROM and ORDER BY, so it must be a whole WHERE clause.
    if (!where.isEmpty())
        q.SQL << where;
    q.SQL << u"ORDER BY RIYOUSYA_KANA1"_s;
    const QDate day = m_clock.today();
    for (q.open(); !q.eof(); q.next()) {
        const QVector<Kaigodo> mine = periods.value(q.fieldByName(u"RIYOUSYA_ID"_s).asInteger());
        const Kaigodo *k = choosePeriod(mine);
        // The base list keeps recipients without a current period, with those columns empty; the
        // Kaigodo subclass drops them.
        if (!k && !listsWithoutPeriod())
            continue;
        Row r;
        const TField listUp = q.fieldByName(u"LIST_UP"_s);
        r.Name = q.fieldByName(u"RIYOUSYA_NAME1"_s).asString() + u" "_s + q.fieldByName(u"RIYOUSYA_NAME2"_s).asString();
        // Only an explicit 0 marks the name; a null flag counts as shown.
        if (!listUp.isNull() && listUp.asInteger() == 0)
            r.Name.prepend(u"＊"_s);
        // The period mark is prepended after the hidden mark, so it ends up in front of it.
        if (k)
            r.Name.prepend(periodMark(*k));
        r.Sex = GetSeibetuName(q.fieldByName(u"RIYOUSYA_SEX"_s).asInteger());
        const QDate birth = DateOfYmd(q.fieldByName(u"RIYOUSYA_BIRTHDAY"_s).asInteger());
        // An invalid birthday leaves the age blank instead of printing an age computed from it.
        r.Nenrei = birth.isValid() ? QString::number(CalcAge(birth, day)) : QString();
        r.PostNo = q.fieldByName(u"RIYOUSYA_POSTNO"_s).asString();
        r.Addr = q.fieldByName(u"RIYOUSTA_ADDR1"_s).asString();
        const QString addr2 = q.fieldByName(u"RIYOUSTA_ADDR2"_s).asString();
        // The second address line is joined with "\n\r" only when it holds more than blanks, so a
        // one-line address takes one row.
        if (!addr2.trimmed().isEmpty())
            r.Addr += u"\n\r"_s + addr2;
        r.TelNo = q.fieldByName(u"RIYOUSYA_TELNO"_s).asString();
        if (k) {
            r.HihokensyaNo = k->HihokensyaNo;
            r.KaigodoName = GetKaigodoName(k->KaigodoCode);
            // Codes the first table has no name for are looked up in the second table.
            if (r.KaigodoName.isEmpty())
                r.KaigodoName = GetKaigodoName201404(k->KaigodoCode);
            r.YuukouKikan = EndDateText(k->End);
            r.Kyotaku = offices.value(k->JigyousyoId);
            // The manager's name is added only under a known office name, never on its own.
            if (const auto manager = managers.find(k->JigyousyoId, k->TantouNo); manager && !r.Kyotaku.isEmpty())
                r.Kyotaku += u"\n\r"_s + *manager;
        }
        Rows << r;
    }
    q.close();
    // The keys are "0" to "n-1", so m_master walks Rows in order; closing first lets the new key
    // list take effect.
    QStringList keys;
    for (int i = 0; i < Rows.size(); ++i)
        keys << QString::number(i);
    m_master.close();
    m_master.Rows = keys;
}

void TrptRiyousyaList::ShowReport(bool AllRiyousya)
{
    item("itmAllList")->Text = AllRiyousya ? u"【現在有効でない利用者も印刷】"_s : QString();
    try {
        // A recipient whose list flag was never set counts as shown.
        loadRows(AllRiyousya ? QString() : u"WHERE (LIST_UP <> 0 OR LIST_UP IS NULL)"_s);
    } catch (const std::exception &e) {
        ReportFailed(e);
        return;
    }
    ShowPreview();
}
