/*
 * Tests the establishment list's logic, JigyousyoListLogic, with no screen in the way. Each case
 * gets a new TestDatabase in init and a reset ScriptedPrompter. It seeds establishments through
 * add, then checks what FillGrid, BuildQuery, CategoryOfItem, CountText or Delete give back, which
 * prompts they logged and what the tables still hold. The delete cases put their answers in
 * m_prompter.answers before calling Delete, and the prompter uses them one per question, in order.
 * cleanup fails the case if the prompter recorded any unexpected question.
 */
#include "FormJigyousyoListLogic.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QTest>

using namespace Qt::StringLiterals;
using DeleteResult = JigyousyoListLogic::DeleteResult;

// Registers DeleteResult with Qt's meta-type system so the type can travel inside a QVariant.
Q_DECLARE_METATYPE(JigyousyoListLogic::DeleteResult)

// The establishment list's search and delete against a fresh database per case.
class TestFormJigyousyoListLogic : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void emptyList();
    void rowsOwnFirstEachOnce();
    void gradeColumn_data();
    void gradeColumn();
    void filters_data();
    void filters();
    void categoryOfComboItems();
    void deleteQuestions_data();
    void deleteQuestions();
    void failedDeleteKeepsEverything();
    void failedRefreshIsNoFailedDelete();

private:
    // Inserts one establishment with a fixed postal code, two address lines, phone and fax,
    // JIGYOUSYO_KUBUN 2, KAITEI_2012 1 and the given hide flag. It adds one M_JIGYOUSYO_SERVICE
    // row per class, commits, and returns the generated JIGYOUSYO_ID.
    int add(const QString &code, const QString &name, int taJigyousyo, QList<int> classes = {}, int noListUp = 0);
    // Returns the JIGYOUSYO_CODE of each row FillGrid gives back, keeping the grid's order.
    QStringList codes(JigyousyoListLogic &l);
    std::unique_ptr<TestDatabase> m_db;
    // Replaced with a fresh prompter in init, so logged questions and answers never carry over
    // from one case to the next.
    ScriptedPrompter m_prompter;
};

void TestFormJigyousyoListLogic::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_prompter = ScriptedPrompter();
}

void TestFormJigyousyoListLogic::cleanup()
{
    QVERIFY2(m_prompter.unexpectedQuestions.isEmpty(), qPrintable(m_prompter.unexpectedQuestions.join(u" | "_s)));
    m_db.reset();
}

int TestFormJigyousyoListLogic::add(const QString &code, const QString &name, int taJigyousyo, QList<int> classes,
                                    int noListUp)
{
    TQuery q(&m_db->db(), &m_db->tr());
    q.SQL << u"INSERT INTO M_JIGYOUSYO (JIGYOUSYO_CODE, JIGYOUSYO_NAME, JIGYOUSYO_POST_NO, JIGYOUSYO_ADDR_1,"_s
          << u"  JIGYOUSYO_ADDR_2, TEL_NO, FAX_NO, TAJIGYOUSYO, JIGYOUSYO_KUBUN, KAITEI_2012, TIIKI_KUBUN_2012,"_s
          << u"  NO_LIST_UP) VALUES (:CODE, :NAME, '100-0001', '千代田', '１－１', '03', '04', :TA, 2, 1, :GRADE,"_s
          << u"  :HIDE) RETURNING JIGYOUSYO_ID"_s;
    q.bind(u"CODE"_s, code).bind(u"NAME"_s, name).bind(u"TA"_s, taJigyousyo).bind(u"HIDE"_s, noListUp);
    // Only an own establishment (taJigyousyo 0) gets grade 4. An outside one stores NULL, which
    // rowsOwnFirstEachOnce reads back as an empty Tiiki column.
    q.bind(u"GRADE"_s, taJigyousyo == 0 ? QVariant(4) : QVariant());
    q.execSQL();
    // RETURNING lets the insert hand back the generated id, which the service rows below need.
    const int id = q.fieldByName(u"JIGYOUSYO_ID"_s).asInteger();
    for (int c : classes) {
        TQuery s(&m_db->db(), &m_db->tr());
        s.SQL << u"INSERT INTO M_JIGYOUSYO_SERVICE (JIGYOUSYO_ID, SERVICE_CLASS) VALUES (:ID, :C)"_s;
        s.bind(u"ID"_s, id).bind(u"C"_s, c);
        s.execSQL();
    }
    // One commit after the service rows, so an establishment and its classes are stored together.
    m_db->tr().commit();
    return id;
}

