#include "RemoteRestoreLock.h"

#include "ConnectionProbe.h"
#include "FbDatabase.h"
#include "MorvintError.h"

#include <ibase.h>

using namespace Qt::StringLiterals;

namespace {

// How many connections other than Db's own have its database open (the server's monitoring shows
// the administrator every attachment). Each question is bounded: a server that stopped answering
// throws.
qint64 otherAttachments(TDatabase &db)
{
    TTransaction tr(&db);
    qint64 count = 0;
    db.boundedCall([&] {
        TQuery q(&db, &tr);
        q.SQL << u"SELECT COUNT(*) FROM MON$ATTACHMENTS"_s
              << u"WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"_s;
        q.open();
        count = q.eof() ? 0 : q.field(0).asInt64();
        q.close();
        tr.rollback();
    });
    return count;
}

// When the database Db is attached to was made; "" when the server does not say.
QString creationTime(TDatabase &db)
{
    TTransaction tr(&db);
    QString created;
    try {
        db.boundedCall([&] {
            created = DatabaseCreationTime(db, tr);
            tr.rollback();
        });
    } catch (const std::exception &) {
        return QString();
    }
    return created;
}

} // namespace

RemoteRestoreLock::RemoteRestoreLock(const QString &database)
    : m_name(markName(database))
{
}

RemoteRestoreLock::~RemoteRestoreLock()
{
    release();
}

QString RemoteRestoreLock::markName(const QString &database)
{
    const qsizetype colon = database.indexOf(u':');
    const qsizetype cut = qMax(database.lastIndexOf(u'/'), database.lastIndexOf(u'\\')) + 1;
    if (colon <= 0 || cut <= colon)
        return QString();
    return database.left(cut) + u"RESTORING_"_s + database.mid(cut);
}

RemoteRestoreLock::State RemoteRestoreLock::take(const TDatabase &like, const QString &user, const QString &password)
{
    m_message.clear();
    m_unreachable = false;
    if (m_db)
        return Held;
    if (m_name.isEmpty()) {
        m_message = u"データベースの名前にサーバーのフォルダがありません。"_s;
        return Failed;
    }
    m_user = user;
    m_password = password;
    // Twice at most: a stale mark is removed once and made anew; one that is back in between is
    // another restore's.
    for (int round = 0; round < 2; ++round) {
        auto db = std::make_unique<TDatabase>();
        CopyLogin(like, *db, m_name, user, password);
        QString notMade;
        try {
            db->createDatabase();
            m_db = std::move(db);
            m_created = creationTime(*m_db);
            return Held;
        } catch (const FbError &e) {
            if (e.isServerUnreachable()) {
                m_message = e.message();
                m_unreachable = true;
                return Failed;
            }
            notMade = e.message();
        } catch (const std::exception &e) {
            m_message = errorText(e);
            return Failed;
        }
        // Something is there already: a restore under way keeps it attached.
        TDatabase mark;
        CopyLogin(like, mark, m_name, user, password);
        qint64 others = 0;
        try {
            mark.open();
            others = otherAttachments(mark);
            CloseQuietly(mark);
        } catch (const FbError &e) {
            CloseQuietly(mark);
            m_unreachable = e.isServerUnreachable();
            m_message = m_unreachable ? e.message() : notMade.trimmed() + u'\n' + e.message().trimmed();
            return Failed;
        } catch (const std::exception &e) {
            CloseQuietly(mark);
            m_message = errorText(e);
            return Failed;
        }
        if (others > 0)
            return Busy;
        // Left by a restore that ended without removing it. The server drops a database only when
        // nobody has it open: a restore that attached it in the meantime keeps it.
        QString why;
        if (!DropDatabase(like, m_name, user, password, &why))
            return Busy;
    }
    return Busy;
}

void RemoteRestoreLock::release()
{
    if (!m_db)
        return;
    const std::unique_ptr<TDatabase> db = std::move(m_db);
    CloseQuietly(*db);
    // Once it is closed another restore may take it over at once; the server then refuses this drop
    // (it is open), or finds nothing left to drop.
    DropDatabase(*db, m_name, m_user, m_password);
}

void RemoteRestoreLock::leave()
{
    if (!m_db)
        return;
    const std::unique_ptr<TDatabase> db = std::move(m_db);
    db->ConnectTimeout = 1;
    CloseQuietly(*db);
}

RemoteRestoreLock::OnServer RemoteRestoreLock::look(const TDatabase &like, const QString &database, const QString &user,
                                                    const QString &password)
{
    OnServer found;
    const QString name = markName(database);
    if (name.isEmpty())
        return found;
    TDatabase mark;
    CopyLogin(like, mark, name, user, password);
    // The program's connection to the server has just been made: a server that does not answer
    // now has stopped, and whether a restore holds the mark is not known.
    const auto notAnswering = [&] {
        found.state = OnServer::NotAnswering;
        found.message = like.stoppedAnsweringMessage();
        found.created.clear();
        return found;
    };
    TDatabase::BoundedCalls stretch(mark);
    try {
        mark.open();
    } catch (const FbError &e) {
        if (e.isServerUnreachable())
            return notAnswering();
        // No mark there, or nothing the server takes for a database.
        return found;
    } catch (const std::exception &) {
        return found;
    }
    try {
        const bool held = otherAttachments(mark) > 0;
        found.state = held ? OnServer::Held : OnServer::Stale;
        found.created = creationTime(mark);
        CloseQuietly(mark);
    } catch (const std::exception &e) {
        CloseQuietly(mark);
        const auto *fb = dynamic_cast<const FbError *>(&e);
        if (stretch.cut() || (fb && fb->isServerUnreachable()))
            return notAnswering();
        found.state = OnServer::Unchecked;
        found.created.clear();
    }
    if (stretch.cut())
        return notAnswering();
    return found;
}

bool RemoteRestoreLock::removeStale(const TDatabase &like, const QString &database, const QString &user,
                                    const QString &password, QString *message)
{
    const OnServer found = look(like, database, user, password);
    if (found.state == OnServer::NotAnswering) {
        if (message)
            *message = found.message;
        return false;
    }
    if (found.state != OnServer::Stale)
        return true;
    // A restore that takes it over in the meantime has it open: the server then keeps it.
    QString why;
    bool stopped = false;
    if (!DropDatabase(like, markName(database), user, password, &why, &stopped) && stopped) {
        if (message)
            *message = why;
        return false;
    }
    return true;
}

bool ServerHasFile(const TDatabase &like, const QString &host, const QString &path, const QString &user,
                   const QString &password)
{
    const ProbeResult r = probeConnection(like, host + u':' + path, user, password, u"SELECT 1 FROM RDB$DATABASE"_s);
    return r.ok || r.gdsCode == isc_bad_db_format;
}
