// Any bytes as the per-user ini file (Shift-JIS or UTF-8), and after a NUL a key number and a value
// to save: section and key names read the same in any case, byte-order marks in front read as one,
// the connection values follow what the file says, a value too long for the connection request is refused before connecting, and saving
// a value either refuses and leaves the file as it was or reads back as saved (in a Shift-JIS file,
// with the Windows forms of seven characters) with every other setting unchanged, and saving it
// again changes no byte; a saved file reads as settings.
#include "Cp932.h"
#include "DataModule1.h"
#include "FbDatabase.h"
#include "UnitApplication.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The folder of the ini file, made once. Saving syncs the file to disk; on a memory file system
// that costs nothing. The folder goes when the target ends normally; every other end (a broken
// invariant, a sanitizer's report, libFuzzer's own bounds on time and memory) leaves through
// _Exit or a signal, past every destructor, and for those a watcher that waits for this process
// to end removes the folder.
class IniFolder
{
public:
    IniFolder()
        : m_dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/fuzz_ini-XXXXXX")
                                                            : QDir::tempPath() + QStringLiteral("/fuzz_ini-XXXXXX"))
    {
        if (m_dir.isValid())
            watchOverFolder(QFile::encodeName(m_dir.path()));
    }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    // A child that holds the read end of a pipe whose write end only this process has: the read
    // returns when this process ends, however it ends, and the child then removes the folder. It
    // ignores the signals that would end both together, and does nothing between its fork and
    // its exec that could wait on a lock another thread of this process held.
    static void watchOverFolder(const QByteArray &folder)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        const pid_t child = ::fork();
        if (child < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            return;
        }
        if (child == 0) {
            ::close(fds[1]);
            for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
                ::signal(sig, SIG_IGN);
            // Nor does it keep the caller's output open: a shell that reads it would wait for it.
            const int null = ::open("/dev/null", O_RDWR);
            for (const int fd : {0, 1, 2})
                ::dup2(null, fd);
            char byte;
            ssize_t n;
            do
                n = ::read(fds[0], &byte, 1);
            while (n < 0 && errno == EINTR);
            ::execlp("rm", "rm", "-rf", "--", folder.constData(), static_cast<char *>(nullptr));
            ::_exit(127);
        }
        ::close(fds[0]);
        // The write end stays open, unread, until this process ends.
    }

    QTemporaryDir m_dir;
};

IniFolder &iniFolder()
{
    static IniFolder folder;
    return folder;
}

// A broken invariant names itself before the abort that libFuzzer reports.
[[noreturn]] void fail(const char *what, int line)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, line, what);
    std::abort();
}
#define CHECK(condition) ((condition) ? void() : fail(#condition, __LINE__))

const QString kSection = QStringLiteral("DATABASE");
const std::array<QString, 5> kKeys = {QStringLiteral("Connect"), QStringLiteral("IP"), QStringLiteral("Path"),
                                      QStringLiteral("User"), QStringLiteral("Password")};
const QString kMissing = QStringLiteral("\x01missing");
const QByteArray kMark = QByteArrayLiteral("\xEF\xBB\xBF"); // the UTF-8 byte-order mark

QByteArray fileBytes()
{
    QFile f(IniFileName);
    CHECK(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void writeFile(const QByteArray &bytes)
{
    QFile f(IniFileName);
    CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    CHECK(f.write(bytes) == bytes.size());
}

std::array<QString, kKeys.size()> readAll()
{
    std::array<QString, kKeys.size()> values;
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        values[i] = ReadIniString(kSection, kKeys[i], kMissing);
    return values;
}

// What a value saved as `value` reads back as: without the blanks around it and one pair of
// quotes that encloses it.
QString asRead(const QString &value)
{
    QString v = value.trimmed();
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

// A file that does not read as UTF-8 is Shift-JIS, where seven characters are written in their
// Windows forms (£ as ￡) and read back so.
bool isShiftJis(QByteArray bytes)
{
    while (bytes.startsWith(kMark))
        bytes.remove(0, kMark.size());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError();
}

void checkConnection(const std::array<QString, kKeys.size()> &values)
{
    const ConnectionSettings s = ConnectionSettings::fromIni();
    const QString connect = values[0] == kMissing ? QString() : values[0];
    CHECK(s.Connect == ParseConnectValue(connect));
    CHECK(s.isRemote() == (s.Connect == 2));
    if (s.isRemote())
        CHECK(s.Host == (values[1] == kMissing ? QStringLiteral("localhost") : values[1]));
    else
        CHECK(s.Host.isEmpty() && s.databaseName() == s.Path);
    CHECK(!s.Path.isEmpty() && !s.User.isEmpty() && !s.Password.isEmpty());
    if (values[2] != kMissing && !values[2].isEmpty())
        CHECK(s.Path == values[2]);
    if (values[3] != kMissing && !values[3].isEmpty())
        CHECK(s.User == values[3]);

    // Each of these goes into the connection request behind one length byte.
    TDatabase db;
    db.DatabaseName = s.databaseName();
    db.UserName = s.User;
    db.Password = s.Password;
    const bool tooLong = db.DatabaseName.toLocal8Bit().size() > 255 || db.UserName.toUtf8().size() > 255
                         || db.Password.toUtf8().size() > 255;
    try {
        db.checkParameterLengths();
        CHECK(!tooLong);
    } catch (const FbError &e) {
        CHECK(tooLong && !e.message().isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    IniFileName = iniFolder().filePath(QStringLiteral("morvint.ini"));
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype nul = input.indexOf('\0');
    const QByteArray content = nul < 0 ? input : input.left(nul);
    const QByteArray edit = nul < 0 ? QByteArray() : input.mid(nul + 1);
    writeFile(content);

    // Windows' profile calls know names in any case; so does the program.
    const auto values = readAll();
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        CHECK(ReadIniString(kSection.toLower(), kKeys[i].toUpper(), kMissing) == values[i]);
        CHECK(ReadIniString(QStringLiteral("dataBase"), kKeys[i].toLower(), kMissing) == values[i]);
    }
    checkConnection(values);

    // Byte-order marks in front read as one, however many an editor left: the file with two more
    // reads as this one does, down to whether it reads as settings at all.
    const UnreadableSettings unreadable = CheckSettingsFile();
    writeFile(kMark.repeated(2) + content);
    CHECK(readAll() == values);
    CHECK(CheckSettingsFile().reason == unreadable.reason);
    writeFile(content);

    // Saving one setting: a value as the settings screen takes it, on one line.
    const std::size_t key = edit.isEmpty() ? 0 : std::uint8_t(edit[0]) % kKeys.size();
    QString value = QString::fromUtf8(edit.mid(1));
    const qsizetype lineEnd = value.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (lineEnd >= 0)
        value.truncate(lineEnd);
    try {
        WriteIniString(kSection, kKeys[key], value);
    } catch (const std::exception &) {
        // Refused (a character the Shift-JIS file cannot hold): nothing was written.
        CHECK(fileBytes() == content);
        return 0;
    }
    const QByteArray saved = fileBytes();
    // A file the program saved reads as settings, with one mark at most.
    CHECK(CheckIniFile() == IniFileState::Readable);
    CHECK(!saved.startsWith(kMark.repeated(2)));
    const auto after = readAll();
    const QString savedValue = isShiftJis(saved) ? Cp932::windowsForms(asRead(value)) : asRead(value);
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        CHECK(after[i] == (i == key ? savedValue : values[i]));
    checkConnection(after);

    WriteIniString(kSection.toLower(), kKeys[key], value);
    CHECK(fileBytes() == saved);
    return 0;
}