QStringList TestFormJigyousyoListLogic::codes(JigyousyoListLogic &l)
{
    QStringList out;
    for (const auto &r : l.FillGrid())
        out << r.Code;
    return out;
}

void TestFormJigyousyoListLogic::emptyList()
{
    // With no establishments, FillGrid gives no rows and the count label still reads 0.
    JigyousyoListLogic l(m_db->dm(), m_prompter);
    QVERIFY(l.FillGrid().isEmpty());
    QCOMPARE(JigyousyoListLogic::CountText(0), u"表示数（0）"_s);
}

void TestFormJigyousyoListLogic::rowsOwnFirstEachOnce()
{
    // Three classes on one establishment must still give a single row. The expected order puts the
    // own establishment 3000000003 first, then the outside ones by code, 1000000001 before
    // 2000000002, whatever order they were inserted in.
    add(u"2000000002"_s, u"他B"_s, 1, {11, 61, 12});
    add(u"3000000003"_s, u"自"_s, 0, {43, 46});
    add(u"1000000001"_s, u"他A"_s, 1);
    JigyousyoListLogic l(m_db->dm(), m_prompter);
    const auto rows = l.FillGrid();
    QCOMPARE(codes(l), (QStringList{u"3000000003"_s, u"1000000001"_s, u"2000000002"_s}));
    // Address joins ADDR_1 and ADDR_2 with a blank. JIGYOUSYO_KUBUN 2 from add reads 地域密着, and
    // grade 4 reads 5-2級地.
    QCOMPARE(rows.first().Address, u"千代田 １－１"_s);
    QCOMPARE(rows.first().Kubun, u"地域密着"_s);
    QCOMPARE(rows.first().Tiiki, u"5-2級地"_s);
    QCOMPARE(rows.at(1).Tiiki, QString()); // no grade stored
    QCOMPARE(rows.first().FaxNo, u"04"_s);
}

// The 地域区分 column names the stored grade, ７級地 (9) included; no grade, no name.
void TestFormJigyousyoListLogic::gradeColumn_data()
{
    QTest::addColumn<QVariant>("grade");
    QTest::addColumn<QString>("name");
    QTest::newRow("６級地") << QVariant(7) << u"６級地"_s;
    QTest::newRow("その他") << QVariant(8) << u"その他"_s;
    QTest::newRow("７級地") << QVariant(9) << u"７級地"_s;
    QTest::newRow("none") << QVariant() << QString();
}

void TestFormJigyousyoListLogic::gradeColumn()
{
    QFETCH(QVariant, grade);
    QFETCH(QString, name);
    // add gives this own establishment grade 4. The UPDATE below overwrites it, so NULL can also
    // be tried, which add never stores for an own row.
    const int id = add(u"2720000007"_s, u"ななくさ"_s, 0);
    m_db->exec(u"UPDATE M_JIGYOUSYO SET TIIKI_KUBUN_2012 = %1 WHERE JIGYOUSYO_ID = %2"_s
                   .arg(grade.isNull() ? u"NULL"_s : grade.toString())
                   .arg(id));
    JigyousyoListLogic l(m_db->dm(), m_prompter);
    const auto rows = l.FillGrid();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().Tiiki, name);
}

