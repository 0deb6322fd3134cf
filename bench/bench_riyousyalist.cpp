// The recipient list with 5,000 recipients (two certification periods each): the time to open the
// list screen and to filter it by each kana row, and beside it the same list read the way the
// list was first read (one certification query per recipient), as the baseline.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_riyousyalist [recipients]

#include "FormRiyousyaList.h"
#include "FormRiyousyaListLogic.h"
#include "ScriptedPrompter.h"
#include "ShineSpdBtn.h"
#include "TestDatabase.h"
#include "TestScreenContext.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// There are 45 kana initials, and i % 45 picks one, so recipients 45 and 90 both get "ｱ".
const QStringList Kana{u"ｱ"_s, u"ｲ"_s, u"ｳ"_s, u"ｴ"_s, u"ｵ"_s, u"ｶ"_s, u"ｷ"_s, u"ｸ"_s, u"ｹ"_s, u"ｺ"_s,
                       u"ｻ"_s, u"ｼ"_s, u"ｽ"_s, u"ｾ"_s, u"ｿ"_s, u"ﾀ"_s, u"ﾁ"_s, u"ﾂ"_s, u"ﾃ"_s, u"ﾄ"_s,
                       u"ﾅ"_s, u"ﾆ"_s, u"ﾇ"_s, u"ﾈ"_s, u"ﾉ"_s, u"ﾊ"_s, u"ﾋ"_s, u"ﾌ"_s, u"ﾍ"_s, u"ﾎ"_s,
                       u"ﾏ"_s, u"ﾐ"_s, u"ﾑ"_s, u"ﾒ"_s, u"ﾓ"_s, u"ﾔ"_s, u"ﾕ"_s, u"ﾖ"_s, u"ﾗ"_s, u"ﾘ"_s,
                       u"ﾙ"_s, u"ﾚ"_s, u"ﾛ"_s, u"ﾜ"_s, u"ﾝ"_s};

void fill(TestDatabase &db, int recipients)
{
    // Both inserts run in the database's transaction, which is committed once at the end.
    TQuery r(&db.db(), &db.tr());
    r.SQL << u"INSERT INTO M_RIYOUSYA (RIYOUSYA_ID, RIYOUSYA_NAME1, RIYOUSYA_NAME2, RIYOUSYA_KANA1, RIYOUSYA_SEX, "
             "RIYOUSYA_BIRTHDAY, LIST_UP) VALUES (:ID, :N1, :N2, :KANA, :SEX, :BIRTH, 1)"_s;
    TQuery k(&db.db(), &db.tr());
    k.SQL << u"INSERT INTO M_RIYOUSYA_KAIGODO (RIYOUSYA_ID, KAIGODO, SUPPLY_START_DATE, SUPPLY_END_DATE) "
             "VALUES (:ID, :KAIGODO, :S, :E)"_s;
    for (int i = 1; i <= recipients; ++i) {
        r.bind(u"ID"_s, i).bind(u"N1"_s, u"利用者"_s).bind(u"N2"_s, QString::number(i));
        // The kana is the initial followed by a fixed name, so i = 1 gives "ｲﾏﾀﾞ ﾀﾛｳ".
        r.bind(u"KANA"_s, QString(Kana[i % Kana.size()] + u"ﾏﾀﾞ ﾀﾛｳ"_s)).bind(u"SEX"_s, i % 2 + 1).bind(u"BIRTH"_s, 19300401);
        r.execSQL();
        k.bind(u"ID"_s, i).bind(u"KAIGODO"_s, 12).bind(u"S"_s, 20130401).bind(u"E"_s, 20140331);
        k.execSQL();
        // ID stays bound from the first insert, so each recipient gets a 2013-04-01 to 2014-03-31
        // period with 12 and then a 2014-04-01 to 2016-03-31 period with 13.
        k.bind(u"KAIGODO"_s, 13).bind(u"S"_s, 20140401).bind(u"E"_s, 20160331);
        k.execSQL();
    }
    db.tr().commit();
}

