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
    FixedClock m_clock{QDateTime(QDate(2015, 3, 15), QTime(9, 0))};
};

void TestRepRiyousyaList::init()
{
    m_db = std::make_unique<TestDatabase>();
    addOffices(*m_db);
    // 安藤: valid certification planned by office 1; 井上: hidden, none valid today; 上田: entrusted,
    // no birthday, a second address line; 江藤: list flag never set.
    addRecipient(*m_db, {1, u"安藤"_s, u"一郎"_s, u"ｱﾝﾄﾞｳ"_s, 1, 19300316});
    addPeriod(*m_db, 1, 20140401, 20150331, 21, 1234567);
    addPeriod(*m_db, 1, 20130401, 20140331, 12, 12345678);
    addRecipient(*m_db, {2, u"井上"_s, u"花子"_s, u"ｲﾉｳｴ"_s, 2, 19400101, u"0"_s});
    addPeriod(*m_db, 2, 20130401, 20140331);
    addRecipient(*m_db, {3, u"上田"_s, u"三郎"_s, u"ｳｴﾀﾞ"_s, 1, 0, u"1"_s, u"ひかりマンション101"_s});
    addPeriod(*m_db, 3, 20140401, 99999999, 6, 0, true);
    addRecipient(*m_db, {4, u"江藤"_s, u"四郎"_s, u"ｴﾄｳ"_s, 1, 19500101, u"NULL"_s});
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
    QCOMPARE(p.texts(u"itmName"_s).mid(0, 5),
             (QStringList{u"安藤 一郎"_s, u"＊井上 花子"_s, u"上田 三郎"_s, u"江藤 四郎"_s, QString()}));
    QCOMPARE(p.texts(u"itmSex"_s).mid(0, 2), (QStringList{u"男"_s, u"女"_s}));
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
    r->ShowReport(false);
    const auto pages = allPages(r);
    QCOMPARE(pages.first().text(u"itmAllList"_s), QString());
    QCOMPARE(pages.first().texts(u"itmName"_s).mid(0, 4), (QStringList{u"安藤 一郎"_s, u"上田 三郎"_s, u"江藤 四郎"_s, QString()}));
    closeAndFree(r);
}

void TestRepRiyousyaList::periodWithoutCareManagerNamesNoOne()
{
    addCareManagerWithoutNumber(*m_db);
    addRecipient(*m_db, {5, u"小野"_s, u"五郎"_s, u"ｵﾉ"_s});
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
    QCOMPARE(r->PrintToPdf(pdf, TBaseLRep::PrintRange::All), 1);
    closeAndFree(r);
    if (HavePdfToPng())
        QVERIFY(PdfToPng(pdf, 60));
}

void TestRepRiyousyaList::dataShapes_data()
{
    QTest::addColumn<QList<Shaped>>("people"); // in the order they print
    QTest::addColumn<QList<Place>>("places");
    QTest::addColumn<int>("pageCount");
    const Shaped filled;
    const Shaped noTelNoAddr{u"佐藤一郎"_s, {u"tel"_s, u"addr1"_s, u"addr2"_s}};
    const Shaped longest{u"佐藤一郎"_s, {}, false, true};
    const auto many = [](int n, const Shaped &s) { return QList<Shaped>(n, s); };
    const auto rows = [](int n, int page = 1, int first = 0, int span = 1) { return rowByRow(n, 20, page, first, span); };

    QTest::newRow("two without phone or address") << many(2, noTelNoAddr) << rows(2) << 1;
    QTest::newRow("phone and address NULL")
        << many(2, Shaped{u"佐藤一郎"_s, {u"tel"_s, u"addr1"_s, u"addr2"_s}, true}) << rows(2) << 1;
    {
        // Two care managers of eleven each, every third address empty, as '' or as NULL.
        QList<Shaped> people;
        for (int i = 0; i < 22; ++i) {
            Shaped p{i < 11 ? u"佐藤一郎"_s : u"鈴木花子"_s};
            if (i % 3 == 1)
                p.blanks = QStringList{u"addr1"_s, u"addr2"_s};
            p.nulls = i % 2 == 0;
            people << p;
        }
        QTest::newRow("two care managers, addresses empty or NULL") << people << rows(22) << 2;
    }
    {
        QList<Shaped> people;
        for (const QString &f : {u"kana"_s, u"post"_s, u"tel"_s, u"addr1"_s, u"addr2"_s})
            people << Shaped{u"佐藤一郎"_s, {f}};
        people << Shaped{u"佐藤一郎"_s, {u"post"_s, u"tel"_s, u"addr1"_s, u"addr2"_s}, true};
        QTest::newRow("one optional field empty") << people << rows(6) << 1;
    }
    QTest::newRow("exactly one page") << many(20, filled) << rows(20) << 1;
    QTest::newRow("one row more") << many(21, noTelNoAddr) << rows(21) << 2;
    QTest::newRow("longest texts") << many(7, longest) << rows(7, 1, 0, 3) << 2;
    QTest::newRow("a long one at the page's foot") << (many(19, filled) << longest) << (rows(19) << Place{2, 0, 3}) << 2;
    QTest::newRow("no rows") << QList<Shaped>() << QList<Place>() << 0;
}

