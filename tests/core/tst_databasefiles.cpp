#include "BackupSum.h"
#include "DatabaseFiles.h"
#include "FbDatabase.h"
#include "Schema.h"
#include "StepHook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

// Each flow that moves database or backup files is run in a child process that is killed
// (SIGKILL, nothing flushed or cleaned up) at one named step; the parent then does what the next
// start does and checks that nothing the user had is lost or hidden.

namespace {

const char *g_killAt = nullptr;

void killAtStep(const char *step)
{
    if (g_killAt && std::strcmp(step, g_killAt) == 0)
        ::kill(::getpid(), SIGKILL);
}

QString dbLogin(TDatabase &db)
{
    db.UserName = qEnvironmentVariable("ISC_USER", u"SYSDBA"_s);
    db.Password = qEnvironmentVariable("ISC_PASSWORD", u"ploverhut"_s);
    return db.DatabaseName;
}

// A database whose KYUFU_MAXMONTH holds the one month Marker.
void makeDatabase(const QString &path, int marker)
{
    TDatabase db;
    TTransaction tr(&db);
    db.setDefaultTransaction(&tr);
    db.DatabaseName = path;
    dbLogin(db);
    CreateBaseDatabase(db, tr);
    TQuery q(&db, &tr);
    q.SQL << u"INSERT INTO KYUFU_MAXMONTH (KYUFU_MONTH) VALUES (:M)"_s;
    q.bind(u"M"_s, marker).execSQL();
    tr.commit();
    db.close();
}

// The marker month of the database at Path; throws when it does not open.
int markerOf(const QString &path)
{
    TDatabase db;
    TTransaction tr(&db);
    db.setDefaultTransaction(&tr);
    db.DatabaseName = path;
    dbLogin(db);
    TQuery q(&db, &tr);
    q.SQL << u"SELECT MAX(KYUFU_MONTH) FROM KYUFU_MAXMONTH"_s;
    q.open();
    const int m = q.field(0).asInteger();
    q.close();
    tr.commit();
    db.close();
    return m;
}

qint64 countOf(const QString &path, const QString &sql)
{
    TDatabase db;
    TTransaction tr(&db);
    db.setDefaultTransaction(&tr);
    db.DatabaseName = path;
    dbLogin(db);
    TQuery q(&db, &tr);
    q.SQL << sql;
    q.open();
    const qint64 n = q.field(0).asInt64();
    q.close();
    tr.commit();
    db.close();
    return n;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray postalData()
{
    return "100-0001\t東京都千代田区千代田\n0600000\t北海道札幌市中央区\n";
}

// The child's side: runs one flow in Dir and is killed at its step. Exit code 3 means the step
// was never reached.
int runChild(const QString &flow, const QString &dirPath)
{
    const QDir dir(dirPath);
    const QString live = dir.filePath(u"MORVINT.FDB"_s);
    try {
        if (flow == u"restore"_s) {
            RestoreSwap swap(live, dir.filePath(u"TEMP_MORVINT.FDB"_s));
            swap.swap();
            swap.discardOld();
        } else if (flow == u"firststart"_s) {
            TDatabase db;
            TTransaction tr(&db);
            db.setDefaultTransaction(&tr);
            db.DatabaseName = live;
            dbLogin(db);
            EnsureLocalDatabase(db, tr, false, dir.filePath(u"postal.tsv"_s));
        } else if (flow == u"backup"_s) {
            InstallBackupFile(dir.filePath(u"MORVINT.FBK.tmp"_s), dir.filePath(u"MORVINT.FBK"_s));
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "child failed: %s\n", e.what());
        return 2;
    }
    return 3;
}

// Runs Flow in a child killed at Step; true when it died of the kill.
bool killedAt(const QString &flow, const QString &step, const QString &dir)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"MORVINT_KILL_FLOW"_s, flow);
    env.insert(u"MORVINT_KILL_STEP"_s, step);
    env.insert(u"MORVINT_KILL_DIR"_s, dir);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(120000))
        return false;
    return child.exitStatus() == QProcess::CrashExit;
}

QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestDatabaseFiles : public QObject
{
    Q_OBJECT
private slots:
    void interruptedRestoreIsFinishedOrUndoneAtStart_data();
    void interruptedRestoreIsFinishedOrUndoneAtStart();
    void noNewDatabaseWhereAnOldOneLies();
    void interruptedFirstStartLeavesNoHalfDatabase_data();
    void interruptedFirstStartLeavesNoHalfDatabase();
    void interruptedBackupReplacementStillVerifies_data();
    void interruptedBackupReplacementStillVerifies();
    void sumFileLinesOfAnyOtherFormAreSkipped();
};

void TestDatabaseFiles::interruptedRestoreIsFinishedOrUndoneAtStart_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("expectedMarker");
    // the live database is 1, the restored one 2
    QTest::newRow("journal written") << u"restore-journal"_s << 1;
    QTest::newRow("live moved aside") << u"restore-aside"_s << 1;
    QTest::newRow("restored one placed") << u"restore-placed"_s << 2;
    QTest::newRow("old one in the trash") << u"restore-trashed"_s << 2;
}

