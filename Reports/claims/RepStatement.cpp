/*
 * Prints the 様式第七 and 第七の二 statements from the claim work file in one of two layouts. The one-line
 * layout puts five blocks of one record each on a page. The lined layout puts two blocks on a
 * page, each with up to nine service lines and a totals column. ShowReportFile loads the file,
 * fills P_JIGYOUSYO, and fills P_KYUFU_SEIKYU with the columns and record kinds of the chosen
 * layout. It then reads the rows and the first office into memory and keys the page master one per
 * row. The grids' cell callbacks fill each block and line, move the master and keep the item
 * number, previous group and block flags between calls; ResetRunState clears them.
 */
#include "RepStatement.h"

#include "DataModule1.h"
#include "PrintWorkTables.h"
#include "RecordFields.h"
#include "Rep8122_8123.h"
#include "Rep8124_8125.h"
#include "ReportStyles.h"
#include "StatementLayout.h"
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

bool isOneLine(TrptStatement::Kind kind)
{
    // Only Records8122_8123 uses the one-line layout; every other kind uses the lined one.
    return kind == TrptStatement::Kind::Records8122_8123;
}

// The work file's column of a field: the one-line records have no service-line fields.
int csvColumn(TrptStatement::Kind kind, SeikyuField field)
{
    return isOneLine(kind) ? CsvColumn8123(field) : CsvColumn(field);
}

// The titles both layouts print alike.
void setCommonTitles(TLRReport &report)
{
    // The \n\r pairs split each caption over several lines.
    auto set = [&report](const QString &name, const QString &text) { report.findItem(name)->Text = text; };
    set(u"itmTitleSienJigyousya"_s, u"介護予防\n\r支援事業者"_s);
    set(u"itmTitleJigyousyoNo"_s, u"事業所\n\r番号"_s);
    set(u"itmTitleJigyousyoName"_s, u"事業所\n\r名称"_s);
    set(u"itmJigyousyoName"_s, u"事業所\n\r名称"_s);
    set(u"itmTitleKaigodo"_s, u"要介護\n\r状態区分"_s);
    set(u"itmTitleSienTantouNo"_s, u"担当介護支援\n\r専門員番号"_s);
    set(u"itmTitleNintei"_s, u"認定\n\r有効期間"_s);
    set(u"itmTitleKeikakuDate"_s, u"サービス計\n\r画作成依頼\n\r届出年月日"_s);
}

} // namespace

TrptStatement::TrptStatement(TDM1 &dm, Kind kind, Prompter &prompter, const Clock &clock, TReportNotice *notice,
                             QWidget *owner)
    : TBaseLRep(prompter, notice, owner), m_kind(kind), CsvFile1(clock), m_dm(dm)
{
    CsvFile1.setSeparator(u","_s);
    LightRep1->Margins = QMarginsF(65, 58, 47, 61);
    // The kind picks one of the two layouts once, at construction.
    if (isOneLine(m_kind))
        buildOneLineLayout();
    else
        buildLinedLayout();
    // The titles are set after the layout is built, because they are found by name.
    setCommonTitles(*LightRep1);
    dsMast = &m_master;
}

TLRItem *TrptStatement::item(const char *name) const
{
    return LightRep1->findItem(QString::fromLatin1(name));
}

QVector<TLRItem *> TrptStatement::boxes(const char *prefix, int n) const
{
    return CollectReportItems(*LightRep1, QString::fromLatin1(prefix), n);
}

TLRPanel *TrptStatement::buildHeaderAndBody(double W, double monthHeight, double numberHeight)
{
    BuildHeader(*LightRep1, W, monthHeight, numberHeight);
    // Panels 2 and 26 come from BuildHeader; their hooks fill the header and office blocks from
    // the current row before each print.
    LightRep1->findPanel(u"LRLayoutPanel2"_s)->BeforePrint = [this] { fillHeader(); };
    LightRep1->findPanel(u"LRLayoutPanel26"_s)->BeforePrint = [this] { fillOffice(); };
    auto *body = LightRep1->addBand(u"LRLayoutPanel7"_s, 0, W);
    body->FillRest = true;
    return body;
}

