/*
 * Prints the 給付管理票, one sheet per recipient of a benefit-management submission file, with up to
 * twenty service lines on a page and further pages when a recipient has more. Loading the file
 * fills the P_RIYOUSYA work table, whose recipient numbers, ordered by PRINT_NO, become the master
 * rows, and caches insurer, recipient and office names from one snapshot. While printing, CsvRow
 * is the cursor into the file that all bands share: findRecipient moves it to a recipient's first
 * line before each master move, the header reads that row, each grid cell consumes one service
 * line, the total band reads the row left after them, and pageAfterPrint decides whether the
 * master moves on. The April-2015 variant changes captions, the care-level and service-name
 * tables, and also accepts hexadecimal service classes.
 */
#include "Rep8222.h"

#include "DataModule1.h"
#include "PrintWorkTables.h"
#include "RecordFields.h"
#include "ReportStyles.h"
#include "SubmissionFile.h"
#include "SubmissionFileTypes.h"
#include "UnitApplication.h"
#include "UnitCodeTable.h"
#include "UnitEra.h"
#include "UnitKaigoSeikyuClass.h"
#include "UnitReport.h"
#include "UnitStrConv.h"

using namespace Qt::StringLiterals;
using K = KanriField;
using LR::LineStyle;

namespace {
// A borderless text style of the given pixel size; 12 pixels unless the caller passes another.
LR::TextStyle plainStyle(double px = 12)
{
    LR::TextStyle s;
    s.px(px);
    return s;
}
} // namespace

// The sheet in its form before April 2015: older captions, care-level table and service-name
// table, and service classes read as decimal only.
Trpt8222::Trpt8222(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice, QWidget *owner)
    : Trpt8222(dm, false, prompter, clock, notice, owner)
{
}

// from201504 is fixed for the object's life and read by buildLayout, serviceClassOf, kaigodoName
// and serviceName.
Trpt8222::Trpt8222(TDM1 &dm, bool from201504, Prompter &prompter, const Clock &clock, TReportNotice *notice,
                   QWidget *owner)
    : TBaseLRep(prompter, notice, owner), m_201504(from201504), CsvFile1(clock), m_dm(dm)
{
    // Fields are comma-separated and may be wrapped in double quotes.
    CsvFile1.setSeparator(u","_s);
    CsvFile1.setDelStr(u"\""_s);
    CsvFile1.setDelimiter(u"\""_s);
    LightRep1->Margins = QMarginsF(58, 61, 45, 140);
    buildLayout();
    // The box groups are collected only after buildLayout has created them; each count equals the
    // number of boxes added under that name, so SetBoxTextLeft and SetBoxTextRight can fill one
    // character per box.
    itmHokenNo = CollectReportItems(*LightRep1, u"itmHokenNo"_s, 6);
    itmHiHokenNo = CollectReportItems(*LightRep1, u"itmHiHokenNo"_s, 10);
    itmSienJigyousyoNo = CollectReportItems(*LightRep1, u"itmSienJigyousyoNo"_s, 10);
    itmSienTantou = CollectReportItems(*LightRep1, u"itmSienTantou"_s, 8);
    itmServiceJigyousyoNo = CollectReportItems(*LightRep1, u"itmServiceJigyousyoNo"_s, 10);
    itmServiceCode = CollectReportItems(*LightRep1, u"itmServiceCode"_s, 2);
    itmServiceTani = CollectReportItems(*LightRep1, u"itmServiceTani"_s, 5);
    itmGoukeiServiceTani = CollectReportItems(*LightRep1, u"itmGoukeiServiceTani"_s, 5);
    itmItakuJigyousyoNo = CollectReportItems(*LightRep1, u"itmItakuJigyousyoNo"_s, 10);
    itmItakuTantouNo = CollectReportItems(*LightRep1, u"itmItakuTantouNo"_s, 8);

    // The master's own row value is not read: findRecipient takes the next recipient from the
    // file, starting at CsvRow, in file order.
    m_master.BeforeScroll = [this] { findRecipient(); };
    dsMast = &m_master;
    // Runs once per printed page and decides whether the next page continues the same recipient.
    OnPageAfterPrint = [this] { pageAfterPrint(); };
}

Trpt8222_201504::Trpt8222_201504(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice,
                                 QWidget *owner)
    : Trpt8222(dm, true, prompter, clock, notice, owner)
{
}

// Looks an item up by its Latin-1 name on every call; the names used must match those given in
// buildLayout.
TLRItem *Trpt8222::item(const char *name) const
{
    return LightRep1->findItem(QString::fromLatin1(name));
}

