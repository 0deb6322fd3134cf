/*
 * Builds the main window: a lowered form panel fills it, and on it FormResize places a navy
 * header, a version strip, the two-column menu and the close button by hand. FormCreate runs
 * start-up through MainLogic, showing the login dialog when it is asked for, and may host a first
 * screen. Menu buttons go through hostMenuScreen or openSeikyuData, which check the database
 * before the screen factory builds a screen for HostScreen to embed. An application-wide filter
 * turns Enter into Tab on this window. closeEvent refuses while the close is disabled and
 * otherwise asks for confirmation.
 */
#include "FormMain.h"

#include "BgrColor.h"
#include "FormBase.h"
#include "FormLogin.h"
#include "FormPnl.h"
#include "MenuScreens.h"
#include "plButton.h"
#include "Prompter.h"
#include "SubmissionFileTypes.h"
#include "UnitGlobal.h"
#include "UnitVersion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Heights of the header and version strips and the menu's inner margin, shared by FormResize,
// menuPosition and the close button's layout.
constexpr int kHeaderHeight = 64;
constexpr int kBottomHeight = 28;
constexpr int kMenuMargin = 16;
// The menu is centred in the screen's height less this (the task bar's room and the version line).
constexpr int kMenuScreenReserve = 80;

QFrame *colouredPanel(QWidget *parent, const QString &name, quint32 bgr)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, fromBgr(bgr));
    panel->setPalette(pal);
    return panel;
}

QLabel *groupCaption(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, fromBgr(NavyBgr));
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setContentsMargins(8, 0, 8, 0);
    label->setFixedHeight(24);
    return label;
}
} // namespace

// m_screens is built from m_context, which relies on m_context being declared before it; the
// context carries this window as well.
TfrmMain::TfrmMain(TDM1 &dm, TDM2 &postal, Prompter &prompter, const Clock &clock, FolderChooser &folders,
                   QWidget *parent)
    : QWidget(parent)
    , m_context{dm, postal, prompter, clock, folders, *this}
    , m_logic(dm, prompter)
    , m_screens(m_context)
{
    setObjectName(u"frmMain"_s);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    FormPanel1 = new TFormPanel(this);
    FormPanel1->setObjectName(u"FormPanel1"_s);
    FormPanel1->SetBevelOuter(TFormPanel::bvLowered);
    // The filter sees FormPanel1's resizes, which trigger FormResize.
    FormPanel1->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FormPanel1);

    // A child of FormPanel1 with no layout around it: FormResize gives its geometry.
    PanelHeader = colouredPanel(FormPanel1, u"PanelHeader"_s, NavyBgr);
    auto *headerText = new QLabel(AppTitle.toString(), PanelHeader);
    QFont big = headerText->font();
    big.setPointSize(big.pointSize() + 10);
    big.setBold(true);
    headerText->setFont(big);
    QPalette headerPal = headerText->palette();
    headerPal.setColor(QPalette::WindowText, Qt::white);
    headerText->setPalette(headerPal);
    auto *headerLayout = new QHBoxLayout(PanelHeader);
    headerLayout->setContentsMargins(20, 0, 20, 0);
    headerLayout->addWidget(headerText);
    headerLayout->addStretch(1);

    PanelBottom = colouredPanel(FormPanel1, u"PanelBottom"_s, PanelFaceBgr);
    LabelVersion2 = new QLabel(PanelBottom);
    LabelVersion2->setObjectName(u"LabelVersion2"_s);
    auto *bottomLayout = new QHBoxLayout(PanelBottom);
    bottomLayout->setContentsMargins(10, 0, 10, 0);
    bottomLayout->addStretch(1);
    bottomLayout->addWidget(LabelVersion2);

    // The menu and close panels are built and sized before the first FormResize can place them.
    buildMenu();
    // Enter moves to the next control on this window and every screen hosted in it.
    qApp->installEventFilter(this);
}

TfrmMain::~TfrmMain()
{
    // The application-wide filter must go with the window, or events would still reach a destroyed
    // object.
    qApp->removeEventFilter(this);
}

