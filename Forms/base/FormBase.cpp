/*
 * Provides the frame every screen shares: a 42-pixel title bar over a Client area that the derived
 * screen fills. The title bar holds the caption label, a filler label, any buttons added by
 * AddTitleButton and 閉じる. A navy rounded frame sits on top of the caption label, and an event
 * filter keeps it on the label. A derived screen calls FormCreate once its controls exist, which
 * tells the host, sets the caption and clears the inputs. Each show calls FormActivate, and a
 * close goes through FormCloseQuery and then FormClose, which returns to the opener before the
 * window deletes itself.
 */
#include "FormBase.h"

#include "BgrColor.h"
#include "FormPnl.h"
#include "ScreenContext.h"
#include "UnitGlobalGui.h"
#include "plButton.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

// Every screen stands on this library; the program's frame (Forms/shell, morvint_shell) stands on
// it in turn, so its headers must stay off this library's include path.
#if __has_include("FormMain.h")
#error "The screens' library can reach the main window: keep Forms/shell off its include path"
#endif

using namespace Qt::StringLiterals;

namespace {
// A rounded rectangle frame: navy pen of width 3, transparent inside.
class RoundFrame : public QWidget
{
public:
    explicit RoundFrame(QWidget *parent) : QWidget(parent)
    {
        // The frame lies over LabelTitle, so without this it would take the mouse events meant for
        // the label.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(fromBgr(NavyBgr), 3));
        p.setBrush(Qt::NoBrush);
        // The rectangle is inset by 1.5, half the pen width of 3, so the whole stroke stays inside
        // the widget; the corners have radius 8.
        p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 8, 8);
    }
};

// Turns on background filling for w and returns a copy of its palette with Window set to the
// colour; the caller still has to pass it to setPalette.
QPalette filled(QWidget *w, quint32 bgr)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, fromBgr(bgr));
    return pal;
}
} // namespace

// Qt::Window makes the screen a window of its own even when it has an owner. The owner is held in
// a QPointer, so FormClose sees null if the owner was deleted first.
TfrmBase::TfrmBase(ScreenContext &context, QWidget *owner)
    : QWidget(owner, Qt::Window)
    , m_owner(owner)
    , m_context(context)
{
    // The window is deleted when it closes, so a closed screen cannot be shown again.
    setAttribute(Qt::WA_DeleteOnClose);
    setPalette(filled(this, ScreenFaceBgr));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(u"Panel1"_s);
    Panel1->setFixedHeight(42);
    Panel1->setPalette(filled(Panel1, TitlePanelBgr));

    LabelTitle = new QLabel(Panel1);
    LabelTitle->setObjectName(u"LabelTitle"_s);
    LabelTitle->setPalette(filled(LabelTitle, TitleLabelBgr));
    // This copy is taken after the filled palette was set, so the label keeps its background and
    // only its text turns blue.
    QPalette blue = LabelTitle->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    LabelTitle->setPalette(blue);
    QFont bold = LabelTitle->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    LabelTitle->setFont(bold);
    LabelTitle->setAlignment(Qt::AlignCenter);
    LabelTitle->setMinimumWidth(200);
    // Lets eventFilter see the label's moves and resizes, so Shape1 can follow it.
    LabelTitle->installEventFilter(this);

    LabelTitleBase = new QLabel(Panel1);
    LabelTitleBase->setObjectName(u"LabelTitleBase"_s);
    LabelTitleBase->setPalette(filled(LabelTitleBase, TitleBaseBgr));

    btnEnd = new TplButton(Panel1);
    btnEnd->setObjectName(u"btnEnd"_s);
    btnEnd->SetButtonStyle(TplButton::bsRoundRect);
    btnEnd->CaptionA().SetCaption(u"閉じる"_s);
    btnEnd->setFixedSize(90, 30);
    connect(btnEnd, &TplButton::clicked, this, &TfrmBase::btnEndClick);

    // The bar holds LabelTitle, then LabelTitleBase (stretch 1, taking the remaining width), a
    // 6-pixel spacing, then btnEnd. AddTitleButton relies on the spacing and btnEnd being the last
    // two items.
    m_bar = new QHBoxLayout(Panel1);
    m_bar->setContentsMargins(0, 0, 6, 0);
    m_bar->setSpacing(0);
    m_bar->addWidget(LabelTitle);
    m_bar->addWidget(LabelTitleBase, 1);
    m_bar->addSpacing(6);
    m_bar->addWidget(btnEnd, 0, Qt::AlignRight | Qt::AlignVCenter);

    // Laid over the title, so it is made after the bar's widgets and kept on top.
    Shape1 = new RoundFrame(Panel1);
    // Shape1 is not in m_bar, so its geometry is set by hand in updateTitle and eventFilter.
    Shape1->setObjectName(u"Shape1"_s);
    Shape1->raise();

    Client = new QWidget(this);
    Client->setObjectName(u"Client"_s);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Client, 1);
}