void Trpt8222::buildLayout()
{
    // The printable width in pixels; every band is this wide, and the service columns below add up
    // to exactly this: 244 + 10 × 16 + 84 + 68 + 50 + 83 = 689.
    const double W = 689;
    // 1. Form number.
    auto *p1 = LightRep1->addBand(u"LRLayoutPanel1"_s, 38, W);
    // The form number is drawn one full-width digit per framed box.
    const QStringList digits{u"２"_s, u"２"_s, u"２"_s, u"８"_s};
    for (int i = 0; i < 4; ++i)
        p1->addText(u"LRItemFormNo%1"_s.arg(i + 1), QRectF(i * 20, 6, 20, 24), digits[i], LR::BoxStyle());
    p1->addText(u"LRItemFusoku"_s, QRectF(90, 6, 200, 24), u"（附則第二条関係）"_s, plainStyle(12));
    p1->addText(u"LRItemYousiki"_s, QRectF(W - 160, 6, 160, 24), u"様式第十一"_s, plainStyle(12).right());
    // 2. 作成区分 of the file line (新規 / 修正 / 取消).
    auto *p3 = LightRep1->addBand(u"LRLayoutPanel3"_s, 20, W);
    p3->addText(u"itmSakusei"_s, QRectF(W - 120, 0, 120, 20), QString(), plainStyle(14).right());
    // Evaluated on every page, so a continuation page shows the same 作成区分 as the first page of
    // that recipient.
    p3->BeforePrint = [this] {
        static const QStringList names{u"新規"_s, u"修正"_s, u"取消"_s};
        const int k = CsvInt(CsvFile1, CsvColumn(K::Sakusei), CsvRow);
        // 作成区分 1, 2 and 3 map to 新規, 修正 and 取消; any other value, or a missing one, leaves the cell
        // empty.
        item("itmSakusei")->Text = k >= 1 && k <= 3 ? names[k - 1] : QString();
    };
    // 3. Title with the service month.
    auto *p4 = LightRep1->addBand(u"LRLayoutPanel4"_s, 24, W);
    p4->addText(u"itmTitle"_s, QRectF(0, 0, W, 24), u"給付管理票"_s, plainStyle(18).center().setBold());
    p4->BeforePrint = [this] {
        QString title = u"給付管理票"_s;
        // The month defaults to -1 when the field does not parse, which makes month * 100 + 1
        // invalid, so the title stays the plain 給付管理票.
        const int month = CsvInt(CsvFile1, CsvColumn(K::KyufuMonth), CsvRow, -1);
        // For 200702 the tested date is 20070201; only a valid date is converted to its era parts.
        if (IsValidYmd(month * 100 + 1)) {
            const TEraDateParts e = DateToEraParts(month * 100 + 1);
            // One space before each number, not a padded width: 平成　９年　３月分.
            title = StrConv(u"給付管理票（"_s + e.Name + u" "_s + QString::number(e.Year.toInt()) + u"年"_s
                                + u" "_s + QString::number(e.Month.toInt()) + u"月分）"_s,
                            StrConvWide);
        }
        item("itmTitle")->Text = title;
    };
    // 4. Recipient and support office. The variable texts shrink to fit their cells; the cells
    // are sized so that each holds its longest text at 6 pt: the insurer's name (60 characters)
    // stands beside both number rows, the reading and the name (80 and 81) take three lines, the
    // office's address (100 and its telephone number) six.
    const LR::TextStyle cell = LR::FieldStyle(11, 2);
    auto *p5 = LightRep1->addBand(u"LRLayoutPanel5"_s, 226, W);
    auto *left = p5->addPanel(u"LRLayoutPanel6"_s, QRectF(0, 0, 400, 226));
    const LR::TextStyle cap = LR::FramedStyle(11);
    left->addText(u"LRItemHokenNo"_s, QRectF(0, 0, 90, 28), u"保険者番号"_s, cap);
    // Six boxes of 18 starting at 90 end at 198, where the 保険者名 caption begins.
    left->addBoxes(u"itmHokenNo"_s, 6, QRectF(90, 0, 18, 28), 18, LR::BoxStyle());
    left->addText(u"LRItemHokensyaName"_s, QRectF(198, 0, 72, 28), u"保険者名"_s, cap);
    // This cell is 56 high, spanning both the insurer-number and recipient-number rows, and is
    // top-aligned so that a long name wraps downwards.
    left->addText(u"itmHokensyaName"_s, QRectF(270, 0, 130, 56), QString(), LR::TextStyle(cell).top());
    left->addText(u"LRItemHiHokenNo"_s, QRectF(0, 28, 90, 28), u"被保険者番号"_s, cap);
    left->addBoxes(u"itmHiHokenNo"_s, 10, QRectF(90, 28, 18, 28), 18, LR::BoxStyle());
    left->addText(u"LRItemFurigana"_s, QRectF(0, 56, 90, 30), u"フリガナ"_s, cap);
    left->addText(u"itmFurigana"_s, QRectF(90, 56, 310, 30), QString(), cell);
    left->addText(u"LRItemName"_s, QRectF(0, 86, 90, 30), u"被保険者氏名"_s, cap);
    left->addText(u"itmName"_s, QRectF(90, 86, 310, 30), QString(), LR::TextStyle(cell).px(16));
    left->addText(u"LRItemBirthDay"_s, QRectF(0, 116, 90, 24), u"生年月日"_s, cap);
    left->addText(u"itmBirthDay"_s, QRectF(90, 116, 150, 24), QString(), LR::TextStyle(cell).px(12));
    left->addText(u"LRItemSex"_s, QRectF(240, 116, 50, 24), u"性別"_s, cap);
    left->addText(u"itmSex"_s, QRectF(290, 116, 110, 24), QString(), LR::TextStyle(cell).px(12).center());
    left->addText(u"LRItemKaigodo"_s, QRectF(0, 140, 90, 28), u"要支援・要介護\n状態区分"_s, cap);
    left->addText(u"itmKaigodo"_s, QRectF(90, 140, 310, 28), QString(), LR::TextStyle(cell).px(14));
    left->addText(u"LRItemGendo"_s, QRectF(0, 168, 90, 26), u"限度額適用期間"_s, cap);
    left->addText(u"itmGendoStart"_s, QRectF(90, 168, 135, 26), QString(), LR::TextStyle(cell).px(12).center().edge(LR::Right, LineStyle::None));
    left->addText(u"LRItemKara"_s, QRectF(225, 168, 20, 26), u"～"_s, plainStyle().center().edge(LR::Top, LineStyle::Single).edge(LR::Bottom, LineStyle::Single));
    left->addText(u"itmGendoEnd"_s, QRectF(245, 168, 155, 26), QString(), LR::TextStyle(cell).px(12).center().edge(LR::Left, LineStyle::None));
    left->addText(u"itmTitleSikyuGendo"_s, QRectF(0, 194, 200, 32), QString(), LR::FramedStyle(10));
    left->addText(u"itmGendogaku"_s, QRectF(200, 194, 140, 32), QString(), LR::TextStyle(cell).px(14).right());
    left->addText(u"LRItemTaniTuki"_s, QRectF(340, 194, 60, 32), u"単位／月"_s, cap);

    // The captions of the office column take 106 of its 289 pixels: at 10 pixels the longest
    // caption line (支援事業者の事業所名) fits without a break inside a word.
    auto *right = p5->addPanel(u"LRLayoutPanel7"_s, QRectF(400, 0, 289, 226));
    const double cw = 106;
    // Each of the ten office-number boxes is (289 - 106) / 10 = 18.3 pixels wide.
    const double bw = (289 - cw) / 10;
    const LR::TextStyle rcap = LR::FramedStyle(10);
    right->addText(u"LRItemSakuseiKubun"_s, QRectF(0, 0, cw, 28), u"作成区分"_s, cap);
    right->addText(u"itmSakuseiKubun"_s, QRectF(cw, 0, 289 - cw, 28), QString(), cell);
    right->addText(u"itmTitleSienJigyousyoNo"_s, QRectF(0, 28, cw, 28), QString(), rcap);
    right->addBoxes(u"itmSienJigyousyoNo"_s, 10, QRectF(cw, 28, bw, 28), bw, LR::BoxStyle());
    right->addText(u"LRItemSienTantou"_s, QRectF(0, 56, cw, 28), u"担当介護支援\n専門員番号"_s, rcap);
    right->addBoxes(u"itmSienTantou"_s, 8, QRectF(cw, 56, bw, 28), bw, LR::BoxStyle());
    // The care-manager number has eight boxes, so this empty cell fills the width of the two boxes
    // left over, keeping the row's right edge aligned with the ten-box row above.
    right->addText(u"LRItemPad2"_s, QRectF(cw + 8 * bw, 56, 2 * bw, 28), QString(), LR::DataStyle());
    right->addText(u"itmTitleSienJigyousyoName"_s, QRectF(0, 84, cw, 30), QString(), rcap);
    right->addText(u"itmSienJigyousyoName"_s, QRectF(cw, 84, 289 - cw, 30), QString(), cell);
    // Its second line is eleven characters long.
    right->addText(u"itmTitleSienJigyousyoAddr"_s, QRectF(0, 114, cw, 58), QString(), LR::FramedStyle(9));
    right->addText(u"itmSienJigyousyoAddr"_s, QRectF(cw, 114, 289 - cw, 58), QString(), LR::TextStyle(cell).top());
    // When the plan is entrusted: the entrusted office's number, and under it the number of its
    // care manager, captioned as the own office's care manager is above.
    right->addText(u"itmTitleITakusaki"_s, QRectF(0, 172, 30, 54), QString(), rcap);
    right->addText(u"LRItemItakuJigyousyo"_s, QRectF(30, 172, cw - 30, 27), u"委託先の\n支援事業所番号"_s, rcap);
    right->addBoxes(u"itmItakuJigyousyoNo"_s, 10, QRectF(cw, 172, bw, 27), bw, LR::BoxStyle());
    right->addText(u"LRItemItakuTantou"_s, QRectF(30, 199, cw - 30, 27), u"担当介護支援\n専門員番号"_s, rcap);
    right->addBoxes(u"itmItakuTantouNo"_s, 8, QRectF(cw, 199, bw, 27), bw, LR::BoxStyle());
    right->addText(u"LRItemPad3"_s, QRectF(cw + 8 * bw, 199, 2 * bw, 27), QString(), LR::DataStyle());
    p5->BeforePrint = [this] { fillHeader(); };

    // 5. Spacer.
    LightRep1->addBand(u"LRLayoutPanel8"_s, 25, W);
    // 6. Heads of the service lines.
    auto *p9 = LightRep1->addBand(u"LRLayoutPanel9"_s, 59, W);
    p9->addText(u"itmTitleBand"_s, QRectF(0, 0, W, 20), QString(), LR::FramedStyle(12).left());
    // The establishment's name (60 characters) takes two lines of 30 at the smallest size; the
    // boxes, the kind and the service name give it the room.
    const double nameW = 244, boxW = 16, kubunW = 84, serviceW = 68, codeW = 50, taniW = 83;
    // With these widths the number boxes start at 244, the kind at 404, the service name at 488,
    // the code at 556 and the units at 606.
    const double noX = nameW, kubunX = noX + 10 * boxW, serviceX = kubunX + kubunW, codeX = serviceX + serviceW,
                 taniX = codeX + codeW;
    const LR::TextStyle head = LR::FramedStyle(10);
    p9->addText(u"itmTitleServiceJigyousyoName"_s, QRectF(0, 20, nameW, 39), QString(), head);
    p9->addText(u"itmTitleServiceJigyousyoNo"_s, QRectF(noX, 20, 10 * boxW, 39), QString(), head);
    p9->addText(u"itmTitleServiceKubun"_s, QRectF(kubunX, 20, kubunW, 39), QString(), LR::FramedStyle(8));
    p9->addText(u"itmTitleServiceName"_s, QRectF(serviceX, 20, serviceW, 39), QString(), head);
    p9->addText(u"itmTitleServiceCode"_s, QRectF(codeX, 20, codeW, 39), QString(), LR::FramedStyle(9));
    p9->addText(u"itmTitleServiceTani"_s, QRectF(taniX, 20, taniW, 39), QString(), head);
    // 7. Twenty service lines.
    auto *p2 = LightRep1->addBand(u"LRLayoutPanel2"_s, 503, W);
    // Twenty rows share the band's 503 pixels; each row copies the template, and its height rh is
    // read back from the grid rather than computed here.
    auto *grid = p2->addGrid(u"LRGridPanel1"_s, QRectF(0, 0, W, 503), 20);
    TLRPanel *row = grid->rowTemplate();
    const double rh = grid->cellSize().height();
    const LR::TextStyle line = LR::FieldStyle(10, 2);
    row->addText(u"itmServiceJigyousyoName"_s, QRectF(0, 0, nameW, rh), QString(), line);
    row->addBoxes(u"itmServiceJigyousyoNo"_s, 10, QRectF(noX, 0, boxW, rh), boxW, LR::BoxStyle());
    row->addText(u"itmServiceKubun"_s, QRectF(kubunX, 0, kubunW, rh), QString(), LR::TextStyle(line).px(11).center());
    row->addText(u"itmServiceName"_s, QRectF(serviceX, 0, serviceW, rh), QString(), LR::TextStyle(line).px(9));
    row->addBoxes(u"itmServiceCode"_s, 2, QRectF(codeX, 0, codeW / 2, rh), codeW / 2, LR::BoxStyle());
    row->addBoxes(u"itmServiceTani"_s, 5, QRectF(taniX, 0, taniW / 5, rh), taniW / 5, LR::BoxStyle());
    // Called once per cell in print order, so twenty calls per page each consume at most one CSV
    // line.
    grid->BeforePrintCell = [this](int, int) { fillServiceRow(); };
    // 8. Total.
    auto *p10 = LightRep1->addBand(u"LRLayoutPanel10"_s, 25, W);
    // The 合計 caption spans the service-name and service-code columns, which puts the total boxes
    // directly under the unit boxes of the lines.
    p10->addText(u"LRItemGoukei"_s, QRectF(serviceX, 0, serviceW + codeW, 25), u"合計"_s, LR::FramedStyle(12));
    p10->addBoxes(u"itmGoukeiServiceTani"_s, 5, QRectF(taniX, 0, taniW / 5, 25), taniW / 5, LR::BoxStyle());
    p10->BeforePrint = [this] { fillTotal(); };

    // In these captions "\n\r" marks the line breaks.
    item("itmTitleSienJigyousyoNo")->Text = u"居宅介護／介護予防\n\r支援事業所番号"_s;
    item("itmTitleSienJigyousyoName")->Text = u"居宅介護／介護予防\n\r支援事業者の事業所名"_s;
    item("itmTitleSienJigyousyoAddr")->Text = u"支援事業者の\n\r事業所所在地及び連絡先"_s;
    item("itmTitleITakusaki")->Text = u"委託\n\rした\n\r場合"_s;
    item("itmTitleServiceJigyousyoName")->Text = u"居宅サービス\n\r事業者事業所名"_s;
    item("itmTitleServiceJigyousyoNo")->Text = u"事業所番号\n\r（県番号－事業所番号）"_s;
    item("itmTitleServiceName")->Text = u"サービス\n\r種類名"_s;
    item("itmTitleServiceCode")->Text = u"サービス\n\r種類コード"_s;
    item("itmTitleServiceTani")->Text = u"給付計画単位数"_s;
    // Only these three captions differ between the two forms; every other caption is shared.
    if (m_201504) {
        item("itmTitleSikyuGendo")->Text = u"居宅サービス・介護予防サービス・\n\r総合事業／支給限度基準額"_s;
        item("itmTitleServiceKubun")->Text = u"指定／基準該当／\n\r地域密着型／サービス\n\r総合事業識別"_s;
        item("itmTitleBand")->Text = u"居宅サービス・介護予防サービス・総合事業"_s;
    } else {
        item("itmTitleSikyuGendo")->Text = u"居宅サービス・介護予防サービス\n\r支給限度基準額"_s;
        item("itmTitleServiceKubun")->Text = u"指定／基準該当／\n\r地域密着型\n\rサービス種別"_s;
        item("itmTitleBand")->Text = u"居宅サービス・介護予防サービス"_s;
    }
}

