/*
 * Builds the screen's widgets in code and keeps them in step with RiyousyaLogic, which holds every
 * value and the per-page modified flags. Plain edits, numeric edits and combos are registered in
 * m_texts, m_nums and m_combos with a pointer to their logic field. Their change signals write
 * into that field and set the page's flag. showLogic writes every field back into its widget with
 * m_syncing set, so those writes are not taken as typing. Buttons, focus-out handling and the
 * save, new and close paths each run a logic call, then showLogic and applyFocus, so the logic's
 * results and the field it asks for reach the screen.
 */
#include "FormRiyousya.h"

#include "BgrColor.h"
#include "BitCheckBox.h"
#include "Clock.h"
#include "ControlExit.h"
#include "FormCarender.h"
#include "FormJigyousyo_201504.h"
#include "FormRiyousyaLogic.h"
#include "FormRiyousyaWarning.h"
#include "Prompter.h"
#include "RiyousyaWidgets.h"
#include "SaNumEdit.h"
#include "ScreenContext.h"
#include "ShineSpdBtn.h"
#include "TextInputs.h"
#include "UnitEra.h"
#include "UnitGlobalGui.h"
#include "plButton.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The pending-sections question, asked in a dialog owned by this screen while it is alive.
class TfrmRiyousya::Warning : public PendingSectionsWarning
{
public:
    // The screen is held as a raw pointer. This object lives in the screen's m_warning, so it is
    // only asked while the screen exists.
    explicit Warning(TfrmRiyousya *screen) : m_screen(screen) {}
    bool confirmDiscard(const QString &list) override
    {
        // When PendingQuestion is set it answers in place of the dialog. Otherwise a dialog
        // parented to the screen is shown and deleted at once, and only mrYes counts as agreeing
        // to discard.
        if (m_screen->PendingQuestion)
            return m_screen->PendingQuestion(list);
        auto *dialog = new TfrmRiyousyaWarning(m_screen);
        const int r = dialog->ShowWarning(list);
        delete dialog;
        return r == TfrmRiyousyaWarning::mrYes;
    }

private:
    TfrmRiyousya *m_screen;
};

