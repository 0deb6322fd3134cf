#pragma once
// The unit price (hundredths of a yen per unit) at which one establishment claims one service
// month. The claim calculation prices the amounts with it and the claim writers print it beside
// them, so both ask this one routine: one claim can never be priced two ways.
//
// The price table follows the service month: before 200904 GetTiikiTanka and from 200904
// GetTiikiTanka200904, both of the older regional class TIIKI_KUBUN; from 201204
// GetTiikiTanka201204 and from 201504 GetTiikiTanka201504, both of TIIKI_KUBUN_2012, which counts
// only once the establishment was saved under the 2012 scheme (KAITEI_2012).
//
// Every period refuses a price below 1000: no establishment, no grade stored (a NULL grade would
// otherwise read as grade 0, the highest price), a grade outside the period's table, or a grade
// the period no longer has (5-2級地 and 6-2級地 from 201504) or does not have yet (７級地 before
// 201504, said as such: TiikiKubun2012NotYetText).

#include "JigyousyoLookup.h"

#include <QString>

class TDM1;

inline const char16_t *const JigyousyoNotFoundText = u"請求する事業所が見つかりません。\n\r支援事業所番号を選択しなおしてください。";
// The grade of the April-2012 scheme, named as the establishment screen heads its row ("平成24～29年"):
// that screen is where an establishment's grade is changed, whatever the service month.
inline const char16_t *const TiikiKubun2012NotSetText = u"事業所の登録で地域区分（平成24～29年）を設定してください。";
// A grade of the April-2012 scheme stored for the establishment that came only with April 2015
// (７級地), for service month KyufuMonth before then: the grade is set, but has no price in that
// month. Names the grade and the month, and what the clerk can do: one column holds the grade of
// both periods, so the grade of that month is set for its claim and the newer one put back.
QString TiikiKubun2012NotYetText(int TiikiKubun2012, int KyufuMonth);
// The older regional class (特別区 … その他), which prices the months before April 2012.
inline const char16_t *const TiikiKubunBefore2012NotSetText =
    u"事業所の登録で地域区分（平成24年3月以前）を設定してください。";

struct TJigyousyoTanka
{
    int Tanka = 0;   // the unit price; 0 when refused
    QString Refusal; // why the establishment cannot be priced for the month; empty when it can
    bool ok() const { return Refusal.isEmpty(); }
};

// The establishment as the writers' lookup read it (JigyousyoQuerySql(true) for months from
// 201204, so that KAITEI_2012 and TIIKI_KUBUN_2012 are there).
TJigyousyoTanka GetJigyousyoTanka(int KyufuMonth, const JigyousyoLookup::Row &Jigyousyo);

// Reads the establishment on Dm's connection and prices it. Database errors propagate.
TJigyousyoTanka ReadJigyousyoTanka(TDM1 &Dm, int JigyousyoId, int KyufuMonth);

// Floor(units × price / 100): the amount claimed for Units at Tanka. Units and Tanka are not
// negative in any claim; a negative product is floored all the same.
qint64 SeikyuGakuOf(qint64 Units, int Tanka);
