/*
 * Drives the main window TfrmMain under Qt Test through its start, its menu and its exit. A
 * scripted prompter stands in for message boxes, so each test can queue answers and then read back
 * what was shown. init gives each test a fresh test database and prompter. newMain builds the
 * window over a screen context made on that database, but leaves FormCreate to its callers,
 * because several tests check its result or answer the start dialog first. Screens the window
 * hosts go into FormPanel1; cleanup deletes them, the two test-only screens and the window before
 * it drops the context and then the database.
 */
#include "ConnectionProbe.h"
#include "FbDatabase.h"
#include "FormBase.h"
#include "FormJigyousyo.h"
#include "FormKyufuKanriData.h"
#include "FormKyufuSeikyuData.h"
#include "FormKyufuSeikyuDataLogic.h"
#include "FormLogin.h"
#include "FormMain.h"
#include "FormMentenance.h"
#include "FormPnl.h"
#include "LargeOffscreen.h"
#include "ScriptedPrompter.h"
#include "TestScreenContext.h"
#include "UnitApplication.h"
#include "UnitDataVersionUp.h"
#include "plButton.h"
#include "OpenWindow.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QPointer>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Screens that exist only in this test: a list and the record screen it opens.
class TTestList;
class TTestRecord;
// Guarded pointers to the test-only screens. They turn null when closing deletes a screen, so
// cleanup's delete then does nothing, and tests can check that closing really destroyed the
// screen.
QPointer<TTestList> testList;
QPointer<TTestRecord> testRecord;

// A list screen made only for these tests. Its client area holds two line edits and a panel
// button, and it adds two buttons to the title bar, the second with an explicit width of 100.
class TTestList : public TfrmBase
{
public:
    explicit TTestList(ScreenContext &context, QWidget *owner = nullptr) : TfrmBase(context, owner)
    {
        setWindowTitle(u"テスト一覧"_s);
        Edit1 = new QLineEdit(Client);
        Edit1->setObjectName(u"Edit1"_s);
        Edit2 = new QLineEdit(Client);
        Edit2->setObjectName(u"Edit2"_s);
        btnOpen = new TplButton(Client);
        btnOpen->CaptionA().SetCaption(u"開く"_s);
        auto *l = new QVBoxLayout(Client);
        l->addWidget(Edit1);
        l->addWidget(Edit2);
        l->addWidget(btnOpen);
        l->addStretch(1);
        // The text is set before FormCreate, so hostingMenuListRecordAndBack can show that
        // FormCreate empties the inputs.
        Edit1->setText(u"design text"_s);
        btnPrint = AddTitleButton(u"btnPrint"_s, u"印刷"_s);
        btnCreate = AddTitleButton(u"btnCreate"_s, u"データ作成"_s, 100);
        // Called last, once every child widget and title-bar button exists.
        FormCreate();
    }
    QLineEdit *Edit1;
    QLineEdit *Edit2;
    TplButton *btnOpen;
    TplButton *btnPrint;
    TplButton *btnCreate;
};

// A record screen with nothing but its title. Its owner is passed in, so the test can make it a
// child of the list.
class TTestRecord : public TfrmBase
{
public:
    TTestRecord(ScreenContext &context, QWidget *owner) : TfrmBase(context, owner)
    {
        setWindowTitle(u"テスト登録"_s);
        FormCreate();
    }
};

namespace {
void click(QWidget *button)
{
    // Clicks with the left button and no modifiers at (5, 5) in the widget's own coordinates,
    // rather than at its centre.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
}

// Inserts N own establishments (TAJIGYOUSYO 0) with ids 1 to N and codes made by appending the id.
// N = 2 gives 1400000001 and 1400000002, and from N = 10 on the code gains a digit. N = 0 inserts
// nothing, but the single commit after the loop still runs.
void addOwn(TestDatabase &t, int n)
{
    for (int i = 1; i <= n; ++i) {
        TQuery q(t.db());
        q.SQL << u"INSERT INTO M_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, TAJIGYOUSYO)"_s
              << u"VALUES (:ID, :CODE, :NAME, 0)"_s;
        q.bind(u"ID"_s, i).bind(u"CODE"_s, u"140000000%1"_s.arg(i)).bind(u"NAME"_s, u"自事業所"_s);
        q.execSQL();
    }
    t.tr().commit();
}
} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layoutAndVersion();
    void newerDataVersionIsRefused();
    void startDialogShownUnlessExactlyOneOwn_data();
    void startDialogShownUnlessExactlyOneOwn();
    void hostingMenuListRecordAndBack();
    void exitQuestion_data();
    void exitQuestion();
    void enterMovesToTheNextControl();
    void claimButtonsCheckTheLatestMonth_data();
    void claimButtonsCheckTheLatestMonth();
    void kyufuKanriDataButtonHostsItsScreen();
    void maintenanceClosesAndProgramEndsWithTheDatabaseShutDown();

