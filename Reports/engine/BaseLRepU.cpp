/*
 * Runs the report preview and print window around the engine page LightRep1 and the master rows in
 * dsMast. startRun rewinds the data through ActPrintPrepare and renders the first image at once.
 * It then queues zero-timer paging steps tagged with the run number m_run, which let the GUI
 * render page after page into m_store. Pages are grouped into m_sheets: one page each at zoom 0,
 * or a grid of scaled pages for thumbnails. At most three composed images are cached. PrintTo
 * reruns the data from the first row, sends the pages in range to a printer or PDF, then rewinds
 * once more so an unfinished preview can catch up through m_skipPages.
 */
#include "BaseLRepU.h"

#include "CsvFile.h"
#include "MorvintError.h"
#include "FbDatabase.h"
#include "LRPainter.h"
#include "PrintMsgU.h"
#include "Prompter.h"
#include "ReportMaster.h"
#include "ReportNotice.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {
// The hourglass for the length of a block, restored also when an exception passes.
struct WaitCursor
{
    // The override cursor is a stack, so each construction pushes one hourglass and the destructor
    // pops exactly that one, even during stack unwinding.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The folder of the last PDF saved in this run of the program, whichever report saved it.
QString &lastPdfFolder()
{
    // A function-local static shared by every report window. It starts empty, so the first PDF
    // dialog falls back to the documents folder.
    static QString folder;
    return folder;
}

} // namespace

// The isDir checks skip a remembered folder that has since been removed, and an empty documents
// location on platforms without one.
QString TBaseLRep::PdfStartFolder()
{
    const QString &last = lastPdfFolder();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

// LightRep1 is parented to the window and freed with it. WA_DeleteOnClose below means closing the
// window also destroys it, so callers must not keep using the pointer afterwards.
TBaseLRep::TBaseLRep(Prompter &prompter, TReportNotice *notice, QWidget *owner)
    : QMainWindow(owner, Qt::Window), LightRep1(new TLRReport(this)), m_prompter(prompter), m_notice(notice),
      m_printer(QPrinter::HighResolution)
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (m_notice)
        m_notice->showNotice(u"印刷の準備中です．．．"_s);

    setWindowTitle(u"印刷プレビュー"_s);
    // A title the report already set wins. Otherwise the default caption is copied into the
    // report, so the printer document name and PDF title are never empty.
    if (!LightRep1->Title.isEmpty())
        setWindowTitle(LightRep1->Title);
    else
        LightRep1->Title = windowTitle();
    QFont f;
    f.setFamilies({u"IPAMincho"_s, u"MS Mincho"_s});
    f.setPixelSize(12);
    setFont(f);
    resize(1032, 614);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    Image1 = new QLabel;
    // A fixed size equal to the page lets the scroll area scroll over a whole page; startRun sets
    // it again for every run.
    Image1->setFixedSize(LightRep1->pageSize().toSize());
    ScrollBox1->setWidget(Image1);
    // Filters the viewport so wheel events can be swallowed in eventFilter.
    ScrollBox1->viewport()->installEventFilter(this);
    setCentralWidget(ScrollBox1);

    buildMenus();
    buildToolBar();
    updateActions();
}

TBaseLRep::~TBaseLRep()
{
    // Bumping the run number makes any step still tagged with the current run return at once.
    ++m_run;
    m_paging = false;
}

