/*
 * Builds the benefit-management data screen on TfrmSubmissionScreen. The top has a claim group
 * (claim month, 伝送 or floppy disk, folder, file name) and a display group (service month, office
 * combo). Below, the 提供一覧 grid has a tick column, a 作成追加 button sits between the lists, and the
 * 作成一覧 grid follows. The list data lives in m_logic: button handlers call its methods through run,
 * and logicToControls copies its Teikyou and Sakusei lists into the grids. In both grids, grid row
 * minus kFirstDataRow is the index into the logic's list.
 */
#include "FormKyufuKanriData.h"

#include "BgrColor.h"
#include "FormKyufuKanriDataLogic.h"
#include "JigyousyoLookup.h"
#include "MorvintError.h"
#include "ScreenContext.h"
#include "plButton.h"
#include "StringGridEx.h"
#include "UnitCodeTable.h"
#include "UnitEra.h"
#include "UnitGlobal.h"
#include "UnitGlobalGui.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QRadioButton>
#include <QValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Rows 0 and 1 come before the data, so grid row 5 shows Teikyou[3] or Sakusei[3].
constexpr int kFirstDataRow = 2;
// The order must match the column lists passed to setUpGrid; LCount and SCount equal the number of
// columns.
enum ListCol { LNo, LSelect, LSakusei, LId, LName, LKaigodo, LCount };
enum SakuseiCol { SNo, SSakusei, SMonth, SId, SName, SGendogaku, SKaigodo, SCount };


// 新規 green, 修正 yellow, 取消 red, with the name.
void drawSakusei(QPainter &p, const QRect &rect, int code, bool selected)
{
    // Codes 1 to 3 pick a colour and SakuseiTable[code - 1]. Any other code, including the 0 that
    // an empty cell converts to, draws nothing beyond the default cell.
    QString name;
    QColor mark;
    switch (code) {
    case 1: mark = fromBgr(SakuseiNewBgr); break;
    case 2: mark = fromBgr(SakuseiCorrectionBgr); break;
    case 3: mark = fromBgr(SakuseiCancelBgr); break;
    default: return;
    }
    name = SakuseiTable[size_t(code - 1)].Name.toString();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    // Draws a 12-pixel dot 6 pixels from the left, centred vertically; the name starts 24 pixels
    // in, and its text turns white on a selected cell.
    p.drawEllipse(QRect(rect.left() + 6, rect.center().y() - 6, 12, 12));
    p.setPen(selected ? Qt::white : Qt::black);
    p.drawText(rect.adjusted(24, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, name);
    p.restore();
}

void setUpGrid(TStringGridEx *grid, const std::initializer_list<std::pair<const char16_t *, int>> &columns)
{
    // The column count comes from the list given, and captions and widths are set in its order.
    grid->SetColCount(int(columns.size()));
    grid->SetRowCount(2);
    grid->SetRowHeights(1, -1);
    int c = 0;
    for (const auto &[caption, width] : columns) {
        grid->Columns(c).SetCaption(QString::fromUtf16(caption));
        grid->Columns(c).SetWidth(width);
        ++c;
    }
    // The select-cell callback answers true only for data rows.
    grid->SetOnSelectCell([](int, int row) { return row >= kFirstDataRow; });
}

} // namespace

// FormCreate comes last because it fills the controls from the logic, so both the layout and the
// logic must exist first.
TfrmKyufuKanriData::TfrmKyufuKanriData(ScreenContext &context, QWidget *owner, KanriReports *reports)
    : TfrmSubmissionScreen(context, owner, reports)
{
    setObjectName(u"frmKyufuKanriData"_s);
    setWindowTitle(u"給付管理データ作成"_s);
    buildLayout();
    createLogic();
    FormCreate();
}

TfrmKyufuKanriData::~TfrmKyufuKanriData() = default;

