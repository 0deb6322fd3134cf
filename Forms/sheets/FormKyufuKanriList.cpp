/*
 * Lists one row per recipient for the chosen service month and opens the benefit-management sheet
 * of the current row. KyufuKanriListLogic holds the rows, the month, the kana filter, the show-all
 * flag and OpenRow, the index of the row whose sheet is open. The sheet screen TfrmKyufuKanri is
 * made on first use and reused after that. Its listStatusChanged and closedWithRecord signals come
 * back through OpenRow to redraw that row only. The grid has two header rows, so row i of Rows is
 * grid row i + 2 everywhere. 複写 and 基本転記 report progress through a working window, and the two 印刷
 * buttons read the month from the month box.
 */
#include "FormKyufuKanriList.h"

#include "BgrColor.h"
#include "BitCheckBox.h"
#include "Clock.h"
#include "FormKeisanMsg.h"
#include "FormKyufuKanri.h"
#include "KyufuKanriListPrint.h"
#include "KyufuKanriProgress.h"
#include "MorvintError.h"
#include "Prompter.h"
#include "RepKyufuJisseKiList.h"
#include "RepKyufuKanriList.h"
#include "ShineSpdBtn.h"
#include "StringGridEx.h"
#include "UnitEra.h"
#include "UnitGlobalGui.h"
#include "ScreenContext.h"
#include "plButton.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The working window while 複写 and 基本転記 run.
class KeisanMsgProgress : public KyufuKanriProgress
{
public:
    // Keeps only the owner; the window itself is made at the first start.
    explicit KeisanMsgProgress(QWidget *owner) : m_owner(owner) {}
    // Calling finish here closes the window however the run leaves the scope, including by an
    // exception.
    ~KeisanMsgProgress() override { finish(); }
    void start(int steps) override
    {
        // A second start reuses the window already shown.
        if (!m_window)
            m_window = new TfrmKeisanMsg(m_owner);
        // qMax keeps the range from being empty: zero steps gives 0..1, not 0..0.
        m_window->ProgressBar1->setRange(0, qMax(steps, 1));
        m_window->ProgressBar1->setValue(0);
        // Shows the window with the message its label already holds.
        m_window->ShowMessageText(m_window->LabelMessage->text());
        // Lets the window paint before the work takes over the event loop.
        QApplication::processEvents();
    }
    void message(const QString &text) override
    {
        if (m_window) {
            m_window->LabelMessage->setText(text);
            // repaint draws now, because the event loop does not run while the work goes on.
            m_window->LabelMessage->repaint();
        }
    }
    void step() override
    {
        if (m_window)
            m_window->ProgressBar1->setValue(m_window->ProgressBar1->value() + 1);
    }
    void finish() override
    {
        if (!m_window)
            return;
        // The pointer is cleared before close, so the destructor's second finish returns at once.
        TfrmKeisanMsg *w = m_window;
        m_window = nullptr;
        w->close();
        QApplication::processEvents();
    }

private:
    QWidget *m_owner;
    // QPointer turns null if the window is deleted elsewhere, which the null checks rely on.
    QPointer<TfrmKeisanMsg> m_window;
};

// Sets the busy cursor for one scope and restores it on every way out, including early returns and
// exceptions.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// A rounded button of fixed height 28 and the given width, for the month box.
TplButton *panelButton(QWidget *parent, const QString &name, const QString &caption, int width)
{
    auto *b = new TplButton(parent);
    b->setObjectName(name);
    b->SetButtonStyle(TplButton::bsRoundRect);
    b->CaptionA().SetCaption(caption);
    b->setFixedSize(width, 28);
    return b;
}

// The status pictures of the grid: a tick box on and off, and round lamps.
QPixmap tickPicture(bool on)
{
    // 16 by 16 with a transparent background, so the grid's cell colour shows around the box.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(fromBgr(TickFrameBgr), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    if (on) {
        p.setPen(QPen(fromBgr(TickMarkBgr), 2.2));
        p.drawPolyline(QPolygonF{QPointF(4, 8), QPointF(7, 11.5), QPointF(12.5, 4)});
    }
    return pm;
}

