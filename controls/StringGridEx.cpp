/*
 * Shows a string table in a QTableView with a classic grid's numbering: row 0 is the title row and
 * rows from 1 hold data. The grid owns the text in m_cells. StringGridModel only exposes it,
 * mapping grid row r to model row r - 1 and serving row 0 through headerData, and each change goes
 * through the grid, which tells the model. GridCellDelegate paints data cells through an optional
 * callback or DefaultDrawCell, and GridHeader paints the titles with an optional shared upper
 * heading. Selection is the grid's own m_col and m_row, moved by SelectCell, not Qt's selection
 * model.
 */
#include "StringGridEx.h"

#include "BgrColor.h"

#include <QAbstractTableModel>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

// ---- model: data rows only (grid row r is model row r - 1); the title row feeds the header ----

class StringGridModel : public QAbstractTableModel
{
public:
    explicit StringGridModel(TStringGridEx *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // Grid row 0 is served through headerData, so the count is one less than RowCount.
        return parent.isValid() ? 0 : m_grid->RowCount() - 1;
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_grid->ColCount();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole)
            return m_grid->DisplayText(index.column(), index.row() + 1);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section < m_grid->ColCount())
            return m_grid->Cells(section, 0);
        return {};
    }
    // Cells are neither selectable nor editable through Qt; the delegate draws the grid's own
    // selection.
    Qt::ItemFlags flags(const QModelIndex &) const override { return Qt::ItemIsEnabled; }

    // Row and column count changes, always at the end.
    void beginRows(int from, int to, bool insert)
    {
        if (insert)
            beginInsertRows({}, from, to);
        else
            beginRemoveRows({}, from, to);
    }
    void endRows(bool insert)
    {
        if (insert)
            endInsertRows();
        else
            endRemoveRows();
    }
    void beginCols(int from, int to, bool insert)
    {
        if (insert)
            beginInsertColumns({}, from, to);
        else
            beginRemoveColumns({}, from, to);
    }
    void endCols(bool insert)
    {
        if (insert)
            endInsertColumns();
        else
            endRemoveColumns();
    }
    // Title cells are announced as header changes and data cells by their model index.
    void cellChanged(int col, int row)
    {
        if (row == 0) {
            emit headerDataChanged(Qt::Horizontal, col, col);
        } else {
            const QModelIndex i = index(row - 1, col);
            emit dataChanged(i, i);
        }
    }
    void allChanged()
    {
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

private:
    TStringGridEx *m_grid;
};

// ---- painting of data cells ----------------------------------------------------------------

class GridCellDelegate : public QStyledItemDelegate
{
public:
    explicit GridCellDelegate(TStringGridEx *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int col = index.column(), row = index.row() + 1;
        // Example: with m_row 3, row select off and m_col 2, only cell (2,3) is selected; with row
        // select on, every cell of row 3 is.
        const bool selected = row == m_grid->m_row && (m_grid->m_rowSelect || col == m_grid->m_col);
        p->save();
        // The callback returns true when it has drawn the cell itself; false, or no callback,
        // falls back to the default look. save and restore keep either painter's changes out of
        // the next cell.
        if (!m_grid->m_onDrawCell || !m_grid->m_onDrawCell(*p, col, row, option.rect, selected))
            m_grid->DefaultDrawCell(*p, col, option.rect, selected, m_grid->DisplayText(col, row));
        p->restore();
    }

private:
    TStringGridEx *m_grid;
};

// ---- title row, with an optional upper level shared by neighbouring columns ----------------

