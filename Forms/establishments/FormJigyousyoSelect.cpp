/*
 * Builds the 事業所の選択 dialog and connects its widgets to JigyousyoSelectLogic, which holds the rows
 * and their ticks. The combo lists the planning offices for the month. Each choice refills the
 * logic's rows for that office, and showRows copies them into the grid from row 2, with column 1
 * holding "1" or "0" painted as a tick box. Tick clicks, 全選択 and 全選択解除 change the logic and then
 * redraw every row from it, so the grid never holds state of its own. SelectJigyousyo has to set
 * the month before the first fill.
 */
#include "FormJigyousyoSelect.h"

#include "BgrColor.h"
#include "ScreenContext.h"
#include "StringGridEx.h"
#include "TabComboBox.h"
#include "plButton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Logic row i sits at grid row i + 2, and every conversion between grid rows and logic indexes
// uses this offset.
const int FirstDataRow = 2; // row 0 the captions, row 1 a hidden spare

TplButton *makeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new TplButton(parent);
    b->setObjectName(name);
    b->SetButtonStyle(TplButton::bsRoundRect);
    b->CaptionA().SetCaption(caption);
    b->setFixedSize(110, 30);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The tick of column 1: a box, with a check mark when ticked.
void drawTick(QPainter &p, const QRect &cell, bool ticked)
{
    // The 14-pixel box is centred on the cell: for a cell centred at (60, 20) it spans x 53..66
    // and y 13..26.
    const QRect box(cell.center().x() - 7, cell.center().y() - 7, 14, 14);
    // save and restore keep the pen, brush and antialiasing from reaching the cells drawn after
    // this one.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(Qt::white);
    p.drawRect(box);
    if (ticked) {
        p.setPen(QPen(fromBgr(GreenBgr), 2));
        // The mark runs from (3,7) down to (6,10) and then up to (11,3) inside the box, giving a
        // short stroke followed by a long one.
        p.drawPolyline(QPolygon{box.topLeft() + QPoint(3, 7), box.topLeft() + QPoint(6, 10), box.topLeft() + QPoint(11, 3)});
    }
    p.restore();
}
} // namespace

TfrmJigyousyoSelect::TfrmJigyousyoSelect(ScreenContext &context, QWidget *owner)
    : QDialog(owner), m_logic(context.dm, context.prompter)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"事業所の選択"_s);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    resize(645, 474);

    auto *top = new QWidget(this);
    top->setFixedHeight(41);
    auto *label = new QLabel(u"計画作成事業所の選択"_s, top);
    label->setObjectName(u"Label1"_s);
    ComboBoxKeikakuJigyousyo = new TTabComboBox(top);
    ComboBoxKeikakuJigyousyo->setObjectName(u"ComboBoxKeikakuJigyousyo"_s);
    ComboBoxKeikakuJigyousyo->setFixedWidth(297);
    LabelCount = new QLabel(top);
    LabelCount->setObjectName(u"LabelCount"_s);
    LabelCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette blue = LabelCount->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    LabelCount->setPalette(blue);
    auto *topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(8, 4, 8, 4);
    topRow->addWidget(label);
    topRow->addWidget(ComboBoxKeikakuJigyousyo);
    topRow->addStretch(1);
    topRow->addWidget(LabelCount);

    GridList = new TStringGridEx(this);
    GridList->setObjectName(u"GridList"_s);
    GridList->SetColCount(4);
    GridList->SetRowCount(FirstDataRow);
    const struct
    {
        QString caption;
        int width;
        Qt::Alignment align;
    } columns[] = {{u"ID"_s, -1, Qt::AlignLeft},
                   {u"選択"_s, 40, Qt::AlignHCenter},
                   {u"事業所番号"_s, 82, Qt::AlignHCenter},
                   {u"サービス事業所名"_s, 367, Qt::AlignLeft}};
    for (int c = 0; c < 4; ++c) {
        GridList->Columns(c).SetCaption(columns[c].caption);
        GridList->Columns(c).SetWidth(columns[c].width);
        GridList->Columns(c).SetAlignment(columns[c].align);
    }
    GridList->SetRowHeights(1, -1);
    // Only the tick cells of data rows are drawn here. Returning false leaves the captions and the
    // other columns to the grid's own drawing. The background is painted with empty text so the
    // "1"/"0" never shows, and any non-zero value counts as ticked.
    GridList->SetOnDrawCell([this](QPainter &p, int col, int row, const QRect &rect, bool selected) {
        if (col != 1 || row < FirstDataRow)
            return false;
        GridList->DefaultDrawCell(p, col, rect, selected, QString());
        drawTick(p, rect, GridList->Cells(1, row).toInt() != 0);
        return true;
    });
    connect(GridList, &TStringGridEx::mouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, const QPoint &pos) { GridListMouseDown(b, pos); });

    btnAllSelect = makeButton(this, u"btnAllSelect"_s, u"全選択"_s);
    btnAllUnSelect = makeButton(this, u"btnAllUnSelect"_s, u"全選択解除"_s);
    btnOk = makeButton(this, u"btnOk"_s, u"印刷"_s);
    btnCancel = makeButton(this, u"btnCancel"_s, u"キャンセル"_s);
    connect(btnAllSelect, &TplButton::clicked, this, &TfrmJigyousyoSelect::btnAllSelectClick);
    connect(btnAllUnSelect, &TplButton::clicked, this, &TfrmJigyousyoSelect::btnAllUnSelectClick);
    connect(btnOk, &TplButton::clicked, this, &TfrmJigyousyoSelect::btnOkClick);
    connect(btnCancel, &TplButton::clicked, this, &TfrmJigyousyoSelect::btnCancelClick);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 4, 8, 6);
    buttons->addWidget(btnAllSelect);
    buttons->addWidget(btnAllUnSelect);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(GridList, 1);
    layout->addLayout(buttons);

    // activated fires only on a user's choice, not on setCurrentIndex, so FormShow has to fill the
    // list itself.
    connect(ComboBoxKeikakuJigyousyo, &QComboBox::activated, this, [this] { ComboBoxKeikakuJigyousyoChange(); });
}

