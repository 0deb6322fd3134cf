#include "DatabaseFiles.h"

#include "FbDatabase.h"
#include "MorvintError.h"
#include "StepHook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(QDir::toNativeSeparators(path)).toStdString());
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath() + u'/';
}

// Renames without replacing: the target must not exist.
bool moveTo(const QString &from, const QString &to)
{
    if (QFileInfo::exists(to))
        return false;
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    return !ec;
}

struct Journal
{
    QString aside;
    QString restored;
};

bool readJournal(const QString &file, Journal &j)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0)
            continue;
        const QString key = line.left(tab);
        if (key == u"aside"_s)
            j.aside = line.mid(tab + 1);
        else if (key == u"restored"_s)
            j.restored = line.mid(tab + 1);
    }
    return !j.aside.isEmpty();
}

// "OLD_" or "OLD<digits>_" + the database's file name: the names RestoreSwap moves a database to.
bool isAsideName(const QString &fileName, const QString &databaseName)
{
    if (!fileName.endsWith(u'_' + databaseName, Qt::CaseInsensitive) || !fileName.startsWith(u"OLD"_s, Qt::CaseInsensitive))
        return false;
    const QString counter = fileName.mid(3, fileName.size() - 3 - databaseName.size() - 1);
    for (QChar c : counter)
        if (!c.isDigit())
            return false;
    return true;
}

bool samePath(const QString &a, const QString &b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

// A journal names only the files a restore of this database works with: a database moved aside
// beside it and the temporary restore target beside it. One that names any other file was not
// written by the restore and is not acted on.
bool journalIsOurs(const Journal &j, const QString &livePath)
{
    const QFileInfo live(livePath);
    const QFileInfo aside(j.aside);
    if (!samePath(aside.absolutePath(), live.absolutePath()) || !isAsideName(aside.fileName(), live.fileName()))
        return false;
    return j.restored.isEmpty() || samePath(j.restored, RestoreTempPath(livePath));
}

} // namespace

QString RestoreTempPath(const QString &livePath)
{
    const QFileInfo info(livePath);
    return info.absolutePath() + u"/TEMP_"_s + info.fileName();
}

void ReplaceFile(const QString &from, const QString &to)
{
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    if (ec)
        throw MorvintError(QStringLiteral("%1 を %2 に置き換えられません。\n%3")
                               .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to),
                                    FileWriteErrorText(to, QString::fromLocal8Bit(ec.message()))));
}

bool SyncFile(const QString &path)
{
#ifdef _WIN32
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.flush();
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#endif
}

QString CommitSaveFile(QSaveFile &file)
{
    if (!file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        file.commit(); // throws the temporary file away
        return reason.isEmpty() ? u"the file could not be written"_s : reason;
    }
    if (!file.commit())
        return file.errorString().isEmpty() ? u"the file could not be written"_s : file.errorString();
    return QString();
}

namespace {

// Whether this user may write into the folder of Path (and Path itself when it exists). Asked of
// the system rather than read from the mode bits: a read-only mount and an immutable folder refuse
// even the administrator, who passes every mode check.
bool mayWrite(const QString &path)
{
    const QFileInfo info(path);
#ifdef _WIN32
    return QFileInfo(info.absolutePath()).isWritable() && (!info.exists() || info.isWritable());
#else
    const auto writable = [](const QString &p) { return ::access(QFile::encodeName(p).constData(), W_OK) == 0; };
    return writable(info.absolutePath()) && (!info.exists() || writable(info.absoluteFilePath()));
#endif
}

} // namespace

bool ReasonSaysDiskFull(const QString &reason)
{
    // The system's words, and the backup service's ("free disk space exhausted").
    return reason.contains(u"No space left"_s, Qt::CaseInsensitive)
        || reason.contains(u"disk space exhausted"_s, Qt::CaseInsensitive);
}

QString DiskFullText()
{
    return u"ディスクの空き容量がありません（disk full）。"_s;
}

