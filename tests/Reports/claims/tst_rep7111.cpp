/*
 * Checks the care-benefit claim form against two sources: work copies the claim engine writes from
 * recipients in the database, and hand-built "711" files whose single 7111 summary line sets up
 * one case. Each test reads the printed page model through named cells: the month boxes and era,
 * the office block, the insurance block's three rows and the public-expense block's sixteen rows.
 * Trpt7111 is used for months before 201504 and Trpt7111_201504 from then on; both are held
 * through a Trpt7111 pointer. Each test owns its database and its report, and releases the report
 * with closeAndFree.
 */
#include "ClaimFormsFixture.h"
#include "ClaimPages.h"
#include "Clock.h"
#include "LRPainter.h"
#include "Rep7111.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ClaimFormsFixture;
using namespace ClaimPages;

// The work copies' dates read in the century of this day.
const FixedClock Today(QDateTime(QDate(2015, 6, 10), QTime(9, 0)));

namespace {

// Two recipients: one with both additions, one under livelihood protection.
QList<int> twoRecipients(TestDatabase &t, int kyufuMonth)
{
    // Recipient a is insured and has both additions, so its units are 430 + 300 + 300 = 1030, the
    // figure the insurance row expects, and its amount is 11742.
    Recipient a;
    a.hihokensyaNo = u"0000012345"_s;
    a.syoki = 300;
    a.rensyou = 300;
    a.seikyuGaku = 11742;
    // Recipient b has an insured number starting with H and a public-expense number starting with
    // 12. That puts its claim under livelihood protection, in the public-expense block at 430
    // units and 4902.
    Recipient b;
    b.name1 = u"佐藤"_s;
    b.hihokensyaNo = u"H000067890"_s;
    b.kouhiFutanNo = u"12131011"_s;
    b.kouhiJukyuNo = u"1234567"_s;
    return {addRecipient(t, a, kyufuMonth), addRecipient(t, b, kyufuMonth)};
}

// Replaces the file with the given bytes. The file is closed, and its bytes written out, when f
// goes out of scope.
void writeText(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A "711" file with the given 7111 lines (cells from column 2 on).
QByteArray file711(const QList<QByteArray> &summaries)
{
    QByteArray out = "1,1,0," + QByteArray::number(summaries.size()) + ",711,0,0,1234567890,0,1,201505,0\r\n";
    int n = 2;
    for (const QByteArray &s : summaries)
        out += "2," + QByteArray::number(n++) + "," + s + "\r\n";
    out += "3," + QByteArray::number(n) + "\r\n";
    return out;
}

// The claiming office and a "711" file without summaries.
QString officeOnlyFile(TestDatabase &t)
{
    // The office is committed before any report looks it up, in the same way writeClaim commits
    // before it writes. The file has only a header and an end line.
    addOffice(t);
    t.tr().commit();
    const QString path = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    writeText(path, file711({}));
    return path;
}

} // namespace

class TestRep7111 : public QObject
{
    Q_OBJECT
private slots:
    void insuranceAndLivelihoodFromTheEngine();
    void monthBoxesAndEra_data();
    void monthBoxesAndEra();
    void lawRows_data();
    void lawRows();
    void amountsPrintAsNumbersOrNothing();
    void secondPrintStartsFromEmptyTotals();
    void noSummaryPrintsTheOfficeOnly();
    void rowTitlesKeepClearOfTheirRules_data();
    void rowTitlesKeepClearOfTheirRules();
    void fileOfAnotherTypeHasNoData();
};

// An engine-written file for April 2015 prints Heisei 27 in the month boxes and a blank claim date
// after its era. Recipient a goes to the insurance block and recipient b to the first
// livelihood-protection row of the public-expense block.
void TestRep7111::insuranceAndLivelihoodFromTheEngine()
{
    TestDatabase t;
    const int office = addOffice(t);
    const QString path = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    QVERIFY(writeClaim(t, path, office, twoRecipients(t, 201504), 201504));
    ScriptedPrompter p;
    auto *r = new Trpt7111_201504(t.dm(), p, Today);
    r->ShowReportFile(path);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    const LR::PageModel &pg = pages[0];
    QCOMPARE(pg.boxes(u"itmTeikyouMonth"_s, 4), wide(u"27 4"_s));
    QCOMPARE(pg.text(u"itmTeikyouEra"_s), u"平成"_s);
    QCOMPARE(pg.text(u"itmSeikyuDate"_s), u"平成　　年　　月　　日"_s);
    QCOMPARE(pg.boxes(u"itmJigyousyoNo"_s, 10), wide(OfficeCode));
    QCOMPARE(pg.text(u"itmJigyousyoName"_s), u"さくら介護予防支援センター"_s);
    QCOMPARE(pg.boxes(u"itmPostNo"_s, 7), wide(u"1234567"_s));
    QCOMPARE(pg.text(u"itmJigyousyoAddr"_s), u"東京都千代田区千代田1-1"_s);
    QCOMPARE(pg.text(u"itmJigyousyo_TelNo"_s), u"03-1234-5678"_s);
    // Insurance block: row 0 never filled, row 1 the insurance summary, row 2 the sums.
    QCOMPARE(pg.texts(u"itm_HS_Kensu"_s), (QStringList{QString(), u"1"_s, u"1"_s}));
    QCOMPARE(pg.texts(u"itm_HS_Tanisu"_s), (QStringList{QString(), u"1030"_s, u"1030"_s}));
    QCOMPARE(pg.texts(u"itm_HS_Hiyou"_s), (QStringList{QString(), u"11742"_s, u"11742"_s}));
    QCOMPARE(pg.texts(u"itm_HS_Hoken"_s), (QStringList{QString(), u"11742"_s, u"11742"_s}));
    // The claim is insurance only, so the public-expense column stays empty in all three rows.
    QCOMPARE(pg.texts(u"itm_HS_Kouhi"_s), (QStringList{QString(), QString(), QString()}));
    QCOMPARE(pg.texts(u"itmHokenKubunTitle"_s)[2], u"合計"_s);
    // A double bottom rule sets off the sums row, and a half rule sets off the summary row above
    // it.
    QCOMPARE(pg.findAll(u"itm_HS_Hoken"_s)[2]->style.edges[LR::Bottom], LR::LineStyle::Double);
    QCOMPARE(pg.findAll(u"itm_HS_Hoken"_s)[1]->style.edges[LR::Bottom], LR::LineStyle::Half);
    // Public-expense block: the 生保 居宅介護支援 row and the total.
    const QStringList kensu = pg.texts(u"itm_KS_Kensu"_s);
    // There are fifteen law rows, and the total sits at index 15.
    QCOMPARE(kensu.size(), 16);
    QCOMPARE(kensu[0], QString());
    QCOMPARE(kensu[1], u"1"_s);
    QCOMPARE(kensu[15], u"1"_s);
    QCOMPARE(pg.texts(u"itm_KS_Tanisu"_s)[1], u"430"_s);
    QCOMPARE(pg.texts(u"itm_KS_Kouhi"_s)[1], u"4902"_s);
    QCOMPARE(pg.texts(u"itm_KS_Kouhi"_s)[15], u"4902"_s);
    // Every law row after the first stays empty, because the total holds only b's case.
    for (int row = 2; row < 15; ++row)
        QCOMPARE(kensu[row], QString());
    // "12" stands beside both 生保 rows; the total row has no number cell.
    const auto numbers = pg.findAll(u"itmKouhiNo"_s);
    // Fifteen law rows have only fourteen number cells, because the two livelihood-protection rows
    // share the first one at twice a row's height.
    QCOMPARE(numbers.size(), 14);
    QCOMPARE(numbers[0]->text, u"12"_s);
    QCOMPARE(numbers[0]->rect.height(), 2 * numbers[1]->rect.height());
    QCOMPARE(pg.texts(u"itmKouhiKubunTitle"_s)[15], u"合計"_s);
    QCOMPARE(pg.findAll(u"itmKouhiKubunTitle"_s)[15]->rect.width(), 122.0);
    // The total's title is 122 wide and the last law row's title is 86 wide, measured in page
    // units.
    QCOMPARE(pg.findAll(u"itmKouhiKubunTitle"_s)[14]->rect.width(), 86.0);
    QVERIFY(p.log.isEmpty());
    closeAndFree(r);
}

// The claim date's era follows the claim month, which is the month after the service month. 201904
// is claimed in 201905, the first month of 令和, so only claimEra changes. 202312 is claimed in
// 202401, computed as 202312 + 89.
void TestRep7111::monthBoxesAndEra_data()
{
    QTest::addColumn<int>("kyufuMonth");
    QTest::addColumn<QString>("boxes");
    QTest::addColumn<QString>("era");
    QTest::addColumn<QString>("claimEra");
    QTest::newRow("平成 21年 4月") << 200904 << wide(u"21 4"_s) << u"平成"_s << u"平成"_s;
    QTest::newRow("令和 in the claim month only") << 201904 << wide(u"31 4"_s) << u"平成"_s << u"令和"_s;
    QTest::newRow("令和 1年 5月") << 201905 << wide(u" 1 5"_s) << u"令和"_s << u"令和"_s;
    // An era year below ten prints with a leading blank box: 令和 1, May gives " 1 5" and 令和 5,
    // December gives " 512".
    QTest::newRow("令和 5年12月") << 202312 << wide(u" 512"_s) << u"令和"_s << u"令和"_s;
}

void TestRep7111::monthBoxesAndEra()
{
    QFETCH(int, kyufuMonth);
    TestDatabase t;
    const int office = addOffice(t);
    Recipient a;
    a.hihokensyaNo = u"0000012345"_s;
    const QString path = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    QVERIFY(writeClaim(t, path, office, {addRecipient(t, a, kyufuMonth)}, kyufuMonth));
    ScriptedPrompter p;
    // The older form is used for months before 201504 and the later form from then on, matching
    // the work copy's period.
    Trpt7111 *r = kyufuMonth < 201504 ? new Trpt7111(t.dm(), p, Today) : new Trpt7111_201504(t.dm(), p, Today);
    r->ShowReportFile(path);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    QTEST(pages[0].boxes(u"itmTeikyouMonth"_s, 4), "boxes");
    QTEST(pages[0].text(u"itmTeikyouEra"_s), "era");
    QFETCH(QString, claimEra);
    // The claim date prints only its era; the year, month and day are left as full-width blanks
    // for writing in.
    QCOMPARE(pages[0].text(u"itmSeikyuDate"_s), claimEra + u"　　年　　月　　日"_s);
    closeAndFree(r);
}

// Each row places one public-expense summary of the given law and kind among the fifteen law rows
// of either form. A value of -1 means that neither a law row nor the total shows it.
void TestRep7111::lawRows_data()
{
    QTest::addColumn<bool>("from201504");
    QTest::addColumn<int>("law");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("row"); // -1: printed nowhere
    QTest::newRow("old 10") << false << 10 << 2 << 2;
    QTest::newRow("old 21") << false << 21 << 2 << 4;
    QTest::newRow("old 57") << false << 57 << 2 << 8;
    QTest::newRow("old 86") << false << 86 << 2 << 10;
    // 中国残留邦人等: claimed like livelihood protection, on the last row before the total
    QTest::newRow("old 25") << false << 25 << 2 << 14;
    QTest::newRow("new 25") << true << 25 << 2 << 14;
    QTest::newRow("new 21") << true << 21 << 2 << 3;
    // Law 57 has a row in the older form only, so the same summary prints in one form and not in
    // the other.
    QTest::newRow("new 57") << true << 57 << 2 << -1;
    QTest::newRow("new 81") << true << 81 << 2 << 8;
    QTest::newRow("new 51") << true << 51 << 2 << 7;
    // The kind chooses the block. Law 12 with kind 1 is not read as a public-expense summary, and
    // law 0 with kind 2 is not read as an insurance one, so neither case prints anywhere.
    QTest::newRow("law 12 as insurance") << true << 12 << 1 << -1;
    QTest::newRow("law 0 as public expense") << false << 0 << 2 << -1;
    QTest::newRow("law 54 has no amounts") << true << 54 << 2 << -1;
}

void TestRep7111::lawRows()
{
    QFETCH(bool, from201504);
    QFETCH(int, law);
    QFETCH(int, kind);
    QFETCH(int, row);
    TestDatabase t;
    addOffice(t);
    t.tr().commit();
    const QString path = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    // The single summary carries 3 cases and a public-expense claim of 9000, and these are the
    // only two cells this test looks at.
    writeText(path, file711({"\"7111\",\"201505\",\"1234567890\",\"" + QByteArray::number(kind) + "\",\""
                             + QByteArray::number(law) + "\",\"1\",\"3\",\"1200\",\"13000\",\"0\",\"9000\",\"0\","
                               "\"\",\"\",\"\",\"\",\"\",\"\""}));
    ScriptedPrompter p;
    Trpt7111 *r = from201504 ? new Trpt7111_201504(t.dm(), p, Today) : new Trpt7111(t.dm(), p, Today);
    r->ShowReportFile(path);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    const QStringList kensu = pages[0].texts(u"itm_KS_Kensu"_s);
    const QStringList kouhi = pages[0].texts(u"itm_KS_Kouhi"_s);
    // The case must land on exactly one row, or on none. The total repeats it only when a row
    // shows it.
    for (int i = 0; i < 15; ++i) {
        QCOMPARE(kensu[i], i == row ? u"3"_s : QString());
        QCOMPARE(kouhi[i], i == row ? u"9000"_s : QString());
    }
    QCOMPARE(kensu[15], row >= 0 ? u"3"_s : QString());
    // A printed row must be labelled with the law's number among the number cells.
    if (row >= 0)
        QCOMPARE(pages[0].texts(u"itmKouhiNo"_s).contains(QString::number(law)), true);
    // The insurance block takes only law 0 of kind 1.
    QCOMPARE(pages[0].texts(u"itm_HS_Kensu"_s), (QStringList{QString(), QString(), QString()}));
    closeAndFree(r);
}

void TestRep7111::amountsPrintAsNumbersOrNothing()
{
    TestDatabase t;
    addOffice(t);
    t.tr().commit();
    const QString path = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    // Units of 1234567 print in full, a zero cost leaves its cell empty, and a negative insurance
    // claim prints as -5.
    writeText(path, file711({"\"7111\",\"201504\",\"1234567890\",\"1\",\"0\",\"1\",\"1\",\"1234567\",\"0\",\"-5\","
                             "\"0\",\"0\",\"2\",\"4\",\"100\",\"7\",\"8\",\"9\""}));
    ScriptedPrompter p;
    auto *r = new Trpt7111(t.dm(), p, Today);
    r->ShowReportFile(path);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    const LR::PageModel &pg = pages[0];
    QCOMPARE(pg.texts(u"itm_HS_Tanisu"_s)[1], u"1234567"_s);
    QCOMPARE(pg.texts(u"itm_HS_Hiyou"_s)[1], QString());
    QCOMPARE(pg.texts(u"itm_HS_Hoken"_s)[1], u"-5"_s);
    // The 特定入所者 cells in the order of the form: 件数, 費用合計, 利用者負担, 公費請求額, 保険請求額.
    QCOMPARE(pg.texts(u"itm_HT_Kensu"_s)[1], u"2"_s);
    QCOMPARE(pg.texts(u"itm_HT_Hiyou"_s)[1], u"100"_s);
    QCOMPARE(pg.texts(u"itm_HT_Riyousya"_s)[1], u"7"_s);
    QCOMPARE(pg.texts(u"itm_HT_Kouhi"_s)[1], u"8"_s);
    QCOMPARE(pg.texts(u"itm_HT_Hoken"_s)[1], u"9"_s);
    // The sums row adds up the single 特定入所者 line, so it equals that line.
    QCOMPARE(pg.texts(u"itm_HT_Hoken"_s)[2], u"9"_s);
    closeAndFree(r);
}

// One report object prints two files in turn. The second print must not keep any row or total from
// the first.
void TestRep7111::secondPrintStartsFromEmptyTotals()
{
    TestDatabase t;
    const int office = addOffice(t);
    const QList<int> ids = twoRecipients(t, 201504);
    const QString path = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    QVERIFY(writeClaim(t, path, office, ids, 201504));
    ScriptedPrompter p;
    auto *r = new Trpt7111_201504(t.dm(), p, Today);
    r->ShowReportFile(path);
    QCOMPARE(allPages(r)[0].texts(u"itm_KS_Kensu"_s)[15], u"1"_s);
    // Printing again with the livelihood-protection recipient left out: its row goes.
    QVERIFY(writeClaim(t, path, office, {ids[0]}, 201504));
    r->ShowReportFile(path);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages[0].texts(u"itm_KS_Kensu"_s)[1], QString());
    QCOMPARE(pages[0].texts(u"itm_KS_Kensu"_s)[15], QString());
    QCOMPARE(pages[0].texts(u"itm_HS_Kensu"_s)[2], u"1"_s);
    closeAndFree(r);
}