private:
    // The main window as program start makes it, over the test database and this test's prompter.
    TfrmMain *newMain();
    // The same over one own establishment, started and shown at 1280 × 1024; null when it failed.
    TfrmMain *startedMain();

    // Made anew in init and dropped last in cleanup, because the screen context and the window are
    // built over it.
    std::unique_ptr<TestDatabase> m_db;
    // Replaced by each newMain call, and reset in cleanup before the database it refers to.
    std::unique_ptr<TestScreenContext> m_ctx;
    // Holds the queued answers and the log of everything shown. init reassigns it so nothing
    // carries over between tests.
    ScriptedPrompter m_prompter;
    // Guarded, so cleanup can tell whether a window was made and is still alive.
    QPointer<TfrmMain> m_main;
};

TfrmMain *TestMainWindow::newMain()
{
    // Each call makes a new context, so each window gets its own postal data, clock and folder
    // chooser over the current database.
    m_ctx = std::make_unique<TestScreenContext>(*m_db);
    m_main = new TfrmMain(m_db->dm(), m_ctx->postal, m_prompter, m_ctx->clock, m_ctx->folders);
    return m_main;
}

TfrmMain *TestMainWindow::startedMain()
{
    // One own establishment comes first. With exactly one, FormCreate shows no start dialog, so
    // nothing waits for an answer.
    addOwn(*m_db, 1);
    TfrmMain *win = newMain();
    if (!win->FormCreate())
        return nullptr;
    win->resize(1280, 1024);
    win->show();
    // Also returns null when the window never became exposed, so callers need to check only one
    // pointer.
    return QTest::qWaitForWindowExposed(win) ? win : nullptr;
}

void TestMainWindow::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_prompter = ScriptedPrompter();
}

void TestMainWindow::cleanup()
{
    // The test-only screens go first. If a test already closed them, the pointers are null and the
    // delete does nothing.
    delete testRecord;
    delete testList;
    // The screens the main window opened: hosted in it, or owned by the application.
    QList<QPointer<QWidget>> screens;
    // Each screen is held through a QPointer because deleting one can delete another it owns, such
    // as the list with its record; the later delete then sees null.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TfrmBase *>(w))
            screens.append(w);
    if (m_main)
        screens.append(m_main->FormPanel1->CurrentForm());
    for (const QPointer<QWidget> &w : screens)
        delete w.data();
    // The window goes after the screens it hosted, then the context, then the database they were
    // all built over.
    delete m_main;
    m_ctx.reset();
    m_db.reset();
}

