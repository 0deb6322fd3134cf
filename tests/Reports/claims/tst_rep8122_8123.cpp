/*
 * Tests the report for the 8122 and 8123 statements. Each case builds a test database with an
 * office and recipients, writes a claim file with writeClaim, opens it with ShowReportFile on a
 * new Trpt8122_8123 and inspects the pages from allPages. A sheet holds five recipient blocks. A
 * change of public-expense payer opens a new sheet whose numbering starts again at 1. A file of
 * the 201504 period, or of the kinds 8124 and 8125, ends with the no-data message instead of
 * pages. ScriptedPrompter records every message, so an empty log means the run showed none, and
 * closeAndFree ends each case.
 */
#include "ClaimFormsFixture.h"
#include "ClaimPages.h"
#include "Clock.h"
#include "Rep8122_8123.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "UnitCodeTable.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ClaimFormsFixture;
using namespace ClaimPages;

// The work copies' dates read in the century of this day.
const FixedClock Today(QDateTime(QDate(2015, 6, 10), QTime(9, 0)));

namespace {
// Builds recipient n. With a payer number, the insured number starts with H and a recipient number
// is set; without one, it starts with 0. For n = 7 and no payer, "0" + "000000007" gives
// "0000000007". For n = 2 with payer 12131011, it gives "H000000002".
Recipient person(int n, const QString &kouhi = QString())
{
    Recipient r;
    r.hihokensyaNo = (kouhi.isEmpty() ? u"0"_s : u"H"_s) + QString::number(n).rightJustified(9, u'0');
    r.name2 = QString::number(n);
    r.kouhiFutanNo = kouhi;
    r.kouhiJukyuNo = kouhi.isEmpty() ? QString() : u"1234567"_s;
    // These dates fall in 平成20, so claimBoxesAndRecipientData expects the start date as "20 4 1"
    // and the plan date as "20 325".
    r.ninteiStart = 20080401;
    r.ninteiEnd = 20090331;
    r.keikakuDate = 20080325;
    r.tanisu = 412;
    r.seikyuGaku = 4268;
    return r;
}
} // namespace

class TestRep8122_8123 : public QObject
{
    Q_OBJECT
private slots:
    void fiveBlocksASheet();
    void payerChangeStartsANumberedSheet();
    void claimBoxesAndRecipientData();
    void fileFrom200904HasNoData();
    void statementKindsOfTheForm_data();
    void statementKindsOfTheForm();
};

// Seven recipients fill the five blocks of sheet one and two blocks of sheet two. Blocks 2 to 4 of
// sheet two keep empty numbers and boxes of spaces.
void TestRep8122_8123::fiveBlocksASheet()
{
    TestDatabase t;
    const int office = addOffice(t);
    QList<int> ids;
    for (int i = 1; i <= 7; ++i)
        ids << addRecipient(t, person(i), 200903);
    const QString path = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    QVERIFY(writeClaim(t, path, office, ids, 200903));
    ScriptedPrompter p;
    auto *r = new Trpt8122_8123(t.dm(), p, Today);
    r->ShowReportFile(path);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages[0].texts(u"itmNo"_s), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    QCOMPARE(pages[1].texts(u"itmNo"_s), (QStringList{u"6"_s, u"7"_s, QString(), QString(), QString()}));
    // The name joins the family name and person()'s given name with a full-width space.
    QCOMPARE(pages[1].texts(u"itmName"_s)[1], u"山田　7"_s);
    for (int block = 2; block < 5; ++block) {
        QCOMPARE(pages[1].boxes(u"itmHiHokenNo"_s, 10, block), spaces(10));
        QCOMPARE(pages[1].boxes(u"itmServiceCode"_s, 6, block), spaces(6));
    }
    QCOMPARE(pages[0].text(u"itmSikibetu"_s), u"8123"_s);
    // Month 200903 is 平成21年3月, so the four month boxes read "21 3", with the one-digit month
    // padded by a space.
    QCOMPARE(pages[0].boxes(u"itmMonth"_s, 4), wide(u"21 3"_s));
    QCOMPARE(pages[0].text(u"itmMonthEra"_s), u"平成"_s);
    QCOMPARE(pages[0].boxes(u"itmHokensyaNo"_s, 6), wide(u"131011"_s));
    QCOMPARE(pages[0].text(u"itmJigyousyoTel"_s), u"03-1234-5678"_s);
    QCOMPARE(pages[0].text(u"itmJigyousyoName"_s), u"さくら介護予防支援センター"_s);
    QCOMPARE(pages[0].text(u"itmJigyousyoAddr"_s), u"東京都千代田区千代田1-1\nさくらビル2階"_s);
    QCOMPARE(pages[0].boxes(u"itmPostNo"_s, 7), wide(u"1234567"_s));
    QVERIFY(p.log.isEmpty());
    closeAndFree(r);
}

// Only recipient 2 carries payer 12131011. Recipients 1 and 3 share sheet one, numbered 1 and 2,
// and that sheet's payer boxes compare to an empty string. Recipient 2 goes alone on sheet two,
// numbered 1, with the payer boxes filled.
void TestRep8122_8123::payerChangeStartsANumberedSheet()
{
    TestDatabase t;
    const int office = addOffice(t);
    const QList<int> ids{addRecipient(t, person(1), 200903), addRecipient(t, person(2, u"12131011"_s), 200903),
                         addRecipient(t, person(3), 200903)};
    const QString path = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    QVERIFY(writeClaim(t, path, office, ids, 200903));
    ScriptedPrompter p;
    auto *r = new Trpt8122_8123(t.dm(), p, Today);
    r->ShowReportFile(path);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages[0].texts(u"itmNo"_s), (QStringList{u"1"_s, u"2"_s, QString(), QString(), QString()}));
    QCOMPARE(pages[0].texts(u"itmName"_s).mid(0, 2), (QStringList{u"山田　1"_s, u"山田　3"_s}));
    QCOMPARE(pages[0].boxes(u"itmKouhiFutanNo"_s, 8), QString());
    QCOMPARE(pages[1].texts(u"itmNo"_s)[0], u"1"_s);
    QCOMPARE(pages[1].boxes(u"itmKouhiFutanNo"_s, 8), wide(u"12131011"_s));
    QCOMPARE(pages[1].texts(u"itmName"_s)[0], u"山田　2"_s);
    closeAndFree(r);
}

