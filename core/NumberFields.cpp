#include "NumberFields.h"

using namespace Qt::StringLiterals;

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

bool IsValidNumber(NumberField field, const QString &text)
{
    if (text.isEmpty())
        return true;
    QStringView digits(text);
    if (field == NumberField::HihokensyaNo && digits.startsWith(u'H'))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return false;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}
