// The file writers themselves, fed with small in-memory models: the file frame byte by byte, the
// control record's establishment, the record order, the overwrite question.
#include "ClaimFixture.h"
#include "Cp932.h"
#include "JigyousyoLookup.h"
#include "ScriptedPrompter.h"
#include "SubmissionFile.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace ClaimFixture;

// Drives WriteKanriFile, WriteSeikyuFile, WriteSeikyuFile200904 and WriteJigyouSeikyuFile against
// a TestDatabase holding one or two establishments, then compares the written bytes. The
// prompter's log records every question asked, so an empty log proves that no overwrite question
// came up.
class TestSubmissionWriter : public QObject
{
    Q_OBJECT
private slots:
    void oneDataRecord_data();
    void oneDataRecord();
    void noControlEstablishment_data();
    void noControlEstablishment();
    void claimRecordOrder();
    void comprehensiveClaim();
    void comprehensiveClaimWithoutSummaryWritesNothing();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void failingQuestionCountsAsYes();

private:
    // Gives the kanri model exactly one 8222 record for month 201504, line number 1, pointing at
    // the given establishment id. Callers pass a shifted id to make the record name an
    // establishment the query cannot find.
    static void oneKanriLine(TKyufuKanri &kanri, int jigyousyoId);
};

namespace {
// A prompter whose question fails, as a dialog that cannot be shown would.
class ThrowingPrompter : public ScriptedPrompter
{
public:
    // Throws instead of answering, so failingQuestionCountsAsYes can see how a writer reacts when
    // the overwrite question itself fails.
    int ShowYesNoMessage(const QString &, int) override { throw std::runtime_error("no dialog"); }
};

// Every writer test opens the same establishment lookup; the true argument is handed on to
// JigyousyoQuerySql unchanged.
QStringList establishmentSql()
{
    return JigyousyoQuerySql(true);
}
} // namespace

void TestSubmissionWriter::oneKanriLine(TKyufuKanri &kanri, int jigyousyoId)
{
    kanri.JigyousyoId = jigyousyoId;
    // add returns the new item's index, item gives its wrapper, and Data is the record. clear
    // resets the record before only the fields under test are set, so every other column is
    // written as an empty or zero value in the expected lines.
    TKaigoKyufuKanri &r = kanri.Items.item(kanri.Items.add())->Data;
    r.clear();
    r.text(KanriField::RecordKind) = u"8222"_s;
    r.text(KanriField::KyufuMonth) = u"201504"_s;
    r.text(KanriField::HihokensyaNo) = u"0000012345"_s;
    r.num(KanriField::LineNo) = 1;
}

// The control record's 媒体区分 (column 9): transmission is 1 (the ISDN line) for claim months
// before 201411 and 7 (the internet) from then on; the disk stays 4, the work copy 0.
void TestSubmissionWriter::oneDataRecord_data()
{
    // known chooses whether the kanri line names the establishment created in the test or an id
    // 100 above it that the query does not find.
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("media");
    QTest::addColumn<int>("seikyuMonth");
    QTest::addColumn<QByteArray>("control");
    QTest::newRow("transmission 201505") << true << MediaTransmission << 201505
                                         << "1,1,0,1,821,0,0,1234567890,0,7,201505,0\r\n"_ba;
    QTest::newRow("transmission 201411") << true << MediaTransmission << 201411
                                         << "1,1,0,1,821,0,0,1234567890,0,7,201411,0\r\n"_ba;
    QTest::newRow("transmission 201410") << true << MediaTransmission << 201410
                                         << "1,1,0,1,821,0,0,1234567890,0,1,201410,0\r\n"_ba;
    QTest::newRow("floppy 201505") << true << MediaFloppy << 201505
                                   << "1,1,0,1,821,0,0,1234567890,0,4,201505,0\r\n"_ba;
    // A work copy of an id without an establishment leaves column 7 empty: the forms print what
    // they can. A file for the federation is refused (noControlEstablishment).
    QTest::newRow("work copy, establishment not found") << false << MediaWorkCopy << 201505
                                                        << "1,1,0,1,821,0,0,,0,0,201505,0\r\n"_ba;
}

