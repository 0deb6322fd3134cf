// The sum file beside a backup as the restore reads it: missing, read, or there and damaged.
#include "BackupSum.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// The most this process has held in memory so far, in kilobytes.
long peakMemoryKb()
{
    // Zero-initialised, so if getrusage fails the function reports 0 rather than reading garbage.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is a high-water mark, so the difference taken later measures only the growth in
    // the peak.
    return usage.ru_maxrss;
}

} // namespace

class TestBackupSum : public QObject
{
    Q_OBJECT
private slots:
    void sumFileIsMissingReadOrDamaged_data();
    void sumFileIsMissingReadOrDamaged();
};

// Each row names a shape for the sum file, the state the reader must report and how many sums it
// must return.
void TestBackupSum::sumFileIsMissingReadOrDamaged_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("sums");
    QTest::newRow("none") << u"none"_s << int(BackupSumFile::Missing) << 0;
    QTest::newRow("as written") << u"written"_s << int(BackupSumFile::Read) << 1;
    QTest::newRow("written, with a line of garbage after it") << u"written+garbage"_s << int(BackupSumFile::Read) << 1;
    QTest::newRow("garbage") << u"garbage"_s << int(BackupSumFile::Damaged) << 0;
    QTest::newRow("cut short in its sum") << u"truncated"_s << int(BackupSumFile::Damaged) << 0;
    QTest::newRow("cut to nothing") << u"empty"_s << int(BackupSumFile::Damaged) << 0;
    QTest::newRow("a folder") << u"folder"_s << int(BackupSumFile::Damaged) << 0;
    QTest::newRow("300 MB beginning with a sum") << u"huge"_s << int(BackupSumFile::Damaged) << 0;
}

void TestBackupSum::sumFileIsMissingReadOrDamaged()
{
    QFETCH(QString, shape);
    QFETCH(int, state);
    QFETCH(int, sums);
    QTemporaryDir dir;
    const QString backup = dir.filePath(u"MORVINT.FBK"_s);
    const QString sumFile = BackupSumFileName(backup);
    // A sum of 64 'a' characters with size 12, written and then reshaped per row.
    const BackupSum sum{QString(64, u'a'), 12};
    WriteBackupSums(sumFile, u"MORVINT.FBK"_s, {sum});
    QFile f(sumFile);
    QByteArray written;
    QVERIFY(f.open(QIODevice::ReadOnly));
    written = f.readAll();
    f.close();
    // The written form is the sum, two spaces, the size, two spaces, the file name and a newline.
    QCOMPARE(written, QByteArray(64, 'a') + "  12  MORVINT.FBK\n");
    if (shape == u"none"_s) {
        QVERIFY(f.remove());
    } else if (shape == u"folder"_s) {
        QVERIFY(f.remove());
        QVERIFY(QDir().mkdir(sumFile));
    } else if (shape != u"written"_s) {
        // For "empty" and "huge", bytes stays empty: "empty" leaves a zero-length file, and "huge"
        // adds the written line next.
        QByteArray bytes;
        if (shape == u"written+garbage"_s)
            bytes = written + "\x89PNG\r\n\x1a\n\0\0garbage";
        else if (shape == u"garbage"_s)
            bytes = QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + QByteArray(200, '\xA5');
        else if (shape == u"truncated"_s)
            bytes = written.left(40);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
        if (shape == u"huge"_s) {
            // A file of 300 MB whose first line is a sum: no sum file of ours is that large.
            QCOMPARE(f.write(written), written.size());
            // The resize extends the file to 300 MiB after the valid first line, so only a size
            // limit can call it damaged.
            QVERIFY(f.resize(300LL * 1024 * 1024));
        }
        f.close();
    }

    const long before = peakMemoryKb();
    const BackupSumFile read = ReadBackupSumFile(sumFile);
    QCOMPARE(int(read.state), state);
    QCOMPARE(read.sums.size(), sums);
    if (sums)
        QCOMPARE(read.sums.first(), sum);
    // ReadBackupSums must return the same sums, and so nothing for a missing or damaged file.
    QCOMPARE(ReadBackupSums(sumFile), read.sums);
    // the large file is not taken into memory
    QVERIFY2(peakMemoryKb() - before < 32 * 1024, qPrintable(QString::number(peakMemoryKb() - before)));
}

QTEST_GUILESS_MAIN(TestBackupSum)
#include "tst_backupsum.moc"