TplButton *TfrmMain::menuButton(const QString &caption, const QString &name, void (TfrmMain::*slot)())
{
    auto *b = new TplButton(PanelMenu);
    b->setObjectName(name);
    b->SetButtonStyle(TplButton::bsRoundRect);
    b->CaptionA().SetCaption(caption);
    QFont f = b->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    b->setFont(f);
    b->setFixedSize(200, 44);
    connect(b, &TplButton::clicked, this, slot);
    return b;
}

void TfrmMain::buildMenu()
{
    PanelMenu = colouredPanel(FormPanel1, u"PanelMenu"_s, WhiteBgr);
    btnRiyousya = menuButton(u"利用者管理"_s, u"btnRiyousya"_s, &TfrmMain::btnRiyousyaClick);
    btnJigyousyo = menuButton(u"事業所管理"_s, u"btnJigyousyo"_s, &TfrmMain::btnJigyousyoClick);
    btnHokensya = menuButton(u"保険者管理"_s, u"btnHokensya"_s, &TfrmMain::btnHokensyaClick);
    btnKyuufuKanri = menuButton(u"給付管理票"_s, u"btnKyuufuKanri"_s, &TfrmMain::btnKyuufuKanriClick);
    btnKyufuKanriDate = menuButton(u"給付管理データ"_s, u"btnKyufuKanriDate"_s, &TfrmMain::btnKyufuKanriDateClick);
    btnKyufuSeikyuDate = menuButton(u"給付請求データ"_s, u"btnKyufuSeikyuDate"_s, &TfrmMain::btnKyufuSeikyuDateClick);
    btnJigyouSeikyuData = menuButton(u"事業費請求データ"_s, u"btnJigyouSeikyuData"_s, &TfrmMain::btnJigyouSeikyuDataClick);
    btnMentenansu = menuButton(u"メンテナンス"_s, u"btnMentenansu"_s, &TfrmMain::btnMentenansuClick);

    auto *columns = new QHBoxLayout(PanelMenu);
    columns->setContentsMargins(kMenuMargin, kMenuMargin, kMenuMargin, kMenuMargin);
    columns->setSpacing(40);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    for (QVBoxLayout *column : {left, right}) {
        column->setSpacing(6);
        columns->addLayout(column);
    }
    // Spacing goes only between groups: the first group in an empty column gets none.
    auto group = [this](QVBoxLayout *column, const QString &caption, std::initializer_list<TplButton *> buttons) {
        if (column->count() > 0)
            column->addSpacing(18);
        column->addWidget(groupCaption(PanelMenu, caption));
        for (TplButton *b : buttons)
            column->addWidget(b);
    };
    group(left, u"利用者情報"_s, {btnRiyousya});
    group(left, u"マスタ情報"_s, {btnJigyousyo, btnHokensya});
    group(left, u"給付管理"_s, {btnKyuufuKanri});
    group(right, u"国保連提出"_s, {btnKyufuKanriDate, btnKyufuSeikyuDate, btnJigyouSeikyuData});
    group(right, u"メンテナンス"_s, {btnMentenansu});
    left->addStretch(1);
    right->addStretch(1);
    // Sized now, as menuPosition centres by PanelMenu's width and height.
    PanelMenu->adjustSize();

    PanelClose = colouredPanel(FormPanel1, u"PanelClose"_s, WhiteBgr);
    BitBtnSystemEnd = new TplButton(PanelClose);
    BitBtnSystemEnd->setObjectName(u"BitBtnSystemEnd"_s);
    BitBtnSystemEnd->SetButtonStyle(TplButton::bsRoundRect);
    BitBtnSystemEnd->CaptionA().SetCaption(u"システム終了"_s);
    QFont f = BitBtnSystemEnd->font();
    f.setBold(true);
    BitBtnSystemEnd->setFont(f);
    BitBtnSystemEnd->setFixedSize(160, 44);
    connect(BitBtnSystemEnd, &TplButton::clicked, this, &TfrmMain::BitBtnSystemEndClick);
    // PanelClose's bottom is level with PanelMenu's: the same margin below the button puts it on
    // the row of the menu's lowest buttons.
    auto *closeLayout = new QVBoxLayout(PanelClose);
    closeLayout->setContentsMargins(0, 0, 0, kMenuMargin);
    closeLayout->addWidget(BitBtnSystemEnd);
    PanelClose->adjustSize();
}

