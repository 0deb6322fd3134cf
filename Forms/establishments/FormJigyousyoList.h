#pragma once
// 事業所一覧: the establishments, filtered by category, number prefix and part of the name, with
// 詳細 / 新規 opening the establishment screen, 削除 after the questions of where an
// establishment is used, and 印刷 of the establishment list report.

#include "FormBase.h"

#include <QPointer>
#include <memory>

class JigyousyoListLogic;
class QComboBox;
class QLabel;
class QLineEdit;
class TBitCheckBox;
class TStringGridEx;
class TfrmJigyousyo_201504;
class TrptJigyousyoList;
struct ScreenContext;

class TfrmJigyousyoList : public TfrmBase
{
    Q_OBJECT
public:
    // The printed list's date comes from the context's clock. Fills itself.
    explicit TfrmJigyousyoList(ScreenContext &context, QWidget *owner = nullptr);
    ~TfrmJigyousyoList() override;

    // When the establishment screen it opened closes. Added: the filters go back to their
    // start and the last row is selected; otherwise the row selected before stays selected.
    void RefreshList(bool Added);
    // Runs the current search and fills the grid; a failure is shown and leaves the grid empty.
    void FillGrid();
    // The report 印刷 opened, while it is open.
    TrptJigyousyoList *ShownJigyousyoList() const;

    TplButton *btnSearch, *btnEdit, *btnAddNew, *btnDelete, *btnPrint;
    QComboBox *ComboBoxService;
    QLineEdit *EditJigyousyoNo, *EditJigyousyoName;
    TBitCheckBox *chkList;
    QLabel *LabelDisplayCount;
    TStringGridEx *GridList;

public slots:
    void btnSearchClick();
    void btnEditClick();
    void btnAddNewClick();
    void btnDeleteClick();
    void btnPrintClick();
    void GridListDblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openJigyousyo(int id);
    void showRows();
    void selectRow(int row);
    int selectedId(bool *ok) const;

    ScreenContext &m_context;
    std::unique_ptr<JigyousyoListLogic> m_logic;
    QPointer<TfrmJigyousyo_201504> m_jigyousyo; // made once, freed when it closes
    QPointer<TrptJigyousyoList> m_report;           // made at the first 印刷, shown again after
};