void TBaseLRep::buildMenus()
{
    // An empty key sequence leaves the action without a shortcut.
    auto make = [this](const QString &name, const QString &caption, const QKeySequence &key = {}) {
        auto *a = new QAction(caption, this);
        a->setObjectName(name);
        if (!key.isEmpty())
            a->setShortcut(key);
        return a;
    };
    ActExit = make(u"ActExit"_s, u"終了(&X)"_s);
    ActPreview = make(u"ActPreview"_s, u"画面表示(&V)"_s, QKeySequence(u"Ctrl+V"_s));
    Act80 = make(u"Act80"_s, u"80%(&8)"_s);
    Act50 = make(u"Act50"_s, u"50%(&5)"_s);
    Act25 = make(u"Act25"_s, u"25%(&2)"_s);
    ActPrint = make(u"ActPrint"_s, u"印刷(&P)"_s, QKeySequence(u"Ctrl+P"_s));
    ActPrintPdf = make(u"ActPrintPdf"_s, u"PDFに保存(&D)..."_s);
    ActNextPage = make(u"ActNextPage"_s, u"次ページ(&N)"_s, QKeySequence(u"Ctrl+N"_s));
    ActPriorPage = make(u"ActPriorPage"_s, u"前ページ(&R)"_s, QKeySequence(u"Ctrl+R"_s));
    ActFirstPage = make(u"ActFirstPage"_s, u"先頭ページ(&F)"_s, QKeySequence(u"Ctrl+F"_s));
    ActLastPage = make(u"ActLastPage"_s, u"最終ページ(&L)"_s, QKeySequence(u"Ctrl+L"_s));
    ActSuspend = make(u"ActSuspend"_s, u"一時停止(&S)"_s, QKeySequence(u"Ctrl+S"_s));
    ActSuspend->setCheckable(true);
    ActNextPage->setToolTip(u"次ページ"_s);
    ActPriorPage->setToolTip(u"前ページ"_s);
    ActFirstPage->setToolTip(u"先頭ページ"_s);
    ActLastPage->setToolTip(u"最終ページ"_s);
    ActSuspend->setToolTip(u"一時停止"_s);
    ActNextPage->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    ActPriorPage->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    ActFirstPage->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    ActLastPage->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    ActSuspend->setIcon(style()->standardIcon(QStyle::SP_MediaPause));

    connect(ActExit, &QAction::triggered, this, &QWidget::close);
    // Preview restarts the run at zoom 0, one page per image. The zoom items below restart it with
    // thumbnail sheets.
    connect(ActPreview, &QAction::triggered, this, [this] {
        startRun(0);
        m_previewStarted = true;
    });
    connect(Act80, &QAction::triggered, this, [this] { startRun(80); });
    connect(Act50, &QAction::triggered, this, [this] { startRun(50); });
    connect(Act25, &QAction::triggered, this, [this] { startRun(25); });
    connect(ActPrint, &QAction::triggered, this, [this] { ActPrintExecute(); });
    connect(ActPrintPdf, &QAction::triggered, this, [this] {
        // Cancelling, or a dialog that returns no file, prints nothing. The folder is remembered
        // before printing, so it is kept even when the print fails.
        QFileDialog dialog(this, u"PDFに保存"_s, PdfStartFolder(), u"PDF (*.pdf)"_s);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(u"pdf"_s);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        const QString path = dialog.selectedFiles().constFirst();
        lastPdfFolder() = QFileInfo(path).absolutePath();
        PrintToPdf(path, PrintRange::All);
    });
    // Shows the next cached image or renders one. A failure stops the background paging before the
    // message, so no queued step runs into the same error.
    connect(ActNextPage, &QAction::triggered, this, [this] {
        try {
            renderPreviewStep(true);
        } catch (const std::exception &e) {
            stopPaging();
            m_prompter.ShowErrorMessage(errorText(e));
        }
        updateCounter();
    });
    connect(ActPriorPage, &QAction::triggered, this, [this] {
        if (m_current > 0)
            showImage(m_current - 1);
        updateCounter();
    });
    connect(ActFirstPage, &QAction::triggered, this, [this] {
        if (!m_sheets.isEmpty())
            showImage(0);
        updateCounter();
    });
    connect(ActLastPage, &QAction::triggered, this, [this] {
        if (!m_sheets.isEmpty())
            showImage(int(m_sheets.size()) - 1);
        updateCounter();
    });
    // Only a running paging can be paused. Resuming must queue a fresh step because pagingStep
    // returned without rescheduling while suspended.
    connect(ActSuspend, &QAction::triggered, this, [this] {
        if (!m_paging)
            return;
        m_suspended = !m_suspended;
        if (!m_suspended)
            schedulePagingStep();
        updateActions();
    });

    QMenu *file = menuBar()->addMenu(u"ﾌｧｲﾙ(&F)"_s);
    file->addAction(ActPreview);
    QMenu *thumbs = file->addMenu(u"縮小表示(&S)"_s);
    thumbs->addAction(Act80);
    thumbs->addAction(Act50);
    thumbs->addAction(Act25);
    file->addAction(ActPrint);
    file->addAction(ActPrintPdf);
    file->addSeparator();
    MenuChangePrinter = file->addMenu(u"プリンタの変更(&C)"_s);
    // The exclusive group keeps one printer checked. Each action's data is its index in the list
    // read here, which SelectPrinter uses to find the action.
    m_printerGroup = new QActionGroup(this);
    m_printerGroup->setExclusive(true);
    const QStringList names = PrinterNames();
    const QString current = m_printer.printerName();
    for (int i = 0; i < names.size(); ++i) {
        QAction *a = MenuChangePrinter->addAction(names[i]);
        a->setCheckable(true);
        a->setData(i);
        a->setChecked(names[i] == current);
        m_printerGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { SelectPrinter(i); });
    }
    file->addSeparator();
    file->addAction(ActExit);
    QMenu *move = menuBar()->addMenu(u"移動(&M)"_s);
    move->addAction(ActFirstPage);
    move->addAction(ActNextPage);
    move->addAction(ActPriorPage);
    move->addAction(ActLastPage);
    move->addAction(ActSuspend);
}

