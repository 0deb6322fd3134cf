#include "FormMain.h"
#include "Form_Message.h"
#include "LargeOffscreen.h"
#include "ProgramStart.h"
#include "ScriptedPrompter.h"
#include "SilentServer.h"
#include "UnitApplication.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// A start against a database server that takes the connection and never answers: while the
// program waits it shows that it is connecting, the notice goes when the connect timeout ends
// the wait, the failure is said after it, and the main window still comes.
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

} // namespace

class TestRemoteStart : public QObject
{
    Q_OBJECT
private slots:
    void silentServerShowsTheConnectingNoticeUntilTheTimeout();
};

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

int main(int argc, char *argv[])
{
    QTemporaryDir screens;
    UseLargeOffscreenScreen(screens);
    QApplication app(argc, argv);
    TestRemoteStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_remotestart.moc"
