/*
 * Qt Test cases for the string grid controls and the bit check box. They cover cell storage with
 * the title row kept as the header, hidden columns and rows, a selection hook that can refuse
 * rows, and mouse and keyboard selection with their signals. They also cover painted colours, the
 * text and draw hooks, and the free row insert and delete helpers. Each case builds its own grid
 * through fill and reads it back through Cells, column or the model. Cases that read pixels or
 * send mouse events first show the widget and wait until it is exposed.
 */
#include "BgrColor.h"
#include "BitCheckBox.h"
#include "StringGridEx.h"
#include "UnitGrid.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestGrid : public QObject
{
    Q_OBJECT
private slots:
    void cellsTitlesAndSize();
    void hiddenColumnsAndRowsKeepTheirData();
    void selectHookRefusesTitleAndSpareRows();
    void mouseSelectsTheWholeRowAndReports();
    void keysStepOverHiddenRows();
    void selectedRowIsPaintedWhiteOnBlue();
    void drawHooksDecideWhatACellShows();
    void deleteRow_data();
    void deleteRow();
    void insertRow_data();
    void insertRow();
    void rowHelpersKeepTheSpareRowHidden();
    void moGridUsesTheSameHelpers();
    void bitCheckBox();
};

// A monthly-screen grid: title row, hidden spare row 1, data rows from 2 holding "r<row>c<col>".
static void fill(TStringGridEx &g, int rows, int cols = 3)
{
    // Column count is set first so that the caption and cell loops below find every column.
    // Captions land in row 0, which Cells(c, 0) later reads back, and the data loop starts at row
    // 1, so the title row is never overwritten.
    g.SetColCount(cols);
    g.SetRowCount(rows);
    for (int c = 0; c < cols; ++c) {
        g.Columns(c).SetCaption(u"T%1"_s.arg(c));
        for (int r = 1; r < rows; ++r)
            g.SetCells(c, r, u"r%1c%2"_s.arg(r).arg(c));
    }
}

// Reads every row from 0, title included, which is why the expected lists in the delete and insert
// cases start with "T0".
static QStringList column(const TStringGridEx &g, int col)
{
    QStringList out;
    for (int r = 0; r < g.RowCount(); ++r)
        out << g.Cells(col, r);
    return out;
}

void TestGrid::cellsTitlesAndSize()
{
    TStringGridEx g;
    // fill(g, 4) gives three columns and rows 0 to 3: row 0 holds the captions T0..T2 and rows 1
    // to 3 hold "r<row>c<col>".
    fill(g, 4);
    QCOMPARE(g.RowCount(), 4);
    QCOMPARE(g.ColCount(), 3);
    QCOMPARE(g.Cells(1, 0), u"T1"_s);
    QCOMPARE(g.Columns(1).Caption(), u"T1"_s);
    // The caption is also served as the model's horizontal header, so the header and Cells(col, 0)
    // show the same text.
    QCOMPARE(g.model()->headerData(1, Qt::Horizontal).toString(), u"T1"_s);
    QCOMPARE(g.model()->rowCount(), 3); // the title row is the header
    QCOMPARE(g.Cells(2, 3), u"r3c2"_s);
    // (9, 9) lies outside both the 3 columns and the 4 rows; the read gives an empty string rather
    // than failing.
    QCOMPARE(g.Cells(9, 9), QString());
    // Asking for one row is raised to two, and the data in row 1 survives the shrink.
    g.SetRowCount(1);
    QCOMPARE(g.RowCount(), 2); // title row and one more at least
    QCOMPARE(g.Cells(0, 1), u"r1c0"_s);
    // ClearRows empties the data rows only; the captions in row 0 stay.
    g.ClearRows();
    QCOMPARE(g.Cells(0, 1), QString());
    QCOMPARE(g.Cells(0, 0), u"T0"_s);
}