void TrptStatement::buildOneLineLayout()
{
    const double W = 680;
    // The one-line header uses 52 and 24 for its month and number rows; the lined one uses 42 and
    // 39.
    auto *p7 = buildHeaderAndBody(W, 52, 24);
    const double bh = 144;
    // Columns of a block: number 21, insured person 210, name and dates 294, claim 155. The
    // reading and the name (80 and 81 characters) take three lines each at the smallest size.
    const double ix = 21, iw = 210, mx = ix + iw, mw = 294, cx = mx + mw, cw = W - cx;
    p7->addText(u"LRItemKouban"_s, QRectF(0, 9, ix, 24), u"項番"_s, CaptionStyle(9));
    p7->addText(u"LRItemHihokensyaHead"_s, QRectF(ix, 9, iw + mw, 24), u"被保険者"_s, CaptionStyle(12));
    p7->addText(u"LRItemSeikyuKeisan"_s, QRectF(cx, 9, cw, 24), u"請求計算"_s, CaptionStyle(12));
    // Five blocks of 144 make a 720-high grid below the 33 of captions.
    auto *grid = p7->addGrid(u"LRGridPanel1"_s, QRectF(0, 33, W, 5 * bh), 5);
    TLRPanel *block = LightRep1->addTemplate(u"LRSubPanel1"_s, QSizeF(W, bh));
    grid->setRowTemplate(block);
    // Each block cell calls fillBlock, which in this layout also moves the master on.
    grid->OnPrintCell = [this](int r, int) { fillBlock(r); };

    const LR::TextStyle box = DigitBox();
    LR::TextStyle smallBox = box;
    smallBox.px(13);
    auto cap = [](double px) { return CaptionStyle(px); };
    const LR::TextStyle field = LR::FieldStyle(12, 2);
    block->addText(u"itmNo"_s, QRectF(0, 0, ix, bh), QString(), cap(12));

    // Insured person.
    const double bw = 15; // a digit box
    block->addText(u"LRItemHiHokenNo"_s, QRectF(ix, 0, 60, 24), u"被保険者番号"_s, cap(9));
    // Ten boxes of 15 from ix + 60 fill the insured-person column exactly: 60 + 150 = 210 = iw.
    block->addBoxes(u"itmHiHokenNo"_s, 10, QRectF(ix + 60, 0, bw, 24), bw, smallBox);
    block->addText(u"LRItemKouhiJyukyuNo"_s, QRectF(ix, 24, 60, 24), u"公費受給者番号"_s, cap(8));
    block->addBoxes(u"itmKouhiJyukyuNo"_s, 7, QRectF(ix + 60, 24, bw, 24), bw, smallBox);
    // The pad closes the row after seven boxes: 210 - 60 - 105 = 45 wide.
    block->addText(u"LRItemPad1"_s, QRectF(ix + 60 + 7 * bw, 24, iw - 60 - 7 * bw, 24), QString(), LR::DataStyle());
    block->addText(u"LRItemBirthDay"_s, QRectF(ix, 48, 60, 40), u"生年月日"_s, cap(10));
    block->addText(u"LRItemBirthFrame"_s, QRectF(ix + 60, 48, iw - 60, 40), QString(), LR::DataStyle());
    for (int i = 0; i < 3; ++i)
        block->addText(u"itmWareki%1"_s.arg(i + 1), QRectF(ix + 61 + i * 49, 49, 49, 16), QString(), PlainStyle(10).center());
    const QStringList ymd{u"年"_s, u"月"_s, u"日"_s};
    // Makes six boxes named prefix1 to prefix6, two each for year, month and day, each pair
    // followed by a 13-wide label. A group is 2w + 13 wide, e.g. 45 for w = 16.
    auto dateBoxes = [&](const QString &prefix, double x, double y, double h, double w) {
        LR::TextStyle dateBox = smallBox;
        // The digit size is at most 13 and shrinks for narrow boxes: w = 14 gives 11.
        dateBox.px(qMin(13.0, w - 3));
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 2; ++j)
                block->addText(prefix + QString::number(i * 2 + j + 1), QRectF(x + i * (2 * w + 13) + j * w, y, w, h),
                               QString(), dateBox);
            block->addText(prefix + u"Label%1"_s.arg(i + 1), QRectF(x + i * (2 * w + 13) + 2 * w, y, 13, h), ymd[i],
                           PlainStyle(11).center());
        }
    };
    dateBoxes(u"itmBirthDay"_s, ix + 72, 66, 20, 16);
    block->addText(u"itmTitleKaigodo"_s, QRectF(ix, 88, 60, 28), QString(), cap(10));
    block->addText(u"itmKaigodo"_s, QRectF(ix + 60, 88, iw - 60, 28), QString(), field);
    block->addText(u"itmTitleSienTantouNo"_s, QRectF(ix, 116, 60, 28), QString(), cap(8));
    // Eight boxes of 15 leave a 30-wide pad: 210 - 60 - 120.
    block->addBoxes(u"itmSienTantouNo"_s, 8, QRectF(ix + 60, 116, bw, 28), bw, smallBox);
    block->addText(u"LRItemPad2"_s, QRectF(ix + 60 + 8 * bw, 116, iw - 60 - 8 * bw, 28), QString(), LR::DataStyle());

    // Name, sex and dates.
    block->addText(u"LRItemFurigana"_s, QRectF(mx, 0, 60, 30), u"（フリガナ）"_s, cap(8));
    LR::TextStyle name = field;
    name.margin = 1;
    block->addText(u"itmFurigana"_s, QRectF(mx + 60, 0, mw - 60, 30), QString(), LR::TextStyle(name).px(10));
    block->addText(u"LRItemName"_s, QRectF(mx, 30, 60, 28), u"氏　名"_s, cap(11));
    block->addText(u"itmName"_s, QRectF(mx + 60, 30, mw - 60, 28), QString(), LR::TextStyle(name).px(14).center());
    block->addText(u"LRItemSex"_s, QRectF(mx, 58, 60, 20), u"性　別"_s, cap(11));
    block->addText(u"LRItemSexFrame"_s, QRectF(mx + 60, 58, mw - 60, 20), QString(), LR::DataStyle());
    block->addText(u"itmSex1"_s, QRectF(mx + 70, 58, 70, 20), QString(), PlainStyle(11).center());
    block->addText(u"itmSex2"_s, QRectF(mx + 140, 58, 70, 20), QString(), PlainStyle(11).center());
    block->addText(u"itmTitleNintei"_s, QRectF(mx, 78, 60, 38), QString(), cap(10));
    block->addText(u"LRItemNinteiFrame"_s, QRectF(mx + 60, 78, mw - 60, 38), QString(), LR::DataStyle());
    block->addText(u"itmStartEra"_s, QRectF(mx + 61, 78, 26, 19), QString(), PlainStyle(10).center());
    dateBoxes(u"itmStartDate"_s, mx + 87, 78, 19, 14);
    // 3 * 41 spans the three date groups at w = 14 (2 * 14 + 13 = 41), so から stands after the day
    // label.
    block->addText(u"LRItemKara"_s, QRectF(mx + 87 + 3 * 41, 78, 24, 19), u"から"_s, PlainStyle(9));
    block->addText(u"itmEndEra"_s, QRectF(mx + 61, 97, 26, 19), QString(), PlainStyle(10).center());
    dateBoxes(u"itmEndDate"_s, mx + 87, 97, 19, 14);
    block->addText(u"LRItemMade"_s, QRectF(mx + 87 + 3 * 41, 97, 24, 19), u"まで"_s, PlainStyle(9));
    block->addText(u"itmTitleKeikakuDate"_s, QRectF(mx, 116, 60, 28), QString(), cap(8));
    block->addText(u"LRItemKeikakuFrame"_s, QRectF(mx + 60, 116, mw - 60, 28), QString(), LR::DataStyle());
    block->addText(u"itmKeikakuEra"_s, QRectF(mx + 61, 120, 26, 20), QString(), PlainStyle(10).center());
    dateBoxes(u"itmKeikakuDate"_s, mx + 87, 120, 20, 14);

    // The claim: a caption column and six boxes of 16.
    block->addText(u"itmTitleServiceCode"_s, QRectF(cx, 0, 59, 32), QString(), cap(9));
    // Six boxes of 16 fill the claim column exactly: 59 + 96 = 155 = cw.
    block->addBoxes(u"itmServiceCode"_s, 6, QRectF(cx + 59, 4, 16, 24), 16, smallBox);
    block->addText(u"LRItemTanisu"_s, QRectF(cx, 32, 59, 32), u"単位数"_s, cap(10));
    block->addBoxes(u"itmTaniSu"_s, 6, QRectF(cx + 59, 36, 16, 24), 16, smallBox);
    block->addText(u"itmTitleSeikyuGaku"_s, QRectF(cx, 64, 59, 32), QString(), cap(10));
    block->addBoxes(u"itmSeikyuGaku"_s, 6, QRectF(cx + 59, 68, 16, 24), 16, smallBox);
    block->addText(u"LRItemTekiyou"_s, QRectF(cx, 96, 59, 48), u"摘要"_s, cap(10));
    block->addText(u"itmTekiyou"_s, QRectF(cx + 59, 96, cw - 59, 48), QString(), LR::TextStyle(field).px(11));
    block->addText(u"LRItemClaimFrame"_s, QRectF(cx + 59, 0, cw - 59, 96), QString(), LR::DataStyle());

    // Both layouts use these item names but set different texts: here with line breaks, in the
    // lined layout on one line.
    item("itmTitleServiceCode")->Text = u"サービス\n\rコード"_s;
    item("itmTitleSeikyuGaku")->Text = u"請求\n\r金額"_s;
}

