#include "StartDatabaseCheck.h"

#include "BackupHistory.h"
#include "BackupService.h"
#include "ConnectionProbe.h"
#include "DataModule1.h"
#include "DatabaseLook.h"
#include "FbDatabase.h"
#include "MorvintError.h"
#include "Prompter.h"
#include "RemoteRestoreJournal.h"
#include "RemoteRestoreLock.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    // Read whatever the connection: one that names another database is said, not acted on.
    const RemoteRestoreJournal journal = RemoteRestoreJournal::read();
    const QString journalFile = QDir::toNativeSeparators(RemoteRestoreJournal::fileName());
    if (journal.damaged) {
        // Nothing in it can be trusted, not even which database it is about: it goes, and nothing else.
        RemoteRestoreJournal::clear();
        showWarning(u"データの復元の記録 %1 が壊れていたため、記録は使わずに削除しました。\n"
                    "サーバーのデータベースやファイルは、どれも移動・削除していません。"_s.arg(journalFile));
    } else if (journal.foreign) {
        // Acting on it could drop the live database or another one: it goes, and nothing else.
        RemoteRestoreJournal::clear();
        showWarning(u"データの復元の記録 %1 に、このデータベースの復元では使わないファイルの名前が書かれていました。\n"
                    "記録は無視して削除しました。どのファイルも移動・削除していません。"_s.arg(journalFile));
    } else if (!journal.database.isEmpty() && journal.database != s.databaseName()) {
        // A restore of another database, or of this one under another name of its server: it is
        // kept for the start that connects to that name.
        showWarning(u"データの復元の記録 %1 は、別の接続先のデータベース %2 の復元のものです。\n"
                    "接続先のデータベース %3 には何もしていません。記録はそのまま残しています。\n"
                    "%2 の復元が途中で止まっていないかは、接続先を %2 にして本システムを起動すると確かめられます。"_s.arg(
                        journalFile, journal.database, s.databaseName()));
    }
    bool interrupted = journal.stage != RemoteRestoreJournal::None && journal.database == s.databaseName();

    QString openError;
    bool opened = false;
    // The server refused the attach because the database is shut down: a restore that the server
    // still writes over it keeps it so until its last step (or an administrator shut it down
    // fully). The server answered: this is no server out of reach, and the copy kept before the
    // restore may be the only whole one.
    bool refusedShutDown = false;
    try {
        open();
        opened = true;
    } catch (const FbError &e) {
        if (e.isServerUnreachable())
            throw FbError(ServerNotReachedMessage(s.Host, s.Path, m_dm.DB_MORVINT.ConnectTimeout, e.message()),
                          e.sqlCode(), e.gdsCode());
        // The server has no file under the database's name: the office's first start on it. A
        // restore of the database that this machine began and that was cut short is no first
        // start: its way back is offered below.
        if (s.isRemote() && IsMissingFileError(e) && !interrupted)
            return makeOnServer(e.message(), true);
        refusedShutDown = IsDatabaseShutdownError(e.gdsCode());
        if (!refusedShutDown && (!interrupted || journal.stage != RemoteRestoreJournal::Placing))
            throw;
        openError = refusedShutDown ? ShutdownDatabaseMessage(s.databaseName()) : e.message();
    }
    int shutdown = 0;
    QString created;
    QString keptMark;
    bool beingMade = false;
    if (opened) {
        try {
            // What every way into the database looks at; a later data version is refused by the
            // upgrade after the start dialog, in the same words.
            const DatabaseLook look = LookAtDatabase(m_dm.DB_MORVINT, m_dm.IBTransaction1, s.isRemote());
            shutdown = look.shutdown;
            created = look.created;
            beingMade = look.beingMade;
            if (interrupted && !journal.keptId.isEmpty() && shutdown == 0)
                keptMark = KeptDatabaseMark(m_dm.DB_MORVINT, m_dm.IBTransaction1);
            m_dm.IBTransaction1.commit();
        } catch (const std::exception &e) {
            closeQuietly(m_dm);
            throw FbError(errorText(e));
        }
    }
    if (beingMade && !interrupted && shutdown == 0)
        return remakeOnServer();

    // Another terminal's restore of the database under way writes under the very names the journal
    // gives: nothing is removed or put back while it runs, and the journal waits for the next start.
    // A server that does not answer the look at the mark may have one under way as well: the start
    // stops there, as when the server stops answering the clear-up.
    RemoteRestoreLock::OnServer mark;
    if (interrupted) {
        mark = RemoteRestoreLock::look(m_dm.DB_MORVINT, s.databaseName(), s.User, s.Password);
        if (mark.state == RemoteRestoreLock::OnServer::NotAnswering)
            return stoppedAnswering(mark.message);
    }
    if (interrupted && mark.state == RemoteRestoreLock::OnServer::Held) {
        interrupted = false;
        showWarning(u"ほかの端末がこのデータベースのデータの復元を行っているため、このコンピュータで前回中断したデータの復元の後始末は行いませんでした。\n"
                    "データの復元の記録 %1 はそのまま残し、次回の起動時に確かめます。"_s.arg(journalFile));
        if (!opened && !refusedShutDown)
            throw FbError(openError);
    }
    if (interrupted && opened && shutdown == 0) {
        // The database is whole: a database made after this restore began (its creation time is
        // not the journal's) is a restore's. Before the restore writes over the database (trial,
        // keeping) it is not this one's: another terminal has restored since.
        const bool replaced = created != journal.liveCreated;
        const bool placing = journal.stage == RemoteRestoreJournal::Placing;
        // A database made since that carries the mark the restore left just before it kept its
        // copy is that copy put back (by an administrator, say); one made at another time than the
        // half-made database a start found is another one put there: neither is the restore's.
        const bool keptPutBack = replaced && !keptMark.isEmpty() && keptMark == journal.keptId;
        const bool madeSince = replaced && !journal.restoredCreated.isEmpty() && created != journal.restoredCreated;
        if (keptPutBack || madeSince) {
            QString left;
            try {
                left = clearUp(journal, true);
            } catch (const ServerStoppedAnswering &e) {
                return stoppedAnswering(e.message);
            }
            const QString backup = journal.backupFolder.isEmpty()
                                       ? QString()
                                       : u"（%1）"_s.arg(QDir::toNativeSeparators(journal.backupFolder));
            if (keptPutBack)
                showWarning(u"前回のデータの復元は最後まで終わっていません。今のデータベースは、復元前に保存したデータ（サーバーの %1）から"
                            "戻されたもので、復元しようとしたバックアップ%2のデータではありません。今のデータベースを使います。"
                            "バックアップのデータが必要な場合は、もう一度データの復元を行ってください。"_s.arg(journal.kept, backup)
                            + left);
            else
                showWarning(u"前回のデータの復元は最後まで終わっていません。今のデータベースは、前回の起動で見つかった復元途中のデータベースではなく、"
                            "その後サーバーで別に作られたか戻されたもので、復元しようとしたバックアップ%1のデータかどうかは分かりません。"
                            "今のデータベースを使います。中身をサーバーの管理者に確かめ、バックアップのデータが必要な場合は、もう一度データの復元を行ってください。"_s
                                .arg(backup)
                            + left);
            return true;
        }
        // A mark made anew (or gone) since this machine's restore tells of another restore of the
        // database since: the database that is there now may be that one's.
        const bool restoredSince =
            replaced && (!placing || (!journal.markCreated.isEmpty() && mark.created != journal.markCreated));
        QString left;
        try {
            // Recorded before the journal goes: a start cut off while it records tries again.
            if (replaced && placing && !restoredSince)
                left = recordRestoredBackup(journal);
            left += clearUp(journal, restoredSince);
        } catch (const ServerStoppedAnswering &e) {
            return stoppedAnswering(e.message);
        }
        if (restoredSince && !placing)
            showWarning(u"前回このコンピュータで行ったデータの復元は、データベースを置き換える前に中断されました。"
                        "その後ほかの端末でデータの復元が行われ、データベースはその復元で置き換えられています。今のデータベースを使います。"_s
                        + left);
        else if (restoredSince)
            showWarning(u"前回このコンピュータで行ったデータの復元は、途中で中断されました。その後ほかの端末でデータの復元が行われたため、"
                        "今のデータベースがどの復元によるものかは分かりません。今のデータベースを使います。"_s
                        + left);
        else
            showWarning((replaced ? u"前回のデータの復元は、サーバーで最後まで終わっていました。復元したデータベースを使います。"_s
                                  : u"前回のデータの復元は途中で中断されたため、データベースは復元前のままです。"_s)
                        + left);
        return true;
    }
    if (interrupted && journal.stage == RemoteRestoreJournal::Placing) {
        // The half-made database the server writes is known by its creation time from now on: a
        // whole database found later at another time is not this restore's.
        RemoteRestoreJournal seen = journal;
        if (opened && !created.isEmpty() && created != journal.liveCreated && journal.restoredCreated.isEmpty()) {
            seen.restoredCreated = created;
            try {
                seen.write();
            } catch (const std::exception &) {
                // Kept as it was: the next start knows the database by the restore's mark alone.
                seen = journal;
            }
        }
        return wayBack(seen, opened ? ShutdownDatabaseMessage(s.databaseName()) : openError);
    }
    if (shutdown != 0 || refusedShutDown) {
        closeQuietly(m_dm);
        // Without a journal to go by (none, or one that could not be used), the copy a restore
        // keeps before it writes over the database may be the only one of the office's data.
        const QString kept = RemoteRestoreJournal::forDatabase(s.databaseName()).kept;
        QString text = ShutdownDatabaseMessage(s.databaseName());
        if (refusedShutDown)
            text += u"\nサーバーがまだデータの復元を続けている場合は、終わってから本システムを起動し直すと使えます。"_s;
        if (s.isRemote() && !kept.isEmpty() && ServerHasFile(m_dm.DB_MORVINT, s.Host, kept, s.User, s.Password))
            text += u"\n復元前のデータベースのコピーがサーバーの %1 にあります。"
                    "データベースを元に戻すには、サーバーの管理者にこのコピーからの復元を頼んでください。"_s.arg(kept);
        m_prompter.ShowErrorMessage(text);
        return false;
    }
    return true;
}

