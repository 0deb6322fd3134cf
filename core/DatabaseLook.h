#pragma once
// What every way into a database looks at before the program uses it: the start, the maintenance
// screen's close and the connection it opens again after a restore or a failure, and a restored
// database before it replaces the live one. Each of them refuses the same three things, in the
// same words: a database that is shut down (half restored, or stopped by an administrator:
// ShutdownDatabaseMessage), one that still carries the mark of a first start on a server that was
// cut off while it made it (half made, never brought up to this program's data version:
// HalfMadeServerDatabaseMessage), and one of a later data version (NewerDataVersionMessage).

#include <QString>

class TDatabase;
class TTransaction;

struct DatabaseLook
{
    int shutdown = 0;       // DatabaseShutdownMode: 0 online
    bool beingMade = false; // the mark of CreateServerDatabase is still there (ServerDatabaseBeingMade)
    int version = 0;        // the stored data version; read only of a database online and without the mark
    QString created;        // DatabaseCreationTime
};

// Reads what the connection Db is attached to is, on Tr (left open for the caller to commit). The
// mark is read of a database on a server (OnServer) only: only a first start there makes one.
// Half a database may lack the version table, so the version is not read of one that is shut down
// or marked. Errors reach the caller.
DatabaseLook LookAtDatabase(TDatabase &db, TTransaction &tr, bool onServer);

// What the program says of a database that carries the mark: it names the server and the path there.
QString HalfMadeServerDatabaseMessage(const QString &host, const QString &path);
