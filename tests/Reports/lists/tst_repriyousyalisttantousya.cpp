// 介護支援専門員別利用者一覧: groups by care manager with their numbering, the name repeated on a
// new page, the lines, and a sample PDF.
#include "Clock.h"
#include "RecipientListFixture.h"
#include "RepRiyousyaListTantousya.h"
#include "ReportSamples.h"
#include "ScriptedPrompter.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace RecipientListFixture;


// Each test starts from a database that holds only the offices and adds its own recipients. The
// clock is fixed at 15 March 2015.
class TestRepRiyousyaListTantousya : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void groupsByCareManager();
    void newPageRepeatsTheCareManager();
    void periodWithoutCareManagerNamesNoOne();
    void dataShapes_data();
    void dataShapes();

private:
    std::unique_ptr<TestDatabase> m_db;
    ScriptedPrompter m_prompter;
    FixedClock m_clock{QDateTime(QDate(2015, 3, 15), QTime(9, 0))};
};

void TestRepRiyousyaListTantousya::init()
{
    m_db = std::make_unique<TestDatabase>();
    addOffices(*m_db);
    m_prompter = ScriptedPrompter();
}

void TestRepRiyousyaListTantousya::cleanup()
{
    m_db.reset();
}

void TestRepRiyousyaListTantousya::groupsByCareManager()
{
    // 佐藤 (01234567, stored as 1234567) plans three, 鈴木 (12345678) two; an entrusted one and one
    // without a valid period are left out.
    const QStringList kana{u"ｱ"_s, u"ｲ"_s, u"ｳ"_s, u"ｴ"_s, u"ｵ"_s, u"ｶ"_s, u"ｷ"_s};
    for (int i = 1; i <= 7; ++i)
        addRecipient(*m_db, {i, u"利用者"_s + QString::number(i), u"様"_s, kana[i - 1], i % 2 + 1, i == 2 ? 0 : 19300401});
    for (int i : {1, 2, 3})
        addPeriod(*m_db, i, 20140401, 20160331, 13, 1234567);
    // Recipients 4 and 5 have the open end 99999999, so row 3, which is recipient 4, prints 期限なし.
    for (int i : {4, 5})
        addPeriod(*m_db, i, 20140401, 99999999, 21, 12345678);
    // Entrusted, so it is left out of any care manager's group.
    addPeriod(*m_db, 6, 20140401, 20160331, 13, 1234567, true);
    // Ended in 2014, so it has no valid period with false and is not printed.
    addPeriod(*m_db, 7, 20130401, 20140331, 13, 1234567);
    auto *r = new TrptRiyousyaListTantousya(m_db->dm(), m_prompter, m_clock);
    r->ShowReport(false);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    const LR::PageModel &p = pages.first();
    QCOMPARE(p.text(u"itmAllList"_s), QString());
    // Numbering restarts at 1 for each care manager: 1, 2, 3 for 佐藤, then 1, 2 for 鈴木, then empty
    // rows.
    QCOMPARE(p.texts(u"itmNo"_s).mid(0, 6), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"1"_s, u"2"_s, QString()}));
    // The name is printed only on the first row of its group.
    QCOMPARE(p.texts(u"itmSienTantou"_s).mid(0, 5),
             (QStringList{u"佐藤一郎"_s, QString(), QString(), u"鈴木花子"_s, QString()}));
    // The number prints padded to eight digits, so the stored 1234567 shows as 01234567.
    QCOMPARE(p.texts(u"itmSienCode"_s).mid(0, 4), (QStringList{u"01234567"_s, QString(), QString(), u"12345678"_s}));
    QCOMPARE(p.texts(u"itmName"_s).first(), u"利用者1　様"_s);
    QCOMPARE(p.texts(u"itmNenrei"_s).mid(0, 2), (QStringList{u"84歳"_s, u"0歳"_s}));
    QCOMPARE(p.texts(u"itmPostNo"_s).first(), u"〒100-0001"_s);
    QCOMPARE(p.texts(u"itmYuukouKikanStart"_s).first(), u"平成26年04月01日～"_s);
    QCOMPARE(p.texts(u"itmYuukouKikanEnd"_s).at(3), u"期限なし"_s);
    // A line under the last row of a group; half lines under the rows, double under the page.
    const auto tantou = p.findAll(u"itmSienTantou"_s);
    // Row 2 is the last of 佐藤's group and gets a single line; row 0 is inside the group and gets
    // no line. The last row of the page gets a double line even when it is empty.
    QCOMPARE(tantou.at(2)->style.edges[LR::Bottom], LR::LineStyle::Single);
    QCOMPARE(tantou.at(0)->style.edges[LR::Bottom], LR::LineStyle::None);
    QCOMPARE(tantou.last()->style.edges[LR::Bottom], LR::LineStyle::Double);
    QCOMPARE(p.findAll(u"itmName"_s).at(0)->style.edges[LR::Bottom], LR::LineStyle::Half);
    QCOMPARE(p.findAll(u"itmName"_s).last()->style.edges[LR::Bottom], LR::LineStyle::Double);
    closeAndFree(r);
}

