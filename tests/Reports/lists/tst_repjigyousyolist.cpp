/*
 * Runs Qt Test cases against the establishment list report, checking row numbers, codes, service
 * names, bottom-edge line styles, cell heights and page counts read back from its page models.
 * Before every test function, and again for every data row, init builds a fresh TestDatabase. Each
 * test inserts establishments with their service classes through add or TestRows::insert and
 * commits them. It then opens the report with open and reads pages through rows or PreviewPage,
 * and closeAndFree closes it. The fixed clock pins the printed date, and cleanup fails any test
 * whose prompter log still holds messages.
 */
#include "Clock.h"
#include "InsertRow.h"
#include "RepJigyousyoList.h"
#include "ReportPages.h"
#include "ReportSamples.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// An establishment of a data shape: the optional fields it leaves empty (of "post", "tel", "fax",
// "addr1", "addr2"), as NULL or as '', and whether its texts are at their columns' lengths.
struct Office
{
    // Names of the optional fields that dataShapes writes empty; a field not listed gets its
    // filled value.
    QStringList blanks;
    // When true the blanked fields are stored as NULL; when false, as empty strings.
    bool nulls = false;
    bool longest = false;
};

} // namespace

// Lets QList<Office> serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Office)

// The establishment list report's rows, dashes and lines per page, read from its page models.
class TestRepJigyousyoList : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void onlyCareManagementTakesOneEmptyRow();
    void pagination_data();
    void pagination();
    void hiddenEstablishmentAndColumns();
    void gradeColumn_data();
    void gradeColumn();
    void thirtyEstablishmentsTwoPages();
    void printingAfterPreviewStartsAtOne();
    void samplePdf();
    void dataShapes_data();
    void dataShapes();

private:
    // Returns the id the database generated for the new establishment.
    int add(const QString &code, QList<int> classes, int hidden = 0, const QString &addr2 = QString());
    TrptJigyousyoList *open();
    void closeAndFree(TrptJigyousyoList *r);
    // The texts of one grid row, plus the bottom edges of its code and service cells.
    struct Row
    {
        QString no, code, name, service;
        LR::LineStyle codeLine, serviceLine;
    };
    static QList<Row> rows(const LR::PageModel &page);

    // Held by pointer so that init and cleanup can build and drop a whole database for each test
    // function.
    std::unique_ptr<TestDatabase> m_db;
    ScriptedPrompter m_prompter;
    // Fixed at 2015-04-01 09:00, so the report's date reads 平成27年04月01日.
    FixedClock m_clock{QDateTime(QDate(2015, 4, 1), QTime(9, 0))};
};

void TestRepJigyousyoList::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_prompter = ScriptedPrompter();
}

void TestRepJigyousyoList::cleanup()
{
    // Any message the report showed and the test did not clear fails here; dataShapes clears the
    // log after checking the no-data message.
    QVERIFY(m_prompter.log.isEmpty());
    m_db.reset();
}

// Stores fixed contact texts with JIGYOUSYO_KUBUN 1 and TIIKI_KUBUN_2012 2, and `hidden` goes to
// NO_LIST_UP. The name is 事業所 plus the code's last two characters, so code 1000000002 gives 事業所02.
// RETURNING yields the new id, and one M_JIGYOUSYO_SERVICE row is added for each class, in the
// order given.
int TestRepJigyousyoList::add(const QString &code, QList<int> classes, int hidden, const QString &addr2)
{
    TQuery q(&m_db->db(), &m_db->tr());
    q.SQL << u"INSERT INTO M_JIGYOUSYO (JIGYOUSYO_CODE, JIGYOUSYO_NAME, JIGYOUSYO_POST_NO, JIGYOUSYO_ADDR_1,"_s
          << u"  JIGYOUSYO_ADDR_2, TEL_NO, FAX_NO, TAJIGYOUSYO, JIGYOUSYO_KUBUN, KAITEI_2012, TIIKI_KUBUN_2012,"_s
          << u"  NO_LIST_UP) VALUES (:CODE, :NAME, '100-0001', '東京都千代田区', :ADDR2, '03-1', '03-2', 1, 1, 1, 2,"_s
          << u"  :HIDE) RETURNING JIGYOUSYO_ID"_s;
    q.bind(u"CODE"_s, code).bind(u"NAME"_s, QString(u"事業所"_s + code.right(2))).bind(u"ADDR2"_s, addr2).bind(u"HIDE"_s, hidden);
    q.execSQL();
    const int id = q.fieldByName(u"JIGYOUSYO_ID"_s).asInteger();
    for (int c : classes) {
        TQuery s(&m_db->db(), &m_db->tr());
        s.SQL << u"INSERT INTO M_JIGYOUSYO_SERVICE (JIGYOUSYO_ID, SERVICE_CLASS) VALUES (:ID, :C)"_s;
        s.bind(u"ID"_s, id).bind(u"C"_s, c);
        s.execSQL();
    }
    // Commits so the report, opened afterwards on the same database, reads the rows;
    // printingAfterPreviewStartsAtOne also adds a row while a report is open and depends on this
    // commit.
    m_db->tr().commit();
    return id;
}

