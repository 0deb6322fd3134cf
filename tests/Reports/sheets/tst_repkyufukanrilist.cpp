#include "Clock.h"
#include "MonthFixture.h"
#include "RepKyufuKanriList.h"
#include "ReportPages.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace MonthFixture;

namespace {

const int Month = 200701;

// A recipient with a sheet in the month and `lines` service lines of 100, 101, … units.
void recipient(TestDatabase &db, int id, const QString &kana, int lines, Sheet s = {})
{
    KanriFixture::addRecipient(db, id, QString::number(id).rightJustified(10, u'0'), u"氏%1"_s.arg(id), u"名"_s, kana);
    s.month = Month;
    s.riyousyaId = id;
    s.hihokensyaNo = QString::number(id).rightJustified(10, u'0');
    addSheet(db, s);
    for (int i = 0; i < lines; ++i)
        addLine(db, Month, id, 2, 11 + i, 100 + i);
}

struct Fixture
{
    TestDatabase db;
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2007, 1, 5), QTime(9, 0))};
    Fixture()
    {
        KanriFixture::addOffice(db, 1, u"1370000001"_s, u"さくらケアプラン"_s, u"千代田区"_s, u"03-1"_s);
        KanriFixture::addOffice(db, 2, u"1370000002"_s, u"訪問介護ひまわり"_s, u"港区"_s, u"03-2"_s);
        KanriFixture::addOffice(db, 3, u"1370000003"_s, u"つばきケアセンター"_s, u"港区"_s, u"03-3"_s);
    }
    QVector<LR::PageModel> run(int byJigyousyo)
    {
        auto *r = new TrptKyufuKanriList(db.dm(), prompter, clock);
        r->ShowReport(Month, byJigyousyo);
        const auto pages = allPages(r);
        closeAndFree(r);
        return pages;
    }
};

} // namespace

class TestRepKyufuKanriList : public QObject
{
    Q_OBJECT
private slots:
    void headerAndOneRecipientsBlock();
    void keepTogetherMovesARecipientToTheNextPage();
    void recipientLongerThanAPageGoesOnOverPages();
    void recipientWithoutLines();
    void groupedByOfficeBringsEachOfficeTogether();
    void serviceClassText_data();
    void serviceClassText();
    void periodText_data();
    void periodText();
    void openPreviewKeepsItsRowsWhenTheTablesChange();
};

void TestRepKyufuKanriList::headerAndOneRecipientsBlock()
{
    Fixture f;
    Sheet s;
    s.gendogaku = 0; // no limit: the column stays empty
    recipient(f.db, 1, u"ア"_s, 3, s);
    const auto pages = f.run(0);
    QCOMPARE(pages.size(), 1);
    const LR::PageModel &p = pages[0];
    QCOMPARE(p.size, QSizeF(1123, 794));
    QCOMPARE(p.text(u"itmTeikyouMonth"_s), u"提供月：平成１９年０１月分"_s);
    QCOMPARE(p.text(u"itmDate"_s), u"平成19年01月05日"_s);
    QCOMPARE(p.text(u"itmPage"_s), u"PAGE :   1"_s);
    QCOMPARE(p.text(u"itmJigyousyoSel"_s), u"事業所：さくらケアプラン"_s);
    const QStringList no = p.texts(u"itmHiHokensyaNo"_s);
    QCOMPARE(no.size(), 24);
    QCOMPARE(no.mid(0, 4), (QStringList{u"0000000001"_s, QString(), QString(), QString()}));
    QCOMPARE(p.texts(u"itmName"_s).at(0), u"氏1　名"_s);
    QCOMPARE(p.text(u"LRItemHead_itmGendoGakuKikan"_s), u"限度額適用期間"_s);
    QCOMPARE(p.texts(u"itmGendoGakuKikan"_s).at(0), u"平成18年04月 ～ 平成19年03月"_s);
    QCOMPARE(p.texts(u"itmServiceClass"_s).mid(0, 4), (QStringList{u"11"_s, u"12"_s, u"13"_s, QString()}));
    QCOMPARE(p.texts(u"itmJigyousyoNo"_s).at(1), u"1370000002"_s);
    QCOMPARE(p.texts(u"itmJigyousyoName"_s).at(2), u"訪問介護ひまわり"_s);
    QCOMPARE(p.texts(u"itmTaniSu"_s).mid(0, 3), (QStringList{u"100"_s, u"101"_s, u"102"_s}));
    // The total on the recipient's last line only; no limit prints nothing.
    QCOMPARE(p.texts(u"itmTaniGoukei"_s).mid(0, 3), (QStringList{QString(), QString(), u"303"_s}));
    QCOMPARE(p.texts(u"itmGendoGaku"_s).mid(0, 3), (QStringList{QString(), QString(), QString()}));
    // The recipient's columns have no line between its own rows; the last grid row a double one.
    const auto names = p.findAll(u"itmName"_s);
    QCOMPARE(names[0]->style.edges[LR::Bottom], LR::LineStyle::None);
    QCOMPARE(names[2]->style.edges[LR::Bottom], LR::LineStyle::Half);
    QCOMPARE(p.findAll(u"itmTaniSu"_s)[0]->style.edges[LR::Bottom], LR::LineStyle::Half);
    QCOMPARE(names[23]->style.edges[LR::Bottom], LR::LineStyle::Double);
}

