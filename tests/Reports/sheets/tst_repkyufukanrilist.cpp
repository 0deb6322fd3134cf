/*
 * Checks the sheet check list report, which lists each recipient's sheet with its service lines,
 * unit total and limit, twenty-four grid rows a page. Fixture builds three offices in a fresh test
 * database with a scripted prompter and a fixed clock. Fixture::run shows month 200701 either as
 * one list in reading order (0) or grouped by planning office (non-zero), then collects the pages
 * and frees the report. A recipient's rows stay together on one page unless they exceed a page,
 * and its name can span two rows. The tests also check the static text helpers, that rows are read
 * once when the run starts, data shapes with sample PDFs, and deleted recipients.
 */
#include "Clock.h"
#include "MonthFixture.h"
#include "RepKyufuKanriList.h"
#include "ReportPages.h"
#include "ReportSamples.h"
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
    // 0 prints one list in reading order; any other value groups by planning office and names the
    // office in the header.
    QVector<LR::PageModel> run(int byJigyousyo)
    {
        auto *r = new TrptKyufuKanriList(db.dm(), prompter, clock);
        r->ShowReport(Month, byJigyousyo);
        const auto pages = allPages(r);
        closeAndFree(r);
        return pages;
    }
};

// A recipient of a data shape: its service lines, the office that plans, whether its reading is
// empty (NULL) and whether its name is at the columns' lengths.
struct Shaped
{
    int lines = 1;
    int office = 1;
    bool noKana = false;
    bool longest = false;
};

} // namespace

// Registers Shaped so QList<Shaped> can be a QTest data column.
Q_DECLARE_METATYPE(Shaped)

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
    void dataShapes_data();
    void dataShapes();
    void deletedRecipientIsNotListed_data();
    void deletedRecipientIsNotListed();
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
    // Twenty-four grid rows a page.
    QCOMPARE(no.size(), 24);
    // The insured number only on the recipient's first row; the next two rows hold its other
    // lines.
    QCOMPARE(no.mid(0, 4), (QStringList{u"0000000001"_s, QString(), QString(), QString()}));
    QCOMPARE(p.texts(u"itmName"_s).at(0), u"氏1　名"_s);
    QCOMPARE(p.text(u"LRItemHead_itmGendoGakuKikan"_s), u"限度額適用期間"_s);
    QCOMPARE(p.texts(u"itmGendoGakuKikan"_s).at(0), u"平成18年04月 ～ 平成19年03月"_s);
    // One row per line, each with its class.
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
    // A half line under the recipient's last row closes its block.
    QCOMPARE(names[2]->style.edges[LR::Bottom], LR::LineStyle::Half);
    QCOMPARE(p.findAll(u"itmTaniSu"_s)[0]->style.edges[LR::Bottom], LR::LineStyle::Half);
    QCOMPARE(names[23]->style.edges[LR::Bottom], LR::LineStyle::Double);
}

void TestRepKyufuKanriList::keepTogetherMovesARecipientToTheNextPage()
{
    Fixture f;
    // Twenty-two lines fill rows 0 to 21.
    recipient(f.db, 1, u"ア"_s, 22);
    Sheet big;
    big.gendogaku = 12345;
    // Three lines would need rows 22 to 24, but only 22 and 23 remain, so the whole recipient
    // moves to page 2.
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
    // The limit prints with a thousands separator on the recipient's last row.
    QCOMPARE(pages[1].texts(u"itmGendoGaku"_s).at(2), u"12,345"_s);
    QCOMPARE(pages[1].text(u"itmPage"_s), u"PAGE :   2"_s);
}

// More lines than a page holds: the recipient starts on a fresh page and goes on over the next
// with its number repeated, and the report ends.
void TestRepKyufuKanriList::recipientLongerThanAPageGoesOnOverPages()
{
    Fixture f;
    // Two lines on rows 0 and 1.
    recipient(f.db, 1, u"ア"_s, 2);
    recipient(f.db, 2, u"イ"_s, 30);
    recipient(f.db, 3, u"ウ"_s, 1);
    const auto pages = f.run(0);
    QCOMPARE(pages.size(), 3);
    // Row 2 on page 1 stays empty: the 30-line recipient starts on a fresh page instead.
    QCOMPARE(pages[0].texts(u"itmHiHokensyaNo"_s).at(2), QString());
    QCOMPARE(pages[1].texts(u"itmHiHokensyaNo"_s).at(0), u"0000000002"_s);
    QCOMPARE(pages[1].texts(u"itmTaniSu"_s).at(23), u"123"_s);
    QCOMPARE(pages[1].texts(u"itmTaniGoukei"_s).at(23), QString());
    const QStringList third = pages[2].texts(u"itmHiHokensyaNo"_s);
    QCOMPARE(third.at(0), u"0000000002"_s);
    QCOMPARE(pages[2].texts(u"itmTaniSu"_s).at(5), u"129"_s);
    QCOMPARE(pages[2].texts(u"itmTaniGoukei"_s).at(5), u"3,435"_s);
    // The next recipient follows directly on row 6.
    QCOMPARE(third.at(6), u"0000000003"_s);
}