// Every test opens the report here, calling ShowReport and then FinishPaging before any page is
// read. The caller hands the report back to closeAndFree.
TrptJigyousyoList *TestRepJigyousyoList::open()
{
    auto *r = new TrptJigyousyoList(m_db->dm(), m_prompter, m_clock);
    r->ShowReport();
    r->FinishPaging();
    return r;
}

// QTRY_VERIFY keeps the event loop turning until the guarded pointer becomes null, so the report
// is gone before cleanup drops the database.
void TestRepJigyousyoList::closeAndFree(TrptJigyousyoList *r)
{
    QPointer<TrptJigyousyoList> p(r);
    r->close();
    QTRY_VERIFY(p.isNull());
}

// Builds one entry per grid row, RowsPerPage in all. Elements with a negative row are skipped, and
// e.row is used as an index, so it must stay below RowsPerPage. Rows with no elements keep empty
// texts and default line styles.
QList<TestRepJigyousyoList::Row> TestRepJigyousyoList::rows(const LR::PageModel &page)
{
    QList<Row> out(TrptJigyousyoList::RowsPerPage);
    for (const LR::Element &e : page.elements) {
        if (e.row < 0)
            continue;
        Row &r = out[e.row];
        if (e.name == u"LRItemNo"_s)
            r.no = e.text;
        else if (e.name == u"itmJigyousyoCode"_s)
            r.code = e.text, r.codeLine = e.style.edges[LR::Bottom];
        else if (e.name == u"itmJigyousyoName"_s)
            r.name = e.text;
        else if (e.name == u"itmService"_s)
            r.service = e.text, r.serviceLine = e.style.edges[LR::Bottom];
    }
    return out;
}

// Class 43 prints one row with an empty service. The four classes 46, 11, 61 and 175 print only
// two rows, 訪問介護 and 予防訪問介護. Rows 3 to 23 are then filled with dashes, and only the last row has a
// double bottom edge.
void TestRepJigyousyoList::onlyCareManagementTakesOneEmptyRow()
{
    add(u"1000000001"_s, {43});
    add(u"1000000002"_s, {46, 11, 61, 175});
    TrptJigyousyoList *r = open();
    QCOMPARE(r->RenderedPages(), 1);
    const LR::PageModel page = r->PreviewPage(1);
    QCOMPARE(page.text(u"itmDate"_s), u"平成27年04月01日"_s);
    const auto rs = rows(page);
    QCOMPARE(rs[0].no, u"1"_s);
    QCOMPARE(rs[0].code, u"1000000001"_s);
    QCOMPARE(rs[0].service, QString());
    QCOMPARE(rs[0].codeLine, LR::LineStyle::Single);
    QCOMPARE(rs[1].no, u"2"_s);
    QCOMPARE(rs[1].service, u"訪問介護"_s);
    // No line under the code on row 1, because the same establishment goes on to row 2, whose line
    // closes it.
    QCOMPARE(rs[1].codeLine, LR::LineStyle::None); // the establishment goes on
    QCOMPARE(rs[1].serviceLine, LR::LineStyle::Single);
    QCOMPARE(rs[2].no, QString());
    QCOMPARE(rs[2].code, QString());
    QCOMPARE(rs[2].service, u"予防訪問介護"_s);
    QCOMPARE(rs[2].codeLine, LR::LineStyle::Single);
    for (int i = 3; i < 24; ++i) {
        QCOMPARE(rs[i].no, u"-"_s);
        QCOMPARE(rs[i].service, u"-"_s);
    }
    QCOMPARE(rs[23].serviceLine, LR::LineStyle::Double);
    QCOMPARE(rs[22].serviceLine, LR::LineStyle::Single);
    closeAndFree(r);
}

