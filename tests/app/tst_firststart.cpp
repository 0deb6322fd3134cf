#include "DataModule1.h"
#include "FbDatabase.h"
#include "FormBase.h"
#include "FormKeisanMsg.h"
#include "FormJigyousyo.h"
#include "FormLogin.h"
#include "FormMain.h"
#include "FormPnl.h"
#include "LargeOffscreen.h"
#include "ProgramStart.h"
#include "Schema.h"
#include "ScriptedPrompter.h"
#include "SingleInstance.h"
#include "TestDatabase.h"
#include "UnitApplication.h"
#include "UnitDataVersionUp.h"
#include "plButton.h"
#include "OpenWindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

// A first start on a machine with no settings and no database: the program creates the
// database, offers to register the first establishment and reaches the main window; the next
// start, with that one own establishment registered, goes to the main window directly. The working
// window while the database is made, the start dialog and the main window are saved as
// first-start-notice.png, first-start-start-dialog.png and first-start-main-window.png (in
// MORVINT_SCREENSHOT_DIR when set, else in the build folder) for people to look at;
// tests/app/screenshot-first-start.sh runs this under Xvfb.
namespace {
QString screenshotDir()
{
    QString dir = qEnvironmentVariable("MORVINT_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(MORVINT_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    return dir;
}
} // namespace

class TestFirstStart : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void firstStartReachesTheMainWindow();
    void systemEndInTheStartDialogEndsAtOnce();
    void mistypedPathIsAskedAboutBeforeAnythingIsMade();
    void unreadableSettingsMakeNoDatabase_data();
    void unreadableSettingsMakeNoDatabase();

private:
    std::unique_ptr<QTemporaryDir> m_home;
};