// Reads the work copy of the control file from the work-data folder.
void Trpt8222::ShowReport()
{
    ShowReportFile(WorkDataFolder + KanriFile.workFile());
}

void Trpt8222::ShowReportFile(const QString &fileName)
{
    // Cleared first so that no service line from a previous run matches before findRecipient sets
    // the first recipient.
    CurrentHihokensyaNo.clear();
    try {
        CsvFile1.LoadFromFile(fileName);
        // Fills the P_RIYOUSYA work table from the loaded file; the master rows below are read
        // back from that table.
        FillPrintRiyousya(m_dm, CsvFile1, KanriFile.statementKind());
        CsvRow = 0;
        // The master is closed before its rows are replaced, and is rebuilt on every call.
        m_master.close();
        // Read once, now: another report refilling P_RIYOUSYA changes neither this preview nor
        // its prints.
        TQuery q(m_dm.DB_MORVINT);
        q.SQL = QStringList{u"SELECT"_s, u"  HIHOKENSYA_NO"_s, u"FROM"_s, u"  P_RIYOUSYA"_s, u"ORDER BY"_s,
                            u"  PRINT_NO"_s};
        q.open();
        QStringList rows;
        while (!q.eof()) {
            rows << q.fieldByName(u"HIHOKENSYA_NO"_s).asString();
            q.next();
        }
        q.close();
        // The number of master rows determines how many recipient moves the preview makes.
        m_master.Rows = rows;
        // All names are cached before the preview starts, so the page events make no database
        // queries.
        readNames();
    } catch (const std::exception &e) {
        // On a failed load or query the error is reported and no preview is shown.
        ReportFailed(e);
        return;
    }
    ShowPreview();
}

