#pragma once
// Colours of this program are written as the Windows colour integers that its screens and
// settings always used: blue in the high byte, red in the low byte ($00BBGGRR). Every widget
// converts them here, and only here.

#include <QColor>
#include <QPalette>
#include <QtGlobal>

inline QColor fromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

inline quint32 toBgr(const QColor &c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

// The selected grid row's background ($E08038, the integer 14712888).
inline constexpr quint32 kSelectedRowBgr = 0xE08038;

// Stand-ins for the system colours that the controls name.
namespace SysColor {
inline QColor btnFace(const QPalette &p = QPalette()) { return p.color(QPalette::Button); }
inline QColor btnHighlight(const QPalette &p = QPalette()) { return p.color(QPalette::Light); }
inline QColor btnShadow(const QPalette &p = QPalette()) { return p.color(QPalette::Dark); }
inline QColor btnText(const QPalette &p = QPalette()) { return p.color(QPalette::ButtonText); }
inline QColor windowFrame(const QPalette &p = QPalette()) { return p.color(QPalette::Shadow); }
inline QColor window(const QPalette &p = QPalette()) { return p.color(QPalette::Base); }
inline QColor highlight(const QPalette &p = QPalette()) { return p.color(QPalette::Highlight); }
inline QColor highlightText(const QPalette &p = QPalette()) { return p.color(QPalette::HighlightedText); }
inline QColor grayText(const QPalette &p = QPalette())
{
    return p.color(QPalette::Disabled, QPalette::Text);
}
} // namespace SysColor
