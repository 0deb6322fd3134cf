// The one unit-price routine of the claim calculation and the claim writers, against a real
// database: every period's table, and the establishments it refuses in every period.
#include "ClaimFixture.h"
#include "JigyousyoTanka.h"
#include "ScriptedPrompter.h"
#include "SubmissionFile.h"
#include "TestDatabase.h"
#include "UnitKaigoseikyuJigyouClass.h"

#include <QFile>
#include <QTest>

using namespace ClaimFixture;

// Each data-driven slot runs once per row of its _data partner: the unit price and refusal for
// each period, the claim amount from units and price, and the two claim writers refusing with
// exactly the text ReadJigyousyoTanka gives.
class TestJigyousyoTanka : public QObject
{
    Q_OBJECT
private slots:
    void priceByPeriod_data();
    void priceByPeriod();
    void seikyuGaku_data();
    void seikyuGaku();
    void writersRefuseWhatTheCalculationRefuses_data();
    void writersRefuseWhatTheCalculationRefuses();
};

namespace {
// Expected when the 2012-scheme setting cannot be used: KAITEI_2012 is 0 or NULL, the grade is
// NULL, or, from 201504, the grade is 4 or 6. Messages are compared whole, so any change of
// wording in the routine must be made here too.
const QString k2012 = u"事業所の登録で地域区分（平成24～29年）を設定してください。"_s;
// Expected before 201204 when TIIKI_KUBUN is NULL or a value the rows treat as outside the scheme,
// such as -1, 5, 7 or 9.
const QString kBefore = u"事業所の登録で地域区分（平成24年3月以前）を設定してください。"_s;
// ７級地 set for a month before April 2015, when the grade began.
QString notYet(const QString &month)
{
    // The month is spliced in as the era form the rows pass, e.g. 平成24年04月 for 201204; the line
    // break is "\n\r" in that order and must match exactly.
    return u"事業所の地域区分（平成24～29年）の「７級地」は平成27年04月からの区分のため、"_s + month
           + u"分の単位数単価がありません。\n\r平成27年04月より前の月を請求するときは、事業所の登録で地域区分"
             u"（平成24～29年）をその月の区分に変えてから請求計算とデータ作成を行い、済んだら「７級地」に戻してください。"_s;
}
// Expected for an id one past the establishment just inserted; every database is fresh, so no row
// has that id.
const QString kMissing = u"請求する事業所が見つかりません。\n\r支援事業所番号を選択しなおしてください。"_s;

// An establishment with the grades given; a null QVariant stores NULL.
int office(TestDatabase &t, const QVariant &tiiki, const QVariant &kaitei2012, const QVariant &tiiki2012)
{
    // Code, name, TAJIGYOUSYO and JIGYOUSYO_KUBUN are fixed; only the three grade columns vary,
    // and the returned JIGYOUSYO_ID is the id the tests look up.
    return insert(t, u"M_JIGYOUSYO"_s,
                  {{u"JIGYOUSYO_CODE"_s, u"1234567890"_s}, {u"JIGYOUSYO_NAME"_s, u"本店"_s}, {u"TAJIGYOUSYO"_s, 0},
                   {u"JIGYOUSYO_KUBUN"_s, 0}, {u"TIIKI_KUBUN"_s, tiiki}, {u"KAITEI_2012"_s, kaitei2012},
                   {u"TIIKI_KUBUN_2012"_s, tiiki2012}},
                  u"JIGYOUSYO_ID"_s);
}
// A default QVariant is invalid, which office passes on as NULL.
const QVariant null;
} // namespace

