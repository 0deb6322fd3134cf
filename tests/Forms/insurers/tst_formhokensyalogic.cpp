/*
 * Tests HokensyaLogic and HokensyaListLogic against a fresh TestDatabase per test. Each logic test
 * builds HokensyaLogic over the database, a TDM2 and a ScriptedPrompter. It calls LoadHokensya,
 * with -1 for a new insurer or an id for a stored one, sets the public fields and calls Save. It
 * then checks what Save returned, the messages in the prompter's log and the rows of M_HOKENSYA.
 * init rebuilds all three objects, so neither rows nor scripted answers carry over between tests.
 */
#include "DataModule2.h"
#include "FbDatabase.h"
#include "FormHokensyaListLogic.h"
#include "FormHokensyaLogic.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Field = HokensyaLogic::Field;

// Registration lets Field serve as a QTest data column in checks_data.
Q_DECLARE_METATYPE(HokensyaLogic::Field)

// The insurer screen's load, checks and save, and the insurer list's rows.
class TestFormHokensyaLogic : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newInsurerStoredThenUpdated();
    void checks_data();
    void checks();
    void numberThatExistsIsAskedAbout_data();
    void numberThatExistsIsAskedAbout();
    void failedFirstSaveLeavesANewInsurer();
    void rowHeldByAnotherTerminalIsSaid();
    void listByNumberFirstAddressLine();
    void postalLookup();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDM2> m_dm2;
    ScriptedPrompter m_prompter;
};

void TestFormHokensyaLogic::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_dm2 = std::make_unique<TDM2>(m_db->dm());
    m_prompter = ScriptedPrompter();
}

void TestFormHokensyaLogic::cleanup()
{
    // A test fails if the prompter recorded any unexpected question.
    QVERIFY2(m_prompter.unexpectedQuestions.isEmpty(), qPrintable(m_prompter.unexpectedQuestions.join(u" | "_s)));
    // The TDM2 was built over m_db->dm(), so it is destroyed before the database.
    m_dm2.reset();
    m_db.reset();
}

void TestFormHokensyaLogic::newInsurerStoredThenUpdated()
{
    HokensyaLogic l(m_db->dm(), *m_dm2, m_prompter);
    l.LoadHokensya(-1);
    l.HokensyaNo = u"131016"_s;
    l.HokensyaName = u" 千代田区 "_s;
    l.PostNo = u"102-8688"_s;
    l.Address1 = u"東京都千代田区九段南"_s;
    l.Address2 = u"１－２－１"_s;
    l.TelNo = u"03-3264-2111"_s;
    QVERIFY(l.Save());
    QCOMPARE(m_prompter.texts(), QStringList{u"登録しました。"_s});
    QVERIFY(!m_db->tr().inTransaction()); // committed
    QVERIFY(l.Added);
    // GEN_ID with an increment of 0 reads the generator without advancing it, so the new insurer's
    // id must be the last value generated.
    QCOMPARE(l.HokensyaId, int(m_db->scalar(u"SELECT GEN_ID(GEN_M_HOKENSYA_ID, 0) FROM RDB$DATABASE"_s)));

    HokensyaLogic back(m_db->dm(), *m_dm2, m_prompter);
    back.LoadHokensya(l.HokensyaId);
    QCOMPARE(back.HokensyaNo, u"131016"_s);
    // Save stores the name with its surrounding spaces, as typed.
    QCOMPARE(back.HokensyaName, u" 千代田区 "_s); // untrimmed
    QCOMPARE(back.Address2, u"１－２－１"_s);
    QCOMPARE(back.TelNo, u"03-3264-2111"_s);

    l.HokensyaName = u"千代田区役所"_s;
    // A second Save on the same object updates the row it inserted, so the count stays at 1.
    QVERIFY(l.Save());
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_HOKENSYA"_s), 1);
    back.LoadHokensya(l.HokensyaId);
    QCOMPARE(back.HokensyaName, u"千代田区役所"_s);
}

