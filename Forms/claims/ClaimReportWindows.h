#pragma once
// The claim-data screen's printed forms as report windows: each is created once into its global,
// owned by the screen, and its ShowReport is called.

#include "ClaimReports.h"

#include <QPointer>
#include <QWidget>

class Clock;
class Prompter;
class QWidget;

class ClaimReportWindows : public ClaimReports
{
public:
    // The claim list prints clock's today; the forms read the work copy's dates with its century.
    ClaimReportWindows(Prompter &prompter, const Clock &clock, QWidget *owner)
        : m_prompter(prompter), m_clock(clock), m_owner(owner)
    {
    }
    ~ClaimReportWindows() override;
    void ShowForm(Form form, int KyufuMonth) override;
    void ShowSeikyuList(int JigyousyoId, int KyufuMonth, int SeikyuMonth) override;

private:
    Prompter &m_prompter;
    const Clock &m_clock;
    QPointer<QWidget> m_owner;
};
