// Record formatters, field formats and the claim model, without a database.
#include "ClaimModel.h"
#include "SubmissionFile.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestSubmissionFile : public QObject
{
    Q_OBJECT
private slots:
    void fieldFormats_data();
    void fieldFormats();
    void fieldCounts();
    void kanriServiceClassAndEmptyDetail();
    void kihonQuotingBlocks();
    void meisaiServiceKind();
    void syukeiSlot13NeverWritten();
    void refusedTexts_data();
    void refusedTexts();
    void collections();
};

void TestSubmissionFile::fieldFormats_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    using namespace SubmissionField;
    QTest::newRow("Q number") << Q(1234) << u"\"1234\""_s;
    QTest::newRow("Q negative") << Q(-5) << u"\"-5\""_s;
    QTest::newRow("Q empty text") << Q(QString()) << u"\"\""_s;
    QTest::newRow("Q+ zero") << QPlus(0) << u"\"\""_s;
    QTest::newRow("Q+ negative") << QPlus(-3) << u"\"\""_s;
    QTest::newRow("Q+ positive") << QPlus(7) << u"\"7\""_s;
    QTest::newRow("Q0 zero") << Q0(0) << u"\"\""_s;
    QTest::newRow("Q0 negative") << Q0(-3) << u"\"-3\""_s;
    QTest::newRow("N") << N(-12) << u"-12"_s;
    QTest::newRow("D2 1") << D2(1) << u"\"01\""_s;
    QTest::newRow("D2 99") << D2(99) << u"\"99\""_s;
    QTest::newRow("D2 100") << D2(100) << u"\"100\""_s;
    QTest::newRow("care manager keeps its leading zero") << CareManagerNo(1234567) << u"\"01234567\""_s;
    QTest::newRow("care manager 0 is empty") << CareManagerNo(0) << u"\"\""_s;
    QTest::newRow("hex from 160: 175") << HexFrom(175, 160) << u"AF"_s;
    QTest::newRow("hex from 160: 46") << HexFrom(46, 160) << u"46"_s;
}

void TestSubmissionFile::fieldFormats()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestSubmissionFile::fieldCounts()
{
    auto count = [](const QString &s) { return int(s.count(u',')) + 1; };
    TKaigoKyufuKanri k;
    k.clear();
    TKaigoSyukei s;
    s.clear();
    TKaigoKyufuSeikyu c;
    c.clear();
    TKaigoKihon b;
    b.clear();
    TKaigoMeisai m;
    m.clear();
    TKaigoKihonSyukei ks;
    ks.clear();
    QCOMPARE(count(FormatKanriRecord(k)), 27);
    QCOMPARE(count(FormatSyukeiRecord(s, true)), 18);
    QCOMPARE(count(FormatSyukeiRecord(s, false)), 12);
    QCOMPARE(count(FormatSeikyuRecord(c)), 20);
    QCOMPARE(count(FormatSeikyuRecord200904(c)), 24);
    QCOMPARE(count(FormatKihonRecord(b)), 56);
    QCOMPARE(count(FormatMeisaiRecord(m)), 18);
    QCOMPARE(count(FormatKihonSyukeiRecord(ks)), 38);
}

void TestSubmissionFile::kanriServiceClassAndEmptyDetail()
{
    TKaigoKyufuKanri k;
    k.clear();
    k.num(19) = 175;
    QCOMPARE(FormatKanriRecord(k).split(u',').at(18), u"\"AF\""_s);
    k.num(19) = 46;
    QCOMPARE(FormatKanriRecord(k).split(u',').at(18), u"\"46\""_s);
    k.num(19) = 0; // a recipient-month without service lines: fields 17-20 empty
    const QStringList f = FormatKanriRecord(k).split(u',');
    for (int n = 17; n <= 23; ++n)
        QCOMPARE(f.at(n - 1), u"\"\""_s);
}

void TestSubmissionFile::kihonQuotingBlocks()
{
    TKaigoKihon b;
    b.clear();
    const QStringList f = FormatKihonRecord(b).split(u',');
    for (int n = 21; n <= 28; ++n)
        QCOMPARE(f.at(n - 1), u"\"\""_s);
    for (int n = 29; n <= 32; ++n)
        QCOMPARE(f.at(n - 1), u"\"0\""_s);
    for (int n = 33; n <= 56; ++n)
        QCOMPARE(f.at(n - 1), u"0"_s);
}

void TestSubmissionFile::meisaiServiceKind()
{
    TKaigoMeisai m;
    m.clear();
    const int code = 11485185; // AF4001
    m.num(7) = (code >> 16) & 0xFF;
    m.num(8) = QString::number(code & 0xFFFF, 16).toInt();
    const QStringList f = FormatMeisaiRecord(m).split(u',');
    QCOMPARE(f.at(6), u"AF"_s);
    QCOMPARE(f.at(7), u"4001"_s);
}

void TestSubmissionFile::syukeiSlot13NeverWritten()
{
    TKaigoSyukei s;
    s.clear();
    s.num(13) = 987654;
    s.num(12) = 1;
    QVERIFY(!FormatSyukeiRecord(s, true).contains(u"987654"_s));
    const TKaigoSyukei copy = CopySyukei([] {
        TKaigoSyukei x;
        x.clear();
        x.num(7) = 3;
        x.num(13) = 5;
        x.num(15) = 9;
        return x;
    }());
    QCOMPARE(copy.num(7), 3);
    QCOMPARE(copy.num(13), 0);
    QCOMPARE(copy.num(15), 0);
}

void TestSubmissionFile::refusedTexts_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("quote") << u"a\"b"_s << u"\""_s;
    QTest::newRow("comma") << u"1,2"_s << u","_s;
    QTest::newRow("CR") << u"a\rb"_s << u"改行"_s;
    QTest::newRow("LF") << u"a\nb"_s << u"改行"_s;
    QTest::newRow("no CP932 form") << u"𠮷田"_s << u"𠮷"_s;
}

void TestSubmissionFile::refusedTexts()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    try {
        CheckSubmissionText(value, u"利用者「山田」（ID 1）"_s, u"摘要"_s);
        QFAIL("expected a refusal");
    } catch (const SubmissionTextError &e) {
        QCOMPARE(e.message(), u"利用者「山田」（ID 1）の摘要に、提出ファイルに書けない文字「"_s + shown + u"」があります。"_s);
    }
    CheckSubmissionText(u"山田 髙橋 ①"_s, u"x"_s, u"y"_s); // all of these have CP932 forms
}

void TestSubmissionFile::collections()
{
    TSeikyuItem item;
    const int i = item.Items.add();
    TSeikyuKihonItem *k = item.Items.item(i);
    QCOMPARE(k->Owner_, &item.Items);
    QCOMPARE(k->AddMeisai(), 0);
    QCOMPARE(k->AddMeisai(), 1);
    QCOMPARE(k->Meisai(1)->Owner_, k);
    QCOMPARE(item.Items.item(-1), nullptr);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, item.Items.item(1));
    TSeikyuSyukei s;
    QCOMPARE(s.FindByLaw(0), -1);
    s.Items.item(s.Items.add())->Data.clear();
    s.Items.item(s.Items.add())->Data.clear();
    s.Items.item(1)->Data.num(5) = 12;
    QCOMPARE(s.FindByLaw(12), 1);
    QCOMPARE(s.FindByLaw(0), 0);
    s.Items.clear();
    QCOMPARE(s.Items.count(), 0);
}

QTEST_GUILESS_MAIN(TestSubmissionFile)
#include "tst_submissionfile.moc"
