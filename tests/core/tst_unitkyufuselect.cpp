// The main menu's month queries, on the database they are given.
#include "ClaimFixture.h"
#include "TestDatabase.h"
#include "UnitKyufuSelect.h"

#include <QTest>

using namespace ClaimFixture;

class TestKyufuSelect : public QObject
{
    Q_OBJECT
private slots:
    void monthQueries();
    void eachDatabaseAnswersForItself();
    void deletedRecipientsSheetsAreNotCounted_data();
    void deletedRecipientsSheetsAreNotCounted();
};

void TestKyufuSelect::monthQueries()
{
    TestDatabase t;
    QCOMPARE(GetMaxKyufuMonth(t.dm()), 0);
    int sakusei = -1, nonService = -1;
    CountKyufuMonthData(t.dm(), 201504, sakusei, nonService);
    QCOMPARE(sakusei, 0);
    QCOMPARE(nonService, 0);

    for (int m : {201503, 201504})
        insert(t, u"KYUFU_MAXMONTH"_s, {{u"KYUFU_MONTH"_s, m}});
    const int a = riyousya(t, u"a"_s, u"a"_s, u"a"_s, 19300101, 1);
    const int b = riyousya(t, u"b"_s, u"b"_s, u"b"_s, 19300101, 1);
    const int c = riyousya(t, u"c"_s, u"c"_s, u"c"_s, 19300101, 1);
    const int d = riyousya(t, u"d"_s, u"d"_s, u"d"_s, 19300101, 1);
    month(t, a, 201504, {{u"SAKUSEI"_s, 1}});
    month(t, b, 201504, {{u"SAKUSEI"_s, 2}, {u"NON_SERVICE_NO"_s, 2}});
    month(t, c, 201504, {{u"SAKUSEI"_s, 3}});
    month(t, d, 201504, {{u"SAKUSEI"_s, 0}});
    month(t, a, 201503, {{u"SAKUSEI"_s, QVariant()}, {u"NON_SERVICE_NO"_s, 0}});
    t.tr().commit();
    QCOMPARE(GetMaxKyufuMonth(t.dm()), 201504);
    CountKyufuMonthData(t.dm(), 201504, sakusei, nonService);
    QCOMPARE(sakusei, 3);
    QCOMPARE(nonService, 1);
    CountKyufuMonthData(t.dm(), 201503, sakusei, nonService);
    QCOMPARE(sakusei, 0);
    QCOMPARE(nonService, 0);
}

// Two open databases: each query reads the one it was handed, whichever was opened last.
void TestKyufuSelect::eachDatabaseAnswersForItself()
{
    TestDatabase first;
    TestDatabase second;
    insert(first, u"KYUFU_MAXMONTH"_s, {{u"KYUFU_MONTH"_s, 201504}});
    month(first, riyousya(first, u"a"_s, u"a"_s, u"a"_s, 19300101, 1), 201504, {{u"SAKUSEI"_s, 1}});
    first.tr().commit();
    insert(second, u"KYUFU_MAXMONTH"_s, {{u"KYUFU_MONTH"_s, 201410}});
    second.tr().commit();
    QCOMPARE(GetMaxKyufuMonth(first.dm()), 201504);
    QCOMPARE(GetMaxKyufuMonth(second.dm()), 201410);
    int sakusei = -1, nonService = -1;
    CountKyufuMonthData(second.dm(), 201504, sakusei, nonService);
    QCOMPARE(sakusei, 0);
    CountKyufuMonthData(first.dm(), 201504, sakusei, nonService);
    QCOMPARE(sakusei, 1);
}

// A recipient deleted from the recipient list keeps its sheets, but nothing claims them: the
// main menu neither counts them nor opens a month that only they fill.
void TestKyufuSelect::deletedRecipientsSheetsAreNotCounted_data()
{
    QTest::addColumn<QList<int>>("keptMonths");    // months of a kept recipient's sheets (作成区分 1)
    QTest::addColumn<QList<int>>("deletedMonths"); // months of the deleted one's (作成区分 2, 非サービス 2)
    QTest::addColumn<int>("latest");
    QTest::addColumn<int>("sakusei");    // of 201505
    QTest::addColumn<int>("nonService"); // of 201505
    QTest::newRow("beside a kept recipient's sheet") << QList<int>{201504, 201505} << QList<int>{201505} << 201505 << 1 << 0;
    QTest::newRow("the latest month's only sheet") << QList<int>{201504} << QList<int>{201505} << 201504 << 0 << 0;
    QTest::newRow("every sheet") << QList<int>() << QList<int>{201504, 201505} << 0 << 0 << 0;
    // as before: a month whose sheets were all deleted stays the latest, and says it has none
    QTest::newRow("no sheet left in the latest month") << QList<int>{201504} << QList<int>() << 201505 << 0 << 0;
}

void TestKyufuSelect::deletedRecipientsSheetsAreNotCounted()
{
    QFETCH(QList<int>, keptMonths);
    QFETCH(QList<int>, deletedMonths);
    TestDatabase t;
    for (int m : {201504, 201505})
        insert(t, u"KYUFU_MAXMONTH"_s, {{u"KYUFU_MONTH"_s, m}});
    const int kept = riyousya(t, u"a"_s, u"a"_s, u"a"_s, 19300101, 1);
    const int gone = riyousya(t, u"b"_s, u"b"_s, u"b"_s, 19300101, 1);
    for (int m : keptMonths)
        month(t, kept, m, {{u"SAKUSEI"_s, 1}, {u"NON_SERVICE_NO"_s, 0}});
    for (int m : deletedMonths)
        month(t, gone, m, {{u"SAKUSEI"_s, 2}, {u"NON_SERVICE_NO"_s, 2}});
    // as the recipient list's 削除 leaves it: the recipient's rows gone, its sheets kept
    t.exec(u"DELETE FROM M_RIYOUSYA WHERE RIYOUSYA_ID = "_s + QString::number(gone));
    t.tr().commit();
    QTEST(GetMaxKyufuMonth(t.dm()), "latest");
    int sakusei = -1, nonService = -1;
    CountKyufuMonthData(t.dm(), 201505, sakusei, nonService);
    QTEST(sakusei, "sakusei");
    QTEST(nonService, "nonService");
}

QTEST_GUILESS_MAIN(TestKyufuSelect)
#include "tst_unitkyufuselect.moc"
