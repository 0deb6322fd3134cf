/*
 * Self-painted button with two caption lines, an optional picture, a flat, gradient or
 * parent-coloured face, and five frame styles. The round styles also get a window mask. Click
 * stores the button's modal result in a "ModalResult" property on its screen, emits clicked(), and
 * then closes a QDialog screen if that property is still non-zero. The m_hasFocus flag decides
 * whether the button takes focus and answers Enter, and together with m_cancel whether it answers
 * Escape. It also decides the pressed offset and the disabled look. Setters repaint through
 * update(), and the caption and image helpers reach the owner through changed().
 */
#include "plButton.h"

#include "BgrColor.h"
#include "FormPnl.h"
#include "MorvintApplication.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>

namespace {
// Rounded-corner radius is kCorner / 2, which is 5 pixels, both for the mask and for the round
// frame.
constexpr int kCorner = 10;
// Dynamic property on the screen widget that carries the modal result between Click and the
// clicked() handlers.
const char *const kModalResultProperty = "ModalResult";
} // namespace

// ---- TplBtnCaption -------------------------------------------------------------------------

TplBtnCaption &TplBtnCaption::operator=(const TplBtnCaption &other)
{
    // The owner is not copied, so the assigned caption keeps repainting its own button.
    m_caption = other.m_caption;
    m_alignment = other.m_alignment;
    m_left = other.m_left;
    m_right = other.m_right;
    changed();
    return *this;
}

void TplBtnCaption::changed()
{
    // A caption without an owner only stores the value.
    if (m_owner)
        m_owner->update();
}

void TplBtnCaption::SetCaption(const QString &text)
{
    if (text == m_caption)
        return;
    m_caption = text;
    changed();
}

void TplBtnCaption::SetAlignment(TplBtnAlignment a) { m_alignment = a; changed(); }
void TplBtnCaption::SetLeft(int v) { m_left = v; changed(); }
void TplBtnCaption::SetRight(int v) { m_right = v; changed(); }

// ---- TplBtnImage ---------------------------------------------------------------------------

TplBtnImage &TplBtnImage::operator=(const TplBtnImage &other)
{
    m_picture = other.m_picture;
    m_left = other.m_left;
    m_top = other.m_top;
    m_visible = other.m_visible;
    m_transparent = other.m_transparent;
    m_vertCenter = other.m_vertCenter;
    m_horzCenter = other.m_horzCenter;
    changed();
    return *this;
}

void TplBtnImage::changed()
{
    if (m_owner)
        m_owner->update();
}

void TplBtnImage::SetPicture(const QPixmap &p) { m_picture = p; changed(); }
// An explicit position turns centring off, otherwise the next paint would overwrite it. It does
// not repaint.
void TplBtnImage::SetLeft(int v) { m_left = v; m_horzCenter = false; }
void TplBtnImage::SetTop(int v) { m_top = v; m_vertCenter = false; }
void TplBtnImage::SetVisible(bool v) { if (v != m_visible) { m_visible = v; changed(); } }
void TplBtnImage::SetTransParent(bool v) { if (v != m_transparent) { m_transparent = v; changed(); } }
// The centred position is computed at paint time, so only switching it on needs a repaint.
void TplBtnImage::SetVertCenter(bool v) { m_vertCenter = v; if (v) changed(); }
void TplBtnImage::SetHorzCenter(bool v) { m_horzCenter = v; if (v) changed(); }

// ---- TplButton -----------------------------------------------------------------------------

TplButton::TplButton(QWidget *parent) : QWidget(parent)
{
    m_color = SysColor::btnFace(palette());
    resize(75, 26);
    // Hover events are off, and enter and leave are handled by enterEvent and leaveEvent.
    setAttribute(Qt::WA_Hover, false);
    applyFocusPolicy();
}

TplButton::~TplButton()
{
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
}

void TplButton::SetButtonStyle(TplButtonStyle s)
{
    m_style = s;
    applyRegion();
    update();
}

void TplButton::SetFlatFrameType(TplBtnFrameType t) { m_frameType = t; update(); }

void TplButton::SetGradation(bool on)
{
    m_gradation = on;
    // Gradient and parent colour both choose the background, so turning the gradient on switches
    // parent colour off.
    if (on)
        m_parentColor = false;
    update();
}

