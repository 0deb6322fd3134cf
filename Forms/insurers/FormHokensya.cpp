/*
 * Edits one insurer. Six line edits hold its number, name, postal code, two address lines and
 * telephone, and HokensyaLogic holds the same values and decides on loading, saving, new records
 * and closing. controlsToLogic runs before each decision and logicToControls after each change the
 * logic makes, so the logic always judges what is on screen. When a save or close is refused, the
 * logic's Failed field picks the edit that gets focus. On close, closed(Added) tells the opener
 * whether an insurer was inserted.
 */
#include "FormHokensya.h"

#include "BgrColor.h"
#include "ControlExit.h"
#include "FormHokensyaLogic.h"
#include "MorvintError.h"
#include "JigyousyoLookup.h"
#include "Prompter.h"
#include "ScreenContext.h"
#include "TextInputs.h"
#include "UnitGlobalGui.h"
#include "plButton.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmHokensya::TfrmHokensya(ScreenContext &context, QWidget *owner)
    : TfrmBase(context, owner)
    , m_context(context)
    , m_logic(std::make_unique<HokensyaLogic>(context.dm, context.postal, context.prompter))
{
    setObjectName(u"frmHokensya"_s);
    setWindowTitle(u"保険者情報"_s);
    btnNew = AddTitleButton(u"btnNew"_s, u"新規作成"_s);
    btnSave = AddTitleButton(u"btnSave"_s, u"登録"_s);
    connect(btnNew, &TplButton::clicked, this, &TfrmHokensya::btnNewClick);
    connect(btnSave, &TplButton::clicked, this, &TfrmHokensya::btnSaveClick);

    auto *main = new QVBoxLayout(Client);
    main->setContentsMargins(8, 6, 8, 6);
    auto *panel = new QFrame(Client);
    panel->setFrameShape(QFrame::Box);
    panel->setMaximumWidth(700);
    auto *pv = new QVBoxLayout(panel);
    pv->setContentsMargins(0, 0, 0, 8);
    auto *head = new QLabel(u"  基本情報"_s, panel);
    head->setAutoFillBackground(true);
    QPalette pal = head->palette();
    pal.setColor(QPalette::Window, fromBgr(NavyBgr));
    pal.setColor(QPalette::WindowText, Qt::white);
    head->setPalette(pal);
    head->setFixedHeight(20);
    pv->addWidget(head);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(8, 0, 8, 0);
    pv->addLayout(grid);
    // Edits with ime false get Latin, non-predictive input hints. Every edit gets this screen as
    // its event filter, so eventFilter sees their events; only EditPostNo's are acted on.
    auto edit = [&](const QString &name, const QString &caption, int maxLength, int row, bool ime) {
        grid->addWidget(new QLabel(caption, panel), row, 0);
        auto *e = new QLineEdit(panel);
        e->setObjectName(name);
        e->setMaxLength(maxLength);
        if (!ime)
            e->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
        e->installEventFilter(this);
        grid->addWidget(e, row, 1);
        return e;
    };
    EditHokensyaNo = edit(u"EditHokensyaNo"_s, u"保険者番号"_s, 6, 0, false);
    EditHokensyaName = edit(u"EditHokensyaName"_s, u"保険者名称"_s, 100, 1, true);
    EditPostNo = edit(u"EditPostNo"_s, u"郵便番号"_s, 8, 2, false);
    EditAddress_1 = edit(u"EditAddress_1"_s, u"所在地"_s, 50, 3, true);
    EditAddress_2 = edit(u"EditAddress_2"_s, QString(), 50, 4, true);
    EditTelNo = edit(u"EditTelNo"_s, u"電話番号"_s, 15, 5, false);
    // The insurer number accepts digits only, on top of its 6-character limit.
    BindNumberCodeEdit(EditHokensyaNo, u"保険者番号"_s, NumberCodeKind::Digits, m_context.prompter);
    // The columns they are stored in; the screen's own limits stay where they are smaller.
    for (auto [e, field, column] : {std::tuple{EditHokensyaNo, u"保険者番号"_s, u"HOKENSYA_NO"},
                                    {EditHokensyaName, u"保険者名称"_s, u"HOKENSYA_NAME"},
                                    {EditPostNo, u"郵便番号"_s, u"HOKENSYA_POSTNO"},
                                    {EditAddress_1, u"所在地（1行目）"_s, u"HOKENSYA_ADDR1"},
                                    {EditAddress_2, u"所在地（2行目）"_s, u"HOKENSYA_ADDR2"},
                                    {EditTelNo, u"電話番号"_s, u"HOKENSYA_TELNO"}})
        BindColumnEdit(e, field, u"M_HOKENSYA", column, m_context.prompter, e->maxLength());
    EditHokensyaNo->setMaximumWidth(100);
    EditPostNo->setMaximumWidth(100);
    EditTelNo->setMaximumWidth(160);
    main->addWidget(panel);
    main->addStretch();

    // Runs only after every edit exists and is bound.
    FormCreate();
}