// Walks every data row and fills four lookup caches, each queried at most once per distinct key; a
// key with no master record maps to empty text, which the header and service rows then print.
void Trpt8222::readNames()
{
    m_insurerNames.clear();
    m_recipients.clear();
    m_offices.clear();
    m_serviceOffices.clear();
    // A snapshot transaction makes every lookup see the same committed state, even while other
    // sessions change the master tables.
    TTransaction view(&m_dm.DB_MORVINT);
    view.startTransaction(TTransaction::Isolation::Snapshot);
    TQuery insurer(&m_dm.DB_MORVINT, &view);
    insurer.SQL = QStringList{u"SELECT HOKENSYA_NAME FROM M_HOKENSYA WHERE HOKENSYA_NO = :HOKENSYA_NO"_s};
    TQuery recipient(&m_dm.DB_MORVINT, &view);
    recipient.SQL = QStringList{u"SELECT M_RIYOUSYA.RIYOUSYA_NAME1, M_RIYOUSYA.RIYOUSYA_NAME2, M_RIYOUSYA.RIYOUSYA_KANA1"_s,
                                u"FROM M_RIYOUSYA_KAIGODO INNER JOIN M_RIYOUSYA ON M_RIYOUSYA_KAIGODO.RIYOUSYA_ID = M_RIYOUSYA.RIYOUSYA_ID"_s,
                                u"WHERE M_RIYOUSYA_KAIGODO.HIHOKENSYA_NO = :HIHOKENSYA_NO"_s};
    TQuery office(&m_dm.DB_MORVINT, &view);
    office.SQL = QStringList{u"SELECT JIGYOUSYO_NAME, JIGYOUSYO_ADDR_1, JIGYOUSYO_ADDR_2, TEL_NO FROM M_JIGYOUSYO"_s,
                             u"WHERE JIGYOUSYO_CODE = :JIGYOUSYO_CODE"_s};
    TQuery service(&m_dm.DB_MORVINT, &view);
    service.SQL = QStringList{u"SELECT M_JIGYOUSYO.JIGYOUSYO_NAME FROM M_JIGYOUSYO"_s,
                              u"LEFT JOIN M_JIGYOUSYO_SERVICE ON M_JIGYOUSYO.JIGYOUSYO_ID = M_JIGYOUSYO_SERVICE.JIGYOUSYO_ID"_s,
                              u"WHERE M_JIGYOUSYO.JIGYOUSYO_CODE = :JIGYOUSYO_CODE AND M_JIGYOUSYO_SERVICE.SERVICE_CLASS = :SERVICE_CLASS"_s};
    // Control and total records are skipped; only data rows hold the numbers being looked up.
    for (int row = 0; row < CsvFile1.GetRowCount(); ++row) {
        if (!isData(row))
            continue;
        const QString hokenNo = InsurerNoOfField(CsvText(CsvFile1, CsvColumn(K::HokensyaNo), row));
        if (!m_insurerNames.contains(hokenNo)) {
            insurer.paramByName(u"HOKENSYA_NO"_s).setAsString(hokenNo);
            insurer.open();
            // The empty name is stored too, so a missing insurer is not queried again.
            m_insurerNames.insert(hokenNo, insurer.eof() ? QString() : insurer.fieldByName(u"HOKENSYA_NAME"_s).asString());
            insurer.close();
        }
        const QString hihokensyaNo = CsvText(CsvFile1, CsvColumn(K::HihokensyaNo), row);
        if (!m_recipients.contains(hihokensyaNo)) {
            recipient.paramByName(u"HIHOKENSYA_NO"_s).setAsString(hihokensyaNo);
            recipient.open();
            // The cached value is always a two-element list: the reading, then family and given
            // name joined by an ideographic space.
            m_recipients.insert(hihokensyaNo, recipient.eof()
                                                  ? QStringList{QString(), QString()}
                                                  : QStringList{recipient.fieldByName(u"RIYOUSYA_KANA1"_s).asString(),
                                                                recipient.fieldByName(u"RIYOUSYA_NAME1"_s).asString()
                                                                    + u"　"_s
                                                                    + recipient.fieldByName(u"RIYOUSYA_NAME2"_s).asString()});
            recipient.close();
        }
        const QString sienNo = CsvText(CsvFile1, CsvColumn(K::SienJigyousyoNo), row);
        if (!m_offices.contains(sienNo)) {
            office.paramByName(u"JIGYOUSYO_CODE"_s).setAsString(sienNo);
            office.open();
            // A default Office is stored when the code is not found, leaving the name and address
            // empty.
            Office o;
            if (!office.eof()) {
                o.name = office.fieldByName(u"JIGYOUSYO_NAME"_s).asString();
                o.address = office.fieldByName(u"JIGYOUSYO_ADDR_1"_s).asString() + u"\n\r"_s
                            + office.fieldByName(u"TEL_NO"_s).asString();
            }
            m_offices.insert(sienNo, o);
            office.close();
        }
        const QString jigyousyoNo = CsvText(CsvFile1, CsvColumn(K::ServiceJigyousyoNo), row);
        const int serviceClass = serviceClassOf(CsvText(CsvFile1, CsvColumn(K::ServiceClass), row));
        // Service offices are keyed by number and class together, as 1234567890/11, because the
        // same number can carry several service classes.
        const QString key = jigyousyoNo + u'/' + QString::number(serviceClass);
        if (!m_serviceOffices.contains(key)) {
            service.paramByName(u"JIGYOUSYO_CODE"_s).setAsString(jigyousyoNo);
            service.paramByName(u"SERVICE_CLASS"_s).setAsInteger(serviceClass);
            service.open();
            m_serviceOffices.insert(key, service.eof() ? QString() : service.fieldByName(u"JIGYOUSYO_NAME"_s).asString());
            service.close();
        }
    }
    // Only reads were made; the commit ends the snapshot.
    view.commit();
}

