/*
 * Hands out the main window's screens, each made with the shared context on first request and
 * reused while its QPointer still holds it; the claim-data and new-establishment screens are
 * reloaded on every request.
 */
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
#include "ScreenContext.h"

namespace {
// A menu screen made once, with no owner: its close brings the menu back.
template <class Screen> TfrmBase *made(QPointer<TfrmBase> &kept, ScreenContext &context)
{
    // A screen freed by its close nulls the QPointer, so the next request makes a new one.
    if (!kept)
        kept = new Screen(context);
    return kept;
}
} // namespace

TfrmBase *MenuScreens::Screen(MenuScreen which)
{
    // The enumerator indexes m_menu, which holds six slots.
    QPointer<TfrmBase> &kept = m_menu[int(which)];
    switch (which) {
    case MenuScreen::RiyousyaList:
        return made<TfrmRiyousyaList>(kept, m_context);
    case MenuScreen::JigyousyoList:
        return made<TfrmJigyousyoList>(kept, m_context);
    case MenuScreen::HokensyaList:
        return made<TfrmHokensyaList>(kept, m_context);
    case MenuScreen::KyufuKanriList:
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
    // Reloaded even when reused, so it shows the requested month.
    m_seikyuData->LoadSeikyuData(month, mode, sakuseiCount, nonServiceCount);
    return m_seikyuData;
}

TfrmBase *MenuScreens::NewJigyousyo(QWidget *owner)
{
    // owner is used only when the screen is first made.
    if (!m_newJigyousyo)
        m_newJigyousyo = new TfrmJigyousyo(m_context, owner);
    m_newJigyousyo->LoadJigyousyo(-1);
    return m_newJigyousyo;
}

TfrmBase *MenuScreens::ConnectionSetting()
{
    // This slot is only ever filled by made<TfrmMentenance>.
    auto *screen = static_cast<TfrmMentenance *>(Screen(MenuScreen::Mentenansu));
    screen->ShowConnectionSetting();
    return screen;
}