// The server has no file under the database's name (Missing: its words). Asked when Ask, as a first
// start on this computer asks about a path that names no file, and made there through the server
// with the base schema and the postal codes. Not while a restore of the database is under way on
// any terminal or one was cut short (its mark is on the server): the database may be gone only for
// the moment, and the copy kept before that restore is the way back.
bool StartDatabaseCheck::makeOnServer(const QString &missing, bool ask)
{
    const ConnectionSettings s = m_dm.settings();
    const RemoteRestoreLock::OnServer mark = RemoteRestoreLock::look(m_dm.DB_MORVINT, s.databaseName(), s.User, s.Password);
    if (mark.state == RemoteRestoreLock::OnServer::NotAnswering)
        return stoppedAnswering(mark.message);
    if (mark.state != RemoteRestoreLock::OnServer::None) {
        m_prompter.ShowErrorMessage(
            u"データベースサーバー %1 にデータベース %2 が見つかりません。\n"
            "このデータベースのデータの復元がほかの端末で行われているか、途中で中断されているため、新しいデータベースは作成しません。"
            "復元が終わってから本システムを起動し直すか、サーバーの管理者に相談してください。\n"_s.arg(s.Host, s.Path)
            + missing.trimmed());
        return false;
    }
    if (ask && m_prompter.ShowYesNoMessage(NewServerDatabaseQuestion(s.Host, s.Path), Prompter::MB_DEFBUTTON2) != Prompter::IDYES)
        return false;
    QString postalWarning;
    const DatabaseFileState made =
        CreateServerDatabase(m_dm.DB_MORVINT, m_dm.IBTransaction1, postalFile, progress, &postalWarning);
    progressDone();
    if (made == DatabaseFileState::CreatedWithoutPostalCodes)
        showWarning(u"郵便番号データが見つからないため、郵便番号から住所を入力できません。"_s);
    if (!postalWarning.isEmpty())
        showWarning(postalWarning);
    return true;
}