// Puts the cursor back at the file's top so that a second print run starts from the first
// recipient again.
void Trpt8222::ResetRunState()
{
    CsvRow = 0;
    CurrentHihokensyaNo.clear();
}

// A row is data only when its record-class column parses to the data class; control and end
// records fail this test.
bool Trpt8222::isData(int row)
{
    return CsvInt(CsvFile1, SubmissionColumn::RecordClass, row) == SubmissionRecordClass::Data;
}

// Before every move of the master: the next recipient's first line from CsvRow on.
void Trpt8222::findRecipient()
{
    const int rows = CsvFile1.GetRowCount();
    while (CsvRow < rows) {
        // A recipient's sheet starts at a data line whose line number is 1; a line number that
        // does not parse reads as -1 and is passed over.
        if (isData(CsvRow) && CsvInt(CsvFile1, CsvColumn(K::LineNo), CsvRow, -1) == 1) {
            CurrentHihokensyaNo = CsvText(CsvFile1, CsvColumn(K::HihokensyaNo), CsvRow);
            return;
        }
        ++CsvRow;
    }
}

// Returns the service class as an integer, or -1 when the text is not a number.
int Trpt8222::serviceClassOf(const QString &text) const
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok)
        return v;
    // Decimal is always tried first, so "15" reads as 15 in both forms; before April 2015 a
    // non-decimal class such as "A5" yields -1.
    if (!m_201504)
        return -1;
    // The April-2015 form also reads hexadecimal codes: "A5" becomes 165.
    const int h = text.trimmed().toInt(&ok, 16);
    return ok ? h : -1;
}

