#include "CpuLimit.h"
#include "DataModule1.h"
#include "FbDatabase.h"
#include "PrivateServer.h"
#include "Schema.h"
#include "SilentServer.h"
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
#include <functional>
#include <thread>

#ifndef Q_OS_WIN
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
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

// The name of insurer 131016 in the database, "" when there is none.
QString knownName(const QString &databaseName, const ConnectionSettings &s)
{
    TDatabase db;
    TTransaction tr(&db);
    db.setDefaultTransaction(&tr);
    db.DatabaseName = databaseName;
    db.UserName = s.User;
    db.Password = s.Password;
    TQuery q(&db, &tr);
    q.SQL << u"SELECT HOKENSYA_NAME FROM M_HOKENSYA WHERE HOKENSYA_NO = :NO"_s;
    q.paramByName(u"NO"_s).setAsString(u"131016"_s);
    q.open();
    const QString name = q.eof() ? QString() : q.fieldByName(u"HOKENSYA_NAME"_s).asString();
    q.close();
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
    void longJobOnASlowServerIsNotCutAndAStoppedOneIs_data();
    void longJobOnASlowServerIsNotCutAndAStoppedOneIs();
    void aCutEndsOnlyTheLibrarysOwnConnection_data();
    void aCutEndsOnlyTheLibrarysOwnConnection();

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


void TestTarnwell::longJobOnASlowServerIsNotCutAndAStoppedOneIs_data()
{
    QTest::addColumn<bool>("isRestore");
    QTest::addColumn<int>("permille"); // of one processor the server is given while it works
    QTest::addColumn<int>("rows");     // besides the known ones
    QTest::newRow("backup") << false << 10 << 30000;
    QTest::newRow("restore") << true << 25 << 0;
}

// A server that works slowly (held to a small share of one processor once the job is under way)
// takes several times the connect timeout over a backup or a restore: the job is not cut, and what
// it made is whole. The same server stopped (SIGSTOP) in the middle of the job ends it within the
// timeout.
void TestTarnwell::longJobOnASlowServerIsNotCutAndAStoppedOneIs()
{
    QFETCH(bool, isRestore);
    QFETCH(int, permille);
    QFETCH(int, rows);
    if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    TestDatabase t;
    fillKnownRows(t.db(), t.tr());
    t.addBulkRows(rows);
    PrivateServer server(t.dir() + u"/fb"_s);
    QVERIFY(server.start());
    CpuLimit limit(server.pid());
    if (!limit.ok())
        QSKIP(qPrintable(limit.why()));
    t.reachThrough(server.server());
    const ConnectionSettings s = t.dm().settings();
    Login login = Login::of(s);
    login.connectTimeout = 3;
    const QString fbk = t.dir() + u"/MORVINT.FBK"_s;
    const QString onServer = s.Host + u':' + t.dir() + u'/'; // and a file name
    QCOMPARE(backup(s.databaseName(), fbk, login).code, int(TARNWELL_OK));
    // Runs the job into Name; once the server writes there, it is slowed and Then is done.
    bool slowed = true;
    auto run = [&](const QString &name, const std::function<void()> &then) {
        const QString written = t.dir() + u'/' + name + (isRestore ? u".FDB"_s : u".FBK"_s);
        std::atomic<bool> over{false};
        std::thread watcher([&] {
            while (!over && QFileInfo(written).size() <= 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            slowed = !over && limit.set(permille) && slowed;
            if (!over)
                then();
        });
        Result r = isRestore ? restore(onServer + name + u".FDB"_s, fbk, login) : backup(s.databaseName(), written, login);
        if (isRestore)
            r.code = r.code == 1 ? TARNWELL_OK : TARNWELL_FAILED;
        over = true;
        watcher.join();
        server.resume();
        limit.set(0);
        return r;
    };

    QElapsedTimer clock;
    clock.start();
    const Result whole = run(u"WHOLE"_s, [] {});
    const qint64 took = clock.elapsed();
    QVERIFY2(whole.code == TARNWELL_OK, qPrintable(whole.message));
    QVERIFY(slowed);
    QVERIFY2(took > 2 * 3000, qPrintable(u"%1 ms: not slow enough to tell"_s.arg(took)));
    if (!isRestore) {
        const Result r = restore(onServer + u"WHOLE.FDB"_s, t.dir() + u"/WHOLE.FBK"_s, login);
        QVERIFY2(r.code == 1, qPrintable(r.message));
    }
    QCOMPARE(knownName(onServer + u"WHOLE.FDB"_s, s), u"千代田区"_s);

    // stopped for good while it works, the server ends the job within the timeout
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
    QVERIFY2(stoppedAt >= 0 && afterStop < 3000 + 1500, qPrintable(QString::number(afterStop)));
}

void TestTarnwell::aCutEndsOnlyTheLibrarysOwnConnection_data()
{
    QTest::addColumn<bool>("toTheServer"); // the other connection goes to the same server and port
    QTest::newRow("to a listener of the test's own") << false;
    QTest::newRow("to the same server and port") << true;
}

// A cut ends the library's own connection and nothing else of the process: here another thread
// opens a connection of its own while the library attaches (the server is stopped for a moment
// then), and the server then stops for good. The library's call ends at the timeout; the other
// thread's connection is not shut: it still carries bytes both ways, or, to the stopped server,
// still takes what is sent and has nothing to read.
void TestTarnwell::aCutEndsOnlyTheLibrarysOwnConnection()
{
    QFETCH(bool, toTheServer);
    if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    TestDatabase t;
    t.addBulkRows(12000); // enough that the server is caught at its work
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

    server.pause();
    std::thread other([&] {
        // the library is attaching now, held by the stopped server
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        client = ::socket(AF_INET, SOCK_STREAM, 0);
        if (client >= 0 && ::connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
            && !toTheServer)
            accepted = ::accept(listener, nullptr, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        server.resume();
        // the server writes the backup; it stops again, now for good
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && QFileInfo(fbk).size() <= 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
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

QTEST_GUILESS_MAIN(TestTarnwell)
#include "tst_tarnwell.moc"