// Nineteen one-class establishments fill rows 0 to 18, so establishment 20 starts at row 19 of a
// 24-row page. Four listed classes would run over rows 19 to 22 and end on the second-last row, so
// they move one row down to 20 to 23, leaving dashes on row 19.
void TestRepJigyousyoList::pagination_data()
{
    QTest::addColumn<QList<int>>("classes");
    QTest::addColumn<QStringList>("services19to23"); // rows 19..23 of page 1
    QTest::addColumn<QStringList>("page2");          // first rows of page 2 ("" = no page 2)
    QTest::newRow("5 classes, 3 listed: 5+19+1 = 25 prints on 19..21")
        << QList<int>{43, 46, 11, 12, 13} << QStringList{u"訪問介護"_s, u"訪問入浴"_s, u"訪問看護"_s, u"-"_s, u"-"_s}
        << QStringList{};
    QTest::newRow("4 listed: 4+19+1 = 24, row 19 dashes, then 20..23")
        << QList<int>{11, 12, 13, 14} << QStringList{u"-"_s, u"訪問介護"_s, u"訪問入浴"_s, u"訪問看護"_s, u"訪問リハ"_s}
        << QStringList{};
    QTest::newRow("7 listed go on at the top of the next page")
        << QList<int>{11, 12, 13, 14, 15, 16, 17}
        << QStringList{u"訪問介護"_s, u"訪問入浴"_s, u"訪問看護"_s, u"訪問リハ"_s, u"通所介護"_s}
        << QStringList{u"通所リハ"_s, u"福祉用具"_s, u"-"_s};
}

void TestRepJigyousyoList::pagination()
{
    QFETCH(QList<int>, classes);
    QFETCH(QStringList, services19to23);
    QFETCH(QStringList, page2);
    for (int i = 1; i <= 19; ++i)
        add(u"10000000%1"_s.arg(i, 2, 10, QChar(u'0')), {21});
    add(u"2000000020"_s, classes);
    TrptJigyousyoList *r = open();
    QCOMPARE(r->RenderedPages(), page2.isEmpty() ? 1 : 2);
    const auto rs = rows(r->PreviewPage(1));
    QCOMPARE(rs[18].no, u"19"_s);
    QStringList got;
    for (int i = 19; i < 24; ++i)
        got << rs[i].service;
    QCOMPARE(got, services19to23);
    // The establishment's number and columns stand on its first row only.
    const int first = services19to23.first() == u"-"_s ? 20 : 19;
    QCOMPARE(rs[first].no, u"20"_s);
    QCOMPARE(rs[first].code, u"2000000020"_s);
    if (!page2.isEmpty()) {
        const auto next = rows(r->PreviewPage(2));
        QStringList top;
        for (int i = 0; i < page2.size(); ++i)
            top << next[i].service;
        QCOMPARE(top, page2);
        QCOMPARE(next[0].code, QString()); // without its establishment columns
        QCOMPARE(next[0].no, QString());
        // With seven classes, row 1 of page 2 is the establishment's last row, so a single line
        // closes its code cell there.
        QCOMPARE(next[1].codeLine, LR::LineStyle::Single);
    }
    closeAndFree(r);
}

