#include "FormMentenanceLogic.h"

#include "BackupHistory.h"
#include "BackupSum.h"
#include "Clock.h"
#include "DatabaseFiles.h"
#include "ConnectionProbe.h"
#include "DataModule1.h"
#include "DatabaseLook.h"
#include "FbDatabase.h"
#include "MorvintError.h"
#include "Prompter.h"
#include "RemoteRestoreJournal.h"
#include "RemoteRestoreLock.h"
#include "StepHook.h"
#include "UnitApplication.h"
#include "UnitDataVersionUp.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QFileInfo>
#include <QUuid>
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
const QString kRestoreFrom = u"\n\n復元するバックアップ：%1\n作成日時：%2"_s;
const QString kTimeUnknown = u"不明"_s;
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
const QString kBackupNotCreated = u"バックアップ先のフォルダにバックアップファイルを作成できませんでした。フォルダが読み取り専用か、書き込みが許可されていないと考えられます。\n"
                                   "書き込めるフォルダを選んでから、もう一度バックアップを行ってください。"_s;
const QString kServerBackupNotCreated = u"データベースサーバーがバックアップ先のフォルダにバックアップファイルを作成できませんでした。サーバーからはフォルダが読み取り専用か、書き込みが許可されていないと考えられます。\n"
                                         "書き込めるフォルダを選ぶか、サーバーの管理者にフォルダの権限を確かめてもらってから、もう一度バックアップを行ってください。"_s;
const QString kServerBackupFolderMissing = u"データベースサーバーにバックアップ先のフォルダ %1 がありません。\n"
                                           "サーバーにあるフォルダを選ぶか、サーバーの管理者にフォルダを作ってもらってから、もう一度バックアップを行ってください。"_s;
const QString kBackupFolderMissing = u"バックアップ先のフォルダ %1 がありません。\n"
                                     "あるフォルダを選んでから、もう一度バックアップを行ってください。"_s;
const QString kServerBackupNotCreatedUnknown = u"データベースサーバーがバックアップ先のフォルダにバックアップファイルを作成できませんでした。サーバーにそのフォルダがないか、書き込みが許可されていないと考えられます。\n"
                                                "サーバーにある、書き込めるフォルダを選ぶか、サーバーの管理者に確かめてもらってから、もう一度バックアップを行ってください。"_s;
const QString kOnServer = u"データベースサーバー"_s;
const QString kOnThisComputer = u"このコンピュータ"_s;
const QString kBackupFolderNotThere = u"%1にフォルダ %2 がないため、バックアップファイルが見つかりませんでした。\n"
                                      "バックアップファイルのあるフォルダを選び直してから、もう一度データの復元を行ってください。"_s;
const QString kBackupFileNotThere = u"%1にバックアップファイル %2 が見つかりませんでした。\n"
                                    "バックアップファイルのあるフォルダを選び直してから、もう一度データの復元を行ってください。"_s;
const QString kBackupFileNotRead = u"バックアップファイル %1 はありますが、データベースサーバーが読み込めませんでした。読み取りが許可されていないと考えられます。\n"
                                   "サーバーの管理者にファイルの権限を確かめてもらってから、もう一度データの復元を行ってください。"_s;
const QString kBackupFileNotOpenedUnknown = u"データベースサーバーがバックアップファイル %1 を開けませんでした。サーバーにそのフォルダかファイルがないか、読み取りが許可されていないと考えられます。\n"
                                            "バックアップファイルのある場所を確かめるか、サーバーの管理者に確かめてもらってから、もう一度データの復元を行ってください。"_s;
const QString kBackupFileDamaged = u"バックアップファイルが途中で切れているか、壊れています。データベースは復元前のままです。\n"
                                   "別のバックアップファイルから復元してください。"_s;
const QString kSumFileDamaged = u"このバックアップファイルの検査用の記録（SHA-256）が壊れているため、バックアップファイルが壊れていないか確かめられません。\n"
                                 "検査用の記録：%1\n"
                                 "それでも復元しますか？"_s;
const QString kSumMismatch = u"バックアップファイルが作成時の記録と一致しません。壊れているか、書き換えられています。\n"
                             "データの復元は行いませんでした。"_s;
const QString kOldKept = u"復元前のデータベースをごみ箱に移せなかったため、%1 に残しています。"_s;
const QString kNewBackupKept = u"新しいバックアップはサーバーの %1 にあります。%2 は書き込みの途中で止まったため使えません。\n"
                               "データの復元では %1 から復元します。"_s;
const QString kNewestNotRecorded = u"%1 が最新のバックアップであることをこのコンピュータに記録できませんでした。次回のバックアップの前に、サーバーの管理者に %1 の控えを取ってもらってください。"_s;
const QString kPutBack = u"データベースは復元前の状態に戻しました。"_s;
const QString kNotPutBack = u"データベースを復元前の状態に戻せませんでした。復元前のデータはサーバーの %1 に保存してあります。\n"
                            "サーバーが動いていることを確認してから本システムを起動し直すと、そこから元に戻せます。"_s;
const QString kNothingReplaced = u"データベースは置き換えていません（復元前のままです）。"_s;
const QString kOpenElsewhere = u"ほかの端末がデータベースを開いているため、データの復元は行いませんでした。ほかの端末で本システムを終了してから、もう一度行ってください。"_s;
const QString kKeptOnServer = u"復元前のデータベースのコピーがサーバーの %1 に残っています。"_s;
const QString kLeftOnServer = u"復元の途中のデータベースがサーバーの %1 に残っていることがあります。次回のデータの復元で削除します。"_s;
const QString kEarlierBackupKept = u"新しいバックアップは作れませんでした。前回のバックアップはサーバーの %1 にあります。%2 は書き込みの途中で止まったため使えません。\n"
                                   "データの復元では %1 から復元します。"_s;
const QString kRestoringElsewhere = u"ほかの端末がこのデータベースのデータの復元を行っているため、データの復元は行いませんでした。"
                                    "データベースもサーバーのファイルも、何も変えていません。ほかの端末の復元が終わってから、もう一度行ってください。"_s;
const QString kOpenElsewhereWhilePlacing = u"データベースを置き換える間に、ほかの端末がデータベースを開いたため、データベースを置き換えられませんでした。"
                                           "データベースは復元前のまま、何も変わっていません。ほかの端末で本システムを終了してから、もう一度行ってください。"_s;
const QString kCutCopyOnServer = u"サーバーの %1 に、作る途中で止まった復元前のデータベースのコピーが残っていることがあります。"_s;
const QString kUnchanged = u"データベースは置き換えられず、復元前のまま何も変わっていません。"_s;
const QString kBackupNotMade = u"バックアップは行いませんでした。"_s;
const QString kMadeNotRecorded = u"バックアップファイル %1 は作成しましたが、バックアップの記録（履歴）をデータベースに残せませんでした。"
                                 "データベースは変わっていません。サーバーが動いていることを確かめてから、もう一度バックアップを行うと記録されます。"_s;
const QString kClosedWithoutDatabase = u"データベースに接続できないまま、メンテナンス画面を閉じます。接続先の設定は変えていません。"_s;
const QString kKeepPrevious = u"接続先を元の設定（%1）のままにして、この画面を閉じますか？\n\r「いいえ」を選ぶと画面に戻り、設定を直せます。"_s;
const QString kThisComputer = u"ローカル"_s;
// What to do about a database that a first start on the server was cut off while it made: the
// start offers to make it anew.
const QString kRestartForRemake = u"本システムを終了して起動し直してください。起動時に、このデータベースを削除して新しい空のデータベースを作り直すかどうかをお尋ねします。"
                                  "ほかの端末が今ちょうど本システムを初めて起動してデータベースを作っている場合は、その起動が終わってから起動し直してください。"_s;
const QString kHalfMadeBackup = u"このバックアップは、作成の途中で止まったデータベース（本システムの初回の起動が途中で中断されたもの）から作られているため、"
                                "復元しても使えません。データベースは置き換えていません。別のバックアップファイルから復元してください。"_s;