void TestMainWindow::layoutAndVersion()
{
    addOwn(*m_db, 1);
    TfrmMain *win = newMain();
    QVERIFY(win->FormCreate());
    // With exactly one own establishment, the start dialog TfrmLogin is not left open.
    QVERIFY(!OpenWindow<TfrmLogin>());
    QCOMPARE(win->windowTitle(), u"予防支援給付管理"_s);
    QCOMPARE(win->minimumSize(), QSize(1024, 768));
    QVERIFY(win->LabelVersion2->text().startsWith(u"Ｋｅｌｍｏｒ 給付管理システム Version:"_s));
    win->resize(1280, 1024);
    win->show();
    QVERIFY(QTest::qWaitForWindowExposed(win));
    // The menu is centred in the host panel and システム終了 stands 40 pixels to its right,
    // level with its bottom.
    const QRect menu = win->PanelMenu->geometry();
    // The one-pixel tolerance allows for halving an odd width or height.
    QVERIFY(qAbs(menu.center().x() - win->FormPanel1->width() / 2) <= 1);
    QVERIFY(qAbs(menu.center().y() - win->FormPanel1->height() / 2) <= 1);
    const QRect close = win->PanelClose->geometry();
    // QRect::right() is left + width − 1, hence the + 1. A menu ending at x = 899 puts システム終了 at x
    // = 940, a gap of exactly 40 pixels.
    QCOMPARE(close.left(), menu.right() + 1 + 40);
    QCOMPARE(close.bottom(), menu.bottom());
    // システム終了 stands on the row of the menu's lowest buttons.
    auto globalBottom = [](QWidget *w) { return w->mapToGlobal(QPoint(0, w->height() - 1)).y(); };
    QCOMPARE(globalBottom(win->BitBtnSystemEnd), globalBottom(win->btnKyuufuKanri));
    QCOMPARE(win->BitBtnSystemEnd->height(), win->btnKyuufuKanri->height());

    // Over the whole screen, as the program runs it: the menu is centred on the screen across and
    // in the screen's height less 80 pixels down.
    const QRect screen = win->screen()->geometry();
    win->setGeometry(win->screen()->availableGeometry());
    // The platform may apply the new geometry after setGeometry returns, so the check waits for
    // it.
    QTRY_COMPARE(win->width(), win->screen()->availableGeometry().width());
    const QRect onScreen(win->PanelMenu->mapToGlobal(QPoint(0, 0)), win->PanelMenu->size());
    QVERIFY2(qAbs(onScreen.center().x() - screen.center().x()) <= 1, qPrintable(QString::number(onScreen.center().x())));
    // The expected centre is screen.top() + (height − 80) / 2. For a screen 1024 high at the top,
    // that is 472.
    QVERIFY2(qAbs(onScreen.center().y() - (screen.top() + (screen.height() - 80) / 2)) <= 1,
             qPrintable(QString::number(onScreen.center().y())));
    QCOMPARE(globalBottom(win->BitBtnSystemEnd), globalBottom(win->btnKyuufuKanri));
    // A picture of the menu as it runs, beside the test.
    QVERIFY(win->grab().save(QCoreApplication::applicationDirPath() + u"/main-window.png"_s));
    // Nothing was shown through the prompter along the way.
    QVERIFY(m_prompter.log.isEmpty());
}

// A database that a newer program has moved on is not used: the start says why and ends.
void TestMainWindow::newerDataVersionIsRefused()
{
    addOwn(*m_db, 1);
    // Version 15 comes from a newer program. Afterwards the count of two is the database's own row
    // plus this one, so the refused start neither added nor removed a version row.
    m_db->exec(u"INSERT INTO DATAVERSION (VERSION_NO, RECORD_DATE) VALUES (15, '2027-04-01')"_s);
    TfrmMain *win = newMain();
    QVERIFY(!win->FormCreate());
    QCOMPARE(m_prompter.log.size(), 1);
    QCOMPARE(m_prompter.log[0].kind, u"error"_s);
    QCOMPARE(m_prompter.log[0].text, NewerDataVersionMessage(15));
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM DATAVERSION"_s), 2);
}

// Only counts of 0 and 2 appear, since with exactly one own establishment no dialog is shown. Each
// row names the dialog button to click and whether FormCreate returns true; of these rows, only
// システム終了 ends the start.
void TestMainWindow::startDialogShownUnlessExactlyOneOwn_data()
{
    QTest::addColumn<int>("own");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("goesOn");
    QTest::newRow("none: 事業所登録") << 0 << u"btnJigyousyo"_s << true;
    QTest::newRow("none: 接続先変更") << 0 << u"btnComputer_1"_s << true;
    QTest::newRow("two: ログイン") << 2 << u"btnLogin"_s << true;
    QTest::newRow("two: システム終了") << 2 << u"btnEnd"_s << false;
}

