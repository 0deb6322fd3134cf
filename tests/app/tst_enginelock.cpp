#include "FbDatabase.h"
#include "SignalHandling.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <functional>

#include <sys/stat.h>
#include <sys/types.h>

using namespace Qt::StringLiterals;

// The embedded engine keeps a lock in a file that every program on the computer shares
// (fb12_trace in the engine's lock folder), a mutex that dies with no process: a program killed
// while it holds it leaves every later attach or create waiting for good inside the engine, as
// long as another program keeps the file open. Here the lock is made the real way, in a lock
// folder of the test's own (never the machine's /tmp/firebird): one child's engine takes the
// mutex and waits, holding it, for its audit configuration, a FIFO nobody writes to; a second
// child's engine opens the file and waits for the mutex; the first child is killed. The program
// then starts against that folder: it must say that the engine does not answer, and end.
namespace {

// The installed engine's root: plugins, messages, libraries.
QString systemFirebirdRoot()
{
    QStringList candidates;
    for (const QFileInfo &dir : QDir(u"/usr/lib"_s).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        candidates << dir.filePath() + u"/firebird/3.0"_s;
    candidates << u"/usr/lib/firebird/3.0"_s << u"/opt/firebird"_s;
    for (const QString &root : std::as_const(candidates))
        if (QFileInfo::exists(root + u"/firebird.msg"_s))
            return root;
    return QString();
}

// The child: attaches to Name with the embedded engine (it never comes back here while the engine
// waits).
int runChild(const QString &name)
{
    TDatabase db;
    db.DatabaseName = name;
    db.UserName = u"SYSDBA"_s;
    try {
        db.open();
    } catch (const FbError &) {
    }
    return 0;
}

QString readProc(qint64 pid, const char *what)
{
    QFile f(u"/proc/%1/%2"_s.arg(pid).arg(QLatin1StringView(what)));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

bool waitFor(const std::function<bool()> &condition, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        QThread::msleep(20);
    }
    return condition();
}

void makeBareDatabase(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    TDatabase db;
    db.DatabaseName = path;
    db.UserName = u"SYSDBA"_s;
    db.createDatabase();
    db.close();
}

} // namespace

class TestEngineLock : public QObject
{
    Q_OBJECT
private slots:
    void startSaysTheEngineDoesNotAnswerAndEnds_data();
    void startSaysTheEngineDoesNotAnswerAndEnds();
};

void TestEngineLock::startSaysTheEngineDoesNotAnswerAndEnds_data()
{
    QTest::addColumn<bool>("databaseExists");
    QTest::newRow("first start: the create waits") << false;
    QTest::newRow("database there: the attach waits") << true;
}

void TestEngineLock::startSaysTheEngineDoesNotAnswerAndEnds()
{
    QFETCH(bool, databaseExists);
    const QString system = systemFirebirdRoot();
    if (system.isEmpty())
        QSKIP("no Firebird 3 engine installed");

    QTemporaryDir work;
    const QString locks = work.filePath(u"lock"_s);
    const QString root = work.filePath(u"root"_s);
    QVERIFY(QDir().mkpath(locks));
    QVERIFY(QDir().mkpath(root));
    for (const char *entry : {"firebird.msg", "plugins", "lib", "plugins.conf"})
        if (QFileInfo::exists(system + u'/' + QLatin1StringView(entry)))
            QVERIFY(QFile::link(system + u'/' + QLatin1StringView(entry), root + u'/' + QLatin1StringView(entry)));
    const QString fifo = work.filePath(u"audit.fifo"_s);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    {
        QFile conf(root + u"/firebird.conf"_s);
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("AuditTraceConfigFile = " + QFile::encodeName(fifo) + "\n");
    }

    QTemporaryDir home;
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString dataHome = home.filePath(u".local/share"_s);
    const QString database = dataHome + u"/quelbe/FBDATA/MORVINT.FDB"_s;
    if (databaseExists)
        makeBareDatabase(database); // with this test's own lock folder, not the stuck one

    QProcessEnvironment childEnv = QProcessEnvironment::systemEnvironment();
    childEnv.insert(u"MORVINT_ENGINE_CHILD"_s, work.filePath(u"NONE.FDB"_s));
    childEnv.insert(u"FIREBIRD_LOCK"_s, locks);
    QProcess holder, waiter;
    const auto cleanUp = qScopeGuard([&] {
        for (QProcess *p : {&holder, &waiter})
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished();
            }
    });

