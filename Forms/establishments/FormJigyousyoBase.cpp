/*
 * Builds and drives the 事業所詳細情報 screen that the older and newer layouts share. It holds the basic
 * fields, the radio rows for the four classifications, the 居宅介護支援 boxes and the care manager grid,
 * and the subclass adds the service matrix. A JigyousyoLogic object holds the record:
 * controlsToLogic copies every control into it before each action, and logicToControls copies it
 * back after a load or a new record. A subclass calls buildCommon, then fills ServiceArea, then
 * finishCreate; only boxes already in ServiceChecks at that last step get their toggle connected.
 * When the logic rejects something, focusFailed moves the focus to the control for the field named
 * in Failed.
 */
#include "FormJigyousyoBase.h"

#include "BgrColor.h"
#include "BitCheckBox.h"
#include "ControlExit.h"
#include "JigyousyoLookup.h"
#include "JigyousyoServiceBoxes.h"
#include "MorvintError.h"
#include "Prompter.h"
#include "ScreenContext.h"
#include "StringGridEx.h"
#include "TextInputs.h"
#include "UnitCodeTable.h"
#include "UnitGlobalGui.h"
#include "plButton.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The keys an edit takes: a key outside the set is dropped.
class KeyFilter : public QValidator
{
public:
    // The validator is parented to its edit, so Qt deletes it together with the edit.
    KeyFilter(QString allowed, QObject *parent)
        : QValidator(parent)
        , m_allowed(std::move(allowed))
    {
    }
    // Only ASCII 0-9 and the allowed characters pass, so full-width digits are refused. One bad
    // character anywhere rejects the whole input. With "-." allowed, "03-1234" is Acceptable and
    // "03a" is Invalid; empty text is Acceptable.
    State validate(QString &input, int &) const override
    {
        for (const QChar c : std::as_const(input)) {
            if ((c >= u'0' && c <= u'9') || m_allowed.contains(c))
                continue;
            return Invalid;
        }
        return Acceptable;
    }

private:
    QString m_allowed;
};

// Makes a boxed panel with a 20 px navy heading and hands the empty body back through body, which
// must point to a valid pointer. The caller gives the body its own layout and adds the returned
// panel where it wants it.
QFrame *captionPanel(QWidget *parent, const QString &caption, QWidget **body)
{
    auto *panel = new QFrame(parent);
    panel->setFrameShape(QFrame::Box);
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 4);
    v->setSpacing(4);
    auto *head = new QLabel(caption, panel);
    head->setAutoFillBackground(true);
    QPalette pal = head->palette();
    pal.setColor(QPalette::Window, fromBgr(NavyBgr));
    pal.setColor(QPalette::WindowText, Qt::white);
    head->setPalette(pal);
    head->setFixedHeight(20);
    v->addWidget(head);
    *body = new QWidget(panel);
    v->addWidget(*body);
    return panel;
}

// Parenting the radio to the row's frame makes auto-exclusivity group it only with the other
// radios in that frame.
QRadioButton *radio(QWidget *parent, QBoxLayout *row, const QString &name, const QString &caption)
{
    auto *rb = new QRadioButton(caption, parent);
    rb->setObjectName(name);
    row->addWidget(rb);
    return rb;
}

// An index of -1, or any index past the end, leaves every radio in the list unchecked, which is
// how "no value" is shown.
void checkOne(const QList<QRadioButton *> &radios, int index)
{
    for (int i = 0; i < radios.size(); ++i) {
        QRadioButton *rb = radios.at(i);
        if (i == index) {
            rb->setChecked(true);
        } else if (rb->isChecked()) {
            // An auto-exclusive radio cannot be unchecked directly.
            rb->setAutoExclusive(false);
            rb->setChecked(false);
            // Auto-exclusivity is turned back on so that the user's clicks still switch the group.
            rb->setAutoExclusive(true);
        }
    }
}

// Returns the position of the first checked radio, or -1 when none is checked; positions follow
// the list's order.
int checkedOf(const QList<QRadioButton *> &radios)
{
    for (int i = 0; i < radios.size(); ++i)
        if (radios.at(i)->isChecked())
            return i;
    return -1;
}

// The place of a grade in the grade row (TiikiKubun2012Table's order); -1 for none.
int gradeRowOf(int tiikiKubun2012)
{
    // The grade radios in gradeRadios must follow this table's order, because the index found here
    // picks the radio and controlsToLogic maps a radio back through the same index.
    for (size_t i = 0; i < TiikiKubun2012Table.size(); ++i)
        if (TiikiKubun2012Table[i].Code == tiikiKubun2012)
            return int(i);
    return -1;
}
} // namespace

