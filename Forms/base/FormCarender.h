#pragma once
#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QAbstractButton;

// The modal date picker. The screen that uses it keeps it (a QPointer member, owned by the screen),
// creates it when that is null and calls SelectDate; the dialog frees itself when it closes.
class TfrmCarender : public QDialog
{
    Q_OBJECT
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    explicit TfrmCarender(QWidget *owner = nullptr);
    ~TfrmCarender() override;

    // Shows date, lets the user pick one and writes the calendar's date back into date whatever
    // the outcome. Returns mrOk for 決定, mrCancel for キャンセル, Escape or the close box.
    // The dialog is gone when this returns.
    int SelectDate(QDate &date);

    QCalendarWidget *MonthCalendar1;
    QWidget *btnOk;
    QWidget *btnCancel;

public slots:
    void btnOkClick();
    void btnCancelClick();
    void done(int result) override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QDate *m_target = nullptr;
};

