/*
 * Checks that the sheet reports Trpt8222 and Trpt8222_201504 and the summary report Trpt8211 turn
 * a file written by writeKanriFile into pages with the expected texts, box rows, page breaks and
 * totals. Each test builds a Fixture (a test database with its masters committed, plus a temporary
 * directory) and writes a file into that directory. It then creates a report on the database
 * connection with a ScriptedPrompter and the fixed clock, calls ShowReportFile, and reads the
 * pages back through allPages. Errors and "no data" messages are checked through the prompter's
 * log, and every report window is released with closeAndFree or is expected to free itself. Later
 * tests cover reruns of the preview, printing to PDF, work tables refilled by other reports or
 * connections, and failed inserts.
 */
#include "Clock.h"
#include "KanriFixture.h"
#include "LRPainter.h"
#include "Rep8211.h"
#include "Rep8222.h"
#include "ReportSamples.h"
#include "ReportPages.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "UnitCodeTable.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace KanriFixture;

// The work copies' dates read in the century of this day.
const FixedClock Today(QDateTime(QDate(2015, 6, 10), QTime(9, 0)));

namespace {

// The support office the test files are written for; it is registered with address and phone,
// which the sheet and summary print under its name.
const QString SupportOffice = u"1370000001"_s;
// A service office registered with service classes 11, 13 and 15; every line that recipient()
// builds points at it.
const QString Houmon = u"1370000002"_s;
// A service office registered only with class 161, which the 201504 layout names on the page and
// the older layout leaves blank.
const QString Yobou = u"1370000003"_s;

// A row of n ideographic spaces (U+3000), which is what the tests expect an unfilled box row to
// read as, rather than an empty string.
QString fullSpaces(int n)
{
    // QString(int, QChar) repeats the character n times; n of 0 gives an empty string.
    return QString(n, u'　');
}

// Turns ASCII text into the full-width form the boxes print: each digit goes to U+FF10 plus its
// value, a space goes to U+3000, and any other character is shifted from the 0x21 block into the
// 0xFF01 block, so "131001" becomes six full-width digits.
QString wide(const QString &digits)
{
    QString out;
    for (QChar c : digits)
        out += c == u' ' ? u'　' : (c.isDigit() ? QChar(0xFF10 + c.digitValue()) : QChar(c.unicode() - 0x21 + 0xFF01));
    return out;
}

// Builds a recipient with `lines` service lines at Houmon whose units count up from firstUnits.
// For example, recipient(no, 3) gives 100, 101 and 102, which total 303 as the first page of
// twentyLinesFitOnePageAndMoreContinue expects.
Recipient recipient(const QString &no, int lines, int firstUnits = 100)
{
    Recipient r;
    r.hihokensyaNo = no;
    // Zero lines leaves r.lines empty, so a test can assign its own lines afterwards, as
    // sheetPageHoldsTheRecipientsBoxes does.
    for (int i = 0; i < lines; ++i)
        r.lines << Line{Houmon, 1, 11, firstUnits + i};
    return r;
}

// Each test makes its own Fixture, so the database and the directory holding the file are fresh
// and are removed when the test returns.
struct Fixture
{
    TestDatabase db;
    QTemporaryDir dir;
    Fixture()
    {
        // The support office is given an id of 1; summaryPrintsOfficeMonthAndCounts later changes
        // the code of the office with that id.
        addOffice(db, 1, SupportOffice, u"さくらケアプランセンター"_s, u"東京都千代田区千代田1-1"_s, u"03-1234-5678"_s);
        addOffice(db, 2, Houmon, u"訪問介護ひまわり"_s, u"東京都港区1-2"_s, u"03-0000-0002"_s, {11, 13, 15});
        addOffice(db, 3, Yobou, u"総合事業すみれ"_s, u"東京都港区3-4"_s, u"03-0000-0003"_s, {161});
        // The insurer code 131001 is the one whose name the sheets print; a recipient with any
        // other code prints the code with an empty name.
        addInsurer(db, 1, u"131001"_s, u"千代田区"_s);
        // Three recipients, whose numbers the tests pass to recipient(); their names and furigana
        // are what the pages must show, with family and given names joined by an ideographic
        // space.
        addRecipient(db, 1, u"0000000001"_s, u"山田"_s, u"花子"_s, u"ヤマダハナコ"_s);
        addRecipient(db, 2, u"0000000002"_s, u"鈴木"_s, u"一郎"_s, u"スズキイチロウ"_s);
        addRecipient(db, 3, u"0000000003"_s, u"佐藤"_s, u"次郎"_s, u"サトウジロウ"_s);
        // As the clerk saved them: the sheet reads the names in a view of its own.
        db.tr().commit();
    }
    // Every test writes and reads this one path, so a second writeKanriFile call on it replaces
    // the earlier file.
    QString path() const { return dir.filePath(u"tmpKyufu.csv"_s); }
};

// Gives the boxes of one row of a repeated box group, with n boxes per row; row 0 is the first
// service line on the page.
QString rowBoxes(const LR::PageModel &p, const QString &prefix, int n, int row)
{
    return p.boxes(prefix, n, row);
}

// The captions of the page whose laid-out text leaves their cell (less its margin), or takes
// more lines than the caption's own line breaks give (a break inside a word).
QStringList captionsThatDoNotFit(const LR::PageModel &pg, int *checked)
{
    // Collects one message per failing caption, so an empty list means every checked caption fits.
    QStringList bad;
    for (const LR::Element &e : pg.elements) {
        // Only elements named as captions are checked; data items such as itmName are left out
        // because their text comes from the file.
        const bool caption = e.name.startsWith(u"LRItem"_s) || e.name.startsWith(u"itmTitle"_s);
        // Captions with non-normal spacing, such as the evenly spread heading that
        // summaryPrintsOfficeMonthAndCounts checks, are skipped, as are non-text and empty
        // elements.
        if (!caption || e.kind != LR::Element::Text || e.text.isEmpty() || e.style.spacing != LR::Spacing::Normal)
            continue;
        // The count lets the caller prove the filter did not skip everything; layouts() requires
        // more than 25.
        ++*checked;
        const LR::TextLayout t = LR::LayOutText(e);
        // Grows the inner rectangle by half a unit on each side, so only text that truly leaves
        // its cell counts as overflowing, not text that merely touches the edge.
        if (!LR::InnerRect(e).adjusted(-0.5, -0.5, 0.5, 0.5).contains(t.bounds))
            bad << e.name + u" overflows"_s;
        else if (t.lines != e.text.count(u'\n') + 1)
            bad << e.name + u" breaks inside a line"_s;
    }
    return bad;
}

} // namespace

