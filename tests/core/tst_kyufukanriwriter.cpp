// The benefit-management data writer ("821") against a real database.
#include "ClaimFixture.h"
#include "Clock.h"
#include "CsvFile.h"
#include "FiledSheets.h"
#include "PrintWorkTables.h"
#include "ScriptedPrompter.h"
#include "SubmissionFile.h"
#include "TestDatabase.h"
#include "TwoTerminals.h"
#include "UnitEra.h"
#include "UnitKaigoseikyuJigyouClass.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace ClaimFixture;

class TestKanriWriter : public QObject
{
    Q_OBJECT
private slots:
    void goldenFile();
    void sameKanaDoesNotInterleave();
    void oneRecipientQueuedForTwoClaimMonths();
    void nothingQueued();
    void workCopyIsReplacedWithoutQuestion();
    void overwriteDeclined();
    void writeFailureReachesTheCaller();
    void textThatBreaksTheFileIsRefused();
    void officeCodeThatBreaksTheFileIsRefused_data();
    void officeCodeThatBreaksTheFileIsRefused();
    void printWorkTablesFromTheWorkCopy();
    void emptySheetsAreLeftOut();
    void careLevelAndLimitPeriod_data();
    void careLevelAndLimitPeriod();
    void limitPeriodTheIntakeRequires_data();
    void limitPeriodTheIntakeRequires();
    void recipientKnownByTheKanaAlone();
    void designationCodeFollowsTheServiceClass();
    void numberThatIsNoNumberIsRefused_data();
    void numberThatIsNoNumberIsRefused();
    void deletedRecipientIsNotFiled();
    void checkAndRowsInOneView();

private:
    // Each recipient-month of an "821" file: its insured number and 作成区分, from its first line.
    struct Ids
    {
        int j1, j2, j3, r1, r2, r3, r4;
    };
    static Ids fixture(TestDatabase &t);
    FixedClock m_clock{QDateTime(QDate(2015, 5, 10), QTime(9, 0))};
};

TestKanriWriter::Ids TestKanriWriter::fixture(TestDatabase &t)
{
    Ids ids;
    ids.j1 = jigyousyo(t, u"1234567890"_s, 0, 2, 1, 0, 46);
    ids.j2 = jigyousyo(t, u"2710000001"_s, 2, 0, 0, 0, 15);
    ids.j3 = jigyousyo(t, u"2710000002"_s, 1, 0, 0, 0, 43);
    ids.r1 = riyousya(t, u"山田"_s, u"花子"_s, u"ﾔﾏﾀﾞﾊﾅｺ"_s, 19300115, 2);
    ids.r2 = riyousya(t, u"佐藤"_s, u"一郎"_s, u"ｻﾄｳｲﾁﾛｳ"_s, 19280301, 1);
    month(t, ids.r1, 201504,
          {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"0000012345"_s}, {u"KEIKAKU_SAKUSEI"_s, 3},
           {u"KEIKAKU_JIGYOUSYO_ID"_s, ids.j1}, {u"KEIKAKU_TANTOUSYA_NO"_s, 1234567}, {u"KAIGODO"_s, 12},
           {u"GENDOGAKU"_s, 5003}, {u"GENDOGAKU_START_DATE"_s, 20150401}, {u"GENDOGAKU_END_DATE"_s, 20160331},
           {u"SAKUSEI"_s, 1}, {u"ITAKU_JIGYOUSYO_ID"_s, 0}});
    meisai(t, ids.r1, 201504, ids.j2, 15, 1200);
    meisai(t, ids.r1, 201504, ids.j2, 175, 300);
    month(t, ids.r2, 201504,
          {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"0000067890"_s}, {u"KEIKAKU_SAKUSEI"_s, 3},
           {u"KEIKAKU_JIGYOUSYO_ID"_s, ids.j1}, {u"KEIKAKU_TANTOUSYA_NO"_s, 7654321}, {u"KAIGODO"_s, 13},
           {u"GENDOGAKU"_s, 10473}, {u"GENDOGAKU_START_DATE"_s, 20150401}, {u"GENDOGAKU_END_DATE"_s, 20150930},
           {u"SAKUSEI"_s, 2}, {u"ITAKU_JIGYOUSYO_ID"_s, ids.j3}, {u"ITAKU_TANTOUSYA_NO"_s, 1111}});
    meisai(t, ids.r2, 201504, ids.j2, 0xA6, 2000);
    // queued, but with a sheet without service lines, and without any sheet: no "8222" lines
    ids.r3 = riyousya(t, u"鈴木"_s, u"次郎"_s, u"ｽｽﾞｷｼﾞﾛｳ"_s, 19350505, 1);
    month(t, ids.r3, 201504,
          {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"0000055555"_s}, {u"KEIKAKU_JIGYOUSYO_ID"_s, ids.j1},
           {u"KAIGODO"_s, 12}, {u"GENDOGAKU"_s, 5003}, {u"GENDOGAKU_START_DATE"_s, 20150401},
           {u"GENDOGAKU_END_DATE"_s, 20160331}});
    ids.r4 = riyousya(t, u"田中"_s, u"三郎"_s, u"ﾀﾅｶｻﾌﾞﾛｳ"_s, 19360606, 1);
    queue(t, ids.r1, 201504, 201505);
    queue(t, ids.r2, 201504, 201505);
    queue(t, ids.r3, 201504, 201505);
    queue(t, ids.r4, 201504, 201505);
    t.tr().commit();
    return ids;
}

