/*
 * Reads and writes the program's string values under a key. On Windows this goes through the
 * native registry beneath HKEY_LOCAL_MACHINE; elsewhere it goes through one ini file per key in
 * the per-user data folder. Each call opens its own QSettings on the key.
 */
#include "UnitRegistry.h"

#include "DatabaseFiles.h"
#include "MorvintError.h"
#include "UnitApplication.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<QSettings> openKey(const QString &key)
{
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QStringLiteral("HKEY_LOCAL_MACHINE\\") + key, QSettings::NativeFormat);
#else
    // One file per key, beside the per-user ini file.
    QString base = AppDataFolder.isEmpty() ? GetSpecialFolderPath(CSIDL_APPDATA) : AppDataFolder;
    // Backslashes become underscores, so SOFTWARE\MOR_VINT is kept as SOFTWARE_MOR_VINT.conf under
    // quelbe/registry.
    QString name = key;
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    const QString path = base + QStringLiteral("/quelbe/registry/") + name + QStringLiteral(".conf");
    // The folder is made first so that QSettings can create the file on the first write.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
#endif
}

} // namespace

void ReadRegistryString(const QString &key, const QString &name, QString &value)
{
    // Cleared first, so a missing value leaves the caller with an empty string and not its old
    // text.
    value.clear();
    const auto reg = openKey(key);
    const QVariant v = reg->value(name);
    if (v.isValid())
        value = v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(',')) : v.toString();
}

QString ReadRegistryString(const QString &key, const QString &name)
{
    QString v;
    ReadRegistryString(key, name, v);
    return v;
}

void WriteRegistryString(const QString &key, const QString &name, const QString &value)
{
    const auto reg = openKey(key);
    reg->setValue(name, value);
    // sync writes the value out now, so status reports on this write.
    reg->sync();
    if (reg->status() != QSettings::NoError)
        throw MorvintError(u"設定を保存できません。\n"_s + FileWriteErrorText(reg->fileName(), QString()));
}
