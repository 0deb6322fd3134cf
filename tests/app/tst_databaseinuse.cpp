#include "DataModule1.h"
#include "FbDatabase.h"
#include "FormMain.h"
#include "FormPnl.h"
#include "HeldDatabase.h"
#include "LargeOffscreen.h"
#include "MessageBoxPrompter.h"
#include "ProgramStart.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "UnitApplication.h"
#include "plButton.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// The program's start against its database file on this computer while another program (isql-fb,
// with a Firebird engine of its own) holds it open: the start says that another program uses the
// file and what frees it, in the office's words before the engine's own; the main window comes, and
// a menu screen that reads the database says that the database is not open instead of showing an
// empty list. The program leaves the file to the other program, whose work lands in it.
class TestDatabaseInUse : public QObject
{
    Q_OBJECT
private slots:
    void startSaysAnotherProgramHoldsTheDatabaseAndNoListComesEmpty();
};

namespace {

// The settings of a workstation whose database is the file at Path, in a home of Home's own.
void settleLocalSettings(const QTemporaryDir &home, const QString &path)
{
    qputenv("XDG_DATA_HOME", (home.path() + u"/.local/share"_s).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (home.path() + u"/run"_s).toLocal8Bit());
    QDir().mkpath(home.path() + u"/run"_s);
    QFile::setPermissions(home.path() + u"/run"_s, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    SettleApplicationPaths(exe.completeBaseName(), exe.absolutePath());
    WriteIniString(u"DATABASE"_s, u"Path"_s, path);
}

// The main window with the program's own message box of Text over it, for people to look at.
bool savePicture(QWidget *window, const QString &text, const QString &file)
{
    QPixmap box;
    QTimer::singleShot(0, [&] {
        if (QWidget *shown = QApplication::activeModalWidget()) {
            box = shown->grab();
            shown->close();
        }
    });
    MessageBoxPrompter().ShowErrorMessage(text);
    if (box.isNull())
        return false;
    QPixmap picture = window->grab();
    QPainter painter(&picture);
    painter.drawPixmap((picture.width() - box.width()) / 2, (picture.height() - box.height()) / 2, box);
    painter.end();
    return picture.save(file);
}

} // namespace

void TestDatabaseInUse::startSaysAnotherProgramHoldsTheDatabaseAndNoListComesEmpty()
{
    if (HeldDatabase::Program().isEmpty())
        QSKIP("isql-fb (firebird3.0-utils) is not installed");
    TestDatabase t;
    t.db().close();
    QTemporaryDir home;
    settleLocalSettings(home, t.path());
    HeldDatabase other(t.path());
    QVERIFY2(other.attached(), qPrintable(other.output()));

    ScriptedPrompter prompter;
    QStringList warnings;
    QPointer<TfrmMain> win;
    {
        ProgramStart program(prompter);
        program.showWarning = [&](const QString &text) { warnings << text; };
        QCOMPARE(program.start(), ProgramStart::Stage::Running);
        QVERIFY(warnings.isEmpty());
        QCOMPARE(prompter.log.size(), 1);
        QCOMPARE(prompter.log[0].kind, u"error"_s);
        const QString said = prompter.log[0].text;
        // the file, that another program uses it, what frees it; the engine's words after them
        const QString office = u"データベース "_s + t.path() + u" に接続できません。\n"
                               "ほかのプログラムがデータベースのファイルを使用中です（データベースを開いている管理ツールなど）。"
                               "そのプログラムを終了してから、もう一度行ってください。\n"_s;
        QVERIFY2(said.startsWith(office), qPrintable(said));
        QVERIFY2(said.indexOf(u"Database already opened"_s) > office.size(), qPrintable(said));
        win = program.MainWindow();
        QVERIFY(win && win->isVisible());
        QVERIFY(!program.Database()->DB_MORVINT.connected());

        // Every menu screen that reads the database says that it is not open, and why, and opens
        // no list.
        for (TplButton *button : {win->btnRiyousya, win->btnJigyousyo, win->btnHokensya, win->btnKyuufuKanri,
                                  win->btnKyufuKanriDate, win->btnKyufuSeikyuDate, win->btnJigyouSeikyuData}) {
            prompter.log.clear();
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
            const QString name = button->objectName();
            QCOMPARE(prompter.log.size(), 1);
            QCOMPARE(prompter.log[0].kind, u"error"_s);
            QVERIFY2(prompter.log[0].text.startsWith(
                         u"データベースが開かれていないため、この画面を開けません（データが消えたわけではありません）。\n\r"
                         "起動時に表示された原因を取り除いてから（ほかのプログラムがデータベースを使用中のときは、"
                         "そのプログラムを終了してから）、本システムを終了して起動し直してください。\n\r\n\r"
                         "起動時に開けなかった理由：\n\r"_s + said),
                     qPrintable(name + u": "_s + prompter.log[0].text));
            QVERIFY2(!win->FormPanel1->CurrentForm(), qPrintable(name));
            QVERIFY2(win->PanelMenu->isEnabled(), qPrintable(name));
            QVERIFY2(!program.Database()->DB_MORVINT.connected(), qPrintable(name));
        }
        QVERIFY(savePicture(win, prompter.log[0].text,
                            QCoreApplication::applicationDirPath() + u"/database-not-open.png"_s));
    }
    QVERIFY(!win);

    // The program left the file to the other program: its work lands in the database.
    QVERIFY2(other.commitRow("INSERT INTO M_HOKENSYA (HOKENSYA_NO, HOKENSYA_NAME) VALUES ('131024', 'ISQL')"),
             qPrintable(other.output()));
    QVERIFY2(other.end(), qPrintable(other.output()));
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM M_HOKENSYA WHERE HOKENSYA_NO = '131024'"_s), 1);
}

int main(int argc, char *argv[])
{
    QTemporaryDir screens;
    UseLargeOffscreenScreen(screens);
    QApplication app(argc, argv);
    TestDatabaseInUse test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_databaseinuse.moc"
