#pragma once
// The backup library's three calls with the caller's login. TarnwellBackupService is the library
// itself; tests put a failing one in its place.

#include <QString>

class BackupService
{
public:
    // The program connection's account and connect timeout, which the library's calls use too.
    struct Login
    {
        QString user;
        QString password;
        int connectTimeout = 0; // seconds an attach waits for the server; 0 for the client library's own
    };
    struct Result
    {
        bool ok = false;
        bool refused = false;     // forceRestore: the target is open
        bool unreachable = false; // the server did not answer within the connect timeout, or refused
        QString message;          // the server's message of a failure
        bool stoppedAnswering = false; // unreachable: it took the connection, then did not answer in time
        bool fileNotOpened = false; // the server could not open the backup file (a backup: create it there)
        bool fileDamaged = false;   // a restore: the backup file ends early or is damaged; nothing restored
        bool connectionLost = false; // the server's connection broke off during the work (the server went away)
    };
    virtual ~BackupService() = default;
    virtual Result backup(const QString &databaseName, const QString &backupFile, const Login &login) = 0;
    // Into a new database only.
    virtual Result restore(const QString &databaseName, const QString &backupFile, const Login &login) = 0;
    // Replacing the database; refused when it is open.
    virtual Result forceRestore(const QString &databaseName, const QString &backupFile, const Login &login) = 0;
};
