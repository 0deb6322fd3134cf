#include "BrowseFolderChooser.h"

#include "plFileDialog.h"

bool BrowseFolderChooser::chooseFolder(const QString &title, const QString &startFolder, QString &folder)
{
    m_picker->SetTitle(title);
    m_picker->SetInitDir(startFolder);
    if (!m_picker->Execute(m_owner))
        return false;
    folder = m_picker->Folder();
    return true;
}
