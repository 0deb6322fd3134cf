/*
 * Builds and fills the one-page care benefit claim form 7111. The constructor sets the margins and
 * lays out the bands from top to bottom, and the grids then call back for each row they print. The
 * header band calls fillHeader before it prints. The insurance grid's three rows draw on
 * HokenSyukei: the two insurance summaries, then their sum. The public-expense grid's sixteen rows
 * draw on KouhiSyukei: one slot per row of the period's public-expense list, then the total.
 * clearKouhi and takeSummary fill KouhiSyukei, and Trpt7111_201504 only chooses the later list.
 * Both grids reuse one row template, so each fill sets every property it changes, and
 * afterKouhiRow puts back what the total row moves.
 */
#include "Rep7111.h"

#include "PrintWorkTables.h"
#include "RecordFields.h"
#include "ReportStyles.h"
#include "UnitApplication.h"
#include "UnitCodeTable.h"
#include "UnitKaigoSeikyuClass.h"
#include "UnitReport.h"

using namespace Qt::StringLiterals;
using LR::LineStyle;
using namespace ClaimParts;

namespace {
// A text style with only its pixel size set.
LR::TextStyle plain(double px)
{
    LR::TextStyle s;
    s.px(px);
    return s;
}

// Amounts are right-aligned in a single frame, shrunk to fit, with 3 px of inner margin.
LR::TextStyle amountStyle()
{
    LR::TextStyle s;
    s.px(13).right().frame(LineStyle::Single).fit();
    s.margin = 3;
    return s;
}

// The public-expense rows of the form, by period. Law 25 (中国残留邦人等) has a row in both: a
// recipient without care insurance is claimed from it as from livelihood protection.
QVector<Trpt7111::KouhiRow> kouhiRowsFor(bool from201504)
{
    using R = Trpt7111::KouhiRow;
    // Each entry holds the law that takeSummary matches, the number printed in the first column,
    // the title and the title's point size. Both lists come to 15 entries, one per grid row above
    // the total. A law of -1 marks a row that takeSummary never fills.
    QVector<R> rows;
    rows << R{12, u"12"_s, u"生保\n\r居宅・施設サービス\n\r介護予防サービス\n\r地域密着サービス等"_s, 7}
         << R{12, QString(), u"生保\n\r居宅介護支援\n\r介護予防支援"_s, 7};
    if (!from201504) {
        rows << R{10, u"10"_s, u"結核　34条"_s, 8} << R{-1, u"11"_s, u"結核　35条"_s, 8}
             << R{21, u"21"_s, u"障自・通院医療"_s, 8} << R{15, u"15"_s, u"障自・更正医療"_s, 8}
             << R{19, u"19"_s, u"原爆・一般"_s, 8} << R{51, u"51"_s, u"特定疾患等\n\r研究治療"_s, 8}
             << R{57, u"57"_s, u"障害者・支援措置\n\r（経過措置）"_s, 7} << R{81, u"81"_s, u"被爆者助成"_s, 8}
             << R{86, u"86"_s, u"被爆体験者"_s, 8};
        // Three blank rows pad the earlier list to the same 15 rows as the later one, so law 25
        // stands on row 14 in both.
        for (int i = 11; i < 14; ++i)
            rows << R{-1, QString(), QString(), 8};
        rows << R{ChugokuZanryuHoubetu, u"25"_s, u"中国残留邦人等"_s, 8};
    } else {
        rows << R{10, u"10"_s, u"感染症　37条の2"_s, 8} << R{21, u"21"_s, u"障自・通院医療"_s, 8}
             << R{15, u"15"_s, u"障自・更生医療"_s, 8} << R{19, u"19"_s, u"原爆・一般"_s, 8}
             << R{-1, u"54"_s, u"難病法"_s, 8} << R{51, u"51"_s, u"特定疾患等\n\r治療研究"_s, 8}
             << R{81, u"81"_s, u"被爆者助成"_s, 8} << R{86, u"86"_s, u"被爆体験者"_s, 8}
             << R{-1, u"87"_s, u"有機ヒ素・\n\r緊急措置"_s, 8} << R{-1, u"88"_s, u"水俣病総合対策\n\rメチル水銀"_s, 8}
             << R{-1, u"66"_s, u"石綿・救済措置"_s, 8} << R{-1, u"58"_s, u"障害者・支援措置\n\r（全額免除）"_s, 7}
             << R{ChugokuZanryuHoubetu, u"25"_s, u"中国人残留邦人等"_s, 7.5};
    }
    return rows;
}

} // namespace

