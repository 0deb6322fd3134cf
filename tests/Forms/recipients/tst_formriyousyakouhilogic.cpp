// The public-expense and reduction editors: their checks, the period overlap tests of 追加 and 編集,
// the placement of a new row and what their saves store.
#include "FormRiyousyaKouhiLogic.h"
#include "RiyousyaFixture.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace RiyousyaFixture;

class TestFormRiyousyaKouhiLogic : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void kouhiChecks_data();
    void kouhiChecks();
    void kouhiOverlaps_data();
    void kouhiOverlaps();
    void kouhiEditChecksOverlapsToo();
    void kouhiClearAlsoClearsTheSelfPayment();
    void kouhiAmountsRoundTrip();
    void keigenChecks_data();
    void keigenChecks();
    void keigenOverlapsAnyRow();
    void newPeriodPlacement_data();
    void newPeriodPlacement();
    void keigenBlankStartIsStoredAsZero();

private:
    // Fills the 公費 fields with a valid entry for the given law code and period. kouhiChosen runs
    // right after selectCode, so the law's own values, such as KyufuRitu of 100 for law 12, are in
    // place before the numbers and dates are set.
    void fillKouhi(const QString &law, const QString &start, const QString &end);
    std::unique_ptr<TestDatabase> m_db;
    // Reset in init before either logic object is built, so each test starts with an empty log.
    // Both logic objects are handed this one prompter, so texts() holds the messages of either.
    ScriptedPrompter m_prompter;
    std::unique_ptr<RiyousyaKouhiLogic> m_k;
    std::unique_ptr<RiyousyaKeigenLogic> m_g;
};

void TestFormRiyousyaKouhiLogic::init()
{
    m_db = std::make_unique<TestDatabase>();
    // Recipient 1 is the id that the round-trip tests pass to save and load.
    m_db->exec(u"INSERT INTO M_RIYOUSYA (RIYOUSYA_ID, RIYOUSYA_NAME1) VALUES (1, '山田')"_s);
    m_prompter = ScriptedPrompter();
    m_k = std::make_unique<RiyousyaKouhiLogic>(m_db->dm(), m_prompter);
    // Only the 公費 logic gets FormCreate here. A new 公費 logic also needs it before load, as
    // kouhiAmountsRoundTrip shows.
    m_k->FormCreate();
    m_g = std::make_unique<RiyousyaKeigenLogic>(m_db->dm(), m_prompter);
}

void TestFormRiyousyaKouhiLogic::cleanup()
{
    // Checked first, so a test that raised a question no answer was scripted for fails and lists
    // those questions joined by |.
    QVERIFY2(m_prompter.unexpectedQuestions.isEmpty(), qPrintable(m_prompter.unexpectedQuestions.join(u'|')));
    // The logic objects are destroyed before the database whose dm() they were built with.
    m_k.reset();
    m_g.reset();
    m_db.reset();
}

void TestFormRiyousyaKouhiLogic::fillKouhi(const QString &law, const QString &start, const QString &end)
{
    m_k->Kouhi.selectCode(law);
    m_k->kouhiChosen();
    m_k->FutanNo = u"12131015"_s;
    m_k->JyukyuNo = u"1234567"_s;
    m_k->StartDate = start;
    m_k->EndDate = end;
}

void TestFormRiyousyaKouhiLogic::kouhiChecks_data()
{
    // Each row names one mistake made to an otherwise valid entry, the field that must get focus
    // and the single message expected. An empty message means add succeeds, no focus is set and
    // nothing is said.
    QTest::addColumn<int>("mistake");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("message");
    QTest::newRow("no law") << 0 << u"ComboBoxKouhi"_s << u"公費情報を選択してください。"_s;
    QTest::newRow("rate 0") << 1 << u"EditKouhiKyufuRitu"_s << u"給付率を入力して下さい。"_s;
    QTest::newRow("payer 7") << 2 << u"EditKouhiFutanNo"_s << u"負担者番号を８桁で入力して下さい。"_s;
    QTest::newRow("recipient 6") << 3 << u"EditKouhiJyukyuNo"_s << u"受給者番号を７桁で入力して下さい。"_s;
    QTest::newRow("bad start") << 4 << u"EditKouhiStartDate"_s << u"有効開始年月日を入力して下さい。"_s;
    QTest::newRow("bad end") << 5 << u"EditKouhiEndDate"_s << u"有効終了年月日を入力して下さい。"_s;
    QTest::newRow("start after end") << 6 << u"EditKouhiStartDate"_s << u"有効期間は開始日＜＝終了日で入力して下さい。"_s;
    QTest::newRow("blank dates pass") << 7 << QString() << QString();
    QTest::newRow("payer with a letter") << 8 << u"EditKouhiFutanNo"_s << u"負担者番号は半角の数字で入力して下さい。"_s;
    QTest::newRow("recipient full-width") << 9 << u"EditKouhiJyukyuNo"_s << u"受給者番号は半角の数字で入力して下さい。"_s;
}

