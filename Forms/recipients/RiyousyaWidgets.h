#pragma once
// Small widgets the recipient screens share: a combo that shows a ComboState (items "code<TAB>…"
// painted as their name) and the history grid with its header row, hidden spare row and ordinal
// column.

#include "RiyousyaEditing.h"
#include "StringGridEx.h"

#include <QComboBox>

#include <functional>

class QLabel;

class StateCombo : public QComboBox
{
    Q_OBJECT
public:
    // What an item shows; the default is field 1 (the name).
    using DisplayFn = std::function<QString(const QString &item)>;
    explicit StateCombo(QWidget *parent = nullptr, DisplayFn display = {});
    // Shows the items and the selection of State (the item list is rebuilt only when it changed).
    void showState(const ComboState &state);

private:
    DisplayFn m_display;
    QStringList m_items;
};

// "code|name" of an establishment item (id, code, name), "code|name|class name" when the item
// carries a service class as its field 3.
QString CodeBarName(const QString &item);

// A history grid: row 0 the titles, row 1 the hidden spare row, the data from row 2.
class HistoryGrid : public TStringGridEx
{
    Q_OBJECT
public:
    struct Column
    {
        QString caption;
        int width; // -1 hidden
        Qt::Alignment align = Qt::AlignLeft;
    };
    HistoryGrid(const QVector<Column> &columns, QWidget *parent = nullptr);
    // Code cells painted as names: column -> name of the stored text.
    void setCellNames(int col, std::function<QString(const QString &)> name);
    // Shows the rows and the selection.
    void showRows(const HistoryRows &rows);

private:
    QHash<int, std::function<QString(const QString &)>> m_names;
};

// A caption label of the input panels.
QLabel *CaptionLabel(const QString &text, QWidget *parent);