// m_logic is handed *m_warning, so the warning object has to exist before the logic is made.
TfrmRiyousya::TfrmRiyousya(ScreenContext &context, QWidget *owner)
    : TfrmBase(context, owner)
    , m_context(context)
    , m_warning(std::make_unique<Warning>(this))
    , m_logic(std::make_unique<RiyousyaLogic>(context.dm, context.postal, context.prompter, context.clock, *m_warning))
{
    setObjectName(u"frmRiyousya"_s);
    setWindowTitle(u"利用者情報詳細"_s);
    resize(1021, 750);

    btnSave = AddTitleButton(u"btnSave"_s, u"登録"_s);
    btnNew = AddTitleButton(u"btnNew"_s, u"新規作成"_s);
    btnNew->setFocusPolicy(Qt::NoFocus);
    connect(btnSave, &TplButton::clicked, this, &TfrmRiyousya::btnSaveClick);
    connect(btnNew, &TplButton::clicked, this, &TfrmRiyousya::btnNewClick);

    auto *layout = new QVBoxLayout(Client);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto *header = new QLabel(u"  基本情報"_s, Client);
    header->setObjectName(u"Panel10"_s);
    header->setAutoFillBackground(true);
    QPalette hp = header->palette();
    hp.setColor(QPalette::Window, fromBgr(SectionHeadBgr));
    hp.setColor(QPalette::WindowText, Qt::white);
    header->setPalette(hp);
    header->setFixedHeight(22);
    layout->addWidget(header);
    auto *basic = new QFrame(Client);
    basic->setObjectName(u"Panel4"_s);
    basic->setFrameShape(QFrame::StyledPanel);
    buildBasic(basic);
    layout->addWidget(basic);

    auto *pageButtons = new QWidget(Client);
    pageButtons->setObjectName(u"Panel5"_s);
    pageButtons->setFixedHeight(30);
    auto *pb = new QHBoxLayout(pageButtons);
    pb->setContentsMargins(0, 0, 0, 0);
    // tag is incremented before each use, so the page buttons carry tags 1, 2 and 3 in the order
    // sbHoken, sbService, sbKouhi.
    int tag = 0;
    for (auto [button, name, caption] :
         {std::tuple{&sbHoken, u"sbHoken"_s, u"介護保険情報"_s}, {&sbService, u"sbService"_s, u"サービス事業所情報"_s},
          {&sbKouhi, u"sbKouhi"_s, u"公費・社福軽減情報"_s}}) {
        *button = new TShineSpeedButton(pageButtons);
        (*button)->setObjectName(name);
        (*button)->SetCaption(caption);
        (*button)->SetGroupIndex(1);
        (*button)->SetAllowAllUp(true);
        (*button)->SetTag(++tag);
        (*button)->setFixedSize(180, 28);
        // A dark face when pressed, so the yellow caption of the page shown reads.
        (*button)->PressedColors().SetColor(fromBgr(SectionHeadBgr));
        pb->addWidget(*button);
    }
    pb->addStretch();
    connect(sbHoken, &TShineSpeedButton::clicked, this, &TfrmRiyousya::sbHokenClick);
    connect(sbService, &TShineSpeedButton::clicked, this, &TfrmRiyousya::sbServiceClick);
    connect(sbKouhi, &TShineSpeedButton::clicked, this, &TfrmRiyousya::sbKouhiClick);
    layout->addWidget(pageButtons);

    PageControl1 = new QStackedWidget(Client);
    PageControl1->setObjectName(u"PageControl1"_s);
    TabSheetHoken = buildKaigodoPage();
    TabSheetService = buildServicePage();
    TabSheetKouhi = buildKouhiPage();
    PageControl1->addWidget(TabSheetHoken);
    PageControl1->addWidget(TabSheetService);
    PageControl1->addWidget(TabSheetKouhi);
    layout->addWidget(PageControl1, 1);

    // guardTexts binds page edits such as EditHokensyaNo and EditKouhiFutanNo, so it follows the
    // three page builds.
    wireKaigodo();
    wireService();
    wireKouhi();
    guardTexts();

    // The screen's FormCreate runs first, then the logic's. showLogic comes last so that whatever
    // the logic set up is shown in the widgets.
    FormCreate();
    m_logic->FormCreate();
    showLogic();
}

TfrmRiyousya::~TfrmRiyousya() = default;

