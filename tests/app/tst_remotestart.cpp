#include "DataModule1.h"
#include "FormLogin.h"
#include "FormMain.h"
#include "FormPnl.h"
#include "Form_Message.h"
#include "LargeOffscreen.h"
#include "OpenWindow.h"
#include "PrivateServer.h"
#include "ProgramStart.h"
#include "Schema.h"
#include "ScriptedPrompter.h"
#include "ServerBound.h"
#include "SilentServer.h"
#include "StepHook.h"
#include "TestDatabase.h"
#include "UnitApplication.h"
#include "UnitDataVersionUp.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

using namespace Qt::StringLiterals;

// A start against a database server that takes the connection and never answers: while the
// program waits it shows that it is connecting, the notice goes when the connect timeout ends
// the wait, the failure is said after it, and the main window still comes. A server that takes
// the connection and then stops (SIGSTOP) anywhere in the start holds it no longer than the
// connect timeout either.
namespace {

// Writes down when a connecting notice is shown and hidden, and how many messages had been said
// by then.
class NoticeWatch : public QObject
{
public:
    explicit NoticeWatch(const ScriptedPrompter &prompter) : m_prompter(prompter) {}
    QStringList events;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (auto *w = qobject_cast<TFormMessage *>(o)) {
            const QString said = u" after %1 messages"_s.arg(m_prompter.log.size());
            if (e->type() == QEvent::Show)
                events << u"shown: "_s + w->PanelMessage->text() + said;
            else if (e->type() == QEvent::Hide)
                events << u"hidden"_s + said;
        }
        return false;
    }

private:
    const ScriptedPrompter &m_prompter;
};

// Calls Then once, the moment the connecting notice goes (the attach has come back).
class AttachWatch : public QObject
{
public:
    explicit AttachWatch(std::function<void()> then) : m_then(std::move(then)) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (m_then && e->type() == QEvent::Hide && qobject_cast<TFormMessage *>(o))
            std::exchange(m_then, nullptr)();
        return false;
    }

private:
    std::function<void()> m_then;
};

// The settings of a workstation whose database is Path on Server, in a home of Home's own.
void settleRemoteSettings(const QTemporaryDir &home, const QString &server, const QString &path)
{
    qputenv("XDG_DATA_HOME", (home.path() + u"/.local/share"_s).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (home.path() + u"/run"_s).toLocal8Bit());
    QDir().mkpath(home.path() + u"/run"_s);
    QFile::setPermissions(home.path() + u"/run"_s, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    SettleApplicationPaths(exe.completeBaseName(), exe.absolutePath());
    WriteIniString(u"DATABASE"_s, u"Connect"_s, u"2"_s);
    WriteIniString(u"DATABASE"_s, u"IP"_s, server);
    WriteIniString(u"DATABASE"_s, u"Path"_s, path);
    WriteIniString(u"DATABASE"_s, u"User"_s, u"SYSDBA"_s);
    WriteIniString(u"DATABASE"_s, u"Password"_s, qEnvironmentVariable("MORVINT_TEST_PASSWORD", u"ploverhut"_s));
}

} // namespace

class TestRemoteStart : public QObject
{
    Q_OBJECT
private slots:
    void silentServerShowsTheConnectingNoticeUntilTheTimeout();
    void serverStoppedDuringTheStartIsSaidAtTheTimeout_data();
    void serverStoppedDuringTheStartIsSaidAtTheTimeout();
    void byteOrderMarksBeforeTheSettingsReachTheServer_data();
    void byteOrderMarksBeforeTheSettingsReachTheServer();
    void firstStartOnAServerWithoutTheDatabase_data();
    void firstStartOnAServerWithoutTheDatabase();

private:
    bool startServer();

    QTemporaryDir m_serverDir;
    std::unique_ptr<PrivateServer> m_server;
};

// The test's own server, started once.
bool TestRemoteStart::startServer()
{
    if (m_server)
        return true;
    QFile::setPermissions(m_serverDir.path(), QFileDevice::Permissions(0x7777));
    m_server = std::make_unique<PrivateServer>(m_serverDir.filePath(u"fb"_s));
    return m_server->start();
}

