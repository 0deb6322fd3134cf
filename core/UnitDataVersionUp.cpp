/*
 * Brings a database's schema up to CurrentDataVersion and records the new version in DATAVERSION.
 * UpgradeDataVersion reads the highest stored version and refuses a newer database. It then runs
 * the numbered steps from upgradeSteps and adds the columns of kColumnsAddedIfMissing, committing
 * each statement on the shared transaction tr. MissingCurrentVersionObjects decides afterwards
 * whether the schema is complete; only then is a version row written. Whatever the version, the
 * backup checksum columns are then added, and on success the print tables are remade as global
 * temporary tables. Each helper commits or rolls back tr itself and leaves no transaction open.
 */
#include "UnitDataVersionUp.h"

#include "FbDatabase.h"

namespace {

using Lines = QStringList;

// One numbered upgrade step; each entry of statements is one SQL statement, held as its lines,
// executed and committed on its own.
struct Step
{
    // Compared with the stored version: the step runs when its number is not below that version.
    int number;
    QList<Lines> statements;
};

// The steps in ascending order, built afresh on each call. Step 0 makes the generator and trigger
// that fill DATAVERSION.DATA_ID, and it rebuilds the primary key of M_JIGYOUSYO_SERVICE on
// (JIGYOUSYO_ID, SERVICE_CLASS). Several later steps drop the primary keys of history tables and
// put plain indexes in their place.
QList<Step> upgradeSteps()
{
    return {
        {0,
         {{QStringLiteral("CREATE GENERATOR GEN_DATAVERSION_ID;")},
          {QStringLiteral("SET GENERATOR GEN_DATAVERSION_ID TO 0;")},
          {QStringLiteral("CREATE TRIGGER DATAVERSION_BI FOR DATAVERSION"),
           QStringLiteral("ACTIVE BEFORE INSERT POSITION 0"), QStringLiteral("AS"), QStringLiteral("BEGIN"),
           QStringLiteral("  IF (NEW.DATA_ID IS NULL) THEN"),
           QStringLiteral("    NEW.DATA_ID = GEN_ID(GEN_DATAVERSION_ID,1);"), QStringLiteral("END")},
          {QStringLiteral("ALTER TABLE M_JIGYOUSYO_SERVICE DROP CONSTRAINT PK_M_JIGYOUSYO_SERVICE")},
          {QStringLiteral("ALTER TABLE M_JIGYOUSYO_SERVICE"),
           QStringLiteral("  ADD CONSTRAINT PK_M_JIGYOUSYO_SERVICE PRIMARY KEY (JIGYOUSYO_ID, SERVICE_CLASS)")}}},
        {1,
         {{QStringLiteral("CREATE TABLE TEMP_KYUFU_SEIKYU ("), QStringLiteral("  RIYOUSYA_ID      INTEGER NOT NULL,"),
           QStringLiteral("  SEIKYU_MONTH     INTEGER NOT NULL,"), QStringLiteral("  KYUFU_MONTH    INTEGER NOT NULL,"),
           QStringLiteral("  SAISEIKYU_MONTH  INTEGER"), QStringLiteral(")")},
          {QStringLiteral("ALTER TABLE TEMP_KYUFU_SEIKYU"),
           QStringLiteral("  ADD CONSTRAINT PK_TEMP_KYUFU_SEIKYU PRIMARY KEY (RIYOUSYA_ID, SEIKYU_MONTH, KYUFU_MONTH)")}}},
        {2, {{QStringLiteral("ALTER TABLE M_JIGYOUSYO_SIEN_TANTO DROP CONSTRAINT PK_M_JIGYOUSYO_SIEN_TANTO")}}},
        {3,
         {{QStringLiteral("CREATE INDEX M_JIGYOUSYO_SIEN_TANTO_IDX1 ON M_JIGYOUSYO_SIEN_TANTO (JIGYOUSYO_ID, SIEN_TANTOU_ID)")}}},
        {4,
         {{QStringLiteral("ALTER TABLE R_KYUFU_MEISAI DROP CONSTRAINT PK_R_KYUFU_MEISAI")},
          {QStringLiteral("CREATE INDEX R_KYUFU_MEISAI_IDX1 ON R_KYUFU_MEISAI (KYUFU_MONTH, RIYOUSYA_ID, JIGYOUSYO_ID)")},
          {QStringLiteral("CREATE INDEX M_RIYOUSYA_SERVICE_IDX1 ON M_RIYOUSYA_SERVICE (RIYOUSYA_ID, SERVICE_ITEM, JIGYOUSYO_ID)")},
          {QStringLiteral("ALTER TABLE M_RIYOUSYA_KOUHI DROP CONSTRAINT PK_M_RIYOUSYA_KOUHI")},
          {QStringLiteral("CREATE INDEX M_RIYOUSYA_KOUHI_IDX1 ON M_RIYOUSYA_KOUHI (RIYOUSYA_ID)")}}},
        {5,
         {{QStringLiteral("CREATE TABLE P_KYUFU_SEIKYU ("), QStringLiteral("  SIKIBETU              INTEGER,"),
           QStringLiteral("  JIGYOUSYO_CODE        VARCHAR(10),"), QStringLiteral("  JIGYOUSYO_KUBUN       INTEGER,"),
           QStringLiteral("  TAISYOU_MONTH         INTEGER,"), QStringLiteral("  HOKENSYA_NO           VARCHAR(10),"),
           QStringLiteral("  TANISU_TANKA          INTEGER,"), QStringLiteral("  HIHOKENSYA_NO         VARCHAR(10),"),
           QStringLiteral("  KOUHI_FUTAN_NO        VARCHAR(10),"), QStringLiteral("  KOUHI_JUKYU_NO        VARCHAR(10),"),
           QStringLiteral("  BIRTHDAY              INTEGER,"), QStringLiteral("  SEX_CODE              INTEGER,"),
           QStringLiteral("  KAIGODO               INTEGER,"), QStringLiteral("  NINTEI_START_DATE     INTEGER,"),
           QStringLiteral("  NINTEI_END_DATE       INTEGER,"), QStringLiteral("  KEIKAKU_SAKUSEI_DATE  INTEGER,"),
           QStringLiteral("  SERVICE_CODE          INTEGER,"), QStringLiteral("  TANISU                INTEGER,"),
           QStringLiteral("  SEIKYUGAKU            INTEGER,"), QStringLiteral("  KAIGO_SIEN_TANTOU_NO  VARCHAR(10),"),
           QStringLiteral("  TEKIYOU               VARCHAR(20)"), QStringLiteral(")")},
          {QStringLiteral("CREATE INDEX P_KYUFU_SEIKYU_IDX1 ON P_KYUFU_SEIKYU (TAISYOU_MONTH, HOKENSYA_NO, KOUHI_FUTAN_NO)")},
          {QStringLiteral("CREATE INDEX M_RIYOUSYA_SERVICE_IDX1 ON M_RIYOUSYA_SERVICE (RIYOUSYA_ID, SERVICE_ITEM, JIGYOUSYO_ID)")}}},
        {6, {{QStringLiteral("ALTER TABLE P_KYUFU_SEIKYU"), QStringLiteral("  ADD LOAD_NO INTEGER")}}},
        {7, {{QStringLiteral("ALTER TABLE M_RIYOUSYA"), QStringLiteral("  ADD KYUFU_NON_COPY INTEGER")}}},
        {8,
         {{QStringLiteral("ALTER TABLE M_RIYOUSYA_KAIGODO DROP CONSTRAINT PK_M_RIYOUSYA_KAIGODO")},
          {QStringLiteral("CREATE INDEX PK_M_RIYOUSYA_KAIGODO_IDX1 ON M_RIYOUSYA_KAIGODO (RIYOUSYA_ID, SUPPLY_START_DATE, SUPPLY_END_DATE)")}}},
        {9, {{QStringLiteral("ALTER TABLE M_RIYOUSYA_SERVICE DROP CONSTRAINT PK_M_RIYOUSYA_SERVICE")}}},
        {10,
         {{QStringLiteral("ALTER TABLE R_KYUFU_SEIKYU"), QStringLiteral("  ADD SYOKI_KASAN_CODE INTEGER,"),
           QStringLiteral("  ADD SYOKI_KASAN_TANI INTEGER,"), QStringLiteral("  ADD RENSYOU_KASAN INTEGER,"),
           QStringLiteral("  ADD RENSYOU_KASAN_CODE INTEGER,"), QStringLiteral("  ADD RENSYOU_KASAN_TANI INTEGER")}}},
        {11,
         {{QStringLiteral("ALTER TABLE P_KYUFU_SEIKYU"), QStringLiteral("  ADD MEISAI_NO INTEGER,"),
           QStringLiteral("  ADD MEISAI_KAISU INTEGER,"), QStringLiteral("  ADD MEISAI_TANISU INTEGER,"),
           QStringLiteral("  ADD SERVICE_TANISUSUM INTEGER")}}},
        {12,
         {{QStringLiteral("ALTER TABLE M_JIGYOUSYO"), QStringLiteral("  ADD KAITEI_2012 INTEGER,"),
           QStringLiteral("  ADD TIIKI_KUBUN_2012 INTEGER")}}},
    };
}

// The columns added after the numbered steps: each only where it is missing, and a failure stops
// the upgrade with the version as it was. MissingCurrentVersionObjects checks them too.
struct AddedColumn
{
    // Table, column and type are spliced as they stand into "ALTER TABLE … ADD …" text, so each
    // must already be a valid identifier or type.
    const char *table;
    const char *column;
    const char *type;
};

// Added in this order; in UpgradeDataVersion the first column that cannot be added stops the ones
// after it.
constexpr AddedColumn kColumnsAddedIfMissing[] = {
    {"M_RIYOUSYA_KAIGODO", "SHISETSU_HOKENSYA_NO", "VARCHAR(10)"},
    {"M_JIGYOUSYO", "NO_LIST_UP", "INTEGER"},
    {"R_KYUFU_MONTH", "NON_SERVICE_NO", "INTEGER"},
};

// Looks the pair up in RDB$RELATION_FIELDS with bound parameters. The names are compared as
// stored, and every caller passes them in upper case, as the unquoted DDL here creates them.
bool columnExists(TDatabase *db, TTransaction *tr, const QString &table, const QString &column)
{
    TQuery q(db, tr);
    q.SQL << QStringLiteral("SELECT") << QStringLiteral("  RDB$RELATION_NAME AS TABLE_NAME,")
          << QStringLiteral("  RDB$FIELD_NAME AS COLUMN_NAME") << QStringLiteral("FROM")
          << QStringLiteral("  RDB$RELATION_FIELDS") << QStringLiteral("WHERE")
          << QStringLiteral("  RDB$RELATION_NAME = :TABLE_NAME") << QStringLiteral("  AND RDB$FIELD_NAME = :COLUMN_NAME");
    q.paramByName(QStringLiteral("TABLE_NAME")).setAsString(table);
    q.paramByName(QStringLiteral("COLUMN_NAME")).setAsString(column);
    q.open();
    // Any row returned means the column is there.
    return !q.eof();
}

// sql must contain exactly one :NAME parameter; the object counts as present when the query
// returns any row.
bool exists(TDatabase *db, TTransaction *tr, const QString &sql, const QString &name)
{
    TQuery q(db, tr);
    q.SQL << sql;
    q.paramByName(QStringLiteral("NAME")).setAsString(name);
    q.open();
    return !q.eof();
}

// What EnsurePrivatePrintTables needs to remake one print table as a temporary table.
struct PrintTable
{
    QString name;
    Lines columns;
    // A whole CREATE INDEX statement; its index must be named <name>_IDX1, because that is the
    // name EnsurePrivatePrintTables checks before running it.
    Lines index; // empty: none
};

// The columns of data version 14.
QList<PrintTable> printTables()
{
    // Every column line but the last ends in a comma, because the lines are spliced between "("
    // and ") ON COMMIT PRESERVE ROWS".
    return {
        {QStringLiteral("P_RIYOUSYA"),
         {QStringLiteral("  RIYOUSYA_ID    INTEGER,"), QStringLiteral("  HIHOKENSYA_NO  VARCHAR(10),"),
          QStringLiteral("  PRINT_NO       INTEGER")},
         {}},
        {QStringLiteral("P_JIGYOUSYO"),
         {QStringLiteral("  JIGYOUSYO_ID    INTEGER,"), QStringLiteral("  JIGYOUSYO_CODE  VARCHAR(10),"),
          QStringLiteral("  PRINT_NO        INTEGER")},
         {}},
        {QStringLiteral("P_KYUFU_SEIKYU"),
         {QStringLiteral("  SIKIBETU              INTEGER,"), QStringLiteral("  JIGYOUSYO_CODE        VARCHAR(10),"),
          QStringLiteral("  JIGYOUSYO_KUBUN       INTEGER,"), QStringLiteral("  TAISYOU_MONTH         INTEGER,"),
          QStringLiteral("  HOKENSYA_NO           VARCHAR(10),"), QStringLiteral("  TANISU_TANKA          INTEGER,"),
          QStringLiteral("  HIHOKENSYA_NO         VARCHAR(10),"), QStringLiteral("  KOUHI_FUTAN_NO        VARCHAR(10),"),
          QStringLiteral("  KOUHI_JUKYU_NO        VARCHAR(10),"), QStringLiteral("  BIRTHDAY              INTEGER,"),
          QStringLiteral("  SEX_CODE              INTEGER,"), QStringLiteral("  KAIGODO               INTEGER,"),
          QStringLiteral("  NINTEI_START_DATE     INTEGER,"), QStringLiteral("  NINTEI_END_DATE       INTEGER,"),
          QStringLiteral("  KEIKAKU_SAKUSEI_DATE  INTEGER,"), QStringLiteral("  SERVICE_CODE          INTEGER,"),
          QStringLiteral("  TANISU                INTEGER,"), QStringLiteral("  SEIKYUGAKU            INTEGER,"),
          QStringLiteral("  KAIGO_SIEN_TANTOU_NO  VARCHAR(10),"), QStringLiteral("  TEKIYOU               VARCHAR(20),"),
          QStringLiteral("  LOAD_NO               INTEGER,"), QStringLiteral("  MEISAI_NO             INTEGER,"),
          QStringLiteral("  MEISAI_KAISU          INTEGER,"), QStringLiteral("  MEISAI_TANISU         INTEGER,"),
          QStringLiteral("  SERVICE_TANISUSUM     INTEGER")},
         {QStringLiteral("CREATE INDEX P_KYUFU_SEIKYU_IDX1 ON P_KYUFU_SEIKYU (TAISYOU_MONTH, HOKENSYA_NO, KOUHI_FUTAN_NO)")}},
    };
}

// RDB$RELATION_TYPE 4: a global temporary table whose rows last until the connection ends.
constexpr int kPreserveRowsTable = 4;

// The table's relation type (0 an ordinary table); -1 when there is no such table.
int relationType(TDatabase *db, TTransaction *tr, const QString &table)
{
    TQuery q(db, tr);
    // COALESCE turns a NULL relation type into 0, so such a table counts as an ordinary one.
    q.SQL << QStringLiteral("SELECT COALESCE(RDB$RELATION_TYPE, 0) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NAME");
    q.paramByName(QStringLiteral("NAME")).setAsString(table);
    q.open();
    // No row means no relation of that name, which gives -1.
    return q.eof() ? -1 : q.field(0).asInteger();
}

} // namespace

