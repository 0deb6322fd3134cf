#include "Cp932.h"

#include <QHash>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace Cp932 {
namespace {

struct ConverterCloser
{
    void operator()(UConverter *c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter openConverter()
{
    UErrorCode status = U_ZERO_ERROR;
    // ICU's windows-31j is the table Windows uses for code page 932.
    Converter c(ucnv_open("windows-31j", &status));
    if (U_FAILURE(status) || !c)
        throw std::runtime_error("ICU has no windows-31j converter");
    return c;
}

// A malformed byte reads as U+FFFD. ICU's own substitute for a single byte is U+001A, which
// would be written back as a control character instead of being refused.
void replacementCharacter(const void *, UConverterToUnicodeArgs *args, const char *, int32_t,
                          UConverterCallbackReason reason, UErrorCode *err)
{
    if (reason > UCNV_IRREGULAR)
        return; // reset, close, clone
    static const UChar replacement = 0xFFFD;
    *err = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, err);
}

Converter openDecoder()
{
    Converter c = openConverter();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(c.get(), replacementCharacter, nullptr, nullptr, nullptr, &status);
    return c;
}

// ICU's windows-31j keeps IBM's swap of three control codes (byte 0x1A is U+001C, 0x1C is U+007F,
// 0x7F is U+001A); Windows maps every byte below 0x80 to the same code. What ICU read is put
// right here; encoding writes those characters itself.
QChar windowsControlCode(QChar c)
{
    switch (c.unicode()) {
    case 0x1C: return QChar(0x1A);
    case 0x7F: return QChar(0x1C);
    case 0x1A: return QChar(0x7F);
    default: return c;
    }
}

// Strict: stop at the first unmappable character (ICU's default substitutes).
Converter openStrictEncoder()
{
    Converter c = openConverter();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    return c;
}

// IBM extension (0xFA40-0xFC4B) -> NEC-selected IBM extension (0xED40-0xEEFC), built once by
// decoding every NEC-selected code and asking which code Windows would write for it.
const QHash<quint16, quint16> &ibmToNecSelected()
{
    static QHash<quint16, quint16> map;
    static std::once_flag once;
    std::call_once(once, [] {
        Converter dec = openConverter();
        Converter enc = openStrictEncoder();
        for (int lead = 0xED; lead <= 0xEE; ++lead) {
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F)
                    continue;
                const char in[2] = {char(lead), char(trail)};
                UChar u[4];
                UErrorCode st = U_ZERO_ERROR;
                int32_t n = ucnv_toUChars(dec.get(), u, 4, in, 2, &st);
                if (U_FAILURE(st) || n != 1 || u[0] == 0xFFFD || u[0] == 0x1A)
                    continue;
                char out[4];
                st = U_ZERO_ERROR;
                int32_t m = ucnv_fromUChars(enc.get(), out, 4, u, 1, &st);
                if (U_FAILURE(st) || m != 2)
                    continue;
                const auto ol = static_cast<unsigned char>(out[0]);
                if (ol >= 0xFA && ol <= 0xFC)
                    map.insert(quint16(ol << 8 | static_cast<unsigned char>(out[1])), quint16(lead << 8 | trail));
            }
        }
    });
    return map;
}

// Characters that Shift-JIS holds only in their Windows form, in their JIS form as text from other
// systems carries them: the Windows form and its code.
struct JisForm
{
    char16_t jis;
    char16_t windows;
    quint16 code;
};
constexpr JisForm jisForms[] = {
    {0x301C, 0xFF5E, 0x8160}, // 〜 WAVE DASH -> ～
    {0x2212, 0xFF0D, 0x817C}, // − MINUS SIGN -> －
    {0x2016, 0x2225, 0x8161}, // ‖ DOUBLE VERTICAL LINE -> ∥
    {0x00A2, 0xFFE0, 0x8191}, // ¢ -> ￠
    {0x00A3, 0xFFE1, 0x8192}, // £ -> ￡
    {0x00AC, 0xFFE2, 0x81CA}, // ¬ -> ￢
    {0x2014, 0x2015, 0x815C}, // — EM DASH -> ―
};

const JisForm *jisForm(char16_t c)
{
    for (const JisForm &f : jisForms)
        if (f.jis == c)
            return &f;
    return nullptr;
}

} // namespace

