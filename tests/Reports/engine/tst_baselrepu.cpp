/*
 * Tests the preview window TBaseLRep through TTestRep, an n-page report. Its band prints the
 * master's current row, and its page after-hook advances the master. Pages are made a step at a
 * time in the event loop, so a test either waits with kPaging as the bound or calls FinishPaging.
 * It then drives actions (next, last, zoom, suspend, print) and reads the counter, the shown pages
 * and the printed page list. PDFs are checked by counting page objects in the file. main gives the
 * run a 1600 × 1000 offscreen screen before the QApplication exists.
 */
#include "BaseLRepU.h"
#include "LargeOffscreen.h"
#include "ReportMaster.h"
#include "ReportNotice.h"
#include "ScriptedPrompter.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QScreen>
#include <QStandardPaths>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// How long a test waits for the preview to page to its end: the pages are made a step at a time in
// the event loop, and a busy machine (or the sanitizers' build) makes each step slow. The bound only
// tells an end from none.
constexpr int kPaging = 120000;

// Records each notice text and counts closes, so tests can check the notice opens with the report
// and closes on failure or once the window shows.
struct RecordingNotice : TReportNotice
{
    QStringList shown;
    int closed = 0;
    void showNotice(const QString &text) override { shown << text; }
    void closeNotice() override { ++closed; }
};

// A report of n pages: one row of the master per page; the page after-hook moves on.
class TTestRep : public TBaseLRep
{
public:
    // master holds rows(pages), so the report ends after n pages, and dsMast points the base at
    // it. BeforePrint writes the current row into itmRow and the after-hook advances, so page k
    // shows "row k".
    TTestRep(Prompter &p, int pages, TReportNotice *notice = nullptr) : TBaseLRep(p, notice), master(rows(pages))
    {
        dsMast = &master;
        auto *band = LightRep1->addBand(u"LRLayoutPanel1"_s, 40);
        item = band->addText(u"itmRow"_s, QRectF(0, 0, 200, 20));
        band->BeforePrint = [this] { item->Text = master.current(); };
        OnPageBeforePrint = [this] { ++hooksBefore; };
        OnPageAfterPrint = [this] {
            ++hooksAfter;
            master.next();
        };
    }
    // Gives "row 1" to "row n"; n = 0 gives an empty master, the no-data case.
    static QStringList rows(int n)
    {
        QStringList r;
        for (int i = 1; i <= n; ++i)
            r << u"row %1"_s.arg(i);
        return r;
    }
    // fail = true reports a failure before any preview, for
    // failedShowReportClosesNoticeAndFreesWindow.
    void ShowReport(bool fail = false)
    {
        if (fail) {
            ReportFailed(u"tmpKyufu.csv を開けません。"_s);
            return;
        }
        ShowPreview();
    }
    // Counts each run the base starts, for everyRunStartsFromTheFirstRecord.
    void ResetRunState() override { ++resets; }

    TListMaster master;
    TLRItem *item;
    int resets = 0;
    // These counters hold page-hook calls; they must not grow when cached images are revisited.
    int hooksBefore = 0;
    int hooksAfter = 0;
};

// Counts "/Type /Page" followed by a newline or a space, which leaves out "/Type /Pages", the page
// tree. Returns -1 when the file cannot be opened.
int pdfPageCount(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray b = f.readAll();
    return int(b.count("/Type /Page\n") + b.count("/Type /Page "));
}

} // namespace

class TestBaseLRep : public QObject
{
    Q_OBJECT
private slots:
    void noDataSaysSoAndPrintsNothing();
    void pagingGrowsTheCounterAndNavigationFollows();
    void jumpBox_data();
    void jumpBox();
    void thumbnailsCountSheets();
    void pauseStopsAndResumesPaging();
    void closingWhilePausedEndsPaging();
    void everyRunStartsFromTheFirstRecord();
    void printAllWhilePagingPrintsEveryPage();
    void printRangeAndSelection_data();
    void printRangeAndSelection();
    void printDialogLimitsArePageNumbers();
    void failedShowReportClosesNoticeAndFreesWindow();
    void noticeClosesWhenTheWindowShows();
    void cachedImagesDoNotRunThePageHooks();
    void landscapeReportShowsLandscapeImages();
    void aReplacedRunsStepsDoNothing();
    void previewOpensOverTheScreensWorkArea();
    void pdfDialogOpensInDocumentsThenInTheLastFolder();
};

