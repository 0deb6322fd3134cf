/*
 * Forwards each Prompter call to the global message-box function of the same name.
 */
#include "MessageBoxPrompter.h"

#include "UnitGlobalGui.h"

void MessageBoxPrompter::ShowErrorMessage(const QString &text)
{
    ::ShowErrorMessage(text);
}

void MessageBoxPrompter::ShowInfoMessage(const QString &text)
{
    ::ShowInfoMessage(text);
}

int MessageBoxPrompter::ShowYesNoMessage(const QString &text, int flags)
{
    return ::ShowYesNoMessage(text, flags);
}
