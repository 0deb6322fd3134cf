// The care-benefit ("711") and comprehensive-programme ("71R") claim writers against a real database.
#include "ClaimFixture.h"
#include "Clock.h"
#include "CsvFile.h"
#include "ScriptedPrompter.h"
#include "SubmissionFile.h"
#include "TestDatabase.h"
#include "UnitEra.h"
#include "UnitKaigoseikyuJigyouClass.h"

#include <QDir>
#include <QMap>
#include <QFile>
#include <QTest>

using namespace ClaimFixture;

// The work copies' dates read in the century of this day.
const FixedClock Today(QDateTime(QDate(2015, 6, 10), QTime(9, 0)));

class TestSeikyuWriter : public QObject
{
    Q_OBJECT
private slots:
    void golden711Before200904();
    void golden711From200904();
    void golden71R();
    void claimClassCode_data();
    void claimClassCode();
    void workCopyAsksAndSaysNothing();
    void unitPriceByPeriod_data();
    void unitPriceByPeriod();
    void notCalculatedRecipientsWriteNothing();
    void declinedOverwriteRollsBackTheLog();
    void writeFailureRollsBackTheLog();
    void logIgnoresTheServiceMonth();
    void regionalGradeMustBeSetFrom201204();
    void summaryOverflowFailsTheRun();
    void textThatBreaksTheFileIsRefused();
    void waveDashAndMinusReachTheFileAsWindowsBytes();
    void noComprehensiveRecipient();
    void twoComprehensiveRunsStartEmpty();
    void oneAdditionAndTheLivelihoodTest();
    void careLevelAndOpenDatesInTheStatements_data();
    void careLevelAndOpenDatesInTheStatements();
    void certificationDatesTheIntakeRequires_data();
    void certificationDatesTheIntakeRequires();
    void summaryUnitsAreTheStatementsSum_data();
    void summaryUnitsAreTheStatementsSum();
    void numberThatIsNoNumberIsRefused_data();
    void numberThatIsNoNumberIsRefused();
    void publicExpenseAloneByLaw_data();
    void publicExpenseAloneByLaw();
    void noCareInsuranceAndNoPayerIsRefused_data();
    void noCareInsuranceAndNoPayerIsRefused();
    void insuredWithAPayerIsClaimedFromTheInsurer_data();
    void insuredWithAPayerIsClaimedFromTheInsurer();
    void publicExpenseTheIntakeCannotTakeIsRefused_data();
    void publicExpenseTheIntakeCannotTakeIsRefused();

private:
    struct Ids
    {
        int j1, r1, r2, r3;
    };
    // Three recipients with sheets for the month; r2 is a livelihood-protection case.
    static Ids fixture(TestDatabase &t, int kyufuMonth, int kaitei2012 = 1);
    // The work copy of the claim for claim month kyufuMonth + 1: kind 0 before April 2009, else
    // the Kind of CreateKyufuSeikyuData200904.
    static TClaimRun writeWorkCopy(TestDatabase &t, const QString &path, int jigyousyoId, int kyufuMonth, int kind,
                                   Prompter &p);
};

TestSeikyuWriter::Ids TestSeikyuWriter::fixture(TestDatabase &t, int m, int kaitei2012)
{
    Ids ids;
    ids.j1 = jigyousyo(t, u"1234567890"_s, 0, 2, kaitei2012, 0, 46);
    ids.r1 = riyousya(t, u"山田"_s, u"花子"_s, u"ﾔﾏﾀﾞﾊﾅｺ"_s, 19300115, 2);
    ids.r2 = riyousya(t, u"佐藤"_s, u"一郎"_s, u"ｻﾄｳｲﾁﾛｳ"_s, 19280301, 1);
    ids.r3 = riyousya(t, u"鈴木"_s, u"次郎"_s, u"ｽｽﾞｷｼﾞﾛｳ"_s, 19351010, 1);
    const bool old = m < 201504;
    month(t, ids.r1, m,
          {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"0000012345"_s}, {u"KAIGODO"_s, 12},
           {u"NINTEI_START_DATE"_s, old ? 20080401 : 20150401}, {u"NINTEI_END_DATE"_s, old ? 20090331 : 20160331},
           {u"KEIKAKU_DATE"_s, old ? 20080325 : 20150325}, {u"KEIKAKU_TANTOUSYA_NO"_s, 1234567},
           {u"TEKIYOU"_s, u"摘要テスト"_s}});
    month(t, ids.r2, m,
          {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"H000067890"_s},
           {u"KOUHI_FUTAN_NO"_s, u"12131011"_s}, {u"KOUHI_JYUKYU_NO"_s, u"1234567"_s}, {u"KAIGODO"_s, 13},
           {u"NINTEI_START_DATE"_s, old ? 20080601 : 20150601}, {u"NINTEI_END_DATE"_s, old ? 20090531 : 20160531},
           {u"KEIKAKU_DATE"_s, old ? 20080520 : 20150520}, {u"KEIKAKU_TANTOUSYA_NO"_s, 0}, {u"TEKIYOU"_s, u""_s}});
    month(t, ids.r3, m,
          {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"0000099999"_s}, {u"KAIGODO"_s, 12},
           {u"NINTEI_START_DATE"_s, 20150401}, {u"NINTEI_END_DATE"_s, 20160331}});
    t.tr().commit();
    return ids;
}

TClaimRun TestSeikyuWriter::writeWorkCopy(TestDatabase &t, const QString &path, int jigyousyoId, int kyufuMonth,
                                          int kind, Prompter &p)
{
    return kind == 0 ? CreateKyufuSeikyuData(t.dm(), path, jigyousyoId, kyufuMonth, kyufuMonth + 1, MediaWorkCopy, p)
                     : CreateKyufuSeikyuData200904(t.dm(), path, jigyousyoId, kyufuMonth, kyufuMonth + 1,
                                                   MediaWorkCopy, kind, p);
}

static int countLog(TestDatabase &t)
{
    TQuery q(t.db());
    q.SQL << u"SELECT COUNT(*) AS C FROM TEMP_KYUFU_SEIKYU"_s;
    q.open();
    return q.fieldByName(u"C"_s).asInteger();
}

// Rows that survive a rollback of whatever is still pending: only committed ones.
static int committedLog(TestDatabase &t)
{
    if (t.tr().inTransaction())
        t.tr().rollback();
    return countLog(t);
}

void TestSeikyuWriter::golden711Before200904()
{
    TestDatabase t;
    const Ids ids = fixture(t, 200903);
    seikyu(t, ids.r1, 200903, 462111, 400, 4144);
    seikyu(t, ids.r2, 200903, 462112, 650, 6734);
    printList(t, {ids.r1, ids.r2});
    t.tr().commit();
    const QString path = t.dir() + u"/SEIKYU.CSV"_s;
    ScriptedPrompter p;
    const TClaimRun run = CreateKyufuSeikyuData(t.dm(), path, ids.j1, 200903, 200904, MediaTransmission, p);
    QCOMPARE(run.Outcome, ClaimRunOutcome::Written);
    QCOMPARE(run.Count, 2);
    QCOMPARE(readFile(path), readFile(QStringLiteral(GOLDEN_DIR "/seikyu_711_200903.csv")));
    QCOMPARE(p.texts(), QStringList{u"国保請求データの作成が終了しました。\n\n作成先："_s + path});
    QCOMPARE(committedLog(t), 2);
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM TEMP_KYUFU_SEIKYU WHERE SEIKYU_MONTH = 200904 AND KYUFU_MONTH = 200903"
                      " AND SAISEIKYU_MONTH = 0"_s),
             2);
}