void TestBaseLRep::noDataSaysSoAndPrintsNothing()
{
    ScriptedPrompter p;
    auto *r = new TTestRep(p, 0);
    r->ShowReport();
    // With zero rows the test expects one message and one beep, an empty counter, no paging, and a
    // PrintToPdf that returns 0 and creates no file.
    QCOMPARE(p.texts(), QStringList{u"印刷対象データがありません．"_s});
    QCOMPARE(r->BeepCount(), 1);
    QCOMPARE(r->CounterText(), QString());
    QVERIFY(!r->ThreadRunning());
    QVERIFY(!r->ActNextPage->isEnabled());
    QTemporaryDir dir;
    QCOMPARE(r->PrintToPdf(dir.filePath(u"none.pdf"_s), TBaseLRep::PrintRange::All), 0);
    QVERIFY(!QFile::exists(dir.filePath(u"none.pdf"_s)));
    r->close();
}

void TestBaseLRep::pagingGrowsTheCounterAndNavigationFollows()
{
    ScriptedPrompter p;
    // QPointer lets the test see the window delete itself after close.
    QPointer<TTestRep> r = new TTestRep(p, 12);
    r->ShowReport();
    // Right after ShowReport only page 1 exists, so the counter reads 1/1 and grows as paging goes
    // on.
    QCOMPARE(r->CounterText(), u"1/1"_s);
    QVERIFY(r->ThreadRunning());
    QVERIFY(r->ActSuspend->isEnabled());
    QVERIFY(r->PreviewStarted());
    QVERIFY(!r->ActPriorPage->isEnabled());
    QVERIFY(!r->ActFirstPage->isEnabled());
    // Waits for all 12 pages; after that the paging flag is off and Suspend is disabled.
    QTRY_COMPARE_WITH_TIMEOUT(r->CounterText(), u"1/12"_s, kPaging);
    QVERIFY(!r->ThreadRunning());
    QVERIFY(r->RunEnded());
    QVERIFY(!r->ActSuspend->isEnabled());
    QCOMPARE(r->PreviewPage(7).text(u"itmRow"_s), u"row 7"_s);
    QVERIFY(!r->ShownImage().isNull());

    // Steps through pages 2 to 12, and the counter follows each step.
    for (int i = 2; i <= 12; ++i) {
        QVERIFY(r->ActNextPage->isEnabled());
        r->ActNextPage->trigger();
        QCOMPARE(r->CounterText(), u"%1/12"_s.arg(i));
    }
    QVERIFY(!r->ActNextPage->isEnabled());
    QVERIFY(!r->ActLastPage->isEnabled());
    QVERIFY(r->ActPriorPage->isEnabled());
    r->ActPriorPage->trigger();
    QCOMPARE(r->CounterText(), u"11/12"_s);
    r->ActFirstPage->trigger();
    QCOMPARE(r->CounterText(), u"1/12"_s);
    QVERIFY(!r->ActFirstPage->isEnabled());
    r->ActLastPage->trigger();
    QCOMPARE(r->CounterText(), u"12/12"_s);
    // ShownPages gives the first and last page on the shown image, here page 12 alone.
    QCOMPARE(r->ShownPages(), qMakePair(12, 12));
    r->close();
    QTRY_VERIFY(r.isNull());
}

void TestBaseLRep::jumpBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("boxAfter");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>("messages");
    // Leading zeros are dropped from the box, and page 7 is shown.
    QTest::newRow("leading zeros go") << u"007"_s << u"7"_s << u"7/12"_s << 0 << 0;
    // Zero clears the box without moving.
    QTest::newRow("zero empties the box") << u"0"_s << QString() << u"3/12"_s << 0 << 0;
    // Page 20 is past the 12 rendered: it beeps, the box keeps its text, and no message appears.
    QTest::newRow("page not rendered") << u"20"_s << u"20"_s << u"3/12"_s << 1 << 0;
    // Text that is not a number beeps and prompts a message naming it.
    QTest::newRow("not a number") << u"abc"_s << u"abc"_s << u"3/12"_s << 1 << 1;
}

