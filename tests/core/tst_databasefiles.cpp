#include "BackupSum.h"
#include "DatabaseFiles.h"
#include "FbDatabase.h"
#include "HeldDatabase.h"
#include "Schema.h"
#include "StepHook.h"
#include "tarnwell.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <memory>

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

// A connection of the test's own to the database at Path, with the test's login.
struct Connection
{
    TDatabase db;
    TTransaction tr{&db};
    explicit Connection(const QString &path)
    {
        db.setDefaultTransaction(&tr);
        db.DatabaseName = path;
        dbLogin(db);
    }
};

// A database whose KYUFU_MAXMONTH holds the one month Marker.
void makeDatabase(const QString &path, int marker)
{
    Connection c(path);
    auto &[db, tr] = c;
    CreateBaseDatabase(db, tr);
    TQuery q(&db, &tr);
    q.SQL << u"INSERT INTO KYUFU_MAXMONTH (KYUFU_MONTH) VALUES (:M)"_s;
    q.bind(u"M"_s, marker).execSQL();
    tr.commit();
    db.close();
}

// A copy of the database at From whose marker month is Marker: a copy takes milliseconds, a new
// database seconds.
void copyDatabase(const QString &from, const QString &to, int marker)
{
    QFile::copy(from, to);
    Connection c(to);
    auto &[db, tr] = c;
    TQuery q(&db, &tr);
    q.SQL << u"UPDATE KYUFU_MAXMONTH SET KYUFU_MONTH = :M"_s;
    q.bind(u"M"_s, marker).execSQL();
    tr.commit();
    db.close();
}

// The marker month of the database at Path; throws when it does not open.
int markerOf(const QString &path)
{
    Connection c(path);
    auto &[db, tr] = c;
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
    Connection c(path);
    auto &[db, tr] = c;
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
            Connection c(live);
            auto &[db, tr] = c;
            EnsureLocalDatabase(db, tr, false, dir.filePath(u"postal.tsv"_s));
        } else if (flow == u"backup"_s) {
            InstallBackupFile(dir.filePath(u"MORVINT.FBK.tmp"_s), dir.filePath(u"MORVINT.FBK"_s));
        } else if (flow == u"restoreservice"_s) {
            // the restore into the temporary target, as the maintenance screen starts it
            const QByteArray temp = QFile::encodeName(RestoreTempPath(live));
            const QByteArray fbk = QFile::encodeName(dir.filePath(u"MORVINT.FBK"_s));
            TDatabase login;
            dbLogin(login);
            const QByteArray user = login.UserName.toUtf8();
            const QByteArray password = login.Password.toUtf8();
            char error[1024];
            FireRestore(temp.constData(), fbk.constData(), user.constData(), password.constData(), 0, error, sizeof error,
                        nullptr);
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

// What an engine's attach to the live database met while the swap moved it.
QString g_liveDuringSwap;
QString g_seenDuringSwap;

void openDuringSwap(const char *step)
{
    if (g_liveDuringSwap.isEmpty() || std::strcmp(step, "restore-journal") != 0)
        return;
    Connection c(g_liveDuringSwap);
    try {
        c.db.open();
        c.db.close();
        g_seenDuringSwap = u"opened"_s;
    } catch (const FbError &e) {
        g_seenDuringSwap = e.isDatabaseInUse() ? u"in use"_s : e.message();
    }
}

} // namespace

class TestDatabaseFiles : public QObject
{
    Q_OBJECT
private slots:
    void interruptedRestoreIsFinishedOrUndoneAtStart_data();
    void interruptedRestoreIsFinishedOrUndoneAtStart();
    void noNewDatabaseWhereAnOldOneLies();
    void swapMovesNothingWhileTheDatabaseIsOpen_data();
    void swapMovesNothingWhileTheDatabaseIsOpen();
    void noEngineOpensTheDatabaseWhileTheSwapMovesIt();
    void interruptedFirstStartLeavesNoHalfDatabase_data();
    void interruptedFirstStartLeavesNoHalfDatabase();
    void interruptedBackupReplacementStillVerifies_data();
    void interruptedBackupReplacementStillVerifies();
    void sumFileLinesOfAnyOtherFormAreSkipped();
    void journalNamingOtherFilesIsNotActedOn_data();
    void journalNamingOtherFilesIsNotActedOn();
    void killedRestoreLeavesNothingForTheNextStart();
    void configuredPathWithoutAFileIsAskedAbout_data();
    void configuredPathWithoutAFileIsAskedAbout();
    void pathWithAColonIsRefusedBeforeAnythingIsAskedOrMade();
    void badPostalLinesAreNamedAndTheRestLoaded();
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

