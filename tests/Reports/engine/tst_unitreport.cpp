/*
 * Checks the helpers that fill report items and read a CSV file. These cover collecting numbered
 * items by prefix, writing text into a row of one-character boxes, and turning yyyymmdd and yyyymm
 * integers into Japanese era text or digits. They also cover the sex label, finding a recipient's
 * total line, and grouping digits by thousands. Most cases compare a helper's return value or out
 * parameters with a table row. FindGoukeiRow instead reads a file written to a temporary directory
 * and loaded through a TCsvFile built on the fixed clock.
 */
#include "Clock.h"
#include "CsvFile.h"
#include "LRReport.h"
#include "UnitKaigoSeikyuClass.h"
#include "UnitReport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The work copies' dates read in the century of this day.
const FixedClock Today(QDateTime(QDate(2015, 6, 10), QTime(9, 0)));

class TestReportHelpers : public QObject
{
    Q_OBJECT
private slots:
    void collectFindsNumberedItemsWithoutRegardToCase();
    void boxText_data();
    void boxText();
    void birthdayEraText_data();
    void birthdayEraText();
    void eraMonthText_data();
    void eraMonthText();
    void eraDateDigits_data();
    void eraDateDigits();
    void seibetuText();
    void findGoukeiRow_data();
    void findGoukeiRow();
    void thousands_data();
    void thousands();
};

// CollectReportItems looks up the prefix followed by 1 up to the count, ignoring case, and returns
// one entry per number. Where no item has that name the entry is nullptr: boxes 1 to 3 exist, so
// entry 4 is null.
void TestReportHelpers::collectFindsNumberedItemsWithoutRegardToCase()
{
    TLRReport r;
    auto *band = r.addBand(u"b"_s, 30);
    band->addBoxes(u"itmServiceTani"_s, 3, QRectF(0, 0, 10, 10), 10, LR::TextStyle());
    const auto items = CollectReportItems(r, u"ItmServiceTani"_s, 4);
    QCOMPARE(items.size(), 4);
    QCOMPARE(items[0]->name(), u"itmServiceTani1"_s);
    QCOMPARE(items[2]->name(), u"itmServiceTani3"_s);
    QCOMPARE(items[3], nullptr); // a missing name gives an empty entry
}

// Half-width characters come out full-width, one per box, with spaces as the ideographic space.
// Left alignment fills from the first box and drops what overflows. Right alignment fills from the
// last box and keeps the text's end, so 1234567 in 5 boxes shows 3 to 7. Boxes left without a
// character are emptied.
void TestReportHelpers::boxText_data()
{
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("left 123 in 5") << false << 5 << u"123"_s << QStringList{u"１"_s, u"２"_s, u"３"_s, {}, {}};
    QTest::newRow("left empty clears") << false << 3 << QString() << QStringList{{}, {}, {}};
    QTest::newRow("left AB in 2") << false << 2 << u"AB"_s << QStringList{u"Ａ"_s, u"Ｂ"_s};
    QTest::newRow("left spaces blank") << false << 2 << u"  "_s << QStringList{u"　"_s, u"　"_s};
    QTest::newRow("left longer cut") << false << 2 << u"123"_s << QStringList{u"１"_s, u"２"_s};
    QTest::newRow("right 123 in 5") << true << 5 << u"123"_s << QStringList{{}, {}, u"１"_s, u"２"_s, u"３"_s};
    QTest::newRow("right keeps the end") << true << 5 << u"1234567"_s
                                         << QStringList{u"３"_s, u"４"_s, u"５"_s, u"６"_s, u"７"_s};
    QTest::newRow("right empty clears") << true << 2 << QString() << QStringList{{}, {}};
}

void TestReportHelpers::boxText()
{
    QFETCH(bool, right);
    QFETCH(int, boxes);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    TLRReport r;
    auto *band = r.addBand(u"b"_s, 30);
    const auto items = band->addBoxes(u"itmBox"_s, boxes, QRectF(0, 0, 10, 10), 10, LR::TextStyle());
    // Every box starts as x, so the cases show that unused boxes are cleared rather than left
    // alone.
    for (auto *it : items)
        it->Text = u"x"_s;
    if (right)
        SetBoxTextRight(items, text);
    else
        SetBoxTextLeft(items, text);
    QStringList got;
    for (auto *it : items)
        got << it->Text;
    QCOMPARE(got, expected);
}

// Dates are yyyymmdd integers. 1989-01-07 is still Showa 64, while 1989-01-08 gets year 1 with no
// era name. Invalid calendar dates, zero and dates before the first era give an empty string.
void TestReportHelpers::birthdayEraText_data()
{
    QTest::addColumn<int>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("showa") << 19350402 << u"昭和10年4月2日"_s;
    QTest::newRow("taisho") << 19200101 << u"大正9年1月1日"_s;
    QTest::newRow("meiji") << 19000315 << u"明治33年3月15日"_s;
    QTest::newRow("first day of heisei: no name") << 19890108 << u"1年1月8日"_s;
    QTest::newRow("last day of showa") << 19890107 << u"昭和64年1月7日"_s;
    QTest::newRow("invalid calendar date") << 19990231 << QString();
    QTest::newRow("zero") << 0 << QString();
    QTest::newRow("before the first era") << 18000101 << QString();
}

void TestReportHelpers::birthdayEraText()
{
    QFETCH(int, date);
    QTEST(GetBirthdayEraText(date), "expected");
}

void TestReportHelpers::eraMonthText_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("expected");
    // Months are yyyymm: 200701 is Heisei 19 and 201905 is Reiwa 1. A month of 13, or zero, gives
    // an empty string.
    QTest::newRow("2007-01") << 200701 << u"平成19年1月"_s;
    QTest::newRow("2019-05") << 201905 << u"令和1年5月"_s;
    QTest::newRow("month 13") << 200713 << QString();
    QTest::newRow("zero") << 0 << QString();
}

