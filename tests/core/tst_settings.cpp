/*
 * Checks where the program keeps its settings and how it reads and writes the INI file, by
 * pointing the per-user data folder at a temporary directory and calling the settings functions
 * directly. init runs before every test function and every data row: it sets XDG_DATA_HOME, wipes
 * the temporary home, deletes any legacy INI in the program folder and calls
 * SettleApplicationPaths, which sets AppDataFolder, IniFileName and WorkDataFolder again. The
 * tests then write INI bytes through small helpers and read values back with ReadIniString,
 * ConnectionSettings and CheckSettingsFile. After WriteIniString they compare the exact bytes in
 * the file. Registry and version helpers get short round-trip checks at the end.
 */
#include "DataModule1.h"
#include "UnitApplication.h"
#include "UnitRegistry.h"
#include "UnitVersion.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Settings and per-user paths under a temporary home.
class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init before each test function and again before each data row, so every case
    // starts from an empty home and freshly settled paths.
    void init();
    void pathsFollowTheUsersDataFolder();
    void legacyIniIsCopiedOnFirstStartOnly();
    void failedLegacyCopyLeavesNoIniFile();
    void databaseNameFromIni_data();
    void databaseNameFromIni();
    void iniWritesKeepTheFilesOwnNamesAndLines();
    void iniWriteKeepsEveryOtherValueOfAShiftJisFile();
    void byteOrderMarksReadAsOne_data();
    void byteOrderMarksReadAsOne();
    void unreadableSettingsAreTold_data();
    void unreadableSettingsAreTold();
    void credentialsComeFromSettingsThenEnvironment();
    void registryValuesRoundTrip();
    void versionText_data();
    void versionText();

private:
    // writeIni stores text as UTF-8, while writeIniBytes writes raw bytes for the encoding and
    // byte-order-mark cases and also checks that every byte was written.
    void writeIni(const QString &body);
    void writeIniBytes(const QByteArray &bytes);
    // Reads IniFileName back as raw bytes and returns an empty array when the file cannot be
    // opened, so a missing file compares equal to an empty expectation.
    QByteArray iniBytes();
    // m_home is the root that XDG_DATA_HOME points under. m_exeDir is the folder passed to
    // SettleApplicationPaths as the program folder, where the legacy tessaroon.ini is looked for.
    // Both live as long as the test object, so init empties them rather than recreating them.
    QTemporaryDir m_home;
    QTemporaryDir m_exeDir;
};

void TestSettings::init()
{
    QVERIFY(m_home.isValid());
    // The data folder must be set before SettleApplicationPaths below, because
    // pathsFollowTheUsersDataFolder expects AppDataFolder to equal m_home/data.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path() + u"/data"_s));
    // Clearing the credential variables keeps values set by
    // credentialsComeFromSettingsThenEnvironment from reaching later tests.
    qunsetenv("ISC_USER");
    qunsetenv("ISC_PASSWORD");
    // Removing and remaking the home drops the user INI and any folders the previous test created,
    // while the QTemporaryDir object itself stays valid.
    QDir(m_home.path()).removeRecursively();
    QDir().mkpath(m_home.path());
    // With the legacy file gone, SettleApplicationPaths has nothing to copy, so each test starts
    // with no INI at all.
    QFile::remove(m_exeDir.filePath(u"tessaroon.ini"_s));
    SettleApplicationPaths(u"Morvint"_s, m_exeDir.path());
}

void TestSettings::writeIni(const QString &body)
{
    // mkpath makes the folder when it is missing and succeeds when it exists. A QVERIFY failure
    // inside this helper ends only the helper, not the calling test.
    QDir().mkpath(QFileInfo(IniFileName).absolutePath());
    QFile f(IniFileName);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(body.toUtf8());
}