// Each private slot is run as a test function by QTest, and each slot ending in _data supplies the
// rows for the slot of the same name without that suffix.
class TestRep8222 : public QObject
{
    Q_OBJECT
private slots:
    void sheetPageHoldsTheRecipientsBoxes();
    void sheetTitleAndSakusei_data();
    void sheetTitleAndSakusei();
    void twentyLinesFitOnePageAndMoreContinue();
    void entrustedRecipientFillsTheEntrustedBoxes();
    void layouts_data();
    void layouts();
    void printingAPageRerunsFromTheFirstRecipient();
    void missingFileSaysSoAndFreesTheWindow();
    void twoTerminalsPrintAtOnceEachItsOwnRows_data();
    void twoTerminalsPrintAtOnceEachItsOwnRows();
    void failedWorkTableFillSaysSoAndPrintsNothing_data();
    void failedWorkTableFillSaysSoAndPrintsNothing();
    void openPreviewKeepsItsRowsWhenTheWorkTablesAreRefilled();
    void namesAreReadOnceWhenShown();
    void summaryPrintsOfficeMonthAndCounts();
    void summaryOfAnotherFileTypeHasNoData();
    void summaryMonthText_data();
    void summaryMonthText();
    void samplePdfs();
};

void TestRep8222::sheetPageHoldsTheRecipientsBoxes()
{
    Fixture f;
    Recipient a = recipient(u"0000000001"_s, 0);
    // Three lines: two at Houmon under classes 11 and 13, and one at an office code that has no
    // master row, whose name the page must leave blank while still printing its number.
    a.lines = {Line{Houmon, 1, 11, 1200}, Line{Houmon, 5, 13, 800}, Line{u"1379999999"_s, 2, 15, 500}};
    writeKanriFile(f.db, f.path(), 1, SupportOffice, {a});
    ScriptedPrompter p;
    auto *r = new Trpt8222(f.db.dm(), p, Today);
    r->ShowReportFile(f.path());
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    const LR::PageModel &pg = pages[0];
    QCOMPARE(pg.text(u"itmSakusei"_s), u"新規"_s);
    // The title carries the recipient's default month 200612, written with 平成 18 (2006 − 1988) and
    // full-width digits.
    QCOMPARE(pg.text(u"itmTitle"_s), u"給付管理票（平成　１８年　１２月分）"_s);
    QCOMPARE(pg.boxes(u"itmHokenNo"_s, 6), wide(u"131001"_s));
    QCOMPARE(pg.text(u"itmHokensyaName"_s), u"千代田区"_s);
    QCOMPARE(pg.boxes(u"itmHiHokenNo"_s, 10), wide(u"0000000001"_s));
    QCOMPARE(pg.text(u"itmFurigana"_s), u"ヤマダハナコ"_s);
    QCOMPARE(pg.text(u"itmName"_s), u"山田　花子"_s);
    QCOMPARE(pg.text(u"itmBirthDay"_s), u"昭和10年4月2日"_s);
    QCOMPARE(pg.text(u"itmSex"_s), u"女"_s);
    QCOMPARE(pg.text(u"itmKaigodo"_s), GetKaigodoName(12));
    // Guards against the comparison above passing only because both sides are empty.
    QVERIFY(!pg.text(u"itmKaigodo"_s).isEmpty());
    QCOMPARE(pg.text(u"itmGendogaku"_s), wide(u"10400"_s));
    QCOMPARE(pg.text(u"itmGendoStart"_s), u"平成18年4月"_s);
    QCOMPARE(pg.text(u"itmGendoEnd"_s), u"平成19年3月"_s);
    QCOMPARE(pg.text(u"itmSakuseiKubun"_s), GetKeikakuSakuseiName(3));
    QCOMPARE(pg.boxes(u"itmSienJigyousyoNo"_s, 10), wide(SupportOffice));
    QCOMPARE(pg.text(u"itmSienJigyousyoName"_s), u"さくらケアプランセンター"_s);
    // The office's address and phone are printed in one item, separated by a line break.
    QCOMPARE(pg.text(u"itmSienJigyousyoAddr"_s), u"東京都千代田区千代田1-1\n03-1234-5678"_s);
    QCOMPARE(pg.boxes(u"itmSienTantou"_s, 8), wide(u"12345678"_s));
    // With no entrusted office, the entrusted number boxes come back as an empty string, not as a
    // row of spaces.
    QCOMPARE(pg.boxes(u"itmItakuJigyousyoNo"_s, 10), QString());
    QCOMPARE(pg.text(u"itmTitleBand"_s), u"居宅サービス・介護予防サービス"_s);

    const QStringList names = pg.texts(u"itmServiceJigyousyoName"_s);
    // The sheet has 20 service rows per page, whatever the number of lines.
    QCOMPARE(names.size(), 20);
    QCOMPARE(names[0], u"訪問介護ひまわり"_s);
    QCOMPARE(names[1], u"訪問介護ひまわり"_s);
    QCOMPARE(names[2], QString()); // no establishment offers that class under the code
    QCOMPARE(rowBoxes(pg, u"itmServiceJigyousyoNo"_s, 10, 2), wide(u"1379999999"_s));
    // The fourth row has no line, so its kubun is empty.
    QCOMPARE(pg.texts(u"itmServiceKubun"_s).mid(0, 4), (QStringList{u"指定"_s, u"地域密着"_s, u"基準該当"_s, QString()}));
    QCOMPARE(pg.texts(u"itmServiceName"_s)[0], GetServiceClassName(11));
    QCOMPARE(rowBoxes(pg, u"itmServiceCode"_s, 2, 1), wide(u"13"_s));
    QCOMPARE(pg.texts(u"itmServiceTani1"_s)[0], QString()); // right-aligned: 1200 leaves the first box empty
    QCOMPARE(rowBoxes(pg, u"itmServiceTani"_s, 5, 0), wide(u"1200"_s));
    QCOMPARE(rowBoxes(pg, u"itmServiceTani"_s, 5, 2), wide(u"500"_s));
    // Rows 3 to 19 have no line but still print, as ideographic spaces, in both the office-number
    // boxes and the unit boxes.
    for (int row = 3; row < 20; ++row) {
        QCOMPARE(rowBoxes(pg, u"itmServiceJigyousyoNo"_s, 10, row), fullSpaces(10));
        QCOMPARE(rowBoxes(pg, u"itmServiceTani"_s, 5, row), fullSpaces(5));
    }
    // 1200 + 800 + 500 = 2500; the total counts every line, including the one at the unregistered
    // office.
    QCOMPARE(pg.boxes(u"itmGoukeiServiceTani"_s, 5), wide(u"2500"_s));
    // Box rows stand in their boxes on the page: the first unit box of the total lies at the right.
    QVERIFY(pg.find(u"itmGoukeiServiceTani1"_s)->rect.x() > 58 + 590);
    // Releases the report window the test created with new.
    closeAndFree(r);
}

