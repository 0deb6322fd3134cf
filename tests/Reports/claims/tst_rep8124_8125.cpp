/*
 * Tests the report for the 8124 and 8125 statements, which belong to months from 200904 on. Each
 * case writes a claim file, through writeClaim or by hand, opens it with ShowReportFile on a
 * Trpt8124_8125 and checks the pages from allPages, the prompter's log or the P_KYUFU_SEIKYU work
 * table. Sheets hold two recipient blocks, sorted by insurer and then payer. Numbering restarts on
 * each new group and on each preview run. Other cases cover era choices and date boxes, a preview
 * that outlives emptied work tables, an empty office-kind field, files without this report's
 * statements, and a missing file.
 */
#include "ClaimFormsFixture.h"
#include "ClaimPages.h"
#include "Clock.h"
#include "Rep8124_8125.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "UnitCodeTable.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ClaimFormsFixture;
using namespace ClaimPages;

// The work copies' dates read in the century of this day.
const FixedClock Today(QDateTime(QDate(2015, 6, 10), QTime(9, 0)));

namespace {

// Sets only the insured number, given name and insurer; the insurer defaults to 131011. Every
// other Recipient field keeps its default.
Recipient person(const QString &hihokenNo, const QString &name2, const QString &hokenNo = u"131011"_s)
{
    Recipient r;
    r.hihokensyaNo = hihokenNo;
    r.name2 = name2;
    r.hokensyaNo = hokenNo;
    return r;
}

// Returns the first column of the first row of a one-value query, or 0 when the query yields no
// row. The query is closed before the value is returned.
int scalar(TestDatabase &t, const QString &sql)
{
    TQuery q(t.db());
    q.SQL << sql;
    q.open();
    const int v = q.eof() ? 0 : q.field(0).asInteger();
    q.close();
    return v;
}

} // namespace

class TestRep8124_8125 : public QObject
{
    Q_OBJECT
private slots:
    void blocksBreakOnInsurerAndPayer();
    void recipientWithBothAdditions();
    void eraChoicesAndDates_data();
    void eraChoicesAndDates();
    void numberingRestartsOnEveryRun();
    void openPreviewKeepsItsRows();
    void emptyOfficeKindIsStoredAsNull();
    void fileWithoutStatementsHasNoData();
    void statementKindsOfTheForm_data();
    void statementKindsOfTheForm();
    void missingFileSaysSoAndFreesTheWindow();
};

