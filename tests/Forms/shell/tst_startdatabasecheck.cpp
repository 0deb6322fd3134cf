#include "Clock.h"
#include "ConnectionProbe.h"
#include "DataModule1.h"
#include "FbDatabase.h"
#include "FormMentenanceLogic.h"
#include "PrivateServer.h"
#include "RecordingWait.h"
#include "RemoteRestoreJournal.h"
#include "ScriptedFolderChooser.h"
#include "ScriptedPrompter.h"
#include "SilentServer.h"
#include "StartDatabaseCheck.h"
#include "StepHook.h"
#include "TarnwellBackupService.h"
#include "TestDatabase.h"
#include "UnitApplication.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

// A remote restore whose server is killed (SIGKILL) in the middle of each of its steps, and the
// start that follows once the server runs again: the office's data before the restore is never
// lost, a half-restored database is never used, and what the restore left on the server goes. The
// server is one of this test's own (PrivateServer), on the loopback interface.
namespace {

// Kills the server from a thread of its own once the named step has begun and the server shows
// that it is at work on it (Ready), as a power cut in the middle of that step would.
// Installed for the life of the plan; a failed check that leaves early still ends the watcher.
struct KillPlan
{
    QByteArray step;
    std::function<bool()> ready;
    qint64 pid = 0;
    std::thread watcher;
    std::atomic<bool> killed{false};
    std::atomic<bool> cancelled{false};

    KillPlan();
    ~KillPlan();
    void join()
    {
        if (watcher.joinable())
            watcher.join();
    }
};
KillPlan *g_plan = nullptr;

void killDuringStep(const char *step)
{
    KillPlan *plan = g_plan;
    if (!plan || plan->step != step || plan->watcher.joinable())
        return;
    plan->watcher = std::thread([plan] {
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired() && !plan->cancelled && !plan->ready())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (plan->cancelled || deadline.hasExpired())
            return;
        ::kill(pid_t(plan->pid), SIGKILL);
        plan->killed = true;
    });
}

KillPlan::KillPlan()
{
    g_plan = this;
    SetStepHook(killDuringStep);
}

KillPlan::~KillPlan()
{
    SetStepHook(nullptr);
    g_plan = nullptr;
    cancelled = true;
    join();
}

qint64 sizeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_size) : -1;
}

const QString kUnchanged = u"前回のデータの復元は途中で中断されたため、データベースは復元前のままです。"_s;
const QString kPutBack = u"データベースを復元前の状態に戻しました。"_s;

} // namespace

class TestStartDatabaseCheck : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void serverKilledDuringARemoteRestore_data();
    void serverKilledDuringARemoteRestore();
    void shutDownDatabaseIsNotUsed();
    void silentServerIsSaidInTheOfficesWords();
    void foreignJournalTouchesNoDatabase_data();
    void foreignJournalTouchesNoDatabase();

private:
    QTemporaryDir m_home;
    std::unique_ptr<PrivateServer> m_server;
};

void TestStartDatabaseCheck::initTestCase()
{
    // The journal lies beside the ini file.
    IniFileName = m_home.filePath(u"Morvint.ini"_s);
    if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
        return;
    m_server = std::make_unique<PrivateServer>(m_home.filePath(u"fb"_s));
    QVERIFY(m_server->start());
}

void TestStartDatabaseCheck::cleanupTestCase()
{
    m_server.reset();
    IniFileName.clear();
}

void TestStartDatabaseCheck::serverKilledDuringARemoteRestore_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("busyWith"); // the file that shows the server at work on the step
    QTest::addColumn<QList<int>>("answers");   // to the start's questions
    QTest::addColumn<QString>("said");         // what the start says at the end
    QTest::newRow("restoring into the temporary database")
        << u"remote-restore-trial"_s << u"TRIAL_TEMP_MORVINT.FDB"_s << QList<int>() << kUnchanged;
    QTest::newRow("keeping a copy of the database")
        << u"remote-restore-keeping"_s << u"BEFORE_RESTORE_MORVINT.FBK"_s << QList<int>() << kUnchanged;
    QTest::newRow("proving the backup once more before placing it")
        << u"remote-restore-placing"_s << u"TRIAL_MORVINT.FDB"_s << QList<int>() << kUnchanged;
    QTest::newRow("writing over the database, the way back taken")
        << u"remote-restore-placing"_s << u"MORVINT.FDB"_s << QList<int>{Prompter::IDYES} << kPutBack;
    QTest::newRow("writing over the database, the way back declined, then taken at the next start")
        << u"remote-restore-placing"_s << u"MORVINT.FDB"_s << QList<int>{Prompter::IDNO, Prompter::IDYES} << kPutBack;
}

