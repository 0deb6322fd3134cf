/*
 * Qt tests of the claim-list report TrptKyufuSeikyuList. Each test builds a TestDatabase with an
 * office, insurers and recipients carrying one month's calculated claim, then fills the print
 * list. It runs ShowReport for a service month and the following claim month, reads the pages back
 * through allPages, and compares texts, rows and geometry. A FixedClock pins the printed date, and
 * a ScriptedPrompter collects messages. One test uses a step hook to commit a recalculation from a
 * second terminal while the report reads, and it skips without a server. Each test ends with
 * closeAndFree.
 */
#include "ClaimFormsFixture.h"
#include "ClaimPages.h"
#include "Clock.h"
#include "RepKyufuSeikyuList.h"
#include "ReportPages.h"
#include "ReportSamples.h"
#include "ScriptedPrompter.h"
#include "StepHook.h"
#include "TestDatabase.h"
#include "TwoTerminals.h"
#include "UnitCodeTable.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ClaimFormsFixture;
using namespace ClaimPages;

class TestRepKyufuSeikyuList : public QObject
{
    Q_OBJECT
private slots:
    void linesTotalsAndPages();
    void additionsCountInLinesAndTotal_data();
    void additionsCountInLinesAndTotal();
    void payerAndPublicTotalsAsTheFileHasThem();
    void headerTexts_data();
    void headerTexts();
    void openPreviewKeepsItsLines();
    void noRecipientHasNoData();
    void dataShapes_data();
    void dataShapes();
    void totalsAreTheLinesSumAcrossAnotherTerminalsCalculation();
    void deletedRecipientIsNeitherListedNorTotalled();
};

namespace {
// Pins today so the printed header date is fixed; linesTotalsAndPages expects its 令和 form.
const FixedClock Today(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));

// Builds recipient n with a ten-digit zero-padded insured number (n = 7 gives 0000000007), name2
// equal to n and a claim of 12345, so each line adds 12,345 to the totals. The tests use n up to
// 35, where 100 − n stays two digits, so the kana's string order matches numeric order.
Recipient numbered(int n)
{
    Recipient r;
    r.hihokensyaNo = QString::number(n).rightJustified(10, u'0');
    r.name2 = QString::number(n);
    // Kana in reverse of the numbers, so the list order differs from the insertion order.
    r.kana = u"ﾔﾏﾀﾞ"_s + QString::number(100 - n);
    r.seikyuGaku = 12345;
    return r;
}

// A recipient-month of a data shape: its insurer (one of two, or a number no insurer row has), its
// public payer (empty for most), and whether its name is at the columns' lengths.
struct Shaped
{
    // Defaults to the insurer every dataShapes run adds as 千代田区, so a default Shaped prints that
    // name.
    QString hokensyaNo = u"131011"_s;
    // Empty means no public payer: dataShapes then gives a 0-prefixed insured number and no public
    // recipient number, otherwise an H-prefixed number and a recipient number.
    QString kouhiFutanNo;
    // When set, dataShapes builds name1 and name2 through full(38, ...) and full(40, ...), and the
    // data expect such a line to span three rows.
    bool longest = false;
};

// The other terminal's 請求計算 of one recipient, committed at the claim list's point between two
// statements of its read.
TDM1 *g_otherTerminal = nullptr;
// Recipient id whose R_KYUFU_SEIKYU row the other terminal rewrites; set by the test before the
// hook is installed.
int g_recalculated = 0;
// Acts only at the step named "claim list office read", and only once, because it clears
// g_otherTerminal after committing. The test checks that pointer is null afterwards to prove the
// update landed during the read. Any other step returns at once.
void recalculateOnTheOtherTerminal(const char *step)
{
    if (!g_otherTerminal || qstrcmp(step, "claim list office read") != 0)
        return;
    // Runs on the second terminal's connection and commits its transaction, so the report sees
    // another session's committed change rather than one of its own.
    TQuery q(g_otherTerminal->DB_MORVINT);
    q.SQL << u"UPDATE R_KYUFU_SEIKYU SET TANISU = 730, SEIKYU_GAKU = 8322 WHERE RIYOUSYA_ID = :R"_s;
    q.bind(u"R"_s, g_recalculated).execSQL();
    g_otherTerminal->IBTransaction1.commit();
    g_otherTerminal = nullptr;
}

