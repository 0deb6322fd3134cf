/*
 * Lays out and fills the one-page 介護予防・日常生活支援総合事業費請求書. The constructor builds every band once.
 * Each row panel gets a BeforePrint or OnDraw callback that reads the summaries held by the object
 * when the page is printed. Insurance amounts come from HokenSyukei, filled by the base class.
 * Public-expense amounts come from KouhiSyukei, which clearKouhi empties and takeSummary fills one
 * CSV summary record at a time. So a run resets and collects the summaries before the bands print.
 * Only names ending in the Suffixes or KouhiSuffixes lists are looked up again when filling.
 */
#include "Rep7113_201504.h"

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
// Starts from a default style and sets only the pixel size. Callers chain alignment or weight onto
// the copy that is returned.
LR::TextStyle plain(double px)
{
    LR::TextStyle s;
    s.px(px);
    return s;
}

// Style of every amount cell in both blocks. It is right-aligned, fitted to the cell, and framed
// with a single line and a 3-pixel margin.
LR::TextStyle valueStyle()
{
    LR::TextStyle s;
    s.px(13).right().fit().frame(LineStyle::Single);
    s.margin = 3;
    return s;
}

// A positive value as its digits; nothing for 0 or less.
QString valueText(qint64 v)
{
    return PositiveText(v);
}

// Name endings of the six amount cells of an 事業費請求 row, in the order of its columns. fillJigyouRow
// pairs index i with the i-th field of its own list, so the two lists must stay in the same order.
const QStringList Suffixes{u"Count"_s, u"Tani"_s, u"Hiyou"_s, u"JigyouSeikyu"_s, u"KouhiSeikyu"_s, u"RiyousyaFutan"_s};
// Name endings of the four amount cells of a 公費請求 row. Index i matches the i-th field in
// fillKouhiRow.
const QStringList KouhiSuffixes{u"Count"_s, u"Tani"_s, u"Hiyou"_s, u"Seikyu"_s};
} // namespace

Trpt7113_201504::Trpt7113_201504(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice,
                                 QWidget *owner)
    : TrptClaimSummary(dm, JigyouSeikyuFile, prompter, clock, notice, owner)
{
    // finishLayout is called only after buildLayout has added every band and item.
    buildLayout();
    finishLayout();
}