void TfrmKyufuKanriData::buildLayout()
{
    // Successive AddTitleButton calls stand left to right, so the bar reads 様式11印刷, 総括票印刷, データ作成,
    // 閉じる.
    btnPrint = AddTitleButton(u"btnPrint"_s, u"様式11印刷"_s, 100);
    btnSoukatu = AddTitleButton(u"btnSoukatu"_s, u"総括票印刷"_s, 100);
    btnDataCreate = AddTitleButton(u"btnDataCreate"_s, u"データ作成"_s, 100);

    GroupSeikyu = new QGroupBox(u"請求条件"_s, Client);
    GroupSeikyu->setObjectName(u"GroupSeikyu"_s);
    EditSeikyuMonth = lineEdit(GroupSeikyu, u"EditSeikyuMonth"_s, 120);
    btnSeikyuBeforeMonth = panelButton(GroupSeikyu, u"btnSeikyuBeforeMonth"_s, u"前月"_s, QSize(52, 26));
    btnSeikyuNextMonth = panelButton(GroupSeikyu, u"btnSeikyuNextMonth"_s, u"次月"_s, QSize(52, 26));
    rbDensou = new QRadioButton(u"伝送"_s, GroupSeikyu);
    rbDensou->setObjectName(u"rbDensou"_s);
    rbFD = new QRadioButton(u"フロッピーディスク"_s, GroupSeikyu);
    rbFD->setObjectName(u"rbFD"_s);
    EditDirectory = lineEdit(GroupSeikyu, u"EditDirectory"_s, 0);
    btnSansyou = panelButton(GroupSeikyu, u"btnSansyou"_s, u"参照"_s, QSize(60, 26));
    EditFileName = lineEdit(GroupSeikyu, u"EditFileName"_s, 100);
    setUpFileNameEdit();
    auto *g1 = new QGridLayout(GroupSeikyu);
    g1->setContentsMargins(10, 8, 10, 8);
    g1->addWidget(new QLabel(u"請求年月"_s, GroupSeikyu), 0, 0);
    auto *r0 = new QHBoxLayout;
    r0->addWidget(EditSeikyuMonth);
    r0->addWidget(btnSeikyuBeforeMonth);
    r0->addWidget(btnSeikyuNextMonth);
    r0->addSpacing(16);
    r0->addWidget(rbDensou);
    r0->addWidget(rbFD);
    r0->addStretch(1);
    g1->addLayout(r0, 0, 1);
    g1->addWidget(new QLabel(u"保存先"_s, GroupSeikyu), 1, 0);
    auto *r1 = new QHBoxLayout;
    r1->addWidget(EditDirectory, 1);
    r1->addWidget(btnSansyou);
    g1->addLayout(r1, 1, 1);
    g1->addWidget(new QLabel(u"ファイル名"_s, GroupSeikyu), 2, 0);
    auto *r2 = new QHBoxLayout;
    r2->addWidget(EditFileName);
    r2->addWidget(new QLabel(u".CSV"_s, GroupSeikyu));
    r2->addStretch(1);
    g1->addLayout(r2, 2, 1);

    GroupHyouji = new QGroupBox(u"表示条件"_s, Client);
    GroupHyouji->setObjectName(u"GroupHyouji"_s);
    EditMonth = lineEdit(GroupHyouji, u"EditMonth"_s, 120);
    btnBeforeMonth = panelButton(GroupHyouji, u"btnBeforeMonth"_s, u"前月"_s, QSize(52, 26));
    btnNextMonth = panelButton(GroupHyouji, u"btnNextMonth"_s, u"次月"_s, QSize(52, 26));
    ComboBoxJigyousyo = new QComboBox(GroupHyouji);
    ComboBoxJigyousyo->setObjectName(u"ComboBoxJigyousyo"_s);
    ComboBoxJigyousyo->setMinimumWidth(230);
    auto *hint = new QLabel(QString::fromUtf16(KyufuKanriDataText::Hint), GroupHyouji);
    hint->setWordWrap(true);
    auto *g2 = new QGridLayout(GroupHyouji);
    g2->setContentsMargins(10, 8, 10, 8);
    g2->addWidget(new QLabel(u"提供年月"_s, GroupHyouji), 0, 0);
    auto *m0 = new QHBoxLayout;
    m0->addWidget(EditMonth);
    m0->addWidget(btnBeforeMonth);
    m0->addWidget(btnNextMonth);
    m0->addStretch(1);
    g2->addLayout(m0, 0, 1);
    g2->addWidget(new QLabel(u"支援事業所番号"_s, GroupHyouji), 1, 0);
    g2->addWidget(ComboBoxJigyousyo, 1, 1);
    g2->addWidget(hint, 2, 0, 1, 2);

    // 提供一覧
    auto *teikyou = new QGroupBox(u"提供一覧"_s, Client);
    GridList = new TStringGridEx(teikyou);
    GridList->setObjectName(u"GridList"_s);
    setUpGrid(GridList, {{u"NO.", 32}, {u"選択", 36}, {u"作成区分", 74}, {u"ID", -1}, {u"利用者氏名", 119},
                         {u"要介護度", 102}});
    LabelTeikyouCount = new QLabel(teikyou);
    LabelTeikyouCount->setObjectName(u"LabelTeikyouCount"_s);
    btnTeikyouSelect = panelButton(teikyou, u"btnTeikyouSelect"_s, u"全選択"_s, QSize(80, 26));
    btnTeikyouUnSelect = panelButton(teikyou, u"btnTeikyouUnSelect"_s, u"全選択解除"_s, QSize(96, 26));
    auto *tl = new QVBoxLayout(teikyou);
    tl->addWidget(GridList, 1);
    auto *tb = new QHBoxLayout;
    tb->addWidget(LabelTeikyouCount, 1);
    tb->addWidget(btnTeikyouSelect);
    tb->addWidget(btnTeikyouUnSelect);
    tl->addLayout(tb);

    auto *PanelTuika = new QWidget(Client);
    PanelTuika->setObjectName(u"PanelTuika"_s);
    btnSakuseiTuika = panelButton(PanelTuika, u"btnSakuseiTuika"_s, u"作成追加"_s, QSize(90, 40));
    auto *pt = new QVBoxLayout(PanelTuika);
    pt->addStretch(1);
    pt->addWidget(btnSakuseiTuika); // centred vertically
    pt->addStretch(1);

    // 作成一覧
    auto *sakusei = new QGroupBox(u"作成一覧"_s, Client);
    GridSakusei = new TStringGridEx(sakusei);
    GridSakusei->setObjectName(u"GridSakusei"_s);
    setUpGrid(GridSakusei, {{u"NO.", 32}, {u"作成区分", 72}, {u"提供年月", 99}, {u"ID", -1}, {u"利用者氏名", 119},
                            {u"限度額", 69}, {u"要介護度", 102}});
    GridSakusei->Columns(SGendogaku).SetAlignment(Qt::AlignRight);
    LabelSakuseiCount = new QLabel(sakusei);
    LabelSakuseiCount->setObjectName(u"LabelSakuseiCount"_s);
    btnSakuseiDel = panelButton(sakusei, u"btnSakuseiDel"_s, u"１行削除"_s, QSize(80, 26));
    btnSakuseiAllDel = panelButton(sakusei, u"btnSakuseiAllDel"_s, u"全削除"_s, QSize(80, 26));
    auto *sl = new QVBoxLayout(sakusei);
    sl->addWidget(GridSakusei, 1);
    auto *sb = new QHBoxLayout;
    sb->addWidget(LabelSakuseiCount, 1);
    sb->addWidget(btnSakuseiDel);
    sb->addWidget(btnSakuseiAllDel);
    sl->addLayout(sb);

    const auto drawGrid = [](TStringGridEx *grid, int tickCol, int sakuseiCol) {
        // Only the data cells of the tick column and the 作成区分 column are drawn here. Returning
        // false leaves every other cell to the grid. GridSakusei passes -1, so it has no tick
        // column.
        grid->SetOnDrawCell([grid, tickCol, sakuseiCol](QPainter &p, int col, int row, const QRect &rect, bool selected) {
            if (row < kFirstDataRow || (col != tickCol && col != sakuseiCol))
                return false;
            grid->DefaultDrawCell(p, col, rect, selected, QString());
            if (col == tickCol)
                drawTick(p, rect, grid->Cells(col, row) == u"1"_s);
            else
                drawSakusei(p, rect, grid->Cells(col, row).toInt(), selected);
            return true;
        });
    };
    drawGrid(GridList, LSelect, LSakusei);
    drawGrid(GridSakusei, -1, SSakusei);
    // Left clicks on the tick column reach GridListMouseDown from here.
    connect(GridList, &TStringGridEx::mouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, const QPoint &pos) { GridListMouseDown(b, pos); });

    auto *top = new QHBoxLayout;
    // The claim and display groups share the width 3 to 2; both lists share the width equally,
    // with the 作成追加 panel between them.
    top->addWidget(GroupSeikyu, 3);
    top->addWidget(GroupHyouji, 2);
    auto *lists = new QHBoxLayout;
    lists->addWidget(teikyou, 1);
    lists->addWidget(PanelTuika);
    lists->addWidget(sakusei, 1);
    auto *outer = new QVBoxLayout(Client);
    outer->setContentsMargins(8, 6, 8, 6);
    outer->addLayout(top);
    outer->addLayout(lists, 1);

    connect(btnPrint, &TplButton::clicked, this, &TfrmKyufuKanriData::btnPrintClick);
    connect(btnSoukatu, &TplButton::clicked, this, &TfrmKyufuKanriData::btnSoukatuClick);
    connect(btnDataCreate, &TplButton::clicked, this, &TfrmKyufuKanriData::btnDataCreateClick);
    connect(btnSansyou, &TplButton::clicked, this, &TfrmKyufuKanriData::btnSansyouClick);
    connect(btnTeikyouSelect, &TplButton::clicked, this, &TfrmKyufuKanriData::btnTeikyouSelectClick);
    connect(btnTeikyouUnSelect, &TplButton::clicked, this, &TfrmKyufuKanriData::btnTeikyouUnSelectClick);
    connect(btnSakuseiTuika, &TplButton::clicked, this, &TfrmKyufuKanriData::btnSakuseiTuikaClick);
    connect(btnSakuseiDel, &TplButton::clicked, this, &TfrmKyufuKanriData::btnSakuseiDelClick);
    connect(btnSakuseiAllDel, &TplButton::clicked, this, &TfrmKyufuKanriData::btnSakuseiAllDelClick);
    connect(btnNextMonth, &TplButton::clicked, this, &TfrmKyufuKanriData::btnNextMonthClick);
    connect(btnBeforeMonth, &TplButton::clicked, this, &TfrmKyufuKanriData::btnBeforeMonthClick);
    connect(btnSeikyuNextMonth, &TplButton::clicked, this, &TfrmKyufuKanriData::btnSeikyuNextMonthClick);
    connect(btnSeikyuBeforeMonth, &TplButton::clicked, this, &TfrmKyufuKanriData::btnSeikyuBeforeMonthClick);
    // Routes these four edits' events to this screen's eventFilter.
    for (QWidget *w : std::initializer_list<QWidget *>{EditSeikyuMonth, EditFileName, EditDirectory, EditMonth})
        w->installEventFilter(this);
}

