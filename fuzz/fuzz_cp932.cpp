// Any bytes as Shift-JIS text, and any text as UTF-8 or UTF-16: the CP932 encoder either refuses
// with the character it cannot write or gives bytes that read back as the same text (seven JIS forms
// read back as their Windows forms); the
// database's form of the bytes reads back the same too, and decoding never loses text silently.
#include "Cp932.h"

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

void encodeAndBack(const QString &text)
{
    bool ok = false;
    QString bad;
    const QByteArray bytes = Cp932::encode(text, &ok, &bad);
    if (ok) {
        CHECK(bad.isEmpty());
        const QString readBack = Cp932::windowsForms(text);
        CHECK(Cp932::decode(bytes) == readBack);
        CHECK(Cp932::encode(text) == bytes);
        CHECK(Cp932::encode(readBack) == bytes);
        const QByteArray forDatabase = Cp932::encodeForDatabase(text);
        CHECK(Cp932::decode(forDatabase) == readBack);
        // Single bytes stay where they were; only the lead and trail of a pair may change.
        CHECK(forDatabase.size() == bytes.size());
        return;
    }
    CHECK(bytes.isEmpty());
    CHECK(!bad.isEmpty() && bad.size() <= 2 && text.contains(bad));
    try {
        Cp932::encode(text);
        CHECK(false);
    } catch (const Cp932::EncodeError &e) {
        CHECK(e.character == bad);
        CHECK(e.position >= 0 && text.mid(e.position, bad.size()) == bad);
    }
    try {
        Cp932::encodeForDatabase(text);
        CHECK(false);
    } catch (const Cp932::EncodeError &e) {
        CHECK(e.character == bad);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // Shift-JIS bytes from a file or the database: every byte gives at least one character.
    const QString decoded = Cp932::decode(bytes);
    CHECK(decoded.isEmpty() == bytes.isEmpty());
    CHECK(decoded.size() <= bytes.size());
    CHECK(Cp932::decode(bytes.constData(), bytes.size()) == decoded);
    encodeAndBack(decoded);

    // Text typed or read from a UTF-8 file, and raw UTF-16 (lone surrogates included).
    encodeAndBack(QString::fromUtf8(bytes));
    encodeAndBack(QString(reinterpret_cast<const QChar *>(bytes.constData()), bytes.size() / 2));
    return 0;
}
