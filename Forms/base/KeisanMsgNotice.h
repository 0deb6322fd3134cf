#pragma once
#include "ReportNotice.h"

#include <QPointer>

class QWidget;
#include "FormKeisanMsg.h"

// The reports' "preparing" notice shown in a working window (TfrmKeisanMsg) of its own, reused
// while it is open: a screen hands one of these to the report it opens.
class TKeisanMsgNotice : public TReportNotice
{
public:
    // owner: who owns the window when this notice has to create it (the report or the screen).
    explicit TKeisanMsgNotice(QWidget *owner = nullptr) : m_owner(owner) {}
    // The window goes with the notice.
    ~TKeisanMsgNotice() override;
    TKeisanMsgNotice(const TKeisanMsgNotice &) = delete;
    TKeisanMsgNotice &operator=(const TKeisanMsgNotice &) = delete;
    void showNotice(const QString &text) override;
    void closeNotice() override;
    // The window shown now; null when none is.
    TfrmKeisanMsg *Window() const { return m_window.data(); }

private:
    QPointer<QWidget> m_owner;
    QPointer<TfrmKeisanMsg> m_window;
};