QPixmap lampPicture(const QColor &c)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The centre of the gradient sits above and left of the circle's middle, and the centre colour
    // is lighter than the edge.
    QRadialGradient g(QPointF(6, 6), 9);
    g.setColorAt(0, c.lighter(160));
    g.setColorAt(1, c);
    p.setBrush(g);
    p.setPen(QPen(c.darker(150), 1));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return pm;
}

} // namespace

TfrmKyufuKanriList::TfrmKyufuKanriList(ScreenContext &context, QWidget *owner)
    : TfrmBase(context, owner)
    , m_context(context)
    , m_prompter(context.prompter)
    , m_clock(context.clock)
    , m_logic(std::make_unique<KyufuKanriListLogic>(context.dm, m_prompter))
{
    setObjectName(u"frmKyufuKanriList"_s);
    setWindowTitle(u"給付管理票"_s);
    // The pictures are made once here and drawn by GridListDrawCell for every status cell.
    ImageOn = tickPicture(true);
    ImageOff = tickPicture(false);
    ImageGreen = lampPicture(fromBgr(LampGreenBgr));
    ImageYellow = lampPicture(fromBgr(LampYellowBgr));
    ImageRed = lampPicture(fromBgr(LampRedBgr));
    ImagePurple = lampPicture(fromBgr(LampPurpleBgr));
    buildLayout();
    TfrmBase::FormCreate();

    // The count stays empty until a list is shown.
    LabelCount->clear();
    int month = 0;
    try {
        // initialMonth may throw; the fallback is today's month in the same yyyymm form, year
        // times 100 plus month.
        month = m_logic->initialMonth(m_clock);
    } catch (const std::exception &) {
        const QDate today = m_clock.today();
        month = today.year() * 100 + today.month();
    }
    EditMonth->setText(EraMonthText(month));
}

// QPointer::data is null once a report window has gone, and deleting null does nothing.
TfrmKyufuKanriList::~TfrmKyufuKanriList()
{
    // Before the notice they report through.
    delete m_kanriList.data();
    delete m_jissekiList.data();
}

