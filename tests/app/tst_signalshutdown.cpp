#include "FbDatabase.h"
#include "PrivateServer.h"
#include "Schema.h"
#include "ServerBound.h"
#include "SignalHandling.h"
#include "SignalShutdown.h"
#include "UnitDataVersionUp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

using namespace Qt::StringLiterals;

// A real TERM or INT to a real process: the client library's engine must not die under the
// program, the program must end on its own, and what it had open must be committed.

namespace {

void login(TDatabase &db)
{
    db.UserName = qEnvironmentVariable("ISC_USER", u"SYSDBA"_s);
    db.Password = qEnvironmentVariable("ISC_PASSWORD", u"ploverhut"_s);
}

qint64 scalar(const QString &path, const QString &sql)
{
    TDatabase db;
    TTransaction tr(&db);
    db.setDefaultTransaction(&tr);
    db.DatabaseName = path;
    login(db);
    TQuery q(&db, &tr);
    q.SQL << sql;
    q.open();
    const qint64 v = q.eof() ? -1 : q.field(0).asInt64();
    q.close();
    tr.commit();
    db.close();
    return v;
}

// The child: holds an uncommitted row on the database at Path, waits in its event loop, and on
// the signal closes the connection as the program does at its end.
int runChild(const QString &path)
{
    TDatabase db;
    TTransaction tr(&db);
    db.setDefaultTransaction(&tr);
    db.DatabaseName = path;
    login(db);
    InstallSignalShutdown([] { QCoreApplication::exit(0); });
    TQuery q(&db, &tr);
    q.SQL << u"INSERT INTO KYUFU_MAXMONTH (KYUFU_MONTH) VALUES (202612)"_s;
    q.execSQL();
    std::printf("ready\n");
    std::fflush(stdout);
    const int rc = QCoreApplication::exec();
    try {
        db.close(); // commits
    } catch (const FbError &e) {
        std::fprintf(stderr, "close failed: %s\n", e.what());
        return 2;
    }
    return SignalShutdownRequested() ? rc : 3;
}

void makeDatabase(const QString &path, bool ownEstablishment)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    TDatabase db;
    TTransaction tr(&db);
    db.setDefaultTransaction(&tr);
    db.DatabaseName = path;
    login(db);
    CreateBaseDatabase(db, tr);
    QVERIFY(UpgradeDataVersion(&db, &tr).ok);
    if (ownEstablishment) {
        TQuery q(&db, &tr);
        q.SQL << u"INSERT INTO M_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, TAJIGYOUSYO)"_s
              << u"VALUES (1, '1400000001', 'OWN', 0)"_s;
        q.execSQL();
        tr.commit();
    }
    db.close();
}

} // namespace

class TestSignalShutdown : public QObject
{
    Q_OBJECT
private slots:
    void signalKeepsTheConnectionAndCommitsWhatIsOpen_data();
    void signalKeepsTheConnectionAndCommitsWhatIsOpen();
    void programEndsOnASignal_data();
    void programEndsOnASignal();
    void stoppedServerLetsTheSignalEndTheProgram();
    void stoppedServerAtTheStartDialogLetsTheSignalEndTheProgram();
};

void TestSignalShutdown::signalKeepsTheConnectionAndCommitsWhatIsOpen_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("TERM") << int(SIGTERM);
    QTest::newRow("INT") << int(SIGINT);
}

void TestSignalShutdown::signalKeepsTheConnectionAndCommitsWhatIsOpen()
{
    QFETCH(int, signal);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"MORVINT.FDB"_s);
    makeDatabase(path, false);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"MORVINT_SIGNAL_CHILD"_s, path);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    QByteArray out;
    while (!out.contains("ready") && child.waitForReadyRead(60000))
        out += child.readAllStandardOutput();
    QVERIFY2(out.contains("ready"), out.constData());
    QCOMPARE(::kill(pid_t(child.processId()), signal), 0);
    // the bound only tells an end from a hang; the program's own end takes a moment
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(scalar(path, u"SELECT COUNT(*) FROM KYUFU_MAXMONTH WHERE KYUFU_MONTH = 202612"_s), 1);
}

void TestSignalShutdown::programEndsOnASignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("startDialog");
    QTest::newRow("TERM, main window") << int(SIGTERM) << false;
    QTest::newRow("INT, main window") << int(SIGINT) << false;
    QTest::newRow("TERM, start dialog open") << int(SIGTERM) << true;
}

// The program itself, as a logout or Ctrl+C in its terminal would end it.
void TestSignalShutdown::programEndsOnASignal()
{
    QFETCH(int, signal);
    QFETCH(bool, startDialog);
    QTemporaryDir home;
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString dataHome = home.filePath(u".local/share"_s);
    const QString path = dataHome + u"/quelbe/FBDATA/MORVINT.FDB"_s;
    makeDatabase(path, !startDialog);

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, home.path());
    env.insert(u"XDG_DATA_HOME"_s, dataHome);
    env.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u".config"_s));
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(MORVINT_EXE), {});
    QVERIFY(program.waitForStarted());
    // Its handling of the signal comes early in its start (a slow start reaches it later); the
    // signal may then find it anywhere in the rest.
    QTRY_VERIFY_WITH_TIMEOUT(handlesTermination(program.processId()), 120000);
    QTest::qWait(1500);
    QCOMPARE(program.state(), QProcess::Running);
    QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
    QVERIFY2(program.waitForFinished(30000), "the program kept running after the signal");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // closed cleanly: the database opens and holds what the start recorded
    QCOMPARE(scalar(path, u"SELECT MAX(VERSION_NO) FROM DATAVERSION"_s), 14);
}

