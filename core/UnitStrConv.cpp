/*
 * Converts text as the flags of a mode ask: upper or lower case, full or half width through ICU
 * transliterators, and hiragana or katakana by a fixed code offset. The steps run in the order
 * case, widen, kana, narrow, so narrowing sees kana that has already been mapped. Asking for both
 * of a contradictory pair, or lacking a transliterator, gives an empty string.
 */
#include "UnitStrConv.h"

#include <QDebug>

#include <unicode/translit.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

icu::UnicodeString toIcu(const QString &s)
{
    // Both string types hold UTF-16, so the text's code units are handed over as they are, with
    // the length in units.
    return icu::UnicodeString(reinterpret_cast<const UChar *>(s.utf16()), int32_t(s.size()));
}

QString fromIcu(const icu::UnicodeString &s)
{
    return QString(reinterpret_cast<const QChar *>(s.getBuffer()), s.length());
}

std::unique_ptr<icu::Transliterator> makeTransliterator(const char *id, const char16_t *excluded)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(
        icu::Transliterator::createInstance(icu::UnicodeString(id), UTRANS_FORWARD, status));
    if (U_FAILURE(status) || !t) {
        qWarning("ICU transliterator %s is not available: %s", id, u_errorName(status));
        return nullptr;
    }
    if (excluded) {
        status = U_ZERO_ERROR;
        // On success adoptFilter takes ownership of the set, and on failure it is deleted here.
        // With the filter, only characters inside the set are converted.
        auto *filter = new icu::UnicodeSet(icu::UnicodeString(excluded), status);
        if (U_FAILURE(status)) {
            delete filter;
            return nullptr;
        }
        t->adoptFilter(filter);
    }
    return t;
}

// Transliterators are not meant to be shared between threads; each thread builds its own once.
icu::Transliterator *wideTransliterator()
{
    // Built on the first call in each thread. If creation failed, the pointer stays null and every
    // later call on that thread fails too.
    thread_local auto t = makeTransliterator("Halfwidth-Fullwidth", nullptr);
    return t.get();
}

icu::Transliterator *narrowTransliterator()
{
    // The set excludes U+FFE0 to U+FFE6, so narrowing leaves those characters full width.
    thread_local auto t = makeTransliterator("Fullwidth-Halfwidth", u"[^\\uFFE0-\\uFFE6]");
    return t.get();
}

bool mapWidth(QString &text, bool wide)
{
    icu::Transliterator *t = wide ? wideTransliterator() : narrowTransliterator();
    if (!t)
        return false;
    icu::UnicodeString u = toIcu(text);
    t->transliterate(u);
    text = fromIcu(u);
    // A lone sound mark: the spacing marks ゛゜ are the full-width forms of ﾞﾟ (ICU would give
    // the combining marks, which have no Shift-JIS code).
    for (QChar &c : text) {
        switch (c.unicode()) {
        // Widening turns the combining marks U+3099 and U+309A into the spacing marks U+309B and
        // U+309C.
        case 0x3099: if (wide) c = QChar(0x309B); break;
        case 0x309A: if (wide) c = QChar(0x309C); break;
        // Narrowing turns the spacing marks into the half-width marks U+FF9E and U+FF9F.
        case 0x309B: if (!wide) c = QChar(0xFF9E); break;
        case 0x309C: if (!wide) c = QChar(0xFF9F); break;
        default: break;
        }
    }
    return true;
}

// Hiragana ぁ..ゖ and ゝゞ sit 0x60 below katakana ァ..ヶ and ヽヾ.
void mapKana(QString &text, bool toKatakana)
{
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        // For example, あ (U+3042) plus 0x60 gives ア (U+30A2). Katakana with no hiragana form, such
        // as ヷ, lies outside both ranges and is left unchanged.
        if (toKatakana && ((u >= 0x3041 && u <= 0x3096) || u == 0x309D || u == 0x309E))
            c = QChar(char16_t(u + 0x60));
        else if (!toKatakana && ((u >= 0x30A1 && u <= 0x30F6) || u == 0x30FD || u == 0x30FE))
            c = QChar(char16_t(u - 0x60));
    }
}

void mapCase(QString &text, bool upper)
{
    // Surrogate halves are skipped, so a pair is never split and only characters in the basic
    // plane change case.
    for (QChar &c : text)
        if (!c.isSurrogate())
            c = upper ? c.toUpper() : c.toLower();
}

} // namespace

QString StrConv(const QString &text, int mode)
{
    const bool upper = mode & StrConvUpperCase, lower = mode & StrConvLowerCase;
    const bool wide = mode & StrConvWide, narrow = mode & StrConvNarrow;
    const bool katakana = mode & StrConvKatakana, hiragana = mode & StrConvHiragana;
    if ((upper && lower) || (wide && narrow) || (katakana && hiragana))
        return {};

    QString result = text;
    if (upper || lower)
        mapCase(result, upper);
    // A failed width step returns empty even though the case change has already been made.
    if (wide && !mapWidth(result, true))
        return {};
    if (katakana || hiragana)
        mapKana(result, katakana);
    if (narrow && !mapWidth(result, false))
        return {};
    return result;
}
