// The main window's start and exit: the start dialog asked or not, the upgrade, a database not
// reached, the version label and the exit question.

#include "FormMainLogic.h"
#include "ScriptedPrompter.h"
#include "StartFixture.h"
#include "TestDatabase.h"
#include "UnitDataVersionUp.h"
#include "UnitVersion.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace StartFixture;

// Tests MainLogic without any window. start takes a callback in place of the start dialog, and a
// scripted prompter records every message.
class TestMainLogic : public QObject
{
    Q_OBJECT
private slots:
    void startOutcome_data();
    void startOutcome();
    void failedUpgradeIsShownAndTheStartGoesOn();
    void unreachableDatabaseIsShownOnce();
    void screensOpenOnlyOverAnOpenDatabase_data();
    void screensOpenOnlyOverAnOpenDatabase();
    void versionLabel();
    void exitQuestion_data();
    void exitQuestion();
};

// In these rows, answer 1 continues, 2 and the close box's 0 register an establishment, 3 changes
// the connection and 4 terminates. Only termination leaves the database without its upgrade.
void TestMainLogic::startOutcome_data()
{
    QTest::addColumn<int>("own");
    QTest::addColumn<int>("dialogResult"); // what the dialog answers, when it is asked
    QTest::addColumn<int>("expectedAsked"); // the count it was shown with; -1 = not shown
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("upgraded");
    using O = MainLogic::StartOutcome;
    QTest::newRow("one own: no dialog") << 1 << 0 << -1 << int(O::Continue) << true;
    QTest::newRow("none: 事業所登録") << 0 << 2 << 0 << int(O::RegisterJigyousyo) << true;
    QTest::newRow("none: close box") << 0 << 0 << 0 << int(O::RegisterJigyousyo) << true;
    QTest::newRow("none: 接続先変更") << 0 << 3 << 0 << int(O::ChangeConnection) << true;
    QTest::newRow("none: システム終了") << 0 << 4 << 0 << int(O::Terminate) << false;
    QTest::newRow("three: ログイン") << 3 << 1 << 3 << int(O::Continue) << true;
    QTest::newRow("two: システム終了") << 2 << 4 << 2 << int(O::Terminate) << false;
}

void TestMainLogic::startOutcome()
{
    QFETCH(int, own);
    QFETCH(int, dialogResult);
    QFETCH(int, expectedAsked);
    QFETCH(int, outcome);
    QFETCH(bool, upgraded);

    TestDatabase t(TestDatabase::Base);
    addOwn(t, own);
    addJigyousyo(t, 90, u"2700000001"_s, u"他事業所"_s, 1); // outside ones never count
    ScriptedPrompter prompter;
    MainLogic logic(t.dm(), prompter);
    int asked = -1;
    // The callback stands in for the dialog: it is called with the number of own establishments
    // and returns the button's result. asked keeps -1 when it is never called.
    const auto result = logic.start([&](int count) {
        asked = count;
        return dialogResult;
    });
    QCOMPARE(asked, expectedAsked);
    QCOMPARE(int(result), outcome);
    // An empty list of missing objects means the upgrade ran.
    QCOMPARE(MissingCurrentVersionObjects(&t.db(), &t.tr()).isEmpty(), upgraded);
    QVERIFY(prompter.log.isEmpty());
}

void TestMainLogic::failedUpgradeIsShownAndTheStartGoesOn()
{
    // A database that claims version 13 without the objects of the earlier versions: the last
    // step cannot bring it to version 14.
    TestDatabase t(TestDatabase::Base);
    addOwn(t, 1);
    t.exec(u"INSERT INTO DATAVERSION (VERSION_NO, RECORD_DATE) VALUES (13, '2014-04-01')"_s);
    ScriptedPrompter prompter;
    MainLogic logic(t.dm(), prompter);
    // The answer 1 is never used, because with one own establishment the dialog is not asked.
    QCOMPARE(logic.start([](int) { return 1; }), MainLogic::StartOutcome::Continue);
    QCOMPARE(prompter.log.size(), 1);
    QCOMPARE(prompter.log[0].kind, u"error"_s);
    QVERIFY2(prompter.log[0].text.startsWith(u"データベースの更新（データバージョン 14）に失敗しました。"_s),
             qPrintable(prompter.log[0].text));
    // The database is used as it is.
    QCOMPARE(logic.countOwnJigyousyo(), 1);
}

