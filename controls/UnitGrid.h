#pragma once
// Row removal and insertion in the string grids. The cells move; row heights stay with their
// row positions (so a hidden spare row 1 stays hidden). The title row 0 is never moved.

class TStringGridEx;
class TMOStringGrid;

// Removes row Row (1 .. RowCount-1): the rows below move up, the grid has one row less.
// Returns false (and changes nothing) for a row outside that range or when only one row is left.
bool DeleteGridRow(TStringGridEx *Grid, int Row);
// Inserts an empty row at Row (1 .. RowCount; RowCount appends): the rows below move down.
bool InsertGridRow(TStringGridEx *Grid, int Row);

bool DeleteMOGridRow(TMOStringGrid *Grid, int Row);
bool InsertMOGridRow(TMOStringGrid *Grid, int Row);