// The logic gets the layout and the context's database, postal lookup, prompter and clock, and the
// screen owns it through the unique_ptr.
TfrmJigyousyoBase::TfrmJigyousyoBase(ScreenContext &context, JigyousyoLogic::Layout layout, QWidget *owner)
    : TfrmBase(context, owner)
    , m_context(context)
    , m_logic(std::make_unique<JigyousyoLogic>(layout, context.dm, context.postal, context.prompter, context.clock))
{
    setWindowTitle(u"事業所詳細情報"_s);
}

TfrmJigyousyoBase::~TfrmJigyousyoBase() = default;

int TfrmJigyousyoBase::JigyousyoId() const { return m_logic->JigyousyoId; }
bool TfrmJigyousyoBase::Added() const { return m_logic->Added; }

// m_boxes keeps the address of boxes, so the layout passed in must outlive the screen.
void TfrmJigyousyoBase::buildCommon(const TServiceLayout &boxes)
{
    m_boxes = &boxes;
    // The layout decides how the establishment number is checked and whether the 総合事業 radio is
    // made.
    const bool older = m_logic->layout() == JigyousyoLogic::Layout::Older;
    btnNew = AddTitleButton(u"btnNew"_s, u"新規作成"_s);
    btnSave = AddTitleButton(u"btnSave"_s, u"登録"_s);
    connect(btnNew, &TplButton::clicked, this, &TfrmJigyousyoBase::btnNewClick);
    connect(btnSave, &TplButton::clicked, this, &TfrmJigyousyoBase::btnSaveClick);

    auto *main = new QVBoxLayout(Client);
    main->setContentsMargins(8, 6, 8, 6);
    main->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    main->addLayout(top);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    // The left and right columns share the width 3 : 2.
    top->addLayout(left, 3);
    top->addLayout(right, 2);

    // 基本情報
    QWidget *body = nullptr;
    left->addWidget(captionPanel(Client, u"  基本情報"_s, &body));
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(8, 0, 8, 0);
    grid->setVerticalSpacing(3);
    // Puts the label in column col and the edit in col + 1 across span columns. Fields without IME
    // get Latin, non-predictive hints. The installed filter routes the edit's events through
    // eventFilter.
    auto edit = [&](const QString &name, const QString &caption, int maxLength, int row, int col, int span,
                    bool ime) {
        auto *label = new QLabel(caption, body);
        grid->addWidget(label, row, col);
        auto *e = new QLineEdit(body);
        e->setObjectName(name);
        e->setMaxLength(maxLength);
        if (!ime)
            e->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
        e->installEventFilter(this);
        grid->addWidget(e, row, col + 1, 1, span);
        return e;
    };
    // The arguments are name, caption, maximum length, row, column, span and IME; phone and fax
    // share row 5, with fax starting at column 2.
    EditJigyousyoNo = edit(u"EditJigyousyoNo"_s, u"事業所番号"_s, 10, 0, 0, 1, false);
    EditJigyousyoName = edit(u"EditJigyousyoName"_s, u"事業所名称"_s, 100, 1, 0, 3, true);
    EditPostNo = edit(u"EditPostNo"_s, u"郵便番号"_s, 8, 2, 0, 1, false);
    EditAddress_1 = edit(u"EditAddress_1"_s, u"所在地"_s, 50, 3, 0, 3, true);
    EditAddress_2 = edit(u"EditAddress_2"_s, QString(), 50, 4, 0, 3, true);
    EditTelNo = edit(u"EditTelNo"_s, u"電話番号"_s, 15, 5, 0, 1, false);
    EditFaxNo = edit(u"EditFaxNo"_s, u"ＦＡＸ番号"_s, 15, 5, 2, 1, false);
    EditDaihyousya = edit(u"EditDaihyousya"_s, u"代表者氏名"_s, 30, 6, 0, 1, true);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The older layout takes digits only; the newer one uses the establishment-number kind of
    // check.
    BindNumberCodeEdit(EditJigyousyoNo, u"事業所番号"_s,
                       older ? NumberCodeKind::Digits : NumberCodeKind::EstablishmentNumber, m_context.prompter);
    // These three edits accept only digits, '-' and '.'.
    for (QLineEdit *e : {EditPostNo, EditTelNo, EditFaxNo})
        e->setValidator(new KeyFilter(u"-."_s, e));
    // The columns they are stored in; the screen's own limits stay where they are smaller.
    for (auto [e, field, column] : {std::tuple{EditJigyousyoNo, u"事業所番号"_s, u"JIGYOUSYO_CODE"},
                                    {EditJigyousyoName, u"事業所名称"_s, u"JIGYOUSYO_NAME"},
                                    {EditPostNo, u"郵便番号"_s, u"JIGYOUSYO_POST_NO"},
                                    {EditAddress_1, u"所在地（1行目）"_s, u"JIGYOUSYO_ADDR_1"},
                                    {EditAddress_2, u"所在地（2行目）"_s, u"JIGYOUSYO_ADDR_2"},
                                    {EditTelNo, u"電話番号"_s, u"TEL_NO"},
                                    {EditFaxNo, u"ＦＡＸ番号"_s, u"FAX_NO"},
                                    {EditDaihyousya, u"代表者氏名"_s, u"DAIHYOUSYA"}})
        BindColumnEdit(e, field, u"M_JIGYOUSYO", column, m_context.prompter, e->maxLength());

    // 区分
    QWidget *kubunBody = nullptr;
    left->addWidget(captionPanel(Client, u"  区分"_s, &kubunBody));
    auto *kubun = new QGridLayout(kubunBody);
    kubun->setContentsMargins(8, 0, 8, 0);
    kubun->setVerticalSpacing(2);
    // Puts the caption in column 0 and a new frame in column 1, then returns the frame as the
    // radios' parent and its row layout for radio().
    auto radioRow = [&](int row, const QString &caption) {
        kubun->addWidget(new QLabel(caption, kubunBody), row, 0);
        auto *frame = new QFrame(kubunBody); // its own frame: its own exclusive group
        auto *h = new QHBoxLayout(frame);
        h->setContentsMargins(0, 0, 0, 0);
        kubun->addWidget(frame, row, 1);
        return std::pair<QWidget *, QHBoxLayout *>{frame, h};
    };
    auto [f1, r1] = radioRow(0, u"自事業所区分"_s);
    rbJiJigyousyo = radio(f1, r1, u"rbJiJigyousyo"_s, u"自事業所"_s);
    rbTaJigyousyo = radio(f1, r1, u"rbTaJigyousyo"_s, u"他事業所"_s);
    r1->addStretch();
    auto [f2, r2] = radioRow(1, u"事業所区分"_s);
    rbSitei = radio(f2, r2, u"rbSitei"_s, u"指定"_s);
    rbKijun = radio(f2, r2, u"rbKijun"_s, u"基準該当"_s);
    rbTiikiMicchaku = radio(f2, r2, u"rbTiikiMicchaku"_s, u"地域密着"_s);
    // kubunRadios lists this radio only when it exists, so the older screen's designation list has
    // three entries.
    if (!older)
        rbSougouJigyou = radio(f2, r2, u"rbSougouJigyou"_s, u"総合事業"_s);
    r2->addStretch();
    auto [f3, r3] = radioRow(2, u"地域区分"_s);
    rbTokubetuku = radio(f3, r3, u"rbTokubetuku"_s, u"特別区"_s);
    rbTokuKouTi = radio(f3, r3, u"rbTokuKouTi"_s, u"特甲地"_s);
    rbKouti = radio(f3, r3, u"rbKouti"_s, u"甲地"_s);
    rbOtuTi = radio(f3, r3, u"rbOtuTi"_s, u"乙地"_s);
    rbSonota = radio(f3, r3, u"rbSonota"_s, u"その他"_s);
    r3->addStretch();
    // The grade row's caption depends on the layout.
    auto [f4, r4] = radioRow(3, JigyousyoLogic::GradeRowCaption(m_logic->layout()));
    // This order is the one gradeRadios returns and the one TiikiKubun2012Table must follow.
    rbTiiki_1 = radio(f4, r4, u"rbTiiki_1"_s, u"１級地"_s);
    rbTiiki_2 = radio(f4, r4, u"rbTiiki_2"_s, u"２級地"_s);
    rbTiiki_3 = radio(f4, r4, u"rbTiiki_3"_s, u"３級地"_s);
    rbTiiki_4 = radio(f4, r4, u"rbTiiki_4"_s, u"４級地"_s);
    rbTiiki_5_2 = radio(f4, r4, u"rbTiiki_5_2"_s, u"5-2級地"_s);
    rbTiiki_5 = radio(f4, r4, u"rbTiiki_5"_s, u"５級地"_s);
    rbTiiki_6_2 = radio(f4, r4, u"rbTiiki_6_2"_s, u"6-2級地"_s);
    rbTiiki_6 = radio(f4, r4, u"rbTiiki_6"_s, u"６級地"_s);
    rbTiiki_7kyu = radio(f4, r4, u"rbTiiki_7kyu"_s, u"７級地"_s);
    rbTiiki_7 = radio(f4, r4, u"rbTiiki_7"_s, u"その他"_s);
    r4->addStretch();
    kubun->setColumnStretch(1, 1);
    // An empty row under 区分 that buildCommon itself never fills.
    ListArea = new QHBoxLayout;
    left->addLayout(ListArea);

    // 居宅介護支援 and the care managers
    QWidget *kyotaku = nullptr;
    right->addWidget(captionPanel(Client, u"  居宅介護支援"_s, &kyotaku));
    auto *kyotakuGrid = new QGridLayout(kyotaku);
    kyotakuGrid->setContentsMargins(8, 0, 8, 0);
    int n = 0;
    // Boxes with a negative Row go here, two to a grid row: n = 0 → (0,0), n = 1 → (0,1), n = 2 →
    // (1,0); buildServiceMatrix takes the rest.
    for (const TServiceBox &box : boxes.Boxes) {
        if (box.Row >= 0)
            continue;
        auto *chk = new TBitCheckBox(ServiceBoxCaption(boxes, box), kyotaku);
        chk->setObjectName(ServiceBoxName(box));
        // The tag is the service class; controlsToLogic collects the tags of the checked boxes
        // into Services.
        chk->SetTag(box.ServiceClass);
        kyotakuGrid->addWidget(chk, n / 2, n % 2);
        ++n;
        ServiceChecks << chk;
    }
    // The stretch in the empty column 2 keeps the two box columns packed to the left.
    kyotakuGrid->setColumnStretch(2, 1);

    QWidget *tantou = nullptr;
    right->addWidget(captionPanel(Client, u"  支援専門員"_s, &tantou), 1);
    auto *tv = new QVBoxLayout(tantou);
    tv->setContentsMargins(8, 0, 8, 0);
    GridTantou = new TStringGridEx(tantou);
    GridTantou->setObjectName(u"GridTantou"_s);
    GridTantou->SetColCount(4);
    GridTantou->SetRowCount(2);
    const QStringList captions{u"No."_s, u"担当者ID"_s, u"支援専門員番号"_s, u"担当者名"_s};
    const QList<int> widths{40, -1, 120, 200};
    for (int c = 0; c < 4; ++c) {
        GridTantou->Columns(c).SetCaption(captions[c]);
        GridTantou->Columns(c).SetWidth(widths[c]);
    }
    GridTantou->Columns(0).SetAlignment(Qt::AlignRight);
    // Row 1 has zero height and stays blank, so care manager i sits at grid row i + 2.
    GridTantou->SetRowHeights(1, 0);
    GridTantou->setMinimumHeight(120);
    tv->addWidget(GridTantou, 1);
    // The handler ignores clicks while fillGrid repopulates the grid and clicks on rows 0 and 1.
    // Otherwise grid row 2 selects entry 0, row 3 entry 1 and so on, and the entry's code and name
    // are shown in the edits.
    connect(GridTantou, &TStringGridEx::cellSelected, this, [this](int, int row) {
        if (m_gridSelecting || row < 2)
            return;
        m_logic->SelectTantou(row - 2);
        EditTantousyaCode->setText(m_logic->TantousyaCode);
        EditTantousyaName->setText(m_logic->TantousyaName);
    });
    auto *entry = new QGridLayout;
    tv->addLayout(entry);
    entry->addWidget(new QLabel(u"支援専門員番号"_s, tantou), 0, 0);
    EditTantousyaCode = new QLineEdit(tantou);
    EditTantousyaCode->setObjectName(u"EditTantousyaCode"_s);
    EditTantousyaCode->setMaxLength(8);
    // The number takes up to 8 characters, digits and '.' only.
    EditTantousyaCode->setValidator(new KeyFilter(u"."_s, EditTantousyaCode));
    EditTantousyaCode->installEventFilter(this);
    entry->addWidget(EditTantousyaCode, 0, 1);
    entry->addWidget(new QLabel(u"担当者名"_s, tantou), 1, 0);
    EditTantousyaName = new QLineEdit(tantou);
    EditTantousyaName->setObjectName(u"EditTantousyaName"_s);
    EditTantousyaName->setMaxLength(20);
    EditTantousyaName->installEventFilter(this);
    entry->addWidget(EditTantousyaName, 1, 1);
    // These two edits are checked against the care manager table's columns, not against
    // M_JIGYOUSYO.
    BindColumnEdit(EditTantousyaCode, u"支援専門員番号"_s, u"M_JIGYOUSYO_SIEN_TANTO", u"SIEN_TANTOU_NO",
                   m_context.prompter, EditTantousyaCode->maxLength());
    BindColumnEdit(EditTantousyaName, u"担当者名"_s, u"M_JIGYOUSYO_SIEN_TANTO", u"SIEN_TANTOU_NAME",
                   m_context.prompter, EditTantousyaName->maxLength());
    auto *buttons = new QHBoxLayout;
    tv->addLayout(buttons);
    // Makes a rounded 90×28 button and adds it to the button row under the grid.
    auto button = [&](const QString &name, const QString &caption) {
        auto *b = new TplButton(tantou);
        b->setObjectName(name);
        b->SetButtonStyle(TplButton::bsRoundRect);
        b->CaptionA().SetCaption(caption);
        b->setFixedSize(90, 28);
        buttons->addWidget(b);
        return b;
    };
    btnTantouAdd = button(u"btnTantouAdd"_s, u"追加登録"_s);
    btnTantouEdit = button(u"btnTantouEdit"_s, u"編集登録"_s);
    btnTantouDel = button(u"btnTantouDel"_s, u"削除"_s);
    buttons->addStretch();
    connect(btnTantouAdd, &TplButton::clicked, this, &TfrmJigyousyoBase::btnTantouAddClick);
    connect(btnTantouEdit, &TplButton::clicked, this, &TfrmJigyousyoBase::btnTantouEditClick);
    connect(btnTantouDel, &TplButton::clicked, this, &TfrmJigyousyoBase::btnTantouDelClick);

    // This takes the remaining height below the top panels; the subclass adds its service boxes
    // here.
    ServiceArea = new QVBoxLayout;
    ServiceArea->setSpacing(0);
    main->addLayout(ServiceArea, 1);
}

