#pragma once
#include <QWidget>

class QLabel;

// A plain "working" message centred on the desktop. A caller creates it into FormMessage when
// that is null, sets PanelMessage's text, calls ShowMessage (show and paint at once) and closes
// it when done. Closing frees the window and sets FormMessage back to null.
class TFormMessage : public QWidget
{
    Q_OBJECT
public:
    explicit TFormMessage(QWidget *owner = nullptr);
    ~TFormMessage() override;

    // Shows the window without blocking and lets it paint before the caller goes on working.
    void ShowMessage();

    QLabel *PanelMessage;
};

extern TFormMessage *FormMessage;