// Era year and month each follow one space, however many digits they have; 作成区分 of the line
// above the title.
void TestRep8222::sheetTitleAndSakusei_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("sakusei");
    QTest::addColumn<QString>("sakuseiText");
    // Sakusei codes 2 and 3 print 修正 and 取消; with code 4 the test expects itmSakusei to stay
    // empty.
    QTest::newRow("two digits") << u"200612"_s << u"給付管理票（平成　１８年　１２月分）"_s << 2 << u"修正"_s;
    QTest::newRow("single-digit month") << u"201504"_s << u"給付管理票（平成　２７年　４月分）"_s << 3 << u"取消"_s;
    // 1997 is 平成 9, so this row shows that a one-digit year still gets exactly one ideographic
    // space before it and no padding to two digits.
    QTest::newRow("single-digit year and month") << u"199703"_s << u"給付管理票（平成　９年　３月分）"_s << 4 << QString();
}

void TestRep8222::sheetTitleAndSakusei()
{
    QFETCH(QString, month);
    QFETCH(int, sakusei);
    Fixture f;
    Recipient a = recipient(u"0000000001"_s, 1);
    a.month = month;
    a.sakusei = sakusei;
    writeKanriFile(f.db, f.path(), 1, SupportOffice, {a});
    ScriptedPrompter p;
    auto *r = new Trpt8222(f.db.dm(), p, Today);
    r->ShowReportFile(f.path());
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    // QTEST compares against the "title" column of the current row.
    QTEST(pages[0].text(u"itmTitle"_s), "title");
    QTEST(pages[0].text(u"itmSakusei"_s), "sakuseiText");
    closeAndFree(r);
}

void TestRep8222::twentyLinesFitOnePageAndMoreContinue()
{
    Fixture f;
    Recipient a = recipient(u"0000000001"_s, 3);
    // b's units run from 200 to 219, so its total is 20 × 200 + (0 + … + 19) = 4000 + 190 = 4190.
    Recipient b = recipient(u"0000000002"_s, 20, 200);
    // c's units run from 300 to 322 over 23 lines: 20 on the first page and 3 on the next, for 1 +
    // 1 + 2 = 4 pages in all.
    Recipient c = recipient(u"0000000003"_s, 23, 300);
    writeKanriFile(f.db, f.path(), 1, SupportOffice, {a, b, c});
    ScriptedPrompter p;
    auto *r = new Trpt8222(f.db.dm(), p, Today);
    r->ShowReportFile(f.path());
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 4);
    // A: 3 lines, 17 blank, its total.
    QCOMPARE(pages[0].boxes(u"itmHiHokenNo"_s, 10), wide(u"0000000001"_s));
    QCOMPARE(rowBoxes(pages[0], u"itmServiceTani"_s, 5, 2), wide(u"102"_s));
    QCOMPARE(rowBoxes(pages[0], u"itmServiceTani"_s, 5, 3), fullSpaces(5));
    QCOMPARE(pages[0].boxes(u"itmGoukeiServiceTani"_s, 5), wide(u"303"_s));
    // B: exactly 20 lines, all filled, total on the same page.
    QCOMPARE(pages[1].text(u"itmName"_s), u"鈴木　一郎"_s);
    QCOMPARE(rowBoxes(pages[1], u"itmServiceTani"_s, 5, 19), wide(u"219"_s));
    // Twenty lines exactly fill one page, so b needs no second page and its total stays with its
    // rows.
    QCOMPARE(pages[1].boxes(u"itmGoukeiServiceTani"_s, 5), wide(QString::number(20 * 200 + 190)));
    // C: 23 lines go on to a second page with the header again; the total only on the last.
    QCOMPARE(pages[2].text(u"itmName"_s), u"佐藤　次郎"_s);
    QCOMPARE(rowBoxes(pages[2], u"itmServiceTani"_s, 5, 19), wide(u"319"_s));
    // A page that is followed by another page of the same recipient prints its total boxes as
    // spaces.
    QCOMPARE(pages[2].boxes(u"itmGoukeiServiceTani"_s, 5), fullSpaces(5));
    QCOMPARE(pages[3].text(u"itmName"_s), u"佐藤　次郎"_s);
    QCOMPARE(pages[3].boxes(u"itmHiHokenNo"_s, 10), wide(u"0000000003"_s));
    QCOMPARE(pages[3].text(u"itmGendogaku"_s), wide(u"10400"_s));
    // The first row of the continuation page holds c's 21st line, 300 + 20.
    QCOMPARE(rowBoxes(pages[3], u"itmServiceTani"_s, 5, 0), wide(u"320"_s));
    QCOMPARE(rowBoxes(pages[3], u"itmServiceTani"_s, 5, 2), wide(u"322"_s));
    QCOMPARE(rowBoxes(pages[3], u"itmServiceTani"_s, 5, 3), fullSpaces(5));
    // 23 × 300 + (0 + … + 22) = 6900 + 253 = 7153.
    QCOMPARE(pages[3].boxes(u"itmGoukeiServiceTani"_s, 5), wide(QString::number(23 * 300 + 253)));
    closeAndFree(r);
}