// Returns false only when start-up ends with Terminate. A database that did not open is reported,
// and the window still opens.
bool TfrmMain::FormCreate(bool databaseReady, const QString &whyNotOpen)
{
    setWindowTitle(AppTitle.toString());
    move(0, 0);
    setMinimumSize(1024, 768);
    LabelVersion2->setText(MainLogic::versionLabelText(AppVersion()));
    if (!databaseReady) {
        m_logic.databaseNotOpened(whyNotOpen);
        return true;
    }

    // The callback shows a fresh login dialog each time MainLogic calls it, passing on the office
    // count and returning the dialog's button result.
    const auto outcome = m_logic.start([this](int count) {
        return (new TfrmLogin(m_context))->ShowLogin(count);
    });
    switch (outcome) {
    case MainLogic::StartOutcome::Terminate:
        return false;
    case MainLogic::StartOutcome::RegisterJigyousyo:
        // A null screen from the factory hosts nothing.
        if (TfrmBase *screen = m_screens.NewJigyousyo(this))
            HostScreen(screen);
        break;
    case MainLogic::StartOutcome::ChangeConnection:
        if (TfrmBase *screen = m_screens.ConnectionSetting())
            HostScreen(screen);
        break;
    case MainLogic::StartOutcome::Continue:
    case MainLogic::StartOutcome::DatabaseFailed:
        break;
    }
    return true;
}

// raise() lifts the embedded screen above its sibling widgets.
void TfrmMain::HostScreen(QWidget *screen)
{
    FormPanel1->EmbedForm(screen);
    if (screen)
        screen->raise();
}

// The menu is greyed while a screen is shown; MenuScreenClosed enables it and the close again.
void TfrmMain::ScreenShown()
{
    PanelMenu->setEnabled(false);
}

void TfrmMain::MenuScreenClosed()
{
    PanelMenu->setEnabled(true);
    SetCloseEnabled(true);
}

// which is a MenuScreen value passed as an int and cast back for both the check and the factory.
void TfrmMain::hostMenuScreen(int which)
{
    // The maintenance screen opens whatever the connection: it sets another one, and restores.
    if (MenuScreen(which) != MenuScreen::Mentenansu && !m_logic.checkDatabaseOpen())
        return;
    if (TfrmBase *screen = m_screens.Screen(MenuScreen(which)))
        HostScreen(screen);
}

void TfrmMain::btnRiyousyaClick() { hostMenuScreen(int(MenuScreen::RiyousyaList)); }
void TfrmMain::btnJigyousyoClick() { hostMenuScreen(int(MenuScreen::JigyousyoList)); }
void TfrmMain::btnHokensyaClick() { hostMenuScreen(int(MenuScreen::HokensyaList)); }
void TfrmMain::btnKyuufuKanriClick() { hostMenuScreen(int(MenuScreen::KyufuKanriList)); }
void TfrmMain::btnKyufuKanriDateClick() { hostMenuScreen(int(MenuScreen::KyufuKanriData)); }
void TfrmMain::btnMentenansuClick() { hostMenuScreen(int(MenuScreen::Mentenansu)); }
void TfrmMain::btnKyufuSeikyuDateClick() { openSeikyuData(SeikyuModeKaigo); }
void TfrmMain::btnJigyouSeikyuDataClick() { openSeikyuData(SeikyuModeJigyou); }

// Both claim screens need the database open and a claim month from checkClaimMonth, whose month
// and counts go to the screen factory; mode says which claim.
void TfrmMain::openSeikyuData(int mode)
{
    MainLogic::ClaimMonth claim;
    if (!m_logic.checkDatabaseOpen() || !m_logic.checkClaimMonth(claim))
        return;
    if (TfrmBase *screen = m_screens.SeikyuData(claim.month, mode, claim.sakuseiCount, claim.nonServiceCount))
        HostScreen(screen);
}

// close() goes through closeEvent, so the button gets the same checks and confirmation as the
// window's close.
void TfrmMain::BitBtnSystemEndClick()
{
    close();
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // While a screen is open the window's close is greyed, as the menu is: where the window
    // system still offers it, the clerk learns how to end.
    if (!m_closeEnabled) {
        // The refusal names the hosted screen's title, or an empty title when none is current.
        const QWidget *open = FormPanel1->CurrentForm();
        m_logic.sayScreenOpen(open ? open->windowTitle() : QString());
        event->ignore();
        return;
    }
    if (!m_logic.confirmExit()) {
        event->ignore();
        return;
    }
    event->accept();
    // systemEnded is emitted only once the close is accepted.
    emit systemEnded();
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormResize();
}

