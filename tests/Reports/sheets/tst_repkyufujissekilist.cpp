/*
 * Checks the benefit-record list report by building one month's recipients, sheets and service
 * lines in a test database, choosing which service establishments print, running the report and
 * comparing the page models it produces. Fixture gives each test a fresh database, a scripted
 * prompter and a clock fixed at 2007-01-05 09:00. Fixture::run shows month 200701 for one planning
 * office, or for every office with -1, collects every page and frees the report. The helpers must
 * write data and call choose() before run(), since run() reads the tables. The tests cover the
 * header, seven rows a page, a page run per establishment, rows that spill over, header breaks,
 * dates and data shapes; two tests also write sample PDFs and PNGs.
 */
#include "Clock.h"
#include "MonthFixture.h"
#include "RepKyufuJisseKiList.h"
#include "RepKyufuKanriList.h"
#include "ReportSamples.h"
#include "ReportPages.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "UnitCodeTable.h"

#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace MonthFixture;

namespace {

// Service month as year*100+month; every sheet and line goes into this month, and run() asks for
// it.
const int Month = 200701;
// Office ids: Own is the planning office that gets the fax number and the care manager row,
// Tsubaki has no telephone, and Houmon and Tsuusyo are the establishments the tests choose to
// print.
const int Own = 1, Houmon = 2, Tsubaki = 3, Tsuusyo = 4;

// A recipient planned by `s`, with one line of `units` at each establishment of `at`.
void recipient(TestDatabase &db, int id, const QString &kana, const QVector<int> &at, Sheet s = {}, int units = 1200)
{
    KanriFixture::addRecipient(db, id, QString::number(id).rightJustified(10, u'0'), u"氏%1"_s.arg(id), u"名"_s, kana);
    // Month, recipient and insured number are overwritten, so callers only set the planning fields
    // of `s`.
    s.month = Month;
    s.riyousyaId = id;
    s.hihokensyaNo = QString::number(id).rightJustified(10, u'0');
    addSheet(db, s);
    // Each line is service class 11 with `units` units; an empty `at` leaves a sheet without
    // lines, so the caller can add its own.
    for (int j : at)
        addLine(db, Month, id, j, 11, units);
}

// Replaces the set of establishments to print; PRINT_NO follows the given order from 1, yet the
// pages still come out in code order.
void choose(TestDatabase &db, const QVector<int> &establishments)
{
    // Clearing first keeps a second call from adding to the earlier choice.
    exec(db, u"DELETE FROM P_JIGYOUSYO"_s);
    int n = 0;
    for (int id : establishments)
        exec(db, u"INSERT INTO P_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, PRINT_NO) VALUES (:P1, :P2, :P3)"_s,
             {id, u"137000000%1"_s.arg(id), ++n});
}

struct Fixture
{
    TestDatabase db;
    ScriptedPrompter prompter;
    // A fixed clock makes the printed date predictable, e.g. 平成19年01月05日.
    FixedClock clock{QDateTime(QDate(2007, 1, 5), QTime(9, 0))};
    Fixture()
    {
        KanriFixture::addOffice(db, Own, u"1370000001"_s, u"さくらケアプラン"_s, u"千代田区"_s, u"03-1111-1111"_s);
        KanriFixture::addOffice(db, Houmon, u"1370000002"_s, u"訪問介護ひまわり"_s, u"港区"_s, u"03-2222-2222"_s);
        KanriFixture::addOffice(db, Tsubaki, u"1370000003"_s, u"つばきケアセンター"_s, u"港区"_s, QString());
        KanriFixture::addOffice(db, Tsuusyo, u"1370000004"_s, u"デイサービスもみじ"_s, u"港区"_s, u"03-4444-4444"_s);
        // Only the planning office gets a fax number, so it is the only header contact line with
        // FAX filled in.
        exec(db, u"UPDATE M_JIGYOUSYO SET FAX_NO = '03-1111-0000' WHERE JIGYOUSYO_ID = 1"_s);
        // The care manager number is stored as the text '01234567'; sheets hold 1234567 as an
        // integer, and the header still finds this name.
        exec(db, u"INSERT INTO M_JIGYOUSYO_SIEN_TANTO (JIGYOUSYO_ID, SIEN_TANTOU_ID, SIEN_TANTOU_NO, SIEN_TANTOU_NAME) "
             "VALUES (1, 1, '01234567', '田中　一子')"_s);
    }
    // -1 prints every planning office; any other id prints only that office's own plans.
    QVector<LR::PageModel> run(int keikaku = -1)
    {
        auto *r = new TrptKyufuJisseKiList(db.dm(), prompter, clock);
        r->ShowReport(Month, keikaku);
        // Pages are collected before closeAndFree, so the returned models outlive the report.
        const auto pages = allPages(r);
        closeAndFree(r);
        return pages;
    }
};

// The row-number column: seven entries a page, empty where a row is unused.
QStringList numbers(const LR::PageModel &p)
{
    return p.texts(u"itmNo"_s);
}

// A recipient of a data shape: the establishment whose lines it has, whether its reading is empty
// (NULL), whether it has no birth date, and whether its name is at the columns' lengths.
struct Shaped
{
    int at = Houmon;
    bool noKana = false;
    bool noBirth = false;
    bool longest = false;
};

} // namespace