QString FileWriteCause(const QString &path, qint64 bytesNeeded, const QString &reason)
{
    const QFileInfo info(path);
    const QStorageInfo storage(info.absolutePath());
    const bool full = storage.isValid() && storage.isReady() && storage.bytesAvailable() < bytesNeeded + 4096;
    if (full || ReasonSaysDiskFull(reason))
        return DiskFullText();
    if (!QFileInfo(info.absolutePath()).isDir())
        return u"フォルダが見つかりません。"_s;
    if (!mayWrite(path))
        return u"このフォルダに書き込む権限がありません（読み取り専用か、保護されたフォルダです）。"_s;
    return QString();
}

QString FileWriteErrorText(const QString &path, const QString &reason, qint64 bytesNeeded)
{
    QString why = FileWriteCause(path, bytesNeeded, reason);
    if (why.isEmpty())
        why = u"ファイルを書き込めませんでした。"_s;
    return reason.isEmpty() ? why : why + u'\n' + reason;
}

// ---------------------------------------------------------------------------------------------

DatabaseFileLock::DatabaseFileLock(const QString &path)
{
#ifdef _WIN32
    // An engine opens the file without sharing it: a file nobody may share is one somebody has
    // open. The handle is let go at once, as the rename that follows needs the file free; the
    // system then refuses to move a file that an engine opened meanwhile.
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        m_inUse = GetLastError() == ERROR_SHARING_VIOLATION;
    else
        CloseHandle(h);
#else
    // The engine locks the whole file with flock(): exclusively in its usual mode, shared where it
    // runs as classic server; either way this exclusive lock is refused. flock() belongs to this
    // opening of the file, so the engine of this very program counts as another holder too.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return; // no file (nothing to hold), or none this user may read: the move says why
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        m_fd = fd;
        return;
    }
    m_inUse = errno == EWOULDBLOCK;
    ::close(fd);
#endif
}

DatabaseFileLock::~DatabaseFileLock()
{
#ifndef _WIN32
    if (m_fd >= 0)
        ::close(m_fd); // gives up the lock
#endif
}

RestoreSwap::RestoreSwap(const QString &livePath, const QString &restoredPath)
    : m_live(livePath)
    , m_restored(restoredPath)
{
    const QString folder = folderOf(livePath);
    const QString name = QFileInfo(livePath).fileName();
    m_aside = folder + u"OLD_"_s + name;
    for (int n = 1; QFileInfo::exists(m_aside); ++n)
        m_aside = folder + u"OLD%1_"_s.arg(n) + name;
}

QString RestoreSwap::journalPath(const QString &livePath)
{
    return livePath + u".restore"_s;
}

void RestoreSwap::swap()
{
    const DatabaseFileLock lock(m_live);
    if (lock.inUse())
        throw DatabaseInUse(DatabaseFileInUseText(m_live));
    {
        QSaveFile journal(journalPath(m_live));
        const QByteArray text = (u"aside\t"_s + m_aside + u"\nrestored\t"_s + m_restored + u'\n').toUtf8();
        const bool written = journal.open(QIODevice::WriteOnly) && journal.write(text) == text.size();
        const QString reason = written ? CommitSaveFile(journal) : journal.errorString();
        if (!written || !reason.isEmpty())
            throw MorvintError(FileWriteErrorText(journalPath(m_live), reason, text.size()));
    }
    StepReached("restore-journal");
    const bool hadLive = QFileInfo::exists(m_live);
    if (hadLive && !moveTo(m_live, m_aside)) {
        QFile::remove(journalPath(m_live));
        throw MorvintError(u"データベースのファイルを移動できません。\n"_s + FileWriteErrorText(m_aside, QString()));
    }
    StepReached("restore-aside");
    if (!moveTo(m_restored, m_live)) {
        if (hadLive)
            moveTo(m_aside, m_live);
        QFile::remove(journalPath(m_live));
        throw MorvintError(u"復元したデータベースをデータベースの名前にできません。\n"_s + FileWriteErrorText(m_live, QString()));
    }
    StepReached("restore-placed");
}

void RestoreSwap::undo()
{
    if (QFileInfo::exists(m_aside)) {
        if (QFileInfo::exists(m_live))
            moveTo(m_live, m_restored);
        moveTo(m_aside, m_live);
    }
    if (QFileInfo::exists(m_live) && !QFileInfo::exists(m_aside))
        QFile::remove(journalPath(m_live));
}