class GridHeader : public QHeaderView
{
public:
    explicit GridHeader(TStringGridEx *grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
    {
        setSectionsClickable(false);
        setHighlightSections(false);
    }

protected:
    void paintSection(QPainter *p, const QRect &rect, int col) const override
    {
        p->save();
        const QColor face = SysColor::btnFace(palette());
        const QColor light = SysColor::btnHighlight(palette());
        const QColor shadow = SysColor::btnShadow(palette());
        auto cell = [&](const QRect &r, const QString &text) {
            p->fillRect(r, face);
            p->setPen(light);
            p->drawLine(r.topLeft(), r.topRight());
            p->drawLine(r.topLeft(), r.bottomLeft());
            p->setPen(shadow);
            p->drawLine(r.bottomLeft(), r.bottomRight());
            p->drawLine(r.topRight(), r.bottomRight());
            p->setPen(palette().color(QPalette::ButtonText));
            p->drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine, text);
        };
        // The upper level shows only when two levels are set and the column has a heading;
        // otherwise the title cell takes the full height.
        const QString heading = m_grid->HeaderLevels() > 1 ? m_grid->Columns(col).Heading() : QString();
        if (heading.isEmpty()) {
            cell(rect, m_grid->Cells(col, 0));
        } else {
            // Example: columns 1 to 3 share heading X. Painting column 2 finds first 1 and last 3
            // and draws the heading cell across all three, clipped to column 2's top half, so the
            // text lands centred over the whole span.
            const int half = rect.height() / 2;
            // The upper cell spans the neighbours that share the heading; each section paints
            // its own slice of it.
            int first = col, last = col;
            while (first > 0 && m_grid->Columns(first - 1).Heading() == heading)
                --first;
            while (last + 1 < m_grid->ColCount() && m_grid->Columns(last + 1).Heading() == heading)
                ++last;
            const int x0 = sectionViewportPosition(first);
            const int x1 = sectionViewportPosition(last) + sectionSize(last);
            p->setClipRect(QRect(rect.left(), rect.top(), rect.width(), half));
            cell(QRect(x0, rect.top(), x1 - x0, half), heading);
            p->setClipping(false);
            cell(QRect(rect.left(), rect.top() + half, rect.width(), rect.height() - half),
                 m_grid->Cells(col, 0));
        }
        p->restore();
    }

private:
    TStringGridEx *m_grid;
};

// ---- columns -------------------------------------------------------------------------------

QString TGridColumn::Caption() const { return m_grid->Cells(m_index, 0); }
// The caption lives in the grid's title row, so it goes through SetCells and its change signal.
void TGridColumn::SetCaption(const QString &s) { m_grid->SetCells(m_index, 0, s); }
void TGridColumn::SetWidth(int w) { m_width = w; m_grid->columnChanged(m_index); }
// Only the horizontal bits are kept; DefaultDrawCell adds vertical centring.
void TGridColumn::SetAlignment(Qt::Alignment a) { m_alignment = a & Qt::AlignHorizontal_Mask; m_grid->columnChanged(m_index); }
void TGridColumn::SetColor(const QColor &c) { m_color = c; m_grid->columnChanged(m_index); }
void TGridColumn::SetFontColor(const QColor &c) { m_fontColor = c; m_grid->columnChanged(m_index); }
void TGridColumn::SetHeading(const QString &s) { m_heading = s; m_grid->columnChanged(m_index); }

// ---- grid ----------------------------------------------------------------------------------

TStringGridEx::TStringGridEx(QWidget *parent) : QTableView(parent)
{
    m_selectedColor = fromBgr(kSelectedRowBgr);
    // Starts with the title row and one data row, before the model is created.
    m_cells.assign(2, QStringList());
    m_model = new StringGridModel(this);
    setHorizontalHeader(new GridHeader(this));
    setModel(m_model);
    setItemDelegate(new GridCellDelegate(this));
    setEditTriggers(NoEditTriggers);
    setSelectionMode(NoSelection);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(m_defaultRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(0);
    setShowGrid(true);
    setWordWrap(false);
    setFocusPolicy(Qt::StrongFocus);
    // SetColCount runs after setModel so the column insert reaches the view; it creates the column
    // objects whose widths columnChanged then applies.
    SetColCount(5);
    updateHeaderHeight();
}

TStringGridEx::~TStringGridEx() = default;

QString TStringGridEx::Cells(int col, int row) const
{
    // Out-of-range positions read as an empty string and are ignored by SetCells.
    if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount())
        return {};
    return m_cells[size_t(row)].at(col);
}