// Registers Shaped so QList<Shaped> can be a QTest data column.
Q_DECLARE_METATYPE(Shaped)

class TestRepKyufuJisseKiList : public QObject
{
    Q_OBJECT
private slots:
    void headerAndRecipientRow();
    void ninePeopleMakeTwoPages();
    void eachEstablishmentStartsAPageNumberedFromOne();
    void linesBeyondFourGoOnInAFurtherRow();
    void chosenPlanningOfficeOnly();
    void headerChangeStartsAPage();
    void sheetWithoutCareManagerNamesNoOne();
    void dates_data();
    void dates();
    void establishmentWithoutRecipientsGetsItsPage();
    void samplePdfs();
    void dataShapes_data();
    void dataShapes();
    void deletedRecipientIsNotListed_data();
    void deletedRecipientIsNotListed();
};

void TestRepKyufuJisseKiList::headerAndRecipientRow()
{
    Fixture f;
    Sheet s;
    s.keikakuTantousyaNo = 1234567; // stored as an integer: the office's list keeps "01234567"
    s.kaigodo = 21;
    s.ninteiStart = 20060401;
    s.ninteiEnd = 20070331;
    recipient(f.db, 1, u"ヤマダハナコ"_s, {Houmon}, s);
    // Birth 1957-11-15 and sex code 2, printed as S32.11.15 over 女.
    MonthFixture::setBirth(f.db, 1, 19571115, 2);
    // A second line at the same establishment, so the row shows two services.
    addLine(f.db, Month, 1, Houmon, 161, 300);
    choose(f.db, {Houmon});
    const auto pages = f.run();
    QCOMPARE(pages.size(), 1);
    const LR::PageModel &p = pages[0];
    QCOMPARE(p.size, QSizeF(1123, 794));
    QCOMPARE(p.text(u"itmDate"_s), u"平成19年01月05日"_s);
    QCOMPARE(p.text(u"itmTeikyouMonth"_s), u"平成１９年０１月分"_s);
    QCOMPARE(p.text(u"itmServiceJigyousyoCode"_s), u"1370000002"_s);
    QCOMPARE(p.text(u"itmServiceJigyousyoName"_s), u"訪問介護ひまわり　様"_s);
    QCOMPARE(p.text(u"itmKyotakuCode"_s), u"1370000001"_s);
    QCOMPARE(p.text(u"itmKyotakuName"_s), u"さくらケアプラン"_s);
    QCOMPARE(p.text(u"itmKyotakuTantou"_s), u"担当者 ： 田中　一子\nTEL : 03-1111-1111        FAX : 03-1111-0000"_s);
    QCOMPARE(p.text(u"itmItakusakiTitle"_s), QString());
    QCOMPARE(p.text(u"itmItakuName"_s), QString());
    // One recipient: only row one is numbered, and six empty rows fill the page.
    QCOMPARE(numbers(p), (QStringList{u"1"_s, QString(), QString(), QString(), QString(), QString(), QString()}));
    QCOMPARE(p.texts(u"itmName"_s).at(0), u"ヤマダハナコ\n氏1　名"_s);
    QCOMPARE(p.texts(u"itmSex"_s).at(0), u"S32.11.15\n女"_s);
    QCOMPARE(p.texts(u"itmKaigodo"_s).at(0),
             u"21\n"_s + GetKaigodoName201404(21) + u"\nH18.04.01～   H19.03.31"_s);
    const QStringList services = p.texts(u"itmService"_s);
    // 28 service cells are seven rows of four lines each.
    QCOMPARE(services.size(), 28);
    QCOMPARE(services.at(0), u"（１１）"_s + GetServiceClassName201504(11));
    QCOMPARE(services.at(1), u"（Ａ１）"_s + GetServiceClassName201504(161));
    QCOMPARE(services.at(2), QString());
    QCOMPARE(p.texts(u"itmTaniSu"_s).mid(0, 2), (QStringList{u"1,200"_s, u"300"_s}));
    // Both the service and name cells start with a half line at the top.
    QCOMPARE(p.find(u"itmService"_s)->style.edges[LR::Top], LR::LineStyle::Half);
    QCOMPARE(p.find(u"itmName"_s)->style.edges[LR::Top], LR::LineStyle::Half);
    QCOMPARE(p.text(u"LRItemNote"_s),
             u"単位数の変更がなければ記載の必要がありません。変更がある場合には変更有無○記しの上、変更内容を記載して下さい。"_s);
}