void TplButton::SetGradBeginColor(quint32 bgr) { m_gradBegin = bgr; update(); }
void TplButton::SetGradEndColor(quint32 bgr) { m_gradEnd = bgr; update(); }
void TplButton::SetColor(const QColor &c) { m_color = c; m_parentColor = false; update(); }
void TplButton::SetParentColor(bool on) { m_parentColor = on; update(); }
void TplButton::SetCaptionTop(int v) { m_captionTop = v; update(); }
void TplButton::SetCaptionVertCenter(bool on) { m_captionVertCenter = on; update(); }
void TplButton::SetCaptionLineSpace(int v) { m_captionLineSpace = v; update(); }
void TplButton::SetHasFocus(bool on) { m_hasFocus = on; applyFocusPolicy(); update(); }
void TplButton::SetTabStop(bool on) { m_tabStop = on; applyFocusPolicy(); }
void TplButton::SetCancel(bool on) { m_cancel = on; }

void TplButton::applyFocusPolicy()
{
    // m_hasFocus with tab stop gives tab and click focus, and without tab stop click focus only. A
    // tab stop without m_hasFocus gives tab focus, and neither gives no focus.
    if (m_hasFocus)
        setFocusPolicy(m_tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    else
        setFocusPolicy(m_tabStop ? Qt::TabFocus : Qt::NoFocus);
}

QRegion TplButton::RoundRegion() const
{
    // Non-round styles return an empty region, which applyRegion turns into no mask.
    if (m_style != bsRoundRect && m_style != bsRoundRectNoFrame)
        return {};
    QPainterPath path;
    // Width + 1 and height + 1 let the filled polygon reach the last pixel column and row.
    path.addRoundedRect(QRectF(0, 0, width() + 1, height() + 1), kCorner / 2.0, kCorner / 2.0);
    return QRegion(path.toFillPolygon().toPolygon());
}

void TplButton::applyRegion()
{
    const QRegion r = RoundRegion();
    if (r.isEmpty())
        clearMask();
    else
        setMask(r);
}

int TplButton::FormModalResult(const QWidget *form)
{
    // An unset property converts to 0, the same as a null form.
    return form ? form->property(kModalResultProperty).toInt() : 0;
}

void TplButton::SetFormModalResult(QWidget *form, int mr)
{
    if (form)
        form->setProperty(kModalResultProperty, mr);
}

QWidget *TplButton::ParentForm() const
{
    // The screen the button sits on: its window, or the screen hosted in a host panel.
    QWidget *w = const_cast<TplButton *>(this);
    // Stops at a top-level window, or at the widget placed directly inside a TFormPanel.
    while (w && !w->isWindow() && !qobject_cast<TFormPanel *>(w->parentWidget()))
        w = w->parentWidget();
    return w;
}

void TplButton::Click()
{
    m_pressed = false;
    QWidget *form = ParentForm();
    // Stored before clicked() is emitted, so a handler can read the result or replace it, for
    // example with 0 to keep a dialog open.
    SetFormModalResult(form, m_modalResult);
    // A handler may delete the button, and the guard stops any use of it afterwards.
    QPointer<TplButton> self(this);
    try {
        emit clicked();
    } catch (...) {
        // Exceptions from handlers are reported here and do not leave the event handler.
        ShowEscapedError(std::current_exception());
    }
    if (!self)
        return;
    update();
    if (auto *dlg = qobject_cast<QDialog *>(form)) {
        // Read again after the handlers ran, so their change to the result wins.
        const int mr = FormModalResult(dlg);
        if (mr != 0 && dlg->isVisible())
            dlg->done(mr);
    }
}

// ---- painting ------------------------------------------------------------------------------

QImage TplButton::Render() const
{
    // Renders to an off-screen image first, with the window colour under it. paintEvent skips this
    // only for parent colour, where it paints directly.
    QImage img(size(), QImage::Format_RGB32);
    img.fill(palette().color(QPalette::Window));
    QPainter p(&img);
    paintButton(p);
    return img;
}

void TplButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_parentColor) {
        paintButton(p);
        return;
    }
    p.drawImage(0, 0, Render());
}

