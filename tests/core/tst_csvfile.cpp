/*
 * Checks TCsvFile, which loads CP932 delimited files into typed columns. The tests cover column
 * type inference, cell text, float decimals, the century of short years, load and range errors,
 * multibyte bytes next to a separator, Ctrl-Z endings, reloading, rows, a fixed-width schema, the
 * empty file name and the value and refresh callbacks. Each test writes bytes with write() into
 * one temporary directory and loads the path. A FixedClock fixes the day that two-digit years read
 * against. Malformed content must make LoadFromFile throw TCsvError, and bad cell positions or
 * type requests must throw it with the message text checked exactly.
 */
#include "Clock.h"
#include "Cp932.h"
#include "CsvFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The work copies' dates read in the century of this day.
const FixedClock Today(QDateTime(QDate(2015, 6, 10), QTime(9, 0)));

// Needed so TDatType can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(TDatType)

class TestCsvFile : public QObject
{
    Q_OBJECT
private slots:
    void inference_data();
    void inference();
    void floatDecimals();
    void shortYearTakesTheClocksCentury_data();
    void shortYearTakesTheClocksCentury();
    void loadFailures_data();
    void loadFailures();
    void rangeAndTypeErrors();
    void leadByteIsNotSplit();
    void ctrlZ();
    void sameNameIsReadAgain();
    void getRow();
    void fixedWidthSchema();
    void emptyNameEmptiesTheLines();
    void justNumAndEvents();

private:
    // Truncates, so writing to the same name replaces the file. qFatal stops the whole run when a
    // file cannot be written.
    QString write(const QByteArray &bytes, const QString &name = u"t.csv"_s)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write test file");
        f.write(bytes);
        return path;
    }
    // Lives as long as the test object, so the default name t.csv is rewritten by each test that
    // uses it.
    QTemporaryDir m_dir;
};

void TestCsvFile::inference_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("col");
    QTest::addColumn<TDatType>("type");
    QTest::addColumn<QStringList>("texts");

    // Column 0 holds 1, 2 and 3, so it is a Number column; the rows differ in length and in their
    // later cells.
    QTest::newRow("record classes 1 2 3") << "1,1,0\r\n2,2,\"x\"\r\n3,3\r\n"_ba << 0 << dtNumber
                                          << QStringList{u"1"_s, u"2"_s, u"3"_s};
    // Quoted digits stay text with their zeros, while unquoted 0012 is also text. 0 and 00 are
    // numbers read as "0", +12 is read as "12", and 0.5 is text because it starts with 0 and is
    // not zero.
    QTest::newRow("quoted digits keep leading zeros")
        << "\"0001234567\",1\r\n"_ba << 0 << dtChar << QStringList{u"0001234567"_s};
    QTest::newRow("unquoted 0012 is text") << "0012\r\n"_ba << 0 << dtChar << QStringList{u"0012"_s};
    QTest::newRow("0 and 00 are numbers") << "0\r\n00\r\n"_ba << 0 << dtNumber << QStringList{u"0"_s, u"0"_s};
    QTest::newRow("+12 is a number") << "+12\r\n"_ba << 0 << dtNumber << QStringList{u"12"_s};
    QTest::newRow("0.5 starts with 0 and is no zero: text") << "0.5\r\n"_ba << 0 << dtChar << QStringList{u"0.5"_s};
    // One quoted cell makes the whole column text, and its numbers keep their written text.
    QTest::newRow("numbers and quoted texts give text")
        << "12\r\n\"ab\"\r\n7\r\n"_ba << 0 << dtChar << QStringList{u"12"_s, u"ab"_s, u"7"_s};
    // An empty or missing cell in a number column reads "0".
    QTest::newRow("empty and missing number cells read 0")
        << "5,1\r\n,2\r\n"_ba << 0 << dtNumber << QStringList{u"5"_s, u"0"_s};
    QTest::newRow("missing number cell in a short row")
        << "1,5\r\n2\r\n"_ba << 1 << dtNumber << QStringList{u"5"_s, u"0"_s};
    // In a bool column, "f" reads "F" and an empty cell reads "F".
    QTest::newRow("booleans; empty reads F") << "T,1\r\nf,2\r\n,3\r\n"_ba << 0 << dtBool
                                               << QStringList{u"T"_s, u"F"_s, u"F"_s};
    QTest::newRow("missing text cell is empty") << "\"a\",\"b\"\r\n\"c\"\r\n"_ba << 1 << dtChar
                                                 << QStringList{u"b"_s, QString()};
    // 40000 is above 32767, so the column becomes LongInt.
    QTest::newRow("beyond 32767 is LongInt") << "40000\r\n-5\r\n"_ba << 0 << dtLongInt
                                             << QStringList{u"40000"_s, u"-5"_s};
    // An integer first fixes the column as Number, and 1.5 then reads back as "1".
    QTest::newRow("1.5 after integers stays Number") << "1\r\n1.5\r\n"_ba << 0 << dtNumber
                                                    << QStringList{u"1"_s, u"1"_s};
    // A fraction first makes the column Float with one decimal, so 2 reads back as "2.0".
    QTest::newRow("1.5 first makes Float") << "1.5\r\n2\r\n"_ba << 0 << dtFloat << QStringList{u"1.5"_s, u"2.0"_s};
    QTest::newRow("doubled quote inside quotes") << "\"a\"\"b\",1\r\n"_ba << 0 << dtChar << QStringList{u"ab"_s};
    QTest::newRow("comma inside quotes") << "\"a,b\",1\r\n"_ba << 0 << dtChar << QStringList{u"a,b"_s};
    QTest::newRow("date") << "2015.04.01\r\n"_ba << 0 << dtDate << QStringList{u"2015.04.01"_s};
    QTest::newRow("time") << "13:05:09\r\n"_ba << 0 << dtTime << QStringList{u"13:05:09"_s};
    // A midnight time is dropped from the timestamp's text.
    QTest::newRow("timestamp, midnight drops the time")
        << "2015.04.01 13:05:09\r\n2015.04.02 0:0:0\r\n"_ba << 0 << dtTimeStamp
        << QStringList{u"2015.04.01 13:05:09"_s, u"2015.04.02"_s};
    QTest::newRow("Japanese text") << "\"山田\",1\r\n"_ba << 0 << dtChar << QStringList{u"山田"_s};
}

