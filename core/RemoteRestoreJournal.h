#pragma once
// What a restore of a database on a server is about to do, kept on this machine before each of its
// steps. The server's files cannot be renamed through its services: the restored backup is written
// over the live database in place, and a server that stops during that step leaves half a
// database. The next start reads this journal to tell a half-made database from a whole one and
// to offer the copy kept before the restore as the way back.

#include <QString>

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

    // Beside the ini file; empty when there is no folder for it.
    static QString fileName();
    // The journal of this machine; stage None when there is none or it cannot be read.
    static RemoteRestoreJournal read();
    // Replaces the journal in one step. Throws std::runtime_error with the reason.
    void write() const;
    static void clear();
};
