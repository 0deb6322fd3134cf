#include "Clock.h"
#include "DataModule1.h"
#include "FbDatabase.h"
#include "FormMentenanceLogic.h"
#include "HeldDatabase.h"
#include "RecordingWait.h"
#include "RemoteRestoreJournal.h"
#include "PrivateServer.h"
#include "SilentServer.h"
#include "StallingProxy.h"
#include "UnitDataVersionUp.h"
#include "ScriptedFolderChooser.h"
#include "ScriptedPrompter.h"
#include "ServerBound.h"
#include "TarnwellBackupService.h"
#include "BackupSum.h"
#include "ConnectionProbe.h"
#include "Schema.h"
#include "StepHook.h"
#include "TestDatabase.h"
#include "UnitApplication.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QProcess>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocale>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

#include <functional>
#include <memory>
#include <optional>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The library, but its restore can be made to claim a success that did not happen (it leaves a
// file at the target that is no database), and its replacement of a live database can be made
// to fail after it has already overwritten the database. Once it has restored the temporary
// database of a restore on a server, it does what it is told (afterTemp).
class LyingRestore : public TarnwellBackupService
{
public:
    bool lie = false;
    bool failLiveReplace = false;
    int restores = 0;
    int forceRestores = 0;
    int backups = 0;
    std::function<void()> beforeTemp;
    std::function<void()> afterTemp;
    Result forceRestore(const QString &db, const QString &file, const Login &login) override
    {
        ++forceRestores;
        if (beforeTemp && db.contains(u"/TEMP_"_s))
            beforeTemp();
        Result r = TarnwellBackupService::forceRestore(db, file, login);
        if (failLiveReplace && !db.contains(u"TEMP_"_s) && !file.contains(u"BEFORE_RESTORE_"_s))
            return Result{false, false, false, u"replacement broke off"_s};
        if (r.ok && afterTemp && db.contains(u"/TEMP_"_s))
            afterTemp();
        return r;
    }
    Result backup(const QString &db, const QString &file, const Login &login) override
    {
        ++backups;
        return TarnwellBackupService::backup(db, file, login);
    }
    Result restore(const QString &db, const QString &file, const Login &login) override
    {
        ++restores;
        if (!lie)
            return TarnwellBackupService::restore(db, file, login);
        QFile f(db);
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(8192, 'x'));
        return Result{true, false, false, QString()};
    }
};

const QString kBackupDone = u"バックアップは正常に終了しました。"_s;
const QString kBackupFailed = u"バックアップは異常終了しました。再度バックアップを行ってください。"_s;
const QString kBackingUp = u"バックアップ中です．．．\nしばらくお待ちください。"_s;
const QString kRestoring = u"リストア中です．．．．．\nしばらくお待ちください。"_s;
const QString kAskRestore = u"yesno:データの復元を行います。よろしいですか？:256"_s;
const QString kUnverifiable = u"yesno:このバックアップファイルには検査用の記録（SHA-256）がないため、壊れていないか確かめられません。\n"
                              "それでも復元しますか？:256"_s;
const QString kSumMismatch = u"error:バックアップファイルが作成時の記録と一致しません。壊れているか、書き換えられています。\n"
                             "データの復元は行いませんでした。"_s;
const QString kRestoreFailed = u"error:データの復元は失敗しました。"_s;
const QString kBackupFileDamaged = u"バックアップファイルが途中で切れているか、壊れています。データベースは復元前のままです。\n"
                                   "別のバックアップファイルから復元してください。"_s;

QString sha256Of(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A box says what happened, whether the database changed and what to do in Japanese; the server's
// or the system's own words (a line without a Japanese letter) come only after all of that.
bool japaneseFirst(const QString &box)
{
    const auto japanese = [](const QString &line) {
        for (const QChar c : line)
            if (c.unicode() >= 0x3000)
                return true;
        return false;
    };
    const QStringList lines = QString(box).replace(u"\n\r"_s, u"\n"_s).split(u'\n', Qt::SkipEmptyParts);
    bool detail = false;
    for (const QString &line : lines) {
        if (!japanese(line))
            detail = true;
        else if (detail)
            return false;
    }
    return !lines.isEmpty() && japanese(lines.first());
}

// Shuts the database down on its server as a cut restore leaves it (the administrator may still
// attach in single mode, nobody in full).
bool shutDown(const ConnectionSettings &s, bool full)
{
    QProcess gfix;
    gfix.start(u"fbsvcmgr"_s, {s.Host + u":service_mgr"_s, u"user"_s, s.User, u"password"_s, s.Password,
                                u"action_properties"_s, u"dbname"_s, s.Path, u"prp_shutdown_mode"_s,
                                full ? u"prp_sm_full"_s : u"prp_sm_single"_s, u"prp_force_shutdown"_s, u"0"_s});
    return gfix.waitForFinished(30000) && gfix.exitCode() == 0;
}

bool bringOnline(const ConnectionSettings &s)
{
    QProcess gfix;
    gfix.start(u"fbsvcmgr"_s, {s.Host + u":service_mgr"_s, u"user"_s, s.User, u"password"_s, s.Password,
                                u"action_properties"_s, u"dbname"_s, s.Path, u"prp_online_mode"_s, u"prp_sm_normal"_s});
    return gfix.waitForFinished(30000) && gfix.exitCode() == 0;
}

// The journal a restore cut while it wrote over the database leaves on this machine.
void writePlacingJournal(const QString &database)
{
    RemoteRestoreJournal j = RemoteRestoreJournal::forDatabase(database);
    j.stage = RemoteRestoreJournal::Placing;
    j.liveCreated = u"2026-12-14T08:00:00.000"_s;
    j.write();
}

struct Fixture
{
    TestDatabase t;
    QTemporaryDir home;
    ScriptedPrompter prompter;
    ScriptedFolderChooser folders;
    RecordingWait wait;
    LyingRestore library;
    FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(8, 30, 15))};
    MentenanceLogic logic{t.dm(), prompter, folders, wait, library, clock};

    Fixture()
    {
        IniFileName = home.filePath(u"Morvint.ini"_s);
        TQuery q(&t.db(), &t.tr());
        q.SQL << u"INSERT INTO M_HOKENSYA (HOKENSYA_NO, HOKENSYA_NAME) VALUES ('131016', :NAME)"_s;
        q.paramByName(u"NAME"_s).setAsString(u"千代田区"_s);
        q.execSQL();
        t.tr().commit();
    }
    ~Fixture() { IniFileName.clear(); }

    QString folder(const QString &name) const { return home.filePath(name); }
    QString makeFolder(const QString &name) const
    {
        QDir().mkpath(folder(name));
        return folder(name);
    }
    QString knownName()
    {
        TQuery q(&t.db(), &t.tr());
        q.SQL << u"SELECT HOKENSYA_NAME FROM M_HOKENSYA WHERE HOKENSYA_NO = '131016'"_s;
        q.open();
        const QString name = q.eof() ? QString() : q.fieldByName(u"HOKENSYA_NAME"_s).asString();
        q.close();
        t.tr().commit();
        return name;
    }
    void rename(const QString &name) { t.exec(u"UPDATE M_HOKENSYA SET HOKENSYA_NAME = '"_s + name + u"' WHERE HOKENSYA_NO = '131016'"_s); }
    qint64 historyRows() { return t.scalar(u"SELECT COUNT(*) FROM T_BACKUP"_s); }
    // Each history row as "folder|time|SHA-256|size".
    QStringList history()
    {
        QStringList rows;
        TQuery q(&t.db(), &t.tr());
        q.SQL << u"SELECT FILE_NAME, BACKUP_TIME, SHA256, FILE_SIZE FROM T_BACKUP ORDER BY BACKUP_ID"_s;
        for (q.open(); !q.eof(); q.next())
            rows << q.field(0).asString() + u'|' + q.field(1).asDateTime().toString(Qt::ISODate) + u'|'
                        + q.field(2).asString() + u'|' + QString::number(q.field(3).asInt64());
        q.close();
        t.tr().commit();
        return rows;
    }
    QString historyRow(const QString &folder, const QByteArray &backup) const
    {
        return folder + u'|' + clock.now().toString(Qt::ISODate) + u'|' + sha256Of(backup) + u'|'
             + QString::number(backup.size());
    }
    // The restore's question without the lines that name the backup (restoreNamesTheBackup checks them).
    QStringList log() const
    {
        QStringList out;
        for (const auto &e : prompter.log)
            out << e.kind + u':' + e.text.section(u"\n\n復元するバックアップ："_s, 0, 0)
                       + (e.kind == u"yesno"_s ? u':' + QString::number(e.flags) : QString());
        return out;
    }
};

// A small disk (tmpfs) mounted over a folder for as long as it lives.
struct SmallDisk
{
    QString at;
    bool mounted = false;
    SmallDisk(const QString &folder, const QString &size)
        : at(folder)
    {
        mounted = QProcess::execute(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size="_s + size, u"tmpfs"_s, at}) == 0;
        if (mounted)
            QFile::setPermissions(at, QFileDevice::Permissions(0x7777));
    }
    ~SmallDisk()
    {
        if (mounted)
            QProcess::execute(u"umount"_s, {at});
    }
};

} // namespace

class TestMentenance : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void formCreateShowsSettingAndLastBackup();
    void pickerSetsFolderAndRefusesTheDatabaseFolder_data();
    void pickerSetsFolderAndRefusesTheDatabaseFolder();
    void backupWritesFileAndCommittedHistoryRow();
    void backupQuestionsAndRefusals_data();
    void backupQuestionsAndRefusals();
    void failedBackupIsSaidAndKeepsTheOldFile();
    void backupFolderThatCannotBeWrittenIsSaid_data();
    void backupFolderThatCannotBeWrittenIsSaid();
    void restoreRoundTrip();
    void restoreRefusedWhileAnotherProgramHoldsTheDatabase_data();
    void restoreRefusedWhileAnotherProgramHoldsTheDatabase();
    void flippedByteIsRefusedBeforeAnyRestore_data();
    void flippedByteIsRefusedBeforeAnyRestore();
    void backupWithoutRecordedSumIsRestoredOnlyAfterAQuestion_data();
    void backupWithoutRecordedSumIsRestoredOnlyAfterAQuestion();
    void damagedSumFileIsSaidToBeDamaged_data();
    void damagedSumFileIsSaidToBeDamaged();
    void unreadHistorySumsAreSaidAndNothingIsRestored();
    void restoreQuestionsAndRefusals_data();
    void restoreQuestionsAndRefusals();
    void damagedBackupLeavesTheLiveDatabaseAsItWas_data();
    void damagedBackupLeavesTheLiveDatabaseAsItWas();
    void connectionSettingIsTestedBeforeItIsWritten_data();
    void connectionSettingIsTestedBeforeItIsWritten();
    void remoteSettingBackupAndRestoreThroughTheServer();
    void foreignBackupIsAskedAboutWhateverTheHistoryHolds_data();
    void foreignBackupIsAskedAboutWhateverTheHistoryHolds();
    void unusableDatabaseIsRefusedWhenChosen_data();
    void unusableDatabaseIsRefusedWhenChosen();
    void remoteBackupOntoAFullServerDiskKeepsTheOldOne();
    void silentServerEndsBackupAndRestoreAtTheConnectTimeout_data();
    void silentServerEndsBackupAndRestoreAtTheConnectTimeout();
    void serverFolderOutOfThisMachinesReach();
    void fullDiskOutOfReachKeepsAWholeBackupThatRestoreFinds();
    void restoreNamesTheBackupAndShowsWhatItRestored();
    void stoppedServerEndsBackupAndRestoreAtTheTimeout_data();
    void stoppedServerEndsBackupAndRestoreAtTheTimeout();
    void restoreFromAStoppedServerEndsAfterOneWait();
    void restoreEndsWhenTheServerStopsAtTheDropOfItsTemporaryDatabase();
    void serverStoppingAtACheckOfTheRestoredDatabaseIsOneWaitAndOneBox_data();
    void serverStoppingAtACheckOfTheRestoredDatabaseIsOneWaitAndOneBox();
    void stoppedServerIsSaidAlikeByEveryStep_data();
    void stoppedServerIsSaidAlikeByEveryStep();
    void restoreQuestionGivesTheBackupFilesOwnTime_data();
    void restoreQuestionGivesTheBackupFilesOwnTime();
    void secondTerminalsRestoreIsRefusedWhileOneIsUnderWay_data();
    void secondTerminalsRestoreIsRefusedWhileOneIsUnderWay();
    void terminalOpeningTheDatabaseWhileItIsPlacedChangesNothing();
    void markLeftByAnEndedRestoreIsTakenOver();
    void halfRestoredDatabaseIsNotKeptOverTheWayBack();
    void screenClosesWhateverTheDatabasesState_data();
    void screenClosesWhateverTheDatabasesState();
    void backupOfAHalfMadeDatabaseIsNotRestored();
    void newSettingThatFailsOffersTheSettingBefore_data();
    void newSettingThatFailsOffersTheSettingBefore();
    void shutDownDatabaseIsNotBackedUpOrRestoredAndSaysWhatToDo_data();
    void shutDownDatabaseIsNotBackedUpOrRestoredAndSaysWhatToDo();
    void serverStoppingAsTheBackupIsRecordedIsOneWait();
    void serverStoppingWhileTheDatabaseIsKeptOrPlacedIsOneWait_data();
    void serverStoppingWhileTheDatabaseIsKeptOrPlacedIsOneWait();
    void serverKilledWhileTheDatabaseIsPlacedIsSaidInJapanese();
    void databaseOpenElsewhereIsRefusedBeforeTheServerWritesAnything();
    void folderTheServerDoesNotHaveIsSaidSo_data();
    void folderTheServerDoesNotHaveIsSaidSo();
};

void TestMentenance::initTestCase()
{
    // Nothing of this program reads its standard input: the restore must not either.
    QVERIFY(std::freopen("/dev/null", "r", stdin));
}