namespace {
using Amount = SyukeiField;
qint64 amount(const TKaigoSyukei &s, Amount a)
{
    return s.num(a);
}
} // namespace

// The plain constructor uses the earlier public-expense list.
Trpt7111::Trpt7111(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice, QWidget *owner)
    : Trpt7111(dm, false, prompter, clock, notice, owner)
{
}

Trpt7111::Trpt7111(TDM1 &dm, bool from201504, Prompter &prompter, const Clock &clock, TReportNotice *notice,
                   QWidget *owner)
    : TrptClaimSummary(dm, KyufuSeikyuFile, prompter, clock, notice, owner)
    , m_kouhiRows(kouhiRowsFor(from201504))
{
    // In left, top, right, bottom order. The top margin of 36 is where the public-expense grid's
    // height calculation starts.
    LightRep1->Margins = QMarginsF(62, 36, 36, 72);
    buildLayout();
    finishLayout();
}

Trpt7111_201504::Trpt7111_201504(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice,
                                 QWidget *owner)
    : Trpt7111(dm, true, prompter, clock, notice, owner)
{
}

void Trpt7111::buildLayout()
{
    // Every band is 694 wide, and the column widths below add up to it.
    const double W = 694;
    const LR::TextStyle box = [] {
        LR::TextStyle s;
        s.px(16).center().frame(LineStyle::Double);
        return s;
    }();
    const LR::TextStyle smallBox = [] {
        LR::TextStyle s;
        s.px(12).center().frame(LineStyle::Single);
        return s;
    }();
    // 1. Form number and title.
    auto *p1 = LightRep1->addBand(u"LRLayoutPanel1"_s, 32, W);
    p1->addText(u"LRItemSikibetu"_s, QRectF(0, 5, 60, 23), u"識別番号"_s, plain(12));
    const QStringList digits{u"７"_s, u"１"_s, u"１"_s, u"１"_s};
    // Four double-framed 18 px boxes, from x 60 to 132, hold the form number's digits.
    for (int i = 0; i < 4; ++i)
        p1->addText(u"LRItemSikibetu%1"_s.arg(i + 1), QRectF(60 + i * 18, 5, 18, 23), digits[i], box);
    p1->addText(u"LRItemTitle"_s, QRectF(240, 5, 193, 23), u"介護給付費請求書"_s, plain(16).center().setBold());

    // 2. Service month, insurer and the claiming office. The office's name (60 characters) takes
    // two lines at the smallest size, its telephone number two and its address (100) three.
    auto *p3 = LightRep1->addBand(u"LRGridPanel3"_s, 96, W);
    p3->addText(u"itmTeikyouEra"_s, QRectF(0, 4, 36, 23), QString(), plain(14).center());
    // The era takes the first 36 px, then come two year boxes and 年. The two month boxes are
    // placed one by one after 年, at x 90 and 108.
    p3->addBoxes(u"itmTeikyouMonth"_s, 2, QRectF(36, 4, 18, 23), 18, box);
    p3->addText(u"LRItemNen"_s, QRectF(72, 4, 18, 23), u"年"_s, plain(14).center());
    for (int i = 0; i < 2; ++i)
        p3->addText(u"itmTeikyouMonth%1"_s.arg(i + 3), QRectF(90 + i * 18, 4, 18, 23), QString(), box);
    p3->addText(u"LRItemGatubun"_s, QRectF(126, 4, 40, 23), u"月分"_s, plain(14));
    p3->addText(u"LRItemHokensya"_s, QRectF(0, 44, 70, 16), u"保険者"_s, plain(13));
    p3->addText(u"LRItemBekki"_s, QRectF(20, 64, 150, 18), u"（別記）　殿"_s, plain(13));

    // The claiming office panel starts at x 298 and is 396 wide, so it ends at the band's 694.
    const double rx = 298;
    auto *right = p3->addPanel(u"LRLayoutPanelJigyousya"_s, QRectF(rx, 0, 396, 96));
    LR::TextStyle vertical = LR::FramedStyle(11);
    vertical.even(LR::Spacing::EvenVertical);
    right->addText(u"LRItemSeikyuJigyousya"_s, QRectF(0, 0, 18, 96), u"請求事業者"_s, vertical);
    const LR::TextStyle cap = LR::FramedStyle(9);
    const LR::TextStyle field = LR::FieldStyle(11, 2);
    right->addText(u"LRItemJigyousyoNo"_s, QRectF(18, 0, 50, 19), u"事業所番号"_s, LR::FramedStyle(8));
    right->addBoxes(u"itmJigyousyoNo"_s, 10, QRectF(68, 0, 18, 19), 18, smallBox);
    right->addText(u"LRItemPad"_s, QRectF(248, 0, 148, 19), QString(), LR::DataStyle());
    right->addText(u"LRItemName"_s, QRectF(18, 19, 50, 22), u"名称"_s, cap);
    right->addText(u"itmJigyousyoName"_s, QRectF(68, 19, 328, 22), QString(), field);
    right->addText(u"LRItemAddr"_s, QRectF(18, 41, 50, 55), u"所在地"_s, cap);
    right->addText(u"LRItemPostMark"_s, QRectF(68, 41, 14, 20), u"〒"_s, plain(11).center());
    // The three postal boxes end at x 127 and the dash takes 12 px. The four further boxes run
    // from 139 to 199, before the contact caption at 206.
    right->addBoxes(u"itmPostNo"_s, 3, QRectF(82, 43, 15, 16), 15, smallBox);
    right->addText(u"LRItemPostBar"_s, QRectF(127, 41, 12, 20), u"－"_s, plain(9).center());
    for (int i = 0; i < 4; ++i)
        right->addText(u"itmPostNo%1"_s.arg(i + 4), QRectF(139 + i * 15, 43, 15, 16), QString(), smallBox);
    right->addText(u"LRItemTel"_s, QRectF(206, 41, 40, 20), u"連絡先"_s, LR::FramedStyle(9));
    right->addText(u"itmJigyousyo_TelNo"_s, QRectF(246, 41, 150, 20), QString(), field);
    right->addText(u"itmJigyousyoAddr"_s, QRectF(68, 61, 328, 35), QString(), LR::TextStyle(field).top());
    // The header is filled just before this band prints, not when it is built.
    p3->BeforePrint = [this] { fillHeader(); };

    // 3. Claim date, left for hand entry.
    auto *p7 = LightRep1->addBand(u"LRGridPanel7"_s, 20, W);
    p7->addText(u"LRItemKaki"_s, QRectF(0, 0, 250, 20), u"下記のとおり請求します。"_s, plain(13));
    p7->addText(u"itmSeikyuDate"_s, QRectF(250, 0, 200, 20), QString(), plain(13));

    // 4. Insurance block.
    auto *p4 = LightRep1->addBand(u"LRGridPanel4"_s, 22, W);
    p4->addText(u"LRItemHokenSeikyu"_s, QRectF(0, 0, 200, 22), u"保険請求"_s, plain(16));
    // sw adds to 313, the width of サービス費用 from x 122 to 435, and tw adds to 259, the width of
    // 特定入所者介護サービス費等 from 435 to 694.
    const QVector<double> sw{31, 54, 58, 58, 58, 54};
    const QVector<double> tw{31, 58, 54, 58, 58};
    auto *p8 = LightRep1->addBand(u"LRGridPanel8"_s, 46, W);
    const LR::TextStyle head = LR::FramedStyle(9);
    p8->addText(u"LRItemKubun1"_s, QRectF(0, 0, 122, 46), u"区分"_s, LR::FramedStyle(12));
    p8->addText(u"LRItemService1"_s, QRectF(122, 0, 313, 20), u"サービス費用"_s, LR::FramedStyle(11));
    p8->addText(u"LRItemTokutei1"_s, QRectF(435, 0, 259, 20), u"特定入所者介護サービス費等"_s, LR::FramedStyle(11));
    const QStringList sNames{u"itm_HS_KensuTitle"_s, u"itm_HS_TanisuTitle"_s, u"itm_HS_HiyouTitle"_s,
                             u"itm_HS_HokenTitle"_s, u"itm_HS_KouhiTitle"_s, u"itm_HS_RiyousyaTitle"_s};
    const QStringList sTexts{u"件数"_s, QString(), u"費用合計"_s, QString(), QString(), QString()};
    // x runs on from the service columns into the tokutei columns without being reset.
    double x = 122;
    for (int i = 0; i < 6; ++i) {
        p8->addText(sNames[i], QRectF(x, 20, sw[i], 26), sTexts[i], head);
        x += sw[i];
    }
    const QStringList tNames{u"itm_HT_KensuTitle"_s, u"itm_HT_HiyouTitle"_s, u"itm_HT_RiyousyaTitle"_s,
                             u"itm_HT_KouhiTitle"_s, u"itm_HT_HokenTitle"_s};
    const QStringList tTexts{u"件数"_s, u"費用合計"_s, QString(), QString(), QString()};
    for (int i = 0; i < 5; ++i) {
        p8->addText(tNames[i], QRectF(x, 20, tw[i], 26), tTexts[i], head);
        x += tw[i];
    }
    // The office block's height comes out of the blocks below: the insurance rows give two
    // pixels each and the public-expense heading six, so that the public-expense rows keep room
    // for the four lines of 生保's first row.
    auto *ph = LightRep1->addBand(u"LRLayoutPanelHoken"_s, 102, W);
    // Three rows: the two insurance summaries and their total.
    auto *gridHoken = ph->addGrid(u"GridHoken"_s, QRectF(0, 0, W, 102), 3);
    {
        TLRPanel *row = gridHoken->rowTemplate();
        const double rh = gridHoken->cellSize().height();
        const LR::TextStyle title = LR::FieldStyle(10, 2);
        row->addText(u"itmHokenKubunTitle"_s, QRectF(0, 0, 122, rh), QString(), title);
        const QStringList cells{u"itm_HS_Kensu"_s, u"itm_HS_Tanisu"_s, u"itm_HS_Hiyou"_s, u"itm_HS_Hoken"_s,
                                u"itm_HS_Kouhi"_s, u"itm_HS_Riyousya"_s, u"itm_HT_Kensu"_s, u"itm_HT_Hiyou"_s,
                                u"itm_HT_Riyousya"_s, u"itm_HT_Kouhi"_s, u"itm_HT_Hoken"_s};
        // The eleven amount cells take the service widths, then the tokutei widths, starting at
        // 122 after the 区分 title.
        const QVector<double> widths = sw + tw;
        double cx = 122;
        for (int i = 0; i < cells.size(); ++i) {
            row->addText(cells[i], QRectF(cx, 0, widths[i], rh), QString(), amountStyle());
            cx += widths[i];
        }
    }
    gridHoken->OnPrintCell = [this](int r, int) { fillHokenRow(r); };

    // 5. Public-expense block.
    auto *p1b = LightRep1->addBand(u"LRGridPanel1"_s, 26, W);
    p1b->addText(u"LRItemKouhiSeikyu"_s, QRectF(0, 2, 200, 24), u"公費請求"_s, plain(16));
    auto *p9 = LightRep1->addBand(u"LRGridPanel9"_s, 46, W);
    p9->addText(u"LRItemKubun2"_s, QRectF(0, 0, 122, 46), u"区分"_s, LR::FramedStyle(12));
    p9->addText(u"LRItemService2"_s, QRectF(122, 0, 313, 20), u"サービス費用"_s, LR::FramedStyle(11));
    p9->addText(u"LRItemTokutei2"_s, QRectF(435, 0, 259, 20), u"特定入所者介護サービス費等"_s, LR::FramedStyle(11));
    // kw splits the same 313 and 259: 31+54+116+112 under サービス費用 and 31+112+116 under
    // 特定入所者介護サービス費等.
    const QVector<double> kw{31, 54, 116, 112, 31, 112, 116};
    const QStringList kNames{u"itm_KS_KensuTitle"_s, u"itm_KS_TanisuTitle"_s, u"itm_KS_HiyouTitle"_s,
                             u"itm_KS_KouhiTitle"_s, u"itm_KT_KensuTitle"_s, u"itm_KT_HiyouTitle"_s,
                             u"itm_KT_KouhiTitle"_s};
    const QStringList kTexts{u"件数"_s, QString(), u"費用合計"_s, u"公費請求額"_s, u"件数"_s, u"費用合計"_s, u"公費請求額"_s};
    x = 122;
    for (int i = 0; i < kw.size(); ++i) {
        p9->addText(kNames[i], QRectF(x, 20, kw[i], 26), kTexts[i], head);
        x += kw[i];
    }
    auto *pk = LightRep1->addBand(u"LRLayoutPanelKouhi"_s, 0, W);
    pk->FillRest = true;
    // The grid gets what the page leaves below the bands already added. The top margin of 36 plus
    // 32, 96, 20, 22, 46, 102, 26 and 46 (the new band adds 0) gives a top of 426. This must
    // therefore run after every band above it exists.
    double kouhiTop = LightRep1->Margins.top();
    for (const TLRPanel *band : LightRep1->bands())
        kouhiTop += band->Rect.height();
    const double kouhiHeight = LightRep1->pageSize().height() - LightRep1->Margins.bottom() - kouhiTop;
    // Sixteen rows: fifteen from the period's list, then the total.
    auto *gridKouhi = pk->addGrid(u"GridKouhi"_s, QRectF(0, 0, W, kouhiHeight), 16);
    {
        TLRPanel *row = gridKouhi->rowTemplate();
        const double rh = gridKouhi->cellSize().height();
        LR::TextStyle no = LR::FramedStyle(11);
        row->addText(u"itmKouhiNo"_s, QRectF(0, 0, 36, rh), QString(), no);
        // A title keeps two pixels from the rules above and below it: the four lines of 生保's
        // first row shrink to fit rather than touch them.
        const LR::TextStyle title = LR::FieldStyle(10, 2);
        row->addText(u"itmKouhiKubunTitle"_s, QRectF(36, 0, 86, rh), QString(), title);
        const QStringList cells{u"itm_KS_Kensu"_s, u"itm_KS_Tanisu"_s, u"itm_KS_Hiyou"_s, u"itm_KS_Kouhi"_s,
                                u"itm_KT_Kensu"_s, u"itm_KT_Hiyou"_s, u"itm_KT_Kouhi"_s};
        double cx = 122;
        for (int i = 0; i < cells.size(); ++i) {
            row->addText(cells[i], QRectF(cx, 0, kw[i], rh), QString(), amountStyle());
            cx += kw[i];
        }
    }
    // afterKouhiRow undoes, after each row, what fillKouhiRow changed on the shared template.
    gridKouhi->OnPrintCell = [this](int r, int) { fillKouhiRow(r); };
    gridKouhi->AfterPrintCell = [this](int r, int) { afterKouhiRow(r); };

    // These headings are set by name once every item exists; each "\n\r" starts a new line.
    item("itm_HS_TanisuTitle")->Text = u"単位数\n\r・点数"_s;
    item("itm_KS_TanisuTitle")->Text = u"単位数\n\r・点数"_s;
    item("itm_HS_HokenTitle")->Text = u"保険\n\r請求額"_s;
    item("itm_HT_HokenTitle")->Text = u"保険\n\r請求額"_s;
    item("itm_HS_KouhiTitle")->Text = u"公費\n\r請求額"_s;
    item("itm_HT_KouhiTitle")->Text = u"公費\n\r請求額"_s;
    item("itm_HS_RiyousyaTitle")->Text = u"利用者\n\r負担"_s;
    item("itm_HT_RiyousyaTitle")->Text = u"利用者\n\r負担"_s;
}

