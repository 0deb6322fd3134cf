/*
 * Produces recoloured copies of a keyed glyph for a button's hot and disabled looks. Each result
 * is an RGB32 copy. The bottom-left pixel's colour is the key, and the per-pixel helpers leave
 * key-coloured pixels alone so the caller can still make them transparent. ActiveEffect and
 * DisabledEffect pick one of three helpers by type: a colour blend applied to each non-key pixel,
 * an outline one or two pixels wide grown into the key area, or an every-other-pixel replacement.
 * DisabledMask instead builds a separate black-and-white edge mask.
 */
#include "ShineGlyph.h"

namespace ShineGlyph {

namespace {
QRgb rgb(const QImage &img, int x, int y)
{
    // Dropping the alpha byte makes a key read from an RGB32 image compare equal to the same
    // colour on any pixel.
    return img.pixel(x, y) & 0xFFFFFF;
}

// Applies f to every pixel whose colour differs from the key and writes f's colour back fully
// opaque; key pixels and an empty image pass through unchanged.
template<typename F>
QImage perOpaquePixel(const QImage &glyph, F f)
{
    QImage out = glyph.convertToFormat(QImage::Format_RGB32);
    if (out.isNull())
        return out;
    const QRgb key = rgb(out, 0, out.height() - 1);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = rgb(out, x, y);
            if (c != key)
                out.setPixel(x, y, f(QColor(c)).rgb());
        }
    return out;
}

// Paints in the shine colour each key pixel that touches a non-key pixel on its left, right, top
// or bottom. With twice, it also paints the key-coloured 4-neighbours of that ring, making a
// two-pixel band. Neighbours outside the image count as neither key nor non-key.
QImage outline(const QImage &glyph, const QColor &shine, bool twice)
{
    QImage out = glyph.convertToFormat(QImage::Format_RGB32);
    const int w = out.width(), h = out.height();
    if (out.isNull())
        return out;
    const QRgb key = rgb(glyph.convertToFormat(QImage::Format_RGB32), 0, h - 1);
    // The tests read this unchanged snapshot, so ring pixels already painted with the shine still
    // count as key-coloured while the second ring is grown.
    const QImage src = out.copy();
    auto opaque = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && rgb(src, x, y) != key; };
    auto transparent = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && rgb(src, x, y) == key; };
    QList<QPoint> ring;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (transparent(x, y) && (opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1)))
                ring << QPoint(x, y);
    for (const QPoint &p : ring)
        out.setPixel(p, shine.rgb());
    if (twice)
        for (const QPoint &p : ring)
            for (const QPoint d : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
                if (transparent(p.x() + d.x(), p.y() + d.y()))
                    out.setPixel(p + d, shine.rgb());
    return out;
}

// Replaces non-key pixels whose running pixel number is odd, giving a checkerboard. Example on a
// 2x2 glyph: row 0 is numbered 0 and 1, so (1,0) is replaced. The height is even, so one extra
// step numbers row 1 as 3 and 4, and (0,1) is replaced.
QImage maskCount(const QImage &glyph, QRgb replacement)
{
    QImage out = glyph.convertToFormat(QImage::Format_RGB32);
    if (out.isNull())
        return out;
    const QRgb key = rgb(out, 0, out.height() - 1);
    int count = 0;
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x, ++count)
            if (rgb(out, x, y) != key && count % 2 == 1)
                out.setPixel(x, y, replacement);
        if (out.height() % 2 == 0)
            ++count;
    }
    return out;
}
} // namespace

QImage ActiveEffect(const QImage &glyph, TActiveImageType type, const QColor &s)
{
    switch (type) {
    case aiNormal:
        return glyph.convertToFormat(QImage::Format_RGB32);
    case aiXorLight:
        return perOpaquePixel(glyph, [&](QColor c) {
            return QColor(c.red() ^ s.red(), c.green() ^ s.green(), c.blue() ^ s.blue());
        });
    case aiHalfLight:
        return perOpaquePixel(glyph, [&](QColor c) {
            return QColor((c.red() + s.red()) / 2, (c.green() + s.green()) / 2, (c.blue() + s.blue()) / 2);
        });
    case aiQuaterLight:
        return perOpaquePixel(glyph, [&](QColor c) {
            // Three parts shine to one part glyph: glyph (200,100,0) with shine (255,255,0) gives
            // (241,216,0).
            return QColor((3 * s.red() + c.red()) / 4, (3 * s.green() + c.green()) / 4,
                          (3 * s.blue() + c.blue()) / 4);
        });
    case aiAddLight:
        return perOpaquePixel(glyph, [&](QColor c) {
            return QColor(qMin(255, c.red() + s.red()), qMin(255, c.green() + s.green()),
                          qMin(255, c.blue() + s.blue()));
        });
    case aiFrameLight:
        return outline(glyph, s, false);
    case aiFrameLight2:
        return outline(glyph, s, true);
    case aiMaskLight:
        return maskCount(glyph, s.rgb());
    }
    return glyph;
}

QImage DisabledEffect(const QImage &glyph, TDisabledImageType type, const QColor &face)
{
    switch (type) {
    case diDefault:
        return DisabledMask(glyph);
    case diGrayscale:
        return perOpaquePixel(glyph, [](QColor c) {
            const int g = (c.red() + c.green() + c.blue()) / 3;
            return QColor(g, g, g);
        });
    case diAlphaHalfTrans:
        return perOpaquePixel(glyph, [&](QColor c) {
            return QColor((c.red() + face.red()) / 2, (c.green() + face.green()) / 2,
                          (c.blue() + face.blue()) / 2);
        });
    case diAlphaQuaterTrans:
        return perOpaquePixel(glyph, [&](QColor c) {
            return QColor((3 * face.red() + c.red()) / 4, (3 * face.green() + c.green()) / 4,
                          (3 * face.blue() + c.blue()) / 4);
        });
    case diMaskTrans: {
        const QImage g = glyph.convertToFormat(QImage::Format_RGB32);
        // Replacing with the key colour itself makes every other glyph pixel transparent once the
        // caller keys the key colour out.
        return g.isNull() ? g : maskCount(g, rgb(g, 0, g.height() - 1));
    }
    }
    return glyph;
}

QImage DisabledMask(const QImage &glyph)
{
    const QImage g = glyph.convertToFormat(QImage::Format_RGB32);
    QImage out(g.size(), QImage::Format_RGB32);
    out.fill(Qt::black);
    // Compares both diagonals of each 2x2 block and marks the block's top-left pixel white when
    // either pair differs, so areas of solid colour stay black.
    for (int y = 0; y + 1 < g.height(); ++y)
        for (int x = 0; x + 1 < g.width(); ++x)
            if (rgb(g, x, y) != rgb(g, x + 1, y + 1) || rgb(g, x + 1, y) != rgb(g, x, y + 1))
                out.setPixel(x, y, qRgb(255, 255, 255));
    return out;
}

} // namespace ShineGlyph