void TestFirstStart::init()
{
    // No settings and no database: a home of this test case's own.
    m_home = std::make_unique<QTemporaryDir>();
    const QString home = m_home->path();
    qputenv("XDG_DATA_HOME", (home + u"/.local/share"_s).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (home + u"/run"_s).toLocal8Bit());
    QDir().mkpath(home + u"/run"_s);
    QFile::setPermissions(home + u"/run"_s, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The postal codes come with the program; here they lie in the build's data folder.
    qputenv("MORVINT_POSTAL_DATA", MORVINT_POSTAL_DATA_FILE);
}

void TestFirstStart::firstStartReachesTheMainWindow()
{
    const QTemporaryDir &home = *m_home;
    ScriptedPrompter prompter;
    QStringList warnings;
    QString shownPanel;
    QPointer<TfrmBase> list, record, other;
    QPointer<TfrmMain> win;
    const QString dbFile = home.path() + u"/.local/share/quelbe/FBDATA/MORVINT.FDB"_s;
    {
        ProgramStart program(prompter);
        program.showWarning = [&](const QString &text) { warnings << text; };
        // The program's working window says what the seconds of making the database go to; it
        // lets events through as it goes, so this watch sees it (and saves a picture of it), and
        // then answers the start dialog.
        QStringList notices;
        QList<int> postalPercents;
        bool dialogAnswered = false;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (TfrmKeisanMsg *keisanMsg = ShownWindow<TfrmKeisanMsg>()) {
                const QString text = keisanMsg->LabelMessage->text();
                if (notices.isEmpty() || notices.last() != text)
                    notices << text;
                if (text == FirstStartPostalText) {
                    const int percent = keisanMsg->ProgressBar1->value();
                    if (percent >= 50 && (postalPercents.isEmpty() || postalPercents.last() < 50))
                        keisanMsg->grab().save(QDir(screenshotDir()).filePath(u"first-start-notice.png"_s));
                    postalPercents << percent;
                }
            }
            if (TfrmLogin *shown = OpenWindow<TfrmLogin>(); !dialogAnswered && shown && shown->isVisible()) {
                dialogAnswered = true;
                shownPanel = shown->PanelJigyousyo->isVisible() ? u"registration"_s : u"login"_s;
                QTest::qWait(100);
                const QPixmap dialog = shown->grab();
                qInfo("start dialog %dx%d", dialog.width(), dialog.height());
                if (!dialog.save(QDir(screenshotDir()).filePath(u"first-start-start-dialog.png"_s)))
                    qWarning("the start dialog could not be saved");
                QTest::mouseClick(shown->btnJigyousyo, Qt::LeftButton, {}, QPoint(5, 5));
            }
        });
        watch.start();
        QCOMPARE(program.start(), ProgramStart::Stage::Running);
        watch.stop();
        QCOMPARE(shownPanel, u"registration"_s);
        QCOMPARE(notices, (QStringList{FirstStartCreatingText, FirstStartPostalText}));
        QVERIFY(postalPercents.size() > 2);
        QVERIFY(std::is_sorted(postalPercents.cbegin(), postalPercents.cend()));
        QVERIFY(!ShownWindow<TfrmKeisanMsg>()); // gone before the start dialog
        // Window systems append a display name that the program sets to every title not ending
        // with it ("予防支援給付管理 - ログイン — 予防支援給付管理"): the titles stay as written.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        QVERIFY(warnings.isEmpty());
        QVERIFY(prompter.log.isEmpty());

        QVERIFY(QFileInfo::exists(dbFile));
        TDM1 &dm = *program.Database();
        QCOMPARE(dm.DB_MORVINT.DatabaseName, dbFile);
        QVERIFY(MissingCurrentVersionObjects(&dm.DB_MORVINT, &dm.IBTransaction1).isEmpty());
        QVERIFY(IniFileName.startsWith(home.path()));
        {
            TQuery q(dm.DB_MORVINT);
            q.SQL << u"SELECT COUNT(*) FROM M_POST"_s;
            q.open();
            QVERIFY(q.field(0).asInteger() > 100000);
        }

        win = program.MainWindow();
        QVERIFY(win);
        QVERIFY(QTest::qWaitForWindowExposed(win));
        QVERIFY(win->isMaximized() || win->width() >= 1024);
        QCOMPARE(win->windowTitle(), u"予防支援給付管理"_s);

        // 事業所登録 hosts the older establishment screen for a new establishment; the postal
        // codes that came with the program fill the address.
        auto *screen = qobject_cast<TfrmJigyousyo *>(win->FormPanel1->CurrentForm());
        QVERIFY(screen);
        QVERIFY(!win->PanelMenu->isEnabled());
        screen->EditJigyousyoNo->setText(u"1370000001"_s);
        screen->EditJigyousyoName->setText(u"さくらケアプランセンター"_s);
        win->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(win));
        screen->EditPostNo->setFocus();
        QTest::keyClicks(screen->EditPostNo, u"100-0001"_s);
        QTest::keyClick(screen->EditPostNo, Qt::Key_Tab);
        QCOMPARE(screen->EditAddress_1->text(), u"東京都千代田区千代田"_s);
        screen->rbJiJigyousyo->click();
        screen->rbSitei->click();
        screen->rbTokubetuku->click();
        screen->rbTiiki_1->click();
        QTest::qWait(100);
        QVERIFY(win->grab().save(QDir(screenshotDir()).filePath(u"first-start-establishment.png"_s)));
        QTest::mouseClick(screen->btnSave, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(prompter.texts(), QStringList{u"登録しました。"_s});
        prompter.log.clear();
        QPointer<TfrmJigyousyo> gone(screen);
        QTest::mouseClick(screen->btnEnd, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(gone.isNull());
        QVERIFY(win->PanelMenu->isEnabled());
        QTest::qWait(200);

        const QString png = QDir(screenshotDir()).filePath(u"first-start-main-window.png"_s);
        QVERIFY(win->grab().save(png));
        qInfo("main window saved to %s", qPrintable(png));

        // Screens still open at the end go before the connection: a list that was replaced
        // by its record, and the record it owns, hosted.
        list = new TfrmBase(win->Context());
        record = new TfrmBase(win->Context(), list);
        win->HostScreen(list);
        win->HostScreen(record);
        other = new TfrmBase(win->Context(), list); // opened but never hosted
    }
    QVERIFY(list.isNull());
    QVERIFY(record.isNull());
    QVERIFY(other.isNull());
    // Everything the start made is gone again.
    QVERIFY(!win);

    // The first copy has wholly ended before the next one starts: its single-instance lock is
    // free again and none of its connections is left on the database.
    {
        SingleInstance probe(u"hMutexMorvint"_s); // the program's own key
        QVERIFY2(probe.acquire(), "the first start still holds the single-instance lock");
    }
    {
        TDatabase db;
        db.DatabaseName = dbFile;
        db.open();
        TTransaction tr(&db);
        {
            TQuery q(&db, &tr);
            q.SQL << u"SELECT COUNT(*) FROM MON$ATTACHMENTS"_s
                  << u"WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"_s;
            q.open();
            QVERIFY2(q.field(0).asInteger() == 0, "the first start is still attached to the database");
            q.close();
        }
        tr.commit();
        db.close();
    }

    // The next start finds the one own establishment registered above and skips the dialog.
    // Should the dialog come all the same, the watch ends it at once (システム終了) so that the
    // test fails here instead of waiting for a click; the watch goes with this block, and
    // nothing of it is left queued for the next case.
    bool dialogShown = false;
    {
        ProgramStart program(prompter);
        program.showWarning = [&](const QString &text) { warnings << text; };
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (TfrmLogin *shown = OpenWindow<TfrmLogin>(); shown && shown->isVisible() && !dialogShown) {
                dialogShown = true;
                QTest::mouseClick(shown->btnEnd_1, Qt::LeftButton, {}, QPoint(5, 5));
            }
        });
        watch.start();
        const ProgramStart::Stage stage = program.start();
        watch.stop();
        QVERIFY2(!dialogShown, "the start dialog came although one own establishment is registered");
        QCOMPARE(stage, ProgramStart::Stage::Running);
        QVERIFY(!OpenWindow<TfrmLogin>());
        win = program.MainWindow();
        QVERIFY(win);
        QVERIFY(QTest::qWaitForWindowExposed(win));
        QVERIFY(!win->FormPanel1->CurrentForm());
        QVERIFY(win->PanelMenu->isEnabled());
        QCOMPARE(program.Database()->DB_MORVINT.DatabaseName, dbFile);
        TQuery q(program.Database()->DB_MORVINT);
        q.SQL << u"SELECT JIGYOUSYO_CODE, JIGYOUSYO_NAME FROM M_JIGYOUSYO WHERE TAJIGYOUSYO = 0"_s;
        q.open();
        QCOMPARE(q.fieldByName(u"JIGYOUSYO_CODE"_s).asString(), u"1370000001"_s);
        QCOMPARE(q.fieldByName(u"JIGYOUSYO_NAME"_s).asString(), u"さくらケアプランセンター"_s);
        q.next();
        QVERIFY(q.eof());
        q.close();
    }
    QVERIFY(warnings.isEmpty());
    QVERIFY(prompter.log.isEmpty());
    QVERIFY(!win);
}