void TBaseLRep::buildToolBar()
{
    auto *panel = new QWidget(this);
    panel->setFixedHeight(31);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(2, 2, 2, 2);
    // A width of 0 keeps the button's natural width. A non-empty text switches the button to text
    // only, replacing the action's icon.
    auto button = [panel, row](QAction *a, int width = 0, const QString &text = QString()) {
        auto *b = new QToolButton(panel);
        b->setDefaultAction(a);
        if (!text.isEmpty()) {
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            b->setText(text);
        }
        if (width)
            b->setFixedWidth(width);
        row->addWidget(b);
        return b;
    };
    button(ActPrint, 70, u"印刷"_s)->setObjectName(u"btnPrint"_s);
    button(ActFirstPage)->setObjectName(u"SpeedButton4"_s);
    button(ActPriorPage)->setObjectName(u"SpeedButton2"_s);
    Memo1 = new QLabel(panel);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setFixedWidth(61);
    Memo1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Memo1->setFrameShape(QFrame::Panel);
    Memo1->setFrameShadow(QFrame::Sunken);
    row->addWidget(Memo1);
    button(ActNextPage)->setObjectName(u"SpeedButton1"_s);
    button(ActLastPage)->setObjectName(u"SpeedButton3"_s);
    button(ActSuspend)->setObjectName(u"SpeedButton5"_s);
    button(ActExit, 70, u"閉じる"_s)->setObjectName(u"btnClose"_s);
    auto *label = new QLabel(u"ジャンプ"_s, panel);
    label->setObjectName(u"Label2"_s);
    row->addWidget(label);
    Edit1 = new QLineEdit(panel);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setFixedWidth(45);
    // The input method is off so digits go straight into the box.
    Edit1->setAttribute(Qt::WA_InputMethodEnabled, false);
    Edit1->installEventFilter(this);
    // textEdited fires only for user typing, not for setText, so the flag marks real input that
    // Edit1Exit must act on.
    connect(Edit1, &QLineEdit::textEdited, this, [this] { m_edit1Modified = true; });
    row->addWidget(Edit1);
    row->addStretch();
    auto *bar = addToolBar(u"Panel1"_s);
    bar->setObjectName(u"Panel1"_s);
    bar->setMovable(false);
    bar->setFloatable(false);
    // Hiding the toggle action stops the user from hiding the only tool bar through its context
    // menu.
    bar->toggleViewAction()->setVisible(false);
    bar->addWidget(panel);
}

QStringList TBaseLRep::PrinterNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

