// The recipient list's logic against a fresh database: the kana and list-flag filters, the
// certification columns, the delete with its questions, and the row chosen after a refresh.
#include "FormRiyousyaListLogic.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using L = RiyousyaListLogic;

class TestFormRiyousyaListLogic : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noRecipients();
    void listFlag_data();
    void listFlag();
    void kanaFilters_data();
    void kanaFilters();
    void certificationColumns();
    void deleteAsksAndRemovesTheHistories();
    void deleteAsksAboutSheetsWithoutServiceLines();
    void refreshChoosesTheRow();

private:
    // Inserts a recipient with second name 様, sex 1 and birthday 1930-04-01. listUp goes into the
    // SQL as written, so passing NULL stores SQL NULL. Returns the new id as MAX(RIYOUSYA_ID).
    int add(const QString &name, const QString &kana, const QString &listUp = u"1"_s);
    QStringList names() const;
    std::unique_ptr<TestDatabase> m_db;
    ScriptedPrompter m_prompter;
    std::unique_ptr<L> m_l;
};

void TestFormRiyousyaListLogic::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_prompter = ScriptedPrompter();
    m_l = std::make_unique<L>(m_db->dm(), m_prompter);
}

void TestFormRiyousyaListLogic::cleanup()
{
    QVERIFY2(m_prompter.unexpectedQuestions.isEmpty(), qPrintable(m_prompter.unexpectedQuestions.join(u'|')));
    m_l.reset();
    m_db.reset();
}

int TestFormRiyousyaListLogic::add(const QString &name, const QString &kana, const QString &listUp)
{
    m_db->exec(u"INSERT INTO M_RIYOUSYA (RIYOUSYA_NAME1, RIYOUSYA_NAME2, RIYOUSYA_KANA1, RIYOUSYA_SEX, "
               "RIYOUSYA_BIRTHDAY, LIST_UP) VALUES ('%1', '様', '%2', 1, 19300401, %3)"_s.arg(name, kana, listUp));
    return int(m_db->scalar(u"SELECT MAX(RIYOUSYA_ID) FROM M_RIYOUSYA"_s));
}

QStringList TestFormRiyousyaListLogic::names() const
{
    QStringList out;
    for (const QStringList &row : m_l->Rows)
        out << row[L::ColName].section(u"　"_s, 0, 0);
    return out;
}

void TestFormRiyousyaListLogic::noRecipients()
{
    m_l->FillGrid();
    // With no recipients Rows is empty, with no trailing row, and the count reads 0.
    QVERIFY(m_l->Rows.isEmpty());
    QCOMPARE(m_l->DisplayCount, u"表示数（0）"_s);
}

void TestFormRiyousyaListLogic::listFlag_data()
{
    QTest::addColumn<bool>("showAll");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("shown only") << false << QStringList{u"安藤"_s, u"井上"_s};
    QTest::newRow("all") << true << QStringList{u"安藤"_s, u"井上"_s, u"上田"_s};
}

void TestFormRiyousyaListLogic::listFlag()
{
    QFETCH(bool, showAll);
    add(u"上田"_s, u"ｳｴﾀﾞ"_s, u"0"_s);
    add(u"井上"_s, u"ｲﾉｳｴ"_s, u"NULL"_s); // never set: listed as shown
    add(u"安藤"_s, u"ｱﾝﾄﾞｳ"_s);
    m_l->ShowAll = showAll;
    m_l->FillGrid();
    QTEST(names(), "expected");
    // Rows are ordered by kana, so row 1 is 井上. Its NULL LIST_UP shows as 1.
    QCOMPARE(m_l->Rows.at(1).at(L::ColListUp), u"1"_s);
    QCOMPARE(m_l->DisplayCount, u"表示数（%1）"_s.arg(showAll ? 3 : 2));
}

