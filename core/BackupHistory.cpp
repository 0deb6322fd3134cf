/*
 * Writes and looks up rows of T_BACKUP. InsertBackupHistoryRow adds the sum columns only when the
 * sum is valid and EnsureBackupSumColumns succeeds on the shared transaction, then inserts on a
 * transaction of its own; BackupHistoryHolds counts matching rows on the shared one.
 */
#include "BackupHistory.h"

#include "FbDatabase.h"
#include "UnitDataVersionUp.h"

using namespace Qt::StringLiterals;

void InsertBackupHistoryRow(TDatabase &db, TTransaction &shared, const QString &folder, const QDateTime &when,
                            const BackupSum &sum)
{
    // Evaluated before the row's own transaction opens; a false result, or an invalid sum, leaves
    // SHA256 and FILE_SIZE out of both the column and value lists.
    const bool withSum = sum.isValid() && EnsureBackupSumColumns(&db, &shared);
    TTransaction own(&db);
    TransactionGuard guard(&own);
    TQuery q(&db, &own);
    q.SQL << u"INSERT INTO T_BACKUP("_s << u"  FILE_NAME,"_s << u"  BACKUP_TIME"_s;
    if (withSum)
        q.SQL << u"  , SHA256,"_s << u"  FILE_SIZE"_s;
    q.SQL << u") VALUES ("_s << u"  :FILE_NAME,"_s << u"  :BACKUP_TIME"_s;
    if (withSum)
        q.SQL << u"  , :SHA256,"_s << u"  :FILE_SIZE"_s;
    q.SQL << u")"_s;
    q.paramByName(u"FILE_NAME"_s).setAsString(folder);
    q.paramByName(u"BACKUP_TIME"_s).setAsDateTime(when);
    if (withSum) {
        q.paramByName(u"SHA256"_s).setAsString(sum.sha256);
        // The size is sent as a floating-point parameter.
        q.paramByName(u"FILE_SIZE"_s).setAsFloat(double(sum.size));
    }
    q.execSQL();
    guard.commit();
}

bool BackupHistoryHolds(TDatabase &db, TTransaction &shared, const QString &folder, const QDateTime &when)
{
    TQuery q(&db, &shared);
    // Matches on folder and time together; either alone may repeat across backups.
    q.SQL << u"SELECT COUNT(*) FROM T_BACKUP"_s << u"WHERE FILE_NAME = :FILE_NAME AND BACKUP_TIME = :BACKUP_TIME"_s;
    q.paramByName(u"FILE_NAME"_s).setAsString(folder);
    q.paramByName(u"BACKUP_TIME"_s).setAsDateTime(when);
    q.open();
    const bool holds = q.field(0).asInteger() > 0;
    q.close();
    shared.commit();
    return holds;
}
