#pragma once
#include <QString>

#include <functional>

class Prompter;
class TDM1;
struct TVersion;

// What the main window decides over the database, without a window: the start after its layout
// (own establishments, start dialog, commit, schema upgrade), the exit question and the checks of
// the two claim buttons.
class MainLogic
{
public:
    MainLogic(TDM1 &dm, Prompter &prompter) : m_dm(dm), m_prompter(prompter) {}

    // "Ｋｅｌｍｏｒ 給付管理システム Version:" + major.minor.release
    static QString versionLabelText(const TVersion &v);

    // The number of own establishments (TAJIGYOUSYO = 0). Throws FbError.
    int countOwnJigyousyo();

    enum class StartOutcome {
        Continue,          // ログイン, or exactly one own establishment
        RegisterJigyousyo, // 事業所登録 or the start dialog's close box
        ChangeConnection,  // 接続先変更
        Terminate,         // システム終了, or a database of a newer data version: nothing was committed or upgraded
        DatabaseFailed,    // the count failed, or the server stopped answering or went away; the error was shown
    };

    // Counts the own establishments; unless there is exactly one, runs showLogin with the count
    // (it returns the start dialog's result). Except after システム終了, commits the shared
    // transaction and brings the schema to the current data version; a failed upgrade is shown
    // in an error box and the start goes on, unless the server was not reached.
    StartOutcome start(const std::function<int(int)> &showLogin);

    // "システムを終了します。よろしいですか？" with No as the default; true for Yes.
    bool confirmExit();
    // The window's close while a screen is open: which screen to close first, and how.
    void sayScreenOpen(const QString &title);

    // The start could not open the database: Why is what it said (empty when it said it otherwise).
    void databaseNotOpened(const QString &why) { m_notOpenReason = why; }
    // Whether a screen that reads the database may open: the program's connection is open. A
    // screen over a connection that the start could not open (or whose server stopped answering)
    // would show an error and then an empty list, which reads as data lost. False, after saying
    // that the database is not open, what to do, and why the start could not open it.
    bool checkDatabaseOpen();

    struct ClaimMonth
    {
        int month = 0; // yyyymm
        int sakuseiCount = 0;
        int nonServiceCount = 0;
    };
    // The claim buttons' check: the latest month with sheets and its counts. False, after an
    // information box (or the database's error), when there is nothing to claim.
    bool checkClaimMonth(ClaimMonth &claim);

private:
    TDM1 &m_dm;
    Prompter &m_prompter;
    QString m_notOpenReason;
};
