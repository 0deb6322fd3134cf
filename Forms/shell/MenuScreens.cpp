#include "MenuScreens.h"

#include "FormBase.h"
#include "FormHokensyaList.h"
#include "FormJigyousyo.h"
#include "FormJigyousyoList.h"
#include "FormKyufuKanriData.h"
#include "FormKyufuKanriList.h"
#include "FormKyufuSeikyuData.h"
#include "FormMentenance.h"
#include "FormRiyousyaList.h"

TfrmBase *MenuScreenInstance(MenuScreen which, Prompter &prompter)
{
    switch (which) {
    case MenuScreen::RiyousyaList:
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

TfrmBase *RiyousyaScreen(QWidget *owner, int riyousyaId)
{
    // frmRiyousya = new TfrmRiyousya(owner); frmRiyousya->LoadRiyousya(riyousyaId);
    Q_UNUSED(owner);
    Q_UNUSED(riyousyaId);
    return nullptr;
}

TfrmBase *ConnectionSettingScreen(Prompter &prompter)
{
    MenuScreenInstance(MenuScreen::Mentenansu, prompter);
    frmMentenance->ShowConnectionSetting();
    return frmMentenance;
}
