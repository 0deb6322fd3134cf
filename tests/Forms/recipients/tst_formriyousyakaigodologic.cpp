// The certification page's editor: its checks and messages, the row operations, the plan office
// and care-manager lists, and what its save stores.
#include "FormRiyousyaKaigodoLogic.h"
#include "RiyousyaFixture.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace RiyousyaFixture;
using K = RiyousyaKaigodoLogic;

// Tests RiyousyaKaigodoLogic (K) with no widgets. Every test starts from a fresh database holding
// the fixture's masters. The ScriptedPrompter records each message and question the logic raises,
// so a test can check the exact wording, the flags and how many were raised.
class TestFormRiyousyaKaigodoLogic : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checks_data();
    void checks();
    void duplicateInsuredNumberAsks();
    void addPlacesByStart_data();
    void addPlacesByStart();
    void editWithoutRowsStoresNothing();
    void planMakerFillsTheOfficeList();
    void careManagerNumbersKeepEightDigits();
    void entrustedOfficeRoundTrip();
    void clearKeepsTheEntrustedOffices();
    void typeAheadMatchesTheShownCode();
    void insurerNumberAndComboFollowEachOther();
    void emptyEndDateIsStoredOpen();

private:
    void fillValid();
    std::unique_ptr<TestDatabase> m_db;
    ScriptedPrompter m_prompter;
    std::unique_ptr<K> m_k;
};

// The order matters: the logic is built on the database's dm and the prompter, so both must exist
// first. Resetting the prompter drops any log or scripted answers left by an earlier test.
// FormCreate runs before any test body, and tests such as entrustedOfficeRoundTrip read its lists
// straight away.
void TestFormRiyousyaKaigodoLogic::init()
{
    m_db = std::make_unique<TestDatabase>();
    addMasters(*m_db);
    m_prompter = ScriptedPrompter();
    m_k = std::make_unique<K>(m_db->dm(), m_prompter);
    m_k->FormCreate();
}

void TestFormRiyousyaKaigodoLogic::cleanup()
{
    // Fails the test if the logic asked a question that no test gave an answer for.
    QVERIFY2(m_prompter.unexpectedQuestions.isEmpty(), qPrintable(m_prompter.unexpectedQuestions.join(u'|')));
    // The logic is released before the database it was built from.
    m_k.reset();
    m_db.reset();
}

// Sets every field that add checks to a value that passes. Insurer 131001 is in the fixture, the
// insured number has ten digits, the rate is 90, and start is before end. The plan maker is the
// own office, with office 1 selected. Calling kyotakuChosen after selectCode does what the screen
// does on a choice. It fills the care-manager list from office 1, which
// careManagerNumbersKeepEightDigits relies on.
void TestFormRiyousyaKaigodoLogic::fillValid()
{
    K &k = *m_k;
    k.HokensyaNo = u"131001"_s;
    k.HiHokensyaNo = u"0000012345"_s;
    k.KyufuRitu = u"90"_s;
    k.keikakuClicked(K::Kyoytaku);
    k.Kyotaku.selectCode(u"1"_s);
    k.kyotakuChosen();
    k.Kaigodo.selectCode(u"21"_s);
    k.SupplyStart = u"平成27年4月1日"_s;
    k.SupplyEnd = u"平成28年3月31日"_s;
}

