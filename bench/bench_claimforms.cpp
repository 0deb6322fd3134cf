// The claim forms for 1,000 recipients beside the benefit-management sheet (the baseline), in one
// run: for each report the time until its first preview page shows (loading the work file,
// filling the work tables and rendering page 1), then the time until the preview holds every
// page, and the memory on the way.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_claimforms [recipients]

#include "ClaimFormsFixture.h"
#include "Clock.h"
#include "CsvFile.h"
#include "DataModule1.h"
#include "PrintWorkTables.h"
#include "RecordFields.h"
#include "UnitKaigoSeikyuClass.h"
#include "KanriFixture.h"
#include "Rep8122_8123.h"
#include "Rep8124_8125.h"
#include "Rep8171_201504.h"
#include "Rep8222.h"
#include "RepKyufuSeikyuList.h"
#include "SubmissionFileTypes.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

// The work copies' dates read in the century of this day.
const FixedClock Today(QDateTime(QDate(2015, 6, 10), QTime(9, 0)));

namespace {
// Reads /proc/self/status and returns the resident (VmRSS) and peak resident (VmHWM) memory in MB;
// both stay 0 if the file cannot be opened or a line is not found.
QPair<double, double> memoryMb()
{
    QFile f(u"/proc/self/status"_s);
    double rss = 0, hwm = 0;
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : f.readAll().split('\n')) {
            // mid(6) drops the six-character "VmRSS:" or "VmHWM:" prefix, and the first token left
            // is the size in kB, so "VmRSS:   204800 kB" gives 204800 / 1024 = 200.0 MB.
            if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
            else if (line.startsWith("VmHWM:"))
                hwm = line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    return {rss, hwm};
}

// Times ShowReport up to the first page shown, then the paging to the last page.
void measure(const char *name, TBaseLRep *rep, const std::function<void()> &show)
{
    QElapsedTimer t;
    t.start();
    show();
    const double first = t.nsecsElapsed() / 1e6;
    // The pages already in the preview cache when show() returns are printed beside the first-page
    // time.
    const int cachedAtFirst = rep->RenderedPages();
    t.restart();
    // Only the paging to the last page is timed from here, since the timer was restarted after
    // show().
    rep->FinishPaging();
    const double all = t.nsecsElapsed() / 1e6;
    // Memory is read after all pages are made, so the peak covers both the first page and the
    // paging.
    const auto m = memoryMb();
    std::printf("%-34s first page %8.1f ms (%d cached)   all %5d pages %9.1f ms   RSS %6.1f MB  peak %6.1f MB\n", name,
                first, cachedAtFirst, rep->RenderedPages(), all, m.first, m.second);
    std::fflush(stdout);
    // measure owns the report from here: callers must not use the pointer after the call.
    delete rep;
}
} // namespace

