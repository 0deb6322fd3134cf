/*
 * Derives an establishment's unit price for a claim month from its looked-up row, choosing the
 * regional grade column and the price table by month. When the grade is missing or gives no usable
 * price, it returns a refusal text in place of a price. ReadJigyousyoTanka runs the lookup on a
 * query of its own, and SeikyuGakuOf turns units and that price into an amount.
 */
#include "JigyousyoTanka.h"

#include "DataModule1.h"
#include "ReformMonths.h"
#include "UnitCodeTable.h"
#include "UnitEra.h"

using namespace Qt::StringLiterals;

TJigyousyoTanka GetJigyousyoTanka(int KyufuMonth, const JigyousyoLookup::Row &Jigyousyo)
{
    TJigyousyoTanka r;
    // With no establishment row, the price is refused without reading any grade.
    if (!Jigyousyo.found) {
        r.Refusal = QString::fromUtf16(JigyousyoNotFoundText);
        return r;
    }
    int price = 0;
    bool gradeMissing = false;
    // From Reform201204 on, KAITEI_2012 must be nonzero and TIIKI_KUBUN_2012 stored, and the table
    // depends on whether the month reaches Reform201504. Earlier months use the older TIIKI_KUBUN.
    if (KyufuMonth >= Reform201204) {
        gradeMissing = Jigyousyo.kaitei2012 == 0 || Jigyousyo.tiiki2012Null;
        if (!gradeMissing)
            price = KyufuMonth >= Reform201504 ? GetTiikiTanka201504(Jigyousyo.tiiki2012)
                                         : GetTiikiTanka201204(Jigyousyo.tiiki2012);
    } else {
        gradeMissing = Jigyousyo.tiikiNull;
        if (!gradeMissing)
            price = KyufuMonth >= Reform200904 ? GetTiikiTanka200904(Jigyousyo.tiiki) : GetTiikiTanka(Jigyousyo.tiiki);
    }
    // A grade whose price in the 2012 table is under 1000, while its Reform201504 price is 1000 or
    // more, gets this more specific text instead of the not-set one.
    if (!gradeMissing && price < 1000 && KyufuMonth >= Reform201204 && KyufuMonth < Reform201504
        && GetTiikiTanka201504(Jigyousyo.tiiki2012) >= 1000) {
        // A grade that came only with April 2015 (７級地) is set: the office's grade of the month
        // claimed is what is missing, and one column holds the grade of both periods.
        r.Refusal = TiikiKubun2012NotYetText(Jigyousyo.tiiki2012, KyufuMonth);
        return r;
    }
    // Any other price under 1000 is refused the same way as a missing grade.
    if (gradeMissing || price < 1000) {
        r.Refusal = QString::fromUtf16(KyufuMonth >= Reform201204 ? TiikiKubun2012NotSetText : TiikiKubunBefore2012NotSetText);
        return r;
    }
    r.Tanka = price;
    return r;
}

QString TiikiKubun2012NotYetText(int TiikiKubun2012, int KyufuMonth)
{
    const QString grade = GetTiikiKubunName201204(TiikiKubun2012);
    // A month is passed on as the date number of its first day: the month times 100 plus 1.
    const QString from = DateToEraParts(Reform201504 * 100 + 1).monthText();
    return u"事業所の地域区分（平成24～29年）の「"_s + grade + u"」は"_s + from + u"からの区分のため、"_s
           + DateToEraParts(KyufuMonth * 100 + 1).monthText() + u"分の単位数単価がありません。\n\r"_s + from
           + u"より前の月を請求するときは、事業所の登録で地域区分（平成24～29年）をその月の区分に変えてから請求計算とデータ作成を行い、済んだら「"_s
           + grade + u"」に戻してください。"_s;
}

TJigyousyoTanka ReadJigyousyoTanka(TDM1 &Dm, int JigyousyoId, int KyufuMonth)
{
    TQuery q(Dm.DB_MORVINT);
    q.SQL = JigyousyoQuerySql(true);
    JigyousyoLookup lookup(q, true);
    const JigyousyoLookup::Row row = lookup.find(JigyousyoId);
    // The row is already copied, so the query can close before the price is worked out.
    q.close();
    return GetJigyousyoTanka(KyufuMonth, row);
}

qint64 SeikyuGakuOf(qint64 Units, int Tanka)
{
    // Divides by 100 rounding toward minus infinity: 150 gives 1, and -150 gives -((150+99)/100) =
    // -2.
    const qint64 product = Units * Tanka;
    // Integer division rounds toward zero; the amount is rounded down.
    return product >= 0 ? product / 100 : -((-product + 99) / 100);
}
