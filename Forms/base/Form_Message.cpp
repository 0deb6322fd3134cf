/*
 * Shows a frameless 425×73 window that stays on top, filled by one grey raised panel with white,
 * centred, wrapped text. ShowMessage centres it on the primary screen's available area the first
 * time, then paints it at once and runs pending events before the caller continues.
 */
#include "Form_Message.h"

#include "BgrColor.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFormMessage::TFormMessage(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"FormMessage"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(425, 73);

    PanelMessage = new QLabel(this);
    PanelMessage->setObjectName(u"PanelMessage"_s);
    PanelMessage->setAlignment(Qt::AlignCenter);
    PanelMessage->setWordWrap(true);
    PanelMessage->setFrameShape(QFrame::Panel);
    PanelMessage->setFrameShadow(QFrame::Raised);
    PanelMessage->setAutoFillBackground(true);
    QPalette grey = PanelMessage->palette();
    grey.setColor(QPalette::Window, fromBgr(GrayBgr));
    grey.setColor(QPalette::WindowText, Qt::white);
    PanelMessage->setPalette(grey);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PanelMessage);
}

void TFormMessage::ShowMessage()
{
    // The window is centred only while hidden. With no primary screen it is shown wherever it
    // already is.
    if (!isVisible() && QApplication::primaryScreen())
        move(QApplication::primaryScreen()->availableGeometry().center() - rect().center());
    show();
    raise();
    repaint();
    QCoreApplication::processEvents();
}