void TrptStatement::buildLinedLayout()
{
    const double W = 680;
    auto *p7 = buildHeaderAndBody(W, 42, 39);
    // Two blocks of 374 per page.
    auto *grid = p7->addGrid(u"LRGridPanel1"_s, QRectF(0, 0, W, 2 * 374), 2);
    TLRPanel *block = LightRep1->addTemplate(u"LRSubPanelKyufu"_s, QSizeF(W, 374));
    grid->setRowTemplate(block);
    // Each time the grid prints, BlankBlock starts cleared. Each block clears TotalDone, so a
    // block fills its totals from its own total line at most once.
    grid->BeforePrint = [this] { BlankBlock = false; };
    grid->OnPrintCell = [this](int r, int) { fillBlock(r); };
    block->BeforePrint = [this] { TotalDone = false; };

    const LR::TextStyle box = DigitBox();
    auto cap = [](double px) { return CaptionStyle(px); };
    LR::TextStyle smallBox = box;
    smallBox.px(13);
    // Left edge: number and vertical labels.
    block->addText(u"LRItemNoTitle"_s, QRectF(0, 0, 24, 30), QString(), cap(10));
    block->addText(u"itmNo"_s, QRectF(0, 30, 24, 30), QString(), cap(12));
    LR::TextStyle vertical = cap(11);
    // The vertical labels spread their characters evenly over the column's height.
    vertical.even(LR::Spacing::EvenVertical);
    block->addText(u"LRItemHihokensya"_s, QRectF(0, 60, 24, 85), u"被保険者"_s, vertical);
    block->addText(u"LRItemMeisaiRan"_s, QRectF(0, 145, 24, 229), u"給付費明細蘭"_s, vertical);

    // Insured person, left column.
    const double lx = 24;
    block->addText(u"LRItemHiHokenNo"_s, QRectF(lx, 0, 90, 24), u"被保険者番号"_s, cap(11));
    // Ten boxes of 20 end at lx + 290. The pad after each box row ends at lx + 340, which is 364,
    // where the right column starts.
    block->addBoxes(u"itmHiHokenNo"_s, 10, QRectF(lx + 90, 0, 20, 24), 20, box);
    block->addText(u"LRItemPad1"_s, QRectF(lx + 290, 0, 50, 24), QString(), LR::DataStyle());
    block->addText(u"LRItemKouhiJyukyuNo"_s, QRectF(lx, 24, 90, 24), u"公費受給者番号"_s, cap(11));
    block->addBoxes(u"itmKouhiJyukyuNo"_s, 7, QRectF(lx + 90, 24, 20, 24), 20, box);
    block->addText(u"LRItemPad2"_s, QRectF(lx + 230, 24, 110, 24), QString(), LR::DataStyle());
    block->addText(u"LRItemBirthDay"_s, QRectF(lx, 48, 90, 37), u"生年月日"_s, cap(11));
    block->addText(u"LRItemBirthFrame"_s, QRectF(lx + 90, 48, 250, 37), QString(), LR::DataStyle());
    LR::TextStyle choice = PlainStyle(10);
    choice.center();
    for (int i = 0; i < 3; ++i)
        block->addText(u"itmWareki%1"_s.arg(i + 1), QRectF(lx + 92 + i * 56, 49, 56, 14), QString(), choice);
    const QStringList ymd{u"年"_s, u"月"_s, u"日"_s};
    auto dateBoxes = [&](TLRPanel *panel, const QString &prefix, double x, double y, double h, double bw) {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 2; ++j)
                panel->addText(prefix + QString::number(i * 2 + j + 1), QRectF(x + i * (2 * bw + 13) + j * bw, y, bw, h),
                               QString(), smallBox);
            panel->addText(prefix + u"Label%1"_s.arg(i + 1), QRectF(x + i * (2 * bw + 13) + 2 * bw, y, 13, h), ymd[i],
                           PlainStyle(11).center());
        }
    };
    // Boxes of 18 make date groups 49 wide.
    dateBoxes(block, u"itmBirthDay"_s, lx + 100, 63, 20, 18);
    block->addText(u"itmTitleSienTantouNo"_s, QRectF(lx, 85, 90, 30), QString(), cap(9));
    block->addBoxes(u"itmSienTantouNo"_s, 8, QRectF(lx + 90, 85, 20, 30), 20, box);
    block->addText(u"LRItemPad3"_s, QRectF(lx + 250, 85, 90, 30), QString(), LR::DataStyle());
    block->addText(u"itmTitleKaigodo"_s, QRectF(lx, 115, 90, 30), QString(), cap(10));
    block->addText(u"itmKaigodo"_s, QRectF(lx + 90, 115, 250, 30), QString(), LR::DataStyle(13).fit());

    // Insured person, right column. The reading and the name (80 and 81 characters) take three
    // lines each at the smallest size.
    const double rx = 364;
    const double rw = W - rx;
    const LR::TextStyle field = LR::FieldStyle(11, 1);
    block->addText(u"LRItemFurigana"_s, QRectF(rx, 0, 60, 30), u"（フリガナ）"_s, cap(9));
    block->addText(u"itmFurigana"_s, QRectF(rx + 60, 0, rw - 60, 30), QString(), field);
    block->addText(u"LRItemName"_s, QRectF(rx, 30, 60, 30), u"氏　名"_s, cap(11));
    block->addText(u"itmName"_s, QRectF(rx + 60, 30, rw - 60, 30), QString(), LR::TextStyle(field).px(15).center());
    block->addText(u"LRItemSex"_s, QRectF(rx, 60, 60, 20), u"性別"_s, cap(11));
    block->addText(u"LRItemSexFrame"_s, QRectF(rx + 60, 60, rw - 60, 20), QString(), LR::DataStyle());
    block->addText(u"itmSex1"_s, QRectF(rx + 70, 60, 60, 20), QString(), PlainStyle(11).center());
    block->addText(u"itmSex2"_s, QRectF(rx + 130, 60, 60, 20), QString(), PlainStyle(11).center());
    block->addText(u"itmTitleNintei"_s, QRectF(rx, 80, 60, 38), QString(), cap(10));
    block->addText(u"LRItemNinteiFrame"_s, QRectF(rx + 60, 80, rw - 60, 38), QString(), LR::DataStyle());
    block->addText(u"itmStartEra"_s, QRectF(rx + 62, 80, 30, 19), QString(), PlainStyle(11).center());
    dateBoxes(block, u"itmStartDate"_s, rx + 92, 80, 19, 16);
    // 3 * 45 spans the three date groups at 16-wide boxes (2 * 16 + 13 = 45).
    block->addText(u"LRItemKara"_s, QRectF(rx + 92 + 3 * 45, 80, 30, 19), u"から"_s, PlainStyle(11));
    block->addText(u"itmEndEra"_s, QRectF(rx + 62, 99, 30, 19), QString(), PlainStyle(11).center());
    dateBoxes(block, u"itmEndDate"_s, rx + 92, 99, 19, 16);
    block->addText(u"LRItemMade"_s, QRectF(rx + 92 + 3 * 45, 99, 30, 19), u"まで"_s, PlainStyle(11));
    block->addText(u"itmTitleKeikakuDate"_s, QRectF(rx, 118, 60, 27), QString(), cap(8));
    block->addText(u"LRItemKeikakuFrame"_s, QRectF(rx + 60, 118, rw - 60, 27), QString(), LR::DataStyle());
    block->addText(u"itmKeikakuEra"_s, QRectF(rx + 62, 122, 30, 19), QString(), PlainStyle(11).center());
    dateBoxes(block, u"itmKeikakuDate"_s, rx + 92, 122, 19, 16);

    // Service lines: heads, nine rows and the totals column.
    const double hy = 145;
    // The remarks (20 characters) take two lines of ten at the smallest size.
    const QVector<double> widths{119, 108, 72, 36, 90, 90};
    const QStringList heads{u"サービス内容"_s, QString(), u"単位数"_s, u"回数"_s, u"サービス単位数"_s, u"摘要"_s};
    // The head widths add to 515, so tx = 24 + 515 = 539 and the totals column is 141 wide.
    double x = lx;
    for (int i = 0; i < widths.size(); ++i) {
        // The second head is named itmTitleServiceCode so its text can be set by name at the end,
        // like the other layout's.
        block->addText(i == 1 ? u"itmTitleServiceCode"_s : u"LRItemMeisaiHead%1"_s.arg(i + 1), QRectF(x, hy, widths[i], 22),
                       heads[i], cap(11));
        x += widths[i];
    }
    const double tx = x;
    const double tw = W - tx;
    // Nine service lines of 23 under the 22-high heads, as wide as the six head columns together.
    auto *meisai = block->addGrid(u"LRGridPanelMeisai"_s, QRectF(lx, hy + 22, tx - lx, 9 * 23), 9);
    TLRPanel *line = LightRep1->addTemplate(u"LRSubPanelMeisai"_s, QSizeF(tx - lx, 23));
    meisai->setRowTemplate(line);
    meisai->OnPrintCell = [this](int r, int) { fillLine(r); };
    const LR::TextStyle naiyou = LR::FieldStyle(10, 2);
    // The line's cells match the head columns. The service name takes 119, six boxes of 18 start
    // at 119, four at 227, two at 299 and five at 335, and the remarks take 90 from 425, ending at
    // 515.
    line->addText(u"itmSeviceNaiyou"_s, QRectF(0, 0, 119, 23), QString(), naiyou);
    line->addBoxes(u"itmServiceCode"_s, 6, QRectF(119, 0, 18, 23), 18, smallBox);
    line->addBoxes(u"itmTaniSu"_s, 4, QRectF(227, 0, 18, 23), 18, smallBox);
    line->addBoxes(u"itmKaisu"_s, 2, QRectF(299, 0, 18, 23), 18, smallBox);
    line->addBoxes(u"itmSeviceTanka"_s, 5, QRectF(335, 0, 18, 23), 18, smallBox);
    line->addText(u"itmTekiyou"_s, QRectF(425, 0, 90, 23), QString(), LR::TextStyle(naiyou).px(9));

    block->addText(u"LRItemTaniGoukei"_s, QRectF(tx, hy, tw, 22), u"単位数合計"_s, cap(11));
    const double bw = 20;
    // Six boxes of 20 (120) are centred in the 141-wide column, starting at tx + 10.5.
    const double bx = tx + (tw - 6 * bw) / 2;
    block->addText(u"LRItemTaniGoukeiFrame"_s, QRectF(tx, hy + 22, tw, 23), QString(), LR::DataStyle());
    block->addBoxes(u"itmSeviceTankaGouke"_s, 6, QRectF(bx, hy + 22, bw, 23), bw, smallBox);
    block->addText(u"itmTitleSeikyuGaku"_s, QRectF(tx, hy + 45, tw, 22), QString(), cap(11));
    block->addText(u"LRItemSeikyuFrame"_s, QRectF(tx, hy + 67, tw, 23), QString(), LR::DataStyle());
    block->addBoxes(u"itmSeviceSeikyuGouke"_s, 6, QRectF(bx, hy + 67, bw, 23), bw, smallBox);
    // The margin fills the column below the claim boxes: 374 - 235 = 139 high.
    block->addText(u"itmYohaku"_s, QRectF(tx, hy + 90, tw, 374 - hy - 90), QString(), LR::DataStyle());

    item("itmTitleServiceCode")->Text = u"サービスコード"_s;
    item("itmTitleSeikyuGaku")->Text = u"請求金額"_s;
    item("LRItemNoTitle")->Text = u"頁\n\r番"_s;
}

