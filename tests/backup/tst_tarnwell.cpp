#include "DataModule1.h"
#include "FbDatabase.h"
#include "PrivateServer.h"
#include "ServerBound.h"
#include "Schema.h"
#include "SilentServer.h"
#include "SlowProxy.h"
#include "TestDatabase.h"
#include "tarnwell.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#ifndef Q_OS_WIN
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// The login of the program's connection, as the callers of the library hand it on.
struct Login
{
    QByteArray user;
    QByteArray password;
    int connectTimeout = 15;
    static Login of(const ConnectionSettings &s) { return {s.User.toUtf8(), s.Password.toUtf8()}; }
};

struct Result
{
    int code = -1;
    QString message;
    int result = -1; // restore: the TarnwellResult that FireRestore gave beside its code (1 or 0)
};

Result backup(const QString &db, const QString &file, const Login &l)
{
    char err[2048];
    Result r;
    r.code = FireBuckup(QFile::encodeName(db).constData(), QFile::encodeName(file).constData(), l.user.constData(),
                        l.password.constData(), l.connectTimeout, err, sizeof err);
    r.message = QString::fromLocal8Bit(err);
    return r;
}

Result restore(const QString &db, const QString &file, const Login &l)
{
    char err[2048];
    Result r;
    r.code = FireRestore(QFile::encodeName(db).constData(), QFile::encodeName(file).constData(), l.user.constData(),
                         l.password.constData(), l.connectTimeout, err, sizeof err, &r.result)
        ? 1
        : 0;
    r.message = QString::fromLocal8Bit(err);
    return r;
}

Result forceRestore(const QString &db, const QString &file, const Login &l)
{
    char err[2048];
    Result r;
    r.code = FireForceRestore(QFile::encodeName(db).constData(), QFile::encodeName(file).constData(),
                              l.user.constData(), l.password.constData(), l.connectTimeout, err, sizeof err);
    r.message = QString::fromLocal8Bit(err);
    return r;
}

// An insurer with a known name, and enough other rows that a cut through the backup file lands in
// the middle of the data.
void fillKnownRows(TDatabase &db, TTransaction &tr)
{
    TQuery q(&db, &tr);
    q.SQL << u"INSERT INTO M_HOKENSYA (HOKENSYA_NO, HOKENSYA_NAME) VALUES (:NO, :NAME)"_s;
    q.paramByName(u"NO"_s).setAsString(u"131016"_s);
    q.paramByName(u"NAME"_s).setAsString(u"千代田区"_s);
    q.execSQL();
    TQuery bulk(&db, &tr);
    bulk.SQL << u"INSERT INTO M_HOKENSYA (HOKENSYA_NO, HOKENSYA_NAME, HOKENSYA_ADDR1) VALUES (:NO, :NAME, :ADDR)"_s;
    for (int k = 0; k < 1500; ++k) {
        bulk.paramByName(u"NO"_s).setAsString(u"9"_s + QString::number(k));
        bulk.paramByName(u"NAME"_s).setAsString(u"X"_s + QString::number(k));
        bulk.paramByName(u"ADDR"_s).setAsString(QString(90, u'A'));
        bulk.execSQL();
    }
    tr.commit();
}

// The name of insurer 131016 read through an open connection, "" when there is none.
QString knownNameOn(TDatabase &db, TTransaction &tr)
{
    TQuery q(&db, &tr);
    q.SQL << u"SELECT HOKENSYA_NAME FROM M_HOKENSYA WHERE HOKENSYA_NO = :NO"_s;
    q.paramByName(u"NO"_s).setAsString(u"131016"_s);
    q.open();
    const QString name = q.eof() ? QString() : q.fieldByName(u"HOKENSYA_NAME"_s).asString();
    q.close();
    return name;
}

// The name of insurer 131016 in the database, "" when there is none.
QString knownName(const QString &databaseName, const ConnectionSettings &s)
{
    TDatabase db;
    TTransaction tr(&db);
    db.setDefaultTransaction(&tr);
    db.DatabaseName = databaseName;
    db.UserName = s.User;
    db.Password = s.Password;
    const QString name = knownNameOn(db, tr);
    db.close();
    return name;
}

void truncate(const QString &from, const QString &to, double fraction)
{
    QFile in(from);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray all = in.readAll();
    QFile out(to);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(all.left(qsizetype(all.size() * fraction)));
}

