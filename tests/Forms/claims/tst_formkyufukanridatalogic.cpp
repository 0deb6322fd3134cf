// The benefit-management data screen's decisions against a real database, with a scripted
// prompter, folder picker, working window and report windows: its defaults, the two lists, the
// queue of a claim month, the file and the work copy its forms print from.
#include "ClaimScreenFixture.h"
#include "Clock.h"
#include "CsvFile.h"
#include "FiledSheets.h"
#include "FormKyufuKanriDataLogic.h"
#include "FormRiyousyaListLogic.h"
#include "RecordFields.h"
#include "ScriptedPrompter.h"
#include "ScriptedScreenParts.h"
#include "TestDatabase.h"
#include "TwoTerminals.h"
#include "UnitApplication.h"
#include "UnitEra.h"
#include "UnitRegistry.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTest>

#include <functional>
#include <utility>

using namespace ClaimScreenFixture;

namespace {
// The message follows the era month text without its closing 月: for 201505 the prompt reads
// 平成27年05 and then this text, which is why the tests prepend "平成27年05".
const QString kNoData = u"月分の給付管理データがないためデータ作成はできません。"_s;
// The line break is written as \n\r, in that order, and compared exactly.
const QString kBadSakusei = u"給付管理データが作成できない利用者が含まれています。\n\r作成区分を確認してください。"_s;

// The recipients of 作成一覧, by id.
QList<int> listedIds(const KyufuKanriDataLogic &logic)
{
    // Keeps the order of Sakusei, so a comparison with a QList checks the list's order as well as
    // its members.
    QList<int> ids;
    for (const auto &r : logic.Sakusei)
        ids << r.RiyousyaId;
    return ids;
}

} // namespace

class TestKyufuKanriDataLogic : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void defaults_data();
    void defaults();
    void folderAndMedium();
    void listsAndQueue();
    void monthsMoveTheLists();
    void addReadsBothMonths();
    void deleteOnlyTheClaimMonthShown();
    void printsAndFile();
    void sheetsThatCannotBeFiled();
    void nothingToCreate();
    void fileHoldsTheListShownWhateverMonthIsPicked();
    void monthsAfterTheLastReformAsk_data();
    void monthsAfterTheLastReformAsk();
    void creationListIsOneForTheOffice();
    void fileHoldsTheListShown_data();
    void fileHoldsTheListShown();
    void printsHoldTheListShown();
    void deletedRecipientIsNotFiled();

private:
    // Database ids returned by fixture: the establishment and the three recipients a, b and c.
    struct Ids
    {
        int office, a, b, c;
    };
    // Sheets of 201504: a 新規, b 修正, c saved without service lines (作成区分 0).
    static Ids fixture(TestDatabase &t);
    KyufuKanriDataLogic &logic() { return *m_logic; }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<FixedClock> m_clock;
    // log keeps each question's text and flags; answers are used in the order queued, so IDNO then
    // IDYES answers the first question No and the second Yes; cleanup fails the test if
    // unexpectedQuestions holds anything.
    HoldingPrompter m_prompter;
    ScriptedFolders m_folders;
    WaitEventLog m_wait;
    RecordingKanriReports m_reports;
    // Built last in init because it is given the database, prompter, clock, picker, working window
    // and reports, all of which must outlive it.
    std::unique_ptr<KyufuKanriDataLogic> m_logic;
};

void TestKyufuKanriDataLogic::init()
{
    // Each test function gets a fresh database, with the data and work folders under its
    // directory, so files written by one test are not read by the next.
    m_db = std::make_unique<TestDatabase>();
    AppDataFolder = m_db->dir();
    WorkDataFolder = m_db->dir() + u"/workdata/"_s;
    QDir().mkpath(WorkDataFolder);
    // Removing the home Desktop folder makes the home folder the first default that
    // folderAndMedium checks.
    QDir(QDir::homePath() + u"/Desktop"_s).removeRecursively();
    // The fixed clock of 10 May 2015 gives the service month 201505 when no month is recorded, and
    // the claim month 201505 since the 10th is before the 25th.
    m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2015, 5, 10), QTime(9, 0)));
    // Reassigning the members clears the logs, answers and scripted folder left by the previous
    // test function.
    m_prompter = HoldingPrompter();
    m_folders = ScriptedFolders();
    m_wait = WaitEventLog();
    m_reports = RecordingKanriReports();
    m_logic = std::make_unique<KyufuKanriDataLogic>(m_db->dm(), m_prompter, *m_clock, m_folders, m_wait, m_reports);
}

void TestKyufuKanriDataLogic::cleanup()
{
    // The logic goes first since it was built on the database's data module; the
    // unexpected-question check runs after both are gone.
    m_logic.reset();
    m_db.reset();
    QVERIFY2(m_prompter.unexpectedQuestions.isEmpty(), qPrintable(m_prompter.unexpectedQuestions.join(u'|')));
}

// Inserts establishment 1310100011 offering service class 46, and for each recipient a 201504
// sheet and one 430-unit service line. It then records 201504 as the latest month and commits, so
// other connections see it all.
TestKyufuKanriDataLogic::Ids TestKyufuKanriDataLogic::fixture(TestDatabase &t)
{
    Ids ids;
    ids.office = office(t, u"1310100011"_s, u"本町介護予防支援センター"_s, 46, 2, 1, 3);
    ids.a = person(t, u"青木"_s, u"一子"_s, u"ｱｵｷ"_s, 19350203, 2);
    ids.b = person(t, u"井上"_s, u"二郎"_s, u"ｲﾉｳｴ"_s, 19300710, 1);
    ids.c = person(t, u"上田"_s, u"三郎"_s, u"ｳｴﾀﾞ"_s, 19321111, 1);
    const auto common = [&](int id, int sakusei, const QString &no) {
        sheet(t, id, 201504, {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, no}, {u"KAIGODO"_s, 12},
                              {u"SAKUSEI"_s, sakusei}, {u"GENDOGAKU"_s, 5003}, {u"KEIKAKU_JIGYOUSYO_ID"_s, ids.office},
                              {u"GENDOGAKU_START_DATE"_s, 20150401}, {u"GENDOGAKU_END_DATE"_s, 20160331},
                              {u"KEIKAKU_SAKUSEI"_s, 3}});
        insert(t, u"R_KYUFU_MEISAI"_s, {{u"KYUFU_MONTH"_s, 201504}, {u"RIYOUSYA_ID"_s, id},
                                        {u"JIGYOUSYO_ID"_s, ids.office}, {u"SERVICE_CLASS"_s, 46}, {u"KYUFU_TANI"_s, 430}});
    };
    common(ids.a, 1, u"0000011111"_s);
    common(ids.b, 2, u"0000022222"_s);
    // SAKUSEI 0 keeps c off 提供一覧 but leaves its sheet in the database, which
    // sheetsThatCannotBeFiled relies on.
    common(ids.c, 0, u"0000033333"_s);
    insert(t, u"KYUFU_MAXMONTH"_s, {{u"KYUFU_MONTH"_s, 201504}});
    t.tr().commit();
    return ids;
}

