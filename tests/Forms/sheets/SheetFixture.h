/*
 * Test helpers that seed a Firebird test database by inserting recipients, care-level periods,
 * monthly sheets with their service lines, establishments and their staff, service links and
 * public-expense rows. Each add function builds an INSERT with numbered placeholders and passes
 * its values to exec, which binds them in order. Nothing is committed until commit is called.
 * failOn installs a trigger that makes later statements on a table fail.
 */
#pragma once
// Master rows and monthly sheets for the sheet screens' tests and the benchmark, written through
// the test database they are given and committed.

#include "FbDatabase.h"
#include "TestDatabase.h"
#include "UnitCodeTable.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace SheetFixture {

// Each element i of args is bound to placeholder P(i+1), so the list must follow the :P numbering
// of sql. For example, args {5, "x"} bind P1 = 5 and P2 = "x".
inline void exec(TestDatabase &t, const QString &sql, const QVariantList &args = {})
{
    TQuery q(t.db());
    q.SQL = QStringList{sql};
    for (int i = 0; i < args.size(); ++i)
        q.bind(QStringLiteral("P%1").arg(i + 1), args[i]);
    q.execSQL();
}

// Commits only while a transaction is open, so calling it again, or with nothing written, does
// nothing.
inline void commit(TestDatabase &t)
{
    if (t.tr().inTransaction())
        t.tr().commit();
}

// An invalid QVariant, used as the default for nullable columns such as KYUFU_NON_COPY.
inline QVariant null() { return QVariant(); }

inline void addRecipient(TestDatabase &t, int id, const QString &name1, const QString &name2, const QString &kana,
                         int listUp = 1, const QVariant &nonCopy = null(), int birthday = 19300101, int sex = 2)
{
    exec(t, QStringLiteral("INSERT INTO M_RIYOUSYA (RIYOUSYA_ID, RIYOUSYA_NAME1, RIYOUSYA_NAME2, RIYOUSYA_KANA1, LIST_UP, "
                           "KYUFU_NON_COPY, RIYOUSYA_BIRTHDAY, RIYOUSYA_SEX) VALUES (:P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8)"),
         {id, name1, name2, kana, listUp, nonCopy, birthday, sex});
}

// Defaults for one M_RIYOUSYA_KAIGODO row. Dates are yyyymmdd integers, and an end of 99999999
// lies after any real date. Tests override single fields with designated initialisers.
struct Period
{
    int start = 20150101;
    int end = 99999999;
    int kaigodo = 12;
    QString hokensyaNo = QStringLiteral("131001");
    QString hihokensyaNo = QStringLiteral("0000000001");
    int kyufuritu = 90;
    int keikakuSakusei = 3;
    int keikakuJigyousyoId = 1;
    int keikakuTantousyaNo = 0;
    int keikakuDate = 20150101;
    int sinseiKubun = 2;
    int itakuSien = 0;
    int itakuJigyousyoId = -1;
    int itakuTantousyaNo = -1;
    int gendoStart = 20150101;
    int gendoEnd = 20151231;
};

// SINSEI_DATE and NINTEI_DATE are written as literal 0 in the SQL, so 17 values fill 19 columns.
// p.start and p.end go to SUPPLY_START_DATE and SUPPLY_END_DATE.
inline void addPeriod(TestDatabase &t, int id, const Period &p)
{
    exec(t, QStringLiteral(
             "INSERT INTO M_RIYOUSYA_KAIGODO (RIYOUSYA_ID, HOKENSYA_NO, HIHOKENSYA_NO, KYUFURITU, KEIKAKU_SAKUSEI, "
             "KEIKAKU_JIGYOUSYO_ID, KEIKAKU_TANTOUSYA_NO, KEIKAKU_DATE, KAIGODO, SUPPLY_START_DATE, SUPPLY_END_DATE, "
             "SINSEI_KUBUN, SINSEI_DATE, NINTEI_DATE, ITAKU_SIEN, ITAKU_JIGYOUSYO_ID, ITAKU_TANTOUSYA_NO, "
             "GENDOGAKU_START_DATE, GENDOGAKU_END_DATE) VALUES (:P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, :P10, "
             ":P11, :P12, 0, 0, :P13, :P14, :P15, :P16, :P17)"),
         {id, p.hokensyaNo, p.hihokensyaNo, p.kyufuritu, p.keikakuSakusei, p.keikakuJigyousyoId, p.keikakuTantousyaNo,
          p.keikakuDate, p.kaigodo, p.start, p.end, p.sinseiKubun, p.itakuSien, p.itakuJigyousyoId,
          p.itakuTantousyaNo, p.gendoStart, p.gendoEnd});
}

// sakusei and nonService are QVariants so a test can bind null() instead of a number.
struct Sheet
{
    QVariant sakusei = 1;
    QVariant nonService = 1;
    QString tekiyou;
    int kaigodo = 12;
    QString hokensyaNo = QStringLiteral("131001");
    QString hihokensyaNo = QStringLiteral("0000000001");
    int keikakuJigyousyoId = 1;
    int keikakuTantousyaNo = 0;
    int itakuJigyousyoId = -1;
    int itakuTantousyaNo = -1;
    int gendoStart = 20150101;
    int gendoEnd = 20151231;
    QString kouhiFutanNo;
    std::optional<int> gendogaku; // unset: the care level's limit from April 2014
};