void TestMainLogic::unreachableDatabaseIsShownOnce()
{
    TestDatabase t;
    t.db().close();
    // The connection is closed first, then pointed at a file that does not exist.
    t.db().DatabaseName = t.dir() + u"/MISSING.FDB"_s;
    ScriptedPrompter prompter;
    MainLogic logic(t.dm(), prompter);
    bool asked = false;
    QCOMPARE(logic.start([&](int) {
        asked = true;
        return 1;
    }),
             MainLogic::StartOutcome::DatabaseFailed);
    // The dialog is never reached when the database cannot be opened, and exactly one error is
    // shown.
    QVERIFY(!asked);
    QCOMPARE(prompter.log.size(), 1);
    QCOMPARE(prompter.log[0].kind, u"error"_s);
    QVERIFY(!prompter.log[0].text.isEmpty());
    // The failed start did not create a database at the missing path.
    QVERIFY(!QFile::exists(t.db().DatabaseName));
}

void TestMainLogic::screensOpenOnlyOverAnOpenDatabase_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("why"); // what the start said when it could not open the database
    QTest::addColumn<QString>("said");
    const QString notOpen = u"データベースが開かれていないため、この画面を開けません（データが消えたわけではありません）。\n\r"
                            "起動時に表示された原因を取り除いてから（ほかのプログラムがデータベースを使用中のときは、"
                            "そのプログラムを終了してから）、本システムを終了して起動し直してください。"_s;
    QTest::newRow("open") << true << QString() << QString();
    QTest::newRow("not open, the start's error kept")
        << false << u"データベース /x/MORVINT.FDB に接続できません。"_s
        << notOpen + u"\n\r\n\r起動時に開けなかった理由：\n\rデータベース /x/MORVINT.FDB に接続できません。"_s;
    // a shut-down database, a new database declined: the start said it in its own box
    QTest::newRow("not open, said otherwise") << false << QString() << notOpen;
}

void TestMainLogic::screensOpenOnlyOverAnOpenDatabase()
{
    QFETCH(bool, open);
    QFETCH(QString, why);
    QFETCH(QString, said);
    TestDatabase t;
    if (!open)
        t.db().close();
    ScriptedPrompter prompter;
    MainLogic logic(t.dm(), prompter);
    if (!open)
        logic.databaseNotOpened(why);
    // Returns true only for an open connection. On a closed one, exactly one error is shown.
    QCOMPARE(logic.checkDatabaseOpen(), open);
    QCOMPARE(prompter.log.size(), open ? 0 : 1);
    if (!open) {
        QCOMPARE(prompter.log[0].kind, u"error"_s);
        QCOMPARE(prompter.log[0].text, said);
    }
    // nothing opened the connection behind the start's back
    QCOMPARE(t.db().connected(), open);
}

void TestMainLogic::versionLabel()
{
    QCOMPARE(MainLogic::versionLabelText(ParseVersion(u"2.5.4.103"_s)),
             u"Ｋｅｌｍｏｒ 給付管理システム Version:2.5.4"_s);
}

void TestMainLogic::exitQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("ends");
    QTest::newRow("Yes") << int(Prompter::IDYES) << true;
    QTest::newRow("No") << int(Prompter::IDNO) << false;
}

void TestMainLogic::exitQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, ends);
    TestDatabase t;
    ScriptedPrompter prompter;
    prompter.answers << answer;
    // confirmExit returns true only on Yes, and it asks exactly once with the second button, No,
    // as the default.
    QCOMPARE(MainLogic(t.dm(), prompter).confirmExit(), ends);
    QCOMPARE(prompter.log.size(), 1);
    QCOMPARE(prompter.log[0].text, u"システムを終了します。よろしいですか？"_s);
    QCOMPARE(prompter.log[0].flags, int(Prompter::MB_DEFBUTTON2));
}

QTEST_MAIN(TestMainLogic)
#include "tst_formmainlogic.moc"
