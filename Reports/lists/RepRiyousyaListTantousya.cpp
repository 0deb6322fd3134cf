/*
 * Builds the per-care-manager recipient list. loadRows reads the self-planned periods valid today,
 * joined to their recipients and ordered by manager number, into Rows and gives m_master one key
 * per row. As each grid row prints, fillRow writes the next row, printing the manager only where
 * the name changes from LastTantouName and numbering recipients with RowNo. ShowReport calls
 * ResetRunState before reading, and fillRow clears LastTantouName at each page foot so the next
 * page repeats the manager.
 */
#include "RepRiyousyaListTantousya.h"

#include "CareManagerNames.h"
#include "Clock.h"
#include "DataModule1.h"
#include "FbDatabase.h"
#include "RepRiyousyaList.h"
#include "SubmissionFile.h"
#include "UnitCodeTable.h"
#include "UnitEra.h"

using namespace Qt::StringLiterals;
using LR::LineStyle;

TrptRiyousyaListTantousya::TrptRiyousyaListTantousya(TDM1 &dm, Prompter &prompter, const Clock &clock,
                                                     TReportNotice *notice, QWidget *owner)
    : TBaseLRep(prompter, notice, owner), m_clock(clock), m_dm(dm)
{
    LightRep1->setLandscape(true);
    LightRep1->Margins = QMarginsF(46, 36, 46, 36);
    LightRep1->Title = u"介護支援専門員別利用者一覧"_s;
    buildLayout();
    dsMast = &m_master;
}

TLRItem *TrptRiyousyaListTantousya::item(const char *name) const
{
    return LightRep1->findItem(QString::fromLatin1(name));
}

void TrptRiyousyaListTantousya::buildLayout()
{
    const double W = 1031;
    // With sideWidth 250 the centred title gets 1031 - 500 = 531 points.
    TrptRiyousyaList::AddHeading(*LightRep1, W, 250, u"介護支援専門員別利用者一覧"_s, m_clock);

    // Columns: each a top and a bottom item, or one item over the whole row.
    struct Column
    {
        double width;
        const char *top, *bottom; // item names (bottom null: one item)
        const char *headTop, *headBottom;
    };
    // The widths add up to 1031, the band's W.
    const Column columns[] = {
        {150, "itmSienCode", "itmSienTantou", "介護支援専門員", nullptr},
        {36, "itmNo", nullptr, "No", nullptr},
        {150, "itmHiHokensyaNo", "itmName", "被保険者番号", "氏　　　名"},
        {50, "itmSex", "itmNenrei", "性別", "年齢"},
        {120, "itmPostNo", "itmTelNo", "郵便番号", "電話番号"},
        {300, "itmAddr", nullptr, "住　　所", nullptr},
        {85, "itmKaigodo", nullptr, "要介護度", nullptr},
        {140, "itmYuukouKikanStart", "itmYuukouKikanEnd", "認定有効期間", nullptr},
    };
    auto *p2 = LightRep1->addBand(u"LRLayoutPanel2"_s, 36, W);
    LR::TextStyle head;
    head.px(12).center().frame(LineStyle::Single);
    head.edges[LR::Bottom] = LineStyle::Double;
    double x = 0;
    int n = 0;
    for (const Column &c : columns) {
        // A column with two heads splits the 36-point head into two 18-point halves; 認定有効期間 has
        // one head over two data lines.
        if (c.headBottom) {
            LR::TextStyle top = head;
            top.edges[LR::Bottom] = LineStyle::Single;
            p2->addText(u"LRItemHead%1"_s.arg(++n), QRectF(x, 0, c.width, 18), QString::fromUtf8(c.headTop), top);
            p2->addText(u"LRItemHead%1"_s.arg(++n), QRectF(x, 18, c.width, 18), QString::fromUtf8(c.headBottom), head);
        } else {
            p2->addText(u"LRItemHead%1"_s.arg(++n), QRectF(x, 0, c.width, 36), QString::fromUtf8(c.headTop), head);
        }
        x += c.width;
    }

    auto *p3 = LightRep1->addBand(u"LRLayoutPanel3"_s, 648, W);
    // 18 rows fill the 648-point grid.
    auto *grid = p3->addGrid(u"LRGridPanel1"_s, QRectF(0, 0, W, 648), 18);
    TLRPanel *row = grid->rowTemplate();
    const double rh = grid->cellSize().height();
    LR::TextStyle cell;
    cell.px(11).left().fit();
    cell.margin = 3;
    x = 0;
    for (const Column &c : columns) {
        LR::TextStyle s = cell;
        if (qstrcmp(c.top, "itmNo") == 0 || qstrcmp(c.top, "itmSex") == 0)
            s.center();
        if (qstrcmp(c.top, "itmAddr") == 0)
            s.px(10);
        // A two-item column stacks two items of half the row height in one grid row.
        if (c.bottom) {
            LR::TextStyle b = s;
            if (qstrcmp(c.bottom, "itmNenrei") == 0)
                b.center();
            row->addText(QString::fromLatin1(c.top), QRectF(x, 0, c.width, rh / 2), QString(), s);
            row->addText(QString::fromLatin1(c.bottom), QRectF(x, rh / 2, c.width, rh / 2), QString(), b);
        } else {
            row->addText(QString::fromLatin1(c.top), QRectF(x, 0, c.width, rh), QString(), s);
        }
        x += c.width;
    }
    grid->BeforePrintCell = [this, grid](int r, int) { fillRow(r, grid->RowCount); };
}

