/*
 * Builds the establishment list screen: a filter bar (category combo, number, name, a box that
 * also shows hidden establishments) above a ten-column grid, with title buttons for detail, new,
 * delete and print. The database work belongs to JigyousyoListLogic: each search first calls
 * BuildQuery with the filters, then FillGrid runs that query and showRows copies its Rows into the
 * grid. In the grid, row 0 holds the headings, rows 1..n the establishments and row n+1 an empty
 * row marked with a triangle. Detail, new and double-click open one reused TfrmJigyousyo_201504,
 * and its closed signal calls RefreshList to read the list again.
 */
#include "FormJigyousyoList.h"

#include "BgrColor.h"
#include "BitCheckBox.h"
#include "FormJigyousyoListLogic.h"
#include "FormJigyousyo_201504.h"
#include "JigyousyoLookup.h"
#include "MorvintError.h"
#include "Prompter.h"
#include "RepJigyousyoList.h"
#include "ScreenContext.h"
#include "StringGridEx.h"
#include "TabComboBox.h"
#include "TextInputs.h"
#include "UnitGlobalGui.h"
#include "plButton.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The marker of the trailing empty row (Image1).
void drawEmptyRowMarker(QPainter &p, const QRect &rect)
{
    // The marker is a 13-pixel square centred on the cell, with a triangle pointing right inside
    // it. Example: centre (20,10) gives left 14, top 4, right 26 and bottom 16, so the points are
    // (17,4), (24,10) and (17,16).
    const QRect box(rect.center().x() - 6, rect.center().y() - 6, 13, 13);
    // save and restore keep the pen and brush changes out of the grid's later drawing.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(fromBgr(EmptyRowMarkerBgr));
    p.drawPolygon(QPolygon{{box.left() + 3, box.top()}, {box.right() - 2, box.center().y()}, {box.left() + 3, box.bottom()}});
    p.restore();
}
} // namespace

TfrmJigyousyoList::TfrmJigyousyoList(ScreenContext &context, QWidget *owner)
    : TfrmBase(context, owner)
    , m_context(context)
    , m_logic(std::make_unique<JigyousyoListLogic>(context.dm, context.prompter))
{
    setObjectName(u"frmJigyousyoList"_s);
    setWindowTitle(u"事業所一覧"_s);
    btnEdit = AddTitleButton(u"btnEdit"_s, u"詳細"_s);
    btnAddNew = AddTitleButton(u"btnAddNew"_s, u"新規"_s);
    btnDelete = AddTitleButton(u"btnDelete"_s, u"削除"_s);
    btnPrint = AddTitleButton(u"btnPrint"_s, u"印刷"_s);

    auto *main = new QVBoxLayout(Client);
    main->setContentsMargins(8, 6, 8, 6);
    auto *group = new QGroupBox(u"表示条件"_s, Client);
    auto *g = new QHBoxLayout(group);
    g->addWidget(new QLabel(u"事業所種別"_s, group));
    ComboBoxService = new TTabComboBox(group);
    ComboBoxService->setObjectName(u"ComboBoxService"_s);
    ComboBoxService->setMinimumWidth(200);
    ComboBoxService->installEventFilter(this);
    g->addWidget(ComboBoxService);
    g->addWidget(new QLabel(u"事業所番号"_s, group));
    EditJigyousyoNo = new QLineEdit(group);
    EditJigyousyoNo->setObjectName(u"EditJigyousyoNo"_s);
    EditJigyousyoNo->setMaxLength(10);
    EditJigyousyoNo->setFixedWidth(110);
    EditJigyousyoNo->installEventFilter(this);
    g->addWidget(EditJigyousyoNo);
    g->addWidget(new QLabel(u"事業所名"_s, group));
    EditJigyousyoName = new QLineEdit(group);
    EditJigyousyoName->setObjectName(u"EditJigyousyoName"_s);
    EditJigyousyoName->setMaxLength(100);
    EditJigyousyoName->installEventFilter(this);
    g->addWidget(EditJigyousyoName, 1);
    btnSearch = new TplButton(group);
    btnSearch->setObjectName(u"btnSearch"_s);
    btnSearch->SetButtonStyle(TplButton::bsRoundRect);
    btnSearch->CaptionA().SetCaption(u"検索"_s);
    btnSearch->setFixedSize(80, 28);
    g->addWidget(btnSearch);
    chkList = new TBitCheckBox(u"現在有効でない事業所も表示する"_s, group);
    chkList->setObjectName(u"chkList"_s);
    g->addWidget(chkList);
    LabelDisplayCount = new QLabel(u"表示数"_s, group);
    LabelDisplayCount->setObjectName(u"LabelDisplayCount"_s);
    g->addWidget(LabelDisplayCount);
    main->addWidget(group);

    GridList = new TStringGridEx(Client);
    GridList->setObjectName(u"GridList"_s);
    // Ten columns match the ten captions and widths. The two starting rows are the heading row and
    // the empty row that an empty list shows.
    GridList->SetColCount(10);
    GridList->SetRowCount(2);
    const QStringList captions{u"NO."_s, u"ID"_s, u"事業所番号"_s, u"事業所名"_s, u"郵便番号"_s,
                               u"所在地"_s, u"電話番号"_s, u"ＦＡＸ番号"_s, u"事業区分"_s, u"地域区分"_s};
    const QList<int> widths{32, -1, 85, 225, 70, 239, 95, 97, 64, 64};
    for (int c = 0; c < 10; ++c) {
        GridList->Columns(c).SetCaption(captions[c]);
        GridList->Columns(c).SetWidth(widths[c]);
    }
    GridList->Columns(0).SetAlignment(Qt::AlignRight);
    // Column 1 holds the id as text. A row whose column 1 is no integer, as in the trailing empty
    // row, gets its first cell drawn blank with the marker. Returning false leaves every other
    // cell to the grid's own drawing.
    GridList->SetOnDrawCell([this](QPainter &p, int col, int row, const QRect &rect, bool selected) {
        bool isId = false;
        GridList->Cells(1, row).toInt(&isId);
        if (col != 0 || isId)
            return false;
        GridList->DefaultDrawCell(p, col, rect, selected, QString());
        drawEmptyRowMarker(p, rect);
        return true;
    });
    main->addWidget(GridList, 1);

    // The searched text is sent to the database as Shift-JIS.
    GuardTextEdit(EditJigyousyoNo, u"事業所番号"_s, m_context.prompter);
    GuardTextEdit(EditJigyousyoName, u"事業所名"_s, m_context.prompter);
    connect(btnSearch, &TplButton::clicked, this, &TfrmJigyousyoList::btnSearchClick);
    // Ticking or unticking the box reruns the search with the filters as they are typed now,
    // including the text check.
    connect(chkList, &QCheckBox::clicked, this, &TfrmJigyousyoList::btnSearchClick);
    connect(btnEdit, &TplButton::clicked, this, &TfrmJigyousyoList::btnEditClick);
    connect(btnAddNew, &TplButton::clicked, this, &TfrmJigyousyoList::btnAddNewClick);
    connect(btnDelete, &TplButton::clicked, this, &TfrmJigyousyoList::btnDeleteClick);
    connect(btnPrint, &TplButton::clicked, this, &TfrmJigyousyoList::btnPrintClick);
    connect(GridList, &TStringGridEx::dblClick, this, &TfrmJigyousyoList::GridListDblClick);

    // After FormCreate, the filters get their start values and the grid is filled once: combo
    // index 0, no text, and hidden establishments left out.
    FormCreate();
    chkList->SetChecked(false);
    FillJigyouTypeCombo(ComboBoxService, 255);
    // Every combo item is visible without scrolling.
    ComboBoxService->setMaxVisibleItems(ComboBoxService->count());
    ComboBoxService->setCurrentIndex(0);
    m_logic->BuildQuery(-1, QString(), QString(), false);
    FillGrid();
}