void TestRepKyufuJisseKiList::ninePeopleMakeTwoPages()
{
    Fixture f;
    for (int i = 1; i <= 9; ++i)
        recipient(f.db, i, u"カナ%1"_s.arg(i), {Houmon});
    choose(f.db, {Houmon});
    const auto pages = f.run();
    // Seven rows a page: nine recipients give 7 + 2, and the second page repeats the header.
    QCOMPARE(pages.size(), 2);
    QCOMPARE(numbers(pages[0]), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s}));
    QCOMPARE(numbers(pages[1]), (QStringList{u"8"_s, u"9"_s, QString(), QString(), QString(), QString(), QString()}));
    QCOMPARE(pages[1].text(u"itmServiceJigyousyoName"_s), u"訪問介護ひまわり　様"_s);
}

void TestRepKyufuJisseKiList::eachEstablishmentStartsAPageNumberedFromOne()
{
    Fixture f;
    // Recipient 1 has lines at both establishments, so it is listed on both pages.
    recipient(f.db, 1, u"ア"_s, {Houmon, Tsuusyo});
    recipient(f.db, 2, u"イ"_s, {Tsuusyo});
    recipient(f.db, 3, u"ウ"_s, {Houmon});
    choose(f.db, {Tsuusyo, Houmon});
    const auto pages = f.run();
    QCOMPARE(pages.size(), 2);
    // In code order, whatever order they were chosen in.
    QCOMPARE(pages[0].text(u"itmServiceJigyousyoCode"_s), u"1370000002"_s);
    QCOMPARE(pages[0].texts(u"itmName"_s).mid(0, 3), (QStringList{u"ア\n氏1　名"_s, u"ウ\n氏3　名"_s, QString()}));
    QCOMPARE(pages[1].text(u"itmServiceJigyousyoCode"_s), u"1370000004"_s);
    // Numbering restarts at 1 on the second establishment's page: ア then イ in reading order.
    QCOMPARE(numbers(pages[1]).mid(0, 3), (QStringList{u"1"_s, u"2"_s, QString()}));
}

