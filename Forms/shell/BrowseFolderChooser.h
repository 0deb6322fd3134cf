#pragma once
// The program's folder picker (TplBrowseFolder) as the FolderChooser the screens' logic asks:
// made once at program start and shared by every screen through the screen context.

#include "FolderChooser.h"

#include <QPointer>

#include <memory>

class QWidget;
class TplBrowseFolder;

class BrowseFolderChooser : public FolderChooser
{
public:
    // The picker starts at the desktop, shows file-system folders only, offers no new folder and
    // opens 371 by 311. Owner is the window the dialog belongs to; null: the window in front when
    // it is asked.
    explicit BrowseFolderChooser(QWidget *owner = nullptr);
    ~BrowseFolderChooser() override;
    bool chooseFolder(const QString &title, const QString &startFolder, QString &folder) override;

    TplBrowseFolder *Picker() const { return m_picker.get(); }

private:
    std::unique_ptr<TplBrowseFolder> m_picker;
    QPointer<QWidget> m_owner;
};