void TfrmKyufuKanriList::buildLayout()
{
    btnEdit = AddTitleButton(u"btnEdit"_s, u"詳　　細"_s);
    btnEdit->setToolTip(u"給付の登録を行います。"_s);
    btnPrint = AddTitleButton(u"btnPrint"_s, u"給付一覧"_s);
    btnPrint->setToolTip(u"給付確認リストを印刷します。"_s);
    btnDelete = AddTitleButton(u"btnDelete"_s, u"削除"_s);
    btnDelete->setToolTip(u"給付を削除します。"_s);
    btnJissekiListPrint = AddTitleButton(u"btnJissekiListPrint"_s, u"給付実績"_s);
    btnCopy = AddTitleButton(u"btnCopy"_s, u"複　　写"_s);
    btnCopy->setToolTip(u"先月分の給付を複写します。"_s);
    btnRiyousyaTenki = AddTitleButton(u"btnRiyousyaTenki"_s, u"基本転記"_s);
    btnRiyousyaTenki->setToolTip(u"登録済みの給付の基本情報を利用者情報より転記します。"_s);
    btnJissekiHoukoku = AddTitleButton(u"btnJissekiHoukoku"_s, u"実績報告"_s);
    btnJissekiHoukoku->hide();
    btnEnd->setToolTip(u"フォームを閉じます。"_s);
    connect(btnEdit, &TplButton::clicked, this, &TfrmKyufuKanriList::btnEditClick);
    connect(btnPrint, &TplButton::clicked, this, &TfrmKyufuKanriList::btnPrintClick);
    connect(btnDelete, &TplButton::clicked, this, &TfrmKyufuKanriList::btnDeleteClick);
    connect(btnJissekiListPrint, &TplButton::clicked, this, &TfrmKyufuKanriList::btnJissekiListPrintClick);
    connect(btnCopy, &TplButton::clicked, this, &TfrmKyufuKanriList::btnCopyClick);
    connect(btnRiyousyaTenki, &TplButton::clicked, this, &TfrmKyufuKanriList::btnRiyousyaTenkiClick);

    // Left: the month.
    auto *left = new QWidget(Client);
    left->setFixedWidth(250);
    GroupMonth = new QGroupBox(u"提供年月の設定"_s, left);
    GroupMonth->setObjectName(u"GroupMonth"_s);
    EditMonth = new QLineEdit(GroupMonth);
    EditMonth->setObjectName(u"EditMonth"_s);
    // Input methods are off for the month box; the event filter gives it its enter colour on focus
    // and checks it when focus leaves.
    EditMonth->setAttribute(Qt::WA_InputMethodEnabled, false);
    EditMonth->installEventFilter(this);
    btnSet = panelButton(GroupMonth, u"btnSet"_s, u"設定"_s, 70);
    btnReset = panelButton(GroupMonth, u"btnReset"_s, u"リセット"_s, 70);
    btnNextMonth = panelButton(GroupMonth, u"btnNextMonth"_s, u"次月"_s, 70);
    btnBeforeMonth = panelButton(GroupMonth, u"btnBeforeMonth"_s, u"前月"_s, 70);
    chkTeikyouMonth = new TBitCheckBox(u"すべての利用者を表示する"_s, GroupMonth);
    chkTeikyouMonth->setObjectName(u"chkTeikyouMonth"_s);
    // Every reload reads it (a kana button after リセット, the copy), not only 設定.
    connect(chkTeikyouMonth, &TBitCheckBox::toggled, this, [this](bool on) { m_logic->ShowAll = on; });
    connect(btnSet, &TplButton::clicked, this, &TfrmKyufuKanriList::btnSetClick);
    connect(btnReset, &TplButton::clicked, this, &TfrmKyufuKanriList::btnResetClick);
    connect(btnNextMonth, &TplButton::clicked, this, &TfrmKyufuKanriList::btnNextMonthClick);
    connect(btnBeforeMonth, &TplButton::clicked, this, &TfrmKyufuKanriList::btnBeforeMonthClick);

    auto *g = new QGridLayout(GroupMonth);
    g->addWidget(new QLabel(u"提供年月"_s, GroupMonth), 0, 0);
    g->addWidget(EditMonth, 0, 1, 1, 2);
    g->addWidget(btnSet, 1, 1);
    g->addWidget(btnReset, 1, 2);
    g->addWidget(btnBeforeMonth, 2, 1);
    g->addWidget(btnNextMonth, 2, 2);
    g->addWidget(chkTeikyouMonth, 3, 0, 1, 3);

    auto *lv = new QVBoxLayout(left);
    lv->setContentsMargins(6, 6, 6, 6);
    lv->addWidget(GroupMonth);
    for (const QString &line : {u"『提供年月』を入力して『設定ボタン』を"_s, u"押してください。"_s,
                                u"『複写』は前月分の給付を複写します。"_s, u"すでに給付月に給付がある場合は"_s,
                                u"複写を行うことは出来ません。"_s, u"選択欄にチェックし『複写』ボタンを"_s,
                                u"クリックしてください。"_s})
        lv->addWidget(new QLabel(line, left));
    lv->addStretch(1);

    // Right: the count, the kana bar and the grid.
    auto *right = new QWidget(Client);
    LabelCount = new QLabel(right);
    LabelCount->setObjectName(u"LabelCount"_s);
    LabelCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelCount->setMinimumWidth(140);
    PanelKana = new QWidget(right);
    PanelKana->setObjectName(u"PanelKana"_s);
    auto *kana = new QHBoxLayout(PanelKana);
    kana->setContentsMargins(0, 0, 0, 0);
    kana->setSpacing(2);
    // The three arrays run in parallel; button i gets tag i + 1, so ア行 is 1 and すべて is 11.
    // SelectKana hands that tag to the logic as KanaIndex.
    TShineSpeedButton **buttons[] = {&sbA, &sbKa, &sbSa, &sbTa, &sbNa, &sbHa, &sbMa, &sbYa, &sbRa, &sbWa, &sbAll};
    const QString names[] = {u"sbA"_s, u"sbKa"_s, u"sbSa"_s, u"sbTa"_s, u"sbNa"_s, u"sbHa"_s,
                             u"sbMa"_s, u"sbYa"_s, u"sbRa"_s, u"sbWa"_s, u"sbAll"_s};
    const QString captions[] = {u"ア行"_s, u"カ行"_s, u"サ行"_s, u"タ行"_s, u"ナ行"_s, u"ハ行"_s,
                                u"マ行"_s, u"ヤ行"_s, u"ラ行"_s, u"ワ行"_s, u"すべて"_s};
    // 11 is the length of each array above.
    for (int i = 0; i < 11; ++i) {
        auto *b = new TShineSpeedButton(PanelKana);
        b->setObjectName(names[i]);
        b->SetCaption(captions[i]);
        b->SetGroupIndex(1);
        b->SetTag(i + 1);
        b->setFixedSize(56, 26);
        connect(b, &TShineSpeedButton::clicked, this, &TfrmKyufuKanriList::SelectKana);
        kana->addWidget(b);
        *buttons[i] = b;
    }
    kana->addStretch(1);

    // GridList must exist before it is put into the layout below.
    buildGrid();
    auto *rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 6, 6, 6);
    auto *top = new QHBoxLayout;
    top->addWidget(PanelKana, 1);
    top->addWidget(LabelCount);
    rv->addLayout(top);
    rv->addWidget(GridList, 1);

    auto *h = new QHBoxLayout(Client);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(left);
    h->addWidget(right, 1);
}