// Parses a printed figure by dropping thousands separators: "12,345" gives 12345, and an empty
// cell gives 0, so blank grid lines add nothing to a sum.
qint64 number(const QString &shown)
{
    return QString(shown).remove(u',').toLongLong();
}

// Replaces the print list: deleting every P_RIYOUSYA row first keeps an earlier call's rows
// (openPreviewKeepsItsLines calls this twice) from staying listed. An empty ids leaves the list
// empty.
void fillPrintList(TestDatabase &t, const QList<int> &ids)
{
    TQuery del(t.db());
    del.SQL << u"DELETE FROM P_RIYOUSYA"_s;
    del.execSQL();
    printList(t, ids);
}
} // namespace

// Needed so QTest data columns of QList<Shaped> can be declared and fetched.
Q_DECLARE_METATYPE(Shaped)

// 35 recipients: 34 lines and the totals on page 1, one line on page 2 without them.
void TestRepKyufuSeikyuList::linesTotalsAndPages()
{
    TestDatabase t;
    const int office = addOffice(t);
    addInsurer(t, u"131011"_s, u"千代田区"_s);
    QList<int> ids;
    // Recipient 35 differs: it has an H-prefixed number, a public payer number and an insurer
    // number with no insurer row, so it exercises the public count and an empty insurer cell.
    for (int n = 1; n <= 35; ++n) {
        Recipient r = numbered(n);
        if (n == 35) {
            r.hihokensyaNo = u"H000000035"_s;
            r.kouhiFutanNo = u"12131011"_s;
            r.hokensyaNo = u"139999"_s; // no such insurer
        }
        ids << addRecipient(t, r, 201504);
    }
    fillPrintList(t, ids);
    ScriptedPrompter p;
    auto *r = new TrptKyufuSeikyuList(t.dm(), p, Today);
    r->ShowReport(office, 201504, 201505);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 2);
    const LR::PageModel &first = pages[0];
    QCOMPARE(first.text(u"itmPage"_s), u"PAGE :   1"_s);
    QCOMPARE(pages[1].text(u"itmPage"_s), u"PAGE :   2"_s);
    QCOMPARE(first.text(u"itmDate"_s), u"令和08年12月14日"_s);
    QCOMPARE(first.text(u"itmSeikyuBun"_s), u"平成２７年０５月請求分"_s);
    QCOMPARE(first.text(u"itmJigyousyo"_s), u"さくら介護予防支援センター"_s);
    // Totals cover all 35 recipients, not only page 1's lines: 35 × 430 units = 15,050 and 35 ×
    // 12,345 = 432,075. Only recipient 35 counts under public, with 0 public units expected.
    QCOMPARE(first.text(u"itmHokenKensu"_s), u"35"_s);
    QCOMPARE(first.text(u"itmHokenTanisu"_s), u"15,050"_s);
    QCOMPARE(first.text(u"itmHokenSeikyuGaku"_s), u"432,075"_s);
    QCOMPARE(first.text(u"itmKouhiKensu"_s), u"1"_s);
    QCOMPARE(first.text(u"itmKouhiTanisu"_s), u"0"_s);
    // Ordered by kana: 35 (ﾔﾏﾀﾞ65) first, 1 (ﾔﾏﾀﾞ99) last.
    const QStringList numbers = first.texts(u"itmHiHokensyaNo"_s);
    // Page 1 holds 34 lines, recipients 35 down to 2 in kana order, which leaves recipient 1 for
    // page 2.
    QCOMPARE(numbers.size(), 34);
    QCOMPARE(numbers[0], u"H000000035"_s);
    QCOMPARE(numbers[33], u"0000000002"_s);
    QCOMPARE(first.texts(u"itmName"_s)[0], u"山田　35"_s);
    QCOMPARE(first.texts(u"itmKouhiFutanNo"_s)[0], u"12131011"_s);
    // Recipient 35's insurer number has no insurer row, so its cell is empty, while the next line
    // shows 千代田区.
    QCOMPARE(first.texts(u"itmHokensya"_s)[0], QString());
    QCOMPARE(first.texts(u"itmHokensya"_s)[1], u"千代田区"_s);
    QCOMPARE(first.texts(u"itmSeikyuGaku"_s)[1], u"12,345"_s);
    QCOMPARE(first.texts(u"itmTanisu"_s)[1], u"430"_s);
    QCOMPARE(first.texts(u"itmTeikyouMonth"_s)[1], u"平成27年04月"_s);
    QCOMPARE(first.texts(u"itmKaigodo"_s)[1], GetKaigodoName201404(12));
    // The page's last grid line is expected to close with a double bottom edge, and the line above
    // it with a single one.
    QCOMPARE(first.findAll(u"itmName"_s)[33]->style.edges[LR::Bottom], LR::LineStyle::Double);
    QCOMPARE(first.findAll(u"itmName"_s)[32]->style.edges[LR::Bottom], LR::LineStyle::Single);
    const LR::PageModel &second = pages[1];
    // Totals print only on page 1.
    QVERIFY(!second.find(u"itmHokenKensu"_s));
    QCOMPARE(second.texts(u"itmHiHokensyaNo"_s)[0], u"0000000001"_s);
    // The rest of page 2's grid prints empty.
    QCOMPARE(second.texts(u"itmHiHokensyaNo"_s)[1], QString());
    // Without the totals the heads move up by the panel's height.
    QCOMPARE(second.find(u"LRItemHead1"_s)->rect.top(), first.find(u"LRItemHead1"_s)->rect.top() - 66);
    // No prompt appears: the unknown insurer neither warns nor stops the report.
    QVERIFY(p.log.isEmpty());
    closeAndFree(r);
}

