#include "RemoteRestoreJournal.h"

#include "DatabaseFiles.h"
#include "MorvintError.h"
#include "UnitApplication.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const char *const kStages[] = {"none", "trial", "keeping", "placing"};

// Far more than the longest journal: twelve lines, five of them names of files.
constexpr qsizetype kLongestJournal = 64 * 1024;

RemoteRestoreJournal damagedJournal()
{
    RemoteRestoreJournal j;
    j.damaged = true;
    return j;
}

// "host:path" split after the host; a server's path may use either separator.
struct ServerName
{
    QString host; // with its colon
    QString folder; // with its separator
    QString file;
};

ServerName splitServerName(const QString &name)
{
    ServerName n;
    const qsizetype colon = name.indexOf(u':');
    if (colon <= 0)
        return n;
    n.host = name.left(colon + 1);
    const QString path = name.mid(colon + 1);
    const qsizetype cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
    n.folder = path.left(cut);
    n.file = path.mid(cut);
    return n;
}

bool isPlain(const QString &value)
{
    for (const QChar c : value)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

bool isTime(const QString &value)
{
    const QDateTime t = QDateTime::fromString(value, Qt::ISODateWithMs);
    return t.isValid() && t.toString(Qt::ISODateWithMs) == value;
}

bool isSum(const QString &value)
{
    if (value.size() != 64)
        return false;
    for (const QChar c : value)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    return true;
}

// The mark of the kept copy as the restore makes it: 32 hex digits, upper case.
bool isKeptId(const QString &value)
{
    if (value.size() != 32)
        return false;
    for (const QChar c : value)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

} // namespace

void RemoteRestoreJournal::setBackup(const QString &folder, const QDateTime &made, const BackupSum &sum)
{
    backupFolder.clear();
    backupMade.clear();
    backupSum = BackupSum();
    if (folder.isEmpty() || !made.isValid() || !isPlain(folder))
        return;
    backupFolder = folder;
    backupMade = made.toLocalTime().toString(Qt::ISODateWithMs);
    if (sum.isValid() && isSum(sum.sha256))
        backupSum = sum;
}

QDateTime RemoteRestoreJournal::backupTime() const
{
    return backupMade.isEmpty() ? QDateTime() : QDateTime::fromString(backupMade, Qt::ISODateWithMs);
}

RemoteRestoreJournal RemoteRestoreJournal::forDatabase(const QString &database)
{
    RemoteRestoreJournal j;
    j.database = database;
    const ServerName n = splitServerName(database);
    if (n.host.isEmpty() || n.folder.isEmpty() || n.file.isEmpty())
        return j;
    const qsizetype dot = n.file.lastIndexOf(u'.');
    j.temp = n.host + n.folder + u"TEMP_"_s + n.file;
    j.kept = n.folder + u"BEFORE_RESTORE_"_s + (dot < 0 ? n.file : n.file.left(dot)) + u".FBK"_s;
    return j;
}

QStringList RemoteRestoreJournal::leftoverDatabases() const
{
    const ServerName t = splitServerName(temp);
    const ServerName d = splitServerName(database);
    return {temp, t.host + t.folder + u"TRIAL_"_s + t.file, d.host + d.folder + u"TRIAL_"_s + d.file};
}

bool RemoteRestoreJournal::namesOnlyItsOwn() const
{
    const RemoteRestoreJournal own = forDatabase(database);
    return !own.temp.isEmpty() && temp == own.temp && kept == own.kept;
}

QString RemoteRestoreJournal::fileName()
{
    QString folder;
    if (!IniFileName.isEmpty())
        folder = QFileInfo(IniFileName).absolutePath();
    else if (!AppDataFolder.isEmpty())
        folder = AppDataFolder + u"/quelbe"_s;
    return folder.isEmpty() ? QString() : folder + u"/remote-restore.journal"_s;
}

RemoteRestoreJournal RemoteRestoreJournal::read()
{
    const QString name = fileName();
    if (name.isEmpty() || !QFileInfo::exists(name))
        return RemoteRestoreJournal();
    QFile f(name);
    // A journal is a few lines of names: a larger file is not one, and is not read into memory.
    if (!f.open(QIODevice::ReadOnly) || f.size() > kLongestJournal)
        return damagedJournal();
    return parse(f.read(kLongestJournal + 1));
}

RemoteRestoreJournal RemoteRestoreJournal::parse(const QByteArray &text)
{
    if (text.size() > kLongestJournal)
        return damagedJournal();
    RemoteRestoreJournal r;
    bool stageKnown = false;
    bool valuesPlain = true;
    QString size;
    for (const QString &line : QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0)
            continue;
        const QString key = line.left(tab);
        const QString value = line.mid(tab + 1);
        // A name with a control character in it is no name this program wrote.
        valuesPlain = valuesPlain && isPlain(value);
        if (key == u"stage"_s) {
            for (int k = Trial; k <= Placing; ++k)
                if (value == QLatin1StringView(kStages[k])) {
                    r.stage = Stage(k);
                    stageKnown = true;
                }
        } else if (key == u"database"_s) {
            r.database = value;
        } else if (key == u"temp"_s) {
            r.temp = value;
        } else if (key == u"kept"_s) {
            r.kept = value;
        } else if (key == u"created"_s) {
            r.liveCreated = value;
        } else if (key == u"mark"_s) {
            r.markCreated = value;
        } else if (key == u"keptid"_s) {
            r.keptId = value;
        } else if (key == u"restored"_s) {
            r.restoredCreated = value;
        } else if (key == u"folder"_s) {
            r.backupFolder = value;
        } else if (key == u"made"_s) {
            r.backupMade = value;
        } else if (key == u"sha256"_s) {
            r.backupSum.sha256 = value;
        } else if (key == u"size"_s) {
            size = value;
        }
    }
    // The size as text() writes it, digits alone: anything else keeps it unset, and the text differs.
    bool sizeRead = false;
    const qint64 sizeValue = size.toLongLong(&sizeRead);
    if (sizeRead && sizeValue >= 0 && QString::number(sizeValue) == size)
        r.backupSum.size = sizeValue;
    // Only the whole text as write() wrote it is a journal: a line missing, added, doubled, cut or
    // out of order, bytes before or after the lines, another encoding all change the text. The
    // live database's creation time is what tells a restored database from the old one: without
    // it, a whole database could be taken for the restore's and its journal's names acted on.
    // The backup is the whole of it or nothing: its folder with when it was made, and its sum
    // only with them, whole (a journal of an older program carries none).
    const bool backupWhole = r.backupFolder.isEmpty()
                                 ? r.backupMade.isEmpty() && r.backupSum.sha256.isEmpty() && size.isEmpty()
                                 : isTime(r.backupMade)
                                       && (r.backupSum.sha256.isEmpty() ? size.isEmpty()
                                                                        : isSum(r.backupSum.sha256) && r.backupSum.isValid());
    if (!stageKnown || !valuesPlain || r.database.isEmpty() || r.temp.isEmpty() || r.kept.isEmpty()
        || !isTime(r.liveCreated) || (!r.markCreated.isEmpty() && !isTime(r.markCreated))
        || (!r.keptId.isEmpty() && !isKeptId(r.keptId)) || (!r.restoredCreated.isEmpty() && !isTime(r.restoredCreated))
        || !backupWhole
        || r.text() != text)
        return damagedJournal();
    if (!r.namesOnlyItsOwn()) {
        r.stage = None;
        r.foreign = true;
    }
    return r;
}