void TfrmRiyousya::buildBasic(QWidget *panel)
{
    auto *g = new QGridLayout(panel);
    g->setContentsMargins(8, 6, 8, 6);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    auto edit = [panel](const QString &name) {
        auto *e = new QLineEdit(panel);
        e->setObjectName(name);
        return e;
    };
    EditName_1 = edit(u"EditName_1"_s);
    EditName_2 = edit(u"EditName_2"_s);
    EditKana = edit(u"EditKana"_s);
    EditBirthDay = edit(u"EditBirthDay"_s);
    EditTelNo = edit(u"EditTelNo"_s);
    // guardTexts passes each edit's own maxLength on as the screen's limit, so this 15 stays in
    // force for the telephone number.
    EditTelNo->setMaxLength(15);
    EditPostNo = edit(u"EditPostNo"_s);
    EditAddress_1 = edit(u"EditAddress_1"_s);
    EditAddress_2 = edit(u"EditAddress_2"_s);
    for (QLineEdit *e : {EditTelNo, EditPostNo})
        e->setValidator(nullptr);
    auto *sexPanel = new QWidget(panel);
    sexPanel->setObjectName(u"Panel2"_s);
    auto *sex = new QHBoxLayout(sexPanel);
    sex->setContentsMargins(0, 0, 0, 0);
    rbOtoko = new QRadioButton(u"男"_s, sexPanel);
    rbOtoko->setObjectName(u"rbOtoko"_s);
    rbOnna = new QRadioButton(u"女"_s, sexPanel);
    rbOnna->setObjectName(u"rbOnna"_s);
    sex->addWidget(rbOtoko);
    sex->addWidget(rbOnna);
    LabelNenrei = new QLabel(panel);
    LabelNenrei->setObjectName(u"LabelNenrei"_s);
    LabelNenrei->setFrameShape(QFrame::Panel);
    LabelNenrei->setFrameShadow(QFrame::Sunken);
    LabelNenrei->setMinimumWidth(40);
    LabelNenrei->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    chkList = new TBitCheckBox(u"一覧に表示する"_s, panel);
    chkList->setObjectName(u"chkList"_s);
    chkKyufuNonCopy = new TBitCheckBox(u"給付の複写選択をしない"_s, panel);
    chkKyufuNonCopy->setObjectName(u"chkKyufuNonCopy"_s);

    g->addWidget(CaptionLabel(u"氏名　姓"_s, panel), 0, 0);
    g->addWidget(EditName_1, 0, 1);
    g->addWidget(CaptionLabel(u"名"_s, panel), 0, 2);
    g->addWidget(EditName_2, 0, 3);
    g->addWidget(CaptionLabel(u"ﾌﾘｶﾞﾅ"_s, panel), 0, 4);
    g->addWidget(EditKana, 0, 5);
    g->addWidget(chkList, 0, 6);
    g->addWidget(CaptionLabel(u"性別"_s, panel), 1, 0);
    g->addWidget(sexPanel, 1, 1);
    g->addWidget(CaptionLabel(u"生年月日"_s, panel), 1, 2);
    g->addWidget(EditBirthDay, 1, 3);
    auto *age = new QHBoxLayout;
    age->addWidget(CaptionLabel(u"年齢"_s, panel));
    age->addWidget(LabelNenrei);
    age->addWidget(new QLabel(u"歳"_s, panel));
    g->addLayout(age, 1, 4);
    g->addWidget(CaptionLabel(u"電話番号"_s, panel), 1, 5);
    g->addWidget(EditTelNo, 1, 6);
    g->addWidget(chkKyufuNonCopy, 1, 7);
    g->addWidget(CaptionLabel(u"郵便番号"_s, panel), 2, 0);
    g->addWidget(EditPostNo, 2, 1);
    g->addWidget(CaptionLabel(u"住所"_s, panel), 2, 2);
    g->addWidget(EditAddress_1, 2, 3, 1, 3);
    g->addWidget(EditAddress_2, 2, 6, 1, 2);
    setTabOrder(EditName_1, EditName_2);
    setTabOrder(EditName_2, EditKana);
    setTabOrder(EditKana, rbOtoko);
    setTabOrder(rbOtoko, rbOnna);
    setTabOrder(rbOnna, EditBirthDay);
    setTabOrder(EditBirthDay, EditTelNo);
    setTabOrder(EditTelNo, EditPostNo);
    setTabOrder(EditPostNo, EditAddress_1);
    setTabOrder(EditAddress_1, EditAddress_2);
    setTabOrder(EditAddress_2, chkList);
    setTabOrder(chkList, chkKyufuNonCopy);

    // Each basic edit is bound to its logic field with FlagBasic, so any typing in these sets
    // BasicModified.
    RiyousyaLogic &l = *m_logic;
    for (auto [e, field] : {std::pair{EditName_1, &l.Name1}, {EditName_2, &l.Name2}, {EditKana, &l.Kana},
                            {EditTelNo, &l.TelNo}, {EditPostNo, &l.PostNo}, {EditAddress_1, &l.Address1},
                            {EditAddress_2, &l.Address2}, {EditBirthDay, &l.BirthDay}})
        bindText(e, field, FlagBasic);
    // Sex is 1 for rbOtoko and 2 for rbOnna. showLogic checks the buttons from these same two
    // values.
    connect(rbOtoko, &QRadioButton::clicked, this, [this] {
        m_logic->Sex = 1;
        m_logic->BasicModified = true;
    });
    connect(rbOnna, &QRadioButton::clicked, this, [this] {
        m_logic->Sex = 2;
        m_logic->BasicModified = true;
    });
    connect(chkList, &QCheckBox::clicked, this, [this](bool on) {
        m_logic->ListUp = on;
        m_logic->BasicModified = true;
    });
    connect(chkKyufuNonCopy, &QCheckBox::clicked, this, [this](bool on) {
        m_logic->KyufuNonCopy = on;
        m_logic->BasicModified = true;
    });
}

