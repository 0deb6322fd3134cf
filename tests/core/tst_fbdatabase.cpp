#include "Cp932.h"
#include "DataModule1.h"
#include "FbDatabase.h"
#include "TestDatabase.h"
#include "UnitDataVersionUp.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>
#include <thread>

#ifndef Q_OS_WIN
#include "PrivateServer.h"
#include "ServerBound.h"
#include "SilentServer.h"
#endif

using namespace Qt::StringLiterals;

class TestDatabaseLayer : public QObject
{
    Q_OBJECT
private slots:
    void namedParametersAndNulls();
    void queryWithoutATransactionIsRefused();
    void textRoundTrip_data();
    void textRoundTrip();
    void characterWithoutCp932FormIsRefused();
    void jisFormsAreStoredAsTheirWindowsForms();
    void failureSaysWhyInJapanese_data();
    void failureSaysWhyInJapanese();
    void insertReturningGivesTheNewId();
    void dialectOneAcceptsAmbiguousJoinColumn();
    void closingCommitsTheOpenTransaction();
    void rollbackDropsUncommittedRows();
    void firstColumnOfARepeatedNameWins();
    void errorCarriesFirebirdsMessage();
    void convertNamedParamsSkipsQuotesAndComments();
    void lockWaitEndsInAMessageNamingTheConflict();
    void silentServerEndsInTheConnectTimeout();
    void overlongSettingsAreRefusedBeforeConnecting_data();
    void overlongSettingsAreRefusedBeforeConnecting();
    void boundedCallsWaitForEachCallNotForTheStretch();
    void boundedCallsCutAStoppedServerOnceAndSendNothingMore();

private:
    // A server of this test's own, to stop (SIGSTOP), with a database on it; null without
    // MORVINT_TEST_SERVER.
    bool startStoppableServer();
    void connectToStoppable(TDatabase &db);
    QTemporaryDir m_serverDir;
    std::unique_ptr<PrivateServer> m_server;
};

void TestDatabaseLayer::namedParametersAndNulls()
{
    TestDatabase t;
    TQuery q(t.db());
    q.SQL << u"INSERT INTO M_HOKENSYA (HOKENSYA_NO, HOKENSYA_NAME, HOKENSYA_TELNO)"_s
          << u"VALUES (:NO, :NAME, :TEL)"_s;
    q.paramByName(u"NO"_s).setAsString(u"012345"_s);
    q.paramByName(u"name"_s).setAsString(u"横浜市"_s);
    q.paramByName(u"TEL"_s).clear();
    q.execSQL();
    QCOMPARE(q.rowsAffected(), 1);

    TQuery s(t.db());
    s.SQL << u"SELECT HOKENSYA_NO, HOKENSYA_NAME, HOKENSYA_TELNO, HOKENSYA_ID FROM M_HOKENSYA"_s
          << u"WHERE HOKENSYA_NO = :NO AND HOKENSYA_ID > :ID"_s;
    s.bind(u"NO"_s, u"012345"_s).bind(u"ID"_s, 0);
    s.open();
    QVERIFY(!s.eof());
    QCOMPARE(s.fieldByName(u"HOKENSYA_NO"_s).asString(), u"012345"_s); // leading zero kept
    QCOMPARE(s.fieldByName(u"HOKENSYA_NAME"_s).asString(), u"横浜市"_s);
    QVERIFY(s.fieldByName(u"HOKENSYA_TELNO"_s).isNull());
    QCOMPARE(s.fieldByName(u"HOKENSYA_TELNO"_s).asString(), QString());
    QCOMPARE(s.fieldByName(u"HOKENSYA_TELNO"_s).asInteger(), 0);
    s.next();
    QVERIFY(s.eof());
}

// A connection that no data module owns has no shared transaction to run a query in: the query
// says so when it is made instead of failing somewhere later.
void TestDatabaseLayer::queryWithoutATransactionIsRefused()
{
    TDatabase loose;
    QString message;
    try {
        TQuery q(loose);
    } catch (const FbError &e) {
        message = e.message();
    }
    QCOMPARE(message, u"データベースに接続されていません（接続のないクエリ）。"_s);
}