void TplButton::paintButton(QPainter &p) const
{
    // Draws the background first, then the picture, captions and frame, and the focus mark last,
    // on top.
    if (m_gradation)
        paintGradient(p);
    else
        p.fillRect(rect(), m_parentColor && parentWidget()
                               ? parentWidget()->palette().color(QPalette::Window) : m_color);
    paintPicture(p);
    paintCaptions(p);
    paintFrame(p);

    // Needs both real keyboard focus and the m_hasFocus flag.
    if (hasFocus() && m_hasFocus) {
        p.save();
        if (m_style == bsRoundRect || m_style == bsRoundRectNoFrame) {
            QPen pen(fromBgr(DarkGrayBgr));
            pen.setStyle(Qt::DotLine);
            pen.setCosmetic(true);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRect(2, 2, width() - 4 - 1, height() - 4 - 1), 4, 4);
        } else {
            QRect r = rect().adjusted(3, 3, -3, -3);
            // Moves the right and bottom of the focus rectangle by one pixel to keep it clear of
            // the bump or etched inner edge.
            if (m_style == bsFlat && m_frameType == bffBump)
                r.adjust(0, 0, 1, 1);
            else if (m_style == bsFlat && m_frameType == bffEtched)
                r.adjust(0, 0, -1, -1);
            // The window system's focus rectangle: alternate dots.
            QPen pen(palette().color(QPalette::ButtonText));
            pen.setCosmetic(true);
            pen.setDashPattern({1, 1});
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
        p.restore();
    }
}

void TplButton::paintGradient(QPainter &p) const
{
    const QColor b = fromBgr(m_gradBegin), e = fromBgr(m_gradEnd);
    const int h = height();
    if (h <= 1) {
        p.setPen(b);
        p.drawLine(0, 0, width() - 1, 0);
        return;
    }
    for (int y = 0; y < h; ++y) {
        // Linear blend per scan line. For h = 11 and y = 5, the value is from + 5·(to−from)/10,
        // the midpoint, and y = h−1 gives exactly the end colour.
        const auto mix = [&](int from, int to) { return from + y * (to - from) / (h - 1); };
        p.setPen(QColor(mix(b.red(), e.red()), mix(b.green(), e.green()), mix(b.blue(), e.blue())));
        p.drawLine(0, y, width() - 1, y);
    }
}

void TplButton::paintPicture(QPainter &p) const
{
    // Painting writes the centred position back into m_image, so Left() and Top() report where the
    // picture was drawn.
    TplBtnImage &img = const_cast<TplBtnImage &>(m_image);
    if (!img.m_visible || img.m_picture.isNull())
        return;
    if (img.m_vertCenter)
        img.m_top = (height() - img.m_picture.height()) / 2;
    if (img.m_horzCenter)
        img.m_left = (width() - img.m_picture.width()) / 2;
    // Pressed content shifts one pixel right and down, but only for buttons with m_hasFocus.
    const int off = (m_pressed && m_hasFocus) ? 1 : 0;
    if (img.m_transparent) {
        QImage src = img.m_picture.toImage().convertToFormat(QImage::Format_ARGB32);
        // The bottom-left pixel is the colour key, and every pixel of that exact colour becomes
        // fully transparent.
        const QRgb key = src.pixel(0, src.height() - 1);
        for (int y = 0; y < src.height(); ++y)
            for (int x = 0; x < src.width(); ++x)
                if (src.pixel(x, y) == key)
                    src.setPixel(x, y, 0);
        p.drawImage(img.m_left, img.m_top, src);
        return;
    }
    QPixmap pm = img.m_picture;
    // The style's disabled pixmap is used only when the button is disabled and has m_hasFocus.
    if (!isEnabled() && m_hasFocus) {
        QStyleOption opt;
        opt.initFrom(this);
        pm = style()->generatedIconPixmap(QIcon::Disabled, pm, &opt);
    }
    p.drawPixmap(img.m_left + off, img.m_top + off, pm);
}

void TplButton::paintCaptions(QPainter &p) const
{
    const QFontMetrics fm(font());
    const int a = fm.height();
    const bool hasA = !m_captionA.Caption().isEmpty();
    const bool hasB = !m_captionB.Caption().isEmpty();
    int topA, topB;
    if (m_captionVertCenter) {
        // Height 26 and line height 13 with both lines and no spacing puts A at 0 and B at 13.
        // With A alone, A is at 7, and with B alone, B is at 6.
        topA = hasB ? (height() - 2 * a - m_captionLineSpace) / 2 : (height() - a) / 2 + 1;
        topB = hasA ? topA + a + m_captionLineSpace : (height() - a) / 2;
        // Records the top of the first drawn line so CaptionTop reports the centred value.
        m_captionTop = hasA ? topA : topB;
    } else {
        topA = m_captionTop;
        // Without caption A, caption B moves up into the first line.
        topB = hasA ? m_captionTop + a + m_captionLineSpace : m_captionTop;
    }
    const int off = (m_pressed && m_hasFocus) ? 1 : 0;
    p.setFont(font());
    paintCaptionLine(p, m_captionA, topA, off);
    paintCaptionLine(p, m_captionB, topB, off);
}

