/*
 * Builds the recipient list screen: four title buttons, eleven kana buttons with the list-flag
 * checkbox, and a grid fed from RiyousyaListLogic. Each filter change sets KanaIndex or ShowAll on
 * the logic, re-reads through FillGrid, then copies Rows into grid rows 1 onward with one blank
 * row after them. Grid row r is logic row r - 1, which is why every handler passes GridList->Row()
 * - 1. Adding and editing share one recipient screen whose closed signal re-reads the list.
 * Printing runs a selection dialog, then opens one of three reports, each kept for reuse.
 */
#include "FormRiyousyaList.h"

#include "BgrColor.h"
#include "BitCheckBox.h"
#include "FormRiyousya.h"
#include "FormRiyousyaListLogic.h"
#include "FormRiyousyaPrint.h"
#include "Prompter.h"
#include "RepRiyousyaList.h"
#include "RepRiyousyaListKaigodo.h"
#include "RepRiyousyaListTantousya.h"
#include "RiyousyaEditing.h"
#include "ScreenContext.h"
#include "ShineSpdBtn.h"
#include "StringGridEx.h"
#include "UnitCodeTable.h"
#include "UnitGlobalGui.h"
#include "plButton.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using L = RiyousyaListLogic;

namespace {
// The hourglass while the list is read, restored however the read ends.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

// The logic gets the context's data module and prompter. The filter group goes above the grid, and
// the grid takes the remaining height through its stretch factor of 1.
TfrmRiyousyaList::TfrmRiyousyaList(ScreenContext &context, QWidget *owner)
    : TfrmBase(context, owner)
    , m_context(context)
    , m_logic(std::make_unique<L>(context.dm, context.prompter))
{
    setObjectName(u"frmRiyousyaList"_s);
    setWindowTitle(u"利用者一覧"_s);

    btnEdit = AddTitleButton(u"btnEdit"_s, u"詳細"_s);
    btnAddNew = AddTitleButton(u"btnAddNew"_s, u"新規"_s);
    btnDelete = AddTitleButton(u"btnDelete"_s, u"削除"_s);
    btnPrint = AddTitleButton(u"btnPrint"_s, u"印刷"_s);
    connect(btnEdit, &TplButton::clicked, this, &TfrmRiyousyaList::btnEditClick);
    connect(btnAddNew, &TplButton::clicked, this, &TfrmRiyousyaList::btnAddNewClick);
    connect(btnDelete, &TplButton::clicked, this, &TfrmRiyousyaList::btnDeleteClick);
    connect(btnPrint, &TplButton::clicked, this, &TfrmRiyousyaList::btnPrintClick);

    auto *v = new QVBoxLayout(Client);
    v->setContentsMargins(6, 6, 6, 6);
    auto *filter = new QGroupBox(u"表示条件"_s, Client);
    auto *fh = new QHBoxLayout(filter);
    const QStringList captions{u"ア行"_s, u"カ行"_s, u"サ行"_s, u"タ行"_s, u"ナ行"_s, u"ハ行"_s,
                               u"マ行"_s, u"ヤ行"_s, u"ラ行"_s, u"ワ行"_s, u"すべて"_s};
    const QStringList names{u"sbA"_s, u"sbKa"_s, u"sbSa"_s, u"sbTa"_s, u"sbNa"_s, u"sbHa"_s,
                            u"sbMa"_s, u"sbYa"_s, u"sbRa"_s, u"sbWa"_s, u"sbAll"_s};
    // Tags run 1..11 in caption order: tags 1..10 index KanaInitials in the logic, and tag 11
    // equals L::KanaAll.
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new TShineSpeedButton(filter);
        b->setObjectName(names[i]);
        b->SetCaption(captions[i]);
        b->SetGroupIndex(1);
        b->SetTag(i + 1);
        // Index 10 is すべて, which gets a wider face (64 px against 52) for its longer caption.
        b->setFixedSize(i == 10 ? 64 : 52, 28);
        // A dark face when pressed, so the light caption of the pressed button reads.
        b->PressedColors().SetColor(fromBgr(SectionHeadBgr));
        connect(b, &TShineSpeedButton::clicked, this, &TfrmRiyousyaList::KanaButtonClick);
        KanaButtons << b;
        fh->addWidget(b);
    }
    fh->addSpacing(16);
    chkList = new TBitCheckBox(u"現在有効でない利用者も表示する"_s, filter);
    chkList->setObjectName(u"chkList"_s);
    connect(chkList, &QCheckBox::clicked, this, &TfrmRiyousyaList::chkListClick);
    fh->addWidget(chkList);
    fh->addStretch();
    LabelDisplayCount = new QLabel(u"表示数"_s, filter);
    LabelDisplayCount->setObjectName(u"LabelDisplayCount"_s);
    fh->addWidget(LabelDisplayCount);
    v->addWidget(filter);