void TestRep8222::entrustedRecipientFillsTheEntrustedBoxes()
{
    Fixture f;
    Recipient a = recipient(u"0000000001"_s, 1);
    // A care manager of 0 leaves the own office's care-manager boxes empty.
    a.careManager = 0;
    a.itakuOffice = u"1370000004"_s;
    a.itakuCareManager = 87654321;
    // An insurer code absent from the masters still prints in its boxes, with an empty insurer
    // name.
    a.hokenNo = u"139999"_s; // no such insurer
    writeKanriFile(f.db, f.path(), 1, SupportOffice, {a});
    ScriptedPrompter p;
    auto *r = new Trpt8222(f.db.dm(), p, Today);
    r->ShowReportFile(f.path());
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages[0].boxes(u"itmSienTantou"_s, 8), QString());
    QCOMPARE(pages[0].boxes(u"itmItakuJigyousyoNo"_s, 10), wide(u"1370000004"_s));
    QCOMPARE(pages[0].boxes(u"itmItakuTantouNo"_s, 8), wide(u"87654321"_s));
    QCOMPARE(pages[0].text(u"itmHokensyaName"_s), QString());
    QCOMPARE(pages[0].boxes(u"itmHokenNo"_s, 6), wide(u"139999"_s));
    closeAndFree(r);
}

void TestRep8222::layouts_data()
{
    // The same file is shown by the older sheet class and by the 201504 one.
    QTest::addColumn<bool>("from201504");
    QTest::newRow("before 2015-04") << false;
    QTest::newRow("from 2015-04") << true;
}

void TestRep8222::layouts()
{
    QFETCH(bool, from201504);
    Fixture f;
    Recipient a = recipient(u"0000000001"_s, 0);
    // The recipient's month is 201504, and 201505 is passed for the file itself.
    a.month = u"201504"_s;
    a.kaigodo = 13;
    // A Yobou line with class 161 and kubun 6, then a Houmon line with class 13 and kubun 5.
    a.lines = {Line{Yobou, 6, 161, 300}, Line{Houmon, 5, 13, 400}};
    writeKanriFile(f.db, f.path(), 1, SupportOffice, {a}, 201505);
    ScriptedPrompter p;
    // Trpt8222_201504 is held through a Trpt8222 pointer, so both layouts are driven by the same
    // calls.
    Trpt8222 *r = from201504 ? new Trpt8222_201504(f.db.dm(), p, Today) : new Trpt8222(f.db.dm(), p, Today);
    r->ShowReportFile(f.path());
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    const LR::PageModel &pg = pages[0];
    QCOMPARE(pg.text(u"itmTitle"_s), u"給付管理票（平成　２７年　４月分）"_s);
    // The code boxes of the class-161 line read Ａ１ under both layouts, because this check comes
    // before the layout branch.
    QCOMPARE(rowBoxes(pg, u"itmServiceCode"_s, 2, 0), u"Ａ１"_s);
    QCOMPARE(pg.texts(u"itmServiceKubun"_s).mid(0, 2), (QStringList{u"総合事業"_s, u"地域密着"_s}));
    // Every caption shows whole on the lines it gives, at the fonts used.
    int checked = 0;
    QCOMPARE(captionsThatDoNotFit(pg, &checked), QStringList());
    // More than 25 captions must have been measured; without this check, an empty result could
    // mean nothing was checked.
    QVERIFY(checked > 25);
    // The entrusted office's care manager is captioned as the own office's is.
    QCOMPARE(pg.text(u"LRItemItakuTantou"_s), pg.text(u"LRItemSienTantou"_s));
    QCOMPARE(pg.text(u"LRItemItakuTantou"_s), u"担当介護支援\n専門員番号"_s);
    QCOMPARE(pg.text(u"LRItemItakuJigyousyo"_s), u"委託先の\n支援事業所番号"_s);
    QCOMPARE(pg.text(u"itmTitleSienJigyousyoName"_s), u"居宅介護／介護予防\n支援事業者の事業所名"_s);
    // Only the 201504 layout names class 161 and the Yobou office and shows 総合事業 in the band and
    // limit captions; it also takes the care level from GetKaigodoName201404.
    if (from201504) {
        QCOMPARE(pg.text(u"itmKaigodo"_s), GetKaigodoName201404(13));
        QCOMPARE(pg.texts(u"itmServiceName"_s)[0], GetServiceClassName201504(161));
        QVERIFY(!pg.texts(u"itmServiceName"_s)[0].isEmpty());
        QCOMPARE(pg.texts(u"itmServiceJigyousyoName"_s)[0], u"総合事業すみれ"_s);
        QCOMPARE(pg.text(u"itmTitleBand"_s), u"居宅サービス・介護予防サービス・総合事業"_s);
        QCOMPARE(pg.text(u"itmTitleSikyuGendo"_s), u"居宅サービス・介護予防サービス・\n総合事業／支給限度基準額"_s);
    } else {
        QCOMPARE(pg.text(u"itmKaigodo"_s), GetKaigodoName(13));
        // The older layout leaves the class-161 name blank, and also the name of the Yobou office
        // although it is registered with that class.
        QCOMPARE(pg.texts(u"itmServiceName"_s)[0], QString());
        QCOMPARE(pg.texts(u"itmServiceJigyousyoName"_s)[0], QString());
        QCOMPARE(pg.text(u"itmTitleServiceKubun"_s), u"指定／基準該当／\n地域密着型\nサービス種別"_s);
    }
    closeAndFree(r);
}

