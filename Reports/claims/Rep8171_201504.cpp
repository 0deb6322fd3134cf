/*
 * Prints the 様式第七の三 statement (識別番号 8171) from a claim CSV, one page per statement. ShowReportFile
 * loads the file, copies each statement's basic line into work tables, and turns the rows read
 * back into a master list of CSV row numbers. Before each page, the current master row sets
 * KihonRow and CsvRow. The header and insured-person bands read that basic line. The service panel
 * then moves CsvRow one row down, and each of the ten grid cells may consume one detail line, so
 * the totals band reads whatever row follows the last detail printed. After each page the master
 * advances.
 */
#include "Rep8171_201504.h"

#include "FbDatabase.h"
#include "DataModule1.h"
#include "PrintWorkTables.h"
#include "RecordFields.h"
#include "ReportStyles.h"
#include "StatementLayout.h"
#include "SubmissionFile.h"
#include "SubmissionFileTypes.h"
#include "UnitApplication.h"
#include "UnitCodeTable.h"
#include "UnitKaigoSeikyuClass.h"
#include "UnitReport.h"

using namespace Qt::StringLiterals;
using LR::LineStyle;
using namespace ClaimParts;
using namespace StatementLayout;

namespace {
// Basic, detail and totals lines are all tested for their line kind at this one position, taken
// from the basic layout, so the code relies on that column sitting at the same index in every
// layout.
constexpr int LineKindColumn = CsvColumn(KihonField::LineKind);

// "%Nd" of a cell into a row of boxes; spaces for 0 or a cell that is no integer.
QString paddedOrSpaces(int value, int width)
{
    // QString::arg with a width pads on the left with spaces, so 5 with width 4 gives "   5". A
    // value with more digits than width is not cut.
    return value == 0 ? QString(width, u' ') : u"%1"_s.arg(value, width);
}
} // namespace

Trpt8171_201504::Trpt8171_201504(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice,
                                 QWidget *owner)
    : TBaseLRep(prompter, notice, owner), CsvFile1(clock), m_dm(dm)
{
    // The separator must be set before ShowReportFile loads any file through CsvFile1.
    CsvFile1.setSeparator(u","_s);
    buildLayout();
    // The master dataset decides how many pages print: one per key placed in m_master.Rows.
    dsMast = &m_master;
    OnPageBeforePrint = [this] {
        // loadNo is used directly as the CSV row index of the statement's basic line, which is why
        // the LOAD_NO work column holds the row number. At the end of the master, both rows fall
        // back to 0.
        KihonRow = CsvRow = m_master.eof() ? 0 : m_rows.at(m_master.recNo()).loadNo;
    };
    // Advancing after the page rather than before keeps the row every band reads equal to the one
    // the hook above set.
    OnPageAfterPrint = [this] { m_master.next(); };
}

// Looks an item up by its layout name; every name passed here is created in buildLayout.
TLRItem *Trpt8171_201504::item(const char *name) const
{
    return LightRep1->findItem(QString::fromLatin1(name));
}

// Gathers the n items that share prefix, such as the seven itmPostNo boxes made by two loops in
// buildLayout, for SetBoxTextLeft to fill.
QVector<TLRItem *> Trpt8171_201504::boxes(const char *prefix, int n) const
{
    return CollectReportItems(*LightRep1, QString::fromLatin1(prefix), n);
}