void TfrmRiyousya::guardTexts()
{
    Prompter &p = m_context.prompter;
    // The screen's own limits stay where they are smaller than the column.
    const auto column = [&p](QLineEdit *e, const QString &field, QStringView table, QStringView name) {
        // e->maxLength() is the edit's limit at this point: 15 for EditTelNo, as set in
        // buildBasic. Otherwise it is QLineEdit's default 32767, unless a page builder set
        // another.
        BindColumnEdit(e, field, table, name, p, e->maxLength());
    };
    column(EditName_1, u"氏名（姓）"_s, u"M_RIYOUSYA", u"RIYOUSYA_NAME1");
    column(EditName_2, u"氏名（名）"_s, u"M_RIYOUSYA", u"RIYOUSYA_NAME2");
    column(EditKana, u"ﾌﾘｶﾞﾅ"_s, u"M_RIYOUSYA", u"RIYOUSYA_KANA1");
    column(EditTelNo, u"電話番号"_s, u"M_RIYOUSYA", u"RIYOUSYA_TELNO");
    column(EditPostNo, u"郵便番号"_s, u"M_RIYOUSYA", u"RIYOUSYA_POSTNO");
    column(EditAddress_1, u"住所（1行目）"_s, u"M_RIYOUSYA", u"RIYOUSTA_ADDR1");
    column(EditAddress_2, u"住所（2行目）"_s, u"M_RIYOUSYA", u"RIYOUSTA_ADDR2");
    // The numbers the federation reads: half-width digits as they are typed (the insured number
    // may begin with H), before the column's own refusal.
    for (auto [e, field, kind] : {std::tuple{EditHokensyaNo, u"保険者番号"_s, NumberCodeKind::Digits},
                                  {EditHiHokensyaNo, u"被保険者番号"_s, NumberCodeKind::InsuredNumber},
                                  {EditShisetsuSyozaiHokensyaNo, u"施設所在保険者番号"_s, NumberCodeKind::Digits},
                                  {EditKouhiJyukyuNo, u"受給者番号"_s, NumberCodeKind::Digits}})
        BindNumberCodeEdit(e, field, kind, p);
    // The payer number is a numeric edit, which turns full-width digits half-width itself; a
    // character that is no digit is said once per input, however many it held.
    connect(EditKouhiFutanNo, &TSaNumEdit::charRefused, this, [this] {
        // std::exchange returns the old mark and sets it. The first refused character of an input
        // queues one message; later refusals before that queued call runs find the mark set and
        // return. For example, pasting two letters among digits shows a single message.
        if (std::exchange(m_futanNoRefusalPending, true))
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The mark is cleared before the message is shown, so the next input can raise a
                // message of its own.
                m_futanNoRefusalPending = false;
                m_context.prompter.ShowErrorMessage(NumberCodeRefusal(u"負担者番号"_s, NumberCodeKind::Digits));
            },
            Qt::QueuedConnection);
    });
    column(EditHokensyaNo, u"保険者番号"_s, u"M_RIYOUSYA_KAIGODO", u"HOKENSYA_NO");
    column(EditHiHokensyaNo, u"被保険者番号"_s, u"M_RIYOUSYA_KAIGODO", u"HIHOKENSYA_NO");
    column(EditShisetsuSyozaiHokensyaNo, u"施設所在保険者番号"_s, u"M_RIYOUSYA_KAIGODO", u"SHISETSU_HOKENSYA_NO");
    column(EditKouhiJyukyuNo, u"受給者番号"_s, u"M_RIYOUSYA_KOUHI", u"KOUHI_JYUKYU_NO");
    // Numbers and dates kept as numbers: their text is read, never stored, but a lookup may send it.
    for (auto [e, field] : {std::pair{EditBirthDay, u"生年月日"_s}, {EditKyotakuTantouCode, u"担当者番号"_s},
                            {EditItajiTantouCode, u"委託先の担当者番号"_s}, {EditSakuseiIraiBi, u"作成依頼届出日"_s},
                            {EditSupplyStart, u"有効期限（開始）"_s}, {EditSupplyEnd, u"有効期限（終了）"_s},
                            {EditSinseiDate, u"申請日"_s}, {EditNinteiDate, u"認定日"_s},
                            {EditServiceDate, u"日付"_s}, {EditKouhiStartDate, u"公費の有効期間（開始）"_s},
                            {EditKouhiEndDate, u"公費の有効期間（終了）"_s},
                            {EditKeigenStartDate, u"社福軽減の有効期間（開始）"_s},
                            {EditKeigenEndDate, u"社福軽減の有効期間（終了）"_s}})
        GuardTextEdit(e, field, p);
}

