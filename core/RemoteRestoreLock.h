#pragma once
// The mark on a server that a restore of one of its databases is under way: a database beside it
// ("RESTORING_" + its name) that the restore creates and keeps attached until it ends. The server
// creates a database only where no file is, so of two terminals that start a restore of the same
// database only one gets the mark; the other is refused before it writes anything. Every name a
// restore writes on the server (the temporary database, the trial databases, the copy kept before
// the live database is written over) is shared by all restores of that database, and only the
// holder of the mark writes to them.
//
// A mark whose restore ended without removing it (its program killed, its computer or the server
// stopped) has no attachment left on the server: the next restore takes it over. A mark with an
// attachment is a restore under way.

#include <QString>

#include <memory>

class TDatabase;

class RemoteRestoreLock
{
public:
    // The mark of Database ("host:path"): in its folder on its server.
    explicit RemoteRestoreLock(const QString &database);
    ~RemoteRestoreLock();
    RemoteRestoreLock(const RemoteRestoreLock &) = delete;
    RemoteRestoreLock &operator=(const RemoteRestoreLock &) = delete;

    enum State {
        Held,     // this restore holds the mark
        Busy,     // another restore holds it
        Failed,   // it could not be made or checked; message() says why
    };
    // Takes the mark with the login, character set and connect timeout of Like (user and password
    // given). A server that was not reached is Failed with unreachable() set.
    State take(const TDatabase &like, const QString &user, const QString &password);
    // Removes the mark this restore holds (a server that does not let it go leaves it stale: the
    // next restore takes it over). Nothing when it is not held.
    void release();
    // Lets the mark go without a word more to a server that stopped answering: the connection is
    // cut after a second, and the server, going on, finds the mark stale.
    void leave();
    // The mark of Database as the server has it now, found on a connection of its own whose every
    // call waits at most the connect timeout of Like.
    struct OnServer
    {
        enum State {
            None,         // no mark there (or none the server opens)
            Stale,        // a mark nobody is attached to: its restore ended without removing it
            Held,         // another restore holds it: a restore of the database is under way
            Unchecked,    // there, but the server would not say who is attached to it: left as it is
            NotAnswering, // the server stopped answering, or could not be reached: nothing is known
        } state = None;
        QString created; // Stale, Held, Unchecked: when the mark was made, as the server gives it ("" when it does not say)
        QString message; // NotAnswering: the office's words for a server that stopped answering
    };
    static OnServer look(const TDatabase &like, const QString &database, const QString &user,
                         const QString &password);
    // Removes the mark of Database when no restore holds it (one that was cut off left it). False,
    // with the office's words in Message, when the server stopped answering or could not be
    // reached: it is asked nothing more.
    static bool removeStale(const TDatabase &like, const QString &database, const QString &user,
                            const QString &password, QString *message = nullptr);

    // When the mark this restore holds was made, as the server gives it ("" when it could not say).
    const QString &created() const { return m_created; }

    // "host:path" of the mark.
    const QString &name() const { return m_name; }
    const QString &message() const { return m_message; }
    bool unreachable() const { return m_unreachable; }

    static QString markName(const QString &database);

private:
    QString m_name;
    QString m_created;
    QString m_message;
    bool m_unreachable = false;
    std::unique_ptr<TDatabase> m_db;
    QString m_user;
    QString m_password;
};

// Whether the server finds a file at Path in its folders (a backup, or any file that is no
// database): asked by attaching to it as a database, which the server refuses as "not a
// database" when a file is there and as an error of the file system when none is. False too when
// the server cannot say.
bool ServerHasFile(const TDatabase &like, const QString &host, const QString &path, const QString &user,
                   const QString &password);