// The list read with one certification query per recipient row (rows read, no grid filled): the
// way the list was first read. The "read" column is the same work done by the list's logic.
int baseline(TestDatabase &db, int kanaIndex)
{
    TQuery list(&db.db(), &db.tr());
    list.SQL << u"SELECT * FROM M_RIYOUSYA"_s << u"WHERE (LIST_UP = 1)"_s;
    // Indexes 1 to 10 add the logic's kana filter, and index 11 (all) reads every listed
    // recipient.
    if (kanaIndex <= 10)
        list.SQL << u"AND SUBSTRING(RIYOUSYA_KANA1 FROM 1 FOR 1) "_s + RiyousyaListLogic::KanaInitialFilter(kanaIndex);
    list.SQL << u"ORDER BY RIYOUSYA_KANA1"_s;
    TQuery kaigodo(&db.db(), &db.tr());
    kaigodo.SQL << u"SELECT KAIGODO, SUPPLY_START_DATE, SUPPLY_END_DATE FROM M_RIYOUSYA_KAIGODO "
                   "WHERE RIYOUSYA_ID = :RIYOUSYA_ID ORDER BY SUPPLY_START_DATE DESC"_s;
    int rows = 0;
    for (list.open(); !list.eof(); list.next()) {
        // Each row runs its own certification query, newest period first, and reads the first
        // period's value only to pay its cost; the value is discarded.
        kaigodo.bind(u"RIYOUSYA_ID"_s, list.fieldByName(u"RIYOUSYA_ID"_s).asInteger());
        kaigodo.open();
        if (!kaigodo.eof())
            kaigodo.fieldByName(u"KAIGODO"_s).asInteger();
        kaigodo.close();
        ++rows;
    }
    list.close();
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int recipients = argc > 1 ? QByteArray(argv[1]).toInt() : 5000;
    TestDatabase db;
    fill(db, recipients);
    TestScreenContext screen(db);
    ScriptedPrompter &prompter = screen.prompter;
    std::printf("%d recipients, 2 certification periods each\n\n", recipients);

    QElapsedTimer t;
    t.start();
    // The opening time includes building the screen and its first fill of the list.
    auto *list = new TfrmRiyousyaList(screen.context);
    list->resize(1100, 700);
    list->show();
    QApplication::processEvents();
    std::printf("%-34s %8.1f ms  (%d rows)\n", "open the list screen (すべて)", t.nsecsElapsed() / 1e6,
                int(list->logic().Rows.size()));

    std::printf("\n%-10s %8s %14s %14s %14s\n", "kana", "rows", "screen (ms)", "read (ms)", "baseline (ms)");
    // A second logic object on the same database times the list read alone, without the screen's
    // grid.
    RiyousyaListLogic reader(db.dm(), prompter);
    const QStringList names{u"ア行"_s, u"カ行"_s, u"サ行"_s, u"タ行"_s, u"ナ行"_s, u"ハ行"_s,
                            u"マ行"_s, u"ヤ行"_s, u"ラ行"_s, u"ワ行"_s, u"すべて"_s};
    double worst = 0, worstBase = 0;
    // i runs 1 to 11 and picks KanaButtons[i - 1] and names[i - 1]; the eleventh is the button for
    // all.
    for (int i = 1; i <= 11; ++i) {
        t.restart();
        // The button's clicked signal is invoked by name through the meta-object system, then
        // events are processed so the grid is filled before the time is taken.
        QMetaObject::invokeMethod(list->KanaButtons[i - 1], "clicked");
        QApplication::processEvents();
        const double ms = t.nsecsElapsed() / 1e6;
        t.restart();
        reader.KanaIndex = i;
        reader.FillGrid();
        const double readMs = t.nsecsElapsed() / 1e6;
        t.restart();
        const int baseRows = baseline(db, i);
        const double baseMs = t.nsecsElapsed() / 1e6;
        worst = qMax(worst, ms);
        worstBase = qMax(worstBase, baseMs);
        // The row counts shown come from the screen's logic, and the note appears when the
        // baseline read a different number of rows.
        std::printf("%-10s %8d %14.1f %14.1f %14.1f%s\n", qPrintable(names[i - 1]), int(list->logic().Rows.size()), ms,
                    readMs, baseMs, baseRows == list->logic().Rows.size() ? "" : "  (row counts differ!)");
    }
    std::printf("\nslowest filter: %.1f ms (baseline %.1f ms)\n", worst, worstBase);
    delete list;
    return 0;
}
