#pragma once
// Picture effects of the grouped speed button's glyph. The glyph's bottom-left pixel is its
// transparent colour; effects change only the other (opaque) pixels unless said otherwise.

#include <QColor>
#include <QImage>

namespace ShineGlyph {

enum TActiveImageType { aiNormal, aiXorLight, aiHalfLight, aiQuaterLight, aiAddLight, aiFrameLight,
                        aiFrameLight2, aiMaskLight };
enum TDisabledImageType { diDefault, diGrayscale, diAlphaHalfTrans, diAlphaQuaterTrans, diMaskTrans };

// The glyph in a hot state; shine is S.
QImage ActiveEffect(const QImage &glyph, TActiveImageType type, const QColor &shine);
// The glyph when disabled (not diDefault); face is C, the button colour. diMaskTrans marks the
// pixels that become transparent with the transparent colour.
QImage DisabledEffect(const QImage &glyph, TDisabledImageType type, const QColor &face);
// diDefault: the outline mask (white where the pixel differs from its lower-right neighbour,
// or its right neighbour from its lower neighbour; the last row and column stay black).
QImage DisabledMask(const QImage &glyph);

} // namespace ShineGlyph
