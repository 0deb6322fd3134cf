/*
 * Builds the claim checking list in code: a title band, a band with the claim month and office
 * name, a totals band and the column heads. Below them sits a 34-row grid of lines. ShowReport
 * reads the office name, then every joined line of the service month, looking each insurer's name
 * up once. It adds the totals up from those lines and keys the page master one per line. fillLine
 * draws each grid row from m_lines at the master's position and lets a tall line span several
 * rows. m_rowsLeft and PrevRiyousyaId carry over between its calls, and ResetRunState clears both
 * so a new run starts clean.
 */
#include "RepKyufuSeikyuList.h"

#include "Clock.h"
#include "DataModule1.h"
#include "FbDatabase.h"
#include "ReformMonths.h"
#include "ReportStyles.h"
#include "StepHook.h"
#include "UnitCodeTable.h"
#include "UnitEra.h"
#include "UnitKaigoSeikyuClass.h"
#include "UnitReport.h"
#include "UnitStrConv.h"

#include <QHash>

using namespace Qt::StringLiterals;
using LR::LineStyle;

namespace {
LR::TextStyle plain(double px)
{
    LR::TextStyle s;
    s.px(px);
    return s;
}

// The rows joined for the month: the recipients of P_RIYOUSYA with their sheet and claim. The
// sheets of a recipient deleted from the recipient list stay, and are claimed no more.
const QStringList Source{u"  ((P_RIYOUSYA"_s,
                         u"    LEFT JOIN R_KYUFU_MONTH ON P_RIYOUSYA.RIYOUSYA_ID = R_KYUFU_MONTH.RIYOUSYA_ID)"_s,
                         u"    LEFT JOIN R_KYUFU_SEIKYU ON (R_KYUFU_MONTH.KYUFU_MONTH = R_KYUFU_SEIKYU.SEIKYU_MONTH)"_s,
                         u"      AND (R_KYUFU_MONTH.RIYOUSYA_ID = R_KYUFU_SEIKYU.RIYOUSYA_ID))"_s,
                         u"    INNER JOIN M_RIYOUSYA ON P_RIYOUSYA.RIYOUSYA_ID = M_RIYOUSYA.RIYOUSYA_ID"_s,
                         u"WHERE"_s,
                         u"  R_KYUFU_MONTH.KYUFU_MONTH = :KYUFU_MONTH"_s};
} // namespace

TrptKyufuSeikyuList::TrptKyufuSeikyuList(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice,
                                         QWidget *owner)
    : TBaseLRep(prompter, notice, owner), m_clock(clock), m_dm(dm)
{
    LightRep1->Margins = QMarginsF(54, 36, 30, 36);
    buildLayout();
    // The date is set once, when the report is built, so every later ShowReport on this object
    // prints the date of construction.
    item("itmDate")->Text = DateText(m_clock.today());
    // The totals band's designed height, kept so that page 1 can give it back after other pages
    // have shrunk the band to 0.
    m_sumPanelHeight = LightRep1->findPanel(u"LRLayoutPanelSum"_s)->Rect.height();
    dsMast = &m_master;
}

qint64 TrptKyufuSeikyuList::lineUnits(const Line &l)
{
    // Before Reform200904 only TANISU counts; from that month the first-time and continuing
    // additions are added to it. For example 1000 + 200 + 100 gives 1300 from April 2009, but 1000
    // for an earlier month.
    return l.kyufuMonth < Reform200904 ? l.tanisu : l.tanisu + l.syokiKasanTani + l.rensyouKasanTani;
}

TLRItem *TrptKyufuSeikyuList::item(const char *name) const
{
    return LightRep1->findItem(QString::fromLatin1(name));
}

QString TrptKyufuSeikyuList::DateText(const QDate &date)
{
    return DateToEraParts(YmdOfDate(date)).dateText();
}