// Six lines at one establishment: four in the recipient's row, two more in a row under it that
// names the recipient again.
void TestRepKyufuJisseKiList::linesBeyondFourGoOnInAFurtherRow()
{
    Fixture f;
    // A sheet without lines; the six lines below are classes 11 to 16 with 10 times the class in
    // units.
    recipient(f.db, 1, u"ア"_s, {});
    for (int c = 11; c <= 16; ++c)
        addLine(f.db, Month, 1, Houmon, c, c * 10);
    recipient(f.db, 2, u"イ"_s, {Houmon});
    choose(f.db, {Houmon});
    const auto pages = f.run();
    QCOMPARE(pages.size(), 1);
    const LR::PageModel &p = pages[0];
    // Row 0 is numbered 1, row 1 is the spill-over row without a number, and recipient 2 is
    // numbered 2 on row 2.
    QCOMPARE(numbers(p).mid(0, 3), (QStringList{u"1"_s, QString(), u"2"_s}));
    QCOMPARE(p.texts(u"itmName"_s).mid(0, 2), (QStringList{u"ア\n氏1　名"_s, u"ア\n氏1　名"_s}));
    // The spill-over row leaves out birth date and sex.
    QCOMPARE(p.texts(u"itmSex"_s).at(1), QString());
    const QStringList units = p.texts(u"itmTaniSu"_s);
    // Cells run four a row: line k of row r is index r*4+k, so the six lines fill indexes 0 to 5,
    // 6 and 7 stay empty, and index 8 is recipient 2's first line.
    QCOMPARE(units.mid(0, 8), (QStringList{u"110"_s, u"120"_s, u"130"_s, u"140"_s, u"150"_s, u"160"_s, QString(), QString()}));
    QCOMPARE(units.at(8), u"1,200"_s);
}

// With a planning office chosen only its own plans print (kinds 1 and 3, not entrusted).
void TestRepKyufuJisseKiList::chosenPlanningOfficeOnly()
{
    Fixture f;
    Sheet own;
    own.keikakuJigyousyoId = Own;
    Sheet other;
    other.keikakuJigyousyoId = Tsubaki;
    // Copies `own` so that keikakuSakusei = 2 is the only difference; the entrusted sheet below
    // likewise differs only in its entrustment.
    Sheet byFamily = own;
    byFamily.keikakuSakusei = 2;
    Sheet entrusted = own;
    entrusted.itakuSien = 1;
    entrusted.itakuJigyousyoId = Tsubaki;
    recipient(f.db, 1, u"ア"_s, {Houmon}, own);
    recipient(f.db, 2, u"イ"_s, {Houmon}, other);
    recipient(f.db, 3, u"ウ"_s, {Houmon}, byFamily);
    recipient(f.db, 4, u"エ"_s, {Houmon}, entrusted);
    choose(f.db, {Houmon});
    // With Own chosen, the family-made and entrusted sheets drop out although they name Own.
    const auto chosen = f.run(Own);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen[0].texts(u"itmName"_s).mid(0, 2), (QStringList{u"ア\n氏1　名"_s, QString()}));
    QCOMPARE(f.run(-1).size(), 3); // every office: own, family-made and entrusted, and the other office
}

// The header names the planning office and care manager of the page's recipients: a change
// starts a new page, so no recipient is printed under another office's header.
void TestRepKyufuJisseKiList::headerChangeStartsAPage()
{
    Fixture f;
    Sheet own;
    own.keikakuJigyousyoId = Own;
    own.keikakuTantousyaNo = 1234567;
    Sheet other;
    other.keikakuJigyousyoId = Tsubaki;
    Sheet entrusted = own;
    entrusted.itakuSien = 1;
    entrusted.itakuJigyousyoId = Tsubaki;
    recipient(f.db, 1, u"ア"_s, {Houmon}, own);
    recipient(f.db, 2, u"イ"_s, {Houmon}, other);
    // ウ shares ア's header, so both print on the first page although イ comes between them in
    // reading order.
    recipient(f.db, 3, u"ウ"_s, {Houmon}, own);
    recipient(f.db, 4, u"エ"_s, {Houmon}, entrusted);
    choose(f.db, {Houmon});
    const auto pages = f.run();
    // Three headers: Own (ア, ウ), Own entrusted to Tsubaki (エ), and Tsubaki (イ).
    QCOMPARE(pages.size(), 3);
    QCOMPARE(pages[0].text(u"itmKyotakuName"_s), u"さくらケアプラン"_s);
    QCOMPARE(pages[0].texts(u"itmName"_s).mid(0, 3), (QStringList{u"ア\n氏1　名"_s, u"ウ\n氏3　名"_s, QString()}));
    QCOMPARE(pages[0].text(u"itmItakusakiTitle"_s), QString());
    // Only the entrusted sheet's page shows the entrusted office's title and name.
    QCOMPARE(pages[1].text(u"itmItakusakiTitle"_s), u"【委託先】"_s);
    QCOMPARE(pages[1].text(u"itmItakuName"_s), u"つばきケアセンター"_s);
    // No care manager and no telephone: nothing under the entrusted office's name.
    QCOMPARE(pages[1].text(u"itmItakuTantou"_s), QString());
    QCOMPARE(pages[2].text(u"itmKyotakuName"_s), u"つばきケアセンター"_s);
    // Without a care manager row the line holds only the contact.
    QCOMPARE(pages[2].text(u"itmKyotakuTantou"_s), QString());
    QCOMPARE(numbers(pages[1]).at(0), u"3"_s); // numbering runs on through the establishment
}

