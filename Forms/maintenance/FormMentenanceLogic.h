#pragma once
// What the maintenance screen decides: where the database is, backing it up into a folder with a
// history row, restoring it from such a backup without risking the live file, and reconnecting
// with the chosen setting when the screen closes. The widget shows the fields below, forwards the
// user's clicks and shows the messages through the Prompter; the folder picker, the waiting window
// and the backup library come in through their small interfaces (FolderChooser.h, WaitWindow.h,
// BackupService.h).
//
// With the database on a server, the backup folder is a folder of the server. When this machine
// reaches that folder under the same path (the server is this machine, or the folder is shared
// there), backups are summed and put in place here exactly as local ones are, and a restore checks
// the file against its recorded sum first. When it does not, the server writes the new backup
// beside the old one before it writes over it, and a restore asks before it uses a file it cannot
// check. A remote restore writes a journal on this machine before each step (RemoteRestoreJournal)
// so that the next start can tell a half-restored database and offer the copy kept before it, and
// holds a mark on the server while it runs (RemoteRestoreLock), so that no two terminals restore
// the database at once.

#include "BackupService.h"
#include "BackupSum.h"
#include "ConnectionProbe.h"
#include "FolderChooser.h"
#include "WaitWindow.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <exception>
#include <functional>

class Clock;
class Prompter;
class TDM1;
struct ConnectionSettings;

class MentenanceLogic
{
public:
    MentenanceLogic(TDM1 &dm, Prompter &prompter, FolderChooser &folders, WaitWindow &wait, BackupService &service,
                    const Clock &clock);

    // What the screen shows and edits.
    bool Remote = false;     // rbRemote checked (else rbLocal)
    QString IP;              // EditIP
    QString DatabasePath;    // PanelDBName
    QString FileName;        // EditFileName: the backup folder
    QDateTime BackupTime;    // PanelBackupTime; invalid when there was no backup
    QString backupTimeText() const; // in the system's short date-time format, "" when none
    // Called when a backup was recorded, before its success is said, so that the screen shows
    // the new time behind the message box.
    std::function<void()> BackupTimeChanged;

    // Fills the fields from the ini file, the connection and the last history row (read only over
    // a connection that is open).
    void load();
    // The folder picker for the backup folder.
    void chooseBackupFolder();
    // BackupTime := when the backup in FileName was made (invalid when not known), the one a
    // restore would use: the time this computer's history records for that very file (the same
    // SHA-256), else the file's own time. The screen calls it when the folder is typed.
    void showBackupIn();
    // Backs the database up into FileName; true when it was backed up and recorded.
    bool backup();
    // Restores the database from the backup in FileName; true when the restored one is in place.
    // A missing backup is said before anything is asked; the question names the backup and when
    // it was made, as showBackupIn() tells it. The restored database's history then holds that
    // backup, as the one last made of its data.
    bool restore();
    // Tests and applies the connection setting; false keeps the screen open. A new setting whose
    // database this program cannot use (not reached, of a newer data version or shut down) is
    // refused, and the clerk chooses between leaving with the setting before and mending it. With
    // the setting the program runs with the screen always closes: a database it cannot use is
    // said, with what to do next, and the connection stays closed.
    bool applyConnection();

    // "MORVINT.FBK" for the database MORVINT.FDB.
    QString backupFileName() const;
    // The database's folder (with its separator), on the server for a remote database.
    QString databaseFolder() const;
    // Where a restore is made first: the database's folder + "TEMP_" + its file name.
    QString restoreTempPath() const;

private:
    // A backup this program can vouch for: its sum, and when it was made.
    struct KnownBackup
    {
        BackupSum sum;
        QDateTime time;
    };
    // A row of this computer's backup history: the folder, when, and the sum where it was kept.
    struct HistoryRow
    {
        QString folder;
        QDateTime time;
        BackupSum sum;
    };

    bool remoteDatabase() const;
    void commitBounded();
    QDateTime backupTimeIn(const QString &folder);
    QChar separator() const;
    QString withSeparator(const QString &folder) const;
    bool isDatabaseFolder(const QString &folder) const;
    bool sameFolder(const QString &a, const QString &b) const;
    BackupService::Login login() const;
    QString serverNotReached(const QString &reason) const;
    // What a failure was, in the office's words, and the server's or system's own words after it.
    struct Said
    {
        QString cause;
        QString detail;
    };
    // File: the backup file the call wrote (a backup) or read (Reading, a restore), for a file the
    // server could not open: what is missing, or what it could not do, is said of it.
    Said serviceFailure(const BackupService::Result &r, const QString &file = QString(), bool reading = false) const;
    QString serviceFailureText(const BackupService::Result &r, const QString &file = QString(),
                               bool reading = false) const;
    Said backupFileNotOpened(const BackupService::Result &r, const QString &file, bool reading) const;
    static QString restoreBox(const QString &head, const Said &said, const QString &state, const QString &todo,
                              const QString &notes = QString());
    static bool isServerGone(const std::exception &e);
    int otherConnections();
    QString shutDownWhatNext() const;
    QString backupNotCreated() const;
    ServerFolder serverFolder(const QString &folder) const;
    bool backupLocal(const QString &folder);
    bool backupRemote(const QString &folder);
    bool backupTo(const QString &backupFile, const QString &finalFile, bool installHere);
    bool backupOutOfReach(const QString &finalFile);
    void recordBackup(const BackupSum &sum, const QDateTime &when);
    bool recordMadeBackup(const BackupSum &sum, const QString &finalFile);
    QString backupShutDown() const;
    QList<HistoryRow> readHistory();
    QDateTime lastBackupInto(const QString &folder, const QList<HistoryRow> &history) const;
    QDateTime madeAt(const QString &backupFile, const BackupSum &sum, const QList<HistoryRow> &history) const;
    QString connectionFailure(const std::exception &e) const;
    QList<BackupSum> recordedSums(const QString &backupFile, const QList<HistoryRow> &history,
                                  bool *sumFileDamaged = nullptr) const;
    bool backupVerified(const QString &backupFile, bool readable, const KnownBackup &known,
                        const QList<HistoryRow> &history, const QString &historyUnread);
    bool restoreLocal(const QString &backupFile, const KnownBackup &known);
    bool restoreRemote(QString backupFile, const QString &besideFile, const KnownBackup &known);
    // NotAnswered, when given, is set when the server stopped answering or could not be reached.
    bool probeOpens(const QString &databaseName, QString *message, bool *notAnswered = nullptr) const;
    QString inUseRefusal() const;
    // Stopped, when given, receives the office's words when the server stopped answering the drop.
    bool dropQuietly(const QString &databaseName, QString *stopped = nullptr) const;
    void reconnectQuietly();
    bool closeQuietly(QString *stopped = nullptr);
    QString openUsable(const ConnectionSettings &settings);
    void finishRestore(const KnownBackup &known, const QString &note = QString());

    TDM1 &m_dm;
    Prompter &m_prompter;
    FolderChooser &m_folders;
    WaitWindow &m_wait;
    BackupService &m_service;
    const Clock &m_clock;
    // The server stopped answering the program's connection while the screen was open: an attach
    // that it then leaves unanswered is the same fault.
    mutable bool m_serverStoppedAnswering = false;
};