// Each row breaks one field of fillValid's valid state. An empty focus and message means add must
// succeed.
void TestFormRiyousyaKaigodoLogic::checks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("message");
    QTest::newRow("insurer 5 digits") << u"HokensyaNo"_s << u"13100"_s << u"EditHokensyaNo"_s << u"保険者番号を６桁で入力して下さい。"_s;
    QTest::newRow("insured 9") << u"HiHokensyaNo"_s << u"000001234"_s << u"EditHiHokensyaNo"_s << u"被保険者番号を１０桁で入力して下さい。"_s;
    QTest::newRow("insurer with a letter") << u"HokensyaNo"_s << u"13100A"_s << u"EditHokensyaNo"_s
                                          << u"保険者番号は半角の数字で入力して下さい。"_s;
    QTest::newRow("insured with H inside") << u"HiHokensyaNo"_s << u"00000H1234"_s << u"EditHiHokensyaNo"_s
                                          << u"被保険者番号は半角の数字で入力して下さい。\n\r（先頭にだけ H を使えます。）"_s;
    // H is accepted only as the first character: H000001234 passes, but 00000H1234 is refused.
    QTest::newRow("insured with H in front") << u"HiHokensyaNo"_s << u"H000001234"_s << QString() << QString();
    QTest::newRow("facility insurer full-width") << u"ShisetsuHokensyaNo"_s << u"１３１００１"_s
                                                << u"EditShisetsuSyozaiHokensyaNo"_s
                                                << u"施設所在保険者番号は半角の数字で入力して下さい。"_s;
    // A rate of one space counts as no rate.
    QTest::newRow("no rate") << u"KyufuRitu"_s << u" "_s << u"EditKyufuRitu"_s << u"給付率を入力して下さい。"_s;
    QTest::newRow("no plan office") << u"Kyotaku"_s << QString() << u"ComboBoxKyotaku"_s << u"居宅事業所を選択してください。"_s;
    // Switches the plan maker to HiHokensya, then gives a 7-digit care-manager code. The focus
    // must go to the code field and the message must ask for 8 digits.
    QTest::newRow("own plan, code 7") << u"HiHokensyaCode"_s << u"1234567"_s << u"EditKyotakuTantouCode"_s << u"担当番号は８桁で入力して下さい。"_s;
    QTest::newRow("no care level") << u"Kaigodo"_s << QString() << u"ComboBoxKaigodo"_s << u"要介護度を設定してください。"_s;
    QTest::newRow("no start") << u"SupplyStart"_s << QString() << u"EditSupplyStart"_s << u"有効開始年月日を入力して下さい。"_s;
    QTest::newRow("bad start") << u"SupplyStart"_s << u"平成27年2月30日"_s << u"EditSupplyStart"_s << u"有効開始年月日を確認して下さい。"_s;
    QTest::newRow("no end") << u"SupplyEnd"_s << QString() << u"EditSupplyEnd"_s << u"有効終了年月日を入力して下さい。"_s;
    QTest::newRow("bad end") << u"SupplyEnd"_s << u"x"_s << u"EditSupplyEnd"_s << u"有効終了年月日を確認して下さい。"_s;
    QTest::newRow("bad application") << u"SinseiDate"_s << u"x"_s << u"EditSinseiDate"_s << u"申請日を確認して下さい。"_s;
    QTest::newRow("bad certification") << u"NinteiDate"_s << u"x"_s << u"EditNinteiDate"_s << u"認定日を確認して下さい。"_s;
    // An end of 2015-03-31 against fillValid's start of 2015-04-01. The focus goes to the start
    // field, not the end field.
    QTest::newRow("start after end") << u"SupplyEnd"_s << u"平成27年3月31日"_s << u"EditSupplyStart"_s
                                     << u"有効期間は開始日＜＝終了日で入力して下さい。"_s;
    // Start equal to end passes, so the rule is start ≤ end.
    QTest::newRow("equal dates pass") << u"SupplyEnd"_s << u"平成27年4月1日"_s << QString() << QString();
}

void TestFormRiyousyaKaigodoLogic::checks()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, focus);
    QFETCH(QString, message);
    fillValid();
    K &k = *m_k;
    if (field == u"HokensyaNo"_s) k.HokensyaNo = value;
    if (field == u"HiHokensyaNo"_s) k.HiHokensyaNo = value;
    if (field == u"ShisetsuHokensyaNo"_s) k.ShisetsuSyozaiHokensyaNo = value;
    if (field == u"KyufuRitu"_s) k.KyufuRitu = value;
    if (field == u"Kyotaku"_s) k.Kyotaku.ItemIndex = -1;
    if (field == u"HiHokensyaCode"_s) {
        k.keikakuClicked(K::HiHokensya);
        k.KyotakuTantouCode = value;
    }
    if (field == u"Kaigodo"_s) k.Kaigodo.ItemIndex = -1;
    if (field == u"SupplyStart"_s) k.SupplyStart = value;
    if (field == u"SupplyEnd"_s) k.SupplyEnd = value;
    if (field == u"SinseiDate"_s) k.SinseiDate = value;
    if (field == u"NinteiDate"_s) k.NinteiDate = value;
    // The argument is the recipient whose own periods the duplicate check skips. -1 matches no
    // recipient.
    const bool ok = k.add(-1);
    QCOMPARE(ok, message.isEmpty());
    QCOMPARE(k.FocusField, focus);
    // A refusal raises exactly one message, and a pass raises none.
    QCOMPARE(m_prompter.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // The grid gains a row only when add succeeds.
    QCOMPARE(k.Grid.count(), ok ? 1 : 0);
}

