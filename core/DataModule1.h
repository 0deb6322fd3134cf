#pragma once
#include "FbDatabase.h"

// Where the program's database is and how it logs in, read from the per-user ini file
// (section DATABASE): Connect (ConnectRemote: on another host), IP, Path, User, Password.
struct ConnectionSettings
{
    // The values of Connect the program writes; any other value reads as the local database.
    static constexpr int ConnectLocal = 1;
    static constexpr int ConnectRemote = 2;

    int Connect = 0;
    QString Host;         // for ConnectRemote
    QString Path;         // database path (on the server for a remote database)
    QString User;
    QString Password;

    bool isRemote() const { return Connect == ConnectRemote; }
    // "host:path" for a remote database, the bare path for the local one.
    QString databaseName() const;

    static ConnectionSettings fromIni();
    static QString defaultDatabasePath();
};

// Reads "Connect" the way the program always has: leading blanks allowed, 0 for anything that is
// no number.
int ParseConnectValue(const QString &text);

// Owns the program's one connection and its one shared transaction.
class TDM1
{
public:
    TDM1();
    ~TDM1();

    TDatabase DB_MORVINT;
    TTransaction IBTransaction1{&DB_MORVINT};

    // Chooses the database and sets the login; does not connect.
    void DataModuleCreate();
    void applySettings(const ConnectionSettings &s);
    const ConnectionSettings &settings() const { return m_settings; }

private:
    ConnectionSettings m_settings;
};

