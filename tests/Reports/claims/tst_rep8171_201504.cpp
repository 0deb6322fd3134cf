/*
 * Tests the 8171 statement report on claims for 201504, written by writeClaim with last argument 2
 * into tmpYobocareSeikyu.csv. Each case opens the file with ShowReportFile on a Trpt8171_201504
 * and checks one page per recipient, sorted by insurer. The checks cover the split between
 * public-expense and 事業分 totals, the struck-out cells, the certification frame and the rows the
 * report leaves committed in P_KYUFU_SEIKYU. A file written with argument 1 yields only the
 * no-data message.
 */
#include "ClaimFormsFixture.h"
#include "ClaimPages.h"
#include "Clock.h"
#include "Rep8171_201504.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "UnitCodeTable.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ClaimFormsFixture;
using namespace ClaimPages;

// The work copies' dates read in the century of this day.
const FixedClock Today(QDateTime(QDate(2015, 6, 10), QTime(9, 0)));

class TestRep8171_201504 : public QObject
{
    Q_OBJECT
private slots:
    void pagePerRecipientInInsurerOrder();
    void workTableRowsAreCommittedWithoutOfficeKind();
    void comprehensiveFileWithoutRecipientsHasNoData();
    void publicExpenseAloneByLaw_data();
    void publicExpenseAloneByLaw();
};

// A recipient without care insurance under law 12 or law 25 is claimed from the public expense
// alone: the statement shows the payer and recipient numbers, the rate 100, the line's public-
// expense count and units and the 公費分 totals, and leaves the 事業分 empty. An insured recipient
// with a payer number beside shows none of it.
void TestRep8171_201504::publicExpenseAloneByLaw_data()
{
    // The first two rows differ only in the payer's law number. The third keeps an ordinary
    // insured number beside the same payer and expects kouhi false.
    QTest::addColumn<QString>("hihokensyaNo");
    QTest::addColumn<QString>("payer");
    QTest::addColumn<bool>("kouhi");
    QTest::newRow("law 12") << u"H000067890"_s << u"12131011"_s << true;
    QTest::newRow("law 25") << u"H000067890"_s << u"25131011"_s << true;
    QTest::newRow("insured with law 12") << u"0000067890"_s << u"12131011"_s << false;
}

void TestRep8171_201504::publicExpenseAloneByLaw()
{
    QFETCH(QString, hihokensyaNo);
    QFETCH(QString, payer);
    QFETCH(bool, kouhi);
    TestDatabase t;
    const int office = addOffice(t);
    Recipient a;
    a.hihokensyaNo = hihokensyaNo;
    a.kouhiFutanNo = payer;
    a.kouhiJukyuNo = u"1234567"_s;
    // The hex literal's digits are what the service-code boxes print, "AF2111".
    a.serviceCode = 0xAF2111;
    const QString path = t.dir() + u"/tmpYobocareSeikyu.csv"_s;
    QVERIFY(writeClaim(t, path, office, {addRecipient(t, a, 201504)}, 201504, 2));
    ScriptedPrompter p;
    auto *r = new Trpt8171_201504(t.dm(), p, Today);
    r->ShowReportFile(path);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    const LR::PageModel &pg = pages[0];
    // Without kouhi, the payer and recipient boxes compare to an empty string, while the rate,
    // count and units compare to spaces. With kouhi, the same 430 units and 4902 claim move from
    // the 事業分 totals to the 公費分 totals.
    QCOMPARE(pg.boxes(u"itmKouhiFutanNo"_s, 8), kouhi ? wide(payer) : QString());
    QCOMPARE(pg.boxes(u"itmKouhiJukyuNo"_s, 7), kouhi ? wide(u"1234567"_s) : QString());
    QCOMPARE(pg.boxes(u"itmKouhikyufuRitu"_s, 3), kouhi ? wide(u"100"_s) : spaces(3));
    QCOMPARE(pg.boxes(u"itmKouhiKaisu"_s, 2, 0), kouhi ? wide(u" 1"_s) : spaces(2));
    QCOMPARE(pg.boxes(u"itmKouhiTani"_s, 6, 0), kouhi ? wide(u"   430"_s) : spaces(6));
    QCOMPARE(pg.boxes(u"itmSyukeiKouhiTani"_s, 6), kouhi ? wide(u"   430"_s) : spaces(6));
    QCOMPARE(pg.boxes(u"itmSyukeiKouhiClaim"_s, 6), kouhi ? wide(u"  4902"_s) : spaces(6));
    QCOMPARE(pg.boxes(u"itmSyukeiJigyouTani"_s, 6), kouhi ? spaces(6) : wide(u"   430"_s));
    QCOMPARE(pg.boxes(u"itmSyukeiJigyouClaim"_s, 6), kouhi ? spaces(6) : wide(u"  4902"_s));
    QVERIFY(p.log.isEmpty());
    closeAndFree(r);
}

