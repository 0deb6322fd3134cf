/*
 * Adapts the tarnwell library's three calls to BackupService. Each call passes the database name
 * and the backup file in the system's file-name encoding, the user and password as UTF-8, and the
 * connect timeout, with a 4096-byte buffer for the library's error text. libraryResult then turns
 * the returned code into one Result. Restore is the odd one out: FireRestore returns a bool and
 * hands its code back through a pointer.
 */
#include "TarnwellBackupService.h"

#include "tarnwell.h"

#include <QFile>

namespace {

// Each flag is set from one library code. A server that stopped answering also counts as
// unreachable, so a caller that checks only unreachable still sees it. For example,
// TARNWELL_STOPPED_ANSWERING gives stoppedAnswering and unreachable both true, and ok false.
BackupService::Result libraryResult(int code, const char *error)
{
    BackupService::Result r;
    r.ok = code == TARNWELL_OK;
    r.refused = code == TARNWELL_REFUSED;
    r.stoppedAnswering = code == TARNWELL_STOPPED_ANSWERING;
    r.unreachable = code == TARNWELL_UNREACHABLE || r.stoppedAnswering;
    r.fileNotOpened = code == TARNWELL_FILE_NOT_OPENED;
    r.fileDamaged = code == TARNWELL_FILE_DAMAGED;
    r.connectionLost = code == TARNWELL_CONNECTION_LOST;
    // The error buffer is read as text in the local 8-bit encoding.
    r.message = QString::fromLocal8Bit(error);
    return r;
}

} // namespace

BackupService::Result TarnwellBackupService::backup(const QString &databaseName, const QString &backupFile,
                                                    const Login &login)
{
    char error[4096];
    const int code = FireBuckup(QFile::encodeName(databaseName).constData(), QFile::encodeName(backupFile).constData(),
                                login.user.toUtf8().constData(), login.password.toUtf8().constData(),
                                login.connectTimeout, error, sizeof error);
    return libraryResult(code, error);
}

BackupService::Result TarnwellBackupService::restore(const QString &databaseName, const QString &backupFile,
                                                     const Login &login)
{
    char error[4096];
    // The bool decides success. A true result maps to TARNWELL_OK whatever code holds. A false one
    // passes on code, which starts as TARNWELL_FAILED until the library writes it.
    int code = TARNWELL_FAILED;
    const bool ok = FireRestore(QFile::encodeName(databaseName).constData(), QFile::encodeName(backupFile).constData(),
                                login.user.toUtf8().constData(), login.password.toUtf8().constData(),
                                login.connectTimeout, error, sizeof error, &code);
    return libraryResult(ok ? TARNWELL_OK : code, error);
}

BackupService::Result TarnwellBackupService::forceRestore(const QString &databaseName, const QString &backupFile,
                                                          const Login &login)
{
    char error[4096];
    const int code = FireForceRestore(QFile::encodeName(databaseName).constData(),
                                      QFile::encodeName(backupFile).constData(), login.user.toUtf8().constData(),
                                      login.password.toUtf8().constData(), login.connectTimeout, error, sizeof error);
    return libraryResult(code, error);
}