void TestSeikyuWriter::golden711From200904()
{
    TestDatabase t;
    const Ids ids = fixture(t, 201504);
    seikyu(t, ids.r1, 201504, 462111, 430, 11742, 300, 300);
    seikyu(t, ids.r2, 201504, 462111, 430, 4902);
    printList(t, {ids.r1, ids.r2});
    t.tr().commit();
    const QString path = t.dir() + u"/SEIKYU.CSV"_s;
    ScriptedPrompter p;
    const TClaimRun run = CreateKyufuSeikyuData200904(t.dm(), path, ids.j1, 201504, 201505, MediaTransmission, 1, p);
    QCOMPARE(run.Outcome, ClaimRunOutcome::Written);
    QCOMPARE(readFile(path), readFile(QStringLiteral(GOLDEN_DIR "/seikyu_711_201504.csv")));
    QCOMPARE(committedLog(t), 2);
}

void TestSeikyuWriter::golden71R()
{
    TestDatabase t;
    const Ids ids = fixture(t, 201504);
    t.exec(u"UPDATE R_KYUFU_MONTH SET TEKIYOU = '' WHERE RIYOUSYA_ID = "_s + QString::number(ids.r2));
    seikyu(t, ids.r1, 201504, 11477265, 430, 11742, 300, 300);
    seikyu(t, ids.r2, 201504, 11477265, 430, 4902);
    seikyu(t, ids.r3, 201504, 11477265, 0, 0); // no units: not in the file and no case of the claim
    printList(t, {ids.r1, ids.r2, ids.r3});
    t.tr().commit();
    const QString path = t.dir() + u"/JIGYOU.CSV"_s;
    ScriptedPrompter p;
    const TClaimRun run = CreateKyufuSeikyuData200904(t.dm(), path, ids.j1, 201504, 201505, MediaTransmission, 2, p);
    QCOMPARE(run.Outcome, ClaimRunOutcome::Written);
    QCOMPARE(run.Count, 3);
    QCOMPARE(readFile(path), readFile(QStringLiteral(GOLDEN_DIR "/jigyou_71R_201504.csv")));
    // only the recipients the file carries are logged as claimed
    QCOMPARE(committedLog(t), 2);
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM TEMP_KYUFU_SEIKYU WHERE RIYOUSYA_ID = "_s + QString::number(ids.r3)), 0);
}

// 請求情報区分コード (column 7 of "7111" and "7113") from the federation's code list: "02"
// 居宅介護支援・介護予防支援 on both lines of a care-benefit claim, insurance and livelihood
// protection, in every period; "06" 介護予防ケアマネジメント費 on the comprehensive-programme claim.
void TestSeikyuWriter::claimClassCode_data()
{
    QTest::addColumn<int>("kyufuMonth");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("lines"); // per summary line: record kind, 保険/公費, law, class
    const QStringList care{u"7111,1,0,02"_s, u"7111,2,12,02"_s};
    QTest::newRow("711 before April 2009") << 200903 << 0 << care;
    QTest::newRow("711 April 2015") << 201504 << 1 << care;
    QTest::newRow("71R April 2015") << 201504 << 2 << QStringList{u"7113,1,0,06"_s, u"7113,2,12,06"_s};
}

void TestSeikyuWriter::claimClassCode()
{
    QFETCH(int, kyufuMonth);
    QFETCH(int, kind);
    QFETCH(QStringList, lines);
    TestDatabase t;
    const Ids ids = fixture(t, kyufuMonth);
    const int code = kind == 2 ? 11477265 : 462111;
    seikyu(t, ids.r1, kyufuMonth, code, 430, 4902);
    seikyu(t, ids.r2, kyufuMonth, code, 430, 4902); // livelihood protection
    printList(t, {ids.r1, ids.r2});
    t.tr().commit();
    const QString work = t.dir() + u"/tmp.csv"_s;
    ScriptedPrompter p;
    const TClaimRun run = writeWorkCopy(t, work, ids.j1, kyufuMonth, kind, p);
    QVERIFY2(run.written(), qPrintable(run.Message));
    const QList<QByteArray> file = readFile(work).split('\n');
    QStringList summaries;
    for (const QByteArray &line : file) {
        const QList<QByteArray> cells = line.split(',');
        if (cells.size() > 7 && (cells[2] == "\"7111\"" || cells[2] == "\"7113\""))
            summaries << QString::fromLatin1(cells[2] + ',' + cells[5] + ',' + cells[6] + ',' + cells[7]).remove(u'"');
    }
    QCOMPARE(summaries, lines);
}

void TestSeikyuWriter::workCopyAsksAndSaysNothing()
{
    TestDatabase t;
    const Ids ids = fixture(t, 201504);
    seikyu(t, ids.r1, 201504, 462111, 430, 4902);
    printList(t, {ids.r1});
    t.tr().commit();
    const QString work = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    QFile f(work);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("old\r\n");
    f.close();
    ScriptedPrompter p;
    QVERIFY(CreateKyufuSeikyuData200904(t.dm(), work, ids.j1, 201504, 201505, MediaWorkCopy, 1, p).written());
    QVERIFY(p.log.isEmpty());
    TCsvFile csv(Today);
    csv.LoadFromFile(work);
    QCOMPARE(csv.GetRowCount(), 4);
    QCOMPARE(csv.GetCellText(9, 0), u"0"_s);
    QCOMPARE(csv.GetCellText(2, 2), u"8125"_s);
}

void TestSeikyuWriter::unitPriceByPeriod_data()
{
    QTest::addColumn<int>("kyufuMonth");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("price");
    // The office: regional class 2 (甲地) before April 2012, grade 0 (１級地) from then on.
    QTest::newRow("8123 200903") << 200903 << 0 << 7 << u"1036"_s;
    QTest::newRow("8125 200904") << 200904 << 1 << 7 << u"1042"_s;
    QTest::newRow("8125 201203") << 201203 << 1 << 7 << u"1042"_s;
    QTest::newRow("8125 201204") << 201204 << 1 << 7 << u"1126"_s;
    QTest::newRow("8125 201503") << 201503 << 1 << 7 << u"1126"_s;
    QTest::newRow("8125 201504") << 201504 << 1 << 7 << u"1140"_s;
    QTest::newRow("8171 10 201503") << 201503 << 2 << 16 << u"1126"_s;
    QTest::newRow("8171 10 201504") << 201504 << 2 << 16 << u"1140"_s;
}

void TestSeikyuWriter::unitPriceByPeriod()
{
    QFETCH(int, kyufuMonth);
    QFETCH(int, kind);
    QFETCH(int, col);
    QFETCH(QString, price);
    TestDatabase t;
    const Ids ids = fixture(t, kyufuMonth);
    seikyu(t, ids.r1, kyufuMonth, kind == 2 ? 11477265 : 462111, 400, 4000);
    printList(t, {ids.r1});
    t.tr().commit();
    const QString work = t.dir() + u"/tmp.csv"_s;
    ScriptedPrompter p;
    const TClaimRun run = writeWorkCopy(t, work, ids.j1, kyufuMonth, kind, p);
    QVERIFY2(run.written(), qPrintable(run.Message));
    TCsvFile csv(Today);
    csv.LoadFromFile(work);
    // the recipient's last line: "8123"/"8125" line 99, or the "8171" "10" line
    QCOMPARE(csv.GetCellText(col, csv.GetRowCount() - 2), price);
}

