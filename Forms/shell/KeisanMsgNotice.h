#pragma once
#include "ReportNotice.h"

#include <QPointer>

class QWidget;

// The reports' "preparing" notice shown in the program's one working window (frmKeisanMsg):
// a screen hands one of these to the report it opens.
class TKeisanMsgNotice : public TReportNotice
{
public:
    // owner: who owns the window when this notice has to create it (the report or the screen).
    explicit TKeisanMsgNotice(QWidget *owner = nullptr) : m_owner(owner) {}
    void showNotice(const QString &text) override;
    void closeNotice() override;

private:
    QPointer<QWidget> m_owner;
};
