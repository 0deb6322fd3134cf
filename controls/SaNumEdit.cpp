/*
 * Draws and edits a formatted number in a custom widget. The digits, limits, formatting, undo and
 * selection live in the TSaNumValue member m_value. This class turns keys, input-method text,
 * mouse actions, menu items and clipboard actions into calls on it. Each editing call returns an
 * Outcome, which apply maps to nothing, a refusal beep, a repaint, or a repaint plus changed.
 * Layout places the left mark, the number and the right mark as three rectangles from their text
 * widths, the alignment and the margins; painting, the cursor and the input-method rectangle work
 * from these. Property setters forward to m_value, then resize and repaint through rebuild.
 */
#include "SaNumEdit.h"

#include "BgrColor.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

using namespace Qt::StringLiterals;

TSaNumEdit::TSaNumEdit(QWidget *parent) : QWidget(parent)
{
    m_disabledColor = SysColor::grayText(palette());
    m_color = SysColor::window(palette());
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_InputMethodEnabled);
    // With key compression off, each typed character arrives as its own key event.
    setAttribute(Qt::WA_KeyCompression, false);
    resize(121, 20);
    AdjustHeight();

    m_menu = new QMenu(this);
    // Each tag is the item's position in this list, "-" entries becoming separators; MenuPopup and
    // menuItemClick index the items by these positions, so the list order must not change.
    const QStringList captions{u"元に戻す(&U)"_s, u"-"_s, u"切り取り(&T)"_s, u"コピー(&C)"_s,
                               u"貼り付け(&P)"_s, u"削除(&D)"_s, u"-"_s, u"すべて選択(&A)"_s};
    for (int tag = 0; tag < captions.size(); ++tag) {
        QAction *a = captions[tag] == u"-"_s ? m_menu->addSeparator() : m_menu->addAction(captions[tag]);
        a->setData(tag);
        connect(a, &QAction::triggered, this, [this, tag] { menuItemClick(tag); });
    }
}

QSize TSaNumEdit::sizeHint() const
{
    // The hinted width is fixed at 121; the height follows the current height.
    return {121, height()};
}

// ---- value ---------------------------------------------------------------------------------

void TSaNumEdit::SetText(const QString &text)
{
    // Repaints only when SetText reports that the value changed.
    if (m_value.SetText(text))
        update();
}

void TSaNumEdit::Clear()
{
    m_value.Clear();
    update();
}

void TSaNumEdit::SelectAll()
{
    m_value.SelectAll();
    update();
}

void TSaNumEdit::Deselect()
{
    m_value.Deselect();
    update();
}

void TSaNumEdit::CopyToClipboard()
{
    if (!m_value.Selected())
        return;
    // With m_imageCopy the formatted display text is copied instead of the raw text.
    QGuiApplication::clipboard()->setText(m_imageCopy ? m_value.DisplayText() : m_value.Text());
}

void TSaNumEdit::CutToClipboard()
{
    if (!m_value.Selected())
        return;
    CopyToClipboard();
    // Clear emits nothing itself, so the change is signalled here.
    Clear();
    emit changed();
}

void TSaNumEdit::PasteFromClipboard()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasText())
        return;
    apply(m_value.Paste(mime->text()));
}

void TSaNumEdit::Undo()
{
    apply(m_value.Undo());
}

void TSaNumEdit::apply(TSaNumValue::Outcome o)
{
    switch (o) {
    case TSaNumValue::Outcome::Unchanged:
        break;
    case TSaNumValue::Outcome::Refused:
        refused();
        break;
    case TSaNumValue::Outcome::Quiet:
        update();
        break;
    case TSaNumValue::Outcome::Changed:
        update();
        emit changed();
        break;
    }
}

void TSaNumEdit::refused()
{
    // A refusal stays silent unless error beeps are enabled.
    if (!m_errorBeep)
        return;
    QApplication::beep();
    emit errorBeep();
}

// ---- properties ----------------------------------------------------------------------------

void TSaNumEdit::rebuild()
{
    AdjustWidth();
    update();
}