void TestDatabaseLayer::textRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("kanji and kana") << u"山田 太郎 ヤマダタロウ"_s;
    QTest::newRow("half-width kana") << u"ﾔﾏﾀﾞ ﾀﾛｳ"_s;
    QTest::newRow("IBM extension 髙") << u"髙橋"_s;
    QTest::newRow("IBM extension 﨑") << u"山﨑"_s;
    QTest::newRow("NEC special ①") << u"①Ⅲ㈱"_s;
    QTest::newRow("wave dash and minus") << u"～－"_s;
}

void TestDatabaseLayer::textRoundTrip()
{
    QFETCH(QString, text);
    TestDatabase t;
    TQuery q(t.db());
    q.SQL << u"INSERT INTO M_RIYOUSYA (RIYOUSYA_NAME1) VALUES (:N) RETURNING RIYOUSYA_ID"_s;
    q.paramByName(u"N"_s).setAsString(text);
    q.execSQL();
    const int id = q.fieldByName(u"RIYOUSYA_ID"_s).asInteger();
    t.tr().commit();

    TQuery s(t.db());
    s.SQL << u"SELECT RIYOUSYA_NAME1 FROM M_RIYOUSYA WHERE RIYOUSYA_ID = :ID"_s;
    s.paramByName(u"ID"_s).setAsInteger(id);
    s.open();
    QCOMPARE(s.fieldByName(u"RIYOUSYA_NAME1"_s).asString(), text);
    // and it is found by itself as a parameter
    s.SQL = QStringList{u"SELECT COUNT(*) AS C FROM M_RIYOUSYA WHERE RIYOUSYA_NAME1 = :N"_s};
    s.paramByName(u"N"_s).setAsString(text);
    s.open();
    QCOMPARE(s.fieldByName(u"C"_s).asInteger(), 1);
}

void TestDatabaseLayer::characterWithoutCp932FormIsRefused()
{
    TestDatabase t;
    TQuery q(t.db());
    q.SQL << u"INSERT INTO M_RIYOUSYA (RIYOUSYA_NAME1) VALUES (:N)"_s;
    q.paramByName(u"N"_s).setAsString(u"𠮷野"_s); // U+20BB7 has no CP932 form
    try {
        q.execSQL();
        QFAIL("expected an error");
    } catch (const FbError &e) {
        QVERIFY2(e.message().contains(u"𠮷"_s), qPrintable(e.message()));
    }
    t.tr().rollback();
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA"_s), 0);
    // the encoder itself never substitutes '?'
    bool ok = true;
    QString bad;
    QVERIFY(Cp932::encode(u"a😀b"_s, &ok, &bad).isEmpty());
    QVERIFY(!ok);
    QCOMPARE(bad, u"😀"_s);
    QCOMPARE(Cp932::encode(u"髙"_s), QByteArray("\xFB\xFC"));
    QCOMPARE(Cp932::encodeForDatabase(u"髙"_s), QByteArray("\xEE\xE0"));
    QCOMPARE(Cp932::decode(QByteArray("\xEE\xE0")), u"髙"_s);
}

// Text copied from web pages carries the JIS wave dash, minus sign and four more: they are stored as
// the bytes of their Windows forms, read back as those, and found by either form.
void TestDatabaseLayer::jisFormsAreStoredAsTheirWindowsForms()
{
    TestDatabase t;
    TQuery q(t.db());
    q.SQL << u"INSERT INTO M_RIYOUSYA (RIYOUSYA_NAME1) VALUES (:N) RETURNING RIYOUSYA_ID"_s;
    q.bind(u"N"_s, u"〜−‖¢£¬"_s);
    q.execSQL();
    const int id = q.fieldByName(u"RIYOUSYA_ID"_s).asInteger();
    t.tr().commit();
    TQuery s(t.db());
    s.SQL << u"SELECT RIYOUSYA_NAME1, OCTET_LENGTH(RIYOUSYA_NAME1) AS BYTES FROM M_RIYOUSYA WHERE RIYOUSYA_ID = :ID"_s;
    s.bind(u"ID"_s, id);
    s.open();
    QCOMPARE(s.fieldByName(u"RIYOUSYA_NAME1"_s).asString(), u"～－∥￠￡￢"_s);
    QCOMPARE(s.fieldByName(u"BYTES"_s).asInteger(), 12);
    for (const QString &form : {u"〜−‖¢£¬"_s, u"～－∥￠￡￢"_s})
        QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM M_RIYOUSYA WHERE RIYOUSYA_NAME1 = '"_s + form + u"'"_s), 1);
}