int main(int argc, char **argv)
{
    // A platform the caller set is kept and offscreen is the fallback; it is set before
    // QApplication is built, because the platform is chosen when the application starts.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // A non-numeric argument gives 0 through toInt, and then the loops below add no recipients.
    const int recipients = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    KanriFixture::SilentPrompter prompter;

    // Baseline: the benefit-management sheet, as its own benchmark builds it.
    {
        using namespace KanriFixture;
        TestDatabase db;
        addOffice(db, 1, u"1370000001"_s, u"さくらケアプランセンター"_s, u"東京都千代田区千代田1-1"_s, u"03-1234-5678"_s);
        // The last list holds the same values the service lines below use in their third field
        // (11, 13, 15), and the lines name this office's number.
        addOffice(db, 2, u"1370000002"_s, u"訪問介護ひまわり"_s, u"東京都港区1-2"_s, u"03-0000-0002"_s, {11, 13, 15});
        addInsurer(db, 1, u"131001"_s, u"千代田区"_s);
        QVector<Recipient> list;
        for (int i = 0; i < recipients; ++i) {
            Recipient r;
            // The number is i + 1 zero-padded to ten digits, so i = 0 gives "0000000001".
            r.hihokensyaNo = u"%1"_s.arg(i + 1, 10, 10, QChar(u'0'));
            addRecipient(db, i + 1, r.hihokensyaNo, u"利用者"_s, QString::number(i + 1), u"リヨウシャ"_s);
            // Recipient i gets 1 + i % 8 lines, so the counts cycle 1 to 8, and the third field
            // cycles 11, 13, 15; for example i = 9 gets two lines with 11 and 13.
            for (int l = 0; l < 1 + i % 8; ++l)
                r.lines << Line{u"1370000002"_s, 1, 11 + 2 * (l % 3), 100 + l};
            list << r;
        }
        const QString path = db.dir() + u"/tmpKyufu.csv"_s;
        writeKanriFile(db, path, 1, u"1370000001"_s, list);
        auto *rep = new Trpt8222(db.dm(), prompter, Today);
        // The lambda captures rep by reference, and measure deletes it after the output.
        measure("sheet 8222 (baseline)", rep, [&] { rep->ShowReportFile(path); });
    }

    // The claim forms from the work files the claim engine writes for the same number of recipients.
    {
        using namespace ClaimFormsFixture;
        TestDatabase db;
        // The office id returned here is the one every writeClaim call and the claim list use.
        const int office = addOffice(db);
        ClaimFormsFixture::addInsurer(db, u"131011"_s, u"千代田区"_s);
        QList<int> old, current;
        // Each month gets its own set of recipients: the 200903 ids go to old and the 201504 ids
        // go to current.
        for (int month : {200903, 201504}) {
            for (int i = 0; i < recipients; ++i) {
                Recipient r;
                r.name2 = QString::number(i + 1);
                // The kana cycles through 977 values, so recipients i and i + 977 share a kana.
                r.kana = u"ﾔﾏﾀﾞ"_s + QString::number(i % 977);
                // month % 10 is 3 for 200903 and 4 for 201504, so the two months' numbers never
                // clash: i = 0 gives "0003000001" and "0004000001".
                r.hihokensyaNo = QString::number(month % 10 * 1000000 + i + 1).rightJustified(10, u'0');
                r.hokensyaNo = i % 3 == 0 ? u"131029"_s : u"131011"_s;
                // Only the current month's every third recipient gets 300, and rensyou takes the
                // same value.
                r.syoki = month > 200903 && i % 3 == 0 ? 300 : 0;
                r.rensyou = r.syoki;
                (month == 200903 ? old : current) << addRecipient(db, r, month);
            }
        }
        const QString kyufu = db.dir() + u"/tmpKyufuSeikyu.csv"_s;
        const QString yobo = db.dir() + u"/tmpYobocareSeikyu.csv"_s;
        // A failed write ends the run with exit code 1 before any form is measured.
        if (!writeClaim(db, kyufu, office, current, 201504))
            return 1;
        std::printf("work file 711 (201504): %d recipients, %lld bytes\n", recipients, QFileInfo(kyufu).size());
        auto *s = new Trpt8124_8125(db.dm(), prompter, Today);
        measure("statements 8124_8125", s, [&] { s->ShowReportFile(kyufu); });
        // The claim list runs on its own clock, a month before Today.
        FixedClock clock(QDateTime(QDate(2015, 5, 10), QTime(9, 0)));
        auto *l = new TrptKyufuSeikyuList(db.dm(), prompter, clock);
        measure("claim list", l, [&] { l->ShowReport(office, 201504, 201505); });
        // Every 201504 claim row gets this service code before the programme work file is written,
        // so that file is written from the changed rows.
        db.exec(u"UPDATE R_KYUFU_SEIKYU SET SERVICE_CODE = 11477265 WHERE SEIKYU_MONTH = 201504"_s);
        if (!writeClaim(db, yobo, office, current, 201504, 2))
            return 1;
        {
            // Where the programme statements' first page goes, step by step.
            QElapsedTimer t;
            t.start();
            TCsvFile csv(Today);
            csv.setSeparator(u","_s);
            // Only the load of the work file into memory is timed here; the fill below is timed
            // separately.
            csv.LoadFromFile(yobo);
            const double load = t.nsecsElapsed() / 1e6;
            t.restart();
            FillPrintJigyousyo(db.dm(), csv, JigyouSeikyuFile.code());
            using C = ClaimParts::WorkColumn;
            // Three work columns are filled: SIKIBETU from column 2 as integer text, HIHOKENSYA_NO
            // from column 7, and LOAD_NO from the row number (-1 names no column). The filter
            // keeps only the rows whose line kind is the basic kind.
            const int rows = ClaimParts::FillPrintKyufuSeikyu(
                db.dm(), csv, {{u"SIKIBETU"_s, 2, C::IntegerText}, {u"HIHOKENSYA_NO"_s, 7, C::Text}, {u"LOAD_NO"_s, -1, C::RowNo}},
                [&csv](int row) {
                    return CsvText(csv, CsvColumn(KihonField::LineKind), row) == QStringView(JigyouLineKinds::Kihon);
                });
            const double fill = t.nsecsElapsed() / 1e6;
            t.restart();
            // The commit is timed on its own, apart from the fill.
            db.tr().commit();
            const double commit = t.nsecsElapsed() / 1e6;
            t.restart();
            const int read = int(ClaimParts::ReadStatementRows(db.dm()).size());
            std::printf("  71R steps: load %d lines %.1f ms, fill %d rows (3 columns) %.1f ms, commit %.1f ms, read %d rows %.1f ms\n",
                        csv.GetRowCount(), load, rows, fill, commit, read, t.nsecsElapsed() / 1e6);
        }
        auto *p = new Trpt8171_201504(db.dm(), prompter, Today);
        measure("programme statements 8171", p, [&] { p->ShowReportFile(yobo); });
        // The old-month work file overwrites the kyufu path, so it must be written after the
        // current statements were measured.
        if (!writeClaim(db, kyufu, office, old, 200903))
            return 1;
        auto *o = new Trpt8122_8123(db.dm(), prompter, Today);
        measure("statements 8122_8123", o, [&] { o->ShowReportFile(kyufu); });
    }
    return 0;
}
