/*
 * Runs the sheet list's two report buttons. Each asks its dialog first and returns when that does
 * not end with print. It then creates the report on first use, or again after its window is gone,
 * since the QPointer then reads null, and previews the month.
 */
#include "KyufuKanriListPrint.h"

#include "FormJigyousyoSelect.h"
#include "FormKyufuKanriPrintSel.h"
#include "MorvintError.h"
#include "Prompter.h"
#include "RepKyufuJisseKiList.h"
#include "RepKyufuKanriList.h"
#include "ScreenContext.h"

#include <QPointer>
#include <QWidget>

void KyufuKanriListPrint(QWidget *owner, QPointer<TrptKyufuKanriList> &report, ScreenContext &context,
                         TReportNotice &notice, int kyufuMonth)
{
    bool byJigyousyo = false;
    // The dialog frees itself when it closes: every print asks afresh.
    if ((new TfrmKyufuKanriPrintSel(owner))->ShowPrintSel(&byJigyousyo) != TfrmKyufuKanriPrintSel::mrPrint)
        return;
    if (!report)
        report = new TrptKyufuKanriList(context.dm, context.prompter, context.clock, &notice, owner);
    // The office choice goes on as an int: 1 grouped by office, 0 not.
    report->ShowReport(kyufuMonth, byJigyousyo ? 1 : 0);
}

void KyufuJissekiListPrint(QWidget *owner, QPointer<TrptKyufuJisseKiList> &report, ScreenContext &context,
                           TReportNotice &notice, int kyufuMonth, QWidget *grid)
{
    // Starts at -1; SelectJigyousyo receives its address.
    int keikaku = -1;
    // Held in a QPointer: should the dialog have freed itself, the pointer reads null and the
    // delete in the catch deletes nothing.
    QPointer<TfrmJigyousyoSelect> dialog = new TfrmJigyousyoSelect(context, owner);
    try {
        if (dialog->SelectJigyousyo(kyufuMonth, &keikaku) != TfrmJigyousyoSelect::mrPrint)
            return;
    } catch (const std::exception &e) {
        // The dialog is gone with the failure; what went wrong is said, nothing prints.
        delete dialog.data();
        context.prompter.ShowErrorMessage(errorText(e));
        return;
    }
    // The grid is disabled only around the report's preparation; a null grid skips both steps.
    if (grid)
        grid->setEnabled(false);
    if (!report)
        report = new TrptKyufuJisseKiList(context.dm, context.prompter, context.clock, &notice, owner);
    report->ShowReport(kyufuMonth, keikaku);
    if (grid)
        grid->setEnabled(true);
}