// The establishment with NO_LIST_UP 1 prints its code white on grey. Its address joins ADDR_1 and
// ADDR_2 with nothing between them.
void TestRepJigyousyoList::hiddenEstablishmentAndColumns()
{
    add(u"1000000001"_s, {11}, 1, u"二丁目"_s);
    add(u"1000000002"_s, {11});
    TrptJigyousyoList *r = open();
    const LR::PageModel page = r->PreviewPage(1);
    const auto codes = page.findAll(u"itmJigyousyoCode"_s);
    QCOMPARE(codes.at(0)->style.color, QColor(Qt::white));
    QCOMPARE(codes.at(0)->style.background, QColor(128, 128, 128));
    QCOMPARE(codes.at(1)->style.color, QColor(Qt::black));
    const auto addrs = page.findAll(u"itmAddr"_s);
    QCOMPARE(addrs.at(0)->text, u"東京都千代田区二丁目"_s);
    // Point sizes turned into pixels at 96/72: 7 pt gives about 9.33 px for the address with a
    // second line, and 9 pt gives 12 px for the one without.
    QCOMPARE(addrs.at(0)->style.sizePx, 7 * 96.0 / 72.0);
    QCOMPARE(addrs.at(1)->style.sizePx, 9 * 96.0 / 72.0);
    QCOMPARE(page.texts(u"itmJigyouKubun"_s).first(), u"基準該当"_s);
    QCOMPARE(page.texts(u"itmTiikiKubun"_s).first(), u"３級地"_s);
    QCOMPARE(page.text(u"itmTelNo"_s), u"03-1"_s);
    QCOMPARE(page.text(u"itmFaxNo"_s), u"03-2"_s);
    QCOMPARE(page.text(u"LRItemNote"_s), u"※事業所番号が白抜き文字は非表示の設定がされています。"_s);
    // A landscape page of 1123 by 794 pixels, which is A4 at 96 pixels per inch.
    QCOMPARE(page.size, QSizeF(1123, 794));
    closeAndFree(r);
}

// 地域区分 names the stored grade, ７級地 (9) included; no grade, no name.
void TestRepJigyousyoList::gradeColumn_data()
{
    QTest::addColumn<QVariant>("grade");
    QTest::addColumn<QString>("name");
    QTest::newRow("６級地") << QVariant(7) << u"６級地"_s;
    QTest::newRow("その他") << QVariant(8) << u"その他"_s;
    QTest::newRow("７級地") << QVariant(9) << u"７級地"_s;
    // A null QVariant is written as SQL NULL by gradeColumn.
    QTest::newRow("none") << QVariant() << QString();
}

void TestRepJigyousyoList::gradeColumn()
{
    QFETCH(QVariant, grade);
    QFETCH(QString, name);
    const int id = add(u"2720000007"_s, {11});
    // Overwrites the grade 2 that add always stores.
    m_db->exec(u"UPDATE M_JIGYOUSYO SET TIIKI_KUBUN_2012 = %1 WHERE JIGYOUSYO_ID = %2"_s
                   .arg(grade.isNull() ? u"NULL"_s : grade.toString())
                   .arg(id));
    TrptJigyousyoList *r = open();
    QCOMPARE(r->PreviewPage(1).texts(u"itmTiikiKubun"_s).first(), name);
    closeAndFree(r);
}

void TestRepJigyousyoList::thirtyEstablishmentsTwoPages()
{
    for (int i = 1; i <= 30; ++i)
        add(u"10000000%1"_s.arg(i, 2, 10, QChar(u'0')), {11});
    TrptJigyousyoList *r = open();
    QCOMPARE(r->RenderedPages(), 2);
    QStringList one, two;
    for (const Row &row : rows(r->PreviewPage(1)))
        one << row.no;
    for (const Row &row : rows(r->PreviewPage(2)))
        two << row.no;
    // An establishment of one class that would end the page's second-last row (1 + 22 + 1 = 24)
    // starts a row later: row 22 holds dashes.
    QStringList expectOne, expectTwo;
    // 22 one-class establishments take rows 0 to 21. The 23rd would end on row 22, the
    // second-last, so it moves to row 23.
    for (int i = 1; i <= 22; ++i)
        expectOne << QString::number(i);
    expectOne << u"-"_s << u"23"_s;
    for (int i = 24; i <= 30; ++i)
        expectTwo << QString::number(i);
    // Page 2 holds establishments 24 to 30 on rows 0 to 6, and then 17 dashes bring it to 24 rows.
    while (expectTwo.size() < 24)
        expectTwo << u"-"_s;
    QCOMPARE(one, expectOne);
    QCOMPARE(two, expectTwo);
    closeAndFree(r);
}

