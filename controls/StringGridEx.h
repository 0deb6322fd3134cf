#pragma once
// TStringGridEx: the string grid with a column collection that the screens list their rows in.
// Cells hold strings, addressed as Cells(col, row); row 0 is the fixed title row (shown as the
// header, its cells are the column captions); whole rows are selected and painted white on
// $E08038; a draw hook may change what a cell shows (a code painted as its name) or paint it
// itself. No cell is edited in place. TMOStringGrid is the same grid under its own class name.

#include <QColor>
#include <QHeaderView>
#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

class TStringGridEx;
class StringGridModel;

class TGridColumn
{
public:
    QString Caption() const;           // the title cell (row 0)
    void SetCaption(const QString &s);
    void SetWidth(int w); // -1: hidden (its cells still hold data)
    Qt::Alignment Alignment() const { return m_alignment; } // horizontal part
    void SetAlignment(Qt::Alignment a);
    QColor Color() const { return m_color; }
    void SetColor(const QColor &c);
    QColor FontColor() const { return m_fontColor; }
    void SetFontColor(const QColor &c);
    // The upper title of a two-level header; neighbouring columns with the same text share it.
    QString Heading() const { return m_heading; }
    void SetHeading(const QString &s);

private:
    friend class TStringGridEx;
    TStringGridEx *m_grid = nullptr;
    int m_index = 0;
    int m_width = 64;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    QColor m_color = Qt::white;
    QColor m_fontColor = Qt::black;
    QString m_heading;
};

class TStringGridEx : public QTableView
{
    Q_OBJECT
public:
    // Paints a cell itself; returns false to leave it to the default painting.
    using DrawCellHandler =
        std::function<bool(QPainter &p, int col, int row, const QRect &rect, bool selected)>;
    // The text a cell shows (default: its stored text).
    using CellTextHandler = std::function<QString(int col, int row, const QString &stored)>;
    // Whether (col, row) may become the current cell.
    using SelectCellHandler = std::function<bool(int col, int row)>;

    explicit TStringGridEx(QWidget *parent = nullptr);
    ~TStringGridEx() override;

    // --- cells and size ---
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString &text);
    int RowCount() const { return int(m_cells.size()); }
    void SetRowCount(int n); // at least 2: the title row and one more
    int ColCount() const { return int(m_columns.size()); }
    void SetColCount(int n);
    void SetFixedCols(int n);
    TGridColumn &Columns(int col) { return *m_columns.at(size_t(col)); }
    const TGridColumn &Columns(int col) const { return *m_columns.at(size_t(col)); }
    // Empties every cell of the data rows (titles stay).
    void ClearRows();

    // --- rows ---
    void SetDefaultRowHeight(int h);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int h); // h <= 0 hides the row; row 0 is the title height
    int HeaderLevels() const { return m_headerLevels; }
    void SetHeaderLevels(int levels); // 1 or 2

    // --- current cell ---
    int Row() const { return m_row; }
    bool SetRow(int row); // asks the select hook; false when refused or out of range
    int Col() const { return m_col; }
    bool SetCol(int col);
    bool SelectCell(int col, int row);
    // The selected row's background ($E08038 unless a screen asks for another).
    void SetSelectedColor(const QColor &c);
    void SetRowSelect(bool on);
    // The cell under a point of the viewport; false when there is none.
    bool MouseToCell(const QPoint &viewportPos, int &col, int &row) const;
    QRect CellRect(int col, int row) const; // viewport coordinates (row >= 1)

    // --- hooks ---
    void SetOnDrawCell(DrawCellHandler h) { m_onDrawCell = std::move(h); }
    void SetOnCellText(CellTextHandler h) { m_onCellText = std::move(h); }
    void SetOnSelectCell(SelectCellHandler h) { m_onSelectCell = std::move(h); }
    QString DisplayText(int col, int row) const;
    // The standard look of a cell, for draw hooks that only change part of it.
    void DefaultDrawCell(QPainter &p, int col, const QRect &rect, bool selected, const QString &text) const;

    // Suspends painting while many cells change.
    void BeginUpdate();
    void EndUpdate();

signals:
    void cellSelected(int col, int row);
    void dblClick(); // after mouseDown of the second press
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &viewportPos);
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    friend class TGridColumn;
    friend class GridCellDelegate;
    void columnChanged(int col);
    int nextVisibleRow(int from, int step) const;
    void updateHeaderHeight();

    StringGridModel *m_model;
    std::vector<QStringList> m_cells; // by row, each ColCount long
    std::vector<std::unique_ptr<TGridColumn>> m_columns;
    int m_row = 1;
    int m_col = 0;
    int m_fixedCols = 0;
    bool m_rowSelect = true;
    QColor m_selectedColor;
    int m_defaultRowHeight = 24;
    int m_titleHeight = 24;
    int m_headerLevels = 1;
    int m_updateDepth = 0;
    DrawCellHandler m_onDrawCell;
    CellTextHandler m_onCellText;
    SelectCellHandler m_onSelectCell;
};

class TMOStringGrid : public TStringGridEx
{
    Q_OBJECT
public:
    using TStringGridEx::TStringGridEx;
};
