#pragma once
// The screens the main window opens from its menu and its start, each made once with the
// program's screen context and kept while it is open: a screen frees itself when it closes, and
// the next click makes a new one.

#include <QPointer>

class QWidget;
class TfrmBase;
class TfrmJigyousyo;
class TfrmKyufuSeikyuData;
class TfrmMentenance;
struct ScreenContext;

enum class MenuScreen {
    RiyousyaList,   // 利用者管理: the recipient list
    JigyousyoList,  // 事業所管理: the establishment list
    HokensyaList,   // 保険者管理: the insurer list
    KyufuKanriList, // 給付管理票: the benefit-management sheet list
    KyufuKanriData, // 給付管理データ: the benefit-management data screen
    Mentenansu,     // メンテナンス: the maintenance screen
};

class MenuScreens
{
public:
    explicit MenuScreens(ScreenContext &context) : m_context(context) {}

    // The menu screen, made the first time it is asked for (no owner: its close brings the menu
    // back).
    TfrmBase *Screen(MenuScreen which);

    // The claim-data screen, made once and loaded for the month and mode (SeikyuModeKaigo
    // 給付請求データ, SeikyuModeJigyou 事業費請求データ) with the month's counts.
    TfrmBase *SeikyuData(int month, int mode, int sakuseiCount, int nonServiceCount);

    // The older establishment screen owned by owner, loaded for a new establishment: the start
    // dialog's 事業所登録.
    TfrmBase *NewJigyousyo(QWidget *owner);

    // The maintenance screen showing its connection setting: the start dialog's 接続先変更.
    TfrmBase *ConnectionSetting();

private:
    static constexpr int kMenuScreenCount = int(MenuScreen::Mentenansu) + 1;

    ScreenContext &m_context;
    QPointer<TfrmBase> m_menu[kMenuScreenCount];
    QPointer<TfrmKyufuSeikyuData> m_seikyuData;
    QPointer<TfrmJigyousyo> m_newJigyousyo;
};
