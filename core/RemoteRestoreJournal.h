#pragma once
// What a restore of a database on a server is about to do, kept on this machine before each of its
// steps. The server's files cannot be renamed through its services: the restored backup is written
// over the live database in place, and a server that stops during that step leaves half a
// database. The next start reads this journal to tell a half-made database from a whole one and
// to offer the copy kept before the restore as the way back; a restore that the server finished on
// its own is recorded then in the backup history, as the restore would have recorded it.

#include "BackupSum.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

struct RemoteRestoreJournal
{
    enum Stage {
        None,    // no restore under way
        Trial,   // the backup is restored into the temporary database: the live one is untouched
        Keeping, // the live database is backed up into Kept: it is untouched
        Placing, // the backup is restored over the live database; Kept is whole
    };
    Stage stage = None;
    QString database;    // "host:path" of the live database
    QString temp;        // "host:path" of the temporary database the backup is first restored into
    QString kept;        // the path on the server of the live database's backup made before it is replaced
    QString liveCreated; // the live database's creation time before the restore, as the server gave it
    // When the restore's mark on the server was made (RemoteRestoreLock), as the server gave it:
    // another restore of the database since then has made the mark anew. Empty in the journal of
    // a program that made no mark, and then not written.
    QString markCreated;
    // What the live database carries once the restore has marked it, just before the copy of it
    // is kept (KeptDatabaseMark, core/ConnectionProbe.h): the kept copy carries it too, and the
    // restored backup, made before, cannot. A database found carrying it is that copy put back,
    // not the restore's. Empty in the journal of a program that marked nothing, and then not written.
    QString keptId;
    // The creation time of the half-made database a start found while the restore was writing it,
    // as the server gave it: the server keeps it to the restore's end, so a whole database made at
    // another time is not this restore's. Empty until a start saw one, and then not written.
    QString restoredCreated;
    // The backup being restored, as the backup history records it once the restore is over (the
    // folder as the clerk gave it, when the backup was made and, when it was checked, its sum): a
    // start that finds the restore finished on the server records it then. Empty in the journal of
    // a program that wrote none, and then not written; the sum is written only with the folder.
    QString backupFolder;
    QString backupMade; // as QDateTime's ISO text with milliseconds
    BackupSum backupSum;
    // The journal named files other than those a restore of its database makes: it is not acted
    // on (stage None), only removed and said.
    bool foreign = false;
    // The file is not a journal as write() writes one (cut short, overwritten, with anything before,
    // between or after its lines, or without the live database's creation time): nothing it says is
    // used (stage None, every name empty).
    bool damaged = false;

    // Sets the backup being restored. A folder with a control character in it is no name a
    // journal line can hold: the journal then carries no backup, as an older program's does.
    void setBackup(const QString &folder, const QDateTime &made, const BackupSum &sum);
    // When the backup being restored was made; invalid when the journal carries no backup.
    QDateTime backupTime() const;

    // The journal of a restore of Database ("host:path"): the temporary database (the database's
    // folder + "TEMP_" + its name) and the kept copy (its folder + "BEFORE_RESTORE_" + its name with
    // ".FBK") are the only names a restore of it writes to or removes.
    static RemoteRestoreJournal forDatabase(const QString &database);
    // True when every name is the one a restore of Database makes: a journal that names anything
    // else (the live database itself, another database) is not acted on.
    bool namesOnlyItsOwn() const;
    // The databases a restore makes on the server ("host:path"): the temporary one and the trial
    // databases the backup library restores into first ("TRIAL_" + the temporary's and the live
    // database's names), all in the live database's folder.
    QStringList leftoverDatabases() const;

    // Beside the ini file; empty when there is no folder for it.
    static QString fileName();
    // The journal of this machine; stage None when there is none, when it names other files than
    // its own (foreign), or when it cannot be read or is not whole (damaged).
    static RemoteRestoreJournal read();
    // Reads a journal's text as read() does: only the very text that write() writes of a journal is
    // accepted; anything else is damaged.
    static RemoteRestoreJournal parse(const QByteArray &text);
    // The text write() writes: one line for each field, "stage", "database", "temp", "kept",
    // "created" and (when there is one) "mark", "keptid" and "restored" in that order, then (when it carries its backup)
    // "folder" and "made", and (when the backup's sum is known) "sha256" and "size", each a key, a
    // tab and its value.
    QByteArray text() const;
    // Replaces the journal in one step. Throws a MorvintError that says why: there is no folder for
    // it (the program's folders are not settled), or the file could not be written (its name and the
    // cause in the office's words, the system's reason on the next line).
    void write() const;
    static void clear();
};
