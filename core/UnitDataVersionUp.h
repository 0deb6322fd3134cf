#pragma once
#include <QString>
#include <QStringList>

class TDatabase;
class TTransaction;

constexpr int CurrentDataVersion = 14;

struct UpgradeResult
{
    bool ok = true;          // false: version 14 was not reached; the database is as the steps left it
    int storedVersion = 0;   // the version found before the upgrade
    bool upgraded = false;   // a version row was recorded
    bool newer = false;      // the database is of a later data version than this program knows
    QStringList missing;     // objects of version 14 that are missing (or still present, for dropped keys)
    QString message() const;
};

// Brings the database to data version 14. Each step's statements may fail because their object
// already exists or is already gone; the version is recorded only when every object of version
// 14 is in place afterwards. Errors of the version query reach the caller as FbError.
UpgradeResult UpgradeDataVersion(TDatabase *db, TTransaction *tr);

// The objects of version 14 that are missing from the database (empty when complete).
QStringList MissingVersion14Objects(TDatabase *db, TTransaction *tr);

// The highest VERSION_NO of DATAVERSION; 0 when there is none. Errors reach the caller.
int StoredDataVersion(TDatabase *db, TTransaction *tr);
// What a database of a later data version is refused with.
QString NewerDataVersionMessage(int storedVersion);

// The backup history's SHA-256 and size of each backup file (T_BACKUP.SHA256, FILE_SIZE). They
// are nullable columns added when missing, outside the numbered steps: a program that knows only
// data version 14 reads and writes T_BACKUP by column name and is not disturbed by them, so the
// data version stays 14. Commits. True when both columns are there afterwards.
bool EnsureBackupSumColumns(TDatabase *db, TTransaction *tr);