void TestBaseLRep::jumpBox()
{
    QFETCH(QString, typed);
    ScriptedPrompter p;
    auto *r = new TTestRep(p, 12);
    r->ShowReport();
    // Paging finishes first so that every page can be jumped to; the two Next steps then leave the
    // counter at 3/12.
    r->FinishPaging();
    r->ActNextPage->trigger();
    r->ActNextPage->trigger();
    QCOMPARE(r->CounterText(), u"3/12"_s);
    r->activateWindow();
    r->Edit1->setFocus();
    QTest::keyClicks(r->Edit1, typed);
    QTest::keyClick(r->Edit1, Qt::Key_Return);
    QTEST(r->Edit1->text(), "boxAfter");
    QTEST(r->CounterText(), "counter");
    QTEST(r->BeepCount(), "beeps");
    QTEST(int(p.log.size()), "messages");
    if (!p.log.isEmpty())
        QVERIFY(p.log.first().text.contains(u"abc"_s));
    r->close();
}

void TestBaseLRep::thumbnailsCountSheets()
{
    ScriptedPrompter p;
    auto *r = new TTestRep(p, 10);
    r->ShowReport();
    r->FinishPaging();
    // At 50% four pages share a sheet, so 10 pages make 3 sheets (1–4, 5–8, 9–10). The counter
    // counts sheets and reads 1/1 until the new run has paged on.
    r->Act50->trigger();
    QCOMPARE(r->Zoom(), 50);
    QCOMPARE(r->CounterText(), u"1/1"_s);
    r->FinishPaging();
    QCOMPARE(r->CounterText(), u"1/3"_s);
    QCOMPARE(r->ShownPages(), qMakePair(1, 4));
    r->ActLastPage->trigger();
    QCOMPARE(r->ShownPages(), qMakePair(9, 10));
    // At 25% all 10 pages fit on one sheet.
    r->Act25->trigger();
    r->FinishPaging();
    QCOMPARE(r->CounterText(), u"1/1"_s);
    QCOMPARE(r->ShownPages(), qMakePair(1, 10));
    // At 80% each sheet holds one page again.
    r->Act80->trigger();
    r->FinishPaging();
    QCOMPARE(r->CounterText(), u"1/10"_s);
    // Jumping in thumbnails goes to the sheet that holds the page.
    r->Act50->trigger();
    r->FinishPaging();
    r->Edit1->setFocus();
    QTest::keyClicks(r->Edit1, u"6"_s);
    QTest::keyClick(r->Edit1, Qt::Key_Return);
    // Page 6 lies on sheet 2, which holds pages 5 to 8.
    QCOMPARE(r->CounterText(), u"2/3"_s);
    r->ActPreview->trigger();
    // Preview goes back to zoom 0.
    QCOMPARE(r->Zoom(), 0);
    r->close();
}

void TestBaseLRep::pauseStopsAndResumesPaging()
{
    ScriptedPrompter p;
    auto *r = new TTestRep(p, 30);
    r->ShowReport();
    QVERIFY(r->ThreadRunning());
    r->ActSuspend->trigger();
    QVERIFY(r->Suspended());
    QVERIFY(r->ActSuspend->isChecked());
    // While suspended, the image count stays put across a 50 ms wait.
    const int at = r->ImageCount();
    QTest::qWait(50);
    QCOMPARE(r->ImageCount(), at);
    // Next still renders one more page on demand while paused.
    r->ActLastPage->trigger();
    // At the last rendered image, Next renders exactly one more page.
    r->ActNextPage->trigger();
    QCOMPARE(r->ImageCount(), at + 1);
    r->ActSuspend->trigger();
    QVERIFY(!r->Suspended());
    // Resuming pages on to all 30.
    QTRY_COMPARE_WITH_TIMEOUT(r->ImageCount(), 30, kPaging);
    QVERIFY(!r->ThreadRunning());
    r->close();
}

void TestBaseLRep::closingWhilePausedEndsPaging()
{
    ScriptedPrompter p;
    QPointer<TTestRep> r = new TTestRep(p, 30);
    r->ShowReport();
    r->ActSuspend->trigger();
    r->close();
    QTRY_VERIFY(r.isNull()); // freed on close, and no step runs for it afterwards
    // The wait gives any queued step a chance to run after the window is gone.
    QTest::qWait(20);
}

