#include "MenuScreens.h"

#include "FormBase.h"
#include "FormMentenance.h"
#include "FormRiyousyaList.h"

// Each screen is added here when it joins the program, e.g. for the recipient list:
//   case MenuScreen::RiyousyaList:
//       if (!frmRiyousyaList)
//           frmRiyousyaList = new TfrmRiyousyaList(&prompter);
//       return frmRiyousyaList;

TfrmBase *MenuScreenInstance(MenuScreen which, Prompter &prompter)
{
    switch (which) {
    case MenuScreen::RiyousyaList:
        if (!frmRiyousyaList)
            frmRiyousyaList = new TfrmRiyousyaList(&prompter);
        return frmRiyousyaList;
    case MenuScreen::JigyousyoList:
    case MenuScreen::HokensyaList:
    case MenuScreen::KyufuKanriList:
    case MenuScreen::KyufuKanriData:
        break;
    case MenuScreen::Mentenansu:
        if (!frmMentenance)
            frmMentenance = new TfrmMentenance(&prompter);
        return frmMentenance;
    }
    return nullptr;
}

TfrmBase *SeikyuDataScreen(int month, int mode, int sakuseiCount, int nonServiceCount)
{
    // if (!frmKyufuSeikyuData) frmKyufuSeikyuData = new TfrmKyufuSeikyuData;
    // frmKyufuSeikyuData->LoadSeikyuData(month, mode, sakuseiCount, nonServiceCount);
    Q_UNUSED(month);
    Q_UNUSED(mode);
    Q_UNUSED(sakuseiCount);
    Q_UNUSED(nonServiceCount);
    return nullptr;
}

TfrmBase *NewJigyousyoScreen(QWidget *owner)
{
    // frmJigyousyo = new TfrmJigyousyo(owner); frmJigyousyo->LoadJigyousyo(-1);
    Q_UNUSED(owner);
    return nullptr;
}

TfrmBase *ConnectionSettingScreen(Prompter &prompter)
{
    MenuScreenInstance(MenuScreen::Mentenansu, prompter);
    frmMentenance->ShowConnectionSetting();
    return frmMentenance;
}