void TestMentenance::formCreateShowsSettingAndLastBackup()
{
    Fixture f;
    f.logic.load();
    QCOMPARE(f.logic.Remote, false);
    QCOMPARE(f.logic.IP, QString());
    QCOMPARE(f.logic.DatabasePath, f.t.path());
    QCOMPARE(f.logic.FileName, QString());
    QVERIFY(!f.logic.BackupTime.isValid());
    QCOMPARE(f.logic.backupTimeText(), QString());

    WriteIniString(u"DATABASE"_s, u"Connect"_s, u" 2"_s);
    WriteIniString(u"DATABASE"_s, u"IP"_s, u"server1"_s);
    f.t.exec(u"INSERT INTO T_BACKUP (FILE_NAME, BACKUP_TIME) VALUES ('/old', '2026-01-02 03:04:05')"_s);
    f.t.exec(u"INSERT INTO T_BACKUP (FILE_NAME, BACKUP_TIME) VALUES ('/newer', '2025-01-02 03:04:05')"_s);
    f.logic.load();
    QCOMPARE(f.logic.Remote, true);
    QCOMPARE(f.logic.IP, u"server1"_s);
    QCOMPARE(f.logic.FileName, u"/newer"_s); // the last row written, not the latest time
    QCOMPARE(f.logic.BackupTime, QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
    QVERIFY(!f.logic.backupTimeText().isEmpty());
    QCOMPARE(f.logic.backupFileName(), u"MORVINT.FBK"_s);
    QCOMPARE(f.logic.restoreTempPath(), f.t.dir() + u"/TEMP_MORVINT.FDB"_s);
    QVERIFY(f.prompter.log.isEmpty());
}

void TestMentenance::pickerSetsFolderAndRefusesTheDatabaseFolder_data()
{
    QTest::addColumn<bool>("choose");
    QTest::addColumn<QString>("chosen"); // "<db>" stands for the database's folder
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QStringList>("expectedLog");
    const QStringList same{u"error:同一のフォルダへのバックアップはできません。"_s};
    QTest::newRow("another folder") << true << u"/media/usb"_s << u"/media/usb"_s << QStringList();
    QTest::newRow("database folder") << true << u"<db>"_s << u"<db>"_s << same;
    QTest::newRow("database folder with separator") << true << u"<db>/"_s << u"<db>/"_s << same;
    QTest::newRow("cancelled") << false << u"/media/usb"_s << u"/start"_s << QStringList();
}

void TestMentenance::pickerSetsFolderAndRefusesTheDatabaseFolder()
{
    QFETCH(bool, choose);
    QFETCH(QString, chosen);
    QFETCH(QString, expectedText);
    QFETCH(QStringList, expectedLog);
    Fixture f;
    chosen.replace(u"<db>"_s, f.t.dir());
    expectedText.replace(u"<db>"_s, f.t.dir());
    f.logic.FileName = u"/start"_s;
    f.folders.choose = choose;
    f.folders.folder = chosen;
    f.logic.chooseBackupFolder();
    QCOMPARE(f.folders.titles, QStringList{u"バックアップ先フォルダの選択"_s});
    QCOMPARE(f.folders.starts, QStringList{u"/start"_s});
    QCOMPARE(f.logic.FileName, expectedText);
    QCOMPARE(f.log(), expectedLog);
}

void TestMentenance::backupWritesFileAndCommittedHistoryRow()
{
    Fixture f;
    // a folder name that would break a statement built from text
    const QString folder = f.makeFolder(u"o'brien 退避"_s);
    f.logic.FileName = folder;
    QVERIFY(f.logic.backup());
    QCOMPARE(f.log(), QStringList{u"info:"_s + kBackupDone});
    QCOMPARE(f.wait.shown, QStringList{kBackingUp});
    QVERIFY(!f.wait.open);
    QVERIFY(QFileInfo(folder + u"/MORVINT.FBK"_s).size() > 0);
    QVERIFY(!QFile::exists(folder + u"/MORVINT.FBK.tmp"_s));
    QCOMPARE(f.logic.BackupTime, f.clock.now());
    // its SHA-256 and size beside it, in the form sha256sum shows them
    const QByteArray backup = readAll(folder + u"/MORVINT.FBK"_s);
    QCOMPARE(readAll(folder + u"/MORVINT.FBK.sha256"_s),
             sha256Of(backup).toLatin1() + "  " + QByteArray::number(backup.size()) + "  MORVINT.FBK\n");
    QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{u"MORVINT.FBK"_s, u"MORVINT.FBK.sha256"_s}));

    // a rollback of the shared transaction afterwards cannot take the row away
    f.t.tr().startTransaction();
    TQuery q(&f.t.db(), &f.t.tr());
    q.SQL << u"DELETE FROM M_HOKENSYA"_s;
    q.execSQL();
    f.t.tr().rollback();
    QCOMPARE(f.history(), QStringList{f.historyRow(folder, backup)});

    // and the screen shows it when it opens again
    f.logic.FileName.clear();
    f.logic.load();
    QCOMPARE(f.logic.FileName, folder);
}

void TestMentenance::backupQuestionsAndRefusals_data()
{
    QTest::addColumn<QString>("fileName");  // under the test's home; "<db>" for the database's folder
    QTest::addColumn<bool>("oldBackup");     // an old MORVINT.FBK lies in the folder
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("expectedLog");
    QTest::addColumn<bool>("backedUp");
    const QString notFound = u"error:バックアップ先が見つかりませんでした。設定しなおしてください。"_s;
    const QString create = u"yesno:バックアップ先が存在しません。新しく作成しますか？:256"_s;
    const QString overwrite = u"yesno:既に同名のファイルが存在します。上書きしてもよろしいですか？:0"_s;
    const QList<int> yes{Prompter::IDYES};
    const QList<int> no{Prompter::IDNO};
    QTest::newRow("no folder given") << QString() << false << QList<int>() << QStringList{notFound} << false;
    QTest::newRow("parent folder missing") << u"home/none/bk"_s << false << QList<int>() << QStringList{notFound} << false;
    QTest::newRow("database folder") << u"<db>"_s << false << QList<int>()
                                     << QStringList{u"error:同一のフォルダへのバックアップはできません。"_s} << false;
    QTest::newRow("database folder with separator") << u"<db>/"_s << false << QList<int>()
                                                    << QStringList{u"error:同一のフォルダへのバックアップはできません。"_s} << false;
    QTest::newRow("new folder declined") << u"home/new"_s << false << no
                                         << QStringList{create, u"info:バックアップは中断しました。"_s} << false;
    QTest::newRow("new folder made") << u"home/new"_s << false << yes << QStringList{create, u"info:"_s + kBackupDone} << true;
    QTest::newRow("overwrite declined") << u"home/bk"_s << true << no << QStringList{overwrite} << false;
    QTest::newRow("overwrite accepted") << u"home/bk/"_s << true << yes << QStringList{overwrite, u"info:"_s + kBackupDone} << true;
}

void TestMentenance::backupQuestionsAndRefusals()
{
    QFETCH(QString, fileName);
    QFETCH(bool, oldBackup);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, expectedLog);
    QFETCH(bool, backedUp);
    Fixture f;
    f.makeFolder(u"home/bk"_s);
    if (oldBackup)
        writeFile(f.folder(u"home/bk/MORVINT.FBK"_s), "old");
    if (fileName.startsWith(u"home"_s))
        fileName = f.folder(fileName);
    fileName.replace(u"<db>"_s, f.t.dir());
    const QString target = QDir(fileName.isEmpty() ? f.t.dir() : fileName).filePath(u"MORVINT.FBK"_s);
    const QByteArray before = readAll(target);

    f.logic.FileName = fileName;
    f.prompter.answers = answers;
    QCOMPARE(f.logic.backup(), backedUp);
    QCOMPARE(f.log(), expectedLog);
    QVERIFY(f.prompter.unexpectedQuestions.isEmpty());
    QVERIFY(!f.wait.open);
    QCOMPARE(f.wait.closes, f.wait.shown.size());
    QCOMPARE(f.historyRows(), backedUp ? 1 : 0);
    if (backedUp)
        QVERIFY(readAll(target).size() > 3);
    else
        QCOMPARE(readAll(target), before);
    QVERIFY(!QFile::exists(f.t.dir() + u"/MORVINT.FBK"_s));
}

void TestMentenance::backupFolderThatCannotBeWrittenIsSaid_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("an immutable folder") << u"immutable"_s;
    QTest::newRow("a read-only disk") << u"read-only"_s;
    QTest::newRow("read-only for the server only") << u"server"_s;
}

// A backup folder that may not be written, for the administrator too, who passes every mode
// check: made immutable, a read-only disk, or a folder that this machine writes and the server
// sees read-only (a server of the test's own, with the folder bound read-only in a mount namespace
// of its own). What happened and what to do come in the office's words, the server's own after
// them; the old backup and the history are as they were.
void TestMentenance::backupFolderThatCannotBeWrittenIsSaid()
{
    QFETCH(QString, how);
    Fixture f;
    const QString folder = f.makeFolder(u"bk"_s);
    writeFile(folder + u"/MORVINT.FBK"_s, "old");
    std::optional<QScopeGuard<std::function<void()>>> undo;
    std::unique_ptr<PrivateServer> server;
    QString head = u"バックアップ先のフォルダにバックアップファイルを作成できませんでした。フォルダが読み取り専用か、書き込みが許可されていないと考えられます。\n"
                   "書き込めるフォルダを選んでから、もう一度バックアップを行ってください。"_s;
    if (how == u"immutable"_s) {
        if (QProcess::execute(u"chattr"_s, {u"+i"_s, folder}) != 0)
            QSKIP("a folder cannot be made immutable here (chattr +i needs root and a file system that keeps the flag)");
        undo.emplace(std::function<void()>([folder] { QProcess::execute(u"chattr"_s, {u"-i"_s, folder}); }));
    } else if (how == u"read-only"_s) {
        if (QProcess::execute(u"mount"_s, {u"--bind"_s, u"-o"_s, u"ro"_s, folder, folder}) != 0)
            QSKIP("a folder cannot be made read-only here (a bind mount needs root)");
        undo.emplace(std::function<void()>([folder] { QProcess::execute(u"umount"_s, {folder}); }));
    } else {
        if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
            QSKIP("MORVINT_TEST_SERVER is not set");
        server = std::make_unique<PrivateServer>(
            f.folder(u"fb"_s), QStringList{u"unshare"_s, u"-m"_s, u"--propagation"_s, u"private"_s, u"sh"_s, u"-c"_s,
                                           u"mount --bind -o ro \"$0\" \"$0\" && exec \"$@\""_s, folder});
        if (!server->start())
            QSKIP("no server with a mount namespace of its own can be started here (needs root)");
        f.t.reachThrough(server->server());
        head = u"データベースサーバーがバックアップ先のフォルダにバックアップファイルを作成できませんでした。サーバーからはフォルダが読み取り専用か、書き込みが許可されていないと考えられます。\n"
               "書き込めるフォルダを選ぶか、サーバーの管理者にフォルダの権限を確かめてもらってから、もう一度バックアップを行ってください。"_s;
    }
    f.logic.FileName = folder;
    f.prompter.answers = {Prompter::IDYES};
    QVERIFY(!f.logic.backup());
    const QStringList log = f.log();
    QCOMPARE(log.first(), u"yesno:既に同名のファイルが存在します。上書きしてもよろしいですか？:0"_s);
    QCOMPARE(log.size(), 2);
    // the server's own words follow on a line of their own
    const QString said = u"error:"_s + kBackupFailed + u"\n\r"_s + head + u"\n\r"_s;
    QVERIFY2(log[1].startsWith(said) && log[1].size() > said.size(), qPrintable(log[1]));
    QVERIFY(!f.wait.open);
    QCOMPARE(readAll(folder + u"/MORVINT.FBK"_s), QByteArray("old"));
    QCOMPARE(f.historyRows(), 0);
    if (server)
        f.t.db().close();
}

void TestMentenance::failedBackupIsSaidAndKeepsTheOldFile()
{
    Fixture f;
    const QString folder = f.makeFolder(u"bk"_s);
    writeFile(folder + u"/MORVINT.FBK"_s, "old");
    // the server cannot write its file: a folder stands where it would go
    QVERIFY(QDir().mkdir(folder + u"/MORVINT.FBK.tmp"_s));
    f.logic.FileName = folder;
    f.prompter.answers = {Prompter::IDYES};
    QVERIFY(!f.logic.backup());
    // the fixed text, then the server's own reason on a line of its own
    const QString shown = f.log().last();
    QVERIFY2(shown.startsWith(u"error:"_s + kBackupFailed + u"\n\r"_s), qPrintable(shown));
    QVERIFY(shown.size() > (u"error:"_s + kBackupFailed + u"\n\r"_s).size());
    QVERIFY(!f.log().join(u'|').contains(kBackupDone));
    QCOMPARE(f.wait.shown, QStringList{kBackingUp});
    QVERIFY(!f.wait.open);
    QCOMPARE(readAll(folder + u"/MORVINT.FBK"_s), QByteArray("old"));
    QCOMPARE(f.historyRows(), 0);
}

// Two backups into two folders; the folder typed is the older one. The panel beside it shows
// that backup's time, not the last one made; the question names its file and time; right after
// the restore the panel shows the restored state.
void TestMentenance::restoreNamesTheBackupAndShowsWhatItRestored()
{
    Fixture f;
    const QString older = f.makeFolder(u"older"_s);
    const QString newer = f.makeFolder(u"newer"_s);
    const QDateTime olderTime(QDate(2026, 11, 30), QTime(17, 45, 0));
    f.clock.set(olderTime);
    f.logic.FileName = older;
    QVERIFY(f.logic.backup());
    f.clock.set(QDateTime(QDate(2026, 12, 14), QTime(8, 30, 15)));
    f.logic.FileName = newer;
    QVERIFY(f.logic.backup());
    f.rename(u"港区"_s);
    f.prompter.log.clear();

    QStringList shown; // the panel's text each time it changes, with the messages shown before
    f.logic.BackupTimeChanged = [&] { shown << QString::number(f.prompter.log.size()) + u'|' + f.logic.backupTimeText(); };
    f.logic.FileName = older;
    f.logic.showBackupIn();
    QCOMPARE(f.logic.BackupTime, olderTime);
    // a folder without a backup of this database: nothing is shown
    f.logic.FileName = f.makeFolder(u"empty"_s);
    f.logic.showBackupIn();
    QVERIFY(!f.logic.BackupTime.isValid());

    f.logic.FileName = older;
    f.prompter.answers = {Prompter::IDYES};
    QVERIFY(f.logic.restore());
    const QString made = QLocale().toString(olderTime, QLocale::ShortFormat);
    QCOMPARE(f.prompter.log[0].text, u"データの復元を行います。よろしいですか？\n\n復元するバックアップ："_s
                                         + QDir::toNativeSeparators(older + u"/MORVINT.FBK"_s) + u"\n作成日時："_s + made);
    QCOMPARE(f.log(), (QStringList{kAskRestore, u"info:リストアは正常に終了しました。"_s}));
    // the restored backup's time stands in the panel before the message is shown
    QVERIFY2(shown.contains(u"1|"_s + made), qPrintable(shown.join(u", "_s)));
    QCOMPARE(f.logic.BackupTime, olderTime);
    QCOMPARE(f.knownName(), u"千代田区"_s);
}

void TestMentenance::restoreRoundTrip()
{
    Fixture f;
    const QString folder = f.makeFolder(u"bk"_s);
    f.logic.FileName = folder;
    QVERIFY(f.logic.backup());
    f.rename(u"港区"_s);
    f.prompter.log.clear();
    f.wait.shown.clear();

    f.prompter.answers = {Prompter::IDYES};
    QVERIFY(f.logic.restore());
    QCOMPARE(f.log(), (QStringList{u"yesno:データの復元を行います。よろしいですか？:256"_s,
                                   u"info:リストアは正常に終了しました。"_s}));
    QCOMPARE(f.wait.shown, QStringList{kRestoring});
    QVERIFY(!f.wait.open);
    QVERIFY(f.t.db().connected());
    QCOMPARE(f.knownName(), u"千代田区"_s);
    // the restored file took the live one's place; nothing is left beside it
    QCOMPARE(QDir(f.t.dir()).entryList(QDir::Files), QStringList{u"MORVINT.FDB"_s});
    // the backup's own history row was written after it was taken, so the restored database
    // learns of it now: the screen shows that backup as the last one, and it verifies again
    const QByteArray backup = readAll(folder + u"/MORVINT.FBK"_s);
    QCOMPARE(f.history(), QStringList{f.historyRow(folder, backup)});
    QCOMPARE(f.logic.BackupTime, f.clock.now());
    f.logic.FileName.clear();
    f.logic.load();
    QCOMPARE(f.logic.FileName, folder);
    QCOMPARE(f.logic.BackupTime, f.clock.now());
}