void TrptStatement::ShowReport()
{
    // Both layouts read the KyufuSeikyuFile work file.
    ShowReportFile(WorkDataFolder + KyufuSeikyuFile.workFile());
}

void TrptStatement::ShowReportFile(const QString &fileName)
{
    using C = WorkColumn;
    using F = SeikyuField;
    // The service-line fields are read only where the records have them.
    struct Column
    {
        QString name;
        F field;
        C::Kind kind;
        bool linedOnly;
    };
    static const QVector<Column> all{
        {u"SIKIBETU"_s, F::RecordKind, C::IntegerText, false},
        {u"JIGYOUSYO_CODE"_s, F::JigyousyoNo, C::Text, false},
        {u"JIGYOUSYO_KUBUN"_s, F::SiteiKubun, C::IntegerText, false},
        {u"TAISYOU_MONTH"_s, F::KyufuMonth, C::Integer, false},
        {u"HOKENSYA_NO"_s, F::HokensyaNo, C::Text, false},
        {u"TANISU_TANKA"_s, F::Tanka, C::IntegerText, false},
        {u"HIHOKENSYA_NO"_s, F::HihokensyaNo, C::Text, false},
        {u"KOUHI_FUTAN_NO"_s, F::KouhiFutanNo, C::Text, false},
        {u"KOUHI_JUKYU_NO"_s, F::KouhiJyukyuNo, C::Text, false},
        {u"BIRTHDAY"_s, F::Birthday, C::Integer, false},
        {u"SEX_CODE"_s, F::Sex, C::Integer, false},
        {u"KAIGODO"_s, F::Kaigodo, C::Integer, false},
        {u"NINTEI_START_DATE"_s, F::NinteiStartDate, C::Integer, false},
        {u"NINTEI_END_DATE"_s, F::NinteiEndDate, C::Integer, false},
        {u"MEISAI_NO"_s, F::LineNo, C::Integer, true},
        {u"KEIKAKU_SAKUSEI_DATE"_s, F::KeikakuDate, C::Integer, false},
        {u"SERVICE_CODE"_s, F::ServiceCode, C::Integer, false},
        {u"TANISU"_s, F::Tanisu, C::Integer, false},
        {u"MEISAI_KAISU"_s, F::Count, C::Integer, true},
        {u"MEISAI_TANISU"_s, F::ServiceTani, C::Integer, true},
        {u"SERVICE_TANISUSUM"_s, F::GoukeiTani, C::Integer, true},
        {u"SEIKYUGAKU"_s, F::SeikyuGaku, C::Integer, false},
        {u"KAIGO_SIEN_TANTOU_NO"_s, F::TantouNo, C::Text, false},
        {u"TEKIYOU"_s, F::Tekiyou, C::Text, false}};
    QVector<WorkColumn> columns;
    // The table is filtered for the layout, and each field is mapped to its file column through
    // csvColumn.
    for (const Column &c : all)
        if (!c.linedOnly || !isOneLine(m_kind))
            columns.append({c.name, csvColumn(m_kind, c.field), c.kind});
    // LOAD_NO has no column in the file (-1); the master's row keys are later taken from it.
    columns.append({u"LOAD_NO"_s, -1, C::LoadNo});
    // 様式第七の二 and 様式第七 of the form's period.
    using namespace RecordKinds;
    // Only the statement kinds of the layout's period go into the work table; other records are
    // passed by.
    const QStringList kinds =
        isOneLine(m_kind)
            ? QStringList{QString::fromUtf16(YobouStatement), QString::fromUtf16(KyotakuStatement)}
            : QStringList{QString::fromUtf16(YobouStatement200904), QString::fromUtf16(KyotakuStatement200904)};
    try {
        CsvFile1.LoadFromFile(fileName);
        FillPrintJigyousyo(m_dm, CsvFile1, KyufuSeikyuFile.code());
        // The filter reads the record kind through the same column mapping as the columns above.
        FillPrintKyufuSeikyu(m_dm, CsvFile1, columns, [this, &kinds](int row) {
            return kinds.contains(CsvText(CsvFile1, csvColumn(m_kind, SeikyuField::RecordKind), row));
        });
        // Read now, so that another report refilling the work tables cannot change this preview.
        m_rows = ReadStatementRows(m_dm);
        const QVector<Office> offices = ReadPrintOffices(m_dm);
        // Only the first office is used; with none, the code is empty.
        m_officeCode = offices.isEmpty() ? QString() : offices.first().code;
        QStringList keys;
        for (const StatementRow &r : std::as_const(m_rows))
            keys << QString::number(r.loadNo);
        m_master.close();
        // One key per row in read order, so recNo indexes m_rows.
        m_master.Rows = keys;
    } catch (const std::exception &e) {
        ReportFailed(e);
        return;
    }
    ShowPreview();
}