void TfrmKyufuKanriList::buildGrid()
{
    GridList = new TStringGridEx(Client);
    GridList->setObjectName(u"GridList"_s);
    GridList->SetColCount(KyufuKanriListColumnCount);
    struct Col
    {
        const char16_t *caption;
        int width;
        Qt::Alignment align;
        const char16_t *heading;
    };
    // One entry per column, in column order. The heading puts 新規, 修正 and 取消 under 作成区分, and 七の二
    // and 七の三 under 請求区分, in the second header level.
    const Col cols[KyufuKanriListColumnCount] = {
        {u"NO.", 32, Qt::AlignRight, u""},         {u"利用者ID", -1, Qt::AlignLeft, u""},
        {u"選択", 34, Qt::AlignCenter, u""},       {u"利用者氏名", 128, Qt::AlignLeft, u""},
        {u"保険者番号", 87, Qt::AlignLeft, u""},   {u"被保険者番号", 86, Qt::AlignLeft, u""},
        {u"要介護度", 76, Qt::AlignLeft, u""},     {u"新規", 43, Qt::AlignCenter, u"作成区分"},
        {u"修正", 43, Qt::AlignCenter, u"作成区分"}, {u"取消", 43, Qt::AlignCenter, u"作成区分"},
        {u"前月有", -1, Qt::AlignLeft, u""},       {u"前月コピー", -1, Qt::AlignLeft, u""},
        {u"非選択", -1, Qt::AlignLeft, u""},       {u"七の二", 43, Qt::AlignCenter, u"請求区分"},
        {u"七の三", 43, Qt::AlignCenter, u"請求区分"},
    };
    for (int c = 0; c < KyufuKanriListColumnCount; ++c) {
        TGridColumn &col = GridList->Columns(c);
        col.SetCaption(QString::fromUtf16(cols[c].caption));
        col.SetWidth(cols[c].width);
        col.SetAlignment(cols[c].align);
        col.SetHeading(QString::fromUtf16(cols[c].heading));
    }
    // Two header levels make rows 0 and 1 headers, which is where the offset of 2 in the row code
    // comes from.
    GridList->SetHeaderLevels(2);
    GridList->SetRowHeights(0, 40);
    GridList->SetRowCount(2);
    GridList->SetRowHeights(1, -1);
    GridList->SetRowSelect(true);
    GridList->SetSelectedColor(fromBgr(HotLightBgr));
    // Returns false for the two header rows, so only data rows can be selected.
    GridList->SetOnSelectCell([](int, int row) { return row >= 2; });
    // The handler returns true when it has drawn the cell itself; otherwise the grid draws the
    // text.
    GridList->SetOnDrawCell([this](QPainter &p, int col, int row, const QRect &rect, bool selected) {
        return GridListDrawCell(p, col, row, rect, selected);
    });
    connect(GridList, &TStringGridEx::mouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, const QPoint &pos) { GridListMouseDown(b, pos); });
    connect(GridList, &TStringGridEx::dblClick, this, &TfrmKyufuKanriList::GridListDblClick);
    connect(GridList, &TStringGridEx::keyDown, this, [this](int key, Qt::KeyboardModifiers) { GridListKeyDown(key); });
}

