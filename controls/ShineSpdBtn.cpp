/*
 * Implements a hand-painted toggle button and the colour sets it paints with. Mouse events drive a
 * small state machine. m_state picks the look, m_hot follows the cursor, m_held marks a left press
 * not yet released, and m_down is the toggled state shared with a group. Grouped buttons find
 * their siblings among the parent's direct children and tell them through buttonPressed, so a
 * button going down releases the others. Painting fills a flat or gradient background, places
 * glyph and caption by layout and margin, applies the glyph effect for the current look, and draws
 * the frame last.
 */
#include "ShineSpdBtn.h"

#include "BgrColor.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

// ---- colour sets ---------------------------------------------------------------------------

TShineBtnColors::TShineBtnColors(TShineSpeedButton *owner, const QColor &color)
    : m_owner(owner), m_color(color), m_highlight(SysColor::btnHighlight()),
      m_shadow(SysColor::btnShadow()), m_darkShadow(SysColor::windowFrame()),
      m_gradColor(fromBgr(BlueBgr))
{
}

// m_owner is not copied, so assigning another button's set still repaints this set's own button.
TShineBtnColors &TShineBtnColors::operator=(const TShineBtnColors &o)
{
    m_color = o.m_color;
    m_highlight = o.m_highlight;
    m_shadow = o.m_shadow;
    m_darkShadow = o.m_darkShadow;
    m_gradColor = o.m_gradColor;
    m_gradVertical = o.m_gradVertical;
    m_gradation = o.m_gradation;
    changed();
    return *this;
}

// Every colour setter ends here; a set without an owner only stores the value.
void TShineBtnColors::changed()
{
    if (m_owner)
        m_owner->update();
}

// ---- button --------------------------------------------------------------------------------

TShineSpeedButton::TShineSpeedButton(QWidget *parent)
    : QWidget(parent), m_colors(this, SysColor::btnFace()), m_pressedColors(this, SysColor::btnHighlight())
{
    // The disabled and font colours are read from the palette once, here; later palette changes do
    // not reach them.
    m_disabledHighlight = SysColor::btnHighlight(palette());
    m_disabledShadow = SysColor::btnShadow(palette());
    m_fontColor = SysColor::btnText(palette());
    m_activeFontColor = SysColor::highlight(palette());
    m_activeFont = font();
    setFocusPolicy(Qt::NoFocus);
    // Mouse tracking delivers moves with no button pressed, which mouseMoveEvent uses to pick up a
    // hot look that missed its enter event.
    setMouseTracking(true);
    resize(25, 25);
    m_timer.setInterval(200);
    connect(&m_timer, &QTimer::timeout, this, &TShineSpeedButton::timerTick);
}

TShineSpeedButton::~TShineSpeedButton()
{
    m_timer.stop();
}

void TShineSpeedButton::setState(TDrawState s)
{
    if (s != m_state) {
        m_state = s;
        update();
    }
}

void TShineSpeedButton::SetGroupIndex(int g)
{
    if (g == m_groupIndex)
        return;
    m_groupIndex = g;
    NotifyGroup();
}

// Also sent to the group, whose members copy the flag in buttonPressed, so one call sets it for
// every sibling.
void TShineSpeedButton::SetAllowAllUp(bool on)
{
    m_allowAllUp = on;
    NotifyGroup();
}

// Ignored for ungrouped buttons. m_down is set before NotifyGroup so that siblings see this button
// as down and release themselves.
void TShineSpeedButton::SetDown(bool down)
{
    if (down == m_down || m_groupIndex == 0)
        return;
    if (!m_allowAllUp && m_down)
        return; // the down button of a group is released only by another one going down
    m_down = down;
    NotifyGroup();
    m_state = isEnabled() ? (m_down ? DownState : Up) : Disabled;
    update();
}

// Only direct children of the same parent are searched, so buttons with equal GroupIndex under
// different parents do not affect each other.
void TShineSpeedButton::NotifyGroup()
{
    if (m_groupIndex == 0 || !parentWidget())
        return;
    const auto siblings = parentWidget()->findChildren<TShineSpeedButton *>(Qt::FindDirectChildrenOnly);
    for (TShineSpeedButton *b : siblings)
        if (b != this && b->m_groupIndex == m_groupIndex)
            b->buttonPressed(this);
}

// Example: A and B share group 1 and B is down. A.SetDown(true) reaches B here with A down, so B
// goes up and repaints.
void TShineSpeedButton::buttonPressed(TShineSpeedButton *sender)
{
    if (sender->m_down && m_down) {
        m_down = false;
        m_state = isEnabled() ? Up : Disabled;
        update();
    }
    m_allowAllUp = sender->m_allowAllUp;
}