void TestStartDatabaseCheck::serverKilledDuringARemoteRestore()
{
    QFETCH(QString, step);
    QFETCH(QString, busyWith);
    QFETCH(QList<int>, answers);
    QFETCH(QString, said);
    if (!m_server)
        QSKIP("MORVINT_TEST_SERVER is not set: no Firebird server to run");

    // A database with enough rows that each step of the restore takes a while, on the server.
    TestDatabase t;
    t.exec(u"INSERT INTO M_HOKENSYA (HOKENSYA_NO, HOKENSYA_NAME) VALUES ('131016', '千代田区')"_s);
    t.addBulkRows(20000);
    t.reachThrough(m_server->server());
    auto name = [&] {
        TQuery q(&t.db(), &t.tr());
        q.SQL << u"SELECT HOKENSYA_NAME FROM M_HOKENSYA WHERE HOKENSYA_NO = '131016'"_s;
        q.open();
        const QString n = q.eof() ? QString() : q.field(0).asString();
        q.close();
        t.tr().commit();
        return n;
    };

    ScriptedPrompter prompter;
    ScriptedFolderChooser folders;
    RecordingWait wait;
    TarnwellBackupService library;
    FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(8, 30))};
    MentenanceLogic logic(t.dm(), prompter, folders, wait, library, clock);
    const QString folder = t.dir() + u"/bk"_s;
    QVERIFY(QDir().mkpath(folder));
    logic.FileName = folder;
    QVERIFY(logic.backup());
    // the office's data since that backup: what the restore must never lose
    t.exec(u"UPDATE M_HOKENSYA SET HOKENSYA_NAME = '港区' WHERE HOKENSYA_NO = '131016'"_s);

    KillPlan plan;
    plan.step = step.toLatin1();
    plan.pid = m_server->pid();
    const QString busyFile = t.dir() + u'/' + busyWith;
    if (busyWith == u"MORVINT.FDB"_s) {
        // The library proves the backup in a trial database first and removes it; then it writes
        // the database anew, which grows from nothing back to its size.
        const QString trialFile = t.dir() + u"/TRIAL_MORVINT.FDB"_s;
        const qint64 fullSize = sizeOf(busyFile);
        auto trialSeen = std::make_shared<bool>(false);
        plan.ready = [=] {
            if (sizeOf(trialFile) > 0)
                *trialSeen = true;
            const qint64 size = sizeOf(busyFile);
            return *trialSeen && sizeOf(trialFile) < 0 && size > 65536 && size < fullSize / 2;
        };
    } else {
        plan.ready = [=] { return sizeOf(busyFile) > 0; };
    }
    prompter.log.clear();
    prompter.answers = {Prompter::IDYES};
    const bool restored = logic.restore();
    // the restore is over only once the server was killed; a watcher still waiting missed its step
    plan.cancelled = true;
    plan.join();
    QVERIFY(plan.killed);
    QVERIFY(!restored);
    // the restore said it did not go through, in Japanese first
    QCOMPARE(prompter.log.size(), 2);
    QVERIFY2(prompter.log[1].kind == u"error"_s
                 && (prompter.log[1].text.startsWith(u"データの復元は失敗しました。"_s)
                     || prompter.log[1].text.startsWith(u"リストアは異常終了しました。"_s)),
             qPrintable(prompter.log[1].text));
    QVERIFY(!wait.open);

    // The server runs again; the program starts.
    m_server->kill();
    QVERIFY(m_server->start());
    QStringList warnings;
    ScriptedPrompter start;
    start.answers = answers;
    bool ready = false;
    for (int run = 0; run < 2 && !ready; ++run) {
        t.db().close();
        StartDatabaseCheck check(t.dm(), start, library);
        check.showWarning = [&](const QString &text) { warnings << text; };
        ready = check.openAndCheck([&] { t.db().open(); });
        if (!ready) {
            // declined: the half database is not used, and the next start asks again
            QVERIFY(!t.db().connected());
            QCOMPARE(RemoteRestoreJournal::read().stage, RemoteRestoreJournal::Placing);
        }
    }
    QVERIFY(ready);
    QVERIFY(start.unexpectedQuestions.isEmpty());
    QVERIFY(start.answers.isEmpty());
    QStringList shown = warnings;
    for (const auto &e : start.log)
        shown << e.text;
    QVERIFY2(shown.last() == said, qPrintable(shown.join(u" | "_s)));
    for (const auto &e : start.log)
        if (e.kind == u"yesno"_s) {
            QVERIFY2(e.text.contains(u"元に戻しますか"_s) && e.text.contains(u"BEFORE_RESTORE_MORVINT.FBK"_s),
                     qPrintable(e.text));
            QCOMPARE(e.flags, int(Prompter::MB_DEFBUTTON2));
        }

    // nothing the office had is lost; nothing the restore made is left
    QCOMPARE(name(), u"港区"_s);
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM M_HOKENSYA"_s), 20001);
    QCOMPARE(RemoteRestoreJournal::read().stage, RemoteRestoreJournal::None);
    QVERIFY(!QFileInfo::exists(RemoteRestoreJournal::fileName()));
    QCOMPARE(QDir(t.dir()).entryList(QDir::Files), QStringList{u"MORVINT.FDB"_s});
    QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{u"MORVINT.FBK"_s, u"MORVINT.FBK.sha256"_s}));
    t.db().close();
}

