#pragma once
#include <QString>

// Flags of StrConv; several may be combined (Wide | Katakana gives full-width katakana).
enum StrConvMode : int {
    StrConvUpperCase = 1,
    StrConvLowerCase = 2,
    StrConvWide = 4,      // half width -> full width; a blank becomes "　", ｶﾞ becomes ガ
    StrConvNarrow = 8,    // full width -> half width; ガ becomes ｶﾞ, hiragana stays
    StrConvKatakana = 16, // hiragana -> katakana
    StrConvHiragana = 32, // katakana -> hiragana
};

// Maps Text by the flags of Mode. Case mapping is per character (Latin, full-width Latin, Greek,
// Cyrillic). With Wide the width is mapped before the kana, with Narrow after it, so Wide|Hiragana
// turns ｶﾅ into かな and Narrow|Katakana turns かな into ｶﾅ. The characters ￠￡￢￣￤￥￦ stay full
// width under Narrow, since their half-width forms have no Shift-JIS code. Mode 0 returns Text;
// contradictory flags (upper and lower, wide and narrow, katakana and hiragana) give "".
QString StrConv(const QString &text, int mode);