void TestFormHokensyaLogic::checks_data()
{
    QTest::addColumn<QString>("no");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("message");
    QTest::newRow("five characters") << u"13101"_s << u"区"_s << Field::HokensyaNo << u"保険者番号は６桁で入力して下さい。"_s;
    QTest::newRow("seven characters") << u"1310160"_s << u"区"_s << Field::HokensyaNo << u"保険者番号は６桁で入力して下さい。"_s;
    // A full-width space followed by an ASCII space counts as a blank name.
    QTest::newRow("blanks for a name") << u"131016"_s << u"　 "_s << Field::HokensyaName << u"保険者名称を入力して下さい。"_s;
    QTest::newRow("six letters") << u"ABCDEF"_s << u"区"_s << Field::HokensyaNo << u"保険者番号は半角の数字で入力して下さい。"_s;
    // Full-width digits pass the length check but fail the half-width digit check.
    QTest::newRow("full-width digits") << u"１３１０１６"_s << u"区"_s << Field::HokensyaNo << u"保険者番号は半角の数字で入力して下さい。"_s;
    QTest::newRow("six digits") << u"131016"_s << u"区"_s << Field::None << QString();
}

void TestFormHokensyaLogic::checks()
{
    QFETCH(QString, no);
    QFETCH(QString, name);
    QFETCH(Field, field);
    QFETCH(QString, message);
    HokensyaLogic l(m_db->dm(), *m_dm2, m_prompter);
    l.LoadHokensya(-1);
    l.HokensyaNo = no;
    l.HokensyaName = name;
    // Save succeeds only when no field fails. Failed names the field the single error was about.
    QCOMPARE(l.Save(), field == Field::None);
    QCOMPARE(l.Failed, field);
    if (field == Field::None) {
        QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_HOKENSYA"_s), 1);
    } else {
        QCOMPARE(m_prompter.log.size(), 1);
        QCOMPARE(m_prompter.log.first().kind, u"error"_s);
        QCOMPARE(m_prompter.log.first().text, message);
        QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_HOKENSYA"_s), 0);
    }
}

void TestFormHokensyaLogic::numberThatExistsIsAskedAbout_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("rows");
    QTest::newRow("yes stores a second insurer") << int(Prompter::IDYES) << 2;
    QTest::newRow("no stores nothing") << int(Prompter::IDNO) << 1;
}

void TestFormHokensyaLogic::numberThatExistsIsAskedAbout()
{
    QFETCH(int, answer);
    QFETCH(int, rows);
    m_db->exec(u"INSERT INTO M_HOKENSYA (HOKENSYA_NO, HOKENSYA_NAME) VALUES ('131016', '千代田区')"_s);
    HokensyaLogic l(m_db->dm(), *m_dm2, m_prompter);
    l.LoadHokensya(-1);
    l.HokensyaNo = u"131016"_s;
    l.HokensyaName = u"千代田"_s;
    m_prompter.answers = {answer};
    // The existing row carries the same number. The question defaults to its second button, and
    // only Yes lets the insert go ahead.
    QCOMPARE(l.Save(), answer == Prompter::IDYES);
    QCOMPARE(m_prompter.log.first().text, u"すでに保険者番号は登録されています。\n\r登録を行いますか？"_s);
    QCOMPARE(m_prompter.log.first().flags, int(Prompter::MB_DEFBUTTON2));
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_HOKENSYA"_s), rows);
    // An update of a stored insurer asks nothing.
    if (answer == Prompter::IDYES) {
        m_prompter.log.clear();
        // After Yes, the object owns the new row, so this Save is an update and the duplicate
        // question is not asked again.
        QVERIFY(l.Save());
        QCOMPARE(m_prompter.texts(), QStringList{u"登録しました。"_s});
    }
}

void TestFormHokensyaLogic::failedFirstSaveLeavesANewInsurer()
{
    HokensyaLogic l(m_db->dm(), *m_dm2, m_prompter);
    l.LoadHokensya(-1);
    l.HokensyaNo = u"131016"_s;
    l.HokensyaName = QString(61, u'区'); // longer than the column: the database refuses
    QVERIFY(!l.Save());
    QCOMPARE(m_prompter.log.size(), 1);
    // what failed and why in the office's words, the server's own text after them
    const QString text = m_prompter.log.first().text;
    QVERIFY2(text.startsWith(u"登録に失敗しました。\n\r入力された文字が項目の長さを超えています（文字数が多すぎます）。\n"_s),
             qPrintable(text));
    QVERIFY2(text.contains(u"string right truncation"_s), qPrintable(text));
    // The failed insert leaves the object new, with id -1 and Added false. The retry therefore
    // inserts instead of updating, and a count of 1 shows the failed attempt stored nothing.
    QCOMPARE(l.HokensyaId, -1);
    QVERIFY(!l.Added);
    l.HokensyaName = u"千代田区"_s;
    QVERIFY(l.Save());
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_HOKENSYA"_s), 1);
}