QList<QLineEdit *> TfrmRiyousya::basicEdits() const
{
    return {EditName_1, EditName_2, EditKana, EditBirthDay, EditTelNo, EditPostNo, EditAddress_1, EditAddress_2};
}

QList<QLineEdit *> TfrmRiyousya::kaigoEdits() const
{
    return {EditHokensyaNo,  EditHiHokensyaNo, EditKyotakuTantouCode, EditSakuseiIraiBi, EditSupplyStart,
            EditSupplyEnd,   EditSinseiDate,   EditNinteiDate,        EditItajiTantouCode,
            EditShisetsuSyozaiHokensyaNo};
}

QList<QLineEdit *> TfrmRiyousya::kouhiEdits() const
{
    return {EditKouhiJyukyuNo, EditKouhiStartDate, EditKouhiEndDate};
}

// Maps a page flag to the logic's modified field. A value outside the enum falls back to
// BasicModified.
bool *TfrmRiyousya::flag(Flag f)
{
    switch (f) {
    case FlagBasic: return &m_logic->BasicModified;
    case FlagKaigo: return &m_logic->Kaigo.Modified;
    case FlagService: return &m_logic->Service.Modified;
    case FlagKouhi: return &m_logic->Kouhi.Modified;
    case FlagKeigen: return &m_logic->Keigen.Modified;
    }
    return &m_logic->BasicModified;
}

// Registers the edit so that showLogic refreshes it and the focus filter watches it. Changes made
// while m_syncing is set come from showLogic and are ignored, so only the user's typing writes the
// field and marks the page.
void TfrmRiyousya::bindText(QLineEdit *edit, QString *field, Flag f)
{
    m_texts.insert(edit, field);
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this, edit, field, f](const QString &text) {
        if (m_syncing)
            return;
        *field = text;
        *flag(f) = true;
        // The insured number is kept in upper case as it is typed.
        if (edit == EditHiHokensyaNo) {
            m_logic->Kaigo.hiHokensyaNoChanged();
            // hiHokensyaNoChanged may rewrite the field. When the edit then differs, its text is
            // reset with m_syncing set, so this handler is not re-entered, and the cursor is put
            // back where the user was typing.
            if (edit->text() != *field) {
                const int pos = edit->cursorPosition();
                QScopedValueRollback guard(m_syncing, true);
                edit->setText(*field);
                edit->setCursorPosition(pos);
            }
        }
        // A change in either insurer number has the logic recompute at once and the screen
        // redrawn.
        if (edit == EditHokensyaNo || edit == EditShisetsuSyozaiHokensyaNo) {
            m_logic->Kaigo.hokensyaNoChanged();
            showLogic();
        }
    });
}

void TfrmRiyousya::bindNum(TSaNumEdit *edit, QString *field, Flag f)
{
    m_nums.insert(edit, field);
    edit->installEventFilter(this);
    // The field takes the numeric edit's Text(), the same value showLogic compares against once
    // commas are stripped.
    connect(edit, &TSaNumEdit::changed, this, [this, edit, field, f] {
        if (m_syncing)
            return;
        *field = edit->Text();
        *flag(f) = true;
    });
}

void TfrmRiyousya::bindCombo(StateCombo *combo, ComboState *state, Flag f, std::function<void()> chosen)
{
    m_combos.insert(combo, state);
    combo->installEventFilter(this);
    // QComboBox::activated fires only on the user's choice, so showState in showLogic does not
    // feed back. The chosen callback runs after the state and flag are set and before the redraw.
    connect(combo, &QComboBox::activated, this, [this, state, f, chosen](int index) {
        if (m_syncing)
            return;
        state->ItemIndex = index;
        *flag(f) = true;
        if (chosen)
            chosen();
        showLogic();
    });
}

