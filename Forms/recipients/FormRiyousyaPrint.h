#pragma once
// 利用者一覧印刷: the modal choice of the recipient list to print (the list, by care manager, or
// the certifications ending in a month). 印刷 returns 1, 閉じる 2.

#include "FormRiyousyaPrintLogic.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;
class TBitCheckBox;
class TplButton;
struct ScreenContext;

class TfrmRiyousyaPrint : public QDialog
{
    Q_OBJECT
public:
    // The month offered comes from the context's clock.
    explicit TfrmRiyousyaPrint(ScreenContext &context, QWidget *owner = nullptr);

    RiyousyaPrintLogic &logic() { return m_logic; }

    QRadioButton *rbList, *rbTantousya, *rbKaigoHoken;
    QLineEdit *EditMonth;
    TplButton *btnBeforeMonth, *btnNextMonth, *btnPrint, *btnEnd;
    TBitCheckBox *chkTerm;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showLogic();
    RiyousyaPrintLogic m_logic;
};
