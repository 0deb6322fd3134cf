// 請求計算 against a real database: the fee and amount of every period and mode, the stored rows,
// the public-expense copy of a recipient without care insurance (and the refusal of one without a
// payer, or with a payer of law 25 before that law began), a second calculation, a failure in the
// middle of a run, and how a stored claim differs from what the calculation would store now, the
// care levels each fee is for, and that a calculation stays done: committed for other terminals,
// through a later rollback and a kill of the program.
#include "ClaimScreenFixture.h"
#include "JigyousyoTanka.h"
#include "KyufuSeikyuCalc.h"
#include "MorvintError.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <cstdio>

using namespace ClaimScreenFixture;

class TestKyufuSeikyuCalc : public QObject
{
    Q_OBJECT
private slots:
    void periods_data();
    void periods();
    void livelihoodProtectionCopy_data();
    void livelihoodProtectionCopy();
    void secondCalculationUpdates();
    void untickedRowsAreLeftAlone();
    void goneRecipientsAreNotStored();
    void failureRollsBackTheWholeRun();
    void storedClaimIsCommitted();
    void storedClaimSurvivesAKillOfTheProgram();
    void differenceFromTheStoredClaim_data();
    void differenceFromTheStoredClaim();
    void feeOnlyForItsCareLevels_data();
    void feeOnlyForItsCareLevels();
};

void TestKyufuSeikyuCalc::periods_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("serviceClass");
    QTest::addColumn<bool>("syokai");
    QTest::addColumn<bool>("rensyou");
    QTest::addColumn<int>("price");
    // stored: SERVICE_CODE, TANISU, SYOKAI_KASAN, SYOKI_KASAN_CODE, SYOKI_KASAN_TANI, RENSYOU_KASAN,
    // RENSYOU_KASAN_CODE, RENSYOU_KASAN_TANI, SEIKYU_GAKU ("-" for NULL)
    QTest::addColumn<QString>("stored");
    // The office: 甲地 before April 2012 (10.36, then 10.42 yen), ４級地 from then on (10.70, then 10.84).
    QTest::newRow("200903 base") << 200903 << 1 << 46 << false << false << 1036
                                 << u"462111,400,0,-,-,-,-,-,4144"_s;
    QTest::newRow("200903 initial") << 200903 << 1 << 46 << true << false << 1036
                                    << u"462112,650,1,-,-,-,-,-,6734"_s;
    QTest::newRow("200903 cooperation has no line") << 200903 << 1 << 46 << false << true << 1036
                                                    << u"462111,400,0,-,-,-,-,-,4144"_s;
    QTest::newRow("200903 class 43") << 200903 << 1 << 43 << true << false << 1036 << u"0,0,1,-,-,-,-,-,0"_s;
    QTest::newRow("200904 both") << 200904 << 1 << 46 << true << true << 1042
                                 << u"462111,412,1,464001,300,1,466131,300,10545"_s;
    QTest::newRow("201203 initial") << 201203 << 1 << 46 << true << false << 1042
                                    << u"462111,412,1,464001,300,0,0,0,7419"_s;
    QTest::newRow("201204 base") << 201204 << 1 << 46 << false << false << 1070
                                 << u"462111,412,0,0,0,0,0,0,4408"_s;
    QTest::newRow("201404 cooperation") << 201404 << 1 << 46 << false << true << 1070
                                        << u"462111,414,0,0,0,1,466131,300,7639"_s;
    QTest::newRow("201503 both") << 201503 << 1 << 46 << true << true << 1070
                                 << u"462111,414,1,464001,300,1,466131,300,10849"_s;
    QTest::newRow("201503 mode 2 is mode 1") << 201503 << 2 << 46 << false << false << 1070
                                             << u"462111,414,0,0,0,0,0,0,4429"_s;
    QTest::newRow("201504 mode 1") << 201504 << 1 << 46 << false << false << 1084
                                   << u"462111,430,0,0,0,0,0,0,4661"_s;
    QTest::newRow("201504 mode 1 both") << 201504 << 1 << 46 << true << true << 1084
                                        << u"462111,430,1,464001,300,1,466131,300,11165"_s;
    QTest::newRow("201504 mode 1 class 43") << 201504 << 1 << 43 << true << true << 1084
                                            << u"0,0,0,0,0,0,0,0,0"_s;
    QTest::newRow("201504 mode 2") << 201504 << 2 << 46 << false << false << 1084
                                   << u"11477265,430,0,0,0,0,0,0,4661"_s;
    QTest::newRow("201504 mode 2 both") << 201504 << 2 << 46 << true << true << 1084
                                        << u"11477265,430,1,11485185,300,1,11493681,300,11165"_s;
    QTest::newRow("201504 mode 2 class 43") << 201504 << 2 << 43 << true << false << 1084
                                            << u"11477265,430,1,11485185,300,0,0,0,7913"_s;
}

