#include "MorvintError.h"
#include "RemoteRestoreJournal.h"
#include "UnitApplication.h"

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The journal of a restore on a server as the start reads it back: only the text the restore
// wrote is believed; a file that is anything else is damaged and says nothing, least of all that
// a restore finished. What the start then does with the server's files is tst_startdatabasecheck's.
class TestRemoteRestoreJournal : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void readsBackWhatItWrote();
    void backupRestoredComesBack_data();
    void backupRestoredComesBack();
    void anythingElseIsDamaged_data();
    void anythingElseIsDamaged();
    void writeWithoutAFolderSaysSoInJapanese();
};

namespace {

RemoteRestoreJournal placing()
{
    RemoteRestoreJournal j = RemoteRestoreJournal::forDatabase(u"127.0.0.1/3050:/srv/firebird/MORVINT.FDB"_s);
    j.stage = RemoteRestoreJournal::Placing;
    j.liveCreated = u"2026-11-30T17:45:00.125"_s;
    return j;
}

const QString kSha = u"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"_s;

// Placing, with the backup being restored: its folder, when it was made and its sum.
RemoteRestoreJournal placingBackup()
{
    RemoteRestoreJournal j = placing();
    j.setBackup(u"/srv/backup/morvint"_s, QDateTime(QDate(2026, 11, 30), QTime(9, 15, 2, 250)), BackupSum{kSha, 123456});
    return j;
}

} // namespace

void TestRemoteRestoreJournal::cleanup()
{
    IniFileName.clear();
    AppDataFolder.clear();
}

void TestRemoteRestoreJournal::readsBackWhatItWrote()
{
    QTemporaryDir home;
    IniFileName = home.filePath(u"Morvint.ini"_s);
    const RemoteRestoreJournal written = placing();
    written.write();
    const RemoteRestoreJournal read = RemoteRestoreJournal::read();
    QVERIFY(!read.damaged);
    QVERIFY(!read.foreign);
    QCOMPARE(read.stage, RemoteRestoreJournal::Placing);
    QCOMPARE(read.database, written.database);
    QCOMPARE(read.temp, u"127.0.0.1/3050:/srv/firebird/TEMP_MORVINT.FDB"_s);
    QCOMPARE(read.kept, u"/srv/firebird/BEFORE_RESTORE_MORVINT.FBK"_s);
    QCOMPARE(read.liveCreated, written.liveCreated);
    // the time of the restore's mark on the server, when the restore made one, comes back too
    RemoteRestoreJournal marked = placing();
    marked.markCreated = u"2026-11-30T17:45:03.500"_s;
    marked.write();
    QCOMPARE(RemoteRestoreJournal::read().markCreated, marked.markCreated);
    QVERIFY(placing().text().indexOf("mark\t") < 0);
    // and so does the mark the restore left in the database before it kept its copy
    marked.keptId = u"0123456789ABCDEF0123456789ABCDEF"_s;
    marked.write();
    QCOMPARE(RemoteRestoreJournal::read().keptId, marked.keptId);
    QCOMPARE(RemoteRestoreJournal::read().markCreated, marked.markCreated);
    QVERIFY(placing().text().indexOf("keptid\t") < 0);
    // and the creation time of the half-made database a start found
    marked.restoredCreated = u"2026-11-30T17:46:10.375"_s;
    marked.write();
    QCOMPARE(RemoteRestoreJournal::read().restoredCreated, marked.restoredCreated);
    QCOMPARE(RemoteRestoreJournal::read().keptId, marked.keptId);
    QVERIFY(placing().text().indexOf("restored\t") < 0);
    // no journal at all is no damage
    RemoteRestoreJournal::clear();
    QVERIFY(!RemoteRestoreJournal::read().damaged);
}