void TestRemoteStart::silentServerShowsTheConnectingNoticeUntilTheTimeout()
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", (home.path() + u"/.local/share"_s).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (home.path() + u"/run"_s).toLocal8Bit());
    QDir().mkpath(home.path() + u"/run"_s);
    QFile::setPermissions(home.path() + u"/run"_s, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const SilentServer server;
    QVERIFY(server.port() > 0);
    const QString host = u"127.0.0.1/%1"_s.arg(server.port());
    // The settings of a workstation whose database lies on that server.
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    SettleApplicationPaths(exe.completeBaseName(), exe.absolutePath());
    WriteIniString(u"DATABASE"_s, u"Connect"_s, u"2"_s);
    WriteIniString(u"DATABASE"_s, u"IP"_s, host);
    WriteIniString(u"DATABASE"_s, u"Path"_s, u"/srv/MORVINT.FDB"_s);

    // The connect timeout of the settings' environment, shortened from 15 s.
    qputenv("MORVINT_CONNECT_TIMEOUT", "2");
    ScriptedPrompter prompter;
    QStringList warnings;
    QPointer<TfrmMain> win;
    NoticeWatch watch(prompter);
    qApp->installEventFilter(&watch);
    {
        ProgramStart program(prompter);
        program.showWarning = [&](const QString &text) { warnings << text; };
        const ProgramStart::Stage stage = program.start();
        qApp->removeEventFilter(&watch);
        QCOMPARE(stage, ProgramStart::Stage::Running);
        QVERIFY(server.reached());
        QCOMPARE(watch.events, (QStringList{u"shown: データベースサーバー %1 に接続しています．．． after 0 messages"_s.arg(host),
                                            u"hidden after 0 messages"_s}));
        QCOMPARE(prompter.log.size(), 1);
        QCOMPARE(prompter.log[0].kind, u"error"_s);
        // in the office's words first, naming the host, the path and the wait
        QVERIFY2(prompter.log[0].text.startsWith(u"データベースサーバー %1 に接続できませんでした（2 秒待っても"_s.arg(host)),
                 qPrintable(prompter.log[0].text));
        QVERIFY2(prompter.log[0].text.contains(u"/srv/MORVINT.FDB"_s), qPrintable(prompter.log[0].text));
        QVERIFY2(prompter.log[0].text.contains(host + u":/srv/MORVINT.FDB"_s), qPrintable(prompter.log[0].text));
        QVERIFY(warnings.isEmpty());
        win = program.MainWindow();
        QVERIFY(win && win->isVisible());
    }
    QVERIFY(!win);
}

void TestRemoteStart::serverStoppedDuringTheStartIsSaidAtTheTimeout_data()
{
    QTest::addColumn<bool>("atTheStartDialog");
    // the start's own reads: whether the database is shut down, when it was made
    QTest::newRow("after the attach") << false;
    // the start's commit after the dialog, and the upgrade
    QTest::newRow("at the start dialog") << true;
}