// Expects three CR LF lines: the control record, one data record numbered 2,2, and the end record
// 3,3. The data record quotes every text field, writes unset numbers as "0" and pads the line
// number 1 to "01".
void TestSubmissionWriter::oneDataRecord()
{
    QFETCH(bool, known);
    QFETCH(int, media);
    QFETCH(int, seikyuMonth);
    QFETCH(QByteArray, control);
    TestDatabase t;
    const int j = jigyousyo(t, u"1234567890"_s, 0, 2, 1, 0, 46);
    // Commits the establishment row before the writer reads it through its own query.
    t.tr().commit();
    TQuery query(t.db());
    query.SQL = establishmentSql();
    const QString path = t.dir() + u"/out/KYUFU.CSV"_s;
    ScriptedPrompter p;
    TKyufuKanri kanri;
    // j + 100 lies 100 above the only establishment created here, so the unknown rows get no
    // match.
    oneKanriLine(kanri, known ? j : j + 100);
    QCOMPARE(WriteKanriFile(path, query, seikyuMonth, media, kanri, p), WriteResult::Written);
    // No question is asked because no file stood at the path before the write.
    QVERIFY(p.log.isEmpty());
    QCOMPARE(readFile(path), control
                                 + "2,2,\"8222\",\"201504\",\"\",\"\",\"0\",\"\",\"0\",\"01\",\"0000012345\",\"\",\"0\","
                                   "\"\",\"\",\"\",\"\",\"0\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
                                   "3,3\r\n"_ba);
}

// A file for the federation whose control record would name no establishment is refused before
// anything is written, whether the id has no establishment or the establishment no code; an
// existing file stays as it was.
void TestSubmissionWriter::noControlEstablishment_data()
{
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("media");
    QTest::newRow("not found, transmission") << false << MediaTransmission;
    QTest::newRow("not found, floppy") << false << MediaFloppy;
    QTest::newRow("no code, transmission") << true << MediaTransmission;
}

void TestSubmissionWriter::noControlEstablishment()
{
    QFETCH(bool, known);
    QFETCH(int, media);
    TestDatabase t;
    const int j = jigyousyo(t, QString(), 0, 2, 1, 0, 46); // an office without a code
    t.tr().commit();
    const QString path = t.dir() + u"/KYUFU.CSV"_s;
    TQuery query(t.db());
    query.SQL = establishmentSql();
    // Seeds an existing file so the test can show that the refusal leaves it byte for byte as it
    // was.
    QVERIFY(writeFile(path, "sent last month\r\n"));
    ScriptedPrompter p;
    TKyufuKanri kanri;
    oneKanriLine(kanri, known ? j : j + 100);
    // The refusal arrives as a thrown SubmissionTextError. A normal return with any WriteResult
    // reaches QFAIL and fails the row. The message breaks its lines with "\n\r", as
    // OverwriteQuestion does.
    try {
        WriteKanriFile(path, query, 201505, media, kanri, p);
        QFAIL("expected a refusal");
    } catch (const SubmissionTextError &e) {
        QCOMPARE(e.message(), u"請求する事業所の事業所番号がないため、提出ファイルを作成できません。\n\r"
                              u"事業所を選択しなおすか、事業所の登録で事業所番号を設定してください。"_s);
    }
    QVERIFY(p.log.isEmpty()); // refused before the overwrite question
    QCOMPARE(readFile(path), "sent last month\r\n"_ba);
}

