#pragma once
#include "FormMainLogic.h"

#include <QWidget>

class Prompter;
class QFrame;
class QLabel;
class TFormPanel;
class TplButton;

// The main window: the menu from which every screen is opened, and the panel FormPanel1 that
// hosts the screens. Created once at start into frmMain; lives until the program ends.
class TfrmMain : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmMain(Prompter &prompter, QWidget *parent = nullptr);
    ~TfrmMain() override;

    // The start after the layout: caption, size and version, then the own establishments, the
    // start dialog when needed, the commit and the schema upgrade. databaseReady false skips the
    // database steps (the failure was already shown). Returns false when the user chose
    // システム終了 in the start dialog: the program ends without showing this window.
    bool FormCreate(bool databaseReady = true);

    // Hosts a screen in FormPanel1 (the screen hosted before is hidden and keeps its state).
    void HostScreen(QWidget *screen);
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

    Prompter &m_prompter;
    MainLogic m_logic;
    bool m_closeEnabled = true;
};

extern TfrmMain *frmMain;
