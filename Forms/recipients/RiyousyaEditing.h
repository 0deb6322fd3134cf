#pragma once
#include "MorvintError.h"
// Pieces the recipient screen's editors share: a combo as data (its items "code<TAB>name…" and
// the selected index), the rows of a history grid, the date readings of the inputs and the
// conversions of grid cells to the numbers their columns store.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <exception>

class TQuery;

struct ComboState
{
    QStringList Items;
    int ItemIndex = -1;
    bool Enabled = true;

    bool selected() const { return ItemIndex >= 0 && ItemIndex < Items.size(); }
    QString item() const { return selected() ? Items.at(ItemIndex) : QString(); }
    // Field 0 of the selected item ("" without a selection).
    QString code() const;
    // Field Index of the selected item ("" without a selection).
    QString field(int index) const;
    void selectCode(const QString &code);
    void selectField(int index, const QString &value);
    void clearItems()
    {
        Items.clear();
        ItemIndex = -1;
    }
};

// The data rows of a history grid, first row first (the grid shows them from its row 2), and
// the selected one (-1 when none).
struct HistoryRows
{
    QVector<QStringList> Rows;
    int Selected = -1;

    int count() const { return int(Rows.size()); }
    bool hasSelection() const { return Selected >= 0 && Selected < Rows.size(); }
    QString cell(int row, int col) const { return Rows.value(row).value(col); }
};

// True when Text reads as a date (era forms, Gregorian; "." taken as "/").
bool IsDateText(const QString &text);
// Text with only blanks counts as blank.
inline bool IsBlank(const QString &text) { return text.trimmed().isEmpty(); }
// The leading integer of a text as the program reads numbers with a default ("12" → 12;
// "", "x" → def).
int NumberOr(const QString &text, int def);

// A grid cell stored into an INTEGER column: an empty cell is stored as NULL (a value the
// database held as NULL round-trips), a number as its value; any other text refuses the save
// with a message naming the column.
QVariant StrictInteger(const QString &cell, const QString &column);
// A grid cell that the column reads leniently: 0 when it is not a number.
inline qint64 IntegerOrZero(const QString &cell) { return NumberOr(cell, 0); }
// An amount shown with digit grouping ("1,234") as its integer; empty = 0.
qint64 AmountOf(const QString &text, const QString &column);

// An INTEGER column as cell text: empty for NULL.
QString CellOf(const TQuery &q, const QString &field);
// A yyyymmdd column as era date text; empty when it is no date (0, 99999999, NULL).
QString DateCellOf(const TQuery &q, const QString &field);

// "１．介護保険情報\n\r…": the numbered lines of the warning dialog.
QString NumberedSectionList(const QStringList &names);

// A date input left by the user: a date is rewritten as its era text, a blank stays blank (both
// true); anything else stays as typed (false: the input shows the error colour).
bool NormalizeDateInput(QString &text);

