// The 介護保険情報 page of the recipient screen: its layout and the wiring of its inputs to the
// certification editor.
#include "BitCheckBox.h"
#include "FormRiyousya.h"
#include "FormRiyousyaLogic.h"
#include "RiyousyaWidgets.h"
#include "SaNumEdit.h"
#include "UnitCodeTable.h"
#include "UnitGlobal.h"
#include "UnitGlobalGui.h"
#include "plButton.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using K = RiyousyaKaigodoLogic;

namespace {

// Makes a named button for a history page with a fixed 80×26 size, so the Clear, Add, Edit and
// Delete buttons of a row all have the same width.
TplButton *gridButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new TplButton(parent);
    b->setObjectName(name);
    b->CaptionA().SetCaption(caption);
    b->setFixedSize(80, 26);
    return b;
}

// A maxLength of 0 or less leaves QLineEdit's own limit in place. Callers pass the code lengths
// that the logic's check also demands: 6 for insurer numbers, 10 for the insured number and 8 for
// manager numbers.
QLineEdit *lineEdit(const QString &name, int maxLength, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// Type-ahead over the entrusted offices by the code they show.
class ItakuTypeAhead : public QObject
{
public:
    // It is parented to the combo, so it is deleted along with it. find maps the typed prefix to a
    // list index or to -1, and choose applies an index, including -1.
    ItakuTypeAhead(StateCombo *combo, std::function<int(const QString &)> find, std::function<void(int)> choose)
        : QObject(combo), m_find(std::move(find)), m_choose(std::move(choose))
    {
        combo->installEventFilter(this);
    }

protected:
    // Builds a code prefix from the keys typed while the combo has focus, and leaving the combo
    // starts over. Tab, Return, Escape and keys without printable text pass through to the combo.
    // Backspace and every printable key are swallowed here, so the combo's own letter search never
    // runs.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            m_typed.clear();
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // Backspace shortens the prefix. Once the prefix is empty, the wired finder returns -1,
        // and choose(-1) drops the choice, because the take-back below needs a non-empty prefix.
        if (key->key() == Qt::Key_Backspace) {
            m_typed.chop(1);
        } else if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Return || key->key() == Qt::Key_Escape
                   || key->text().isEmpty() || !key->text().at(0).isPrint()) {
            return false;
        } else {
            m_typed += key->text();
        }
        const int index = m_find(m_typed);
        // A key that leaves no matching code is taken back and swallowed, so the last match stays
        // chosen. Example: with codes 1301 and 1402, typing 1 then 3 picks 1301; a following 9
        // finds nothing, is removed from the prefix, and 1301 stays chosen.
        if (index < 0 && !m_typed.isEmpty()) {
            m_typed.chop(key->text().size());
            return true;
        }
        m_choose(index);
        return true;
    }

private:
    std::function<int(const QString &)> m_find;
    std::function<void(int)> m_choose;
    QString m_typed;
};

} // namespace