void TestRemoteRestoreJournal::backupRestoredComesBack_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QDateTime>("made");
    QTest::addColumn<QString>("sha256");
    QTest::addColumn<qint64>("size");
    const QDateTime made(QDate(2026, 11, 30), QTime(9, 15, 2, 250));
    QTest::newRow("with its sum") << placingBackup().text() << u"/srv/backup/morvint"_s << made << kSha << qint64(123456);
    RemoteRestoreJournal unchecked = placing();
    unchecked.markCreated = u"2026-11-30T17:45:03.500"_s;
    unchecked.setBackup(u"C:\\バックアップ"_s, made, BackupSum());
    QTest::newRow("marked, out of this machine's reach: no sum")
        << unchecked.text() << u"C:\\バックアップ"_s << made << QString() << qint64(-1);
    // as the program before wrote it, byte for byte: read as it was, with no backup
    QTest::newRow("an older program's journal")
        << QByteArray("stage\tplacing\ndatabase\t127.0.0.1/3050:/srv/firebird/MORVINT.FDB\n"
                      "temp\t127.0.0.1/3050:/srv/firebird/TEMP_MORVINT.FDB\nkept\t/srv/firebird/BEFORE_RESTORE_MORVINT.FBK\n"
                      "created\t2026-11-30T17:45:00.125\nmark\t2026-11-30T17:45:03.500\n")
        << QString() << QDateTime() << QString() << qint64(-1);
    // a folder no journal line can hold: no backup, and the journal is still read whole
    RemoteRestoreJournal tab = placing();
    tab.setBackup(u"/srv/back\tup"_s, made, BackupSum{kSha, 1});
    QTest::newRow("a folder with a tab in it") << tab.text() << QString() << QDateTime() << QString() << qint64(-1);
}

// The backup being restored comes back as it was written, for the start to record it; a journal
// without one (an older program's) is read as before.
void TestRemoteRestoreJournal::backupRestoredComesBack()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, folder);
    QFETCH(QDateTime, made);
    QFETCH(QString, sha256);
    QFETCH(qint64, size);
    QTemporaryDir home;
    IniFileName = home.filePath(u"Morvint.ini"_s);
    QFile f(RemoteRestoreJournal::fileName());
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(text), text.size());
    f.close();
    const RemoteRestoreJournal read = RemoteRestoreJournal::read();
    QVERIFY(!read.damaged);
    QVERIFY(!read.foreign);
    QCOMPARE(read.stage, RemoteRestoreJournal::Placing);
    QCOMPARE(read.liveCreated, u"2026-11-30T17:45:00.125"_s);
    QCOMPARE(read.backupFolder, folder);
    QCOMPARE(read.backupTime(), made);
    QCOMPARE(read.backupSum.sha256, sha256);
    QCOMPARE(read.backupSum.size, size);
    QCOMPARE(read.text(), text);
}