// The header runs across the top and the version strip across the foot, both inside FormPanel1's
// inset. With an inset of 2 in a 1024 by 768 panel, the strip sits at y 738, 1020 wide.
void TfrmMain::FormResize()
{
    const QRect area = FormPanel1->rect();
    PanelHeader->setGeometry(FormPanel1->Inset(), FormPanel1->Inset(), area.width() - 2 * FormPanel1->Inset(),
                             kHeaderHeight);
    PanelBottom->setGeometry(FormPanel1->Inset(), area.height() - FormPanel1->Inset() - kBottomHeight,
                             area.width() - 2 * FormPanel1->Inset(), kBottomHeight);
    PanelMenu->move(menuPosition());
    // PanelClose goes 40 pixels right of the menu, with its bottom level with the menu's. A 500 by
    // 400 menu at x 300, y 200 and a close panel 60 high put it at 840, 540.
    PanelClose->move(PanelMenu->geometry().right() + 1 + 40, PanelMenu->geometry().bottom() + 1 - PanelClose->height());
    // Raised again so the relaid panels do not cover the hosted screen.
    if (QWidget *hosted = FormPanel1->CurrentForm())
        hosted->raise();
}

// Over the whole screen (the window maximised, as it runs): horizontally in the middle of the
// screen and vertically in the middle of the screen's height less 80 pixels. In a smaller window:
// in the middle of FormPanel1. Never over the header or the version line.
QPoint TfrmMain::menuPosition() const
{
    // Starts centred in FormPanel1; screen-wide placement replaces it when the window spans the
    // screen.
    const QRect area = FormPanel1->rect();
    QPoint at((area.width() - PanelMenu->width()) / 2, (area.height() - PanelMenu->height()) / 2);
    if (const QScreen *s = screen()) {
        const QRect screenArea = s->geometry();
        // A window at least as wide as the screen's available area counts as full, even when not
        // maximised.
        if (isMaximized() || isFullScreen() || width() >= s->availableGeometry().width()) {
            // On a 1920 by 1080 screen, a 500 by 400 menu lands at global 710, 300: y is (1080 −
            // 80 − 400) / 2.
            const QPoint global(screenArea.left() + (screenArea.width() - PanelMenu->width()) / 2,
                                screenArea.top() + (screenArea.height() - kMenuScreenReserve - PanelMenu->height()) / 2);
            at = FormPanel1->mapFromGlobal(global);
        }
    }
    const int top = FormPanel1->Inset() + kHeaderHeight;
    const int bottom = area.height() - FormPanel1->Inset() - kBottomHeight - PanelMenu->height();
    // Clamped between the header's foot and the version strip's top. When the panel is too short
    // for the menu the header wins, since qMax is applied last.
    at.setY(qMax(top, qMin(at.y(), bottom)));
    // Likewise kept within the panel's width, the left edge winning when the menu is wider.
    at.setX(qMax(0, qMin(at.x(), area.width() - PanelMenu->width())));
    return at;
}

bool TfrmMain::FormKeyDown(QObject *receiver, QKeyEvent *event)
{
    // Only Return or Enter is turned into Tab, alone or with the keypad flag that keypad Enter
    // carries.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto *target = qobject_cast<QWidget *>(receiver);
    // Since the filter is application-wide, keys in other windows, such as dialogs, pass
    // untouched.
    if (!target || target->window() != this)
        return false;
    // Enter clicks a panel button instead.
    if (qobject_cast<TplButton *>(target))
        return false;
    // A synthetic Tab sent straight to the receiver moves focus on; returning true swallows the
    // Enter.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &tab);
    return true;
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Key presses are tested first, for every watched object; other events fall through.
    if (event->type() == QEvent::KeyPress && FormKeyDown(watched, static_cast<QKeyEvent *>(event)))
        return true;
    // FormPanel1's resize relays out the hand-placed panels; the event still goes on to its normal
    // handling.
    if (watched == FormPanel1 && event->type() == QEvent::Resize)
        FormResize();
    return QWidget::eventFilter(watched, event);
}
