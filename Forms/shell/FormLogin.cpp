/*
 * Builds the start dialog: a navy window with a white strip at the foot and two raised panels laid
 * over it. One is the login panel (office combo, user, masked password, three buttons); the other
 * asks for an office to be registered. Neither panel is in a layout: ShowLogin shows one of them,
 * and FormShow centres the visible one on every show and resize. FormCreate fills the combo
 * through LoginLogic. btnLoginClick has LoginLogic check the typed pair and closes with mrLogin
 * unless refused; the other buttons close with their own result at once.
 */
#include "FormLogin.h"

#include "BgrColor.h"
#include "FbDatabase.h"
#include "DataModule1.h"
#include "FormLoginLogic.h"
#include "plButton.h"
#include "Prompter.h"
#include "ScreenContext.h"
#include "TabComboBox.h"
#include "UnitGlobal.h"
#include "MorvintError.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;


namespace {
// receiver is cast to TfrmLogin for the slot's connection, so it must be one; the button is
// parented to the panel it sits on.
QWidget *makeButton(const QString &caption, const QString &name, QWidget *parent, QObject *receiver,
                    void (TfrmLogin::*slot)())
{
    auto *b = new TplButton(parent);
    b->setObjectName(name);
    b->SetButtonStyle(TplButton::bsRoundRect);
    b->CaptionA().SetCaption(caption);
    b->setFixedSize(120, 32);
    QObject::connect(b, &TplButton::clicked, static_cast<TfrmLogin *>(receiver), slot);
    return b;
}

// A raised panel filled with the panel face colour, used for both of the dialog's panels.
QFrame *makePanel(QWidget *parent, const QString &name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, fromBgr(PanelFaceBgr));
    panel->setPalette(pal);
    return panel;
}
} // namespace

TfrmLogin::TfrmLogin(ScreenContext &context, QWidget *owner)
    : QDialog(owner)
    , m_dm(context.dm)
    , m_prompter(context.prompter)
{
    setObjectName(u"frmLogin"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"ログイン"_s);
    setAutoFillBackground(true);
    QPalette navy = palette();
    navy.setColor(QPalette::Window, fromBgr(NavyBgr));
    setPalette(navy);

    PanelLogin = buildLoginPanel();
    PanelJigyousyo = buildJigyousyoPanel();

    auto *bottom = new QFrame(this);
    bottom->setObjectName(u"PanelBottom"_s);
    bottom->setAutoFillBackground(true);
    QPalette white = bottom->palette();
    white.setColor(QPalette::Window, Qt::white);
    bottom->setPalette(white);
    bottom->setFixedHeight(40);
    // The outer layout holds only a stretch and the bottom strip, pushing the strip to the foot.
    // The panels stay outside it and are placed by FormShow.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(1);
    outer->addWidget(bottom);

    // Room for the larger panel plus 40 pixels on each side, and the strip below. Panels of 480 by
    // 250 and 420 by 150 give a minimum of 560 by 370.
    const QSize panels = PanelLogin->size().expandedTo(PanelJigyousyo->size());
    setMinimumSize(panels + QSize(80, 80 + bottom->height()));
    // The combo is filled here, so a database error is shown while the dialog is still being
    // constructed.
    FormCreate();
}

TfrmLogin::~TfrmLogin() = default;

QFrame *TfrmLogin::buildLoginPanel()
{
    QFrame *panel = makePanel(this, u"PanelLogin"_s);
    auto *header = new QLabel(u"　ログイン"_s, panel);
    header->setAutoFillBackground(true);
    QPalette green = header->palette();
    green.setColor(QPalette::Window, fromBgr(GreenBgr));
    green.setColor(QPalette::WindowText, Qt::white);
    header->setPalette(green);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    header->setMinimumHeight(26);

    ComboBoxJigyousyo = new TTabComboBox(panel);
    ComboBoxJigyousyo->setObjectName(u"ComboBoxJigyousyo"_s);
    ComboBoxJigyousyo->setMinimumWidth(300);
    EditUser = new QLineEdit(panel);
    EditUser->setObjectName(u"EditUser"_s);
    EditPass = new QLineEdit(panel);
    EditPass->setObjectName(u"EditPass"_s);
    EditPass->setEchoMode(QLineEdit::Password);
    // Masked with "*" as the office knows it, not with the style's own dot.
    EditPass->setStyleSheet(u"QLineEdit { lineedit-password-character: 42; }"_s);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(u"事業所選択"_s, panel), 0, 0);
    fields->addWidget(ComboBoxJigyousyo, 0, 1);
    fields->addWidget(new QLabel(u"ユーザー名"_s, panel), 1, 0);
    fields->addWidget(EditUser, 1, 1);
    fields->addWidget(new QLabel(u"パスワード"_s, panel), 2, 0);
    fields->addWidget(EditPass, 2, 1);

    btnLogin = makeButton(u"ログイン"_s, u"btnLogin"_s, panel, this, &TfrmLogin::btnLoginClick);
    btnComputer = makeButton(u"接続先変更"_s, u"btnComputer"_s, panel, this, &TfrmLogin::btnComputerClick);
    btnEnd = makeButton(u"システム終了"_s, u"btnEnd"_s, panel, this, &TfrmLogin::btnEndClick);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnLogin);
    buttons->addWidget(btnComputer);
    buttons->addWidget(btnEnd);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->addWidget(header);
    layout->addLayout(fields);
    layout->addSpacing(10);
    layout->addLayout(buttons);
    // Sized now so that the constructor can read the panel's size for the dialog's minimum size.
    panel->adjustSize();
    return panel;
}

