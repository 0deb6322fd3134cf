/*
 * Drives the 給付管理票 screen as a view over KyufuKanriLogic, which holds the sheet's data, its
 * service lines and which buttons are enabled. Most actions first copy the controls into the logic
 * with controlsToLogic, then call one logic method, then repaint the affected parts through the
 * show* methods. Opening 利用者情報 leaves the logic as it is and sets BackFromRiyousya; the next
 * showEvent then rebuilds the record through RebuildRecord and reloads the header and the
 * establishment list. Printing prepares the work file through the logic and opens one of two
 * report screens, chosen by the sheet's month.
 */
#include "FormKyufuKanri.h"

#include "BgrColor.h"
#include "BlinkLabel.h"
#include "Clock.h"
#include "FormRiyousya.h"
#include "FormRiyousyaWarning.h"
#include "MorvintError.h"
#include "Prompter.h"
#include "Rep8222.h"
#include "SaNumEdit.h"
#include "ScreenContext.h"
#include "StringGridEx.h"
#include "SubmissionFileTypes.h"
#include "UnitApplication.h"
#include "UnitEra.h"
#include "UnitGlobal.h"
#include "UnitGlobalGui.h"
#include "plButton.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Holds the wait cursor for one scope; the destructor restores it on every exit, an exception
// included.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// A panel for values the clerk reads but never types: a framed label in the read-only colours. A
// width of 0 leaves the minimum width to the layout.
QLabel *readOnlyPanel(QWidget *parent, const QString &name, int width = 0)
{
    auto *panel = new QLabel(parent);
    panel->setObjectName(name);
    panel->setStyleSheet(u"QLabel { border: 1px solid %1; background: %2; color: black; padding: 0 4px; }"_s.arg(
        fromBgr(ReadOnlyFrameBgr).name(), fromBgr(ReadOnlyFaceBgr).name()));
    panel->setMinimumHeight(24);
    if (width > 0)
        panel->setMinimumWidth(width);
    return panel;
}

QLabel *caption(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A section bar: white text on navy.
QLabel *sectionBar(QWidget *parent, const QString &name, const QString &text)
{
    auto *bar = new QLabel(text, parent);
    bar->setObjectName(name);
    bar->setStyleSheet(u"QLabel { background: %1; color: white; font-weight: bold; padding: 2px; }"_s.arg(
        fromBgr(SectionBarBgr).name()));
    return bar;
}

QComboBox *combo(QWidget *parent, const QString &name, int width)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setMinimumWidth(width);
    return c;
}

TplButton *panelButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new TplButton(parent);
    b->setObjectName(name);
    b->SetButtonStyle(TplButton::bsRoundRect);
    b->CaptionA().SetCaption(text);
    b->setFixedSize(80, 28);
    return b;
}

// The combo holds each item "code<TAB>…" whole as its data and shows what `show` makes of it.
void fillCombo(QComboBox *c, const QStringList &items, const std::function<QString(const QString &)> &show,
               int current)
{
    // Blocked so that refilling emits no change signals while items are removed and added.
    const QSignalBlocker block(c);
    c->clear();
    for (const QString &item : items)
        c->addItem(show(item), item);
    // A current of -1 leaves the combo showing nothing.
    c->setCurrentIndex(current);
}

QString afterTab(const QString &item) { return GetTextAfterTab(item); }
// The code comes from the stored item, not from the text shown. With no current item, currentData
// is an invalid QVariant whose string is empty.
QString codeOf(const QComboBox *c) { return GetTextBeforeTab(c->currentData().toString()); }

} // namespace

TfrmKyufuKanri::TfrmKyufuKanri(ScreenContext &context, QWidget *owner)
    : TfrmBase(context, owner)
    , m_context(context)
    , m_prompter(context.prompter)
    , m_clock(context.clock)
    , m_notice(this)
    , m_logic(std::make_unique<KyufuKanriLogic>(context.dm, m_prompter))
{
    // buildLayout must run before the logic's FormCreate fills SakuseiItems and
    // ItakuJigyousyoItems, because fillCombo below needs both the combos and the items.
    setObjectName(u"frmKyufuKanri"_s);
    setWindowTitle(u"給付管理票作成"_s);
    buildLayout();
    TfrmBase::FormCreate();
    // The logic reports the list status through this callback, and the form re-sends it as the
    // listStatusChanged signal.
    m_logic->ListStatusChanged = [this](int sakusei, int nonServiceNo) { emit listStatusChanged(sakusei, nonServiceNo); };
    // An outside PendingQuestion handler takes the question when one is set; otherwise the warning
    // dialog asks, and only はい counts as consent.
    m_logic->PendingQuestion = [this](const QString &list) {
        if (PendingQuestion)
            return PendingQuestion(list);
        TfrmRiyousyaWarning dialog(this);
        return dialog.ShowWarning(list) == TfrmRiyousyaWarning::mrYes;
    };
    m_logic->FormCreate();
    fillCombo(ComboBoxSakusei, m_logic->SakuseiItems, afterTab, -1);
    fillCombo(ComboBoxItakuJigyousyo, m_logic->ItakuJigyousyoItems,
              [](const QString &item) { return GetDelimitedField(u"\t"_s, 2, item); }, -1);
}