void TestFormRiyousyaKouhiLogic::kouhiChecks()
{
    QFETCH(int, mistake);
    QFETCH(QString, message);
    // The valid base period is 2015-04-01 to 2016-03-31.
    fillKouhi(u"12"_s, u"平成27年4月1日"_s, u"平成28年3月31日"_s);
    QCOMPARE(m_k->KyufuRitu, u"100"_s);
    switch (mistake) {
    case 0: m_k->Kouhi.ItemIndex = -1; break;
    case 1: m_k->KyufuRitu = u"0"_s; break;
    // Seven digits, one short of the eight the message asks for. Case 3 is likewise six digits,
    // one short of seven.
    case 2: m_k->FutanNo = u"1213101"_s; break;
    case 3: m_k->JyukyuNo = u"123456"_s; break;
    case 4: m_k->StartDate = u"x"_s; break;
    case 5: m_k->EndDate = u"x"_s; break;
    // 2016-04-01 is one day after the end date of 2016-03-31, so start > end.
    case 6: m_k->StartDate = u"平成28年4月1日"_s; break;
    // Both dates blank is accepted, so an open period on both sides passes the checks.
    case 7: m_k->StartDate.clear(); m_k->EndDate.clear(); break;
    case 8: m_k->FutanNo = u"1213101A"_s; break;
    // Seven full-width digits have the right length but the wrong kind of digit. They get the
    // half-width message, not the length message of case 3.
    case 9: m_k->JyukyuNo = u"１２３４５６７"_s; break;
    }
    QCOMPARE(m_k->add(), message.isEmpty());
    // On success FocusField must be empty, like the row's focus column.
    QTEST(m_k->FocusField, "focus");
    QCOMPARE(m_prompter.texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

void TestFormRiyousyaKouhiLogic::kouhiOverlaps_data()
{
    QTest::addColumn<QString>("law");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("accepted");
    // The existing period: law 12, 2015-04-01 .. 2016-03-31.
    QTest::newRow("starts inside") << u"12"_s << u"平成27年10月1日"_s << u"平成29年3月31日"_s << false;
    // Ending on 2015-04-01, the existing period's first day, is still refused, so the overlap test
    // counts both ends as inclusive.
    QTest::newRow("ends inside") << u"12"_s << u"平成26年4月1日"_s << u"平成27年4月1日"_s << false;
    QTest::newRow("encloses it") << u"12"_s << u"平成26年4月1日"_s << u"平成29年3月31日"_s << false;
    // A blank end is treated as having no end, so starting in 2014 encloses the existing period.
    QTest::newRow("open end enclosing") << u"12"_s << u"平成26年4月1日"_s << QString() << false;
    // The same period under law 51 is accepted, so only rows of the same law are compared.
    QTest::newRow("other law") << u"51"_s << u"平成27年4月1日"_s << u"平成28年3月31日"_s << true;
    // 2016-04-01 is the day after the existing end, so an open period starting then is accepted.
    QTest::newRow("after it") << u"12"_s << u"平成28年4月1日"_s << QString() << true;
}

void TestFormRiyousyaKouhiLogic::kouhiOverlaps()
{
    QFETCH(QString, law);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(bool, accepted);
    fillKouhi(u"12"_s, u"平成27年4月1日"_s, u"平成28年3月31日"_s);
    QVERIFY(m_k->add());
    fillKouhi(law, start, end);
    QCOMPARE(m_k->add(), accepted);
    // A refused add leaves the grid as it was, with one row.
    QCOMPARE(m_k->Grid.count(), accepted ? 2 : 1);
    if (!accepted) {
        QCOMPARE(m_prompter.texts(), QStringList{u"すでに同一の公費情報が有効期間内に登録されています。"_s});
        QCOMPARE(m_k->FocusField, u"EditKouhiStartDate"_s);
    }
}

void TestFormRiyousyaKouhiLogic::kouhiEditChecksOverlapsToo()
{
    fillKouhi(u"12"_s, u"平成27年4月1日"_s, u"平成28年3月31日"_s);
    QVERIFY(m_k->add());
    fillKouhi(u"12"_s, u"平成28年4月1日"_s, u"平成29年3月31日"_s);
    QVERIFY(m_k->add());
    // Editing the selected row into the other one's period is refused; within its own, allowed.
    m_k->selectRow(0);
    m_k->StartDate = u"平成27年10月1日"_s;
    QVERIFY(!m_k->edit());
    QCOMPARE(m_prompter.texts(), QStringList{u"すでに同一の公費情報が有効期間内に登録されています。"_s});
    m_k->selectRow(0);
    m_k->EndDate = u"平成30年3月31日"_s;
    m_k->StartDate = u"平成28年5月1日"_s;
    QVERIFY(m_k->edit());
}

void TestFormRiyousyaKouhiLogic::kouhiClearAlsoClearsTheSelfPayment()
{
    fillKouhi(u"12"_s, u"平成27年4月1日"_s, QString());
    m_k->JikoFutan = u"1,000"_s;
    // clear empties JikoFutan as well as the law choice and the numbers.
    m_k->clear();
    QVERIFY(m_k->JikoFutan.isEmpty());
    QVERIFY(!m_k->Kouhi.selected());
    QVERIFY(m_k->FutanNo.isEmpty());
}

void TestFormRiyousyaKouhiLogic::kouhiAmountsRoundTrip()
{
    fillKouhi(u"12"_s, u"平成27年4月1日"_s, QString());
    // First row: law 12, open end, self-payment 1234. Second row: law 51, closed period, no
    // amount.
    m_k->JikoFutan = u"1234"_s;
    QVERIFY(m_k->add());
    fillKouhi(u"51"_s, u"平成27年4月1日"_s, u"平成28年3月31日"_s);
    m_k->JikoFutan.clear();
    QVERIFY(m_k->add());
    m_k->save(1);
    // save works inside tr(), and that transaction is committed before the rows are read back.
    m_db->tr().commit();
    // The open end of the law 12 row is stored as 99999999.
    QCOMPARE(m_db->scalar(u"SELECT KOUHI_SUPPLY_END_DATE FROM M_RIYOUSYA_KOUHI WHERE KOUHI_NO = 12"_s), 99999999);
    RiyousyaKouhiLogic reloaded(m_db->dm(), m_prompter);
    reloaded.FormCreate();
    reloaded.load(1);
    QCOMPARE(reloaded.Grid.count(), 2);
    QStringList amounts, ends;
    for (const QStringList &row : reloaded.Grid.Rows) {
        // The amount comes back formatted as 1,234, and the open end comes back blank rather than
        // 99999999.
        amounts << row[RiyousyaKouhiLogic::ColJikoFutan];
        ends << row[RiyousyaKouhiLogic::ColEnd];
    }
    // Grid order is not assumed. After sorting, the blank amount comes before 1,234.
    amounts.sort();
    QCOMPARE(amounts, (QStringList{QString(), u"1,234"_s}));
    QVERIFY(ends.contains(QString()));
}

void TestFormRiyousyaKouhiLogic::keigenChecks_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("message");
    // Rate checks come first: blank, then above 100. Date checks follow and use 25 as a valid
    // rate. With a rate of 100 and both dates blank the entry passes, so 100 is the inclusive
    // upper bound.
    QTest::newRow("no rate") << QString() << QString() << QString() << u"EditKeigenKyufuRitu"_s << u"減額割合を入力して下さい。"_s;
    QTest::newRow("101") << u"101"_s << QString() << QString() << u"EditKeigenKyufuRitu"_s << u"減額割合を１００以下で入力して下さい。"_s;
    QTest::newRow("bad start") << u"25"_s << u"x"_s << QString() << u"EditKeigenStartDate"_s << u"有効開始年月日を入力して下さい。"_s;
    QTest::newRow("bad end") << u"25"_s << QString() << u"x"_s << u"EditKeigenEndDate"_s << u"有効終了年月日を入力して下さい。"_s;
    QTest::newRow("start after end") << u"25"_s << u"平成28年4月1日"_s << u"平成28年3月31日"_s << u"EditKeigenStartDate"_s
                                     << u"有効期間は開始日＜＝終了日で入力して下さい。"_s;
    QTest::newRow("100 passes") << u"100"_s << QString() << QString() << QString() << QString();
}

void TestFormRiyousyaKouhiLogic::keigenChecks()
{
    QFETCH(QString, rate);
    QFETCH(QString, message);
    m_g->KyufuRitu = rate;
    QFETCH(QString, start);
    QFETCH(QString, end);
    m_g->StartDate = start;
    m_g->EndDate = end;
    QCOMPARE(m_g->add(), message.isEmpty());
    QTEST(m_g->FocusField, "focus");
    QCOMPARE(m_prompter.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // rateExit applies the same 100 bound by itself: 101 is refused and 100 passes.
    m_g->KyufuRitu = u"101"_s;
    QVERIFY(!m_g->rateExit());
    m_g->KyufuRitu = u"100"_s;
    QVERIFY(m_g->rateExit());
}

void TestFormRiyousyaKouhiLogic::keigenOverlapsAnyRow()
{
    m_g->KyufuRitu = u"25"_s;
    m_g->StartDate = u"平成27年4月1日"_s;
    m_g->EndDate = u"平成28年3月31日"_s;
    QVERIFY(m_g->add());
    // A different rate does not matter. The reduction check compares against every row, unlike the
    // per-law 公費 check.
    m_g->KyufuRitu = u"50"_s;
    m_g->StartDate = u"平成26年4月1日"_s;
    m_g->EndDate = u"平成29年3月31日"_s; // encloses the first
    QVERIFY(!m_g->add());
    QCOMPARE(m_prompter.texts(), QStringList{u"すでに社福軽減情報が期間内に登録されています。"_s});
    // 2015-03-31 is the day before the first row starts, so there is no overlap and add succeeds.
    m_g->EndDate = u"平成27年3月31日"_s;
    QVERIFY(m_g->add());
    // 編集 of the second into the first's period is refused.
    m_g->EndDate = u"平成27年4月1日"_s;
    // add left its new row selected, so edit changes that row. Its end of 2015-04-01 is the first
    // row's start day, an inclusive overlap.
    QVERIFY(!m_g->edit());
}

void TestFormRiyousyaKouhiLogic::newPeriodPlacement_data()
{
    QTest::addColumn<QString>("start");
    // at is the index that Grid.Selected must hold after add. 2014-04-01 goes to 0, while
    // 2015-10-01 and 2018-04-01 both go to 2.
    QTest::addColumn<int>("at");
    // Rows newest first: 2017-04-01, 2016-04-01, 2015-04-01.
    QTest::newRow("before every row") << u"平成26年4月1日"_s << 0;
    QTest::newRow("after the oldest") << u"平成27年10月1日"_s << 2;
    QTest::newRow("after every row") << u"平成30年4月1日"_s << 2;
}

void TestFormRiyousyaKouhiLogic::newPeriodPlacement()
{
    QFETCH(QString, start);
    for (const QString &s : {u"平成29年4月1日"_s, u"平成28年4月1日"_s, u"平成27年4月1日"_s})
        m_g->Grid.Rows << QStringList{QString(), u"10"_s, s, s};
    m_g->KyufuRitu = u"10"_s;
    m_g->StartDate = start;
    m_g->EndDate = start;
    QVERIFY(m_g->add());
    QTEST(m_g->Grid.Selected, "at");
    // The selected index must point at the row carrying the new start, not just at some row.
    QCOMPARE(m_g->Grid.cell(m_g->Grid.Selected, RiyousyaKeigenLogic::ColStart), start);
}

void TestFormRiyousyaKouhiLogic::keigenBlankStartIsStoredAsZero()
{
    m_g->KyufuRitu = u"25"_s;
    // Rate only, with both dates left blank.
    QVERIFY(m_g->add());
    m_g->save(1);
    m_db->tr().commit();
    // A blank start is stored as 0 and a blank end as 99999999.
    QCOMPARE(m_db->scalar(u"SELECT KEIGEN_SUPPLY_START_DATE FROM M_RIYOUSYA_KEIGEN"_s), 0);
    QCOMPARE(m_db->scalar(u"SELECT KEIGEN_SUPPLY_END_DATE FROM M_RIYOUSYA_KEIGEN"_s), 99999999);
}

QTEST_GUILESS_MAIN(TestFormRiyousyaKouhiLogic)
#include "tst_formriyousyakouhilogic.moc"
