#pragma once
// A screen context for tests: the test database's connection and postal look-up, a scripted
// prompter and folder chooser, a clock fixed at a day the test may move, and a host that shows a
// hosted screen on its own and records what the screens asked of the main window.

#include "Clock.h"
#include "DataModule2.h"
#include "ScreenContext.h"
#include "ScriptedFolderChooser.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QPointer>
#include <QWidget>

class RecordingHost : public ScreenHost
{
public:
    void HostScreen(QWidget *screen) override
    {
        Hosted = screen;
        if (screen)
            screen->show();
    }
    void ScreenCreated() override { CloseEnabled = false; }
    void ScreenShown() override { MenuEnabled = false; }
    void MenuScreenClosed() override
    {
        MenuEnabled = true;
        CloseEnabled = true;
    }

    QPointer<QWidget> Hosted; // the screen hosted last
    bool MenuEnabled = true;
    bool CloseEnabled = true;
};

struct TestScreenContext
{
    explicit TestScreenContext(TestDatabase &db, QDateTime now = QDateTime(QDate(2015, 6, 10), QTime(9, 0)))
        : postal(db.dm())
        , clock(std::move(now))
        , context{db.dm(), postal, prompter, clock, folders, host}
    {
    }

    TDM2 postal;
    ScriptedPrompter prompter;
    FixedClock clock;
    ScriptedFolderChooser folders;
    RecordingHost host;
    ScreenContext context;
};
