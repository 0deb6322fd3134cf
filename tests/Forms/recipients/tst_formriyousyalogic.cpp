// The recipient screen's editor against a fresh database: loading, the basic data, the flags and
// their questions, and the save of the recipient with its four histories.
#include "Clock.h"
#include "DataModule2.h"
#include "FormRiyousyaLogic.h"
#include "RiyousyaFixture.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "TwoTerminals.h"
#include "UnitEra.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace RiyousyaFixture;

// Each test gets a new TestDatabase with the master rows, a TDM2 on it and a RiyousyaLogic built
// over both, so no test sees another test's rows. Answers to questions are scripted per test.
class TestFormRiyousyaLogic : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newRecipientOpensEmpty();
    void savingANewRecipientTwiceInsertsThenUpdates();
    void blankFamilyNameStopsTheSaveSilently();
    void birthdayThatIsNoDateIsRefused();
    void birthdayShowsTheAgeOnTheClocksDay_data();
    void birthdayShowsTheAgeOnTheClocksDay();
    void postalCodeFillsOnlyAnEmptyFirstLine();
    void historiesAreStoredInTheFourTables();
    void pendingSectionsAreListedAndAsked();
    void closingAsksAndStopsWhereTheSaveStopped();
    void newRecipientAsksThenClears();
    void aFailedFirstSaveLeavesANewRecipient();
    void saveCommitsOtherScreensWorkFirst();
    void deletingAHistoryRowIsAChange();
    void nullRatesFromTheDatabaseDoNotBlockSaving();
    void selectingAnotherPeriodMarksThePagePending();
    void newRecipientKeepsTheIdOfItsInsert();

private:
    // Valid only between init and cleanup, while m_logic is set.
    RiyousyaLogic &logic() { return *m_logic; }
    int insertRecipient(const QString &name, int birthday = 0);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDM2> m_dm2;
    // Gives the scripted yes/no answers and logs every message shown. Cleanup fails the test if
    // its unexpectedQuestions is not empty.
    ScriptedPrompter m_prompter;
    // Answers the dialog about section inputs not yet taken into their grid from answers, in
    // order. It keeps each list it was shown in shown.
    ScriptedWarning m_warning;
    // Every age and "today" in these tests is counted to 31 March 2015, the day this clock gives.
    FixedClock m_clock{QDateTime(QDate(2015, 3, 31), QTime(10, 0))};
    std::unique_ptr<RiyousyaLogic> m_logic;
};

// The prompter and warning are reset by assignment, which drops the previous test's answers and
// log. The logic is built last, over the database's dm, the TDM2, the prompter, the clock and the
// warning, and FormCreate runs before any test step.
void TestFormRiyousyaLogic::init()
{
    m_db = std::make_unique<TestDatabase>();
    addMasters(*m_db);
    m_dm2 = std::make_unique<TDM2>(m_db->dm());
    m_prompter = ScriptedPrompter();
    m_warning = ScriptedWarning();
    m_logic = std::make_unique<RiyousyaLogic>(m_db->dm(), *m_dm2, m_prompter, m_clock, m_warning);
    m_logic->FormCreate();
}

void TestFormRiyousyaLogic::cleanup()
{
    // A question asked without a scripted answer fails the test here. So a test that leaves the
    // answers empty also proves that it saw no question.
    QVERIFY2(m_prompter.unexpectedQuestions.isEmpty(), qPrintable(m_prompter.unexpectedQuestions.join(u'|')));
    // Torn down in reverse order of construction: the logic first, then the TDM2, then the
    // database they were built on.
    m_logic.reset();
    m_dm2.reset();
    m_db.reset();
}

// The name is spliced into the SQL between quotes, so it must hold no quote. The birthday is a
// YYYYMMDD number, and the default 0 gives no age, as the "none" row of the age test shows. The id
// returned is the largest in the table, which is the new row's as long as ids only grow.
int TestFormRiyousyaLogic::insertRecipient(const QString &name, int birthday)
{
    m_db->exec(u"INSERT INTO M_RIYOUSYA (RIYOUSYA_NAME1, RIYOUSYA_NAME2, RIYOUSYA_KANA1, RIYOUSYA_BIRTHDAY, "
               "RIYOUSYA_SEX, LIST_UP) VALUES ('%1', '花子', 'ﾔﾏﾀﾞ ﾊﾅｺ', %2, 2, 1)"_s.arg(name)
                   .arg(birthday));
    return int(m_db->scalar(u"SELECT MAX(RIYOUSYA_ID) FROM M_RIYOUSYA"_s));
}