// A backup file that is a pipe, read by the test: once the server has opened it to write the
// backup, nothing is read for Stall, so the server's backup waits on its writing that long (and
// answers the questions about it meanwhile), as a server's slow disk would hold it; then all
// that the server writes is kept in the file Kept.
class SlowBackupFile
{
public:
    SlowBackupFile(const QString &path, const QString &kept, std::chrono::milliseconds stall)
        : m_path(QFile::encodeName(path))
    {
        if (::mkfifo(m_path.constData(), 0666) != 0 || ::chmod(m_path.constData(), 0666) != 0)
            return;
        m_thread = std::thread([this, kept, stall] { read(kept, stall); });
    }
    ~SlowBackupFile()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        // a reader still waiting for the server to open the pipe is let go by a writer of its own
        while (m_thread.joinable() && !m_finished) {
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (m_thread.joinable())
            m_thread.join();
    }
    SlowBackupFile(const SlowBackupFile &) = delete;
    SlowBackupFile &operator=(const SlowBackupFile &) = delete;

    // The server has opened the pipe: its backup is under way.
    bool opened() const { return m_opened; }

private:
    void read(const QString &kept, std::chrono::milliseconds stall)
    {
        const int fd = ::open(m_path.constData(), O_RDONLY);
        QFile out(kept);
        std::unique_lock<std::mutex> lock(m_mutex);
        if (fd >= 0 && !m_stop && out.open(QIODevice::WriteOnly)) {
            m_opened = true;
            m_wake.wait_for(lock, stall, [&] { return m_stop; });
            while (!m_stop) {
                lock.unlock();
                pollfd p{fd, POLLIN, 0};
                char buffer[65536];
                ssize_t n = 1;
                if (::poll(&p, 1, 100) > 0) {
                    n = ::read(fd, buffer, sizeof buffer);
                    if (n > 0)
                        out.write(buffer, n);
                }
                lock.lock();
                if (n <= 0)
                    break; // the server has written it all
            }
        }
        if (fd >= 0)
            ::close(fd);
        m_finished = true;
    }

    QByteArray m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<bool> m_opened{false};
    std::atomic<bool> m_finished{false};
    std::thread m_thread;
};

// When the other connection of aCutEndsOnlyTheLibrarysOwnConnection is opened.
enum OtherOpened { BeforeTheCall, WhileAttaching, WhileTheJobRuns };

// One run of the program as an office with a server uses it, in this process from its start to
// its end (the child of serverJobsLeaveTheProcessWhole, in Dir, a folder the server can write):
// the program's connection to its database on the server stays open while a backup, a restore
// into a new database and a restore over it run, and is used again; a second restore follows;
// then a database on this computer is created and opened through the embedded engine, which the
// process has not used before. Each step that goes wrong says so and ends the run with its own
// status; 0 when all went through.
int runServerJobs(const QString &dir)
{
    const QString server = qEnvironmentVariable("MORVINT_TEST_SERVER");
    const auto failed = [](int status, const QString &what) {
        std::fprintf(stderr, "%s\n", qPrintable(what));
        return status;
    };
    try {
        TDM1 dm;
        ConnectionSettings s;
        s.Connect = ConnectionSettings::ConnectRemote;
        s.Host = server;
        s.User = u"SYSDBA"_s;
        s.Password = qEnvironmentVariable("MORVINT_TEST_PASSWORD", u"ploverhut"_s);
        s.Path = dir + u"/MORVINT.FDB"_s;
        dm.applySettings(s);
        CreateBaseDatabase(dm.DB_MORVINT, dm.IBTransaction1);
        fillKnownRows(dm.DB_MORVINT, dm.IBTransaction1);
        const Login login = Login::of(s);
        const QString onServer = server + u':' + dir + u'/';
        const QString fbk = dir + u"/MORVINT.FBK"_s;

        const Result b = backup(s.databaseName(), fbk, login);
        if (b.code != TARNWELL_OK)
            return failed(10, u"backup: "_s + b.message);
        const Result made = restore(onServer + u"NEW.FDB"_s, fbk, login);
        if (made.code != 1)
            return failed(11, u"restore into a new database: "_s + made.message);
        const Result over = forceRestore(onServer + u"NEW.FDB"_s, fbk, login);
        if (over.code != TARNWELL_OK)
            return failed(12, u"restore over a database: "_s + over.message);
        if (knownNameOn(dm.DB_MORVINT, dm.IBTransaction1) != u"千代田区"_s)
            return failed(13, u"the program's connection no longer reads its database"_s);
        const Result second = restore(onServer + u"SECOND.FDB"_s, fbk, login);
        if (second.code != 1)
            return failed(14, u"second restore: "_s + second.message);
        if (knownName(onServer + u"SECOND.FDB"_s, s) != u"千代田区"_s)
            return failed(15, u"the second restore's database lacks the known row"_s);
        dm.DB_MORVINT.close();

        // a database of this computer: created, filled, closed, opened again
        TDM1 local;
        ConnectionSettings l = s;
        l.Connect = ConnectionSettings::ConnectLocal;
        l.Path = dir + u"/LOCAL.FDB"_s;
        local.applySettings(l);
        CreateBaseDatabase(local.DB_MORVINT, local.IBTransaction1);
        fillKnownRows(local.DB_MORVINT, local.IBTransaction1);
        local.DB_MORVINT.close();
        local.DB_MORVINT.open();
        if (knownNameOn(local.DB_MORVINT, local.IBTransaction1) != u"千代田区"_s)
            return failed(16, u"the local database lacks the known row"_s);
        local.DB_MORVINT.close();
    } catch (const std::exception &e) {
        return failed(2, QString::fromUtf8(e.what()));
    }
    return 0;
}

} // namespace