// The care-level name table follows the form: the April-2014 table for the April-2015 form, the
// older one otherwise.
QString Trpt8222::kaigodoName(int code) const
{
    return m_201504 ? GetKaigodoName201404(code) : GetKaigodoName(code);
}

// A sheet before April 2015 names a class from the older table, or from the April-2015 one when
// only that one knows the class.
QString Trpt8222::serviceName(int kyufuMonth, int serviceClass) const
{
    return m_201504 ? GetServiceClassName201504(serviceClass) : GetServiceClassNameOfMonth(kyufuMonth, serviceClass);
}

void Trpt8222::fillHeader()
{
    const int row = CsvRow;
    const QString hihokensyaNo = CsvText(CsvFile1, CsvColumn(K::HihokensyaNo), row);
    // A result below 1 is treated as no total row for this recipient.
    const int goukeiRow = FindGoukeiRow(CsvFile1, hihokensyaNo, row);

    const QString hokenNo = InsurerNoOfField(CsvText(CsvFile1, CsvColumn(K::HokensyaNo), row));
    SetBoxTextLeft(itmHokenNo, hokenNo);
    item("itmHokensyaName")->Text = m_insurerNames.value(hokenNo);
    SetBoxTextLeft(itmHiHokenNo, hihokensyaNo);
    // Defaults to two empty strings, so indexing [0] and [1] is valid even for a number that was
    // never cached.
    const QStringList recipient = m_recipients.value(hihokensyaNo, {QString(), QString()});
    item("itmFurigana")->Text = recipient[0];
    item("itmName")->Text = recipient[1];
    item("itmBirthDay")->Text = GetBirthdayEraText(CsvInt(CsvFile1, CsvColumn(K::Birthday), row));
    item("itmSex")->Text = GetSeibetuText(CsvInt(CsvFile1, CsvColumn(K::Sex), row));
    item("itmKaigodo")->Text = kaigodoName(CsvInt(CsvFile1, CsvColumn(K::Kaigodo), row));
    // The limit amount is printed in full-width digits, and only when a total row was found.
    item("itmGendogaku")->Text = goukeiRow < 1 ? QString() : StrConv(CsvText(CsvFile1, CsvColumn(K::Gendogaku), goukeiRow), StrConvWide);
    item("itmGendoStart")->Text = GetEraMonthText(CsvInt(CsvFile1, CsvColumn(K::GendoStartMonth), row));
    item("itmGendoEnd")->Text = GetEraMonthText(CsvInt(CsvFile1, CsvColumn(K::GendoEndMonth), row));
    item("itmSakuseiKubun")->Text = GetKeikakuSakuseiName(CsvInt(CsvFile1, CsvColumn(K::KeikakuSakusei), row));

    const QString sienNo = CsvText(CsvFile1, CsvColumn(K::SienJigyousyoNo), row);
    SetBoxTextLeft(itmSienJigyousyoNo, sienNo);
    const Office office = m_offices.value(sienNo);
    item("itmSienJigyousyoName")->Text = office.name;
    item("itmSienJigyousyoAddr")->Text = office.address;
    if (goukeiRow >= 1) {
        SetBoxTextLeft(itmSienTantou, CsvText(CsvFile1, CsvColumn(K::TantouNo), goukeiRow));
        SetBoxTextLeft(itmItakuJigyousyoNo, CsvText(CsvFile1, CsvColumn(K::ItakuJigyousyoNo), goukeiRow));
        SetBoxTextLeft(itmItakuTantouNo, CsvText(CsvFile1, CsvColumn(K::ItakuTantouNo), goukeiRow));
    } else {
        // Blank strings as long as the box groups clear every box, so numbers left over from the
        // previous recipient do not stay on the page.
        SetBoxTextLeft(itmSienTantou, QString(8, u' '));
        SetBoxTextLeft(itmItakuJigyousyoNo, QString(10, u' '));
        SetBoxTextLeft(itmItakuTantouNo, QString(8, u' '));
    }
}