// Builds only the widgets; values, enabling and events come later from wireKaigodo and showLogic.
// The object names set here are the strings the logic puts in FocusField after a failed check,
// such as "EditHokensyaNo", so renaming a control moves it out of reach of that focus.
QWidget *TfrmRiyousya::buildKaigodoPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"TabSheetHoken"_s);
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QFrame(page);
    panel->setObjectName(u"PanelKaigoHoken"_s);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *g = new QGridLayout(panel);
    g->setContentsMargins(8, 6, 8, 6);
    g->setVerticalSpacing(4);

    ComboBoxHokensya = new StateCombo(panel);
    ComboBoxHokensya->setObjectName(u"ComboBoxHokensya"_s);
    EditHokensyaNo = lineEdit(u"EditHokensyaNo"_s, 6, panel);
    EditHiHokensyaNo = lineEdit(u"EditHiHokensyaNo"_s, 10, panel);
    EditKyufuRitu = new TSaNumEdit(panel);
    EditKyufuRitu->setObjectName(u"EditKyufuRitu"_s);
    // The rate is a plain whole number of at most three digits, with no comma and no sign.
    EditKyufuRitu->SetIntegerLength(3);
    EditKyufuRitu->SetComma(false);
    EditKyufuRitu->SetMinus(false);
    EditKyufuRitu->setFixedWidth(50);
    g->addWidget(CaptionLabel(u"保険者名"_s, panel), 0, 0);
    g->addWidget(ComboBoxHokensya, 0, 1);
    g->addWidget(CaptionLabel(u"保険者番号"_s, panel), 0, 2);
    g->addWidget(EditHokensyaNo, 0, 3);
    g->addWidget(CaptionLabel(u"被保険者番号"_s, panel), 0, 4);
    g->addWidget(EditHiHokensyaNo, 0, 5);
    auto *rate = new QHBoxLayout;
    rate->addWidget(CaptionLabel(u"給付率"_s, panel));
    rate->addWidget(EditKyufuRitu);
    rate->addWidget(new QLabel(u"％"_s, panel));
    g->addLayout(rate, 0, 6);

    auto *groupKyotaku = new QGroupBox(u"居宅サービス計画作成者"_s, panel);
    groupKyotaku->setObjectName(u"GroupKyotaku"_s);
    auto *gk = new QGridLayout(groupKyotaku);
    rbKyoytaku = new QRadioButton(u"居宅介護支援事業所"_s, groupKyotaku);
    rbKyoytaku->setObjectName(u"rbKyoytaku"_s);
    rbHiHokensya = new QRadioButton(u"被保険者"_s, groupKyotaku);
    rbHiHokensya->setObjectName(u"rbHiHokensya"_s);
    rbYobo = new QRadioButton(u"介護予防支援事業所"_s, groupKyotaku);
    rbYobo->setObjectName(u"rbYobo"_s);
    ComboBoxKyotaku = new StateCombo(groupKyotaku);
    ComboBoxKyotaku->setObjectName(u"ComboBoxKyotaku"_s);
    EditKyotakuTantouCode = lineEdit(u"EditKyotakuTantouCode"_s, 8, groupKyotaku);
    // Manager items are tab-separated id, number and name. The combo shows the third field, the
    // name, while the number goes into EditKyotakuTantouCode when a manager is chosen.
    ComboBoxKyotakuTantou = new StateCombo(groupKyotaku, [](const QString &item) {
        return GetDelimitedField(u"\t"_s, 2, item);
    });
    ComboBoxKyotakuTantou->setObjectName(u"ComboBoxKyotakuTantou"_s);
    EditSakuseiIraiBi = dateEdit(u"EditSakuseiIraiBi"_s, groupKyotaku);
    auto *radios = new QHBoxLayout;
    radios->addWidget(rbKyoytaku);
    radios->addWidget(rbHiHokensya);
    radios->addWidget(rbYobo);
    radios->addWidget(new QLabel(u"サービス計画"_s, groupKyotaku));
    radios->addStretch();
    gk->addLayout(radios, 0, 0, 1, 6);
    gk->addWidget(CaptionLabel(u"事業所名"_s, groupKyotaku), 1, 0);
    gk->addWidget(ComboBoxKyotaku, 1, 1, 1, 2);
    gk->addWidget(CaptionLabel(u"担当者名"_s, groupKyotaku), 1, 3);
    gk->addWidget(EditKyotakuTantouCode, 1, 4);
    gk->addWidget(ComboBoxKyotakuTantou, 1, 5);
    gk->addWidget(CaptionLabel(u"作成依頼届出日"_s, groupKyotaku), 2, 0);
    auto *iraibi = new QHBoxLayout;
    iraibi->addWidget(EditSakuseiIraiBi);
    iraibi->addWidget(calendarButton(u"btnSakuseiIraiBi"_s, EditSakuseiIraiBi, groupKyotaku));
    iraibi->addStretch();
    gk->addLayout(iraibi, 2, 1, 1, 2);
    g->addWidget(groupKyotaku, 1, 0, 1, 7);

    auto *kubunPanel = new QWidget(panel);
    kubunPanel->setObjectName(u"Panel9"_s);
    auto *kp = new QHBoxLayout(kubunPanel);
    kp->setContentsMargins(0, 0, 0, 0);
    // wireKaigodo turns the position of these radios into SinseiKubun 1 to 4. writeRow then maps
    // that value to a code through SinseiKubunTable at value minus one, so this order must not
    // change.
    for (auto [rb, name, caption] : {std::tuple{&rbSinseiNew, u"rbSinseiNew"_s, u"新規"_s},
                                     {&rbSinseiUp, u"rbSinseiUp"_s, u"更新"_s},
                                     {&rbSinseiChange, u"rbSinseiChange"_s, u"変更"_s},
                                     {&rbSinseiChuu, u"rbSinseiChuu"_s, u"申請中"_s}}) {
        *rb = new QRadioButton(caption, kubunPanel);
        (*rb)->setObjectName(name);
        kp->addWidget(*rb);
    }
    ComboBoxKaigodo = new StateCombo(panel);
    ComboBoxKaigodo->setObjectName(u"ComboBoxKaigodo"_s);
    ComboBoxKaigodo->setMaxVisibleItems(9);
    g->addWidget(CaptionLabel(u"申請区分"_s, panel), 2, 0);
    g->addWidget(kubunPanel, 2, 1, 1, 2);
    g->addWidget(CaptionLabel(u"要介護度"_s, panel), 2, 3);
    g->addWidget(ComboBoxKaigodo, 2, 4);

    EditSupplyStart = dateEdit(u"EditSupplyStart"_s, panel);
    EditSupplyEnd = dateEdit(u"EditSupplyEnd"_s, panel);
    EditSinseiDate = dateEdit(u"EditSinseiDate"_s, panel);
    EditNinteiDate = dateEdit(u"EditNinteiDate"_s, panel);
    auto *period = new QHBoxLayout;
    period->addWidget(EditSupplyStart);
    period->addWidget(calendarButton(u"btnSupplyStart"_s, EditSupplyStart, panel));
    period->addWidget(new QLabel(u"から"_s, panel));
    period->addWidget(EditSupplyEnd);
    period->addWidget(calendarButton(u"btnSupplyEnd"_s, EditSupplyEnd, panel));
    period->addStretch();
    g->addWidget(CaptionLabel(u"有効期限"_s, panel), 3, 0);
    g->addLayout(period, 3, 1, 1, 3);
    auto *dates = new QHBoxLayout;
    dates->addWidget(CaptionLabel(u"申請日"_s, panel));
    dates->addWidget(EditSinseiDate);
    dates->addWidget(calendarButton(u"btnSinseiDate"_s, EditSinseiDate, panel));
    dates->addWidget(CaptionLabel(u"認定日"_s, panel));
    dates->addWidget(EditNinteiDate);
    dates->addWidget(calendarButton(u"btnNinteiDate"_s, EditNinteiDate, panel));
    g->addLayout(dates, 3, 4, 1, 3);

    chkItakuSien = new TBitCheckBox(u"委託居宅支援事業者"_s, panel);
    chkItakuSien->setObjectName(u"chkItakuSien"_s);
    auto *groupItaku = new QGroupBox(panel);
    groupItaku->setObjectName(u"GroupItaku"_s);
    auto *gi = new QHBoxLayout(groupItaku);
    ComboBoxItakuJigyousyo = new StateCombo(groupItaku, CodeBarName);
    ComboBoxItakuJigyousyo->setObjectName(u"ComboBoxItakuJigyousyo"_s);
    // Tab skips this combo; it gets focus only by a click, and typing into it goes through
    // ItakuTypeAhead.
    ComboBoxItakuJigyousyo->setFocusPolicy(Qt::ClickFocus);
    ComboBoxItakuJigyousyo->setMinimumContentsLength(24);
    EditItajiTantouCode = lineEdit(u"EditItajiTantouCode"_s, 8, groupItaku);
    // Only digits can be typed into the entrusted manager number.
    EditItajiTantouCode->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), EditItajiTantouCode));
    ComboBoxItakuTantou = new StateCombo(groupItaku, [](const QString &item) {
        return GetDelimitedField(u"\t"_s, 2, item);
    });
    ComboBoxItakuTantou->setObjectName(u"ComboBoxItakuTantou"_s);
    gi->addWidget(CaptionLabel(u"事業所名"_s, groupItaku));
    gi->addWidget(ComboBoxItakuJigyousyo, 1);
    gi->addWidget(CaptionLabel(u"担当者名"_s, groupItaku));
    gi->addWidget(EditItajiTantouCode);
    gi->addWidget(ComboBoxItakuTantou);
    g->addWidget(chkItakuSien, 4, 0, 1, 2);
    g->addWidget(groupItaku, 5, 0, 1, 5);
    EditShisetsuSyozaiHokensyaNo = lineEdit(u"EditShisetsuSyozaiHokensyaNo"_s, 6, panel);
    // This edit is reached only by clicking, not by Tab.
    EditShisetsuSyozaiHokensyaNo->setFocusPolicy(Qt::ClickFocus);
    auto *shisetsu = new QHBoxLayout;
    shisetsu->addWidget(CaptionLabel(u"施設所在保険者番号"_s, panel));
    shisetsu->addWidget(EditShisetsuSyozaiHokensyaNo);
    g->addLayout(shisetsu, 5, 5, 1, 2);
    v->addWidget(panel);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(u"※介護保険情報を入力した場合には『追加』または『編集』ボタンで登録してください。"_s, page));
    buttons->addStretch();
    btnKaigoClear = gridButton(u"btnKaigoClear"_s, u"クリア"_s, page);
    btnKaigoAdd = gridButton(u"btnKaigoAdd"_s, u"追　加"_s, page);
    btnKaigoEdit = gridButton(u"btnKaigoEdit"_s, u"編　集"_s, page);
    btnKaigoDel = gridButton(u"btnKaigoDel"_s, u"削　除"_s, page);
    for (TplButton *b : {btnKaigoClear, btnKaigoAdd, btnKaigoEdit, btnKaigoDel})
        buttons->addWidget(b);
    v->addLayout(buttons);

    // The header order has to match the logic's Col indices, because each history row is filled by
    // those indices.
    GridKaigoHoken = new HistoryGrid({{u"NO."_s, 32},
                                      {u"申請日"_s, 112},
                                      {u"申請区分"_s, 103},
                                      {u"要介護度"_s, 76},
                                      {u"給付率"_s, 53},
                                      {u"保険者番号"_s, -1},
                                      {u"被保険者番号"_s, -1},
                                      {u"居宅サービス作成者"_s, -1},
                                      {u"居宅事業所"_s, -1},
                                      {u"居宅担当者番号"_s, -1},
                                      {u"有効期間開始日"_s, 112},
                                      {u"有効期間終了日"_s, 112},
                                      {u"作成依頼届出日"_s, 112},
                                      {u"認定日"_s, 112},
                                      {u"委託居宅支援事業者"_s, -1},
                                      {u"委託事業所ID"_s, -1},
                                      {u"委託事業所担当番号"_s, -1},
                                      {u"施設所在保険者番号"_s, -1}},
                                     page);
    GridKaigoHoken->setObjectName(u"GridKaigoHoken"_s);
    // Stored rows keep the raw codes. These converters show the names of 申請区分 and 要介護度 in those
    // two columns instead.
    GridKaigoHoken->setCellNames(K::ColSinseiKubun, [](const QString &c) { return GetSinseiKubunName(c.toInt()); });
    GridKaigoHoken->setCellNames(K::ColKaigodo, [](const QString &c) { return GetKaigodoName201404(c.toInt()); });
    v->addWidget(GridKaigoHoken, 1);
    return page;
}

