/*
 * Tests JigyousyoLogic, the model behind both establishment screens (Layout::From201504 and
 * Layout::Older), with no widgets involved. Each case gets a new TestDatabase, a TDM2 over its
 * data module, a reset ScriptedPrompter and, unless the case builds its own, a FixedClock at 3
 * June 2015 10:30. The usual order is: LoadJigyousyo with an id, or -1 for a new establishment;
 * set the public fields (fillOwn fills a valid own establishment); then call Save, AddTantou,
 * EditTantou, DeleteTantou, NewRecord or CanClose. The checks read the prompter's log, Failed,
 * Changed and the tables. gradeSevenStoredShownAndPriced also prices the saved establishment
 * through TKyufuSeikyuCalc.
 */
#include "Clock.h"
#include "DataModule2.h"
#include "FormJigyousyoLogic.h"
#include "JigyousyoTanka.h"
#include "KyufuSeikyuCalc.h"
#include "ScriptedPrompter.h"
#include "SubmissionFileTypes.h"
#include "TestDatabase.h"
#include "UnitCodeTable.h"

#include <QTest>

#include <cstdlib>

using namespace Qt::StringLiterals;
using Layout = JigyousyoLogic::Layout;
using Field = JigyousyoLogic::Field;

// QTest::addColumn needs Layout and Field registered as meta-types, so that data rows can carry
// them.
Q_DECLARE_METATYPE(JigyousyoLogic::Layout)
Q_DECLARE_METATYPE(JigyousyoLogic::Field)

// The establishment screens' load, checks, care managers, change tracking and save, against a
// fresh database per case.
class TestFormJigyousyoLogic : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newEstablishmentIsStoredWithItsRows_data();
    void newEstablishmentIsStoredWithItsRows();
    void checks_data();
    void checks();
    void gradesAskedForThePeriodsOfTheClaims_data();
    void gradesAskedForThePeriodsOfTheClaims();
    void numberThatExistsIsAskedAbout_data();
    void numberThatExistsIsAskedAbout();
    void gradeAndClassStoredOnlyWhenChosen_data();
    void gradeAndClassStoredOnlyWhenChosen();
    void gradeSevenStoredShownAndPriced_data();
    void gradeSevenStoredShownAndPriced();
    void loadShowsWhatIsStored();
    void olderScreenKeepsProgrammeDesignation();
    void updateReplacesServicesAndCareManagers();
    void careManagerChecks();
    void changesNewRecordAndClose_data();
    void changesNewRecordAndClose();
    void failedFirstSaveLeavesANewEstablishment();
    void typedCareManagerIsAskedAbout_data();
    void typedCareManagerIsAskedAbout();
    void postalLookup();

private:
    // Fills in a valid own establishment: a 10-digit number, a name, TaJigyousyo 0, designation 0,
    // old class 2 and grade 3. Save accepts these values with no other changes.
    void fillOwn(JigyousyoLogic &l);
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDM2> m_dm2;
    ScriptedPrompter m_prompter;
    // Source of LAST_TIME on save, and of the "this month" the grade checks measure against.
    FixedClock m_clock{QDateTime(QDate(2015, 6, 3), QTime(10, 30))};
};

void TestFormJigyousyoLogic::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_dm2 = std::make_unique<TDM2>(m_db->dm());
    // A fresh prompter per case, so answers and log never leak between cases.
    m_prompter = ScriptedPrompter();
}

void TestFormJigyousyoLogic::cleanup()
{
    QVERIFY2(m_prompter.unexpectedQuestions.isEmpty(), qPrintable(m_prompter.unexpectedQuestions.join(u" | "_s)));
    m_dm2.reset();
    m_db.reset();
}

void TestFormJigyousyoLogic::fillOwn(JigyousyoLogic &l)
{
    l.JigyousyoNo = u"1370000001"_s;
    l.JigyousyoName = u"ケアプランセンター若葉"_s;
    l.PostNo = u"100-0001"_s;
    l.Address1 = u"東京都千代田区千代田"_s;
    l.Address2 = u"１－１ "_s; // stored as typed, the blank included
    l.TelNo = u"03-1234-5678"_s;
    l.FaxNo = u"03-1234-5679"_s;
    l.Daihyousya = u"若葉　一郎"_s;
    l.TaJigyousyo = 0;
    l.JigyousyoKubun = 0;
    l.TiikiKubun = 2;
    l.TiikiKubun2012 = 3;
}

void TestFormJigyousyoLogic::newEstablishmentIsStoredWithItsRows_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::newRow("establishment screen") << Layout::From201504;
    QTest::newRow("older screen") << Layout::Older;
}

