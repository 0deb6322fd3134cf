#pragma once
// 利用者一覧: the menu screen 利用者管理. Lists the recipients by the first kana of the reading
// with their latest certification, opens the recipient screen for a new or the chosen recipient,
// deletes recipients and prints the recipient lists. What it decides lives in RiyousyaListLogic.

#include "FormBase.h"

#include <QPointer>
#include <functional>
#include <memory>

class QLabel;
class RiyousyaListLogic;
class TBitCheckBox;
class TShineSpeedButton;
class TStringGridEx;
class TfrmRiyousya;
class TrptRiyousyaList;
class TrptRiyousyaListKaigodo;
class TrptRiyousyaListTantousya;
class TplButton;
struct ScreenContext;

class TfrmRiyousyaList : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmRiyousyaList(ScreenContext &context, QWidget *owner = nullptr);
    ~TfrmRiyousyaList() override;

    RiyousyaListLogic &logic() { return *m_logic; }

    // Re-reads the list after the recipient screen closed; Added selects the last row.
    void RefreshList(bool Added);
    void FillGrid();
    // The reports 印刷 opened, while they are open.
    TrptRiyousyaList *ShownRiyousyaList() const;
    TrptRiyousyaListTantousya *ShownRiyousyaListTantousya() const;
    TrptRiyousyaListKaigodo *ShownRiyousyaListKaigodo() const;

    // Runs the print selection instead of showing it modally (tests): returns its result.
    std::function<int(class TfrmRiyousyaPrint &)> PrintDialogHook;

    TplButton *btnEdit, *btnAddNew, *btnDelete, *btnPrint;
    QList<TShineSpeedButton *> KanaButtons; // ア行 … ワ行, すべて (Tag 1..11)
    TBitCheckBox *chkList;
    QLabel *LabelDisplayCount;
    TStringGridEx *GridList;

public slots:
    void KanaButtonClick();
    void chkListClick();
    void btnAddNewClick();
    void btnEditClick();
    void GridListDblClick();
    void btnDeleteClick();
    void btnPrintClick();

private:
    void openRecipient(int id);
    void showRows();
    void SetKanaButtonColors(TShineSpeedButton *pressed);

    ScreenContext &m_context;
    std::unique_ptr<RiyousyaListLogic> m_logic;
    QPointer<TfrmRiyousya> m_riyousya; // made once, freed when it closes
    // Each made at its first 印刷 and shown again after.
    QPointer<TrptRiyousyaList> m_list;
    QPointer<TrptRiyousyaListTantousya> m_tantousyaList;
    QPointer<TrptRiyousyaListKaigodo> m_kaigodoList;
};