// A file with a header but no summaries still prints one page. The office number prints, the month
// boxes hold four blanks, the era is empty and both blocks stay empty.
void TestRep7111::noSummaryPrintsTheOfficeOnly()
{
    TestDatabase t;
    const QString path = officeOnlyFile(t);
    ScriptedPrompter p;
    auto *r = new Trpt7111(t.dm(), p, Today);
    r->ShowReportFile(path);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages[0].boxes(u"itmTeikyouMonth"_s, 4), spaces(4));
    QCOMPARE(pages[0].text(u"itmTeikyouEra"_s), QString());
    QCOMPARE(pages[0].boxes(u"itmJigyousyoNo"_s, 10), wide(OfficeCode));
    QCOMPARE(pages[0].texts(u"itm_HS_Kensu"_s), (QStringList{QString(), QString(), QString()}));
    closeAndFree(r);
}

void TestRep7111::rowTitlesKeepClearOfTheirRules_data()
{
    QTest::addColumn<bool>("from201504");
    QTest::newRow("before 2015-04") << false;
    QTest::newRow("from 2015-04") << true;
}

// Every title of the two blocks, the four lines of 生保's first row included, lies whole in its
// cell and at least a pixel and a half from the rules above and below it.
void TestRep7111::rowTitlesKeepClearOfTheirRules()
{
    QFETCH(bool, from201504);
    TestDatabase t;
    const QString path = officeOnlyFile(t);
    ScriptedPrompter p;
    Trpt7111 *r = from201504 ? new Trpt7111_201504(t.dm(), p, Today) : new Trpt7111(t.dm(), p, Today);
    r->ShowReportFile(path);
    // The page is copied out by value, so it stays usable after closeAndFree. If no page rendered,
    // value(0) gives an empty page and the count check below fails.
    const LR::PageModel page = allPages(r).value(0);
    closeAndFree(r);
    int checked = 0;
    for (const QString &name : {u"itmHokenKubunTitle"_s, u"itmKouhiKubunTitle"_s}) {
        for (const LR::Element *e : page.findAll(name)) {
            // Empty titles are skipped and not counted.
            if (e->text.isEmpty())
                continue;
            ++checked;
            // The test checks the bounds of the laid-out text, not the cell. The text must lie at
            // least 1.4 from both rules, fit whole in the cell and be no smaller than the legible
            // size.
            const QRectF text = LR::LayOutText(*e).bounds;
            const QString where = u"%1 \"%2\" in %3..%4: %5..%6"_s.arg(name, e->text.left(8)).arg(e->rect.top())
                                      .arg(e->rect.bottom()).arg(text.top()).arg(text.bottom());
            QVERIFY2(text.top() >= e->rect.top() + 1.4 && text.bottom() <= e->rect.bottom() - 1.4, qPrintable(where));
            QVERIFY2(LR::TextFits(*e), qPrintable(where));
            QVERIFY2(e->style.sizePx >= LR::MinLegiblePx, qPrintable(where));
        }
    }
    // The older form: 12 (two rows), 10, 11, 21, 15, 19, 51, 57, 81, 86, 25 and the total.
    QCOMPARE(checked, from201504 ? 3 + 16 : 3 + 13);
    // The first 生保 row keeps its four lines.
    QCOMPARE(page.texts(u"itmKouhiKubunTitle"_s)[0].count(u'\n'), 3);
}

// A header naming form 71R makes the care-benefit form reject the file. The no-data message is
// prompted exactly once and no page renders.
void TestRep7111::fileOfAnotherTypeHasNoData()
{
    TestDatabase t;
    addOffice(t);
    t.tr().commit();
    const QString path = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    QByteArray bytes = file711({});
    bytes.replace(",711,", ",71R,");
    writeText(path, bytes);
    ScriptedPrompter p;
    auto *r = new Trpt7111(t.dm(), p, Today);
    r->ShowReportFile(path);
    QCOMPARE(p.texts(), QStringList{u"印刷対象データがありません．"_s});
    QCOMPARE(r->RenderedPages(), 0);
    closeAndFree(r);
}

QTEST_MAIN(TestRep7111)
#include "tst_rep7111.moc"
