#pragma once
// 保険者情報一覧: every insurer by number; 新規 and 詳細 open the insurer screen.

#include "FormBase.h"

#include <QPointer>
#include <memory>

class HokensyaListLogic;
class TStringGridEx;
class TfrmHokensya;
struct ScreenContext;

class TfrmHokensyaList : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmHokensyaList(ScreenContext &context, QWidget *owner = nullptr);
    ~TfrmHokensyaList() override;

    void FillGrid();
    // When the insurer screen closes: the last row after an insert, else the row selected before.
    void RefreshList(bool Added);

    TplButton *btnAddNew, *btnEdit;
    TStringGridEx *GridList;

public slots:
    void btnAddNewClick();
    void btnEditClick();
    void GridListDblClick();

private:
    void openHokensya(int id);
    ScreenContext &m_context;
    std::unique_ptr<HokensyaListLogic> m_logic;
    QPointer<TfrmHokensya> m_hokensya; // made once, freed when it closes
};
