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
