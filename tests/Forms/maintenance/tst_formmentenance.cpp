// The maintenance screen as a widget: its layout and the wiring of its controls to the logic,
// which tst_mentenance.cpp tests on its own.
#include "BrowseFolderChooser.h"
#include "DatabaseLook.h"
#include "FbDatabase.h"
#include "FormLogin.h"
#include "FormMain.h"
#include "FormMentenance.h"
#include "FormPnl.h"
#include "Form_Message.h"
#include "LargeOffscreen.h"
#include "UnitLocale.h"
#include "ScriptedPrompter.h"
#include "TestScreenContext.h"
#include "UnitApplication.h"
#include "plButton.h"
#include "plFileDialog.h"
#include "OpenWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

void click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
}

// A click that waits in the event queue until someone processes events.
void postClick(QWidget *button)
{
    const QPointF at(5, 5);
    const QPointF global = button->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(button, new QMouseEvent(type, at, global, Qt::LeftButton,
                                                            type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                             : Qt::NoButton,
                                                            Qt::NoModifier));
}

bool waitingMessageVisible()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TFormMessage *>(w) && w->isVisible())
            return true;
    return false;
}

// Notes, with every message, whether a waiting message was on screen at that moment and what
// the screen showed as the time of the last backup.
class WatchingPrompter : public ScriptedPrompter
{
public:
    QList<bool> waitVisible;
    QStringList backupTimeShown;
    QPointer<TfrmMentenance> screen; // whose backup time is read while a message is up
    void ShowErrorMessage(const QString &text) override
    {
        watch();
        ScriptedPrompter::ShowErrorMessage(text);
    }
    void ShowInfoMessage(const QString &text) override
    {
        watch();
        ScriptedPrompter::ShowInfoMessage(text);
    }

private:
    void watch()
    {
        waitVisible << waitingMessageVisible();
        backupTimeShown << (screen ? screen->PanelBackupTime->text() : QString());
    }
};

// Records the texts of the waiting messages as they are shown.
class WaitWatcher : public QObject
{
public:
    QStringList shown;
    std::function<void()> onShow;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *w = qobject_cast<TFormMessage *>(watched))
            {
                shown << w->PanelMessage->text();
                if (onShow)
                    onShow();
            }
        return false;
    }
};

QStringList labelTexts(QWidget *w)
{
    QStringList out;
    for (QLabel *l : w->findChildren<QLabel *>())
        out << l->text();
    return out;
}

} // namespace

class TestMentenanceScreen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layoutAndStateFromTheSetting_data();
    void layoutAndStateFromTheSetting();
    void backupThroughTheScreen_data();
    void backupThroughTheScreen();
    void typedFolderShowsItsBackupTime();
    void closingAppliesTheSettingAndReturnsToTheMenu();
    void connectionChangeFromTheStartDialog();
    void halfMadeDatabaseStaysClosedAfterTheScreenCloses();

private:
    // The screen made with this test's prompter and the program's folder picker.
    TfrmMentenance *newScreen();
    // The main window over the same.
    TfrmMain *newMain();

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TestScreenContext> m_ctx;
    std::unique_ptr<QTemporaryDir> m_home;
    WatchingPrompter m_prompter;
    BrowseFolderChooser m_folders;
    Clock m_clock; // the backup's time is the system's
    std::unique_ptr<ScreenContext> m_context;
    QPointer<TfrmMentenance> m_screen;
    QPointer<TfrmMain> m_main;
};

TfrmMentenance *TestMentenanceScreen::newScreen()
{
    m_context = std::make_unique<ScreenContext>(
        ScreenContext{m_db->dm(), m_ctx->postal, m_prompter, m_clock, m_folders, m_ctx->host});
    m_screen = new TfrmMentenance(*m_context);
    m_prompter.screen = m_screen;
    return m_screen;
}

TfrmMain *TestMentenanceScreen::newMain()
{
    m_main = new TfrmMain(m_db->dm(), m_ctx->postal, m_prompter, m_clock, m_folders);
    return m_main;
}

void TestMentenanceScreen::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    IniFileName = m_home->filePath(u"Morvint.ini"_s);
    m_db = std::make_unique<TestDatabase>();
    m_ctx = std::make_unique<TestScreenContext>(*m_db);
    m_prompter = WatchingPrompter();
    TplBrowseFolder::SetDefaultDialog([](const TplBrowseFolder::Request &) {
        qWarning("the real folder dialog was asked for");
        return TplBrowseFolder::Answer();
    });
}

