#include "BackupSum.h"
#include "Clock.h"
#include "ConnectionProbe.h"
#include "DataModule1.h"
#include "FbDatabase.h"
#include "FormMentenanceLogic.h"
#include "PrivateServer.h"
#include "RecordingWait.h"
#include "RemoteRestoreJournal.h"
#include "RemoteRestoreLock.h"
#include "Schema.h"
#include "ScriptedFolderChooser.h"
#include "ScriptedPrompter.h"
#include "ServerBound.h"
#include "SilentServer.h"
#include "StallingProxy.h"
#include "StartDatabaseCheck.h"
#include "StepHook.h"
#include "TarnwellBackupService.h"
#include "TestDatabase.h"
#include "UnitApplication.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

// A remote restore whose server is killed (SIGKILL) in the middle of each of its steps, and the
// start that follows once the server runs again: the office's data before the restore is never
// lost, a half-restored database is never used, and what the restore left on the server goes. The
// server is one of this test's own (PrivateServer), on the loopback interface.
namespace {

// Kills the server from a thread of its own once the named step has begun and the server shows
// that it is at work on it (Ready), as a power cut in the middle of that step would; or, with
// Signal SIGSTOP, stops it there, as a server that hangs for a while and then goes on.
// Installed for the life of the plan; a failed check that leaves early still ends the watcher.
struct KillPlan
{
    QByteArray step;
    std::function<bool()> ready;
    qint64 pid = 0;
    int signal = SIGKILL;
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
        ::kill(pid_t(plan->pid), plan->signal);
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

// Runs Sql on Dm's connection and commits.
void execOn(TDM1 &dm, const QString &sql)
{
    TQuery q(&dm.DB_MORVINT, &dm.IBTransaction1);
    q.SQL << sql;
    q.execSQL();
    dm.IBTransaction1.commit();
}

const QString kUnchanged = u"前回のデータの復元は途中で中断されたため、データベースは復元前のままです。"_s;
const QString kPutBack = u"データベースを復元前の状態に戻しました。"_s;
const QString kFinished = u"前回のデータの復元は、サーバーで最後まで終わっていました。復元したデータベースを使います。"_s;
const QString kRestoredSince = u"前回このコンピュータで行ったデータの復元は、途中で中断されました。その後ほかの端末でデータの復元が行われたため、"
                                "今のデータベースがどの復元によるものかは分かりません。今のデータベースを使います。"_s;
const QString kKeptPutBack = u"前回のデータの復元は最後まで終わっていません。今のデータベースは、復元前に保存したデータ（サーバーの %1）から"
                              "戻されたもので、復元しようとしたバックアップ（%2）のデータではありません。今のデータベースを使います。"
                              "バックアップのデータが必要な場合は、もう一度データの復元を行ってください。"_s;
const QString kKeptWhole = u"復元前のデータベースのコピーがサーバーの %1 に残っています。"_s;
const QString kRestoredSinceUntouched =
    u"前回このコンピュータで行ったデータの復元は、データベースを置き換える前に中断されました。"
    "その後ほかの端末でデータの復元が行われ、データベースはその復元で置き換えられています。今のデータベースを使います。"_s;

// Shuts the database at Path on the server of Settings down in Mode ("prp_sm_single", as a restore
// cut short leaves its database, or "prp_sm_multi", as an administrator may).
bool shutDown(const ConnectionSettings &s, const QString &path, const QString &mode)
{
    QProcess gfix;
    gfix.start(u"fbsvcmgr"_s, {s.Host + u":service_mgr"_s, u"user"_s, s.User, u"password"_s, s.Password,
                                u"action_properties"_s, u"dbname"_s, path, u"prp_shutdown_mode"_s, mode,
                                u"prp_force_shutdown"_s, u"0"_s});
    return gfix.waitForFinished(30000) && gfix.exitStatus() == QProcess::NormalExit && gfix.exitCode() == 0;
}

// Sets the database at Path on the server of Settings to writes that are not forced, as a restore
// writes the database it makes.
bool writesNotForced(const ConnectionSettings &s, const QString &path)
{
    QProcess gfix;
    gfix.start(u"fbsvcmgr"_s, {s.Host + u":service_mgr"_s, u"user"_s, s.User, u"password"_s, s.Password,
                                u"action_properties"_s, u"dbname"_s, path, u"prp_write_mode"_s, u"prp_wm_async"_s});
    return gfix.waitForFinished(30000) && gfix.exitStatus() == QProcess::NormalExit && gfix.exitCode() == 0;
}

// The live database on the test's server and, beside it under the names that a restore of it
// writes, whole online databases, each holding an insurer named after its file, and a real backup
// of the live database under the name of the copy a restore keeps: what a journal must not be
// trusted over. Nothing but the server has any of them open.
struct RestoreNamesInUse
{
    TestDatabase live;
    QString created; // the live database's creation time
    QString kept;    // the backup under the kept copy's name, a path of this machine and the server's

    RestoreNamesInUse(const PrivateServer &server, const QStringList &wholeNames)
    {
        live.exec(u"INSERT INTO M_HOKENSYA (HOKENSYA_NO, HOKENSYA_NAME) VALUES ('999999', 'MORVINT.FDB')"_s);
        for (const QString &name : wholeNames)
            placeWhole(live.dir() + u'/' + name);
        live.reachThrough(server.server());
        const ConnectionSettings s = live.dm().settings();
        kept = RemoteRestoreJournal::forDatabase(s.databaseName()).kept;
        TarnwellBackupService library;
        const BackupService::Result r = library.backup(s.databaseName(), kept, {s.User, s.Password, 0});
        if (!r.ok)
            qFatal("no backup under the kept copy's name: %s", qPrintable(r.message));
        created = DatabaseCreationTime(live.db(), live.tr());
        live.tr().commit();
        live.db().close();
    }

    // A whole database of its own at Path, holding an insurer named after its file.
    static void placeWhole(const QString &path)
    {
        TestDatabase d;
        d.exec(u"INSERT INTO M_HOKENSYA (HOKENSYA_NO, HOKENSYA_NAME) VALUES ('999999', '%1')"_s.arg(QFileInfo(path).fileName()));
        d.db().close();
        if (!QFile::copy(d.path(), path))
            qFatal("cannot place a database at %s", qPrintable(path));
    }

    // Through the server: the insurer the database at Path holds, when it opens online; else why not.
    QString holds(const QString &path)
    {
        const ConnectionSettings s = live.dm().settings();
        TDatabase db;
        TTransaction tr(&db);
        db.setDefaultTransaction(&tr);
        db.DatabaseName = s.Host + u':' + path;
        db.UserName = s.User;
        db.Password = s.Password;
        try {
            if (DatabaseShutdownMode(db, tr) != 0)
                return u"shut down"_s;
            TQuery q(&db, &tr);
            q.SQL << u"SELECT HOKENSYA_NAME FROM M_HOKENSYA WHERE HOKENSYA_NO = '999999'"_s;
            q.open();
            const QString name = q.eof() ? u"no row"_s : q.field(0).asString();
            q.close();
            tr.rollback();
            db.close();
            return name;
        } catch (const std::exception &e) {
            return errorText(e);
        }
    }

