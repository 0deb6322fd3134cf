#pragma once
// Recipients, certifications and offices for the recipient list reports (a run's page models come
// from ReportPages.h).

#include "LRPageModel.h"
#include "ReportPages.h"
#include "TestDatabase.h"

#include <QStringList>

namespace RecipientListFixture {

struct Recipient
{
    int id;
    QString name1, name2, kana;
    int sex = 1;
    int birthday = 19300401;
    QString listUp = QStringLiteral("1");
    QString addr2;
};

inline void addRecipient(TestDatabase &db, const Recipient &r)
{
    db.exec(QStringLiteral("INSERT INTO M_RIYOUSYA (RIYOUSYA_ID, RIYOUSYA_NAME1, RIYOUSYA_NAME2, RIYOUSYA_KANA1, "
                           "RIYOUSYA_SEX, RIYOUSYA_BIRTHDAY, RIYOUSYA_POSTNO, RIYOUSTA_ADDR1, RIYOUSTA_ADDR2, "
                           "RIYOUSYA_TELNO, LIST_UP) VALUES (%1, '%2', '%3', '%4', %5, %6, '100-0001', "
                           "'東京都千代田区千代田1-1', '%7', '03-1111-2222', %8)")
                .arg(r.id)
                .arg(r.name1, r.name2, r.kana)
                .arg(r.sex)
                .arg(r.birthday)
                .arg(r.addr2, r.listUp));
}

// A certification planned by office 1 (or entrusted to office 3) with care manager No.
inline void addPeriod(TestDatabase &db, int id, int start, int end, int kaigodo = 13, qint64 tantouNo = 1234567,
                      bool itaku = false)
{
    db.exec(QStringLiteral("INSERT INTO M_RIYOUSYA_KAIGODO (RIYOUSYA_ID, HIHOKENSYA_NO, KAIGODO, SUPPLY_START_DATE, "
                           "SUPPLY_END_DATE, KEIKAKU_JIGYOUSYO_ID, KEIKAKU_TANTOUSYA_NO, ITAKU_SIEN, "
                           "ITAKU_JIGYOUSYO_ID, ITAKU_TANTOUSYA_NO) VALUES (%1, '%2', %3, %4, %5, 1, %6, %7, 3, "
                           "87654321)")
                .arg(id)
                .arg(QStringLiteral("00000%1").arg(id, 5, 10, QLatin1Char('0')))
                .arg(kaigodo)
                .arg(start)
                .arg(end)
                .arg(tantouNo)
                .arg(itaku ? 1 : 0));
}

inline void addOffices(TestDatabase &db)
{
    db.exec(QStringLiteral("INSERT INTO M_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, TAJIGYOUSYO) "
                           "VALUES (1, '1370000001', 'さくら居宅', 0)"));
    db.exec(QStringLiteral("INSERT INTO M_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, TAJIGYOUSYO) "
                           "VALUES (3, '1370000003', '委託ケアプラン', 1)"));
    db.exec(QStringLiteral("INSERT INTO M_JIGYOUSYO_SIEN_TANTO (JIGYOUSYO_ID, SIEN_TANTOU_ID, SIEN_TANTOU_NO, "
                           "SIEN_TANTOU_NAME) VALUES (1, 1, '01234567', '佐藤一郎')"));
    db.exec(QStringLiteral("INSERT INTO M_JIGYOUSYO_SIEN_TANTO (JIGYOUSYO_ID, SIEN_TANTOU_ID, SIEN_TANTOU_NO, "
                           "SIEN_TANTOU_NAME) VALUES (1, 2, '12345678', '鈴木花子')"));
    db.exec(QStringLiteral("INSERT INTO M_JIGYOUSYO_SIEN_TANTO (JIGYOUSYO_ID, SIEN_TANTOU_ID, SIEN_TANTOU_NO, "
                           "SIEN_TANTOU_NAME) VALUES (3, 1, '87654321', '田中次郎')"));
}

// A care manager of office 1 whose number was left empty: no certification names them.
inline void addCareManagerWithoutNumber(TestDatabase &db)
{
    db.exec(QStringLiteral("INSERT INTO M_JIGYOUSYO_SIEN_TANTO (JIGYOUSYO_ID, SIEN_TANTOU_ID, SIEN_TANTOU_NO, "
                           "SIEN_TANTOU_NAME) VALUES (1, 3, '', '番号なし二郎')"));
}

} // namespace RecipientListFixture
