// The rule of the number fields that the screens and the submission-file writers share.
#include "NumberFields.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Data-driven test: validNumber_data builds one row per case, and validNumber runs IsValidNumber
// on that row's field and text and compares the result with the expected answer.
class TestNumberFields : public QObject
{
    Q_OBJECT
private slots:
    void validNumber_data();
    void validNumber();
};

void TestNumberFields::validNumber_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // The fields are stored as int because the data column is declared int; validNumber turns each
    // back with NumberField(field).
    const int hokensya = int(NumberField::HokensyaNo), hihokensya = int(NumberField::HihokensyaNo);
    const int jigyousyo = int(NumberField::JigyousyoNo), futan = int(NumberField::KouhiFutanNo);
    const int jyukyu = int(NumberField::KouhiJyukyuNo);
    QTest::newRow("insurer") << hokensya << u"131011"_s << true;
    // An empty text counts as valid, at least for the public-expense payer field.
    QTest::newRow("empty") << futan << QString() << true;
    QTest::newRow("full-width digits") << hokensya << u"１３１０１１"_s << false;
    QTest::newRow("letters") << hokensya << u"ABCDEF"_s << false;
    // In an office number the rows accept an upper-case A in the third place but reject a letter O
    // among the digits, and an A is refused in an insurer number.
    QTest::newRow("office with a letter O") << jigyousyo << u"27100000O1"_s << false;
    QTest::newRow("programme office with A") << jigyousyo << u"27A0000001"_s << true;
    QTest::newRow("A in an insurer") << hokensya << u"27A001"_s << false;
    // Only the insured number may start with an upper-case ASCII H, and only when digits follow. A
    // lone H, a lower-case h, a full-width Ｈ, an H in the middle, or an H in another field is
    // refused.
    QTest::newRow("insured of livelihood protection") << hihokensya << u"H000012345"_s << true;
    QTest::newRow("H alone") << hihokensya << u"H"_s << false;
    QTest::newRow("lower-case h") << hihokensya << u"h000012345"_s << false;
    QTest::newRow("full-width H") << hihokensya << u"Ｈ000012345"_s << false;
    QTest::newRow("H in the middle") << hihokensya << u"0000H12345"_s << false;
    QTest::newRow("H in an office") << jigyousyo << u"H271000001"_s << false;
    QTest::newRow("H in a payer") << futan << u"H2131011"_s << false;
    // Only ASCII digits count: a space, a minus sign, full-width digits and Arabic-Indic digits
    // are all refused.
    QTest::newRow("space") << jyukyu << u"123 567"_s << false;
    QTest::newRow("minus sign") << jyukyu << u"-123456"_s << false;
    QTest::newRow("Arabic-Indic digits") << jyukyu << u"١٢٣"_s << false;
}

void TestNumberFields::validNumber()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(IsValidNumber(NumberField(field), text), valid);
}

QTEST_GUILESS_MAIN(TestNumberFields)
#include "tst_numberfields.moc"