// Builds a 20 px centred heading, white on the given BGR colour, matching captionPanel's heading.
QLabel *TfrmJigyousyoBase::columnHeading(QWidget *parent, const QString &text, unsigned bgr)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, fromBgr(bgr));
    pal.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(pal);
    l->setFixedHeight(20);
    return l;
}

// Lays out the matrix with headings in row 0 when asked, row labels in column 0 and one framed
// cell per row and column. Each box with Row ≥ 0 goes into cells[Row][Column], coloured like its
// column. A box's Row and Column must lie within Rows and Columns because they index cells
// directly.
QWidget *TfrmJigyousyoBase::buildServiceMatrix(QWidget *parent, const TServiceLayout &boxes, bool headings,
                                              int labelWidth, const QList<int> &cellWidths)
{
    auto *matrix = new QWidget(parent);
    matrix->setObjectName(u"ServiceMatrix"_s);
    auto *g = new QGridLayout(matrix);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(2);
    g->setVerticalSpacing(1);
    // With headings, layout row r goes to grid row r + 1; layout column c always goes to grid
    // column c + 1 because column 0 holds the labels.
    const int top = headings ? 1 : 0;
    if (headings)
        for (size_t c = 0; c < boxes.Columns.size(); ++c)
            g->addWidget(columnHeading(matrix, boxes.Columns[c].Heading.toString(), boxes.Columns[c].Colour), 0,
                         int(c) + 1);
    QList<QList<QVBoxLayout *>> cells(int(boxes.Rows.size()));
    for (size_t r = 0; r < boxes.Rows.size(); ++r) {
        // Spaces in a row label become line breaks, so a two-word label stacks on two lines.
        auto *label = new QLabel(boxes.Rows[r].Label.toString().replace(u' ', u'\n'), matrix);
        label->setFrameShape(QFrame::Box);
        // A positive labelWidth fixes the label column's width; otherwise the label is at least
        // 110 px wide. Only the first cellWidths.size() columns get a fixed width.
        if (labelWidth > 0)
            label->setFixedWidth(labelWidth);
        else
            label->setMinimumWidth(110);
        g->addWidget(label, int(r) + top, 0);
        for (size_t c = 0; c < boxes.Columns.size(); ++c) {
            auto *cell = new QFrame(matrix);
            cell->setFrameShape(QFrame::Box);
            if (int(c) < cellWidths.size())
                cell->setFixedWidth(cellWidths.at(int(c)));
            auto *v = new QVBoxLayout(cell);
            v->setContentsMargins(4, 1, 4, 1);
            v->setSpacing(0);
            g->addWidget(cell, int(r) + top, int(c) + 1);
            cells[int(r)] << v;
        }
    }
    for (const TServiceBox &box : boxes.Boxes) {
        if (box.Row < 0)
            continue;
        // The cell layout's parent widget is the cell frame, so the box becomes a child of its
        // cell.
        QVBoxLayout *v = cells[box.Row][box.Column];
        auto *chk = new TBitCheckBox(ServiceBoxCaption(boxes, box), v->parentWidget());
        chk->setObjectName(ServiceBoxName(box));
        chk->SetTag(box.ServiceClass);
        QPalette pal = chk->palette();
        pal.setColor(QPalette::WindowText, fromBgr(boxes.Columns[size_t(box.Column)].Colour));
        chk->setPalette(pal);
        v->addWidget(chk);
        ServiceChecks << chk;
    }
    // Only the service columns stretch, equally; the label column keeps its width.
    for (size_t c = 0; c < boxes.Columns.size(); ++c)
        g->setColumnStretch(int(c) + 1, 1);
    return matrix;
}

