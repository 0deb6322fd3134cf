#pragma once
// The benefit-management data screen's forms as report windows: each created once into its
// global, owned by the screen, and shown through its ShowReport.

#include "KanriReports.h"

#include <QPointer>
#include <QWidget>

class Prompter;
class QWidget;
class TDM1;

class KanriReportWindows : public KanriReports
{
public:
    // The forms read Dm's connection.
    KanriReportWindows(TDM1 &dm, Prompter &prompter, QWidget *owner)
        : m_dm(dm), m_prompter(prompter), m_owner(owner)
    {
    }
    // The windows this screen opened go with it, before the prompter they report through.
    ~KanriReportWindows() override;
    void Show8222(int KyufuMonth, bool From201504) override;
    void Show8211(int SeikyuMonth, int KyufuMonth) override;

private:
    TDM1 &m_dm;
    Prompter &m_prompter;
    QPointer<QWidget> m_owner;
};