void TestCsvFile::inference()
{
    QFETCH(QByteArray, file);
    QFETCH(int, col);
    QFETCH(TDatType, type);
    QFETCH(QStringList, texts);
    TCsvFile csv(Today);
    // The UTF-8 test text is encoded to CP932 before writing, because the loader reads CP932
    // bytes.
    csv.LoadFromFile(write(Cp932::encode(QString::fromUtf8(file))));
    QCOMPARE(csv.GetColumnInfo(col).DatType, type);
    QCOMPARE(csv.GetRowCount(), texts.size());
    for (int r = 0; r < texts.size(); ++r)
        QCOMPARE(csv.GetCellText(col, r), texts[r]);
}

void TestCsvFile::floatDecimals()
{
    TCsvFile csv(Today);
    csv.LoadFromFile(write("1.25\r\n2.5\r\n"_ba));
    QCOMPARE(csv.GetColumnInfo(0).DatType, dtFloat);
    // The widest fraction, 1.25, gives 2 decimals, so 2.5 reads back as "2.50" while its value
    // stays 2.5.
    QCOMPARE(csv.GetColumnInfo(0).Decimals, 2);
    QCOMPARE(csv.GetCellText(0, 0), u"1.25"_s);
    QCOMPARE(csv.GetCellText(0, 1), u"2.50"_s);
    QCOMPARE(csv.GetCellAsFloat(0, 1), 2.5);
    QCOMPARE(csv.GetColumnName(0), u"Float1"_s);
}

void TestCsvFile::shortYearTakesTheClocksCentury_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QDate>("date");
    // The century comes from the clock's date: with a 2105 clock, year 15 reads as 2115. With a
    // 2099 clock, the one-digit year 9 reads as 2009. Four-digit years are kept as written.
    QTest::newRow("two digits, 2015") << QDate(2015, 6, 10) << "15.04.01\r\n"_ba << QDate(2015, 4, 1);
    QTest::newRow("two digits, 2105") << QDate(2105, 1, 1) << "15.04.01\r\n"_ba << QDate(2115, 4, 1);
    QTest::newRow("one digit, 2099") << QDate(2099, 12, 31) << "9.04.01 10:00:00\r\n"_ba << QDate(2009, 4, 1);
    QTest::newRow("four digits stay") << QDate(2105, 1, 1) << "1999.04.01\r\n"_ba << QDate(1999, 4, 1);
}

void TestCsvFile::shortYearTakesTheClocksCentury()
{
    QFETCH(QDate, today);
    QFETCH(QByteArray, file);
    QFETCH(QDate, date);
    FixedClock clock(QDateTime(today, QTime(9, 0)));
    TCsvFile csv(clock);
    csv.LoadFromFile(write(file));
    QCOMPARE(csv.GetCellAsDateTime(0, 0).date(), date);
    QCOMPARE(csv.GetCellText(0, 0).left(10), date.toString(u"yyyy.MM.dd"_s));
}

