// Whatever is typed into a date edit or read from a file: the date-text routines must neither
// crash nor give an era text that reads back as another date.
#include "Clock.h"
#include "Cp932.h"
#include "UnitEra.h"
#include "UnitGlobal.h"
#include "UnitStrConv.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Runs each date-text routine on one text. The selector's low six bits pick the StrConv mode, and
// the selector modulo 5 picks the field index.
void fuzzText(const QString &text, unsigned char selector)
{
    const auto date = ReadDateText(text);
    if (date)
        check(date->isValid());

    QString eraText;
    // Only a non-blank text that normalizes is checked. Its era form must give the same day number
    // as the text, and turning that number back into era text must give exactly the normalized
    // text.
    if (NormalizeEraDateText(text, eraText) && !text.trimmed().isEmpty()) {
        const int ymd = EraDateTextToYmd(text, -1);
        check(ymd > 0);
        check(EraDateTextToYmd(eraText, -2) == ymd);
        QString again;
        check(YmdToEraDateText(ymd, again) && again == eraText);
    }

    const int ym = EraMonthTextToYm(text, 0);
    // A zero result counts as no month. Otherwise the month text built from the number must read
    // back as the same number.
    if (ym != 0) {
        const QString monthText = EraMonthText(ym);
        if (!monthText.isEmpty())
            check(EraMonthTextToYm(monthText, -1) == ym);
    }

    StrConv(text, selector & 63);
    GetDelimitedField(text.left(1), selector % 5, text);
}

void fuzzNumbers(const std::uint8_t *data, std::size_t size)
{
    // Two 32-bit numbers come from the first eight bytes, in the machine's byte order. Shorter
    // inputs skip this part.
    if (size < 8)
        return;
    std::int32_t a = 0, b = 0;
    std::memcpy(&a, data, 4);
    std::memcpy(&b, data + 4, 4);
    int index = 0, eraYmd = 0;
    GetEraDate(a, index, eraYmd);
    check(index >= 0 && index < int(EraTable.size()));
    DateToEraParts(a);
    // A fixed clock keeps every run repeatable.
    CalcAgeYmd(a, b, FixedClock(QDateTime(QDate(2015, 4, 1), QTime(9, 0))));
    QString text;
    if (YmdToEraDateText(a, text))
        check(EraDateTextToYmd(text, -1) == a);
    const QString monthText = EraMonthText(a);
    if (!monthText.isEmpty())
        check(EraMonthTextToYm(monthText, -1) == a);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const unsigned char selector = size ? data[0] : 0;
    // The same bytes go through both UTF-8 and Shift-JIS decoding.
    fuzzText(QString::fromUtf8(bytes), selector);
    fuzzText(Cp932::decode(bytes), selector);
    fuzzNumbers(data, size);
    return 0;
}