void TestMainWindow::startDialogShownUnlessExactlyOneOwn()
{
    QFETCH(int, own);
    QFETCH(QString, button);
    QFETCH(bool, goesOn);
    addOwn(*m_db, own);
    TfrmMain *win = newMain();
    bool shown = false;
    // FormCreate runs the dialog itself, so the clicks are queued to run once the event loop
    // turns. If the QTRY fails, the lambda returns early and shown stays false, which the check
    // after FormCreate catches.
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(ShownWindow<TfrmLogin>());
        shown = true;
        // The establishment panel shows only when there is no own establishment.
        QCOMPARE(OpenWindow<TfrmLogin>()->PanelJigyousyo->isVisible(), own == 0);
        click(OpenWindow<TfrmLogin>()->findChild<QWidget *>(button));
    });
    QCOMPARE(win->FormCreate(), goesOn);
    QVERIFY(shown);
    // 接続先変更 hosts the maintenance screen, 事業所登録 the older establishment screen for a new
    // establishment, owned by the main window (closing it gives the menu back).
    auto *newJigyousyo = qobject_cast<TfrmJigyousyo *>(win->FormPanel1->CurrentForm());
    if (button == u"btnComputer_1"_s) {
        QVERIFY(qobject_cast<TfrmMentenance *>(win->FormPanel1->CurrentForm()));
    } else if (button == u"btnJigyousyo"_s) {
        QVERIFY(newJigyousyo);
        QCOMPARE(win->FormPanel1->CurrentForm(), newJigyousyo);
        QCOMPARE(newJigyousyo->Owner(), win);
        // -1 is the id of the new establishment, which is not yet in the table.
        QCOMPARE(newJigyousyo->JigyousyoId(), -1);
    } else {
        QVERIFY(!win->FormPanel1->CurrentForm());
    }
    QVERIFY(m_prompter.log.isEmpty());
}

void TestMainWindow::hostingMenuListRecordAndBack()
{
    TfrmMain *win = startedMain();
    QVERIFY(win);

    // From the menu: the list, owned by the application.
    testList = new TTestList(win->Context());
    QVERIFY(!win->CloseEnabled());
    QVERIFY(testList->Edit1->text().isEmpty()); // inputs cleared at creation
    QCOMPARE(testList->LabelTitle->text(), u" テスト一覧 "_s);
    win->HostScreen(testList);
    QCOMPARE(win->FormPanel1->CurrentForm(), testList);
    QVERIFY(testList->isVisible());
    QVERIFY(!win->PanelMenu->isEnabled());
    QCOMPARE(testList->Shape1->geometry(), testList->LabelTitle->geometry());
    // The hosted screen fills the panel, inset by one pixel on each side.
    QCOMPARE(testList->geometry(), win->FormPanel1->rect().adjusted(1, 1, -1, -1));
    // Title-bar buttons stand in the bar left of 閉じる, in the order they were added.
    QCOMPARE(testList->btnPrint->parentWidget(), testList->Panel1);
    QCOMPARE(testList->btnCreate->width(), 100);
    QVERIFY(testList->LabelTitleBase->geometry().right() < testList->btnPrint->x());
    QVERIFY(testList->btnPrint->geometry().right() < testList->btnCreate->x());
    // From left to right: the title base, 印刷, データ作成, then 閉じる.
    QVERIFY(testList->btnCreate->geometry().right() < testList->btnEnd->x());
    QSignalSpy printed(testList->btnPrint, &TplButton::clicked);
    click(testList->btnPrint);
    QCOMPARE(printed.count(), 1);

    // From the list: the record, owned by the list.
    testRecord = new TTestRecord(win->Context(), testList);
    win->HostScreen(testRecord);
    QCOMPARE(win->FormPanel1->CurrentForm(), testRecord);
    QVERIFY(!testList->isVisible());

    // Closing the record shows the list again; the menu stays locked.
    QPointer<TTestRecord> record(testRecord);
    click(testRecord->btnEnd);
    // The screen is deleted after the click returns, so the check waits for it.
    QTRY_VERIFY(record.isNull());
    QVERIFY(!testRecord);
    QCOMPARE(win->FormPanel1->CurrentForm(), testList);
    QVERIFY(testList->isVisible());
    QVERIFY(!win->PanelMenu->isEnabled());
    QVERIFY(!win->CloseEnabled());

    // Closing the list gives the menu and the window's close back.
    QPointer<TTestList> list(testList);
    click(testList->btnEnd);
    QTRY_VERIFY(list.isNull());
    QVERIFY(!testList);
    QVERIFY(!win->FormPanel1->CurrentForm());
    QVERIFY(win->PanelMenu->isEnabled());
    QVERIFY(win->CloseEnabled());
    QVERIFY(m_prompter.log.isEmpty());
}