    // Every whole database and the backup are there as they were.
    void verifyUntouched(const QStringList &wholeNames)
    {
        QCOMPARE(holds(live.path()), u"MORVINT.FDB"_s);
        for (const QString &name : wholeNames)
            QCOMPARE(holds(live.dir() + u'/' + name), name);
        QVERIFY(QFileInfo(kept).size() > 0);
    }
};

// Writes at Path, a name that only a restore writes, what a restore cut short may leave there,
// made so on purpose rather than by the moment a server is killed: "empty" (a file cut before its
// first page), "zeros" (too short for a header), "short" (its first pages of a database, shorter
// than its header says), "cut" (a database shut down as a restore leaves it, whose header counts
// transactions whose inventory page was never written: the server cannot open it at all, as one
// whose restore was cut at its first pages), "shut down" (as a restore cut later leaves it:
// single-user, its writes not forced), "whole" (a whole online database of somebody's),
// "administrator's" (a whole database an administrator shut down, multi-user), "administrator's,
// single-user" (the same, single-user, its writes forced as a whole database's are) or "folder" (a
// folder under the name, which the server can neither open nor remove). "none" leaves nothing there.
void placeLeftover(const ConnectionSettings &s, const QString &path, const QString &kind)
{
    if (kind == u"none"_s)
        return;
    if (kind == u"folder"_s) {
        QVERIFY(QDir().mkpath(path));
        return;
    }
    if (kind == u"empty"_s || kind == u"zeros"_s) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (kind == u"zeros"_s)
            QCOMPARE(f.write(QByteArray(3000, '\0')), 3000);
        return;
    }
    RestoreNamesInUse::placeWhole(path);
    if (kind == u"whole"_s)
        return;
    if (kind == u"short"_s) {
        QVERIFY(QFile::resize(path, 3 * 4096));
        return;
    }
    if (kind == u"administrator's"_s || kind == u"administrator's, single-user"_s) {
        QVERIFY(shutDown(s, path, kind == u"administrator's"_s ? u"prp_sm_multi"_s : u"prp_sm_single"_s));
        return;
    }
    // a restore writes the database it makes without forced writes until its last step
    QVERIFY(writesNotForced(s, path));
    QVERIFY(shutDown(s, path, u"prp_sm_single"_s));
    if (kind == u"cut"_s) {
        // The header page: its page size (4096) at byte 16, the next transaction's number at byte
        // 36. A number far past the one inventory page the database has names a page it never had.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const QByteArray header = f.read(40);
        QCOMPARE(quint8(header[16]) | quint8(header[17]) << 8, 4096);
        QVERIFY(f.seek(36));
        const quint32 next = 1000000;
        const char bytes[4] = {char(next & 0xFF), char(next >> 8 & 0xFF), char(next >> 16 & 0xFF), char(next >> 24)};
        QCOMPARE(f.write(bytes, 4), 4);
    }
}

QString journalText()
{
    QFile f(RemoteRestoreJournal::fileName());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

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
    void onlyHalfMadeDatabasesAreRemoved_data();
    void onlyHalfMadeDatabasesAreRemoved();
    void leftoverUnderARestoresNameGoesThroughTheServer_data();
    void leftoverUnderARestoresNameGoesThroughTheServer();
    void damagedJournalMovesNothing_data();
    void damagedJournalMovesNothing();
    void journalOfAnotherDatabaseIsSaidAndKept_data();
    void journalOfAnotherDatabaseIsSaidAndKept();
    void halfRestoredDatabaseNamesTheKeptCopy_data();
    void halfRestoredDatabaseNamesTheKeptCopy();
    void journalWaitsWhileAnotherTerminalRestores();
    void databasePutThereAfterTheHalfOneWasFoundIsNotTheRestores();
    void restoreOfAnotherTerminalSinceIsNotTakenForThisOnes_data();
    void restoreOfAnotherTerminalSinceIsNotTakenForThisOnes();
    void restoreOfAnotherTerminalAfterOneCutBeforeItWroteOverTheDatabase_data();
    void restoreOfAnotherTerminalAfterOneCutBeforeItWroteOverTheDatabase();
    void databaseTheServerStillWritesOverNamesTheKeptCopy_data();
    void databaseTheServerStillWritesOverNamesTheKeptCopy();
    void clearUpOnAServerThatStopsAfterTheAttachEndsAtTheTimeout_data();
    void clearUpOnAServerThatStopsAfterTheAttachEndsAtTheTimeout();
    void remakeAnswerDropsOnlyAHalfMadeDatabase_data();
    void remakeAnswerDropsOnlyAHalfMadeDatabase();
    void cutFirstStartSaysWhatItLeftOnTheServer_data();
    void cutFirstStartSaysWhatItLeftOnTheServer();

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
    QTest::addColumn<QString>("fault"); // "killed", or "stopped" and then going on by itself
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("busyWith"); // the file that shows the server at work on the step
    QTest::addColumn<QList<int>>("answers");   // to the start's questions
    QTest::addColumn<QString>("said");         // what the start says at the end
    QTest::addColumn<QString>("kept");         // the copy made before the restore: "none", "cut" or "whole"
    // after the first start, declined, the server's administrator restores the copy kept before
    // the restore by hand, through the server (gbak), over the half-written database
    QTest::addColumn<bool>("byHand");
    QTest::newRow("restoring into the temporary database")
        << u"killed"_s << u"remote-restore-trial"_s << u"TRIAL_TEMP_MORVINT.FDB"_s << QList<int>() << kUnchanged << u"none"_s << false;
    QTest::newRow("keeping a copy of the database")
        << u"killed"_s << u"remote-restore-keeping"_s << u"BEFORE_RESTORE_MORVINT.FBK"_s << QList<int>() << kUnchanged << u"cut"_s << false;
    QTest::newRow("proving the backup once more before placing it")
        << u"killed"_s << u"remote-restore-placing"_s << u"TRIAL_MORVINT.FDB"_s << QList<int>() << kUnchanged << u"whole"_s << false;
    QTest::newRow("writing over the database, the way back taken")
        << u"killed"_s << u"remote-restore-placing"_s << u"MORVINT.FDB"_s << QList<int>{Prompter::IDYES} << kPutBack << u"whole"_s << false;
    QTest::newRow("writing over the database, the way back declined, then taken at the next start")
        << u"killed"_s << u"remote-restore-placing"_s << u"MORVINT.FDB"_s << QList<int>{Prompter::IDNO, Prompter::IDYES}
        << kPutBack << u"whole"_s << false;
    QTest::newRow("writing over the database, the way back declined, the kept copy then restored by hand")
        << u"killed"_s << u"remote-restore-placing"_s << u"MORVINT.FDB"_s << QList<int>{Prompter::IDNO} << kKeptPutBack
        << u"whole"_s << true;
    // the restore gives up on the stopped server; the server then goes on and finishes it
    QTest::newRow("writing over the database, the server stopped, then going on to the end")
        << u"stopped"_s << u"remote-restore-placing"_s << u"MORVINT.FDB"_s << QList<int>() << kFinished << u"whole"_s << false;
}

void TestStartDatabaseCheck::serverKilledDuringARemoteRestore()
{
    QFETCH(QString, fault);
    QFETCH(QString, step);
    QFETCH(QString, busyWith);
    QFETCH(QList<int>, answers);
    QFETCH(QString, said);
    QFETCH(QString, kept);
    QFETCH(bool, byHand);
    if (!m_server)
        QSKIP("MORVINT_TEST_SERVER is not set: no Firebird server to run");

    // A database with enough rows that each step of the restore takes a while, on the server.
    TestDatabase t;
    t.exec(u"INSERT INTO M_HOKENSYA (HOKENSYA_NO, HOKENSYA_NAME) VALUES ('131016', '千代田区')"_s);
    t.addBulkRows(20000);
    t.reachThrough(m_server->server());
    const bool stopped = fault == u"stopped"_s;
    if (stopped)
        t.db().ConnectTimeout = kAnsweringServerTimeout;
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
    // the history as the backup left it: its one row, with the backup's sum
    auto history = [&] {
        QStringList rows;
        TQuery q(&t.db(), &t.tr());
        q.SQL << u"SELECT FILE_NAME, BACKUP_TIME, SHA256, FILE_SIZE FROM T_BACKUP ORDER BY BACKUP_ID"_s;
        for (q.open(); !q.eof(); q.next())
            rows << q.field(0).asString() + u'|' + q.field(1).asDateTime().toString(Qt::ISODateWithMs) + u'|'
                        + q.field(2).asString() + u'|' + QString::number(q.field(3).asInt64());
        q.close();
        t.tr().commit();
        return rows;
    };
    const BackupSum sum = ComputeBackupSum(folder + u"/MORVINT.FBK"_s);
    const QStringList backedUp{folder + u'|' + clock.now().toString(Qt::ISODateWithMs) + u'|' + sum.sha256 + u'|'
                               + QString::number(sum.size)};
    QCOMPARE(history(), backedUp);
    // Restored by hand, the kept copy must not be taken for the restore's database: it is kept
    // without the backup's row, so a start that took it for the restore's would add that row.
    if (byHand)
        t.exec(u"DELETE FROM T_BACKUP"_s);
    // the office's data since that backup: what the restore must never lose
    t.exec(u"UPDATE M_HOKENSYA SET HOKENSYA_NAME = '港区' WHERE HOKENSYA_NO = '131016'"_s);

    KillPlan plan;
    plan.step = step.toLatin1();
    plan.pid = m_server->pid();
    plan.signal = stopped ? SIGSTOP : SIGKILL;
    const auto goOn = qScopeGuard([&] { m_server->resume(); });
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
    if (stopped) {
        // the restore said that it does not know whether the server finished
        QVERIFY2(prompter.log[1].text.contains(u"データベースの置き換えが終わったかどうかは分かりません。"_s),
                 qPrintable(prompter.log[1].text));
        // It goes on and brings the database online at the restore's end. Watched without an
        // attach: between its steps the restore lets go of the database it keeps shut down, and an
        // attach taken then would keep the restore from its last step. Over is when the server has
        // the database attached no more and the header it wrote at the last detach (its flags at
        // byte 42; the shutdown bits 0x1080) says online.
        m_server->resume();
        const QString live = t.path();
        auto shutdownBits = [&]() -> int {
            QFile f(live);
            if (!f.open(QIODevice::ReadOnly))
                return -1;
            const QByteArray header = f.read(44);
            if (header.size() < 44 || (quint8(header[16]) | quint8(header[17]) << 8) != 4096)
                return -1;
            return (quint8(header[42]) | quint8(header[43]) << 8) & 0x1080;
        };
        const ConnectionSettings s = t.dm().settings();
        auto inUse = [&] {
            QProcess info;
            info.start(u"fbsvcmgr"_s, {s.Host + u":service_mgr"_s, u"user"_s, s.User, u"password"_s, s.Password,
                                        u"info_svr_db_info"_s});
            return !info.waitForFinished(30000) || info.exitCode() != 0
                || QString::fromLocal8Bit(info.readAllStandardOutput()).contains(live);
        };
        QDeadlineTimer deadline(120000);
        while (inUse() || shutdownBits() != 0) {
            QVERIFY2(!deadline.hasExpired(), "the server did not finish the restore");
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    } else {
        m_server->kill();
        QVERIFY(m_server->start());
    }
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
            if (byHand) {
                const ConnectionSettings s = t.dm().settings();
                QProcess gbak;
                gbak.start(u"fbsvcmgr"_s, {s.Host + u":service_mgr"_s, u"user"_s, s.User, u"password"_s, s.Password,
                                            u"action_restore"_s, u"bkp_file"_s, t.dir() + u"/BEFORE_RESTORE_MORVINT.FBK"_s,
                                            u"dbname"_s, t.path(), u"res_replace"_s});
                QVERIFY(gbak.waitForFinished(120000));
                QVERIFY2(gbak.exitStatus() == QProcess::NormalExit && gbak.exitCode() == 0,
                         gbak.readAllStandardError().constData());
            }
        }
    }
    QStringList said_;
    for (const auto &e : start.log)
        said_ << e.kind + u':' + e.text;
    QVERIFY2(ready, qPrintable((warnings + said_).join(u"\n--\n"_s)));
    QVERIFY(start.unexpectedQuestions.isEmpty());
    QVERIFY(start.answers.isEmpty());
    QStringList shown = warnings;
    for (const auto &e : start.log)
        shown << e.text;
    // the start's last word: after the box of the declined way back, the warning of the start after it
    const QString last = byHand ? warnings.last() : shown.last();
    const QStringList lines = last.split(u'\n');
    const QString keptFile = t.dir() + u"/BEFORE_RESTORE_MORVINT.FBK"_s;
    if (byHand)
        said = said.arg(keptFile, folder);
    QVERIFY2(lines.first() == said, qPrintable(shown.join(u" | "_s)));
    // the copy made before the restore stays while the database is whole, and the start says where
    if (kept == u"none"_s)
        QCOMPARE(lines.size(), 1);
    else if (kept == u"cut"_s)
        QVERIFY2(lines.size() == 2
                     && lines.last().startsWith(u"サーバーの %1 は、復元前のデータベースのコピーを作る途中で止まったため"_s.arg(keptFile)),
                 qPrintable(last));
    else
        QCOMPARE(lines.mid(1), QStringList{kKeptWhole.arg(keptFile)});
    for (const auto &e : start.log)
        if (e.kind == u"yesno"_s) {
            QVERIFY2(e.text.contains(u"元に戻しますか"_s) && e.text.contains(u"BEFORE_RESTORE_MORVINT.FBK"_s),
                     qPrintable(e.text));
            QCOMPARE(e.flags, int(Prompter::MB_DEFBUTTON2));
        }