// A sheet without a care manager (0) names none, also where the office lists one whose number
// was left empty.
void TestRepKyufuJisseKiList::sheetWithoutCareManagerNamesNoOne()
{
    Fixture f;
    // Adds a second care manager with an empty number to both offices that could head the page.
    for (int office : {Own, Tsubaki})
        exec(f.db, u"INSERT INTO M_JIGYOUSYO_SIEN_TANTO (JIGYOUSYO_ID, SIEN_TANTOU_ID, SIEN_TANTOU_NO, SIEN_TANTOU_NAME) "
             "VALUES (:P1, 2, '', '番号なし　二郎')"_s,
             {office});
    Sheet entrusted;
    entrusted.itakuSien = 1;
    entrusted.itakuJigyousyoId = Tsubaki;
    recipient(f.db, 1, u"ア"_s, {Houmon}, entrusted);
    choose(f.db, {Houmon});
    const auto pages = f.run();
    QCOMPARE(pages.size(), 1);
    // The sheet names no care manager, so only Own's contact line prints, without a 担当者 line.
    QCOMPARE(pages[0].text(u"itmKyotakuTantou"_s), u"TEL : 03-1111-1111        FAX : 03-1111-0000"_s);
    QCOMPARE(pages[0].text(u"itmItakuName"_s), u"つばきケアセンター"_s);
    QCOMPARE(pages[0].text(u"itmItakuTantou"_s), QString());
}

void TestRepKyufuJisseKiList::dates_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("period");
    // A period starting on a leap day prints both ends.
    QTest::newRow("leap day") << 20080229 << 20090228 << u"H20.02.29～   H21.02.28"_s;
    // An end of 99999999 prints only the start and the tilde.
    QTest::newRow("open end") << 20060401 << 99999999 << u"H18.04.01～"_s;
    // A start of 0 prints no period at all, even with an end.
    QTest::newRow("no start") << 0 << 20070331 << QString();
    // Dates from 2019-05-01 on print with R and the year counted from 01.
    QTest::newRow("Reiwa") << 20190501 << 20200430 << u"R01.05.01～   R02.04.30"_s;
}

void TestRepKyufuJisseKiList::dates()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, period);
    Fixture f;
    Sheet s;
    s.kaigodo = 12;
    s.ninteiStart = start;
    s.ninteiEnd = end;
    recipient(f.db, 1, u"ア"_s, {Houmon}, s);
    // Birth date 0 and sex code 1.
    MonthFixture::setBirth(f.db, 1, 0, 1);
    choose(f.db, {Houmon});
    // value(0) gives an empty page when none was printed, so a missing page fails the comparison
    // instead of reading out of range.
    const LR::PageModel p = f.run().value(0);
    // Without a period its line is empty, and an empty last line prints nothing.
    QCOMPARE(p.texts(u"itmKaigodo"_s).at(0),
             u"12\n"_s + GetKaigodoName201404(12) + (period.isEmpty() ? QString() : u"\n"_s + period));
    QCOMPARE(p.texts(u"itmSex"_s).at(0), u"男"_s); // no birth date: only the sex
}