// A database that is shut down (here: by an administrator, no restore of this machine's) is not
// used, and the start says why.
void TestStartDatabaseCheck::shutDownDatabaseIsNotUsed()
{
    if (!m_server)
        QSKIP("MORVINT_TEST_SERVER is not set: no Firebird server to run");
    TestDatabase t;
    t.reachThrough(m_server->server());
    const ConnectionSettings s = t.dm().settings();
    QProcess gfix;
    gfix.start(u"fbsvcmgr"_s, {s.Host + u":service_mgr"_s, u"user"_s, s.User, u"password"_s, s.Password,
                                u"action_properties"_s, u"dbname"_s, s.Path, u"prp_shutdown_mode"_s, u"prp_sm_multi"_s,
                                u"prp_force_shutdown"_s, u"0"_s});
    QVERIFY(gfix.waitForFinished(30000));
    QCOMPARE(gfix.exitCode(), 0);

    ScriptedPrompter prompter;
    TarnwellBackupService library;
    StartDatabaseCheck check(t.dm(), prompter, library);
    QVERIFY(!check.openAndCheck([&] { t.db().open(); }));
    QVERIFY(!t.db().connected());
    QCOMPARE(prompter.log.size(), 1);
    QCOMPARE(prompter.log[0].kind, u"error"_s);
    QCOMPARE(prompter.log[0].text, ShutdownDatabaseMessage(s.databaseName()));
}

// The start against a server that takes the connection and never answers: it stops at the connect
// timeout and says so in the office's words, naming the host and the database's path.
void TestStartDatabaseCheck::silentServerIsSaidInTheOfficesWords()
{
    const SilentServer silent;
    QVERIFY(silent.port() > 0);
    TestDatabase t;
    t.db().close();
    ConnectionSettings s = t.dm().settings();
    s.Connect = 2;
    s.Host = u"127.0.0.1/%1"_s.arg(silent.port());
    s.Path = u"/srv/firebird/MORVINT.FDB"_s;
    t.dm().applySettings(s);
    t.db().ConnectTimeout = 1;
    ScriptedPrompter prompter;
    TarnwellBackupService library;
    StartDatabaseCheck check(t.dm(), prompter, library);
    try {
        check.openAndCheck([&] { t.db().open(); });
        QFAIL("opened a server that never answered");
    } catch (const FbError &e) {
        QVERIFY2(e.message().startsWith(u"データベースサーバー %1 に接続できませんでした"_s.arg(s.Host)), qPrintable(e.message()));
        QVERIFY2(e.message().contains(s.Path), qPrintable(e.message()));
        QVERIFY(e.isServerUnreachable());
    }
    QVERIFY(silent.reached());
    QVERIFY(prompter.log.isEmpty());
}