// "7111" lines first, then the detail lines, numbered on from them; the 8123 and 8125 layouts
// of the same record.
void TestSubmissionWriter::claimRecordOrder()
{
    TestDatabase t;
    const int j = jigyousyo(t, u"1234567890"_s, 0, 2, 1, 0, 46);
    t.tr().commit();
    TQuery query(t.db());
    query.SQL = establishmentSql();
    TKyufuSeikyu seikyu;
    seikyu.JigyousyoId = j;
    TSeikyuSyukei syukei;
    // Builds two claim records and two summary records. The claim line numbers 1 and 99 come out
    // as "01" and "99". The summary's NotCarried value 4711 must not appear in either file.
    for (int i = 0; i < 2; ++i) {
        TKaigoKyufuSeikyu &r = seikyu.Items.item(seikyu.Items.add())->Data;
        r.clear();
        r.text(SeikyuField::RecordKind) = u"8125"_s;
        r.num(SeikyuField::LineNo) = i == 0 ? 1 : 99;
        r.num(SeikyuField::ServiceCode) = 462111;
        r.num(SeikyuField::TantouNo) = 0;
        r.text(SeikyuField::Tekiyou) = u"摘要"_s;
        TKaigoSyukei &s = syukei.Items.item(syukei.Items.add())->Data;
        s.clear();
        s.text(SyukeiField::RecordKind) = u"7111"_s;
        s.num(SyukeiField::LawNo) = i == 0 ? 0 : 12;
        s.num(SyukeiField::SeikyuJyouhou) = SeikyuJyouhouKubun::KyotakuSien;
        s.num(SyukeiField::NotCarried) = 4711; // carried by no file
    }
    // The summary lines take sequence numbers 2 and 3 after the control record. The detail lines
    // continue at 4 and 5, and the end record reads 3,6, carrying the running sequence on. Only
    // the law number differs between the two lines, 0 against 12.
    const QByteArray syukeiLines = "2,2,\"7111\",\"\",\"\",\"0\",\"0\",\"02\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
                                   "2,3,\"7111\",\"\",\"\",\"0\",\"12\",\"02\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"_ba;
    const QByteArray head = "\"8125\",\"\",\"0\",\"\",\"\",\"0\",\"\",\"\",\"\",\"\",\"0\",\"\",\"\",\"\",\"\","_ba;
    // The tekiyou text is written as CP932 bytes, so the expected bytes are built with the same
    // encoder rather than as UTF-8.
    const QByteArray tekiyou = Cp932::encode(u"摘要"_s);
    ScriptedPrompter p;

    const QString path = t.dir() + u"/SE.CSV"_s;
    // The 201505 run uses WriteSeikyuFile200904. Its 8125 layout puts the line number before the
    // service code, with empty fields between that code and the tekiyou.
    QCOMPARE(WriteSeikyuFile200904(path, query, 201505, MediaFloppy, seikyu, syukei, p), WriteResult::Written);
    QCOMPARE(readFile(path), "1,1,0,4,711,0,0,1234567890,0,4,201505,0\r\n"_ba + syukeiLines
                                 + "2,4,"_ba + head + "\"01\",\"462111\",\"\",\"\",\"\",\"\",\"\",\"\",\""_ba + tekiyou
                                 + "\"\r\n2,5,"_ba + head + "\"99\",\"462111\",\"\",\"\",\"\",\"\",\"\",\"\",\""_ba
                                 + tekiyou + "\"\r\n3,6\r\n"_ba);

    const QString old = t.dir() + u"/SE2.CSV"_s;
    // The 200904 run uses WriteSeikyuFile, which omits the line number and writes "0","0" after
    // the service code. The same prompter is reused, so its log must still be empty after both
    // writes.
    QCOMPARE(WriteSeikyuFile(old, query, 200904, MediaFloppy, seikyu, syukei, p), WriteResult::Written);
    QCOMPARE(readFile(old), "1,1,0,4,711,0,0,1234567890,0,4,200904,0\r\n"_ba + syukeiLines + "2,4,"_ba + head
                                + "\"462111\",\"0\",\"0\",\"\",\""_ba + tekiyou + "\"\r\n2,5,"_ba + head
                                + "\"462111\",\"0\",\"0\",\"\",\""_ba + tekiyou + "\"\r\n3,6\r\n"_ba);
    QVERIFY(p.log.isEmpty());
}

// "7113", then per recipient with service lines: "01", its "02" lines, "10". The control record's
// establishment is the one the query stands on.
void TestSubmissionWriter::comprehensiveClaim()
{
    TestDatabase t;
    jigyousyo(t, u"1111111111"_s, 0, 2, 1, 0, 46);
    const int j = jigyousyo(t, u"1234567890"_s, 0, 2, 1, 0, 46);
    t.tr().commit();
    TQuery query(t.db());
    query.SQL = establishmentSql();
    // Opening the query on the second establishment's id puts 1234567890, not the first row's
    // 1111111111, into the control record, as lines.at(0) checks.
    query.paramByName(u"JIGYOUSYO_ID"_s).setAsInteger(j);
    query.open();

    TSeikyuSyukei syukei;
    TKaigoSyukei &s = syukei.Items.item(syukei.Items.add())->Data;
    s.clear();
    s.text(SyukeiField::RecordKind) = u"7113"_s;
    TSeikyuItem item;
    for (int i = 0; i < 3; ++i) {
        TSeikyuKihonItem *k = item.Items.item(item.Items.add());
        k->Kihon.clear();
        k->Kihon.text(KihonField::RecordKind) = u"8171"_s;
        k->Kihon.text(KihonField::LineKind) = u"01"_s;
        k->Kihon.text(KihonField::HihokensyaNo) = u"R"_s + QString::number(i);
        k->KihonSyukei.clear();
        k->KihonSyukei.text(KihonSyukeiField::LineKind) = u"10"_s;
        k->KihonSyukei.num(KihonSyukeiField::ServiceKind) = 175;
        // i / 2 + 1 gives 1 service line for the first recipient and 2 for the third.
        const int lines = i == 1 ? 0 : i / 2 + 1; // the second recipient has no service line
        for (int n = 0; n < lines; ++n) {
            TKaigoMeisai &m = k->Meisai(k->AddMeisai())->Data;
            m.clear();
            m.text(MeisaiField::LineKind) = u"02"_s;
            m.num(MeisaiField::ServiceKind) = 175;
            m.num(MeisaiField::ServiceItem) = 2111;
        }
    }
    const QString path = t.dir() + u"/JI.CSV"_s;
    ScriptedPrompter p;
    QCOMPARE(WriteJigyouSeikyuFile(path, query, 201505, MediaTransmission, item, syukei, p), WriteResult::Written);
    // Splitting on '\n' leaves the '\r' on each line. Because the file ends with a newline, the
    // split also leaves one empty element after the last line.
    const QList<QByteArray> lines = readFile(path).split('\n');
    QCOMPARE(lines.size(), 11); // 10 lines, the last one ended too, and nothing after it
    QCOMPARE(lines.at(0), "1,1,0,8,71R,0,0,1234567890,0,7,201505,0\r"_ba);
    QVERIFY(lines.at(1).startsWith("2,2,\"7113\","));
    // The recipient without service lines gets no line at all: R0's 01, 02 and 10 are followed
    // directly by R2's 01. The 10 line writes service kind 175 as "AF".
    const char *expected[] = {"2,3,\"8171\",\"01\",\"\",\"\",\"\",\"R0\",",
                              "2,4,\"\",\"02\",",
                              "2,5,\"\",\"10\",\"\",\"\",\"\",\"\",\"AF\",\"\",",
                              "2,6,\"8171\",\"01\",\"\",\"\",\"\",\"R2\",",
                              "2,7,\"\",\"02\",",
                              "2,8,\"\",\"02\",",
                              "2,9,\"\",\"10\","};
    // QVERIFY2 prints the offending line when a prefix does not match.
    for (int i = 0; i < 7; ++i)
        QVERIFY2(lines.at(i + 2).startsWith(expected[i]), lines.at(i + 2).constData());
    QCOMPARE(lines.at(9), "3,10\r"_ba);
    QCOMPARE(lines.at(10), QByteArray());
}

