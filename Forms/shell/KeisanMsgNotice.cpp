/*
 * Makes the working window on first use, owned by m_owner, and shows or closes it.
 */
#include "KeisanMsgNotice.h"

#include "FormKeisanMsg.h"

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
