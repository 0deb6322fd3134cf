/*
 * Runs a modal folder picker through a replaceable BrowseDialog function. Execute packs the
 * instance's settings into a Request, calls its dialog step and turns the Answer into Folder,
 * DisplayName and the remembered window place. Each new instance copies a process-wide default
 * step, which starts as QtDialog and can be swapped by SetDefaultDialog. Special-folder values and
 * relative folder names become real paths through QStandardPaths and the desktop folder. QtDialog
 * embeds Qt's non-native file dialog in directory-only mode and calls back SelectionChanged on
 * each new current path and NotifyShown before it runs.
 */
#include "plFileDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Function-local static, built with QtDialog on first use; every constructor and SetDefaultDialog
// go through it.
TplBrowseFolder::BrowseDialog &defaultDialog()
{
    static TplBrowseFolder::BrowseDialog d = TplBrowseFolder::QtDialog();
    return d;
}
} // namespace

// Copies the default step as it is now, so a later SetDefaultDialog changes only instances
// constructed after it.
TplBrowseFolder::TplBrowseFolder(QObject *parent) : QObject(parent), m_dialog(defaultDialog()) {}

void TplBrowseFolder::SetDefaultDialog(BrowseDialog d)
{
    // An empty function is never stored: passing one restores QtDialog.
    defaultDialog() = d ? std::move(d) : QtDialog();
}

void TplBrowseFolder::SetFormWidth(int w)
{
    // Size changes are ignored while Execute runs the dialog, and a width below the minimum is
    // raised to it.
    if (!m_open)
        m_formWidth = qMax(w, m_minWidth);
}

void TplBrowseFolder::SetFormHeight(int h)
{
    if (!m_open)
        m_formHeight = qMax(h, m_minHeight);
}

QString TplBrowseFolder::SpecialFolderPath(TplBFSpecialDir d)
{
    // Falls back to the home folder when the platform has no such location.
    auto first = [](QStandardPaths::StandardLocation l) {
        const QString p = QStandardPaths::writableLocation(l);
        return p.isEmpty() ? QDir::homePath() : p;
    };
    switch (d) {
    case sfPersonal:
        return first(QStandardPaths::DocumentsLocation);
    case sfFonts:
        return first(QStandardPaths::FontsLocation);
    case sfAppData:
        return first(QStandardPaths::GenericDataLocation);
    // All three start-menu kinds map to the applications folder.
    case sfStartup:
    case sfStartMenu:
    case sfProgrmas:
        return first(QStandardPaths::ApplicationsLocation);
    // The drives view has no single folder, so it maps to the file-system root.
    case sfDrives:
        return QDir::rootPath();
    case sfTemplates:
    case sfFavorites:
    case sfRecent:
    case sfSendTo:
    case sfNetHood:
    case sfPrintHood:
        return QDir::homePath();
    default: // the desktop, and the shell's virtual folders that have no folder here
        return first(QStandardPaths::DesktopLocation);
    }
}

// Picks the folder for a name and special-folder pair: a name is only used when no special folder
// is set.
QString TplBrowseFolder::resolve(const QString &dir, TplBFSpecialDir special) const
{
    if (special == sfNone && !dir.isEmpty()) {
        const QDir desktop(SpecialFolderPath(sfDesktop));
        // A relative name is taken from the desktop folder, while an absolute one stays as given;
        // e.g. "Work" with desktop "/home/u/Desktop" gives "/home/u/Desktop/Work".
        const QFileInfo fi(desktop.absoluteFilePath(dir));
        // A name that is not an existing folder falls through to the special folder, or to the
        // desktop when that is sfNone.
        if (fi.isDir())
            return QDir::cleanPath(fi.absoluteFilePath());
    }
    return SpecialFolderPath(special == sfNone ? sfDesktop : special);
}

void TplBrowseFolder::SelectionChanged(const QString &directory, QString &statusText, bool &okEnabled)
{
    // Cleared first so text left over from an earlier selection is not shown again when the hook
    // sets none.
    statusText.clear();
    if (m_onSelectionChanged)
        m_onSelectionChanged(directory, statusText, okEnabled);
}

bool TplBrowseFolder::Execute(QWidget *owner)
{
    // Cleared before anything else so Folder and DisplayName are empty on every false return.
    m_folder.clear();
    m_displayName.clear();
    if (!m_dialog)
        return false;

    Request r;
    r.parent = owner;
    // The desktop (or no root) with no folder name means no root limit, passed as an empty root.
    r.root = (m_rootSpecial == sfNone || m_rootSpecial == sfDesktop) && m_rootDir.isEmpty()
                 ? QString() : resolve(m_rootDir, m_rootSpecial);
    r.initial = resolve(m_initDir, m_initSpecial);
    r.title = m_title;
    r.caption = m_caption;
    r.geometry = QRect(m_formLeft, m_formTop, m_formWidth, m_formHeight);
    r.minimumSize = QSize(m_minWidth, m_minHeight);
    r.options = m_options;
    r.browser = this;

    m_open = true;
    Answer a;
    {
        // The guard resets the open flag even when the dialog step throws, so the size setters
        // work again afterwards.
        auto closed = qScopeGuard([this] { m_open = false; });
        a = m_dialog(r);
    }
    // The window place is kept even when the user cancels; the size is clamped to the minimum so
    // the next open is no smaller.
    if (a.geometry.isValid()) {
        m_formLeft = a.geometry.left();
        m_formTop = a.geometry.top();
        m_formWidth = qMax(a.geometry.width(), m_minWidth);
        m_formHeight = qMax(a.geometry.height(), m_minHeight);
    }
    if (!a.accepted || a.folder.isEmpty())
        return false;
    const QFileInfo fi(a.folder);
    // A path that is not an existing folder, such as a file, counts as no answer.
    if (!fi.isDir())
        return false; // only folders of the file system are answers
    const QString clean = QDir::cleanPath(fi.absoluteFilePath());
    m_folder = QDir::toNativeSeparators(clean);
    // A root folder has no file name, so its full path is shown instead; e.g. "/home/u/docs" shows
    // "docs", "/" shows "/".
    m_displayName = fi.fileName().isEmpty() ? m_folder : QDir(clean).dirName();
    return true;
}