void TestKanriWriter::goldenFile()
{
    TestDatabase t;
    const Ids ids = fixture(t);
    const QString path = t.dir() + u"/out/KYUFU.CSV"_s; // the folder is made on the way
    ScriptedPrompter p;
    const TClaimRun run = CreateKyufuKanriData(t.dm(), path, 0, ids.j1, 0, 201505, MediaTransmission, p, m_clock);
    QCOMPARE(run.Outcome, ClaimRunOutcome::Written);
    QCOMPARE(run.Count, 5);
    QCOMPARE(readFile(path), readFile(QStringLiteral(GOLDEN_DIR "/kanri_821.csv")));
    const QString leftOut = u"次の利用者の給付管理票は作成していません。\n"
                            u"平成27年04月分　利用者「鈴木 次郎」（ID "_s + QString::number(ids.r3)
                            + u"）：サービス事業所の行がありません。\n"
                              u"平成27年04月分　利用者「田中 三郎」（ID "_s + QString::number(ids.r4)
                            + u"）：給付管理票がありません。"_s;
    QCOMPARE(p.texts(), QStringList{u"国保請求データの作成が終了しました。\n\n作成先："_s + path + u"\n\n"_s + leftOut});
    QCOMPARE(run.Message, leftOut);
}

void TestKanriWriter::sameKanaDoesNotInterleave()
{
    TestDatabase t;
    const int j1 = jigyousyo(t, u"1234567890"_s, 0, 2, 1, 0, 46);
    const int a = riyousya(t, u"同"_s, u"一"_s, u"ﾄﾞｳ"_s, 19300101, 1);
    const int b = riyousya(t, u"同"_s, u"二"_s, u"ﾄﾞｳ"_s, 19300202, 2);
    const int c = riyousya(t, u"無"_s, u"名"_s, QVariant(), 19300303, 2); // no kana at all
    const int d = riyousya(t, u"無"_s, u"名二"_s, QVariant(), 19300404, 1);
    for (int r : {a, b, c, d}) {
        month(t, r, 201504,
              {{u"HIHOKENSYA_NO"_s, QString::number(r).rightJustified(10, u'0')}, {u"KAIGODO"_s, 12},
               {u"GENDOGAKU_START_DATE"_s, 20150401}, {u"GENDOGAKU_END_DATE"_s, 20160331}});
        queue(t, r, 201504, 201505);
    }
    // lines saved alternately, so that the database hands them back interleaved
    for (int units : {100, 200}) {
        meisai(t, a, 201504, j1, 15, units);
        meisai(t, b, 201504, j1, 15, units * 10);
        meisai(t, c, 201504, j1, 15, units + 1);
        meisai(t, d, 201504, j1, 15, units + 2);
    }
    t.tr().commit();
    const QString path = t.dir() + u"/k.csv"_s;
    ScriptedPrompter p;
    QVERIFY(CreateKyufuKanriData(t.dm(), path, 0, j1, 0, 201505, MediaWorkCopy, p, m_clock).written());
    TCsvFile csv(m_clock);
    csv.LoadFromFile(path);
    QStringList totals;
    for (int r = 1; r < csv.GetRowCount() - 1; ++r)
        if (csv.GetCellText(9, r) == u"99"_s)
            totals << csv.GetCellText(10, r) + u'=' + csv.GetCellText(25, r);
    auto no = [](int r) { return QString::number(r).rightJustified(10, u'0'); };
    // NULL kana first, then by recipient id within one kana
    QCOMPARE(totals, (QStringList{no(c) + u"=302"_s, no(d) + u"=304"_s, no(a) + u"=300"_s, no(b) + u"=3000"_s}));
    QCOMPARE(csv.GetRowCount(), 2 + 4 * 3);
    QVERIFY(p.log.isEmpty());
}

