#pragma once
// The claim-data screen's printed forms as report windows: each is created once into its global,
// owned by the screen, and its ShowReport is called.
//
// The claim forms and statements join the program separately; until a form's report window is
// built, asking for it says so instead of printing nothing.

#include "ClaimReports.h"

#include <QPointer>
#include <QWidget>

class Prompter;
class QWidget;

class ClaimReportWindows : public ClaimReports
{
public:
    ClaimReportWindows(Prompter &prompter, QWidget *owner) : m_prompter(prompter), m_owner(owner) {}
    void ShowForm(Form form, int KyufuMonth) override;
    void ShowSeikyuList(int JigyousyoId, int KyufuMonth, int SeikyuMonth) override;

private:
    void notYetBuilt();
    Prompter &m_prompter;
    QPointer<QWidget> m_owner;
};
