#pragma once
#include <QWidget>

class QLabel;

// A plain "working" message centred on the desktop. Its caller makes one, sets PanelMessage's
// text, calls ShowMessage (show and paint at once) and closes it when done; closing frees it.
class TFormMessage : public QWidget
{
    Q_OBJECT
public:
    explicit TFormMessage(QWidget *owner = nullptr);

    // Shows the window without blocking and lets it paint before the caller goes on working.
    void ShowMessage();

    QLabel *PanelMessage;
};

