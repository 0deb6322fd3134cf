#include "TestDatabase.h"

#include "Schema.h"
#include "UnitDataVersionUp.h"

#include <QTest>

TestDatabase::TestDatabase(Version v)
{
    m_path = m_dir.filePath(QStringLiteral("MORVINT.FDB"));
    m_dm = std::make_unique<TDM1>();
    ConnectionSettings s = ConnectionSettings::fromIni();
    s.Connect = 1;
    s.Path = m_path;
    m_dm->applySettings(s);
    CreateBaseDatabase(m_dm->DB_MORVINT, m_dm->IBTransaction1);
    if (v == Current) {
        const UpgradeResult r = UpgradeDataVersion(&m_dm->DB_MORVINT, &m_dm->IBTransaction1);
        if (!r.ok)
            qFatal("test database upgrade failed: %s", qPrintable(r.message()));
    }
    m_previous = DM1;
    DM1 = m_dm.get();
}

TestDatabase::~TestDatabase()
{
    DM1 = m_previous;
    try {
        m_dm->DB_MORVINT.close();
    } catch (...) {
    }
    if (m_previous)
        TDatabase::setProgramDatabase(&m_previous->DB_MORVINT);
}

void TestDatabase::exec(const QString &sql)
{
    TQuery q(&db(), &tr());
    q.SQL << sql;
    q.execSQL();
    tr().commit();
}

qint64 TestDatabase::scalar(const QString &sql)
{
    TQuery q(&db(), &tr());
    q.SQL << sql;
    q.open();
    return q.eof() ? 0 : q.field(0).asInt64();
}

void TestDatabase::addBulkRows(int count)
{
    TQuery q(&db(), &tr());
    q.SQL << QStringLiteral("INSERT INTO M_HOKENSYA (HOKENSYA_NO, HOKENSYA_NAME, HOKENSYA_ADDR1) VALUES (:NO, 'X', :ADDR)");
    const QString address(90, QLatin1Char('A'));
    for (int k = 0; k < count; ++k)
        q.bind(QStringLiteral("NO"), QString::number(k)).bind(QStringLiteral("ADDR"), address).execSQL();
    tr().commit();
}

void TestDatabase::reachThrough(const QString &server)
{
    db().close();
    ConnectionSettings s = m_dm->settings();
    s.Connect = 2;
    s.Host = server;
    s.User = QStringLiteral("SYSDBA");
    s.Password = qEnvironmentVariable("MORVINT_TEST_PASSWORD", QStringLiteral("ploverhut"));
    m_dm->applySettings(s);
}