void TfrmKyufuKanriList::showEvent(QShowEvent *event)
{
    TfrmBase::showEvent(event);
    // Only the first show clicks すべて, which runs SelectKana and so loads the list; later shows
    // keep the rows and filter as they are.
    if (m_firstShow) {
        m_firstShow = false;
        sbAll->SetDown(true);
        sbAll->Click();
    }
}

bool TfrmKyufuKanriList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditMonth) {
        if (event->type() == QEvent::FocusIn)
            SetInputEnterColor(EditMonth);
        else if (event->type() == QEvent::FocusOut)
            EditMonthExit();
    }
    return TfrmBase::eventFilter(watched, event);
}

void TfrmKyufuKanriList::EditMonthExit()
{
    // A text that parses is rewritten in era form; a text that does not is left as typed and shown
    // in the error colour.
    const auto date = ReadDateText(EditMonth->text());
    if (date) {
        EditMonth->setText(EraMonthText(*date));
        SetInputExitColor(EditMonth);
    } else {
        SetInputErrorColor(EditMonth);
    }
}

void TfrmKyufuKanriList::setMonthControlsEnabled(bool on)
{
    // btnReset is not among these, so it stays usable to unlock the others.
    for (QWidget *w : std::initializer_list<QWidget *>{btnSet, EditMonth, btnNextMonth, btnBeforeMonth, chkTeikyouMonth})
        w->setEnabled(on);
}

void TfrmKyufuKanriList::btnSetClick()
{
    WaitCursor wait;
    // When the month is refused, the focus goes back to the box and the controls stay enabled.
    // When it is accepted, the rows are shown and the month controls stay locked until リセット.
    if (!m_logic->setMonth(EditMonth->text())) {
        EditMonth->setFocus();
        return;
    }
    showRows();
    setMonthControlsEnabled(false);
}

void TfrmKyufuKanriList::btnResetClick()
{
    // Only the logic and the controls change here; the grid keeps the rows already shown.
    m_logic->resetMonth();
    setMonthControlsEnabled(true);
}

void TfrmKyufuKanriList::btnNextMonthClick()
{
    // shiftMonthText gives an empty text when the box holds no month, and then the box is left
    // alone. Only the text changes; the list follows at the next 設定.
    const QString text = KyufuKanriListLogic::shiftMonthText(EditMonth->text(), 1);
    if (!text.isEmpty())
        EditMonth->setText(text);
}

void TfrmKyufuKanriList::btnBeforeMonthClick()
{
    const QString text = KyufuKanriListLogic::shiftMonthText(EditMonth->text(), -1);
    if (!text.isEmpty())
        EditMonth->setText(text);
}

void TfrmKyufuKanriList::SelectKana()
{
    // Only a kana button can be the sender; any other caller is ignored.
    auto *button = qobject_cast<TShineSpeedButton *>(sender());
    if (!button)
        return;
    button->SetDown(true);
    for (TShineSpeedButton *b : {sbA, sbKa, sbSa, sbTa, sbNa, sbHa, sbMa, sbYa, sbRa, sbWa, sbAll})
        b->SetFontColor(b == button ? fromBgr(RedBgr) : Qt::black);
    m_logic->KanaIndex = button->Tag();
    LoadList();
}

void TfrmKyufuKanriList::LoadList()
{
    WaitCursor wait;
    m_logic->loadList();
    showRows();
}

void TfrmKyufuKanriList::showRows()
{
    // Redraws every row from the logic's Rows, replacing what the grid held.
    const auto &rows = m_logic->Rows;
    GridList->BeginUpdate();
    GridList->SetRowCount(2 + int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        // cells takes the running number for the NO. column: Rows[0] goes to grid row 2 with
        // number 1.
        const QStringList cells = rows[size_t(i)].cells(i + 1);
        for (int c = 0; c < KyufuKanriListColumnCount; ++c)
            GridList->SetCells(c, i + 2, cells[c]);
    }
    GridList->SetRowHeights(1, -1);
    GridList->EndUpdate();
    if (!rows.empty()) {
        // The first data row becomes current, on the name column. The grid takes the focus only
        // while the screen is visible.
        GridList->SelectCell(ColName, 2);
        if (isVisible())
            GridList->setFocus();
    }
    LabelCount->setText(m_logic->countText());
}

