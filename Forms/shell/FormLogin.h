#pragma once
#include <QDialog>

class Prompter;
class QComboBox;
class TDM1;
struct ScreenContext;
class QLineEdit;
class QLabel;
class QFrame;

// The start dialog that start-up shows when the database does not hold exactly one own
// establishment: with none it offers to register one, with several it offers the login panel.
// Its result says which button was pressed (see ShowLogin). It frees itself when it closes.
class TfrmLogin : public QDialog
{
    Q_OBJECT
public:
    enum Result { mrLogin = 1, mrJigyousyo = 2, mrComputer = 3, mrEnd = 4 };

    explicit TfrmLogin(ScreenContext &context, QWidget *owner = nullptr);
    ~TfrmLogin() override;

    // Shows PanelLogin when JigyousyoCount is not 0, PanelJigyousyo when it is, modally, and
    // returns the result: 1 ログイン, 2 事業所登録 or the close box, 3 接続先変更, 4 システム終了.
    // The dialog is gone when this returns.
    int ShowLogin(int JigyousyoCount);

    QFrame *PanelLogin;
    QFrame *PanelJigyousyo;
    QComboBox *ComboBoxJigyousyo;
    QLineEdit *EditUser;
    QLineEdit *EditPass;
    QWidget *btnLogin;
    QWidget *btnComputer;
    QWidget *btnEnd;
    QWidget *btnJigyousyo;
    QWidget *btnComputer_1;
    QWidget *btnEnd_1;

public slots:
    void btnLoginClick();
    void btnJigyousyoClick() { done(mrJigyousyo); }
    void btnComputerClick() { done(mrComputer); }
    void btnComputer_1Click() { done(mrComputer); }
    void btnEndClick() { done(mrEnd); }
    void btnEnd_1Click() { done(mrEnd); }
    // The close box ends like 事業所登録.
    void reject() override { done(mrJigyousyo); }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Escape does nothing: no button of the dialog is its cancel button.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void fillJigyousyoCombo();
    QFrame *buildLoginPanel();
    QFrame *buildJigyousyoPanel();

    TDM1 &m_dm;
    Prompter &m_prompter;
};
