/*
 * Shows a small, fixed-size, always-on-top dialog with a sunken frame around a centred two-line
 * notice, and centres it on its owner's screen each time it is shown.
 */
#include "PrintMsgU.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TPrintMsg::TPrintMsg(QWidget *owner)
    : QWidget(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // Closing the window deletes it, so no pointer to it may be used after it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"Now Printing..."_s);
    setFixedSize(243, 82);
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    auto *label = new QLabel(u"ただいま印刷中です。\nしばらくお待ち下さい．．．"_s, frame);
    QFont f;
    f.setFamilies({u"IPAGothic"_s, u"MS Gothic"_s});
    f.setPixelSize(16);
    label->setFont(f);
    label->setStyleSheet(u"color: navy;"_s);
    label->setAlignment(Qt::AlignCenter);
    auto *inner = new QVBoxLayout(frame);
    inner->addWidget(label);
    // Zero outer margins let the sunken frame fill the whole window.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
}

void TPrintMsg::showEvent(QShowEvent *e)
{
    // In the middle of the screen the report is on, whatever the window system would choose.
    QWidget *owner = parentWidget();
    // Without an owner the primary screen is used; with no screen at all the window keeps the
    // position it already has.
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
    QWidget::showEvent(e);
}
