#pragma once
// Two terminals of one office: two copies of the program on one Firebird server. The test's
// database is reached through the loopback test server (MORVINT_TEST_SERVER) by the test's own
// connection, the first terminal, and by another connection, the second; each has its own shared
// transaction, as each program has. Without a test server the tests skip.

#include "FbDatabase.h"
#include "TestDatabase.h"

#include <QDeadlineTimer>
#include <QThread>

#include <exception>
#include <functional>
#include <memory>
#include <thread>

class TwoTerminals
{
public:
    static QString server() { return qEnvironmentVariable("MORVINT_TEST_SERVER"); }

    // What the database holds so far is committed; both terminals are connected.
    explicit TwoTerminals(TestDatabase &db)
        : m_db(db)
    {
        db.reachThrough(server());
        db.db().open();
        m_second = db.connect();
    }

    TDM1 &first() { return m_db.dm(); }
    TDM1 &second() { return *m_second; }

    // Runs Blocked, whose statement starting with StatementStart (the SQL as the program sends
    // it) waits for a row that another terminal holds uncommitted, on Waiter's connection; once
    // the server shows that statement under way, Release (another terminal's commit or rollback)
    // runs on a thread of its own. Waiter waits without the lock timeout meanwhile, and Release
    // runs in any case after a minute, so that nothing waits for good. False when the statement
    // was never seen under way.
    bool whileWaiting(TDM1 &waiter, const QString &statementStart, const std::function<void()> &blocked,
                      const std::function<void()> &release)
    {
        const qint64 attachment = connectionId(waiter);
        std::unique_ptr<TDM1> watcher = m_db.connect();
        const int lockTimeout = waiter.DB_MORVINT.LockTimeout;
        waiter.DB_MORVINT.LockTimeout = 0;
        bool seen = false;
        std::thread watch([&] {
            QDeadlineTimer deadline(60000);
            while (!seen && !deadline.hasExpired()) {
                // The monitoring tables are read once per transaction: each look is one of its own.
                TQuery q(watcher->DB_MORVINT);
                q.SQL = QStringList{
                    QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = :A AND MON$STATE = 1 "
                                   "AND MON$SQL_TEXT STARTING WITH :S")};
                q.bind(QStringLiteral("A"), attachment).bind(QStringLiteral("S"), statementStart);
                q.open();
                seen = q.field(0).asInteger() > 0;
                q.close();
                watcher->IBTransaction1.commit();
                if (!seen)
                    QThread::msleep(20);
            }
            release();
        });
        std::exception_ptr failure;
        try {
            blocked();
        } catch (...) {
            failure = std::current_exception();
        }
        watch.join();
        waiter.DB_MORVINT.LockTimeout = lockTimeout;
        if (failure)
            std::rethrow_exception(failure);
        return seen;
    }

    // The server's number of Dm's connection.
    static qint64 connectionId(TDM1 &dm)
    {
        TQuery q(dm.DB_MORVINT);
        q.SQL = QStringList{QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")};
        q.open();
        const qint64 id = q.field(0).asInt64();
        q.close();
        return id;
    }

    // The first column of the first row as Dm reads it now (0 for none).
    static qint64 scalar(TDM1 &dm, const QString &sql)
    {
        TQuery q(dm.DB_MORVINT);
        q.SQL = QStringList{sql};
        q.open();
        const qint64 v = q.eof() ? 0 : q.field(0).asInt64();
        q.close();
        return v;
    }

private:
    TestDatabase &m_db;
    std::unique_ptr<TDM1> m_second;
};