    // nothing the office had is lost, or the restore is whole; nothing the restore made is left but
    // the copy it kept. The history holds the backup's row: the database's own, or the one the start
    // recorded for the restore that the server finished, as the restore records it.
    QCOMPARE(name(), said == kFinished ? u"千代田区"_s : u"港区"_s);
    QCOMPARE(history(), byHand ? QStringList() : backedUp);
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM M_HOKENSYA"_s), 20001);
    QCOMPARE(RemoteRestoreJournal::read().stage, RemoteRestoreJournal::None);
    QVERIFY(!QFileInfo::exists(RemoteRestoreJournal::fileName()));
    QStringList files{u"MORVINT.FDB"_s};
    if (kept != u"none"_s)
        files.prepend(u"BEFORE_RESTORE_MORVINT.FBK"_s);
    QCOMPARE(QDir(t.dir()).entryList(QDir::Files), files);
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

void TestStartDatabaseCheck::onlyHalfMadeDatabasesAreRemoved_data()
{
    QTest::addColumn<QString>("stage");
    QTest::addColumn<bool>("restored"); // the live database's creation time is not the journal's
    QTest::addColumn<QString>("halfMade"); // what lies under the trial name of the temporary database (placeLeftover)
    QTest::addColumn<QString>("said");
    QTest::newRow("trial, beside a database shut down as a cut restore leaves it")
        << u"trial"_s << false << u"shut down"_s << kUnchanged;
    // the two states a server killed early in the trial leaves, whatever the machine's load
    QTest::newRow("trial, beside a database the server cannot open, its restore cut at its first pages")
        << u"trial"_s << false << u"cut"_s << kUnchanged;
    QTest::newRow("trial, beside a file too short for a header") << u"trial"_s << false << u"zeros"_s << kUnchanged;
    QTest::newRow("keeping, beside a file cut before its first page") << u"keeping"_s << false << u"empty"_s << kUnchanged;
    QTest::newRow("placing, finished, beside a database shut down")
        << u"placing"_s << true << u"shut down"_s << kFinished;
    // neither opened nor removed by the server: said, with the office's data not in it
    QTest::newRow("trial, beside what the server can neither open nor remove")
        << u"trial"_s << false << u"folder"_s << kUnchanged;
    // a whole database an administrator shut down under the name: left, and said with what to do
    QTest::newRow("placing, finished, beside a database an administrator shut down")
        << u"placing"_s << true << u"administrator's"_s << kFinished;
}

// A journal that is whole and names only the restore's own names, while under those names lie
// whole online databases of somebody's and a real backup: the start removes only the half-made
// database, never a whole one, and keeps the copy made before the restore; it says what it left.
void TestStartDatabaseCheck::onlyHalfMadeDatabasesAreRemoved()
{
    if (!m_server)
        QSKIP("MORVINT_TEST_SERVER is not set: no Firebird server to run");
    QFETCH(QString, stage);
    QFETCH(bool, restored);
    QFETCH(QString, halfMade);
    QFETCH(QString, said);
    const QStringList whole{u"TEMP_MORVINT.FDB"_s, u"TRIAL_MORVINT.FDB"_s};
    RestoreNamesInUse f(*m_server, whole);
    const ConnectionSettings s = f.live.dm().settings();
    const QString half = f.live.dir() + u"/TRIAL_TEMP_MORVINT.FDB"_s;
    placeLeftover(s, half, halfMade);
    if (QTest::currentTestFailed())
        return;
    if (halfMade == u"shut down"_s)
        QCOMPARE(f.holds(half), u"shut down"_s);
    const bool administrators = halfMade == u"administrator's"_s;
    const bool removable = halfMade != u"folder"_s && !administrators;
    RemoteRestoreJournal journal = RemoteRestoreJournal::forDatabase(s.databaseName());
    journal.stage = stage == u"trial"_s ? RemoteRestoreJournal::Trial
                  : stage == u"keeping"_s ? RemoteRestoreJournal::Keeping : RemoteRestoreJournal::Placing;
    journal.liveCreated = restored ? u"2020-01-01T00:00:00.000"_s : f.created;
    journal.write();

    ScriptedPrompter prompter;
    TarnwellBackupService library;
    QStringList warnings;
    StartDatabaseCheck check(f.live.dm(), prompter, library);
    check.showWarning = [&](const QString &text) { warnings << text; };
    QVERIFY(check.openAndCheck([&] { f.live.db().open(); }));
    f.live.db().close();
    QVERIFY(prompter.log.isEmpty());
    QCOMPARE(warnings.size(), 1);
    const QStringList lines = warnings[0].split(u'\n');
    QCOMPARE(lines.first(), said);
    // each whole database is named as left, with what the clerk can do
    for (const QString &name : whole)
        QVERIFY2(warnings[0].contains(u"サーバーの %1 は使える状態のデータベースのため、削除せずに残しています。"_s.arg(
                     f.live.dir() + u'/' + name)),
                 qPrintable(warnings[0]));
    if (removable)
        QVERIFY2(!warnings[0].contains(u"TRIAL_TEMP_MORVINT.FDB"_s), qPrintable(warnings[0]));
    else if (administrators)
        QVERIFY2(warnings[0].contains(u"\nサーバーの %1 は、管理者が停止（シャットダウン）したデータベースで、"
                                      "中断されたデータの復元が残したものではないため、削除せずに残しています。"
                                      "必要なデータかどうかをサーバーの管理者に確かめ、要らなければ削除を頼んでください。"_s.arg(half)),
                 qPrintable(warnings[0]));
    else
        QVERIFY2(warnings[0].contains(u"\nサーバーの %1 は、中断されたデータの復元が途中まで作ったファイルで、"
                                      "サーバーでは開くことも削除することもできませんでした。"
                                      "このファイルにしかない事務所のデータはありません（データはデータベース %2 とバックアップにあります）。"
                                      "サーバーの管理者にこのファイルの削除を頼んでください。\n"_s.arg(half, s.Path)),
                 qPrintable(warnings[0]));
    // the copy before the restore is said only once the restore had begun to write it
    if (stage == u"trial"_s)
        QVERIFY2(!warnings[0].contains(u"BEFORE_RESTORE_MORVINT.FBK"_s), qPrintable(warnings[0]));
    else if (stage == u"keeping"_s)
        QVERIFY2(lines.last().startsWith(u"サーバーの %1 は、復元前のデータベースのコピーを作る途中で止まったため"_s.arg(f.kept)),
                 qPrintable(warnings[0]));
    else
        QCOMPARE(lines.last(), kKeptWhole.arg(f.kept));

    f.verifyUntouched(whole);
    QCOMPARE(QFileInfo::exists(half), !removable);
    QVERIFY(!QFileInfo::exists(RemoteRestoreJournal::fileName()));
}

void TestStartDatabaseCheck::leftoverUnderARestoresNameGoesThroughTheServer_data()
{
    QTest::addColumn<QString>("kind"); // what lies under the name (placeLeftover)
    QTest::addColumn<int>("state");
    QTest::newRow("nothing") << u"none"_s << int(LeftoverDatabase::Absent);
    QTest::newRow("an empty file") << u"empty"_s << int(LeftoverDatabase::Dropped);
    QTest::newRow("too short for a header") << u"zeros"_s << int(LeftoverDatabase::Dropped);
    QTest::newRow("shorter than its header says") << u"short"_s << int(LeftoverDatabase::Dropped);
    QTest::newRow("cut at its first pages, not opened at all") << u"cut"_s << int(LeftoverDatabase::Dropped);
    QTest::newRow("shut down") << u"shut down"_s << int(LeftoverDatabase::Dropped);
    // a whole database an administrator shut down is no restore's leftover, whatever its name
    QTest::newRow("shut down by an administrator") << u"administrator's"_s << int(LeftoverDatabase::ShutDown);
    QTest::newRow("shut down single-user by an administrator, its writes forced")
        << u"administrator's, single-user"_s << int(LeftoverDatabase::ShutDown);
    QTest::newRow("whole and online") << u"whole"_s << int(LeftoverDatabase::Online);
    QTest::newRow("neither opened nor removed") << u"folder"_s << int(LeftoverDatabase::NotRemoved);
}

// What a restore cut short leaves under its trial name goes through the server in whatever state
// it was cut (the server removes it, not this machine, which here happens to see the server's
// folder too); a whole online database stays, and so does what the server cannot remove.
void TestStartDatabaseCheck::leftoverUnderARestoresNameGoesThroughTheServer()
{
    if (!m_server)
        QSKIP("MORVINT_TEST_SERVER is not set: no Firebird server to run");
    QFETCH(QString, kind);
    QFETCH(int, state);
    TestDatabase t;
    t.reachThrough(m_server->server());
    const ConnectionSettings s = t.dm().settings();
    const QString path = t.dir() + u"/TRIAL_TEMP_MORVINT.FDB"_s;
    placeLeftover(s, path, kind);
    if (QTest::currentTestFailed())
        return;
    const LeftoverDatabase found =
        DropHalfRestoredDatabase(t.db(), s.Host + u':' + path, s.User, s.Password);
    QVERIFY2(int(found.state) == state, qPrintable(QString::number(found.state) + u' ' + found.message));
    const bool administrators = kind.startsWith(u"administrator's"_s);
    QCOMPARE(QFileInfo::exists(path), kind == u"whole"_s || kind == u"folder"_s || administrators);
    if (kind == u"whole"_s) {
        QVERIFY(found.message.isEmpty());
        TDatabase db;
        TTransaction tr(&db);
        db.setDefaultTransaction(&tr);
        CopyLogin(t.db(), db, s.Host + u':' + path, s.User, s.Password);
        QCOMPARE(DatabaseShutdownMode(db, tr), 0);
        tr.rollback();
        db.close();
    }
    if (kind == u"folder"_s)
        QVERIFY(!found.message.isEmpty());
    // the live database is whole and online
    QCOMPARE(DatabaseShutdownMode(t.db(), t.tr()), 0);
    t.tr().commit();
    t.db().close();
}

void TestStartDatabaseCheck::damagedJournalMovesNothing_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("its lines without the creation time, then 200 MB of zeros") << u"zeros"_s;
    QTest::newRow("random bytes") << u"random"_s;
    QTest::newRow("cut in the middle of its last line") << u"cut"_s;
}