void TrptStatement::ResetRunState()
{
    // A new run restarts the item numbers and has no previous insurer or payer to compare its
    // first block against.
    ItemNo = 0;
    PrevHokensyaNo.clear();
    PrevKouhiFutanNo.clear();
    BlankBlock = false;
    TotalDone = false;
}

const StatementRow *TrptStatement::current() const
{
    // Null once every row is printed; the callers then blank their part.
    return m_master.eof() ? nullptr : &m_rows.at(m_master.recNo());
}

void TrptStatement::fillHeader()
{
    // At the end of the rows the header keeps its last texts.
    if (const StatementRow *row = current())
        FillHeader(*LightRep1, *row);
}

void TrptStatement::fillOffice()
{
    const StatementRow *row = current();
    // Without a row the unit price passed is 0; only the lined layout gets a phone caption.
    FillOffice(m_dm, *LightRep1, m_officeCode, row ? row->tanisuTanka : 0,
               isOneLine(m_kind) ? QString() : u"電話番号   "_s);
}

void TrptStatement::fillBlock(int cell)
{
    // Each block starts as a printed one; only the check below marks it blank.
    BlankBlock = false;
    const StatementRow *row = current();
    // Cell 0 always takes the current row, so each page starts a group. For example, if the row
    // due for block 2 has another insurer, every later block on the page stays blank without
    // moving the master. That row then begins the next page.
    if (!row || (cell > 0 && (row->hokensyaNo != PrevHokensyaNo || row->kouhiFutanNo != PrevKouhiFutanNo))) {
        // A sheet holds one insurer and one payer: the next recipient waits for the next sheet.
        BlankBlock = true;
        blankBlock();
        return;
    }
    // Numbers restart at 1 with each insurer-and-payer group, which only cell 0 can reach.
    if (row->hokensyaNo != PrevHokensyaNo || row->kouhiFutanNo != PrevKouhiFutanNo)
        ItemNo = 0;
    ++ItemNo;
    item("itmNo")->Text = QString::number(ItemNo);
    SetBoxTextLeft(boxes("itmHiHokenNo", 10), row->hihokensyaNo);
    // The name and reading come from LookupHiHokensya by the insured number, not from the work
    // file.
    const Person person = LookupHiHokensya(m_dm, row->hihokensyaNo);
    item("itmFurigana")->Text = person.kana;
    item("itmName")->Text = person.name;
    SetBoxTextLeft(boxes("itmKouhiJyukyuNo", 7), row->kouhiJukyuNo);
    const QStringList wareki = WarekiChoices(row->birthday);
    // WarekiChoices must give at least three texts and SexChoices two, as both are indexed without
    // a check.
    for (int i = 0; i < 3; ++i)
        LightRep1->findItem(u"itmWareki%1"_s.arg(i + 1))->Text = wareki[i];
    // The birth date has no era item; its era shows through the three choices.
    SetEraDate(nullptr, boxes("itmBirthDay", 6), row->birthday);
    // The care level prints as its number, a space and its name.
    item("itmKaigodo")->Text = QString::number(row->kaigodo) + u" "_s + GetKaigodoName(row->kaigodo);
    SetBoxTextLeft(boxes("itmSienTantouNo", 8), row->kaigoSienTantouNo);
    const QStringList sex = SexChoices(row->sexCode);
    item("itmSex1")->Text = sex[0];
    item("itmSex2")->Text = sex[1];
    SetEraDate(item("itmStartEra"), boxes("itmStartDate", 6), row->ninteiStartDate);
    SetEraDate(item("itmEndEra"), boxes("itmEndDate", 6), row->ninteiEndDate);
    SetEraDate(item("itmKeikakuEra"), boxes("itmKeikakuDate", 6), row->keikakuSakuseiDate);
    if (isOneLine(m_kind)) {
        // The one-line claim values align right in their six boxes.
        SetBoxTextRight(boxes("itmServiceCode", 6), QString::number(row->serviceCode));
        SetBoxTextRight(boxes("itmTaniSu", 6), QString::number(row->tanisu));
        SetBoxTextRight(boxes("itmSeikyuGaku", 6), QString::number(row->seikyugaku));
        item("itmTekiyou")->Text = row->tekiyou;
    } else {
        // The totals come from this recipient's total line only, never from the block before.
        SetBoxTextRight(boxes("itmSeviceTankaGouke", 6), QString(6, u' '));
        SetBoxTextRight(boxes("itmSeviceSeikyuGouke", 6), QString(6, u' '));
    }
    PrevHokensyaNo = row->hokensyaNo;
    // This block's group, which the next block is compared against.
    PrevKouhiFutanNo = row->kouhiFutanNo;
    // A one-line block is the whole record; lined blocks move on line by line.
    if (isOneLine(m_kind))
        m_master.next();
}