void TestMentenanceScreen::cleanup()
{
    if (m_main)
        delete m_main->FormPanel1->CurrentForm();
    delete m_screen;
    delete m_main;
    m_context.reset();
    m_ctx.reset();
    m_db.reset();
    IniFileName.clear();
    m_home.reset();
    QVERIFY(m_prompter.unexpectedQuestions.isEmpty());
}

void TestMentenanceScreen::layoutAndStateFromTheSetting_data()
{
    QTest::addColumn<bool>("remote");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("lastFolder"); // a history row, "" for none
    QTest::newRow("local, never backed up") << false << QString() << QString();
    QTest::newRow("remote, backed up before") << true << u"server1"_s << u"/media/usb"_s;
}

void TestMentenanceScreen::layoutAndStateFromTheSetting()
{
    QFETCH(bool, remote);
    QFETCH(QString, ip);
    QFETCH(QString, lastFolder);
    if (remote) {
        WriteIniString(u"DATABASE"_s, u"Connect"_s, u"2"_s);
        WriteIniString(u"DATABASE"_s, u"IP"_s, ip);
    }
    if (!lastFolder.isEmpty())
        m_db->exec(u"INSERT INTO T_BACKUP (FILE_NAME, BACKUP_TIME) VALUES ('"_s + lastFolder
                   + u"', '2026-11-30 17:45:00')"_s);

    TfrmMentenance *s = newScreen();
    QCOMPARE(s->windowTitle(), u"メンテナンス"_s);
    QCOMPARE(s->LabelTitle->text(), u" メンテナンス "_s);
    QCOMPARE(s->GroupDatabase->title(), u"データベースの設定"_s);
    QCOMPARE(s->GroupBackup->title(), u"データの退避・復元"_s);
    QCOMPARE(s->rbLocal->text(), u"ローカル"_s);
    QCOMPARE(s->rbRemote->text(), u"リモート"_s);
    QCOMPARE(s->btnSansyou->CaptionA().Caption(), u"参照"_s);
    QCOMPARE(s->btnBackup->CaptionA().Caption(), u"データの退避"_s);
    QCOMPARE(s->plButton2->CaptionA().Caption(), u"データの復元"_s);
    QCOMPARE(s->btnEnd->CaptionA().Caption(), u"閉じる"_s);
    const QStringList labels = labelTexts(s);
    for (const QString &text : {u"ＩＰ"_s, u"データベースの場所"_s, u"バックアップ先"_s, u"フォルダ内のバックアップ作成日時"_s,
                                u"他のコンピュータ『リモート』に接続するためには本システムと同一の環境が必要となります。"_s})
        QVERIFY2(labels.contains(text), qPrintable(text));
    QVERIFY(s->PanelDBName->textInteractionFlags().testFlag(Qt::TextEditorInteraction) == false);
    QVERIFY(!qobject_cast<QLineEdit *>(s->PanelBackupTime));

    QCOMPARE(s->rbRemote->isChecked(), remote);
    QCOMPARE(s->rbLocal->isChecked(), !remote);
    QCOMPARE(s->EditIP->text(), ip);
    QCOMPARE(s->PanelDBName->text(), m_db->path());
    QCOMPARE(s->EditFileName->text(), lastFolder);
    QCOMPARE(s->PanelBackupTime->text(),
             lastFolder.isEmpty() ? QString() : u"2026/11/30 17:45"_s);

    QCOMPARE(m_folders.Picker()->RootSpecialDir(), TplBrowseFolder::sfDesktop);
    QCOMPARE(m_folders.Picker()->Options(), TplBrowseFolder::bifReturnOnlyFSDirs | TplBrowseFolder::bifNewDialogStyle
                                                | TplBrowseFolder::bifNonNewFolderButton);
    QCOMPARE(QSize(m_folders.Picker()->FormWidth(), m_folders.Picker()->FormHeight()), QSize(371, 311));
    QVERIFY(m_prompter.log.isEmpty());
}

void TestMentenanceScreen::backupThroughTheScreen_data()
{
    QTest::addColumn<bool>("serverFails");
    QTest::newRow("backed up") << false;
    QTest::newRow("the server cannot write the file") << true;
}

