#include "Schema.h"

#include "DatabaseFiles.h"
#include "FbDatabase.h"
#include "StepHook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

QStringList BaseSchemaStatements()
{
    QFile f(QStringLiteral(":/core/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw FbError(QStringLiteral("the base schema is missing from the program"));
    QStringList statements;
    QString current;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed() == QLatin1String("^")) {
            if (!current.trimmed().isEmpty())
                statements << current.trimmed();
            current.clear();
        } else if (!line.startsWith(QLatin1String("--"))) {
            current += line + QLatin1Char('\n');
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

void CreateBaseDatabase(TDatabase &db, TTransaction &tr)
{
    db.createDatabase(4096);
    TQuery q(&db, &tr);
    for (const QString &stmt : BaseSchemaStatements()) {
        q.SQL = QStringList{stmt};
        q.execSQL();
        // Each definition is committed on its own, so the next one sees it.
        tr.commit();
    }
}

QString PostalDataFile()
{
    const QString name = QStringLiteral("postal-codes.tsv");
    const QString appDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    const QStringList candidates = {
        QDir(appDir).filePath(name),
        QDir(appDir).filePath(QStringLiteral("../share/morvint/") + name),
        QDir(appDir).filePath(QStringLiteral("../data/") + name),
        qEnvironmentVariable("MORVINT_POSTAL_DATA"),
    };
    for (const QString &c : candidates)
        if (!c.isEmpty() && QFileInfo::exists(c))
            return QFileInfo(c).absoluteFilePath();
    return QString();
}

std::optional<PostalCode> ParsePostalLine(const QString &line)
{
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab <= 0)
        return std::nullopt;
    QString code = line.left(tab).trimmed();
    code.remove(QLatin1Char('-'));
    // Only ASCII digits: anything else is no code a user can type, and a character outside
    // Shift-JIS would make the insert, and with it the whole first start, fail.
    if (code.size() != 7)
        return std::nullopt;
    for (const QChar c : std::as_const(code))
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    PostalCode p;
    p.typed = code.left(3) + QLatin1Char('-') + code.mid(3);
    p.bare = code;
    p.address = line.mid(tab + 1).trimmed();
    return p;
}

int ReadPostalCodes(QIODevice &in, const std::function<void(const PostalCode &)> &each)
{
    int codes = 0;
    QTextStream text(&in);
    text.setEncoding(QStringConverter::Utf8);
    while (!text.atEnd()) {
        if (const auto code = ParsePostalLine(text.readLine())) {
            each(*code);
            ++codes;
        }
    }
    return codes;
}

int LoadPostalCodes(TDatabase &db, TTransaction &tr, const QString &fileName,
                    const std::function<void(int percent)> &percent)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw FbError(QStringLiteral("郵便番号データ %1 を読み込めません。").arg(fileName));
    TransactionGuard guard(&tr);
    TQuery ins(&db, &tr);
    ins.SQL << QStringLiteral("INSERT INTO M_POST (POST_CD, ADDRESS) VALUES (:POST_CD, :ADDRESS)");
    int rows = 0;
    int told = -1;
    const auto tell = [&](int done) {
        if (percent && done > told)
            percent(told = done);
    };
    const qint64 size = qMax<qint64>(f.size(), 1);
    tell(0);
    ReadPostalCodes(f, [&](const PostalCode &code) {
        for (const QString &key : {code.typed, code.bare}) {
            ins.paramByName(QStringLiteral("POST_CD")).setAsString(key);
            ins.paramByName(QStringLiteral("ADDRESS")).setAsString(code.address);
            ins.execSQL();
            ++rows;
        }
        // The file is read ahead in blocks: its position runs a little before the rows.
        tell(int(qMin<qint64>(99, f.pos() * 100 / size)));
    });
    guard.commit();
    tell(100);
    return rows;
}

DatabaseFileState EnsureLocalDatabase(TDatabase &db, TTransaction &tr, bool remote, const QString &postalFile,
                                      const FirstStartProgress &progress)
{
    if (remote)
        return DatabaseFileState::Existed;
    const QString live = db.DatabaseName;
    const QFileInfo info(live);
    if (info.exists())
        return DatabaseFileState::Existed;
    // A database a restore moved aside means the user's data is not gone: an empty new one in its
    // place would hide it.
    const QStringList old = OldDatabaseFiles(live);
    if (!old.isEmpty() || QFileInfo::exists(RestoreSwap::journalPath(live)))
        throw FbError(QStringLiteral("データベース %1 が見つかりません。\n"
                                     "同じフォルダに以前のデータベース %2 があるため、新しいデータベースは作成しません。\n"
                                     "そのファイルを %1 の名前に戻してから起動してください。")
                          .arg(QDir::toNativeSeparators(live),
                               old.isEmpty() ? QDir::toNativeSeparators(RestoreSwap::journalPath(live))
                                             : QDir::toNativeSeparators(old.first())));
    if (!QDir().mkpath(info.absolutePath()))
        throw FbError(QStringLiteral("データベース %1 のフォルダを作成できません。").arg(live));

    // Made under a name of its own and moved into place only when complete: a start cut short
    // leaves that file, never a half-made database under the name the next start opens.
    const QString fresh = info.absolutePath() + QStringLiteral("/NEW_") + info.fileName();
    QFile::remove(fresh);
    DatabaseFileState state = DatabaseFileState::Created;
    db.DatabaseName = fresh;
    try {
        if (progress)
            progress(FirstStartCreatingText, -1);
        CreateBaseDatabase(db, tr);
        StepReached("first-start-schema");
        if (postalFile.isEmpty())
            state = DatabaseFileState::CreatedWithoutPostalCodes;
        else
            LoadPostalCodes(db, tr, postalFile, [&](int percent) {
                if (progress)
                    progress(FirstStartPostalText, percent);
            });
        StepReached("first-start-postal");
        db.close();
        db.DatabaseName = live;
        if (!SyncFile(fresh))
            throw FbError(QStringLiteral("データベース %1 をディスクに書き込めません。").arg(fresh));
        if (QFileInfo::exists(live))
            throw FbError(QStringLiteral("データベース %1 が作成中に別に作られました。").arg(live));
        ReplaceFile(fresh, live);
        StepReached("first-start-placed");
    } catch (const std::exception &e) {
        tr.rollbackQuietly();
        try {
            db.close();
        } catch (...) {
        }
        db.DatabaseName = live;
        QFile::remove(fresh);
        if (dynamic_cast<const FbError *>(&e))
            throw;
        throw FbError(QString::fromUtf8(e.what()));
    }
    return state;
}

StartDatabase PrepareDatabaseAtStart(TDatabase &db, TTransaction &tr, bool remote, const QString &postalFile,
                                     const FirstStartProgress &progress)
{
    StartDatabase result;
    if (!remote) {
        const DatabaseRecovery recovery = RecoverInterruptedRestore(db.DatabaseName);
        if (recovery.outcome == DatabaseRecovery::Blocked)
            throw FbError(recovery.message);
        result.recovery = recovery.message;
    }
    result.state = EnsureLocalDatabase(db, tr, remote, postalFile, progress);
    return result;
}
