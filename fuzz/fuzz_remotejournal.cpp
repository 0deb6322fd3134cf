// Any bytes as this machine's journal of a restore on a server: a journal the reader accepts names,
// besides its database, only the files a restore of that database makes in its folder (the
// temporary database, the trial databases and the copy kept before the restore), none of them the
// database itself; one that names anything else is marked foreign and never accepted.
#include "RemoteRestoreJournal.h"

#include <QByteArray>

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
    if (j.foreign || j.database.isEmpty())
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
