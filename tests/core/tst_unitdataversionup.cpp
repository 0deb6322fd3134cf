/*
 * Tests the data-version upgrade and first-start database handling against real Firebird databases
 * opened through TestDatabase or TDM1. Most cases build a database in a known state (base schema,
 * a hand-written version 10 or 13 picture, version 14 with parts dropped, or a newer version).
 * Each then calls UpgradeDataVersion and checks the UpgradeResult fields, the DATAVERSION rows and
 * the system tables. Other cases cover EnsureLocalDatabase creating, keeping or failing on a file,
 * connection error texts, a remote server named by an environment variable, and whether
 * ColumnSizes matches the schema's text columns.
 */
#include "ColumnSizes.h"
#include "DataModule1.h"
#include "DataModule2.h"
#include "FbDatabase.h"
#include "Schema.h"
#include "TestDatabase.h"
#include "UnitApplication.h"
#include "UnitDataVersionUp.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// What a database at data version 10 holds beyond the base schema (written out by hand, so the
// upgrade's own step list is checked against an independent picture).
const QStringList kVersion10 = {
    u"CREATE GENERATOR GEN_DATAVERSION_ID"_s,
    u"CREATE TRIGGER DATAVERSION_BI FOR DATAVERSION ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
    "IF (NEW.DATA_ID IS NULL) THEN NEW.DATA_ID = GEN_ID(GEN_DATAVERSION_ID,1); END"_s,
    u"CREATE TABLE TEMP_KYUFU_SEIKYU (RIYOUSYA_ID INTEGER NOT NULL, SEIKYU_MONTH INTEGER NOT NULL, "
    "KYUFU_MONTH INTEGER NOT NULL, SAISEIKYU_MONTH INTEGER)"_s,
    u"ALTER TABLE TEMP_KYUFU_SEIKYU ADD CONSTRAINT PK_TEMP_KYUFU_SEIKYU PRIMARY KEY (RIYOUSYA_ID, SEIKYU_MONTH, KYUFU_MONTH)"_s,
    u"CREATE INDEX M_JIGYOUSYO_SIEN_TANTO_IDX1 ON M_JIGYOUSYO_SIEN_TANTO (JIGYOUSYO_ID, SIEN_TANTOU_ID)"_s,
    u"CREATE INDEX R_KYUFU_MEISAI_IDX1 ON R_KYUFU_MEISAI (KYUFU_MONTH, RIYOUSYA_ID, JIGYOUSYO_ID)"_s,
    u"CREATE INDEX M_RIYOUSYA_SERVICE_IDX1 ON M_RIYOUSYA_SERVICE (RIYOUSYA_ID, SERVICE_ITEM, JIGYOUSYO_ID)"_s,
    u"CREATE INDEX M_RIYOUSYA_KOUHI_IDX1 ON M_RIYOUSYA_KOUHI (RIYOUSYA_ID)"_s,
    u"CREATE TABLE P_KYUFU_SEIKYU (SIKIBETU INTEGER, JIGYOUSYO_CODE VARCHAR(10), JIGYOUSYO_KUBUN INTEGER, "
    "TAISYOU_MONTH INTEGER, HOKENSYA_NO VARCHAR(10), TANISU_TANKA INTEGER, HIHOKENSYA_NO VARCHAR(10), "
    "KOUHI_FUTAN_NO VARCHAR(10), KOUHI_JUKYU_NO VARCHAR(10), BIRTHDAY INTEGER, SEX_CODE INTEGER, KAIGODO INTEGER, "
    "NINTEI_START_DATE INTEGER, NINTEI_END_DATE INTEGER, KEIKAKU_SAKUSEI_DATE INTEGER, SERVICE_CODE INTEGER, "
    "TANISU INTEGER, SEIKYUGAKU INTEGER, KAIGO_SIEN_TANTOU_NO VARCHAR(10), TEKIYOU VARCHAR(20), LOAD_NO INTEGER)"_s,
    u"CREATE INDEX P_KYUFU_SEIKYU_IDX1 ON P_KYUFU_SEIKYU (TAISYOU_MONTH, HOKENSYA_NO, KOUHI_FUTAN_NO)"_s,
    u"ALTER TABLE M_RIYOUSYA ADD KYUFU_NON_COPY INTEGER"_s,
    u"CREATE INDEX PK_M_RIYOUSYA_KAIGODO_IDX1 ON M_RIYOUSYA_KAIGODO (RIYOUSYA_ID, SUPPLY_START_DATE, SUPPLY_END_DATE)"_s,
};

