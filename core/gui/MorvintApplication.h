#pragma once
// The program's QApplication: the one place where an exception that a screen's handler let through
// (an event, a button click, a field's exit) is caught. The error is shown with errorText and the
// program goes on with every screen as it was; each screen's own checks and messages come first,
// this guard only keeps an unforeseen failure from ending the program with everyone's unsaved work.

#include <QApplication>
#include <QStringList>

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

    // The first line of the guard's message, before the error's own text.
    static QString stoppedText();

private:
    void report(const QString &text);
    void showPending();

    Prompter *m_prompter = nullptr;
    bool m_showing = false;
    QStringList m_pending;
};
