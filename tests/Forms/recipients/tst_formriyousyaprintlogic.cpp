// The print selection's month: today's month at the start, 次月 / 前月, and reading typed texts.
#include "Clock.h"
#include "FormRiyousyaPrintLogic.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Tests RiyousyaPrintLogic with a fixed clock and no database.
class TestFormRiyousyaPrintLogic : public QObject
{
    Q_OBJECT

private slots:
    void startsWithTodaysMonth();
    void months_data();
    void months();
    void monthControlsFollowTheChoice();
};

void TestFormRiyousyaPrintLogic::startsWithTodaysMonth()
{
    // 15 January 2007 lies in 平成19, so the month starts as 平成19年01月 and reads back as 200701.
    FixedClock clock(QDateTime(QDate(2007, 1, 15), QTime(9, 0)));
    RiyousyaPrintLogic p(clock);
    p.FormCreate();
    QCOMPARE(p.Month, u"平成19年01月"_s);
    QCOMPARE(p.yearMonth().value_or(0), 200701);
    // The list print is chosen at the start.
    QCOMPARE(p.Selected, RiyousyaPrintLogic::List);
}

void TestFormRiyousyaPrintLogic::months_data()
{
    // typed is set before each step. next and before are the texts after 次月 and 前月. left is the
    // text after leaving the field, empty where leaving refuses it. yearMonth is the value read, 0
    // for none.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("left");
    QTest::addColumn<int>("yearMonth");
    // Month 12 moves on into January of the next year.
    QTest::newRow("year end") << u"平成19年12月"_s << u"平成20年01月"_s << u"平成19年11月"_s << u"平成19年12月"_s << 200712;
    // A typed Gregorian day is dropped and the text is read as its month.
    QTest::newRow("Gregorian") << u"2015/3/31"_s << u"平成27年04月"_s << u"平成27年02月"_s << u"平成27年03月"_s << 201503;
    QTest::newRow("into Reiwa") << u"平成31年04月"_s << u"令和01年05月"_s << u"平成31年03月"_s << u"平成31年04月"_s << 201904;
    // Text that is no month is left as typed by both buttons.
    QTest::newRow("no date") << u"abc"_s << u"abc"_s << u"abc"_s << QString() << 0;
}

void TestFormRiyousyaPrintLogic::months()
{
    QFETCH(QString, typed);
    QFETCH(QString, left);
    FixedClock clock(QDateTime(QDate(2015, 3, 31), QTime(9, 0)));
    RiyousyaPrintLogic p(clock);
    // Each step starts again from the typed text, so the three steps do not build on one another.
    p.Month = typed;
    p.nextMonth();
    QTEST(p.Month, "next");
    p.Month = typed;
    p.beforeMonth();
    QTEST(p.Month, "before");
    p.Month = typed;
    // Leaving returns false on a refusal and keeps the text as typed.
    QCOMPARE(p.monthExit(), !left.isEmpty());
    QCOMPARE(p.Month, left.isEmpty() ? typed : left);
    QTEST(p.yearMonth().value_or(0), "yearMonth");
}

void TestFormRiyousyaPrintLogic::monthControlsFollowTheChoice()
{
    FixedClock clock(QDateTime(QDate(2015, 3, 31), QTime(9, 0)));
    RiyousyaPrintLogic p(clock);
    // As constructed, and for Tantousya, the month controls are off. KaigoHoken turns them on.
    QVERIFY(!p.monthControlsEnabled());
    p.Selected = RiyousyaPrintLogic::Tantousya;
    QVERIFY(!p.monthControlsEnabled());
    p.Selected = RiyousyaPrintLogic::KaigoHoken;
    QVERIFY(p.monthControlsEnabled());
}

QTEST_GUILESS_MAIN(TestFormRiyousyaPrintLogic)
#include "tst_formriyousyaprintlogic.moc"
