#pragma once
// The program's folder picker (TplBrowseFolder) as the FolderChooser the screens' logic asks.

#include "FolderChooser.h"

class QWidget;
class TplBrowseFolder;

class BrowseFolderChooser : public FolderChooser
{
public:
    // The picker keeps the screen's own settings (root, options, size); Owner is the window the
    // dialog belongs to.
    BrowseFolderChooser(TplBrowseFolder *picker, QWidget *owner) : m_picker(picker), m_owner(owner) {}
    bool chooseFolder(const QString &title, const QString &startFolder, QString &folder) override;

private:
    TplBrowseFolder *m_picker;
    QWidget *m_owner;
};