// Ignores an index outside the current printer list. The printer name is changed only when it
// differs, and the check marks follow the index.
void TBaseLRep::SelectPrinter(int index)
{
    const QStringList names = PrinterNames();
    if (index < 0 || index >= names.size())
        return;
    if (m_printer.printerName() != names[index])
        m_printer.setPrinterName(names[index]);
    const auto actions = m_printerGroup->actions();
    for (QAction *a : actions)
        a->setChecked(a->data().toInt() == index);
}

void TBaseLRep::ShowPreview()
{
    // Where the window system does not maximise (none, or one that ignores the request) the
    // window still covers the screen's work area, wide enough for a page where the screen is.
    if (!isVisible())
        if (const QScreen *s = screen())
            setGeometry(s->availableGeometry());
    showMaximized();
    startRun(0);
    m_previewStarted = true;
}

// With no master, or past its last row, the report has ended. During a page-range print it also
// ends once the engine's page number reaches m_lastPage, so printing pages 1..5 stops rendering
// after page 5 instead of running through all the data.
bool TBaseLRep::EndOfReport() const
{
    if (!dsMast || dsMast->eof())
        return true;
    return m_printing && m_lastPage > 0 && LightRep1->pageNumber() >= m_lastPage;
}

// The order matters: the notice closes and paging stops before the window hides. The message box
// is modal, and deleteLater frees the half-made window only after the event loop runs again.
void TBaseLRep::ReportFailed(const QString &message)
{
    if (m_notice)
        m_notice->closeNotice();
    stopPaging();
    hide();
    m_prompter.ShowErrorMessage(message);
    deleteLater();
}

void TBaseLRep::ReportFailed(const std::exception &e)
{
    ReportFailed(errorText(e));
}

// The count is exposed through BeepCount so tests can observe rejected input.
void TBaseLRep::beep()
{
    ++m_beeps;
    QApplication::beep();
}

void TBaseLRep::stopPaging()
{
    ++m_run; // any step still queued belongs to a finished run now
    m_paging = false;
    m_suspended = false;
    // Keeps the pause button unchecked once no paging is left to pause.
    ActSuspend->setChecked(false);
}

void TBaseLRep::closePrintMsg()
{
    // Freed later by its close; the next print shows a notice of its own.
    if (TPrintMsg *shown = m_printMsg.data()) {
        m_printMsg = nullptr;
        shown->close();
    }
}

// Returns false only when no master is set. An empty data set still returns true with EndOfReport
// true. `quiet` suppresses the "no data" message, which PrintTo uses when it rewinds a preview.
bool TBaseLRep::ActPrintPrepare(bool quiet)
{
    stopPaging();
    if (!dsMast) {
        closePrintMsg();
        beep();
        m_prompter.ShowErrorMessage(u"dsMast.DataSet にデータセットを指定してください．"_s);
        return false;
    }
    // Every run over the data starts here, at the first row of everything.
    ResetRunState();
    // The master is opened on first use and always moved to its first row, so each run sees the
    // rows from the start.
    if (!dsMast->active())
        dsMast->open();
    dsMast->first();
    // Sets the engine back to page 0, so the page numbers of each run start again at 1.
    LightRep1->beginRun();
    if (EndOfReport() && !quiet) {
        closePrintMsg();
        beep();
        m_prompter.ShowInfoMessage(u"印刷対象データがありません．"_s);
    }
    return true;
}

// Every cache of the previous run is dropped. m_runEnded starts true, so a failed prepare leaves
// Next and Last disabled. The first image is rendered synchronously and repainted before any
// background step. Paging starts only when more pages remain.
void TBaseLRep::startRun(int zoom)
{
    m_zoom = zoom;
    m_skipPages = 0;
    m_store.clear();
    m_sheets.clear();
    m_images.clear();
    m_current = -1;
    m_shownImage = QImage();
    Image1->clear();
    Image1->setFixedSize(LightRep1->pageSize().toSize());
    m_runEnded = true;
    try {
        if (ActPrintPrepare()) {
            m_runEnded = EndOfReport();
            if (!m_runEnded) {
                renderPreviewStep(true);
                repaint();
                if (!m_runEnded) {
                    m_paging = true;
                    m_suspended = false;
                    ActSuspend->setChecked(false);
                    schedulePagingStep();
                }
            }
        }
    } catch (const std::exception &e) {
        stopPaging();
        m_prompter.ShowErrorMessage(errorText(e));
    }
    updateCounter();
}