    GridList = new TStringGridEx(Client);
    GridList->setObjectName(u"GridList"_s);
    // The column count comes from the logic, so grid columns and the entries of each row stay
    // index-aligned. The caption and width pairs below must follow the Col order.
    GridList->SetColCount(L::ColumnCount);
    const QList<QPair<QString, int>> columns{
        {u"NO"_s, 32},       {u"ID"_s, -1},        {u"有効"_s, 33},     {u"氏名"_s, 115},
        {u"ふりがな"_s, 117}, {u"性別"_s, 34},       {u"生年月日"_s, 112}, {u"要介護度"_s, 81},
        {u"認定有効期間（開始）"_s, 140}, {u"認定有効期間（終了）"_s, 139}};
    for (int c = 0; c < columns.size(); ++c) {
        GridList->Columns(c).SetCaption(columns[c].first);
        GridList->Columns(c).SetWidth(columns[c].second);
    }
    // Applies to data rows only: the sex code is shown as its name, and the list flag shows no
    // text because the draw callback paints it as a circle. Header cells pass through unchanged.
    GridList->SetOnCellText([](int col, int row, const QString &stored) {
        if (row >= 1 && col == L::ColSex)
            return GetSeibetuName(stored.toInt());
        if (row >= 1 && col == L::ColListUp)
            return QString();
        return stored;
    });
    // A row counts as data when its ID cell parses as an integer. The trailing blank row fails
    // that test, and the header row returns false before any custom drawing.
    GridList->SetOnDrawCell([this](QPainter &p, int col, int row, const QRect &rect, bool selected) {
        if (row < 1)
            return false;
        bool isId = false;
        GridList->Cells(L::ColId, row).toInt(&isId);
        if (col == L::ColNo && !isId) {
            // The marker of the empty row after the data.
            GridList->DefaultDrawCell(p, col, rect, false, QString());
            p.setPen(Qt::darkGray);
            p.drawText(rect, Qt::AlignCenter, u"＊"_s);
            return true;
        }
        // The circle is filled when the stored flag is 1 or more and hollow for 0. It is 12×12 and
        // centred in the cell.
        if (col == L::ColListUp && isId) {
            p.fillRect(rect, selected ? fromBgr(kSelectedRowBgr) : GridList->Columns(col).Color());
            const bool on = GridList->Cells(col, row).toInt() >= 1;
            const QRect mark(rect.center() - QPoint(6, 6), QSize(12, 12));
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(on ? fromBgr(ListUpOnFrameBgr) : fromBgr(ListUpOffFrameBgr));
            p.setBrush(on ? fromBgr(ListUpOnFillBgr) : Qt::transparent);
            p.drawEllipse(mark);
            return true;
        }
        // Code 1 is drawn blue, code 2 red and anything else black. Selected cells are left to the
        // normal drawing.
        if (col == L::ColSex && !selected) {
            const int code = GridList->Cells(col, row).toInt();
            p.fillRect(rect, GridList->Columns(col).Color());
            p.setPen(code == 1 ? fromBgr(BlueBgr) : code == 2 ? fromBgr(RedBgr) : Qt::black);
            p.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, GetSeibetuName(code));
            return true;
        }
        return false;
    });
    connect(GridList, &TStringGridEx::dblClick, this, &TfrmRiyousyaList::GridListDblClick);
    v->addWidget(GridList, 1);

    // Before the first read the checkbox is off, すべて is down and KanaIndex is KanaAll. The first
    // list therefore shows every reading, but only recipients whose list flag is set or NULL.
    FormCreate();
    chkList->SetChecked(false);
    KanaButtons.last()->SetDown(true);
    SetKanaButtonColors(KanaButtons.last());
    m_logic->KanaIndex = L::KanaAll;
    FillGrid();
}