bool RestoreSwap::discardOld()
{
    bool gone = true;
    if (QFileInfo::exists(m_aside))
        gone = QFile::moveToTrash(m_aside);
    StepReached("restore-trashed");
    QFile::remove(journalPath(m_live));
    return gone;
}

// ---------------------------------------------------------------------------------------------

DatabaseRecovery RecoverInterruptedRestore(const QString &livePath)
{
    DatabaseRecovery r;
    const QString journalFile = RestoreSwap::journalPath(livePath);
    Journal j;
    if (!QFileInfo::exists(journalFile))
        return r;
    if (!readJournal(journalFile, j)) {
        // Cut short while it was written: the swap had not begun.
        QFile::remove(journalFile);
        return r;
    }
    if (!journalIsOurs(j, livePath)) {
        QFile::remove(journalFile);
        r.outcome = DatabaseRecovery::Ignored;
        r.message = u"データの復元の記録 %1 に、このデータベースの復元では使わないファイルの名前が書かれていました。\n"
                    "記録は無視して削除しました。どのファイルも移動・削除していません。"_s.arg(QDir::toNativeSeparators(journalFile));
        return r;
    }
    const bool live = QFileInfo::exists(livePath);
    const bool aside = QFileInfo::exists(j.aside);
    const QString liveName = QDir::toNativeSeparators(livePath);
    const QString asideName = QDir::toNativeSeparators(j.aside);
    if (!live && aside) {
        if (!moveTo(j.aside, livePath)) {
            r.outcome = DatabaseRecovery::Blocked;
            r.message = u"前回中断されたデータの復元を元に戻せませんでした。\n%1 を %2 に戻してください。"_s.arg(asideName, liveName);
            return r;
        }
        if (!j.restored.isEmpty())
            QFile::remove(j.restored);
        QFile::remove(journalFile);
        r.outcome = DatabaseRecovery::RestoreUndone;
        r.message = u"前回のデータの復元は途中で中断されたため、復元前のデータベースに戻しました。"_s;
        return r;
    }
    if (live && !aside && !j.restored.isEmpty() && QFileInfo::exists(j.restored)) {
        // Cut short before the live database moved: it is still the one in place.
        QFile::remove(j.restored);
        QFile::remove(journalFile);
        r.outcome = DatabaseRecovery::RestoreUndone;
        r.message = u"前回のデータの復元は途中で中断されたため、復元前のデータベースのままです。"_s;
        return r;
    }
    if (live) {
        // The restored database had taken the live one's place: only the clearing up was left.
        const bool gone = !aside || QFile::moveToTrash(j.aside);
        QFile::remove(journalFile);
        r.outcome = gone ? DatabaseRecovery::RestoreFinished : DatabaseRecovery::OldKept;
        r.message = u"前回中断されたデータの復元を完了しました。"_s;
        if (!gone)
            r.message += u"\n復元前のデータベースをごみ箱に移せなかったため、%1 に残しています。"_s.arg(asideName);
        return r;
    }
    r.outcome = DatabaseRecovery::Blocked;
    r.message = u"データベース %1 が見つかりません。前回のデータの復元が途中で中断されています。\n"
                "復元前のデータベース %2 もありません。ごみ箱を確認してください。"_s.arg(liveName, asideName);
    return r;
}

QStringList OldDatabaseFiles(const QString &livePath)
{
    const QFileInfo info(livePath);
    QStringList out;
    const QDir dir(info.absolutePath());
    const QString name = info.fileName();
    for (const QString &f : dir.entryList(QDir::Files))
        if (isAsideName(f, name))
            out << dir.filePath(f);
    return out;
}

QStringList RemoveRestoreLeftovers(const QString &livePath)
{
    QStringList removed;
    if (QFileInfo::exists(RestoreSwap::journalPath(livePath)))
        return removed;
    const QString temp = RestoreTempPath(livePath);
    if (QFileInfo::exists(temp) && QFile::remove(temp))
        removed << temp;
    return removed;
}
