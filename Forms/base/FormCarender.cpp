/*
 * Shows a modal calendar with 決定 and キャンセル buttons. SelectDate preselects the caller's date,
 * remembers the address of that variable and runs exec. Every ending goes through done, whether
 * 決定, キャンセル, Escape or the close box. done writes the calendar's selection into the caller's
 * variable once, then ends exec with mrOk or mrCancel.
 */
#include "FormCarender.h"

#include "plButton.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmCarender::TfrmCarender(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(u"frmCarender"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"カレンダ"_s);

    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setObjectName(u"MonthCalendar1"_s);
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);

    auto *ok = new TplButton(this);
    ok->setObjectName(u"btnOk"_s);
    ok->SetButtonStyle(TplButton::bsRoundRect);
    ok->CaptionA().SetCaption(u"決定"_s);
    ok->setFixedSize(100, 30);
    connect(ok, &TplButton::clicked, this, &TfrmCarender::btnOkClick);
    btnOk = ok;

    auto *cancel = new TplButton(this);
    cancel->setObjectName(u"btnCancel"_s);
    cancel->SetButtonStyle(TplButton::bsRoundRect);
    cancel->CaptionA().SetCaption(u"キャンセル"_s);
    cancel->setFixedSize(100, 30);
    connect(cancel, &TplButton::clicked, this, &TfrmCarender::btnCancelClick);
    btnCancel = cancel;

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MonthCalendar1);
    layout->addLayout(buttons);
    // Fixed at the layout's preferred size, taken after every widget is in, so the dialog cannot
    // be resized.
    setFixedSize(sizeHint());
}

TfrmCarender::~TfrmCarender() = default;

int TfrmCarender::SelectDate(QDate &date)
{
    // An invalid date leaves the calendar's own initial selection, and that date is what done
    // writes back.
    if (date.isValid())
        MonthCalendar1->setSelectedDate(date);
    m_target = &date;
    // exec() frees the dialog before it returns (it deletes itself on close): the date is
    // written back in done(), and nothing of this object is touched afterwards.
    return exec();
}

void TfrmCarender::btnOkClick()
{
    done(mrOk);
}

void TfrmCarender::btnCancelClick()
{
    done(mrCancel);
}

void TfrmCarender::done(int result)
{
    if (m_target) {
        *m_target = MonthCalendar1->selectedDate();
        // Cleared so a second call to done cannot write to the caller's variable again.
        m_target = nullptr;
    }
    QDialog::done(result);
}

void TfrmCarender::reject()
{
    // The close box ends like キャンセル.
    btnCancelClick();
}

void TfrmCarender::keyPressEvent(QKeyEvent *event)
{
    // Escape ends the same way as キャンセル and the close box, through done(mrCancel).
    if (event->key() == Qt::Key_Escape) {
        btnCancelClick();
        return;
    }
    QDialog::keyPressEvent(event);
}