// The column additions that take a version 10 database to 13, applied after kVersion10 to reach
// the version 13 state by hand.
const QStringList kVersion10To13 = {
    u"ALTER TABLE R_KYUFU_SEIKYU ADD SYOKI_KASAN_CODE INTEGER, ADD SYOKI_KASAN_TANI INTEGER, "
    "ADD RENSYOU_KASAN INTEGER, ADD RENSYOU_KASAN_CODE INTEGER, ADD RENSYOU_KASAN_TANI INTEGER"_s,
    u"ALTER TABLE P_KYUFU_SEIKYU ADD MEISAI_NO INTEGER, ADD MEISAI_KAISU INTEGER, ADD MEISAI_TANISU INTEGER, "
    "ADD SERVICE_TANISUSUM INTEGER"_s,
    u"ALTER TABLE M_JIGYOUSYO ADD KAITEI_2012 INTEGER, ADD TIIKI_KUBUN_2012 INTEGER"_s,
};

// Executes the statements in list order on the test database; a failing statement throws out of
// TestDatabase::exec, so later statements are not run.
void runAll(TestDatabase &t, const QStringList &statements)
{
    // Order matters: constraints and indexes name tables made by earlier entries.
    for (const QString &s : statements)
        t.exec(s);
}

// Counts the DATAVERSION rows for one version number, so a test can require exactly one row for 14
// (no duplicate record) or none (nothing recorded).
int versionRows(TestDatabase &t, int version)
{
    // COUNT(*) yields zero rather than no row when the version is absent, so the cast result is
    // always defined.
    return int(t.scalar(u"SELECT COUNT(*) FROM DATAVERSION WHERE VERSION_NO = %1"_s.arg(version)));
}

// RDB$RELATION_TYPE of each print work table: 0 ordinary, 4 a temporary table of each connection.
QString printTableTypes(TestDatabase &t)
{
    // The three values are joined in the fixed order P_RIYOUSYA, P_JIGYOUSYO, P_KYUFU_SEIKYU, so
    // "4,0,4" means only P_JIGYOUSYO is still ordinary.
    QStringList types;
    for (const QString &table : {u"P_RIYOUSYA"_s, u"P_JIGYOUSYO"_s, u"P_KYUFU_SEIKYU"_s})
        types << QString::number(t.scalar(u"SELECT COALESCE(RDB$RELATION_TYPE, 0) FROM RDB$RELATIONS "
                                          "WHERE RDB$RELATION_NAME = '"_s + table + u"'"_s));
    return types.join(u',');
}

// Hashes the whole file with SHA-256 so tests can show a file is byte-for-byte unchanged; a file
// that cannot be opened gives an empty QByteArray.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// QtTest runs each private slot below as one test case, in declaration order; every case builds
// its own database, so none depends on another's state.
class TestUpgrade : public QObject
{
    Q_OBJECT
private slots:
    void fromBaseSchemaRunsEveryStep();
    void fromVersion10();
    void fromVersion13WithColumnsPresent();
    void secondRunDoesNothing();
    void realFailureIsNotRecorded();
    void newerDataVersionIsRefusedUntouched();
    void backupSumColumnsAreAddedWithoutANewVersion();
    void printWorkTablesBecomeEachConnectionsOwn();
    void textColumnSizesAreTheSchemas();
    void firstStartCreatesTheDatabase();
    void existingFileIsNeverOverwritten();
    void fileThatIsNoDatabaseGivesAClearError();
    void wrongServerOrPasswordNamesTheDatabase();
    void remoteDatabaseOnTheTestServer();
};

