// Times the benefit-management sheet list of a large office: opening a month, filtering by kana
// and copying a whole month, each beside a baseline measured in the same run.
//
//   bench_kyufukanri [N]     (default: 5000 recipients)
//
// A fresh embedded database gets N recipients with a certification period each, a sheet with
// two service lines last month for all of them and a sheet this month for every tenth one. Then:
// - "list": 設定 on the screen (the list read and the grid filled), against a bare fetch of the
//   recipient query and against reading each recipient's two sheets with a query of its own;
// - "kana": each kana button of the screen;
// - "copy": 複写 of the month from the screen, against the two INSERT … SELECT statements that
//   copy the same rows in the database alone.

#include "Clock.h"
#include "DataModule1.h"
#include "FbDatabase.h"
#include "FormKyufuKanriList.h"
#include "FormKyufuKanriListLogic.h"
#include "Prompter.h"
#include "ShineSpdBtn.h"
#include "StringGridEx.h"
#include "TestScreenContext.h"
#include "plButton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Sends every message to stderr and answers every yes/no question with IDYES, so the copy's
// confirmation goes ahead without a user.
class YesPrompter : public Prompter
{
public:
    void ShowErrorMessage(const QString &text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    void ShowInfoMessage(const QString &text) override { std::fprintf(stderr, "info: %s\n", qPrintable(text)); }
    int ShowYesNoMessage(const QString &, int) override { return IDYES; }
};

// There are ten kana initials, and id % 10 picks one, so each initial gets n / 10 recipients; id
// 10 gets "ｱ" and id 7 gets "ﾔ".
const char16_t *const Kana[] = {u"ｱ", u"ｶ", u"ｻ", u"ﾀ", u"ﾅ", u"ﾊ", u"ﾏ", u"ﾔ", u"ﾗ", u"ﾜ"};

void seed(TDM1 &dm, int n, int month, int lastMonth)
{
    TTransaction &tr = dm.IBTransaction1;
    // All the seeding runs in one transaction, which guard.commit() at the end of the function
    // commits.
    TransactionGuard guard(&tr);
    // The four statements are prepared once and re-bound for each recipient.
    TQuery r(dm.DB_MORVINT), k(dm.DB_MORVINT), m(dm.DB_MORVINT), l(dm.DB_MORVINT);
    r.SQL = QStringList{u"INSERT INTO M_RIYOUSYA (RIYOUSYA_ID, RIYOUSYA_NAME1, RIYOUSYA_NAME2, RIYOUSYA_KANA1, LIST_UP) "
                        "VALUES (:ID, :N1, :N2, :KANA, 1)"_s};
    k.SQL = QStringList{u"INSERT INTO M_RIYOUSYA_KAIGODO (RIYOUSYA_ID, HOKENSYA_NO, HIHOKENSYA_NO, KYUFURITU, KAIGODO, "
                        "SUPPLY_START_DATE, SUPPLY_END_DATE, KEIKAKU_JIGYOUSYO_ID, KEIKAKU_TANTOUSYA_NO, "
                        "GENDOGAKU_START_DATE, GENDOGAKU_END_DATE) "
                        "VALUES (:ID, '131001', :HNO, 90, 13, 20140401, 99999999, 1, 1234567, 20140401, 20160331)"_s};
    m.SQL = QStringList{u"INSERT INTO R_KYUFU_MONTH (KYUFU_MONTH, RIYOUSYA_ID, HOKENSYA_NO, HIHOKENSYA_NO, KAIGODO, "
                        "SAKUSEI, NON_SERVICE_NO) VALUES (:M, :ID, '131001', :HNO, 13, 1, 1)"_s};
    l.SQL = QStringList{u"INSERT INTO R_KYUFU_MEISAI (KYUFU_MONTH, RIYOUSYA_ID, JIGYOUSYO_ID, SERVICE_CLASS, KYUFU_TANI) "
                        "VALUES (:M, :ID, :J, :C, :T)"_s};
    for (int id = 1; id <= n; ++id) {
        const QString hno = u"%1"_s.arg(id, 10, 10, QChar(u'0'));
        r.bind(u"ID"_s, id)
            .bind(u"N1"_s, u"利用"_s)
            .bind(u"N2"_s, u"者%1"_s.arg(id))
            .bind(u"KANA"_s, QString(QString::fromUtf16(Kana[id % 10]) + u"ﾘﾖｳｼｬ%1"_s.arg(id, 5, 10, QChar(u'0'))));
        r.execSQL();
        k.bind(u"ID"_s, id).bind(u"HNO"_s, hno);
        k.execSQL();
        for (int mm : {lastMonth, month}) {
            // Last month gets a sheet for every recipient, but this month only for ids divisible
            // by ten: n = 5000 gives 5000 sheets in 201505 and 500 in 201506.
            if (mm == month && id % 10 != 0)
                continue;
            m.bind(u"M"_s, mm).bind(u"ID"_s, id).bind(u"HNO"_s, hno);
            m.execSQL();
            l.bind(u"M"_s, mm).bind(u"ID"_s, id).bind(u"J"_s, 3).bind(u"C"_s, 13).bind(u"T"_s, 1200);
            l.execSQL();
            // Only C and T are re-bound, so the second line keeps the M, ID and J of the first:
            // each sheet has class 13 with 1200 and class 11 with 800.
            l.bind(u"C"_s, 11).bind(u"T"_s, 800);
            l.execSQL();
        }
    }
    guard.commit();
}

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char **argv)
{
    // Unlike the other benchmarks, this one forces offscreen even when the caller set a platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A non-numeric argument gives 0 recipients through toInt.
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    const int month = 201506, lastMonth = 201505;

    TestDatabase db;
    QElapsedTimer t;
    t.start();
    seed(db.dm(), n, month, lastMonth);
    std::printf("recipients %d, seeded in %.0f ms\n", n, ms(t));

    YesPrompter prompter;
    // The screen's clock stands in June 2015, the seeded current month.
    TestScreenContext ctx(db, QDateTime(QDate(2015, 6, 20), QTime(9, 0)));
    ScreenContext context{db.dm(), ctx.postal, prompter, ctx.clock, ctx.folders, ctx.host};
    auto *list = new TfrmKyufuKanriList(context);
    list->resize(1200, 700);
    list->show();
    // Events are processed once so that the show is done before any timing starts.
    QApplication::processEvents();

    // ---- list ----
    {
        TQuery q(db.db());
        // This query follows the screen's recipient query and uses the logic's own period
        // condition, so it should return the same rows.
        q.SQL = QStringList{u"SELECT DISTINCT M_RIYOUSYA.RIYOUSYA_ID, M_RIYOUSYA.RIYOUSYA_NAME1, M_RIYOUSYA.RIYOUSYA_NAME2,"_s,
                            u"  M_RIYOUSYA.RIYOUSYA_KANA1, M_RIYOUSYA_KAIGODO.HIHOKENSYA_NO, M_RIYOUSYA_KAIGODO.KAIGODO"_s,
                            u"FROM M_RIYOUSYA LEFT JOIN M_RIYOUSYA_KAIGODO ON M_RIYOUSYA.RIYOUSYA_ID = M_RIYOUSYA_KAIGODO.RIYOUSYA_ID"_s,
                            u"WHERE"_s, KyufuKanriListLogic::PeriodCondition(),
                            u"ORDER BY M_RIYOUSYA.RIYOUSYA_KANA1, M_RIYOUSYA.RIYOUSYA_ID"_s};
        // The bounds span the whole month in yyyymmdd form: 201506 gives 20150600 to 20150699.
        q.bind(u"PERIOD_FIRST"_s, month * 100).bind(u"PERIOD_LAST"_s, month * 100 + 99);
        t.restart();
        int rows = 0;
        // Rows are only counted: no field is read, which keeps this the bare cost.
        for (q.open(); !q.eof(); q.next())
            ++rows;
        const double bare = ms(t);
        q.close();

        // Each recipient's two sheets by a query of its own.
        TQuery a(db.db()), b(db.db());
        // a reads this month's sheet status, and b reads last month's sheet with the recipient's
        // no-copy flag, one pair of queries per recipient.
        a.SQL = QStringList{u"SELECT SAKUSEI, NON_SERVICE_NO FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = :RIYOUSYA_ID AND KYUFU_MONTH = :M"_s};
        b.SQL = QStringList{u"SELECT M_RIYOUSYA.KYUFU_NON_COPY FROM R_KYUFU_MONTH LEFT JOIN M_RIYOUSYA"_s,
                            u"  ON R_KYUFU_MONTH.RIYOUSYA_ID = M_RIYOUSYA.RIYOUSYA_ID"_s,
                            u"WHERE R_KYUFU_MONTH.RIYOUSYA_ID = :RIYOUSYA_ID AND KYUFU_MONTH = :M"_s};
        t.restart();
        for (int id = 1; id <= n; ++id) {
            // Each query is closed before it is re-bound and opened again for the next id.
            a.close();
            a.bind(u"RIYOUSYA_ID"_s, id).bind(u"M"_s, month);
            a.open();
            b.close();
            b.bind(u"RIYOUSYA_ID"_s, id).bind(u"M"_s, lastMonth);
            b.open();
        }
        a.close();
        b.close();
        const double perRow = ms(t);

        list->EditMonth->setText(u"平成27年06月"_s);
        t.restart();
        // The timing covers the click and the events it queues, so the grid is filled when it
        // stops.
        list->btnSetClick();
        QApplication::processEvents();
        const double screen = ms(t);
        std::printf("list     設定 on the screen %8.0f ms (%d rows)   bare fetch %6.0f ms   2 queries a recipient "
                    "(status only) %6.0f ms\n",
                    screen, list->GridList->RowCount() - 2, bare, perRow);
        // A line is printed only when the bare count and the grid disagree.
        if (rows != list->GridList->RowCount() - 2)
            std::printf("         rows differ: bare %d\n", rows);
    }

    // ---- kana ----
    {
        // Four of the ten kana buttons are timed, then the button for all.
        for (TShineSpeedButton *b : {list->sbA, list->sbKa, list->sbYa, list->sbWa, list->sbAll}) {
            t.restart();
            b->Click();
            QApplication::processEvents();
            std::printf("kana     %-8s %8.0f ms (%d rows)\n", qPrintable(b->Caption()), ms(t), list->GridList->RowCount() - 2);
        }
    }

    // ---- copy ----
    {
        // Baseline first, on a copy of the month rolled back afterwards.
        TTransaction &tr = db.tr();
        // Any open transaction is committed first, so the rollback below undoes only the baseline
        // copy.
        if (tr.inTransaction())
            tr.commit();
        tr.startTransaction();
        TQuery q(db.db());
        t.restart();
        // The baseline copies 201505 into 201507, a month nothing else uses, so it never meets the
        // 201506 sheets the screen copy writes.
        q.SQL = QStringList{u"INSERT INTO R_KYUFU_MONTH (KYUFU_MONTH, RIYOUSYA_ID, HOKENSYA_NO, HIHOKENSYA_NO, KAIGODO, SAKUSEI, "
                            "NON_SERVICE_NO) SELECT 201507, RIYOUSYA_ID, HOKENSYA_NO, HIHOKENSYA_NO, KAIGODO, SAKUSEI, "
                            "NON_SERVICE_NO FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201505"_s};
        q.execSQL();
        q.SQL = QStringList{u"INSERT INTO R_KYUFU_MEISAI (KYUFU_MONTH, RIYOUSYA_ID, JIGYOUSYO_ID, SERVICE_CLASS, KYUFU_TANI) "
                            "SELECT 201507, RIYOUSYA_ID, JIGYOUSYO_ID, SERVICE_CLASS, KYUFU_TANI FROM R_KYUFU_MEISAI "
                            "WHERE KYUFU_MONTH = 201505"_s};
        q.execSQL();
        const double bare = ms(t);
        tr.rollback();

        // The ticked copy targets are counted before the copy, because the copy changes the
        // month's rows.
        const int targets = list->logic().countCopyTargets();
        t.restart();
        // The copy's confirmation is answered by YesPrompter.
        list->btnCopyClick();
        QApplication::processEvents();
        const double screen = ms(t);
        TQuery c(db.db());
        // The count covers all of 201506 after the copy: the sheets seeded there plus the ones
        // just copied.
        c.SQL = QStringList{u"SELECT COUNT(*) FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201506"_s};
        c.open();
        std::printf("copy     複写 on the screen %8.0f ms (%d ticked, %d sheets in the month after)   "
                    "INSERT…SELECT of all %6.0f ms\n",
                    screen, targets, c.field(0).asInteger(), bare);
    }
    delete list;
    return 0;
}
