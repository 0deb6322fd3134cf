#pragma once
// 印刷の選択: the sheet list's question before the check list, whether to group and break the
// pages by support office. Every print starts unchecked (the dialog frees itself when it closes).

#include <QDialog>

class TBitCheckBox;
class TplButton;

class TfrmKyufuKanriPrintSel : public QDialog
{
    Q_OBJECT
public:
    enum Result { mrPrint = 1, mrCancel = 2 };

    explicit TfrmKyufuKanriPrintSel(QWidget *owner = nullptr);

    // Shows the dialog modally: 1 after 印刷, with byJigyousyo set from the check box; 2 after
    // キャンセル, Escape or the close box. The dialog is gone when this returns.
    int ShowPrintSel(bool *byJigyousyo);

    TBitCheckBox *chkJigyousyo;
    TplButton *btnOk;
    TplButton *btnCancel;

public slots:
    void btnOkClick();
    void btnCancelClick() { done(mrCancel); }
    void reject() override { done(mrCancel); }

private:
    bool *m_byJigyousyo = nullptr;
};

