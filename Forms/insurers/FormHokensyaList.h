#pragma once
// 保険者情報一覧: every insurer by number; 新規 and 詳細 open the insurer screen.

#include "FormBase.h"

#include <memory>

class HokensyaListLogic;
class Prompter;
class TStringGridEx;

class TfrmHokensyaList : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmHokensyaList(Prompter *prompter = nullptr, QWidget *owner = nullptr);
    ~TfrmHokensyaList() override;

    void FillGrid();
    // Called by the insurer screen when it closes: the last row after an insert, else the row
    // selected before.
    void RefreshList(bool Added);

    TplButton *btnAddNew, *btnEdit;
    TStringGridEx *GridList;

public slots:
    void btnAddNewClick();
    void btnEditClick();
    void GridListDblClick();

private:
    void openHokensya(int id);
    class Adapters;
    std::unique_ptr<Adapters> m_adapters;
    std::unique_ptr<HokensyaListLogic> m_logic;
};

extern TfrmHokensyaList *frmHokensyaList;