TfrmJigyousyoList::~TfrmJigyousyoList() = default;

bool TfrmJigyousyoList::eventFilter(QObject *watched, QEvent *event)
{
    // Only the three filter inputs change colour on focus. Every event still goes on to TfrmBase.
    if (watched == ComboBoxService || watched == EditJigyousyoNo || watched == EditJigyousyoName) {
        if (event->type() == QEvent::FocusIn)
            SetInputEnterColor(static_cast<QWidget *>(watched));
        else if (event->type() == QEvent::FocusOut)
            SetInputExitColor(static_cast<QWidget *>(watched));
    }
    return TfrmBase::eventFilter(watched, event);
}

// The grid gets rows.size()+2 rows: the heading row 0, the establishments at 1..n and the empty
// row n+1. Example: 3 rows give RowCount 5, NO. values 1 to 3 and an empty row 4.
void TfrmJigyousyoList::showRows()
{
    const QList<TJigyousyoListRow> &rows = m_logic->Rows;
    GridList->BeginUpdate();
    GridList->SetRowCount(int(rows.size()) + 2);
    GridList->ClearRows();
    for (int i = 0; i < rows.size(); ++i) {
        const TJigyousyoListRow &r = rows.at(i);
        const int row = i + 1;
        const QStringList cells{QString::number(row), QString::number(r.Id), r.Code, r.Name, r.PostNo,
                                r.Address, r.TelNo, r.FaxNo, r.Kubun, r.Tiiki};
        for (int c = 0; c < cells.size(); ++c)
            GridList->SetCells(c, row, cells.at(c));
    }
    GridList->EndUpdate();
    LabelDisplayCount->setText(JigyousyoListLogic::CountText(int(rows.size())));
}

// On a database error, the rows are cleared before showRows so the grid and the count show an
// empty list. The wait cursor is removed before the message box opens.
void TfrmJigyousyoList::FillGrid()
{
    setCursor(Qt::WaitCursor);
    try {
        m_logic->FillGrid();
    } catch (const std::exception &e) {
        m_logic->Rows.clear();
        showRows();
        unsetCursor();
        m_context.prompter.ShowErrorMessage(u"事業所一覧を読み込めませんでした。\n\r"_s + errorText(e));
        return;
    }
    showRows();
    unsetCursor();
}