namespace {
// Fills every input a care-insurance period needs except the dates, which the caller passes as era
// texts. The plan is set before the two codes are picked.
void fillPeriod(RiyousyaKaigodoLogic &k, const QString &start, const QString &end)
{
    k.HokensyaNo = u"131001"_s;
    k.HiHokensyaNo = u"0000012345"_s;
    k.KyufuRitu = u"90"_s;
    k.keikakuClicked(RiyousyaKaigodoLogic::Yobo);
    k.Kyotaku.selectCode(u"2"_s);
    k.Kaigodo.selectCode(u"12"_s);
    k.SupplyStart = start;
    k.SupplyEnd = end;
}
} // namespace

void TestFormRiyousyaLogic::newRecipientOpensEmpty()
{
    // Id -1 loads no recipient: the screen opens for a new one, with list-up on and the non-copy
    // flag off.
    logic().LoadRiyousya(-1);
    QCOMPARE(logic().RiyousyaId, -1);
    QVERIFY(logic().ListUp);
    QVERIFY(!logic().KyufuNonCopy);
    QVERIFY(logic().Name1.isEmpty());
    QVERIFY(logic().Nenrei.isEmpty());
    // The Kaigo, Service, Kouhi and Keigen grids all start empty.
    QCOMPARE(logic().Kaigo.Grid.count() + logic().Service.Grid.count() + logic().Kouhi.Grid.count()
                 + logic().Keigen.Grid.count(),
             0);
    QVERIFY(!logic().BasicModified);
    QVERIFY(!logic().sectionPending());
    QVERIFY(!logic().Kaigo.ItakuSien);
}

void TestFormRiyousyaLogic::savingANewRecipientTwiceInsertsThenUpdates()
{
    logic().LoadRiyousya(-1);
    logic().Name1 = u"山田"_s;
    logic().Name2 = u"太郎"_s;
    logic().Kana = u"ﾔﾏﾀﾞ ﾀﾛｳ"_s;
    logic().BirthDay = u"昭和5年4月1日"_s;
    logic().BasicModified = true;
    // The first save inserts the recipient, shows 登録しました。 and takes the new id into RiyousyaId.
    QCOMPARE(logic().save(), RiyousyaLogic::SaveResult::Saved);
    QCOMPARE(m_prompter.texts(), QStringList{u"登録しました。"_s});
    const int id = logic().RiyousyaId;
    QVERIFY(id > 0);
    QVERIFY(logic().Added);
    QVERIFY(!logic().BasicModified);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA WHERE RIYOUSYA_ID = %1"_s.arg(id)), 1);
    // 昭和5年4月1日 is 1 April 1930 and is stored as 19300401.
    QCOMPARE(m_db->scalar(u"SELECT RIYOUSYA_BIRTHDAY FROM M_RIYOUSYA"_s), 19300401);
    // Inputs left empty, sex included, are stored as NULL, while the flags keep their screen
    // values: LIST_UP 1 and KYUFU_NON_COPY 0.
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA WHERE RIYOUSYA_CODE IS NULL AND RIYOUSYA_KANA2 IS NULL "
                          "AND RIYOUSYA_SEX IS NULL AND LIST_UP = 1 AND KYUFU_NON_COPY = 0"_s),
             1);

    // BasicModified is not set again, yet the second save still writes the new sex. It does so as
    // an update of the same row, not a second insert.
    logic().Name2 = u"次郎"_s;
    logic().Sex = 1;
    QCOMPARE(logic().save(), RiyousyaLogic::SaveResult::Saved);
    QCOMPARE(logic().RiyousyaId, id);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA"_s), 1);
    QCOMPARE(m_db->scalar(u"SELECT RIYOUSYA_SEX FROM M_RIYOUSYA"_s), 1);
    QVERIFY(logic().Added);
}

void TestFormRiyousyaLogic::blankFamilyNameStopsTheSaveSilently()
{
    logic().LoadRiyousya(-1);
    // Two spaces count as blank. The save stops without any message, points the focus at the
    // family name and leaves BasicModified set, so the input is not taken as saved.
    logic().Name1 = u"  "_s;
    logic().Name2 = u"太郎"_s;
    logic().BasicModified = true;
    QCOMPARE(logic().save(), RiyousyaLogic::SaveResult::Stopped);
    QVERIFY(m_prompter.log.isEmpty());
    QCOMPARE(logic().takeFocusField(), u"EditName_1"_s);
    QVERIFY(logic().BasicModified);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA"_s), 0);
}