void TestRepKyufuSeikyuList::additionsCountInLinesAndTotal_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("total");
    // For 200903 a line shows its units alone: recipient a shows 400 despite 300 + 300 of
    // additions, and the total is 400 + 400 = 800.
    QTest::newRow("before 2009-04: units alone") << 200903 << u"400"_s << u"800"_s;
    // For 201504 recipient a shows 400 + 300 + 300 = 1,000, and the total is 1,000 + 400 = 1,400.
    QTest::newRow("from 2009-04: with the additions") << 201504 << u"1,000"_s << u"1,400"_s;
}

void TestRepKyufuSeikyuList::additionsCountInLinesAndTotal()
{
    QFETCH(int, month);
    TestDatabase t;
    const int office = addOffice(t);
    Recipient a = numbered(1);
    a.tanisu = 400;
    a.syoki = 300;
    a.rensyou = 300;
    Recipient b = numbered(2);
    b.tanisu = 400;
    fillPrintList(t, {addRecipient(t, a, month), addRecipient(t, b, month)});
    ScriptedPrompter p;
    auto *r = new TrptKyufuSeikyuList(t.dm(), p, Today);
    r->ShowReport(office, month, month + 1);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    // Index 1 is recipient a, because its kana ﾔﾏﾀﾞ99 sorts after b's ﾔﾏﾀﾞ98.
    QTEST(pages[0].texts(u"itmTanisu"_s)[1], "line");
    QTEST(pages[0].text(u"itmHokenTanisu"_s), "total");
    QCOMPARE(pages[0].text(u"itmKouhiKensu"_s), u"0"_s);
    closeAndFree(r);
}