// What failed comes in the office's words first, the server's own text after it.
void TestDatabaseLayer::failureSaysWhyInJapanese_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("server");
    QTest::newRow("text too long") << u"long"_s << u"入力された文字が項目の長さを超えています（文字数が多すぎます）。"_s
                                   << u"string right truncation"_s;
    QTest::newRow("server not reached") << u"server"_s
                                        << u"データベースのサーバーに接続できません。サーバーの電源とネットワークを確認してください。"_s
                                        << u"Unable to complete network request"_s;
    // It takes the connection and never answers the attach: the client library says "connection
    // rejected" at the connect timeout.
    QTest::newRow("server takes the connection and never answers")
        << u"silent"_s << u"データベースのサーバーに接続できません。サーバーの電源とネットワークを確認してください。"_s
        << u"connection rejected by remote interface"_s;
    QTest::newRow("database file missing") << u"missing"_s << u"データベースのファイルが見つかりません。"_s
                                           << u"No such file or directory"_s;
    // The server answers: only the file is not there.
    QTest::newRow("database file missing on the server")
        << u"missing on the server"_s
        << u"サーバーにデータベースのファイルが見つかりません。接続先のパスの入力間違いや、サーバーでのファイルの移動・名前の変更がないか確認してください。"_s
        << u"No such file or directory"_s;
    // Another terminal's restore holds it shut, or one cut short left it so: the server answers.
    QTest::newRow("database shut down")
        << u"shut down"_s
        << u"データベースが停止（シャットダウン）状態のため使用できません。"
           "ほかの端末でデータの復元中か、復元が途中で止まったか、管理者がデータベースを停止しています。"_s
        << u"shutdown"_s;
    // Connect=2 with an empty IP: no host before the colon.
    QTest::newRow("server's address not set")
        << u"no host"_s
        << u"データベースサーバーのアドレスが設定されていません。接続先の設定に、サーバーのコンピュータの名前か IP アドレスを入力してください。"_s
        << QString();
    // Firebird reads what stands before a colon as a server: such a path cannot be opened here,
    // and it is no server either.
    QTest::newRow("local path with a colon")
        << u"colon"_s
        << u"このコンピュータのデータベースのパスに「:」が含まれています。Firebird は「:」の前をサーバーの名前と読むため、このパスのデータベースは開けません。"_s
        << u"「:」を含まないフォルダにデータベースを置き、接続先の設定のパスを変えてください。"_s;
}