// Each box toggle copies the whole screen into the logic, not just that box's class. Boxes created
// after this call are not connected.
void TfrmJigyousyoBase::finishCreate()
{
    FormCreate();
    for (TBitCheckBox *chk : std::as_const(ServiceChecks))
        connect(chk, &QCheckBox::toggled, this, [this] { controlsToLogic(); });
}

// The position in this list is JigyousyoKubun: 0 指定, 1 基準該当, 2 地域密着, and 3 総合事業 only where that
// radio exists.
QList<QRadioButton *> TfrmJigyousyoBase::kubunRadios() const
{
    QList<QRadioButton *> list{rbSitei, rbKijun, rbTiikiMicchaku};
    if (rbSougouJigyou)
        list << rbSougouJigyou;
    return list;
}

// The position is TiikiKubun: 0 特別区 through 4 その他.
QList<QRadioButton *> TfrmJigyousyoBase::tiikiRadios() const
{
    return {rbTokubetuku, rbTokuKouTi, rbKouti, rbOtuTi, rbSonota};
}

QList<QRadioButton *> TfrmJigyousyoBase::gradeRadios() const
{
    return {rbTiiki_1, rbTiiki_2, rbTiiki_3, rbTiiki_4, rbTiiki_5_2, rbTiiki_5, rbTiiki_6_2, rbTiiki_6, rbTiiki_7kyu,
            rbTiiki_7};
}

