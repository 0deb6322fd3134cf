#pragma once
// Draws recorded pages onto any QPainter: the preview's images, a printer, a PDF file.

#include "LRPageModel.h"

#include <QFont>
#include <QImage>

class QPainter;
class QPagedPaintDevice;

namespace LR {

// The font of a style for a device: sizes are page pixels, so the point size is worked out from
// the device's resolution and the painter's scale of 1 page pixel does the rest. At a printer's
// 1,200 dpi a 9-pixel text is a font of 0.54 pt: no floor may lift it.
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

// Whether the element's text shows whole inside InnerRect at its style, as LayOutText lays it
// out (the blank of a line below its characters may lie in the margin).
bool TextFits(const Element &e);

// Shrink to fit: the largest size from the style's size down to its minSizePx at which the text,
// wrapped between words, shows whole in the element's cell; failing that, the same with lines
// broken anywhere. Returns the style to print with (sizePx and wrapAnywhere set); `fits` says
// whether even the smallest size held it (if not, the smallest size is returned).
TextStyle FitText(const Element &e, bool *fits = nullptr);

// Paints the page with its top-left corner at the painter's origin, 1 unit = 1 page pixel.
// The painter's transform may scale (printer resolution, thumbnails).
void PaintPage(QPainter &painter, const PageModel &page);

// The page as an image at `scale` (1.0 = 96 dpi), white paper.
QImage RenderPageImage(const PageModel &page, double scale = 1.0);

// Sets the painter up so that 1 unit is one page pixel on a paged device (printer, PDF), the
// page's origin on the paper's corner, shifted by the device's unprintable margin.
void BeginDevicePage(QPainter &painter, QPagedPaintDevice &device);

} // namespace LR
