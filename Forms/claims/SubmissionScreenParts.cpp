#include "SubmissionScreenParts.h"

#include "FormKeisanMsg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>

void KeisanMsgWait::showWait(const QString &text)
{
    if (!m_window)
        m_window = new TfrmKeisanMsg(m_owner.data());
    m_window->ShowMessageText(text);
}

void KeisanMsgWait::closeWait()
{
    if (!m_window)
        return;
    m_window->close();
    // What the window still had to paint goes before the next window shows.
    QCoreApplication::processEvents();
}

namespace {
// The normal cursor while a box is up, the hourglass again after it.
class NormalCursor
{
public:
    NormalCursor() : m_busy(QApplication::overrideCursor() != nullptr)
    {
        if (m_busy)
            QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    }
    ~NormalCursor()
    {
        if (m_busy)
            QApplication::restoreOverrideCursor();
    }

private:
    bool m_busy;
};
} // namespace

void CursorFreePrompter::ShowErrorMessage(const QString &text)
{
    const NormalCursor normal;
    m_inner.ShowErrorMessage(text);
}

void CursorFreePrompter::ShowInfoMessage(const QString &text)
{
    const NormalCursor normal;
    m_inner.ShowInfoMessage(text);
}

int CursorFreePrompter::ShowYesNoMessage(const QString &text, int flags)
{
    const NormalCursor normal;
    return m_inner.ShowYesNoMessage(text, flags);
}

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}
