#include "ReportMaster.h"

#include "FbDatabase.h"

bool TQueryMaster::active() const
{
    return m_q.active();
}

void TQueryMaster::open()
{
    m_q.open();
    m_atFirst = true;
    if (AfterOpen)
        AfterOpen();
    if (AfterScroll)
        AfterScroll();
}

void TQueryMaster::first()
{
    if (!m_q.active()) {
        open();
    }
    if (BeforeScroll)
        BeforeScroll();
    if (!m_atFirst) {
        m_q.close();
        m_q.open();
        m_atFirst = true;
    }
    if (AfterScroll)
        AfterScroll();
}

bool TQueryMaster::eof() const
{
    return !m_q.active() || m_q.eof();
}

void TQueryMaster::next()
{
    if (eof())
        return;
    if (BeforeScroll)
        BeforeScroll();
    m_q.next();
    m_atFirst = false;
    if (AfterScroll)
        AfterScroll();
}

void TQueryMaster::close()
{
    if (!m_q.active())
        return;
    if (BeforeClose)
        BeforeClose();
    m_q.close();
    m_atFirst = false;
}

void TListMaster::first()
{
    if (!m_active)
        m_active = true;
    if (BeforeScroll)
        BeforeScroll();
    m_pos = 0;
}

void TListMaster::next()
{
    if (eof())
        return;
    if (BeforeScroll)
        BeforeScroll();
    ++m_pos;
}
