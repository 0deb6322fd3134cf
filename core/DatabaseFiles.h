#pragma once
// Moving database and backup files so that a crash, a kill or a power cut at any moment leaves
// the user's data findable: one rename replaces a file, and the restore's swap of the live
// database is written down first, so that the next start can finish or undo it.

#include "MorvintError.h"

#include <QString>
#include <QStringList>

class QSaveFile;

// Replaces To by From with one rename: at every moment To is either the old or the new file.
// Throws std::runtime_error with the system's reason.
void ReplaceFile(const QString &from, const QString &to);

// Puts a QSaveFile's new content in place of the old file. Its buffered bytes are flushed first:
// QSaveFile::commit() (Qt 6.4) does not notice a flush that fails, on a full disk for one, and
// would put an empty or cut file in place of the old one. Empty when done; else the system's
// reason, with the new content thrown away and the old file untouched.
QString CommitSaveFile(QSaveFile &file);

// Writes what the file holds to the disk; false when the system could not.
bool SyncFile(const QString &path);

// Why a write of Path failed, in the office's words, then Reason (the system's own words) on the
// next line: "ディスクの空き容量がありません（disk full）。" when the disk has no room for BytesNeeded
// more, the folder missing, no permission to write there (a read-only or protected folder, which
// refuses the administrator too), else that the file could not be written.
QString FileWriteErrorText(const QString &path, const QString &reason, qint64 bytesNeeded = 0);
// Whether a system's or a server's message says that the disk is full ("No space left on device",
// the backup service's "free disk space exhausted").
bool ReasonSaysDiskFull(const QString &reason);
// "ディスクの空き容量がありません（disk full）。"
QString DiskFullText();
// The office's words for a cause of a failed write of Path that the system shows: no room for
// BytesNeeded more (or Reason says so), the folder missing, no permission to write there. Empty
// when none of them holds (the failure lies elsewhere).
QString FileWriteCause(const QString &path, qint64 bytesNeeded = 0, const QString &reason = QString());

// A database file of this computer that another program holds open (the restore's swap refuses to
// move it): the message is DatabaseFileInUseText of the file.
class DatabaseInUse : public MorvintError
{
public:
    using MorvintError::MorvintError;
};

// The engine's own lock on a database file of this computer, taken as a Firebird engine takes it
// when it opens the file (an exclusive lock on the whole file, given up at once when another has it):
// while it is held no engine, of this program or of another, opens the file, and it cannot be taken
// while one has the file open. Given up when it goes.
class DatabaseFileLock
{
public:
    explicit DatabaseFileLock(const QString &path);
    ~DatabaseFileLock();
    DatabaseFileLock(const DatabaseFileLock &) = delete;
    DatabaseFileLock &operator=(const DatabaseFileLock &) = delete;

    // Another program has the file open: the lock was not taken.
    bool inUse() const { return m_inUse; }

private:
    bool m_inUse = false;
    [[maybe_unused]] int m_fd = -1; // holds the lock where the system locks through an open file
};

// The restore's exchange of the live database for the restored one.
class RestoreSwap
{
public:
    RestoreSwap(const QString &livePath, const QString &restoredPath);

    QString livePath() const { return m_live; }
    QString restoredPath() const { return m_restored; }
    // Where the live database steps aside: its folder + "OLD_" + its name ("OLD1_" … when taken).
    QString asidePath() const { return m_aside; }
    // Beside the live database: what the swap is about to do, for the next start.
    static QString journalPath(const QString &livePath);

    // Writes the journal, moves the live database aside and the restored one into its place.
    // On a failure every file is put back where it was and MorvintError is thrown. While another
    // program holds the live database open nothing is written or moved and DatabaseInUse is
    // thrown: that program would go on writing into the file moved aside. The engine's lock on the
    // live database is held from that check until the restored one is in place, so that no program
    // opens it meanwhile.
    void swap();
    // Puts the restored database back under its own name and the old one back in place.
    void undo();
    // The swap is done and the restored database opens: the old one goes to the trash and the
    // journal is removed. False when the trash would not take it; it then stays at asidePath().
    bool discardOld();

private:
    QString m_live;
    QString m_restored;
    QString m_aside;
};

struct DatabaseRecovery
{
    enum Outcome {
        Nothing,         // no interrupted restore
        RestoreUndone,   // the swap had not finished: the old database is back in place
        RestoreFinished, // the restored database was in place: the old one went to the trash
        OldKept,         // as RestoreFinished, but the trash would not take the old one
        Blocked,         // neither database is where the journal says: nothing was touched
        Ignored,         // the journal named files other than this database's: it was removed, nothing else touched
    };
    Outcome outcome = Nothing;
    QString message; // what to tell the user; empty for Nothing
};

// At start, before anything opens or creates the local database: finishes or undoes a restore
// swap that a crash interrupted. A journal acts only on the files a restore of this database
// makes: the database moved aside ("OLD…_" + its name) and the temporary restore target
// ("TEMP_" + its name), both beside it.
DatabaseRecovery RecoverInterruptedRestore(const QString &livePath);

// Earlier databases that a restore moved aside ("OLD_", "OLD1_" … + the database's name).
QStringList OldDatabaseFiles(const QString &livePath);

// Where a restore is made first: the database's folder + "TEMP_" + its name.
QString RestoreTempPath(const QString &livePath);

// At start, after RecoverInterruptedRestore: removes what a restore that was cut short left beside
// the database (its temporary restore target) unless a journal still refers to it. Returns the
// files removed.
QStringList RemoveRestoreLeftovers(const QString &livePath);