void TestRepKyufuJisseKiList::establishmentWithoutRecipientsGetsItsPage()
{
    Fixture f;
    recipient(f.db, 1, u"ア"_s, {Houmon});
    // Tsuusyo is chosen, though no recipient has lines there.
    choose(f.db, {Houmon, Tsuusyo});
    const auto pages = f.run();
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages[1].text(u"itmServiceJigyousyoName"_s), u"デイサービスもみじ　様"_s);
    // The empty establishment still gets a page: seven unnumbered rows and no planning office in
    // the header.
    QCOMPARE(numbers(pages[1]), QStringList(7, QString()));
    QCOMPARE(pages[1].text(u"itmKyotakuName"_s), QString());
}

// Both lists of one month, as PDFs and PNG pages for people to look at.
void TestRepKyufuJisseKiList::samplePdfs()
{
    Fixture f;
    Sheet own;
    own.keikakuTantousyaNo = 1234567;
    Sheet other;
    other.keikakuJigyousyoId = Tsubaki;
    // The other office's sheets get a limit of 0.
    other.gendogaku = 0;
    const QStringList kana{u"アオキ"_s, u"イトウ"_s, u"ウエダ"_s, u"エンドウ"_s, u"オオタ"_s, u"カトウ"_s,
                           u"キムラ"_s, u"クドウ"_s, u"ケンモチ"_s};
    for (int i = 0; i < kana.size(); ++i) {
        // Every third recipient (i = 2, 5, 8) uses the Tsubaki sheet, and units grow by 37, e.g. i
        // = 8 gives 1296.
        recipient(f.db, i + 1, kana[i], {Houmon}, i % 3 == 2 ? other : own, 1000 + 37 * i);
        // Adding i*10203 steps year, month and day by one each, e.g. i = 1 gives 19310202; sex
        // codes alternate 1 and 2.
        MonthFixture::setBirth(f.db, i + 1, 19300101 + i * 10203, 1 + i % 2);
        // Even i also have a class 15 line at Tsuusyo, i.e. ids 1, 3, 5, 7 and 9.
        if (i % 2 == 0)
            addLine(f.db, Month, i + 1, Tsuusyo, 15, 2400 + i);
    }
    // Five more lines for recipient 1, so its six Houmon lines take two rows.
    for (int c : {13, 16, 17, 161, 175})
        addLine(f.db, Month, 1, Houmon, c, 250);
    choose(f.db, {Houmon, Tsuusyo});
    const QString dir = ReportSampleDir();
    QStringList pdfs;
    {
        auto *r = new TrptKyufuJisseKiList(f.db.dm(), f.prompter, f.clock);
        r->ShowReport(Month, -1);
        pdfs << dir + u"/benefit-record-list.pdf"_s;
        // Four pages: at Houmon, Own's ids 1, 2, 4, 5, 7, 8 plus recipient 1's extra row fill
        // seven rows and Tsubaki's 3, 6, 9 take another page; at Tsuusyo, Own's 1, 5, 7 and
        // Tsubaki's 3, 9 take one page each.
        QCOMPARE(r->PrintToPdf(pdfs.last(), TBaseLRep::PrintRange::All), 4);
        closeAndFree(r);
    }
    {
        auto *r = new TrptKyufuKanriList(f.db.dm(), f.prompter, f.clock);
        // Grouped by planning office, giving one page for each of the two offices.
        r->ShowReport(Month, 1);
        pdfs << dir + u"/sheet-check-list.pdf"_s;
        QCOMPARE(r->PrintToPdf(pdfs.last(), TBaseLRep::PrintRange::All), 2);
        closeAndFree(r);
    }
    // The PDFs are already written when the PNG step is skipped.
    if (!HavePdfToPng())
        QSKIP("pdftoppm is not installed: the PDFs are written, no PNG pages");
    for (const QString &pdf : pdfs)
        QVERIFY2(PdfToPng(pdf), qPrintable(pdf));
}

