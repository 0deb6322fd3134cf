#pragma once
// What the maintenance screen decides: where the database is, backing it up into a folder with a
// history row, restoring it from such a backup without risking the live file, and reconnecting
// with the chosen setting when the screen closes. The widget shows the fields below, forwards the
// user's clicks and shows the messages through the Prompter; the folder picker, the waiting window
// and the backup library come in through the small interfaces here.

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

struct BackupSum;
class Clock;
class Prompter;
class TDM1;

// The folder picker.
class FolderChooser
{
public:
    virtual ~FolderChooser() = default;
    // Shows the picker titled Title, starting at StartFolder. True with Folder set when the user
    // chose one.
    virtual bool chooseFolder(const QString &title, const QString &startFolder, QString &folder) = 0;
};

// The waiting window shown while the server works.
class WaitWindow
{
public:
    virtual ~WaitWindow() = default;
    // Shows Text (one window, reused) and has it painted before returning.
    virtual void showWait(const QString &text) = 0;
    // Closes it; nothing happens when none is shown.
    virtual void closeWait() = 0;
};

// The backup library's three calls with the caller's login.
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

// The library itself (tarnwell).
class TarnwellBackupService : public BackupService
{
public:
    Result backup(const QString &databaseName, const QString &backupFile, const QString &user,
                  const QString &password) override;
    Result restore(const QString &databaseName, const QString &backupFile, const QString &user,
                   const QString &password) override;
    Result forceRestore(const QString &databaseName, const QString &backupFile, const QString &user,
                        const QString &password) override;
};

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

    // Fills the fields from the ini file, the connection and the last history row.
    void FormCreate();
    // The folder picker for the backup folder.
    void btnSansyouClick();
    // Backs the database up into FileName; true when it was backed up and recorded.
    bool btnBackupClick();
    // Restores the database from the backup in FileName; true when the restored one is in place.
    bool plButton2Click();
    // Tests and applies the connection setting; false keeps the screen open.
    bool FormCloseQuery();

    // "MORVINT.FBK" for the database MORVINT.FDB.
    QString backupFileName() const;
    // The database's folder (with its separator), on the server for a remote database.
    QString databaseFolder() const;
    // Where a restore is made first: the database's folder + "TEMP_" + its file name.
    QString restoreTempPath() const;

private:
    bool remoteDatabase() const;
    QChar separator() const;
    QString withSeparator(const QString &folder) const;
    bool isDatabaseFolder(const QString &folder) const;
    bool backupLocal(const QString &folder);
    bool backupTo(const QString &backupFile, const QString &finalFile);
    void recordBackup(const BackupSum &sum);
    QList<BackupSum> recordedSums(const QString &backupFile);
    bool backupVerified(const QString &backupFile, bool readable);
    bool restoreLocal(const QString &backupFile);
    bool restoreRemote(const QString &backupFile);
    bool probeOpens(const QString &databaseName, QString *message) const;
    void reconnectQuietly();
    void finishRestore();

    TDM1 &m_dm;
    Prompter &m_prompter;
    FolderChooser &m_folders;
    WaitWindow &m_wait;
    BackupService &m_service;
    const Clock &m_clock;
};
