// Renders a benefit-management work file of 1,000 recipients through the sheet report:
// the time to the first preview page, the time for all pages in the preview cache, the time for
// all pages to a PDF, and the memory on the way (resident now, and the peak).
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_rep8222 [recipients]

#include "Clock.h"
#include "KanriFixture.h"
#include "Rep8222.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace KanriFixture;

// The work copies' dates read in the century of this day.
const FixedClock Today(QDateTime(QDate(2015, 6, 10), QTime(9, 0)));

namespace {
// Resident and peak resident memory in MB, from /proc/self/status.
QPair<double, double> memoryMb()
{
    QFile f(u"/proc/self/status"_s);
    double rss = 0, hwm = 0;
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
            else if (line.startsWith("VmHWM:"))
                hwm = line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    return {rss, hwm};
}

// Prints one line of label, elapsed ms and current and peak memory, and flushes it so the line
// shows during long steps.
void report(const char *what, double ms)
{
    const auto m = memoryMb();
    std::printf("%-44s %9.1f ms   RSS %7.1f MB   peak %7.1f MB\n", what, ms, m.first, m.second);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int recipients = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;

    TestDatabase db;
    addOffice(1, u"1370000001"_s, u"さくらケアプランセンター"_s, u"東京都千代田区千代田1-1"_s, u"03-1234-5678"_s);
    addOffice(2, u"1370000002"_s, u"訪問介護ひまわり"_s, u"東京都港区1-2"_s, u"03-0000-0002"_s, {11, 13, 15});
    addInsurer(1, u"131001"_s, u"千代田区"_s);
    QVector<Recipient> list;
    // expectedPages counts one page per recipient, whatever the number of lines (1 to 8), so the
    // final check holds only if every sheet fits on one page.
    int expectedPages = 0;
    for (int i = 0; i < recipients; ++i) {
        Recipient r;
        r.hihokensyaNo = u"%1"_s.arg(i + 1, 10, 10, QChar(u'0'));
        addRecipient(i + 1, r.hihokensyaNo, u"利用者"_s, QString::number(i + 1), u"リヨウシャ"_s);
        const int lines = 1 + i % 8;
        for (int l = 0; l < lines; ++l)
            r.lines << Line{u"1370000002"_s, 1, 11 + 2 * (l % 3), 100 + l};
        list << r;
        ++expectedPages;
    }
    // The temporary directory and the work file and PDF in it are removed when dir goes out of
    // scope at the end of main.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"tmpKyufu.csv"_s);
    writeKanriFile(path, 1, u"1370000001"_s, list);
    std::printf("work file: %d recipients, %lld bytes\n", recipients, QFileInfo(path).size());
    report("start", 0);

    SilentPrompter prompter;
    auto *rep = new Trpt8222(prompter, Today);
    QElapsedTimer t;
    t.start();
    rep->ShowReportFile(path);
    // ShowReportFile returns once the first page is shown, so this time covers loading, filling
    // and page 1.
    report("first preview page shown", t.nsecsElapsed() / 1e6);
    std::printf("  pages cached when the first page shows: %d\n", rep->RenderedPages());

    t.restart();
    // The checkpoints are a quarter, half and all of the recipients by integer division (1000
    // gives 250, 500, 1000). Each wait ends when the cache reaches the target or the render thread
    // stops, so an early stop prints a smaller count.
    for (int target : {recipients / 4, recipients / 2, recipients}) {
        while (rep->ThreadRunning() && rep->RenderedPages() < target)
            QCoreApplication::processEvents();
        const QByteArray what = "preview cache holds " + QByteArray::number(rep->RenderedPages()) + " pages";
        report(what.constData(), t.nsecsElapsed() / 1e6);
    }
    // FinishPaging brings the cache to every page, whatever the thread left undone.
    rep->FinishPaging();
    std::printf("  preview pages: %d (expected %d)\n", rep->RenderedPages(), expectedPages);

    t.restart();
    const QString pdf = dir.filePath(u"all.pdf"_s);
    // PrintToPdf returns the number of pages printed, which decides the exit code.
    const int printed = rep->PrintToPdf(pdf, TBaseLRep::PrintRange::All);
    report("all pages to PDF", t.nsecsElapsed() / 1e6);
    std::printf("  pages printed: %d, PDF %lld bytes\n", printed, QFileInfo(pdf).size());

    t.restart();
    rep->ActLastPage->trigger();
    rep->ActFirstPage->trigger();
    report("jump to the last page and back", t.nsecsElapsed() / 1e6);
    delete rep;
    // The exit code is 1 when the printed pages differ from one page per recipient.
    return printed == expectedPages ? 0 : 1;
}