void TestRepKyufuJisseKiList::dataShapes_data()
{
    QTest::addColumn<QList<Shaped>>("people"); // in the order they print
    QTest::addColumn<QList<Place>>("places");
    QTest::addColumn<int>("pageCount");
    const auto many = [](int n, const Shaped &s) { return QList<Shaped>(n, s); };
    // Person i lands on page `page + i/7` at row i%7, e.g. i = 8 on page 2 row 1.
    const auto rows = [](int n, int page = 1) {
        QList<Place> out;
        for (int i = 0; i < n; ++i)
            out << Place{page + i / 7, i % 7};
        return out;
    };
    QTest::newRow("exactly one page") << many(7, Shaped{}) << rows(7) << 1;
    QTest::newRow("one row more") << many(8, Shaped{}) << rows(8) << 2;
    QTest::newRow("two establishments, a page each")
        << (many(3, Shaped{}) + many(2, Shaped{Tsuusyo})) << (rows(3) + rows(2, 2)) << 2;
    QTest::newRow("without reading or birth date, longest names")
        << QList<Shaped>{{Houmon, true}, {Houmon, false, true}, {Houmon, false, false, true}, {Houmon, false, true, true}}
        << rows(4) << 1;
    // No recipients: no page, only the no-data prompt.
    QTest::newRow("no rows") << QList<Shaped>() << QList<Place>() << 0;
}

void TestRepKyufuJisseKiList::dataShapes()
{
    QFETCH(QList<Shaped>, people);
    QFETCH(QList<Place>, places);
    QFETCH(int, pageCount);
    Fixture f;
    const auto name = [](int id, const Shaped &s) -> QString {
        // The longest name comes from full(38, …) and full(40, …) joined by a full-width space,
        // each part carrying the two-digit id.
        return s.longest ? full(38, u"長谷川"_s) + u"%1"_s.arg(id, 2, 10, QLatin1Char('0')) + u"　"_s + full(40, u"花子"_s)
                         : u"氏%1　名"_s.arg(id, 2, 10, QLatin1Char('0'));
    };
    for (int i = 0; i < people.size(); ++i) {
        const Shaped &who = people[i];
        const int id = i + 1;
        const QString kana = u"ｱ%1"_s.arg(id, 2, 10, QLatin1Char('0'));
        // Splitting on the full-width space gives the two name columns.
        const QStringList names = name(id, who).split(u'　');
        // A direct insert so the reading can be NULL and the birth date 0; every person has sex
        // code 2.
        exec(f.db, u"INSERT INTO M_RIYOUSYA (RIYOUSYA_ID, RIYOUSYA_NAME1, RIYOUSYA_NAME2, RIYOUSYA_KANA1, RIYOUSYA_SEX, "
                   "RIYOUSYA_BIRTHDAY) VALUES (:P1, :P2, :P3, :P4, 2, :P5)"_s,
             {id, names.value(0), names.value(1), who.noKana ? QVariant() : QVariant(kana), who.noBirth ? 0 : 19300401});
        Sheet s;
        s.month = Month;
        s.riyousyaId = id;
        s.hihokensyaNo = QString::number(id).rightJustified(10, u'0');
        addSheet(f.db, s);
        addLine(f.db, Month, id, who.at, 11, 1200);
    }
    // The establishments the shape's recipients use (one without any gets a page of its own).
    QVector<int> chosen;
    for (const Shaped &who : people)
        if (!chosen.contains(who.at))
            chosen << who.at;
    choose(f.db, chosen);
    // Commits what the loop wrote before the report reads it.
    f.db.tr().commit();
    const auto pages = f.run();
    QCOMPARE(pages.size(), pageCount);
    // Only an empty report prompts, and then only with the no-data message.
    QCOMPARE(f.prompter.texts(), pageCount == 0 ? QStringList{u"印刷対象データがありません．"_s} : QStringList());
    for (const LR::PageModel &p : pages)
        QCOMPARE(p.findAll(u"itmName"_s).size(), 7);
    int no = 0;
    for (int i = 0; i < people.size(); ++i) {
        const Shaped &who = people[i];
        const Place &at = places[i];
        // The expected name cell: the reading (empty when NULL), a newline, then the name.
        const QString shown = (who.noKana ? QString() : u"ｱ%1"_s.arg(i + 1, 2, 10, QLatin1Char('0'))) + u"\n"_s + name(i + 1, who);
        // Printed once, on its page and row, numbered within its establishment.
        int seen = 0;
        for (const LR::PageModel &p : pages)
            seen += int(p.texts(u"itmName"_s).count(shown));
        QVERIFY2(seen == 1, qPrintable(u"%1 printed %2 times"_s.arg(shown).arg(seen)));
        const LR::PageModel &p = pages.at(at.page - 1);
        const int row = int(p.texts(u"itmName"_s).indexOf(shown));
        QCOMPARE(row, at.row);
        // People are given in print order, so the number restarts at 1 whenever the establishment
        // differs from the previous person's.
        no = i > 0 && people[i - 1].at == who.at ? no + 1 : 1;
        QCOMPARE(p.texts(u"itmNo"_s).at(row), QString::number(no));
        // Sex always prints as 女; the cell is exactly 女 only without a birth date.
        QCOMPARE(p.texts(u"itmSex"_s).at(row).endsWith(u"女"_s), true);
        QCOMPARE(p.texts(u"itmSex"_s).at(row) == u"女"_s, who.noBirth);
        QCOMPARE(p.text(u"itmServiceJigyousyoCode"_s), u"137000000%1"_s.arg(who.at));
    }
    if (pageCount > 0) {
        auto *r = new TrptKyufuJisseKiList(f.db.dm(), f.prompter, f.clock);
        r->ShowReport(Month, -1);
        QString tag = QString::fromLatin1(QTest::currentDataTag());
        // The data tag becomes the file name, e.g. "two establishments, a page each" gives
        // "two-establishments-a-page-each".
        tag.replace(u' ', u'-').remove(u',');
        const QString pdf = ReportSampleDir() + u"/kyufu-jisseki-list-"_s + tag + u".pdf"_s;
        QCOMPARE(r->PrintToPdf(pdf, TBaseLRep::PrintRange::All), pageCount);
        closeAndFree(r);
        if (HavePdfToPng())
            QVERIFY(PdfToPng(pdf, 60));
    }
}