void TSaNumEdit::SetIntegerLength(int v) { m_value.SetIntegerLength(v); rebuild(); }
void TSaNumEdit::SetDecimalLength(int v) { m_value.SetDecimalLength(v); rebuild(); }
void TSaNumEdit::SetMinus(bool on) { m_value.SetMinus(on); rebuild(); }
void TSaNumEdit::SetComma(bool on) { m_value.SetComma(on); rebuild(); }
void TSaNumEdit::SetIntegerFixed(bool on) { m_value.SetIntegerFixed(on); rebuild(); }
void TSaNumEdit::SetDecimalFixed(bool on) { m_value.SetDecimalFixed(on); rebuild(); }
void TSaNumEdit::SetLeftMark(const QString &s) { m_value.SetLeftMark(s); rebuild(); }
void TSaNumEdit::SetRightMark(const QString &s) { m_value.SetRightMark(s); rebuild(); }

void TSaNumEdit::SetOptions(TSaNumEditOptions o)
{
    m_options = o;
    m_value.SetMinusOnly(o.testFlag(eoMinusOnly));
    updateFits();
    rebuild();
}

void TSaNumEdit::updateFits()
{
    // The predicate makes the value refuse input that would no longer fit the visible width; an
    // empty function removes the check.
    if (m_options.testFlag(eoORInputStop))
        m_value.SetFitsWidth([this](const QString &candidate) { return FitsWidth(candidate); });
    else
        m_value.SetFitsWidth({});
}