// Fills one grid cell from CsvRow and advances the cursor only when the line belongs to the
// current recipient.
void Trpt8222::fillServiceRow()
{
    const int row = CsvRow;
    // A line belongs to the sheet only if it is a data row with the current recipient's number; an
    // empty current number matches nothing.
    const bool mine = !CurrentHihokensyaNo.isEmpty() && CsvText(CsvFile1, CsvColumn(K::HihokensyaNo), row) == CurrentHihokensyaNo && isData(row);
    // An unparsable line number defaults to 99, the number of the total line, so such a row is
    // treated as the end of the service lines.
    const int lineNo = CsvInt(CsvFile1, CsvColumn(K::LineNo), row, 99);
    // The cursor is not moved here, so every remaining cell on the page is blank and CsvRow stays
    // on the total line for fillTotal.
    if (!mine || lineNo == 99) {
        item("itmServiceJigyousyoName")->Text.clear();
        item("itmServiceKubun")->Text.clear();
        item("itmServiceName")->Text.clear();
        SetBoxTextLeft(itmServiceJigyousyoNo, QString(10, u' '));
        SetBoxTextLeft(itmServiceCode, QString(2, u' '));
        SetBoxTextLeft(itmServiceTani, QString(5, u' '));
        return;
    }
    const QString classText = CsvText(CsvFile1, CsvColumn(K::ServiceClass), row);
    const int serviceClass = serviceClassOf(classText);
    const QString jigyousyoNo = CsvText(CsvFile1, CsvColumn(K::ServiceJigyousyoNo), row);
    item("itmServiceJigyousyoName")->Text = m_serviceOffices.value(jigyousyoNo + u'/' + QString::number(serviceClass));
    SetBoxTextLeft(itmServiceJigyousyoNo, jigyousyoNo);
    // Designation kinds 1, 2, 5 and 6 map to office categories 1 to 4 for the name lookup; any
    // other kind leaves the cell empty.
    static const QHash<int, int> kindToKubun{{1, 1}, {2, 2}, {5, 3}, {6, 4}};
    const int kind = CsvInt(CsvFile1, CsvColumn(K::SiteiKubun), row, -1);
    item("itmServiceKubun")->Text = kindToKubun.contains(kind) ? GetJigyousyoKubunName(kindToKubun.value(kind)) : QString();
    item("itmServiceName")->Text = serviceName(CsvInt(CsvFile1, CsvColumn(K::KyufuMonth), row), serviceClass);
    SetBoxTextLeft(itmServiceCode, classText);
    // Units are right-aligned in the five boxes; a field that does not parse prints as its integer
    // value from CsvInt.
    SetBoxTextRight(itmServiceTani, QString::number(CsvInt(CsvFile1, CsvColumn(K::KyufuTani), row)));
    // Consuming exactly one line per filled cell means a page advances CsvRow by at most twenty.
    ++CsvRow;
}

