/*
 * Writes sheets and service lines straight into R_KYUFU_MONTH and R_KYUFU_MEISAI through
 * KanriFixture's exec. Months are YYYYMM integers and dates are YYYYMMDD integers. The Sheet
 * defaults describe January 2007 for recipient 1 under a certification and a limit period from
 * April 2006 to March 2007. setBirth only updates an existing M_RIYOUSYA row, so the recipient
 * must be added first.
 */
#pragma once
// Sheets and service lines of a month written straight into the monthly tables, for the reports
// that read those tables (the check list and the benefit-record list).

#include "KanriFixture.h"
#include "TestDatabase.h"

namespace MonthFixture {

using KanriFixture::exec;

// One row of R_KYUFU_MONTH. The office and care-manager fields hold ids and numbers, not codes.
struct Sheet
{
    int month = 200701;
    int riyousyaId = 1;
    QString hihokensyaNo;
    int keikakuSakusei = 1;
    int keikakuJigyousyoId = 1;
    int keikakuTantousyaNo = 0;
    int itakuSien = 0;
    int itakuJigyousyoId = 0;
    int itakuTantousyaNo = 0;
    int kaigodo = 12;
    int ninteiStart = 20060401;
    int ninteiEnd = 20070331;
    int gendogaku = 10400;
    int gendoStart = 20060401;
    int gendoEnd = 20070331;
};

// SAKUSEI is written as 1 for every sheet; the struct has no field for it.
inline void addSheet(TestDatabase &t, const Sheet &s)
{
    exec(t, QStringLiteral("INSERT INTO R_KYUFU_MONTH (KYUFU_MONTH, RIYOUSYA_ID, HIHOKENSYA_NO, KEIKAKU_SAKUSEI, "
                           "KEIKAKU_JIGYOUSYO_ID, KEIKAKU_TANTOUSYA_NO, ITAKU_SIEN, ITAKU_JIGYOUSYO_ID, ITAKU_TANTOUSYA_NO, "
                           "KAIGODO, NINTEI_START_DATE, NINTEI_END_DATE, GENDOGAKU, GENDOGAKU_START_DATE, GENDOGAKU_END_DATE, "
                           "SAKUSEI) VALUES (:P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, :P10, :P11, :P12, :P13, :P14, :P15, 1)"),
         {s.month, s.riyousyaId, s.hihokensyaNo, s.keikakuSakusei, s.keikakuJigyousyoId, s.keikakuTantousyaNo, s.itakuSien,
          s.itakuJigyousyoId, s.itakuTantousyaNo, s.kaigodo, s.ninteiStart, s.ninteiEnd, s.gendogaku, s.gendoStart,
          s.gendoEnd});
}

// One service line for the month and recipient, keyed by office id and service class.
inline void addLine(TestDatabase &t, int month, int riyousyaId, int jigyousyoId, int serviceClass, int units)
{
    exec(t, QStringLiteral("INSERT INTO R_KYUFU_MEISAI (KYUFU_MONTH, RIYOUSYA_ID, JIGYOUSYO_ID, SERVICE_CLASS, KYUFU_TANI) "
                           "VALUES (:P1, :P2, :P3, :P4, :P5)"),
         {month, riyousyaId, jigyousyoId, serviceClass, units});
}

// Sets the birthday and sex of an existing recipient; if no row has that id, nothing changes.
inline void setBirth(TestDatabase &t, int riyousyaId, int birthday, int sex)
{
    exec(t, QStringLiteral("UPDATE M_RIYOUSYA SET RIYOUSYA_BIRTHDAY = :P1, RIYOUSYA_SEX = :P2 WHERE RIYOUSYA_ID = :P3"),
         {birthday, sex, riyousyaId});
}

} // namespace MonthFixture
