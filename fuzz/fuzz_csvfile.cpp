// Any bytes as a work file (and, after a "\0SCH\0" mark, as its schema file): the CSV reader must
// load them or refuse them with its own error, never crash or hang, and every cell it reports
// must be readable.
#include "Clock.h"
#include "CsvFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    check(f.write(bytes) == bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = dir.filePath(QStringLiteral("tmpKyufu.csv"));
    const QString schema = dir.filePath(QStringLiteral("tmpKyufu.SCH"));
    const qsizetype mark = input.indexOf(QByteArray("\0SCH\0", 5));
    if (mark >= 0) {
        writeFile(path, input.left(mark));
        writeFile(schema, input.mid(mark + 5));
    } else {
        writeFile(path, input);
        QFile::remove(schema);
    }

    // Two-digit years take this day's century: a fixed day keeps every run repeatable.
    static const FixedClock clock(QDateTime(QDate(2015, 6, 10), QTime(9, 0)));
    TCsvFile csv(clock);
    if (size > 0 && (data[0] & 1))
        csv.setCSVFlags(TCSVFlags{coDelimi, coDelStr, coLTrim, coRTrim, coJustNum, coAutoLoad, co24Time});
    if (size > 1 && (data[1] & 1))
        csv.setCSVFlags(TCSVFlags{coDelimi, coStrData, coAutoLoad});
    try {
        csv.LoadFromFile(path);
    } catch (const TCsvError &) {
        return 0;
    }
    const int rows = csv.GetRowCount();
    const int cols = csv.GetColumnCount();
    check(rows >= 0 && cols >= 0);
    for (int r = 0; r < rows; ++r) {
        try {
            const QStringList &row = csv.GetRow(r);
            (void)row;
            for (int c = 0; c < cols; ++c) {
                csv.GetCellText(c, r);
                const TFieldState st = csv.GetColumnInfo(c);
                try {
                    switch (st.DatType) {
                    case dtLongInt:
                    case dtNumber: csv.GetCellAsInteger(c, r); break;
                    case dtFloat: csv.GetCellAsFloat(c, r); break;
                    case dtBool: csv.GetCellAsBoolean(c, r); break;
                    case dtDate:
                    case dtTime:
                    case dtTimeStamp: csv.GetCellAsDateTime(c, r); break;
                    case dtChar: break;
                    }
                } catch (const TCsvError &) {
                    // raw rows convert on each read and may refuse a cell
                }
            }
        } catch (const TCsvError &) {
            // a table without columns has no cell to read
            check(cols == 0);
        }
    }
    return 0;
}