void TestKanriWriter::oneRecipientQueuedForTwoClaimMonths()
{
    TestDatabase t;
    const Ids ids = fixture(t);
    queue(t, ids.r1, 201504, 201506); // the same month queued again for a later claim month
    t.tr().commit();
    const QString path = t.dir() + u"/tmpKyufu.csv"_s;
    ScriptedPrompter p;
    const TClaimRun run = CreateKyufuKanriData(t.dm(), path, ids.r1, ids.j1, 201504, 201505, MediaWorkCopy, p, m_clock);
    QCOMPARE(run.Count, 3);
    TCsvFile csv(m_clock);
    csv.LoadFromFile(path);
    QCOMPARE(csv.GetRowCount(), 5);
    QCOMPARE(csv.GetCellText(3, 0), u"3"_s);
    QCOMPARE(csv.GetCellText(9, 3), u"99"_s);
    QCOMPARE(csv.GetCellText(25, 3), u"1500"_s);
    QVERIFY(p.log.isEmpty());
}

void TestKanriWriter::nothingQueued()
{
    TestDatabase t;
    const Ids ids = fixture(t);
    // A medium: no file, and the user is told so rather than told it was made.
    const QString path = t.dir() + u"/KYUFU.CSV"_s;
    ScriptedPrompter p;
    TClaimRun run = CreateKyufuKanriData(t.dm(), path, 0, ids.j1, 0, 201512, MediaTransmission, p, m_clock);
    QCOMPARE(run.Outcome, ClaimRunOutcome::NothingToWrite);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(p.texts(), QStringList{u"作成可能なデータは存在しなかったため作成されませんでした。"_s});

    // A work copy: last month's copy goes, silently; the caller learns that nothing was written.
    const QString work = t.dir() + u"/tmpKyufu.csv"_s;
    QVERIFY(CreateKyufuKanriData(t.dm(), work, 0, ids.j1, 0, 201505, MediaWorkCopy, p, m_clock).written());
    QVERIFY(QFile::exists(work));
    ScriptedPrompter quiet;
    run = CreateKyufuKanriData(t.dm(), work, ids.r2, ids.j1, 201503, 201505, MediaWorkCopy, quiet, m_clock);
    QCOMPARE(run.Outcome, ClaimRunOutcome::NothingToWrite);
    QVERIFY(!run.written());
    QVERIFY(!QFile::exists(work));
    QVERIFY(quiet.log.isEmpty());
}

void TestKanriWriter::workCopyIsReplacedWithoutQuestion()
{
    TestDatabase t;
    const Ids ids = fixture(t);
    const QString work = t.dir() + u"/tmpKyufu.csv"_s;
    QFile f(work);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("old\r\n");
    f.close();
    ScriptedPrompter p;
    QVERIFY(CreateKyufuKanriData(t.dm(), work, 0, ids.j1, 0, 201505, MediaWorkCopy, p, m_clock).written());
    QVERIFY(p.log.isEmpty());
    QVERIFY(readFile(work).startsWith("1,1,0,5,821,0,0,1234567890,0,0,201505,0\r\n"));
}

void TestKanriWriter::overwriteDeclined()
{
    TestDatabase t;
    const Ids ids = fixture(t);
    const QString path = t.dir() + u"/KYUFU.CSV"_s;
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("submitted before\r\n");
    f.close();
    ScriptedPrompter p;
    p.answers << Prompter::IDNO;
    QCOMPARE(CreateKyufuKanriData(t.dm(), path, 0, ids.j1, 0, 201505, MediaFloppy, p, m_clock).Outcome,
             ClaimRunOutcome::Declined);
    QCOMPARE(readFile(path), QByteArray("submitted before\r\n"));
    QCOMPARE(p.log.size(), 1);
    QCOMPARE(p.log[0].kind, u"yesno"_s);
    QCOMPARE(p.log[0].flags, Prompter::MB_DEFBUTTON2);
    QCOMPARE(p.log[0].text, u"請求年月：平成27年05月\n\rﾌｧｲﾙ名："_s + path
                                + u"\n\r既に同名のﾌｧｲﾙが存在しています。\n\rこのまま上書きを行いますか？"_s);

    p.answers << Prompter::IDYES;
    QVERIFY(CreateKyufuKanriData(t.dm(), path, 0, ids.j1, 0, 201505, MediaFloppy, p, m_clock).written());
    QCOMPARE(readFile(path).left(42), QByteArray("1,1,0,5,821,0,0,1234567890,0,4,201505,0\r\n2"));
}