void Trpt7113_201504::buildLayout()
{
    const double W = 702;
    const double X = 1; // bands at x 55 with the left margin of 54
    LR::TextStyle box;
    // Double-framed 16-pixel boxes are used for the month digits and the four digits of the form
    // number.
    box.px(16).center().frame(LineStyle::Double);
    LR::TextStyle smallBox;
    smallBox.px(14).center().frame(LineStyle::Single);

    // 1. Month, title, form number.
    auto *p1 = LightRep1->addBand(u"LRLayoutPanel1"_s, 52, W + X);
    p1->addText(u"itmTeikyouEra"_s, QRectF(X, 14, 36, 24), QString(), plain(14).center());
    for (int i = 0; i < 2; ++i)
        p1->addText(u"itmTeikyouMonth%1"_s.arg(i + 1), QRectF(X + 36 + i * 18, 14, 18, 24), QString(), box);
    p1->addText(u"LRItemNen"_s, QRectF(X + 72, 14, 18, 24), u"年"_s, plain(14).center());
    for (int i = 0; i < 2; ++i)
        p1->addText(u"itmTeikyouMonth%1"_s.arg(i + 3), QRectF(X + 90 + i * 18, 14, 18, 24), QString(), box);
    p1->addText(u"LRItemGatubun"_s, QRectF(X + 126, 14, 40, 24), u"月分"_s, plain(14));
    p1->addText(u"LRItemTitle1"_s, QRectF(X + 180, 4, 330, 22), u"介護予防・日常生活支援総合事業費"_s, plain(16).center().setBold());
    p1->addText(u"LRItemTitle2"_s, QRectF(X + 180, 26, 330, 22), u"請求書"_s, plain(16).center().setBold());
    p1->addText(u"LRItemSikibetu"_s, QRectF(X + 540, 14, 72, 24), u"識別番号"_s, plain(12).right());
    const QStringList digits{u"７"_s, u"１"_s, u"１"_s, u"３"_s};
    for (int i = 0; i < 4; ++i)
        p1->addText(u"LRItemSikibetu%1"_s.arg(i + 1), QRectF(X + 630 + i * 18, 14, 18, 24), digits[i], box);

    // 2. Insurer and the claiming office.
    auto *p4 = LightRep1->addBand(u"LRLayoutPanel4"_s, 200, W + X);
    p4->addText(u"LRItemHokensya"_s, QRectF(X, 20, 200, 24), u"保　険　者"_s, plain(14));
    p4->addText(u"LRItemDono"_s, QRectF(X + 200, 44, 40, 24), u"殿"_s, plain(14));
    p4->addText(u"LRItemKaki"_s, QRectF(X, 130, 280, 22), u"下記のとおり請求します。"_s, plain(13));
    p4->addText(u"itmSeikyuDate"_s, QRectF(X + 20, 156, 260, 22), QString(), plain(13));
    const double rx = X + 300;
    const double rw = W - 300;
    p4->addText(u"LRItemJigyousyoNo"_s, QRectF(rx, 0, 110, 26), u"事業所番号"_s, LR::FramedStyle(12));
    for (int i = 0; i < 10; ++i)
        p4->addText(u"itmJigyousyoNo%1"_s.arg(i + 1), QRectF(rx + 110 + i * 20, 0, 20, 26), QString(), smallBox);
    p4->addText(u"LRItemPad"_s, QRectF(rx + 310, 0, rw - 310, 26), QString(), LR::DataStyle());
    LR::TextStyle vertical = LR::FramedStyle(12);
    vertical.even(LR::Spacing::EvenVertical);
    p4->addText(u"LRItemSeikyuJigyousyo"_s, QRectF(rx, 26, 24, 174), u"請求事業所"_s, vertical);
    p4->addText(u"LRItemName"_s, QRectF(rx + 24, 26, 60, 56), u"名称"_s, LR::FramedStyle(12));
    p4->addText(u"itmJigyousyoName"_s, QRectF(rx + 84, 26, rw - 84, 56), QString(), LR::DataStyle(13).fit());
    p4->addText(u"LRItemAddr"_s, QRectF(rx + 24, 82, 60, 82), u"所在地"_s, LR::FramedStyle(12));
    p4->addText(u"LRItemPostFrame"_s, QRectF(rx + 84, 82, rw - 84, 82), QString(), LR::DataStyle());
    p4->addText(u"LRItemPostMark"_s, QRectF(rx + 88, 86, 16, 20), u"〒"_s, plain(12).center());
    for (int i = 0; i < 3; ++i)
        p4->addText(u"itmPostNo%1"_s.arg(i + 1), QRectF(rx + 104 + i * 16, 86, 16, 20), QString(), smallBox);
    p4->addText(u"LRItemPostBar"_s, QRectF(rx + 152, 86, 14, 20), u"-"_s, plain(12).center());
    for (int i = 0; i < 4; ++i)
        p4->addText(u"itmPostNo%1"_s.arg(i + 4), QRectF(rx + 166 + i * 16, 86, 16, 20), QString(), smallBox);
    LR::TextStyle addr = plain(12);
    addr.fit().top();
    addr.margin = 3;
    p4->addText(u"itmJigyousyoAddr"_s, QRectF(rx + 84, 110, rw - 84, 52), QString(), addr);
    p4->addText(u"LRItemTel"_s, QRectF(rx + 24, 164, 60, 36), u"連絡先"_s, LR::FramedStyle(12));
    p4->addText(u"itmJigyousyo_TelNo"_s, QRectF(rx + 84, 164, rw - 84, 36), QString(), LR::DataStyle(11).fit());
    // The month and office are filled when these bands print, not at build time, so each page
    // shows the record current at that moment.
    p1->BeforePrint = [this] { fillMonth(); };
    p4->BeforePrint = [this] { fillOffice(); };

    // 3. 事業費請求.
    auto *p20 = LightRep1->addBand(u"LRLayoutPanel20"_s, 59, W + X);
    p20->addText(u"LRItemJigyouhiSeikyu"_s, QRectF(X, 30, 200, 26), u"　事業費請求"_s, plain(16));

    const double kw = 210;
    const double vw = 82;
    auto *p19 = LightRep1->addBand(u"LRLayoutPanel19"_s, 0, W + X);
    // This band takes the rest of the page and holds both amount blocks as child panels. Their y
    // positions are therefore counted from the band's top.
    p19->FillRest = true;
    // Draws the two-level column header of a block: a 48-high 区分 cell, then a 22-high サービス費用
    // caption over `columns` titles 26 high. The y value is part of each item name, so the two
    // headers, at 0 and later at 203, do not clash.
    auto head = [&](TLRPanel *band, double y, int columns, const QStringList &titles) {
        band->addText(u"LRItemKubun%1"_s.arg(y), QRectF(X, y, kw, 48), u"区　　分"_s, LR::FramedStyle(13));
        band->addText(u"LRItemServiceHiyou%1"_s.arg(y), QRectF(X + kw, y, columns * vw, 22), u"サービス費用"_s,
                      LR::FramedStyle(12));
        for (int i = 0; i < columns; ++i)
            band->addText(u"LRItemHead%1_%2"_s.arg(y).arg(i), QRectF(X + kw + i * vw, y + 22, vw, 26), titles[i],
                          LR::FramedStyle(11));
    };
    head(p19, 0, 6, {u"件数"_s, u"単位数"_s, u"費用合計"_s, u"事業費請求額"_s, u"公費請求額"_s, u"利用者負担"_s});
    struct RowDef
    {
        const char16_t *band;
        double height;
        const char16_t *label;
        const char16_t *prefix;
    };
    const RowDef jigyouRows[] = {
        {u"LRLayoutPanel27", 45, u"訪問型サービス費・\n\r通所型サービス費・\n\rその他の生活支援サービス費", u"itmJigyouHokenService"},
        {u"LRLayoutPanel29", 30, u"介護予防マネージメント費", u"itmJigyouHokenCare"},
        {u"LRLayoutPanel38", 30, u"合　　　計", u"itmJigyouGoukei"},
    };
    double y = 48;
    QVector<TLRPanel *> jigyouPanels;
    for (const RowDef &d : jigyouRows) {
        auto *row = p19->addPanel(QString::fromUtf16(d.band), QRectF(X, y, W, d.height));
        jigyouPanels << row;
        // A label with a line break (\n\r) gets size 11 so its three lines fit the 45-pixel row;
        // one-line labels get 12.
        LR::TextStyle label = LR::FramedStyle(QString::fromUtf16(d.label).contains(u'\n') ? 11 : 12);
        row->addText(QString::fromUtf16(d.band) + u"Label"_s, QRectF(0, 0, kw, d.height), QString::fromUtf16(d.label), label);
        for (int i = 0; i < 6; ++i)
            row->addText(QString::fromUtf16(d.prefix) + Suffixes[i], QRectF(kw + i * vw, 0, vw, d.height), QString(),
                         valueStyle());
        // After the three rows y is 48 + 45 + 30 + 30 = 153.
        y += d.height;
    }
    // The six amounts printed are the first six of a summary (件数, 単位数, 費用合計, 事業費請求額,
    // 公費請求額, 利用者負担). The first row's record is never filled: 訪問型 and 通所型 services are not claimed here.
    jigyouPanels[0]->BeforePrint = [this] { fillJigyouRow(u"itmJigyouHokenService"_s, 0); };
    jigyouPanels[1]->BeforePrint = [this] { fillJigyouRow(u"itmJigyouHokenCare"_s, 1); };
    // Record -1 makes fillJigyouRow print the sum of records 0 and 1.
    jigyouPanels[2]->BeforePrint = [this] { fillJigyouRow(u"itmJigyouGoukei"_s, -1); };

    // 4. 公費請求: the public-expense summaries, one row per law (and for 生保 per class).
    y += 50;
    p19->addText(u"LRItemKouhiSeikyu"_s, QRectF(X, y - 30, 200, 26), u"　公費請求"_s, plain(16));
    head(p19, y, 4, {u"件数"_s, u"単位数"_s, u"費用合計"_s, u"公費請求額"_s});
    y += 48;
    const RowDef kouhiRows[] = {
        {u"LRLayoutPanel58", 60, u"生　　保\n\r訪問型サービス費・\n\r通所型サービス費・\n\rその他の生活支援サービス費", u"itmKouhi12Service"},
        {u"LRLayoutPanel57", 30, u"生　　保\n\r介護予防ケアマネージメント費", u"itmKouhi12Care"},
        {u"LRLayoutPanel66", 30, u"被爆者助成", u"itmKouhi81"},
        {u"LRLayoutPanel64", 30, u"障害者・支援措置（全額免除）", u"itmKouhi58"},
        {u"LRLayoutPanel63", 30, u"中国残留邦人等", u"itmKouhi25"},
        {u"LRLayoutPanelKouhiGoukei", 30, u"合　　計", u"itmKouhiGoukei"},
    };
    // Law numbers printed in the narrow left cell, by row. Index 1 is empty because the 生保 law
    // cell of row 0 is 90 high and covers rows 0 and 1 (60 + 30). Index 5 is the total row, which
    // has no law cell.
    const QStringList laws{u"12"_s, QString(), u"81"_s, u"58"_s, u"25"_s, QString()};
    for (int k = 0; k < 6; ++k) {
        const RowDef &d = kouhiRows[k];
        const QString band = QString::fromUtf16(d.band);
        auto *row = p19->addPanel(band, QRectF(X, y, W, d.height));
        // The total row's label spans the whole 区分 width. The other rows split it into a 30-wide
        // law cell and a left-aligned label.
        if (k == 5) {
            row->addText(band + u"Label"_s, QRectF(0, 0, kw, d.height), QString::fromUtf16(d.label), LR::FramedStyle(12));
        } else {
            if (k != 1)
                row->addText(band + u"Law"_s, QRectF(0, 0, 30, k == 0 ? 90 : d.height), laws[k], LR::FramedStyle(12));
            LR::TextStyle label = LR::FramedStyle(11);
            label.left();
            label.margin = 3;
            row->addText(band + u"Label"_s, QRectF(30, 0, kw - 30, d.height), QString::fromUtf16(d.label), label);
        }
        for (int i = 0; i < 4; ++i)
            row->addText(QString::fromUtf16(d.prefix) + KouhiSuffixes[i], QRectF(kw + i * vw, 0, vw, d.height), QString(),
                         valueStyle());
        const QString prefix = QString::fromUtf16(d.prefix);
        // The prefix is captured by value and k serves as the KouhiSyukei index, so the row index
        // and the array layout must agree (0–4 data, 5 total).
        row->BeforePrint = [this, prefix, k] { fillKouhiRow(prefix, k); };
        if (k == 5) {
            // On the total row only 公費請求額 is meaningful. The three other cells are drawn crossed
            // out.
            row->OnDraw = [this](TLRCanvas &c) {
                for (const char *n : {"itmKouhiGoukeiCount", "itmKouhiGoukeiTani", "itmKouhiGoukeiHiyou"})
                    c.strikeOut(item(n));
            };
        }
        y += d.height;
    }
}