void Trpt8171_201504::buildLayout()
{
    // W is the printable width of each band; every band is created W + X wide.
    const double W = 702;
    const double X = 1; // bands at x 55 with the left margin of 54
    LR::TextStyle box = DigitBox();
    LR::TextStyle small = box;
    small.px(13);
    LR::TextStyle dbl;
    dbl.px(15).center().frame(LineStyle::Double);
    auto cap = [](double px) { return CaptionStyle(px); };
    LR::TextStyle vertical = cap(11);
    vertical.even(LR::Spacing::EvenVertical);
    const QStringList ymd{u"年"_s, u"月"_s, u"日"_s};
    // Lays out year, month and day as two digit boxes of width bw followed by a 14-wide 年/月/日
    // label. Digits are named prefix1..prefix6 and labels prefixLabel1..3, with a stride of 2 * bw
    // + 14: for bw 16 that is 46, which the から and まで positions below rely on.
    auto dateBoxes = [&](TLRPanel *panel, const QString &prefix, double x, double y, double h, double bw) {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 2; ++j)
                panel->addText(prefix + QString::number(i * 2 + j + 1), QRectF(x + i * (2 * bw + 14) + j * bw, y, bw, h),
                               QString(), small);
            panel->addText(prefix + u"Label%1"_s.arg(i + 1), QRectF(x + i * (2 * bw + 14) + 2 * bw, y, 14, h), ymd[i],
                           PlainStyle(11).center());
        }
    };

    // 1. Form name and title.
    auto *p30 = LightRep1->addBand(u"LRLayoutPanel30"_s, 14, W + X);
    p30->addText(u"LRItemYousiki"_s, QRectF(X, 0, 90, 14), u"様式第七の三"_s, PlainStyle(12).setBold());
    p30->addText(u"LRItemFusoku"_s, QRectF(X + 90, 0, 160, 14), u"（附則第二条関係）"_s, PlainStyle(12));
    auto *p7 = LightRep1->addBand(u"LRLayoutPanel7"_s, 36, W + X);
    // The form's title: 介護予防・日常生活支援総合事業費明細書 with its subtitle.
    p7->addText(u"LRItemTitle"_s, QRectF(X + 100, 0, 400, 22), u"介護予防・日常生活支援総合事業費明細書"_s,
                PlainStyle(18).center().setBold());
    p7->addText(u"LRItemSubTitle"_s, QRectF(X + 100, 22, 400, 14), u"(介護予防ケアマネージメント費等)"_s,
                PlainStyle(12).center());
    p7->addText(u"LRItemSikibetu"_s, QRectF(X + 540, 6, 70, 24), u"識別番号"_s, PlainStyle(12).right());
    // The identifier is fixed text in full-width digits, each in its own double-framed cell 22
    // wide.
    const QStringList digits{u"８"_s, u"１"_s, u"７"_s, u"１"_s};
    for (int i = 0; i < 4; ++i)
        p7->addText(u"LRItemSikibetu%1"_s.arg(i + 1), QRectF(X + 614 + i * 22, 6, 22, 24), digits[i], dbl);

    // 2. Payer, month and insurer.
    auto *p1 = LightRep1->addBand(u"LRLayoutPanel1"_s, 68, W + X);
    p1->addText(u"LRItemKouhiFutanNo"_s, QRectF(X, 8, 110, 26), u"公費負担者番号"_s, cap(12));
    // Eight 22-wide boxes starting at X + 110, right after the 110-wide caption; the recipient
    // number below uses seven.
    p1->addBoxes(u"itmKouhiFutanNo"_s, 8, QRectF(X + 110, 8, 22, 26), 22, box);
    p1->addText(u"LRItemKouhiJukyuNo"_s, QRectF(X, 34, 110, 26), u"公費受給者番号"_s, cap(12));
    p1->addBoxes(u"itmKouhiJukyuNo"_s, 7, QRectF(X + 110, 34, 22, 26), 22, box);
    p1->addText(u"itmMonthEra"_s, QRectF(X + 500, 8, 40, 26), QString(), PlainStyle(14).center());
    // Boxes 1 and 2 take the era year and, after the 年 label, boxes 3 and 4 take the month,
    // matching the four digits fillHeader passes to itmMonth.
    for (int i = 0; i < 2; ++i)
        p1->addText(u"itmMonth%1"_s.arg(i + 1), QRectF(X + 540 + i * 22, 8, 22, 26), QString(), box);
    p1->addText(u"LRItemNen"_s, QRectF(X + 584, 8, 20, 26), u"年"_s, PlainStyle(14).center());
    for (int i = 0; i < 2; ++i)
        p1->addText(u"itmMonth%1"_s.arg(i + 3), QRectF(X + 604 + i * 22, 8, 22, 26), QString(), box);
    p1->addText(u"LRItemGatubun"_s, QRectF(X + 648, 8, 54, 26), u"月分"_s, PlainStyle(14));
    p1->addText(u"LRItemHokensyaNo"_s, QRectF(X + 480, 38, 90, 26), u"保険者番号"_s, cap(12));
    p1->addBoxes(u"itmHokensyaNo"_s, 6, QRectF(X + 570, 38, 22, 26), 22, box);
    // Each band's BeforePrint hook fills its items from the row the page hook selected.
    p1->BeforePrint = [this] { fillHeader(); };

    // 3. Insured person and the claiming office.
    auto *pk = LightRep1->addBand(u"LRLayoutPanelKihon"_s, 233, W + X);
    pk->addText(u"LRItemHihokensya"_s, QRectF(X, 0, 22, 233), u"被保険者"_s, vertical);
    // lx starts the left half after the 22-wide vertical 被保険者 caption; that half is 300 wide,
    // ending at rx.
    const double lx = X + 22;
    // The reading and the name (80 and 81 characters) take three lines each at the smallest
    // size; the office's address (two lines of 100) six.
    const LR::TextStyle field = LR::FieldStyle(11, 2);
    pk->addText(u"LRItemHiHokenNo"_s, QRectF(lx, 0, 80, 24), u"被保険者番号"_s, cap(11));
    pk->addBoxes(u"itmHiHokenNo"_s, 10, QRectF(lx + 80, 0, 22, 24), 22, box);
    pk->addText(u"LRItemFurigana"_s, QRectF(lx, 24, 80, 30), u"（ﾌﾘｶﾞﾅ）"_s, cap(11));
    pk->addText(u"itmFurigana"_s, QRectF(lx + 80, 24, 220, 30), QString(), field);
    pk->addText(u"LRItemName"_s, QRectF(lx, 54, 80, 30), u"名前"_s, cap(12));
    pk->addText(u"itmName"_s, QRectF(lx + 80, 54, 220, 30), QString(), LR::TextStyle(field).px(15));
    pk->addText(u"LRItemBirthDay"_s, QRectF(lx, 84, 80, 44), u"生年月日"_s, cap(12));
    pk->addText(u"LRItemBirthFrame"_s, QRectF(lx + 80, 84, 220, 44), QString(), LR::DataStyle());
    pk->addText(u"itmWareki"_s, QRectF(lx + 82, 85, 216, 18), QString(), PlainStyle(11).fit());
    dateBoxes(pk, u"itmBirthDay"_s, lx + 90, 104, 22, 20);
    pk->addText(u"itmTitleSex"_s, QRectF(lx, 128, 80, 34), QString(), cap(11));
    pk->addText(u"LRItemSexFrame"_s, QRectF(lx + 80, 128, 220, 34), QString(), LR::DataStyle());
    pk->addText(u"itmSex_1"_s, QRectF(lx + 90, 128, 80, 34), QString(), PlainStyle(12).center());
    pk->addText(u"itmSex_2"_s, QRectF(lx + 170, 128, 80, 34), QString(), PlainStyle(12).center());
    pk->addText(u"itmTitleKaigodo"_s, QRectF(lx, 162, 80, 34), QString(), cap(11));
    pk->addText(u"itmKaigoDo"_s, QRectF(lx + 80, 162, 220, 34), QString(), LR::TextStyle(field).px(13));
    // The period's frame holds the whole row, from the era of its start to まで and on to the
    // band's right edge.
    pk->addText(u"LRItemNintei"_s, QRectF(lx, 196, 80, 37), u"認定有効期間"_s, cap(10));
    // With X 1 and W 702, the width is 703 − 23 − 80 = 600, which ends at the band's right edge.
    pk->addText(u"LRItemNinteiFrame"_s, QRectF(lx + 80, 196, X + W - lx - 80, 37), QString(), LR::DataStyle());
    pk->addText(u"itmStartEra"_s, QRectF(lx + 82, 204, 32, 22), QString(), PlainStyle(11).center());
    dateBoxes(pk, u"itmStartDate"_s, lx + 114, 204, 22, 16);
    // 3 * 46 is the width of the three date parts drawn by dateBoxes with bw 16, so から follows the
    // day label directly.
    pk->addText(u"LRItemKara"_s, QRectF(lx + 114 + 3 * 46, 204, 26, 22), u"から"_s, PlainStyle(11));
    pk->addText(u"itmEndEra"_s, QRectF(lx + 280, 204, 32, 22), QString(), PlainStyle(11).center());
    dateBoxes(pk, u"itmEndDate"_s, lx + 312, 204, 22, 16);
    pk->addText(u"LRItemMade"_s, QRectF(lx + 312 + 3 * 46, 204, 26, 22), u"まで"_s, PlainStyle(11));

    // rx = 23 + 300 = 323 starts the office half, ox = 345 follows its vertical caption, and ow =
    // 703 − 345 = 358 fills the rest of the band.
    const double rx = lx + 300;
    pk->addText(u"LRItemSeikyuJigyousya"_s, QRectF(rx, 0, 22, 196), u"請求事業者"_s, vertical);
    const double ox = rx + 22;
    const double ow = X + W - ox;
    pk->addText(u"LRItemJigyouNo"_s, QRectF(ox, 0, 70, 28), u"事業番号"_s, cap(11));
    pk->addBoxes(u"itmJigyouNo"_s, 10, QRectF(ox + 70, 0, 22, 28), 22, box);
    pk->addText(u"LRItemJigyousyoName"_s, QRectF(ox, 28, 70, 56), u"事業所名称"_s, cap(11));
    pk->addText(u"itmJigyousyoName"_s, QRectF(ox + 70, 28, ow - 70, 56), QString(), LR::DataStyle(13).fit());
    pk->addText(u"LRItemAddr"_s, QRectF(ox, 84, 70, 88), u"所在地"_s, cap(11));
    pk->addText(u"LRItemAddrFrame"_s, QRectF(ox + 70, 84, ow - 70, 88), QString(), LR::DataStyle());
    pk->addText(u"LRItemPostMark"_s, QRectF(ox + 72, 87, 16, 20), u"〒"_s, PlainStyle(12).center());
    // Postal digits 1–3 sit at ox + 88 to ox + 136, the 14-wide bar follows, and digits 4–7 run
    // from ox + 150, giving seven boxes for fillKihon.
    for (int i = 0; i < 3; ++i)
        pk->addText(u"itmPostNo%1"_s.arg(i + 1), QRectF(ox + 88 + i * 16, 87, 16, 20), QString(), small);
    pk->addText(u"LRItemPostBar"_s, QRectF(ox + 136, 87, 14, 20), u"－"_s, PlainStyle(12).center());
    for (int i = 0; i < 4; ++i)
        pk->addText(u"itmPostNo%1"_s.arg(i + 4), QRectF(ox + 150 + i * 16, 87, 16, 20), QString(), small);
    LR::TextStyle addr = PlainStyle(12).fit().top();
    addr.margin = 3;
    pk->addText(u"itmJigyousyoAddr"_s, QRectF(ox + 70, 109, ow - 70, 63), QString(), addr);
    pk->addText(u"LRItemTel"_s, QRectF(ox, 172, 70, 24), u"連絡先"_s, cap(11));
    pk->addText(u"itmJigyousyoTel"_s, QRectF(ox + 70, 172, ow - 70, 24), QString(), LR::DataStyle(12).fit());
    // The spacer bands that follow each block carry no items; they only add 9 points of gap.
    pk->BeforePrint = [this] { fillKihon(); };
    LightRep1->addBand(u"LRLayoutPanelSpacer1"_s, 9, W + X);

    // 4. Service lines.
    auto *p29 = LightRep1->addBand(u"LRLayoutPanel29"_s, 253, W + X);
    p29->addText(u"LRItemJigyouhiMeisai"_s, QRectF(X, 0, 18, 253), u"事業費明細欄"_s, vertical);
    // The eight widths add up to 684, the width of the grid panel below, so the heading cells line
    // up with the template's fields.
    const QVector<double> widths{129, 96, 64, 32, 96, 32, 96, 139};
    const QStringList heads{u"サービス内容"_s, u"サービスコード"_s, u"単位数"_s, u"回数"_s, u"サービス単位数"_s,
                            QString(), u"公費対象単位"_s, u"摘　要"_s};
    double x = X + 18;
    for (int i = 0; i < widths.size(); ++i) {
        // Column 5 gets its own name because its two-line heading text is set at the end of
        // buildLayout; the 8 px caption fits that narrow 32-wide cell.
        p29->addText(i == 5 ? u"itmTitleJigyouKouhi"_s : u"LRItemHead%1"_s.arg(i + 1), QRectF(x, 0, widths[i], 23),
                     heads[i], cap(i == 5 ? 8 : 11));
        x += widths[i];
    }
    auto *p32 = p29->addPanel(u"LRLayoutPanel32"_s, QRectF(X + 18, 23, 684, 230));
    // Detail lines are read starting at the row right after the basic line; fillService then moves
    // CsvRow on itself.
    p32->BeforePrint = [this] { CsvRow = KihonRow + 1; };
    // Ten rows of the 23-high template fill the 230-high panel exactly.
    auto *grid = p32->addGrid(u"gridService"_s, QRectF(0, 0, 684, 230), 10);
    TLRPanel *line = LightRep1->addTemplate(u"LRSubPanelMeisai"_s, QSizeF(684, 23));
    grid->setRowTemplate(line);
    // The row index is ignored: each call reads CsvRow and advances it, so the result depends on
    // cells printing in order, once each.
    grid->OnPrintCell = [this](int r, int) { fillService(r); };
    const LR::TextStyle naiyou = LR::FieldStyle(10, 2);
    // Field offsets follow the heading widths: code at 129, units at 225 (129 + 96), count at 289,
    // service units at 321, public-expense count at 417 and units at 449, and remarks at 545
    // running to 684.
    line->addText(u"itmSeviceNaiyou"_s, QRectF(0, 0, 129, 23), QString(), naiyou);
    line->addBoxes(u"itmServiceCode"_s, 6, QRectF(129, 0, 16, 23), 16, small);
    line->addBoxes(u"itmTaniSu"_s, 4, QRectF(225, 0, 16, 23), 16, small);
    line->addBoxes(u"itmKaisu"_s, 2, QRectF(289, 0, 16, 23), 16, small);
    line->addBoxes(u"itmServiceTani"_s, 6, QRectF(321, 0, 16, 23), 16, small);
    line->addBoxes(u"itmKouhiKaisu"_s, 2, QRectF(417, 0, 16, 23), 16, small);
    line->addBoxes(u"itmKouhiTani"_s, 6, QRectF(449, 0, 16, 23), 16, small);
    line->addText(u"itmTekiyou"_s, QRectF(545, 0, 139, 23), QString(), naiyou);
    LightRep1->addBand(u"LRLayoutPanelSpacer2"_s, 9, W + X);

    // 5. Lines of 住所地特例 recipients: the claim writer marks none, so the band prints empty.
    auto *p40 = LightRep1->addBand(u"LRLayoutPanel40"_s, 92, W + X);
    LR::TextStyle narrowVertical = cap(9);
    narrowVertical.even(LR::Spacing::EvenVertical);
    narrowVertical.margin = 0;
    p40->addText(u"LRItemJusyo1"_s, QRectF(X, 0, 14, 92), u"事業費明細欄"_s, narrowVertical);
    p40->addText(u"LRItemJusyo2"_s, QRectF(X + 14, 0, 14, 92), u"（住所地特例"_s, narrowVertical);
    p40->addText(u"LRItemJusyo3"_s, QRectF(X + 28, 0, 14, 92), u"対象者）"_s, narrowVertical);
    // These widths add up to 660, the width of the 住所地特例 grid panel and its template.
    const QVector<double> jw{105, 96, 64, 32, 96, 32, 96, 64, 75};
    const QStringList jheads{u"サービス内容"_s, u"サービスコード"_s, u"単位数"_s, u"回数"_s, u"サービス単位数"_s, QString(),
                             u"公費対象単位"_s, QString(), u"摘　要"_s};
    x = X + 42;
    for (int i = 0; i < jw.size(); ++i) {
        const QString name = i == 5 ? u"itmTitleJigyouTitleKyoju"_s
                             : i == 7 ? u"itmTitleJigyouShisetsu"_s
                                      : u"LRItemJusyoHead%1"_s.arg(i + 1);
        p40->addText(name, QRectF(x, 0, jw[i], 23), jheads[i], cap(i == 5 || i == 7 ? 8 : 11));
        x += jw[i];
    }
    auto *p48 = p40->addPanel(u"LRLayoutPanel48"_s, QRectF(X + 42, 23, 660, 69));
    // Three 23-high rows fill the 69-high panel.
    auto *jgrid = p48->addGrid(u"gridServiceJusyo"_s, QRectF(0, 0, 660, 69), 3);
    TLRPanel *jline = LightRep1->addTemplate(u"LRSubPanelJusyoMeisai"_s, QSizeF(660, 23));
    jgrid->setRowTemplate(jline);
    // Every cell of this grid is blanked; no CSV row is read for it.
    jgrid->OnPrintCell = [this](int, int) { fillJusyo(); };
    jline->addText(u"itmJusyoServiceNaiyou"_s, QRectF(0, 0, 105, 23), QString(), LR::DataStyle(10));
    jline->addBoxes(u"itmJusyoServiceCode"_s, 6, QRectF(105, 0, 16, 23), 16, small);
    jline->addBoxes(u"itmJusyoTaniSu"_s, 4, QRectF(201, 0, 16, 23), 16, small);
    jline->addBoxes(u"itmJusyoKaisu"_s, 2, QRectF(265, 0, 16, 23), 16, small);
    jline->addBoxes(u"itmJusyoServiceTani"_s, 6, QRectF(297, 0, 16, 23), 16, small);
    jline->addBoxes(u"itmJusyoKouhiKaisu"_s, 2, QRectF(393, 0, 16, 23), 16, small);
    jline->addBoxes(u"itmJusyoKouhiTani"_s, 6, QRectF(425, 0, 16, 23), 16, small);
    jline->addText(u"itmJusyoHokenNo"_s, QRectF(521, 0, 64, 23), QString(), LR::DataStyle(10));
    jline->addText(u"itmJusyoTekiyou"_s, QRectF(585, 0, 75, 23), QString(), LR::DataStyle(10));
    LightRep1->addBand(u"LRLayoutPanelSpacer3"_s, 9, W + X);

    // 6. Claim totals.
    auto *p59 = LightRep1->addBand(u"LRLayoutPanel59"_s, 115, W + X);
    p59->addText(u"LRItemSyukeiRan"_s, QRectF(X, 0, 18, 115), u"請求額集計欄"_s, vertical);
    auto *ps = p59->addPanel(u"LRLayoutPanelSyukei"_s, QRectF(X + 18, 0, 432, 115));
    // This hook runs after the service grid in page order, so CsvRow already points past the last
    // detail line printed.
    ps->BeforePrint = [this] { fillSyukei(); };
    ps->addText(u"LRItemKubun"_s, QRectF(0, 0, 120, 23), u"区　　分"_s, cap(12));
    ps->addText(u"LRItemJigyoubun"_s, QRectF(120, 0, 156, 23), u"事　業　分"_s, cap(12));
    ps->addText(u"LRItemKouhibun"_s, QRectF(276, 0, 156, 23), u"公　費　分"_s, cap(12));
    ps->addText(u"LRItemTaniGoukei"_s, QRectF(0, 23, 120, 23), u"①サービス単位数合計"_s, cap(10));
    ps->addBoxes(u"itmSyukeiJigyouTani"_s, 6, QRectF(120, 23, 26, 23), 26, box);
    ps->addBoxes(u"itmSyukeiKouhiTani"_s, 6, QRectF(276, 23, 26, 23), 26, box);
    auto *p55 = ps->addPanel(u"LRLayoutPanel55"_s, QRectF(0, 46, 432, 23));
    p55->addText(u"LRItemTanka"_s, QRectF(0, 0, 120, 23), u"②単位数単価"_s, cap(11));
    p55->addText(u"LRItemTankaFrame"_s, QRectF(120, 0, 156, 23), QString(), LR::DataStyle());
    // Boxes sit at 122, 142, 170 and 190; the extra 8 after the second box leaves the gap from 162
    // to 170 for the decimal-point image.
    for (int i = 0; i < 4; ++i)
        p55->addText(u"itmSyukeiTanka%1"_s.arg(i + 1), QRectF(122 + i * 20 + (i >= 2 ? 8 : 0), 0, 20, 23), QString(), small);
    p55->addPicture(u"LRImage2"_s, QRectF(162, 0, 8, 23), DecimalPoint());
    p55->addText(u"LRItemEnTani"_s, QRectF(210, 0, 66, 23), u"円／単位"_s, PlainStyle(11));
    p55->addText(u"itmSyukeiKouhiTanka"_s, QRectF(276, 0, 156, 23), QString(), LR::DataStyle());
    // The public-expense unit price and the insurance benefit rate cells are handed to strikeOut
    // each time their panels draw.
    p55->OnDraw = [this](TLRCanvas &c) { c.strikeOut(item("itmSyukeiKouhiTanka")); };
    auto *p53 = ps->addPanel(u"LRLayoutPanel53"_s, QRectF(0, 69, 432, 23));
    p53->addText(u"LRItemKyufuRitu"_s, QRectF(0, 0, 120, 23), u"③給付率"_s, cap(11));
    p53->addText(u"itmSyukeiJigyouKyufuRitu"_s, QRectF(120, 0, 156, 23), QString(), LR::DataStyle());
    p53->addText(u"LRItemKouhiRituFrame"_s, QRectF(276, 0, 156, 23), QString(), LR::DataStyle());
    p53->addBoxes(u"itmKouhikyufuRitu"_s, 3, QRectF(290, 0, 22, 23), 22, small);
    p53->addText(u"LRItemPer100"_s, QRectF(356, 0, 60, 23), u"／100"_s, PlainStyle(12));
    p53->OnDraw = [this](TLRCanvas &c) { c.strikeOut(item("itmSyukeiJigyouKyufuRitu")); };
    ps->addText(u"LRItemClaim"_s, QRectF(0, 92, 120, 23), u"④事業費請求額（円）"_s, cap(10));
    ps->addBoxes(u"itmSyukeiJigyouClaim"_s, 6, QRectF(120, 92, 26, 23), 26, box);
    ps->addBoxes(u"itmSyukeiKouhiClaim"_s, 6, QRectF(276, 92, 26, 23), 26, box);

    // These headings get their two-line text only once the layout exists, using "\n\r" as the
    // break between lines.
    item("itmTitleJigyouKouhi")->Text = u"公費分\n\r回数"_s;
    item("itmTitleJigyouTitleKyoju")->Text = u"公費分\n\r回数"_s;
    item("itmTitleJigyouShisetsu")->Text = u"施設所在\n\r保険者番号"_s;
    item("itmTitleSex")->Text = u"性\n\r別"_s;
    item("itmTitleKaigodo")->Text = u"要支援\n\r状態区分"_s;
}

