#pragma once

#include <functional>
// A thin layer over Firebird's client library: one connection, one transaction, and queries with
// named parameters. It speaks SQL dialect 1 and hands text to the server as Shift-JIS (CP932) in
// the form the SJIS_0208 character set accepts.

#include "MorvintError.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <stdexcept>
#include <vector>

// The database's error: the server's own message, with its SQL and status codes.
class FbError : public MorvintError
{
public:
    explicit FbError(const QString &message, long sqlCode = 0, long gdsCode = 0);
    long sqlCode() const { return m_sqlCode; }
    long gdsCode() const { return m_gdsCode; }
    // Another connection holds the row (it has changed it and not committed, or committed a
    // change since this transaction began).
    bool isLockConflict() const;
    // The row would repeat the key of a row that is stored (committed by another connection, or
    // this transaction's own).
    bool isDuplicateKey() const;
    // The server was not reached: no answer within the connect timeout, the connection refused, the
    // host unknown, or the connection lost on the way.
    bool isServerUnreachable() const { return IsServerUnreachableCode(m_gdsCode); }
    static bool IsServerUnreachableCode(long gdsCode);
    // Another program holds the database file open with an engine of its own: the engine could
    // not take its lock on the file (the error's own code is then the engine's I/O error).
    bool isDatabaseInUse() const { return m_databaseInUse; }
    void setDatabaseInUse(bool inUse) { m_databaseInUse = inUse; }
    // The system said there is no file under the database's name (not one too short to read,
    // which is there).
    bool isFileMissing() const { return m_fileMissing; }
    void setFileMissing(bool missing) { m_fileMissing = missing; }
    // Of those: the server took the connection and gave the attach no answer within the connect
    // timeout (stopped or hung, not gone).
    bool isAttachUnanswered() const;

private:
    long m_sqlCode;
    long m_gdsCode;
    bool m_databaseInUse = false;
    bool m_fileMissing = false;
};

// The office's words for a database file that another program holds open (a tool opened on it, or
// any other program with a Firebird engine of its own): what is in use, the file, and what frees it.
// Path empty: the file is not named.
QString DatabaseFileInUseText(const QString &path);

// The embedded engine (a database on this computer) gave no answer to an attach or a create within
// TDatabase::EngineTimeout (Seconds). The message says in the office's words what may hold the
// engine and what frees it. The call is left waiting on a thread of its own: the process cannot
// free it.
class EngineNotAnswering : public FbError
{
public:
    explicit EngineNotAnswering(int seconds);
};

// The folder of the embedded engine's lock files, which every program on this computer that
// opens a database with it shares (FIREBIRD_LOCK, else the engine's own default).
QString EngineLockFolder();

class TTransaction;
class TQuery;

// Seconds an attach waits for a server's answer: 15, or MORVINT_CONNECT_TIMEOUT when it holds a
// positive number (tests shorten it; an office on a slow network may lengthen it).
int DefaultConnectTimeout();

// The database connection. Attaches lazily: the first query that runs connects it.
class TDatabase
{
public:
    TDatabase();
    ~TDatabase();
    TDatabase(const TDatabase &) = delete;
    TDatabase &operator=(const TDatabase &) = delete;

    // "host:path" reaches a server; a bare path opens the file with the embedded engine.
    QString DatabaseName;
    QString UserName;
    QString Password;
    QString CharacterSet = QStringLiteral("SJIS_0208");
    int SQLDialect = 1;
    // Seconds an attach may wait for the server's answer; a server that takes the connection and
    // never answers would otherwise hold the start for the client library's own three minutes.
    int ConnectTimeout = DefaultConnectTimeout();
    // Seconds a write waits for a row that another connection has changed and not yet committed;
    // then it fails with a message that names the conflict instead of freezing the window.
    int LockTimeout = 5;
    // Seconds an attach or a create of a database on this computer may wait for the embedded
    // engine; 0 (the default): as long as the engine takes. The engine keeps a lock in a file that
    // every program on the computer shares, and a program killed while it held it leaves every
    // later attach waiting for good. With a bound the call runs on a thread of its own; when it
    // has not come back in time it is left there (the engine's wait cannot be cut off) and
    // EngineNotAnswering is thrown: whatever holds the engine then holds this process too, which
    // should say so and end.
    int EngineTimeout = 0;

    TTransaction *DefaultTransaction() const { return m_defaultTransaction; }
    void setDefaultTransaction(TTransaction *t) { m_defaultTransaction = t; }

    bool connected() const { return m_handle != 0; }
    void open();
    // Commits the default transaction if it is open, then detaches; bounded as boundedCall is.
    void close();

