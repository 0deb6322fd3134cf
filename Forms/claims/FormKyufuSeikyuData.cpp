/*
 * Builds the claim-data screen's widgets and keeps them in step with a KyufuSeikyuDataLogic
 * object, which holds every value the screen shows. The constructor lays out the controls, creates
 * the logic and only then runs FormCreate, which reads the logic's office list, so that order must
 * stay. Buttons hand their work to the logic through run, and logicToControls, showList and
 * showTotals copy the logic's office index, rows and totals back into the combo, the grid and the
 * read-only total edits. Clicks on the grid's tick columns change the logic's row flags and redraw
 * at once; grid row kFirstDataRow + i always shows Rows[i].
 */
#include "FormKyufuSeikyuData.h"

#include "BgrColor.h"
#include "FormKyufuSeikyuDataLogic.h"
#include "JigyousyoLookup.h"
#include "MorvintError.h"
#include "ScreenContext.h"
#include "plButton.h"
#include "ReformMonths.h"
#include "SaNumEdit.h"
#include "StringGridEx.h"
#include "UnitCodeTable.h"
#include "UnitEra.h"
#include "UnitGlobal.h"
#include "UnitGlobalGui.h"

#include <QAbstractItemView>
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

// Column order of GridList. The columns table in buildLayout and the cells array in showList are
// both indexed by these values and sized by ColCount, so a new column must be added here and in
// both arrays at the same position.
enum Col { ColNo, ColSelect, ColId, ColHokensya, ColHihokensya, ColName, ColSex, ColKaigodo, ColTantou, ColSyokai,
           ColRensyou, ColTani, ColGaku, ColKouhi, ColCount };
// Grid rows below this index are not data rows. Row r shows the logic's Rows[r - 2], the select
// callback refuses these rows, and the draw and mouse handlers ignore them.
constexpr int kFirstDataRow = 2;

// Makes one of the six total boxes: room for 12 integer digits, with thousands separators only
// when comma is set (the unit and amount columns, not the counts).
TSaNumEdit *totalEdit(QWidget *parent, const QString &name, bool comma)
{
    auto *e = new TSaNumEdit(parent);
    e->setObjectName(name);
    e->SetComma(comma);
    e->SetIntegerLength(12);
    e->setFixedSize(96, 24);
    return e;
}

// Formats with the English locale's grouping: 1234567 gives "1,234,567", and 0 gives an empty cell
// rather than "0".
QString amountText(qint64 v)
{
    // "#,###": nothing for 0
    return v == 0 ? QString() : QLocale(QLocale::English).toString(v);
}

// The palette's Window colour is painted only when auto-fill is on, so without the first call the
// colour would not show. The colour comes in BGR order and fromBgr turns it into a QColor.
void fillColour(QWidget *w, quint32 bgr)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, fromBgr(bgr));
    w->setPalette(pal);
}


} // namespace

// createLogic must run before FormCreate, because FormCreate reads m_logic's office list and
// index.
TfrmKyufuSeikyuData::TfrmKyufuSeikyuData(ScreenContext &context, QWidget *owner, ClaimReports *reports)
    : TfrmSubmissionScreen(context, owner, reports)
{
    setObjectName(u"frmKyufuSeikyuData"_s);
    setWindowTitle(u"介護給付費請求データ"_s);
    buildLayout();
    createLogic();
    FormCreate();
}

TfrmKyufuSeikyuData::~TfrmKyufuSeikyuData() = default;