void TestSettings::writeIniBytes(const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(IniFileName).absolutePath());
    QFile f(IniFileName);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Comparing the written count catches a short write, which would otherwise show up later as a
    // puzzling parse result.
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray TestSettings::iniBytes()
{
    QFile f(IniFileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestSettings::pathsFollowTheUsersDataFolder()
{
    // Every path is derived from XDG_DATA_HOME as set in init. Settings and work data sit under a
    // quelbe folder, the INI takes the name of the first SettleApplicationPaths argument, and the
    // default database lives in quelbe/FBDATA.
    const QString base = m_home.path() + u"/data"_s;
    QCOMPARE(AppDataFolder, base);
    QCOMPARE(IniFileName, base + u"/quelbe/Morvint.ini"_s);
    // WorkDataFolder ends in a slash, so a file name can be appended to it directly.
    QCOMPARE(WorkDataFolder, base + u"/quelbe/workdata/"_s);
    QVERIFY(QDir(base + u"/quelbe"_s).exists());
    QVERIFY(!QDir(WorkDataFolder).exists()); // the writers make it when they need it
    QCOMPARE(ConnectionSettings::defaultDatabasePath(), base + u"/quelbe/FBDATA/MORVINT.FDB"_s);
}

void TestSettings::legacyIniIsCopiedOnFirstStartOnly()
{
    // Wiping the home first makes this a first start: no user INI exists when
    // SettleApplicationPaths looks for one.
    QDir(m_home.path()).removeRecursively();
    QFile legacy(m_exeDir.filePath(u"tessaroon.ini"_s));
    QVERIFY(legacy.open(QIODevice::WriteOnly));
    legacy.write("[DATABASE]\r\nConnect=2\r\nIP=dbhost\r\n");
    legacy.close();
    // Copied reports that the legacy file became the user INI, and the read proves that its
    // contents came along.
    QCOMPARE(SettleApplicationPaths(u"Morvint"_s, m_exeDir.path()), IniMigration::Copied);
    QCOMPARE(ReadIniString(u"DATABASE"_s, u"IP"_s, QString()), u"dbhost"_s);
    // The user's own file wins from then on.
    WriteIniString(u"DATABASE"_s, u"IP"_s, u"other"_s);
    // With the user INI present the legacy file is ignored (NotNeeded), so the value just written
    // survives a second settling instead of being replaced by the copy.
    QCOMPARE(SettleApplicationPaths(u"Morvint"_s, m_exeDir.path()), IniMigration::NotNeeded);
    QCOMPARE(ReadIniString(u"DATABASE"_s, u"IP"_s, QString()), u"other"_s);
}

void TestSettings::failedLegacyCopyLeavesNoIniFile()
{
    // Root can read a file that has no permissions, so the failed copy cannot be produced and the
    // test is skipped.
    if (geteuid() == 0)
        QSKIP("root reads every file; the unreadable legacy file cannot be made");
    QDir(m_home.path()).removeRecursively();
    QFile legacy(m_exeDir.filePath(u"tessaroon.ini"_s));
    QVERIFY(legacy.open(QIODevice::WriteOnly));
    legacy.close();
    // An empty permission set makes the legacy file unreadable, which forces the copy to fail.
    legacy.setPermissions(QFileDevice::Permissions());
    QCOMPARE(SettleApplicationPaths(u"Morvint"_s, m_exeDir.path()), IniMigration::Failed);
    // After a failed copy IniFileName is left empty. Reads then return the default the caller
    // gives, and writes throw std::runtime_error.
    QVERIFY(IniFileName.isEmpty());
    QCOMPARE(ReadIniString(u"DATABASE"_s, u"Connect"_s, u"x"_s), u"x"_s);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, WriteIniString(u"DATABASE"_s, u"IP"_s, u"h"_s));
}

void TestSettings::databaseNameFromIni_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("expected"); // "{DB}" stands for the default path
    // A null ini value means no file is written, so the case sees the empty state init left.
    QTest::newRow("no ini file") << QString() << u"{DB}"_s;
    // Only Connect=2 makes a remote name: the host, a colon, then the database path, with
    // localhost when IP is missing. Any other Connect value, a non-number included, gives the
    // plain default path.
    QTest::newRow("Connect=2 without IP") << u"[DATABASE]\nConnect=2\n"_s << u"localhost:{DB}"_s;
    QTest::newRow("Connect=2 with host") << u"[DATABASE]\nConnect=2\nIP=srv01\n"_s << u"srv01:{DB}"_s;
    // The quotes around the value are removed and the leading blank is ignored, so Connect still
    // reads as 2.
    QTest::newRow("Connect=2 leading blank") << u"[DATABASE]\nConnect=\" 2\"\nIP=srv01\n"_s << u"srv01:{DB}"_s;
    QTest::newRow("Connect=1") << u"[DATABASE]\nConnect=1\nIP=srv01\n"_s << u"{DB}"_s;
    QTest::newRow("Connect=0") << u"[DATABASE]\nConnect=0\nIP=srv01\n"_s << u"{DB}"_s;
    QTest::newRow("Connect=3") << u"[DATABASE]\nConnect=3\nIP=srv01\n"_s << u"{DB}"_s;
    QTest::newRow("Connect garbled") << u"[DATABASE]\nConnect=zwei\nIP=srv01\n"_s << u"{DB}"_s;
    // Path replaces the default database path after the host prefix.
    QTest::newRow("Path set") << u"[DATABASE]\nConnect=2\nIP=srv01\nPath=/srv/fb/M.FDB\n"_s << u"srv01:/srv/fb/M.FDB"_s;
    // Windows reads section and key names without regard to case, and a ";" inside a value is
    // part of the value.
    QTest::newRow("lower-case names") << u"[database]\r\nconnect=2\r\nip=srv01\r\n"_s << u"srv01:{DB}"_s;
    // Blanks around the = sign and after the value are trimmed, as the expected srv01 without a
    // trailing blank shows.
    QTest::newRow("mixed-case names") << u"[DataBase]\nCONNECT = 2\nIp = srv01 \n"_s << u"srv01:{DB}"_s;
    QTest::newRow("semicolon in value") << u"[DATABASE]\nConnect=2\nIP=srv01\nPath=/srv/fb;old/M.FDB\n"_s
                                        << u"srv01:/srv/fb;old/M.FDB"_s;
    // A line starting with ; is a comment, so the commented Connect=1 does not compete with the
    // Connect=2 after it.
    QTest::newRow("comment lines") << u"; written by hand\n[DATABASE]\n;Connect=1\nConnect=2\nIP=srv01\n"_s
                                   << u"srv01:{DB}"_s;
    // Only the first DATABASE section counts, whatever its case. The later [database] with
    // Connect=2 is ignored, and the first section has no Connect, so the result is the plain
    // default path.
    QTest::newRow("first section counts") << u"[DATABASE]\nIP=srv01\n[Other]\nConnect=2\n[database]\nConnect=2\n"_s
                                          << u"{DB}"_s;
    // A file with no section at all still yields the default path rather than an error.
    QTest::newRow("ini is garbage") << u"\x01\x02 not an ini ]]]["_s << u"{DB}"_s;
}

