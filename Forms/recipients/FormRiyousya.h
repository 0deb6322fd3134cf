#pragma once
// 利用者情報詳細: one care recipient with the basic data and three history pages (介護保険情報,
// サービス事業所情報, 公費・社福軽減情報). What it decides lives in RiyousyaLogic; this widget
// lays the inputs out, copies what the user did into the logic, shows the logic's state and puts
// the focus where a check asks for it. The pages are built in FormRiyousyaKaigodo.cpp and
// FormRiyousyaService.cpp.

#include "FormBase.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>

class HistoryGrid;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class RiyousyaLogic;
class StateCombo;
class TBitCheckBox;
class TSaNumEdit;
class TShineSpeedButton;
class TfrmCarender;
class TfrmJigyousyo_201504;
class TplButton;
struct ComboState;
struct ScreenContext;

class TfrmRiyousya : public TfrmBase
{
    Q_OBJECT
public:
    // Today comes from the context's clock.
    explicit TfrmRiyousya(ScreenContext &context, QWidget *owner = nullptr);
    ~TfrmRiyousya() override;

    // The entry: -1 for a new recipient, else its id.
    void LoadRiyousya(int riyousyaId);
    RiyousyaLogic &logic() { return *m_logic; }

    // Basic data.
    TplButton *btnSave;
    TplButton *btnNew;
    TBitCheckBox *chkList;
    TBitCheckBox *chkKyufuNonCopy;
    QLineEdit *EditName_1, *EditName_2, *EditKana, *EditBirthDay, *EditTelNo, *EditPostNo, *EditAddress_1,
        *EditAddress_2;
    QRadioButton *rbOtoko, *rbOnna;
    QLabel *LabelNenrei;
    TShineSpeedButton *sbHoken, *sbService, *sbKouhi;
    QStackedWidget *PageControl1;
    QWidget *TabSheetHoken, *TabSheetService, *TabSheetKouhi;

    // 介護保険情報.
    StateCombo *ComboBoxHokensya, *ComboBoxKyotaku, *ComboBoxKyotakuTantou, *ComboBoxKaigodo,
        *ComboBoxItakuJigyousyo, *ComboBoxItakuTantou;
    QLineEdit *EditHokensyaNo, *EditHiHokensyaNo, *EditKyotakuTantouCode, *EditSakuseiIraiBi, *EditSupplyStart,
        *EditSupplyEnd, *EditSinseiDate, *EditNinteiDate, *EditItajiTantouCode, *EditShisetsuSyozaiHokensyaNo;
    TSaNumEdit *EditKyufuRitu;
    QRadioButton *rbKyoytaku, *rbHiHokensya, *rbYobo, *rbSinseiNew, *rbSinseiUp, *rbSinseiChange, *rbSinseiChuu;
    TBitCheckBox *chkItakuSien;
    HistoryGrid *GridKaigoHoken;
    TplButton *btnKaigoClear, *btnKaigoAdd, *btnKaigoEdit, *btnKaigoDel;

    // サービス情報.
    StateCombo *ComboBoxService, *ComboBoxJigyousyo, *ComboBoxIdouJiyu, *ComboBoxServiceChuusi;
    QLineEdit *EditServiceDate;
    TplButton *btnJigyousyo;
    HistoryGrid *GridService;
    TplButton *btnServiceClear, *btnServiceAdd, *btnServiceEdit, *btnServiceDel;

    // 公費情報 and 社福軽減情報.
    StateCombo *ComboBoxKouhi;
    TSaNumEdit *EditKouhiKyufuRitu, *EditKouhiFutanNo, *EditKouhiJikoFutan, *EditKeigenKyufuRitu;
    QLineEdit *EditKouhiJyukyuNo, *EditKouhiStartDate, *EditKouhiEndDate, *EditKeigenStartDate, *EditKeigenEndDate;
    HistoryGrid *GridKouhi, *GridKeigen;
    TplButton *btnKouhiClear, *btnKouhiAdd, *btnKouhiEdit, *btnKouhiDel;
    TplButton *btnKeigenClear, *btnKeigenAdd, *btnKeigenEdit, *btnKeigenDel;

    // Answers the pending-sections question instead of the warning dialog (tests).
    std::function<bool(const QString &list)> PendingQuestion;

    // Whether the establishment screen was opened from the service page.
    bool JigyousyoPending = false;

signals:
    // The screen closed, back at its opener: added, whether it inserted the recipient.
    void closed(bool added);

public slots:
    void btnSaveClick();
    void btnNewClick();
    void btnEndClick() override;
    void sbHokenClick();
    void sbServiceClick();
    void sbKouhiClick();
    // 事業所登録: opens the establishment screen for a new establishment, owned by this screen; the
    // service page refills its establishment list when this screen is shown again.
    void btnJigyousyoClick();

protected:
    bool FormCloseQuery() override;
    void FormClose() override;
    void FormActivate() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Warning;
    enum Flag { FlagBasic, FlagKaigo, FlagService, FlagKouhi, FlagKeigen };

    void buildBasic(QWidget *panel);
    QWidget *buildKaigodoPage();
    QWidget *buildServicePage();
    QWidget *buildKouhiPage();
    void wireKaigodo();
    void wireService();
    void wireKouhi();

    // Inputs bound to logic fields: a user edit writes the field and sets the flag.
    void bindText(QLineEdit *edit, QString *field, Flag flag);
    void bindNum(TSaNumEdit *edit, QString *field, Flag flag);
    void bindCombo(StateCombo *combo, ComboState *state, Flag flag, std::function<void()> chosen = {});
    // A section's button: its edits are checked for characters Shift-JIS cannot hold first.
    void bindButton(TplButton *button, std::function<void()> action, const QList<QLineEdit *> &checked = {});
    // The maximum lengths and the refusal of characters without a Shift-JIS form, for every edit.
    void guardTexts();
    QList<QLineEdit *> basicEdits() const;
    QList<QLineEdit *> kaigoEdits() const;
    QList<QLineEdit *> kouhiEdits() const;
    // A date edit: normalised when left, error colour when it is no date.
    void dateExit(QLineEdit *edit, QString *field);
    bool *flag(Flag f);
    void showPage(TShineSpeedButton *button);
    QLineEdit *dateEdit(const QString &name, QWidget *parent);
    QWidget *calendarButton(const QString &name, QLineEdit *edit, QWidget *parent);
    void selectDate(QLineEdit *edit);

    // Logic -> controls, and the focus a check asked for.
    void showLogic();
    void applyFocus();
    void fillJigyousyoList();

    ScreenContext &m_context;
    std::unique_ptr<Warning> m_warning;
    std::unique_ptr<RiyousyaLogic> m_logic;
    QHash<QLineEdit *, QString *> m_texts;
    QHash<TSaNumEdit *, QString *> m_nums;
    QHash<StateCombo *, ComboState *> m_combos;
    QHash<QLineEdit *, QString *> m_dates;
    bool m_syncing = false;
    bool m_futanNoRefusalPending = false; // a refusal of EditKouhiFutanNo is on its way
    bool m_shown = false;
    QPointer<TfrmCarender> m_carender;          // made for each date chosen, freed when it closes
    QPointer<TfrmJigyousyo_201504> m_jigyousyo; // made once, freed when it closes
};
