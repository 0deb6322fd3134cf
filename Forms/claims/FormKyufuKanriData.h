#pragma once
// 給付管理データ作成: the month's benefit-management sheets (提供一覧) are queued per claim month
// (作成一覧) and written as the "821" file, or printed from a work copy. What it decides lives in
// KyufuKanriDataLogic; this widget shows the logic's fields and forwards clicks.

#include "FormBase.h"

#include <memory>

class KanriReports;
class KyufuKanriDataLogic;
class FileNameValidator;
class Prompter;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TStringGridEx;
class TplBrowseFolder;

class TfrmKyufuKanriData : public TfrmBase
{
    Q_OBJECT
public:
    // Messages go to prompter (null: message boxes); reports null means the report windows.
    explicit TfrmKyufuKanriData(Prompter *prompter = nullptr, QWidget *owner = nullptr,
                                KanriReports *reports = nullptr);
    ~TfrmKyufuKanriData() override;

    KyufuKanriDataLogic &logic() { return *m_logic; }

    TplButton *btnPrint;        // 様式11印刷
    TplButton *btnSoukatu;      // 総括票印刷
    TplButton *btnDataCreate;   // データ作成
    QGroupBox *GroupSeikyu;     // 請求条件
    QLineEdit *EditSeikyuMonth;
    TplButton *btnSeikyuBeforeMonth;
    TplButton *btnSeikyuNextMonth;
    QRadioButton *rbDensou;
    QRadioButton *rbFD;
    QLineEdit *EditDirectory;
    TplButton *btnSansyou;
    TplBrowseFolder *plBrowseFolder1;
    QLineEdit *EditFileName;
    QGroupBox *GroupHyouji;     // 表示条件
    QLineEdit *EditMonth;
    TplButton *btnBeforeMonth;
    TplButton *btnNextMonth;
    QComboBox *ComboBoxJigyousyo;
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
    void btnSansyouClick();
    void btnTeikyouSelectClick();
    void btnTeikyouUnSelectClick();
    void btnSakuseiTuikaClick();
    void btnSakuseiDelClick();
    void btnSakuseiAllDelClick();
    void btnNextMonthClick();
    void btnBeforeMonthClick();
    void btnSeikyuNextMonthClick();
    void btnSeikyuBeforeMonthClick();
    void EditMonthExit();
    void EditSeikyuMonthExit();

protected:
    void FormCreate();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Adapters;
    void buildLayout();
    void controlsToLogic();
    void logicToControls();
    void GridListMouseDown(Qt::MouseButton button, const QPoint &pos);
    template <class F> void run(F flow);

    FileNameValidator *m_fileNameValidator = nullptr;
    std::unique_ptr<Adapters> m_adapters;
    std::unique_ptr<KyufuKanriDataLogic> m_logic;
    bool m_busy = false;
};

extern TfrmKyufuKanriData *frmKyufuKanriData;