void TestRep8222::printingAPageRerunsFromTheFirstRecipient()
{
    Fixture f;
    // 2 + 2 + 25 lines make 1 + 1 + 2 pages.
    writeKanriFile(f.db, f.path(), 1, SupportOffice,
                   {recipient(u"0000000001"_s, 2), recipient(u"0000000002"_s, 2), recipient(u"0000000003"_s, 25)});
    ScriptedPrompter p;
    auto *r = new Trpt8222(f.db.dm(), p, Today);
    r->ShowReportFile(f.path());
    QTemporaryDir out;
    // Printing only page 2 reports one printed page and records page number 2.
    QCOMPARE(r->PrintToPdf(out.filePath(u"p2.pdf"_s), TBaseLRep::PrintRange::PageNumbers, 2, 2), 1);
    QCOMPARE(r->PrintedPages(), QVector<int>{2});
    // A print of everything after a partial print still gives all four pages.
    QCOMPARE(r->PrintToPdf(out.filePath(u"all.pdf"_s), TBaseLRep::PrintRange::All), 4);
    // The preview that went on after the prints still starts with the first recipient.
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 4);
    QCOMPARE(pages[0].boxes(u"itmHiHokenNo"_s, 10), wide(u"0000000001"_s));
    QCOMPARE(pages[1].boxes(u"itmHiHokenNo"_s, 10), wide(u"0000000002"_s));
    QCOMPARE(pages[3].boxes(u"itmHiHokenNo"_s, 10), wide(u"0000000003"_s));
    // Act50 makes the preview run again; after it, the counter reads 1/1 and page 1 still starts
    // with the first recipient.
    r->Act50->trigger();
    r->FinishPaging();
    QCOMPARE(r->CounterText(), u"1/1"_s);
    QCOMPARE(r->PreviewPage(1).boxes(u"itmHiHokenNo"_s, 10), wide(u"0000000001"_s));
    // None of these prints or reruns raised a prompt.
    QVERIFY(p.log.isEmpty());
    closeAndFree(r);
}

// The names on the pages are read when the report is shown, in one view: another connection
// renaming the insurer, a recipient or an office afterwards changes no later run (the preview
// again, a print).
void TestRep8222::namesAreReadOnceWhenShown()
{
    Fixture f;
    writeKanriFile(f.db, f.path(), 1, SupportOffice, {recipient(u"0000000001"_s, 1), recipient(u"0000000002"_s, 1)});
    ScriptedPrompter p;
    auto *r = new Trpt8222(f.db.dm(), p, Today);
    r->ShowReportFile(f.path());
    // Flattens each page into one string of insurer, recipient, support-office and first
    // service-office names, so a single comparison covers every page.
    const auto names = [](const QVector<LR::PageModel> &pages) {
        QStringList out;
        for (const LR::PageModel &pg : pages)
            out << pg.text(u"itmHokensyaName"_s) + u'|' + pg.text(u"itmName"_s) + u'|' + pg.text(u"itmSienJigyousyoName"_s)
                       + u'|' + pg.texts(u"itmServiceJigyousyoName"_s)[0];
        return out;
    };
    const QStringList shown = names(allPages(r));
    QCOMPARE(shown, (QStringList{u"千代田区|山田　花子|さくらケアプランセンター|訪問介護ひまわり"_s,
                                 u"千代田区|鈴木　一郎|さくらケアプランセンター|訪問介護ひまわり"_s}));
    {
        // A second connection updates every row of three masters, with no WHERE clause, and
        // commits, so its changes are visible to any view read afterwards.
        const std::unique_ptr<TDM1> other = f.db.connect();
        for (const QString &sql : {u"UPDATE M_HOKENSYA SET HOKENSYA_NAME = '新区'"_s,
                                   u"UPDATE M_RIYOUSYA SET RIYOUSYA_NAME1 = '川田'"_s,
                                   u"UPDATE M_JIGYOUSYO SET JIGYOUSYO_NAME = '改名'"_s}) {
            TQuery q(other->DB_MORVINT);
            q.SQL << sql;
            q.execSQL();
        }
        other->IBTransaction1.commit();
    }
    QTemporaryDir out;
    // The print after the renames still gives both pages; the next check confirms the names did
    // not change.
    QCOMPARE(r->PrintToPdf(out.filePath(u"all.pdf"_s), TBaseLRep::PrintRange::All), 2);
    // a new run of the preview
    r->Act50->trigger();
    QCOMPARE(names(allPages(r)), shown);
    QVERIFY(p.log.isEmpty());
    closeAndFree(r);
}