void TestSettings::databaseNameFromIni()
{
    QFETCH(QString, ini);
    QFETCH(QString, expected);
    if (!ini.isNull())
        writeIni(ini);
    // The placeholder is filled in here, after init has settled the paths, because the default
    // path depends on the temporary home.
    expected.replace(u"{DB}"_s, ConnectionSettings::defaultDatabasePath());
    QCOMPARE(ConnectionSettings::fromIni().databaseName(), expected);
    // Constructing TDM1 must choose the same database name as ConnectionSettings and set the
    // dialect and character set shown.
    TDM1 dm;
    QCOMPARE(dm.DB_MORVINT.DatabaseName, expected);
    QVERIFY(!dm.DB_MORVINT.connected()); // choosing the database does not connect
    QCOMPARE(dm.DB_MORVINT.SQLDialect, 1);
    QCOMPARE(dm.DB_MORVINT.CharacterSet, u"SJIS_0208"_s);
}

// A file written on Windows: Shift-JIS, CRLF, lower-case names and a comment. Writing a value
// changes that one line and leaves the rest, encoding included, as it was.
void TestSettings::iniWritesKeepTheFilesOwnNamesAndLines()
{
    // The bytes are written directly, so the Shift-JIS comment, the lower-case names and the CRLF
    // line ends reach the file unchanged.
    QDir().mkpath(QFileInfo(IniFileName).absolutePath());
    {
        QFile f(IniFileName);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("; \x83\x81\x83\x82 memo\r\n[database]\r\nconnect=2\r\nip=srv01\r\n\r\n[other]\r\nx=1;2\r\n");
    }
    // Section and key are matched without regard to case: DATABASE and Connect find [database] and
    // connect.
    QCOMPARE(ReadIniString(u"DATABASE"_s, u"Connect"_s, QString()), u"2"_s);
    // The three writes replace an existing key, add a key to an existing section and add a new
    // section.
    WriteIniString(u"DATABASE"_s, u"Connect"_s, u"1"_s);
    WriteIniString(u"DATABASE"_s, u"Path"_s, u"/srv/fb/M.FDB"_s);
    WriteIniString(u"NEW"_s, u"Key"_s, u"v"_s);
    QFile f(IniFileName);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // In the expected bytes the replaced line takes the key spelling passed to WriteIniString
    // (Connect), while the untouched lines and the [database] header keep theirs. The new key goes
    // after the section's last entry and before its blank line. The new section goes at the end
    // after a blank line. Every added line ends in CRLF.
    QCOMPARE(f.readAll(), QByteArray("; \x83\x81\x83\x82 memo\r\n[database]\r\nConnect=1\r\nip=srv01\r\nPath=/srv/fb/M.FDB\r\n"
                                    "\r\n[other]\r\nx=1;2\r\n\r\n[NEW]\r\nKey=v\r\n"));
    // x=1;2 reads back with its semicolon, looked up through the upper-case key X.
    QCOMPARE(ReadIniString(u"other"_s, u"X"_s, QString()), u"1;2"_s);
    // Connect is now 1, so the name is just the Path written above, with no host.
    QCOMPARE(ConnectionSettings::fromIni().databaseName(), u"/srv/fb/M.FDB"_s);
}

