// One view of the database for a check and the reads it lets through: what is pending is
// committed when it opens, the check and every read after it see the database as it stood then,
// whatever another terminal commits meanwhile, and only commit() keeps what was written in it.
#include "DataModule1.h"
#include "FbDatabase.h"
#include "OneView.h"
#include "TestDatabase.h"
#include "TwoTerminals.h"

#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

class TestOneView : public QObject
{
    Q_OBJECT
private slots:
    void readsTheDatabaseAsItStoodWhenOpened();
    void keepsOnlyWhatIsCommitted_data();
    void keepsOnlyWhatIsCommitted();
};

namespace {
void addInsurer(TDM1 &dm, int id)
{
    TQuery q(dm.DB_MORVINT);
    q.SQL << u"INSERT INTO M_HOKENSYA (HOKENSYA_ID, HOKENSYA_NO) VALUES (:ID, :NO)"_s;
    q.bind(u"ID"_s, id).bind(u"NO"_s, QString::number(id)).execSQL();
}

const QString kInsurers = u"SELECT COUNT(*) FROM M_HOKENSYA"_s;
} // namespace

// This terminal's pending row is committed as the view opens (the other terminal sees it); a row
// the other terminal commits after the check is read neither by the check nor by the reads after
// it, until the view has ended.
void TestOneView::readsTheDatabaseAsItStoodWhenOpened()
{
    if (TwoTerminals::server().isEmpty())
        QSKIP("no Firebird server (MORVINT_TEST_SERVER unset)");
    TestDatabase t;
    TwoTerminals office(t);
    addInsurer(office.first(), 1);
    qint64 seenByCheck = -1;
    {
        TOneView view(office.first(), [&] {
            seenByCheck = TwoTerminals::scalar(office.first(), kInsurers);
            addInsurer(office.second(), 2);
            office.second().IBTransaction1.commit();
            return true;
        });
        QVERIFY(view.passed());
        QCOMPARE(seenByCheck, 1);
        QCOMPARE(TwoTerminals::scalar(office.second(), kInsurers), 2);
        QCOMPARE(TwoTerminals::scalar(office.first(), kInsurers), 1);
    }
    QVERIFY(!office.first().IBTransaction1.inTransaction());
    QCOMPARE(TwoTerminals::scalar(office.first(), kInsurers), 2);
}

// A row written in the view: kept by commit(), gone when the check refuses, when the view ends
// without commit(), and when the check throws (which propagates).
void TestOneView::keepsOnlyWhatIsCommitted_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<qint64>("kept");
    QTest::newRow("committed") << u"commit"_s << qint64(1);
    QTest::newRow("ended without commit") << u"end"_s << qint64(0);
    QTest::newRow("check refused") << u"refuse"_s << qint64(0);
    QTest::newRow("check failed") << u"throw"_s << qint64(0);
}

void TestOneView::keepsOnlyWhatIsCommitted()
{
    QFETCH(QString, way);
    QFETCH(qint64, kept);
    TestDatabase t;
    const auto check = [&] {
        addInsurer(t.dm(), 7);
        if (way == u"throw"_s)
            throw std::runtime_error("check failed");
        return way != u"refuse"_s;
    };
    bool thrown = false;
    try {
        TOneView view(t.dm(), check);
        QCOMPARE(view.passed(), way != u"refuse"_s);
        if (way == u"commit"_s)
            view.commit();
    } catch (const std::runtime_error &) {
        thrown = true;
    }
    QCOMPARE(thrown, way == u"throw"_s);
    QVERIFY(!t.tr().inTransaction());
    QCOMPARE(t.scalar(kInsurers), kept);
}

QTEST_GUILESS_MAIN(TestOneView)
#include "tst_oneview.moc"