void TestGrid::hiddenColumnsAndRowsKeepTheirData()
{
    TStringGridEx g;
    fill(g, 5);
    // A negative width hides the column without dropping its cells; a positive width shows it
    // again and becomes its width in pixels.
    g.Columns(1).SetWidth(-1);
    QVERIFY(g.isColumnHidden(1));
    QCOMPARE(g.Cells(1, 2), u"r2c1"_s);
    g.Columns(1).SetWidth(40);
    QVERIFY(!g.isColumnHidden(1));
    QCOMPARE(g.columnWidth(1), 40);
    // Row heights take -1 in the same way, and RowHeights reports the -1 back rather than a pixel
    // height.
    g.SetRowHeights(1, -1);
    QCOMPARE(g.RowHeights(1), -1);
    // Because the title row is the header, setting row 0's height sets the horizontal header's
    // height.
    g.SetRowHeights(0, 40);
    QCOMPARE(g.horizontalHeader()->height(), 40);
}

void TestGrid::selectHookRefusesTitleAndSpareRows()
{
    TStringGridEx g;
    fill(g, 5);
    // The hook gets column and row and returns whether the row may be selected. Here rows 0 and 1
    // are refused, and row 5 equals RowCount and lies beyond the grid, so SetRow returns false for
    // each.
    g.SetOnSelectCell([](int, int row) { return row >= 2; });
    QSignalSpy spy(&g, &TStringGridEx::cellSelected);
    QVERIFY(!g.SetRow(1));
    QVERIFY(!g.SetRow(0));
    QVERIFY(!g.SetRow(5));
    QVERIFY(g.SetRow(3));
    QCOMPARE(g.Row(), 3);
    // Only the accepted selection emits cellSelected, with the row as its second argument; refused
    // rows emit nothing.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toInt(), 3);
}

void TestGrid::mouseSelectsTheWholeRowAndReports()
{
    TStringGridEx g;
    fill(g, 6);
    g.resize(300, 250);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QSignalSpy down(&g, &TStringGridEx::mouseDown);
    QSignalSpy dbl(&g, &TStringGridEx::dblClick);
    // Centre of the cell at column 2, row 4, in viewport coordinates, where the mouse events are
    // sent.
    const QPoint p = g.CellRect(2, 4).center();
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, p);
    QCOMPARE(g.Row(), 4);
    QCOMPARE(g.Col(), 2);
    QCOMPARE(down.count(), 1);
    int col, row;
    // The third argument of mouseDown is the click point, and MouseToCell maps it back to a cell,
    // returning false for points outside any row.
    QVERIFY(g.MouseToCell(down.at(0).at(2).toPoint(), col, row));
    QCOMPARE(row, 4);
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, p);
    QCOMPARE(dbl.count(), 1);
    QVERIFY(!g.MouseToCell(QPoint(5, 240), col, row)); // below the last row
}

void TestGrid::keysStepOverHiddenRows()
{
    TStringGridEx g;
    fill(g, 5);
    // Row 1 is both hidden and refused by the hook. From row 2, Up finds no acceptable row above
    // and stays put, Down moves to 3, and End goes to the last row, 4.
    g.SetRowHeights(1, -1);
    g.SetOnSelectCell([](int, int row) { return row >= 2; });
    QVERIFY(g.SetRow(2));
    QSignalSpy keys(&g, &TStringGridEx::keyDown);
    QTest::keyClick(&g, Qt::Key_Up);
    QCOMPARE(g.Row(), 2);
    QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(g.Row(), 3);
    QTest::keyClick(&g, Qt::Key_End);
    QCOMPARE(g.Row(), 4);
    QTest::keyClick(&g, Qt::Key_Delete);
    // keyDown is emitted for all four keys, including Up, which moved nothing, and Delete, which
    // does not move; its first argument is the key code.
    QCOMPARE(keys.count(), 4);
    QCOMPARE(keys.last().at(0).toInt(), int(Qt::Key_Delete));
}