void TestFormJigyousyoLogic::newEstablishmentIsStoredWithItsRows()
{
    QFETCH(Layout, layout);
    JigyousyoLogic l(layout, m_db->dm(), *m_dm2, m_prompter, m_clock);
    // -1 loads an empty new establishment, with ListUp true and nothing counted as changed.
    l.LoadJigyousyo(-1);
    QVERIFY(l.ListUp);
    QVERIFY(!l.Changed());
    fillOwn(l);
    // On the newer screen an unticked ListUp stores NO_LIST_UP 1. The older screen leaves the
    // column NULL.
    l.ListUp = false;
    l.Services = {43, 46, 11};
    l.TantousyaCode = u"12345678"_s;
    l.TantousyaName = u"佐藤"_s;
    QVERIFY(l.AddTantou());
    // An empty care-manager number is allowed. Both rows are new, so both are stored with
    // SIEN_TANTOU_ID NULL.
    l.TantousyaCode.clear();
    l.TantousyaName = u"鈴木"_s;
    QVERIFY(l.AddTantou());
    QVERIFY(l.Changed());

    // Save shows 登録しました。 once, commits, sets Added and the id taken from GEN_M_JIGYOUSYO_ID, and
    // takes a new snapshot, so Changed turns false.
    QVERIFY(l.Save());
    QCOMPARE(m_prompter.texts(), QStringList{u"登録しました。"_s});
    QVERIFY(!m_db->tr().inTransaction()); // committed
    QVERIFY(l.Added);
    QCOMPARE(l.JigyousyoId, int(m_db->scalar(u"SELECT GEN_ID(GEN_M_JIGYOUSYO_ID, 0) FROM RDB$DATABASE"_s)));
    QVERIFY(!l.Changed());

    TQuery q(&m_db->db(), &m_db->tr());
    q.SQL << u"SELECT * FROM M_JIGYOUSYO WHERE JIGYOUSYO_ID = :ID"_s;
    q.paramByName(u"ID"_s).setAsInteger(l.JigyousyoId);
    q.open();
    QVERIFY(!q.eof());
    QCOMPARE(q.fieldByName(u"JIGYOUSYO_CODE"_s).asString(), u"1370000001"_s);
    QCOMPARE(q.fieldByName(u"JIGYOUSYO_NAME"_s).asString(), u"ケアプランセンター若葉"_s);
    QCOMPARE(q.fieldByName(u"JIGYOUSYO_POST_NO"_s).asString(), u"100-0001"_s);
    QCOMPARE(q.fieldByName(u"JIGYOUSYO_ADDR_2"_s).asString(), u"１－１ "_s);
    QCOMPARE(q.fieldByName(u"DAIHYOUSYA"_s).asString(), u"若葉　一郎"_s);
    QCOMPARE(q.fieldByName(u"TAJIGYOUSYO"_s).asInteger(), 0);
    QCOMPARE(q.fieldByName(u"JIGYOUSYO_KUBUN"_s).asInteger(), 0);
    QCOMPARE(q.fieldByName(u"TIIKI_KUBUN"_s).asInteger(), 2);
    QCOMPARE(q.fieldByName(u"KAITEI_2012"_s).asInteger(), 1);
    QCOMPARE(q.fieldByName(u"TIIKI_KUBUN_2012"_s).asInteger(), 3);
    // LAST_TIME takes its date from the FixedClock.
    QCOMPARE(q.fieldByName(u"LAST_TIME"_s).asDateTime().date(), QDate(2015, 6, 3));
    // The older screen leaves NO_LIST_UP alone.
    if (layout == Layout::Older)
        QVERIFY(q.fieldByName(u"NO_LIST_UP"_s).isNull());
    else
        QCOMPARE(q.fieldByName(u"NO_LIST_UP"_s).asInteger(), 1);
    q.close();
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO_SERVICE WHERE SERVICE_CLASS IN (43, 46, 11)"_s), 3);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO_SERVICE"_s), 3);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO_SIEN_TANTO WHERE SIEN_TANTOU_ID IS NULL"_s), 2);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO_SIEN_TANTO WHERE SIEN_TANTOU_NO = '12345678'"
                          u" AND SIEN_TANTOU_NAME = '佐藤'"_s),
             1);

    // A second 登録 updates the same establishment.
    l.JigyousyoName = u"若葉"_s;
    // JigyousyoId is now set, so this Save updates the same row and the count stays 1.
    QVERIFY(l.Save());
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO"_s), 1);
}

void TestFormJigyousyoLogic::checks_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("change");
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("message");
    // Each row names a change applied on top of fillOwn's valid data, the Field Save must report
    // in Failed, and the one error message. Field::None means Save succeeds.
    const QList<Layout> both{Layout::From201504, Layout::Older};
    for (Layout layout : both) {
        const QString tag = layout == Layout::Older ? u"older: "_s : QString();
        auto row = [&](const QString &change, Field f, const QString &message) {
            QTest::newRow(qPrintable(tag + change)) << layout << change << f << message;
        };
        row(u"number of 9"_s, Field::JigyousyoNo, u"事業所番号は１０桁で入力して下さい。"_s);
        row(u"number of 11"_s, Field::JigyousyoNo, u"事業所番号は１０桁で入力して下さい。"_s);
        // The newer screen accepts digits and A, the older one only digits. So B fails on both
        // screens with different messages, while A fails only on the older one.
        row(u"number with B"_s, Field::JigyousyoNo, layout == Layout::Older
                                                        ? u"事業所番号は半角の数字で入力して下さい。"_s
                                                        : u"事業所番号は半角の数字と A で入力して下さい。"_s);
        row(u"number with A"_s, layout == Layout::Older ? Field::JigyousyoNo : Field::None,
            layout == Layout::Older ? u"事業所番号は半角の数字で入力して下さい。"_s : QString());
        row(u"no name"_s, Field::JigyousyoName, u"事業所名を入力して下さい。"_s);
        row(u"no own/outside"_s, Field::TaJigyousyo, u"自事業所区分を選択してください。"_s);
        row(u"no designation"_s, Field::JigyousyoKubun, u"事業所区分を選択してください。"_s);
        // The caption at the start of the message comes from GradeRowCaption and differs by
        // layout.
        row(u"own without grade"_s, Field::TiikiKubun2012,
            JigyousyoLogic::GradeRowCaption(layout) + u"の地域区分を選択してください。"_s);
        // A name of blanks passes the name check.
        row(u"name of blanks"_s, Field::None, QString());
        // An outside establishment needs neither the old class nor the grade.
        row(u"outside without classes"_s, Field::None, QString());
        // Registered in 2015 with no sheet before: nothing to claim before April 2012.
        row(u"own without old class"_s, Field::None, QString());
    }
    // Designation 3 is accepted on both screens. Designation 4 is refused on the older one.
    QTest::newRow("older: 総合事業 chosen elsewhere") << Layout::Older << u"designation 3"_s << Field::None << QString();
    QTest::newRow("older: designation 4") << Layout::Older << u"designation 4"_s << Field::JigyousyoKubun
                                         << u"事業所区分を選択してください。"_s;
    QTest::newRow("総合事業") << Layout::From201504 << u"designation 3"_s << Field::None << QString();
}

