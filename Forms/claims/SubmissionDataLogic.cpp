#include "SubmissionDataLogic.h"

#include "FolderChooser.h"

using namespace Qt::StringLiterals;

void SubmissionDataLogic::ChooseFolder()
{
    QString folder;
    if (m_folders.chooseFolder(u"データの保存先選択"_s, Directory, folder))
        Directory = folder;
}
