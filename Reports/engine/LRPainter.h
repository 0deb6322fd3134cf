#pragma once
// Draws recorded pages onto any QPainter: the preview's images, a printer, a PDF file.

#include "LRPageModel.h"

#include <QFont>
#include <QImage>

class QPainter;
class QPagedPaintDevice;

namespace LR {

// The font of a style for a device: sizes are page pixels, so the point size is worked out from
// the device's resolution and the painter's scale of 1 page pixel does the rest.
QFont FontFor(const TextStyle &style, double deviceDpi);

// Where an item's text goes: its rectangle less the style's margin on every side.
QRectF InnerRect(const Element &e);

// How the painter lays an item's text out at 96 dpi: the rectangle the text covers and the
// number of lines, counting those that word wrap adds to the text's own line breaks. Only for
// normally spaced text.
struct TextLayout
{
    QRectF bounds;
    int lines = 0;
};
TextLayout LayOutText(const Element &e);

// Paints the page with its top-left corner at the painter's origin, 1 unit = 1 page pixel.
// The painter's transform may scale (printer resolution, thumbnails).
void PaintPage(QPainter &painter, const PageModel &page);

// The page as an image at `scale` (1.0 = 96 dpi), white paper.
QImage RenderPageImage(const PageModel &page, double scale = 1.0);

// Sets the painter up so that 1 unit is one page pixel on a paged device (printer, PDF), the
// page's origin on the paper's corner, shifted by the device's unprintable margin.
void BeginDevicePage(QPainter &painter, QPagedPaintDevice &device);

} // namespace LR