void TestKyufuKanriDataLogic::defaults_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("seikyuMonth");
    QTest::addColumn<QString>("fileName");
    // Before the 25th the claim month is the current month, from the 25th on the next one: 25
    // April 2026 gives 202605, and 25 December 2007 rolls over to 200801. The file name is KY, the
    // claim month's last four digits and 01, so 200801 gives KY080101.
    QTest::newRow("24th") << QDate(2026, 5, 24) << 202605 << u"KY260501"_s;
    QTest::newRow("25th") << QDate(2026, 4, 25) << 202605 << u"KY260501"_s;
    QTest::newRow("2007") << QDate(2007, 5, 1) << 200705 << u"KY070501"_s;
    QTest::newRow("December 25th") << QDate(2007, 12, 25) << 200801 << u"KY080101"_s;
}

void TestKyufuKanriDataLogic::defaults()
{
    QFETCH(QDate, today);
    QFETCH(int, seikyuMonth);
    QFETCH(QString, fileName);
    m_clock->set(QDateTime(today, QTime(12, 0)));
    // no month recorded: the current month
    logic().FormCreate();
    // With no KYUFU_MAXMONTH row the service month is today's month, and with no establishment
    // none is selected.
    QCOMPARE(logic().KyufuMonth, today.year() * 100 + today.month());
    QCOMPARE(logic().SeikyuMonth, seikyuMonth);
    QCOMPARE(logic().FileName, fileName);
    QCOMPARE(logic().JigyousyoIndex, -1);
    // a recorded month: the latest one
    fixture(*m_db);
    // An older month inserted after 201504 checks that the latest month wins, not the row written
    // last.
    insert(*m_db, u"KYUFU_MAXMONTH"_s, {{u"KYUFU_MONTH"_s, 201410}});
    logic().FormCreate();
    QCOMPARE(logic().KyufuMonth, 201504);
    QCOMPARE(logic().JigyousyoItems.size(), 1);
    QCOMPARE(logic().JigyousyoIndex, 0);
    QVERIFY(m_prompter.log.isEmpty());
}

void TestKyufuKanriDataLogic::folderAndMedium()
{
    logic().FormCreate();
    // The folder default goes from the registry, to home/Desktop when that exists, to the home
    // folder, and is given in native separators.
    QCOMPARE(logic().Directory, QDir::toNativeSeparators(QDir::homePath()));
    QVERIFY(!logic().Densou);
    QVERIFY(QDir().mkpath(QDir::homePath() + u"/Desktop"_s));
    logic().FormCreate();
    QCOMPARE(logic().Directory, QDir::toNativeSeparators(QDir::homePath() + u"/Desktop"_s));
    WriteRegistryString(RegistryKeyMorVint, u"KYUFU_SAVE_FOLDER"_s, u"/srv/kanri"_s);
    WriteRegistryString(RegistryKeyMorVint, u"SEIKYU_CREATE_TYPE"_s, u"1"_s);
    logic().FormCreate();
    QCOMPARE(logic().Directory, u"/srv/kanri"_s);
    QVERIFY(logic().Densou);

    // 参照
    m_folders.answer = u"/srv/chosen"_s;
    logic().ChooseFolder();
    QCOMPARE(logic().Directory, u"/srv/chosen"_s);
    // The picker is asked with the folder currently set as its start, recorded as "title|start
    // folder".
    QCOMPARE(m_folders.asked, QStringList{u"データの保存先選択|/srv/kanri"_s});
    // this screen never writes the registry
    logic().WriteSubmissionFile();
    // Neither ChooseFolder nor a data write stores the chosen folder: the registry still holds
    // /srv/kanri.
    QCOMPARE(ReadRegistryString(RegistryKeyMorVint, u"KYUFU_SAVE_FOLDER"_s), u"/srv/kanri"_s);
}