const QString kRestartWhenServerRuns = u"サーバーが動いていることを確かめてから、本システムを終了して起動し直してください。"_s;
const QString kNothingChanged = u"データベースもサーバーのファイルも、何も変えていません。"_s;
const QString kCheckServerThenRetry = u"サーバーが動いていることを確かめてから、もう一度行ってください。"_s;
const QString kRetryOrAsk = u"もう一度行っても同じ場合は、サーバーの管理者に相談してください。"_s;
const QString kServerRefused = u"データベースサーバーがデータの復元の準備を受け付けませんでした。"_s;
const QString kServerFailed = u"データベースサーバーが処理を最後まで行えませんでした。"_s;
const QString kConnectionLost = u"データベースサーバー %1 との接続が処理の途中で切れました。サーバーの Firebird が止められたか、サーバーのコンピュータが止まったと考えられます。"_s;
const QString kBackupFileDamagedOnly = u"バックアップファイルが途中で切れているか、壊れています。"_s;
const QString kOtherBackup = u"別のバックアップファイルから復元してください。"_s;
const QString kRestoredDoesNotOpen = u"復元したデータベースを開けませんでした。"_s;
const QString kPlacingNotKnown = u"サーバーがバックアップをデータベースに書き込んでいる途中だったため、データベースの置き換えが終わったかどうかは分かりません。"_s;
const QString kRestartToSee = u"サーバーが動いていることを確かめてから、本システムを終了して起動し直してください。"
                              "起動時に、置き換えが終わっていれば復元したデータベースを使い、途中で止まっていれば復元前に保存したデータ（サーバーの %1）から元に戻せます。"_s;
const QString kRestartForWayBack = u"本システムを終了して起動し直してください。起動時に、復元前に保存したデータ（サーバーの %1）からデータベースを元に戻せます。"_s;
const QString kShutDownWhatNext = u"データの復元が途中で止まった場合は、本システムを終了して起動し直してください（起動時に確かめて、元に戻す方法を示します）。"
                                  "管理者がデータベースを停止した場合は、サーバーの管理者に相談してください。"_s;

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

QString normalisedFolder(QString f, bool serverPath)
{
    if (serverPath)
        f.replace(u'\\', u'/');
    f = QDir::cleanPath(f);
    while (f.size() > 1 && f.endsWith(u'/'))
        f.chop(1);
    return f;
}

// Which of the two names in a server folder out of this machine's reach holds the newest whole
// backup of a database: the backup's own name, or the one beside it when the last backup there
// was cut short in its second write. Kept on this machine beside the ini file, one line per
// database and backup file; nothing recorded means the backup's own name.
QString outOfReachStateFile()
{
    const QString journal = RemoteRestoreJournal::fileName();
    return journal.isEmpty() ? QString() : QFileInfo(journal).absolutePath() + u"/remote-backups"_s;
}

QString newestWholeBackup(const QString &database, const QString &backupFile)
{
    const QString beside = backupFile + u".tmp"_s;
    QFile f(outOfReachStateFile());
    if (f.fileName().isEmpty() || !f.open(QIODevice::ReadOnly))
        return backupFile;
    for (const QString &line : QString::fromUtf8(f.read(256 * 1024)).split(u'\n'))
        if (line == database + u'\t' + backupFile + u'\t' + beside)
            return beside;
    return backupFile;
}

// Records Newest for the database's backup file. Empty when done, else why not.
QString rememberNewestWholeBackup(const QString &database, const QString &backupFile, const QString &newest)
{
    const QString name = outOfReachStateFile();
    if (name.isEmpty())
        return u"設定ファイル（INI）の場所が決まっていません。"_s;
    QStringList lines;
    {
        QFile f(name);
        if (f.open(QIODevice::ReadOnly))
            lines = QString::fromUtf8(f.read(256 * 1024)).split(u'\n', Qt::SkipEmptyParts);
    }
    const QString key = database + u'\t' + backupFile + u'\t';
    const qsizetype before = lines.size();
    lines.removeIf([&](const QString &line) { return line.startsWith(key); });
    if (newest == backupFile && lines.size() == before)
        return QString(); // nothing recorded: the backup's own name already
    if (newest != backupFile)
        lines << key + newest;
    QDir().mkpath(QFileInfo(name).absolutePath());
    const QByteArray text = (lines.join(u'\n') + u'\n').toUtf8();
    QSaveFile f(name);
    const bool written = f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
    const QString reason = written ? CommitSaveFile(f) : f.errorString();
    if (!written || !reason.isEmpty())
        return QDir::toNativeSeparators(name) + u'\n' + FileWriteErrorText(name, reason, text.size());
    return QString();
}

// The live database as a restore that failed to write over it finds it: whether it opens online,
// when it was created, and whether another connection has it open.
struct LiveState
{
    bool online = false;
    QString created;
    bool inUse = false;
};

