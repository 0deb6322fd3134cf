/*
 * Moves a fixed key list's cursor, calling BeforeScroll before each real move.
 */
#include "ReportMaster.h"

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