void TestFormJigyousyoLogic::checks()
{
    QFETCH(Layout, layout);
    QFETCH(QString, change);
    QFETCH(Field, field);
    QFETCH(QString, message);
    JigyousyoLogic l(layout, m_db->dm(), *m_dm2, m_prompter, m_clock);
    l.LoadJigyousyo(-1);
    fillOwn(l);
    if (change == u"number of 9"_s)
        l.JigyousyoNo = u"137000000"_s;
    else if (change == u"number of 11"_s)
        l.JigyousyoNo = u"13700000011"_s;
    else if (change == u"number with B"_s)
        l.JigyousyoNo = u"13700B0001"_s;
    else if (change == u"number with A"_s)
        l.JigyousyoNo = u"13A0000001"_s;
    else if (change == u"no name"_s)
        l.JigyousyoName.clear();
    else if (change == u"name of blanks"_s)
        l.JigyousyoName = u"  "_s;
    else if (change == u"no own/outside"_s)
        l.TaJigyousyo = -1;
    else if (change == u"no designation"_s)
        l.JigyousyoKubun = -1;
    else if (change == u"own without grade"_s)
        l.TiikiKubun2012 = -1;
    else if (change == u"outside without classes"_s)
        l.TaJigyousyo = 1, l.TiikiKubun = -1, l.TiikiKubun2012 = -1;
    else if (change == u"own without old class"_s)
        l.TiikiKubun = -1;
    else if (change == u"designation 3"_s)
        l.JigyousyoKubun = 3;
    else if (change == u"designation 4"_s)
        l.JigyousyoKubun = 4;
    else
        QFAIL("unknown change");

    // Save stops at the first check that fails, with a single error prompt. It then stores no row
    // and leaves JigyousyoId at -1.
    const bool ok = l.Save();
    QCOMPARE(ok, field == Field::None);
    QCOMPARE(l.Failed, field);
    if (ok) {
        QCOMPARE(m_prompter.texts(), QStringList{u"登録しました。"_s});
        QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO"_s), 1);
    } else {
        QCOMPARE(m_prompter.log.size(), 1);
        QCOMPARE(m_prompter.log.first().kind, u"error"_s);
        QCOMPARE(m_prompter.log.first().text, message);
        QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO"_s), 0);
        QCOMPARE(l.JigyousyoId, -1);
    }
}

// An own establishment is asked for the grade of each period its claims reach: from its earliest
// sheet (this month without one) to this month or its latest sheet. Sheets of another office
// (here one of March 2009) do not count, nor do those of a recipient deleted from the recipient
// list, which are kept but never claimed.
void TestFormJigyousyoLogic::gradesAskedForThePeriodsOfTheClaims_data()
{
    // today drives the clock. sheets are R_KYUFU_MONTH service months on establishment 7.
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QDate>("today");
    // service months of the establishment's sheets; a negative one is a deleted recipient's
    QTest::addColumn<QList<int>>("sheets");
    QTest::addColumn<int>("tiiki");         // class before April 2012, -1 none
    QTest::addColumn<int>("grade");         // grade from April 2012, -1 none
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("message");
    const QString before2012 = u"平成24年3月までの地域区分を選択してください。"_s;
    for (Layout layout : {Layout::From201504, Layout::Older}) {
        const QString tag = layout == Layout::Older ? u"older: "_s : QString();
        const QString from2012 = JigyousyoLogic::GradeRowCaption(layout) + u"の地域区分を選択してください。"_s;
        auto row = [&](const char *name, QDate today, QList<int> sheets, int tiiki, int grade, Field field,
                       const QString &message) {
            QTest::newRow(qPrintable(tag + QString::fromUtf8(name)))
                << layout << today << sheets << tiiki << grade << field << message;
        };
        const QDate y2015(2015, 6, 3), y2011(2011, 10, 1), march2012(2012, 3, 15);
        // With no sheets, the claims reach only this month, June 2015. Only the grade is needed,
        // and the old class alone is not enough.
        row("new in 2015, grade only", y2015, {}, -1, 3, Field::None, QString());
        row("new in 2015, neither", y2015, {}, -1, -1, Field::TiikiKubun2012, from2012);
        row("new in 2015, old class only", y2015, {}, 2, -1, Field::TiikiKubun2012, from2012);
        // In October 2011 only the old class is needed, and a grade alone is refused.
        row("new in 2011, old class only", y2011, {}, 2, -1, Field::None, QString());
        row("new in 2011, grade only", y2011, {}, -1, 3, Field::TiikiKubun, before2012);
        row("new in March 2012, old class only", march2012, {}, 2, -1, Field::None, QString());
        // An April 2012 sheet made in March 2012 already reaches the grade period, so the grade is
        // asked for although today is before April 2012.
        row("March 2012, a sheet of April made ahead", march2012, {201204}, 2, -1, Field::TiikiKubun2012, from2012);
        // The earliest sheet, 201203, lies before April 2012, so the old class is required even in
        // 2015.
        row("sheets from March 2012, grade only", y2015, {201203, 201505}, -1, 3, Field::TiikiKubun, before2012);
        row("sheets from April 2012, grade only", y2015, {201204, 201505}, -1, 3, Field::None, QString());
        row("sheets from 2011, both", y2015, {201103, 201505}, 4, 0, Field::None, QString());
        // The negative month puts the sheet on recipient 2, who is absent from M_RIYOUSYA, so it
        // does not move the earliest month back to 2011.
        row("a deleted recipient's sheet from 2011, grade only", y2015, {-201103, 201505}, -1, 3, Field::None, QString());
    }
}

