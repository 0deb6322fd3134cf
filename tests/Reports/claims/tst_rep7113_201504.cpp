/*
 * Checks the programme claim form for April 2015 and later against kind 2 work copies, which the
 * claim engine writes from recipients in the database. The insurance block has a service line, a
 * care line and a total line; the public-expense block has law rows and a total. Each cell is read
 * by a line prefix plus a column suffix. The tests cover which line each summary fills, the
 * total's struck cells, reprints through one report object, rejection of a care-benefit file, and
 * law 25's own row.
 */
#include "ClaimFormsFixture.h"
#include "ClaimPages.h"
#include "Clock.h"
#include "Rep7113_201504.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ClaimFormsFixture;
using namespace ClaimPages;

// The work copies' dates read in the century of this day.
const FixedClock Today(QDateTime(QDate(2015, 6, 10), QTime(9, 0)));

class TestRep7113_201504 : public QObject
{
    Q_OBJECT
private slots:
    void summariesFillTheirRowsAndTotals();
    void secondPrintStartsFromEmptyTotals();
    void careBenefitFileHasNoData();
    void law25OnItsRow();
};

namespace {
// These are the same two recipients as in the care-benefit form's tests, but with a programme
// service code. Recipient a is insured and has both additions; recipient b is under livelihood
// protection.
QList<int> twoRecipients(TestDatabase &t)
{
    Recipient a;
    a.hihokensyaNo = u"0000012345"_s;
    a.serviceCode = 0xAF2111;
    a.syoki = 300;
    a.rensyou = 300;
    a.seikyuGaku = 11742;
    Recipient b;
    b.name1 = u"佐藤"_s;
    b.hihokensyaNo = u"H000067890"_s;
    b.kouhiFutanNo = u"12131011"_s;
    b.kouhiJukyuNo = u"1234567"_s;
    b.serviceCode = 0xAF2111;
    return {addRecipient(t, a, 201504), addRecipient(t, b, 201504)};
}
} // namespace

void TestRep7113_201504::summariesFillTheirRowsAndTotals()
{
    TestDatabase t;
    const int office = addOffice(t);
    const QString path = t.dir() + u"/tmpYobocareSeikyu.csv"_s;
    QVERIFY(writeClaim(t, path, office, twoRecipients(t), 201504, 2));
    ScriptedPrompter p;
    auto *r = new Trpt7113_201504(t.dm(), p, Today);
    r->ShowReportFile(path);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    const LR::PageModel &pg = pages[0];
    QCOMPARE(pg.boxes(u"itmTeikyouMonth"_s, 4), wide(u"27 4"_s));
    QCOMPARE(pg.text(u"itmTeikyouEra"_s), u"平成"_s);
    QCOMPARE(pg.text(u"itmSeikyuDate"_s), u"平成　　年　　月　　日"_s);
    QCOMPARE(pg.boxes(u"itmJigyousyoNo"_s, 10), wide(OfficeCode));
    QCOMPARE(pg.boxes(u"itmPostNo"_s, 7), wide(u"1234567"_s));
    QCOMPARE(pg.text(u"itmJigyousyoName"_s), u"さくら介護予防支援センター"_s);
    QCOMPARE(pg.text(u"itmJigyousyoAddr"_s), u"東京都千代田区千代田1-1"_s);
    QCOMPARE(pg.text(u"itmJigyousyo_TelNo"_s), u"03-1234-5678"_s);
    // These are the insurance block's column suffixes, in the same order as the expected values in
    // care.
    const QStringList suffixes{u"Count"_s, u"Tani"_s, u"Hiyou"_s, u"JigyouSeikyu"_s, u"KouhiSeikyu"_s, u"RiyousyaFutan"_s};
    // The insurance line: the first recipient only.
    const QStringList care{u"1"_s, u"1030"_s, u"11742"_s, u"11742"_s, QString(), QString()};
    // The service line stays empty. The care line and the total show a's 430 + 300 + 300 = 1030
    // units and 11742, with no public-expense claim and no user's share.
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(pg.text(u"itmJigyouHokenService"_s + suffixes[i]), QString());
        QCOMPARE(pg.text(u"itmJigyouHokenCare"_s + suffixes[i]), care[i]);
        QCOMPARE(pg.text(u"itmJigyouGoukei"_s + suffixes[i]), care[i]);
    }
    // The public-expense block: the livelihood-protection line (law 12, class 06) in the row
    // 生保 介護予防ケアマネージメント費, its claim in the total, three cells of the total struck out.
    const QStringList kouhiSuffixes{u"Count"_s, u"Tani"_s, u"Hiyou"_s, u"Seikyu"_s};
    const QStringList seiho{u"1"_s, u"430"_s, u"4902"_s, u"4902"_s};
    // The public-expense total fills only its claim column; its other three cells are struck out.
    const QStringList total{QString(), QString(), QString(), u"4902"_s};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(pg.text(u"itmKouhi12Care"_s + kouhiSuffixes[i]), seiho[i]);
        QCOMPARE(pg.text(u"itmKouhiGoukei"_s + kouhiSuffixes[i]), total[i]);
        // Each other law row must exist on the page and be blank, so a missing cell is not
        // mistaken for an empty one.
        for (const QString &prefix : {u"itmKouhi12Service"_s, u"itmKouhi81"_s, u"itmKouhi58"_s, u"itmKouhi25"_s}) {
            QVERIFY2(pg.find(prefix + kouhiSuffixes[i]), qPrintable(prefix + kouhiSuffixes[i]));
            QCOMPARE(pg.text(prefix + kouhiSuffixes[i]), QString());
        }
    }
    // Every Line element on the page is collected, and there must be exactly three, one for each
    // struck cell.
    QVector<QRectF> struck;
    for (const LR::Element &e : pg.elements)
        if (e.kind == LR::Element::Line)
            struck << e.rect;
    QCOMPARE(struck.size(), 3);
    const LR::Element *count = pg.find(u"itmKouhiGoukeiCount"_s);
    // The first line's rectangle starts at the count cell's bottom-left corner and ends at its
    // top-right corner, running diagonally across the cell.
    QCOMPARE(struck[0].topLeft(), count->rect.bottomLeft());
    QCOMPARE(struck[0].bottomRight(), count->rect.topRight());
    QVERIFY(p.log.isEmpty());
    closeAndFree(r);
}

