#include "FormMentenance.h"

#include "BgrColor.h"
#include "ControlExit.h"
#include "Form_Message.h"
#include "FormMentenanceLogic.h"
#include "Prompter.h"
#include "ScreenContext.h"
#include "TarnwellBackupService.h"
#include "TextInputs.h"
#include "UnitGlobalGui.h"
#include "plButton.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The plain waiting message, owned by the screen while it is shown.
class FormMessageWait : public WaitWindow
{
public:
    explicit FormMessageWait(QWidget *owner) : m_owner(owner) {}
    ~FormMessageWait() override { closeWait(); }
    void showWait(const QString &text) override
    {
        if (!m_shown)
            m_shown = new TFormMessage(m_owner);
        m_shown->PanelMessage->setText(MessageDisplayText(text));
        m_shown->ShowMessage();
    }
    void closeWait() override
    {
        if (!m_shown)
            return;
        TFormMessage *w = m_shown;
        m_shown = nullptr;
        // Freed later by its close; a new wait makes a window of its own.
        w->close();
    }

private:
    QWidget *m_owner;
    QPointer<TFormMessage> m_shown;
};

QLabel *readOnlyPanel(QWidget *parent, const QString &name)
{
    auto *panel = new QLabel(parent);
    panel->setObjectName(name);
    // Set apart from the edits beside it: shown, not typed in.
    panel->setStyleSheet(u"QLabel { border: 1px solid %1; background: %2; color: black; padding: 0 4px; }"_s.arg(
        fromBgr(ReadOnlyFrameBgr).name(), fromBgr(ReadOnlyFaceBgr).name()));
    panel->setMinimumHeight(26);
    panel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return panel;
}

TplButton *panelButton(QWidget *parent, const QString &name, const QString &caption, QSize size)
{
    auto *b = new TplButton(parent);
    b->setObjectName(name);
    b->SetButtonStyle(TplButton::bsRoundRect);
    b->CaptionA().SetCaption(caption);
    b->setFixedSize(size);
    return b;
}