void TestFormJigyousyoLogic::gradesAskedForThePeriodsOfTheClaims()
{
    QFETCH(Layout, layout);
    QFETCH(QDate, today);
    QFETCH(QList<int>, sheets);
    QFETCH(int, tiiki);
    QFETCH(int, grade);
    QFETCH(Field, field);
    QFETCH(QString, message);
    const FixedClock clock(QDateTime(today, QTime(9, 0)));
    // Establishment 8 and its March 2009 sheet stand for another office, whose sheets must not
    // count.
    m_db->exec(u"INSERT INTO M_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, TAJIGYOUSYO) "
               "VALUES (8, '1370000008', 'よその居宅', 0)"_s);
    m_db->exec(u"INSERT INTO M_RIYOUSYA (RIYOUSYA_ID, RIYOUSYA_NAME1, RIYOUSYA_NAME2) VALUES (1, '青木', '一子')"_s);
    m_db->exec(u"INSERT INTO R_KYUFU_MONTH (KYUFU_MONTH, RIYOUSYA_ID, KEIKAKU_JIGYOUSYO_ID) VALUES (200903, 1, 8)"_s);
    // Built with this case's clock, not m_clock, so "this month" follows today.
    JigyousyoLogic l(layout, m_db->dm(), *m_dm2, m_prompter, clock);
    if (!sheets.isEmpty()) {
        m_db->exec(u"INSERT INTO M_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, TAJIGYOUSYO) "
                   "VALUES (7, '1370000001', 'ケアプランセンター若葉', 0)"_s);
        // recipient 2 is not in M_RIYOUSYA: deleted, its sheets kept
        for (int month : std::as_const(sheets))
            m_db->exec(u"INSERT INTO R_KYUFU_MONTH (KYUFU_MONTH, RIYOUSYA_ID, KEIKAKU_JIGYOUSYO_ID) VALUES (%1, %2, 7)"_s
                           .arg(std::abs(month))
                           .arg(month < 0 ? 2 : 1));
        // Only with sheets is there an establishment 7 to load. Otherwise the case starts a new
        // one.
        l.LoadJigyousyo(7);
    } else {
        l.LoadJigyousyo(-1);
    }
    fillOwn(l);
    // The case's class and grade replace fillOwn's 2 and 3.
    l.TiikiKubun = tiiki;
    l.TiikiKubun2012 = grade;

    const bool ok = l.Save();
    QCOMPARE(l.Failed, field);
    QCOMPARE(ok, field == Field::None);
    QCOMPARE(m_prompter.texts(), QStringList{ok ? u"登録しました。"_s : message});
}

void TestFormJigyousyoLogic::numberThatExistsIsAskedAbout_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("rows");
    QTest::newRow("yes stores a second row") << int(Prompter::IDYES) << 2;
    QTest::newRow("no stores nothing") << int(Prompter::IDNO) << 1;
}

void TestFormJigyousyoLogic::numberThatExistsIsAskedAbout()
{
    QFETCH(int, answer);
    QFETCH(int, rows);
    m_db->exec(u"INSERT INTO M_JIGYOUSYO (JIGYOUSYO_CODE, JIGYOUSYO_NAME, TAJIGYOUSYO) VALUES ('1370000001', 'x', 1)"_s);
    JigyousyoLogic l(Layout::From201504, m_db->dm(), *m_dm2, m_prompter, m_clock);
    l.LoadJigyousyo(-1);
    fillOwn(l);
    // One answer only: No ends the Save, and Yes goes on to store.
    m_prompter.answers = {answer};
    // Save's first prompt is the duplicate-number question, with No as default. Yes adds 登録しました。,
    // which makes two log entries.
    QCOMPARE(l.Save(), answer == Prompter::IDYES);
    QCOMPARE(m_prompter.log.first().text, u"すでに事業所番号は登録されています。\n\r登録を行いますか？"_s);
    QCOMPARE(m_prompter.log.first().flags, int(Prompter::MB_DEFBUTTON2));
    QCOMPARE(m_prompter.log.size(), answer == Prompter::IDYES ? 2 : 1);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO WHERE JIGYOUSYO_CODE = '1370000001'"_s), rows);
    QCOMPARE(l.JigyousyoId > 0, answer == Prompter::IDYES);
}

void TestFormJigyousyoLogic::gradeAndClassStoredOnlyWhenChosen_data()
{
    QTest::addColumn<int>("taJigyousyo");
    QTest::addColumn<int>("tiiki");
    QTest::addColumn<int>("grade");
    // The three columns read in that order, joined with '/'.
    QTest::addColumn<QString>("stored"); // TIIKI_KUBUN/KAITEI_2012/TIIKI_KUBUN_2012, N = NULL
    QTest::newRow("own, grade, no old class") << 0 << -1 << 7 << u"N/1/7"_s;
    QTest::newRow("own, その他 both") << 0 << 4 << 8 << u"4/1/8"_s;
    QTest::newRow("own, 特別区 and １級地") << 0 << 0 << 0 << u"0/1/0"_s;
    // An outside establishment with nothing chosen stores KAITEI_2012 0 and NULL for both classes.
    // Once a grade is chosen it stores 1, as every own establishment here does.
    QTest::newRow("outside, nothing chosen") << 1 << -1 << -1 << u"N/0/N"_s;
    QTest::newRow("outside, grade chosen") << 1 << 1 << 5 << u"1/1/5"_s;
}

void TestFormJigyousyoLogic::gradeAndClassStoredOnlyWhenChosen()
{
    QFETCH(int, taJigyousyo);
    QFETCH(int, tiiki);
    QFETCH(int, grade);
    QFETCH(QString, stored);
    JigyousyoLogic l(Layout::From201504, m_db->dm(), *m_dm2, m_prompter, m_clock);
    l.LoadJigyousyo(-1);
    fillOwn(l);
    l.TaJigyousyo = taJigyousyo;
    l.TiikiKubun = tiiki;
    l.TiikiKubun2012 = grade;
    QVERIFY(l.Save());
    TQuery q(&m_db->db(), &m_db->tr());
    q.SQL << u"SELECT TIIKI_KUBUN, KAITEI_2012, TIIKI_KUBUN_2012 FROM M_JIGYOUSYO"_s;
    q.open();
    QStringList got;
    for (int i = 0; i < 3; ++i)
        got << (q.field(i).isNull() ? u"N"_s : QString::number(q.field(i).asInteger()));
    QCOMPARE(got.join(u'/'), stored);

    // Loaded again, the screen shows what was chosen and nothing else.
    JigyousyoLogic back(Layout::From201504, m_db->dm(), *m_dm2, m_prompter, m_clock);
    back.LoadJigyousyo(l.JigyousyoId);
    QCOMPARE(back.TiikiKubun, tiiki);
    QCOMPARE(back.TiikiKubun2012, grade);
    QCOMPARE(back.TaJigyousyo, taJigyousyo);
}