// Each radio group is stored as its position in the group's list, or -1 when nothing is checked.
void TfrmJigyousyoBase::controlsToLogic()
{
    JigyousyoLogic &l = *m_logic;
    l.JigyousyoNo = EditJigyousyoNo->text();
    l.JigyousyoName = EditJigyousyoName->text();
    l.PostNo = EditPostNo->text();
    l.Address1 = EditAddress_1->text();
    l.Address2 = EditAddress_2->text();
    l.TelNo = EditTelNo->text();
    l.FaxNo = EditFaxNo->text();
    l.Daihyousya = EditDaihyousya->text();
    l.TantousyaCode = EditTantousyaCode->text();
    l.TantousyaName = EditTantousyaName->text();
    // 0 means 自事業所, 1 means 他事業所, and -1 means neither is checked.
    l.TaJigyousyo = checkedOf({rbJiJigyousyo, rbTaJigyousyo});
    // On the older screen the list has 3 entries: a loaded 3 with nothing checked gives kubun -1
    // and 3 < 3 fails, so the value stays 3. Checking 指定 gives kubun 0, which replaces it.
    const int kubun = checkedOf(kubunRadios());
    // A designation this screen has no radio for (総合事業 on the older screen) stays as loaded
    // until another is chosen.
    if (kubun >= 0 || l.JigyousyoKubun < int(kubunRadios().size()))
        l.JigyousyoKubun = kubun;
    l.TiikiKubun = checkedOf(tiikiRadios());
    const int gradeRow = checkedOf(gradeRadios());
    // A checked grade row becomes its table code; with nothing checked the code is -1.
    l.TiikiKubun2012 = gradeRow < 0 ? -1 : TiikiKubun2012Table[size_t(gradeRow)].Code;
    // chkList exists only on screens that made it, and the flag is copied only then.
    if (chkList)
        l.ListUp = chkList->Checked();
    // Services is rebuilt from scratch each time, so a box the user unchecked drops its class.
    l.Services.clear();
    for (const TBitCheckBox *chk : std::as_const(ServiceChecks))
        if (chk->Checked())
            l.Services.insert(chk->Tag());
}