void TestRepRiyousyaList::dataShapes()
{
    QFETCH(QList<Shaped>, people);
    QFETCH(QList<Place>, places);
    QFETCH(int, pageCount);
    // The shape's recipients alone.
    m_db->exec(u"DELETE FROM M_RIYOUSYA_KAIGODO"_s);
    m_db->exec(u"DELETE FROM M_RIYOUSYA"_s);
    for (int i = 0; i < people.size(); ++i)
        addShaped(*m_db, i + 1, people[i]);
    m_db->tr().commit();
    auto *r = new TrptRiyousyaList(m_db->dm(), m_prompter, m_clock);
    r->ShowReport(false);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), pageCount);
    QCOMPARE(m_prompter.texts(), pageCount == 0 ? QStringList{u"印刷対象データがありません．"_s} : QStringList());
    for (const LR::PageModel &p : pages)
        QCOMPARE(p.findAll(u"itmName"_s).size(), 20);
    for (int i = 0; i < people.size(); ++i) {
        const Shaped &who = people[i];
        const Place &at = places[i];
        const QString name = shapedName1(i + 1, who.longest) + u" "_s + shapedName2(who.longest);
        const QString wrong = misplaced(pages, u"itmName"_s, name, at, u"itmAddr"_s, 612.0 / 20);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        const LR::PageModel &p = pages.at(at.page - 1);
        const auto text = [&](const QString &item) { return inRow(p, item, at.row)->text; };
        QCOMPARE(text(u"itmHiHokensyaNo"_s), shapedNo(i + 1));
        QCOMPARE(text(u"itmSex"_s), u"女"_s);
        QCOMPARE(text(u"itmNenrei"_s), u"84"_s);
        QCOMPARE(text(u"itmYuukouKikan"_s), u"平成28年03月31日"_s);
        QCOMPARE(text(u"itmKyotaku"_s), u"さくら居宅\n"_s + who.manager);
        QCOMPARE(text(u"itmPostNo"_s).isEmpty(), who.blanks.contains(u"post"_s));
        QCOMPARE(text(u"itmTelNo"_s).isEmpty(), who.blanks.contains(u"tel"_s));
        QCOMPARE(text(u"itmAddr"_s).isEmpty(), who.blanks.contains(u"addr1"_s) && who.blanks.contains(u"addr2"_s));
    }
    int printed = 0;
    for (const LR::PageModel &p : pages)
        for (const QString &t : p.texts(u"itmName"_s))
            printed += t.isEmpty() ? 0 : 1;
    QCOMPARE(printed, int(people.size()));
    if (pageCount > 0) {
        QString tag = QString::fromLatin1(QTest::currentDataTag());
        tag.replace(u' ', u'-').remove(u',').remove(u'\'');
        const QString pdf = ReportSampleDir() + u"/riyousya-list-"_s + tag + u".pdf"_s;
        QCOMPARE(r->PrintToPdf(pdf, TBaseLRep::PrintRange::All), pageCount);
        if (HavePdfToPng())
            QVERIFY(PdfToPng(pdf, 60));
    }
    closeAndFree(r);
}

QTEST_MAIN(TestRepRiyousyaList)
#include "tst_repriyousyalist.moc"