void TestGrid::selectedRowIsPaintedWhiteOnBlue()
{
    TStringGridEx g;
    fill(g, 5);
    g.resize(300, 200);
    g.Columns(0).SetColor(fromBgr(0xEEEEEE));
    g.SetRow(3);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    const QImage img = g.viewport()->grab().toImage();
    const QRect sel = g.CellRect(0, 3);
    // Sampled two pixels in from the cell's top-right corner, off the grid lines. The selected row
    // shows the selection colour instead of the column's own colour, while row 2 keeps the column
    // colour.
    QCOMPARE(QColor(img.pixel(sel.right() - 2, sel.top() + 2)), fromBgr(0xE08038));
    QCOMPARE(QColor(img.pixel(sel.right() - 2, sel.top() + 2)), QColor(0x38, 0x80, 0xE0));
    const QRect other = g.CellRect(0, 2);
    QCOMPARE(QColor(img.pixel(other.right() - 2, other.top() + 2)), QColor(0xEE, 0xEE, 0xEE));
}

void TestGrid::drawHooksDecideWhatACellShows()
{
    TStringGridEx g;
    fill(g, 4);
    g.SetCells(1, 2, u"1"_s);
    // The hook receives the column, the row and the stored text, and returns the text to show.
    // DisplayText and the model's display data go through it, while Cells keeps the stored "1".
    g.SetOnCellText([](int col, int, const QString &stored) {
        return col == 1 && stored == u"1"_s ? u"男"_s : stored;
    });
    QCOMPARE(g.DisplayText(1, 2), u"男"_s);
    QCOMPARE(g.Cells(1, 2), u"1"_s);
    // Model row 1 is grid row 2, because the title row is the header and not a model row.
    QCOMPARE(g.model()->data(g.model()->index(1, 1)).toString(), u"男"_s);

    int painted = 0;
    // Returning true means the hook has drawn the cell itself; returning false, as it does here
    // for every column but 2, leaves the normal drawing.
    g.SetOnDrawCell([&](QPainter &p, int col, int, const QRect &r, bool) {
        if (col != 2)
            return false;
        ++painted;
        p.fillRect(r, Qt::green);
        return true;
    });
    g.resize(300, 200);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    const QImage img = g.viewport()->grab().toImage();
    QVERIFY(painted > 0);
    const QRect r = g.CellRect(2, 2);
    QCOMPARE(QColor(img.pixel(r.center())), QColor(Qt::green));
}

void TestGrid::deleteRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QStringList>("after");
    // fill(g, 5) gives rows 0 to 4. Deleting row 2 moves rows 3 and 4 up, and deleting row 4 drops
    // the last row. Row 0 (the title) and row 5 (equal to RowCount) are refused and leave the grid
    // as it was.
    QTest::newRow("middle") << 2 << true << QStringList{u"T0"_s, u"r1c0"_s, u"r3c0"_s, u"r4c0"_s};
    QTest::newRow("last") << 4 << true << QStringList{u"T0"_s, u"r1c0"_s, u"r2c0"_s, u"r3c0"_s};
    QTest::newRow("title row refused") << 0 << false
                                       << QStringList{u"T0"_s, u"r1c0"_s, u"r2c0"_s, u"r3c0"_s, u"r4c0"_s};
    QTest::newRow("beyond refused") << 5 << false
                                    << QStringList{u"T0"_s, u"r1c0"_s, u"r2c0"_s, u"r3c0"_s, u"r4c0"_s};
}

void TestGrid::deleteRow()
{
    QFETCH(int, row);
    QFETCH(bool, done);
    QFETCH(QStringList, after);
    TStringGridEx g;
    fill(g, 5);
    // DeleteGridRow returns whether a row was removed; the column check then confirms that a
    // refusal changes nothing.
    QCOMPARE(DeleteGridRow(&g, row), done);
    QCOMPARE(column(g, 0), after);
    // Every column moves, not only the first.
    if (done && row == 2)
        QCOMPARE(g.Cells(2, 2), u"r3c2"_s);
}

