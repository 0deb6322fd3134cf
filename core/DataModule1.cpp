#include "DataModule1.h"

#include "UnitApplication.h"


namespace {
const QString kSection = QStringLiteral("DATABASE");
// The account the program has always used; a setting or Firebird's own variables override it.
const QString kDefaultUser = QStringLiteral("SYSDBA");
const QString kDefaultPassword = QStringLiteral("ploverhut");
} // namespace

int ParseConnectValue(const QString &text)
{
    QString t = text;
    while (!t.isEmpty() && t.front().isSpace())
        t.remove(0, 1);
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? v : 0;
}

QString ConnectionSettings::defaultDatabasePath()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\FBDATA\\MORVINT.FDB");
#else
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
    if (s.isRemote())
        s.Host = ReadIniString(kSection, QStringLiteral("IP"), QStringLiteral("localhost"));
    s.Path = ReadIniString(kSection, QStringLiteral("Path"), QString());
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

TDM1::TDM1()
{
    DB_MORVINT.setDefaultTransaction(&IBTransaction1);
    DataModuleCreate();
}

TDM1::~TDM1() = default;

void TDM1::DataModuleCreate()
{
    DB_MORVINT.close();
    applySettings(ConnectionSettings::fromIni());
}

void TDM1::applySettings(const ConnectionSettings &s)
{
    m_settings = s;
    DB_MORVINT.DatabaseName = s.databaseName();
    DB_MORVINT.UserName = s.User;
    DB_MORVINT.Password = s.Password;
    DB_MORVINT.CharacterSet = QStringLiteral("SJIS_0208");
    DB_MORVINT.SQLDialect = 1;
}