    // A database on a server ("host:path"), not a file of the embedded engine. A path of this
    // computer that holds a colon ("/srv/a:b/MORVINT.FDB") names no server.
    bool isRemote() const;

    // A stretch of calls on this connection in which each call to the server (an attach aside,
    // which the connect timeout bounds) waits at most ConnectTimeout seconds for its answer: a
    // server that took the connection and then stopped answering (stopped, not gone) would hold
    // any of them for ever. A call that gets no answer in time cuts the connection on this side,
    // every handle of it is forgotten, and FbError (a network error, isServerUnreachable()) says
    // in the office's words that the server stopped answering; every later call of the stretch,
    // an attach too, fails so at once. A call is marked done the moment it comes back, before
    // the watch may cut: a stretch lasts as long as its calls are answered, and a call that came
    // back is not reported as cut. The embedded engine is not watched. A stretch made while
    // another one runs on the same connection is part of it.
    class BoundedCalls
    {
    public:
        explicit BoundedCalls(TDatabase &db);
        ~BoundedCalls();
        BoundedCalls(const BoundedCalls &) = delete;
        BoundedCalls &operator=(const BoundedCalls &) = delete;
        // A call of the stretch was cut off.
        bool cut() const;

    private:
        TDatabase &m_db;
        bool m_outer = false;
    };
    // Runs Call as a stretch of bounded calls. Throws that FbError when one of its calls was cut
    // off, even where Call caught it.
    void boundedCall(const std::function<void()> &call);
    // The office's words for a server that took the connection and then stopped answering.
    QString stoppedAnsweringMessage() const;
    // Lets the connection go on this side without a word to the server: its socket is shut and
    // every handle of it forgotten. For a server that stopped answering another connection of the
    // program: a detach would wait for it once more.
    void abandon();

    // Creates a new database file (dialect 1, SJIS_0208, page size 4096) and leaves it attached.
    void createDatabase(int pageSize = 4096);
    // Removes the database it is attached to through the server or engine that serves it; the
    // connection ends with it. In a stretch of bounded calls it waits as long as any call of the
    // stretch. Refused (the database in use), it throws FbError with the server's words and the
    // connection stays.
    void dropDatabase();

    // A counter that moves on at every attach, so prepared statements know they are stale.
    quint64 generation() const { return m_generation; }
    unsigned int *handlePtr() { return &m_handle; }

    // Where an error message names the database: the name without the password.
    QString displayName() const { return DatabaseName; }

    // The connection request carries each of these with a one-byte length: a longer value would
    // corrupt the request. Throws FbError naming the setting before anything is sent.
    void checkParameterLengths() const;
    // A name the client library would take for another one: a server's with no host before its
    // colon (a setting without the server's address), or a path of this computer with a colon in
    // it, which Firebird reads as a server's name and cannot open. Throws FbError saying so
    // before anything is sent.
    void checkDatabaseName() const;

private:
    friend class TQuery;
    friend class TTransaction;
    QByteArray buildDpb(bool forCreate, int pageSize) const;
    void registerQuery(TQuery *q) { m_queries.insert(q); }
    void unregisterQuery(TQuery *q) { m_queries.remove(q); }
    void closeCursors();
    void dropStatements();
    void cutOff();
    [[noreturn]] void stoppedAnswering();
    // One call to the server (a call of the client library, returning its status). In a stretch
    // of bounded calls on a server it waits at most ConnectTimeout. Finishes: nothing waits on the
    // connection after it (a commit, a rollback, a detach), so that one that came back whole just
    // as the watch cut the connection stands.
    long roundTrip(const std::function<long()> &call, bool finishes = false);
    // The same on a way that must not throw (freeing a cursor, a statement, a quiet rollback).
    void roundTripQuietly(const std::function<long()> &call) noexcept;

    class CallWatch;
    struct Stretch;
    unsigned int m_handle = 0;
    quint64 m_generation = 0;
    TTransaction *m_defaultTransaction = nullptr;
    QSet<TQuery *> m_queries;
    Stretch *m_stretch = nullptr;
};

// The one shared transaction. Started lazily by the first query, or explicitly.
class TTransaction
{
public:
    explicit TTransaction(TDatabase *db);
    ~TTransaction();
    TTransaction(const TTransaction &) = delete;
    TTransaction &operator=(const TTransaction &) = delete;

    TDatabase *database() const { return m_db; }
    bool inTransaction() const { return m_handle != 0; }

    // What the transaction's statements see of other connections' work. Snapshot (the server's
    // default): the database as committed when the transaction started, for as long as it lasts.
    // ReadCommitted: each statement sees what is committed when it reads (the last committed
    // version of a row that another connection has changed and not committed, without waiting for
    // it) besides the transaction's own uncommitted work. Taken at the next start.
    enum class Isolation { Snapshot, ReadCommitted };
    Isolation isolation() const { return m_isolation; }
    void setIsolation(Isolation isolation) { m_isolation = isolation; }