void TestFormRiyousyaLogic::birthdayThatIsNoDateIsRefused()
{
    logic().LoadRiyousya(-1);
    logic().Name1 = u"山田"_s;
    // Month 13 makes no date: leaving the field fails and no age is shown. The save then repeats
    // the refusal as a message, with the focus on the birthday.
    logic().BirthDay = u"昭和5年13月1日"_s;
    QVERIFY(!logic().birthDayExit());
    QVERIFY(logic().Nenrei.isEmpty());
    QCOMPARE(logic().save(), RiyousyaLogic::SaveResult::Stopped);
    QCOMPARE(m_prompter.texts(), QStringList{u"生年月日を確認して下さい。"_s});
    QCOMPARE(logic().takeFocusField(), u"EditBirthDay"_s);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA"_s), 0);

    // A stored birthday that is no date shows empty and is saved again as 0.
    const int id = insertRecipient(u"佐藤"_s, 19991399);
    logic().LoadRiyousya(id);
    QVERIFY(logic().BirthDay.isEmpty());
    QVERIFY(logic().Nenrei.isEmpty());
    m_prompter.log.clear();
    QCOMPARE(logic().save(), RiyousyaLogic::SaveResult::Saved);
    QCOMPARE(m_db->scalar(u"SELECT RIYOUSYA_BIRTHDAY FROM M_RIYOUSYA WHERE RIYOUSYA_ID = %1"_s.arg(id)), 0);
}

void TestFormRiyousyaLogic::birthdayShowsTheAgeOnTheClocksDay_data()
{
    // Each expected age is counted to the clock's 31 March 2015. Born 1 April 1930, a person is
    // still 84 because the birthday falls the next day. Born 31 March 1930, they turn 85 that day.
    // A birthday of 0 gives no age.
    QTest::addColumn<int>("birthday");
    QTest::addColumn<QString>("age");
    QTest::newRow("birthday tomorrow") << 19300401 << u"84"_s;
    QTest::newRow("birthday today") << 19300331 << u"85"_s;
    QTest::newRow("none") << 0 << QString();
}

void TestFormRiyousyaLogic::birthdayShowsTheAgeOnTheClocksDay()
{
    QFETCH(int, birthday);
    // This half reads the age of a stored birthday on load.
    const int id = insertRecipient(u"山田"_s, birthday);
    logic().LoadRiyousya(id);
    QTEST(logic().Nenrei, "age");
    // Typed and left: the same age, from the program's clock.
    logic().LoadRiyousya(-1);
    QString era;
    // The typed half runs only when YmdToEraDateText turns the number into an era text. For
    // 19300401 the typed text is 1930/4/1: 19300401 / 10000 is 1930, / 100 % 100 is 4, and % 100
    // is 1. Leaving the field must replace it with that era text and show the same age.
    if (YmdToEraDateText(birthday, era)) {
        logic().BirthDay = QString::number(birthday / 10000) + u"/"_s + QString::number(birthday / 100 % 100) + u"/"_s
                           + QString::number(birthday % 100);
        QVERIFY(logic().birthDayExit());
        QCOMPARE(logic().BirthDay, era);
        QTEST(logic().Nenrei, "age");
    }
}

void TestFormRiyousyaLogic::postalCodeFillsOnlyAnEmptyFirstLine()
{
    logic().LoadRiyousya(-1);
    logic().PostNo = u"1000001"_s;
    // 1000001 is found in the masters and fills the empty first address line.
    logic().postNoExit();
    QCOMPARE(logic().Address1, u"東京都千代田区千代田"_s);
    logic().Address1 = u"大阪府"_s;
    // A first line already typed is kept, even when the code is known.
    logic().postNoExit();
    QCOMPARE(logic().Address1, u"大阪府"_s);
    logic().Address1.clear();
    logic().PostNo = u"9999999"_s;
    // A code with no entry leaves the empty line empty.
    logic().postNoExit();
    QVERIFY(logic().Address1.isEmpty());
}

