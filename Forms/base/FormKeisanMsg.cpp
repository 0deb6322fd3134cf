/*
 * Shows a frameless window that stays on top while a long calculation runs. A 2-pixel navy border
 * surrounds a white area that holds a centred maroon message and a progress bar running from 0 to
 * 100 without text. ShowMessageText sets the text and centres the window on the first show only.
 * It then paints at once and runs pending events, so the window appears even though the caller
 * goes straight back to blocking work.
 */
#include "FormKeisanMsg.h"

#include "BgrColor.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmKeisanMsg::TfrmKeisanMsg(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"frmKeisanMsg"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(375, 73);

    // The navy frame: the window's own background shows around the white inner area.
    setAutoFillBackground(true);
    QPalette frame = palette();
    frame.setColor(QPalette::Window, fromBgr(NavyBgr));
    setPalette(frame);

    auto *inner = new QWidget(this);
    inner->setAutoFillBackground(true);
    QPalette white = inner->palette();
    white.setColor(QPalette::Window, Qt::white);
    inner->setPalette(white);

    LabelMessage = new QLabel(u"計算中です．．．\\ｎしばらくお待ちください。"_s, inner);
    LabelMessage->setObjectName(u"LabelMessage"_s);
    LabelMessage->setAlignment(Qt::AlignCenter);
    LabelMessage->setWordWrap(true);
    QPalette maroon = LabelMessage->palette();
    maroon.setColor(QPalette::WindowText, fromBgr(MaroonBgr));
    LabelMessage->setPalette(maroon);

    ProgressBar1 = new QProgressBar(inner);
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(14);

    auto *innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(4, 4, 4, 0);
    innerLayout->setSpacing(2);
    innerLayout->addWidget(LabelMessage, 1);
    innerLayout->addWidget(ProgressBar1);

    auto *outer = new QVBoxLayout(this);
    // These 2-pixel margins are the visible navy border around the white inner widget.
    outer->setContentsMargins(2, 2, 2, 2);
    outer->addWidget(inner);
}

TfrmKeisanMsg::~TfrmKeisanMsg() = default;

// Example: a main window framed at 0,0 with size 1024×768 has centre (511,383), and this 375×73
// window's centre is (187,36), so it moves to (324,347).
void TfrmKeisanMsg::centreOnMainWindow()
{
    // The owner is a screen hosted in the main window, or a report in front of it.
    QWidget *main = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    // The window itself is excluded, because activeWindow can return it. With no other window, or
    // an empty frame, the primary screen's available area is used.
    QRect area = main && main != this ? main->frameGeometry() : QRect();
    if (area.isEmpty() && QApplication::primaryScreen())
        area = QApplication::primaryScreen()->availableGeometry();
    move(area.center() - rect().center());
}

void TfrmKeisanMsg::ShowMessageText(const QString &text)
{
    LabelMessage->setText(text);
    // Centring happens only when the window is hidden, so calling again on a shown window leaves
    // its position as it is.
    if (!isVisible())
        centreOnMainWindow();
    show();
    raise();
    // repaint paints right away, and processEvents lets the pending show and layout events run
    // before the caller's work continues.
    repaint();
    QCoreApplication::processEvents();
}
