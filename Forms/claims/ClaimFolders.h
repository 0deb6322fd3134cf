#pragma once
// Where the submission screens save their files when the user has not chosen a folder yet, and
// how a folder and a file name make the file's path.

#include <QString>

// The user's desktop folder when it exists, else the home folder.
QString DefaultSaveFolder();

// Folder + Name + ".CSV", joined with the platform's separator.
QString SubmissionFilePath(const QString &Folder, const QString &Name);