// KEIKAKU_SAKUSEI is always stored as 3. When gendogaku is unset, the limit is
// GetGendogaku201404(s.kaigodo), which with the defaults means the limit for care level 12.
inline void addSheet(TestDatabase &t, int id, int month, const Sheet &s = {})
{
    exec(t, QStringLiteral("INSERT INTO R_KYUFU_MONTH (KYUFU_MONTH, RIYOUSYA_ID, HOKENSYA_NO, HIHOKENSYA_NO, KAIGODO, "
                           "SAKUSEI, NON_SERVICE_NO, TEKIYOU, KEIKAKU_JIGYOUSYO_ID, KEIKAKU_TANTOUSYA_NO, "
                           "ITAKU_JIGYOUSYO_ID, ITAKU_TANTOUSYA_NO, GENDOGAKU_START_DATE, GENDOGAKU_END_DATE, "
                           "KOUHI_FUTAN_NO, KEIKAKU_SAKUSEI, GENDOGAKU) "
                           "VALUES (:P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, :P10, :P11, :P12, :P13, :P14, :P15, 3, :P16)"),
         {month, id, s.hokensyaNo, s.hihokensyaNo, s.kaigodo, s.sakusei, s.nonService, s.tekiyou,
          s.keikakuJigyousyoId, s.keikakuTantousyaNo, s.itakuJigyousyoId, s.itakuTantousyaNo, s.gendoStart,
          s.gendoEnd, s.kouhiFutanNo, s.gendogaku.value_or(GetGendogaku201404(s.kaigodo))});
}

// Inserts one R_KYUFU_MEISAI row per call and does not check for an existing row of the same key.
inline void addLine(TestDatabase &t, int id, int month, int jigyousyoId, int serviceClass, int tani)
{
    exec(t, QStringLiteral("INSERT INTO R_KYUFU_MEISAI (KYUFU_MONTH, RIYOUSYA_ID, JIGYOUSYO_ID, SERVICE_CLASS, KYUFU_TANI) "
                           "VALUES (:P1, :P2, :P3, :P4, :P5)"),
         {month, id, jigyousyoId, serviceClass, tani});
}

// TIIKI_KUBUN is always 1. Each entry of classes adds one M_JIGYOUSYO_SERVICE row, and an empty
// list adds none.
inline void addOffice(TestDatabase &t, int id, const QString &code, const QString &name, int kubun = 0,
                      int tajigyousyo = 0, const QList<int> &classes = {})
{
    exec(t, QStringLiteral("INSERT INTO M_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, JIGYOUSYO_KUBUN, "
                           "TAJIGYOUSYO, TIIKI_KUBUN) VALUES (:P1, :P2, :P3, :P4, :P5, 1)"),
         {id, code, name, kubun, tajigyousyo});
    for (int c : classes)
        exec(t, QStringLiteral("INSERT INTO M_JIGYOUSYO_SERVICE (JIGYOUSYO_ID, SERVICE_CLASS) VALUES (:P1, :P2)"),
             {id, c});
}

inline void addTantou(TestDatabase &t, int jigyousyoId, int tantouId, const QString &no, const QString &name)
{
    exec(t, QStringLiteral("INSERT INTO M_JIGYOUSYO_SIEN_TANTO (JIGYOUSYO_ID, SIEN_TANTOU_ID, SIEN_TANTOU_NO, "
                           "SIEN_TANTOU_NAME) VALUES (:P1, :P2, :P3, :P4)"),
         {jigyousyoId, tantouId, no, name});
}

inline void addService(TestDatabase &t, int riyousyaId, int item, int jigyousyoId)
{
    exec(t, QStringLiteral("INSERT INTO M_RIYOUSYA_SERVICE (RIYOUSYA_ID, SERVICE_ITEM, JIGYOUSYO_ID) VALUES (:P1, :P2, :P3)"),
         {riyousyaId, item, jigyousyoId});
}

inline void addKouhi(TestDatabase &t, int riyousyaId, const QString &futanNo, const QString &jyukyuNo, int start,
                     int end)
{
    // KOUHI_NO is fixed at 12, and only the payer number, recipient number and period vary.
    exec(t, QStringLiteral("INSERT INTO M_RIYOUSYA_KOUHI (RIYOUSYA_ID, KOUHI_NO, KOUHI_FUTAN_NO, KOUHI_JYUKYU_NO, "
                           "KOUHI_SUPPLY_START_DATE, KOUHI_SUPPLY_END_DATE) VALUES (:P1, 12, :P2, :P3, :P4, :P5)"),
         {riyousyaId, futanNo, jyukyuNo, start, end});
}

// A trigger that makes every statement of `event` ("INSERT", "UPDATE", "DELETE") on `table` fail
// with the database's own error, for the failure paths.
inline void failOn(TestDatabase &t, const QString &table, const QString &event)
{
    // Commits first so rows already written are kept before the DDL. Each DDL statement is then
    // committed before the next, so the trigger is created only after E_TEST_FAULT has been
    // committed.
    commit(t);
    exec(t, QStringLiteral("CREATE EXCEPTION E_TEST_FAULT 'test fault'"));
    commit(t);
    // table and event are pasted into the SQL text rather than bound, so they must be a real table
    // name and one of the trigger events.
    exec(t, QStringLiteral("CREATE TRIGGER T_TEST_FAULT FOR %1 BEFORE %2 AS BEGIN EXCEPTION E_TEST_FAULT; END").arg(table, event));
    commit(t);
}

} // namespace SheetFixture