void TestBaseLRep::everyRunStartsFromTheFirstRecord()
{
    ScriptedPrompter p;
    auto *r = new TTestRep(p, 5);
    r->ShowReport();
    // ShowReport starts the first run.
    QCOMPARE(r->resets, 1);
    r->FinishPaging();
    r->Act50->trigger();
    // A zoom change starts a second run.
    QCOMPARE(r->resets, 2);
    r->FinishPaging();
    QTemporaryDir dir;
    QCOMPARE(r->PrintToPdf(dir.filePath(u"a.pdf"_s), TBaseLRep::PrintRange::All), 5);
    // PrintToPdf is a third run, and it prints all 5 pages.
    QCOMPARE(r->resets, 3);
    QCOMPARE(r->PrintedPages(), (QVector<int>{1, 2, 3, 4, 5}));
    r->ActPreview->trigger();
    r->FinishPaging();
    // After those runs, the preview still starts at row 1.
    QCOMPARE(r->PreviewPage(1).text(u"itmRow"_s), u"row 1"_s);
    QCOMPARE(r->CounterText(), u"1/5"_s);
    r->close();
}

void TestBaseLRep::printAllWhilePagingPrintsEveryPage()
{
    ScriptedPrompter p;
    auto *r = new TTestRep(p, 40);
    r->ShowReport();
    QVERIFY(r->ThreadRunning());
    // Printing begins while paging is under way, with fewer than 40 pages rendered.
    QVERIFY(r->RenderedPages() < 40);
    const int before = r->RenderedPages();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"all.pdf"_s);
    QCOMPARE(r->PrintToPdf(path, TBaseLRep::PrintRange::All), 40);
    QCOMPARE(pdfPageCount(path), 40);
    QCOMPARE(r->PrintedPages().size(), 40);
    // The preview keeps its images and goes on paging where it was.
    QVERIFY(r->RenderedPages() >= before);
    QVERIFY(r->ThreadRunning());
    QTRY_COMPARE_WITH_TIMEOUT(r->ImageCount(), 40, kPaging);
    // Checks pages on both sides of where paging stood when printing began, so a skipped or
    // repeated row in the preview would show.
    for (int i : {1, before, before + 1, 40})
        QCOMPARE(r->PreviewPage(i).text(u"itmRow"_s), u"row %1"_s.arg(i));
    QVERIFY(p.log.isEmpty());
    r->close();
}

void TestBaseLRep::printRangeAndSelection_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("shownImage");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QVector<int>>("pages");
    const int sel = int(TBaseLRep::PrintRange::Selection);
    const int nums = int(TBaseLRep::PrintRange::PageNumbers);
    QTest::newRow("pages 3 to 5") << 0 << 1 << nums << 3 << 5 << QVector<int>{3, 4, 5};
    QTest::newRow("page 2 only") << 0 << 1 << nums << 2 << 2 << QVector<int>{2};
    // The range is clipped to the 10 pages: 9 to 99 prints 9 and 10.
    QTest::newRow("range past the end") << 0 << 1 << nums << 9 << 99 << QVector<int>{9, 10};
    // Selection prints the shown image; at zoom 0, image 3 is page 3.
    QTest::newRow("selection on image 3") << 0 << 3 << sel << 0 << 0 << QVector<int>{3};
    // At 50%, image 2 is the sheet of pages 5 to 8, and Selection prints all four.
    QTest::newRow("selection of a 50% sheet") << 50 << 2 << sel << 0 << 0 << QVector<int>{5, 6, 7, 8};
    // While thumbnails show, from and to remain page numbers, not sheets.
    QTest::newRow("range while thumbnails") << 25 << 1 << nums << 4 << 6 << QVector<int>{4, 5, 6};
}

void TestBaseLRep::printRangeAndSelection()
{
    QFETCH(int, zoom);
    QFETCH(int, shownImage);
    QFETCH(int, range);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QVector<int>, pages);
    ScriptedPrompter p;
    auto *r = new TTestRep(p, 10);
    r->ShowReport();
    if (zoom == 50)
        r->Act50->trigger();
    else if (zoom == 25)
        r->Act25->trigger();
    r->FinishPaging();
    // Moves to image shownImage before printing.
    for (int i = 1; i < shownImage; ++i)
        r->ActNextPage->trigger();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"range.pdf"_s);
    // PrintRange is built from the int column that the data rows fill.
    QCOMPARE(r->PrintToPdf(path, TBaseLRep::PrintRange(range), from, to), int(pages.size()));
    QCOMPARE(r->PrintedPages(), pages);
    QCOMPARE(pdfPageCount(path), int(pages.size()));
    QCOMPARE(r->CurrentImage(), shownImage); // the preview is left as it was
    r->close();
}