void TestMainWindow::exitQuestion_data()
{
    QTest::addColumn<bool>("screenOpen");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("ends");
    QTest::newRow("Yes") << false << int(Prompter::IDYES) << true;
    QTest::newRow("No") << false << int(Prompter::IDNO) << false;
    // Answer 0 is used where no question is asked.
    QTest::newRow("screen open: how to end, no question") << true << 0 << false;
}

void TestMainWindow::exitQuestion()
{
    QFETCH(bool, screenOpen);
    QFETCH(int, answer);
    QFETCH(bool, ends);
    addOwn(*m_db, 1);
    TfrmMain *win = newMain();
    QVERIFY(win->FormCreate());
    win->show();
    if (screenOpen) {
        testList = new TTestList(win->Context());
        win->HostScreen(testList);
    } else {
        // The answer the prompter gives to the exit question.
        m_prompter.answers << answer;
    }
    QSignalSpy ended(win, &TfrmMain::systemEnded);
    if (screenOpen)
        win->close(); // the button lies under the screen: the window's own close
    else
        click(win->BitBtnSystemEnd);
    // systemEnded fires only when the window ends, and the window is hidden then.
    QCOMPARE(ended.size(), ends ? 1 : 0);
    QCOMPARE(win->isVisible(), !ends);
    if (screenOpen) {
        QCOMPARE(m_prompter.log.size(), 1);
        QCOMPARE(m_prompter.log[0].kind, u"info"_s);
        // The message names the open screen by its title.
        QCOMPARE(m_prompter.log[0].text, u"「テスト一覧」の画面が開いているため、終了できません。\n\r"
                                         "画面の右上の「閉じる」で画面を閉じてから、「システム終了」を押してください。"_s);
    } else {
        QCOMPARE(m_prompter.log.size(), 1);
        QCOMPARE(m_prompter.log[0].text, u"システムを終了します。よろしいですか？"_s);
        // MB_DEFBUTTON2 makes the second button, No, the default.
        QCOMPARE(m_prompter.log[0].flags, int(Prompter::MB_DEFBUTTON2));
    }
}

void TestMainWindow::enterMovesToTheNextControl()
{
    TfrmMain *win = startedMain();
    QVERIFY(win);
    testList = new TTestList(win->Context());
    win->HostScreen(testList);
    // The window must be active for setFocus to take effect, hence the wait.
    win->activateWindow();
    testList->Edit1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), testList->Edit1);

    QTest::keyClick(testList->Edit1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), testList->Edit2);
    // The keypad's Enter moves focus on, just as Return does.
    QTest::keyClick(testList->Edit2, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(QApplication::focusWidget(), testList->btnOpen);

    // On a panel button Enter clicks it and the focus stays.
    QSignalSpy clicked(testList->btnOpen, &TplButton::clicked);
    QTest::keyClick(testList->btnOpen, Qt::Key_Return);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(QApplication::focusWidget(), testList->btnOpen);
}

