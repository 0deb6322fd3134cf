#include "Schema.h"

#include "Cp932.h"
#include "DatabaseFiles.h"
#include "FbDatabase.h"
#include "MorvintError.h"
#include "StepHook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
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

namespace {

// The base schema's statements on a new database Db is attached to.
void createBaseSchema(TDatabase &db, TTransaction &tr)
{
    TQuery q(&db, &tr);
    for (const QString &stmt : BaseSchemaStatements()) {
        q.SQL = QStringList{stmt};
        q.execSQL();
        // Each definition is committed on its own, so the next one sees it.
        tr.commit();
    }
}

} // namespace

void CreateBaseDatabase(TDatabase &db, TTransaction &tr)
{
    db.createDatabase(4096);
    createBaseSchema(db, tr);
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

int ReadPostalCodes(QIODevice &in, const std::function<void(const PostalCode &)> &each,
                    const std::function<void(int line, const QString &why)> &bad)
{
    int codes = 0;
    int lineNo = 0;
    while (!in.atEnd()) {
        QByteArray raw = in.readLine();
        ++lineNo;
        if (raw.endsWith('\n'))
            raw.chop(1);
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString line = utf8.decode(raw);
        auto code = ParsePostalLine(line);
        if (!code)
            continue;
        if (utf8.hasError()) {
            if (bad)
                bad(lineNo, QStringLiteral("UTF-8 として読めないバイトがあります"));
            continue;
        }
        code->line = lineNo;
        each(*code);
        ++codes;
    }
    return codes;
}

namespace {

const int kPostalAddressLength = 200; // M_POST.ADDRESS VARCHAR(200)

// Why M_POST cannot hold the address; "" when it can.
QString postalAddressProblem(const QString &address)
{
    bool ok = true;
    QString badCharacter;
    Cp932::encode(address, &ok, &badCharacter);
    if (!ok)
        return QStringLiteral("Shift-JIS で表せない文字「%1」があります").arg(badCharacter);
    if (address.size() > kPostalAddressLength)
        return QStringLiteral("住所が %1 文字あり、%2 文字までしか入りません").arg(address.size()).arg(kPostalAddressLength);
    return QString();
}

QString skippedLine(int line, const QString &why)
{
    return QStringLiteral("%1 行目：%2").arg(line).arg(why);
}

} // namespace

QString PostalLinesSkippedMessage(const QString &fileName, const QStringList &skipped)
{
    const int shown = 10;
    QString text = QStringLiteral("郵便番号データ %1 の次の行はデータベースに入れられないため、読み込みませんでした（ほかの行は読み込みました）。")
                       .arg(QDir::toNativeSeparators(fileName));
    for (qsizetype k = 0; k < skipped.size() && k < shown; ++k)
        text += QLatin1Char('\n') + skipped[k];
    if (skipped.size() > shown)
        text += QStringLiteral("\nほか %1 行").arg(skipped.size() - shown);
    return text;
}

int LoadPostalCodes(TDatabase &db, TTransaction &tr, const QString &fileName,
                    const std::function<void(int percent)> &percent, QStringList *skipped)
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
    auto skip = [&](int line, const QString &why) {
        if (skipped)
            skipped->append(skippedLine(line, why));
    };
    ReadPostalCodes(
        f,
        [&](const PostalCode &code) {
            tell(int(qMin<qint64>(99, f.pos() * 100 / size)));
            const QString problem = postalAddressProblem(code.address);
            if (!problem.isEmpty()) {
                skip(code.line, problem);
                return;
            }
            int inserted = 0;
            try {
                for (const QString &key : {code.typed, code.bare}) {
                    ins.paramByName(QStringLiteral("POST_CD")).setAsString(key);
                    ins.paramByName(QStringLiteral("ADDRESS")).setAsString(code.address);
                    ins.execSQL();
                    ++inserted;
                }
            } catch (const FbError &e) {
                // A text the column refuses (SQL code -802: too long, or no form in the column's
                // character set) fails that statement alone; anything else ends the loading.
                if (e.sqlCode() != -802 || inserted != 0)
                    throw;
                skip(code.line, e.message());
                return;
            } catch (const Cp932::EncodeError &e) {
                if (inserted != 0)
                    throw;
                skip(code.line, e.message());
                return;
            }
            rows += inserted;
        },
        skip);
    guard.commit();
    tell(100);
    return rows;
}