void TestFormRiyousyaLogic::historiesAreStoredInTheFourTables()
{
    logic().LoadRiyousya(-1);
    logic().Name1 = u"山田"_s;
    fillPeriod(logic().Kaigo, u"平成27年4月1日"_s, u"平成28年3月31日"_s);
    // Choosing Kyoytaku after fillPeriod's Yobo changes the plan, so KEIKAKU_SAKUSEI below is
    // stored as 1. The care manager is then picked by the eight-digit text in field 1.
    logic().Kaigo.keikakuClicked(RiyousyaKaigodoLogic::Kyoytaku);
    logic().Kaigo.Kyotaku.selectCode(u"1"_s);
    logic().Kaigo.kyotakuChosen();
    logic().Kaigo.KyotakuTantou.selectField(1, u"01234567"_s);
    logic().Kaigo.kyotakuTantouChosen();
    // Each add takes its section's inputs into the grid. After all four adds, BasicModified is set
    // and no section has inputs left over.
    QVERIFY(logic().kaigoAdd());
    logic().Service.Service.selectCode(u"1"_s);
    logic().Service.serviceChosen();
    logic().Service.Jigyousyo.selectCode(u"5"_s);
    logic().Service.IdouJiyu.selectCode(u"1"_s);
    logic().Service.ServiceDate = u"平成27年4月1日"_s;
    QVERIFY(logic().serviceAdd());
    logic().Kouhi.Kouhi.selectCode(u"12"_s);
    logic().Kouhi.kouhiChosen();
    logic().Kouhi.FutanNo = u"12131015"_s;
    logic().Kouhi.JyukyuNo = u"1234567"_s;
    logic().Kouhi.StartDate = u"平成27年4月1日"_s;
    // The own charge is typed with a thousands comma.
    logic().Kouhi.JikoFutan = u"1,234"_s;
    QVERIFY(logic().kouhiAdd());
    logic().Keigen.KyufuRitu = u"25"_s;
    logic().Keigen.StartDate = u"平成27年4月1日"_s;
    QVERIFY(logic().keigenAdd());
    QVERIFY(logic().BasicModified);
    QVERIFY(!logic().sectionPending());
    QCOMPARE(logic().save(), RiyousyaLogic::SaveResult::Saved);
    const int id = logic().RiyousyaId;

    const QString where = u" WHERE RIYOUSYA_ID = %1"_s.arg(id);
    // The limit period is stored with the supply period's dates.
    QCOMPARE(m_db->scalar(u"SELECT SUPPLY_END_DATE FROM M_RIYOUSYA_KAIGODO"_s + where), 20160331);
    QCOMPARE(m_db->scalar(u"SELECT GENDOGAKU_END_DATE FROM M_RIYOUSYA_KAIGODO"_s + where), 20160331);
    QCOMPARE(m_db->scalar(u"SELECT GENDOGAKU_START_DATE FROM M_RIYOUSYA_KAIGODO"_s + where), 20150401);
    // The integer column loses the manager's leading zero: 01234567 becomes 1234567.
    QCOMPARE(m_db->scalar(u"SELECT KEIKAKU_TANTOUSYA_NO FROM M_RIYOUSYA_KAIGODO"_s + where), 1234567);
    QCOMPARE(m_db->scalar(u"SELECT KEIKAKU_SAKUSEI FROM M_RIYOUSYA_KAIGODO"_s + where), 1);
    // Choices left empty are stored as -1: no consigned establishment, and no stop reason.
    QCOMPARE(m_db->scalar(u"SELECT ITAKU_JIGYOUSYO_ID FROM M_RIYOUSYA_KAIGODO"_s + where), -1);
    QCOMPARE(m_db->scalar(u"SELECT JIGYOUSYO_ID FROM M_RIYOUSYA_SERVICE"_s + where), 5);
    QCOMPARE(m_db->scalar(u"SELECT CHUUSI_RIYUU FROM M_RIYOUSYA_SERVICE"_s + where), -1);
    // 1,234 is stored as 1234. The public expense rate is stored as 100 though none was typed, and
    // its open end as 99999999.
    QCOMPARE(m_db->scalar(u"SELECT KOUHI_JIKOFUTAN FROM M_RIYOUSYA_KOUHI"_s + where), 1234);
    QCOMPARE(m_db->scalar(u"SELECT KOUHI_KYUFURITU FROM M_RIYOUSYA_KOUHI"_s + where), 100);
    QCOMPARE(m_db->scalar(u"SELECT KOUHI_SUPPLY_END_DATE FROM M_RIYOUSYA_KOUHI"_s + where), 99999999);
    QCOMPARE(m_db->scalar(u"SELECT KEIGENRITU FROM M_RIYOUSYA_KEIGEN"_s + where), 25);

    // Read back: the care manager keeps its eight digits, the open end of the public expense is
    // empty again.
    logic().LoadRiyousya(id);
    // Dates come back zero-padded: 平成28年03月31日 where 平成28年3月31日 was typed.
    QCOMPARE(logic().Kaigo.Grid.cell(0, RiyousyaKaigodoLogic::ColSupplyEnd), u"平成28年03月31日"_s);
    QCOMPARE(logic().Kaigo.KyotakuTantouCode, u"01234567"_s);
    QCOMPARE(logic().Kaigo.KyotakuTantou.field(2), u"佐藤一郎"_s);
    QCOMPARE(logic().Kouhi.Grid.cell(0, RiyousyaKouhiLogic::ColJikoFutan), u"1,234"_s);
    QCOMPARE(logic().Kouhi.Grid.cell(0, RiyousyaKouhiLogic::ColEnd), QString());
    // A load leaves nothing modified or pending.
    QVERIFY(!logic().BasicModified);
    QVERIFY(!logic().sectionPending());
}

