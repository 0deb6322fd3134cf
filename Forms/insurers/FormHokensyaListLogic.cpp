/*
 * Reads every row of M_HOKENSYA, ordered by insurer number, into plain rows for the list grid.
 * Nothing is cached, so each call runs the query again on the shared transaction.
 */
#include "FormHokensyaListLogic.h"

#include "DataModule1.h"

using namespace Qt::StringLiterals;

QList<THokensyaListRow> HokensyaListLogic::FillGrid()
{
    QList<THokensyaListRow> rows;
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL << u"SELECT HOKENSYA_ID, HOKENSYA_NO, HOKENSYA_NAME, HOKENSYA_POSTNO, HOKENSYA_ADDR1, HOKENSYA_TELNO"_s
          << u"FROM M_HOKENSYA ORDER BY HOKENSYA_NO"_s;
    // The query gives one row per insurer, in query order. The values inside the braces must keep
    // the struct's field order: Id, No, Name, PostNo, Address1, TelNo.
    for (q.open(); !q.eof(); q.next())
        rows << THokensyaListRow{q.fieldByName(u"HOKENSYA_ID"_s).asInteger(),
                                 q.fieldByName(u"HOKENSYA_NO"_s).asString(),
                                 q.fieldByName(u"HOKENSYA_NAME"_s).asString(),
                                 q.fieldByName(u"HOKENSYA_POSTNO"_s).asString(),
                                 q.fieldByName(u"HOKENSYA_ADDR1"_s).asString(),
                                 q.fieldByName(u"HOKENSYA_TELNO"_s).asString()};
    q.close();
    return rows;
}
