/*
 * Gives each test case its own database file, copied from a template that is built once per
 * version and per test program, then opened through a fresh TDM1 with the ini's settings and the
 * copy's path. The helpers run SQL on that connection's transaction. exec and addBulkRows commit
 * their work, while scalar only reads. connect opens a second connection to the same database,
 * optionally as another user, and reachThrough points the first connection at another server.
 */
#include "TestDatabase.h"

#include "Schema.h"
#include "UnitDataVersionUp.h"

#include <QFile>
#include <QTest>

namespace {

// Making a database (schema, then the upgrade) takes seconds; copying a finished one takes
// milliseconds. Each version is made once per test program, by the program's own schema code,
// and every test case gets a copy of it.
QString templateFile(TestDatabase::Version v)
{
    // Static so that the templates outlive each test case. Each version's path stays empty until
    // its file is made, and later calls return it at once.
    static QTemporaryDir dir;
    static QString made[2];
    QString &path = made[v];
    if (!path.isEmpty())
        return path;
    if (!dir.isValid())
        qFatal("no folder for the template database");
    const QString file = dir.filePath(v == TestDatabase::Current ? QStringLiteral("CURRENT.FDB")
                                                                 : QStringLiteral("BASE.FDB"));
    TDM1 maker;
    ConnectionSettings s = ConnectionSettings::fromIni();
    s.Connect = 1;
    s.Path = file;
    maker.applySettings(s);
    CreateBaseDatabase(maker.DB_MORVINT, maker.IBTransaction1);
    if (v == TestDatabase::Current) {
        const UpgradeResult r = UpgradeDataVersion(&maker.DB_MORVINT, &maker.IBTransaction1);
        if (!r.ok)
            qFatal("test database upgrade failed: %s", qPrintable(r.message()));
    }
    // The template is closed before the first copy is taken of it.
    maker.DB_MORVINT.close();
    path = file;
    return path;
}

} // namespace

TestDatabase::TestDatabase(Version v)
{
    const QString source = templateFile(v);
    m_path = m_dir.filePath(QStringLiteral("MORVINT.FDB"));
    // m_path is a file that does not yet exist in this object's own folder, which the copy needs.
    if (!QFile::copy(source, m_path))
        qFatal("cannot copy the template database to %s", qPrintable(m_path));
    m_dm = std::make_unique<TDM1>();
    ConnectionSettings s = ConnectionSettings::fromIni();
    s.Connect = 1;
    s.Path = m_path;
    m_dm->applySettings(s);
    m_dm->DB_MORVINT.open();
}

TestDatabase::~TestDatabase()
{
    // Closing may throw, and a destructor must not let an exception out.
    try {
        m_dm->DB_MORVINT.close();
    } catch (...) {
    }
}

void TestDatabase::exec(const QString &sql)
{
    TQuery q(&db(), &tr());
    q.SQL << sql;
    q.execSQL();
    tr().commit();
}

std::unique_ptr<TDM1> TestDatabase::connect(const QString &user)
{
    auto dm = std::make_unique<TDM1>();
    ConnectionSettings s = m_dm->settings();
    if (!user.isEmpty())
        s.User = user;
    dm->applySettings(s);
    dm->DB_MORVINT.open();
    return dm;
}

void TestDatabase::grantEveryTable(const QString &user)
{
    QStringList tables;
    {
        // The scope ends this query before the grants run on the same transaction.
        TQuery q(&db(), &tr());
        // User tables have a system flag of null or 0, and the names are trimmed of their padding.
        q.SQL << QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
        for (q.open(); !q.eof(); q.next())
            tables << q.field(0).asString();
    }
    for (const QString &table : std::as_const(tables))
        exec(QStringLiteral("GRANT ALL ON %1 TO %2").arg(table, user));
}

qint64 TestDatabase::scalar(const QString &sql)
{
    TQuery q(&db(), &tr());
    q.SQL << sql;
    q.open();
    // An empty result gives 0, the same as a row holding 0.
    return q.eof() ? 0 : q.field(0).asInt64();
}

void TestDatabase::addBulkRows(int count)
{
    TQuery q(&db(), &tr());
    q.SQL << QStringLiteral("INSERT INTO M_HOKENSYA (HOKENSYA_NO, HOKENSYA_NAME, HOKENSYA_ADDR1) VALUES (:NO, 'X', :ADDR)");
    const QString address(90, QLatin1Char('A'));
    // For count 3, the keys '0', '1' and '2' are inserted, each with a 90-character address, all
    // in one commit.
    for (int k = 0; k < count; ++k)
        q.bind(QStringLiteral("NO"), QString::number(k)).bind(QStringLiteral("ADDR"), address).execSQL();
    tr().commit();
}

void TestDatabase::reachThrough(const QString &server)
{
    // The connection stays closed after the new settings are applied.
    db().close();
    ConnectionSettings s = m_dm->settings();
    s.Connect = 2;
    s.Host = server;
    s.User = QStringLiteral("SYSDBA");
    s.Password = qEnvironmentVariable("MORVINT_TEST_PASSWORD", QStringLiteral("ploverhut"));
    m_dm->applySettings(s);
}
