/*
 * Adapts TplBrowseFolder to FolderChooser. The constructor fixes the picker's root, options and
 * size once, and each chooseFolder call sets only the title and start folder before running it.
 */
#include "BrowseFolderChooser.h"

#include "plFileDialog.h"

#include <QApplication>
#include <QWidget>

using namespace Qt::StringLiterals;

BrowseFolderChooser::BrowseFolderChooser(QWidget *owner)
    : m_picker(std::make_unique<TplBrowseFolder>())
    , m_owner(owner)
{
    m_picker->setObjectName(u"plBrowseFolder1"_s);
    m_picker->SetRootSpecialDir(TplBrowseFolder::sfDesktop);
    m_picker->SetInitSpecialDir(TplBrowseFolder::sfNone);
    m_picker->SetOptions(TplBrowseFolder::bifReturnOnlyFSDirs | TplBrowseFolder::bifNewDialogStyle
                         | TplBrowseFolder::bifNonNewFolderButton);
    m_picker->SetFormWidth(371);
    m_picker->SetFormHeight(311);
}

BrowseFolderChooser::~BrowseFolderChooser() = default;

bool BrowseFolderChooser::chooseFolder(const QString &title, const QString &startFolder, QString &folder)
{
    m_picker->SetTitle(title);
    m_picker->SetInitDir(startFolder);
    // The owner is held in a QPointer, so an owner destroyed since construction falls back to the
    // window in front.
    QWidget *owner = m_owner ? m_owner.data() : QApplication::activeWindow();
    if (!m_picker->Execute(owner))
        return false;
    // folder is written only when the picker returns true; on cancel it keeps the caller's value.
    folder = m_picker->Folder();
    return true;
}