void TestRepKyufuKanriList::recipientWithoutLines()
{
    Fixture f;
    // A recipient without lines still takes one row, with its number and period.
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
    // Grouped by planning office: office 1 (ア, ウ) and office 3 (イ and the entrusted エ).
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
    // Classes up to 99 print as decimal digits.
    QTest::newRow("decimal") << 43 << u"43"_s;
    QTest::newRow("99") << 99 << u"99"_s;
    // 161 and 175 are 0xA1 and 0xAF, and the expected texts are those hexadecimal digits.
    QTest::newRow("A1") << 161 << u"A1"_s;
    QTest::newRow("AF") << 175 << u"AF"_s;
}

void TestRepKyufuKanriList::serviceClassText()
{
    QFETCH(int, serviceClass);
    // QTEST compares against the "text" column of the current row.
    QTEST(TrptKyufuKanriList::ServiceClassText(serviceClass), "text");
}

void TestRepKyufuKanriList::periodText_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("text");
    QTest::newRow("closed") << 20060401 << 20070331 << u"平成18年04月 ～ 平成19年03月"_s;
    // Unlike the benefit-record list, an open end prints no period here.
    QTest::newRow("open end") << 20060401 << 99999999 << QString();
    QTest::newRow("no start") << 0 << 20070331 << QString();
    // The era changes within the period, so each end uses its own era.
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
    // The run reads the rows here; the deletes below come after it.
    r->ShowReport(Month, 0);
    exec(f.db, u"DELETE FROM R_KYUFU_MEISAI"_s);
    exec(f.db, u"DELETE FROM R_KYUFU_MONTH"_s);
    QTemporaryDir dir;
    // Printing still gives one page from the rows already read.
    QCOMPARE(r->PrintToPdf(dir.filePath(u"list.pdf"_s), TBaseLRep::PrintRange::All), 1);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    // The total of the two lines, 100 + 101, on the recipient's second row.
    QCOMPARE(pages[0].texts(u"itmTaniGoukei"_s).at(1), u"201"_s);
    closeAndFree(r);
    QVERIFY(f.prompter.log.isEmpty());
}

void TestRepKyufuKanriList::dataShapes_data()
{
    QTest::addColumn<QList<Shaped>>("people"); // in the order they print
    QTest::addColumn<int>("byJigyousyo");
    QTest::addColumn<QList<Place>>("places");
    QTest::addColumn<int>("pageCount");
    const auto many = [](int n, const Shaped &s) { return QList<Shaped>(n, s); };
    // Recipients of `lines` rows each from row `first` of `page` on; one whose rows do not fit
    // starts the next page.
    const auto rows = [](int n, int lines, int page = 1, int first = 0) {
        QList<Place> out;
        for (int i = 0; i < n; ++i) {
            // E.g. three lines each: after eight recipients first is 24, so the ninth starts page
            // 2 at row 0.
            if (first + lines > 24)
                ++page, first = 0;
            // The third field is how many rows the name spans: one here.
            out << Place{page, first, 1};
            first += lines;
        }
        return out;
    };
    QTest::newRow("exactly one page") << many(24, Shaped{}) << 0 << rows(24, 1) << 1;
    QTest::newRow("one row more") << many(25, Shaped{}) << 0 << rows(25, 1) << 2;
    QTest::newRow("three lines each, one more than a page") << many(9, Shaped{3}) << 0 << rows(9, 3) << 2;
    // Without lines each recipient still takes one row.
    QTest::newRow("without lines") << many(3, Shaped{0}) << 0 << rows(3, 1) << 1;
    // The first person has no reading, the other two the default shape.
    QTest::newRow("without a reading") << (QList<Shaped>{Shaped{1, 1, true}} + many(2, Shaped{})) << 0 << rows(3, 1) << 1;
    {
        // The longest name stands over two rows; with one line a recipient takes both.
        QList<Place> places;
        // Each recipient takes two rows, so twelve fit a page and the thirteenth starts page 2 at
        // row 0.
        for (int i = 0; i < 13; ++i)
            places << Place{i / 12 + 1, i % 12 * 2, 2};
        QTest::newRow("longest names") << many(13, Shaped{1, 1, false, true}) << 0 << places << 2;
        QTest::newRow("longest names over three lines")
            << many(3, Shaped{3, 1, false, true}) << 0 << QList<Place>{{1, 0, 2}, {1, 3, 2}, {1, 6, 2}} << 1;
    }
    // Office 1's two recipients of two lines take rows 0 and 2; office 3 starts page 2.
    QTest::newRow("two offices, grouped") << (many(2, Shaped{2, 1}) + many(3, Shaped{1, 3})) << 1
                                         << (rows(2, 2) + rows(3, 1, 2)) << 2;
    QTest::newRow("two offices, a page each and one row more")
        << (many(25, Shaped{1, 1}) + many(1, Shaped{1, 3})) << 1 << (rows(25, 1) + rows(1, 1, 3)) << 3;
    QTest::newRow("no rows") << QList<Shaped>() << 0 << QList<Place>() << 0;
}

