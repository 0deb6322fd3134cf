#pragma once
// What tarnwell reads from the service manager: the reply buffers of its queries and the text the
// backup and restore services write. Kept apart from the calls into the client library so that
// the reading can be driven with any bytes.
#include <cstddef>
#include <string>

namespace tarnwell {

// One reply of a service query asking for the output to the end (isc_info_svc_to_eof) and whether
// the service wants input (isc_info_svc_stdin).
struct ServiceReply
{
    std::string text;        // the output the reply carried
    bool more = false;       // the service has not ended: ask again
    bool wantsInput = false; // the service waits for input
    bool malformed = false;  // an item's length runs past the buffer: the reply cannot be trusted
};

// Reads the reply items up to isc_info_end or the end of the buffer, never a byte beyond `size`.
// Reading stops at an item that was not asked for.
ServiceReply parseServiceReply(const char *buffer, std::size_t size);

// Whether a line of the output (leading blanks aside) begins as gbak's failures do: "ERROR",
// "gbak: ERROR" or "gbak:ERROR".
bool hasErrorLine(const std::string &output);

// The output's last line that is not empty ignoring line ends, without its line end; "" when none.
std::string lastOutputLine(const std::string &output);

} // namespace tarnwell