void TestFormRiyousyaLogic::pendingSectionsAreListedAndAsked()
{
    const int id = insertRecipient(u"山田"_s);
    logic().LoadRiyousya(id);
    // Marking a section modified makes it pending, as if inputs were typed but not added to its
    // grid.
    logic().Kouhi.Modified = true;
    logic().Keigen.Modified = true;
    // Pending sections are numbered from a full-width １, each ended by \n\r, with service before
    // public expense before reduction.
    QCOMPARE(logic().pendingSections(), u"１．公費情報\n\r２．社福軽減情報\n\r"_s);
    logic().Service.Modified = true;
    // With true, the service section is named サービス情報; without it, サービス事業所情報.
    QCOMPARE(logic().pendingSections(true), u"１．サービス情報\n\r２．公費情報\n\r３．社福軽減情報\n\r"_s);
    QCOMPARE(logic().pendingSections(), u"１．サービス事業所情報\n\r２．公費情報\n\r３．社福軽減情報\n\r"_s);

    // いいえ saves nothing; はい saves the grids without the pending inputs.
    logic().Name2 = u"変更"_s;
    // The reduction rate is typed but never added.
    logic().Keigen.KyufuRitu = u"30"_s;
    // The first save's dialog gets no and the second's gets yes.
    m_warning.answers = {false, true};
    QCOMPARE(logic().save(), RiyousyaLogic::SaveResult::Stopped);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA WHERE RIYOUSYA_NAME2 = '変更'"_s), 0);
    QCOMPARE(logic().save(), RiyousyaLogic::SaveResult::Saved);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA WHERE RIYOUSYA_NAME2 = '変更'"_s), 1);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA_KEIGEN"_s), 0);
    // Each save showed the dialog once.
    QCOMPARE(m_warning.shown.size(), 2);
    // After the save, no section is pending.
    QVERIFY(!logic().sectionPending());
}

void TestFormRiyousyaLogic::closingAsksAndStopsWhereTheSaveStopped()
{
    const QString question = u"変更された項目があります。\n\r登録を行いますか？"_s;
    const int id = insertRecipient(u"山田"_s);
    // Yes saves and closes.
    logic().LoadRiyousya(id);
    logic().Name2 = u"一郎"_s;
    logic().BasicModified = true;
    // Yes to the closing question saves before the screen may close.
    m_prompter.answers = {Prompter::IDYES};
    QVERIFY(logic().closeQuery());
    QCOMPARE(m_prompter.log.first().text, question);
    // The question carries no extra flag, unlike the MB_DEFBUTTON2 of the delete question.
    QCOMPARE(m_prompter.log.first().flags, 0);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA WHERE RIYOUSYA_NAME2 = '一郎'"_s), 1);

    // A blank family name stops the save: the screen stays, with the focus on the name.
    logic().LoadRiyousya(id);
    logic().Name1.clear();
    logic().BasicModified = true;
    m_prompter.answers = {Prompter::IDYES};
    // The blank name stops the save, so closeQuery refuses to close.
    QVERIFY(!logic().closeQuery());
    QCOMPARE(logic().takeFocusField(), u"EditName_1"_s);

    // No closes without saving, after the question about inputs not taken into their grid.
    m_prompter.answers = {Prompter::IDNO};
    // The pending care insurance section raises the dialog even after No to saving.
    logic().Kaigo.Modified = true;
    m_warning.answers = {false};
    // No to the dialog keeps the screen; the dialog listed the pending section.
    QVERIFY(!logic().closeQuery());
    QCOMPARE(m_warning.shown, QStringList{u"１．介護保険情報\n\r"_s});
    m_prompter.answers = {Prompter::IDNO};
    m_warning.answers = {true};
    QVERIFY(logic().closeQuery());
    // Closing after No saved nothing: the cleared family name never reached the table.
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA WHERE RIYOUSYA_NAME1 = '山田'"_s), 1);

    // Nothing changed: no question at all.
    logic().LoadRiyousya(id);
    m_prompter.log.clear();
    QVERIFY(logic().closeQuery());
    QVERIFY(m_prompter.log.isEmpty());
}

