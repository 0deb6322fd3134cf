#pragma once
// The notice shown while a report prints, in the middle of the screen.

#include <QWidget>

class TPrintMsg : public QWidget
{
    Q_OBJECT
public:
    explicit TPrintMsg(QWidget *owner = nullptr);

protected:
    void showEvent(QShowEvent *e) override;
};