// The reports are children of this form and hold &m_notice. A report that was never opened gives a
// null pointer here, and deleting it does nothing.
TfrmKyufuKanri::~TfrmKyufuKanri()
{
    // Before the notice they report through.
    delete m_8222.data();
    delete m_8222_201504.data();
}

void TfrmKyufuKanri::buildLayout()
{
    btnSave = AddTitleButton(u"btnSave"_s, u"登録"_s);
    btnPrint = AddTitleButton(u"btnPrint"_s, u"給付管理票"_s);
    btnRiyousya = AddTitleButton(u"btnRiyousya"_s, u"利用者情報"_s);
    connect(btnSave, &TplButton::clicked, this, &TfrmKyufuKanri::btnSaveClick);
    connect(btnPrint, &TplButton::clicked, this, &TfrmKyufuKanri::btnPrintClick);
    connect(btnRiyousya, &TplButton::clicked, this, &TfrmKyufuKanri::btnRiyousyaClick);

    // Left column: the month, the 作成区分 and the establishments of the recipient.
    auto *left = new QWidget(Client);
    left->setFixedWidth(330);
    PanelMonth = readOnlyPanel(left, u"PanelMonth"_s, 120);
    ComboBoxSakusei = combo(left, u"ComboBoxSakusei"_s, 120);
    // The choice stays with the logic while the lines come and go.
    connect(ComboBoxSakusei, &QComboBox::activated, this, [this] { m_logic->SakuseiCode = codeOf(ComboBoxSakusei); });
    GridJigyousyo = new TStringGridEx(left);
    GridJigyousyo->setObjectName(u"GridJigyousyo"_s);
    GridJigyousyo->SetColCount(4);
    // The four columns take a KyufuJigyousyoRow's id, code, name and kubun in the order
    // showJigyousyo writes them.
    const char16_t *jcaps[] = {u"事業所ID", u"事業所番号", u"事業所名称", u"事業所区分"};
    const int jwidths[] = {-1, 80, 217, -1};
    for (int c = 0; c < 4; ++c) {
        GridJigyousyo->Columns(c).SetCaption(QString::fromUtf16(jcaps[c]));
        GridJigyousyo->Columns(c).SetWidth(jwidths[c]);
    }
    GridJigyousyo->SetRowHeights(1, -1);
    // Rows 0 and 1 cannot be selected, so Row() - 2 in GridJigyousyoDblClick is always an index
    // into Jigyousyo.
    GridJigyousyo->SetOnSelectCell([](int, int row) { return row >= 2; });
    connect(GridJigyousyo, &TStringGridEx::dblClick, this, &TfrmKyufuKanri::GridJigyousyoDblClick);
    // A recipient without establishments leaves the list empty; the list says where to add them.
    LabelJigyousyoEmpty = new QLabel(u"この利用者のサービス事業所がありません。\n"
                                     u"「利用者情報」を開き、「サービス事業所情報」で事業所を追加してください。"_s,
                                     GridJigyousyo->viewport());
    LabelJigyousyoEmpty->setObjectName(u"LabelJigyousyoEmpty"_s);
    LabelJigyousyoEmpty->setWordWrap(true);
    LabelJigyousyoEmpty->setAlignment(Qt::AlignCenter);
    // The label lies over the grid's viewport and lets clicks through to the grid.
    LabelJigyousyoEmpty->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *emptyLayout = new QVBoxLayout(GridJigyousyo->viewport());
    emptyLayout->setContentsMargins(12, 12, 12, 12);
    emptyLayout->addWidget(LabelJigyousyoEmpty);
    LabelJigyousyoEmpty->hide();
    auto *lg = new QGridLayout(left);
    lg->setContentsMargins(6, 6, 6, 6);
    lg->addWidget(caption(left, u"提供年月"_s), 0, 0);
    lg->addWidget(PanelMonth, 0, 1);
    lg->addWidget(caption(left, u"作成区分"_s), 1, 0);
    lg->addWidget(ComboBoxSakusei, 1, 1);
    lg->addWidget(new QLabel(u"利用可能事業所一覧"_s, left), 2, 0, 1, 2);
    lg->addWidget(new QLabel(u"サービス事業所の決定は下の事業所一覧を\nダブルクリックしてください。"_s, left), 3, 0, 1, 2);
    lg->addWidget(GridJigyousyo, 4, 0, 1, 2);
    // Row 4 stretches, so the establishment grid takes the spare height of the left column.
    lg->setRowStretch(4, 1);

    auto *right = new QWidget(Client);
    auto *rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 6, 8, 8);
    rv->setSpacing(2);
    rv->addWidget(sectionBar(right, u"PanelRiyousyaBar"_s, u"  利用者情報"_s));
    rv->addWidget(buildRiyousya(right));
    rv->addWidget(sectionBar(right, u"PanelItakuBar"_s, u"  委託先情報"_s));
    rv->addWidget(buildItaku(right));
    PanelKaigoSien_1 = sectionBar(right, u"PanelKaigoSien_1"_s, u"  介護支援"_s);
    rv->addWidget(PanelKaigoSien_1);
    rv->addWidget(buildKaigoSien(right));
    rv->addWidget(sectionBar(right, u"PanelServiceBar"_s, u"  サービス情報"_s));
    rv->addWidget(buildService(right));

    auto *total = new QWidget(right);
    total->setObjectName(u"PanelServiceGoukei"_s);
    auto *th = new QHBoxLayout(total);
    th->setContentsMargins(0, 0, 0, 0);
    th->addWidget(new QLabel(u" 合計単位数"_s, total));
    LabelGoukeiTani = readOnlyPanel(total, u"LabelGoukeiTani"_s, 100);
    LabelGoukeiTani->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    th->addWidget(LabelGoukeiTani);
    // The limit warning blinks in red, without a shadow (the label paints with its own font
    // colour, not the palette's).
    BlinkLabel1 = new TBlinkLabel(total);
    BlinkLabel1->setObjectName(u"BlinkLabel1"_s);
    BlinkLabel1->SetFontColor(Qt::red);
    BlinkLabel1->Shadow()->SetVisible(false);
    BlinkLabel1->SetLayout(TBlinkLabel::tlCenter);
    QFont bold = BlinkLabel1->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    BlinkLabel1->setFont(bold);
    BlinkLabel1->setMinimumWidth(120);
    th->addWidget(BlinkLabel1);
    th->addStretch(1);
    rv->addWidget(total);

    GridService = new TStringGridEx(right);
    GridService->setObjectName(u"GridService"_s);
    GridService->SetColCount(8);
    // The eight columns follow the cell order showLines writes: the ordinal, then the line's id,
    // code, name, kubun, class id, class name and units.
    const char16_t *scaps[] = {u"NO.", u"事業所ID", u"事業所番号", u"サービス事業所", u"事業所区分",
                               u"サービス種類ID", u"サービス種類", u"単位数"};
    const int swidths[] = {32, -1, 90, 220, 80, -1, 200, 80};
    for (int c = 0; c < 8; ++c) {
        GridService->Columns(c).SetCaption(QString::fromUtf16(scaps[c]));
        GridService->Columns(c).SetWidth(swidths[c]);
    }
    GridService->Columns(0).SetAlignment(Qt::AlignRight);
    GridService->Columns(7).SetAlignment(Qt::AlignRight);
    GridService->SetRowHeights(1, -1);
    GridService->SetOnSelectCell([](int, int row) { return row >= 2; });
    // Column 0 is painted as the ordinal (grid row 2 shows 1), which is why showLines stores it
    // empty.
    GridService->SetOnCellText([](int col, int row, const QString &stored) {
        return col == 0 && row >= 2 ? QString::number(row - 1) : stored;
    });
    connect(GridService, &TStringGridEx::dblClick, this, &TfrmKyufuKanri::GridServiceDblClick);
    rv->addWidget(GridService, 1);

    auto *h = new QHBoxLayout(Client);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(left);
    h->addWidget(right, 1);

    // Runs last because the build helpers create these widgets. The filter paints focus colours
    // and normalizes the two limit dates when focus leaves them.
    for (QWidget *w : std::initializer_list<QWidget *>{ComboBoxKaigodo, ComboBoxKyotakuTantou, ComboBoxItakuJigyousyo,
                                                       ComboBoxItakuTantou, EditGendogakuStartDate,
                                                       EditGendogakuEndDate, EditSikyuGendo, EditTaniSu,
                                                       ComboBoxServiceClass, ComboBoxSakusei})
        w->installEventFilter(this);
}