void TSaNumEdit::SetAutoSize(bool on)
{
    m_autoSize = on;
    if (!on) {
        // Releases the fixed height that AdjustHeight set.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    }
    AdjustHeight();
}
void TSaNumEdit::SetBorderSingle(bool on) { m_borderSingle = on; AdjustHeight(); update(); }
void TSaNumEdit::SetCtl3D(bool on) { m_ctl3D = on; AdjustHeight(); update(); }
void TSaNumEdit::SetTopMargin(int v) { if (v >= 0) { m_top = v; AdjustHeight(); update(); } }
void TSaNumEdit::SetLeftMargin(int v) { if (v >= 0) { m_left = v; update(); } }
void TSaNumEdit::SetBottomMargin(int v) { if (v >= 0) { m_bottom = v; AdjustHeight(); update(); } }
void TSaNumEdit::SetRightMargin(int v) { if (v >= 0) { m_right = v; update(); } }

// ---- layout --------------------------------------------------------------------------------

int TSaNumEdit::frameWidth() const
{
    if (!m_borderSingle)
        return 0;
    return m_ctl3D ? 2 : 1;
}

QRect TSaNumEdit::ClientRect() const
{
    const int f = frameWidth();
    // Origin (0,0) is inside the frame; paintEvent translates the painter by the frame width to
    // match.
    return QRect(0, 0, width() - 2 * f, height() - 2 * f);
}

int TSaNumEdit::TextWidth(const QString &s) const
{
    // A non-empty string gets 1 extra pixel; an empty one is 0 wide, so absent marks take no
    // space.
    return s.isEmpty() ? 0 : fontMetrics().horizontalAdvance(s) + 1;
}

int TSaNumEdit::TextHeight() const
{
    return fontMetrics().height();
}

void TSaNumEdit::AdjustHeight()
{
    if (!m_autoSize)
        return;
    // Example: font height 16, margins 2 and 2, and a 3D border give 16+4+4 = 24, fixed as both
    // minimum and maximum height.
    const int h = TextHeight() + m_top + m_bottom + 2 * frameWidth();
    setMinimumHeight(h);
    setMaximumHeight(h);
    resize(width(), h);
}

void TSaNumEdit::AdjustWidth()
{
    // Only a designer sizes the width from the limits; this is kept for screens that build
    // their layout in code before showing.
    if (!m_options.testFlag(eoAutoWidthSize) || !m_autoSize || isVisible())
        return;
    // The width is the widest possible number plus both marks, the margins and 2 pixels.
    const int w = TextWidth(m_value.MaxTemplateText()) + TextWidth(LeftMark()) + TextWidth(RightMark())
                  + m_left + m_right + 2;
    resize(w + 2 * frameWidth(), height());
}

int TSaNumEdit::numberLeft(int a, int b, int c) const
{
    // a is the number slot's width, b the right mark's, c the left mark's; the result is the left
    // edge of the number slot.
    const int W = ClientRect().width();
    switch (m_alignment) {
    case taLeftJustify:
        return m_left + c;
    case taRightJustify:
        return W - m_right - b - 1 - a;
    case taCenter:
        break;
    }
    // Centring puts the whole group mid-way between the margins. Example: W=121, margins 2 and 2,
    // a=60, b=c=10 give S = 58+2-40 = 20 and a slot at 30.
    const int S = (W - m_left - m_right) / 2 + m_left - (a + b + c) / 2;
    return S + c;
}

int TSaNumEdit::rowTop() const
{
    const int CH = ClientRect().height();
    const int H = TextHeight();
    switch (m_vertAlignment) {
    case taTopJustify:
        return m_top;
    case taBottomJustify:
        return CH - H - m_bottom;
    case taVCenter:
        break;
    }
    // Centred in the space left between the top and bottom margins.
    return (CH - H - m_top - m_bottom) / 2 + m_top;
}

namespace {
struct Widths
{
    // Widths of the template slot, right mark, left mark and formatted number; the marks count
    // only when MarksShown.
    int a, b, c, w;
};
} // namespace

static Widths layoutWidths(const TSaNumEdit &e)
{
    const TSaNumValue &v = e.Value();
    const bool marks = v.MarksShown();
    return {e.TextWidth(v.TemplateText()), marks ? e.TextWidth(v.RightMark()) : 0,
            marks ? e.TextWidth(v.LeftMark()) : 0, e.TextWidth(v.FormatNumber(v.Text()))};
}

QRect TSaNumEdit::TextRect() const
{
    const Widths w = layoutWidths(*this);
    const int L = numberLeft(w.a, w.b, w.c);
    // The number is right-aligned inside its slot. Example: L=30, a=60, w=24 put it at x=66.
    return QRect(L + w.a - w.w, rowTop(), w.w, TextHeight());
}

QRect TSaNumEdit::LeftMarkRect() const
{
    const Widths w = layoutWidths(*this);
    const int L = numberLeft(w.a, w.b, w.c);
    return QRect(L - w.c, rowTop(), w.c, TextHeight());
}

QRect TSaNumEdit::RightMarkRect() const
{
    const Widths w = layoutWidths(*this);
    int x = numberLeft(w.a, w.b, w.c) + w.a;
    if (m_alignment == taCenter) {
        const int W = ClientRect().width();
        // When centred, the right mark is placed back from the group's right edge by its own
        // width, so it ends where the centred group ends even when halving rounds down.
        x = (W - m_left - m_right) / 2 + m_left + (w.a + w.b + w.c) / 2 - w.b;
    }
    return QRect(x, rowTop(), w.b, TextHeight());
}

QPoint TSaNumEdit::CursorPos() const
{
    const QRect r = TextRect();
    // The caret sits one pixel before the end of the typed text; an empty typed text puts it one
    // pixel left of the number rectangle.
    return {r.left() + TextWidth(m_value.TypedText()) - 1, r.top()};
}

int TSaNumEdit::AvailableWidth() const
{
    // An extra gap of 1 pixel per side, or 2 with a 3D border, is kept inside the margins.
    const int k = (m_borderSingle && m_ctl3D) ? 2 : 1;
    return ClientRect().width() - m_left - m_right - 2 * k;
}

bool TSaNumEdit::FitsWidth(const QString &candidate) const
{
    // Compares the candidate, as FormatDisplayText renders it, with the width left inside the
    // margins.
    return TextWidth(m_value.FormatDisplayText(candidate)) <= AvailableWidth();
}

// ---- painting ------------------------------------------------------------------------------

void TSaNumEdit::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int f = frameWidth();
    // Frame: a sunken edge with Ctl3D, else a plain line.
    if (f == 2) {
        const QRect r = rect().adjusted(0, 0, -1, -1);
        p.setPen(SysColor::btnShadow(palette()));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(SysColor::btnHighlight(palette()));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        const QRect i = r.adjusted(1, 1, -1, -1);
        p.setPen(SysColor::windowFrame(palette()));
        p.drawLine(i.topLeft(), i.topRight());
        p.drawLine(i.topLeft(), i.bottomLeft());
        p.setPen(SysColor::btnFace(palette()));
        p.drawLine(i.bottomLeft(), i.bottomRight());
        p.drawLine(i.topRight(), i.bottomRight());
    } else if (f == 1) {
        p.setPen(SysColor::windowFrame(palette()));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    p.translate(f, f);
    p.setClipRect(ClientRect());
    p.fillRect(ClientRect(), m_color);

    const bool selected = m_value.Selected();
    QColor back = m_color, fore = palette().color(QPalette::Active, QPalette::Text);
    // A disabled control uses grey text and gets no highlight strip.
    if (!isEnabled()) {
        fore = m_disabledColor;
    } else if (selected) {
        back = SysColor::highlight(palette());
        fore = SysColor::highlightText(palette());
    }
    const QRect left = LeftMarkRect(), number = TextRect(), right = RightMarkRect();
    const QString numberText = m_value.FormatNumber(m_value.Text());
    // The strip runs from the left mark, or the number, to the end of the right mark; when nothing
    // is selected back equals m_color, so the strip cannot be seen.
    const int x0 = LeftMark().isEmpty() ? number.left() : left.left();
    const int x1 = RightMark().isEmpty() ? number.right() + 1 : right.right() + 1;
    if (isEnabled() && !numberText.isEmpty())
        p.fillRect(QRect(x0, number.top(), x1 - x0, number.height()), back);

    p.setFont(font());
    p.setPen(fore);
    const int base = fontMetrics().ascent();
    // An empty number draws neither mark.
    if (!numberText.isEmpty()) {
        if (!LeftMark().isEmpty())
            p.drawText(left.left(), left.top() + base, LeftMark());
        p.drawText(number.left(), number.top() + base, numberText);
        if (!RightMark().isEmpty())
            p.drawText(right.left(), right.top() + base, RightMark());
    }

    if (hasFocus()) {
        const QPoint c = CursorPos();
        // The caret is 2 pixels wide for a bold font.
        const int cw = font().bold() ? 2 : 1;
        p.fillRect(QRect(c.x(), c.y(), cw, TextHeight()), fore);
    }
}

// ---- keys ----------------------------------------------------------------------------------

void TSaNumEdit::typeChar(QChar c)
{
    if (m_readOnly)
        return;
    const TSaNumValue::Outcome o = m_value.InputChar(c);
    apply(o);
    const QChar n = TSaNumValue::NarrowChar(c);
    // A refused digit still beeps through apply but does not emit charRefused.
    if (o == TSaNumValue::Outcome::Refused && !(n >= u'0' && n <= u'9'))
        emit charRefused(c);
}

void TSaNumEdit::keyPressEvent(QKeyEvent *e)
{
    // The keypad modifier is dropped so keypad keys act like the main keys.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const int key = e->key();

    // There is no partial selection: Shift+arrow selects the whole value.
    if (mods == Qt::ShiftModifier && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        SelectAll();
        return;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_A) {
        SelectAll();
        return;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_C) {
        CopyToClipboard();
        return;
    }
    // The caret is always at the end, so these keys only drop the selection.
    if (mods == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_End:
        case Qt::Key_Home:
        case Qt::Key_Left:
        case Qt::Key_Right:
            Deselect();
            return;
        case Qt::Key_Up:
            Deselect();
            // Focus moves only when both the focus-move flag and the matching option allow it.
            if (m_arrowFocusMove && m_options.testFlag(eoArrowUp))
                focusPreviousChild();
            return;
        case Qt::Key_Down:
            Deselect();
            if (m_arrowFocusMove && m_options.testFlag(eoArrowDown))
                focusNextChild();
            return;
        default:
            break;
        }
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (m_enterFocusMove && mods == Qt::NoModifier) {
            focusNextChild();
            return;
        }
        // Ignoring the key lets it propagate to the parent.
        e->ignore(); // the window's default button acts
        return;
    }
    if (m_readOnly) {
        // While read-only, keys without text, Escape and Tab propagate; printable keys are
        // consumed.
        if (e->text().isEmpty() || key == Qt::Key_Escape || key == Qt::Key_Tab)
            e->ignore();
        return; // characters are swallowed silently
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_V) {
        PasteFromClipboard();
        return;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_X) {
        CutToClipboard();
        return;
    }
    // Backspace and Delete both remove the last character, since editing happens only at the end.
    if (mods == Qt::NoModifier && (key == Qt::Key_Backspace || key == Qt::Key_Delete)) {
        apply(m_value.DeleteLastChar());
        return;
    }
    const QString text = e->text();
    // Escape, Tab and Backtab are left to the focus chain and the dialog.
    if (text.isEmpty() || key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        e->ignore();
        return;
    }
    // A key event that carries several characters types each one in turn.
    for (QChar c : text)
        typeChar(c);
}