void TrptStatement::blankBlock()
{
    for (const char *n : {"itmNo", "itmKaigodo", "itmFurigana", "itmName", "itmStartEra", "itmEndEra", "itmKeikakuEra"})
        item(n)->Text.clear();
    // In the lined layout itmTekiyou sits in the line template and is cleared by fillLine instead.
    if (isOneLine(m_kind))
        item("itmTekiyou")->Text.clear();
    SetBoxTextLeft(boxes("itmHiHokenNo", 10), QString(10, u' '));
    SetBoxTextLeft(boxes("itmKouhiJyukyuNo", 7), QString(7, u' '));
    SetBoxTextLeft(boxes("itmBirthDay", 6), QString(6, u' '));
    SetBoxTextLeft(boxes("itmSienTantouNo", 8), QString(8, u' '));
    SetBoxTextLeft(boxes("itmStartDate", 6), QString(6, u' '));
    SetBoxTextLeft(boxes("itmEndDate", 6), QString(6, u' '));
    SetBoxTextLeft(boxes("itmKeikakuDate", 6), QString(6, u' '));
    if (isOneLine(m_kind)) {
        SetBoxTextLeft(boxes("itmServiceCode", 6), QString(6, u' '));
        SetBoxTextLeft(boxes("itmTaniSu", 6), QString(6, u' '));
        SetBoxTextLeft(boxes("itmSeikyuGaku", 6), QString(6, u' '));
    }
    // The era and sex choices are printed as for a date and code of 0.
    const QStringList wareki = WarekiChoices(0);
    for (int i = 0; i < 3; ++i)
        LightRep1->findItem(u"itmWareki%1"_s.arg(i + 1))->Text = wareki[i];
    const QStringList sex = SexChoices(0);
    item("itmSex1")->Text = sex[0];
    item("itmSex2")->Text = sex[1];
    if (!isOneLine(m_kind)) {
        SetBoxTextRight(boxes("itmSeviceTankaGouke", 6), QString());
        SetBoxTextRight(boxes("itmSeviceSeikyuGouke", 6), QString());
    }
}