    Connection c(live);
    auto &[db, tr] = c;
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

void TestDatabaseFiles::swapMovesNothingWhileTheDatabaseIsOpen_data()
{
    QTest::addColumn<bool>("otherProgram"); // isql-fb in a process of its own; else a connection of this one
    QTest::newRow("another program") << true;
    QTest::newRow("a connection of this program") << false;
}

// Moved aside under an open connection, the database would go on taking that connection's work
// into the file moved away: the swap moves nothing and says who holds it.
void TestDatabaseFiles::swapMovesNothingWhileTheDatabaseIsOpen()
{
    QFETCH(bool, otherProgram);
    if (otherProgram && HeldDatabase::Program().isEmpty())
        QSKIP("isql-fb (firebird3.0-utils) is not installed");
    QTemporaryDir dir;
    const QString live = dir.filePath(u"MORVINT.FDB"_s);
    const QString temp = dir.filePath(u"TEMP_MORVINT.FDB"_s);
    makeDatabase(live, 1);
    copyDatabase(live, temp, 2);
    std::unique_ptr<HeldDatabase> other;
    Connection own(live);
    if (otherProgram) {
        other = std::make_unique<HeldDatabase>(live);
        QVERIFY2(other->attached(), qPrintable(other->output()));
    } else {
        own.db.open();
    }

    RestoreSwap swap(live, temp);
    try {
        swap.swap();
        QFAIL("the swap moved a database that was open");
    } catch (const DatabaseInUse &e) {
        QCOMPARE(e.message(), DatabaseFileInUseText(live));
    }
    QCOMPARE(filesIn(dir.path()), (QStringList{u"MORVINT.FDB"_s, u"TEMP_MORVINT.FDB"_s}));
    if (other) {
        QVERIFY2(other->commitRow("INSERT INTO KYUFU_MAXMONTH (KYUFU_MONTH) VALUES (3)"), qPrintable(other->output()));
        QVERIFY2(other->end(), qPrintable(other->output()));
    } else {
        own.db.close();
    }
    QCOMPARE(markerOf(live), otherProgram ? 3 : 1);
    QCOMPARE(markerOf(temp), 2);
}

// From the check on, the swap holds the engine's lock on the live database: no engine opens it
// while it is moved, and the restored one takes its place.
void TestDatabaseFiles::noEngineOpensTheDatabaseWhileTheSwapMovesIt()
{
    QTemporaryDir dir;
    const QString live = dir.filePath(u"MORVINT.FDB"_s);
    makeDatabase(live, 1);
    copyDatabase(live, dir.filePath(u"TEMP_MORVINT.FDB"_s), 2);
    g_liveDuringSwap = live;
    g_seenDuringSwap.clear();
    SetStepHook(openDuringSwap);
    RestoreSwap swap(live, dir.filePath(u"TEMP_MORVINT.FDB"_s));
    try {
        swap.swap();
    } catch (const std::exception &e) {
        QFAIL(e.what());
    }
    SetStepHook(nullptr);
    g_liveDuringSwap.clear();
    QCOMPARE(g_seenDuringSwap, u"in use"_s);
    QCOMPARE(markerOf(live), 2);
    QCOMPARE(markerOf(swap.asidePath()), 1);
}

void TestDatabaseFiles::noNewDatabaseWhereAnOldOneLies()
{
    QTemporaryDir dir;
    const QString live = dir.filePath(u"MORVINT.FDB"_s);
    makeDatabase(dir.filePath(u"OLD_MORVINT.FDB"_s), 1);
    Connection c(live);
    auto &[db, tr] = c;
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

    Connection c(live);
    auto &[db, tr] = c;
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

void TestDatabaseFiles::journalNamingOtherFilesIsNotActedOn_data()
{
    QTest::addColumn<QString>("aside");    // "<dir>" the database's folder, "<other>" a folder elsewhere
    QTest::addColumn<QString>("restored");
    QTest::addColumn<bool>("liveThere");
    QTest::newRow("moved aside into another folder") << u"<other>/OLD_MORVINT.FDB"_s << u"<dir>/TEMP_MORVINT.FDB"_s << false;
    QTest::newRow("moved aside under another name") << u"<dir>/precious.txt"_s << u"<dir>/TEMP_MORVINT.FDB"_s << false;
    QTest::newRow("restored one is another file") << u"<dir>/OLD_MORVINT.FDB"_s << u"<other>/precious.txt"_s << true;
    QTest::newRow("restored one is the live one") << u"<dir>/OLD_MORVINT.FDB"_s << u"<dir>/MORVINT.FDB"_s << true;
}

// A journal that names files other than the ones a restore of this database makes (written by
// hand, by another program, or for a database since moved) makes the start touch nothing: it is
// removed, and the start says so.
void TestDatabaseFiles::journalNamingOtherFilesIsNotActedOn()
{
    QFETCH(QString, aside);
    QFETCH(QString, restored);
    QFETCH(bool, liveThere);
    QTemporaryDir dir;
    QTemporaryDir other;
    const QString live = dir.filePath(u"MORVINT.FDB"_s);
    auto place = [&](QString path) { return path.replace(u"<dir>"_s, dir.path()).replace(u"<other>"_s, other.path()); };
    aside = place(aside);
    restored = place(restored);
    // the files it names hold something of value
    if (liveThere)
        makeDatabase(live, 1);
    writeFile(aside, "precious aside");
    if (restored != live)
        writeFile(restored, "precious restored");
    writeFile(RestoreSwap::journalPath(live), (u"aside\t"_s + aside + u"\nrestored\t"_s + restored + u'\n').toUtf8());
    const QStringList before = filesIn(dir.path()) + filesIn(other.path());

    const DatabaseRecovery r = RecoverInterruptedRestore(live);
    QCOMPARE(r.outcome, DatabaseRecovery::Ignored);
    QVERIFY2(r.message.contains(u"記録は無視して削除しました"_s), qPrintable(r.message));
    QStringList after = before;
    after.removeAll(u"MORVINT.FDB.restore"_s);
    QCOMPARE(filesIn(dir.path()) + filesIn(other.path()), after);
    QFile f(aside);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("precious aside"));
    if (liveThere)
        QCOMPARE(markerOf(live), 1);
}

// A restore killed while the backup library writes the temporary target leaves a half database
// of the size of the whole one beside the live one: the next start removes it, and the live
// database is as it was.
void TestDatabaseFiles::killedRestoreLeavesNothingForTheNextStart()
{
    QTemporaryDir dir;
    const QString live = dir.filePath(u"MORVINT.FDB"_s);
    makeDatabase(live, 1);
    {
        Connection c(live);
        auto &[db, tr] = c;
        TQuery q(&db, &tr);
        q.SQL << u"INSERT INTO M_HOKENSYA (HOKENSYA_NO, HOKENSYA_NAME, HOKENSYA_ADDR1) VALUES (:NO, 'X', :A)"_s;
        for (int k = 0; k < 20000; ++k)
            q.bind(u"NO"_s, QString::number(k)).bind(u"A"_s, QString(90, u'A')).execSQL();
        tr.commit();
        db.close();
        char error[1024];
        const QByteArray user = db.UserName.toUtf8();
        const QByteArray password = db.Password.toUtf8();
        QCOMPARE(FireBuckup(QFile::encodeName(live).constData(), QFile::encodeName(dir.filePath(u"MORVINT.FBK"_s)).constData(),
                            user.constData(), password.constData(), 0, error, sizeof error),
                 int(TARNWELL_OK));
    }
    // the child restores; it is killed once the temporary target has grown
    const QString temp = RestoreTempPath(live);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"MORVINT_KILL_FLOW"_s, u"restoreservice"_s);
    env.insert(u"MORVINT_KILL_STEP"_s, u"none"_s);
    env.insert(u"MORVINT_KILL_DIR"_s, dir.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    QDeadlineTimer deadline(120000);
    while (!deadline.hasExpired() && QFileInfo(temp).size() < 256 * 1024 && child.state() == QProcess::Running)
        QThread::msleep(1);
    QCOMPARE(child.state(), QProcess::Running);
    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished(30000));
    QVERIFY(QFileInfo::exists(temp));

