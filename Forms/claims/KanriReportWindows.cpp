#include "KanriReportWindows.h"

#include "KeisanMsgNotice.h"
#include "Rep8211.h"
#include "Rep8222.h"

namespace {
// The "preparing" notice outlives every report window that holds it.
TKeisanMsgNotice &notice()
{
    static TKeisanMsgNotice n;
    return n;
}

template <class W> void deleteOwned(W *window, QWidget *owner)
{
    if (window && owner && window->parentWidget() == owner)
        delete window;
}
} // namespace

KanriReportWindows::~KanriReportWindows()
{
    deleteOwned(rpt8222, m_owner.data());
    deleteOwned(rpt8222_201504, m_owner.data());
    deleteOwned(rpt8211, m_owner.data());
}

void KanriReportWindows::Show8222(int KyufuMonth, bool From201504)
{
    if (From201504) {
        if (!rpt8222_201504)
            rpt8222_201504 = new Trpt8222_201504(m_prompter, m_clock, &notice(), m_owner.data());
        rpt8222_201504->ShowReport(KyufuMonth);
    } else {
        if (!rpt8222)
            rpt8222 = new Trpt8222(m_prompter, m_clock, &notice(), m_owner.data());
        rpt8222->ShowReport(KyufuMonth);
    }
}

void KanriReportWindows::Show8211(int SeikyuMonth, int KyufuMonth)
{
    if (!rpt8211)
        rpt8211 = new Trpt8211(m_prompter, m_clock, &notice(), m_owner.data());
    rpt8211->ShowReport(SeikyuMonth, KyufuMonth);
}