    // The holder's engine takes the lock and waits, holding it, for its audit configuration.
    QProcessEnvironment holderEnv = childEnv;
    holderEnv.insert(u"FIREBIRD"_s, root);
    holder.setProcessEnvironment(holderEnv);
    holder.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(holder.waitForStarted());
    const qint64 holderPid = holder.processId();
    // It maps the lock's file, takes the lock, then opens the FIFO and waits there for a writer.
    QVERIFY2(waitFor([&] { return readProc(holderPid, "maps").contains(u"/fb12_trace"_s); }, 30000),
             "the first child's engine did not open the lock's file");
    QVERIFY2(waitFor([&] {
                 const QString wchan = readProc(holderPid, "wchan");
                 // where the kernel does not say, the moment from the mapping to the FIFO suffices
                 return wchan == u"wait_for_partner"_s || wchan.isEmpty() || wchan == u"0"_s;
             }, 30000),
             "the first child's engine did not wait for its audit configuration");
    QTest::qWait(300);
    QCOMPARE(holder.state(), QProcess::Running);
    // The waiter's engine keeps the lock's file open while it waits for the lock.
    waiter.setProcessEnvironment(childEnv);
    waiter.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(waiter.waitForStarted());
    const qint64 waiterPid = waiter.processId();
    QVERIFY2(waitFor([&] { return readProc(waiterPid, "maps").contains(u"/fb12_trace"_s); }, 30000),
             "the second child's engine did not open the lock's file");
    // Killed while it holds the lock: nothing ever lets it go.
    holder.kill();
    QVERIFY(holder.waitForFinished());
    QCOMPARE(waiter.state(), QProcess::Running);

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, home.path());
    env.insert(u"XDG_DATA_HOME"_s, dataHome);
    env.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u".config"_s));
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"FIREBIRD_LOCK"_s, locks);
    env.insert(u"MORVINT_CONNECT_TIMEOUT"_s, u"2"_s);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(MORVINT_EXE), {});
    QVERIFY(program.waitForStarted());
    const auto endProgram = qScopeGuard([&] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    });
    // Its message box has nobody to close it here; a TERM (a logout) ends the program wherever it
    // is once its handling of the signal is in place (a slow start gets there later): still
    // waiting for the engine, or showing what it found.
    QTRY_VERIFY_WITH_TIMEOUT(handlesTermination(program.processId()), 120000);
    QTest::qWait(1000);
    QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
    // the bound tells an end from a wait for good: the program waits two seconds for the engine
    QVERIFY2(program.waitForFinished(30000), "the program kept waiting for the engine");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString said = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(said.contains(u"データベースエンジン（Firebird）が応答しません（2 秒待っても応答がありません）。"_s), qPrintable(said));
    QVERIFY2(said.contains(u"（ロックのフォルダ："_s + locks + u"）"_s), qPrintable(said));
    QVERIFY2(said.contains(u"データベースを使っているほかのプログラムをすべて終了してから"_s), qPrintable(said));
    QVERIFY2(said.contains(u"コンピュータを再起動してください。"_s), qPrintable(said));
    QVERIFY2(said.contains(u"プログラムを終了します。"_s), qPrintable(said));
    // a first start left no database behind
    QCOMPARE(QFileInfo::exists(database), databaseExists);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString child = qEnvironmentVariable("MORVINT_ENGINE_CHILD");
    if (!child.isEmpty())
        return runChild(child);
    TestEngineLock t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_enginelock.moc"
