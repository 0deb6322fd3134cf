#pragma once
// Tries a database on a connection of its own, as the program would open it, without touching the
// program's connection: the start dialog's login check and the maintenance screen's test of a
// restored database.

#include <QString>

class TDatabase;

struct ProbeResult
{
    bool ok = false;
    QString message;  // the server's own message when it failed
    long gdsCode = 0; // its status code (0 when the failure was not the database's)
};

// Connects to DatabaseName with the login, in the character set and dialect of Like, runs Sql
// (one statement that reads) and disconnects. Nothing is written.
ProbeResult probeConnection(const TDatabase &like, const QString &databaseName, const QString &user,
                            const QString &password, const QString &sql);
