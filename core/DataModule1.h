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

// Why the ini file gives no connection the program can trust: it cannot be opened, not one of its
// lines reads as a section, or its Connect is no number. Such a file reads as the local default
// database, as a missing file does, though a clerk who wrote it may have meant another.
struct UnreadableSettings
{
    QString reason; // in the clerk's words; empty when the file is absent or reads as settings
    QString detail; // the system's own words, when it gave any

    bool isEmpty() const { return reason.isEmpty(); }
};
UnreadableSettings CheckSettingsFile();

// What the start says of such a file: which file and why, which database it opened or that it made
// none (DatabaseFound: the local one was there), and what the clerk can do.
QString UnreadableSettingsMessage(const UnreadableSettings &unreadable, const QString &databasePath, bool databaseFound);

// Owns the program's one connection and its one shared transaction. The shared transaction stays
// open between saves (a save commits what is open, starts, writes and commits; the work tables
// ride in it until then), and every screen, report and writer reads in it: it runs at
// ReadCommitted, so that what a screen loads is what was committed when it loaded, another
// terminal's saves too, beside this program's own work not yet committed. (A claim file's run,
// which reads the file's rows and its log's in two statements, and a benefit-management file's
// run, which reads its caller's check, its rows and the establishments in several, start it as a
// snapshot for that run.)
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