QString windowsForms(QString text)
{
    for (QChar &c : text)
        if (const JisForm *f = jisForm(c.unicode()))
            c = QChar(f->windows);
    return text;
}

EncodeError::EncodeError(QString ch, qsizetype pos)
    : MorvintError(QStringLiteral("「%1」は Shift-JIS で表せない文字です。").arg(ch))
    , character(std::move(ch))
    , position(pos)
{
}

QByteArray encode(const QString &text, bool *ok, QString *badCharacter)
{
    if (ok)
        *ok = true;
    QByteArray out;
    if (text.isEmpty())
        return out;
    thread_local Converter enc = openStrictEncoder();
    thread_local Converter dec = openDecoder();
    out.reserve(text.size() * 2);
    // Convert character by character so the offending one can be named.
    const auto *src = reinterpret_cast<const UChar *>(text.utf16());
    qsizetype i = 0;
    const qsizetype n = text.size();
    char buf[8];
    while (i < n) {
        if (src[i] < 0x80) {
            out.append(char(src[i]));
            ++i;
            continue;
        }
        if (const JisForm *f = jisForm(src[i])) {
            out.append(char(f->code >> 8));
            out.append(char(f->code & 0xFF));
            ++i;
            continue;
        }
        const qsizetype len = (QChar::isHighSurrogate(src[i]) && i + 1 < n && QChar::isLowSurrogate(src[i + 1])) ? 2 : 1;
        UErrorCode st = U_ZERO_ERROR;
        ucnv_resetFromUnicode(enc.get());
        int32_t m = ucnv_fromUChars(enc.get(), buf, sizeof buf, src + i, int32_t(len), &st);
        // ICU writes some private-use characters through fallbacks as other characters (U+F86F
        // as "№"): a character that does not read back as itself has no CP932 form either.
        if (!U_FAILURE(st) && m > 0) {
            UChar back[4];
            UErrorCode backStatus = U_ZERO_ERROR;
            ucnv_resetToUnicode(dec.get());
            const int32_t k = ucnv_toUChars(dec.get(), back, 4, buf, m, &backStatus);
            if (U_FAILURE(backStatus) || k != len || std::memcmp(back, src + i, std::size_t(len) * sizeof(UChar)) != 0)
                st = U_INVALID_CHAR_FOUND;
        }
        if (U_FAILURE(st) || m <= 0) {
            if (ok)
                *ok = false;
            if (badCharacter)
                *badCharacter = text.mid(i, len);
            return {};
        }
        out.append(buf, m);
        i += len;
    }
    return out;
}

QByteArray encode(const QString &text)
{
    bool ok = true;
    QString bad;
    QByteArray out = encode(text, &ok, &bad);
    if (!ok)
        throw EncodeError(bad, text.indexOf(bad));
    return out;
}

QByteArray encodeForDatabase(const QString &text)
{
    QByteArray bytes = encode(text);
    const auto &map = ibmToNecSelected();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (!isLeadByte(b) || i + 1 >= bytes.size())
            continue;
        if (b >= 0xFA) {
            const quint16 code = quint16(b << 8 | static_cast<unsigned char>(bytes[i + 1]));
            const auto it = map.constFind(code);
            if (it != map.constEnd()) {
                bytes[i] = char(*it >> 8);
                bytes[i + 1] = char(*it & 0xFF);
            }
        }
        ++i;
    }
    return bytes;
}

QString decode(const char *data, qsizetype size)
{
    if (size <= 0)
        return {};
    thread_local Converter dec = openDecoder();
    QString out(size, Qt::Uninitialized);
    UErrorCode st = U_ZERO_ERROR;
    ucnv_resetToUnicode(dec.get());
    int32_t n = ucnv_toUChars(dec.get(), reinterpret_cast<UChar *>(out.data()), int32_t(out.size()), data,
                              int32_t(size), &st);
    if (st == U_BUFFER_OVERFLOW_ERROR || U_FAILURE(st))
        return {};
    out.resize(n);
    for (QChar &c : out)
        if (c.unicode() < 0x80)
            c = windowsControlCode(c);
    return out;
}

QString decode(const QByteArray &bytes)
{
    return decode(bytes.constData(), bytes.size());
}

} // namespace Cp932