void TfrmJigyousyoList::selectRow(int row)
{
    // Keeps the selection between row 1 and the last row, which is the empty one, because row 0 is
    // the heading. Example: a list of 2 has RowCount 4, so asking for 7 selects 3 and asking for 0
    // selects 1.
    GridList->SetRow(qBound(1, row, GridList->RowCount() - 1));
}

void TfrmJigyousyoList::btnSearchClick()
{
    // Refused characters stop the search before the query changes, so the grid keeps the previous
    // search's rows.
    if (!CheckTextInputs({EditJigyousyoNo, EditJigyousyoName}, m_context.prompter))
        return;
    // CategoryOfItem reads the code before the tab in the combo text. The 255 item, and any text
    // that is no number, search every category.
    m_logic->BuildQuery(JigyousyoListLogic::CategoryOfItem(ComboBoxService->currentText()),
                        EditJigyousyoNo->text(), EditJigyousyoName->text(), chkList->Checked());
    FillGrid();
}

void TfrmJigyousyoList::RefreshList(bool Added)
{
    // After an insert, the category and text filters are reset so they no longer narrow the list.
    // RowCount()-2 is the last establishment row (n of n+2 rows); with an empty list it clamps to
    // the empty row 1.
    if (Added) {
        ComboBoxService->setCurrentIndex(0);
        EditJigyousyoNo->clear();
        EditJigyousyoName->clear();
        m_logic->BuildQuery(-1, QString(), QString(), chkList->Checked());
        FillGrid();
        selectRow(GridList->RowCount() - 2);
        return;
    }
    // Otherwise the row index, not the id, is kept across the refill, and selectRow clamps it if
    // the list got shorter.
    const int row = GridList->Row();
    FillGrid();
    selectRow(row);
}

int TfrmJigyousyoList::selectedId(bool *ok) const
{
    // The id comes from column 1 of the selected row. ok is false for the heading row and the
    // empty row, whose cell is no number.
    return GridList->Cells(1, GridList->Row()).toInt(ok);
}

void TfrmJigyousyoList::openJigyousyo(int id)
{
    // QPointer turns null once the screen is destroyed, and a new screen is made then. The closed
    // connection is made only together with the screen, so later opens do not add it again.
    if (!m_jigyousyo) {
        m_jigyousyo = new TfrmJigyousyo_201504(m_context, this);
        connect(m_jigyousyo, &TfrmJigyousyoBase::closed, this, &TfrmJigyousyoList::RefreshList);
    }
    // LoadJigyousyo comes before HostScreen, as the establishment screen's header asks. An id of
    // -1 opens the screen empty for a new establishment.
    m_jigyousyo->LoadJigyousyo(id);
    m_context.host.HostScreen(m_jigyousyo);
}

void TfrmJigyousyoList::btnAddNewClick()
{
    openJigyousyo(-1);
}

void TfrmJigyousyoList::btnEditClick()
{
    bool ok = false;
    const int id = selectedId(&ok);
    // A selected row with no id (the heading or the empty row) shows an error instead of opening.
    if (!ok) {
        m_context.prompter.ShowErrorMessage(u"事業所情報を開くことが出来ません。"_s);
        return;
    }
    openJigyousyo(id);
}

void TfrmJigyousyoList::GridListDblClick()
{
    bool ok = false;
    int id = selectedId(&ok);
    // A row with no id becomes -1, so the empty row starts a new establishment and a stored one
    // opens its detail. btnEditClick reads the selection again itself.
    if (!ok)
        id = -1;
    if (id <= 0)
        btnAddNewClick();
    else
        btnEditClick();
}

void TfrmJigyousyoList::btnDeleteClick()
{
    bool ok = false;
    const int id = selectedId(&ok);
    // Nothing happens for the heading row or the empty row. The row index is taken before Delete,
    // which asks its questions and reads Rows again.
    if (!ok)
        return;
    const int row = GridList->Row();
    // Column 3 holds the name that the first question uses.
    const auto result = m_logic->Delete(id, GridList->Cells(3, row));
    // Deleted means Rows was already read again, so showRows and the old index (clamped) select
    // the row that moved up. RefreshFailed means the row is gone but the list was not read, so the
    // grid shows empty. Kept and DeleteFailed leave the grid as it was.
    if (result == JigyousyoListLogic::DeleteResult::Deleted) {
        showRows();
        selectRow(row);
    } else if (result == JigyousyoListLogic::DeleteResult::RefreshFailed) {
        m_logic->Rows.clear();
        showRows();
    }
}

void TfrmJigyousyoList::btnPrintClick()
{
    // The report is made at the first 印刷 and shown again while it lives. QPointer makes a new one
    // after it is destroyed.
    if (!m_report)
        m_report = new TrptJigyousyoList(m_context.dm, m_context.prompter, m_context.clock, nullptr, this);
    m_report->ShowReport();
}

TrptJigyousyoList *TfrmJigyousyoList::ShownJigyousyoList() const
{
    // Null before the first 印刷 and after the report is destroyed.
    return m_report;
}
