// Times the claim writers end to end against a bare fetch of the same rows.
//
//   claim_bench [N ...]     (default: 1000 20000)
//
// The database engine runs embedded, in this process: its sort buffers count in the peak memory
// of both the writer and the bare fetch ("fetch peak+").
//
// For each N it builds a fresh embedded database of N recipients, each with a sheet of two service
// lines, a calculated claim (with both additions for every third recipient), a queue row and a
// place in P_RIYOUSYA. Then for each writer it prints the writer's time, the time of fetching the
// writer's main query through the same client layer with no formatting, their ratio, the time of
// the same writer run again (its claim log is written then), the time of a first run's claim log
// on its own (the insert into TEMP_KYUFU_SEIKYU and its commit), split into the insert and the
// commit, the pages the engine wrote for that log (each one a synchronous write, the database
// being opened with forced writes), the peak resident memory of the run above the process's level
// before it, and the size of the file.

#include "Clock.h"
#include "DataModule1.h"
#include "FbDatabase.h"
#include "Prompter.h"
#include "TestDatabase.h"
#include "UnitKaigoseikyuJigyouClass.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

class YesPrompter : public Prompter
{
public:
    void ShowErrorMessage(const QString &text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    void ShowInfoMessage(const QString &) override {}
    int ShowYesNoMessage(const QString &, int) override { return IDYES; }
};

// Peak resident set size in KiB since the last reset.
long peakKiB()
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

long currentKiB()
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

void resetPeak()
{
    QFile f(u"/proc/self/clear_refs"_s);
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

void exec(TQuery &q)
{
    q.execSQL();
}

void buildDatabase(TDM1 &dm, int n)
{
    TQuery j(dm.DB_MORVINT);
    j.SQL << u"INSERT INTO M_JIGYOUSYO (JIGYOUSYO_CODE, JIGYOUSYO_NAME, TAJIGYOUSYO, JIGYOUSYO_KUBUN, TIIKI_KUBUN,"_s
          << u"  KAITEI_2012, TIIKI_KUBUN_2012) VALUES (:CODE, :NAME, 0, 0, 2, 1, 0) RETURNING JIGYOUSYO_ID"_s;
    j.paramByName(u"CODE"_s).setAsString(u"1234567890"_s);
    j.paramByName(u"NAME"_s).setAsString(u"自事業所"_s);
    exec(j);
    const int office = j.fieldByName(u"JIGYOUSYO_ID"_s).asInteger();
    j.paramByName(u"CODE"_s).setAsString(u"2710000001"_s);
    j.paramByName(u"NAME"_s).setAsString(u"サービス事業所"_s);
    exec(j);
    const int provider = j.fieldByName(u"JIGYOUSYO_ID"_s).asInteger();
    TQuery s(dm.DB_MORVINT);
    s.SQL << u"INSERT INTO M_JIGYOUSYO_SERVICE (JIGYOUSYO_ID, SERVICE_CLASS) VALUES (:J, 46)"_s;
    s.paramByName(u"J"_s).setAsInteger(office);
    exec(s);

    TQuery r(dm.DB_MORVINT), m(dm.DB_MORVINT), d(dm.DB_MORVINT), c(dm.DB_MORVINT), tq(dm.DB_MORVINT), p(dm.DB_MORVINT);
    r.SQL << u"INSERT INTO M_RIYOUSYA (RIYOUSYA_NAME1, RIYOUSYA_NAME2, RIYOUSYA_KANA1, RIYOUSYA_BIRTHDAY,"_s
          << u"  RIYOUSYA_SEX, LIST_UP) VALUES (:N1, :N2, :K, :B, :S, 1) RETURNING RIYOUSYA_ID"_s;
    m.SQL << u"INSERT INTO R_KYUFU_MONTH (KYUFU_MONTH, RIYOUSYA_ID, HOKENSYA_NO, HIHOKENSYA_NO, KEIKAKU_SAKUSEI,"_s
          << u"  KEIKAKU_JIGYOUSYO_ID, KEIKAKU_TANTOUSYA_NO, KEIKAKU_DATE, KAIGODO, NINTEI_START_DATE,"_s
          << u"  NINTEI_END_DATE, ITAKU_JIGYOUSYO_ID, GENDOGAKU, GENDOGAKU_START_DATE, GENDOGAKU_END_DATE, SAKUSEI,"_s
          << u"  TEKIYOU) VALUES (201504, :R, '131011', :H, 3, :J, 1234567, 20150325, 12, 20150401, 20160331, 0,"_s
          << u"  5003, 20150401, 20160331, 1, :T)"_s;
    d.SQL << u"INSERT INTO R_KYUFU_MEISAI (KYUFU_MONTH, RIYOUSYA_ID, JIGYOUSYO_ID, SERVICE_CLASS, KYUFU_TANI)"_s
          << u"  VALUES (201504, :R, :J, :C, :U)"_s;
    c.SQL << u"INSERT INTO R_KYUFU_SEIKYU (SEIKYU_MONTH, RIYOUSYA_ID, SERVICE_CODE, TANISU, SYOKAI_KASAN,"_s
          << u"  SYOKI_KASAN_CODE, SYOKI_KASAN_TANI, RENSYOU_KASAN, RENSYOU_KASAN_CODE, RENSYOU_KASAN_TANI,"_s
          << u"  SEIKYU_GAKU, KOUHI_TANISU, KOUHI_SEIKYU_GAKU)"_s
          << u"  VALUES (201504, :R, 462111, 430, :A, 464001, :AT, :A, 466131, :AT, :G, 0, 0)"_s;
    tq.SQL << u"INSERT INTO TEMP_KYUFU_CREATE (RIYOUSYA_ID, KYUFU_MONTH, SEIKYU_MONTH) VALUES (:R, 201504, 201505)"_s;
    p.SQL << u"INSERT INTO P_RIYOUSYA (RIYOUSYA_ID, PRINT_NO) VALUES (:R, :P)"_s;
    for (int i = 1; i <= n; ++i) {
        r.paramByName(u"N1"_s).setAsString(u"山田"_s);
        r.paramByName(u"N2"_s).setAsString(u"花子"_s + QString::number(i));
        r.paramByName(u"K"_s).setAsString(u"ﾔﾏﾀﾞﾊﾅｺ"_s + QString::number(i % 977));
        r.paramByName(u"B"_s).setAsInteger(19300101 + i % 28);
        r.paramByName(u"S"_s).setAsInteger(1 + i % 2);
        exec(r);
        const int id = r.fieldByName(u"RIYOUSYA_ID"_s).asInteger();
        m.paramByName(u"R"_s).setAsInteger(id);
        m.paramByName(u"H"_s).setAsString(QString::number(i).rightJustified(10, u'0'));
        m.paramByName(u"J"_s).setAsInteger(office);
        m.paramByName(u"T"_s).setAsString(i % 5 == 0 ? u"摘要"_s : QString());
        exec(m);
        for (int k = 0; k < 2; ++k) {
            d.paramByName(u"R"_s).setAsInteger(id);
            d.paramByName(u"J"_s).setAsInteger(provider);
            d.paramByName(u"C"_s).setAsInteger(k == 0 ? 15 : 175);
            d.paramByName(u"U"_s).setAsInteger(k == 0 ? 1200 : 300);
            exec(d);
        }
        const bool additions = i % 3 == 0;
        c.paramByName(u"R"_s).setAsInteger(id);
        c.paramByName(u"A"_s).setAsInteger(additions ? 1 : 0);
        c.paramByName(u"AT"_s).setAsInteger(additions ? 300 : 0);
        c.paramByName(u"G"_s).setAsInteger(additions ? 11742 : 4902);
        exec(c);
        tq.paramByName(u"R"_s).setAsInteger(id);
        exec(tq);
        p.paramByName(u"R"_s).setAsInteger(id);
        p.paramByName(u"P"_s).setAsInteger(i);
        exec(p);
    }
    dm.IBTransaction1.commit();
}

// The writers' main queries, fetched with every column read and nothing formatted.
const QStringList kanriSql{u"SELECT Q.RIYOUSYA_ID, Q.SEIKYU_MONTH, Q.KYUFU_MONTH, R_KYUFU_MONTH.*, R_KYUFU_MEISAI.*,"_s,
                           u"  M_RIYOUSYA.RIYOUSYA_KANA1, M_RIYOUSYA.RIYOUSYA_NAME1, M_RIYOUSYA.RIYOUSYA_NAME2,"_s,
                           u"  M_RIYOUSYA.RIYOUSYA_BIRTHDAY, M_RIYOUSYA.RIYOUSYA_SEX"_s,
                           u"FROM TEMP_KYUFU_CREATE Q"_s,
                           u"  LEFT JOIN R_KYUFU_MONTH ON (Q.RIYOUSYA_ID = R_KYUFU_MONTH.RIYOUSYA_ID)"_s,
                           u"    AND (Q.KYUFU_MONTH = R_KYUFU_MONTH.KYUFU_MONTH)"_s,
                           u"  LEFT JOIN R_KYUFU_MEISAI ON (Q.RIYOUSYA_ID = R_KYUFU_MEISAI.RIYOUSYA_ID)"_s,
                           u"    AND (Q.KYUFU_MONTH = R_KYUFU_MEISAI.KYUFU_MONTH)"_s,
                           u"  LEFT JOIN M_RIYOUSYA ON Q.RIYOUSYA_ID = M_RIYOUSYA.RIYOUSYA_ID"_s,
                           u"WHERE Q.SEIKYU_MONTH = 201505"_s,
                           u"ORDER BY M_RIYOUSYA.RIYOUSYA_KANA1, Q.RIYOUSYA_ID, Q.KYUFU_MONTH, R_KYUFU_MEISAI.RDB$DB_KEY"_s};
const QStringList seikyuSql{u"SELECT P_RIYOUSYA.RIYOUSYA_ID, P_RIYOUSYA.PRINT_NO, R_KYUFU_SEIKYU.*, R_KYUFU_MONTH.*,"_s,
                            u"  M_RIYOUSYA.RIYOUSYA_NAME1, M_RIYOUSYA.RIYOUSYA_NAME2, M_RIYOUSYA.RIYOUSYA_BIRTHDAY,"_s,
                            u"  M_RIYOUSYA.RIYOUSYA_SEX"_s,
                            u"FROM P_RIYOUSYA"_s,
                            u"  INNER JOIN R_KYUFU_SEIKYU ON P_RIYOUSYA.RIYOUSYA_ID = R_KYUFU_SEIKYU.RIYOUSYA_ID"_s,
                            u"  INNER JOIN M_RIYOUSYA ON P_RIYOUSYA.RIYOUSYA_ID = M_RIYOUSYA.RIYOUSYA_ID"_s,
                            u"  INNER JOIN R_KYUFU_MONTH ON (P_RIYOUSYA.RIYOUSYA_ID = R_KYUFU_MONTH.RIYOUSYA_ID)"_s,
                            u"    AND (R_KYUFU_SEIKYU.SEIKYU_MONTH = R_KYUFU_MONTH.KYUFU_MONTH)"_s,
                            u"WHERE R_KYUFU_SEIKYU.SEIKYU_MONTH = 201504 AND R_KYUFU_MONTH.KYUFU_MONTH = 201504"_s,
                            u"ORDER BY P_RIYOUSYA.PRINT_NO"_s};

// The claim log of a first run on its own: the writers' one INSERT … SELECT into
// TEMP_KYUFU_SEIKYU (one row per recipient written, unless logged for the claim month already)
// and its commit. A writer's first run costs its rerun plus about this.
struct LogCost
{
    qint64 insertMs = -1;
    qint64 commitMs = -1;
    qint64 pageWrites = -1;
};

// Pages written by this attachment so far, from the engine's monitoring tables (their snapshot is
// taken once per transaction, so the caller commits before and after).
qint64 pageWrites(TDM1 &dm)
{
    TQuery q(dm.DB_MORVINT);
    q.SQL << u"SELECT I.MON$PAGE_WRITES FROM MON$ATTACHMENTS A"_s
          << u"  JOIN MON$IO_STATS I ON I.MON$STAT_ID = A.MON$STAT_ID"_s
          << u"WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"_s;
    q.open();
    const qint64 n = q.eof() ? -1 : q.field(0).value().toLongLong();
    q.close();
    dm.IBTransaction1.commit();
    return n;
}

LogCost logAlone(TDM1 &dm, bool jigyou)
{
    TQuery q(dm.DB_MORVINT);
    q.SQL << u"INSERT INTO TEMP_KYUFU_SEIKYU (RIYOUSYA_ID, SEIKYU_MONTH, KYUFU_MONTH, SAISEIKYU_MONTH)"_s
          << u"SELECT DISTINCT P_RIYOUSYA.RIYOUSYA_ID, 201505, 201504, 0"_s
          << u"FROM P_RIYOUSYA"_s
          << u"  INNER JOIN R_KYUFU_SEIKYU ON P_RIYOUSYA.RIYOUSYA_ID = R_KYUFU_SEIKYU.RIYOUSYA_ID"_s
          << u"  INNER JOIN M_RIYOUSYA ON P_RIYOUSYA.RIYOUSYA_ID = M_RIYOUSYA.RIYOUSYA_ID"_s
          << u"  INNER JOIN R_KYUFU_MONTH ON (P_RIYOUSYA.RIYOUSYA_ID = R_KYUFU_MONTH.RIYOUSYA_ID)"_s
          << u"    AND (R_KYUFU_SEIKYU.SEIKYU_MONTH = R_KYUFU_MONTH.KYUFU_MONTH)"_s
          << u"WHERE R_KYUFU_SEIKYU.SEIKYU_MONTH = 201504 AND R_KYUFU_MONTH.KYUFU_MONTH = 201504"_s
          << u"  AND NOT EXISTS (SELECT 1 FROM TEMP_KYUFU_SEIKYU T"_s
          << u"    WHERE T.RIYOUSYA_ID = P_RIYOUSYA.RIYOUSYA_ID AND T.SEIKYU_MONTH = 201505)"_s;
    if (jigyou)
        q.SQL << u"  AND (COALESCE(R_KYUFU_SEIKYU.TANISU, 0) > 0 OR COALESCE(R_KYUFU_SEIKYU.SYOKI_KASAN_TANI, 0) > 0"_s
              << u"    OR COALESCE(R_KYUFU_SEIKYU.RENSYOU_KASAN_TANI, 0) > 0)"_s;
    LogCost cost;
    const qint64 writesBefore = pageWrites(dm);
    QElapsedTimer t;
    t.start();
    q.execSQL();
    cost.insertMs = t.restart();
    dm.IBTransaction1.commit();
    cost.commitMs = t.elapsed();
    const qint64 writesAfter = pageWrites(dm);
    if (writesBefore >= 0 && writesAfter >= 0)
        cost.pageWrites = writesAfter - writesBefore;
    return cost;
}

struct Measure
{
    qint64 ms = 0;
    long peakAboveKiB = 0;
};

Measure measure(TDM1 &dm, const std::function<void()> &f)
{
    dm.IBTransaction1.commit();
    const long before = currentKiB();
    resetPeak();
    QElapsedTimer t;
    t.start();
    f();
    Measure m;
    m.ms = t.elapsed();
    m.peakAboveKiB = peakKiB() - before;
    return m;
}

long long bareFetch(TDM1 &dm, const QStringList &sql)
{
    TQuery q(dm.DB_MORVINT);
    q.SQL = sql;
    q.open();
    long long rows = 0;
    volatile qsizetype sink = 0;
    while (!q.eof()) {
        for (int i = 0; i < q.fieldCount(); ++i)
            sink = sink + q.field(i).value().isValid();
        ++rows;
        q.next();
    }
    q.close();
    return rows;
}

void clearLog(TDM1 &dm)
{
    TQuery q(dm.DB_MORVINT);
    q.SQL << u"DELETE FROM TEMP_KYUFU_SEIKYU"_s;
    q.execSQL();
    dm.IBTransaction1.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {1000, 20000};
    std::printf("%-7s %-21s %9s %9s %6s %9s %6s %9s %6s %9s %9s %9s %11s %11s %9s\n", "N", "writer", "writer ms",
                "fetch ms", "ratio", "rerun ms", "ratio", "log ms", "ratio", "insert ms", "commit ms", "log pages",
                "peak+ KiB", "fetch peak+", "file KiB");
    for (int n : sizes) {
        TestDatabase t;
        QElapsedTimer build;
        build.start();
        buildDatabase(t.dm(), n);
        std::fprintf(stderr, "N=%d: database built in %lld ms\n", n, build.elapsed());
        FixedClock clock(QDateTime(QDate(2015, 5, 10), QTime(9, 0)));
        YesPrompter prompter;
        const int office = int(t.scalar(u"SELECT MIN(JIGYOUSYO_ID) FROM M_JIGYOUSYO"_s));
        struct Writer
        {
            const char *name;
            const QStringList *sql;
            std::function<TClaimRun(const QString &)> run;
            int log; // the claim log's kind (1 care benefit, 2 programme); -1 none
        };
        const QList<Writer> writers{
            {"821 CreateKyufuKanri", &kanriSql,
             [&](const QString &f) { return CreateKyufuKanriData(t.dm(), f, 0, office, 0, 201505, 1, prompter, clock); }, -1},
            {"711 (8125) Kind 1", &seikyuSql,
             [&](const QString &f) { return CreateKyufuSeikyuData200904(t.dm(), f, office, 201504, 201505, 1, 1, prompter); }, 1},
            {"71R (8171) Kind 2", &seikyuSql,
             [&](const QString &f) { return CreateKyufuSeikyuData200904(t.dm(), f, office, 201504, 201505, 1, 2, prompter); }, 2},
        };
        for (const Writer &w : writers) {
            const QString file = t.dir() + u"/bench.csv"_s;
            QFile::remove(file);
            clearLog(t.dm());
            // warm the caches once, so that both sides read from memory
            bareFetch(t.dm(), *w.sql);
            const Measure fetch = measure(t.dm(), [&] { bareFetch(t.dm(), *w.sql); });
            clearLog(t.dm());
            TClaimRun result;
            const Measure writer = measure(t.dm(), [&] { result = w.run(file); });
            if (!result.written())
                std::fprintf(stderr, "%s: not written (%s)\n", w.name, qPrintable(result.Message));
            // the same run again: the claim log is already written, so only the file is made
            const Measure rerun = measure(t.dm(), [&] { result = w.run(file); });
            const qint64 fileKiB = QFileInfo(file).size() / 1024;
            // the claim log of a first run on its own, on an empty log again
            Measure log;
            log.ms = -1;
            LogCost cost;
            if (w.log >= 0) {
                clearLog(t.dm());
                log = measure(t.dm(), [&] { cost = logAlone(t.dm(), w.log == 2); });
            }
            auto ratio = [&](qint64 ms) { return fetch.ms > 0 && ms >= 0 ? double(ms) / double(fetch.ms) : 0.0; };
            std::printf("%-7d %-21s %9lld %9lld %6.2f %9lld %6.2f %9lld %6.2f %9lld %9lld %9lld %11ld %11ld %9lld\n", n,
                        w.name, writer.ms, fetch.ms, ratio(writer.ms), rerun.ms, ratio(rerun.ms), log.ms, ratio(log.ms),
                        cost.insertMs, cost.commitMs, cost.pageWrites, writer.peakAboveKiB, fetch.peakAboveKiB,
                        fileKiB);
        }
    }
    return 0;
}
