#pragma once
// Tries a database on a connection of its own, as the program would open it, without touching the
// program's connection: the start dialog's login check and the maintenance screen's test of a
// restored database. Also what the maintenance screen and the start ask a server apart from the
// program's connection: whether a folder of the server is the same folder here, and the removal of
// a database that a restore left behind there.

#include <QString>

class FbError;
class TDatabase;
class TTransaction;

struct ProbeResult
{
    bool ok = false;
    QString message;  // the server's own message when it failed
    long gdsCode = 0; // its status code (0 when the failure was not the database's)
    bool serverUnreachable() const;
};

// Each function below works on a connection of its own, with the login it is given and the
// character set, dialect and connect timeout of Like (the program's connection). Each call to the
// server after the attach waits at most that timeout (a stretch of bounded calls): a server that
// took the connection and then stopped answering is asked nothing more, and what the function
// says of it is Like's stoppedAnsweringMessage(), the words the start and the restore use.

// Gives Db, a connection of its own, DatabaseName and the login, with the character set, dialect
// and connect timeout of Like.
void CopyLogin(const TDatabase &like, TDatabase &db, const QString &databaseName, const QString &user,
               const QString &password);

// Closes Db, a connection of its own, whose failure to close changes nothing.
void CloseQuietly(TDatabase &db);

// Connects to DatabaseName, runs Sql (one statement that reads) and disconnects. Nothing is
// written. A server that stopped answering gives isc_network_error (serverUnreachable()).
ProbeResult probeConnection(const TDatabase &like, const QString &databaseName, const QString &user,
                            const QString &password, const QString &sql);

// The office's words for a server that did not answer or could not be reached, naming the host,
// the database or folder there and the wait; Reason (the server's own text) on a line of its own.
QString ServerNotReachedMessage(const QString &host, const QString &path, int timeoutSeconds,
                                const QString &reason = QString());

// The office's words for a server that took the connection and then gave no answer for
// TimeoutSeconds (stopped, not gone): what was under way did not finish.
QString ServerStoppedAnsweringMessage(const QString &host, const QString &path, int timeoutSeconds,
                                      const QString &reason = QString());

// Whether Folder, a folder path as the server at Host sees it, is the same folder on this machine
// under the same path (the server is this machine, or its folder is shared at that path). Found
// out with a file this machine writes there and the server then finds: nothing is written on the
// server's side.
struct ServerFolder
{
    enum Reach {
        Same,       // this machine reads and writes the server's folder
        NotHere,    // the server's folder is out of this machine's reach
        NotReached, // the server did not answer, or stopped answering; Message says so
    } reach = NotHere;
    QString message;
    bool stoppedAnswering = false; // NotReached: the server took the connection and then did not answer
};
ServerFolder CheckServerFolder(const TDatabase &like, const QString &host, const QString &folder,
                               const QString &user, const QString &password);

// Removes DatabaseName through the server or engine that serves it. True when it is gone or there
// is nothing under that name that opens as a database; false when it is in use or the server
// cannot be reached or stopped answering (Message says why; Stopped, when given, tells the last).
bool DropDatabase(const TDatabase &like, const QString &databaseName, const QString &user, const QString &password,
                  QString *message = nullptr, bool *stopped = nullptr);

// What a restore cut short may have left under a name that only a restore writes, and what became of
// it. A restore keeps the database it makes in single-user shutdown, its writes not forced, until
// its last step, so only a database in that state, or one that a restore cut at its first pages
// left so that the server cannot open it at all, is taken for its leftover and removed (through the server: the latter by making a
// database anew over it and dropping that, which the server refuses while anybody has it open); a
// whole database that is online, or shut down otherwise (by an administrator), is never removed,
// whatever the name. Only for the names of a restore of the program's own.
struct LeftoverDatabase
{
    enum State {
        Absent,      // the server finds no file under that name
        Dropped,     // a shut-down database, or a file the server cannot open as one: removed
        Online,      // a whole database, online: left as it is
        ShutDown,    // a database shut down otherwise than a restore leaves one (an administrator's): left
        NotRemoved,  // a file the server cannot open as a database (a restore cut early), and the
                     // server did not remove it either: left; Message gives the server's words
        Unchecked,   // the server could not say (not reached, in use, fully shut down): left; Message says why
        StoppedAnswering, // the server took the connection and then stopped answering: left; Message says so
    } state = Absent;
    QString message;
};
LeftoverDatabase DropHalfRestoredDatabase(const TDatabase &like, const QString &databaseName, const QString &user,
                                          const QString &password);

// The database's shutdown mode (MON$SHUTDOWN_MODE): 0 online; 1 multi-user, 2 single-user, 3 full
// shutdown. A restore keeps the database it makes shut down until its last step, so a database
// that is not online is half restored, or an administrator has shut it down. Reads on the given
// connection and transaction; errors reach the caller.
int DatabaseShutdownMode(TDatabase &db, TTransaction &tr);
// Whether the database's writes are forced (MON$FORCED_WRITES): a restore writes the database it
// makes without, until its last step. Errors reach the caller.
bool DatabaseWritesForced(TDatabase &db, TTransaction &tr);
// What a start or a change of connection says of such a database.
QString ShutdownDatabaseMessage(const QString &databaseName);
// Whether an attach failed because the database is shut down (a full shutdown refuses every
// attach, so the mode cannot be read first).
bool IsDatabaseShutdownError(long gdsCode);
// Whether an attach failed because there is no file under the database's name (not one too short
// to read, which is there).
bool IsMissingFileError(const FbError &e);
// Whether the server could not read a file as a whole database: too short, not a database, or
// pages it cannot find or read (what a restore cut at its first pages leaves); not a missing file.
bool IsUnopenableDatabaseError(const FbError &e);

// When the database was created (MON$CREATION_DATE) as text: a restore makes the database anew,
// so the time tells a restored database from the one it replaced. Errors reach the caller.
QString DatabaseCreationTime(TDatabase &db, TTransaction &tr);

// The mark a restore on a server leaves in the live database just before it keeps a copy of it
// (T_RESTORE_KEPT, one row, made on first use): the kept copy carries it, and so does that copy
// when it is put back, by the way back or by an administrator; the backup being restored, made
// before, cannot. Id is the restore's own (32 hex digits). Commits on Tr. Errors reach the caller.
void MarkKeptDatabase(TDatabase &db, TTransaction &tr, const QString &id);
// The mark the database carries; empty when it carries none. Errors reach the caller.
QString KeptDatabaseMark(TDatabase &db, TTransaction &tr);

// What the server at Host finds at Path (a file or a folder, as the server sees its own folders):
// asked by attaching to it as a database, which the server refuses with the system's "not found"
// when nothing is there and otherwise as a file or folder that is no database. Nothing is written.
enum class ServerPath {
    Missing, // nothing under that name: the server's system says it was not found
    There,   // a file or folder is there
    Unknown, // the server did not say (not reached, or refused the path itself)
};
ServerPath ServerFindsPath(const TDatabase &like, const QString &host, const QString &path, const QString &user,
                           const QString &password);