// A journal that is not what the restore wrote: the start says it is damaged and moves nothing;
// above all it never says that a restore finished. The database it would name is whole and used.
void TestStartDatabaseCheck::damagedJournalMovesNothing()
{
    if (!m_server)
        QSKIP("MORVINT_TEST_SERVER is not set: no Firebird server to run");
    QFETCH(QString, damage);
    const QStringList whole{u"TEMP_MORVINT.FDB"_s, u"TRIAL_MORVINT.FDB"_s};
    RestoreNamesInUse f(*m_server, whole);
    const ConnectionSettings s = f.live.dm().settings();
    RemoteRestoreJournal journal = RemoteRestoreJournal::forDatabase(s.databaseName());
    journal.stage = RemoteRestoreJournal::Placing;
    journal.liveCreated = f.created;
    const QByteArray lines = journal.text();
    const QString file = RemoteRestoreJournal::fileName();
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        if (damage == u"zeros"_s) {
            const QByteArray withoutCreated = lines.left(lines.indexOf("created\t"));
            QCOMPARE(out.write(withoutCreated), withoutCreated.size());
            // the zeros as a disk that lost the file's blocks gives them back (a sparse file)
            QVERIFY(out.resize(withoutCreated.size() + 200LL * 1024 * 1024));
        } else if (damage == u"random"_s) {
            QByteArray random(4096, '\0');
            QRandomGenerator bytes(41);
            for (char &c : random)
                c = char(bytes.bounded(256));
            QCOMPARE(out.write(random), random.size());
        } else {
            const QByteArray cut = lines.left(lines.indexOf("created\t") + 14);
            QCOMPARE(out.write(cut), cut.size());
        }
    }

    ScriptedPrompter prompter;
    TarnwellBackupService library;
    QStringList warnings;
    StartDatabaseCheck check(f.live.dm(), prompter, library);
    check.showWarning = [&](const QString &text) { warnings << text; };
    QVERIFY(check.openAndCheck([&] { f.live.db().open(); }));
    f.live.db().close();
    QVERIFY(prompter.log.isEmpty());
    QCOMPARE(warnings, QStringList{u"データの復元の記録 %1 が壊れていたため、記録は使わずに削除しました。\n"
                                   "サーバーのデータベースやファイルは、どれも移動・削除していません。"_s.arg(
                                       QDir::toNativeSeparators(file))});
    f.verifyUntouched(whole);
    QVERIFY(!QFileInfo::exists(file));
}

void TestStartDatabaseCheck::journalOfAnotherDatabaseIsSaidAndKept_data()
{
    QTest::addColumn<QString>("names"); // "other": another database; "localhost": the live one spelled so
    QTest::newRow("another database, its restore cut while placing") << u"other"_s;
    QTest::newRow("the live database spelled localhost/port") << u"localhost"_s;
}

// A whole journal of a restore of another database, or of the live one under another name of its
// server: the start acts on none of it, keeps it for the start that connects there, and says so.
void TestStartDatabaseCheck::journalOfAnotherDatabaseIsSaidAndKept()
{
    if (!m_server)
        QSKIP("MORVINT_TEST_SERVER is not set: no Firebird server to run");
    QFETCH(QString, names);
    const QStringList whole{u"TEMP_MORVINT.FDB"_s, u"TRIAL_MORVINT.FDB"_s};
    RestoreNamesInUse f(*m_server, whole);
    const ConnectionSettings s = f.live.dm().settings();
    QTemporaryDir otherDir;
    const QString otherPath = otherDir.filePath(u"ACCOUNTS.FDB"_s);
    if (names == u"other"_s) {
        RestoreNamesInUse::placeWhole(otherPath);
        RestoreNamesInUse::placeWhole(otherDir.filePath(u"TEMP_ACCOUNTS.FDB"_s));
    }
    const QString named = names == u"other"_s ? QString(s.Host + u':' + otherPath)
                                              : QString(u"localhost/"_s + s.Host.section(u'/', 1) + u':' + s.Path);
    RemoteRestoreJournal journal = RemoteRestoreJournal::forDatabase(named);
    journal.stage = names == u"other"_s ? RemoteRestoreJournal::Placing : RemoteRestoreJournal::Trial;
    journal.liveCreated = u"2020-01-01T00:00:00.000"_s;
    journal.write();
    const QString before = journalText();

    ScriptedPrompter prompter;
    TarnwellBackupService library;
    QStringList warnings;
    StartDatabaseCheck check(f.live.dm(), prompter, library);
    check.showWarning = [&](const QString &text) { warnings << text; };
    QVERIFY(check.openAndCheck([&] { f.live.db().open(); }));
    f.live.db().close();
    QVERIFY(prompter.log.isEmpty());
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings[0].startsWith(u"データの復元の記録 %1 は、別の接続先のデータベース %2 の復元のものです。\n"
                                    "接続先のデータベース %3 には何もしていません。記録はそのまま残しています。"_s.arg(
                                        QDir::toNativeSeparators(RemoteRestoreJournal::fileName()), named,
                                        s.databaseName())),
             qPrintable(warnings[0]));
    QCOMPARE(journalText(), before);
    f.verifyUntouched(whole);
    if (names == u"other"_s) {
        QCOMPARE(f.holds(otherPath), u"ACCOUNTS.FDB"_s);
        QCOMPARE(f.holds(otherDir.filePath(u"TEMP_ACCOUNTS.FDB"_s)), u"TEMP_ACCOUNTS.FDB"_s);
    }
    RemoteRestoreJournal::clear();
}

