/*
 * Builds the landscape confirmation list of one month's benefit-management sheets, one master row
 * per recipient sheet. loadSheets reads the sheets, their lines and office names into memory once.
 * printRow is called for every grid row; it works through the current sheet one line per row and
 * calls nextSheet itself after the sheet's last row, so a sheet can span rows and pages. The state
 * carried between calls (LastRiyousyaId, m_line, m_recRow, m_recRows, m_span) is returned to its
 * start by ResetRunState. With ByJigyousyo 1, each page holds a single office.
 */
#include "RepKyufuKanriList.h"

#include "Clock.h"
#include "DataModule1.h"
#include "FbDatabase.h"
#include "UnitEra.h"
#include "UnitKaigoSeikyuClass.h"
#include "UnitReport.h"
#include "UnitStrConv.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;
using LR::LineStyle;

namespace {
// The eleven column widths add up to exactly 1081.
const double W = 1081;

// The recipient's columns: left without a bottom line between the rows of one recipient.
const char *const RecipientItems[] = {"itmHiHokensyaNo", "itmName", "itmGendoGakuKikan"};
} // namespace

TrptKyufuKanriList::TrptKyufuKanriList(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice,
                                       QWidget *owner)
    : TBaseLRep(prompter, notice, owner), m_clock(clock), m_dm(dm)
{
    LightRep1->setLandscape(true);
    LightRep1->Margins.setLeft(20);
    LightRep1->Margins.setRight(20);
    LightRep1->Title = u"給付管理表確認リスト"_s;
    buildLayout();
    // No page hook advances the master here; printRow does it after each sheet's last row.
    dsMast = &m_master;
}

TLRItem *TrptKyufuKanriList::item(const char *name) const
{
    return LightRep1->findItem(QString::fromLatin1(name));
}

void TrptKyufuKanriList::buildLayout()
{
    auto *p1 = LightRep1->addBand(u"LRLayoutPanel1"_s, 44, W);
    LR::TextStyle title;
    title.px(20).center().setBold();
    p1->addText(u"LRItemTitle"_s, QRectF(300, 0, W - 600, 26), u"給付管理表確認リスト"_s, title);
    LR::TextStyle plain;
    plain.px(13);
    LR::TextStyle right = plain;
    right.right();
    p1->addText(u"itmTeikyouMonth"_s, QRectF(0, 24, 300, 20), QString(), plain);
    p1->addText(u"itmJigyousyoSel"_s, QRectF(300, 24, W - 600, 20), QString(), LR::TextStyle(plain).fit());
    p1->addText(u"itmDate"_s, QRectF(W - 300, 0, 300, 20), QString(), right);
    p1->addText(u"itmPage"_s, QRectF(W - 300, 24, 300, 20), QString(), right);
    p1->BeforePrint = [this] { printHeader(); };

    // Column heads and the row template share one table of columns.
    struct Column
    {
        const char *item;
        QString caption;
        double width;
        Qt::Alignment align;
    };
    // The establishment's name takes two lines of 30 characters at the smallest size; the remarks,
    // which nothing fills, the period and the insured number leave it the room.
    const Column columns[] = {
        {"itmHiHokensyaNo", u"被保険者番号"_s, 82, Qt::AlignLeft},
        {"itmName", u"氏　　名"_s, 150, Qt::AlignLeft},
        {"itmGendoGakuKikan", u"限度額適用期間"_s, 176, Qt::AlignHCenter},
        {"itmServiceClass", u"種類"_s, 40, Qt::AlignHCenter},
        {"itmJigyousyoNo", u"事業所番号"_s, 92, Qt::AlignHCenter},
        {"itmJigyousyoName", u"事業所名"_s, 246, Qt::AlignLeft},
        {"itmBikou", u"備　　考"_s, 50, Qt::AlignLeft},
        {"itmTaniSu", u"単位数"_s, 62, Qt::AlignRight},
        {"itmTaniGoukei", u"単位数合計"_s, 76, Qt::AlignRight},
        {"itmHenkou", u"変更"_s, 40, Qt::AlignRight},
        {"itmGendoGaku", u"限度額"_s, 67, Qt::AlignRight},
    };
    auto *p2 = LightRep1->addBand(u"LRLayoutPanel2"_s, 32, W);
    auto *grid = LightRep1->addBand(u"LRLayoutPanel3"_s, 644, W)->addGrid(u"LRGridPanel1"_s, QRectF(0, 0, W, 644), GridRows);
    TLRPanel *row = grid->rowTemplate();
    double x = 0;
    // Each column produces a head in p2 and a row-template cell at the same x and width.
    // m_rowItems keeps the cells in column order for clearRow and setRowLines.
    for (const Column &c : columns) {
        LR::TextStyle head;
        head.px(12).center().edge(LR::Top, LineStyle::Double).edge(LR::Bottom, LineStyle::Double);
        p2->addText(u"LRItemHead_"_s + QString::fromLatin1(c.item), QRectF(x, 0, c.width, 32), c.caption, head);
        LR::TextStyle cell;
        cell.px(12).fit();
        cell.align = c.align | Qt::AlignVCenter;
        cell.margin = 3;
        m_rowItems << row->addText(QString::fromLatin1(c.item), QRectF(x, 0, c.width, grid->cellSize().height()),
                                   QString(), cell);
        x += c.width;
    }
    // Each page's grid takes the office of the sheet it starts with. printRow then blanks any row
    // whose sheet belongs to another office.
    grid->BeforePrint = [this] {
        const Sheet *s = current();
        GroupJigyousyoId = s ? s->office : 0;
    };
    grid->OnPrintCell = [this](int r, int) { printRow(r); };
    // Every page shows the recipient's number and name again on its first row.
    grid->AfterPrint = [this] { LastRiyousyaId = -1; };
}