QByteArray RemoteRestoreJournal::text() const
{
    return QString(u"stage\t"_s + QLatin1StringView(kStages[stage]) + u"\ndatabase\t"_s + database + u"\ntemp\t"_s + temp
                   + u"\nkept\t"_s + kept + u"\ncreated\t"_s + liveCreated + u'\n'
                   + (markCreated.isEmpty() ? QString() : u"mark\t"_s + markCreated + u'\n')
                   + (keptId.isEmpty() ? QString() : u"keptid\t"_s + keptId + u'\n')
                   + (restoredCreated.isEmpty() ? QString() : u"restored\t"_s + restoredCreated + u'\n')
                   + (backupFolder.isEmpty() ? QString() : u"folder\t"_s + backupFolder + u"\nmade\t"_s + backupMade + u'\n')
                   + (backupFolder.isEmpty() || backupSum.sha256.isEmpty()
                          ? QString()
                          : u"sha256\t"_s + backupSum.sha256 + u"\nsize\t"_s + QString::number(backupSum.size) + u'\n'))
        .toUtf8();
}

void RemoteRestoreJournal::write() const
{
    const QString name = fileName();
    if (name.isEmpty())
        throw MorvintError(u"データの復元の記録を置くフォルダ（設定ファイルのあるフォルダ）が決まっていないため、記録を書き込めません。"_s);
    QDir().mkpath(QFileInfo(name).absolutePath());
    const QByteArray bytes = text();
    QSaveFile f(name);
    const bool written = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    const QString reason = written ? CommitSaveFile(f) : f.errorString();
    if (!written || !reason.isEmpty())
        throw MorvintError(QDir::toNativeSeparators(name) + u"\n"_s + FileWriteErrorText(name, reason, bytes.size()));
}

void RemoteRestoreJournal::clear()
{
    const QString name = fileName();
    if (!name.isEmpty())
        QFile::remove(name);
}
