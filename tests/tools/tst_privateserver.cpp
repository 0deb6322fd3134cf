#include "PrivateServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

// A test's own server goes with the test, however the test ends: a test process that aborts or
// is killed (SIGKILL, nothing of it runs any more), with its server running or stopped (SIGSTOP),
// leaves no server behind. The test process here is a child of this one that starts its server
// as every test does and then ends the way the row says.
namespace {

// The child: starts a server in Folder, says its pid, and ends as How says.
int runChild(const QString &folder, const QString &how)
{
    PrivateServer server(folder);
    if (!server.start())
        return 3;
    if (how == u"paused"_s)
        server.pause();
    std::printf("server %lld\n", static_cast<long long>(server.pid()));
    std::fflush(stdout);
    if (how == u"abort"_s)
        std::abort();
    for (;;) // the parent kills it
        QThread::sleep(60);
}

// Whether Pid is gone (reaped, or ended and not yet reaped).
bool gone(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z";
}

} // namespace

class TestPrivateServer : public QObject
{
    Q_OBJECT
private slots:
    void serverGoesWithTheTestHoweverItEnds_data();
    void serverGoesWithTheTestHoweverItEnds();
};

void TestPrivateServer::serverGoesWithTheTestHoweverItEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("abort") << u"abort"_s;
    QTest::newRow("SIGKILL") << u"kill"_s;
    QTest::newRow("SIGKILL, server stopped") << u"paused"_s;
}

void TestPrivateServer::serverGoesWithTheTestHoweverItEnds()
{
    if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    QFETCH(QString, how);
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"fb"_s);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"MORVINT_PRIVATE_SERVER_CHILD"_s, folder);
    env.insert(u"MORVINT_PRIVATE_SERVER_END"_s, how);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    qint64 serverPid = 0;
    // Should the server outlive the child, it is stopped here, so that the failure leaves nothing.
    const auto cleanUp = qScopeGuard([&] {
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished();
        }
        if (serverPid > 0 && !gone(serverPid)) {
            ::kill(pid_t(serverPid), SIGKILL);
            ::kill(pid_t(serverPid), SIGCONT);
        }
    });
    QByteArray out;
    while (!out.contains('\n') && child.waitForReadyRead(120000))
        out += child.readAllStandardOutput();
    QVERIFY2(out.startsWith("server "), out.constData());
    serverPid = out.mid(7).trimmed().toLongLong();
    QVERIFY(serverPid > 0);
    QVERIFY(!gone(serverPid));
    QCOMPARE(QFileInfo(QFileInfo(u"/proc/%1/exe"_s.arg(serverPid)).canonicalFilePath()).fileName(), u"firebird"_s);

    if (how != u"abort"_s)
        QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    // The server's end follows the child's; the bound only tells that from a server left running.
    QDeadlineTimer deadline(120000);
    while (!gone(serverPid) && !deadline.hasExpired())
        QThread::msleep(50);
    QVERIFY2(gone(serverPid), qPrintable(u"the server (pid %1) outlived its test process"_s.arg(serverPid)));
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString child = qEnvironmentVariable("MORVINT_PRIVATE_SERVER_CHILD");
    if (!child.isEmpty())
        return runChild(child, qEnvironmentVariable("MORVINT_PRIVATE_SERVER_END"));
    TestPrivateServer t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_privateserver.moc"
