#pragma once
// The benefit-management data screen's forms as report windows: each created once, owned by the
// screen, kept here while it is open and shown again through its ShowReport.

#include "KanriReports.h"
#include "KeisanMsgNotice.h"

#include <QPointer>
#include <QWidget>

class Clock;
class Prompter;
class QWidget;
class TDM1;
class Trpt8211;
class Trpt8222;
class Trpt8222_201504;

class KanriReportWindows : public KanriReports
{
public:
    // The forms read the work copy's dates with clock's century.
    // The forms read Dm's connection.
    KanriReportWindows(TDM1 &dm, Prompter &prompter, const Clock &clock, QWidget *owner)
        : m_dm(dm), m_prompter(prompter), m_clock(clock), m_owner(owner)
    {
    }
    // The windows this screen opened go with it, before the prompter they report through.
    ~KanriReportWindows() override;
    void Show8222(int KyufuMonth, bool From201504) override;
    void Show8211(int SeikyuMonth, int KyufuMonth) override;

private:
    TDM1 &m_dm;
    Prompter &m_prompter;
    const Clock &m_clock;
    QPointer<QWidget> m_owner;
    TKeisanMsgNotice m_notice; // the reports' "preparing" notice, outliving every window here
    QPointer<Trpt8222> m_8222;
    QPointer<Trpt8222_201504> m_8222_201504;
    QPointer<Trpt8211> m_8211;
};