void TShineSpeedButton::Click()
{
    // With the hook set, repaint draws the pressed look at once, so it is on screen while the
    // clicked handlers run; the previous state comes back afterwards.
    if (m_clickDownHook) {
        const TDrawState saved = m_state;
        m_state = DownHot;
        repaint();
        emit clicked();
        m_state = saved;
        update();
        return;
    }
    emit clicked();
}

// ---- hot tracking --------------------------------------------------------------------------

void TShineSpeedButton::enterHandling()
{
    // Nothing happens while QWidget::mouseGrabber reports a grabbing widget.
    if (m_hot || !isEnabled() || QWidget::mouseGrabber())
        return;
    m_hot = true;
    if (m_state == Up)
        setState(Hot);
    else if (m_state == DownState)
        setState(DownHot);
    update();
    m_timer.start();
}

void TShineSpeedButton::leaveHandling()
{
    // A held button keeps its hot look when the cursor leaves; mouseReleaseEvent settles it after
    // clearing m_held.
    if (!m_hot || !isEnabled() || m_held)
        return;
    m_timer.stop();
    m_hot = false;
    if (m_state == Hot)
        setState(Up);
    else if (m_state == DownHot)
        setState(DownState);
    update();
}

bool TShineSpeedButton::cursorInside() const
{
    return rect().contains(mapFromGlobal(QCursor::pos()));
}

void TShineSpeedButton::SyncHot(const QPoint &localPos)
{
    if (rect().contains(localPos))
        enterHandling();
    else
        leaveHandling();
}

void TShineSpeedButton::timerTick()
{
    // Polls while hot and ends the hot look if the cursor has left without a leave event.
    if (!m_hot || !isEnabled() || m_held) {
        m_timer.stop();
        return;
    }
    if (!cursorInside())
        leaveHandling();
}

void TShineSpeedButton::enterEvent(QEnterEvent *e)
{
    emit mouseEntered();
    enterHandling();
    QWidget::enterEvent(e);
}

void TShineSpeedButton::leaveEvent(QEvent *e)
{
    emit mouseLeft();
    leaveHandling();
    QWidget::leaveEvent(e);
}

void TShineSpeedButton::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && isEnabled()) {
        setState(DownHot);
        m_held = true;
    }
    QWidget::mousePressEvent(e);
}

void TShineSpeedButton::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    if (m_held) {
        // While the button is held, the look follows the cursor: inside shows DownHot, and outside
        // falls back to the toggled look without touching m_hot.
        const bool inside = p.x() > 0 && p.x() < width() && p.y() > 0 && p.y() < height();
        setState(inside ? DownHot : (m_down ? DownState : Up));
    } else if (!m_hot) {
        SyncHot(p);
    }
    QWidget::mouseMoveEvent(e);
}

void TShineSpeedButton::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !m_held) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    const QPoint p = e->position().toPoint();
    const bool inside = rect().contains(p);
    // An ungrouped button acts as a plain push button that never stays down; SyncHot below decides
    // from the release point whether it becomes hot again.
    if (m_groupIndex == 0) {
        m_state = Up;
        m_hot = false;
        m_down = false;
        if (inside)
            update();
    } else if (inside) {
        // SetDown refuses to raise the only down button when AllowAllUp is off; m_down then stays
        // true and the button keeps its pressed look.
        SetDown(!m_down);
        if (m_down)
            update();
        if (!m_down)
            setState(Up);
    } else {
        // Released outside: the plain look comes back; the hot flag is settled by SyncHot below.
        setState(m_down ? DownState : Up);
    }
    // m_held must be cleared before SyncHot, because leaveHandling does nothing while held; the
    // clicked handlers also see a button that is no longer held.
    m_held = false;
    if (inside)
        Click();
    SyncHot(p);
    QWidget::mouseReleaseEvent(e);
}

void TShineSpeedButton::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (m_down)
        emit dblClicked();
    QWidget::mouseDoubleClickEvent(e);
}

void TShineSpeedButton::changeEvent(QEvent *e)
{
    // An enable change resets every flag, so a disabled button cannot keep a half-finished press,
    // and a button enabled under the cursor can regain its hot look at once.
    if (e->type() == QEvent::EnabledChange) {
        m_down = false;
        m_held = false;
        m_hot = false;
        m_timer.stop();
        m_state = isEnabled() ? Up : Disabled;
        if (isEnabled() && cursorInside() && isVisible())
            enterHandling();
        update();
    }
    QWidget::changeEvent(e);
}

