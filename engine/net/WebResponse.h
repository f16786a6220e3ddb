#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace wr {

enum class WebStatus {
    Success,      // a response below 400 arrived, body and all
    NetworkError, // no response: refused, unreachable, name not found, TLS, a redirect elsewhere...
    HttpError,    // the server answered 400 or above; its page is still in the body
    Timeout,      // no complete response within the module's timeout
    Refused,      // not an http or https address; nothing was sent
};

// The outcome of a web request.
struct WebResponse {
    WebStatus status = WebStatus::NetworkError;
    long httpCode = 0; // 0 when no response arrived
    std::string body;  // the bytes as received
    std::string error; // what went wrong, for a log line; empty on success

    bool succeeded() const { return status == WebStatus::Success; }
    // The server answered, whatever its code: for callers that read even an error page.
    bool answered() const { return status == WebStatus::Success || status == WebStatus::HttpError; }
    std::string_view text() const { return body; }
    std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
    }
};

std::string_view toString(WebStatus status);

} // namespace wr