void TestRemoteRestoreJournal::anythingElseIsDamaged_data()
{
    QTest::addColumn<QByteArray>("text");
    const QByteArray whole = placing().text();
    const qsizetype createdLine = whole.indexOf("created\t");
    QByteArray random(4096, '\0');
    QRandomGenerator bytes(41);
    for (char &c : random)
        c = char(bytes.bounded(256));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("random bytes") << random;
    QTest::newRow("cut in the middle of its last line") << whole.left(createdLine + 12);
    QTest::newRow("cut before its last line") << whole.left(createdLine);
    QTest::newRow("its lines followed by zeros") << whole + QByteArray(8192, '\0');
    QTest::newRow("no creation time, then zeros") << whole.left(createdLine) + QByteArray(8192, '\0');
    QTest::newRow("an empty creation time") << whole.left(createdLine) + "created\t\n";
    QTest::newRow("a creation time that is no time") << whole.left(createdLine) + "created\t2026-11-30\n";
    QTest::newRow("a line doubled") << whole + whole.mid(createdLine);
    QTest::newRow("a line of its own added") << whole + "note\tsomething\n";
    QTest::newRow("Windows line ends") << QByteArray(whole).replace("\n", "\r\n");
    QTest::newRow("lines out of order") << whole.mid(whole.indexOf("database\t")) + whole.left(whole.indexOf("database\t"));
    QTest::newRow("a stage it never writes") << QByteArray(whole).replace("stage\tplacing", "stage\tnone");
    QTest::newRow("a stage it does not know") << QByteArray(whole).replace("stage\tplacing", "stage\tdone");
    QTest::newRow("a control character in a name") << QByteArray(whole).replace("/srv/firebird/MORVINT", "/srv/fire\x01bird/MORVINT");
    QTest::newRow("not UTF-8") << QByteArray(whole).replace("firebird/BEFORE", "firebird\xff/BEFORE");
    QTest::newRow("a mark time that is no time") << whole + "mark\t2026-11-30\n";
    QTest::newRow("an empty mark time") << whole + "mark\t\n";
    QTest::newRow("a mark time before the creation time")
        << whole.left(createdLine) + "mark\t2026-11-30T17:45:03.500\n" + whole.mid(createdLine);
    QTest::newRow("a kept copy's mark in small letters") << whole + "keptid\t0123456789abcdef0123456789abcdef\n";
    QTest::newRow("a kept copy's mark too short") << whole + "keptid\t0123456789ABCDEF0123456789ABCDE\n";
    QTest::newRow("an empty kept copy's mark") << whole + "keptid\t\n";
    QTest::newRow("a half-made database's time that is no time") << whole + "restored\t2026-11-30\n";
    QTest::newRow("an empty half-made database's time") << whole + "restored\t\n";
    QTest::newRow("larger than any journal") << whole + QByteArray(70 * 1024, '\n');
    // the backup being restored: whole, in its place, as written, or not at all
    const QByteArray backup = placingBackup().text();
    const qsizetype folderLine = backup.indexOf("folder\t");
    const qsizetype madeLine = backup.indexOf("made\t");
    const qsizetype sumLine = backup.indexOf("sha256\t");
    const qsizetype sizeLine = backup.indexOf("size\t");
    QTest::newRow("a folder without when its backup was made") << backup.left(madeLine);
    QTest::newRow("when a backup was made, without its folder") << backup.left(folderLine) + backup.mid(madeLine, sumLine - madeLine);
    QTest::newRow("a sum without the backup") << backup.left(folderLine) + backup.mid(sumLine);
    QTest::newRow("a sum without its size") << backup.left(sizeLine);
    QTest::newRow("a size without its sum") << backup.left(sumLine) + backup.mid(sizeLine);
    QTest::newRow("a backup time that is no time") << QByteArray(backup).replace("made\t2026-11-30T09:15:02.250", "made\t2026-11-30");
    QTest::newRow("an empty folder") << QByteArray(backup).replace("folder\t/srv/backup/morvint", "folder\t");
    QTest::newRow("a sum in capitals") << QByteArray(backup).replace(kSha.toLatin1(), kSha.toUpper().toLatin1());
    QTest::newRow("a sum too short") << QByteArray(backup).replace(kSha.toLatin1(), kSha.left(63).toLatin1());
    QTest::newRow("a size below nothing") << QByteArray(backup).replace("size\t123456", "size\t-1");
    QTest::newRow("a size with a leading zero") << QByteArray(backup).replace("size\t123456", "size\t0123456");
    QTest::newRow("a size that is no number") << QByteArray(backup).replace("size\t123456", "size\t12kB");
    QTest::newRow("the backup before the creation time")
        << backup.left(whole.indexOf("created\t")) + backup.mid(folderLine) + backup.mid(createdLine, folderLine - createdLine);
    QTest::newRow("the backup's sum before its folder")
        << backup.left(folderLine) + backup.mid(sumLine) + backup.mid(folderLine, sumLine - folderLine);
}

void TestRemoteRestoreJournal::anythingElseIsDamaged()
{
    QFETCH(QByteArray, text);
    const RemoteRestoreJournal j = RemoteRestoreJournal::parse(text);
    QVERIFY(j.damaged);
    QVERIFY(!j.foreign);
    QCOMPARE(j.stage, RemoteRestoreJournal::None);
    QVERIFY(j.database.isEmpty() && j.temp.isEmpty() && j.kept.isEmpty() && j.liveCreated.isEmpty()
            && j.markCreated.isEmpty() && j.backupFolder.isEmpty() && j.backupMade.isEmpty() && !j.backupSum.isValid()
            && j.backupSum.sha256.isEmpty());

    // the same as the file the start reads
    QTemporaryDir home;
    IniFileName = home.filePath(u"Morvint.ini"_s);
    QFile f(RemoteRestoreJournal::fileName());
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(text), text.size());
    f.close();
    QVERIFY(RemoteRestoreJournal::read().damaged);
}

// With no folder for the journal a remote restore does not begin; the reason reaches the clerk
// inside the restore's failure message, in Japanese like every other.
void TestRemoteRestoreJournal::writeWithoutAFolderSaysSoInJapanese()
{
    QVERIFY(RemoteRestoreJournal::fileName().isEmpty());
    try {
        placing().write();
        QFAIL("a journal was written without a folder");
    } catch (const MorvintError &e) {
        QCOMPARE(e.message(),
                 u"データの復元の記録を置くフォルダ（設定ファイルのあるフォルダ）が決まっていないため、記録を書き込めません。"_s);
    }
}

QTEST_GUILESS_MAIN(TestRemoteRestoreJournal)
#include "tst_remoterestorejournal.moc"