class TestTarnwell : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void exportsExactlyTheThreeFunctions();
    void roundTripKeepsAKnownRow();
    void restoreOntoAnExistingFileIsRefused();
    void truncatedBackupFailsAndLeavesNothing_data();
    void truncatedBackupFailsAndLeavesNothing();
    void forceRestoreRefusesTheOpenDatabase();
    void backupFileThatCannotBeMadeFails_data();
    void backupFileThatCannotBeMadeFails();
    void missingNamesAreRefused();
    void silentServerEndsEachCallAtTheConnectTimeout();
    void remoteRoundTripThroughTheServer();
    void killedServerEndsTheJobAsAConnectionLost_data();
    void killedServerEndsTheJobAsAConnectionLost();
    void longJobOnASlowServerIsNotCutAndAStoppedOneIs_data();
    void longJobOnASlowServerIsNotCutAndAStoppedOneIs();
    void aCutEndsOnlyTheLibrarysOwnConnection_data();
    void aCutEndsOnlyTheLibrarysOwnConnection();
    void serverJobsLeaveTheProcessWhole();

private:
    int m_inputWriter = -1;
    std::thread m_unblocker;
};

void TestTarnwell::initTestCase()
{
#ifndef Q_OS_WIN
    // The embedded restore asks on the process's standard input for the next volume when a backup
    // file ends early. Here that input stays open and silent, as a terminal nobody watches would:
    // the library must not wait on it. (A line arrives after 20 s, so a failure cannot hang.)
    int fds[2];
    QVERIFY(::pipe(fds) == 0);
    QVERIFY(::dup2(fds[0], 0) == 0);
    ::close(fds[0]);
    m_inputWriter = fds[1];
    m_unblocker = std::thread([fd = fds[1]] {
        std::this_thread::sleep_for(std::chrono::seconds(20));
        (void)!::write(fd, "\n\n\n\n", 4);
    });
    m_unblocker.detach();
#endif
}