void Trpt8171_201504::ShowReport()
{
    // Prints the work file of the 事業 claim from the work data folder.
    ShowReportFile(WorkDataFolder + JigyouSeikyuFile.workFile());
}

void Trpt8171_201504::ShowReportFile(const QString &fileName)
{
    using C = WorkColumn;
    using F = KihonField;
    // Maps each work-table column to a CSV column of the basic line, read as the given kind.
    // Entries with −1 take no CSV value and are filled by their kind alone. LOAD_NO, as RowNo,
    // carries the row number that later becomes StatementRow::loadNo.
    static const QVector<WorkColumn> columns{
        {u"SIKIBETU"_s, CsvColumn(F::RecordKind), C::IntegerText},
        {u"JIGYOUSYO_CODE"_s, CsvColumn(F::JigyousyoNo), C::Text},
        {u"JIGYOUSYO_KUBUN"_s, -1, C::Null},
        {u"TAISYOU_MONTH"_s, CsvColumn(F::KyufuMonth), C::Integer},
        {u"HOKENSYA_NO"_s, CsvColumn(F::HokensyaNo), C::Text},
        // The unit price and the request date are read from 保険給付率 and 居宅サービス計画作成区分,
        // which the claim writer leaves empty: they print blank.
        {u"TANISU_TANKA"_s, CsvColumn(F::HokenKyufuRitu), C::IntegerText},
        {u"HIHOKENSYA_NO"_s, CsvColumn(F::HihokensyaNo), C::Text},
        {u"KOUHI_FUTAN_NO"_s, CsvColumn(F::KouhiFutanNo), C::Text},
        {u"KOUHI_JUKYU_NO"_s, CsvColumn(F::KouhiJyukyuNo), C::Text},
        {u"BIRTHDAY"_s, CsvColumn(F::Birthday), C::Integer},
        {u"SEX_CODE"_s, CsvColumn(F::Sex), C::Integer},
        {u"KAIGODO"_s, CsvColumn(F::Kaigodo), C::Integer},
        {u"NINTEI_START_DATE"_s, CsvColumn(F::NinteiStartDate), C::Integer},
        {u"NINTEI_END_DATE"_s, CsvColumn(F::NinteiEndDate), C::Integer},
        {u"KEIKAKU_SAKUSEI_DATE"_s, CsvColumn(F::KeikakuSakusei), C::Integer},
        {u"SERVICE_CODE"_s, -1, C::Zero},
        {u"TANISU"_s, CsvColumn(F::GoukeiTani), C::Integer},
        {u"SEIKYUGAKU"_s, CsvColumn(F::SeikyuGaku), C::Integer},
        {u"KAIGO_SIEN_TANTOU_NO"_s, -1, C::EmptyText},
        {u"TEKIYOU"_s, -1, C::EmptyText},
        {u"LOAD_NO"_s, -1, C::RowNo}};
    try {
        CsvFile1.LoadFromFile(fileName);
        FillPrintJigyousyo(m_dm, CsvFile1, JigyouSeikyuFile.code());
        // The filter keeps the same rows onKihon later accepts: lines of this statement kind whose
        // line kind is the basic one.
        FillPrintKyufuSeikyu(m_dm, CsvFile1, columns, [this](int row) {
            return CsvText(CsvFile1, CsvColumn(KihonField::RecordKind), row) == JigyouSeikyuFile.statementKind()
                   && CsvText(CsvFile1, LineKindColumn, row) == QStringView(JigyouLineKinds::Kihon);
        });
        // A transaction left open by the fills is committed before the statement rows are read
        // back through m_dm.
        if (m_dm.IBTransaction1.inTransaction())
            m_dm.IBTransaction1.commit();
        m_rows = ReadStatementRows(m_dm);
        QStringList keys;
        for (const StatementRow &r : std::as_const(m_rows))
            keys << QString::number(r.loadNo);
        // The master is closed before its keys are replaced; each key is the text of one
        // statement's loadNo.
        m_master.close();
        m_master.Rows = keys;
        // Rows are reset here; the page hook sets both before the first page prints.
        KihonRow = CsvRow = 0;
    } catch (const std::exception &e) {
        // On any std::exception from loading, filling or reading, the failure is reported and no
        // preview opens.
        ReportFailed(e);
        return;
    }
    ShowPreview();
}