namespace {

// The other program that opens the database the moment the restore has let go of it.
QString g_holdOnClose;
std::unique_ptr<HeldDatabase> g_heldOnClose;

void holdWhenTheProgramLetsGo(const char *step)
{
    if (!g_holdOnClose.isEmpty() && qstrcmp(step, "restore-closed") == 0)
        g_heldOnClose = std::make_unique<HeldDatabase>(g_holdOnClose);
}

} // namespace

void TestMentenance::restoreRefusedWhileAnotherProgramHoldsTheDatabase_data()
{
    QTest::addColumn<bool>("heldFirst");
    // as after a start that could not open it: the program's connection is not open
    QTest::newRow("held before the restore") << true;
    // between the program's close of its connection and the swap
    QTest::newRow("opened once the program let go") << false;
}

// Another program (isql-fb, with an engine of its own) holds the live database open. Moved away
// under it, the database would go on taking that program's work into the file in the trash: the
// restore moves nothing, says why, and what the other program commits later is in the live database.
void TestMentenance::restoreRefusedWhileAnotherProgramHoldsTheDatabase()
{
    QFETCH(bool, heldFirst);
    if (HeldDatabase::Program().isEmpty())
        QSKIP("isql-fb (firebird3.0-utils) is not installed");
    Fixture f;
    const QString folder = f.makeFolder(u"bk"_s);
    f.logic.FileName = folder;
    QVERIFY(f.logic.backup());
    f.rename(u"港区"_s);
    f.t.db().close();
    f.prompter.log.clear();

    std::unique_ptr<HeldDatabase> other;
    if (heldFirst)
        other = std::make_unique<HeldDatabase>(f.t.path());
    else
        g_holdOnClose = f.t.path();
    SetStepHook(holdWhenTheProgramLetsGo);
    const auto unhook = qScopeGuard([] {
        SetStepHook(nullptr);
        g_holdOnClose.clear();
    });
    if (heldFirst)
        QVERIFY2(other->attached(), qPrintable(other->output()));

    f.prompter.answers = {Prompter::IDYES};
    QVERIFY(!f.logic.restore());
    if (!heldFirst)
        other = std::move(g_heldOnClose);
    QVERIFY(other);
    QVERIFY2(other->attached(), qPrintable(other->output()));
    const QString refused = u"error:データの復元は失敗しました。\n\rほかのプログラムがデータベースのファイル "_s
                          + QDir::toNativeSeparators(f.t.path())
                          + u" を使用中です（データベースを開いている管理ツールなど）。"
                            "そのプログラムを終了してから、もう一度行ってください。\n"
                            "データベースは置き換えていません（復元前のままです）。"_s;
    // held from the start, the restore ends before its question
    QCOMPARE(f.log(), heldFirst ? QStringList{refused} : (QStringList{kAskRestore, refused}));
    QVERIFY(!f.wait.open);
    // nothing was moved aside, made or written beside it
    QCOMPARE(QDir(f.t.dir()).entryList(QDir::Files), QStringList{u"MORVINT.FDB"_s});

    // the other program's work lands in the live database, beside the data the restore left alone
    QVERIFY2(other->commitRow("INSERT INTO M_HOKENSYA (HOKENSYA_NO, HOKENSYA_NAME) VALUES ('131024', 'ISQL')"),
             qPrintable(other->output()));
    QVERIFY2(other->end(), qPrintable(other->output()));
    QCOMPARE(f.knownName(), u"港区"_s);
    QCOMPARE(f.t.scalar(u"SELECT COUNT(*) FROM M_HOKENSYA WHERE HOKENSYA_NO = '131024' AND HOKENSYA_NAME = 'ISQL'"_s), 1);
}

void TestMentenance::flippedByteIsRefusedBeforeAnyRestore_data()
{
    QTest::addColumn<double>("where");
    QTest::addColumn<QString>("sumKeptIn");
    QTest::newRow("first byte, sum beside the file") << 0.0 << u"file"_s;
    QTest::newRow("middle byte, sum beside the file") << 0.5 << u"file"_s;
    QTest::newRow("last byte, sum beside the file") << 1.0 << u"file"_s;
    QTest::newRow("middle byte, sum only in the history") << 0.5 << u"history"_s;
    QTest::newRow("byte appended, sum only in the history") << -1.0 << u"history"_s;
}

// One flipped bit restores "successfully" with changed rows when nothing checks the file: the
// recorded sum refuses it before the server sees it, and the live data stays as it was.
void TestMentenance::flippedByteIsRefusedBeforeAnyRestore()
{
    QFETCH(double, where);
    QFETCH(QString, sumKeptIn);
    Fixture f;
    const QString folder = f.makeFolder(u"bk"_s);
    f.logic.FileName = folder;
    QVERIFY(f.logic.backup());
    f.rename(u"港区"_s);
    const QString fbk = folder + u"/MORVINT.FBK"_s;
    QByteArray bytes = readAll(fbk);
    if (where < 0)
        bytes.append('\0');
    else {
        const qsizetype at = qMin(bytes.size() - 1, qsizetype(double(bytes.size()) * where));
        bytes[at] = char(bytes[at] ^ 0x01);
    }
    writeFile(fbk, bytes);
    if (sumKeptIn == u"history"_s)
        QVERIFY(QFile::remove(fbk + u".sha256"_s));

    f.prompter.log.clear();
    f.prompter.answers = {Prompter::IDYES};
    QVERIFY(!f.logic.restore());
    const QStringList log = f.log();
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[0], kAskRestore);
    QVERIFY2(log[1].startsWith(kSumMismatch), qPrintable(log[1]));
    QVERIFY(log[1].contains(sha256Of(bytes)));
    QCOMPARE(f.library.restores, 0);
    QVERIFY(f.prompter.unexpectedQuestions.isEmpty());
    QCOMPARE(f.knownName(), u"港区"_s);
}

void TestMentenance::backupWithoutRecordedSumIsRestoredOnlyAfterAQuestion_data()
{
    QTest::addColumn<QString>("sums");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("restored");
    QTest::newRow("only beside the file") << u"file"_s << -1 << true;
    QTest::newRow("only in the history") << u"history"_s << -1 << true;
    QTest::newRow("none, declined") << u"none"_s << int(Prompter::IDNO) << false;
    QTest::newRow("none, accepted") << u"none"_s << int(Prompter::IDYES) << true;
}

// A backup made elsewhere carries no sum this program recorded: it cannot be verified, and says
// so in the question before it replaces anything.
void TestMentenance::backupWithoutRecordedSumIsRestoredOnlyAfterAQuestion()
{
    QFETCH(QString, sums);
    QFETCH(int, answer);
    QFETCH(bool, restored);
    Fixture f;
    const QString folder = f.makeFolder(u"bk"_s);
    f.logic.FileName = folder;
    QVERIFY(f.logic.backup());
    f.rename(u"港区"_s);
    if (sums != u"file"_s)
        QVERIFY(QFile::remove(folder + u"/MORVINT.FBK.sha256"_s));
    if (sums != u"history"_s)
        f.t.exec(u"UPDATE T_BACKUP SET SHA256 = NULL, FILE_SIZE = NULL"_s);

    f.prompter.log.clear();
    f.prompter.answers = {Prompter::IDYES};
    if (answer >= 0)
        f.prompter.answers << answer;
    QCOMPARE(f.logic.restore(), restored);
    QStringList expected{kAskRestore};
    if (answer >= 0)
        expected << kUnverifiable;
    if (restored)
        expected << u"info:リストアは正常に終了しました。"_s;
    QCOMPARE(f.log(), expected);
    QCOMPARE(f.library.restores, restored ? 1 : 0);
    QCOMPARE(f.knownName(), restored ? u"千代田区"_s : u"港区"_s);
}

void TestMentenance::damagedSumFileIsSaidToBeDamaged_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("historyKeepsSum");
    QTest::addColumn<int>("answer"); // -1: nothing is asked
    QTest::newRow("garbage, declined") << u"garbage"_s << false << int(Prompter::IDNO);
    QTest::newRow("cut short, declined") << u"truncated"_s << false << int(Prompter::IDNO);
    QTest::newRow("300 MB, declined") << u"huge"_s << false << int(Prompter::IDNO);
    QTest::newRow("a folder, accepted") << u"folder"_s << false << int(Prompter::IDYES);
    QTest::newRow("garbage, the history keeps the sum") << u"garbage"_s << true << -1;
}

// The sum file beside a sound backup is damaged: the question says that it is damaged, not that
// there is none. A sum kept in the history still verifies the backup without a question.
void TestMentenance::damagedSumFileIsSaidToBeDamaged()
{
    QFETCH(QString, damage);
    QFETCH(bool, historyKeepsSum);
    QFETCH(int, answer);
    Fixture f;
    const QString folder = f.makeFolder(u"bk"_s);
    f.logic.FileName = folder;
    QVERIFY(f.logic.backup());
    f.rename(u"港区"_s);
    const QString sumFile = folder + u"/MORVINT.FBK.sha256"_s;
    const QByteArray written = readAll(sumFile);
    QVERIFY(QFile::remove(sumFile));
    if (damage == u"folder"_s) {
        QVERIFY(QDir().mkdir(sumFile));
    } else {
        QFile file(sumFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (damage == u"garbage"_s)
            file.write(QByteArray(300, '\xA5'));
        else if (damage == u"truncated"_s)
            file.write(written.left(40));
        else // its own lines first, then far more than a sum file holds
            QVERIFY(file.write(written) == written.size() && file.resize(300LL * 1024 * 1024));
    }
    if (!historyKeepsSum)
        f.t.exec(u"UPDATE T_BACKUP SET SHA256 = NULL, FILE_SIZE = NULL"_s);

    f.prompter.log.clear();
    f.prompter.answers = {Prompter::IDYES};
    if (answer >= 0)
        f.prompter.answers << answer;
    const bool restored = answer != Prompter::IDNO;
    QCOMPARE(f.logic.restore(), restored);
    QStringList expected{kAskRestore};
    if (answer >= 0)
        expected << u"yesno:このバックアップファイルの検査用の記録（SHA-256）が壊れているため、バックアップファイルが壊れていないか確かめられません。\n"
                    "検査用の記録："_s
                        + QDir::toNativeSeparators(sumFile) + u"\nそれでも復元しますか？:256"_s;
    if (restored)
        expected << u"info:リストアは正常に終了しました。"_s;
    QCOMPARE(f.log(), expected);
    QCOMPARE(f.library.restores, restored ? 1 : 0);
    QCOMPARE(f.knownName(), restored ? u"千代田区"_s : u"港区"_s);
}

// A clerk's login that has lost the right to read the backup history: the sums there could not be
// read, which is not the same as no sums. It is said with the database's reason, and nothing is
// asked or restored.
void TestMentenance::unreadHistorySumsAreSaidAndNothingIsRestored()
{
    Fixture f;
    const QString folder = f.makeFolder(u"bk"_s);
    f.logic.FileName = folder;
    QVERIFY(f.logic.backup());
    f.rename(u"港区"_s);
    QVERIFY(QFile::remove(folder + u"/MORVINT.FBK.sha256"_s));
    f.t.grantEveryTable(u"CLERK"_s);
    f.t.exec(u"REVOKE SELECT ON T_BACKUP FROM CLERK"_s);
    const std::unique_ptr<TDM1> clerk = f.t.connect(u"CLERK"_s);
    MentenanceLogic logic{*clerk, f.prompter, f.folders, f.wait, f.library, f.clock};
    logic.FileName = folder;

    f.prompter.log.clear();
    f.prompter.answers = {Prompter::IDYES};
    QVERIFY(!logic.restore());
    const QStringList log = f.log();
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[0], kAskRestore);
    QVERIFY2(log[1].startsWith(kRestoreFailed + u"\n\r"_s) && log[1].contains(u"T_BACKUP"_s), qPrintable(log[1]));
    QVERIFY(f.prompter.unexpectedQuestions.isEmpty());
    QCOMPARE(f.library.restores, 0);
    QVERIFY(!clerk->IBTransaction1.inTransaction());
    clerk->DB_MORVINT.close();
    QCOMPARE(f.knownName(), u"港区"_s);
}

void TestMentenance::restoreQuestionsAndRefusals_data()
{
    QTest::addColumn<bool>("backupThere");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("expectedLog");
    const QString ask = u"yesno:データの復元を行います。よろしいですか？:256"_s;
    QTest::newRow("declined") << true << QList<int>{Prompter::IDNO} << QStringList{ask};
    // said before anything is asked
    QTest::newRow("no backup in the folder")
        << false << QList<int>{Prompter::IDYES}
        << QStringList{u"error:バックアップファイルが見つかりませんでした。\n参照をクリックしてバックアップファイルを選択してください。"_s};
}

void TestMentenance::restoreQuestionsAndRefusals()
{
    QFETCH(bool, backupThere);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, expectedLog);
    Fixture f;
    const QString folder = f.makeFolder(u"bk"_s);
    f.logic.FileName = folder;
    if (backupThere)
        QVERIFY(f.logic.backup());
    f.rename(u"港区"_s);
    f.prompter.log.clear();
    f.prompter.answers = answers;
    QVERIFY(!f.logic.restore());
    QCOMPARE(f.log(), expectedLog);
    QVERIFY(!f.wait.open);
    QCOMPARE(f.knownName(), u"港区"_s);
}

void TestMentenance::damagedBackupLeavesTheLiveDatabaseAsItWas_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("sumKept");
    QTest::newRow("truncated") << u"truncated"_s << true;
    QTest::newRow("overwritten in the middle") << u"garbled"_s << true;
    QTest::newRow("truncated, no sum recorded") << u"truncated"_s << false;
    QTest::newRow("overwritten, no sum recorded") << u"garbled"_s << false;
    QTest::newRow("restore claims success, result is no database") << u"lying"_s << true;
}