void TestSeikyuWriter::notCalculatedRecipientsWriteNothing()
{
    TestDatabase t;
    const Ids ids = fixture(t, 201504);
    printList(t, {ids.r1, ids.r2}); // ticked, but never calculated
    t.tr().commit();
    const QString work = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    QFile f(work);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("last month\r\n");
    f.close();
    for (int media : {MediaTransmission, MediaWorkCopy}) {
        const QString path = media == MediaWorkCopy ? work : t.dir() + u"/SEIKYU.CSV"_s;
        ScriptedPrompter p;
        const TClaimRun run = CreateKyufuSeikyuData200904(t.dm(), path, ids.j1, 201504, 201505, media, 1, p);
        QCOMPARE(run.Outcome, ClaimRunOutcome::NothingToWrite);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(p.texts(), QStringList{u"作成可能なデータは存在しなかったため作成されませんでした。"_s});
    }
    QCOMPARE(committedLog(t), 0);
}

void TestSeikyuWriter::declinedOverwriteRollsBackTheLog()
{
    TestDatabase t;
    const Ids ids = fixture(t, 201504);
    seikyu(t, ids.r1, 201504, 462111, 430, 4902);
    printList(t, {ids.r1});
    t.tr().commit();
    const QString path = t.dir() + u"/SEIKYU.CSV"_s;
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("sent\r\n");
    f.close();
    ScriptedPrompter p;
    p.answers << Prompter::IDNO;
    QCOMPARE(CreateKyufuSeikyuData200904(t.dm(), path, ids.j1, 201504, 201505, MediaTransmission, 1, p).Outcome,
             ClaimRunOutcome::Declined);
    QCOMPARE(p.log.size(), 1);
    QCOMPARE(p.log[0].text, u"請求年月：平成27年05月\n\rﾌｧｲﾙ名："_s + path
                                + u"\n\r既に同名のﾌｧｲﾙが存在しています。\n\rこのまま上書きを行いますか？"_s);
    QCOMPARE(readFile(path), QByteArray("sent\r\n"));
    // whatever commits next must not commit a log for a file that was not written
    t.tr().startTransaction();
    t.tr().commit();
    QCOMPARE(countLog(t), 0);
}

void TestSeikyuWriter::writeFailureRollsBackTheLog()
{
    TestDatabase t;
    const Ids ids = fixture(t, 200903);
    seikyu(t, ids.r1, 200903, 462111, 400, 4144);
    printList(t, {ids.r1});
    t.tr().commit();
    const QString path = t.dir() + u"/no/such/SEIKYU.CSV"_s;
    ScriptedPrompter p;
    const TClaimRun run = CreateKyufuSeikyuData(t.dm(), path, ids.j1, 200903, 200904, MediaFloppy, p);
    QCOMPARE(run.Outcome, ClaimRunOutcome::Failed);
    QCOMPARE(p.log.size(), 1);
    QVERIFY(p.log[0].text.startsWith(u"国保請求データの作成に失敗しました。"_s));
    QCOMPARE(committedLog(t), 0);
}

void TestSeikyuWriter::logIgnoresTheServiceMonth()
{
    TestDatabase t;
    const Ids ids = fixture(t, 201504);
    seikyu(t, ids.r1, 201504, 462111, 430, 4902);
    printList(t, {ids.r1});
    insert(t, u"TEMP_KYUFU_SEIKYU"_s, {{u"RIYOUSYA_ID"_s, ids.r1}, {u"SEIKYU_MONTH"_s, 201505},
                                   {u"KYUFU_MONTH"_s, 201503}, {u"SAISEIKYU_MONTH"_s, 0}});
    t.tr().commit();
    ScriptedPrompter p;
    QVERIFY(CreateKyufuSeikyuData200904(t.dm(), t.dir() + u"/a.csv"_s, ids.j1, 201504, 201505, MediaWorkCopy, 1,
                                        p).written());
    QVERIFY(CreateKyufuSeikyuData200904(t.dm(), t.dir() + u"/a.csv"_s, ids.j1, 201504, 201505, MediaWorkCopy, 1,
                                        p).written());
    QCOMPARE(committedLog(t), 1);
}

void TestSeikyuWriter::regionalGradeMustBeSetFrom201204()
{
    TestDatabase t;
    const Ids ids = fixture(t, 201504, 0);
    seikyu(t, ids.r1, 201504, 462111, 430, 4902);
    printList(t, {ids.r1});
    month(t, ids.r1, 201103,
          {{u"HIHOKENSYA_NO"_s, u"0000012345"_s}, {u"NINTEI_START_DATE"_s, 20100401}, {u"NINTEI_END_DATE"_s, 20110331}});
    seikyu(t, ids.r1, 201103, 462111, 412, 4293);
    t.tr().commit();
    const QString work = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    ScriptedPrompter p;
    TClaimRun run = CreateKyufuSeikyuData200904(t.dm(), work, ids.j1, 201504, 201505, MediaWorkCopy, 1, p);
    QCOMPARE(run.Outcome, ClaimRunOutcome::Refused);
    QCOMPARE(run.Count, 0);
    QCOMPARE(p.texts(), QStringList{u"事業所の登録で地域区分（平成24～29年）を設定してください。"_s});
    QVERIFY(!QFile::exists(work));
    // before April 2012 the older regional class is enough: 甲地 gives 10.42 yen
    ScriptedPrompter q;
    QVERIFY(CreateKyufuSeikyuData200904(t.dm(), work, ids.j1, 201103, 201104, MediaWorkCopy, 1, q).written());
    TCsvFile csv(Today);
    csv.LoadFromFile(work);
    QCOMPARE(csv.GetCellText(7, 2), u"1042"_s);
}

void TestSeikyuWriter::summaryOverflowFailsTheRun()
{
    TestDatabase t;
    const Ids ids = fixture(t, 201504);
    // two livelihood-protection claims whose sum does not fit the summary's amounts
    t.exec(u"UPDATE R_KYUFU_MONTH SET HIHOKENSYA_NO = 'H000011111', KOUHI_FUTAN_NO = '12000001', KOUHI_JYUKYU_NO = '7654321' WHERE RIYOUSYA_ID = "_s
           + QString::number(ids.r1));
    seikyu(t, ids.r1, 201504, 462111, 430, 2000000000);
    seikyu(t, ids.r2, 201504, 462111, 430, 2000000000);
    printList(t, {ids.r1, ids.r2});
    t.tr().commit();
    const QString path = t.dir() + u"/SEIKYU.CSV"_s;
    ScriptedPrompter p;
    const TClaimRun run = CreateKyufuSeikyuData200904(t.dm(), path, ids.j1, 201504, 201505, MediaTransmission, 1, p);
    QCOMPARE(run.Outcome, ClaimRunOutcome::Failed);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(p.log.size(), 1);
    QVERIFY(p.log[0].text.startsWith(u"国保請求データの作成に失敗しました。"_s));
    QCOMPARE(committedLog(t), 0);
}