void Trpt7113_201504::clearKouhi()
{
    // Resets all five public-expense summaries, so a row with no matching record prints empty
    // cells.
    KouhiSyukei.fill(TKaigoSyukei{});
}

void Trpt7113_201504::takeSummary(int r, int law, int kind)
{
    // Only summaries of kind 2 go into this block; every other kind is ignored here.
    if (kind != 2)
        return;
    // The row depends on the law and, for 生保, on the 請求情報区分 read from the same CSV row. A law with
    // no row (-1) is dropped. A second record mapping to the same row replaces the first.
    const int row = KouhiRowOf(law, CsvInt(CsvFile1, CsvColumn(SyukeiField::SeikyuJyouhou), r, -1));
    if (row >= 0)
        KouhiSyukei[size_t(row)] = SyukeiFromRow(CsvFile1, r);
}

int Trpt7113_201504::KouhiRowOf(int law, int seikyuJyouhou)
{
    switch (law) {
    // 生保 splits into two rows by 請求情報区分: CareManagement goes to row 1, any other value to row 0.
    // For example, law 81 gives row 2.
    case SeihoHoubetu: return seikyuJyouhou == SeikyuJyouhouKubun::CareManagement ? 1 : 0;
    case 81: return 2;
    case 58: return 3;
    case 25: return 4;
    default: return -1;
    }
}

