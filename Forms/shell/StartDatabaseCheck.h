#pragma once
// The start's look at the database before the program uses it. A server that does not answer is
// said in the office's words, naming the host and the path. A database that is shut down is not
// used: a restore keeps the database it makes shut down until its last step, so that is half a
// database. When this machine's journal shows that a restore of that database on its server was
// cut short while it wrote over the database, the start says so and offers the copy the restore
// kept first as the way back; when the restore had not yet touched the database, or had finished,
// it removes what the restore left half made on the server and says what it left there. The
// journal only names what to look at: what is done follows what the server finds under those
// names. A journal that is damaged, that names other files than a restore's, or that is about
// another database is said and never acted on; a journal is left for a later start while another
// terminal's restore of the database holds its mark on the server (RemoteRestoreLock), and a
// whole database made after the journal's restore began is taken for that restore's only while
// the mark on the server is the one that restore made (one made before that restore wrote over the
// database is another terminal's), and the backup it restored is then recorded in the backup
// history, as the restore records it when it sees its end. A server that does not answer the look at the mark is one that
// stopped answering: nothing is removed. A database that the server refuses to attach because it
// is shut down (a restore it still writes over it) is said as such, with the copy kept before.
// A server that has no file under the database's name is an office's first start there: asked
// about, the database is made there through the server, as a first start makes it on this
// computer; one that such a start was cut off while it made is made anew after a question, and
// only if it is still half made when it is dropped: one that its start finished meanwhile is used,
// one that another connection has open or that holds an office's data is kept.

#include "Schema.h"

#include <QString>

#include <functional>

class BackupService;
class Prompter;
struct RemoteRestoreJournal;
class TDM1;

class StartDatabaseCheck
{
public:
    StartDatabaseCheck(TDM1 &dm, Prompter &prompter, BackupService &service);

    // What was done about an interrupted restore (a warning box by default).
    std::function<void(const QString &)> showWarning;
    // The waiting notice while the way back is restored (nothing by default).
    std::function<void(const QString &)> showWait = [](const QString &) {};
    std::function<void()> closeWait = [] {};
    // A database on a server that has no file under its name (an office's first start there) is
    // asked about and made there, with the postal codes of PostalFile ("" makes it without them,
    // and says so); Progress hears how far the making has come, ProgressDone that it is over.
    QString postalFile;
    FirstStartProgress progress;
    std::function<void()> progressDone = [] {};

    // Opens the program's connection through Open (which may show that it is connecting) and
    // checks the database. True when the program may use it; otherwise the user was told why, and
    // the connection is closed. A failure to connect that has nothing to do with a restore is
    // thrown as it came, with the office's words before it when the server was not reached.
    bool openAndCheck(const std::function<void()> &open);

private:
    // The server stopped answering a call of the clear-up; Message says so in the office's words.
    struct ServerStoppedAnswering
    {
        QString message;
    };

    bool makeOnServer(const QString &missing, bool ask);
    bool remakeOnServer();
    bool wayBack(const RemoteRestoreJournal &journal, const QString &why);
    // RestoredSince: another terminal has restored the database since the journal's restore began.
    QString clearUp(const RemoteRestoreJournal &journal, bool restoredSince = false);
    bool stoppedAnswering(const QString &message);
    QString recordRestoredBackup(const RemoteRestoreJournal &journal);

    TDM1 &m_dm;
    Prompter &m_prompter;
    BackupService &m_service;
};
