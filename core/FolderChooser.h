#pragma once
// The folder picker as a screen's logic asks for it. The screens give their logic the real one
// (BrowseFolderChooser over the program's folder picker); tests give a scripted one.

#include <QString>

class FolderChooser
{
public:
    virtual ~FolderChooser() = default;
    // Shows the picker titled Title, starting at StartFolder. True with Folder set when the user
    // chose one.
    virtual bool chooseFolder(const QString &title, const QString &startFolder, QString &folder) = 0;
};