void TestKyufuKanriDataLogic::listsAndQueue()
{
    const Ids ids = fixture(*m_db);
    // The sheets' insurer number stored twice (nothing forbids it) lists each sheet once.
    for (const QString &name : {u"千代田区"_s, u"千代田区（旧）"_s})
        insert(*m_db, u"M_HOKENSYA"_s, {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HOKENSYA_NAME"_s, name}});
    logic().FormCreate();
    // 作成区分 0 is not offered
    QCOMPARE(logic().Teikyou.size(), 2);
    // The name is surname and given name joined by a full-width space, and KAIGODO 12 is shown as
    // 要支援１.
    QCOMPARE(logic().Teikyou[0].Name, u"青木　一子"_s);
    QCOMPARE(logic().Teikyou[1].Sakusei, 2);
    QCOMPARE(logic().Teikyou[1].Kaigodo, u"要支援１"_s);
    QVERIFY(logic().Sakusei.isEmpty());

    // added twice for the claim month: queued once; the ticks stay
    logic().SelectAll(true);
    KyufuKanriDataLogic::MonthField bad;
    logic().QueueTicked(u"平成27年04月"_s, u"平成27年05月"_s, bad);
    logic().QueueTicked(u"平成27年04月"_s, u"平成27年05月"_s, bad);
    QCOMPARE(bad, KyufuKanriDataLogic::MonthField::None);
    QVERIFY(logic().Teikyou[0].Ticked);
    // Two sheets added twice leave two rows, not four: the second add finds them already queued.
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM TEMP_KYUFU_CREATE"_s), 2);
    QCOMPARE(logic().Sakusei.size(), 2);
    const auto &row = logic().Sakusei[0];
    QCOMPARE(row.RiyousyaId, ids.a);
    QCOMPARE(row.KyufuMonth, 201504);
    QCOMPARE(row.Gendogaku, 5003);
    QCOMPARE(row.Sakusei, 1);
    // CheckSakusei passes because both queued sheets are present and have 作成区分 1 or 2.
    QVERIFY(logic().CheckSakusei());

    // only ticked sheets go in
    logic().SelectAll(false);
    // ToggleTick(1) ticks the second row of 提供一覧, which is b.
    logic().ToggleTick(1);
    logic().QueueTicked(u"平成27年04月"_s, u"平成27年06月"_s, bad);
    // Queuing for another claim month moves the screen to it, so Sakusei now shows only June's
    // single row.
    QCOMPARE(logic().SeikyuMonth, 201506);
    QCOMPARE(logic().Sakusei.size(), 1);
    QCOMPARE(logic().Sakusei[0].RiyousyaId, ids.b);
    // the queue is kept when changed: another connection reads it
    const std::unique_ptr<TDM1> other = m_db->connect();
    // Three rows, May's two and b's June row, are read through a separate connection, so each add
    // was committed.
    QCOMPARE(TwoTerminals::scalar(*other, u"SELECT COUNT(*) FROM TEMP_KYUFU_CREATE"_s), 3);
}

void TestKyufuKanriDataLogic::monthsMoveTheLists()
{
    fixture(*m_db);
    logic().FormCreate();
    logic().SelectAll(true);
    KyufuKanriDataLogic::MonthField bad;
    logic().QueueTicked(u"平成27年04月"_s, u"平成27年05月"_s, bad);
    // 201505 has no sheets, so 提供一覧 empties.
    logic().MoveKyufuMonth(1);
    QCOMPARE(logic().KyufuMonth, 201505);
    QVERIFY(logic().Teikyou.isEmpty());
    // The short form H27/4 is read as 201504.
    QVERIFY(logic().SetKyufuMonthText(u"H27/4"_s));
    QCOMPARE(logic().Teikyou.size(), 2);
    QVERIFY(!logic().SetKyufuMonthText(u"あいう"_s));
    // Unreadable text returns false and leaves the month at 201504.
    QCOMPARE(logic().KyufuMonth, 201504);

    // From the default 201505 the claim month moves to 201506, giving KY150601 and an empty 作成一覧.
    logic().MoveSeikyuMonth(1);
    QCOMPARE(logic().FileName, u"KY150601"_s);
    QVERIFY(logic().Sakusei.isEmpty());
    QVERIFY(logic().SetSeikyuMonthText(u"平成27年05月"_s));
    QCOMPARE(logic().FileName, u"KY150501"_s);
    QCOMPARE(logic().Sakusei.size(), 2);
}

void TestKyufuKanriDataLogic::addReadsBothMonths()
{
    fixture(*m_db);
    logic().FormCreate();
    logic().SelectAll(true);
    KyufuKanriDataLogic::MonthField bad;
    // An unreadable service month is reported through bad and a prompt, and nothing is queued; the
    // claim month is read only once the service month is good.
    logic().QueueTicked(u"平成27年13月"_s, u"平成27年05月"_s, bad);
    QCOMPARE(bad, KyufuKanriDataLogic::MonthField::Kyufu);
    logic().QueueTicked(u"平成27年04月"_s, u"五月"_s, bad);
    QCOMPARE(bad, KyufuKanriDataLogic::MonthField::Seikyu);
    QCOMPARE(m_prompter.texts(), QStringList({u"提供年月が正しいか確認してください。"_s,
                                              u"請求年月が正しいか確認してください。"_s}));
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM TEMP_KYUFU_CREATE"_s), 0);
    // with nothing offered the button does nothing at all
    m_prompter.log.clear();
    // After moving to a month without sheets, the add returns None without reading the texts, so
    // even unreadable ones raise no prompt.
    logic().MoveKyufuMonth(1);
    logic().QueueTicked(u"x"_s, u"y"_s, bad);
    QCOMPARE(bad, KyufuKanriDataLogic::MonthField::None);
    QVERIFY(m_prompter.log.isEmpty());
}

void TestKyufuKanriDataLogic::deleteOnlyTheClaimMonthShown()
{
    const Ids ids = fixture(*m_db);
    // a and b are queued for May and June; the screen opens on the claim month 201505, so Sakusei
    // holds only the May rows.
    for (int seikyu : {201505, 201506}) {
        insert(*m_db, u"TEMP_KYUFU_CREATE"_s,
               {{u"RIYOUSYA_ID"_s, ids.a}, {u"KYUFU_MONTH"_s, 201504}, {u"SEIKYU_MONTH"_s, seikyu}});
        insert(*m_db, u"TEMP_KYUFU_CREATE"_s,
               {{u"RIYOUSYA_ID"_s, ids.b}, {u"KYUFU_MONTH"_s, 201504}, {u"SEIKYU_MONTH"_s, seikyu}});
    }
    logic().FormCreate();
    QCOMPARE(logic().SeikyuMonth, 201505);
    QCOMPARE(logic().Sakusei.size(), 2);

    // The first remove is answered No and changes nothing; the second, answered Yes, takes out
    // only a's May row.
    m_prompter.answers << Prompter::IDNO << Prompter::IDYES;
    logic().RemoveQueued(0);
    QCOMPARE(logic().Sakusei.size(), 2);
    logic().RemoveQueued(0);
    QCOMPARE(logic().Sakusei.size(), 1);
    QCOMPARE(logic().Sakusei[0].RiyousyaId, ids.b);
    QCOMPARE(m_prompter.log[0].text, u"選択された給付管理を削除します。\n\rよろしいですか？"_s);
    // MB_DEFBUTTON2 makes No the default answer.
    QCOMPARE(m_prompter.log[0].flags, Prompter::MB_DEFBUTTON2);
    // a stays queued for June
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM TEMP_KYUFU_CREATE WHERE SEIKYU_MONTH = 201506"_s), 2);

    m_prompter.log.clear();
    m_prompter.answers << Prompter::IDNO << Prompter::IDYES;
    // No and then Yes again: the list empties only on the second call, and the two June rows
    // remain.
    logic().RemoveAllQueued();
    QCOMPARE(logic().Sakusei.size(), 1);
    logic().RemoveAllQueued();
    QVERIFY(logic().Sakusei.isEmpty());
    QCOMPARE(m_prompter.texts(), QStringList(2, u"作成一覧から全データを削除します。\n\rよろしいですか？"_s));
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM TEMP_KYUFU_CREATE"_s), 2);
    // an empty list asks nothing
    m_prompter.log.clear();
    // With 作成一覧 empty, neither remove asks a question.
    logic().RemoveAllQueued();
    logic().RemoveQueued(0);
    QVERIFY(m_prompter.log.isEmpty());
}

void TestKyufuKanriDataLogic::printsAndFile()
{
    fixture(*m_db);
    WriteRegistryString(RegistryKeyMorVint, u"SEIKYU_CREATE_TYPE"_s, u"1"_s);
    logic().FormCreate();
    logic().SelectAll(true);
    KyufuKanriDataLogic::MonthField bad;
    logic().QueueTicked(u"平成27年04月"_s, u"平成27年05月"_s, bad);

    logic().PrintSheets();
    // PrintSheets shows the working window while it writes tmpKyufu.csv into WorkDataFolder, and
    // closes it afterwards.
    QCOMPARE(m_wait.events, QStringList({u"show:給付管理データを作成しています．．．"_s, u"close"_s}));
    TCsvFile csv(*m_clock);
    csv.LoadFromFile(WorkDataFolder + u"tmpKyufu.csv"_s);
    QCOMPARE(csv.GetCellText(4, 0), u"821"_s);
    QCOMPARE(csv.GetCellText(9, 0), u"0"_s);
    QCOMPARE(csv.GetCellText(3, 0), u"4"_s); // two recipients: a line and a total each
    logic().PrintSummary();
    // before April 2015 the older form
    logic().KyufuMonth = 201503;
    logic().PrintSheets();
    // Service months from 201504 get the _201504 form of 8222 and 201503 gets the older one; 8211
    // records the claim month, then the service month.
    QCOMPARE(m_reports.shown, QStringList({u"8222_201504 201504"_s, u"8211 201505 201504"_s, u"8222 201503"_s}));
    // Four events after two PrintSheets calls show that PrintSummary opens no working window.
    QCOMPARE(m_wait.events.size(), 4);

    logic().KyufuMonth = 201504;
    logic().Directory = m_db->dir();
    m_prompter.log.clear();
    logic().WriteSubmissionFile();
    // The file takes FileName KY150501 inside Directory, and the single message ends with its
    // native path.
    const QString path = QDir::toNativeSeparators(m_db->dir() + u"/KY150501.CSV"_s);
    QCOMPARE(m_prompter.log.size(), 1);
    QVERIFY2(m_prompter.log[0].text.endsWith(path), qPrintable(m_prompter.log[0].text));
    csv.LoadFromFile(path);
    QCOMPARE(csv.GetCellText(7, 0), u"1310100011"_s);
    QCOMPARE(csv.GetCellText(9, 0), u"7"_s); // 伝送, over the internet from claim month 201411
    QCOMPARE(csv.GetCellText(10, 0), u"201505"_s);

    // a work copy that cannot be written is said, and nothing prints
    QFile blocker(m_db->dir() + u"/blocker"_s);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A plain file used as WorkDataFolder puts the work copy's path under a file, so writing it
    // fails.
    WorkDataFolder = blocker.fileName() + u"/"_s;
    m_prompter.log.clear();
    m_reports.shown.clear();
    logic().PrintSummary();
    QCOMPARE(m_prompter.log.size(), 1);
    QVERIFY2(m_prompter.log[0].text.startsWith(u"国保請求データの作成に失敗しました。"_s), qPrintable(m_prompter.log[0].text));
    QVERIFY(m_reports.shown.isEmpty());
}

void TestKyufuKanriDataLogic::sheetsThatCannotBeFiled()
{
    const Ids ids = fixture(*m_db);
    // c's sheet is SAKUSEI 0 and a has no March sheet, yet both rows are listed, and either one
    // makes CheckSakusei fail.
    insert(*m_db, u"TEMP_KYUFU_CREATE"_s,
           {{u"RIYOUSYA_ID"_s, ids.c}, {u"KYUFU_MONTH"_s, 201504}, {u"SEIKYU_MONTH"_s, 201505}});
    // a queued month whose sheet is gone
    insert(*m_db, u"TEMP_KYUFU_CREATE"_s,
           {{u"RIYOUSYA_ID"_s, ids.a}, {u"KYUFU_MONTH"_s, 201503}, {u"SEIKYU_MONTH"_s, 201505}});
    logic().FormCreate();
    QCOMPARE(logic().Sakusei.size(), 2);
    QVERIFY(!logic().CheckSakusei());
    logic().PrintSheets();
    logic().WriteSubmissionFile();
    // PrintSheets and WriteSubmissionFile each refuse with the same message.
    QCOMPARE(m_prompter.texts(), QStringList(2, kBadSakusei));
    // the summary prints all the same
    m_prompter.log.clear();
    logic().PrintSummary();
    QVERIFY(m_wait.events.isEmpty());
    // The summary opens no working window, and the test accepts either one report or one message
    // from it.
    QCOMPARE(m_reports.shown.size() + m_prompter.log.size(), 1);
}

void TestKyufuKanriDataLogic::nothingToCreate()
{
    // With no recorded month the service month is the clock's 201505; all three actions refuse
    // with a message naming it.
    logic().FormCreate(); // no sheet at all: 平成27年05月
    logic().PrintSheets();
    logic().PrintSummary();
    logic().WriteSubmissionFile();
    QCOMPARE(m_prompter.texts(), QStringList(3, u"平成27年05"_s + kNoData));
    // sheets offered, but nothing queued for the claim month
    m_prompter.log.clear();
    fixture(*m_db);
    logic().FormCreate();
    logic().WriteSubmissionFile();
    // The message names the service month 201504, although the claim month 201505 is the one with
    // nothing queued.
    QCOMPARE(m_prompter.texts(), QStringList{u"平成27年04"_s + kNoData});
    QVERIFY(m_reports.shown.isEmpty());
}

// データ作成 writes 作成一覧, as the forms print it: 提供年月 moved on to a month without sheets
// after 作成追加 refuses nothing. An empty 作成一覧 is still refused.
void TestKyufuKanriDataLogic::fileHoldsTheListShownWhateverMonthIsPicked()
{
    const Ids ids = fixture(*m_db);
    const int d = person(*m_db, u"江藤"_s, u"四郎"_s, u"ｴﾄｳ"_s, 19331212, 1);
    const QHash<int, QString> insuredNo{{ids.a, u"0000011111"_s}, {ids.b, u"0000022222"_s}, {d, u"0000044444"_s}};
    int sakusei = 0;
    // ++sakusei gives the sheets of a, b and d 作成区分 1, 2 and 3 in turn, which FiledSheets reads
    // back as "insured number 作成区分".
    for (int id : {ids.a, ids.b, d}) {
        sheet(*m_db, id, 202610,
              {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, insuredNo[id]}, {u"KAIGODO"_s, 12},
               {u"SAKUSEI"_s, ++sakusei}, {u"GENDOGAKU"_s, 5003}, {u"KEIKAKU_JIGYOUSYO_ID"_s, ids.office},
               {u"GENDOGAKU_START_DATE"_s, 20150401}, {u"GENDOGAKU_END_DATE"_s, 20300331}, {u"KEIKAKU_SAKUSEI"_s, 3}});
        insert(*m_db, u"R_KYUFU_MEISAI"_s, {{u"KYUFU_MONTH"_s, 202610}, {u"RIYOUSYA_ID"_s, id},
                                            {u"JIGYOUSYO_ID"_s, ids.office}, {u"SERVICE_CLASS"_s, 46},
                                            {u"KYUFU_TANI"_s, 430}});
    }
    m_db->tr().commit();
    logic().FormCreate();
    logic().Directory = m_db->dir();
    QVERIFY(logic().SetKyufuMonthText(EraMonthText(202610)));
    logic().SelectAll(true);
    KyufuKanriDataLogic::MonthField bad;
    logic().QueueTicked(EraMonthText(202610), EraMonthText(202611), bad);
    QCOMPARE(listedIds(logic()), (QList<int>{ids.a, ids.b, d}));
    // 202612 has no sheets, so 提供一覧 empties while 作成一覧 for claim month 202611 still holds all
    // three.
    QVERIFY(logic().SetKyufuMonthText(EraMonthText(202612)));
    QVERIFY(logic().Teikyou.isEmpty());

    m_prompter.answers << Prompter::IDYES; // the later-reform question
    logic().WriteSubmissionFile();
    const QString path = m_db->dir() + u"/KY261101.CSV"_s;
    QCOMPARE(FiledSheets(path), (QStringList{u"0000011111 1"_s, u"0000022222 2"_s, u"0000044444 3"_s}));
    // Two messages: the later-reform question, answered Yes, and then the completion message.
    QCOMPARE(m_prompter.log.size(), 2);
    QVERIFY2(m_prompter.log.last().text.startsWith(u"国保請求データの作成が終了しました。"_s),
             qPrintable(m_prompter.texts().join(u'|')));

    QVERIFY(QFile::remove(path));
    m_prompter.answers << Prompter::IDYES;
    logic().RemoveAllQueued();
    QVERIFY(logic().Sakusei.isEmpty());
    m_prompter.log.clear();
    logic().WriteSubmissionFile();
    // The message names the service month, 202612 in the Reiwa era, and no file is written.
    QCOMPARE(m_prompter.texts(), QStringList{u"令和08年12"_s + kNoData});
    QVERIFY(!QFile::exists(path));
}

// The program has no fee, limit or unit price after the April-2015 reform: where the queue holds a
// service month from April 2018 on, データ作成 and both forms ask first (No by default), naming
// the months and the figures used; No writes and prints nothing.
void TestKyufuKanriDataLogic::monthsAfterTheLastReformAsk_data()
{
    QTest::addColumn<QList<int>>("months");
    QTest::addColumn<QString>("named"); // empty: no question
    QTest::newRow("March 2018") << QList<int>{201803} << QString();
    QTest::newRow("April 2018") << QList<int>{201804} << u"平成30年04月分"_s;
    // The question names only the months from 201804, in ascending order and joined by ・, whatever
    // order they were queued in; 201504 is left out.
    QTest::newRow("two later months beside an earlier one")
        << QList<int>{202610, 201504, 202609} << u"令和08年09月分・令和08年10月分"_s;
}

void TestKyufuKanriDataLogic::monthsAfterTheLastReformAsk()
{
    QFETCH(QList<int>, months);
    QFETCH(QString, named);
    const Ids ids = fixture(*m_db);
    for (int month : months) {
        // 201504 already has a's sheet from fixture, so only the other months get a new sheet and
        // service line.
        if (month != 201504) {
            sheet(*m_db, ids.a, month,
                  {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"0000011111"_s}, {u"KAIGODO"_s, 12},
                   {u"SAKUSEI"_s, 1}, {u"GENDOGAKU"_s, 5003}, {u"KEIKAKU_JIGYOUSYO_ID"_s, ids.office},
                   {u"GENDOGAKU_START_DATE"_s, 20150401}, {u"GENDOGAKU_END_DATE"_s, 20300331},
                   {u"KEIKAKU_SAKUSEI"_s, 3}});
            insert(*m_db, u"R_KYUFU_MEISAI"_s,
                   {{u"KYUFU_MONTH"_s, month}, {u"RIYOUSYA_ID"_s, ids.a}, {u"JIGYOUSYO_ID"_s, ids.office},
                    {u"SERVICE_CLASS"_s, 46}, {u"KYUFU_TANI"_s, 430}});
        }
        insert(*m_db, u"TEMP_KYUFU_CREATE"_s,
               {{u"RIYOUSYA_ID"_s, ids.a}, {u"KYUFU_MONTH"_s, month}, {u"SEIKYU_MONTH"_s, 202611}});
    }
    m_db->tr().commit();
    logic().FormCreate();
    // The fields are set directly and the lists reloaded without any month text, so each action
    // reads the queue for claim month 202611.
    logic().KyufuMonth = months.first();
    logic().LoadTeikyouList();
    logic().SeikyuMonth = 202611;
    logic().LoadSakuseiList();
    logic().Directory = m_db->dir();
    logic().FileName = u"KY261101"_s;
    const QString path = m_db->dir() + u"/KY261101.CSV"_s;
    const QString question =
        named + u"は、平成27年4月より後の介護報酬改定を含まない額で計算・作成します。\n\r"
                "・単位数：平成27年4月の単位数（基本 430単位、加算 各300単位）\n\r"
                "・支給限度額：平成26年4月の額（要支援１ 5,003単位、要支援２ 10,473単位）\n\r"
                "・単位数単価：平成27年4月の地域区分の単価\n\r"
                "このまま続けますか？"_s;

    if (!named.isEmpty()) {
        // One No per action: each of the three asks on its own and stops at No.
        m_prompter.answers << Prompter::IDNO << Prompter::IDNO << Prompter::IDNO;
        logic().PrintSheets();
        logic().PrintSummary();
        logic().WriteSubmissionFile();
        QCOMPARE(m_prompter.texts(), QStringList(3, question));
        for (const ScriptedPrompter::Entry &e : std::as_const(m_prompter.log))
            QCOMPARE(e.flags, int(Prompter::MB_DEFBUTTON2));
        QVERIFY(m_reports.shown.isEmpty());
        QVERIFY(m_wait.events.isEmpty());
        QVERIFY(!QFile::exists(path));
        // Not even the work copy the forms print from is written before the question is answered.
        QVERIFY(!QFile::exists(WorkDataFolder + u"tmpKyufu.csv"_s));
        m_prompter.log.clear();
        m_prompter.answers << Prompter::IDYES << Prompter::IDYES << Prompter::IDYES;
    }
    logic().PrintSheets();
    logic().PrintSummary();
    logic().WriteSubmissionFile();
    QCOMPARE(m_reports.shown.size(), 2);
    QVERIFY(QFile::exists(path));
    QStringList said = m_prompter.texts();
    // Apart from any questions, the only message is データ作成's completion, and it comes last.
    QCOMPARE(said.size(), named.isEmpty() ? 1 : 4);
    QVERIFY2(said.takeLast().startsWith(u"国保請求データの作成が終了しました。"_s), qPrintable(m_prompter.texts().join(u'|')));
    QCOMPARE(said, named.isEmpty() ? QStringList() : QStringList(3, question));
}

