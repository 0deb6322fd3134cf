/*
 * Paints a label whose text is hidden and shown in turn on each timer tick, with an optional
 * shadow drawn beneath the text. The constructor starts the timer at 500 ms. Each tick flips
 * m_textShown, repaints and emits blinked. On-screen painting and the off-screen Render share
 * paintLabel. paintLabel places the text through laidOutRect and moves the shadow and the text
 * apart by shadowShift. A TShadow setter emits changed only when the value really changes, and
 * that signal repaints the label.
 */
#include "BlinkLabel.h"

#include "BgrColor.h"

#include <QPainter>

void TShadow::SetColor(const QColor &c) { if (c != m_color) { m_color = c; emit changed(); } }
void TShadow::SetOffsetLeft(int v) { if (v != m_offsetLeft) { m_offsetLeft = v; emit changed(); } }
void TShadow::SetOffsetTop(int v) { if (v != m_offsetTop) { m_offsetTop = v; emit changed(); } }
void TShadow::SetVisible(bool on) { if (on != m_visible) { m_visible = on; emit changed(); } }

TBlinkLabel::TBlinkLabel(QWidget *parent) : QLabel(parent), m_shadow(new TShadow(this))
{
    // Taken from the palette once, so later palette changes do not recolour the text.
    m_fontColor = palette().color(QPalette::WindowText);
    connect(m_shadow, &TShadow::changed, this, qOverload<>(&QWidget::update));
    connect(&m_timer, &QTimer::timeout, this, &TBlinkLabel::tick);
    m_timer.start(500);
}

void TBlinkLabel::SetBlinkRate(uint ms)
{
    // Stopping also forces the text visible, so a stopped label never stays blank.
    if (ms == 0) {
        m_timer.stop();
        if (!m_textShown) {
            m_textShown = true;
            update();
        }
    } else if (ms < 100) {
        ms = 100;
    }
    // Stored after clamping, so SetBlinkRate(50) makes BlinkRate read 100.
    m_blinkRate = ms;
    if (ms > 0)
        m_timer.start(int(ms));
}

void TBlinkLabel::tick()
{
    m_textShown = !m_textShown;
    update();
    emit blinked(m_textShown);
}

int TBlinkLabel::textFlags() const
{
    int f = Qt::TextExpandTabs;
    f |= m_alignment == taLeftJustify ? Qt::AlignLeft : m_alignment == taRightJustify ? Qt::AlignRight : Qt::AlignHCenter;
    f |= Qt::AlignTop;
    if (wordWrap())
        f |= Qt::TextWordWrap;
    f |= m_showAccelChar ? Qt::TextShowMnemonic : 0;
    return f;
}

QRect TBlinkLabel::laidOutRect() const
{
    QRect r = rect();
    // tlTop uses the client rectangle unchanged; otherwise the text is measured from the top and
    // pushed down. Example: height 40 and measured bottom 19 give bottom 20, a shift of 10 for
    // tlCenter and 20 for tlBottom.
    if (m_layout != tlTop) {
        const QRect measured = fontMetrics().boundingRect(r, textFlags(), text());
        const int bottom = measured.bottom() + 1;
        r.translate(0, m_layout == tlCenter ? (height() - bottom) / 2 : height() - bottom);
    }
    return r;
}

QPoint TBlinkLabel::shadowShift() const
{
    const int ol = m_shadow->OffsetLeft(), ot = m_shadow->OffsetTop();
    int dx = 0, dy = 0;
    // The offset is used whole only when it points away from the anchored edge, halved when
    // centred, and otherwise dropped. Left-justified with ol=2: the shadow is at +2 and the text
    // at 0. With ol=-2: the shadow is at 0 and the text at +2. Either way nothing crosses the left
    // edge.
    if ((m_alignment == taLeftJustify && ol >= 0) || (m_alignment == taRightJustify && ol < 0))
        dx = ol;
    else if (m_alignment == taCenter)
        dx = ol / 2;
    if ((m_layout == tlTop && ot >= 0) || (m_layout == tlBottom && ot < 0))
        dy = ot;
    else if (m_layout == tlCenter)
        dy = ot / 2;
    return {dx, dy};
}

QRect TBlinkLabel::ShadowRect() const
{
    return laidOutRect().translated(shadowShift());
}

QRect TBlinkLabel::TextDrawRect() const
{
    // With no shadow, the text sits exactly at the laid-out position.
    if (!m_shadow->Visible())
        return laidOutRect();
    const QPoint d = shadowShift();
    // The text is moved opposite to the part of the offset the shadow did not take, keeping the
    // full offset between the shadow and the text.
    return laidOutRect().translated(d.x() - m_shadow->OffsetLeft(), d.y() - m_shadow->OffsetTop());
}

QImage TBlinkLabel::Render() const
{
    QImage img(size(), QImage::Format_RGB32);
    // The image is filled with the parent's window colour, or with white when there is no parent,
    // so a transparent label looks as it would on its parent.
    img.fill(parentWidget() ? parentWidget()->palette().color(QPalette::Window) : Qt::white);
    QPainter p(&img);
    paintLabel(p);
    return img;
}

void TBlinkLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintLabel(p);
}

void TBlinkLabel::paintLabel(QPainter &p) const
{
    if (!m_transparent)
        p.fillRect(rect(), palette().color(QPalette::Window));
    // In the hidden phase only the background is drawn.
    if (!m_textShown)
        return;
    p.setFont(font());
    const int flags = textFlags();
    if (m_shadow->Visible()) {
        p.setPen(m_shadow->Color());
        p.drawText(ShadowRect(), flags, text());
    }
    const QRect r = TextDrawRect();
    if (isEnabled()) {
        p.setPen(m_fontColor);
        p.drawText(r, flags, text());
    } else {
        // A disabled label is drawn embossed: a highlight copy moved by (1,1), then a
        // shadow-coloured copy on top.
        p.setPen(SysColor::btnHighlight(palette()));
        p.drawText(r.translated(1, 1), flags, text());
        p.setPen(SysColor::btnShadow(palette()));
        p.drawText(r, flags, text());
    }
}
