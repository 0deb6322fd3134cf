#pragma once
// The text styles the official forms share: framed captions, digit boxes and framed data cells.
#include "LRPageModel.h"

namespace LR {

// A framed, centred caption that wraps.
inline TextStyle FramedStyle(double px)
{
    TextStyle s;
    s.px(px).center().wrap().frame(LineStyle::Single);
    return s;
}

// One framed box of a row of digit boxes.
inline TextStyle BoxStyle()
{
    TextStyle s;
    s.px(14).center().frame(LineStyle::Single);
    return s;
}

// A framed data cell, left-aligned with a small margin.
inline TextStyle DataStyle(double px = 12)
{
    TextStyle s;
    s.px(px).left().wrap().frame(LineStyle::Single);
    s.margin = 3;
    return s;
}

// A framed cell of a variable text that shrinks to fit (see TextStyle::fit), with the margin
// given: a narrow one where a cell is sized for its longest text.
inline TextStyle FieldStyle(double px, double margin)
{
    TextStyle s = DataStyle(px).fit();
    s.margin = margin;
    return s;
}

} // namespace LR