void TfrmKyufuSeikyuData::buildLayout()
{
    // The four visible title buttons start the logic's claim actions. btnSeikyuSelect stays
    // hidden, but it is still connected and SetSeikyuMode keeps its caption and enabled state up
    // to date.
    btnDataCreate = AddTitleButton(u"btnDataCreate"_s, u"データ作成"_s);
    btnYousiki7Print = AddTitleButton(u"btnYousiki7Print"_s, u"様式７印刷"_s);
    btnYousiki1Print = AddTitleButton(u"btnYousiki1Print"_s, u"様式１印刷"_s);
    btnSeikyuListPrint = AddTitleButton(u"btnSeikyuListPrint"_s, u"請求一覧表"_s);
    btnSeikyuSelect = AddTitleButton(u"btnSeikyuSelect"_s, u"総合事業費"_s);
    btnSeikyuSelect->setVisible(false);

    PanelHeader = new QWidget(Client);
    PanelHeader->setObjectName(u"PanelHeader"_s);

    // 請求条件
    GroupBox1 = new QGroupBox(u"請求条件"_s, PanelHeader);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    EditSeikyuMonth = lineEdit(GroupBox1, u"EditSeikyuMonth"_s, 120);
    btnSeikyuBeforeMonth = panelButton(GroupBox1, u"btnSeikyuBeforeMonth"_s, u"前月"_s, QSize(52, 26));
    btnSeikyuNextMonth = panelButton(GroupBox1, u"btnSeikyuNextMonth"_s, u"次月"_s, QSize(52, 26));
    EditFileName = lineEdit(GroupBox1, u"EditFileName"_s, 120);
    setUpFileNameEdit();
    auto *Panel3 = new QWidget(GroupBox1);
    Panel3->setObjectName(u"Panel3"_s);
    rbDensou = new QRadioButton(u"伝送"_s, Panel3);
    rbDensou->setObjectName(u"rbDensou"_s);
    rbFD = new QRadioButton(u"フロッピーディスク"_s, Panel3);
    rbFD->setObjectName(u"rbFD"_s);
    auto *radios = new QHBoxLayout(Panel3);
    radios->setContentsMargins(0, 0, 0, 0);
    radios->addWidget(rbDensou);
    radios->addWidget(rbFD);
    radios->addStretch(1);
    EditDirectory = new QLineEdit(GroupBox1);
    EditDirectory->setObjectName(u"EditDirectory"_s);
    EditDirectory->setMinimumSize(260, 24);
    btnSansyou = panelButton(GroupBox1, u"btnSansyou"_s, u"参照"_s, QSize(60, 26));

    auto *g1 = new QGridLayout(GroupBox1);
    g1->setContentsMargins(10, 8, 10, 8);
    g1->setHorizontalSpacing(6);
    g1->addWidget(new QLabel(u"請求年月"_s, GroupBox1), 0, 0);
    auto *seikyuRow = new QHBoxLayout;
    seikyuRow->addWidget(EditSeikyuMonth);
    seikyuRow->addWidget(btnSeikyuBeforeMonth);
    seikyuRow->addWidget(btnSeikyuNextMonth);
    seikyuRow->addStretch(1);
    g1->addLayout(seikyuRow, 0, 1);
    g1->addWidget(new QLabel(u"ファイル名"_s, GroupBox1), 1, 0);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(EditFileName);
    // The file name is entered without an extension; this label shows the extension beside the
    // edit.
    fileRow->addWidget(new QLabel(u".CSV"_s, GroupBox1));
    fileRow->addSpacing(12);
    fileRow->addWidget(Panel3, 1);
    g1->addLayout(fileRow, 1, 1);
    g1->addWidget(new QLabel(u"保存先"_s, GroupBox1), 2, 0);
    auto *dirRow = new QHBoxLayout;
    dirRow->addWidget(EditDirectory, 1);
    dirRow->addWidget(btnSansyou);
    g1->addLayout(dirRow, 2, 1);

    // 表示条件
    GroupBox2 = new QGroupBox(u"表示条件"_s, PanelHeader);
    GroupBox2->setObjectName(u"GroupBox2"_s);
    EditMonth = lineEdit(GroupBox2, u"EditMonth"_s, 120);
    btnBeforeMonth = panelButton(GroupBox2, u"btnBeforeMonth"_s, u"前月"_s, QSize(52, 26));
    btnNextMonth = panelButton(GroupBox2, u"btnNextMonth"_s, u"次月"_s, QSize(52, 26));
    ComboBoxJigyousyo = new QComboBox(GroupBox2);
    ComboBoxJigyousyo->setObjectName(u"ComboBoxJigyousyo"_s);
    ComboBoxJigyousyo->setMinimumWidth(230);
    btnCalc = panelButton(GroupBox2, u"btnCalc"_s, u"請求計算"_s, QSize(100, 30));
    auto *g2 = new QGridLayout(GroupBox2);
    g2->setContentsMargins(10, 8, 10, 8);
    g2->setHorizontalSpacing(6);
    g2->addWidget(new QLabel(u"提供年月"_s, GroupBox2), 0, 0);
    auto *monthRow = new QHBoxLayout;
    monthRow->addWidget(EditMonth);
    monthRow->addWidget(btnBeforeMonth);
    monthRow->addWidget(btnNextMonth);
    monthRow->addStretch(1);
    g2->addLayout(monthRow, 0, 1);
    g2->addWidget(new QLabel(u"支援事業所番号"_s, GroupBox2), 1, 0);
    g2->addWidget(ComboBoxJigyousyo, 1, 1);
    g2->addWidget(btnCalc, 2, 1, Qt::AlignRight);

    // The totals, shown and never typed in.
    Panel5 = new QGroupBox(PanelHeader); // titled by showTotals
    Panel5->setObjectName(u"Panel5"_s);
    // The counts are shown without separators; the unit and amount boxes use them.
    EditHokenKensu = totalEdit(Panel5, u"EditHokenKensu"_s, false);
    EditHokenTaniSu = totalEdit(Panel5, u"EditHokenTaniSu"_s, true);
    EditHokenHiyou = totalEdit(Panel5, u"EditHokenHiyou"_s, true);
    EditKouhiKensu = totalEdit(Panel5, u"EditKouhiKensu"_s, false);
    EditKouhiTaniSu = totalEdit(Panel5, u"EditKouhiTaniSu"_s, true);
    EditKouhiHiyou = totalEdit(Panel5, u"EditKouhiHiyou"_s, true);
    auto *g5 = new QGridLayout(Panel5);
    g5->setContentsMargins(8, 8, 8, 8);
    g5->addWidget(new QLabel(u"件数"_s, Panel5), 0, 1, Qt::AlignCenter);
    g5->addWidget(new QLabel(u"単位数"_s, Panel5), 0, 2, Qt::AlignCenter);
    g5->addWidget(new QLabel(u"費用合計"_s, Panel5), 0, 3, Qt::AlignCenter);
    g5->addWidget(EditHokenKensu, 1, 1);
    g5->addWidget(EditHokenTaniSu, 1, 2);
    g5->addWidget(EditHokenHiyou, 1, 3);
    g5->addWidget(new QLabel(u"（公費分）"_s, Panel5), 2, 0);
    g5->addWidget(EditKouhiKensu, 2, 1);
    g5->addWidget(EditKouhiTaniSu, 2, 2);
    g5->addWidget(EditKouhiHiyou, 2, 3);
    // Read-only, and still readable: black, not the pale grey of a disabled control.
    Panel5->setEnabled(false);
    QPalette readable = Panel5->palette();
    readable.setColor(QPalette::Disabled, QPalette::WindowText, Qt::black);
    readable.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    Panel5->setPalette(readable);
    for (TSaNumEdit *e : {EditHokenKensu, EditHokenTaniSu, EditHokenHiyou, EditKouhiKensu, EditKouhiTaniSu, EditKouhiHiyou})
        e->SetDisabledColor(Qt::black);

    auto *header = new QHBoxLayout(PanelHeader);
    header->setContentsMargins(8, 6, 8, 6);
    header->setSpacing(8);
    header->addWidget(GroupBox1, 3);
    header->addWidget(GroupBox2, 2);
    header->addWidget(Panel5, 0);

    // The recipients of the month.
    GridList = new TStringGridEx(Client);
    GridList->setObjectName(u"GridList"_s);
    // Starts with two rows and no data rows. showList later sets the count to kFirstDataRow plus
    // the number of rows.
    GridList->SetColCount(ColCount);
    GridList->SetDefaultRowHeight(20);
    GridList->SetRowCount(2);
    GridList->SetRowHeights(1, -1);
    const struct
    {
        const char16_t *caption;
        int width;
        Qt::Alignment align;
    } columns[ColCount] = {
        {u"NO", 36, Qt::AlignRight},       {u"選択", 40, Qt::AlignCenter},
        {u"ID", -1, Qt::AlignLeft},        {u"保険番号", 72, Qt::AlignLeft},
        {u"被保険番号", 96, Qt::AlignLeft}, {u"利用者氏名", 140, Qt::AlignLeft},
        {u"性別", 40, Qt::AlignCenter},    {u"要介護度", 90, Qt::AlignLeft},
        {u"介護支援専門員", 110, Qt::AlignLeft}, {u"初期加算", 64, Qt::AlignCenter},
        {u"小規模加算", 76, Qt::AlignCenter}, {u"単位数", 72, Qt::AlignRight},
        {u"請求額", 84, Qt::AlignRight},    {u"公費負担者番号", 110, Qt::AlignLeft},
    };
    for (int c = 0; c < ColCount; ++c) {
        // Captions, widths and alignment come from the table above in Col order, so the table's
        // entries must stay in step with the enum.
        GridList->Columns(c).SetCaption(QString::fromUtf16(columns[c].caption));
        GridList->Columns(c).SetWidth(columns[c].width);
        GridList->Columns(c).SetAlignment(columns[c].align);
    }
    // Returns false for rows 0 and 1, so neither a click nor the keyboard can move the current
    // cell above the data.
    GridList->SetOnSelectCell([](int, int row) { return row >= kFirstDataRow; });
    // Returning true means the cell has been painted here; false leaves the cell to the grid's
    // default drawing.
    GridList->SetOnDrawCell([this](QPainter &p, int col, int row, const QRect &rect, bool selected) {
        return GridListDrawCell(p, col, row, rect, selected);
    });
    // Only the button and the position are passed on; the keyboard modifiers are ignored.
    connect(GridList, &TStringGridEx::mouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, const QPoint &pos) { GridListMouseDown(b, pos); });

    auto *Panel6 = new QWidget(Client);
    Panel6->setObjectName(u"Panel6"_s);
    LabelHelp = new QLabel(u"※加算を行う場合には『選択』にチェックをして『加算』にチェックして下さい。"_s, Panel6);
    LabelHelp->setObjectName(u"LabelHelp"_s);
    btnAllSelect = panelButton(Panel6, u"btnAllSelect"_s, u"全選択"_s, QSize(90, 28));
    btnAllUnSelect = panelButton(Panel6, u"btnAllUnSelect"_s, u"全選択解除"_s, QSize(100, 28));
    auto *bottom = new QHBoxLayout(Panel6);
    bottom->setContentsMargins(8, 4, 8, 4);
    bottom->addWidget(LabelHelp, 1);
    bottom->addWidget(btnAllSelect);
    bottom->addWidget(btnAllUnSelect);

    auto *outer = new QVBoxLayout(Client);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(PanelHeader);
    outer->addWidget(GridList, 1);
    outer->addWidget(Panel6);

    connect(btnDataCreate, &TplButton::clicked, this, &TfrmKyufuSeikyuData::btnDataCreateClick);
    connect(btnYousiki7Print, &TplButton::clicked, this, &TfrmKyufuSeikyuData::btnYousiki7PrintClick);
    connect(btnYousiki1Print, &TplButton::clicked, this, &TfrmKyufuSeikyuData::btnYousiki1PrintClick);
    connect(btnSeikyuListPrint, &TplButton::clicked, this, &TfrmKyufuSeikyuData::btnSeikyuListPrintClick);
    connect(btnSeikyuSelect, &TplButton::clicked, this, &TfrmKyufuSeikyuData::btnSeikyuSelectClick);
    connect(btnCalc, &TplButton::clicked, this, &TfrmKyufuSeikyuData::btnCalcClick);
    connect(btnSansyou, &TplButton::clicked, this, &TfrmKyufuSeikyuData::btnSansyouClick);
    connect(btnAllSelect, &TplButton::clicked, this, &TfrmKyufuSeikyuData::btnAllSelectClick);
    connect(btnAllUnSelect, &TplButton::clicked, this, &TfrmKyufuSeikyuData::btnAllUnSelectClick);
    connect(btnNextMonth, &TplButton::clicked, this, &TfrmKyufuSeikyuData::btnNextMonthClick);
    connect(btnBeforeMonth, &TplButton::clicked, this, &TfrmKyufuSeikyuData::btnBeforeMonthClick);
    connect(btnSeikyuNextMonth, &TplButton::clicked, this, &TfrmKyufuSeikyuData::btnSeikyuNextMonthClick);
    connect(btnSeikyuBeforeMonth, &TplButton::clicked, this, &TfrmKyufuSeikyuData::btnSeikyuBeforeMonthClick);
    // These edits and the combo send their events to this screen's eventFilter before the widgets
    // themselves handle them.
    for (QWidget *w : std::initializer_list<QWidget *>{EditSeikyuMonth, EditFileName, EditDirectory, EditMonth,
                                                       ComboBoxJigyousyo})
        w->installEventFilter(this);
}

