/*
 * Picks the default save folder (the desktop if it exists, else home) and builds a submission
 * file's path from a folder and a name.
 */
#include "ClaimFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

QString DefaultSaveFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir())
        return QDir::toNativeSeparators(desktop);
    return QDir::toNativeSeparators(QDir::homePath());
}

QString SubmissionFilePath(const QString &Folder, const QString &Name)
{
    // Separators are normalised both ways, so either style of folder is accepted. On Windows,
    // "C:\Data" and "ABC" give "C:\Data\ABC.CSV".
    return QDir::toNativeSeparators(QDir(QDir::fromNativeSeparators(Folder)).filePath(Name + u".CSV"_s));
}
