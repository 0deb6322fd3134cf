#include "UnitKyufuSelect.h"

#include "DataModule1.h"

using namespace Qt::StringLiterals;

namespace {
// The sheets of recipients that are still in M_RIYOUSYA.
const QString ExistingRecipientsSheets = u"R_KYUFU_MONTH S INNER JOIN M_RIYOUSYA R ON R.RIYOUSYA_ID = S.RIYOUSYA_ID"_s;
} // namespace

int GetMaxKyufuMonth(TDM1 &Dm)
{
    // A month whose sheets all belong to deleted recipients has nothing to claim and is passed
    // over, so that the month before it opens; a month whose sheets are all gone stays the latest.
    TQuery q(Dm.DB_MORVINT);
    q.SQL << u"SELECT"_s << u"  MAX(M.KYUFU_MONTH) AS MAX_MONTH"_s << u"FROM"_s << u"  KYUFU_MAXMONTH M"_s
          << u"WHERE"_s << u"  NOT EXISTS (SELECT 1 FROM R_KYUFU_MONTH S WHERE S.KYUFU_MONTH = M.KYUFU_MONTH)"_s
          << u"  OR EXISTS (SELECT 1 FROM "_s + ExistingRecipientsSheets + u" WHERE S.KYUFU_MONTH = M.KYUFU_MONTH)"_s;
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
    q.SQL << u"SELECT"_s << u"  COUNT(CASE WHEN S.SAKUSEI > 0 THEN 1 END) AS SAKUSEI_COUNT,"_s
          << u"  COUNT(CASE WHEN S.NON_SERVICE_NO > 0 THEN 1 END) AS NON_SERVICE_COUNT"_s << u"FROM"_s
          << u"  "_s + ExistingRecipientsSheets << u"WHERE"_s << u"  S.KYUFU_MONTH = :KYUFU_MONTH"_s;
    q.paramByName(u"KYUFU_MONTH"_s).setAsInteger(KyufuMonth);
    q.open();
    if (!q.eof()) {
        SakuseiCount = q.fieldByName(u"SAKUSEI_COUNT"_s).asInteger();
        NonServiceCount = q.fieldByName(u"NON_SERVICE_COUNT"_s).asInteger();
    }
    q.close();
}