// With an empty summary, the writer returns NothingToWrite and creates no file, even though a
// recipient with a service line is present.
void TestSubmissionWriter::comprehensiveClaimWithoutSummaryWritesNothing()
{
    TestDatabase t;
    TQuery query(t.db());
    query.SQL = establishmentSql();
    TSeikyuSyukei syukei;
    TSeikyuItem item;
    TSeikyuKihonItem *k = item.Items.item(item.Items.add());
    k->Kihon.clear();
    k->KihonSyukei.clear();
    k->Meisai(k->AddMeisai())->Data.clear();
    const QString path = t.dir() + u"/JI.CSV"_s;
    ScriptedPrompter p;
    QCOMPARE(WriteJigyouSeikyuFile(path, query, 201505, MediaWorkCopy, item, syukei, p), WriteResult::NothingToWrite);
    QVERIFY(!QFile::exists(path));
}

void TestSubmissionWriter::overwriteQuestion_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("eraMonth");
    QTest::newRow("May 2009") << 200905 << u"平成21年05月"_s;
    QTest::newRow("January 1990") << 199001 << u"平成02年01月"_s;
    QTest::newRow("December 2015") << 201512 << u"平成27年12月"_s;
}

// The month is shown in the Heisei era with a two-digit year and month. For example, 200905 gives
// 平成21年05月 (2009 − 1988 = 21) and 199001 gives 平成02年01月. The file name is placed in the text as
// given.
void TestSubmissionWriter::overwriteQuestion()
{
    QFETCH(int, month);
    QFETCH(QString, eraMonth);
    QCOMPARE(OverwriteQuestion(month, u"A:\\SE2009051.CSV"_s),
             u"請求年月："_s + eraMonth
                 + u"\n\rﾌｧｲﾙ名：A:\\SE2009051.CSV\n\r既に同名のﾌｧｲﾙが存在しています。\n\rこのまま上書きを行いますか？"_s);
}

// A prompter that throws counts as a yes: the existing file is replaced and the writer still
// reports Written.
void TestSubmissionWriter::failingQuestionCountsAsYes()
{
    TestDatabase t;
    const int j = jigyousyo(t, u"1234567890"_s, 0, 2, 1, 0, 46);
    t.tr().commit();
    TQuery query(t.db());
    query.SQL = establishmentSql();
    const QString path = t.dir() + u"/KYUFU.CSV"_s;
    QVERIFY(writeFile(path, "submitted before\r\n"));
    ThrowingPrompter p;
    TKyufuKanri kanri;
    oneKanriLine(kanri, j);
    QCOMPARE(WriteKanriFile(path, query, 201505, MediaFloppy, kanri, p), WriteResult::Written);
    // Checking only the start is enough to show that the old content was replaced by a new control
    // record and data record.
    QVERIFY(readFile(path).startsWith("1,1,0,1,821,0,0,1234567890,0,4,201505,0\r\n2,2,"));
}

QTEST_GUILESS_MAIN(TestSubmissionWriter)
#include "tst_submissionwriter.moc"