void TestRepKyufuKanriList::dataShapes()
{
    QFETCH(QList<Shaped>, people);
    QFETCH(int, byJigyousyo);
    QFETCH(QList<Place>, places);
    QFETCH(int, pageCount);
    Fixture f;
    const auto name1 = [](int id, const Shaped &s) -> QString {
        // The two-digit id keeps even the longest names distinct.
        return (s.longest ? full(38, u"長谷川"_s) : u"氏"_s) + u"%1"_s.arg(id, 2, 10, QLatin1Char('0'));
    };
    const auto name2 = [](const Shaped &s) { return s.longest ? full(40, u"花子"_s) : u"名"_s; };
    for (int i = 0; i < people.size(); ++i) {
        const Shaped &who = people[i];
        const int id = i + 1;
        const QString no = QString::number(id).rightJustified(10, u'0');
        // A direct insert so the reading can be NULL.
        KanriFixture::exec(f.db, u"INSERT INTO M_RIYOUSYA (RIYOUSYA_ID, RIYOUSYA_NAME1, RIYOUSYA_NAME2, RIYOUSYA_KANA1) "
                                 "VALUES (:P1, :P2, :P3, :P4)"_s,
                           {id, name1(id, who), name2(who), who.noKana ? QVariant() : QVariant(u"ｱ%1"_s.arg(id, 2, 10, QLatin1Char('0')))});
        Sheet s;
        s.month = Month;
        s.riyousyaId = id;
        s.hihokensyaNo = no;
        // The planning office, which drives grouping.
        s.keikakuJigyousyoId = who.office;
        addSheet(f.db, s);
        for (int l = 0; l < who.lines; ++l)
            addLine(f.db, Month, id, 2, 11 + l, 100 + l);
    }
    // Commits what the loop wrote before the report reads it.
    f.db.tr().commit();
    const auto pages = f.run(byJigyousyo);
    QCOMPARE(pages.size(), pageCount);
    QCOMPARE(f.prompter.texts(), pageCount == 0 ? QStringList{u"印刷対象データがありません．"_s} : QStringList());
    for (const LR::PageModel &p : pages)
        QCOMPARE(p.findAll(u"itmName"_s).size(), 24);
    // Row height: 644 split into 24 rows, about 26.83; a name over two rows is twice that.
    const double rh = 644.0 / 24;
    for (int i = 0; i < people.size(); ++i) {
        const Shaped &who = people[i];
        const Place &at = places[i];
        const QString no = QString::number(i + 1).rightJustified(10, u'0');
        // Printed once, on its page and row, its name over the rows it needs.
        int seen = 0;
        for (const LR::PageModel &p : pages)
            seen += int(p.texts(u"itmHiHokensyaNo"_s).count(no));
        QVERIFY2(seen == 1, qPrintable(u"%1 printed %2 times"_s.arg(no).arg(seen)));
        const LR::PageModel &p = pages.at(at.page - 1);
        const int row = int(p.texts(u"itmHiHokensyaNo"_s).indexOf(no));
        QVERIFY2(row >= 0, qPrintable(u"%1 not on page %2"_s.arg(no).arg(at.page)));
        // The grid row is read from the element's own row field.
        QCOMPARE(p.findAll(u"itmHiHokensyaNo"_s).at(row)->row, at.row);
        const LR::Element *name = p.findAll(u"itmName"_s).at(row);
        QCOMPARE(name->text, name1(i + 1, who) + u"　"_s + name2(who));
        QCOMPARE(name->rect.height(), at.rows * rh);
        // Its lines on the rows below, the total on the last.
        const QStringList units = p.texts(u"itmTaniSu"_s);
        for (int l = 0; l < who.lines; ++l)
            QCOMPARE(units.at(row + l), QString::number(100 + l));
        if (who.lines > 0)
            QCOMPARE(p.texts(u"itmTaniGoukei"_s).at(row + who.lines - 1),
                     QString::number(who.lines * 100 + who.lines * (who.lines - 1) / 2));
        // When grouped, the header names the person's planning office.
        if (byJigyousyo)
            QCOMPARE(p.text(u"itmJigyousyoSel"_s),
                     who.office == 1 ? u"事業所：さくらケアプラン"_s : u"事業所：つばきケアセンター"_s);
    }
    if (pageCount > 0) {
        auto *r = new TrptKyufuKanriList(f.db.dm(), f.prompter, f.clock);
        r->ShowReport(Month, byJigyousyo);
        QString tag = QString::fromLatin1(QTest::currentDataTag());
        // The data tag becomes the file name, e.g. "two offices, grouped" gives
        // "two-offices-grouped".
        tag.replace(u' ', u'-').remove(u',');
        const QString pdf = ReportSampleDir() + u"/kyufu-kanri-list-"_s + tag + u".pdf"_s;
        QCOMPARE(r->PrintToPdf(pdf, TBaseLRep::PrintRange::All), pageCount);
        closeAndFree(r);
        if (HavePdfToPng())
            QVERIFY(PdfToPng(pdf, 60));
    }
}