void TestTarnwell::exportsExactlyTheThreeFunctions()
{
    QProcess nm;
    nm.start(u"nm"_s, {u"-D"_s, u"--defined-only"_s, QString::fromLocal8Bit(TARNWELL_LIBRARY_FILE)});
    if (!nm.waitForStarted())
        QSKIP("nm is not installed");
    QVERIFY(nm.waitForFinished());
    QCOMPARE(nm.exitCode(), 0);
    QStringList names;
    for (const QString &line : QString::fromLocal8Bit(nm.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        names << line.split(u' ', Qt::SkipEmptyParts).last();
    names.sort();
    QCOMPARE(names, (QStringList{u"FireBuckup"_s, u"FireForceRestore"_s, u"FireRestore"_s}));
}

void TestTarnwell::roundTripKeepsAKnownRow()
{
    TestDatabase t;
    fillKnownRows(t.db(), t.tr());
    const Login login = Login::of(t.dm().settings());
    const QString fbk = t.dir() + u"/MORVINT.FBK"_s;

    const Result b = backup(t.path(), fbk, login);
    QVERIFY2(b.code == TARNWELL_OK, qPrintable(b.message));
    QVERIFY(b.message.isEmpty());
    QVERIFY(QFileInfo(fbk).size() > 0);

    const QString restored = t.dir() + u"/RESTORED.FDB"_s;
    const Result r = restore(restored, fbk, login);
    QVERIFY2(r.code == 1, qPrintable(r.message));
    QCOMPARE(knownName(restored, t.dm().settings()), u"千代田区"_s);
}

void TestTarnwell::restoreOntoAnExistingFileIsRefused()
{
    TestDatabase t;
    fillKnownRows(t.db(), t.tr());
    const Login login = Login::of(t.dm().settings());
    const QString fbk = t.dir() + u"/MORVINT.FBK"_s;
    QCOMPARE(backup(t.path(), fbk, login).code, int(TARNWELL_OK));
    t.exec(u"DELETE FROM M_HOKENSYA WHERE HOKENSYA_NO = '131016'"_s);

    // the live database, open, and a closed copy of it: neither gets the backup's rows back
    const QString copy = t.dir() + u"/COPY.FDB"_s;
    QVERIFY(QFile::copy(t.path(), copy));
    for (const QString &target : QStringList{t.path(), copy}) {
        const Result r = restore(target, fbk, login);
        QCOMPARE(r.code, 0);
        QVERIFY2(r.message.contains(u"already exists"_s), qPrintable(r.message));
    }
    QCOMPARE(knownName(copy, t.dm().settings()), QString());
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM M_HOKENSYA WHERE HOKENSYA_NO = '131016'"_s), 0);
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM M_HOKENSYA"_s), 1500);
}

void TestTarnwell::truncatedBackupFailsAndLeavesNothing_data()
{
    QTest::addColumn<double>("fraction");
    QTest::newRow("cut in the metadata") << 0.05;
    QTest::newRow("cut in the data") << 0.5;
    QTest::newRow("last bytes missing") << 0.99;
}

void TestTarnwell::truncatedBackupFailsAndLeavesNothing()
{
    QFETCH(double, fraction);
    TestDatabase t;
    fillKnownRows(t.db(), t.tr());
    const Login login = Login::of(t.dm().settings());
    const QString fbk = t.dir() + u"/MORVINT.FBK"_s;
    QCOMPARE(backup(t.path(), fbk, login).code, int(TARNWELL_OK));
    const QString cut = t.dir() + u"/CUT.FBK"_s;
    truncate(fbk, cut, fraction);

    const QString target = t.dir() + u"/TEMP_MORVINT.FDB"_s;
    QElapsedTimer clock;
    clock.start();
    const Result r = restore(target, cut, login);
    QVERIFY2(clock.elapsed() < 15000, "the restore waited for input");
    QCOMPARE(r.code, 0);
    QVERIFY(!r.message.isEmpty());
    // said as a backup file cut short, not as any failure
    QVERIFY2(r.result == TARNWELL_FILE_DAMAGED, qPrintable(QString::number(r.result) + u' ' + r.message));
    QVERIFY2(!QFile::exists(target), "the half-restored database was left behind");

    // the live database beside it is as it was
    QCOMPARE(knownName(t.path(), t.dm().settings()), u"千代田区"_s);
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM M_HOKENSYA"_s), 1501);

    // replacing from it is reported as failed too
    const QString copy = t.dir() + u"/COPY.FDB"_s;
    t.db().close();
    QVERIFY(QFile::copy(t.path(), copy));
    const Result f = forceRestore(copy, cut, login);
    QVERIFY2(f.code == TARNWELL_FILE_DAMAGED, qPrintable(QString::number(f.code) + u' ' + f.message));
    QVERIFY(!f.message.isEmpty());
}

void TestTarnwell::forceRestoreRefusesTheOpenDatabase()
{
    TestDatabase t;
    fillKnownRows(t.db(), t.tr());
    const Login login = Login::of(t.dm().settings());
    const QString fbk = t.dir() + u"/MORVINT.FBK"_s;
    QCOMPARE(backup(t.path(), fbk, login).code, int(TARNWELL_OK));
    t.exec(u"UPDATE M_HOKENSYA SET HOKENSYA_NAME = '港区' WHERE HOKENSYA_NO = '131016'"_s);

    QVERIFY(t.db().connected());
    const Result refused = forceRestore(t.path(), fbk, login);
    QCOMPARE(refused.code, int(TARNWELL_REFUSED));
    QVERIFY(!refused.message.isEmpty());
    QCOMPARE(knownName(t.path(), t.dm().settings()), u"港区"_s);

    // closed, it is replaced by the backup's contents
    t.db().close();
    const Result replaced = forceRestore(t.path(), fbk, login);
    QVERIFY2(replaced.code == TARNWELL_OK, qPrintable(replaced.message));
    QCOMPARE(knownName(t.path(), t.dm().settings()), u"千代田区"_s);
}

void TestTarnwell::backupFileThatCannotBeMadeFails_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("a folder that does not exist") << u"no such folder"_s;
    QTest::newRow("a path under a regular file") << u"a file/bk"_s;
    QTest::newRow("a read-only disk") << u"read-only"_s;
}

// The backup file cannot be made where it is asked for: said as such, not as any failure.
void TestTarnwell::backupFileThatCannotBeMadeFails()
{
    QFETCH(QString, folder);
    TestDatabase t;
    {
        QFile file(t.dir() + u"/a file"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString readOnly = t.dir() + u"/read-only"_s;
    QVERIFY(QDir().mkdir(readOnly));
    bool mounted = false;
    const auto unmount = qScopeGuard([&] {
        if (mounted)
            QProcess::execute(u"umount"_s, {readOnly});
    });
    if (folder == u"read-only"_s) {
        // read-only for the administrator too, who passes every permission check
        mounted = QProcess::execute(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"ro,size=64k"_s, u"tmpfs"_s, readOnly}) == 0;
        if (!mounted)
            QSKIP("a read-only disk cannot be mounted here (mounting a tmpfs needs root)");
    }
    const Result r = backup(t.path(), t.dir() + u'/' + folder + u"/MORVINT.FBK"_s, Login::of(t.dm().settings()));
    QVERIFY2(r.code == TARNWELL_FILE_NOT_OPENED, qPrintable(QString::number(r.code) + u' ' + r.message));
    QVERIFY(!r.message.isEmpty());
    // and a database that isn't there
    const Result m = backup(t.dir() + u"/NONE.FDB"_s, t.dir() + u"/NONE.FBK"_s, Login::of(t.dm().settings()));
    QCOMPARE(m.code, int(TARNWELL_FAILED));
    QVERIFY(!QFile::exists(t.dir() + u"/NONE.FBK"_s) || QFileInfo(t.dir() + u"/NONE.FBK"_s).size() == 0);
}

void TestTarnwell::missingNamesAreRefused()
{
    char err[64] = "x";
    QCOMPARE(FireBuckup(nullptr, "/tmp/x.fbk", "SYSDBA", "", 0, err, sizeof err), int(TARNWELL_BAD_ARGUMENTS));
    QVERIFY(err[0] != '\0');
    int result = -1;
    QCOMPARE(FireRestore("/tmp/x.fdb", "", "SYSDBA", "", 0, nullptr, 0, &result), false);
    QCOMPARE(result, int(TARNWELL_BAD_ARGUMENTS));
    QCOMPARE(FireRestore("/tmp/x.fdb", "", "SYSDBA", "", 0, nullptr, 0, nullptr), false);
    QCOMPARE(FireForceRestore("", "/tmp/x.fbk", nullptr, nullptr, 0, err, 1), int(TARNWELL_BAD_ARGUMENTS));
    QCOMPARE(err[0], '\0'); // cut to the buffer, still terminated
}

// A server that takes the connection and never answers: each call gives up after the caller's
// connect timeout and says that the server was not reached, instead of holding its caller for the
// client library's minutes.
void TestTarnwell::silentServerEndsEachCallAtTheConnectTimeout()
{
    const SilentServer server;
    QVERIFY(server.port() > 0);
    const QString db = u"127.0.0.1/%1:/srv/MORVINT.FDB"_s.arg(server.port());
    const QString fbk = u"/srv/backup/MORVINT.FBK"_s;
    const Login login{"SYSDBA", "x", 1};
    QElapsedTimer clock;
    clock.start();
    const Result b = backup(db, fbk, login);
    QCOMPARE(b.code, int(TARNWELL_UNREACHABLE));
    QVERIFY(!b.message.isEmpty());
    QCOMPARE(forceRestore(db, fbk, login).code, int(TARNWELL_UNREACHABLE));
    const Result r = restore(db, fbk, login);
    QCOMPARE(r.code, 0);
    QVERIFY(!r.message.isEmpty());
    QVERIFY(server.reached());
    // one wait of a second each; the bound only tells the timeout from the library's own minutes
    QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
}

void TestTarnwell::remoteRoundTripThroughTheServer()
{
    const QString server = qEnvironmentVariable("MORVINT_TEST_SERVER");
    if (server.isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    ConnectionSettings s;
    s.Connect = 2;
    s.Host = server;
    s.User = u"SYSDBA"_s;
    s.Password = qEnvironmentVariable("MORVINT_TEST_PASSWORD", u"ploverhut"_s);
    // The server writes these files with its own rights.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
    s.Path = dir.filePath(u"MORVINT.FDB"_s);
    {
        TDatabase db;
        TTransaction tr(&db);
        db.setDefaultTransaction(&tr);
        db.DatabaseName = s.databaseName();
        db.UserName = s.User;
        db.Password = s.Password;
        CreateBaseDatabase(db, tr);
        fillKnownRows(db, tr);
        db.close();
    }
    const Login login = Login::of(s);
    const QString fbk = dir.filePath(u"MORVINT.FBK"_s); // a path on the server
    const Result b = backup(s.databaseName(), fbk, login);
    QVERIFY2(b.code == TARNWELL_OK, qPrintable(b.message));

    const QString restored = server + u":"_s + dir.filePath(u"RESTORED.FDB"_s);
    const Result r = restore(restored, fbk, login);
    QVERIFY2(r.code == 1, qPrintable(r.message));
    QCOMPARE(knownName(restored, s), u"千代田区"_s);

    // the server's password is checked: a wrong one fails the backup
    const Result wrong = backup(s.databaseName(), dir.filePath(u"WRONG.FBK"_s), {login.user, "wrong-password", 15});
    QCOMPARE(wrong.code, int(TARNWELL_FAILED));

    // a backup file the server cannot make (a file stands where its folder would be) is said to be one
    const Result nowhere = backup(s.databaseName(), dir.filePath(u"MORVINT.FBK/MORVINT.FBK"_s), login);
    QVERIFY2(nowhere.code == TARNWELL_FILE_NOT_OPENED, qPrintable(QString::number(nowhere.code) + u' ' + nowhere.message));
}

void TestTarnwell::killedServerEndsTheJobAsAConnectionLost_data()
{
    QTest::addColumn<QString>("job");
    QTest::newRow("backup") << u"backup"_s;
    QTest::newRow("restore") << u"restore"_s;
    QTest::newRow("restore replacing a database") << u"force"_s;
}

// The server is killed (SIGKILL) while it writes the backup file or the restored database: the job
// ends with the connection lost, its own result, not as a failure of the service or of the backup
// file, and the server (gone) is asked nothing more.
void TestTarnwell::killedServerEndsTheJobAsAConnectionLost()
{
    QFETCH(QString, job);
    if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    TestDatabase t;
    fillKnownRows(t.db(), t.tr());
    t.addBulkRows(3000);
    PrivateServer server(t.dir() + u"/fb"_s);
    QVERIFY(server.start());
    t.reachThrough(server.server());
    const ConnectionSettings s = t.dm().settings();
    Login login = Login::of(s);
    login.connectTimeout = kAnsweringServerTimeout;
    const QString fbk = t.dir() + u"/MORVINT.FBK"_s;
    QCOMPARE(backup(s.databaseName(), fbk, login).code, int(TARNWELL_OK));
    const QString onServer = s.Host + u':' + t.dir() + u'/';
    // the file the server writes while it works
    const QString written = job == u"backup"_s ? t.dir() + u"/KILLED.FBK"_s
                          : job == u"restore"_s ? t.dir() + u"/KILLED.FDB"_s
                                                : t.dir() + u"/TRIAL_KILLED.FDB"_s;
    std::atomic<bool> over{false};
    std::atomic<bool> killed{false};
    std::thread killer([&] {
        QDeadlineTimer deadline(120000);
        while (!over && !deadline.hasExpired() && QFileInfo(written).size() <= 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (over || deadline.hasExpired())
            return;
        server.kill();
        killed = true;
    });
    Result r;
    if (job == u"backup"_s) {
        r = backup(s.databaseName(), t.dir() + u"/KILLED.FBK"_s, login);
    } else if (job == u"restore"_s) {
        r = restore(onServer + u"KILLED.FDB"_s, fbk, login);
        r.code = r.result;
    } else {
        r = forceRestore(onServer + u"KILLED.FDB"_s, fbk, login);
    }
    over = true;
    killer.join();
    QVERIFY(killed);
    QVERIFY2(r.code == TARNWELL_CONNECTION_LOST, qPrintable(QString::number(r.code) + u": "_s + r.message));
}

void TestTarnwell::longJobOnASlowServerIsNotCutAndAStoppedOneIs_data()
{
    QTest::addColumn<bool>("isRestore");
    QTest::newRow("backup") << false;
    QTest::newRow("restore") << true;
}

// A slow server takes several times the connect timeout over a backup or a restore, answering
// every question late but within the timeout: the job is not cut, and what it made is whole. The
// same server stopped (SIGSTOP) in the middle of the job ends it within the timeout. The server is
// slow by what the test does, however busy the machine is (its load can only add to it): a proxy
// holds each of its answers back, and a backup writes into a pipe that the test leaves unread for
// twice the timeout, as a disk that the server waits on.
void TestTarnwell::longJobOnASlowServerIsNotCutAndAStoppedOneIs()
{
    QFETCH(bool, isRestore);
    if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    constexpr int bound = 6; // seconds: the connect timeout
    // The attach to a database that is not there yet takes eight answers, all within twice the
    // bound; the read of the restored database's state, five within the bound; a question to a
    // running service, one. A whole restore, those included, takes more than twenty.
    constexpr std::chrono::milliseconds hold{600};
    TestDatabase t;
    fillKnownRows(t.db(), t.tr());
    t.addBulkRows(3000);
    PrivateServer server(t.dir() + u"/fb"_s);
    QVERIFY(server.start());
    t.reachThrough(server.server());
    const SlowProxy slow(server.server(), hold);
    QVERIFY(!slow.server().isEmpty());
    const ConnectionSettings direct = t.dm().settings();
    ConnectionSettings s = direct;
    s.Host = slow.server();
    Login login = Login::of(s);
    login.connectTimeout = bound;
    const QString fbk = t.dir() + u"/MORVINT.FBK"_s;
    const QString onServer = s.Host + u':' + t.dir() + u'/'; // and a file name
    const QString directly = direct.Host + u':' + t.dir() + u'/';
    QCOMPARE(backup(direct.databaseName(), fbk, login).code, int(TARNWELL_OK));
    // Runs the job into Name through the proxy; once the server writes there, Then is done.
    auto run = [&](const QString &name, const std::function<void()> &then) {
        std::unique_ptr<SlowBackupFile> pipe;
        if (!isRestore)
            pipe = std::make_unique<SlowBackupFile>(t.dir() + u'/' + name + u".FBK"_s,
                                                    t.dir() + u'/' + name + u"_KEPT.FBK"_s,
                                                    std::chrono::seconds(2 * bound + 2));
        const QString restored = t.dir() + u'/' + name + u".FDB"_s;
        std::atomic<bool> over{false};
        std::thread watcher([&] {
            while (!over && (isRestore ? QFileInfo(restored).size() <= 0 : !pipe->opened()))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!over)
                then();
        });
        Result r = isRestore ? restore(onServer + name + u".FDB"_s, fbk, login)
                             : backup(s.databaseName(), t.dir() + u'/' + name + u".FBK"_s, login);
        if (isRestore)
            r.code = r.code == 1 ? TARNWELL_OK : TARNWELL_FAILED;
        over = true;
        watcher.join();
        server.resume();
        return r;
    };

    QElapsedTimer clock;
    clock.start();
    const Result whole = run(u"WHOLE"_s, [] {});
    const qint64 took = clock.elapsed();
    QVERIFY2(whole.code == TARNWELL_OK, qPrintable(whole.message));
    QVERIFY2(took > 2 * bound * 1000, qPrintable(u"%1 ms: not slow enough to tell"_s.arg(took)));
    if (!isRestore) {
        const Result r = restore(directly + u"WHOLE.FDB"_s, t.dir() + u"/WHOLE_KEPT.FBK"_s, login);
        QVERIFY2(r.code == 1, qPrintable(r.message));
    }
    QCOMPARE(knownName(directly + u"WHOLE.FDB"_s, direct), u"千代田区"_s);

    // stopped for good while it works, the server ends the job within the timeout (and the time
    // that an answer sent just before the stop is held back)
    std::atomic<qint64> stoppedAt{-1};
    clock.restart();
    const Result cut = run(u"CUT"_s, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        server.pause();
        stoppedAt = clock.elapsed();
    });
    const qint64 afterStop = clock.elapsed() - stoppedAt;
    QVERIFY2(isRestore ? cut.code == TARNWELL_FAILED : cut.code == TARNWELL_STOPPED_ANSWERING, qPrintable(cut.message));
    QVERIFY2(cut.message.contains(u"stopped answering"_s), qPrintable(cut.message));
    QVERIFY2(stoppedAt >= 0 && afterStop < bound * 1000 + hold.count() + 10000, qPrintable(QString::number(afterStop)));
}

void TestTarnwell::aCutEndsOnlyTheLibrarysOwnConnection_data()
{
    QTest::addColumn<bool>("toTheServer"); // the other connection goes to the same server and port
    QTest::addColumn<int>("opened");       // when: an OtherOpened
    QTest::newRow("to a listener of the test's own, while the library attaches") << false << int(WhileAttaching);
    QTest::newRow("to the same server and port, before the library's call") << true << int(BeforeTheCall);
    QTest::newRow("to the same server and port, while the job runs") << true << int(WhileTheJobRuns);
}

// A cut ends the library's own connection and nothing else of the process: here another thread has
// a connection of its own, to anywhere else opened while the library attaches (the server is
// stopped for a moment then), or to the same server and port opened before the library's call (as
// the program's own connection is) or while the job runs; the server then stops for good while it
// writes the backup (held by its backup file, a pipe). The library's call ends at the timeout; the
// other connection is not shut: it still carries bytes both ways, or, to the stopped server, still
// takes what is sent and has nothing to read. (One opened to the same server and port while the
// library attaches would be taken for the library's own, as tarnwell.h says.)
void TestTarnwell::aCutEndsOnlyTheLibrarysOwnConnection()
{
    QFETCH(bool, toTheServer);
    QFETCH(int, opened);
    if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    TestDatabase t;
    t.addBulkRows(2000); // more than a pipe holds: the server waits on its backup file
    PrivateServer server(t.dir() + u"/fb"_s);
    QVERIFY(server.start());
    t.reachThrough(server.server());
    const ConnectionSettings s = t.dm().settings();
    Login login = Login::of(s);
    login.connectTimeout = 3;
    const QString fbk = t.dir() + u"/MORVINT.FBK"_s;

    // a listener of the test's own on the loopback interface
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(listener >= 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    QVERIFY(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
    QVERIFY(::listen(listener, 1) == 0);
    QVERIFY(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) == 0);
    if (toTheServer)
        address.sin_port = htons(static_cast<uint16_t>(server.server().section(u'/', 1).toInt()));
    int client = -1;
    int accepted = -1;
    const auto closeAll = qScopeGuard([&] {
        for (const int fd : {client, accepted, listener})
            if (fd >= 0)
                ::close(fd);
    });
    const auto openOther = [&] {
        client = ::socket(AF_INET, SOCK_STREAM, 0);
        if (client >= 0 && ::connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
            && !toTheServer)
            accepted = ::accept(listener, nullptr, nullptr);
    };
    // the server's backup goes on until it is stopped: its file is not read meanwhile
    const SlowBackupFile file(fbk, t.dir() + u"/KEPT.FBK"_s, std::chrono::minutes(10));

    if (opened == BeforeTheCall)
        openOther();
    if (opened == WhileAttaching)
        server.pause();
    std::thread other([&] {
        if (opened == WhileAttaching) {
            // the library is attaching now, held by the stopped server
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            openOther();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            server.resume();
        }
        // the server writes the backup; it stops, now for good
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired() && !file.opened())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (opened == WhileTheJobRuns)
            openOther();
        server.pause();
    });
    QElapsedTimer clock;
    clock.start();
    const Result b = backup(s.databaseName(), fbk, login);
    other.join();
    QVERIFY2(b.code == TARNWELL_STOPPED_ANSWERING, qPrintable(b.message));
    QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));

    QVERIFY(client >= 0);
    char byte = 0;
    if (toTheServer) {
        // a socket shut down on this side has its end of file to read and refuses to send
        QCOMPARE(::recv(client, &byte, 1, MSG_DONTWAIT), ssize_t(-1));
        QCOMPARE(errno, EAGAIN);
        QCOMPARE(::send(client, "a", 1, MSG_NOSIGNAL), ssize_t(1));
        server.resume();
        return;
    }
    server.resume();
    QVERIFY(accepted >= 0);
    QCOMPARE(::send(client, "a", 1, MSG_NOSIGNAL), ssize_t(1));
    QCOMPARE(::recv(accepted, &byte, 1, 0), ssize_t(1));
    QCOMPARE(byte, 'a');
    QCOMPARE(::send(accepted, "b", 1, MSG_NOSIGNAL), ssize_t(1));
    QCOMPARE(::recv(client, &byte, 1, 0), ssize_t(1));
    QCOMPARE(byte, 'b');
}

// A backup and restores on a server leave the process whole: the program's connection, a later
// restore, the embedded engine first used after them and the process's own end all work, and the
// process ends by itself with 0 (an engine whose files were taken from under it aborts, most often
// at the end). Each run is a process of its own, started afresh, as each start of the program is.
void TestTarnwell::serverJobsLeaveTheProcessWhole()
{
    if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    for (int run = 1; run <= 3; ++run) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // the server writes its files there with its own rights
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"MORVINT_SERVER_JOBS_DIR"_s, dir.path());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        QVERIFY2(child.waitForFinished(600000), "the run did not end");
        QVERIFY2(child.exitStatus() == QProcess::NormalExit,
                 qPrintable(u"run %1 was ended by a signal (the process aborted)"_s.arg(run)));
        QVERIFY2(child.exitCode() == 0, qPrintable(u"run %1 ended with %2"_s.arg(run).arg(child.exitCode())));
    }
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString serverJobs = qEnvironmentVariable("MORVINT_SERVER_JOBS_DIR");
    if (!serverJobs.isEmpty())
        return runServerJobs(serverJobs);
    TestTarnwell t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_tarnwell.moc"
