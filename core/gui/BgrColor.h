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

// The named colours the screens and controls paint with, as blue-green-red integers (the input
// colours are in UnitGlobalGui.h). Say a colour by its name here, never by its number.
inline constexpr quint32 NavyBgr = 0x800000;
inline constexpr quint32 GreenBgr = 0x008000;
inline constexpr quint32 MaroonBgr = 0x000080;
inline constexpr quint32 PurpleBgr = 0x800080;
inline constexpr quint32 BlueBgr = 0xFF0000;
inline constexpr quint32 RedBgr = 0x0000FF;
inline constexpr quint32 YellowBgr = 0x00FFFF;
inline constexpr quint32 WhiteBgr = 0xFFFFFF;
inline constexpr quint32 SilverBgr = 0xC0C0C0;
inline constexpr quint32 GrayBgr = 0x808080;
inline constexpr quint32 DimGrayBgr = 0x757575;     // a disabled button's caption
inline constexpr quint32 DarkGrayBgr = 0x202020;    // a button's focus frame
inline constexpr quint32 PanelFaceBgr = 0xF0F0F0;   // the login and the main window's bottom panel
inline constexpr quint32 SectionHeadBgr = 0x8B4513; // the recipient screens' section heads and pressed buttons
// The pictures the lists draw: the marker of a list's trailing empty row (the selected row's
// colour), the 作成区分 marks of the benefit-management data screen (新規, 修正, 取消), the list-up
// mark of the recipient list (on: frame and fill; off: frame), the tick boxes and lamps of the
// sheet list, and its selected row (the system's hot-light colour).
inline constexpr quint32 EmptyRowMarkerBgr = kSelectedRowBgr;
inline constexpr quint32 SakuseiNewBgr = 0x00A000;
inline constexpr quint32 SakuseiCorrectionBgr = 0x00BEE6;
inline constexpr quint32 SakuseiCancelBgr = 0x0000DC;
inline constexpr quint32 ListUpOnFrameBgr = 0x007800;
inline constexpr quint32 ListUpOnFillBgr = 0x3CC83C;
inline constexpr quint32 ListUpOffFrameBgr = 0x969696;
inline constexpr quint32 TickFrameBgr = 0x404040;
inline constexpr quint32 TickMarkBgr = 0x2020D0;
inline constexpr quint32 LampGreenBgr = 0x30A020;
inline constexpr quint32 LampYellowBgr = 0x00C0E0;
inline constexpr quint32 LampRedBgr = 0x2020D0;
inline constexpr quint32 LampPurpleBgr = 0xB03090;
inline constexpr quint32 HotLightBgr = 0xCC6600;
// The frame every screen shares (TfrmBase): its face, the title panel, the title label and the
// panel behind the title.
inline constexpr quint32 ScreenFaceBgr = 15593968;  // $EDF1F0
inline constexpr quint32 TitlePanelBgr = 14213856;  // $D8E2E0
inline constexpr quint32 TitleLabelBgr = 16769505;  // $FFE1E1
inline constexpr quint32 TitleBaseBgr = 15790822;   // $F0F2E6
// The claim-data screen in comprehensive-programme mode (its title and panels) and the panels of
// its care-benefit mode (whose title keeps TitleLabelBgr).
inline constexpr quint32 JigyouTitleBgr = 13693661; // $D0F2DD
inline constexpr quint32 JigyouPanelBgr = 15784648; // $F0DAC8
inline constexpr quint32 KyufuPanelBgr = 13299182;  // $CAEDEE
// The read-only panels of the maintenance and sheet screens (frame and face: shown, not typed in)
// and the sheet screen's section bars, which their style sheets name as #rrggbb.
inline constexpr quint32 ReadOnlyFrameBgr = 0xA0A0A0;
inline constexpr quint32 ReadOnlyFaceBgr = 0xF8F4F0; // #f0f4f8
inline constexpr quint32 SectionBarBgr = 0x803820;   // #203880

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
