// 利用者一覧: the page models of a run over recipients with and without a valid certification,
// and a sample PDF.
#include "Clock.h"
#include "RecipientListFixture.h"
#include "RepRiyousyaList.h"
#include "ReportSamples.h"
#include "ScriptedPrompter.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace RecipientListFixture;

// Each test runs TrptRiyousyaList over a fresh database. The prompter is scripted, and the clock
// is fixed so the dates and ages print the same every time.
class TestRepRiyousyaList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void allRecipients();
    void shownRecipientsOnly();
    void periodWithoutCareManagerNamesNoOne();
    void twentyRowsAPage();
    void samplePdf();
    void dataShapes_data();
    void dataShapes();

private:
    std::unique_ptr<TestDatabase> m_db;
    ScriptedPrompter m_prompter;
    // 15 March 2015 prints as 平成27年03月15日. 安藤, born 19300316, is still 84 that day, and 井上, born
    // 19400101, is 75.
    FixedClock m_clock{QDateTime(QDate(2015, 3, 15), QTime(9, 0))};
};

void TestRepRiyousyaList::init()
{
    // Rebuilt for each test, so rows added by one test never reach the next.
    m_db = std::make_unique<TestDatabase>();
    addOffices(*m_db);
    // 安藤: valid certification planned by office 1; 井上: hidden, none valid today; 上田: entrusted,
    // no birthday, a second address line; 江藤: list flag never set.
    addRecipient(*m_db, {1, u"安藤"_s, u"一郎"_s, u"ｱﾝﾄﾞｳ"_s, 1, 19300316});
    // This period contains 15 March 2015, so it is the one printed. Code 21 prints 要介護１, and care
    // manager 1234567 matches the eight-digit 01234567 and prints 佐藤一郎.
    addPeriod(*m_db, 1, 20140401, 20150331, 21, 1234567);
    // Ended in 2014, so it is never the valid period, even though its care manager differs.
    addPeriod(*m_db, 1, 20130401, 20140331, 12, 12345678);
    addRecipient(*m_db, {2, u"井上"_s, u"花子"_s, u"ｲﾉｳｴ"_s, 2, 19400101, u"0"_s});
    // 井上's only period ended in 2014, so every certification column of that row is empty.
    addPeriod(*m_db, 2, 20130401, 20140331);
    addRecipient(*m_db, {3, u"上田"_s, u"三郎"_s, u"ｳｴﾀﾞ"_s, 1, 0, u"1"_s, u"ひかりマンション101"_s});
    // The end date 99999999 prints 期限なし. With the entrusted flag, the care-plan column shows
    // 委託ケアプラン and 田中次郎; code 6 prints 事業対象者.
    addPeriod(*m_db, 3, 20140401, 99999999, 6, 0, true);
    // A NULL list flag still counts as shown: 江藤 is kept when only shown recipients are printed.
    addRecipient(*m_db, {4, u"江藤"_s, u"四郎"_s, u"ｴﾄｳ"_s, 1, 19500101, u"NULL"_s});
    // Starts each test with a prompter that has no messages recorded.
    m_prompter = ScriptedPrompter();
}

void TestRepRiyousyaList::cleanup()
{
    m_db.reset();
}

void TestRepRiyousyaList::allRecipients()
{
    auto *r = new TrptRiyousyaList(m_db->dm(), m_prompter, m_clock);
    r->ShowReport(true);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    const LR::PageModel &p = pages.first();
    QCOMPARE(p.text(u"itmDate"_s), u"平成27年03月15日 現在"_s);
    QCOMPARE(p.text(u"itmAllList"_s), u"【現在有効でない利用者も印刷】"_s);
    // The rows sort by reading, and unused rows on the page stay as empty cells, so the fifth name
    // is empty.
    QCOMPARE(p.texts(u"itmName"_s).mid(0, 5),
             (QStringList{u"安藤 一郎"_s, u"＊井上 花子"_s, u"上田 三郎"_s, u"江藤 四郎"_s, QString()}));
    QCOMPARE(p.texts(u"itmSex"_s).mid(0, 2), (QStringList{u"男"_s, u"女"_s}));
    // 上田 has the birthday 0, so no age is printed.
    QCOMPARE(p.texts(u"itmNenrei"_s).mid(0, 3), (QStringList{u"84"_s, u"75"_s, QString()}));
    // The certification valid today, its office and care manager (found by all eight digits).
    QCOMPARE(p.texts(u"itmHiHokensyaNo"_s).mid(0, 3), (QStringList{u"0000000001"_s, QString(), u"0000000003"_s}));
    QCOMPARE(p.texts(u"itmKaigodo"_s).mid(0, 3), (QStringList{u"要介護１"_s, QString(), u"事業対象者"_s}));
    QCOMPARE(p.texts(u"itmYuukouKikan"_s).mid(0, 3), (QStringList{u"平成27年03月31日"_s, QString(), u"期限なし"_s}));
    QCOMPARE(p.texts(u"itmKyotaku"_s).mid(0, 3), (QStringList{u"さくら居宅\n佐藤一郎"_s, QString(), u"委託ケアプラン\n田中次郎"_s}));
    QCOMPARE(p.texts(u"itmAddr"_s).at(2), u"東京都千代田区千代田1-1\nひかりマンション101"_s);
    QCOMPARE(p.texts(u"itmAddr"_s).at(0), u"東京都千代田区千代田1-1"_s);
    QCOMPARE(p.texts(u"itmTelNo"_s).at(0), u"03-1111-2222"_s);
    closeAndFree(r);
}