QWidget *TfrmKyufuKanri::buildRiyousya(QWidget *parent)
{
    auto *p = new QWidget(parent);
    p->setObjectName(u"PanelRiyousya"_s);
    PanelHihokensyaNo = readOnlyPanel(p, u"PanelHihokensyaNo"_s, 110);
    PanelName = readOnlyPanel(p, u"PanelName"_s, 160);
    PanelHokensyaNo = readOnlyPanel(p, u"PanelHokensyaNo"_s);
    // Hidden but still used: showHeader fills it and controlsToLogic reads it back into
    // HokensyaNo.
    PanelHokensyaNo->hide();
    ComboBoxKaigodo = combo(p, u"ComboBoxKaigodo"_s, 110);
    connect(ComboBoxKaigodo, &QComboBox::activated, this, &TfrmKyufuKanri::ComboBoxKaigodoChange);
    EditGendogakuStartDate = new QLineEdit(p);
    EditGendogakuStartDate->setObjectName(u"EditGendogakuStartDate"_s);
    EditGendogakuEndDate = new QLineEdit(p);
    EditGendogakuEndDate->setObjectName(u"EditGendogakuEndDate"_s);
    // textEdited fires only for typing, not for showHeader's setText, so each flag marks a date
    // the clerk changed.
    connect(EditGendogakuStartDate, &QLineEdit::textEdited, this, [this] { m_logic->GendoStartEdited = true; });
    connect(EditGendogakuEndDate, &QLineEdit::textEdited, this, [this] { m_logic->GendoEndEdited = true; });
    EditSikyuGendo = new TSaNumEdit(p);
    EditSikyuGendo->setObjectName(u"EditSikyuGendo"_s);
    EditSikyuGendo->SetMinus(false);
    EditSikyuGendo->setMinimumHeight(24);
    // The warning compares the total with the limit as typed.
    connect(EditSikyuGendo, &TSaNumEdit::changed, this, [this] {
        m_logic->SikyuGendo = EditSikyuGendo->Text();
        showTotal();
    });
    PanelKouhiFutanNo = readOnlyPanel(p, u"PanelKouhiFutanNo"_s, 110);
    PanelKyotakuJigyousyoNo = readOnlyPanel(p, u"PanelKyotakuJigyousyoNo"_s, 110);
    PanelKeikakuSakusei = readOnlyPanel(p, u"PanelKeikakuSakusei"_s, 160);
    PanelKyotakuJigyousyoName = readOnlyPanel(p, u"PanelKyotakuJigyousyoName"_s, 160);
    ComboBoxKyotakuTantou = combo(p, u"ComboBoxKyotakuTantou"_s, 160);

    auto *g = new QGridLayout(p);
    g->setContentsMargins(4, 4, 4, 4);
    g->addWidget(caption(p, u"被保険者番号"_s), 0, 0);
    g->addWidget(PanelHihokensyaNo, 0, 1);
    g->addWidget(caption(p, u"氏名"_s), 0, 2);
    g->addWidget(PanelName, 0, 3, 1, 3);
    g->addWidget(caption(p, u"要介護状態"_s), 1, 0);
    g->addWidget(ComboBoxKaigodo, 1, 1);
    g->addWidget(caption(p, u"限度額適用期間"_s), 1, 2);
    g->addWidget(EditGendogakuStartDate, 1, 3);
    g->addWidget(new QLabel(u"から"_s, p), 1, 4);
    g->addWidget(EditGendogakuEndDate, 1, 5);
    g->addWidget(caption(p, u"支給限度額"_s), 2, 0);
    g->addWidget(EditSikyuGendo, 2, 1);
    g->addWidget(caption(p, u"公費負担者番号"_s), 2, 2);
    g->addWidget(PanelKouhiFutanNo, 2, 3);
    g->addWidget(caption(p, u"事業所番号"_s), 3, 0);
    g->addWidget(PanelKyotakuJigyousyoNo, 3, 1);
    g->addWidget(caption(p, u"作成区分"_s), 3, 2);
    g->addWidget(PanelKeikakuSakusei, 3, 3, 1, 3);
    g->addWidget(caption(p, u"事業所名"_s), 4, 0);
    g->addWidget(PanelKyotakuJigyousyoName, 4, 1);
    g->addWidget(caption(p, u"介護支援専門員"_s), 4, 2);
    g->addWidget(ComboBoxKyotakuTantou, 4, 3, 1, 3);
    g->setColumnStretch(6, 1);
    return p;
}

