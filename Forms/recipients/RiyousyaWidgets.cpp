/*
 * Implements the shared recipient widgets. StateCombo mirrors a ComboState and rebuilds its
 * entries only when the item list differs from the one it last showed. HistoryGrid lays out its
 * columns once and then shows a HistoryRows from grid row 2. Its cell-text callback paints the
 * ordinal and any named code columns, while the stored cells keep the raw text.
 */
#include "RiyousyaWidgets.h"

#include "UnitCodeTable.h"
#include "UnitGlobal.h"

#include <QLabel>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

StateCombo::StateCombo(QWidget *parent, DisplayFn display) : QComboBox(parent), m_display(std::move(display))
{
    // Without a display function each item shows its field 1.
    if (!m_display)
        m_display = [](const QString &item) { return GetDelimitedField(u"\t"_s, 1, item); };
    setMaxVisibleItems(20);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
}

void StateCombo::showState(const ComboState &state)
{
    // Signals stay blocked so that showing the state is not reported back as a user choice.
    const QSignalBlocker block(this);
    // Comparing with the cached copy leaves the entries untouched when only the selection changed.
    if (state.Items != m_items) {
        m_items = state.Items;
        clear();
        for (const QString &item : m_items)
            addItem(m_display(item));
    }
    // An ItemIndex outside Items shows no selection.
    setCurrentIndex(state.selected() ? state.ItemIndex : -1);
    setEnabled(state.Enabled);
}

QString CodeBarName(const QString &item)
{
    // "5\t0012\t東" gives "0012|東"; a non-empty field 3 adds the name GetServiceClassName201504
    // gives for its number.
    const QString text = GetDelimitedField(u"\t"_s, 1, item) + u"|"_s + GetDelimitedField(u"\t"_s, 2, item);
    const QString serviceClass = GetDelimitedField(u"\t"_s, 3, item);
    if (serviceClass.isEmpty())
        return text;
    return text + u"|"_s + GetServiceClassName201504(serviceClass.toInt());
}

HistoryGrid::HistoryGrid(const QVector<Column> &columns, QWidget *parent) : TStringGridEx(parent)
{
    SetColCount(int(columns.size()));
    // Two rows exist before any data: row 0 holds the titles and row 1 is kept at height 0.
    SetRowCount(2);
    for (int c = 0; c < columns.size(); ++c) {
        Columns(c).SetCaption(columns[c].caption);
        Columns(c).SetWidth(columns[c].width);
        Columns(c).SetAlignment(columns[c].align);
    }
    SetRowHeights(1, 0);
    SetDefaultRowHeight(22);
    // Rows 0 and 1 show what they store. Column 0 of a data row shows its ordinal, so grid row 2
    // shows 1; a column with a name function shows the name of its stored text.
    SetOnCellText([this](int col, int row, const QString &stored) {
        if (row < 2)
            return stored;
        if (col == 0)
            return QString::number(row - 1);
        if (auto fn = m_names.value(col))
            return fn(stored);
        return stored;
    });
}

void HistoryGrid::setCellNames(int col, std::function<QString(const QString &)> name)
{
    m_names.insert(col, std::move(name));
}

void HistoryGrid::showRows(const HistoryRows &rows)
{
    const QSignalBlocker block(this);
    BeginUpdate();
    // The row count is always 2 plus the rows, so an empty history leaves only the titles and the
    // spare row.
    SetRowCount(2 + rows.count());
    for (int r = 0; r < rows.count(); ++r)
        for (int c = 0; c < ColCount(); ++c)
            SetCells(c, r + 2, rows.cell(r, c));
    // Row 1 is set back to height 0 after the rows are rebuilt.
    SetRowHeights(1, 0);
    EndUpdate();
    // Row r of the history is grid row r + 2; with no selection the grid's current cell stays
    // where it was.
    if (rows.hasSelection())
        SelectCell(0, rows.Selected + 2);
}

QLabel *CaptionLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}
