#include "StartDatabaseCheck.h"

#include "BackupService.h"
#include "ConnectionProbe.h"
#include "DataModule1.h"
#include "FbDatabase.h"
#include "MorvintError.h"
#include "Prompter.h"
#include "RemoteRestoreJournal.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

void closeQuietly(TDM1 &dm)
{
    dm.IBTransaction1.rollbackQuietly();
    try {
        dm.DB_MORVINT.close();
    } catch (...) {
    }
}

} // namespace

StartDatabaseCheck::StartDatabaseCheck(TDM1 &dm, Prompter &prompter, BackupService &service)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_service(service)
{
    showWarning = [this](const QString &text) { m_prompter.ShowInfoMessage(text); };
}

bool StartDatabaseCheck::openAndCheck(const std::function<void()> &open)
{
    const ConnectionSettings s = m_dm.settings();
    RemoteRestoreJournal journal;
    if (s.isRemote())
        journal = RemoteRestoreJournal::read();
    if (journal.foreign) {
        // Acting on it could drop the live database or another one: it goes, and nothing else.
        RemoteRestoreJournal::clear();
        showWarning(u"データの復元の記録 %1 に、このデータベースの復元では使わないファイルの名前が書かれていました。\n"
                    "記録は無視して削除しました。どのファイルも移動・削除していません。"_s.arg(
                        QDir::toNativeSeparators(RemoteRestoreJournal::fileName())));
    }
    const bool interrupted = journal.stage != RemoteRestoreJournal::None && journal.database == s.databaseName();

    QString openError;
    bool opened = false;
    try {
        open();
        opened = true;
    } catch (const FbError &e) {
        if (e.isServerUnreachable())
            throw FbError(ServerNotReachedMessage(s.Host, s.Path, m_dm.DB_MORVINT.ConnectTimeout, e.message()),
                          e.sqlCode(), e.gdsCode());
        if (!interrupted || journal.stage != RemoteRestoreJournal::Placing)
            throw;
        openError = e.message();
    }
    int shutdown = 0;
    QString created;
    if (opened) {
        try {
            shutdown = DatabaseShutdownMode(m_dm.DB_MORVINT, m_dm.IBTransaction1);
            created = DatabaseCreationTime(m_dm.DB_MORVINT, m_dm.IBTransaction1);
            m_dm.IBTransaction1.commit();
        } catch (const std::exception &e) {
            closeQuietly(m_dm);
            throw FbError(errorText(e));
        }
    }

    if (interrupted && opened && shutdown == 0) {
        // The database is whole: the restore either never wrote over it or wrote it to its end.
        const bool replaced = journal.stage == RemoteRestoreJournal::Placing && created != journal.liveCreated;
        clearUp();
        showWarning(replaced ? u"前回のデータの復元は、サーバーで最後まで終わっていました。復元したデータベースを使います。"_s
                             : u"前回のデータの復元は途中で中断されたため、データベースは復元前のままです。"_s);
        return true;
    }
    if (interrupted && journal.stage == RemoteRestoreJournal::Placing)
        return wayBack(opened ? ShutdownDatabaseMessage(s.databaseName()) : openError);
    if (shutdown != 0) {
        closeQuietly(m_dm);
        m_prompter.ShowErrorMessage(ShutdownDatabaseMessage(s.databaseName()));
        return false;
    }
    return true;
}

// The restore was writing over the database when it stopped: what is there is half a database.
// The copy made just before is offered; nothing is done without the user's yes.
bool StartDatabaseCheck::wayBack(const QString &why)
{
    const ConnectionSettings s = m_dm.settings();
    const RemoteRestoreJournal journal = RemoteRestoreJournal::read();
    closeQuietly(m_dm);
    const QString question =
        u"前回のデータの復元が途中で中断されたため、データベース %1 は使えない状態です。\n%2\n\n"
        "復元前に保存したデータ（サーバーの %3）からデータベースを元に戻しますか？"_s.arg(s.databaseName(), why.trimmed(),
                                                                                   journal.kept);
    if (m_prompter.ShowYesNoMessage(question, Prompter::MB_DEFBUTTON2) != Prompter::IDYES) {
        m_prompter.ShowInfoMessage(u"データベースは使えない状態のままです。次回の起動時にもう一度お尋ねします。\n"
                                   "元に戻さずに別の方法で直す場合は、サーバーの管理者に相談してください。"_s);
        return false;
    }
    const BackupService::Login login{s.User, s.Password, m_dm.DB_MORVINT.ConnectTimeout};
    showWait(u"データベースを復元前の状態に戻しています．．．\nしばらくお待ちください。"_s);
    const BackupService::Result r = m_service.forceRestore(s.databaseName(), journal.kept, login);
    closeWait();
    QString failure = r.ok ? QString() : r.message;
    if (r.ok) {
        try {
            m_dm.DB_MORVINT.open();
            const int shutdown = DatabaseShutdownMode(m_dm.DB_MORVINT, m_dm.IBTransaction1);
            m_dm.IBTransaction1.commit();
            if (shutdown != 0)
                failure = ShutdownDatabaseMessage(s.databaseName());
        } catch (const std::exception &e) {
            failure = errorText(e);
        }
    } else if (r.stoppedAnswering) {
        failure = ServerStoppedAnsweringMessage(s.Host, s.Path, m_dm.DB_MORVINT.ConnectTimeout, r.message);
    } else if (r.unreachable) {
        failure = ServerNotReachedMessage(s.Host, s.Path, m_dm.DB_MORVINT.ConnectTimeout, r.message);
    }
    if (!failure.isEmpty()) {
        closeQuietly(m_dm);
        m_prompter.ShowErrorMessage(u"データベースを元に戻せませんでした。\n"_s + failure.trimmed());
        return false;
    }
    clearUp();
    m_prompter.ShowInfoMessage(u"データベースを復元前の状態に戻しました。"_s);
    return true;
}

// What the restore left on the server: its temporary and trial databases, and the copy it kept.
// The services remove only what opens as a database; where this machine reaches the server's
// folder, the files themselves go too (a database cut short at its first pages does not open).
// The journal goes with them: what it would still name is no more than those leftovers.
void StartDatabaseCheck::clearUp()
{
    const ConnectionSettings s = m_dm.settings();
    const RemoteRestoreJournal journal = RemoteRestoreJournal::read();
    if (journal.foreign || journal.database != s.databaseName()) {
        RemoteRestoreJournal::clear();
        return;
    }
    const QString folder = journal.kept.left(qMax(journal.kept.lastIndexOf(u'/'), journal.kept.lastIndexOf(u'\\')) + 1);
    const bool reachable = !folder.isEmpty()
        && CheckServerFolder(m_dm.DB_MORVINT, s.Host, folder, s.User, s.Password).reach == ServerFolder::Same;
    const QString host = s.Host + u':';
    for (const QString &name : journal.leftoverDatabases()) {
        DropDatabase(m_dm.DB_MORVINT, name, s.User, s.Password);
        if (reachable && name.startsWith(host))
            QFile::remove(name.mid(host.size()));
    }
    if (reachable)
        QFile::remove(journal.kept);
    RemoteRestoreJournal::clear();
}
