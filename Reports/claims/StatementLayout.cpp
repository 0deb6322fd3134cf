/*
 * Builds the header of the 様式第七の二 statement sheet as report bands and fills it from a statement
 * row and the office master. BuildHeader creates every named item; FillHeader, FillOffice and
 * SetEraDate later find those items by the same names, so BuildHeader must run on the report
 * before any fill. The fill functions only assign item text, so values written for one sheet stay
 * on the report until the next fill overwrites or clears them. The small style helpers give the
 * digit boxes, captions and plain labels a shared look.
 */
#include "StatementLayout.h"

#include "LRReport.h"
#include "ReportStyles.h"
#include "UnitKaigoSeikyuClass.h"
#include "UnitReport.h"

#include <QPainter>

using namespace Qt::StringLiterals;
using LR::LineStyle;
using namespace ClaimParts;

namespace StatementLayout {

// Draws a transparent 8×24 image holding one black dot of radius 1.6 at (4, 19), low in the cell,
// so that it reads as a decimal point between the unit price digit boxes.
QImage DecimalPoint()
{
    QImage img(8, 24, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(4, 19), 1.6, 1.6);
    return img;
}

LR::TextStyle CaptionStyle(double px)
{
    return LR::FramedStyle(px);
}

// Used for every one-character box: 15 px, centred, single frame.
LR::TextStyle DigitBox()
{
    LR::TextStyle s;
    s.px(15).center().frame(LineStyle::Single);
    return s;
}

LR::TextStyle PlainStyle(double px)
{
    LR::TextStyle s;
    s.px(px);
    return s;
}

void BuildHeader(TLRReport &report, double W, double monthHeight, double numberHeight)
{
    auto *p1 = report.addBand(u"LRLayoutPanel1"_s, 14, W);
    p1->addText(u"LRItemYousiki"_s, QRectF(0, 0, 90, 14), u"様式第七の二"_s, PlainStyle(12).setBold());
    p1->addText(u"LRItemFusoku"_s, QRectF(90, 0, 160, 14), u"（附則第二条関係）"_s, PlainStyle(12));

    auto *p2 = report.addBand(u"LRLayoutPanel2"_s, 36, W);
    p2->addText(u"LRItemTitle"_s, QRectF(120, 0, 440, 36), u"介護予防支援介護給付費明細票"_s, PlainStyle(20).center().setBold());
    LR::TextStyle sikibetu;
    sikibetu.px(19).center().setBold().frame(LineStyle::Single);
    p2->addText(u"itmSikibetu"_s, QRectF(W - 112, 0, 112, 36), QString(), sikibetu);

    auto *p4 = report.addBand(u"LRLayoutPanel4"_s, monthHeight, W);
    // Centres the 24-high row in the band; for example, monthHeight 40 gives my 8.
    const double my = (monthHeight - 24) / 2;
    // The row is 40 (era) + 44 (two boxes) + 20 (年) + 44 (two boxes) + 42 (月分) = 190 wide, so
    // starting at W - 190 ends it flush with the right edge.
    const double mx = W - 190;
    p4->addText(u"itmMonthEra"_s, QRectF(mx, my, 40, 24), QString(), PlainStyle(14).center());
    for (int i = 0; i < 2; ++i)
        p4->addText(u"itmMonth%1"_s.arg(i + 1), QRectF(mx + 40 + i * 22, my, 22, 24), QString(), DigitBox());
    p4->addText(u"LRItemNen"_s, QRectF(mx + 84, my, 20, 24), u"年"_s, PlainStyle(14).center());
    for (int i = 0; i < 2; ++i)
        p4->addText(u"itmMonth%1"_s.arg(i + 3), QRectF(mx + 104 + i * 22, my, 22, 24), QString(), DigitBox());
    p4->addText(u"LRItemGatubun"_s, QRectF(mx + 148, my, 42, 24), u"月分"_s, PlainStyle(14));

    auto *p6 = report.addBand(u"LRLayoutPanel6"_s, numberHeight, W);
    // Puts the number boxes on the bottom edge of the band, whatever its height.
    const double ny = numberHeight - 24;
    p6->addText(u"LRItemKouhiFutanNo"_s, QRectF(0, ny, 110, 24), u"公費負担者番号"_s, CaptionStyle(12));
    p6->addBoxes(u"itmKouhiFutanNo"_s, 8, QRectF(110, ny, 20, 24), 20, DigitBox());
    p6->addText(u"LRItemHokensyaNo"_s, QRectF(W - 210, ny, 90, 24), u"保険者番号"_s, CaptionStyle(12));
    // Six 20-wide boxes from W - 120 end exactly at W, with the caption in the 90 px before them.
    p6->addBoxes(u"itmHokensyaNo"_s, 6, QRectF(W - 120, ny, 20, 24), 20, DigitBox());

    // The office: its name and its two address lines (60 and 100 characters each) show whole at
    // the smallest size, the address on six lines; the telephone number and the unit price take
    // one line each.
    auto *p26 = report.addBand(u"LRLayoutPanel26"_s, 120, W);
    LR::TextStyle vertical = CaptionStyle(11);
    p26->addText(u"itmTitleSienJigyousya"_s, QRectF(0, 0, 60, 120), QString(), vertical);
    p26->addText(u"itmTitleJigyousyoNo"_s, QRectF(60, 0, 56, 36), QString(), CaptionStyle(11));
    p26->addBoxes(u"itmJigyousyoNo"_s, 10, QRectF(116, 0, 20, 36), 20, DigitBox());
    p26->addText(u"itmTitleJigyousyoName"_s, QRectF(60, 36, 56, 84), QString(), CaptionStyle(11));
    LR::TextStyle name = LR::DataStyle(13).fit();
    p26->addText(u"itmJigyousyoName"_s, QRectF(116, 36, 200, 84), QString(), name);
    // The left part of the panel is 60 + 56 + 200 = 316 wide, the same as 116 plus ten 20-wide
    // office number boxes, so the address column starts where both end.
    const double rx = 316;
    const double rw = W - rx;
    p26->addText(u"LRItemAddr"_s, QRectF(rx, 0, 56, 82), u"所在地"_s, CaptionStyle(11));
    p26->addText(u"LRItemAddrFrame"_s, QRectF(rx + 56, 0, rw - 56, 82), QString(), LR::DataStyle());
    p26->addText(u"LRItemPostMark"_s, QRectF(rx + 58, 2, 14, 18), u"〒"_s, PlainStyle(11).center());
    LR::TextStyle post = DigitBox();
    post.px(13);
    for (int i = 0; i < 3; ++i)
        p26->addText(u"itmPostNo%1"_s.arg(i + 1), QRectF(rx + 72 + i * 16, 2, 16, 18), QString(), post);
    p26->addText(u"LRItemPostBar"_s, QRectF(rx + 120, 2, 12, 18), u"－"_s, PlainStyle(9).center());
    for (int i = 0; i < 4; ++i)
        p26->addText(u"itmPostNo%1"_s.arg(i + 4), QRectF(rx + 132 + i * 16, 2, 16, 18), QString(), post);
    LR::TextStyle addr = PlainStyle(11).fit().top();
    addr.margin = 3;
    p26->addText(u"itmJigyousyoAddr"_s, QRectF(rx + 56, 21, rw - 56, 61), QString(), addr);
    p26->addText(u"LRItemTel"_s, QRectF(rx, 82, 56, 18), u"連絡先"_s, CaptionStyle(11));
    p26->addText(u"itmJigyousyoTel"_s, QRectF(rx + 56, 82, rw - 56, 18), QString(), LR::DataStyle(12).fit());
    p26->addText(u"LRItemTanka"_s, QRectF(rx, 100, 56, 20), u"単位数単価"_s, CaptionStyle(10));
    p26->addText(u"LRItemTankaFrame"_s, QRectF(rx + 56, 100, rw - 56, 20), QString(), LR::DataStyle());
    for (int i = 0; i < 4; ++i)
        p26->addText(u"itmTanisuTanka%1"_s.arg(i + 1), QRectF(rx + 62 + i * 22 + (i >= 2 ? 8 : 0), 101, 22, 18),
                     QString(), DigitBox());
    p26->addPicture(u"LRImage1"_s, QRectF(rx + 106, 101, 8, 18), DecimalPoint());
    p26->addText(u"LRItemEnTani"_s, QRectF(rx + 160, 100, 100, 20), u"（円／単位）"_s, PlainStyle(12));
}

void FillHeader(TLRReport &report, const StatementRow &row)
{
    report.findItem(u"itmSikibetu"_s)->Text = QString::number(row.sikibetu);
    // itmMonth1–4 are the two digits before 年 and the two after it, collected in that order as
    // four boxes.
    SetBoxTextLeft(CollectReportItems(report, u"itmMonth"_s, 4), EraMonthDigits(row.taisyouMonth));
    report.findItem(u"itmMonthEra"_s)->Text = EraNameOfMonth(row.taisyouMonth);
    SetBoxTextLeft(CollectReportItems(report, u"itmHokensyaNo"_s, 6), row.hokensyaNo);
    SetBoxTextLeft(CollectReportItems(report, u"itmKouhiFutanNo"_s, 8), row.kouhiFutanNo);
}

void FillOffice(TDM1 &dm, TLRReport &report, const QString &officeCode, int tanisuTanka, const QString &telPrefix)
{
    // The office number is printed from the given code even when the master lookup finds no row.
    SetBoxTextLeft(CollectReportItems(report, u"itmJigyousyoNo"_s, 10), officeCode);
    const Office o = LookupOffice(dm, officeCode);
    const auto post = CollectReportItems(report, u"itmPostNo"_s, 7);
    // The unit price comes from the file, so it prints also for an office without a master row.
    SetBoxTextLeft(CollectReportItems(report, u"itmTanisuTanka"_s, 4), QString::number(tanisuTanka));
    // The office items are cleared rather than left alone, so text written for a previous sheet
    // does not remain when this office has no master row.
    if (!o.found) {
        report.findItem(u"itmJigyousyoName"_s)->Text.clear();
        report.findItem(u"itmJigyousyoAddr"_s)->Text.clear();
        report.findItem(u"itmJigyousyoTel"_s)->Text.clear();
        SetBoxTextLeft(post, QString(7, u' '));
        return;
    }
    report.findItem(u"itmJigyousyoName"_s)->Text = o.name;
    SetBoxTextLeft(post, PostDigits(o.postNo));
    // Both address lines go into one item and are joined by a line break. The item's fit-and-top
    // style shrinks the text so that it shows whole.
    report.findItem(u"itmJigyousyoAddr"_s)->Text = o.addr1 + u"\n\r"_s + o.addr2;
    // The caller's prefix is put in front of the stored number as it is.
    report.findItem(u"itmJigyousyoTel"_s)->Text = telPrefix + o.tel;
}

// Writes a date as era digits into the given boxes and, when an era item is passed (it may be
// null), the era name. If GetEraDateDigits fails, six spaces and an empty era blank any earlier
// value.
void SetEraDate(TLRItem *era, const QVector<TLRItem *> &boxes, int date)
{
    int eraIndex = 0;
    QString digits;
    if (GetEraDateDigits(date, eraIndex, digits)) {
        SetBoxTextLeft(boxes, digits);
        if (era)
            era->Text = EraNameOf(date);
    } else {
        SetBoxTextLeft(boxes, QString(6, u' '));
        if (era)
            era->Text.clear();
    }
}

} // namespace StatementLayout