void TestMentenanceScreen::backupThroughTheScreen()
{
    QFETCH(bool, serverFails);
    const QString folder = QDir::toNativeSeparators(m_home->filePath(u"退避"_s));
    QVERIFY(QDir().mkdir(folder));
    if (serverFails) // a folder stands where the server would write
        QVERIFY(QDir().mkdir(folder + u"/MORVINT.FBK.tmp"_s));

    TfrmMentenance *s = newScreen();
    s->resize(1000, 700);
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s));

    // 参照 through the screen's picker
    QList<TplBrowseFolder::Request> asked;
    m_folders.Picker()->SetDialog([&](const TplBrowseFolder::Request &r) {
        asked << r;
        TplBrowseFolder::Answer a;
        a.accepted = true;
        a.folder = folder;
        return a;
    });
    s->EditFileName->setText(m_home->path());
    click(s->btnSansyou);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].title, u"バックアップ先フォルダの選択"_s);
    QCOMPARE(asked[0].initial, m_home->path());
    QCOMPARE(asked[0].parent, s);
    QCOMPARE(s->EditFileName->text(), folder);

    // Clicks that arrive while the waiting message paints start nothing and close nothing.
    WaitWatcher watcher;
    watcher.onShow = [s] {
        postClick(s->btnBackup);
        postClick(s->btnEnd);
    };
    qApp->installEventFilter(&watcher);
    click(s->btnBackup);
    qApp->removeEventFilter(&watcher);

    QCOMPARE(watcher.shown, QStringList{u"バックアップ中です．．．\nしばらくお待ちください。"_s});
    QCOMPARE(m_prompter.waitVisible, QList<bool>{false});
    QVERIFY(!waitingMessageVisible());
    QTRY_VERIFY(s->findChildren<TFormMessage *>().isEmpty());
    QVERIFY(m_screen == s && s->isVisible());
    if (serverFails) {
        // the fixed text, then the server's own reason on a line of its own
        QCOMPARE(m_prompter.texts().size(), 1);
        QVERIFY(m_prompter.texts().at(0).startsWith(u"バックアップは異常終了しました。再度バックアップを行ってください。\n\r"_s));
        QVERIFY(m_prompter.texts().at(0).size() > 40);
        QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM T_BACKUP"_s), 0);
        QCOMPARE(s->PanelBackupTime->text(), QString());
        return;
    }
    QCOMPARE(m_prompter.texts(), QStringList{u"バックアップは正常に終了しました。"_s});
    QVERIFY(QFileInfo(folder + u"/MORVINT.FBK"_s).size() > 0);
    TQuery q(m_db->db());
    q.SQL << u"SELECT FILE_NAME, BACKUP_TIME FROM T_BACKUP"_s;
    q.open();
    QVERIFY(!q.eof());
    QCOMPARE(q.fieldByName(u"FILE_NAME"_s).asString(), folder);
    const QDateTime at = q.fieldByName(u"BACKUP_TIME"_s).asDateTime();
    q.close();
    QVERIFY(qAbs(at.secsTo(QDateTime::currentDateTime())) < 120);
    QCOMPARE(s->PanelBackupTime->text(), at.toString(u"yyyy/MM/dd H:mm"_s));
    // The new time is on the screen already while the success is said.
    QCOMPARE(m_prompter.backupTimeShown, QStringList{s->PanelBackupTime->text()});

    // A picture of the screen after a backup, beside the test.
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(u"mentenance-screen.png"_s);
    QVERIFY(s->grab().save(png));
}