QString TrptKyufuSeikyuList::SeikyuBunText(int seikyuMonth)
{
    // The month is turned into its first day, e.g. 202301 into 20230101; a month that gives no
    // valid date, such as 13, returns an empty text.
    if (!IsValidYmd(seikyuMonth * 100 + 1))
        return QString();
    const TEraDateParts e = DateToEraParts(seikyuMonth * 100 + 1);
    // StrConvWide turns the whole text into full-width characters.
    return StrConv(e.Name + e.Year + u"年"_s + e.Month + u"月請求分"_s, StrConvWide);
}

void TrptKyufuSeikyuList::buildLayout()
{
    const double W = 708;
    const double X = 1; // bands at x 55
    auto *p1 = LightRep1->addBand(u"LRLayoutPanel1"_s, 36, W + X);
    p1->addText(u"LRItemTitle"_s, QRectF(X, 0, W, 36), u"給付請求一覧表"_s, plain(16).center().setBold());
    p1->addText(u"itmDate"_s, QRectF(X + W - 200, 0, 200, 18), QString(), plain(12).right());
    p1->addText(u"itmPage"_s, QRectF(X + W - 200, 18, 200, 18), QString(), plain(12).right());
    // The page number is right-aligned in three places, e.g. "PAGE :   7".
    p1->BeforePrint = [this] { item("itmPage")->Text = u"PAGE : %1"_s.arg(LightRep1->pageNumber(), 3); };

    auto *p2 = LightRep1->addBand(u"LRLayoutPanel2"_s, 51, W + X);
    p2->addText(u"itmSeikyuBun"_s, QRectF(X, 2, 249, 24), QString(), plain(14));
    p2->addText(u"itmJigyousyo"_s, QRectF(X, 26, 369, 24), QString(), plain(14).fit());
    // This band prints before the totals band, so it decides whether the totals show. On page 1
    // they are enabled at their stored height; on every other page they are disabled with height
    // 0, so the column heads move up.
    p2->BeforePrint = [this] {
        TLRPanel *sum = LightRep1->findPanel(u"LRLayoutPanelSum"_s);
        const bool first = LightRep1->pageNumber() == 1;
        sum->Enabled = first;
        sum->Rect.setHeight(first ? m_sumPanelHeight : 0);
    };

    auto *ps = LightRep1->addBand(u"LRLayoutPanelSum"_s, 66, W + X);
    // The totals table is 316 wide (80 + 56 + 90 + 90) and stands against the band's right edge.
    const double sx = X + W - 316;
    LR::TextStyle cell = LR::FramedStyle(12);
    LR::TextStyle value = cell;
    value.right().wrap(false);
    value.margin = 4;
    ps->addText(u"LRItemSumCorner"_s, QRectF(sx, 0, 80, 22), QString(), cell);
    ps->addText(u"LRItemSumKensu"_s, QRectF(sx + 80, 0, 56, 22), u"件数"_s, cell);
    ps->addText(u"LRItemSumTanisu"_s, QRectF(sx + 136, 0, 90, 22), u"単位数(単位)"_s, cell);
    ps->addText(u"LRItemSumSeikyu"_s, QRectF(sx + 226, 0, 90, 22), u"請求金額(円)"_s, cell);
    ps->addText(u"LRItemGoukei"_s, QRectF(sx, 22, 80, 22), u"合計"_s, cell);
    ps->addText(u"itmHokenKensu"_s, QRectF(sx + 80, 22, 56, 22), QString(), value);
    ps->addText(u"itmHokenTanisu"_s, QRectF(sx + 136, 22, 90, 22), QString(), value);
    ps->addText(u"itmHokenSeikyuGaku"_s, QRectF(sx + 226, 22, 90, 22), QString(), value);
    ps->addText(u"LRItemUtiKouhi"_s, QRectF(sx, 44, 80, 22), u"うち公費"_s, cell);
    ps->addText(u"itmKouhiKensu"_s, QRectF(sx + 80, 44, 56, 22), QString(), value);
    ps->addText(u"itmKouhiTanisu"_s, QRectF(sx + 136, 44, 90, 22), QString(), value);
    ps->addText(u"itmKouhiSeikyuGaku"_s, QRectF(sx + 226, 44, 90, 22), QString(), value);
    // The totals are written each time the band prints, from m_hoken and m_kouhi of the last
    // successful ShowReport.
    ps->BeforePrint = [this] { fillTotals(); };

    auto *p3 = LightRep1->addBand(u"LRLayoutPanel3"_s, 41, W + X);
    // The widths add up to 708, the band width W, and are reused for the grid's cells below, so
    // heads and cells line up.
    const QVector<double> widths{81, 128, 72, 72, 80, 96, 96, 83};
    const QStringList heads{u"被保険者番号"_s, u"氏　　名"_s, u"要介護度"_s, u"単位数"_s, u"請求額"_s, u"提供年月"_s,
                            u"保険者名"_s, u"公費負担者番号"_s};
    LR::TextStyle head = plain(11).center();
    head.wrap();
    // Double rules above and below the heads; the grid's last row on a page also ends in a double
    // rule (see fillLine).
    head.edge(LR::Top, LineStyle::Double).edge(LR::Bottom, LineStyle::Double);
    double x = X;
    for (int i = 0; i < widths.size(); ++i) {
        p3->addText(u"LRItemHead%1"_s.arg(i + 1), QRectF(x, 8, widths[i], 33), heads[i], head);
        x += widths[i];
    }

    auto *pg = LightRep1->addBand(u"LRLayoutPanelLines"_s, 0, W + X);
    pg->FillRest = true;
    const double rowHeight = 24;
    // 34 rows of 24 make the grid 816 high; this grid's RowCount is what fillLine measures the
    // rest of the page against.
    auto *grid = pg->addGrid(u"LRGridPanel1"_s, QRectF(X, 0, W, 34 * rowHeight), 34);
    TLRPanel *row = grid->rowTemplate();
    const QStringList names{u"itmHiHokensyaNo"_s, u"itmName"_s, u"itmKaigodo"_s, u"itmTanisu"_s,
                            u"itmSeikyuGaku"_s, u"itmTeikyouMonth"_s, u"itmHokensya"_s, u"itmKouhiFutanNo"_s};
    x = 0;
    for (int i = 0; i < names.size(); ++i) {
        // A name or an insurer's name too long for the row stands over the rows below.
        LR::TextStyle s = plain(i == 2 ? 12 : 13).fit();
        if (i == 3 || i == 4)
            s.right();
        else if (i == 5)
            s.center();
        s.margin = 3;
        row->addText(names[i], QRectF(x, 0, widths[i], rowHeight), QString(), s);
        x += widths[i];
    }
    // Each row of the grid is drawn by fillLine with its row index; the column index is not used.
    grid->OnPrintCell = [this](int r, int) { fillLine(r); };
}