QString TrptKyufuKanriList::TeikyouMonthText(int kyufuMonth)
{
    // 202404 becomes 20240401; a month that makes no valid date gives an empty heading.
    if (!IsValidYmd(kyufuMonth * 100 + 1))
        return QString();
    const TEraDateParts e = DateToEraParts(kyufuMonth * 100 + 1);
    return StrConv(u"提供月："_s + e.Name + e.Year + u"年"_s + e.Month + u"月分"_s, StrConvWide);
}

QString TrptKyufuKanriList::GendogakuKikanText(int startDate, int endDate)
{
    // The period prints only when both ends are valid dates.
    if (!IsValidYmd(startDate) || !IsValidYmd(endDate))
        return QString();
    return DateToEraParts(startDate).monthText() + u" ～ "_s + DateToEraParts(endDate).monthText();
}

QString TrptKyufuKanriList::ServiceClassText(int serviceClass)
{
    // For example, 13 gives "13" and 162 gives "A2".
    if (serviceClass < 100)
        return QString::number(serviceClass);
    return QString::number(serviceClass, 16).toUpper().rightJustified(2, u'0');
}

void TrptKyufuKanriList::ShowReport(int KyufuMonth, int ByJigyousyoArg)
{
    // ByJigyousyo is stored before loading because loadSheets uses it both in the ORDER BY and to
    // choose each sheet's office.
    ByJigyousyo = ByJigyousyoArg;
    // The day the list is printed: 平成19年01月05日.
    item("itmDate")->Text = DateToEraParts(m_clock.today().toString(u"yyyyMMdd"_s).toInt()).dateText();
    item("itmTeikyouMonth")->Text = TeikyouMonthText(KyufuMonth);
    try {
        loadSheets(KyufuMonth);
    } catch (const std::exception &e) {
        ReportFailed(e);
        return;
    }
    ShowPreview();
}