// The list names a payer, and counts under うち公費, only where the claim file does: recipients
// without care insurance claimed from law 12 or 25; an insured recipient with a payer number beside
// is claimed from the insurer.
void TestRepKyufuSeikyuList::payerAndPublicTotalsAsTheFileHasThem()
{
    TestDatabase t;
    const int office = addOffice(t);
    const QList<std::pair<QString, QString>> people{
        {u"0000000001"_s, u"12131011"_s}, {u"H000000002"_s, u"25131011"_s}, {u"H000000003"_s, u"12131012"_s}};
    QList<int> ids;
    for (int n = 0; n < people.size(); ++n) {
        Recipient r = numbered(n + 1);
        // Kana ﾔﾏﾀﾞ1 to ﾔﾏﾀﾞ3 keep print order equal to insertion order, so index i of a column is
        // people[i].
        r.kana = u"ﾔﾏﾀﾞ"_s + QString::number(n + 1);
        r.hihokensyaNo = people[n].first;
        r.kouhiFutanNo = people[n].second;
        ids << addRecipient(t, r, 201504);
        // Only the H-numbered recipients get public units and an amount, matching the two whose
        // payer the list shows.
        if (r.hihokensyaNo.startsWith(u'H'))
            t.exec(u"UPDATE R_KYUFU_SEIKYU SET KOUHI_TANISU = 430, KOUHI_SEIKYU_GAKU = 12345 WHERE RIYOUSYA_ID = "_s
                   + QString::number(ids.last()));
    }
    fillPrintList(t, ids);
    ScriptedPrompter p;
    auto *r = new TrptKyufuSeikyuList(t.dm(), p, Today);
    r->ShowReport(office, 201504, 201505);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    // Recipient 1's number has no H, so its payer cell is empty despite its 12131011.
    QCOMPARE(pages[0].texts(u"itmKouhiFutanNo"_s).mid(0, 3), (QStringList{QString(), u"25131011"_s, u"12131012"_s}));
    // All three count under insurance. Public counts the two H recipients: 2 × 430 = 860 units and
    // 2 × 12,345 = 24,690.
    QCOMPARE(pages[0].text(u"itmHokenKensu"_s), u"3"_s);
    QCOMPARE(pages[0].text(u"itmKouhiKensu"_s), u"2"_s);
    QCOMPARE(pages[0].text(u"itmKouhiTanisu"_s), u"860"_s);
    QCOMPARE(pages[0].text(u"itmKouhiSeikyuGaku"_s), u"24,690"_s);
    closeAndFree(r);
}

void TestRepKyufuSeikyuList::headerTexts_data()
{
    QTest::addColumn<int>("seikyuMonth");
    QTest::addColumn<QString>("text");
    QTest::newRow("平成") << 200905 << u"平成２１年０５月請求分"_s;
    QTest::newRow("令和") << 201906 << u"令和０１年０６月請求分"_s;
    // 13 is no month, so the expected text is empty.
    QTest::newRow("no month") << 201913 << QString();
}

void TestRepKyufuSeikyuList::headerTexts()
{
    QFETCH(int, seikyuMonth);
    // Static, so the check needs no database or window.
    QTEST(TrptKyufuSeikyuList::SeikyuBunText(seikyuMonth), "text");
}

void TestRepKyufuSeikyuList::openPreviewKeepsItsLines()
{
    TestDatabase t;
    const int office = addOffice(t);
    const int a = addRecipient(t, numbered(1), 201504);
    const int b = addRecipient(t, numbered(2), 201504);
    fillPrintList(t, {a, b});
    ScriptedPrompter p;
    auto *r = new TrptKyufuSeikyuList(t.dm(), p, Today);
    r->ShowReport(office, 201504, 201505);
    // Shrinking the print list after ShowReport must not change what the re-run preview lists:
    // both recipients stay.
    fillPrintList(t, {a});
    r->ActPreview->trigger();
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    // Recipient 2 comes before 1 because of numbered's kana; the third cell is an empty grid line.
    QCOMPARE(pages[0].texts(u"itmHiHokensyaNo"_s).mid(0, 3),
             (QStringList{u"0000000002"_s, u"0000000001"_s, QString()}));
    closeAndFree(r);
}