// Another report refilling P_RIYOUSYA and P_JIGYOUSYO while a preview is open changes neither the
// preview nor what it prints: the rows were read when the report was shown.
void TestRep8222::openPreviewKeepsItsRowsWhenTheWorkTablesAreRefilled()
{
    Fixture f;
    writeKanriFile(f.db, f.path(), 1, SupportOffice,
                   {recipient(u"0000000001"_s, 2), recipient(u"0000000002"_s, 2), recipient(u"0000000003"_s, 25)});
    ScriptedPrompter p;
    auto *sheet = new Trpt8222(f.db.dm(), p, Today);
    sheet->ShowReportFile(f.path());
    auto *summary = new Trpt8211(f.db.dm(), p, Today);
    // The summary takes the month and the same file; its single page belongs to the support
    // office.
    summary->ShowReportFile(200702, f.path());
    const auto sheetBefore = allPages(sheet);
    const auto summaryBefore = allPages(summary);
    QCOMPARE(sheetBefore.size(), 4);
    QCOMPARE(summaryBefore.size(), 1);

    // Another file, of another office and one other recipient, shown by second reports.
    const QString other = f.dir.filePath(u"other.csv"_s);
    // The second file belongs to office 2 and holds only recipient 3.
    writeKanriFile(f.db, other, 2, Houmon, {recipient(u"0000000003"_s, 1)});
    auto *sheet2 = new Trpt8222(f.db.dm(), p, Today);
    sheet2->ShowReportFile(other);
    auto *summary2 = new Trpt8211(f.db.dm(), p, Today);
    summary2->ShowReportFile(200702, other);
    // After the second sheet is shown, the work table holds just the second file's one recipient,
    // so the earlier rows were replaced.
    QCOMPARE(f.db.scalar(u"SELECT COUNT(*) FROM P_RIYOUSYA"_s), 1);
    QCOMPARE(allPages(sheet2).size(), 1);
    QCOMPARE(allPages(summary2)[0].boxes(u"itmJigyousyoNo"_s, 10), wide(Houmon));

    // The first previews print as they were shown, and page again from the start the same way.
    QTemporaryDir out;
    QCOMPARE(sheet->PrintToPdf(out.filePath(u"sheet.pdf"_s), TBaseLRep::PrintRange::All), 4);
    QCOMPARE(summary->PrintToPdf(out.filePath(u"summary.pdf"_s), TBaseLRep::PrintRange::All), 1);
    // The first sheet still reports the three recipients it read when it was shown, although the
    // table now holds one.
    QCOMPARE(sheet->MasterRows(), (QStringList{u"0000000001"_s, u"0000000002"_s, u"0000000003"_s}));
    QCOMPARE(summary->MasterRows(), QStringList{SupportOffice});
    const auto sheetAfter = allPages(sheet);
    const auto summaryAfter = allPages(summary);
    QCOMPARE(sheetAfter.size(), sheetBefore.size());
    for (int i = 0; i < sheetAfter.size(); ++i)
        QCOMPARE(sheetAfter[i].boxes(u"itmHiHokenNo"_s, 10), sheetBefore[i].boxes(u"itmHiHokenNo"_s, 10));
    QCOMPARE(summaryAfter[0].boxes(u"itmJigyousyoNo"_s, 10), wide(SupportOffice));
    QCOMPARE(summaryAfter[0].text(u"itmSienJigyousyoName"_s), u"さくらケアプランセンター"_s);
    QVERIFY(p.log.isEmpty());
    // All four windows are released, including those of the second file.
    for (QWidget *w : std::initializer_list<QWidget *>{sheet, summary, sheet2, summary2})
        closeAndFree(w);
}

void TestRep8222::missingFileSaysSoAndFreesTheWindow()
{
    TestDatabase db;
    ScriptedPrompter p;
    // A QPointer is used because the report is expected to delete itself, and the pointer becomes
    // null when it does.
    QPointer<Trpt8222> r = new Trpt8222(db.dm(), p, Today);
    r->ShowReportFile(u"/nonexistent/tmpKyufu.csv"_s);
    // The missing file gives exactly one prompt, of kind "error".
    QCOMPARE(p.log.size(), 1);
    QCOMPARE(p.log[0].kind, u"error"_s);
    // QTRY_VERIFY keeps processing events until the check passes or the wait times out, which lets
    // a deferred deletion of the window run.
    QTRY_VERIFY(r.isNull());
}

void TestRep8222::twoTerminalsPrintAtOnceEachItsOwnRows_data()
{
    QTest::addColumn<bool>("throughServer");
    QTest::newRow("database file") << false;
    QTest::newRow("through the server") << true;
}

// Two terminals on one database print the sheets and the summary at the same time, each of its
// own file: neither waits for the other's rows, and each prints only its own.
void TestRep8222::twoTerminalsPrintAtOnceEachItsOwnRows()
{
    QFETCH(bool, throughServer);
    // The server row needs a server address from the environment; without one, that row is skipped
    // instead of failing.
    const QString server = qEnvironmentVariable("MORVINT_TEST_SERVER");
    if (throughServer && server.isEmpty())
        QSKIP("no test server (MORVINT_TEST_SERVER) in this run");
    Fixture f;
    writeKanriFile(f.db, f.path(), 1, SupportOffice, {recipient(u"0000000001"_s, 1), recipient(u"0000000002"_s, 1)});
    const QString other = f.dir.filePath(u"other.csv"_s);
    writeKanriFile(f.db, other, 2, Houmon, {recipient(u"0000000003"_s, 1)});
    if (throughServer) {
        // 0x7777 sets every read, write and execute flag of QFileDevice for owner, user, group and
        // others on the database directory.
        QFile::setPermissions(f.db.dir(), QFileDevice::Permissions(0x7777));
        f.db.reachThrough(server);
    }
    // A second connection to the same database stands for the second terminal.
    const std::unique_ptr<TDM1> second = f.db.connect();
    ScriptedPrompter p;
    // The first terminal printed before and its rows were committed (a save commits everything
    // open); its print of now empties and refills them and keeps its transaction open.
    auto *firstSheet = new Trpt8222(f.db.dm(), p, Today);
    firstSheet->ShowReportFile(f.path());
    f.db.tr().commit();
    // Showing the same file again refills the work tables inside the first connection's open
    // transaction, which the next lines confirm is still open.
    firstSheet->ShowReportFile(f.path());
    auto *firstSummary = new Trpt8211(f.db.dm(), p, Today);
    firstSummary->ShowReportFile(200702, f.path());
    QVERIFY(f.db.tr().inTransaction());

    auto *secondSheet = new Trpt8222(*second, p, Today);
    // The second terminal shows and summarises its own file while the first terminal's transaction
    // is still open; an empty prompt log means neither show failed.
    secondSheet->ShowReportFile(other);
    auto *secondSummary = new Trpt8211(*second, p, Today);
    secondSummary->ShowReportFile(200702, other);
    // On failure, the message carries the text of the first prompt.
    QVERIFY2(p.log.isEmpty(), qPrintable(p.log.isEmpty() ? QString() : p.log[0].text));
    QCOMPARE(secondSheet->MasterRows(), QStringList{u"0000000003"_s});
    QCOMPARE(secondSummary->MasterRows(), QStringList{Houmon});
    QCOMPARE(firstSheet->MasterRows(), (QStringList{u"0000000001"_s, u"0000000002"_s}));
    QCOMPARE(firstSummary->MasterRows(), QStringList{SupportOffice});

    // Both commit; each connection still holds exactly its own rows, and prints again from them.
    second->IBTransaction1.commit();
    f.db.tr().commit();
    // Seen from the first connection after both commits, the tables hold its two recipients and
    // only its office's row.
    QCOMPARE(f.db.scalar(u"SELECT COUNT(*) FROM P_RIYOUSYA"_s), 2);
    QCOMPARE(f.db.scalar(u"SELECT COUNT(*) FROM P_JIGYOUSYO WHERE JIGYOUSYO_CODE = '"_s + SupportOffice + u"'"_s), 1);
    QCOMPARE(f.db.scalar(u"SELECT COUNT(*) FROM P_JIGYOUSYO"_s), 1);
    QTemporaryDir out;
    // Each sheet still prints its own pages: one page for the second file and two for the first.
    QCOMPARE(secondSheet->PrintToPdf(out.filePath(u"second.pdf"_s), TBaseLRep::PrintRange::All), 1);
    QCOMPARE(firstSheet->PrintToPdf(out.filePath(u"first.pdf"_s), TBaseLRep::PrintRange::All), 2);
    QVERIFY(p.log.isEmpty());
    for (QWidget *w : std::initializer_list<QWidget *>{firstSheet, firstSummary, secondSheet, secondSummary})
        closeAndFree(w);
}

