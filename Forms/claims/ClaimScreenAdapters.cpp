/*
 * Holds small helpers for the claim screens. One sets up the folder picker, and one is a wait
 * notice built on TfrmKeisanMsg. A prompter wrapper swaps any active override cursor for the arrow
 * while a message box is up. A scope object shows the hourglass while it lives.
 */
#include "ClaimScreenAdapters.h"

#include "FormKeisanMsg.h"
#include "plFileDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>

// The picker is rooted at the desktop with no starting folder, offers file-system folders only,
// has no new-folder button and opens at 371×311.
void SetUpBrowseFolder(TplBrowseFolder *picker)
{
    picker->SetRootSpecialDir(TplBrowseFolder::sfDesktop);
    picker->SetInitSpecialDir(TplBrowseFolder::sfNone);
    picker->SetOptions(TplBrowseFolder::bifReturnOnlyFSDirs | TplBrowseFolder::bifNewDialogStyle
                       | TplBrowseFolder::bifNonNewFolderButton);
    picker->SetFormWidth(371);
    picker->SetFormHeight(311);
}

void KeisanMsgWait::showWait(const QString &text)
{
    if (!frmKeisanMsg)
        frmKeisanMsg = new TfrmKeisanMsg(m_owner.data());
    frmKeisanMsg->ShowMessageText(text);
}

void KeisanMsgWait::closeWait()
{
    // Does nothing when no window exists or it has already been deleted.
    if (!frmKeisanMsg)
        return;
    frmKeisanMsg->close();
    // What the window still had to paint goes before the next window shows.
    QCoreApplication::processEvents();
}

namespace {
// The normal cursor while a box is up, the hourglass again after it.
class NormalCursor
{
public:
    // Pushes an arrow only when some override cursor is already set. m_busy records that, so the
    // destructor pops exactly what was pushed.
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

// Each instance pushes one wait cursor and its destructor pops it, so nested instances stack and
// unwind in order.
WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}
