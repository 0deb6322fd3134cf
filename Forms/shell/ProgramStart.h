#pragma once
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class BrowseFolderChooser;
class Clock;
class Prompter;
class SingleInstance;
class TDM1;
class TDM2;
class TFormMessage;
class TfrmMain;

// The program's start and end, in order: one copy only, the per-user paths and the ini
// migration, the connection (TDM1), the local database file when it is missing, the postal
// look-up (TDM2), the main window with its start dialog, commit and schema upgrade, then the
// message loop. What every screen is given is made here and nowhere else: the connection, the
// postal look-up, the clock and the folder picker, with the prompter from main; the main window
// hosts the screens and hands them the screen context made of these. No step of the start waits on
// the database without a bound: its calls to a server are one stretch of bounded calls, and an
// embedded engine that does not answer its attach or create ends the program.
class ProgramStart
{
public:
    explicit ProgramStart(Prompter &prompter);
    // Frees the screens, the main window and the data modules; closing the connection commits
    // what is still open.
    ~ProgramStart();

    enum class Stage {
        SecondCopy, // another copy runs: it was asked to show itself and this one ends (code 0)
        Ended,      // システム終了 in the start dialog
        Running,    // the main window is shown
    };

    // Everything up to the shown main window. Needs a QApplication.
    Stage start();
    // start(), then the message loop until the system ends. Returns the exit code.
    int run();

    // The ini migration's warning ("INIファイルの移行に失敗しました。"); a message box by default.
    std::function<void(const QString &)> showWarning;
    // The key of the single-instance lock and socket.
    QString instanceKey = QStringLiteral("hMutexMorvint");

    // The main window once start() made it; null before and after.
    TfrmMain *MainWindow() const { return m_main; }
    // The program's connection while the program runs.
    TDM1 *Database() const { return m_dm1.get(); }

private:
    void showRunningCopy();
    void connectShowingIt();
    // The embedded engine did not answer the start (Why says what may hold it): says so and ends
    // the process.
    [[noreturn]] void endWithoutEngine(const QString &why);
    // The plain working message of the start (TFormMessage), one at a time.
    void showMessage(const QString &text);
    void closeMessage();

    Prompter &m_prompter;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<TDM1> m_dm1;
    std::unique_ptr<TDM2> m_dm2;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<BrowseFolderChooser> m_folders;
    TfrmMain *m_main = nullptr;
    QPointer<TFormMessage> m_message;
};