int TfrmJigyousyoSelect::SelectJigyousyo(int KyufuMonth, int *keikakuJigyousyoId)
{
    // This must be set before FormShow, because FillJigyousyoList hands m_month to the logic.
    m_month = KyufuMonth;
    // Kept as a pointer because the dialog frees itself on close, so the caller cannot ask it
    // afterwards.
    m_chosenKeikaku = keikakuJigyousyoId;
    ComboBoxKeikakuJigyousyo->clear();
    ComboBoxKeikakuJigyousyo->addItems(m_logic.keikakuJigyousyoItems(KyufuMonth));
    FormShow();
    // Centres the dialog over the owner's top-level window.
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    // Returns the code passed to done: mrPrint or mrCancel.
    return exec();
}

int TfrmJigyousyoSelect::KeikakuJigyousyoId() const
{
    return KeikakuJigyousyoIdOf(ComboBoxKeikakuJigyousyo->currentText());
}

void TfrmJigyousyoSelect::FormShow()
{
    // Always starts from the first office in the combo.
    ComboBoxKeikakuJigyousyo->setCurrentIndex(0);
    FillJigyousyoList(KeikakuJigyousyoId());
}

void TfrmJigyousyoSelect::ComboBoxKeikakuJigyousyoChange()
{
    FillJigyousyoList(KeikakuJigyousyoId());
}

void TfrmJigyousyoSelect::FillJigyousyoList(int keikakuJigyousyoId)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    GridList->BeginUpdate();
    GridList->SetRowCount(FirstDataRow);
    // The destructor ends the update and restores the cursor on every exit, including when
    // fillJigyousyoList throws, so the grid is not left frozen under a wait cursor.
    struct Restore
    {
        TStringGridEx *grid;
        ~Restore()
        {
            grid->EndUpdate();
            QApplication::restoreOverrideCursor();
        }
    } restore{GridList};
    m_logic.fillJigyousyoList(m_month, keikakuJigyousyoId);
    showRows();
}

void TfrmJigyousyoSelect::showRows()
{
    const auto &rows = m_logic.rows();
    // The row count is exactly the captions, the spare and the data: 3 establishments give 5 grid
    // rows, and 0 leaves only the first two.
    GridList->SetRowCount(FirstDataRow + int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const int r = FirstDataRow + i;
        GridList->SetCells(0, r, QString::number(rows[size_t(i)].id));
        GridList->SetCells(1, r, rows[size_t(i)].ticked ? u"1"_s : u"0"_s);
        GridList->SetCells(2, r, rows[size_t(i)].code);
        GridList->SetCells(3, r, rows[size_t(i)].name);
    }
    // Resizing the grid can show row 1 again, so it is hidden again after every fill.
    GridList->SetRowHeights(1, -1);
    LabelCount->setText(m_logic.countText());
    GridList->viewport()->update();
}

void TfrmJigyousyoSelect::GridListMouseDown(Qt::MouseButton button, const QPoint &pos)
{
    int col = 0, row = 0;
    // Right clicks, clicks outside any cell, clicks on the other columns and clicks on the caption
    // or spare rows change nothing.
    if (button != Qt::LeftButton || !GridList->MouseToCell(pos, col, row) || col != 1 || row < FirstDataRow)
        return;
    // A click on grid row 4 toggles logic row 2.
    m_logic.toggle(row - FirstDataRow);
    showRows();
    GridList->SetCol(2);
}

void TfrmJigyousyoSelect::btnAllSelectClick()
{
    m_logic.setAllTicked(true);
    showRows();
}

void TfrmJigyousyoSelect::btnAllUnSelectClick()
{
    m_logic.setAllTicked(false);
    showRows();
}

void TfrmJigyousyoSelect::btnOkClick()
{
    // When writeChosen refuses, the dialog stays open and the caller's pointer is left untouched.
    if (!m_logic.writeChosen())
        return;
    // The office is read before done, while the combo still exists, because the dialog frees
    // itself on closing.
    if (m_chosenKeikaku)
        *m_chosenKeikaku = KeikakuJigyousyoId();
    done(mrPrint);
}
