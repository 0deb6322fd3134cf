// The service page's editor: the establishment list of a kind, its checks, the duplicate test
// and what its save stores, deleted establishments included.
#include "FormRiyousyaServiceLogic.h"
#include "RiyousyaFixture.h"
#include "RiyousyaWidgets.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace RiyousyaFixture;
using S = RiyousyaServiceLogic;

// Tests RiyousyaServiceLogic alone, over a fresh database holding the masters and one recipient.
class TestFormRiyousyaServiceLogic : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void establishmentsOfAKind();
    void twinEntriesShowTheirClass();
    void stopReasonFollowsTheChange();
    void checks_data();
    void checks();
    void duplicatesAreRefusedOnAdd();
    void deletedEstablishmentStaysAndIsSavedAgain();

private:
    void fillValid();
    std::unique_ptr<TestDatabase> m_db;
    ScriptedPrompter m_prompter;
    std::unique_ptr<S> m_s;
};

void TestFormRiyousyaServiceLogic::init()
{
    m_db = std::make_unique<TestDatabase>();
    addMasters(*m_db);
    // Recipient 1 is the one that load and save use below.
    m_db->exec(u"INSERT INTO M_RIYOUSYA (RIYOUSYA_ID, RIYOUSYA_NAME1) VALUES (1, '山田')"_s);
    m_prompter = ScriptedPrompter();
    m_s = std::make_unique<S>(m_db->dm(), m_prompter);
    m_s->FormCreate();
}

void TestFormRiyousyaServiceLogic::cleanup()
{
    // A question asked without a scripted answer fails the test here.
    QVERIFY2(m_prompter.unexpectedQuestions.isEmpty(), qPrintable(m_prompter.unexpectedQuestions.join(u'|')));
    m_s.reset();
    m_db.reset();
}

void TestFormRiyousyaServiceLogic::fillValid()
{
    // Choosing the kind fills the establishment list, so it must come before establishment 5 is
    // picked. Change reason 1 leaves the stop reason off.
    m_s->Service.selectCode(u"1"_s);
    m_s->serviceChosen();
    m_s->Jigyousyo.selectCode(u"5"_s);
    m_s->IdouJiyu.selectCode(u"1"_s);
    m_s->idouJiyuChosen();
    m_s->ServiceDate = u"平成27年4月1日"_s;
}

void TestFormRiyousyaServiceLogic::establishmentsOfAKind()
{
    // Kinds are listed as code, tab, name; there are 15 of them.
    QCOMPARE(m_s->Service.Items.first(), u"1\t訪問介護"_s);
    QCOMPARE(m_s->Service.Items.size(), 15);
    // 訪問介護: the class filter leaves the hidden establishment out.
    m_s->Service.selectCode(u"1"_s);
    m_s->serviceChosen();
    // Establishment entries hold id, code, name and class, tab-separated. Only establishment 5,
    // with class 11, is listed for kind 1.
    QCOMPARE(m_s->Jigyousyo.Items, QStringList{u"5\t1370000005\tひまわり訪問\t11"_s});
    // A kind no establishment offers lists nothing.
    m_s->Service.selectCode(u"2"_s);
    m_s->serviceChosen();
    QVERIFY(m_s->Jigyousyo.Items.isEmpty());
    // No kind chosen lists nothing either.
    m_s->Service.ItemIndex = -1;
    m_s->serviceChosen();
    QVERIFY(m_s->Jigyousyo.Items.isEmpty());
}

