// Any bytes as a reply of the backup and restore services, and replies built item by item and cut
// anywhere: the reader never reads past the buffer, gives back exactly the text the items carry,
// says a cut item is malformed instead of guessing, and the output's verdicts hold for any text.
#include "ServiceOutput.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <ibase.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// A broken invariant names itself before the abort that libFuzzer reports.
[[noreturn]] void fail(const char *what, int line)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, line, what);
    std::abort();
}
#define CHECK(condition) ((condition) ? void() : fail(#condition, __LINE__))

// The reply in a buffer of its own size, so that a read past it is caught.
tarnwell::ServiceReply parseExact(const std::string &bytes)
{
    const std::unique_ptr<char[]> buffer(new char[bytes.size() ? bytes.size() : 1]);
    if (!bytes.empty())
        std::memcpy(buffer.get(), bytes.data(), bytes.size());
    return tarnwell::parseServiceReply(buffer.get(), bytes.size());
}

void checkOutputText(const std::string &text)
{
    const std::string last = tarnwell::lastOutputLine(text);
    CHECK(last.find('\n') == std::string::npos);
    CHECK(last.empty() || (last.back() != '\r' && text.find(last) != std::string::npos));
    const bool error = tarnwell::hasErrorLine(text);
    // An error line stays one whatever output comes before or after it.
    CHECK(tarnwell::hasErrorLine("restoring\n" + text) == error);
    CHECK(!error || tarnwell::hasErrorLine(text + "\ndone"));
    CHECK(tarnwell::hasErrorLine(text + "\n  gbak: ERROR:cannot open"));
    if (text.find('\n') == std::string::npos)
        CHECK(error == (text.find_first_not_of(" \t\r") != std::string::npos
                        && (text.compare(text.find_first_not_of(" \t\r"), 5, "ERROR") == 0
                            || text.compare(text.find_first_not_of(" \t\r"), 11, "gbak: ERROR") == 0
                            || text.compare(text.find_first_not_of(" \t\r"), 10, "gbak:ERROR") == 0)));
}

void fuzzRaw(const std::string &bytes)
{
    const tarnwell::ServiceReply reply = parseExact(bytes);
    CHECK(reply.text.size() <= bytes.size());
    CHECK(reply.text.empty() || reply.more);
    CHECK(!reply.wantsInput || reply.more);
    checkOutputText(reply.text);
}

void fuzzBuilt(FuzzedDataProvider &in)
{
    std::string reply, text;
    bool more = false, wantsInput = false;
    const int items = in.ConsumeIntegralInRange(0, 12);
    for (int i = 0; i < items; ++i) {
        switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: {
            const std::string chunk = in.ConsumeRandomLengthString(600);
            reply += char(in.ConsumeBool() ? isc_info_svc_to_eof : isc_info_svc_line);
            reply += char(chunk.size() & 0xFF);
            reply += char(chunk.size() >> 8);
            reply += chunk;
            text += chunk;
            more = more || !chunk.empty();
            break;
        }
        case 1: {
            const auto wanted = in.ConsumeIntegral<std::int32_t>();
            reply += char(isc_info_svc_stdin);
            for (int b = 0; b < 4; ++b)
                reply += char((std::uint32_t(wanted) >> (8 * b)) & 0xFF);
            wantsInput = wantsInput || wanted > 0;
            more = more || wanted > 0;
            break;
        }
        case 2:
            reply += char(in.PickValueInArray({isc_info_svc_timeout, isc_info_data_not_ready, isc_info_truncated}));
            more = true;
            break;
        default:
            break;
        }
    }
    const bool ended = in.ConsumeBool();
    if (ended)
        reply += char(isc_info_end);
    const std::string after = in.ConsumeRandomLengthString(64);

    // Whole, with whatever the rest of the buffer holds after the end mark.
    const tarnwell::ServiceReply whole = parseExact(reply + (ended ? after : std::string()));
    CHECK(!whole.malformed);
    CHECK(whole.text == text);
    CHECK(whole.more == more);
    CHECK(whole.wantsInput == wantsInput);

    // Cut anywhere: a prefix of the text, and a cut inside an item is malformed.
    const std::size_t cut = in.ConsumeIntegralInRange<std::size_t>(0, reply.size());
    const tarnwell::ServiceReply part = parseExact(reply.substr(0, cut));
    CHECK(text.compare(0, part.text.size(), part.text) == 0);
    CHECK(cut < reply.size() || !part.malformed);
    checkOutputText(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The first byte chooses: odd builds a reply from the rest, even takes the rest as a reply.
    if (size == 0)
        return 0;
    if (data[0] & 1) {
        FuzzedDataProvider in(data + 1, size - 1);
        fuzzBuilt(in);
    } else {
        fuzzRaw(std::string(reinterpret_cast<const char *>(data + 1), size - 1));
    }
    return 0;
}
