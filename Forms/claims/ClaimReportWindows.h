#pragma once
// The claim-data screen's printed forms as report windows: each is created once into its global,
// owned by the screen, and its ShowReport is called.

#include "ClaimReports.h"
#include "Clock.h"

#include <QPointer>
#include <QWidget>

class Prompter;
class QWidget;

class ClaimReportWindows : public ClaimReports
{
public:
    ClaimReportWindows(Prompter &prompter, QWidget *owner) : m_prompter(prompter), m_owner(owner) {}
    ~ClaimReportWindows() override;
    void ShowForm(Form form, int KyufuMonth) override;
    void ShowSeikyuList(int JigyousyoId, int KyufuMonth, int SeikyuMonth) override;

private:
    Prompter &m_prompter;
    Clock m_clock;
    QPointer<QWidget> m_owner;
};
