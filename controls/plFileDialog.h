#pragma once
// TplBrowseFolder: asks the user for a folder. The screens set Title and InitDir, call
// Execute and on true take Folder. The dialog itself is one replaceable step (BrowseDialog):
// the real one is Qt's own directory chooser; tests script the answer instead.

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

class QWidget;

class TplBrowseFolder : public QObject
{
    Q_OBJECT
public:
    enum TplBFSpecialDir { sfNone, sfDesktop, sfProgrmas, sfControls, sfPritners, sfPersonal,
                           sfFavorites, sfStartup, sfRecent, sfSendTo, sfBitBucket, sfStartMenu,
                           sfDesktopDirectory, sfDrives, sfNetWork, sfNetHood, sfFonts,
                           sfTemplates, sfAppData, sfPrintHood };
    Q_ENUM(TplBFSpecialDir)
    enum TplBrowseOption {
        bifReturnOnlyFSDirs = 0x0001,
        bifDontGoBelowDomain = 0x0002,
        bifReturnFSAncestors = 0x0008,
        bifBrowseForComputer = 0x1000,
        bifBrowseForPrinter = 0x2000,
        bifBrowseIncludeFiles = 0x4000,
        bifStatusText = 0x0004,
        bifNewDialogStyle = 0x0040,
        bifNonNewFolderButton = 0x0200
    };
    Q_DECLARE_FLAGS(TplBrowseOptions, TplBrowseOption)

    // What the dialog step is asked to show, and what it answers.
    struct Request
    {
        QWidget *parent = nullptr;
        QString root;     // the folder at the root ("" = no limit)
        QString initial;  // the folder selected first
        QString title;    // the text above the folders
        QString caption;  // the window caption ("" = the dialog's own)
        QRect geometry;   // where and how large (position 0,0 = centred)
        QSize minimumSize;
        TplBrowseOptions options;
        TplBrowseFolder *browser = nullptr; // for shown() and the selection hook
    };
    struct Answer
    {
        bool accepted = false;
        QString folder;   // the chosen folder's path
        QRect geometry;   // the dialog's last place and size (empty: unchanged)
    };
    using BrowseDialog = std::function<Answer(const Request &)>;
    // Called when the selection changes: may set a status text and enable or disable OK.
    using SelectionChangedHandler =
        std::function<void(const QString &directory, QString &statusText, bool &okEnabled)>;

    explicit TplBrowseFolder(QObject *parent = nullptr);

    // Shows the dialog (modal) and returns whether a folder was chosen.
    bool Execute(QWidget *owner = nullptr);
    QString Folder() const { return m_folder; }
    QString DisplayName() const { return m_displayName; }

    void SetRootDir(const QString &s) { m_rootDir = s; }
    TplBFSpecialDir RootSpecialDir() const { return m_rootSpecial; }
    void SetRootSpecialDir(TplBFSpecialDir d) { m_rootSpecial = d; }
    void SetInitDir(const QString &s) { m_initDir = s; }
    void SetInitSpecialDir(TplBFSpecialDir d) { m_initSpecial = d; }
    TplBrowseOptions Options() const { return m_options; }
    void SetOptions(TplBrowseOptions o) { m_options = o; }
    void SetTitle(const QString &s) { m_title = s; }
    void SetCaption(const QString &s) { m_caption = s; }
    int FormWidth() const { return m_formWidth; }
    void SetFormWidth(int w);  // never below the minimum; ignored while the dialog is open
    int FormHeight() const { return m_formHeight; }
    void SetFormHeight(int h);
    int FormLeft() const { return m_formLeft; }
    void SetFormLeft(int x) { m_formLeft = x; }
    int FormTop() const { return m_formTop; }
    void SetFormTop(int y) { m_formTop = y; }

    void SetOnSelectionChanged(SelectionChangedHandler h) { m_onSelectionChanged = std::move(h); }
    // Used by dialog steps: runs the selection hook for a newly selected folder.
    void SelectionChanged(const QString &directory, QString &statusText, bool &okEnabled);
    void NotifyShown() { emit shown(); }

    // The dialog step of this instance, and the one every new instance starts with.
    void SetDialog(BrowseDialog d) { m_dialog = std::move(d); }
    static void SetDefaultDialog(BrowseDialog d);
    static BrowseDialog QtDialog(); // Qt's own (non-native) directory chooser

    // The folder a special-folder value stands for here.
    static QString SpecialFolderPath(TplBFSpecialDir d);

signals:
    void shown(); // the dialog has been created

private:
    QString resolve(const QString &dir, TplBFSpecialDir special) const;

    QString m_folder, m_displayName;
    QString m_rootDir;
    TplBFSpecialDir m_rootSpecial = sfDesktop;
    QString m_initDir;
    TplBFSpecialDir m_initSpecial = sfNone;
    TplBrowseOptions m_options = bifReturnOnlyFSDirs;
    QString m_title, m_caption;
    int m_minWidth = 371, m_minHeight = 311;
    int m_formWidth = 371, m_formHeight = 311;
    int m_formLeft = 0, m_formTop = 0;
    bool m_open = false;
    SelectionChangedHandler m_onSelectionChanged;
    BrowseDialog m_dialog;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TplBrowseFolder::TplBrowseOptions)