// Rows are grouped by where the scheme changes: 200904, 201204 and 201504. A row with no refusal
// expects that price; every refusal expects 0. For example, 201204 with KAITEI_2012 1 and grade 3
// gives 1070 while TIIKI_KUBUN stays NULL, because from 201204 only the 2012 columns count.
void TestJigyousyoTanka::priceByPeriod_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QVariant>("tiiki");
    QTest::addColumn<QVariant>("kaitei");
    QTest::addColumn<QVariant>("tiiki2012");
    QTest::addColumn<int>("price");
    QTest::addColumn<QString>("refusal");
    // before April 2009: the older class alone counts
    QTest::newRow("200903 特別区") << 200903 << QVariant(0) << null << null << 1072 << QString();
    QTest::newRow("200903 その他") << 200903 << QVariant(4) << QVariant(0) << QVariant(0) << 1000 << QString();
    QTest::newRow("200903 class NULL") << 200903 << null << QVariant(1) << QVariant(0) << 0 << kBefore;
    QTest::newRow("200903 class 5") << 200903 << QVariant(5) << QVariant(1) << QVariant(0) << 0 << kBefore;
    QTest::newRow("200903 class -1") << 200903 << QVariant(-1) << QVariant(1) << QVariant(0) << 0 << kBefore;
    // April 2009 to March 2012
    QTest::newRow("200904 甲地") << 200904 << QVariant(2) << QVariant(0) << null << 1042 << QString();
    QTest::newRow("201203 乙地") << 201203 << QVariant(3) << QVariant(0) << null << 1035 << QString();
    QTest::newRow("201203 class NULL") << 201203 << null << QVariant(1) << QVariant(0) << 0 << kBefore;
    QTest::newRow("201203 class 9") << 201203 << QVariant(9) << QVariant(1) << QVariant(0) << 0 << kBefore;
    // April 2012 to March 2015: the 2012 grade, saved under the 2012 scheme
    QTest::newRow("201204 ４級地") << 201204 << null << QVariant(1) << QVariant(3) << 1070 << QString();
    QTest::newRow("201503 5-2級地") << 201503 << QVariant(0) << QVariant(1) << QVariant(4) << 1063 << QString();
    QTest::newRow("201204 KAITEI_2012 0") << 201204 << QVariant(0) << QVariant(0) << QVariant(3) << 0 << k2012;
    QTest::newRow("201204 KAITEI_2012 NULL") << 201204 << QVariant(0) << null << QVariant(3) << 0 << k2012;
    QTest::newRow("201204 grade NULL") << 201204 << QVariant(0) << QVariant(1) << null << 0 << k2012;
    // ７級地 (grade 9) came with April 2015: refused before, saying that the grade is set but has
    // no price in the month
    QTest::newRow("201204 ７級地") << 201204 << QVariant(0) << QVariant(1) << QVariant(9) << 0
                                  << notYet(u"平成24年04月"_s);
    QTest::newRow("201503 ７級地") << 201503 << QVariant(0) << QVariant(1) << QVariant(9) << 0
                                  << notYet(u"平成27年03月"_s);
    QTest::newRow("201503 ７級地 KAITEI_2012 0") << 201503 << QVariant(0) << QVariant(0) << QVariant(9) << 0 << k2012;
    // from April 2015
    QTest::newRow("201504 １級地") << 201504 << QVariant(0) << QVariant(1) << QVariant(0) << 1140 << QString();
    QTest::newRow("201504 ７級地") << 201504 << QVariant(0) << QVariant(1) << QVariant(9) << 1021 << QString();
    QTest::newRow("201504 5-2級地") << 201504 << QVariant(0) << QVariant(1) << QVariant(4) << 0 << k2012;
    QTest::newRow("201504 6-2級地") << 201504 << QVariant(0) << QVariant(1) << QVariant(6) << 0 << k2012;
    QTest::newRow("201504 KAITEI_2012 0") << 201504 << QVariant(0) << QVariant(0) << QVariant(0) << 0 << k2012;
}

// ok() must agree with the refusal being empty, so a price with a message, or no price without
// one, fails here.
void TestJigyousyoTanka::priceByPeriod()
{
    QFETCH(int, month);
    QFETCH(QVariant, tiiki);
    QFETCH(QVariant, kaitei);
    QFETCH(QVariant, tiiki2012);
    QFETCH(int, price);
    QFETCH(QString, refusal);
    TestDatabase t;
    const int id = office(t, tiiki, kaitei, tiiki2012);
    const TJigyousyoTanka got = ReadJigyousyoTanka(t.dm(), id, month);
    QCOMPARE(got.Tanka, price);
    QCOMPARE(got.Refusal, refusal);
    QCOMPARE(got.ok(), refusal.isEmpty());
    // no such establishment, in any period
    const TJigyousyoTanka missing = ReadJigyousyoTanka(t.dm(), id + 1, month);
    QCOMPARE(missing.Tanka, 0);
    QCOMPARE(missing.Refusal, kMissing);
}

// Prices are in hundredths of a yen per unit and the fraction is dropped: 1014 × 1070 = 1084980,
// /100 = 10849.8, expected 10849. 430 × 1140 = 490200 gives exactly 4902.
void TestJigyousyoTanka::seikyuGaku_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<int>("price");
    QTest::addColumn<qint64>("amount");
    QTest::newRow("1014 x 10.70") << qint64(1014) << 1070 << qint64(10849);
    QTest::newRow("430 x 11.40") << qint64(430) << 1140 << qint64(4902);
    QTest::newRow("exact") << qint64(400) << 1000 << qint64(4000);
    QTest::newRow("zero") << qint64(0) << 1126 << qint64(0);
    // 3000000000 × 1000 overflows 32 bits, so the product must be formed in 64 bits before
    // dividing by 100.
    QTest::newRow("beyond 32 bits") << qint64(3000000000) << 1000 << qint64(30000000000);
}

