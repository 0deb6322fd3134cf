/*
 * Makes the working window on the first showNotice and reuses it while it is open. When a closed
 * window deletes itself the QPointer turns null, so the next notice makes a new one.
 */
#include "KeisanMsgNotice.h"

#include "FormKeisanMsg.h"

TKeisanMsgNotice::~TKeisanMsgNotice()
{
    delete m_window.data();
}

void TKeisanMsgNotice::showNotice(const QString &text)
{
    if (!m_window)
        m_window = new TfrmKeisanMsg(m_owner.data());
    m_window->ShowMessageText(text);
}

void TKeisanMsgNotice::closeNotice()
{
    if (m_window)
        m_window->close();
}
