#pragma once
#include "FormMainLogic.h"
#include "MenuScreens.h"
#include "ScreenContext.h"

#include <QWidget>

class Clock;
class FolderChooser;
class Prompter;
class QFrame;
class QLabel;
class TFormPanel;
class TplButton;

// The main window: the menu from which every screen is opened, and the panel FormPanel1 that
// hosts the screens. Created once at start; lives until the program ends. It is the host of the
// program's one screen context, which it hands to every screen it opens: the context is made here,
// from what program start owns, because its host is this window.
class TfrmMain : public QWidget, public ScreenHost
{
    Q_OBJECT
public:
    TfrmMain(TDM1 &dm, TDM2 &postal, Prompter &prompter, const Clock &clock, FolderChooser &folders,
             QWidget *parent = nullptr);
    ~TfrmMain() override;

    // What every screen is made with.
    ScreenContext &Context() { return m_context; }
    // The menu screens, each made once.
    MenuScreens &Screens() { return m_screens; }

    // The start after the layout: caption, size and version, then the own establishments, the
    // start dialog when needed, the commit and the schema upgrade. databaseReady false skips the
    // database steps (the failure was already shown, WhyNotOpen when it was an error): the screens
    // that read the database then say that it is not open. Returns false when the user chose
    // システム終了 in the start dialog: the program ends without showing this window.
    bool FormCreate(bool databaseReady = true, const QString &whyNotOpen = QString());

    // Hosts a screen in FormPanel1 (the screen hosted before is hidden and keeps its state).
    void HostScreen(QWidget *screen) override;
    // A screen open greys the window's close; a screen shown locks the menu; the close of a menu
    // screen brings both back.
    void ScreenCreated() override { SetCloseEnabled(false); }
    void ScreenShown() override;
    void MenuScreenClosed() override;
    // The close of the main window is refused while a screen is open.
    void SetCloseEnabled(bool enabled) { m_closeEnabled = enabled; }
    bool CloseEnabled() const { return m_closeEnabled; }

    TFormPanel *FormPanel1;
    QFrame *PanelHeader;
    QFrame *PanelMenu;
    QFrame *PanelClose;
    QFrame *PanelBottom;
    QLabel *LabelVersion2;
    TplButton *btnRiyousya;
    TplButton *btnJigyousyo;
    TplButton *btnHokensya;
    TplButton *btnKyuufuKanri;
    TplButton *btnKyufuKanriDate;
    TplButton *btnKyufuSeikyuDate;
    TplButton *btnJigyouSeikyuData;
    TplButton *btnMentenansu;
    TplButton *BitBtnSystemEnd;

signals:
    // The user confirmed システム終了: the program ends.
    void systemEnded();

public slots:
    void btnRiyousyaClick();
    void btnJigyousyoClick();
    void btnHokensyaClick();
    void btnKyuufuKanriClick();
    void btnKyufuKanriDateClick();
    void btnKyufuSeikyuDateClick();
    void btnJigyouSeikyuDataClick();
    void btnMentenansuClick();
    void BitBtnSystemEndClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    TplButton *menuButton(const QString &caption, const QString &name, void (TfrmMain::*slot)());
    void hostMenuScreen(int which);
    void openSeikyuData(int mode);
    void FormResize();
    QPoint menuPosition() const;
    bool FormKeyDown(QObject *receiver, QKeyEvent *event);

    ScreenContext m_context;
    MainLogic m_logic;
    MenuScreens m_screens;
    bool m_closeEnabled = true;
};