void TestSeikyuWriter::textThatBreaksTheFileIsRefused()
{
    TestDatabase t;
    const Ids ids = fixture(t, 201504);
    t.exec(u"UPDATE R_KYUFU_MONTH SET TEKIYOU = '二行' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'の摘要' WHERE RIYOUSYA_ID = "_s
           + QString::number(ids.r2));
    seikyu(t, ids.r1, 201504, 462111, 430, 4902);
    seikyu(t, ids.r2, 201504, 462111, 430, 4902);
    printList(t, {ids.r1, ids.r2});
    t.tr().commit();
    for (int kind : {1, 2}) {
        const QString path = t.dir() + u"/SEIKYU.CSV"_s;
        ScriptedPrompter p;
        const TClaimRun run = CreateKyufuSeikyuData200904(t.dm(), path, ids.j1, 201504, 201505, MediaTransmission,
                                                          kind, p);
        QCOMPARE(run.Outcome, ClaimRunOutcome::Refused);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(p.texts(), QStringList{u"利用者「佐藤 一郎」（ID "_s + QString::number(ids.r2)
                                        + u"）の摘要に、提出ファイルに書けない文字「改行」があります。"_s});
        QCOMPARE(committedLog(t), 0);
    }
}

// A remark copied from a web page carries the JIS wave dash, minus sign and em dash: stored as the
// Windows forms' bytes, they reach the file as 0x8160, 0x817C and 0x815C.
void TestSeikyuWriter::waveDashAndMinusReachTheFileAsWindowsBytes()
{
    TestDatabase t;
    const Ids ids = fixture(t, 201504);
    TQuery u(t.db());
    u.SQL << u"UPDATE R_KYUFU_MONTH SET TEKIYOU = :TEKIYOU WHERE RIYOUSYA_ID = :RIYOUSYA_ID"_s;
    u.bind(u"TEKIYOU"_s, u"9時〜17時−—"_s).bind(u"RIYOUSYA_ID"_s, ids.r1);
    u.execSQL();
    seikyu(t, ids.r1, 201504, 462111, 430, 4902);
    printList(t, {ids.r1});
    t.tr().commit();
    const QString path = t.dir() + u"/SEIKYU.CSV"_s;
    ScriptedPrompter p;
    QVERIFY(CreateKyufuSeikyuData200904(t.dm(), path, ids.j1, 201504, 201505, MediaTransmission, 1, p).written());
    const QByteArray bytes = readFile(path);
    QVERIFY2(bytes.contains("\"9\x8e\x9e\x81\x60" "17\x8e\x9e\x81\x7c\x81\x5c\""), bytes.constData());
}

void TestSeikyuWriter::noComprehensiveRecipient()
{
    TestDatabase t;
    const Ids ids = fixture(t, 201504);
    seikyu(t, ids.r3, 201504, 11477265, 0, 0);
    printList(t, {ids.r3});
    t.tr().commit();
    const QString work = t.dir() + u"/tmpYobocareSeikyu.csv"_s;
    ScriptedPrompter p;
    const TClaimRun run = CreateKyufuSeikyuData200904(t.dm(), work, ids.j1, 201504, 201505, MediaWorkCopy, 2, p);
    QCOMPARE(run.Outcome, ClaimRunOutcome::NothingToWrite);
    QVERIFY(!QFile::exists(work));
    QCOMPARE(p.texts(), QStringList{u"作成可能なデータは存在しなかったため作成されませんでした。"_s});
    QCOMPARE(committedLog(t), 0);
}

void TestSeikyuWriter::twoComprehensiveRunsStartEmpty()
{
    TestDatabase t;
    const Ids ids = fixture(t, 201504);
    seikyu(t, ids.r1, 201504, 11477265, 430, 4902);
    printList(t, {ids.r1});
    t.tr().commit();
    const QString work = t.dir() + u"/tmpYobocareSeikyu.csv"_s;
    ScriptedPrompter p;
    for (int i = 0; i < 2; ++i) {
        QVERIFY(CreateKyufuSeikyuData200904(t.dm(), work, ids.j1, 201504, 201505, MediaWorkCopy, 2, p).written());
        TCsvFile csv(Today);
        csv.LoadFromFile(work);
        QCOMPARE(csv.GetRowCount(), 1 + 1 + 3 + 1);
        QCOMPARE(csv.GetCellText(8, 1), u"1"_s);
    }
}

void TestSeikyuWriter::oneAdditionAndTheLivelihoodTest()
{
    TestDatabase t;
    const Ids ids = fixture(t, 201504);
    // an insured number without the H is no livelihood-protection case, whatever the payer number
    t.exec(u"UPDATE R_KYUFU_MONTH SET HIHOKENSYA_NO = '0000099999', KOUHI_FUTAN_NO = '12000001' WHERE RIYOUSYA_ID = "_s
           + QString::number(ids.r3));
    seikyu(t, ids.r1, 201504, 462111, 430, 8322, 300, 0); // initial addition only
    seikyu(t, ids.r2, 201504, 462111, 430, 8322, 0, 300); // cooperation addition only, livelihood protection
    seikyu(t, ids.r3, 201504, 462111, 430, 4902);
    printList(t, {ids.r1, ids.r2, ids.r3});
    t.tr().commit();
    const QString work = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    ScriptedPrompter p;
    QVERIFY(CreateKyufuSeikyuData200904(t.dm(), work, ids.j1, 201504, 201505, MediaWorkCopy, 1, p).written());
    TCsvFile csv(Today);
    csv.LoadFromFile(work);
    QCOMPARE(csv.GetRowCount(), 1 + 2 + 5 + 1);
    // "7111": kind, law, cases, units, total cost, insurance claim, public-expense claim
    auto summary = [&](int row) {
        QStringList cells;
        for (int col = 5; col <= 12; ++col)
            if (col != 7)
                cells << csv.GetCellText(col, row);
        return cells.join(u',');
    };
    QCOMPARE(summary(1), u"1,0,2,1160,13224,13224,0"_s);
    QCOMPARE(summary(2), u"2,12,1,730,8322,0,8322"_s);
    // "8125": line number, service code, units, total units, amount
    auto line = [&](int row) {
        return QStringList{csv.GetCellText(17, row), csv.GetCellText(18, row), csv.GetCellText(19, row),
                           csv.GetCellText(22, row), csv.GetCellText(23, row)}
            .join(u',');
    };
    QCOMPARE(line(3), u"01,462111,430,,"_s);
    QCOMPARE(line(4), u"99,464001,300,730,8322"_s);
    QCOMPARE(line(5), u"01,462111,430,,"_s);
    QCOMPARE(line(6), u"99,466131,300,730,8322"_s);
    QCOMPARE(line(7), u"99,462111,430,430,4902"_s);
}

// The care-level code in two digits and a certification period that is not known or open written
// empty, in the statement of each claim: "8123" and "8125" fields 12-14, "8171" "01" fields 15, 17
// and 18. A 事業対象者 has no certification period.
void TestSeikyuWriter::careLevelAndOpenDatesInTheStatements_data()
{
    QTest::addColumn<int>("kind"); // 0 "8123", 1 "8125", 2 "8171"
    QTest::addColumn<int>("kaigodo");
    QTest::addColumn<QVariant>("end");
    QTest::addColumn<QString>("written"); // care level, start, end
    for (int kind : {0, 1, 2}) {
        const QByteArray k = kind == 0 ? "8123" : kind == 1 ? "8125" : "8171";
        QTest::addRow("%s 事業対象者 without an end", k.constData()) << kind << 6 << QVariant(OpenEndDate) << u"06,20150401,"_s;
        QTest::addRow("%s 事業対象者 with NULL", k.constData()) << kind << 6 << QVariant() << u"06,20150401,"_s;
        QTest::addRow("%s 非該当, 0", k.constData()) << kind << 1 << QVariant(0) << u"01,20150401,"_s;
        QTest::addRow("%s 要支援２", k.constData()) << kind << 13 << QVariant(20160331) << u"13,20150401,20160331"_s;
    }
}