// Reverses controlsToLogic. A class in Services that has no box on this screen keeps no visible
// trace, but it stays in the logic until the next controlsToLogic rebuilds Services.
void TfrmJigyousyoBase::logicToControls()
{
    const JigyousyoLogic &l = *m_logic;
    const QSignalBlocker block(this);
    EditJigyousyoNo->setText(l.JigyousyoNo);
    EditJigyousyoName->setText(l.JigyousyoName);
    EditPostNo->setText(l.PostNo);
    EditAddress_1->setText(l.Address1);
    EditAddress_2->setText(l.Address2);
    EditTelNo->setText(l.TelNo);
    EditFaxNo->setText(l.FaxNo);
    EditDaihyousya->setText(l.Daihyousya);
    EditTantousyaCode->setText(l.TantousyaCode);
    EditTantousyaName->setText(l.TantousyaName);
    checkOne({rbJiJigyousyo, rbTaJigyousyo}, l.TaJigyousyo);
    checkOne(kubunRadios(), l.JigyousyoKubun);
    checkOne(tiikiRadios(), l.TiikiKubun);
    // A grade code that is not in the table gives -1, so every grade radio is left unchecked.
    checkOne(gradeRadios(), gradeRowOf(l.TiikiKubun2012));
    if (chkList)
        chkList->SetChecked(l.ListUp);
    for (TBitCheckBox *chk : std::as_const(ServiceChecks)) {
        // Without this block each SetChecked would emit toggled and run controlsToLogic,
        // overwriting the logic with half-filled controls in the middle of the copy.
        const QSignalBlocker b(chk);
        chk->SetChecked(l.Services.contains(chk->Tag()));
    }
    // -1 rebuilds the grid without selecting a row.
    fillGrid(-1);
}

