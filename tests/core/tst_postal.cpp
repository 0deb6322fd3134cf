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

private:
    QStringList m_lines;
    QHash<QString, QString> m_address;
};

void TestPostal::initTestCase()
{
    QFile f(QString::fromUtf8(MORVINT_POSTAL_DATA_FILE));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    const QString text = QString::fromUtf8(f.readAll());
    QVERIFY(text.endsWith(u'\n'));
    m_lines = text.split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : std::as_const(m_lines))
        m_address.insert(line.section(u'\t', 0, 0), line.section(u'\t', 1));
}

void TestPostal::everyLineIsACodeAndAStorableAddress()
{
    QVERIFY2(m_lines.size() > 100000, qPrintable(QString::number(m_lines.size())));
    static const QRegularExpression shape(u"^\\d{3}-\\d{4}\\t[^\\t\\r]+$"_s);
    QString previous;
    for (const QString &line : std::as_const(m_lines)) {
        QVERIFY2(shape.match(line).hasMatch(), qPrintable(line));
        const QString code = line.left(8);
        QVERIFY2(code > previous, qPrintable(u"not sorted or repeated: "_s + line));
        previous = code;
        const QString address = line.mid(9);
        // M_POST.ADDRESS is VARCHAR(200) in SJIS_0208: an address that does not fit or has no
        // Shift-JIS form would make the first start fail to create the database.
        QVERIFY2(address.size() <= 200, qPrintable(line));
        bool ok = false;
        QString bad;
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
    sample << u"100-0001\t"_s + m_address.value(u"100-0001"_s);
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write((sample.join(u'\n') + u'\n').toUtf8());
    file.close();
    const QString firstCode = sample.first().left(8);
    const QString firstAddress = sample.first().mid(9);

    TestDatabase t;
    QCOMPARE(LoadPostalCodes(t.db(), t.tr(), file.fileName()), 2 * int(sample.size()));
    QVERIFY(!t.tr().inTransaction()); // committed
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM M_POST"_s), 2 * sample.size());

    TDM2 dm2;
    QCOMPARE(dm2.LookupAddress(u"100-0001"_s), u"東京都千代田区千代田"_s);
    QCOMPARE(dm2.LookupAddress(u"1000001"_s), u"東京都千代田区千代田"_s);
    QCOMPARE(dm2.LookupAddress(firstCode), firstAddress);
    QCOMPARE(dm2.LookupAddress(QString(firstCode).remove(u'-')), firstAddress);
    QCOMPARE(dm2.LookupAddress(u"999-9999"_s), QString());
}

QTEST_GUILESS_MAIN(TestPostal)
#include "tst_postal.moc"
