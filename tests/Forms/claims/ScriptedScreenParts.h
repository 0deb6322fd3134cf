/*
 * Test doubles that record each call as a string instead of opening a dialog or report window, so
 * a test compares the recorded list with the calls the logic should have made; ScriptedFolders
 * also returns a scripted folder.
 */
#pragma once
// Recording stand-ins for what the submission screens plug into their logic: the folder picker,
// the working window and the report windows.

#include "ClaimReports.h"
#include "FolderChooser.h"
#include "KanriReports.h"
#include "WaitWindow.h"

#include <QStringList>

class ScriptedFolders : public FolderChooser
{
public:
    QString answer; // empty: cancelled
    QStringList asked; // "title|start folder"
    bool chooseFolder(const QString &title, const QString &startFolder, QString &folder) override
    {
        asked << title + u'|' + startFolder;
        if (answer.isEmpty())
            return false;
        folder = answer;
        return true;
    }
};

class WaitEventLog : public WaitWindow
{
public:
    QStringList events; // "show:text", "close"
    void showWait(const QString &text) override { events << QStringLiteral("show:") + text; }
    void closeWait() override { events << QStringLiteral("close"); }
};

class RecordingClaimReports : public ClaimReports
{
public:
    QStringList shown;
    void ShowForm(Form form, int KyufuMonth) override
    {
        // Indexed by int(form), so the entries follow the order of the Form values and only values
        // 0 to 5 can be recorded.
        static const char *const names[] = {"8122_8123", "8124_8125", "8171_201504", "7111", "7111_201504",
                                            "7113_201504"};
        shown << QString::fromLatin1(names[int(form)]) + u' ' + QString::number(KyufuMonth);
    }
    void ShowSeikyuList(int JigyousyoId, int KyufuMonth, int SeikyuMonth) override
    {
        shown << QStringLiteral("list %1 %2 %3").arg(JigyousyoId).arg(KyufuMonth).arg(SeikyuMonth);
    }
};

class RecordingKanriReports : public KanriReports
{
public:
    QStringList shown;
    void Show8222(int KyufuMonth, bool From201504) override
    {
        // (201504, true) records "8222_201504 201504" and (201503, false) records "8222 201503".
        shown << QStringLiteral("8222%1 %2").arg(From201504 ? QStringLiteral("_201504") : QString()).arg(KyufuMonth);
    }
    void Show8211(int SeikyuMonth, int KyufuMonth) override
    {
        shown << QStringLiteral("8211 %1 %2").arg(SeikyuMonth).arg(KyufuMonth);
    }
};