QString NewerDataVersionMessage(int storedVersion)
{
    return QStringLiteral("このデータベースはデータバージョン %1 で、このプログラムが扱えるデータバージョン %2 より新しいため使用できません。\n"
                          "新しいバージョンのプログラムで開いてください。")
        .arg(storedVersion)
        .arg(CurrentDataVersion);
}

// The highest VERSION_NO recorded; 0 only when the query returns no row.
int StoredDataVersion(TDatabase *db, TTransaction *tr)
{
    TQuery q(db, tr);
    q.SQL << QStringLiteral("SELECT MAX(VERSION_NO) AS VERSION_NO FROM DATAVERSION");
    q.open();
    return q.eof() ? 0 : q.fieldByName(QStringLiteral("VERSION_NO")).asInteger();
}

bool BackupSumColumnsPresent(TDatabase *db, TTransaction *tr)
{
    // Both checksum columns must exist; one alone gives false.
    return columnExists(db, tr, QStringLiteral("T_BACKUP"), QStringLiteral("SHA256"))
           && columnExists(db, tr, QStringLiteral("T_BACKUP"), QStringLiteral("FILE_SIZE"));
}

// Adds each missing checksum column to T_BACKUP in its own committed transaction. A failure rolls
// back only that column and goes on to the next. Columns already present count as success, so true
// means both now exist.
bool EnsureBackupSumColumns(TDatabase *db, TTransaction *tr)
{
    const QList<QPair<QString, QString>> columns = {{QStringLiteral("SHA256"), QStringLiteral("VARCHAR(64)")},
                                                    {QStringLiteral("FILE_SIZE"), QStringLiteral("DOUBLE PRECISION")}};
    bool all = true;
    for (const auto &[column, type] : columns) {
        try {
            if (columnExists(db, tr, QStringLiteral("T_BACKUP"), column))
                continue;
            TQuery q(db, tr);
            q.SQL << QStringLiteral("ALTER TABLE T_BACKUP") << QStringLiteral("  ADD ") + column + QLatin1Char(' ') + type;
            q.execSQL();
            tr->commit();
        } catch (const FbError &) {
            tr->rollbackQuietly();
            all = false;
        }
    }
    // The existence query for a column that was already present may have left a transaction open;
    // it is closed here.
    if (tr->inTransaction())
        tr->commit();
    return all;
}