TfrmBase::~TfrmBase() = default;

// At first the bar has 4 items, so the first button goes in at index 2 and its 4-pixel spacer at
// index 3, giving title, filler, button, 4, 6, 閉じる. The next call inserts at index 4, after that
// spacer, so it lands to the right of the first button.
TplButton *TfrmBase::AddTitleButton(const QString &objectName, const QString &caption, int width)
{
    auto *button = new TplButton(Panel1);
    button->setObjectName(objectName);
    button->SetButtonStyle(TplButton::bsRoundRect);
    button->CaptionA().SetCaption(caption);
    button->setFixedSize(width, 30);
    // Before the spacing and 閉じる, which stay the last two items of the bar.
    m_bar->insertWidget(m_bar->count() - 2, button, 0, Qt::AlignVCenter);
    m_bar->insertSpacing(m_bar->count() - 2, 4);
    return button;
}

// ClearInputs runs over the whole window, derived controls included, which is why derived screens
// call this last.
void TfrmBase::FormCreate()
{
    m_context.host.ScreenCreated();
    updateTitle();
    ClearInputs(this);
}

void TfrmBase::updateTitle()
{
    // Shape1 takes the label's geometry as it is now; when the layout later moves or resizes the
    // label, eventFilter updates it.
    LabelTitle->setText(u" "_s + windowTitle() + u" "_s);
    Shape1->setGeometry(LabelTitle->geometry());
}

bool TfrmBase::eventFilter(QObject *watched, QEvent *event)
{
    // The event is always passed on and never consumed.
    if (watched == LabelTitle && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        Shape1->setGeometry(LabelTitle->geometry());
    return QWidget::eventFilter(watched, event);
}

void TfrmBase::changeEvent(QEvent *event)
{
    // A setWindowTitle call, from the derived screen or anywhere else, reaches this handler, so
    // the bar's caption follows the window title.
    if (event->type() == QEvent::WindowTitleChange)
        updateTitle();
    QWidget::changeEvent(event);
}

void TfrmBase::FormActivate()
{
    m_context.host.ScreenShown();
}

void TfrmBase::showEvent(QShowEvent *event)
{
    // FormActivate runs on every show, not only the first, so the host locks the menu each time
    // this screen comes back.
    QWidget::showEvent(event);
    FormActivate();
}

void TfrmBase::btnEndClick()
{
    close();
}

void TfrmBase::FormClose()
{
    try {
        // Hosts the owner again only if it still exists and is a TfrmBase. A null owner (a menu
        // screen, or an owner already deleted) or a non-screen owner brings the menu back instead.
        if (auto *ownerScreen = qobject_cast<TfrmBase *>(m_owner.data()))
            m_context.host.HostScreen(ownerScreen);
        else
            m_context.host.MenuScreenClosed();
    } catch (...) {
        // Returning to the opener must never keep a screen from closing.
    }
}

// When FormCloseQuery refuses, the screen stays open and FormClose does not run. Otherwise
// FormClose runs and the accepted close lets WA_DeleteOnClose delete the screen.
void TfrmBase::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}
