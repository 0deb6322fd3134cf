#include "JigyousyoTanka.h"

#include "DataModule1.h"
#include "ReformMonths.h"
#include "UnitCodeTable.h"

using namespace Qt::StringLiterals;

TJigyousyoTanka GetJigyousyoTanka(int KyufuMonth, const JigyousyoLookup::Row &Jigyousyo)
{
    TJigyousyoTanka r;
    if (!Jigyousyo.found) {
        r.Refusal = QString::fromUtf16(JigyousyoNotFoundText);
        return r;
    }
    int price = 0;
    bool gradeMissing = false;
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
    if (gradeMissing || price < 1000) {
        r.Refusal = QString::fromUtf16(KyufuMonth >= Reform201204 ? TiikiKubun2012NotSetText : TiikiKubunBefore2012NotSetText);
        return r;
    }
    r.Tanka = price;
    return r;
}

TJigyousyoTanka ReadJigyousyoTanka(TDM1 &Dm, int JigyousyoId, int KyufuMonth)
{
    TQuery q(Dm.DB_MORVINT);
    q.SQL = JigyousyoQuerySql(true);
    JigyousyoLookup lookup(q, true);
    const JigyousyoLookup::Row row = lookup.find(JigyousyoId);
    q.close();
    return GetJigyousyoTanka(KyufuMonth, row);
}

qint64 SeikyuGakuOf(qint64 Units, int Tanka)
{
    const qint64 product = Units * Tanka;
    // Integer division rounds toward zero; the amount is rounded down.
    return product >= 0 ? product / 100 : -((-product + 99) / 100);
}
