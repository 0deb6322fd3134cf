#pragma once
#include <QWidget>

class QLabel;
class QProgressBar;

// The "working" window with a progress bar that long calculations show over the main window.
// Whoever shows it keeps it (a QPointer member, owned by the calling screen or report), calls
// ShowMessageText, may drive ProgressBar1 while it works, and closes it when done. Closing frees
// the window.
class TfrmKeisanMsg : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmKeisanMsg(QWidget *owner = nullptr);
    ~TfrmKeisanMsg() override;

    // Sets the text, shows the window without blocking and lets it paint before the caller
    // goes on working. Calling it again on the shown window only changes the text.
    void ShowMessageText(const QString &text);

    QLabel *LabelMessage;
    QProgressBar *ProgressBar1;

private:
    void centreOnMainWindow();
};

