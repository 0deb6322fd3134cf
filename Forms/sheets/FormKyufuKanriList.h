#pragma once
// 給付管理票: the monthly overview of the benefit-management sheets. The user fixes a service
// month; the grid lists the recipients whose certification covers it with the state of their
// sheets. From here a sheet is opened, deleted, last month's sheets copied and the sheets' basic
// data refreshed from the masters. What it decides lives in KyufuKanriListLogic.

#include "FormBase.h"
#include "FormKyufuKanriListLogic.h"
#include "KeisanMsgNotice.h"

#include <QPixmap>
#include <QPointer>

#include <memory>

class Clock;
class Prompter;
class QGroupBox;
class QLabel;
class QLineEdit;
class TBitCheckBox;
class TShineSpeedButton;
class TStringGridEx;
class TfrmKyufuKanri;
class TrptKyufuJisseKiList;
class TrptKyufuKanriList;
struct ScreenContext;

class TfrmKyufuKanriList : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmKyufuKanriList(ScreenContext &context, QWidget *owner = nullptr);
    ~TfrmKyufuKanriList() override;

    KyufuKanriListLogic &logic() { return *m_logic; }
    Prompter &prompter() const { return m_prompter; }
    const Clock &clock() const { return m_clock; }
    // The reports 給付一覧 and 給付実績 opened, while they are open.
    TrptKyufuKanriList *ShownKyufuKanriList() const;
    TrptKyufuJisseKiList *ShownKyufuJisseKiList() const;

    // Title bar.
    TplButton *btnEdit, *btnPrint, *btnDelete, *btnJissekiListPrint, *btnCopy, *btnRiyousyaTenki,
        *btnJissekiHoukoku;
    // 提供年月の設定.
    QGroupBox *GroupMonth;
    QLineEdit *EditMonth;
    TplButton *btnSet, *btnReset, *btnNextMonth, *btnBeforeMonth;
    TBitCheckBox *chkTeikyouMonth;
    QLabel *LabelCount;
    QWidget *PanelKana;
    TShineSpeedButton *sbA, *sbKa, *sbSa, *sbTa, *sbNa, *sbHa, *sbMa, *sbYa, *sbRa, *sbWa, *sbAll;
    TStringGridEx *GridList;

    // Rebuilds the grid for the fixed month and the kana filter.
    void LoadList();
    // The snapshot of a recipient for the list's month (the sheet screen asks for it too).
    bool BuildKyufuKanri(int riyousyaId, bool fromMaster, TKyufuKanriRecord &record);
    // The sheet screen closed / saved: its state goes into the row it was opened from.
    void UpdateListRow(bool saved, const TKyufuKanriRecord &record);
    void UpdateListStatus(int sakusei, int nonServiceNo);
    // The data row index (into logic().Rows) of the grid's current row, -1 when none.
    int currentIndex() const;

public slots:
    void btnSetClick();
    void btnResetClick();
    void btnNextMonthClick();
    void btnBeforeMonthClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnCopyClick();
    void btnRiyousyaTenkiClick();
    // 給付一覧 and 給付実績 print the checking lists; they are connected here and filled in with
    // the list reports.
    void btnPrintClick();
    void btnJissekiListPrintClick();
    void SelectKana();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void buildGrid();
    void showRows();
    void showRow(int index);
    void setMonthControlsEnabled(bool on);
    bool GridListDrawCell(QPainter &p, int col, int row, const QRect &rect, bool selected);
    void GridListMouseDown(Qt::MouseButton button, const QPoint &pos);
    void GridListDblClick();
    void GridListKeyDown(int key);
    void EditMonthExit();

    ScreenContext &m_context;
    Prompter &m_prompter;
    const Clock &m_clock;
    std::unique_ptr<KyufuKanriListLogic> m_logic;
    QPointer<TfrmKyufuKanri> m_sheet; // 詳細's sheet screen while it is open
    TKeisanMsgNotice m_notice; // the two reports' "preparing" notice
    QPointer<TrptKyufuKanriList> m_kanriList;     // 給付一覧's report, made at its first print
    QPointer<TrptKyufuJisseKiList> m_jissekiList; // 給付実績's report, made at its first print
    bool m_firstShow = true;
    bool m_dblClick = false;
    QPixmap ImageOn, ImageOff, ImageGreen, ImageYellow, ImageRed, ImagePurple;
};

