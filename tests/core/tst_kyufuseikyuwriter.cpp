// The care-benefit ("711") and comprehensive-programme ("71R") claim writers against a real database.
#include "ClaimFixture.h"
#include "Clock.h"
#include "CsvFile.h"
#include "ScriptedPrompter.h"
#include "SubmissionFile.h"
#include "TestDatabase.h"
#include "UnitKaigoseikyuJigyouClass.h"

#include <QDir>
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
    month(t, ids.r1, 201103, {{u"HIHOKENSYA_NO"_s, u"0000012345"_s}});
    seikyu(t, ids.r1, 201103, 462111, 412, 4293);
    t.tr().commit();
    const QString work = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    ScriptedPrompter p;
    TClaimRun run = CreateKyufuSeikyuData200904(t.dm(), work, ids.j1, 201504, 201505, MediaWorkCopy, 1, p);
    QCOMPARE(run.Outcome, ClaimRunOutcome::Refused);
    QCOMPARE(run.Count, 0);
    QCOMPARE(p.texts(), QStringList{u"事業所の登録で地域区分（平成24～26年）を設定してください。"_s});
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
    t.exec(u"UPDATE R_KYUFU_MONTH SET HIHOKENSYA_NO = 'H000011111', KOUHI_FUTAN_NO = '12000001' WHERE RIYOUSYA_ID = "_s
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

// A remark copied from a web page carries the JIS wave dash and minus sign: stored as the Windows
// forms' bytes, they reach the file as 0x8160 and 0x817C.
void TestSeikyuWriter::waveDashAndMinusReachTheFileAsWindowsBytes()
{
    TestDatabase t;
    const Ids ids = fixture(t, 201504);
    TQuery u(t.db());
    u.SQL << u"UPDATE R_KYUFU_MONTH SET TEKIYOU = :TEKIYOU WHERE RIYOUSYA_ID = :RIYOUSYA_ID"_s;
    u.bind(u"TEKIYOU"_s, u"9時〜17時−"_s).bind(u"RIYOUSYA_ID"_s, ids.r1);
    u.execSQL();
    seikyu(t, ids.r1, 201504, 462111, 430, 4902);
    printList(t, {ids.r1});
    t.tr().commit();
    const QString path = t.dir() + u"/SEIKYU.CSV"_s;
    ScriptedPrompter p;
    QVERIFY(CreateKyufuSeikyuData200904(t.dm(), path, ids.j1, 201504, 201505, MediaTransmission, 1, p).written());
    const QByteArray bytes = readFile(path);
    QVERIFY2(bytes.contains("\"9\x8e\x9e\x81\x60" "17\x8e\x9e\x81\x7c\""), bytes.constData());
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
    // a lower-case h is no livelihood-protection case, whatever the payer number
    t.exec(u"UPDATE R_KYUFU_MONTH SET HIHOKENSYA_NO = 'h000099999', KOUHI_FUTAN_NO = '12000001' WHERE RIYOUSYA_ID = "_s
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

QTEST_GUILESS_MAIN(TestSeikyuWriter)
#include "tst_kyufuseikyuwriter.moc"