void TestFormRiyousyaKaigodoLogic::duplicateInsuredNumberAsks()
{
    // Recipient 7 already holds fillValid's insured number 0000012345.
    m_db->exec(u"INSERT INTO M_RIYOUSYA (RIYOUSYA_ID, RIYOUSYA_NAME1, RIYOUSYA_NAME2) VALUES (7, '佐藤', '花子')"_s);
    m_db->exec(u"INSERT INTO M_RIYOUSYA_KAIGODO (RIYOUSYA_ID, HIHOKENSYA_NO) VALUES (7, '0000012345')"_s);
    fillValid();
    // The family and given names are joined by a full-width space.
    const QString question = u"被保険者番号はすでに 佐藤　花子 さんで登録されています。\n\r登録を行いますか？"_s;
    m_prompter.answers = {Prompter::IDNO};
    QVERIFY(!m_k->add(-1));
    QCOMPARE(m_prompter.log.last().text, question);
    // The question is asked with the second button (No) as the default.
    QCOMPARE(m_prompter.log.last().flags, Prompter::MB_DEFBUTTON2);
    QCOMPARE(m_k->FocusField, u"EditHiHokensyaNo"_s);
    // Yes goes on with the other checks.
    m_prompter.answers = {Prompter::IDYES};
    // With Yes scripted, add goes on past the duplicate question and stops at the empty rate
    // instead.
    m_k->KyufuRitu.clear();
    QVERIFY(!m_k->add(-1));
    QCOMPARE(m_prompter.log.last().text, u"給付率を入力して下さい。"_s);
    // The recipient's own periods do not count.
    m_prompter.log.clear();
    m_k->KyufuRitu = u"90"_s;
    // Passing 7 excludes recipient 7's own periods, so no question is asked.
    QVERIFY(m_k->add(7));
    QVERIFY(m_prompter.log.isEmpty());
}

void TestFormRiyousyaKaigodoLogic::addPlacesByStart_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("at");
    // Rows: 2015-04-01, 2014-04-01, 2013-04-01 (latest first).
    QTest::newRow("after every row") << u"平成28年4月1日"_s << 0;
    QTest::newRow("before every row") << u"平成24年4月1日"_s << 0;
    QTest::newRow("between") << u"平成26年10月1日"_s << 1;
    // A start equal to an existing row's start (2013-04-01 at index 2) places the new row at that
    // row's index, in front of it.
    QTest::newRow("same start") << u"平成25年4月1日"_s << 2;
}

void TestFormRiyousyaKaigodoLogic::addPlacesByStart()
{
    QFETCH(QString, start);
    fillValid();
    for (const QString &s : {u"平成27年4月1日"_s, u"平成26年4月1日"_s, u"平成25年4月1日"_s}) {
        // Each seeded row is ColumnCount wide, with only the start column filled.
        QStringList row(K::ColumnCount);
        row[K::ColSupplyStart] = s;
        m_k->Grid.Rows << row;
    }
    m_k->SupplyStart = start;
    m_k->SupplyEnd = u"平成30年3月31日"_s;
    QVERIFY(m_k->add(-1));
    // Selected follows the new row, and the cell there holds the start that was typed.
    QTEST(m_k->Grid.Selected, "at");
    QCOMPARE(m_k->Grid.cell(m_k->Grid.Selected, K::ColSupplyStart), start);
    QCOMPARE(m_k->Grid.count(), 4);
}

void TestFormRiyousyaKaigodoLogic::editWithoutRowsStoresNothing()
{
    fillValid();
    // With an empty grid, edit still returns true but adds no row.
    QVERIFY(m_k->edit(-1));
    QCOMPARE(m_k->Grid.count(), 0);
}

void TestFormRiyousyaKaigodoLogic::planMakerFillsTheOfficeList()
{
    // The own-office list holds own offices only: class 43 gives office 1, class 46 gives office
    // 2. Outside offices 3 and 4 of the same classes never appear. Items read "id\tname".
    m_k->keikakuClicked(K::Kyoytaku);
    QCOMPARE(m_k->Kyotaku.Items, QStringList{u"1\tさくら居宅"_s});
    m_k->keikakuClicked(K::Yobo);
    QCOMPARE(m_k->Kyotaku.Items, QStringList{u"2\tさくら予防"_s});
    QVERIFY(m_k->KyotakuEnabled);
    m_k->Kyotaku.selectCode(u"2"_s);
    m_k->KyotakuTantouCode = u"12345678"_s;
    // Choosing HiHokensya disables the office list, drops its selection and the care-manager code,
    // and marks the section modified.
    m_k->keikakuClicked(K::HiHokensya);
    QVERIFY(!m_k->KyotakuEnabled);
    QVERIFY(!m_k->Kyotaku.selected());
    QVERIFY(m_k->KyotakuTantouCode.isEmpty());
    QVERIFY(m_k->Modified);
}