// The other terminal commits a new 請求計算 of one of the listed recipients while this list reads
// its rows: 合計 is the sum of the lines printed, whichever calculation they show.
void TestRepKyufuSeikyuList::totalsAreTheLinesSumAcrossAnotherTerminalsCalculation()
{
    // Without a configured server there is no second terminal, so the test skips.
    if (TwoTerminals::server().isEmpty())
        QSKIP("no Firebird server (MORVINT_TEST_SERVER unset)");
    TestDatabase t;
    const int office = addOffice(t);
    addInsurer(t, u"131011"_s, u"千代田区"_s);
    const QList<int> ids{addRecipient(t, numbered(1), 201504), addRecipient(t, numbered(2), 201504)};
    // Commits the recipients so the second terminal's connection can see and update their claim
    // rows.
    t.tr().commit();
    TwoTerminals terminals(t);
    fillPrintList(t, ids);
    // Set before the hook goes in; the hook clears it once it has committed.
    g_otherTerminal = &terminals.second();
    g_recalculated = ids[0];
    SetStepHook(recalculateOnTheOtherTerminal);
    ScriptedPrompter p;
    auto *r = new TrptKyufuSeikyuList(t.dm(), p, Today);
    r->ShowReport(office, 201504, 201505);
    // Removes the hook so that later steps run unhooked.
    SetStepHook(nullptr);
    QVERIFY2(!g_otherTerminal, "the other terminal's calculation was not committed during the read");
    const LR::PageModel page = allPages(r).value(0);
    qint64 units = 0, amount = 0;
    int lines = 0;
    // A line counts only where its units cell is filled; blank grid cells are skipped.
    for (const QString &u : page.texts(u"itmTanisu"_s))
        if (!u.isEmpty())
            units += number(u), ++lines;
    for (const QString &g : page.texts(u"itmSeikyuGaku"_s))
        amount += number(g);
    QCOMPARE(lines, 2);
    QCOMPARE(page.text(u"itmHokenKensu"_s), u"2"_s);
    // The totals must equal the sum of the printed lines, whether ids[0]'s line shows its first
    // calculation or the other terminal's 730 units and 8,322.
    QCOMPARE(number(page.text(u"itmHokenTanisu"_s)), units);
    QCOMPARE(number(page.text(u"itmHokenSeikyuGaku"_s)), amount);
    closeAndFree(r);
}

// A recipient deleted from the recipient list keeps its sheet and its calculated claim; the list
// neither prints nor counts them.
void TestRepKyufuSeikyuList::deletedRecipientIsNeitherListedNorTotalled()
{
    TestDatabase t;
    const int office = addOffice(t);
    addInsurer(t, u"131011"_s, u"千代田区"_s);
    const QList<int> ids{addRecipient(t, numbered(1), 201504), addRecipient(t, numbered(2), 201504)};
    TQuery del(t.db());
    del.SQL << u"DELETE FROM M_RIYOUSYA WHERE RIYOUSYA_ID = :R"_s;
    // Only the M_RIYOUSYA row goes. The claim row stays, and fillPrintList still lists both ids.
    del.bind(u"R"_s, ids[1]).execSQL();
    fillPrintList(t, ids);
    ScriptedPrompter p;
    auto *r = new TrptKyufuSeikyuList(t.dm(), p, Today);
    r->ShowReport(office, 201504, 201505);
    const LR::PageModel page = allPages(r).value(0);
    QCOMPARE(page.texts(u"itmHiHokensyaNo"_s).value(0), u"0000000001"_s);
    QCOMPARE(page.texts(u"itmHiHokensyaNo"_s).value(1), QString());
    // Totals cover recipient 1 alone: one line, 430 units and 12,345.
    QCOMPARE(page.text(u"itmHokenKensu"_s), u"1"_s);
    QCOMPARE(page.text(u"itmHokenTanisu"_s), u"430"_s);
    QCOMPARE(page.text(u"itmHokenSeikyuGaku"_s), u"12,345"_s);
    closeAndFree(r);
}