void TplButton::paintCaptionLine(QPainter &p, const TplBtnCaption &c, int top, int off) const
{
    const QString text = c.Caption();
    if (text.isEmpty())
        return;
    const QFontMetrics fm(font());
    auto align = c.Alignment();
    const QList<uint> chars = text.toUcs4();
    // One character cannot be spread out, so it is centred.
    if (align == TplBtnCaption::taEven && chars.size() == 1)
        align = TplBtnCaption::taCenter;

    auto drawOnce = [&](int dx, int dy, const QColor &colour) {
        p.setPen(colour);
        // drawText takes a baseline, so the ascent is added to the line top.
        const int y = top + off + dy + fm.ascent();
        const int T = fm.horizontalAdvance(text);
        switch (align) {
        case TplBtnCaption::taCenter:
            p.drawText(width() / 2 + off + dx - T / 2, y, text);
            break;
        case TplBtnCaption::taLeft:
            p.drawText(c.Left() + 2 + off + dx, y, text);
            break;
        case TplBtnCaption::taRight:
            p.drawText(width() - c.Right() - 2 + off + dx - T, y, text);
            break;
        case TplBtnCaption::taEven: {
            // Width available between the Left and Right insets, less the 2-pixel margin on each
            // side.
            const int s = width() - c.Left() - c.Right() - 4;
            QList<int> widths;
            QStringList pieces;
            for (uint ch : chars) {
                // Splits by code point, so a character outside the BMP stays a single piece.
                pieces << QString::fromUcs4(reinterpret_cast<const char32_t *>(&ch), 1);
                widths << fm.horizontalAdvance(pieces.last());
            }
            const QList<int> lefts = EvenCharLefts(c.Left() + 2 + off + dx, s, widths, T);
            for (int i = 0; i < pieces.size(); ++i)
                p.drawText(lefts[i], y, pieces[i]);
            break;
        }
        }
    };
    if (!isEnabled() && m_hasFocus) {
        // Embossed disabled text: a highlight copy one pixel down and right, with the shadow copy
        // drawn over it.
        drawOnce(1, 1, SysColor::btnHighlight(palette()));
        drawOnce(0, 0, SysColor::btnShadow(palette()));
    } else {
        // Uses the active group, so text colour does not change when the window loses activation.
        drawOnce(0, 0, palette().color(QPalette::Active, QPalette::ButtonText));
    }
}

QList<int> TplButton::EvenCharLefts(int x, int span, const QList<int> &charWidths, int textWidth)
{
    QList<int> lefts;
    const int n = int(charWidths.size());
    if (n == 0)
        return lefts;
    // Spreads span − textWidth over the n−1 gaps. For span 100, text 72 and 4 characters, the
    // spare 28 gives g = 9 and r = 1, so the first gap is 10.
    const int g = n > 1 ? (span - textWidth) / (n - 1) : 0;
    int r = n > 1 ? (span - textWidth) % (n - 1) : 0;
    for (int w : charWidths) {
        lefts << x;
        x += w + g;
        // The remainder adds or removes one pixel per gap from the left. A negative spare, when
        // text is wider than span, truncates toward zero and so works the same way.
        if (r > 0) {
            ++x;
            --r;
        } else if (r < 0) {
            --x;
            ++r;
        }
    }
    return lefts;
}