void TestUpgrade::fromBaseSchemaRunsEveryStep()
{
    // A Base database carries no version 10 objects and no DATAVERSION row, so the stored version
    // reads as 0 and every upgrade step must run.
    TestDatabase t(TestDatabase::Base);
    const UpgradeResult r = UpgradeDataVersion(&t.db(), &t.tr());
    QVERIFY2(r.ok, qPrintable(r.message()));
    QCOMPARE(r.storedVersion, 0);
    QVERIFY(r.upgraded);
    // UpgradeDataVersion ends the transaction it used.
    QVERIFY(!t.tr().inTransaction());
    // Only one row is expected for the whole run: the steps up to 14 record a single row, not one
    // per version.
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM DATAVERSION"_s), 1);
    QCOMPARE(versionRows(t, 14), 1);
    // An empty list means every object the current version needs exists.
    QVERIFY(MissingCurrentVersionObjects(&t.db(), &t.tr()).isEmpty());
    QCOMPARE(printTableTypes(t), u"4,4,4"_s);
    // The version row's id came from the trigger of step 0 or stays empty; its date is today's.
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM DATAVERSION WHERE CAST(RECORD_DATE AS DATE) = CAST('TODAY' AS DATE)"_s), 1);
    // History tables take repeated rows; the claim log keeps its key.
    t.exec(u"INSERT INTO M_RIYOUSYA_KOUHI (RIYOUSYA_ID, KOUHI_NO) VALUES (1, 12)"_s);
    // The second identical row must be accepted, since M_RIYOUSYA_KOUHI has only a plain index,
    // not a key.
    t.exec(u"INSERT INTO M_RIYOUSYA_KOUHI (RIYOUSYA_ID, KOUHI_NO) VALUES (1, 12)"_s);
    t.exec(u"INSERT INTO TEMP_KYUFU_SEIKYU (RIYOUSYA_ID, SEIKYU_MONTH, KYUFU_MONTH, SAISEIKYU_MONTH) VALUES (1, 201505, 201504, 0)"_s);
    // Same key as the row before (RIYOUSYA_ID 1, SEIKYU_MONTH 201505, KYUFU_MONTH 201504), so the
    // primary key rejects it.
    QVERIFY_THROWS_EXCEPTION(FbError, t.exec(u"INSERT INTO TEMP_KYUFU_SEIKYU (RIYOUSYA_ID, SEIKYU_MONTH, KYUFU_MONTH) VALUES (1, 201505, 201504)"_s));
    // The failed insert leaves the transaction open; rolling back clears it before the next check.
    t.tr().rollback();
    // A service class with letters is one row per establishment and class.
    t.exec(u"INSERT INTO M_JIGYOUSYO_SERVICE (JIGYOUSYO_ID, SERVICE_CLASS) VALUES (1, 161)"_s);
    // The duplicate (JIGYOUSYO_ID 1, SERVICE_CLASS 161) pair must be refused by a key the upgrade
    // put on M_JIGYOUSYO_SERVICE.
    QVERIFY_THROWS_EXCEPTION(FbError, t.exec(u"INSERT INTO M_JIGYOUSYO_SERVICE (JIGYOUSYO_ID, SERVICE_CLASS) VALUES (1, 161)"_s));
}

void TestUpgrade::fromVersion10()
{
    TestDatabase t(TestDatabase::Base);
    runAll(t, kVersion10);
    // Marks the hand-built version 10 state as recorded, so the upgrade starts after step 10.
    t.exec(u"INSERT INTO DATAVERSION (VERSION_NO, RECORD_DATE) VALUES (10, '2012-04-01')"_s);
    // A row present before the upgrade, to show the new columns are added without losing data.
    t.exec(u"INSERT INTO M_JIGYOUSYO (JIGYOUSYO_NAME, TAJIGYOUSYO) VALUES ('本店', 0)"_s);
    const UpgradeResult r = UpgradeDataVersion(&t.db(), &t.tr());
    QVERIFY2(r.ok, qPrintable(r.message()));
    // storedVersion reports the version found before upgrading, not the one reached.
    QCOMPARE(r.storedVersion, 10);
    QCOMPARE(versionRows(t, 14), 1);
    QVERIFY(MissingCurrentVersionObjects(&t.db(), &t.tr()).isEmpty());
    // Existing rows survive and take the new columns as NULL.
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO WHERE KAITEI_2012 IS NULL AND NO_LIST_UP IS NULL"_s), 1);
}

