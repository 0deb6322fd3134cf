/*
 * Checks and normalises typed number codes. Each field maps to a kind, and each kind allows at
 * most one letter; validation, narrowing and the refusal message all follow that kind. None of the
 * functions keeps state, so they may be called in any order.
 */
#include "NumberFields.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The letter a kind takes beside the digits, 0 for none.
char16_t letterOf(NumberCodeKind kind)
{
    switch (kind) {
    case NumberCodeKind::InsuredNumber: return u'H';
    case NumberCodeKind::EstablishmentNumber: return u'A';
    case NumberCodeKind::Digits: break;
    }
    // Digits, and any value outside the enum, reach this line. A result of 0 means no letter is
    // allowed, and both callers test for it.
    return 0;
}

} // namespace

bool IsValidNumberCode(QStringView text, NumberCodeKind kind)
{
    const char16_t letter = letterOf(kind);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isDigit(c))
            continue;
        // H counts only at index 0 for an insured number, so "H123" passes and "1H23" fails. A may
        // stand anywhere in an establishment number.
        if (letter != 0 && c == QChar(letter) && (kind != NumberCodeKind::InsuredNumber || i == 0))
            continue;
        return false;
    }
    // An empty text passes here; IsValidNumber adds the need for a digit.
    return true;
}

QString NarrowNumberCode(const QString &text, NumberCodeKind kind)
{
    const char16_t letter = letterOf(kind);
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // Full-width digits map by their offset: '３' U+FF13 becomes '0' + 3 = '3'.
        if (u >= 0xFF10 && u <= 0xFF19) {
            c = QChar(char16_t(u'0' + (u - 0xFF10)));
        } else if (letter != 0) {
            // The letter typed in lower case or in its full-width forms (Ａ U+FF21, ａ U+FF41).
            const char16_t offset = letter - u'A';
            // For H the offset is 7, so 'h' (0x68), U+FF28 and U+FF48 all become 'H'.
            if (u == letter + 0x20 || u == 0xFF21 + offset || u == 0xFF41 + offset)
                c = QChar(letter);
        }
    }
    return out;
}

QString NumberCodeRefusal(const QString &field, NumberCodeKind kind)
{
    switch (kind) {
    case NumberCodeKind::InsuredNumber:
        return field + u"は半角の数字で入力して下さい。\n\r（先頭にだけ H を使えます。）"_s;
    case NumberCodeKind::EstablishmentNumber:
        return field + u"は半角の数字と A で入力して下さい。"_s;
    case NumberCodeKind::Digits: break;
    }
    return field + u"は半角の数字で入力して下さい。"_s;
}

QString NumberFieldName(NumberField field)
{
    switch (field) {
    case NumberField::HokensyaNo: return u"保険者番号"_s;
    case NumberField::JigyousyoNo: return u"事業所番号"_s;
    case NumberField::HihokensyaNo: return u"被保険者番号"_s;
    case NumberField::KouhiFutanNo: return u"公費負担者番号"_s;
    case NumberField::KouhiJyukyuNo: return u"公費受給者番号"_s;
    }
    return {};
}

NumberCodeKind NumberCodeKindOf(NumberField field)
{
    switch (field) {
    case NumberField::JigyousyoNo: return NumberCodeKind::EstablishmentNumber;
    case NumberField::HihokensyaNo: return NumberCodeKind::InsuredNumber;
    case NumberField::HokensyaNo:
    case NumberField::KouhiFutanNo:
    case NumberField::KouhiJyukyuNo: break;
    }
    return NumberCodeKind::Digits;
}

bool IsValidNumber(NumberField field, const QString &text)
{
    if (text.isEmpty())
        return true;
    // The digit test refuses a code that is only its letter: "H" or "AA" passes the character
    // check but fails here.
    return IsValidNumberCode(text, NumberCodeKindOf(field)) && std::any_of(text.cbegin(), text.cend(), isDigit);
}