void TestRep8122_8123::claimBoxesAndRecipientData()
{
    TestDatabase t;
    const int office = addOffice(t);
    const int id = addRecipient(t, person(1), 200903);
    const int other = addRecipient(t, person(2), 200903);
    // Deleting the second recipient's M_RIYOUSYA_KAIGODO rows leaves that block with its insured
    // number but without name or kana.
    t.exec(u"DELETE FROM M_RIYOUSYA_KAIGODO WHERE RIYOUSYA_ID = "_s + QString::number(other));
    const QString path = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    QVERIFY(writeClaim(t, path, office, {id, other}, 200903));
    ScriptedPrompter p;
    auto *r = new Trpt8122_8123(t.dm(), p, Today);
    r->ShowReportFile(path);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    const LR::PageModel &pg = pages[0];
    QCOMPARE(pg.boxes(u"itmServiceCode"_s, 6, 0), wide(u"462111"_s));
    QCOMPARE(pg.texts(u"itmTaniSu1"_s)[0], QString());
    QCOMPARE(pg.texts(u"itmTaniSu3"_s)[0], QString());
    // Units and claim come from person()'s 412 and 4268, printed in the six boxes of the first
    // block.
    QCOMPARE(pg.boxes(u"itmTaniSu"_s, 6, 0), wide(u"412"_s));
    QCOMPARE(pg.boxes(u"itmSeikyuGaku"_s, 6, 0), wide(u"4268"_s));
    QCOMPARE(pg.texts(u"itmWareki3"_s)[0], u"③.昭和"_s);
    QCOMPARE(pg.boxes(u"itmBirthDay"_s, 6, 0), wide(u"10 4 2"_s));
    QCOMPARE(pg.texts(u"itmSex2"_s)[0], u"②.女"_s);
    QCOMPARE(pg.texts(u"itmKaigodo"_s)[0], u"12 "_s + GetKaigodoName(12));
    QCOMPARE(pg.boxes(u"itmStartDate"_s, 6, 0), wide(u"20 4 1"_s));
    QCOMPARE(pg.texts(u"itmStartEra"_s)[0], u"平成"_s);
    QCOMPARE(pg.boxes(u"itmKeikakuDate"_s, 6, 0), wide(u"20 325"_s));
    // No certification row under the insured number: no kana, no name.
    QCOMPARE(pg.texts(u"itmName"_s)[1], QString());
    QCOMPARE(pg.texts(u"itmFurigana"_s)[1], QString());
    QCOMPARE(pg.boxes(u"itmHiHokenNo"_s, 10, 1), wide(u"0000000002"_s));
    closeAndFree(r);
}

// A claim for month 201504 gives this report nothing to print. The only outcome is the single
// no-data message.
void TestRep8122_8123::fileFrom200904HasNoData()
{
    TestDatabase t;
    const int office = addOffice(t);
    const QString path = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    QVERIFY(writeClaim(t, path, office, {addRecipient(t, person(1), 201504)}, 201504));
    ScriptedPrompter p;
    auto *r = new Trpt8122_8123(t.dm(), p, Today);
    r->ShowReportFile(path);
    QCOMPARE(p.texts(), QStringList{u"印刷対象データがありません．"_s});
    closeAndFree(r);
}

// The form prints both statements of its period, 様式第七 ("8122") and 様式第七の二 ("8123"), and
// neither of those from 200904.
void TestRep8122_8123::statementKindsOfTheForm_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<bool>("printed");
    QTest::newRow("様式第七の二") << QByteArray("8123") << true;
    QTest::newRow("様式第七") << QByteArray("8122") << true;
    QTest::newRow("様式第七の二 from 200904") << QByteArray("8125") << false;
    QTest::newRow("様式第七 from 200904") << QByteArray("8124") << false;
}

void TestRep8122_8123::statementKindsOfTheForm()
{
    QFETCH(QByteArray, kind);
    QFETCH(bool, printed);
    TestDatabase t;
    const int office = addOffice(t);
    const QString path = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    QVERIFY(writeClaim(t, path, office, {addRecipient(t, person(1), 200903)}, 200903));
    // retypeRecords rewrites the file's 8123 records as the row's kind, and the count 1 shows that
    // the one statement changed. Kinds 8122 and 8123 print with the kind in itmSikibetu. Kinds
    // 8124 and 8125 give the no-data message.
    QCOMPARE(retypeRecords(path, "8123", kind), 1);
    ScriptedPrompter p;
    auto *r = new Trpt8122_8123(t.dm(), p, Today);
    r->ShowReportFile(path);
    if (printed) {
        const auto pages = allPages(r);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages[0].text(u"itmSikibetu"_s), QString::fromLatin1(kind));
        QCOMPARE(pages[0].texts(u"itmName"_s)[0], u"山田　1"_s);
        QVERIFY(p.log.isEmpty());
    } else {
        QCOMPARE(p.texts(), QStringList{u"印刷対象データがありません．"_s});
    }
    closeAndFree(r);
}

QTEST_MAIN(TestRep8122_8123)
#include "tst_rep8122_8123.moc"