void TestUpgrade::fromVersion13WithColumnsPresent()
{
    // Builds the version 13 state from the base schema plus the two hand-written lists.
    TestDatabase t(TestDatabase::Base);
    runAll(t, kVersion10);
    runAll(t, kVersion10To13);
    // These columns are ones that step 14 adds; having them already must not make the upgrade
    // fail, and version 14 must still be recorded.
    runAll(t, {u"ALTER TABLE M_RIYOUSYA_KAIGODO ADD SHISETSU_HOKENSYA_NO VARCHAR(10)"_s,
               u"ALTER TABLE M_JIGYOUSYO ADD NO_LIST_UP INTEGER"_s,
               u"ALTER TABLE R_KYUFU_MONTH ADD NON_SERVICE_NO INTEGER"_s});
    t.exec(u"INSERT INTO DATAVERSION (VERSION_NO, RECORD_DATE) VALUES (13, '2015-04-01')"_s);
    const UpgradeResult r = UpgradeDataVersion(&t.db(), &t.tr());
    QVERIFY2(r.ok, qPrintable(r.message()));
    QCOMPARE(r.storedVersion, 13);
    // upgraded is true because a new version row was written, even though the column additions
    // found their columns present.
    QVERIFY(r.upgraded);
    QCOMPARE(versionRows(t, 14), 1);
}

void TestUpgrade::secondRunDoesNothing()
{
    // The default TestDatabase is already at version 14, so no step is due.
    TestDatabase t; // already at 14
    // An open transaction going in must still be committed on the way out, even when there is
    // nothing to do.
    t.tr().startTransaction();
    const UpgradeResult r = UpgradeDataVersion(&t.db(), &t.tr());
    QVERIFY(r.ok);
    QCOMPARE(r.storedVersion, 14);
    QVERIFY(!r.upgraded);
    QVERIFY(!t.tr().inTransaction()); // committed
    // Still the single row of version 14; a second run adds none.
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM DATAVERSION"_s), 1);
}

void TestUpgrade::realFailureIsNotRecorded()
{
    // Version 10 claimed, but the table that steps 11 needs is missing: its column
    // additions fail for real, and the version must stay where it was.
    TestDatabase t(TestDatabase::Base);
    // Drops both the CREATE TABLE and the index for P_KYUFU_SEIKYU, so the table is absent while
    // the version row says 10.
    QStringList partial = kVersion10;
    partial.removeIf([](const QString &s) { return s.contains(u"P_KYUFU_SEIKYU"_s); });
    runAll(t, partial);
    t.exec(u"INSERT INTO DATAVERSION (VERSION_NO, RECORD_DATE) VALUES (10, '2012-04-01')"_s);
    const UpgradeResult r = UpgradeDataVersion(&t.db(), &t.tr());
    // A statement that fails on a real problem makes the whole result fail and leaves upgraded
    // false.
    QVERIFY(!r.ok);
    QVERIFY(!r.upgraded);
    QVERIFY(!t.tr().inTransaction());
    // The message must name the table the failing statement touched, so the user can see what went
    // wrong.
    QVERIFY2(r.message().contains(u"P_KYUFU_SEIKYU"_s), qPrintable(r.message()));
    // No version 14 row may be left behind after a failed step.
    QCOMPARE(versionRows(t, 14), 0);
}

