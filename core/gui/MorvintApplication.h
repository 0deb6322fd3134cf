#pragma once
// The program's QApplication: the one place where an exception that a screen's handler let through
// (an event, a button click, a field's exit) is caught. The error is shown with errorText and the
// program goes on with every screen as it was; each screen's own checks and messages come first,
// this guard only keeps an unforeseen failure from ending the program with everyone's unsaved work.

#include <QApplication>
#include <QStringList>

#include <exception>

class Prompter;

class MorvintApplication : public QApplication
{
    Q_OBJECT
public:
    MorvintApplication(int &argc, char **argv);
    ~MorvintApplication() override;

    // Where the guard shows what it caught; message boxes unless set (tests script one). Not owned.
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }

    bool notify(QObject *receiver, QEvent *event) override;
    // Shows an error that a handler let through, as notify does.
    void reportEscaped(const std::exception_ptr &error);

    // The first line of the guard's message, before the error's own text.
    static QString stoppedText();

private:
    void report(const QString &text);
    static QString textOf(const std::exception_ptr &error);
    void showPending();

    Prompter *m_prompter = nullptr;
    bool m_showing = false;
    QStringList m_pending;
};

// For the program's own places that dispatch a click (the panel buttons): what the handler let
// through is shown by the application's guard from there, before Qt's own code is unwound (Qt's
// widgets are built without exception support: unwinding them skips their clean-up). Without a
// MorvintApplication the error goes on as it came.
void ShowEscapedError(const std::exception_ptr &error);