void TestDatabaseFiles::interruptedRestoreIsFinishedOrUndoneAtStart()
{
    QFETCH(QString, step);
    QFETCH(int, expectedMarker);
    QTemporaryDir dir;
    const QString live = dir.filePath(u"MORVINT.FDB"_s);
    makeDatabase(live, 1);
    makeDatabase(dir.filePath(u"TEMP_MORVINT.FDB"_s), 2);
    QVERIFY(killedAt(u"restore"_s, step, dir.path()));
    // a kill in the middle of the swap leaves no database under the live name
    if (step == u"restore-aside"_s)
        QVERIFY(!QFileInfo::exists(live));

    TDatabase db;
    TTransaction tr(&db);
    db.setDefaultTransaction(&tr);
    db.DatabaseName = live;
    dbLogin(db);
    StartDatabase start;
    try {
        start = PrepareDatabaseAtStart(db, tr, false, QString());
    } catch (const FbError &e) {
        QFAIL(qPrintable(e.message()));
    }
    QCOMPARE(start.state, DatabaseFileState::Existed);
    QVERIFY(!start.recovery.isEmpty());
    QCOMPARE(markerOf(live), expectedMarker);
    // nothing is left beside it: the old one is back in place or in the trash
    QCOMPARE(filesIn(dir.path()), QStringList{u"MORVINT.FDB"_s});
    // the next start finds nothing left to do
    QCOMPARE(RecoverInterruptedRestore(live).outcome, DatabaseRecovery::Nothing);
}

void TestDatabaseFiles::noNewDatabaseWhereAnOldOneLies()
{
    QTemporaryDir dir;
    const QString live = dir.filePath(u"MORVINT.FDB"_s);
    makeDatabase(dir.filePath(u"OLD_MORVINT.FDB"_s), 1);
    TDatabase db;
    TTransaction tr(&db);
    db.setDefaultTransaction(&tr);
    db.DatabaseName = live;
    dbLogin(db);
    try {
        PrepareDatabaseAtStart(db, tr, false, QString());
        QFAIL("an empty database was made beside the user's old one");
    } catch (const FbError &e) {
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(dir.filePath(u"OLD_MORVINT.FDB"_s))),
                 qPrintable(e.message()));
    }
    QCOMPARE(filesIn(dir.path()), QStringList{u"OLD_MORVINT.FDB"_s});
}

void TestDatabaseFiles::interruptedFirstStartLeavesNoHalfDatabase_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("schema made, no postal codes yet") << u"first-start-schema"_s;
    QTest::newRow("postal codes loaded, not yet in place") << u"first-start-postal"_s;
}

void TestDatabaseFiles::interruptedFirstStartLeavesNoHalfDatabase()
{
    QFETCH(QString, step);
    QTemporaryDir dir;
    const QString live = dir.filePath(u"MORVINT.FDB"_s);
    writeFile(dir.filePath(u"postal.tsv"_s), postalData());
    QVERIFY(killedAt(u"firststart"_s, step, dir.path()));
    QVERIFY(!QFileInfo::exists(live));

    TDatabase db;
    TTransaction tr(&db);
    db.setDefaultTransaction(&tr);
    db.DatabaseName = live;
    dbLogin(db);
    const StartDatabase start = PrepareDatabaseAtStart(db, tr, false, dir.filePath(u"postal.tsv"_s));
    QCOMPARE(start.state, DatabaseFileState::Created);
    QVERIFY(!db.connected());
    QCOMPARE(filesIn(dir.path()), (QStringList{u"MORVINT.FDB"_s, u"postal.tsv"_s}));
    QCOMPARE(countOf(live, u"SELECT COUNT(*) FROM M_JIGYOUSYO"_s), 0);
    QCOMPARE(countOf(live, u"SELECT COUNT(*) FROM M_POST"_s), 4);
}

void TestDatabaseFiles::interruptedBackupReplacementStillVerifies_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("newInPlace");
    QTest::newRow("sum file knows both") << u"backup-sums-both"_s << false;
    QTest::newRow("new file in place") << u"backup-replaced"_s << true;
}

void TestDatabaseFiles::interruptedBackupReplacementStillVerifies()
{
    QFETCH(QString, step);
    QFETCH(bool, newInPlace);
    QTemporaryDir dir;
    const QString final = dir.filePath(u"MORVINT.FBK"_s);
    writeFile(final, QByteArray(70000, 'o'));
    WriteBackupSums(BackupSumFileName(final), u"MORVINT.FBK"_s, {ComputeBackupSum(final)});
    writeFile(final + u".tmp"_s, QByteArray(90000, 'n'));
    QVERIFY(killedAt(u"backup"_s, step, dir.path()));

    // a backup file is always there under its name, whole, and its sum is recorded beside it
    QVERIFY(QFileInfo::exists(final));
    QCOMPARE(QFileInfo(final).size(), newInPlace ? 90000 : 70000);
    QVERIFY(ReadBackupSums(BackupSumFileName(final)).contains(ComputeBackupSum(final)));
}

void TestDatabaseFiles::sumFileLinesOfAnyOtherFormAreSkipped()
{
    const QByteArray sha(64, 'a');
    const QList<BackupSum> sums = ParseBackupSums(sha + "  12  MORVINT.FBK\r\n" + "garbage\n" + sha.left(63)
                                                  + "  12  X\n" + QByteArray(64, 'g') + "  1  X\n" + sha
                                                  + "  -1  X\n" + QByteArray(64, 'B') + " 7\n");
    QCOMPARE(sums.size(), 2);
    QCOMPARE(sums[0], (BackupSum{QString::fromLatin1(sha), 12}));
    QCOMPARE(sums[1], (BackupSum{QString(64, u'b'), 7}));
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString flow = qEnvironmentVariable("MORVINT_KILL_FLOW");
    if (!flow.isEmpty()) {
        static const QByteArray step = qgetenv("MORVINT_KILL_STEP");
        g_killAt = step.constData();
        SetStepHook(killAtStep);
        return runChild(flow, qEnvironmentVariable("MORVINT_KILL_DIR"));
    }
    TestDatabaseFiles t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_databasefiles.moc"
