// Any bytes as the sum file beside a backup ("MORVINT.FBK.sha256"), the list a restore checks the
// backup against: every sum the reader hands over is 64 lower-case hex digits and a size of zero
// or more; each comes from a line of its own (the lines read one by one give the same sums, so
// that no line changes what another says); the file written on Windows (CR LF) reads the same; the
// file read from the disk gives what its bytes give; and what the writer writes from the sums
// reads back as the same sums.
#include "BackupSum.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// A broken invariant names itself before the abort that libFuzzer reports.
[[noreturn]] void fail(const char *what, int line)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, line, what);
    std::abort();
}
#define CHECK(condition) ((condition) ? void() : fail(#condition, __LINE__))

bool isLowerHex(const QString &text)
{
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const QList<BackupSum> sums = ParseBackupSums(bytes);
    CHECK(sums.size() <= bytes.count('\n') + 1);
    for (const BackupSum &s : sums) {
        CHECK(s.isValid());
        CHECK(isLowerHex(s.sha256));
    }

    QList<BackupSum> lineByLine;
    for (const QByteArray &line : bytes.split('\n')) {
        const QList<BackupSum> one = ParseBackupSums(line);
        CHECK(one.size() <= 1);
        lineByLine += one;
    }
    CHECK(lineByLine == sums);

    QByteArray windows = bytes;
    windows.replace("\n", "\r\n");
    CHECK(ParseBackupSums(windows) == sums);

    const QString file = dir.filePath(QStringLiteral("MORVINT.FBK.sha256"));
    {
        QFile f(file);
        CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        CHECK(f.write(bytes) == bytes.size());
    }
    CHECK(ReadBackupSums(file) == sums);

    WriteBackupSums(file, QStringLiteral("MORVINT.FBK"), sums);
    CHECK(ReadBackupSums(file) == sums);
    return 0;
}