bool Trpt8171_201504::onKihon()
{
    // Guards the bands against a finished master and against a row that is not this statement's
    // basic line.
    return !m_master.eof()
           && CsvText(CsvFile1, CsvColumn(KihonField::RecordKind), CsvRow) == JigyouSeikyuFile.statementKind()
           && CsvText(CsvFile1, LineKindColumn, CsvRow) == QStringView(JigyouLineKinds::Kihon);
}

void Trpt8171_201504::fillHeader()
{
    // When the row is not a basic line, the header items keep whatever text they last held.
    if (!onKihon())
        return;
    SetBoxTextLeft(boxes("itmKouhiFutanNo", 8), CsvText(CsvFile1, CsvColumn(KihonField::KouhiFutanNo), CsvRow));
    SetBoxTextLeft(boxes("itmKouhiJukyuNo", 7), CsvText(CsvFile1, CsvColumn(KihonField::KouhiJyukyuNo), CsvRow));
    const int month = CsvInt(CsvFile1, CsvColumn(KihonField::KyufuMonth), CsvRow);
    // EraMonthDigits supplies the four digits for the year and month boxes, and EraNameOfMonth the
    // era name printed before them.
    SetBoxTextLeft(boxes("itmMonth", 4), EraMonthDigits(month));
    item("itmMonthEra")->Text = EraNameOfMonth(month);
    // The insurer number field passes through InsurerNoOfField before filling the six boxes.
    SetBoxTextLeft(boxes("itmHokensyaNo", 6),
                   InsurerNoOfField(CsvText(CsvFile1, CsvColumn(KihonField::HokensyaNo), CsvRow)));
}