    void startTransaction() { startTransaction(m_isolation); }
    // Starts at Isolation for this transaction alone: what reads the database in several
    // statements that must agree (a file and its log) starts as a snapshot.
    void startTransaction(Isolation isolation);
    void commit();
    void rollback();
    // Rolls back without throwing; used on error paths and by guards.
    void rollbackQuietly() noexcept;
    unsigned int *handlePtr() { return &m_handle; }

private:
    TDatabase *m_db;
    unsigned int m_handle = 0;
    Isolation m_isolation = Isolation::Snapshot;
};

// Rolls the transaction back when it goes out of scope unless commit() ran.
class TransactionGuard
{
public:
    explicit TransactionGuard(TTransaction *t);
    ~TransactionGuard();
    void commit();

private:
    TTransaction *m_t;
    bool m_done = false;
};

class TParam
{
public:
    void setAsString(const QString &v) { m_value = v; }
    void setAsInteger(qint64 v) { m_value = v; }
    void setAsFloat(double v) { m_value = v; }
    void setAsDateTime(const QDateTime &v) { m_value = v; }
    void setAsDate(const QDate &v) { m_value = QDateTime(v, QTime(0, 0)); }
    void setValue(const QVariant &v) { m_value = v; }
    void clear() { m_value = QVariant(); } // NULL
    bool isNull() const { return !m_value.isValid() || m_value.isNull(); }
    const QVariant &value() const { return m_value; }

private:
    QVariant m_value;
};

class TField
{
public:
    TField() = default;
    explicit TField(QVariant v) : m_value(std::move(v)) {}
    bool isNull() const { return !m_value.isValid() || m_value.isNull(); }
    // NULL reads as 0 and "" as the database components did.
    qint64 asInt64() const;
    int asInteger() const { return int(asInt64()); }
    double asFloat() const;
    QString asString() const;
    QDateTime asDateTime() const;
    const QVariant &value() const { return m_value; }

private:
    QVariant m_value;
};

class TQuery
{
public:
    // A query runs on the database it is given, in Tr; there is no program-wide connection to
    // fall back on, so a caller that forgot its database does not quietly reach another one.
    TQuery(TDatabase *db, TTransaction *tr);
    // On Db's default transaction (the shared one of its owner).
    explicit TQuery(TDatabase &db);
    ~TQuery();
    TQuery(const TQuery &) = delete;
    TQuery &operator=(const TQuery &) = delete;

    // The statement, one clause per line as the program builds it.
    QStringList SQL;

    TParam &paramByName(const QString &name);
    TQuery &bind(const QString &name, const QVariant &v)
    {
        paramByName(name).setValue(v);
        return *this;
    }

    // Runs a statement that returns rows and stands on the first one (eof() when none).
    void open();
    bool active() const { return m_active; }
    bool eof() const { return m_eof; }
    void next();
    void close();
    // Runs a statement; an INSERT … RETURNING leaves its row readable through fieldByName.
    void execSQL();
    // Rows changed by the last execSQL (insert, update, delete).
    int rowsAffected() const { return m_rowsAffected; }

    // The first column of that name wins (joins repeat names). Throws when there is none.
    TField fieldByName(const QString &name) const;
    bool hasField(const QString &name) const;
    int fieldCount() const { return int(m_fieldNames.size()); }
    QString fieldName(int i) const { return m_fieldNames.value(i); }
    TField field(int i) const { return TField(m_row.value(i)); }

    TDatabase *database() const { return m_db; }
    TTransaction *transaction() const { return m_tr; }

private:
    friend class TDatabase;
    struct Statement;
    void prepare();
    void bindParams();
    void fetchRow();
    void freeCursor() noexcept;
    void dropStatement() noexcept;
    void ensureReady();

    TDatabase *m_db;
    TTransaction *m_tr;
    QHash<QString, TParam> m_params;
    std::unique_ptr<Statement> m_stmt;
    QString m_preparedText;
    quint64 m_preparedGeneration = 0;
    QStringList m_paramOrder;     // parameter name of each '?', in order
    QStringList m_fieldNames;     // upper case
    QHash<QString, int> m_fieldIndex;
    QVariantList m_row;
    bool m_active = false;
    bool m_eof = true;
    bool m_cursorOpen = false;
    int m_rowsAffected = 0;
};

// Rewrites :NAME parameters to '?' outside quotes and comments; names are returned upper case
// in the order they stand.
QString ConvertNamedParams(const QString &sql, QStringList *names);