QFrame *TfrmLogin::buildJigyousyoPanel()
{
    QFrame *panel = makePanel(this, u"PanelJigyousyo"_s);
    auto *text = new QLabel(u"『事業所登録』画面で自事業所を１つ以上作成してください。\n"
                            u"他のコンピュータにあるデータベースを共有する場合は『接続先変更』で設定を\n"
                            u"行ってください。"_s,
                            panel);
    btnJigyousyo = makeButton(u"事業所登録"_s, u"btnJigyousyo"_s, panel, this, &TfrmLogin::btnJigyousyoClick);
    btnComputer_1 = makeButton(u"接続先変更"_s, u"btnComputer_1"_s, panel, this, &TfrmLogin::btnComputer_1Click);
    btnEnd_1 = makeButton(u"システム終了"_s, u"btnEnd_1"_s, panel, this, &TfrmLogin::btnEnd_1Click);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnJigyousyo);
    buttons->addWidget(btnComputer_1);
    buttons->addWidget(btnEnd_1);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->addWidget(text);
    layout->addSpacing(10);
    layout->addLayout(buttons);
    panel->adjustSize();
    return panel;
}

void TfrmLogin::FormCreate()
{
    setWindowTitle(AppTitle.toString() + u" - "_s + u"ログイン"_s);
    EditUser->clear();
    EditPass->clear();
    fillJigyousyoCombo();
}

// The wait cursor is restored on both paths. On a failed query the combo is left empty and the
// error is shown instead of thrown.
void TfrmLogin::fillJigyousyoCombo()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ComboBoxJigyousyo->clear();
    try {
        for (const auto &item : LoginLogic(m_dm).loadJigyousyoItems())
            ComboBoxJigyousyo->addItem(item.comboText());
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        m_prompter.ShowErrorMessage(errorText(e));
        return;
    }
    // The first office, the lowest code, is preselected; an empty list selects nothing.
    if (ComboBoxJigyousyo->count() > 0)
        ComboBoxJigyousyo->setCurrentIndex(0);
    QApplication::restoreOverrideCursor();
}

int TfrmLogin::ShowLogin(int JigyousyoCount)
{
    // Exactly one of the two panels is visible, chosen by whether any office exists.
    PanelLogin->setVisible(JigyousyoCount != 0);
    PanelJigyousyo->setVisible(JigyousyoCount == 0);
    // Maximised; where no window manager maximises it, it still covers the screen.
    if (QScreen *s = screen())
        setGeometry(s->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    // exec() frees the dialog before it returns.
    return exec();
}

void TfrmLogin::btnLoginClick()
{
    // Configured and Accepted both close with mrLogin. Only Refused keeps the dialog open, with
    // the password cleared and focus back on the user name.
    const LoginLogic::LoginCheck check = LoginLogic(m_dm).checkLogin(EditUser->text(), EditPass->text());
    if (check.outcome == LoginLogic::Login::Refused) {
        EditPass->clear();
        m_prompter.ShowErrorMessage(check.message);
        EditUser->setFocus();
        return;
    }
    // The pair is not kept in the dialog once it has been used.
    EditUser->clear();
    EditPass->clear();
    done(mrLogin);
}

void TfrmLogin::FormShow()
{
    // Called from showEvent and resizeEvent, since the panels are outside any layout and would
    // otherwise stay where they were made.
    for (QFrame *panel : {PanelLogin, PanelJigyousyo}) {
        if (!panel->isVisible())
            continue;
        panel->adjustSize();
        // Centred in the dialog: a 1024-wide dialog and a 480-wide panel put its left edge at 272.
        panel->move((width() - panel->width()) / 2, (height() - panel->height()) / 2);
    }
}

void TfrmLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmLogin::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FormShow();
}

void TfrmLogin::keyPressEvent(QKeyEvent *event)
{
    // Accepted here before QDialog sees it, so Escape never reaches reject().
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
