#include "ClaimReportWindows.h"

#include "KeisanMsgNotice.h"
#include "Rep7111.h"
#include "Rep7113_201504.h"
#include "Rep8122_8123.h"
#include "Rep8124_8125.h"
#include "Rep8171_201504.h"
#include "RepKyufuSeikyuList.h"

namespace {
// The "preparing" notice outlives every report window that holds it.
TKeisanMsgNotice &notice()
{
    static TKeisanMsgNotice n;
    return n;
}

template <class W> void showMonth(W *&global, Prompter &prompter, const Clock &clock, QWidget *owner, int month)
{
    if (!global)
        global = new W(prompter, clock, &notice(), owner);
    global->ShowReport(month);
}

template <class W> void deleteOwned(W *window, QWidget *owner)
{
    if (window && owner && window->parentWidget() == owner)
        delete window;
}
} // namespace

ClaimReportWindows::~ClaimReportWindows()
{
    QWidget *owner = m_owner.data();
    deleteOwned(rpt8122_8123, owner);
    deleteOwned(rpt8124_8125, owner);
    deleteOwned(rpt8171_201504, owner);
    deleteOwned(rpt7111, owner);
    deleteOwned(rpt7111_201504, owner);
    deleteOwned(rpt7113_201504, owner);
    deleteOwned(rptKyufuSeikyuList, owner);
}

void ClaimReportWindows::ShowForm(Form form, int KyufuMonth)
{
    QWidget *owner = m_owner.data();
    switch (form) {
    case Form::Rpt8122_8123: showMonth(rpt8122_8123, m_prompter, m_clock, owner, KyufuMonth); break;
    case Form::Rpt8124_8125: showMonth(rpt8124_8125, m_prompter, m_clock, owner, KyufuMonth); break;
    case Form::Rpt8171_201504: showMonth(rpt8171_201504, m_prompter, m_clock, owner, KyufuMonth); break;
    case Form::Rpt7111: showMonth(rpt7111, m_prompter, m_clock, owner, KyufuMonth); break;
    case Form::Rpt7111_201504: showMonth(rpt7111_201504, m_prompter, m_clock, owner, KyufuMonth); break;
    case Form::Rpt7113_201504: showMonth(rpt7113_201504, m_prompter, m_clock, owner, KyufuMonth); break;
    case Form::Rpt8222:
    case Form::Rpt8222_201504:
    case Form::Rpt8211: break; // the forms of "821" are the benefit-management data screen's
    }
}

void ClaimReportWindows::ShowSeikyuList(int JigyousyoId, int KyufuMonth, int SeikyuMonth)
{
    if (!rptKyufuSeikyuList)
        rptKyufuSeikyuList = new TrptKyufuSeikyuList(m_prompter, m_clock, &notice(), m_owner.data());
    rptKyufuSeikyuList->ShowReport(JigyousyoId, KyufuMonth, SeikyuMonth);
}
