#include "ConnectionProbe.h"

#include "FbDatabase.h"
#include "MorvintError.h"

#include <ibase.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <functional>

using namespace Qt::StringLiterals;

void CopyLogin(const TDatabase &like, TDatabase &db, const QString &databaseName, const QString &user,
               const QString &password)
{
    db.DatabaseName = databaseName;
    db.UserName = user;
    db.Password = password;
    db.CharacterSet = like.CharacterSet;
    db.SQLDialect = like.SQLDialect;
    db.ConnectTimeout = like.ConnectTimeout;
}

void CloseQuietly(TDatabase &db)
{
    try {
        db.close();
    } catch (...) {
        // A connection of its own: its failure to close changes nothing.
    }
}

namespace {

// Runs Calls on Db, a connection of its own, as a stretch of bounded calls: a server that took the
// connection and then stopped answering holds none of them longer than the connect timeout, and is
// sent nothing more. True when that happened; any other failure of Calls reaches the caller.
bool stoppedAnswering(TDatabase &db, const std::function<void()> &calls)
{
    TDatabase::BoundedCalls stretch(db);
    try {
        calls();
    } catch (const FbError &) {
        if (!stretch.cut())
            throw;
    }
    return stretch.cut();
}

// Drops the database Db is attached to. False with the server's words in Why when it refused;
// the connection is then closed.
bool dropOpened(TDatabase &db, QString &why)
{
    try {
        db.dropDatabase();
    } catch (const std::exception &e) {
        why = errorText(e);
        CloseQuietly(db);
        return false;
    }
    return true;
}

} // namespace

bool ProbeResult::serverUnreachable() const
{
    return FbError::IsServerUnreachableCode(gdsCode);
}

ProbeResult probeConnection(const TDatabase &like, const QString &databaseName, const QString &user,
                            const QString &password, const QString &sql)
{
    TDatabase db;
    CopyLogin(like, db, databaseName, user, password);
    TTransaction tr(&db);
    db.setDefaultTransaction(&tr);
    ProbeResult result;
    try {
        const bool stopped = stoppedAnswering(db, [&] {
            TQuery q(&db, &tr);
            q.SQL << sql;
            q.open();
            q.close();
            tr.rollback();
            db.close();
        });
        if (stopped) {
            result.message = like.stoppedAnsweringMessage();
            result.gdsCode = isc_network_error;
            return result;
        }
        result.ok = true;
    } catch (const std::exception &e) {
        result.message = errorText(e);
        if (const auto *fb = dynamic_cast<const FbError *>(&e))
            result.gdsCode = fb->gdsCode();
        tr.rollbackQuietly();
        CloseQuietly(db);
    }
    return result;
}

namespace {
// A message about the server at Host: what happened (with %1 the host and %2 the seconds), what to
// check, where the database is, and the reason the client library gave.
QString serverMessage(const QString &what, const QString &check, const QString &host, const QString &path,
                      int timeoutSeconds, const QString &reason)
{
    QString text = what.arg(host).arg(timeoutSeconds) + u'\n' + check + u"\n接続先："_s + host + u" の "_s + path;
    if (!reason.trimmed().isEmpty())
        text += u'\n' + reason.trimmed();
    return text;
}
} // namespace

QString ServerNotReachedMessage(const QString &host, const QString &path, int timeoutSeconds, const QString &reason)
{
    return serverMessage(
        u"データベースサーバー %1 に接続できませんでした（%2 秒待っても応答がないか、接続を断られました）。"_s,
        u"サーバーのコンピュータが起動しているか、Firebird が動いているか、ネットワークにつながっているかを確認してください。"_s,
        host, path, timeoutSeconds, reason);
}

QString ServerStoppedAnsweringMessage(const QString &host, const QString &path, int timeoutSeconds, const QString &reason)
{
    return serverMessage(
        u"データベースサーバー %1 が応答しなくなりました（%2 秒待っても応答がありません）。行っていた処理は終わっていません。"_s,
        u"サーバーのコンピュータや Firebird が止まっていないか、ネットワークにつながっているかを確認してください。"_s,
        host, path, timeoutSeconds, reason);
}