void TestDatabaseLayer::failureSaysWhyInJapanese()
{
    QFETCH(QString, how);
    QFETCH(QString, why);
    QFETCH(QString, server);
    QTemporaryDir dir;
    std::unique_ptr<TestDatabase> t;
    const SilentServer silent;
    TDatabase other;
    other.UserName = u"SYSDBA"_s;
    other.Password = u"masterkey"_s;
    try {
        if (how == u"long"_s) {
            t = std::make_unique<TestDatabase>();
            TQuery q(t->db());
            q.SQL << u"INSERT INTO M_RIYOUSYA (RIYOUSYA_NAME1) VALUES (:N)"_s;
            q.bind(u"N"_s, QString(41, u'漢')); // VARCHAR(40)
            q.execSQL();
        } else {
            if (how == u"server"_s) {
                other.DatabaseName = u"127.0.0.1/1:"_s + dir.filePath(u"X.FDB"_s); // nothing listens on port 1
            } else if (how == u"silent"_s) {
                other.DatabaseName = u"127.0.0.1/%1:"_s.arg(silent.port()) + dir.filePath(u"X.FDB"_s);
                other.ConnectTimeout = 1;
            } else if (how == u"missing on the server"_s) {
                const QString testServer = qEnvironmentVariable("MORVINT_TEST_SERVER");
                if (testServer.isEmpty())
                    QSKIP("MORVINT_TEST_SERVER is not set");
                other.DatabaseName = testServer + u':' + dir.filePath(u"NONE.FDB"_s);
                other.Password = qEnvironmentVariable("MORVINT_TEST_PASSWORD", u"ploverhut"_s);
            } else if (how == u"shut down"_s) {
                t = std::make_unique<TestDatabase>();
                t->db().close();
                QProcess gfix;
                gfix.setProcessChannelMode(QProcess::MergedChannels);
                gfix.start(u"gfix"_s, {u"-shut"_s, u"full"_s, u"-force"_s, u"0"_s, t->path()});
                QVERIFY2(gfix.waitForFinished(120000) && gfix.exitStatus() == QProcess::NormalExit && gfix.exitCode() == 0,
                         gfix.readAll().constData());
                other.DatabaseName = t->path();
            } else if (how == u"no host"_s) {
                other.DatabaseName = u":"_s + dir.filePath(u"X.FDB"_s);
            } else if (how == u"colon"_s) {
                QVERIFY(QDir().mkpath(dir.filePath(u"a:b"_s)));
                other.DatabaseName = dir.filePath(u"a:b/MORVINT.FDB"_s);
                QVERIFY(!other.isRemote());
            } else {
                other.DatabaseName = dir.filePath(u"NONE.FDB"_s);
            }
            other.open();
        }
        QFAIL("expected a database error");
    } catch (const FbError &e) {
        QStringList lines = e.message().split(u'\n');
        if (how != u"long"_s)
            lines.removeFirst(); // "データベース … に接続できません。": what failed
        QCOMPARE(lines.value(0), why);
        QVERIFY2(lines.mid(1).join(u'\n').contains(server, Qt::CaseInsensitive), qPrintable(e.message()));
        // only a server that was not reached is said to be one
        QCOMPARE(e.isServerUnreachable(), how == u"server"_s || how == u"silent"_s);
        QCOMPARE(e.isAttachUnanswered(), how == u"silent"_s);
    }
}

void TestDatabaseLayer::insertReturningGivesTheNewId()
{
    TestDatabase t;
    TQuery q(t.db());
    q.SQL << u"INSERT INTO M_JIGYOUSYO (JIGYOUSYO_NAME, TAJIGYOUSYO) VALUES (:N, 0)"_s
          << u"RETURNING JIGYOUSYO_ID"_s;
    q.paramByName(u"N"_s).setAsString(u"一"_s);
    q.execSQL();
    const int first = q.fieldByName(u"JIGYOUSYO_ID"_s).asInteger();
    q.paramByName(u"N"_s).setAsString(u"二"_s);
    q.execSQL();
    const int second = q.fieldByName(u"JIGYOUSYO_ID"_s).asInteger();
    QVERIFY(first > 0);
    QCOMPARE(second, first + 1);
}

void TestDatabaseLayer::dialectOneAcceptsAmbiguousJoinColumn()
{
    TestDatabase t;
    t.exec(u"INSERT INTO M_RIYOUSYA (RIYOUSYA_ID, RIYOUSYA_KANA1) VALUES (1, 'ア')"_s);
    t.exec(u"INSERT INTO R_KYUFU_MONTH (RIYOUSYA_ID, KYUFU_MONTH, SAKUSEI) VALUES (1, 201504, 1)"_s);
    t.exec(u"INSERT INTO TEMP_KYUFU_CREATE (RIYOUSYA_ID, KYUFU_MONTH, SEIKYU_MONTH) VALUES (1, 201504, 201505)"_s);
    // RIYOUSYA_ID and KYUFU_MONTH stand in two tables; dialect 1 takes the unqualified names.
    TQuery q(t.db());
    q.SQL << u"SELECT RIYOUSYA_ID, KYUFU_MONTH FROM TEMP_KYUFU_CREATE T"_s
          << u"LEFT JOIN R_KYUFU_MONTH K ON K.RIYOUSYA_ID = T.RIYOUSYA_ID AND K.KYUFU_MONTH = T.KYUFU_MONTH"_s
          << u"WHERE T.SEIKYU_MONTH = :M ORDER BY RIYOUSYA_ID"_s;
    q.paramByName(u"M"_s).setAsInteger(201505);
    q.open();
    QVERIFY(!q.eof());
    QCOMPARE(q.fieldByName(u"KYUFU_MONTH"_s).asInteger(), 201504);
    // dialect 1: integer division gives a fraction, DATE holds a time of day
    q.SQL = QStringList{u"SELECT 7 / 2 AS Q, CAST('2015-04-01 10:20:30' AS DATE) AS D FROM RDB$DATABASE"_s};
    q.open();
    QCOMPARE(q.fieldByName(u"Q"_s).asFloat(), 3.5);
    QCOMPARE(q.fieldByName(u"D"_s).asDateTime(), QDateTime(QDate(2015, 4, 1), QTime(10, 20, 30)));
}