void TfrmRiyousya::bindButton(TplButton *button, std::function<void()> action, const QList<QLineEdit *> &checked)
{
    // The listed edits are checked first; a refusal leaves the action unrun. After the action,
    // showLogic and applyFocus show its results and move to any field the logic asks for.
    connect(button, &TplButton::clicked, this, [this, action, checked] {
        if (!CheckTextInputs(checked, m_context.prompter))
            return;
        action();
        showLogic();
        applyFocus();
    });
}

QLineEdit *TfrmRiyousya::dateEdit(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(16);
    e->setMinimumWidth(130);
    return e;
}

QWidget *TfrmRiyousya::calendarButton(const QString &name, QLineEdit *edit, QWidget *parent)
{
    auto *b = new TplButton(parent);
    b->setObjectName(name);
    b->CaptionA().SetCaption(u"…"_s);
    b->setFixedSize(24, 22);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &TplButton::clicked, this, [this, edit] { selectDate(edit); });
    return b;
}

void TfrmRiyousya::selectDate(QLineEdit *edit)
{
    // Text that does not give a valid date opens the calendar on the clock's today.
    QDate date = DateOfYmd(EraDateTextToYmd(edit->text(), 0));
    if (!date.isValid())
        date = m_context.clock.today();
    // The calendar is made once, parented to the screen, and reused on each later pick.
    if (!m_carender)
        m_carender = new TfrmCarender(this);
    if (m_carender->SelectDate(date) != TfrmCarender::mrOk)
        return;
    QString era;
    // If the chosen date has no era text, the edit is emptied.
    if (!YmdToEraDateText(YmdOfDate(date), era))
        era.clear();
    // Through the edit's change, so the page is marked as for any edit.
    edit->setText(era);
}

void TfrmRiyousya::dateExit(QLineEdit *edit, QString *field)
{
    *field = edit->text();
    // NormalizeDateInput may rewrite the field in place. Its result picks the exit or error
    // colour, and showLogic then redraws from the logic.
    const bool ok = NormalizeDateInput(*field);
    if (ok)
        SetInputExitColor(edit);
    else
        SetInputErrorColor(edit);
    showLogic();
}

bool TfrmRiyousya::eventFilter(QObject *watched, QEvent *event)
{
    // Every watched widget gets the enter colour on focus-in. Focus-out is skipped while showLogic
    // is writing. Otherwise it is handled by the edit: birth date, postal lookup, registered date
    // edits, the reduction rate, or just the exit colour. The base filter always runs after.
    if (event->type() == QEvent::FocusIn) {
        if (auto *w = qobject_cast<QWidget *>(watched))
            SetInputEnterColor(w);
    } else if (event->type() == QEvent::FocusOut && !m_syncing) {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (edit == EditBirthDay) {
            m_logic->BirthDay = edit->text();
            const bool ok = m_logic->birthDayExit();
            showLogic();
            if (ok)
                SetInputExitColor(edit);
            else
                SetInputErrorColor(edit);
        } else if (edit == EditPostNo) {
            SetInputExitColor(edit);
            m_logic->postNoExit();
            // postNoExit may fill Address1. showLogic has not run yet, so the edit still shows the
            // old text; a difference means the lookup filled it, and the cursor is placed after
            // the filled text.
            const bool filled = EditAddress_1->text() != m_logic->Address1;
            showLogic();
            if (filled)
                PlaceCursorAfterLookup(EditAddress_1);
        } else if (edit && m_dates.contains(edit)) {
            dateExit(edit, m_dates.value(edit));
        } else if (watched == EditKeigenKyufuRitu) {
            if (m_logic->Keigen.rateExit())
                SetInputExitColor(EditKeigenKyufuRitu);
            else
                SetInputErrorColor(EditKeigenKyufuRitu);
        } else if (auto *w = qobject_cast<QWidget *>(watched)) {
            SetInputExitColor(w);
        }
    }
    return TfrmBase::eventFilter(watched, event);
}