void TestFormRiyousyaLogic::newRecipientAsksThenClears()
{
    const int id = insertRecipient(u"山田"_s, 19300401);
    logic().LoadRiyousya(id);
    logic().Name2 = u"一郎"_s;
    logic().BasicModified = true;
    // Besides the basic change, the service section has inputs not yet added.
    logic().Service.Modified = true;
    // Yes saves; the pending service input is then asked about with the list of 新規作成.
    m_prompter.answers = {Prompter::IDYES};
    m_warning.answers = {true};
    QVERIFY(logic().newRecipient());
    QCOMPARE(m_warning.shown, QStringList{u"１．サービス事業所情報\n\r"_s});
    m_warning.shown.clear();
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA WHERE RIYOUSYA_NAME2 = '一郎'"_s), 1);
    // After the clear, the screen matches a new recipient: no id, empty fields, list-up on and
    // nothing modified.
    QCOMPARE(logic().RiyousyaId, -1);
    QVERIFY(logic().Name1.isEmpty());
    QVERIFY(logic().BirthDay.isEmpty());
    QVERIFY(logic().Nenrei.isEmpty());
    QVERIFY(logic().ListUp);
    QVERIFY(!logic().BasicModified);

    // Pending section inputs alone: the dialog, and No keeps everything.
    logic().LoadRiyousya(id);
    logic().Service.Modified = true;
    // No prompter answer is scripted here. The cleanup check thus also proves that pending section
    // inputs alone raise no yes/no question, only the dialog.
    m_warning.answers = {false};
    QVERIFY(!logic().newRecipient());
    // This dialog names the section サービス情報, where the one after saving named it サービス事業所情報.
    QCOMPARE(m_warning.shown, QStringList{u"１．サービス情報\n\r"_s});
    // No keeps the loaded recipient and its pending inputs.
    QCOMPARE(logic().RiyousyaId, id);
    QVERIFY(logic().Service.Modified);
}

void TestFormRiyousyaLogic::aFailedFirstSaveLeavesANewRecipient()
{
    logic().LoadRiyousya(-1);
    logic().Name1 = u"山田"_s;
    // A rate that is no integer makes the history insert fail after the recipient's insert.
    logic().Keigen.Grid.Rows << QStringList{QString(), u"abc"_s, QString(), QString()};
    QCOMPARE(logic().save(), RiyousyaLogic::SaveResult::Failed);
    // The failure is reported once, as an error whose text includes the bad value.
    QCOMPARE(m_prompter.log.size(), 1);
    QCOMPARE(m_prompter.log.first().kind, u"error"_s);
    QVERIFY(m_prompter.log.first().text.contains(u"abc"_s));
    // The recipient's insert is undone along with the history's. The screen is back on a new
    // recipient, Added is cleared and neither table has a row.
    QCOMPARE(logic().RiyousyaId, -1);
    QVERIFY(!logic().Added);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA"_s), 0);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA_KEIGEN"_s), 0);

    // Mended, the next save inserts the recipient anew with its rows.
    logic().Keigen.Grid.Rows[0][1] = u"10"_s;
    // Because RiyousyaId went back to -1, this save inserts, giving one recipient row and its
    // reduction row.
    QCOMPARE(logic().save(), RiyousyaLogic::SaveResult::Saved);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA_KEIGEN WHERE RIYOUSYA_ID = %1"_s.arg(logic().RiyousyaId)), 1);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA"_s), 1);
}

void TestFormRiyousyaLogic::saveCommitsOtherScreensWorkFirst()
{
    // Another screen left a row in the shared transaction.
    TQuery other(&m_db->db(), &m_db->tr());
    other.SQL << u"INSERT INTO KYUFU_MAXMONTH (KYUFU_MONTH) VALUES (201504)"_s;
    other.execSQL();
    // The row is not yet committed when the save starts.
    QVERIFY(m_db->tr().inTransaction());
    logic().LoadRiyousya(-1);
    logic().Name1 = u"山田"_s;
    logic().Keigen.Grid.Rows << QStringList{QString(), u"x"_s, QString(), QString()};
    // The bad rate makes the save fail. The other screen's row is still there afterwards while the
    // recipient is not, so the failure undid only the save's own work.
    QCOMPARE(logic().save(), RiyousyaLogic::SaveResult::Failed);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM KYUFU_MAXMONTH"_s), 1);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA"_s), 0);
}