void TestDatabaseLayer::closingCommitsTheOpenTransaction()
{
    TestDatabase t;
    TQuery q(t.db());
    q.SQL << u"INSERT INTO KYUFU_MAXMONTH (KYUFU_MONTH) VALUES (201504)"_s;
    q.execSQL();
    QVERIFY(t.tr().inTransaction());
    t.db().close();
    QVERIFY(!t.tr().inTransaction());
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM KYUFU_MAXMONTH"_s), 1); // reconnects lazily
}

void TestDatabaseLayer::rollbackDropsUncommittedRows()
{
    TestDatabase t;
    {
        TransactionGuard g(&t.tr());
        TQuery q(t.db());
        q.SQL << u"INSERT INTO KYUFU_MAXMONTH (KYUFU_MONTH) VALUES (201504)"_s;
        q.execSQL();
    } // no commit
    QVERIFY(!t.tr().inTransaction());
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM KYUFU_MAXMONTH"_s), 0);
    // the declared key turns a duplicate into an error
    t.exec(u"INSERT INTO KYUFU_MAXMONTH (KYUFU_MONTH) VALUES (201504)"_s);
    QVERIFY_THROWS_EXCEPTION(FbError, t.exec(u"INSERT INTO KYUFU_MAXMONTH (KYUFU_MONTH) VALUES (201504)"_s));
}

void TestDatabaseLayer::firstColumnOfARepeatedNameWins()
{
    TestDatabase t;
    TQuery q(t.db());
    q.SQL << u"SELECT 1 AS X, 2 AS X FROM RDB$DATABASE"_s;
    q.open();
    QCOMPARE(q.fieldByName(u"x"_s).asInteger(), 1);
    QVERIFY_THROWS_EXCEPTION(FbError, q.fieldByName(u"NOPE"_s));
}

void TestDatabaseLayer::errorCarriesFirebirdsMessage()
{
    TestDatabase t;
    TQuery q(t.db());
    q.SQL << u"SELECT NO_SUCH_COLUMN FROM M_RIYOUSYA"_s;
    try {
        q.open();
        QFAIL("expected an error");
    } catch (const FbError &e) {
        QVERIFY2(e.message().contains(u"NO_SUCH_COLUMN"_s), qPrintable(e.message()));
    }
}

void TestDatabaseLayer::convertNamedParamsSkipsQuotesAndComments()
{
    QStringList names;
    const QString out = ConvertNamedParams(u"SELECT ':A', \":B\" FROM T -- :C\nWHERE X = :id AND Y = :Id2 /* :D */"_s, &names);
    QCOMPARE(out, u"SELECT ':A', \":B\" FROM T -- :C\nWHERE X = ? AND Y = ? /* :D */"_s);
    QCOMPARE(names, (QStringList{u"ID"_s, u"ID2"_s}));
}

// Two workstations on one row: the second connection's write waits for the first one's
// uncommitted change only as long as the lock timeout, then fails with a message that says so.
void TestDatabaseLayer::lockWaitEndsInAMessageNamingTheConflict()
{
    TestDatabase t;
    t.exec(u"INSERT INTO M_HOKENSYA (HOKENSYA_NO, HOKENSYA_NAME) VALUES ('131016', 'A')"_s);
    t.db().LockTimeout = 1;
    TQuery first(&t.db(), &t.tr());
    first.SQL << u"UPDATE M_HOKENSYA SET HOKENSYA_NAME = 'B' WHERE HOKENSYA_NO = '131016'"_s;
    first.execSQL(); // not committed

    TDatabase other;
    TTransaction otherTr(&other);
    other.setDefaultTransaction(&otherTr);
    other.DatabaseName = t.path();
    other.UserName = t.db().UserName;
    other.Password = t.db().Password;
    other.LockTimeout = 1;
    TQuery second(&other, &otherTr);
    second.SQL << u"UPDATE M_HOKENSYA SET HOKENSYA_NAME = 'C' WHERE HOKENSYA_NO = '131016'"_s;
    try {
        second.execSQL();
        QFAIL("the second write went through a row the first one holds");
    } catch (const FbError &e) {
        QVERIFY(e.isLockConflict());
        QVERIFY2(e.message().startsWith(u"他の端末が同じデータを更新中のため、書き込めませんでした（ロック競合）。"_s),
                 qPrintable(e.message()));
        // the server's own words after the office's two lines
        QVERIFY2(e.message().split(u'\n').size() >= 3, qPrintable(e.message()));
    }
    otherTr.rollback();
    // the first connection's change is untouched and commits
    t.tr().commit();
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM M_HOKENSYA WHERE HOKENSYA_NAME = 'B'"_s), 1);
}