QWidget *TfrmKyufuKanri::buildItaku(QWidget *parent)
{
    auto *p = new QWidget(parent);
    p->setObjectName(u"PanelItakuSaki"_s);
    ComboBoxItakuJigyousyo = combo(p, u"ComboBoxItakuJigyousyo"_s, 220);
    ComboBoxItakuTantou = combo(p, u"ComboBoxItakuTantou"_s, 160);
    // activated fires for user choices only, and showHeader also blocks signals while it sets this
    // index.
    connect(ComboBoxItakuJigyousyo, &QComboBox::activated, this, &TfrmKyufuKanri::ComboBoxItakuJigyousyoChange);
    auto *h = new QHBoxLayout(p);
    h->setContentsMargins(4, 4, 4, 4);
    h->addWidget(caption(p, u"事業所名"_s));
    h->addWidget(ComboBoxItakuJigyousyo);
    h->addWidget(caption(p, u"介護支援専門員"_s));
    h->addWidget(ComboBoxItakuTantou);
    h->addStretch(1);
    return p;
}

QWidget *TfrmKyufuKanri::buildKaigoSien(QWidget *parent)
{
    PanelKaigoSien_2 = new QWidget(parent);
    PanelKaigoSien_2->setObjectName(u"PanelKaigoSien_2"_s);
    // Both buttons have PanelKaigoSien_2 as parent, so autoExclusive makes them one group.
    rb7_2 = new QRadioButton(u"介護予防支援費(七の二)"_s, PanelKaigoSien_2);
    rb7_2->setObjectName(u"rb7_2"_s);
    rb7_3 = new QRadioButton(u"介護予防ケアマネージメント費(七の三)"_s, PanelKaigoSien_2);
    rb7_3->setObjectName(u"rb7_3"_s);
    auto *h = new QHBoxLayout(PanelKaigoSien_2);
    h->setContentsMargins(4, 4, 4, 4);
    h->addWidget(rb7_2);
    h->addWidget(rb7_3);
    h->addStretch(1);
    return PanelKaigoSien_2;
}

