#include "ConnectionProbe.h"

#include "Cp932.h"
#include "FbDatabase.h"
#include "MorvintError.h"

#include <ibase.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <chrono>
#include <cstring>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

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

namespace {

// Removes through the server the file under Db's name, which the server cannot open as a database:
// the server makes a new database over it and drops that. Our layer makes a database only where no
// file is, and should: nothing else may ever write over a file. Db is not attached. The server
// refuses while anybody has the file open. The create is bounded as an attach is (the connect
// timeout); the drop by a watch that cuts the connection when it has not come back in that time.
// False with the server's words in Why when it did not go (Stopped: the server stopped answering).
bool removeUnopenable(const TDatabase &db, QString &why, bool &stopped)
{
    stopped = false;
    QByteArray dpb(1, char(isc_dpb_version1));
    const auto add = [&dpb](char tag, const QByteArray &value) {
        dpb.append(tag);
        dpb.append(char(value.size()));
        dpb.append(value);
    };
    add(isc_dpb_user_name, db.UserName.toUtf8());
    add(isc_dpb_password, db.Password.toUtf8());
    if (db.ConnectTimeout > 0) {
        QByteArray seconds(4, '\0');
        for (int i = 0; i < 4; ++i)
            seconds[i] = char((db.ConnectTimeout >> (8 * i)) & 0xFF);
        add(isc_dpb_connect_timeout, seconds);
    }
    add(isc_dpb_overwrite, QByteArray(1, '\1'));
    const QByteArray name = db.DatabaseName.toLocal8Bit();
    const auto said = [](const ISC_STATUS *status) {
        QStringList parts;
        const ISC_STATUS *p = status;
        char buf[1024];
        while (fb_interpret(buf, sizeof buf, &p) > 0)
            parts << Cp932::decode(buf, qsizetype(std::strlen(buf)));
        return parts.join(u'\n');
    };
    ISC_STATUS_ARRAY status = {};
    isc_db_handle handle = 0;
    isc_create_database(status, short(name.size()), name.constData(), &handle, short(dpb.size()), dpb.constData(), 0);
    if (status[0] == 1 && status[1]) {
        why = said(status);
        stopped = FbError::IsServerUnreachableCode(long(status[1]));
        return false;
    }
    std::mutex mutex;
    std::condition_variable done;
    bool over = false;
    bool cut = false;
    std::thread watch([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (!done.wait_for(lock, std::chrono::seconds(qMax(db.ConnectTimeout, 1)), [&] { return over; })) {
            ISC_STATUS_ARRAY ignored;
            fb_cancel_operation(ignored, &handle, fb_cancel_abort);
            cut = true;
        }
    });
    isc_drop_database(status, &handle);
    {
        std::lock_guard<std::mutex> lock(mutex);
        over = true;
    }
    done.notify_all();
    watch.join();
    if (status[0] == 1 && status[1]) {
        why = cut ? db.stoppedAnsweringMessage() : said(status);
        stopped = cut;
        if (handle) {
            ISC_STATUS_ARRAY ignored;
            isc_detach_database(ignored, &handle);
        }
        return false;
    }
    return true;
}

} // namespace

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
    // A file the server cannot open as a database under a name that only a restore writes: what a
    // restore cut at its first pages leaves, holding nothing that is not in the live database and
    // the backup. It goes through the server, whoever reaches the server's folder.
    const auto unopenable = [&](const QString &said) {
        QString why;
        bool cut = false;
        if (removeUnopenable(db, why, cut))
            return LeftoverDatabase{LeftoverDatabase::Dropped, QString()};
        if (cut)
            return stopped();
        return LeftoverDatabase{LeftoverDatabase::NotRemoved, said + u'\n' + why};
    };
    try {
        db.open();
    } catch (const FbError &e) {
        if (stretch.cut())
            return stopped();
        if (e.isServerUnreachable())
            return {LeftoverDatabase::Unchecked, e.message()};
        if (IsMissingFileError(e))
            return {LeftoverDatabase::Absent, e.message()};
        if (IsUnopenableDatabaseError(e))
            return unopenable(e.message());
        return {LeftoverDatabase::Unchecked, e.message()};
    } catch (const std::exception &e) {
        return {LeftoverDatabase::Unchecked, errorText(e)};
    }
    int mode = 0;
    bool forced = true;
    try {
        mode = DatabaseShutdownMode(db, tr);
        forced = DatabaseWritesForced(db, tr);
        tr.rollback();
    } catch (const FbError &e) {
        if (stretch.cut())
            return stopped();
        tr.rollbackQuietly();
        // Attached, but its pages cannot be read (the server attaches some such files): dropped
        // as it is attached, else made anew and dropped.
        if (IsUnopenableDatabaseError(e)) {
            QString why;
            if (dropOpened(db, why))
                return {LeftoverDatabase::Dropped, QString()};
            if (stretch.cut())
                return stopped();
            return unopenable(e.message());
        }
        CloseQuietly(db);
        return {LeftoverDatabase::Unchecked, e.message()};
    } catch (const std::exception &e) {
        tr.rollbackQuietly();
        CloseQuietly(db);
        return {LeftoverDatabase::Unchecked, errorText(e)};
    }
    if (mode == 0) {
        CloseQuietly(db);
        return stretch.cut() ? stopped() : LeftoverDatabase{LeftoverDatabase::Online, QString()};
    }
    // A restore cut short leaves single-user shutdown (2) with its writes not forced; any other
    // shutdown is somebody's whole database, which an administrator shut down.
    if (mode != 2 || forced) {
        CloseQuietly(db);
        return stretch.cut() ? stopped() : LeftoverDatabase{LeftoverDatabase::ShutDown, QString()};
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

bool DatabaseWritesForced(TDatabase &db, TTransaction &tr)
{
    TQuery q(&db, &tr);
    q.SQL << u"SELECT MON$FORCED_WRITES FROM MON$DATABASE"_s;
    q.open();
    const bool forced = q.eof() || q.field(0).asInteger() != 0;
    q.close();
    return forced;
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

bool IsMissingFileError(const FbError &e)
{
    return e.gdsCode() == isc_io_error && e.isFileMissing();
}

bool IsUnopenableDatabaseError(const FbError &e)
{
    switch (ISC_STATUS(e.gdsCode())) {
    case isc_io_error: // a file shorter than its header says
        return !IsMissingFileError(e) && !e.isDatabaseInUse() && !e.isServerUnreachable();
    case isc_bad_db_format: // too short for a header, or no database
    case isc_bug_check:     // pages it cannot find (a transaction inventory page never written)
    case isc_db_corrupt:
    case isc_badpagtyp:
    case isc_bad_checksum:
    case isc_page_type_err:
        return true;
    default:
        return false;
    }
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

namespace {

bool keptMarkTableExists(TDatabase &db, TTransaction &tr)
{
    TQuery q(&db, &tr);
    q.SQL << u"SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'T_RESTORE_KEPT'"_s;
    q.open();
    const bool there = !q.eof();
    q.close();
    return there;
}

} // namespace

void MarkKeptDatabase(TDatabase &db, TTransaction &tr, const QString &id)
{
    if (!keptMarkTableExists(db, tr)) {
        TQuery create(&db, &tr);
        create.SQL << u"CREATE TABLE T_RESTORE_KEPT (KEPT_ID VARCHAR(32) NOT NULL)"_s;
        create.execSQL();
        tr.commit();
    }
    TQuery clear(&db, &tr);
    clear.SQL << u"DELETE FROM T_RESTORE_KEPT"_s;
    clear.execSQL();
    TQuery mark(&db, &tr);
    mark.SQL << u"INSERT INTO T_RESTORE_KEPT (KEPT_ID) VALUES (:KEPT_ID)"_s;
    mark.paramByName(u"KEPT_ID"_s).setAsString(id);
    mark.execSQL();
    tr.commit();
}

QString KeptDatabaseMark(TDatabase &db, TTransaction &tr)
{
    if (!keptMarkTableExists(db, tr))
        return QString();
    TQuery q(&db, &tr);
    q.SQL << u"SELECT FIRST 1 KEPT_ID FROM T_RESTORE_KEPT"_s;
    q.open();
    const QString id = q.eof() ? QString() : q.field(0).asString().trimmed();
    q.close();
    return id;
}

ServerPath ServerFindsPath(const TDatabase &like, const QString &host, const QString &path, const QString &user,
                           const QString &password)
{
    QString name = path;
    while (name.size() > 1 && (name.endsWith(u'/') || name.endsWith(u'\\')))
        name.chop(1);
    TDatabase db;
    CopyLogin(like, db, host + u':' + name, user, password);
    try {
        if (stoppedAnswering(db, [&] {
                db.open();
                CloseQuietly(db);
            }))
            return ServerPath::Unknown;
    } catch (const FbError &e) {
        if (e.isServerUnreachable())
            return ServerPath::Unknown;
        if (IsMissingFileError(e))
            return ServerPath::Missing;
        // A folder ("Is a directory"), or a file that is no database: there. A path the server
        // does not let anybody attach to says nothing of what is there.
        if (e.gdsCode() == isc_io_error || e.gdsCode() == isc_bad_db_format || IsUnopenableDatabaseError(e))
            return ServerPath::There;
        return ServerPath::Unknown;
    } catch (const std::exception &) {
        return ServerPath::Unknown;
    }
    return ServerPath::There;
}
