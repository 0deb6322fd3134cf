#pragma once
// The claim-data screen of one service month: in mode 1 the care-benefit claim ("711"), in mode 2
// the comprehensive-programme claim ("71R", from April 2015). It lists the month's recipients,
// takes the ticks and additions, runs 請求計算, writes the claim file and prints the forms. What it
// decides lives in KyufuSeikyuDataLogic; this widget shows the logic's fields and forwards clicks.

#include "ClaimReportWindows.h"
#include "FormSubmissionData.h"

class ClaimReports;
class Clock;
class KyufuSeikyuDataLogic;
class Prompter;
class QGroupBox;
class QLabel;
class TSaNumEdit;
class TStringGridEx;

class TfrmKyufuSeikyuData : public TfrmSubmissionScreen<KyufuSeikyuDataLogic, ClaimReports, ClaimReportWindows>
{
    Q_OBJECT
public:
    // reports null means the report windows.
    explicit TfrmKyufuSeikyuData(ScreenContext &context, QWidget *owner = nullptr, ClaimReports *reports = nullptr);
    ~TfrmKyufuSeikyuData() override;

    // Prepares the screen for the service month and mode (1 介護給付費, 2 総合事業費) with the
    // month's counts; the caller then hosts it.
    void LoadSeikyuData(int KyufuMonth, int Mode, int SakuseiCount, int NonServiceCount);

    // The forms' windows the print buttons opened (when no other reports were plugged in).
    const ClaimReportWindows &ReportWindows() const { return m_windows; }

    TplButton *btnDataCreate;      // データ作成
    TplButton *btnYousiki7Print;   // 様式７印刷
    TplButton *btnYousiki1Print;   // 様式１印刷
    TplButton *btnSeikyuListPrint; // 請求一覧表
    TplButton *btnSeikyuSelect;    // the mode switch, never shown
    QWidget *PanelHeader;
    QGroupBox *GroupBox1;          // 請求条件
    QGroupBox *GroupBox2;          // 表示条件
    TplButton *btnCalc;            // 請求計算
    QGroupBox *Panel5;             // the totals, titled with the claim
    TSaNumEdit *EditHokenKensu, *EditHokenTaniSu, *EditHokenHiyou;
    TSaNumEdit *EditKouhiKensu, *EditKouhiTaniSu, *EditKouhiHiyou;
    TStringGridEx *GridList;
    QLabel *LabelHelp;
    TplButton *btnAllSelect;
    TplButton *btnAllUnSelect;

public slots:
    void btnDataCreateClick();
    void btnYousiki7PrintClick();
    void btnYousiki1PrintClick();
    void btnSeikyuListPrintClick();
    void btnSeikyuSelectClick();
    void btnCalcClick();
    void btnAllSelectClick();
    void btnAllUnSelectClick();

protected:
    void FormCreate();
    void logicToControls() override;

private:
    void buildLayout();
    void SetSeikyuMode();
    void showList();
    void showTotals();
    void GridListMouseDown(Qt::MouseButton button, const QPoint &pos);
    bool GridListDrawCell(QPainter &p, int col, int row, const QRect &rect, bool selected);
};