void TBaseLRep::schedulePagingStep()
{
    // The run number is captured when the step is queued; a later stopPaging or startRun changes
    // m_run and the step becomes stale.
    const quint64 run = m_run;
    QTimer::singleShot(0, this, [this, run] { pagingStep(run); });
}

void TBaseLRep::pagingStep(quint64 run)
{
    // A stale, paused or closing step returns without queueing another, which ends the chain of
    // timer steps.
    if (run != m_run || !m_paging || m_suspended || m_closing)
        return;
    try {
        // Catch-up after a print: one discarded page per step until the pages the preview already
        // had are rendered again.
        if (m_skipPages > 0) {
            renderWithHooks();
            --m_skipPages;
            if (EndOfReport())
                m_runEnded = true;
        } else {
            renderPreviewStep(false);
        }
    } catch (const std::exception &e) {
        stopPaging();
        updateCounter();
        m_prompter.ShowErrorMessage(errorText(e));
        return;
    }
    if (m_runEnded)
        m_paging = false;
    updateCounter();
    if (m_paging)
        schedulePagingStep();
}

// Runs the steps synchronously. Each pagingStep also queues a timer step tagged with the old run
// number, and incrementing m_run here makes that queued step do nothing. The loop ends when the
// run ends, is suspended, or fails, since a failure stops paging.
void TBaseLRep::FinishPaging()
{
    while (m_paging && !m_suspended) {
        const quint64 run = m_run;
        pagingStep(run);
        ++m_run; // drop the step pagingStep queued; the loop goes on with the next run number
    }
}

// Every render path goes through here: preview, catch-up and print. The report's per-page hooks
// therefore see the same sequence of pages in each run.
LR::PageModel TBaseLRep::renderWithHooks()
{
    if (OnPageBeforePrint)
        OnPageBeforePrint();
    LR::PageModel p = LightRep1->renderPage();
    if (OnPageAfterPrint)
        OnPageAfterPrint();
    return p;
}

// One step of the preview: with `show` the next image is shown (rendered when it is not cached
// yet); without it (background paging) one more page or sheet is rendered into the cache.
void TBaseLRep::renderPreviewStep(bool show)
{
    // Showing an image that is already cached needs no rendering at all.
    WaitCursor wait;
    if (show && m_current + 1 < m_sheets.size()) {
        showImage(m_current + 1);
        return;
    }
    // A resumed run first catches up with the pages it already had.
    while (m_skipPages > 0 && !EndOfReport()) {
        renderWithHooks();
        --m_skipPages;
    }
    if (EndOfReport()) {
        m_runEnded = true;
        return;
    }
    // Zoom 0: each rendered page becomes its own sheet, indexed by its position in the store.
    if (m_zoom == 0) {
        const int index = m_store.append(renderWithHooks());
        m_sheets.push_back({index, 1});
        if (show)
            showImage(int(m_sheets.size()) - 1);
    } else {
        buildSheet(show);
    }
    if (EndOfReport())
        m_runEnded = true;
}

// The thumbnail size is computed in integer arithmetic before it becomes a double. For a page 800
// by 1100 at zoom 50: w=400 and h=550, giving a 2×2 grid of 4 pages per sheet. At zoom 25 the grid
// is 4×4, 16 pages. At zoom 80, w=640 fits once, so each sheet holds 1 page.
void TBaseLRep::buildSheet(bool show)
{
    const QSizeF page = LightRep1->pageSize();
    const double w = int(page.width()) * m_zoom / 100;
    const double h = int(page.height()) * m_zoom / 100;
    const int perRow = qMax(1, int(page.width() / w));
    const int perCol = qMax(1, int(page.height() / h));
    Sheet s{m_store.count(), 0};
    while (!EndOfReport() && s.pageCount < perRow * perCol) {
        m_store.append(renderWithHooks());
        ++s.pageCount;
    }
    // When the data ended before any page, no empty sheet is added.
    if (s.pageCount == 0)
        return;
    m_sheets.push_back(s);
    if (show)
        showImage(int(m_sheets.size()) - 1);
}