void TfrmKyufuSeikyuData::FormCreate()
{
    TfrmBase::FormCreate();
    // A failed read is reported, but the combo is still rebuilt from whatever JigyousyoItems
    // holds. The fill clears that list first, so after a failure the combo may be empty or only
    // partly filled.
    try {
        m_logic->FillJigyousyoCombo();
    } catch (const std::exception &e) {
        m_prompter.ShowErrorMessage(errorText(e));
    }
    ComboBoxJigyousyo->clear();
    for (const QString &item : m_logic->JigyousyoItems) {
        const QString text = KyufuSeikyuDataLogic::JigyousyoItemText(item);
        // Each entry's data holds the whole tab-separated item (id, class, name), and its text
        // holds the display form. The tooltip repeats the text, so a name cut off at the box's
        // edge can still be read.
        ComboBoxJigyousyo->addItem(text, item);
        ComboBoxJigyousyo->setItemData(ComboBoxJigyousyo->count() - 1, text, Qt::ToolTipRole);
    }
    // The list opens as wide as its longest entry, so that every name is read whole there.
    ComboBoxJigyousyo->view()->setMinimumWidth(ComboBoxJigyousyo->view()->sizeHintForColumn(0) + 24);
    // With no offices the index is -1, so the combo shows no selection.
    ComboBoxJigyousyo->setCurrentIndex(m_logic->JigyousyoIndex);
}