void TfrmKyufuKanriData::FormCreate()
{
    // The base step runs first (host notified, title set, inputs cleared). A failing logic start
    // is reported through the prompter, and the combo and grids are still filled from whatever the
    // logic holds.
    TfrmBase::FormCreate();
    try {
        m_logic->FormCreate();
    } catch (const std::exception &e) {
        m_prompter.ShowErrorMessage(errorText(e));
    }
    ComboBoxJigyousyo->clear();
    for (const QString &item : m_logic->JigyousyoItems)
        ComboBoxJigyousyo->addItem(GetTextAfterTab(GetTextAfterTab(item)), item);
    ComboBoxJigyousyo->setCurrentIndex(m_logic->JigyousyoIndex);
    logicToControls();
}

void TfrmKyufuKanriData::logicToControls()
{
    commonLogicToControls();

    GridList->BeginUpdate();
    // With an empty list only the two rows before the data remain.
    GridList->SetRowCount(kFirstDataRow + int(m_logic->Teikyou.size()));
    GridList->SetRowHeights(1, -1);
    for (int i = 0; i < m_logic->Teikyou.size(); ++i) {
        const auto &r = m_logic->Teikyou[i];
        const int row = kFirstDataRow + i;
        GridList->SetCells(LNo, row, QString::number(i + 1));
        GridList->SetCells(LSelect, row, r.Ticked ? u"1"_s : QString());
        GridList->SetCells(LSakusei, row, QString::number(r.Sakusei));
        GridList->SetCells(LId, row, QString::number(r.RiyousyaId));
        GridList->SetCells(LName, row, r.Name);
        GridList->SetCells(LKaigodo, row, r.Kaigodo);
    }
    GridList->EndUpdate();
    LabelTeikyouCount->setText(u"表示【"_s + QString::number(m_logic->Teikyou.size()) + u"件】"_s);

    // The cursor row is remembered before refilling. If the row is still in range it is restored;
    // otherwise the first data row is used when one exists. With the cursor on row 6 and three
    // entries left (row count 5), the cursor goes to row 2.
    const int current = GridSakusei->Row();
    GridSakusei->BeginUpdate();
    GridSakusei->SetRowCount(kFirstDataRow + int(m_logic->Sakusei.size()));
    GridSakusei->SetRowHeights(1, -1);
    for (int i = 0; i < m_logic->Sakusei.size(); ++i) {
        const auto &r = m_logic->Sakusei[i];
        const int row = kFirstDataRow + i;
        GridSakusei->SetCells(SNo, row, QString::number(i + 1));
        GridSakusei->SetCells(SSakusei, row, r.HasSakusei ? QString::number(r.Sakusei) : QString());
        // A missing 作成区分 leaves the cell empty, which drawSakusei then skips. A month of 0 or less
        // is also left blank.
        GridSakusei->SetCells(SMonth, row, r.KyufuMonth > 0 ? EraMonthText(r.KyufuMonth) : QString());
        GridSakusei->SetCells(SId, row, QString::number(r.RiyousyaId));
        GridSakusei->SetCells(SName, row, r.Name);
        // Zero shows blank. The English locale groups thousands with commas, so 50030 shows as
        // "50,030".
        GridSakusei->SetCells(SGendogaku, row,
                              r.Gendogaku == 0 ? QString() : QLocale(QLocale::English).toString(r.Gendogaku));
        GridSakusei->SetCells(SKaigodo, row, r.Kaigodo);
    }
    GridSakusei->EndUpdate();
    if (current >= kFirstDataRow && current < GridSakusei->RowCount())
        GridSakusei->SetRow(current);
    else if (GridSakusei->RowCount() > kFirstDataRow)
        GridSakusei->SetRow(kFirstDataRow);
    LabelSakuseiCount->setText(u"表示【"_s + QString::number(m_logic->Sakusei.size()) + u"件】"_s);
}