void TestRepRiyousyaListTantousya::newPageRepeatsTheCareManager()
{
    // 20 recipients all planned by 佐藤. With 18 rows a page, the second page holds numbers 19 and
    // 20.
    for (int i = 1; i <= 20; ++i) {
        addRecipient(*m_db, {i, u"利用者%1"_s.arg(i, 2, 10, QLatin1Char('0')), u"様"_s, u"ｱ%1"_s.arg(i, 2, 10, QLatin1Char('0'))});
        addPeriod(*m_db, i, 20140401, 20160331, 13, 1234567);
    }
    auto *r = new TrptRiyousyaListTantousya(m_db->dm(), m_prompter, m_clock);
    r->ShowReport(true);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages[0].text(u"itmAllList"_s), u"【現在有効でない利用者も印刷】"_s);
    // The care manager's name heads the second page again, although the group continues.
    QCOMPARE(pages[1].texts(u"itmSienTantou"_s).first(), u"佐藤一郎"_s);
    QCOMPARE(pages[1].texts(u"itmNo"_s).mid(0, 2), (QStringList{u"19"_s, u"20"_s}));
    // A second run (the print after the preview) starts its numbering again.
    const QString outDir = ReportSampleDir();
    const QString pdf = outDir + u"/riyousya-list-tantousya.pdf"_s;
    // Printing runs the report again and gives the same 2 pages.
    QCOMPARE(r->PrintToPdf(pdf, TBaseLRep::PrintRange::All), 2);
    const auto again = allPages(r);
    // The number counter is not carried over from the preview: the print's first row is 1 again.
    QCOMPARE(again[0].texts(u"itmNo"_s).first(), u"1"_s);
    closeAndFree(r);
    if (HavePdfToPng())
        QVERIFY(PdfToPng(pdf, 60));
}

void TestRepRiyousyaListTantousya::periodWithoutCareManagerNamesNoOne()
{
    // Adds a care manager with no number, so that care manager 0 could wrongly match it.
    addCareManagerWithoutNumber(*m_db);
    addRecipient(*m_db, {1, u"利用者1"_s, u"様"_s, u"ｱ"_s});
    // Care manager 0, so this row belongs to no named group.
    addPeriod(*m_db, 1, 20140401, 20160331, 13, 0);
    addRecipient(*m_db, {2, u"利用者2"_s, u"様"_s, u"ｲ"_s});
    addPeriod(*m_db, 2, 20140401, 20160331, 13, 1234567);
    auto *r = new TrptRiyousyaListTantousya(m_db->dm(), m_prompter, m_clock);
    r->ShowReport(false);
    const LR::PageModel p = allPages(r).first();
    QCOMPARE(p.texts(u"itmName"_s).mid(0, 2), (QStringList{u"利用者1　様"_s, u"利用者2　様"_s}));
    QCOMPARE(p.texts(u"itmSienTantou"_s).mid(0, 2), (QStringList{QString(), u"佐藤一郎"_s}));
    // Each of the two rows starts its own numbering at 1, because their care managers differ.
    QCOMPARE(p.texts(u"itmNo"_s).mid(0, 2), (QStringList{u"1"_s, u"1"_s}));
    closeAndFree(r);
}

