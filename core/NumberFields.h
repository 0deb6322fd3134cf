#pragma once
// The numbers the federation reads as numbers: 保険者番号, 事業所番号, 被保険者番号, 公費負担者番号 and
// 公費受給者番号 hold half-width digits only. A 被保険者番号 may begin with H (livelihood protection's
// numbers do); an establishment number may hold A, which comprehensive-programme offices are given.
// The screens that take them and the writers of the submission files ask the same rule.

#include <QString>
#include <QStringView>

enum class NumberCodeKind {
    Digits,              // 保険者番号, 公費負担者番号, 公費受給者番号, the older screen's 事業所番号
    InsuredNumber,       // 被保険者番号: digits, H in front
    EstablishmentNumber, // 事業所番号: digits and A
};

// True when every character of Text is one the kind allows where it stands (an empty text too:
// the length is each field's own check). The rule of a number as it is typed.
bool IsValidNumberCode(QStringView text, NumberCodeKind kind);

// Text with full-width digits as half-width ones and the letter the kind allows in its
// half-width upper-case form; every other character as it was.
QString NarrowNumberCode(const QString &text, NumberCodeKind kind);

// The message that refuses what Field holds: "保険者番号は半角の数字で入力して下さい。".
QString NumberCodeRefusal(const QString &field, NumberCodeKind kind);

enum class NumberField { HokensyaNo, JigyousyoNo, HihokensyaNo, KouhiFutanNo, KouhiJyukyuNo };

// The digits of a 公費受給者番号: the recipient screen takes no other, and a claim made from the
// public expense is not taken without them.
inline constexpr int KouhiJyukyuNoLength = 7;

// "保険者番号", "事業所番号", "被保険者番号", "公費負担者番号", "公費受給者番号".
QString NumberFieldName(NumberField field);

// The characters a field's numbers may hold.
NumberCodeKind NumberCodeKindOf(NumberField field);

// True when text is a whole number of that field: the characters of its kind and at least one
// digit ("H" alone is no 被保険者番号). An empty text is no wrong number (whether a field may be
// empty is its screen's or its record's rule); full-width digits, other letters, spaces and signs
// are.
bool IsValidNumber(NumberField field, const QString &text);