// Resizes the grid to 2 + n rows and clears the hidden row 1 again. Entry i goes to row i + 2,
// numbered i + 1; with 3 entries, rows 2..4 show 1..3. m_gridSelecting keeps SetRow from reaching
// the cellSelected handler, and an out-of-range selectRow selects nothing.
void TfrmJigyousyoBase::fillGrid(int selectRow)
{
    const QList<TTantouRow> &rows = m_logic->Tantou;
    m_gridSelecting = true;
    GridTantou->SetRowCount(2 + int(rows.size()));
    GridTantou->SetRowHeights(1, 0);
    for (int c = 0; c < 4; ++c)
        GridTantou->SetCells(c, 1, QString());
    for (int i = 0; i < rows.size(); ++i) {
        const int r = i + 2;
        GridTantou->SetCells(0, r, QString::number(r - 1));
        GridTantou->SetCells(1, r, rows.at(i).Id);
        GridTantou->SetCells(2, r, rows.at(i).No);
        GridTantou->SetCells(3, r, rows.at(i).Name);
    }
    if (selectRow >= 0 && selectRow < rows.size())
        GridTantou->SetRow(selectRow + 2);
    m_gridSelecting = false;
}

// Grid row 2 is entry 0; rows 0 and 1 give -1.
int TfrmJigyousyoBase::selectedTantou() const
{
    return GridTantou->Row() >= 2 ? GridTantou->Row() - 2 : -1;
}

// A failed load shows an error, yet the controls are still refreshed from whatever the logic holds
// afterwards.
void TfrmJigyousyoBase::LoadJigyousyo(int id)
{
    try {
        m_logic->LoadJigyousyo(id);
    } catch (const std::exception &e) {
        m_context.prompter.ShowErrorMessage(u"事業所情報を読み込めませんでした。\n\r"_s + errorText(e));
    }
    logicToControls();
    // Classes read from the database stand out in bold on the establishment screen.
    if (m_logic->layout() == JigyousyoLogic::Layout::From201504)
        for (TBitCheckBox *chk : std::as_const(ServiceChecks)) {
            // A box is set bold only when its class came back in Services and set plain otherwise,
            // so no earlier load leaves bold behind.
            QFont f = chk->font();
            f.setBold(m_logic->Services.contains(chk->Tag()));
            chk->setFont(f);
        }
}