// A row of the public-expense block: 件数, 単位数, 費用合計 and 公費請求額 of its summary; the
// total row (record 5) prints the sum of the public-expense claims only, its other cells crossed out.
void Trpt7113_201504::fillKouhiRow(const QString &prefix, int record)
{
    using F = SyukeiField;
    const F fields[4] = {F::Kensu, F::Tanisu, F::HiyouGoukei, F::KouhiSeikyu};
    // For the total row (record 5), every field except KouhiSeikyu keeps v = 0. valueText then
    // leaves those cells empty under the strike-out. Example: 生保 care 3000 plus law 81 500 prints
    // 3500.
    for (int i = 0; i < 4; ++i) {
        qint64 v = 0;
        if (record < 5)
            v = KouhiSyukei[size_t(record)].num(fields[i]);
        else if (fields[i] == F::KouhiSeikyu)
            for (const TKaigoSyukei &s : KouhiSyukei)
                v += s.num(fields[i]);
        LightRep1->findItem(prefix + KouhiSuffixes[i])->Text = valueText(v);
    }
}

void Trpt7113_201504::fillJigyouRow(const QString &prefix, int record)
{
    using F = SyukeiField;
    const F fields[6] = {F::Kensu, F::Tanisu, F::HiyouGoukei, F::HokenSeikyu, F::KouhiSeikyu, F::RiyousyaFutan};
    for (int i = 0; i < 6; ++i) {
        const F f = fields[i];
        // Record -1 adds records 0 and 1 as qint64. For example, 0 + 12000 prints 12000 in the
        // total row.
        const qint64 v = record >= 0 ? HokenSyukei[size_t(record)].num(f)
                                     : qint64(HokenSyukei[0].num(f)) + HokenSyukei[1].num(f);
        LightRep1->findItem(prefix + Suffixes[i])->Text = valueText(v);
    }
}