void TestFormRiyousyaKaigodoLogic::careManagerNumbersKeepEightDigits()
{
    m_db->exec(u"INSERT INTO M_RIYOUSYA (RIYOUSYA_ID, RIYOUSYA_NAME1) VALUES (1, '山田')"_s);
    fillValid();
    QCOMPARE(m_k->KyotakuTantou.Items,
             (QStringList{u"-1\t\t設定なし"_s, u"1\t01234567\t佐藤一郎"_s, u"2\t12345678\t鈴木花子"_s}));
    // selectField picks the item whose second tab field matches, here the code with its leading
    // zero.
    m_k->KyotakuTantou.selectField(1, u"01234567"_s);
    m_k->kyotakuTantouChosen();
    QCOMPARE(m_k->KyotakuTantouCode, u"01234567"_s);
    // The commit lets the scalar query read what save wrote.
    QVERIFY(m_k->add(1));
    m_k->save(1);
    m_db->tr().commit();
    // The number is stored as the integer 1234567, and the leading zero is lost.
    QCOMPARE(m_db->scalar(u"SELECT KEIKAKU_TANTOUSYA_NO FROM M_RIYOUSYA_KAIGODO"_s), 1234567);
    K reloaded(m_db->dm(), m_prompter);
    reloaded.FormCreate();
    reloaded.load(1);
    // On reload the code is padded back to eight digits, "01234567", in the grid, the field and
    // the list selection.
    QCOMPARE(reloaded.Grid.cell(0, K::ColKeikakuTantou), u"01234567"_s);
    QCOMPARE(reloaded.KyotakuTantouCode, u"01234567"_s);
    QCOMPARE(reloaded.KyotakuTantou.field(2), u"佐藤一郎"_s);
    QCOMPARE(reloaded.KeikakuSakusei, int(K::Kyoytaku));
}

void TestFormRiyousyaKaigodoLogic::entrustedOfficeRoundTrip()
{
    m_db->exec(u"INSERT INTO M_RIYOUSYA (RIYOUSYA_ID, RIYOUSYA_NAME1) VALUES (1, '山田')"_s);
    // The entrusted list holds the outside offices of classes 43 and 46: offices 3 and 4, not the
    // class-11 offices 5 and 6. Items read "id\tcode\tname". The list is filled before any plan
    // maker is chosen.
    QCOMPARE(m_k->ItakuJigyousyo.Items,
             (QStringList{u"3\t1370000003\t委託ケアプラン"_s, u"4\t2370000004\tみなみ支援"_s}));
    QVERIFY(!m_k->ItakuJigyousyo.Enabled);
    fillValid();
    // The office list becomes enabled only after the entrusted flag is set.
    m_k->itakuSienClicked(true);
    QVERIFY(m_k->ItakuJigyousyo.Enabled);
    m_k->ItakuJigyousyo.selectCode(u"3"_s);
    // Choosing office 3 fills the care-manager list with office 3's managers, here the single one.
    m_k->itakuJigyousyoChosen();
    QCOMPARE(m_k->ItakuTantou.Items, QStringList{u"1\t87654321\t田中次郎"_s});
    m_k->ItakuTantou.ItemIndex = 0;
    m_k->itakuTantouChosen();
    QCOMPARE(m_k->ItajiTantouCode, u"87654321"_s);
    QVERIFY(m_k->add(1));
    QCOMPARE(m_k->Grid.cell(0, K::ColItakuSien), u"1"_s);
    m_k->save(1);
    m_db->tr().commit();
    QCOMPARE(m_db->scalar(u"SELECT ITAKU_JIGYOUSYO_ID FROM M_RIYOUSYA_KAIGODO WHERE ITAKU_SIEN = 1"_s), 3);
    QCOMPARE(m_db->scalar(u"SELECT ITAKU_TANTOUSYA_NO FROM M_RIYOUSYA_KAIGODO"_s), 87654321);
    K reloaded(m_db->dm(), m_prompter);
    reloaded.FormCreate();
    reloaded.load(1);
    QVERIFY(reloaded.ItakuSien);
    QCOMPARE(reloaded.ItakuJigyousyo.code(), u"3"_s);
    QCOMPARE(reloaded.ItakuTantou.field(2), u"田中次郎"_s);
}