namespace {

// A new database's postal codes, when the build has them: what the first start on this computer
// and on a server both load.
DatabaseFileState loadFirstPostalCodes(TDatabase &db, TTransaction &tr, const QString &postalFile,
                                       const FirstStartProgress &progress, QString *postalWarning)
{
    if (postalFile.isEmpty())
        return DatabaseFileState::CreatedWithoutPostalCodes;
    QStringList skipped;
    LoadPostalCodes(
        db, tr, postalFile,
        [&](int percent) {
            if (progress)
                progress(FirstStartPostalText, percent);
        },
        &skipped);
    if (!skipped.isEmpty() && postalWarning)
        *postalWarning = PostalLinesSkippedMessage(postalFile, skipped);
    return DatabaseFileState::Created;
}

} // namespace

QString NewDatabaseQuestion(const QString &path)
{
    return QStringLiteral("データベース %1 が見つかりません。\n"
                          "設定されたパスの入力間違いや、ファイルの移動・名前の変更がないか確認してください。\n"
                          "この場所に新しい空のデータベースを作成しますか？")
        .arg(QDir::toNativeSeparators(path));
}

DatabaseFileState EnsureLocalDatabase(TDatabase &db, TTransaction &tr, bool remote, const QString &postalFile,
                                      const FirstStartProgress &progress, const ConfirmNewDatabase &confirm,
                                      QString *postalWarning)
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
    // A path that names no file is often a typing error or a moved file: a new, empty database
    // there would hide the office's data behind the first-start registration.
    if (confirm && !confirm(live))
        return DatabaseFileState::NotCreated;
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
        state = loadFirstPostalCodes(db, tr, postalFile, progress, postalWarning);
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
        throw FbError(errorText(e));
    }
    return state;
}

namespace {

// Carried by a database that a first start makes on a server until it is whole: the server's files
// cannot be renamed through it, so the database is made under its own name, and a start cut off
// on the way leaves it there.
const QString kBeingMadeMark = QStringLiteral("MORVINT_FIRST_START_UNDER_WAY");

void execCommitted(TDatabase &db, TTransaction &tr, const QString &sql)
{
    TQuery q(&db, &tr);
    q.SQL = QStringList{sql};
    q.execSQL();
    tr.commit();
}

} // namespace

QString NewServerDatabaseQuestion(const QString &host, const QString &path)
{
    return QStringLiteral("データベースサーバー %1 にデータベース %2 が見つかりません。\n"
                          "このサーバーで初めて使う場合は、サーバーのこの場所に新しい空のデータベース（郵便番号データ入り）を作成できます。\n"
                          "すでにデータベースがある場合は、設定されたパスの入力間違いや、サーバーでのファイルの移動・名前の変更がないか確認してください。\n"
                          "サーバーのこの場所に新しい空のデータベースを作成しますか？")
        .arg(host, path);
}

DatabaseFileState CreateServerDatabase(TDatabase &db, TTransaction &tr, const QString &postalFile,
                                       const FirstStartProgress &progress, QString *postalWarning)
{
    DatabaseFileState state = DatabaseFileState::Created;
    bool created = false;
    try {
        if (progress)
            progress(FirstStartCreatingText, -1);
        db.createDatabase(4096);
        created = true;
        execCommitted(db, tr, QStringLiteral("CREATE GENERATOR ") + kBeingMadeMark);
        createBaseSchema(db, tr);
        StepReached("first-start-schema");
        state = loadFirstPostalCodes(db, tr, postalFile, progress, postalWarning);
        StepReached("first-start-postal");
        execCommitted(db, tr, QStringLiteral("DROP GENERATOR ") + kBeingMadeMark);
    } catch (const std::exception &e) {
        // What was made goes through the server that made it; a server that stopped answering
        // (its connection cut on this side) or went away keeps it, with its mark, for the next
        // start, and the user hears that it is there. A create that failed left nothing to say.
        tr.rollbackQuietly();
        QString left;
        if (created) {
            bool dropped = false;
            if (db.connected()) {
                try {
                    db.dropDatabase();
                    dropped = true;
                } catch (const std::exception &) {
                    try {
                        db.close();
                    } catch (...) {
                    }
                }
            }
            if (!dropped)
                left = QStringLiteral("\n作成の途中のデータベースがサーバーに残っています。次回の起動時に確かめます。");
        }
        throw FbError(QStringLiteral("データベース %1 をサーバーに作成できませんでした。%2\n").arg(db.DatabaseName, left)
                          + errorText(e));
    }
    return state;
}