void TestRepRiyousyaList::shownRecipientsOnly()
{
    auto *r = new TrptRiyousyaList(m_db->dm(), m_prompter, m_clock);
    // false leaves out 井上, whose flag is "0", and blanks the heading that says all recipients are
    // printed.
    r->ShowReport(false);
    const auto pages = allPages(r);
    QCOMPARE(pages.first().text(u"itmAllList"_s), QString());
    QCOMPARE(pages.first().texts(u"itmName"_s).mid(0, 4), (QStringList{u"安藤 一郎"_s, u"上田 三郎"_s, u"江藤 四郎"_s, QString()}));
    closeAndFree(r);
}

void TestRepRiyousyaList::periodWithoutCareManagerNamesNoOne()
{
    // Adds a care manager with no number, so a period whose care manager is 0 must not match it.
    addCareManagerWithoutNumber(*m_db);
    addRecipient(*m_db, {5, u"小野"_s, u"五郎"_s, u"ｵﾉ"_s});
    // Valid today with care manager 0, so the column shows only the office name. With 井上 left out,
    // the order by reading puts 小野 at index 3.
    addPeriod(*m_db, 5, 20140401, 20160331, 13, 0);
    auto *r = new TrptRiyousyaList(m_db->dm(), m_prompter, m_clock);
    r->ShowReport(false);
    const LR::PageModel p = allPages(r).first();
    QCOMPARE(p.texts(u"itmName"_s).at(3), u"小野 五郎"_s);
    QCOMPARE(p.texts(u"itmKyotaku"_s).at(3), u"さくら居宅"_s);
    QCOMPARE(p.texts(u"itmKyotaku"_s).at(0), u"さくら居宅\n佐藤一郎"_s);
    closeAndFree(r);
}

void TestRepRiyousyaList::twentyRowsAPage()
{
    // Adds 21 more recipients, making 25 with the fixture's four. The first page holds the four
    // plus ﾜ10 to ﾜ25, which is 20 rows, so page 2 starts with 利用者26.
    for (int i = 10; i < 31; ++i)
        addRecipient(*m_db, {i, u"利用者%1"_s.arg(i), u"名"_s, u"ﾜ%1"_s.arg(i)});
    auto *r = new TrptRiyousyaList(m_db->dm(), m_prompter, m_clock);
    r->ShowReport(true);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages[0].texts(u"itmName"_s).size(), 20);
    QCOMPARE(pages[1].texts(u"itmName"_s).first(), u"利用者26 名"_s);
    // Single lines under the rows, a double one under the page's last row.
    const auto names = pages[0].findAll(u"itmName"_s);
    QCOMPARE(names.first()->style.edges[LR::Bottom], LR::LineStyle::Single);
    QCOMPARE(names.last()->style.edges[LR::Bottom], LR::LineStyle::Double);
    closeAndFree(r);
}

// A sample for people to look at: <build>/tests/report-samples/.
void TestRepRiyousyaList::samplePdf()
{
    const QString outDir = ReportSampleDir();
    auto *r = new TrptRiyousyaList(m_db->dm(), m_prompter, m_clock);
    r->ShowReport(true);
    const QString pdf = outDir + u"/riyousya-list.pdf"_s;
    // PrintToPdf returns the number of pages printed.
    QCOMPARE(r->PrintToPdf(pdf, TBaseLRep::PrintRange::All), 1);
    closeAndFree(r);
    // The PNG is made only where the converter is installed; the PDF is written in any case.
    if (HavePdfToPng())
        QVERIFY(PdfToPng(pdf, 60));
}

void TestRepRiyousyaList::dataShapes_data()
{
    // Uses the row data shared by the recipient-list tests.
    AddRecipientListShapes();
}

void TestRepRiyousyaList::dataShapes()
{
    QFETCH(QList<Shaped>, people);
    // The shape's recipients alone.
    m_db->exec(u"DELETE FROM M_RIYOUSYA_KAIGODO"_s);
    m_db->exec(u"DELETE FROM M_RIYOUSYA"_s);
    for (int i = 0; i < people.size(); ++i)
        addShaped(*m_db, i + 1, people[i]);
    // Commits the inserted rows before the report reads them.
    m_db->tr().commit();
    auto *r = new TrptRiyousyaList(m_db->dm(), m_prompter, m_clock);
    r->ShowReport(false);
    // The prefix names the sample files written for each shape.
    CheckRecipientListShapes(r, m_prompter, u"riyousya-list-"_s);
    closeAndFree(r);
}

QTEST_MAIN(TestRepRiyousyaList)
#include "tst_repriyousyalist.moc"
