#pragma once
// What the recipient list decides: which recipients it lists (by the first kana of the reading and
// the list flag) with the care level and period of their latest certification, deleting a
// recipient with its four histories, and where the selection goes after the recipient screen
// closed. The widget shows Rows under the titles and one empty row after them.

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

class Prompter;
class TDM1;

class RiyousyaListLogic
{
public:
    // Columns of a row (the grid's columns).
    enum Col {
        ColNo = 0,
        ColId = 1,
        ColListUp = 2,
        ColName = 3,
        ColKana = 4,
        ColSex = 5,
        ColBirthDay = 6,
        ColKaigodo = 7,
        ColStart = 8,
        ColEnd = 9,
        ColumnCount = 10
    };
    static constexpr int KanaAll = 11; // すべて

    RiyousyaListLogic(TDM1 &dm, Prompter &prompter);

    // The conditions on the first character of the reading, for KanaIndex 1..10 (ア行 … ワ行).
    static const std::array<QStringList, 10> KanaInitials;
    static QString KanaInitialFilter(int kanaIndex);

    int KanaIndex = KanaAll;
    bool ShowAll = false;      // chkList: also the recipients not shown in the lists
    QVector<QStringList> Rows; // the data rows, grid row 1 on
    QString DisplayCount = QStringLiteral("表示数");

    // The list statement for the current choice.
    QStringList listSql() const;
    // Reads the list. Throws on a database error (the rows are then empty).
    void FillGrid();
    // After the recipient screen closed: re-reads and returns the row (0-based) to select.
    int RefreshList(bool added, int currentRow);

    // The id of a data row; false for the trailing empty row.
    bool idOfRow(int row, int &id) const;
    // 削除 of the row: the questions, then the recipient and its histories go. True when it was
    // deleted (the row is gone from Rows).
    bool deleteRecipient(int row);

private:
    TDM1 &m_dm;
    Prompter &m_prompter;
};
