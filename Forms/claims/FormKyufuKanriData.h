#pragma once
// 給付管理データ作成: the month's benefit-management sheets (提供一覧) are queued per claim month
// (作成一覧) and written as the "821" file, or printed from a work copy. What it decides lives in
// KyufuKanriDataLogic; this widget shows the logic's fields and forwards clicks.

#include "FormSubmissionData.h"
#include "KanriReportWindows.h"

class KanriReports;
class KyufuKanriDataLogic;
class Prompter;
class QGroupBox;
class QLabel;
class TStringGridEx;

class TfrmKyufuKanriData : public TfrmSubmissionScreen<KyufuKanriDataLogic, KanriReports, KanriReportWindows>
{
    Q_OBJECT
public:
    // reports null means the report windows.
    explicit TfrmKyufuKanriData(ScreenContext &context, QWidget *owner = nullptr, KanriReports *reports = nullptr);
    ~TfrmKyufuKanriData() override;

    TplButton *btnPrint;        // 様式11印刷
    TplButton *btnSoukatu;      // 総括票印刷
    TplButton *btnDataCreate;   // データ作成
    QGroupBox *GroupSeikyu;     // 請求条件
    QGroupBox *GroupHyouji;     // 表示条件
    TStringGridEx *GridList;    // 提供一覧
    QLabel *LabelTeikyouCount;
    TplButton *btnTeikyouSelect;
    TplButton *btnTeikyouUnSelect;
    TplButton *btnSakuseiTuika; // 作成追加
    TStringGridEx *GridSakusei; // 作成一覧
    QLabel *LabelSakuseiCount;
    TplButton *btnSakuseiDel;
    TplButton *btnSakuseiAllDel;

public slots:
    void btnPrintClick();
    void btnSoukatuClick();
    void btnDataCreateClick();
    void btnTeikyouSelectClick();
    void btnTeikyouUnSelectClick();
    void btnSakuseiTuikaClick();
    void btnSakuseiDelClick();
    void btnSakuseiAllDelClick();

protected:
    void FormCreate();
    void logicToControls() override;

private:
    void buildLayout();
    void GridListMouseDown(Qt::MouseButton button, const QPoint &pos);
};
