#pragma once
#include "DataModule1.h"

#include <QTemporaryDir>

#include <memory>

// A fresh database file for one test case, made by the program's own schema code with the
// embedded engine and brought to the current data version. Code under test gets its connection
// (dm(), db(), tr()).
class TestDatabase
{
public:
    enum Version { Base, Current };
    explicit TestDatabase(Version v = Current);
    ~TestDatabase();

    TDM1 &dm() { return *m_dm; }
    TDatabase &db() { return m_dm->DB_MORVINT; }
    TTransaction &tr() { return m_dm->IBTransaction1; }
    QString path() const { return m_path; }
    QString dir() const { return m_dir.path(); }

    // Runs a statement on the shared connection and commits.
    void exec(const QString &sql);
    // Adds Count insurers numbered from "0", each with a 90-character address, and commits: a
    // database large enough that its backup and restore take a while.
    void addBulkRows(int count);
    // Reaches the same database file through Server, a Firebird server on this machine, with the
    // test server's login (MORVINT_TEST_PASSWORD): the connection is closed and set remote.
    void reachThrough(const QString &server);
    // Another connection to the same database file, open: another terminal's, or with User a
    // login of the office's own (the embedded engine takes the name as given).
    std::unique_ptr<TDM1> connect(const QString &user = QString());
    // Grants User every right on every table of the database and commits, so that a test can
    // revoke the one right whose loss it is about.
    void grantEveryTable(const QString &user);
    // The first column of the first row, as an integer (0 for none).
    qint64 scalar(const QString &sql);

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<TDM1> m_dm;
};
