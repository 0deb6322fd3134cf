#pragma once
// The waiting window shown while the server works.

#include <QString>

class WaitWindow
{
public:
    virtual ~WaitWindow() = default;
    // Shows Text (one window, reused) and has it painted before returning.
    virtual void showWait(const QString &text) = 0;
    // Closes it; nothing happens when none is shown.
    virtual void closeWait() = 0;
};