void TfrmKyufuKanriList::showRow(int index)
{
    // An index outside Rows, such as -1 or one past a list that shrank, leaves the grid as it is.
    if (index < 0 || index >= int(m_logic->Rows.size()))
        return;
    const QStringList cells = m_logic->Rows[size_t(index)].cells(index + 1);
    for (int c = 0; c < KyufuKanriListColumnCount; ++c)
        GridList->SetCells(c, index + 2, cells[c]);
    GridList->viewport()->update();
}

int TfrmKyufuKanriList::currentIndex() const
{
    // Header rows and rows past the end both give -1, which the callers treat as no recipient.
    const int index = GridList->Row() - 2;
    return index >= 0 && index < int(m_logic->Rows.size()) ? index : -1;
}

bool TfrmKyufuKanriList::GridListDrawCell(QPainter &p, int col, int row, const QRect &rect, bool selected)
{
    // Header rows are left to the grid's own drawing.
    if (row < 2)
        return false;
    // A status cell counts as set only when its text is exactly "1".
    const auto set = [&](int c) { return GridList->Cells(c, row) == u"1"_s; };
    const QPixmap *picture = nullptr;
    bool blank = false;
    switch (col) {
    case ColSentaku:
        // A row marked 非選択 gets an empty 選択 cell with no tick box, so it cannot show as chosen.
        if (set(ColHiSentaku))
            blank = true;
        else
            picture = set(ColSentaku) ? &ImageOn : &ImageOff;
        break;
    case ColSinki: picture = set(col) ? &ImageGreen : nullptr; blank = !picture; break;
    case ColSyusei: picture = set(col) ? &ImageYellow : nullptr; blank = !picture; break;
    case ColTorikesi: picture = set(col) ? &ImageRed : nullptr; blank = !picture; break;
    case ColNana2:
    case ColNana3: picture = set(col) ? &ImagePurple : nullptr; blank = !picture; break;
    default: return false;
    }
    // Drawing with an empty text hides the stored "1" or "0" under the picture.
    GridList->DefaultDrawCell(p, col, rect, selected, QString());
    if (picture && !blank)
        p.drawPixmap(rect.center() - QPoint(picture->width() / 2, picture->height() / 2), *picture);
    return true;
}

void TfrmKyufuKanriList::GridListMouseDown(Qt::MouseButton button, const QPoint &pos)
{
    if (button != Qt::LeftButton)
        return;
    int col, row;
    if (!GridList->MouseToCell(pos, col, row))
        return;
    // A click on 選択 toggles the row through the logic. When it toggles, the row is redrawn and the
    // current column moves to the name.
    if (col == ColSentaku) {
        const int index = row - 2;
        if (m_logic->toggleSentaku(index)) {
            showRow(index);
            GridList->SetCol(ColName);
        }
        // Clearing the flag keeps a double click on the tick box from opening the sheet.
        m_dblClick = false;
    } else {
        m_dblClick = true;
    }
}

void TfrmKyufuKanriList::GridListDblClick()
{
    if (m_dblClick)
        btnEditClick();
}

void TfrmKyufuKanriList::GridListKeyDown(int key)
{
    if (key == Qt::Key_Delete)
        btnDeleteClick();
}

bool TfrmKyufuKanriList::BuildKyufuKanri(int riyousyaId, bool fromMaster, TKyufuKanriRecord &record)
{
    const int index = currentIndex();
    // The name comes from the grid's current row; with no current row it is empty.
    const QString name = index >= 0 ? m_logic->Rows[size_t(index)].RiyousyaName : QString();
    return m_logic->buildKyufuKanri(riyousyaId, fromMaster, record, name);
}

void TfrmKyufuKanriList::UpdateListRow(bool saved, const TKyufuKanriRecord &record)
{
    // OpenRow was set in btnEditClick, so the result lands on the row whose sheet was opened.
    m_logic->updateListRow(saved, record);
    showRow(m_logic->OpenRow);
}

