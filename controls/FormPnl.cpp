/*
 * Hosts one separate screen as a child of the panel, inset by the border and bevel widths. When
 * that screen is replaced, cleared, or the panel is destroyed, it gets back its former parent,
 * flags and, if it was a window, its geometry. EmbedForm saves this state in m_saved, reparents
 * the screen, lends an auto-merging menu bar's actions to the owning main window, and places the
 * screen. restoreCurrent undoes these steps. The caption and name setters look the screen up by
 * window title or object name; a lookup that fails while the panel is hidden is retried on the
 * next paint. paintEvent draws the single border and then the bevels, from the outside in.
 */
#include "FormPnl.h"

#include <QApplication>
#include <QMainWindow>
#include <QPainter>
#include <QScopeGuard>

TFormPanel::TFormPanel(QWidget *parent) : QFrame(parent) {}

TFormPanel::~TFormPanel()
{
    // Give a hosted screen its own state back before Qt deletes this panel's children. No cover
    // here: the panel (or its parent) is already being torn down.
    restoreCurrent();
    m_current = nullptr;
}

void TFormPanel::restoreCurrent()
{
    if (QWidget *old = CurrentForm()) {
        old->hide();
        unmergeMenu();
        QWidget *back = m_saved.Parent.data();
        // A screen whose saved parent was the panel itself becomes top-level rather than staying
        // inside the panel.
        if (back == this)
            back = nullptr;
        old->setParent(back, m_saved.Flags);
        // Only a former window gets its old geometry back; a former child keeps the size the panel
        // gave it.
        if (m_saved.WasWindow)
            old->setGeometry(m_saved.Geometry);
    }
}

void TFormPanel::EmbedForm(QWidget *Form)
{
    // A cover over the whole area hides the swap from the eye; it goes whatever happens.
    auto *cover = new QWidget(this);
    cover->setAutoFillBackground(true);
    // The cover spans the whole panel and is raised above the current screen during the swap.
    cover->setGeometry(rect());
    cover->show();
    cover->raise();
    // The guard deletes the cover on every return, including the early return for a null form.
    auto dropCover = qScopeGuard([cover] { delete cover; });

    restoreCurrent();

    m_current = Form;
    // Emptying the panel also forgets the caption text; the name text is kept.
    if (!Form) {
        m_formCaptionText.clear();
        return;
    }

    // Captured before setParent, which replaces both the parent and the window flags.
    m_saved.Parent = Form->parentWidget();
    m_saved.Flags = Form->windowFlags();
    m_saved.WasWindow = Form->isWindow();
    m_saved.Geometry = Form->geometry();
    // Reset so that a previous screen's menu bar is never shown or merged again.
    m_saved.Menu = nullptr;
    if (auto *mw = qobject_cast<QMainWindow *>(Form))
        if (auto *bar = qobject_cast<QMenuBar *>(mw->menuWidget()); bar && bar->property("AutoMerge").toBool())
            m_saved.Menu = bar;

    // Qt::Widget flags turn a former window into a plain child.
    Form->setParent(this, Qt::Widget);
    mergeMenu();
    placeForm();
    Form->show();
    // show() can bring the screen above the cover, so the cover is raised again until the guard
    // removes it.
    cover->raise();
}

void TFormPanel::mergeMenu()
{
    QMenuBar *menu = m_saved.Menu.data();
    auto *owner = qobject_cast<QMainWindow *>(window());
    if (!menu || !owner || owner == CurrentForm())
        return;
    menu->hide(); // the hosted screen shows no menu of its own
    // menuBar() creates a bar when none exists; remembering that lets unmergeMenu remove the bar
    // only if this panel created it and it is left empty.
    m_createdOwnerMenu = owner->menuWidget() == nullptr;
    QMenuBar *target = owner->menuBar();
    for (QAction *a : menu->actions()) {
        // The same QAction objects are added, so choosing them from the main bar runs the hosted
        // screen's handlers.
        target->addAction(a);
        m_mergedActions << a;
    }
}

void TFormPanel::unmergeMenu()
{
    auto *owner = qobject_cast<QMainWindow *>(window());
    if (owner) {
        if (auto *target = qobject_cast<QMenuBar *>(owner->menuWidget())) {
            // QPointer skips any action deleted while it was merged.
            for (const QPointer<QAction> &a : std::as_const(m_mergedActions))
                if (a)
                    target->removeAction(a);
            if (m_createdOwnerMenu && target->actions().isEmpty())
                owner->setMenuWidget(nullptr);
        }
    }
    m_mergedActions.clear();
    m_createdOwnerMenu = false;
    if (QMenuBar *menu = m_saved.Menu.data())
        menu->show();
}

