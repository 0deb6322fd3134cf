#include "FormMentenanceLogic.h"

#include "BackupSum.h"
#include "Clock.h"
#include "DatabaseFiles.h"
#include "ConnectionProbe.h"
#include "DataModule1.h"
#include "FbDatabase.h"
#include "MorvintError.h"
#include "Prompter.h"
#include "UnitApplication.h"
#include "UnitDataVersionUp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

const QString kSection = u"DATABASE"_s;

const QString kSameFolder = u"同一のフォルダへのバックアップはできません。"_s;
const QString kFolderNotFound = u"バックアップ先が見つかりませんでした。設定しなおしてください。"_s;
const QString kCreateFolder = u"バックアップ先が存在しません。新しく作成しますか？"_s;
const QString kBackupStopped = u"バックアップは中断しました。"_s;
const QString kOverwrite = u"既に同名のファイルが存在します。上書きしてもよろしいですか？"_s;
const QString kBackingUp = u"バックアップ中です．．．\nしばらくお待ちください。"_s;
const QString kBackupDone = u"バックアップは正常に終了しました。"_s;
const QString kBackupFailed = u"バックアップは異常終了しました。再度バックアップを行ってください。"_s;
const QString kAskRestore = u"データの復元を行います。よろしいですか？"_s;
const QString kBackupFileNotFound =
    u"バックアップファイルが見つかりませんでした。\n参照をクリックしてバックアップファイルを選択してください。"_s;
const QString kRestoring = u"リストア中です．．．．．\nしばらくお待ちください。"_s;
const QString kRestoreFailed = u"データの復元は失敗しました。"_s;
const QString kRestoreAborted = u"リストアは異常終了しました。"_s;
const QString kRestoreDone = u"リストアは正常に終了しました。"_s;
const QString kNoHost = u"ＩＰアドレスまたはホスト名が未入力です。"_s;
const QString kConnectFailed = u"データベースの接続に失敗しました。設定を確認してください。"_s;
const QString kPickerTitle = u"バックアップ先フォルダの選択"_s;
const QString kUnverifiable = u"このバックアップファイルには検査用の記録（SHA-256）がないため、壊れていないか確かめられません。\n"
                              "それでも復元しますか？"_s;
const QString kSumMismatch = u"バックアップファイルが作成時の記録と一致しません。壊れているか、書き換えられています。\n"
                             "データの復元は行いませんでした。"_s;
const QString kOldKept = u"復元前のデータベースをごみ箱に移せなかったため、%1 に残しています。"_s;

// The part of Path up to and including its last separator ("" when it has none). A server's path
// may be written either way; a local one uses the platform's own separators.
qsizetype lastSeparator(const QString &path, bool serverPath)
{
    const qsizetype slash = path.lastIndexOf(u'/');
#ifdef Q_OS_WIN
    const bool backslashes = true;
#else
    const bool backslashes = serverPath;
#endif
    const qsizetype back = backslashes ? path.lastIndexOf(u'\\') : -1;
    return qMax(slash, back);
}

QString folderPart(const QString &path, bool serverPath)
{
    return path.left(lastSeparator(path, serverPath) + 1);
}

QString filePart(const QString &path, bool serverPath)
{
    return path.mid(lastSeparator(path, serverPath) + 1);
}

// A fixed failure text with the server's or the file system's own reason on a line of its own.
QString withReason(const QString &text, const QString &reason)
{
    return reason.trimmed().isEmpty() ? text : text + u"\n\r"_s + reason.trimmed();
}

// Waits are closed on every way out of a flow.
class WaitGuard
{
public:
    WaitGuard(WaitWindow &w, const QString &text)
        : m_w(w)
    {
        m_w.showWait(text);
    }
    ~WaitGuard() { close(); }
    void close()
    {
        if (m_open) {
            m_open = false;
            m_w.closeWait();
        }
    }

private:
    WaitWindow &m_w;
    bool m_open = true;
};

} // namespace

// ---------------------------------------------------------------------------------------------

MentenanceLogic::MentenanceLogic(TDM1 &dm, Prompter &prompter, FolderChooser &folders, WaitWindow &wait,
                                 BackupService &service, const Clock &clock)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_folders(folders)
    , m_wait(wait)
    , m_service(service)
    , m_clock(clock)
{
}

bool MentenanceLogic::remoteDatabase() const
{
    return m_dm.settings().isRemote();
}