// 作成一覧 is one list for the office: what one terminal adds or takes out the other reads at once
// and shows when it reads its list again; adding what the other terminal queued, even while that
// terminal's add is still under way, is no error and shows the list as the office holds it.
void TestKyufuKanriDataLogic::creationListIsOneForTheOffice()
{
    // Needs a Firebird server for two real connections; without one the test is skipped.
    if (TwoTerminals::server().isEmpty())
        QSKIP("no Firebird server (MORVINT_TEST_SERVER unset)");
    const Ids ids = fixture(*m_db);
    TwoTerminals office(*m_db);
    ScriptedPrompter prompter2;
    // A second logic on the other connection, with its own prompter, shares the clock, picker,
    // working window and reports.
    KyufuKanriDataLogic other(office.second(), prompter2, *m_clock, m_folders, m_wait, m_reports);
    logic().FormCreate();
    other.FormCreate();
    const QString count = u"SELECT COUNT(*) FROM TEMP_KYUFU_CREATE WHERE SEIKYU_MONTH = 201505"_s;

    logic().SelectAll(true);
    KyufuKanriDataLogic::MonthField bad;
    logic().QueueTicked(u"平成27年04月"_s, u"平成27年05月"_s, bad);
    // The count read through the second connection shows that the first terminal's add is
    // committed.
    QCOMPARE(TwoTerminals::scalar(office.second(), count), 2);
    // The other terminal, its list read before, adds the same sheets: they are there, once.
    QVERIFY(other.Sakusei.isEmpty());
    other.SelectAll(true);
    // other's Sakusei was read before the first add; adding the same sheets leaves the count at 2
    // and lists both.
    other.QueueTicked(u"平成27年04月"_s, u"平成27年05月"_s, bad);
    QCOMPARE(listedIds(other), (QList<int>{ids.a, ids.b}));
    QCOMPARE(TwoTerminals::scalar(office.second(), count), 2);

    m_prompter.answers << Prompter::IDYES;
    logic().RemoveQueued(0);
    other.LoadSakuseiList();
    QCOMPARE(listedIds(other), QList<int>{ids.b});
    prompter2.answers << Prompter::IDYES;
    other.RemoveAllQueued();
    logic().LoadSakuseiList();
    QVERIFY(logic().Sakusei.isEmpty());
    QCOMPARE(TwoTerminals::scalar(office.first(), count), 0);

    // The other terminal's add of a sheet is under way when this one adds it too.
    TQuery held(office.second().DB_MORVINT);
    // The second connection inserts a's May row and keeps its transaction open.
    held.SQL = QStringList{u"INSERT INTO TEMP_KYUFU_CREATE (RIYOUSYA_ID, KYUFU_MONTH, SEIKYU_MONTH) VALUES (:R, 201504, 201505)"_s};
    held.bind(u"R"_s, ids.a).execSQL();
    // The first terminal queues both ticked sheets while the second connection's insert of a is
    // uncommitted, and the second callback commits it; a is then listed once.
    QVERIFY(office.whileWaiting(
        office.first(), u"INSERT INTO TEMP_KYUFU_CREATE"_s,
        [&] { logic().QueueTicked(u"平成27年04月"_s, u"平成27年05月"_s, bad); },
        [&] { office.second().IBTransaction1.commit(); }));
    QCOMPARE(listedIds(logic()), (QList<int>{ids.a, ids.b}));
    QCOMPARE(TwoTerminals::scalar(office.second(), count), 2);
    // Each prompter said one thing only, the remove confirmation it answered, so the overlapping
    // add raised no message.
    QVERIFY2(m_prompter.log.size() == 1 && prompter2.log.size() == 1, qPrintable(m_prompter.texts().join(u'|')
                                                                                 + prompter2.texts().join(u'|')));
}