void TestKanriWriter::writeFailureReachesTheCaller()
{
    TestDatabase t;
    const Ids ids = fixture(t);
    // Only one folder level is made: a missing parent fails.
    const QString path = t.dir() + u"/no/such/KYUFU.CSV"_s;
    ScriptedPrompter p;
    TClaimRun run = CreateKyufuKanriData(t.dm(), path, 0, ids.j1, 0, 201505, MediaTransmission, p, m_clock);
    QCOMPARE(run.Outcome, ClaimRunOutcome::Failed);
    QVERIFY(!run.Message.isEmpty());
    QCOMPARE(p.log.size(), 1);
    QCOMPARE(p.log[0].kind, u"error"_s);
    QVERIFY(p.log[0].text.startsWith(u"国保請求データの作成に失敗しました。"_s));

    // A work copy that cannot be written: no box, but the caller knows and no older copy is left.
    const QString dir = t.dir() + u"/ro"_s;
    QVERIFY(QDir().mkdir(dir));
    const QString work = dir + u"/tmpKyufu.csv"_s;
    ScriptedPrompter quiet;
    QVERIFY(CreateKyufuKanriData(t.dm(), work, 0, ids.j1, 0, 201505, MediaWorkCopy, quiet, m_clock).written());
    // a folder where the file should be: the writer cannot replace it
    QVERIFY(QFile::remove(work));
    QVERIFY(QDir().mkdir(work));
    run = CreateKyufuKanriData(t.dm(), work, 0, ids.j1, 0, 201505, MediaWorkCopy, quiet, m_clock);
    QCOMPARE(run.Outcome, ClaimRunOutcome::Failed);
    QVERIFY(quiet.log.isEmpty());
}

void TestKanriWriter::textThatBreaksTheFileIsRefused()
{
    TestDatabase t;
    const Ids ids = fixture(t);
    t.exec(u"UPDATE R_KYUFU_MONTH SET HIHOKENSYA_NO = '00001,2345' WHERE RIYOUSYA_ID = "_s + QString::number(ids.r1));
    const QString work = t.dir() + u"/tmpKyufu.csv"_s;
    QFile f(work);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("last month\r\n");
    f.close();
    ScriptedPrompter p;
    const TClaimRun run = CreateKyufuKanriData(t.dm(), work, 0, ids.j1, 0, 201505, MediaWorkCopy, p, m_clock);
    QCOMPARE(run.Outcome, ClaimRunOutcome::Refused);
    QVERIFY(!QFile::exists(work));
    QCOMPARE(p.texts(), QStringList{u"利用者「山田 花子」（ID "_s + QString::number(ids.r1)
                                    + u"）の被保険者番号に、提出ファイルに書けない文字「,」があります。"_s});
}

// The claiming office's code only reaches the control record: a code the file cannot carry is
// refused whatever the medium; a file for the federation without any code (no such office, or an
// office without a code) is refused too, since the federation could not read it.
void TestKanriWriter::officeCodeThatBreaksTheFileIsRefused_data()
{
    QTest::addColumn<int>("media");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("said");
    const QString comma = u"請求事業所の事業所番号に、提出ファイルに書けない文字「,」があります。"_s;
    const QString none = u"請求する事業所の事業所番号がないため、提出ファイルを作成できません。\n\r"
                         u"事業所を選択しなおすか、事業所の登録で事業所番号を設定してください。"_s;
    QTest::newRow("work copy") << int(MediaWorkCopy) << true << u"12345,7890"_s << comma;
    QTest::newRow("transmission") << int(MediaTransmission) << true << u"12345,7890"_s << comma;
    QTest::newRow("transmission, no such office") << int(MediaTransmission) << false << QString() << none;
    QTest::newRow("floppy, office without a code") << int(MediaFloppy) << true << QString() << none;
}

void TestKanriWriter::officeCodeThatBreaksTheFileIsRefused()
{
    QFETCH(int, media);
    QFETCH(bool, exists);
    QFETCH(QString, code);
    QFETCH(QString, said);
    TestDatabase t;
    fixture(t);
    const int office = exists ? jigyousyo(t, code, 0, 2, 1, 0, 46) : 0;
    t.tr().commit();
    const QString path = t.dir() + (media == MediaWorkCopy ? u"/tmpKyufu.csv"_s : u"/KYUFU.CSV"_s);
    if (media == MediaWorkCopy) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("last month\r\n");
    }
    ScriptedPrompter p;
    const TClaimRun run = CreateKyufuKanriData(t.dm(), path, 0, office, 0, 201505, media, p, m_clock);
    QCOMPARE(run.Outcome, ClaimRunOutcome::Refused);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(p.texts(), QStringList{said});
    QCOMPARE(run.Message, said);
}