// Everything a run prints is read here, once: another screen refilling or changing the tables
// while the preview is open cannot change its pages.
void TrptKyufuKanriList::loadSheets(int kyufuMonth)
{
    m_master.close();
    m_sheets.clear();

    // An office missing from M_JIGYOUSYO leaves its sheets with an empty office name.
    QHash<int, QString> officeNames;
    {
        TQuery q(m_dm.DB_MORVINT);
        q.SQL = QStringList{u"SELECT JIGYOUSYO_ID, JIGYOUSYO_NAME FROM M_JIGYOUSYO"_s};
        for (q.open(); !q.eof(); q.next())
            officeNames.insert(q.fieldByName(u"JIGYOUSYO_ID"_s).asInteger(), q.fieldByName(u"JIGYOUSYO_NAME"_s).asString());
    }

    QHash<int, size_t> byRecipient;
    {
        TQuery q(m_dm.DB_MORVINT);
        // Any nonzero ByJigyousyo orders by the entrusted flag and entrusted office before kana.
        // Only the value 1 also assigns sheets to entrusted offices and re-sorts them by office
        // below.
        q.SQL = QStringList{
            u"SELECT"_s,
            u"  R_KYUFU_MONTH.*,"_s,
            u"  M_RIYOUSYA.RIYOUSYA_NAME1,"_s,
            u"  M_RIYOUSYA.RIYOUSYA_NAME2,"_s,
            u"  M_RIYOUSYA.RIYOUSYA_KANA1"_s,
            u"FROM"_s,
            u"  R_KYUFU_MONTH"_s,
            // A recipient deleted from the recipient list keeps its sheets; they are no longer listed.
            u"    INNER JOIN M_RIYOUSYA ON R_KYUFU_MONTH.RIYOUSYA_ID = M_RIYOUSYA.RIYOUSYA_ID"_s,
            u"WHERE"_s,
            u"  R_KYUFU_MONTH.KYUFU_MONTH = :KYUFU_MONTH"_s,
            u"ORDER BY"_s,
            ByJigyousyo != 0 ? u"  R_KYUFU_MONTH.ITAKU_SIEN, R_KYUFU_MONTH.ITAKU_JIGYOUSYO_ID, M_RIYOUSYA.RIYOUSYA_KANA1,"_s
                             : u"  M_RIYOUSYA.RIYOUSYA_KANA1,"_s,
            u"  R_KYUFU_MONTH.RIYOUSYA_ID"_s};
        q.bind(u"KYUFU_MONTH"_s, kyufuMonth);
        for (q.open(); !q.eof(); q.next()) {
            Sheet s;
            s.riyousyaId = q.fieldByName(u"RIYOUSYA_ID"_s).asInteger();
            s.hihokensyaNo = q.fieldByName(u"HIHOKENSYA_NO"_s).asString();
            s.name = q.fieldByName(u"RIYOUSYA_NAME1"_s).asString() + u"　"_s + q.fieldByName(u"RIYOUSYA_NAME2"_s).asString();
            s.gendogakuStart = q.fieldByName(u"GENDOGAKU_START_DATE"_s).asInteger();
            s.gendogakuEnd = q.fieldByName(u"GENDOGAKU_END_DATE"_s).asInteger();
            s.gendogaku = q.fieldByName(u"GENDOGAKU"_s).asInteger();
            const bool entrusted = q.fieldByName(u"ITAKU_SIEN"_s).asInteger() != 0;
            // With ByJigyousyo 1, an entrusted sheet belongs to its entrusted office; every other
            // sheet belongs to its planning office.
            s.office = ByJigyousyo == 1 && entrusted ? q.fieldByName(u"ITAKU_JIGYOUSYO_ID"_s).asInteger()
                                                     : q.fieldByName(u"KEIKAKU_JIGYOUSYO_ID"_s).asInteger();
            s.officeName = officeNames.value(s.office);
            // byRecipient maps each recipient id to its sheet's index so the line query can append
            // to the right sheet.
            byRecipient.insert(s.riyousyaId, m_sheets.size());
            m_sheets.push_back(std::move(s));
        }
    }
    {
        TQuery q(m_dm.DB_MORVINT);
        q.SQL = QStringList{
            u"SELECT"_s,
            u"  R_KYUFU_MEISAI.RIYOUSYA_ID,"_s,
            u"  R_KYUFU_MEISAI.SERVICE_CLASS,"_s,
            u"  R_KYUFU_MEISAI.KYUFU_TANI,"_s,
            u"  M_JIGYOUSYO.JIGYOUSYO_CODE,"_s,
            u"  M_JIGYOUSYO.JIGYOUSYO_NAME"_s,
            u"FROM"_s,
            u"  R_KYUFU_MEISAI"_s,
            u"    LEFT JOIN M_JIGYOUSYO ON R_KYUFU_MEISAI.JIGYOUSYO_ID = M_JIGYOUSYO.JIGYOUSYO_ID"_s,
            u"WHERE"_s,
            u"  R_KYUFU_MEISAI.KYUFU_MONTH = :KYUFU_MONTH"_s,
            u"ORDER BY"_s,
            u"  R_KYUFU_MEISAI.RIYOUSYA_ID, R_KYUFU_MEISAI.SERVICE_CLASS"_s};
        q.bind(u"KYUFU_MONTH"_s, kyufuMonth);
        for (q.open(); !q.eof(); q.next()) {
            const auto at = byRecipient.constFind(q.fieldByName(u"RIYOUSYA_ID"_s).asInteger());
            if (at == byRecipient.constEnd())
                continue; // lines without a sheet print nothing
            Sheet &s = m_sheets[*at];
            Line l;
            l.serviceClass = q.fieldByName(u"SERVICE_CLASS"_s).asInteger();
            l.jigyousyoCode = q.fieldByName(u"JIGYOUSYO_CODE"_s).asString();
            l.jigyousyoName = q.fieldByName(u"JIGYOUSYO_NAME"_s).asString();
            l.units = q.fieldByName(u"KYUFU_TANI"_s).asInteger();
            // unitTotal sums every line added to the sheet and prints on the sheet's last line.
            s.unitTotal += l.units;
            s.lines.push_back(std::move(l));
        }
    }
    // Grouped by office, each office's recipients come together, whether it planned them itself or
    // was entrusted with them; within an office the order of the query (kana) stays.
    if (ByJigyousyo == 1)
        std::stable_sort(m_sheets.begin(), m_sheets.end(),
                         [](const Sheet &a, const Sheet &b) { return a.office < b.office; });

    // Keys are built in m_sheets order, so the master's record number indexes m_sheets in
    // current().
    QStringList keys;
    keys.reserve(qsizetype(m_sheets.size()));
    for (const Sheet &s : m_sheets)
        keys << QString::number(s.riyousyaId);
    m_master.Rows = keys;
}

