#include "KeisanMsgNotice.h"

#include "FormKeisanMsg.h"

void TKeisanMsgNotice::showNotice(const QString &text)
{
    if (!frmKeisanMsg)
        frmKeisanMsg = new TfrmKeisanMsg(m_owner.data());
    frmKeisanMsg->ShowMessageText(text);
}

void TKeisanMsgNotice::closeNotice()
{
    if (frmKeisanMsg)
        frmKeisanMsg->close();
}
