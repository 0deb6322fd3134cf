// Any clipboard text pasted into a numeric edit of any shape (digit limits, minus sign, a value
// before, all of it selected or not): the value holds only what the edit allows, a value pasted
// over itself stays as it is, and undo gives back the value before the paste.
#include "SaNumValue.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// A broken invariant names itself before the abort that libFuzzer reports.
[[noreturn]] void fail(const char *what, int line)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, line, what);
    std::abort();
}
#define CHECK(condition) ((condition) ? void() : fail(#condition, __LINE__))

struct Shape
{
    int integerLength, decimalLength;
    bool minus, comma, minusOnly;
};

void shape(TSaNumValue &v, const Shape &s)
{
    v.SetIntegerLength(s.integerLength);
    v.SetDecimalLength(s.decimalLength);
    v.SetMinus(s.minus);
    v.SetComma(s.comma);
    v.SetMinusOnly(s.minusOnly);
}

// The value's rules: an optional leading minus where allowed, at most the allowed digits before
// and after one point, no leading zeros but a single one.
void checkAllowed(const QString &value, const Shape &s)
{
    const TSaNumValue::Parts p = TSaNumValue::SplitNumber(value);
    CHECK(TSaNumValue::JoinNumber(p) == value);
    CHECK(p.sign.isEmpty() || s.minus);
    CHECK(p.point.isEmpty() || s.decimalLength > 0);
    CHECK(p.integer.size() <= s.integerLength);
    CHECK(p.decimals.size() <= s.decimalLength);
    for (const QString &digits : {p.integer, p.decimals})
        for (const QChar c : digits)
            CHECK(c >= u'0' && c <= u'9');
    CHECK(!p.integer.startsWith(u'0') || p.integer == u"0");
    CHECK(!p.point.isEmpty() || p.decimals.isEmpty());
    CHECK(p.point.isEmpty() || !p.integer.isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    Shape s;
    s.integerLength = in.ConsumeIntegralInRange(1, 18);
    s.decimalLength = in.ConsumeIntegralInRange(0, 6);
    s.minus = in.ConsumeBool();
    s.comma = in.ConsumeBool();
    s.minusOnly = in.ConsumeBool();
    const bool selected = in.ConsumeBool();
    const bool wide = in.ConsumeBool();
    const QString before = QString::fromUtf8(in.ConsumeRandomLengthString(32));
    const std::string rest = in.ConsumeRemainingBytesAsString();
    // The clipboard holds UTF-16; UTF-8 reaches the wide forms only through long sequences.
    const QString clipboard = wide ? QString(reinterpret_cast<const QChar *>(rest.data()), qsizetype(rest.size() / 2))
                                   : QString::fromUtf8(rest);

    TSaNumValue v;
    shape(v, s);
    v.SetText(before);
    checkAllowed(v.Text(), s);
    if (selected)
        v.SelectAll();
    const QString old = v.Text();

    CHECK(v.Paste(clipboard) == TSaNumValue::Outcome::Changed);
    const QString value = v.Text();
    checkAllowed(value, s);
    CHECK(!v.Selected());
    CHECK(v.UndoAvailable() && v.UndoText() == old);

    // The filter is idempotent: the value set or pasted again is the same value.
    TSaNumValue again;
    shape(again, s);
    again.SetText(value);
    CHECK(again.Text() == value);
    again.SelectAll();
    again.Paste(value);
    CHECK(again.Text() == value);
    again.SelectAll();
    again.Paste(v.DisplayText());
    CHECK(again.Text() == value);

    CHECK(v.Undo() == TSaNumValue::Outcome::Changed);
    CHECK(v.Text() == old);
    return 0;
}
