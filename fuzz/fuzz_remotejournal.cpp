// Any bytes as this machine's journal of a restore on a server: the reader accepts only the very
// text the restore writes (a journal that is anything else is damaged and carries nothing, so that
// no damage can make the start believe a restore finished), with the live database's creation time
// in it; a journal it accepts names, besides its database, only the files a restore of that
// database makes in its folder (the temporary database, the trial databases and the copy kept
// before the restore), none of them the database itself; one that names anything else is marked
// foreign and never acted on. The backup being restored, which a start records once it finds the
// restore finished, is whole (its folder, when it was made, and its sum only with them) or absent,
// as in the journal of an older program.
#include "RemoteRestoreJournal.h"

#include <QByteArray>
#include <QDateTime>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what, int line)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, line, what);
    std::abort();
}
#define CHECK(condition) ((condition) ? void() : fail(#condition, __LINE__))

qsizetype lastSeparator(const QString &s)
{
    return qMax(s.lastIndexOf(u'/'), s.lastIndexOf(u'\\'));
}

// Name lies in Folder itself (no separator after it) and begins with Prefix there.
bool inFolderWithPrefix(const QString &name, const QString &folder, const QString &prefix)
{
    if (!name.startsWith(folder))
        return false;
    const QString rest = name.mid(folder.size());
    return lastSeparator(rest) < 0 && rest.startsWith(prefix) && rest.size() > prefix.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const RemoteRestoreJournal j = RemoteRestoreJournal::parse(bytes);
    CHECK(!(j.foreign && j.stage != RemoteRestoreJournal::None));
    CHECK(!(j.damaged && j.foreign));
    if (j.damaged) {
        CHECK(j.stage == RemoteRestoreJournal::None && j.database.isEmpty() && j.temp.isEmpty() && j.kept.isEmpty()
              && j.liveCreated.isEmpty() && j.markCreated.isEmpty() && j.keptId.isEmpty() && j.restoredCreated.isEmpty()
              && j.backupFolder.isEmpty() && j.backupMade.isEmpty()
              && j.backupSum.sha256.isEmpty() && j.backupSum.size == -1);
        return 0;
    }
    // Accepted, foreign or not: the bytes are what the restore writes of it (a foreign journal with
    // the stage it had before it was set aside), and it knows when the live database was made.
    bool written = j.text() == bytes;
    for (int stage = RemoteRestoreJournal::Trial; j.foreign && stage <= RemoteRestoreJournal::Placing; ++stage) {
        RemoteRestoreJournal asWritten = j;
        asWritten.stage = RemoteRestoreJournal::Stage(stage);
        written = written || asWritten.text() == bytes;
    }
    CHECK(written);
    const QDateTime created = QDateTime::fromString(j.liveCreated, Qt::ISODateWithMs);
    CHECK(created.isValid() && created.toString(Qt::ISODateWithMs) == j.liveCreated);
    const QDateTime marked = QDateTime::fromString(j.markCreated, Qt::ISODateWithMs);
    CHECK(j.markCreated.isEmpty() || (marked.isValid() && marked.toString(Qt::ISODateWithMs) == j.markCreated));
    const QDateTime seen = QDateTime::fromString(j.restoredCreated, Qt::ISODateWithMs);
    CHECK(j.restoredCreated.isEmpty() || (seen.isValid() && seen.toString(Qt::ISODateWithMs) == j.restoredCreated));
    // The kept copy's mark: 32 hex digits in capitals, or none.
    CHECK(j.keptId.isEmpty() || j.keptId.size() == 32);
    for (const QChar c : j.keptId)
        CHECK((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'));
    // The backup it records once the restore is over: a folder with when it was made, its sum only
    // with them and whole; or none at all.
    if (j.backupFolder.isEmpty()) {
        CHECK(j.backupMade.isEmpty() && !j.backupTime().isValid() && j.backupSum.sha256.isEmpty() && j.backupSum.size == -1);
    } else {
        CHECK(j.backupTime().isValid() && j.backupTime().toString(Qt::ISODateWithMs) == j.backupMade);
        CHECK(j.backupSum.sha256.isEmpty() ? j.backupSum.size == -1 : j.backupSum.isValid());
        for (const QChar c : j.backupSum.sha256)
            CHECK((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'));
    }
    CHECK(j.foreign || j.stage != RemoteRestoreJournal::None);
    if (j.foreign)
        return 0;
    CHECK(j.namesOnlyItsOwn());
    const qsizetype colon = j.database.indexOf(u':');
    CHECK(colon > 0);
    const QString path = j.database.mid(colon + 1);
    const QString folder = path.left(lastSeparator(path) + 1);
    const QString file = path.mid(folder.size());
    CHECK(!folder.isEmpty() && !file.isEmpty());
    const QString serverFolder = j.database.left(colon + 1) + folder;
    const QStringList leftovers = j.leftoverDatabases();
    CHECK(leftovers.size() == 3 && leftovers.first() == j.temp);
    for (const QString &name : leftovers) {
        CHECK(name != j.database);
        CHECK(inFolderWithPrefix(name, serverFolder, QStringLiteral("TEMP_"))
              || inFolderWithPrefix(name, serverFolder, QStringLiteral("TRIAL_")));
    }
    CHECK(j.kept != path);
    CHECK(inFolderWithPrefix(j.kept, folder, QStringLiteral("BEFORE_RESTORE_")) && j.kept.endsWith(QStringLiteral(".FBK")));
    return 0;
}
