#pragma once
// The number fields the federation reads as numbers: 保険者番号, 事業所番号, 被保険者番号,
// 公費負担者番号 and 公費受給者番号. The screens that take them and the writers of the submission
// files ask the same rule.

#include <QString>

enum class NumberField { HokensyaNo, JigyousyoNo, HihokensyaNo, KouhiFutanNo, KouhiJyukyuNo };

// "保険者番号", "事業所番号", "被保険者番号", "公費負担者番号", "公費受給者番号".
QString NumberFieldName(NumberField field);

// True when text is a number of that field: half-width digits only ("0" to "9"); a 被保険者番号
// may also begin with "H", as livelihood protection's numbers do ("H000012345"). An empty text is
// no wrong number (whether a field may be empty is its screen's or its record's rule); full-width
// digits, letters, spaces and signs are.
bool IsValidNumber(NumberField field, const QString &text);