static QString storedRow(TestDatabase &t, int month, int riyousyaId)
{
    TQuery q(t.db());
    q.SQL << u"SELECT SERVICE_CODE, TANISU, SYOKAI_KASAN, SYOKI_KASAN_CODE, SYOKI_KASAN_TANI, RENSYOU_KASAN,"_s
          << u"  RENSYOU_KASAN_CODE, RENSYOU_KASAN_TANI, SEIKYU_GAKU, KOUHI_TANISU, KOUHI_SEIKYU_GAKU"_s
          << u"FROM R_KYUFU_SEIKYU WHERE SEIKYU_MONTH = :M AND RIYOUSYA_ID = :R"_s;
    q.bind(u"M"_s, month).bind(u"R"_s, riyousyaId);
    q.open();
    if (q.eof())
        return u"none"_s;
    QStringList cells;
    for (int i = 0; i < 9; ++i)
        cells << (q.field(i).isNull() ? u"-"_s : q.field(i).asString());
    return cells.join(u',');
}

void TestKyufuSeikyuCalc::periods()
{
    QFETCH(int, month);
    QFETCH(int, mode);
    QFETCH(int, serviceClass);
    QFETCH(bool, syokai);
    QFETCH(bool, rensyou);
    QFETCH(int, price);
    QFETCH(QString, stored);
    TestDatabase t;
    const int j = office(t, u"1310100011"_s, u"本町"_s, serviceClass, 2, 1, 3);
    const int r = person(t, u"青木"_s, u"一子"_s, u"ｱｵｷ"_s, 19350203, 2);
    sheet(t, r, month, {{u"HIHOKENSYA_NO"_s, u"0000011111"_s}});
    const TKyufuSeikyuCalc calc(t.dm(), month, mode, j, serviceClass);
    const TJigyousyoTanka tanka = calc.JigyousyoTanka();
    QVERIFY(tanka.ok());
    QCOMPARE(tanka.Tanka, price);
    TSeikyuCalcRow row;
    row.Ticked = true;
    row.Kaigodo = 12;
    row.RiyousyaId = r;
    row.HihokensyaNo = u"0000011111"_s;
    row.Syokai = syokai;
    row.Rensyou = rensyou;
    QCOMPARE(calc.Store({row}, tanka.Tanka), 1);
    QCOMPARE(storedRow(t, month, r), stored);
    // not a livelihood-protection case: nothing on public expense
    QCOMPARE(scalar(t, u"SELECT KOUHI_TANISU + KOUHI_SEIKYU_GAKU FROM R_KYUFU_SEIKYU"_s), 0);
}