// The composed image is page-sized with the engine's resolution, so it displays at the same scale
// as a zoom-0 page. The grey background shows through the unused cells of a partly filled sheet.
QImage TBaseLRep::sheetImage(int index)
{
    if (m_images.contains(index))
        return m_images.value(index);
    const Sheet s = m_sheets.at(index);
    QImage img;
    if (m_zoom == 0) {
        img = LR::RenderPageImage(m_store.page(s.firstPage));
    } else {
        const QSizeF page = LightRep1->pageSize();
        img = QImage(page.toSize(), QImage::Format_RGB32);
        img.setDotsPerMeterX(qRound(LR::Dpi / 0.0254));
        img.setDotsPerMeterY(qRound(LR::Dpi / 0.0254));
        img.fill(QColor(0xE0, 0xE0, 0xE0));
        const double scale = m_zoom / 100.0;
        const double w = int(page.width()) * m_zoom / 100;
        const double h = int(page.height()) * m_zoom / 100;
        const int perRow = qMax(1, int(page.width() / w));
        QPainter p(&img);
        for (int i = 0; i < s.pageCount; ++i) {
            // Fills row by row: with perRow 2, page i=5 sits in column 1 of row 2, at (w, 2h).
            const QPointF at((i % perRow) * w, (i / perRow) * h);
            p.save();
            p.translate(at);
            p.scale(scale, scale);
            p.fillRect(QRectF(QPointF(0, 0), page), Qt::white);
            LR::PaintPage(p, m_store.page(s.firstPage + i));
            p.setPen(Qt::gray);
            p.drawRect(QRectF(QPointF(0, 0), page));
            p.restore();
        }
    }
    // The cache is emptied rather than trimmed, so at most three images are held; moving back
    // re-renders from the stored page models.
    if (m_images.size() >= 3)
        m_images.clear();
    m_images.insert(index, img);
    return img;
}

// Out-of-range indexes are ignored, so callers need not check bounds.
void TBaseLRep::showImage(int index)
{
    if (index < 0 || index >= m_sheets.size())
        return;
    m_current = index;
    m_shownImage = sheetImage(index);
    Image1->setPixmap(QPixmap::fromImage(m_shownImage));
    updateCounter();
}

// Counts images, not pages. At zoom 25 with 3 sheets, "2/3" can stand for pages 17 to 32.
QString TBaseLRep::CounterText() const
{
    if (m_sheets.isEmpty())
        return QString();
    return u"%1/%2"_s.arg(m_current + 1).arg(m_sheets.size());
}

// A sheet starting at store index 4 with 4 pages gives pages 5 to 8. {0,0} means no image is
// shown.
QPair<int, int> TBaseLRep::ShownPages() const
{
    if (m_current < 0)
        return {0, 0};
    const Sheet &s = m_sheets.at(m_current);
    return {s.firstPage + 1, s.firstPage + s.pageCount};
}

void TBaseLRep::updateCounter()
{
    Memo1->setText(CounterText());
    updateActions();
}

// While the run has pages left and no print is running, Next and Last stay enabled at the last
// cached image so they can render more. Last only goes to the last image rendered so far.
void TBaseLRep::updateActions()
{
    const int count = int(m_sheets.size());
    const bool more = !m_runEnded && !m_printing;
    ActNextPage->setEnabled(count > 0 && (m_current < count - 1 || more));
    ActPriorPage->setEnabled(m_current > 0);
    ActFirstPage->setEnabled(m_current > 0);
    ActLastPage->setEnabled(count > 0 && (m_current < count - 1 || more));
    ActSuspend->setEnabled(m_paging);
    ActSuspend->setChecked(m_suspended);
}

// Takes a 1-based page number. Only pages already rendered can be reached, and the jump goes to
// the sheet that holds the page; anything else beeps.
void TBaseLRep::gotoPage(int page)
{
    const int index = page - 1;
    if (index < 0 || index >= m_store.count()) {
        beep();
        return;
    }
    for (int i = 0; i < m_sheets.size(); ++i) {
        const Sheet &s = m_sheets.at(i);
        if (index >= s.firstPage && index < s.firstPage + s.pageCount) {
            showImage(i);
            return;
        }
    }
    beep();
}

