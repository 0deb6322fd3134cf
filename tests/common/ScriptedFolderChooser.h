#pragma once
// A folder picker for tests: it records the titles and start folders it was shown with and
// answers with Folder, or as cancelled when Choose is false.

#include "FolderChooser.h"

#include <QStringList>

class ScriptedFolderChooser : public FolderChooser
{
public:
    bool choose = true;
    QString folder;
    QStringList titles;
    QStringList starts;
    bool chooseFolder(const QString &title, const QString &startFolder, QString &chosen) override
    {
        titles << title;
        starts << startFolder;
        if (choose)
            chosen = folder;
        return choose;
    }
};