void TestRepKyufuKanriList::keepTogetherMovesARecipientToTheNextPage()
{
    Fixture f;
    recipient(f.db, 1, u"ア"_s, 22);
    Sheet big;
    big.gendogaku = 12345;
    recipient(f.db, 2, u"イ"_s, 3, big);
    const auto pages = f.run(0);
    QCOMPARE(pages.size(), 2);
    // Rows 22 and 23 stay empty: the three lines would not fit.
    QCOMPARE(pages[0].texts(u"itmHiHokensyaNo"_s).at(0), u"0000000001"_s);
    QCOMPARE(pages[0].texts(u"itmTaniSu"_s).at(21), u"121"_s);
    QCOMPARE(pages[0].texts(u"itmHiHokensyaNo"_s).at(22), QString());
    QCOMPARE(pages[0].texts(u"itmTaniSu"_s).at(22), QString());
    QCOMPARE(pages[0].texts(u"itmTaniSu"_s).at(23), QString());
    QCOMPARE(pages[1].texts(u"itmHiHokensyaNo"_s).at(0), u"0000000002"_s);
    QCOMPARE(pages[1].texts(u"itmGendoGaku"_s).at(2), u"12,345"_s);
    QCOMPARE(pages[1].text(u"itmPage"_s), u"PAGE :   2"_s);
}

// More lines than a page holds: the recipient starts on a fresh page and goes on over the next
// with its number repeated, and the report ends.
void TestRepKyufuKanriList::recipientLongerThanAPageGoesOnOverPages()
{
    Fixture f;
    recipient(f.db, 1, u"ア"_s, 2);
    recipient(f.db, 2, u"イ"_s, 30);
    recipient(f.db, 3, u"ウ"_s, 1);
    const auto pages = f.run(0);
    QCOMPARE(pages.size(), 3);
    QCOMPARE(pages[0].texts(u"itmHiHokensyaNo"_s).at(2), QString());
    QCOMPARE(pages[1].texts(u"itmHiHokensyaNo"_s).at(0), u"0000000002"_s);
    QCOMPARE(pages[1].texts(u"itmTaniSu"_s).at(23), u"123"_s);
    QCOMPARE(pages[1].texts(u"itmTaniGoukei"_s).at(23), QString());
    const QStringList third = pages[2].texts(u"itmHiHokensyaNo"_s);
    QCOMPARE(third.at(0), u"0000000002"_s);
    QCOMPARE(pages[2].texts(u"itmTaniSu"_s).at(5), u"129"_s);
    QCOMPARE(pages[2].texts(u"itmTaniGoukei"_s).at(5), u"3,435"_s);
    QCOMPARE(third.at(6), u"0000000003"_s);
}

void TestRepKyufuKanriList::recipientWithoutLines()
{
    Fixture f;
    recipient(f.db, 1, u"ア"_s, 0);
    recipient(f.db, 2, u"イ"_s, 1);
    const auto pages = f.run(0);
    QCOMPARE(pages.size(), 1);
    const LR::PageModel &p = pages[0];
    QCOMPARE(p.texts(u"itmHiHokensyaNo"_s).mid(0, 2), (QStringList{u"0000000001"_s, u"0000000002"_s}));
    QCOMPARE(p.texts(u"itmGendoGakuKikan"_s).at(0), u"平成18年04月 ～ 平成19年03月"_s);
    QCOMPARE(p.texts(u"itmServiceClass"_s).at(0), QString());
    QCOMPARE(p.texts(u"itmTaniGoukei"_s).at(0), QString());
    QCOMPARE(p.texts(u"itmGendoGaku"_s).at(0), QString());
}