void TStringGridEx::SetCells(int col, int row, const QString &text)
{
    if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount())
        return;
    QString &cell = m_cells[size_t(row)][col];
    if (cell == text)
        return;
    cell = text;
    // Between BeginUpdate and EndUpdate no per-cell signal is sent; EndUpdate refreshes everything
    // once.
    if (m_updateDepth == 0)
        m_model->cellChanged(col, row);
}

void TStringGridEx::SetRowCount(int n)
{
    // The title row and one data row are always kept. Example: growing from 3 to 5 rows inserts
    // model rows 2 and 3, and shrinking from 5 to 3 removes model rows 2 and 3.
    n = qMax(n, 2);
    const int old = RowCount();
    if (n == old)
        return;
    const bool insert = n > old;
    if (insert)
        m_model->beginRows(old - 1, n - 2, true);
    else
        m_model->beginRows(n - 1, old - 2, false);
    m_cells.resize(size_t(n), QStringList());
    // New rows are padded to the current column count so every row can be indexed by any column.
    for (auto &r : m_cells)
        while (r.size() < ColCount())
            r.append(QString());
    m_model->endRows(insert);
    // A selection on a removed row moves to the new last row.
    if (m_row >= n)
        m_row = n - 1;
    viewport()->update();
}

void TStringGridEx::SetColCount(int n)
{
    n = qMax(n, 1);
    const int old = ColCount();
    if (n == old)
        return;
    const bool insert = n > old;
    // Example: growing from 5 to 7 inserts columns 5 and 6, and shrinking from 5 to 3 removes
    // columns 3 and 4.
    if (old > 0 || insert)
        m_model->beginCols(insert ? old : n, insert ? n - 1 : old - 1, insert);
    for (auto &r : m_cells) {
        while (r.size() < n)
            r.append(QString());
        while (r.size() > n)
            r.removeLast();
    }
    // Each column object keeps its grid and index so its setters can call columnChanged; the
    // resize below destroys the objects of removed columns.
    while (int(m_columns.size()) < n) {
        auto c = std::make_unique<TGridColumn>();
        c->m_grid = this;
        c->m_index = int(m_columns.size());
        m_columns.push_back(std::move(c));
    }
    m_columns.resize(size_t(n));
    m_model->endCols(insert);
    // After growing, only the new columns are applied; after shrinking, every remaining column is
    // reapplied.
    for (int i = insert ? old : 0; i < n; ++i)
        columnChanged(i);
    if (m_col >= n)
        m_col = n - 1;
}

void TStringGridEx::SetFixedCols(int n)
{
    m_fixedCols = qBound(0, n, ColCount());
    viewport()->update();
}

void TStringGridEx::ClearRows()
{
    // Starts at row 1, so the titles and the row and column counts survive.
    for (size_t r = 1; r < m_cells.size(); ++r)
        for (QString &c : m_cells[r])
            c.clear();
    m_model->allChanged();
}

void TStringGridEx::columnChanged(int col)
{
    const TGridColumn &c = Columns(col);
    // A negative width hides the column, while zero keeps it shown at zero width.
    if (c.m_width < 0) {
        setColumnHidden(col, true);
    } else {
        setColumnHidden(col, false);
        setColumnWidth(col, c.m_width);
    }
    horizontalHeader()->viewport()->update();
    viewport()->update();
}

void TStringGridEx::SetDefaultRowHeight(int h)
{
    m_defaultRowHeight = h;
    verticalHeader()->setDefaultSectionSize(h);
    // Hidden rows stay hidden; every shown row, including one given its own height, is reset to h.
    for (int r = 1; r < RowCount(); ++r)
        if (!isRowHidden(r - 1))
            setRowHeight(r - 1, h);
}

int TStringGridEx::RowHeights(int row) const
{
    if (row == 0)
        return m_titleHeight;
    // Example: a hidden data row reads as -1, and a row before 0 or past the end reads as 0.
    if (row < 0 || row >= RowCount() || isRowHidden(row - 1))
        return row < RowCount() && row > 0 ? -1 : 0;
    return rowHeight(row - 1);
}