void TestFormRiyousyaListLogic::kanaFilters_data()
{
    QTest::addColumn<int>("kanaIndex");
    QTest::addColumn<QStringList>("expected");
    // Index 1 is ア行 and takes ｵｵﾉ as well as ｱﾝﾄﾞｳ. Index 10 is ワ行, and ﾝｸﾞｳｪ appears only under
    // index 11, すべて. Rows come in kana order.
    QTest::newRow("ア行") << 1 << QStringList{u"安藤"_s, u"大野"_s};
    QTest::newRow("カ行") << 2 << QStringList{u"加藤"_s};
    QTest::newRow("ヤ行") << 8 << QStringList{u"山田"_s, u"湯川"_s, u"横山"_s};
    QTest::newRow("ワ行") << 10 << QStringList{u"渡辺"_s};
    QTest::newRow("すべて") << 11
                         << QStringList{u"安藤"_s, u"大野"_s, u"加藤"_s, u"山田"_s, u"湯川"_s, u"横山"_s, u"渡辺"_s, u"ン"_s};
}

void TestFormRiyousyaListLogic::kanaFilters()
{
    QFETCH(int, kanaIndex);
    for (const auto &[name, kana] : {std::pair{u"横山"_s, u"ﾖｺﾔﾏ"_s}, {u"安藤"_s, u"ｱﾝﾄﾞｳ"_s}, {u"湯川"_s, u"ﾕｶﾜ"_s},
                                     {u"加藤"_s, u"ｶﾄｳ"_s}, {u"大野"_s, u"ｵｵﾉ"_s}, {u"山田"_s, u"ﾔﾏﾀﾞ"_s},
                                     {u"渡辺"_s, u"ﾜﾀﾅﾍﾞ"_s}, {u"ン"_s, u"ﾝｸﾞｳｪ"_s}})
        add(name, kana);
    m_l->KanaIndex = kanaIndex;
    m_l->FillGrid();
    QTEST(names(), "expected");
}

void TestFormRiyousyaListLogic::certificationColumns()
{
    const int a = add(u"安藤"_s, u"ｱﾝﾄﾞｳ"_s);
    const int b = add(u"井上"_s, u"ｲﾉｳｴ"_s);
    m_db->exec(u"INSERT INTO M_RIYOUSYA_KAIGODO (RIYOUSYA_ID, KAIGODO, SUPPLY_START_DATE, SUPPLY_END_DATE) "
               "VALUES (%1, 12, 20140401, 20150331)"_s.arg(a));
    m_db->exec(u"INSERT INTO M_RIYOUSYA_KAIGODO (RIYOUSYA_ID, KAIGODO, SUPPLY_START_DATE, SUPPLY_END_DATE) "
               "VALUES (%1, 13, 20150401, 99999999)"_s.arg(a));
    m_l->FillGrid();
    const QStringList &ra = m_l->Rows.at(0);
    QCOMPARE(ra[L::ColId], QString::number(a));
    QCOMPARE(ra[L::ColName], u"安藤　様"_s);
    QCOMPARE(ra[L::ColSex], u"1"_s);
    // The birthday 19300401 is shown as 昭和05年04月01日, and the name parts are joined with a
    // full-width space.
    QCOMPARE(ra[L::ColBirthDay], u"昭和05年04月01日"_s);
    // Of 安藤's two certifications the one starting 2015-04-01 is shown: KAIGODO 13 as 要支援２, with
    // its 99999999 end blank.
    QCOMPARE(ra[L::ColKaigodo], u"要支援２"_s);
    QCOMPARE(ra[L::ColStart], u"平成27年04月01日"_s);
    QCOMPARE(ra[L::ColEnd], QString()); // open end
    const QStringList &rb = m_l->Rows.at(1);
    QCOMPARE(rb[L::ColId], QString::number(b));
    // 井上 has no certification, so all three columns stay blank.
    QCOMPARE(rb[L::ColKaigodo], QString());
    QCOMPARE(rb[L::ColStart], QString());
}

