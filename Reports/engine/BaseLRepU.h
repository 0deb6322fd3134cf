#pragma once
// The base of every report window: the engine page (LightRep1), the preview with background
// paging, thumbnails, the jump box and printing through the print dialog or to a PDF file.
//
// A report derives from TBaseLRep, builds its layout on LightRep1 in its constructor, sets dsMast
// to its master rows, binds the engine's callbacks and the page hooks (OnPageBeforePrint,
// OnPageAfterPrint), overrides ResetRunState() to rewind its own cursors, and gives one entry
// ShowReport(...) that prepares the data and ends with ShowPreview(); when preparing fails it
// calls ReportFailed(message) instead.
//
// Every run over the data (preview, thumbnails, print) starts in ActPrintPrepare(): the paging is
// stopped, ResetRunState() runs, the master goes to its first row and the engine's page number
// back to 0. Background paging renders one page per step on the GUI thread from a zero timer;
// each step carries the number of the run it belongs to, so a step of a replaced, stopped or
// closed run does nothing.

#include "LRPageStore.h"
#include "LRReport.h"

#include <QHash>
#include <exception>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QPrinter>

#include <functional>

class Prompter;
class TReportMaster;
class TPrintMsg;
class TReportNotice;
class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QPagedPaintDevice;
class QScrollArea;

class TBaseLRep : public QMainWindow
{
    Q_OBJECT
public:
    enum class PrintRange { All, Selection, PageNumbers };
    // What the print dialog gave back.
    struct PrintChoice
    {
        PrintRange range = PrintRange::All;
        int fromPage = 1;
        int toPage = 1;
        int minPage = 1; // the dialog's limits, set before it runs
        int maxPage = 1;
    };

    // `notice` (may be null) is the "preparing" notice; it is shown now and closed when the
    // window shows or when ShowReport fails.
    TBaseLRep(Prompter &prompter, TReportNotice *notice = nullptr, QWidget *owner = nullptr);
    ~TBaseLRep() override;

    TLRReport *LightRep1;
    TReportMaster *dsMast = nullptr;
    std::function<void()> OnPageBeforePrint;
    std::function<void()> OnPageAfterPrint;

    // Shows the window and starts the preview run: the last step of every ShowReport.
    void ShowPreview();
    bool EndOfReport() const;

    // Actions (menus, tool bar and shortcuts).
    QAction *ActExit, *ActPreview, *Act80, *Act50, *Act25, *ActPrint, *ActPrintPdf;
    QAction *ActNextPage, *ActPriorPage, *ActFirstPage, *ActLastPage, *ActSuspend;
    QLineEdit *Edit1; // the jump box

    // Runs the print dialog and prints what it gave.
    virtual void ActPrintExecute();
    // Prints without a dialog. All prints every page to the end of the data; Selection the pages
    // of the image shown; PageNumbers the pages from..to (real page numbers). Returns the number
    // of pages sent to the device, -1 when the run could not start.
    int PrintTo(QPagedPaintDevice &device, PrintRange range, int fromPage = 0, int toPage = 0);
    int PrintToPdf(const QString &path, PrintRange range, int fromPage = 0, int toPage = 0);
    // Where PDFに保存 opens its file dialog: the folder of the last PDF saved in this run of the
    // program while it exists, else the user's documents folder (else the home folder).
    static QString PdfStartFolder();
    // Replaces the print dialog (tests; a caller that already knows the range). Return false to
    // cancel. The printer is the one the window prints to.
    std::function<bool(PrintChoice &, QPrinter &)> PrintDialogHook;

    // State, for the window's own use and for tests.
    int Zoom() const { return m_zoom; }
    bool ThreadRunning() const { return m_paging; }
    bool PreviewStarted() const { return m_previewStarted; }
    bool Suspended() const { return m_suspended; }
    bool RunEnded() const { return m_runEnded; }
    int ImageCount() const { return int(m_sheets.size()); }
    int CurrentImage() const { return m_current + 1; } // 1-based, 0 when none
    int RenderedPages() const { return m_store.count(); }
    QString CounterText() const;
    // The pages (1-based) the shown image holds.
    QPair<int, int> ShownPages() const;
    LR::PageModel PreviewPage(int pageNumber) const { return m_store.page(pageNumber - 1); }
    QImage ShownImage() const { return m_shownImage; }
    int BeepCount() const { return m_beeps; }
    // The page numbers the last print sent to its device.
    QVector<int> PrintedPages() const { return m_printedPages; }
    QPrinter &printer() { return m_printer; }
    QStringList PrinterNames() const;
    void SelectPrinter(int index);
    // Steps the background paging until it stops (tests and benchmarks).
    void FinishPaging();

protected:
    // Brings the report's own cursors (file row, counters, last keys) back to the start of a run.
    virtual void ResetRunState() {}
    // A ShowReport that fails says why, closes the notice and frees the half-made window.
    void ReportFailed(const QString &message);
    void ReportFailed(const std::exception &e);
    Prompter &prompter() const { return m_prompter; }

    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    struct Sheet
    {
        int firstPage; // index into the page store
        int pageCount;
    };
    void buildMenus();
    void buildToolBar();
    bool ActPrintPrepare(bool quiet = false);
    // The "Now Printing..." notice of this report's print, shown from the start of a print to its
    // end or its first message.
    void closePrintMsg();
    void startRun(int zoom);
    void stopPaging();
    void schedulePagingStep();
    void pagingStep(quint64 run);
    LR::PageModel renderWithHooks();
    void renderPreviewStep(bool show);
    void buildSheet(bool show);
    void showImage(int index);
    QImage sheetImage(int index);
    void updateCounter();
    void updateActions();
    void beep();
    void Edit1Enter();
    bool Edit1Exit();
    void gotoPage(int page);
    bool runPrintDialog(PrintChoice &choice);

    Prompter &m_prompter;
    TReportNotice *m_notice;
    QPrinter m_printer;
    QScrollArea *ScrollBox1;
    QLabel *Image1;
    QLabel *Memo1;
    QMenu *MenuChangePrinter;
    QActionGroup *m_printerGroup;

    TLRPageStore m_store;
    QVector<Sheet> m_sheets;
    QHash<int, QImage> m_images;
    QImage m_shownImage;
    int m_current = -1;
    int m_zoom = 0;
    bool m_previewStarted = false;
    bool m_paging = false;
    bool m_suspended = false;
    bool m_runEnded = true;
    bool m_printing = false;
    bool m_closing = false;
    int m_lastPage = 0;
    int m_skipPages = 0; // pages a resumed preview run renders again without keeping them
    quint64 m_run = 0;
    int m_beeps = 0;
    QVector<int> m_printedPages;
    bool m_edit1Modified = false;
    bool m_inEdit1Exit = false;
    QPointer<TPrintMsg> m_printMsg;
};
