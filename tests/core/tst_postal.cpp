/*
 * Checks the postal-code table file built with the program and its loading into M_POST.
 * initTestCase reads the file once into m_lines and m_address, and the format, known-code and
 * loading tests all rely on that, so it must pass first. loadedCodesAnswerTypedAndBare writes a
 * small sample to a temporary file, loads it with LoadPostalCodes and looks codes up through TDM2.
 * postalLines checks ParsePostalLine on single lines, including lines it must reject.
 */
#include "Cp932.h"
#include "DataModule2.h"
#include "FbDatabase.h"
#include "Schema.h"
#include "TestDatabase.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>

using namespace Qt::StringLiterals;

// The postal-code table the build made (tools/postal-data.sh) and its loading into M_POST.
class TestPostal : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyLineIsACodeAndAStorableAddress();
    void knownCodes_data();
    void knownCodes();
    void loadedCodesAnswerTypedAndBare();
    void postalLines_data();
    void postalLines();

private:
    // Every line of the file in file order, in the form "ddd-dddd<tab>address".
    QStringList m_lines;
    // Code in its hyphenated form mapped to its address, for lookups by code.
    QHash<QString, QString> m_address;
};

void TestPostal::initTestCase()
{
    QFile f(QString::fromUtf8(MORVINT_POSTAL_DATA_FILE));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    const QString text = QString::fromUtf8(f.readAll());
    // A final newline is required. SkipEmptyParts then drops the empty piece after it instead of
    // keeping it as a line.
    QVERIFY(text.endsWith(u'\n'));
    m_lines = text.split(u'\n', Qt::SkipEmptyParts);
    // The key is the text before the first tab, and the value is everything after it.
    for (const QString &line : std::as_const(m_lines))
        m_address.insert(line.section(u'\t', 0, 0), line.section(u'\t', 1));
}

void TestPostal::everyLineIsACodeAndAStorableAddress()
{
    // A floor on the line count catches a truncated or half-built table.
    QVERIFY2(m_lines.size() > 100000, qPrintable(QString::number(m_lines.size())));
    static const QRegularExpression shape(u"^\\d{3}-\\d{4}\\t[^\\t\\r]+$"_s);
    QString previous;
    for (const QString &line : std::as_const(m_lines)) {
        QVERIFY2(shape.match(line).hasMatch(), qPrintable(line));
        const QString code = line.left(8);
        // Strictly greater means sorted and free of repeats. A plain string comparison is enough
        // because every code has the fixed form ddd-dddd, for example "100-0000" < "100-0001".
        QVERIFY2(code > previous, qPrintable(u"not sorted or repeated: "_s + line));
        previous = code;
        // Skips the 8-character code and its tab.
        const QString address = line.mid(9);
        // M_POST.ADDRESS is VARCHAR(200) in SJIS_0208: an address that does not fit or has no
        // Shift-JIS form would make the first start fail to create the database.
        QVERIFY2(address.size() <= 200, qPrintable(line));
        bool ok = false;
        QString bad;
        // encode reports through ok whether every character has a Shift-JIS form, and puts the
        // offending characters in bad.
        Cp932::encode(address, &ok, &bad);
        QVERIFY2(ok, qPrintable(line + u" : "_s + bad));
    }
}

void TestPostal::knownCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("address");
    QTest::newRow("one town") << u"100-0001"_s << u"東京都千代田区千代田"_s;
    QTest::newRow("one town, Osaka") << u"530-0001"_s << u"大阪府大阪市北区梅田"_s;
    QTest::newRow("rest of the city") << u"060-0000"_s << u"北海道札幌市中央区"_s;
    QTest::newRow("rest of the ward") << u"100-0000"_s << u"東京都千代田区"_s;
    QTest::newRow("two towns: the city") << u"380-0812"_s << u"長野県長野市"_s;
    QTest::newRow("towns listed in one entry") << u"761-4101"_s << u"香川県小豆郡土庄町"_s;
    QTest::newRow("remark instead of a town") << u"409-0142"_s << u"山梨県北都留郡小菅村"_s;
    QTest::newRow("two cities: the prefecture") << u"330-0000"_s << u"埼玉県"_s;
    // A code spanning two prefectures is not in the file, so value() returns an empty QString.
    QTest::newRow("two prefectures: left out") << u"498-0000"_s << QString();
}