void TestFormRiyousyaListLogic::deleteAsksAndRemovesTheHistories()
{
    const int a = add(u"安藤"_s, u"ｱﾝﾄﾞｳ"_s);
    add(u"井上"_s, u"ｲﾉｳｴ"_s);
    for (const QString &table : {u"M_RIYOUSYA_KAIGODO"_s, u"M_RIYOUSYA_SERVICE"_s, u"M_RIYOUSYA_KOUHI"_s, u"M_RIYOUSYA_KEIGEN"_s})
        m_db->exec(u"INSERT INTO %1 (RIYOUSYA_ID) VALUES (%2)"_s.arg(table).arg(a));
    m_db->exec(u"INSERT INTO R_KYUFU_MONTH (KYUFU_MONTH, RIYOUSYA_ID) VALUES (201504, %1)"_s.arg(a));
    m_db->exec(u"INSERT INTO R_KYUFU_MEISAI (KYUFU_MONTH, RIYOUSYA_ID, JIGYOUSYO_ID) VALUES (201504, %1, 5)"_s.arg(a));
    m_l->FillGrid();
    // The trailing empty row: nothing happens.
    QVERIFY(!m_l->deleteRecipient(2));
    QVERIFY(m_prompter.log.isEmpty());
    m_prompter.answers = {Prompter::IDNO};
    QVERIFY(!m_l->deleteRecipient(0));
    QCOMPARE(m_prompter.log.last().text, u"選択された利用者を削除します。よろしいですか？"_s);
    // The confirmation defaults to its second button.
    QCOMPARE(m_prompter.log.last().flags, Prompter::MB_DEFBUTTON2);
    m_prompter.answers = {Prompter::IDYES, Prompter::IDNO};
    // Yes to the confirmation, then No to the 給付管理 question. Nothing is deleted and both
    // recipients remain.
    QVERIFY(!m_l->deleteRecipient(0));
    QCOMPARE(m_prompter.log.last().text,
             u"選択された利用者は給付管理の登録があります。\n\r削除すると次回より読み出せなくなりますが削除を行いますか？"_s);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA"_s), 2);
    m_prompter.answers = {Prompter::IDYES, Prompter::IDYES};
    // With two Yes answers the recipient and its four history tables are cleared. The R_KYUFU rows
    // are kept.
    QVERIFY(m_l->deleteRecipient(0));
    QCOMPARE(m_l->Rows.size(), 1);
    const QString where = u" WHERE RIYOUSYA_ID = %1"_s.arg(a);
    for (const QString &table : {u"M_RIYOUSYA"_s, u"M_RIYOUSYA_KAIGODO"_s, u"M_RIYOUSYA_SERVICE"_s, u"M_RIYOUSYA_KOUHI"_s,
                                 u"M_RIYOUSYA_KEIGEN"_s})
        QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM "_s + table + where), 0);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM R_KYUFU_MONTH"_s + where), 1);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM R_KYUFU_MEISAI"_s + where), 1);
}

void TestFormRiyousyaListLogic::deleteAsksAboutSheetsWithoutServiceLines()
{
    const int a = add(u"安藤"_s, u"ｱﾝﾄﾞｳ"_s);
    const int b = add(u"井上"_s, u"ｲﾉｳｴ"_s);
    m_db->exec(u"INSERT INTO R_KYUFU_MONTH (KYUFU_MONTH, RIYOUSYA_ID) VALUES (201504, %1)"_s.arg(a));
    m_l->FillGrid();
    m_prompter.answers = {Prompter::IDYES, Prompter::IDNO};
    QVERIFY(!m_l->deleteRecipient(0));
    // An R_KYUFU_MONTH row without any R_KYUFU_MEISAI line is enough to raise the second question.
    QCOMPARE(m_prompter.log.size(), 2);
    // Without any sheet: one question.
    m_prompter.log.clear();
    m_prompter.answers = {Prompter::IDYES};
    QVERIFY(m_l->deleteRecipient(1));
    QCOMPARE(m_prompter.log.size(), 1);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA WHERE RIYOUSYA_ID = %1"_s.arg(b)), 0);
}

void TestFormRiyousyaListLogic::refreshChoosesTheRow()
{
    add(u"安藤"_s, u"ｱﾝﾄﾞｳ"_s);
    add(u"井上"_s, u"ｲﾉｳｴ"_s);
    m_l->FillGrid();
    // RefreshList(false, n) returns the row to select. Asking for 1 or 5 with two rows both give
    // 1, the last data row.
    QCOMPARE(m_l->RefreshList(false, 1), 1);
    QCOMPARE(m_l->RefreshList(false, 5), 1);
    add(u"上田"_s, u"ｳｴﾀﾞ"_s);
    // With true the result is row 2, where 上田 lands, which is both the last row and the one just
    // added.
    QCOMPARE(m_l->RefreshList(true, 0), 2);
    QCOMPARE(m_l->Rows.size(), 3);
}

QTEST_GUILESS_MAIN(TestFormRiyousyaListLogic)
#include "tst_formriyousyalistlogic.moc"
