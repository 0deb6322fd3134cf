#pragma once
#include <QString>
#include <QStringList>

class TDatabase;
class TTransaction;

// The data version this program brings a database to and works with. A database change raises it
// by one (HACKING.md, "Adding a database change").
constexpr int CurrentDataVersion = 14;

struct UpgradeResult
{
    bool ok = true;          // false: CurrentDataVersion was not reached; the database is as the steps left it
    int storedVersion = 0;   // the version found before the upgrade
    bool upgraded = false;   // a version row was recorded
    bool newer = false;      // the database is of a later data version than this program knows
    QStringList missing;     // objects of CurrentDataVersion that are missing (or still present, for dropped keys)
    QString message() const;
};

// Brings the database to CurrentDataVersion. Each step's statements may fail because their object
// already exists or is already gone; the version is recorded only when every object of that
// version is in place afterwards. Errors of the version query reach the caller as FbError.
UpgradeResult UpgradeDataVersion(TDatabase *db, TTransaction *tr);

// The objects of CurrentDataVersion that are missing from the database, and the keys it no longer
// has that are still there (empty when complete).
QStringList MissingCurrentVersionObjects(TDatabase *db, TTransaction *tr);

// The highest VERSION_NO of DATAVERSION; 0 when there is none. Errors reach the caller.
int StoredDataVersion(TDatabase *db, TTransaction *tr);
// What a database of a later data version is refused with.
QString NewerDataVersionMessage(int storedVersion);

// The backup history's SHA-256 and size of each backup file (T_BACKUP.SHA256, FILE_SIZE). They
// are nullable columns added when missing, outside the numbered steps: a program that knows only
// data version 14 reads and writes T_BACKUP by column name and is not disturbed by them, so the
// data version stays 14. Commits. True when both columns are there afterwards.
bool EnsureBackupSumColumns(TDatabase *db, TTransaction *tr);
// Whether T_BACKUP has both sum columns. Errors reach the caller as FbError.
bool BackupSumColumnsPresent(TDatabase *db, TTransaction *tr);

// The print work tables (P_RIYOUSYA, P_JIGYOUSYO, P_KYUFU_SEIKYU) as global temporary tables that
// keep their rows until the connection ends: each connection fills and reads rows of its own, so
// that two terminals print at once without waiting for each other's lock. A table that is still an
// ordinary one is dropped and made again so in one transaction (its rows are only the last
// print's); outside the numbered steps, as the tables keep their names and columns and a program
// that knows only data version 14 reads and writes them as before. A table another connection is
// using cannot be dropped: it stays as it is until a later start. Commits. True when all three
// are temporary tables afterwards.
bool EnsurePrivatePrintTables(TDatabase *db, TTransaction *tr);