void TestStartDatabaseCheck::halfRestoredDatabaseNamesTheKeptCopy_data()
{
    QTest::addColumn<QString>("journal"); // "none" or "damaged"
    QTest::addColumn<bool>("kept");       // the copy kept before the restore is on the server
    QTest::newRow("no journal, the copy there") << u"none"_s << true;
    QTest::newRow("a damaged journal, the copy there") << u"damaged"_s << true;
    QTest::newRow("no journal, no copy") << u"none"_s << false;
}

// The server died while a restore wrote over the database, and this machine has no journal of it
// that can be used: the half-restored database is refused, and the copy the restore kept before,
// the only one of the office's data, is named whenever the server has it.
void TestStartDatabaseCheck::halfRestoredDatabaseNamesTheKeptCopy()
{
    if (!m_server)
        QSKIP("MORVINT_TEST_SERVER is not set: no Firebird server to run");
    QFETCH(QString, journal);
    QFETCH(bool, kept);
    RestoreNamesInUse f(*m_server, {});
    const ConnectionSettings s = f.live.dm().settings();
    QVERIFY(shutDown(s, s.Path, u"prp_sm_single"_s));
    if (!kept)
        QVERIFY(QFile::remove(f.kept));
    if (journal == u"damaged"_s) {
        RemoteRestoreJournal j = RemoteRestoreJournal::forDatabase(s.databaseName());
        j.stage = RemoteRestoreJournal::Placing;
        j.liveCreated = f.created;
        QFile out(RemoteRestoreJournal::fileName());
        QVERIFY(out.open(QIODevice::WriteOnly));
        const QByteArray text = j.text();
        out.write(text.left(text.size() - 9));
    }

    ScriptedPrompter prompter;
    TarnwellBackupService library;
    QStringList warnings;
    StartDatabaseCheck check(f.live.dm(), prompter, library);
    check.showWarning = [&](const QString &text) { warnings << text; };
    QVERIFY(!check.openAndCheck([&] { f.live.db().open(); }));
    QVERIFY(!f.live.db().connected());
    QCOMPARE(warnings.size(), journal == u"damaged"_s ? 1 : 0);
    QCOMPARE(prompter.log.size(), 1);
    QCOMPARE(prompter.log[0].kind, u"error"_s);
    QString said = ShutdownDatabaseMessage(s.databaseName());
    if (kept)
        said += u"\n復元前のデータベースのコピーがサーバーの %1 にあります。"
                "データベースを元に戻すには、サーバーの管理者にこのコピーからの復元を頼んでください。"_s.arg(f.kept);
    QCOMPARE(prompter.log[0].text, said);
    QCOMPARE(QFileInfo::exists(f.kept), kept);
    QVERIFY(!QFileInfo::exists(RemoteRestoreJournal::fileName()));
}

// A restore cut while it wrote over the database: the start finds the half-made database (made
// after the restore began, shut down as a restore leaves it) and the clerk declines the way back.
// The server's administrator then puts a database there by hand, from another backup. The start
// after that does not take it for the restore's (its creation time is not the half-made one's):
// it says so, records nothing and lets the journal go.
void TestStartDatabaseCheck::databasePutThereAfterTheHalfOneWasFoundIsNotTheRestores()
{
    if (!m_server)
        QSKIP("MORVINT_TEST_SERVER is not set: no Firebird server to run");
    RestoreNamesInUse f(*m_server, {});
    const ConnectionSettings s = f.live.dm().settings();
    QVERIFY(writesNotForced(s, s.Path));
    QVERIFY(shutDown(s, s.Path, u"prp_sm_single"_s));
    RemoteRestoreJournal journal = RemoteRestoreJournal::forDatabase(s.databaseName());
    journal.stage = RemoteRestoreJournal::Placing;
    journal.liveCreated = u"2020-01-01T00:00:00.000"_s;
    const QString folder = f.live.dir() + u"/bk"_s;
    journal.setBackup(folder, QDateTime(QDate(2026, 11, 30), QTime(9, 15, 2)), BackupSum());
    journal.write();

    ScriptedPrompter prompter;
    prompter.answers = {Prompter::IDNO};
    TarnwellBackupService library;
    QStringList warnings;
    StartDatabaseCheck check(f.live.dm(), prompter, library);
    check.showWarning = [&](const QString &text) { warnings << text; };
    QVERIFY(!check.openAndCheck([&] { f.live.db().open(); }));
    QVERIFY(!f.live.db().connected());
    QVERIFY(prompter.answers.isEmpty());
    QCOMPARE(RemoteRestoreJournal::read().restoredCreated, f.created);

    QProcess gbak;
    gbak.start(u"fbsvcmgr"_s, {s.Host + u":service_mgr"_s, u"user"_s, s.User, u"password"_s, s.Password,
                                u"action_restore"_s, u"bkp_file"_s, f.kept, u"dbname"_s, s.Path, u"res_replace"_s});
    QVERIFY(gbak.waitForFinished(120000));
    QVERIFY2(gbak.exitStatus() == QProcess::NormalExit && gbak.exitCode() == 0, gbak.readAllStandardError().constData());

    prompter.log.clear();
    QVERIFY(check.openAndCheck([&] { f.live.db().open(); }));
    QVERIFY(prompter.log.isEmpty());
    QCOMPARE(warnings.size(), 1);
    const QStringList lines = warnings[0].split(u'\n');
    QCOMPARE(lines.first(),
             u"前回のデータの復元は最後まで終わっていません。今のデータベースは、前回の起動で見つかった復元途中のデータベースではなく、"
             "その後サーバーで別に作られたか戻されたもので、復元しようとしたバックアップ（%1）のデータかどうかは分かりません。"
             "今のデータベースを使います。中身をサーバーの管理者に確かめ、バックアップのデータが必要な場合は、もう一度データの復元を行ってください。"_s
                 .arg(folder));
    QCOMPARE(lines.mid(1), QStringList{kKeptWhole.arg(f.kept)});
    QCOMPARE(f.live.scalar(u"SELECT COUNT(*) FROM T_BACKUP"_s), 0);
    QVERIFY(!QFileInfo::exists(RemoteRestoreJournal::fileName()));
    f.live.db().close();
}

// This machine's restore was cut short, and another terminal's restore of the database is under
// way when the program starts (it holds the mark on the server, and its trial database is half
// made): the start removes nothing under the restore's names and keeps its journal for later.
void TestStartDatabaseCheck::journalWaitsWhileAnotherTerminalRestores()
{
    if (!m_server)
        QSKIP("MORVINT_TEST_SERVER is not set: no Firebird server to run");
    RestoreNamesInUse f(*m_server, {});
    const ConnectionSettings s = f.live.dm().settings();
    const QString half = f.live.dir() + u"/TRIAL_TEMP_MORVINT.FDB"_s;
    placeLeftover(s, half, u"shut down"_s);
    if (QTest::currentTestFailed())
        return;
    TDatabase mark;
    mark.DatabaseName = s.Host + u':' + f.live.dir() + u"/RESTORING_MORVINT.FDB"_s;
    mark.UserName = s.User;
    mark.Password = s.Password;
    mark.createDatabase();
    RemoteRestoreJournal journal = RemoteRestoreJournal::forDatabase(s.databaseName());
    journal.stage = RemoteRestoreJournal::Trial;
    journal.liveCreated = f.created;
    journal.write();
    const QString before = journalText();

    ScriptedPrompter prompter;
    TarnwellBackupService library;
    QStringList warnings;
    StartDatabaseCheck check(f.live.dm(), prompter, library);
    check.showWarning = [&](const QString &text) { warnings << text; };
    QVERIFY(check.openAndCheck([&] { f.live.db().open(); }));
    f.live.db().close();
    QVERIFY(prompter.log.isEmpty());
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings[0].startsWith(u"ほかの端末がこのデータベースのデータの復元を行っているため"_s), qPrintable(warnings[0]));
    QCOMPARE(f.holds(half), u"shut down"_s);
    QCOMPARE(journalText(), before);
    f.verifyUntouched({});

    // once that restore has ended, the next start clears up after this machine's, its mark too
    mark.close();
    warnings.clear();
    QVERIFY(check.openAndCheck([&] { f.live.db().open(); }));
    f.live.db().close();
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings[0].startsWith(u"前回のデータの復元は途中で中断されたため"_s), qPrintable(warnings[0]));
    QVERIFY(!QFileInfo::exists(half));
    QVERIFY(!QFileInfo::exists(RemoteRestoreJournal::fileName()));
    QCOMPARE(QDir(f.live.dir()).entryList({u"*.FDB"_s}, QDir::Files), QStringList{u"MORVINT.FDB"_s});
}

void TestStartDatabaseCheck::restoreOfAnotherTerminalSinceIsNotTakenForThisOnes_data()
{
    QTest::addColumn<QString>("mark"); // on the server: "this restore's", "made since" or "none"
    QTest::addColumn<bool>("backup");  // the journal names the backup restored (an older program's does not)
    QTest::addColumn<QString>("said");
    QTest::newRow("the mark this restore made") << u"this restore's"_s << true << kFinished;
    QTest::newRow("the mark this restore made, the journal of an older program")
        << u"this restore's"_s << false << kFinished;
    QTest::newRow("a mark made since") << u"made since"_s << true << kRestoredSince;
    QTest::newRow("no mark any more") << u"none"_s << true << kRestoredSince;
}