void TBaseLRep::Edit1Enter()
{
    m_edit1Modified = false;
}

// Empty text counts as 0, which clears the box and jumps nowhere. Non-numeric text keeps the focus
// and returns false. "12" jumps to the image holding page 12.
bool TBaseLRep::Edit1Exit()
{
    // A message box takes the focus and would run this again.
    if (m_inEdit1Exit || !m_edit1Modified)
        return true;
    m_inEdit1Exit = true;
    QString text = Edit1->text();
    if (text.isEmpty())
        text = u"0"_s;
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok) {
        Edit1->setFocus();
        Edit1->selectAll();
        beep();
        m_prompter.ShowErrorMessage(u"'%1' は整数ではありません。"_s.arg(text));
        m_inEdit1Exit = false;
        return false;
    }
    Edit1->setText(n == 0 ? QString() : QString::number(n));
    m_edit1Modified = false;
    if (n > 0)
        gotoPage(n);
    updateCounter();
    m_inEdit1Exit = false;
    return true;
}

bool TBaseLRep::eventFilter(QObject *o, QEvent *e)
{
    if (o == ScrollBox1->viewport() && e->type() == QEvent::Wheel)
        return true; // the wheel does not page
    if (o == Edit1) {
        if (e->type() == QEvent::FocusIn)
            Edit1Enter();
        else if (e->type() == QEvent::FocusOut)
            Edit1Exit();
        else if (e->type() == QEvent::KeyPress) {
            const auto *k = static_cast<QKeyEvent *>(e);
            // Return and Enter are consumed so they do not reach the window. The text is selected
            // so the next number replaces it.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                Edit1->selectAll();
                Edit1Exit();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(o, e);
}

// The "preparing" notice lasts until the preview window appears.
void TBaseLRep::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (m_notice)
        m_notice->closeNotice();
}

void TBaseLRep::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    // Also closes the notice whenever the window becomes active again, in case it was shown after
    // the first show.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_notice)
        m_notice->closeNotice();
}

void TBaseLRep::closeEvent(QCloseEvent *e)
{
    // m_closing is set before stopPaging, so a step already dequeued also stops.
    m_closing = true;
    stopPaging();
    QMainWindow::closeEvent(e);
}

void TBaseLRep::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
}

bool TBaseLRep::runPrintDialog(PrintChoice &choice)
{
    // A set hook replaces the dialog completely, including its page limits.
    if (PrintDialogHook)
        return PrintDialogHook(choice, m_printer);
    QPrintDialog dlg(&m_printer, this);
    // PrintSelection enables the "selection" choice, which PrintTo maps to the pages of the shown
    // image.
    dlg.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection
                   | QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    dlg.setMinMax(choice.minPage, choice.maxPage);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    switch (dlg.printRange()) {
    case QAbstractPrintDialog::Selection:
        choice.range = PrintRange::Selection;
        break;
    case QAbstractPrintDialog::PageRange:
        choice.range = PrintRange::PageNumbers;
        choice.fromPage = dlg.fromPage();
        choice.toPage = dlg.toPage();
        break;
    default:
        choice.range = PrintRange::All;
        break;
    }
    return true;
}

void TBaseLRep::ActPrintExecute()
{
    PrintChoice choice;
    // The limits are page numbers. While paging still runs the last page is not known yet.
    choice.minPage = 1;
    // 9999 stands in as the upper limit while the page count is not yet known, or when nothing has
    // been rendered.
    choice.maxPage = m_runEnded && m_store.count() > 0 ? m_store.count() : 9999;
    choice.fromPage = 1;
    choice.toPage = choice.maxPage;
    if (!runPrintDialog(choice))
        return;
    PrintTo(m_printer, choice.range, choice.fromPage, choice.toPage);
}

