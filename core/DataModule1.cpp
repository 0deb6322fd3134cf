/*
 * Reads the DATABASE section of the ini file into ConnectionSettings and passes them to the shared
 * connection. fromIni fills each field and falls back to a default path, user and password when a
 * value is empty. applySettings copies the settings onto DB_MORVINT without connecting.
 * CheckSettingsFile and UnreadableSettingsMessage separately decide whether the file can be
 * trusted and word the notice the clerk sees. Both read Connect through the same number parsing as
 * fromIni.
 */
#include "DataModule1.h"

#include "UnitApplication.h"

#include <QDir>

#include <optional>

namespace {
const QString kSection = QStringLiteral("DATABASE");
// The account the program has always used; a setting or Firebird's own variables override it.
const QString kDefaultUser = QStringLiteral("SYSDBA");
const QString kDefaultPassword = QStringLiteral("ploverhut");

// Connect as a number (leading blanks allowed), or nothing for a text that is no number.
std::optional<int> ConnectNumber(const QString &text)
{
    // Only leading whitespace is stripped before the conversion, so " 2" reads as 2 while "2x"
    // gives no number.
    QString t = text;
    while (!t.isEmpty() && t.front().isSpace())
        t.remove(0, 1);
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}
} // namespace

int ParseConnectValue(const QString &text)
{
    // A value that is not a number becomes 0, which isRemote treats as the local database, the
    // same as ConnectLocal.
    return ConnectNumber(text).value_or(0);
}

QString ConnectionSettings::defaultDatabasePath()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\FBDATA\\MORVINT.FDB");
#else
    // When AppDataFolder is unset, the folder comes from the system's application-data path.
    const QString base = AppDataFolder.isEmpty() ? GetSpecialFolderPath(CSIDL_APPDATA) : AppDataFolder;
    return base + QStringLiteral("/quelbe/FBDATA/MORVINT.FDB");
#endif
}

QString ConnectionSettings::databaseName() const
{
    return isRemote() ? Host + QLatin1Char(':') + Path : Path;
}

ConnectionSettings ConnectionSettings::fromIni()
{
    ConnectionSettings s;
    s.Connect = ParseConnectValue(ReadIniString(kSection, QStringLiteral("Connect"), QString()));
    // The host is read only for a remote connection; otherwise it stays empty and databaseName
    // returns the bare path.
    if (s.isRemote())
        s.Host = ReadIniString(kSection, QStringLiteral("IP"), QStringLiteral("localhost"));
    s.Path = ReadIniString(kSection, QStringLiteral("Path"), QString());
    // A missing key and a blank value both come back empty, so either one takes the platform
    // default path.
    if (s.Path.isEmpty())
        s.Path = defaultDatabasePath();
    s.User = ReadIniString(kSection, QStringLiteral("User"), QString());
    if (s.User.isEmpty())
        s.User = qEnvironmentVariable("ISC_USER", kDefaultUser);
    s.Password = ReadIniString(kSection, QStringLiteral("Password"), QString());
    if (s.Password.isEmpty())
        s.Password = qEnvironmentVariable("ISC_PASSWORD", kDefaultPassword);
    return s;
}

UnreadableSettings CheckSettingsFile()
{
    QString openError;
    switch (CheckIniFile(&openError)) {
    case IniFileState::Absent:
        return {};
    case IniFileState::CannotOpen:
        return {QStringLiteral("ファイルを開けません"), openError};
    case IniFileState::NoSection:
        return {QStringLiteral("[DATABASE] などの見出しの行がありません"), QString()};
    case IniFileState::Readable:
        break;
    }
    const QString connect = ReadIniString(kSection, QStringLiteral("Connect"), QString());
    // A blank Connect passes because it reads as local; only non-blank text that is not a number
    // makes the file untrusted, for example "abc", while " 2" passes.
    if (!connect.trimmed().isEmpty() && !ConnectNumber(connect))
        return {QStringLiteral("Connect の値「%1」が数字ではありません").arg(connect), QString()};
    return {};
}

QString UnreadableSettingsMessage(const UnreadableSettings &unreadable, const QString &databasePath, bool databaseFound)
{
    QString text = QStringLiteral("設定ファイル %1 の内容を読み取れません（%2）。\n")
                       .arg(QDir::toNativeSeparators(IniFileName), unreadable.reason);
    if (databaseFound)
        text += QStringLiteral("このコンピュータのデータベース %1 を開きます。\n"
                               "メンテナンスの「データベースの設定」で接続先（ローカル、またはリモートとＩＰ）を確かめて"
                               "画面を閉じると、設定ファイルに保存されます。")
                    .arg(QDir::toNativeSeparators(databasePath));
    else
        text += QStringLiteral("接続先が分からないため、新しいデータベースは作成せず、データベースを開かずに起動します。\n"
                               "メンテナンスの「データベースの設定」で接続先（ローカル、またはリモートとＩＰ）を選んで"
                               "画面を閉じると、設定ファイルに保存されます。\n"
                               "このコンピュータで新しく使い始める場合は、設定ファイルを削除してから起動し直してください。");
    if (!unreadable.detail.isEmpty())
        text += u'\n' + unreadable.detail;
    return text;
}

TDM1::TDM1()
{
    // The transaction is made the connection's default before DataModuleCreate sets the login.
    DB_MORVINT.setDefaultTransaction(&IBTransaction1);
    IBTransaction1.setIsolation(TTransaction::Isolation::ReadCommitted);
    DataModuleCreate();
}

TDM1::~TDM1() = default;

void TDM1::DataModuleCreate()
{
    // The connection is closed first so that it reaches the newly chosen database on its next open
    // instead of staying on the old one.
    DB_MORVINT.close();
    applySettings(ConnectionSettings::fromIni());
}

void TDM1::applySettings(const ConnectionSettings &s)
{
    m_settings = s;
    DB_MORVINT.DatabaseName = s.databaseName();
    DB_MORVINT.UserName = s.User;
    DB_MORVINT.Password = s.Password;
    // The character set and dialect are fixed here, whatever the ini file contains.
    DB_MORVINT.CharacterSet = QStringLiteral("SJIS_0208");
    DB_MORVINT.SQLDialect = 1;
}