// This machine's restore was cut while it wrote over the database, and the database found at the
// next start is whole and made after the restore began: it is taken for this restore's only while
// the mark this restore made on the server is still there; a mark made anew, or none, tells of
// another terminal's restore since. Only this restore's is recorded in the backup history, and
// only from a journal that names the backup.
void TestStartDatabaseCheck::restoreOfAnotherTerminalSinceIsNotTakenForThisOnes()
{
    if (!m_server)
        QSKIP("MORVINT_TEST_SERVER is not set: no Firebird server to run");
    QFETCH(QString, mark);
    QFETCH(bool, backup);
    QFETCH(QString, said);
    RestoreNamesInUse f(*m_server, {});
    const ConnectionSettings s = f.live.dm().settings();
    RemoteRestoreJournal journal = RemoteRestoreJournal::forDatabase(s.databaseName());
    journal.stage = RemoteRestoreJournal::Placing;
    journal.liveCreated = u"2020-01-01T00:00:00.000"_s;
    journal.markCreated = u"2020-01-01T00:00:01.000"_s;
    const QDateTime made(QDate(2026, 12, 14), QTime(8, 30, 15, 500));
    const BackupSum sum{u"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"_s, 98765};
    if (backup)
        journal.setBackup(u"/srv/backup"_s, made, sum);
    if (mark != u"none"_s) {
        TDatabase db;
        TTransaction tr(&db);
        db.DatabaseName = RemoteRestoreLock::markName(s.databaseName());
        db.UserName = s.User;
        db.Password = s.Password;
        db.createDatabase();
        if (mark == u"this restore's"_s)
            journal.markCreated = DatabaseCreationTime(db, tr);
        tr.rollback();
        db.close();
    }
    journal.write();

    ScriptedPrompter prompter;
    TarnwellBackupService library;
    QStringList warnings;
    StartDatabaseCheck check(f.live.dm(), prompter, library);
    check.showWarning = [&](const QString &text) { warnings << text; };
    QVERIFY(check.openAndCheck([&] { f.live.db().open(); }));
    f.live.db().close();
    QVERIFY(prompter.log.isEmpty());
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings[0].split(u'\n').first(), said);
    const bool recorded = backup && said == kFinished;
    f.live.db().open();
    QCOMPARE(f.live.scalar(u"SELECT COUNT(*) FROM T_BACKUP"_s), recorded ? 1 : 0);
    if (recorded) {
        TQuery q(&f.live.db(), &f.live.tr());
        q.SQL << u"SELECT FILE_NAME, BACKUP_TIME, SHA256, FILE_SIZE FROM T_BACKUP"_s;
        q.open();
        QCOMPARE(q.field(0).asString(), u"/srv/backup"_s);
        QCOMPARE(q.field(1).asDateTime(), made);
        QCOMPARE(q.field(2).asString(), sum.sha256);
        QCOMPARE(q.field(3).asInt64(), sum.size);
        q.close();
        f.live.tr().commit();
    }
    f.live.db().close();
    f.verifyUntouched({});
    QVERIFY(!QFileInfo::exists(RemoteRestoreJournal::fileName()));
    QCOMPARE(QDir(f.live.dir()).entryList({u"*.FDB"_s}, QDir::Files), QStringList{u"MORVINT.FDB"_s});
}

namespace {

// Thrown at a step of a restore: the program ends there, as one killed at that step would, and
// leaves its journal.
struct TerminalKilled
{
};
QByteArray g_killAt;

void killTerminalAt(const char *step)
{
    if (g_killAt == step)
        throw TerminalKilled();
}

} // namespace

void TestStartDatabaseCheck::restoreOfAnotherTerminalAfterOneCutBeforeItWroteOverTheDatabase_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("stage"); // the journal the cut restore leaves
    QTest::newRow("cut while the backup was proved") << u"remote-restore-trial"_s << int(RemoteRestoreJournal::Trial);
    QTest::newRow("cut while the database was kept") << u"remote-restore-keeping"_s
                                                     << int(RemoteRestoreJournal::Keeping);
}

// This terminal's program ended in the middle of a restore, before the restore wrote over the
// database; another terminal then restored the database from a backup. The next start here does
// not say that the database is as it was before this terminal's restore: it says that another
// terminal has restored it since, and uses it.
void TestStartDatabaseCheck::restoreOfAnotherTerminalAfterOneCutBeforeItWroteOverTheDatabase()
{
    if (!m_server)
        QSKIP("MORVINT_TEST_SERVER is not set: no Firebird server to run");
    QFETCH(QString, step);
    QFETCH(int, stage);
    TestDatabase t;
    t.exec(u"INSERT INTO M_HOKENSYA (HOKENSYA_NO, HOKENSYA_NAME) VALUES ('131016', '千代田区')"_s);
    t.reachThrough(m_server->server());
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
    t.exec(u"UPDATE M_HOKENSYA SET HOKENSYA_NAME = '港区' WHERE HOKENSYA_NO = '131016'"_s);

    g_killAt = step.toLatin1();
    SetStepHook(killTerminalAt);
    const auto unhook = qScopeGuard([] {
        SetStepHook(nullptr);
        g_killAt.clear();
    });
    prompter.answers = {Prompter::IDYES};
    bool killed = false;
    try {
        logic.restore();
    } catch (const TerminalKilled &) {
        killed = true;
    }
    SetStepHook(nullptr);
    QVERIFY(killed);
    QCOMPARE(int(RemoteRestoreJournal::read().stage), stage);
    // its connection went with its program
    t.db().close();

    // Another terminal (a connection and a journal of its own) restores the database from the
    // same backup; its program then ends.
    {
        QTemporaryDir otherHome;
        const QString here = IniFileName;
        IniFileName = otherHome.filePath(u"Morvint.ini"_s);
        const auto back = qScopeGuard([&] { IniFileName = here; });
        std::unique_ptr<TDM1> other = t.connect();
        ScriptedPrompter otherPrompter;
        MentenanceLogic otherLogic(*other, otherPrompter, folders, wait, library, clock);
        otherLogic.FileName = folder;
        otherPrompter.answers = {Prompter::IDYES};
        QVERIFY2(otherLogic.restore(), qPrintable(otherPrompter.log.isEmpty() ? QString() : otherPrompter.log.last().text));
        other->DB_MORVINT.close();
    }

    ScriptedPrompter start;
    QStringList warnings;
    StartDatabaseCheck check(t.dm(), start, library);
    check.showWarning = [&](const QString &text) { warnings << text; };
    QVERIFY(check.openAndCheck([&] { t.db().open(); }));
    QVERIFY(start.log.isEmpty());
    QCOMPARE(warnings, QStringList{kRestoredSinceUntouched});
    // the other terminal's restore is the database
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM M_HOKENSYA WHERE HOKENSYA_NAME = '千代田区'"_s), 1);
    QVERIFY(!QFileInfo::exists(RemoteRestoreJournal::fileName()));
    QCOMPARE(QDir(t.dir()).entryList(QDir::Files), QStringList{u"MORVINT.FDB"_s});
    t.db().close();
}

void TestStartDatabaseCheck::databaseTheServerStillWritesOverNamesTheKeptCopy_data()
{
    QTest::addColumn<QString>("journal"); // "none" or "damaged"
    QTest::newRow("a damaged journal") << u"damaged"_s;
    QTest::newRow("no journal") << u"none"_s;
}