// An establishment offering two classes of one kind is listed once per class: the entries show
// their class, and a row keeps the entry it was written from.
void TestFormRiyousyaServiceLogic::twinEntriesShowTheirClass()
{
    m_db->exec(u"INSERT INTO M_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, TAJIGYOUSYO, NO_LIST_UP) "
               u"VALUES (7, '1370000007', 'あおば訪問', 1, 0)"_s);
    // Establishment 7 offers classes 11 and 61 of kind 1.
    for (int cls : {11, 61})
        m_db->exec(u"INSERT INTO M_JIGYOUSYO_SERVICE (JIGYOUSYO_ID, SERVICE_CLASS) VALUES (7, "_s + QString::number(cls)
                   + u")"_s);
    m_s->Service.selectCode(u"1"_s);
    m_s->serviceChosen();
    const QStringList twins{u"7\t1370000007\tあおば訪問\t11"_s, u"7\t1370000007\tあおば訪問\t61"_s};
    // Entry 0 is establishment 5. The twins follow and differ only in their class.
    QCOMPARE(m_s->Jigyousyo.Items.mid(1), twins);
    // CodeBarName joins code and name with | and adds the class's name: 11 reads 訪問介護 and 61 reads
    // 予防訪問介護.
    QCOMPARE(CodeBarName(twins[0]), u"1370000007|あおば訪問|訪問介護"_s);
    QCOMPARE(CodeBarName(twins[1]), u"1370000007|あおば訪問|予防訪問介護"_s);
    QCOMPARE(CodeBarName(u"3\t1370000003\t委託ケアプラン"_s), u"1370000003|委託ケアプラン"_s); // no class: as before

    fillValid();
    // fillValid picked establishment 5; index 2 replaces it with the twin of class 61.
    m_s->Jigyousyo.ItemIndex = 2; // the second entry
    QVERIFY(m_s->add());
    QCOMPARE(S::JigyousyoDisplayName(m_s->Grid.cell(0, S::ColJigyousyo)), u"あおば訪問"_s);
    m_s->clear();
    m_s->Grid.Selected = -1;
    // Selecting the row again restores the twin of class 61, not the first entry with id 7.
    m_s->selectRow(0);
    QCOMPARE(m_s->Jigyousyo.item(), twins[1]);
}

void TestFormRiyousyaServiceLogic::stopReasonFollowsTheChange()
{
    // Change reason 2 turns the stop reason on.
    m_s->IdouJiyu.selectCode(u"2"_s);
    m_s->idouJiyuChosen();
    QVERIFY(m_s->ServiceChuusi.Enabled);
    m_s->ServiceChuusi.selectCode(u"4"_s);
    // Going back to reason 1 turns it off and drops the chosen reason, which counts as a change.
    m_s->IdouJiyu.selectCode(u"1"_s);
    m_s->idouJiyuChosen();
    QVERIFY(!m_s->ServiceChuusi.Enabled);
    QVERIFY(!m_s->ServiceChuusi.selected());
    QVERIFY(m_s->Modified);
}

void TestFormRiyousyaServiceLogic::checks_data()
{
    // mistake picks which input checks() breaks. focus and message are what add must leave behind.
    QTest::addColumn<int>("mistake");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("message");
    QTest::newRow("no establishment") << 0 << u"ComboBoxJigyousyo"_s << u"サービス事業所を選択してください。"_s;
    QTest::newRow("no change") << 1 << u"ComboBoxIdouJiyu"_s << u"異動事由区分を選択してください。"_s;
    QTest::newRow("stop without reason") << 2 << u"ComboBoxServiceChuusi"_s << u"中止理由を選択してください。"_s;
    QTest::newRow("blank date") << 3 << u"EditServiceDate"_s << u"日付を入力して下さい。"_s;
    QTest::newRow("no date") << 4 << u"EditServiceDate"_s << u"日付を入力して下さい。"_s;
}

void TestFormRiyousyaServiceLogic::checks()
{
    QFETCH(int, mistake);
    fillValid();
    // Each case breaks one input of fillValid. Case 2 picks reason 2, which needs a stop reason,
    // and none is given. Case 4 gives 30 February, which is no date, and gets the same message as
    // a blank date.
    switch (mistake) {
    case 0: m_s->Jigyousyo.ItemIndex = -1; break;
    case 1: m_s->IdouJiyu.ItemIndex = -1; break;
    case 2: m_s->IdouJiyu.selectCode(u"2"_s); break;
    case 3: m_s->ServiceDate.clear(); break;
    case 4: m_s->ServiceDate = u"平成27年2月30日"_s; break;
    }
    QVERIFY(!m_s->add());
    QTEST(m_s->FocusField, "focus");
    // Only the first message is checked.
    QTEST(m_prompter.texts().value(0), "message");
    QCOMPARE(m_s->Grid.count(), 0);
}