void TfrmRiyousya::showLogic()
{
    // m_syncing stays set until the method returns, so none of the writes below mark a page as
    // modified.
    QScopedValueRollback guard(m_syncing, true);
    RiyousyaLogic &l = *m_logic;
    // Edits are written only when they differ, so an unchanged edit keeps its cursor.
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
        if (it.key()->text() != *it.value())
            it.key()->setText(*it.value());
    for (auto it = m_nums.cbegin(); it != m_nums.cend(); ++it) {
        // Amounts come from the grid with their digit grouping; the edit groups by itself.
        QString value = *it.value();
        value.remove(u',');
        if (it.key()->Text() != value)
            it.key()->SetText(value);
    }
    for (auto it = m_combos.cbegin(); it != m_combos.cend(); ++it)
        it.key()->showState(*it.value());
    // Auto-exclusive radio buttons cannot be unchecked by code. It is turned off while setting, so
    // a Sex other than 1 or 2 leaves both clear.
    rbOtoko->setAutoExclusive(false);
    rbOnna->setAutoExclusive(false);
    rbOtoko->setChecked(l.Sex == 1);
    rbOnna->setChecked(l.Sex == 2);
    rbOtoko->setAutoExclusive(true);
    rbOnna->setAutoExclusive(true);
    chkList->SetChecked(l.ListUp);
    chkKyufuNonCopy->SetChecked(l.KyufuNonCopy);
    LabelNenrei->setText(l.Nenrei);

    const RiyousyaKaigodoLogic &k = l.Kaigo;
    const QList<QRadioButton *> plan{rbKyoytaku, rbHiHokensya, rbYobo};
    const QList<QRadioButton *> kubun{rbSinseiNew, rbSinseiUp, rbSinseiChange, rbSinseiChuu};
    // KeikakuSakusei and SinseiKubun are 1-based. A KeikakuSakusei of 2 checks rbHiHokensya, and 0
    // checks none.
    for (int i = 0; i < plan.size(); ++i) {
        plan[i]->setAutoExclusive(false);
        plan[i]->setChecked(k.KeikakuSakusei == i + 1);
        plan[i]->setAutoExclusive(true);
    }
    for (int i = 0; i < kubun.size(); ++i) {
        kubun[i]->setAutoExclusive(false);
        kubun[i]->setChecked(k.SinseiKubun == i + 1);
        kubun[i]->setAutoExclusive(true);
    }
    for (QWidget *w : {static_cast<QWidget *>(ComboBoxKyotaku), static_cast<QWidget *>(ComboBoxKyotakuTantou),
                       static_cast<QWidget *>(EditKyotakuTantouCode)})
        w->setEnabled(k.KyotakuEnabled);
    chkItakuSien->SetChecked(k.ItakuSien);
    EditItajiTantouCode->setEnabled(k.ItakuSien);

    GridKaigoHoken->showRows(k.Grid);
    GridService->showRows(l.Service.Grid);
    GridKouhi->showRows(l.Kouhi.Grid);
    GridKeigen->showRows(l.Keigen.Grid);
}

void TfrmRiyousya::applyFocus()
{
    // An empty name means the logic asked for no field.
    const QString name = m_logic->takeFocusField();
    if (name.isEmpty())
        return;
    if (auto *w = findChild<QWidget *>(name)) {
        // The field may sit on another page.
        for (QWidget *page : {TabSheetHoken, TabSheetService, TabSheetKouhi})
            if (page->isAncestorOf(w))
                showPage(page == TabSheetHoken ? sbHoken : page == TabSheetService ? sbService : sbKouhi);
        w->setFocus();
    }
}

void TfrmRiyousya::LoadRiyousya(int riyousyaId)
{
    // A failed load is reported and the screen is still redrawn, so it shows whatever the logic
    // holds after the failure.
    try {
        m_logic->LoadRiyousya(riyousyaId);
    } catch (const std::exception &e) {
        m_context.prompter.ShowErrorMessage(u"利用者情報を読み込めませんでした。\n\r"_s + errorText(e));
    }
    showLogic();
}