void TSaNumEdit::inputMethodEvent(QInputMethodEvent *e)
{
    // Committed input-method text goes through the same per-character path as keys; preedit text
    // is not drawn.
    for (QChar c : e->commitString())
        typeChar(c);
    e->accept();
}

QVariant TSaNumEdit::inputMethodQuery(Qt::InputMethodQuery q) const
{
    if (q == Qt::ImCursorRectangle) {
        const int f = frameWidth();
        // Moved by the frame width because CursorPos is in client coordinates.
        return QRect(CursorPos() + QPoint(f, f), QSize(1, TextHeight()));
    }
    if (q == Qt::ImEnabled)
        return true;
    return QWidget::inputMethodQuery(q);
}

// ---- mouse and focus -----------------------------------------------------------------------

void TSaNumEdit::mousePressEvent(QMouseEvent *e)
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (e->button() == Qt::LeftButton) {
        // The first press after a double click keeps the selection that the double click made.
        if (m_dblClicked)
            m_dblClicked = false;
        else
            Deselect();
    }
    QWidget::mousePressEvent(e);
}

void TSaNumEdit::mouseMoveEvent(QMouseEvent *e)
{
    if (e->buttons() & Qt::LeftButton) {
        const int f = frameWidth();
        const int x = int(e->position().x()) - f;
        const QRect r = TextRect();
        // Dragging with the left button over the number selects it all.
        if (x >= r.left() && x <= r.right())
            SelectAll();
    }
    QWidget::mouseMoveEvent(e);
}

