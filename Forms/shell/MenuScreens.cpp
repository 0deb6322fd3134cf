#include "MenuScreens.h"

#include "FormBase.h"
#include "FormHokensyaList.h"
#include "FormJigyousyo.h"
#include "FormJigyousyo_201504.h"
#include "FormJigyousyoList.h"
#include "FormKyufuKanriData.h"
#include "FormKyufuKanriList.h"
#include "FormKyufuSeikyuData.h"
#include "FormMentenance.h"
#include "FormRiyousya.h"
#include "FormRiyousyaList.h"

namespace {
// The recipient screen's 事業所登録 opens the establishment screen for a new establishment, owned
// by the recipient screen; its messages go through the main window's prompter.
void wireRiyousyaScreen(Prompter &prompter)
{
    TfrmRiyousya::OpenNewJigyousyoScreen = [&prompter](QWidget *owner) -> TfrmBase * {
        if (!frmJigyousyo_201504)
            frmJigyousyo_201504 = new TfrmJigyousyo_201504(&prompter, owner);
        frmJigyousyo_201504->LoadJigyousyo(-1);
        return frmJigyousyo_201504;
    };
}
} // namespace

TfrmBase *MenuScreenInstance(MenuScreen which, Prompter &prompter)
{
    switch (which) {
    case MenuScreen::RiyousyaList:
        wireRiyousyaScreen(prompter);
        if (!frmRiyousyaList)
            frmRiyousyaList = new TfrmRiyousyaList(&prompter);
        return frmRiyousyaList;
    case MenuScreen::JigyousyoList:
        if (!frmJigyousyoList)
            frmJigyousyoList = new TfrmJigyousyoList(&prompter);
        return frmJigyousyoList;
    case MenuScreen::HokensyaList:
        if (!frmHokensyaList)
            frmHokensyaList = new TfrmHokensyaList(&prompter);
        return frmHokensyaList;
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
    if (!frmJigyousyo)
        frmJigyousyo = new TfrmJigyousyo(&prompter, owner);
    frmJigyousyo->LoadJigyousyo(-1);
    return frmJigyousyo;
}

TfrmBase *RiyousyaScreen(QWidget *owner, int riyousyaId, Prompter &prompter)
{
    wireRiyousyaScreen(prompter);
    if (!frmRiyousya)
        frmRiyousya = new TfrmRiyousya(&prompter, owner);
    frmRiyousya->LoadRiyousya(riyousyaId);
    return frmRiyousya;
}

TfrmBase *ConnectionSettingScreen(Prompter &prompter)
{
    MenuScreenInstance(MenuScreen::Mentenansu, prompter);
    frmMentenance->ShowConnectionSetting();
    return frmMentenance;
}