// A, B, C of insurer 131011 without a payer, E of 131011 with a livelihood-protection payer, D of
// 131029: sorted by insurer and payer, two blocks a sheet, a new sheet at each change.
void TestRep8124_8125::blocksBreakOnInsurerAndPayer()
{
    TestDatabase t;
    const int office = addOffice(t);
    QList<int> ids;
    // Recipients are added out of their printed order, so the page order comes from the report's
    // own sort.
    ids << addRecipient(t, person(u"0000000001"_s, u"一"_s), 201504);
    ids << addRecipient(t, person(u"0000000004"_s, u"四"_s, u"131029"_s), 201504);
    ids << addRecipient(t, person(u"0000000002"_s, u"二"_s), 201504);
    Recipient e = person(u"H000000005"_s, u"五"_s);
    e.kouhiFutanNo = u"12131011"_s;
    e.kouhiJukyuNo = u"7654321"_s;
    ids << addRecipient(t, e, 201504);
    ids << addRecipient(t, person(u"0000000003"_s, u"三"_s), 201504);
    const QString path = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    QVERIFY(writeClaim(t, path, office, ids, 201504));
    ScriptedPrompter p;
    auto *r = new Trpt8124_8125(t.dm(), p, Today);
    r->ShowReportFile(path);
    const auto pages = allPages(r);
    // The five recipients make four sheets. A, B and C of 131011 without a payer take two sheets,
    // and E and D take one each. Each group starts again at number 1.
    QCOMPARE(pages.size(), 4);
    struct Expect
    {
        QString hoken, kouhi;
        QStringList numbers, names;
    };
    const QList<Expect> expected{
        {u"131011"_s, QString(), {u"1"_s, u"2"_s}, {u"山田　一"_s, u"山田　二"_s}},
        {u"131011"_s, QString(), {u"3"_s, QString()}, {u"山田　三"_s, QString()}},
        {u"131011"_s, u"12131011"_s, {u"1"_s, QString()}, {u"山田　五"_s, QString()}},
        {u"131029"_s, QString(), {u"1"_s, QString()}, {u"山田　四"_s, QString()}},
    };
    for (int i = 0; i < 4; ++i) {
        const LR::PageModel &pg = pages[i];
        QCOMPARE(pg.boxes(u"itmHokensyaNo"_s, 6), wide(expected[i].hoken));
        QCOMPARE(pg.boxes(u"itmKouhiFutanNo"_s, 8), wide(expected[i].kouhi));
        QCOMPARE(pg.texts(u"itmNo"_s), expected[i].numbers);
        QCOMPARE(pg.texts(u"itmName"_s), expected[i].names);
        QCOMPARE(pg.text(u"itmSikibetu"_s), u"8125"_s);
        QCOMPARE(pg.boxes(u"itmMonth"_s, 4), wide(u"27 4"_s));
        QCOMPARE(pg.text(u"itmMonthEra"_s), u"平成"_s);
        QCOMPARE(pg.boxes(u"itmJigyousyoNo"_s, 10), wide(OfficeCode));
        QCOMPARE(pg.boxes(u"itmTanisuTanka"_s, 4), wide(u"1140"_s));
        QCOMPARE(pg.text(u"itmJigyousyoTel"_s), u"電話番号   03-1234-5678"_s);
    }
    // The livelihood-protection recipient's own numbers.
    QCOMPARE(pages[2].boxes(u"itmKouhiJyukyuNo"_s, 7), wide(u"7654321"_s));
    QCOMPARE(pages[2].boxes(u"itmHiHokenNo"_s, 10), wide(u"H000000005"_s));
    // An empty second block: blank boxes, unmarked choices, no totals.
    const LR::PageModel &last = pages[3];
    QCOMPARE(last.boxes(u"itmHiHokenNo"_s, 10, 1), spaces(10));
    // An unfilled block still prints its era and sex choices, with none marked.
    QCOMPARE(last.texts(u"itmWareki1"_s)[1], u"１.明治"_s);
    QCOMPARE(last.texts(u"itmSex1"_s)[1], u"１.男"_s);
    // (the last sheet's empty block stands at the end of the data: its totals boxes print blank)
    QCOMPARE(last.boxes(u"itmSeviceTankaGouke"_s, 6, 1), spaces(6));
    // Sheet two's empty block is not at the end of the data. Its totals boxes compare to an empty
    // string, while the last sheet's compare to six spaces.
    QCOMPARE(pages[1].boxes(u"itmSeviceTankaGouke"_s, 6, 1), QString());
    // Each sheet has 18 service-name rows, nine per block, so mid(9) picks the second block's
    // rows, all empty here.
    QCOMPARE(last.texts(u"itmSeviceNaiyou"_s).mid(9), QStringList(9, QString()));
    // D's block total is 430, the units of its single service line.
    QCOMPARE(last.boxes(u"itmSeviceTankaGouke"_s, 6, 0), wide(u"430"_s));
    QVERIFY(p.log.isEmpty());
    closeAndFree(r);
}