int TBaseLRep::PrintToPdf(const QString &path, PrintRange range, int fromPage, int toPage)
{
    QPdfWriter pdf(path);
    pdf.setTitle(LightRep1->Title);
    pdf.setCreator(u"Morvint"_s);
    pdf.setResolution(600);
    return PrintTo(pdf, range, fromPage, toPage);
}

int TBaseLRep::PrintTo(QPagedPaintDevice &device, PrintRange range, int fromPage, int toPage)
{
    int first = 1;
    int last = 0;
    if (range == PrintRange::Selection) {
        const auto shown = ShownPages();
        first = qMax(1, shown.first);
        last = qMax(1, shown.second);
    } else if (range == PrintRange::PageNumbers) {
        first = qMax(1, fromPage);
        last = qMax(first, toPage);
    }
    const auto orientation = LightRep1->landscape() ? QPageLayout::Landscape : QPageLayout::Portrait;
    // A QPrinter gets full-page A4, the report's orientation and document name. Any other paged
    // device, such as the PDF writer, gets a zero-margin A4 layout instead.
    if (auto *printer = dynamic_cast<QPrinter *>(&device)) {
        printer->setFullPage(true);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setPageOrientation(orientation);
        printer->setDocName(LightRep1->Title);
    } else {
        device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0)));
    }

    // Snapshots the preview state before ActPrintPrepare rewinds the data and stops the paging.
    const int pagesBefore = m_store.count();
    const bool hadPreview = !m_sheets.isEmpty();
    const bool wasEnded = m_runEnded;
    const bool wasSuspended = m_suspended;
    // The window is disabled so no preview action runs while the print shares the data cursor.
    setEnabled(false);
    if (!m_printMsg) {
        m_printMsg = new TPrintMsg(this);
        m_printMsg->show();
        m_printMsg->repaint();
    }
    int printed = -1;
    m_printedPages.clear();
    {
        WaitCursor wait;
        try {
            // Pages before the range are still rendered through the hooks, because later pages
            // depend on the state those earlier pages build up. The painter begins on the first
            // page kept, so a range that matches nothing never opens the device. A new page is
            // started before each later page.
            if (ActPrintPrepare()) {
                printed = 0;
                m_printing = true;
                m_lastPage = last;
                QPainter painter;
                while (!EndOfReport()) {
                    const LR::PageModel page = renderWithHooks();
                    // A page outside the range is rendered but not painted; the next page follows.
                    if (page.pageNumber < first || (last > 0 && page.pageNumber > last))
                        continue;
                    if (printed == 0) {
                        if (!painter.begin(&device))
                            throw MorvintError(u"印刷を開始できませんでした。"_s);
                    } else {
                        device.newPage();
                    }
                    LR::BeginDevicePage(painter, device);
                    LR::PaintPage(painter, page);
                    m_printedPages << page.pageNumber;
                    ++printed;
                }
                if (painter.isActive())
                    painter.end();
            }
        } catch (const std::exception &e) {
            // On failure the print state is reset here before the message, and the return value
            // becomes -1.
            m_printing = false;
            m_lastPage = 0;
            closePrintMsg();
            setEnabled(true);
            m_prompter.ShowErrorMessage(errorText(e));
            printed = -1;
        }
    }
    m_printing = false;
    m_lastPage = 0;
    closePrintMsg();
    setEnabled(true);
    // A preview that had finished keeps its cached pages and needs nothing more. One still paging
    // resumes from the first row, keeping its pause state.
    if (hadPreview && !wasEnded) {
        // The preview run was still paging: rewind once more and let it catch up with the pages
        // it had, then go on where it was.
        try {
            ActPrintPrepare(true);
            // With 12 pages already in the store, the run renders and discards 12 pages before it
            // adds page 13, leaving the cached pages and images untouched.
            m_skipPages = pagesBefore;
            m_runEnded = EndOfReport();
            if (!m_runEnded) {
                m_paging = true;
                m_suspended = wasSuspended;
                if (!m_suspended)
                    schedulePagingStep();
            }
        } catch (const std::exception &e) {
            stopPaging();
            m_prompter.ShowErrorMessage(errorText(e));
        }
    }
    updateCounter();
    return printed;
}