void TestStartDatabaseCheck::foreignJournalTouchesNoDatabase_data()
{
    QTest::addColumn<QString>("stage");
    QTest::addColumn<QString>("temp"); // "live", "other" or "own": what the journal's temporary entry names
    QTest::addColumn<QString>("kept"); // "live" or "own"
    QTest::newRow("temp is the live database") << u"trial"_s << u"live"_s << u"own"_s;
    QTest::newRow("temp is another database") << u"keeping"_s << u"other"_s << u"own"_s;
    QTest::newRow("temp is another database, placing") << u"placing"_s << u"other"_s << u"own"_s;
    QTest::newRow("kept is the live database") << u"placing"_s << u"own"_s << u"live"_s;
}

// A journal that names the live database, or another whole one, as the files a restore made: the
// start removes the journal, says so, and both databases stay whole and in use.
void TestStartDatabaseCheck::foreignJournalTouchesNoDatabase()
{
    if (!m_server)
        QSKIP("MORVINT_TEST_SERVER is not set: no Firebird server to run");
    QFETCH(QString, stage);
    QFETCH(QString, temp);
    QFETCH(QString, kept);
    TestDatabase t;
    TestDatabase other;
    t.exec(u"INSERT INTO M_HOKENSYA (HOKENSYA_NO, HOKENSYA_NAME) VALUES ('131011', 'LIVE')"_s);
    other.exec(u"INSERT INTO M_HOKENSYA (HOKENSYA_NO, HOKENSYA_NAME) VALUES ('131011', 'OTHER')"_s);
    other.db().close();
    t.reachThrough(m_server->server());
    const ConnectionSettings s = t.dm().settings();
    const QString host = s.Host + u':';
    const QString otherPath = other.dm().settings().Path;
    const RemoteRestoreJournal own = RemoteRestoreJournal::forDatabase(s.databaseName());
    {
        QFile f(RemoteRestoreJournal::fileName());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QString(u"stage\t"_s + stage + u"\ndatabase\t"_s + s.databaseName() + u"\ntemp\t"_s
                        + (temp == u"live"_s ? s.databaseName() : temp == u"other"_s ? host + otherPath : own.temp)
                        + u"\nkept\t"_s + (kept == u"live"_s ? s.Path : own.kept) + u"\ncreated\t2026-01-01T00:00:00.000\n"_s)
                    .toUtf8());
    }
    QCOMPARE(RemoteRestoreJournal::read().stage, RemoteRestoreJournal::None);
    QVERIFY(RemoteRestoreJournal::read().foreign);

    ScriptedPrompter prompter;
    TarnwellBackupService library;
    QStringList warnings;
    StartDatabaseCheck check(t.dm(), prompter, library);
    check.showWarning = [&](const QString &text) { warnings << text; };
    QVERIFY(check.openAndCheck([&] { t.db().open(); }));
    QVERIFY(prompter.log.isEmpty());
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings[0].startsWith(u"データの復元の記録 "_s) && warnings[0].contains(u"記録は無視して削除しました。"_s),
             qPrintable(warnings[0]));
    QVERIFY(!QFileInfo::exists(RemoteRestoreJournal::fileName()));
    // both databases whole, each with its own rows
    QVERIFY(QFileInfo::exists(s.Path));
    QVERIFY(QFileInfo::exists(otherPath));
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM M_HOKENSYA WHERE HOKENSYA_NAME = 'LIVE'"_s), 1);
    t.db().close();
    other.db().open();
    QCOMPARE(other.scalar(u"SELECT COUNT(*) FROM M_HOKENSYA WHERE HOKENSYA_NAME = 'OTHER'"_s), 1);
}

QTEST_GUILESS_MAIN(TestStartDatabaseCheck)
#include "tst_startdatabasecheck.moc"