// A Shift-JIS file whose only bytes that are not valid UTF-8 are on the line being replaced, and
// whose other lines hold half-width kana that are ("ﾃｽ" is C3 BD): every other value reads as
// before, and so does a byte-order mark in front of a UTF-8 file.
void TestSettings::iniWriteKeepsEveryOtherValueOfAShiftJisFile()
{
    QDir().mkpath(QFileInfo(IniFileName).absolutePath());
    // The lambda lets the test replace the whole file twice with raw bytes.
    const auto writeBytes = [](const QByteArray &bytes) {
        QFile f(IniFileName);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    writeBytes("[DATABASE]\r\nIP=\x83\x81\x83\x82\r\nPath=/data/\xC3\xBD/M.FDB\r\n");
    const QString path = u"/data/\uFF83\uFF7D/M.FDB"_s;
    // This read happens before any write, so the later checks compare against the value as first
    // decoded.
    QCOMPARE(ReadIniString(u"DATABASE"_s, u"Path"_s, QString()), path);
    WriteIniString(u"DATABASE"_s, u"IP"_s, u"srv01"_s);
    QCOMPARE(ReadIniString(u"DATABASE"_s, u"IP"_s, QString()), u"srv01"_s);
    // Path is checked after the IP line is replaced and again after a new key is added, so both
    // kinds of rewrite are covered.
    QCOMPARE(ReadIniString(u"DATABASE"_s, u"Path"_s, QString()), path);
    WriteIniString(u"DATABASE"_s, u"User"_s, u"KAIGO"_s);
    QCOMPARE(ReadIniString(u"DATABASE"_s, u"Path"_s, QString()), path);

    // A UTF-8 file with one leading byte-order mark and LF line ends: after the save, both the
    // mark and the LF ends are kept.
    writeBytes("\xEF\xBB\xBF[DATABASE]\nIP=srv01\n");
    WriteIniString(u"DATABASE"_s, u"IP"_s, u"srv02"_s);
    QFile f(IniFileName);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("\xEF\xBB\xBF[DATABASE]\nIP=srv02\n"));
}

void TestSettings::byteOrderMarksReadAsOne_data()
{
    QTest::addColumn<int>("marks");
    QTest::addColumn<QByteArray>("body");  // what follows the marks
    QTest::addColumn<QByteArray>("saved"); // the body after saving IP=srv02
    // The UTF-8 body uses CRLF line ends, and the saved body differs only in the IP value.
    const QByteArray utf8 = "[DATABASE]\r\nConnect=2\r\nIP=srv01\r\n";
    const QByteArray utf8Saved = "[DATABASE]\r\nConnect=2\r\nIP=srv02\r\n";
    // "メモ" in Shift-JIS: no UTF-8, so the file stays Shift-JIS.
    const QByteArray sjis = "; \x83\x81\x83\x82\r\n[DATABASE]\r\nConnect=2\r\nIP=srv01\r\n";
    const QByteArray sjisSaved = "; \x83\x81\x83\x82\r\n[DATABASE]\r\nConnect=2\r\nIP=srv02\r\n";
    // Zero to four leading marks are tried on the UTF-8 body, and the Shift-JIS body is tried with
    // three.
    for (int marks = 0; marks <= 4; ++marks)
        QTest::addRow("%d marks", marks) << marks << utf8 << utf8Saved;
    QTest::newRow("3 marks, Shift-JIS") << 3 << sjis << sjisSaved;
}