bool ServerDatabaseBeingMade(TDatabase &db, TTransaction &tr)
{
    // The mark, or not one table yet: the create and the mark are two calls, and a start cut
    // between them leaves a database that is nobody's.
    TQuery q(&db, &tr);
    q.SQL << QStringLiteral("SELECT (SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :NAME),")
          << QStringLiteral("(SELECT COUNT(*) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0)")
          << QStringLiteral("FROM RDB$DATABASE");
    q.paramByName(QStringLiteral("NAME")).setAsString(kBeingMadeMark);
    q.open();
    const bool made = !q.eof() && (q.field(0).asInteger() > 0 || q.field(1).asInteger() == 0);
    q.close();
    return made;
}

bool ServerDatabaseHoldsOfficeData(TDatabase &db, TTransaction &tr)
{
    QStringList tables;
    {
        TQuery q(&db, &tr);
        q.SQL << QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS")
              << QStringLiteral("WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL")
              << QStringLiteral("AND COALESCE(RDB$RELATION_TYPE, 0) = 0");
        q.open();
        while (!q.eof()) {
            tables << q.field(0).asString().trimmed();
            q.next();
        }
        q.close();
    }
    static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    for (const QString &table : std::as_const(tables)) {
        if (table == QLatin1String("M_POST") || table == QLatin1String("DATAVERSION"))
            continue;
        if (!plain.match(table).hasMatch())
            return true;
        // A name read from the database's own catalogue, checked above: no user's value.
        TQuery q(&db, &tr);
        q.SQL << QStringLiteral("SELECT FIRST 1 1 FROM ") + table;
        q.open();
        const bool any = !q.eof();
        q.close();
        if (any)
            return true;
    }
    return false;
}

HalfMadeDrop DropHalfMadeServerDatabase(TDatabase &db, TTransaction &tr, QString *refusal)
{
    tr.rollbackQuietly();
    // One transaction: the mark, the data and the other connections as of one moment.
    const bool marked = ServerDatabaseBeingMade(db, tr);
    bool data = false;
    qint64 others = 0;
    if (marked) {
        data = ServerDatabaseHoldsOfficeData(db, tr);
        TQuery q(&db, &tr);
        q.SQL << QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS")
              << QStringLiteral("WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0");
        q.open();
        others = q.eof() ? 0 : q.field(0).asInt64();
        q.close();
    }
    tr.commit();
    if (!marked)
        return HalfMadeDrop::Finished;
    if (data)
        return HalfMadeDrop::HoldsData;
    if (others > 0)
        return HalfMadeDrop::InUse;
    try {
        db.dropDatabase();
    } catch (const FbError &e) {
        // Another connection came in the meantime (refused: the connection stays), or the server
        // stopped answering (the connection is cut, and the caller hears it).
        if (e.isServerUnreachable())
            throw;
        if (refusal)
            *refusal = e.message();
        return HalfMadeDrop::InUse;
    }
    return HalfMadeDrop::Dropped;
}

StartDatabase PrepareDatabaseAtStart(TDatabase &db, TTransaction &tr, bool remote, const QString &postalFile,
                                     const FirstStartProgress &progress, const ConfirmNewDatabase &confirm)
{
    StartDatabase result;
    // A name the engine would read as another one is said before anything is asked or made.
    db.checkDatabaseName();
    if (!remote) {
        const DatabaseRecovery recovery = RecoverInterruptedRestore(db.DatabaseName);
        if (recovery.outcome == DatabaseRecovery::Blocked)
            throw FbError(recovery.message);
        result.recovery = recovery.message;
        RemoveRestoreLeftovers(db.DatabaseName);
    }
    result.state = EnsureLocalDatabase(db, tr, remote, postalFile, progress, confirm, &result.postalWarning);
    return result;
}