QWidget *TfrmKyufuKanri::buildService(QWidget *parent)
{
    PanelService = new QWidget(parent);
    PanelService->setObjectName(u"PanelService"_s);
    PanelJigyousyoCode = readOnlyPanel(PanelService, u"PanelJigyousyoCode"_s, 100);
    PanelJigyousyoName = readOnlyPanel(PanelService, u"PanelJigyousyoName"_s, 200);
    PanelJigyousyoKubun = readOnlyPanel(PanelService, u"PanelJigyousyoKubun"_s, 80);
    PanelJigyousyoID = readOnlyPanel(PanelService, u"PanelJigyousyoID"_s);
    // Hidden, but it holds LineJigyousyoId for the line being edited.
    PanelJigyousyoID->hide();
    ComboBoxServiceClass = combo(PanelService, u"ComboBoxServiceClass"_s, 200);
    EditTaniSu = new TSaNumEdit(PanelService);
    EditTaniSu->setObjectName(u"EditTaniSu"_s);
    EditTaniSu->SetMinus(false);
    EditTaniSu->setMinimumSize(90, 24);
    btnAdd = panelButton(PanelService, u"btnAdd"_s, u"追　加"_s);
    btnEdit = panelButton(PanelService, u"btnEdit"_s, u"編　集"_s);
    btnDel = panelButton(PanelService, u"btnDel"_s, u"削　除"_s);
    btnClear = panelButton(PanelService, u"btnClear"_s, u"クリア"_s);
    btnClear->hide();
    connect(btnAdd, &TplButton::clicked, this, &TfrmKyufuKanri::btnAddClick);
    connect(btnEdit, &TplButton::clicked, this, &TfrmKyufuKanri::btnEditClick);
    connect(btnDel, &TplButton::clicked, this, &TfrmKyufuKanri::btnDelClick);
    connect(btnClear, &TplButton::clicked, this, &TfrmKyufuKanri::btnClearClick);

    auto *g = new QGridLayout(PanelService);
    g->setContentsMargins(4, 4, 4, 4);
    g->addWidget(caption(PanelService, u"サービス事業所"_s), 0, 0);
    g->addWidget(PanelJigyousyoCode, 0, 1);
    g->addWidget(PanelJigyousyoName, 0, 2, 1, 2);
    g->addWidget(caption(PanelService, u"事業所区分"_s), 0, 4);
    g->addWidget(PanelJigyousyoKubun, 0, 5);
    g->addWidget(caption(PanelService, u"サービス種類"_s), 1, 0);
    g->addWidget(ComboBoxServiceClass, 1, 1, 1, 2);
    g->addWidget(caption(PanelService, u"給付単位数"_s), 1, 3);
    g->addWidget(EditTaniSu, 1, 4);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnEdit);
    buttons->addWidget(btnDel);
    buttons->addWidget(btnClear);
    g->addLayout(buttons, 1, 5, 1, 2);
    g->setColumnStretch(7, 1);
    return PanelService;
}

// ---- loading and showing ----------------------------------------------------------------------

void TfrmKyufuKanri::LoadKyufuKanri(const TKyufuKanriRecord &record, int kyufuMonth)
{
    // Clears BackFromRiyousya so that the next show does not rebuild the freshly loaded record.
    // The logic loads first and every part is then painted from it; the service inputs are cleared
    // before showLineInputs fills them.
    WaitCursor wait;
    BackFromRiyousya = false;
    m_logic->LoadKyufuKanri(record, kyufuMonth);
    PanelMonth->setText(m_logic->MonthText);
    // Both 介護支援 parts follow the same logic flag.
    PanelKaigoSien_1->setVisible(m_logic->KaigoSienVisible());
    PanelKaigoSien_2->setVisible(m_logic->KaigoSienVisible());
    showHeader();
    showJigyousyo();
    showLines();
    ClearInputs(PanelService);
    showLineInputs();
    showButtons();
}

void TfrmKyufuKanri::showHeader()
{
    const KyufuKanriLogic &l = *m_logic;
    PanelHokensyaNo->setText(l.HokensyaNo);
    PanelHihokensyaNo->setText(l.HihokensyaNo);
    PanelName->setText(l.RiyousyaName);
    // The selected level is the item whose code is KaigodoCode.
    fillCombo(ComboBoxKaigodo, l.KaigodoItems, afterTab, IndexOfComboCode(l.KaigodoItems, l.KaigodoCode));
    EditSikyuGendo->SetText(l.SikyuGendo);
    EditGendogakuStartDate->setText(l.GendoStartText);
    EditGendogakuEndDate->setText(l.GendoEndText);
    showSakusei();
    PanelKeikakuSakusei->setText(l.KeikakuSakuseiText);
    PanelKyotakuJigyousyoNo->setText(l.KyotakuJigyousyoNo);
    PanelKyotakuJigyousyoName->setText(l.KyotakuJigyousyoName);
    fillCombo(ComboBoxKyotakuTantou, l.KyotakuTantouItems, afterTab, l.KyotakuTantouIndex());
    {
        // The 委託 list was filled once in the constructor; only its index changes here. No handler
        // runs, so the 担当 list comes from the logic's ItakuTantouItems instead of being reread.
        const QSignalBlocker block(ComboBoxItakuJigyousyo);
        ComboBoxItakuJigyousyo->setCurrentIndex(l.ItakuIndex);
    }
    fillCombo(ComboBoxItakuTantou, l.ItakuTantouItems, afterTab, l.ItakuTantouIndex);
    PanelKouhiFutanNo->setText(l.KouhiFutanNo);
    // autoExclusive is off while the logic's state is set, so that both buttons can also end up
    // unchecked; it goes back on for the clerk.
    rb7_2->setAutoExclusive(false);
    rb7_3->setAutoExclusive(false);
    rb7_2->setChecked(l.Rb72);
    rb7_3->setChecked(l.Rb73);
    rb7_2->setAutoExclusive(true);
    rb7_3->setAutoExclusive(true);
}