void TSaNumEdit::mouseDoubleClickEvent(QMouseEvent *e)
{
    m_dblClicked = true;
    SelectAll();
    QWidget::mouseDoubleClickEvent(e);
}

void TSaNumEdit::MenuPopup()
{
    if (!hasFocus())
        setFocus(Qt::PopupFocusReason);
    const bool sel = m_value.Selected();
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    const bool clipText = mime && mime->hasText();
    const QList<QAction *> items = m_menu->actions();
    // Indexes match the caption positions set up in the constructor; 1 and 6 are separators.
    items[0]->setEnabled(m_value.UndoAvailable() && !m_readOnly);
    items[2]->setEnabled(sel && !m_readOnly);
    items[3]->setEnabled(sel);
    items[4]->setEnabled(clipText && !m_readOnly);
    items[5]->setEnabled(sel && !m_readOnly);
    // Select All is offered only when nothing is selected and there is text.
    items[7]->setEnabled(!sel && !m_value.Text().isEmpty());
}

void TSaNumEdit::menuItemClick(int tag)
{
    switch (tag) {
    case 0: Undo(); break;
    case 2: CutToClipboard(); break;
    case 3: CopyToClipboard(); break;
    case 4: PasteFromClipboard(); break;
    case 5: Clear(); break;
    case 7: SelectAll(); break;
    default: break;
    }
}

void TSaNumEdit::contextMenuEvent(QContextMenuEvent *e)
{
    MenuPopup();
    m_menu->exec(e->globalPos());
}

void TSaNumEdit::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    emit entered();
    if (m_autoSelect)
        SelectAll();
    update();
}

void TSaNumEdit::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    // A context menu taking the focus is not leaving the control.
    if (e->reason() == Qt::PopupFocusReason) {
        update();
        return;
    }
    // Runs only on a real departure; the value's leave handling and the optional deselect happen
    // before exited is emitted.
    m_value.Leave();
    if (m_hideSelection)
        m_value.Deselect();
    update();
    emit exited();
}

void TSaNumEdit::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::FontChange) {
        // A font change alters the text height and widths, so both sizes are recomputed.
        AdjustHeight();
        AdjustWidth();
    }
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(e);
}