void TfrmKyufuSeikyuData::LoadSeikyuData(int KyufuMonth, int Mode, int SakuseiCount, int NonServiceCount)
{
    // After the logic has loaded the month, SetSeikyuMode applies the mode to the title, the
    // colours and the mode button.
    run([&] { m_logic->LoadSeikyuData(KyufuMonth, Mode, SakuseiCount, NonServiceCount); });
    SetSeikyuMode();
}

void TfrmKyufuSeikyuData::SetSeikyuMode()
{
    // Mode 2 (SeikyuModeJigyou) gets its own window title, title colour and panel colour; every
    // other mode value is shown as the care-benefit claim.
    const bool jigyou = m_logic->SeikyuMode == SeikyuModeJigyou;
    setWindowTitle(jigyou ? u"総合事業費請求データ"_s : u"介護給付費請求データ"_s);
    fillColour(LabelTitle, jigyou ? JigyouTitleBgr : TitleLabelBgr);
    btnSeikyuSelect->CaptionA().SetCaption(jigyou ? u"介護給付費"_s : u"総合事業費"_s);
    // The caption names the mode the button switches to, so it always shows the other claim.
    btnSeikyuSelect->setEnabled(m_logic->SeikyuSelectEnabled());
    for (QWidget *w : std::initializer_list<QWidget *>{PanelHeader, GroupBox1, GroupBox2})
        fillColour(w, jigyou ? JigyouPanelBgr : KyufuPanelBgr);
    // The totals stand on the panel's colour.
    for (TSaNumEdit *e : {EditHokenKensu, EditHokenTaniSu, EditHokenHiyou, EditKouhiKensu, EditKouhiTaniSu, EditKouhiHiyou})
        e->SetColor(fromBgr(jigyou ? JigyouPanelBgr : KyufuPanelBgr));
    // Before Reform200904 this column holds the stored service code as text; from then on it is
    // the 小規模加算 tick, which GridListDrawCell and GridListMouseDown also treat only from that month
    // on.
    GridList->Columns(ColRensyou).SetCaption(m_logic->KyufuMonth < Reform200904 ? u"ｻｰﾋﾞｽｺｰﾄﾞ"_s : u"小規模加算"_s);
}

