#include "UnitKyufuSelect.h"

#include "DataModule1.h"

using namespace Qt::StringLiterals;

int GetMaxKyufuMonth(TDM1 &Dm)
{
    TQuery q(Dm.DB_MORVINT);
    q.SQL << u"SELECT"_s << u"  MAX(KYUFU_MONTH) AS MAX_MONTH"_s << u"FROM"_s << u"  KYUFU_MAXMONTH"_s;
    q.open();
    const int month = q.eof() ? 0 : q.fieldByName(u"MAX_MONTH"_s).asInteger();
    q.close();
    return month;
}

void CountKyufuMonthData(TDM1 &Dm, int KyufuMonth, int &SakuseiCount, int &NonServiceCount)
{
    SakuseiCount = 0;
    NonServiceCount = 0;
    TQuery q(Dm.DB_MORVINT);
    q.SQL << u"SELECT"_s
          << u"  (SELECT"_s << u"     COUNT(SAKUSEI)"_s << u"   FROM"_s << u"     R_KYUFU_MONTH"_s << u"   WHERE"_s
          << u"     KYUFU_MONTH = :MONTH1 AND SAKUSEI > 0"_s << u"  ) AS SAKUSEI_COUNT,"_s
          << u"  (SELECT"_s << u"     COUNT(NON_SERVICE_NO)"_s << u"   FROM"_s << u"     R_KYUFU_MONTH"_s
          << u"   WHERE"_s << u"     KYUFU_MONTH = :MONTH2 AND NON_SERVICE_NO > 0"_s << u"  ) AS NON_SERVICE_COUNT"_s
          << u"FROM"_s << u"  RDB$DATABASE"_s << u"WHERE"_s
          << u"  EXISTS (SELECT 1 FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = :MONTH3"_s
          << u"    AND (SAKUSEI > 0 OR NON_SERVICE_NO > 0))"_s;
    q.paramByName(u"MONTH1"_s).setAsInteger(KyufuMonth);
    q.paramByName(u"MONTH2"_s).setAsInteger(KyufuMonth);
    q.paramByName(u"MONTH3"_s).setAsInteger(KyufuMonth);
    q.open();
    if (!q.eof()) {
        SakuseiCount = q.fieldByName(u"SAKUSEI_COUNT"_s).asInteger();
        NonServiceCount = q.fieldByName(u"NON_SERVICE_COUNT"_s).asInteger();
    }
    q.close();
}
