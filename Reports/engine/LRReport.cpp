/*
 * Builds the report's object tree and turns it into page models. Panels list their children in
 * insertion order through adopt, and a grid places its template panel once per cell. renderPage
 * stacks the bands from the top margin down, running each object's BeforePrint before its Enabled
 * flag is read and AfterPrint after it is placed, recursing through placePanel, placeGrid and
 * placeItem. m_row and m_rowHeight carry the current grid row and cell height down to the items,
 * which record the row and stretch by RowSpan.
 */
#include "LRReport.h"

#include "LRPainter.h"

using namespace Qt::StringLiterals;

TLRObject::TLRObject(const QString &name, const QRectF &rect, QObject *parent) : QObject(parent), Rect(rect)
{
    setObjectName(name);
}

// adopt only sets placement order; the QObject parent given at construction owns the child.
template<class T> T *TLRPanel::adopt(T *o)
{
    m_children.push_back(o);
    return o;
}

int TLRItem::RowsToFit(const QString &text, double rowHeight, int maxRows) const
{
    LR::Element e;
    e.text = LR::PrintedText(text);
    e.style = Style;
    // The item grows one rowHeight at a time, from 1 to maxRows - 1 rows, until its text fits;
    // otherwise maxRows, at least 1. E.g. Rect 20 high, rowHeight 20: 2 rows test a rectangle 40
    // high.
    for (int rows = 1; rows < maxRows; ++rows) {
        e.rect = QRectF(Rect.topLeft(), QSizeF(Rect.width(), Rect.height() + (rows - 1) * rowHeight));
        bool fits = false;
        // A shrinking style fits if any size down to its floor holds the text, the same test
        // placeItem applies.
        if (Style.minSizePx > 0)
            LR::FitText(e, &fits);
        else
            fits = LR::TextFits(e);
        if (fits)
            return rows;
    }
    return qMax(1, maxRows);
}

TLRItem *TLRPanel::addText(const QString &name, const QRectF &rect, const QString &text, const LR::TextStyle &style)
{
    auto *it = adopt(new TLRItem(name, rect, this));
    it->Text = text;
    it->Style = style;
    return it;
}

QVector<TLRItem *> TLRPanel::addBoxes(const QString &prefix, int count, const QRectF &first, double boxWidth,
                                      const LR::TextStyle &style)
{
    QVector<TLRItem *> out;
    for (int i = 0; i < count; ++i)
        out << addText(prefix + QString::number(i + 1), QRectF(first.x() + i * boxWidth, first.y(), first.width(), first.height()),
                       QString(), style);
    return out;
}

TLRItem *TLRPanel::addPicture(const QString &name, const QRectF &rect, const QImage &image)
{
    auto *it = adopt(new TLRItem(name, rect, this));
    it->Picture = image;
    return it;
}

TLRPanel *TLRPanel::addPanel(const QString &name, const QRectF &rect)
{
    return adopt(new TLRPanel(name, rect, this));
}

TLRGridPanel *TLRPanel::addGrid(const QString &name, const QRectF &rect, int rows, int cols)
{
    return adopt(new TLRGridPanel(name, rect, rows, cols, this));
}

TLRGridPanel::TLRGridPanel(const QString &name, const QRectF &rect, int rows, int cols, QObject *parent)
    : TLRObject(name, rect, parent), RowCount(rows), ColCount(cols)
{
    // m_template starts as this panel, parented to the grid and one cell in size at its origin.
    m_default = new TLRPanel(name + u"Template"_s, QRectF(QPointF(0, 0), cellSize()), this);
    m_template = m_default;
}

void TLRCanvas::line(const QPointF &from, const QPointF &to, double width)
{
    LR::Element e;
    e.kind = LR::Element::Line;
    e.rect = QRectF(from, to);
    e.lineWidth = width;
    m_page.elements.push_back(std::move(e));
}

void TLRCanvas::strikeOut(const TLRObject *o, double width)
{
    const QRectF r = o->pageRect();
    line(r.bottomLeft(), r.topRight(), width);
}

TLRReport::TLRReport(QObject *parent) : QObject(parent) {}

void TLRReport::setLandscape(bool landscape)
{
    m_landscape = landscape;
}

QSizeF TLRReport::pageSize() const
{
    return m_landscape ? QSizeF(LR::A4Long, LR::A4Short) : QSizeF(LR::A4Short, LR::A4Long);
}

TLRPanel *TLRReport::addBand(const QString &name, double height, double width, double x)
{
    // A width of 0 or less spans the page between the margins: portrait A4 with 20 px margins
    // gives 754.
    if (width <= 0)
        width = pageSize().width() - Margins.left() - Margins.right();
    auto *p = new TLRPanel(name, QRectF(x, 0, width, height), this);
    m_bands.push_back(p);
    return p;
}

TLRPanel *TLRReport::addTemplate(const QString &name, const QSizeF &size)
{
    return new TLRPanel(name, QRectF(QPointF(0, 0), size), this);
}

TLRObject *TLRReport::findObject(const QString &name) const
{
    const QString key = name.toLower();
    auto it = m_names.constFind(key);
    // A miss or null entry rebuilds the cache from all descendants; names compare lower-cased, and
    // of two equal names the first found is kept.
    if (it != m_names.constEnd() && it.value())
        return it.value();
    m_names.clear();
    const auto all = findChildren<TLRObject *>();
    for (TLRObject *o : all) {
        const QString k = o->objectName().toLower();
        if (!m_names.contains(k))
            m_names.insert(k, o);
    }
    return m_names.value(key);
}