void Trpt8171_201504::fillKihon()
{
    if (!onKihon())
        return;
    const QString hihokenNo = CsvText(CsvFile1, CsvColumn(KihonField::HihokensyaNo), CsvRow);
    SetBoxTextLeft(boxes("itmHiHokenNo", 10), hihokenNo);
    // Reading and name come from the insured-person lookup by number, not from the CSV.
    const Person person = LookupHiHokensya(m_dm, hihokenNo);
    item("itmFurigana")->Text = person.kana;
    item("itmName")->Text = person.name;
    const int birthday = CsvInt(CsvFile1, CsvColumn(KihonField::Birthday), CsvRow);
    // All era choices for the birthday print together in one line, separated by spaces.
    item("itmWareki")->Text = WarekiChoices(birthday).join(u' ');
    // No era item is passed for the birthday because its era is shown in itmWareki above.
    SetEraDate(nullptr, boxes("itmBirthDay", 6), birthday);
    const QStringList sex = SexChoices(CsvInt(CsvFile1, CsvColumn(KihonField::Sex), CsvRow));
    // SexChoices' first two entries fill the two sex cells.
    item("itmSex_1")->Text = sex[0];
    item("itmSex_2")->Text = sex[1];
    item("itmKaigoDo")->Text = GetKaigodoName201404(CsvInt(CsvFile1, CsvColumn(KihonField::Kaigodo), CsvRow));
    SetEraDate(item("itmStartEra"), boxes("itmStartDate", 6), CsvInt(CsvFile1, CsvColumn(KihonField::NinteiStartDate), CsvRow));
    SetEraDate(item("itmEndEra"), boxes("itmEndDate", 6), CsvInt(CsvFile1, CsvColumn(KihonField::NinteiEndDate), CsvRow));
    const QString code = CsvText(CsvFile1, CsvColumn(KihonField::JigyousyoNo), CsvRow);
    SetBoxTextLeft(boxes("itmJigyouNo", 10), code);
    const Office o = LookupOffice(m_dm, code);
    item("itmJigyousyoName")->Text = o.name;
    // An office that is not found gets seven blank postal boxes and no address, while its name and
    // phone are still taken from the lookup result.
    SetBoxTextLeft(boxes("itmPostNo", 7), o.found ? PostDigits(o.postNo) : QString(7, u' '));
    item("itmJigyousyoAddr")->Text = o.found ? o.addr1 + u"\n\r"_s + o.addr2 : QString();
    item("itmJigyousyoTel")->Text = o.tel;
}