int TFormPanel::Inset() const
{
    // Example: border 2, single line, and both bevels of width 1 give 2+1+1+1 = 5.
    int i = m_borderWidth;
    if (m_borderSingle)
        i += 1;
    if (m_bevelInner != bvNone)
        i += m_bevelWidth;
    if (m_bevelOuter != bvNone)
        i += m_bevelWidth;
    return i;
}

void TFormPanel::placeForm()
{
    if (QWidget *f = CurrentForm()) {
        const int i = Inset();
        // Example: a 200x100 panel with inset 5 places the screen at (5,5), sized 190x90.
        f->setGeometry(i, i, width() - 2 * i, height() - 2 * i);
    }
}

void TFormPanel::resizeEvent(QResizeEvent *e)
{
    QFrame::resizeEvent(e);
    placeForm();
}

QWidget *TFormPanel::findForm(const QString &text, bool byName)
{
    if (text.isEmpty())
        return nullptr;
    QWidget *found = nullptr;
    const auto widgets = QApplication::allWidgets();
    for (QWidget *w : widgets) {
        // Candidates are top-level widgets and widgets currently hosted in any panel.
        if (!w->isWindow() && !qobject_cast<TFormPanel *>(w->parentWidget()))
            continue;
        // There is no break, so with duplicate titles or names the last match in the list wins.
        if ((byName ? w->objectName() : w->windowTitle()) == text)
            found = w;
    }
    return found;
}

QString TFormPanel::FormCaption() const
{
    if (QWidget *f = CurrentForm())
        return f->windowTitle();
    return m_formCaptionText;
}

void TFormPanel::SetFormCaption(const QString &text)
{
    // EmbedForm(nullptr) clears this text, so it is written again after the call.
    m_formCaptionText = text;
    QWidget *f = findForm(text, false);
    EmbedForm(f);
    m_formCaptionText = text;
    // An unresolved, non-empty text on a hidden panel is retried on the first paint, by which time
    // the screen may exist.
    if (!f && !text.isEmpty() && !isVisible())
        m_resolvePending = true;
}

QString TFormPanel::FormName() const
{
    if (QWidget *f = CurrentForm())
        return f->objectName();
    return m_formNameText;
}

void TFormPanel::SetFormName(const QString &text)
{
    m_formNameText = text;
    QWidget *f = findForm(text, true);
    EmbedForm(f);
    // A name replaces any caption, so the paint-time retry looks up by name only.
    if (!text.isEmpty())
        m_formCaptionText.clear();
    if (!f && !text.isEmpty() && !isVisible())
        m_resolvePending = true;
}

void TFormPanel::SetBevelInner(BevelKind b) { if (b != m_bevelInner) { m_bevelInner = b; placeForm(); update(); } }
void TFormPanel::SetBevelOuter(BevelKind b) { if (b != m_bevelOuter) { m_bevelOuter = b; placeForm(); update(); } }
// Negative widths are ignored.
void TFormPanel::SetBevelWidth(int w) { if (w != m_bevelWidth && w >= 0) { m_bevelWidth = w; placeForm(); update(); } }
void TFormPanel::SetBorderWidth(int w) { if (w != m_borderWidth && w >= 0) { m_borderWidth = w; placeForm(); update(); } }
void TFormPanel::SetBorderSingle(bool on) { if (on != m_borderSingle) { m_borderSingle = on; placeForm(); update(); } }

void TFormPanel::paintEvent(QPaintEvent *e)
{
    if (m_resolvePending) {
        // Cleared before the setters, which may set it again, and cleared once more afterwards, so
        // each pending lookup is retried only once.
        m_resolvePending = false;
        // Copied because the setters overwrite both fields.
        const QString caption = m_formCaptionText, name = m_formNameText;
        if (!caption.isEmpty())
            SetFormCaption(caption);
        if (!name.isEmpty())
            SetFormName(name);
        m_resolvePending = false;
    }
    QFrame::paintEvent(e);

    QPainter p(this);
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    QRect r = rect();
    auto bevel = [&](BevelKind kind) {
        if (kind == bvNone)
            return;
        const QColor topLeft = kind == bvRaised ? light : dark;
        const QColor bottomRight = kind == bvRaised ? dark : light;
        // Each step draws one ring and shrinks r by a pixel, so width 2 draws two nested rings.
        for (int k = 0; k < m_bevelWidth; ++k) {
            p.setPen(topLeft);
            p.drawLine(r.left(), r.top(), r.right(), r.top());
            p.drawLine(r.left(), r.top(), r.left(), r.bottom());
            p.setPen(bottomRight);
            p.drawLine(r.right(), r.top(), r.right(), r.bottom());
            p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
            r.adjust(1, 1, -1, -1);
        }
    };
    if (m_borderSingle) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    bevel(m_bevelOuter);
    // The border width is a gap between the outer and the inner bevel.
    r.adjust(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
    bevel(m_bevelInner);
}