void TestMentenance::damagedBackupLeavesTheLiveDatabaseAsItWas()
{
    QFETCH(QString, damage);
    QFETCH(bool, sumKept);
    Fixture f;
    // enough rows that the cut falls among them
    TQuery q(&f.t.db(), &f.t.tr());
    q.SQL << u"INSERT INTO M_HOKENSYA (HOKENSYA_NO, HOKENSYA_NAME, HOKENSYA_ADDR1) VALUES (:NO, 'X', :A)"_s;
    for (int k = 0; k < 1000; ++k) {
        q.paramByName(u"NO"_s).setAsString(QString::number(k));
        q.paramByName(u"A"_s).setAsString(QString(90, u'A'));
        q.execSQL();
    }
    f.t.tr().commit();
    const QString folder = f.makeFolder(u"bk"_s);
    f.logic.FileName = folder;
    QVERIFY(f.logic.backup());
    f.rename(u"港区"_s);
    const QString fbk = folder + u"/MORVINT.FBK"_s;
    QByteArray bytes = readAll(fbk);
    if (damage == u"truncated"_s)
        bytes.truncate(bytes.size() / 2);
    else if (damage == u"garbled"_s)
        bytes.replace(bytes.size() / 2, 4096, QByteArray(4096, '\xA5'));
    else
        f.library.lie = true;
    writeFile(fbk, bytes);
    if (!sumKept) {
        QVERIFY(QFile::remove(fbk + u".sha256"_s));
        f.t.exec(u"UPDATE T_BACKUP SET SHA256 = NULL"_s);
    }

    f.t.db().close();
    f.prompter.log.clear();
    f.prompter.answers = {Prompter::IDYES, Prompter::IDYES};
    QVERIFY(!f.logic.restore());
    QStringList log = f.log();
    QCOMPARE(log.takeFirst(), kAskRestore);
    if (!sumKept)
        QCOMPARE(log.takeFirst(), kUnverifiable);
    QCOMPARE(log.size(), 1);
    // a damaged file differs from its recorded sum and is never handed to the server; without a
    // sum the server's restore or the opening of its result fails, and the box keeps its reason
    if (sumKept && damage != u"lying"_s) {
        QVERIFY2(log[0].startsWith(kSumMismatch), qPrintable(log[0]));
        QCOMPARE(f.library.restores, 0);
    } else {
        QVERIFY2(log[0].startsWith(kRestoreFailed + u"\n\r"_s) && log[0].size() > kRestoreFailed.size() + 2,
                 qPrintable(log[0]));
        QCOMPARE(f.library.restores, 1);
    }
    // a file cut short is said to be so in the office's words, the library's own after them
    if (!sumKept && damage == u"truncated"_s) {
        const QString said = kRestoreFailed + u"\n\r"_s + kBackupFileDamaged + u"\n\r"_s;
        QVERIFY2(log[0].startsWith(said) && log[0].size() > said.size(), qPrintable(log[0]));
    }
    QVERIFY(!f.wait.open);
    QCOMPARE(QDir(f.t.dir()).entryList(QDir::Files), QStringList{u"MORVINT.FDB"_s});
    QVERIFY(!QFile::exists(f.logic.restoreTempPath()));
    QCOMPARE(f.knownName(), u"港区"_s);
}

void TestMentenance::connectionSettingIsTestedBeforeItIsWritten_data()
{
    QTest::addColumn<bool>("remote");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("ini"); // "writable"; "unnamed": no ini file name; "immutable": chattr +i
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QStringList>("expectedLog"); // a line ending in "\n\r" goes on with the reason
    QTest::addColumn<QString>("expectedConnect"); // "" = the ini file holds no such key
    QTest::addColumn<QString>("expectedIP");
    const QString failed = u"error:データベースの接続に失敗しました。設定を確認してください。\n\r"_s;
    QTest::newRow("local") << false << u" keep me "_s << u"writable"_s << true << QStringList() << u"1"_s << u"keep me"_s;
    QTest::newRow("remote without host") << true << u"   "_s << u"writable"_s << false
                                         << QStringList{u"error:ＩＰアドレスまたはホスト名が未入力です。"_s} << QString() << QString();
    // a new setting that fails asks whether to leave with the one before (No the default)
    QTest::newRow("remote host unreachable")
        << true << u" no-such-host.invalid "_s << u"writable"_s << false
        << QStringList{u"yesno:データベースの接続に失敗しました。設定を確認してください。\n\rデータベースサーバー no-such-host.invalid に接続できませんでした"_s}
        << QString() << QString();
    // the setting the program runs with: the screen closes all the same
    QTest::newRow("ini file unnamed") << false << QString() << u"unnamed"_s << true
                                      << QStringList{failed + u"設定ファイル（INI）の場所が決まっていません。"_s} << QString()
                                      << QString();
    QTest::newRow("ini file immutable") << false << QString() << u"immutable"_s << true
                                        << QStringList{failed + u"設定ファイル（INI）を書き込めません。\n"_s} << QString()
                                        << QString();
}

void TestMentenance::connectionSettingIsTestedBeforeItIsWritten()
{
    QFETCH(bool, remote);
    QFETCH(QString, ip);
    QFETCH(QString, ini);
    QFETCH(bool, closes);
    QFETCH(QStringList, expectedLog);
    QFETCH(QString, expectedConnect);
    QFETCH(QString, expectedIP);
    Fixture f;
    const QString iniFile = IniFileName;
    std::optional<QScopeGuard<std::function<void()>>> mutableAgain;
    if (ini == u"immutable"_s) {
        {
            QFile empty(iniFile);
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        if (QProcess::execute(u"chattr"_s, {u"+i"_s, iniFile}) != 0)
            QSKIP("a file cannot be made immutable here (chattr +i needs root and a file system that keeps the flag)");
        mutableAgain.emplace(std::function<void()>([iniFile] { QProcess::execute(u"chattr"_s, {u"-i"_s, iniFile}); }));
    } else if (ini == u"unnamed"_s) {
        IniFileName.clear();
    }
    f.logic.Remote = remote;
    f.logic.IP = ip;
    QCOMPARE(f.logic.applyConnection(), closes);
    // each message begins as expected; one that ends in a line break goes on with the reason
    const QStringList log = f.log();
    QCOMPARE(log.size(), expectedLog.size());
    for (qsizetype i = 0; i < log.size(); ++i)
        QVERIFY2(log[i] == expectedLog[i] || (log[i].startsWith(expectedLog[i]) && expectedLog[i].contains(u"\n\r"_s)
                                              && log[i].size() > expectedLog[i].size()),
                 qPrintable(log[i]));
    QSettings s(iniFile, QSettings::IniFormat);
    QCOMPARE(s.value(u"DATABASE/Connect"_s).toString(), expectedConnect);
    QCOMPARE(s.value(u"DATABASE/IP"_s).toString(), expectedIP);
    // whatever happened, the program is connected to a database it can use
    QVERIFY(f.t.db().connected());
    QCOMPARE(f.t.dm().settings().isRemote(), false);
    QCOMPARE(f.knownName(), u"千代田区"_s);
}

void TestMentenance::remoteSettingBackupAndRestoreThroughTheServer()
{
    const QString server = qEnvironmentVariable("MORVINT_TEST_SERVER");
    if (server.isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    Fixture f;
    // the server's own database at the same path as the local one
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
    ConnectionSettings s = f.t.dm().settings();
    s.Path = dir.filePath(u"MORVINT.FDB"_s);
    s.User = u"SYSDBA"_s;
    s.Password = qEnvironmentVariable("MORVINT_TEST_PASSWORD", u"ploverhut"_s);
    f.t.db().close();
    f.t.dm().applySettings(s);
    {
        TDatabase db;
        TTransaction tr(&db);
        db.setDefaultTransaction(&tr);
        db.DatabaseName = server + u':' + s.Path;
        db.UserName = s.User;
        db.Password = s.Password;
        CreateBaseDatabase(db, tr);
        db.close();
    }
    f.logic.Remote = true;
    f.logic.IP = u"  "_s + server + u" "_s;
    QVERIFY(f.logic.applyConnection());
    QVERIFY(f.prompter.log.isEmpty());
    QCOMPARE(f.t.db().DatabaseName, server + u':' + s.Path);
    QVERIFY(f.t.db().connected());
    QSettings ini(IniFileName, QSettings::IniFormat);
    QCOMPARE(ini.value(u"DATABASE/Connect"_s).toString(), u"2"_s);
    QCOMPARE(ini.value(u"DATABASE/IP"_s).toString(), server);

    // backup and restore go through the server, with the folders on the server; the server is
    // this machine, so its folder is reached here under the same path
    const QString folder = dir.filePath(u"bk"_s);
    QDir().mkdir(folder);
    QFile::setPermissions(folder, QFileDevice::Permissions(0x7777));
    f.t.exec(u"INSERT INTO M_HOKENSYA (HOKENSYA_NO, HOKENSYA_NAME) VALUES ('131016', 'A')"_s);
    f.logic.FileName = folder;
    QVERIFY(f.logic.backup());
    QCOMPARE(f.log(), QStringList{u"info:"_s + kBackupDone});
    // written beside the old one, then summed and put in place here
    const QByteArray backup = readAll(folder + u"/MORVINT.FBK"_s);
    QCOMPARE(readAll(folder + u"/MORVINT.FBK.sha256"_s),
             sha256Of(backup).toLatin1() + "  " + QByteArray::number(backup.size()) + "  MORVINT.FBK\n");
    QCOMPARE(f.t.scalar(u"SELECT COUNT(*) FROM T_BACKUP WHERE SHA256 = '"_s + sha256Of(backup) + u"'"_s), 1);
    QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{u"MORVINT.FBK"_s, u"MORVINT.FBK.sha256"_s}));
    f.t.exec(u"UPDATE M_HOKENSYA SET HOKENSYA_NAME = 'B'"_s);
    // checked against its sum before the server sees it: no question
    f.prompter.log.clear();
    f.prompter.answers = {Prompter::IDYES};
    QVERIFY(f.logic.restore());
    QCOMPARE(f.log(), (QStringList{kAskRestore, u"info:リストアは正常に終了しました。"_s}));
    QVERIFY(!f.wait.open);
    QCOMPARE(f.knownName(), u"A"_s);
    // nothing of the restore is left on the server, nor its journal here
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"MORVINT.FDB"_s});
    QVERIFY(!QFileInfo::exists(RemoteRestoreJournal::fileName()));
    // and the restored history knows the backup it came from
    QCOMPARE(f.t.scalar(u"SELECT COUNT(*) FROM T_BACKUP WHERE SHA256 = '"_s + sha256Of(backup) + u"'"_s), 1);

    // when the replacement of the live database fails midway, the server's copy of it is put back
    f.t.exec(u"UPDATE M_HOKENSYA SET HOKENSYA_NAME = 'C'"_s);
    f.library.failLiveReplace = true;
    f.prompter.log.clear();
    f.prompter.answers = {Prompter::IDYES};
    QVERIFY(!f.logic.restore());
    QCOMPARE(f.log().last(), u"error:リストアは異常終了しました。\n\rデータベースサーバーが処理を最後まで行えませんでした。"
                             "\n\rデータベースは復元前の状態に戻しました。\n\rもう一度行っても同じ場合は、サーバーの管理者に相談してください。"
                             "\n\rreplacement broke off"_s);
    QVERIFY(!f.wait.open);
    QCOMPARE(f.knownName(), u"C"_s);
    f.library.failLiveReplace = false;

    // another terminal has the database open: it is not replaced, the user is told why before the
    // server restores or copies anything
    {
        TDatabase other;
        TTransaction otherTr(&other);
        other.setDefaultTransaction(&otherTr);
        other.DatabaseName = f.t.db().DatabaseName;
        other.UserName = s.User;
        other.Password = s.Password;
        other.open();
        f.prompter.log.clear();
        f.prompter.answers = {Prompter::IDYES};
        QVERIFY(!f.logic.restore());
        QVERIFY2(f.log().last().startsWith(u"error:データの復元は失敗しました。\n\rほかの端末がデータベースを開いているため"_s),
                 qPrintable(f.log().last()));
        other.close();
    }
    QCOMPARE(f.knownName(), u"C"_s);
    QVERIFY(!QFileInfo::exists(RemoteRestoreJournal::fileName()));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"MORVINT.FDB"_s});

    f.t.db().close();
}

void TestMentenance::foreignBackupIsAskedAboutWhateverTheHistoryHolds_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("declined") << int(Prompter::IDNO);
    QTest::newRow("accepted") << int(Prompter::IDYES);
}

// A sound backup that this database never recorded (made on another machine, brought on a stick)
// has no sum to be checked against: the sums of this database's own backups elsewhere say nothing
// about it. It is asked about (No the default), not refused as damaged.
void TestMentenance::foreignBackupIsAskedAboutWhateverTheHistoryHolds()
{
    QFETCH(int, answer);
    Fixture f;
    f.logic.FileName = f.makeFolder(u"bk"_s);
    QVERIFY(f.logic.backup());
    // the other machine's backup: other data, no sum beside it, no row in this history
    f.rename(u"港区"_s);
    const QString usb = f.makeFolder(u"usb"_s);
    f.logic.FileName = usb;
    QVERIFY(f.logic.backup());
    QVERIFY(QFile::remove(usb + u"/MORVINT.FBK.sha256"_s));
    f.t.exec(u"DELETE FROM T_BACKUP WHERE FILE_NAME = '"_s + usb + u"'"_s);
    QCOMPARE(f.t.scalar(u"SELECT COUNT(*) FROM T_BACKUP WHERE SHA256 IS NOT NULL"_s), 1);
    f.rename(u"目黒区"_s);

    f.prompter.log.clear();
    f.prompter.answers = {Prompter::IDYES, answer};
    const bool accepted = answer == Prompter::IDYES;
    QCOMPARE(f.logic.restore(), accepted);
    QStringList expected{kAskRestore, kUnverifiable};
    if (accepted)
        expected << u"info:リストアは正常に終了しました。"_s;
    QCOMPARE(f.log(), expected);
    QCOMPARE(f.knownName(), accepted ? u"港区"_s : u"目黒区"_s);
}

void TestMentenance::unusableDatabaseIsRefusedWhenChosen_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("newer data version") << u"newer"_s;
    QTest::newRow("shut down") << u"shutdown"_s;
    QTest::newRow("full shutdown") << u"full"_s;
}

// The connection setting is tried with the database it names: one this program must not use is
// said there and then, with the reason and what to do, and the ini file keeps its old setting. It
// is the setting the program runs with: the screen closes, and the connection stays closed.
void TestMentenance::unusableDatabaseIsRefusedWhenChosen()
{
    QFETCH(QString, state);
    Fixture f;
    WriteIniString(u"DATABASE"_s, u"Connect"_s, u"2"_s);
    QString reason;
    if (state == u"newer"_s) {
        f.t.exec(u"INSERT INTO DATAVERSION (VERSION_NO, RECORD_DATE) VALUES (15, '2027-01-01')"_s);
        reason = NewerDataVersionMessage(15);
    } else {
        f.t.db().close();
        QProcess gfix;
        gfix.start(u"gfix"_s, {u"-user"_s, f.t.dm().settings().User, u"-shut"_s, state == u"full"_s ? u"full"_s : u"multi"_s,
                                u"-force"_s, u"0"_s, f.t.path()});
        QVERIFY(gfix.waitForFinished(60000));
        QCOMPARE(gfix.exitCode(), 0);
        reason = ShutdownDatabaseMessage(f.t.path()) + u"\n\r"_s
               + u"データの復元が途中で止まった場合は、本システムを終了して起動し直してください（起動時に確かめて、元に戻す方法を示します）。"
                 "管理者がデータベースを停止した場合は、サーバーの管理者に相談してください。"_s;
    }
    f.logic.Remote = false;
    QVERIFY(f.logic.applyConnection());
    QVERIFY(!f.t.db().connected());
    // a full shutdown refuses the attach itself: the server's words follow the reason
    const QString said = u"error:データベースに接続できないまま、メンテナンス画面を閉じます。接続先の設定は変えていません。\n\r"_s + reason;
    QCOMPARE(f.log().size(), 1);
    QVERIFY2(state == u"full"_s ? f.log()[0].startsWith(said + u"\n\r"_s) : f.log()[0] == said, qPrintable(f.log()[0]));
    QSettings ini(IniFileName, QSettings::IniFormat);
    QCOMPARE(ini.value(u"DATABASE/Connect"_s).toString(), u"2"_s);
}