void TestRepJigyousyoList::printingAfterPreviewStartsAtOne()
{
    // Three establishments of two classes each take six rows, all on one page.
    for (int i = 1; i <= 3; ++i)
        add(u"10000000%1"_s.arg(i, 2, 10, QChar(u'0')), {11, 12});
    TrptJigyousyoList *r = open();
    QTemporaryDir dir;
    QCOMPARE(r->PrintToPdf(dir.filePath(u"list.pdf"_s), TBaseLRep::PrintRange::All), 1);
    // RowNo counts establishments, not rows; it reads 3 again after the second print, and page 1
    // starts again at number 1.
    QCOMPARE(r->RowNo, 3);
    // A second run reads what was read at the start: a new establishment does not appear.
    add(u"1000000099"_s, {11});
    QCOMPARE(r->PrintToPdf(dir.filePath(u"again.pdf"_s), TBaseLRep::PrintRange::All), 1);
    QCOMPARE(r->RowNo, 3);
    QCOMPARE(rows(r->PreviewPage(1)).at(0).no, u"1"_s);
    closeAndFree(r);
}

// A sample for people to look at: <build>/tests/report-samples/establishment-list.pdf and its PNG
// pages.
void TestRepJigyousyoList::samplePdf()
{
    const QList<QList<int>> offers{{43, 46}, {11, 61, 71}, {15, 65, 72, 74}, {12}, {13, 63}, {21, 24, 89},
                                   {0xA1, 0xA2, 0xA5}, {47, 48, 49}, {31, 34}, {73, 75, 68}};
    const QStringList names{u"さくらケアプランセンター"_s, u"訪問介護ひまわり"_s, u"デイサービスたんぽぽ"_s,
                            u"入浴サービスあおば"_s, u"訪問看護ステーションみどり"_s, u"ショートステイ若葉"_s,
                            u"総合事業すみれ"_s, u"配食サービスこぶし"_s, u"居宅療養クリニック"_s,
                            u"小規模多機能ホームなでしこ"_s};
    // 27 establishments cycle through the ten class sets and ten names. The fifth (i == 4) is
    // hidden, and every third one gets a second address line.
    for (int i = 0; i < 27; ++i) {
        const int id = add(u"13700000%1"_s.arg(i + 1, 2, 10, QChar(u'0')), offers.at(i % offers.size()), i == 4 ? 1 : 0,
                           i % 3 == 0 ? u"１－２－３ 第二ビル４階"_s : QString());
        m_db->exec(u"UPDATE M_JIGYOUSYO SET JIGYOUSYO_NAME = '%1' WHERE JIGYOUSYO_ID = %2"_s
                       .arg(names.at(i % names.size()))
                       .arg(id));
    }
    m_db->exec(u"UPDATE M_JIGYOUSYO SET TAJIGYOUSYO = 0, JIGYOUSYO_KUBUN = 0 WHERE JIGYOUSYO_CODE = '1370000001'"_s);
    // An office of each grade that has a price from April 2015, ７級地 (9) among them.
    m_db->exec(u"UPDATE M_JIGYOUSYO SET TIIKI_KUBUN_2012 = MOD(JIGYOUSYO_ID, 6) + 4"_s);
    m_db->exec(u"UPDATE M_JIGYOUSYO SET TIIKI_KUBUN_2012 = 0 WHERE TIIKI_KUBUN_2012 IN (4, 6)"_s);
    const QString pdf = ReportSampleDir() + u"/establishment-list.pdf"_s;
    TrptJigyousyoList *r = open();
    QVERIFY(r->PreviewPage(1).texts(u"itmTiikiKubun"_s).contains(u"７級地"_s));
    QVERIFY(r->PrintToPdf(pdf, TBaseLRep::PrintRange::All) >= 2);
    closeAndFree(r);
    // The PDF is already written when this skips, so only the PNG pages are lost.
    if (!HavePdfToPng())
        QSKIP("pdftoppm is not installed: the PDF is written, no PNG pages");
    QVERIFY(PdfToPng(pdf, 60));
}

