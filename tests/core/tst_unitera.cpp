/*
 * Tests the era-calendar helpers in UnitEra.h using Qt Test data-driven slots: each *_data slot
 * builds a table, and the slot of the same name reads one row at a time with QFETCH or QTEST.
 * Dates travel as yyyymmdd integers (months as yyyymm) and as era text such as 平成21年04月01日. The
 * tests cover lookup in EraTable, conversion between the integer and text forms, parsing of
 * free-form date text, and age calculation. The age tests pass a FixedClock, so "today" is set by
 * the test and not by the machine. The round-trip slot requires that every month written as text
 * reads back to the same yyyymm.
 */
#include "Clock.h"
#include "UnitEra.h"

#include <QTest>

using namespace Qt::StringLiterals;

// QTest runs the private slots in declaration order, and each slot ending in _data supplies the
// rows for the slot with the same name minus the suffix.
class TestEra : public QObject
{
    Q_OBJECT

private slots:
    void eraTable();
    void getEraDate_data();
    void getEraDate();
    void dateToEraParts_data();
    void dateToEraParts();
    void calcAgeYmd_data();
    void calcAgeYmd();
    void calcAgeToday();
    void calcAge();
    void readDateText_data();
    void readDateText();
    void normalizeEraDateText_data();
    void normalizeEraDateText();
    void eraDateTextToYmd_data();
    void eraDateTextToYmd();
    void ymdToEraDateText_data();
    void ymdToEraDateText();
    void eraMonthText_data();
    void eraMonthText();
    void eraMonthTextRoundTrip();
    void ymdConversions();
};

// Row 4 is the last filled row of the table; its start date is stored as a yyyymmdd integer.
void TestEra::eraTable()
{
    QCOMPARE(EraTable[4].Name, u"令和");
    QCOMPARE(EraTable[4].Letter, u"R");
    QCOMPARE(EraTable[4].StartDate, 20190501);
    QVERIFY(EraTable[5].Letter.isEmpty()); // one spare row left for the next era
}

// The day before and the first day of every era.
void TestEra::getEraDate_data()
{
    QTest::addColumn<int>("date");
    QTest::addColumn<int>("eraIndex");
    // eraYmd packs era year, month and day as year*10000+month*100+day, so 平成27 April 1 is
    // 27*10000+4*100+1 = 270401.
    QTest::addColumn<int>("eraYmd");
    // A date before the first era, and 0, both give index 0 with ymd 0, not a negative index.
    QTest::newRow("before 明治") << 18680907 << 0 << 0;
    QTest::newRow("0") << 0 << 0 << 0;
    QTest::newRow("明治 first day") << 18680908 << 0 << 10908;
    // The era year counts on from the start year without resetting at the era's anniversary:
    // 1912-1868+1 = 45 on 明治's last day.
    QTest::newRow("明治 last day") << 19120729 << 0 << 450729;
    QTest::newRow("大正 first day") << 19120730 << 1 << 10730;
    QTest::newRow("大正 last day") << 19261224 << 1 << 151224;
    QTest::newRow("昭和 first day") << 19261225 << 2 << 11225;
    QTest::newRow("昭和 last day") << 19890107 << 2 << 640107;
    QTest::newRow("平成 first day") << 19890108 << 3 << 10108;
    QTest::newRow("平成27") << 20150401 << 3 << 270401;
    QTest::newRow("平成 last day") << 20190430 << 3 << 310430;
    QTest::newRow("令和 first day") << 20190501 << 4 << 10501;
    // The era year goes up on 1 January, not on the day the era began: 2020-2019+1 = 2.
    QTest::newRow("令和 second year") << 20200101 << 4 << 20101;
    QTest::newRow("令和8") << 20261214 << 4 << 81214;
}

void TestEra::getEraDate()
{
    QFETCH(int, date);
    QFETCH(int, eraIndex);
    QFETCH(int, eraYmd);
    // Both outputs start at -1, so a call that left either one unset would fail instead of
    // matching a zero row.
    int index = -1, ymd = -1;
    GetEraDate(date, index, ymd);
    QCOMPARE(index, eraIndex);
    QCOMPARE(ymd, eraYmd);
}