// The server writes the new backup beside the old one; the disk of its backup folder (a small
// tmpfs) fills up on the way. The old backup stays whole, still verifies, and the user is told
// in Japanese.
void TestMentenance::remoteBackupOntoAFullServerDiskKeepsTheOldOne()
{
    const QString server = qEnvironmentVariable("MORVINT_TEST_SERVER");
    if (server.isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    Fixture f;
    const QString folder = f.makeFolder(u"bk"_s);
    SmallDisk disk(folder, u"512k"_s);
    if (!disk.mounted)
        QSKIP("a small disk cannot be mounted here (mounting a tmpfs needs root)");
    // the backup of the small database fits
    f.logic.FileName = folder;
    QVERIFY(f.logic.backup());
    const QByteArray old = readAll(folder + u"/MORVINT.FBK"_s);
    QVERIFY(old.size() > 0 && old.size() < 256 * 1024);
    // the office's data grows past what the disk holds
    f.t.addBulkRows(12000);
    f.t.reachThrough(server);

    f.prompter.log.clear();
    f.prompter.answers = {Prompter::IDYES};
    QVERIFY(!f.logic.backup());
    const QStringList log = f.log();
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[0], u"yesno:既に同名のファイルが存在します。上書きしてもよろしいですか？:0"_s);
    QVERIFY2(log[1].startsWith(u"error:"_s + kBackupFailed + u"\n\rディスクの空き容量がありません（disk full）。"_s),
             qPrintable(log[1]));
    QVERIFY(!f.wait.open);
    QCOMPARE(readAll(folder + u"/MORVINT.FBK"_s), old);
    QCOMPARE(ReadBackupSums(folder + u"/MORVINT.FBK.sha256"_s), QList<BackupSum>{ComputeBackupSum(folder + u"/MORVINT.FBK"_s)});
    QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{u"MORVINT.FBK"_s, u"MORVINT.FBK.sha256"_s}));
    QCOMPARE(f.historyRows(), 1);
    f.t.db().close();
}

void TestMentenance::silentServerEndsBackupAndRestoreAtTheConnectTimeout_data()
{
    QTest::addColumn<bool>("folderHere"); // the backup folder exists on this machine too
    QTest::newRow("backup folder here too") << true;
    QTest::newRow("backup folder only on the server") << false;
}

// A server that takes the connection and never answers, which the start could not open: the
// screen opens at once without asking it again (the start has said why), and backup and restore
// each give up after the connect timeout and say, in one box, in the office's words, which server
// and which path they could not reach. Nothing is changed, and the waiting window is gone.
void TestMentenance::silentServerEndsBackupAndRestoreAtTheConnectTimeout()
{
    QFETCH(bool, folderHere);
    const SilentServer silent;
    QVERIFY(silent.port() > 0);
    Fixture f;
    f.t.db().close();
    ConnectionSettings s = f.t.dm().settings();
    s.Connect = 2;
    s.Host = u"127.0.0.1/%1"_s.arg(silent.port());
    s.Path = u"/srv/firebird/MORVINT.FDB"_s;
    f.t.dm().applySettings(s);
    f.t.db().ConnectTimeout = 1;
    f.logic.FileName = folderHere ? f.makeFolder(u"bk"_s) : u"/srv/firebird/backup"_s;
    const QString reached = u"データベースサーバー %1 に接続できませんでした"_s.arg(s.Host);

    QElapsedTimer clock;
    clock.start();
    f.logic.load();
    QVERIFY2(f.log().isEmpty(), qPrintable(f.log().join(u"\n--\n"_s)));
    QVERIFY(!silent.reached());
    f.logic.FileName = folderHere ? f.makeFolder(u"bk"_s) : u"/srv/firebird/backup"_s;
    QVERIFY(!f.logic.backup());
    QCOMPARE(f.log().size(), 1);
    QVERIFY2(f.log()[0].startsWith(u"error:"_s + kBackupFailed + u"\n\r"_s + reached), qPrintable(f.log()[0]));
    // the program's own connection is tried first: it names the database there
    QVERIFY2(f.log()[0].contains(s.Path), qPrintable(f.log()[0]));
    QVERIFY(!f.wait.open);

    f.prompter.log.clear();
    // said before anything is asked: the server was not reached for the database's history
    QVERIFY(!f.logic.restore());
    const QStringList log = f.log();
    QCOMPARE(log.size(), 1);
    QVERIFY2(log[0].startsWith(kRestoreFailed + u"\n\r"_s + reached), qPrintable(log[0]));
    QVERIFY2(log[0].contains(s.Path), qPrintable(log[0]));
    QVERIFY(!f.wait.open);
    QVERIFY(silent.reached());
    QVERIFY(!QFileInfo::exists(RemoteRestoreJournal::fileName()));
    // a few waits of a second; the bound only tells the timeout from the client library's minutes
    QVERIFY2(clock.elapsed() < 60000, qPrintable(QString::number(clock.elapsed())));
}

// A server whose backup folder this machine cannot see (here: a server of this test's own that
// has a disk of its own mounted over the folder): nothing there can be summed or renamed from
// here. The server writes the new backup beside the old one first and then under its name; a
// restore from it asks first, since it cannot be checked.
void TestMentenance::serverFolderOutOfThisMachinesReach()
{
    if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    Fixture f;
    const QString folder = f.makeFolder(u"bk"_s);
    PrivateServer server(f.folder(u"fb"_s),
                         {u"unshare"_s, u"-m"_s, u"--propagation"_s, u"private"_s, u"sh"_s, u"-c"_s,
                          u"mount -t tmpfs -o size=16m tmpfs \"$0\" && exec \"$@\""_s, folder});
    if (!server.start())
        QSKIP("no server with a mount namespace of its own can be started here (needs root)");
    f.t.reachThrough(server.server());
    const QString theirs = u"/proc/%1/root"_s.arg(server.pid()) + folder;

    f.logic.FileName = folder;
    QVERIFY(f.logic.backup());
    QCOMPARE(f.log(), QStringList{u"info:"_s + kBackupDone});
    // on the server: the new backup twice, whole; here: nothing
    QVERIFY(QFileInfo(theirs + u"/MORVINT.FBK"_s).size() > 0);
    QCOMPARE(QFileInfo(theirs + u"/MORVINT.FBK.tmp"_s).size(), QFileInfo(theirs + u"/MORVINT.FBK"_s).size());
    QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
    QCOMPARE(f.t.scalar(u"SELECT COUNT(*) FROM T_BACKUP WHERE SHA256 IS NULL"_s), 1);
    // the folder typed shows the backup there, known to the history alone
    f.clock.set(f.clock.now().addSecs(3600));
    f.logic.FileName = folder;
    f.logic.showBackupIn();
    QCOMPARE(f.logic.BackupTime, f.clock.now().addSecs(-3600));

    f.rename(u"港区"_s);
    f.prompter.log.clear();
    f.prompter.answers = {Prompter::IDYES, Prompter::IDYES};
    QVERIFY(f.logic.restore());
    QCOMPARE(f.log(), (QStringList{kAskRestore, kUnverifiable, u"info:リストアは正常に終了しました。"_s}));
    QCOMPARE(f.knownName(), u"千代田区"_s);
    QCOMPARE(QDir(f.t.dir()).entryList(QDir::Files), QStringList{u"MORVINT.FDB"_s});
    f.t.db().close();
}

// A backup folder out of this machine's reach (the server has a disk of its own mounted there, in
// a mount namespace of its own) on a disk too small for a second copy of the new backup: the
// server writes the new backup whole beside the old one, and its second write, under the backup's
// own name, fills the disk. The message says so in Japanese and where the whole backup is; a
// restore then finds that newest whole backup.
void TestMentenance::fullDiskOutOfReachKeepsAWholeBackupThatRestoreFinds()
{
    if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    Fixture f;
    // the sizes of a backup before and after the office's data grows, measured here
    const QString measure = f.makeFolder(u"measure"_s);
    f.logic.FileName = measure;
    QVERIFY(f.logic.backup());
    const qint64 small = QFileInfo(measure + u"/MORVINT.FBK"_s).size();
    f.t.addBulkRows(12000);
    f.prompter.answers = {Prompter::IDYES};
    QVERIFY(f.logic.backup());
    const qint64 large = QFileInfo(measure + u"/MORVINT.FBK"_s).size();
    QVERIFY2(large - small > 512 * 1024, qPrintable(u"%1 %2"_s.arg(small).arg(large)));
    f.t.exec(u"DELETE FROM M_HOKENSYA WHERE HOKENSYA_NAME = 'X'"_s);
    f.t.exec(u"DELETE FROM T_BACKUP"_s);
    // room for the old backup and one new one, not for two new ones
    const qint64 disk = (small + large + (large - small) / 2) / 1024;
    const QString folder = f.makeFolder(u"bk"_s);
    PrivateServer server(f.folder(u"fb"_s),
                         {u"unshare"_s, u"-m"_s, u"--propagation"_s, u"private"_s, u"sh"_s, u"-c"_s,
                          u"mount -t tmpfs -o size=%1k tmpfs \"$0\" && exec \"$@\""_s.arg(disk), folder});
    if (!server.start())
        QSKIP("no server with a mount namespace of its own can be started here (needs root)");
    f.t.reachThrough(server.server());
    const QString theirs = u"/proc/%1/root"_s.arg(server.pid()) + folder;

    f.prompter.log.clear();
    f.logic.FileName = folder;
    QVERIFY(f.logic.backup());
    QCOMPARE(f.log(), QStringList{u"info:"_s + kBackupDone});
    f.t.addBulkRows(12000);
    f.prompter.log.clear();
    QVERIFY(!f.logic.backup());
    QCOMPARE(f.log().size(), 1);
    const QString shown = f.log()[0];
    QVERIFY2(shown.startsWith(u"error:"_s + kBackupFailed + u"\n\rディスクの空き容量がありません（disk full）。"_s), qPrintable(shown));
    QVERIFY2(shown.contains(u"新しいバックアップはサーバーの "_s + folder + u"/MORVINT.FBK.tmp にあります。"_s), qPrintable(shown));
    QVERIFY2(!shown.contains(u"元のバックアップ"_s), qPrintable(shown));
    QVERIFY(!f.wait.open);
    const QByteArray whole = readAll(theirs + u"/MORVINT.FBK.tmp"_s);
    QVERIFY(whole.size() > small);
    // the next backup there fails again; the whole one is not written over first
    f.prompter.log.clear();
    QVERIFY(!f.logic.backup());
    QCOMPARE(f.log().size(), 1);
    QVERIFY2(f.log()[0].startsWith(u"error:"_s + kBackupFailed + u"\n\rディスクの空き容量がありません（disk full）。"_s),
             qPrintable(f.log()[0]));
    // and says, as the first failure did, where the whole backup is
    QVERIFY2(f.log()[0].contains(u"前回のバックアップはサーバーの "_s + folder + u"/MORVINT.FBK.tmp にあります。"_s),
             qPrintable(f.log()[0]));
    QCOMPARE(readAll(theirs + u"/MORVINT.FBK.tmp"_s), whole);

    // the office's data changes; the restore brings back the newest whole backup, which it names
    f.rename(u"港区"_s);
    f.prompter.log.clear();
    f.prompter.answers = {Prompter::IDYES, Prompter::IDYES};
    QVERIFY(f.logic.restore());
    QVERIFY2(f.prompter.log[0].text.contains(u"復元するバックアップ："_s + folder + u"/MORVINT.FBK.tmp\n"_s),
             qPrintable(f.prompter.log[0].text));
    QCOMPARE(f.log().last(), u"info:リストアは正常に終了しました。"_s);
    QCOMPARE(f.knownName(), u"千代田区"_s);
    QCOMPARE(f.t.scalar(u"SELECT COUNT(*) FROM M_HOKENSYA"_s), 12001);
    f.t.db().close();
}

namespace {

const PrivateServer *g_stopOnStep = nullptr;

void stopServerOnBackupCommit(const char *step)
{
    if (g_stopOnStep && qstrcmp(step, "backup-commit") == 0)
        g_stopOnStep->pause();
}

} // namespace

void TestMentenance::stoppedServerEndsBackupAndRestoreAtTheTimeout_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QString>("stopWhen"); // "commit": at the commit before the copy; else the file the server is writing
    QTest::newRow("backup, at the commit") << false << u"commit"_s;
    QTest::newRow("backup, while the server writes") << false << u"bk/MORVINT.FBK.tmp"_s;
    QTest::newRow("restore, while the server restores") << true << u"TRIAL_TEMP_MORVINT.FDB"_s;
}