// The combo's index is set first and the grid and totals are redrawn last. The caption is set
// again here because the service month may have moved since SetSeikyuMode ran.
void TfrmKyufuSeikyuData::logicToControls()
{
    ComboBoxJigyousyo->setCurrentIndex(m_logic->JigyousyoIndex);
    commonLogicToControls();
    GridList->Columns(ColRensyou).SetCaption(m_logic->KyufuMonth < Reform200904 ? u"ｻｰﾋﾞｽｺｰﾄﾞ"_s : u"小規模加算"_s);
    showList();
    showTotals();
}

// Rewrites every data row from the logic's Rows and keeps the current row where possible. For
// example, if the current row was 6 and the list now has 3 rows (grid rows 2 to 4), row 6 no
// longer exists and the selection goes back to row 2. With an empty list no row is set.
void TfrmKyufuSeikyuData::showList()
{
    const int current = GridList->Row();
    GridList->BeginUpdate();
    GridList->SetRowCount(kFirstDataRow + int(m_logic->Rows.size()));
    GridList->SetRowHeights(1, -1);
    const bool from200904 = m_logic->KyufuMonth >= Reform200904;
    for (int i = 0; i < m_logic->Rows.size(); ++i) {
        const auto &r = m_logic->Rows[i];
        const int row = kFirstDataRow + i;
        // The tick columns hold "1" or "0", which GridListDrawCell reads back. The unit cell stays
        // blank until a claim is stored, and amountText leaves a zero amount blank.
        const QString cells[ColCount] = {
            QString::number(i + 1), r.Ticked ? u"1"_s : u"0"_s, QString::number(r.RiyousyaId), r.HokensyaNo,
            r.HihokensyaNo, r.Name, QString::number(r.Sex), r.Kaigodo, r.Tantousya, r.Syokai ? u"1"_s : u"0"_s,
            from200904 ? (r.Rensyou ? u"1"_s : u"0"_s) : r.ServiceCode, r.Calculated ? QString::number(r.Tanisu) : QString(),
            amountText(r.SeikyuGaku), r.SeikyuKouhiFutanNo};
        for (int c = 0; c < ColCount; ++c)
            GridList->SetCells(c, row, cells[c]);
    }
    GridList->EndUpdate();
    if (current >= kFirstDataRow && current < GridList->RowCount())
        GridList->SetRow(current);
    else if (GridList->RowCount() > kFirstDataRow)
        GridList->SetRow(kFirstDataRow);
}