void TfrmKyufuKanriData::GridListMouseDown(Qt::MouseButton button, const QPoint &pos)
{
    int col = 0, row = 0;
    // Only a left click on a data row in the 選択 column toggles a tick; the grid row minus 2 is the
    // Teikyou index.
    if (button != Qt::LeftButton || !GridList->MouseToCell(pos, col, row) || row < kFirstDataRow || col != LSelect)
        return;
    run([this, row] { m_logic->ToggleTick(row - kFirstDataRow); });
    GridList->SetCol(LSakusei);
}

// Each click handler only forwards to the logic through run.
void TfrmKyufuKanriData::btnPrintClick() { run([this] { m_logic->PrintSheets(); }); }
void TfrmKyufuKanriData::btnSoukatuClick() { run([this] { m_logic->PrintSummary(); }); }
void TfrmKyufuKanriData::btnDataCreateClick() { run([this] { m_logic->WriteSubmissionFile(); }); }
void TfrmKyufuKanriData::btnTeikyouSelectClick() { run([this] { m_logic->SelectAll(true); }); }
void TfrmKyufuKanriData::btnTeikyouUnSelectClick() { run([this] { m_logic->SelectAll(false); }); }
void TfrmKyufuKanriData::btnSakuseiAllDelClick() { run([this] { m_logic->RemoveAllQueued(); }); }

