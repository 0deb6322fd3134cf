#pragma once
// The notice shown while a report prints, in the middle of the screen.

#include <QWidget>

class TPrintMsg : public QWidget
{
    Q_OBJECT
public:
    explicit TPrintMsg(QWidget *owner = nullptr);
    ~TPrintMsg() override;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
};

// The one notice, or null.
extern TPrintMsg *PrintMsg;