void TestUpgrade::firstStartCreatesTheDatabase()
{
    // A fresh temporary directory, so no database file exists at the path used below.
    QTemporaryDir dir;
    QFile postal(dir.filePath(u"postal.tsv"_s));
    QVERIFY(postal.open(QIODevice::WriteOnly));
    // Two good lines, one code with a hyphen and one without, then a line with no tab that the
    // import must skip rather than fail on.
    postal.write("100-0001\t東京都千代田区千代田\n0600000\t北海道札幌市中央区\nbad line\n");
    postal.close();

    TDM1 dm;
    ConnectionSettings s = ConnectionSettings::fromIni();
    // Connect 0 with a path under directories that do not exist yet; EnsureLocalDatabase must
    // create them along with the file.
    s.Connect = 0;
    s.Path = dir.filePath(u"new/FBDATA/MORVINT.FDB"_s);
    dm.applySettings(s);
    // What it does is told as it goes: the database, then the postal codes in rising percents.
    QStringList steps;
    QList<int> percents;
    // Records each distinct step text once, since progress may call repeatedly with the same text,
    // and collects percents for the postal step only.
    const FirstStartProgress progress = [&](const QString &text, int percent) {
        if (steps.isEmpty() || steps.last() != text)
            steps << text;
        if (text == FirstStartPostalText)
            percents << percent;
    };
    // Created means both the database and the postal codes were made.
    QCOMPARE(EnsureLocalDatabase(dm.DB_MORVINT, dm.IBTransaction1, false, postal.fileName(), progress),
             DatabaseFileState::Created);
    QCOMPARE(steps, (QStringList{FirstStartCreatingText, FirstStartPostalText}));
    QCOMPARE(percents.first(), 0);
    QCOMPARE(percents.last(), 100);
    // Percents may repeat but never go back, from 0 up to 100.
    QVERIFY(std::is_sorted(percents.cbegin(), percents.cend()));
    QVERIFY(QFile::exists(s.Path));
    // The created file must be one the upgrade accepts.
    QVERIFY(UpgradeDataVersion(&dm.DB_MORVINT, &dm.IBTransaction1).ok);

    TDM2 dm2(dm);
    // Lookups accept the code with or without the hyphen, whichever form the file used.
    QCOMPARE(dm2.LookupAddress(u"100-0001"_s), u"東京都千代田区千代田"_s);
    QCOMPARE(dm2.LookupAddress(u"1000001"_s), u"東京都千代田区千代田"_s);
    QCOMPARE(dm2.LookupAddress(u"060-0000"_s), u"北海道札幌市中央区"_s);
    // An unknown code gives an empty string, not an error.
    QCOMPARE(dm2.LookupAddress(u"999-9999"_s), QString());

    // Without the shipped postal data the database is still made, and the caller is told.
    TDM1 bare;
    s.Path = dir.filePath(u"bare/MORVINT.FDB"_s);
    bare.applySettings(s);
    steps.clear();
    // An empty postal path still creates the database but reports CreatedWithoutPostalCodes, and
    // only the creating step is told.
    QCOMPARE(EnsureLocalDatabase(bare.DB_MORVINT, bare.IBTransaction1, false, QString(), progress),
             DatabaseFileState::CreatedWithoutPostalCodes);
    QCOMPARE(steps, QStringList{FirstStartCreatingText});
    QVERIFY(QFile::exists(s.Path));
}

void TestUpgrade::existingFileIsNeverOverwritten()
{
    TestDatabase t;
    t.exec(u"INSERT INTO KYUFU_MAXMONTH (KYUFU_MONTH) VALUES (201504)"_s);
    // Closed before hashing so the file on disk holds all written data and is not changing while
    // it is read.
    t.db().close();
    const QByteArray before = fileHash(t.path());
    bool told = false;
    // The callback flips told if EnsureLocalDatabase reports any progress at all.
    QCOMPARE(EnsureLocalDatabase(t.db(), t.tr(), false, QString(), [&](const QString &, int) { told = true; }),
             DatabaseFileState::Existed);
    QVERIFY(!told); // nothing to wait for
    // An equal hash shows the existing file was not rewritten.
    QCOMPARE(fileHash(t.path()), before);
    // The row inserted before still counts 1, so the data survived.
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM KYUFU_MAXMONTH"_s), 1);
}

void TestUpgrade::fileThatIsNoDatabaseGivesAClearError()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"MORVINT.FDB"_s);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 8192 bytes of one repeated character: a file that exists but is no Firebird database.
    f.write(QByteArray(8192, 'x'));
    f.close();
    const QByteArray before = fileHash(path);
    TDM1 dm;
    ConnectionSettings s = ConnectionSettings::fromIni();
    s.Path = path;
    dm.applySettings(s);
    // Existed only says a file is at the path; EnsureLocalDatabase must not replace it just
    // because it cannot be opened.
    QCOMPARE(EnsureLocalDatabase(dm.DB_MORVINT, dm.IBTransaction1, false, QString()), DatabaseFileState::Existed);
    TQuery q(&dm.DB_MORVINT, &dm.IBTransaction1);
    q.SQL << u"SELECT COUNT(*) FROM M_JIGYOUSYO"_s;
    try {
        q.open();
        QFAIL("a file that is no database must not open");
    } catch (const FbError &e) {
        // The error must carry the file path so the user knows which file is unusable.
        QVERIFY2(e.message().contains(path), qPrintable(e.message()));
    }
    // The failed open must not have written to the file.
    QCOMPARE(fileHash(path), before);
}