void TestFormRiyousyaLogic::deletingAHistoryRowIsAChange()
{
    const int id = insertRecipient(u"山田"_s);
    m_db->exec(u"INSERT INTO M_RIYOUSYA_KEIGEN (RIYOUSYA_ID, KEIGENRITU, KEIGEN_SUPPLY_START_DATE, "
               "KEIGEN_SUPPLY_END_DATE) VALUES (%1, 25, 20150401, 99999999)"_s.arg(id));
    logic().LoadRiyousya(id);
    QCOMPARE(logic().Keigen.Grid.count(), 1);
    // No to the delete question leaves the row and raises no change.
    m_prompter.answers = {Prompter::IDNO};
    QVERIFY(!logic().keigenDelete());
    QVERIFY(!logic().BasicModified);
    QCOMPARE(m_prompter.log.last().text, u"選択した社福軽減情報を削除します。\n\rよろしいですか？"_s);
    // The question makes its second button the default.
    QCOMPARE(m_prompter.log.last().flags, Prompter::MB_DEFBUTTON2);
    m_prompter.answers = {Prompter::IDYES};
    QVERIFY(logic().keigenDelete());
    // Deleting a row counts as a change to the recipient, so the closing question below is asked.
    QVERIFY(logic().BasicModified);
    QCOMPARE(logic().Keigen.Grid.count(), 0);
    // Closing now asks instead of dropping the deletion.
    m_prompter.answers = {Prompter::IDYES};
    QVERIFY(logic().closeQuery());
    // Yes to it saves, which removes the row from the table.
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA_KEIGEN"_s), 0);
}

void TestFormRiyousyaLogic::nullRatesFromTheDatabaseDoNotBlockSaving()
{
    const int id = insertRecipient(u"山田"_s);
    // Each history table gets a row whose rate, or change reason for the service, is NULL. The
    // reduction row also has start date 0.
    m_db->exec(u"INSERT INTO M_RIYOUSYA_KAIGODO (RIYOUSYA_ID, HOKENSYA_NO, HIHOKENSYA_NO, KYUFURITU, KAIGODO, "
               "SUPPLY_START_DATE, SUPPLY_END_DATE, ITAKU_SIEN) VALUES (%1, '131001', '0000000001', NULL, 11, "
               "20150401, 20160331, 0)"_s.arg(id));
    m_db->exec(u"INSERT INTO M_RIYOUSYA_SERVICE (RIYOUSYA_ID, SERVICE_ITEM, JIGYOUSYO_ID, IDOU_JIYUU, "
               "SERVICE_SUPPLY_START, CHUUSI_RIYUU) VALUES (%1, 1, 5, NULL, 20150401, -1)"_s.arg(id));
    m_db->exec(u"INSERT INTO M_RIYOUSYA_KOUHI (RIYOUSYA_ID, KOUHI_NO, KOUHI_KYUFURITU, KOUHI_SUPPLY_START_DATE, "
               "KOUHI_SUPPLY_END_DATE) VALUES (%1, 12, NULL, 20150401, 99999999)"_s.arg(id));
    m_db->exec(u"INSERT INTO M_RIYOUSYA_KEIGEN (RIYOUSYA_ID, KEIGENRITU, KEIGEN_SUPPLY_START_DATE, "
               "KEIGEN_SUPPLY_END_DATE) VALUES (%1, NULL, 0, 99999999)"_s.arg(id));
    logic().LoadRiyousya(id);
    // Care level 11 has no name from April 2014: not selected, kept as it is.
    QVERIFY(!logic().Kaigo.Kaigodo.selected());
    logic().Name2 = u"変更"_s;
    // Saving another change carries every loaded row back unchanged, with its NULLs and the
    // unnamed care level 11.
    QCOMPARE(logic().save(), RiyousyaLogic::SaveResult::Saved);
    const QString where = u" WHERE RIYOUSYA_ID = %1"_s.arg(id);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA_KAIGODO"_s + where + u" AND KYUFURITU IS NULL AND KAIGODO = 11"_s), 1);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA_SERVICE"_s + where + u" AND IDOU_JIYUU IS NULL"_s), 1);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA_KOUHI"_s + where + u" AND KOUHI_KYUFURITU IS NULL"_s), 1);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA_KEIGEN"_s + where + u" AND KEIGENRITU IS NULL"_s), 1);
}