void TestSeikyuWriter::careLevelAndOpenDatesInTheStatements()
{
    QFETCH(int, kind);
    QFETCH(int, kaigodo);
    QFETCH(QVariant, end);
    QFETCH(QString, written);
    TestDatabase t;
    const int m = kind == 0 ? 200903 : 201504;
    const Ids ids = fixture(t, m);
    TQuery u(t.db());
    u.SQL << u"UPDATE R_KYUFU_MONTH SET KAIGODO = :KAIGODO, NINTEI_START_DATE = 20150401,"_s
          << u"  NINTEI_END_DATE = :NINTEI_END_DATE WHERE RIYOUSYA_ID = :RIYOUSYA_ID"_s;
    u.bind(u"KAIGODO"_s, kaigodo).bind(u"NINTEI_END_DATE"_s, end).bind(u"RIYOUSYA_ID"_s, ids.r3);
    u.execSQL();
    seikyu(t, ids.r3, m, kind == 2 ? 11477265 : 462111, 430, 4902);
    printList(t, {ids.r3});
    t.tr().commit();
    const QString path = t.dir() + u"/SEIKYU.CSV"_s;
    ScriptedPrompter p;
    QVERIFY(writeWorkCopy(t, path, ids.j1, m, kind, p).written());
    TCsvFile csv(Today);
    csv.LoadFromFile(path);
    const int row = csv.GetRowCount() - 2; // "8123", "8125" line 99, "8171" "10"
    const int base = kind == 2 ? row - 2 : row;  // "8171" "01"
    const QStringList cells = kind == 2 ? QStringList{csv.GetCellText(CsvColumn(KihonField::Kaigodo), base),
                                                      csv.GetCellText(CsvColumn(KihonField::NinteiStartDate), base),
                                                      csv.GetCellText(CsvColumn(KihonField::NinteiEndDate), base)}
                                        : QStringList{csv.GetCellText(CsvColumn(SeikyuField::Kaigodo), base),
                                                      csv.GetCellText(CsvColumn(SeikyuField::NinteiStartDate), base),
                                                      csv.GetCellText(CsvColumn(SeikyuField::NinteiEndDate), base)};
    QCOMPARE(cells.join(u','), written);
    QCOMPARE(csv.GetCellText(2, base), kind == 0 ? u"8123"_s : kind == 1 ? u"8125"_s : u"8171"_s);
}

// The intake refuses a statement without the certification's start, and, but for a 事業対象者,
// without its end: such a run is refused before any file is written, naming the recipient and the
// date, whatever the statement ("8123", "8125", "8171" "01"). 非該当 has no period to require.
void TestSeikyuWriter::certificationDatesTheIntakeRequires_data()
{
    QTest::addColumn<int>("kind"); // 0 "8123", 1 "8125", 2 "8171"
    QTest::addColumn<int>("kaigodo");
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QVariant>("end");
    QTest::addColumn<QString>("missing"); // empty: written
    for (int kind : {0, 1, 2}) {
        const QByteArray k = kind == 0 ? "8123" : kind == 1 ? "8125" : "8171";
        QTest::addRow("%s 要支援１ start 0", k.constData()) << kind << 12 << QVariant(0) << QVariant(20160331)
                                                         << u"開始"_s;
        QTest::addRow("%s 要支援２ start NULL", k.constData()) << kind << 13 << QVariant() << QVariant(20160331)
                                                            << u"開始"_s;
        QTest::addRow("%s 要支援１ end 0", k.constData()) << kind << 12 << QVariant(20150401) << QVariant(0)
                                                       << u"終了"_s;
        QTest::addRow("%s 要支援２ open end", k.constData()) << kind << 13 << QVariant(20150401)
                                                          << QVariant(OpenEndDate) << u"終了"_s;
        QTest::addRow("%s 非該当 without a period", k.constData()) << kind << 1 << QVariant(0) << QVariant(0)
                                                                << QString();
    }
    QTest::newRow("8171 事業対象者 start 0") << 2 << 6 << QVariant(0) << QVariant() << u"開始"_s;
    QTest::newRow("8171 事業対象者 open end") << 2 << 6 << QVariant(20150401) << QVariant(OpenEndDate) << QString();
}

void TestSeikyuWriter::certificationDatesTheIntakeRequires()
{
    QFETCH(int, kind);
    QFETCH(int, kaigodo);
    QFETCH(QVariant, start);
    QFETCH(QVariant, end);
    QFETCH(QString, missing);
    TestDatabase t;
    const int m = kind == 0 ? 200903 : 201504;
    const Ids ids = fixture(t, m);
    TQuery u(t.db());
    u.SQL << u"UPDATE R_KYUFU_MONTH SET KAIGODO = :KAIGODO, NINTEI_START_DATE = :S, NINTEI_END_DATE = :E"_s
          << u"WHERE RIYOUSYA_ID = :RIYOUSYA_ID"_s;
    u.bind(u"KAIGODO"_s, kaigodo).bind(u"S"_s, start).bind(u"E"_s, end).bind(u"RIYOUSYA_ID"_s, ids.r3);
    u.execSQL();
    const int code = kind == 2 ? 11477265 : 462111;
    seikyu(t, ids.r1, m, code, 430, 4902);
    seikyu(t, ids.r3, m, code, 430, 4902);
    printList(t, {ids.r1, ids.r3});
    t.tr().commit();
    const QString path = t.dir() + u"/SEIKYU.CSV"_s;
    ScriptedPrompter p;
    const TClaimRun run =
        kind == 0 ? CreateKyufuSeikyuData(t.dm(), path, ids.j1, m, m + 1, MediaFloppy, p)
                  : CreateKyufuSeikyuData200904(t.dm(), path, ids.j1, m, m + 1, MediaFloppy, kind, p);
    if (missing.isEmpty()) {
        QCOMPARE(run.Outcome, ClaimRunOutcome::Written);
        return;
    }
    QCOMPARE(run.Outcome, ClaimRunOutcome::Refused);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(committedLog(t), 0);
    const QString month = kind == 0 ? u"平成21年03月分"_s : u"平成27年04月分"_s;
    QCOMPARE(p.texts(), QStringList{u"利用者「鈴木 次郎」（ID "_s + QString::number(ids.r3) + u"）の"_s + month
                                    + u"の認定有効期間（"_s + missing
                                    + u"）がないため、提出ファイルを作成できません。\n\r"
                                      u"利用者の介護保険情報に有効期間を入力し、給付管理票を登録しなおしてください。"_s});
}

// The intake adds up the statements' units against the summary: each "7111"/"7113" line's units
// are the sum of its statements' (insurance) units, the livelihood-protection line's those of the
// recipients claimed from the public expense alone, whose statements keep the units and claim no
// insurance amount ("8171"; "8125" has one amount, the claim's, as the accepted program writes it).
void TestSeikyuWriter::summaryUnitsAreTheStatementsSum_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("711") << 1;
    QTest::newRow("71R") << 2;
}