// Another workstation has changed the insurer and not saved yet: the save waits a moment, then says
// so in the office's words, and the insurer is as the other workstation leaves it.
void TestFormHokensyaLogic::rowHeldByAnotherTerminalIsSaid()
{
    m_db->exec(u"INSERT INTO M_HOKENSYA (HOKENSYA_ID, HOKENSYA_NO, HOKENSYA_NAME) VALUES (1, '131016', '千代田区')"_s);
    TDatabase other;
    TTransaction otherTr(&other);
    other.DatabaseName = m_db->path();
    other.UserName = m_db->db().UserName;
    other.Password = m_db->db().Password;
    // A second connection with its own uncommitted transaction keeps row 1 locked while Save runs.
    TQuery held(&other, &otherTr);
    held.SQL << u"UPDATE M_HOKENSYA SET HOKENSYA_NAME = '千代田' WHERE HOKENSYA_ID = 1"_s;
    held.execSQL(); // not committed

    // A one-unit lock timeout makes Save give up and report failure instead of waiting for the
    // other transaction.
    m_db->db().LockTimeout = 1;
    HokensyaLogic l(m_db->dm(), *m_dm2, m_prompter);
    l.LoadHokensya(1);
    l.HokensyaName = u"千代田区役所"_s;
    QVERIFY(!l.Save());
    QCOMPARE(m_prompter.log.size(), 1);
    QVERIFY2(m_prompter.log[0].text.startsWith(u"登録に失敗しました。\n\r他の端末が同じデータを更新中のため、書き込めませんでした（ロック競合）。\n"
                                               "その端末で保存または終了してから、もう一度行ってください。\n"_s),
             qPrintable(m_prompter.log[0].text));
    // Once the other side commits, its name is the one stored, so the refused update changed
    // nothing.
    otherTr.commit();
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_HOKENSYA WHERE HOKENSYA_NAME = '千代田'"_s), 1);
}

void TestFormHokensyaLogic::listByNumberFirstAddressLine()
{
    m_db->exec(u"INSERT INTO M_HOKENSYA (HOKENSYA_NO, HOKENSYA_NAME, HOKENSYA_ADDR1, HOKENSYA_ADDR2) VALUES"
               u" ('272000', '大阪', '一行目', '二行目')"_s);
    m_db->exec(u"INSERT INTO M_HOKENSYA (HOKENSYA_NO, HOKENSYA_NAME) VALUES ('131016', '千代田区')"_s);
    HokensyaListLogic list(m_db->dm());
    const auto rows = list.FillGrid();
    QCOMPARE(rows.size(), 2);
    // The rows come back ordered by number: 131016, inserted second, comes first. The second row
    // carries the first address line and a generated positive Id.
    QCOMPARE(rows.at(0).No, u"131016"_s);
    QCOMPARE(rows.at(1).Address1, u"一行目"_s);
    QVERIFY(rows.at(1).Id > 0);
}

void TestFormHokensyaLogic::postalLookup()
{
    m_db->exec(u"INSERT INTO M_POST (POST_CD, ADDRESS) VALUES ('102-8688', '東京都千代田区九段南')"_s);
    HokensyaLogic l(m_db->dm(), *m_dm2, m_prompter);
    l.LoadHokensya(-1);
    l.PostNo = u"000-0000"_s;
    // An unknown code returns false and a known one fills Address1. Neither case shows a message.
    QVERIFY(!l.LookupPostNo());
    l.PostNo = u"102-8688"_s;
    QVERIFY(l.LookupPostNo());
    QCOMPARE(l.Address1, u"東京都千代田区九段南"_s);
    QVERIFY(m_prompter.log.isEmpty());
}

QTEST_GUILESS_MAIN(TestFormHokensyaLogic)
#include "tst_formhokensyalogic.moc"
