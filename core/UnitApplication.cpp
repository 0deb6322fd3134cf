#include "UnitApplication.h"

#include "Cp932.h"
#include "DatabaseFiles.h"
#include "IniText.h"
#include "MorvintError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStandardPaths>

#include <optional>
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

namespace {

// The ini file as text. A file written by Windows is in the ANSI code page (Shift-JIS); one that
// reads as UTF-8 is taken as UTF-8, so it is written back in the encoding it came in.
struct IniFileText
{
    QString text;
    bool shiftJis = false;
    bool bom = false; // UTF-8 byte-order marks in front, written back as one
    QString newline = QStringLiteral("\n");
};

// The bytes as UTF-8 text, or nothing when they are not valid UTF-8.
std::optional<QString> utf8Text(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

IniFileText readIniFile(QFile &f)
{
    QByteArray bytes = f.readAll();
    IniFileText ini;
    if (bytes.contains("\r\n"))
        ini.newline = QStringLiteral("\r\n");
    // Editors that add a mark to a file that has one already leave several; each of them is the
    // same mark, and one that stayed would hide the first section behind it.
    while (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
        ini.bom = true;
    }
    if (std::optional<QString> text = utf8Text(bytes)) {
        ini.text = *text;
    } else {
        ini.text = Cp932::decode(bytes);
        ini.shiftJis = true;
    }
    return ini;
}

} // namespace

QString ReadIniString(const QString &section, const QString &ident, const QString &defaultValue)
{
    if (IniFileName.isEmpty())
        return defaultValue;
    QFile f(IniFileName);
    if (!f.open(QIODevice::ReadOnly))
        return defaultValue;
    return IniText::value(readIniFile(f).text, section, ident).value_or(defaultValue);
}

IniFileState CheckIniFile(QString *openError)
{
    if (IniFileName.isEmpty() || !QFileInfo::exists(IniFileName))
        return IniFileState::Absent;
    QFile f(IniFileName);
    if (!f.open(QIODevice::ReadOnly)) {
        if (openError)
            *openError = f.errorString();
        return IniFileState::CannotOpen;
    }
    return IniText::readsAsIni(readIniFile(f).text) ? IniFileState::Readable : IniFileState::NoSection;
}

void WriteIniString(const QString &section, const QString &ident, const QString &value)
{
    if (IniFileName.isEmpty())
        throw MorvintError(QStringLiteral("設定ファイル（INI）の場所が決まっていません。"));
    QDir().mkpath(QFileInfo(IniFileName).absolutePath());
    IniFileText ini;
    {
        QFile f(IniFileName);
        if (f.exists() && !f.open(QIODevice::ReadOnly))
            throw MorvintError(QStringLiteral("設定ファイル（INI）を読めません。\n") + f.errorString());
        if (f.isOpen())
            ini = readIniFile(f);
    }
    const QString text = IniText::withValue(ini.text, section, ident, value, ini.newline);
    // Cp932::encode throws for a character Shift-JIS does not have, before the file is touched.
    QByteArray bytes = ini.shiftJis ? Cp932::encode(text) : text.toUtf8();
    // Half-width kana can make valid UTF-8 ("ﾃｽ" is "ý") once the line that was not is gone; such
    // a file would read back as UTF-8 with other values, so it goes on in UTF-8, values unchanged.
    if (ini.shiftJis && utf8Text(bytes))
        bytes = text.toUtf8();
    if (ini.bom)
        bytes.prepend("\xEF\xBB\xBF");
    QSaveFile out(IniFileName);
    const bool written = out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    const QString reason = written ? CommitSaveFile(out) : out.errorString();
    if (!written || !reason.isEmpty())
        throw MorvintError(QStringLiteral("設定ファイル（INI）を書き込めません。\n")
                          + FileWriteErrorText(IniFileName, reason, bytes.size()));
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