void TestRep8124_8125::recipientWithBothAdditions()
{
    TestDatabase t;
    const int office = addOffice(t);
    Recipient a = person(u"0000012345"_s, u"花子"_s);
    // With both fields set at 300, the block lists three lines: 462111, 464001 and 466131. The
    // totals column therefore reads 430 + 300 + 300 = 1030.
    a.syoki = 300;
    a.rensyou = 300;
    a.seikyuGaku = 11742;
    a.tekiyou = u"摘要テスト"_s;
    a.kaigodo = 13;
    const QString path = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    QVERIFY(writeClaim(t, path, office, {addRecipient(t, a, 201504)}, 201504));
    ScriptedPrompter p;
    auto *r = new Trpt8124_8125(t.dm(), p, Today);
    r->ShowReportFile(path);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    const LR::PageModel &pg = pages[0];
    const QStringList names = pg.texts(u"itmSeviceNaiyou"_s);
    QCOMPARE(names.size(), 18);
    QCOMPARE(names[0], GetSienServiceName200904(462111));
    QVERIFY(!names[0].isEmpty());
    QCOMPARE(names[1], GetSienServiceName200904(464001));
    QCOMPARE(names[2], GetSienServiceName200904(466131));
    for (int row = 3; row < 9; ++row)
        QCOMPARE(names[row], QString());
    QCOMPARE(pg.boxes(u"itmServiceCode"_s, 6, 0), wide(u"462111"_s));
    QCOMPARE(pg.boxes(u"itmServiceCode"_s, 6, 1), wide(u"464001"_s));
    // Numbers are right-aligned in their boxes: 430 in four boxes is " 430", a count of 1 in two
    // boxes is " 1", and 300 in five boxes is "  300".
    QCOMPARE(pg.boxes(u"itmTaniSu"_s, 4, 0), wide(u" 430"_s));
    QCOMPARE(pg.boxes(u"itmKaisu"_s, 2, 0), wide(u" 1"_s));
    QCOMPARE(pg.boxes(u"itmSeviceTanka"_s, 5, 2), wide(u"  300"_s));
    QCOMPARE(pg.boxes(u"itmServiceCode"_s, 6, 3), spaces(6));
    QCOMPARE(pg.texts(u"itmTekiyou"_s)[0], u"摘要テスト"_s);
    // The totals column, right-aligned.
    QCOMPARE(pg.texts(u"itmSeviceTankaGouke1"_s)[0], QString());
    QCOMPARE(pg.boxes(u"itmSeviceTankaGouke"_s, 6, 0), wide(u"1030"_s));
    QCOMPARE(pg.boxes(u"itmSeviceSeikyuGouke"_s, 6, 0), wide(u"11742"_s));
    QCOMPARE(pg.texts(u"itmKaigodo"_s)[0], u"13 "_s + GetKaigodoName(13));
    QCOMPARE(pg.texts(u"itmFurigana"_s)[0], u"ﾔﾏﾀﾞﾊﾅｺ"_s);
    QCOMPARE(pg.boxes(u"itmSienTantouNo"_s, 8, 0), wide(u"01234567"_s));
    closeAndFree(r);
}

void TestRep8124_8125::eraChoicesAndDates_data()
{
    QTest::addColumn<int>("birthday");
    QTest::addColumn<QString>("choices");
    QTest::addColumn<QString>("birthBoxes");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("startEra");
    QTest::addColumn<QString>("startBoxes");
    // Each row pairs a birthday with its marked era choice and a certification start with its era
    // and boxes. 19350402 is 昭和10年4月2日. 19250101 is 大正14年1月1日. 19890108 is 平成1年1月8日, an era the
    // form offers no choice for, so none of the three is marked.
    QTest::newRow("昭和, 平成") << 19350402 << u"１.明治２.大正③.昭和"_s << wide(u"10 4 2"_s) << 20150401 << u"平成"_s
                              << wide(u"27 4 1"_s);
    QTest::newRow("大正, 令和") << 19250101 << u"１.明治②.大正３.昭和"_s << wide(u"14 1 1"_s) << 20190501 << u"令和"_s
                              << wide(u" 1 5 1"_s);
    QTest::newRow("平成 marks none") << 19890108 << u"１.明治２.大正３.昭和"_s << wide(u" 1 1 8"_s) << 20191001
                                  << u"令和"_s << wide(u" 110 1"_s);
}

void TestRep8124_8125::eraChoicesAndDates()
{
    QFETCH(int, birthday);
    QFETCH(int, start);
    TestDatabase t;
    const int office = addOffice(t);
    Recipient a = person(u"0000012345"_s, u"花子"_s);
    a.birthday = birthday;
    a.ninteiStart = start;
    // End 20250331 is 令和7年3月31日, giving " 7 331". Plan date 20190430 stays in 平成31. Month 201910
    // is 令和1年10月, giving " 110". Sex 1 marks ①.男.
    a.ninteiEnd = 20250331;
    a.keikakuDate = 20190430;
    a.sex = 1;
    const QString path = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    QVERIFY(writeClaim(t, path, office, {addRecipient(t, a, 201910)}, 201910));
    ScriptedPrompter p;
    auto *r = new Trpt8124_8125(t.dm(), p, Today);
    r->ShowReportFile(path);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    const LR::PageModel &pg = pages[0];
    QTEST(QString(pg.texts(u"itmWareki1"_s)[0] + pg.texts(u"itmWareki2"_s)[0] + pg.texts(u"itmWareki3"_s)[0]), "choices");
    QTEST(pg.boxes(u"itmBirthDay"_s, 6), "birthBoxes");
    QTEST(pg.texts(u"itmStartEra"_s)[0], "startEra");
    QTEST(pg.boxes(u"itmStartDate"_s, 6), "startBoxes");
    QCOMPARE(pg.texts(u"itmEndEra"_s)[0], u"令和"_s);
    QCOMPARE(pg.boxes(u"itmEndDate"_s, 6), wide(u" 7 331"_s));
    QCOMPARE(pg.texts(u"itmKeikakuEra"_s)[0], u"平成"_s);
    QCOMPARE(pg.boxes(u"itmKeikakuDate"_s, 6), wide(u"31 430"_s));
    QCOMPARE(pg.text(u"itmMonthEra"_s), u"令和"_s);
    QCOMPARE(pg.boxes(u"itmMonth"_s, 4), wide(u" 110"_s));
    QCOMPARE(QString(pg.texts(u"itmSex1"_s)[0] + pg.texts(u"itmSex2"_s)[0]), u"①.男２.女"_s);
    closeAndFree(r);
}