// clear sets Modified even when it was false before.
void TestFormRiyousyaKaigodoLogic::clearKeepsTheEntrustedOffices()
{
    fillValid();
    m_k->itakuSienClicked(true);
    m_k->ItakuJigyousyo.selectCode(u"4"_s);
    m_k->SinseiKubun = 2;
    m_k->Modified = false;
    m_k->clear();
    // The entrusted list stays filled while its selection and flag are dropped. The plan office
    // list, by contrast, is emptied.
    QCOMPARE(m_k->ItakuJigyousyo.Items.size(), 2);
    QVERIFY(!m_k->ItakuJigyousyo.selected());
    QVERIFY(!m_k->ItakuSien);
    QVERIFY(m_k->Kyotaku.Items.isEmpty());
    QVERIFY(m_k->HokensyaNo.isEmpty());
    QVERIFY(!m_k->Kaigodo.selected());
    QCOMPARE(m_k->SinseiKubun, 2); // the application kind sits on its own panel
    QVERIFY(m_k->Modified);
}

void TestFormRiyousyaKaigodoLogic::typeAheadMatchesTheShownCode()
{
    // Matching is by prefix of the shown code and returns the list index. "2370" finds office 4 at
    // index 1, and "137" finds the first match, office 3 at index 0.
    QCOMPARE(m_k->findItakuByCode(u"2370"_s), 1);
    QCOMPARE(m_k->findItakuByCode(u"137"_s), 0);
    QCOMPARE(m_k->findItakuByCode(u"3"_s), -1); // the id is not what the list shows
    QCOMPARE(m_k->findItakuByCode(QString()), -1);
}

void TestFormRiyousyaKaigodoLogic::insurerNumberAndComboFollowEachOther()
{
    m_k->Hokensya.selectCode(u"131002"_s);
    m_k->hokensyaChosen();
    QCOMPARE(m_k->HokensyaNo, u"131002"_s);
    m_k->HokensyaNo = u"131001"_s;
    m_k->hokensyaNoChanged();
    // Typing a known insurer number selects its insurer in the list.
    QCOMPARE(m_k->Hokensya.field(1), u"千代田区"_s);
    m_k->HokensyaNo = u"999999"_s;
    m_k->hokensyaNoChanged();
    // An unknown number leaves no insurer selected.
    QVERIFY(!m_k->Hokensya.selected());
    m_k->HiHokensyaNo = u"h00001234a"_s;
    m_k->hiHokensyaNoChanged();
    // Every letter is upper-cased, not only a leading H.
    QCOMPARE(m_k->HiHokensyaNo, u"H00001234A"_s);
}

void TestFormRiyousyaKaigodoLogic::emptyEndDateIsStoredOpen()
{
    m_db->exec(u"INSERT INTO M_RIYOUSYA (RIYOUSYA_ID, RIYOUSYA_NAME1) VALUES (1, '山田')"_s);
    // The stored end 99999999 is the open end. The limit dates (GENDOGAKU) hold 20100101 so the
    // test can see save overwrite them.
    m_db->exec(u"INSERT INTO M_RIYOUSYA_KAIGODO (RIYOUSYA_ID, HIHOKENSYA_NO, KYUFURITU, SUPPLY_START_DATE, "
               "SUPPLY_END_DATE, GENDOGAKU_START_DATE, GENDOGAKU_END_DATE) VALUES (1, 'X', 90, 20150401, 99999999, "
               "20100101, 20100101)"_s);
    m_k->load(1);
    // On load, the open end 99999999 is shown as an empty end date.
    QCOMPARE(m_k->SupplyEnd, QString());
    // KEIKAKU_SAKUSEI is not given in the insert, and it loads as the own office.
    QCOMPARE(m_k->KeikakuSakusei, int(K::Kyoytaku)); // an empty plan maker reads as the own office
    m_k->save(1);
    m_db->tr().commit();
    QCOMPARE(m_db->scalar(u"SELECT SUPPLY_END_DATE FROM M_RIYOUSYA_KAIGODO"_s), 99999999);
    // Save rewrites the limit dates from the supply period, so the start becomes 20150401 and the
    // end becomes the open 99999999.
    QCOMPARE(m_db->scalar(u"SELECT GENDOGAKU_START_DATE FROM M_RIYOUSYA_KAIGODO"_s), 20150401);
    QCOMPARE(m_db->scalar(u"SELECT GENDOGAKU_END_DATE FROM M_RIYOUSYA_KAIGODO"_s), 99999999);
}

// Runs the tests under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TestFormRiyousyaKaigodoLogic)
#include "tst_formriyousyakaigodologic.moc"