void TrptKyufuSeikyuList::ShowReport(int JigyousyoId, int KyufuMonth, int SeikyuMonth)
{
    // A new run starts with no previous recipient, so the first line prints its number and name.
    PrevRiyousyaId = -1;
    item("itmSeikyuBun")->Text = SeikyuBunText(SeikyuMonth);
    try {
        {
            TQuery q(m_dm.DB_MORVINT);
            q.SQL = QStringList{u"SELECT"_s, u"  JIGYOUSYO_NAME"_s, u"FROM"_s, u"  M_JIGYOUSYO"_s, u"WHERE"_s,
                                u"  JIGYOUSYO_ID = :JIGYOUSYO_ID"_s};
            q.paramByName(u"JIGYOUSYO_ID"_s).setAsInteger(JigyousyoId);
            q.open();
            // An office id missing from M_JIGYOUSYO leaves the office name empty rather than
            // failing the report.
            item("itmJigyousyo")->Text = q.eof() ? QString() : q.fieldByName(u"JIGYOUSYO_NAME"_s).asString();
            q.close();
        }
        // Another terminal's 請求計算 may be committed between two statements of this read: the
        // totals are added up from the lines read, so that 合計 is the sum of what is listed.
        StepReached("claim list office read");

        // Insurer names by insurer number. Each number is looked up once, and a number M_HOKENSYA
        // lacks is stored as an empty name, so it is not looked up again.
        QHash<QString, QString> insurers;
        TQuery h(m_dm.DB_MORVINT);
        h.SQL = QStringList{u"SELECT"_s, u"  HOKENSYA_NAME"_s, u"FROM"_s, u"  M_HOKENSYA"_s, u"WHERE"_s,
                            u"  HOKENSYA_NO = :HOKENSYA_NO"_s};
        // SEIKYU_RIYOUSYA_ID is the claim's own recipient id. It is null when no R_KYUFU_SEIKYU
        // row joined, and that is how a sheet without a claim is told apart below.
        TQuery q(m_dm.DB_MORVINT);
        q.SQL = QStringList{u"SELECT"_s,
                            u"  P_RIYOUSYA.RIYOUSYA_ID,"_s,
                            u"  M_RIYOUSYA.RIYOUSYA_NAME1,"_s,
                            u"  M_RIYOUSYA.RIYOUSYA_NAME2,"_s,
                            u"  M_RIYOUSYA.RIYOUSYA_KANA1,"_s,
                            u"  R_KYUFU_MONTH.KYUFU_MONTH,"_s,
                            u"  R_KYUFU_MONTH.RIYOUSYA_ID,"_s,
                            u"  R_KYUFU_MONTH.HOKENSYA_NO,"_s,
                            u"  R_KYUFU_MONTH.HIHOKENSYA_NO,"_s,
                            u"  R_KYUFU_MONTH.KAIGODO,"_s,
                            u"  R_KYUFU_MONTH.KOUHI_FUTAN_NO,"_s,
                            u"  R_KYUFU_SEIKYU.SYOKI_KASAN_TANI,"_s,
                            u"  R_KYUFU_SEIKYU.RENSYOU_KASAN_TANI,"_s,
                            u"  R_KYUFU_SEIKYU.TANISU,"_s,
                            u"  R_KYUFU_SEIKYU.SEIKYU_GAKU,"_s,
                            u"  R_KYUFU_SEIKYU.RIYOUSYA_ID AS SEIKYU_RIYOUSYA_ID,"_s,
                            u"  R_KYUFU_SEIKYU.KOUHI_TANISU,"_s,
                            u"  R_KYUFU_SEIKYU.KOUHI_SEIKYU_GAKU"_s,
                            u"FROM"_s}
                + Source + QStringList{u"ORDER BY"_s, u"  M_RIYOUSYA.RIYOUSYA_KANA1,"_s, u"  R_KYUFU_MONTH.KYUFU_MONTH"_s};
        q.paramByName(u"KYUFU_MONTH"_s).setAsInteger(KyufuMonth);
        // Every line is read now, with its insurer's name, so that another report refilling
        // P_RIYOUSYA cannot change this preview.
        QVector<Line> lines;
        // 合計: every claim listed; its units with the additions from April 2009, as on the lines.
        // うち公費: the claims made from the public expense alone, as the file counts them (an
        // insured recipient with a payer number beside is claimed from the insurer).
        Totals hoken, kouhi;
        // Both totals are marked valid before reading, so fillTotals prints zeros, not blanks, for
        // a month with no claims.
        hoken.valid = true;
        kouhi.valid = true;
        for (q.open(); !q.eof(); q.next()) {
            Line l;
            l.riyousyaId = q.fieldByName(u"RIYOUSYA_ID"_s).asInteger();
            l.name1 = q.fieldByName(u"RIYOUSYA_NAME1"_s).asString();
            l.name2 = q.fieldByName(u"RIYOUSYA_NAME2"_s).asString();
            l.kana = q.fieldByName(u"RIYOUSYA_KANA1"_s).asString();
            l.kyufuMonth = q.fieldByName(u"KYUFU_MONTH"_s).asInteger();
            l.hokensyaNo = q.fieldByName(u"HOKENSYA_NO"_s).asString();
            l.hihokensyaNo = q.fieldByName(u"HIHOKENSYA_NO"_s).asString();
            l.kaigodo = q.fieldByName(u"KAIGODO"_s).asInteger();
            // The payer number as the claim file carries it: only where the public expense is claimed.
            if (SeikyuHoubetu(l.hihokensyaNo, q.fieldByName(u"KOUHI_FUTAN_NO"_s).asString()) > 0) {
                l.kouhiFutanNo = q.fieldByName(u"KOUHI_FUTAN_NO"_s).asString();
                // Counted only where a claim row joined. A line whose SeikyuHoubetu is not above 0
                // adds nothing to the public totals and prints no payer number.
                if (!q.fieldByName(u"SEIKYU_RIYOUSYA_ID"_s).isNull()) {
                    ++kouhi.count;
                    kouhi.tanisu += q.fieldByName(u"KOUHI_TANISU"_s).asInt64();
                    kouhi.seikyuGaku += q.fieldByName(u"KOUHI_SEIKYU_GAKU"_s).asInt64();
                }
            }
            l.syokiKasanTani = q.fieldByName(u"SYOKI_KASAN_TANI"_s).asInt64();
            l.rensyouKasanTani = q.fieldByName(u"RENSYOU_KASAN_TANI"_s).asInt64();
            l.tanisu = q.fieldByName(u"TANISU"_s).asInt64();
            l.seikyuGaku = q.fieldByName(u"SEIKYU_GAKU"_s).asInt64();
            if (!q.fieldByName(u"SEIKYU_RIYOUSYA_ID"_s).isNull()) {
                ++hoken.count;
                // Units go through lineUnits, the same value the line prints, so 合計 matches the
                // listed column.
                hoken.tanisu += lineUnits(l);
                hoken.seikyuGaku += l.seikyuGaku;
            }
            if (!insurers.contains(l.hokensyaNo)) {
                h.paramByName(u"HOKENSYA_NO"_s).setAsString(l.hokensyaNo);
                h.open();
                insurers.insert(l.hokensyaNo, h.eof() ? QString() : h.fieldByName(u"HOKENSYA_NAME"_s).asString());
                h.close();
            }
            l.hokensyaName = insurers.value(l.hokensyaNo);
            lines << l;
        }
        q.close();
        // The members change only after the whole read succeeds; on an exception they keep the
        // previous run's lines and totals.
        m_lines = lines;
        m_hoken = hoken;
        m_kouhi = kouhi;
        QStringList keys;
        for (const Line &l : std::as_const(m_lines))
            keys << QString::number(l.riyousyaId);
        m_master.close();
        // One key per line in read order, so the master's recNo indexes m_lines.
        m_master.Rows = keys;
    } catch (const std::exception &e) {
        ReportFailed(e);
        return;
    }
    ShowPreview();
}