// Each row lists the SQL run before the window starts and the message both claim buttons are
// expected to give; an empty message means the screen opens. In the second row the latest month,
// 200904, has only a sheet with SAKUSEI 0, so April 2009 is reported even though 200903 has a made
// sheet.
void TestMainWindow::claimButtonsCheckTheLatestMonth_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("message");
    const QString recipient = u"INSERT INTO M_RIYOUSYA (RIYOUSYA_ID, RIYOUSYA_NAME1, RIYOUSYA_NAME2) VALUES (1, '青木', '一子')"_s;
    QTest::newRow("no month") << QStringList() << u"給付請求データが見つかりませんでした。\n\r給付管理でデータを作成してください。"_s;
    QTest::newRow("month without sheets to claim")
        << QStringList{recipient, u"INSERT INTO KYUFU_MAXMONTH (KYUFU_MONTH) VALUES (200903)"_s,
                       u"INSERT INTO KYUFU_MAXMONTH (KYUFU_MONTH) VALUES (200904)"_s,
                       u"INSERT INTO R_KYUFU_MONTH (KYUFU_MONTH, RIYOUSYA_ID, SAKUSEI, NON_SERVICE_NO) VALUES (200904, 1, 0, NULL)"_s,
                       u"INSERT INTO R_KYUFU_MONTH (KYUFU_MONTH, RIYOUSYA_ID, SAKUSEI, NON_SERVICE_NO) VALUES (200903, 1, 1, 0)"_s}
        << u"2009年4月分の給付請求データは見つかりませんでした。"_s;
    // In this row and the next, the screen opens on 201504 with one made sheet. In the next row,
    // 201505 is listed but its only sheet belongs to recipient 2, who is not in M_RIYOUSYA, and
    // recipient 2's 201504 sheet is not counted either.
    QTest::newRow("month to claim")
        << QStringList{recipient, u"INSERT INTO KYUFU_MAXMONTH (KYUFU_MONTH) VALUES (201504)"_s,
                       u"INSERT INTO R_KYUFU_MONTH (KYUFU_MONTH, RIYOUSYA_ID, SAKUSEI, NON_SERVICE_NO) VALUES (201504, 1, 1, 0)"_s}
        << QString();
    // a recipient deleted from the recipient list keeps its sheets, which nothing claims
    QTest::newRow("month to claim before one of a deleted recipient's sheets")
        << QStringList{recipient, u"INSERT INTO KYUFU_MAXMONTH (KYUFU_MONTH) VALUES (201504)"_s,
                       u"INSERT INTO KYUFU_MAXMONTH (KYUFU_MONTH) VALUES (201505)"_s,
                       u"INSERT INTO R_KYUFU_MONTH (KYUFU_MONTH, RIYOUSYA_ID, SAKUSEI, NON_SERVICE_NO) VALUES (201504, 1, 1, 0)"_s,
                       u"INSERT INTO R_KYUFU_MONTH (KYUFU_MONTH, RIYOUSYA_ID, SAKUSEI, NON_SERVICE_NO) VALUES (201504, 2, 1, 0)"_s,
                       u"INSERT INTO R_KYUFU_MONTH (KYUFU_MONTH, RIYOUSYA_ID, SAKUSEI, NON_SERVICE_NO) VALUES (201505, 2, 1, 2)"_s}
        << QString();
}

void TestMainWindow::claimButtonsCheckTheLatestMonth()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, message);
    addOwn(*m_db, 1);
    for (const QString &sql : setup)
        m_db->exec(sql);
    TfrmMain *win = newMain();
    QVERIFY(win->FormCreate());
    win->resize(1280, 1024);
    win->show();
    int mode = 0;
    // mode counts the buttons from 1, so btnKyufuSeikyuDate is expected in SeikyuMode 1 and
    // btnJigyouSeikyuData in 2. The log is cleared so each button's message is checked on its own.
    for (TplButton *b : {win->btnKyufuSeikyuDate, win->btnJigyouSeikyuData}) {
        ++mode;
        m_prompter.log.clear();
        click(b);
        QPointer<TfrmKyufuSeikyuData> claimScreen = qobject_cast<TfrmKyufuSeikyuData *>(win->FormPanel1->CurrentForm());
        if (message.isEmpty()) {
            // the claim-data screen of the month, in the button's mode
            QVERIFY(m_prompter.log.isEmpty());
            QVERIFY(claimScreen);
            QCOMPARE(win->FormPanel1->CurrentForm(), claimScreen);
            QCOMPARE(claimScreen->logic().KyufuMonth, 201504);
            QCOMPARE(claimScreen->logic().SeikyuMode, mode);
            QCOMPARE(claimScreen->logic().SakuseiCount, 1);
            // The screen is closed and waited for, so the second button starts again from the
            // menu.
            claimScreen->close();
            QTRY_VERIFY(!claimScreen);
        } else {
            QVERIFY(!claimScreen);
            QCOMPARE(m_prompter.log.size(), 1);
            QCOMPARE(m_prompter.log[0].kind, u"info"_s);
            QCOMPARE(m_prompter.log[0].text, message);
        }
    }
}