// A server that takes the connection and never answers: the attach ends with an error after the
// connect timeout instead of the client library's three minutes.
void TestDatabaseLayer::silentServerEndsInTheConnectTimeout()
{
#ifdef Q_OS_WIN
    QSKIP("needs a POSIX socket");
#else
    const SilentServer server;
    QVERIFY(server.port() > 0);
    const int port = server.port();

    TDatabase db;
    TTransaction tr(&db);
    db.setDefaultTransaction(&tr);
    db.DatabaseName = u"127.0.0.1/%1:/srv/MORVINT.FDB"_s.arg(port);
    db.UserName = u"SYSDBA"_s;
    db.Password = u"x"_s;
    db.ConnectTimeout = 2;
    QElapsedTimer timer;
    timer.start();
    try {
        db.open();
        QFAIL("attached to a server that never answered");
    } catch (const FbError &e) {
        QVERIFY2(e.message().contains(db.DatabaseName), qPrintable(e.message()));
    }
    QVERIFY(server.reached());
    // far below the library's own 180 s; the bound only tells a hang from the timeout
    QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));
#endif
}

void TestDatabaseLayer::overlongSettingsAreRefusedBeforeConnecting_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("named");
    QTest::newRow("user") << u"user"_s << u"ユーザー名"_s;
    QTest::newRow("password") << u"password"_s << u"パスワード"_s;
    QTest::newRow("path") << u"path"_s << u"データベース名"_s;
    QTest::newRow("host") << u"host"_s << u"データベース名"_s;
    QTest::newRow("at the limit") << u"limit"_s << QString();
}

void TestDatabaseLayer::overlongSettingsAreRefusedBeforeConnecting()
{
    QFETCH(QString, field);
    QFETCH(QString, named);
    TestDatabase t;
    t.db().close();
    TDatabase db;
    TTransaction tr(&db);
    db.setDefaultTransaction(&tr);
    db.DatabaseName = t.path();
    db.UserName = t.db().UserName;
    db.Password = t.db().Password;
    // 86 three-byte characters: 258 bytes in UTF-8, one length byte cannot say it
    const QString tooLong(86, u'あ');
    if (field == u"user"_s)
        db.UserName = tooLong;
    else if (field == u"password"_s)
        db.Password = tooLong;
    else if (field == u"path"_s)
        db.DatabaseName = u"/"_s + QString(300, u'p') + u"/MORVINT.FDB"_s;
    else if (field == u"host"_s)
        db.DatabaseName = QString(300, u'h') + u":/srv/MORVINT.FDB"_s;
    else
        db.Password = QString(255, u'x'); // the embedded engine does not check it
    try {
        db.open();
        QVERIFY2(named.isEmpty(), "an overlong setting was sent");
        db.close();
    } catch (const FbError &e) {
        QVERIFY2(!named.isEmpty(), qPrintable(e.message()));
        QVERIFY2(e.message().startsWith(u"接続設定の"_s + named), qPrintable(e.message()));
        QVERIFY(e.message().contains(u"255バイトまで"_s));
        QVERIFY(!db.connected());
    }
}

bool TestDatabaseLayer::startStoppableServer()
{
#ifdef Q_OS_WIN
    return false;
#else
    if (m_server)
        return true;
    if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
        return false;
    QFile::setPermissions(m_serverDir.path(), QFileDevice::Permissions(0x7777));
    auto server = std::make_unique<PrivateServer>(m_serverDir.filePath(u"fb"_s));
    if (!server->start())
        return false;
    m_server = std::move(server);
    TDatabase db;
    connectToStoppable(db);
    db.createDatabase();
    db.close();
    return true;
#endif
}

