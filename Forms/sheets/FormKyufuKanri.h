#pragma once
// 給付管理票作成: one recipient's benefit-management sheet for one service month: the insured
// person, the care level and its limit, the limit period, the care managers, from April 2015 the
// choice 七の二 / 七の三, the 作成区分 and the service lines with their total against the limit.
// Opened by the sheet list; saves, prints and reports the saved state back to the list. What it
// decides lives in KyufuKanriLogic.

#include "FormBase.h"
#include "FormKyufuKanriLogic.h"
#include "KeisanMsgNotice.h"

#include <QPointer>

#include <functional>

#include <memory>

class Clock;
class Prompter;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TBlinkLabel;
class TSaNumEdit;
class TStringGridEx;
class Trpt8222;
class Trpt8222_201504;
struct ScreenContext;

class TfrmKyufuKanri : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmKyufuKanri(ScreenContext &context, QWidget *owner = nullptr);
    ~TfrmKyufuKanri() override;

    // The list's entry: the snapshot and the month.
    void LoadKyufuKanri(const TKyufuKanriRecord &record, int kyufuMonth);
    bool SaveKyufuKanri(bool silent);
    KyufuKanriLogic &logic() { return *m_logic; }
    // The sheet 印刷 opened for a month before or from April 2015, while it is open.
    Trpt8222 *Shown8222() const;
    Trpt8222_201504 *Shown8222_201504() const;
    bool BackFromRiyousya = false;
    // Builds the recipient's snapshot again from the masters, as the opener (the sheet list) builds
    // it; used when the sheet comes back from 利用者情報. Unset: the sheet keeps what it has.
    std::function<bool(int riyousyaId, TKyufuKanriRecord &record)> RebuildRecord;
    // Answers the question about a line typed and not added, instead of the recipient screen's
    // warning dialog (tests); gets the list of what is pending.
    std::function<bool(const QString &list)> PendingQuestion;

    // Title bar.
    TplButton *btnSave, *btnPrint, *btnRiyousya;
    // Left column.
    QLabel *PanelMonth;
    QComboBox *ComboBoxSakusei;
    TStringGridEx *GridJigyousyo;
    // Shown in the empty establishment list: where the recipient's establishments are added.
    QLabel *LabelJigyousyoEmpty;
    // 利用者情報.
    QLabel *PanelHihokensyaNo, *PanelName, *PanelHokensyaNo;
    QComboBox *ComboBoxKaigodo;
    QLineEdit *EditGendogakuStartDate, *EditGendogakuEndDate;
    TSaNumEdit *EditSikyuGendo;
    QLabel *PanelKouhiFutanNo, *PanelKyotakuJigyousyoNo, *PanelKeikakuSakusei, *PanelKyotakuJigyousyoName;
    QComboBox *ComboBoxKyotakuTantou;
    // 委託先情報.
    QComboBox *ComboBoxItakuJigyousyo, *ComboBoxItakuTantou;
    // 介護支援 (from April 2015).
    QWidget *PanelKaigoSien_1, *PanelKaigoSien_2;
    QRadioButton *rb7_2, *rb7_3;
    // サービス情報.
    QWidget *PanelService;
    QLabel *PanelJigyousyoCode, *PanelJigyousyoName, *PanelJigyousyoKubun, *PanelJigyousyoID;
    QComboBox *ComboBoxServiceClass;
    TSaNumEdit *EditTaniSu;
    TplButton *btnAdd, *btnEdit, *btnDel, *btnClear;
    QLabel *LabelGoukeiTani;
    TBlinkLabel *BlinkLabel1;
    TStringGridEx *GridService;

signals:
    // The sheet's 作成区分 or the recipient's count of non-service lines changed.
    void listStatusChanged(int sakusei, int nonServiceNo);
    // The screen closed: whether the sheet was saved while it was open, and the sheet as it is.
    void closedWithRecord(bool saved, const TKyufuKanriRecord &record);

public slots:
    void btnSaveClick();
    void btnPrintClick();
    void btnRiyousyaClick();
    void btnAddClick();
    void btnEditClick();
    void btnDelClick();
    void btnClearClick();
    void GridJigyousyoDblClick();
    void GridServiceDblClick();
    void ComboBoxItakuJigyousyoChange(int index);
    void ComboBoxKaigodoChange(int index);

protected:
    bool FormCloseQuery() override;
    void FormClose() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    QWidget *buildRiyousya(QWidget *parent);
    QWidget *buildItaku(QWidget *parent);
    QWidget *buildKaigoSien(QWidget *parent);
    QWidget *buildService(QWidget *parent);
    void controlsToLogic();
    void showHeader();
    void showJigyousyo();
    void showLines();
    void showSakusei();
    void showLineInputs();
    void showTotal();
    void showButtons();
    void focusTo(KyufuKanriLogic::Focus focus);
    void gendoDateExit(QLineEdit *edit);

    ScreenContext &m_context;
    Prompter &m_prompter;
    const Clock &m_clock;
    TKeisanMsgNotice m_notice; // the reports' "preparing" notice, owned by this screen
    std::unique_ptr<KyufuKanriLogic> m_logic;
    QPointer<TfrmBase> m_riyousya; // 利用者情報's recipient screen while it is open
    // 印刷's sheet, one window per layout, made at its first print and shown again after.
    QPointer<Trpt8222> m_8222;
    QPointer<Trpt8222_201504> m_8222_201504;
};