void TestKanriWriter::printWorkTablesFromTheWorkCopy()
{
    TestDatabase t;
    const Ids ids = fixture(t);
    const QString work = t.dir() + u"/tmpKyufu.csv"_s;
    ScriptedPrompter p;
    QVERIFY(CreateKyufuKanriData(t.dm(), work, 0, ids.j1, 0, 201505, MediaWorkCopy, p, m_clock).written());
    TCsvFile csv(m_clock);
    csv.LoadFromFile(work);
    QVERIFY(FillPrintJigyousyo(t.dm(), csv, u"821"_s));
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM P_JIGYOUSYO WHERE JIGYOUSYO_CODE = '1234567890' AND PRINT_NO = 1"_s), 1);
    QVERIFY(!FillPrintJigyousyo(t.dm(), csv, u"711"_s));
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM P_JIGYOUSYO"_s), 0);

    QVERIFY(FillPrintRiyousya(t.dm(), csv, u"8222"_s));
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM P_RIYOUSYA"_s), 2);
    QCOMPARE(t.scalar(u"SELECT PRINT_NO FROM P_RIYOUSYA WHERE HIHOKENSYA_NO = '0000067890'"_s), 1);
    QCOMPARE(t.scalar(u"SELECT PRINT_NO FROM P_RIYOUSYA WHERE HIHOKENSYA_NO = '0000012345'"_s), 2);
    QVERIFY(!FillPrintRiyousya(t.dm(), csv, u"8123"_s));
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM P_RIYOUSYA"_s), 0);
}

// Queued recipient-months without a service line (r3) or without a sheet (r4) alone: nothing to
// write, and the user learns which and why. The sheet screen's print of one such month still gets
// its sheet.
void TestKanriWriter::emptySheetsAreLeftOut()
{
    TestDatabase t;
    const Ids ids = fixture(t);
    queue(t, ids.r3, 201504, 201506);
    queue(t, ids.r4, 201504, 201506);
    t.tr().commit();
    const QString path = t.dir() + u"/KYUFU.CSV"_s;
    ScriptedPrompter p;
    const TClaimRun run = CreateKyufuKanriData(t.dm(), path, 0, ids.j1, 0, 201506, MediaFloppy, p, m_clock);
    QCOMPARE(run.Outcome, ClaimRunOutcome::NothingToWrite);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(p.texts(), QStringList{u"作成可能なデータは存在しなかったため作成されませんでした。\n\n"
                                    u"次の利用者の給付管理票は作成していません。\n"
                                    u"平成27年04月分　利用者「鈴木 次郎」（ID "_s + QString::number(ids.r3)
                                    + u"）：サービス事業所の行がありません。\n"
                                      u"平成27年04月分　利用者「田中 三郎」（ID "_s + QString::number(ids.r4)
                                    + u"）：給付管理票がありません。"_s});

    const QString work = t.dir() + u"/tmpKyufu.csv"_s;
    ScriptedPrompter quiet;
    QVERIFY(CreateKyufuKanriData(t.dm(), work, ids.r3, ids.j1, 201504, 201504, MediaWorkCopy, quiet, m_clock).written());
    TCsvFile csv(m_clock);
    csv.LoadFromFile(work);
    QCOMPARE(csv.GetRowCount(), 4);
    QCOMPARE(csv.GetCellText(CsvColumn(KanriField::LineNo), 2), u"99"_s);
    QVERIFY(quiet.log.isEmpty());
}

// The care-level code in two digits (code list 01, 06, 11-13, 21-25) and the limit period's months,
// empty where not known (0) or open (99999999), on the detail and the total line.
void TestKanriWriter::careLevelAndLimitPeriod_data()
{
    QTest::addColumn<int>("kaigodo");
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QVariant>("end");
    QTest::addColumn<QString>("written");
    QTest::newRow("事業対象者, open end") << 6 << QVariant(20150401) << QVariant(OpenEndDate) << u"06,201504,"_s;
    QTest::newRow("非該当, end 0") << 1 << QVariant(20150401) << QVariant(0) << u"01,201504,"_s;
    QTest::newRow("非該当, NULL period") << 1 << QVariant() << QVariant() << u"01,,"_s;
    QTest::newRow("経過的要介護") << 11 << QVariant(20080401) << QVariant(20090331) << u"11,200804,200903"_s;
    QTest::newRow("要支援１") << 12 << QVariant(20150401) << QVariant(20160331) << u"12,201504,201603"_s;
    QTest::newRow("要介護５") << 25 << QVariant(20150401) << QVariant(20160331) << u"25,201504,201603"_s;
    QTest::newRow("no care level") << 0 << QVariant(20150401) << QVariant(20160331) << u",201504,201603"_s;
}

