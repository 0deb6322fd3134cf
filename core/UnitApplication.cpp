#include "UnitApplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <stdexcept>

QString AppDataFolder;
QString IniFileName;
QString WorkDataFolder;

QString GetSpecialFolderPath(int folder)
{
    switch (folder) {
    case CSIDL_APPDATA: {
#ifdef Q_OS_WIN
        QString p = qEnvironmentVariable("APPDATA");
#else
        QString p = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
        while (p.size() > 1 && (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\'))))
            p.chop(1);
        return p;
    }
    case CSIDL_DESKTOP:
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    default:
        return QString();
    }
}

QString ReadIniString(const QString &section, const QString &ident, const QString &defaultValue)
{
    if (IniFileName.isEmpty() || !QFileInfo::exists(IniFileName))
        return defaultValue;
    QSettings ini(IniFileName, QSettings::IniFormat);
    const QVariant v = ini.value(section + QLatin1Char('/') + ident);
    if (!v.isValid())
        return defaultValue;
    // A value with a comma reads back as a list; the ini holds plain text.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

void WriteIniString(const QString &section, const QString &ident, const QString &value)
{
    if (IniFileName.isEmpty())
        throw std::runtime_error("no ini file to write to");
    QDir().mkpath(QFileInfo(IniFileName).absolutePath());
    QSettings ini(IniFileName, QSettings::IniFormat);
    ini.setValue(section + QLatin1Char('/') + ident, value);
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw std::runtime_error("the ini file could not be written");
}

IniMigration SettleApplicationPaths(const QString &exeBaseName, const QString &exeFolder)
{
    AppDataFolder = GetSpecialFolderPath(CSIDL_APPDATA);
    const QString quelbe = AppDataFolder + QStringLiteral("/quelbe");
    IniFileName = quelbe + QLatin1Char('/') + exeBaseName + QStringLiteral(".ini");
    WorkDataFolder = quelbe + QStringLiteral("/workdata/");

    IniMigration result = IniMigration::NotNeeded;
    if (!QFileInfo::exists(IniFileName)) {
        QDir().mkpath(quelbe);
        const QString legacy = QDir(exeFolder).filePath(QStringLiteral("tessaroon.ini"));
        if (QFileInfo::exists(legacy)) {
            QFile::remove(IniFileName);
            if (QFile::copy(legacy, IniFileName)) {
                // A copy keeps the source's permissions; the user's own file must be writable.
                QFile::setPermissions(IniFileName, QFile::permissions(IniFileName) | QFileDevice::WriteOwner);
                result = IniMigration::Copied;
            } else {
                IniFileName.clear();
                result = IniMigration::Failed;
            }
        } else {
            result = IniMigration::NoLegacyFile;
        }
    }
    return result;
}
