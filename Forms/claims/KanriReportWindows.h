#pragma once
// The benefit-management data screen's forms as report windows: each created once into its
// global, owned by the screen, and shown through its ShowReport.

#include "KanriReports.h"

#include <QPointer>
#include <QWidget>

class Clock;
class Prompter;
class QWidget;

class KanriReportWindows : public KanriReports
{
public:
    // The forms read the work copy's dates with clock's century.
    KanriReportWindows(Prompter &prompter, const Clock &clock, QWidget *owner)
        : m_prompter(prompter), m_clock(clock), m_owner(owner)
    {
    }
    // The windows this screen opened go with it, before the prompter they report through.
    ~KanriReportWindows() override;
    void Show8222(int KyufuMonth, bool From201504) override;
    void Show8211(int SeikyuMonth, int KyufuMonth) override;

private:
    Prompter &m_prompter;
    const Clock &m_clock;
    QPointer<QWidget> m_owner;
};