void TestRep8222::failedWorkTableFillSaysSoAndPrintsNothing_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("sheet, P_RIYOUSYA") << u"P_RIYOUSYA"_s;
    QTest::newRow("summary, P_JIGYOUSYO") << u"P_JIGYOUSYO"_s;
}

// A clerk's login that has lost the right to insert into a work table: the report says the
// database's reason and shows and prints nothing, rather than a print without its rows.
void TestRep8222::failedWorkTableFillSaysSoAndPrintsNothing()
{
    QFETCH(QString, table);
    Fixture f;
    writeKanriFile(f.db, f.path(), 1, SupportOffice, {recipient(u"0000000001"_s, 1), recipient(u"0000000002"_s, 1)});
    // CLERK is granted every table and then loses only INSERT on the table under test.
    f.db.grantEveryTable(u"CLERK"_s);
    f.db.exec(u"REVOKE INSERT ON "_s + table + u" FROM CLERK"_s);
    const std::unique_ptr<TDM1> clerk = f.db.connect(u"CLERK"_s);
    ScriptedPrompter p;
    // Held as the base type, so the same null check works for either report class.
    QPointer<TBaseLRep> r;
    if (table == u"P_RIYOUSYA"_s) {
        auto *sheet = new Trpt8222(*clerk, p, Today);
        r = sheet;
        sheet->ShowReportFile(f.path());
    } else {
        auto *summary = new Trpt8211(*clerk, p, Today);
        r = summary;
        summary->ShowReportFile(200702, f.path());
    }
    QCOMPARE(p.log.size(), 1);
    QCOMPARE(p.log[0].kind, u"error"_s);
    // The error text must name both the refused statement and the table, and the failure message
    // shows it.
    QVERIFY2(p.log[0].text.contains(u"INSERT"_s) && p.log[0].text.contains(table), qPrintable(p.log[0].text));
    QTRY_VERIFY(r.isNull());
}

void TestRep8222::summaryPrintsOfficeMonthAndCounts()
{
    Fixture f;
    Recipient a = recipient(u"0000000001"_s, 2);
    // keikakuSakusei 1 prints on the summary as "1 " followed by its name.
    a.keikakuSakusei = 1;
    // The file's month is 200702, which is also the month the summary is shown with.
    writeKanriFile(f.db, f.path(), 1, SupportOffice, {a, recipient(u"0000000002"_s, 1)}, 200702);
    ScriptedPrompter p;
    auto *r = new Trpt8211(f.db.dm(), p, Today);
    r->ShowReportFile(200702, f.path());
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    const LR::PageModel &pg = pages[0];
    // 200702 is 平成 19 (2007 − 1988), and the two-digit year gets no leading space, while the
    // one-digit month gets one.
    QCOMPARE(pg.text(u"itmTeisyutu"_s), u"平成１９年　２月提出分"_s);
    QCOMPARE(pg.boxes(u"itmJigyousyoNo"_s, 10), wide(SupportOffice));
    QCOMPARE(pg.text(u"itmSienJigyousyoName"_s), u"さくらケアプランセンター"_s);
    QCOMPARE(pg.text(u"itmSienJigyousyoAddr"_s), u"東京都千代田区千代田1-1\n03-1234-5678"_s);
    QCOMPARE(pg.text(u"itmSakuseiKubun"_s), u"1 "_s + GetKeikakuSakuseiName(1));
    // The summary has 24 count items; only the two checked below carry values.
    const QStringList counts = Trpt8211::CountItemNames();
    QCOMPARE(counts.size(), 24);
    QVERIFY(counts.contains(u"itmTakenSinkiHoumonMai"_s));
    QVERIFY(counts.contains(u"itmJikenTorikesiTankiKen"_s));
    // Two new sheets with three service lines, both for an insurer of the office's prefecture.
    for (const QString &name : counts) {
        QVERIFY2(pg.find(name), qPrintable(name));
        // Two sheets give 2 and their 2 + 1 service lines give 3; every other count item must be
        // empty, not zero.
        const QString expected = name == u"itmJikenSinkiHoumonMai"_s ? u"２"_s
                                 : name == u"itmJikenSinkiHoumonKen"_s ? u"３"_s
                                                                      : QString();
        QCOMPARE(pg.text(name), expected);
    }
    QCOMPARE(pg.text(u"itmTakenHeading"_s), u"他　県　分　集　計　欄"_s);
    // This heading is spread evenly, which is the spacing that captionsThatDoNotFit skips.
    QCOMPARE(pg.find(u"itmTakenHeading"_s)->style.spacing, LR::Spacing::EvenHorizontal);
    closeAndFree(r);

    // An office missing from the masters prints its code with an empty name and address.
    KanriFixture::exec(f.db, u"UPDATE M_JIGYOUSYO SET JIGYOUSYO_CODE = '1370000009' WHERE JIGYOUSYO_ID = 1"_s);
    writeKanriFile(f.db, f.path(), 1, u"1370000009"_s, {a}, 200702);
    KanriFixture::exec(f.db, u"UPDATE M_JIGYOUSYO SET JIGYOUSYO_CODE = '1370000001' WHERE JIGYOUSYO_ID = 1"_s);
    auto *r2 = new Trpt8211(f.db.dm(), p, Today);
    r2->ShowReportFile(200702, f.path());
    const auto pages2 = allPages(r2);
    QCOMPARE(pages2.size(), 1);
    QCOMPARE(pages2[0].boxes(u"itmJigyousyoNo"_s, 10), wide(u"1370000009"_s));
    QCOMPARE(pages2[0].text(u"itmSienJigyousyoName"_s), QString());
    QCOMPARE(pages2[0].text(u"itmSienJigyousyoAddr"_s), QString());
    closeAndFree(r2);
}

