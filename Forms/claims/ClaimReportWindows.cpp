/*
 * Opens the claim screen's report windows on demand. Each window is made on its first request and
 * held in a QPointer, so one that was deleted elsewhere reads as null and is made again. All
 * windows share one owner and the single m_notice. ShownForm and ShownSeikyuList expose the
 * windows now open.
 */
#include "ClaimReportWindows.h"

#include "KeisanMsgNotice.h"
#include "Rep7111.h"
#include "Rep7113_201504.h"
#include "Rep8122_8123.h"
#include "Rep8124_8125.h"
#include "Rep8171_201504.h"
#include "RepKyufuSeikyuList.h"

namespace {
// Every report type here is built with the same five arguments. The window is made only when the
// pointer is null, and ShowReport runs on every call.
template <class W> void show(QPointer<W> &window, TDM1 &dm, Prompter &prompter, const Clock &clock,
                             TReportNotice *notice, QWidget *owner)
{
    if (!window)
        window = new W(dm, prompter, clock, notice, owner);
    window->ShowReport();
}
} // namespace

// These deletes run in the destructor body, before members such as m_notice are destroyed, so no
// window outlives the notice it was handed. Deleting a QPointer that is already null does nothing.
ClaimReportWindows::~ClaimReportWindows()
{
    delete m_8122_8123.data();
    delete m_8124_8125.data();
    delete m_8171_201504.data();
    delete m_7111.data();
    delete m_7111_201504.data();
    delete m_7113_201504.data();
    delete m_seikyuList.data();
}

// The month argument is unnamed and unused. The 821 forms do nothing here.
void ClaimReportWindows::ShowForm(Form form, int)
{
    // Each form takes its months from the work copy it reads.
    QWidget *owner = m_owner.data();
    switch (form) {
    case Form::Rpt8122_8123: show(m_8122_8123, m_dm, m_prompter, m_clock, &m_notice, owner); break;
    case Form::Rpt8124_8125: show(m_8124_8125, m_dm, m_prompter, m_clock, &m_notice, owner); break;
    case Form::Rpt8171_201504: show(m_8171_201504, m_dm, m_prompter, m_clock, &m_notice, owner); break;
    case Form::Rpt7111: show(m_7111, m_dm, m_prompter, m_clock, &m_notice, owner); break;
    case Form::Rpt7111_201504: show(m_7111_201504, m_dm, m_prompter, m_clock, &m_notice, owner); break;
    case Form::Rpt7113_201504: show(m_7113_201504, m_dm, m_prompter, m_clock, &m_notice, owner); break;
    case Form::Rpt8222:
    case Form::Rpt8222_201504:
    case Form::Rpt8211: break; // the forms of "821" are the benefit-management data screen's
    }
}

void ClaimReportWindows::ShowSeikyuList(int JigyousyoId, int KyufuMonth, int SeikyuMonth)
{
    if (!m_seikyuList)
        m_seikyuList = new TrptKyufuSeikyuList(m_dm, m_prompter, m_clock, &m_notice, m_owner.data());
    m_seikyuList->ShowReport(JigyousyoId, KyufuMonth, SeikyuMonth);
}

TBaseLRep *ClaimReportWindows::ShownForm(Form form) const
{
    // Mirrors ShowForm. It returns null for the 821 forms and for any form not yet shown or
    // already deleted.
    switch (form) {
    case Form::Rpt8122_8123: return m_8122_8123;
    case Form::Rpt8124_8125: return m_8124_8125;
    case Form::Rpt8171_201504: return m_8171_201504;
    case Form::Rpt7111: return m_7111;
    case Form::Rpt7111_201504: return m_7111_201504;
    case Form::Rpt7113_201504: return m_7113_201504;
    case Form::Rpt8222:
    case Form::Rpt8222_201504:
    case Form::Rpt8211: break;
    }
    return nullptr;
}

TrptKyufuSeikyuList *ClaimReportWindows::ShownSeikyuList() const
{
    return m_seikyuList;
}