void TestRep8124_8125::numberingRestartsOnEveryRun()
{
    TestDatabase t;
    const int office = addOffice(t);
    QList<int> ids;
    for (int i = 1; i <= 3; ++i)
        ids << addRecipient(t, person(u"000000000%1"_s.arg(i), QString::number(i)), 201504);
    const QString path = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    QVERIFY(writeClaim(t, path, office, ids, 201504));
    ScriptedPrompter p;
    auto *r = new Trpt8124_8125(t.dm(), p, Today);
    r->ShowReportFile(path);
    QCOMPARE(allPages(r).size(), 2);
    QTemporaryDir out;
    // PrintToPdf returns the page count 2. The preview run after it still numbers 1, 2 and 3
    // across the two sheets, so numbering does not carry over from the earlier run.
    QCOMPARE(r->PrintToPdf(out.filePath(u"all.pdf"_s), TBaseLRep::PrintRange::All), 2);
    r->ActPreview->trigger();
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages[0].texts(u"itmNo"_s), (QStringList{u"1"_s, u"2"_s}));
    QCOMPARE(pages[1].texts(u"itmNo"_s), (QStringList{u"3"_s, QString()}));
    closeAndFree(r);
}

// Another report refilling P_KYUFU_SEIKYU (or anything emptying it) leaves an open preview as it was.
void TestRep8124_8125::openPreviewKeepsItsRows()
{
    TestDatabase t;
    const int office = addOffice(t);
    const QString path = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    QVERIFY(writeClaim(t, path, office, {addRecipient(t, person(u"0000000001"_s, u"一"_s), 201504)}, 201504));
    ScriptedPrompter p;
    auto *r = new Trpt8124_8125(t.dm(), p, Today);
    r->ShowReportFile(path);
    // The work table holds the one row loaded from the file. Emptying it and P_JIGYOUSYO before a
    // new preview run must leave the name and office number on the page.
    QCOMPARE(scalar(t, u"SELECT COUNT(*) FROM P_KYUFU_SEIKYU"_s), 1);
    t.exec(u"DELETE FROM P_KYUFU_SEIKYU"_s);
    t.exec(u"DELETE FROM P_JIGYOUSYO"_s);
    r->ActPreview->trigger();
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages[0].texts(u"itmName"_s)[0], u"山田　一"_s);
    QCOMPARE(pages[0].boxes(u"itmJigyousyoNo"_s, 10), wide(OfficeCode));
    closeAndFree(r);
}

void TestRep8124_8125::emptyOfficeKindIsStoredAsNull()
{
    TestDatabase t;
    addOffice(t);
    // The fixture's open transaction is committed before the hand-written file is read.
    t.tr().commit();
    const QString path = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file holds a header record, one 8125 statement whose field after the office number is an
    // empty string, and a closing record. The expected results are no message, that row stored
    // with a NULL JIGYOUSYO_KUBUN, and the claim 4902 printed.
    f.write("1,1,0,1,711,0,0,1234567890,0,1,201505,0\r\n"
            "2,2,\"8125\",\"1234567890\",\"\",\"201504\",\"131011\",\"1140\",\"0000000001\",\"\",\"\",\"19350402\","
            "\"2\",\"12\",\"20150401\",\"20160331\",\"20150325\",\"99\",\"462111\",\"430\",\"1\",\"430\",\"430\","
            "\"4902\",\"\",\"\"\r\n3,3\r\n");
    f.close();
    ScriptedPrompter p;
    auto *r = new Trpt8124_8125(t.dm(), p, Today);
    r->ShowReportFile(path);
    QVERIFY2(p.log.isEmpty(), qPrintable(p.texts().join(u'\n')));
    QCOMPARE(scalar(t, u"SELECT COUNT(*) FROM P_KYUFU_SEIKYU WHERE JIGYOUSYO_KUBUN IS NULL"_s), 1);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages[0].boxes(u"itmSeviceSeikyuGouke"_s, 6, 0), wide(u"4902"_s));
    closeAndFree(r);
}