// Prints the total only on a recipient's last page, when the grid has consumed every service line
// and CsvRow sits on the total line.
void Trpt8222::fillTotal()
{
    const int lineNo = CsvInt(CsvFile1, CsvColumn(K::LineNo), CsvRow, 99);
    const QString total = CsvText(CsvFile1, CsvColumn(K::GoukeiTani), CsvRow).trimmed();
    bool ok = false;
    const int units = total.toInt(&ok);
    // A continuation page leaves CsvRow on a service line, so the total boxes are cleared; a total
    // of 0 or a non-number is also left blank.
    if (lineNo == 99 && ok && units > 0 && CsvRow < CsvFile1.GetRowCount())
        SetBoxTextRight(itmGoukeiServiceTani, total);
    else
        SetBoxTextLeft(itmGoukeiServiceTani, QString(5, u' '));
}

// After a page: stay on the recipient while its next unread line is one more service line (it
// continues on the next page); otherwise go on to the next recipient.
void Trpt8222::pageAfterPrint()
{
    // By now the grid has advanced CsvRow past the lines printed on this page.
    const int row = CsvRow;
    const bool moreLines = row < CsvFile1.GetRowCount() && isData(row)
                           && CsvText(CsvFile1, CsvColumn(K::HihokensyaNo), row) == CurrentHihokensyaNo && CsvInt(CsvFile1, CsvColumn(K::LineNo), row, 99) != 99;
    if (!moreLines)
        dsMast->next();
}
