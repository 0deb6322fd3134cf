#pragma once
// 事業所の選択: the modal dialog in which the user picks, for one benefit month, the planning
// office and the service establishments whose benefit records are to be printed. Its choices and
// the writing of P_JIGYOUSYO live in JigyousyoSelectLogic; this window shows and forwards.

#include "FormJigyousyoSelectLogic.h"

#include <QDialog>

class QLabel;
class TStringGridEx;
class TTabComboBox;
class TplButton;
struct ScreenContext;

class TfrmJigyousyoSelect : public QDialog
{
    Q_OBJECT
public:
    enum Result { mrPrint = 1, mrCancel = 2 };

    explicit TfrmJigyousyoSelect(ScreenContext &context, QWidget *owner = nullptr);

    // Shows the dialog modally for the month: 1 after 印刷 with at least one establishment
    // chosen (P_JIGYOUSYO then holds them), 2 after キャンセル, Escape or the close box. The
    // dialog frees itself before this returns, so the chosen planning office (-1 for all) is
    // handed back through keikakuJigyousyoId.
    int SelectJigyousyo(int KyufuMonth, int *keikakuJigyousyoId = nullptr);
    // The planning office chosen now: the number before the TAB of the combo's item, -1 for all.
    int KeikakuJigyousyoId() const;

    TTabComboBox *ComboBoxKeikakuJigyousyo;
    QLabel *LabelCount;
    TStringGridEx *GridList;
    TplButton *btnAllSelect;
    TplButton *btnAllUnSelect;
    TplButton *btnOk;
    TplButton *btnCancel;

    JigyousyoSelectLogic &logic() { return m_logic; }

public slots:
    void btnAllSelectClick();
    void btnAllUnSelectClick();
    void btnOkClick();
    void btnCancelClick() { done(mrCancel); }
    void reject() override { done(mrCancel); }

private:
    void FormShow();
    void ComboBoxKeikakuJigyousyoChange();
    void FillJigyousyoList(int keikakuJigyousyoId);
    void showRows();
    void GridListMouseDown(Qt::MouseButton button, const QPoint &pos);

    JigyousyoSelectLogic m_logic;
    int m_month = 0;
    int *m_chosenKeikaku = nullptr;
};
