#pragma once
// The claim-data screen's printed forms as report windows: each is created once, owned by the
// screen, kept here while it is open and shown again through its ShowReport.

#include "ClaimReports.h"
#include "KeisanMsgNotice.h"

#include <QPointer>
#include <QWidget>

class Clock;
class Prompter;
class QWidget;
class TBaseLRep;
class TDM1;
class Trpt7111;
class Trpt7111_201504;
class Trpt7113_201504;
class Trpt8122_8123;
class Trpt8124_8125;
class Trpt8171_201504;
class TrptKyufuSeikyuList;

class ClaimReportWindows : public ClaimReports
{
public:
    // The claim list prints clock's today; the forms read the work copy's dates with its century.
    // The forms read Dm's connection.
    ClaimReportWindows(TDM1 &dm, Prompter &prompter, const Clock &clock, QWidget *owner)
        : m_dm(dm), m_prompter(prompter), m_clock(clock), m_owner(owner)
    {
    }
    // The windows this screen opened go with it, before the prompter they report through.
    ~ClaimReportWindows() override;
    void ShowForm(Form form, int KyufuMonth) override;
    void ShowSeikyuList(int JigyousyoId, int KyufuMonth, int SeikyuMonth) override;

    // The window of a form (of the claim list) while it is open, null before the first print.
    TBaseLRep *ShownForm(Form form) const;
    TrptKyufuSeikyuList *ShownSeikyuList() const;

private:
    TDM1 &m_dm;
    Prompter &m_prompter;
    const Clock &m_clock;
    QPointer<QWidget> m_owner;
    TKeisanMsgNotice m_notice; // the reports' "preparing" notice, outliving every window here
    QPointer<Trpt8122_8123> m_8122_8123;
    QPointer<Trpt8124_8125> m_8124_8125;
    QPointer<Trpt8171_201504> m_8171_201504;
    QPointer<Trpt7111> m_7111;
    QPointer<Trpt7111_201504> m_7111_201504;
    QPointer<Trpt7113_201504> m_7113_201504;
    QPointer<TrptKyufuSeikyuList> m_seikyuList;
};