// The server takes the program's connection and then stops (SIGSTOP: it keeps its sockets and
// answers nothing), at the commit before the backup or in the middle of the server's own work.
// Backup and restore end at the connect timeout and say so in the office's words; the program's
// connection then closes within the timeout too (as the program's end on TERM closes it); once
// the server goes on, nothing of the office's data is lost.
void TestMentenance::stoppedServerEndsBackupAndRestoreAtTheTimeout()
{
    if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    QFETCH(bool, restore);
    QFETCH(QString, stopWhen);
    Fixture f;
    const QString folder = f.makeFolder(u"bk"_s);
    PrivateServer server(f.folder(u"fb"_s));
    QVERIFY(server.start());
    // enough rows that the server is caught at its work
    f.t.addBulkRows(12000);
    f.t.reachThrough(server.server());
    f.t.db().ConnectTimeout = kAnsweringServerTimeout;
    f.logic.FileName = folder;
    if (restore) {
        QVERIFY(f.logic.backup());
        f.prompter.log.clear();
        f.prompter.answers = {Prompter::IDYES};
    }
    // the connection is made and holds open work
    {
        TQuery q(&f.t.db(), &f.t.tr());
        q.SQL << u"SELECT COUNT(*) FROM M_HOKENSYA"_s;
        q.open();
        QCOMPARE(q.field(0).asInt64(), 12001);
        q.close();
        QVERIFY(f.t.tr().inTransaction());
    }

    std::atomic<bool> stopped{false};
    std::atomic<bool> over{false};
    std::thread watcher;
    g_stopOnStep = &server;
    const auto unhook = qScopeGuard([&] {
        SetStepHook(nullptr);
        g_stopOnStep = nullptr;
        over = true;
        if (watcher.joinable())
            watcher.join();
        server.resume();
    });
    if (stopWhen == u"commit"_s) {
        SetStepHook(stopServerOnBackupCommit);
        stopped = true;
    } else {
        const QString busy = (restore ? f.t.dir() : f.home.path()) + u'/' + stopWhen;
        watcher = std::thread([&, busy] {
            QDeadlineTimer deadline(kAnsweringServerTimeout * 12000);
            while (!over && !deadline.hasExpired() && QFileInfo(busy).size() <= 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (over || deadline.hasExpired())
                return;
            server.pause();
            stopped = true;
            // a call that is not bounded would wait for ever: the server goes on after a minute,
            // and the time taken tells
            QDeadlineTimer release(kAnsweringServerTimeout * 12000);
            while (!over && !release.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            server.resume();
        });
    }

    QElapsedTimer clock;
    clock.start();
    const bool done = restore ? f.logic.restore() : f.logic.backup();
    const qint64 took = clock.elapsed();
    QVERIFY(stopped);
    QVERIFY(!done);
    QVERIFY2(took < kAnsweringServerTimeout * 9000, qPrintable(QString::number(took)));
    const QString shown = f.log().last();
    const QString head = (restore ? kRestoreFailed : u"error:"_s + kBackupFailed) + u"\n\r"_s;
    QVERIFY2(shown.startsWith(head + u"データベースサーバー "_s + server.server() + u" が応答しなくなりました（%1 秒"_s.arg(kAnsweringServerTimeout)),
             qPrintable(shown));
    QVERIFY(!f.wait.open);

    // the close at the program's end does not wait on the stopped server either
    clock.restart();
    try {
        f.t.db().close();
    } catch (const FbError &e) {
        QVERIFY2(e.isServerUnreachable(), qPrintable(e.message()));
    }
    QVERIFY(!f.t.db().connected());
    QVERIFY2(clock.elapsed() < kAnsweringServerTimeout * 9000, qPrintable(QString::number(clock.elapsed())));

    over = true;
    if (watcher.joinable())
        watcher.join();
    server.resume();
    // the office's data is whole and in place
    QCOMPARE(f.knownName(), u"千代田区"_s);
    QCOMPARE(f.t.scalar(u"SELECT COUNT(*) FROM M_HOKENSYA"_s), 12001);
    if (restore) {
        // what the cut restore left on the server is said, and goes with the next restore (once
        // the server, going on, has finished the restore it was cut off from)
        QVERIFY2(shown.contains(u"\n\r復元の途中のデータベースがサーバーの "_s + f.t.dir()
                                + u"/ に残っていることがあります。次回のデータの復元で削除します。"_s),
                 qPrintable(shown));
        const QString trial = server.server() + u':' + f.t.dir() + u"/TRIAL_TEMP_MORVINT.FDB"_s;
        const ConnectionSettings s = f.t.dm().settings();
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()
               && !probeConnection(f.t.db(), trial, s.User, s.Password, u"SELECT 1 FROM RDB$DATABASE"_s).ok)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        f.prompter.log.clear();
        f.prompter.answers = {Prompter::IDYES};
        QVERIFY2(f.logic.restore(), qPrintable(f.log().join(u"\n--\n"_s)));
        QCOMPARE(QDir(f.t.dir()).entryList(QDir::Files), QStringList{u"MORVINT.FDB"_s});
    }
    f.t.db().close();
}

// The server took the program's connection and then stopped (SIGSTOP) before the restore was
// asked for: the restore gives up after one wait of the connect timeout, says that the server
// stopped answering (not that it could not be reached: the connection had been made), and touches
// nothing.
void TestMentenance::restoreFromAStoppedServerEndsAfterOneWait()
{
    if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    Fixture f;
    const QString folder = f.makeFolder(u"bk"_s);
    PrivateServer server(f.folder(u"fb"_s));
    QVERIFY(server.start());
    f.t.reachThrough(server.server());
    f.t.db().ConnectTimeout = kAnsweringServerTimeout;
    f.logic.FileName = folder;
    QVERIFY(f.logic.backup());
    QCOMPARE(f.knownName(), u"千代田区"_s); // the program's connection is open
    f.prompter.log.clear();
    f.prompter.answers = {Prompter::IDYES, Prompter::IDYES};

    server.pause();
    QElapsedTimer clock;
    clock.start();
    const bool done = f.logic.restore();
    const qint64 took = clock.elapsed();
    server.resume();
    QVERIFY(!done);
    const QStringList log = f.log();
    QVERIFY2(log.size() == 1, qPrintable(log.join(u"\n--\n"_s)));
    QVERIFY2(log[0].startsWith(kRestoreFailed + u"\n\rデータベースサーバー "_s + server.server()
                               + u" が応答しなくなりました（%1 秒"_s.arg(kAnsweringServerTimeout)),
             qPrintable(log[0]));
    QVERIFY2(took < kAnsweringServerTimeout * 1500, qPrintable(QString::number(took)));
    QVERIFY(!f.wait.open);
    QCOMPARE(f.library.restores, 0);
    QCOMPARE(f.knownName(), u"千代田区"_s);
    f.t.db().close();
}

// The server takes the connection that removes the restore's temporary database, and its attach,
// and then answers nothing (a proxy in front of it passes nothing more on that connection). The
// restore gives up at the connect timeout and says that the server stopped answering, in the
// words of the rest of the restore; the live database is as it was.
void TestMentenance::restoreEndsWhenTheServerStopsAtTheDropOfItsTemporaryDatabase()
{
    if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    Fixture f;
    const QString folder = f.makeFolder(u"bk"_s);
    PrivateServer server(f.folder(u"fb"_s));
    QVERIFY(server.start());
    StallingProxy proxy(server.server());
    QVERIFY(!proxy.server().isEmpty());
    // once the temporary database is restored, the check that it opens goes through, and the
    // connection after it, the one that removes it, stops after its attach
    f.library.afterTemp = [&] { proxy.stallAfterAttach(1); };
    f.t.reachThrough(proxy.server());
    f.t.db().ConnectTimeout = kAnsweringServerTimeout;
    f.logic.FileName = folder;
    QVERIFY(f.logic.backup());
    f.prompter.log.clear();
    f.prompter.answers = {Prompter::IDYES};

    // a drop that is not bounded would wait for ever: the proxy lets the stopped connection go
    // after a minute, and the time taken tells
    std::atomic<bool> over{false};
    std::thread rescue([&] {
        QDeadlineTimer deadline(kAnsweringServerTimeout * 12000);
        while (!over && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        proxy.endStalled();
    });
    const auto finish = qScopeGuard([&] {
        over = true;
        rescue.join();
    });
    QElapsedTimer clock;
    clock.start();
    const bool done = f.logic.restore();
    const qint64 took = clock.elapsed();
    QVERIFY(!done);
    QVERIFY2(took < kAnsweringServerTimeout * 9000, qPrintable(QString::number(took)));
    QCOMPARE(proxy.stalled(), 1);
    const QString shown = f.log().last();
    QVERIFY2(shown.startsWith(kRestoreFailed + u"\n\rデータベースサーバー "_s + proxy.server()
                              + u" が応答しなくなりました（%1 秒"_s.arg(kAnsweringServerTimeout)),
             qPrintable(shown));
    QVERIFY(!f.wait.open);
    QCOMPARE(f.knownName(), u"千代田区"_s);
    f.t.db().close();
}

void TestMentenance::serverStoppingAtACheckOfTheRestoredDatabaseIsOneWaitAndOneBox_data()
{
    QTest::addColumn<QString>("check");
    // the library proves the backup in a trial database beside the temporary one, and checks that
    // it came online
    QTest::newRow("the library's check of its trial database") << u"trial"_s;
    // the program then checks that the temporary database opens as it would open it
    QTest::newRow("the program's check of the temporary database") << u"temp"_s;
}

// The server takes the connection that checks the database a restore has just made, and its
// attach, and then answers nothing (a proxy in front of it passes nothing more on that
// connection). The restore waits for it once, then asks the server nothing more (neither to drop
// what it made nor to remove its mark) and says in one box, in the office's words of a server
// that stopped answering, that it failed and what it may have left; the live database is as it
// was, and the journal stays for the next start's clear-up.
void TestMentenance::serverStoppingAtACheckOfTheRestoredDatabaseIsOneWaitAndOneBox()
{
    if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    QFETCH(QString, check);
    Fixture f;
    const QString folder = f.makeFolder(u"bk"_s);
    PrivateServer server(f.folder(u"fb"_s));
    QVERIFY(server.start());
    StallingProxy proxy(server.server());
    QVERIFY(!proxy.server().isEmpty());
    // enough rows that the trial database is seen while the server restores into it
    f.t.addBulkRows(3000);
    f.t.reachThrough(proxy.server());
    f.t.db().ConnectTimeout = kAnsweringServerTimeout;
    f.logic.FileName = folder;
    QVERIFY(f.logic.backup());
    f.prompter.log.clear();
    f.prompter.answers = {Prompter::IDYES};

    std::atomic<bool> over{false};
    std::thread watcher;
    if (check == u"trial"_s) {
        // The library's connections before its restore are made by then, and so is the one that
        // drives the restore: the next connection is its check of the trial database.
        const QString trialFile = f.t.dir() + u"/TRIAL_TEMP_MORVINT.FDB"_s;
        f.library.beforeTemp = [&, trialFile] {
            watcher = std::thread([&, trialFile] {
                QDeadlineTimer deadline(120000);
                while (!over && !deadline.hasExpired() && QFileInfo(trialFile).size() <= 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (!over && !deadline.hasExpired())
                    proxy.stallAfterAttach();
            });
        };
    } else {
        f.library.afterTemp = [&] { proxy.stallAfterAttach(); };
    }
    // a call that is not bounded would wait for ever: the proxy lets the stopped connections go
    // after two minutes, and the time taken tells
    std::thread rescue([&] {
        QDeadlineTimer deadline(120000);
        while (!over && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        proxy.endStalled();
    });
    const auto finish = qScopeGuard([&] {
        over = true;
        if (watcher.joinable())
            watcher.join();
        rescue.join();
    });
    QElapsedTimer clock;
    clock.start();
    const bool done = f.logic.restore();
    const qint64 took = clock.elapsed();
    QVERIFY(!done);
    QVERIFY2(took < 100000, qPrintable(QString::number(took)));
    // one wait: the server was asked nothing after the check it left unanswered
    QCOMPARE(proxy.stalled(), 1);
    const QStringList log = f.log();
    QVERIFY2(log.size() == 2, qPrintable(log.join(u"\n--\n"_s)));
    QCOMPARE(log[0], kAskRestore);
    QVERIFY2(log[1].startsWith(kRestoreFailed + u"\n\rデータベースサーバー "_s + proxy.server()
                               + u" が応答しなくなりました（%1 秒"_s.arg(kAnsweringServerTimeout)),
             qPrintable(log[1]));
    QVERIFY2(log[1].contains(u"\n\r復元の途中のデータベースがサーバーの "_s + f.t.dir()
                             + u"/ に残っていることがあります。次回のデータの復元で削除します。"_s),
             qPrintable(log[1]));
    QVERIFY2(japaneseFirst(log[1]), qPrintable(log[1]));
    QVERIFY(!f.wait.open);
    QCOMPARE(RemoteRestoreJournal::read().stage, RemoteRestoreJournal::Trial);
    QCOMPARE(f.knownName(), u"千代田区"_s);
    f.t.db().close();
}

void TestMentenance::stoppedServerIsSaidAlikeByEveryStep_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("the screen opens, then backup, then restore") << QStringList{u"load"_s, u"backup"_s, u"restore"_s};
    QTest::newRow("restore, then backup") << QStringList{u"restore"_s, u"backup"_s};
}

// The server that the program is connected to stops (SIGSTOP) before the clerk acts: the history
// read as the screen opens, the backup and the restore each say in the same words that the server
// stopped answering, whichever of them meets it first (and so cuts the connection that the next
// one then makes anew), naming no file of the program's own and with no bare "database error".
void TestMentenance::stoppedServerIsSaidAlikeByEveryStep()
{
    if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    QFETCH(QStringList, steps);
    Fixture f;
    const QString folder = f.makeFolder(u"bk"_s);
    PrivateServer server(f.folder(u"fb"_s));
    QVERIFY(server.start());
    f.t.reachThrough(server.server());
    f.t.db().ConnectTimeout = kAnsweringServerTimeout;
    f.logic.FileName = folder;
    QVERIFY(f.logic.backup());
    QCOMPARE(f.knownName(), u"千代田区"_s); // the program's connection is open
    const QString stopped = f.t.db().stoppedAnsweringMessage();
    QVERIFY(stopped.contains(u"が応答しなくなりました（%1 秒"_s.arg(kAnsweringServerTimeout)));

    server.pause();
    const auto resume = qScopeGuard([&] { server.resume(); });
    for (const QString &step : steps) {
        f.prompter.log.clear();
        f.prompter.answers = {Prompter::IDYES, Prompter::IDYES};
        QString head;
        if (step == u"load"_s) {
            f.logic.load();
            f.logic.FileName = folder;
            head = u"error:前回のバックアップの記録を読み込めませんでした。"_s;
        } else if (step == u"backup"_s) {
            QVERIFY(!f.logic.backup());
            head = u"error:"_s + kBackupFailed;
        } else {
            QVERIFY(!f.logic.restore());
            head = kRestoreFailed;
        }
        const QStringList log = f.log();
        QVERIFY2(log.size() == 1, qPrintable(step + u": "_s + log.join(u"\n--\n"_s)));
        QCOMPARE(log[0], head + u"\n\r"_s + stopped);
        QVERIFY(!f.wait.open);
    }
    QCOMPARE(f.library.restores, 0);
    server.resume();
    QCOMPARE(f.knownName(), u"千代田区"_s);
    f.t.db().close();
}

void TestMentenance::restoreQuestionGivesTheBackupFilesOwnTime_data()
{
    QTest::addColumn<bool>("copiedIn");
    QTest::newRow("this computer's backup: the history's time") << false;
    QTest::newRow("copied in from another computer: its own time") << true;
}

// The panel and the restore's question give when the backup file in the folder was made: the time
// of this computer's history only where the history records that very backup (its SHA-256); a
// backup copied in from another computer (with the sum that computer wrote beside it) shows its
// own time, not the time of this computer's last backup into the folder.
void TestMentenance::restoreQuestionGivesTheBackupFilesOwnTime()
{
    QFETCH(bool, copiedIn);
    Fixture f;
    const QString folder = f.makeFolder(u"bk"_s);
    const QString fbk = folder + u"/MORVINT.FBK"_s;
    f.logic.FileName = folder;
    QVERIFY(f.logic.backup());
    QDateTime made = f.clock.now();
    QString name = u"千代田区"_s;
    if (copiedIn) {
        TestDatabase other;
        other.exec(u"INSERT INTO M_HOKENSYA (HOKENSYA_NO, HOKENSYA_NAME) VALUES ('131016', '世田谷区')"_s);
        const ConnectionSettings s = other.dm().settings();
        TarnwellBackupService service;
        const QString written = folder + u"/MORVINT.FBK.copy"_s;
        const BackupService::Result r = service.backup(other.path(), written, {s.User, s.Password, 0});
        QVERIFY2(r.ok, qPrintable(r.message));
        InstallBackupFile(written, fbk);
        made = QDateTime(QDate(2026, 3, 3), QTime(9, 15, 0));
        QFile file(fbk);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(made, QFileDevice::FileModificationTime));
        name = u"世田谷区"_s;
    }
    f.rename(u"港区"_s);
    f.prompter.log.clear();

    f.logic.FileName = folder;
    f.logic.showBackupIn();
    QCOMPARE(f.logic.BackupTime, made);
    f.prompter.answers = {Prompter::IDYES};
    QVERIFY(f.logic.restore());
    QCOMPARE(f.prompter.log[0].text, u"データの復元を行います。よろしいですか？\n\n復元するバックアップ："_s
                                         + QDir::toNativeSeparators(fbk) + u"\n作成日時："_s
                                         + QLocale().toString(made, QLocale::ShortFormat));
    QCOMPARE(f.log(), (QStringList{kAskRestore, u"info:リストアは正常に終了しました。"_s}));
    QCOMPARE(f.knownName(), name);
}

namespace {

// Another terminal: a connection of its own to the same database and a journal of its own (beside
// an ini file in a folder of its own), whose clerk restores from the same backup folder.
struct OtherTerminal
{
    TestDatabase &t;
    std::unique_ptr<TDM1> dm;
    QTemporaryDir home;
    ScriptedPrompter prompter;
    ScriptedFolderChooser folders;
    RecordingWait wait;
    TarnwellBackupService library;
    FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(8, 31))};
    std::unique_ptr<MentenanceLogic> logic;
    bool restored = false;

    QString folder;

    OtherTerminal(TestDatabase &database, const QString &backupFolder)
        : t(database)
        , folder(backupFolder)
    {
    }
    QString journal() const { return home.filePath(u"remote-restore.journal"_s); }
    // Its program starts while the first terminal's restore waits at a step, and restores; its
    // program then ends.
    void restore()
    {
        dm = t.connect();
        logic = std::make_unique<MentenanceLogic>(*dm, prompter, folders, wait, library, clock);
        logic->FileName = folder;
        const QString first = IniFileName;
        IniFileName = home.filePath(u"Morvint.ini"_s);
        prompter.answers = {Prompter::IDYES};
        restored = logic->restore();
        IniFileName = first;
        dm->DB_MORVINT.close();
    }
};

std::function<void(const char *)> g_onStep;

void runOnStep(const char *step)
{
    if (g_onStep)
        g_onStep(step);
}

} // namespace