void TestMainWindow::kyufuKanriDataButtonHostsItsScreen()
{
    addOwn(*m_db, 1);
    TfrmMain *win = newMain();
    QVERIFY(win->FormCreate());
    win->resize(1280, 1024);
    win->show();
    // The button hosts TfrmKyufuKanriData in the panel without showing any message.
    click(win->btnKyufuKanriDate);
    QPointer<TfrmKyufuKanriData> kanriDataScreen = qobject_cast<TfrmKyufuKanriData *>(win->FormPanel1->CurrentForm());
    QVERIFY(kanriDataScreen);
    QCOMPARE(win->FormPanel1->CurrentForm(), kanriDataScreen);
    QVERIFY(m_prompter.log.isEmpty());
    // Closing deletes the screen, which the guarded pointer then shows.
    kanriDataScreen->close();
    QTRY_VERIFY(!kanriDataScreen);
}

// A restore cut while it wrote over the database leaves it shut down, and the program's connection
// gone with it: the maintenance screen still closes (saying what to do next), and the program ends.
void TestMainWindow::maintenanceClosesAndProgramEndsWithTheDatabaseShutDown()
{
    QTemporaryDir home;
    // The ini file goes into a temporary folder, and the guard clears the global name however the
    // test ends.
    IniFileName = home.filePath(u"Morvint.ini"_s);
    const auto noIni = qScopeGuard([] { IniFileName.clear(); });
    TfrmMain *win = startedMain();
    QVERIFY(win);
    click(win->btnMentenansu);
    QPointer<TfrmMentenance> screen = qobject_cast<TfrmMentenance *>(win->FormPanel1->CurrentForm());
    QVERIFY(screen);
    // The test's own connection is closed first. gfix then shuts the database down fully, forcing
    // off any other attachment at once.
    m_db->db().close();
    QProcess gfix;
    gfix.start(u"gfix"_s, {u"-user"_s, m_db->dm().settings().User, u"-shut"_s, u"full"_s, u"-force"_s, u"0"_s, m_db->path()});
    // gfix gets up to 60 seconds and must exit with 0.
    QVERIFY(gfix.waitForFinished(60000));
    QCOMPARE(gfix.exitCode(), 0);
    QSignalSpy ended(win, &TfrmMain::systemEnded);
    m_prompter.log.clear();

    // the window's close while the screen is open says how to end
    win->close();
    // The close is refused, and the window does not end.
    QCOMPARE(ended.size(), 0);
    QCOMPARE(m_prompter.log.size(), 1);
    QVERIFY2(m_prompter.log[0].text.startsWith(u"「メンテナンス」の画面が開いているため、終了できません。"_s),
             qPrintable(m_prompter.log[0].text));

    click(screen->btnEnd);
    // Once it closes, the screen may be deleted or only hidden; either passes.
    QTRY_VERIFY(!screen || !screen->isVisible());
    QCOMPARE(m_prompter.log.size(), 2);
    QVERIFY2(m_prompter.log[1].text.startsWith(u"データベースに接続できないまま、メンテナンス画面を閉じます。接続先の設定は変えていません。\n\r"_s
                                               + ShutdownDatabaseMessage(m_db->path())),
             qPrintable(m_prompter.log[1].text));
    QVERIFY(!m_db->db().connected());
    QVERIFY(win->CloseEnabled());
    // The connection is gone and the window's close is back, so the queued Yes answers the exit
    // question and the window ends.
    m_prompter.answers << Prompter::IDYES;
    win->close();
    QCOMPARE(ended.size(), 1);
    QVERIFY(!win->isVisible());
}

int main(int argc, char *argv[])
{
    // The temporary folder is made before the application and so outlives it. The large offscreen
    // screen is set up before QApplication is constructed.
    QTemporaryDir screens;
    UseLargeOffscreenScreen(screens);
    QApplication app(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_formmain.moc"