ServerFolder CheckServerFolder(const TDatabase &like, const QString &host, const QString &folder, const QString &user,
                               const QString &password)
{
    ServerFolder result;
    if (!QFileInfo(folder).isDir())
        return result;
    // A file that is no database: the server, when it finds it, says so; when it does not, it says
    // that there is no such file.
    QString separator = u"/"_s;
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        separator.clear();
    const QString probe = folder + separator + u"MORVINT_PROBE_"_s
                        + QUuid::createUuid().toString(QUuid::Id128).toUpper() + u".FDB"_s;
    {
        QFile f(probe);
        if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(16384, '\0')) != 16384) {
            f.close();
            QFile::remove(probe);
            return result;
        }
    }
    TDatabase db;
    CopyLogin(like, db, host + u':' + probe, user, password);
    try {
        if (stoppedAnswering(db, [&] {
                db.open();
                CloseQuietly(db);
            })) {
            result.reach = ServerFolder::NotReached;
            result.message = like.stoppedAnsweringMessage();
            result.stoppedAnswering = true;
        }
    } catch (const FbError &e) {
        if (e.gdsCode() == isc_bad_db_format) {
            result.reach = ServerFolder::Same;
        } else if (e.isServerUnreachable()) {
            result.reach = ServerFolder::NotReached;
            result.message = ServerNotReachedMessage(host, folder, like.ConnectTimeout, e.message());
        }
    } catch (const std::exception &) {
    }
    QFile::remove(probe);
    return result;
}

bool DropDatabase(const TDatabase &like, const QString &databaseName, const QString &user, const QString &password,
                  QString *message, bool *stopped)
{
    if (stopped)
        *stopped = false;
    TDatabase db;
    CopyLogin(like, db, databaseName, user, password);
    bool dropped = false;
    QString why;
    try {
        if (stoppedAnswering(db, [&] {
                db.open();
                dropped = dropOpened(db, why);
            })) {
            if (message)
                *message = like.stoppedAnsweringMessage();
            if (stopped)
                *stopped = true;
            return false;
        }
    } catch (const FbError &e) {
        // No database under that name: nothing to remove.
        if (e.gdsCode() == isc_io_error && !e.isServerUnreachable())
            return true;
        if (message)
            *message = e.message();
        return false;
    } catch (const std::exception &e) {
        if (message)
            *message = errorText(e);
        return false;
    }
    if (!dropped && message)
        *message = why;
    return dropped;
}

LeftoverDatabase DropHalfRestoredDatabase(const TDatabase &like, const QString &databaseName, const QString &user,
                                          const QString &password)
{
    TDatabase db;
    CopyLogin(like, db, databaseName, user, password);
    TTransaction tr(&db);
    db.setDefaultTransaction(&tr);
    // Every call to the server waits at most the connect timeout; a server that stopped answering
    // is asked nothing more, and what lies under the name stays unchecked.
    TDatabase::BoundedCalls stretch(db);
    const auto stopped = [&] {
        return LeftoverDatabase{LeftoverDatabase::StoppedAnswering, like.stoppedAnsweringMessage()};
    };
    try {
        db.open();
    } catch (const FbError &e) {
        if (e.isServerUnreachable())
            return {LeftoverDatabase::Unchecked, e.message()};
        if (e.gdsCode() == isc_io_error)
            return {LeftoverDatabase::Absent, e.message()};
        if (e.gdsCode() == isc_bad_db_format)
            return {LeftoverDatabase::NotDatabase, e.message()};
        return {LeftoverDatabase::Unchecked, e.message()};
    } catch (const std::exception &e) {
        return {LeftoverDatabase::Unchecked, errorText(e)};
    }
    int mode = 0;
    try {
        mode = DatabaseShutdownMode(db, tr);
        tr.rollback();
    } catch (const std::exception &e) {
        if (stretch.cut())
            return stopped();
        tr.rollbackQuietly();
        CloseQuietly(db);
        return {LeftoverDatabase::Unchecked, errorText(e)};
    }
    if (mode == 0) {
        CloseQuietly(db);
        return stretch.cut() ? stopped() : LeftoverDatabase{LeftoverDatabase::Online, QString()};
    }
    QString why;
    if (!dropOpened(db, why))
        return stretch.cut() ? stopped() : LeftoverDatabase{LeftoverDatabase::Unchecked, why};
    return {LeftoverDatabase::Dropped, QString()};
}

int DatabaseShutdownMode(TDatabase &db, TTransaction &tr)
{
    TQuery q(&db, &tr);
    q.SQL << u"SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE"_s;
    q.open();
    const int mode = q.eof() ? 0 : q.field(0).asInteger();
    q.close();
    return mode;
}

QString ShutdownDatabaseMessage(const QString &databaseName)
{
    return u"データベース %1 は停止（シャットダウン）状態のため使用できません。\n"
           "データの復元が途中で止まったか、管理者がデータベースを停止しています。"_s.arg(databaseName);
}

bool IsDatabaseShutdownError(long gdsCode)
{
    return gdsCode == isc_shutdown || gdsCode == isc_shutinprog;
}

QString DatabaseCreationTime(TDatabase &db, TTransaction &tr)
{
    TQuery q(&db, &tr);
    q.SQL << u"SELECT MON$CREATION_DATE FROM MON$DATABASE"_s;
    q.open();
    const QString created = q.eof() ? QString() : q.field(0).asDateTime().toString(Qt::ISODateWithMs);
    q.close();
    return created;
}
