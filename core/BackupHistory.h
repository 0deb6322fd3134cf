#pragma once
// The backup history (T_BACKUP): one row for each backup made, and for each backup restored (the
// restored database was made before that backup was, so it does not hold its row). A row holds
// the backup folder as the clerk gave it, when the backup was made and, when it was checked, the
// backup file's SHA-256 and size.

#include "BackupSum.h"

#include <QDateTime>
#include <QString>

class TDatabase;
class TTransaction;

// Adds the row and commits it on a transaction of its own at once: no later rollback of the
// shared work (Shared) can take it away, and it commits nobody else's rows. The sum columns are
// added to an older history first; one that cannot take them gets the row without the sum. Errors
// reach the caller. Each call waits for the server as the caller's stretch of calls does.
void InsertBackupHistoryRow(TDatabase &db, TTransaction &shared, const QString &folder, const QDateTime &when,
                            const BackupSum &sum);
// True when the history holds a row of that folder and time: one added already, by a start that
// was cut off after the row reached the server.
bool BackupHistoryHolds(TDatabase &db, TTransaction &shared, const QString &folder, const QDateTime &when);
