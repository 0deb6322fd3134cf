/*
 * Computes, stores and checks SHA-256 sums of backup files. Sum files hold lines "<hex>  <size>
 * <name>"; WriteBackupSums writes that form and ParseBackupSums reads it back, skipping anything
 * else. InstallBackupFile ties these to the rename of a new backup over the old.
 */
#include "BackupSum.h"

#include "DatabaseFiles.h"
#include "MorvintError.h"
#include "StepHook.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

using namespace Qt::StringLiterals;

BackupSum ComputeBackupSum(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw MorvintError(u"%1 を読めません。\n"_s.arg(QDir::toNativeSeparators(file)) + f.errorString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    BackupSum sum;
    sum.size = 0;
    // Reads in 1 MiB chunks so a large backup never has to fit in memory.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = f.read(buffer.data(), buffer.size());
        if (n < 0)
            throw MorvintError(u"%1 を読めません。\n"_s.arg(QDir::toNativeSeparators(file)) + f.errorString());
        if (n == 0)
            break;
        hash.addData(QByteArrayView(buffer.constData(), n));
        sum.size += n;
    }
    // toHex yields lower-case digits, the form ParseBackupSums also normalises to.
    sum.sha256 = QString::fromLatin1(hash.result().toHex());
    return sum;
}

QString BackupSumFileName(const QString &backupFile)
{
    return backupFile + u".sha256"_s;
}

QList<BackupSum> ParseBackupSums(const QByteArray &text)
{
    QList<BackupSum> out;
    for (const QByteArray &rawLine : text.split('\n')) {
        // simplified collapses the double spaces, so "<hex>  1234  MORVINT.FBK" splits into three
        // parts; a trailing carriage return goes with trimmed, and the file name is not checked.
        const QList<QByteArray> parts = rawLine.trimmed().simplified().split(' ');
        if (parts.size() < 2 || parts[0].size() != 64)
            continue;
        bool hex = true;
        for (char c : parts[0])
            hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
        bool ok = false;
        const qint64 size = parts[1].toLongLong(&ok);
        if (!hex || !ok || size < 0)
            continue;
        out.append(BackupSum{QString::fromLatin1(parts[0]).toLower(), size});
    }
    return out;
}

BackupSumFile ReadBackupSumFile(const QString &sumFile)
{
    // A sum file is a few lines; anything far larger is not one of ours.
    constexpr qint64 kLargest = 64 * 1024;
    BackupSumFile out;
    const QFileInfo info(sumFile);
    // exists is false for a link whose target is gone, so such a link counts as Damaged, not
    // Missing.
    if (!info.exists() && !info.isSymLink())
        return out;
    out.state = BackupSumFile::Damaged;
    QFile f(sumFile);
    if (!info.isFile() || info.size() > kLargest || !f.open(QIODevice::ReadOnly))
        return out;
    // A file with no valid line stays Damaged.
    out.sums = ParseBackupSums(f.read(kLargest));
    if (!out.sums.isEmpty())
        out.state = BackupSumFile::Read;
    return out;
}

QList<BackupSum> ReadBackupSums(const QString &sumFile)
{
    return ReadBackupSumFile(sumFile).sums;
}

void WriteBackupSums(const QString &sumFile, const QString &backupName, const QList<BackupSum> &sums)
{
    QByteArray text;
    for (const BackupSum &s : sums)
        text += s.sha256.toLatin1() + "  " + QByteArray::number(s.size) + "  " + backupName.toUtf8() + '\n';
    QSaveFile f(sumFile);
    const bool written = f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
    // CommitSaveFile answers an empty string on success; any text is the reason the replacement
    // failed.
    const QString reason = written ? CommitSaveFile(f) : f.errorString();
    if (!written || !reason.isEmpty())
        throw MorvintError(u"%1 を書き込めません。\n"_s.arg(QDir::toNativeSeparators(sumFile))
                          + FileWriteErrorText(sumFile, reason, text.size()));
}

BackupSum InstallBackupFile(const QString &newFile, const QString &finalFile)
{
    // A missing file also has size 0, so both a missing and an empty backup stop here.
    if (QFileInfo(newFile).size() <= 0)
        throw MorvintError(u"バックアップファイルが作成されませんでした。\n"_s + FileWriteErrorText(newFile, QString()));
    if (!SyncFile(newFile))
        throw MorvintError(u"バックアップファイルをディスクに書き込めません。\n"_s + FileWriteErrorText(newFile, QString()));
    const BackupSum sum = ComputeBackupSum(newFile);
    const QString sumFile = BackupSumFileName(finalFile);
    const QString name = QFileInfo(finalFile).fileName();
    // A damaged or missing old sum file contributes nothing, so only the new sum is written.
    QList<BackupSum> both = ReadBackupSums(sumFile);
    both.append(sum);
    // e.g. an old sum A plus new B: until the rename, the sum file lists both, so a crash before
    // it leaves the old file verifying against A and after it the new file against B.
    WriteBackupSums(sumFile, name, both);
    StepReached("backup-sums-both");
    ReplaceFile(newFile, finalFile);
    StepReached("backup-replaced");
    // After the rename only the new file exists, so the old sum is dropped.
    WriteBackupSums(sumFile, name, {sum});
    return sum;
}