LiveState liveStateOf(const TDatabase &like, const QString &database, const QString &user, const QString &password)
{
    LiveState state;
    TDatabase db;
    TTransaction tr(&db);
    db.setDefaultTransaction(&tr);
    CopyLogin(like, db, database, user, password);
    try {
        db.boundedCall([&] {
            state.online = DatabaseShutdownMode(db, tr) == 0;
            state.created = DatabaseCreationTime(db, tr);
            TQuery q(&db, &tr);
            q.SQL << u"SELECT COUNT(*) FROM MON$ATTACHMENTS"_s
                  << u"WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"_s;
            q.open();
            state.inUse = !q.eof() && q.field(0).asInt64() > 0;
            q.close();
            tr.rollback();
        });
        db.close();
    } catch (const std::exception &) {
        tr.rollbackQuietly();
        try {
            db.close();
        } catch (...) {
        }
        return LiveState();
    }
    return state;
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

// The shared work is committed before the server copies the database; a server that stopped
// answering ends the wait at the connect timeout.
void MentenanceLogic::commitBounded()
{
    m_dm.DB_MORVINT.boundedCall([this] {
        if (m_dm.IBTransaction1.inTransaction())
            m_dm.IBTransaction1.commit();
    });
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

BackupService::Login MentenanceLogic::login() const
{
    const ConnectionSettings &s = m_dm.settings();
    return BackupService::Login{s.User, s.Password, m_dm.DB_MORVINT.ConnectTimeout};
}

// The server of the database did not answer: said in the office's words, naming the host and the
// database there.
QString MentenanceLogic::serverNotReached(const QString &reason) const
{
    const ConnectionSettings &s = m_dm.settings();
    return ServerNotReachedMessage(s.Host, s.Path, m_dm.DB_MORVINT.ConnectTimeout, reason);
}

// A failed call of the backup library in the office's words (the server not reached, stopped
// answering or gone, the backup file, the database open elsewhere), with the server's own words
// kept apart as the detail that comes last.
MentenanceLogic::Said MentenanceLogic::serviceFailure(const BackupService::Result &r, const QString &file,
                                                      bool reading) const
{
    const ConnectionSettings &s = m_dm.settings();
    const int timeout = m_dm.DB_MORVINT.ConnectTimeout;
    if (r.stoppedAnswering)
        return Said{ServerStoppedAnsweringMessage(s.Host, s.Path, timeout), r.message};
    if (r.unreachable)
        return Said{ServerNotReachedMessage(s.Host, s.Path, timeout), r.message};
    if (r.connectionLost)
        return Said{kConnectionLost.arg(s.Host), r.message};
    if (r.refused)
        return Said{kOpenElsewhere, r.message};
    if (r.fileNotOpened)
        return backupFileNotOpened(r, file, reading);
    if (r.fileDamaged)
        return Said{kBackupFileDamagedOnly, r.message};
    return Said{kServerFailed, r.message};
}

QString MentenanceLogic::serviceFailureText(const BackupService::Result &r, const QString &file, bool reading) const
{
    const Said said = serviceFailure(r, file, reading);
    return withReason(said.cause, said.detail);
}

// The server could not open the backup file. Its words say only that (no system error comes with
// them): what is at the file's place is asked of the server, or looked at here for this machine's
// own database, so that a folder or file that is not there is told from one it may not write or read.
MentenanceLogic::Said MentenanceLogic::backupFileNotOpened(const BackupService::Result &r, const QString &file,
                                                           bool reading) const
{
    // Every call names its file; without one, the backup's words stand.
    if (file.isEmpty())
        return Said{backupNotCreated(), r.message};
    const bool remote = remoteDatabase();
    const ConnectionSettings &s = m_dm.settings();
    const auto found = [&](const QString &path) {
        if (remote)
            return ServerFindsPath(m_dm.DB_MORVINT, s.Host, path, s.User, s.Password);
        return QFileInfo::exists(path) ? ServerPath::There : ServerPath::Missing;
    };
    const QString folder = folderPart(file, remote);
    const QString shownFile = remote ? file : QDir::toNativeSeparators(file);
    const QString shownFolder = remote ? folder : QDir::toNativeSeparators(folder);
    if (!reading) {
        switch (found(folder)) {
        case ServerPath::Missing:
            return Said{(remote ? kServerBackupFolderMissing : kBackupFolderMissing).arg(shownFolder), r.message};
        case ServerPath::There:
            return Said{backupNotCreated(), r.message};
        case ServerPath::Unknown:
            return Said{kServerBackupNotCreatedUnknown, r.message};
        }
    }
    switch (found(file)) {
    case ServerPath::Missing: {
        const bool noFolder = found(folder) == ServerPath::Missing;
        const QString where = remote ? kOnServer : kOnThisComputer;
        return Said{noFolder ? kBackupFolderNotThere.arg(where, shownFolder) : kBackupFileNotThere.arg(where, shownFile),
                    r.message};
    }
    case ServerPath::There:
        return Said{kBackupFileNotRead.arg(shownFile), r.message};
    case ServerPath::Unknown:
        break;
    }
    return Said{kBackupFileNotOpenedUnknown.arg(shownFile), r.message};
}

// A restore's box: its first line, then what happened, whether the database changed and what to
// do, in the office's words; the server's own words last.
QString MentenanceLogic::restoreBox(const QString &head, const Said &said, const QString &state, const QString &todo,
                                    const QString &notes)
{
    QString text = head;
    for (const QString &part : {said.cause, state, todo})
        if (!part.trimmed().isEmpty())
            text += u"\n\r"_s + part.trimmed();
    text += notes;
    if (!said.detail.trimmed().isEmpty())
        text += u"\n\r"_s + said.detail.trimmed();
    return text;
}

bool MentenanceLogic::isServerGone(const std::exception &e)
{
    const auto *fb = dynamic_cast<const FbError *>(&e);
    return fb && fb->isServerUnreachable();
}

// How many connections other than the program's own have the live database open, asked on the
// program's connection in one bounded call.
int MentenanceLogic::otherConnections()
{
    int others = 0;
    m_dm.DB_MORVINT.boundedCall([&] {
        TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
        q.SQL << u"SELECT COUNT(*) FROM MON$ATTACHMENTS"_s
              << u"WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"_s;
        q.open();
        others = q.eof() ? 0 : int(q.field(0).asInt64());
        q.close();
        m_dm.IBTransaction1.commit();
    });
    return others;
}

// What to do about a database that is shut down: after this machine's restore on the server was
// cut while it wrote over the database, the next start puts it back from the copy kept before.
QString MentenanceLogic::shutDownWhatNext() const
{
    const RemoteRestoreJournal journal = RemoteRestoreJournal::read();
    if (journal.stage == RemoteRestoreJournal::Placing && journal.database == m_dm.settings().databaseName())
        return kRestartForWayBack.arg(journal.kept);
    return kShutDownWhatNext;
}

// The server could not create the backup file in the folder: this machine's own folder, or the
// server's, which it may see otherwise than this machine does.
QString MentenanceLogic::backupNotCreated() const
{
    return remoteDatabase() ? kServerBackupNotCreated : kBackupNotCreated;
}

ServerFolder MentenanceLogic::serverFolder(const QString &folder) const
{
    const ConnectionSettings &s = m_dm.settings();
    ServerFolder reach = CheckServerFolder(m_dm.DB_MORVINT, s.Host, folder, s.User, s.Password);
    // The check's reason names the file it tried the folder with, a name of the program's own that
    // tells the office nothing: the server and the folder are said without it.
    if (reach.reach == ServerFolder::NotReached)
        reach.message = ServerNotReachedMessage(s.Host, folder, m_dm.DB_MORVINT.ConnectTimeout);
    return reach;
}

// Two spellings of one folder (history rows keep the folder as it was typed).
bool MentenanceLogic::sameFolder(const QString &a, const QString &b) const
{
    const bool server = remoteDatabase();
    return normalisedFolder(a, server) == normalisedFolder(b, server);
}

bool MentenanceLogic::isDatabaseFolder(const QString &folder) const
{
    const QString dbFolder = databaseFolder();
    if (remoteDatabase())
        return normalisedFolder(folder, true).compare(normalisedFolder(dbFolder, true), Qt::CaseInsensitive) == 0;
    const QFileInfo a(folder);
    const QFileInfo b(dbFolder);
    if (a.exists() && b.exists())
        return a.canonicalFilePath() == b.canonicalFilePath();
    return QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath());
}

// ---------------------------------------------------------------------------------------------

void MentenanceLogic::load()
{
    Remote = ParseConnectValue(ReadIniString(kSection, u"Connect"_s, QString())) == ConnectionSettings::ConnectRemote;
    IP = ReadIniString(kSection, u"IP"_s, QString());
    DatabasePath = m_dm.settings().Path;
    FileName.clear();
    BackupTime = QDateTime();
    // The connection is not open when the start could not open it (or the server stopped
    // answering it since): the clerk has been told why, and comes here to set another connection
    // or to restore. The screen then opens at once; a backup or a restore says what it finds, in
    // one box after one wait.
    if (!m_dm.DB_MORVINT.connected())
        return;
    // Bounded as every read of a server here: a server that stopped answering is said, as the
    // backup and the restore say it, and the screen opens all the same.
    try {
        m_dm.DB_MORVINT.boundedCall([this] {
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
        });
    } catch (const std::exception &e) {
        m_prompter.ShowErrorMessage(u"前回のバックアップの記録を読み込めませんでした。\n\r"_s + connectionFailure(e));
    }
}

void MentenanceLogic::chooseBackupFolder()
{
    QString folder;
    if (!m_folders.chooseFolder(kPickerTitle, FileName, folder))
        return;
    FileName = folder;
    showBackupIn();
    if (isDatabaseFolder(folder))
        m_prompter.ShowErrorMessage(kSameFolder);
}

// When the backup in Folder was made, as this computer sees the file there (invalid when it does
// not): the time the history records for that very backup, else the file's own time. Only a file
// of a size the history records can be one of its backups, so only such a file is summed. A
// server's folder where this machine sees no backup may be out of its reach: the backup there is
// known by the history alone, as its last backup into that folder.
QDateTime MentenanceLogic::backupTimeIn(const QString &folder)
{
    if (folder.trimmed().isEmpty())
        return QDateTime();
    const QString file = withSeparator(folder) + backupFileName();
    const QFileInfo info(file);
    const bool seenHere = info.isFile();
    if (!seenHere && !remoteDatabase())
        return QDateTime();
    QList<HistoryRow> history;
    try {
        history = readHistory();
    } catch (const std::exception &) {
        // Not known: the file's own time is shown.
    }
    if (!seenHere)
        return lastBackupInto(folder, history);
    BackupSum sum;
    for (const HistoryRow &row : std::as_const(history))
        if (row.sum.size == info.size()) {
            try {
                sum = ComputeBackupSum(file);
            } catch (const std::exception &) {
            }
            break;
        }
    return madeAt(file, sum, history);
}

void MentenanceLogic::showBackupIn()
{
    BackupTime = backupTimeIn(FileName);
    if (BackupTimeChanged)
        BackupTimeChanged();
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
    // The server is asked first on the program's own connection, as a restore first reads the
    // history there: a server that stopped answering is then said in the same words by both,
    // after one wait, before anything else is tried. A database that is shut down (half restored,
    // or stopped by an administrator) is no backup worth keeping: said with what to do instead.
    // The shared work is committed later, just before the copy.
    try {
        int shutdown = 0;
        m_dm.DB_MORVINT.boundedCall([&] { shutdown = DatabaseShutdownMode(m_dm.DB_MORVINT, m_dm.IBTransaction1); });
        if (shutdown != 0) {
            m_prompter.ShowErrorMessage(backupShutDown());
            return false;
        }
    } catch (const std::exception &e) {
        m_dm.IBTransaction1.rollbackQuietly();
        const auto *fb = dynamic_cast<const FbError *>(&e);
        if (fb && IsDatabaseShutdownError(fb->gdsCode())) {
            m_prompter.ShowErrorMessage(backupShutDown());
            return false;
        }
        // On this computer the backup says what it finds.
        if (remote) {
            m_prompter.ShowErrorMessage(withReason(kBackupFailed, connectionFailure(e)));
            return false;
        }
    }
    if (remote)
        return backupRemote(folder);
    return backupLocal(folder);
}

QString MentenanceLogic::backupShutDown() const
{
    return kBackupNotMade + u"\n\r"_s + ShutdownDatabaseMessage(m_dm.settings().databaseName()) + u"\n\r"_s
         + kNothingChanged + u"\n\r"_s + shutDownWhatNext();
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
    return backupTo(target + u".tmp"_s, target, true);
}

// The server writes the backup into its own folder. Where this machine reaches that folder the new
// file is checked and put in place here; elsewhere the server writes it twice.
bool MentenanceLogic::backupRemote(const QString &folder)
{
    const ServerFolder reach = serverFolder(folder);
    if (reach.reach == ServerFolder::NotReached) {
        m_prompter.ShowErrorMessage(withReason(kBackupFailed, reach.message));
        return false;
    }
    const QString target = folder + backupFileName();
    if (reach.reach == ServerFolder::NotHere)
        return backupOutOfReach(target);
    if (QFileInfo::exists(target) && m_prompter.ShowYesNoMessage(kOverwrite, 0) != Prompter::IDYES)
        return false;
    return backupTo(target + u".tmp"_s, target, true);
}

bool MentenanceLogic::backupTo(const QString &backupFile, const QString &finalFile, bool installHere)
{
    WaitGuard wait(m_wait, kBackingUp);
    BackupSum sum;
    bool notCreated = false; // the server could not create the file: said in the office's words already
    try {
        StepReached("backup-commit");
        commitBounded();
        if (installHere)
            QFile::remove(backupFile);
        const BackupService::Result r = m_service.backup(m_dm.settings().databaseName(), backupFile, login());
        notCreated = r.fileNotOpened;
        if (!r.ok)
            throw MorvintError(serviceFailureText(r, backupFile));
        if (installHere)
            sum = InstallBackupFile(backupFile, finalFile);
        wait.close();
        StepReached("backup-record");
        if (!recordMadeBackup(sum, finalFile))
            return false;
    } catch (const std::exception &e) {
        wait.close();
        if (installHere && backupFile != finalFile)
            QFile::remove(backupFile);
        // The server's words for a folder it cannot write are its own (often English): the cause
        // that this machine can see, where the folder is this machine's, is said first.
        const QString cause = installHere && !notCreated ? FileWriteCause(backupFile, 0, errorText(e)) : QString();
        m_prompter.ShowErrorMessage(
            withReason(kBackupFailed, cause.isEmpty() ? errorText(e) : cause + u"\n\r"_s + errorText(e)));
        return false;
    }
    m_prompter.ShowInfoMessage(kBackupDone);
    return true;
}

// A server folder that this machine cannot reach: nothing there can be renamed, summed or removed
// from here. The new backup is first written beside the old one; only when the server has written
// it whole does it write the backup again under the backup's own name. A failure of that second
// run leaves the whole new backup beside it, and the message says where.
bool MentenanceLogic::backupOutOfReach(const QString &finalFile)
{
    const QString live = m_dm.settings().databaseName();
    const QString beside = finalFile + u".tmp"_s;
    // The name that holds the newest whole backup is written last: a failure of the first write
    // leaves it as it was, one of the second leaves the other name whole and newest.
    const QString newest = newestWholeBackup(live, finalFile);
    const QString first = newest == beside ? finalFile : beside;
    const QString second = newest == beside ? beside : finalFile;
    {
        WaitGuard wait(m_wait, kBackingUp);
        try {
            commitBounded();
            BackupService::Result r = m_service.backup(live, first, login());
            const bool firstWhole = r.ok;
            if (r.ok)
                r = m_service.backup(live, second, login());
            if (!r.ok) {
                // The server's words for a full disk are its own (English): the office's come first.
                QString text = serviceFailureText(r, firstWhole ? second : first);
                if (ReasonSaysDiskFull(r.message))
                    text = DiskFullText() + u"\n\r"_s + text;
                if (!firstWhole && newest == beside) {
                    // The first write went to the backup's own name: the whole backup of the run
                    // before, beside it, is as it was.
                    text += u"\n\r"_s + kEarlierBackupKept.arg(beside, finalFile);
                } else if (firstWhole && !r.unreachable) {
                    // A whole new backup was made: the history shows when, as a restore will use it.
                    const QString unrecorded = rememberNewestWholeBackup(live, finalFile, first);
                    text += u"\n\r"_s + kNewBackupKept.arg(first, second);
                    if (!unrecorded.isEmpty())
                        text += u"\n\r"_s + kNewestNotRecorded.arg(first) + u'\n' + unrecorded;
                    wait.close();
                    recordBackup(BackupSum(), m_clock.now());
                }
                throw MorvintError(text);
            }
            // Both names hold the new backup: a record that cannot be changed names a whole one too.
            rememberNewestWholeBackup(live, finalFile, finalFile);
            wait.close();
            if (!recordMadeBackup(BackupSum(), finalFile))
                return false;
        } catch (const std::exception &e) {
            wait.close();
            m_prompter.ShowErrorMessage(withReason(kBackupFailed, errorText(e)));
            return false;
        }
    }
    m_prompter.ShowInfoMessage(kBackupDone);
    return true;
}

// The history row is committed on its own at once: no later rollback of the shared work can
// take it away, and it commits nobody else's rows.
// A backup that was made whole and put in place is recorded; a history that cannot take its row
// (the server stopped answering just then) does not make it a failed backup: said as it is. True
// when it was recorded.
bool MentenanceLogic::recordMadeBackup(const BackupSum &sum, const QString &finalFile)
{
    try {
        recordBackup(sum, m_clock.now());
    } catch (const std::exception &e) {
        m_prompter.ShowErrorMessage(kMadeNotRecorded.arg(finalFile) + u"\n\r"_s
                                    + (isServerGone(e) ? connectionFailure(e) : errorText(e)));
        return false;
    }
    return true;
}

// Each call waits for the server at most the connect timeout, once: a server that stopped
// answering is asked nothing more.
void MentenanceLogic::recordBackup(const BackupSum &sum, const QDateTime &when)
{
    m_dm.DB_MORVINT.boundedCall([&] { InsertBackupHistoryRow(m_dm.DB_MORVINT, m_dm.IBTransaction1, FileName, when, sum); });
    BackupTime = when;
    if (BackupTimeChanged)
        BackupTimeChanged();
}

// This computer's backup history, newest first, read in one bounded call on the program's
// connection: on a server it is the first thing a restore asks, and a server that stopped
// answering ends it there. Errors reach the caller.
QList<MentenanceLogic::HistoryRow> MentenanceLogic::readHistory()
{
    QList<HistoryRow> rows;
    TTransaction &tr = m_dm.IBTransaction1;
    try {
        m_dm.DB_MORVINT.boundedCall([&] {
            // A history without the sum columns (an older database) records none.
            const bool withSums = BackupSumColumnsPresent(&m_dm.DB_MORVINT, &tr);
            TQuery q(&m_dm.DB_MORVINT, &tr);
            q.SQL << u"SELECT FILE_NAME, BACKUP_TIME"_s << (withSums ? u", SHA256, FILE_SIZE"_s : QString())
                  << u"FROM T_BACKUP ORDER BY BACKUP_ID DESC"_s;
            for (q.open(); !q.eof(); q.next()) {
                HistoryRow row;
                row.folder = q.field(0).asString();
                if (!q.field(1).isNull())
                    row.time = q.field(1).asDateTime();
                if (withSums && !q.field(2).isNull() && !q.field(3).isNull())
                    row.sum = BackupSum{q.field(2).asString().toLower(), q.field(3).asInt64()};
                rows << row;
            }
            q.close();
            tr.commit();
        });
    } catch (const std::exception &) {
        tr.rollbackQuietly();
        throw;
    }
    return rows;
}

// The time of the history's last backup into Folder (invalid when it records none): all that is
// known of a server's folder out of this machine's reach.
QDateTime MentenanceLogic::lastBackupInto(const QString &folder, const QList<HistoryRow> &history) const
{
    for (const HistoryRow &row : history)
        if (sameFolder(row.folder, folder))
            return row.time;
    return QDateTime();
}

// When BackupFile was made: the time this computer's history records for that very backup (the
// same sum), else the file's own time. A backup copied in from elsewhere thus shows its own time,
// not the time of this computer's last backup into the folder.
QDateTime MentenanceLogic::madeAt(const QString &backupFile, const BackupSum &sum, const QList<HistoryRow> &history) const
{
    if (sum.isValid())
        for (const HistoryRow &row : history)
            if (row.sum == sum && row.time.isValid())
                return row.time;
    return QFileInfo(backupFile).lastModified();
}

// A failure on the program's connection in the office's words: a server that stopped answering is
// said as such (the bounded call has put it so), one not reached as such, else the database's own.
// A step after such a cut attaches anew, and the same server, still stopped, takes the connection
// and gives the attach no answer: that is said in the same words, whichever step met it first.
QString MentenanceLogic::connectionFailure(const std::exception &e) const
{
    const auto *fb = dynamic_cast<const FbError *>(&e);
    if (!fb || !fb->isServerUnreachable())
        return errorText(e);
    if (fb->message().startsWith(m_dm.DB_MORVINT.stoppedAnsweringMessage())) {
        m_serverStoppedAnswering = true;
        return errorText(e);
    }
    if (m_serverStoppedAnswering && fb->isAttachUnanswered())
        return m_dm.DB_MORVINT.stoppedAnsweringMessage();
    m_serverStoppedAnswering = false;
    return serverNotReached(errorText(e));
}

// The sums recorded for this backup file: those beside it; without them, those that this
// database's history keeps for backups into the same folder. Sums of backups elsewhere say nothing
// about this file. SumFileDamaged: a sum file lies beside it but records no sum.
QList<BackupSum> MentenanceLogic::recordedSums(const QString &backupFile, const QList<HistoryRow> &history,
                                               bool *sumFileDamaged) const
{
    const BackupSumFile beside = ReadBackupSumFile(BackupSumFileName(backupFile));
    if (sumFileDamaged)
        *sumFileDamaged = beside.state == BackupSumFile::Damaged;
    QList<BackupSum> sums = beside.sums;
    if (!sums.isEmpty())
        return sums;
    for (const HistoryRow &row : history)
        if (row.sum.isValid() && sameFolder(row.folder, FileName))
            sums.append(row.sum);
    return sums;
}

// Before any restore: a backup file with a recorded sum must be byte for byte what was recorded;
// one whose sum is not known (made elsewhere, or out of this machine's reach) is restored only
// when the user says so. A history that could not be read (HistoryUnread says why) is not a
// history without sums: without sums beside the file, the restore stops there.
bool MentenanceLogic::backupVerified(const QString &backupFile, bool readable, const KnownBackup &known,
                                     const QList<HistoryRow> &history, const QString &historyUnread)
{
    bool sumFileDamaged = false;
    const QList<BackupSum> sums = readable ? recordedSums(backupFile, history, &sumFileDamaged) : QList<BackupSum>();
    if (sums.isEmpty() && readable && !historyUnread.isEmpty()) {
        m_prompter.ShowErrorMessage(withReason(kRestoreFailed, historyUnread));
        return false;
    }
    if (sums.isEmpty()) {
        // A damaged sum file says nothing of the backup beside it, but it is not a backup made
        // without one either: the question says which.
        const QString question = sumFileDamaged
                                     ? kSumFileDamaged.arg(QDir::toNativeSeparators(BackupSumFileName(backupFile)))
                                     : kUnverifiable;
        return m_prompter.ShowYesNoMessage(question, Prompter::MB_DEFBUTTON2) == Prompter::IDYES;
    }
    if (sums.contains(known.sum))
        return true;
    m_prompter.ShowErrorMessage(kSumMismatch + u"\n"_s + QDir::toNativeSeparators(backupFile) + u"\nSHA-256: "_s
                                + known.sum.sha256 + u" ("_s + QString::number(known.sum.size) + u" bytes)"_s);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Restore

bool MentenanceLogic::restore()
{
    const bool remote = remoteDatabase();
    if (FileName.trimmed().isEmpty()) {
        m_prompter.ShowErrorMessage(kBackupFileNotFound);
        return false;
    }
    const QString backupFile = withSeparator(FileName) + backupFileName();
    // In a server folder out of reach, the newest whole backup may be the one beside it.
    const QString newest = remote ? newestWholeBackup(m_dm.settings().databaseName(), backupFile) : backupFile;
    // The history first: on a server that stopped answering or cannot be reached, the restore
    // ends here, after one wait. One that only cannot be read is said if its sums are needed.
    QList<HistoryRow> history;
    QString historyUnread;
    try {
        history = readHistory();
    } catch (const std::exception &e) {
        const auto *fb = dynamic_cast<const FbError *>(&e);
        if (fb && fb->isServerUnreachable()) {
            m_prompter.ShowErrorMessage(withReason(kRestoreFailed, connectionFailure(e)));
            return false;
        }
        // Whatever another program does in the database would be lost with the file it holds.
        if (fb && fb->isDatabaseInUse()) {
            m_prompter.ShowErrorMessage(inUseRefusal());
            return false;
        }
        historyUnread = errorText(e);
    }
    // A file on the server is seen here only where this machine reaches the server's folder.
    bool readable = true;
    if (remote) {
        const ServerFolder reach = serverFolder(withSeparator(FileName));
        if (reach.reach == ServerFolder::NotReached) {
            m_prompter.ShowErrorMessage(withReason(kRestoreFailed, reach.message));
            return false;
        }
        readable = reach.reach == ServerFolder::Same;
    }
    if (readable && !QFileInfo(backupFile).isFile()) {
        m_prompter.ShowErrorMessage(kBackupFileNotFound);
        return false;
    }
    KnownBackup known;
    if (readable) {
        try {
            known.sum = ComputeBackupSum(backupFile);
        } catch (const std::exception &e) {
            m_prompter.ShowErrorMessage(withReason(kRestoreFailed, errorText(e)));
            return false;
        }
        known.time = madeAt(backupFile, known.sum, history);
    } else {
        known.time = lastBackupInto(FileName, history);
    }
    // The question names the backup and when it was made; the screen shows the same time.
    BackupTime = known.time;
    if (BackupTimeChanged)
        BackupTimeChanged();
    const QString made = BackupTime.isValid() ? backupTimeText() : kTimeUnknown;
    if (m_prompter.ShowYesNoMessage(kAskRestore + kRestoreFrom.arg(QDir::toNativeSeparators(newest), made),
                                    Prompter::MB_DEFBUTTON2)
        != Prompter::IDYES)
        return false;
    if (!backupVerified(backupFile, readable, known, history, historyUnread))
        return false;
    if (remote) {
        // Out of reach, the newest whole backup first, then the other name.
        if (readable)
            return restoreRemote(backupFile, QString(), known);
        const QString other = newest == backupFile ? backupFile + u".tmp"_s : backupFile;
        return restoreRemote(newest, other, known);
    }
    QFile::remove(restoreTempPath());
    return restoreLocal(backupFile, known);
}

// Opens the database as the program would and reads its version table: a restored database that
// cannot do this never replaces the live one.
bool MentenanceLogic::probeOpens(const QString &databaseName, QString *message, bool *notAnswered) const
{
    if (notAnswered)
        *notAnswered = false;
    const ConnectionSettings &s = m_dm.settings();
    TDatabase db;
    TTransaction tr(&db);
    db.setDefaultTransaction(&tr);
    db.DatabaseName = databaseName;
    db.UserName = s.User;
    db.Password = s.Password;
    db.CharacterSet = m_dm.DB_MORVINT.CharacterSet;
    db.SQLDialect = m_dm.DB_MORVINT.SQLDialect;
    db.ConnectTimeout = m_dm.DB_MORVINT.ConnectTimeout;
    // Each call waits at most the connect timeout for a server's answer.
    const TDatabase::BoundedCalls calls(db);
    try {
        // The mark is looked for wherever the database lies: a backup of a database that a first
        // start on a server was cut off while it made carries it too.
        const DatabaseLook look = LookAtDatabase(db, tr, true);
        tr.rollback();
        db.close();
        if (look.beingMade || look.version > CurrentDataVersion || look.shutdown != 0) {
            if (message)
                *message = look.beingMade       ? kHalfMadeBackup
                           : look.shutdown != 0 ? ShutdownDatabaseMessage(databaseName)
                                                : NewerDataVersionMessage(look.version);
            return false;
        }
        return true;
    } catch (const std::exception &e) {
        const auto *fb = dynamic_cast<const FbError *>(&e);
        if (notAnswered)
            *notAnswered = calls.cut() || (fb && fb->isServerUnreachable());
        if (message) {
            // The server has just been at work for the restore: one that takes the connection and
            // gives the attach no answer has stopped, as one that stops after it.
            if (calls.cut() || (fb && fb->isAttachUnanswered()))
                *message = m_dm.DB_MORVINT.stoppedAnsweringMessage();
            else
                *message = fb && fb->isServerUnreachable() ? serverNotReached(errorText(e)) : errorText(e);
        }
        tr.rollbackQuietly();
        try {
            db.close();
        } catch (...) {
        }
        return false;
    }
}

// Another program holds the database file open: the restore replaced nothing.
QString MentenanceLogic::inUseRefusal() const
{
    return kRestoreFailed + u"\n\r"_s + DatabaseFileInUseText(m_dm.settings().databaseName()) + u'\n' + kNothingReplaced;
}

bool MentenanceLogic::dropQuietly(const QString &databaseName, QString *stopped) const
{
    const ConnectionSettings &s = m_dm.settings();
    QString why;
    bool cut = false;
    const bool dropped = DropDatabase(m_dm.DB_MORVINT, databaseName, s.User, s.Password, &why, &cut);
    if (cut && stopped)
        *stopped = why;
    return dropped;
}

void MentenanceLogic::reconnectQuietly()
{
    try {
        const bool onServer = m_dm.settings().isRemote();
        DatabaseLook look;
        m_dm.DB_MORVINT.boundedCall([&] {
            m_dm.DB_MORVINT.open();
            look = LookAtDatabase(m_dm.DB_MORVINT, m_dm.IBTransaction1, onServer);
            m_dm.IBTransaction1.commit();
        });
        // A database the start would not use is not used here either: the screen's close says why.
        if (look.beingMade || look.shutdown != 0 || look.version > CurrentDataVersion)
            closeQuietly();
    } catch (...) {
        // The next query says why the database is out of reach.
        m_dm.IBTransaction1.rollbackQuietly();
    }
}

bool MentenanceLogic::restoreLocal(const QString &backupFile, const KnownBackup &known)
{
    const ConnectionSettings s = m_dm.settings();
    const QString live = s.Path;
    const QString temp = restoreTempPath();
    WaitGuard wait(m_wait, kRestoring);
    bool oldKept = false;
    RestoreSwap swap(live, temp);
    try {
        commitBounded();
        const BackupService::Result r = m_service.restore(temp, backupFile, login());
        QString why = r.fileDamaged ? withReason(kBackupFileDamaged, r.message)
                      : r.ok        ? QString()
                                    : restoreBox(serviceFailure(r, backupFile, true).cause, Said{QString(), r.message},
                                                 kUnchanged, QString());
        if (!r.ok || !probeOpens(temp, &why)) {
            wait.close();
            QFile::remove(temp);
            m_prompter.ShowErrorMessage(withReason(kRestoreFailed, why));
            return false;
        }
        wait.close();
        m_dm.DB_MORVINT.close();
        StepReached("restore-closed");

        // The swap is written down before it starts: a crash at any point of it is finished or
        // undone by the next start. It moves nothing while another program holds the database.
        try {
            swap.swap();
        } catch (const DatabaseInUse &) {
            QFile::remove(temp);
            reconnectQuietly();
            m_prompter.ShowErrorMessage(inUseRefusal());
            return false;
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
    finishRestore(known);
    return true;
}

// A database on another host: every file is the server's, and the server cannot rename one. The
// backup is first restored into the temporary database to prove it whole; the live database is
// then backed up beside itself (the way back) and the backup restored over it, and put back from
// that copy when the replacement fails. Each step is written into the journal before it begins,
// so that a server that stops in the middle is found out by the next start. The names on the
// server are the same for every restore of the database: only the restore that holds the mark
// on the server (RemoteRestoreLock) writes to them, and a second one is refused before it writes
// anything, its journal too.
bool MentenanceLogic::restoreRemote(QString backupFile, const QString &besideFile, const KnownBackup &known)
{
    const ConnectionSettings s = m_dm.settings();
    const QString live = s.databaseName();
    RemoteRestoreJournal journal = RemoteRestoreJournal::forDatabase(live);
    journal.stage = RemoteRestoreJournal::Trial;
    // What the history records of the restore once it is over (finishRestore): a start that finds
    // the restore finished by the server after this program gave up on it records it from here.
    journal.setBackup(FileName, known.time.isValid() ? known.time : m_clock.now(), known.sum);
    WaitGuard wait(m_wait, kRestoring);
    RemoteRestoreLock lock(live);
    // The box of a failure: what happened, whether the database changed and what to do in the
    // office's words, the server's own words last. A server that stopped answering (or went away)
    // is not asked again, not even for the program's connection: that would be a second wait.
    bool serverGone = false;
    // The mark goes before anything is said: another terminal may restore while the clerk reads.
    auto failed = [&](const QString &head, const Said &said, const QString &state, const QString &todo,
                      const QString &notes = QString()) {
        lock.release();
        wait.close();
        if (!serverGone)
            reconnectQuietly();
        m_prompter.ShowErrorMessage(restoreBox(head, said, state, todo, notes));
        return false;
    };
    int liveShutdown = 0;
    try {
        commitBounded();
        m_dm.DB_MORVINT.boundedCall([&] {
            journal.liveCreated = DatabaseCreationTime(m_dm.DB_MORVINT, m_dm.IBTransaction1);
            liveShutdown = DatabaseShutdownMode(m_dm.DB_MORVINT, m_dm.IBTransaction1);
            m_dm.IBTransaction1.commit();
        });
    } catch (const std::exception &e) {
        serverGone = isServerGone(e);
        // Shut down fully, the database refuses the attach itself.
        const auto *fb = dynamic_cast<const FbError *>(&e);
        if (fb && IsDatabaseShutdownError(fb->gdsCode()))
            return failed(kRestoreFailed, Said{ShutdownDatabaseMessage(live), errorText(e)}, kNothingChanged,
                          shutDownWhatNext());
        return failed(kRestoreFailed, Said{connectionFailure(e), QString()}, kNothingChanged,
                      serverGone ? kCheckServerThenRetry : QString());
    }
    // A database that is not online is half restored (or stopped by an administrator): a copy of
    // it is no way back, and the copy a cut restore kept may be the only whole one.
    if (liveShutdown != 0)
        return failed(kRestoreFailed, Said{ShutdownDatabaseMessage(live), QString()}, kNothingChanged,
                      shutDownWhatNext());
    switch (lock.take(m_dm.DB_MORVINT, s.User, s.Password)) {
    case RemoteRestoreLock::Held:
        break;
    case RemoteRestoreLock::Busy:
        return failed(kRestoreFailed, Said{kRestoringElsewhere, QString()}, QString(), QString());
    case RemoteRestoreLock::Failed:
        serverGone = lock.unreachable();
        return failed(kRestoreFailed,
                      lock.unreachable() ? Said{serverNotReached(QString()), lock.message()}
                                         : Said{kServerRefused, lock.message()},
                      kNothingChanged, serverGone ? kCheckServerThenRetry : kRetryOrAsk);
    }
    // Another terminal that has the database open would keep the server from writing over it:
    // that is found out now, before the server writes a restored or kept copy of anything.
    try {
        const int others = otherConnections();
        if (others > 0)
            return failed(kRestoreFailed, Said{kOpenElsewhere, QString()}, kNothingChanged, QString());
    } catch (const std::exception &e) {
        serverGone = isServerGone(e);
        if (serverGone)
            lock.leave();
        return failed(kRestoreFailed, Said{connectionFailure(e), QString()}, kNothingChanged,
                      serverGone ? kCheckServerThenRetry : kRetryOrAsk);
    }
    journal.markCreated = lock.created();
    try {
        journal.write();
    } catch (const std::exception &e) {
        return failed(kRestoreFailed, Said{errorText(e), QString()}, kNothingChanged, QString());
    }

    // The copy made before the live database is written over, once the live database is as it
    // was: removed where this machine reaches the server's folder, else said.
    bool keptMade = false;
    bool keptWhole = false;
    auto keptNote = [&]() -> QString {
        if (!keptMade)
            return QString();
        if (serverFolder(databaseFolder()).reach == ServerFolder::Same
            && (QFile::remove(journal.kept) || !QFileInfo::exists(journal.kept)))
            return QString();
        return u"\n\r"_s + (keptWhole ? kKeptOnServer : kCutCopyOnServer).arg(journal.kept);
    };
    // Before the live database is written over, a failure leaves it as it was; the temporary
    // database goes, and the journal with it once nothing of the restore is left on the server
    // (else the next start clears up). A journal that would say the database was being written
    // over goes back to the step before, which says that it is as it was.
    auto untouched = [&](const QString &head, const Said &said, const QString &todo, const QString &state = kUnchanged) {
        if (dropQuietly(journal.temp)) {
            RemoteRestoreJournal::clear();
        } else if (journal.stage == RemoteRestoreJournal::Placing) {
            journal.stage = RemoteRestoreJournal::Keeping;
            try {
                journal.write();
            } catch (const std::exception &) {
                // The next start finds the database whole and created before the restore: it
                // says that it is as it was.
            }
        }
        return failed(head, said, state, todo, keptNote());
    };
    // A server that stopped answering (or is gone) before the live database was written over: it
    // is not asked again, which would be a second wait. What the restore made there stays for the
    // next restore, which replaces and removes it, and the journal for the next start.
    auto unanswered = [&](const QString &head, const Said &said) {
        serverGone = true;
        lock.leave();
        return failed(head, said, kUnchanged, kCheckServerThenRetry,
                      u"\n\r"_s + kLeftOnServer.arg(databaseFolder()));
    };

    StepReached("remote-restore-trial");
    BackupService::Result trial = m_service.forceRestore(journal.temp, backupFile, login());
    if (!trial.ok && !trial.unreachable && !trial.connectionLost && !besideFile.isEmpty()) {
        // The backup under its own name is not whole: the one written beside it is the newest whole one.
        const BackupService::Result beside = m_service.forceRestore(journal.temp, besideFile, login());
        if (beside.ok) {
            trial = beside;
            backupFile = besideFile;
        }
    }
    if (trial.unreachable || trial.connectionLost)
        return unanswered(kRestoreFailed, serviceFailure(trial, backupFile, true));
    if (trial.fileDamaged)
        return untouched(kRestoreFailed, Said{kBackupFileDamagedOnly, trial.message}, kOtherBackup);
    if (!trial.ok)
        return untouched(kRestoreFailed, serviceFailure(trial, backupFile, true), kRetryOrAsk);
    // The check of the temporary database is the one wait for a server that stopped answering it:
    // the server is then asked nothing more, neither to drop that database nor the mark.
    QString why;
    bool notAnswered = false;
    if (!probeOpens(journal.temp, &why, &notAnswered)) {
        if (notAnswered)
            return unanswered(kRestoreFailed, Said{why, QString()});
        return untouched(kRestoreFailed, Said{kRestoredDoesNotOpen, why}, kRetryOrAsk);
    }
    // The temporary database has proved the backup whole and is not needed again: it goes now, so
    // that no whole database of the restore's is on the server while the journal is past this step
    // (the next start removes none that is whole). A server that stopped answering the drop is
    // asked nothing more.
    QString stopped;
    dropQuietly(journal.temp, &stopped);
    if (!stopped.isEmpty())
        return unanswered(kRestoreFailed, Said{stopped, QString()});
    // The live database is marked before its copy is kept: a database found carrying the mark
    // later is that copy put back, never the restored backup, which was made before the mark.
    journal.keptId = QUuid::createUuid().toString(QUuid::Id128).toUpper();
    try {
        m_dm.DB_MORVINT.boundedCall(
            [&] { MarkKeptDatabase(m_dm.DB_MORVINT, m_dm.IBTransaction1, journal.keptId); });
    } catch (const std::exception &e) {
        m_dm.IBTransaction1.rollbackQuietly();
        if (isServerGone(e))
            return unanswered(kRestoreFailed, Said{connectionFailure(e), QString()});
        return untouched(kRestoreFailed, Said{errorText(e), QString()}, kRetryOrAsk);
    }
    try {
        m_dm.DB_MORVINT.close();
        journal.stage = RemoteRestoreJournal::Keeping;
        journal.write();
    } catch (const std::exception &e) {
        return untouched(kRestoreFailed, Said{errorText(e), QString()}, kRetryOrAsk);
    }

    StepReached("remote-restore-keeping");
    keptMade = true;
    const BackupService::Result kept = m_service.backup(live, journal.kept, login());
    if (kept.unreachable || kept.connectionLost)
        return unanswered(kRestoreAborted, serviceFailure(kept, journal.kept));
    if (!kept.ok)
        return untouched(kRestoreAborted, serviceFailure(kept, journal.kept), kRetryOrAsk);
    keptWhole = true;
    try {
        journal.stage = RemoteRestoreJournal::Placing;
        journal.write();
    } catch (const std::exception &e) {
        return untouched(kRestoreAborted, Said{errorText(e), QString()}, kRetryOrAsk);
    }

    StepReached("remote-restore-placing");
    const BackupService::Result put = m_service.forceRestore(live, backupFile, login());
    // Open on another terminal: the library refuses before it touches anything.
    if (put.refused)
        return untouched(kRestoreAborted, Said{kOpenElsewhereWhilePlacing, put.message}, QString(), QString());
    // Not answering (or gone), the server is not asked anything more: whether it goes on and
    // finishes is not known here. The next start finds out, and uses the restored database or
    // offers the way back.
    if (put.unreachable || put.connectionLost) {
        serverGone = true;
        lock.leave();
        return failed(kRestoreAborted, serviceFailure(put, backupFile, true), kPlacingNotKnown,
                      kRestartToSee.arg(journal.kept));
    }
    Said putSaid = put.ok ? Said() : serviceFailure(put, backupFile, true);
    if (!put.ok) {
        // The server writes over the database only once it has removed it, which it does not while
        // another terminal has it open: a database still whole, online and created when it was
        // before the restore is the one the office had, untouched.
        const LiveState state = liveStateOf(m_dm.DB_MORVINT, live, s.User, s.Password);
        if (state.created == journal.liveCreated && state.online) {
            if (state.inUse || put.message.contains(u"in use"_s))
                return untouched(kRestoreAborted, Said{kOpenElsewhereWhilePlacing, put.message}, QString(), QString());
            return untouched(kRestoreAborted, putSaid, kRetryOrAsk);
        }
    }
    if (put.ok && !probeOpens(live, &why))
        putSaid = Said{kRestoredDoesNotOpen, why};
    if (!put.ok || !putSaid.cause.isEmpty()) {
        const BackupService::Result back = m_service.forceRestore(live, journal.kept, login());
        QString backWhy;
        if (back.ok && probeOpens(live, &backWhy)) {
            // The copy goes only with the journal: while a journal names it, it is kept.
            QString note;
            if (dropQuietly(journal.temp)) {
                RemoteRestoreJournal::clear();
                note = keptNote();
            }
            return failed(kRestoreAborted, putSaid, kPutBack, kRetryOrAsk, note);
        }
        // The journal stays: the next start offers the copy again. So does the mark, which tells
        // that start whether another restore has been made since.
        serverGone = back.unreachable || back.connectionLost;
        lock.leave();
        return failed(kRestoreAborted, putSaid, kNotPutBack.arg(journal.kept), QString());
    }
    StepReached("remote-restore-placed");
    wait.close();
    dropQuietly(journal.temp);
    // The copy made before the restore goes with the journal where this machine can remove it.
    const QString note = keptNote().mid(2);
    RemoteRestoreJournal::clear();
    lock.release();
    reconnectQuietly();
    finishRestore(known, note);
    return true;
}

// The restored database is brought to this program's data version, and its history learns of the
// backup it came from: it was made before that backup was, so it does not hold its row.
void MentenanceLogic::finishRestore(const KnownBackup &known, const QString &note)
{
    // The screen shows the restored state behind the message: its last backup is the one restored.
    BackupTime = known.time.isValid() ? known.time : m_clock.now();
    if (BackupTimeChanged)
        BackupTimeChanged();
    m_prompter.ShowInfoMessage(note.isEmpty() ? kRestoreDone : kRestoreDone + u"\n\r"_s + note);
    try {
        const UpgradeResult u = UpgradeDataVersion(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
        if (!u.ok)
            m_prompter.ShowErrorMessage(u.message());
    } catch (const std::exception &e) {
        m_prompter.ShowErrorMessage(errorText(e));
    }
    try {
        recordBackup(known.sum, known.time.isValid() ? known.time : m_clock.now());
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
    next.Connect = Remote ? ConnectionSettings::ConnectRemote : ConnectionSettings::ConnectLocal;
    next.Host = Remote ? host : QString();
    // The setting the program runs with: the screen closes whatever the database's state.
    const bool unchanged = next.isRemote() == previous.isRemote() && (!next.isRemote() || next.Host == previous.Host);

    // The new setting is tried before the ini file learns of it: a database this program must not
    // use (of a later data version, or shut down) is refused here, not only at the next start.
    const QString why = openUsable(next);
    if (!why.isEmpty()) {
        if (unchanged) {
            // Nothing to go back to: the screen closes, the connection stays closed (no screen
            // works on a database it must not use), and the clerk learns what to do.
            m_prompter.ShowErrorMessage(kClosedWithoutDatabase + u"\n\r"_s + why);
            return true;
        }
        // The setting before stays; the clerk may leave with it, or stay to mend the new one.
        const QString question = kConnectFailed + u"\n\r"_s + why + u"\n\r\n\r"_s
                               + kKeepPrevious.arg(previous.isRemote() ? previous.Host : kThisComputer);
        const bool leave = m_prompter.ShowYesNoMessage(question, Prompter::MB_DEFBUTTON2) == Prompter::IDYES;
        m_dm.applySettings(previous);
        if (!openUsable(previous).isEmpty())
            closeQuietly();
        return leave;
    }

    const QString oldConnect = ReadIniString(kSection, u"Connect"_s, QString());
    const QString oldIP = ReadIniString(kSection, u"IP"_s, QString());
    try {
        WriteIniString(kSection, u"Connect"_s, QString::number(next.Connect));
        WriteIniString(kSection, u"IP"_s, host);
    } catch (const std::exception &e) {
        const QString failure = errorText(e);
        try {
            WriteIniString(kSection, u"Connect"_s, oldConnect);
            WriteIniString(kSection, u"IP"_s, oldIP);
        } catch (...) {
        }
        if (unchanged) {
            // The program keeps the setting it runs with; only the file did not learn of it again.
            m_prompter.ShowErrorMessage(withReason(kConnectFailed, failure));
            return true;
        }
        closeQuietly();
        m_dm.applySettings(previous);
        reconnectQuietly();
        m_prompter.ShowErrorMessage(withReason(kConnectFailed, failure));
        return false;
    }
    IP = host;
    return true;
}

// Closes the program's connection and opens it with Settings; empty when the database is one the
// program may use. Otherwise it says why in the office's words, with what to do, and the
// connection is closed: no screen works on a database that is shut down or of a later data
// version, and a server that stopped answering is asked nothing more.
QString MentenanceLogic::openUsable(const ConnectionSettings &settings)
{
    // A server that stopped answering the close is not asked again for the same database.
    const bool sameDatabase = m_dm.settings().databaseName() == settings.databaseName();
    QString stopped;
    if (!closeQuietly(&stopped) && sameDatabase)
        return stopped + u"\n\r"_s + kRestartWhenServerRuns;
    m_dm.applySettings(settings);
    const QString name = settings.databaseName();
    try {
        // The start's look, in the start's words.
        DatabaseLook look;
        m_dm.DB_MORVINT.boundedCall([&] {
            m_dm.DB_MORVINT.open();
            look = LookAtDatabase(m_dm.DB_MORVINT, m_dm.IBTransaction1, settings.isRemote());
            m_dm.IBTransaction1.commit();
        });
        if (look.beingMade) {
            closeQuietly();
            return HalfMadeServerDatabaseMessage(settings.Host, settings.Path) + u"\n\r"_s + kRestartForRemake;
        }
        if (look.version > CurrentDataVersion) {
            closeQuietly();
            return NewerDataVersionMessage(look.version);
        }
        if (look.shutdown != 0) {
            closeQuietly();
            return ShutdownDatabaseMessage(name) + u"\n\r"_s + shutDownWhatNext();
        }
    } catch (const std::exception &e) {
        m_dm.IBTransaction1.rollbackQuietly();
        const auto *fb = dynamic_cast<const FbError *>(&e);
        const bool gone = fb && fb->isServerUnreachable();
        if (gone)
            m_dm.DB_MORVINT.abandon();
        else
            closeQuietly();
        if (fb && IsDatabaseShutdownError(fb->gdsCode()))
            return ShutdownDatabaseMessage(name) + u"\n\r"_s + shutDownWhatNext() + u"\n\r"_s + errorText(e);
        if (gone && (fb->message().startsWith(m_dm.DB_MORVINT.stoppedAnsweringMessage()) || fb->isAttachUnanswered()))
            return m_dm.DB_MORVINT.stoppedAnsweringMessage() + u"\n\r"_s + kRestartWhenServerRuns;
        if (gone)
            return ServerNotReachedMessage(settings.Host, settings.Path, m_dm.DB_MORVINT.ConnectTimeout)
                 + u"\n\r"_s + kRestartWhenServerRuns + u"\n\r"_s + errorText(e);
        return errorText(e);
    }
    return QString();
}

// False, with the office's words in Stopped, when the server stopped answering the close (which
// has let the connection go all the same).
bool MentenanceLogic::closeQuietly(QString *stopped)
{
    m_dm.IBTransaction1.rollbackQuietly();
    try {
        m_dm.DB_MORVINT.close();
    } catch (const FbError &e) {
        if (e.isServerUnreachable() && e.message().startsWith(m_dm.DB_MORVINT.stoppedAnsweringMessage())) {
            if (stopped)
                *stopped = m_dm.DB_MORVINT.stoppedAnsweringMessage();
            return false;
        }
    } catch (...) {
    }
    return true;
}