QLabel *fieldLabel(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

TfrmMentenance::TfrmMentenance(ScreenContext &context, QWidget *owner, BackupService *service, WaitWindow *wait)
    : TfrmBase(context, owner)
{
    setObjectName(u"frmMentenance"_s);
    setWindowTitle(u"メンテナンス"_s);

    QFont larger = font();
    larger.setPointSize(larger.pointSize() + 1);
    Client->setFont(larger);

    // データベースの設定
    GroupDatabase = new QGroupBox(u"データベースの設定"_s, Client);
    GroupDatabase->setObjectName(u"GroupDatabase"_s);
    rbLocal = new QRadioButton(u"ローカル"_s, GroupDatabase);
    rbLocal->setObjectName(u"rbLocal"_s);
    rbRemote = new QRadioButton(u"リモート"_s, GroupDatabase);
    rbRemote->setObjectName(u"rbRemote"_s);
    EditIP = new QLineEdit(GroupDatabase);
    EditIP->setObjectName(u"EditIP"_s);
    PanelDBName = readOnlyPanel(GroupDatabase, u"PanelDBName"_s);
    auto *note = new QLabel(u"他のコンピュータ『リモート』に接続するためには本システムと同一の環境が必要となります。"_s,
                            GroupDatabase);
    note->setObjectName(u"LabelRemoteNote"_s);
    note->setWordWrap(true);
    QPalette notePal = note->palette();
    notePal.setColor(QPalette::WindowText, fromBgr(MaroonBgr));
    note->setPalette(notePal);

    auto *radios = new QHBoxLayout;
    radios->setSpacing(24);
    radios->addWidget(rbLocal);
    radios->addWidget(rbRemote);
    radios->addStretch(1);
    auto *dbGrid = new QGridLayout(GroupDatabase);
    dbGrid->setContentsMargins(16, 12, 16, 12);
    dbGrid->setHorizontalSpacing(10);
    dbGrid->setVerticalSpacing(10);
    dbGrid->addLayout(radios, 0, 1);
    dbGrid->addWidget(fieldLabel(GroupDatabase, u"ＩＰ"_s), 1, 0);
    dbGrid->addWidget(EditIP, 1, 1);
    dbGrid->addWidget(fieldLabel(GroupDatabase, u"データベースの場所"_s), 2, 0);
    dbGrid->addWidget(PanelDBName, 2, 1);
    dbGrid->addWidget(note, 3, 0, 1, 2);
    dbGrid->setColumnStretch(1, 1);

    // データの退避・復元
    GroupBackup = new QGroupBox(u"データの退避・復元"_s, Client);
    GroupBackup->setObjectName(u"GroupBackup"_s);
    EditFileName = new QLineEdit(GroupBackup);
    EditFileName->setObjectName(u"EditFileName"_s);
    btnSansyou = panelButton(GroupBackup, u"btnSansyou"_s, u"参照"_s, QSize(80, 28));
    PanelBackupTime = readOnlyPanel(GroupBackup, u"PanelBackupTime"_s);
    btnBackup = panelButton(GroupBackup, u"btnBackup"_s, u"データの退避"_s, QSize(150, 36));
    plButton2 = panelButton(GroupBackup, u"plButton2"_s, u"データの復元"_s, QSize(150, 36));

    auto *folderRow = new QHBoxLayout;
    folderRow->setSpacing(8);
    folderRow->addWidget(EditFileName, 1);
    folderRow->addWidget(btnSansyou);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(16);
    actions->addStretch(1);
    actions->addWidget(btnBackup);
    actions->addWidget(plButton2);
    auto *bkGrid = new QGridLayout(GroupBackup);
    bkGrid->setContentsMargins(16, 12, 16, 12);
    bkGrid->setHorizontalSpacing(10);
    bkGrid->setVerticalSpacing(10);
    bkGrid->addWidget(fieldLabel(GroupBackup, u"バックアップ先"_s), 0, 0);
    bkGrid->addLayout(folderRow, 0, 1);
    // The panel shows when the backup in the folder above was made, the one a restore would use:
    // not the last backup made, which may lie in another folder.
    QLabel *backupTimeLabel = fieldLabel(GroupBackup, u"フォルダ内のバックアップ作成日時"_s);
    backupTimeLabel->setObjectName(u"LabelBackupTime"_s);
    bkGrid->addWidget(backupTimeLabel, 1, 0);
    bkGrid->addWidget(PanelBackupTime, 1, 1);
    bkGrid->addLayout(actions, 2, 0, 1, 2);
    bkGrid->setColumnStretch(1, 1);

    auto *column = new QVBoxLayout;
    column->setSpacing(20);
    column->addWidget(GroupDatabase);
    column->addWidget(GroupBackup);
    column->addStretch(1);
    auto *outer = new QHBoxLayout(Client);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addStretch(1);
    outer->addLayout(column, 0);
    outer->addStretch(1);
    for (QGroupBox *group : {GroupDatabase, GroupBackup}) {
        group->setFixedWidth(640);
        QFont bold = group->font();
        bold.setBold(true);
        group->setFont(bold);
        // The title alone is bold.
        for (QWidget *child : group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            QFont f = child->font();
            f.setBold(false);
            child->setFont(f);
        }
    }
    for (QLineEdit *edit : {EditIP, EditFileName})
        edit->setMinimumHeight(26);

    setTabOrder(rbLocal, rbRemote);
    setTabOrder(rbRemote, EditIP);
    setTabOrder(EditIP, EditFileName);
    setTabOrder(EditFileName, btnSansyou);
    setTabOrder(btnSansyou, btnBackup);
    setTabOrder(btnBackup, plButton2);

    connect(btnSansyou, &TplButton::clicked, this, &TfrmMentenance::btnSansyouClick);
    connect(btnBackup, &TplButton::clicked, this, &TfrmMentenance::btnBackupClick);
    connect(plButton2, &TplButton::clicked, this, &TfrmMentenance::plButton2Click);

    if (!service) {
        m_ownService = std::make_unique<TarnwellBackupService>();
        service = m_ownService.get();
    }
    if (!wait) {
        m_ownWait = std::make_unique<FormMessageWait>(this);
        wait = m_ownWait.get();
    }
    m_logic = std::make_unique<MentenanceLogic>(context.dm, context.prompter, context.folders, *wait, *service,
                                                context.clock);
    m_logic->BackupTimeChanged = [this] { PanelBackupTime->setText(m_logic->backupTimeText()); };
    // Beside the typed folder the panel shows the backup there, the one a restore would use, as
    // the folder is typed and when the field is left. While the keys come, the panel waits for a
    // pause: on a server, each look asks the server for the backup history.
    EditFileName->installEventFilter(this);
    m_typedFolder = new QTimer(this);
    m_typedFolder->setSingleShot(true);
    m_typedFolder->setInterval(300);
    connect(m_typedFolder, &QTimer::timeout, this, [this] {
        if (!m_busy)
            takeTypedFolder();
    });
    connect(EditFileName, &QLineEdit::textEdited, m_typedFolder, qOverload<>(&QTimer::start));
    // The host goes into the settings file, the folder into the backup history.
    GuardTextEdit(EditIP, u"ＩＰ"_s, context.prompter);
    BindColumnEdit(EditFileName, u"バックアップ先"_s, u"T_BACKUP", u"FILE_NAME", context.prompter);
    FormCreate();
}

TfrmMentenance::~TfrmMentenance()
{
    // The logic goes before the waiting window and the service it drives.
    m_logic.reset();
}

void TfrmMentenance::FormCreate()
{
    TfrmBase::FormCreate();
    m_logic->load();
    rbRemote->setChecked(m_logic->Remote);
    rbLocal->setChecked(!m_logic->Remote);
    EditIP->setText(m_logic->IP);
    PanelDBName->setText(m_logic->DatabasePath);
    logicToControls();
}

void TfrmMentenance::controlsToLogic()
{
    m_logic->Remote = rbRemote->isChecked();
    m_logic->IP = EditIP->text();
    takeTypedFolder();
}

// A folder the logic has not seen yet: the panel then shows the backup there.
void TfrmMentenance::takeTypedFolder()
{
    if (EditFileName->text() == m_logic->FileName)
        return;
    m_logic->FileName = EditFileName->text();
    m_logic->showBackupIn();
}

void TfrmMentenance::logicToControls()
{
    EditFileName->setText(m_logic->FileName);
    PanelBackupTime->setText(m_logic->backupTimeText());
}

void TfrmMentenance::btnSansyouClick()
{
    if (m_busy)
        return;
    const QScopedValueRollback busy(m_busy, true);
    controlsToLogic();
    const QString before = m_logic->FileName;
    m_logic->chooseBackupFolder();
    // The edit would cut a longer name, and a cut name is another folder.
    if (m_logic->FileName.size() > EditFileName->maxLength()) {
        Context().prompter.ShowErrorMessage(u"選んだフォルダの名前が長すぎます（%1文字まで）。\n\r"_s.arg(EditFileName->maxLength())
                                              + m_logic->FileName);
        m_logic->FileName = before;
    }
    logicToControls();
}

void TfrmMentenance::btnBackupClick()
{
    if (m_busy || !CheckTextInputs(EditFileName, Context().prompter))
        return;
    const QScopedValueRollback busy(m_busy, true);
    controlsToLogic();
    m_logic->backup();
    logicToControls();
}

void TfrmMentenance::plButton2Click()
{
    if (m_busy || !CheckTextInputs(EditFileName, Context().prompter))
        return;
    const QScopedValueRollback busy(m_busy, true);
    controlsToLogic();
    m_logic->restore();
    logicToControls();
}

bool TfrmMentenance::FormCloseQuery()
{
    // The waiting message lets pending events through while it paints: a click that arrives
    // then must not start a second flow inside the first, nor close the screen under it.
    if (m_busy || !CheckTextInputs(EditIP, Context().prompter))
        return false;
    const QScopedValueRollback busy(m_busy, true);
    controlsToLogic();
    return m_logic->applyConnection();
}

void TfrmMentenance::ShowConnectionSetting()
{
    m_focusConnection = true;
    if (isVisible())
        focusConnectionSetting();
}

void TfrmMentenance::focusConnectionSetting()
{
    m_focusConnection = false;
    (rbRemote->isChecked() ? rbRemote : rbLocal)->setFocus(Qt::OtherFocusReason);
}

bool TfrmMentenance::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditFileName && !m_busy && IsControlExit(event)) {
        m_typedFolder->stop();
        takeTypedFolder();
    }
    return TfrmBase::eventFilter(watched, event);
}

void TfrmMentenance::showEvent(QShowEvent *event)
{
    TfrmBase::showEvent(event);
    if (m_focusConnection)
        focusConnectionSetting();
}