void TfrmKyufuKanriData::btnSakuseiDelClick()
{
    // The cursor's grid row minus 2 is the Sakusei index. When the cursor is on row 0 or 1 the
    // value is negative, and RemoveQueued receives it as is.
    const int row = GridSakusei->Row() - kFirstDataRow;
    run([this, row] { m_logic->RemoveQueued(row); });
}

void TfrmKyufuKanriData::btnSakuseiTuikaClick()
{
    // Both texts are read before the logic runs, and they are typed back afterwards.
    const QString kyufu = EditMonth->text();
    const QString seikyu = EditSeikyuMonth->text();
    KyufuKanriDataLogic::MonthField bad = KyufuKanriDataLogic::MonthField::None;
    // The lambda captures by reference, so the field that QueueTicked marks in bad is visible here
    // afterwards.
    run([&] { m_logic->QueueTicked(kyufu, seikyu, bad); });
    // The edits keep what was typed, coloured as read.
    EditMonth->setText(kyufu);
    EditSeikyuMonth->setText(seikyu);
    // A bad service month colours only that edit. A bad claim month colours the claim edit as an
    // error and the service edit as normal. With no error and a non-empty Teikyou, both edits turn
    // normal and the claim edit shows the logic's SeikyuMonth as an era month. An empty Teikyou
    // with no error leaves the colours as they were.
    if (bad == KyufuKanriDataLogic::MonthField::Kyufu) {
        SetInputErrorColor(EditMonth);
    } else if (bad == KyufuKanriDataLogic::MonthField::Seikyu) {
        SetInputExitColor(EditMonth);
        SetInputErrorColor(EditSeikyuMonth);
    } else if (!m_logic->Teikyou.isEmpty()) {
        SetInputExitColor(EditMonth);
        SetInputExitColor(EditSeikyuMonth);
        EditSeikyuMonth->setText(EraMonthText(m_logic->SeikyuMonth));
    }
}
