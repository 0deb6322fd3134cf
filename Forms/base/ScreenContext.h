#pragma once
// What every screen is given when it is made, built once at program start: the program's
// connection (TDM1) and postal look-up (TDM2), how it asks and tells (Prompter), today (Clock), how
// a folder is chosen (FolderChooser) and where a screen is shown (ScreenHost). A screen passes its
// context on to the screens it opens and its logic takes what it needs from it; the real
// implementations are made only at program start, and tests build a context of scripted doubles
// (tests/common/TestScreenContext.h).

class Clock;
class FolderChooser;
class Prompter;
class QWidget;
class TDM1;
class TDM2;

// The main window as the screens see it: the panel that shows a screen and the menu that is locked
// while one is open.
class ScreenHost
{
public:
    virtual ~ScreenHost() = default;
    // Shows the screen in the main window's panel; the screen shown before is hidden and keeps its
    // state.
    virtual void HostScreen(QWidget *screen) = 0;
    // A screen was created: the main window's close is refused until the menu comes back.
    virtual void ScreenCreated() = 0;
    // A screen is shown: the menu is locked.
    virtual void ScreenShown() = 0;
    // A menu screen closed: the menu and the main window's close come back.
    virtual void MenuScreenClosed() = 0;
};

struct ScreenContext
{
    TDM1 &dm;
    TDM2 &postal;
    Prompter &prompter;
    const Clock &clock;
    FolderChooser &folders;
    ScreenHost &host;
};