void TestFormRiyousyaLogic::selectingAnotherPeriodMarksThePagePending()
{
    const int id = insertRecipient(u"山田"_s);
    // The end is start + 9999 - 70: 20140401 + 9999 is 20150400, and less 70 is 20150330. So the
    // periods run from 2014-04-01 to 2015-03-30 and from 2015-04-01 to 2016-03-30.
    for (int start : {20140401, 20150401})
        m_db->exec(u"INSERT INTO M_RIYOUSYA_KAIGODO (RIYOUSYA_ID, HOKENSYA_NO, HIHOKENSYA_NO, KYUFURITU, KAIGODO, "
                   "SUPPLY_START_DATE, SUPPLY_END_DATE, ITAKU_SIEN) VALUES (%1, '131001', '0000000001', 90, 12, "
                   "%2, %3, 0)"_s.arg(id)
                       .arg(start)
                       .arg(start + 9999 - 70));
    logic().LoadRiyousya(id);
    QVERIFY(!logic().sectionPending());
    // The newer period comes first in the grid and is selected on load, so its start fills the
    // inputs.
    QCOMPARE(logic().Kaigo.Grid.Selected, 0);
    QCOMPARE(logic().Kaigo.SupplyStart, u"平成27年04月01日"_s);
    // Moving the selection to the other period makes the care insurance section pending.
    logic().Kaigo.selectRow(1);
    QVERIFY(logic().Kaigo.Modified);
    QCOMPARE(logic().pendingSections(), u"１．介護保険情報\n\r"_s);
}

// Another terminal adds a recipient between this terminal's insert of a new one and its care
// level's: the care level goes under the recipient this terminal inserted. (An uncommitted row
// of a third connection, under the id the generator gives next, holds this terminal's insert
// until the other terminal has taken its id.)
void TestFormRiyousyaLogic::newRecipientKeepsTheIdOfItsInsert()
{
    // Skipped when no server is configured.
    if (TwoTerminals::server().isEmpty())
        QSKIP("no Firebird server (MORVINT_TEST_SERVER unset)");
    TwoTerminals office(*m_db);
    // A third connection, separate from both terminals.
    std::unique_ptr<TDM1> third = m_db->connect();
    TQuery hold(third->DB_MORVINT);
    // GEN_ID(GEN_M_RIYOUSYA_ID, 0) reads the generator without moving it, so +1 is the id it gives
    // next.
    hold.SQL = QStringList{u"INSERT INTO M_RIYOUSYA (RIYOUSYA_ID, RIYOUSYA_NAME1, LIST_UP)"_s,
                           u"VALUES (GEN_ID(GEN_M_RIYOUSYA_ID, 0) + 1, '仮', 1)"_s};
    hold.execSQL();

    logic().LoadRiyousya(-1);
    logic().Name1 = u"山田"_s;
    logic().Name2 = u"太郎"_s;
    logic().Kana = u"ﾔﾏﾀﾞ ﾀﾛｳ"_s;
    logic().BasicModified = true;
    fillPeriod(logic().Kaigo, u"平成27年4月1日"_s, u"平成28年3月31日"_s);
    QVERIFY(logic().kaigoAdd());
    // Preset to Failed, so a save that never ran fails the comparison below.
    RiyousyaLogic::SaveResult result = RiyousyaLogic::SaveResult::Failed;
    // While the first terminal's save waits at INSERT INTO M_RIYOUSYA, the second callback runs.
    // It inserts and commits 伊藤 from the other terminal, then rolls back the third connection's
    // row, which lets the waiting insert go on.
    QVERIFY(office.whileWaiting(
        office.first(), u"INSERT INTO M_RIYOUSYA"_s, [&] { result = logic().save(); },
        [&] {
            TQuery other(office.second().DB_MORVINT);
            other.SQL = QStringList{u"INSERT INTO M_RIYOUSYA (RIYOUSYA_NAME1, LIST_UP) VALUES ('伊藤', 1)"_s};
            other.execSQL();
            office.second().IBTransaction1.commit();
            third->IBTransaction1.rollback();
        }));
    QCOMPARE(result, RiyousyaLogic::SaveResult::Saved);
    // The ids are read through the other terminal.
    const qint64 yamada = TwoTerminals::scalar(office.second(), u"SELECT RIYOUSYA_ID FROM M_RIYOUSYA WHERE RIYOUSYA_NAME1 = '山田'"_s);
    QCOMPARE(logic().RiyousyaId, int(yamada));
    // The one care-level row carries 山田's id, not the id 伊藤 took.
    QCOMPARE(TwoTerminals::scalar(office.second(), u"SELECT MIN(RIYOUSYA_ID) FROM M_RIYOUSYA_KAIGODO"_s), yamada);
    QCOMPARE(TwoTerminals::scalar(office.second(), u"SELECT COUNT(*) FROM M_RIYOUSYA_KAIGODO"_s), 1);
}

// Runs the tests under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestFormRiyousyaLogic)
#include "tst_formriyousyalogic.moc"