void TrptKyufuKanriList::ResetRunState()
{
    // Starts a run as if no recipient had printed: first line, one-row recipient, no office group.
    LastRiyousyaId = -1;
    GroupJigyousyoId = 0;
    m_line = 0;
    m_recRow = 0;
    m_recRows = 1;
    m_span = 1;
}

const TrptKyufuKanriList::Sheet *TrptKyufuKanriList::current() const
{
    return m_master.eof() ? nullptr : &m_sheets[size_t(m_master.recNo())];
}

void TrptKyufuKanriList::nextSheet()
{
    m_master.next();
    // The next sheet starts at its first line.
    m_line = 0;
}

void TrptKyufuKanriList::printHeader()
{
    const Sheet *s = current();
    item("itmJigyousyoSel")->Text = s ? u"事業所："_s + s->officeName : QString();
    // The page number is padded to three places, so page 7 prints as "PAGE :   7".
    item("itmPage")->Text = u"PAGE : "_s + QString::number(LightRep1->pageNumber()).rightJustified(3, u' ');
}

void TrptKyufuKanriList::setRowLines(bool full, int row)
{
    // The page's last grid row gets a double bottom line; every row above it gets a half line.
    const LineStyle bottom = row == GridRows - 1 ? LineStyle::Double : LineStyle::Half;
    for (TLRItem *it : m_rowItems)
        it->setLine(LR::Bottom, !full && isRecipientColumn(it) ? LineStyle::None : bottom);
}

bool TrptKyufuKanriList::isRecipientColumn(const TLRItem *it)
{
    for (const char *name : RecipientItems)
        if (it->name() == QLatin1StringView(name))
            return true;
    return false;
}

void TrptKyufuKanriList::clearRow()
{
    // The cells are shared by all rows, so text and span are reset before every row.
    for (TLRItem *it : m_rowItems) {
        it->Text.clear();
        it->RowSpan = 1;
    }
}