void TestRep8222::summaryOfAnotherFileTypeHasNoData()
{
    Fixture f;
    QFile file(f.path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is written by hand instead of by writeKanriFile, and the summary finds nothing in
    // it to print.
    file.write("1,1,0,1,711,0,0,1370000001,0,0,200702,0\r\n2,2,\"7111\",\"200701\"\r\n3,3\r\n");
    file.close();
    ScriptedPrompter p;
    auto *r = new Trpt8211(f.db.dm(), p, Today);
    r->ShowReportFile(200702, f.path());
    // The only prompt is the "no data" message; no pages are rendered and the counter stays empty.
    QCOMPARE(p.texts(), QStringList{u"印刷対象データがありません．"_s});
    QCOMPARE(r->RenderedPages(), 0);
    QCOMPARE(r->CounterText(), QString());
    closeAndFree(r);
}

void TestRep8222::summaryMonthText_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("expected");
    QTest::newRow("2007-02") << 200702 << u"平成１９年　２月提出分"_s;
    QTest::newRow("single digits") << 199703 << u"平成　９年　３月提出分"_s;
    // Month 13 does not exist, so the text is empty.
    QTest::newRow("no month") << 200713 << QString();
}

void TestRep8222::summaryMonthText()
{
    QFETCH(int, month);
    QTEST(Trpt8211::TeisyutuText(month), "expected");
}

// Sample PDFs of both sheet layouts, turned into PNG pages for people to look at:
// <build>/tests/report-samples/ (the summary's is made by its own test).
void TestRep8222::samplePdfs()
{
    Fixture f;
    const QString outDir = ReportSampleDir();
    Recipient a = recipient(u"0000000001"_s, 0);
    // The same lines as in the first test, including the line at the unregistered office.
    a.lines = {Line{Houmon, 1, 11, 1200}, Line{Houmon, 5, 13, 800}, Line{u"1379999999"_s, 2, 15, 500}};
    Recipient c = recipient(u"0000000003"_s, 23, 300);
    // c is entrusted and has 23 lines, so with a's one page the older sheet prints 1 + 2 = 3
    // pages.
    c.careManager = 0;
    c.itakuOffice = u"1370000004"_s;
    c.itakuCareManager = 87654321;
    writeKanriFile(f.db, f.path(), 1, SupportOffice, {a, c});
    ScriptedPrompter p;
    QStringList pdfs;
    {
        auto *r = new Trpt8222(f.db.dm(), p, Today);
        r->ShowReportFile(f.path());
        pdfs << outDir + u"/sheet-before-201504.pdf"_s;
        QCOMPARE(r->PrintToPdf(pdfs.last(), TBaseLRep::PrintRange::All), 3);
        // What the preview shows: the first page, and a thumbnail sheet at 50 %.
        r->FinishPaging();
        QVERIFY(r->ShownImage().save(outDir + u"/preview-page-1.png"_s));
        r->Act50->trigger();
        r->FinishPaging();
        QVERIFY(r->ShownImage().save(outDir + u"/preview-thumbnails-50.png"_s));
        // The window is given a fixed size so that the window image always has the same
        // dimensions.
        r->resize(1100, 700);
        QVERIFY(r->grab().save(outDir + u"/preview-window.png"_s));
        closeAndFree(r);
    }
    {
        // d copies a, with only the month and the lines changed, and its file is written with
        // 201505 as in layouts().
        Recipient d = a;
        d.month = u"201504"_s;
        d.lines = {Line{Yobou, 6, 161, 300}, Line{Houmon, 5, 13, 400}};
        writeKanriFile(f.db, f.path(), 1, SupportOffice, {d}, 201505);
        auto *r = new Trpt8222_201504(f.db.dm(), p, Today);
        r->ShowReportFile(f.path());
        pdfs << outDir + u"/sheet-from-201504.pdf"_s;
        QCOMPARE(r->PrintToPdf(pdfs.last(), TBaseLRep::PrintRange::All), 1);
        closeAndFree(r);
    }
    // The PDFs are already written at this point, so skipping here loses only the PNG pages.
    if (!HavePdfToPng())
        QSKIP("pdftoppm is not installed: the PDFs are written, no PNG pages");
    for (const QString &pdf : pdfs)
        QVERIFY2(PdfToPng(pdf), qPrintable(pdf));
}

// QTEST_MAIN supplies main(), creating the application object and running every test slot; the
// .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestRep8222)
#include "tst_rep8222.moc"