// The database's server takes the connection and then stops (SIGSTOP: it keeps its sockets and
// answers nothing). The signal still ends the program: its close, which commits and detaches,
// gives up at the connect timeout and says so, instead of waiting for as long as the server hangs.
void TestSignalShutdown::stoppedServerLetsTheSignalEndTheProgram()
{
    if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
    PrivateServer server(dir.filePath(u"fb"_s));
    QVERIFY(server.start());
    const QString name = server.server() + u':' + dir.filePath(u"MORVINT.FDB"_s);
    qputenv("ISC_PASSWORD", qgetenv("MORVINT_TEST_PASSWORD").isEmpty() ? QByteArray("ploverhut") : qgetenv("MORVINT_TEST_PASSWORD"));
    makeDatabase(name, false);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"MORVINT_SIGNAL_CHILD"_s, name);
    env.insert(u"MORVINT_CONNECT_TIMEOUT"_s, QString::number(kAnsweringServerTimeout));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    QByteArray out;
    while (!out.contains("ready") && child.waitForReadyRead(60000))
        out += child.readAllStandardOutput();
    QVERIFY2(out.contains("ready"), out.constData());
    server.pause();
    const auto goOn = qScopeGuard([&] { server.resume(); });
    QCOMPARE(::kill(pid_t(child.processId()), SIGTERM), 0);
    // the bound tells an end from a hang: the close waits its connect timeout for the server, not
    // for ever
    const bool ended = child.waitForFinished(kAnsweringServerTimeout * 12000);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    QVERIFY2(ended, "the program kept running after the signal");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // the close said that the server stopped answering, in the office's words
    QCOMPARE(child.exitCode(), 2);
    const QString said = QString::fromUtf8(child.readAllStandardError());
    QVERIFY2(said.contains(u"が応答しなくなりました（%1 秒待っても応答がありません）"_s.arg(kAnsweringServerTimeout)),
             qPrintable(said));
}

// The program itself, its database on a server that takes the connection and then stops (SIGSTOP)
// while the start dialog is open; then a TERM, as a logout sends. (The program's bound leaves the
// server room to answer the start before the stop, however slow the start.) The start's commit after the
// dialog gives up at the connect timeout, and the program ends instead of waiting for as long as
// the server hangs.
void TestSignalShutdown::stoppedServerAtTheStartDialogLetsTheSignalEndTheProgram()
{
    if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
    PrivateServer server(dir.filePath(u"fb"_s));
    QVERIFY(server.start());
    const QString path = dir.filePath(u"MORVINT.FDB"_s);
    const QByteArray password = qgetenv("MORVINT_TEST_PASSWORD").isEmpty() ? QByteArray("ploverhut") : qgetenv("MORVINT_TEST_PASSWORD");
    qputenv("ISC_PASSWORD", password);
    makeDatabase(server.server() + u':' + path, false); // no own establishment: the start dialog comes

    QTemporaryDir home;
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString dataHome = home.filePath(u".local/share"_s);
    QVERIFY(QDir().mkpath(dataHome + u"/quelbe"_s));
    {
        QFile ini(dataHome + u"/quelbe/"_s + QFileInfo(QStringLiteral(MORVINT_EXE)).completeBaseName() + u".ini"_s);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[DATABASE]\r\nConnect=2\r\nIP=" + server.server().toUtf8() + "\r\nPath=" + path.toUtf8()
                  + "\r\nUser=SYSDBA\r\nPassword=" + password + "\r\n");
    }
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, home.path());
    env.insert(u"XDG_DATA_HOME"_s, dataHome);
    env.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u".config"_s));
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"MORVINT_CONNECT_TIMEOUT"_s, QString::number(kAnsweringServerTimeout));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(MORVINT_EXE), {});
    QVERIFY(program.waitForStarted());
    const auto endProgram = qScopeGuard([&] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    });

    // At the start dialog: the program's connection has read the establishments in a transaction
    // that the start commits after the dialog. The start's look at the database before it is a
    // transaction too, committed at once: the one sought is still open after the look could have
    // ended, so the server is not stopped in the middle of the look.
    auto openTransaction = [&]() -> qint64 {
        TDatabase db;
        TTransaction tr(&db);
        db.setDefaultTransaction(&tr);
        db.DatabaseName = server.server() + u':' + path;
        login(db);
        TQuery q(&db, &tr);
        q.SQL << u"SELECT MIN(T.MON$TRANSACTION_ID) FROM MON$ATTACHMENTS A"_s
              << u"JOIN MON$TRANSACTIONS T ON T.MON$ATTACHMENT_ID = A.MON$ATTACHMENT_ID"_s
              << u"WHERE A.MON$REMOTE_PID = :PID"_s;
        q.bind(u"PID"_s, program.processId());
        q.open();
        const qint64 id = q.field(0).isNull() ? 0 : q.field(0).asInt64();
        q.close();
        tr.commit();
        db.close();
        return id;
    };
    // One transaction seen open, and the same one still open half a second later; once true it
    // stays true while the dialog is open, so Qt Test's further looks at it agree.
    qint64 seen = 0;
    const auto stillOpen = [&] {
        if (seen != 0 && openTransaction() == seen)
            return true;
        seen = openTransaction();
        QTest::qWait(500);
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(stillOpen(), 120000);
    server.pause();
    const auto goOn = qScopeGuard([&] { server.resume(); });
    QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
    // the bound tells an end from a hang: the commit waits its connect timeout for the server, not
    // for ever
    QVERIFY2(program.waitForFinished(kAnsweringServerTimeout * 12000), "the program kept running after the signal");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString child = qEnvironmentVariable("MORVINT_SIGNAL_CHILD");
    if (!child.isEmpty())
        return runChild(child);
    TestSignalShutdown t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_signalshutdown.moc"
