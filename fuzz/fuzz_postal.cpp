// Any bytes as the shipped postal-code file: the reader hands over only codes of seven digits in
// both forms with a trimmed one-line address, each of which reads back the same as a line of its
// own, and never more codes than the file has lines.
#include "Schema.h"

#include <QBuffer>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer file(&bytes);
    CHECK(file.open(QIODevice::ReadOnly));
    int seen = 0;
    const int codes = ReadPostalCodes(file, [&](const PostalCode &code) {
        ++seen;
        CHECK(code.bare.size() == 7);
        for (const QChar c : code.bare)
            CHECK(c >= u'0' && c <= u'9');
        CHECK(code.typed == code.bare.left(3) + u'-' + code.bare.mid(3));
        CHECK(code.address == code.address.trimmed());
        CHECK(!code.address.contains(u'\n'));
        const auto again = ParsePostalLine(code.typed + u'\t' + code.address);
        CHECK(again && again->typed == code.typed && again->bare == code.bare && again->address == code.address);
        const auto bare = ParsePostalLine(code.bare + u'\t' + code.address);
        CHECK(bare && bare->typed == code.typed);
    });
    CHECK(codes == seen);
    CHECK(codes <= bytes.count('\t'));
    CHECK(codes <= bytes.count('\n') + 1);
    return 0;
}
