#include "MenuScreens.h"

#include "FormBase.h"
#include "FormKyufuKanriData.h"
#include "FormKyufuKanriList.h"
#include "FormKyufuSeikyuData.h"
#include "FormMentenance.h"

// Each screen is added here when it joins the program, e.g. for the recipient list:
//   case MenuScreen::RiyousyaList:
//       if (!frmRiyousyaList)
//           frmRiyousyaList = new TfrmRiyousyaList(&prompter);
//       return frmRiyousyaList;

TfrmBase *MenuScreenInstance(MenuScreen which, Prompter &prompter)
{
    switch (which) {
    case MenuScreen::RiyousyaList:
    case MenuScreen::JigyousyoList:
    case MenuScreen::HokensyaList:
        break;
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

TfrmBase *NewJigyousyoScreen(QWidget *owner)
{
    // frmJigyousyo = new TfrmJigyousyo(owner); frmJigyousyo->LoadJigyousyo(-1);
    Q_UNUSED(owner);
    return nullptr;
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
