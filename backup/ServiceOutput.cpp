/*
 * Turns the service manager's raw reply buffers and gbak's output text into plain values:
 * parseServiceReply walks the tagged items, gathering text and setting flags, while hasErrorLine
 * and lastOutputLine scan the gathered text line by line.
 */
#include "ServiceOutput.h"

#include <ibase.h>

namespace tarnwell {

namespace {

// The reply's numbers are little-endian; the last byte carries the sign, as isc_vax_integer reads
// them.
long littleEndian(const unsigned char *p, int length)
{
    // Only the last of Length bytes is read as signed: bytes 01 00 00 FF give 1 from the low three
    // and -1 × 2^24 from the last, so -16777215.
    long value = 0;
    for (int i = 0; i < length - 1; ++i)
        value |= static_cast<long>(p[i]) << (8 * i);
    value += static_cast<long>(static_cast<signed char>(p[length - 1])) * (1L << (8 * (length - 1)));
    return value;
}

} // namespace

ServiceReply parseServiceReply(const char *buffer, std::size_t size)
{
    ServiceReply reply;
    const auto *p = reinterpret_cast<const unsigned char *>(buffer);
    const unsigned char *const end = p + size;
    while (p < end && *p != isc_info_end) {
        const unsigned char item = *p++;
        if (item == isc_info_svc_to_eof || item == isc_info_svc_line) {
            // A length is two unsigned bytes: read as a signed number, a long text would step back.
            if (end - p < 2) {
                reply.malformed = true;
                break;
            }
            // Bytes 10 01 give 16 + 256 = 272.
            const std::size_t len = static_cast<std::size_t>(p[0]) | static_cast<std::size_t>(p[1]) << 8;
            p += 2;
            if (static_cast<std::size_t>(end - p) < len) {
                reply.malformed = true;
                break;
            }
            // An empty text item does not set More, so a reply carrying only that ends the
            // reading.
            if (len > 0) {
                reply.text.append(reinterpret_cast<const char *>(p), len);
                reply.more = true;
            }
            p += len;
        } else if (item == isc_info_svc_stdin) {
            if (end - p < 4) {
                reply.malformed = true;
                break;
            }
            // A count of zero means the service is not waiting for input.
            const long wanted = littleEndian(p, 4);
            p += 4;
            if (wanted > 0) {
                reply.wantsInput = true;
                reply.more = true;
            }
        } else if (item == isc_info_svc_timeout || item == isc_info_data_not_ready || item == isc_info_truncated) {
            // These items carry no text: the service is still working or the buffer filled, so the
            // caller asks again.
            reply.more = true;
        } else {
            break; // an item we did not ask for: stop reading this reply
        }
    }
    return reply;
}

bool hasErrorLine(const std::string &output)
{
    std::size_t pos = 0;
    while (pos < output.size()) {
        std::size_t nl = output.find('\n', pos);
        if (nl == std::string::npos)
            nl = output.size();
        std::string line = output.substr(pos, nl - pos);
        // Leading blanks, tabs and carriage returns are dropped, so an indented "gbak: ERROR" line
        // still counts; empty output returns false.
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t' || line.front() == '\r'))
            line.erase(0, 1);
        if (line.rfind("ERROR", 0) == 0 || line.rfind("gbak: ERROR", 0) == 0 || line.rfind("gbak:ERROR", 0) == 0)
            return true;
        pos = nl + 1;
    }
    return false;
}

std::string lastOutputLine(const std::string &output)
{
    std::string last = output;
    // Trailing line ends go first, so text ending in blank lines yields the line before them
    // rather than an empty string.
    while (!last.empty() && (last.back() == '\n' || last.back() == '\r'))
        last.pop_back();
    const std::size_t nl = last.rfind('\n');
    if (nl != std::string::npos)
        last = last.substr(nl + 1);
    return last;
}

} // namespace tarnwell