// A recipient without care insurance (H) is claimed from the public expense of law 12 or 25 alone:
// its units and amount are also its public-expense ones, in every period and mode. One with a
// payer of neither law has no one to be claimed from, and a run that holds it stores nothing. An
// insured recipient is claimed from the insurer, whatever payer number stands beside.
void TestKyufuSeikyuCalc::livelihoodProtectionCopy_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("hihokensya");
    QTest::addColumn<QString>("payer");
    QTest::addColumn<QString>("claimed"); // "public", "insurance" or "refused"
    // the base fee with the initial addition: 650 units before April 2009, 712 before April 2014, 730
    for (const auto &[month, mode] : {std::pair{200903, 1}, std::pair{201204, 1}, std::pair{201504, 1},
                                      std::pair{201504, 2}}) {
        const QByteArray when = QByteArray::number(month) + " mode " + QByteArray::number(mode);
        QTest::addRow("%s H and 12", when.constData()) << month << mode << u"H000022222"_s << u"12131015"_s << u"public"_s;
        QTest::addRow("%s H and 25", when.constData()) << month << mode << u"H000022222"_s << u"25131015"_s << u"public"_s;
        QTest::addRow("%s other law", when.constData()) << month << mode << u"H000022222"_s << u"51131015"_s
                                                        << u"refused"_s;
        QTest::addRow("%s no payer", when.constData()) << month << mode << u"H000022222"_s << QString() << u"refused"_s;
        QTest::addRow("%s insured with 12", when.constData()) << month << mode << u"0000022222"_s << u"12131015"_s
                                                              << u"insurance"_s;
    }
    QTest::newRow("lower-case h") << 201504 << 1 << u"h000022222"_s << u"12131015"_s << u"insurance"_s;
    // law 25 (中国残留邦人等支援給付) began on 1 April 2008: nothing to claim from it before
    QTest::newRow("200803 H and 25") << 200803 << 1 << u"H000022222"_s << u"25131015"_s << u"before the law"_s;
    QTest::newRow("200803 H and 12") << 200803 << 1 << u"H000022222"_s << u"12131015"_s << u"public"_s;
    QTest::newRow("200804 H and 25") << 200804 << 1 << u"H000022222"_s << u"25131015"_s << u"public"_s;
    QTest::newRow("200803 insured with 25") << 200803 << 1 << u"0000022222"_s << u"25131015"_s << u"insurance"_s;
}

