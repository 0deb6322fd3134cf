#pragma once
#include <QString>

// Per-user folders and the per-user ini file. The globals are set once at start and then only read.
extern QString AppDataFolder;  // the user's application-data folder, no trailing separator
extern QString IniFileName;    // <AppDataFolder>/quelbe/<exe>.ini; empty when the legacy copy failed
extern QString WorkDataFolder; // <AppDataFolder>/quelbe/workdata/ (with the trailing separator)

constexpr int CSIDL_DESKTOP = 0;
constexpr int CSIDL_APPDATA = 26;

// The folder of a shell special folder number (26 application data, 0 desktop).
QString GetSpecialFolderPath(int folder);

QString ReadIniString(const QString &section, const QString &ident, const QString &defaultValue);
// Throws std::runtime_error when the file cannot be written (or IniFileName is empty).
void WriteIniString(const QString &section, const QString &ident, const QString &value);

// What the ini file holds as a whole, before any value is read from it.
enum class IniFileState {
    Absent,     // no file (or no file name): every read gives its default
    Readable,   // sections, or nothing but blank lines and comments
    CannotOpen, // there, but it cannot be opened: every read gives its default
    NoSection,  // lines, of which not one reads as a section: every read gives its default
};
// OpenError receives the system's words when the file cannot be opened.
IniFileState CheckIniFile(QString *openError = nullptr);

enum class IniMigration { NotNeeded, Copied, NoLegacyFile, Failed };

// Settles AppDataFolder, IniFileName and WorkDataFolder for the executable's base name and folder,
// copying the legacy "tessaroon.ini" from the executable's folder on a user's first start.
// On Failed, IniFileName is left empty and the caller warns "INIファイルの移行に失敗しました。".
IniMigration SettleApplicationPaths(const QString &exeBaseName, const QString &exeFolder);