LR::PageModel TLRReport::renderPage()
{
    ++m_pageNumber;
    LR::PageModel page;
    page.size = pageSize();
    page.pageNumber = m_pageNumber;
    double y = Margins.top();
    const double bottom = page.size.height() - Margins.bottom();
    for (TLRPanel *band : std::as_const(m_bands)) {
        // The band's position is set before BeforePrint so the handler sees where it stands.
        band->m_origin = QPointF(Margins.left(), y); // the band's own rectangle is placed here
        band->Rect.moveTop(0);
        if (band->BeforePrint)
            band->BeforePrint();
        if (!band->Enabled)
            continue;
        // A FillRest band takes what remains above the bottom margin, never below 0: y 900 and
        // bottom 1083 give 183.
        const double h = band->FillRest ? qMax(0.0, bottom - y) : band->Rect.height();
        band->Rect.setHeight(h);
        placePanel(band, QPointF(Margins.left(), y), page);
        if (band->AfterPrint)
            band->AfterPrint();
        y += h;
    }
    return page;
}

// Places the panel's contents; `origin` is the page position of the panel's parent content, so
// the panel stands at origin + Rect.topLeft(). The panel's BeforePrint has already run.
void TLRReport::placePanel(TLRPanel *p, const QPointF &origin, LR::PageModel &page)
{
    p->m_origin = origin;
    const QPointF inner = origin + p->Rect.topLeft();
    for (TLRObject *child : std::as_const(p->m_children)) {
        child->m_origin = inner;
        if (auto *it = qobject_cast<TLRItem *>(child)) {
            placeItem(it, inner, page);
        } else if (auto *sub = qobject_cast<TLRPanel *>(child)) {
            if (sub->BeforePrint)
                sub->BeforePrint();
            if (!sub->Enabled)
                continue;
            placePanel(sub, inner, page);
            if (sub->AfterPrint)
                sub->AfterPrint();
        } else if (auto *g = qobject_cast<TLRGridPanel *>(child)) {
            placeGrid(g, inner, page);
        }
    }
    // OnDraw runs after the children, so its lines follow them in the page and are painted over
    // them.
    if (p->OnDraw) {
        TLRCanvas canvas(page);
        p->OnDraw(canvas);
    }
}

void TLRReport::placeGrid(TLRGridPanel *g, const QPointF &origin, LR::PageModel &page)
{
    if (g->BeforePrint)
        g->BeforePrint();
    if (!g->Enabled)
        return;
    const QPointF gridOrigin = origin + g->Rect.topLeft();
    // The outer row and height are restored after the loop, so a grid nested in another grid's
    // cell leaves later items with the outer cell's row.
    const int outerRow = m_row;
    const double outerRowHeight = m_rowHeight;
    for (int r = 0; r < g->RowCount; ++r) {
        for (int c = 0; c < g->ColCount; ++c) {
            g->m_row = r;
            m_row = r;
            // Both cell handlers run before the cell size and template are read, so they can set
            // up the template's items for this cell.
            if (g->OnPrintCell)
                g->OnPrintCell(r, c);
            if (g->BeforePrintCell)
                g->BeforePrintCell(r, c);
            const QSizeF cell = g->cellSize();
            m_rowHeight = cell.height();
            const QPointF cellOrigin = gridOrigin + QPointF(c * cell.width(), r * cell.height());
            if (TLRPanel *t = g->rowTemplate()) {
                // The one template is reused for every cell; zeroing its offset puts its items at
                // the cell's origin.
                t->Rect.moveTopLeft(QPointF(0, 0));
                t->m_origin = cellOrigin;
                if (t->BeforePrint)
                    t->BeforePrint();
                if (t->Enabled) {
                    m_row = r;
                    placePanel(t, cellOrigin, page);
                    if (t->AfterPrint)
                        t->AfterPrint();
                }
            }
            m_row = r;
            if (g->AfterPrintCell)
                g->AfterPrintCell(r, c);
        }
    }
    g->m_row = -1;
    m_row = outerRow;
    m_rowHeight = outerRowHeight;
    if (g->AfterPrint)
        g->AfterPrint();
}

void TLRReport::placeItem(TLRItem *it, const QPointF &origin, LR::PageModel &page)
{
    if (!it->Enabled)
        return;
    LR::Element e;
    e.kind = it->Picture.isNull() ? LR::Element::Text : LR::Element::Picture;
    e.name = it->objectName();
    e.rect = it->Rect.translated(origin);
    // RowSpan stretches an item over later rows: RowSpan 3 with rows 20 high adds 40; an
    // m_rowHeight of 0 adds nothing.
    if (it->RowSpan > 1 && m_rowHeight > 0)
        e.rect.setHeight(e.rect.height() + (it->RowSpan - 1) * m_rowHeight);
    e.text = LR::PrintedText(it->Text);
    e.style = it->Style;
    e.picture = it->Picture;
    e.row = m_row;
    // Only non-empty, normally spaced text with a floor is shrunk; the chosen size and wrapping go
    // into the element's style so the painter draws it as measured.
    if (e.kind == LR::Element::Text && e.style.minSizePx > 0 && !e.text.isEmpty() && e.style.spacing == LR::Spacing::Normal)
        e.style = LR::FitText(e);
    page.elements.push_back(std::move(e));
}