void TfrmKyufuKanriList::UpdateListStatus(int sakusei, int nonServiceNo)
{
    // Same row as UpdateListRow: the one recorded when the sheet was opened.
    m_logic->updateListStatus(m_logic->OpenRow, sakusei, nonServiceNo);
    showRow(m_logic->OpenRow);
}

void TfrmKyufuKanriList::btnEditClick()
{
    const int index = currentIndex();
    if (index < 0)
        return;
    // Any exception while opening the sheet is shown as an error message, and the list stays as it
    // was.
    try {
        // The sheet screen builds the rest of the record itself, once it has taken its stamp.
        TKyufuKanriRecord record;
        const KyufuKanriListRow &row = m_logic->Rows[size_t(index)];
        record.RiyousyaId = row.RiyousyaId;
        record.RiyousyaName = row.RiyousyaName;
        // OpenRow is set before the load, so status signals sent while the sheet loads already
        // name this row.
        m_logic->OpenRow = index;
        // The screen and its connections are made once; a second open reuses them, so the signals
        // are not connected twice.
        if (!m_sheet) {
            m_sheet = new TfrmKyufuKanri(m_context, this);
            connect(m_sheet, &TfrmKyufuKanri::listStatusChanged, this, &TfrmKyufuKanriList::UpdateListStatus);
            connect(m_sheet, &TfrmKyufuKanri::closedWithRecord, this, &TfrmKyufuKanriList::UpdateListRow);
            // Rebuilds from the masters (fromMaster true) when the sheet returns from 利用者情報.
            m_sheet->RebuildRecord = [this](int riyousyaId, TKyufuKanriRecord &built) {
                return BuildKyufuKanri(riyousyaId, true, built);
            };
        }
        m_sheet->LoadKyufuKanri(record, m_logic->KyufuMonth);
        m_context.host.HostScreen(m_sheet);
    } catch (const std::exception &e) {
        m_prompter.ShowErrorMessage(errorText(e));
    }
}

void TfrmKyufuKanriList::btnDeleteClick()
{
    const int index = currentIndex();
    if (index < 0)
        return;
    // The row stays in the grid and only its cells are redrawn.
    if (m_logic->deleteSheet(index))
        showRow(index);
}

void TfrmKyufuKanriList::btnCopyClick()
{
    // progress is destroyed when the method returns, which closes the working window.
    KeisanMsgProgress progress(this);
    m_logic->copyMonth(progress);
    showRows();
}

void TfrmKyufuKanriList::btnRiyousyaTenkiClick()
{
    KeisanMsgProgress progress(this);
    const int index = currentIndex();
    // The id is taken before the transfer, because showRows moves the selection to the first row.
    // 0 is used when no row is current.
    const int id = index >= 0 ? m_logic->Rows[size_t(index)].RiyousyaId : 0;
    m_logic->transfer(progress);
    showRows();
    // The clerk stays on the recipient chosen before.
    for (int i = 0; i < int(m_logic->Rows.size()); ++i)
        if (m_logic->Rows[size_t(i)].RiyousyaId == id)
            GridList->SelectCell(ColName, i + 2);
}

// The month as typed in the month box, not the one the list was set to; a text that is no month
// prints nothing.
void TfrmKyufuKanriList::btnPrintClick()
{
    // EraMonthTextToYm gives 0 for a text that is no month.
    if (const int month = EraMonthTextToYm(EditMonth->text()))
        KyufuKanriListPrint(this, m_kanriList, m_context, m_notice, month);
}

void TfrmKyufuKanriList::btnJissekiListPrintClick()
{
    // The grid goes to the report as well, together with the typed month.
    if (const int month = EraMonthTextToYm(EditMonth->text()))
        KyufuJissekiListPrint(this, m_jissekiList, m_context, m_notice, month, GridList);
}

TrptKyufuKanriList *TfrmKyufuKanriList::ShownKyufuKanriList() const
{
    // Null once the report window has been deleted, because m_kanriList is a QPointer.
    return m_kanriList;
}

TrptKyufuJisseKiList *TfrmKyufuKanriList::ShownKyufuJisseKiList() const
{
    return m_jissekiList;
}
