#include "ProgramStart.h"

#include "BrowseFolderChooser.h"
#include "Clock.h"
#include "DataModule1.h"
#include "DataModule2.h"
#include "FbDatabase.h"
#include "FormBase.h"
#include "FormKeisanMsg.h"
#include "FormMain.h"
#include "FormPnl.h"
#include "Form_Message.h"
#include "Prompter.h"
#include "Schema.h"
#include "SignalShutdown.h"
#include "SingleInstance.h"
#include "StartDatabaseCheck.h"
#include "TarnwellBackupService.h"
#include "UnitApplication.h"
#include "UnitGlobal.h"
#include "UnitGlobalGui.h"
#include "MorvintError.h"
#include "UnitLocale.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// Making the database on the first start takes seconds (the postal codes most of them): the
// program's working window says what it does, and how far the postal codes have come.
class FirstStartNotice
{
public:
    FirstStartNotice() = default;
    FirstStartNotice(const FirstStartNotice &) = delete;
    FirstStartNotice &operator=(const FirstStartNotice &) = delete;
    ~FirstStartNotice() { close(); }

    void operator()(const QString &text, int percent)
    {
        if (!m_window)
            m_window = new TfrmKeisanMsg();
        m_window->ProgressBar1->setValue(qMax(percent, 0));
        if (m_window->LabelMessage->text() != text || !m_window->isVisible()) {
            m_window->ShowMessageText(text);
            return;
        }
        m_window->ProgressBar1->repaint();
        QCoreApplication::processEvents();
    }

    void close()
    {
        // Gone at once: the screens that follow make a working window of their own.
        delete m_window.data();
    }

private:
    QPointer<TfrmKeisanMsg> m_window;
};

} // namespace

ProgramStart::ProgramStart(Prompter &prompter)
    : m_prompter(prompter)
{
    showWarning = [](const QString &text) { QMessageBox::warning(nullptr, AppTitle.toString(), text); };
}

ProgramStart::~ProgramStart()
{
    // Screens first (they may still read), then the main window, then the connection. A screen
    // may own others, so each is looked at again before it goes.
    if (m_main)
        delete m_main->FormPanel1->CurrentForm();
    QList<QPointer<QWidget>> screens;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TfrmBase *>(w))
            screens.append(w);
    for (const QPointer<QWidget> &w : screens)
        delete w.data();
    delete m_main;
    m_main = nullptr;
    m_folders.reset();
    m_clock.reset();
    m_dm2.reset();
    if (m_dm1) {
        try {
            m_dm1->DB_MORVINT.close();
        } catch (const std::exception &e) {
            // Ended by a signal (a logout, a shutdown): nobody is left to close a message box, and
            // the program must end.
            if (SignalShutdownRequested())
                std::fprintf(stderr, "%s\n", errorText(e).toUtf8().constData());
            else
                m_prompter.ShowErrorMessage(errorText(e));
        }
        m_dm1.reset();
    }
}

void ProgramStart::showRunningCopy()
{
    if (m_main && m_main->isVisible()) {
        m_main->showMaximized();
        m_main->raise();
        m_main->activateWindow();
    } else if (QWidget *modal = QApplication::activeModalWidget()) {
        // Still in the start dialog.
        modal->raise();
        modal->activateWindow();
    }
}