// データ作成 writes what 作成一覧 shows. Another terminal changes the list after it was shown,
// before the click or while the clerk answers データ作成's question: nothing is written, the
// clerk is told, and the list is shown as the office now holds it; データ作成 again writes that.
void TestKyufuKanriDataLogic::fileHoldsTheListShown_data()
{
    QTest::addColumn<bool>("atQuestion");
    QTest::addColumn<QString>("change");
    QTest::newRow("another terminal adds, before the click") << false << u"add"_s;
    QTest::newRow("another terminal adds, at the question") << true << u"add"_s;
    QTest::newRow("another terminal takes one out") << true << u"remove"_s;
    QTest::newRow("another terminal empties the list") << true << u"empty"_s;
    QTest::newRow("another terminal saves a sheet as 取消") << true << u"cancel"_s;
    QTest::newRow("another terminal deletes a recipient") << true << u"delete"_s;
}

void TestKyufuKanriDataLogic::fileHoldsTheListShown()
{
    QFETCH(bool, atQuestion);
    QFETCH(QString, change);
    if (TwoTerminals::server().isEmpty())
        QSKIP("no Firebird server (MORVINT_TEST_SERVER unset)");
    // From April 2018 データ作成 asks before it writes.
    const int month = atQuestion ? 201804 : 201604;
    const Ids ids = fixture(*m_db);
    const int d = person(*m_db, u"江藤"_s, u"四郎"_s, u"ｴﾄｳ"_s, 19331212, 1);
    const QHash<int, QString> insuredNo{{ids.a, u"0000011111"_s}, {ids.b, u"0000022222"_s}, {d, u"0000044444"_s}};
    for (int id : {ids.a, ids.b, d}) {
        sheet(*m_db, id, month,
              {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, insuredNo[id]}, {u"KAIGODO"_s, 12},
               {u"SAKUSEI"_s, 1}, {u"GENDOGAKU"_s, 5003}, {u"KEIKAKU_JIGYOUSYO_ID"_s, ids.office},
               {u"GENDOGAKU_START_DATE"_s, 20150401}, {u"GENDOGAKU_END_DATE"_s, 20300331}, {u"KEIKAKU_SAKUSEI"_s, 3}});
        insert(*m_db, u"R_KYUFU_MEISAI"_s, {{u"KYUFU_MONTH"_s, month}, {u"RIYOUSYA_ID"_s, id},
                                            {u"JIGYOUSYO_ID"_s, ids.office}, {u"SERVICE_CLASS"_s, 46},
                                            {u"KYUFU_TANI"_s, 430}});
    }
    // Only a and b are queued for claim month month + 1; d has a sheet but is not queued, so the
    // add case brings d in.
    for (int id : {ids.a, ids.b})
        insert(*m_db, u"TEMP_KYUFU_CREATE"_s,
               {{u"RIYOUSYA_ID"_s, id}, {u"KYUFU_MONTH"_s, month}, {u"SEIKYU_MONTH"_s, month + 1}});
    m_db->tr().commit();
    TwoTerminals office(*m_db);
    const QString monthText = EraMonthText(month), claimText = EraMonthText(month + 1);

    logic().FormCreate();
    QVERIFY(logic().SetKyufuMonthText(monthText));
    QVERIFY(logic().SetSeikyuMonthText(claimText));
    logic().Directory = m_db->dir();
    QCOMPARE(listedIds(logic()), (QList<int>{ids.a, ids.b}));
    const QString path = m_db->dir() + u"/"_s + logic().FileName + u".CSV"_s;

    ScriptedPrompter prompter2;
    KyufuKanriDataLogic other(office.second(), prompter2, *m_clock, m_folders, m_wait, m_reports);
    const auto act = [&] {
        other.FormCreate();
        QVERIFY(other.SetKyufuMonthText(monthText));
        QVERIFY(other.SetSeikyuMonthText(claimText));
        KyufuKanriDataLogic::MonthField bad;
        if (change == u"add"_s) {
            other.SelectAll(true);
            other.QueueTicked(monthText, claimText, bad);
        } else if (change == u"remove"_s) {
            prompter2.answers << Prompter::IDYES;
            other.RemoveQueued(0);
        } else if (change == u"empty"_s) {
            prompter2.answers << Prompter::IDYES;
            other.RemoveAllQueued();
        } else if (change == u"cancel"_s) {
            TQuery q(office.second().DB_MORVINT);
            q.SQL = QStringList{u"UPDATE R_KYUFU_MONTH SET SAKUSEI = 3 WHERE RIYOUSYA_ID = :R"_s};
            q.bind(u"R"_s, ids.b).execSQL();
            office.second().IBTransaction1.commit();
        } else {
            RiyousyaListLogic recipients(office.second(), prompter2);
            recipients.FillGrid();
            int row = 0, id = 0;
            // Scans the recipient list row by row until idOfRow yields a's id.
            while (recipients.idOfRow(row, id) && id != ids.a)
                ++row;
            // Two Yes answers for the two questions of the recipient delete.
            prompter2.answers << Prompter::IDYES << Prompter::IDYES;
            QVERIFY(recipients.deleteRecipient(row));
        }
        QVERIFY(prompter2.unexpectedQuestions.isEmpty());
    };

    const QString question = u"は、平成27年4月より後の介護報酬改定を含まない額で計算・作成します。"_s;
    if (atQuestion) {
        m_prompter.atQuestion = act;
        m_prompter.answers << Prompter::IDYES;
    } else {
        act();
    }
    logic().WriteSubmissionFile();
    QVERIFY(!QFile::exists(path));
    // With the question there are two messages, the question and then the list-changed notice;
    // without it, the notice alone.
    QCOMPARE(m_prompter.log.size(), atQuestion ? 2 : 1);
    if (atQuestion)
        QVERIFY(m_prompter.log[0].text.contains(question));
    QCOMPARE(m_prompter.log.last().text, QString::fromUtf16(KyufuKanriDataText::ListChanged));
    // shown again as the office holds it
    other.LoadSakuseiList();
    // After the refusal this terminal's list equals a fresh read on the other connection, so it
    // was reloaded as the office now holds it.
    QCOMPARE(logic().Sakusei, other.Sakusei);
    QVERIFY(logic().Sakusei != (QVector<KyufuKanriDataLogic::SakuseiRow>{}) || change == u"empty"_s);

    // データ作成 again: the file holds the list shown
    m_prompter.log.clear();
    // At 201804 a non-empty list again needs Yes to the question.
    if (atQuestion && !logic().Sakusei.isEmpty())
        m_prompter.answers << Prompter::IDYES;
    logic().WriteSubmissionFile();
    if (change == u"empty"_s) {
        // An emptied list is refused with the no-data message naming the service month, for 201804
        // the text 平成30年04.
        QCOMPARE(m_prompter.texts(), QStringList{monthText.chopped(1) + kNoData});
        QVERIFY(!QFile::exists(path));
        return;
    }
    QStringList shown;
    for (const auto &r : std::as_const(logic().Sakusei))
        shown << insuredNo[r.RiyousyaId] + u' ' + QString::number(r.Sakusei);
    QCOMPARE(FiledSheets(path), shown);
    QVERIFY2(m_prompter.log.last().text.startsWith(u"国保請求データの作成が終了しました。"_s),
             qPrintable(m_prompter.texts().join(u'|')));
}