// Offices interleaved in kana order still come out one office a page, each named in its header;
// an entrusted recipient belongs to the office it was entrusted to.
void TestRepKyufuKanriList::groupedByOfficeBringsEachOfficeTogether()
{
    Fixture f;
    Sheet own;
    own.keikakuJigyousyoId = 1;
    Sheet other;
    other.keikakuJigyousyoId = 3;
    Sheet entrusted;
    entrusted.keikakuJigyousyoId = 1;
    entrusted.itakuSien = 1;
    entrusted.itakuJigyousyoId = 3;
    recipient(f.db, 1, u"ア"_s, 1, own);
    recipient(f.db, 2, u"イ"_s, 1, other);
    recipient(f.db, 3, u"ウ"_s, 1, own);
    recipient(f.db, 4, u"エ"_s, 1, entrusted);
    const auto grouped = f.run(1);
    QCOMPARE(grouped.size(), 2);
    QCOMPARE(grouped[0].text(u"itmJigyousyoSel"_s), u"事業所：さくらケアプラン"_s);
    QCOMPARE(grouped[0].texts(u"itmHiHokensyaNo"_s).mid(0, 3),
             (QStringList{u"0000000001"_s, u"0000000003"_s, QString()}));
    QCOMPARE(grouped[1].text(u"itmJigyousyoSel"_s), u"事業所：つばきケアセンター"_s);
    QCOMPARE(grouped[1].texts(u"itmHiHokensyaNo"_s).mid(0, 3),
             (QStringList{u"0000000002"_s, u"0000000004"_s, QString()}));
    // Not grouped: one page in kana order.
    const auto plain = f.run(0);
    QCOMPARE(plain.size(), 1);
    QCOMPARE(plain[0].texts(u"itmHiHokensyaNo"_s).mid(0, 4),
             (QStringList{u"0000000001"_s, u"0000000002"_s, u"0000000003"_s, u"0000000004"_s}));
}

void TestRepKyufuKanriList::serviceClassText_data()
{
    QTest::addColumn<int>("serviceClass");
    QTest::addColumn<QString>("text");
    QTest::newRow("decimal") << 43 << u"43"_s;
    QTest::newRow("99") << 99 << u"99"_s;
    QTest::newRow("A1") << 161 << u"A1"_s;
    QTest::newRow("AF") << 175 << u"AF"_s;
}

void TestRepKyufuKanriList::serviceClassText()
{
    QFETCH(int, serviceClass);
    QTEST(TrptKyufuKanriList::ServiceClassText(serviceClass), "text");
}

void TestRepKyufuKanriList::periodText_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("text");
    QTest::newRow("closed") << 20060401 << 20070331 << u"平成18年04月 ～ 平成19年03月"_s;
    QTest::newRow("open end") << 20060401 << 99999999 << QString();
    QTest::newRow("no start") << 0 << 20070331 << QString();
    QTest::newRow("into Reiwa") << 20190401 << 20200331 << u"平成31年04月 ～ 令和02年03月"_s;
}

void TestRepKyufuKanriList::periodText()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QTEST(TrptKyufuKanriList::GendogakuKikanText(start, end), "text");
}

// The rows are read when the run starts: sheets deleted while the preview is open still print.
void TestRepKyufuKanriList::openPreviewKeepsItsRowsWhenTheTablesChange()
{
    Fixture f;
    recipient(f.db, 1, u"ア"_s, 2);
    auto *r = new TrptKyufuKanriList(f.db.dm(), f.prompter, f.clock);
    r->ShowReport(Month, 0);
    exec(f.db, u"DELETE FROM R_KYUFU_MEISAI"_s);
    exec(f.db, u"DELETE FROM R_KYUFU_MONTH"_s);
    QTemporaryDir dir;
    QCOMPARE(r->PrintToPdf(dir.filePath(u"list.pdf"_s), TBaseLRep::PrintRange::All), 1);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages[0].texts(u"itmTaniGoukei"_s).at(1), u"201"_s);
    closeAndFree(r);
    QVERIFY(f.prompter.log.isEmpty());
}

QTEST_MAIN(TestRepKyufuKanriList)
#include "tst_repkyufukanrilist.moc"