void TrptStatement::fillLine(int r)
{
    // Empties the line's cells; the totals column is left to the callers.
    auto emptyLine = [this] {
        item("itmSeviceNaiyou")->Text.clear();
        item("itmTekiyou")->Text.clear();
        SetBoxTextLeft(boxes("itmServiceCode", 6), QString(6, u' '));
        SetBoxTextLeft(boxes("itmTaniSu", 4), QString(4, u' '));
        SetBoxTextLeft(boxes("itmKaisu", 2), QString(2, u' '));
        SetBoxTextLeft(boxes("itmSeviceTanka", 5), QString(5, u' '));
    };
    const StatementRow *row = current();
    // With every row printed, the line and the totals stay empty.
    if (!row) {
        emptyLine();
        SetBoxTextRight(boxes("itmSeviceTankaGouke", 6), QString(6, u' '));
        SetBoxTextRight(boxes("itmSeviceSeikyuGouke", 6), QString(6, u' '));
        return;
    }
    // A row after the block's total line, or any row of a blank block, stays empty.
    if (TotalDone || BlankBlock) {
        emptyLine();
    } else {
        const QString name = GetSienServiceName200904(row->serviceCode);
        TLRItem *naiyou = item("itmSeviceNaiyou");
        naiyou->Text = name;
        // The point size follows the name's length through ServiceNamePt.
        naiyou->Style.pt(ServiceNamePt(name));
        auto boxesOf = [this](const char *prefix, int n, int value) {
            // A value below 1 leaves the boxes empty. Other values are right-aligned in n places
            // and filled from the left, e.g. 305 in four boxes as " 305".
            SetBoxTextLeft(boxes(prefix, n), value < 1 ? QString(n, u' ') : u"%1"_s.arg(value, n));
        };
        boxesOf("itmServiceCode", 6, row->serviceCode);
        boxesOf("itmTaniSu", 4, row->tanisu);
        boxesOf("itmKaisu", 2, row->meisaiKaisu);
        boxesOf("itmSeviceTanka", 5, row->meisaiTanisu);
        item("itmTekiyou")->Text = row->tekiyou;
        // MEISAI_NO 99 is the recipient's total line. It fills the totals column and leaves the
        // master on itself, while every other line moves the master on. The step after the grid's
        // last row then moves past it, but only for a block that printed, so a recipient waiting
        // behind a blank block is kept for the next page.
        if (row->meisaiNo == 99) {
            SetBoxTextRight(boxes("itmSeviceTankaGouke", 6), QString::number(row->serviceTanisuSum));
            SetBoxTextRight(boxes("itmSeviceSeikyuGouke", 6), QString::number(row->seikyugaku));
            TotalDone = true;
        } else {
            m_master.next();
        }
    }
    // After the block's last row the query stands on the next recipient's first line.
    if (r >= m_gridRows - 1 && !BlankBlock && !m_master.eof())
        m_master.next();
}

// Uses the one-line layout.
Trpt8122_8123::Trpt8122_8123(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice, QWidget *owner)
    : TrptStatement(dm, Kind::Records8122_8123, prompter, clock, notice, owner)
{
}

// Uses the lined layout.
Trpt8124_8125::Trpt8124_8125(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice, QWidget *owner)
    : TrptStatement(dm, Kind::Records8124_8125, prompter, clock, notice, owner)
{
}