void TestCsvFile::loadFailures_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("integer above 2147483647") << "1\r\n2147483648\r\n"_ba;
    // 1e3 classifies as a number (no fraction) but is no integer text, so the cell fails to
    // convert: the inference rules win over the idea that it might read back 1000.
    QTest::newRow("1e3 in a number column") << "1e3\r\n"_ba;
    QTest::newRow("text in a float column") << "1.5\r\nabc\r\n"_ba;
    QTest::newRow("impossible date") << "2015.02.31\r\n"_ba;
    // 200,001 columns over 101 lines: more cells than any work file holds
    QTest::newRow("too many cells") << QByteArray(200000, ',') + QByteArray(100 * 2, '\n');
}

void TestCsvFile::loadFailures()
{
    QFETCH(QByteArray, file);
    TCsvFile csv(Today);
    QVERIFY_THROWS_EXCEPTION(TCsvError, csv.LoadFromFile(write(file)));
    // A file that does not exist also throws TCsvError.
    QVERIFY_THROWS_EXCEPTION(TCsvError, csv.LoadFromFile(m_dir.filePath(u"missing.csv"_s)));
}

void TestCsvFile::rangeAndTypeErrors()
{
    TCsvFile csv(Today);
    // Five rows of a number column and a quoted text column.
    csv.LoadFromFile(write("1,\"a\"\r\n2,\"b\"\r\n3,\"c\"\r\n4,\"d\"\r\n5,\"e\"\r\n"_ba));
    auto message = [](auto &&f) -> QString {
        try {
            f();
        } catch (const TCsvError &e) {
            return e.message();
        }
        return u"no error"_s;
    };
    // A position error names the column and row and gives the valid ranges, here columns 0 - 1 and
    // rows 0 - 4.
    QCOMPARE(message([&] { csv.GetCellText(0, 5); }), u"0：5\rｾﾙ位置が範囲(0 - 1：0 - 4)を超えました"_s);
    QCOMPARE(message([&] { csv.GetRow(-1); }), u"0：-1\rｾﾙ位置が範囲(0 - 1：0 - 4)を超えました"_s);
    QCOMPARE(message([&] { csv.GetColumnInfo(2); }), u"2\r項目数の範囲(0 - 1)外です"_s);
    QCOMPARE(message([&] { csv.GetCellAsInteger(1, 0); }), u"1 - 0\rInt項目では有りません"_s);
    QCOMPARE(message([&] { csv.GetCellAsFloat(0, 0); }), u"0 - 3\rFloat項目では有りません"_s);
    QCOMPARE(message([&] { csv.GetCellAsBoolean(0, 0); }), u"0 - 3\rBool項目では有りません"_s);
    QCOMPARE(message([&] { csv.GetCellAsDateTime(0, 0); }), u"0 - 3\rDate / time 項目では有りません"_s);
    // Row 4 is the last row, and it holds 5.
    QCOMPARE(csv.GetCellAsInteger(0, 4), 5);
}

void TestCsvFile::leadByteIsNotSplit()
{
    // ソ is 0x83 0x5C in CP932: its second byte is the backslash.
    TCsvFile csv(Today);
    csv.setSeparator(u"\\"_s);
    // These are the flags given here together with the backslash separator.
    csv.setCSVFlags(TCSVFlags{coDelimi, coDelStr, co24Time, coYYYYDate});
    csv.LoadFromFile(write(Cp932::encode(u"\"ソバ\"\\12\r\n"_s)));
    QCOMPARE(csv.GetColumnCount(), 2);
    QCOMPARE(csv.GetCellText(0, 0), u"ソバ"_s);
    QCOMPARE(csv.GetCellText(1, 0), u"12"_s);
    // and a quote's byte as a second byte does not toggle quoting: ポ is 0x83 0x7C
    TCsvFile csv2(Today);
    csv2.setSeparator(u"|"_s);
    csv2.LoadFromFile(write(Cp932::encode(u"ポ|2\r\n"_s)));
    QCOMPARE(csv2.GetColumnCount(), 2);
    QCOMPARE(csv2.GetCellText(0, 0), u"ポ"_s);
}

void TestCsvFile::ctrlZ()
{
    TCsvFile csv(Today);
    // A Ctrl-Z after the last line break adds no row.
    csv.LoadFromFile(write("1,1\r\n2,5\r\n\x1A"_ba));
    QCOMPARE(csv.GetRowCount(), 2);
    // A Ctrl-Z straight after the last field also ends the file: that cell is "12" and the column
    // stays Number.
    csv.LoadFromFile(write("1,1\r\n3,12\x1A"_ba));
    QCOMPARE(csv.GetRowCount(), 2);
    QCOMPARE(csv.GetCellText(1, 1), u"12"_s);
    QCOMPARE(csv.GetColumnInfo(1).DatType, dtNumber);
}