void Trpt8171_201504::fillService(int)
{
    const int rows = CsvFile1.GetRowCount();
    // A row at the file's last index is never treated as a detail line, and neither is any row
    // once the master has ended.
    const bool line = !m_master.eof() && CsvRow < rows - 1
                      && CsvText(CsvFile1, LineKindColumn, CsvRow) == QStringView(JigyouLineKinds::Meisai);
    // A blank cell leaves CsvRow where it is, so every later cell is blank too and the totals band
    // reads that same row.
    if (!line) {
        item("itmSeviceNaiyou")->Text.clear();
        item("itmTekiyou")->Text.clear();
        SetBoxTextLeft(boxes("itmServiceCode", 6), QString(6, u' '));
        SetBoxTextLeft(boxes("itmTaniSu", 4), QString(4, u' '));
        SetBoxTextLeft(boxes("itmKaisu", 2), QString(2, u' '));
        SetBoxTextLeft(boxes("itmServiceTani", 6), QString(6, u' '));
        SetBoxTextLeft(boxes("itmKouhiKaisu", 2), QString(2, u' '));
        SetBoxTextLeft(boxes("itmKouhiTani", 6), QString(6, u' '));
        return;
    }
    const QString kindText = CsvText(CsvFile1, CsvColumn(MeisaiField::ServiceKind), CsvRow).trimmed();
    const QString itemText = CsvText(CsvFile1, CsvColumn(MeisaiField::ServiceItem), CsvRow).trimmed();
    bool okKind = false, okItem = false;
    // The kind is first read as hex, then re-read as decimal when that value is below 100. "15"
    // reads as hex 21, then becomes decimal 15; "A2" reads as hex 162 and stays.
    int kind = kindText.toInt(&okKind, 16);
    if (okKind && kind < 100)
        kind = kindText.toInt(&okKind, 10);
    const int serviceItem = itemText.toInt(&okItem, 10);
    // When either part fails to parse, both kind and item become 0, which leaves the service code
    // boxes blank.
    if (!okKind || !okItem)
        kind = 0;
    const int itemNo = okKind && okItem ? serviceItem : 0;
    bool ok = false;
    const QString joined = kindText + itemText;
    // The joined code is read as decimal and, when that fails, as hex. "15" with "0001" gives
    // 150001; a name lookup gets 0 when both parses fail.
    int code = joined.toInt(&ok, 10);
    if (!ok)
        code = joined.toInt(&ok, 16);
    const QString name = GetJigyouSienServiceName(ok ? code : 0);
    TLRItem *naiyou = item("itmSeviceNaiyou");
    naiyou->Text = name;
    // The point size depends on the name itself, through ServiceNamePt.
    naiyou->Style.pt(ServiceNamePt(name));
    QString codeText(6, u' ');
    // A kind above 99 prints as two upper-case hex digits, others as two decimal digits, followed
    // by the item zero-padded to four. Kind 162 with item 12 gives "A20012".
    if (kind != 0 && itemNo != 0)
        codeText = (kind > 99 ? u"%1"_s.arg(kind, 2, 16).toUpper() : u"%1"_s.arg(kind, 2)) + u"%1"_s.arg(itemNo, 4, 10, QChar(u'0'));
    SetBoxTextLeft(boxes("itmServiceCode", 6), codeText);
    SetBoxTextLeft(boxes("itmTaniSu", 4), paddedOrSpaces(CsvInt(CsvFile1, CsvColumn(MeisaiField::Tanisu), CsvRow), 4));
    SetBoxTextLeft(boxes("itmKaisu", 2), paddedOrSpaces(CsvInt(CsvFile1, CsvColumn(MeisaiField::Count), CsvRow), 2));
    SetBoxTextLeft(boxes("itmServiceTani", 6), paddedOrSpaces(CsvInt(CsvFile1, CsvColumn(MeisaiField::ServiceTani), CsvRow), 6));
    SetBoxTextLeft(boxes("itmKouhiKaisu", 2), paddedOrSpaces(CsvInt(CsvFile1, CsvColumn(MeisaiField::Kouhi1Count), CsvRow), 2));
    SetBoxTextLeft(boxes("itmKouhiTani", 6), paddedOrSpaces(CsvInt(CsvFile1, CsvColumn(MeisaiField::Kouhi1Tani), CsvRow), 6));
    // The recipient's work-table row carries no remarks.
    item("itmTekiyou")->Text.clear();
    // CsvRow moves only after a detail line is printed, so it ends on the first row that is not
    // one.
    ++CsvRow;
}