void TestDatabaseLayer::connectToStoppable(TDatabase &db)
{
    db.DatabaseName = m_server->server() + u':' + m_serverDir.filePath(u"STOP.FDB"_s);
    db.UserName = u"SYSDBA"_s;
    db.Password = qEnvironmentVariable("MORVINT_TEST_PASSWORD", u"ploverhut"_s);
    db.ConnectTimeout = kAnsweringServerTimeout;
}

// The bound is for a server that stops answering, not for the work: a stretch of bounded calls
// whose calls are each answered at once is not cut however long it lasts, and a call that came
// back before the bound ran out is done, not cut, whenever the caller gets back to the stretch.
void TestDatabaseLayer::boundedCallsWaitForEachCallNotForTheStretch()
{
    if (!startStoppableServer())
        QSKIP("MORVINT_TEST_SERVER is not set: no Firebird server to run");
    TDatabase db;
    TTransaction tr(&db);
    db.setDefaultTransaction(&tr);
    connectToStoppable(db);
    db.open();
    int value = 0;
    db.boundedCall([&] {
        TQuery q(db);
        q.SQL << u"SELECT 7 FROM RDB$DATABASE"_s;
        q.open();
        value = q.field(0).asInteger();
        // The server answered; here the caller is slow, longer than the bound.
        std::this_thread::sleep_for(std::chrono::milliseconds(kAnsweringServerTimeout * 1000 + 500));
        q.close();
        tr.commit();
    });
    QCOMPARE(value, 7);
    QVERIFY(db.connected());
    db.close();
}

// A server that took the connection and then stops: the stretch's call ends at the bound, in the
// office's words; the later calls of the stretch fail at once instead of each attaching again and
// waiting anew; once the server runs again, a new connection serves.
void TestDatabaseLayer::boundedCallsCutAStoppedServerOnceAndSendNothingMore()
{
    if (!startStoppableServer())
        QSKIP("MORVINT_TEST_SERVER is not set: no Firebird server to run");
    TDatabase db;
    TTransaction tr(&db);
    db.setDefaultTransaction(&tr);
    connectToStoppable(db);
    db.open();
    m_server->pause();
    auto goOn = qScopeGuard([&] { m_server->resume(); });
    QStringList said;
    QList<qint64> took;
    try {
        db.boundedCall([&] {
            for (int call = 0; call < 2; ++call) {
                QElapsedTimer timer;
                timer.start();
                try {
                    TQuery q(db);
                    q.SQL << u"SELECT 1 FROM RDB$DATABASE"_s;
                    q.open();
                } catch (const FbError &e) {
                    if (e.isServerUnreachable())
                        said << e.message();
                }
                took << timer.elapsed();
            }
        });
        QFAIL("the stretch went on as if the server had answered");
    } catch (const FbError &e) {
        // the stretch says it too, though its calls' errors were caught inside it
        said << e.message();
    }
    QVERIFY(!db.connected());
    QCOMPARE(said.size(), 3);
    QCOMPARE(took.size(), 2);
    for (const QString &text : std::as_const(said))
        QVERIFY2(text.startsWith(u"データベースサーバー %1 が応答しなくなりました（%2 秒待っても応答がありません）。"_s
                                     .arg(m_server->server())
                                     .arg(kAnsweringServerTimeout)),
                 qPrintable(text));
    // the first call waited for the bound, not for the server; the second sent nothing (a new
    // attach would have waited its connect timeout)
    QVERIFY2(took[0] >= kAnsweringServerTimeout * 1000 - 100 && took[0] < kAnsweringServerTimeout * 12000,
             qPrintable(QString::number(took[0])));
    QVERIFY2(took[1] < kAnsweringServerTimeout * 500, qPrintable(QString::number(took[1])));
    goOn.dismiss();
    m_server->resume();
    TQuery q(db);
    q.SQL << u"SELECT 1 FROM RDB$DATABASE"_s;
    q.open();
    QCOMPARE(q.field(0).asInteger(), 1);
    q.close();
    db.close();
}

QTEST_GUILESS_MAIN(TestDatabaseLayer)
#include "tst_fbdatabase.moc"
