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

// Paints the page with its top-left corner at the painter's origin, 1 unit = 1 page pixel.
// The painter's transform may scale (printer resolution, thumbnails).
void PaintPage(QPainter &painter, const PageModel &page);

// The page as an image at `scale` (1.0 = 96 dpi), white paper.
QImage RenderPageImage(const PageModel &page, double scale = 1.0);

// Sets the painter up so that 1 unit is one page pixel on a paged device (printer, PDF), the
// page's origin on the paper's corner, shifted by the device's unprintable margin.
void BeginDevicePage(QPainter &painter, QPagedPaintDevice &device);

} // namespace LR