void TStringGridEx::SetRowHeights(int row, int h)
{
    if (row == 0) {
        m_titleHeight = qMax(h, 0);
        updateHeaderHeight();
        return;
    }
    if (row < 0 || row >= RowCount())
        return;
    // A height of zero or less hides the row rather than sizing it; RowHeights then reports -1.
    if (h <= 0) {
        setRowHidden(row - 1, true);
    } else {
        setRowHidden(row - 1, false);
        setRowHeight(row - 1, h);
    }
}

void TStringGridEx::SetHeaderLevels(int levels)
{
    m_headerLevels = qBound(1, levels, 2);
    horizontalHeader()->viewport()->update();
}

void TStringGridEx::updateHeaderHeight()
{
    // The title row is the horizontal header, so its height is the header's fixed height.
    horizontalHeader()->setFixedHeight(m_titleHeight);
}

QString TStringGridEx::DisplayText(int col, int row) const
{
    const QString stored = Cells(col, row);
    // The callback may replace the stored text for display. Both the model and the default drawing
    // go through here, while Cells still returns what was stored.
    return m_onCellText ? m_onCellText(col, row, stored) : stored;
}

void TStringGridEx::DefaultDrawCell(QPainter &p, int col, const QRect &rect, bool selected,
                                    const QString &text) const
{
    const TGridColumn &c = Columns(col);
    QColor back = c.Color(), fore = c.FontColor();
    // Fixed columns take precedence over selection, so they keep the button look even in a
    // selected row.
    if (col < m_fixedCols) {
        back = SysColor::btnFace(palette());
        fore = palette().color(QPalette::ButtonText);
    } else if (selected) {
        back = m_selectedColor;
        fore = Qt::white;
    }
    p.fillRect(rect, back);
    p.setPen(fore);
    p.setFont(font());
    p.drawText(rect.adjusted(2, 0, -2, 0), int(c.Alignment()) | Qt::AlignVCenter | Qt::TextSingleLine,
               text);
}

bool TStringGridEx::SelectCell(int col, int row)
{
    // Row 0 can never be selected. The callback can veto a move; then nothing changes and no
    // signal is sent.
    if (row < 1 || row >= RowCount() || col < 0 || col >= ColCount())
        return false;
    if (m_onSelectCell && !m_onSelectCell(col, row))
        return false;
    m_col = col;
    m_row = row;
    viewport()->update();
    // A hidden row is not scrolled to, and a hidden column makes the view scroll to column 0 of
    // the row instead.
    if (!isRowHidden(row - 1))
        scrollTo(m_model->index(row - 1, isColumnHidden(col) ? 0 : col));
    emit cellSelected(col, row);
    return true;
}

bool TStringGridEx::SetRow(int row) { return SelectCell(m_col, row); }
bool TStringGridEx::SetCol(int col) { return SelectCell(col, m_row); }

void TStringGridEx::SetSelectedColor(const QColor &c)
{
    m_selectedColor = c;
    viewport()->update();
}

void TStringGridEx::SetRowSelect(bool on)
{
    m_rowSelect = on;
    viewport()->update();
}

bool TStringGridEx::MouseToCell(const QPoint &viewportPos, int &col, int &row) const
{
    // indexAt only covers data cells, so the title row is never returned; a miss sets both outputs
    // to -1.
    const QModelIndex i = indexAt(viewportPos);
    if (!i.isValid()) {
        col = row = -1;
        return false;
    }
    col = i.column();
    row = i.row() + 1;
    return true;
}

QRect TStringGridEx::CellRect(int col, int row) const
{
    // The title row and rows out of range give an empty rectangle.
    if (row < 1 || row >= RowCount())
        return {};
    return visualRect(m_model->index(row - 1, col));
}

void TStringGridEx::BeginUpdate()
{
    // Calls nest by counting, and only the outermost BeginUpdate turns painting off. Row and
    // column count changes still signal the model at once.
    if (m_updateDepth++ == 0)
        setUpdatesEnabled(false);
}

