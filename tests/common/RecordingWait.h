#pragma once
// The maintenance screen's waiting window for tests: what it showed, and whether it is closed.

#include "WaitWindow.h"

#include <QStringList>

class RecordingWait : public WaitWindow
{
public:
    QStringList shown;
    int closes = 0;
    bool open = false;
    void showWait(const QString &text) override
    {
        shown << text;
        open = true;
    }
    void closeWait() override
    {
        if (open)
            ++closes;
        open = false;
    }
};