void TestRep8171_201504::pagePerRecipientInInsurerOrder()
{
    TestDatabase t;
    const int office = addOffice(t);
    Recipient a;
    a.hihokensyaNo = u"0000012345"_s;
    // a is placed under insurer 131029, and b keeps the default, which prints as 131011. So b's
    // page comes first although a is added first.
    a.hokensyaNo = u"131029"_s;
    a.serviceCode = 0xAF2111;
    a.syoki = 300;
    a.rensyou = 300;
    a.seikyuGaku = 11742;
    a.birthday = 19300115;
    Recipient b;
    b.name1 = u"佐藤"_s;
    b.name2 = u"一郎"_s;
    b.kana = u"ｻﾄｳｲﾁﾛｳ"_s;
    b.hihokensyaNo = u"0000067890"_s;
    b.serviceCode = 0xAF2111;
    // Sex 1 marks ①.男, and the birthday 19250101 marks ②.大正 with boxes "14 1 1".
    b.sex = 1;
    b.kaigodo = 13;
    b.birthday = 19250101;
    // 20190501 is 令和1年5月1日, read as " 1 5 1".
    b.ninteiStart = 20190501;
    const QString path = t.dir() + u"/tmpYobocareSeikyu.csv"_s;
    QVERIFY(writeClaim(t, path, office, {addRecipient(t, a, 201504), addRecipient(t, b, 201504)}, 201504, 2));
    ScriptedPrompter p;
    auto *r = new Trpt8171_201504(t.dm(), p, Today);
    r->ShowReportFile(path);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 2);
    // Insurer 131011 (佐藤) sorts before 131029 (山田), whatever the order in the file.
    const LR::PageModel &sato = pages[0];
    QCOMPARE(sato.text(u"itmName"_s), u"佐藤　一郎"_s);
    QCOMPARE(sato.boxes(u"itmHokensyaNo"_s, 6), wide(u"131011"_s));
    QCOMPARE(sato.boxes(u"itmHiHokenNo"_s, 10), wide(u"0000067890"_s));
    QCOMPARE(sato.text(u"itmWareki"_s), u"１.明治 ②.大正 ３.昭和"_s);
    QCOMPARE(sato.boxes(u"itmBirthDay"_s, 6), wide(u"14 1 1"_s));
    QCOMPARE(sato.text(u"itmSex_1"_s) + sato.text(u"itmSex_2"_s), u"①.男２.女"_s);
    QCOMPARE(sato.text(u"itmKaigoDo"_s), GetKaigodoName201404(13));
    QCOMPARE(sato.text(u"itmStartEra"_s), u"令和"_s);
    QCOMPARE(sato.boxes(u"itmStartDate"_s, 6), wide(u" 1 5 1"_s));
    QCOMPARE(sato.text(u"itmEndEra"_s), u"平成"_s);
    QCOMPARE(sato.boxes(u"itmMonth"_s, 4), wide(u"27 4"_s));
    QCOMPARE(sato.text(u"itmMonthEra"_s), u"平成"_s);
    QCOMPARE(sato.boxes(u"itmJigyouNo"_s, 10), wide(OfficeCode));
    QCOMPARE(sato.text(u"itmJigyousyoName"_s), u"さくら介護予防支援センター"_s);
    QCOMPARE(sato.text(u"itmJigyousyoAddr"_s), u"東京都千代田区千代田1-1\nさくらビル2階"_s);
    QCOMPARE(sato.boxes(u"itmPostNo"_s, 7), wide(u"1234567"_s));
    QCOMPARE(sato.boxes(u"itmServiceCode"_s, 6, 0), wide(u"AF2111"_s));
    QCOMPARE(sato.boxes(u"itmServiceCode"_s, 6, 1), spaces(6));
    QCOMPARE(sato.boxes(u"itmSyukeiJigyouTani"_s, 6), wide(u"   430"_s));
    QCOMPARE(sato.boxes(u"itmSyukeiJigyouClaim"_s, 6), wide(u"  4902"_s));

    const LR::PageModel &yamada = pages[1];
    QCOMPARE(yamada.text(u"itmName"_s), u"山田　花子"_s);
    QCOMPARE(yamada.text(u"itmWareki"_s), u"１.明治 ２.大正 ③.昭和"_s);
    QCOMPARE(yamada.text(u"itmSex_1"_s) + yamada.text(u"itmSex_2"_s), u"１.男②.女"_s);
    const QStringList names = yamada.texts(u"itmSeviceNaiyou"_s);
    // Ten service-name rows. a's three lines, AF2111, AF4001 and AF6131, fill rows 0 to 2, and row
    // 3 is empty.
    QCOMPARE(names.size(), 10);
    QCOMPARE(names[0], GetJigyouSienServiceName(0xAF2111));
    QVERIFY(!names[0].isEmpty());
    QCOMPARE(names[1], GetJigyouSienServiceName(0xAF4001));
    QCOMPARE(names[2], GetJigyouSienServiceName(0xAF6131));
    QCOMPARE(names[3], QString());
    QCOMPARE(yamada.boxes(u"itmServiceCode"_s, 6, 1), wide(u"AF4001"_s));
    QCOMPARE(yamada.boxes(u"itmServiceCode"_s, 6, 2), wide(u"AF6131"_s));
    QCOMPARE(yamada.boxes(u"itmTaniSu"_s, 4, 0), wide(u" 430"_s));
    QCOMPARE(yamada.boxes(u"itmKaisu"_s, 2, 0), wide(u" 1"_s));
    QCOMPARE(yamada.boxes(u"itmServiceTani"_s, 6, 1), wide(u"   300"_s));
    // An insured recipient's lines leave the public-expense units blank.
    QCOMPARE(yamada.boxes(u"itmKouhiTani"_s, 6, 0), spaces(6));
    QCOMPARE(yamada.boxes(u"itmServiceTani"_s, 6, 3), spaces(6));
    // Totals from the recipient's "10" record; 1140 reads 11.40 円／単位 around the point.
    QCOMPARE(yamada.boxes(u"itmSyukeiJigyouTani"_s, 6), wide(u"  1030"_s));
    QCOMPARE(yamada.boxes(u"itmSyukeiTanka"_s, 4), wide(u"1140"_s));
    QCOMPARE(yamada.boxes(u"itmSyukeiJigyouClaim"_s, 6), wide(u" 11742"_s));
    QCOMPARE(yamada.boxes(u"itmSyukeiKouhiTani"_s, 6), spaces(6));
    QCOMPARE(yamada.boxes(u"itmKouhikyufuRitu"_s, 3), spaces(3));
    // The 住所地特例 band prints empty; the cells that do not apply are struck out.
    QCOMPARE(yamada.texts(u"itmJusyoServiceNaiyou"_s), QStringList(3, QString()));
    QCOMPARE(yamada.boxes(u"itmJusyoServiceCode"_s, 6, 0), spaces(6));
    // Counts the line elements on the page, which are the strike-outs; exactly two are expected.
    int lines = 0;
    for (const LR::Element &e : yamada.elements)
        lines += e.kind == LR::Element::Line ? 1 : 0;
    QCOMPARE(lines, 2);
    // The 認定有効期間 frame holds its whole row: both eras, every day box, から and まで.
    const QRectF frame = yamada.find(u"LRItemNinteiFrame"_s)->rect;
    // Gathers both eras, から, まで, six date boxes for each date and three labels for each. Every
    // element must exist and lie wholly inside the frame's rectangle.
    QStringList row{u"itmStartEra"_s, u"LRItemKara"_s, u"itmEndEra"_s, u"LRItemMade"_s};
    for (int i = 1; i <= 6; ++i)
        row << u"itmStartDate%1"_s.arg(i) << u"itmEndDate%1"_s.arg(i);
    for (int i = 1; i <= 3; ++i)
        row << u"itmStartDateLabel%1"_s.arg(i) << u"itmEndDateLabel%1"_s.arg(i);
    for (const QString &name : std::as_const(row)) {
        const LR::Element *e = yamada.find(name);
        QVERIFY2(e, qPrintable(name));
        QVERIFY2(frame.contains(e->rect), qPrintable(name));
    }
    QVERIFY(p.log.isEmpty());
    closeAndFree(r);
}