void TestBaseLRep::printDialogLimitsArePageNumbers()
{
    ScriptedPrompter p;
    auto *r = new TTestRep(p, 10);
    r->ShowReport();
    // The hook receives the choice the dialog starts with, plus the printer; returning false
    // cancels.
    TBaseLRep::PrintChoice seen;
    r->PrintDialogHook = [&](TBaseLRep::PrintChoice &c, QPrinter &printer) {
        seen = c;
        c.range = TBaseLRep::PrintRange::PageNumbers;
        c.fromPage = 2;
        c.toPage = 3;
        printer.setOutputFormat(QPrinter::PdfFormat);
        return false; // cancelled
    };
    // Triggered while paging still runs.
    r->ActPrint->trigger();
    QCOMPARE(seen.minPage, 1);
    QCOMPARE(seen.maxPage, 9999); // paging still runs: the last page is not known yet
    QVERIFY(r->PrintedPages().isEmpty());

    r->FinishPaging();
    r->Act50->trigger();
    r->FinishPaging();
    QTemporaryDir dir;
    r->PrintDialogHook = [&](TBaseLRep::PrintChoice &c, QPrinter &printer) {
        seen = c;
        c.range = TBaseLRep::PrintRange::PageNumbers;
        c.fromPage = 2;
        c.toPage = 3;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(u"dialog.pdf"_s));
        return true;
    };
    r->ActPrint->trigger();
    QCOMPARE(seen.maxPage, 10); // pages, not the 3 thumbnail sheets
    // The range 2 to 3 set in the hook is honoured, giving a two-page PDF.
    QCOMPARE(r->PrintedPages(), (QVector<int>{2, 3}));
    QCOMPARE(pdfPageCount(dir.filePath(u"dialog.pdf"_s)), 2);
    r->close();
}

void TestBaseLRep::failedShowReportClosesNoticeAndFreesWindow()
{
    ScriptedPrompter p;
    RecordingNotice notice;
    QPointer<TTestRep> r = new TTestRep(p, 3, &notice);
    // The notice opens with the constructor, before ShowReport.
    QCOMPARE(notice.shown, QStringList{u"印刷の準備中です．．．"_s});
    r->ShowReport(true);
    // On failure the notice closes, the message is prompted, and the window frees itself.
    QVERIFY(notice.closed >= 1);
    QCOMPARE(p.texts(), QStringList{u"tmpKyufu.csv を開けません。"_s});
    QTRY_VERIFY(r.isNull());
}

void TestBaseLRep::noticeClosesWhenTheWindowShows()
{
    ScriptedPrompter p;
    RecordingNotice notice;
    auto *r = new TTestRep(p, 3, &notice);
    QCOMPARE(notice.closed, 0);
    r->ShowReport();
    // Showing the window closes the notice. The window has two menus, and Print sits in the first
    // with Ctrl+P.
    QVERIFY(notice.closed >= 1);
    QVERIFY(r->isVisible());
    QCOMPARE(r->windowTitle(), u"印刷プレビュー"_s);
    const auto menus = r->menuBar()->actions();
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus[0]->text(), u"ﾌｧｲﾙ(&F)"_s);
    QCOMPARE(menus[1]->text(), u"移動(&M)"_s);
    QVERIFY(menus[0]->menu()->actions().contains(r->ActPrint));
    QCOMPARE(r->ActPrint->shortcut(), QKeySequence(u"Ctrl+P"_s));
    r->close();
}

void TestBaseLRep::cachedImagesDoNotRunThePageHooks()
{
    ScriptedPrompter p;
    auto *r = new TTestRep(p, 4);
    r->ShowReport();
    r->FinishPaging();
    // Paging to the end runs each page's hooks once.
    QCOMPARE(r->hooksBefore, 4);
    QCOMPARE(r->hooksAfter, 4);
    r->ActNextPage->trigger();
    r->ActLastPage->trigger();
    r->ActFirstPage->trigger();
    // Revisiting pages uses the stored images, so no hook runs again.
    QCOMPARE(r->hooksBefore, 4);
    r->close();
}

void TestBaseLRep::landscapeReportShowsLandscapeImages()
{
    ScriptedPrompter p;
    auto *r = new TTestRep(p, 2);
    r->LightRep1->setLandscape(true);
    r->ShowReport();
    // The shown image is wider than it is tall.
    QCOMPARE(r->ShownImage().size(), QSize(1123, 794));
    QTemporaryDir dir;
    QCOMPARE(r->PrintToPdf(dir.filePath(u"l.pdf"_s), TBaseLRep::PrintRange::All), 2);
    r->close();
}