void TplButton::paintFrame(QPainter &p) const
{
    p.save();
    p.setBrush(Qt::NoBrush);
    const QRect r = rect();
    const QColor light = SysColor::btnHighlight(palette());
    const QColor shadow = SysColor::btnShadow(palette());
    const QColor dark = SysColor::windowFrame(palette());
    const QColor face = SysColor::btnFace(palette());
    // One rectangle edge: top-left lines in tl, bottom-right lines in br, at inset k.
    auto edge = [&](int k, const QColor &tl, const QColor &br) {
        const QRect e = r.adjusted(k, k, -k - 1, -k - 1);
        p.setPen(tl);
        p.drawLine(e.topLeft(), e.topRight());
        p.drawLine(e.topLeft(), e.bottomLeft());
        p.setPen(br);
        p.drawLine(e.bottomLeft(), e.bottomRight());
        p.drawLine(e.topRight(), e.bottomRight());
    };
    switch (m_style) {
    case bsNormal:
        // Pressed normal buttons get a flat shadow and gray double line, and unpressed ones a
        // two-step raised bevel.
        if (m_pressed) {
            p.setPen(shadow);
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setPen(fromBgr(GrayBgr));
            p.drawRect(r.adjusted(1, 1, -2, -2));
        } else {
            edge(0, face, dark);
            edge(1, light, shadow);
        }
        break;
    case bsFlat:
        if (m_frameType == bffFlat) {
            edge(0, shadow, shadow);
        } else if (m_frameType == bffEtched) {
            edge(0, shadow, light);
            edge(1, light, shadow);
        } else {
            edge(0, light, shadow);
            edge(1, shadow, light);
        }
        break;
    case bsRoundRect:
        // Without antialiasing the frame lines land on the same pixels as the mask.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(fromBgr(DimGrayBgr));
        p.drawRoundedRect(QRect(0, 0, width() - 1, height() - 1), kCorner / 2.0, kCorner / 2.0);
        break;
    case bsFlatNoFrame:
    case bsRoundRectNoFrame:
        break;
    }
    p.restore();
}

// ---- input ---------------------------------------------------------------------------------

void TplButton::keyPressEvent(QKeyEvent *e)
{
    // The keypad flag alone still counts as plain, so the keypad Enter key works.
    const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && plain && isEnabled()) {
        // Auto-repeat does not re-press, but each repeat still clicks when m_hasFocus is set.
        // Enter is consumed even when it is not.
        if (!e->isAutoRepeat()) {
            m_pressed = true;
            update();
        }
        if (m_hasFocus)
            Click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TplButton::keyReleaseEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        m_pressed = false;
        update();
        return;
    }
    QWidget::keyReleaseEvent(e);
}

void TplButton::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Looked up at show time because reparenting can change the top-level window.
    watchWindow();
    applyRegion();
}

void TplButton::watchWindow()
{
    QWidget *w = window();
    if (w == m_watchedWindow.data())
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = w;
    // A top-level button does not filter its own events.
    if (w && w != this)
        w->installEventFilter(this);
}

bool TplButton::eventFilter(QObject *watched, QEvent *e)
{
    // Escape reaches the window when no control took it: the window's Cancel button answers.
    if (watched == m_watchedWindow && e->type() == QEvent::KeyPress && m_cancel && m_hasFocus
        && isEnabled() && isVisible()) {
        auto *ke = static_cast<QKeyEvent *>(e);
        // Only a bare Escape counts, and it is consumed once it clicks.
        if (ke->key() == Qt::Key_Escape && ke->modifiers() == Qt::NoModifier) {
            Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void TplButton::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        // Only m_hasFocus buttons take focus on a click.
        if (m_hasFocus && !hasFocus())
            setFocus(Qt::MouseFocusReason);
        m_pressed = true;
        // m_held marks that the press began on this button, and leaving does not clear it.
        m_held = true;
        update();
    }
    QWidget::mousePressEvent(e);
}

void TplButton::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        const bool wasHeld = m_held;
        m_held = false;
        m_pressed = false;
        update();
        const QPoint pt = e->position().toPoint();
        // For round styles the press must also fall inside the mask, so releasing on a cut-off
        // corner does not click.
        const bool inside = rect().contains(pt) && (mask().isEmpty() || mask().contains(pt));
        if (inside && wasHeld)
            Click();
    }
    QWidget::mouseReleaseEvent(e);
}

void TplButton::enterEvent(QEnterEvent *e)
{
    emit mouseEntered(e->position().toPoint());
    update();
    QWidget::enterEvent(e);
}

void TplButton::leaveEvent(QEvent *e)
{
    emit mouseLeft(mapFromGlobal(QCursor::pos()));
    // Leaving only removes the pressed look. Because m_held stays set, releasing back inside still
    // clicks.
    m_pressed = false;
    update();
    QWidget::leaveEvent(e);
}

void TplButton::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    // entered() and exited() are emitted only for buttons with m_hasFocus.
    if (m_hasFocus) {
        emit entered();
        update();
    }
}

void TplButton::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    if (m_hasFocus) {
        emit exited();
        update();
    }
}

void TplButton::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The round mask depends on the size, so it is rebuilt on every resize.
    applyRegion();
}

void TplButton::changeEvent(QEvent *e)
{
    // The enabled state, palette and font all feed painting, so each change repaints.
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::PaletteChange
        || e->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(e);
}