void TrptRiyousyaListTantousya::ResetRunState()
{
    RowNo = 0;
    LastTantouName.clear();
    m_rowsLeft = 0;
}

void TrptRiyousyaListTantousya::fillRow(int gridRow, int rowCount)
{
    static const char *const all[] = {"itmSienCode", "itmSienTantou", "itmNo", "itmHiHokensyaNo", "itmName",
                                      "itmSex", "itmNenrei", "itmPostNo", "itmTelNo", "itmAddr", "itmKaigodo",
                                      "itmYuukouKikanStart", "itmYuukouKikanEnd"};
    static const char *const lined[] = {"itmNo", "itmName", "itmNenrei", "itmTelNo", "itmAddr", "itmKaigodo",
                                        "itmYuukouKikanEnd"};
    // The items at the foot of the row (or over all of it): a recipient's long texts make them
    // stand over the rows below.
    static const char *const tall[] = {"itmSienTantou", "itmNo", "itmName", "itmNenrei", "itmTelNo", "itmAddr",
                                       "itmKaigodo", "itmYuukouKikanEnd"};
    // All items are shared by every grid row, so each row starts blank and unlined.
    for (const char *name : all) {
        item(name)->Text.clear();
        item(name)->RowSpan = 1;
        item(name)->setLines(LineStyle::None);
    }
    const bool last = gridRow == rowCount - 1;
    if (m_rowsLeft > 0) {
        // Under the recipient printed above: its cells stand over this row.
        --m_rowsLeft;
        // A span that runs to the page foot clears the name there, so the next page prints the
        // manager again.
        if (last)
            LastTantouName.clear();
        return;
    }
    int span = 1;
    if (!m_master.eof()) {
        const Row &r = Rows.at(m_master.recNo());
        // The manager is printed only where the name differs from the last printed, once a group.
        if (r.TantouName != LastTantouName) {
            item("itmSienCode")->Text = r.TantouNo;
            item("itmSienTantou")->Text = r.TantouName;
        }
        item("itmNo")->Text = QString::number(RowNo + 1);
        item("itmHiHokensyaNo")->Text = r.HihokensyaNo;
        item("itmName")->Text = r.Name;
        item("itmSex")->Text = r.Sex;
        item("itmNenrei")->Text = r.Nenrei;
        item("itmPostNo")->Text = r.PostNo;
        item("itmTelNo")->Text = r.TelNo;
        item("itmAddr")->Text = r.Addr;
        item("itmKaigodo")->Text = r.Kaigodo;
        item("itmYuukouKikanStart")->Text = r.Start;
        item("itmYuukouKikanEnd")->Text = r.End;
        const double rh = LightRep1->findGrid(u"LRGridPanel1"_s)->cellSize().height();
        // Only the tall items can grow; the top halves stay in the first row.
        for (const char *name : tall)
            span = qMax(span, item(name)->RowsToFit(item(name)->Text, rh, rowCount));
        // Nothing is advanced here: RowNo, LastTantouName and m_master stay as they were, so the
        // same recipient fills the next page's first row.
        if (span > rowCount - gridRow && gridRow > 0) {
            // Taller than the rest of the page: the recipient starts the next one.
            for (const char *name : all)
                item(name)->Text.clear();
            span = 1;
        } else {
            span = qMin(span, rowCount - gridRow);
            ++RowNo;
            LastTantouName = r.TantouName;
            m_rowsLeft = span - 1;
            // The top-half items keep a span of 1, so they stay at the top of the recipient's
            // first row.
            for (const char *name : tall)
                item(name)->RowSpan = span;
            m_master.next();
            // The next care manager's numbering starts at 1, under a line.
            if (!m_master.eof() && Rows.at(m_master.recNo()).TantouName != r.TantouName) {
                RowNo = 0;
                item("itmSienTantou")->setLine(LR::Bottom, LineStyle::Single);
            }
        }
    }
    // A row, or a span, that reaches the page foot ends with double lines.
    if (gridRow + span == rowCount) {
        // The next page repeats the care manager.
        LastTantouName.clear();
        item("itmSienTantou")->setLine(LR::Bottom, LineStyle::Double);
        for (const char *name : lined)
            item(name)->setLine(LR::Bottom, LineStyle::Double);
    } else {
        // Between rows the manager column has no line, so one group reads as one block; the other
        // columns get half lines.
        for (const char *name : lined)
            item(name)->setLine(LR::Bottom, LineStyle::Half);
    }
}