void TestBaseLRep::aReplacedRunsStepsDoNothing()
{
    ScriptedPrompter p;
    auto *r = new TTestRep(p, 20);
    r->ShowReport(); // page 1 shown, its next step queued
    r->Act50->trigger(); // a new run replaces it before that step runs
    QTRY_VERIFY_WITH_TIMEOUT(!r->ThreadRunning(), kPaging);
    // At 50%, 20 pages make 5 sheets of four.
    QCOMPARE(r->CounterText(), u"1/5"_s);
    QCOMPARE(r->RenderedPages(), 20);
    QCOMPARE(r->hooksBefore, 21); // page 1 of the first run, then the 20 pages of the second
    // Calling ShowReport again on the open window starts over one page per image, reading 1/20.
    r->ShowReport(); // printing again on the open window starts over
    r->FinishPaging();
    QCOMPARE(r->CounterText(), u"1/20"_s);
    QCOMPARE(r->PreviewPage(20).text(u"itmRow"_s), u"row 20"_s);
    r->close();
}

// The run's screen is 1600 × 1000 (see main): the window opens over its work area whether or not
// the window system maximises it, so that it is back at that size when it is restored, and a
// page shows its whole width. A picture of it at its opening size goes beside the test program.
void TestBaseLRep::previewOpensOverTheScreensWorkArea()
{
    ScriptedPrompter p;
    auto *r = new TTestRep(p, 3);
    r->ShowReport();
    r->FinishPaging();
    // This is the work area of the screen main set up.
    const QRect work = r->screen()->availableGeometry();
    QCOMPARE(work.size(), QSize(1600, 1000));
    QCOMPARE(r->normalGeometry(), work);
    QCOMPARE(r->size(), work.size());
    QVERIFY(r->width() > r->ShownImage().width());
    // Saves a picture of the window at its opening size beside the test program.
    QVERIFY(r->grab().save(QCoreApplication::applicationDirPath() + u"/preview-opening.png"_s));
    r->close();
}

// PDFに保存 first opens in the documents folder (never the folder the program was started from),
// then, for any report of the run, in the folder of the last PDF saved while that folder exists.
void TestBaseLRep::pdfDialogOpensInDocumentsThenInTheLastFolder()
{
    // Created if missing, so the dialog can open there.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(QDir().mkpath(documents));
    QTemporaryDir tmp;
    const QString monthly = tmp.filePath(u"提出控え"_s);
    QVERIFY(QDir().mkpath(monthly));
    ScriptedPrompter p;
    // Saves through the dialog into folder (empty: cancels); gives the folder it opened in.
    auto saveThroughDialog = [](TBaseLRep *r, const QString &file) {
        QString openedIn;
        // The dialog is modal, so trigger blocks inside it; a zero-time timer fires once the
        // dialog's event loop runs and drives it.
        QTimer::singleShot(0, r, [&] {
            auto *fd = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(fd);
            openedIn = fd->directory().absolutePath();
            if (file.isEmpty()) {
                fd->reject();
                return;
            }
            fd->selectFile(file);
            QMetaObject::invokeMethod(fd, "accept");
        });
        r->ActPrintPdf->trigger();
        return openedIn;
    };
    auto *first = new TTestRep(p, 2);
    first->ShowReport();
    QCOMPARE(saveThroughDialog(first, QString()), QDir(documents).absolutePath());
    // The dialog still opens in documents. The name given without an extension is saved with .pdf
    // added.
    QCOMPARE(saveThroughDialog(first, monthly + u"/給付管理票"_s), QDir(documents).absolutePath());
    QCOMPARE(pdfPageCount(monthly + u"/給付管理票.pdf"_s), 2);
    first->close();
    auto *second = new TTestRep(p, 1);
    second->ShowReport();
    // A new report opens in the folder of the last save.
    QCOMPARE(saveThroughDialog(second, QString()), QDir(monthly).absolutePath());
    // The folder is gone (a memory stick taken out): back to the documents.
    QVERIFY(QDir(monthly).removeRecursively());
    QCOMPARE(saveThroughDialog(second, QString()), QDir(documents).absolutePath());
    second->close();
}

int main(int argc, char **argv)
{
    // Declared before app, so it outlives the application that uses the screen it sets up.
    QTemporaryDir dir;
    // The screen is set before the QApplication is built; previewOpensOverTheScreensWorkArea
    // expects this size.
    UseLargeOffscreenScreen(dir, QSize(1600, 1000));
    QApplication app(argc, argv);
    TestBaseLRep t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_baselrepu.moc"
