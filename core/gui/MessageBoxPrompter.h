#pragma once
#include "Prompter.h"

// The Prompter of the running program: the message boxes of UnitGlobalGui.h.
class MessageBoxPrompter : public Prompter
{
public:
    void ShowErrorMessage(const QString &text) override;
    void ShowInfoMessage(const QString &text) override;
    int ShowYesNoMessage(const QString &text, int flags = 0) override;
};
