#pragma once
// The one place where the main window's screens are created. A screen is made once: kept here
// (the recipient, establishment and insurer screens, each with a screen context over the
// program's connection) or in its own global (declared in its header, set back to null by its
// destructor); these functions create it when there is none and hand it back. A function returns
// null while the program has no such screen yet.

class Prompter;
class QWidget;
class TfrmBase;

enum class MenuScreen {
    RiyousyaList,   // 利用者管理: the recipient list
    JigyousyoList,  // 事業所管理: the establishment list
    HokensyaList,   // 保険者管理: the insurer list
    KyufuKanriList, // 給付管理票: the benefit-management sheet list
    KyufuKanriData, // 給付管理データ: the benefit-management data screen
    Mentenansu,     // メンテナンス: the maintenance screen
};

// The menu screen, created once (owned by the application) into its global. Its questions and
// messages go through the main window's prompter.
TfrmBase *MenuScreenInstance(MenuScreen which, Prompter &prompter);

// The claim-data screen, created once into its global and loaded for the month and mode
// (1 給付請求データ, 2 事業費請求データ) with the month's counts. Its questions and messages go
// through the main window's prompter.
TfrmBase *SeikyuDataScreen(int month, int mode, int sakuseiCount, int nonServiceCount, Prompter &prompter);

// The older establishment screen owned by owner, loaded for a new establishment: the start
// dialog's 事業所登録. Its questions and messages go through the main window's prompter.
TfrmBase *NewJigyousyoScreen(QWidget *owner, Prompter &prompter);

// The recipient screen owned by owner (created once into its global), loaded with the recipient:
// the sheet screen's 利用者情報.
TfrmBase *RiyousyaScreen(QWidget *owner, int riyousyaId, Prompter &prompter);

// The maintenance screen showing its connection setting: the start dialog's 接続先変更.
TfrmBase *ConnectionSettingScreen(Prompter &prompter);