// The database on the server still carries the mark of a first start that made it: that start was
// cut off before the database was whole, or is still at work on another terminal. Made anew, after
// a question, only if it is still a half-made one when it is dropped: the start that made it may
// finish it while the question is open, and a clerk there may begin to use it at once.
bool StartDatabaseCheck::remakeOnServer()
{
    const ConnectionSettings s = m_dm.settings();
    const QString holdsData =
        u"データベース %1 は作成が途中で止まったものとして記録されていますが、事務所のデータが入っているため、削除も作り直しもしていません。\n"
        "サーバーの管理者に相談してください。"_s.arg(s.databaseName());
    // The question says that it holds none of the office's data: it is asked only when that is so.
    bool data = false;
    try {
        data = ServerDatabaseHoldsOfficeData(m_dm.DB_MORVINT, m_dm.IBTransaction1);
        m_dm.IBTransaction1.commit();
    } catch (const std::exception &e) {
        closeQuietly(m_dm);
        throw FbError(errorText(e));
    }
    if (data) {
        closeQuietly(m_dm);
        throw FbError(holdsData);
    }
    const QString question =
        HalfMadeServerDatabaseMessage(s.Host, s.Path) + u"\n削除して、新しい空のデータベースを作り直しますか？"_s;
    if (m_prompter.ShowYesNoMessage(question, Prompter::MB_DEFBUTTON2) != Prompter::IDYES) {
        closeQuietly(m_dm);
        m_prompter.ShowInfoMessage(u"データベースは使えない状態のままです。次回の起動時にもう一度お尋ねします。"_s);
        return false;
    }
    HalfMadeDrop found = HalfMadeDrop::InUse;
    QString refusal;
    try {
        found = DropHalfMadeServerDatabase(m_dm.DB_MORVINT, m_dm.IBTransaction1, &refusal);
    } catch (const std::exception &e) {
        closeQuietly(m_dm);
        throw FbError(u"データベース %1 を削除していません。\n"_s.arg(s.databaseName()) + errorText(e));
    }
    switch (found) {
    case HalfMadeDrop::Dropped:
        return makeOnServer(QString(), false);
    case HalfMadeDrop::Finished:
        // As the start goes on with a whole database.
        showWarning(u"データベースサーバー %1 のデータベース %2 は、お尋ねしている間にほかの端末で作成が最後まで終わりました。"
                    "削除せずに、このデータベースを使います。"_s.arg(s.Host, s.Path));
        return true;
    case HalfMadeDrop::InUse:
        closeQuietly(m_dm);
        throw FbError(u"データベース %1 は、ほかの端末が接続しているため、削除も作り直しもしていません"
                      "（ほかの端末がまだ作成している途中のことがあります）。\n"
                      "ほかの端末で本システムの起動が終わるのを待ってから、本システムを起動し直してください。"_s.arg(s.databaseName())
                      + (refusal.isEmpty() ? QString() : u"\n"_s + refusal.trimmed()));
    case HalfMadeDrop::HoldsData:
        closeQuietly(m_dm);
        throw FbError(holdsData);
    }
    return false;
}