// ７級地 (grade 9, from April 2015) on either screen: stored as the grade, shown again when loaded,
// named in the lists, and priced by the claim calculation at 10.21 yen from April 2015, refused
// before, saying that the grade is set but began only then.
void TestFormJigyousyoLogic::gradeSevenStoredShownAndPriced_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("price");
    // 430 units at 10.21 yen come to 4390.3, which the calculation turns into 4390.
    QTest::addColumn<qint64>("amount"); // of the base fee, 430 units from April 2015
    QTest::addColumn<QString>("refusal");
    // set, but a grade only from April 2015: the month has no unit price
    auto refused = [](const QString &month) -> QString {
        return u"事業所の地域区分（平成24～29年）の「７級地」は平成27年04月からの区分のため、"_s + month
               + u"分の単位数単価がありません。\n\r平成27年04月より前の月を請求するときは、事業所の登録で地域区分"
                 u"（平成24～29年）をその月の区分に変えてから請求計算とデータ作成を行い、済んだら「７級地」に戻してください。"_s;
    };
    for (Layout layout : {Layout::From201504, Layout::Older}) {
        const QString tag = layout == Layout::Older ? u"older: "_s : QString();
        auto row = [&](const char *name, int month, int mode, int price, qint64 amount, const QString &refusal) {
            QTest::newRow(qPrintable(tag + QString::fromUtf8(name)))
                << layout << month << mode << price << amount << refusal;
        };
        row("April 2012", 201204, SeikyuModeKaigo, 0, 0, refused(u"平成24年04月"_s));
        row("March 2015", 201503, SeikyuModeKaigo, 0, 0, refused(u"平成27年03月"_s));
        row("April 2015", 201504, SeikyuModeKaigo, 1021, 4390, QString());
        row("April 2015, programme", 201504, SeikyuModeJigyou, 1021, 4390, QString());
        row("March 2018", 201803, SeikyuModeKaigo, 1021, 4390, QString());
    }
}

void TestFormJigyousyoLogic::gradeSevenStoredShownAndPriced()
{
    QFETCH(Layout, layout);
    QFETCH(int, month);
    QFETCH(int, mode);
    QFETCH(int, price);
    QFETCH(qint64, amount);
    QFETCH(QString, refusal);
    // Grade 9 is named ７級地, as the check below confirms.
    const int gradeSeven = 9;
    QCOMPARE(GetTiikiKubunName201204(gradeSeven), u"７級地"_s);
    JigyousyoLogic l(layout, m_db->dm(), *m_dm2, m_prompter, m_clock);
    l.LoadJigyousyo(-1);
    fillOwn(l);
    l.TiikiKubun2012 = gradeSeven;
    // The one service class the claim calculation below is run for.
    l.Services = {ServiceClassYobouSien};
    QVERIFY(l.Save());
    QCOMPARE(m_prompter.texts(), QStringList{u"登録しました。"_s});
    // Filtering on KAITEI_2012 = 1 proves the grade sits in the post-2012 column and is marked as
    // set.
    QCOMPARE(m_db->scalar(u"SELECT TIIKI_KUBUN_2012 FROM M_JIGYOUSYO WHERE KAITEI_2012 = 1"_s), gradeSeven);
    JigyousyoLogic back(layout, m_db->dm(), *m_dm2, m_prompter, m_clock);
    back.LoadJigyousyo(l.JigyousyoId);
    QCOMPARE(back.TiikiKubun2012, gradeSeven);
    // A reload counts as unchanged, so the loaded grade 9 matches the snapshot.
    QVERIFY(!back.Changed());

    // The calculation for this month and mode on the saved establishment. Before April 2015 its
    // unit price is 0 and carries the refusal.
    const TKyufuSeikyuCalc calc(m_db->dm(), month, mode, l.JigyousyoId, ServiceClassYobouSien);
    const TJigyousyoTanka tanka = calc.JigyousyoTanka();
    QCOMPARE(tanka.Tanka, price);
    QCOMPARE(tanka.Refusal, refusal);
    // Only a priced month is computed, here for a single ticked recipient with Kaigodo 12.
    if (tanka.ok()) {
        TSeikyuCalcRow row;
        row.Ticked = true;
        row.RiyousyaId = 1;
        row.HihokensyaNo = u"0000012345"_s;
        row.Kaigodo = 12;
        QCOMPARE(calc.Compute(row, tanka.Tanka).SeikyuGaku, amount);
    }
}