void TestRepRiyousyaListTantousya::dataShapes_data()
{
    // Each row gives the recipients in print order, where each one lands on the pages, and the
    // page count the report must reach.
    QTest::addColumn<QList<Shaped>>("people"); // in the order they print
    QTest::addColumn<QList<Place>>("places");
    QTest::addColumn<int>("pageCount");
    const Shaped sato;
    const Shaped suzuki{u"鈴木花子"_s};
    const Shaped noTelNoAddr{u"佐藤一郎"_s, {u"tel"_s, u"addr1"_s, u"addr2"_s}};
    const Shaped longest{u"佐藤一郎"_s, {}, false, true};
    const auto many = [](int n, const Shaped &s) { return QList<Shaped>(n, s); };
    // 18 is the number of rows a page holds, which is also checked for every page below. page,
    // first and span let a case start on a later page or row, or take two rows for each recipient.
    const auto rows = [](int n, int page = 1, int first = 0, int span = 1) { return rowByRow(n, 18, page, first, span); };

    QTest::newRow("two without phone or address") << many(2, noTelNoAddr) << rows(2) << 1;
    QTest::newRow("one filled, one without") << (QList<Shaped>{sato, noTelNoAddr}) << rows(2) << 1;
    QTest::newRow("phone and address NULL")
        << many(2, Shaped{u"佐藤一郎"_s, {u"tel"_s, u"addr1"_s, u"addr2"_s}, true}) << rows(2) << 1;
    {
        // Two care managers of ten each, every third address empty, as '' or as NULL.
        QList<Shaped> people;
        for (int i = 0; i < 20; ++i) {
            // The first ten belong to 佐藤 and the last ten to 鈴木, giving two groups over two pages.
            Shaped p = i < 10 ? sato : suzuki;
            // i = 1, 4, 7 and so on leave both address lines empty.
            if (i % 3 == 1)
                p.blanks = QStringList{u"addr1"_s, u"addr2"_s};
            // Even rows store their empty fields as NULL, odd rows as ''.
            p.nulls = i % 2 == 0;
            people << p;
        }
        QTest::newRow("two groups, addresses empty or NULL") << people << rows(20) << 2;
    }
    {
        // One optional field empty at a time (the recipient without a reading first: it sorts first).
        QList<Shaped> people;
        for (const QString &f : {u"kana"_s, u"post"_s, u"tel"_s, u"addr1"_s, u"addr2"_s})
            people << Shaped{u"佐藤一郎"_s, {f}};
        // The last recipient has every optional field but the reading empty, stored as NULL.
        people << Shaped{u"佐藤一郎"_s, {u"post"_s, u"tel"_s, u"addr1"_s, u"addr2"_s}, true};
        QTest::newRow("one optional field empty") << people << rows(6) << 1;
    }
    // 18 rows fill the page exactly, so no second page is started.
    QTest::newRow("exactly one page") << many(18, sato) << rows(18) << 1;
    // The 19th row spills onto page 2.
    QTest::newRow("one row more") << many(19, noTelNoAddr) << rows(19) << 2;
    // Each of these takes two rows, so nine fill page 1 and the tenth goes to page 2.
    QTest::newRow("longest texts") << many(10, longest) << rows(10, 1, 0, 2) << 2;
    // Three lines of the address at the smallest size: one row when its second line is empty.
    QTest::newRow("longest first address line alone")
        << many(2, Shaped{u"佐藤一郎"_s, {u"addr2"_s}, false, false, true}) << rows(2) << 1;
    // With its second line filled, the longest address takes two rows.
    QTest::newRow("longest address") << many(2, Shaped{u"佐藤一郎"_s, {}, false, false, true}) << rows(2, 1, 0, 2) << 1;
    // After 17 rows, only one is left on page 1, so the two-row recipient starts page 2 at row 0.
    QTest::newRow("a long one at the page's foot") << (many(17, sato) << longest) << (rows(17) << Place{2, 0, 2}) << 2;
    // The third group has no care manager name.
    QTest::newRow("three care managers")
        << (many(2, sato) + many(2, suzuki) + many(2, Shaped{QString(), {u"tel"_s}})) << rows(6) << 1;
    // With no recipients, no page is made and the prompter shows the no-data message.
    QTest::newRow("no rows") << QList<Shaped>() << QList<Place>() << 0;
}