// The recipient list's 削除 keeps the recipient's sheets; the check list no longer prints them,
// neither as a row without a name nor in the office's group.
void TestRepKyufuKanriList::deletedRecipientIsNotListed_data()
{
    QTest::addColumn<QList<int>>("deleted");
    QTest::addColumn<int>("byJigyousyo");
    QTest::addColumn<QStringList>("printed"); // 被保険者番号 in the order they print
    const QString first = u"0000000001"_s, third = u"0000000003"_s;
    QTest::newRow("between two, by reading") << QList<int>{2} << 0 << QStringList{first, third};
    QTest::newRow("between two, by office") << QList<int>{2} << 1 << QStringList{first, third};
    // With every recipient deleted nothing prints and the no-data prompt appears.
    QTest::newRow("the month's only sheets") << QList<int>{1, 2, 3} << 0 << QStringList();
}

void TestRepKyufuKanriList::deletedRecipientIsNotListed()
{
    QFETCH(QList<int>, deleted);
    QFETCH(int, byJigyousyo);
    QFETCH(QStringList, printed);
    Fixture f;
    recipient(f.db, 1, u"ア"_s, 1);
    recipient(f.db, 2, u"イ"_s, 2);
    recipient(f.db, 3, u"ウ"_s, 1);
    // Removes only the master rows; sheets and lines stay.
    for (int id : deleted)
        exec(f.db, u"DELETE FROM M_RIYOUSYA WHERE RIYOUSYA_ID = :P1"_s, {id});
    f.db.tr().commit();
    const auto pages = f.run(byJigyousyo);
    // At most three recipients, so one page or none.
    QCOMPARE(pages.size(), printed.isEmpty() ? 0 : 1);
    QCOMPARE(f.prompter.texts(), printed.isEmpty() ? QStringList{u"印刷対象データがありません．"_s} : QStringList());
    QStringList numbers, names;
    for (const LR::PageModel &p : pages) {
        numbers += p.texts(u"itmHiHokensyaNo"_s);
        names += p.texts(u"itmName"_s);
    }
    // Empty cells are dropped, so only printed rows are compared.
    numbers.removeAll(QString());
    names.removeAll(QString());
    QCOMPARE(numbers, printed);
    QStringList named;
    for (const QString &no : std::as_const(printed))
        named << u"氏%1　名"_s.arg(no.toInt());
    QCOMPARE(names, named);
}

QTEST_MAIN(TestRepKyufuKanriList)
#include "tst_repkyufukanrilist.moc"