void TrptRiyousyaListTantousya::loadRows()
{
    Rows.clear();
    const int today = YmdOfDate(m_clock.today());
    TQuery q(m_dm.DB_MORVINT);
    TCareManagerNames managers;
    managers.load(m_dm);
    // DISTINCT drops repeated result rows, and ITAKU_SIEN = 0 keeps only the periods the office
    // plans itself; the left join leaves a recipient's fields null where M_RIYOUSYA has no match.
    q.SQL = QStringList{
        u"SELECT DISTINCT"_s,
        u"  M_RIYOUSYA_KAIGODO.RIYOUSYA_ID, M_RIYOUSYA_KAIGODO.HIHOKENSYA_NO, M_RIYOUSYA_KAIGODO.KEIKAKU_JIGYOUSYO_ID,"_s,
        u"  M_RIYOUSYA_KAIGODO.KEIKAKU_TANTOUSYA_NO, M_RIYOUSYA_KAIGODO.SUPPLY_START_DATE,"_s,
        u"  M_RIYOUSYA_KAIGODO.SUPPLY_END_DATE, M_RIYOUSYA_KAIGODO.KAIGODO, M_RIYOUSYA.RIYOUSYA_NAME1,"_s,
        u"  M_RIYOUSYA.RIYOUSYA_NAME2, M_RIYOUSYA.RIYOUSYA_KANA1, M_RIYOUSYA.RIYOUSYA_SEX, M_RIYOUSYA.RIYOUSYA_BIRTHDAY,"_s,
        u"  M_RIYOUSYA.RIYOUSYA_POSTNO, M_RIYOUSYA.RIYOUSTA_ADDR1, M_RIYOUSYA.RIYOUSTA_ADDR2, M_RIYOUSYA.RIYOUSYA_TELNO"_s,
        u"FROM M_RIYOUSYA_KAIGODO"_s,
        u"  LEFT JOIN M_RIYOUSYA ON M_RIYOUSYA_KAIGODO.RIYOUSYA_ID = M_RIYOUSYA.RIYOUSYA_ID"_s,
        u"WHERE M_RIYOUSYA_KAIGODO.SUPPLY_START_DATE <= :TODAY AND M_RIYOUSYA_KAIGODO.SUPPLY_END_DATE >= :TODAY"_s,
        u"  AND M_RIYOUSYA_KAIGODO.ITAKU_SIEN = 0"_s,
        u"ORDER BY M_RIYOUSYA_KAIGODO.KEIKAKU_TANTOUSYA_NO, M_RIYOUSYA.RIYOUSYA_KANA1,"_s,
        u"  M_RIYOUSYA_KAIGODO.SUPPLY_START_DATE DESC"_s};
    q.bind(u"TODAY"_s, today);
    const int todayYmd = today;
    for (q.open(); !q.eof(); q.next()) {
        Row r;
        const qint64 no = q.fieldByName(u"KEIKAKU_TANTOUSYA_NO"_s).asInt64();
        r.TantouNo = CareManagerNoText(no);
        // No care manager for the office and number gives an empty name, which fillRow treats like
        // any other name.
        r.TantouName = managers.find(q.fieldByName(u"KEIKAKU_JIGYOUSYO_ID"_s).asInteger(), no).value_or(QString());
        r.HihokensyaNo = q.fieldByName(u"HIHOKENSYA_NO"_s).asString();
        r.Name = q.fieldByName(u"RIYOUSYA_NAME1"_s).asString() + u"　"_s + q.fieldByName(u"RIYOUSYA_NAME2"_s).asString();
        const int sex = q.fieldByName(u"RIYOUSYA_SEX"_s).asInteger();
        // 1 is 男, 2 is 女, any other code prints blank.
        r.Sex = sex == 1 ? u"男"_s : sex == 2 ? u"女"_s : QString();
        r.Nenrei = QString::number(CalcAgeYmd(q.fieldByName(u"RIYOUSYA_BIRTHDAY"_s).asInteger(), todayYmd, m_clock)) + u"歳"_s;
        r.PostNo = u"〒"_s + q.fieldByName(u"RIYOUSYA_POSTNO"_s).asString();
        r.TelNo = q.fieldByName(u"RIYOUSYA_TELNO"_s).asString();
        // Unlike the base list, the two address lines are always joined, even when the second is
        // empty.
        r.Addr = q.fieldByName(u"RIYOUSTA_ADDR1"_s).asString() + u"\n\r"_s + q.fieldByName(u"RIYOUSTA_ADDR2"_s).asString();
        const int kaigodo = q.fieldByName(u"KAIGODO"_s).asInteger();
        r.Kaigodo = GetKaigodoName(kaigodo);
        if (r.Kaigodo.isEmpty())
            r.Kaigodo = GetKaigodoName201404(kaigodo);
        // The start date goes through the same era formatting as the end, followed by ～.
        r.Start = TrptRiyousyaList::EndDateText(q.fieldByName(u"SUPPLY_START_DATE"_s).asInteger()) + u"～"_s;
        r.End = TrptRiyousyaList::EndDateText(q.fieldByName(u"SUPPLY_END_DATE"_s).asInteger());
        Rows << r;
    }
    q.close();
    // One key per row, in Rows order, as fillRow expects from m_master's record number.
    QStringList keys;
    for (int i = 0; i < Rows.size(); ++i)
        keys << QString::number(i);
    m_master.close();
    m_master.Rows = keys;
}

void TrptRiyousyaListTantousya::ShowReport(bool AllRiyousya)
{
    ResetRunState();
    item("itmAllList")->Text = AllRiyousya ? u"【現在有効でない利用者も印刷】"_s : QString();
    try {
        // loadRows reads the same rows whatever AllRiyousya is.
        loadRows();
    } catch (const std::exception &e) {
        ReportFailed(e);
        return;
    }
    ShowPreview();
}