// One report prints three files in turn: both recipients, then a alone, then b alone. Each print's
// totals must come from its own file only.
void TestRep7113_201504::secondPrintStartsFromEmptyTotals()
{
    TestDatabase t;
    const int office = addOffice(t);
    const QList<int> ids = twoRecipients(t);
    const QString path = t.dir() + u"/tmpYobocareSeikyu.csv"_s;
    QVERIFY(writeClaim(t, path, office, ids, 201504, 2));
    ScriptedPrompter p;
    auto *r = new Trpt7113_201504(t.dm(), p, Today);
    r->ShowReportFile(path);
    QCOMPARE(allPages(r)[0].text(u"itmJigyouGoukeiCount"_s), u"1"_s);
    QCOMPARE(allPages(r)[0].text(u"itmKouhi12CareCount"_s), u"1"_s);
    QVERIFY(writeClaim(t, path, office, {ids[0]}, 201504, 2));
    r->ShowReportFile(path);
    auto pages = allPages(r);
    QCOMPARE(pages[0].text(u"itmJigyouGoukeiCount"_s), u"1"_s);
    QCOMPARE(pages[0].text(u"itmJigyouGoukeiTani"_s), u"1030"_s);
    QCOMPARE(pages[0].text(u"itmKouhi12CareCount"_s), QString());
    QCOMPARE(pages[0].text(u"itmKouhiGoukeiSeikyu"_s), QString());
    // With b alone, the insurance total goes blank and the public-expense lines carry b's 430
    // units and 4902.
    QVERIFY(writeClaim(t, path, office, {ids[1]}, 201504, 2));
    r->ShowReportFile(path);
    pages = allPages(r);
    QCOMPARE(pages[0].text(u"itmJigyouGoukeiCount"_s), QString());
    QCOMPARE(pages[0].text(u"itmKouhi12CareTani"_s), u"430"_s);
    QCOMPARE(pages[0].text(u"itmKouhiGoukeiSeikyu"_s), u"4902"_s);
    closeAndFree(r);
}

// A kind 1 file, which is the care-benefit work copy, makes the programme form prompt only the
// no-data message.
void TestRep7113_201504::careBenefitFileHasNoData()
{
    TestDatabase t;
    const int office = addOffice(t);
    const QString path = t.dir() + u"/tmpYobocareSeikyu.csv"_s;
    QVERIFY(writeClaim(t, path, office, twoRecipients(t), 201504, 1));
    ScriptedPrompter p;
    auto *r = new Trpt7113_201504(t.dm(), p, Today);
    r->ShowReportFile(path);
    QCOMPARE(p.texts(), QStringList{u"印刷対象データがありません．"_s});
    closeAndFree(r);
}

// A recipient without care insurance under law 25 (中国残留邦人等) is claimed on a "7113" line of
// its own, which the form prints in the row "25" and in the block's total.
void TestRep7113_201504::law25OnItsRow()
{
    TestDatabase t;
    const int office = addOffice(t);
    QList<int> ids = twoRecipients(t);
    Recipient c;
    c.name1 = u"陳"_s;
    c.hihokensyaNo = u"H000011111"_s;
    c.kouhiFutanNo = u"25131011"_s;
    c.kouhiJukyuNo = u"7654321"_s;
    c.serviceCode = 0xAF2111;
    c.seikyuGaku = 4000;
    // Recipient c adds a third summary under law 25, alongside b's summary under law 12.
    ids << addRecipient(t, c, 201504);
    const QString path = t.dir() + u"/tmpYobocareSeikyu.csv"_s;
    QVERIFY(writeClaim(t, path, office, ids, 201504, 2));
    ScriptedPrompter p;
    auto *r = new Trpt7113_201504(t.dm(), p, Today);
    r->ShowReportFile(path);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    const QStringList kouhiSuffixes{u"Count"_s, u"Tani"_s, u"Hiyou"_s, u"Seikyu"_s};
    const QStringList law25{u"1"_s, u"430"_s, u"4000"_s, u"4000"_s};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(pages[0].text(u"itmKouhi25"_s + kouhiSuffixes[i]), law25[i]);
        QCOMPARE(pages[0].text(u"itmKouhi12Care"_s + kouhiSuffixes[i]), (QStringList{u"1"_s, u"430"_s, u"4902"_s, u"4902"_s}[i]));
    }
    // The total's claim adds up both public-expense lines: 4902 + 4000 = 8902.
    QCOMPARE(pages[0].text(u"itmKouhiGoukeiSeikyu"_s), u"8902"_s);
    // Recipient c is not insured, so the insurance total still counts a alone.
    QCOMPARE(pages[0].text(u"itmJigyouGoukeiCount"_s), u"1"_s);
    closeAndFree(r);
}

QTEST_MAIN(TestRep7113_201504)
#include "tst_rep7113_201504.moc"