void TestRepJigyousyoList::dataShapes_data()
{
    QTest::addColumn<QList<Office>>("offices"); // one service class each, in code order
    QTest::addColumn<QList<Place>>("places");
    QTest::addColumn<int>("pageCount");
    const Office filled;
    const Office bare{{u"post"_s, u"tel"_s, u"fax"_s, u"addr2"_s}};
    const Office longest{{}, false, true};
    const auto many = [](int n, const Office &o) { return QList<Office>(n, o); };
    // One row each from the top; an establishment of one class that would end on the page's
    // second-last row starts a row later, on the last.
    const auto rows = [](int n) {
        QList<Place> out;
        int page = 1, row = 0;
        for (int i = 0; i < n; ++i) {
            // The skip is checked before the page break, so a move from row 22 lands on row 23 of
            // the same page.
            if (row == TrptJigyousyoList::RowsPerPage - 2)
                ++row;
            if (row == TrptJigyousyoList::RowsPerPage)
                ++page, row = 0;
            out << Place{page, row++, 1};
        }
        return out;
    };

    QTest::newRow("without phone, fax, postal code or second line") << many(2, bare) << rows(2) << 1;
    QTest::newRow("the same NULL") << many(2, Office{bare.blanks, true}) << rows(2) << 1;
    QTest::newRow("without address") << (many(2, Office{{u"addr1"_s, u"addr2"_s}}) << Office{{u"addr1"_s, u"addr2"_s}, true})
                                     << rows(3) << 1;
    QTest::newRow("exactly one page") << many(23, filled) << rows(23) << 1;
    QTest::newRow("one row more") << many(24, bare) << rows(24) << 2;
    {
        // The longest name and address take three rows; eight fill a page.
        QList<Place> places;
        // Three rows each: i = 8 gives page 2, row 0, and the first eight give rows 0, 3, …, 21.
        for (int i = 0; i < 9; ++i)
            places << Place{i / 8 + 1, i % 8 * 3, 3};
        QTest::newRow("longest texts") << many(9, longest) << places << 2;
    }
    // After 22 rows, a three-row record starting at row 22 would pass the 24th row, so it opens
    // page 2.
    QTest::newRow("a long one at the page's foot") << (many(22, filled) << longest) << (rows(22) << Place{2, 0, 3}) << 2;
    QTest::newRow("no rows") << QList<Office>() << QList<Place>() << 0;
}

