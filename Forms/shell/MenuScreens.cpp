#include "MenuScreens.h"

#include "Clock.h"
#include "DataModule1.h"
#include "DataModule2.h"
#include "FolderChooser.h"
#include "FormBase.h"
#include "FormHokensyaList.h"
#include "FormJigyousyo.h"
#include "FormJigyousyoList.h"
#include "FormKyufuKanriData.h"
#include "FormKyufuKanriList.h"
#include "FormKyufuSeikyuData.h"
#include "FormMain.h"
#include "FormMentenance.h"
#include "FormRiyousya.h"
#include "FormRiyousyaList.h"
#include "ScreenContext.h"

#include <QPointer>

namespace {
// The main window as the screens that take a context see it, until the main window is a host of
// its own; without one a hosted screen shows by itself.
class MainWindowHost : public ScreenHost
{
public:
    void HostScreen(QWidget *screen) override
    {
        if (frmMain)
            frmMain->HostScreen(screen);
        else if (screen)
            screen->show();
    }
    void ScreenCreated() override
    {
        if (frmMain)
            frmMain->SetCloseEnabled(false);
    }
    void ScreenShown() override
    {
        if (frmMain)
            frmMain->PanelMenu->setEnabled(false);
    }
    void MenuScreenClosed() override
    {
        if (frmMain) {
            frmMain->PanelMenu->setEnabled(true);
            frmMain->SetCloseEnabled(true);
        }
    }
};

// The recipient, establishment and insurer screens choose no folder.
class NoFolderChooser : public FolderChooser
{
public:
    bool chooseFolder(const QString &, const QString &, QString &) override { return false; }
};

// The context of one screen made here and of the screens it opens (its children): it goes when
// the screen has gone with them, before the connection does.
struct ScreenContextHolder
{
    ScreenContextHolder(TDM1 &dm, Prompter &prompter)
        : postal(dm)
        , context{dm, postal, prompter, clock, folders, host}
    {
    }
    TDM2 postal;
    Clock clock;
    NoFolderChooser folders;
    MainWindowHost host;
    ScreenContext context;
};

// Makes a screen with a context of its own.
template <class Screen>
Screen *withContext(Prompter &prompter, QWidget *owner = nullptr)
{
    auto *holder = new ScreenContextHolder(*DM1, prompter);
    auto *screen = new Screen(holder->context, owner);
    QObject::connect(screen, &QObject::destroyed, [holder] { delete holder; });
    return screen;
}

QPointer<TfrmRiyousyaList> riyousyaList;
QPointer<TfrmJigyousyoList> jigyousyoList;
QPointer<TfrmHokensyaList> hokensyaList;
QPointer<TfrmJigyousyo> newJigyousyo;
QPointer<TfrmRiyousya> riyousya;
} // namespace

TfrmBase *MenuScreenInstance(MenuScreen which, Prompter &prompter)
{
    switch (which) {
    case MenuScreen::RiyousyaList:
        if (!riyousyaList)
            riyousyaList = withContext<TfrmRiyousyaList>(prompter);
        return riyousyaList;
    case MenuScreen::JigyousyoList:
        if (!jigyousyoList)
            jigyousyoList = withContext<TfrmJigyousyoList>(prompter);
        return jigyousyoList;
    case MenuScreen::HokensyaList:
        if (!hokensyaList)
            hokensyaList = withContext<TfrmHokensyaList>(prompter);
        return hokensyaList;
    case MenuScreen::KyufuKanriList:
        if (!frmKyufuKanriList)
            frmKyufuKanriList = new TfrmKyufuKanriList(&prompter);
        return frmKyufuKanriList;
    case MenuScreen::KyufuKanriData:
        if (!frmKyufuKanriData)
            frmKyufuKanriData = new TfrmKyufuKanriData(&prompter);
        return frmKyufuKanriData;
    case MenuScreen::Mentenansu:
        if (!frmMentenance)
            frmMentenance = new TfrmMentenance(&prompter);
        return frmMentenance;
    }
    return nullptr;
}

TfrmBase *SeikyuDataScreen(int month, int mode, int sakuseiCount, int nonServiceCount, Prompter &prompter)
{
    if (!frmKyufuSeikyuData)
        frmKyufuSeikyuData = new TfrmKyufuSeikyuData(&prompter);
    frmKyufuSeikyuData->LoadSeikyuData(month, mode, sakuseiCount, nonServiceCount);
    return frmKyufuSeikyuData;
}

TfrmBase *NewJigyousyoScreen(QWidget *owner, Prompter &prompter)
{
    if (!newJigyousyo)
        newJigyousyo = withContext<TfrmJigyousyo>(prompter, owner);
    newJigyousyo->LoadJigyousyo(-1);
    return newJigyousyo;
}

TfrmBase *RiyousyaScreen(QWidget *owner, int riyousyaId, Prompter &prompter)
{
    if (!riyousya)
        riyousya = withContext<TfrmRiyousya>(prompter, owner);
    riyousya->LoadRiyousya(riyousyaId);
    return riyousya;
}

TfrmBase *ConnectionSettingScreen(Prompter &prompter)
{
    MenuScreenInstance(MenuScreen::Mentenansu, prompter);
    frmMentenance->ShowConnectionSetting();
    return frmMentenance;
}