TfrmRiyousyaList::~TfrmRiyousyaList() = default;

// The pressed button uses the highlight colour both idle and active. The others use button text,
// turning to highlight when active.
void TfrmRiyousyaList::SetKanaButtonColors(TShineSpeedButton *pressed)
{
    for (TShineSpeedButton *b : std::as_const(KanaButtons)) {
        b->SetFontColor(b == pressed ? SysColor::btnHighlight() : SysColor::btnText());
        b->SetActiveFontColor(b == pressed ? SysColor::btnHighlight() : SysColor::highlight());
    }
}

void TfrmRiyousyaList::KanaButtonClick()
{
    // Returns without doing anything when the slot is not reached from a kana button.
    auto *b = qobject_cast<TShineSpeedButton *>(sender());
    if (!b)
        return;
    b->SetDown(true);
    SetKanaButtonColors(b);
    m_logic->KanaIndex = b->Tag();
    FillGrid();
}

void TfrmRiyousyaList::chkListClick()
{
    FillGrid();
}

// ShowAll is read from the checkbox at every read. On an exception Rows is emptied, so the grid
// shows only the blank row. showRows runs on both paths, so the count label always matches Rows.
void TfrmRiyousyaList::FillGrid()
{
    WaitCursor wait;
    m_logic->ShowAll = chkList->Checked();
    try {
        m_logic->FillGrid();
    } catch (const std::exception &e) {
        m_logic->Rows.clear();
        m_context.prompter.ShowErrorMessage(u"利用者一覧を読み込めませんでした。\n\r"_s + errorText(e));
    }
    showRows();
}

void TfrmRiyousyaList::showRows()
{
    GridList->BeginUpdate();
    // The row count is the data rows plus the header and the trailing blank row. For example, 3
    // data rows give 5 grid rows: 0 is the header, 1–3 hold data and 4 is blank.
    GridList->SetRowCount(int(m_logic->Rows.size()) + 2);
    for (int r = 0; r < m_logic->Rows.size(); ++r)
        for (int c = 0; c < L::ColumnCount; ++c)
            GridList->SetCells(c, r + 1, m_logic->Rows.at(r).at(c));
    // The last row is blanked so its ID cell fails the integer test that draws the ＊ marker.
    for (int c = 0; c < L::ColumnCount; ++c)
        GridList->SetCells(c, GridList->RowCount() - 1, QString());
    GridList->EndUpdate();
    LabelDisplayCount->setText(m_logic->DisplayCount);
}

// The grid row becomes a logic row going in and is shifted back coming out. For example, Added
// with 5 data rows selects grid row 5, the last data row.
void TfrmRiyousyaList::RefreshList(bool Added)
{
    const int row = m_logic->RefreshList(Added, GridList->Row() - 1);
    showRows();
    GridList->SetRow(row + 1);
}

// The screen is built only when the QPointer is null, so a deleted screen is rebuilt on the next
// open. An id of -1 loads an empty new recipient.
void TfrmRiyousyaList::openRecipient(int id)
{
    if (!m_riyousya) {
        m_riyousya = new TfrmRiyousya(m_context, this);
        connect(m_riyousya, &TfrmRiyousya::closed, this, &TfrmRiyousyaList::RefreshList);
    }
    m_riyousya->LoadRiyousya(id);
    m_context.host.HostScreen(m_riyousya);
}