void TfrmKyufuKanri::showJigyousyo()
{
    const auto &rows = m_logic->Jigyousyo;
    GridJigyousyo->BeginUpdate();
    GridJigyousyo->SetRowCount(2 + int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const KyufuJigyousyoRow &r = rows[size_t(i)];
        const QString cells[] = {r.JigyousyoId, r.JigyousyoCode, r.JigyousyoName, r.JigyousyoKubun};
        for (int c = 0; c < 4; ++c)
            GridJigyousyo->SetCells(c, i + 2, cells[c]);
    }
    GridJigyousyo->SetRowHeights(1, -1);
    GridJigyousyo->EndUpdate();
    // The overlay shows only while the recipient has no establishments.
    LabelJigyousyoEmpty->setVisible(rows.empty());
    if (!rows.empty())
        GridJigyousyo->SelectCell(1, 2);
}

void TfrmKyufuKanri::showLines()
{
    const auto &lines = m_logic->Lines;
    GridService->BeginUpdate();
    GridService->SetRowCount(2 + int(lines.size()));
    for (int i = 0; i < int(lines.size()); ++i) {
        const KyufuServiceLine &l = lines[size_t(i)];
        const QString cells[] = {QString(), l.JigyousyoId, l.JigyousyoCode, l.JigyousyoName, l.JigyousyoKubun,
                                 l.ServiceClassId, l.ServiceClassName, l.Tani};
        for (int c = 0; c < 8; ++c)
            GridService->SetCells(c, i + 2, cells[c]);
    }
    GridService->SetRowHeights(1, -1);
    GridService->EndUpdate();
    // The current row moves to the first line only when it lies outside the data rows, for example
    // after a delete shrinks the grid below it. Otherwise the clerk's row stays.
    if (!lines.empty() && (GridService->Row() < 2 || GridService->Row() >= GridService->RowCount()))
        GridService->SelectCell(2, 2);
    // The 作成区分 combo and the total both depend on the lines, so both repaint here.
    showSakusei();
    showTotal();
}

void TfrmKyufuKanri::showSakusei()
{
    // None while the sheet has none, as the sheet list shows it; the clerk's choice once it has.
    const KyufuKanriLogic &l = *m_logic;
    ComboBoxSakusei->setEnabled(l.SakuseiApplies());
    ComboBoxSakusei->setCurrentIndex(l.SakuseiApplies() ? IndexOfComboCode(l.SakuseiItems, l.SakuseiCode) : -1);
}

void TfrmKyufuKanri::showLineInputs()
{
    const KyufuKanriLogic &l = *m_logic;
    PanelJigyousyoID->setText(l.LineJigyousyoId);
    PanelJigyousyoCode->setText(l.LineJigyousyoCode);
    PanelJigyousyoName->setText(l.LineJigyousyoName);
    PanelJigyousyoKubun->setText(l.LineJigyousyoKubun);
    fillCombo(ComboBoxServiceClass, l.ServiceClassItems,
              [](const QString &item) { return QString(item).replace(u'\t', u'|'); }, l.ServiceClassIndex);
    if (l.LineTani.isEmpty())
        EditTaniSu->Clear();
    else
        EditTaniSu->SetText(l.LineTani);
}

void TfrmKyufuKanri::showTotal()
{
    LabelGoukeiTani->setText(m_logic->totalText());
    BlinkLabel1->SetCaption(m_logic->limitWarning());
}

void TfrmKyufuKanri::showButtons()
{
    btnAdd->setEnabled(m_logic->AddEnabled);
    btnEdit->setEnabled(m_logic->EditEnabled);
    btnDel->setEnabled(m_logic->DelEnabled);
}