// For each print table: an ordinary table (type 0) is dropped and made again as a global temporary
// table that keeps its rows per connection, and any rows it held are lost. A table already of type
// 4 is left as it is. Any other type, including -1 for no table at all, is neither made nor
// touched and makes the result false.
bool EnsurePrivatePrintTables(TDatabase *db, TTransaction *tr)
{
    bool all = true;
    for (const PrintTable &table : printTables()) {
        try {
            const int type = relationType(db, tr, table.name);
            if (type == 0) {
                // Dropped and made again in one transaction: a failure leaves the ordinary table.
                TQuery q(db, tr);
                q.SQL << QStringLiteral("DROP TABLE ") + table.name;
                q.execSQL();
                q.SQL = Lines{QStringLiteral("CREATE GLOBAL TEMPORARY TABLE ") + table.name + QStringLiteral(" (")}
                        + table.columns + Lines{QStringLiteral(") ON COMMIT PRESERVE ROWS")};
                q.execSQL();
                tr->commit();
            } else if (type != kPreserveRowsTable) {
                all = false;
                continue;
            }
            // The index is made only when the table has one and no index of that name exists;
            // after the drop and recreate above the old index is gone with the old table, so it is
            // made again here.
            if (!table.index.isEmpty()
                && !exists(db, tr, QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = :NAME"),
                           table.name + QStringLiteral("_IDX1"))) {
                TQuery q(db, tr);
                q.SQL = table.index;
                q.execSQL();
                tr->commit();
            }
        } catch (const FbError &) {
            // Rolls back only this table's work; the loop goes on to the next table.
            tr->rollbackQuietly();
            all = false;
        }
    }
    if (tr->inTransaction())
        tr->commit();
    return all;
}