// ---- painting ------------------------------------------------------------------------------

QImage TShineSpeedButton::Render() const
{
    QImage img(size(), QImage::Format_RGB32);
    // The fill only shows where paintButton leaves pixels untouched. With m_transparent set, that
    // is everything outside the glyph, caption and frame.
    img.fill(parentWidget() ? parentWidget()->palette().color(QPalette::Window) : Qt::white);
    QPainter p(&img);
    paintButton(p);
    return img;
}

void TShineSpeedButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A transparent button paints straight onto the widget so the parent shows through; otherwise
    // the finished image is copied in one draw.
    if (m_transparent)
        paintButton(p);
    else
        p.drawImage(0, 0, Render());
}

void TShineSpeedButton::paintButton(QPainter &p) const
{
    // A disabled widget always paints as Disabled, whatever m_state holds.
    const TDrawState state = isEnabled() ? m_state : Disabled;
    const bool downLook = state == DownHot || state == DownState;
    const bool hotLook = state == DownHot || state == Hot;
    const TShineBtnColors &set = downLook ? m_pressedColors : m_colors;
    const int W = width(), H = height();

    if (!m_transparent) {
        if (!set.Gradation()) {
            p.fillRect(rect(), set.Color());
        } else {
            const QColor c = set.Color(), g = set.GradColor();
            const int len = set.GradVertical() ? H : W;
            for (int k = 0; k < len; ++k) {
                // Example: with len 25, k 24 gives i 245, so that line is c moved 245/255 of the
                // way to GradColor. Only a length of 256 or more reaches GradColor exactly.
                const int i = k * 256 / len; // the 256-step ramp stretched over the length
                const QColor col(c.red() + (g.red() - c.red()) * i / 255,
                                 c.green() + (g.green() - c.green()) * i / 255,
                                 c.blue() + (g.blue() - c.blue()) * i / 255);
                p.setPen(col);
                if (set.GradVertical())
                    p.drawLine(0, k, W - 1, k);
                else
                    p.drawLine(k, 0, k, H - 1);
            }
        }
    }

    // Glyph and caption, side by side by Layout, centred unless Margin says otherwise.
    const QFont f = hotLook ? m_activeFont : font();
    const QFontMetrics fm(f);
    const QSize text = m_caption.isEmpty() ? QSize() : fm.size(Qt::TextSingleLine, m_caption);
    const QSize glyph = m_glyph.isNull() ? QSize() : m_glyph.size();
    const bool both = !text.isEmpty() && !glyph.isEmpty();
    const bool horizontal = m_layout == blGlyphLeft || m_layout == blGlyphRight;
    const int gap = both ? m_spacing : 0;
    const int total = horizontal ? glyph.width() + gap + text.width() : glyph.height() + gap + text.height();
    const int avail = horizontal ? W : H;
    // A negative margin centres the group: W 25, a 16-pixel glyph and no caption give start 4.
    // Otherwise the margin is measured from the left or top, or for GlyphRight and GlyphBottom
    // from the far edge, where margin 2 gives start 7.
    int start = m_margin < 0 ? (avail - total) / 2 : m_margin;
    if (m_margin >= 0 && (m_layout == blGlyphRight || m_layout == blGlyphBottom))
        start = avail - m_margin - total;
    QPoint glyphPos, textPos;
    const bool glyphFirst = m_layout == blGlyphLeft || m_layout == blGlyphTop;
    if (horizontal) {
        const int gx = glyphFirst ? start : start + text.width() + gap;
        const int tx = glyphFirst ? start + glyph.width() + gap : start;
        glyphPos = {gx, (H - glyph.height()) / 2};
        textPos = {tx, (H - text.height()) / 2};
    } else {
        const int gy = glyphFirst ? start : start + text.height() + gap;
        const int ty = glyphFirst ? start + glyph.height() + gap : start;
        glyphPos = {(W - glyph.width()) / 2, gy};
        textPos = {(W - text.width()) / 2, ty};
    }
    if (downLook) {
        glyphPos += QPoint(1, 1);
        textPos += QPoint(1, 1);
    }

    if (!m_glyph.isNull()) {
        auto drawKeyed = [&](const QImage &img, const QPoint &at) {
            QImage a = img.convertToFormat(QImage::Format_ARGB32);
            // After conversion every pixel is fully opaque, so comparing whole ARGB values matches
            // exactly the key colour, and those pixels become fully transparent.
            const QRgb key = a.pixel(0, a.height() - 1);
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    if (a.pixel(x, y) == key)
                        a.setPixel(x, y, 0);
            p.drawImage(at, a);
        };
        // The default disabled glyph is the edge mask drawn twice: the highlight copy one pixel
        // down-right, then the shadow copy over it.
        if (state == Disabled && m_disabledImage == ShineGlyph::diDefault) {
            QImage mask = ShineGlyph::DisabledMask(m_glyph);
            auto tinted = [&](const QColor &c) {
                QImage t = mask.convertToFormat(QImage::Format_ARGB32);
                for (int y = 0; y < t.height(); ++y)
                    for (int x = 0; x < t.width(); ++x)
                        t.setPixel(x, y, (t.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF ? c.rgb() : 0);
                return t;
            };
            p.drawImage(glyphPos + QPoint(1, 1), tinted(m_disabledHighlight));
            p.drawImage(glyphPos, tinted(m_disabledShadow));
        } else if (state == Disabled) {
            // The effect blends toward the same face colour the background uses, since a disabled
            // button is always painted with the up set.
            drawKeyed(ShineGlyph::DisabledEffect(m_glyph, m_disabledImage, m_colors.Color()), glyphPos);
        } else if (hotLook) {
            drawKeyed(ShineGlyph::ActiveEffect(m_glyph, m_activeImage, m_shineColor), glyphPos);
        } else {
            drawKeyed(m_glyph, glyphPos);
        }
    }

    if (!m_caption.isEmpty()) {
        p.setFont(f);
        const QRect r(textPos, text);
        auto draw = [&](const QPoint &d, const QColor &c) {
            p.setPen(c);
            p.drawText(r.translated(d), Qt::AlignCenter | Qt::TextSingleLine, m_caption);
        };
        // Disabled text uses the same two-colour offset as the disabled glyph. Otherwise the
        // optional shadow and highlight are drawn first, down-right and up-left, so the main
        // colour sits on top.
        if (state == Disabled) {
            draw({1, 1}, m_disabledHighlight);
            draw({0, 0}, m_disabledShadow);
        } else {
            if (m_fontShadow.isValid())
                draw({1, 1}, m_fontShadow);
            if (m_fontHighlight.isValid())
                draw({-1, -1}, m_fontHighlight);
            draw({0, 0}, hotLook ? m_activeFontColor : m_fontColor);
        }
    }

    // The frame is drawn last, so it covers any glyph or caption pixels that reach the border.
    paintFrame(p);
}

void TShineSpeedButton::paintFrame(QPainter &p) const
{
    const TDrawState state = isEnabled() ? m_state : Disabled;
    const bool downLook = state == DownHot || state == DownState;
    bool draw = false;
    switch (state) {
    case DownHot: draw = m_activeFrame; break;
    case DownState: draw = m_downFrame; break;
    case Hot: draw = m_activeFrame; break;
    case Up:
    case Disabled: draw = m_upFrame; break;
    }
    if (!draw)
        return;
    const int W = width(), H = height();
    // Lines end one pixel short of their end point, as the window system draws them.
    auto topLeft = [&](int a, int b, const QColor &c) {
        p.setPen(c);
        p.drawLine(a, a, W - b - 1, a);
        p.drawLine(a, a, a, H - b - 1);
    };
    auto bottomRight = [&](int a, int b, const QColor &c) {
        p.setPen(c);
        p.drawLine(W - a, H - a, b + 1, H - a);
        p.drawLine(W - a, H - a, W - a, b + 1);
    };
    const TShineBtnColors &up = m_colors, &pr = m_pressedColors;
    switch (m_frameType) {
    case ftFlatFrame:
        if (downLook) {
            topLeft(0, 1, pr.Shadow());
            bottomRight(1, 0, pr.Highlight());
        } else {
            topLeft(0, 1, up.Highlight());
            bottomRight(1, 0, up.Shadow());
        }
        break;
    case ftNormalFrame:
        if (downLook) {
            topLeft(1, 1, pr.Shadow());
            topLeft(0, 1, pr.DarkShadow());
            bottomRight(1, 0, pr.Highlight());
        } else {
            bottomRight(2, 0, up.Shadow());
            bottomRight(1, 0, up.DarkShadow());
            topLeft(0, 1, up.Highlight());
        }
        break;
    case ftEnclosedFrame:
        // The bevel is inset by one pixel so the dark rectangle can take the outer ring; NoBrush
        // keeps drawRect from filling over the button.
        topLeft(1, 2, downLook ? pr.Shadow() : up.Highlight());
        bottomRight(2, 1, downLook ? pr.Highlight() : up.Shadow());
        p.setPen(up.DarkShadow());
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, W - 1, H - 1);
        break;
    }
}