void Trpt7111::clearKouhi()
{
    // Every slot is emptied, so a row that takeSummary does not reach prints no amounts.
    KouhiSyukei.fill(TKaigoSyukei{});
}

void Trpt7111::takeSummary(int r, int law, int kind)
{
    // Only summaries of kind 2 are taken. Law 12 goes to slot 1, the 生保 row for 居宅介護支援.
    if (law == 12 && kind == 2) {
        KouhiSyukei[1] = SyukeiFromRow(CsvFile1, r);
    } else if (kind == 2 && QList<int>{10, 15, 19, 21, 25, 51, 57, 81, 86}.contains(law)) {
        for (int k = 2; k < m_kouhiRows.size(); ++k)
            if (m_kouhiRows[k].law == law) {
                KouhiSyukei[size_t(k)] = SyukeiFromRow(CsvFile1, r);
                break;
            }
    }
}

void Trpt7111::fillHeader()
{
    fillMonth();
    fillOffice();
}

void Trpt7111::fillHokenRow(int row)
{
    static const char *const sCells[6] = {"itm_HS_Kensu", "itm_HS_Tanisu", "itm_HS_Hiyou",
                                          "itm_HS_Hoken", "itm_HS_Kouhi", "itm_HS_Riyousya"};
    static const Amount sAmounts[6] = {Amount::Kensu,       Amount::Tanisu,      Amount::HiyouGoukei,
                                       Amount::HokenSeikyu, Amount::KouhiSeikyu, Amount::RiyousyaFutan};
    static const char *const tCells[5] = {"itm_HT_Kensu", "itm_HT_Hiyou", "itm_HT_Riyousya", "itm_HT_Kouhi",
                                          "itm_HT_Hoken"};
    static const Amount tAmounts[5] = {Amount::TokuteiKensu, Amount::TokuteiHiyou, Amount::TokuteiRiyousyaFutan,
                                       Amount::TokuteiKouhiSeikyu, Amount::TokuteiHokenSeikyu};
    auto value = [&](Amount a) -> qint64 {
        // Rows 0 and 1 print their own summary; row 2 prints the sum of both, field by field.
        if (row < 2)
            return amount(HokenSyukei[size_t(row)], a);
        return amount(HokenSyukei[0], a) + amount(HokenSyukei[1], a);
    };
    for (int i = 0; i < 6; ++i)
        item(sCells[i])->Text = AmountText(value(sAmounts[i]));
    for (int i = 0; i < 5; ++i)
        item(tCells[i])->Text = AmountText(value(tAmounts[i]));
    // The title, its size and its alignment are set on every row, because the template's title
    // item keeps them from the row before.
    TLRItem *title = item("itmHokenKubunTitle");
    if (row < 2) {
        title->Text = row == 0 ? u"居宅・支援サービス\n\r介護予防サービス\n\r地域密着サービス等"_s
                               : u"居宅介護支援・\n\r介護予防支援"_s;
        // Three lines at 7.5 pt, smaller where the row needs it.
        title->Style.pt(row == 0 ? 7.5 : 8).left();
    } else {
        title->Text = u"合計"_s;
        title->Style.pt(10).center();
    }
    // Both rules of these two cells are set on each row. The total row gets double rules above and
    // below; every other row gets none above and a half rule below.
    const bool last = row == 2;
    for (TLRItem *it : {item("itm_HS_Hoken"), item("itm_HT_Riyousya")}) {
        it->setLine(LR::Top, last ? LineStyle::Double : LineStyle::None);
        it->setLine(LR::Bottom, last ? LineStyle::Double : LineStyle::Half);
    }
}