void TestKanriWriter::careLevelAndLimitPeriod()
{
    QFETCH(int, kaigodo);
    QFETCH(QVariant, start);
    QFETCH(QVariant, end);
    QFETCH(QString, written);
    TestDatabase t;
    const Ids ids = fixture(t);
    TQuery u(t.db());
    u.SQL << u"UPDATE R_KYUFU_MONTH SET KAIGODO = :K, GENDOGAKU_START_DATE = :S, GENDOGAKU_END_DATE = :E"_s
          << u"WHERE RIYOUSYA_ID = :R"_s;
    u.bind(u"K"_s, kaigodo).bind(u"S"_s, start).bind(u"E"_s, end).bind(u"R"_s, ids.r1);
    u.execSQL();
    t.tr().commit();
    const QString work = t.dir() + u"/tmpKyufu.csv"_s;
    ScriptedPrompter p;
    QVERIFY(CreateKyufuKanriData(t.dm(), work, ids.r1, ids.j1, 201504, 201505, MediaWorkCopy, p, m_clock).written());
    TCsvFile csv(m_clock);
    csv.LoadFromFile(work);
    QCOMPARE(csv.GetRowCount(), 5);
    for (int row = 1; row <= 3; ++row) {
        const QStringList cells{csv.GetCellText(CsvColumn(KanriField::Kaigodo), row),
                                csv.GetCellText(CsvColumn(KanriField::GendoStartMonth), row),
                                csv.GetCellText(CsvColumn(KanriField::GendoEndMonth), row)};
        QCOMPARE(cells.join(u','), written);
    }
}

// The intake refuses a sheet without the limit period's first month, and, but for a 事業対象者,
// without its last: the run is refused before any file is written, naming the recipient, the
// month and the field.
void TestKanriWriter::limitPeriodTheIntakeRequires_data()
{
    QTest::addColumn<int>("kaigodo");
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QVariant>("end");
    QTest::addColumn<QString>("missing"); // empty: written
    QTest::newRow("要支援１, start and end 0") << 12 << QVariant(0) << QVariant(0) << u"開始"_s;
    QTest::newRow("要支援２, NULL start") << 13 << QVariant() << QVariant(20160331) << u"開始"_s;
    QTest::newRow("要支援１, end 0") << 12 << QVariant(20150401) << QVariant(0) << u"終了"_s;
    QTest::newRow("要介護１, open end") << 21 << QVariant(20150401) << QVariant(OpenEndDate) << u"終了"_s;
    QTest::newRow("事業対象者, start 0") << 6 << QVariant(0) << QVariant(OpenEndDate) << u"開始"_s;
    QTest::newRow("事業対象者, open end") << 6 << QVariant(20150401) << QVariant(OpenEndDate) << QString();
    QTest::newRow("非該当, no period") << 1 << QVariant(0) << QVariant(0) << QString();
}

void TestKanriWriter::limitPeriodTheIntakeRequires()
{
    QFETCH(int, kaigodo);
    QFETCH(QVariant, start);
    QFETCH(QVariant, end);
    QFETCH(QString, missing);
    TestDatabase t;
    const Ids ids = fixture(t);
    TQuery u(t.db());
    u.SQL << u"UPDATE R_KYUFU_MONTH SET KAIGODO = :K, GENDOGAKU_START_DATE = :S, GENDOGAKU_END_DATE = :E"_s
          << u"WHERE RIYOUSYA_ID = :R"_s;
    u.bind(u"K"_s, kaigodo).bind(u"S"_s, start).bind(u"E"_s, end).bind(u"R"_s, ids.r2);
    u.execSQL();
    t.tr().commit();
    const QString path = t.dir() + u"/KYUFU.CSV"_s;
    ScriptedPrompter p;
    const TClaimRun run = CreateKyufuKanriData(t.dm(), path, 0, ids.j1, 0, 201505, MediaFloppy, p, m_clock);
    if (missing.isEmpty()) {
        QCOMPARE(run.Outcome, ClaimRunOutcome::Written);
        return;
    }
    QCOMPARE(run.Outcome, ClaimRunOutcome::Refused);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(p.texts(), QStringList{u"利用者「佐藤 一郎」（ID "_s + QString::number(ids.r2)
                                    + u"）の平成27年04月分の限度額適用期間（"_s + missing
                                    + u"）がないため、提出ファイルを作成できません。\n\r"
                                      u"給付管理票で限度額適用期間を入力してください。"_s});
}

