#pragma once
// The report engine: a page of bands laid out top to bottom, each band a panel of text items,
// pictures, nested panels and grid panels whose cells print a row template. Rendering a page runs
// the callbacks in layout order and records a PageModel; nothing is drawn here (see LRPainter.h).
//
// Order of callbacks while a page renders, band by band from the top:
//   band BeforePrint (may disable the band or change its height) -> its children in order -> band
//   OnDraw -> band AfterPrint.
// A grid panel: grid BeforePrint -> for each row, for each column: OnPrintCell(row, col) ->
//   BeforePrintCell(row, col) -> the row template (its own BeforePrint, children, OnDraw,
//   AfterPrint) -> AfterPrintCell(row, col) -> after the last cell grid AfterPrint.
// An item's rectangle, texts, style and Enabled may be changed by any callback that runs before
// the item is placed; the change stays until code changes it again.

#include "LRPageModel.h"

#include <QHash>
#include <QMarginsF>
#include <QObject>
#include <QPointer>

#include <functional>

class TLRReport;
class TLRPanel;
class TLRCanvas;

class TLRObject : public QObject
{
    Q_OBJECT
public:
    explicit TLRObject(const QString &name, const QRectF &rect, QObject *parent);
    QString name() const { return objectName(); }
    QRectF Rect; // relative to the panel that holds it (a band: x from the left margin)
    bool Enabled = true;

    // Where the object stands on the page being rendered (valid once its panel is being placed).
    QRectF pageRect() const { return Rect.translated(m_origin); }

protected:
    friend class TLRReport;
    QPointF m_origin;
};

class TLRItem : public TLRObject
{
    Q_OBJECT
public:
    using TLRObject::TLRObject;
    QString Text;
    LR::TextStyle Style;
    QImage Picture; // a picture item draws this, scaled to its rectangle, when it is not null

    void setLine(LR::Edge e, LR::LineStyle s) { Style.edges[size_t(e)] = s; }
    void setLines(LR::LineStyle s) { Style.edges = {s, s, s, s}; }

    // In a grid row, the item may stand over this many rows: its height grows by the rows below
    // it (a record of a list that takes several rows shows its long texts in one tall cell).
    int RowSpan = 1;

    // For a list whose record may take several grid rows: how many rows of `rowHeight` the item
    // needs to show `text` whole at its style (shrinking as far as the style lets it), its own
    // height holding the first row. At most `maxRows`, also when even those do not hold it.
    int RowsToFit(const QString &text, double rowHeight, int maxRows) const;
};

class TLRGridPanel;

class TLRPanel : public TLRObject
{
    Q_OBJECT
public:
    using TLRObject::TLRObject;

    // A band whose height is the rest of the page below it.
    bool FillRest = false;

    std::function<void()> BeforePrint;
    std::function<void()> AfterPrint;
    // Draws after the panel's children: strike-out lines and other marks (see TLRCanvas).
    std::function<void(TLRCanvas &)> OnDraw;

    TLRItem *addText(const QString &name, const QRectF &rect, const QString &text = QString(),
                     const LR::TextStyle &style = LR::TextStyle());
    // Count boxes named Prefix1..PrefixN side by side from `first`, each `boxWidth` wide.
    QVector<TLRItem *> addBoxes(const QString &prefix, int count, const QRectF &first, double boxWidth,
                                const LR::TextStyle &style);
    TLRItem *addPicture(const QString &name, const QRectF &rect, const QImage &image);
    TLRPanel *addPanel(const QString &name, const QRectF &rect);
    TLRGridPanel *addGrid(const QString &name, const QRectF &rect, int rows, int cols = 1);

    const QVector<TLRObject *> &children() const { return m_children; }

private:
    friend class TLRReport;
    template<class T> T *adopt(T *o);
    QVector<TLRObject *> m_children;
};

class TLRGridPanel : public TLRObject
{
    Q_OBJECT
public:
    TLRGridPanel(const QString &name, const QRectF &rect, int rows, int cols, QObject *parent);

    int RowCount;
    int ColCount;

    std::function<void()> BeforePrint;
    std::function<void()> AfterPrint;
    std::function<void(int row, int col)> OnPrintCell;
    std::function<void(int row, int col)> BeforePrintCell;
    std::function<void(int row, int col)> AfterPrintCell;

    // The panel printed in every cell. The grid owns a default one the size of a cell; a report may
    // swap in another (made with TLRReport::addTemplate), also from a callback between cells.
    TLRPanel *rowTemplate() const { return m_template; }
    TLRPanel *defaultTemplate() const { return m_default; }
    void setRowTemplate(TLRPanel *p) { m_template = p; }

    QSizeF cellSize() const { return {Rect.width() / qMax(1, ColCount), Rect.height() / qMax(1, RowCount)}; }
    // The row being printed, or -1 outside a print of this grid.
    int currentRow() const { return m_row; }

private:
    friend class TLRReport;
    TLRPanel *m_default;
    QPointer<TLRPanel> m_template;
    int m_row = -1;
};

// Marks a panel draws over its page in its OnDraw hook, in page pixels.
class TLRCanvas
{
public:
    explicit TLRCanvas(LR::PageModel &page) : m_page(page) {}
    void line(const QPointF &from, const QPointF &to, double width = 0.5);
    // A thin line across the object, from its bottom-left to its top-right corner.
    void strikeOut(const TLRObject *o, double width = 0.5);

private:
    LR::PageModel &m_page;
};

class TLRReport : public QObject
{
    Q_OBJECT
public:
    explicit TLRReport(QObject *parent = nullptr);

    // Page set-up in page pixels (96 dpi). A4 portrait by default with the margins of the forms.
    void setLandscape(bool landscape);
    bool landscape() const { return m_landscape; }
    QSizeF pageSize() const;
    QMarginsF Margins{54, 36, 36, 36};
    QString Title;

    TLRPanel *addBand(const QString &name, double height, double width = 0, double x = 0);
    // A panel printed by a grid, not a band of its own.
    TLRPanel *addTemplate(const QString &name, const QSizeF &size);
    const QVector<TLRPanel *> &bands() const { return m_bands; }

    // Any layout object by name, without regard to case; null when there is none.
    TLRObject *findObject(const QString &name) const;
    TLRItem *findItem(const QString &name) const { return qobject_cast<TLRItem *>(findObject(name)); }
    TLRPanel *findPanel(const QString &name) const { return qobject_cast<TLRPanel *>(findObject(name)); }
    TLRGridPanel *findGrid(const QString &name) const { return qobject_cast<TLRGridPanel *>(findObject(name)); }

    // A run numbers its pages from 1.
    void beginRun() { m_pageNumber = 0; }
    // Renders the next page of the run: the callbacks run and the page is recorded.
    LR::PageModel renderPage();
    // The number of the page being rendered, or of the last one rendered in this run.
    int pageNumber() const { return m_pageNumber; }

private:
    void placePanel(TLRPanel *p, const QPointF &origin, LR::PageModel &page);
    void placeGrid(TLRGridPanel *g, const QPointF &origin, LR::PageModel &page);
    void placeItem(TLRItem *it, const QPointF &origin, LR::PageModel &page);
    void invalidateNames() { m_names.clear(); }

    friend class TLRPanel;
    bool m_landscape = false;
    QVector<TLRPanel *> m_bands;
    mutable QHash<QString, TLRObject *> m_names;
    int m_pageNumber = 0;
    int m_row = -1;
    double m_rowHeight = 0; // of the innermost grid being printed
};