void TestSeikyuWriter::summaryUnitsAreTheStatementsSum()
{
    QFETCH(int, kind);
    TestDatabase t;
    const Ids ids = fixture(t, 201504);
    const int code = kind == 2 ? 11477265 : 462111;
    seikyu(t, ids.r1, 201504, code, 430, 11742, 300, 300);
    seikyu(t, ids.r2, 201504, code, 430, 4902, 300, 0);
    seikyu(t, ids.r3, 201504, code, 430, 4902);
    printList(t, {ids.r1, ids.r2, ids.r3});
    t.tr().commit();
    const QString path = t.dir() + u"/SEIKYU.CSV"_s;
    ScriptedPrompter p;
    QVERIFY(writeWorkCopy(t, path, ids.j1, 201504, kind, p).written());
    TCsvFile csv(Today);
    csv.LoadFromFile(path);
    QMap<int, int> summary, statements, insuranceAmount; // by law number
    for (int r = 1; r < csv.GetRowCount() - 1; ++r) {
        const QString record = csv.GetCellText(2, r);
        if (record == u"7111"_s || record == u"7113"_s) {
            summary[csv.GetCellText(CsvColumn(SyukeiField::LawNo), r).toInt()]
                += csv.GetCellText(CsvColumn(SyukeiField::Tanisu), r).toInt();
            continue;
        }
        const bool seiho = csv.GetCellText(kind == 2 ? CsvColumn(KihonField::HihokensyaNo)
                                                     : CsvColumn(SeikyuField::HihokensyaNo), r)
                               .startsWith(u'H');
        const int law = seiho ? 12 : 0;
        if (kind == 1 && csv.GetCellText(CsvColumn(SeikyuField::LineNo), r) == u"99"_s)
            statements[law] += csv.GetCellText(CsvColumn(SeikyuField::GoukeiTani), r).toInt();
        if (kind == 2 && csv.GetCellText(3, r) == u"10"_s) {
            statements[law] += csv.GetCellText(CsvColumn(KihonSyukeiField::GoukeiTani), r).toInt();
            insuranceAmount[law] += csv.GetCellText(CsvColumn(KihonSyukeiField::SeikyuGaku), r).toInt();
        }
    }
    QCOMPARE(summary, (QMap<int, int>{{0, 1030 + 430}, {12, 730}}));
    QCOMPARE(statements, summary);
    if (kind == 2)
        QCOMPARE(insuranceAmount, (QMap<int, int>{{0, 11742 + 4902}, {12, 0}}));
}

// A number field holding anything but half-width digits (a 被保険者番号 may begin with H) refuses
// the claim, naming the recipient and the field; no file is written.
void TestSeikyuWriter::numberThatIsNoNumberIsRefused_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("field");
    for (int kind : {1, 2}) {
        const QByteArray k = kind == 1 ? "711" : "71R";
        QTest::addRow("%s full-width insurer", k.constData()) << kind << u"HOKENSYA_NO"_s << u"１３１０１１"_s << u"保険者番号"_s;
        QTest::addRow("%s letter in the insured", k.constData()) << kind << u"HIHOKENSYA_NO"_s << u"H00006789O"_s
                                                   << u"被保険者番号"_s;
        QTest::addRow("%s lower-case h", k.constData()) << kind << u"HIHOKENSYA_NO"_s << u"h000067890"_s << u"被保険者番号"_s;
        QTest::addRow("%s full-width payer", k.constData()) << kind << u"KOUHI_FUTAN_NO"_s << u"１２131011"_s
                                              << u"公費負担者番号"_s;
        QTest::addRow("%s space in the recipient", k.constData()) << kind << u"KOUHI_JYUKYU_NO"_s << u"123 567"_s
                                                    << u"公費受給者番号"_s;
    }
}

void TestSeikyuWriter::numberThatIsNoNumberIsRefused()
{
    QFETCH(int, kind);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, field);
    TestDatabase t;
    const Ids ids = fixture(t, 201504);
    TQuery u(t.db());
    u.SQL << u"UPDATE R_KYUFU_MONTH SET "_s + column + u" = :V WHERE RIYOUSYA_ID = :R"_s;
    u.bind(u"V"_s, value).bind(u"R"_s, ids.r2);
    u.execSQL();
    const int code = kind == 2 ? 11477265 : 462111;
    seikyu(t, ids.r1, 201504, code, 430, 4902);
    seikyu(t, ids.r2, 201504, code, 430, 4902);
    printList(t, {ids.r1, ids.r2});
    t.tr().commit();
    const QString path = t.dir() + u"/SEIKYU.CSV"_s;
    ScriptedPrompter p;
    const TClaimRun run = CreateKyufuSeikyuData200904(t.dm(), path, ids.j1, 201504, 201505, MediaTransmission, kind, p);
    QCOMPARE(run.Outcome, ClaimRunOutcome::Refused);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(p.log.size(), 1);
    QCOMPARE(p.log[0].kind, u"error"_s);
    QVERIFY2(p.log[0].text.startsWith(u"利用者「佐藤 一郎」（ID "_s + QString::number(ids.r2) + u"）の"_s + field
                                      + u"「"_s + value + u"」に半角数字"_s),
             qPrintable(p.log[0].text));
    QCOMPARE(committedLog(t), 0);
}

// The records of a written file whose column 2 is kind (and, for "8171", column 3 line), each as
// its cells from column 2 on.
static QList<QStringList> recordsOf(const QString &path, const QString &kind, const QString &line = QString())
{
    TCsvFile csv(Today);
    csv.LoadFromFile(path);
    QList<QStringList> out;
    for (int r = 1; r < csv.GetRowCount() - 1; ++r) {
        if (csv.GetCellText(2, r) != kind || (!line.isEmpty() && csv.GetCellText(3, r) != line))
            continue;
        QStringList cells;
        for (int c = 2; c < csv.GetColumnCount(); ++c)
            cells << csv.GetCellText(c, r);
        out << cells;
    }
    return out;
}

// The cells of a record (from recordsOf) at the given fields, joined with commas.
template <class Field> static QString fieldsOf(const QStringList &record, std::initializer_list<Field> fields)
{
    QStringList out;
    for (Field f : fields)
        out << record.value(CsvColumn(f) - 2);
    return out.join(u',');
}

static QString summaryOf(const QStringList &record)
{
    using F = SyukeiField;
    return fieldsOf(record, {F::RecordKind, F::HokenKouhi, F::LawNo, F::SeikyuJyouhou, F::Kensu, F::Tanisu,
                             F::HiyouGoukei, F::HokenSeikyu, F::KouhiSeikyu});
}

// A recipient without care insurance (H) is claimed from the public expense of law 12 or of law 25
// (中国残留邦人等) alone, the same way, in every period and in both files: a summary line of its
// own (kind 2, the law; class 00 for law 25), the amount as public-expense claim, and the payer and
// recipient numbers (for "8171" also the 公費1 rate, units and amount) on its statement.
void TestSeikyuWriter::publicExpenseAloneByLaw_data()
{
    QTest::addColumn<int>("kyufuMonth");
    QTest::addColumn<int>("kind"); // 0 "8123", 1 "8125", 2 "8171"
    QTest::addColumn<QString>("payer");
    QTest::addColumn<QStringList>("summaries");
    QTest::addColumn<QString>("statement"); // the public-expense fields of r2's statement
    for (const QString &payer : {u"12131011"_s, u"25131011"_s}) {
        const QByteArray law = payer.left(2).toLatin1();
        const QString care = law == "12" ? u"02"_s : u"00"_s, programme = law == "12" ? u"06"_s : u"00"_s;
        const QString line = u"2,"_s + payer.left(2) + u","_s;
        const QStringList claim{u"7111,1,0,02,1,430,4902,4902,0"_s, u"7111,"_s + line + care + u",1,430,4902,0,4902"_s};
        // law 25 from its first month, April 2008
        for (int month : {law == "12" ? 200903 : 200804, 201204, 201504}) {
            QTest::addRow("711 %d law %s", month, law.constData())
                << month << (month < 200904 ? 0 : 1) << payer << claim << payer + u",1234567"_s;
        }
        QTest::addRow("71R 201504 law %s", law.constData())
            << 201504 << 2 << payer
            << QStringList{u"7113,1,0,06,1,430,4902,4902,0"_s, u"7113,"_s + line + programme + u",1,430,4902,0,4902"_s}
            << payer + u",1234567,100,430,4902,0|430,4902,0"_s;
    }
}

