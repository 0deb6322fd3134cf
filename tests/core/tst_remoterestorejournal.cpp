#include "MorvintError.h"
#include "RemoteRestoreJournal.h"
#include "UnitApplication.h"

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
    // no journal at all is no damage
    RemoteRestoreJournal::clear();
    QVERIFY(!RemoteRestoreJournal::read().damaged);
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
    QTest::newRow("larger than any journal") << whole + QByteArray(70 * 1024, '\n');
}

void TestRemoteRestoreJournal::anythingElseIsDamaged()
{
    QFETCH(QByteArray, text);
    const RemoteRestoreJournal j = RemoteRestoreJournal::parse(text);
    QVERIFY(j.damaged);
    QVERIFY(!j.foreign);
    QCOMPARE(j.stage, RemoteRestoreJournal::None);
    QVERIFY(j.database.isEmpty() && j.temp.isEmpty() && j.kept.isEmpty() && j.liveCreated.isEmpty()
            && j.markCreated.isEmpty());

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