void TestUpgrade::wrongServerOrPasswordNamesTheDatabase()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(u"NOFILE.FDB"_s);
    struct Case
    {
        QString name;
        QString password;
    };
    // The first case always runs; a second, with a wrong password, runs only when a test server is
    // configured.
    QList<Case> cases = {{u"127.0.0.1/1:"_s + missing, u"pw-Secret-42"_s}}; // nothing listens on port 1
    if (!qEnvironmentVariableIsEmpty("MORVINT_TEST_SERVER"))
        cases.append({qEnvironmentVariable("MORVINT_TEST_SERVER") + u':' + missing, u"pw-Wrong-43"_s});
    for (const Case &c : cases) {
        TDatabase db;
        db.DatabaseName = c.name;
        db.UserName = u"SYSDBA"_s;
        db.Password = c.password;
        try {
            db.open();
            QFAIL("expected a connection error");
        } catch (const FbError &e) {
            // Each error must name the database it tried, host and path included.
            QVERIFY2(e.message().contains(c.name), qPrintable(e.message()));
            // The password given must not appear anywhere in the error message.
            QVERIFY2(!e.message().contains(c.password), "the password must never be shown");
        }
        QVERIFY(!db.connected());
        // A failed connect must not create the missing file.
        QVERIFY(!QFile::exists(missing));
    }
}

void TestUpgrade::remoteDatabaseOnTheTestServer()
{
    const QString host = qEnvironmentVariable("MORVINT_TEST_SERVER");
    // Without a configured server this case is skipped rather than failed.
    if (host.isEmpty())
        QSKIP("no test server (MORVINT_TEST_SERVER) in this run");
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
    const QString path = dir.filePath(u"REMOTE.FDB"_s);

    TDM1 dm;
    ConnectionSettings s;
    // Connect 2 with a host makes applySettings build the name as host, colon, path, as the next
    // check requires.
    s.Connect = 2;
    s.Host = host;
    s.Path = path;
    s.User = u"SYSDBA"_s;
    s.Password = qEnvironmentVariable("MORVINT_TEST_PASSWORD", u"ploverhut"_s);
    dm.applySettings(s);
    QCOMPARE(dm.DB_MORVINT.DatabaseName, host + u':' + path);
    CreateBaseDatabase(dm.DB_MORVINT, dm.IBTransaction1);
    QVERIFY(UpgradeDataVersion(&dm.DB_MORVINT, &dm.IBTransaction1).ok);
    TQuery q(&dm.DB_MORVINT, &dm.IBTransaction1);
    q.SQL << u"INSERT INTO M_RIYOUSYA (RIYOUSYA_NAME1) VALUES (:N) RETURNING RIYOUSYA_ID"_s;
    // Text with characters outside plain ASCII, read back below to show it crosses the server
    // unchanged.
    q.paramByName(u"N"_s).setAsString(u"髙﨑ﾃｽﾄ"_s);
    q.execSQL();
    // RETURNING hands back the id the insert produced, used to find the row again.
    const int id = q.fieldByName(u"RIYOUSYA_ID"_s).asInteger();
    dm.DB_MORVINT.close(); // commits
    q.SQL = QStringList{u"SELECT RIYOUSYA_NAME1 FROM M_RIYOUSYA WHERE RIYOUSYA_ID = :ID"_s};
    q.paramByName(u"ID"_s).setAsInteger(id);
    q.open();
    QCOMPARE(q.fieldByName(u"RIYOUSYA_NAME1"_s).asString(), u"髙﨑ﾃｽﾄ"_s);
    q.close();
    // Drop the database through the server so the temporary folder can go.
    dm.IBTransaction1.commit();
    dm.DB_MORVINT.close();
}