void TestCsvFile::sameNameIsReadAgain()
{
    const QString path = write("1,\"last month\"\r\n"_ba);
    TCsvFile csv(Today);
    csv.LoadFromFile(path);
    QCOMPARE(csv.GetCellText(1, 0), u"last month"_s);
    // The same path is overwritten, and loading it again must read the new content, not the
    // earlier one.
    write("1,\"this month\"\r\n2,\"more\"\r\n"_ba);
    csv.LoadFromFile(path);
    QCOMPARE(csv.GetRowCount(), 2);
    QCOMPARE(csv.GetCellText(1, 0), u"this month"_s);
    QCOMPARE(csv.FileName(), path);
}

void TestCsvFile::getRow()
{
    TCsvFile csv(Today);
    csv.LoadFromFile(write("1,1,0,3,821\r\n2,2,\"8222\"\r\n"_ba));
    // Typed rows are padded to the column count, and missing number cells read "0".
    QCOMPARE(csv.GetRow(1), (QStringList{u"2"_s, u"2"_s, u"8222"_s, u"0"_s, u"0"_s}));
    // raw rows (no typed values) give as many entries as the line has fields
    TCsvFile raw(Today);
    // coStrData keeps raw rows, so a short row is not padded and a missing cell is empty.
    raw.setCSVFlags(TCSVFlags{coDelimi, coDelStr, coStrData, co24Time, coYYYYDate});
    raw.LoadFromFile(write("1,1,0,3,821\r\n2,2,\"8222\"\r\n"_ba));
    QCOMPARE(raw.GetRow(1), (QStringList{u"2"_s, u"2"_s, u"8222"_s}));
    QCOMPARE(raw.GetCellText(3, 1), QString());
}

void TestCsvFile::fixedWidthSchema()
{
    // A schema file named like the data file but ending .SCH makes the load fixed-width; by the
    // data, Code is the first 4 characters and Amount the next 6.
    write("[fixed]\r\nFiletype=Fixed\r\nField1=Code,Char,4,0,0\r\nField2=Amount,LongInt,6,0,4\r\n"_ba,
          u"fixed.SCH"_s);
    TCsvFile csv(Today);
    csv.LoadFromFile(write("0012  1234\r\nAB    -7  \r\n"_ba, u"fixed.csv"_s));
    QCOMPARE(csv.GetColumnCount(), 2);
    QCOMPARE(csv.GetColumnName(1), u"Amount"_s);
    QCOMPARE(csv.GetCellText(0, 0), u"0012"_s);
    QCOMPARE(csv.GetCellAsInteger(1, 0), 1234);
    QCOMPARE(csv.GetCellAsInteger(1, 1), -7);
}

void TestCsvFile::emptyNameEmptiesTheLines()
{
    TCsvFile csv(Today);
    csv.LoadFromFile(write("1\r\n"_ba));
    // An empty file name empties the rows and the stored file name.
    csv.LoadFromFile(QString());
    QCOMPARE(csv.GetRowCount(), 0);
    QCOMPARE(csv.FileName(), QString());
}

void TestCsvFile::justNumAndEvents()
{
    TCsvFile csv(Today);
    csv.setCSVFlags(TCSVFlags{coDelimi, coDelStr, coJustNum, co24Time, coYYYYDate});
    int refreshed = 0;
    // A first refresh adds 1 and any other adds 100, so a total of 1 means exactly one
    // first-refresh call.
    csv.OnRefresh = [&](TCsvFile &, bool isFirst) { refreshed += isFirst ? 1 : 100; };
    // The text callback can rewrite a cell's text; here it upper-cases column 1, which also shows
    // in GetRow.
    csv.OnGetText = [](TCsvFile &, int col, int, const TFieldState &, QString &text) {
        if (col == 1)
            text = text.toUpper();
    };
    csv.LoadFromFile(write("1.50,\"ab\"\r\n2,\"cd\"\r\n"_ba));
    QCOMPARE(refreshed, 1);
    QCOMPARE(csv.GetColumnInfo(0).DatType, dtFloat);
    QCOMPARE(csv.GetCellText(0, 0), u"1.5"_s); // general text, not the column's decimals
    QCOMPARE(csv.GetCellText(0, 1), u"2"_s);
    QCOMPARE(csv.GetCellText(1, 1), u"CD"_s);
    QCOMPARE(csv.GetRow(0), (QStringList{u"1.5"_s, u"AB"_s}));
    csv.LoadFromFile(QString());
    QCOMPARE(refreshed, 1); // no event for an empty name
}

QTEST_GUILESS_MAIN(TestCsvFile)
#include "tst_csvfile.moc"