void TfrmKyufuSeikyuData::showTotals()
{
    const auto &t = m_logic->SeikyuTotals;
    const std::pair<TSaNumEdit *, qint64> values[] = {
        {EditHokenKensu, t.HokenKensu}, {EditHokenTaniSu, t.HokenTaniSu}, {EditHokenHiyou, t.HokenHiyou},
        {EditKouhiKensu, t.KouhiKensu}, {EditKouhiTaniSu, t.KouhiTaniSu}, {EditKouhiHiyou, t.KouhiHiyou}};
    // Unlike the grid's amount column, a zero total is shown as "0" here.
    for (const auto &[edit, value] : values)
        edit->SetText(QString::number(value));
    // After 請求計算 the logic's title carries a suffix, marking totals taken from the recipients just
    // calculated rather than from the current ticks.
    Panel5->setTitle(m_logic->TotalsTitle());
}

// Tick cells are painted as an empty cell plus a tick drawn from the cell's "1"/"0" text. Before
// Reform200904 the ColRensyou column holds the service code instead, so it falls through to the
// default text drawing.
bool TfrmKyufuSeikyuData::GridListDrawCell(QPainter &p, int col, int row, const QRect &rect, bool selected)
{
    if (row < kFirstDataRow)
        return false;
    const bool tick = col == ColSelect || col == ColSyokai || (col == ColRensyou && m_logic->KyufuMonth >= Reform200904);
    if (tick) {
        GridList->DefaultDrawCell(p, col, rect, selected, QString());
        drawTick(p, rect, GridList->Cells(col, row).toInt() != 0);
        return true;
    }
    if (col == ColSex) {
        const int sex = GridList->Cells(col, row).toInt();
        GridList->DefaultDrawCell(p, col, rect, selected, QString());
        p.save();
        // Sex code 1 is drawn in blue and any other code in red. Selected cells use white, so the
        // text stays readable on the highlight.
        p.setPen(selected ? Qt::white : (sex == 1 ? QColor(Qt::blue) : QColor(Qt::red)));
        p.drawText(rect, Qt::AlignCenter, GetSeibetuName(sex));
        p.restore();
        return true;
    }
    return false;
}