// The restore was writing over the database when it stopped: what is there is half a database.
// The copy made just before is offered; nothing is done without the user's yes.
bool StartDatabaseCheck::wayBack(const RemoteRestoreJournal &journal, const QString &why)
{
    const ConnectionSettings s = m_dm.settings();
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
    QString left;
    try {
        left = clearUp(journal);
    } catch (const ServerStoppedAnswering &e) {
        m_prompter.ShowInfoMessage(u"データベースを復元前の状態に戻しました。"_s);
        return stoppedAnswering(e.message);
    }
    m_prompter.ShowInfoMessage(u"データベースを復元前の状態に戻しました。"_s + left);
    return true;
}

// The server stopped answering while the start cleared up: it is asked nothing more, not even the
// detach of the program's connection; the journal stays for the next start.
bool StartDatabaseCheck::stoppedAnswering(const QString &message)
{
    m_dm.DB_MORVINT.abandon();
    m_prompter.ShowErrorMessage(message);
    return false;
}

// The restore that the server finished after the program had given up on it is recorded in the
// backup history, as the restore records the backup it restored when it sees it finished: the
// history and what the start says then agree. A journal of an older program names no backup, and
// nothing is recorded. A row that a start cut off had already added is not added twice. The
// calls wait for the server at most the connect timeout, once: a server that stopped answering (or
// went away) ends the start there (ServerStoppedAnswering), and the journal stays. Any other
// failure is said after the restore's words; the start goes on. Returns what is to be said.
QString StartDatabaseCheck::recordRestoredBackup(const RemoteRestoreJournal &journal)
{
    if (journal.backupFolder.isEmpty())
        return QString();
    const QDateTime made = journal.backupTime();
    try {
        m_dm.DB_MORVINT.boundedCall([&] {
            if (!BackupHistoryHolds(m_dm.DB_MORVINT, m_dm.IBTransaction1, journal.backupFolder, made))
                InsertBackupHistoryRow(m_dm.DB_MORVINT, m_dm.IBTransaction1, journal.backupFolder, made, journal.backupSum);
        });
    } catch (const std::exception &e) {
        m_dm.IBTransaction1.rollbackQuietly();
        const auto *fb = dynamic_cast<const FbError *>(&e);
        if (fb && fb->isServerUnreachable()) {
            const ConnectionSettings s = m_dm.settings();
            throw ServerStoppedAnswering{fb->message().startsWith(m_dm.DB_MORVINT.stoppedAnsweringMessage())
                                             ? errorText(e)
                                             : ServerNotReachedMessage(s.Host, s.Path, m_dm.DB_MORVINT.ConnectTimeout,
                                                                       fb->message())};
        }
        return u"\nただし、復元したバックアップ（%1）をバックアップの履歴に記録できませんでした。\n"_s.arg(
                   QDir::toNativeSeparators(journal.backupFolder))
             + errorText(e).trimmed();
    }
    return QString();
}