void TestRep8171_201504::workTableRowsAreCommittedWithoutOfficeKind()
{
    TestDatabase t;
    const int office = addOffice(t);
    Recipient a;
    a.hihokensyaNo = u"0000012345"_s;
    a.serviceCode = 0xAF2111;
    const QString path = t.dir() + u"/tmpYobocareSeikyu.csv"_s;
    QVERIFY(writeClaim(t, path, office, {addRecipient(t, a, 201504)}, 201504, 2));
    ScriptedPrompter p;
    auto *r = new Trpt8171_201504(t.dm(), p, Today);
    r->ShowReportFile(path);
    QVERIFY(p.log.isEmpty());
    // Committed: a rollback of whatever is still open keeps them.
    t.tr().rollbackQuietly();
    // The one 430-unit 8171 row with LOAD_NO 2 and a NULL JIGYOUSYO_KUBUN must still be there
    // after the rollback.
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM P_KYUFU_SEIKYU WHERE JIGYOUSYO_KUBUN IS NULL AND SIKIBETU = 8171"
                      " AND LOAD_NO = 2 AND TANISU = 430"_s),
             1);
    closeAndFree(r);
}

void TestRep8171_201504::comprehensiveFileWithoutRecipientsHasNoData()
{
    TestDatabase t;
    const int office = addOffice(t);
    Recipient a;
    a.hihokensyaNo = u"0000012345"_s;
    const QString path = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    // With last argument 1 the file is tmpKyufuSeikyu.csv. Although it holds a recipient, this
    // report finds nothing to print in it and shows only the no-data message.
    QVERIFY(writeClaim(t, path, office, {addRecipient(t, a, 201504)}, 201504, 1));
    ScriptedPrompter p;
    auto *r = new Trpt8171_201504(t.dm(), p, Today);
    r->ShowReportFile(path);
    QCOMPARE(p.texts(), QStringList{u"印刷対象データがありません．"_s});
    closeAndFree(r);
}

QTEST_MAIN(TestRep8171_201504)
#include "tst_rep8171_201504.moc"