// Connects the page to m_logic->Kaigo. Bound inputs write their field and raise FlagKaigo, and
// choices call the logic handler that refills the dependent lists. Actions that change what other
// controls show end with showLogic. The lambdas hold k by reference, so m_logic must outlive these
// connections.
void TfrmRiyousya::wireKaigodo()
{
    K &k = m_logic->Kaigo;
    for (auto [e, field] : {std::pair{EditHokensyaNo, &k.HokensyaNo}, {EditHiHokensyaNo, &k.HiHokensyaNo},
                            {EditKyotakuTantouCode, &k.KyotakuTantouCode}, {EditItajiTantouCode, &k.ItajiTantouCode},
                            {EditShisetsuSyozaiHokensyaNo, &k.ShisetsuSyozaiHokensyaNo}})
        bindText(e, field, FlagKaigo);
    for (auto [e, field] : {std::pair{EditSakuseiIraiBi, &k.SakuseiIraiBi}, {EditSupplyStart, &k.SupplyStart},
                            {EditSupplyEnd, &k.SupplyEnd}, {EditSinseiDate, &k.SinseiDate},
                            {EditNinteiDate, &k.NinteiDate}}) {
        bindText(e, field, FlagKaigo);
        // Date edits are also registered in m_dates, which feeds the handling done when a date
        // edit is left (see dateExit).
        m_dates.insert(e, field);
    }
    bindNum(EditKyufuRitu, &k.KyufuRitu, FlagKaigo);
    // Picking an insurer copies its number into HokensyaNo, and the combo is then matched back to
    // that number.
    bindCombo(ComboBoxHokensya, &k.Hokensya, FlagKaigo, [&k] { k.hokensyaChosen(); });
    bindCombo(ComboBoxKaigodo, &k.Kaigodo, FlagKaigo);
    bindCombo(ComboBoxKyotaku, &k.Kyotaku, FlagKaigo, [&k] { k.kyotakuChosen(); });
    bindCombo(ComboBoxKyotakuTantou, &k.KyotakuTantou, FlagKaigo, [&k] { k.kyotakuTantouChosen(); });
    bindCombo(ComboBoxItakuJigyousyo, &k.ItakuJigyousyo, FlagKaigo, [&k] { k.itakuJigyousyoChosen(); });
    bindCombo(ComboBoxItakuTantou, &k.ItakuTantou, FlagKaigo, [&k] { k.itakuTantouChosen(); });
    // An index of -1 from the type-ahead only drops the office choice. A real index also reloads
    // the entrusted managers for that office. In both cases the section is marked modified and the
    // controls are redrawn.
    new ItakuTypeAhead(
        ComboBoxItakuJigyousyo, [&k](const QString &prefix) { return k.findItakuByCode(prefix); },
        [this, &k](int index) {
            k.ItakuJigyousyo.ItemIndex = index;
            if (index >= 0)
                k.itakuJigyousyoChosen();
            k.Modified = true;
            showLogic();
        });

    // Radio i passes i + 1, so the three plan makers become 1, 2 and 3. keikakuClicked then
    // reloads or empties the office list and enables or disables it, which is why showLogic
    // follows.
    const QList<QRadioButton *> plan{rbKyoytaku, rbHiHokensya, rbYobo};
    for (int i = 0; i < plan.size(); ++i)
        connect(plan[i], &QRadioButton::clicked, this, [this, &k, i] {
            k.keikakuClicked(i + 1);
            showLogic();
        });
    const QList<QRadioButton *> kubun{rbSinseiNew, rbSinseiUp, rbSinseiChange, rbSinseiChuu};
    // Only the stored kubun changes here and no other control depends on it, so no redraw is
    // needed.
    for (int i = 0; i < kubun.size(); ++i)
        connect(kubun[i], &QRadioButton::clicked, this, [&k, i] {
            k.SinseiKubun = i + 1;
            k.Modified = true;
        });
    // Turning the box on enables the entrusted combos. Turning it off also clears the chosen
    // office, the manager and the manager number, which showLogic then shows.
    connect(chkItakuSien, &QCheckBox::clicked, this, [this, &k](bool on) {
        k.itakuSienClicked(on);
        showLogic();
    });

    // Clear and Delete write no text, so they skip the Shift-JIS check. Add and Edit check the
    // page's edits first, and only then does the logic run its own check.
    bindButton(btnKaigoClear, [&k] { k.clear(); });
    bindButton(btnKaigoAdd, [this] { m_logic->kaigoAdd(); }, kaigoEdits());
    bindButton(btnKaigoEdit, [this] { m_logic->kaigoEdit(); }, kaigoEdits());
    bindButton(btnKaigoDel, [this] { m_logic->kaigoDelete(); });
    // Grid row 2 holds history row 0, so row - 2 is the index. Selections that arrive while
    // m_syncing is set are ignored. A click on the row that is already selected is also ignored,
    // because it would reload the stored values over unsaved edits in the inputs.
    connect(GridKaigoHoken, &TStringGridEx::cellSelected, this, [this, &k](int, int row) {
        if (m_syncing || row - 2 == k.Grid.Selected)
            return;
        k.selectRow(row - 2);
        showLogic();
    });
}