void TestPostal::knownCodes()
{
    QFETCH(QString, code);
    QFETCH(QString, address);
    QCOMPARE(m_address.value(code), address);
}

void TestPostal::loadedCodesAnswerTypedAndBare()
{
    // The head of the table and one known line; the whole table takes too long for a test.
    QStringList sample = m_lines.mid(0, 300);
    // With the 300 head lines this gives 301 lines, so the checks below expect 602 rows.
    sample << u"100-0001\t"_s + m_address.value(u"100-0001"_s);
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write((sample.join(u'\n') + u'\n').toUtf8());
    file.close();
    const QString firstCode = sample.first().left(8);
    const QString firstAddress = sample.first().mid(9);

    TestDatabase t;
    // Each line is expected to give two rows, which matches the lookups below succeeding both with
    // and without the hyphen.
    QCOMPARE(LoadPostalCodes(t.db(), t.tr(), file.fileName()), 2 * int(sample.size()));
    // Once the load has ended, its transaction is no longer open.
    QVERIFY(!t.tr().inTransaction()); // committed
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM M_POST"_s), 2 * sample.size());

    TDM2 dm2(t.dm());
    QCOMPARE(dm2.LookupAddress(u"100-0001"_s), u"東京都千代田区千代田"_s);
    QCOMPARE(dm2.LookupAddress(u"1000001"_s), u"東京都千代田区千代田"_s);
    QCOMPARE(dm2.LookupAddress(firstCode), firstAddress);
    QCOMPARE(dm2.LookupAddress(QString(firstCode).remove(u'-')), firstAddress);
    // A code that was never loaded yields an empty string.
    QCOMPARE(dm2.LookupAddress(u"999-9999"_s), QString());
}

void TestPostal::postalLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("typed"); // empty: no postal code
    QTest::addColumn<QString>("address");
    QTest::newRow("shipped form") << u"100-0001\t東京都千代田区千代田"_s << u"100-0001"_s << u"東京都千代田区千代田"_s;
    // Surrounding blanks and a trailing carriage return are trimmed, and seven bare digits come
    // back with the hyphen inserted as 100-0001.
    QTest::newRow("bare digits, blanks") << u" 1000001 \t 東京都 \r"_s << u"100-0001"_s << u"東京都"_s;
    QTest::newRow("no address") << u"100-0001\t"_s << u"100-0001"_s << QString();
    QTest::newRow("header") << u"郵便番号\t住所"_s << QString() << QString();
    QTest::newRow("six digits") << u"100-001\tx"_s << QString() << QString();
    QTest::newRow("no tab") << u"100-0001 東京都"_s << QString() << QString();
    // Seven characters that are no digits were stored as codes nobody can type, and a character
    // without a Shift-JIS form made the whole first start fail.
    QTest::newRow("letters") << u"abc-defg\tx"_s << QString() << QString();
    QTest::newRow("full-width digits") << u"１００-０００１\tx"_s << QString() << QString();
    QTest::newRow("outside Shift-JIS") << u"😀12345\tx"_s << QString() << QString();
}

void TestPostal::postalLines()
{
    QFETCH(QString, line);
    QFETCH(QString, typed);
    QFETCH(QString, address);
    // The result is empty for a rejected line; otherwise bare is the typed code without its
    // hyphen.
    const auto code = ParsePostalLine(line);
    QCOMPARE(code.has_value(), !typed.isEmpty());
    if (code) {
        QCOMPARE(code->typed, typed);
        QCOMPARE(code->bare, QString(typed).remove(u'-'));
        QCOMPARE(code->address, address);
    }
}

QTEST_GUILESS_MAIN(TestPostal)
#include "tst_postal.moc"