// The forms print from a work copy of the list shown: a list changed by another connection since
// is shown again, and nothing is printed until the clerk prints again.
void TestKyufuKanriDataLogic::printsHoldTheListShown()
{
    const Ids ids = fixture(*m_db);
    // Only a is queued when the screen reads its list; b is added and committed through another
    // connection afterwards.
    insert(*m_db, u"TEMP_KYUFU_CREATE"_s, {{u"RIYOUSYA_ID"_s, ids.a}, {u"KYUFU_MONTH"_s, 201504}, {u"SEIKYU_MONTH"_s, 201505}});
    m_db->tr().commit();
    logic().FormCreate();
    QCOMPARE(listedIds(logic()), QList<int>{ids.a});
    {
        const std::unique_ptr<TDM1> other = m_db->connect();
        TQuery q(other->DB_MORVINT);
        q.SQL << u"INSERT INTO TEMP_KYUFU_CREATE (RIYOUSYA_ID, KYUFU_MONTH, SEIKYU_MONTH) VALUES (:R, 201504, 201505)"_s;
        q.bind(u"R"_s, ids.b).execSQL();
        other->IBTransaction1.commit();
    }
    const QString work = WorkDataFolder + u"tmpKyufu.csv"_s;
    // An old empty work copy is left in place to show that a refused print removes it.
    QFile old(work);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();
    logic().PrintSheets();
    QCOMPARE(m_prompter.texts(), QStringList{QString::fromUtf16(KyufuKanriDataText::ListChanged)});
    QVERIFY(m_reports.shown.isEmpty());
    QVERIFY(!QFile::exists(work));
    // The refusal reloads 作成一覧, which now holds a and b.
    QCOMPARE(listedIds(logic()), (QList<int>{ids.a, ids.b}));
    logic().PrintSummary();
    // PrintSummary then prints from a work copy holding both sheets, with no second refusal.
    QCOMPARE(m_reports.shown, QStringList{u"8211 201505 201504"_s});
    QCOMPARE(FiledSheets(work), (QStringList{u"0000011111 1"_s, u"0000022222 2"_s}));
}

