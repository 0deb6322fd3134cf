#pragma once
#include <QColor>

// The screens' colours are written as the integers the layouts always used: blue, green, red
// from the high byte down ($E08038 is blue E0, green 80, red 38).
inline QColor BgrColor(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
