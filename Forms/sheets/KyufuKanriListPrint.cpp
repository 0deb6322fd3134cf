#include "KyufuKanriListPrint.h"

#include "FormJigyousyoSelect.h"
#include "FormKyufuKanriPrintSel.h"
#include "KeisanMsgNotice.h"
#include "MorvintError.h"
#include "Prompter.h"
#include "RepKyufuJisseKiList.h"
#include "RepKyufuKanriList.h"

#include <QWidget>

void KyufuKanriListPrint(QWidget *owner, Prompter &prompter, const Clock &clock, int kyufuMonth)
{
    bool byJigyousyo = false;
    // The dialog frees itself when it closes: every print asks afresh.
    if ((new TfrmKyufuKanriPrintSel(owner))->ShowPrintSel(&byJigyousyo) != TfrmKyufuKanriPrintSel::mrPrint)
        return;
    static TKeisanMsgNotice notice;
    if (!rptKyufuKanriList)
        new TrptKyufuKanriList(prompter, clock, &notice, owner);
    rptKyufuKanriList->ShowReport(kyufuMonth, byJigyousyo ? 1 : 0);
}

void KyufuJissekiListPrint(QWidget *owner, TDM1 &dm, Prompter &prompter, const Clock &clock, int kyufuMonth,
                           QWidget *grid)
{
    int keikaku = -1;
    try {
        if (!frmJigyousyoSelect)
            new TfrmJigyousyoSelect(dm, prompter, owner);
        if (frmJigyousyoSelect->SelectJigyousyo(kyufuMonth, &keikaku) != TfrmJigyousyoSelect::mrPrint)
            return;
    } catch (const std::exception &e) {
        // The dialog is gone with the failure; what went wrong is said, nothing prints.
        delete frmJigyousyoSelect;
        prompter.ShowErrorMessage(errorText(e));
        return;
    }
    static TKeisanMsgNotice notice;
    if (grid)
        grid->setEnabled(false);
    if (!rptKyufuJisseKiList)
        new TrptKyufuJisseKiList(prompter, clock, &notice, owner);
    rptKyufuJisseKiList->ShowReport(kyufuMonth, keikaku);
    if (grid)
        grid->setEnabled(true);
}
