/*
 * Deletes and inserts grid rows by copying cell texts one row along, column by column, and then
 * changing RowCount. Both calls are wrapped in BeginUpdate/EndUpdate so the copying is not
 * painted. Row 0 is never written.
 */
#include "UnitGrid.h"

#include "StringGridEx.h"

bool DeleteGridRow(TStringGridEx *Grid, int Row)
{
    // RowCount() <= 2 means only the title row and one data row are left, and that row is kept.
    if (!Grid || Row < 1 || Row >= Grid->RowCount() || Grid->RowCount() <= 2)
        return false;
    Grid->BeginUpdate();
    // For rows 0..3 and Row 1: row 2 goes to 1 and row 3 goes to 2, then the count drops to 3.
    for (int c = 0; c < Grid->ColCount(); ++c)
        for (int r = Row; r + 1 < Grid->RowCount(); ++r)
            Grid->SetCells(c, r, Grid->Cells(c, r + 1));
    Grid->SetRowCount(Grid->RowCount() - 1);
    Grid->EndUpdate();
    return true;
}

bool InsertGridRow(TStringGridEx *Grid, int Row)
{
    if (!Grid || Row < 1 || Row > Grid->RowCount())
        return false;
    Grid->BeginUpdate();
    Grid->SetRowCount(Grid->RowCount() + 1);
    for (int c = 0; c < Grid->ColCount(); ++c) {
        // Copies from the bottom up, so no row is overwritten before it has moved. With Row == old
        // RowCount the loop does nothing and only the new last row is emptied.
        for (int r = Grid->RowCount() - 1; r > Row; --r)
            Grid->SetCells(c, r, Grid->Cells(c, r - 1));
        Grid->SetCells(c, Row, QString());
    }
    Grid->EndUpdate();
    return true;
}

bool DeleteMOGridRow(TMOStringGrid *Grid, int Row)
{
    return DeleteGridRow(Grid, Row);
}

bool InsertMOGridRow(TMOStringGrid *Grid, int Row)
{
    return InsertGridRow(Grid, Row);
}
