/*
 * Builds the modal dialog that chooses which recipient list to print: three radio buttons, a month
 * input with 前月/次月 buttons, a check box for periods already ended, and the 印刷/閉じる buttons. Each
 * user action writes into the RiyousyaPrintLogic member, and showLogic then copies the whole logic
 * state back onto the widgets, so the logic holds what the dialog shows. The month edit is watched
 * by an event filter that runs the logic's month check when focus leaves and colours the input by
 * its result. 印刷 ends the dialog with 1 and 閉じる with 2.
 */
#include "FormRiyousyaPrint.h"

#include "BitCheckBox.h"
#include "ScreenContext.h"
#include "UnitGlobalGui.h"
#include "plButton.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The logic keeps a reference to the context's clock; FormCreate at the end of the constructor
// reads today's month from it.
TfrmRiyousyaPrint::TfrmRiyousyaPrint(ScreenContext &context, QWidget *owner)
    : QDialog(owner), m_logic(context.clock)
{
    setObjectName(u"frmRiyousyaPrint"_s);
    setWindowTitle(u"利用者一覧印刷"_s);
    auto *v = new QVBoxLayout(this);
    auto *choice = new QGroupBox(u"印刷の選択"_s, this);
    auto *cv = new QVBoxLayout(choice);
    rbList = new QRadioButton(u"利用者一覧印刷"_s, choice);
    rbList->setObjectName(u"rbList"_s);
    rbTantousya = new QRadioButton(u"介護支援専門員別利用者印刷"_s, choice);
    rbTantousya->setObjectName(u"rbTantousya"_s);
    rbKaigoHoken = new QRadioButton(u"介護保険情報期限印刷"_s, choice);
    rbKaigoHoken->setObjectName(u"rbKaigoHoken"_s);
    for (QRadioButton *rb : {rbList, rbTantousya, rbKaigoHoken})
        cv->addWidget(rb);
    v->addWidget(choice);

    auto *month = new QGroupBox(this);
    auto *mv = new QVBoxLayout(month);
    auto *mh = new QHBoxLayout;
    EditMonth = new QLineEdit(month);
    EditMonth->setObjectName(u"EditMonth"_s);
    // The filter lets eventFilter see focus entering and leaving EditMonth; the month text is
    // checked and rewritten only when focus leaves.
    EditMonth->installEventFilter(this);
    btnBeforeMonth = new TplButton(month);
    btnBeforeMonth->setObjectName(u"btnBeforeMonth"_s);
    btnBeforeMonth->CaptionA().SetCaption(u"前月"_s);
    btnBeforeMonth->setFixedSize(50, 24);
    btnNextMonth = new TplButton(month);
    btnNextMonth->setObjectName(u"btnNextMonth"_s);
    btnNextMonth->CaptionA().SetCaption(u"次月"_s);
    btnNextMonth->setFixedSize(50, 24);
    mh->addWidget(new QLabel(u"有効期限"_s, month));
    mh->addWidget(EditMonth);
    mh->addWidget(btnBeforeMonth);
    mh->addWidget(btnNextMonth);
    mv->addLayout(mh);
    chkTerm = new TBitCheckBox(u"すでに有効期限切れも印刷する"_s, month);
    chkTerm->setObjectName(u"chkTerm"_s);
    mv->addWidget(chkTerm);
    v->addWidget(month);

    auto *buttons = new QHBoxLayout;
    btnPrint = new TplButton(this);
    btnPrint->setObjectName(u"btnPrint"_s);
    btnPrint->CaptionA().SetCaption(u"印刷"_s);
    btnPrint->setFixedSize(90, 30);
    btnEnd = new TplButton(this);
    btnEnd->setObjectName(u"btnEnd"_s);
    btnEnd->CaptionA().SetCaption(u"閉じる"_s);
    btnEnd->setFixedSize(90, 30);
    buttons->addStretch();
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnEnd);
    v->addLayout(buttons);

    // Each radio click sets the choice and redraws, so the radios stay exclusive and the month
    // controls are enabled only for the certification list.
    auto choose = [this](RiyousyaPrintLogic::Choice c) {
        m_logic.Selected = c;
        showLogic();
    };
    connect(rbList, &QRadioButton::clicked, this, [choose] { choose(RiyousyaPrintLogic::List); });
    connect(rbTantousya, &QRadioButton::clicked, this, [choose] { choose(RiyousyaPrintLogic::Tantousya); });
    connect(rbKaigoHoken, &QRadioButton::clicked, this, [choose] { choose(RiyousyaPrintLogic::KaigoHoken); });
    // textEdited fires only for user typing, not for setText in showLogic, so the raw text is
    // copied without feeding back; it is read and normalised only on focus out.
    connect(EditMonth, &QLineEdit::textEdited, this, [this](const QString &t) { m_logic.Month = t; });
    connect(btnNextMonth, &TplButton::clicked, this, [this] {
        m_logic.nextMonth();
        showLogic();
    });
    connect(btnBeforeMonth, &TplButton::clicked, this, [this] {
        m_logic.beforeMonth();
        showLogic();
    });
    connect(chkTerm, &QCheckBox::clicked, this, [this](bool on) { m_logic.Term = on; });
    // The caller tells 印刷 from 閉じる by these result codes.
    connect(btnPrint, &TplButton::clicked, this, [this] { done(1); });
    connect(btnEnd, &TplButton::clicked, this, [this] { done(2); });
    // Month must hold this month's era text before the first showLogic writes it into EditMonth.
    m_logic.FormCreate();
    showLogic();
}

void TfrmRiyousyaPrint::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each showing starts on the plain list, which disables the month controls; Month and Term
    // keep their last values.
    m_logic.Selected = RiyousyaPrintLogic::List;
    showLogic();
}

bool TfrmRiyousyaPrint::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditMonth && event->type() == QEvent::FocusIn)
        SetInputEnterColor(EditMonth);
    if (watched == EditMonth && event->type() == QEvent::FocusOut) {
        // A readable text is replaced by its era month text, which showLogic then writes back into
        // the edit; an unreadable one stays and gets the error colour.
        m_logic.Month = EditMonth->text();
        if (m_logic.monthExit())
            SetInputExitColor(EditMonth);
        else
            SetInputErrorColor(EditMonth);
        showLogic();
    }
    // The event is always passed on, so focus handling of the edit itself is unchanged.
    return QDialog::eventFilter(watched, event);
}

void TfrmRiyousyaPrint::showLogic()
{
    rbList->setChecked(m_logic.Selected == RiyousyaPrintLogic::List);
    rbTantousya->setChecked(m_logic.Selected == RiyousyaPrintLogic::Tantousya);
    rbKaigoHoken->setChecked(m_logic.Selected == RiyousyaPrintLogic::KaigoHoken);
    // setText only on a real difference, so a text that is already current is not reset.
    if (EditMonth->text() != m_logic.Month)
        EditMonth->setText(m_logic.Month);
    // Only the certification list (KaigoHoken) uses the month, the two month buttons and chkTerm.
    const bool on = m_logic.monthControlsEnabled();
    for (QWidget *w : {static_cast<QWidget *>(EditMonth), static_cast<QWidget *>(btnNextMonth),
                       static_cast<QWidget *>(btnBeforeMonth), static_cast<QWidget *>(chkTerm)})
        w->setEnabled(on);
    chkTerm->SetChecked(m_logic.Term);
}