void TestRep8124_8125::fileWithoutStatementsHasNoData()
{
    TestDatabase t;
    addOffice(t);
    t.tr().commit();
    const QString path = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The only statement is of kind 8123, which this report does not print. It shows the no-data
    // message and renders zero pages.
    f.write("1,1,0,1,711,0,0,1234567890,0,1,200904,0\r\n"
            "2,2,\"8123\",\"1234567890\",\"1\",\"200903\",\"131011\",\"1036\",\"0000012345\",\"\",\"\",\"19300115\","
            "\"2\",\"12\",\"20080401\",\"20090331\",\"20080325\",\"462111\",\"400\",\"4144\",\"\",\"\"\r\n3,3\r\n");
    f.close();
    ScriptedPrompter p;
    auto *r = new Trpt8124_8125(t.dm(), p, Today);
    r->ShowReportFile(path);
    QCOMPARE(p.texts(), QStringList{u"印刷対象データがありません．"_s});
    QCOMPARE(r->RenderedPages(), 0);
    closeAndFree(r);
}

void TestRep8124_8125::missingFileSaysSoAndFreesTheWindow()
{
    TestDatabase t;
    ScriptedPrompter p;
    // The QPointer turns null once the window is deleted. closeAndFree is not called, because
    // after the one error message the report is expected to free itself. QTRY_VERIFY processes
    // events until that happens or its timeout passes.
    QPointer<Trpt8124_8125> r = new Trpt8124_8125(t.dm(), p, Today);
    r->ShowReportFile(u"/nonexistent/tmpKyufuSeikyu.csv"_s);
    QCOMPARE(p.log.size(), 1);
    QCOMPARE(p.log[0].kind, u"error"_s);
    QTRY_VERIFY(r.isNull());
}

// The form prints both statements of its period, 様式第七 ("8124") and 様式第七の二 ("8125"), and
// neither those of the earlier period nor the programme's.
void TestRep8124_8125::statementKindsOfTheForm_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<bool>("printed");
    QTest::newRow("様式第七の二") << QByteArray("8125") << true;
    QTest::newRow("様式第七") << QByteArray("8124") << true;
    QTest::newRow("様式第七の二 before 200904") << QByteArray("8123") << false;
    QTest::newRow("様式第七 before 200904") << QByteArray("8122") << false;
    QTest::newRow("programme's statement") << QByteArray("8171") << false;
}

void TestRep8124_8125::statementKindsOfTheForm()
{
    QFETCH(QByteArray, kind);
    QFETCH(bool, printed);
    TestDatabase t;
    const int office = addOffice(t);
    const QString path = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    QVERIFY(writeClaim(t, path, office, {addRecipient(t, person(u"0000000001"_s, u"一"_s), 201504)}, 201504));
    // retypeRecords turns the single 8125 statement into the row's kind. Kinds 8124 and 8125 print
    // with that kind in itmSikibetu. Kinds 8122, 8123 and 8171 end with the no-data message.
    QCOMPARE(retypeRecords(path, "8125", kind), 1);
    ScriptedPrompter p;
    auto *r = new Trpt8124_8125(t.dm(), p, Today);
    r->ShowReportFile(path);
    if (printed) {
        const auto pages = allPages(r);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages[0].text(u"itmSikibetu"_s), QString::fromLatin1(kind));
        QCOMPARE(pages[0].texts(u"itmName"_s)[0], u"山田　一"_s);
        QVERIFY(p.log.isEmpty());
    } else {
        QCOMPARE(p.texts(), QStringList{u"印刷対象データがありません．"_s});
    }
    closeAndFree(r);
}

QTEST_MAIN(TestRep8124_8125)
#include "tst_rep8124_8125.moc"