// Beside the folder typed, the panel shows when the backup there was made (the one a restore
// would use), not the last backup made into another folder, nor one that the history records for
// that folder but that is not the file there; its label says so. It follows the folder as it is
// typed, before the field is left.
void TestMentenanceScreen::typedFolderShowsItsBackupTime()
{
    const QString usb = m_home->filePath(u"usb"_s);
    TQuery q(&m_db->db(), &m_db->tr());
    q.SQL << u"INSERT INTO T_BACKUP (FILE_NAME, BACKUP_TIME) VALUES (:FOLDER, '2026-10-01 09:00:00')"_s;
    q.paramByName(u"FOLDER"_s).setAsString(usb);
    q.execSQL();
    m_db->tr().commit();
    m_db->exec(u"INSERT INTO T_BACKUP (FILE_NAME, BACKUP_TIME) VALUES ('/media/nas', '2026-12-14 08:30:00')"_s);
    TfrmMentenance *s = newScreen();
    s->resize(1000, 700);
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s));
    QCOMPARE(s->EditFileName->text(), u"/media/nas"_s);
    QCOMPARE(s->PanelBackupTime->text(), u"2026/12/14 8:30"_s);

    const auto type = [s](const QString &text) {
        s->EditFileName->setFocus();
        QTRY_VERIFY(s->EditFileName->hasFocus());
        s->EditFileName->selectAll();
        QTest::keyClicks(s->EditFileName, text);
    };
    const auto typeAndLeave = [s, type](const QString &text) {
        type(text);
        QTest::keyClick(s->EditFileName, Qt::Key_Tab);
    };
    // a folder that holds a backup the history does not record: the file's own time
    QVERIFY(QDir().mkpath(usb));
    QFile backup(usb + u"/MORVINT.FBK"_s);
    QVERIFY(backup.open(QIODevice::WriteOnly));
    QCOMPARE(backup.write("not summed"), qint64(10));
    backup.close();
    QVERIFY(backup.open(QIODevice::ReadWrite));
    QVERIFY(backup.setFileTime(QDateTime(QDate(2026, 11, 30), QTime(17, 45)), QFileDevice::FileModificationTime));
    backup.close();
    // typed, the field not yet left
    type(usb + u'/');
    QVERIFY(s->EditFileName->hasFocus());
    QTRY_COMPARE(s->PanelBackupTime->text(), u"2026/11/30 17:45"_s);
    QVERIFY(s->EditFileName->hasFocus());
    QTest::keyClick(s->EditFileName, Qt::Key_Tab);
    QCOMPARE(s->PanelBackupTime->text(), u"2026/11/30 17:45"_s);
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(u"mentenance-typed-folder.png"_s);
    QVERIFY(s->grab().save(png));
    // the label beside the panel, for people to look at
    auto *label = s->findChild<QLabel *>(u"LabelBackupTime"_s);
    QVERIFY(label);
    QCOMPARE(label->text(), u"フォルダ内のバックアップ作成日時"_s);
    const QRect row = label->geometry().united(s->PanelBackupTime->geometry()).adjusted(-8, -8, 8, 8);
    QVERIFY(s->GroupBackup->grab(row).save(
        QDir(QCoreApplication::applicationDirPath()).filePath(u"mentenance-backup-time-label.png"_s)));
    // a folder without a backup, as it is typed: nothing is shown
    type(m_home->path());
    QTRY_COMPARE(s->PanelBackupTime->text(), QString());
    typeAndLeave(usb);
    QCOMPARE(s->PanelBackupTime->text(), u"2026/11/30 17:45"_s);
    typeAndLeave(m_home->path());
    QCOMPARE(s->PanelBackupTime->text(), QString());
    QVERIFY(m_prompter.log.isEmpty());
}

void TestMentenanceScreen::closingAppliesTheSettingAndReturnsToTheMenu()
{
    m_db->exec(u"INSERT INTO M_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, TAJIGYOUSYO) "
               "VALUES (1, '1400000001', 'own', 0)"_s);
    TfrmMain *win = newMain();
    QVERIFY(win->FormCreate());
    win->resize(1280, 1024);
    win->show();
    QVERIFY(QTest::qWaitForWindowExposed(win));

    // The menu button hosts the one maintenance screen, made with the main window's context.
    click(win->btnMentenansu);
    QPointer<TfrmMentenance> screen = qobject_cast<TfrmMentenance *>(win->FormPanel1->CurrentForm());
    QVERIFY(screen);
    QCOMPARE(win->FormPanel1->CurrentForm(), screen.data());
    win->btnMentenansuClick();
    QCOMPARE(win->FormPanel1->CurrentForm(), screen.data());
    QVERIFY(screen->isVisible());
    QVERIFY(!win->PanelMenu->isEnabled());

    // What the controls say is what closing applies: リモート without a host keeps it open.
    click(screen->rbRemote);
    screen->EditIP->setText(u"  "_s);
    click(screen->btnEnd);
    QCOMPARE(m_prompter.texts(), QStringList{u"ＩＰアドレスまたはホスト名が未入力です。"_s});
    QVERIFY(screen);
    QVERIFY(screen->isVisible());
    QVERIFY(!win->PanelMenu->isEnabled());

    click(screen->rbLocal);
    click(screen->btnEnd);
    QTRY_VERIFY(screen.isNull());
    QVERIFY(!win->FormPanel1->CurrentForm());
    QVERIFY(win->PanelMenu->isEnabled());
    QVERIFY(win->CloseEnabled());
    QCOMPARE(ReadIniString(u"DATABASE"_s, u"Connect"_s, QString()), u"1"_s);
    QVERIFY(m_db->db().connected());
    QCOMPARE(m_prompter.log.size(), 1);
}