void TestFirstStart::systemEndInTheStartDialogEndsAtOnce()
{
    // Each case loads the postal codes into a new database first, which takes minutes on a busy
    // machine.
    ScriptedPrompter prompter;
    QPointer<TfrmMain> win;
    {
        ProgramStart program(prompter);
        // Watched, not waited for: the working window lets events through while the database
        // is made, long before the dialog comes.
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (TfrmLogin *shown = OpenWindow<TfrmLogin>(); shown && shown->isVisible()) {
                watch.stop();
                QTest::mouseClick(shown->btnEnd_1, Qt::LeftButton, {}, QPoint(5, 5));
            }
        });
        watch.start();
        QCOMPARE(program.start(), ProgramStart::Stage::Ended);
        win = program.MainWindow();
        QVERIFY(win && !win->isVisible());
        // Nothing was upgraded: the new database is still at its base version.
        TDM1 &dm = *program.Database();
        QVERIFY(!MissingCurrentVersionObjects(&dm.DB_MORVINT, &dm.IBTransaction1).isEmpty());
    }
    QVERIFY(prompter.log.isEmpty());
    QVERIFY(!win);
}

// The settings name a database file that is not there (a letter missing): the start names the
// path and asks before it makes a new, empty database there, with No as the default; answered No,
// nothing is made, no registration is offered, and the main window opens without a database.
void TestFirstStart::mistypedPathIsAskedAboutBeforeAnythingIsMade()
{
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    SettleApplicationPaths(exe.completeBaseName(), exe.absolutePath());
    const QString typo = m_home->path() + u"/FBDATA/MORVNT.FDB"_s;
    WriteIniString(u"DATABASE"_s, u"Connect"_s, u"1"_s);
    WriteIniString(u"DATABASE"_s, u"Path"_s, typo);
    ScriptedPrompter prompter;
    prompter.answers = {Prompter::IDNO};
    QStringList warnings;
    {
        ProgramStart program(prompter);
        program.showWarning = [&](const QString &text) { warnings << text; };
        QCOMPARE(program.start(), ProgramStart::Stage::Running);
        QVERIFY(!OpenWindow<TfrmLogin>());
        QVERIFY(program.MainWindow() && program.MainWindow()->isVisible());
        QVERIFY(!program.MainWindow()->FormPanel1->CurrentForm());
    }
    QCOMPARE(prompter.log.size(), 1);
    QCOMPARE(prompter.log[0].kind, u"yesno"_s);
    QCOMPARE(prompter.log[0].text, NewDatabaseQuestion(typo));
    QVERIFY(prompter.log[0].text.contains(QDir::toNativeSeparators(typo)));
    QCOMPARE(prompter.log[0].flags, int(Prompter::MB_DEFBUTTON2));
    QVERIFY(warnings.isEmpty());
    QVERIFY(!QFileInfo::exists(typo));
    QVERIFY(!QFileInfo::exists(QFileInfo(typo).absolutePath()));
}