// The server still writes a restore over the database (a restore of its own service, held in the
// middle by its client, which stops reading what the restore writes), and this machine has no
// journal of it that can be used: the server refuses the program's attach, as the database is
// shut down until the restore's last step. The start says that, not that the server was out of
// reach, and names the copy kept before the restore; once the restore is over, the next start
// uses the database.
void TestStartDatabaseCheck::databaseTheServerStillWritesOverNamesTheKeptCopy()
{
    if (!m_server)
        QSKIP("MORVINT_TEST_SERVER is not set: no Firebird server to run");
    QFETCH(QString, journal);
    TestDatabase t;
    // enough rows that the restore is caught at its beginning
    t.addBulkRows(20000);
    t.reachThrough(m_server->server());
    const ConnectionSettings s = t.dm().settings();
    const QString kept = RemoteRestoreJournal::forDatabase(s.databaseName()).kept;
    {
        TarnwellBackupService library;
        const BackupService::Result r = library.backup(s.databaseName(), kept, {s.User, s.Password, 0});
        QVERIFY2(r.ok, qPrintable(r.message));
    }
    t.db().close();
    if (journal == u"damaged"_s) {
        RemoteRestoreJournal j = RemoteRestoreJournal::forDatabase(s.databaseName());
        j.stage = RemoteRestoreJournal::Placing;
        j.liveCreated = u"2020-01-01T00:00:00.000"_s;
        QFile out(RemoteRestoreJournal::fileName());
        QVERIFY(out.open(QIODevice::WriteOnly));
        const QByteArray text = j.text();
        out.write(text.left(text.size() - 9));
    }

    // The restore makes the database anew (a new file under the name) and writes its account
    // of each step to its client; a client that stops reading holds it there once the server's
    // buffer of that account is full.
    struct stat before;
    QCOMPARE(::stat(QFile::encodeName(s.Path).constData(), &before), 0);
    QProcess restore;
    restore.setProcessChannelMode(QProcess::MergedChannels);
    restore.start(u"fbsvcmgr"_s, {s.Host + u":service_mgr"_s, u"user"_s, s.User, u"password"_s, s.Password,
                                   u"action_restore"_s, u"dbname"_s, s.Path, u"bkp_file"_s, kept, u"res_replace"_s,
                                   u"verbose"_s});
    QVERIFY(restore.waitForStarted());
    const pid_t client = pid_t(restore.processId());
    QVERIFY(client > 0);
    const auto finish = qScopeGuard([&] {
        if (restore.state() != QProcess::NotRunning) {
            ::kill(client, SIGCONT);
            restore.waitForFinished(120000);
        }
    });
    QDeadlineTimer deadline(60000);
    for (;;) {
        struct stat now;
        // the new file may take the old one's number: it is known by its size, which grows anew
        if (::stat(QFile::encodeName(s.Path).constData(), &now) == 0 && now.st_size > 0
            && (now.st_ino != before.st_ino || now.st_size < before.st_size))
            break;
        QVERIFY2(!deadline.hasExpired() && restore.state() == QProcess::Running,
                 qPrintable(u"the restore never began: "_s + QString::fromLocal8Bit(restore.readAll())));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(client, SIGSTOP);
    // the server refuses every attach to the database while the restore is held
    for (;;) {
        const ProbeResult r = probeConnection(t.db(), s.databaseName(), s.User, s.Password, u"SELECT 1 FROM RDB$DATABASE"_s);
        QVERIFY2(!r.ok, "the restore was over before it was held");
        if (IsDatabaseShutdownError(r.gdsCode))
            break;
        QVERIFY2(!deadline.hasExpired(), qPrintable(r.message));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    ScriptedPrompter prompter;
    TarnwellBackupService library;
    QStringList warnings;
    StartDatabaseCheck check(t.dm(), prompter, library);
    check.showWarning = [&](const QString &text) { warnings << text; };
    bool usable = true;
    try {
        usable = check.openAndCheck([&] { t.db().open(); });
    } catch (const std::exception &e) {
        QFAIL(qPrintable(u"the start ended with: "_s + errorText(e)));
    }
    QVERIFY(!usable);
    QVERIFY(!t.db().connected());
    QCOMPARE(warnings.size(), journal == u"damaged"_s ? 1 : 0);
    QCOMPARE(prompter.log.size(), 1);
    QCOMPARE(prompter.log[0].kind, u"error"_s);
    QCOMPARE(prompter.log[0].text,
             ShutdownDatabaseMessage(s.databaseName())
                 + u"\nサーバーがまだデータの復元を続けている場合は、終わってから本システムを起動し直すと使えます。"
                   "\n復元前のデータベースのコピーがサーバーの %1 にあります。"
                   "データベースを元に戻すには、サーバーの管理者にこのコピーからの復元を頼んでください。"_s.arg(kept));

    // the restore goes on to its end; then the database is used
    ::kill(client, SIGCONT);
    QVERIFY(restore.waitForFinished(120000));
    QCOMPARE(restore.exitCode(), 0);
    prompter.log.clear();
    QVERIFY(check.openAndCheck([&] { t.db().open(); }));
    QVERIFY(prompter.log.isEmpty());
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM M_HOKENSYA"_s), 20000);
    t.db().close();
}

void TestStartDatabaseCheck::clearUpOnAServerThatStopsAfterTheAttachEndsAtTheTimeout_data()
{
    QTest::addColumn<QString>("left"); // what the cut restore left on the server
    // the clear-up's drop of it is the first call the server leaves unanswered
    QTest::newRow("a half-restored database") << u"database"_s;
    // the start's look at the mark is; the file cut before its first page would go next
    QTest::newRow("its mark, and a file cut before its first page") << u"mark"_s;
}

// The start finds a restore that was cut short and clears up what it left on the server; the
// server takes each connection of the clear-up and its attach, and then answers nothing (a proxy
// in front of it passes nothing more). The start gives up at the connect timeout, says that the
// server stopped answering, as it does when its own reads get no answer, uses no database,
// removes nothing and keeps the journal for the next start.
void TestStartDatabaseCheck::clearUpOnAServerThatStopsAfterTheAttachEndsAtTheTimeout()
{
    if (!m_server)
        QSKIP("MORVINT_TEST_SERVER is not set: no Firebird server to run");
    QFETCH(QString, left);
    TestDatabase t;
    t.reachThrough(m_server->server());
    const QString half = t.dir() + u"/TRIAL_TEMP_MORVINT.FDB"_s;
    const QString markFile = t.dir() + u"/RESTORING_MORVINT.FDB"_s;
    if (left == u"database"_s) {
        // what a restore cut short leaves: a database shut down under its trial name
        placeLeftover(t.dm().settings(), half, u"shut down"_s);
        if (QTest::currentTestFailed())
            return;
    } else {
        // the mark its program left when it was killed: nobody is attached to it
        TDatabase mark;
        mark.DatabaseName = RemoteRestoreLock::markName(t.dm().settings().databaseName());
        mark.UserName = t.dm().settings().User;
        mark.Password = t.dm().settings().Password;
        mark.createDatabase();
        mark.close();
        QFile empty(half);
        QVERIFY(empty.open(QIODevice::WriteOnly));
    }
    StallingProxy proxy(m_server->server());
    QVERIFY(!proxy.server().isEmpty());
    t.reachThrough(proxy.server());
    t.db().ConnectTimeout = kAnsweringServerTimeout;
    const ConnectionSettings s = t.dm().settings();
    RemoteRestoreJournal journal = RemoteRestoreJournal::forDatabase(s.databaseName());
    journal.stage = RemoteRestoreJournal::Trial;
    journal.liveCreated = u"2020-01-01T00:00:00.000"_s;
    journal.write();

    // a clear-up that is not bounded would wait for ever: the proxy lets the stopped connections
    // go long after the connect timeout, and whether it had to tells
    std::atomic<bool> over{false};
    std::atomic<bool> rescued{false};
    std::thread rescue([&] {
        QDeadlineTimer deadline(kAnsweringServerTimeout * 12000);
        while (!over && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        rescued = !over;
        proxy.endStalled();
    });
    const auto finish = qScopeGuard([&] {
        over = true;
        rescue.join();
    });
    ScriptedPrompter prompter;
    TarnwellBackupService library;
    QStringList warnings;
    StartDatabaseCheck check(t.dm(), prompter, library);
    check.showWarning = [&](const QString &text) { warnings << text; };
    QElapsedTimer clock;
    clock.start();
    // the program's own connection is made before the server stops answering new ones
    const bool usable = check.openAndCheck([&] {
        t.db().open();
        proxy.stallAfterAttach();
    });
    over = true;
    QVERIFY2(!rescued, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(proxy.stalled() > 0);
    QVERIFY(!usable);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u"\n--\n"_s)));
    QCOMPARE(prompter.log.size(), 1);
    QCOMPARE(prompter.log[0].kind, u"error"_s);
    QVERIFY2(prompter.log[0].text.startsWith(
                 u"データベースサーバー %1 が応答しなくなりました（%2 秒待っても応答がありません）。"_s.arg(s.Host).arg(kAnsweringServerTimeout)),
             qPrintable(prompter.log[0].text));
    QVERIFY(!t.db().connected());
    // nothing was removed, and the next start clears up again
    QCOMPARE(RemoteRestoreJournal::read().stage, RemoteRestoreJournal::Trial);
    QVERIFY(QFileInfo::exists(half));
    if (left == u"mark"_s) {
        QCOMPARE(proxy.stalled(), 1);
        QVERIFY(QFileInfo::exists(markFile));
    }
}

void TestStartDatabaseCheck::remakeAnswerDropsOnlyAHalfMadeDatabase_data()
{
    // What terminal A's first start left on the server when B's start looked: "making" (the base
    // schema, a postal code and the mark in, A still at work), "cut" (the same, A gone), "cut with
    // an insurer" (an insurer stored in it by another way in, A gone), "empty" (A gone between the
    // create and the mark)
    QTest::addColumn<QString>("left");
    // What A does while B's question is open: "" nothing, "finish" (removes the mark, stores an
    // insurer and ends), "store" (stores an insurer and ends, the mark left)
    QTest::addColumn<QString>("meanwhile");
    // B's start: "used" (the database as A left it), "in use" or "holds data" (kept, and said),
    // "made anew"
    QTest::addColumn<QString>("outcome");
    QTest::newRow("A finishes, stores an insurer and ends") << u"making"_s << u"finish"_s << u"used"_s;
    QTest::newRow("A is still making it") << u"making"_s << QString() << u"in use"_s;
    QTest::newRow("A stores an insurer and ends, the mark left") << u"making"_s << u"store"_s << u"holds data"_s;
    QTest::newRow("an insurer in it before the start: not asked") << u"cut with an insurer"_s << QString() << u"holds data"_s;
    QTest::newRow("A was cut off before the question") << u"cut"_s << QString() << u"made anew"_s;
    QTest::newRow("A was cut off between the create and the mark") << u"empty"_s << QString() << u"made anew"_s;
}

// Terminal A's first start on the server makes the database; terminal B's start finds it half made
// and asks whether to make it anew, and the clerk answers Yes while A goes on. The database goes
// only if it is still half made when it is dropped, holds nothing of an office's and nobody else
// has it open: one that A finished is used as it is, one that A still has open or that holds an
// office's data stays and the start says why; one that a cut start left is made anew.
void TestStartDatabaseCheck::remakeAnswerDropsOnlyAHalfMadeDatabase()
{
    if (!m_server)
        QSKIP("MORVINT_TEST_SERVER is not set: no Firebird server to run");
    RemoteRestoreJournal::clear(); // a journal an earlier case kept is no part of this start
    QFETCH(QString, left);
    QFETCH(QString, meanwhile);
    QFETCH(QString, outcome);
    TestDatabase t(TestDatabase::Base);
    t.reachThrough(m_server->server());
    const ConnectionSettings s = t.dm().settings();
    const QString insurer = u"INSERT INTO M_HOKENSYA (HOKENSYA_ID, HOKENSYA_NO, HOKENSYA_NAME) VALUES (1, '131016', '千代田区')"_s;
    std::unique_ptr<TDM1> a;
    if (left == u"empty"_s) {
        QVERIFY(QFile::remove(t.path()));
        TDatabase made;
        made.DatabaseName = s.databaseName();
        made.UserName = s.User;
        made.Password = s.Password;
        made.createDatabase();
        made.close();
    } else {
        a = t.connect();
        execOn(*a, u"INSERT INTO M_POST (POST_CD, ADDRESS) VALUES ('100-0001', '東京都千代田区千代田')"_s);
        execOn(*a, u"CREATE GENERATOR MORVINT_FIRST_START_UNDER_WAY"_s);
        if (left == u"cut with an insurer"_s)
            execOn(*a, insurer);
        if (left != u"making"_s)
            a.reset();
    }

    HoldingPrompter prompter;
    prompter.answers = {Prompter::IDYES};
    prompter.atQuestion = [&] {
        if (meanwhile == u"finish"_s)
            execOn(*a, u"DROP GENERATOR MORVINT_FIRST_START_UNDER_WAY"_s);
        if (!meanwhile.isEmpty()) {
            execOn(*a, insurer);
            a.reset();
        }
    };
    TarnwellBackupService library;
    QStringList warnings;
    StartDatabaseCheck check(t.dm(), prompter, library);
    check.showWarning = [&](const QString &text) { warnings << text; };
    bool usable = false;
    QString failure;
    try {
        usable = check.openAndCheck([&] { t.db().open(); });
    } catch (const FbError &e) {
        failure = e.message();
    }
    const bool asked = left != u"cut with an insurer"_s;
    QCOMPARE(prompter.log.size(), asked ? 1 : 0);
    if (asked) {
        QVERIFY(!prompter.atQuestion);
        QCOMPARE(prompter.log[0].kind, u"yesno"_s);
        QVERIFY2(prompter.log[0].text.startsWith(u"データベースサーバー %1 のデータベース %2 は、前回の起動で作成を始めたまま途中で止まったもので"_s.arg(s.Host, s.Path)),
                 qPrintable(prompter.log[0].text));
    }
    QVERIFY(QFileInfo::exists(t.path()));
    if (outcome == u"used"_s) {
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(usable);
        QCOMPARE(warnings, QStringList{u"データベースサーバー %1 のデータベース %2 は、お尋ねしている間にほかの端末で作成が最後まで終わりました。"
                                       "削除せずに、このデータベースを使います。"_s.arg(s.Host, s.Path)});
        QVERIFY(t.db().connected());
    } else if (outcome == u"made anew"_s) {
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(usable);
        // here without postal data
        QCOMPARE(warnings, QStringList{u"郵便番号データが見つからないため、郵便番号から住所を入力できません。"_s});
        QVERIFY(!ServerDatabaseBeingMade(t.db(), t.tr()));
    } else {
        QVERIFY(!usable);
        QVERIFY(warnings.isEmpty());
        QVERIFY(!t.db().connected());
        const QString kept = outcome == u"in use"_s
                                 ? u"データベース %1 は、ほかの端末が接続しているため、削除も作り直しもしていません"_s
                                 : u"データベース %1 は作成が途中で止まったものとして記録されていますが、事務所のデータが入っているため、"
                                   "削除も作り直しもしていません。"_s;
        QVERIFY2(failure.startsWith(kept.arg(s.databaseName())), qPrintable(failure));
    }
    // what A made and stored is there as A left it
    if (a) {
        QVERIFY(a->DB_MORVINT.connected());
        QVERIFY(ServerDatabaseBeingMade(a->DB_MORVINT, a->IBTransaction1));
        a->IBTransaction1.commit();
    }
    const bool stored = meanwhile != QString() || left == u"cut with an insurer"_s;
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM M_HOKENSYA"_s), stored ? 1 : 0);
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM M_POST"_s), outcome == u"made anew"_s ? 0 : 1);
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'MORVINT_FIRST_START_UNDER_WAY'"_s),
             outcome == u"in use"_s || outcome == u"holds data"_s ? 1 : 0);
    t.db().close();
}