void TestEra::dateToEraParts_data()
{
    QTest::addColumn<int>("date");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // Year, month and day come back as zero-padded two-digit strings, and dateText joins name,
    // year, month and day with 年, 月 and 日.
    QTest::newRow("平成21") << 20090401 << u"H"_s << u"21"_s << u"04"_s << u"01"_s << u"平成"_s << u"平成21年04月01日"_s;
    QTest::newRow("平成1") << 19890108 << u"H"_s << u"01"_s << u"01"_s << u"08"_s << u"平成"_s << u"平成01年01月08日"_s;
    QTest::newRow("昭和64") << 19890107 << u"S"_s << u"64"_s << u"01"_s << u"07"_s << u"昭和"_s << u"昭和64年01月07日"_s;
    QTest::newRow("平成31 last day") << 20190430 << u"H"_s << u"31"_s << u"04"_s << u"30"_s << u"平成"_s << u"平成31年04月30日"_s;
    QTest::newRow("令和 first day") << 20190501 << u"R"_s << u"01"_s << u"05"_s << u"01"_s << u"令和"_s << u"令和01年05月01日"_s;
    QTest::newRow("令和8") << 20261214 << u"R"_s << u"08"_s << u"12"_s << u"14"_s << u"令和"_s << u"令和08年12月14日"_s;
    QTest::newRow("大正1") << 19120730 << u"T"_s << u"01"_s << u"07"_s << u"30"_s << u"大正"_s << u"大正01年07月30日"_s;
    // A date before every era still takes the first era's letter and name, with 00 fields, which
    // matches GetEraDate's index 0 and ymd 0.
    QTest::newRow("before the first era") << 18000101 << u"M"_s << u"00"_s << u"00"_s << u"00"_s << u"明治"_s << u"明治00年00月00日"_s;
}

void TestEra::dateToEraParts()
{
    QFETCH(int, date);
    // QTEST compares each field with the column of the same name in the current row.
    const TEraDateParts parts = DateToEraParts(date);
    QTEST(parts.Letter, "letter");
    QTEST(parts.Year, "year");
    QTEST(parts.Month, "month");
    QTEST(parts.Day, "day");
    QTEST(parts.Name, "name");
    QTEST(parts.dateText(), "text");
}

void TestEra::calcAgeYmd_data()
{
    QTest::addColumn<int>("birth");
    // on is a yyyymmdd day; calcAgeToday shows that 0 here means the clock's date.
    QTest::addColumn<int>("on");
    QTest::addColumn<int>("age");
    // The age goes up on the birthday itself: 2015-1940 = 75 on 20150415, and one less on any
    // earlier day.
    QTest::newRow("on the birthday") << 19400415 << 20150415 << 75;
    QTest::newRow("day before the birthday") << 19400415 << 20150414 << 74;
    QTest::newRow("month before the birthday") << 19400415 << 20150315 << 74;
    QTest::newRow("day after") << 19400415 << 20150416 << 75;
    // For a birth on 29 February, a non-leap year is complete only on 1 March, not on 28 February.
    QTest::newRow("29 Feb, 28 Feb") << 19400229 << 20150228 << 74;
    QTest::newRow("29 Feb, 1 Mar") << 19400229 << 20150301 << 75;
    // An unknown birth of 0, or a birth after the given day, gives 0 and never a negative age.
    QTest::newRow("birth 0") << 0 << 20150401 << 0;
    QTest::newRow("born later") << 20160101 << 20150401 << 0;
    QTest::newRow("under one year") << 20150101 << 20151231 << 0;
}

void TestEra::calcAgeYmd()
{
    QFETCH(int, birth);
    QFETCH(int, on);
    const FixedClock clock(QDateTime(QDate(2030, 1, 1), QTime(9, 0))); // no row asks for today
    QTEST(CalcAgeYmd(birth, on, clock), "age");
}

void TestEra::calcAgeToday()
{
    // With on = 0 the day comes from the clock; moving it with set() shows the age rising at 00:00
    // on the birthday, 74 on 2015-04-14 and 75 from 2015-04-15.
    FixedClock clock(QDateTime(QDate(2015, 4, 14), QTime(9, 0)));
    QCOMPARE(CalcAgeYmd(19400415, 0, clock), 74);
    clock.set(QDateTime(QDate(2015, 4, 15), QTime(0, 0)));
    QCOMPARE(CalcAgeYmd(19400415, 0, clock), 75);
    QCOMPARE(CalcAgeYmd(19400415, 20000415, clock), 60); // a given day wins over the clock

    QCOMPARE(CalcAgeYmd(19400415, 0, clock), 75);
    // Only the clock's date counts, not its time: 23:59 on the day before the birthday still gives
    // 74.
    clock.set(QDateTime(QDate(2015, 4, 14), QTime(23, 59)));
    QCOMPARE(CalcAgeYmd(19400415, 0, clock), 74);
    QCOMPARE(CalcAgeYmd(19400415, 20000414, clock), 59);
    // Birth 0 gives 0 even when the clock supplies a date.
    QCOMPARE(CalcAgeYmd(0, 0, clock), 0);
}

