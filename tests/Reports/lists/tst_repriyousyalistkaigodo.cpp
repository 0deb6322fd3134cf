// 利用者一覧 of the certifications ending in a month: which recipients, the "＊" of a period that
// already ended, the heading and the footnote; and a sample PDF.
#include "Clock.h"
#include "RecipientListFixture.h"
#include "RepRiyousyaListKaigodo.h"
#include "ReportSamples.h"
#include "ScriptedPrompter.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace RecipientListFixture;

class TestRepRiyousyaListKaigodo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void upToTheMonth();
    void inTheMonthOnly();
    void monthCaption();
    void dataShapes_data();
    void dataShapes();

private:
    std::unique_ptr<TestDatabase> m_db;
    ScriptedPrompter m_prompter;
    FixedClock m_clock{QDateTime(QDate(2015, 3, 15), QTime(9, 0))};
};

void TestRepRiyousyaListKaigodo::init()
{
    m_db = std::make_unique<TestDatabase>();
    addOffices(*m_db);
    // 安藤 ends in March; 井上 (hidden) ended in January; 上田 ended in March on the period printed,
    // after an older one that ended a year before; 江藤 runs on; 渡辺, last in the list, ended in
    // January.
    addRecipient(*m_db, {1, u"安藤"_s, u"一郎"_s, u"ｱﾝﾄﾞｳ"_s});
    addPeriod(*m_db, 1, 20140401, 20150331);
    addRecipient(*m_db, {2, u"井上"_s, u"花子"_s, u"ｲﾉｳｴ"_s, 2, 19400101, u"0"_s});
    addPeriod(*m_db, 2, 20140201, 20150131);
    addRecipient(*m_db, {3, u"上田"_s, u"三郎"_s, u"ｳｴﾀﾞ"_s});
    addPeriod(*m_db, 3, 20140401, 20150331);
    addPeriod(*m_db, 3, 20130401, 20140331);
    addRecipient(*m_db, {4, u"江藤"_s, u"四郎"_s, u"ｴﾄｳ"_s});
    addPeriod(*m_db, 4, 20140401, 20160331);
    addRecipient(*m_db, {5, u"渡辺"_s, u"五郎"_s, u"ﾜﾀﾅﾍﾞ"_s});
    addPeriod(*m_db, 5, 20140201, 20150131);
    m_prompter = ScriptedPrompter();
}

void TestRepRiyousyaListKaigodo::cleanup()
{
    m_db.reset();
}

void TestRepRiyousyaListKaigodo::upToTheMonth()
{
    auto *r = new TrptRiyousyaListKaigodo(m_db->dm(), m_prompter, m_clock);
    r->ShowReport(201503, true);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    const LR::PageModel &p = pages.first();
    QCOMPARE(p.texts(u"itmName"_s).mid(0, 5),
             (QStringList{u"安藤 一郎"_s, u"＊＊井上 花子"_s, u"上田 三郎"_s, u"＊渡辺 五郎"_s, QString()}));
    QCOMPARE(p.texts(u"itmYuukouKikan"_s).mid(0, 4),
             (QStringList{u"平成27年03月31日"_s, u"平成27年01月31日"_s, u"平成27年03月31日"_s, u"平成27年01月31日"_s}));
    QCOMPARE(p.text(u"itmFooter"_s), u"※ 氏名欄に＊が付加されている場合はすでに有効期限切れです。"_s);
    QCOMPARE(p.text(u"itmAllList"_s), u"【有効期限：平成２７年０３月】"_s);
    closeAndFree(r);

    // Sample for people to look at.
    const QString outDir = ReportSampleDir();
    auto *s = new TrptRiyousyaListKaigodo(m_db->dm(), m_prompter, m_clock);
    s->ShowReport(201503, true);
    const QString pdf = outDir + u"/riyousya-list-kaigodo.pdf"_s;
    QCOMPARE(s->PrintToPdf(pdf, TBaseLRep::PrintRange::All), 1);
    closeAndFree(s);
    if (HavePdfToPng())
        QVERIFY(PdfToPng(pdf, 60));
}

void TestRepRiyousyaListKaigodo::inTheMonthOnly()
{
    auto *r = new TrptRiyousyaListKaigodo(m_db->dm(), m_prompter, m_clock);
    r->ShowReport(201503, false);
    const auto pages = allPages(r);
    const LR::PageModel &p = pages.first();
    QCOMPARE(p.texts(u"itmName"_s).mid(0, 3), (QStringList{u"安藤 一郎"_s, u"上田 三郎"_s, QString()}));
    // The footnote about ended periods is left out.
    QVERIFY(!p.find(u"itmFooter"_s));
    closeAndFree(r);
}

void TestRepRiyousyaListKaigodo::monthCaption()
{
    QCOMPARE(TrptRiyousyaListKaigodo::MonthCaption(200703), u"【有効期限：平成１９年０３月】"_s);
}

void TestRepRiyousyaListKaigodo::dataShapes_data()
{
    AddRecipientListShapes();
}

// Every shape's certifications end in March 2016: the list for that month holds them all.
void TestRepRiyousyaListKaigodo::dataShapes()
{
    QFETCH(QList<Shaped>, people);
    m_db->exec(u"DELETE FROM M_RIYOUSYA_KAIGODO"_s);
    m_db->exec(u"DELETE FROM M_RIYOUSYA"_s);
    for (int i = 0; i < people.size(); ++i)
        addShaped(*m_db, i + 1, people[i]);
    m_db->tr().commit();
    auto *r = new TrptRiyousyaListKaigodo(m_db->dm(), m_prompter, m_clock);
    r->ShowReport(201603, false);
    CheckRecipientListShapes(r, m_prompter, u"riyousya-list-kaigodo-"_s);
    closeAndFree(r);
}

QTEST_MAIN(TestRepRiyousyaListKaigodo)
#include "tst_repriyousyalistkaigodo.moc"
