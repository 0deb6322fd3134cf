#pragma once
// The maintenance screen: where the database is (this machine or another host), backing the
// database up into a folder and restoring it from there. What it decides lives in
// MentenanceLogic; this widget shows the logic's fields and forwards the clicks.

#include "FormBase.h"

#include <memory>

class BackupService;
class MentenanceLogic;
class Prompter;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class WaitWindow;
struct ScreenContext;

class TfrmMentenance : public TfrmBase
{
    Q_OBJECT
public:
    // The backup goes through service and the waiting message through wait; null: the screen's
    // own (the backup library, the program's waiting message over this screen).
    explicit TfrmMentenance(ScreenContext &context, QWidget *owner = nullptr, BackupService *service = nullptr,
                            WaitWindow *wait = nullptr);
    ~TfrmMentenance() override;

    // Puts the focus on the connection setting (the start dialog's 接続先変更 opens the screen
    // this way); applied when the screen is shown.
    void ShowConnectionSetting();

    QGroupBox *GroupDatabase;   // データベースの設定
    QRadioButton *rbLocal;
    QRadioButton *rbRemote;
    QLineEdit *EditIP;
    QLabel *PanelDBName;
    QGroupBox *GroupBackup;     // データの退避・復元
    QLineEdit *EditFileName;
    TplButton *btnSansyou;
    QLabel *PanelBackupTime;
    TplButton *btnBackup;
    TplButton *plButton2;

public slots:
    void btnSansyouClick();
    void btnBackupClick();
    void plButton2Click();

protected:
    void FormCreate();
    bool FormCloseQuery() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void controlsToLogic();
    void takeTypedFolder();
    void logicToControls();
    void focusConnectionSetting();

    std::unique_ptr<BackupService> m_ownService;
    std::unique_ptr<WaitWindow> m_ownWait;
    std::unique_ptr<MentenanceLogic> m_logic;
    bool m_focusConnection = false;
    bool m_busy = false; // a flow of the logic is running
    QTimer *m_typedFolder = nullptr; // the pause after a key in the folder field
};