void TestEra::calcAge()
{
    QCOMPARE(CalcAge(QDate(1940, 4, 15), QDate(2015, 4, 14)), 74);
    QCOMPARE(CalcAge(QDate(1940, 4, 15), QDate(2015, 4, 15)), 75);
    // An invalid QDate birth gives 0, as birth 0 does for the integer form.
    QCOMPARE(CalcAge(QDate(), QDate(2015, 4, 15)), 0);
}

void TestEra::readDateText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ymd"); // 0 = not a date
    // The slash form accepts one- or two-digit month and day, blanks around or between parts, and
    // full-width digits and slash.
    QTest::newRow("y/m/d") << u"2009/4/1"_s << 20090401;
    QTest::newRow("y/mm/dd") << u"2009/04/01"_s << 20090401;
    QTest::newRow("blanks around") << u"  2009/4/1 "_s << 20090401;
    QTest::newRow("blanks between") << u"2009 / 4 / 1"_s << 20090401;
    QTest::newRow("full-width digits") << u"２００９／０４／０１"_s << 20090401;
    // Dots are refused by this reader, though NormalizeEraDateText accepts them below.
    QTest::newRow("dots are not separators here") << u"2009.4.1"_s << 0;
    QTest::newRow("gregorian kanji") << u"2009年4月1日"_s << 20090401;
    QTest::newRow("gregorian kanji without 日") << u"2009年4月1"_s << 20090401;
    QTest::newRow("era text") << u"平成21年04月01日"_s << 20090401;
    QTest::newRow("era text unpadded") << u"平成21年4月1日"_s << 20090401;
    QTest::newRow("era text padded with blanks") << u"平成19年 1月 5日"_s << 20070105;
    // 元年 reads as era year 1, but only after an era name.
    QTest::newRow("令和 元年") << u"令和元年5月1日"_s << 20190501;
    QTest::newRow("令和01") << u"令和01年05月01日"_s << 20190501;
    QTest::newRow("昭和64") << u"昭和64年1月7日"_s << 19890107;
    // Era text is read by counting from the era's start year and not checking the era's end, so
    // 平成31年5月1日 lands on 令和's first day; a day before the era's start is refused.
    QTest::newRow("平成 going on after 令和 began") << u"平成31年5月1日"_s << 20190501;
    QTest::newRow("平成 before its start") << u"平成1年1月7日"_s << 0;
    QTest::newRow("令和 before its start") << u"令和1年4月30日"_s << 0;
    // A single era letter, upper or lower case, can stand in for the era name, with either slashes
    // or kanji after it.
    QTest::newRow("letter form") << u"H27/5/1"_s << 20150501;
    QTest::newRow("lower-case letter") << u"r2/1/31"_s << 20200131;
    QTest::newRow("letter with kanji") << u"S50年3月3日"_s << 19750303;
    // A month-only form reads as the first day of that month.
    QTest::newRow("month only slash") << u"2015/5"_s << 20150501;
    QTest::newRow("month only kanji") << u"2015年5月"_s << 20150501;
    QTest::newRow("era month text") << u"平成27年05月"_s << 20150501;
    QTest::newRow("letter month") << u"H27/5"_s << 20150501;
    // An impossible calendar day is refused rather than rolled into the next month; 2015 is not a
    // leap year but 2016 is.
    QTest::newRow("31 Feb") << u"2015/2/31"_s << 0;
    QTest::newRow("29 Feb 2015") << u"平成27年2月29日"_s << 0;
    QTest::newRow("29 Feb 2016") << u"2016/2/29"_s << 20160229;
    QTest::newRow("month 13") << u"2015/13/1"_s << 0;
    QTest::newRow("day 0") << u"2015/1/0"_s << 0;
    // The era year must be one or two digits and not 0.
    QTest::newRow("era year 0") << u"平成0年1月1日"_s << 0;
    QTest::newRow("era year 3 digits") << u"平成100年1月1日"_s << 0;
    // A Gregorian year must have exactly four digits, and a bare run of digits is not read as a
    // date.
    QTest::newRow("two-digit gregorian year") << u"15/5/1"_s << 0;
    QTest::newRow("five-digit year") << u"20150/5/1"_s << 0;
    QTest::newRow("year only") << u"2015"_s << 0;
    QTest::newRow("compact digits") << u"20150501"_s << 0;
    // One text must keep one style throughout; mixing slashes with 月 or 日, leaving a separator
    // dangling, or adding trailing text makes it unreadable.
    QTest::newRow("mixed separators") << u"2015/5月1日"_s << 0;
    QTest::newRow("kanji month without 月") << u"2015年5"_s << 0;
    QTest::newRow("trailing slash") << u"2015/5/1/"_s << 0;
    QTest::newRow("trailing text") << u"2015/5/1x"_s << 0;
    QTest::newRow("digits split by a blank") << u"20 15/5/1"_s << 0;
    QTest::newRow("元 without era") << u"元年5月1日"_s << 0;
    QTest::newRow("unknown letter") << u"X27/5/1"_s << 0;
    QTest::newRow("era only") << u"平成"_s << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("blank") << u"   "_s << 0;
    QTest::newRow("word") << u"abc"_s << 0;
}