QChar MentenanceLogic::separator() const
{
    if (remoteDatabase() || QDir::separator() == u'\\') {
        const QString path = m_dm.settings().Path;
        if (path.contains(u'\\') && !path.contains(u'/'))
            return u'\\';
    }
    return u'/';
}

QString MentenanceLogic::withSeparator(const QString &folder) const
{
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    return folder + separator();
}

QString MentenanceLogic::backupFileName() const
{
    const QString file = filePart(m_dm.settings().Path, remoteDatabase());
    const qsizetype dot = file.lastIndexOf(u'.');
    return (dot < 0 ? file : file.left(dot)) + u".FBK"_s;
}

QString MentenanceLogic::databaseFolder() const
{
    return folderPart(m_dm.settings().Path, remoteDatabase());
}

QString MentenanceLogic::restoreTempPath() const
{
    return databaseFolder() + u"TEMP_"_s + filePart(m_dm.settings().Path, remoteDatabase());
}

QString MentenanceLogic::backupTimeText() const
{
    // In the program's locale (Japan's): 2026/11/30 17:45.
    return BackupTime.isValid() ? QLocale().toString(BackupTime, QLocale::ShortFormat) : QString();
}

bool MentenanceLogic::isDatabaseFolder(const QString &folder) const
{
    const QString dbFolder = databaseFolder();
    if (remoteDatabase()) {
        auto norm = [](QString f) {
            f.replace(u'\\', u'/');
            while (f.size() > 1 && f.endsWith(u'/'))
                f.chop(1);
            return f;
        };
        return norm(folder).compare(norm(dbFolder), Qt::CaseInsensitive) == 0;
    }
    const QFileInfo a(folder);
    const QFileInfo b(dbFolder);
    if (a.exists() && b.exists())
        return a.canonicalFilePath() == b.canonicalFilePath();
    return QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath());
}

// ---------------------------------------------------------------------------------------------

void MentenanceLogic::load()
{
    Remote = ParseConnectValue(ReadIniString(kSection, u"Connect"_s, QString())) == 2;
    IP = ReadIniString(kSection, u"IP"_s, QString());
    DatabasePath = m_dm.settings().Path;
    FileName.clear();
    BackupTime = QDateTime();
    try {
        TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
        q.SQL << u"SELECT"_s << u"  BACKUP_ID,"_s << u"  FILE_NAME,"_s << u"  BACKUP_TIME"_s << u"FROM"_s
              << u"  T_BACKUP"_s << u"ORDER BY"_s << u"  BACKUP_ID DESC"_s;
        q.open();
        if (!q.eof()) {
            FileName = q.fieldByName(u"FILE_NAME"_s).asString();
            if (!q.fieldByName(u"BACKUP_TIME"_s).isNull())
                BackupTime = q.fieldByName(u"BACKUP_TIME"_s).asDateTime();
        }
        q.close();
    } catch (const std::exception &e) {
        m_prompter.ShowErrorMessage(u"前回のバックアップの記録を読み込めませんでした。\n\r"_s + errorText(e));
    }
}

void MentenanceLogic::chooseBackupFolder()
{
    QString folder;
    if (!m_folders.chooseFolder(kPickerTitle, FileName, folder))
        return;
    FileName = folder;
    if (isDatabaseFolder(folder))
        m_prompter.ShowErrorMessage(kSameFolder);
}

// ---------------------------------------------------------------------------------------------
// Backup

bool MentenanceLogic::backup()
{
    const bool remote = remoteDatabase();
    // A folder on the server is the server's to check; this machine only checks its own.
    if (!remote && (lastSeparator(FileName, false) < 0 || !QFileInfo(folderPart(FileName, false)).isDir())) {
        m_prompter.ShowErrorMessage(kFolderNotFound);
        return false;
    }
    const QString folder = withSeparator(FileName);
    if (FileName.trimmed().isEmpty() || isDatabaseFolder(folder)) {
        m_prompter.ShowErrorMessage(FileName.trimmed().isEmpty() ? kFolderNotFound : kSameFolder);
        return false;
    }
    if (remote)
        return backupTo(folder + backupFileName(), folder + backupFileName());
    return backupLocal(folder);
}