void TfrmKyufuKanri::controlsToLogic()
{
    // Every input goes back into the logic, the read-only panels included. The 委託 and service
    // class choices go as indexes, the others as codes.
    KyufuKanriLogic &l = *m_logic;
    l.HokensyaNo = PanelHokensyaNo->text();
    l.HihokensyaNo = PanelHihokensyaNo->text();
    l.KaigodoCode = codeOf(ComboBoxKaigodo);
    l.SikyuGendo = EditSikyuGendo->Text();
    l.GendoStartText = EditGendogakuStartDate->text();
    l.GendoEndText = EditGendogakuEndDate->text();
    // The combo shows none while the sheet has no 作成区分; the choice waits for a line.
    if (l.SakuseiApplies())
        l.SakuseiCode = codeOf(ComboBoxSakusei);
    l.KyotakuTantouCode = codeOf(ComboBoxKyotakuTantou);
    l.ItakuIndex = ComboBoxItakuJigyousyo->currentIndex();
    l.ItakuTantouIndex = ComboBoxItakuTantou->currentIndex();
    l.Rb72 = rb7_2->isChecked();
    l.Rb73 = rb7_3->isChecked();
    l.ServiceClassIndex = ComboBoxServiceClass->currentIndex();
    l.LineTani = EditTaniSu->Text();
}

void TfrmKyufuKanri::focusTo(KyufuKanriLogic::Focus focus)
{
    // Only ServiceClass and Tani move focus; any other value leaves focus where it is.
    if (focus == KyufuKanriLogic::Focus::ServiceClass)
        ComboBoxServiceClass->setFocus();
    else if (focus == KyufuKanriLogic::Focus::Tani)
        EditTaniSu->setFocus();
}

bool TfrmKyufuKanri::eventFilter(QObject *watched, QEvent *event)
{
    // The event always goes on to TfrmBase, so this filter only colours. The two limit dates get
    // their own exit handling, which also chooses their colour.
    if (auto *w = qobject_cast<QWidget *>(watched)) {
        if (event->type() == QEvent::FocusIn) {
            SetInputEnterColor(w);
        } else if (event->type() == QEvent::FocusOut) {
            if (w == EditGendogakuStartDate || w == EditGendogakuEndDate)
                gendoDateExit(static_cast<QLineEdit *>(w));
            else
                SetInputExitColor(w);
        }
    }
    return TfrmBase::eventFilter(watched, event);
}

void TfrmKyufuKanri::gendoDateExit(QLineEdit *edit)
{
    QString text = edit->text();
    // The text is written back only when the era form differs. A date that does not read keeps the
    // typed text and takes the error colour.
    if (NormalizeEraDateText(edit->text(), text)) {
        if (text != edit->text())
            edit->setText(text);
        SetInputExitColor(edit);
    } else {
        SetInputErrorColor(edit);
    }
}

void TfrmKyufuKanri::ComboBoxItakuJigyousyoChange(int index)
{
    // A failure is shown, and the 担当 combo is still refilled from whatever ItakuTantouItems holds
    // by then, with nothing selected.
    try {
        m_logic->ItakuJigyousyoChanged(index);
    } catch (const std::exception &e) {
        m_prompter.ShowErrorMessage(errorText(e));
    }
    fillCombo(ComboBoxItakuTantou, m_logic->ItakuTantouItems, afterTab, -1);
}

void TfrmKyufuKanri::ComboBoxKaigodoChange(int)
{
    // What the clerk typed stays when the same level is chosen again.
    m_logic->SikyuGendo = EditSikyuGendo->Text();
    // KaigodoChanged can replace SikyuGendo, so the edit is set from the logic afterwards and the
    // limit warning is recomputed.
    m_logic->KaigodoChanged(codeOf(ComboBoxKaigodo));
    EditSikyuGendo->SetText(m_logic->SikyuGendo);
    showTotal();
}

// ---- service lines ----------------------------------------------------------------------------

void TfrmKyufuKanri::GridJigyousyoDblClick()
{
    // Units typed before the establishment was chosen stay.
    m_logic->LineTani = EditTaniSu->Text();
    try {
        // Row() - 2 turns the grid row into an index of Jigyousyo; the result names the input that
        // should take focus next.
        const KyufuKanriLogic::Focus focus = m_logic->chooseJigyousyo(GridJigyousyo->Row() - 2);
        showLineInputs();
        focusTo(focus);
    } catch (const std::exception &e) {
        // The inputs stay as they were: the logic reads the classes before it changes them.
        m_prompter.ShowErrorMessage(u"事業所のサービス種類を読み込めませんでした。\n\r"_s + errorText(e));
    }
}

void TfrmKyufuKanri::btnAddClick()
{
    controlsToLogic();
    KyufuKanriLogic::Focus focus;
    // addLine reports whether a line went in and which input to focus. After an add, the first
    // line is selected.
    const bool added = m_logic->addLine(focus);
    showLines();
    if (added)
        GridService->SelectCell(2, 2);
    showLineInputs();
    showButtons();
    focusTo(focus);
}

void TfrmKyufuKanri::btnEditClick()
{
    controlsToLogic();
    KyufuKanriLogic::Focus focus;
    // The lines, inputs and buttons repaint whatever editLine did, and focus goes where it says.
    m_logic->editLine(focus);
    showLines();
    showLineInputs();
    showButtons();
    focusTo(focus);
}