void TestReportHelpers::eraMonthText()
{
    QFETCH(int, month);
    QTEST(GetEraMonthText(month), "expected");
}

// The digits are year, month and day, two characters each, padded with a space. Heisei 7, April 1
// gives " 7 4 1", and 2012-12-31, Heisei 24, gives "241231". Showa is index 2 and Heisei is index
// 3.
void TestReportHelpers::eraDateDigits_data()
{
    QTest::addColumn<int>("date");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("eraIndex");
    QTest::addColumn<QString>("digits");
    QTest::newRow("1st April of heisei 7") << 19950401 << true << 3 << u" 7 4 1"_s;
    QTest::newRow("showa 10") << 19350402 << true << 2 << u"10 4 2"_s;
    QTest::newRow("two-digit parts") << 20121231 << true << 3 << u"241231"_s;
    QTest::newRow("invalid") << 20150230 << false << -1 << u"keep"_s;
    QTest::newRow("open end") << 99999999 << false << -1 << u"keep"_s;
}

void TestReportHelpers::eraDateDigits()
{
    QFETCH(int, date);
    QFETCH(bool, ok);
    // On failure both outputs must keep their starting values, -1 and "keep".
    int eraIndex = -1;
    QString digits = u"keep"_s;
    QCOMPARE(GetEraDateDigits(date, eraIndex, digits), ok);
    QTEST(eraIndex, "eraIndex");
    QTEST(digits, "digits");
    int idx = -1, ymd = -1;
    // CheckEraDate must agree on success, and its ymd keeps the month and day of the input.
    QCOMPARE(CheckEraDate(date, idx, ymd), ok);
    if (ok)
        QCOMPARE(ymd % 10000, (date % 10000));
}

void TestReportHelpers::seibetuText()
{
    QCOMPARE(GetSeibetuText(1), u"男"_s);
    QCOMPARE(GetSeibetuText(2), u"女"_s);
    QCOMPARE(GetSeibetuText(0), QString());
    QCOMPARE(GetSeibetuText(3), QString());
}

// Record 1 is the header and record 3 the trailer. Each line() is a record 2 whose last field is
// the recipient number, with a two-digit line number before it; 99 marks the total. In list a the
// totals sit at indices 3 and 5. The search starts at index start and gives -1 in three cases:
// another recipient's line comes before a total, the file ends first, or start is past the end.
void TestReportHelpers::findGoukeiRow_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("hihokensyaNo");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");
    const QString head = u"1,1,0,5,821,0,0,1234567890,0,0,200701,0"_s;
    auto line = [](int no, int lineNo, const QString &who) {
        return u"2,%1,\"8222\",\"200612\",\"131001\",\"1234567890\",\"1\",\"\",\"\",\"%2\",\"%3\""_s.arg(no).arg(
            lineNo, 2, 10, QChar(u'0')).arg(who);
    };
    QStringList a{head, line(2, 1, u"0000000001"_s), line(3, 2, u"0000000001"_s), line(4, 99, u"0000000001"_s),
                  line(5, 1, u"0000000002"_s), line(6, 99, u"0000000002"_s), u"3,7"_s};
    QTest::newRow("total after the lines") << a << u"0000000001"_s << 1 << 3;
    QTest::newRow("from the total itself") << a << u"0000000001"_s << 3 << 3;
    QTest::newRow("second recipient") << a << u"0000000002"_s << 4 << 5;
    QStringList b{head, line(2, 1, u"0000000001"_s), line(3, 1, u"0000000002"_s), line(4, 99, u"0000000002"_s),
                  u"3,5"_s};
    QTest::newRow("next recipient first") << b << u"0000000001"_s << 1 << -1;
    QStringList cut{head, line(2, 1, u"0000000001"_s), line(3, 2, u"0000000001"_s)};
    QTest::newRow("file cut short") << cut << u"0000000001"_s << 1 << -1;
    QTest::newRow("start past the end") << cut << u"0000000001"_s << 9 << -1;
}

void TestReportHelpers::findGoukeiRow()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, hihokensyaNo);
    QFETCH(int, start);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"tmpKyufu.csv"_s);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Lines are joined with CRLF, end with one more, and are written as Latin-1, since the data is
    // ASCII.
    f.write(lines.join(u"\r\n"_s).toLatin1() + "\r\n");
    f.close();
    TCsvFile csv(Today);
    csv.LoadFromFile(path);
    QTEST(FindGoukeiRow(csv, hihokensyaNo, start), "expected");
}

// FormatThousands groups with commas and keeps a minus sign. FormatThousandsBlank does the same
// but returns an empty string for zero.
void TestReportHelpers::thousands_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("grouped");
    QTest::addColumn<QString>("blankZero");
    QTest::newRow("zero") << qint64(0) << u"0"_s << QString();
    QTest::newRow("three digits") << qint64(999) << u"999"_s << u"999"_s;
    QTest::newRow("four digits") << qint64(1000) << u"1,000"_s << u"1,000"_s;
    QTest::newRow("seven digits") << qint64(1234567) << u"1,234,567"_s << u"1,234,567"_s;
    QTest::newRow("negative") << qint64(-12345) << u"-12,345"_s << u"-12,345"_s;
}

void TestReportHelpers::thousands()
{
    QFETCH(qint64, value);
    QTEST(FormatThousands(value), "grouped");
    QTEST(FormatThousandsBlank(value), "blankZero");
}

QTEST_MAIN(TestReportHelpers)
#include "tst_unitreport.moc"