// A recipient entered by the kana alone is named by it in what the run says.
void TestKanriWriter::recipientKnownByTheKanaAlone()
{
    TestDatabase t;
    const Ids ids = fixture(t);
    t.exec(u"UPDATE M_RIYOUSYA SET RIYOUSYA_NAME1 = '', RIYOUSYA_NAME2 = NULL, RIYOUSYA_KANA1 = 'ｽｽﾞｷ',"
           u" RIYOUSYA_KANA2 = 'ｼﾞﾛｳ' WHERE RIYOUSYA_ID = "_s
           + QString::number(ids.r3));
    t.exec(u"UPDATE M_RIYOUSYA SET RIYOUSYA_NAME1 = NULL, RIYOUSYA_NAME2 = NULL, RIYOUSYA_KANA1 = 'ﾀﾅｶ ｻﾌﾞﾛｳ',"
           u" RIYOUSYA_KANA2 = NULL WHERE RIYOUSYA_ID = "_s
           + QString::number(ids.r4));
    t.tr().commit();
    const QString path = t.dir() + u"/KYUFU.CSV"_s;
    ScriptedPrompter p;
    const TClaimRun run = CreateKyufuKanriData(t.dm(), path, 0, ids.j1, 0, 201505, MediaFloppy, p, m_clock);
    QCOMPARE(run.Outcome, ClaimRunOutcome::Written);
    QCOMPARE(run.Message, u"次の利用者の給付管理票は作成していません。\n"
                          u"平成27年04月分　利用者「ｽｽﾞｷ ｼﾞﾛｳ」（ID "_s
                              + QString::number(ids.r3)
                              + u"）：サービス事業所の行がありません。\n"
                                u"平成27年04月分　利用者「ﾀﾅｶ ｻﾌﾞﾛｳ」（ID "_s
                              + QString::number(ids.r4) + u"）：給付管理票がありません。"_s);
}

// One office running 通所介護 (15) and the community-based 地域密着型通所介護 (78) and the
// programme's 通所型サービス (A6) under one number: each line has the code of its class.
void TestKanriWriter::designationCodeFollowsTheServiceClass()
{
    TestDatabase t;
    const Ids ids = fixture(t);
    const int office = jigyousyo(t, u"2710000009"_s, 0, 0, 0, 0, 15); // 指定事業所: its own code is 1
    t.exec(u"DELETE FROM R_KYUFU_MEISAI WHERE RIYOUSYA_ID = "_s + QString::number(ids.r1));
    for (int cls : {15, 78, 0xA6, 0xAF, 72})
        meisai(t, ids.r1, 201504, office, cls, 100);
    t.tr().commit();
    const QString work = t.dir() + u"/tmpKyufu.csv"_s;
    ScriptedPrompter p;
    QVERIFY(CreateKyufuKanriData(t.dm(), work, ids.r1, ids.j1, 201504, 201505, MediaWorkCopy, p, m_clock).written());
    TCsvFile csv(m_clock);
    csv.LoadFromFile(work);
    QStringList codes;
    for (int row = 1; row <= 5; ++row)
        codes << csv.GetCellText(CsvColumn(KanriField::ServiceClass), row) + u'='
                     + csv.GetCellText(CsvColumn(KanriField::SiteiKubun), row);
    codes.sort();
    QCOMPARE(codes, (QStringList{u"15=1"_s, u"72=5"_s, u"78=5"_s, u"A6=6"_s, u"AF=6"_s}));
    QCOMPARE(csv.GetCellText(CsvColumn(KanriField::SiteiKubun), 6), QString()); // the total line
}

// A number field holding anything but half-width digits refuses the file, naming the recipient and
// the field: nothing is written.
void TestKanriWriter::numberThatIsNoNumberIsRefused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("field");
    const QString sheet = u"UPDATE R_KYUFU_MONTH SET %1 = :V WHERE RIYOUSYA_ID = :R"_s;
    QTest::newRow("full-width insurer") << sheet.arg(u"HOKENSYA_NO"_s) << u"１３１０１１"_s << u"保険者番号"_s;
    QTest::newRow("full-width insured") << sheet.arg(u"HIHOKENSYA_NO"_s) << u"００００012345"_s << u"被保険者番号"_s;
    QTest::newRow("letter in the insured") << sheet.arg(u"HIHOKENSYA_NO"_s) << u"A000012345"_s << u"被保険者番号"_s;
    QTest::newRow("letter in a service office")
        << u"UPDATE M_JIGYOUSYO SET JIGYOUSYO_CODE = :V WHERE JIGYOUSYO_CODE = '2710000001'"_s
        << u"27100000O1"_s << u"サービス事業所番号"_s;
}