void TfrmRiyousyaList::btnAddNewClick()
{
    openRecipient(-1);
}

void TfrmRiyousyaList::btnEditClick()
{
    int id = 0;
    // Fails on the trailing blank row or when no data rows exist, and says so instead of opening
    // anything.
    if (!m_logic->idOfRow(GridList->Row() - 1, id)) {
        m_context.prompter.ShowErrorMessage(u"利用者情報を開くことが出来ません。"_s);
        return;
    }
    openRecipient(id);
}

// A data row with a positive id opens for editing. Anything else, including the blank row, starts
// a new recipient.
void TfrmRiyousyaList::GridListDblClick()
{
    int id = 0;
    if (m_logic->idOfRow(GridList->Row() - 1, id) && id > 0)
        btnEditClick();
    else
        btnAddNewClick();
}

// The logic drops the row from Rows without re-reading. For example, deleting grid row 3 of 3 data
// rows leaves RowCount 4, and qMin keeps row 3, which is now the blank row.
void TfrmRiyousyaList::btnDeleteClick()
{
    const int row = GridList->Row();
    bool removed = false;
    {
        WaitCursor wait;
        removed = m_logic->deleteRecipient(row - 1);
    }
    if (!removed)
        return;
    // The numbers and the count stay as they were until the next read.
    const QString count = LabelDisplayCount->text();
    showRows();
    LabelDisplayCount->setText(count);
    GridList->SetRow(qMin(row, GridList->RowCount() - 1));
}

// The chosen values are copied out before the dialog is destroyed. A result of 1 is an accepted
// dialog, and anything else prints nothing. The reports list all recipients only when the checkbox
// is on.
void TfrmRiyousyaList::btnPrintClick()
{
    // Every 印刷 starts a fresh selection, gone before a report opens.
    auto dialog = std::make_unique<TfrmRiyousyaPrint>(m_context, this);
    const int result = PrintDialogHook ? PrintDialogHook(*dialog) : dialog->exec();
    const RiyousyaPrintLogic choice = dialog->logic();
    dialog.reset();
    if (result != 1)
        return;
    const bool all = chkList->Checked();
    switch (choice.Selected) {
    case RiyousyaPrintLogic::List:
        if (!m_list)
            m_list = new TrptRiyousyaList(m_context.dm, m_context.prompter, m_context.clock, nullptr, this);
        m_list->ShowReport(all);
        break;
    case RiyousyaPrintLogic::Tantousya:
        if (!m_tantousyaList)
            m_tantousyaList = new TrptRiyousyaListTantousya(m_context.dm, m_context.prompter, m_context.clock,
                                                            nullptr, this);
        m_tantousyaList->ShowReport(all);
        break;
    case RiyousyaPrintLogic::KaigoHoken: {
        // An empty value means the typed month is not a date; the message quotes the text as
        // typed.
        const auto month = choice.yearMonth();
        if (!month) {
            m_context.prompter.ShowErrorMessage(u"「"_s + choice.Month + u"」は正しい日付ではありません。"_s);
            return;
        }
        if (!m_kaigodoList)
            m_kaigodoList = new TrptRiyousyaListKaigodo(m_context.dm, m_context.prompter, m_context.clock,
                                                        nullptr, this);
        m_kaigodoList->ShowReport(*month, choice.Term);
        break;
    }
    }
}

// Each getter returns null once that report has been deleted, because the members are QPointers.
TrptRiyousyaList *TfrmRiyousyaList::ShownRiyousyaList() const
{
    return m_list;
}

TrptRiyousyaListTantousya *TfrmRiyousyaList::ShownRiyousyaListTantousya() const
{
    return m_tantousyaList;
}

TrptRiyousyaListKaigodo *TfrmRiyousyaList::ShownRiyousyaListKaigodo() const
{
    return m_kaigodoList;
}
