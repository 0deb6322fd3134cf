// The サービス情報 and 公費・社福軽減情報 pages of the recipient screen: their layout and the
// wiring of their inputs to the service, public-expense and reduction editors.
#include "FormRiyousya.h"
#include "FormRiyousyaLogic.h"
#include "RiyousyaWidgets.h"
#include "SaNumEdit.h"
#include "UnitCodeTable.h"
#include "UnitGlobal.h"
#include "plButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Every section button is 26 pixels high; only the width varies, 80 unless given.
TplButton *button(const QString &name, const QString &caption, QWidget *parent, int width = 80)
{
    auto *b = new TplButton(parent);
    b->setObjectName(name);
    b->CaptionA().SetCaption(caption);
    b->setFixedSize(width, 26);
    return b;
}

// Width grows with the digit count: 3 digits give 3 * 11 + 16 = 49 pixels, 8 digits 104.
TSaNumEdit *numEdit(const QString &name, int digits, bool comma, QWidget *parent)
{
    auto *e = new TSaNumEdit(parent);
    e->setObjectName(name);
    e->SetIntegerLength(digits);
    e->SetComma(comma);
    e->SetMinus(false);
    e->setFixedWidth(digits * 11 + 16);
    return e;
}

// The leading stretch pushes the buttons to the right edge of the row.
QHBoxLayout *buttonRow(std::initializer_list<TplButton *> buttons)
{
    auto *h = new QHBoxLayout;
    h->addStretch();
    for (TplButton *b : buttons)
        h->addWidget(b);
    return h;
}

// The vertical caption of a section ("公　費　情　報").
QLabel *sideCaption(const QString &text, QWidget *parent)
{
    QString vertical;
    for (const QChar c : text)
        if (c != u'　')
            vertical += c + u"\n"_s;
    auto *l = new QLabel(vertical.trimmed(), parent);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedWidth(28);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

} // namespace

// Builds the サービス情報 page: the input panel (kind, establishment, reason, date, reason for
// stopping), the button row and the history grid; the widgets are stored in members that
// wireService then binds.
QWidget *TfrmRiyousya::buildServicePage()
{
    auto *page = new QWidget;
    page->setObjectName(u"TabSheetService"_s);
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QFrame(page);
    panel->setObjectName(u"Panel15"_s);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *g = new QGridLayout(panel);
    ComboBoxService = new StateCombo(panel);
    ComboBoxService->setObjectName(u"ComboBoxService"_s);
    ComboBoxJigyousyo = new StateCombo(panel, CodeBarName);
    ComboBoxJigyousyo->setObjectName(u"ComboBoxJigyousyo"_s);
    // Room for 30 characters, since establishment names are shown in this combo.
    ComboBoxJigyousyo->setMinimumContentsLength(30);
    btnJigyousyo = button(u"btnJigyousyo"_s, u"事業所登録"_s, panel, 100);
    ComboBoxIdouJiyu = new StateCombo(panel);
    ComboBoxIdouJiyu->setObjectName(u"ComboBoxIdouJiyu"_s);
    EditServiceDate = dateEdit(u"EditServiceDate"_s, panel);
    ComboBoxServiceChuusi = new StateCombo(panel);
    ComboBoxServiceChuusi->setObjectName(u"ComboBoxServiceChuusi"_s);
    g->addWidget(CaptionLabel(u"サービス種類"_s, panel), 0, 0);
    g->addWidget(ComboBoxService, 0, 1);
    g->addWidget(CaptionLabel(u"サービス事業所"_s, panel), 0, 2);
    g->addWidget(ComboBoxJigyousyo, 0, 3);
    g->addWidget(btnJigyousyo, 0, 4);
    g->addWidget(CaptionLabel(u"異動事由区分"_s, panel), 1, 0);
    g->addWidget(ComboBoxIdouJiyu, 1, 1);
    auto *date = new QHBoxLayout;
    date->addWidget(CaptionLabel(u"日付"_s, panel));
    date->addWidget(EditServiceDate);
    date->addWidget(calendarButton(u"btnServiceDate"_s, EditServiceDate, panel));
    date->addWidget(CaptionLabel(u"中止理由"_s, panel));
    date->addWidget(ComboBoxServiceChuusi);
    date->addStretch();
    // The date, calendar button and 中止理由 share one row spanning grid columns 2 to 4.
    g->addLayout(date, 1, 2, 1, 3);
    // The empty column 5 takes the spare width, so the inputs keep their sizes on the left.
    g->setColumnStretch(5, 1);
    v->addWidget(panel);
    btnServiceClear = button(u"btnServiceClear"_s, u"クリア"_s, page);
    btnServiceAdd = button(u"btnServiceAdd"_s, u"追　加"_s, page);
    btnServiceEdit = button(u"btnServiceEdit"_s, u"編　集"_s, page);
    btnServiceDel = button(u"btnServiceDel"_s, u"削　除"_s, page);
    v->addLayout(buttonRow({btnServiceClear, btnServiceAdd, btnServiceEdit, btnServiceDel}));
    // Column widths in pixels; the last column gets -1.
    GridService = new HistoryGrid({{u"NO."_s, 31},
                                   {u"サービス事業所"_s, 270},
                                   {u"異動事由"_s, 69},
                                   {u"日付"_s, 121},
                                   {u"中止理由"_s, 93},
                                   {u"サービス種類"_s, -1}},
                                  page);
    GridService->setObjectName(u"GridService"_s);
    // The establishment cell holds id, code and name separated by tabs; JigyousyoDisplayName turns
    // it into the name or a deleted-establishment text.
    GridService->setCellNames(RiyousyaServiceLogic::ColJigyousyo, RiyousyaServiceLogic::JigyousyoDisplayName);
    // Reason cells hold numeric codes and are shown by their names.
    GridService->setCellNames(RiyousyaServiceLogic::ColIdouJiyu, [](const QString &c) { return GetIdouJiyuuName(c.toInt()); });
    GridService->setCellNames(RiyousyaServiceLogic::ColChuusi, [](const QString &c) { return GetChuusiRiyuuName(c.toInt()); });
    // The grid takes the remaining height of the page.
    v->addWidget(GridService, 1);
    return page;
}