bool MentenanceLogic::backupLocal(const QString &folder)
{
    if (!QFileInfo(folder).isDir()) {
        if (m_prompter.ShowYesNoMessage(kCreateFolder, Prompter::MB_DEFBUTTON2) != Prompter::IDYES) {
            m_prompter.ShowInfoMessage(kBackupStopped);
            return false;
        }
        if (!QDir().mkdir(folder)) {
            m_prompter.ShowErrorMessage(kBackupFailed);
            return false;
        }
    }
    const QString target = folder + backupFileName();
    if (QFileInfo::exists(target) && m_prompter.ShowYesNoMessage(kOverwrite, 0) != Prompter::IDYES)
        return false;
    // Written beside the old backup first, so that a failed run leaves the old one as it was.
    return backupTo(target + u".tmp"_s, target);
}

bool MentenanceLogic::backupTo(const QString &backupFile, const QString &finalFile)
{
    const bool remote = remoteDatabase();
    WaitGuard wait(m_wait, kBackingUp);
    BackupSum sum;
    try {
        if (m_dm.IBTransaction1.inTransaction())
            m_dm.IBTransaction1.commit();
        const ConnectionSettings &s = m_dm.settings();
        if (!remote)
            QFile::remove(backupFile);
        const BackupService::Result r = m_service.backup(s.databaseName(), backupFile, s.User, s.Password);
        if (!r.ok)
            throw MorvintError(r.message);
        // A file on the server is the server's; this machine can sum only its own.
        if (!remote)
            sum = InstallBackupFile(backupFile, finalFile);
        wait.close();
        recordBackup(sum);
    } catch (const std::exception &e) {
        wait.close();
        if (!remote && backupFile != finalFile)
            QFile::remove(backupFile);
        // The server's words for a folder it cannot write are its own (often English): the cause
        // that this machine can see is said first.
        const QString cause = remote ? QString() : FileWriteCause(backupFile, 0, errorText(e));
        m_prompter.ShowErrorMessage(
            withReason(kBackupFailed, cause.isEmpty() ? errorText(e) : cause + u"\n\r"_s + errorText(e)));
        return false;
    }
    m_prompter.ShowInfoMessage(kBackupDone);
    return true;
}