ProgramStart::Stage ProgramStart::start()
{
    // A second copy ends before it touches the paths or the database.
    m_instance = std::make_unique<SingleInstance>(instanceKey);
    if (!m_instance->acquire()) {
        m_instance->askRunningCopyToShow();
        return Stage::SecondCopy;
    }
    QObject::connect(m_instance.get(), &SingleInstance::showRequested, [this] { showRunningCopy(); });
    InstallJapaneseLocale();

    // The application's title is the main window's caption and every message box's caption
    // (AppTitle). It is not made Qt's display name: window systems would append that to the
    // caption of every other window, the start dialog's included.
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    if (SettleApplicationPaths(exe.completeBaseName(), exe.absolutePath()) == IniMigration::Failed)
        showWarning(u"INIファイルの移行に失敗しました。"_s);

    // From here on a TERM or INT ends the program as its own close does: every loop ends, and
    // the destructor closes the connection, committing what is open.
    InstallSignalShutdown([] { QCoreApplication::exit(0); });

    m_dm1 = std::make_unique<TDM1>();
    TDM1 &dm = *m_dm1;
    // Nothing of the start waits on the database without a bound, up to the shown main window: a
    // server that stops answering is cut off at the connect timeout (every later call of the
    // start then fails at once), and an embedded engine that does not answer an attach or a
    // create within that time ends the program (endWithoutEngine).
    const TDatabase::BoundedCalls startCalls(dm.DB_MORVINT);
    dm.DB_MORVINT.EngineTimeout = dm.DB_MORVINT.ConnectTimeout;
    const auto unbound = qScopeGuard([&dm] { dm.DB_MORVINT.EngineTimeout = 0; });
    bool databaseReady = true;
    QString whyNotOpen;
    try {
        const ConnectionSettings &settings = dm.settings();
        // A path of the settings that names no file is asked about: it is more often a typing
        // error or a moved file than the wish for a new, empty database.
        ConfirmNewDatabase confirm;
        // A settings file that reads as no settings leads to the local default database, whatever
        // its writer meant: one that is there is opened, none is made in place of the office's own.
        const UnreadableSettings unreadable = CheckSettingsFile();
        if (!unreadable.isEmpty())
            confirm = [](const QString &) { return false; };
        else if (!settings.isRemote() && settings.Path != ConnectionSettings::defaultDatabasePath())
            confirm = [this](const QString &path) {
                return m_prompter.ShowYesNoMessage(NewDatabaseQuestion(path), Prompter::MB_DEFBUTTON2) == Prompter::IDYES;
            };
        FirstStartNotice notice;
        // A restore that a crash cut short is finished or undone before anything opens or
        // creates the database.
        const StartDatabase prepared = PrepareDatabaseAtStart(dm.DB_MORVINT, dm.IBTransaction1,
                                                              settings.isRemote(), PostalDataFile(),
                                                              std::ref(notice), confirm);
        notice.close();
        if (!unreadable.isEmpty()) {
            if (prepared.state == DatabaseFileState::NotCreated) {
                whyNotOpen = UnreadableSettingsMessage(unreadable, settings.Path, false);
                m_prompter.ShowErrorMessage(whyNotOpen);
            } else
                showWarning(UnreadableSettingsMessage(unreadable, settings.Path, true));
        }
        if (!prepared.recovery.isEmpty())
            showWarning(prepared.recovery);
        if (prepared.state == DatabaseFileState::CreatedWithoutPostalCodes)
            showWarning(u"郵便番号データが見つからないため、郵便番号から住所を入力できません。"_s);
        if (!prepared.postalWarning.isEmpty())
            showWarning(prepared.postalWarning);
        if (prepared.state == DatabaseFileState::NotCreated) {
            databaseReady = false;
        } else {
            // A database that a restore left half made, or that is shut down, is not used.
            TarnwellBackupService library;
            // A database on a server that has none yet is made there, as one is made here.
            FirstStartNotice serverNotice;
            StartDatabaseCheck check(dm, m_prompter, library);
            check.showWarning = showWarning;
            check.postalFile = PostalDataFile();
            check.progress = std::ref(serverNotice);
            check.progressDone = [&serverNotice] { serverNotice.close(); };
            check.showWait = [this](const QString &text) { showMessage(MessageDisplayText(text)); };
            check.closeWait = [this] { closeMessage(); };
            databaseReady = check.openAndCheck([this, &dm] {
                if (dm.settings().isRemote())
                    connectShowingIt();
                else
                    dm.DB_MORVINT.open();
            });
        }
    } catch (const EngineNotAnswering &e) {
        endWithoutEngine(errorText(e));
    } catch (const std::exception &e) {
        whyNotOpen = errorText(e);
        m_prompter.ShowErrorMessage(whyNotOpen);
        databaseReady = false;
    }
    m_dm2 = std::make_unique<TDM2>(dm);
    m_clock = std::make_unique<Clock>();
    // The picker's dialog belongs to the window in front: the main window, with the screen in it.
    m_folders = std::make_unique<BrowseFolderChooser>();

    m_main = new TfrmMain(dm, *m_dm2, m_prompter, *m_clock, *m_folders);
    QObject::connect(m_main, &TfrmMain::systemEnded, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    if (!m_main->FormCreate(databaseReady, whyNotOpen))
        return Stage::Ended;
    // Maximised; where no window manager maximises it, it still covers the screen.
    if (QScreen *screen = m_main->screen())
        m_main->setGeometry(screen->availableGeometry());
    m_main->showMaximized();
    return Stage::Running;
}

// Attaching to a server can take until the connect timeout; the user sees what the program waits
// for instead of nothing at all.
void ProgramStart::connectShowingIt()
{
    showMessage(u"データベースサーバー %1 に接続しています．．．"_s.arg(m_dm1->settings().Host));
    try {
        m_dm1->DB_MORVINT.open();
    } catch (...) {
        closeMessage();
        throw;
    }
    closeMessage();
}

// The engine's call is left waiting on a thread that cannot be freed, and whatever holds the engine
// would hold every later call and the program's own end: the program says so and ends at once.
// The start has written nothing of the office's data before its attach; the engine's files are
// let go with the process.
void ProgramStart::endWithoutEngine(const QString &why)
{
    closeMessage();
    const QString text = why + u"\n\nプログラムを終了します。"_s;
    m_prompter.ShowErrorMessage(text);
    // Ended by a signal while it waited: nobody was left to read the box.
    if (SignalShutdownRequested())
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    std::fflush(nullptr);
    std::_Exit(1);
}

void ProgramStart::showMessage(const QString &text)
{
    if (!m_message)
        m_message = new TFormMessage();
    m_message->PanelMessage->setText(text);
    m_message->ShowMessage();
}

void ProgramStart::closeMessage()
{
    // Freed later by its close; a message shown after this one makes a window of its own.
    if (TFormMessage *shown = m_message.data()) {
        m_message = nullptr;
        shown->close();
    }
}

int ProgramStart::run()
{
    switch (start()) {
    case Stage::SecondCopy:
    case Stage::Ended:
        return 0;
    case Stage::Running:
        break;
    }
    // A TERM that arrived during the start has already ended its loops; no new one begins.
    if (SignalShutdownRequested())
        return 0;
    QApplication::setQuitOnLastWindowClosed(false);
    return QApplication::exec();
}