void TestMentenance::secondTerminalsRestoreIsRefusedWhileOneIsUnderWay_data()
{
    QTest::addColumn<QString>("step"); // the first terminal's step at which the second one restores
    QTest::newRow("while the backup is proved") << u"remote-restore-trial"_s;
    QTest::newRow("while the database is kept") << u"remote-restore-keeping"_s;
    QTest::newRow("while the database is written over") << u"remote-restore-placing"_s;
}

// Two terminals restore one database on a server from the same backup folder, the second one
// while the first is at each of its steps: the second is refused before it writes anything (no
// journal of its own either), and the first goes through with nothing of the second's on the server.
void TestMentenance::secondTerminalsRestoreIsRefusedWhileOneIsUnderWay()
{
    const QString server = qEnvironmentVariable("MORVINT_TEST_SERVER");
    if (server.isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    QFETCH(QString, step);
    Fixture f;
    f.t.reachThrough(server);
    const QString folder = f.t.dir() + u"/bk"_s;
    QVERIFY(QDir().mkpath(folder));
    f.logic.FileName = folder;
    QVERIFY(f.logic.backup());
    f.rename(u"港区"_s);
    OtherTerminal other(f.t, folder);

    const QByteArray at = step.toLatin1();
    QString firstJournal;
    g_onStep = [&](const char *reached) {
        if (at != reached || other.prompter.log.size() > 0)
            return;
        firstJournal = QString::fromUtf8(readAll(RemoteRestoreJournal::fileName()));
        other.restore();
    };
    SetStepHook(runOnStep);
    const auto unhook = qScopeGuard([] {
        SetStepHook(nullptr);
        g_onStep = nullptr;
    });
    f.prompter.log.clear();
    f.prompter.answers = {Prompter::IDYES};
    const bool restored = f.logic.restore();

    QVERIFY(!other.restored);
    QCOMPARE(other.prompter.log.size(), 2);
    QCOMPARE(other.prompter.log[1].kind, u"error"_s);
    QCOMPARE(other.prompter.log[1].text,
             u"データの復元は失敗しました。\n\rほかの端末がこのデータベースのデータの復元を行っているため、データの復元は行いませんでした。"
             "データベースもサーバーのファイルも、何も変えていません。ほかの端末の復元が終わってから、もう一度行ってください。"_s);
    QVERIFY(!QFileInfo::exists(other.journal()));
    // the first terminal's journal was its own all along, and its restore went through
    QVERIFY(firstJournal.startsWith(u"stage\t"_s + step.section(u'-', 2) + u'\n'));
    QVERIFY2(restored, qPrintable(f.log().join(u"\n--\n"_s)));
    QCOMPARE(f.log(), (QStringList{kAskRestore, u"info:リストアは正常に終了しました。"_s}));
    QCOMPARE(f.knownName(), u"千代田区"_s);
    QVERIFY(!QFileInfo::exists(RemoteRestoreJournal::fileName()));
    QCOMPARE(QDir(f.t.dir()).entryList(QDir::Files), QStringList{u"MORVINT.FDB"_s});
    f.t.db().close();
}

// Another terminal opens the database after the restore has made sure that nobody has it open
// and before the server writes over it: the server cannot remove it and writes nothing. The clerk
// is told that and that nothing changed, the copy kept before goes, and no journal is left that
// would have the next start say otherwise.
void TestMentenance::terminalOpeningTheDatabaseWhileItIsPlacedChangesNothing()
{
    const QString server = qEnvironmentVariable("MORVINT_TEST_SERVER");
    if (server.isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    Fixture f;
    // enough rows that the server's proof of the backup beside the database takes a while
    f.t.addBulkRows(3000);
    f.t.reachThrough(server);
    const QString folder = f.t.dir() + u"/bk"_s;
    QVERIFY(QDir().mkpath(folder));
    f.logic.FileName = folder;
    QVERIFY(f.logic.backup());
    f.rename(u"港区"_s);

    // The library's last check that nobody has the database open comes before it proves the
    // backup in a trial database beside it; the other terminal opens the database once that
    // trial database is being written, and keeps it open.
    TDatabase other;
    {
        const ConnectionSettings cs = f.t.dm().settings();
        other.DatabaseName = cs.databaseName();
        other.UserName = cs.User;
        other.Password = cs.Password;
    }
    std::thread opener;
    std::atomic<bool> opened{false};
    const QString trialFile = f.t.dir() + u"/TRIAL_MORVINT.FDB"_s;
    g_onStep = [&](const char *reached) {
        if (qstrcmp(reached, "remote-restore-placing") != 0 || opener.joinable())
            return;
        opener = std::thread([&] {
            QDeadlineTimer deadline(60000);
            while (!deadline.hasExpired() && QFileInfo(trialFile).size() <= 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            try {
                other.open();
                opened = true;
            } catch (const std::exception &) {
            }
        });
    };
    SetStepHook(runOnStep);
    const auto unhook = qScopeGuard([&] {
        SetStepHook(nullptr);
        g_onStep = nullptr;
        if (opener.joinable())
            opener.join();
    });
    f.prompter.log.clear();
    f.prompter.answers = {Prompter::IDYES};
    const bool restored = f.logic.restore();
    opener.join();
    QVERIFY(opened);
    QVERIFY(!restored);
    const QStringList log = f.log();
    QCOMPARE(log.size(), 2);
    QVERIFY2(log[1].startsWith(u"error:リストアは異常終了しました。\n\rデータベースを置き換える間に、ほかの端末がデータベースを開いたため、"
                               "データベースを置き換えられませんでした。データベースは復元前のまま、何も変わっていません。"_s),
             qPrintable(log[1]));
    QVERIFY2(!log[1].contains(u"戻せませんでした"_s), qPrintable(log[1]));
    QVERIFY(!f.wait.open);
    other.close();
    QCOMPARE(f.knownName(), u"港区"_s);
    QVERIFY(!QFileInfo::exists(RemoteRestoreJournal::fileName()));
    QCOMPARE(QDir(f.t.dir()).entryList(QDir::Files), QStringList{u"MORVINT.FDB"_s});
    f.t.db().close();
}

// A restore whose program was killed leaves its mark on the server with nobody attached to it:
// the next restore takes it over, and removes it when done.
void TestMentenance::markLeftByAnEndedRestoreIsTakenOver()
{
    const QString server = qEnvironmentVariable("MORVINT_TEST_SERVER");
    if (server.isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    Fixture f;
    f.t.reachThrough(server);
    const QString folder = f.t.dir() + u"/bk"_s;
    QVERIFY(QDir().mkpath(folder));
    f.logic.FileName = folder;
    QVERIFY(f.logic.backup());
    f.rename(u"港区"_s);
    {
        const ConnectionSettings s = f.t.dm().settings();
        TDatabase mark;
        mark.DatabaseName = s.Host + u':' + f.t.dir() + u"/RESTORING_MORVINT.FDB"_s;
        mark.UserName = s.User;
        mark.Password = s.Password;
        mark.createDatabase();
        mark.close();
    }
    f.prompter.log.clear();
    f.prompter.answers = {Prompter::IDYES};
    QVERIFY2(f.logic.restore(), qPrintable(f.log().join(u"\n--\n"_s)));
    QCOMPARE(f.knownName(), u"千代田区"_s);
    QCOMPARE(QDir(f.t.dir()).entryList(QDir::Files), QStringList{u"MORVINT.FDB"_s});
    f.t.db().close();
}

// A terminal still connected to a database that a cut restore left shut down (half restored; the
// server lets the administrator in) restores: the copy of the database kept before the cut
// restore, the only whole one, is not written over with a copy of the half database.
void TestMentenance::halfRestoredDatabaseIsNotKeptOverTheWayBack()
{
    const QString server = qEnvironmentVariable("MORVINT_TEST_SERVER");
    if (server.isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    Fixture f;
    f.t.reachThrough(server);
    const QString folder = f.t.dir() + u"/bk"_s;
    QVERIFY(QDir().mkpath(folder));
    f.logic.FileName = folder;
    QVERIFY(f.logic.backup());
    const QString keptFile = f.t.dir() + u"/BEFORE_RESTORE_MORVINT.FBK"_s;
    QVERIFY(QFile::copy(folder + u"/MORVINT.FBK"_s, keptFile));
    const QByteArray kept = readAll(keptFile);
    const ConnectionSettings s = f.t.dm().settings();
    f.t.db().close();
    QProcess gfix;
    gfix.start(u"fbsvcmgr"_s, {s.Host + u":service_mgr"_s, u"user"_s, s.User, u"password"_s, s.Password,
                                u"action_properties"_s, u"dbname"_s, s.Path, u"prp_shutdown_mode"_s,
                                u"prp_sm_single"_s, u"prp_force_shutdown"_s, u"0"_s});
    QVERIFY(gfix.waitForFinished(30000));
    QCOMPARE(gfix.exitCode(), 0);
    f.t.db().open();

    f.prompter.log.clear();
    f.prompter.answers = {Prompter::IDYES};
    QVERIFY(!f.logic.restore());
    QVERIFY2(f.log().last().startsWith(kRestoreFailed + u"\n\r"_s + ShutdownDatabaseMessage(s.databaseName())
                                       + u"\n\rデータベースもサーバーのファイルも、何も変えていません。"_s),
             qPrintable(f.log().last()));
    QCOMPARE(readAll(keptFile), kept);
    QVERIFY(!QFileInfo::exists(RemoteRestoreJournal::fileName()));
    f.t.db().close();
}


void TestMentenance::screenClosesWhateverTheDatabasesState_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("says");
    // as a restore on the server cut while it wrote over the database leaves it, with this
    // machine's journal of it: the way back is named
    QTest::newRow("shut down (single), after a cut restore")
        << u"single"_s << u"本システムを終了して起動し直してください。起動時に、復元前に保存したデータ（サーバーの "_s;
    QTest::newRow("shut down (full), after a cut restore")
        << u"full"_s << u"本システムを終了して起動し直してください。起動時に、復元前に保存したデータ（サーバーの "_s;
    QTest::newRow("the server stopped") << u"stopped"_s << u"が応答しなくなりました"_s;
}

// Closing the screen with the setting the program runs with closes it whatever the database's or
// the server's state: what is wrong is said, with what to do next, and the connection stays closed
// (no screen works on half a database). The ini file keeps the setting.
void TestMentenance::screenClosesWhateverTheDatabasesState()
{
    if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    QFETCH(QString, state);
    QFETCH(QString, says);
    Fixture f;
    PrivateServer server(f.folder(u"fb"_s));
    QVERIFY(server.start());
    f.t.reachThrough(server.server());
    f.t.db().ConnectTimeout = kAnsweringServerTimeout;
    const ConnectionSettings s = f.t.dm().settings();
    WriteIniString(u"DATABASE"_s, u"Connect"_s, u"2"_s);
    WriteIniString(u"DATABASE"_s, u"IP"_s, s.Host);
    f.logic.load();
    QVERIFY(f.logic.Remote);
    QCOMPARE(f.knownName(), u"千代田区"_s);
    const auto resume = qScopeGuard([&] { server.resume(); });
    if (state == u"stopped"_s) {
        server.pause();
    } else {
        writePlacingJournal(s.databaseName());
        QVERIFY(shutDown(s, state == u"full"_s));
    }
    f.prompter.log.clear();
    // closed again and again (a server that stopped answering the close is not asked again)
    const int closes = state == u"stopped"_s ? 1 : 2;
    for (int close = 0; close < closes; ++close) {
        QVERIFY2(f.logic.applyConnection(), qPrintable(f.log().join(u"\n--\n"_s)));
        QCOMPARE(f.prompter.log.size(), close + 1);
        const QString box = f.prompter.log.last().text;
        QVERIFY2(box.startsWith(u"データベースに接続できないまま、メンテナンス画面を閉じます。"_s), qPrintable(box));
        QVERIFY2(box.contains(says), qPrintable(box));
        QVERIFY2(japaneseFirst(box), qPrintable(box));
        QVERIFY(!f.t.db().connected());
    }
    QSettings ini(IniFileName, QSettings::IniFormat);
    QCOMPARE(ini.value(u"DATABASE/Connect"_s).toString(), u"2"_s);
    server.resume();
    if (state != u"stopped"_s)
        QVERIFY(bringOnline(s));
}

// A backup of a database that a first start on a server was cut off while it made carries its
// mark: it never replaces the live database, which the next start would offer to drop as half made.
void TestMentenance::backupOfAHalfMadeDatabaseIsNotRestored()
{
    Fixture f;
    f.t.exec(u"CREATE GENERATOR MORVINT_FIRST_START_UNDER_WAY"_s);
    f.logic.FileName = f.makeFolder(u"bk"_s);
    QVERIFY(f.logic.backup());
    f.t.exec(u"DROP GENERATOR MORVINT_FIRST_START_UNDER_WAY"_s);
    f.rename(u"港区"_s);
    f.prompter.log.clear();
    f.prompter.answers = {Prompter::IDYES};

    QVERIFY(!f.logic.restore());
    QCOMPARE(f.log(), (QStringList{kAskRestore, kRestoreFailed + u"\n\r"_s
                                                    + u"このバックアップは、作成の途中で止まったデータベース（本システムの初回の起動が途中で中断されたもの）から作られているため、"
                                                      "復元しても使えません。データベースは置き換えていません。別のバックアップファイルから復元してください。"_s}));
    QVERIFY(f.t.db().connected());
    QCOMPARE(f.knownName(), u"港区"_s);
    QCOMPARE(QDir(f.t.dir()).entryList(QDir::Files), QStringList{u"MORVINT.FDB"_s});
}

void TestMentenance::newSettingThatFailsOffersTheSettingBefore_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Yes: leaves with the setting before") << int(Prompter::IDYES) << true;
    QTest::newRow("No: stays to mend the new one") << int(Prompter::IDNO) << false;
}

// A new setting whose database cannot be used is not written; the clerk may leave with the setting
// before (No the default) or stay and mend it. Either way the program's connection is the one before.
void TestMentenance::newSettingThatFailsOffersTheSettingBefore()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    Fixture f;
    SilentServer silent;
    f.t.db().ConnectTimeout = 1;
    f.logic.Remote = true;
    f.logic.IP = u"127.0.0.1/%1"_s.arg(silent.port());
    f.prompter.answers = {answer};
    QCOMPARE(f.logic.applyConnection(), closes);
    QCOMPARE(f.prompter.log.size(), 1);
    QCOMPARE(f.prompter.log[0].kind, u"yesno"_s);
    QCOMPARE(f.prompter.log[0].flags, int(Prompter::MB_DEFBUTTON2));
    const QString box = f.prompter.log[0].text;
    QVERIFY2(box.startsWith(u"データベースの接続に失敗しました。設定を確認してください。\n\rデータベースサーバー "_s), qPrintable(box));
    QVERIFY2(box.endsWith(u"接続先を元の設定（ローカル）のままにして、この画面を閉じますか？\n\r「いいえ」を選ぶと画面に戻り、設定を直せます。"_s),
             qPrintable(box));
    QVERIFY(!f.t.dm().settings().isRemote());
    QCOMPARE(f.knownName(), u"千代田区"_s);
    QVERIFY(!QFileInfo::exists(IniFileName));
}

void TestMentenance::shutDownDatabaseIsNotBackedUpOrRestoredAndSaysWhatToDo_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<bool>("connected"); // the program's connection was open when the database was shut down
    QTest::newRow("backup") << false << true;
    QTest::newRow("backup, connection closed") << false << false;
    QTest::newRow("restore") << true << true;
    QTest::newRow("restore, connection closed") << true << false;
}

// A database that a cut restore left shut down is neither backed up (half a database is no backup
// to keep; "do it again" would not help) nor restored over (the copy kept before may be the only
// whole one): the box says so and names the way back the next start offers.
void TestMentenance::shutDownDatabaseIsNotBackedUpOrRestoredAndSaysWhatToDo()
{
    const QString server = qEnvironmentVariable("MORVINT_TEST_SERVER");
    if (server.isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    QFETCH(bool, restore);
    QFETCH(bool, connected);
    Fixture f;
    f.t.reachThrough(server);
    const QString folder = f.t.dir() + u"/bk"_s;
    QVERIFY(QDir().mkpath(folder));
    f.logic.FileName = folder;
    QVERIFY(f.logic.backup());
    const QByteArray backup = readAll(folder + u"/MORVINT.FBK"_s);
    const ConnectionSettings s = f.t.dm().settings();
    writePlacingJournal(s.databaseName());
    f.t.db().close();
    QVERIFY(shutDown(s, false));
    const auto online = qScopeGuard([&] { bringOnline(s); });
    if (connected)
        f.t.db().open();
    f.prompter.log.clear();
    f.prompter.answers = {Prompter::IDYES};
    QVERIFY(!(restore ? f.logic.restore() : f.logic.backup()));
    const QString box = f.prompter.log.last().text;
    QVERIFY2(box.startsWith((restore ? u"データの復元は失敗しました。"_s : u"バックアップは行いませんでした。"_s) + u"\n\r"_s
                            + ShutdownDatabaseMessage(s.databaseName())),
             qPrintable(box));
    QVERIFY2(box.contains(u"本システムを終了して起動し直してください。起動時に、復元前に保存したデータ（サーバーの "_s
                          + f.t.dir() + u"/BEFORE_RESTORE_MORVINT.FBK）からデータベースを元に戻せます。"_s),
             qPrintable(box));
    QVERIFY2(!box.contains(u"再度バックアップを行ってください"_s), qPrintable(box));
    QVERIFY2(japaneseFirst(box), qPrintable(box));
    QCOMPARE(readAll(folder + u"/MORVINT.FBK"_s), backup);
    QCOMPARE(f.historyRows(), 1);
    QCOMPARE(f.library.forceRestores, 0);
    f.t.db().close();
}

// The server stops just as the backup it made is recorded: the record waits for it once, and the
// box says that the backup file was made and put in place but not recorded, and what to do.
void TestMentenance::serverStoppingAsTheBackupIsRecordedIsOneWait()
{
    if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    Fixture f;
    PrivateServer server(f.folder(u"fb"_s));
    QVERIFY(server.start());
    f.t.reachThrough(server.server());
    f.t.db().ConnectTimeout = kAnsweringServerTimeout;
    const QString folder = f.t.dir() + u"/bk"_s;
    QVERIFY(QDir().mkpath(folder));
    f.logic.FileName = folder;
    std::atomic<bool> over{false};
    std::atomic<bool> rescued{false};
    std::thread rescue;
    g_onStep = [&](const char *reached) {
        if (qstrcmp(reached, "backup-record") != 0)
            return;
        server.pause();
        // a call that is not bounded would wait for ever: the server goes on only after ten
        // minutes, and whether the backup came back before that tells
        rescue = std::thread([&] {
            QDeadlineTimer deadline(600000);
            while (!over && !deadline.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            rescued = !over;
            server.resume();
        });
    };
    SetStepHook(runOnStep);
    const auto unhook = qScopeGuard([&] {
        SetStepHook(nullptr);
        g_onStep = nullptr;
        over = true;
        if (rescue.joinable())
            rescue.join();
        server.resume();
    });
    QVERIFY(!f.logic.backup());
    QVERIFY2(!rescued, "the backup waited for the server until the test let it go on");
    QCOMPARE(f.prompter.log.size(), 1);
    const QString box = f.prompter.log[0].text;
    QVERIFY2(box.startsWith(u"バックアップファイル "_s + folder + u"/MORVINT.FBK は作成しましたが、バックアップの記録（履歴）をデータベースに残せませんでした。"
                                                       "データベースは変わっていません。"_s),
             qPrintable(box));
    QVERIFY2(box.contains(u"が応答しなくなりました（%1 秒"_s.arg(kAnsweringServerTimeout)), qPrintable(box));
    QVERIFY2(japaneseFirst(box), qPrintable(box));
    QVERIFY(!f.wait.open);
    QVERIFY(QFileInfo(folder + u"/MORVINT.FBK"_s).size() > 0);
    over = true;
    rescue.join();
    server.resume();
    f.t.db().close();
}

void TestMentenance::serverStoppingWhileTheDatabaseIsKeptOrPlacedIsOneWait_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("state"); // what the box says of the database
    QTest::newRow("keeping the database") << u"remote-restore-keeping"_s
                                          << u"データベースは置き換えられず、復元前のまま何も変わっていません。"_s;
    QTest::newRow("writing over the database")
        << u"remote-restore-placing"_s
        << u"サーバーがバックアップをデータベースに書き込んでいる途中だったため、データベースの置き換えが終わったかどうかは分かりません。"_s;
}

// The server takes the connection of the restore's keeping or placing step and its attach, and then
// answers nothing (a proxy passes nothing more). The restore waits for it once: it asks nothing
// more, not even to open the program's connection again. The box says whether the database changed
// and what to do, in Japanese before the server's words.
void TestMentenance::serverStoppingWhileTheDatabaseIsKeptOrPlacedIsOneWait()
{
    if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    QFETCH(QString, step);
    QFETCH(QString, state);
    Fixture f;
    PrivateServer server(f.folder(u"fb"_s));
    QVERIFY(server.start());
    StallingProxy proxy(server.server());
    QVERIFY(!proxy.server().isEmpty());
    f.t.reachThrough(proxy.server());
    f.t.db().ConnectTimeout = kAnsweringServerTimeout;
    const QString folder = f.t.dir() + u"/bk"_s;
    QVERIFY(QDir().mkpath(folder));
    f.logic.FileName = folder;
    QVERIFY(f.logic.backup());
    f.rename(u"港区"_s);
    const QByteArray at = step.toLatin1();
    g_onStep = [&](const char *reached) {
        if (at == reached)
            proxy.stallAfterAttach();
    };
    SetStepHook(runOnStep);
    std::atomic<bool> over{false};
    std::thread rescue([&] {
        QDeadlineTimer deadline(120000);
        while (!over && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        proxy.endStalled();
    });
    const auto finish = qScopeGuard([&] {
        SetStepHook(nullptr);
        g_onStep = nullptr;
        over = true;
        rescue.join();
    });
    f.prompter.log.clear();
    f.prompter.answers = {Prompter::IDYES};
    QVERIFY(!f.logic.restore());
    // one wait: nothing was asked of the server after the call it left unanswered
    QCOMPARE(proxy.stalled(), 1);
    QVERIFY(!f.t.db().connected());
    const QStringList log = f.log();
    QVERIFY2(log.size() == 2, qPrintable(log.join(u"\n--\n"_s)));
    QVERIFY2(log[1].startsWith(u"error:リストアは異常終了しました。\n\rデータベースサーバー "_s + proxy.server()
                               + u" が応答しなくなりました（%1 秒"_s.arg(kAnsweringServerTimeout)),
             qPrintable(log[1]));
    QVERIFY2(log[1].contains(u"\n\r"_s + state + u"\n\r"_s), qPrintable(log[1]));
    QVERIFY2(!log[1].contains(u"戻せませんでした"_s), qPrintable(log[1]));
    QVERIFY2(japaneseFirst(log[1]), qPrintable(log[1]));
    QVERIFY(!f.wait.open);
}

// The server is killed while it writes the backup over the database: the box says in Japanese that
// the connection broke off, that whether the database was replaced is not known, and that the next
// start tells and offers the copy kept before; the server's own words come last.
void TestMentenance::serverKilledWhileTheDatabaseIsPlacedIsSaidInJapanese()
{
    if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    Fixture f;
    PrivateServer server(f.folder(u"fb"_s));
    QVERIFY(server.start());
    f.t.addBulkRows(3000);
    f.t.reachThrough(server.server());
    f.t.db().ConnectTimeout = kAnsweringServerTimeout;
    const QString folder = f.t.dir() + u"/bk"_s;
    QVERIFY(QDir().mkpath(folder));
    f.logic.FileName = folder;
    QVERIFY(f.logic.backup());
    // the library proves the backup in a trial database beside the live one first
    const QString trialFile = f.t.dir() + u"/TRIAL_MORVINT.FDB"_s;
    std::thread killer;
    std::atomic<bool> killed{false};
    g_onStep = [&](const char *reached) {
        if (qstrcmp(reached, "remote-restore-placing") != 0 || killer.joinable())
            return;
        killer = std::thread([&] {
            QDeadlineTimer deadline(120000);
            while (!deadline.hasExpired() && QFileInfo(trialFile).size() <= 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            server.kill();
            killed = true;
        });
    };
    SetStepHook(runOnStep);
    const auto unhook = qScopeGuard([&] {
        SetStepHook(nullptr);
        g_onStep = nullptr;
        if (killer.joinable())
            killer.join();
    });
    f.prompter.log.clear();
    f.prompter.answers = {Prompter::IDYES};
    QVERIFY(!f.logic.restore());
    killer.join();
    QVERIFY(killed);
    const QStringList log = f.log();
    QVERIFY2(log.size() == 2, qPrintable(log.join(u"\n--\n"_s)));
    QVERIFY2(log[1].startsWith(u"error:リストアは異常終了しました。\n\rデータベースサーバー "_s + server.server()
                               + u" との接続が処理の途中で切れました。"_s),
             qPrintable(log[1]));
    QVERIFY2(log[1].contains(u"データベースの置き換えが終わったかどうかは分かりません。"_s), qPrintable(log[1]));
    QVERIFY2(log[1].contains(f.t.dir() + u"/BEFORE_RESTORE_MORVINT.FBK"_s), qPrintable(log[1]));
    QVERIFY2(japaneseFirst(log[1]), qPrintable(log[1]));
    const RemoteRestoreJournal journal = RemoteRestoreJournal::read();
    QCOMPARE(journal.stage, RemoteRestoreJournal::Placing);
    // what the history records of the restore, for the start that finds it finished on the server
    QCOMPARE(journal.backupFolder, folder);
    QCOMPARE(journal.backupTime(), f.clock.now());
    QCOMPARE(journal.backupSum, ComputeBackupSum(folder + u"/MORVINT.FBK"_s));
}

// Another terminal has the database open: the server could not write over it, so the restore is
// refused before the server restores or copies anything (no trial restore, no kept copy).
void TestMentenance::databaseOpenElsewhereIsRefusedBeforeTheServerWritesAnything()
{
    const QString server = qEnvironmentVariable("MORVINT_TEST_SERVER");
    if (server.isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    Fixture f;
    f.t.reachThrough(server);
    const QString folder = f.t.dir() + u"/bk"_s;
    QVERIFY(QDir().mkpath(folder));
    f.logic.FileName = folder;
    QVERIFY(f.logic.backup());
    f.rename(u"港区"_s);
    const std::unique_ptr<TDM1> other = f.t.connect();
    f.prompter.log.clear();
    f.prompter.answers = {Prompter::IDYES};
    const int backups = f.library.backups;
    QVERIFY(!f.logic.restore());
    QCOMPARE(f.log().last(),
             u"error:データの復元は失敗しました。\n\rほかの端末がデータベースを開いているため、データの復元は行いませんでした。"
             "ほかの端末で本システムを終了してから、もう一度行ってください。\n\rデータベースもサーバーのファイルも、何も変えていません。"_s);
    QCOMPARE(f.library.forceRestores, 0);
    QCOMPARE(f.library.backups, backups);
    QCOMPARE(QDir(f.t.dir()).entryList(QDir::Files), QStringList{u"MORVINT.FDB"_s});
    QVERIFY(!QFileInfo::exists(RemoteRestoreJournal::fileName()));
    QCOMPARE(f.knownName(), u"港区"_s);
    other->DB_MORVINT.close();
    f.t.db().close();
}

void TestMentenance::folderTheServerDoesNotHaveIsSaidSo_data()
{
    QTest::addColumn<QString>("work"); // "backup" or "restore"
    QTest::newRow("a backup into a folder the server does not have") << u"backup"_s;
    QTest::newRow("a restore from a folder the server does not have") << u"restore"_s;
}

// A server folder that this machine does not reach: the server's own words say only that it could
// not open the backup file. A folder or file that is not there is said as such, never as a folder
// the server may not write; the database and the history are as they were.
void TestMentenance::folderTheServerDoesNotHaveIsSaidSo()
{
    QFETCH(QString, work);
    const QString server = qEnvironmentVariable("MORVINT_TEST_SERVER");
    if (server.isEmpty())
        QSKIP("MORVINT_TEST_SERVER is not set");
    Fixture f;
    f.t.reachThrough(server);
    // No such folder on the server, nor here: out of this machine's reach, the server is asked.
    const QString folder = f.t.dir() + u"/nowhere/bk"_s;
    f.logic.FileName = folder;
    f.prompter.answers = {Prompter::IDYES, Prompter::IDYES, Prompter::IDYES};
    const bool done = work == u"backup"_s ? f.logic.backup() : f.logic.restore();
    QVERIFY(!done);
    const QStringList log = f.log();
    const QString shown = log.last();
    QVERIFY2(!shown.contains(u"作成できませんでした"_s) && !shown.contains(u"読み取り専用"_s), qPrintable(shown));
    if (work == u"backup"_s) {
        QVERIFY2(shown.startsWith(u"error:"_s + kBackupFailed + u"\n\rデータベースサーバーにバックアップ先のフォルダ "_s + folder
                                  + u"/ がありません。"_s),
                 qPrintable(shown));
    } else {
        QVERIFY2(shown.startsWith(u"error:データの復元は失敗しました。\n\rデータベースサーバーにフォルダ "_s + folder
                                  + u"/ がないため、バックアップファイルが見つかりませんでした。"_s),
                 qPrintable(shown));
    }
    QVERIFY(!f.wait.open);
    QCOMPARE(f.historyRows(), 0);
    QCOMPARE(f.knownName(), u"千代田区"_s);
    f.t.db().close();
}

QTEST_GUILESS_MAIN(TestMentenance)
#include "tst_formmentenancelogic.moc"