void TestFormJigyousyoListLogic::filters_data()
{
    // -1 means no category, the value CategoryOfItem gives for the 全ての事業所 item.
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("name");
    // When true, rows with NO_LIST_UP 1 (here only 08) are listed as well.
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("all shown") << -1 << QString() << QString() << false
                               << QStringList{u"01"_s, u"02"_s, u"03"_s, u"04"_s, u"05"_s, u"06"_s, u"07"_s};
    QTest::newRow("hidden too") << -1 << QString() << QString() << true
                                << QStringList{u"01"_s, u"02"_s, u"03"_s, u"04"_s, u"05"_s, u"06"_s, u"07"_s, u"08"_s};
    // Category 15 matches 03 and 04 (classes 47 and 0xAC), and also the hidden 08 (class 49) once
    // hidden rows are allowed.
    QTest::newRow("その他サービス") << 15 << QString() << QString() << false << QStringList{u"03"_s, u"04"_s};
    QTest::newRow("その他サービス, hidden too") << 15 << QString() << QString() << true
                                            << QStringList{u"03"_s, u"04"_s, u"08"_s};
    QTest::newRow("訪問介護") << 1 << QString() << QString() << false << QStringList{u"01"_s, u"02"_s};
    QTest::newRow("居宅介護支援: none") << 0 << QString() << QString() << false << QStringList{};
    // The leading blank in " 13" is expected not to stop the match with 1301 and 1302.
    QTest::newRow("prefix 13") << -1 << u" 13"_s << QString() << false << QStringList{u"01"_s, u"02"_s};
    QTest::newRow("prefix matches the beginning only") << -1 << u"3"_s << QString() << false << QStringList{};
    QTest::newRow("name anywhere") << -1 << QString() << u"ケア"_s << false << QStringList{u"01"_s, u"02"_s};
    // The name filter takes %, _ and ! as plain characters, not as pattern syntax, so each one
    // matches only the row that contains it.
    QTest::newRow("percent is a percent") << -1 << QString() << u"%"_s << false << QStringList{u"05"_s};
    QTest::newRow("underscore is an underscore") << -1 << QString() << u"A_B"_s << false << QStringList{u"06"_s};
    QTest::newRow("exclamation is itself") << -1 << QString() << u"!"_s << false << QStringList{u"07"_s};
    QTest::newRow("a character ending in 0x5C") << -1 << QString() << u"ソ"_s << false << QStringList{u"07"_s};
    // A % in the number prefix matches nothing either, even with hidden rows included.
    QTest::newRow("prefix percent") << -1 << u"%"_s << QString() << true << QStringList{};
    QTest::newRow("all three") << 1 << u"1301"_s << u"ケア"_s << false << QStringList{u"01"_s};
    // A name part of 100 full-width ％ must give an empty list, and no prompt, rather than an
    // error.
    QTest::newRow("a long name part") << -1 << QString() << QString(100, u'％') << false << QStringList{};
}

void TestFormJigyousyoListLogic::filters()
{
    QFETCH(int, category);
    QFETCH(QString, prefix);
    QFETCH(QString, name);
    QFETCH(bool, hidden);
    QFETCH(QStringList, expected);
    // Numbers end in the row's tag, so the expectation reads short.
    add(u"1301000001"_s, u"ケアセンター"_s, 1, {11, 15});
    add(u"1302000002"_s, u"訪問ケア"_s, 1, {61});
    add(u"2000000003"_s, u"配食の店"_s, 1, {47});
    add(u"2000000004"_s, u"見守り"_s, 1, {0xAC});
    add(u"2100000005"_s, u"100%サービス"_s, 1, {12});
    add(u"2100000006"_s, u"A_Bの家"_s, 1, {12});
    add(u"2100000007"_s, u"AxB ソフト!"_s, 1, {12});
    add(u"2100000008"_s, u"非表示"_s, 1, {49}, 1);
    JigyousyoListLogic l(m_db->dm(), m_prompter);
    // BuildQuery sets the filters. codes then runs FillGrid under them.
    l.BuildQuery(category, prefix, name, hidden);
    QStringList got;
    for (const QString &c : codes(l))
        got << c.right(2);
    QCOMPARE(got, expected);
    // Filtering never prompts, not even for odd input.
    QVERIFY(m_prompter.log.isEmpty());
}

void TestFormJigyousyoListLogic::categoryOfComboItems()
{
    // The number before the tab is the category. 255 and an empty item both mean no category, -1.
    QCOMPARE(JigyousyoListLogic::CategoryOfItem(u"255\t全ての事業所"_s), -1);
    QCOMPARE(JigyousyoListLogic::CategoryOfItem(u"15\tその他サービス"_s), 15);
    QCOMPARE(JigyousyoListLogic::CategoryOfItem(u"0\t居宅介護支援"_s), 0);
    QCOMPARE(JigyousyoListLogic::CategoryOfItem(QString()), -1);
}