// The history row is committed on its own at once: no later rollback of the shared work can
// take it away, and it commits nobody else's rows.
void MentenanceLogic::recordBackup(const BackupSum &sum)
{
    const QDateTime now = m_clock.now();
    const bool withSum = sum.isValid() && EnsureBackupSumColumns(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    TTransaction own(&m_dm.DB_MORVINT);
    {
        TransactionGuard guard(&own);
        TQuery q(&m_dm.DB_MORVINT, &own);
        q.SQL << u"INSERT INTO T_BACKUP("_s << u"  FILE_NAME,"_s << u"  BACKUP_TIME"_s;
        if (withSum)
            q.SQL << u"  , SHA256,"_s << u"  FILE_SIZE"_s;
        q.SQL << u") VALUES ("_s << u"  :FILE_NAME,"_s << u"  :BACKUP_TIME"_s;
        if (withSum)
            q.SQL << u"  , :SHA256,"_s << u"  :FILE_SIZE"_s;
        q.SQL << u")"_s;
        q.paramByName(u"FILE_NAME"_s).setAsString(FileName);
        q.paramByName(u"BACKUP_TIME"_s).setAsDateTime(now);
        if (withSum) {
            q.paramByName(u"SHA256"_s).setAsString(sum.sha256);
            q.paramByName(u"FILE_SIZE"_s).setAsFloat(double(sum.size));
        }
        q.execSQL();
        guard.commit();
    }
    BackupTime = now;
    if (BackupTimeChanged)
        BackupTimeChanged();
}

// The sums recorded for backups: beside the file, and in the history of this database.
QList<BackupSum> MentenanceLogic::recordedSums(const QString &backupFile)
{
    QList<BackupSum> sums = ReadBackupSums(BackupSumFileName(backupFile));
    try {
        TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
        q.SQL << u"SELECT SHA256, FILE_SIZE FROM T_BACKUP WHERE SHA256 IS NOT NULL"_s;
        q.open();
        for (; !q.eof(); q.next())
            sums.append(BackupSum{q.fieldByName(u"SHA256"_s).asString().toLower(),
                                  q.fieldByName(u"FILE_SIZE"_s).asInt64()});
        q.close();
        m_dm.IBTransaction1.commit();
    } catch (const std::exception &) {
        // A history without the sum columns (an older database) records none.
        m_dm.IBTransaction1.rollbackQuietly();
    }
    return sums;
}

// Before any restore: a backup file that this program wrote must be byte for byte what it wrote;
// one without any recorded sum is restored only when the user says so.
bool MentenanceLogic::backupVerified(const QString &backupFile, bool readable)
{
    const QList<BackupSum> sums = readable ? recordedSums(backupFile) : QList<BackupSum>();
    if (sums.isEmpty())
        return m_prompter.ShowYesNoMessage(kUnverifiable, Prompter::MB_DEFBUTTON2) == Prompter::IDYES;
    BackupSum actual;
    try {
        actual = ComputeBackupSum(backupFile);
    } catch (const std::exception &e) {
        m_prompter.ShowErrorMessage(withReason(kRestoreFailed, errorText(e)));
        return false;
    }
    if (sums.contains(actual))
        return true;
    m_prompter.ShowErrorMessage(kSumMismatch + u"\n"_s + QDir::toNativeSeparators(backupFile) + u"\nSHA-256: "_s
                                + actual.sha256 + u" ("_s + QString::number(actual.size) + u" bytes)"_s);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Restore

bool MentenanceLogic::restore()
{
    if (m_prompter.ShowYesNoMessage(kAskRestore, Prompter::MB_DEFBUTTON2) != Prompter::IDYES)
        return false;
    const QString backupFile = withSeparator(FileName) + backupFileName();
    if (remoteDatabase()) {
        // The file lies on the server, out of this machine's reach: it cannot be summed here.
        if (!backupVerified(backupFile, false))
            return false;
        return restoreRemote(backupFile);
    }
    QFile::remove(restoreTempPath());
    if (FileName.trimmed().isEmpty() || !QFileInfo(backupFile).isFile()) {
        m_prompter.ShowErrorMessage(kBackupFileNotFound);
        return false;
    }
    if (!backupVerified(backupFile, true))
        return false;
    return restoreLocal(backupFile);
}

// Opens the database as the program would and reads its version table: a restored database that
// cannot do this never replaces the live one.
bool MentenanceLogic::probeOpens(const QString &databaseName, QString *message) const
{
    const ConnectionSettings &s = m_dm.settings();
    TDatabase db;
    TTransaction tr(&db);
    db.setDefaultTransaction(&tr);
    db.DatabaseName = databaseName;
    db.UserName = s.User;
    db.Password = s.Password;
    db.CharacterSet = m_dm.DB_MORVINT.CharacterSet;
    db.SQLDialect = m_dm.DB_MORVINT.SQLDialect;
    try {
        const int version = StoredDataVersion(&db, &tr);
        tr.rollback();
        db.close();
        if (version > CurrentDataVersion) {
            if (message)
                *message = NewerDataVersionMessage(version);
            return false;
        }
        return true;
    } catch (const std::exception &e) {
        if (message)
            *message = errorText(e);
        tr.rollbackQuietly();
        try {
            db.close();
        } catch (...) {
        }
        return false;
    }
}

void MentenanceLogic::reconnectQuietly()
{
    try {
        m_dm.DB_MORVINT.open();
    } catch (...) {
        // The next query says why the database is out of reach.
    }
}

bool MentenanceLogic::restoreLocal(const QString &backupFile)
{
    const ConnectionSettings s = m_dm.settings();
    const QString live = s.Path;
    const QString temp = restoreTempPath();
    WaitGuard wait(m_wait, kRestoring);
    bool oldKept = false;
    RestoreSwap swap(live, temp);
    try {
        if (m_dm.IBTransaction1.inTransaction())
            m_dm.IBTransaction1.commit();
        const BackupService::Result r = m_service.restore(temp, backupFile, s.User, s.Password);
        QString why = r.message;
        if (!r.ok || !probeOpens(temp, &why)) {
            wait.close();
            QFile::remove(temp);
            m_prompter.ShowErrorMessage(withReason(kRestoreFailed, why));
            return false;
        }
        wait.close();
        m_dm.DB_MORVINT.close();

        // The swap is written down before it starts: a crash at any point of it is finished or
        // undone by the next start.
        try {
            swap.swap();
        } catch (const std::exception &e) {
            QFile::remove(temp);
            reconnectQuietly();
            m_prompter.ShowErrorMessage(withReason(kRestoreAborted, errorText(e)));
            return false;
        }
        try {
            m_dm.DB_MORVINT.open();
        } catch (const std::exception &e) {
            swap.undo();
            QFile::remove(temp);
            reconnectQuietly();
            m_prompter.ShowErrorMessage(withReason(kRestoreAborted, errorText(e)));
            return false;
        }
        // Only now is the old database no longer needed; the trash keeps it for the user.
        oldKept = !swap.discardOld();
    } catch (const std::exception &e) {
        wait.close();
        QFile::remove(temp);
        reconnectQuietly();
        m_prompter.ShowErrorMessage(errorText(e));
        return false;
    }
    if (oldKept)
        m_prompter.ShowErrorMessage(kOldKept.arg(QDir::toNativeSeparators(swap.asidePath())));
    finishRestore();
    return true;
}

// A database on another host: every file is the server's, so the restore works through the
// server alone. The backup is first restored into the temporary database to prove it whole; the
// live database is then backed up beside itself and replaced, and put back from that copy when the
// replacement fails.
bool MentenanceLogic::restoreRemote(const QString &backupFile)
{
    const ConnectionSettings s = m_dm.settings();
    const QString host = s.Host + u':';
    const QString live = s.databaseName();
    const QString temp = host + restoreTempPath();
    const QString safety = databaseFolder() + u"BEFORE_RESTORE_"_s + backupFileName();
    WaitGuard wait(m_wait, kRestoring);
    try {
        if (m_dm.IBTransaction1.inTransaction())
            m_dm.IBTransaction1.commit();
        const BackupService::Result r = m_service.forceRestore(temp, backupFile, s.User, s.Password);
        QString why = r.message;
        if (!r.ok || !probeOpens(temp, &why)) {
            wait.close();
            m_prompter.ShowErrorMessage(withReason(kRestoreFailed, why));
            return false;
        }
        m_dm.DB_MORVINT.close();
        const BackupService::Result kept = m_service.backup(live, safety, s.User, s.Password);
        bool placed = false;
        why = kept.message;
        if (kept.ok) {
            const BackupService::Result put = m_service.forceRestore(live, backupFile, s.User, s.Password);
            why = put.message;
            placed = put.ok && probeOpens(live, &why);
            if (!placed)
                m_service.forceRestore(live, safety, s.User, s.Password);
        }
        wait.close();
        reconnectQuietly();
        if (!placed) {
            m_prompter.ShowErrorMessage(withReason(kRestoreAborted, why));
            return false;
        }
    } catch (const std::exception &e) {
        wait.close();
        reconnectQuietly();
        m_prompter.ShowErrorMessage(errorText(e));
        return false;
    }
    finishRestore();
    return true;
}

void MentenanceLogic::finishRestore()
{
    m_prompter.ShowInfoMessage(kRestoreDone);
    try {
        const UpgradeResult u = UpgradeDataVersion(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
        if (!u.ok)
            m_prompter.ShowErrorMessage(u.message());
    } catch (const std::exception &e) {
        m_prompter.ShowErrorMessage(errorText(e));
    }
}

// ---------------------------------------------------------------------------------------------
// Connection setting

bool MentenanceLogic::applyConnection()
{
    const QString host = IP.trimmed();
    if (Remote && host.isEmpty()) {
        m_prompter.ShowErrorMessage(kNoHost);
        return false;
    }
    const ConnectionSettings previous = m_dm.settings();
    ConnectionSettings next = previous;
    next.Connect = Remote ? 2 : 1;
    next.Host = Remote ? host : QString();

    auto backToPrevious = [&] {
        try {
            m_dm.DB_MORVINT.close();
        } catch (...) {
        }
        m_dm.applySettings(previous);
        reconnectQuietly();
        m_prompter.ShowErrorMessage(kConnectFailed);
        return false;
    };

    // The new setting is tried before the ini file learns of it.
    try {
        m_dm.DB_MORVINT.close();
        m_dm.applySettings(next);
        m_dm.DB_MORVINT.open();
    } catch (const std::exception &) {
        return backToPrevious();
    }

    const QString oldConnect = ReadIniString(kSection, u"Connect"_s, QString());
    const QString oldIP = ReadIniString(kSection, u"IP"_s, QString());
    try {
        WriteIniString(kSection, u"Connect"_s, Remote ? u"2"_s : u"1"_s);
        WriteIniString(kSection, u"IP"_s, host);
    } catch (const std::exception &) {
        try {
            WriteIniString(kSection, u"Connect"_s, oldConnect);
            WriteIniString(kSection, u"IP"_s, oldIP);
        } catch (...) {
        }
        return backToPrevious();
    }
    IP = host;
    return true;
}
