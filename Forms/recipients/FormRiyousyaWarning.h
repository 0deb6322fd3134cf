#pragma once
// The question of the recipient screen about history inputs not taken into their grids: lists the
// sections and asks whether they may be discarded. Lives for one question.

#include <QDialog>

class QLabel;
class TplButton;

class TfrmRiyousyaWarning : public QDialog
{
    Q_OBJECT
public:
    static constexpr int mrYes = 6;
    static constexpr int mrNo = 7;

    explicit TfrmRiyousyaWarning(QWidget *owner);

    // Shows the list and returns mrYes or mrNo.
    int ShowWarning(const QString &list);

    QLabel *LabelHenkou;
    TplButton *btnYes;
    TplButton *btnNo;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