void Trpt7111::fillKouhiRow(int row)
{
    static const char *const cells[7] = {"itm_KS_Kensu", "itm_KS_Tanisu", "itm_KS_Hiyou", "itm_KS_Kouhi",
                                         "itm_KT_Kensu", "itm_KT_Hiyou", "itm_KT_Kouhi"};
    static const Amount amounts[7] = {Amount::Kensu,        Amount::Tanisu,       Amount::HiyouGoukei,
                                      Amount::KouhiSeikyu,  Amount::TokuteiKensu, Amount::TokuteiHiyou,
                                      Amount::TokuteiKouhiSeikyu};
    TLRItem *no = item("itmKouhiNo");
    TLRItem *title = item("itmKouhiKubunTitle");
    // The number box goes back to one row's height each time, because row 0 stretches it to two.
    const double rh = LightRep1->findGrid(u"GridKouhi"_s)->cellSize().height();
    no->Rect.setHeight(rh);
    // Rows 0 to 14 print one slot each and take their number and title from m_kouhiRows; row 15 is
    // the total.
    if (row < 15) {
        for (int i = 0; i < 7; ++i)
            item(cells[i])->Text = AmountText(amount(KouhiSyukei[size_t(row)], amounts[i]));
        const KouhiRow &k = m_kouhiRows.at(row);
        no->Text = k.number;
        if (row == 0)
            no->Rect.setHeight(2 * rh); // "12" stands beside both 生保 rows
        // Row 0's number box already covers row 1, so row 1's box is hidden; afterKouhiRow shows
        // it again.
        if (row == 1)
            no->Enabled = false;
        title->Text = k.title;
        title->Style.pt(k.titlePt).left();
        // A blank filler row prints no amounts, whatever its slot holds.
        if (k.number.isEmpty() && k.title.isEmpty())
            for (int i = 0; i < 7; ++i)
                item(cells[i])->Text.clear();
    } else {
        // The total adds each amount over every slot of KouhiSyukei.
        for (int i = 0; i < 7; ++i) {
            qint64 sum = 0;
            for (const TKaigoSyukei &s : KouhiSyukei)
                sum += amount(s, amounts[i]);
            item(cells[i])->Text = AmountText(sum);
        }
        no->Enabled = false;
        // On the total row the title spans the number column too, from x 0 to 122, for 合計.
        title->Rect.setX(0);
        title->Rect.setWidth(122);
        title->Text = u"合計"_s;
        title->Style.pt(10).center();
    }
    const bool last = row == 15;
    for (TLRItem *it : {item("itm_KS_Kouhi"), item("itm_KT_Kouhi")}) {
        it->setLine(LR::Top, last ? LineStyle::Double : LineStyle::None);
        it->setLine(LR::Bottom, last ? LineStyle::Double : LineStyle::Half);
    }
}

void Trpt7111::afterKouhiRow(int)
{
    // Runs after each row. The number box is shown again, and the title returns to x 36 and 86
    // wide, both of which the total row changed.
    item("itmKouhiNo")->Enabled = true;
    TLRItem *title = item("itmKouhiKubunTitle");
    title->Rect.setX(36);
    title->Rect.setWidth(86);
}
