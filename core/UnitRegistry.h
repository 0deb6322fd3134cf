#pragma once
#include <QString>

// The program's machine-wide values under SOFTWARE\MOR_VINT. On Windows this is the real registry
// key; elsewhere a settings file in the per-user data folder.
inline const QString RegistryKeyMorVint = QStringLiteral("SOFTWARE\\MOR_VINT");

// Value is empty when the key or value is missing or cannot be read.
void ReadRegistryString(const QString &key, const QString &name, QString &value);
QString ReadRegistryString(const QString &key, const QString &name);
// Throws std::runtime_error when the value cannot be written.
void WriteRegistryString(const QString &key, const QString &name, const QString &value);