// Builds the 公費・社福軽減情報 page with two framed sections, public expense above and reduction below,
// each with a vertical side caption, its inputs, a button row and its own grid.
QWidget *TfrmRiyousya::buildKouhiPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"TabSheetKouhi"_s);
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);

    auto *kouhi = new QFrame(page);
    kouhi->setObjectName(u"Panel3"_s);
    kouhi->setFrameShape(QFrame::StyledPanel);
    auto *kh = new QHBoxLayout(kouhi);
    kh->addWidget(sideCaption(u"公　費　情　報"_s, kouhi));
    auto *kv = new QVBoxLayout;
    auto *kg = new QGridLayout;
    ComboBoxKouhi = new StateCombo(kouhi);
    ComboBoxKouhi->setObjectName(u"ComboBoxKouhi"_s);
    ComboBoxKouhi->setMinimumContentsLength(24);
    EditKouhiKyufuRitu = numEdit(u"EditKouhiKyufuRitu"_s, 3, false, kouhi);
    EditKouhiFutanNo = numEdit(u"EditKouhiFutanNo"_s, 8, false, kouhi);
    EditKouhiJyukyuNo = new QLineEdit(kouhi);
    EditKouhiJyukyuNo->setObjectName(u"EditKouhiJyukyuNo"_s);
    // The recipient number is plain text limited to 7 characters; the other numbers use TSaNumEdit
    // with digit limits.
    EditKouhiJyukyuNo->setMaxLength(7);
    EditKouhiStartDate = dateEdit(u"EditKouhiStartDate"_s, kouhi);
    EditKouhiEndDate = dateEdit(u"EditKouhiEndDate"_s, kouhi);
    // The co-payment amount is the only number shown with commas, 8 digits.
    EditKouhiJikoFutan = numEdit(u"EditKouhiJikoFutan"_s, 8, true, kouhi);
    kg->addWidget(CaptionLabel(u"公費情報"_s, kouhi), 0, 0);
    kg->addWidget(ComboBoxKouhi, 0, 1, 1, 3);
    auto *rate = new QHBoxLayout;
    rate->addWidget(CaptionLabel(u"給付率"_s, kouhi));
    rate->addWidget(EditKouhiKyufuRitu);
    rate->addWidget(new QLabel(u"％"_s, kouhi));
    kg->addLayout(rate, 0, 4);
    kg->addWidget(CaptionLabel(u"負担者番号"_s, kouhi), 1, 0);
    kg->addWidget(EditKouhiFutanNo, 1, 1);
    kg->addWidget(CaptionLabel(u"受給者番号"_s, kouhi), 1, 2);
    kg->addWidget(EditKouhiJyukyuNo, 1, 3);
    auto *period = new QHBoxLayout;
    period->addWidget(EditKouhiStartDate);
    period->addWidget(calendarButton(u"btnKouhiStartDate"_s, EditKouhiStartDate, kouhi));
    period->addWidget(new QLabel(u"から"_s, kouhi));
    period->addWidget(EditKouhiEndDate);
    period->addWidget(calendarButton(u"btnKouhiEndDate"_s, EditKouhiEndDate, kouhi));
    period->addStretch();
    kg->addWidget(CaptionLabel(u"有効期間"_s, kouhi), 2, 0);
    kg->addLayout(period, 2, 1, 1, 3);
    auto *jiko = new QHBoxLayout;
    jiko->addWidget(CaptionLabel(u"自己負担額"_s, kouhi));
    jiko->addWidget(EditKouhiJikoFutan);
    jiko->addWidget(new QLabel(u"円"_s, kouhi));
    kg->addLayout(jiko, 2, 4);
    kg->setColumnStretch(5, 1);
    kv->addLayout(kg);
    btnKouhiClear = button(u"btnKouhiClear"_s, u"クリア"_s, kouhi);
    btnKouhiAdd = button(u"btnKouhiAdd"_s, u"追　加"_s, kouhi);
    btnKouhiEdit = button(u"btnKouhiEdit"_s, u"編　集"_s, kouhi);
    btnKouhiDel = button(u"btnKouhiDel"_s, u"削　除"_s, kouhi);
    kv->addLayout(buttonRow({btnKouhiClear, btnKouhiAdd, btnKouhiEdit, btnKouhiDel}));
    // Rate and co-payment columns are right-aligned like the amounts they hold.
    GridKouhi = new HistoryGrid({{u"NO."_s, 26},
                                 {u"公費情報"_s, 325},
                                 {u"給付率"_s, 51, Qt::AlignRight},
                                 {u"負担者番号"_s, 75},
                                 {u"受給者番号"_s, 75},
                                 {u"有効開始年月日"_s, 120},
                                 {u"有効終了年月日"_s, 120},
                                 {u"自己負担額"_s, 76, Qt::AlignRight}},
                                kouhi);
    GridKouhi->setObjectName(u"GridKouhi"_s);
    // The public-expense cell holds a numeric code, shown by its name.
    GridKouhi->setCellNames(RiyousyaKouhiLogic::ColKouhiNo, [](const QString &c) { return GetKouhiName(c.toInt()); });
    kv->addWidget(GridKouhi, 1);
    kh->addLayout(kv, 1);
    // Stretch factors 3 and 2 share the page height between the expense and reduction sections.
    v->addWidget(kouhi, 3);

    auto *keigen = new QFrame(page);
    keigen->setObjectName(u"Panel13"_s);
    keigen->setFrameShape(QFrame::StyledPanel);
    auto *gh = new QHBoxLayout(keigen);
    gh->addWidget(sideCaption(u"社　福　軽　減　情　報"_s, keigen));
    auto *gv = new QVBoxLayout;
    EditKeigenKyufuRitu = numEdit(u"EditKeigenKyufuRitu"_s, 3, false, keigen);
    EditKeigenStartDate = dateEdit(u"EditKeigenStartDate"_s, keigen);
    EditKeigenEndDate = dateEdit(u"EditKeigenEndDate"_s, keigen);
    auto *inputs = new QHBoxLayout;
    inputs->addWidget(CaptionLabel(u"減額割合"_s, keigen));
    inputs->addWidget(EditKeigenKyufuRitu);
    // The reduction rate is entered as a value out of 100.
    inputs->addWidget(new QLabel(u"/100"_s, keigen));
    inputs->addWidget(CaptionLabel(u"有効期間"_s, keigen));
    inputs->addWidget(EditKeigenStartDate);
    inputs->addWidget(new QLabel(u"から"_s, keigen));
    inputs->addWidget(EditKeigenEndDate);
    inputs->addWidget(calendarButton(u"btnKeigenEndDate"_s, EditKeigenEndDate, keigen));
    inputs->addStretch();
    gv->addLayout(inputs);
    btnKeigenClear = button(u"btnKeigenClear"_s, u"クリア"_s, keigen);
    btnKeigenAdd = button(u"btnKeigenAdd"_s, u"追　加"_s, keigen);
    btnKeigenEdit = button(u"btnKeigenEdit"_s, u"編　集"_s, keigen);
    btnKeigenDel = button(u"btnKeigenDel"_s, u"削　除"_s, keigen);
    gv->addLayout(buttonRow({btnKeigenClear, btnKeigenAdd, btnKeigenEdit, btnKeigenDel}));
    GridKeigen = new HistoryGrid({{u"NO."_s, 26},
                                  {u"減額割合"_s, 57},
                                  {u"有効開始年月日"_s, 120},
                                  {u"有効終了年月日"_s, 120}},
                                 keigen);
    GridKeigen->setObjectName(u"GridKeigen"_s);
    gv->addWidget(GridKeigen, 1);
    gh->addLayout(gv, 1);
    v->addWidget(keigen, 2);
    return page;
}