void TfrmRiyousya::showEvent(QShowEvent *event)
{
    TfrmBase::showEvent(event);
    // Only the first show opens the first page and puts focus in the surname. Later shows keep the
    // page and focus the user left.
    if (!m_shown) {
        showPage(sbHoken);
        EditName_1->setFocus();
    }
    // The flags are not touched here: coming back from the establishment screen keeps every edit
    // and its question.
    if (JigyousyoPending) {
        // JigyousyoPending is set when the establishment screen is hosted, so the list is reloaded
        // once on the way back.
        fillJigyousyoList();
        JigyousyoPending = false;
    }
    m_shown = true;
}

void TfrmRiyousya::FormActivate()
{
    TfrmBase::FormActivate();
}

void TfrmRiyousya::fillJigyousyoList()
{
    try {
        // A failed reload is reported, and the combo is redrawn from whatever the logic then
        // holds.
        m_logic->Service.refreshJigyousyoCombo();
    } catch (const std::exception &e) {
        m_context.prompter.ShowErrorMessage(u"事業所の一覧を読み込めませんでした。\n\r"_s + errorText(e));
    }
    showLogic();
}

void TfrmRiyousya::showPage(TShineSpeedButton *button)
{
    // The chosen caption gets an underline and the yellow colour, and the others are reset. Any
    // button other than sbService or sbKouhi shows TabSheetHoken.
    button->SetDown(true);
    for (TShineSpeedButton *b : {sbHoken, sbService, sbKouhi}) {
        QFont f = b->font();
        f.setUnderline(b == button);
        b->setFont(f);
        b->SetFontColor(b == button ? fromBgr(YellowBgr) : SysColor::btnText());
        b->SetActiveFontColor(b == button ? SysColor::btnHighlight() : SysColor::btnText());
    }
    PageControl1->setCurrentWidget(button == sbService ? TabSheetService : button == sbKouhi ? TabSheetKouhi : TabSheetHoken);
}

void TfrmRiyousya::sbHokenClick()
{
    showPage(sbHoken);
}

void TfrmRiyousya::sbServiceClick()
{
    showPage(sbService);
}

void TfrmRiyousya::sbKouhiClick()
{
    showPage(sbKouhi);
}

void TfrmRiyousya::btnSaveClick()
{
    // Only the basic edits are checked before saving; the page edits are checked by their own
    // buttons through bindButton.
    if (!CheckTextInputs(basicEdits(), m_context.prompter))
        return;
    m_logic->save();
    showLogic();
    applyFocus();
}

void TfrmRiyousya::btnNewClick()
{
    // 新規作成 and closing may save what is typed: the same check as 登録 first.
    if (!CheckTextInputs(basicEdits(), m_context.prompter))
        return;
    // Focus goes to the surname only when newRecipient reports true. showLogic and applyFocus run
    // either way.
    if (m_logic->newRecipient())
        EditName_1->setFocus();
    showLogic();
    applyFocus();
}

void TfrmRiyousya::btnEndClick()
{
    close();
}

bool TfrmRiyousya::FormCloseQuery()
{
    if (!CheckTextInputs(basicEdits(), m_context.prompter))
        return false;
    // When closeQuery refuses, the screen stays open, redraws and moves to any field the logic
    // asks for.
    const bool ok = m_logic->closeQuery();
    if (!ok) {
        showLogic();
        applyFocus();
    }
    return ok;
}

void TfrmRiyousya::FormClose()
{
    TfrmBase::FormClose();
    // closed carries the logic's Added value to whoever listens.
    emit closed(m_logic->Added);
}

void TfrmRiyousya::btnJigyousyoClick()
{
    // The establishment screen is made once and reused, and LoadJigyousyo(-1) runs on every open.
    // JigyousyoPending is set before hosting so the next showEvent refreshes the list.
    if (!m_jigyousyo)
        m_jigyousyo = new TfrmJigyousyo_201504(m_context, this);
    m_jigyousyo->LoadJigyousyo(-1);
    JigyousyoPending = true;
    m_context.host.HostScreen(m_jigyousyo);
}