void TrptKyufuKanriList::printRow(int row)
{
    clearRow();
    const Sheet *s = current();
    // With no sheet left, or a sheet of another office than this page's, the row prints blank. The
    // master does not advance, so every remaining row blanks too, and the next office starts on
    // the next page.
    if (!s || (ByJigyousyo == 1 && s->office != GroupJigyousyoId)) {
        // The rest of the page stays empty; the next office starts on the next page.
        setRowLines(true, row);
        return;
    }
    // Either a new sheet, or the same sheet reaching the first row of a new page after AfterPrint
    // reset LastRiyousyaId.
    if (s->riyousyaId != LastRiyousyaId) {
        item("itmHiHokensyaNo")->Text = s->hihokensyaNo;
        item("itmName")->Text = s->name;
        item("itmGendoGakuKikan")->Text = GendogakuKikanText(s->gendogakuStart, s->gendogakuEnd);
        // A name longer than a row stands over the rows below; the recipient takes them all.
        const double rh = LightRep1->findGrid(u"LRGridPanel1"_s)->cellSize().height();
        m_span = 1;
        for (TLRItem *it : m_rowItems)
            if (isRecipientColumn(it))
                m_span = qMax(m_span, it->RowsToFit(it->Text, rh, GridRows));
        // A recipient's lines stay together: when they do not fit on the rest of the page the
        // recipient starts on the next. One with more lines than a whole page starts at the top
        // of a page and goes on over the next, or the report would never end.
        m_recRows = qMax(qMax(1, m_span), int(s->lines.size() - m_line));
        // When the rows don't fit below the top row, this row stays blank with LastRiyousyaId
        // unchanged. Each following row tries again, so the rest of the page blanks and the sheet
        // starts at row 0 of the next page.
        if (GridRows - row < m_recRows && row > 0) {
            clearRow();
            setRowLines(true, row);
            return;
        }
        m_recRow = 0;
    } else {
        ++m_recRow;
    }
    LastRiyousyaId = s->riyousyaId;
    // last marks the sheet's final row; the sheet ends on this row.
    const bool last = m_recRow >= m_recRows - 1;
    // Rows past the last line, kept only for a long name, leave the service columns blank.
    if (m_line < s->lines.size()) {
        const Line &l = s->lines[m_line++];
        item("itmServiceClass")->Text = ServiceClassText(l.serviceClass);
        item("itmJigyousyoNo")->Text = l.jigyousyoCode;
        item("itmJigyousyoName")->Text = l.jigyousyoName;
        item("itmTaniSu")->Text = FormatThousands(l.units);
        // The total and the limit print beside the last line, and a limit below 1 prints blank. A
        // sheet with no lines prints no total.
        if (m_line == s->lines.size()) {
            item("itmTaniGoukei")->Text = FormatThousands(s->unitTotal);
            item("itmGendoGaku")->Text = s->gendogaku < 1 ? QString() : FormatThousands(s->gendogaku);
        }
    }
    setRowLines(last, row);
    if (m_recRow == 0) {
        // The recipient columns span the rows the name needs, cut off at the page end.
        const int span = qMin(m_span, GridRows - row);
        const LineStyle line = row + span == GridRows ? LineStyle::Double : LineStyle::Half;
        for (TLRItem *it : m_rowItems)
            if (isRecipientColumn(it)) {
                it->RowSpan = span;
                // The spanned cell draws its bottom line only when it covers all of the
                // recipient's rows, doubled when it reaches the page end; otherwise the
                // recipient's last row closes it.
                it->setLine(LR::Bottom, m_span >= m_recRows ? line : LineStyle::None);
            }
    } else if (m_recRow < m_span) {
        // Rows covered by the spanned text carry no line in the recipient columns.
        for (TLRItem *it : m_rowItems)
            if (isRecipientColumn(it))
                it->setLine(LR::Bottom, LineStyle::None);
    }
    // After the sheet's last row, the master moves on and the line index returns to 0.
    if (last)
        nextSheet();
}