void TfrmKyufuKanri::btnDelClick()
{
    // Reads the current grid row without copying the inputs first. The lines repaint only when a
    // line was removed; the total repaints either way.
    if (m_logic->deleteLine(GridService->Row() - 2))
        showLines();
    showTotal();
}

void TfrmKyufuKanri::btnClearClick()
{
    // Clears the logic's service inputs and shows them; the grid is not touched.
    m_logic->ClearServiceInputs();
    showLineInputs();
}

void TfrmKyufuKanri::GridServiceDblClick()
{
    try {
        // On failure it returns before any repaint, so the inputs keep what they showed.
        m_logic->loadLineForEdit(GridService->Row() - 2);
    } catch (const std::exception &e) {
        m_prompter.ShowErrorMessage(u"事業所のサービス種類を読み込めませんでした。\n\r"_s + errorText(e));
        return;
    }
    showLineInputs();
    showButtons();
}

// ---- saving, closing, printing ----------------------------------------------------------------

bool TfrmKyufuKanri::SaveKyufuKanri(bool silent)
{
    // The inputs reach the logic before the wait cursor appears; silent is passed on unchanged and
    // the logic's result is returned.
    controlsToLogic();
    WaitCursor wait;
    return m_logic->SaveKyufuKanri(silent);
}

void TfrmKyufuKanri::btnSaveClick()
{
    controlsToLogic();
    m_logic->btnSaveClick();
    // A pending line the clerk chose to discard is gone from the inputs.
    showLineInputs();
    showButtons();
}

bool TfrmKyufuKanri::FormCloseQuery()
{
    controlsToLogic();
    // true lets the form close. When closeQuery refuses, the inputs and buttons are repainted to
    // show what the logic now holds.
    if (m_logic->closeQuery())
        return true;
    showLineInputs();
    showButtons();
    return false;
}

void TfrmKyufuKanri::FormClose()
{
    TfrmBase::FormClose();
    // Emitted after the base close, with the logic's saved flag and its record as it stands.
    emit closedWithRecord(m_logic->Saved, m_logic->Record);
}

void TfrmKyufuKanri::btnRiyousyaClick()
{
    // What the clerk typed goes with the logic, which shows it again when the sheet comes back.
    controlsToLogic();
    // The recipient screen is created once, with this form as parent, and reused. Each visit
    // reloads it for the sheet's recipient before the host shows it.
    if (!m_riyousya)
        m_riyousya = new TfrmRiyousya(m_context, this);
    static_cast<TfrmRiyousya *>(m_riyousya.data())->LoadRiyousya(m_logic->Record.RiyousyaId);
    m_context.host.HostScreen(m_riyousya);
    // Tells the next showEvent to rebuild from the recipient's data.
    BackFromRiyousya = true;
}

void TfrmKyufuKanri::showEvent(QShowEvent *event)
{
    TfrmBase::showEvent(event);
    if (!BackFromRiyousya)
        return;
    // The flag is cleared first, so a failed rebuild is not repeated on later shows; without a
    // RebuildRecord callback nothing is reread.
    BackFromRiyousya = false;
    if (!RebuildRecord)
        return;
    try {
        WaitCursor wait;
        TKyufuKanriRecord record;
        // The rebuilt record goes to the logic and the recipient's establishments are read again.
        // Only the header, the establishment list and the total repaint; the service lines stay as
        // they were.
        RebuildRecord(m_logic->Record.RiyousyaId, record);
        m_logic->backFromRiyousya(record);
        m_logic->LoadRiyousyaJigyousyo();
        showHeader();
        showJigyousyo();
        showTotal();
    } catch (const std::exception &e) {
        m_prompter.ShowErrorMessage(errorText(e));
    }
}

void TfrmKyufuKanri::btnPrintClick()
{
    controlsToLogic();
    bool ready = false;
    {
        WaitCursor wait;
        // The wait cursor covers only this preparation. preparePrint writes into the work file
        // under WorkDataFolder, and a false result stops the print.
        ready = m_logic->preparePrint(WorkDataFolder + KanriFile.workFile(), m_clock);
    }
    if (!ready)
        return;
    const int month = m_logic->KyufuMonth;
    // The sheet month chooses the report: Trpt8222 when statementForm gives Rpt8222, the _201504
    // report otherwise. Each report is created on first use with the notice and then reused.
    if (KanriFile.statementForm(month) == SubmissionForm::Rpt8222) {
        if (!m_8222)
            m_8222 = new Trpt8222(m_context.dm, m_prompter, m_clock, &m_notice, this);
        m_8222->ShowReport();
    } else {
        if (!m_8222_201504)
            m_8222_201504 = new Trpt8222_201504(m_context.dm, m_prompter, m_clock, &m_notice, this);
        m_8222_201504->ShowReport();
    }
}

Trpt8222 *TfrmKyufuKanri::Shown8222() const
{
    // Returns the report screen created so far, null until a print has opened it.
    return m_8222;
}

Trpt8222_201504 *TfrmKyufuKanri::Shown8222_201504() const
{
    // Returns the _201504 report screen, null until a print has opened it.
    return m_8222_201504;
}