// The recipient list's 削除 keeps the recipient's sheets; the benefit-record list no longer
// prints them, for every planning office or for the one chosen.
void TestRepKyufuJisseKiList::deletedRecipientIsNotListed_data()
{
    QTest::addColumn<int>("keikaku");
    QTest::newRow("every planning office") << -1;
    QTest::newRow("the planning office chosen") << Own;
}

void TestRepKyufuJisseKiList::deletedRecipientIsNotListed()
{
    QFETCH(int, keikaku);
    Fixture f;
    recipient(f.db, 1, u"ア"_s, {Houmon});
    recipient(f.db, 2, u"イ"_s, {Houmon, Tsuusyo});
    recipient(f.db, 3, u"ウ"_s, {Houmon});
    // Removes only the recipient master row; its sheets and lines stay.
    exec(f.db, u"DELETE FROM M_RIYOUSYA WHERE RIYOUSYA_ID = 2"_s);
    choose(f.db, {Houmon, Tsuusyo});
    const auto pages = f.run(keikaku);
    // the establishment the deleted recipient alone used keeps its page, with no row
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages[0].text(u"itmServiceJigyousyoCode"_s), u"1370000002"_s);
    QCOMPARE(pages[0].texts(u"itmName"_s).mid(0, 3), (QStringList{u"ア\n氏1　名"_s, u"ウ\n氏3　名"_s, QString()}));
    QCOMPARE(numbers(pages[0]).mid(0, 3), (QStringList{u"1"_s, u"2"_s, QString()}));
    // Only ア's and ウ's 1200 lines print, none of イ's.
    QCOMPARE(pages[0].texts(u"itmTaniSu"_s).count(u"1,200"_s), 2);
    QCOMPARE(pages[1].text(u"itmServiceJigyousyoCode"_s), u"1370000004"_s);
    QCOMPARE(numbers(pages[1]), QStringList(7, QString()));
    // Pages were printed, so nothing was prompted.
    QVERIFY(f.prompter.log.isEmpty());
}

QTEST_MAIN(TestRepKyufuJisseKiList)
#include "tst_repkyufujissekilist.moc"
