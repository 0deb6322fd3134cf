// Any bytes as the journal a restore leaves beside the local database ("MORVINT.FDB.restore"):
// the first byte says which of the database, the two databases moved aside ("OLD_", "OLD1_") and
// the temporary restore target ("TEMP_") lie in its folder, the rest is the journal, where "%D"
// stands for the database's folder and "%O" for a folder elsewhere. What the start does with it
// moves only those files: the other files beside the database, in a folder below it and in the
// folder elsewhere stay as they were; no database is lost (each is still in the folder or in the
// trash; only the temporary target may go); a journal that is ignored or blocked leaves every
// database where it was; a finished or undone restore leaves the database in place and the
// journal gone; and a second start finds nothing more to do.
#include "DatabaseFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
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

// The databases a restore works with, each present when its bit of the first byte is set.
const char *const kDatabases[] = {"MORVINT.FDB", "OLD_MORVINT.FDB", "OLD1_MORVINT.FDB", "TEMP_MORVINT.FDB"};
// Files no journal of this database may touch: beside it, in a folder below it ("d/…") and
// in a folder elsewhere ("o/…").
const char *const kBystanders[] = {"d/OTHER.FDB", "d/sub/OLD_MORVINT.FDB", "o/OLD_MORVINT.FDB", "o/MORVINT.FDB",
                                   "o/TEMP_MORVINT.FDB"};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    CHECK(f.write(bytes) == bytes.size());
}

// Every file under Root by its path below Root, with its content.
QMap<QString, QByteArray> filesUnder(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        CHECK(f.open(QIODevice::ReadOnly));
        files.insert(QDir(root).relativeFilePath(path), f.readAll());
    }
    return files;
}

QString rootPath()
{
    static QTemporaryDir root;
    return root.path();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The trash that a finished restore moves the old database to is the run's own.
    qputenv("HOME", QFile::encodeName(rootPath() + QStringLiteral("/home")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(rootPath() + QStringLiteral("/home/.local/share")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString root = rootPath();
    for (const char *folder : {"d", "o", "home"})
        CHECK(QDir(root + u'/' + QLatin1StringView(folder)).removeRecursively());
    for (const char *folder : {"d/sub", "o", "home/.local/share"})
        CHECK(QDir(root).mkpath(QLatin1StringView(folder)));

    const QString folder = root + QStringLiteral("/d");
    const QString live = folder + QStringLiteral("/MORVINT.FDB");
    QList<QByteArray> databases;
    for (int i = 0; i < 4; ++i)
        if (data[0] & (1 << i)) {
            const QByteArray content = QByteArray("database ") + kDatabases[i];
            writeFile(folder + u'/' + QLatin1StringView(kDatabases[i]), content);
            if (i != 3)
                databases << content;
        }
    for (const char *bystander : kBystanders)
        writeFile(root + u'/' + QLatin1StringView(bystander), QByteArray("bystander ") + bystander);

    QByteArray journal(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    journal.replace("%D", QFile::encodeName(folder));
    journal.replace("%O", QFile::encodeName(root + QStringLiteral("/o")));
    const QString journalFile = RestoreSwap::journalPath(live);
    writeFile(journalFile, journal);
    const QMap<QString, QByteArray> before = filesUnder(root);

    const DatabaseRecovery r = RecoverInterruptedRestore(live);
    QMap<QString, QByteArray> after = filesUnder(root);

    for (const char *bystander : kBystanders)
        CHECK(after.value(QLatin1StringView(bystander)) == before.value(QLatin1StringView(bystander)));
    const QList<QByteArray> kept = after.values();
    for (const QByteArray &content : databases)
        CHECK(kept.contains(content));
    CHECK((r.outcome == DatabaseRecovery::Nothing) == r.message.isEmpty());
    switch (r.outcome) {
    case DatabaseRecovery::Blocked:
        CHECK(after == before);
        break;
    case DatabaseRecovery::Nothing:
    case DatabaseRecovery::Ignored: {
        QMap<QString, QByteArray> without = before;
        without.remove(QStringLiteral("d/MORVINT.FDB.restore"));
        CHECK(after == without);
        break;
    }
    case DatabaseRecovery::RestoreUndone:
    case DatabaseRecovery::RestoreFinished:
    case DatabaseRecovery::OldKept:
        CHECK(after.contains(QStringLiteral("d/MORVINT.FDB")));
        CHECK(!after.contains(QStringLiteral("d/MORVINT.FDB.restore")));
        break;
    }

    const DatabaseRecovery again = RecoverInterruptedRestore(live);
    CHECK(again.outcome == (r.outcome == DatabaseRecovery::Blocked ? DatabaseRecovery::Blocked : DatabaseRecovery::Nothing));
    CHECK(filesUnder(root) == after);
    return 0;
}
