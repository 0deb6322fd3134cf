#include "KyufuKanriListPrint.h"

#include "Clock.h"
#include "DataModule2.h"
#include "FolderChooser.h"
#include "FormJigyousyoSelect.h"
#include "FormKyufuKanriPrintSel.h"
#include "KeisanMsgNotice.h"
#include "MorvintError.h"
#include "Prompter.h"
#include "RepKyufuJisseKiList.h"
#include "RepKyufuKanriList.h"
#include "ScreenContext.h"

#include <QPointer>
#include <QWidget>

namespace {
// The establishment selection takes a screen context, of which it reads the connection and the
// prompter; the rest is never asked for while the dialog is open.
struct SelectionContext : ScreenHost, FolderChooser
{
    SelectionContext(TDM1 &dm, Prompter &prompter, const Clock &clock)
        : postal(dm)
        , context{dm, postal, prompter, clock, *this, *this}
    {
    }
    void HostScreen(QWidget *) override {}
    void ScreenCreated() override {}
    void ScreenShown() override {}
    void MenuScreenClosed() override {}
    bool chooseFolder(const QString &, const QString &, QString &) override { return false; }

    TDM2 postal;
    ScreenContext context;
};
} // namespace

void KyufuKanriListPrint(QWidget *owner, QPointer<TrptKyufuKanriList> &report, TDM1 &dm, Prompter &prompter,
                         const Clock &clock, int kyufuMonth)
{
    bool byJigyousyo = false;
    // The dialog frees itself when it closes: every print asks afresh.
    if ((new TfrmKyufuKanriPrintSel(owner))->ShowPrintSel(&byJigyousyo) != TfrmKyufuKanriPrintSel::mrPrint)
        return;
    static TKeisanMsgNotice notice;
    if (!report)
        report = new TrptKyufuKanriList(dm, prompter, clock, &notice, owner);
    report->ShowReport(kyufuMonth, byJigyousyo ? 1 : 0);
}

void KyufuJissekiListPrint(QWidget *owner, QPointer<TrptKyufuJisseKiList> &report, TDM1 &dm, Prompter &prompter,
                           const Clock &clock, int kyufuMonth, QWidget *grid)
{
    int keikaku = -1;
    SelectionContext selection(dm, prompter, clock);
    QPointer<TfrmJigyousyoSelect> dialog = new TfrmJigyousyoSelect(selection.context, owner);
    try {
        if (dialog->SelectJigyousyo(kyufuMonth, &keikaku) != TfrmJigyousyoSelect::mrPrint)
            return;
    } catch (const std::exception &e) {
        // The dialog is gone with the failure; what went wrong is said, nothing prints.
        delete dialog.data();
        prompter.ShowErrorMessage(errorText(e));
        return;
    }
    static TKeisanMsgNotice notice;
    if (grid)
        grid->setEnabled(false);
    if (!report)
        report = new TrptKyufuJisseKiList(dm, prompter, clock, &notice, owner);
    report->ShowReport(kyufuMonth, keikaku);
    if (grid)
        grid->setEnabled(true);
}