// The radio groups get focus on their first radio, and None leaves the focus where it is.
void TfrmJigyousyoBase::focusFailed()
{
    using Field = JigyousyoLogic::Field;
    QWidget *target = nullptr;
    switch (m_logic->Failed) {
    case Field::JigyousyoNo: target = EditJigyousyoNo; break;
    case Field::JigyousyoName: target = EditJigyousyoName; break;
    case Field::TaJigyousyo: target = rbJiJigyousyo; break;
    case Field::JigyousyoKubun: target = rbSitei; break;
    case Field::TiikiKubun: target = rbTokubetuku; break;
    case Field::TiikiKubun2012: target = rbTiiki_1; break;
    case Field::TantousyaCode: target = EditTantousyaCode; break;
    case Field::TantousyaName: target = EditTantousyaName; break;
    case Field::None: break;
    }
    if (target)
        target->setFocus();
}

// Covers only the basic-information edits; the care manager edits are checked by their own
// buttons.
bool TfrmJigyousyoBase::checkTexts()
{
    return CheckTextInputs({EditJigyousyoNo, EditJigyousyoName, EditPostNo, EditAddress_1, EditAddress_2, EditTelNo,
                            EditFaxNo, EditDaihyousya},
                           m_context.prompter);
}

// The text checks run before the copy, so a rejected text never reaches the logic.
void TfrmJigyousyoBase::btnSaveClick()
{
    if (!checkTexts())
        return;
    controlsToLogic();
    if (!m_logic->Save())
        focusFailed();
}

void TfrmJigyousyoBase::btnNewClick()
{
    // 新規作成 and closing may save what is typed: the same check as 登録 first.
    if (!checkTexts())
        return;
    controlsToLogic();
    if (m_logic->NewRecord())
        logicToControls();
}

// On success the last grid row is selected, where the added entry is expected to appear.
void TfrmJigyousyoBase::btnTantouAddClick()
{
    if (!CheckTextInputs({EditTantousyaCode, EditTantousyaName}, m_context.prompter))
        return;
    controlsToLogic();
    if (!m_logic->AddTantou()) {
        focusFailed();
        return;
    }
    fillGrid(int(m_logic->Tantou.size()) - 1);
}

// The selection is read from the grid; with no selected entry the edit is ignored after the
// controls were copied.
void TfrmJigyousyoBase::btnTantouEditClick()
{
    if (!CheckTextInputs({EditTantousyaCode, EditTantousyaName}, m_context.prompter))
        return;
    controlsToLogic();
    const int selected = selectedTantou();
    if (selected < 0)
        return;
    if (!m_logic->EditTantou(selected)) {
        focusFailed();
        return;
    }
    fillGrid(selected);
}

// After a deletion the same position stays selected, or the new last entry: deleting index 2 of 3
// leaves 2 entries and selects min(2, 1) = 1. An emptied list gives -1 and nothing is selected.
void TfrmJigyousyoBase::btnTantouDelClick()
{
    controlsToLogic();
    const int selected = selectedTantou();
    if (selected < 0 || !m_logic->DeleteTantou(selected))
        return;
    fillGrid(qMin(selected, int(m_logic->Tantou.size()) - 1));
}

// The callback copies the controls, asks the logic to look up the postal number, and returns the
// logic's Address1 on success or nothing when the lookup fails.
void TfrmJigyousyoBase::EditPostNoExit()
{
    LookUpAddress(EditPostNo, EditAddress_1, [this]() -> std::optional<QString> {
        controlsToLogic();
        return m_logic->LookupPostNo() ? std::optional(m_logic->Address1) : std::nullopt;
    });
}

// Returning false keeps the window open, with the focus on the field that blocked closing.
bool TfrmJigyousyoBase::FormCloseQuery()
{
    if (!checkTexts())
        return false;
    controlsToLogic();
    const bool mayClose = m_logic->CanClose();
    if (!mayClose)
        focusFailed();
    return mayClose;
}

// closed carries whether the logic recorded an addition, after the base class has done its own
// closing.
void TfrmJigyousyoBase::FormClose()
{
    TfrmBase::FormClose();
    emit closed(m_logic->Added);
}

void TfrmJigyousyoBase::showEvent(QShowEvent *event)
{
    TfrmBase::showEvent(event);
    // The number edit gets the focus each time the screen is shown.
    EditJigyousyoNo->setFocus();
}

// Every filtered event is first offered to FilterAddressEdit for the postal edit's exit; the base
// class's filter alone decides whether the event is consumed.
bool TfrmJigyousyoBase::eventFilter(QObject *watched, QEvent *event)
{
    FilterAddressEdit(watched, event, EditPostNo, [this] { EditPostNoExit(); });
    return TfrmBase::eventFilter(watched, event);
}
