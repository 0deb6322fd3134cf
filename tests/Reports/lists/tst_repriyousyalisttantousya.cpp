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

class TestRepRiyousyaListTantousya : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void groupsByCareManager();
    void newPageRepeatsTheCareManager();
    void periodWithoutCareManagerNamesNoOne();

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
    for (int i : {4, 5})
        addPeriod(*m_db, i, 20140401, 99999999, 21, 12345678);
    addPeriod(*m_db, 6, 20140401, 20160331, 13, 1234567, true);
    addPeriod(*m_db, 7, 20130401, 20140331, 13, 1234567);
    auto *r = new TrptRiyousyaListTantousya(m_db->dm(), m_prompter, m_clock);
    r->ShowReport(false);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    const LR::PageModel &p = pages.first();
    QCOMPARE(p.text(u"itmAllList"_s), QString());
    QCOMPARE(p.texts(u"itmNo"_s).mid(0, 6), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"1"_s, u"2"_s, QString()}));
    QCOMPARE(p.texts(u"itmSienTantou"_s).mid(0, 5),
             (QStringList{u"佐藤一郎"_s, QString(), QString(), u"鈴木花子"_s, QString()}));
    QCOMPARE(p.texts(u"itmSienCode"_s).mid(0, 4), (QStringList{u"01234567"_s, QString(), QString(), u"12345678"_s}));
    QCOMPARE(p.texts(u"itmName"_s).first(), u"利用者1　様"_s);
    QCOMPARE(p.texts(u"itmNenrei"_s).mid(0, 2), (QStringList{u"84歳"_s, u"0歳"_s}));
    QCOMPARE(p.texts(u"itmPostNo"_s).first(), u"〒100-0001"_s);
    QCOMPARE(p.texts(u"itmYuukouKikanStart"_s).first(), u"平成26年04月01日～"_s);
    QCOMPARE(p.texts(u"itmYuukouKikanEnd"_s).at(3), u"期限なし"_s);
    // A line under the last row of a group; half lines under the rows, double under the page.
    const auto tantou = p.findAll(u"itmSienTantou"_s);
    QCOMPARE(tantou.at(2)->style.edges[LR::Bottom], LR::LineStyle::Single);
    QCOMPARE(tantou.at(0)->style.edges[LR::Bottom], LR::LineStyle::None);
    QCOMPARE(tantou.last()->style.edges[LR::Bottom], LR::LineStyle::Double);
    QCOMPARE(p.findAll(u"itmName"_s).at(0)->style.edges[LR::Bottom], LR::LineStyle::Half);
    QCOMPARE(p.findAll(u"itmName"_s).last()->style.edges[LR::Bottom], LR::LineStyle::Double);
    closeAndFree(r);
}

void TestRepRiyousyaListTantousya::newPageRepeatsTheCareManager()
{
    for (int i = 1; i <= 20; ++i) {
        addRecipient(*m_db, {i, u"利用者%1"_s.arg(i, 2, 10, QLatin1Char('0')), u"様"_s, u"ｱ%1"_s.arg(i, 2, 10, QLatin1Char('0'))});
        addPeriod(*m_db, i, 20140401, 20160331, 13, 1234567);
    }
    auto *r = new TrptRiyousyaListTantousya(m_db->dm(), m_prompter, m_clock);
    r->ShowReport(true);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages[0].text(u"itmAllList"_s), u"【現在有効でない利用者も印刷】"_s);
    QCOMPARE(pages[1].texts(u"itmSienTantou"_s).first(), u"佐藤一郎"_s);
    QCOMPARE(pages[1].texts(u"itmNo"_s).mid(0, 2), (QStringList{u"19"_s, u"20"_s}));
    // A second run (the print after the preview) starts its numbering again.
    const QString outDir = ReportSampleDir();
    const QString pdf = outDir + u"/riyousya-list-tantousya.pdf"_s;
    QCOMPARE(r->PrintToPdf(pdf, TBaseLRep::PrintRange::All), 2);
    const auto again = allPages(r);
    QCOMPARE(again[0].texts(u"itmNo"_s).first(), u"1"_s);
    closeAndFree(r);
    if (HavePdfToPng())
        QVERIFY(PdfToPng(pdf, 60));
}

void TestRepRiyousyaListTantousya::periodWithoutCareManagerNamesNoOne()
{
    addCareManagerWithoutNumber(*m_db);
    addRecipient(*m_db, {1, u"利用者1"_s, u"様"_s, u"ｱ"_s});
    addPeriod(*m_db, 1, 20140401, 20160331, 13, 0);
    addRecipient(*m_db, {2, u"利用者2"_s, u"様"_s, u"ｲ"_s});
    addPeriod(*m_db, 2, 20140401, 20160331, 13, 1234567);
    auto *r = new TrptRiyousyaListTantousya(m_db->dm(), m_prompter, m_clock);
    r->ShowReport(false);
    const LR::PageModel p = allPages(r).first();
    QCOMPARE(p.texts(u"itmName"_s).mid(0, 2), (QStringList{u"利用者1　様"_s, u"利用者2　様"_s}));
    QCOMPARE(p.texts(u"itmSienTantou"_s).mid(0, 2), (QStringList{QString(), u"佐藤一郎"_s}));
    QCOMPARE(p.texts(u"itmNo"_s).mid(0, 2), (QStringList{u"1"_s, u"1"_s}));
    closeAndFree(r);
}

QTEST_MAIN(TestRepRiyousyaListTantousya)
#include "tst_repriyousyalisttantousya.moc"