void TestRepKyufuSeikyuList::noRecipientHasNoData()
{
    TestDatabase t;
    const int office = addOffice(t);
    fillPrintList(t, {});
    ScriptedPrompter p;
    auto *r = new TrptKyufuSeikyuList(t.dm(), p, Today);
    r->ShowReport(office, 201504, 201505);
    // With an empty print list the report prompts only this message; dataShapes' "no rows" case
    // also expects zero pages.
    QCOMPARE(p.texts(), QStringList{u"印刷対象データがありません．"_s});
    closeAndFree(r);
}

void TestRepKyufuSeikyuList::dataShapes_data()
{
    QTest::addColumn<QList<Shaped>>("people"); // in the order they print
    QTest::addColumn<QList<Place>>("places");
    QTest::addColumn<int>("pageCount");
    const auto many = [](int n, const Shaped &s) { return QList<Shaped>(n, s); };
    const auto rows = [](int n, int span = 1) {
        QList<Place> out;
        int page = 1, row = 0;
        for (int i = 0; i < n; ++i) {
            if (row + span > 34)
                ++page, row = 0;
            out << Place{page, row, span};
            row += span;
        }
        return out;
    };
    // other uses the second insurer, whose name dataShapes makes long; nowhere uses an insurer
    // number that no row has; welfare adds a public payer.
    const Shaped other{u"131024"_s};
    const Shaped nowhere{u"139999"_s};
    const Shaped welfare{u"131011"_s, u"12131011"_s};
    QTest::newRow("exactly one page") << many(34, Shaped{}) << rows(34) << 1;
    QTest::newRow("one row more") << many(35, Shaped{}) << rows(35) << 2;
    QTest::newRow("two insurers, one unknown, a public payer")
        << (QList<Shaped>{Shaped{}, other, nowhere, welfare} + many(2, other))
        // The other insurer's name is at its column's length: three rows.
        << QList<Place>{{1, 0, 1}, {1, 1, 3}, {1, 4, 1}, {1, 5, 1}, {1, 6, 3}, {1, 9, 3}} << 1;
    // 18 three-row lines need two pages: 11 lines, then 7.
    QTest::newRow("longest names") << many(18, Shaped{u"131011"_s, QString(), true}) << rows(18, 3) << 2;
    // Without rows there is no page, and dataShapes expects the no-data message.
    QTest::newRow("no rows") << QList<Shaped>() << QList<Place>() << 0;
}