void TestKyufuSeikyuCalc::livelihoodProtectionCopy()
{
    QFETCH(int, month);
    QFETCH(int, mode);
    QFETCH(QString, hihokensya);
    QFETCH(QString, payer);
    QFETCH(QString, claimed);
    TestDatabase t;
    const int j = office(t, u"1310100011"_s, u"本町"_s, 46, 2, 1, 3);
    const int a = person(t, u"青木"_s, u"一子"_s, u"ｱｵｷ"_s, 19350203, 2);
    const int r = person(t, u"井上"_s, u"二郎"_s, u"ｲﾉｳｴ"_s, 19300710, 1);
    sheet(t, a, month, {});
    sheet(t, r, month, {});
    TSeikyuCalcRow other;
    other.Ticked = true;
    other.Kaigodo = 13;
    other.RiyousyaId = a;
    TSeikyuCalcRow row;
    row.Ticked = true;
    row.Kaigodo = 12;
    row.RiyousyaId = r;
    row.HihokensyaNo = hihokensya;
    row.KouhiFutanNo = payer;
    row.Syokai = true;
    const TKyufuSeikyuCalc calc(t.dm(), month, mode, j, 46);
    const int tanka = 1000;
    const int units = month < 200904 ? 650 : month < 201404 ? 412 + 300 : 430 + 300;
    if (claimed == u"refused"_s || claimed == u"before the law"_s) {
        QCOMPARE(calc.Unclaimable({other, row}), claimed == u"refused"_s ? QVector<int>{r} : QVector<int>());
        QCOMPARE(calc.BeforeKouhiBegan({other, row}), claimed == u"refused"_s ? QVector<int>() : QVector<int>{r});
        QVERIFY_THROWS_EXCEPTION(MorvintError, calc.Store({other, row}, tanka));
        QCOMPARE(scalar(t, u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU"_s), 0);
        return;
    }
    QVERIFY(calc.Unclaimable({other, row}).isEmpty());
    QVERIFY(calc.BeforeKouhiBegan({other, row}).isEmpty());
    QCOMPARE(calc.Store({other, row}, tanka), 2);
    const QString where = u" FROM R_KYUFU_SEIKYU WHERE RIYOUSYA_ID = "_s + QString::number(r);
    QCOMPARE(scalar(t, u"SELECT SEIKYU_GAKU"_s + where), units * 10);
    QCOMPARE(scalar(t, u"SELECT KOUHI_TANISU"_s + where), claimed == u"public"_s ? units : 0);
    QCOMPARE(scalar(t, u"SELECT KOUHI_SEIKYU_GAKU"_s + where), claimed == u"public"_s ? units * 10 : 0);
}

void TestKyufuSeikyuCalc::secondCalculationUpdates()
{
    TestDatabase t;
    const int j = office(t, u"1310100011"_s, u"本町"_s, 46, 2, 1, 3);
    const int r = person(t, u"青木"_s, u"一子"_s, u"ｱｵｷ"_s, 19350203, 2);
    sheet(t, r, 201504, {});
    sheet(t, r, 201505, {});
    TSeikyuCalcRow row;
    row.Ticked = true;
    row.Kaigodo = 12;
    row.RiyousyaId = r;
    row.Syokai = true;
    row.Rensyou = true;
    const TKyufuSeikyuCalc calc(t.dm(), 201504, 1, j, 46);
    calc.Store({row}, 1084);
    t.tr().commit();
    row.Syokai = false;
    row.Rensyou = false;
    row.HihokensyaNo = u"H000022222"_s;
    row.KouhiFutanNo = u"12131015"_s;
    calc.Store({row}, 1084);
    QCOMPARE(scalar(t, u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU"_s), 1);
    QCOMPARE(storedRow(t, 201504, r), u"462111,430,0,0,0,0,0,0,4661"_s);
    QCOMPARE(scalar(t, u"SELECT KOUHI_SEIKYU_GAKU FROM R_KYUFU_SEIKYU"_s), 4661);
    // another service month is a row of its own
    TKyufuSeikyuCalc(t.dm(), 201505, 1, j, 46).Store({row}, 1084);
    QCOMPARE(scalar(t, u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU"_s), 2);
}

void TestKyufuSeikyuCalc::untickedRowsAreLeftAlone()
{
    TestDatabase t;
    const int j = office(t, u"1310100011"_s, u"本町"_s, 46, 2, 1, 3);
    const int a = person(t, u"青木"_s, u"一子"_s, u"ｱｵｷ"_s, 19350203, 2);
    const int b = person(t, u"井上"_s, u"二郎"_s, u"ｲﾉｳｴ"_s, 19300710, 1);
    sheet(t, a, 201504, {});
    sheet(t, b, 201504, {});
    TSeikyuCalcRow ticked, unticked;
    ticked.Ticked = true;
    ticked.Kaigodo = 12;
    ticked.RiyousyaId = a;
    unticked.RiyousyaId = b;
    QCOMPARE(TKyufuSeikyuCalc(t.dm(), 201504, 1, j, 46).Store({unticked, ticked}, 1084), 1);
    QCOMPARE(scalar(t, u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU WHERE RIYOUSYA_ID = "_s + QString::number(b)), 0);
}

static TSeikyuCalcRow tickedRow(int riyousyaId)
{
    TSeikyuCalcRow row;
    row.Ticked = true;
    row.Kaigodo = 12;
    row.RiyousyaId = riyousyaId;
    row.Syokai = true;
    return row;
}

// The screen looks for gone recipients before its question; the run looks again as it writes: a
// recipient no longer in the recipient list, or without a sheet of the month, gets no claim, and
// a claim stored for one before stays as it was. The run stores the others and says whom it left.
void TestKyufuSeikyuCalc::goneRecipientsAreNotStored()
{
    TestDatabase t;
    const int j = office(t, u"1310100011"_s, u"本町"_s, 46, 2, 1, 3);
    const int a = person(t, u"青木"_s, u"一子"_s, u"ｱｵｷ"_s, 19350203, 2);
    const int b = person(t, u"井上"_s, u"二郎"_s, u"ｲﾉｳｴ"_s, 19300710, 1);
    const int c = person(t, u"上田"_s, u"三郎"_s, u"ｳｴﾀﾞ"_s, 19321111, 1);
    for (int id : {a, b, c})
        sheet(t, id, 201504, {});
    const TKyufuSeikyuCalc calc(t.dm(), 201504, 1, j, 46);
    QCOMPARE(calc.Store({tickedRow(c)}, 1084), 1);
    // b's sheet is deleted, and c with the recipient list's 削除 (the sheets stay)
    t.exec(u"DELETE FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = "_s + QString::number(b));
    t.exec(u"DELETE FROM M_RIYOUSYA WHERE RIYOUSYA_ID = "_s + QString::number(c));

    TSeikyuCalcGone gone;
    QCOMPARE(calc.Store({tickedRow(c), tickedRow(a), tickedRow(b)}, 1084, nullptr, &gone), 1);
    QCOMPARE(gone.Recipients, QVector<int>{c});
    QCOMPARE(gone.Sheets, QVector<int>{b});
    QCOMPARE(storedRow(t, 201504, a), u"462111,430,1,464001,300,0,0,0,7913"_s);
    QCOMPARE(scalar(t, u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU WHERE RIYOUSYA_ID = "_s + QString::number(b)), 0);
    QCOMPARE(storedRow(t, 201504, c), u"462111,430,1,464001,300,0,0,0,7913"_s);
}

void TestKyufuSeikyuCalc::failureRollsBackTheWholeRun()
{
    TestDatabase t;
    const int j = office(t, u"1310100011"_s, u"本町"_s, 46, 2, 1, 3);
    const int a = person(t, u"青木"_s, u"一子"_s, u"ｱｵｷ"_s, 19350203, 2);
    const int b = person(t, u"井上"_s, u"二郎"_s, u"ｲﾉｳｴ"_s, 19300710, 1);
    sheet(t, a, 201504, {});
    sheet(t, b, 201504, {});
    // The server refuses b's row.
    t.exec(u"CREATE EXCEPTION E_CALC_REFUSED 'refused by the test'"_s);
    t.exec(u"CREATE TRIGGER T_CALC_REFUSE FOR R_KYUFU_SEIKYU BEFORE INSERT OR UPDATE AS BEGIN"
           " IF (NEW.RIYOUSYA_ID = "_s + QString::number(b) + u") THEN EXCEPTION E_CALC_REFUSED; END"_s);
    // Work of the screen pending before the run (the ticked list) is not the run's to undo.
    insert(t, u"P_RIYOUSYA"_s, {{u"RIYOUSYA_ID"_s, a}, {u"PRINT_NO"_s, 0}});
    // a's older claim, stored before, is updated by the run and must come back unchanged
    TSeikyuCalcRow first;
    first.Ticked = true;
    first.Kaigodo = 12;
    first.RiyousyaId = a;
    TKyufuSeikyuCalc(t.dm(), 201504, 1, j, 46).Store({first}, 1084);
    first.Syokai = true;
    TSeikyuCalcRow second;
    second.Ticked = true;
    second.Kaigodo = 12;
    second.RiyousyaId = b;
    bool failed = false;
    try {
        TKyufuSeikyuCalc(t.dm(), 201504, 1, j, 46).Store({first, second}, 1084);
    } catch (const FbError &e) {
        failed = true;
        QVERIFY2(e.message().contains(u"refused by the test"_s), qPrintable(e.message()));
    }
    QVERIFY(failed);
    QCOMPARE(storedRow(t, 201504, a), u"462111,430,0,0,0,0,0,0,4661"_s);
    QCOMPARE(scalar(t, u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU"_s), 1);
    QCOMPARE(scalar(t, u"SELECT COUNT(*) FROM P_RIYOUSYA"_s), 1);
    // the transaction goes on: the next run works
    first.Syokai = false;
    QCOMPARE(TKyufuSeikyuCalc(t.dm(), 201504, 1, j, 46).Store({first}, 1084), 1);
}

static qint64 claimsOnAnotherConnection(TestDatabase &t)
{
    const std::unique_ptr<TDM1> other = t.connect();
    TQuery q(other->DB_MORVINT);
    q.SQL << u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU WHERE SEIKYU_MONTH = 201504 AND SEIKYU_GAKU = 7913"_s;
    q.open();
    return q.field(0).asInt64();
}

// Stored means committed: another terminal sees the claim at once, and a failed read elsewhere in
// the program that rolls the shared transaction back does not take it away.
void TestKyufuSeikyuCalc::storedClaimIsCommitted()
{
    TestDatabase t;
    const int j = office(t, u"1310100011"_s, u"本町"_s, 46, 2, 1, 3);
    const int r = person(t, u"青木"_s, u"一子"_s, u"ｱｵｷ"_s, 19350203, 2);
    sheet(t, r, 201504, {});
    QCOMPARE(TKyufuSeikyuCalc(t.dm(), 201504, 1, j, 46).Store({tickedRow(r)}, 1084), 1);
    QVERIFY(!t.tr().inTransaction());
    QCOMPARE(claimsOnAnotherConnection(t), 1);
    // a later screen's read fails and rolls back what is open
    TQuery q(t.db());
    q.SQL << u"SELECT NO_SUCH_COLUMN FROM R_KYUFU_SEIKYU"_s;
    QVERIFY_THROWS_EXCEPTION(FbError, q.open());
    t.tr().rollbackQuietly();
    QCOMPARE(storedRow(t, 201504, r), u"462111,430,1,464001,300,0,0,0,7913"_s);
    QCOMPARE(claimsOnAnotherConnection(t), 1);
}

// The program killed right after 請求計算: the claim is in the database when it is opened again.
void TestKyufuSeikyuCalc::storedClaimSurvivesAKillOfTheProgram()
{
    TestDatabase t;
    const int j = office(t, u"1310100011"_s, u"本町"_s, 46, 2, 1, 3);
    const int r = person(t, u"青木"_s, u"一子"_s, u"ｱｵｷ"_s, 19350203, 2);
    sheet(t, r, 201504, {});
    t.tr().commit();
    t.db().close(); // the embedded engine of one process at a time
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"MORVINT_CALC_CHILD"_s, u"%1|%2|%3"_s.arg(t.path()).arg(j).arg(r));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    QByteArray out;
    while (!out.contains("stored") && child.waitForReadyRead(60000))
        out += child.readAllStandardOutput();
    QVERIFY2(out.contains("stored"), out.constData());
    QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    t.db().open();
    QCOMPARE(storedRow(t, 201504, r), u"462111,430,1,464001,300,0,0,0,7913"_s);
}

void TestKyufuSeikyuCalc::differenceFromTheStoredClaim_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("change"); // what differs from the calculation now
    QTest::addColumn<int>("difference");
    const int none = int(TSeikyuCalcDifference::None), amount = int(TSeikyuCalcDifference::Amount),
              claim = int(TSeikyuCalcDifference::Claim);
    QTest::newRow("nothing") << 201504 << QString() << none;
    QTest::newRow("initial addition ticked") << 201504 << u"syokai"_s << claim;
    QTest::newRow("cooperation addition ticked") << 201504 << u"rensyou"_s << claim;
    QTest::newRow("cooperation before 200904 has no line") << 200903 << u"rensyou"_s << none;
    QTest::newRow("initial addition before 200904") << 200903 << u"syokai"_s << claim;
    QTest::newRow("another unit price") << 201504 << u"tanka"_s << amount;
    QTest::newRow("no price: amounts not compared") << 201504 << u"unpriced"_s << none;
    QTest::newRow("public expense gone from the sheet") << 201504 << u"payer"_s << claim;
    QTest::newRow("the programme's claim read as care benefit") << 201504 << u"mode"_s << claim;
    QTest::newRow("an establishment of class 43") << 201504 << u"class"_s << claim;
    QTest::newRow("the sheet now 要介護2") << 201504 << u"kaigodo"_s << claim;
}

// What 請求計算 stored for a livelihood-protection recipient (class 46, mode 1, 10.84 yen),
// compared with what it would store now.
void TestKyufuSeikyuCalc::differenceFromTheStoredClaim()
{
    QFETCH(int, month);
    QFETCH(QString, change);
    QFETCH(int, difference);
    TestDatabase t;
    TSeikyuCalcRow row;
    row.Ticked = true;
    row.Kaigodo = 12;
    row.RiyousyaId = 1;
    row.HihokensyaNo = u"H000022222"_s;
    row.KouhiFutanNo = u"12131015"_s;
    TSeikyuCalcClaim stored = TKyufuSeikyuCalc(t.dm(), month, change == u"mode"_s ? 2 : 1, 1, 46).Compute(row, 1084);
    QVERIFY(stored.KouhiTanisu > 0);
    std::optional<int> tanka = 1084;
    if (change == u"syokai"_s)
        row.Syokai = true;
    else if (change == u"rensyou"_s)
        row.Rensyou = true;
    else if (change == u"tanka"_s)
        tanka = 1140;
    else if (change == u"unpriced"_s) {
        tanka = std::nullopt;
        stored.SeikyuGaku += 1;
    } else if (change == u"payer"_s)
        row.KouhiFutanNo.clear();
    else if (change == u"kaigodo"_s)
        row.Kaigodo = 22;
    const TKyufuSeikyuCalc now(t.dm(), month, 1, 1, change == u"class"_s ? 43 : 46);
    QCOMPARE(int(now.Difference(row, tanka, stored)), difference);
}

// Each fee is for some care levels only, those of the month's sheet: 介護予防支援費 for 要支援1
// and 2 in every period (経過的要介護 went with the 要介護 levels), the programme's fee also for
// 事業対象者. Any other level is left out, and a claim stored for it before is removed.
void TestKyufuSeikyuCalc::feeOnlyForItsCareLevels_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("kaigodo");
    QTest::addColumn<bool>("claimed");
    QTest::newRow("200803 要支援1") << 200803 << 1 << 12 << true;
    QTest::newRow("200803 経過的要介護") << 200803 << 1 << 11 << false;
    QTest::newRow("200803 要介護2") << 200803 << 1 << 22 << false;
    QTest::newRow("200904 要支援2") << 200904 << 1 << 13 << true;
    QTest::newRow("200904 経過的要介護") << 200904 << 1 << 11 << false;
    QTest::newRow("200904 要介護2") << 200904 << 1 << 22 << false;
    QTest::newRow("201404 要介護1") << 201404 << 1 << 21 << false;
    QTest::newRow("201504 care benefit 要介護2") << 201504 << 1 << 22 << false;
    QTest::newRow("201504 care benefit 要介護5") << 201504 << 1 << 25 << false;
    QTest::newRow("201504 care benefit 事業対象者") << 201504 << 1 << 6 << false;
    QTest::newRow("201504 care benefit 非該当") << 201504 << 1 << 1 << false;
    QTest::newRow("201504 care benefit no level") << 201504 << 1 << 0 << false;
    QTest::newRow("201504 programme 事業対象者") << 201504 << 2 << 6 << true;
    QTest::newRow("201504 programme 要支援1") << 201504 << 2 << 12 << true;
    QTest::newRow("201504 programme 要介護2") << 201504 << 2 << 22 << false;
    QTest::newRow("201504 programme 非該当") << 201504 << 2 << 1 << false;
}

void TestKyufuSeikyuCalc::feeOnlyForItsCareLevels()
{
    QFETCH(int, month);
    QFETCH(int, mode);
    QFETCH(int, kaigodo);
    QFETCH(bool, claimed);
    TestDatabase t;
    const int j = office(t, u"1310100011"_s, u"本町"_s, 46, 2, 1, 3);
    const int a = person(t, u"青木"_s, u"一子"_s, u"ｱｵｷ"_s, 19350203, 2);
    const int b = person(t, u"井上"_s, u"二郎"_s, u"ｲﾉｳｴ"_s, 19300710, 1);
    sheet(t, a, month, {});
    sheet(t, b, month, {});
    const TKyufuSeikyuCalc calc(t.dm(), month, mode, j, 46);
    TSeikyuCalcRow other, row;
    other.Ticked = row.Ticked = true;
    other.Kaigodo = 13;
    other.RiyousyaId = a;
    row.RiyousyaId = b;
    // b's claim as a calculation that asked no care level stored it
    row.Kaigodo = 12;
    calc.Store({row}, 1000);
    t.tr().commit();

    row.Kaigodo = kaigodo;
    QVector<int> leftOut;
    QCOMPARE(calc.Store({other, row}, 1000, &leftOut), claimed ? 2 : 1);
    QCOMPARE(leftOut, claimed ? QVector<int>() : QVector<int>{b});
    QCOMPARE(scalar(t, u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU WHERE RIYOUSYA_ID = "_s + QString::number(b)),
             claimed ? 1 : 0);
    QCOMPARE(scalar(t, u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU WHERE RIYOUSYA_ID = "_s + QString::number(a)), 1);
    // a claim stored for a level the fee is not for never reads as up to date
    const TSeikyuCalcClaim old = calc.Compute(row, 1000);
    QCOMPARE(calc.Difference(row, 1000, old) == TSeikyuCalcDifference::None, claimed);
}

// The program of the kill test: calculates one claim on the database named in Spec
// ("path|establishment|recipient"), says so, and waits to be killed with its connection open.
static int calculateAndWait(const QString &spec)
{
    const QStringList parts = spec.split(u'|');
    TDM1 dm;
    ConnectionSettings s = ConnectionSettings::fromIni();
    s.Connect = 1;
    s.Path = parts.value(0);
    dm.applySettings(s);
    TKyufuSeikyuCalc(dm, 201504, 1, parts.value(1).toInt(), 46).Store({tickedRow(parts.value(2).toInt())}, 1084);
    std::printf("stored\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString child = qEnvironmentVariable("MORVINT_CALC_CHILD");
    if (!child.isEmpty())
        return calculateAndWait(child);
    TestKyufuSeikyuCalc t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_kyufuseikyucalc.moc"