// Binds the service inputs to RiyousyaServiceLogic fields, each change raising FlagService, and
// the buttons to the recipient logic's section actions, which also mark the recipient modified.
void TfrmRiyousya::wireService()
{
    RiyousyaServiceLogic &s = m_logic->Service;
    bindText(EditServiceDate, &s.ServiceDate, FlagService);
    // Each date edit is registered with the field it fills, in the same m_dates map for all four
    // sections.
    m_dates.insert(EditServiceDate, &s.ServiceDate);
    // Choosing a kind runs serviceChosen after the bound field is set.
    bindCombo(ComboBoxService, &s.Service, FlagService, [&s] { s.serviceChosen(); });
    bindCombo(ComboBoxJigyousyo, &s.Jigyousyo, FlagService);
    // Choosing a reason runs idouJiyuChosen, which clears 中止理由 and enables it only for the
    // stopping reason.
    bindCombo(ComboBoxIdouJiyu, &s.IdouJiyu, FlagService, [&s] { s.idouJiyuChosen(); });
    bindCombo(ComboBoxServiceChuusi, &s.ServiceChuusi, FlagService);
    bindButton(btnServiceClear, [&s] { s.clear(); });
    // Add and edit go through the recipient logic so that a grid change marks the recipient
    // modified.
    bindButton(btnServiceAdd, [this] { m_logic->serviceAdd(); }, {EditServiceDate});
    bindButton(btnServiceEdit, [this] { m_logic->serviceEdit(); }, {EditServiceDate});
    bindButton(btnServiceDel, [this] { m_logic->serviceDelete(); });
    connect(btnJigyousyo, &TplButton::clicked, this, &TfrmRiyousya::btnJigyousyoClick);
    // Grid row numbers are two more than the logic's row index.
    connect(GridService, &TStringGridEx::cellSelected, this, [this, &s](int, int row) {
        // Skipped while showLogic is updating the widgets, and when the row is already the
        // selected one, so the inputs are not reloaded from the row over the user's edits.
        if (m_syncing || row - 2 == s.Grid.Selected)
            return;
        s.selectRow(row - 2);
        showLogic();
    });
}