void TestUpgrade::newerDataVersionIsRefusedUntouched()
{
    TestDatabase t;
    // A version row above the program's own, beside the existing row for 14.
    t.exec(u"INSERT INTO DATAVERSION (VERSION_NO, RECORD_DATE) VALUES (15, '2027-04-01')"_s);
    // NO_LIST_UP is a column the upgrade would add; it staying absent proves no step ran.
    t.exec(u"ALTER TABLE M_JIGYOUSYO DROP NO_LIST_UP"_s); // something a later version might do
    const UpgradeResult r = UpgradeDataVersion(&t.db(), &t.tr());
    QVERIFY(!r.ok);
    // newer marks this refusal apart from a failed step, and its message is exactly
    // NewerDataVersionMessage(15).
    QVERIFY(r.newer);
    QCOMPARE(r.storedVersion, 15);
    QVERIFY(!r.upgraded);
    QVERIFY2(r.message().contains(u"データバージョン 15"_s), qPrintable(r.message()));
    QCOMPARE(r.message(), NewerDataVersionMessage(15));
    // nothing was run or recorded
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM DATAVERSION"_s), 2);
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = 'NO_LIST_UP'"_s), 0);
    // With rows for 14 and 15, the stored version read back is 15.
    QCOMPARE(StoredDataVersion(&t.db(), &t.tr()), 15);
}

void TestUpgrade::backupSumColumnsAreAddedWithoutANewVersion()
{
    TestDatabase t;
    const QString count = u"SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'T_BACKUP' "
                          "AND RDB$FIELD_NAME IN ('SHA256', 'FILE_SIZE')"_s;
    // A database made at version 14 by this program already has both columns.
    QCOMPARE(t.scalar(count), 2); // a new database has them
    // a database that an older program brought to version 14
    t.exec(u"ALTER TABLE T_BACKUP DROP SHA256"_s);
    t.exec(u"ALTER TABLE T_BACKUP DROP FILE_SIZE"_s);
    // A row that exists before the columns come back; it must survive and get NULL in them.
    t.exec(u"INSERT INTO T_BACKUP (FILE_NAME, BACKUP_TIME) VALUES ('/media/usb', '2026-12-01 10:00:00')"_s);
    const UpgradeResult r = UpgradeDataVersion(&t.db(), &t.tr());
    QVERIFY(r.ok);
    // The columns are restored without writing a version row, so upgraded stays false and the top
    // version stays 14.
    QVERIFY(!r.upgraded);
    QCOMPARE(t.scalar(count), 2);
    QCOMPARE(t.scalar(u"SELECT MAX(VERSION_NO) FROM DATAVERSION"_s), 14);
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM T_BACKUP WHERE SHA256 IS NULL"_s), 1);
}

// A database that an older program brought to version 14 has ordinary print work tables, shared by
// every terminal: the upgrade makes them each connection's own, with their columns and index, and
// records no new version. One that another terminal is using stays until a later start.
void TestUpgrade::printWorkTablesBecomeEachConnectionsOwn()
{
    TestDatabase t;
    QCOMPARE(printTableTypes(t), u"4,4,4"_s);
    // Replaces the connection-own print tables with ordinary ones, as an older program would have
    // left them.
    runAll(t, {u"DROP TABLE P_RIYOUSYA"_s, u"DROP TABLE P_JIGYOUSYO"_s, u"DROP TABLE P_KYUFU_SEIKYU"_s,
               u"CREATE TABLE P_RIYOUSYA (RIYOUSYA_ID INTEGER, HIHOKENSYA_NO VARCHAR(10), PRINT_NO INTEGER)"_s,
               u"CREATE TABLE P_JIGYOUSYO (JIGYOUSYO_ID INTEGER, JIGYOUSYO_CODE VARCHAR(10), PRINT_NO INTEGER)"_s});
    // Picks out only the kVersion10 and kVersion10To13 statements that make or change
    // P_KYUFU_SEIKYU, giving it its columns and index as an ordinary table.
    const auto onPrintTable = [](const QString &s) {
        return s.contains(u"TABLE P_KYUFU_SEIKYU"_s) || s.contains(u"ON P_KYUFU_SEIKYU"_s);
    };
    for (const QString &s : kVersion10 + kVersion10To13)
        if (onPrintTable(s))
            t.exec(s);
    // A leftover row from an earlier print, expected to be gone once the table is recreated.
    t.exec(u"INSERT INTO P_RIYOUSYA (RIYOUSYA_ID, PRINT_NO) VALUES (7, 1)"_s);
    QCOMPARE(printTableTypes(t), u"0,0,0"_s);

    // Another terminal is in the middle of reading P_JIGYOUSYO.
    const std::unique_ptr<TDM1> other = t.connect();
    TQuery reading(other->DB_MORVINT);
    reading.SQL << u"SELECT * FROM P_JIGYOUSYO"_s;
    reading.open();
    // The upgrade still succeeds: it converts the tables it can and leaves the busy one ordinary,
    // with no error.
    UpgradeResult r = UpgradeDataVersion(&t.db(), &t.tr());
    QVERIFY2(r.ok, qPrintable(r.message()));
    QVERIFY(!r.upgraded);
    QVERIFY(!t.tr().inTransaction());
    // Only P_JIGYOUSYO, the table being read, stayed ordinary.
    QCOMPARE(printTableTypes(t), u"4,0,4"_s);
    reading.close();
    other->DB_MORVINT.close();

    // With the other connection closed, a second run converts the remaining table.
    r = UpgradeDataVersion(&t.db(), &t.tr());
    QVERIFY2(r.ok, qPrintable(r.message()));
    QCOMPARE(printTableTypes(t), u"4,4,4"_s);
    // Still one version row: the conversions never record a new version.
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM DATAVERSION"_s), 1);
    QVERIFY(MissingCurrentVersionObjects(&t.db(), &t.tr()).isEmpty());
    // the rows were the last print's only
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM P_RIYOUSYA"_s), 0);
    // every column is there, and a row lasts past a commit on its own connection only
    t.exec(u"INSERT INTO P_KYUFU_SEIKYU (TAISYOU_MONTH, HOKENSYA_NO, LOAD_NO, MEISAI_NO, SERVICE_TANISUSUM, TEKIYOU) "
           "VALUES (201504, '131016', 1, 1, 430, '12345678901234567890')"_s);
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM P_KYUFU_SEIKYU"_s), 1);
    const std::unique_ptr<TDM1> another = t.connect();
    TQuery q(another->DB_MORVINT);
    q.SQL << u"SELECT COUNT(*) FROM P_KYUFU_SEIKYU"_s;
    q.open();
    // A new connection sees none of the row inserted on the first connection.
    QCOMPARE(q.field(0).asInt64(), 0);
}