void TestStartDatabaseCheck::cutFirstStartSaysWhatItLeftOnTheServer_data()
{
    QTest::addColumn<bool>("stopped"); // the server stops while the postal codes load; else the server's folder is missing
    QTest::newRow("the server stopped while the postal codes load") << true;
    QTest::newRow("no folder on the server: nothing made") << false;
}

// A first start on a server that makes the database there and fails: when the server stopped
// while the postal codes loaded, the start gives up at the connect timeout and says that the
// half-made database stays on the server and that the next start looks at it, and it is there
// with its mark; when the server made nothing, it says nothing of the sort.
void TestStartDatabaseCheck::cutFirstStartSaysWhatItLeftOnTheServer()
{
    if (!m_server)
        QSKIP("MORVINT_TEST_SERVER is not set: no Firebird server to run");
    RemoteRestoreJournal::clear(); // a journal an earlier case kept is no part of this start
    QFETCH(bool, stopped);
    TestDatabase t(TestDatabase::Base);
    t.reachThrough(m_server->server());
    ConnectionSettings s = t.dm().settings();
    if (stopped)
        QVERIFY(QFile::remove(t.path()));
    else
        s.Path = t.dir() + u"/missing/MORVINT.FDB"_s;
    t.dm().applySettings(s);
    t.db().ConnectTimeout = kAnsweringServerTimeout;
    const QString postal = t.dir() + u"/postal-codes.tsv"_s;
    {
        QFile f(postal);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(u"1000001\t東京都千代田区千代田\n1600022\t東京都新宿区新宿\n2310023\t神奈川県横浜市中区山下町\n"_s.toUtf8());
    }

    // a start that waited for the stopped server would wait for ever: it runs again long after the
    // connect timeout, and whether it had to tells
    std::atomic<bool> over{false};
    std::atomic<bool> rescued{false};
    std::thread rescue([&] {
        QDeadlineTimer deadline(kAnsweringServerTimeout * 12000);
        while (!over && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        rescued = !over;
        m_server->resume();
    });
    const auto finish = qScopeGuard([&] {
        over = true;
        rescue.join();
    });
    ScriptedPrompter prompter;
    prompter.answers = {Prompter::IDYES};
    TarnwellBackupService library;
    StartDatabaseCheck check(t.dm(), prompter, library);
    check.postalFile = postal;
    bool paused = false;
    // the first code is in; the server stops before the second
    check.progress = [&](const QString &text, int percent) {
        if (stopped && !paused && text == FirstStartPostalText && percent >= 50) {
            m_server->pause();
            paused = true;
        }
    };
    QString failure;
    {
        const TDatabase::BoundedCalls startCalls(t.db());
        try {
            check.openAndCheck([&] { t.db().open(); });
            QFAIL("the database was made");
        } catch (const FbError &e) {
            failure = e.message();
        }
    }
    over = true;
    QVERIFY2(!rescued, "the start waited until the stopped server ran again");
    m_server->resume();
    QCOMPARE(paused, stopped);
    QCOMPARE(prompter.log.size(), 1);
    QCOMPARE(prompter.log[0].text, NewServerDatabaseQuestion(s.Host, s.Path));
    const QString notMade = u"データベース %1 をサーバーに作成できませんでした。"_s.arg(s.databaseName());
    const QString left = u"\n作成の途中のデータベースがサーバーに残っています。次回の起動時に確かめます。\n"_s;
    QVERIFY(!t.db().connected());
    if (stopped) {
        QVERIFY2(failure.startsWith(notMade + left + u"データベースサーバー %1 が応答しなくなりました"_s.arg(s.Host)), qPrintable(failure));
        // there, with its mark, for the next start
        std::unique_ptr<TDM1> look = t.connect();
        QVERIFY(ServerDatabaseBeingMade(look->DB_MORVINT, look->IBTransaction1));
        look->IBTransaction1.commit();
    } else {
        QVERIFY2(failure.startsWith(notMade + u'\n'), qPrintable(failure));
        QVERIFY2(!failure.contains(left), qPrintable(failure));
        QVERIFY(!QFileInfo::exists(s.Path));
    }
}

QTEST_GUILESS_MAIN(TestStartDatabaseCheck)
#include "tst_startdatabasecheck.moc"