// Three outcomes: a newer database gives its own refusal text, success gives "", and a failed
// upgrade lists what the check found wrong, joined by ", ".
QString UpgradeResult::message() const
{
    if (newer)
        return NewerDataVersionMessage(storedVersion);
    if (ok)
        return QString();
    return QStringLiteral("データベースの更新（データバージョン %1）に失敗しました。\n%2")
        .arg(CurrentDataVersion)
        .arg(missing.join(QStringLiteral(", ")));
}

// Lists what keeps the schema from matching the current version. Entries take one of three forms:
// the name of an object that must exist, "(drop) <name>" for a key that must be gone, and
// "TABLE.COLUMN" for a missing column. An empty list is what lets UpgradeDataVersion record the
// new version.
QStringList MissingCurrentVersionObjects(TDatabase *db, TTransaction *tr)
{
    QStringList missing;
    const QString gen = QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :NAME");
    const QString trg = QStringLiteral("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = :NAME");
    const QString rel = QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NAME");
    const QString con = QStringLiteral("SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = :NAME");
    const QString idx = QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = :NAME");
    const QList<QPair<QString, QString>> present = {
        {gen, QStringLiteral("GEN_DATAVERSION_ID")},
        {trg, QStringLiteral("DATAVERSION_BI")},
        {rel, QStringLiteral("TEMP_KYUFU_SEIKYU")},
        {rel, QStringLiteral("P_KYUFU_SEIKYU")},
        {con, QStringLiteral("PK_M_JIGYOUSYO_SERVICE")},
        {con, QStringLiteral("PK_TEMP_KYUFU_SEIKYU")},
        {idx, QStringLiteral("M_JIGYOUSYO_SIEN_TANTO_IDX1")},
        {idx, QStringLiteral("R_KYUFU_MEISAI_IDX1")},
        {idx, QStringLiteral("M_RIYOUSYA_SERVICE_IDX1")},
        {idx, QStringLiteral("M_RIYOUSYA_KOUHI_IDX1")},
        {idx, QStringLiteral("P_KYUFU_SEIKYU_IDX1")},
        {idx, QStringLiteral("PK_M_RIYOUSYA_KAIGODO_IDX1")},
    };
    // Each name is looked up in the catalogue table that its query names: generators, triggers,
    // relations, constraints or indices.
    for (const auto &[sql, name] : present)
        if (!exists(db, tr, sql, name))
            missing << name;
    // Keys the history tables must no longer have: they take repeated rows.
    const QStringList dropped = {QStringLiteral("PK_M_JIGYOUSYO_SIEN_TANTO"), QStringLiteral("PK_R_KYUFU_MEISAI"),
                                 QStringLiteral("PK_M_RIYOUSYA_KOUHI"), QStringLiteral("PK_M_RIYOUSYA_KAIGODO"),
                                 QStringLiteral("PK_M_RIYOUSYA_SERVICE")};
    for (const QString &name : dropped)
        if (exists(db, tr, con, name))
            missing << QStringLiteral("(drop) ") + name;
    const QList<QPair<QString, QString>> columns = {
        {QStringLiteral("P_KYUFU_SEIKYU"), QStringLiteral("LOAD_NO")},
        {QStringLiteral("M_RIYOUSYA"), QStringLiteral("KYUFU_NON_COPY")},
        {QStringLiteral("R_KYUFU_SEIKYU"), QStringLiteral("SYOKI_KASAN_CODE")},
        {QStringLiteral("R_KYUFU_SEIKYU"), QStringLiteral("SYOKI_KASAN_TANI")},
        {QStringLiteral("R_KYUFU_SEIKYU"), QStringLiteral("RENSYOU_KASAN")},
        {QStringLiteral("R_KYUFU_SEIKYU"), QStringLiteral("RENSYOU_KASAN_CODE")},
        {QStringLiteral("R_KYUFU_SEIKYU"), QStringLiteral("RENSYOU_KASAN_TANI")},
        {QStringLiteral("P_KYUFU_SEIKYU"), QStringLiteral("MEISAI_NO")},
        {QStringLiteral("P_KYUFU_SEIKYU"), QStringLiteral("MEISAI_KAISU")},
        {QStringLiteral("P_KYUFU_SEIKYU"), QStringLiteral("MEISAI_TANISU")},
        {QStringLiteral("P_KYUFU_SEIKYU"), QStringLiteral("SERVICE_TANISUSUM")},
        {QStringLiteral("M_JIGYOUSYO"), QStringLiteral("KAITEI_2012")},
        {QStringLiteral("M_JIGYOUSYO"), QStringLiteral("TIIKI_KUBUN_2012")},
    };
    for (const auto &[table, column] : columns)
        if (!columnExists(db, tr, table, column))
            missing << table + QLatin1Char('.') + column;
    for (const auto &c : kColumnsAddedIfMissing)
        if (!columnExists(db, tr, QString::fromLatin1(c.table), QString::fromLatin1(c.column)))
            missing << QString::fromLatin1(c.table) + QLatin1Char('.') + QString::fromLatin1(c.column);
    return missing;
}

