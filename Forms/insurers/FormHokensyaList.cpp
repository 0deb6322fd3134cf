/*
 * Lists every insurer in a seven-column grid and opens the insurer screen to add or edit one. Row
 * 0 holds the captions, rows 1..n the insurers, and one empty row follows them. Column 1 holds the
 * ID, which tells data rows from the empty row when drawing, editing or double-clicking. Only one
 * insurer screen exists at a time: it is made on first use, and its closed signal refills the grid
 * and picks the row to select.
 */
#include "FormHokensyaList.h"

#include "BgrColor.h"
#include "FormHokensya.h"
#include "FormHokensyaListLogic.h"
#include "JigyousyoLookup.h"
#include "MorvintError.h"
#include "Prompter.h"
#include "ScreenContext.h"
#include "StringGridEx.h"
#include "plButton.h"

#include <QGroupBox>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmHokensyaList::TfrmHokensyaList(ScreenContext &context, QWidget *owner)
    : TfrmBase(context, owner)
    , m_context(context)
    , m_logic(std::make_unique<HokensyaListLogic>(context.dm))
{
    setObjectName(u"frmHokensyaList"_s);
    setWindowTitle(u"保険者情報一覧"_s);
    btnAddNew = AddTitleButton(u"btnAddNew"_s, u"新規"_s);
    btnEdit = AddTitleButton(u"btnEdit"_s, u"詳細"_s);
    auto *main = new QVBoxLayout(Client);
    main->setContentsMargins(8, 6, 8, 6);
    auto *group = new QGroupBox(u"表示条件"_s, Client);
    group->setFixedHeight(40);
    main->addWidget(group);
    GridList = new TStringGridEx(Client);
    GridList->setObjectName(u"GridList"_s);
    GridList->SetColCount(7);
    GridList->SetRowCount(2);
    const QStringList captions{u"NO."_s, u"ID"_s, u"保険者番号"_s, u"保険者名称"_s, u"郵便番号"_s, u"所在地"_s, u"電話番号"_s};
    const QList<int> widths{32, -1, 89, 194, 73, 450, 125};
    for (int c = 0; c < 7; ++c) {
        GridList->Columns(c).SetCaption(captions[c]);
        GridList->Columns(c).SetWidth(widths[c]);
    }
    GridList->Columns(0).SetAlignment(Qt::AlignRight);
    // A row whose ID cell does not parse as a number gets a marker in column 0. Returning false
    // leaves every other cell to normal drawing.
    GridList->SetOnDrawCell([this](QPainter &p, int col, int row, const QRect &rect, bool selected) {
        bool isId = false;
        GridList->Cells(1, row).toInt(&isId);
        if (col != 0 || isId)
            return false;
        // The marker of the trailing empty row.
        GridList->DefaultDrawCell(p, col, rect, selected, QString());
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(fromBgr(EmptyRowMarkerBgr));
        const QPoint c = rect.center();
        // A right-pointing triangle, 7 pixels wide and 12 high, around the cell's centre.
        p.drawPolygon(QPolygon{{c.x() - 3, c.y() - 6}, {c.x() + 4, c.y()}, {c.x() - 3, c.y() + 6}});
        p.restore();
        return true;
    });
    main->addWidget(GridList, 1);
    connect(btnAddNew, &TplButton::clicked, this, &TfrmHokensyaList::btnAddNewClick);
    connect(btnEdit, &TplButton::clicked, this, &TfrmHokensyaList::btnEditClick);
    connect(GridList, &TStringGridEx::dblClick, this, &TfrmHokensyaList::GridListDblClick);
    FormCreate();
    FillGrid();
}

TfrmHokensyaList::~TfrmHokensyaList() = default;

void TfrmHokensyaList::FillGrid()
{
    setCursor(Qt::WaitCursor);
    QList<THokensyaListRow> rows;
    QString failure;
    // A failed query leaves the list empty. The grid is still rebuilt, and the error is shown only
    // after the wait cursor is restored.
    try {
        rows = m_logic->FillGrid();
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    GridList->BeginUpdate();
    // The extra two rows are the caption row and the trailing empty row. For example, 3 insurers
    // give 5 rows: data in 1..3 and the empty row in 4.
    GridList->SetRowCount(int(rows.size()) + 2);
    GridList->ClearRows();
    for (int i = 0; i < rows.size(); ++i) {
        const THokensyaListRow &r = rows.at(i);
        const QStringList cells{QString::number(i + 1), QString::number(r.Id), r.No, r.Name, r.PostNo, r.Address1, r.TelNo};
        for (int c = 0; c < cells.size(); ++c)
            GridList->SetCells(c, i + 1, cells.at(c));
    }
    GridList->EndUpdate();
    unsetCursor();
    if (!failure.isEmpty())
        m_context.prompter.ShowErrorMessage(failure);
}

void TfrmHokensyaList::RefreshList(bool Added)
{
    const int row = GridList->Row();
    FillGrid();
    // After an insert, RowCount - 2 is the last insurer; for example, 4 insurers give 6 rows, so
    // row 4. Otherwise the earlier row is clamped to 1..RowCount-1: row 9 with 3 insurers becomes
    // row 4, the empty row.
    GridList->SetRow(qBound(1, Added ? GridList->RowCount() - 2 : row, GridList->RowCount() - 1));
}

void TfrmHokensyaList::openHokensya(int id)
{
    // The QPointer becomes null once the screen is freed, so the next open makes a new one and
    // connects it again.
    if (!m_hokensya) {
        m_hokensya = new TfrmHokensya(m_context, this);
        connect(m_hokensya, &TfrmHokensya::closed, this, &TfrmHokensyaList::RefreshList);
    }
    m_hokensya->LoadHokensya(id);
    m_context.host.HostScreen(m_hokensya);
}

void TfrmHokensyaList::btnAddNewClick()
{
    openHokensya(-1);
}

void TfrmHokensyaList::btnEditClick()
{
    bool ok = false;
    // The empty row has no ID, so 詳細 there reports that nothing can be opened.
    const int id = GridList->Cells(1, GridList->Row()).toInt(&ok);
    if (!ok) {
        m_context.prompter.ShowErrorMessage(u"保険者情報を開くことが出来ません。"_s);
        return;
    }
    openHokensya(id);
}

void TfrmHokensyaList::GridListDblClick()
{
    bool ok = false;
    const int id = GridList->Cells(1, GridList->Row()).toInt(&ok);
    // A double-click on the empty row, or on an ID of 0 or below, starts a new insurer instead.
    if (!ok || id <= 0)
        btnAddNewClick();
    else
        btnEditClick();
}