// Clicks on a data row toggle the clicked tick column's flag in the logic; ToggleSyokai and
// ToggleRensyou change nothing unless the row is ticked. The current column then moves to the next
// column, so it never rests on a tick column. The grid and totals are redrawn after any left
// click, even outside the data rows.
void TfrmKyufuSeikyuData::GridListMouseDown(Qt::MouseButton button, const QPoint &pos)
{
    if (button != Qt::LeftButton)
        return;
    int col = 0, row = 0;
    if (GridList->MouseToCell(pos, col, row) && row >= kFirstDataRow) {
        const int i = row - kFirstDataRow;
        if (col == ColSelect) {
            m_logic->ToggleTick(i);
            GridList->SetCol(ColId);
        } else if (col == ColSyokai) {
            m_logic->ToggleSyokai(i);
            GridList->SetCol(ColRensyou);
        } else if (col == ColRensyou && m_logic->KyufuMonth >= Reform200904) {
            m_logic->ToggleRensyou(i);
            GridList->SetCol(ColTani);
        }
    }
    m_logic->ShowSeikyuTotals();
    showList();
    showTotals();
}

// Each of these buttons hands its action to the logic through run; refusals and messages come from
// the logic itself.
void TfrmKyufuSeikyuData::btnDataCreateClick() { run([this] { m_logic->WriteSubmissionFile(); }); }
void TfrmKyufuSeikyuData::btnYousiki7PrintClick() { run([this] { m_logic->PrintStatements(); }); }
void TfrmKyufuSeikyuData::btnYousiki1PrintClick() { run([this] { m_logic->PrintClaimForm(); }); }
void TfrmKyufuSeikyuData::btnSeikyuListPrintClick() { run([this] { m_logic->PrintClaimList(); }); }
void TfrmKyufuSeikyuData::btnAllSelectClick() { run([this] { m_logic->SelectAll(true); }); }
void TfrmKyufuSeikyuData::btnAllUnSelectClick() { run([this] { m_logic->SelectAll(false); }); }

// Switching may be refused at the logic's yes/no prompt; SetSeikyuMode then repaints whichever
// mode the logic holds.
void TfrmKyufuSeikyuData::btnSeikyuSelectClick()
{
    run([this] { m_logic->SwitchSeikyuMode(); });
    SetSeikyuMode();
}

// The current row is read before the calculation, because the logic reloads its list; the row is
// restored only if it still exists in the reloaded grid.
void TfrmKyufuSeikyuData::btnCalcClick()
{
    const int current = GridList->Row();
    run([this] { m_logic->Calculate(); });
    if (current >= kFirstDataRow && current < GridList->RowCount())
        GridList->SetRow(current);
}
