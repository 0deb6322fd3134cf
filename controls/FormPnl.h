#pragma once
// TFormPanel: hosts one top-level screen inside itself, so that screens appear inside the main
// window. The panel never owns the screen it holds: hosting reparents the screen for display only,
// and un-hosting (another EmbedForm, EmbedForm(nullptr), or destroying the panel) gives it back its
// own parent and window flags. Whoever opened the screen keeps ownership.
//
// A hosted QMainWindow whose menu bar has the dynamic property "AutoMerge" set to true lends
// its menus to the main window's menu bar while it is hosted.

#include <QAction>
#include <QFrame>
#include <QList>
#include <QMenuBar>
#include <QPointer>

class TFormPanel : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString FormCaption READ FormCaption WRITE SetFormCaption)
    Q_PROPERTY(QString FormName READ FormName WRITE SetFormName)

public:
    enum BevelKind { bvNone, bvLowered, bvRaised };
    Q_ENUM(BevelKind)

    explicit TFormPanel(QWidget *parent = nullptr);
    ~TFormPanel() override;

    // Hosts Form (nullptr empties the panel). The screen hosted before gets its own state back
    // and is hidden; it is neither freed nor reparented to anything but its own former parent.
    void EmbedForm(QWidget *Form);
    // The hosted screen, or nullptr when nothing is hosted or it was freed meanwhile.
    QWidget *CurrentForm() const { return m_current.data(); }

    QString FormCaption() const;
    void SetFormCaption(const QString &text);
    QString FormName() const;
    void SetFormName(const QString &text);

    void SetBevelInner(BevelKind b);
    void SetBevelOuter(BevelKind b);
    void SetBevelWidth(int w);
    void SetBorderWidth(int w);
    void SetBorderSingle(bool on);

    // Distance of a hosted screen from each edge of the panel.
    int Inset() const;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    struct SavedState
    {
        QPointer<QWidget> Parent;
        Qt::WindowFlags Flags;
        QRect Geometry;
        bool WasWindow = false;
        QPointer<QMenuBar> Menu; // an auto-merging menu bar of the form
    };

    void placeForm();
    void restoreCurrent();
    void mergeMenu();
    void unmergeMenu();
    static QWidget *findForm(const QString &text, bool byName);

    QPointer<QWidget> m_current;
    QString m_formCaptionText;
    QString m_formNameText;
    SavedState m_saved;
    bool m_resolvePending = false;
    QList<QPointer<QAction>> m_mergedActions;
    bool m_createdOwnerMenu = false;
    BevelKind m_bevelInner = bvNone;
    BevelKind m_bevelOuter = bvRaised;
    int m_bevelWidth = 1;
    int m_borderWidth = 0;
    bool m_borderSingle = false;
};