// The screens take their edits' maximum lengths from ColumnSizes: it must know every text column of
// an upgraded database with the size the database gives it, and nothing else.
void TestUpgrade::textColumnSizesAreTheSchemas()
{
    TestDatabase t;
    TQuery q(&t.db(), &t.tr());
    // Lists each user table's column whose field type is in the listed set, with its character
    // length; the system-flag filter leaves out system tables.
    q.SQL << u"SELECT TRIM(R.RDB$RELATION_NAME) AS TABLE_NAME, TRIM(R.RDB$FIELD_NAME) AS COLUMN_NAME,"_s
          << u"  F.RDB$CHARACTER_LENGTH AS CHARS"_s
          << u"FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE"_s
          << u"JOIN RDB$RELATIONS T ON T.RDB$RELATION_NAME = R.RDB$RELATION_NAME"_s
          << u"WHERE COALESCE(T.RDB$SYSTEM_FLAG, 0) = 0 AND F.RDB$FIELD_TYPE IN (14, 37)"_s;
    QStringList inDatabase;
    for (q.open(); !q.eof(); q.next()) {
        const QString table = q.fieldByName(u"TABLE_NAME"_s).asString();
        const QString column = q.fieldByName(u"COLUMN_NAME"_s).asString();
        inDatabase << table + u'.' + column;
        // Each column the database has must be known to ColumnSize with the same character length.
        QCOMPARE(ColumnSize(table, column), q.fieldByName(u"CHARS"_s).asInteger());
    }
    QStringList known;
    for (const TextColumnSize &c : TextColumnSizes())
        known << c.table.toString() + u'.' + c.column.toString();
    // Both lists are sorted so the comparison ignores the order each source gives.
    inDatabase.sort();
    known.sort();
    // Equal lists mean ColumnSizes holds no column the database lacks and misses none it has.
    QCOMPARE(known, inDatabase);
    // Asking for a column outside the list, such as an integer id, throws MorvintError instead of
    // returning a size.
    QVERIFY_THROWS_EXCEPTION(MorvintError, ColumnSize(u"M_RIYOUSYA", u"RIYOUSYA_ID"));
}

// Runs the slots without a GUI application; the moc include is needed because the Q_OBJECT class
// is defined in this file.
QTEST_GUILESS_MAIN(TestUpgrade)
#include "tst_unitdataversionup.moc"
