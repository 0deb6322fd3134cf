/*
 * Creates each report window on first request and reuses it while it lives; the QPointers go null
 * when a window is destroyed elsewhere.
 */
#include "KanriReportWindows.h"

#include "KeisanMsgNotice.h"
#include "Rep8211.h"
#include "Rep8222.h"

KanriReportWindows::~KanriReportWindows()
{
    // A window already destroyed leaves its QPointer null, and deleting null does nothing.
    delete m_8222.data();
    delete m_8222_201504.data();
    delete m_8211.data();
}

void KanriReportWindows::Show8222(int, bool From201504)
{
    // The sheets take their months from the work copy.
    if (From201504) {
        if (!m_8222_201504)
            m_8222_201504 = new Trpt8222_201504(m_dm, m_prompter, m_clock, &m_notice, m_owner.data());
        m_8222_201504->ShowReport();
    } else {
        if (!m_8222)
            m_8222 = new Trpt8222(m_dm, m_prompter, m_clock, &m_notice, m_owner.data());
        m_8222->ShowReport();
    }
}

void KanriReportWindows::Show8211(int SeikyuMonth, int)
{
    if (!m_8211)
        m_8211 = new Trpt8211(m_dm, m_prompter, m_clock, &m_notice, m_owner.data());
    m_8211->ShowReport(SeikyuMonth);
}