// An editor that adds a byte-order mark to a file that has one already leaves several: the file
// reads as with one, and is saved with one.
void TestSettings::byteOrderMarksReadAsOne()
{
    QFETCH(int, marks);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, saved);
    const QByteArray bom = "\xEF\xBB\xBF";
    // bom.repeated(marks) puts the marks back to back at the very start of the file. With 3 marks
    // that is nine bytes before [DATABASE].
    writeIniBytes(bom.repeated(marks) + body);
    QCOMPARE(ConnectionSettings::fromIni().databaseName(), u"srv01:"_s + ConnectionSettings::defaultDatabasePath());
    // CheckSettingsFile reports no problem for any number of leading marks.
    QVERIFY(CheckSettingsFile().isEmpty());
    WriteIniString(u"DATABASE"_s, u"IP"_s, u"srv02"_s);
    // Saving collapses the marks into one mark when the file had any and none when it had zero.
    // The saved body follows with its own encoding and line ends.
    QCOMPARE(iniBytes(), QByteArray((marks > 0 ? bom : QByteArray()) + saved));
    QCOMPARE(ConnectionSettings::fromIni().databaseName(), u"srv02:"_s + ConnectionSettings::defaultDatabasePath());
}

void TestSettings::unreadableSettingsAreTold_data()
{
    QTest::addColumn<QByteArray>("bytes"); // a null array: no file
    QTest::addColumn<QString>("reason");   // "" when the file reads as settings
    const QString noSection = u"[DATABASE] などの見出しの行がありません"_s;
    // Missing sections and keys take their defaults, as they always did.
    QTest::newRow("no file") << QByteArray() << QString();
    QTest::newRow("empty file") << QByteArray("") << QString();
    QTest::newRow("a mark alone") << QByteArray("\xEF\xBB\xBF") << QString();
    QTest::newRow("blank lines and comments") << QByteArray("\r\n; settings\r\n  \r\n") << QString();
    QTest::newRow("another section only") << QByteArray("[Other]\r\nx=1\r\n") << QString();
    QTest::newRow("no Connect") << QByteArray("[DATABASE]\r\nIP=srv01\r\n") << QString();
    QTest::newRow("Connect empty") << QByteArray("[DATABASE]\r\nConnect=\r\nIP=srv01\r\n") << QString();
    QTest::newRow("Connect=3") << QByteArray("[DATABASE]\r\nConnect=3\r\nIP=srv01\r\n") << QString();
    // Damaged files: nothing in them can be read.
    QTest::newRow("entries without a section") << QByteArray("Connect=2\r\nIP=srv01\r\n") << noSection;
    // Unlike the leading marks in byteOrderMarksReadAsOne, a mark after a line break counts as
    // text, so [DATABASE] is not recognised as a heading.
    QTest::newRow("a mark left inside the text") << QByteArray("\xEF\xBB\xBF\r\n\xEF\xBB\xBF[DATABASE]\r\nConnect=2\r\n")
                                                 << noSection;
    // 512 zero bytes: a file that has a size but no heading.
    QTest::newRow("zeroed by a crash") << QByteArray(512, '\0') << noSection;
    QTest::newRow("not an ini file") << QByteArray("\x01\x02 not an ini ]]][") << noSection;
    // A non-numeric Connect gets its own reason quoting the value, although databaseNameFromIni
    // shows that such a file still reads as the default path.
    QTest::newRow("Connect is no number") << QByteArray("[DATABASE]\r\nConnect=zwei\r\nIP=srv01\r\n")
                                          << u"Connect の値「zwei」が数字ではありません"_s;
    // The bytes are not written for this row. The test makes a directory at IniFileName instead,
    // so opening it fails.
    QTest::newRow("a folder in place of the file") << QByteArray("folder") << u"ファイルを開けません"_s;
}

