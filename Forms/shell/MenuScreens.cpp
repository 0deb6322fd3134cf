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
#include "ScreenContext.h"
#include "ScreenMaking.h"

namespace {
// The recipient screen's 事業所登録 opens the establishment screen for a new establishment, owned
// by the recipient screen, as long as that screen asks for it through its hook.
template <class Riyousya> void wireRiyousyaScreen(ScreenContext &context)
{
    if constexpr (requires { Riyousya::OpenNewJigyousyoScreen; }) {
        Riyousya::OpenNewJigyousyoScreen = [&context](QWidget *owner) -> TfrmBase * {
            auto *screen = MakeScreen<TfrmJigyousyo_201504>(context, owner);
            screen->LoadJigyousyo(-1);
            return screen;
        };
    }
}

template <class Screen> TfrmBase *made(QPointer<TfrmBase> &kept, ScreenContext &context)
{
    if (!kept)
        kept = MakeScreen<Screen>(context, nullptr);
    return kept;
}
} // namespace

TfrmBase *MenuScreens::Screen(MenuScreen which)
{
    QPointer<TfrmBase> &kept = m_menu[int(which)];
    switch (which) {
    case MenuScreen::RiyousyaList:
        wireRiyousyaScreen<TfrmRiyousya>(m_context);
        return made<TfrmRiyousyaList>(kept, m_context);
    case MenuScreen::JigyousyoList:
        return made<TfrmJigyousyoList>(kept, m_context);
    case MenuScreen::HokensyaList:
        return made<TfrmHokensyaList>(kept, m_context);
    case MenuScreen::KyufuKanriList:
        wireRiyousyaScreen<TfrmRiyousya>(m_context);
        return made<TfrmKyufuKanriList>(kept, m_context);
    case MenuScreen::KyufuKanriData:
        return made<TfrmKyufuKanriData>(kept, m_context);
    case MenuScreen::Mentenansu:
        return made<TfrmMentenance>(kept, m_context);
    }
    return nullptr;
}

TfrmBase *MenuScreens::SeikyuData(int month, int mode, int sakuseiCount, int nonServiceCount)
{
    if (!m_seikyuData)
        m_seikyuData = new TfrmKyufuSeikyuData(m_context);
    m_seikyuData->LoadSeikyuData(month, mode, sakuseiCount, nonServiceCount);
    return m_seikyuData;
}

TfrmBase *MenuScreens::NewJigyousyo(QWidget *owner)
{
    if (!m_newJigyousyo)
        m_newJigyousyo = MakeScreen<TfrmJigyousyo>(m_context, owner);
    m_newJigyousyo->LoadJigyousyo(-1);
    return m_newJigyousyo;
}

TfrmBase *MenuScreens::ConnectionSetting()
{
    auto *screen = static_cast<TfrmMentenance *>(Screen(MenuScreen::Mentenansu));
    screen->ShowConnectionSetting();
    return screen;
}