void TestEra::readDateText()
{
    QFETCH(QString, text);
    QFETCH(int, ymd);
    // ReadDateText's result tests false when nothing was read, and the ternary maps that to 0 so
    // failures line up with the 0 rows.
    const auto date = ReadDateText(text);
    QCOMPARE(date ? YmdOfDate(*date) : 0, ymd);
}

void TestEra::normalizeEraDateText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("eraText");
    // Any readable date, dotted ones included, is rewritten in two-digit era form, and true is
    // returned.
    QTest::newRow("dotted") << u"2009.4.1"_s << true << u"平成21年04月01日"_s;
    QTest::newRow("slashed") << u"2009/4/1"_s << true << u"平成21年04月01日"_s;
    QTest::newRow("era text again") << u"平成21年04月01日"_s << true << u"平成21年04月01日"_s;
    QTest::newRow("令和 first day") << u"2019/5/1"_s << true << u"令和01年05月01日"_s;
    QTest::newRow("平成 last day") << u"2019.04.30"_s << true << u"平成31年04月30日"_s;
    // Text whose era has already ended is rewritten in the era the day really falls in.
    QTest::newRow("old 平成 text after 令和 began") << u"平成31年5月1日"_s << true << u"令和01年05月01日"_s;
    QTest::newRow("letter dotted") << u"H27.5.1"_s << true << u"平成27年05月01日"_s;
    // On failure false is returned and the output keeps what it held before, as the untouched
    // marker shows.
    QTest::newRow("no date") << u"abc"_s << false << u"untouched"_s;
    QTest::newRow("31 Feb") << u"2015/2/31"_s << false << u"untouched"_s;
    QTest::newRow("before the first era") << u"1800/1/1"_s << false << u"untouched"_s;
    // The era year must fit in two digits: 2117-2019+1 = 99 passes, while 2118 would be 100 and is
    // refused.
    QTest::newRow("last day of 令和99") << u"2117/12/31"_s << true << u"令和99年12月31日"_s;
    QTest::newRow("令和100 has no two-digit year") << u"2118/1/1"_s << false << u"untouched"_s;
    // Empty or blank input, a full-width blank included, returns true without writing anything, so
    // an empty field counts as valid.
    QTest::newRow("empty") << QString() << true << u"untouched"_s;
    QTest::newRow("blank") << u"  　"_s << true << u"untouched"_s;
}

void TestEra::normalizeEraDateText()
{
    QFETCH(QString, text);
    QString eraText = u"untouched"_s;
    QTEST(NormalizeEraDateText(text, eraText), "ok");
    QTEST(eraText, "eraText");
}

void TestEra::eraDateTextToYmd_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ymd");
    QTest::newRow("era text") << u"平成21年04月01日"_s << 20090401;
    QTest::newRow("dotted") << u"2009.4.1"_s << 20090401;
    QTest::newRow("令和") << u"令和08年12月14日"_s << 20261214;
    // Every failure, whether blank, empty or an impossible day, returns the caller's default of -7
    // instead of 0.
    QTest::newRow("blank gives the default") << u"  "_s << -7;
    QTest::newRow("empty gives the default") << QString() << -7;
    QTest::newRow("no date gives the default") << u"平成21年13月01日"_s << -7;
    QTest::newRow("31 Feb gives the default") << u"2015/2/31"_s << -7;
}