void TestFormJigyousyoLogic::loadShowsWhatIsStored()
{
    // Stored values the screen has no radio for: TAJIGYOUSYO 5, JIGYOUSYO_KUBUN 9, TIIKI_KUBUN 7,
    // and KAITEI_2012 0 alongside grade 3.
    m_db->exec(u"INSERT INTO M_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, JIGYOUSYO_POST_NO,"
               u" JIGYOUSYO_ADDR_1, JIGYOUSYO_ADDR_2, TEL_NO, FAX_NO, DAIHYOUSYA, TAJIGYOUSYO, JIGYOUSYO_KUBUN,"
               u" TIIKI_KUBUN, KAITEI_2012, TIIKI_KUBUN_2012, NO_LIST_UP) VALUES (7, '1370000007', '名', '1',"
               u" 'a1', 'a2', 't', 'f', 'd', 5, 9, 7, 0, 3, 1)"_s);
    m_db->exec(u"INSERT INTO M_JIGYOUSYO_SERVICE (JIGYOUSYO_ID, SERVICE_CLASS) VALUES (7, 43)"_s);
    m_db->exec(u"INSERT INTO M_JIGYOUSYO_SERVICE (JIGYOUSYO_ID, SERVICE_CLASS) VALUES (7, 78)"_s);
    m_db->exec(u"INSERT INTO M_JIGYOUSYO_SERVICE (JIGYOUSYO_ID, SERVICE_CLASS) VALUES (7, 166)"_s);
    m_db->exec(u"INSERT INTO M_JIGYOUSYO_SIEN_TANTO VALUES (7, 3, '11112222', '田中')"_s);
    JigyousyoLogic l(Layout::From201504, m_db->dm(), *m_dm2, m_prompter, m_clock);
    l.LoadJigyousyo(7);
    QCOMPARE(l.JigyousyoNo, u"1370000007"_s);
    QCOMPARE(l.Daihyousya, u"d"_s);
    QCOMPARE(l.TaJigyousyo, 1);     // anything but 0 is outside
    QCOMPARE(l.JigyousyoKubun, -1); // no radio for 9
    // TIIKI_KUBUN 7 loads as 4.
    QCOMPARE(l.TiikiKubun, 4);      // その他
    QCOMPARE(l.TiikiKubun2012, -1); // KAITEI_2012 0: no grade shown
    QVERIFY(!l.ListUp);
    QCOMPARE(l.Services, (QSet<int>{43, 166})); // 78 has no box
    QCOMPARE(l.Tantou.size(), 1);
    QCOMPARE(l.Tantou.first().Id, u"3"_s);
    QVERIFY(!l.Changed());

    // Saved as an own establishment, it needs a grade; with one, the class without a box is gone
    // and the loaded care manager keeps its id.
    l.TaJigyousyo = 0;
    l.JigyousyoKubun = 1;
    QVERIFY(!l.Save());
    QCOMPARE(l.Failed, Field::TiikiKubun2012);
    l.TiikiKubun2012 = 8;
    QVERIFY(l.Save());
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO_SERVICE WHERE JIGYOUSYO_ID = 7"_s), 2);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO_SERVICE WHERE SERVICE_CLASS = 78"_s), 0);
    // The care manager loaded with id 3 is written back with the same SIEN_TANTOU_ID.
    QCOMPARE(m_db->scalar(u"SELECT SIEN_TANTOU_ID FROM M_JIGYOUSYO_SIEN_TANTO"_s), 3);

    // An id without a row: an empty screen on that id.
    JigyousyoLogic none(Layout::From201504, m_db->dm(), *m_dm2, m_prompter, m_clock);
    // An id with no row leaves every field empty but keeps JigyousyoId at 99.
    none.LoadJigyousyo(99);
    QVERIFY(none.JigyousyoNo.isEmpty());
    QCOMPARE(none.JigyousyoId, 99);
}

void TestFormJigyousyoLogic::olderScreenKeepsProgrammeDesignation()
{
    // Own establishment 5 with designation 3, loaded on the older screen.
    m_db->exec(u"INSERT INTO M_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, TAJIGYOUSYO, JIGYOUSYO_KUBUN,"
               u" TIIKI_KUBUN, KAITEI_2012, TIIKI_KUBUN_2012) VALUES (5, '1370000005', '総合', 0, 3, 1, 1, 2)"_s);
    JigyousyoLogic l(Layout::Older, m_db->dm(), *m_dm2, m_prompter, m_clock);
    l.LoadJigyousyo(5);
    QCOMPARE(l.JigyousyoKubun, 3);
    // Saving on the older screen writes designation 3 back unchanged.
    QVERIFY(l.Save());
    QCOMPARE(m_db->scalar(u"SELECT JIGYOUSYO_KUBUN FROM M_JIGYOUSYO WHERE JIGYOUSYO_ID = 5"_s), 3);
    // Other unknown designations read as 地域密着 there.
    m_db->exec(u"UPDATE M_JIGYOUSYO SET JIGYOUSYO_KUBUN = 7"_s);
    // After designation 7 is stored, loading again gives 2.
    l.LoadJigyousyo(5);
    QCOMPARE(l.JigyousyoKubun, 2);
}

void TestFormJigyousyoLogic::updateReplacesServicesAndCareManagers()
{
    JigyousyoLogic l(Layout::From201504, m_db->dm(), *m_dm2, m_prompter, m_clock);
    l.LoadJigyousyo(-1);
    fillOwn(l);
    // 0xA6 is 166, the class the count below looks for.
    l.Services = {43, 0xA6, 79};
    QVERIFY(l.Save());
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO_SERVICE WHERE SERVICE_CLASS = 166"_s), 1);
    // Clearing every box leaves no service row once the update is stored.
    l.Services.clear();
    QVERIFY(l.Changed()); // service boxes count as changes
    QVERIFY(l.Save());
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO_SERVICE"_s), 0);
}

void TestFormJigyousyoLogic::careManagerChecks()
{
    JigyousyoLogic l(Layout::From201504, m_db->dm(), *m_dm2, m_prompter, m_clock);
    l.LoadJigyousyo(-1);
    // Returns AddTantou's result after copying the code and name into the edit fields.
    auto add = [&](const QString &code, const QString &name) {
        l.TantousyaCode = code;
        l.TantousyaName = name;
        return l.AddTantou();
    };
    // The name is checked before the number, so an empty name fails even with a valid number.
    QVERIFY(!add(u"12345678"_s, QString()));
    QCOMPARE(l.Failed, Field::TantousyaName);
    // A number must have 8 characters, so 7 fails.
    QVERIFY(!add(u"1234567"_s, u"a"_s));
    QCOMPARE(l.Failed, Field::TantousyaCode);
    QVERIFY(add(u"12345678"_s, u"a"_s));
    // A non-empty number already in the grid is refused. Every refusal is an info prompt, as the
    // loop below checks.
    QVERIFY(!add(u"12345678"_s, u"b"_s));
    QVERIFY(add(QString(), u"c"_s));
    QVERIFY(add(QString(), u"d"_s)); // two empty numbers may stand side by side
    QCOMPARE(m_prompter.texts(), (QStringList{u"担当者名を入力して下さい。"_s, u"支援専門員番号は８文字で入力して下さい。"_s,
                                              u"すでに同一の支援専門員番号を持つ担当者が登録されています。"_s}));
    for (const auto &e : m_prompter.log)
        QCOMPARE(e.kind, u"info"_s);

    // 編集登録: the row itself does not count as a duplicate; another row does.
    l.TantousyaCode = u"12345678"_s;
    l.TantousyaName = u"A"_s;
    // EditTantou copies the edits over row 0. A row never stored keeps Id "-1".
    QVERIFY(l.EditTantou(0));
    QCOMPARE(l.Tantou.at(0).Name, u"A"_s);
    QCOMPARE(l.Tantou.at(0).Id, u"-1"_s);
    // Row 1 would repeat row 0's number, and index 9 is out of range, so both edits fail.
    QVERIFY(!l.EditTantou(1));
    QVERIFY(!l.EditTantou(9));

    // 削除 asks with No as default.
    m_prompter.log.clear();
    m_prompter.answers = {Prompter::IDNO, Prompter::IDYES};
    // Each delete asks. No keeps the rows, and Yes removes row 1 ("c"), leaving "A" and "d".
    QVERIFY(!l.DeleteTantou(1));
    QVERIFY(l.DeleteTantou(1));
    QCOMPARE(m_prompter.log.at(0).text, u"選択したデータを削除します。\n\rよろしいですか？"_s);
    QCOMPARE(m_prompter.log.at(0).flags, int(Prompter::MB_DEFBUTTON2));
    QCOMPARE(l.Tantou.size(), 2);
    QCOMPARE(l.Tantou.at(1).Name, u"d"_s);
}