void TestRepRiyousyaListTantousya::dataShapes()
{
    QFETCH(QList<Shaped>, people);
    QFETCH(QList<Place>, places);
    QFETCH(int, pageCount);
    for (int i = 0; i < people.size(); ++i)
        addShaped(*m_db, i + 1, people[i]);
    m_db->tr().commit();
    auto *r = new TrptRiyousyaListTantousya(m_db->dm(), m_prompter, m_clock);
    r->ShowReport(false);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), pageCount);
    // The only message expected is the no-data one, and only when there are no pages.
    QCOMPARE(m_prompter.texts(), pageCount == 0 ? QStringList{u"印刷対象データがありません．"_s} : QStringList());
    for (const LR::PageModel &p : pages)
        QCOMPARE(p.findAll(u"itmNo"_s).size(), 18);
    int no = 0;
    for (int i = 0; i < people.size(); ++i) {
        const Shaped &who = people[i];
        const Place &at = places[i];
        // The name is printed as family name, a full-width space, then given name, built from the
        // same helpers that made the rows.
        const QString name = shapedName1(i + 1, who.longest) + u"　"_s + shapedName2(who.longest);
        // An empty result means the name sits at its expected place.
        const QString wrong = misplaced(pages, u"itmName"_s, name, at, u"itmAddr"_s, 36);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        // The rest of the recipient on the same row.
        const LR::PageModel &p = pages.at(at.page - 1);
        // Reads an item from the same row of the same page as the name.
        const auto text = [&](const QString &item) { return inRow(p, item, at.row)->text; };
        QCOMPARE(text(u"itmHiHokensyaNo"_s), shapedNo(i + 1));
        QCOMPARE(text(u"itmSex"_s), u"女"_s);
        QCOMPARE(text(u"itmNenrei"_s), u"84歳"_s);
        QCOMPARE(text(u"itmKaigodo"_s), u"要支援２"_s);
        QCOMPARE(text(u"itmYuukouKikanEnd"_s), u"平成28年03月31日"_s);
        QCOMPARE(text(u"itmPostNo"_s), who.blanks.contains(u"post"_s) ? u"〒"_s : u"〒100-0001"_s);
        QCOMPARE(text(u"itmTelNo"_s).isEmpty(), who.blanks.contains(u"tel"_s));
        // Numbered within the care manager, whose name heads the group and every page.
        no = i > 0 && people[i - 1].manager == who.manager ? no + 1 : 1;
        QCOMPARE(text(u"itmNo"_s), QString::number(no));
        // The care manager's name shows at the start of a group and on a page's first row, and
        // nowhere else.
        QCOMPARE(text(u"itmSienTantou"_s), no == 1 || at.row == 0 ? who.manager : QString());
    }
    // Nothing else is printed: the rows no recipient takes are empty.
    int printed = 0;
    for (const LR::PageModel &p : pages)
        for (const QString &t : p.texts(u"itmName"_s))
            printed += t.isEmpty() ? 0 : 1;
    // The number of filled names equals the number of recipients, so no one prints twice and no
    // extra row appears.
    QCOMPARE(printed, int(people.size()));
    if (pageCount > 0) {
        QString tag = QString::fromLatin1(QTest::currentDataTag());
        // Turns the data tag into a file name. For example, "a long one at the page's foot"
        // becomes a-long-one-at-the-pages-foot.
        tag.replace(u' ', u'-').remove(u',').remove(u'\'');
        const QString pdf = ReportSampleDir() + u"/riyousya-list-tantousya-"_s + tag + u".pdf"_s;
        // Only cases with pages write a sample PDF; PrintToPdf returns its page count.
        QCOMPARE(r->PrintToPdf(pdf, TBaseLRep::PrintRange::All), pageCount);
        if (HavePdfToPng())
            QVERIFY(PdfToPng(pdf, 60));
    }
    closeAndFree(r);
}

QTEST_MAIN(TestRepRiyousyaListTantousya)
#include "tst_repriyousyalisttantousya.moc"