void Trpt8171_201504::fillJusyo()
{
    for (const char *n : {"itmJusyoServiceNaiyou", "itmJusyoHokenNo", "itmJusyoTekiyou"})
        item(n)->Text.clear();
    SetBoxTextLeft(boxes("itmJusyoServiceCode", 6), QString(6, u' '));
    SetBoxTextLeft(boxes("itmJusyoTaniSu", 4), QString(4, u' '));
    SetBoxTextLeft(boxes("itmJusyoKaisu", 2), QString(2, u' '));
    SetBoxTextLeft(boxes("itmJusyoServiceTani", 6), QString(6, u' '));
    SetBoxTextLeft(boxes("itmJusyoKouhiKaisu", 2), QString(2, u' '));
    SetBoxTextLeft(boxes("itmJusyoKouhiTani", 6), QString(6, u' '));
}

void Trpt8171_201504::fillSyukei()
{
    const int rows = CsvFile1.GetRowCount();
    // The totals print only when CsvRow has landed on this statement's totals line; otherwise
    // every box is blank.
    const bool totals = !m_master.eof() && CsvRow < rows - 1
                        && CsvText(CsvFile1, CsvColumn(KihonSyukeiField::RecordKind), CsvRow)
                               == JigyouSeikyuFile.statementKind()
                        && CsvText(CsvFile1, LineKindColumn, CsvRow) == QStringView(JigyouLineKinds::Syukei);
    // set fills n boxes from column col of row, or with n spaces when there are no totals. The
    // public-expense rate is taken from the basic line at KihonRow, the other values from the
    // totals row.
    auto set = [&](const char *prefix, int n, int col, int row) {
        SetBoxTextLeft(boxes(prefix, n), totals ? paddedOrSpaces(CsvInt(CsvFile1, col, row), n) : QString(n, u' '));
    };
    // A recipient claimed from the public expense alone (a 公費1 rate on the "01" line) carries its
    // units in the insurance columns too, with no insurance amount; the form shows them once, in
    // the public-expense boxes.
    const bool kouhiOnly = totals && CsvInt(CsvFile1, CsvColumn(KihonField::Kouhi1KyufuRitu), KihonRow) > 0
                           && CsvInt(CsvFile1, CsvColumn(KihonSyukeiField::SeikyuGaku), CsvRow) == 0;
    // The insurance units stay blank for a public-expense-only recipient and when there are no
    // totals, in which case kouhiOnly is already false.
    SetBoxTextLeft(boxes("itmSyukeiJigyouTani", 6),
                   totals && !kouhiOnly
                       ? paddedOrSpaces(CsvInt(CsvFile1, CsvColumn(KihonSyukeiField::GoukeiTani), CsvRow), 6)
                       : QString(6, u' '));
    set("itmSyukeiKouhiTani", 6, CsvColumn(KihonSyukeiField::Kouhi1Tani), CsvRow);
    set("itmSyukeiTanka", 4, CsvColumn(KihonSyukeiField::Tanka), CsvRow);
    set("itmKouhikyufuRitu", 3, CsvColumn(KihonField::Kouhi1KyufuRitu), KihonRow);
    set("itmSyukeiJigyouClaim", 6, CsvColumn(KihonSyukeiField::SeikyuGaku), CsvRow);
    set("itmSyukeiKouhiClaim", 6, CsvColumn(KihonSyukeiField::Kouhi1SeikyuGaku), CsvRow);
}