// The server takes the connection and then stops. The start says that it stopped answering,
// once, at the connect timeout, opens no screen, and the main window still comes. The timeout
// leaves the server room to answer what the start asks before the stop, however busy the machine.
void TestRemoteStart::serverStoppedDuringTheStartIsSaidAtTheTimeout()
{
    if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    QFETCH(bool, atTheStartDialog);
    QVERIFY(startServer());
    TestDatabase t; // no own establishment: the start dialog comes
    t.db().close();
    QTemporaryDir home;
    settleRemoteSettings(home, m_server->server(), t.path());
    qputenv("MORVINT_CONNECT_TIMEOUT", QByteArray::number(kAnsweringServerTimeout));

    // Should the start wait for the stopped server, the server runs again long after the connect
    // timeout, so that the test ends and says so.
    std::atomic<bool> done{false};
    std::atomic<bool> rescued{false};
    std::thread rescue([&] {
        QDeadlineTimer deadline(kAnsweringServerTimeout * 12000);
        while (!done) {
            if (deadline.hasExpired() && !rescued.exchange(true))
                m_server->resume();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const auto finish = qScopeGuard([&] {
        done = true;
        rescue.join();
    });

    ScriptedPrompter prompter;
    QStringList warnings;
    bool dialogShown = false;
    AttachWatch attached([&] {
        if (!atTheStartDialog)
            m_server->pause();
    });
    QTimer dialogWatch;
    dialogWatch.setInterval(0);
    QObject::connect(&dialogWatch, &QTimer::timeout, [&] {
        TfrmLogin *dialog = ShownWindow<TfrmLogin>();
        if (!dialog || dialogShown)
            return;
        dialogShown = true;
        if (atTheStartDialog)
            m_server->pause();
        QTest::mouseClick(dialog->btnJigyousyo, Qt::LeftButton, {}, QPoint(5, 5)); // 事業所登録
    });
    QPointer<TfrmMain> win;
    {
        ProgramStart program(prompter);
        program.showWarning = [&](const QString &text) { warnings << text; };
        qApp->installEventFilter(&attached);
        dialogWatch.start();
        const ProgramStart::Stage stage = program.start();
        dialogWatch.stop();
        qApp->removeEventFilter(&attached);
        QCOMPARE(stage, ProgramStart::Stage::Running);
        // the start ended while the server was still stopped: it waited the connect timeout, not
        // for the server
        QVERIFY2(!rescued, "the start waited until the stopped server ran again");
        // a start cut short at its own reads shows no dialog
        QCOMPARE(dialogShown, atTheStartDialog);
        QCOMPARE(prompter.log.size(), 1);
        QCOMPARE(prompter.log[0].kind, u"error"_s);
        QVERIFY2(prompter.log[0].text.startsWith(
                     u"データベースサーバー %1 が応答しなくなりました（%2 秒待っても応答がありません）。"_s.arg(m_server->server())
                         .arg(kAnsweringServerTimeout)),
                 qPrintable(prompter.log[0].text));
        QVERIFY(warnings.isEmpty());
        win = program.MainWindow();
        QVERIFY(win && win->isVisible());
        // no screen asks the stopped server again
        QVERIFY(!win->FormPanel1->CurrentForm());
        QVERIFY(!program.Database()->DB_MORVINT.connected());
        m_server->resume();
    }
    QVERIFY(!win);
}

void TestRemoteStart::byteOrderMarksBeforeTheSettingsReachTheServer_data()
{
    QTest::addColumn<int>("marks");
    QTest::newRow("1 mark") << 1;
    QTest::newRow("3 marks") << 3;
}

// Settings for the test server that an editor gave several byte-order marks in front: the start
// reads them as written, attaches to the server and makes no database on this machine.
void TestRemoteStart::byteOrderMarksBeforeTheSettingsReachTheServer()
{
    const QString server = qEnvironmentVariable("MORVINT_TEST_SERVER");
    if (server.isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    QFETCH(int, marks);
    TestDatabase t;
    // One own establishment: the start goes to the main window without its dialog.
    t.exec(u"INSERT INTO M_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, TAJIGYOUSYO) "
           "VALUES (1, '1370000001', 'さくら', 0)"_s);
    t.db().close();
    QTemporaryDir home;
    settleRemoteSettings(home, server, t.path());
    QByteArray ini;
    {
        QFile f(IniFileName);
        QVERIFY(f.open(QIODevice::ReadWrite));
        ini = QByteArray("\xEF\xBB\xBF").repeated(marks) + f.readAll();
        QVERIFY(f.resize(0));
        QCOMPARE(f.write(ini), ini.size());
    }

    ScriptedPrompter prompter;
    QStringList warnings;
    // A start that made a new, empty database here would show its start dialog: it is ended at
    // once, so that the test fails here instead of waiting for a click.
    bool dialogShown = false;
    QTimer dialogWatch;
    dialogWatch.setInterval(20);
    QObject::connect(&dialogWatch, &QTimer::timeout, [&] {
        if (TfrmLogin *dialog = ShownWindow<TfrmLogin>(); dialog && !dialogShown) {
            dialogShown = true;
            QTest::mouseClick(dialog->PanelJigyousyo->isVisible() ? dialog->btnEnd_1 : dialog->btnEnd, Qt::LeftButton, {},
                              QPoint(5, 5));
        }
    });
    {
        ProgramStart program(prompter);
        program.showWarning = [&](const QString &text) { warnings << text; };
        dialogWatch.start();
        const ProgramStart::Stage stage = program.start();
        dialogWatch.stop();
        QVERIFY(!dialogShown);
        QCOMPARE(stage, ProgramStart::Stage::Running);
        const TDM1 &dm = *program.Database();
        QVERIFY(dm.settings().isRemote());
        QCOMPARE(dm.DB_MORVINT.DatabaseName, QString(server + u':' + t.path()));
        QVERIFY(dm.DB_MORVINT.connected());
        QVERIFY(!program.MainWindow()->FormPanel1->CurrentForm());
    }
    QVERIFY2(prompter.log.isEmpty(), qPrintable(prompter.texts().join(u'\n')));
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    QVERIFY(!QFileInfo::exists(ConnectionSettings::defaultDatabasePath()));
    QVERIFY(!QFileInfo::exists(QFileInfo(ConnectionSettings::defaultDatabasePath()).absolutePath()));
    QFile f(IniFileName);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), ini); // the start reads; it does not write
}

namespace {

// Kills the test's server at a step of the start and starts it again, as a server that a power cut
// stopped while the first start made its database there.
PrivateServer *g_killedAt = nullptr;
QByteArray g_killStep;

void killServerAt(const char *step)
{
    if (g_killedAt && g_killStep == step) {
        g_killedAt->kill();
        if (!g_killedAt->start())
            qFatal("the server did not start again");
        g_killedAt = nullptr;
    }
}

} // namespace

void TestRemoteStart::firstStartOnAServerWithoutTheDatabase_data()
{
    QTest::addColumn<QList<int>>("answers"); // to the start's questions, each start
    QTest::addColumn<bool>("cut");           // the server is killed while the first start makes the database
    QTest::newRow("made there") << QList<int>{Prompter::IDYES} << false;
    QTest::newRow("declined: nothing made") << QList<int>{Prompter::IDNO} << false;
    QTest::newRow("cut while it was made, made anew at the next start")
        << QList<int>{Prompter::IDYES, Prompter::IDYES} << true;
}

// The settings name a database on a server, in a folder of the server's that is empty: the start
// asks, as a first start here does, with No the default. Answered Yes, the database is made there
// through the server, with the postal codes, and the start goes on to the registration of the
// first establishment and the upgrade; answered No, nothing is made. A first start cut off while it
// made the database leaves it marked: the next start asks and makes it anew.
void TestRemoteStart::firstStartOnAServerWithoutTheDatabase()
{
    if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    QFETCH(QList<int>, answers);
    QFETCH(bool, cut);
    QVERIFY(startServer());
    QTemporaryDir folder;
    QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7777));
    const QString path = folder.filePath(u"MORVINT.FDB"_s);
    QTemporaryDir home;
    settleRemoteSettings(home, m_server->server(), path);
    // three postal codes of the program's postal file
    const QString postal = home.filePath(u"postal-codes.tsv"_s);
    {
        QFile f(postal);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("1000001\t\xe6\x9d\xb1\xe4\xba\xac\xe9\x83\xbd\xe5\x8d\x83\xe4\xbb\xa3\xe7\x94\xb0\xe5\x8c\xba\xe5\x8d\x83\xe4\xbb\xa3\xe7\x94\xb0\n"
                "1600022\t\xe6\x9d\xb1\xe4\xba\xac\xe9\x83\xbd\xe6\x96\xb0\xe5\xae\xbf\xe5\x8c\xba\xe6\x96\xb0\xe5\xae\xbf\n"
                "2310023\t\xe7\xa5\x9e\xe5\xa5\x88\xe5\xb7\x9d\xe7\x9c\x8c\xe6\xa8\xaa\xe6\xb5\x9c\xe5\xb8\x82\xe4\xb8\xad\xe5\x8c\xba\xe5\xb1\xb1\xe4\xb8\x8b\xe7\x94\xba\n");
    }
    qputenv("MORVINT_POSTAL_DATA", postal.toLocal8Bit());
    const auto unset = qScopeGuard([] { qunsetenv("MORVINT_POSTAL_DATA"); });
    const QString server = m_server->server();

    ScriptedPrompter prompter;
    prompter.answers = answers;
    QStringList warnings;
    if (cut) {
        // the first start: the server dies once the schema is made, before the postal codes
        g_killedAt = m_server.get();
        g_killStep = "first-start-schema";
        SetStepHook(killServerAt);
        const auto unhook = qScopeGuard([] {
            SetStepHook(nullptr);
            g_killedAt = nullptr;
        });
        ProgramStart program(prompter);
        program.showWarning = [&](const QString &text) { warnings << text; };
        QCOMPARE(program.start(), ProgramStart::Stage::Running);
        QVERIFY(!g_killedAt);
        QVERIFY(!OpenWindow<TfrmLogin>());
        QCOMPARE(prompter.log.size(), 2);
        QCOMPARE(prompter.log[0].text, NewServerDatabaseQuestion(server, path));
        QCOMPARE(prompter.log[1].kind, u"error"_s);
        QVERIFY2(prompter.log[1].text.startsWith(u"データベース %1:%2 をサーバーに作成できませんでした。\n"
                                                  "作成の途中のデータベースがサーバーに残っています。次回の起動時に確かめます。\n"_s.arg(server, path)),
                 qPrintable(prompter.log[1].text));
        QVERIFY(QFileInfo::exists(path));
        prompter.log.clear();
    }

    bool dialogShown = false;
    QTimer dialogWatch;
    dialogWatch.setInterval(0);
    QObject::connect(&dialogWatch, &QTimer::timeout, [&] {
        TfrmLogin *dialog = ShownWindow<TfrmLogin>();
        if (!dialog || dialogShown)
            return;
        dialogShown = true;
        QVERIFY(dialog->PanelJigyousyo->isVisible());
        QTest::mouseClick(dialog->btnJigyousyo, Qt::LeftButton, {}, QPoint(5, 5)); // 事業所登録
    });
    const bool made = answers.last() == Prompter::IDYES;
    {
        ProgramStart program(prompter);
        program.showWarning = [&](const QString &text) { warnings << text; };
        dialogWatch.start();
        const ProgramStart::Stage stage = program.start();
        dialogWatch.stop();
        QCOMPARE(stage, ProgramStart::Stage::Running);
        QCOMPARE(dialogShown, made);
        TDM1 &dm = *program.Database();
        QCOMPARE(dm.DB_MORVINT.connected(), made);
        if (made) {
            QCOMPARE(dm.DB_MORVINT.DatabaseName, QString(server + u':' + path));
            // the registration of the first establishment is open, and the upgrade has run
            QVERIFY(program.MainWindow()->FormPanel1->CurrentForm());
            QVERIFY(MissingCurrentVersionObjects(&dm.DB_MORVINT, &dm.IBTransaction1).isEmpty());
            QVERIFY(!ServerDatabaseBeingMade(dm.DB_MORVINT, dm.IBTransaction1));
            TQuery q(dm.DB_MORVINT);
            q.SQL << u"SELECT COUNT(*) FROM M_POST"_s;
            q.open();
            QCOMPARE(q.field(0).asInteger(), 6);
            q.close();
            q.SQL.clear();
            q.SQL << u"SELECT ADDRESS FROM M_POST WHERE POST_CD = '160-0022'"_s;
            q.open();
            QCOMPARE(q.field(0).asString(), u"東京都新宿区新宿"_s);
            q.close();
            dm.IBTransaction1.commit();
        } else {
            QVERIFY(!program.MainWindow()->FormPanel1->CurrentForm());
        }
    }
    // one question, No the default: a new database, or the one the cut start left made anew
    QCOMPARE(prompter.log.size(), 1);
    QCOMPARE(prompter.log[0].kind, u"yesno"_s);
    QCOMPARE(prompter.log[0].flags, int(Prompter::MB_DEFBUTTON2));
    if (cut)
        QVERIFY2(prompter.log[0].text.startsWith(u"データベースサーバー %1 のデータベース %2 は、前回の起動で作成を始めたまま途中で止まったもので"_s.arg(server, path)),
                 qPrintable(prompter.log[0].text));
    else
        QCOMPARE(prompter.log[0].text, NewServerDatabaseQuestion(server, path));
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    QVERIFY(prompter.answers.isEmpty());
    // made on the server, or nothing at all; nothing on this computer
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), made ? QStringList{u"MORVINT.FDB"_s} : QStringList());
    QVERIFY(!QFileInfo::exists(ConnectionSettings::defaultDatabasePath()));
}

int main(int argc, char *argv[])
{
    QTemporaryDir screens;
    UseLargeOffscreenScreen(screens);
    QApplication app(argc, argv);
    TestRemoteStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_remotestart.moc"