void TestFormJigyousyoLogic::changesNewRecordAndClose_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::newRow("establishment screen") << Layout::From201504;
    QTest::newRow("older screen") << Layout::Older;
}

void TestFormJigyousyoLogic::changesNewRecordAndClose()
{
    QFETCH(Layout, layout);
    JigyousyoLogic l(layout, m_db->dm(), *m_dm2, m_prompter, m_clock);
    l.LoadJigyousyo(-1);
    // A fresh, unchanged screen closes with no question.
    QVERIFY(l.CanClose());
    QVERIFY(m_prompter.log.isEmpty());

    // A changed service box alone asks; No to 新規作成's question keeps everything.
    l.Services = {61};
    QVERIFY(l.Changed());
    m_prompter.answers = {Prompter::IDNO};
    // NewRecord asks before discarding, even when the only change is a service box.
    QVERIFY(!l.NewRecord());
    QCOMPARE(m_prompter.log.last().text, u"変更された項目があります。\n\r破棄されますがよろしいですか？"_s);
    QCOMPARE(m_prompter.log.last().flags, int(Prompter::MB_DEFBUTTON2));
    QCOMPARE(l.Services, QSet<int>{61});

    // Yes clears inputs, boxes and care managers.
    fillOwn(l);
    // A care-manager row given as Id, number and name.
    l.Tantou << TTantouRow{u"4"_s, u"11112222"_s, u"前任"_s};
    l.JigyousyoId = 12;
    m_prompter.answers = {Prompter::IDYES};
    QVERIFY(l.NewRecord());
    QVERIFY(l.Services.isEmpty());
    QVERIFY(l.Tantou.isEmpty());
    QVERIFY(l.JigyousyoNo.isEmpty());
    QCOMPARE(l.TaJigyousyo, -1);
    QCOMPARE(l.JigyousyoId, -1);
    // After Yes, the screen is a new establishment again: id -1 and ListUp ticked.
    QVERIFY(l.ListUp);
    // The establishment screen starts its snapshot again; the older one keeps the one it had,
    // which here was the empty screen too.
    QVERIFY(!l.Changed());

    // Closing with changes asks with Yes as default; a save that stops at a check keeps the
    // screen open, No closes.
    l.JigyousyoName = u"途中"_s;
    m_prompter.log.clear();
    m_prompter.answers = {Prompter::IDYES};
    // CanClose asks with flags 0, so Yes is the default. Yes runs Save, which stops at the empty
    // number, so the screen stays open.
    QVERIFY(!l.CanClose());
    QCOMPARE(m_prompter.log.at(0).text, u"変更されている項目があります。\n\r登録を行いますか？"_s);
    QCOMPARE(m_prompter.log.at(0).flags, 0);
    QCOMPARE(m_prompter.log.at(1).text, u"事業所番号は１０桁で入力して下さい。"_s);
    m_prompter.answers = {Prompter::IDNO};
    // No closes without saving.
    QVERIFY(l.CanClose());
    fillOwn(l);
    m_prompter.answers = {Prompter::IDYES};
    // After fillOwn, Yes saves and closes, storing one row.
    QVERIFY(l.CanClose());
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO"_s), 1);
}

void TestFormJigyousyoLogic::typedCareManagerIsAskedAbout_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::newRow("establishment screen") << Layout::From201504;
    QTest::newRow("older screen") << Layout::Older;
}

