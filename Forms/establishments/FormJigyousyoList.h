#pragma once
// 事業所一覧: the establishments, filtered by category, number prefix and part of the name, with
// 詳細 / 新規 opening the establishment screen, 削除 after the questions of where an
// establishment is used, and 印刷 of the establishment list report.

#include "FormBase.h"

#include <memory>

class Clock;
class JigyousyoListLogic;
class Prompter;
class QComboBox;
class QLabel;
class QLineEdit;
class TBitCheckBox;
class TStringGridEx;

class TfrmJigyousyoList : public TfrmBase
{
    Q_OBJECT
public:
    // Messages and questions go to prompter; null means message boxes. The printed list's date
    // comes from clock (null: the system's). Fills itself.
    explicit TfrmJigyousyoList(Prompter *prompter = nullptr, QWidget *owner = nullptr, const Clock *clock = nullptr);
    ~TfrmJigyousyoList() override;

    // Called by the establishment screens when they close. Added: the filters go back to their
    // start and the last row is selected; otherwise the row selected before stays selected.
    void RefreshList(bool Added);
    // Runs the current search and fills the grid; a failure is shown and leaves the grid empty.
    void FillGrid();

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

    class Adapters;
    std::unique_ptr<Adapters> m_adapters;
    std::unique_ptr<JigyousyoListLogic> m_logic;
};

extern TfrmJigyousyoList *frmJigyousyoList;
