#pragma once
// Master rows the recipient tests build on: two own support offices with care managers, outside
// offices, insurers and a postal code; and a scripted warning dialog.

#include "FormRiyousyaLogic.h"
#include "TestDatabase.h"

#include <QStringList>

namespace RiyousyaFixture {

// The own office 1 (居宅介護支援, class 43) with care managers 01234567 and 12345678; the own
// office 2 (介護予防支援, class 46); outside offices 3 (class 43, code 1370000003) and 4 (class 46,
// code 2370000004) with care manager 87654321 at office 3; service providers 5 (訪問介護, class 11)
// and 6 (訪問介護, hidden from the lists); insurers 131001 and 131002; postal code 1000001.
inline void addMasters(TestDatabase &db)
{
    auto office = [&](int id, const char *code, const QString &name, int other, std::initializer_list<int> classes,
                      int noListUp = 0) {
        db.exec(QStringLiteral("INSERT INTO M_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, TAJIGYOUSYO, "
                               "NO_LIST_UP) VALUES (%1, '%2', '%3', %4, %5)")
                    .arg(id)
                    .arg(QLatin1StringView(code), name)
                    .arg(other)
                    .arg(noListUp));
        for (int c : classes)
            db.exec(QStringLiteral("INSERT INTO M_JIGYOUSYO_SERVICE (JIGYOUSYO_ID, SERVICE_CLASS) VALUES (%1, %2)")
                        .arg(id)
                        .arg(c));
    };
    office(1, "1370000001", QStringLiteral("さくら居宅"), 0, {43});
    office(2, "1370000002", QStringLiteral("さくら予防"), 0, {46});
    office(3, "1370000003", QStringLiteral("委託ケアプラン"), 1, {43});
    office(4, "2370000004", QStringLiteral("みなみ支援"), 1, {46});
    office(5, "1370000005", QStringLiteral("ひまわり訪問"), 1, {11});
    office(6, "1370000006", QStringLiteral("隠れ訪問"), 1, {11}, 1);
    auto tantou = [&](int officeId, int id, const char *no, const QString &name) {
        db.exec(QStringLiteral("INSERT INTO M_JIGYOUSYO_SIEN_TANTO (JIGYOUSYO_ID, SIEN_TANTOU_ID, SIEN_TANTOU_NO, "
                               "SIEN_TANTOU_NAME) VALUES (%1, %2, '%3', '%4')")
                    .arg(officeId)
                    .arg(id)
                    .arg(QLatin1StringView(no), name));
    };
    tantou(1, 1, "01234567", QStringLiteral("佐藤一郎"));
    tantou(1, 2, "12345678", QStringLiteral("鈴木花子"));
    tantou(3, 1, "87654321", QStringLiteral("田中次郎"));
    db.exec(QStringLiteral("INSERT INTO M_HOKENSYA (HOKENSYA_ID, HOKENSYA_NO, HOKENSYA_NAME) VALUES (1, '131001', '千代田区')"));
    db.exec(QStringLiteral("INSERT INTO M_HOKENSYA (HOKENSYA_ID, HOKENSYA_NO, HOKENSYA_NAME) VALUES (2, '131002', '中央区')"));
    db.exec(QStringLiteral("INSERT INTO M_POST (POST_CD, ADDRESS) VALUES ('1000001', '東京都千代田区千代田')"));
}

class ScriptedWarning : public PendingSectionsWarning
{
public:
    QStringList shown;
    QList<bool> answers;
    bool confirmDiscard(const QString &list) override
    {
        shown << list;
        return answers.isEmpty() ? false : answers.takeFirst();
    }
};

} // namespace RiyousyaFixture