void TestRepKyufuSeikyuList::dataShapes()
{
    QFETCH(QList<Shaped>, people);
    QFETCH(QList<Place>, places);
    QFETCH(int, pageCount);
    TestDatabase t;
    const int office = addOffice(t);
    // These are the two insurers the data name; 139999 has no row, so its cell is expected empty.
    addInsurer(t, u"131011"_s, u"千代田区"_s);
    addInsurer(t, u"131024"_s, full(60, u"埼玉県さいたま市見沼区"_s));
    // The two-digit suffix keeps names distinct and follows the kana order, so lines print in
    // people's order.
    const auto name = [](int n, const Shaped &s) -> QString {
        return (s.longest ? full(38, u"長谷川"_s) : u"山田"_s) + u"%1"_s.arg(n, 2, 10, QLatin1Char('0'));
    };
    const auto name2 = [](const Shaped &s) -> QString { return s.longest ? full(40, u"花子"_s) : u"花子"_s; };
    QList<int> ids;
    for (int i = 0; i < people.size(); ++i) {
        const Shaped &who = people[i];
        Recipient r;
        r.name1 = name(i + 1, who);
        r.name2 = name2(who);
        r.kana = u"ﾔﾏﾀﾞ%1"_s.arg(i + 1, 2, 10, QLatin1Char('0'));
        r.hihokensyaNo = (who.kouhiFutanNo.isEmpty() ? u"0"_s : u"H"_s) + QString::number(i + 1).rightJustified(9, u'0');
        r.hokensyaNo = who.hokensyaNo;
        r.kouhiFutanNo = who.kouhiFutanNo;
        r.kouhiJukyuNo = who.kouhiFutanNo.isEmpty() ? QString() : u"1234567"_s;
        ids << addRecipient(t, r, 201504);
    }
    fillPrintList(t, ids);
    t.tr().commit();
    ScriptedPrompter p;
    auto *r = new TrptKyufuSeikyuList(t.dm(), p, Today);
    r->ShowReport(office, 201504, 201505);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), pageCount);
    QCOMPARE(p.texts(), pageCount == 0 ? QStringList{u"印刷対象データがありません．"_s} : QStringList());
    for (const LR::PageModel &page : pages)
        QCOMPARE(page.findAll(u"itmName"_s).size(), 34);
    for (int i = 0; i < people.size(); ++i) {
        const Shaped &who = people[i];
        const Place &at = places[i];
        // Rebuilt as in the loop above to find this recipient's line.
        const QString no = (who.kouhiFutanNo.isEmpty() ? u"0"_s : u"H"_s) + QString::number(i + 1).rightJustified(9, u'0');
        // Printed once, on its page and row, its cells over the rows its texts need.
        int seen = 0;
        // Counting over all pages catches a line printed twice across a page break.
        for (const LR::PageModel &page : pages)
            seen += int(page.texts(u"itmHiHokensyaNo"_s).count(no));
        QVERIFY2(seen == 1, qPrintable(u"%1 printed %2 times"_s.arg(no).arg(seen)));
        const LR::PageModel &page = pages.at(at.page - 1);
        const int index = int(page.texts(u"itmHiHokensyaNo"_s).indexOf(no));
        QVERIFY2(index >= 0, qPrintable(u"%1 not on page %2"_s.arg(no).arg(at.page)));
        // row is the grid row on which the line starts.
        QCOMPARE(page.findAll(u"itmHiHokensyaNo"_s).at(index)->row, at.row);
        const LR::Element *nameItem = page.findAll(u"itmName"_s).at(index);
        QCOMPARE(nameItem->text, name(i + 1, who) + u"　"_s + name2(who));
        // The grid's row height on this page (the first page's rows are shorter: the totals stand above).
        const double rh = page.findAll(u"itmName"_s).at(1)->rect.top() - page.findAll(u"itmName"_s).at(0)->rect.top();
        // A line spanning n rows must be n row heights tall, within 0.01.
        QVERIFY2(qAbs(nameItem->rect.height() - at.rows * rh) < 0.01, qPrintable(u"%1 stands %2 high, rows of %3"_s.arg(no).arg(nameItem->rect.height()).arg(rh)));
        const QString insurer = who.hokensyaNo == u"131011"_s   ? u"千代田区"_s
                                : who.hokensyaNo == u"131024"_s ? full(60, u"埼玉県さいたま市見沼区"_s)
                                                                : QString();
        QCOMPARE(page.texts(u"itmHokensya"_s).at(index), insurer);
        QCOMPARE(page.texts(u"itmKouhiFutanNo"_s).at(index), who.kouhiFutanNo);
    }
    // Writes a sample PDF per data row, named from the tag: "one row more" gives
    // kyufu-seikyu-list-one-row-more.pdf. PrintToPdf must report as many pages as the preview had,
    // and a PNG is made only where the converter is available.
    if (pageCount > 0) {
        QString tag = QString::fromLatin1(QTest::currentDataTag());
        tag.replace(u' ', u'-').remove(u',');
        const QString pdf = ReportSampleDir() + u"/kyufu-seikyu-list-"_s + tag + u".pdf"_s;
        QCOMPARE(r->PrintToPdf(pdf, TBaseLRep::PrintRange::All), pageCount);
        if (HavePdfToPng())
            QVERIFY(PdfToPng(pdf, 60));
    }
    closeAndFree(r);
}

QTEST_MAIN(TestRepKyufuSeikyuList)
#include "tst_repkyufuseikyulist.moc"
