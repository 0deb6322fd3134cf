/*
 * Turns page models into painted output and measures text exactly as painting lays it out.
 * FontFor, InnerRect and textFlags supply the font, rectangle and flags used both by LayOutText,
 * which measures on a fixed 96 dpi image, and by PaintPage, which draws on whatever device the
 * painter holds. TextFits and FitText build on LayOutText to choose a size at which a text shows
 * whole. RenderPageImage and BeginDevicePage set the painter's transform so one unit is one page
 * pixel before PaintPage runs.
 */
#include "LRPainter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QVector>

#include <cmath>

using namespace Qt::StringLiterals;

namespace LR {

QFont FontFor(const TextStyle &style, double deviceDpi)
{
    QFont f;
    // The forms were drawn for the Windows Mincho and Gothic faces; the IPA fonts share their metrics.
    if (style.face == FontFace::Gothic)
        f.setFamilies({u"IPAGothic"_s, u"IPAゴシック"_s, u"MS Gothic"_s, u"ＭＳ ゴシック"_s});
    else
        f.setFamilies({u"IPAMincho"_s, u"IPA明朝"_s, u"MS Mincho"_s, u"ＭＳ 明朝"_s});
    // A size of 0 or less keeps the default font size. E.g. 12 px at 1,200 dpi gives 0.72 pt,
    // which the painter's scale of 12.5 brings back to 12 page pixels.
    if (style.sizePx > 0)
        f.setPointSizeF(style.sizePx * 72.0 / deviceDpi);
    f.setBold(style.bold);
    f.setStyleStrategy(QFont::PreferOutline);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QRectF InnerRect(const Element &e)
{
    const double m = e.style.margin;
    return e.rect.adjusted(m, m, -m, -m);
}

static int textFlags(const TextStyle &s)
{
    int flags = int(s.align);
    // Wrapping anywhere takes precedence; only one of the two wrap flags is ever set.
    if (s.wrapAnywhere)
        flags |= Qt::TextWrapAnywhere;
    else if (s.wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

// Text is measured on a device of the page's own 96 dpi, as the preview paints it.
static QImage &pageDevice()
{
    static QImage device = [] {
        QImage d(1, 1, QImage::Format_RGB32);
        // 96 dots per inch is about 3,780 dots per metre, so the metrics see the page's own
        // resolution.
        d.setDotsPerMeterX(qRound(Dpi / 0.0254));
        d.setDotsPerMeterY(qRound(Dpi / 0.0254));
        return d;
    }();
    return device;
}

static QFontMetricsF pageMetrics(const TextStyle &style)
{
    return QFontMetricsF(FontFor(style, Dpi), &pageDevice());
}

TextLayout LayOutText(const Element &e)
{
    const QFontMetricsF fm = pageMetrics(e.style);
    TextLayout t;
    t.bounds = fm.boundingRect(InnerRect(e), textFlags(e.style), e.text);
    // Lines are the covered height over the line spacing: with spacing 14, bounds 42 high give 3
    // lines; an empty text counts 0, not 1.
    t.lines = e.text.isEmpty() ? 0 : qRound(t.bounds.height() / fm.lineSpacing());
    return t;
}

bool TextFits(const Element &e)
{
    if (e.text.isEmpty())
        return true;
    // A line of the Japanese faces is taller than its characters (1.1 em for a 1 em character):
    // that blank may lie in the cell's margin. Half a pixel of slack for the rounding of advances.
    const double blank = qMin(e.style.margin, (pageMetrics(e.style).lineSpacing() - e.style.sizePx) / 2);
    const double v = qMax(0.0, blank) + 0.5;
    const QRectF room = InnerRect(e).adjusted(-0.5, -v, 0.5, v);
    const QRectF b = LayOutText(e).bounds;
    // Edge by edge: QRectF::contains takes a rectangle of no width for no rectangle at all, and a
    // text of line breaks alone (an address whose two lines are both empty) covers no width.
    return b.left() >= room.left() && b.right() <= room.right() && b.top() >= room.top() && b.bottom() <= room.bottom();
}

TextStyle FitText(const Element &e, bool *fits)
{
    Element probe = e;
    TextStyle &s = probe.style;
    const double largest = e.style.sizePx;
    // smallest never exceeds largest; without a positive minSizePx it equals largest, so only the
    // style's own size is tried.
    const double smallest = qMin(largest, e.style.minSizePx > 0 ? e.style.minSizePx : largest);
    // The font engine draws whole pixel sizes; after the style's own size only those are tried.
    QVector<double> sizes{largest};
    // E.g. largest 10.5, smallest 8: sizes 10.5, 10, 9, 8. With smallest 7.5 the loop stops at 8
    // and 7.5 is appended after it.
    for (double px = std::ceil(largest) - 1; px >= smallest; px -= 1)
        if (px < largest)
            sizes << px;
    if (sizes.last() > smallest)
        sizes << smallest;
    // Every size is tried with word wrap before any with breaks inside words, so a smaller font
    // that keeps words whole wins over a larger one that splits them.
    for (bool anywhere : {false, true}) {
        s.wordWrap = true;
        s.wrapAnywhere = anywhere;
        for (double px : std::as_const(sizes)) {
            s.sizePx = px;
            if (TextFits(probe)) {
                if (fits)
                    *fits = true;
                return s;
            }
        }
    }
    if (fits)
        *fits = false;
    // Here s holds the last size tried, the smallest, with wrapAnywhere set.
    return s;
}

static void drawEdge(QPainter &p, const QPointF &a, const QPointF &b, LineStyle s, const QPointF &inward)
{
    if (s == LineStyle::None)
        return;
    QPen pen(Qt::black);
    pen.setCapStyle(Qt::FlatCap);
    switch (s) {
    case LineStyle::Single:
        pen.setWidthF(0.8);
        p.setPen(pen);
        p.drawLine(a, b);
        break;
    case LineStyle::Half:
        pen.setWidthF(0.4);
        p.setPen(pen);
        p.drawLine(a, b);
        break;
    case LineStyle::Double:
        pen.setWidthF(0.5);
        p.setPen(pen);
        p.drawLine(a, b);
        // The second stroke lies 2 px along the inward direction, so a double edge stays inside
        // its item.
        p.drawLine(a + inward * 2.0, b + inward * 2.0);
        break;
    case LineStyle::None:
        break;
    }
}

static void drawEvenText(QPainter &p, const QRectF &r, const QString &text, bool vertical)
{
    QStringList glyphs;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n')
            continue;
        // A surrogate pair stays one glyph so a character outside the basic plane is not split
        // over two slots; line breaks take no slot.
        if (text[i].isHighSurrogate() && i + 1 < text.size()) {
            glyphs << text.mid(i, 2);
            ++i;
        } else {
            glyphs << QString(text[i]);
        }
    }
    const int n = int(glyphs.size());
    if (n == 0)
        return;
    for (int i = 0; i < n; ++i) {
        // Each glyph is centred in an equal slot: three glyphs in a box 90 wide get slots 30 wide
        // at x 0, 30 and 60.
        QRectF slot = vertical ? QRectF(r.x(), r.y() + r.height() * i / n, r.width(), r.height() / n)
                               : QRectF(r.x() + r.width() * i / n, r.y(), r.width() / n, r.height());
        p.drawText(slot, Qt::AlignCenter, glyphs[i]);
    }
}

void PaintPage(QPainter &p, const PageModel &page)
{
    // Fonts are sized for the painter's device; without one the page's 96 dpi is assumed.
    const double dpi = p.device() ? p.device()->logicalDpiY() : Dpi;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QFont lastFont;
    TextStyle lastFontStyle;
    bool haveFont = false;
    for (const Element &e : page.elements) {
        switch (e.kind) {
        case Element::Line: {
            QPen pen(Qt::black);
            pen.setWidthF(e.lineWidth);
            p.setPen(pen);
            p.drawLine(e.rect.topLeft(), e.rect.bottomRight());
            break;
        }
        case Element::Picture:
            p.drawImage(e.rect, e.picture);
            break;
        case Element::Text: {
            const TextStyle &s = e.style;
            if (s.background.alpha() > 0)
                p.fillRect(e.rect, s.background);
            if (!e.text.isEmpty()) {
                // A new QFont is built only when face, size or boldness differs from the previous
                // text's.
                if (!haveFont || s.face != lastFontStyle.face || s.sizePx != lastFontStyle.sizePx || s.bold != lastFontStyle.bold) {
                    lastFont = FontFor(s, dpi);
                    lastFontStyle = s;
                    haveFont = true;
                }
                p.setFont(lastFont);
                p.setPen(s.color);
                // A box holds one character; only longer texts can run out of their item.
                const bool clip = e.text.size() > 1;
                if (clip) {
                    p.save();
                    p.setClipRect(e.rect, Qt::IntersectClip);
                }
                const QRectF inner = InnerRect(e);
                if (s.spacing == Spacing::Normal) {
                    p.drawText(inner, textFlags(s), e.text);
                } else {
                    drawEvenText(p, inner, e.text, s.spacing == Spacing::EvenVertical);
                }
                if (clip)
                    p.restore();
            }
            // Edges come after the background fill and the text, so neither paints over them.
            const QRectF r = e.rect;
            drawEdge(p, r.topLeft(), r.bottomLeft(), s.edges[Left], {1, 0});
            drawEdge(p, r.topLeft(), r.topRight(), s.edges[Top], {0, 1});
            drawEdge(p, r.topRight(), r.bottomRight(), s.edges[Right], {-1, 0});
            drawEdge(p, r.bottomLeft(), r.bottomRight(), s.edges[Bottom], {0, -1});
            break;
        }
        }
    }
    p.restore();
}

QImage RenderPageImage(const PageModel &page, double scale)
{
    // E.g. scale 0.5 on portrait A4 gives a 397 x 562 image, since toSize rounds 561.5 up.
    const QSize px = (page.size * scale).toSize();
    QImage img(px, QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(Dpi / 0.0254));
    img.setDotsPerMeterY(qRound(Dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(scale, scale);
    PaintPage(p, page);
    return img;
}

void BeginDevicePage(QPainter &painter, QPagedPaintDevice &device)
{
    painter.resetTransform();
    const double sx = device.logicalDpiX() / Dpi;
    const double sy = device.logicalDpiY() / Dpi;
    if (auto *printer = dynamic_cast<QPrinter *>(&device); printer && !printer->fullPage()) {
        // The painter starts at the printable area; move back to the paper's corner.
        const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
        const QRectF page = printer->pageRect(QPrinter::DevicePixel);
        painter.translate(paper.topLeft() - page.topLeft());
    }
    // The translation is applied before the scale, so it stays in device pixels while later
    // drawing is in page pixels; at 600 dpi one page pixel is 6.25 device pixels.
    painter.scale(sx, sy);
}

} // namespace LR