void TestSeikyuWriter::publicExpenseAloneByLaw()
{
    QFETCH(int, kyufuMonth);
    QFETCH(int, kind);
    QFETCH(QString, payer);
    QFETCH(QStringList, summaries);
    QFETCH(QString, statement);
    TestDatabase t;
    const Ids ids = fixture(t, kyufuMonth);
    t.exec(u"UPDATE R_KYUFU_MONTH SET KOUHI_FUTAN_NO = '"_s + payer + u"' WHERE RIYOUSYA_ID = "_s
           + QString::number(ids.r2));
    const int code = kind == 2 ? 11477265 : 462111;
    seikyu(t, ids.r1, kyufuMonth, code, 430, 4902);
    seikyu(t, ids.r2, kyufuMonth, code, 430, 4902);
    printList(t, {ids.r1, ids.r2});
    t.tr().commit();
    const QString work = t.dir() + u"/tmp.csv"_s;
    ScriptedPrompter p;
    const TClaimRun run = writeWorkCopy(t, work, ids.j1, kyufuMonth, kind, p);
    QVERIFY2(run.written(), qPrintable(run.Message));
    QStringList written;
    for (const QStringList &r : recordsOf(work, kind == 2 ? u"7113"_s : u"7111"_s))
        written << summaryOf(r);
    QCOMPARE(written, summaries);
    if (kind == 2) {
        const QStringList kihon = recordsOf(work, u"8171"_s, u"01"_s).value(1);
        const QStringList totals = recordsOf(work, u"8171"_s, u"10"_s).value(1);
        using K = KihonField;
        using S = KihonSyukeiField;
        QCOMPARE(fieldsOf(kihon, {K::KouhiFutanNo, K::KouhiJyukyuNo, K::Kouhi1KyufuRitu, K::Kouhi1Tani,
                                  K::Kouhi1SeikyuGaku, K::SeikyuGaku})
                     + u"|"_s + fieldsOf(totals, {S::Kouhi1Tani, S::Kouhi1SeikyuGaku, S::SeikyuGaku}),
                 statement);
    } else {
        const QList<QStringList> lines = recordsOf(work, kind == 0 ? u"8123"_s : u"8125"_s);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(fieldsOf(lines[0], {SeikyuField::KouhiFutanNo, SeikyuField::KouhiJyukyuNo}), u","_s);
        QCOMPARE(fieldsOf(lines[1], {SeikyuField::KouhiFutanNo, SeikyuField::KouhiJyukyuNo}), statement);
    }
}

// A recipient without care insurance whose sheet names no payer of law 12 or 25 has no one to be
// claimed from: the file (and the work copy the forms read) is refused, naming the recipient and
// what the sheet lacks; nothing is written or logged, and an older work copy goes.
void TestSeikyuWriter::noCareInsuranceAndNoPayerIsRefused_data()
{
    QTest::addColumn<int>("kyufuMonth");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("payer");
    QTest::addColumn<QString>("lacks");
    const QString none = u"公費負担者番号がありません。"_s;
    const QString other = u"あるのはそのどちらでもない公費負担者番号「15131011」です。"_s;
    for (const auto &[month, kind] : {std::pair{200903, 0}, std::pair{201504, 1}, std::pair{201504, 2}}) {
        QTest::addRow("kind %d, no payer", kind) << month << kind << QString() << none;
        QTest::addRow("kind %d, law 15", kind) << month << kind << u"15131011"_s << other;
    }
}

void TestSeikyuWriter::noCareInsuranceAndNoPayerIsRefused()
{
    QFETCH(int, kyufuMonth);
    QFETCH(int, kind);
    QFETCH(QString, payer);
    QFETCH(QString, lacks);
    TestDatabase t;
    const Ids ids = fixture(t, kyufuMonth);
    TQuery u(t.db());
    u.SQL << u"UPDATE R_KYUFU_MONTH SET KOUHI_FUTAN_NO = :P WHERE RIYOUSYA_ID = :R"_s;
    u.bind(u"P"_s, payer).bind(u"R"_s, ids.r2);
    u.execSQL();
    const int code = kind == 2 ? 11477265 : 462111;
    seikyu(t, ids.r1, kyufuMonth, code, 430, 4902);
    seikyu(t, ids.r2, kyufuMonth, code, 430, 4902);
    printList(t, {ids.r1, ids.r2});
    t.tr().commit();
    const QString expected = u"利用者「佐藤 一郎」（ID "_s + QString::number(ids.r2)
                             + u"）は被保険者番号が H で始まる（介護保険の被保険者でない）ため、生活保護法（12）"
                               u"または中国残留邦人等支援給付（25）の公費だけに請求しますが、給付管理票に"_s
                             + lacks + u"\n\r利用者の公費情報を登録し、給付管理票を開いて登録しなおしてください。"_s;
    for (int media : {MediaTransmission, MediaWorkCopy}) {
        const QString path = t.dir() + (media == MediaWorkCopy ? u"/tmp.csv"_s : u"/SEIKYU.CSV"_s);
        if (media == MediaWorkCopy)
            QVERIFY(writeFile(path, "last month\r\n"));
        ScriptedPrompter p;
        const TClaimRun run = kind == 0
                                  ? CreateKyufuSeikyuData(t.dm(), path, ids.j1, kyufuMonth, kyufuMonth + 1, media, p)
                                  : CreateKyufuSeikyuData200904(t.dm(), path, ids.j1, kyufuMonth, kyufuMonth + 1,
                                                                media, kind, p);
        QCOMPARE(run.Outcome, ClaimRunOutcome::Refused);
        QCOMPARE(run.Message, expected);
        QCOMPARE(p.log.size(), 1);
        QCOMPARE(p.log[0].kind, u"error"_s);
        QCOMPARE(p.log[0].text, expected);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(committedLog(t), 0);
    }
}

// An insured recipient who also has a livelihood-protection payer number (生保併用) is claimed
// from the insurer, and its statement names no public payer: "8123"/"8125" fields 8-9 and the
// "8171" "01" public-expense fields stay empty, and the insurance line counts it.
void TestSeikyuWriter::insuredWithAPayerIsClaimedFromTheInsurer_data()
{
    QTest::addColumn<int>("kyufuMonth");
    QTest::addColumn<int>("kind");
    QTest::newRow("8123") << 200903 << 0;
    QTest::newRow("8125 201204") << 201204 << 1;
    QTest::newRow("8125 201504") << 201504 << 1;
    QTest::newRow("8171") << 201504 << 2;
}