// Returns storedVersion, ok, newer, upgraded and missing for the caller to show through message().
// The schema statements of a step may fail without stopping anything; whether the version row is
// written rests only on the check in MissingCurrentVersionObjects afterwards.
UpgradeResult UpgradeDataVersion(TDatabase *db, TTransaction *tr)
{
    UpgradeResult result;
    // Whether the check and the version insert run; it stays false when the stored version is
    // already current, so a current database is never checked again.
    bool stepRan = false;

    {
        TQuery q(db, tr);
        q.SQL << QStringLiteral("SELECT") << QStringLiteral("  *") << QStringLiteral("FROM")
              << QStringLiteral("  DATAVERSION") << QStringLiteral("ORDER BY") << QStringLiteral("  VERSION_NO DESC");
        q.open();
        // The first row of the descending order is the highest version, the same value
        // StoredDataVersion reads; an empty DATAVERSION gives 0, so every step runs.
        result.storedVersion = q.eof() ? 0 : q.fieldByName(QStringLiteral("VERSION_NO")).asInteger();
    }
    // The read is committed so that the first DDL statement starts in a transaction of its own.
    if (tr->inTransaction())
        tr->commit();
    // Example: with stored version 15 and a current version of 14, the function returns here with
    // newer set and ok false.
    if (result.storedVersion > CurrentDataVersion) {
        // Later steps may have changed what this program relies on: nothing is run or written.
        result.ok = false;
        result.newer = true;
        return result;
    }

    if (result.storedVersion < CurrentDataVersion) {
        TQuery q(db, tr);
        // Runs one statement and reports whether it was committed; a failure is rolled back so
        // that tr is free for the next statement.
        auto run = [&](const Lines &lines) {
            q.SQL = lines;
            try {
                q.execSQL();
                // A definition takes effect at commit; the next statement may stand on it.
                tr->commit();
                return true;
            } catch (const FbError &) {
                tr->rollbackQuietly();
                return false;
            }
        };
        for (const Step &step : upgradeSteps()) {
            // Example: stored version 10 runs steps 10, 11 and 12, and stored version 0 runs every
            // step from 0. The step whose number equals the stored version runs again.
            if (result.storedVersion > step.number)
                continue;
            for (const Lines &stmt : step.statements)
                run(stmt); // an object that already exists or is already gone is fine
            stepRan = true;
        }
        // After the numbered steps: each column only when it is missing; a failure leaves the version
        // as it was.
        stepRan = true;
        // Each column is added only when it is missing, so running this again on a partly upgraded
        // database adds just the rest.
        for (const auto &c : kColumnsAddedIfMissing) {
            const QString table = QString::fromLatin1(c.table);
            const QString column = QString::fromLatin1(c.column);
            if (columnExists(db, tr, table, column))
                continue;
            // On failure the later columns are not tried, the version row is not written, and the
            // column is named in missing for message().
            if (!run({QStringLiteral("ALTER TABLE ") + table,
                      QStringLiteral("  ADD ") + column + QLatin1Char(' ') + QString::fromLatin1(c.type)})) {
                stepRan = false;
                result.missing << table + QLatin1Char('.') + column;
                break;
            }
        }
    }

    // Failures of individual step statements show up only here, as objects the check finds
    // missing.
    if (stepRan) {
        result.missing = MissingCurrentVersionObjects(db, tr);
        if (result.missing.isEmpty()) {
            TQuery ins(db, tr);
            // DATA_ID is left to the trigger made in step 0; CAST('TODAY' AS DATE) stores the
            // server's current date.
            ins.SQL << QStringLiteral("INSERT INTO DATAVERSION(") << QStringLiteral("  VERSION_NO,")
                    << QStringLiteral("  RECORD_DATE") << QStringLiteral(") VALUES (")
                    << QStringLiteral("%1,").arg(CurrentDataVersion) << QStringLiteral("CAST('TODAY' AS DATE)")
                    << QStringLiteral(")");
            try {
                ins.execSQL();
                result.upgraded = true;
            } catch (const FbError &e) {
                // A failed insert leaves upgraded false, so ok is false unless the database was
                // already current, and the server's message joins the list.
                result.missing << e.message();
            }
        }
    }
    // Example: a database already at the current version gives ok true without any check; one at a
    // lower version is ok only when the version row was inserted.
    result.ok = result.storedVersion >= CurrentDataVersion || result.upgraded;
    // Commits the version row before the separate helpers below take over tr.
    if (tr->inTransaction())
        tr->commit();
    // Without them a backup is still made and recorded, only without its sum.
    EnsureBackupSumColumns(db, tr);
    // Until they are, the tables are shared and one terminal's print waits for another's.
    if (result.ok)
        EnsurePrivatePrintTables(db, tr);
    return result;
}
