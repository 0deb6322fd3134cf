#pragma once
// The SHA-256 and size of a backup file, written beside it ("MORVINT.FBK.sha256") and into the
// backup history, so that a damaged or altered backup is found before it replaces any data.

#include <QByteArray>
#include <QList>
#include <QString>

struct BackupSum
{
    QString sha256; // 64 lower-case hex digits
    qint64 size = -1;
    bool isValid() const { return sha256.size() == 64 && size >= 0; }
    bool operator==(const BackupSum &o) const { return sha256 == o.sha256 && size == o.size; }
};

// Reads the whole file. Throws std::runtime_error with the reason when it cannot be read.
BackupSum ComputeBackupSum(const QString &file);

// "<backup file>.sha256"
QString BackupSumFileName(const QString &backupFile);

// The lines "<sha256>  <size>  <file name>" of a sum file; a line of any other form is skipped.
QList<BackupSum> ParseBackupSums(const QByteArray &text);
// What lies beside a backup file as its sum file.
struct BackupSumFile
{
    enum State {
        Missing, // there is none
        Read,    // sums holds what it records
        Damaged, // it records no sum: not a file, not readable, far larger than a sum file, or none
                 // of its lines a sum (garbage, or cut short)
    } state = Missing;
    QList<BackupSum> sums;
};
// Reads at most the few kilobytes a sum file takes: a larger file is not one of ours and is not read.
BackupSumFile ReadBackupSumFile(const QString &sumFile);
// The sums recorded beside a backup file; empty when there is no sum file or it is damaged.
QList<BackupSum> ReadBackupSums(const QString &sumFile);
// Replaces the sum file in one step. Throws std::runtime_error (naming a full disk) on failure.
void WriteBackupSums(const QString &sumFile, const QString &backupName, const QList<BackupSum> &sums);

// Puts a backup that the server has just written to NewFile in the place of FinalFile: writes it
// to the disk, sums it, and replaces FinalFile and its sum file each with one rename. While the
// new file takes the old one's name the sum file knows both, so that whichever a crash leaves
// there still verifies. Returns the new file's sum; throws std::runtime_error on failure (NewFile
// is then left for the caller to remove, FinalFile as it was).
BackupSum InstallBackupFile(const QString &newFile, const QString &finalFile);