// Binds the public-expense inputs to RiyousyaKouhiLogic and the reduction inputs to
// RiyousyaKeigenLogic, each under its own flag, in the same way as the service page.
void TfrmRiyousya::wireKouhi()
{
    RiyousyaKouhiLogic &k = m_logic->Kouhi;
    bindCombo(ComboBoxKouhi, &k.Kouhi, FlagKouhi, [&k] { k.kouhiChosen(); });
    bindNum(EditKouhiKyufuRitu, &k.KyufuRitu, FlagKouhi);
    bindNum(EditKouhiFutanNo, &k.FutanNo, FlagKouhi);
    bindNum(EditKouhiJikoFutan, &k.JikoFutan, FlagKouhi);
    bindText(EditKouhiJyukyuNo, &k.JyukyuNo, FlagKouhi);
    // Both period dates are bound and registered the same way; the pairs only save repeating the
    // two calls.
    for (auto [e, field] : {std::pair{EditKouhiStartDate, &k.StartDate}, {EditKouhiEndDate, &k.EndDate}}) {
        bindText(e, field, FlagKouhi);
        m_dates.insert(e, field);
    }
    bindButton(btnKouhiClear, [&k] { k.clear(); });
    // Add and edit receive the same edit list from kouhiEdits.
    bindButton(btnKouhiAdd, [this] { m_logic->kouhiAdd(); }, kouhiEdits());
    bindButton(btnKouhiEdit, [this] { m_logic->kouhiEdit(); }, kouhiEdits());
    bindButton(btnKouhiDel, [this] { m_logic->kouhiDelete(); });
    connect(GridKouhi, &TStringGridEx::cellSelected, this, [this, &k](int, int row) {
        // The same two-row offset and guard as the service grid.
        if (m_syncing || row - 2 == k.Grid.Selected)
            return;
        k.selectRow(row - 2);
        showLogic();
    });

    RiyousyaKeigenLogic &g = m_logic->Keigen;
    bindNum(EditKeigenKyufuRitu, &g.KyufuRitu, FlagKeigen);
    for (auto [e, field] : {std::pair{EditKeigenStartDate, &g.StartDate}, {EditKeigenEndDate, &g.EndDate}}) {
        bindText(e, field, FlagKeigen);
        m_dates.insert(e, field);
    }
    bindButton(btnKeigenClear, [&g] { g.clear(); });
    // The reduction's add and edit take both period edits.
    bindButton(btnKeigenAdd, [this] { m_logic->keigenAdd(); }, {EditKeigenStartDate, EditKeigenEndDate});
    bindButton(btnKeigenEdit, [this] { m_logic->keigenEdit(); }, {EditKeigenStartDate, EditKeigenEndDate});
    bindButton(btnKeigenDel, [this] { m_logic->keigenDelete(); });
    // The same two-row offset and guard as the other grids.
    connect(GridKeigen, &TStringGridEx::cellSelected, this, [this, &g](int, int row) {
        if (m_syncing || row - 2 == g.Grid.Selected)
            return;
        g.selectRow(row - 2);
        showLogic();
    });
}
