#pragma once
// The backup library's three calls with the caller's login. TarnwellBackupService is the library
// itself; tests put a failing one in its place.

#include <QString>

class BackupService
{
public:
    struct Result
    {
        bool ok = false;
        bool refused = false; // forceRestore: the target is open
        QString message;      // the server's message of a failure
    };
    virtual ~BackupService() = default;
    virtual Result backup(const QString &databaseName, const QString &backupFile, const QString &user,
                          const QString &password) = 0;
    // Into a new database only.
    virtual Result restore(const QString &databaseName, const QString &backupFile, const QString &user,
                           const QString &password) = 0;
    // Replacing the database; refused when it is open.
    virtual Result forceRestore(const QString &databaseName, const QString &backupFile, const QString &user,
                                const QString &password) = 0;
};