TplBrowseFolder::BrowseDialog TplBrowseFolder::QtDialog()
{
    return [](const Request &r) -> Answer {
        QDialog outer(r.parent);
        outer.setWindowTitle(r.caption.isEmpty() ? u"フォルダの参照"_s : r.caption);
        outer.setMinimumSize(r.minimumSize);
        auto *layout = new QVBoxLayout(&outer);
        auto *title = new QLabel(r.title, &outer);
        title->setWordWrap(true);
        title->setVisible(!r.title.isEmpty());
        layout->addWidget(title);

        auto *fd = new QFileDialog(&outer, QString(), r.initial);
        // Qt::Widget turns the file dialog into a plain child, so it sits in the outer dialog
        // between the title and status labels.
        fd->setWindowFlags(Qt::Widget);
        fd->setOption(QFileDialog::DontUseNativeDialog);
        fd->setOption(QFileDialog::ShowDirsOnly);
        fd->setFileMode(QFileDialog::Directory);
        if (r.options.testFlag(bifNonNewFolderButton))
            fd->setOption(QFileDialog::ReadOnly);
        // At the picker's smallest size the address box (the path of the folder shown) keeps its
        // row's width: no history or view buttons beside it, no new-folder button when that is
        // off, and no file-type row, which means nothing for folders.
        QStringList hidden{u"backButton"_s, u"forwardButton"_s, u"listModeButton"_s, u"detailModeButton"_s,
                           u"fileTypeLabel"_s, u"fileTypeCombo"_s};
        // With the new-folder button off, the view is also read-only so folders cannot be made
        // another way.
        if (r.options.testFlag(bifNonNewFolderButton))
            hidden << u"newFolderButton"_s;
        for (const QString &name : hidden)
            if (auto *w = fd->findChild<QWidget *>(name))
                w->hide();
        layout->addWidget(fd);
        auto *status = new QLabel(&outer);
        status->setVisible(false);
        layout->addWidget(status);

        // The embedded dialog's own OK and Cancel close the outer one, whose exec result is what
        // Execute reads.
        QObject::connect(fd, &QFileDialog::accepted, &outer, &QDialog::accept);
        QObject::connect(fd, &QFileDialog::rejected, &outer, &QDialog::reject);
        if (r.browser) {
            QObject::connect(fd, &QFileDialog::currentChanged, &outer, [=](const QString &path) {
                QString text;
                // The OK button is looked up by its Open role; when none is found the hook starts
                // from true and its choice is not applied.
                auto *box = fd->findChild<QDialogButtonBox *>();
                QPushButton *ok = box ? box->button(QDialogButtonBox::Open) : nullptr;
                bool okEnabled = ok ? ok->isEnabled() : true;
                // A selected file is passed as an empty path, so the hook only ever sees folders.
                r.browser->SelectionChanged(QFileInfo(path).isDir() ? path : QString(), text, okEnabled);
                if (ok)
                    ok->setEnabled(okEnabled);
                status->setText(text);
                status->setVisible(!text.isEmpty());
            });
        }

        QRect g = r.geometry;
        // Position 0,0 means centred on the parent's screen, or the primary screen; e.g. a 371×311
        // window on a 1920×1080 screen at 0,0 goes to 774,384.
        if (g.left() == 0 && g.top() == 0) {
            const QScreen *screen = r.parent ? r.parent->screen() : QGuiApplication::primaryScreen();
            const QRect s = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
            g.moveTopLeft(QPoint(s.left() + (s.width() - g.width()) / 2, s.top() + (s.height() - g.height()) / 2));
        }
        outer.setGeometry(g);
        // Emitted once the dialog is built and placed, before it is shown modally.
        if (r.browser)
            r.browser->NotifyShown();

        Answer a;
        a.accepted = outer.exec() == QDialog::Accepted;
        // Read after exec on both accept and cancel, so Execute can remember where the user left
        // the window.
        a.geometry = outer.geometry();
        if (a.accepted) {
            const QStringList files = fd->selectedFiles();
            // With nothing selected, the folder being shown is the answer.
            a.folder = files.isEmpty() ? fd->directory().absolutePath() : files.first();
        }
        return a;
    };
}