void TStringGridEx::EndUpdate()
{
    // An unmatched EndUpdate is ignored. The last matching one re-sends every cell and title,
    // since cell signals were dropped in between.
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;
    m_model->allChanged();
    emit m_model->headerDataChanged(Qt::Horizontal, 0, ColCount() - 1);
    setUpdatesEnabled(true);
}

// Example: with rows 1 to 4 and row 2 hidden, starting from 1 with step 1 gives 3, and starting
// from 4 with step 1 gives -1.
int TStringGridEx::nextVisibleRow(int from, int step) const
{
    int r = from + step;
    while (r >= 1 && r < RowCount() && isRowHidden(r - 1))
        r += step;
    return (r >= 1 && r < RowCount()) ? r : -1;
}

void TStringGridEx::mousePressEvent(QMouseEvent *e)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = e->position().toPoint();
    int col, row;
    // The base press handling is not called, so only SelectCell moves the selection. In row-select
    // mode, a click on a fixed column keeps the current column.
    if (e->button() == Qt::LeftButton && MouseToCell(pos, col, row))
        SelectCell(m_rowSelect && col < m_fixedCols ? m_col : col, row);
    emit mouseDown(e->button(), e->modifiers(), pos);
}

void TStringGridEx::mouseDoubleClickEvent(QMouseEvent *)
{
    // The window system reports the second press of a double click as a press of its own
    // first, so mouseDown has already been emitted for it.
    emit dblClick();
}

// The base handlers are not called, so moving or releasing the mouse does nothing to the view.
void TStringGridEx::mouseMoveEvent(QMouseEvent *) {}
void TStringGridEx::mouseReleaseEvent(QMouseEvent *) {}

void TStringGridEx::keyPressEvent(QKeyEvent *e)
{
    // Sent for every key, before the grid acts on it.
    emit keyDown(e->key(), e->modifiers());
    // A page is the number of default-height rows that fit, less one, and at least one; a
    // 200-pixel viewport with 20-pixel rows gives 9.
    const int page = qMax(1, viewport()->height() / qMax(1, m_defaultRowHeight) - 1);
    int target = -1;
    switch (e->key()) {
    case Qt::Key_Up:
        target = nextVisibleRow(m_row, -1);
        break;
    case Qt::Key_Down:
        target = nextVisibleRow(m_row, 1);
        break;
    case Qt::Key_PageUp:
        target = m_row;
        for (int k = 0; k < page; ++k)
            if (int r = nextVisibleRow(target, -1); r > 0)
                target = r;
        break;
    case Qt::Key_PageDown:
        target = m_row;
        for (int k = 0; k < page; ++k)
            if (int r = nextVisibleRow(target, 1); r > 0)
                target = r;
        break;
    case Qt::Key_Home:
        // Searching from 0 and from RowCount lands on the first and last shown data rows.
        target = nextVisibleRow(0, 1);
        break;
    case Qt::Key_End:
        target = nextVisibleRow(RowCount(), -1);
        break;
    case Qt::Key_Left:
        // Only the nearest shown column is tried; if SelectCell refuses it, the selection stays
        // where it is.
        for (int c = m_col - 1; c >= 0; --c)
            if (!isColumnHidden(c)) {
                SelectCell(c, m_row);
                break;
            }
        return;
    case Qt::Key_Right:
        for (int c = m_col + 1; c < ColCount(); ++c)
            if (!isColumnHidden(c)) {
                SelectCell(c, m_row);
                break;
            }
        return;
    default:
        // Other keys are ignored so that they reach the parent.
        e->ignore();
        return;
    }
    if (target > 0 && target != m_row) {
        // A refused row is stepped over in the direction of travel.
        const int step = target < m_row ? -1 : 1;
        // Example: pressing Down on row 3 when row 4 is refused tries 5, then each following shown
        // row, until one is accepted or the rows run out.
        for (int r = target; r >= 1 && r < RowCount(); r = nextVisibleRow(r, step))
            if (SelectCell(m_col, r))
                break;
    }
}