void TestRepJigyousyoList::dataShapes()
{
    QFETCH(QList<Office>, offices);
    QFETCH(QList<Place>, places);
    QFETCH(int, pageCount);
    const auto name = [](int n, const Office &o) -> QString {
        return (o.longest ? full(58, u"社会福祉法人さくら会介護予防支援センター本部"_s) : u"事業所"_s) + u"%1"_s.arg(n, 2, 10, QLatin1Char('0'));
    };
    for (int i = 0; i < offices.size(); ++i) {
        const Office &o = offices[i];
        const auto value = [&](const char *field, const QString &filled) {
            if (!o.blanks.contains(QLatin1String(field)))
                return QVariant(filled);
            return o.nulls ? QVariant() : QVariant(QString());
        };
        const bool l = o.longest;
        const int id = TestRows::insert(
            *m_db, u"M_JIGYOUSYO"_s,
            {{u"JIGYOUSYO_CODE"_s, u"13700000%1"_s.arg(i + 1, 2, 10, QLatin1Char('0'))}, {u"JIGYOUSYO_NAME"_s, name(i + 1, o)},
             {u"JIGYOUSYO_POST_NO"_s, value("post", u"100-0001"_s)},
             {u"JIGYOUSYO_ADDR_1"_s, value("addr1", l ? full(100, u"埼玉県さいたま市見沼区大字東大宮四丁目五番六号"_s) : u"東京都千代田区"_s)},
             {u"JIGYOUSYO_ADDR_2"_s, value("addr2", l ? full(100, u"さくらビルディング東館南棟十二階一二〇三号室"_s) : u"二丁目"_s)},
             {u"TEL_NO"_s, value("tel", l ? full(20, u"０４８－１２３－４５６７"_s) : u"03-1"_s)},
             {u"FAX_NO"_s, value("fax", l ? full(20, u"０４８－９８７－６５４３"_s) : u"03-2"_s)},
             {u"TAJIGYOUSYO"_s, 1}, {u"JIGYOUSYO_KUBUN"_s, 1}, {u"KAITEI_2012"_s, 1}, {u"TIIKI_KUBUN_2012"_s, 2},
             {u"NO_LIST_UP"_s, 0}},
            u"JIGYOUSYO_ID"_s);
        TestRows::insert(*m_db, u"M_JIGYOUSYO_SERVICE"_s, {{u"JIGYOUSYO_ID"_s, id}, {u"SERVICE_CLASS"_s, 11}});
    }
    m_db->tr().commit();
    TrptJigyousyoList *r = open();
    QCOMPARE(r->RenderedPages(), pageCount);
    QCOMPARE(m_prompter.texts(), pageCount == 0 ? QStringList{u"印刷対象データがありません．"_s} : QStringList());
    // Clears the expected no-data message so cleanup does not fail the empty case.
    m_prompter.log.clear();
    QVector<LR::PageModel> pages;
    for (int i = 1; i <= r->RenderedPages(); ++i)
        pages << r->PreviewPage(i);
    // Height of one grid row: 641 pixels spread over RowsPerPage rows.
    const double rh = 641.0 / TrptJigyousyoList::RowsPerPage;
    for (const LR::PageModel &p : pages)
        QCOMPARE(p.findAll(u"itmJigyousyoCode"_s).size(), TrptJigyousyoList::RowsPerPage);
    for (int i = 0; i < offices.size(); ++i) {
        const QString code = u"13700000%1"_s.arg(i + 1, 2, 10, QLatin1Char('0'));
        const Place &at = places[i];
        // Printed once, on its page and row, its columns over the rows its texts need.
        int seen = 0;
        for (const LR::PageModel &p : pages)
            seen += int(p.texts(u"itmJigyousyoCode"_s).count(code));
        QVERIFY2(seen == 1, qPrintable(u"%1 printed %2 times"_s.arg(code).arg(seen)));
        const LR::PageModel &p = pages.at(at.page - 1);
        const auto codes = p.findAll(u"itmJigyousyoCode"_s);
        const auto it = std::find_if(codes.begin(), codes.end(), [&](const LR::Element *e) { return e->text == code; });
        QVERIFY2(it != codes.end(), qPrintable(u"%1 not on page %2"_s.arg(code).arg(at.page)));
        QCOMPARE((*it)->row, at.row);
        QCOMPARE((*it)->rect.height(), at.rows * rh);
        const auto inRow = [&](const QString &item) {
            for (const LR::Element *e : p.findAll(item))
                if (e->row == at.row)
                    return e->text;
            return u"<none>"_s;
        };
        QCOMPARE(inRow(u"LRItemNo"_s), QString::number(i + 1));
        QCOMPARE(inRow(u"itmJigyousyoName"_s), name(i + 1, offices[i]));
        QCOMPARE(inRow(u"itmService"_s), u"訪問介護"_s);
        QCOMPARE(inRow(u"itmTelNo"_s).isEmpty(), offices[i].blanks.contains(u"tel"_s));
        QCOMPARE(inRow(u"itmFaxNo"_s).isEmpty(), offices[i].blanks.contains(u"fax"_s));
    }
    if (pageCount > 0) {
        QString tag = QString::fromLatin1(QTest::currentDataTag());
        // Turns the data tag into a file name, e.g. "a long one at the page's foot" becomes
        // a-long-one-at-the-pages-foot.
        tag.replace(u' ', u'-').remove(u',').remove(u'\'');
        const QString pdf = ReportSampleDir() + u"/establishment-list-"_s + tag + u".pdf"_s;
        // PrintToPdf's return value is compared with the expected page count.
        QCOMPARE(r->PrintToPdf(pdf, TBaseLRep::PrintRange::All), pageCount);
        if (HavePdfToPng())
            QVERIFY(PdfToPng(pdf, 60));
    }
    closeAndFree(r);
}

// Includes the moc output because TestRepJigyousyoList declares Q_OBJECT in this .cpp file.
QTEST_MAIN(TestRepJigyousyoList)
#include "tst_repjigyousyolist.moc"