void TestMentenanceScreen::connectionChangeFromTheStartDialog()
{
    WriteIniString(u"DATABASE"_s, u"Connect"_s, u"2"_s);
    WriteIniString(u"DATABASE"_s, u"IP"_s, u"server1"_s);
    TfrmMain *win = newMain();
    QTimer::singleShot(0, [] {
        QTRY_VERIFY(ShownWindow<TfrmLogin>());
        click(OpenWindow<TfrmLogin>()->findChild<QWidget *>(u"btnComputer_1"_s));
    });
    QVERIFY(win->FormCreate());
    auto *connectionScreen = qobject_cast<TfrmMentenance *>(win->FormPanel1->CurrentForm());
    QVERIFY(connectionScreen);
    QCOMPARE(win->FormPanel1->CurrentForm(), connectionScreen);
    QVERIFY(connectionScreen->rbRemote->isChecked());
    QCOMPARE(connectionScreen->EditIP->text(), u"server1"_s);

    win->resize(1280, 1024);
    win->show();
    QVERIFY(QTest::qWaitForWindowExposed(win));
    QVERIFY(connectionScreen->isVisible());
    QVERIFY(!win->PanelMenu->isEnabled());
    win->activateWindow();
    QTRY_COMPARE(QApplication::focusWidget(), connectionScreen->rbRemote);

    // The menu button later hosts the same screen.
    TfrmMentenance *first = connectionScreen;
    win->btnMentenansuClick();
    QCOMPARE(win->FormPanel1->CurrentForm(), first);
    QVERIFY(m_prompter.log.isEmpty());
}

// A first start on the server was cut off while it made the database (its mark is still there),
// and the clerk kept it at the next start's question: the program runs without its connection.
// Opening the maintenance screen and closing it looks at the database as the start does: it is
// not connected to, the box says what the start says and what to do, and the menu's screens stay
// shut, so nothing of the office's is stored in a database the next start offers to drop.
void TestMentenanceScreen::halfMadeDatabaseStaysClosedAfterTheScreenCloses()
{
    const QString server = qEnvironmentVariable("MORVINT_TEST_SERVER");
    if (server.isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    m_db->exec(u"CREATE GENERATOR MORVINT_FIRST_START_UNDER_WAY"_s);
    m_db->reachThrough(server);
    const ConnectionSettings s = m_db->dm().settings();
    WriteIniString(u"DATABASE"_s, u"Connect"_s, u"2"_s);
    WriteIniString(u"DATABASE"_s, u"IP"_s, s.Host);
    TfrmMain *win = newMain();
    QVERIFY(win->FormCreate(false));
    win->resize(1280, 1024);
    win->show();
    QVERIFY(QTest::qWaitForWindowExposed(win));

    click(win->btnMentenansu);
    QPointer<TfrmMentenance> screen = qobject_cast<TfrmMentenance *>(win->FormPanel1->CurrentForm());
    QVERIFY(screen);
    QVERIFY(screen->rbRemote->isChecked());
    click(screen->btnEnd);
    QTRY_VERIFY(screen.isNull());
    QVERIFY(!m_db->db().connected());
    QCOMPARE(m_prompter.texts(),
             QStringList{u"データベースに接続できないまま、メンテナンス画面を閉じます。接続先の設定は変えていません。\n\r"_s
                         + HalfMadeServerDatabaseMessage(s.Host, s.Path)
                         + u"\n\r本システムを終了して起動し直してください。起動時に、このデータベースを削除して新しい空のデータベースを作り直すかどうかをお尋ねします。"
                           "ほかの端末が今ちょうど本システムを初めて起動してデータベースを作っている場合は、その起動が終わってから起動し直してください。"_s});

    // 保険者管理 finds no database to open its list over
    click(win->btnHokensya);
    QVERIFY(!win->FormPanel1->CurrentForm());
    QCOMPARE(m_prompter.log.size(), 2);
    QVERIFY2(m_prompter.log.last().text.startsWith(u"データベースが開かれていないため、この画面を開けません"_s),
             qPrintable(m_prompter.log.last().text));
    QVERIFY(!m_db->db().connected());
    QCOMPARE(ReadIniString(u"DATABASE"_s, u"Connect"_s, QString()), u"2"_s);
}

int main(int argc, char *argv[])
{
    QTemporaryDir screens;
    UseLargeOffscreenScreen(screens);
    QApplication app(argc, argv);
    // As the program starts: dates and times as a Japanese system shows them.
    InstallJapaneseLocale();
    TestMentenanceScreen test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_formmentenance.moc"
