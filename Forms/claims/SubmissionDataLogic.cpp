/*
 * Lets the user pick the save folder, starting from the current Directory and changing it only
 * when the chooser reports a choice. It also asks the user once about the distinct service months
 * from Reform201804 on, listed in ascending order; No is the default answer.
 */
#include "SubmissionDataLogic.h"

#include "FolderChooser.h"
#include "Prompter.h"
#include "ReformMonths.h"
#include "UnitEra.h"

#include <algorithm>

using namespace Qt::StringLiterals;

void SubmissionDataLogic::ChooseFolder()
{
    QString folder;
    if (m_folders.chooseFolder(u"データの保存先選択"_s, Directory, folder))
        Directory = folder;
}

bool SubmissionDataLogic::confirmLaterReformMonths(const QList<int> &months)
{
    QList<int> later;
    for (int m : months)
        if (m >= Reform201804 && !later.contains(m))
            later << m;
    if (later.isEmpty())
        return true;
    std::sort(later.begin(), later.end());
    QStringList named;
    for (int m : std::as_const(later))
        named << DateToEraParts(m * 100 + 1).monthText() + u"分"_s;
    return m_prompter.ShowYesNoMessage(named.join(u"・"_s) + QString::fromUtf16(SubmissionDataText::LaterReformMonths),
                                       Prompter::MB_DEFBUTTON2)
           == Prompter::IDYES;
}