// What the restore left on the server under its own names, once the live database is whole. The
// journal says only which names to look at: a database there is removed only when it is what a
// restore cut short leaves (in single-user shutdown with its writes not forced, or a file the
// server cannot open as a database, in whatever state it was cut: it goes through the server, and
// where the server cannot remove it, from here when this machine reaches the server's folder, else
// it is said with where it lies and that nothing of the office's data is only there); a whole
// database that is online, or that an administrator shut down, stays, whatever the journal says.
// The copy of the database made before the restore stays too: while the live database is whole
// nothing is lost by keeping it, and the journal alone does not prove that it is no other backup. The journal goes. Returns what stayed, for the message, each on a line of
// its own beginning with a line feed; empty when nothing did. Each call to the server waits at
// most the connect timeout: a server that stopped answering ends the clear-up there
// (ServerStoppedAnswering), and the journal stays.
QString StartDatabaseCheck::clearUp(const RemoteRestoreJournal &journal, bool restoredSince)
{
    const ConnectionSettings s = m_dm.settings();
    const QString folder = journal.kept.left(qMax(journal.kept.lastIndexOf(u'/'), journal.kept.lastIndexOf(u'\\')) + 1);
    bool reachable = false;
    if (!folder.isEmpty()) {
        const ServerFolder reach = CheckServerFolder(m_dm.DB_MORVINT, s.Host, folder, s.User, s.Password);
        if (reach.stoppedAnswering)
            throw ServerStoppedAnswering{reach.message};
        reachable = reach.reach == ServerFolder::Same;
    }
    const QString host = s.Host + u':';
    QString left;
    for (const QString &name : journal.leftoverDatabases()) {
        // Every name is in the live database's folder on its server: said by its path there.
        const QString here = name.startsWith(host) ? name.mid(host.size()) : QString();
        const QString shown = here.isEmpty() ? name : here;
        const LeftoverDatabase found = DropHalfRestoredDatabase(m_dm.DB_MORVINT, name, s.User, s.Password);
        switch (found.state) {
        case LeftoverDatabase::Dropped:
            break;
        case LeftoverDatabase::Online:
            left += u"\nサーバーの %1 は使える状態のデータベースのため、削除せずに残しています。"
                    "次にデータの復元を行うと上書きされるので、必要なデータかどうかをサーバーの管理者に確かめてください。"_s.arg(shown);
            break;
        case LeftoverDatabase::ShutDown:
            left += u"\nサーバーの %1 は、管理者が停止（シャットダウン）したデータベースで、中断されたデータの復元が残したものではないため、削除せずに残しています。"
                    "必要なデータかどうかをサーバーの管理者に確かめ、要らなければ削除を頼んでください。"_s.arg(shown);
            break;
        case LeftoverDatabase::Absent:
            break;
        case LeftoverDatabase::NotRemoved:
            // Cut at its first pages: no database the server opens, and the server would not make
            // one over it either. Where this machine reaches the server's folder, it goes from here.
            if (reachable && !here.isEmpty() && QFileInfo::exists(here) && QFile::remove(here))
                break;
            left += u"\nサーバーの %1 は、中断されたデータの復元が途中まで作ったファイルで、サーバーでは開くことも削除することもできませんでした。"
                    "このファイルにしかない事務所のデータはありません（データはデータベース %2 とバックアップにあります）。"
                    "サーバーの管理者にこのファイルの削除を頼んでください。\n"_s.arg(shown, s.Path)
                  + found.message.trimmed();
            break;
        case LeftoverDatabase::StoppedAnswering:
            throw ServerStoppedAnswering{found.message};
        case LeftoverDatabase::Unchecked:
            left += u"\nサーバーの %1 は、復元の途中で作られたものか確かめられなかったため、そのまま残しています。\n"_s.arg(shown)
                  + found.message.trimmed();
            break;
        }
    }
    // The copy the cut restore began is made anew by the restore of another terminal since (or
    // removed by it): what is there is that restore's whole copy.
    const bool keptCut = journal.stage == RemoteRestoreJournal::Keeping && !restoredSince;
    if (keptCut && (!reachable || QFileInfo::exists(journal.kept)))
        left += u"\nサーバーの %1 は、復元前のデータベースのコピーを作る途中で止まったため、最後まで書かれていないことがあります。"
                "データベースは復元前のままなので、このコピーが要らなければ、サーバーの管理者に削除を頼んでください。"_s.arg(journal.kept);
    else if (journal.stage != RemoteRestoreJournal::Trial && (!reachable || QFileInfo::exists(journal.kept)))
        left += u"\n復元前のデータベースのコピーがサーバーの %1 に残っています。"_s.arg(journal.kept);
    // The mark the cut restore left on the server, unless another restore holds it by now.
    QString stopped;
    if (!RemoteRestoreLock::removeStale(m_dm.DB_MORVINT, journal.database, s.User, s.Password, &stopped))
        throw ServerStoppedAnswering{stopped};
    RemoteRestoreJournal::clear();
    return left;
}