void TestEra::eraDateTextToYmd()
{
    QFETCH(QString, text);
    QTEST(EraDateTextToYmd(text, -7), "ymd");
}

void TestEra::ymdToEraDateText_data()
{
    QTest::addColumn<int>("date");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");
    QTest::newRow("平成") << 20090401 << true << u"平成21年04月01日"_s;
    QTest::newRow("令和") << 20190501 << true << u"令和01年05月01日"_s;
    // 0, 99999999, an impossible day and a negative number are refused, and so is any day before
    // the first era or one that needs a three-digit era year.
    QTest::newRow("0") << 0 << false << u"untouched"_s;
    QTest::newRow("open end") << 99999999 << false << u"untouched"_s;
    QTest::newRow("31 Feb") << 20150231 << false << u"untouched"_s;
    QTest::newRow("negative") << -20150101 << false << u"untouched"_s;
    QTest::newRow("before the first era") << 18680907 << false << u"untouched"_s;
    // The first day of the first era is the earliest day accepted.
    QTest::newRow("first era's first day") << 18680908 << true << u"明治01年09月08日"_s;
    QTest::newRow("令和100") << 22000101 << false << u"untouched"_s;
}

void TestEra::ymdToEraDateText()
{
    QFETCH(int, date);
    QString text = u"untouched"_s;
    QTEST(YmdToEraDateText(date, text), "ok");
    QTEST(text, "text");
}

void TestEra::eraMonthText_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("text");
    // Only the month is given, and the text holds just the era year and month.
    QTest::newRow("201505") << 201505 << u"平成27年05月"_s;
    QTest::newRow("200701") << 200701 << u"平成19年01月"_s;
    // 201904 stays in 平成 and 201905 is in 令和, one on each side of 令和's start.
    QTest::newRow("201904 平成") << 201904 << u"平成31年04月"_s;
    QTest::newRow("201905 令和") << 201905 << u"令和01年05月"_s;
    QTest::newRow("198901 昭和") << 198901 << u"昭和64年01月"_s;
    // An invalid month, 0, the largest int, or a month past 令和99 gives an empty string, not a
    // failure value.
    QTest::newRow("month 13") << 200713 << QString();
    QTest::newRow("month 0") << 200700 << QString();
    QTest::newRow("0") << 0 << QString();
    QTest::newRow("huge") << 2147483647 << QString();
    QTest::newRow("令和100") << 211801 << QString();
}

void TestEra::eraMonthText()
{
    QFETCH(int, month);
    QTEST(EraMonthText(month), "text");
}

// The monthly screens show a month as text and read it back: every month must survive.
void TestEra::eraMonthTextRoundTrip()
{
    // The years 1900 to 2100 cross each era change in the table: 1912, 1926, 1989 and 2019.
    for (int year = 1900; year <= 2100; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const int ym = year * 100 + month;
            const QString text = EraMonthText(ym);
            // The failure message names the yyyymm that produced no text.
            QVERIFY2(!text.isEmpty(), qPrintable(QString::number(ym)));
            // A default of -1 keeps a failed read apart from every valid month.
            QCOMPARE(EraMonthTextToYm(text, -1), ym);
        }
    }
    QCOMPARE(EraMonthTextToYm(u"平成27年05月"_s), 201505);
    // A full date reads as its month, and the day is dropped.
    QCOMPARE(EraMonthTextToYm(u"2015/05/20"_s), 201505);
    QCOMPARE(EraMonthTextToYm(u"平成27年13月"_s, -1), -1);
    QCOMPARE(EraMonthTextToYm(QString(), -1), -1);
    // The QDate overload ignores the day of the month.
    QCOMPARE(EraMonthText(QDate(2015, 5, 20)), u"平成27年05月"_s);
}

void TestEra::ymdConversions()
{
    // YmdOfDate gives year*10000+month*100+day, and 0 for an invalid date; DateOfYmd reverses it
    // and gives an invalid QDate for 0, out-of-range values or impossible days.
    QCOMPARE(YmdOfDate(QDate(2015, 4, 1)), 20150401);
    QCOMPARE(YmdOfDate(QDate()), 0);
    QCOMPARE(DateOfYmd(20150401), QDate(2015, 4, 1));
    QVERIFY(!DateOfYmd(0).isValid());
    QVERIFY(!DateOfYmd(99999999).isValid());
    QVERIFY(!DateOfYmd(20150231).isValid());
}

QTEST_GUILESS_MAIN(TestEra)
#include "tst_unitera.moc"