// A file that gives no connection the program can trust is told, naming the file and why; it still
// reads as the local default database, as a file with no settings does.
void TestSettings::unreadableSettingsAreTold()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    // The data tag, not the bytes, selects the directory case, because this row's bytes only mark
    // it.
    if (qstrcmp(QTest::currentDataTag(), "a folder in place of the file") == 0)
        QVERIFY(QDir().mkpath(IniFileName));
    else if (!bytes.isNull())
        writeIniBytes(bytes);
    // The reason is compared exactly, and it is empty for readable files.
    const UnreadableSettings unreadable = CheckSettingsFile();
    QCOMPARE(unreadable.reason, reason);
    if (reason.isEmpty())
        return;
    // A damaged file gives the local default path, with no host, as the database name.
    QCOMPARE(ConnectionSettings::fromIni().databaseName(), ConnectionSettings::defaultDatabasePath());
    const QString db = ConnectionSettings::defaultDatabasePath();
    // The message is built for both values of found. found decides whether the message names the
    // default database it will open or carries the sentence that no new one is created. The
    // opening line, with the native file path and the reason, is the same in both.
    for (const bool found : {false, true}) {
        const QString text = UnreadableSettingsMessage(unreadable, db, found);
        QVERIFY2(text.startsWith(u"設定ファイル %1 の内容を読み取れません（%2）。\n"_s.arg(QDir::toNativeSeparators(IniFileName), reason)),
                 qPrintable(text));
        QVERIFY2(text.contains(u"メンテナンスの「データベースの設定」"_s), qPrintable(text));
        QCOMPARE(text.contains(u"このコンピュータのデータベース %1 を開きます。"_s.arg(QDir::toNativeSeparators(db))), found);
        QCOMPARE(text.contains(u"新しいデータベースは作成せず"_s), !found);
    }
    // The system's own words follow on a line of their own.
    QCOMPARE(unreadable.detail.isEmpty(), !reason.startsWith(u"ファイルを開けません"_s));
}

void TestSettings::credentialsComeFromSettingsThenEnvironment()
{
    // With no INI and no environment variables, fromIni gives the built-in user and password.
    ConnectionSettings s = ConnectionSettings::fromIni();
    QCOMPARE(s.User, u"SYSDBA"_s);
    QCOMPARE(s.Password, u"ploverhut"_s);
    // ISC_USER and ISC_PASSWORD override the built-in pair.
    qputenv("ISC_USER", "OFFICE");
    qputenv("ISC_PASSWORD", "envpw");
    s = ConnectionSettings::fromIni();
    QCOMPARE(s.User, u"OFFICE"_s);
    QCOMPARE(s.Password, u"envpw"_s);
    // User and Password in the DATABASE section override the environment, so the order of
    // precedence is settings, then environment, then built-in values.
    writeIni(u"[DATABASE]\nUser=CLERK\nPassword=inipw\n"_s);
    s = ConnectionSettings::fromIni();
    QCOMPARE(s.User, u"CLERK"_s);
    QCOMPARE(s.Password, u"inipw"_s);
}

void TestSettings::registryValuesRoundTrip()
{
    // A value that was never written reads as a null string.
    QCOMPARE(ReadRegistryString(RegistryKeyMorVint, u"SEIKYU_SAVE_FOLDER"_s), QString());
    // The comma, the spaces and the non-ASCII characters must survive the round trip unchanged.
    WriteRegistryString(RegistryKeyMorVint, u"SEIKYU_SAVE_FOLDER"_s, u"/media/usb/請求, 5月"_s);
    QString v;
    // The overload with an output argument reads back the same stored value.
    ReadRegistryString(RegistryKeyMorVint, u"SEIKYU_SAVE_FOLDER"_s, v);
    QCOMPARE(v, u"/media/usb/請求, 5月"_s);
}

void TestSettings::versionText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("parts");
    // A full four-part text fills Major, Minor, Release and Build in order.
    QTest::newRow("program") << u"2.5.4.103"_s << QList<int>{2, 5, 4, 103};
    // A text with fewer than four parts is rejected as a whole: every part is 0, not only the
    // missing ones.
    QTest::newRow("short") << u"2.5"_s << QList<int>{0, 0, 0, 0};
}

void TestSettings::versionText()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, parts);
    const TVersion v = ParseVersion(text);
    QCOMPARE((QList<int>{v.Major, v.Minor, v.Release, v.Build}), parts);
    // AppVersion reports a fixed text, the same one as the program row.
    QCOMPARE(AppVersion().Text, u"2.5.4.103"_s);
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