void TestFirstStart::unreadableSettingsMakeNoDatabase_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("databaseThere"); // the local default database exists
    const QByteArray noSection = "Connect=2\r\nIP=srv01\r\n";
    const QByteArray noNumber = "[DATABASE]\r\nConnect=zwei\r\nIP=srv01\r\n";
    QTest::newRow("entries without a section") << noSection << false;
    QTest::newRow("zeroed by a crash") << QByteArray(512, '\0') << false;
    QTest::newRow("Connect is no number") << noNumber << false;
    QTest::newRow("entries without a section, database there") << noSection << true;
}

// Settings that cannot be read lead to the local default database: the start says which file and
// what to do, opens that database where it is, and makes none where it is not: a new, empty
// database there would hide the office's own behind the first-start registration.
void TestFirstStart::unreadableSettingsMakeNoDatabase()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, databaseThere);
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    SettleApplicationPaths(exe.completeBaseName(), exe.absolutePath());
    {
        QFile f(IniFileName);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
    }
    const QString dbFile = ConnectionSettings::defaultDatabasePath();
    if (databaseThere) {
        // One own establishment: the start goes to the main window without its dialog.
        TestDatabase t;
        t.exec(u"INSERT INTO M_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, TAJIGYOUSYO) "
               "VALUES (1, '1370000001', 'さくら', 0)"_s);
        t.db().close();
        QVERIFY(QDir().mkpath(QFileInfo(dbFile).absolutePath()));
        QVERIFY(QFile::copy(t.path(), dbFile));
    }
    const UnreadableSettings unreadable = CheckSettingsFile();
    QVERIFY(!unreadable.isEmpty());
    ScriptedPrompter prompter;
    QStringList warnings;
    // A start that made a new, empty database would show its start dialog: it is ended at once,
    // so that the test fails here instead of waiting for a click.
    bool dialogShown = false;
    QTimer dialogWatch;
    dialogWatch.setInterval(20);
    QObject::connect(&dialogWatch, &QTimer::timeout, [&] {
        if (TfrmLogin *dialog = OpenWindow<TfrmLogin>(); dialog && dialog->isVisible() && !dialogShown) {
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
        QVERIFY(program.MainWindow() && program.MainWindow()->isVisible());
        QVERIFY(!program.MainWindow()->FormPanel1->CurrentForm());
        QCOMPARE(program.Database()->DB_MORVINT.DatabaseName, dbFile);
        QCOMPARE(program.Database()->DB_MORVINT.connected(), databaseThere);
    }
    const QString said = UnreadableSettingsMessage(unreadable, dbFile, databaseThere);
    QVERIFY(said.contains(QDir::toNativeSeparators(IniFileName)));
    if (databaseThere) {
        QCOMPARE(warnings, QStringList{said});
        QVERIFY(prompter.log.isEmpty());
    } else {
        QVERIFY(warnings.isEmpty());
        QCOMPARE(prompter.texts(), QStringList{said});
        QCOMPARE(prompter.log[0].kind, u"error"_s);
        QVERIFY(!QFileInfo::exists(dbFile));
        QVERIFY(!QFileInfo::exists(QFileInfo(dbFile).absolutePath()));
    }
}

int main(int argc, char *argv[])
{
    QTemporaryDir screens;
    UseLargeOffscreenScreen(screens);
    QApplication app(argc, argv);
    TestFirstStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_firststart.moc"