void TestSeikyuWriter::insuredWithAPayerIsClaimedFromTheInsurer()
{
    QFETCH(int, kyufuMonth);
    QFETCH(int, kind);
    TestDatabase t;
    const Ids ids = fixture(t, kyufuMonth);
    t.exec(u"UPDATE R_KYUFU_MONTH SET KOUHI_FUTAN_NO = '12131015', KOUHI_JYUKYU_NO = '7654321' WHERE RIYOUSYA_ID = "_s
           + QString::number(ids.r1));
    seikyu(t, ids.r1, kyufuMonth, kind == 2 ? 11477265 : 462111, 430, 4902);
    printList(t, {ids.r1});
    t.tr().commit();
    const QString work = t.dir() + u"/tmp.csv"_s;
    ScriptedPrompter p;
    QVERIFY(writeWorkCopy(t, work, ids.j1, kyufuMonth, kind, p).written());
    const QList<QStringList> summaries = recordsOf(work, kind == 2 ? u"7113"_s : u"7111"_s);
    QCOMPARE(summaries.size(), 1);
    QCOMPARE(summaryOf(summaries[0]), (kind == 2 ? u"7113,1,0,06"_s : u"7111,1,0,02"_s) + u",1,430,4902,4902,0"_s);
    if (kind == 2) {
        using K = KihonField;
        const QStringList kihon = recordsOf(work, u"8171"_s, u"01"_s).value(0);
        QCOMPARE(fieldsOf(kihon, {K::HihokensyaNo, K::KouhiFutanNo, K::KouhiJyukyuNo, K::Kouhi1KyufuRitu,
                                  K::Kouhi1Tani, K::Kouhi1SeikyuGaku, K::SeikyuGaku}),
                 u"0000012345,,,,,,4902"_s);
    } else {
        const QList<QStringList> lines = recordsOf(work, kind == 0 ? u"8123"_s : u"8125"_s);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(fieldsOf(lines[0], {SeikyuField::HihokensyaNo, SeikyuField::KouhiFutanNo, SeikyuField::KouhiJyukyuNo}),
                 u"0000012345,,"_s);
    }
}

// A public-expense claim the intake would not take refuses the file (and the work copy the forms
// read), naming the recipient, the month and what to do; nothing is written or logged, and an
// older work copy goes: law 25 (中国残留邦人等支援給付, begun 1 April 2008) for an earlier month, and a
// statement without its 7-digit 公費受給者番号 (older or converted data), in every period and file.
void TestSeikyuWriter::publicExpenseTheIntakeCannotTakeIsRefused_data()
{
    QTest::addColumn<int>("kyufuMonth");
    QTest::addColumn<int>("kind"); // 0 "8123", 1 "8125", 2 "8171"
    QTest::addColumn<QString>("payer");
    QTest::addColumn<QString>("jyukyu");
    QTest::addColumn<QString>("refusal"); // after 利用者「佐藤 一郎」（ID n）の
    const QString law25Action = u"\n\r利用者の公費情報で中国残留邦人等支援給付の有効期間を平成20年04月以降とし、"
                                u"それより前の月に受けていた公費（生活保護法（12）など）を登録してから、"
                                u"給付管理票を開いて登録しなおしてください。"_s;
    QTest::newRow("8123 law 25 in 200803")
        << 200803 << 0 << u"25136017"_s << u"1234567"_s
        << u"平成20年03月分は給付管理票の公費負担者番号「25136017」により中国残留邦人等支援給付（25）に請求しますが、"
           u"この給付は平成20年04月に始まったため、それより前の月には請求できません。"_s + law25Action;
    QTest::newRow("8123 law 25 in 200712")
        << 200712 << 0 << u"25136017"_s << QString()
        << u"平成19年12月分は給付管理票の公費負担者番号「25136017」により中国残留邦人等支援給付（25）に請求しますが、"
           u"この給付は平成20年04月に始まったため、それより前の月には請求できません。"_s + law25Action;
    const QString numberAction = u"公費の請求には７桁の公費受給者番号が必要です。\n\r利用者の公費情報に受給者番号を"
                                 u"７桁で登録し、給付管理票を開いて登録しなおしてください。"_s;
    const QString none = u"の公費に請求しますが、給付管理票に公費受給者番号がありません。"_s;
    QTest::newRow("8123 law 12 without the number")
        << 200903 << 0 << u"12131011"_s << QString() << u"平成21年03月分は生活保護法（12）"_s + none + numberAction;
    QTest::newRow("8125 law 25 without the number")
        << 201504 << 1 << u"25136017"_s << QString()
        << u"平成27年04月分は中国残留邦人等支援給付（25）"_s + none + numberAction;
    QTest::newRow("8171 law 25 without the number")
        << 201504 << 2 << u"25136017"_s << QString()
        << u"平成27年04月分は中国残留邦人等支援給付（25）"_s + none + numberAction;
    QTest::newRow("8125 law 12 with six digits")
        << 201204 << 1 << u"12131011"_s << u"123456"_s
        << u"平成24年04月分は生活保護法（12）の公費に請求しますが、給付管理票にある公費受給者番号「123456」は"
           u"７桁ではありません。"_s + numberAction;
}

void TestSeikyuWriter::publicExpenseTheIntakeCannotTakeIsRefused()
{
    QFETCH(int, kyufuMonth);
    QFETCH(int, kind);
    QFETCH(QString, payer);
    QFETCH(QString, jyukyu);
    QFETCH(QString, refusal);
    TestDatabase t;
    const Ids ids = fixture(t, kyufuMonth);
    TQuery u(t.db());
    u.SQL << u"UPDATE R_KYUFU_MONTH SET KOUHI_FUTAN_NO = :P, KOUHI_JYUKYU_NO = :J WHERE RIYOUSYA_ID = :R"_s;
    u.bind(u"P"_s, payer).bind(u"J"_s, jyukyu).bind(u"R"_s, ids.r2);
    u.execSQL();
    const int code = kind == 2 ? 11477265 : 462111;
    seikyu(t, ids.r1, kyufuMonth, code, 430, 4902);
    seikyu(t, ids.r2, kyufuMonth, code, 430, 4902);
    printList(t, {ids.r1, ids.r2});
    t.tr().commit();
    const QString expected = u"利用者「佐藤 一郎」（ID "_s + QString::number(ids.r2) + u"）の"_s + refusal;
    for (int media : {MediaTransmission, MediaWorkCopy}) {
        const QString path = t.dir() + (media == MediaWorkCopy ? u"/tmp.csv"_s : u"/SEIKYU.CSV"_s);
        if (media == MediaWorkCopy)
            QVERIFY(writeFile(path, "last month\r\n"));
        ScriptedPrompter p;
        const TClaimRun run = kind == 0
                                  ? CreateKyufuSeikyuData(t.dm(), path, ids.j1, kyufuMonth, kyufuMonth + 1, media, p)
                                  : CreateKyufuSeikyuData200904(t.dm(), path, ids.j1, kyufuMonth, kyufuMonth + 1,
                                                                media, kind, p);
        QCOMPARE(run.Outcome, ClaimRunOutcome::Refused);
        QCOMPARE(run.Message, expected);
        QCOMPARE(p.log.size(), 1);
        QCOMPARE(p.log[0].kind, u"error"_s);
        QCOMPARE(p.log[0].text, expected);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(committedLog(t), 0);
    }
}

QTEST_GUILESS_MAIN(TestSeikyuWriter)
#include "tst_kyufuseikyuwriter.moc"