void TestFormJigyousyoListLogic::deleteQuestions_data()
{
    // usedIn names the table given a row that points at the establishment being deleted. A
    // "deleted " prefix puts that row on recipient 2, who has no M_RIYOUSYA row. questions is how
    // many prompts Delete raises, and deleted says whether the rows go.
    QTest::addColumn<QString>("usedIn");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("deleted");
    const int Y = Prompter::IDYES, N = Prompter::IDNO;
    QTest::newRow("unused, yes") << QString() << QList<int>{Y} << 1 << true;
    QTest::newRow("unused, no") << QString() << QList<int>{N} << 1 << false;
    // A benefit record that uses the establishment brings up to three questions, and Delete stops
    // at the first No.
    QTest::newRow("benefit records, yes yes yes") << u"R_KYUFU_MEISAI"_s << QList<int>{Y, Y, Y} << 3 << true;
    QTest::newRow("benefit records, no to the second") << u"R_KYUFU_MEISAI"_s << QList<int>{Y, N} << 2 << false;
    QTest::newRow("benefit records, no to the third") << u"R_KYUFU_MEISAI"_s << QList<int>{Y, Y, N} << 3 << false;
    // a deleted recipient's sheets are kept, but read nowhere the clerk could look
    QTest::newRow("a deleted recipient's benefit records, yes") << u"deleted R_KYUFU_MEISAI"_s << QList<int>{Y} << 1 << true;
    QTest::newRow("certification, yes") << u"M_RIYOUSYA_KAIGODO"_s << QList<int>{Y, Y, Y} << 3 << true;
    QTest::newRow("certification, no") << u"M_RIYOUSYA_KAIGODO"_s << QList<int>{Y, Y, N} << 3 << false;
    QTest::newRow("recipient's services, yes") << u"M_RIYOUSYA_SERVICE"_s << QList<int>{Y, Y, Y} << 3 << true;
    QTest::newRow("recipient's services, no") << u"M_RIYOUSYA_SERVICE"_s << QList<int>{Y, N} << 2 << false;
}

void TestFormJigyousyoListLogic::deleteQuestions()
{
    QFETCH(QString, usedIn);
    QFETCH(QList<int>, answers);
    QFETCH(int, questions);
    QFETCH(bool, deleted);
    // keep is a second establishment whose care-manager row must survive, which proves the deletes
    // touch only id.
    const int keep = add(u"1000000001"_s, u"残る"_s, 1, {11});
    const int id = add(u"2000000002"_s, u"消える"_s, 1, {11, 12});
    // Positional insert: establishment id, NULL care-manager id, care-manager number, name.
    m_db->exec(u"INSERT INTO M_JIGYOUSYO_SIEN_TANTO VALUES (%1, NULL, '12345678', '担当')"_s.arg(id));
    m_db->exec(u"INSERT INTO M_JIGYOUSYO_SIEN_TANTO VALUES (%1, NULL, '12345678', '担当')"_s.arg(keep));
    // recipient 1 is on the list; 2 was deleted, its sheets kept
    m_db->exec(u"INSERT INTO M_RIYOUSYA (RIYOUSYA_ID, RIYOUSYA_NAME1, RIYOUSYA_NAME2) VALUES (1, '青木', '一子')"_s);
    if (usedIn.endsWith(u"R_KYUFU_MEISAI"_s))
        m_db->exec(u"INSERT INTO R_KYUFU_MEISAI (KYUFU_MONTH, RIYOUSYA_ID, JIGYOUSYO_ID, SERVICE_CLASS, KYUFU_TANI)"
                   u" VALUES (201504, %1, %2, 11, 100)"_s.arg(usedIn.startsWith(u"deleted"_s) ? 2 : 1).arg(id));
    else if (usedIn == u"M_RIYOUSYA_KAIGODO"_s)
        m_db->exec(u"INSERT INTO M_RIYOUSYA_KAIGODO (RIYOUSYA_ID, ITAKU_JIGYOUSYO_ID) VALUES (1, %1)"_s.arg(id));
    else if (usedIn == u"M_RIYOUSYA_SERVICE"_s)
        m_db->exec(u"INSERT INTO M_RIYOUSYA_SERVICE (RIYOUSYA_ID, SERVICE_ITEM, JIGYOUSYO_ID) VALUES (1, 1, %1)"_s.arg(id));

    JigyousyoListLogic l(m_db->dm(), m_prompter);
    m_prompter.answers = answers;
    const DeleteResult r = l.Delete(id, u"消える"_s);
    QCOMPARE(r, deleted ? DeleteResult::Deleted : DeleteResult::Kept);
    QCOMPARE(m_prompter.log.size(), questions);
    QCOMPARE(m_prompter.log.first().text, u"消えるを削除してもよろしいですか？"_s);
    // Every question is a yes/no question whose default is the second button, No.
    for (const auto &e : m_prompter.log) {
        QCOMPARE(e.kind, u"yesno"_s);
        QCOMPARE(e.flags, int(Prompter::MB_DEFBUTTON2));
    }
    if (usedIn == u"R_KYUFU_MEISAI"_s && questions >= 2)
        QCOMPARE(m_prompter.log.at(1).text, u"すでに選択された事業所はサービスで使用されています。\n\r削除を続行しますか？"_s);
    if (usedIn == u"M_RIYOUSYA_KAIGODO"_s)
        QCOMPARE(m_prompter.log.at(2).text,
                 u"削除を行うと使用されている居宅事業者は使用できなくなります。\n\rそれでも削除を行いますか？"_s);
    const QString where = u" WHERE JIGYOUSYO_ID = %1"_s.arg(id);
    // The establishment row, its service classes and its care managers are either all deleted or
    // all kept.
    for (const QString &table : {u"M_JIGYOUSYO"_s, u"M_JIGYOUSYO_SERVICE"_s, u"M_JIGYOUSYO_SIEN_TANTO"_s})
        QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM "_s + table + where) == 0, deleted);
    // The other establishment and what uses the deleted one stay.
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO_SIEN_TANTO WHERE JIGYOUSYO_ID = %1"_s.arg(keep)), 1);
    // The row that uses the establishment is never deleted. The last word of usedIn is its table.
    if (!usedIn.isEmpty())
        QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM "_s + usedIn.split(u' ').last()), 1);
    // A successful Delete refreshes Rows, which then holds only keep.
    if (deleted)
        QCOMPARE(l.Rows.size(), 1);
}