void TrptKyufuSeikyuList::ResetRunState()
{
    PrevRiyousyaId = -1;
    m_rowsLeft = 0;
}

void TrptKyufuSeikyuList::fillTotals()
{
    auto put = [this](const Totals &t, const char *kensu, const char *tanisu, const char *gaku) {
        item(kensu)->Text = t.valid ? QString::number(t.count) : QString();
        item(tanisu)->Text = t.valid ? FormatThousands(t.tanisu) : QString();
        item(gaku)->Text = t.valid ? FormatThousands(t.seikyuGaku) : QString();
    };
    put(m_hoken, "itmHokenKensu", "itmHokenTanisu", "itmHokenSeikyuGaku");
    put(m_kouhi, "itmKouhiKensu", "itmKouhiTanisu", "itmKouhiSeikyuGaku");
}

void TrptKyufuSeikyuList::fillLine(int r)
{
    static const char *const names[8] = {"itmHiHokensyaNo", "itmName", "itmKaigodo", "itmTanisu",
                                         "itmSeikyuGaku", "itmTeikyouMonth", "itmHokensya", "itmKouhiFutanNo"};
    const int rows = LightRep1->findGrid(u"LRGridPanel1"_s)->RowCount;
    // Spans are reset on every row, so the span of an earlier line does not carry over to this
    // one.
    for (const char *n : names)
        item(n)->RowSpan = 1;
    // The bottom rule of each covered row is removed, so the spanning cells above look unbroken.
    if (m_rowsLeft > 0) {
        // Under the line printed above: its cells stand over this row.
        --m_rowsLeft;
        for (const char *n : names) {
            item(n)->Text.clear();
            item(n)->setLine(LR::Bottom, LineStyle::None);
        }
        return;
    }
    // A blank row keeps the grid's rules, with the double rule on the page's last row.
    auto blank = [&] {
        for (const char *n : names) {
            item(n)->Text.clear();
            item(n)->setLine(LR::Bottom, r == rows - 1 ? LineStyle::Double : LineStyle::Single);
        }
    };
    // Once every line is printed, the rest of the page's rows stay blank.
    if (m_master.eof()) {
        blank();
        return;
    }
    const Line &l = m_lines.at(m_master.recNo());
    // A line of the same recipient as the one before leaves the number and name empty. Further
    // down it drops their bottom rules, so the two lines read as one entry.
    const bool continues = l.riyousyaId == PrevRiyousyaId;
    item("itmHiHokensyaNo")->Text = continues ? QString() : l.hihokensyaNo;
    item("itmName")->Text = continues ? QString() : l.name1 + u"　"_s + l.name2;
    // From Reform201504 the care levels are named from the other code table.
    item("itmKaigodo")->Text = l.kyufuMonth < Reform201504 ? GetKaigodoName(l.kaigodo) : GetKaigodoName201404(l.kaigodo);
    item("itmTanisu")->Text = FormatThousands(lineUnits(l));
    item("itmSeikyuGaku")->Text = FormatThousands(l.seikyuGaku);
    item("itmTeikyouMonth")->Text = DateToEraParts(l.kyufuMonth * 100 + 1).monthText();
    item("itmHokensya")->Text = l.hokensyaName;
    item("itmKouhiFutanNo")->Text = l.kouhiFutanNo;
    int span = 1;
    const double rh = LightRep1->findGrid(u"LRGridPanel1"_s)->cellSize().height();
    // The span is the largest row count any cell needs for its text at this row height, never
    // below 1; RowsToFit gets the page's row count as its limit.
    for (const char *n : names)
        span = qMax(span, item(n)->RowsToFit(item(n)->Text, rh, rows));
    // For example, a line needing 3 rows meets row 32 of a 34-row page: 3 > 2, so it does not fit.
    // Rows 32 and 33 stay blank without moving the master, and the line prints from row 0 of the
    // next page.
    if (span > rows - r && r > 0) {
        // Taller than the rest of the page: the line starts the next one.
        blank();
        return;
    }
    // At row 0 a line taller than the whole page is cut to the page's rows instead of waiting
    // again.
    span = qMin(span, rows - r);
    // The line ends with the double rule when it reaches the page's last row.
    const LineStyle bottom = r + span == rows ? LineStyle::Double : LineStyle::Single;
    for (const char *n : names) {
        item(n)->RowSpan = span;
        item(n)->setLine(LR::Bottom, bottom);
    }
    if (continues) {
        item("itmHiHokensyaNo")->setLine(LR::Bottom, LineStyle::None);
        item("itmName")->setLine(LR::Bottom, LineStyle::None);
    }
    // The next span - 1 calls take the covered-row branch and print nothing.
    m_rowsLeft = span - 1;
    PrevRiyousyaId = l.riyousyaId;
    m_master.next();
}