    Connection c(live);
    auto &[db, tr] = c;
    const StartDatabase start = PrepareDatabaseAtStart(db, tr, false, QString());
    QCOMPARE(start.state, DatabaseFileState::Existed);
    QCOMPARE(filesIn(dir.path()), (QStringList{u"MORVINT.FBK"_s, u"MORVINT.FDB"_s}));
    QCOMPARE(markerOf(live), 1);
    QCOMPARE(countOf(live, u"SELECT COUNT(*) FROM M_HOKENSYA"_s), 20000);
}

void TestDatabaseFiles::configuredPathWithoutAFileIsAskedAbout_data()
{
    QTest::addColumn<bool>("create");
    QTest::newRow("declined") << false;
    QTest::newRow("accepted") << true;
}

// A path that names no file (a typing error, a folder renamed) is asked about before anything is
// made there; declined, nothing is created and the start goes on without a database.
void TestDatabaseFiles::configuredPathWithoutAFileIsAskedAbout()
{
    QFETCH(bool, create);
    QTemporaryDir dir;
    makeDatabase(dir.filePath(u"MORVINT.FDB"_s), 1);
    const QString typo = dir.filePath(u"MORVNT.FDB"_s);
    Connection c(typo);
    auto &[db, tr] = c;
    QStringList asked;
    const StartDatabase start = PrepareDatabaseAtStart(db, tr, false, QString(), {}, [&](const QString &path) {
        asked << path;
        return create;
    });
    QCOMPARE(asked, QStringList{typo});
    QVERIFY(NewDatabaseQuestion(typo).contains(QDir::toNativeSeparators(typo)));
    QCOMPARE(start.state, create ? DatabaseFileState::CreatedWithoutPostalCodes : DatabaseFileState::NotCreated);
    QCOMPARE(QFileInfo::exists(typo), create);
    QCOMPARE(markerOf(dir.filePath(u"MORVINT.FDB"_s)), 1);
}