void TestFormJigyousyoListLogic::failedDeleteKeepsEverything()
{
    const int id = add(u"2000000002"_s, u"消えない"_s, 1, {11});
    m_db->exec(u"INSERT INTO M_JIGYOUSYO_SIEN_TANTO VALUES (%1, NULL, '12345678', '担当')"_s.arg(id));
    // The BEFORE DELETE trigger makes the care-manager delete fail. The counts below show the
    // establishment and its service row survive too, so the whole delete is undone together.
    m_db->exec(u"CREATE EXCEPTION E_KEEP 'kept by the test'"_s);
    m_db->exec(u"CREATE TRIGGER T_KEEP FOR M_JIGYOUSYO_SIEN_TANTO BEFORE DELETE AS BEGIN EXCEPTION E_KEEP; END"_s);
    JigyousyoListLogic l(m_db->dm(), m_prompter);
    m_prompter.answers = {Prompter::IDYES};
    QCOMPARE(l.Delete(id, u"消えない"_s), DeleteResult::DeleteFailed);
    // The failure shows as an error prompt that starts with the delete-failure text and carries
    // the database's exception message.
    QCOMPARE(m_prompter.log.last().kind, u"error"_s);
    QVERIFY(m_prompter.log.last().text.startsWith(u"事業所の削除に失敗しました。\n\r"_s));
    QVERIFY(m_prompter.log.last().text.contains(u"kept by the test"_s));
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO"_s), 1);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO_SERVICE"_s), 1);
}

void TestFormJigyousyoListLogic::failedRefreshIsNoFailedDelete()
{
    const int id = add(u"2000000002"_s, u"消える"_s, 1, {11});
    JigyousyoListLogic l(m_db->dm(), m_prompter);
    // The list's statement can no longer run, the deletes still can.
    m_db->exec(u"ALTER TABLE M_JIGYOUSYO ALTER COLUMN FAX_NO TO FAX_NO_GONE"_s);
    m_prompter.answers = {Prompter::IDYES};
    QCOMPARE(l.Delete(id, u"消える"_s), DeleteResult::RefreshFailed);
    // The confirmation question and one error prompt. The error is not the delete-failure text,
    // since the row really is gone.
    QCOMPARE(m_prompter.log.size(), 2);
    QCOMPARE(m_prompter.log.last().kind, u"error"_s);
    QVERIFY(!m_prompter.log.last().text.contains(u"削除に失敗"_s));
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO"_s), 0);
}

QTEST_GUILESS_MAIN(TestFormJigyousyoListLogic)
#include "tst_formjigyousyolistlogic.moc"