void TestFormRiyousyaServiceLogic::duplicatesAreRefusedOnAdd()
{
    fillValid();
    QVERIFY(m_s->add());
    // A row without a stop reason stores -1 in that column.
    QCOMPARE(m_s->Grid.cell(0, S::ColChuusi), u"-1"_s);
    QCOMPARE(m_s->Grid.cell(0, S::ColService), u"1"_s);
    // The same inputs again are refused as a duplicate, with the focus on the establishment.
    QVERIFY(!m_s->add());
    QCOMPARE(m_prompter.texts(), QStringList{u"すでにサービス事業所が同じ条件で登録されています。"_s});
    QCOMPARE(m_s->FocusField, u"ComboBoxJigyousyo"_s);
    // Another date is another row; 編集 may make two rows alike.
    m_s->ServiceDate = u"平成27年5月1日"_s;
    QVERIFY(m_s->add());
    QCOMPARE(m_s->Grid.Selected, 1);
    m_s->ServiceDate = u"平成27年4月1日"_s;
    // edit runs no duplicate test: row 1 now has row 0's date.
    QVERIFY(m_s->edit());
    QCOMPARE(m_s->Grid.cell(1, S::ColDate), u"平成27年4月1日"_s);
    // remove asks first, and on yes removes the selected row.
    m_prompter.answers = {Prompter::IDYES};
    QVERIFY(m_s->remove());
    QCOMPARE(m_prompter.log.last().text, u"選択したサービス情報を削除します。\n\rよろしいですか？"_s);
    QCOMPARE(m_s->Grid.count(), 1);
}

void TestFormRiyousyaServiceLogic::deletedEstablishmentStaysAndIsSavedAgain()
{
    // Establishment 99 is in no master; this row has stop reason 4 under change reason 2.
    m_db->exec(u"INSERT INTO M_RIYOUSYA_SERVICE (RIYOUSYA_ID, SERVICE_ITEM, JIGYOUSYO_ID, IDOU_JIYUU, "
               "SERVICE_SUPPLY_START, CHUUSI_RIYUU) VALUES (1, 1, 99, 2, 20150401, 4)"_s);
    m_db->exec(u"INSERT INTO M_RIYOUSYA_SERVICE (RIYOUSYA_ID, SERVICE_ITEM, JIGYOUSYO_ID, IDOU_JIYUU, "
               "SERVICE_SUPPLY_START, CHUUSI_RIYUU) VALUES (1, 1, 5, 1, 20150401, -1)"_s);
    m_s->load(1);
    QCOMPARE(m_s->Grid.count(), 2);
    // The grid shows establishment 5's row first. The unknown establishment is shown by a
    // placeholder with its id.
    QCOMPARE(S::JigyousyoDisplayName(m_s->Grid.cell(0, S::ColJigyousyo)), u"ひまわり訪問"_s);
    QCOMPARE(S::JigyousyoDisplayName(m_s->Grid.cell(1, S::ColJigyousyo)), u"（削除された事業所 ID:99）"_s);
    // The test commits the shared transaction itself before counting. Both rows, the unknown
    // establishment's included, are then there again.
    m_s->save(1);
    m_db->tr().commit();
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA_SERVICE WHERE JIGYOUSYO_ID = 99 AND CHUUSI_RIYUU = 4"_s), 1);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA_SERVICE"_s), 2);
}

QTEST_GUILESS_MAIN(TestFormRiyousyaServiceLogic)
#include "tst_formriyousyaservicelogic.moc"
