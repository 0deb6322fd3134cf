#pragma once
#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class TplButton;
struct ScreenContext;

// The base of every screen hosted in the main window: the title bar with its 閉じる button,
// the main menu locked while the screen is open, and the return to whoever opened it.
//
// How a screen is used:
// - Every screen is made with the program's screen context. Menu screens are made with no owner
//   (the main window's MenuScreens keeps them); a screen opened by another screen is made with
//   that screen as owner, kept by it in a QPointer, and hosted by it:
//   m_context.host.HostScreen(screen).
// - A derived screen builds its controls into Client, sets its caption (setWindowTitle) and calls
//   FormCreate() as the last step of its constructor.
// - Closing (閉じる, or close()) hosts the owner again when the owner is a screen, otherwise
//   brings the main menu back; the screen then frees itself.
class TfrmBase : public QWidget
{
    Q_OBJECT
public:
    // The main window (context.host) locks its menu while the screen is shown and hosts the owner
    // again when it closes.
    explicit TfrmBase(ScreenContext &context, QWidget *owner = nullptr);
    ~TfrmBase() override;

    // The screen or window that opened this one; null for a menu screen.
    QWidget *Owner() const { return m_owner.data(); }
    // What the screen was made with.
    ScreenContext &Context() const { return m_context; }

    QFrame *Panel1;           // the title bar, 42 pixels high
    QLabel *LabelTitle;       // " " + caption + " "
    QWidget *Shape1;          // the rounded navy frame laid over LabelTitle
    QLabel *LabelTitleBase;   // the rest of the title bar
    TplButton *btnEnd;        // 閉じる
    QWidget *Client;          // the screen's own area below the title bar

    // Puts a rounded panel button with this caption into the title bar, left of 閉じる; buttons
    // added later stand further right, as a row reads. The screen connects its clicked signal.
    TplButton *AddTitleButton(const QString &objectName, const QString &caption, int width = 90);

public slots:
    // 閉じる: closes the screen. A derived screen may override it and call the base.
    virtual void btnEndClick();

protected:
    // Greys the main window's close, sets the title from the caption and clears the inputs.
    // Derived screens call it at the end of their constructor, when their controls exist.
    void FormCreate();
    // Disables the main menu while the screen is shown.
    virtual void FormActivate();
    // Whether the screen may close now (a derived screen asks its questions here).
    virtual bool FormCloseQuery() { return true; }
    // Returns to the opener: hosts the owner screen again, or enables the main menu.
    virtual void FormClose();

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateTitle();

    QPointer<QWidget> m_owner;
    ScreenContext &m_context;
    class QHBoxLayout *m_bar = nullptr;
};