// A care manager typed and not taken into the grid with 追加登録 or 編集登録 is never dropped by
// 登録, 新規作成 or closing without the question of the recipient screen's inputs not taken
// into their grids; a row chosen in the grid and shown in the edits is nothing typed.
void TestFormJigyousyoLogic::typedCareManagerIsAskedAbout()
{
    QFETCH(Layout, layout);
    // The same question text is used for every path that would drop a typed care manager.
    const QString discard = JigyousyoLogic::TantouDiscardQuestion();
    QCOMPARE(discard, u"次の項目が変更されています。\n\r１．支援専門員\n\r確定していない情報は破棄されます。\n\r"
                      u"よろしいですか？\n\r※変更を確定するには『追加登録』または『編集登録』をクリックしてください。"_s);
    const QString saveQuestion = u"変更されている項目があります。\n\r登録を行いますか？"_s;
    auto stored = [this] { return m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO_SIEN_TANTO"_s); };
    JigyousyoLogic l(layout, m_db->dm(), *m_dm2, m_prompter, m_clock);
    l.LoadJigyousyo(-1);
    fillOwn(l);
    QVERIFY(l.Save());
    const int id = l.JigyousyoId;
    // Reloaded after the first save, so the snapshot is the stored row.
    l.LoadJigyousyo(id);
    m_prompter.log.clear();

    // Typed, not added: 登録 asks (No as default); No stores nothing and wants the name's edit.
    l.TantousyaCode = u"13012345"_s;
    l.TantousyaName = u"佐藤　花子"_s;
    // A typed care manager counts as pending, not as a change, so Changed stays false.
    QVERIFY(l.TantouPending());
    QVERIFY(!l.Changed());
    m_prompter.answers = {Prompter::IDNO};
    QVERIFY(!l.Save());
    QCOMPARE(m_prompter.texts(), QStringList{discard});
    QCOMPARE(m_prompter.log.last().flags, int(Prompter::MB_DEFBUTTON2));
    // No stops the Save with Failed set to TantousyaName and nothing stored.
    QCOMPARE(l.Failed, Field::TantousyaName);
    // Closing asks the same; No keeps the screen.
    m_prompter.answers = {Prompter::IDNO};
    QVERIFY(!l.CanClose());
    QCOMPARE(m_prompter.texts(), (QStringList{discard, discard}));
    // 新規作成 asks before it drops it; No keeps it.
    m_prompter.answers = {Prompter::IDNO};
    QVERIFY(!l.NewRecord());
    // NewRecord uses its own discard question, not the care-manager one.
    QCOMPARE(m_prompter.texts().last(), u"変更された項目があります。\n\r破棄されますがよろしいですか？"_s);
    QCOMPARE(l.TantousyaName, u"佐藤　花子"_s);
    QCOMPARE(stored(), 0);

    // Added, it is saved with the establishment and nothing more is asked.
    QVERIFY(l.AddTantou());
    QVERIFY(!l.TantouPending());
    m_prompter.log.clear();
    QVERIFY(l.Save());
    QVERIFY(l.CanClose());
    QCOMPARE(m_prompter.texts(), QStringList{u"登録しました。"_s});
    QCOMPARE(stored(), 1);

    // A row chosen shows in the edits, and stays there when it is deleted: nothing typed.
    l.TantousyaCode.clear();
    l.TantousyaName.clear();
    // SelectTantou copies row 0 into the edits without making them pending, and they stay that way
    // after the row is deleted.
    l.SelectTantou(0);
    QCOMPARE(l.TantousyaName, u"佐藤　花子"_s);
    QVERIFY(!l.TantouPending());
    m_prompter.answers = {Prompter::IDYES};
    QVERIFY(l.DeleteTantou(0));
    QVERIFY(!l.TantouPending());
    QVERIFY(l.Changed());

    // Typed over it: closing asks to save the establishment first, and the save asks about the
    // care manager; Yes to both stores the establishment without it, and closes.
    l.TantousyaName = u"鈴木　太郎"_s;
    QVERIFY(l.TantouPending());
    m_prompter.log.clear();
    m_prompter.answers = {Prompter::IDYES, Prompter::IDYES};
    // The prompts come in this order: the save question, the care-manager question raised inside
    // Save, then 登録しました。. The typed name is dropped and the deleted row is gone, so no care
    // manager is stored.
    QVERIFY(l.CanClose());
    QCOMPARE(m_prompter.texts(), (QStringList{saveQuestion, discard, u"登録しました。"_s}));
    QCOMPARE(stored(), 0);
    QVERIFY(!l.TantouPending());
    m_prompter.log.clear();
    QVERIFY(l.CanClose());
    QVERIFY(m_prompter.log.isEmpty());

    // No to saving the establishment still asks about the care manager typed since.
    l.JigyousyoName = u"若葉"_s;
    l.TantousyaCode = u"13099999"_s;
    // After No to saving, the care-manager question still comes. A second No keeps the screen
    // open.
    m_prompter.answers = {Prompter::IDNO, Prompter::IDNO};
    QVERIFY(!l.CanClose());
    QCOMPARE(m_prompter.texts(), (QStringList{saveQuestion, discard}));
    m_prompter.answers = {Prompter::IDNO, Prompter::IDYES};
    // This time Yes to the discard closes without storing the new name.
    QVERIFY(l.CanClose());
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO WHERE JIGYOUSYO_NAME = '若葉'"_s), 0);
}

void TestFormJigyousyoLogic::failedFirstSaveLeavesANewEstablishment()
{
    JigyousyoLogic l(Layout::From201504, m_db->dm(), *m_dm2, m_prompter, m_clock);
    l.LoadJigyousyo(-1);
    fillOwn(l);
    l.Services = {43};
    // A care-manager name longer than its column: the database refuses after the establishment
    // row was inserted, and everything goes back.
    l.Tantou << TTantouRow{u"-1"_s, u"12345678"_s, QString(41, u'長')};
    QVERIFY(!l.Save());
    QCOMPARE(m_prompter.log.size(), 1);
    QCOMPARE(m_prompter.log.first().kind, u"error"_s);
    QVERIFY(!m_prompter.log.first().text.isEmpty());
    // After the rollback the logic is back to a new establishment: id -1, Added false, still
    // changed. So the next Save inserts rather than updates.
    QCOMPARE(l.JigyousyoId, -1);
    QVERIFY(!l.Added);
    QVERIFY(l.Changed());
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO"_s), 0);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO_SERVICE"_s), 0);

    l.Tantou.last().Name = u"短"_s;
    // With a short name, the same logic inserts the establishment and its service row once.
    QVERIFY(l.Save());
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO"_s), 1);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO_SERVICE"_s), 1);
}

void TestFormJigyousyoLogic::postalLookup()
{
    // The only postal code LookupPostNo can find in this case.
    m_db->exec(u"INSERT INTO M_POST (POST_CD, ADDRESS) VALUES ('100-0001', '東京都千代田区千代田')"_s);
    JigyousyoLogic l(Layout::Older, m_db->dm(), *m_dm2, m_prompter, m_clock);
    l.LoadJigyousyo(-1);
    l.PostNo = u"999-9999"_s;
    QVERIFY(!l.LookupPostNo()); // unknown: the address is typed by hand
    QVERIFY(l.Address1.isEmpty());
    l.PostNo = u"100-0001"_s;
    QVERIFY(l.LookupPostNo());
    QCOMPARE(l.Address1, u"東京都千代田区千代田"_s);
    l.Address1 = u"手入力"_s;
    QVERIFY(!l.LookupPostNo()); // a line that holds text is left alone
    QCOMPARE(l.Address1, u"手入力"_s);
    // A lookup never prompts, whether it finds the code or not.
    QVERIFY(m_prompter.log.isEmpty());
}

QTEST_GUILESS_MAIN(TestFormJigyousyoLogic)
#include "tst_formjigyousyologic.moc"