// Firebird reads what stands before a colon as a server's name: a path of this computer with one
// cannot be opened, nor is it a server. The start says so before it asks about or makes anything.
void TestDatabaseFiles::pathWithAColonIsRefusedBeforeAnythingIsAskedOrMade()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a:b/MORVINT.FDB"_s);
    Connection c(path);
    auto &[db, tr] = c;
    QStringList asked;
    try {
        PrepareDatabaseAtStart(db, tr, false, QString(), {}, [&](const QString &p) {
            asked << p;
            return true;
        });
        QFAIL("a path the engine cannot open was taken");
    } catch (const FbError &e) {
        QVERIFY2(e.message().contains(u"このコンピュータのデータベースのパスに「:」が含まれています。"_s), qPrintable(e.message()));
        QVERIFY(!e.isServerUnreachable());
    }
    QVERIFY(asked.isEmpty());
    QVERIFY(!QFileInfo::exists(dir.filePath(u"a:b"_s)));
}

// A postal file with lines the table cannot hold: the first start still makes the database with
// every other line, and its warning names the file and each line passed over.
void TestDatabaseFiles::badPostalLinesAreNamedAndTheRestLoaded()
{
    QTemporaryDir dir;
    const QString postal = dir.filePath(u"postal.tsv"_s);
    writeFile(postal, "100-0001\t東京都千代田区千代田\n"
                      "100-0002\t東京都千代田区\xF0\x9F\x98\x80皇居外苑\n" // a character outside Shift-JIS
                      "100-0003\t東京都\xFF\xFE千代田区\n"                  // bytes that are no UTF-8
                      + QByteArray("100-0004\t") + QString(300, u'あ').toUtf8() + "\n"
                      + "0600000\t北海道札幌市中央区\n");
    const QString live = dir.filePath(u"MORVINT.FDB"_s);
    Connection c(live);
    auto &[db, tr] = c;
    const StartDatabase start = PrepareDatabaseAtStart(db, tr, false, postal);
    QCOMPARE(start.state, DatabaseFileState::Created);
    QCOMPARE(countOf(live, u"SELECT COUNT(*) FROM M_POST"_s), 4);
    const QString w = start.postalWarning;
    QVERIFY2(w.startsWith(u"郵便番号データ "_s + QDir::toNativeSeparators(postal)), qPrintable(w));
    QVERIFY2(w.contains(u"\n2 行目：Shift-JIS で表せない文字「😀」があります"_s), qPrintable(w));
    QVERIFY2(w.contains(u"\n3 行目：UTF-8 として読めないバイトがあります"_s), qPrintable(w));
    QVERIFY2(w.contains(u"\n4 行目：住所が 300 文字あり、200 文字までしか入りません"_s), qPrintable(w));
    QVERIFY(!w.contains(u"1 行目"_s) && !w.contains(u"5 行目"_s));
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