void TestGrid::insertRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QStringList>("after");
    // fill(g, 4) gives rows 0 to 3. Inserting at 2 pushes r2 and r3 down and leaves an empty row
    // 2. Row 4 equals RowCount and appends an empty last row, and row 5 is refused.
    QTest::newRow("middle") << 2 << true << QStringList{u"T0"_s, u"r1c0"_s, QString(), u"r2c0"_s, u"r3c0"_s};
    QTest::newRow("append at RowCount") << 4 << true
                                        << QStringList{u"T0"_s, u"r1c0"_s, u"r2c0"_s, u"r3c0"_s, QString()};
    QTest::newRow("beyond refused") << 5 << false << QStringList{u"T0"_s, u"r1c0"_s, u"r2c0"_s, u"r3c0"_s};
}

void TestGrid::insertRow()
{
    QFETCH(int, row);
    QFETCH(bool, done);
    QFETCH(QStringList, after);
    TStringGridEx g;
    fill(g, 4);
    QCOMPARE(InsertGridRow(&g, row), done);
    QCOMPARE(column(g, 0), after);
}

void TestGrid::rowHelpersKeepTheSpareRowHidden()
{
    TStringGridEx g;
    // Two rows only: the title and the spare row 1, which is then hidden with height -1.
    fill(g, 2);
    g.SetRowHeights(1, -1);
    // Both inserts go in at row 2, below the spare row, taking RowCount from 2 to 4. The spare row
    // stays hidden and the new rows get a positive height.
    QVERIFY(InsertGridRow(&g, 2));
    QVERIFY(InsertGridRow(&g, 2));
    QCOMPARE(g.RowCount(), 4);
    QCOMPARE(g.RowHeights(1), -1);
    QVERIFY(g.RowHeights(2) > 0);
    // Deleting both inserted rows brings RowCount back to 2 with row 1 still hidden.
    QVERIFY(DeleteGridRow(&g, 2));
    QVERIFY(DeleteGridRow(&g, 2));
    QCOMPARE(g.RowCount(), 2);
    QCOMPARE(g.RowHeights(1), -1);
    QVERIFY(!DeleteGridRow(&g, 1)); // an empty monthly grid keeps its spare row
}

void TestGrid::moGridUsesTheSameHelpers()
{
    // fill takes a TStringGridEx reference, so this grid is passed to it directly.
    TMOStringGrid g;
    fill(g, 3);
    // Inserting at RowCount (3) appends a row, giving 4. Deleting row 1 then moves the old row 2
    // data up into it.
    QVERIFY(InsertMOGridRow(&g, g.RowCount()));
    QCOMPARE(g.RowCount(), 4);
    QVERIFY(DeleteMOGridRow(&g, 1));
    QCOMPARE(g.Cells(0, 1), u"r2c0"_s);
    // Each class reports its own class name through its meta-object.
    QCOMPARE(QByteArray(g.metaObject()->className()), QByteArray("TMOStringGrid"));
    TStringGridEx ex;
    QCOMPARE(QByteArray(ex.metaObject()->className()), QByteArray("TStringGridEx"));
}

void TestGrid::bitCheckBox()
{
    TBitCheckBox c(u"居宅事業所別に印刷"_s);
    QCOMPARE(QByteArray(c.metaObject()->className()), QByteArray("TBitCheckBox"));
    // The tag is also readable as the dynamic property "Tag".
    c.SetTag(3);
    QCOMPARE(c.property("Tag").toInt(), 3);
    QSignalSpy clicks(&c, &TBitCheckBox::clicked);
    // Checking from code emits no clicked signal.
    c.SetChecked(true);
    QCOMPARE(clicks.count(), 0);
    c.resize(200, 24);
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    // A real click at (8, 12) emits clicked once and toggles the box from checked to unchecked.
    QTest::mouseClick(&c, Qt::LeftButton, {}, QPoint(8, 12));
    QCOMPARE(clicks.count(), 1);
    QVERIFY(!c.Checked());
    QCOMPARE(c.Caption(), u"居宅事業所別に印刷"_s);
}

// QTEST_MAIN creates the application and runs the private slots in order. The moc include is
// needed because TestGrid declares Q_OBJECT inside this source file.
QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
