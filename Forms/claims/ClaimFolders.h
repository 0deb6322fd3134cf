#pragma once
// Where the submission screens save their files when the user has not chosen a folder yet, how a
// folder and a file name make the file's path, and the claim month both screens refuse.

#include <QString>

// The user's desktop folder when it exists, else the home folder.
QString DefaultSaveFolder();

// Folder + Name + ".CSV", joined with the platform's separator.
QString SubmissionFilePath(const QString &Folder, const QString &Name);

// A file claims services already given: its claim month comes after every service month in it.
inline const char16_t *const SeikyuBeforeKyufuText = u"提供年月以前の請求年月は設定できません。再度設定をしなおしてください。";