// A plain function, so no database is made for these rows.
void TestJigyousyoTanka::seikyuGaku()
{
    QFETCH(qint64, units);
    QFETCH(int, price);
    QFETCH(qint64, amount);
    QCOMPARE(SeikyuGakuOf(units, price), amount);
}

// These rows repeat the calculation's refusals through both writers: kind 0 goes to
// CreateKyufuSeikyuData, 1 and 2 to CreateKyufuSeikyuData200904, which takes kind as an argument.
void TestJigyousyoTanka::writersRefuseWhatTheCalculationRefuses_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("kind"); // 0 before 200904, 1 "711", 2 "71R"
    QTest::addColumn<QVariant>("tiiki");
    QTest::addColumn<QVariant>("tiiki2012");
    QTest::addColumn<bool>("missing");
    QTest::addColumn<QString>("message");
    QTest::newRow("8123 class NULL") << 200903 << 0 << null << QVariant(0) << false << kBefore;
    QTest::newRow("8125 class outside") << 201103 << 1 << QVariant(7) << QVariant(0) << false << kBefore;
    QTest::newRow("8125 grade NULL") << 201304 << 1 << QVariant(0) << null << false << k2012;
    QTest::newRow("8125 6-2級地 2015") << 201504 << 1 << QVariant(0) << QVariant(6) << false << k2012;
    QTest::newRow("71R 5-2級地") << 201504 << 2 << QVariant(0) << QVariant(4) << false << k2012;
    QTest::newRow("8125 ７級地 201204") << 201204 << 1 << QVariant(0) << QVariant(9) << false
                                       << notYet(u"平成24年04月"_s);
    QTest::newRow("8125 ７級地 201503") << 201503 << 1 << QVariant(0) << QVariant(9) << false
                                       << notYet(u"平成27年03月"_s);
    QTest::newRow("71R ７級地 201503") << 201503 << 2 << QVariant(0) << QVariant(9) << false
                                      << notYet(u"平成27年03月"_s);
    QTest::newRow("8123 no establishment") << 200903 << 0 << QVariant(0) << QVariant(0) << true << kMissing;
    QTest::newRow("71R no establishment") << 201504 << 2 << QVariant(0) << QVariant(0) << true << kMissing;
}

void TestJigyousyoTanka::writersRefuseWhatTheCalculationRefuses()
{
    QFETCH(int, month);
    QFETCH(int, kind);
    QFETCH(QVariant, tiiki);
    QFETCH(QVariant, tiiki2012);
    QFETCH(bool, missing);
    QFETCH(QString, message);
    TestDatabase t;
    // KAITEI_2012 is always 1 here, so each k2012 row comes from a NULL grade or one the month
    // refuses.
    const int j = office(t, tiiki, 1, tiiki2012);
    const int r = riyousya(t, u"山田"_s, u"花子"_s, u"ﾔﾏﾀﾞ"_s, 19300115, 2);
    ClaimFixture::month(t, r, month, {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"0000012345"_s}});
    // The service code passed depends on kind: one value for kind 2, another for 0 and 1.
    seikyu(t, r, month, kind == 2 ? 11477265 : 462111, 430, 4902);
    printList(t, {r});
    t.tr().commit();
    const QString path = t.dir() + u"/SEIKYU.CSV"_s;
    // One past the inserted establishment, an id with no row, for the kMissing rows.
    const int id = missing ? j + 1 : j;
    ScriptedPrompter p;
    const TClaimRun run = kind == 0 ? CreateKyufuSeikyuData(t.dm(), path, id, month, month + 1, MediaTransmission, p)
                                    : CreateKyufuSeikyuData200904(t.dm(), path, id, month, month + 1,
                                                                  MediaTransmission, kind, p);
    // Besides the outcome, the refusal must be shown to the user once with the same text, no file
    // may be left at the path, and TEMP_KYUFU_SEIKYU must stay empty, so the writers have to
    // refuse before writing anything.
    QCOMPARE(run.Outcome, ClaimRunOutcome::Refused);
    QCOMPARE(run.Message, message);
    QCOMPARE(p.texts(), QStringList{message});
    QVERIFY(!QFile::exists(path));
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM TEMP_KYUFU_SEIKYU"_s), 0);
}

// The test class is declared in this .cpp, so the moc output is included here for Q_OBJECT to
// link.
QTEST_GUILESS_MAIN(TestJigyousyoTanka)
#include "tst_jigyousyotanka.moc"
