/*
 * Opens a snapshot view on the shared transaction, runs the screen's check, and ends the view at
 * most once: commit keeps it and any other end rolls it back. m_open is cleared before either end,
 * so a later call does nothing.
 */
#include "OneView.h"

#include "DataModule1.h"
#include "FbDatabase.h"

TOneView::TOneView(TDM1 &dm, const std::function<bool()> &check)
    : m_tr(dm.IBTransaction1)
{
    if (m_tr.inTransaction())
        m_tr.commit();
    m_tr.startTransaction(TTransaction::Isolation::Snapshot);
    m_open = true;
    try {
        m_passed = !check || check();
    } catch (...) {
        rollback();
        throw;
    }
}

TOneView::~TOneView()
{
    rollback();
}

void TOneView::commit()
{
    if (!m_open)
        return;
    m_open = false;
    try {
        m_tr.commit();
    } catch (...) {
        m_tr.rollbackQuietly();
        throw;
    }
}

void TOneView::rollback() noexcept
{
    if (!m_open)
        return;
    m_open = false;
    m_tr.rollbackQuietly();
}