TfrmHokensya::~TfrmHokensya() = default;

void TfrmHokensya::controlsToLogic()
{
    HokensyaLogic &l = *m_logic;
    l.HokensyaNo = EditHokensyaNo->text();
    l.HokensyaName = EditHokensyaName->text();
    l.PostNo = EditPostNo->text();
    l.Address1 = EditAddress_1->text();
    l.Address2 = EditAddress_2->text();
    l.TelNo = EditTelNo->text();
}

void TfrmHokensya::logicToControls()
{
    const HokensyaLogic &l = *m_logic;
    EditHokensyaNo->setText(l.HokensyaNo);
    EditHokensyaName->setText(l.HokensyaName);
    EditPostNo->setText(l.PostNo);
    EditAddress_1->setText(l.Address1);
    EditAddress_2->setText(l.Address2);
    EditTelNo->setText(l.TelNo);
}

void TfrmHokensya::LoadHokensya(int id)
{
    try {
        m_logic->LoadHokensya(id);
    } catch (const std::exception &e) {
        m_context.prompter.ShowErrorMessage(u"保険者情報を読み込めませんでした。\n\r"_s + errorText(e));
    }
    logicToControls();
}

void TfrmHokensya::btnSaveClick()
{
    // Each edit's own input check runs first; the typing reaches the logic only when all checks
    // pass.
    if (!CheckTextInputs(Client, m_context.prompter))
        return;
    controlsToLogic();
    // Only a failure on the number or the name moves focus; any other Failed value leaves focus
    // where it is.
    if (!m_logic->Save())
        focusFailed();
}

void TfrmHokensya::focusFailed()
{
    if (m_logic->Failed == HokensyaLogic::Field::HokensyaNo)
        EditHokensyaNo->setFocus();
    else if (m_logic->Failed == HokensyaLogic::Field::HokensyaName)
        EditHokensyaName->setFocus();
}

void TfrmHokensya::btnNewClick()
{
    // Copying first lets NewRecord see typing not yet stored. When it declines, the controls keep
    // that typing unchanged.
    controlsToLogic();
    if (!m_logic->NewRecord())
        return;
    logicToControls();
    EditHokensyaNo->setFocus();
}

bool TfrmHokensya::FormCloseQuery()
{
    controlsToLogic();
    // Only typing the user chose to save is checked as 登録 checks it; dropped typing needs none.
    const bool mayClose = m_logic->CanClose([this] { return CheckTextInputs(Client, m_context.prompter); });
    if (!mayClose)
        focusFailed();
    return mayClose;
}

void TfrmHokensya::EditPostNoExit()
{
    LookUpAddress(EditPostNo, EditAddress_1, [this]() -> std::optional<QString> {
        controlsToLogic();
        // Uses the copied postal code: gives the looked-up first address line, or nothing when
        // LookupPostNo fails.
        return m_logic->LookupPostNo() ? std::optional(m_logic->Address1) : std::nullopt;
    });
}

void TfrmHokensya::FormClose()
{
    TfrmBase::FormClose();
    // Sent after the base close, so the opener receives Added once it is hosted again.
    emit closed(m_logic->Added);
}

void TfrmHokensya::showEvent(QShowEvent *event)
{
    TfrmBase::showEvent(event);
    EditHokensyaNo->setFocus();
}

bool TfrmHokensya::eventFilter(QObject *watched, QEvent *event)
{
    // The address filter's work does not stop the event: it always continues to the base filter.
    FilterAddressEdit(watched, event, EditPostNo, [this] { EditPostNoExit(); });
    return TfrmBase::eventFilter(watched, event);
}