void TestKanriWriter::numberThatIsNoNumberIsRefused()
{
    QFETCH(QString, sql);
    QFETCH(QString, value);
    QFETCH(QString, field);
    TestDatabase t;
    const Ids ids = fixture(t);
    TQuery u(t.db());
    u.SQL << sql;
    u.bind(u"V"_s, value);
    if (sql.contains(u":R"_s))
        u.bind(u"R"_s, ids.r2);
    u.execSQL();
    t.tr().commit();
    const QString path = t.dir() + u"/KYUFU.CSV"_s;
    ScriptedPrompter p;
    const TClaimRun run = CreateKyufuKanriData(t.dm(), path, 0, ids.j1, 0, 201505, MediaTransmission, p, m_clock);
    QCOMPARE(run.Outcome, ClaimRunOutcome::Refused);
    QVERIFY(!QFile::exists(path));
    // 佐藤 comes first in kana order
    QCOMPARE(p.texts(), QStringList{u"利用者「佐藤 一郎」（ID "_s + QString::number(ids.r2) + u"）の"_s + field + u"「"_s
                                    + value + u"」に"_s
                                    + (field == u"被保険者番号"_s ? u"半角数字（先頭の H を除く）"_s : u"半角数字"_s)
                                    + u"でない文字があるため、提出ファイルを作成できません。"_s});
}

// A recipient deleted from the recipient list keeps its sheets: a month of it queued before the
// delete is not filed, nor named as left out, and a sheet screen still open on it prints nothing.
void TestKanriWriter::deletedRecipientIsNotFiled()
{
    TestDatabase t;
    const Ids ids = fixture(t);
    t.exec(u"DELETE FROM M_RIYOUSYA WHERE RIYOUSYA_ID = "_s + QString::number(ids.r1));
    const QString path = t.dir() + u"/KYUFU.CSV"_s;
    ScriptedPrompter p;
    const TClaimRun run = CreateKyufuKanriData(t.dm(), path, 0, ids.j1, 0, 201505, MediaTransmission, p, m_clock);
    QCOMPARE(run.Outcome, ClaimRunOutcome::Written);
    QCOMPARE(FiledSheets(path), QStringList{u"0000067890 2"_s});
    QVERIFY2(!run.Message.contains(QString::number(ids.r1) + u"）"_s), qPrintable(run.Message));

    const QString work = t.dir() + u"/tmpKyufu.csv"_s;
    ScriptedPrompter quiet;
    const TClaimRun print = CreateKyufuKanriData(t.dm(), work, ids.r1, ids.j1, 201504, 201505, MediaWorkCopy, quiet, m_clock);
    QCOMPARE(print.Outcome, ClaimRunOutcome::NothingToWrite);
    QVERIFY(!QFile::exists(work));
}

// What the caller checks in the run's view is what the run writes: another terminal's changes
// committed after the check reach neither. A check that fails writes nothing, and leaves no work
// copy. The view ends with the run.
void TestKanriWriter::checkAndRowsInOneView()
{
    if (TwoTerminals::server().isEmpty())
        QSKIP("no Firebird server (MORVINT_TEST_SERVER unset)");
    TestDatabase t;
    const Ids ids = fixture(t);
    TwoTerminals office(t);
    const QString work = t.dir() + u"/tmpKyufu.csv"_s;
    ScriptedPrompter p;
    QStringList checked;
    const auto check = [&] {
        checked = QStringList{QString::number(TwoTerminals::scalar(
            t.dm(), u"SELECT COUNT(*) FROM TEMP_KYUFU_CREATE WHERE SEIKYU_MONTH = 201505"_s))};
        TQuery q(office.second().DB_MORVINT);
        q.SQL = QStringList{u"DELETE FROM TEMP_KYUFU_CREATE WHERE RIYOUSYA_ID = :R"_s};
        q.bind(u"R"_s, ids.r2).execSQL();
        q.SQL = QStringList{u"UPDATE R_KYUFU_MONTH SET SAKUSEI = 3 WHERE RIYOUSYA_ID = :R"_s};
        q.bind(u"R"_s, ids.r1).execSQL();
        office.second().IBTransaction1.commit();
        return true;
    };
    TClaimRun run = CreateKyufuKanriData(t.dm(), work, 0, ids.j1, 0, 201505, MediaWorkCopy, p, m_clock, check);
    QCOMPARE(run.Outcome, ClaimRunOutcome::Written);
    QCOMPARE(checked, QStringList{u"4"_s});
    QCOMPARE(FiledSheets(work), (QStringList{u"0000067890 2"_s, u"0000012345 1"_s}));
    // after the run the connection reads what is committed now
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM TEMP_KYUFU_CREATE WHERE SEIKYU_MONTH = 201505"_s), 3);

    run = CreateKyufuKanriData(t.dm(), work, 0, ids.j1, 0, 201505, MediaWorkCopy, p, m_clock, [] { return false; });
    QCOMPARE(run.Outcome, ClaimRunOutcome::Refused);
    QVERIFY(!QFile::exists(work));
    QVERIFY(p.log.isEmpty());
}

QTEST_GUILESS_MAIN(TestKanriWriter)
#include "tst_kyufukanriwriter.moc"