// The recipient list's 削除 keeps the recipient's sheets; this screen no longer offers them, and
// a month queued before the delete is neither listed, nor filed, nor printed.
void TestKyufuKanriDataLogic::deletedRecipientIsNotFiled()
{
    const Ids ids = fixture(*m_db);
    for (int id : {ids.a, ids.b})
        insert(*m_db, u"TEMP_KYUFU_CREATE"_s,
               {{u"RIYOUSYA_ID"_s, id}, {u"KYUFU_MONTH"_s, 201504}, {u"SEIKYU_MONTH"_s, 201505}});
    m_db->tr().commit();
    RiyousyaListLogic recipients(m_db->dm(), m_prompter);
    // FillGrid loads the recipients; rows are then scanned until a's id is found.
    recipients.FillGrid();
    int row = 0, id = 0;
    while (recipients.idOfRow(row, id) && id != ids.a)
        ++row;
    m_prompter.answers << Prompter::IDYES << Prompter::IDYES;
    QVERIFY(recipients.deleteRecipient(row));
    // The recipient is deleted, but a's 201504 sheet is still in R_KYUFU_MONTH.
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = "_s + QString::number(ids.a)), 1);
    m_prompter.log.clear();

    logic().FormCreate();
    // a no longer appears in 提供一覧 or 作成一覧, although its sheet remains.
    QCOMPARE(logic().Teikyou.size(), 1);
    QCOMPARE(logic().Teikyou[0].RiyousyaId, ids.b);
    QCOMPARE(listedIds(logic()), QList<int>{ids.b});
    logic().Directory = m_db->dir();
    logic().WriteSubmissionFile();
    QCOMPARE(FiledSheets(m_db->dir() + u"/KY150501.CSV"_s), QStringList{u"0000022222 2"_s});
    logic().PrintSheets();
    QCOMPARE(FiledSheets(WorkDataFolder + u"tmpKyufu.csv"_s), QStringList{u"0000022222 2"_s});
    // One message only, データ作成's completion; printing the sheets said nothing.
    QCOMPARE(m_prompter.log.size(), 1);
}

// Runs without a widget application, since the logic is driven directly.
QTEST_GUILESS_MAIN(TestKyufuKanriDataLogic)
#include "tst_formkyufukanridatalogic.moc"
